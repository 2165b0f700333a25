// DisabledLook: the greyed look of a disabled button glyph, for the glyphs in data/ and those drawn at a screen's own size.
#include "glyph_look.h"

#include <algorithm>

#include <QPainter>

namespace glyphs {

// The disabled look of a glyph: its shape kept, colour gone, drawn flat grey over a faint white
// shadow one pixel down and to the right, as greyed-out buttons are on the classic desktop.
QImage DisabledLook(const QImage& enabled) {
  const QImage src = enabled.convertToFormat(QImage::Format_ARGB32);
  QImage grey(src.size(), QImage::Format_ARGB32);
  QImage shadow(src.size(), QImage::Format_ARGB32);
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) {
      const QRgb c = src.pixel(x, y);
      // A hard edge, as the classic greyed glyph has: its few colours go to the greys, not to soft edges.
      const int a = qAlpha(c) >= 96 ? 255 : 0;
      const int lum = (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
      // Dark ink turns shadow grey and light ink a pale grey, with a short soft step between: the outlines stay
      // readable in few colours while all colour is gone.
      const int step = std::clamp((lum - 100) * 255 / 90, 0, 255);
      const int g = 120 + step * 84 / 255;
      grey.setPixel(x, y, qRgba(g, g, g, a));
      shadow.setPixel(x, y, qRgba(255, 255, 255, a));
    }
  }
  QImage out(src.size(), QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.drawImage(1, 1, shadow);
  painter.drawImage(0, 0, grey);
  painter.end();
  return out;
}

}  // namespace glyphs
