// The end-to-end fixture: an X session, a temporary working directory with the data files, and the real program in it.
#pragma once

#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
#include "scratch_dir.h"
#include "x_session.h"
#include "window_layouts.h"

namespace e2e {

using pellarin::test_support::Child;
using pellarin::test_support::Env;
using pellarin::test_support::Output;
using pellarin::test_support::Run;
using pellarin::test_support::WaitFor;
using pellarin::test_support::WindowGeometry;
using pellarin::test_support::XSession;

// Where the main window's controls lie, in its client area.
inline constexpr int kBoardLeft = 40, kBoardTop = 32;
struct Point {
  int x, y;
};
// The middle of the control of the main window's row `name`.
constexpr Point MiddleOf(std::string_view name) {
  const pellarin::ui::Control& row = pellarin::ui::kMainWindow.Find(name);
  return {row.left + row.width / 2, row.top + row.height / 2};
}
inline constexpr Point kHelpButton = MiddleOf("HelpButton");
inline constexpr Point kPlayButton = MiddleOf("NewGameButton");
inline constexpr Point kCloseButton = MiddleOf("CloseButton");
inline constexpr Point kAboutPicture = MiddleOf("AboutPicture");
// The key that the caption of the main window's button `name` marks, as xdotool names it.
inline std::string KeyOf(std::string_view name) {
  return std::string(1, static_cast<char>(pellarin::ui::CaptionKey(pellarin::ui::kMainWindow.Find(name).Caption()) - 'A' + 'a'));
}
inline Point CellCentre(int cell) {
  return {kBoardLeft + 40 * ((cell - 1) % 8) + 20, kBoardTop + 40 * ((cell - 1) / 8) + 20};
}

// The cells a knight's jump away from `cell`, worked out here from the board's geometry.
std::set<int> KnightMoves(int cell);

// What the board should show: the cells landed on in this game, the last of them the current one.
struct BoardModel {
  std::vector<int> path{1};
  bool over = false;  // game ended: the overlay is hidden
  bool key_marks = false;  // the jump keys' digits shown: 1 on the first reachable cell in cell order, 2 on the next …
  std::set<int> Reachable() const;
};

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program in a fresh working directory holding copies of the named data files.
  void StartGame(const std::vector<std::string>& files = {"graphics", "pellarin.vid"});
  // The program's main window, waited for; fails the test when it does not appear.
  std::string MainWindow();
  // Writes what the X server shows and the program's state into the test's directory.
  void Diagnose();
  std::optional<int> WaitExit(std::chrono::milliseconds timeout = std::chrono::seconds(20));

  void ClickCell(int cell) { session_->Click(main_, CellCentre(cell).x, CellCentre(cell).y); }
  void ClickAt(Point p, int button = 1) { session_->Click(main_, p.x, p.y, button); }
  QImage Shot(const std::string& name = "") { return session_->Shot(main_, name); }
  static QImage Cell(const QImage& shot, int cell);

  // Differences between the window's board and the model, one line each; empty when they agree.
  std::vector<std::string> BoardDifferences(const QImage& shot, const BoardModel& model) const;
  // Polls the screen until the board agrees with the model; records the differences as a failure if it never does.
  void ExpectBoard(const BoardModel& model, std::chrono::milliseconds timeout = std::chrono::seconds(15));

  std::unique_ptr<pellarin::test_support::ScratchDir> scratch_;
  std::string dir_;      // everything of this test: logs, shots, the working directory
  std::string workdir_;  // the program's working directory
  std::unique_ptr<XSession> session_;
  Child game_;
  std::string main_;
  QImage strip_;
};

}  // namespace e2e
