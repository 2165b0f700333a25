// Label: a text label with its own font, alignment, word wrap and size that follows its text.
#pragma once

#include <QLabel>
#include <QString>

#include <QPointer>

#include "control.h"
#include "text_field.h"
#include "font.h"
#include "types.h"

namespace forms {

enum class TextAlignment { kLeft, kCenter, kRight };

class Label : public ControlBase<QLabel> {
  Q_OBJECT

 public:
  explicit Label(QWidget* parent = nullptr);

  // The given width is kept for word wrap even while the text is narrower. SetLeft, SetTop,
  // SetWidth and SetHeight come here too, so the size follows the text after each of them.
  void SetBounds(int left, int top, int width, int height) override;

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);

  void SetFontSpec(const TFontSpec& font);

  // With AutoSize on, the label takes its text's size after every change of text or font: the
  // left edge stays, so a left-aligned label widens to the right. With word wrap on, the width
  // stays and the height follows the lines.
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool on);
  bool WordWrap() const { return wordWrap(); }
  void SetWordWrap(bool on);
  TextAlignment Alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment);

  // A transparent label lets its parent show through; otherwise it fills its rectangle with Color
  // (by default pellarin::ui::kBtnFace, the window's own colour).
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on);
  TColor Color() const { return color_; }
  void SetColor(TColor color);

  // The text box this label names. Assistive technology reads the label as the box's name, and
  // the label sets its text on the box text's baseline: lower within its own rectangle (never
  // higher than its top), wherever either of them is placed.
  TextField* FocusControl() const { return focus_control_; }
  void SetFocusControl(TextField* edit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AdjustBounds();
  // How far the text is set below the label's top to sit on the focus control's baseline.
  int BaselineShift() const;

  int wrap_width_ = 0;
  bool auto_size_ = true;
  bool transparent_ = false;
  TextAlignment alignment_ = TextAlignment::kLeft;
  TColor color_ = pellarin::ui::kBtnFace;
  QPointer<TextField> focus_control_;
  // The same box as the object whose events the label watches: compared without a cast to TextField, which a
  // box that is being destroyed (and sends its last events) no longer is.
  QPointer<QObject> watched_;
};

}  // namespace forms
