// EndWindow, the end-of-game window with the final score and the won or lost message, reached through end_window.
#pragma once

#include <QObject>
#include <QWidget>

#include "form.h"
#include "label.h"

namespace pellarin {

class EndWindow : public forms::Form {
  Q_OBJECT

 public:
  explicit EndWindow(QWidget* parent = nullptr);

  // The labels ShowResult rewrites: the headline, the line below it, the final score. The others are ui::kEndWindow's rows.
  forms::Label* HeadlineLabel;
  forms::Label* MessageLabel;
  forms::Label* FinalScoreLabel;

  void OnOkClicked(QObject* sender);
  // Shows the final score and the message for a won (63) or a lost game; every text is rewritten.
  void ShowResult(int score);
};

extern EndWindow* end_window;

}  // namespace pellarin
