// Showing a window in an offscreen widget test and waiting until it is the active one, so that keys and focus work.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace pellarin::test_support {

// Shows `window` by its own Show() (a form's places and focuses it) and waits until it is active; false if it
// never became so.
template <class Window>
bool ShowActive(Window* window) {
  window->Show();
  // The offscreen platform does not activate a window shown again after a Hide when nothing
  // else took the activation meanwhile; a window manager does.
  if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
  return QTest::qWaitForWindowActive(window);
}

}  // namespace pellarin::test_support
