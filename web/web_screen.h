// WebScreen: the game core behind the page, recording every screen operation for the page's script to apply.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game_core.h"

namespace pellarin::web {

// What the page is asked to do, one record of three words each: the operation and its two arguments.
enum ScreenOp : std::int32_t {
  kOpShowTile = 1,     // cell, tile index (-1: the scratch bitmap was still empty)
  kOpEnableCell = 2,   // cell
  kOpDisableCell = 3,  // cell
  kOpMoveOverlay = 4,  // cell
  kOpShowOverlay = 5,
  kOpHideOverlay = 6,
  kOpScoreCaption = 7,  // the caption is ScoreCaption()
  kOpShowEndWindow = 8,
  kOpInitEndWindow = 9,  // score
};
inline constexpr int kOpWords = 3;

// The scratch bitmap is a tile index: the page holds the strip, so a fetch only remembers which tile
// a cell gets next. A tile the strip does not hold leaves it as it was.
class WebScreen : public GameCore {
 public:
  void SetTileCount(std::int32_t count) { tile_count_ = count; }
  std::int32_t TileCount() const { return tile_count_; }
  const std::vector<std::int32_t>& Ops() const { return ops_; }
  void ClearOps() { ops_.clear(); }
  const std::string& ScoreCaption() const { return score_caption_; }

 protected:
  void FetchTile(std::int32_t index) override {
    if (index >= 0 && index < tile_count_) tile_buffer_ = index;
  }
  void ShowTileBuffer(std::int32_t cell) override { Record(kOpShowTile, cell, tile_buffer_); }
  void EnableCell(std::int32_t cell) override { Record(kOpEnableCell, cell); }
  void DisableCell(std::int32_t cell) override { Record(kOpDisableCell, cell); }
  void MoveOverlay(std::int32_t cell) override { Record(kOpMoveOverlay, cell); }
  void ShowOverlay() override { Record(kOpShowOverlay); }
  void HideOverlay() override { Record(kOpHideOverlay); }
  void SetScoreCaption(const std::string& text) override {
    score_caption_ = text;
    Record(kOpScoreCaption);
  }
  void ShowEndWindow() override { Record(kOpShowEndWindow); }
  void InitEndWindow(std::int32_t score) override { Record(kOpInitEndWindow, score); }

 private:
  void Record(std::int32_t op, std::int32_t a = 0, std::int32_t b = 0) {
    ops_.insert(ops_.end(), {op, a, b});
  }

  std::int32_t tile_count_ = 0;
  std::int32_t tile_buffer_ = -1;
  std::vector<std::int32_t> ops_;
  std::string score_caption_;
};

}  // namespace pellarin::web
