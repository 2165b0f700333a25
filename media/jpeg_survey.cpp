// SurveyJpeg and CheckJpegFile: libjpeg's marker reading (jdmarker.c, jdinput.c) retraced, decoding nothing.
#include "jpeg_survey.h"

#include <algorithm>
#include <array>
#include <vector>

#include "error_texts.h"

namespace media {
namespace {

constexpr int kMaxDimension = 65500;   // JPEG_MAX_DIMENSION
constexpr int kMaxComponents = 10;     // MAX_COMPONENTS
constexpr int kMaxCompsInScan = 4;     // MAX_COMPS_IN_SCAN
constexpr int kMaxSampFactor = 4;      // MAX_SAMP_FACTOR
constexpr int kBlockSide = 8;          // DCTSIZE
constexpr int kPrecision = 8;          // BITS_IN_JSAMPLE

struct Component {
  int id = 0, h = 0, v = 0;
};

// The file as libjpeg's memory source gives it: its bytes, then end-of-image markers without end.
class Input {
 public:
  explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t Byte() {
    const std::size_t at = at_++;
    if (at < bytes_.size()) return bytes_[at];
    return (at - bytes_.size()) % 2 == 0 ? 0xFF : 0xD9;
  }
  int U16() {
    const int high = Byte();
    return high << 8 | Byte();
  }
  void Skip(std::size_t count) { at_ += count; }
  bool PastEnd() const { return at_ > bytes_.size(); }
  std::size_t At() const { return at_; }

  // The next marker's code: bytes up to a 0xFF are passed over, as are fill bytes (0xFF) and stuffed zeros.
  std::uint8_t NextMarker() {
    for (;;) {
      std::uint8_t c = Byte();
      while (c != 0xFF) c = Byte();
      do c = Byte();
      while (c == 0xFF);
      if (c != 0) return c;
    }
  }

  // Past a scan's entropy-coded data to the marker that ends it; restart markers belong to the data.
  std::uint8_t MarkerAfterScan() {
    for (;;) {
      const std::uint8_t c = NextMarker();
      if (c < 0xD0 || c > 0xD7) return c;
    }
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

std::int64_t DivRoundUp(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

// A component's blocks along one side of `pixels`, sampled `factor` times in `max_factor`.
std::int64_t ComponentBlocks(std::int64_t pixels, int factor, int max_factor) {
  return DivRoundUp(pixels * factor, std::int64_t{max_factor} * kBlockSide);
}

class Walker {
 public:
  Walker(std::span<const std::uint8_t> bytes, const JpegLimits& limits, bool header_only, bool rgb_output)
      : in_(bytes), limits_(limits), header_only_(header_only), rgb_output_(rgb_output), empty_(bytes.empty()) {}

  JpegSurvey Run() {
    Walk();
    survey_.bytes_walked = std::min(in_.At(), static_cast<std::size_t>(-1));
    return survey_;
  }

 private:
  void Fail(int code) {
    survey_.verdict = JpegSurvey::Verdict::kLibraryError;
    survey_.library_code = code;
  }
  bool Failed() const { return survey_.verdict != JpegSurvey::Verdict::kWithinBounds; }

  void Walk() {
    if (empty_) return Fail(kJerrInputEmpty);
    if (in_.Byte() != 0xFF || in_.Byte() != 0xD8) return Fail(kJerrNoSoi);
    bool in_scan = false;  // the last marker began a scan, whose data comes next
    for (;;) {
      const std::uint8_t marker = in_scan ? in_.MarkerAfterScan() : in_.NextMarker();
      in_scan = false;
      switch (marker) {
        case 0xC0: case 0xC1: case 0xC2: case 0xC9: case 0xCA:
          Frame(marker == 0xC2 || marker == 0xCA, marker == 0xC9 || marker == 0xCA);
          break;
        case 0xC3: case 0xC5: case 0xC6: case 0xC7: case 0xC8: case 0xCB: case 0xCD: case 0xCE: case 0xCF:
          return Fail(kJerrSofUnsupported);
        case 0xD8:
          return Fail(kJerrSoiDuplicate);
        case 0xD9:  // end of image: in the header, after a frame or before one
          if (!survey_.header_read) Fail(saw_frame_ ? kJerrSofNoSos : kJerrNoImage);
          return;
        case 0xDA:
          if (!Scan()) return;
          if (header_only_) return;
          in_scan = true;
          break;
        case 0xC4: case 0xCC: case 0xDB: case 0xDC: case 0xDD: case 0xFE:
          SkipSegment();
          break;
        default:
          if (marker >= 0xE0 && marker <= 0xEF) {
            SkipSegment();
          } else if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            // restart markers out of place and TEM carry no parameters
          } else {
            return Fail(kJerrUnknownMarker);
          }
      }
      if (Failed()) return;
    }
  }

  void SkipSegment() {
    const int length = in_.U16();
    if (length > 2) in_.Skip(static_cast<std::size_t>(length - 2));
  }

  void Frame(bool progressive, bool arithmetic) {
    const int length = in_.U16();
    const int precision = in_.Byte();
    const int height = in_.U16();
    const int width = in_.U16();
    const int count = in_.Byte();
    if (saw_frame_) return Fail(kJerrSofDuplicate);
    if (height <= 0 || width <= 0 || count <= 0) return Fail(kJerrEmptyImage);
    if (length - 8 != count * 3) return Fail(kJerrBadLength);
    saw_frame_ = true;
    precision_ = precision;
    survey_.width = width;
    survey_.height = height;
    survey_.components = count;
    survey_.progressive = progressive;
    survey_.arithmetic = arithmetic;
    components_.clear();
    for (int i = 0; i < count; ++i) {
      Component c;
      c.id = in_.Byte();
      const int sampling = in_.Byte();
      c.h = sampling >> 4 & 15;
      c.v = sampling & 15;
      in_.Byte();  // quantisation table
      components_.push_back(c);
    }
  }

  // The scan's header; the first also completes the header as libjpeg's initial set-up checks it. Returns
  // false when the walk ends here.
  bool Scan() {
    if (!saw_frame_) {
      Fail(kJerrSosNoSof);
      return false;
    }
    const int length = in_.U16();
    const int count = in_.Byte();
    if (length != count * 2 + 6 || count < 1 || count > kMaxCompsInScan) {
      Fail(kJerrBadLength);
      return false;
    }
    std::array<int, kMaxCompsInScan> in_scan{};
    for (int i = 0; i < count; ++i) {
      const int id = in_.Byte();
      in_.Byte();  // table selectors
      int found = -1;
      for (std::size_t k = 0; k < components_.size(); ++k)
        if (components_[k].id == id && std::find(in_scan.begin(), in_scan.begin() + i, static_cast<int>(k)) ==
                                           in_scan.begin() + i)
          found = static_cast<int>(k);
      if (found < 0) {
        Fail(kJerrBadComponentId);
        return false;
      }
      in_scan[static_cast<std::size_t>(i)] = found;
    }
    in_.Skip(3);  // spectral selection, successive approximation
    // A single-scan file (a baseline one, say) ends after its scan: libjpeg wants the end of image there.
    if (survey_.header_read && !survey_.multi_scan) {
      Fail(kJerrEoiExpected);
      return false;
    }
    if (!survey_.header_read) {
      if (!InitialSetup()) return false;
      survey_.header_read = true;
      survey_.multi_scan = survey_.progressive || count < survey_.components;
      if (static_cast<std::int64_t>(survey_.width) * survey_.height > limits_.max_pixels) {
        survey_.verdict = JpegSurvey::Verdict::kTooLarge;
        return false;
      }
    }
    if (header_only_) return true;
    // Decoding starts with the first scan: the colour conversion is set up before it is counted.
    if (rgb_output_ && survey_.work.scans == 0 && survey_.components != 1 && survey_.components != 3) {
      Fail(kJerrConversionNotimpl);
      return false;
    }
    // The scan begins: counted as the desktop's decoder counts it, then held to the bounds.
    survey_.work.scans += 1;
    survey_.work.scan_blocks += ScanBlocks(std::span<const int>(in_scan.data(), static_cast<std::size_t>(count)));
    if (survey_.work.scans > limits_.max_scans) {
      survey_.verdict = JpegSurvey::Verdict::kTooManyScans;
      return false;
    }
    if (survey_.work.scan_blocks > limits_.max_scan_blocks) {
      survey_.verdict = JpegSurvey::Verdict::kTooManyBlocks;
      return false;
    }
    return true;
  }

  bool InitialSetup() {
    if (survey_.width > kMaxDimension || survey_.height > kMaxDimension) {
      Fail(kJerrImageTooBig);
      return false;
    }
    if (precision_ != kPrecision) {
      Fail(kJerrBadPrecision);
      return false;
    }
    if (survey_.components > kMaxComponents) {
      Fail(kJerrComponentCount);
      return false;
    }
    for (const Component& c : components_) {
      if (c.h < 1 || c.h > kMaxSampFactor || c.v < 1 || c.v > kMaxSampFactor) {
        Fail(kJerrBadSampling);
        return false;
      }
      max_h_ = std::max(max_h_, c.h);
      max_v_ = std::max(max_v_, c.v);
    }
    for (const Component& c : components_) {
      const std::int64_t across = ComponentBlocks(survey_.width, c.h, max_h_);
      const std::int64_t down = ComponentBlocks(survey_.height, c.v, max_v_);
      survey_.image_blocks += across * down;
      survey_.buffered_blocks += DivRoundUp(across, c.h) * c.h * DivRoundUp(down, c.v) * c.v;
    }
    return true;
  }

  // A single-component scan covers that component's blocks; an interleaved one its MCUs times the blocks of one.
  std::int64_t ScanBlocks(std::span<const int> in_scan) const {
    const std::int64_t width = survey_.width, height = survey_.height;
    if (in_scan.size() == 1) {
      const Component& c = components_[static_cast<std::size_t>(in_scan[0])];
      return ComponentBlocks(width, c.h, max_h_) * ComponentBlocks(height, c.v, max_v_);
    }
    std::int64_t per_mcu = 0;
    for (const int k : in_scan) {
      const Component& c = components_[static_cast<std::size_t>(k)];
      per_mcu += std::int64_t{c.h} * c.v;
    }
    return DivRoundUp(width, std::int64_t{max_h_} * kBlockSide) * DivRoundUp(height, std::int64_t{max_v_} * kBlockSide) *
           per_mcu;
  }

  Input in_;
  const JpegLimits& limits_;
  const bool header_only_;
  const bool rgb_output_;
  const bool empty_;
  JpegSurvey survey_;
  bool saw_frame_ = false;
  int precision_ = 0;
  int max_h_ = 1, max_v_ = 1;
  std::vector<Component> components_;
};

}  // namespace

JpegSurvey SurveyJpeg(std::span<const std::uint8_t> bytes, const JpegLimits& limits, bool header_only,
                      bool rgb_output) {
  return Walker(bytes, limits, header_only, rgb_output).Run();
}

std::optional<LoadError> CheckJpegFile(std::span<const std::uint8_t> bytes, const JpegLimits& limits,
                                       const std::string& file) {
  namespace errors = pellarin::ui::errors;
  if (bytes.size() > limits.max_file_bytes)
    return LoadError{errors::kFileOpenError, errors::CannotOpenFile(file),
                     pellarin::ui::errors::UnreadPictureReason(file, pellarin::ui::errors::FileTooLargeReason(limits.max_file_bytes))};
  const JpegSurvey survey = SurveyJpeg(bytes, limits, false, true);
  std::string message;
  switch (survey.verdict) {
    case JpegSurvey::Verdict::kWithinBounds:
      return std::nullopt;
    case JpegSurvey::Verdict::kLibraryError:
      message = errors::JpegError(survey.library_code);
      break;
    case JpegSurvey::Verdict::kTooLarge:
      message = errors::JpegTooLarge(survey.width, survey.height, limits.max_pixels);
      break;
    case JpegSurvey::Verdict::kTooManyScans:
      message = errors::JpegTooManyScans(limits.max_scans);
      break;
    case JpegSurvey::Verdict::kTooManyBlocks:
      message = errors::JpegTooManyBlocks(limits.max_scan_blocks);
      break;
  }
  return LoadError{errors::kJpegError, message, pellarin::ui::errors::UndecodedPictureReason(file, message)};
}

}  // namespace media
