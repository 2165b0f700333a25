// TWin, the end-of-game window with the final score and the won or lost message, reached through Win.
#pragma once

#include <QObject>
#include <QWidget>

#include "form.h"
#include "label.h"

namespace pellarin {

class TWin : public forms::TForm {
  Q_OBJECT

 public:
  explicit TWin(QWidget* parent = nullptr);

  // The labels WinInit rewrites: the headline, the line below it, the final score. The others are ui::kWin's rows.
  forms::TLabel* Label1;
  forms::TLabel* Label2;
  forms::TLabel* Label4;

  void BitBtn1Click(QObject* Sender);
  // Shows the final score and the message for a won (63) or a lost game; every text is rewritten.
  void WinInit(int score);
};

extern TWin* Win;

}  // namespace pellarin
