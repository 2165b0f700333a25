// TControl: the position, size and visibility properties every control of the forms layer shares.
#pragma once

#include <QWidget>

namespace forms {

// Mixed into a Qt widget class: properties named as the program uses them, in pixels from the
// parent's client area.
template <class QtWidget>
class TControl : public QtWidget {
 public:
  using QtWidget::QtWidget;

  int Left() const { return this->x(); }
  int Top() const { return this->y(); }
  int Width() const { return this->width(); }
  int Height() const { return this->height(); }
  void SetLeft(int left) { this->move(left, this->y()); }
  void SetTop(int top) { this->move(this->x(), top); }
  void SetWidth(int width) { this->resize(width, this->height()); }
  void SetHeight(int height) { this->resize(this->width(), height); }
  void SetBounds(int left, int top, int width, int height) { this->setGeometry(left, top, width, height); }

  bool Enabled() const { return this->isEnabled(); }
  void SetEnabled(bool enabled) { this->setEnabled(enabled); }
  bool Visible() const { return this->isVisible(); }
  void SetVisible(bool visible) { this->setVisible(visible); }
  void Show() { this->show(); }
  void Hide() { this->hide(); }
};

// A new control of type Control on `parent`, at the given place.
template <class Control>
Control* Create(QWidget* parent, int left, int top, int width, int height) {
  auto* control = new Control(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

}  // namespace forms
