// Tests of Label (size that follows the text, word wrap, colours, fonts) and Bevel (outline only, mouse passes).
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include "bevel.h"
#include "glyph_button.h"
#include "colours.h"
#include "font.h"
#include "form.h"
#include "label.h"
#include "row_name.h"

namespace {

struct WidenRow {
  QString caption;
  forms::TextAlignment alignment;
};
[[maybe_unused]] void PrintTo(const WidenRow& row, std::ostream* out) {
  constexpr const char* kAlignments[] = {"left", "centre", "right"};
  *out << row.caption.toStdString() << "_" << kAlignments[static_cast<int>(row.alignment)];
}

class LabelAutoSize : public testing::TestWithParam<WidenRow> {};

TEST_P(LabelAutoSize, FollowsTheTextKeepingTheLeftEdge) {
  forms::Form form;
  auto* label = new forms::Label(&form);
  label->SetBounds(120, 92, 12, 24);
  label->SetFontSpec({QStringLiteral("MS Sans Serif"), 21, true, pellarin::ui::kRed});
  label->SetAlignment(GetParam().alignment);
  label->SetCaption(GetParam().caption);
  const QFontMetrics metrics(label->font());
  EXPECT_EQ(label->Left(), 120);
  EXPECT_EQ(label->Top(), 92);
  EXPECT_EQ(label->Width(), metrics.horizontalAdvance(GetParam().caption));
  EXPECT_EQ(label->Height(), metrics.height());
}

INSTANTIATE_TEST_SUITE_P(Table, LabelAutoSize,
                         testing::Values(WidenRow{QStringLiteral("0"), forms::TextAlignment::kLeft},
                                         WidenRow{QStringLiteral("7"), forms::TextAlignment::kLeft},
                                         WidenRow{QStringLiteral("63"), forms::TextAlignment::kLeft},
                                         WidenRow{QStringLiteral("Score:"), forms::TextAlignment::kCenter}));

TEST(LabelAutoSize, GrowsAndShrinksWithTheCaption) {
  forms::Label label;
  label.SetBounds(24, 16, 150, 22);
  label.SetFontSpec({QStringLiteral("Arial"), 19, false, pellarin::ui::kRed});
  label.SetCaption(QStringLiteral("No more moves..."));
  const int lost = label.Width();
  label.SetCaption(QStringLiteral("Congratulations!"));
  const int won = label.Width();
  label.SetCaption(QStringLiteral("No more moves..."));
  EXPECT_NE(lost, won);
  EXPECT_EQ(label.Width(), lost);
  EXPECT_EQ(label.Left(), 24);
}

// Every way of placing or sizing a control, called through the base that all controls share.
struct PlaceRow {
  const char* name;
  void (*place)(forms::ControlBase<QLabel>& control);
  QPoint origin;  // where the label's top-left corner ends up
};
PELLARIN_PRINTS_BY_NAME(PlaceRow)

class LabelAutoSizeThroughTheBase : public testing::TestWithParam<PlaceRow> {};

TEST_P(LabelAutoSizeThroughTheBase, KeepsTheTextsSize) {
  forms::Label label;
  label.SetFontSpec({QStringLiteral("MS Sans Serif"), 20, true, pellarin::ui::kRed});
  label.SetBounds(419, 173, 12, 24);
  label.SetCaption(QStringLiteral("63"));
  const QFontMetrics metrics(label.font());
  const QSize text(metrics.horizontalAdvance(QStringLiteral("63")), metrics.height());
  GetParam().place(label);
  EXPECT_EQ(label.geometry(), QRect(GetParam().origin, text));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LabelAutoSizeThroughTheBase,
    testing::Values(PlaceRow{"SetBounds", [](forms::ControlBase<QLabel>& c) { c.SetBounds(10, 20, 200, 90); }, {10, 20}},
                    PlaceRow{"SetWidth", [](forms::ControlBase<QLabel>& c) { c.SetWidth(200); }, {419, 173}},
                    PlaceRow{"SetHeight", [](forms::ControlBase<QLabel>& c) { c.SetHeight(90); }, {419, 173}},
                    PlaceRow{"SetLeft", [](forms::ControlBase<QLabel>& c) { c.SetLeft(10); }, {10, 173}},
                    PlaceRow{"SetTop", [](forms::ControlBase<QLabel>& c) { c.SetTop(20); }, {419, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LabelAutoSize, OffKeepsTheGivenSize) {
  forms::Label label;
  label.SetAutoSize(false);
  label.SetBounds(406, 144, 46, 16);
  label.SetCaption(QStringLiteral("A much longer caption than fits"));
  EXPECT_EQ(label.geometry(), QRect(406, 144, 46, 16));
}

TEST(LabelWordWrap, KeepsTheWidthAndTheHeightFollowsTheLines) {
  // Whichever order the settings come in, the given width is the wrap width.
  for (bool wrap_first : {true, false}) {
    SCOPED_TRACE(wrap_first ? "word wrap first" : "caption first");
    forms::Label label;
    label.SetBounds(384, 8, 88, 48);
    label.SetFontSpec({QStringLiteral("Arial"), 20, true, pellarin::ui::kBrown});
    if (wrap_first) label.SetWordWrap(true);
    label.SetCaption(QStringLiteral("Pellarin"));
    if (!wrap_first) label.SetWordWrap(true);
    const int one_line = label.Height();
    EXPECT_EQ(label.Width(), 88);
    EXPECT_EQ(one_line, QFontMetrics(label.font()).height());
    label.SetCaption(QStringLiteral("Pellarin Pellarin"));
    EXPECT_EQ(label.Width(), 88);
    // Two lines, a line spacing apart, and no leading below the last: whatever leading the Qt and the font
    // report (1 pixel with Qt 6.4 and Debian 12's Liberation Sans, 0 with Qt 6.8 and Debian 13's).
    const QFontMetrics metrics(label.font());
    EXPECT_EQ(label.Height(), 2 * metrics.lineSpacing() - metrics.leading());
    EXPECT_EQ(label.Left(), 384);
  }
}

TEST(LabelColours, TextColourFromTheFontAndBackgroundFromColor) {
  forms::Label label;
  label.SetFontSpec({QStringLiteral("Arial"), 20, true, pellarin::ui::kBrown});
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(pellarin::OpaquePixel(pellarin::kOverlayBrown)));
  label.SetColor(pellarin::ui::kBtnFace);
  EXPECT_FALSE(label.Transparent());
  EXPECT_TRUE(label.autoFillBackground());
  label.SetTransparent(true);
  EXPECT_FALSE(label.autoFillBackground());
}

struct FontRow {
  const char* family;
  int size;
  bool bold;
};
[[maybe_unused]] void PrintTo(const FontRow& row, std::ostream* out) {
  *out << QString::fromUtf8(row.family).replace(QLatin1Char(' '), QLatin1Char('_')).toStdString() << "_" << row.size
       << (row.bold ? "_bold" : "");
}

class FontSubstitution : public testing::TestWithParam<FontRow> {};

TEST_P(FontSubstitution, WindowsFontsMapToLiberationSansAtTheirPixelSize) {
  const FontRow& row = GetParam();
  const QFont font = forms::ToQFont({QString::fromLatin1(row.family), row.size, row.bold, pellarin::ui::kWindowText});
  const QFontInfo info(font);
  EXPECT_EQ(info.family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(info.pixelSize(), row.size);
  EXPECT_EQ(info.bold(), row.bold);
}

INSTANTIATE_TEST_SUITE_P(Table, FontSubstitution,
                         testing::Values(FontRow{"MS Sans Serif", 11, false}, FontRow{"MS Sans Serif", 21, true},
                                         FontRow{"Arial", 19, false}, FontRow{"Arial", 13, true}));

TEST(Bevel, LoweredBoxPaintsOnlyItsOutline) {
  forms::Form form;
  form.SetClientSize(100, 100);
  QPalette palette = form.palette();
  palette.setColor(QPalette::Window, QColor(200, 0, 200));  // a colour neither edge uses
  form.setPalette(palette);
  auto* bevel = new forms::Bevel(&form);
  bevel->SetBounds(10, 20, 65, 33);
  const QImage shot = form.grab().toImage();
  const QColor dark = bevel->palette().color(QPalette::Dark);
  const QColor light = bevel->palette().color(QPalette::Light);
  ASSERT_NE(dark, light);
  EXPECT_EQ(QColor(shot.pixel(10, 20)).rgb(), dark.rgb());       // top-left corner
  EXPECT_EQ(QColor(shot.pixel(40, 20)).rgb(), dark.rgb());       // top edge
  EXPECT_EQ(QColor(shot.pixel(10, 40)).rgb(), dark.rgb());       // left edge
  EXPECT_EQ(QColor(shot.pixel(74, 40)).rgb(), light.rgb());      // right edge
  EXPECT_EQ(QColor(shot.pixel(40, 52)).rgb(), light.rgb());      // bottom edge
  EXPECT_EQ(QColor(shot.pixel(74, 52)).rgb(), light.rgb());      // bottom-right corner
  EXPECT_EQ(QColor(shot.pixel(40, 36)), QColor(200, 0, 200));  // the inside shows through
  EXPECT_EQ(QColor(shot.pixel(76, 54)), QColor(200, 0, 200));  // nothing outside

  bevel->SetStyle(forms::BevelStyle::kRaised);
  const QImage raised = form.grab().toImage();
  EXPECT_EQ(QColor(raised.pixel(40, 20)).rgb(), light.rgb());
  EXPECT_EQ(QColor(raised.pixel(40, 52)).rgb(), dark.rgb());
}

TEST(Bevel, MouseClicksPassThroughToTheButtonBelow) {
  forms::Form form;
  form.SetClientSize(200, 100);
  auto* button = new forms::GlyphButton(&form);
  button->SetBounds(20, 20, 73, 33);
  int clicks = 0;
  button->SetOnClick([&](QObject*) { ++clicks; });
  auto* bevel = new forms::Bevel(&form);
  bevel->SetBounds(12, 12, 89, 49);  // stacked above the button, covering it
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 35));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
