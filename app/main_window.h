// TForm1, the main window: the board, its frame, title, About picture, score box and the three buttons.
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

// The main window. It holds the game on its board (Form1->Game()) and shows each turn: the board's steps on the
// board, the score caption on its score label, the end of a game in the end-of-game window. Closing it ends the
// program.
class TForm1 : public forms::TForm, public BoardGame {
 public:
  // Creates the window and its controls and shows it, centred. The board's overlay opens the
  // piece's clip while the window is created; a clip that cannot be opened raises out of here
  // before the window is ever shown.
  TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // The controls the window's behaviour needs; the others are ui::kForm1's rows, made from them. The board's own
  // live in its view: Image1 … Image64 are Board().Image(k).
  forms::TPanel& Panel1;
  forms::TAnimate& Animate1;
  forms::TLabel* Label1;    // the score

  // Handlers; the sender is not used.
  void BitBtn1Click(QObject* Sender);  // Help: shows the help window
  void Image65Click(QObject* Sender);  // About picture: shows the About window
  void BitBtn3Click(QObject* Sender);  // Play: a new game

 private:
  // A turn's step that is the window's: the score label's caption, the end-of-game window opened and filled.
  void ShowWindowStep(const ScreenStep& step);
  void CreateControls();
};

extern TForm1* Form1;

}  // namespace pellarin
