// GoogleTest entry point for widget tests: a QApplication on Qt's offscreen platform unless told otherwise.
#include <QApplication>
#include <gtest/gtest.h>

#include "offscreen.h"

int main(int argc, char** argv) {
  pellarin::test_support::UseOffscreenPlatform();
  pellarin::test_support::QuietOffscreenNotes();
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
