// TextField: a read-only one-line text box on the window's colour whose text is not selected on gaining the focus.
#pragma once

#include <QLineEdit>
#include <QString>

#include "control.h"

namespace forms {

class TextField : public ControlBase<QLineEdit> {
  Q_OBJECT

 public:
  explicit TextField(QWidget* parent = nullptr);

  QString Text() const { return text(); }
  void SetText(const QString& text);

  // AutoSelect on: gaining the focus by Tab selects the whole text. Off (the default here): the
  // text stays unselected.
  bool AutoSelect() const { return auto_select_; }
  void SetAutoSelect(bool on) { auto_select_ = on; }

  void SetTabOrder(int order);

  // Where the text's baseline lies, in pixels from the box's top. The text is set at the top of the
  // box's text area, as in a Windows edit control, so this does not depend on the text.
  int TextBaseline() const;

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  bool auto_select_ = false;
};

}  // namespace forms
