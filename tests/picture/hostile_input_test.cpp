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
#include <QImageReader>
#include <gtest/gtest.h>

#include "failure.h"
#include "fixtures.h"
#include "jpeg_reader.h"
#include "photo_check.h"
#include "photo_reader.h"
#include "png_builder.h"
#include "png_chunks.h"
#include "support.h"

namespace pellarin::picture::test {
namespace {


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

// A PNG with an iCCP chunk whose profile is not zlib data: left out before Qt's reader sees it.
Bytes PngWithBrokenProfile() {
  Bytes png = Png(Gradient{200, 200}.Render());
  const std::string body = std::string("broken") + '\0' + '\0' + "this is not deflated data";
  const Bytes chunk = Chunk("iCCP", Bytes(body.begin(), body.end()));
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

constexpr media::JpegLimits kLimits = media::kPhotoLimits;

// A file for a decoder, the refusal it must meet (empty: it decodes) and a check of what the decoder counted.
template <typename Counts>
struct DecodeCase {
  const char* name;
  std::function<Bytes()> bytes;
  const char* message;
  std::function<void(const Counts&)> check;
};

template <typename Counts>
void PrintTo(const DecodeCase<Counts>& c, std::ostream* os) {
  *os << c.name;
}

template <typename Counts>
std::string CaseName(const testing::TestParamInfo<DecodeCase<Counts>>& info) {
  return info.param.name;
}

// Runs the decode and checks its refusal against `message` (empty: none).
void ExpectRefusal(const char* message, const std::function<void()>& decode) {
  std::string refusal;
  try {
    decode();
  } catch (const Failure& failure) {
    refusal = failure.what();
  }
  if (*message == '\0') {
    EXPECT_EQ(refusal, "");
  } else {
    EXPECT_NE(refusal.find(message), std::string::npos) << refusal;
  }
}

using BoundCase = DecodeCase<JpegCounts>;

class JpegBoundTest : public testing::TestWithParam<BoundCase> {};

TEST_P(JpegBoundTest, RefusedWithinTheCountedBound) {
  const BoundCase& c = GetParam();
  JpegCounts counts;
  ExpectRefusal(c.message, [&] { DecodePicture(c.bytes(), &counts); });
  EXPECT_LE(counts.scans, kLimits.max_scans + 1);
  EXPECT_LE(counts.scan_blocks - counts.blocks, kLimits.max_scan_blocks);  // no scan begun past the bound
  EXPECT_LE(counts.started ? counts.decoder_bytes : 0, media::kMaxDecoderBytes);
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

INSTANTIATE_TEST_SUITE_P(Inputs, JpegBoundTest, testing::ValuesIn(kBoundCases), CaseName<JpegCounts>);

// ---- what the PNG walk and reading count ----------------------------------------------------------------

// The bound the tool holds pictures to, and sets as Qt's allocation limit, with QT_IMAGEIO_MAXALLOC unset.
const std::int64_t kAllocationLimit = media::kMaxPictureBytes;

Bytes RgbPng(std::uint32_t width, std::uint32_t height, const Bytes& before = {}, const Bytes& after = {}) {
  return BuildPng(Header(width, height, 8, 2), Deflate(Rows(height, std::size_t{width} * 3)), before, after);
}

Bytes WithRowFilter(std::uint32_t height, std::size_t row_bytes, std::size_t row, std::uint8_t filter) {
  Bytes rows = Rows(height, row_bytes);
  rows[row * (row_bytes + 1)] = filter;
  return rows;
}

using PngCase = DecodeCase<PngCounts>;

class PngBoundTest : public testing::TestWithParam<PngCase> {};

TEST_P(PngBoundTest, RefusedOrReadWithinTheCountedBounds) {
  const PngCase& c = GetParam();
  PngCounts counts;
  ExpectRefusal(c.message, [&] { EXPECT_EQ(DecodePicture(c.bytes(), nullptr, &counts).format(), QImage::Format_RGB32); });
  // Whatever the file, these hold: text never inflated, the profile and image data inflated only to their
  // bounds, and the images allocated within Qt's limit.
  EXPECT_LE(counts.profile_bytes, kMaxPngProfileBytes + std::int64_t{kPngInflateBytes});
  EXPECT_LE(counts.image_data_bytes, counts.row_bytes + 1);
  EXPECT_LE(counts.decoded_bytes + counts.reduced_bytes + counts.band_bytes, counts.peak_bytes);
  if (counts.decoded) {
    EXPECT_LE(counts.peak_bytes, kAllocationLimit);
  }
  c.check(counts);
}

const PngCase kPngCases[] = {
    // 40 zTXt chunks each inflating to 7.9 MB once took 1.58 GB: now none is inflated.
    {"TextBomb", [] { return TextBomb(20, 7900000); }, "",
     [](const PngCounts& c) {
       EXPECT_EQ(c.dropped, 40);
       EXPECT_EQ(c.profile_bytes, 0);
       EXPECT_EQ(c.image_data_bytes, 100 * 301);  // the rows, and not a byte of text
     }},
    {"ProfileBombLeftOut", [] { return ProfileBomb(50, 8000000); }, "",
     [](const PngCounts& c) {
       EXPECT_EQ(c.dropped, 50);  // the first, too large, and every later one unread
       EXPECT_LE(c.profile_bytes, kMaxPngProfileBytes + std::int64_t{kPngInflateBytes});
       EXPECT_GT(c.profile_bytes, kMaxPngProfileBytes);
     }},
    {"ImageDataCutShort",
     [] {
       Bytes rows = Rows(64, 64 * 3);
       rows.resize(rows.size() / 2);
       return BuildPng(Header(64, 64, 8, 2), Deflate(rows));
     },
     "the PNG is cut short or damaged: its image data holds 6176 of the 12352 bytes its rows need",
     [](const PngCounts& c) { EXPECT_FALSE(c.decoded); }},
    {"ImageDataTooLong", [] { return BuildPng(Header(64, 64, 8, 2), Deflate(Rows(200, 64 * 3))); },
     "its image data holds more bytes than its rows",
     [](const PngCounts& c) {
       EXPECT_FALSE(c.decoded);
       EXPECT_EQ(c.image_data_bytes, c.row_bytes + 1);  // inflated no further than one byte past the rows
     }},
    {"ImageDataBombStoppedAtItsRows",
     [] { return BuildPng(Header(64, 64, 8, 0), Deflate(Bytes(std::size_t{100} << 20, 0))); },
     "its image data holds more bytes than its rows",
     [](const PngCounts& c) { EXPECT_EQ(c.image_data_bytes, 64 * 65 + 1); }},
    {"ImageDataNotZlib", [] { return BuildPng(Header(64, 64, 8, 2), Bytes(300, 0x55)); }, "the PNG's image data is damaged (zlib",
     [](const PngCounts& c) { EXPECT_FALSE(c.decoded); }},
    {"UnknownRowFilter", [] { return BuildPng(Header(64, 64, 8, 2), Deflate(WithRowFilter(64, 64 * 3, 17, 9))); },
     "row 17 has filter type 9", [](const PngCounts& c) { EXPECT_FALSE(c.decoded); }},
    {"CrcWrong",
     [] {
       return BuildPng(Header(64, 64, 8, 2), Deflate(Rows(64, 64 * 3)), Chunk("gAMA", {0, 0, 0xB1, 0x8F}, true));
     },
     "its chunk 'gAMA' fails its CRC check", [](const PngCounts& c) { EXPECT_EQ(c.chunks, 1); }},  // IHDR alone passed
    {"UnknownCriticalChunk", [] { return RgbPng(64, 64, Chunk("ABCD", {1, 2, 3})); },
     "a critical chunk 'ABCD' that no PNG reader knows", [](const PngCounts&) {}},
    {"PaletteMissing", [] { return BuildPng(Header(64, 64, 8, 3), Deflate(Rows(64, 64))); },
     "a palette picture without its palette", [](const PngCounts&) {}},
    {"DepthNotAllowed", [] { return BuildPng(Header(64, 64, 4, 2), Deflate(Rows(64, 96))); },
     "4 bits are not allowed for colour type 2", [](const PngCounts&) {}},
    {"WiderThanLibpngAllows", [] { return BuildPng(Header(1000001, 1, 1, 0), Deflate(Rows(1, 125001))); },
     "at 1000001 x 1 pixels the PNG is wider or taller than the 1000000 pixels",
     [](const PngCounts& c) { EXPECT_EQ(c.image_data_bytes, 0); }},
    // Qt reckons its limit at 32 bits a pixel, whatever the format: a 1-bit picture of 30000 x 30000 is
    // refused from its header, before a byte of its image data is inflated.
    {"MonoPictureOverQtsLimit",
     [] { return BuildPng(Header(30000, 30000, 1, 0), Deflate(Bytes(std::size_t{30000} * 3751, 0))); },
     "at 30000 x 30000 pixels it is larger than the 128 megabytes a picture may take",
     [](const PngCounts& c) {
       EXPECT_EQ(c.qt_bits_per_pixel, 1);
       EXPECT_FALSE(c.decoded);
       EXPECT_EQ(c.image_data_bytes, 0);
     }},
    // 5790 x 5790 grey once peaked at 357 MB (the decoded picture and three full-size 32-bit copies): now the
    // decoded picture (1 byte a pixel) and its reduction at 1/9 are all that is held.
    {"GreyAtTheBoundReduced", [] { return BuildPng(Header(5790, 5790, 8, 0), Deflate(Rows(5790, 5790))); }, "",
     [](const PngCounts& c) {
       EXPECT_EQ(c.qt_bits_per_pixel, 8);
       EXPECT_EQ(c.reduction, 9);
       EXPECT_EQ(c.decoded_bytes, std::int64_t{5792} * 5790);  // rows padded to 32 bits
       EXPECT_EQ(c.reduced_bytes, std::int64_t{644} * 644 * 4);
       EXPECT_LE(c.band_bytes, std::int64_t{4} << 20);  // a few megabytes of rows at a time
     }},
    // The same pixels in RGB take 4 bytes each as Qt holds them: with the reduction, over the limit.
    {"RgbOverTheBound", [] { return RgbPng(5790, 5790); }, "it is larger than the 128 megabytes",
     [](const PngCounts& c) {
       EXPECT_EQ(c.qt_bits_per_pixel, 32);
       EXPECT_GT(c.peak_bytes, kAllocationLimit);
       EXPECT_FALSE(c.decoded);
     }},
    // Adam7's seven passes of 33 x 17 RGB pixels: 48 + 39 + 56 + 125 + 208 + 441 + 800 bytes with their filter bytes.
    {"InterlacedReadWhole", [] { return BuildPng(Header(33, 17, 8, 2, true), Deflate(Bytes(1717, 0))); }, "",
     [](const PngCounts& c) {
       EXPECT_EQ(c.row_bytes, 1717);
       EXPECT_EQ(c.image_data_bytes, 1717);
       EXPECT_TRUE(c.decoded);
     }},
};

INSTANTIATE_TEST_SUITE_P(Inputs, PngBoundTest, testing::ValuesIn(kPngCases), CaseName<PngCounts>);

// The check that judges a photo before any decoder sees it (on the page too) against the decoder itself, on
// every hostile JPEG and PNG above: what the check refuses the decoder refuses in words that begin with the
// check's; what the check passes the decoder takes, or refuses only for data the check does not decode (a
// JPEG's entropy-coded data, a PNG's image data). The one exception, arithmetic coding, which the decoder reads
// and browsers do not, is refused by the check alone.
template <typename Case, std::size_t n>
void ExpectCheckAgreesWithDecoder(const Case (&cases)[n], const std::string& undecoded_data) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = c.bytes();
    std::string decoder;
    try {
      DecodePicture(bytes);
    } catch (const Failure& failure) {
      decoder = failure.what();
    }
    const std::optional<std::string> check = media::CheckPhoto(bytes).refusal;
    if (check) {
      EXPECT_EQ(decoder.substr(0, check->size()), *check) << decoder;
    } else if (!decoder.empty()) {
      EXPECT_NE(decoder.find(undecoded_data), std::string::npos) << decoder;
    }
  }
}

TEST(PhotoCheck, AgreesWithTheDecoder) {
  ExpectCheckAgreesWithDecoder(kBoundCases, "the JPEG is cut short or damaged (libjpeg: Corrupt JPEG data");
  ExpectCheckAgreesWithDecoder(kPngCases, "image data");
  const Bytes arithmetic = fixtures::EncodeJpeg(300, 200, [](int x, int y) { return 0xFF000000u | std::uint32_t(x << 8 | y); },
                                                {.arithmetic = true});
  EXPECT_EQ(DecodePicture(arithmetic).width(), 300);
  EXPECT_EQ(media::CheckPhoto(arithmetic).refusal, pellarin::ui::errors::ArithmeticCodingReason());
}

// Qt's own default bound on an image differs between its versions (128 MiB in 6.4, 256 MiB from 6.5 on), and a
// program may have set another: the tool holds every picture to its one bound whatever Qt held before it read.
class QtLimitBeforeTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override { QImageReader::setAllocationLimit(GetParam()); }
  void TearDown() override { QImageReader::setAllocationLimit(saved_); }
  const int saved_ = QImageReader::allocationLimit();
};

TEST_P(QtLimitBeforeTest, PicturesHeldToTheToolsOwnBound) {
  ExpectRefusal("at 5790 x 5790 pixels it is larger than the 128 megabytes a picture may take",
                [] { DecodePicture(RgbPng(5790, 5790)); });
  // Grey at the bound: Qt reckons it at 4 bytes a pixel, 128 MiB less a little, which Qt's reader takes too.
  ExpectRefusal("", [] { DecodePicture(BuildPng(Header(5790, 5790, 8, 0), Deflate(Rows(5790, 5790)))); });
  EXPECT_EQ(std::int64_t{QImageReader::allocationLimit()} << 20, media::kMaxPictureBytes);
}

INSTANTIATE_TEST_SUITE_P(Megabytes, QtLimitBeforeTest, testing::Values(256, 64, 0));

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
    {"PngTextBombReadWithoutItsText", [](const ScratchDir& d) { WriteBytes(d / "text.png", TextBomb(20, 7900000)); },
     {"text.png", "out"}, 0, "", {}, "out"},
    // libpng once printed its own "libpng error: Not enough image data" line before the tool's message.
    {"PngImageDataCutShortSaysSoOnce",
     [](const ScratchDir& d) {
       Bytes rows = Rows(100, 300);
       rows.resize(rows.size() - 301);
       WriteBytes(d / "short.png", BuildPng(Header(100, 100, 8, 2), Deflate(rows)));
     },
     {"short.png", "out"}, 1, "cannot read 'short.png': the PNG is cut short or damaged: its image data holds"},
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
