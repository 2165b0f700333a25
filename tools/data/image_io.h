// Writing images and bytes to files in a form that does not change from run to run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include <QImage>

namespace pellarin::data {

// PNG bytes of the image as it stands (indexed images stay indexed), with a fixed 72 dpi and no text chunks.
std::vector<std::uint8_t> EncodePng(QImage image);

// Writes the bytes to the file, creating its parent directories. Throws std::runtime_error on failure.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
void WritePng(const std::filesystem::path& path, const QImage& image);

// Nearest-neighbour enlargement, for looking at pixels.
QImage Enlarge(const QImage& image, int factor);

}  // namespace pellarin::data
