// libjpeg decompression into packed RGB for the picture tool's tests.
#include "jpeg_decode.h"

#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

namespace pellarin::picture::test {
namespace {

// Decodes a JPEG into packed RGB and turns libjpeg's fatal errors into exceptions. DecodeJpegFile
// owns the file, the image and the message buffer, while Decode runs libjpeg and fills them. A
// fatal error jumps from OnFatal back into Decode, which returns false, and the throw comes only
// after the file is closed.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnFatal(j_common_ptr cinfo) {
  // Valid because pub is the first member, so its address is also that of the whole ErrorManager.
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Plain C objects only between setjmp and longjmp; the pixels go into a buffer owned by the caller.
bool Decode(std::FILE* file, std::vector<std::uint8_t>& pixels, int& width, int& height, char* message) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnFatal;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  // Set after jpeg_read_header, which fills in the defaults, and before jpeg_start_decompress,
  // which acts on it.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  width = int(cinfo.output_width);
  height = int(cinfo.output_height);
  pixels.resize(std::size_t(width) * std::size_t(height) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Rows have no padding: at width 4, row 2 starts at byte 2 * 4 * 3 = 24.
    JSAMPROW row = pixels.data() + std::size_t(cinfo.output_scanline) * std::size_t(width) * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

Rgb DecodeJpegFile(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw std::runtime_error("cannot open " + path.string());
  Rgb image;
  char message[JMSG_LENGTH_MAX];
  const bool ok = Decode(file, image.pixels, image.width, image.height, message);
  std::fclose(file);
  if (!ok) throw std::runtime_error(path.string() + ": " + message);
  return image;
}

}  // namespace pellarin::picture::test
