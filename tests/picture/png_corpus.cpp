// png_corpus: writes the hostile PNGs of fuzz/corpus/png, built by png_builder, as the fuzzer's seeds.
// Usage: png_corpus FUZZ_CORPUS_DIR (fuzz/corpus); writes png/hostile_*.png.
#include <cstdio>
#include <exception>
#include <string>

#include "png_builder.h"
#include "support.h"

int main(int argc, char** argv) {
  using namespace pellarin::picture::test;
  if (argc != 2) {
    std::fprintf(stderr, "usage: png_corpus FUZZ_CORPUS_DIR\n");
    return 2;
  }
  const fs::path png = fs::path(argv[1]) / "png";
  Bytes short_data = Rows(64, 64 * 3);
  short_data.resize(short_data.size() / 2);
  try {
    WriteBytes(png / "hostile_text_bomb_4_chunks_of_2MB.png", TextBomb(4, std::size_t{2} << 20));
    WriteBytes(png / "hostile_profile_bomb_3_chunks_of_4MB.png", ProfileBomb(3, std::size_t{4} << 20));
    WriteBytes(png / "hostile_image_data_cut_short.png", BuildPng(Header(64, 64, 8, 2), Deflate(short_data)));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "png_corpus: %s\n", e.what());
    return 1;
  }
  return 0;
}
