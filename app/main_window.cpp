// The main window's settings, its layout table, stacking order, tab order and handlers.
#include "main_window.h"

#include <QPixmap>
#include <QString>
#include <cassert>

#include "png.h"
#include "end_window.h"
#include "help_window.h"
#include "about_window.h"
#include "table_controls.h"
#include "cell_description.h"
#include "window_texts.h"

namespace pellarin {

TForm1* Form1 = nullptr;

QIcon ProgramIcon() {
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(forms::ReadPng(QStringLiteral(":/art/icon-256c.png"))));
  icon.addPixmap(QPixmap::fromImage(forms::ReadPng(QStringLiteral(":/art/icon-16c.png"))));
  return icon;
}

TForm1::TForm1()
    : TForm(nullptr), BoardGame(this), Panel1(Board().Panel1()), Animate1(Board().Animate1()) {
  ApplyWindowSettings(*this, ui::kForm1);
  SetIcon(ProgramIcon());
  CreateControls();
  SetOnWindowStep([this](const ScreenStep& step) { ShowWindowStep(step); });
  // The digits play from the keyboard, whatever has the focus in the window (the board's keys).
  SetOnKeyPress([this](QObject*, char key) { return PlayKey(key); });
  // Stored visible: the window shows itself as the last step of its creation.
  Show();
}

// Each control as its row of ui::kForm1 says, in its order (the graphic controls first, then the windowed ones
// above them all); the board's panel is the board's own. The handlers are the window's.
void TForm1::CreateControls() {
  const TableControls controls(*this, ui::kForm1, {{"Panel1", &Panel1}});
  Panel1.setFocusPolicy(Qt::NoFocus);
  // The score: left-aligned and sized to its text, so it widens to the right.
  Label1 = controls.Get<forms::TLabel>("Label1");
  controls.Get<forms::TBitBtn>("BitBtn1")->SetOnClick([this](QObject* sender) { BitBtn1Click(sender); });
  controls.Get<forms::TBitBtn>("BitBtn3")->SetOnClick([this](QObject* sender) { BitBtn3Click(sender); });
  auto* about = controls.Get<forms::TImage>("Image65");
  about->SetCursor(forms::crHandPoint);
  about->SetOnClick([this](QObject* sender) { Image65Click(sender); });

  Animate1.setAccessibleName(ToQString(texts::kKnightName));
  // At the end of a game the turn's announcement carries the end-of-game message too.
  Board().SetTurnAnnouncement([this] {
    return QString::fromStdString(
        texts::TurnAnnouncementWithEnd(TurnAnnouncement(Game()), Game().IsOver(), IsWinningScore(Game().Score())));
  });
}

void TForm1::BitBtn1Click(QObject*) {
  assert(Help != nullptr);
  Help->Show();
}

void TForm1::Image65Click(QObject*) {
  assert(AboutBox != nullptr);
  AboutBox->Show();
}

void TForm1::BitBtn3Click(QObject*) { PlayAgain(); }

void TForm1::ShowWindowStep(const ScreenStep& step) {
  switch (step.kind) {
    case StepKind::kScoreCaption:
      Label1->SetCaption(QString::fromStdString(ScoreCaption(step.score)));
      Label1->setAccessibleName(ToQString(ui::kForm1.Find("Label1").accessible_name) + Label1->Caption());
      break;
    case StepKind::kShowEndWindow:
      assert(Win != nullptr);
      Win->Show();
      break;
    case StepKind::kInitEndWindow:
      assert(Win != nullptr);
      Win->WinInit(step.score);
      break;
    default:  // the board's steps are the board's
      break;
  }
}

}  // namespace pellarin
