// The soak tests' entry: the application object and the four windows made as start-up makes them, offscreen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QLatin1String>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "application.h"
#include "startup.h"
#include "main_window.h"

namespace {

QtMessageHandler previous_handler = nullptr;

// The offscreen platform cannot raise windows and says so whenever the end-of-game window comes to the front.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message == QLatin1String("This plugin does not support raise()")) return;
  if (previous_handler != nullptr) previous_handler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  // The windows open "graphics" and "pellarin.vid" by their bare names in the working directory.
  if (chdir(PELLARIN_DATA_DIR) != 0) {
    std::perror("soak_tests: data directory");
    return 1;
  }
  previous_handler = qInstallMessageHandler(QuietMessages);
  forms::TApplication application(argc, argv);
  pellarin::StartUp(application);
  QApplication::processEvents();
  return RUN_ALL_TESTS();
}
