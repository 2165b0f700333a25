// Text reference rendering (QPainter on an image) and the ink comparison against a screenshot region.
#include "text_reference.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <map>
#include <vector>

namespace e2e {
namespace {

using Mask = std::vector<std::vector<bool>>;

// Ink of the shot's region: pixels at least half as far from the region's most common colour as the
// farthest one (antialiased edges count as a reference drawn at half coverage does).
Mask ShotInk(const QImage& shot, const QRect& region) {
  std::map<QRgb, int> counts;
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x) ++counts[shot.pixel(x, y) | 0xFF000000u];
  const QRgb background =
      std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  auto distance = [&](int x, int y) {
    const QRgb p = shot.pixel(region.left() + x, region.top() + y);
    return std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
           std::abs(qBlue(p) - qBlue(background));
  };
  int farthest = 0;
  for (int y = 0; y < region.height(); ++y)
    for (int x = 0; x < region.width(); ++x) farthest = std::max(farthest, distance(x, y));
  Mask ink(static_cast<size_t>(region.height()), std::vector<bool>(static_cast<size_t>(region.width())));
  for (int y = 0; y < region.height(); ++y)
    for (int x = 0; x < region.width(); ++x)
      ink[static_cast<size_t>(y)][static_cast<size_t>(x)] = farthest > 60 && 2 * distance(x, y) >= farthest;
  return ink;
}

// Ink of the text drawn black on white from the top-left corner, as a label draws it.
Mask ReferenceInk(const QString& text, const Lettering& lettering, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QFont font(lettering.family);
  font.setPixelSize(lettering.pixel_size);
  font.setBold(lettering.bold);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignTop, text);
  }
  Mask ink(static_cast<size_t>(size.height()), std::vector<bool>(static_cast<size_t>(size.width())));
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) ink[static_cast<size_t>(y)][static_cast<size_t>(x)] = qGray(image.pixel(x, y)) < 128;
  return ink;
}

}  // namespace

double TextMatch(const QImage& shot, const QRect& region, const QString& text, const Lettering& lettering) {
  if (shot.isNull() || !shot.rect().contains(region)) return 0;
  const Mask seen = ShotInk(shot, region);
  const Mask want = ReferenceInk(text, lettering, region.size());
  const int h = region.height(), w = region.width();
  double best = 0;
  for (int dy = -4; dy <= 4; ++dy) {
    for (int dx = -4; dx <= 4; ++dx) {
      int both = 0, either = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const int ry = y - dy, rx = x - dx;
          const bool r = ry >= 0 && ry < h && rx >= 0 && rx < w && want[static_cast<size_t>(ry)][static_cast<size_t>(rx)];
          const bool s = seen[static_cast<size_t>(y)][static_cast<size_t>(x)];
          both += r && s;
          either += r || s;
        }
      }
      if (either > 0) best = std::max(best, static_cast<double>(both) / either);
    }
  }
  return best;
}

}  // namespace e2e
