// The end-of-game window's settings, layout and handlers.
#include "end_window.h"

#include <QString>

#include "game_core.h"
#include "table_controls.h"
#include "window_texts.h"

namespace pellarin {

EndWindow* end_window = nullptr;

EndWindow::EndWindow(QWidget* parent) : Form(parent) {
  ApplyWindowSettings(*this, ui::kEndWindow);

  const TableControls controls(*this, ui::kEndWindow);
  HeadlineLabel = controls.Get<forms::Label>("HeadlineLabel");
  MessageLabel = controls.Get<forms::Label>("MessageLabel");
  FinalScoreLabel = controls.Get<forms::Label>("FinalScoreLabel");
  controls.Get<forms::GlyphButton>("OkButton")->SetOnClick([this](QObject* sender) { OnOkClicked(sender); });
}

// The one instance of this class: hiding this window hides it.
void EndWindow::OnOkClicked(QObject* /*sender*/) { Hide(); }

void EndWindow::ShowResult(int score) {
  FinalScoreLabel->SetCaption(QString::number(score));
  const texts::EndMessage& message = texts::EndMessageFor(IsWinningScore(score));
  HeadlineLabel->SetCaption(ToQString(message.headline));
  MessageLabel->SetCaption(ToQString(message.line));
}

}  // namespace pellarin
