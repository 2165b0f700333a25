// THelp, the help window with the game's help text in a read-only box, reached through Help.
#pragma once

#include <QObject>
#include <QStringList>
#include <QWidget>

#include "bevel.h"
#include "bit_btn.h"
#include "form.h"
#include "memo.h"

namespace pellarin {

class THelp : public forms::TForm {
  Q_OBJECT

 public:
  explicit THelp(QWidget* parent = nullptr);

  forms::TBitBtn* BitBtn1;
  forms::TMemo* Memo1;
  forms::TBevel* Bevel1;

  void BitBtn1Click(QObject* Sender);

  // The help text, line by line, blanks at either end included.
  static QStringList HelpText();
};

extern THelp* Help;

}  // namespace pellarin
