// TEdit: read-only line edit on the window's colour; the focus arrives without selecting the text unless AutoSelect.
#include "edit.h"

#include <QFocusEvent>
#include <QPalette>

#include "form.h"

namespace forms {

TEdit::TEdit(QWidget* parent) : TControl<QLineEdit>(parent) {
  setReadOnly(true);
  setFocusPolicy(Qt::StrongFocus);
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
