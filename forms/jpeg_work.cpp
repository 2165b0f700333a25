// CountScan and ScanBlocks: the scans and blocks a JPEG decode has begun, counted against its JpegLimits.
#include "jpeg_work.h"

namespace forms {

std::int64_t ScanBlocks(const jpeg_decompress_struct& cinfo) {
  return std::int64_t{cinfo.MCUs_per_row} * cinfo.MCU_rows_in_scan * cinfo.blocks_in_MCU;
}

ScanBound CountScan(const jpeg_decompress_struct& cinfo, const JpegLimits& limits, JpegWork& work) {
  if (cinfo.input_scan_number <= work.scans) return ScanBound::kWithin;
  work.scans = cinfo.input_scan_number;
  work.scan_blocks += ScanBlocks(cinfo);
  if (work.scans > limits.max_scans) return ScanBound::kScans;
  if (work.scan_blocks > limits.max_scan_blocks) return ScanBound::kScanBlocks;
  return ScanBound::kWithin;
}

}  // namespace forms
