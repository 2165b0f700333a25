// ControlBase: the position, size and visibility properties every control of the forms layer shares.
#pragma once

#include <QWidget>

namespace forms {

// Mixed into a Qt widget class: properties named as the program uses them, in pixels from the
// parent's client area. Every change of place or size goes through SetBounds and every change of
// visibility through Show or Hide; a control that reacts to them (a label that sizes itself to its
// text, a window that activates when shown) overrides those, and the rule then holds however the
// control is reached, also through a pointer to this base.
template <class QtWidget>
class ControlBase : public QtWidget {
 public:
  using QtWidget::QtWidget;

  int Left() const { return this->x(); }
  int Top() const { return this->y(); }
  int Width() const { return this->width(); }
  int Height() const { return this->height(); }
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  virtual void SetBounds(int left, int top, int width, int height) { this->setGeometry(left, top, width, height); }

  bool Enabled() const { return this->isEnabled(); }
  void SetEnabled(bool enabled) { this->setEnabled(enabled); }
  bool Visible() const { return this->isVisible(); }
  void SetVisible(bool visible) { visible ? Show() : Hide(); }
  virtual void Show() { this->show(); }
  virtual void Hide() { this->hide(); }
};

// A new control of type Control on `parent`, at the given place.
template <class Control>
Control* Create(QWidget* parent, int left, int top, int width, int height) {
  auto* control = new Control(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

}  // namespace forms
