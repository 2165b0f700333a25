// The tile set: strips of many sizes through LoadTilesAndStart and the first game, loading failures, and the fetch.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <vector>

#include "errors.h"
#include "fixtures.h"
#include "hostile_inputs.h"
#include "image_view.h"
#include "strip_check.h"
#include "knights_tour.h"
#include "test_board.h"
#include "tile_set.h"
#include "row_name.h"

namespace {

using pellarin::TileSet;
using pellarin::testing::TestClip;
using pellarin::testing::BoardWindow;

int TileOfCell(BoardWindow& form, int cell) { return fixtures::TileShown(form.Board().Image(cell).Picture()); }

struct StripCase {
  const char* name;
  int width, height;
  int tiles;  // -1: refused with "Invalid image size"
};
PELLARIN_PRINTS_BY_NAME(StripCase)

class StripSize : public testing::TestWithParam<StripCase> {};

TEST_P(StripSize, GivesWidthDivFortyTilesAndTheFirstGame) {
  const StripCase c = GetParam();
  fixtures::ScopedWorkDir dir;
  fixtures::WriteFile("pellarin.vid", TestClip());
  fixtures::WriteFile("graphics", fixtures::MakeStrip(c.width, c.height));
  BoardWindow form;
  if (c.tiles < 0) {
    try {
      form.LoadTilesAndStart();
      FAIL() << "loaded";
    } catch (const forms::EInvalidOperation& e) {
      EXPECT_STREQ(e.what(), "Invalid image size");
    }
    EXPECT_EQ(form.TileImages().Count(), 0);
    EXPECT_EQ(form.Game().Score(), -1) << "the game started after a failed load";
    EXPECT_EQ(form.caption, "unset");
    return;
  }
  form.LoadTilesAndStart();
  EXPECT_EQ(form.TileImages().Count(), c.tiles);
  ASSERT_NE(form.FetchedTile(), nullptr);
  EXPECT_EQ(form.FetchedTile()->Width(), 40);
  EXPECT_EQ(form.FetchedTile()->Height(), 40);
  // The first game: tile 2 on cell 1, tile 1 on 11 and 18, tile 0 elsewhere; from the top 40 rows only.
  for (int cell = 1; cell <= 64; ++cell) {
    const int want = cell == 1 ? 2 : (cell == 11 || cell == 18) ? 1 : 0;
    ASSERT_EQ(TileOfCell(form, cell), want) << "cell " << cell;
  }
  EXPECT_EQ(form.caption, "0");
}

INSTANTIATE_TEST_SUITE_P(Strips, StripSize,
                         testing::Values(StripCase{"exact", 66 * 40, 40, 66},
                                         StripCase{"one_column_short", 67 * 40 - 1, 40, 66},
                                         StripCase{"one_tile_more", 67 * 40, 40, 67},
                                         StripCase{"two_rows", 66 * 40, 80, 66},
                                         StripCase{"low", 66 * 40, 39, -1}, StripCase{"narrow", 39, 40, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// 65 tiles: the piece of cell 64 is missing. Its landing leaves FetchedTile as it was, and the cell
// shows the tile fetched last.
TEST(StripSize, AMissingTileLeavesTileBufferAndTheCellShowsTheLastFetch) {
  fixtures::ScopedWorkDir dir;
  fixtures::WriteFile("pellarin.vid", TestClip());
  fixtures::WriteFile("graphics", fixtures::MakeStrip(65 * 40, 40));
  BoardWindow form;
  ASSERT_NO_THROW(form.LoadTilesAndStart());
  ASSERT_EQ(form.TileImages().Count(), 65);

  // Play the tour up to the jump onto cell 64.
  const std::vector<std::int32_t> tour = pellarin::KnightsTourFromCorner();
  const auto at64 = std::find(tour.begin(), tour.end(), 64);
  ASSERT_NE(at64, tour.end());
  for (auto it = tour.begin() + 1; it != at64; ++it) form.CellClick(*it);

  // The turn onto 64, shown on the board step by step: CoverCandidates paints cell 64 with the covered face, then the
  // landing asks for the missing tile 65.
  pellarin::Game game = form.Game();
  const pellarin::TurnChanges turn = game.CellClick(64);
  int tile_before = -1;
  bool landed = false;
  for (const pellarin::ScreenStep& step : turn) {
    const forms::Bitmap before = *form.FetchedTile();
    pellarin::TurnChanges one;
    one.Add(step);
    form.ShowTurn(one);
    if (step.kind != pellarin::StepKind::kShowTile) continue;
    if (step.cell == 64 && step.tile == 65) {
      landed = true;
      EXPECT_EQ(*form.FetchedTile(), before) << "the missing tile changed the fetched tile";
      EXPECT_EQ(tile_before, 0);
      EXPECT_EQ(TileOfCell(form, 64), 0);
    }
    tile_before = step.tile;
  }
  ASSERT_TRUE(landed) << "the landing on 64 did not ask for tile 65";
  EXPECT_EQ(TileOfCell(form, 64), 0);
  EXPECT_EQ(form.Board().Overlay().Top(), 280);
  EXPECT_EQ(form.Board().Overlay().Left(), 280);
}

struct LoadFailure {
  const char* name;
  std::function<void()> make;
  std::string kind, message;  // message empty: any
};
PELLARIN_PRINTS_BY_NAME(LoadFailure)

class LoadPicFailure : public testing::TestWithParam<LoadFailure> {};

TEST_P(LoadPicFailure, RaisesAndStartsNoGame) {
  const LoadFailure& c = GetParam();
  fixtures::ScopedWorkDir dir;
  fixtures::WriteFile("pellarin.vid", TestClip());
  c.make();
  BoardWindow form;
  try {
    form.LoadTilesAndStart();
    FAIL() << "loaded";
  } catch (const forms::Exception& e) {
    EXPECT_EQ(e.ClassName(), c.kind);
    if (!c.message.empty()) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(form.Game().Score(), -1);
  EXPECT_EQ(form.caption, "unset");
  EXPECT_FALSE(form.Board().Overlay().isVisibleTo(&form)) << "the overlay was shown";
  EXPECT_TRUE(form.Board().Image(1).Picture().Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadPicFailure,
    testing::Values(
        LoadFailure{"missing", [] {}, "EFOpenError", "Cannot open file graphics"},
        LoadFailure{"only_graphics_jpg", [] { fixtures::WriteFile("graphics.jpg", fixtures::MakeStrip(2640, 40)); },
                    "EFOpenError", "Cannot open file graphics"},
        LoadFailure{"text", [] { fixtures::WriteText("graphics", "hello\n"); }, "EJPEG", ""},
        LoadFailure{"empty", [] { fixtures::WriteFile("graphics", {}); }, "EJPEG", ""},
        LoadFailure{"directory", [] { ASSERT_EQ(::mkdir("graphics", 0755), 0); }, "EFOpenError",
                    "Cannot open file graphics"},
        LoadFailure{"fifo", [] { ASSERT_EQ(::mkfifo("graphics", 0644), 0); }, "EFOpenError",
                    "Cannot open file graphics"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadTilesAndStart, ATruncatedStripStillStartsTheGame) {
  fixtures::ScopedWorkDir dir;
  fixtures::WriteFile("pellarin.vid", TestClip());
  fixtures::Bytes strip = fixtures::MakeStrip(66 * 40, 40);
  strip.resize(strip.size() * 2 / 3);
  fixtures::WriteFile("graphics", strip);
  BoardWindow form;
  ASSERT_NO_THROW(form.LoadTilesAndStart());
  EXPECT_EQ(form.TileImages().Count(), 66);
  // The data runs row of blocks by row of blocks across the strip: the cut keeps the top rows of every tile.
  const forms::Bitmap& cell11 = form.Board().Image(11).Picture();
  EXPECT_TRUE(fixtures::Near(cell11.Pixel(20, 2), fixtures::TileColor(1)));
  EXPECT_FALSE(fixtures::Near(cell11.Pixel(20, 38), fixtures::TileColor(1))) << "the cut did not lose any data";
  EXPECT_EQ(form.caption, "0");
}

// ---- the fetch, on a tile set of its own ----------------------------------------------------------

class Fetch : public testing::Test {
 protected:
  void SetUp() override {
    fixtures::WriteFile("graphics", fixtures::MakeStrip(66 * 40, 80));
    tiles.Load();
  }
  fixtures::ScopedWorkDir dir;
  TileSet tiles;
};

TEST_F(Fetch, LoadLeavesTheWholeDecodedStripInTileBuffer) {
  ASSERT_NE(tiles.FetchedTile, nullptr);
  EXPECT_EQ(tiles.FetchedTile->Width(), 66 * 40);
  EXPECT_EQ(tiles.FetchedTile->Height(), 80);
  ASSERT_NE(tiles.Decoder(), nullptr) << "the decoder is kept";
  EXPECT_EQ(tiles.Decoder()->Width(), 66 * 40);
}

TEST_F(Fetch, TheFirstFetchCutsTheStripToItsFirstSquare) {
  tiles.Fetch(1000);  // no such tile: only the size changes
  ASSERT_EQ(tiles.FetchedTile->Width(), 40);
  ASSERT_EQ(tiles.FetchedTile->Height(), 40);
  EXPECT_EQ(fixtures::TileShown(*tiles.FetchedTile), 0);
}

TEST_F(Fetch, EachTileComesOutWithItsColours) {
  for (int index = 0; index < 66; ++index) {
    tiles.Fetch(index);
    ASSERT_EQ(fixtures::TileShown(*tiles.FetchedTile), index);
  }
}

TEST_F(Fetch, FetchingTheSameTileTwiceGivesTheSamePixels) {
  tiles.Fetch(30);
  const forms::Bitmap first = *tiles.FetchedTile;
  tiles.Fetch(30);
  EXPECT_EQ(*tiles.FetchedTile, first);
}

TEST_F(Fetch, AMissingTileLeavesTileBufferAsItWas) {
  tiles.Fetch(12);
  const forms::Bitmap before = *tiles.FetchedTile;
  for (int index : {-1, 66, 67, 1 << 30}) {
    tiles.Fetch(index);
    ASSERT_EQ(*tiles.FetchedTile, before) << "tile " << index;
  }
}

TEST_F(Fetch, OnceFortyByFortyItReusesItsPixels) {
  tiles.Fetch(0);
  const uchar* bits = tiles.FetchedTile->Image().constBits();
  for (int index = 0; index < 66; ++index) tiles.Fetch(index);
  EXPECT_EQ(tiles.FetchedTile->Image().constBits(), bits);
}

TEST_F(Fetch, ACopyTakenEarlierKeepsItsPixels) {
  tiles.Fetch(0);
  forms::ImageView view;
  view.SetPicture(*tiles.FetchedTile);
  tiles.Fetch(1);
  EXPECT_EQ(fixtures::TileShown(view.Picture()), 0);
  EXPECT_EQ(fixtures::TileShown(*tiles.FetchedTile), 1);
}

TEST(FetchBeforeLoad, DoesNothing) {
  TileSet tiles;
  tiles.Fetch(0);
  EXPECT_EQ(tiles.FetchedTile, nullptr);
  EXPECT_EQ(tiles.TileImages.Count(), 0);
}

// Hostile strips: each is refused or decoded within kStripLimits, checked by the work the decoder counted.
struct HostileStrip {
  const char* name;
  fixtures::Bytes (*make)();
  const char* kind;  // of the error raised; "" when the strip loads
  const char* says;  // a word of its message
  int scans;         // scans the decoder started
};

void PrintTo(const HostileStrip& c, std::ostream* os) { *os << c.name; }

constexpr media::JpegLimits kLimits = media::kStripLimits;
// Scans of 2048 × 2048 grey that the block bound lets through.
constexpr int kScansAtTheBound = static_cast<int>(kLimits.max_scan_blocks / (256 * 256));

const HostileStrip kHostileStrips[] = {
    // The attack's file: 501 empty refinement scans over 4096 × 4096 grey, 38 KB; refused by its header now.
    {"scan_bomb_4096_501", [] { return hostile::ScanBombJpeg(4096, 4096, 501); }, "EJPEG", "too large", 0},
    {"scan_bomb_4096_500", [] { return hostile::ScanBombJpeg(4096, 4096, 500); }, "EJPEG", "too large", 0},
    // Within the pixel bound, the block bound stops the scans before the one that would pass it.
    {"scan_bomb_2048_500", [] { return hostile::ScanBombJpeg(2048, 2048, 500); }, "EJPEG", "blocks",
     kScansAtTheBound + 1},
    {"scan_bomb_2048_at_the_bound", [] { return hostile::ScanBombJpeg(2048, 2048, kScansAtTheBound); }, "", "",
     kScansAtTheBound},
    {"scan_bomb_2048_one_over", [] { return hostile::ScanBombJpeg(2048, 2048, kScansAtTheBound + 1); }, "EJPEG",
     "blocks", kScansAtTheBound + 1},
    // A strip of the real shape may have as many scans as the scan bound allows, and no more.
    {"strip_of_500_scans", [] { return hostile::ScanBombJpeg(66 * 40, 40, 500); }, "", "", 500},
    {"strip_of_501_scans", [] { return hostile::ScanBombJpeg(66 * 40, 40, 501); }, "EJPEG", "scans", 501},
    // The longest strip libjpeg can code, 64 rows high, is within the pixel bound.
    {"longest_strip", [] { return hostile::ScanBombJpeg(65500, 64, 10); }, "", "", 10},
    {"strip_over_the_pixel_bound", [] { return hostile::ScanBombJpeg(65500, 65, 1); }, "EJPEG", "too large", 0},
    // A real strip padded past the file bound is not read.
    {"file_over_the_bound",
     [] {
       fixtures::Bytes bytes = fixtures::MakeStrip(66 * 40, 40);
       bytes.resize(kLimits.max_file_bytes + 1, 0);
       return bytes;
     },
     "EFOpenError", "graphics", 0},
    {"progressive_strip", [] { return fixtures::MakeStrip(66 * 40, 40, {false, true}); }, "", "", 10},
    // libjpeg's own sampling, its chroma halved both ways: interleaved and single-component scans over it.
    {"subsampled_progressive_strip",
     [] { return fixtures::MakeStrip(66 * 40, 40, {.progressive = true, .subsampled = true}); }, "", "", 10},
    {"subsampled_strip", [] { return fixtures::MakeStrip(66 * 40 + 13, 57, {.subsampled = true}); }, "", "", 1},
    {"bit_plane_strip_at_the_scan_bound",
     [] { return fixtures::MakeStrip(66 * 40, 40, {.progressive = true, .bit_plane_scans = 500}); }, "", "", 500},
    // What the page's checks catch before the browser decodes: a strip one row over the pixel bound, a picture
    // far over it, a PNG, and a text.
    {"strip_2048_by_2049", [] { return hostile::ScanBombJpeg(2048, 2049, 1); }, "EJPEG", "too large", 0},
    {"strip_60000_by_4000", [] { return hostile::ScanBombJpeg(60000, 4000, 1); }, "EJPEG", "too large", 0},
    {"png_strip", [] { return fixtures::Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}; }, "EJPEG",
     "#53", 0},
    // A baseline strip whose scan comes twice: libjpeg wants the end of image after a single-scan file's scan.
    {"baseline_strip_scanned_twice",
     [] {
       fixtures::Bytes bytes = fixtures::MakeStrip(66 * 40, 40);
       const fixtures::Bytes sos = {0xFF, 0xDA};
       const auto scan = std::search(bytes.begin(), bytes.end(), sos.begin(), sos.end());
       const fixtures::Bytes again(scan, bytes.end() - 2);
       bytes.insert(bytes.end() - 2, again.begin(), again.end());
       return bytes;
     },
     "EJPEG", "#", 1},
    {"strip_cut_in_its_header", [] { return fixtures::Bytes{0xFF, 0xD8, 0xFF, 0xC0, 0x00}; }, "EJPEG", "#", 0},
    // Four components (CMYK): the decoder makes RGB from one or three only, and refuses as decoding starts,
    // before any scan of a progressive one is counted; the page's browser would have shown it.
    {"cmyk_strip", [] { return fixtures::MakeStrip(66 * 40, 40, {.cmyk = true}); }, "EJPEG", "#27", 0},
    {"progressive_cmyk_strip", [] { return fixtures::MakeStrip(66 * 40, 40, {.progressive = true, .cmyk = true}); },
     "EJPEG", "#27", 0},
    {"cmyk_strip_over_the_pixel_bound",
     [] { return fixtures::EncodeJpeg(2048, 2049, [](int, int) { return 0xFF808080u; }, {.cmyk = true}); }, "EJPEG",
     "too large", 0},
};

class HostileStrips : public testing::TestWithParam<HostileStrip> {};

// How loading "graphics" ended: the exception's kind and message, both empty when it loaded.
struct LoadOutcome {
  std::string kind;
  std::string message;
};

LoadOutcome TryLoad(TileSet& tiles) {
  try {
    tiles.Load();
  } catch (const forms::Exception& e) {
    return {e.ClassName(), e.what()};
  }
  return {};
}

TEST_P(HostileStrips, AreRefusedOrDecodedWithinTheStripsBounds) {
  const HostileStrip& c = GetParam();
  fixtures::ScopedWorkDir dir;
  fixtures::WriteFile("graphics", c.make());
  TileSet tiles;
  const auto [kind, message] = TryLoad(tiles);
  EXPECT_EQ(kind, c.kind) << message;
  EXPECT_NE(message.find(c.says), std::string::npos) << message;
  const bool loads = *c.kind == '\0';
  if (loads) {
    EXPECT_GE(tiles.TileImages.Count(), 1);
  }
  ASSERT_NE(tiles.Decoder(), nullptr);
  const media::JpegWork& work = tiles.Decoder()->LastWork();
  EXPECT_EQ(work.scans, c.scans);
  // What was decoded stays within the bounds; a file refused for its blocks had counted past them.
  EXPECT_LE(work.scans - (loads ? 0 : 1), kLimits.max_scans);
  if (loads) {
    EXPECT_LE(work.scan_blocks, kLimits.max_scan_blocks);
  } else if (std::string(c.says) == "blocks") {
    EXPECT_GT(work.scan_blocks, kLimits.max_scan_blocks);
  }
  // The page's check of the same bytes, before any decoding, says what the desktop's decoder said and counts
  // the same scans and blocks.
  const fixtures::Bytes bytes = c.make();
  media::JpegWork counted;
  const std::optional<media::LoadError> checked = media::CheckStrip(bytes, "graphics", &counted);
  EXPECT_EQ(checked ? checked->kind : "", kind);
  EXPECT_EQ(checked ? checked->message : "", loads ? "" : message);
  EXPECT_EQ(counted.scans, work.scans);
  EXPECT_EQ(counted.scan_blocks, work.scan_blocks);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileStrips, testing::ValuesIn(kHostileStrips),
                         [](const auto& info) { return std::string(info.param.name); });

// Every strip of the fuzz corpus: the page's check, from the markers alone, refuses what the desktop's loading
// refuses with the same kind and message, and passes what it loads.
TEST(HostileStrips, ThePagesCheckAgreesWithTheDecoderOnTheCorpus) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PELLARIN_GRAPHICS_CORPUS)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const fixtures::Bytes bytes{std::istreambuf_iterator<char>(in), {}};
    fixtures::ScopedWorkDir dir;
    fixtures::WriteFile("graphics", bytes);
    TileSet tiles;
    const auto [kind, message] = TryLoad(tiles);
    const std::optional<media::LoadError> checked = media::CheckStrip(bytes, "graphics");
    EXPECT_EQ(checked ? checked->kind : "", kind);
    EXPECT_EQ(checked ? checked->message : "", message);
    ++files;
  }
  EXPECT_GE(files, 8);
}

// The block count is what libjpeg decodes: one scan of a baseline strip covers each block once.
TEST(HostileStrips, ABaselineStripIsOneScanOverItsBlocks) {
  fixtures::ScopedWorkDir dir;
  fixtures::WriteFile("graphics", fixtures::MakeStrip(66 * 40, 40));  // 4:4:4 colour
  TileSet tiles;
  tiles.Load();
  EXPECT_EQ(tiles.Decoder()->LastWork().scans, 1);
  EXPECT_EQ(tiles.Decoder()->LastWork().scan_blocks, 3 * 330 * 5);
}

}  // namespace
