// HelpWindow, the help window with the game's help text in a read-only box, reached through help_window.
#pragma once

#include <QObject>
#include <QStringList>
#include <QWidget>

#include "form.h"

namespace pellarin {

class HelpWindow : public forms::Form {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  void OnOkClicked(QObject* sender);

  // The help text, line by line, blanks at either end included.
  static QStringList HelpText();
};

extern HelpWindow* help_window;

}  // namespace pellarin
