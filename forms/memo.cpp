// Memo: read-only text kept line by line, word wrap, vertical scroll bar, and Enter kept inside the box.
#include "memo.h"

#include <QKeyEvent>
#include <QPalette>
#include <QTextBlock>

#include "form.h"

namespace forms {

Memo::Memo(QWidget* parent) : ControlBase<QPlainTextEdit>(parent) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFocusPolicy(Qt::StrongFocus);
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WordWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // A text box's narrow inner margin, not a document's wide one.
  document()->setDocumentMargin(2);
  // The box is drawn on the window's own colour, not the usual white of a text box.
  QPalette palette = this->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
  setPalette(palette);
}

QStringList Memo::Lines() const {
  QStringList lines;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) lines << block.text();
  if (lines.size() == 1 && lines.front().isEmpty()) lines.clear();
  return lines;
}

void Memo::SetLines(const QStringList& lines) {
  setPlainText(lines.join(QLatin1Char('\n')));
}

void Memo::SetTabOrder(int order) { forms::SetTabOrder(this, order); }

void Memo::keyPressEvent(QKeyEvent* event) {
  // Enter belongs to the box: it changes nothing and does not reach the window's default button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  ControlBase<QPlainTextEdit>::keyPressEvent(event);
}

}  // namespace forms
