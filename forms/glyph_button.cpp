// GlyphButton: kinds, glyph strips, synchronous accelerator and Enter clicks, and the click behaviour of each kind.
#include "glyph_button.h"

#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <utility>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcutEvent>

#include "application.h"
#include "button_kinds.h"
#include "form.h"
#include "glyph_look.h"
#include "png.h"

namespace forms {

namespace {

// A kind's caption, from the windows' tables.
QString KindText(pellarin::ui::ButtonKind kind) {
  const std::string_view caption = pellarin::ui::KindCaption(kind);
  return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

QString GlyphResource(GlyphButtonKind kind) {
  switch (kind) {
    case GlyphButtonKind::kOk: return QStringLiteral(":/forms/ok.png");
    case GlyphButtonKind::kHelp: return QStringLiteral(":/forms/help.png");
    case GlyphButtonKind::kClose: return QStringLiteral(":/forms/close.png");
    case GlyphButtonKind::kCustom: break;
  }
  return {};
}

// The SVG drawing of a kind's glyph, beside its strip.
QString GlyphSource(GlyphButtonKind kind) {
  QString strip = GlyphResource(kind);
  return strip.isEmpty() ? strip : strip.replace(QStringLiteral(".png"), QStringLiteral(".svg"));
}

// A glyph's icon: the strip's images at their own size, the drawing rendered at any other device size.
class GlyphEngine : public QIconEngine {
 public:
  GlyphEngine(QPixmap normal, QPixmap disabled, QString source)
      : normal_(std::move(normal)), disabled_(std::move(disabled)), source_(std::move(source)) {}

  QIconEngine* clone() const override { return new GlyphEngine(*this); }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    return normal_.size().scaled(size, Qt::KeepAspectRatio).boundedTo(size);
  }
  // `size` is in device pixels: QIcon asks for the logical size times the screen's scale.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    const bool disabled = mode == QIcon::Disabled;
    const QSize want = normal_.size().scaled(size, Qt::KeepAspectRatio);
    if (want == normal_.size() || source_.isEmpty() || want.isEmpty()) {
      const QPixmap& strip = disabled && !disabled_.isNull() ? disabled_ : normal_;
      return want == strip.size() || want.isEmpty() ? strip
                                                    : strip.scaled(want, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QImage drawn(want, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
      QSvgRenderer renderer(source_);
      QPainter painter(&drawn);
      painter.setRenderHint(QPainter::Antialiasing);
      renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(want)));
    }
    return QPixmap::fromImage(disabled ? glyphs::DisabledLook(drawn) : drawn);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal scale = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap pm = pixmap(rect.size() * scale, mode, state);
    pm.setDevicePixelRatio(scale);
    painter->drawPixmap(rect.topLeft(), pm);
  }

 private:
  QPixmap normal_, disabled_;
  QString source_;
};

// The built-in glyph strip of a kind: two 18 x 18 images; null when missing.
QPixmap KindGlyph(GlyphButtonKind kind) { return QPixmap::fromImage(ReadPng(GlyphResource(kind))); }

}  // namespace

QIcon GlyphIcon(const QPixmap& glyph, int num_glyphs, const QString& source) {
  if (glyph.isNull()) return {};
  const int w = glyph.width() / num_glyphs;
  const int h = glyph.height();
  if (!source.isEmpty()) {
    const QPixmap disabled = num_glyphs >= 2 ? glyph.copy(w, 0, w, h)
                                             : QPixmap::fromImage(glyphs::DisabledLook(glyph.copy(0, 0, w, h).toImage()));
    return QIcon(new GlyphEngine(glyph.copy(0, 0, w, h), disabled, source));
  }
  QIcon icon;
  icon.addPixmap(glyph.copy(0, 0, w, h), QIcon::Normal);
  // With one image, the style draws the disabled look from it.
  if (num_glyphs >= 2) icon.addPixmap(glyph.copy(w, 0, w, h), QIcon::Disabled);
  return icon;
}

void UseKindGlyph(QAbstractButton& button, GlyphButtonKind kind) {
  const QPixmap glyph = KindGlyph(kind);
  if (glyph.isNull()) return;
  button.setIcon(GlyphIcon(glyph, 2, GlyphSource(kind)));
  button.setIconSize(QSize(glyph.width() / 2, glyph.height()));
}

GlyphButton::GlyphButton(QWidget* parent) : ControlBase<QPushButton>(parent) {
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QPushButton::clicked, this, [this] { Clicked(); });
}

void GlyphButton::SetKind(GlyphButtonKind kind) {
  kind_ = kind;
  switch (kind) {
    case GlyphButtonKind::kOk: setText(KindText(pellarin::ui::ButtonKind::kOK)); break;
    case GlyphButtonKind::kHelp: setText(KindText(pellarin::ui::ButtonKind::kHelp)); break;
    case GlyphButtonKind::kClose: setText(KindText(pellarin::ui::ButtonKind::kClose)); break;
    case GlyphButtonKind::kCustom: break;
  }
  setDefault(kind == GlyphButtonKind::kOk);
  modal_result_ = kind == GlyphButtonKind::kOk ? 1 : 0;
  if (kind != GlyphButtonKind::kCustom) {
    // The built-in glyphs are strips of two 18 x 18 images; a missing one leaves the button bare.
    const QPixmap glyph = KindGlyph(kind);
    SetGlyph(glyph, glyph.isNull() ? 1 : 2, GlyphSource(kind));
  }
}

void GlyphButton::SetGlyph(const QPixmap& glyph, int num_glyphs, const QString& source) {
  glyph_ = glyph;
  num_glyphs_ = num_glyphs < 1 ? 1 : num_glyphs;
  if (glyph.isNull()) {
    setIcon(QIcon());
    return;
  }
  setIcon(GlyphIcon(glyph, num_glyphs_, source));
  setIconSize(QSize(glyph.width() / num_glyphs_, glyph.height()));
}

void GlyphButton::SetTabOrder(int order) { forms::SetTabOrder(this, order); }

int GlyphButton::AcceleratorKey() const {
  const QKeySequence mnemonic = QKeySequence::mnemonic(text());
  if (mnemonic.isEmpty()) return 0;
  return mnemonic[0].key();
}

bool GlyphButton::event(QEvent* event) {
  if (event->type() == QEvent::Shortcut) {
    // Alt with the caption's letter: click now, not after Qt's animated press; the focus stays.
    if (isEnabled() && isVisible()) click();
    return true;
  }
  return ControlBase<QPushButton>::event(event);
}

void GlyphButton::keyPressEvent(QKeyEvent* event) {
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
  ControlBase<QPushButton>::keyPressEvent(event);
}

void GlyphButton::Clicked() {
  auto* form = qobject_cast<Form*>(window());
  if (kind_ == GlyphButtonKind::kClose) {
    if (form) form->Close();
    return;
  }
  if (form && modal_result_ != 0) form->SetModalResult(modal_result_);
  // GlyphButtonKind::kHelp: no control of the program has a help context, so the handler always runs.
  RunHandler(on_click_, this);
}

}  // namespace forms
