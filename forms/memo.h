// Memo: a read-only, word-wrapping text box with a vertical scroll bar, drawn on the window's colour.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

#include "control.h"

namespace forms {

class Memo : public ControlBase<QPlainTextEdit> {
  Q_OBJECT

 public:
  explicit Memo(QWidget* parent = nullptr);

  // The lines exactly as given, blanks at either end kept.
  QStringList Lines() const;
  void SetLines(const QStringList& lines);

  void SetTabOrder(int order);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace forms
