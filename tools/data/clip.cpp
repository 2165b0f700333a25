// The piece's clip: the knight drawn layer by layer for each frame of a smooth loop, then one shared palette.
#include <cassert>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <unordered_map>

#include "art_set.h"
#include "quantize.h"
#include "svg_render.h"

namespace pellarin::data {
namespace {

QTransform RotateAbout(QPointF pivot, double degrees) {
  QTransform t;
  t.translate(pivot.x(), pivot.y());
  t.rotate(degrees);
  t.translate(-pivot.x(), -pivot.y());
  return t;
}

}  // namespace

// The drawing has the layers "mane", "head" and "base" (drawn in that order) and two invisible markers,
// "head-pivot" and "mane-pivot", around which the head nods and the mane sways. One loop is one breath:
// the head rises a little and nods, the mane follows a moment later.
std::vector<QImage> RenderKnightFrames(const QString& knight_svg) {
  const SvgArt art(knight_svg);
  const QPointF head_pivot = art.ElementBounds("head-pivot").center();
  const QPointF mane_pivot = art.ElementBounds("mane-pivot").center();
  std::vector<QImage> frames;
  for (int i = 0; i < kOverlayFrames; ++i) {
    const double phase = 2 * std::numbers::pi * i / kOverlayFrames;
    const double nod = 3.0 * std::sin(phase);
    const double lift = -0.5 * (1 - std::cos(phase));
    const double sway = 4.0 * std::sin(phase - 0.9);
    QTransform head = RotateAbout(head_pivot, nod);
    head *= QTransform::fromTranslate(0, lift);
    const QTransform mane = RotateAbout(mane_pivot, sway) * head;
    QImage frame(kTilePixels, kTilePixels, QImage::Format_RGB32);
    frame.fill(QColor::fromRgb(kClipBackground));
    art.RenderElement(frame, "mane", mane);
    art.RenderElement(frame, "head", head);
    art.RenderElement(frame, "base", QTransform());
    frames.push_back(frame);
  }
  return frames;
}

media::Rle8Clip QuantiseClip(const std::vector<QImage>& frames, std::uint32_t micro_sec_per_frame) {
  assert(!frames.empty());
  constexpr Colour background = kClipBackground | 0xFF000000u;
  // Index 0 is the background, exactly; the knight gets the other 255 entries.
  std::vector<Colour> ink;
  for (const QImage& f : frames) {
    for (int y = 0; y < f.height(); ++y) {
      for (int x = 0; x < f.width(); ++x) {
        const Colour c = f.pixel(x, y) | 0xFF000000u;
        if (c != background) ink.push_back(c);
      }
    }
  }
  std::vector<Colour> palette{background};
  for (Colour c : MedianCutPalette(ink, 255)) {
    // An averaged entry could land on the background exactly; nudge it so no knight pixel is keyed out.
    if (c == background) c ^= 1;
    palette.push_back(c);
  }
  media::Rle8Clip clip;
  clip.width = frames.front().width();
  clip.height = frames.front().height();
  clip.micro_sec_per_frame = micro_sec_per_frame;
  for (std::size_t i = 0; i < palette.size(); ++i) clip.palette[i] = palette[i] & 0xFFFFFFu;
  std::unordered_map<Colour, int> cache;
  for (const QImage& f : frames) {
    std::vector<std::uint8_t> indices;
    indices.reserve(std::size_t(clip.width) * std::size_t(clip.height));
    for (int y = 0; y < f.height(); ++y) {
      for (int x = 0; x < f.width(); ++x) {
        const Colour c = f.pixel(x, y) | 0xFF000000u;
        if (c == background) {
          indices.push_back(0);
          continue;
        }
        auto it = cache.find(c);
        if (it == cache.end()) it = cache.emplace(c, NearestIndex(palette, c, 1)).first;
        indices.push_back(std::uint8_t(it->second));
      }
    }
    clip.frames.push_back(std::move(indices));
  }
  return clip;
}

std::vector<QImage> ClipFramesAsImages(const media::Rle8Clip& clip) {
  std::vector<QImage> images;
  for (const auto& indices : clip.frames) {
    QImage image(clip.width, clip.height, QImage::Format_RGB32);
    for (int y = 0; y < clip.height; ++y) {
      for (int x = 0; x < clip.width; ++x) {
        image.setPixel(x, y, 0xFF000000u | clip.palette[indices[std::size_t(y * clip.width + x)]]);
      }
    }
    images.push_back(image);
  }
  return images;
}

}  // namespace pellarin::data
