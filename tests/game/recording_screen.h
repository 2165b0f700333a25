// A test screen for the game core: records every screen call in order and models what each cell shows.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game_core.h"

namespace pellarin::testing {

// What one cell of the modelled screen shows and whether it takes clicks.
struct ModelCell {
  int tile = -1;  // the tile whose copy the cell shows; -1: no picture yet
  bool enabled = true;
  bool hand = false;
};

class RecordingScreen : public GameCore {
 public:
  std::vector<std::string> calls;
  std::array<ModelCell, kCellCount + 1> cells{};
  int scratch_tile = -1;
  int overlay_cell = 0;
  bool overlay_visible = false;
  std::string caption = "0";
  int end_window_opens = 0;
  int end_window_score = -1;

  void Forget() { calls.clear(); }
  size_t Count(const std::string& call) const { return static_cast<size_t>(std::count(calls.begin(), calls.end(), call)); }
  // Index of the first call equal to `call`, or calls.size() if none.
  size_t IndexOf(const std::string& call) const {
    return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
  }

 protected:
  void FetchTile(std::int32_t index) override {
    calls.push_back("fetch " + std::to_string(index));
    scratch_tile = index;
  }
  void ShowTileBuffer(std::int32_t cell) override {
    calls.push_back("show " + std::to_string(cell));
    cells[static_cast<size_t>(cell)].tile = scratch_tile;
  }
  void EnableCell(std::int32_t cell) override {
    calls.push_back("enable " + std::to_string(cell));
    cells[static_cast<size_t>(cell)].enabled = true;
    cells[static_cast<size_t>(cell)].hand = true;
  }
  void DisableCell(std::int32_t cell) override {
    calls.push_back("disable " + std::to_string(cell));
    cells[static_cast<size_t>(cell)].enabled = false;
    cells[static_cast<size_t>(cell)].hand = false;
  }
  void MoveOverlay(std::int32_t cell) override {
    calls.push_back("move " + std::to_string(cell));
    overlay_cell = cell;
  }
  void ShowOverlay() override {
    calls.push_back("overlay on");
    overlay_visible = true;
  }
  void HideOverlay() override {
    calls.push_back("overlay off");
    overlay_visible = false;
  }
  void SetScoreCaption(const std::string& text) override {
    calls.push_back("caption " + text);
    caption = text;
  }
  void ShowEndWindow() override {
    calls.push_back("end window");
    ++end_window_opens;
  }
  void InitEndWindow(std::int32_t score) override {
    calls.push_back("win init " + std::to_string(score));
    end_window_score = score;
  }
};

}  // namespace pellarin::testing
