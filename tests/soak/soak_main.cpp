// The soak tests' entry: the application object and the four windows made as start-up makes them, offscreen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "application.h"
#include "startup.h"
#include "main_window.h"
#include "offscreen.h"

int main(int argc, char** argv) {
  pellarin::test_support::UseOffscreenPlatform();
  testing::InitGoogleTest(&argc, argv);
  // The windows open "graphics" and "pellarin.vid" by their bare names in the working directory.
  if (chdir(PELLARIN_DATA_DIR) != 0) {
    std::perror("soak_tests: data directory");
    return 1;
  }
  pellarin::test_support::QuietOffscreenNotes();
  forms::TApplication application(argc, argv);
  pellarin::StartUp(application);
  QApplication::processEvents();
  return RUN_ALL_TESTS();
}
