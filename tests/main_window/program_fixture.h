// Fixture for the main-window tests: the real start-up run in-process on the offscreen platform, in a temp working dir.
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "application.h"
#include "main_window.h"
#include "scratch_dir.h"

namespace pellarin::testing {

// The data files a test's working directory gets, copied from data/.
inline const std::vector<std::string> kAllDataFiles{"graphics", "pellarin.vid"};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Copies the named data files into the working directory.
  void ProvideData(const std::vector<std::string>& files = kAllDataFiles);
  // Writes a file of its own into the working directory.
  void WriteFile(const std::string& name, const std::string& bytes);

  // Runs the program's start-up and event loop on a fresh application object. `body` runs once
  // the event loop has taken over, with every window created and the first game on the board;
  // when it returns, the main window is closed if it is still open. Returns the exit code.
  int RunProgram(const std::function<void()>& body);
  // The same for a start-up that fails: `on_box` runs while the error box is up, with its title
  // and text; the box is then dismissed with its OK button.
  int RunFailingProgram(const std::function<void(const QString& title, const QString& text)>& on_box);

  // A left click at a point of a window, routed by Qt as a real one (hit testing, disabled views).
  static void ClickAt(QWidget* window, QPoint in_window, Qt::MouseButton button = Qt::LeftButton);
  // A left click on the middle of a control.
  static void Click(QWidget* control);
  static void ClickCell(int cell);
  // Waits until the main window is the active window, as a player's keys need.
  static bool WaitActive(QWidget* window);

  // Visible top-level windows of the program.
  static std::vector<QWidget*> VisibleWindows();

  std::unique_ptr<test_support::ScratchDir> scratch_;
  std::string dir_;  // the scratch folder, the working directory during the test
  std::string old_cwd_;
};

}  // namespace pellarin::testing
