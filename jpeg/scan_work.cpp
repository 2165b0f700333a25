// CountScan, ScanBlocks and the work monitor: the scans and blocks a JPEG decode has begun, held to its JpegLimits.
#include "scan_work.h"

#include "error_manager.h"

namespace jpeg {
namespace {

void OnProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  auto* monitor = reinterpret_cast<WorkMonitor*>(cinfo->progress);
  switch (CountScan(*reinterpret_cast<j_decompress_ptr>(cinfo), *monitor->limits, *monitor->work)) {
    case ScanBound::kWithin:
      return;
    case ScanBound::kScans:
      StopWith(cinfo, Stop::kTooManyScans);
    case ScanBound::kScanBlocks:
      StopWith(cinfo, Stop::kTooManyBlocks);
  }
}

}  // namespace

std::int64_t ScanBlocks(const jpeg_decompress_struct& cinfo) {
  return std::int64_t{cinfo.MCUs_per_row} * cinfo.MCU_rows_in_scan * cinfo.blocks_in_MCU;
}

ScanBound CountScan(const jpeg_decompress_struct& cinfo, const media::JpegLimits& limits, media::JpegWork& work) {
  if (cinfo.input_scan_number <= work.scans) return ScanBound::kWithin;
  work.scans = cinfo.input_scan_number;
  work.scan_blocks += ScanBlocks(cinfo);
  if (work.scans > limits.max_scans) return ScanBound::kScans;
  if (work.scan_blocks > limits.max_scan_blocks) return ScanBound::kScanBlocks;
  return ScanBound::kWithin;
}

void WatchWork(jpeg_decompress_struct& cinfo, WorkMonitor& monitor, const media::JpegLimits& limits,
               media::JpegWork& work) {
  monitor.pub.progress_monitor = OnProgress;
  monitor.limits = &limits;
  monitor.work = &work;
  cinfo.progress = &monitor.pub;
}

}  // namespace jpeg
