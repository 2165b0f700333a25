// ClipView: the colour key, the frame range, centring and cropping, opening failures, and a clock that never restarts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <vector>

#include "clip_view.h"
#include "colours.h"
#include "errors.h"
#include "fixtures.h"
#include "hostile_inputs.h"
#include "widget_window.h"
#include "row_name.h"

namespace {

using forms::ClipView;

constexpr forms::TColor kBrown = pellarin::ui::kBrown;
constexpr std::uint32_t kBrownRgb = pellarin::OpaquePixel(pellarin::kOverlayBrown);
constexpr std::uint32_t kSlow = 5'000'000;     // 5 s a frame: the wall clock does not move a frame in a test

QImage Painted(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Frame f: palette index 1 + f everywhere, except a key-coloured ring at the edge, a near-key dot
// and, on frame 0, the top-left pixel chosen by the test.
std::uint8_t Numbered(int x, int y, int f, int width, int height) {
  if (x == 3 && y == 3) return 255;
  if (x == 0 || y == 0 || x == width - 1 || y == height - 1) return 0;
  return static_cast<std::uint8_t>(1 + f % 200);
}

class AnimateClip : public testing::Test {
 protected:
  // Writes "clip.avi" and opens it in a 40 × 40 overlay of colour $336699, StopFrame 17.
  void Open(int width, int height, int frames, const fixtures::PatternFn& pattern, std::uint32_t us = kSlow) {
    fixtures::WriteFile("clip.avi", fixtures::MakeClip(width, height, frames, us, pattern));
    animate.SetBounds(0, 0, 40, 40);
    animate.SetFileName("clip.avi");
    animate.SetStopFrame(17);
    animate.SetColor(kBrown);
    animate.SetActive(true);
  }
  void OpenNumbered(int width, int height, int frames, std::uint32_t us = kSlow) {
    Open(width, height, frames, [=](int x, int y, int f) { return Numbered(x, y, f, width, height); }, us);
  }

  fixtures::ScopedWorkDir dir;
  ClipView animate;
};

TEST_F(AnimateClip, DrawsEveryPixelOfTheKeyColourInColour) {
  OpenNumbered(40, 40, 3);
  for (int frame = 0; frame < 3; ++frame) {
    const QImage image = Painted(animate);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const std::uint8_t index = Numbered(x, y, frame, 40, 40);
        const std::uint32_t want = index == 0 ? kBrownRgb : fixtures::ClipColor(index);
        ASSERT_EQ(image.pixel(x, y), want) << "frame " << frame << " at " << x << "," << y;
      }
    animate.AdvanceFrames(1);
  }
}

TEST_F(AnimateClip, TheKeyIsTheFirstFramesTopLeftPixelWhateverItIs) {
  // Top-left of frame 1 is colour 7; white (index 0) is then an ordinary colour.
  Open(40, 40, 2, [](int x, int y, int f) -> std::uint8_t {
    if (x == 0 && y == 0) return f == 0 ? 7 : 9;
    return (x + y + f) % 3 == 0 ? 7 : (x % 2 ? 0 : 8);
  });
  for (int frame = 0; frame < 2; ++frame) {
    const QImage image = Painted(animate);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        std::uint8_t index = (x + y + frame) % 3 == 0 ? 7 : (x % 2 ? 0 : 8);
        if (x == 0 && y == 0) index = frame == 0 ? 7 : 9;
        ASSERT_EQ(image.pixel(x, y), index == 7 ? kBrownRgb : fixtures::ClipColor(index)) << x << "," << y;
      }
    animate.AdvanceFrames(1);
  }
}

TEST_F(AnimateClip, ChangingTheColourRekeysTheFrames) {
  OpenNumbered(40, 40, 1);
  animate.SetColor(pellarin::ui::kRed);
  EXPECT_EQ(Painted(animate).pixel(0, 0), 0xFFFF0000u);
}

TEST_F(AnimateClip, AClipOfMoreThan17FramesPlaysOnlyItsFirst17) {
  OpenNumbered(40, 40, 25);
  EXPECT_EQ(animate.FrameCount(), 17);
  EXPECT_EQ(animate.CurrentFrame(), 1);
  animate.AdvanceFrames(16);
  EXPECT_EQ(animate.CurrentFrame(), 17);
  EXPECT_EQ(Painted(animate).pixel(20, 20), fixtures::ClipColor(1 + 16));
  animate.AdvanceFrames(1);
  EXPECT_EQ(animate.CurrentFrame(), 1) << "the loop goes back to frame 1 after frame 17";
  EXPECT_EQ(Painted(animate).pixel(20, 20), fixtures::ClipColor(1));
  // However long it plays, no frame after the 17th is shown.
  for (int i = 0; i < 40; ++i) {
    animate.AdvanceFrames(1);
    ASSERT_LE(animate.CurrentFrame(), 17);
    ASSERT_NE(Painted(animate).pixel(20, 20), fixtures::ClipColor(1 + 17));
  }
}

TEST_F(AnimateClip, AShorterClipPlaysTheFramesItHas) {
  OpenNumbered(40, 40, 5);
  EXPECT_EQ(animate.FrameCount(), 5);
  animate.AdvanceFrames(5);
  EXPECT_EQ(animate.CurrentFrame(), 1);
  animate.AdvanceFrames(4);
  EXPECT_EQ(Painted(animate).pixel(20, 20), fixtures::ClipColor(5));
}

struct SizeCase {
  int side;
};
[[maybe_unused]] void PrintTo(const SizeCase& c, std::ostream* out) { *out << "side_" << c.side; }

class AnimateSize : public AnimateClip, public testing::WithParamInterface<SizeCase> {};

// A frame is centred in the 40 × 40 square: a smaller one has a margin in Color, a larger one shows its centre.
TEST_P(AnimateSize, CentresTheFrameCroppingOrFilling) {
  const int side = GetParam().side;
  const auto pattern = [side](int x, int y, int) -> std::uint8_t {
    if (x == 0 && y == 0) return 0;
    return static_cast<std::uint8_t>(1 + (x * 7 + y * 13) % 250);
  };
  Open(side, side, 1, pattern);
  const int offset = (40 - side) / 2;
  const QImage image = Painted(animate);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const int fx = x - offset, fy = y - offset;
      const bool inside = fx >= 0 && fy >= 0 && fx < side && fy < side;
      const std::uint8_t index = inside ? pattern(fx, fy, 0) : 0;
      ASSERT_EQ(image.pixel(x, y), index == 0 ? kBrownRgb : fixtures::ClipColor(index)) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, AnimateSize, testing::Values(SizeCase{32}, SizeCase{48}, SizeCase{40}, SizeCase{7}));

TEST_F(AnimateClip, PacesAtTheClipsOwnRateOnlyWhileItCanBeSeen) {
  fixtures::CountingWindow window;
  animate.setParent(&window);
  animate.SetVisible(false);
  OpenNumbered(40, 40, 4, 250'000);
  EXPECT_EQ(animate.FrameMilliseconds(), 250);
  ASSERT_TRUE(window.ShowAndWait());
  EXPECT_FALSE(animate.TimerRunning()) << "hidden, yet ticking";
  animate.Show();
  EXPECT_TRUE(animate.TimerRunning());
  animate.Hide();
  EXPECT_FALSE(animate.TimerRunning());
  animate.Show();
  EXPECT_TRUE(animate.TimerRunning());
  animate.setParent(nullptr);
}

TEST_F(AnimateClip, MovingHidingAndShowingNeverRestartIt) {
  fixtures::CountingWindow window;
  animate.setParent(&window);
  OpenNumbered(40, 40, 10);
  ASSERT_TRUE(window.ShowAndWait());
  animate.AdvanceFrames(6);
  ASSERT_EQ(animate.CurrentFrame(), 7);
  animate.SetTop(80);
  animate.SetLeft(120);
  EXPECT_EQ(animate.CurrentFrame(), 7);
  animate.Hide();
  EXPECT_EQ(animate.CurrentFrame(), 7);
  animate.AdvanceFrames(2);
  EXPECT_EQ(animate.CurrentFrame(), 9) << "the clip goes on while hidden";
  animate.Show();
  EXPECT_EQ(animate.CurrentFrame(), 9);
  EXPECT_TRUE(animate.Active());
  animate.setParent(nullptr);
}

TEST_F(AnimateClip, OneFrameNeedsNoTimer) {
  fixtures::CountingWindow window;
  animate.setParent(&window);
  OpenNumbered(40, 40, 1, 100'000);
  ASSERT_TRUE(window.ShowAndWait());
  EXPECT_TRUE(animate.isVisible());
  EXPECT_FALSE(animate.TimerRunning());
  animate.setParent(nullptr);
}

// Test-only views that record what they were asked to repaint.
class RecordingAnimate : public ClipView {
 public:
  using ClipView::ClipView;
  std::vector<QRect> painted;

 protected:
  void paintEvent(QPaintEvent* event) override {
    painted.push_back(event->rect());
    ClipView::paintEvent(event);
  }
};

class PaintCountingWindow : public fixtures::CountingWindow {
 public:
  std::vector<QRegion> painted;

 protected:
  void paintEvent(QPaintEvent* event) override { painted.push_back(event->region()); }
};

// Where the X server cannot play the frames (here: the offscreen platform), each new frame repaints the view's
// own rectangle and nothing under it, with the frame of now; a tick without a new frame repaints nothing.
TEST_F(AnimateClip, ANewFrameRepaintsTheViewsRectangleAlone) {
  PaintCountingWindow window;
  RecordingAnimate overlay(&window);
  fixtures::WriteFile("clip.avi", fixtures::MakeClip(40, 40, 4, kSlow, [](int x, int y, int f) {
                        return Numbered(x, y, f, 40, 40);
                      }));
  overlay.SetBounds(80, 40, 40, 40);
  overlay.SetFileName("clip.avi");
  overlay.SetColor(kBrown);
  overlay.SetActive(true);
  ASSERT_TRUE(window.ShowAndWait());
  QApplication::processEvents();
  EXPECT_FALSE(overlay.PlayedInServer());
  window.painted.clear();
  overlay.painted.clear();
  for (int step = 1; step <= 5; ++step) {
    overlay.AdvanceFrames(1);
    QApplication::processEvents();
    ASSERT_EQ(overlay.painted.size(), 1u);
    EXPECT_EQ(overlay.painted.back(), QRect(0, 0, 40, 40));
    const int frame = overlay.CurrentFrame() - 1;
    EXPECT_EQ(frame, step % 4);
    EXPECT_EQ(Painted(overlay).pixel(20, 20), fixtures::ClipColor(Numbered(20, 20, frame, 40, 40)));
    overlay.painted.clear();  // the grab painted it once more
  }
  overlay.Tick();
  QApplication::processEvents();
  EXPECT_TRUE(overlay.painted.empty()) << "a tick without a new frame repainted";
  EXPECT_TRUE(window.painted.empty()) << "what lies under the view was repainted";
}

TEST_F(AnimateClip, TheWallClockMovesTheFrame) {
  OpenNumbered(40, 40, 4, 20'000);  // 20 ms a frame
  const int first = animate.CurrentFrame();
  QTest::qWait(60);
  EXPECT_NE(animate.CurrentFrame(), first);
}

TEST_F(AnimateClip, TakesTheMouseItself) {
  fixtures::CountingWindow window;
  animate.setParent(&window);
  OpenNumbered(40, 40, 2);
  animate.Show();
  ASSERT_TRUE(window.ShowAndWait());
  EXPECT_EQ(animate.cursor().shape(), Qt::ArrowCursor);
  QTest::mouseClick(window.Handle(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(window.presses, 0);
  animate.setParent(nullptr);
}

struct OpenFailure {
  const char* name;
  std::function<void()> make;  // makes "clip.avi", or not
};
PELLARIN_PRINTS_BY_NAME(OpenFailure)

class AnimateOpenFailure : public testing::TestWithParam<OpenFailure> {};

TEST_P(AnimateOpenFailure, RaisesCannotOpenAvi) {
  fixtures::ScopedWorkDir dir;
  GetParam().make();
  ClipView animate;
  animate.SetFileName("clip.avi");
  try {
    animate.SetActive(true);
    FAIL() << "opened";
  } catch (const forms::Exception& e) {
    EXPECT_STREQ(e.what(), "Cannot open AVI");
    EXPECT_STREQ(e.ClassName(), "Exception");
  }
  EXPECT_FALSE(animate.Active());
  EXPECT_EQ(animate.FrameCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, AnimateOpenFailure,
    testing::Values(OpenFailure{"missing", [] {}},
                    OpenFailure{"text", [] { fixtures::WriteText("clip.avi", "RIFF? no, plain text\n"); }},
                    OpenFailure{"empty", [] { fixtures::WriteFile("clip.avi", {}); }},
                    OpenFailure{"jpeg", [] { fixtures::WriteFile("clip.avi", fixtures::MakeStrip(40, 40)); }},
                    OpenFailure{"truncated_clip",
                                [] {
                                  auto bytes = fixtures::MakeClip(40, 40, 3, kSlow,
                                                                  [](int, int, int) -> std::uint8_t { return 1; });
                                  bytes.resize(40);
                                  fixtures::WriteFile("clip.avi", bytes);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Hostile clips: refused, or opened with every copy of their frames inside the overlay's budget, and paced
// at 25 frames a second at most.
struct HostileClip {
  const char* name;
  hostile::Bytes (*make)();
  bool opens;
  int frames;        // when it opens
  int frame_ms;      // when it opens
};

void PrintTo(const HostileClip& c, std::ostream* os) { *os << c.name; }

class AnimateHostileClip : public testing::TestWithParam<HostileClip> {};

TEST_P(AnimateHostileClip, IsRefusedOrKeptWithinItsBudget) {
  const HostileClip& c = GetParam();
  fixtures::ScopedWorkDir dir;
  fixtures::WriteFile("clip.avi", c.make());
  ClipView animate;
  animate.SetFileName("clip.avi");
  animate.SetStopFrame(17);
  animate.SetColor(kBrown);
  if (!c.opens) {
    EXPECT_THROW(animate.SetActive(true), forms::Exception);
    EXPECT_EQ(animate.FrameCount(), 0);
    EXPECT_EQ(animate.FrameBytes(), 0u);
    return;
  }
  animate.SetActive(true);
  EXPECT_EQ(animate.FrameCount(), c.frames);
  EXPECT_EQ(animate.FrameMilliseconds(), c.frame_ms);
  EXPECT_LE(animate.FrameBytes(), ClipView::kClipLimits.max_decoded_bytes);
  // Both copies the view keeps are counted: the frames as decoded and keyed.
  const auto& frame = animate.Frame(0);
  EXPECT_GE(animate.FrameBytes(), static_cast<std::size_t>(c.frames) * 2 * static_cast<std::size_t>(frame.sizeInBytes()));
  animate.SetColor(pellarin::ui::kBlack);  // re-keying keeps no more copies
  EXPECT_LE(animate.FrameBytes(), ClipView::kClipLimits.max_decoded_bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AnimateHostileClip,
    testing::Values(
        // 17 listings of one chunk: played as the one frame the file holds.
        HostileClip{"chunk_indexed_17_times", [] { return hostile::RepeatedChunkClip(64 << 10, 17); }, true, 1, 100},
        // 17 empty frames of 1024 × 960 in 1.7 KB: 134 MB in the two copies the view keeps.
        HostileClip{"huge_empty_frames", [] { return hostile::EmptyFramesClip(1024, 960, 17); }, false, 0, 0},
        HostileClip{"largest_frames_in_budget", [] { return hostile::EmptyFramesClip(340, 340, 17); }, true, 17, 100},
        HostileClip{"just_over_budget", [] { return hostile::EmptyFramesClip(352, 352, 17); }, false, 0, 0},
        HostileClip{"a_frame_every_microsecond", [] { return hostile::FastClip(1, 17); }, true, 17, 40},
        HostileClip{"a_frame_every_39_ms", [] { return hostile::FastClip(39999, 17); }, true, 17, 40},
        HostileClip{"ten_frames_a_second", [] { return hostile::FastClip(100000, 17); }, true, 17, 100}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
