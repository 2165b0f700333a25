// MainWindow, the main window: the board, its frame, title, About picture, score box and the three buttons.
#pragma once

#include <QIcon>
#include <QObject>
#include <cstdint>
#include <string>

#include "board_game.h"
#include "form.h"
#include "label.h"

namespace pellarin {

// The program's icon: two images of 36 × 36 pixels, 256 colours and 16 colours.
QIcon ProgramIcon();

// The main window. It holds the game on its board (main_window->Game()) and shows each turn: the board's steps on the
// board, the score caption on its score label, the end of a game in the end-of-game window. Closing it ends the
// program.
class MainWindow : public forms::Form, public BoardGame {
 public:
  // Creates the window and its controls and shows it, centred. The board's overlay opens the
  // piece's clip while the window is created; a clip that cannot be opened raises out of here
  // before the window is ever shown.
  MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // The controls the window's behaviour needs; the others are ui::kMainWindow's rows, made from them. The board's own
  // live in its view: the cell views 1 … 64 are Board().Image(k).
  forms::Panel& BoardPanel;
  forms::ClipView& Overlay;
  forms::Label* ScoreLabel;    // the score

  // Handlers; the sender is not used.
  void OnHelpClicked(QObject* sender);  // Help: shows the help window
  void OnAboutPictureClicked(QObject* sender);  // About picture: shows the About window
  void OnNewGameClicked(QObject* sender);  // Play: a new game

 private:
  // A turn's step that is the window's: the score label's caption, the end-of-game window opened and filled.
  void ShowWindowStep(const ScreenStep& step);
  void CreateControls();
};

extern MainWindow* main_window;

}  // namespace pellarin
