// media/rle8.cpp: BI_RLE8 coding of palettized pictures and decoding of RLE8 bitmaps onto a picture.
#include "rle8.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "avi.h"
#include "file_detail_texts.h"

namespace media {
namespace {

namespace details = pellarin::ui::file_details;

constexpr int kMaxCount = 255;   // longest run or absolute group one code can carry
constexpr int kMinAbsolute = 3;  // counts 0 … 2 after an escape mean end of line, end of bitmap and skip
constexpr int kMergeGap = 4;     // unchanged stretches shorter than this are recoded rather than skipped

// Length of the run of equal values starting at p[i], at most kMaxCount.
int RunAt(const std::uint8_t* p, int i, int n) {
  int j = i + 1;
  while (j < n && j - i < kMaxCount && p[j] == p[i]) ++j;
  return j - i;
}

// Codes n pixels as encoded runs (count, index) and absolute groups (0, count, indices…, pad to a word).
void CodeSpan(std::vector<std::uint8_t>& out, const std::uint8_t* p, int n) {
  int i = 0;
  while (i < n) {
    const int run = RunAt(p, i, n);
    if (run >= kMinAbsolute) {
      out.push_back(static_cast<std::uint8_t>(run));
      out.push_back(p[i]);
      i += run;
      continue;
    }
    int j = i;
    while (j < n && j - i < kMaxCount && RunAt(p, j, n) < kMinAbsolute) ++j;
    const int literal = j - i;
    if (literal >= kMinAbsolute) {
      out.push_back(0);
      out.push_back(static_cast<std::uint8_t>(literal));
      out.insert(out.end(), p + i, p + j);
      if (literal % 2) out.push_back(0);
    } else {  // too short for an absolute group: short runs
      for (int k = i; k < j;) {
        const int short_run = RunAt(p, k, j);
        out.push_back(static_cast<std::uint8_t>(short_run));
        out.push_back(p[k]);
        k += short_run;
      }
    }
    i = j;
  }
}

void EndOfLine(std::vector<std::uint8_t>& out) {
  out.push_back(0);
  out.push_back(0);
}

void EndOfBitmap(std::vector<std::uint8_t>& out) {
  out.push_back(0);
  out.push_back(1);
}

// Moves right by dx and up (to later bitmap rows) by dy with as many skip codes as the counts need.
void Skip(std::vector<std::uint8_t>& out, int dx, int dy) {
  while (dx > 0 || dy > 0) {
    const int a = std::min(dx, kMaxCount), b = std::min(dy, kMaxCount);
    out.insert(out.end(), {0, 2, static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)});
    dx -= a;
    dy -= b;
  }
}

[[maybe_unused]] bool Checked(std::span<const std::uint8_t> picture, int width, int height) {
  return width > 0 && height > 0 && picture.size() == static_cast<std::size_t>(width) * height;
}

}  // namespace

std::vector<std::uint8_t> EncodeRle8Key(std::span<const std::uint8_t> picture, int width, int height) {
  assert(Checked(picture, width, height));
  std::vector<std::uint8_t> out;
  for (int line = 0; line < height; ++line) {  // bitmap line 0 is the bottom row of the picture
    CodeSpan(out, picture.data() + static_cast<std::size_t>(height - 1 - line) * width, width);
    if (line + 1 < height) EndOfLine(out);
  }
  EndOfBitmap(out);
  return out;
}

std::vector<std::uint8_t> EncodeRle8Delta(std::span<const std::uint8_t> previous, std::span<const std::uint8_t> picture,
                                          int width, int height) {
  assert(Checked(picture, width, height) && previous.size() == picture.size());
  std::vector<std::uint8_t> out;
  int x = 0, line = 0;  // where the decoder stands
  for (int l = 0; l < height; ++l) {
    const std::size_t row = static_cast<std::size_t>(height - 1 - l) * width;
    const std::uint8_t* now = picture.data() + row;
    const std::uint8_t* before = previous.data() + row;
    int s = 0;
    while (true) {
      while (s < width && now[s] == before[s]) ++s;
      if (s == width) break;
      // A changed stretch: extend it over short unchanged gaps.
      int e = s + 1;
      while (true) {
        while (e < width && now[e] != before[e]) ++e;
        int g = e;
        while (g < width && now[g] == before[g]) ++g;
        if (g < width && g - e < kMergeGap) {
          e = g;
          continue;
        }
        break;
      }
      // Move the decoder to (s, l).
      if (l == line) {
        Skip(out, s - x, 0);
      } else if (s >= x) {
        Skip(out, s - x, l - line);
      } else {
        EndOfLine(out);
        Skip(out, s, l - line - 1);
      }
      CodeSpan(out, now + s, e - s);
      x = e;
      line = l;
      s = e;
    }
  }
  EndOfBitmap(out);
  return out;
}

void DecodeRle8(std::span<const std::uint8_t> data, int width, int height, std::span<std::uint8_t> picture) {
  assert(Checked(picture, width, height));
  std::size_t at = 0;
  int x = 0, line = 0;
  auto next = [&](const char* what) {
    if (at >= data.size()) throw ClipError(details::Rle8EndsInside(what));
    return data[at++];
  };
  auto put = [&](std::uint8_t index) {
    if (x < width) picture[static_cast<std::size_t>(height - 1 - line) * width + x++] = index;
  };
  while (at < data.size() && line < height) {
    const std::uint8_t count = data[at++];
    if (count != 0) {
      const std::uint8_t index = next(details::kRun);
      for (int i = 0; i < count && x < width; ++i) put(index);
      continue;
    }
    const std::uint8_t code = next(details::kEscape);
    if (code == 0) {  // end of line
      x = 0;
      ++line;
    } else if (code == 1) {  // end of bitmap
      return;
    } else if (code == 2) {  // skip right and up
      const int dx = next(details::kSkip), dy = next(details::kSkip);
      if (x + dx > width || line + dy >= height) throw ClipError(details::kRle8SkipLeaves);
      x += dx;
      line += dy;
    } else {  // absolute group, padded to a word
      const std::size_t padded = code + (code & 1u);
      if (data.size() - at < code) throw ClipError(details::Rle8EndsInside(details::kAbsoluteGroup));
      for (int i = 0; i < code; ++i) put(data[at + i]);
      at += std::min(padded, data.size() - at);
    }
  }
}

}  // namespace media
