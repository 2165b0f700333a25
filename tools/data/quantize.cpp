// Median-cut palette building and nearest-colour mapping, with every tie broken by a fixed rule.
#include "quantize.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <map>
#include <unordered_map>

namespace pellarin::data {
namespace {

// One distinct colour and the number of pixels that have it. The counts weigh both the choice of
// box and the averages.
struct Counted {
  std::array<int, 4> ch;  // a, r, g, b
  std::uint64_t count;
};

// Splits a colour into a, r, g, b and drops the hidden colour of fully transparent pixels:
// 0x80FF8040 gives 128, 255, 128, 64, but 0x00FF8040 gives four zeros.
std::array<int, 4> Channels(Colour c) {
  if ((c >> 24) == 0) return {0, 0, 0, 0};
  return {int(c >> 24), int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
}

// The inverse of Channels for values from 0 to 255. An alpha of 0 again gives plain 0, so
// transparency has a single spelling in histograms and palettes.
Colour Pack(const std::array<int, 4>& ch) {
  if (ch[0] == 0) return 0;
  return (Colour(ch[0]) << 24) | (Colour(ch[1]) << 16) | (Colour(ch[2]) << 8) | Colour(ch[3]);
}

// A box of distinct colours, [begin, end) in the shared colour vector.
struct Box {
  std::size_t begin, end;
};

// The range is the weighted one, so alpha can reach 510 where a colour channel reaches at most
// 255.
struct Spread {
  int channel;
  int range;
};

// Finds the channel along which the box is longest. Only a strictly larger range replaces the best
// so far, so ties go to the earlier channel in the order a, r, g, b.
Spread WidestChannel(const std::vector<Counted>& colours, const Box& box) {
  Spread best{0, -1};
  for (int ch = 0; ch < 4; ++ch) {
    int lo = 255, hi = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
      lo = std::min(lo, colours[i].ch[ch]);
      hi = std::max(hi, colours[i].ch[ch]);
    }
    // Alpha differences weigh double: a wrong alpha shows as a hole or a halo.
    const int range = (hi - lo) * (ch == 0 ? 2 : 1);
    if (range > best.range) best = {ch, range};
  }
  return best;
}

std::uint64_t Weight(const std::vector<Counted>& colours, const Box& box) {
  std::uint64_t w = 0;
  for (std::size_t i = box.begin; i < box.end; ++i) w += colours[i].count;
  return w;
}

// The mean colour of a box, each colour counted once per pixel and rounded to the nearest integer.
// Value 10 on three pixels and 13 on one sum to 43, and (43 + 2) / 4 gives 11.
Colour Average(const std::vector<Counted>& colours, const Box& box) {
  std::array<std::uint64_t, 4> sum{};
  std::uint64_t n = 0;
  for (std::size_t i = box.begin; i < box.end; ++i) {
    for (int ch = 0; ch < 4; ++ch) sum[ch] += std::uint64_t(colours[i].ch[ch]) * colours[i].count;
    n += colours[i].count;
  }
  assert(n > 0);
  std::array<int, 4> avg{};
  for (int ch = 0; ch < 4; ++ch) avg[ch] = int((sum[ch] + n / 2) / n);
  return Pack(avg);
}

// Squared distance, where alpha counts as much as three colour channels together. Opaque black
// against opaque white gives 3 * 255 * 255 = 195075, and at alpha 128 the same pair gives only 3 *
// 128 * 128 = 49152. The largest possible sum, 390150, fits an int. Because of the integer
// division, different colours of very low alpha can have distance 0.
int Distance(Colour a, Colour b) {
  const auto x = Channels(a), y = Channels(b);
  // Compare colours as they show over an average background: colour differences scaled by alpha, plus alpha itself.
  int d = 0;
  const int da = x[0] - y[0];
  d += 3 * da * da;
  for (int ch = 1; ch < 4; ++ch) {
    const int v = (x[ch] * x[0] - y[ch] * y[0]) / 255;
    d += v * v;
  }
  return d;
}

}  // namespace

std::vector<Colour> MedianCutPalette(const std::vector<Colour>& pixels, int max_colours) {
  assert(max_colours >= 1);
  // An ordered map lists the colours by value, which is what makes the palette independent of the
  // order of the pixels.
  std::map<Colour, std::uint64_t> histogram;
  for (Colour c : pixels) ++histogram[Pack(Channels(c))];
  std::vector<Counted> colours;
  colours.reserve(histogram.size());
  for (const auto& [c, n] : histogram) colours.push_back({Channels(c), n});
  if (colours.empty()) return {};
  // Few enough colours need no averaging: they are returned unchanged, in ascending order.
  if (colours.size() <= std::size_t(max_colours)) {
    std::vector<Colour> exact;
    for (const auto& c : colours) exact.push_back(Pack(c.ch));
    return exact;
  }

  // The boxes always split the whole vector into adjoining ranges. Sorting stays inside one box,
  // so the ranges of the others remain valid.
  std::vector<Box> boxes{{0, colours.size()}};
  while (boxes.size() < std::size_t(max_colours)) {
    // Split the box whose colours spread widest, weighted by how many pixels it stands for.
    std::size_t pick = boxes.size();
    // The score is the squared range times the pixel count: a range of 100 over 10 pixels scores
    // 100000 and beats a range of 30 over 100 pixels with 90000. pick equal to boxes.size() means
    // that none is chosen yet, and on equal scores the earlier box stays.
    double best = 0;
    for (std::size_t b = 0; b < boxes.size(); ++b) {
      if (boxes[b].end - boxes[b].begin < 2) continue;
      const Spread s = WidestChannel(colours, boxes[b]);
      const double score = double(s.range) * double(s.range) * double(Weight(colours, boxes[b]));
      if (pick == boxes.size() || score > best) pick = b, best = score;
    }
    if (pick == boxes.size()) break;
    const Box box = boxes[pick];
    const int ch = WidestChannel(colours, box).channel;
    std::stable_sort(colours.begin() + std::ptrdiff_t(box.begin), colours.begin() + std::ptrdiff_t(box.end),
                     [ch](const Counted& a, const Counted& b) {
                       // Colours that agree in the chosen channel are ordered by their packed
                       // value. As all colours are distinct, this leaves no ties, and the cut
                       // falls in the same place each run.
                       if (a.ch[ch] != b.ch[ch]) return a.ch[ch] < b.ch[ch];
                       return Pack(a.ch) < Pack(b.ch);
                     });
    // Cut at the weighted median, keeping at least one colour on each side.
    const std::uint64_t half = Weight(colours, box) / 2;
    std::uint64_t acc = 0;
    std::size_t cut = box.begin + 1;
    // The loop stops before the last colour, so the right side is never empty. Counts 5, 1, 1, 1
    // have half 4 and cut after the first colour; counts 1, 1, 1, 9 have half 6, never reach it,
    // and cut before the last.
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
      acc += colours[i].count;
      cut = i + 1;
      if (acc >= half) break;
    }
    boxes[pick] = {box.begin, cut};
    boxes.insert(boxes.begin() + std::ptrdiff_t(pick) + 1, Box{cut, box.end});
  }

  std::vector<Colour> palette;
  for (const Box& b : boxes) palette.push_back(Average(colours, b));
  // Rounded averages of different boxes can coincide, so the palette may end up shorter than
  // max_colours. Sorting brings equal entries together for std::unique and fixes the order of the
  // indices.
  std::sort(palette.begin(), palette.end());
  palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
  return palette;
}

// A linear search that ends early at distance 0. The strict comparison keeps the lowest index on
// ties.
int NearestIndex(const std::vector<Colour>& palette, Colour c, int first) {
  assert(first >= 0 && std::size_t(first) < palette.size());
  int best = first;
  int best_d = Distance(palette[std::size_t(first)], c);
  for (std::size_t i = std::size_t(first) + 1; i < palette.size() && best_d > 0; ++i) {
    const int d = Distance(palette[i], c);
    if (d < best_d) best = int(i), best_d = d;
  }
  return best;
}

namespace {

// The lines are read as 32-bit QRgb values, so the image must already be in Format_ARGB32.
std::vector<Colour> Pixels(const QImage& argb) {
  std::vector<Colour> pixels;
  pixels.reserve(std::size_t(argb.width()) * std::size_t(argb.height()));
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) pixels.push_back(line[x]);
  }
  return pixels;
}

// Writes argb into out from column x0: each pixel takes the nearest colour of own, stored as its index in all.
void MapInto(QImage& out, int x0, const QImage& argb, const std::vector<Colour>& own, const std::vector<Colour>& all) {
  // where[i] is the position in all of own[i]. Every colour of own must occur in all, or its index
  // would point past the end of the table.
  std::vector<int> where;
  for (Colour c : own) where.push_back(int(std::find(all.begin(), all.end(), c) - all.begin()));
  // The palette is searched once per distinct colour; further pixels of that colour take the
  // stored index.
  std::unordered_map<Colour, int> cache;
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    // out holds one byte per pixel, so all may have at most 256 entries, and x0 plus the width of
    // argb must not exceed the width of out.
    uchar* dst = out.scanLine(y) + x0;
    for (int x = 0; x < argb.width(); ++x) {
      const Colour c = Pack(Channels(line[x]));
      auto it = cache.find(c);
      if (it == cache.end()) it = cache.emplace(c, where[std::size_t(NearestIndex(own, c))]).first;
      dst[x] = uchar(it->second);
    }
  }
}

// The new image's pixels are uninitialised; the callers fill all of them through MapInto.
QImage Indexed(QSize size, const std::vector<Colour>& palette) {
  QImage out(size, QImage::Format_Indexed8);
  QList<QRgb> table;
  for (Colour c : palette) table.push_back(c);
  out.setColorTable(table);
  return out;
}

}  // namespace

QImage ReduceColours(const QImage& image, int max_colours) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  const std::vector<Colour> palette = MedianCutPalette(Pixels(argb), max_colours);
  QImage out = Indexed(argb.size(), palette);
  MapInto(out, 0, argb, palette, palette);
  return out;
}

QImage ReduceColoursSideBySide(const QImage& left, int left_colours, const QImage& right, int right_colours) {
  assert(left.height() == right.height());
  const QImage l = left.convertToFormat(QImage::Format_ARGB32), r = right.convertToFormat(QImage::Format_ARGB32);
  const std::vector<Colour> left_palette = MedianCutPalette(Pixels(l), left_colours);
  const std::vector<Colour> right_palette = MedianCutPalette(Pixels(r), right_colours);
  std::vector<Colour> palette = left_palette;
  // Left colours keep their indices and the right palette adds only what is new: three colours on
  // each side with one in common make five entries. The merged palette has to fit the 256 entries
  // of an indexed image.
  for (Colour c : right_palette) {
    if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
  }
  QImage out = Indexed(QSize(l.width() + r.width(), l.height()), palette);
  // Each half searches only its own palette, but both store indices into the merged one.
  MapInto(out, 0, l, left_palette, palette);
  MapInto(out, l.width(), r, right_palette, palette);
  return out;
}

}  // namespace pellarin::data
