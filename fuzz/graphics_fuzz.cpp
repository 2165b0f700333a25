// fuzz_graphics: arbitrary bytes as the "graphics" strip, within the game's own bounds (kStripLimits): header,
// decode, cutting into tiles, fetches checked against the strip. Every decode keeps the work bound, and the
// page's check of the same bytes (CheckStrip, from the markers alone) passes what loads and refuses for a bound
// only what the decoder refuses.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "bitmap.h"
#include "errors.h"
#include "image_list.h"
#include "jpeg_picture.h"
#include "strip_check.h"
#include "tile_set.h"

namespace {

bool ForABound(const std::string& message) {
  return message.find("too large") != std::string::npos || message.find("more than") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::optional<media::LoadError> checked = media::CheckStrip(bytes, pellarin::kStripFile);
  pellarin::TileSet tiles;
  forms::JpegPicture jpeg;
  jpeg.SetLimits(media::kStripLimits);
  try {
    jpeg.LoadFromMemory(std::span<const std::uint8_t>(data, size));
    tiles.FetchedTile = std::make_unique<forms::Bitmap>();
    try {
      tiles.FetchedTile->Assign(jpeg);
    } catch (const forms::Exception&) {
      assert(jpeg.LastWork().scans <= media::kStripLimits.max_scans + 1);
      throw;
    }
    assert(jpeg.LastWork().scans <= media::kStripLimits.max_scans);
    assert(jpeg.LastWork().scan_blocks <= media::kStripLimits.max_scan_blocks);
    assert(tiles.FetchedTile->Width() == jpeg.Width() && tiles.FetchedTile->Height() == jpeg.Height());
    tiles.TileImages.Add(*tiles.FetchedTile);
  } catch (const forms::Exception& e) {
    // Nothing the decoder refuses for a bound gets past the page's check, and the check names the same bound.
    assert(!ForABound(e.what()) || (checked && checked->message == e.what()));
    return 0;  // every refusal must be one of ours, never a crash or a foreign exception
  }
  assert(!checked);  // what loads on the desktop starts the page
  const forms::Bitmap strip = *tiles.FetchedTile;
  const int count = tiles.TileImages.Count();
  assert(count == strip.Width() / 40);
  for (int index : {count, -1, 0, count / 2, count - 1, count + 1}) {
    const forms::Bitmap before = *tiles.FetchedTile;
    tiles.Fetch(index);
    assert(tiles.FetchedTile->Width() == 40 && tiles.FetchedTile->Height() == 40);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const std::uint32_t got = tiles.FetchedTile->Pixel(x, y);
        if (index >= 0 && index < count) {
          assert(got == strip.Pixel(40 * index + x, y));
        } else if (before.Width() == 40 && before.Height() == 40) {
          assert(got == before.Pixel(x, y));  // a missing tile leaves FetchedTile as it was
        }
        (void)got;
      }
  }
  return 0;
}
