// Making a widget's window the active one in the offscreen widget tests, the same way on every Qt 6.
#pragma once

#include <QApplication>
#include <QWidget>
#include <QtGlobal>

namespace pellarin::test_support {

// The offscreen platform does not activate a window shown again after a Hide when nothing else took the
// activation meanwhile; a window manager does. QApplication::setActiveWindow does it, deprecated from Qt 6.5 on
// but kept: QWidget::activateWindow asks the platform, which on offscreen leaves the old active window.
inline void ActivateWindow(QWidget* window) {
  if (QApplication::activeWindow() == window) return;
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  QApplication::setActiveWindow(window);
  QT_WARNING_POP
}

}  // namespace pellarin::test_support
