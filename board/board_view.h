// BoardView: the board panel with the 64 cell views and the overlay.
#pragma once

#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "accessible.h"
#include "clip_view.h"
#include "board_art.h"
#include "colours.h"
#include "cells.h"
#include "image_view.h"
#include "panel.h"
#include "tile_set.h"

namespace pellarin {

// The overlay's Color: the brown the clip's background is drawn in (ui/colours.h).
inline constexpr forms::TColor kOverlayColor = ui::kBrown;

// The jump key's digit drawn over a reachable cell's face: a dark disc in the middle of the cell, inside the
// face's ring, with the digit in light bold figures. Vector drawing on the cell's own painter, so it stays crisp
// at every scale. `area` is the cell's whole area.
void DrawKeyMark(QPainter& painter, const QRect& area, int key);

// Creates its widgets inside `parent` (which places BoardPanel): BoardPanel 320 × 320, then the cell views 1 … 64
// at their cells, then Overlay above them, hidden, which opens the clip as the last step, so a clip
// that cannot be opened raises forms::Exception("Cannot open AVI") out of the constructor. The
// widgets belong to the view: it deletes BoardPanel (and with it the rest) when it goes, unless the parent
// has deleted them first. Every operation that takes a cell number changes nothing for a number that
// names no cell. Nothing paints at once: changed widgets are repainted by the event loop.
class BoardView {
 public:
  using CellClickHandler = std::function<void(std::int32_t cell)>;

  explicit BoardView(QWidget* parent);
  BoardView(const BoardView&) = delete;
  BoardView& operator=(const BoardView&) = delete;
  ~BoardView();

  forms::Panel& BoardPanel() { return *panel_; }
  forms::ImageView& Image(std::int32_t k);  // the view of cell k, 1 … 64
  forms::ClipView& Overlay() { return *animate_; }
  TileSet& Tiles() { return tiles_; }

  // A left click on view k calls the handler with k.
  void SetOnCellClick(CellClickHandler handler) { on_cell_click_ = std::move(handler); }

  // The strip into the tile set (see TileSet::Load).
  void LoadTiles(const std::string& file = kStripFile) { tiles_.Load(file); }
  // Tile `index` into FetchedTile.
  void FetchTile(std::int32_t index) { tiles_.Fetch(index); }
  // The cell's view gets a copy of FetchedTile as its picture.
  void ShowFetchedTile(std::int32_t cell);
  // The cell shows tile `tile`: fetched into FetchedTile, then copied to the cell. A tile the set does not hold
  // leaves FetchedTile as it was, so the cell shows the tile fetched before.
  void ShowTile(std::int32_t cell, std::int32_t tile) {
    FetchTile(tile);
    ShowFetchedTile(cell);
  }
  // Enabled := true, then Cursor := CursorShape::kHandPoint.
  void EnableCell(std::int32_t cell);
  // Enabled := false, then Cursor := CursorShape::kDefault.
  void DisableCell(std::int32_t cell);
  // The overlay's Top := 40 × row, then its Left := 40 × column.
  void MoveOverlay(std::int32_t cell);
  void ShowOverlay() { animate_->Show(); }
  void HideOverlay() { animate_->Hide(); }

  // Assistive technology hears of a cell whose accessible name (its state in the game) has
  // changed: after the handler that changed cells has returned, when the event loop next runs,
  // every cell changed by ShowFetchedTile, EnableCell or DisableCell whose name differs from the
  // one last announced sends its name-changed event; after them, if any cell was touched, the
  // board's notice announces the turn's text, which a screen reader speaks wherever the focus is.
  // AnnounceChanges does it now and returns the cells it announced.
  std::vector<std::int32_t> AnnounceChanges();
  // The text the notice announces after a turn; without one, no turn is announced.
  void SetTurnAnnouncement(std::function<QString()> text) { turn_announcement_ = std::move(text); }
  forms::Notice& Notice() { return *notice_; }
  // The last turn's announcement given anew, for a player who asks to hear it again.
  void RepeatAnnouncement();

  // The jump keys' marks, view state beside the game: while they are shown, every cell to which the game
  // gives a key (KeyOfCell: 1 … 8, or 0 for none) shows that key's digit over its picture (DrawKeyMark),
  // read at each repaint, so the marks follow every turn and new game. Shown from the first board key
  // (ShowKeyMarks), hidden again by a click on a cell; never shown, the board paints as it always has.
  using KeyOfCell = std::function<int(std::int32_t cell)>;
  void SetKeyOfCell(KeyOfCell key_of) { key_of_ = std::move(key_of); }
  void ShowKeyMarks() { SetKeyMarksShown(true); }
  void HideKeyMarks() { SetKeyMarksShown(false); }
  bool KeyMarksShown() const { return key_marks_shown_; }
  // A jump key's jump: the cell's handler runs as a click on the cell runs it (an error it raises goes to the
  // error box), and the marks stay shown.
  void JumpByKey(std::int32_t cell);

 private:
  void NoteChange(std::int32_t cell);
  void SetKeyMarksShown(bool shown);
  void PaintKeyMark(std::int32_t cell, QPainter& painter, const QRect& area) const;

  TileSet tiles_;
  QPointer<forms::Panel> panel_;
  std::array<forms::ImageView*, kCellCount> images_{};
  forms::ClipView* animate_ = nullptr;
  forms::Notice* notice_ = nullptr;
  CellClickHandler on_cell_click_;
  std::function<QString()> turn_announcement_;
  std::array<bool, kCellCount> changed_{};
  std::array<QString, kCellCount> announced_;
  bool announcement_queued_ = false;
  KeyOfCell key_of_;
  bool key_marks_shown_ = false;
};

}  // namespace pellarin
