// Checks the committed data files for what the game and the players rely on: sizes, formats, colours, the clip.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "avi.h"
#include "board_art.h"
#include "colours.h"
#include "jpeg_decode.h"
#include "test_files.h"
#include "row_name.h"
#include "window_layouts.h"

namespace pellarin::data_test {
namespace {

using test_support::DecodedJpeg;
using test_support::DecodeJpeg;

// The overlay's brown as 0xAARRGGBB: the clip's background must be exactly it.
constexpr std::uint32_t kBrown = OpaquePixel(kOverlayBrown);

// The weights add up to 1, so the result stays within 0 to 255 and the limits in the tests below
// read as grey levels. Pure blue comes out at only about 29.
double Luma(int r, int g, int b) { return 0.299 * r + 0.587 * g + 0.114 * b; }

// The luminance of one 40 x 40 tile of the decoded strip.
std::vector<double> TileLuma(const DecodedJpeg& strip, int tile) {
  // Values are stored row by row, so the same index means the same spot in every tile; Correlation
  // and the pixel-by-pixel differences depend on that.
  std::vector<double> luma;
  for (int y = 0; y < kTilePixels; ++y) {
    for (int x = tile * kTilePixels; x < (tile + 1) * kTilePixels; ++x) {
      // Pixels are three bytes each with no padding between rows, and x counts from the strip's
      // left edge: tile 2 covers columns 80 to 119.
      const std::uint8_t* p = &strip.rgb[(std::size_t(y) * std::size_t(strip.width) + std::size_t(x)) * 3];
      luma.push_back(Luma(p[0], p[1], p[2]));
    }
  }
  return luma;
}

// An empty vector would give 0 / 0, which is NaN; callers pass the 1600 values of a tile.
double Mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return s / double(v.size());
}

// Measures contrast in grey levels, dividing by n: a flat tile gives 0, and one that is half 0 and
// half 40 gives 20.
double StdDev(const std::vector<double>& v) {
  const double m = Mean(v);
  double s = 0;
  for (double x : v) s += (x - m) * (x - m);
  return std::sqrt(s / double(v.size()));
}

// Subtracting the means and dividing by both spreads removes brightness and contrast, leaving the
// pattern alone: 1 for the same pattern, -1 for its negative, near 0 for unrelated ones. b must be
// at least as long as a. A flat tile makes the divisor 0 and the result NaN, which fails any
// comparison.
double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const double ma = Mean(a), mb = Mean(b);
  double sab = 0, saa = 0, sbb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  return sab / std::sqrt(saa * sbb);
}

// Distinct colours of one tile after dropping each channel to 4 bits: counts real drawing, not JPEG ringing.
int CoarseColours(const DecodedJpeg& strip, int tile) {
  std::set<int> colours;
  for (int y = 0; y < kTilePixels; ++y) {
    for (int x = tile * kTilePixels; x < (tile + 1) * kTilePixels; ++x) {
      const std::uint8_t* p = &strip.rgb[(std::size_t(y) * std::size_t(strip.width) + std::size_t(x)) * 3];
      // Packs the three 4-bit channels into one key, so 0x7F, 0x20, 0xFF becomes 0x72F and near
      // shades count once.
      colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
    }
  }
  return int(colours.size());
}

// The strip is decoded once for the whole suite and shared by its tests, so no test may change it.
class DataStrip : public testing::Test {
 protected:
  static void SetUpTestSuite() { strip_ = new DecodedJpeg(DecodeJpeg(ReadBytes(DataDir() / "graphics"))); }
  static void TearDownTestSuite() {
    delete strip_;
    strip_ = nullptr;
  }
  static inline DecodedJpeg* strip_ = nullptr;
};

TEST_F(DataStrip, IsABaselineColourJpegOf66TilesOneRowHigh) {
  EXPECT_EQ(strip_->width, kStripWidth);
  EXPECT_EQ(strip_->height, kTilePixels);
  EXPECT_EQ(strip_->components, 3);
  EXPECT_FALSE(strip_->progressive);
}

TEST_F(DataStrip, ReachableFaceIsMuchBrighterAndPatternedDifferently) {
  // Tile 0 is the covered face and tile 1 the reachable one; the pictures follow from tile 2. The
  // correlation is taken without its sign, so a face that is merely the other one inverted, at
  // about -1, fails too.
  const auto covered = TileLuma(*strip_, 0), reachable = TileLuma(*strip_, 1);
  // Brightness alone tells them apart, without any hue...
  EXPECT_GT(Mean(reachable) - Mean(covered), 80.0);
  // ...and so does the drawing: their light-and-dark patterns are not the same shape.
  EXPECT_LT(std::abs(Correlation(covered, reachable)), 0.5);
  EXPECT_GT(StdDev(reachable), 20.0) << "the reachable face needs a visible mark, not a flat colour";
}

TEST_F(DataStrip, EveryPictureTileHoldsDetailAndNoTwoTilesLookAlike) {
  for (int tile = 2; tile <= 65; ++tile) {
    SCOPED_TRACE("tile " + std::to_string(tile));
    // The two checks catch different faults: a flat tile has no spread, while a tile of two plain
    // halves has spread but only two colours.
    EXPECT_GT(StdDev(TileLuma(*strip_, tile)), 6.0);
    EXPECT_GE(CoarseColours(*strip_, tile), 12);
  }
  // Compares each pair once, 64 * 63 / 2 = 2016 in all. The difference is averaged over the whole
  // tile, so a small change is not enough: 30 levels on 160 of the 1600 pixels average 3 and fail.
  for (int a = 2; a <= 65; ++a) {
    for (int b = a + 1; b <= 65; ++b) {
      const auto la = TileLuma(*strip_, a), lb = TileLuma(*strip_, b);
      double diff = 0;
      for (std::size_t i = 0; i < la.size(); ++i) diff += std::abs(la[i] - lb[i]);
      EXPECT_GT(diff / double(la.size()), 4.0) << "tiles " << a << " and " << b << " are nearly the same";
    }
  }
}

TEST_F(DataStrip, PictureTilesDifferFromBothFaces) {
  const auto covered = TileLuma(*strip_, 0), reachable = TileLuma(*strip_, 1);
  for (int tile = 2; tile <= 65; ++tile) {
    const auto t = TileLuma(*strip_, tile);
    double dc = 0, dr = 0;
    for (std::size_t i = 0; i < t.size(); ++i) dc += std::abs(t[i] - covered[i]), dr += std::abs(t[i] - reachable[i]);
    // The limit is higher than the 4.0 asked between two pictures, since a picture taken for a
    // face would misstate the cell's condition to the player.
    EXPECT_GT(dc / double(t.size()), 10.0) << "tile " << tile << " could pass for a covered cell";
    EXPECT_GT(dr / double(t.size()), 10.0) << "tile " << tile << " could pass for a reachable cell";
  }
}

// The clip is read once and shared by the suite. Frames are indexed from 0 here but named from 1
// in the messages, so frames[16] is frame 17.
class DataClip : public testing::Test {
 protected:
  static void SetUpTestSuite() { clip_ = new media::Clip(media::ReadClipFile((DataDir() / "pellarin.vid").string())); }
  static void TearDownTestSuite() {
    delete clip_;
    clip_ = nullptr;
  }
  static inline media::Clip* clip_ = nullptr;
};

TEST_F(DataClip, Is40By40WithSeventeenFramesAtACalmRate) {
  EXPECT_EQ(clip_->width, 40);
  EXPECT_EQ(clip_->height, 40);
  // The overlay loops over frames 1 to 17, so a shorter clip could not fill the loop; up to three
  // spare frames are accepted.
  EXPECT_GE(clip_->frames.size(), 17u);
  EXPECT_LE(clip_->frames.size(), 20u);
  // 8 to 15 frames a second.
  EXPECT_GE(clip_->micro_sec_per_frame, 1000000u / 15);
  // A longer frame time is a slower rate, so this upper limit of 125000 microseconds is the one
  // that enforces at least 8 frames a second.
  EXPECT_LE(clip_->micro_sec_per_frame, 1000000u / 8);
}

TEST_F(DataClip, BackgroundKeyIsTheOverlayBrownAndOnlyTheBackgroundHasIt) {
  ASSERT_GE(clip_->frames.size(), 17u);
  // The comparison is exact and includes the opaque alpha byte, so even a brown one level off
  // fails.
  EXPECT_EQ(clip_->frames[0][0], kBrown);
  for (std::size_t f = 0; f < 17; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    const auto& px = clip_->frames[f];
    // Flood the brown in from the border: every brown pixel must be reached, so none lies inside the knight
    // where the colour key would punch a hole.
    std::vector<bool> seen(px.size(), false);
    std::vector<int> stack;
    // Seeds the flood with the top row, bottom row, left column and right column. Corners are
    // pushed twice, which is harmless because repeats are dropped when popped.
    for (int i = 0; i < 40; ++i) {
      for (int edge : {i, 39 * 40 + i, i * 40, i * 40 + 39}) stack.push_back(edge);
    }
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      // A pixel can be pushed by several neighbours; skipping those already seen is what makes the
      // loop end.
      if (seen[std::size_t(i)] || px[std::size_t(i)] != kBrown) continue;
      seen[std::size_t(i)] = true;
      const int x = i % 40, y = i / 40;
      // The edge checks stop the flood from wrapping between rows: without this one, pixel 40 at
      // the left edge would step to pixel 39, the right end of the row above. Diagonal neighbours
      // do not count as connected.
      if (x > 0) stack.push_back(i - 1);
      if (x < 39) stack.push_back(i + 1);
      if (y > 0) stack.push_back(i - 40);
      if (y < 39) stack.push_back(i + 40);
    }
    int brown = 0, flooded = 0;
    // Every flooded pixel is brown, so equal counts mean that the two sets are the same.
    for (std::size_t i = 0; i < px.size(); ++i) brown += px[i] == kBrown, flooded += seen[i];
    EXPECT_EQ(brown, flooded);
    for (int corner : {0, 39, 39 * 40, 40 * 40 - 1}) EXPECT_EQ(px[std::size_t(corner)], kBrown);
    // The knight fills a good part of the cell.
    EXPECT_GT(int(px.size()) - brown, 400);
  }
}

TEST_F(DataClip, LoopsSmoothlyFromFrame17BackToFrame1) {
  ASSERT_GE(clip_->frames.size(), 17u);
  // Counts the pixels that differ at all, however slightly; b must be at least as long as a.
  auto changed = [](const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  };
  int largest_step = 0;
  // Covers the 16 steps inside the loop; the step from frame 17 back to frame 1 is the seam
  // checked below.
  for (std::size_t f = 0; f + 1 < 17; ++f) {
    const int step = changed(clip_->frames[f], clip_->frames[f + 1]);
    EXPECT_GT(step, 0) << "frames " << f + 1 << " and " << f + 2 << " are the same: the piece would freeze";
    largest_step = std::max(largest_step, step);
  }
  // 400 is a quarter of the cell's 1600 pixels.
  EXPECT_LE(largest_step, 400) << "a jerk between two frames";
  const int seam = changed(clip_->frames[16], clip_->frames[0]);
  EXPECT_GT(seam, 0);
  // The seam is measured against the clip's own motion and may be half as large again: with a
  // largest step of 300, up to 450 pixels may change.
  EXPECT_LE(seam, largest_step * 3 / 2) << "frame 17 does not flow back into frame 1";
}

struct Resource {
  const char* name;
  int width, height;
  int max_colours;  // 0: 24-bit, opaque
};
PELLARIN_PRINTS_BY_NAME(Resource)

class DataResources : public testing::TestWithParam<Resource> {};

TEST_P(DataResources, HasItsSizeAndColourDepth) {
  const Resource r = GetParam();
  const QImage image(QString::fromStdString((DataDir() / "art" / r.name).string()));
  ASSERT_FALSE(image.isNull()) << r.name << " does not load";
  EXPECT_EQ(image.width(), r.width);
  EXPECT_EQ(image.height(), r.height);
  if (r.max_colours == 0) {
    EXPECT_FALSE(image.hasAlphaChannel());
    EXPECT_EQ(image.colorCount(), 0) << "a true-colour picture, not a palette";
  } else {
    // The 16-colour and 256-colour pictures are both expected in this format, so only the size of
    // the colour table tells them apart.
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_GE(image.colorCount(), 2);
    EXPECT_LE(image.colorCount(), r.max_colours);
  }
}

INSTANTIATE_TEST_SUITE_P(Art, DataResources,
                         testing::Values(Resource{"icon-16c.png", 36, 36, 16}, Resource{"icon-256c.png", 36, 36, 256},
                                         Resource{"about.png", 50, 50, 0}, Resource{"play.png", 60, 17, 256},
                                         Resource{"ok.png", 36, 18, 16}, Resource{"help.png", 36, 18, 16},
                                         Resource{"close.png", 36, 18, 16}, Resource{"finished.png", 105, 130, 0},
                                         Resource{"help-icon.png", 16, 16, 256}),
                         [](const testing::TestParamInfo<Resource>& info) {
                           std::string n = info.param.name;
                           n = n.substr(0, n.find('.'));
                           // Test names may hold only letters, digits and underscores, so
                           // icon-16c.png becomes icon_16c.
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

class DataGlyphPairs : public testing::TestWithParam<const char*> {};

// The right half is the disabled look: the same drawing, greyed (no colour), in about the same place.
TEST_P(DataGlyphPairs, SecondImageIsTheFirstGreyedOut) {
  const QImage pair = QImage(QString::fromStdString((DataDir() / "art" / GetParam()).string()))
                          .convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(pair.isNull());
  const int w = pair.width() / 2;
  int enabled_ink = 0, both = 0, colourful = 0;
  for (int y = 0; y < pair.height(); ++y) {
    for (int x = 0; x < w; ++x) {
      const QRgb e = pair.pixel(x, y), d = pair.pixel(x + w, y);
      const bool e_ink = qAlpha(e) > 128, d_ink = qAlpha(d) > 128;
      enabled_ink += e_ink, both += e_ink && d_ink;
      if (e_ink && std::max({qRed(e), qGreen(e), qBlue(e)}) - std::min({qRed(e), qGreen(e), qBlue(e)}) > 60) {
        ++colourful;
      }
      if (d_ink) {
        EXPECT_LE(std::max({qRed(d), qGreen(d), qBlue(d)}) - std::min({qRed(d), qGreen(d), qBlue(d)}), 12)
            << "coloured pixel in the disabled image at " << x << "," << y;
      }
    }
  }
  EXPECT_GT(enabled_ink, 20);
  EXPECT_GT(colourful, 5) << "the enabled image should be in colour";
  EXPECT_GE(both, enabled_ink * 8 / 10) << "the disabled image does not keep the drawing's shape";
  // Corners are see-through so the glyph sits on any button face.
  EXPECT_EQ(qAlpha(pair.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(pair.pixel(pair.width() - 1, pair.height() - 1)), 0);
}

INSTANTIATE_TEST_SUITE_P(Art, DataGlyphPairs, testing::Values("play.png", "ok.png", "help.png", "close.png"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string n = info.param;
                           return n.substr(0, n.find('.'));
                         });

TEST(DataDesktopIcons, EachSizeIsSquareWithTransparentCornersAndTheScalableOneIsTheIconDrawing) {
  for (int n : {16, 22, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(n);
    const auto dir = std::to_string(n) + "x" + std::to_string(n);
    const QImage icon(QString::fromStdString((DataDir() / "icons/hicolor" / dir / "apps/pellarin.png").string()));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(n, n));
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(n / 2, n / 2)), 255) << "the icon's middle should be solid";
  }
  // The scalable icon is compared byte by byte, so any edit to art/icon.svg has to be copied to
  // it.
  EXPECT_EQ(ReadBytes(DataDir() / "icons/hicolor/scalable/apps/pellarin.svg"), ReadBytes(DataDir() / "art/icon.svg"));
}

// The glyphs' drawings, which the buttons render at a scaled screen's size, are the sources as drawn.
TEST(DataGlyphSources, AreTheArtSourcesByteForByte) {
  // Each pair gives the copy under the data directory, then its source under tools/art, where
  // three of the four have another name.
  const std::pair<const char*, const char*> pairs[] = {
      {"art/play.svg", "play.svg"}, {"art/ok.svg", "glyph-ok.svg"}, {"art/help.svg", "glyph-help.svg"},
      {"art/close.svg", "glyph-close.svg"}};
  for (const auto& [data, source] : pairs)
    EXPECT_EQ(ReadBytes(DataDir() / data), ReadBytes(SourceDir() / "tools/art" / source)) << data;
}

// The read-me the help text points to names the data files and carries the licence.
TEST(DataReadme, NamesTheFilesAndCarriesTheLicence) {
  const auto bytes = ReadBytes(DataDir() / "Readme.txt");
  const std::string readme(bytes.begin(), bytes.end());
  const auto licence_bytes = ReadBytes(SourceDir() / "LICENSE");
  const std::string licence(licence_bytes.begin(), licence_bytes.end());
  for (const char* words : {"HOW TO PLAY", "\"graphics\"", "\"pellarin.vid\"", "pellarin-picture PHOTO",
                            "~/.local/share/pellarin", "The top score is 63"})
    EXPECT_NE(readme.find(words), std::string::npos) << words;
  // The licence must appear as one unbroken run, so rewrapping it or changing its line endings in
  // the read-me fails.
  EXPECT_NE(readme.find(licence), std::string::npos) << "the whole licence";
}

TEST(DataResourceList, ArtQrcListsEveryPictureInDataArt) {
  const auto bytes = ReadBytes(DataDir() / "art/art.qrc");
  const QString qrc = QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  std::set<std::string> listed;
  // Only a plain file tag matches; an entry written with an attribute such as an alias would be
  // reported as missing.
  const QRegularExpression file("<file>([^<]+)</file>");
  for (auto it = file.globalMatch(qrc); it.hasNext();) listed.insert(it.next().captured(1).toStdString());
  // Comparing whole sets catches an extra entry as well as a missing one, so a picture added to
  // the list must be added here too. An entry listed twice goes unnoticed.
  EXPECT_EQ(listed, (std::set<std::string>{"icon-16c.png", "icon-256c.png", "icon.svg", "about.png", "play.png",
                                           "ok.png", "help.png", "close.png", "finished.png", "help-icon.png",
                                           "play.svg", "ok.svg", "help.svg", "close.svg"}));
  EXPECT_TRUE(qrc.contains("prefix=\"/art\""));
}

// The pages a player reads (the README, the packaged read-me, the manual page) name each of the main window's
// buttons as its caption reads and its key as its caption's "&" marks it: a new caption or key in the table
// fails here until the pages say it too. (Readme.txt is written from the table by pellarin-data.)
TEST(PlayerPages, NameEachButtonAndItsKeyAsTheTableDoes) {
  for (const char* page : {"README.md", "packaging/README", "packaging/pellarin.6"}) {
    const std::vector<std::uint8_t> bytes = ReadBytes(SourceDir() / page);
    ASSERT_FALSE(bytes.empty()) << page;
    const std::string text(bytes.begin(), bytes.end());
    int buttons = 0;
    for (const ui::Control& row : ui::kMainWindow.controls) {
      if (row.type != ui::kGlyphButton) continue;
      ++buttons;
      const std::string caption = ui::ReadCaption(row.Caption());
      const std::string key = std::string("Alt+") + ui::CaptionKey(row.Caption());
      EXPECT_NE(text.find(caption), std::string::npos) << page << " does not name the button " << caption;
      EXPECT_NE(text.find(key), std::string::npos) << page << " does not give " << caption << "'s key " << key;
    }
    EXPECT_EQ(buttons, 3);
  }
}

}  // namespace
}  // namespace pellarin::data_test
