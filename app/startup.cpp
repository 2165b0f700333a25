// The program's start-up sequence, with the one place where start-up errors are reported.
#include "startup.h"

#include <QString>
#include <QtGlobal>
#include <exception>

#include "main_window.h"
#include "end_window.h"
#include "help_window.h"
#include "about_window.h"
#include "table_controls.h"
#include "window_texts.h"

namespace pellarin {

void StartUp(forms::TApplication& application) {
  application.Initialize();
  application.SetTitle(ToQString(texts::kProductName));
  application.SetIcon(ProgramIcon());
  application.CreateForm(main_window);
  application.CreateForm(end_window);
  application.CreateForm(help_window);
  application.CreateForm(about_window);
  main_window->LoadTilesAndStart();
}

int RunPellarin(forms::TApplication& application) {
  try {
    StartUp(application);
  } catch (const std::exception& error) {
    // The command that starts the game says why it picked this folder.
    application.ShowStartupError(error, qgetenv("PELLARIN_FOLDER_REASON").toStdString());
    return 1;
  }
  return application.Run();
}

}  // namespace pellarin
