// TEdit: read-only line edit on the window's colour; the focus arrives without selecting the text unless AutoSelect.
#include "edit.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>

#include "form.h"

namespace forms {

TEdit::TEdit(QWidget* parent) : TControl<QLineEdit>(parent) {
  setReadOnly(true);
  setFocusPolicy(Qt::StrongFocus);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette palette = this->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
  setPalette(palette);
}

void TEdit::SetText(const QString& text) {
  setText(text);
  setCursorPosition(0);
}

void TEdit::SetTabOrder(int order) { forms::SetTabOrder(this, order); }

int TEdit::TextBaseline() const {
  // QLineEdit sets top-aligned text one pixel below the top of its contents rectangle (the style's
  // line-edit contents less the text margins).
  constexpr int kLineEditVerticalMargin = 1;
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents =
      style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
  return contents.top() + kLineEditVerticalMargin + QFontMetrics(font()).ascent();
}

void TEdit::focusInEvent(QFocusEvent* event) {
  // QLineEdit selects everything when the focus comes by Tab or a shortcut; pass such a focus on
  // under another reason unless AutoSelect asks for that.
  const Qt::FocusReason reason = event->reason();
  const bool selecting = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                         reason == Qt::ShortcutFocusReason;
  if (selecting && !auto_select_) {
    QFocusEvent other(event->type(), Qt::OtherFocusReason);
    TControl<QLineEdit>::focusInEvent(&other);
    return;
  }
  TControl<QLineEdit>::focusInEvent(event);
}

}  // namespace forms
