// TAboutBox, the About window with the program's name, version, makers and their addresses, reached through AboutBox.
#pragma once

#include <QObject>
#include <QWidget>

#include "bevel.h"
#include "bit_btn.h"
#include "edit.h"
#include "form.h"
#include "image.h"
#include "label.h"
#include "panel.h"

namespace pellarin {

class TAboutBox : public forms::TForm {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  forms::TPanel* Panel1;
  forms::TLabel* ProductName;
  forms::TLabel* Version;
  forms::TLabel* Copyright;
  forms::TImage* Image1;
  forms::TBevel* Bevel1;
  forms::TBitBtn* BitBtn1;
  forms::TLabel* Label1;
  forms::TEdit* Edit1;
  forms::TLabel* Label2;
  forms::TEdit* Edit2;
  forms::TBevel* Bevel2;
  forms::TLabel* Label3;

  void BitBtn1Click(QObject* Sender);
};

extern TAboutBox* AboutBox;

}  // namespace pellarin
