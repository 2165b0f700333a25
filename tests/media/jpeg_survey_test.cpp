// SurveyJpeg: a table of files built marker by marker, each with what libjpeg makes of it (the fault's message
// code, or the scans and blocks it counts) and the bound it passes; the codes are jerror.h's.
#include <gtest/gtest.h>

#include <jerror.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "hostile_inputs.h"
#include "jpeg_survey.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Verdict = media::JpegSurvey::Verdict;

// The survey names libjpeg's codes as the libjpeg in use numbers them.
constexpr std::pair<int, int> kCodes[] = {
    {media::kJerrBadComponentId, JERR_BAD_COMPONENT_ID},
    {media::kJerrBadLength, JERR_BAD_LENGTH},
    {media::kJerrBadPrecision, JERR_BAD_PRECISION},
    {media::kJerrBadSampling, JERR_BAD_SAMPLING},
    {media::kJerrComponentCount, JERR_COMPONENT_COUNT},
    {media::kJerrConversionNotimpl, JERR_CONVERSION_NOTIMPL},
    {media::kJerrEmptyImage, JERR_EMPTY_IMAGE},
    {media::kJerrEoiExpected, JERR_EOI_EXPECTED},
    {media::kJerrImageTooBig, JERR_IMAGE_TOO_BIG},
    {media::kJerrInputEmpty, JERR_INPUT_EMPTY},
    {media::kJerrNoImage, JERR_NO_IMAGE},
    {media::kJerrNoSoi, JERR_NO_SOI},
    {media::kJerrSofDuplicate, JERR_SOF_DUPLICATE},
    {media::kJerrSofNoSos, JERR_SOF_NO_SOS},
    {media::kJerrSofUnsupported, JERR_SOF_UNSUPPORTED},
    {media::kJerrSoiDuplicate, JERR_SOI_DUPLICATE},
    {media::kJerrSosNoSof, JERR_SOS_NO_SOF},
    {media::kJerrUnknownMarker, JERR_UNKNOWN_MARKER},
};
static_assert(std::all_of(std::begin(kCodes), std::end(kCodes), [](auto c) { return c.first == c.second; }));

// A JPEG written marker by marker; components are (id, h, v).
struct Component {
  int id, h, v;
};

class Jpeg {
 public:
  Jpeg& Raw(std::initializer_list<int> bytes) {
    for (int b : bytes) out_.push_back(static_cast<std::uint8_t>(b));
    return *this;
  }
  Jpeg& Soi() { return Raw({0xFF, 0xD8}); }
  Jpeg& Eoi() { return Raw({0xFF, 0xD9}); }
  Jpeg& Frame(int width, int height, std::vector<Component> components, int marker = 0xC0, int precision = 8) {
    Raw({0xFF, marker});
    U16(8 + 3 * static_cast<int>(components.size()));
    Raw({precision});
    U16(height);
    U16(width);
    Raw({static_cast<int>(components.size())});
    for (const Component& c : components) Raw({c.id, c.h << 4 | c.v, 0});
    return *this;
  }
  // A scan of the given components with `data` bytes of entropy-coded data after its header.
  Jpeg& Scan(std::vector<int> ids, Bytes data = {0x12, 0x34}) {
    Raw({0xFF, 0xDA});
    U16(6 + 2 * static_cast<int>(ids.size()));
    Raw({static_cast<int>(ids.size())});
    for (int id : ids) Raw({id, 0});
    Raw({0, 63, 0});
    out_.insert(out_.end(), data.begin(), data.end());
    return *this;
  }
  Jpeg& Segment(int marker, int payload) {
    Raw({0xFF, marker});
    U16(2 + payload);
    out_.insert(out_.end(), static_cast<std::size_t>(payload), 0xFF);
    return *this;
  }
  Bytes Take() { return out_; }

 private:
  void U16(int v) { Raw({v >> 8 & 0xFF, v & 0xFF}); }
  Bytes out_;
};

const std::vector<Component> kGrey = {{1, 1, 1}};
const std::vector<Component> k420 = {{1, 2, 2}, {2, 1, 1}, {3, 1, 1}};
const std::vector<Component> kCmyk = {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}};

struct SurveyCase {
  const char* name;
  std::function<Bytes()> make;
  Verdict verdict;
  int code;                   // libjpeg's message code for kLibraryError
  int scans;                  // scans begun
  std::int64_t blocks;        // blocks they cover
};

void PrintTo(const SurveyCase& c, std::ostream* os) { *os << c.name; }

constexpr media::JpegLimits kLimits{.max_file_bytes = 1 << 20, .max_pixels = 1 << 22, .max_scans = 20,
                                    .max_scan_blocks = 1 << 20};

const SurveyCase kCases[] = {
    // Faults libjpeg meets in the header, by its message code.
    {"empty", [] { return Bytes{}; }, Verdict::kLibraryError, JERR_INPUT_EMPTY, 0, 0},
    {"text", [] { return Bytes{'h', 'e', 'l', 'l', 'o'}; }, Verdict::kLibraryError, JERR_NO_SOI, 0, 0},
    {"png", [] { return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }, Verdict::kLibraryError, JERR_NO_SOI, 0,
     0},
    {"one_byte", [] { return Bytes{0xFF}; }, Verdict::kLibraryError, JERR_NO_SOI, 0, 0},
    {"no_image", [] { return Jpeg().Soi().Eoi().Take(); }, Verdict::kLibraryError, JERR_NO_IMAGE, 0, 0},
    {"ends_before_a_scan", [] { return Jpeg().Soi().Frame(8, 8, kGrey).Take(); }, Verdict::kLibraryError,
     JERR_SOF_NO_SOS, 0, 0},
    {"cut_in_the_frame_header", [] { return Jpeg().Soi().Raw({0xFF, 0xC0, 0x00}).Take(); }, Verdict::kLibraryError,
     JERR_BAD_LENGTH, 0, 0},
    {"scan_before_frame", [] { return Jpeg().Soi().Scan({1}).Eoi().Take(); }, Verdict::kLibraryError,
     JERR_SOS_NO_SOF, 0, 0},
    {"second_soi", [] { return Jpeg().Soi().Soi().Take(); }, Verdict::kLibraryError, JERR_SOI_DUPLICATE, 0, 0},
    {"lossless_frame", [] { return Jpeg().Soi().Frame(8, 8, kGrey, 0xC3).Take(); }, Verdict::kLibraryError,
     JERR_SOF_UNSUPPORTED, 0, 0},
    {"second_frame", [] { return Jpeg().Soi().Frame(8, 8, kGrey).Frame(8, 8, kGrey).Take(); },
     Verdict::kLibraryError, JERR_SOF_DUPLICATE, 0, 0},
    {"zero_width", [] { return Jpeg().Soi().Frame(0, 8, kGrey).Take(); }, Verdict::kLibraryError, JERR_EMPTY_IMAGE,
     0, 0},
    {"frame_length_wrong", [] { return Jpeg().Soi().Raw({0xFF, 0xC0, 0, 12, 8, 0, 8, 0, 8, 1, 1, 0x11, 0}).Take(); },
     Verdict::kLibraryError, JERR_BAD_LENGTH, 0, 0},
    {"twelve_bit", [] { return Jpeg().Soi().Frame(8, 8, kGrey, 0xC1, 12).Scan({1}).Eoi().Take(); },
     Verdict::kLibraryError, JERR_BAD_PRECISION, 0, 0},
    {"sampling_5", [] { return Jpeg().Soi().Frame(8, 8, {{1, 5, 1}}).Scan({1}).Eoi().Take(); },
     Verdict::kLibraryError, JERR_BAD_SAMPLING, 0, 0},
    {"wider_than_65500", [] { return Jpeg().Soi().Frame(65501, 1, kGrey).Scan({1}).Eoi().Take(); },
     Verdict::kLibraryError, JERR_IMAGE_TOO_BIG, 0, 0},
    {"scan_of_unknown_component", [] { return Jpeg().Soi().Frame(8, 8, kGrey).Scan({7}).Eoi().Take(); },
     Verdict::kLibraryError, JERR_BAD_COMPONENT_ID, 0, 0},
    {"scan_naming_a_component_twice", [] { return Jpeg().Soi().Frame(8, 8, k420).Scan({1, 1}).Eoi().Take(); },
     Verdict::kLibraryError, JERR_BAD_COMPONENT_ID, 0, 0},
    {"unknown_marker", [] { return Jpeg().Soi().Raw({0xFF, 0x02}).Take(); }, Verdict::kLibraryError,
     JERR_UNKNOWN_MARKER, 0, 0},
    // A fault between scans stops the walk there, the scans before it counted.
    {"frame_after_a_scan", [] { return Jpeg().Soi().Frame(8, 8, kGrey).Scan({1}).Frame(8, 8, kGrey).Take(); },
     Verdict::kLibraryError, JERR_SOF_DUPLICATE, 1, 1},
    // Blocks per scan: interleaved scans cover MCUs, single-component scans that component's blocks.
    {"grey_100_by_50", [] { return Jpeg().Soi().Frame(100, 50, kGrey).Scan({1}).Eoi().Take(); },
     Verdict::kWithinBounds, 0, 1, 13 * 7},
    {"colour_420_interleaved", [] { return Jpeg().Soi().Frame(100, 50, k420).Scan({1, 2, 3}).Eoi().Take(); },
     Verdict::kWithinBounds, 0, 1, 7 * 4 * 6},
    {"colour_420_component_by_component",
     [] { return Jpeg().Soi().Frame(100, 50, k420, 0xC2).Scan({1}).Scan({2}).Scan({3}).Eoi().Take(); },
     Verdict::kWithinBounds, 0, 3, 13 * 7 + 2 * 7 * 4},
    // Markers inside the data: stuffed zeros, restart markers and fill bytes belong to the scan; tables and
    // comments between scans are passed over, also when they hold 0xFF bytes.
    {"data_with_stuffing_and_restarts",
     [] {
       return Jpeg().Soi().Frame(8, 8, kGrey, 0xC2).Scan({1}, {0xFF, 0x00, 0xFF, 0xD3, 0x55, 0xFF, 0xFF})
           .Segment(0xC4, 20).Segment(0xFE, 3).Scan({1}, {}).Eoi().Take();
     },
     Verdict::kWithinBounds, 0, 2, 2},
    {"second_scan_of_a_single_scan_file",
     [] { return Jpeg().Soi().Frame(8, 8, kGrey).Scan({1}).Scan({1}).Eoi().Take(); }, Verdict::kLibraryError,
     JERR_EOI_EXPECTED, 1, 1},
    {"junk_after_the_end", [] { return Jpeg().Soi().Frame(8, 8, kGrey).Scan({1}).Eoi().Scan({1}).Take(); },
     Verdict::kWithinBounds, 0, 1, 1},
    {"data_cut_short", [] { return Jpeg().Soi().Frame(8, 8, kGrey, 0xC2).Scan({1}, {0x12}).Take(); },
     Verdict::kWithinBounds, 0, 1, 1},
    // The bounds, in the order the desktop's decoder meets them.
    {"pixels_one_row_over", [] { return hostile::ScanBombJpeg(2048, 2049, 1); }, Verdict::kTooLarge, 0, 0, 0},
    {"pixels_at_the_bound", [] { return hostile::ScanBombJpeg(2048, 2048, 1); }, Verdict::kWithinBounds, 0, 1,
     256 * 256},
    {"blocks_at_the_bound", [] { return hostile::ScanBombJpeg(2048, 2048, 16); }, Verdict::kWithinBounds, 0, 16,
     16 * 256 * 256},
    {"blocks_one_scan_over", [] { return hostile::ScanBombJpeg(2048, 2048, 17); }, Verdict::kTooManyBlocks, 0, 17,
     17 * 256 * 256},
    {"scans_at_the_bound", [] { return hostile::ScanBombJpeg(64, 64, 20); }, Verdict::kWithinBounds, 0, 20, 20 * 64},
    {"scans_one_over", [] { return hostile::ScanBombJpeg(64, 64, 21); }, Verdict::kTooManyScans, 0, 21, 21 * 64},
};

class Survey : public testing::TestWithParam<SurveyCase> {};

TEST_P(Survey, TellsWhatLibjpegWouldMakeOfTheMarkers) {
  const SurveyCase& c = GetParam();
  const Bytes bytes = c.make();
  const media::JpegSurvey survey = media::SurveyJpeg(bytes, kLimits);
  EXPECT_EQ(survey.verdict, c.verdict);
  EXPECT_EQ(survey.library_code, c.code);
  EXPECT_EQ(survey.work.scans, c.scans);
  EXPECT_EQ(survey.work.scan_blocks, c.blocks);
  // The walk goes no further than the file and the end-of-image markers that follow it.
  EXPECT_LE(survey.bytes_walked, bytes.size() + 70000);
  // The header alone: no scan counted, the first scan's faults and the pixel bound still found.
  const media::JpegSurvey header = media::SurveyJpeg(bytes, kLimits, true);
  EXPECT_EQ(header.work.scans, 0);
  if (c.scans == 0) {
    EXPECT_EQ(header.verdict, c.verdict);
    EXPECT_EQ(header.library_code, c.code);
  } else {
    EXPECT_TRUE(header.header_read);
    EXPECT_EQ(header.verdict, Verdict::kWithinBounds);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Survey, testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });

// The error the desktop's decoder raises, by kind, message and the reason the box gives.
TEST(CheckJpegFile, GivesTheDecodersKindsAndMessages) {
  struct Row {
    Bytes bytes;
    const char* kind;
    std::string message;
  };
  Bytes over(kLimits.max_file_bytes + 1, 0);
  const Row rows[] = {
      {Jpeg().Soi().Frame(8, 8, kGrey).Scan({1}).Eoi().Take(), "", ""},
      {over, "EFOpenError", "Cannot open file graphics"},
      {Bytes{'x'}, "EJPEG", "JPEG error #" + std::to_string(JERR_NO_SOI)},
      {hostile::ScanBombJpeg(2048, 2049, 1), "EJPEG", "JPEG image too large to decode: 2048 x 2049 pixels (at most 4194304)"},
      {hostile::ScanBombJpeg(64, 64, 21), "EJPEG", "JPEG error: more than 20 scans"},
      {hostile::ScanBombJpeg(2048, 2048, 17), "EJPEG", "JPEG error: more than 1048576 blocks to decode over all scans"},
      // RGB is made from one or three components only, once the pixel bound has passed.
      {Jpeg().Soi().Frame(8, 8, kCmyk).Scan({1, 2, 3, 4}).Eoi().Take(), "EJPEG",
       "JPEG error #" + std::to_string(JERR_CONVERSION_NOTIMPL)},
      {Jpeg().Soi().Frame(8, 8, {{1, 1, 1}, {2, 1, 1}}).Scan({1, 2}).Eoi().Take(), "EJPEG",
       "JPEG error #" + std::to_string(JERR_CONVERSION_NOTIMPL)},
      {Jpeg().Soi().Frame(2048, 2049, kCmyk).Scan({1, 2, 3, 4}).Eoi().Take(), "EJPEG",
       "JPEG image too large to decode: 2048 x 2049 pixels (at most 4194304)"},
  };
  for (const Row& row : rows) {
    const auto error = media::CheckJpegFile(row.bytes, kLimits, "graphics");
    EXPECT_EQ(error ? error->kind : "", row.kind);
    EXPECT_EQ(error ? error->message : "", row.message);
    if (error && error->kind == std::string("EJPEG")) {
      EXPECT_EQ(error->reason, "picture 'graphics' cannot be decoded: " + row.message);
    } else if (error) {
      EXPECT_EQ(error->reason, "cannot read picture 'graphics': larger than 1048576 bytes");
    }
  }
}

// Decoding for RGB stops a four-component file as decoding starts, before any scan is counted; a survey for
// another output (pellarin-picture's, which makes RGB from CMYK itself) walks it whole. Arithmetic coding is told.
TEST(SurveyJpeg, TellsTheColourAndTheCoding) {
  const Bytes cmyk = Jpeg().Soi().Frame(8, 8, kCmyk, 0xC2).Scan({1}).Scan({2, 3, 4}).Eoi().Take();
  const media::JpegSurvey rgb = media::SurveyJpeg(cmyk, kLimits, false, true);
  EXPECT_EQ(rgb.verdict, Verdict::kLibraryError);
  EXPECT_EQ(rgb.library_code, JERR_CONVERSION_NOTIMPL);
  EXPECT_EQ(rgb.work.scans, 0);
  const media::JpegSurvey own = media::SurveyJpeg(cmyk, kLimits);
  EXPECT_EQ(own.verdict, Verdict::kWithinBounds);
  EXPECT_EQ(own.work.scans, 2);
  EXPECT_FALSE(own.arithmetic);
  for (const int marker : {0xC9, 0xCA}) {
    const media::JpegSurvey arithmetic =
        media::SurveyJpeg(Jpeg().Soi().Frame(8, 8, kGrey, marker).Scan({1}).Eoi().Take(), kLimits);
    EXPECT_TRUE(arithmetic.arithmetic);
    EXPECT_EQ(arithmetic.progressive, marker == 0xCA);
  }
}

}  // namespace
