// THelp, the help window with the game's help text in a read-only box, reached through Help.
#pragma once

#include <QObject>
#include <QStringList>
#include <QWidget>

#include "form.h"

namespace pellarin {

class THelp : public forms::TForm {
  Q_OBJECT

 public:
  explicit THelp(QWidget* parent = nullptr);

  void BitBtn1Click(QObject* Sender);

  // The help text, line by line, blanks at either end included.
  static QStringList HelpText();
};

extern THelp* Help;

}  // namespace pellarin
