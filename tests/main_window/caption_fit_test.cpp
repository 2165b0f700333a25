// Every caption fits its control in every window: the buttons' captions beside their glyphs, the labels' texts in their room.
#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>

#include "bit_btn.h"
#include "edit.h"
#include "end_window.h"
#include "knights_tour.h"
#include "label.h"
#include "program_fixture.h"
#include "window_layouts.h"

namespace pellarin::testing {
namespace {

using CaptionFitTest = ProgramTest;

namespace ui = pellarin::ui;

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The shown text of a caption: "&Play" shows "Play" with the P underlined, "&&" shows one "&".
QString Shown(const QString& caption) {
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

forms::TForm* WindowOf(const ui::Window& window) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == Q(window.name)) return qobject_cast<forms::TForm*>(top);
  }
  return nullptr;
}

// A button's glyph and caption side by side within the room its frame leaves, as the style lays them out.
void ExpectButtonFits(const forms::TBitBtn& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  const QRect room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  const int glyph = button.icon().isNull() ? 0 : button.iconSize().width() + 4;  // the style's gap after a glyph
  const int text = QFontMetrics(button.font()).horizontalAdvance(Shown(button.text()));
  EXPECT_LE(glyph + text, room.width()) << "\"" << Shown(button.text()).toStdString() << "\" with its glyph needs "
                                        << glyph + text << " px of the " << room.width() << " its button has";
  EXPECT_LE(QFontMetrics(button.font()).height(), room.height());
}

// A label's text in the room it has: one that follows its text stays inside what holds it; one of a fixed width
// keeps each line within it (word-wrapped at blanks, as the label breaks it) and all its lines within its height.
void ExpectLabelFits(const forms::TLabel& label, const ui::Control& row) {
  const QFontMetrics metrics(label.font());
  const QString text = Shown(label.Caption());
  const QRect holder = label.parentWidget()->rect();
  if (row.sized_by_text) {
    EXPECT_TRUE(holder.contains(label.geometry())) << "\"" << text.toStdString() << "\" runs out of what holds it";
    EXPECT_LE(metrics.horizontalAdvance(text), label.width());
    return;
  }
  if (!row.word_wrap) {
    EXPECT_LE(metrics.horizontalAdvance(text), row.width) << "\"" << text.toStdString() << "\"";
    EXPECT_LE(metrics.height(), row.height);
    return;
  }
  int lines = 0;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    EXPECT_LE(metrics.horizontalAdvance(word), row.width) << "the word \"" << word.toStdString() << "\" is wider";
    ++lines;  // at most one line a word
  }
  EXPECT_LE(metrics.boundingRect(QRect(0, 0, row.width, 10000), Qt::TextWordWrap, text).height(),
            std::max(row.height, lines * metrics.lineSpacing()));
}

// A read-only box shows its whole text without scrolling.
void ExpectEditFits(const forms::TEdit& edit) {
  EXPECT_LE(QFontMetrics(edit.font()).horizontalAdvance(edit.Text()), edit.contentsRect().width() - 4)
      << "\"" << edit.Text().toStdString() << "\"";
}

void ExpectEveryCaptionFits() {
  for (const ui::Window* window : ui::kWindows) {
    forms::TForm* form = WindowOf(*window);
    ASSERT_NE(form, nullptr) << window->name;
    for (const ui::Control& row : window->controls) {
      SCOPED_TRACE(std::string(window->name) + "." + std::string(row.name));
      QWidget* control = form->findChild<QWidget*>(Q(row.name));
      ASSERT_NE(control, nullptr);
      if (const auto* button = qobject_cast<forms::TBitBtn*>(control)) ExpectButtonFits(*button);
      if (const auto* label = qobject_cast<forms::TLabel*>(control)) ExpectLabelFits(*label, row);
      if (const auto* edit = qobject_cast<forms::TEdit*>(control)) ExpectEditFits(*edit);
    }
  }
}

TEST_F(CaptionFitTest, EveryCaptionFitsItsControlInEveryWindowWithEitherEndMessage) {
  ProvideData();
  EXPECT_EQ(RunProgram([] {
              // As created; then the end window with the lost and the won message and a two-digit score.
              ExpectEveryCaptionFits();
              for (const int score : {static_cast<int>(kShortestGame.size()), kWinningScore}) {
                SCOPED_TRACE("the end window with score " + std::to_string(score));
                Win->WinInit(score);
                QApplication::processEvents();
                ExpectEveryCaptionFits();
              }
            }),
            0);
}

}  // namespace
}  // namespace pellarin::testing
