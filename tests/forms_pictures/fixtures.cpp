// Test fixtures for pictures: writing JPEGs with libjpeg, clips with the media writer, scratch directories.
#include "fixtures.h"

#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <jpeglib.h>

#include "avi.h"

namespace fixtures {

namespace {

// Builds the inputs of the picture tests: JPEG streams through libjpeg's compressor, RLE8 clips
// through the media writer, and bitmaps whose pixels tell their own position. Colours travel as
// 32-bit words with red, green and blue at shifts 16, 8 and 0, where Channel cuts them out.
// MakeStrip paints tiles and hands them to EncodeJpeg; TileShown goes the other way, from a
// decoded bitmap back to a tile index. ScopedWorkDir moves the working directory, so relative
// names given to WriteFile land in its scratch folder while it lives.
int Channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

}  // namespace

Bytes EncodeJpeg(int width, int height, const PixelFn& pixel, const JpegOptions& options) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);  // a fixture that cannot be written ends the test run
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  jpeg_mem_dest(&cinfo, &out, &out_size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = options.grey ? 1 : options.cmyk ? 4 : 3;
  cinfo.in_color_space = options.grey ? JCS_GRAYSCALE : options.cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  cinfo.arith_code = options.arithmetic ? TRUE : FALSE;
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  for (int c = 0; c < cinfo.num_components && !options.subsampled; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  std::vector<jpeg_scan_info> scans;
  if (options.bit_plane_scans > 0) {
    for (int k = 0; k < 64; ++k)
      for (int c = 0; c < cinfo.num_components; ++c)
        for (int al = 7; al >= 0 && static_cast<int>(scans.size()) < options.bit_plane_scans; --al)
          scans.push_back({1, {c, 0, 0, 0}, k, k, al == 7 ? 0 : al + 1, al});
    cinfo.scan_info = scans.data();
    cinfo.num_scans = static_cast<int>(scans.size());
  } else if (options.many_scans) {
    for (int c = 0; c < cinfo.num_components; ++c) scans.push_back({1, {c, 0, 0, 0}, 0, 0, 0, 0});
    for (int c = 0; c < cinfo.num_components; ++c)
      for (int k = 1; k < 64; ++k) {
        scans.push_back({1, {c, 0, 0, 0}, k, k, 0, 2});
        scans.push_back({1, {c, 0, 0, 0}, k, k, 2, 1});
        scans.push_back({1, {c, 0, 0, 0}, k, k, 1, 0});
      }
    cinfo.scan_info = scans.data();
    cinfo.num_scans = static_cast<int>(scans.size());
  } else if (options.progressive) {
    jpeg_simple_progression(&cinfo);
  }
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(cinfo.input_components));
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = pixel(x, y);
      if (options.grey) {
        row[static_cast<std::size_t>(x)] = static_cast<JSAMPLE>(Channel(rgb, 8));
      } else {
        const std::size_t n = static_cast<std::size_t>(cinfo.input_components);
        row[n * static_cast<std::size_t>(x)] = static_cast<JSAMPLE>(Channel(rgb, 16));
        row[n * static_cast<std::size_t>(x) + 1] = static_cast<JSAMPLE>(Channel(rgb, 8));
        row[n * static_cast<std::size_t>(x) + 2] = static_cast<JSAMPLE>(Channel(rgb, 0));
        if (options.cmyk) row[n * static_cast<std::size_t>(x) + 3] = 255;
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  Bytes bytes(out, out + out_size);
  jpeg_destroy_compress(&cinfo);
  std::free(out);
  return bytes;
}

// Red changes with each index, green every 8 and blue every 72. Index 75 gives red 106, green 16,
// blue 156. Blue fits its byte up to index 215.
std::uint32_t TileColor(int index) {
  const int red = 16 + (index % 8) * 30;
  const int green = 16 + (index / 8 % 9) * 26;
  const int blue = 96 + (index / 72) * 60;
  return 0xFF000000u | static_cast<std::uint32_t>(red << 16 | green << 8 | blue);
}

std::uint32_t LowerRowsColor(int x) { return (x / 40) % 2 == 0 ? 0xFFF0F0F0u : 0xFF0A0A0Au; }

Bytes MakeStrip(int width, int height, const JpegOptions& options) {
  return EncodeJpeg(
      width, height, [](int x, int y) { return y < 40 ? TileColor(x / 40) : LowerRowsColor(x); }, options);
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
  return true;
}

int TileShown(const forms::Bitmap& picture, int tolerance) {
  if (picture.Width() != 40 || picture.Height() != 40) return -1;
  const std::uint32_t centre = picture.Pixel(20, 20);
  int found = -1;
  for (int i = 0; i < 200 && found < 0; ++i)
    if (Near(centre, TileColor(i), tolerance)) found = i;
  if (found < 0) return -1;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (!Near(picture.Pixel(x, y), TileColor(found), tolerance)) return -1;
  return found;
}

std::uint32_t ClipColor(int index) {
  if (index == 0) return 0xFF000000u | kKey;
  if (index == 255) return 0xFF000000u | kNearKey;
  // Index 100 gives 0xFF649B4D. The fixed blue of 77 keeps these entries apart from both key
  // colours.
  return 0xFF000000u | static_cast<std::uint32_t>(index << 16 | (255 - index) << 8 | 77);
}

Bytes MakeClip(int width, int height, int frames, std::uint32_t micro_sec_per_frame, const PatternFn& pattern) {
  media::Rle8Clip clip;
  clip.width = width;
  clip.height = height;
  clip.micro_sec_per_frame = micro_sec_per_frame;
  for (int i = 0; i < 256; ++i) clip.palette[static_cast<std::size_t>(i)] = ClipColor(i) & 0xFFFFFFu;
  for (int f = 0; f < frames; ++f) {
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) frame[static_cast<std::size_t>(y * width + x)] = pattern(x, y, f);
    clip.frames.push_back(std::move(frame));
  }
  return media::WriteRle8Clip(clip);
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream failed, so this one check covers opening as well as writing.
  if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteText(const std::string& path, const std::string& text) { WriteFile(path, Bytes(text.begin(), text.end())); }

ScopedWorkDir::ScopedWorkDir() : previous_(QDir::currentPath()) {
  if (!dir_.isValid() || !QDir::setCurrent(dir_.path())) throw std::runtime_error("no scratch directory");
}

// Runs before dir_ is destroyed, so the process has left the folder by the time it is removed.
ScopedWorkDir::~ScopedWorkDir() { QDir::setCurrent(previous_); }

std::string ScopedWorkDir::Path(const std::string& name) const { return (dir_.path() + "/").toStdString() + name; }

// Unique while x and y are below 4096: Mark(41, 1) is 0xFF029001.
std::uint32_t Mark(int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x << 12 | y); }

forms::Bitmap Patterned(int width, int height) {
  forms::Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, Mark(x, y));
  }
  return bitmap;
}

}  // namespace fixtures
