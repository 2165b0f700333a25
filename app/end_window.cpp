// The end-of-game window's settings, layout and handlers.
#include "end_window.h"

#include <QString>

#include "game_core.h"
#include "table_controls.h"
#include "window_texts.h"

namespace pellarin {

TWin* Win = nullptr;

TWin::TWin(QWidget* parent) : TForm(parent) {
  ApplyWindowSettings(*this, ui::kWin);

  const TableControls controls(*this, ui::kWin);
  Label1 = controls.Get<forms::TLabel>("Label1");
  Label2 = controls.Get<forms::TLabel>("Label2");
  Label4 = controls.Get<forms::TLabel>("Label4");
  controls.Get<forms::TBitBtn>("BitBtn1")->SetOnClick([this](QObject* sender) { BitBtn1Click(sender); });
}

// Win is the one instance of this class, so hiding this window hides Win.
void TWin::BitBtn1Click(QObject* /*Sender*/) { Hide(); }

void TWin::WinInit(int score) {
  Label4->SetCaption(QString::number(score));
  const texts::EndMessage& message = texts::EndMessageFor(IsWinningScore(score));
  Label1->SetCaption(ToQString(message.headline));
  Label2->SetCaption(ToQString(message.line));
}

}  // namespace pellarin
