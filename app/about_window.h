// TAboutBox, the About window with the program's name, version, makers and their addresses, reached through AboutBox.
#pragma once

#include <QObject>
#include <QWidget>

#include "form.h"

namespace pellarin {

class TAboutBox : public forms::TForm {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  void BitBtn1Click(QObject* Sender);
};

extern TAboutBox* AboutBox;

}  // namespace pellarin
