// libjpeg decompression into RGB, independent of the game's decoder; libjpeg's errors through the one error manager (jpeg/).
#include "jpeg_decode.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <jpeglib.h>

#include "error_manager.h"

namespace pellarin::test_support {
namespace {

// Plain C objects only in this frame: the longjmp skips no destructor. out->rgb is sized before decoding starts.
bool Decode(const std::vector<std::uint8_t>& bytes, DecodedJpeg* out, char* message) {
  jpeg_decompress_struct cinfo;
  jpeg::ErrorManager err;
  cinfo.err = jpeg::UseErrorManager(err);
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  out->progressive = cinfo.progressive_mode != 0;
  out->components = cinfo.num_components;
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out->width = int(cinfo.output_width);
  out->height = int(cinfo.output_height);
  out->rgb.resize(std::size_t(out->width) * std::size_t(out->height) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out->rgb.data() + std::size_t(cinfo.output_scanline) * std::size_t(out->width) * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

DecodedJpeg DecodeJpeg(const std::vector<std::uint8_t>& bytes) {
  DecodedJpeg out;
  char message[JMSG_LENGTH_MAX];
  // The exception is thrown here, outside the frame that longjmp returns to, and message belongs
  // to this function so that the text outlasts Decode.
  if (!Decode(bytes, &out, message)) throw std::runtime_error(message);
  return out;
}

DecodedJpeg DecodeJpegFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  try {
    return DecodeJpeg(bytes);
  } catch (const std::runtime_error& error) {
    // Adds the path, which DecodeJpeg does not know.
    throw std::runtime_error(path.string() + ": " + error.what());
  }
}

}  // namespace pellarin::test_support
