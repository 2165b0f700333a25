// A bare Qt 6 Widgets window of the main window's size and about as many controls, for scripts/measure: what Qt
// itself costs to start and to keep, with nothing of the game in it.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Qt floor"));
  window.resize(492, 387);
  for (int i = 0; i < 80; ++i) {
    auto* label = new QLabel(QString::number(i), &window);
    label->setGeometry(10 + (i % 8) * 40, 10 + (i / 8) * 30, 38, 28);
  }
  for (int i = 0; i < 5; ++i) (new QPushButton(QStringLiteral("Play"), &window))->setGeometry(350, 10 + i * 40, 100, 30);
  window.show();
  return application.exec();
}
