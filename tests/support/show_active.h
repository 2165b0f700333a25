// Showing a window in an offscreen widget test and waiting until it is the active one, so that keys and focus work.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "activate.h"

namespace pellarin::test_support {

// Shows `window` by its own Show() (a form's places and focuses it) and waits until it is active; false if it
// never became so.
template <class Window>
bool ShowActive(Window* window) {
  window->Show();
  ActivateWindow(window);
  return QTest::qWaitForWindowActive(window);
}

}  // namespace pellarin::test_support
