// Test entry for the main-window suite: each test makes its own application object, on the offscreen platform.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

QtMessageHandler g_previous = nullptr;

// The offscreen platform cannot stack windows; it says so every time one is raised.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
  if (g_previous != nullptr) {
    g_previous(type, context, message);
  } else {
    fprintf(stderr, "%s\n", qPrintable(message));
  }
}

}  // namespace

int main(int argc, char** argv) {
  g_previous = qInstallMessageHandler(QuietHandler);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
