// Panel: its default face and bevels as painted, and that mouse input reaching it goes no further.
#include <ostream>
#include <gtest/gtest.h>

#include "panel.h"
#include "widget_window.h"

namespace {

using forms::Panel;

QImage Painted(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Pixels of a 40 × 40 panel with an empty caption at the places where bevels are drawn.
struct BevelCase {
  forms::BevelCut outer, inner;
  QPalette::ColorRole corner_top_left, corner_bottom_right;  // ring 0
  QPalette::ColorRole ring1_top_left, ring1_bottom_right;    // ring 1
};
[[maybe_unused]] void PrintTo(const BevelCase& c, std::ostream* out) {
  constexpr const char* kCuts[] = {"none", "lowered", "raised"};
  *out << "outer_" << kCuts[static_cast<int>(c.outer)] << "_inner_" << kCuts[static_cast<int>(c.inner)];
}

class PanelBevel : public testing::TestWithParam<BevelCase> {};

TEST_P(PanelBevel, PaintsItsRingsOnTheButtonFace) {
  const BevelCase c = GetParam();
  Panel panel;
  panel.resize(40, 40);
  panel.SetCaption("");
  panel.SetBevelOuter(c.outer);
  panel.SetBevelInner(c.inner);
  const QImage image = Painted(panel);
  const QPalette& p = panel.palette();
  EXPECT_EQ(image.pixel(0, 10), p.color(c.corner_top_left).rgb());
  EXPECT_EQ(image.pixel(10, 0), p.color(c.corner_top_left).rgb());
  EXPECT_EQ(image.pixel(39, 10), p.color(c.corner_bottom_right).rgb());
  EXPECT_EQ(image.pixel(10, 39), p.color(c.corner_bottom_right).rgb());
  EXPECT_EQ(image.pixel(1, 10), p.color(c.ring1_top_left).rgb());
  EXPECT_EQ(image.pixel(38, 10), p.color(c.ring1_bottom_right).rgb());
  EXPECT_EQ(image.pixel(20, 20), p.color(QPalette::Window).rgb());
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, PanelBevel,
    testing::Values(
        BevelCase{forms::BevelCut::kRaised, forms::BevelCut::kNone, QPalette::Light, QPalette::Dark, QPalette::Window, QPalette::Window},
        BevelCase{forms::BevelCut::kLowered, forms::BevelCut::kRaised, QPalette::Dark, QPalette::Light, QPalette::Light, QPalette::Dark},
        BevelCase{forms::BevelCut::kNone, forms::BevelCut::kNone, QPalette::Window, QPalette::Window, QPalette::Window,
                  QPalette::Window}));

TEST(Panel, DefaultsToARaisedBevelAndTheCaptionPanel1Centred) {
  Panel panel;
  EXPECT_EQ(panel.BevelOuter(), forms::BevelCut::kRaised);
  EXPECT_EQ(panel.BevelInner(), forms::BevelCut::kNone);
  EXPECT_EQ(panel.Caption(), "Panel1");
  panel.resize(320, 320);
  const QImage image = Painted(panel);
  const QRgb face = panel.palette().color(QPalette::Window).rgb();
  // Text lies only in the middle band of the panel, roughly centred.
  int left = 320, right = -1, top = 320, bottom = -1;
  for (int y = 2; y < 318; ++y)
    for (int x = 2; x < 318; ++x)
      if (image.pixel(x, y) != face) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0) << "no caption painted";
  EXPECT_NEAR((left + right) / 2.0, 160, 4);
  EXPECT_NEAR((top + bottom) / 2.0, 160, 4);
  EXPECT_LT(right - left, 100);
}

TEST(Panel, MouseInputReachingItGoesNoFurther) {
  fixtures::CountingWindow window;
  auto* panel = new Panel(&window);
  panel->setGeometry(10, 10, 100, 100);
  ASSERT_TRUE(window.ShowAndWait());
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    QTest::mouseClick(window.Handle(), button, {}, QPoint(50, 50));
  QTest::mouseDClick(window.Handle(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(window.presses, 0);
  EXPECT_EQ(window.releases, 0);
  // Outside the panel the window itself gets the press, so the count above can fail.
  QTest::mouseClick(window.Handle(), Qt::LeftButton, {}, QPoint(150, 50));
  EXPECT_EQ(window.presses, 1);
}

}  // namespace
