// TApplication: forms owned for the whole run, the event loop, and the boxes that report errors.
#include "application.h"

#include <QMessageBox>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "errors.h"

namespace forms {

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  Application = this;
  // The loop ends when the main form closes, whatever other windows are open, and only then.
  setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication() {
  // Forms go in the reverse order of their creation; their refs are cleared first.
  while (!forms_.empty()) {
    auto [form, clear_ref] = std::move(forms_.back());
    forms_.pop_back();
    if (clear_ref) clear_ref();
    if (form == main_form_) main_form_ = nullptr;
    delete form;
  }
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() { InstallFontSubstitutes(); }

void TApplication::SetTitle(const QString& title) {
  title_ = title;
  // The application name, not the display name: Qt would add a display name to every window's
  // title bar text.
  setApplicationName(title);
}

void TApplication::AddForm(TForm* form, std::function<void()> clear_ref) {
  if (!main_form_) main_form_ = form;
  forms_.emplace_back(form, std::move(clear_ref));
}

int TApplication::Run() {
  if (terminated_) return 0;
  return exec();
}

void TApplication::Terminate() {
  terminated_ = true;
  exit(0);
}

QString TApplication::ErrorKind(const std::exception& error) {
  if (const auto* own = dynamic_cast<const Exception*>(&error)) return QString::fromLatin1(own->ClassName());
  if (dynamic_cast<const std::bad_alloc*>(&error)) return QStringLiteral("EOutOfMemory");
  return QStringLiteral("Exception");
}

void TApplication::HandleException(const std::exception& error) {
  Report(title_.isEmpty() ? applicationName() : title_, QString::fromLocal8Bit(error.what()));
}

QString TApplication::StartupErrorText(const std::exception& error) {
  QString text = QStringLiteral("Exception %1.\n\n%2").arg(ErrorKind(error), QString::fromLocal8Bit(error.what()));
  const auto* own = dynamic_cast<const Exception*>(&error);
  if (own && !own->Detail().empty()) text += QStringLiteral("\n\n") + QString::fromLocal8Bit(own->Detail());
  return text;
}

void TApplication::ShowStartupError(const std::exception& error) {
  const QString title = QString::fromUtf8(pellarin::ui::errors::kStartupErrorTitle.data());
  const QString text = StartupErrorText(error);
  // The same words for a terminal or a log, before the box waits for the player.
  std::fprintf(stderr, "%s\n%s\n", qPrintable(title), qPrintable(text));
  std::fflush(stderr);
  Report(title, text);
}

void TApplication::Report(const QString& title, const QString& text) {
  if (reporter_) {
    reporter_(title, text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);  // a message is text, never markup
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    HandleException(error);
  } catch (...) {
    HandleException(std::runtime_error("Unknown error"));
  }
  return false;
}

void RunHandler(const TNotifyEvent& handler, QObject* sender) {
  if (!handler) return;
  if (!Application) {
    handler(sender);
    return;
  }
  try {
    handler(sender);
  } catch (const std::exception& error) {
    Application->HandleException(error);
  } catch (...) {
    Application->HandleException(std::runtime_error("Unknown error"));
  }
}

}  // namespace forms
