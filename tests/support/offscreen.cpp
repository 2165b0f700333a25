// The offscreen platform's choice and its message filter, shared by every in-process test main.
#include "offscreen.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace pellarin::test_support {
namespace {

// Holds the handler that QuietOffscreenNotes replaced, so that QuietHandler can pass on what it
// does not drop. While this is null, those messages go to stderr.
QtMessageHandler previous_handler = nullptr;

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
  if (previous_handler != nullptr) {
    previous_handler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(message));
  }
}

}  // namespace

void UseOffscreenPlatform() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
}

void QuietOffscreenNotes() {
  QtMessageHandler previous = qInstallMessageHandler(QuietHandler);
  // A repeated call gets QuietHandler itself back; storing that would make the handler call itself
  // without end.
  if (previous != QuietHandler) previous_handler = previous;
}

}  // namespace pellarin::test_support
