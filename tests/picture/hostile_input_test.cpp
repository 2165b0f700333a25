// Hostile inputs and targets for pellarin-picture: each refused with its reason (or handled safely), its cost
// bounded by what the decoder counts, and nothing written, replaced or left behind.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include "failure.h"
#include "fixtures.h"
#include "jpeg_reader.h"
#include "photo_reader.h"
#include "support.h"

namespace pellarin::picture::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Smooth(int x, int y) {
  return 0xFF000000u | std::uint32_t((x * 7) & 255) << 16 | std::uint32_t((y * 5) & 255) << 8 | 128;
}

Bytes Jpeg(int width, int height, fixtures::JpegOptions options) {
  return fixtures::EncodeJpeg(width, height, Smooth, options);
}

Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(std::min(bytes.size(), size));
  return bytes;
}

// Where the first scan's data begins: just past the first start-of-scan header.
std::size_t FirstScanData(const Bytes& jpeg) {
  for (std::size_t at = 2; at + 4 < jpeg.size();) {
    const std::size_t length = std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
    if (jpeg[at + 1] == 0xDA) return at + 2 + length;
    at += 2 + length;
  }
  return jpeg.size();
}

// The start of a progressive 32768 x 32768 colour JPEG: its header, and a few bytes of its first scan.
Bytes HugeProgressiveStart() {
  const Bytes small = Jpeg(64, 64, {.progressive = true});
  return Cut(WithFrameSize(small, 32768, 32768), std::max<std::size_t>(400, FirstScanData(small) + 16));
}

// A baseline grey header claiming 65000 x 65000 pixels: 66 million blocks in its one scan.
Bytes HugeBaselineHeader() { return WithFrameSize(Jpeg(64, 64, {.grey = true}), 65000, 65000); }

// A baseline 20000 x 20000 grey header with the data of 64 x 64 pixels: within every bound, then cut short.
Bytes BigBaselineStart() { return WithFrameSize(Jpeg(64, 64, {.grey = true}), 20000, 20000); }

// 570 scans, one per coefficient and bit plane.
Bytes ManyScans() { return Jpeg(64, 64, {.progressive = true, .many_scans = true}); }

// 190 cheap scans of a 2400 x 2400 grey picture (90,000 blocks): the scan count holds, the work does not.
const Bytes& ManyScansOfManyBlocks() {
  static const Bytes bytes = fixtures::EncodeJpeg(
      2400, 2400, [](int, int) { return 0xFF808080u; }, {.grey = true, .progressive = true, .quality = 50, .many_scans = true});
  return bytes;
}

Bytes Truncated(bool progressive) {
  const Bytes whole = Jpeg(800, 600, {.progressive = progressive, .quality = 90});
  return Cut(whole, whole.size() * 6 / 10);
}

Bytes Png(const QImage& image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw std::runtime_error("PNG save failed");
  return Bytes(data.begin(), data.end());
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

// A PNG with an iCCP chunk whose profile is not zlib data: libpng and Qt warn about it, and the picture is fine.
Bytes PngWithBrokenProfile() {
  Bytes png = Png(Gradient{200, 200}.Render());
  const std::string body = std::string("iCCP") + "broken" + '\0' + '\0' + "this is not deflated data";
  Bytes chunk = {0, 0, 0, std::uint8_t(body.size() - 4)};
  chunk.insert(chunk.end(), body.begin(), body.end());
  const std::uint32_t crc = Crc32(chunk.data() + 4, body.size());
  for (int shift : {24, 16, 8, 0}) chunk.push_back(std::uint8_t(crc >> shift));
  png.insert(png.begin() + 8 + 25, chunk.begin(), chunk.end());  // after the signature and IHDR
  return png;
}

// 1500 x 1500 with 16 bits a channel: 18 MB as Qt holds it, 9 MB as 8-bit pixels would be.
Bytes SixteenBitPng() {
  QImage image(1500, 1500, QImage::Format_RGBA64);
  image.fill(QColor(10, 200, 30, 128));
  return Png(image);
}

const char kSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='30000' height='30000'>"
    "<filter id='f'><feGaussianBlur stdDeviation='900'/></filter>"
    "<rect width='30000' height='30000' fill='red' filter='url(#f)'/></svg>\n";

// ---- what the JPEG decoder counts -----------------------------------------------------------------------

constexpr forms::JpegLimits kLimits = kPhotoLimits;

struct BoundCase {
  const char* name;
  std::function<Bytes()> bytes;
  const char* message;  // part of the refusal; empty: the picture decodes
  std::function<void(const JpegCounts&)> check;
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class JpegBoundTest : public testing::TestWithParam<BoundCase> {};

TEST_P(JpegBoundTest, RefusedWithinTheCountedBound) {
  const BoundCase& c = GetParam();
  JpegCounts counts;
  std::string refusal;
  try {
    DecodePicture(c.bytes(), &counts);
  } catch (const Failure& failure) {
    refusal = failure.what();
  }
  if (*c.message == '\0') {
    EXPECT_EQ(refusal, "");
  } else {
    EXPECT_NE(refusal.find(c.message), std::string::npos) << refusal;
  }
  EXPECT_LE(counts.scans, kLimits.max_scans + 1);
  EXPECT_LE(counts.scan_blocks - counts.blocks, kLimits.max_scan_blocks);  // no scan begun past the bound
  EXPECT_LE(counts.started ? counts.decoder_bytes : 0, kMaxDecoderBytes);
  c.check(counts);
}

const BoundCase kBoundCases[] = {
    {"ProgressiveHugeHeader", HugeProgressiveStart, "would need 6144 megabytes to decode, more than the 512",
     [](const JpegCounts& c) {
       EXPECT_EQ(c.width, 32768);
       EXPECT_EQ(c.decoder_bytes, std::int64_t{3} * 4096 * 4096 * 128);
       EXPECT_FALSE(c.started);  // refused from the header, before libjpeg allocated the coefficients
       EXPECT_EQ(c.scans, 0);
     }},
    {"BaselineHugeHeader", HugeBaselineHeader, "too large to decode",
     [](const JpegCounts& c) {
       EXPECT_EQ(c.blocks, std::int64_t{8125} * 8125);
       EXPECT_EQ(c.decoder_bytes, 0);
       EXPECT_FALSE(c.started);
     }},
    {"BaselineBigStartCutShort", BigBaselineStart, "cut short or damaged",
     [](const JpegCounts& c) {
       EXPECT_TRUE(c.started);
       EXPECT_EQ(c.scale_denominator, 8);
       EXPECT_EQ(c.scans, 1);
     }},
    {"ManyScans", ManyScans, "more than 500 scans",
     [](const JpegCounts& c) {
       EXPECT_TRUE(c.started);
       EXPECT_EQ(c.scans, kLimits.max_scans + 1);  // stopped as scan 501 began, not after all 570
     }},
    {"ManyScansOfManyBlocks", ManyScansOfManyBlocks, "more decoding work than allowed",
     [](const JpegCounts& c) {
       EXPECT_EQ(c.blocks, 300 * 300);
       EXPECT_EQ(c.scans, kLimits.max_scan_blocks / c.blocks + 1);  // stopped as the first scan over began
       EXPECT_LT(c.scans, 190);
       EXPECT_GT(c.scan_blocks, kLimits.max_scan_blocks);
     }},
    {"TruncatedBaseline", [] { return Truncated(false); }, "cut short or damaged",
     [](const JpegCounts& c) { EXPECT_TRUE(c.started); }},
    {"TruncatedProgressive", [] { return Truncated(true); }, "cut short or damaged",
     [](const JpegCounts& c) {
       EXPECT_TRUE(c.started);
       EXPECT_LT(c.scans, 10);  // libjpeg's simple progression has 10 scans; the file ends inside one
     }},
    {"WholeProgressiveDecodes", [] { return Jpeg(800, 600, {.progressive = true}); }, "",
     [](const JpegCounts& c) {
       EXPECT_EQ(c.scans, 10);
       // libjpeg's simple progression: DC first and refined over all three components, eight AC scans of one.
       EXPECT_EQ(c.scan_blocks, 2 * c.blocks + 8 * c.blocks / 3);
       EXPECT_EQ(c.decoder_bytes, 3 * 100 * 75 * 128);
     }},
};

INSTANTIATE_TEST_SUITE_P(Inputs, JpegBoundTest, testing::ValuesIn(kBoundCases),
                         [](const testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

// ---- the tool against hostile inputs and targets --------------------------------------------------------

struct HostileCase {
  const char* name;
  std::function<void(const ScratchDir&)> make;  // the inputs, beside faces.jpg and photo.png
  std::vector<std::string> args;
  int exit_code;
  const char* message;  // part of the one line on stderr; for a run that works, stderr stays empty
  std::vector<std::string> env = {};
  const char* written = "";  // the name a run that works adds
  std::function<void(const ScratchDir&)> check = {};
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileInputTest : public testing::TestWithParam<HostileCase> {
 protected:
  void SetUp() override {
    WriteJpeg(dir_ / "faces.jpg", FacesStrip());
    WritePng(dir_ / "photo.png", Gradient{300, 200}.Render());
    GetParam().make(dir_);
  }
  ScratchDir dir_;
};

TEST_P(HostileInputTest, RefusedOrHandledSafely) {
  const HostileCase& c = GetParam();
  const std::vector<std::string> before = dir_.Names();
  std::vector<std::string> args = c.args;
  if (std::none_of(args.begin(), args.end(), [](const std::string& a) { return a.rfind("--faces", 0) == 0; }))
    args.insert(args.begin(), {"--faces", "faces.jpg"});
  const Outcome run = RunTool(args, dir_.path(), c.env);
  EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
  if (c.exit_code == 0) {
    EXPECT_EQ(run.err, "");  // no decoder's warning reaches the user
  } else {
    EXPECT_EQ(run.err.rfind("pellarin-picture: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  std::vector<std::string> expected = before;
  if (*c.written && std::find(before.begin(), before.end(), c.written) == before.end()) {
    expected.push_back(c.written);
    std::sort(expected.begin(), expected.end());
  }
  EXPECT_EQ(dir_.Names(), expected);  // nothing else written, nothing left behind
  if (c.check) c.check(dir_);
}

void MakeFifo(const fs::path& path) {
  if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
}

bool IsFifo(const fs::path& path) { return fs::is_fifo(fs::symlink_status(path)); }

const std::string kLongName(250, 'g');

const HostileCase kHostileCases[] = {
    {"ProgressiveHugeHeader", [](const ScratchDir& d) { WriteBytes(d / "huge.jpg", HugeProgressiveStart()); },
     {"huge.jpg", "out"}, 1, "cannot read 'huge.jpg': at 32768 x 32768 pixels this multi-scan JPEG would need"},
    {"TruncatedPhoto", [](const ScratchDir& d) { WriteBytes(d / "cut.jpg", Truncated(false)); }, {"cut.jpg", "out"},
     1, "cannot read 'cut.jpg': the JPEG is cut short or damaged"},
    {"ManyScans", [](const ScratchDir& d) { WriteBytes(d / "scans.jpg", ManyScans()); }, {"scans.jpg", "out"}, 1,
     "more than 500 scans"},
    {"ManyScansOfManyBlocks", [](const ScratchDir& d) { WriteBytes(d / "work.jpg", ManyScansOfManyBlocks()); },
     {"work.jpg", "out"}, 1, "more decoding work than allowed"},
    {"Svg", [](const ScratchDir& d) { WriteText(d / "photo.svg", kSvg); }, {"photo.svg", "out"}, 1,
     "cannot read 'photo.svg': not a JPEG or PNG picture"},
    {"SvgNamedPng", [](const ScratchDir& d) { WriteText(d / "fake.png", kSvg); }, {"fake.png", "out"}, 1,
     "not a JPEG or PNG picture"},
    {"PngNamedJpegIsReadAsPng", [](const ScratchDir& d) { fs::copy_file(d / "photo.png", d / "photo.jpg"); },
     {"photo.jpg", "out"}, 0, "", {}, "out"},
    {"SixteenBitPngOverLimit", [](const ScratchDir& d) { WriteBytes(d / "deep.png", SixteenBitPng()); },
     {"deep.png", "out"}, 1, "cannot read 'deep.png': at 1500 x 1500 pixels it is larger than the 16 megabytes",
     {"QT_IMAGEIO_MAXALLOC=16"}},
    {"TruncatedPng",
     [](const ScratchDir& d) {
       const Bytes png = Png(Gradient{300, 200}.Render());
       WriteBytes(d / "cut.png", Cut(png, png.size() - 20));
     },
     {"cut.png", "out"}, 1, "cannot read 'cut.png': the PNG is cut short or damaged"},
    {"DecoderWarningsSilenced", [](const ScratchDir& d) { WriteBytes(d / "icc.png", PngWithBrokenProfile()); },
     {"icc.png", "out"}, 0, "", {}, "out"},
    {"FifoPhoto", [](const ScratchDir& d) { MakeFifo(d / "pipe"); }, {"pipe", "out"}, 1,
     "cannot read 'pipe': not a regular file"},
    {"FifoFaces", [](const ScratchDir& d) { MakeFifo(d / "pipe"); }, {"--faces=pipe", "photo.png", "out"}, 1,
     "faces file: cannot read 'pipe': not a regular file"},
    {"DeviceTarget", [](const ScratchDir&) {}, {"photo.png", "/dev/null"}, 1,
     "'/dev/null' is a device, not a regular file; it is never replaced", {}, "",
     [](const ScratchDir&) { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
    {"DeviceTargetForced", [](const ScratchDir&) {}, {"--force", "photo.png", "/dev/null"}, 1,
     "'/dev/null' is a device, not a regular file; it is never replaced", {}, "",
     [](const ScratchDir&) { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
    {"FifoTarget", [](const ScratchDir& d) { MakeFifo(d / "graphics"); }, {"photo.png", "graphics"}, 1,
     "'graphics' is a FIFO, not a regular file", {}, "",
     [](const ScratchDir& d) { EXPECT_TRUE(IsFifo(d / "graphics")); }},
    {"FifoTargetForced", [](const ScratchDir& d) { MakeFifo(d / "graphics"); }, {"-f", "photo.png", "graphics"}, 1,
     "'graphics' is a FIFO, not a regular file", {}, "",
     [](const ScratchDir& d) { EXPECT_TRUE(IsFifo(d / "graphics")); }},
    {"SymlinkTargetForcedReplacesTheLink",
     [](const ScratchDir& d) {
       WriteText(d / "kept", "the link's target");
       fs::create_symlink("kept", d / "graphics");
     },
     {"--force", "photo.png", "graphics"}, 0, "", {}, "graphics",
     [](const ScratchDir& d) {
       EXPECT_FALSE(fs::is_symlink(d / "graphics"));
       EXPECT_TRUE(fs::is_regular_file(d / "graphics"));
       EXPECT_EQ(ReadBytes(d / "kept"), "the link's target");
     }},
    {"NameOf250Characters", [](const ScratchDir&) {}, {"photo.png", kLongName}, 0, "", {}, kLongName.c_str()},
    {"NameOf250CharactersReplaced", [](const ScratchDir& d) { WriteText(d / kLongName, "old"); },
     {"--force", "photo.png", kLongName}, 0, "", {}, kLongName.c_str(),
     [](const ScratchDir& d) { EXPECT_NE(ReadBytes(d / kLongName), "old"); }},
};

INSTANTIATE_TEST_SUITE_P(Inputs, HostileInputTest, testing::ValuesIn(kHostileCases),
                         [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellarin::picture::test
