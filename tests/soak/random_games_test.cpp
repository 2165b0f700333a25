// Random games through the real main window: clicks on random reachable cells, checked against the knight's geometry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "application.h"
#include "process_stats.h"
#include "main_window.h"
#include "end_window.h"
#include "table_controls.h"

namespace {

using pellarin::main_window;

// The cells a knight reaches from `cell`, from the board's geometry alone (not from the game's table).
std::vector<std::int32_t> KnightTargets(std::int32_t cell) {
  static constexpr std::array<std::array<int, 2>, 8> kJumps{
      {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}}};
  const int row = (cell - 1) / 8, column = (cell - 1) % 8;
  std::vector<std::int32_t> out;
  for (const auto& [dr, dc] : kJumps) {
    const int r = row + dr, c = column + dc;
    if (r >= 0 && r < 8 && c >= 0 && c < 8) out.push_back(r * 8 + c + 1);
  }
  return out;
}

long EnvNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

// A left click at the centre of a widget, through the main window's QWindow as the window system delivers it.
void ClickThroughWindow(QWidget& target) {
  QWindow* window = main_window->windowHandle();
  ASSERT_NE(window, nullptr);
  const QPoint at = target.mapTo(main_window, QPoint(target.width() / 2, target.height() / 2));
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

// Plays PELLARIN_SOAK_GAMES games (1,000 unless set; 10,000 for a full soak), each started with the Play button
// and played by clicking a random reachable cell until none is left (every tenth game by Warnsdorff's rule). After every click the game must offer
// exactly the unvisited knight's targets of the new cell, and count the jump; at every end the end-of-game window
// must be open with the score. Resident memory after the last game stays within 1 MiB of what it was after the
// 100th, and no error box was raised.
TEST(RandomGames, PlayThroughTheMainWindowWithoutErrorOrGrowth) {
  const long games = EnvNumber("PELLARIN_SOAK_GAMES", 1000);
  const auto seed = static_cast<std::uint32_t>(EnvNumber("PELLARIN_SOAK_SEED", std::random_device{}()));
  std::printf("random games: %ld games, seed %u (PELLARIN_SOAK_SEED=%u repeats them)\n", games, seed, seed);
  std::mt19937 random(seed);

  std::vector<std::string> errors;
  forms::Application->SetErrorReporter(
      [&errors](const QString& title, const QString& text) { errors.push_back((title + ": " + text).toStdString()); });

  long resident_after_100 = 0;
  long longest = 0, won = 0;
  for (long game = 1; game <= games; ++game) {
    ClickThroughWindow(*FindControl<forms::GlyphButton>(*main_window, "NewGameButton"));
    ASSERT_EQ(main_window->Game().Score(), 0) << "game " << game << ": Play did not start a new game";
    std::array<bool, 65> visited{};
    visited[1] = true;
    std::int32_t at = 1;
    for (std::int32_t jumps = 0;; ++jumps) {
      std::vector<std::int32_t> candidates;
      for (std::int32_t t : KnightTargets(at)) {
        if (!visited[static_cast<std::size_t>(t)]) candidates.push_back(t);
      }
      for (std::int32_t k = 1; k <= 64; ++k) {
        const bool offered = std::find(candidates.begin(), candidates.end(), k) != candidates.end();
        ASSERT_EQ(main_window->Board().Image(k).isEnabled(), offered)
            << "game " << game << " (seed " << seed << "), jump " << jumps << " on cell " << at << ": cell " << k;
      }
      ASSERT_EQ(main_window->Game().Score(), jumps) << "game " << game;
      ASSERT_EQ(main_window->ScoreLabel->Caption(), QString::number(jumps)) << "game " << game;
      if (candidates.empty()) {
        ASSERT_TRUE(pellarin::end_window->isVisible()) << "game " << game << " ended without the end-of-game window";
        ASSERT_FALSE(main_window->Overlay.isVisible()) << "game " << game << " ended with the piece still shown";
        longest = std::max<long>(longest, jumps);
        won += jumps == 63 ? 1 : 0;
        break;
      }
      if (game % 10 == 0) {
        // Every tenth game follows Warnsdorff's rule (fewest onward jumps, ties at random), which mostly ends in a
        // complete tour, so the won ending is soaked too.
        auto onward = [&visited](std::int32_t cell) {
          int n = 0;
          for (std::int32_t t : KnightTargets(cell)) n += visited[static_cast<std::size_t>(t)] ? 0 : 1;
          return n;
        };
        std::shuffle(candidates.begin(), candidates.end(), random);
        at = *std::min_element(candidates.begin(), candidates.end(),
                               [&](std::int32_t a, std::int32_t b) { return onward(a) < onward(b); });
      } else {
        at = candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(random)];
      }
      visited[static_cast<std::size_t>(at)] = true;
      ClickThroughWindow(main_window->Board().Image(at));
    }
    QApplication::processEvents();  // the repaints of the finished game
    if (game == std::min(100L, games)) resident_after_100 = soak::ResidentKiB();
  }
  const long resident_end = soak::ResidentKiB();
  std::printf("random games: longest %ld jumps, %ld won; memory in use %ld KiB after game %ld, %ld KiB after the last\n",
              longest, won, resident_after_100, std::min(100L, games), resident_end);
  EXPECT_TRUE(errors.empty()) << errors.front();
  if (games >= 100) {
    EXPECT_GT(won, 0) << "no game of the tenth-game tours was won";
  }
  EXPECT_LE(resident_end - resident_after_100, 1024) << "resident memory grew over the games";
  forms::Application->SetErrorReporter({});
}

}  // namespace
