// Test entry for the end-to-end suite: a GUI application object of its own (offscreen) for the text references.
#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // Only this driver draws offscreen; the program under test gets the X session's display.
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  testing::InitGoogleTest(&argc, argv);
  QGuiApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
