// Rendering the SVG art sources with QtSvg: whole drawings, or single elements under a transform.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QTransform>
#include <vector>

namespace pellarin::data {

// Throws std::runtime_error when the file is missing or not valid SVG.
class SvgArt {
 public:
  explicit SvgArt(const QString& path);
  ~SvgArt();
  SvgArt(const SvgArt&) = delete;
  SvgArt& operator=(const SvgArt&) = delete;

  // The whole drawing scaled to width x height on a transparent (ARGB32) or given opaque background.
  QImage Render(int width, int height) const;
  QImage Render(int width, int height, QColor background) const;

  // One element of the drawing (by id) where it stands, moved by transform (in the drawing's own units) and
  // painted onto image, which is width x height pixels for the drawing's whole view box.
  void RenderElement(QImage& image, const QString& id, const QTransform& transform) const;
  bool HasElement(const QString& id) const;
  // An element's bounding box in the drawing's own units; throws when there is no such element.
  QRectF ElementBounds(const QString& id) const;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace pellarin::data
