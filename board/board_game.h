// BoardGame: the game core played on a board view, which it builds inside a parent widget.
#pragma once

#include <QWidget>
#include <cstdint>

#include "board_view.h"
#include "game_core.h"

namespace pellarin {

// Builds the BoardView in `parent` and wires a click on view k to its handler Image<k>Click. The parent only has
// to be a constructed QWidget: a window class may derive from its widget base first and from
// BoardGame second and pass `this`. The screen operations of the board are forwarded to the view;
// the score caption and the end-of-game window are left to the window that derives from this class.
class BoardGame : public GameCore {
 public:
  explicit BoardGame(QWidget* parent);
  BoardGame(const BoardGame&) = delete;
  BoardGame& operator=(const BoardGame&) = delete;
  ~BoardGame() override = default;

  // Loads the tile set from "graphics" in the working directory, then starts the first game
  // (CoverAll). A loading error leaves at once, before any game starts.
  void LoadPic();

  // A key typed in the window: a jump key (1 … 8) jumps to its cell as a click on the cell does, a jump key
  // without a cell (9 among them) jumps nowhere and says so to a screen reader, the repeat key (0) gives the
  // turn's announcement again; each of them shows the keys' marks on the board. Returns whether the key is
  // one of these; any other key is left alone.
  bool PlayKey(char key);

  BoardView& Board() { return board_; }
  forms::TImageList& ImageList1() { return board_.Tiles().ImageList1; }
  forms::TBitmap* TileBuffer() { return board_.Tiles().TileBuffer.get(); }

 protected:
  void FetchTile(std::int32_t index) override { board_.FetchTile(index); }
  void ShowTileBuffer(std::int32_t cell) override { board_.ShowTileBuffer(cell); }
  void EnableCell(std::int32_t cell) override { board_.EnableCell(cell); }
  void DisableCell(std::int32_t cell) override { board_.DisableCell(cell); }
  void MoveOverlay(std::int32_t cell) override { board_.MoveOverlay(cell); }
  void ShowOverlay() override { board_.ShowOverlay(); }
  void HideOverlay() override { board_.HideOverlay(); }

 private:
  BoardView board_;
};

}  // namespace pellarin
