// bench_app's entry: the real application object and its four windows on the offscreen platform, then the benchmarks.
#include <benchmark/benchmark.h>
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

// The offscreen platform cannot raise windows; it says so each time the end-of-game window is brought to the front.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message == QLatin1String("This plugin does not support raise()")) return;
  if (previous_handler != nullptr) previous_handler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The windows open the data files by their bare names, as the program does.
  const char* data = std::getenv("PELLARIN_DATA");
  if (chdir(data != nullptr ? data : PELLARIN_DATA_DIR) != 0) {
    std::perror("bench_app: data directory");
    return 1;
  }
  previous_handler = qInstallMessageHandler(QuietMessages);
  benchmark::Initialize(&argc, argv);
  forms::TApplication application(argc, argv);
  pellarin::StartUp(application);
  QApplication::processEvents();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
