// web_hostile FOLDER: writes the hostile strips and clips the page must treat as the desktop does, each as
// FOLDER/<case>/<data file>, loads each there by its bare name with the desktop's own code (TileSet::Load for a
// strip, the overlay's ClipView for a clip), and prints one "case<TAB>data file<TAB>path<TAB>kind<TAB>message<TAB>
// reason" line for each (the reason is the box's detail after its folder); all three are empty when the desktop
// starts with it. Then the hostile photos, each loaded by pellarin-picture's reader: "case<TAB>photo<TAB>path<TAB>
// <TAB>message<TAB>size", the message pellarin-picture refuses it with, empty when it takes the photo, and then
// the size it decoded the photo at ("W x H").
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "clip_view.h"
#include "board_art.h"
#include "errors.h"
#include "fixtures.h"
#include "hostile_inputs.h"
#include "load_errors.h"
#include "offscreen.h"
#include "failure.h"
#include "photo_reader.h"
#include "strip_limits.h"
#include "tile_set.h"
#include "error_texts.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Hostile {
  const char* name;
  const char* data_file;  // pellarin::kStripFile or kClipFile
  std::function<void(const fs::path&)> write;
};

void Write(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::function<void(const fs::path&)> Bytes_(std::function<Bytes()> make) {
  return [make](const fs::path& path) { Write(path, make()); };
}

Bytes PngStrip() {
  QImage image(pellarin::kStripWidth, pellarin::kStripHeight, QImage::Format_RGB32);
  image.fill(0xFF8040C0u);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return Bytes(data.begin(), data.end());
}

// 17 frames of 40 × 40, each of about 3.5 MB of RLE8 codes that draw nothing: 60 MB that the desktop plays.
Bytes IdleRle8Clip() {
  const std::vector<Bytes> chunks(17, hostile::IdleRle8((std::size_t{60} << 20) / 17));
  std::vector<int> order;
  for (int i = 0; i < 17; ++i) order.push_back(i);
  return hostile::RawRle8Clip(40, 40, 100000, chunks, order);
}

void Put16(Bytes& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

// A baseline greyscale JPEG of width × height whose every block is flat grey: two bits a block (a DC difference
// of 0 and an end of block), so that 20000 × 20000 takes 1.5 MB.
Bytes FlatBaselineJpeg(int width, int height) {
  Bytes out = {0xFF, 0xD8, 0xFF, 0xDB};
  Put16(out, 2 + 1 + 64);
  out.push_back(0);
  out.insert(out.end(), 64, 1);
  out.insert(out.end(), {0xFF, 0xC0});
  Put16(out, 8 + 3);
  out.push_back(8);
  Put16(out, height);
  Put16(out, width);
  out.insert(out.end(), {1, 1, 0x11, 0});
  for (const int table : {0x00, 0x10}) {  // DC and AC table 0, each one code '0' for symbol 0
    out.insert(out.end(), {0xFF, 0xC4});
    Put16(out, 2 + 1 + 16 + 1);
    out.push_back(static_cast<std::uint8_t>(table));
    out.push_back(1);
    out.insert(out.end(), 15, 0);
    out.push_back(0);
  }
  out.insert(out.end(), {0xFF, 0xDA});
  Put16(out, 6 + 2);
  out.insert(out.end(), {1, 1, 0x00, 0, 63, 0});
  const std::int64_t blocks = hostile::GreyBlocks(width, height);
  out.insert(out.end(), static_cast<std::size_t>((blocks * 2 + 7) / 8), 0);
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

// PNG's chunk checksum: CRC-32 over the type and data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A whole PNG whose header claims width × height; its image data is a token.
Bytes ClaimingPng(std::uint32_t width, std::uint32_t height) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&out](const char* type, const Bytes& data) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(data.size() >> s));
    const std::size_t begin = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const std::uint32_t crc = Crc32(out.data() + begin, out.size() - begin);
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(crc >> s));
  };
  Bytes header;
  for (const std::uint32_t side : {width, height})
    for (int s = 24; s >= 0; s -= 8) header.push_back(static_cast<std::uint8_t>(side >> s));
  header.insert(header.end(), {8, 2, 0, 0, 0});
  chunk("IHDR", header);
  chunk("IDAT", Bytes{0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  chunk("IEND", Bytes{});
  return out;
}

// A photo of 300 × 200 in PNG, cut short by its last 20 bytes (its end chunk and a little of its image data).
Bytes CutShortPng() {
  QImage image(300, 200, QImage::Format_RGB32);
  image.fill(0xFF3070B0u);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return Bytes(data.begin(), data.end() - 20);
}

std::uint32_t PhotoPixel(int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>((x & 255) << 16 | (y & 255) << 8 | 0x60); }

struct HostilePhoto {
  const char* name;  // also the photo's file name
  std::function<Bytes()> make;
};

const HostilePhoto kHostilePhotos[] = {
    {"flat_20000_by_20000.jpg", [] { return FlatBaselineJpeg(20000, 20000); }},
    {"progressive_20000_by_20000.jpg", [] { return hostile::ScanBombJpeg(20000, 20000, 1); }},
    {"claims_20000_by_20000.png", [] { return ClaimingPng(20000, 20000); }},
    {"a_gif.gif", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}; }},
    // 8192 × 8192 in 4,000 scans of some twenty bytes each, every one of which visits each block again.
    {"scan_bomb_4000_scans.jpg", [] { return hostile::ScanBombJpeg(8192, 8192, 4000); }},
    {"cut_short.png", CutShortPng},
    {"arithmetic.jpg", [] { return fixtures::EncodeJpeg(300, 200, PhotoPixel, {.arithmetic = true}); }},
    {"cmyk.jpg", [] { return fixtures::EncodeJpeg(300, 200, PhotoPixel, {.cmyk = true}); }},
};

const Hostile kHostile[] = {
    {"strip_2048_by_2049", pellarin::kStripFile, Bytes_([] { return hostile::ScanBombJpeg(2048, 2049, 1); })},
    {"strip_60000_by_4000", pellarin::kStripFile, Bytes_([] { return hostile::ScanBombJpeg(60000, 4000, 1); })},
    {"strip_over_4_MiB", pellarin::kStripFile, Bytes_([] {
       Bytes bytes = fixtures::MakeStrip(pellarin::kStripWidth, pellarin::kStripHeight);
       bytes.resize(media::kStripLimits.max_file_bytes + 1, 0);
       return bytes;
     })},
    {"strip_over_2_20_blocks", pellarin::kStripFile, Bytes_([] { return hostile::ScanBombJpeg(2048, 2048, 17); })},
    {"strip_at_the_block_bound", pellarin::kStripFile, Bytes_([] { return hostile::ScanBombJpeg(2048, 2048, 16); })},
    {"png_strip", pellarin::kStripFile, Bytes_(PngStrip)},
    {"cmyk_strip", pellarin::kStripFile,
     Bytes_([] { return fixtures::MakeStrip(pellarin::kStripWidth, pellarin::kStripHeight, {.cmyk = true}); })},
    {"strip_39_rows_high", pellarin::kStripFile,
     Bytes_([] { return fixtures::MakeStrip(pellarin::kStripWidth, pellarin::kTilePixels - 1); })},
    {"clip_over_the_budget", pellarin::kClipFile, Bytes_([] { return hostile::EmptyFramesClip(400, 400, 17); })},
    {"clip_of_2_KB_claiming_15_frames_of_1024", pellarin::kClipFile, Bytes_([] { return hostile::EmptyFramesClip(1024, 1024, 15); })},
    // The real clip grown to 200 MB, its tail a hole in the file.
    {"clip_of_200_MB", pellarin::kClipFile,
     [](const fs::path& path) {
       Write(path, hostile::FastClip(100000, 17));
       fs::resize_file(path, std::uintmax_t{200} << 20);
     }},
    {"clip_60_MB_rle8", pellarin::kClipFile, Bytes_(IdleRle8Clip)},
};

struct Verdict {
  std::string kind, message, reason;
};

// The desktop's verdict: what LoadTilesAndStart or the overlay raise, empty when it loads.
Verdict DesktopVerdict(const Hostile& h) {
  const std::string path = h.data_file;
  try {
    if (std::string(h.data_file) == pellarin::kStripFile) {
      pellarin::TileSet tiles;
      tiles.Load(path);
    } else {
      forms::ClipView animate;
      animate.SetFileName(path);
      animate.SetStopFrame(pellarin::kOverlayFrames);
      animate.SetActive(true);
    }
  } catch (const forms::Exception& e) {
    const std::string folder = pellarin::ui::errors::FolderDetail(fs::current_path().string(), "");
    const std::string& detail = e.Detail();
    return {e.ClassName(), e.what(), detail.starts_with(folder) ? detail.substr(folder.size()) : detail};
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: web_hostile FOLDER\n";
    return 2;
  }
  pellarin::test_support::UseOffscreenPlatform();
  QApplication app(argc, argv);
  const fs::path folder = argv[1];
  fs::create_directories(folder);
  for (const Hostile& h : kHostile) {
    const fs::path path = fs::absolute(folder / h.name / h.data_file);
    fs::create_directories(path.parent_path());
    h.write(path);
    fs::current_path(path.parent_path());
    const Verdict verdict = DesktopVerdict(h);
    std::cout << h.name << '\t' << h.data_file << '\t' << path.string() << '\t' << verdict.kind << '\t'
              << verdict.message << '\t' << verdict.reason << '\n';
  }
  for (const HostilePhoto& p : kHostilePhotos) {
    const fs::path path = fs::absolute(folder / "photos" / p.name);
    fs::create_directories(path.parent_path());
    Write(path, p.make());
    std::string message, size;
    try {
      const QImage photo = pellarin::picture::ReadPicture(path);
      size = std::to_string(photo.width()) + " x " + std::to_string(photo.height());
    } catch (const pellarin::picture::Failure& e) {
      // The tool names the photo by the path it was given; the page by the file's name.
      message = e.what();
      const std::string quoted = pellarin::picture::Quoted(path);
      if (const auto at = message.find(quoted); at != std::string::npos)
        message.replace(at, quoted.size(), pellarin::picture::Quoted(p.name));
    }
    std::cout << p.name << "\tphoto\t" << path.string() << "\t\t" << message << "\t" << size << "\n";
  }
  return 0;
}
