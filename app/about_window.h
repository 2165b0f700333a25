// AboutWindow, the About window with the program's name, version, makers and their addresses, reached through about_window.
#pragma once

#include <QObject>
#include <QWidget>

#include "form.h"

namespace pellarin {

class AboutWindow : public forms::Form {
  Q_OBJECT

 public:
  explicit AboutWindow(QWidget* parent = nullptr);

  void OnOkClicked(QObject* sender);
};

extern AboutWindow* about_window;

}  // namespace pellarin
