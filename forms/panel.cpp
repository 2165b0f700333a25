// Panel: painting the bevels and the caption, swallowing the mouse.
#include "panel.h"

#include <QMouseEvent>
#include <QPainter>

namespace forms {

namespace {

// One bevel ring just inside `rect`; returns the rectangle inside it.
QRect DrawBevel(QPainter& painter, const QRect& rect, BevelCut cut, const QPalette& palette) {
  if (cut == BevelCut::kNone) return rect;
  const QColor light = palette.color(QPalette::Light);
  const QColor shadow = palette.color(QPalette::Dark);
  const QColor& top_left = cut == BevelCut::kRaised ? light : shadow;
  const QColor& bottom_right = cut == BevelCut::kRaised ? shadow : light;
  painter.setPen(top_left);
  painter.drawLine(rect.topLeft(), rect.topRight());
  painter.drawLine(rect.topLeft(), rect.bottomLeft());
  painter.setPen(bottom_right);
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  painter.drawLine(rect.topRight(), rect.bottomRight());
  return rect.adjusted(1, 1, -1, -1);
}

}  // namespace

Panel::Panel(QWidget* parent) : ControlBase<QWidget>(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Panel::SetBevelOuter(BevelCut cut) {
  bevel_outer_ = cut;
  update();
}

void Panel::SetBevelInner(BevelCut cut) {
  bevel_inner_ = cut;
  update();
}

void Panel::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void Panel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(pellarin::ui::kBtnFace, palette()));
  QRect inside = DrawBevel(painter, rect(), bevel_outer_, palette());
  inside = DrawBevel(painter, inside, bevel_inner_, palette());
  if (caption_.isEmpty()) return;
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(inside, Qt::AlignCenter, caption_);
}

// The panel's own mouse input is accepted and dropped: a press on the panel, or one that a disabled
// child has handed up to it, does nothing and does not reach the form.
void Panel::mousePressEvent(QMouseEvent* event) { event->accept(); }
void Panel::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void Panel::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void Panel::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

}  // namespace forms
