// TApplication: forms owned for the whole run, the event loop, and the boxes that report errors.
#include "application.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "glyph_button.h"
#include "errors.h"
#include "font.h"
#include "font_config.h"
#include "load_errors.h"

namespace forms {

TApplication* Application = nullptr;

namespace {

// Before the application object: Qt's platform plugin may list the fonts as it starts.
int& ListTheStandInFontsFirst(int& argc) {
  static const bool listed = ListOnlyFontsOf(kStandInFamilies);
  (void)listed;
  return argc;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(ListTheStandInFontsFirst(argc), argv) {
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

void TApplication::AddForm(Form* form, std::function<void()> clear_ref) {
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

QString TApplication::StartupErrorText(const std::exception& error, const std::string& folder_reason,
                                       pellarin::ui::TextUse use) const {
  const std::string program = ProgramName().toStdString();
  const auto shown = [use](const std::string& text, std::size_t longest = 3 * pellarin::ui::kLongestBoxName) {
    return pellarin::ui::ShownText(text, use, longest);
  };
  std::string text = pellarin::ui::errors::StartupErrorHeadline(program, ErrorKind(error).toStdString(), shown(error.what()));
  const auto* own = dynamic_cast<const Exception*>(&error);
  if (own && !own->Folder().empty()) {
    text += "\n\n" + pellarin::ui::errors::FolderDetail(shown(own->Folder(), pellarin::ui::kLongestBoxName), shown(own->FileReason()));
  } else if (own && !own->Detail().empty()) {
    text += "\n\n" + shown(own->Detail());
  }
  if (own && !own->Detail().empty()) text += "\n\n" + pellarin::ui::errors::FolderReasonLine(program, shown(folder_reason));
  return QString::fromStdString(text);
}

void TApplication::ShowStartupError(const std::exception& error, const std::string& folder_reason) {
  const QString title = QString::fromUtf8(pellarin::ui::errors::kStartupErrorTitle.data());
  // The same words for a terminal or a log, before the box waits for the player: names whole, escaped.
  std::fprintf(stderr, "%s\n%s\n", qPrintable(title),
               StartupErrorText(error, folder_reason, pellarin::ui::TextUse::kTerminal).toStdString().c_str());
  std::fflush(stderr);
  Report(title, StartupErrorText(error, folder_reason, pellarin::ui::TextUse::kBox));
}

void TApplication::Report(const QString& title, const QString& text) {
  if (reporter_) {
    reporter_(title, text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);  // a message is text, never markup
  box.setWindowModality(Qt::ApplicationModal);
  // The program's own OK glyph, as on its windows' OK buttons, not the theme's.
  if (QAbstractButton* ok = box.button(QMessageBox::Ok)) UseKindGlyph(*ok, GlyphButtonKind::kOk);
  // A line wraps only when it is wider than the box may be: as wide as its longest line, within the screen.
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line) + 2);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int room = screen != nullptr ? screen->availableGeometry().width() * 3 / 4 - 80 : 600;
    label->setMinimumWidth(std::clamp(widest, 0, std::max(room, 200)));
  }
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

void RunHandler(const NotifyHandler& handler, QObject* sender) {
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
