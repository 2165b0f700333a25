// End to end: the piece's overlay on screen shows the clip's own frames, one after another, on the current cell only,
// after a jump and after the window has been minimised and restored.
#include <QImage>
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "avi.h"
#include "colours.h"
#include "game_fixture.h"

namespace e2e {
namespace {

constexpr QRgb kOverlayBrown = pellarin::OpaquePixel(pellarin::kOverlayBrown);

// What the overlay must show for each of frames 1 … 17 of the committed clip, worked out here from the file:
// every pixel of the first frame's top-left colour in brown (the clip's frames are 40 × 40, no centring).
std::vector<QImage> ExpectedFrames() {
  const media::Clip clip = media::ReadClipFile(std::string(PELLARIN_DATA_DIR) + "/pellarin.vid", 17);
  EXPECT_EQ(clip.width, 40);
  EXPECT_EQ(clip.height, 40);
  std::vector<QImage> frames;
  if (clip.frames.empty() || clip.width != 40 || clip.height != 40) return frames;
  const std::uint32_t key = clip.frames.front().front() | 0xFF000000u;
  for (const auto& pixels : clip.frames) {
    QImage frame(40, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const std::uint32_t p = pixels[static_cast<std::size_t>(y * 40 + x)] | 0xFF000000u;
        frame.setPixel(x, y, p == key ? kOverlayBrown : p);
      }
    frames.push_back(frame);
  }
  return frames;
}

// The pixels of two 40 × 40 pictures that differ (a screenshot carries a colour space, the reference none).
int DifferingPixels(const QImage& a, const QImage& b) {
  int differing = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) differing += (a.pixel(x, y) | 0xFF000000u) != (b.pixel(x, y) | 0xFF000000u);
  return differing;
}

class OverlayTest : public GameFixture {
 protected:
  // Screenshots over about 1.5 s: on `cell` each must be one of the clip's frames, several of them must come
  // up, and the cells around it must not change at all.
  void ExpectClipPlaysOn(int cell, const std::vector<QImage>& frames, const std::vector<int>& neighbours);
};

void OverlayTest::ExpectClipPlaysOn(int cell, const std::vector<QImage>& frames, const std::vector<int>& neighbours) {
  std::vector<bool> seen(frames.size(), false);
  std::vector<QImage> around;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  int shots = 0;
  while (std::chrono::steady_clock::now() < until || shots < 8) {
    const QImage shot = Shot();
    ASSERT_FALSE(shot.isNull());
    ++shots;
    const QImage piece = GameFixture::Cell(shot, cell);
    std::size_t match = frames.size();
    int nearest = 40 * 40;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const int differing = DifferingPixels(piece, frames[i]);
      if (differing == 0) match = i;
      nearest = std::min(nearest, differing);
    }
    if (match == frames.size()) {
      piece.save(QString::fromStdString(dir_ + "/unexpected-overlay.png"));
      ADD_FAILURE() << "cell " << cell << " shows no frame of the clip (shot " << shots << "; the nearest frame differs in "
                    << nearest << " pixels)";
      return;
    }
    seen[match] = true;
    for (std::size_t n = 0; n < neighbours.size(); ++n) {
      const QImage next = GameFixture::Cell(shot, neighbours[n]);
      if (around.size() <= n) around.push_back(next);
      EXPECT_EQ(DifferingPixels(next, around[n]), 0) << "cell " << neighbours[n] << " changed while only the piece should";
    }
  }
  const auto distinct = std::count(seen.begin(), seen.end(), true);
  EXPECT_GE(distinct, 4) << "the piece showed " << distinct << " of the clip's frames in " << shots << " shots";
}

TEST_F(OverlayTest, ShowsTheClipsFramesOnTheCurrentCellOnlyAfterJumpsAndARestore) {
  const std::vector<QImage> frames = ExpectedFrames();
  ASSERT_EQ(frames.size(), 17u);
  StartGame();
  const std::string main = MainWindow();
  ASSERT_FALSE(main.empty());
  BoardModel model;
  ExpectBoard(model);
  ExpectClipPlaysOn(1, frames, {2, 9, 10});

  ClickCell(18);
  model.path.push_back(18);
  ExpectBoard(model);
  ExpectClipPlaysOn(18, frames, {1, 10, 17, 19, 26});

  // Minimised, then restored: what the window shows again is the clip of now, still on cell 18.
  ASSERT_EQ(e2e::Run({"xdotool", "windowminimize", "--sync", main}, session_->ClientEnv()).status, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_EQ(e2e::Run({"xdotool", "windowactivate", "--sync", main}, session_->ClientEnv()).status, 0);
  ExpectBoard(model);
  ExpectClipPlaysOn(18, frames, {1, 10, 17, 19, 26});
}

}  // namespace
}  // namespace e2e
