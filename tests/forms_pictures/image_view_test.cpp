// ImageView: the click rule through Qt's real mouse routing, drawing its own copy, cursor and tooltip.
#include <gtest/gtest.h>

#include "image_view.h"
#include "panel.h"
#include "widget_window.h"
#include "row_name.h"

namespace {

using forms::Bitmap;
using forms::ImageView;

Bitmap Solid(int width, int height, std::uint32_t rgb) {
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, rgb);
  return bitmap;
}

// Two 40 × 40 views side by side on a panel in a window: a at (10, 10), b at (50, 10).
class ImageClicks : public testing::Test {
 protected:
  void SetUp() override {
    panel = new forms::Panel(&window);
    panel->setGeometry(0, 0, 200, 120);
    a = new ImageView(panel);
    a->SetBounds(10, 10, 40, 40);
    a->SetOnClick([this](QObject* sender) {
      ++clicks_a;
      EXPECT_EQ(sender, a);
    });
    b = new ImageView(panel);
    b->SetBounds(50, 10, 40, 40);
    b->SetOnClick([this](QObject*) { ++clicks_b; });
    ASSERT_TRUE(window.ShowAndWait());
  }
  QWindow* w() { return window.Handle(); }

  fixtures::CountingWindow window;
  forms::Panel* panel = nullptr;
  ImageView* a = nullptr;
  ImageView* b = nullptr;
  int clicks_a = 0, clicks_b = 0;
};

struct Gesture {
  const char* name;
  Qt::MouseButton button;
  QPoint press, release;  // window coordinates
  bool a_enabled;
  int want_a, want_b;
};
PELLARIN_PRINTS_BY_NAME(Gesture)

class ImageGesture : public ImageClicks, public testing::WithParamInterface<Gesture> {};

TEST_P(ImageGesture, RaisesOnClickOnlyForALeftClickInsideTheSameView) {
  const Gesture g = GetParam();
  a->SetEnabled(g.a_enabled);
  QTest::mousePress(w(), g.button, {}, g.press);
  QTest::mouseMove(w(), g.release);
  QTest::mouseRelease(w(), g.button, {}, g.release);
  EXPECT_EQ(clicks_a, g.want_a);
  EXPECT_EQ(clicks_b, g.want_b);
  EXPECT_EQ(window.presses, 0) << "the panel lets a press reach the window";
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, ImageGesture,
    testing::Values(Gesture{"left_inside", Qt::LeftButton, {30, 30}, {30, 30}, true, 1, 0},
                    Gesture{"left_moved_within", Qt::LeftButton, {11, 11}, {49, 49}, true, 1, 0},
                    Gesture{"left_released_on_other", Qt::LeftButton, {30, 30}, {70, 30}, true, 0, 0},
                    Gesture{"left_released_outside", Qt::LeftButton, {30, 30}, {30, 50}, true, 0, 0},
                    Gesture{"left_released_far", Qt::LeftButton, {30, 30}, {150, 100}, true, 0, 0},
                    Gesture{"pressed_elsewhere_released_in", Qt::LeftButton, {150, 100}, {30, 30}, true, 0, 0},
                    Gesture{"right", Qt::RightButton, {30, 30}, {30, 30}, true, 0, 0},
                    Gesture{"middle", Qt::MiddleButton, {30, 30}, {30, 30}, true, 0, 0},
                    Gesture{"disabled", Qt::LeftButton, {30, 30}, {30, 30}, false, 0, 0},
                    Gesture{"other_view", Qt::LeftButton, {70, 30}, {70, 30}, true, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageClicks, ADoubleClickGivesOneClick) {
  QTest::mouseDClick(w(), Qt::LeftButton, {}, QPoint(30, 30));
  EXPECT_EQ(clicks_a, 1);
}

TEST_F(ImageClicks, AViewDisabledByItsOwnClickTakesNoMore) {
  a->SetOnClick([this](QObject*) {
    ++clicks_a;
    a->SetEnabled(false);
  });
  QTest::mouseClick(w(), Qt::LeftButton, {}, QPoint(30, 30));
  QTest::mouseClick(w(), Qt::LeftButton, {}, QPoint(31, 31));
  EXPECT_EQ(clicks_a, 1);
  EXPECT_EQ(window.presses, 0);
}

TEST(Image, DrawsItsOwnCopyFromTheTopLeftOrCentred) {
  ImageView view;
  view.resize(40, 40);
  Bitmap picture = Solid(20, 10, 0xFF336699u);
  view.SetPicture(picture);
  picture.SetPixel(0, 0, 0xFF000000u);  // must not reach the view
  EXPECT_EQ(view.Picture().Pixel(0, 0), 0xFF336699u);
  const auto painted = [&view] { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); };
  QImage image = painted();
  EXPECT_EQ(image.pixel(0, 0), 0xFF336699u);
  EXPECT_EQ(image.pixel(19, 9), 0xFF336699u);
  EXPECT_NE(image.pixel(20, 9), 0xFF336699u);
  EXPECT_NE(image.pixel(19, 10), 0xFF336699u);
  view.SetCenter(true);
  image = painted();
  EXPECT_NE(image.pixel(9, 15), 0xFF336699u);
  EXPECT_EQ(image.pixel(10, 15), 0xFF336699u);
  EXPECT_EQ(image.pixel(29, 24), 0xFF336699u);
  EXPECT_NE(image.pixel(30, 24), 0xFF336699u);
}

TEST(Image, LooksTheSameEnabledAndDisabled) {
  QWidget parent;
  auto* view = new ImageView(&parent);
  view->resize(40, 40);
  view->SetPicture(Solid(40, 40, 0xFF20A040u));
  const QImage enabled = view->grab().toImage();
  view->SetEnabled(false);
  const QImage disabled = view->grab().toImage();
  EXPECT_EQ(enabled, disabled);
  EXPECT_EQ(disabled.pixel(5, 5), 0xFF20A040u);
}

TEST(Image, CursorAndHint) {
  ImageView view;
  EXPECT_EQ(view.Cursor(), forms::CursorShape::kDefault);
  EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
  view.SetCursor(forms::CursorShape::kHandPoint);
  EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
  view.SetHint("About");
  EXPECT_TRUE(view.toolTip().isEmpty()) << "a hint shows only with ShowHint";
  view.SetShowHint(true);
  EXPECT_EQ(view.toolTip(), QStringLiteral("About"));
  view.SetShowHint(false);
  EXPECT_TRUE(view.toolTip().isEmpty());
}

}  // namespace
