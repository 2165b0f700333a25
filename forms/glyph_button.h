// GlyphButton: a push button with a glyph left of its caption and a kind that gives caption, glyph and click behaviour.
#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <utility>

#include "control.h"
#include "types.h"

namespace forms {

enum class GlyphButtonKind { kCustom, kOk, kHelp, kClose };

// The icon of a glyph strip of num_glyphs images: the first for the enabled look, the second for the disabled.
// With `source`, the glyph's SVG drawing (a resource), a screen scaled by other than 1 gets the drawing rendered at
// its own pixel size (the disabled look made from it), so the glyph is as sharp as the rest of the window; at
// scale 1 the strip's images are shown as they are.
QIcon GlyphIcon(const QPixmap& glyph, int num_glyphs, const QString& source = {});
// Gives a button that is not a GlyphButton (a message box's OK) the built-in glyph of a kind.
void UseKindGlyph(QAbstractButton& button, GlyphButtonKind kind);

class GlyphButton : public ControlBase<QPushButton> {
  Q_OBJECT

 public:
  explicit GlyphButton(QWidget* parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }

  // GlyphButtonKind::kOk: "OK", the OK glyph, the window's default button; a click sets the window's ModalResult
  // to mrOk, then runs OnClick. GlyphButtonKind::kHelp: "&Help", the help glyph; a click runs OnClick (no control
  // has a help context). GlyphButtonKind::kClose: "&Close", the close glyph; a click closes the window and runs no
  // handler. GlyphButtonKind::kCustom: caption and glyph of its own; a click runs OnClick.
  GlyphButtonKind Kind() const { return kind_; }
  void SetKind(GlyphButtonKind kind);

  // A strip of NumGlyphs equal images side by side: the first shown while enabled, the second
  // while disabled.
  // `source`: the glyph's SVG drawing, for scaled screens (see GlyphIcon).
  void SetGlyph(const QPixmap& glyph, int num_glyphs = 1, const QString& source = {});
  const QPixmap& Glyph() const { return glyph_; }
  int NumGlyphs() const { return num_glyphs_; }

  bool Default() const { return isDefault(); }
  void SetDefault(bool on) { setDefault(on); }

  // The result a click sets on the window (GlyphButtonKind::kOk: 1, the OK result; others: 0, none).
  int ModalResult() const { return modal_result_; }
  void SetModalResult(int result) { modal_result_ = result; }

  void SetTabOrder(int order);

  // The click handler, as on every control that takes clicks.
  const NotifyHandler& OnClick() const { return on_click_; }
  void SetOnClick(NotifyHandler handler) { on_click_ = std::move(handler); }

  // The accelerator key of the caption (the letter after "&"), or 0.
  int AcceleratorKey() const;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Clicked();

  GlyphButtonKind kind_ = GlyphButtonKind::kCustom;
  QPixmap glyph_;
  int num_glyphs_ = 1;
  int modal_result_ = 0;
  NotifyHandler on_click_;
};

}  // namespace forms
