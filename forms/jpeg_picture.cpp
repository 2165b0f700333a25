// JpegPicture: reading the file without blocking, header parsing and decoding through libjpeg with the one error manager.
#include "jpeg_picture.h"

#include <QImage>
#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <utility>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "bitmap.h"
#include "error_manager.h"
#include "error_texts.h"
#include "errors.h"
#include "load_errors.h"
#include "scan_work.h"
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
    throw EFOpenError(pellarin::ui::errors::CannotOpenFile(name), e.what());
  }
}

// Gives an error raised for the file `name` its detail: the folder, the file and the reason, which is the
// detail the raiser gave (the reader's or libjpeg's words) or else the message.
void AddFileDetail(Exception& error, const std::string& name) {
  const std::string reason = error.Detail().empty() ? error.Message() : error.Detail();
  const std::string file = std::filesystem::path(name).filename().string();
  const bool unread = dynamic_cast<const EFOpenError*>(&error) != nullptr;
  error.AboutFile(name, unread ? pellarin::ui::errors::UnreadPictureReason(file, reason) : pellarin::ui::errors::UndecodedPictureReason(file, reason));
}

// ---- libjpeg glue ----------------------------------------------------------------------------------
// libjpeg is C: its fatal errors, and the work monitor's stops, leave through longjmp back to the function that
// called setjmp (jpeg/error_manager.h). The functions that call setjmp below hold only trivially destructible
// locals, so nothing is skipped. Warnings are ignored: a file cut short still decodes.

struct Header {
  int width;
  int height;
  bool grayscale;
  bool progressive;
};

Header ToHeader(const jpeg_decompress_struct& cinfo) {
  return Header{static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height),
                cinfo.jpeg_color_space == JCS_GRAYSCALE, cinfo.progressive_mode != 0};
}

// Parses the header of `data`. Returns Stop::kNone and fills `header`, or why it stopped.
jpeg::Stop ParseHeader(const std::uint8_t* data, std::size_t size, Header* header, int* code, std::string* words) {
  jpeg_decompress_struct cinfo;
  jpeg::ErrorManager err;
  cinfo.err = jpeg::UseErrorManager(err);
  if (setjmp(err.jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    *code = err.code;
    *words = err.message;
    return err.stop;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  *header = ToHeader(cinfo);
  jpeg_destroy_decompress(&cinfo);
  return jpeg::Stop::kNone;
}

// Decodes `data` into `out` (allocated here once the size is known and found within the pixel bound),
// counting the work into `work`. Returns Stop::kNone, or why it stopped; `*too_large` tells a picture
// refused for its size.
jpeg::Stop Decode(const std::uint8_t* data, std::size_t size, const media::JpegLimits& limits, QImage* out, int* code,
                  std::string* words, bool* too_large, Header* header, media::JpegWork* work) {
  jpeg_decompress_struct cinfo;
  jpeg::ErrorManager err;
  jpeg::WorkMonitor monitor;
  cinfo.err = jpeg::UseErrorManager(err);
  if (setjmp(err.jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    *code = err.code;
    *words = err.message;
    return err.stop;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
  jpeg::WatchWork(cinfo, monitor, limits, *work);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));  // an empty input fails here
  jpeg_read_header(&cinfo, TRUE);
  *header = ToHeader(cinfo);
  if (static_cast<std::int64_t>(cinfo.image_width) * cinfo.image_height > limits.max_pixels) {
    *too_large = true;
    jpeg_destroy_decompress(&cinfo);
    return jpeg::Stop::kNone;
  }
  // Library defaults throughout (1:1 scale, JDCT_ISLOW, fancy upsampling); only the output layout is
  // ours: B, G, R and an opaque alpha byte, which is QImage::Format_RGB32 in memory. Greyscale is
  // expanded to equal R, G and B.
  cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  *out = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), Bitmap::kFormat);
  if (out->isNull()) {
    *too_large = true;
    jpeg_destroy_decompress(&cinfo);
    return jpeg::Stop::kNone;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out->scanLine(static_cast<int>(cinfo.output_scanline));
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return jpeg::Stop::kNone;
}

[[noreturn]] void Raise(jpeg::Stop stop, int code, const std::string& words, const media::JpegLimits& limits) {
  if (stop == jpeg::Stop::kTooManyScans)
    throw EJPEG(pellarin::ui::errors::JpegTooManyScans(limits.max_scans));
  if (stop == jpeg::Stop::kTooManyBlocks)
    throw EJPEG(pellarin::ui::errors::JpegTooManyBlocks(limits.max_scan_blocks));
  throw EJPEG(pellarin::ui::errors::JpegError(code), words);
}

[[noreturn]] void RaiseTooLarge(int width, int height, std::int64_t max_pixels) {
  throw EJPEG(pellarin::ui::errors::JpegTooLarge(width, height, max_pixels));
}

}  // namespace

QImage DecodeJpeg(std::span<const std::uint8_t> bytes, const media::JpegLimits& limits, media::JpegWork* work) {
  QImage pixels;
  int code = 0;
  std::string words;
  bool too_large = false;
  Header header{0, 0, false, false};
  media::JpegWork counted;
  const jpeg::Stop stop =
      Decode(bytes.data(), bytes.size(), limits, &pixels, &code, &words, &too_large, &header, &counted);
  if (work) *work = counted;
  if (stop != jpeg::Stop::kNone) Raise(stop, code, words, limits);
  if (too_large) RaiseTooLarge(header.width, header.height, limits.max_pixels);
  return pixels;
}

void JpegPicture::LoadFromFile(const std::string& name) {
  try {
    LoadFromMemory(ReadWholeFile(name, limits_.max_file_bytes));
  } catch (Exception& error) {
    AddFileDetail(error, name);
    throw;
  }
  file_name_ = name;
}

void JpegPicture::LoadFromMemory(std::span<const std::uint8_t> bytes) {
  Header header{0, 0, false, false};
  if (bytes.size() > limits_.max_file_bytes)
    throw EJPEG(pellarin::ui::errors::JpegFileTooLarge(bytes.size(), limits_.max_file_bytes));
  if (!bytes.empty()) {
    int code = 0;
    std::string words;
    const jpeg::Stop stop = ParseHeader(bytes.data(), bytes.size(), &header, &code, &words);
    if (stop != jpeg::Stop::kNone) Raise(stop, code, words, limits_);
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

void JpegPicture::AssignTo(Bitmap& target) const {
  try {
    DecodeInto(target);
  } catch (Exception& error) {
    if (!file_name_.empty()) AddFileDetail(error, file_name_);
    throw;
  }
}

void JpegPicture::DecodeInto(Bitmap& target) const {
  last_work_ = media::JpegWork{};
  target.SetImage(DecodeJpeg(data_, limits_, &last_work_));
}

void JpegPicture::SetMaxPixels(std::int64_t pixels) {
  limits_.max_pixels = std::clamp<std::int64_t>(pixels, 1, kMaxPixels);
}

}  // namespace forms
