// ImageView: a view that shows its own copy of a bitmap and raises OnClick for a left click inside it.
#pragma once

#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

#include "bitmap.h"
#include "control.h"
#include "types.h"

namespace forms {

// Paints its picture itself, so it looks the same enabled or disabled: at its own size from the
// top-left corner, or centred when Center is set; the rest of the view shows what lies beneath.
// A click is a left press on the enabled view followed by the left release inside it; OnClick runs
// once, on the release, and a double click gives one. Right and middle buttons give no click. A
// disabled view gets no mouse input at all (Qt hands it to the parent) and its cursor is not shown.
class ImageView : public ControlBase<QWidget> {
  Q_OBJECT

 public:
  explicit ImageView(QWidget* parent = nullptr);

  const Bitmap& Picture() const { return picture_; }
  // The view takes a copy of `picture`; later changes to `picture` do not reach it. Repainted later.
  void SetPicture(const Bitmap& picture);

  bool Center() const { return center_; }
  void SetCenter(bool center);

  CursorShape Cursor() const { return cursor_; }
  void SetCursor(CursorShape cursor);

  QString Hint() const { return hint_; }
  void SetHint(const QString& hint);
  bool ShowHint() const { return show_hint_; }
  void SetShowHint(bool show);

  const NotifyHandler& OnClick() const { return on_click_; }
  void SetOnClick(NotifyHandler handler) { on_click_ = std::move(handler); }
  // What a click does: runs OnClick with the view as sender; an error it raises goes to the error
  // box. The mouse's click and assistive technology's Press both come here.
  void Click();

  // What assistive technology announces for the view: a name computed when it is asked for, since
  // what the view stands for may change at any click. Without one, the widget's accessible name
  // serves. A view with a click handler is a button, whether it takes clicks or not, so that its role
  // never changes (set the handler when the view is made); while it is enabled it offers one action,
  // Press, which clicks it (Click). A view without a handler is a graphic with no action.
  using AccessibleNameProvider = std::function<QString()>;
  const AccessibleNameProvider& AccessibleName() const { return accessible_name_; }
  void SetAccessibleName(AccessibleNameProvider provider) { accessible_name_ = std::move(provider); }

  // Drawn over the picture, after it, with the view's own painter on the view's whole area: text and shapes
  // drawn there are rendered at the screen's own resolution, whatever the window's scale. It runs at every
  // repaint of the view; a handler that draws nothing leaves the view as the picture alone paints it.
  using PaintOverHandler = std::function<void(QPainter& painter, const QRect& area)>;
  void SetOnPaintOver(PaintOverHandler handler);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ApplyToolTip();

  Bitmap picture_;
  bool center_ = false;
  CursorShape cursor_ = CursorShape::kDefault;
  QString hint_;
  bool show_hint_ = false;
  bool left_pressed_ = false;
  NotifyHandler on_click_;
  AccessibleNameProvider accessible_name_;
  PaintOverHandler on_paint_over_;
};

}  // namespace forms
