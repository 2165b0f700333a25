// web_hostile FOLDER: writes the hostile strips and clips the page must treat as the desktop does, each as
// FOLDER/<case>/<data file>, loads each there by its bare name with the desktop's own code (TileSet::Load for a
// strip, the overlay's TAnimate for a clip), and prints one "case<TAB>data file<TAB>path<TAB>kind<TAB>message<TAB>
// reason" line for each (the reason is the box's detail after its folder); all three are empty when the desktop
// starts with it.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "animate.h"
#include "board_art.h"
#include "errors.h"
#include "fixtures.h"
#include "hostile_inputs.h"
#include "load_errors.h"
#include "offscreen.h"
#include "strip_limits.h"
#include "tile_set.h"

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

const Hostile kHostile[] = {
    {"strip_2048_by_2049", pellarin::kStripFile, Bytes_([] { return hostile::ScanBombJpeg(2048, 2049, 1); })},
    {"strip_60000_by_4000", pellarin::kStripFile, Bytes_([] { return hostile::ScanBombJpeg(60000, 4000, 1); })},
    {"strip_over_4_MiB", pellarin::kStripFile, Bytes_([] {
       Bytes bytes = fixtures::MakeStrip(pellarin::kStripWidth, pellarin::kStripHeight);
       bytes.resize(pellarin::kStripLimits.max_file_bytes + 1, 0);
       return bytes;
     })},
    {"strip_over_2_20_blocks", pellarin::kStripFile, Bytes_([] { return hostile::ScanBombJpeg(2048, 2048, 17); })},
    {"strip_at_the_block_bound", pellarin::kStripFile, Bytes_([] { return hostile::ScanBombJpeg(2048, 2048, 16); })},
    {"png_strip", pellarin::kStripFile, Bytes_(PngStrip)},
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

// The desktop's verdict: what LoadPic or the overlay raise, empty when it loads.
Verdict DesktopVerdict(const Hostile& h) {
  const std::string path = h.data_file;
  try {
    if (std::string(h.data_file) == pellarin::kStripFile) {
      pellarin::TileSet tiles;
      tiles.Load(path);
    } else {
      forms::TAnimate animate;
      animate.SetFileName(path);
      animate.SetStopFrame(pellarin::kOverlayFrames);
      animate.SetActive(true);
    }
  } catch (const forms::Exception& e) {
    const std::string folder = media::FolderDetail(fs::current_path().string(), "");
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
  return 0;
}
