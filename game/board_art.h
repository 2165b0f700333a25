// What the program and the tools that make its data agree on: board size, the tile strip's layout, the data files.
#pragma once

#include <cstdint>

#include "cells.h"

namespace pellarin {

// The data files, by their bare names: the program reads them from its working directory and the
// data tools write them.
inline constexpr const char* kStripFile = "graphics";     // the JPEG tile strip
inline constexpr const char* kClipFile = "pellarin.vid";  // the piece's AVI clip

// The board panel: 8 × 8 cells of 40 × 40 pixels, 320 × 320 in all; the hidden picture has this size.
inline constexpr int kBoardPixels = kBoardSide * kCellPixels;

// The tile strip ("graphics"): 40 × 40 tiles side by side from the left edge, no gaps, no border.
// Tile 0 is the covered face, tile 1 the reachable face, tile n + 1 the picture piece of cell n.
inline constexpr std::int32_t kCoveredTile = 0;
inline constexpr std::int32_t kReachableTile = 1;
inline constexpr int kFaceTiles = 2;  // the two faces come first
constexpr std::int32_t PieceTile(std::int32_t cell) { return cell + 1; }
inline constexpr int kStripTiles = kFaceTiles + kCellCount;  // 66
inline constexpr int kTilePixels = kCellPixels;     // a tile is one cell
inline constexpr int kStripWidth = kStripTiles * kTilePixels;
inline constexpr int kStripHeight = kTilePixels;
constexpr int StripLeft(std::int32_t tile) { return tile * kTilePixels; }

// Calls place(cell, picture_left, picture_top, strip_left) for cells 1 … 64: the 40 × 40 square of
// the hidden picture at (picture_left, picture_top) is the cell's piece, at strip_left in the strip.
template <class Place>
constexpr void ForEachPiece(Place&& place) {
  for (std::int32_t cell = 1; cell <= kCellCount; ++cell) place(cell, CellLeft(cell), CellTop(cell), StripLeft(PieceTile(cell)));
}

// A player's photo as the hidden picture: one shorter than kMinimumPhotoSide on either side is refused; its largest
// centred square (an odd leftover goes to the right or bottom) is scaled to the board's size.
inline constexpr int kMinimumPhotoSide = 64;
struct Square {
  int left, top, side;
};
constexpr Square CentreSquare(int width, int height) {
  const int side = width < height ? width : height;
  return {(width - side) / 2, (height - side) / 2, side};
}

// The overlay's brown, which the clip's background shares, is kOverlayBrown in ui/colours.h.

// The overlay plays frames 1 … 17 of the clip; the data tool draws exactly that many.
inline constexpr int kOverlayFrames = 17;

}  // namespace pellarin
