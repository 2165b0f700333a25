// ImageView: painting the picture, the click rule, cursor and tooltip.
#include "image_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include "accessible.h"
#include "application.h"

namespace forms {
namespace {

// The accessible face of a ImageView: its name from the view's provider. A view with a click handler (set
// once, when the view is made) is a button for its whole life (screen readers keep the first role they see of an object), enabled
// while it takes clicks; only then does it offer its one action, Press, which clicks it. Any other
// view is a graphic with no action.
class ImageAccessible : public QAccessibleWidget {
 public:
  explicit ImageAccessible(ImageView* image) : QAccessibleWidget(image, QAccessible::Graphic) {}

  QAccessible::Role role() const override { return Image()->OnClick() ? QAccessible::Button : QAccessible::Graphic; }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && Image()->AccessibleName()) return Image()->AccessibleName()();
    return QAccessibleWidget::text(t);
  }

  QStringList actionNames() const override {
    return TakesClicks() ? QStringList{pressAction()} : QStringList{};
  }
  void doAction(const QString& action) override {
    if (action == pressAction() && TakesClicks() && Image()->isVisible()) Image()->Click();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  ImageView* Image() const { return static_cast<ImageView*>(widget()); }
  // As for the mouse: only an enabled view with a handler is clicked.
  bool TakesClicks() const { return Image()->OnClick() && Image()->isEnabled(); }
};

QAccessibleInterface* ImageAccessibleFactory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("forms::ImageView") && object && object->isWidgetType()) {
    return new ImageAccessible(static_cast<ImageView*>(object));
  }
  return nullptr;
}

}  // namespace

ImageView::ImageView(QWidget* parent) : ControlBase<QWidget>(parent) {
  InstallAccessibleFactory("ImageView", ImageAccessibleFactory);
  setCursor(ToCursorShape(cursor_));
}

void ImageView::SetPicture(const Bitmap& picture) {
  picture_.Assign(picture);
  update();
}

void ImageView::SetCenter(bool center) {
  center_ = center;
  update();
}

void ImageView::SetCursor(CursorShape cursor) {
  cursor_ = cursor;
  setCursor(ToCursorShape(cursor));
}

void ImageView::SetHint(const QString& hint) {
  hint_ = hint;
  ApplyToolTip();
}

void ImageView::SetShowHint(bool show) {
  show_hint_ = show;
  ApplyToolTip();
}

void ImageView::ApplyToolTip() { setToolTip(show_hint_ ? hint_ : QString()); }

void ImageView::SetOnPaintOver(PaintOverHandler handler) {
  on_paint_over_ = std::move(handler);
  update();
}

void ImageView::paintEvent(QPaintEvent*) {
  if (picture_.Empty() && !on_paint_over_) return;
  QPainter painter(this);
  if (!picture_.Empty()) {
    QPoint origin(0, 0);
    if (center_) origin = QPoint((width() - picture_.Width()) / 2, (height() - picture_.Height()) / 2);
    painter.drawImage(origin, picture_.Image());
  }
  if (on_paint_over_) on_paint_over_(painter, rect());
}

void ImageView::mousePressEvent(QMouseEvent* event) {
  // Qt delivers the release to the widget pressed on, wherever it happens.
  if (event->button() == Qt::LeftButton) left_pressed_ = true;
  event->accept();
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton || !left_pressed_) return;
  left_pressed_ = false;
  const QPointF at = event->position();
  if (!rect().contains(QPoint(qFloor(at.x()), qFloor(at.y())))) return;
  Click();
}

void ImageView::Click() { RunHandler(on_click_, this); }

// The second press of a double click starts no new click: a double click gives one OnClick.
void ImageView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void ImageView::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void ImageView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange && !isEnabled()) left_pressed_ = false;
  ControlBase<QWidget>::changeEvent(event);
}

void ImageView::hideEvent(QHideEvent* event) {
  left_pressed_ = false;
  ControlBase<QWidget>::hideEvent(event);
}

}  // namespace forms
