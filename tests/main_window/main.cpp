// Test entry for the main-window suite: each test makes its own application object, on the offscreen platform.
#include <gtest/gtest.h>

#include "offscreen.h"

int main(int argc, char** argv) {
  pellarin::test_support::UseOffscreenPlatform();
  pellarin::test_support::QuietOffscreenNotes();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
