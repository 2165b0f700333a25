// hostile_corpus: writes the hostile strips and clips into the fuzz corpora as regression inputs.
// Usage: hostile_corpus FUZZ_CORPUS_DIR (fuzz/corpus); writes graphics/hostile_* and avi/hostile_*.avi.
#include <cstdio>
#include <fstream>
#include <string>

#include "hostile_inputs.h"

namespace {

// Builds six fixed inputs in memory, three JPEG strips and three AVI clips, and stores each as a
// file below the directory given on the command line. Write reports a failure on stderr, and main
// turns it into exit code 1. The graphics and avi directories must already exist, since opening a
// file does not create them.
bool Write(const std::string& path, const hostile::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a late write error shows in the test below.
  out.close();
  if (!out) std::fprintf(stderr, "hostile_corpus: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hostile_corpus FUZZ_CORPUS_DIR\n");
    return 2;
  }
  const std::string graphics = std::string(argv[1]) + "/graphics/hostile_";
  const std::string avi = std::string(argv[1]) + "/avi/hostile_";
  // The && chain stops at the first failed write, and the later files are not touched.
  const bool ok = Write(graphics + "scan_bomb_4096_501", hostile::ScanBombJpeg(4096, 4096, 501)) &&
                  Write(graphics + "scan_bomb_2048_500", hostile::ScanBombJpeg(2048, 2048, 500)) &&
                  Write(graphics + "strip_501_scans", hostile::ScanBombJpeg(66 * 40, 40, 501)) &&
                  Write(avi + "chunk_indexed_17_times.avi", hostile::RepeatedChunkClip(4096, 17)) &&
                  Write(avi + "huge_empty_frames.avi", hostile::EmptyFramesClip(1024, 960, 17)) &&
                  Write(avi + "frame_every_microsecond.avi", hostile::FastClip(1, 17));
  return ok ? 0 : 1;
}
