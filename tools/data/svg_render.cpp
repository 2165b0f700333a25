// QSvgRenderer behind SvgArt; every render is antialiased and starts from a cleared image.
#include "svg_render.h"

#include <stdexcept>

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace pellarin::data {

struct SvgArt::Impl {
  QSvgRenderer renderer;
  // Kept for the messages of errors that come up after loading.
  QString path;
};

SvgArt::SvgArt(const QString& path) : impl_(new Impl) {
  impl_->path = path;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    // The destructor doesn't run when a constructor throws, so both failure paths must free impl_
    // themselves.
    delete impl_;
    throw std::runtime_error("cannot read " + path.toStdString());
  }
  if (!impl_->renderer.load(file.readAll()) || !impl_->renderer.isValid()) {
    delete impl_;
    throw std::runtime_error("not a valid SVG drawing: " + path.toStdString());
  }
}

SvgArt::~SvgArt() { delete impl_; }

// The drawing is stretched to the whole width and height, so a size of other proportions distorts
// it. Painting happens in premultiplied form and the result is converted to plain ARGB32.
QImage SvgArt::Render(int width, int height) const {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is read again.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    impl_->renderer.render(&painter, QRectF(0, 0, width, height));
  }
  return image.convertToFormat(QImage::Format_ARGB32);
}

// Here the soft edges blend into the background colour, and the result has no alpha channel.
QImage SvgArt::Render(int width, int height, QColor background) const {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(background);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    impl_->renderer.render(&painter, QRectF(0, 0, width, height));
  }
  return image;
}

bool SvgArt::HasElement(const QString& id) const { return impl_->renderer.elementExists(id); }

QRectF SvgArt::ElementBounds(const QString& id) const {
  if (!HasElement(id)) throw std::runtime_error("no element '" + id.toStdString() + "' in " + impl_->path.toStdString());
  return impl_->renderer.boundsOnElement(id);
}

// Draws over what the image already holds without clearing it, so several elements can be layered
// by successive calls.
void SvgArt::RenderElement(QImage& image, const QString& id, const QTransform& transform) const {
  if (!HasElement(id)) throw std::runtime_error("no element '" + id.toStdString() + "' in " + impl_->path.toStdString());
  const QRectF view = impl_->renderer.viewBoxF();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Maps the view box onto the whole image: a box 320 wide on an image 640 wide gives a scale of
  // 2.
  painter.scale(image.width() / view.width(), image.height() / view.height());
  painter.translate(-view.topLeft());
  // Combined with the mapping above instead of replacing it, so transform acts first and in the
  // drawing's units: at scale 2, a shift by 10 moves the element 20 pixels.
  painter.setTransform(transform, true);
  // Asking for the element's own bounds draws it unscaled, in place; the painter's transform moves it.
  // (The layers that are drawn this way carry no transform of their own in the drawing.)
  impl_->renderer.render(&painter, id, impl_->renderer.boundsOnElement(id));
}

}  // namespace pellarin::data
