// TWin, the end-of-game window with the final score and the won or lost message, reached through Win.
#pragma once

#include <QObject>
#include <QWidget>

#include "bevel.h"
#include "bit_btn.h"
#include "form.h"
#include "image.h"
#include "label.h"

namespace pellarin {

class TWin : public forms::TForm {
  Q_OBJECT

 public:
  explicit TWin(QWidget* parent = nullptr);

  forms::TLabel* Label1;
  forms::TLabel* Label2;
  forms::TLabel* Label3;
  forms::TBevel* Bevel1;
  forms::TLabel* Label4;
  forms::TBevel* Bevel2;
  forms::TBitBtn* BitBtn1;
  forms::TImage* Image1;

  void BitBtn1Click(QObject* Sender);
  // Shows the final score and the message for a won (63) or a lost game; every text is rewritten.
  void WinInit(int score);
};

extern TWin* Win;

}  // namespace pellarin
