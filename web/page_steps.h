// PageSteps: a turn's steps as the words the page's script reads, with the page's tile rule: a tile the strip does
// not hold shows the tile fetched before.
#pragma once

#include <cstdint>
#include <vector>

#include "turn_changes.h"

namespace pellarin::web {

// Three words a step: its kind (StepKind's number), then for kShowTile the cell and the tile it shows (-1: no tile
// has been shown yet), for kEnableCell, kDisableCell and kMoveOverlay the cell, for kScoreCaption and
// kInitEndWindow the score; the words a kind does not use are 0.
inline constexpr int kStepWords = 3;

class PageSteps {
 public:
  // The tiles the page's strip holds: 0 … count - 1.
  void SetTileCount(std::int32_t count) { tile_count_ = count; }
  std::int32_t TileCount() const { return tile_count_; }

  // The turn's steps in place of the last turn's; Clear leaves none.
  void Take(const TurnChanges& turn);
  void Clear() { words_.assign(1, 0); }

  // The step count, then the steps.
  const std::int32_t* Words() const { return words_.data(); }
  std::int32_t Count() const { return words_[0]; }

 private:
  void Add(StepKind kind, std::int32_t a, std::int32_t b);

  std::int32_t tile_count_ = 0;
  std::int32_t tile_shown_ = -1;  // the last tile fetched that the strip holds
  std::vector<std::int32_t> words_ = std::vector<std::int32_t>(1, 0);
};

inline void PageSteps::Add(StepKind kind, std::int32_t a, std::int32_t b) {
  words_.insert(words_.end(), {static_cast<std::int32_t>(kind), a, b});
  ++words_[0];
}

inline void PageSteps::Take(const TurnChanges& turn) {
  Clear();
  for (const ScreenStep& step : turn) {
    switch (step.kind) {
      case StepKind::kShowTile:
        if (step.tile >= 0 && step.tile < tile_count_) tile_shown_ = step.tile;
        Add(step.kind, step.cell, tile_shown_);
        break;
      case StepKind::kEnableCell:
      case StepKind::kDisableCell:
      case StepKind::kMoveOverlay: Add(step.kind, step.cell, 0); break;
      case StepKind::kScoreCaption:
      case StepKind::kInitEndWindow: Add(step.kind, step.score, 0); break;
      case StepKind::kShowOverlay:
      case StepKind::kHideOverlay:
      case StepKind::kShowEndWindow: Add(step.kind, 0, 0); break;
    }
  }
}

}  // namespace pellarin::web
