// TBitBtn: kinds, glyph strips, synchronous accelerator and Enter clicks, and the click behaviour of each kind.
#include "bit_btn.h"

#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcutEvent>

#include "application.h"
#include "form.h"
#include "png.h"

namespace forms {

namespace {

QString GlyphResource(TBitBtnKind kind) {
  switch (kind) {
    case bkOK: return QStringLiteral(":/forms/ok.png");
    case bkHelp: return QStringLiteral(":/forms/help.png");
    case bkClose: return QStringLiteral(":/forms/close.png");
    case bkCustom: break;
  }
  return {};
}

// The built-in glyph strip of a kind: two 18 x 18 images; null when missing.
QPixmap KindGlyph(TBitBtnKind kind) { return QPixmap::fromImage(ReadPng(GlyphResource(kind))); }

}  // namespace

QIcon GlyphIcon(const QPixmap& glyph, int num_glyphs) {
  if (glyph.isNull()) return {};
  const int w = glyph.width() / num_glyphs;
  const int h = glyph.height();
  QIcon icon;
  icon.addPixmap(glyph.copy(0, 0, w, h), QIcon::Normal);
  // With one image, the style draws the disabled look from it.
  if (num_glyphs >= 2) icon.addPixmap(glyph.copy(w, 0, w, h), QIcon::Disabled);
  return icon;
}

void UseKindGlyph(QAbstractButton& button, TBitBtnKind kind) {
  const QPixmap glyph = KindGlyph(kind);
  if (glyph.isNull()) return;
  button.setIcon(GlyphIcon(glyph, 2));
  button.setIconSize(QSize(glyph.width() / 2, glyph.height()));
}

TBitBtn::TBitBtn(QWidget* parent) : TControl<QPushButton>(parent) {
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QPushButton::clicked, this, [this] { Clicked(); });
}

void TBitBtn::SetKind(TBitBtnKind kind) {
  kind_ = kind;
  switch (kind) {
    case bkOK: setText(QStringLiteral("OK")); break;
    case bkHelp: setText(QStringLiteral("&Help")); break;
    case bkClose: setText(QStringLiteral("&Close")); break;
    case bkCustom: break;
  }
  setDefault(kind == bkOK);
  modal_result_ = kind == bkOK ? 1 : 0;
  if (kind != bkCustom) {
    // The built-in glyphs are strips of two 18 x 18 images; a missing one leaves the button bare.
    const QPixmap glyph = KindGlyph(kind);
    SetGlyph(glyph, glyph.isNull() ? 1 : 2);
  }
}

void TBitBtn::SetGlyph(const QPixmap& glyph, int num_glyphs) {
  glyph_ = glyph;
  num_glyphs_ = num_glyphs < 1 ? 1 : num_glyphs;
  if (glyph.isNull()) {
    setIcon(QIcon());
    return;
  }
  setIcon(GlyphIcon(glyph, num_glyphs_));
  setIconSize(QSize(glyph.width() / num_glyphs_, glyph.height()));
}

void TBitBtn::SetTabOrder(int order) { forms::SetTabOrder(this, order); }

int TBitBtn::AcceleratorKey() const {
  const QKeySequence mnemonic = QKeySequence::mnemonic(text());
  if (mnemonic.isEmpty()) return 0;
  return mnemonic[0].key();
}

bool TBitBtn::event(QEvent* event) {
  if (event->type() == QEvent::Shortcut) {
    // Alt with the caption's letter: click now, not after Qt's animated press; the focus stays.
    if (isEnabled() && isVisible()) click();
    return true;
  }
  return TControl<QPushButton>::event(event);
}

void TBitBtn::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    click();
    event->accept();
    return;
  }
  if (enter) {
    // Enter with Shift, Ctrl or Alt clicks nothing.
    event->accept();
    return;
  }
  TControl<QPushButton>::keyPressEvent(event);
}

void TBitBtn::Clicked() {
  auto* form = qobject_cast<TForm*>(window());
  if (kind_ == bkClose) {
    if (form) form->Close();
    return;
  }
  if (form && modal_result_ != 0) form->SetModalResult(modal_result_);
  // bkHelp: no control of the program has a help context, so the handler always runs.
  RunHandler(on_click_, this);
}

}  // namespace forms
