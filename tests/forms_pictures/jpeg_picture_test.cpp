// JpegPicture: loading and decoding colour, greyscale and progressive strips, and every way a file can fail.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

// jerror.h gives the library's message codes; numbers differ between libjpeg versions.
#include <jpeglib.h>
#include <jerror.h>

#include "bitmap.h"
#include "errors.h"
#include "fixtures.h"
#include "hostile_inputs.h"
#include "jpeg_picture.h"
#include "row_name.h"

namespace {

using fixtures::Bytes;
using forms::Bitmap;
using forms::JpegPicture;

std::string JpegError(int code) { return "JPEG error #" + std::to_string(code); }

// Offset of the n-th (0-based) marker 0xFF `code` in a JPEG stream, or npos.
std::size_t FindMarker(const Bytes& bytes, std::uint8_t code, int n = 0) {
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == code && n-- == 0) return i;
  return std::string::npos;
}

// The strip with the picture size in its frame header replaced.
Bytes WithClaimedSize(Bytes bytes, int width, int height) {
  std::size_t sof = FindMarker(bytes, 0xC0);
  if (sof == std::string::npos) sof = FindMarker(bytes, 0xC2);
  EXPECT_NE(sof, std::string::npos);
  bytes[sof + 5] = static_cast<std::uint8_t>(height >> 8);
  bytes[sof + 6] = static_cast<std::uint8_t>(height & 0xFF);
  bytes[sof + 7] = static_cast<std::uint8_t>(width >> 8);
  bytes[sof + 8] = static_cast<std::uint8_t>(width & 0xFF);
  return bytes;
}

// ---- decoding -----------------------------------------------------------------------------------

struct DecodeCase {
  const char* name;
  fixtures::JpegOptions options;
};
PELLARIN_PRINTS_BY_NAME(DecodeCase)

class JpegDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(JpegDecode, GivesTheWholePictureAtFullSizeInItsColours) {
  const DecodeCase c = GetParam();
  fixtures::ScopedWorkDir dir;
  fixtures::WriteFile("graphics", fixtures::MakeStrip(66 * 40, 80, c.options));
  JpegPicture jpeg;
  jpeg.LoadFromFile("graphics");
  EXPECT_EQ(jpeg.Width(), 66 * 40);
  EXPECT_EQ(jpeg.Height(), 80);
  EXPECT_EQ(jpeg.Grayscale(), c.options.grey);
  EXPECT_EQ(jpeg.ProgressiveEncoding(), c.options.progressive);

  Bitmap bitmap;
  bitmap.Assign(jpeg);
  ASSERT_EQ(bitmap.Width(), 66 * 40);
  ASSERT_EQ(bitmap.Height(), 80);
  for (int y = 0; y < 80; y += 3)
    for (int x = 0; x < 66 * 40; x += 7) {
      const std::uint32_t got = bitmap.Pixel(x, y);
      std::uint32_t want = y < 40 ? fixtures::TileColor(x / 40) : fixtures::LowerRowsColor(x);
      if (c.options.grey) {
        const std::uint32_t g = (want >> 8) & 0xFF;
        want = 0xFF000000u | g << 16 | g << 8 | g;
        ASSERT_TRUE((got & 0xFF) == ((got >> 8) & 0xFF) && (got & 0xFF) == ((got >> 16) & 0xFF))
            << "greyscale decoded to a colour at " << x << "," << y;
      }
      ASSERT_TRUE(fixtures::Near(got, want, 4)) << std::hex << got << " != " << want << " at " << std::dec << x
                                                << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, JpegDecode,
                         testing::Values(DecodeCase{"baseline", {}}, DecodeCase{"progressive", {false, true}},
                                         DecodeCase{"grey", {true, false}},
                                         DecodeCase{"grey_progressive", {true, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JpegDecode, DecodingTwiceGivesTheSamePixels) {
  JpegPicture jpeg;
  jpeg.LoadFromMemory(fixtures::MakeStrip(200, 40, {false, false, 75}));
  Bitmap first, second;
  first.Assign(jpeg);
  second.Assign(jpeg);
  EXPECT_EQ(first, second);
}

TEST(JpegDecode, ATruncatedFileStillLoadsAndKeepsWhatItHolds) {
  fixtures::ScopedWorkDir dir;
  Bytes strip = fixtures::MakeStrip(66 * 40, 40);
  strip.resize(strip.size() / 2);
  fixtures::WriteFile("graphics", strip);
  JpegPicture jpeg;
  jpeg.LoadFromFile("graphics");
  Bitmap bitmap;
  ASSERT_NO_THROW(bitmap.Assign(jpeg));
  ASSERT_EQ(bitmap.Width(), 66 * 40);
  ASSERT_EQ(bitmap.Height(), 40);
  // The first tiles came before the cut.
  for (int tile = 0; tile < 3; ++tile)
    EXPECT_TRUE(fixtures::Near(bitmap.Pixel(40 * tile + 20, 20), fixtures::TileColor(tile)));
}

TEST(JpegDecode, AFailedDecodeLeavesTheTargetAsItWas) {
  JpegPicture jpeg;
  jpeg.LoadFromMemory({});
  Bitmap target(3, 2);
  target.SetPixel(1, 1, 0xFF123456u);
  const Bitmap before = target;
  EXPECT_THROW(target.Assign(jpeg), forms::EJPEG);
  EXPECT_EQ(target, before);
}

// ---- failures -----------------------------------------------------------------------------------

enum class Step { kLoad, kDecode };

struct FailCase {
  const char* name;
  std::function<void()> make;  // makes "graphics" in the working directory, or leaves it missing
  Step step;                   // which step raises
  std::string kind;
  std::function<std::string()> message;
  std::string reason;  // how the detail goes on after "In the folder <working directory>: "
};

Bytes CorruptHuffmanTable() {
  Bytes bytes = fixtures::MakeStrip(80, 40);
  const std::size_t dht = FindMarker(bytes, 0xC4);
  for (int i = 0; i < 16; ++i) bytes[dht + 5 + static_cast<std::size_t>(i)] = 0xFF;  // counts far over 256
  return bytes;
}

Bytes CorruptSecondScan() {
  Bytes bytes = fixtures::MakeStrip(80, 40, {false, true});
  const std::size_t sos = FindMarker(bytes, 0xDA, 1);
  bytes[sos + 5] = 99;  // a component that the frame does not have
  return bytes;
}

void MakeSparseFile(const std::string& path, off_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

const std::vector<FailCase>& FailCases() {
  static const std::vector<FailCase> cases = {
      {"missing", [] {}, Step::kLoad, "EFOpenError", [] { return std::string("Cannot open file graphics"); },
       "cannot read picture 'graphics': not found"},
      {"only_with_extension", [] { fixtures::WriteFile("graphics.jpg", fixtures::MakeStrip(80, 40)); }, Step::kLoad,
       "EFOpenError", [] { return std::string("Cannot open file graphics"); },
       "cannot read picture 'graphics': not found"},
      {"text", [] { fixtures::WriteText("graphics", "This is not a picture.\n"); }, Step::kLoad, "EJPEG",
       [] { return JpegError(JERR_NO_SOI); },
       "picture 'graphics' cannot be decoded: Not a JPEG file"},
      {"empty", [] { fixtures::WriteFile("graphics", {}); }, Step::kDecode, "EJPEG",
       [] { return JpegError(JERR_INPUT_EMPTY); },
       "picture 'graphics' cannot be decoded: Empty input file"},
      {"bad_huffman_table", [] { fixtures::WriteFile("graphics", CorruptHuffmanTable()); }, Step::kLoad, "EJPEG",
       [] { return JpegError(JERR_BAD_HUFF_TABLE); },
       "picture 'graphics' cannot be decoded: Bogus Huffman table definition"},
      {"bad_later_scan", [] { fixtures::WriteFile("graphics", CorruptSecondScan()); }, Step::kDecode, "EJPEG",
       [] { return JpegError(JERR_BAD_COMPONENT_ID); },
       "picture 'graphics' cannot be decoded: Invalid component ID 99 in SOS"},
      {"directory", [] { ASSERT_EQ(::mkdir("graphics", 0755), 0); }, Step::kLoad, "EFOpenError",
       [] { return std::string("Cannot open file graphics"); },
       "cannot read picture 'graphics': a folder, not a file"},
      {"fifo", [] { ASSERT_EQ(::mkfifo("graphics", 0644), 0); }, Step::kLoad, "EFOpenError",
       [] { return std::string("Cannot open file graphics"); },
       "cannot read picture 'graphics': not a regular file"},
      {"device", [] { ASSERT_EQ(::symlink("/dev/zero", "graphics"), 0); }, Step::kLoad, "EFOpenError",
       [] { return std::string("Cannot open file graphics"); },
       "cannot read picture 'graphics': not a regular file"},
      {"unreadable_size", [] { MakeSparseFile("graphics", static_cast<off_t>(JpegPicture::kMaxFileBytes) + 1); },
       Step::kLoad, "EFOpenError", [] { return std::string("Cannot open file graphics"); },
       "cannot read picture 'graphics': larger than 67108864 bytes"},
  };
  return cases;
}

class JpegFailure : public testing::TestWithParam<std::size_t> {};

TEST_P(JpegFailure, RaisesItsKindAndMessageAtItsStep) {
  const FailCase& c = FailCases()[GetParam()];
  fixtures::ScopedWorkDir dir;
  c.make();
  JpegPicture jpeg;
  Bitmap bitmap;
  std::optional<Step> failed;
  std::string kind, message, detail;
  try {
    failed = Step::kLoad;
    jpeg.LoadFromFile("graphics");
    failed = Step::kDecode;
    bitmap.Assign(jpeg);
    failed.reset();
  } catch (const forms::Exception& e) {
    kind = e.ClassName();
    message = e.what();
    detail = e.Detail();
  }
  ASSERT_TRUE(failed.has_value()) << c.name << " loaded";
  // The detail names the folder in full, then the file and the reason in words.
  EXPECT_EQ(detail.rfind("In the folder " + std::filesystem::current_path().string() + ": " + c.reason, 0), 0u)
      << c.name << ": " << detail;
  EXPECT_EQ(*failed == Step::kLoad ? "load" : "decode", c.step == Step::kLoad ? "load" : "decode") << c.name;
  EXPECT_EQ(kind, c.kind) << c.name;
  EXPECT_EQ(message, c.message()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Files, JpegFailure, testing::Range<std::size_t>(0, 10),
                         [](const auto& info) { return std::string(FailCases()[info.param].name); });

int OpenDescriptors() {
  int count = 0;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    while (::readdir(dir) != nullptr) ++count;
    ::closedir(dir);
  }
  return count;
}

// Every failing load closes its file: a bad header, a refused size, a FIFO, a directory.
TEST(JpegFailure, ClosesTheFileOnEveryError) {
  fixtures::ScopedWorkDir dir;
  fixtures::WriteText("text", "not a picture");
  fixtures::WriteFile("huge", WithClaimedSize(fixtures::MakeStrip(80, 40), 65500, 65500));
  ASSERT_EQ(::mkfifo("fifo", 0644), 0);
  ASSERT_EQ(::mkdir("dir", 0755), 0);
  const int before = OpenDescriptors();
  for (int round = 0; round < 20; ++round)
    for (const char* name : {"text", "huge", "fifo", "dir"}) {
      JpegPicture jpeg;
      EXPECT_THROW(jpeg.LoadFromFile(name), forms::Exception) << name;
    }
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST(JpegFailure, TheMessageNamesTheFileAsGiven) {
  fixtures::ScopedWorkDir dir;
  JpegPicture jpeg;
  try {
    jpeg.LoadFromFile("no such strip");
    FAIL();
  } catch (const forms::EFOpenError& e) {
    EXPECT_STREQ(e.what(), "Cannot open file no such strip");
  }
}

TEST(JpegFailure, AFailedLoadKeepsThePictureLoadedBefore) {
  JpegPicture jpeg;
  jpeg.LoadFromMemory(fixtures::MakeStrip(80, 40));
  const std::string text = "not a picture";
  EXPECT_THROW(jpeg.LoadFromMemory(Bytes(text.begin(), text.end())), forms::EJPEG);
  EXPECT_EQ(jpeg.Width(), 80);
  Bitmap bitmap;
  bitmap.Assign(jpeg);
  EXPECT_EQ(bitmap.Width(), 80);
}

// A header may claim any size up to libjpeg's 65500 × 65500; pictures over the pixel bound are refused while the
// header is parsed, before any pixel memory exists.
struct ClaimCase {
  int width, height;
  bool accepted;
};
[[maybe_unused]] void PrintTo(const ClaimCase& c, std::ostream* out) {
  *out << c.width << "x" << c.height << (c.accepted ? "_accepted" : "_refused");
}

class JpegClaimedSize : public testing::TestWithParam<ClaimCase> {};

TEST_P(JpegClaimedSize, IsCheckedAgainstThePixelBound) {
  const ClaimCase c = GetParam();
  const Bytes bytes = WithClaimedSize(fixtures::MakeStrip(80, 40), c.width, c.height);
  JpegPicture jpeg;
  if (c.accepted) {
    jpeg.LoadFromMemory(bytes);
    EXPECT_EQ(jpeg.Width(), c.width);
    EXPECT_EQ(jpeg.Height(), c.height);
    return;
  }
  try {
    jpeg.LoadFromMemory(bytes);
    FAIL() << c.width << " x " << c.height << " accepted";
  } catch (const forms::EJPEG& e) {
    EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(jpeg.Empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, JpegClaimedSize,
                         testing::Values(ClaimCase{65500, 65500, false}, ClaimCase{65500, 257, false},
                                         ClaimCase{4097, 4096, false}, ClaimCase{4096, 4096, true},
                                         ClaimCase{65500, 256, true}, ClaimCase{2640, 40, true}));

TEST(JpegClaimedSize, ALowerBoundIsCheckedAtDecodeToo) {
  JpegPicture jpeg;
  jpeg.LoadFromMemory(fixtures::MakeStrip(200, 40));
  jpeg.SetMaxPixels(100 * 40);
  Bitmap bitmap;
  EXPECT_THROW(bitmap.Assign(jpeg), forms::EJPEG);
  EXPECT_TRUE(bitmap.Empty());
}

TEST(JpegScans, AFileOfTooManyScansIsRefusedWhileDecoding) {
  JpegPicture jpeg;
  jpeg.LoadFromMemory(fixtures::EncodeJpeg(16, 16, [](int x, int y) { return fixtures::TileColor(x + y); },
                                           {false, true, 100, true}));
  Bitmap bitmap;
  try {
    bitmap.Assign(jpeg);
    FAIL() << "decoded a file of 570 scans";
  } catch (const forms::EJPEG& e) {
    EXPECT_NE(std::string(e.what()).find("scans"), std::string::npos) << e.what();
  }
}

// The attack's file, 501 empty refinement scans over 4096 × 4096 grey, within the default bounds: the pixel and
// scan bounds pass it, the block bound stops it before its 17th scan is decoded; 16 scans are accepted.
TEST(JpegScans, TheDefaultBlockBoundStopsAScanBomb) {
  constexpr std::int64_t kBlocks = 512 * 512;
  constexpr int kScans = static_cast<int>(media::kJpegLimits.max_scan_blocks / kBlocks);
  media::JpegWork work;
  try {
    forms::DecodeJpeg(hostile::ScanBombJpeg(4096, 4096, 501), media::kJpegLimits, &work);
    FAIL() << "decoded";
  } catch (const forms::EJPEG& e) {
    EXPECT_NE(std::string(e.what()).find("blocks"), std::string::npos) << e.what();
  }
  EXPECT_EQ(work.scans, kScans + 1);
  EXPECT_EQ(work.scan_blocks, (kScans + 1) * kBlocks);

  const QImage picture = forms::DecodeJpeg(hostile::ScanBombJpeg(4096, 4096, kScans), media::kJpegLimits, &work);
  EXPECT_EQ(picture.width(), 4096);
  EXPECT_EQ(work.scans, kScans);
  EXPECT_EQ(work.scan_blocks, media::kJpegLimits.max_scan_blocks);
}

// Lower bounds set on the picture object apply to its file, its header and its decode.
TEST(JpegScans, LimitsSetOnThePictureApply) {
  const Bytes strip = fixtures::MakeStrip(80, 40, {false, true});  // 10 scans
  JpegPicture jpeg;
  media::JpegLimits limits;
  limits.max_scans = 9;
  jpeg.SetLimits(limits);
  jpeg.LoadFromMemory(strip);
  Bitmap bitmap;
  EXPECT_THROW(bitmap.Assign(jpeg), forms::EJPEG);
  EXPECT_EQ(jpeg.LastWork().scans, 10);
  limits.max_scans = 10;
  jpeg.SetLimits(limits);
  bitmap.Assign(jpeg);
  EXPECT_EQ(jpeg.LastWork().scans, 10);
  limits.max_file_bytes = strip.size() - 1;
  jpeg.SetLimits(limits);
  EXPECT_THROW(jpeg.LoadFromMemory(strip), forms::EJPEG);
}

}  // namespace
