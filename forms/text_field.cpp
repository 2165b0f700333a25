// TextField: read-only line edit on the window's colour; the focus arrives without selecting the text unless AutoSelect.
#include "text_field.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "accessible.h"
#include "form.h"

namespace forms {
namespace {

// The accessible face of a TextField: a read-only text with its text interface. Qt's own line-edit face
// answers every request for text attributes with an empty run at the offset asked for, and a screen
// reader that builds its line from the runs (Orca 43) loses the text's last character; here the one
// run of the box's single font covers the whole text.
class EditAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit EditAccessible(TextField* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Edit()->text();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = Edit()->isReadOnly();
    s.editable = !Edit()->isReadOnly();
    s.selectableText = true;
    return s;
  }

  // The text interface.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !Edit()->hasSelectedText()) return;
    *start = Edit()->selectionStart();
    *end = *start + static_cast<int>(Edit()->selectedText().size());
  }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) Edit()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0) Edit()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
  QString text(int start, int end) const override {
    const QString all = Edit()->text();
    start = std::clamp(start, 0, static_cast<int>(all.size()));
    end = end < 0 ? static_cast<int>(all.size()) : std::clamp(end, start, static_cast<int>(all.size()));
    return all.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
  QRect characterRect(int offset) const override {
    const QString all = Edit()->text();
    offset = std::clamp(offset, 0, static_cast<int>(all.size()));
    const QFontMetrics metrics(Edit()->font());
    const int left = TextLeft() + metrics.horizontalAdvance(all.left(offset));
    const int width = offset < all.size() ? metrics.horizontalAdvance(all.at(offset)) : 0;
    const QRect local(left, (Edit()->height() - metrics.height()) / 2, width, metrics.height());
    return QRect(Edit()->mapToGlobal(local.topLeft()), local.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = Edit()->mapFromGlobal(point);
    if (!Edit()->rect().contains(local)) return -1;
    return Edit()->cursorPositionAt(local);
  }
  void scrollToSubstring(int start, int end) override {
    Edit()->setCursorPosition(end);
    Edit()->setCursorPosition(start);
  }
  QString attributes(int offset, int* start, int* end) const override {
    const int count = characterCount();
    if (offset < 0 || offset > count) {
      *start = *end = -1;
      return {};
    }
    *start = 0;
    *end = count;
    const QFont font = Edit()->font();
    return QStringLiteral("font-family:\"%1\";font-size:%2pt;font-weight:%3;")
        .arg(font.family())
        .arg(font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75)
        .arg(font.bold() ? 700 : 400);
  }

 private:
  TextField* Edit() const { return static_cast<TextField*>(widget()); }
  int TextLeft() const {
    QStyleOptionFrame option;
    option.initFrom(Edit());
    option.lineWidth = Edit()->hasFrame() ? 1 : 0;
    const QRect contents = Edit()->style()->subElementRect(QStyle::SE_LineEditContents, &option, Edit());
    return contents.left() + Edit()->textMargins().left() + 2;
  }
};

QAccessibleInterface* EditAccessibleFactory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("forms::TextField") && object && object->isWidgetType()) {
    return new EditAccessible(static_cast<TextField*>(object));
  }
  return nullptr;
}

}  // namespace

TextField::TextField(QWidget* parent) : ControlBase<QLineEdit>(parent) {
  InstallAccessibleFactory("TextField", EditAccessibleFactory);
  setReadOnly(true);
  setFocusPolicy(Qt::StrongFocus);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette palette = this->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
  setPalette(palette);
}

void TextField::SetText(const QString& text) {
  setText(text);
  setCursorPosition(0);
}

void TextField::SetTabOrder(int order) { forms::SetTabOrder(this, order); }

int TextField::TextBaseline() const {
  // QLineEdit sets top-aligned text one pixel below the top of its contents rectangle (the style's
  // line-edit contents less the text margins).
  constexpr int kLineEditVerticalMargin = 1;
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents =
      style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
  return contents.top() + kLineEditVerticalMargin + QFontMetrics(font()).ascent();
}

void TextField::focusInEvent(QFocusEvent* event) {
  // QLineEdit selects everything when the focus comes by Tab or a shortcut; pass such a focus on
  // under another reason unless AutoSelect asks for that.
  const Qt::FocusReason reason = event->reason();
  const bool selecting = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                         reason == Qt::ShortcutFocusReason;
  if (selecting && !auto_select_) {
    QFocusEvent other(event->type(), Qt::OtherFocusReason);
    ControlBase<QLineEdit>::focusInEvent(&other);
    return;
  }
  ControlBase<QLineEdit>::focusInEvent(event);
}

}  // namespace forms
