// TJPEGImage: reading the file without blocking, header parsing and decoding through libjpeg with our error manager.
#include "jpeg_image.h"

#include <QImage>
#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <utility>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "bitmap.h"
#include "errors.h"
#include "jpeg_work.h"
#include "load_errors.h"
#include "regular_file.h"

namespace forms {

namespace {

static_assert(std::endian::native == std::endian::little,
              "decoding writes B, G, R, A bytes straight into 0xAARRGGBB words");

// libjpeg may hold this much memory for one picture (progressive files keep every coefficient).
constexpr long kMaxDecoderMemory = 512L << 20;

// ---- reading the file ----------------------------------------------------------------------------

// The whole of a regular file: anything that might block (a FIFO, a device) or is not a file at all (a
// folder) is refused before a byte is read, and so is a file over max_bytes.
std::vector<std::uint8_t> ReadWholeFile(const std::string& name, std::size_t max_bytes) {
  try {
    return media::ReadRegularFile(name, max_bytes);
  } catch (const media::FileReadError& e) {
    throw EFOpenError(media::CannotOpenFileMessage(name), e.what());
  }
}

// Gives an error raised for the file `name` its detail: the folder, the file and the reason, which is the
// detail the raiser gave (the reader's or libjpeg's words) or else the message.
void AddFileDetail(Exception& error, const std::string& name) {
  const std::string reason = error.Detail().empty() ? error.Message() : error.Detail();
  const std::string file = std::filesystem::path(name).filename().string();
  const bool unread = dynamic_cast<const EFOpenError*>(&error) != nullptr;
  error.AboutFile(name, unread ? media::UnreadPictureReason(file, reason) : media::UndecodedPictureReason(file, reason));
}

// ---- libjpeg glue ----------------------------------------------------------------------------------
// libjpeg is C: its fatal errors leave through longjmp back to the function that called setjmp. The
// functions that call setjmp below hold only trivially destructible locals, so nothing is skipped.

enum class Failure { kNone, kLibrary, kTooManyScans, kTooManyBlocks };

struct ErrorManager {
  jpeg_error_mgr pub;  // first member: libjpeg sees a jpeg_error_mgr*
  std::jmp_buf jump;
  Failure failure;
  int code;
  char text[JMSG_LENGTH_MAX];  // libjpeg's words for the fatal error
};

// The work bound: libjpeg calls the monitor before it decodes each row of a scan's MCUs, and after reading
// a scan's header before any of the scan's data, so a new scan is counted (and refused) before its work.
struct WorkMonitor {
  jpeg_progress_mgr pub;  // first member: libjpeg sees a jpeg_progress_mgr*
  const JpegLimits* limits;
  JpegWork* work;
};

[[noreturn]] void OnErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  err->failure = Failure::kLibrary;
  err->code = cinfo->err->msg_code;
  (*cinfo->err->format_message)(cinfo, err->text);
  std::longjmp(err->jump, 1);
}

void OnEmitMessage(j_common_ptr, int) {}  // warnings and traces are ignored
void OnOutputMessage(j_common_ptr) {}

void OnProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  auto* monitor = reinterpret_cast<WorkMonitor*>(cinfo->progress);
  const ScanBound bound = CountScan(*reinterpret_cast<j_decompress_ptr>(cinfo), *monitor->limits, *monitor->work);
  if (bound == ScanBound::kWithin) return;
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  err->failure = bound == ScanBound::kScans ? Failure::kTooManyScans : Failure::kTooManyBlocks;
  std::longjmp(err->jump, 1);
}

struct Header {
  int width;
  int height;
  bool grayscale;
  bool progressive;
};

void Prepare(jpeg_decompress_struct* cinfo, ErrorManager* err) {
  cinfo->err = jpeg_std_error(&err->pub);
  err->pub.error_exit = OnErrorExit;
  err->pub.emit_message = OnEmitMessage;
  err->pub.output_message = OnOutputMessage;
  err->failure = Failure::kNone;
  err->code = 0;
  err->text[0] = '\0';
}

Header ToHeader(const jpeg_decompress_struct& cinfo) {
  return Header{static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height),
                cinfo.jpeg_color_space == JCS_GRAYSCALE, cinfo.progressive_mode != 0};
}

// Parses the header of `data`. Returns Failure::kNone and fills `header`, or the failure.
Failure ParseHeader(const std::uint8_t* data, std::size_t size, Header* header, int* code, std::string* words) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  Prepare(&cinfo, &err);
  if (setjmp(err.jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    *code = err.code;
    *words = err.text;
    return err.failure;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  *header = ToHeader(cinfo);
  jpeg_destroy_decompress(&cinfo);
  return Failure::kNone;
}

// Decodes `data` into `out` (allocated here once the size is known and found within the pixel bound),
// counting the work into `work`. Returns Failure::kNone, or the failure; `*too_large` tells a picture
// refused for its size.
Failure Decode(const std::uint8_t* data, std::size_t size, const JpegLimits& limits, QImage* out, int* code,
               std::string* words, bool* too_large, Header* header, JpegWork* work) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  WorkMonitor monitor;
  Prepare(&cinfo, &err);
  monitor.pub.progress_monitor = OnProgress;
  monitor.limits = &limits;
  monitor.work = work;
  if (setjmp(err.jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    *code = err.code;
    *words = err.text;
    return err.failure;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
  cinfo.progress = &monitor.pub;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));  // an empty input fails here
  jpeg_read_header(&cinfo, TRUE);
  *header = ToHeader(cinfo);
  if (static_cast<std::int64_t>(cinfo.image_width) * cinfo.image_height > limits.max_pixels) {
    *too_large = true;
    jpeg_destroy_decompress(&cinfo);
    return Failure::kNone;
  }
  // Library defaults throughout (1:1 scale, JDCT_ISLOW, fancy upsampling); only the output layout is
  // ours: B, G, R and an opaque alpha byte, which is QImage::Format_RGB32 in memory. Greyscale is
  // expanded to equal R, G and B.
  cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  *out = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), TBitmap::kFormat);
  if (out->isNull()) {
    *too_large = true;
    jpeg_destroy_decompress(&cinfo);
    return Failure::kNone;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out->scanLine(static_cast<int>(cinfo.output_scanline));
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return Failure::kNone;
}

[[noreturn]] void Raise(Failure failure, int code, const std::string& words, const JpegLimits& limits) {
  if (failure == Failure::kTooManyScans)
    throw EJPEG(media::JpegTooManyScansMessage(limits.max_scans));
  if (failure == Failure::kTooManyBlocks)
    throw EJPEG(media::JpegTooManyBlocksMessage(limits.max_scan_blocks));
  throw EJPEG(media::JpegErrorMessage(code), words);
}

[[noreturn]] void RaiseTooLarge(int width, int height, std::int64_t max_pixels) {
  throw EJPEG(media::JpegTooLargeMessage(width, height, max_pixels));
}

}  // namespace

QImage DecodeJpeg(std::span<const std::uint8_t> bytes, const JpegLimits& limits, JpegWork* work) {
  QImage pixels;
  int code = 0;
  std::string words;
  bool too_large = false;
  Header header{0, 0, false, false};
  JpegWork counted;
  const Failure failure =
      Decode(bytes.data(), bytes.size(), limits, &pixels, &code, &words, &too_large, &header, &counted);
  if (work) *work = counted;
  if (failure != Failure::kNone) Raise(failure, code, words, limits);
  if (too_large) RaiseTooLarge(header.width, header.height, limits.max_pixels);
  return pixels;
}

void TJPEGImage::LoadFromFile(const std::string& name) {
  try {
    LoadFromMemory(ReadWholeFile(name, limits_.max_file_bytes));
  } catch (Exception& error) {
    AddFileDetail(error, name);
    throw;
  }
  file_name_ = name;
}

void TJPEGImage::LoadFromMemory(std::span<const std::uint8_t> bytes) {
  Header header{0, 0, false, false};
  if (bytes.size() > limits_.max_file_bytes)
    throw EJPEG(media::JpegFileTooLargeMessage(bytes.size(), limits_.max_file_bytes));
  if (!bytes.empty()) {
    int code = 0;
    std::string words;
    const Failure failure = ParseHeader(bytes.data(), bytes.size(), &header, &code, &words);
    if (failure != Failure::kNone) Raise(failure, code, words, limits_);
    if (static_cast<std::int64_t>(header.width) * header.height > limits_.max_pixels)
      RaiseTooLarge(header.width, header.height, limits_.max_pixels);
  }
  data_.assign(bytes.begin(), bytes.end());
  file_name_.clear();
  width_ = header.width;
  height_ = header.height;
  grayscale_ = header.grayscale;
  progressive_ = header.progressive;
}

void TJPEGImage::AssignTo(TBitmap& target) const {
  try {
    DecodeInto(target);
  } catch (Exception& error) {
    if (!file_name_.empty()) AddFileDetail(error, file_name_);
    throw;
  }
}

void TJPEGImage::DecodeInto(TBitmap& target) const {
  last_work_ = JpegWork{};
  target.SetImage(DecodeJpeg(data_, limits_, &last_work_));
}

void TJPEGImage::SetMaxPixels(std::int64_t pixels) {
  limits_.max_pixels = std::clamp<std::int64_t>(pixels, 1, kMaxPixels);
}

}  // namespace forms
