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

MainWindow* main_window = nullptr;

QIcon ProgramIcon() {
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(forms::ReadPng(QStringLiteral(":/art/icon-256c.png"))));
  icon.addPixmap(QPixmap::fromImage(forms::ReadPng(QStringLiteral(":/art/icon-16c.png"))));
  return icon;
}

MainWindow::MainWindow()
    : Form(nullptr), BoardGame(this), BoardPanel(Board().BoardPanel()), Overlay(Board().Overlay()) {
  ApplyWindowSettings(*this, ui::kMainWindow);
  SetIcon(ProgramIcon());
  CreateControls();
  SetOnWindowStep([this](const ScreenStep& step) { ShowWindowStep(step); });
  // The digits play from the keyboard, whatever has the focus in the window (the board's keys).
  SetOnKeyPress([this](QObject*, char key) { return PlayKey(key); });
  // Stored visible: the window shows itself as the last step of its creation.
  Show();
}

// Each control as its row of ui::kMainWindow says, in its order (the graphic controls first, then the windowed ones
// above them all); the board's panel is the board's own. The handlers are the window's.
void MainWindow::CreateControls() {
  const TableControls controls(*this, ui::kMainWindow, {{"BoardPanel", &BoardPanel}});
  BoardPanel.setFocusPolicy(Qt::NoFocus);
  // The score: left-aligned and sized to its text, so it widens to the right.
  ScoreLabel = controls.Get<forms::Label>("ScoreLabel");
  controls.Get<forms::GlyphButton>("HelpButton")->SetOnClick([this](QObject* sender) { OnHelpClicked(sender); });
  controls.Get<forms::GlyphButton>("NewGameButton")->SetOnClick([this](QObject* sender) { OnNewGameClicked(sender); });
  auto* about = controls.Get<forms::ImageView>("AboutPicture");
  about->SetCursor(forms::CursorShape::kHandPoint);
  about->SetOnClick([this](QObject* sender) { OnAboutPictureClicked(sender); });

  Overlay.setAccessibleName(ToQString(texts::kKnightName));
  // At the end of a game the turn's announcement carries the end-of-game message too.
  Board().SetTurnAnnouncement([this] {
    return QString::fromStdString(
        texts::TurnAnnouncementWithEnd(TurnAnnouncement(Game()), Game().IsOver(), IsWinningScore(Game().Score())));
  });
}

void MainWindow::OnHelpClicked(QObject*) {
  assert(help_window != nullptr);
  help_window->Show();
}

void MainWindow::OnAboutPictureClicked(QObject*) {
  assert(about_window != nullptr);
  about_window->Show();
}

void MainWindow::OnNewGameClicked(QObject*) { NewGame(); }

void MainWindow::ShowWindowStep(const ScreenStep& step) {
  switch (step.kind) {
    case StepKind::kScoreCaption:
      ScoreLabel->SetCaption(QString::fromStdString(ScoreCaption(step.score)));
      ScoreLabel->setAccessibleName(ToQString(ui::kMainWindow.Find("ScoreLabel").accessible_name) + ScoreLabel->Caption());
      break;
    case StepKind::kShowEndWindow:
      assert(end_window != nullptr);
      end_window->Show();
      break;
    case StepKind::kInitEndWindow:
      assert(end_window != nullptr);
      end_window->ShowResult(step.score);
      break;
    default:  // the board's steps are the board's
      break;
  }
}

}  // namespace pellarin
