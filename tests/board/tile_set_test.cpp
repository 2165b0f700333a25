// The tile set: strips of many sizes through LoadPic and the first game, loading failures, and the fetch.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "errors.h"
#include "fixtures.h"
#include "image.h"
#include "knights_tour.h"
#include "test_board.h"
#include "tile_set.h"

namespace {

using pellarin::TileSet;
using pellarin::testing::TestClip;
using pellarin::testing::TestForm;

int TileOfCell(TestForm& form, int cell) { return fixtures::TileShown(form.Board().Image(cell).Picture()); }

struct StripCase {
  const char* name;
  int width, height;
  int tiles;  // -1: refused with "Invalid image size"
};

class StripSize : public testing::TestWithParam<StripCase> {};

TEST_P(StripSize, GivesWidthDivFortyTilesAndTheFirstGame) {
  const StripCase c = GetParam();
  fixtures::ScopedWorkDir dir;
  fixtures::WriteFile("pellarin.vid", TestClip());
  fixtures::WriteFile("graphics", fixtures::MakeStrip(c.width, c.height));
  TestForm form;
  if (c.tiles < 0) {
    try {
      form.LoadPic();
      FAIL() << "loaded";
    } catch (const forms::EInvalidOperation& e) {
      EXPECT_STREQ(e.what(), "Invalid image size");
    }
    EXPECT_EQ(form.ImageList1().Count(), 0);
    EXPECT_EQ(form.Score(), -1) << "the game started after a failed load";
    EXPECT_EQ(form.caption, "unset");
    return;
  }
  form.LoadPic();
  EXPECT_EQ(form.ImageList1().Count(), c.tiles);
  ASSERT_NE(form.TileBuffer(), nullptr);
  EXPECT_EQ(form.TileBuffer()->Width(), 40);
  EXPECT_EQ(form.TileBuffer()->Height(), 40);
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

// A TestForm that keeps a copy of TileBuffer after every fetch, with the tile asked for.
class FetchRecordingForm : public TestForm {
 public:
  struct Fetch {
    int tile;
    forms::TBitmap after;
  };
  std::vector<Fetch> fetches;

 protected:
  void FetchTile(std::int32_t index) override {
    TestForm::FetchTile(index);
    fetches.push_back({index, *TileBuffer()});
  }
};

// 65 tiles: the piece of cell 64 is missing. Its landing leaves TileBuffer as it was, and the cell
// shows the tile fetched last.
TEST(StripSize, AMissingTileLeavesTileBufferAndTheCellShowsTheLastFetch) {
  fixtures::ScopedWorkDir dir;
  fixtures::WriteFile("pellarin.vid", TestClip());
  fixtures::WriteFile("graphics", fixtures::MakeStrip(65 * 40, 40));
  FetchRecordingForm form;
  ASSERT_NO_THROW(form.LoadPic());
  ASSERT_EQ(form.ImageList1().Count(), 65);

  // Play the tour up to the jump onto cell 64.
  const std::vector<std::int32_t> tour = pellarin::KnightsTourFromCorner();
  const auto at64 = std::find(tour.begin(), tour.end(), 64);
  ASSERT_NE(at64, tour.end());
  for (auto it = tour.begin() + 1; it != at64; ++it) form.CellClick(*it);
  form.fetches.clear();
  form.CellClick(64);

  const auto missing = std::find_if(form.fetches.begin(), form.fetches.end(),
                                    [](const FetchRecordingForm::Fetch& f) { return f.tile == 65; });
  ASSERT_NE(missing, form.fetches.end()) << "the landing on 64 did not fetch tile 65";
  ASSERT_NE(missing, form.fetches.begin()) << "no fetch before the landing";
  EXPECT_EQ(missing->after, (missing - 1)->after) << "the missing tile changed TileBuffer";
  // Cover painted cell 64 with the covered face just before it landed there.
  EXPECT_EQ((missing - 1)->tile, 0);
  EXPECT_EQ(TileOfCell(form, 64), 0);
  EXPECT_EQ(form.Board().Animate1().Top(), 280);
  EXPECT_EQ(form.Board().Animate1().Left(), 280);
}

struct LoadFailure {
  const char* name;
  std::function<void()> make;
  std::string kind, message;  // message empty: any
};

class LoadPicFailure : public testing::TestWithParam<LoadFailure> {};

TEST_P(LoadPicFailure, RaisesAndStartsNoGame) {
  const LoadFailure& c = GetParam();
  fixtures::ScopedWorkDir dir;
  fixtures::WriteFile("pellarin.vid", TestClip());
  c.make();
  TestForm form;
  try {
    form.LoadPic();
    FAIL() << "loaded";
  } catch (const forms::Exception& e) {
    EXPECT_EQ(e.ClassName(), c.kind);
    if (!c.message.empty()) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(form.Score(), -1);
  EXPECT_EQ(form.caption, "unset");
  EXPECT_FALSE(form.Board().Animate1().isVisibleTo(&form)) << "the overlay was shown";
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

TEST(LoadPic, ATruncatedStripStillStartsTheGame) {
  fixtures::ScopedWorkDir dir;
  fixtures::WriteFile("pellarin.vid", TestClip());
  fixtures::Bytes strip = fixtures::MakeStrip(66 * 40, 40);
  strip.resize(strip.size() * 2 / 3);
  fixtures::WriteFile("graphics", strip);
  TestForm form;
  ASSERT_NO_THROW(form.LoadPic());
  EXPECT_EQ(form.ImageList1().Count(), 66);
  // The data runs row of blocks by row of blocks across the strip: the cut keeps the top rows of every tile.
  const forms::TBitmap& cell11 = form.Board().Image(11).Picture();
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
  ASSERT_NE(tiles.TileBuffer, nullptr);
  EXPECT_EQ(tiles.TileBuffer->Width(), 66 * 40);
  EXPECT_EQ(tiles.TileBuffer->Height(), 80);
  ASSERT_NE(tiles.Decoder(), nullptr) << "the decoder is kept";
  EXPECT_EQ(tiles.Decoder()->Width(), 66 * 40);
}

TEST_F(Fetch, TheFirstFetchCutsTheStripToItsFirstSquare) {
  tiles.Fetch(1000);  // no such tile: only the size changes
  ASSERT_EQ(tiles.TileBuffer->Width(), 40);
  ASSERT_EQ(tiles.TileBuffer->Height(), 40);
  EXPECT_EQ(fixtures::TileShown(*tiles.TileBuffer), 0);
}

TEST_F(Fetch, EachTileComesOutWithItsColours) {
  for (int index = 0; index < 66; ++index) {
    tiles.Fetch(index);
    ASSERT_EQ(fixtures::TileShown(*tiles.TileBuffer), index);
  }
}

TEST_F(Fetch, FetchingTheSameTileTwiceGivesTheSamePixels) {
  tiles.Fetch(30);
  const forms::TBitmap first = *tiles.TileBuffer;
  tiles.Fetch(30);
  EXPECT_EQ(*tiles.TileBuffer, first);
}

TEST_F(Fetch, AMissingTileLeavesTileBufferAsItWas) {
  tiles.Fetch(12);
  const forms::TBitmap before = *tiles.TileBuffer;
  for (int index : {-1, 66, 67, 1 << 30}) {
    tiles.Fetch(index);
    ASSERT_EQ(*tiles.TileBuffer, before) << "tile " << index;
  }
}

TEST_F(Fetch, OnceFortyByFortyItReusesItsPixels) {
  tiles.Fetch(0);
  const uchar* bits = tiles.TileBuffer->Image().constBits();
  for (int index = 0; index < 66; ++index) tiles.Fetch(index);
  EXPECT_EQ(tiles.TileBuffer->Image().constBits(), bits);
}

TEST_F(Fetch, ACopyTakenEarlierKeepsItsPixels) {
  tiles.Fetch(0);
  forms::TImage view;
  view.SetPicture(*tiles.TileBuffer);
  tiles.Fetch(1);
  EXPECT_EQ(fixtures::TileShown(view.Picture()), 0);
  EXPECT_EQ(fixtures::TileShown(*tiles.TileBuffer), 1);
}

TEST(FetchBeforeLoad, DoesNothing) {
  TileSet tiles;
  tiles.Fetch(0);
  EXPECT_EQ(tiles.TileBuffer, nullptr);
  EXPECT_EQ(tiles.ImageList1.Count(), 0);
}

}  // namespace
