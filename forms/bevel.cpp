// Bevel: paints a one-pixel box outline, dark at the top and left and light at the bottom and right when lowered.
#include "bevel.h"

#include <QPainter>
#include <QPalette>

namespace forms {

Bevel::Bevel(QWidget* parent) : ControlBase<QWidget>(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
  setFocusPolicy(Qt::NoFocus);
}

void Bevel::SetShape(BevelShape shape) {
  shape_ = shape;
  update();
}

void Bevel::SetStyle(BevelStyle style) {
  style_ = style;
  update();
}

void Bevel::paintEvent(QPaintEvent*) {
  if (width() < 1 || height() < 1) return;
  QPainter painter(this);
  const QColor shadow = palette().color(QPalette::Dark);
  const QColor highlight = palette().color(QPalette::Light);
  const QColor top_left = style_ == BevelStyle::kLowered ? shadow : highlight;
  const QColor bottom_right = style_ == BevelStyle::kLowered ? highlight : shadow;
  const int r = width() - 1, b = height() - 1;
  painter.setPen(top_left);
  painter.drawLine(0, 0, r > 0 ? r - 1 : 0, 0);
  painter.drawLine(0, 0, 0, b > 0 ? b - 1 : 0);
  painter.setPen(bottom_right);
  painter.drawLine(r, 0, r, b);
  painter.drawLine(0, b, r, b);
}

}  // namespace forms
