// BoardView: the board panel Panel1 with the 64 cell views Image1 … Image64 and the overlay Animate1.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "accessible.h"
#include "animate.h"
#include "board_art.h"
#include "colours.h"
#include "cells.h"
#include "image.h"
#include "panel.h"
#include "tile_set.h"

namespace pellarin {

// The overlay's Color: the brown the clip's background is drawn in, $336699.
inline constexpr forms::TColor kOverlayColor = forms::RgbColor(kOverlayBrown.red, kOverlayBrown.green, kOverlayBrown.blue);

// Creates its widgets inside `parent` (which places Panel1): Panel1 320 × 320, then Image1 … Image64
// at their cells, then Animate1 above them, hidden, which opens the clip as the last step, so a clip
// that cannot be opened raises forms::Exception("Cannot open AVI") out of the constructor. The
// widgets belong to the view: it deletes Panel1 (and with it the rest) when it goes, unless the parent
// has deleted them first. Every operation that takes a cell number changes nothing for a number that
// names no cell. Nothing paints at once: changed widgets are repainted by the event loop.
class BoardView {
 public:
  using CellClickHandler = std::function<void(std::int32_t cell)>;

  explicit BoardView(QWidget* parent);
  BoardView(const BoardView&) = delete;
  BoardView& operator=(const BoardView&) = delete;
  ~BoardView();

  forms::TPanel& Panel1() { return *panel_; }
  forms::TImage& Image(std::int32_t k);  // the view of cell k, 1 … 64
  forms::TAnimate& Animate1() { return *animate_; }
  TileSet& Tiles() { return tiles_; }

  // A left click on view k calls the handler with k.
  void SetOnCellClick(CellClickHandler handler) { on_cell_click_ = std::move(handler); }

  // The strip into the tile set (see TileSet::Load).
  void LoadTiles(const std::string& file = kStripFile) { tiles_.Load(file); }
  // Tile `index` into TileBuffer.
  void FetchTile(std::int32_t index) { tiles_.Fetch(index); }
  // The cell's view gets a copy of TileBuffer as its picture.
  void ShowTileBuffer(std::int32_t cell);
  // Enabled := true, then Cursor := crHandPoint.
  void EnableCell(std::int32_t cell);
  // Enabled := false, then Cursor := crDefault.
  void DisableCell(std::int32_t cell);
  // The overlay's Top := 40 × row, then its Left := 40 × column.
  void MoveOverlay(std::int32_t cell);
  void ShowOverlay() { animate_->Show(); }
  void HideOverlay() { animate_->Hide(); }

  // Assistive technology hears of a cell whose accessible name (its state in the game) has
  // changed: after the handler that changed cells has returned, when the event loop next runs,
  // every cell changed by ShowTileBuffer, EnableCell or DisableCell whose name differs from the
  // one last announced sends its name-changed event; after them, if any cell was touched, the
  // board's notice announces the turn's text, which a screen reader speaks wherever the focus is.
  // AnnounceChanges does it now and returns the cells it announced.
  std::vector<std::int32_t> AnnounceChanges();
  // The text the notice announces after a turn; without one, no turn is announced.
  void SetTurnAnnouncement(std::function<QString()> text) { turn_announcement_ = std::move(text); }
  forms::TNotice& Notice() { return *notice_; }

 private:
  void NoteChange(std::int32_t cell);

  TileSet tiles_;
  QPointer<forms::TPanel> panel_;
  std::array<forms::TImage*, kCellCount> images_{};
  forms::TAnimate* animate_ = nullptr;
  forms::TNotice* notice_ = nullptr;
  CellClickHandler on_cell_click_;
  std::function<QString()> turn_announcement_;
  std::array<bool, kCellCount> changed_{};
  std::array<QString, kCellCount> announced_;
  bool announcement_queued_ = false;
};

}  // namespace pellarin
