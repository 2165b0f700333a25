// Running the tool, and generated pictures for the picture tool's tests.
#include "support.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

#include <QBuffer>
#include <QColor>

#include "child_process.h"
#include "jpeg_writer.h"

namespace pellarin::picture::test {

// Runs the tool in a child process, and makes and stores the files it is tested on. RunTool turns
// the child's status and output into an Outcome. Render and FacesStrip paint images in memory,
// which WritePng and WriteJpeg save. WriteJpeg, WriteText and the byte-vector WriteBytes all end
// in the string WriteBytes, so a failed write throws the same error from each.
fs::path BuiltTool() { return PELLARIN_PICTURE_EXE; }

Outcome RunTool(const std::vector<std::string>& args, const fs::path& cwd, const std::vector<std::string>& env,
                const fs::path& program) {
  std::vector<std::string> argv{program.empty() ? BuiltTool().string() : program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  test_support::Env changes;
  for (const auto& setting : env) {
    // Splits at the first '=' only, so "A=b=c" sets A to "b=c"; a setting without '=' is set to an
    // empty value.
    const auto eq = setting.find('=');
    changes[setting.substr(0, eq)] = eq == std::string::npos ? "" : setting.substr(eq + 1);
  }
  const test_support::Output run = test_support::Run(argv, changes, std::chrono::seconds(120), cwd.string());
  if (run.status < 0) throw std::runtime_error("pellarin-picture could not be run to its end");
  Outcome outcome;
  // Statuses from 128 up become -1, so a test that expects a small exit code cannot mistake them
  // for one.
  outcome.exit_code = run.status < 128 ? run.status : -1;
  outcome.out = run.out;
  outcome.err = run.err;
  return outcome;
}

// Both sides must be at least 2 pixels, because Red and Green divide by width - 1 and height - 1.
// ARGB32 is not premultiplied, so the colours are stored unscaled whatever the alpha.
QImage Gradient::Render(int alpha) const {
  QImage image(width, height, alpha < 255 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x)
      line[x] = qRgba(int(std::lround(Red(x))), int(std::lround(Green(y))), int(std::lround(Blue(x, y))), alpha);
  }
  return image;
}

// `variant` must not be negative, as it indexes `covered` modulo 3; 3 gives the same face as 0.
QImage FacesStrip(int variant) {
  const QRgb covered[] = {qRgb(20, 30, 110), qRgb(20, 100, 30), qRgb(120, 20, 20)};
  QImage strip(66 * 40, 40, QImage::Format_RGB32);
  strip.fill(qRgb(230, 0, 230));
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      strip.setPixel(x, y, std::abs(x - y) < 3 ? qRgb(250, 250, 250) : covered[variant % 3]);
      // Squared distance from (20, 20) keeps the ring in whole numbers, between radius 10 and 15:
      // (31, 20) gives 121 and is dark, (30, 20) gives 100 and stays yellow.
      const int d2 = (x - 20) * (x - 20) + (y - 20) * (y - 20);
      strip.setPixel(40 + x, y, d2 > 100 && d2 < 225 ? qRgb(60, 40, 10) : qRgb(250, 220, 40));
    }
  }
  return strip;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), std::streamsize(bytes.size()));
  // A failed open leaves the stream failed and the write does nothing, so this one check covers
  // both.
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

void WritePng(const fs::path& path, const QImage& image) {
  if (!image.save(QString::fromStdString(path.string()), "PNG")) throw std::runtime_error("PNG save failed");
}

void WriteJpeg(const fs::path& path, const QImage& image, int orientation) {
  const std::vector<std::uint8_t> jpeg = data::EncodeJpeg(image, 95);
  std::string bytes(jpeg.begin(), jpeg.end());
  if (orientation != 1) {
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, Orientation (0x0112), SHORT, count 1.
    const char exif[] = {'\xFF', '\xE1', 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,
                         0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, char(orientation), 0, 0, 0, 0, 0, 0};
    // Offset 2 is just after the start-of-image marker. The explicit size is needed because the
    // segment holds zero bytes. Its length field, 34, counts itself (2), "Exif" with two zeros (6)
    // and the TIFF part (26), but not the marker.
    bytes.insert(2, exif, sizeof exif);
  }
  WriteBytes(path, bytes);
}

void WriteText(const fs::path& path, const std::string& text) { WriteBytes(path, text); }

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  WriteBytes(path, std::string(bytes.begin(), bytes.end()));
}

std::vector<std::uint8_t> WithFrameSize(std::vector<std::uint8_t> jpeg, int width, int height) {
  // Markers from the start: FF xx and a two-byte length, up to a start-of-frame (C0 ... CF, but not C4, C8, CC).
  for (std::size_t at = 2; at + 9 < jpeg.size();) {
    if (jpeg[at] != 0xFF) throw std::runtime_error("not a marker");
    const int marker = jpeg[at + 1];
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      // Height comes before width, high byte first, after the marker, length and precision byte. A
      // width of 4000 is stored as 15, 160; sizes above 65535 would lose their upper bits.
      jpeg[at + 5] = std::uint8_t(height >> 8);
      jpeg[at + 6] = std::uint8_t(height);
      jpeg[at + 7] = std::uint8_t(width >> 8);
      jpeg[at + 8] = std::uint8_t(width);
      return jpeg;
    }
    // The length counts its own two bytes but not the marker's, hence the 2: a segment of length
    // 34 moves `at` by 36.
    at += 2 + (std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
  }
  throw std::runtime_error("no start-of-frame marker");
}

// A file that cannot be opened reads as an empty string, with no error.
std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace pellarin::picture::test
