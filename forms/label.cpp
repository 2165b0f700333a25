// Label: plain-text caption, font spec, alignment, background and the size that follows the text.
#include "label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPalette>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace forms {
namespace {

// The lines `text` takes when wrapped at blanks within `width` pixels, as Qt wraps a label's plain text.
int WrappedLines(const QFont& font, int width, QString text) {
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  int lines = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    ++lines;
  }
  layout.endLayout();
  return std::max(lines, 1);
}

}  // namespace

Label::Label(QWidget* parent) : ControlBase<QLabel>(parent) {
  setTextFormat(Qt::PlainText);
  setMargin(0);
  setIndent(0);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::NoFocus);
}

void Label::SetBounds(int left, int top, int width, int height) {
  wrap_width_ = width;
  setGeometry(left, top, width, height);
  AdjustBounds();
}

void Label::SetCaption(const QString& caption) {
  setText(caption);
  AdjustBounds();
}

void Label::SetFontSpec(const TFontSpec& font) {
  ApplyFont(this, font);
  AdjustBounds();
}

void Label::SetAutoSize(bool on) {
  auto_size_ = on;
  AdjustBounds();
}

void Label::SetWordWrap(bool on) {
  setWordWrap(on);
  AdjustBounds();
}

void Label::SetAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  const Qt::Alignment horizontal = alignment == TextAlignment::kCenter        ? Qt::AlignHCenter
                                   : alignment == TextAlignment::kRight ? Qt::AlignRight
                                                                 : Qt::AlignLeft;
  setAlignment(horizontal | Qt::AlignTop);
  AdjustBounds();
}

void Label::SetTransparent(bool on) {
  transparent_ = on;
  setAutoFillBackground(!on);
  update();
}

void Label::SetColor(TColor color) {
  color_ = color;
  QPalette palette = this->palette();
  const QColor background = ToQColor(color, parentWidget() ? parentWidget()->palette() : palette);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Window, background);
  setPalette(palette);
}

void Label::SetFocusControl(TextField* edit) {
  if (focus_control_) focus_control_->removeEventFilter(this);
  focus_control_ = edit;
  watched_ = edit;
  setBuddy(edit);
  if (edit) edit->installEventFilter(this);
  AdjustBounds();
}

bool Label::eventFilter(QObject* watched, QEvent* event) {
  if (watched_ && watched == watched_.data()) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::FontChange || type == QEvent::StyleChange)
      AdjustBounds();
  }
  return ControlBase<QLabel>::eventFilter(watched, event);
}

int Label::BaselineShift() const {
  if (!focus_control_) return 0;
  const int box_baseline = focus_control_->mapTo(focus_control_->window(), QPoint(0, focus_control_->TextBaseline())).y();
  const int own_baseline = mapTo(window(), QPoint(0, QFontMetrics(font()).ascent())).y();
  return std::max(box_baseline - own_baseline, 0);
}

void Label::AdjustBounds() {
  const int shift = BaselineShift();
  if (contentsMargins().top() != shift) setContentsMargins(0, shift, 0, 0);
  if (!auto_size_) return;
  const QFontMetrics metrics(font());
  if (wordWrap()) {
    // The width stays; the lines' height counts no leading below the last line. (The height of a wrapped
    // bounding rectangle is no measure: Qt 6.4 counts the last line's leading in it, later versions need not.)
    const int w = std::max(wrap_width_ > 0 ? wrap_width_ : width(), 1);
    const int lines = WrappedLines(font(), w, text());
    resize(w, lines * metrics.lineSpacing() - metrics.leading() + shift);
    return;
  }
  // The left edge stays; for right-aligned labels the right edge stays.
  // An empty caption is measured as one blank, so the label keeps a line's height.
  const QString shown = text().isEmpty() ? QStringLiteral(" ") : text();
  const QSize size(metrics.horizontalAdvance(shown), metrics.height() + shift);
  const int left = alignment_ == TextAlignment::kRight ? x() + width() - size.width() : x();
  setGeometry(left, y(), size.width(), size.height());
}

}  // namespace forms
