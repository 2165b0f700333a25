// png_corpus: writes the hostile PNGs of fuzz/corpus/png, built by png_builder, as the fuzzer's seeds.
// Usage: png_corpus FUZZ_CORPUS_DIR (fuzz/corpus); writes png/hostile_*.png.
#include <cstdio>
#include <fstream>
#include <string>

#include "png_builder.h"

namespace {

bool Write(const std::string& path, const pellarin::picture::test::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::fprintf(stderr, "png_corpus: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pellarin::picture::test;
  if (argc != 2) {
    std::fprintf(stderr, "usage: png_corpus FUZZ_CORPUS_DIR\n");
    return 2;
  }
  const std::string png = std::string(argv[1]) + "/png/hostile_";
  const Bytes rows = Rows(64, 64 * 3);
  Bytes short_data = rows;
  short_data.resize(rows.size() / 2);
  const bool ok = Write(png + "text_bomb_4_chunks_of_2MB.png", TextBomb(4, std::size_t{2} << 20)) &&
                  Write(png + "profile_bomb_3_chunks_of_4MB.png", ProfileBomb(3, std::size_t{4} << 20)) &&
                  Write(png + "image_data_cut_short.png", BuildPng(Header(64, 64, 8, 2), Deflate(short_data))));
  return ok ? 0 : 1;
}
