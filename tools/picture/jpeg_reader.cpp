// DecodeJpeg: libjpeg with the one error manager (jpeg/), warnings about lost data made fatal, the memory and work bounds
// checked from the header and at every new scan, DCT scaling, Exif orientation and the ICC profile.
#include "jpeg_reader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
// jerror.h after it: its list of codes depends on jpeglib.h's configuration.
#include <jerror.h>

#include <QByteArray>
#include <QColorSpace>

#include "error_manager.h"
#include "exif.h"
#include "failure.h"
#include "scan_work.h"
#include "error_texts.h"
#include "file_detail_texts.h"

namespace pellarin::picture {
namespace {

// libjpeg is C: its fatal errors, and the stops of the error manager and the work monitor (jpeg/), leave through
// longjmp back to the function that called setjmp. That function holds only trivially destructible locals, so
// nothing is skipped. Warnings that lose data end the decode (a picture partly or wholly blank is refused).

// Which bound the header alone breaks, before libjpeg allocates anything large.
enum class TooLarge { kNo, kDecoderMemory, kWork, kOutput };

struct Outcome {
  jpeg::Stop stop = jpeg::Stop::kNone;
  TooLarge too_large = TooLarge::kNo;
  int orientation = 1;
  int code = 0;                        // libjpeg's message code, for a stop of libjpeg's own
  char message[JMSG_LENGTH_MAX] = {};  // and its words
  JOCTET* icc = nullptr;               // malloc'ed by libjpeg, freed by the caller in every case
  unsigned int icc_size = 0;
};

std::int64_t RoundUp(std::int64_t value, std::int64_t step) { return (value + step - 1) / step * step; }

void CountBlocks(const jpeg_decompress_struct& cinfo, JpegCounts* counts) {
  std::int64_t blocks = 0;
  std::int64_t buffered = 0;  // blocks as libjpeg's whole-image coefficient buffer rounds them
  for (int c = 0; c < cinfo.num_components; ++c) {
    const jpeg_component_info& comp = cinfo.comp_info[c];
    blocks += std::int64_t{comp.width_in_blocks} * comp.height_in_blocks;
    buffered += RoundUp(comp.width_in_blocks, comp.h_samp_factor) * RoundUp(comp.height_in_blocks, comp.v_samp_factor);
  }
  counts->blocks = blocks;
  counts->decoder_bytes = jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&cinfo))
                              ? buffered * DCTSIZE2 * std::int64_t{sizeof(JCOEF)}
                              : 0;
}

// CMYK as Adobe writes it (inverted, so 255 is no ink) to RGB, as the usual viewers show it.
void CmykToRgb(const JSAMPLE* cmyk, JDIMENSION width, QRgb* out) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
    const int k = cmyk[3];
    out[x] = qRgb(cmyk[0] * k / 255, cmyk[1] * k / 255, cmyk[2] * k / 255);
  }
}

void DecodeWithLibjpeg(std::span<const std::uint8_t> bytes, int kept_side, const media::JpegLimits& limits, JpegCounts* counts,
                       QImage* image, Outcome* outcome) {
  jpeg_decompress_struct cinfo;
  jpeg::ErrorManager guard;
  jpeg::WorkMonitor progress;
  cinfo.err = jpeg::UseErrorManager(guard, jpeg::WarningRule::kDataLossStops);
  if (setjmp(guard.jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    outcome->stop = guard.stop;
    outcome->code = guard.code;
    std::memcpy(outcome->message, guard.message, sizeof guard.message);
    *image = QImage();
    return;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = static_cast<long>(media::kMaxDecoderBytes);
  jpeg::WatchWork(cinfo, progress, limits, *counts);
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);  // Exif
  jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);  // ICC profile
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  counts->width = static_cast<int>(cinfo.image_width);
  counts->height = static_cast<int>(cinfo.image_height);
  CountBlocks(cinfo, counts);

  cinfo.scale_num = 1;
  cinfo.scale_denom = static_cast<unsigned int>(media::ScaleDenominator(cinfo.image_width, cinfo.image_height, kept_side));
  counts->scale_denominator = static_cast<int>(cinfo.scale_denom);
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;  // BGRX is QImage::Format_RGB32 in memory
  jpeg_calc_output_dimensions(&cinfo);
  const std::int64_t output_pixels = std::int64_t{cinfo.output_width} * cinfo.output_height;
  outcome->too_large = counts->decoder_bytes > media::kMaxDecoderBytes ? TooLarge::kDecoderMemory
                       : counts->blocks > limits.max_scan_blocks        ? TooLarge::kWork
                       : output_pixels > limits.max_pixels              ? TooLarge::kOutput
                                                                        : TooLarge::kNo;
  if (outcome->too_large != TooLarge::kNo) {
    jpeg_destroy_decompress(&cinfo);
    return;
  }
  // The profile lands in the caller's Outcome at once, which frees it however the decode ends.
  if (!jpeg_read_icc_profile(&cinfo, &outcome->icc, &outcome->icc_size)) outcome->icc = nullptr;
  for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker; marker = marker->next) {
    if (marker->marker == JPEG_APP0 + 1 && outcome->orientation == 1)
      outcome->orientation = ExifOrientation({marker->data, marker->data_length});
  }

  counts->started = true;
  jpeg_start_decompress(&cinfo);
  *image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), QImage::Format_RGB32);
  if (image->isNull()) {
    outcome->too_large = TooLarge::kOutput;
    jpeg_destroy_decompress(&cinfo);
    return;
  }
  JSAMPARRAY cmyk_row =
      cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, cinfo.output_width * 4, 1)
           : nullptr;
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW row = cmyk ? cmyk_row[0] : image->scanLine(y);
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
      // Only a suspending data source returns short; ours holds the whole file.
      guard.stop = jpeg::Stop::kDataLost;
      std::snprintf(outcome->message, sizeof outcome->message, "%s", pellarin::ui::file_details::kNoMoreRows);
      break;
    }
    if (cmyk) CmykToRgb(cmyk_row[0], cinfo.output_width, reinterpret_cast<QRgb*>(image->scanLine(y)));
  }
  if (guard.stop == jpeg::Stop::kNone) jpeg_finish_decompress(&cinfo);
  outcome->stop = guard.stop;
  jpeg_destroy_decompress(&cinfo);
}

}  // namespace

QImage DecodeJpeg(std::span<const std::uint8_t> bytes, int kept_side, const media::JpegLimits& limits, JpegCounts* counts) {
  JpegCounts own;
  JpegCounts& c = counts ? *counts : own;
  c = JpegCounts{};
  QImage image;
  Outcome outcome;
  DecodeWithLibjpeg(bytes, kept_side, limits, &c, &image, &outcome);
  QByteArray icc;
  if (outcome.icc) {
    icc = QByteArray(reinterpret_cast<const char*>(outcome.icc), static_cast<qsizetype>(outcome.icc_size));
    std::free(outcome.icc);
  }
  switch (outcome.too_large) {
    case TooLarge::kNo:
      break;
    case TooLarge::kDecoderMemory:
      throw Failure(pellarin::ui::errors::DecoderMemoryReason(c.width, c.height, c.decoder_bytes, media::kMaxDecoderBytes));
    case TooLarge::kWork:
      throw Failure(pellarin::ui::errors::DecodingWorkReason(c.width, c.height, c.blocks, limits.max_scan_blocks));
    case TooLarge::kOutput:
      throw Failure(pellarin::ui::errors::PictureMemoryReason(c.width, c.height, limits.max_pixels * 4));
  }
  const std::string library = pellarin::ui::file_details::LibjpegSaid(outcome.message);
  switch (outcome.stop) {
    case jpeg::Stop::kNone:
      break;
    case jpeg::Stop::kLibrary:
      if (outcome.code == JERR_NO_BACKING_STORE || outcome.code == JERR_OUT_OF_MEMORY)
        throw Failure(pellarin::ui::file_details::JpegNeedsMoreMemory(c.width, c.height, media::kMaxDecoderBytes));
      throw Failure(pellarin::ui::file_details::JpegUndecodable(library));
    case jpeg::Stop::kDataLost:
      throw Failure(pellarin::ui::errors::CutShortJpegReason() + library);
    case jpeg::Stop::kTooManyScans:
      throw Failure(pellarin::ui::errors::TooManyScansReason(limits.max_scans));
    case jpeg::Stop::kTooManyBlocks:
      throw Failure(pellarin::ui::errors::ScanWorkReason(c.width, c.height, c.scans, c.scan_blocks, limits.max_scan_blocks));
  }
  if (!icc.isEmpty()) {
    const QColorSpace space = QColorSpace::fromIccProfile(icc);
    if (space.isValid()) image.setColorSpace(space);
  }
  return TurnUpright(image, outcome.orientation);
}

}  // namespace pellarin::picture
