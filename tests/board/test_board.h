// A window holding a BoardGame for board tests: the turns' window steps recorded, data files in a scratch directory.
#pragma once

#include <QWidget>
#include <string>

#include "board_game.h"
#include "fixtures.h"

namespace pellarin::testing {

// The clip every board test plays: 4 frames of 40 × 40, the key white, a frame colour inside.
inline fixtures::Bytes TestClip(int frames = 4) {
  return fixtures::MakeClip(40, 40, frames, 5'000'000, [](int x, int y, int f) -> std::uint8_t {
    return (x < 4 || y < 4) ? 0 : static_cast<std::uint8_t>(1 + f);
  });
}

// Derives from its widget base first and from BoardGame second, as the main window does, and passes
// itself as the parent while its own construction is still under way.
class BoardWindow : public QWidget, public BoardGame {
 public:
  BoardWindow() : QWidget(nullptr), BoardGame(this) {
    resize(320, 320);
    setWindowFlag(Qt::FramelessWindowHint);
    SetOnWindowStep([this](const ScreenStep& step) {
      if (step.kind == StepKind::kScoreCaption) caption = ScoreCaption(step.score);
      if (step.kind == StepKind::kShowEndWindow) ++end_windows;
      if (step.kind == StepKind::kInitEndWindow) end_score = step.score;
    });
  }
  std::string caption = "unset";
  int end_windows = 0;
  int end_score = -1;
};

}  // namespace pellarin::testing
