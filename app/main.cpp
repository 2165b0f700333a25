// The start-up: the program's entry. No arguments, no settings; exit code 0 after the main window closes, 1 on a failed start.
#include <QGuiApplication>
#include <QtGlobal>
#include <cstdio>
#include <string>

#include "application.h"
#include "display_check.h"
#include "platform_settings.h"
#include "session_bus.h"
#include "startup.h"

int main(int argc, char** argv) {
  pellarin::ChoosePlatformSettings();
  // Docks find the desktop entry of a window by its id: Wayland's app_id comes from the desktop file name,
  // X11's WM_CLASS instance from RESOURCE_NAME (its class stays "Pellarin", the application's name).
  QGuiApplication::setDesktopFileName(QStringLiteral(PELLARIN_APP_ID));
  if (!qEnvironmentVariableIsSet("RESOURCE_NAME")) qputenv("RESOURCE_NAME", PELLARIN_APP_ID);
  // Without a display there is no box to show an error in: say so on standard error and end with 1.
  if (const std::string problem = forms::DisplayProblem(argc, argv); !problem.empty()) {
    std::fprintf(stderr, "pellarin: %s\n", problem.c_str());
    return 1;
  }
  // Without a session bus, Qt's accessibility bridge would start one for the display that outlives the game.
  pellarin::KeepTheSessionBusFromBeingStarted();
  forms::TApplication application(argc, argv);
  return pellarin::RunPellarin(application);
}
