// A shown top-level window for widget tests that counts the mouse presses reaching the window itself.
#pragma once

#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace fixtures {

class CountingWindow : public QWidget {
 public:
  explicit CountingWindow(int width = 200, int height = 120) {
    resize(width, height);
    setWindowFlag(Qt::FramelessWindowHint);
  }
  int presses = 0;
  int releases = 0;

  // Shows the window and waits until it can take input.
  bool ShowAndWait() {
    show();
    return QTest::qWaitForWindowExposed(this);
  }
  QWindow* Handle() { return windowHandle(); }

 protected:
  void mousePressEvent(QMouseEvent*) override { ++presses; }
  void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

}  // namespace fixtures
