// BoardGame: the game played on a board view, which it builds inside a parent widget and shows each turn on.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

#include "board_view.h"
#include "game_core.h"

namespace pellarin {

// Holds the game and builds the BoardView in `parent`; a click on view k plays the game's turn onto k. The parent
// only has to be a constructed QWidget: a window class may derive from its widget base first and from BoardGame
// second and pass `this`. Each turn's steps are applied in their order: the board's on the view, the score caption
// and the end-of-game window handed to the window around the board (SetOnWindowStep), in between.
class BoardGame {
 public:
  explicit BoardGame(QWidget* parent);
  BoardGame(const BoardGame&) = delete;
  BoardGame& operator=(const BoardGame&) = delete;
  virtual ~BoardGame() = default;

  // Loads the tile set from "graphics" in the working directory, then starts the first game (SetUpBoard). A loading
  // error leaves at once, before any game starts.
  void LoadTilesAndStart();
  // The turns, played and shown: a click on cell k (the cell view's click), and Play's new game.
  void CellClick(std::int32_t k) { ShowTurn(game_.CellClick(k)); }
  void NewGame() { ShowTurn(game_.NewGame()); }
  // A turn's steps applied in order. Nothing paints at once: the event loop repaints what changed.
  void ShowTurn(const TurnChanges& turn);

  // The steps that are not the board's (the score caption, the end-of-game window), each as it comes in the turn.
  using WindowStep = std::function<void(const ScreenStep& step)>;
  void SetOnWindowStep(WindowStep handler) { on_window_step_ = std::move(handler); }

  // A key typed in the window: a jump key (1 … 8) jumps to its cell as a click on the cell does, a jump key
  // without a cell (9 among them) jumps nowhere and says so to a screen reader, the repeat key (0) gives the
  // turn's announcement again; each of them shows the keys' marks on the board. Returns whether the key is
  // one of these; any other key is left alone.
  bool PlayKey(char key);

  // The game as it stands, for reading.
  const pellarin::Game& Game() const { return game_; }
  BoardView& Board() { return board_; }
  forms::ImageList& TileImages() { return board_.Tiles().TileImages; }
  forms::Bitmap* FetchedTile() { return board_.Tiles().FetchedTile.get(); }

 private:
  pellarin::Game game_;
  BoardView board_;
  WindowStep on_window_step_;
};

}  // namespace pellarin
