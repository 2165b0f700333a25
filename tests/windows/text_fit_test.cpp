// Text that fits its box: the help text laid out line by line as given, labels on their text boxes' baselines, the substitute fonts' widths.
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QFontMetrics>
#include <QImage>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>

#include "caption_fit.h"
#include "game_core.h"
#include "qt_text.h"
#include "window_layouts.h"
#include "windows_fixture.h"
#include "table_controls.h"

namespace {

using windows_test::WindowsTest;

// The rows the memo's layout made of each of its lines.
std::vector<QStringList> LaidOutRows(forms::Memo* memo) {
  std::vector<QStringList> rows;
  QTextDocument* document = memo->document();
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    document->documentLayout()->blockBoundingRect(block);  // lays the block out if it is not yet
    QTextLayout* layout = block.layout();
    QStringList parts;
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      parts << block.text().mid(line.textStart(), line.textLength());
    }
    rows.push_back(parts);
  }
  return rows;
}

// Every given line of the help text fits the box, so each is one row of the box, as given; the box
// would wrap a line only where it is wider than the room it has.
TEST_F(WindowsTest, HelpTextIsLaidOutOneRowForEachGivenLine) {
  help->Show();
  QApplication::processEvents();
  forms::Memo* memo = FindControl<forms::Memo>(*help, "TextBox");
  const QStringList lines = pellarin::HelpWindow::HelpText();
  const std::vector<QStringList> rows = LaidOutRows(memo);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(lines.size()));
  const QFontMetrics metrics(memo->font());
  const int room = memo->viewport()->width() - 2 * static_cast<int>(memo->document()->documentMargin());
  ASSERT_GT(room, 200);
  for (int i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": \"" + lines[i].toStdString() + "\"");
    QString visible = lines[i];
    while (visible.endsWith(QLatin1Char(' '))) visible.chop(1);  // trailing blanks take no room
    EXPECT_LE(metrics.horizontalAdvance(visible), room);
    ASSERT_EQ(rows[static_cast<std::size_t>(i)].size(), 1) << "wrapped into " << rows[static_cast<std::size_t>(i)].size()
                                                           << " rows, the last \""
                                                           << rows[static_cast<std::size_t>(i)].back().toStdString()
                                                           << "\"";
    EXPECT_EQ(rows[static_cast<std::size_t>(i)].front(), lines[i]);
  }
}

// The lowest row with ink in a rectangle of a picture, or -1.
int LowestInk(const QImage& image, const QRect& rect) {
  int lowest = -1;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (qGray(image.pixel(x, y)) < 100) lowest = y;
  return lowest;
}

TEST_F(WindowsTest, AddressLabelsShareTheirBoxesBaselineAndNameThem) {
  about->Show();
  QApplication::processEvents();
  const std::pair<forms::Label*, forms::TextField*> pairs[] = {{FindControl<forms::Label>(*about, "EmailCaption"), FindControl<forms::TextField>(*about, "EmailField")},
                                                           {FindControl<forms::Label>(*about, "WebCaption"), FindControl<forms::TextField>(*about, "WebField")}};
  for (const auto& [label, edit] : pairs) {
    SCOPED_TRACE(label->Caption().toStdString());
    EXPECT_EQ(label->FocusControl(), edit);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name), label->Caption());
    // The label's own text in the box too, so that both have the same letters without descenders:
    // their lowest rows of ink are their baselines.
    const QString address = edit->Text();
    edit->SetText(label->Caption());
    const QImage panel = FindControl<forms::Panel>(*about, "InfoPanel")->grab().toImage();
    edit->SetText(address);
    const int in_label = LowestInk(panel, label->geometry());
    const int in_box = LowestInk(panel, edit->geometry().adjusted(3, 3, -3, -3));  // within the sunken frame
    ASSERT_GE(in_label, 0);
    EXPECT_EQ(in_label, in_box);
    EXPECT_EQ(label->y() + label->contentsMargins().top() + QFontMetrics(label->font()).ascent(),
              edit->y() + edit->TextBaseline());
  }
  // Moving the box keeps the label on its baseline; the label itself stays where it is.
  FindControl<forms::TextField>(*about, "EmailField")->SetTop(FindControl<forms::TextField>(*about, "EmailField")->Top() + 2);
  EXPECT_EQ(FindControl<forms::Label>(*about, "EmailCaption")->y(), 90);
  EXPECT_EQ(FindControl<forms::Label>(*about, "EmailCaption")->y() + FindControl<forms::Label>(*about, "EmailCaption")->contentsMargins().top() + QFontMetrics(FindControl<forms::Label>(*about, "EmailCaption")->font()).ascent(),
            FindControl<forms::TextField>(*about, "EmailField")->y() + FindControl<forms::TextField>(*about, "EmailField")->TextBaseline());
}

struct StretchRow {
  const char* name;
  std::function<QWidget*(WindowsTest&)> control;
  int stretch;
};

#define CONTROL(member) [](WindowsTest& t) -> QWidget* { return member; }

// "MS Sans Serif" is set condensed, "Arial" at its own width, whatever the window's font is.
TEST_F(WindowsTest, NarrowSansIsCondensedAndArialIsNot) {
  const StretchRow rows[] = {
      {"EndWindow.HeadlineLabel (Arial)", CONTROL(t.End()->HeadlineLabel), 100},
      {"EndWindow.MessageLabel (Arial)", CONTROL(t.End()->MessageLabel), 100},
      {"EndWindow.ScoreHeading", CONTROL(FindControl<forms::Label>(*t.End(), "ScoreHeading")), forms::kNarrowSansStretch},
      {"EndWindow.FinalScoreLabel", CONTROL(t.End()->FinalScoreLabel), forms::kNarrowSansStretch},
      {"HelpWindow.TextBox", CONTROL(FindControl<forms::Memo>(*t.Help(), "TextBox")), forms::kNarrowSansStretch},
      {"AboutWindow.ProductName", CONTROL(FindControl<forms::Label>(*t.About(), "ProductName")), forms::kNarrowSansStretch},
      {"AboutWindow.ReadmePointer", CONTROL(FindControl<forms::Label>(*t.About(), "ReadmePointer")), forms::kNarrowSansStretch},
      {"AboutWindow.EmailField", CONTROL(FindControl<forms::TextField>(*t.About(), "EmailField")), forms::kNarrowSansStretch},
  };
  for (const StretchRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.control(*this)->font().stretch(), row.stretch);
    EXPECT_EQ(QFontInfo(row.control(*this)->font()).family(), QStringLiteral("Liberation Sans"));
  }
}

#undef CONTROL

// Every caption of the three windows fits its control as drawn: a button's glyph and text, a label's text, an
// edit's text, with the windows' fonts; the end window with the lost and with the won message.
TEST_F(WindowsTest, EveryCaptionFitsItsControl) {
  const std::pair<const pellarin::ui::Window*, QWidget*> windows[] = {
      {&pellarin::ui::kEndWindow, win.get()}, {&pellarin::ui::kHelpWindow, help.get()}, {&pellarin::ui::kAboutWindow, about.get()}};
  const auto check = [](const pellarin::ui::Window& table, QWidget* window) {
    window->show();
    QApplication::processEvents();
    int checked = 0;
    for (const pellarin::ui::Control& row : table.controls) {
      if (row.Caption().empty() || row.type == pellarin::ui::kMemo) continue;
      SCOPED_TRACE(std::string(table.name) + "." + std::string(row.name));
      const QWidget* control = window->findChild<QWidget*>(pellarin::test_support::Q(row.id));
      EXPECT_NE(control, nullptr);
      if (control) {
        EXPECT_EQ(test_support::CaptionOverflow(control), "");
      }
      ++checked;
    }
    return checked;
  };
  int checked = 0;
  for (const auto& [table, window] : windows) checked += check(*table, window);
  EXPECT_EQ(checked, 15);  // the end window's 4 labels and OK, help's OK, About's 6 labels, 2 fields and OK
  for (const int score : {7, pellarin::kWinningScore}) {
    SCOPED_TRACE("the end window after a game with score " + std::to_string(score));
    win->ShowResult(score);
    check(pellarin::ui::kEndWindow, win.get());
  }
}

}  // namespace
