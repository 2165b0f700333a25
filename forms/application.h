// TApplication: the program's application object: title, icon, its forms, the event loop and the error boxes.
#pragma once

#include <QApplication>
#include <QIcon>
#include <QString>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "error_texts.h"
#include "shown_text.h"
#include "form.h"

namespace forms {

using pellarin::ui::TextUse;

// Shows an error to the user: a box with this title and text.
using ErrorReporter = std::function<void(const QString& title, const QString& text)>;

class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  // Prepares fonts (substitutes for the Windows font names the windows are laid out for).
  void Initialize();

  // The name shown for the program and the caption of the box that reports an error raised in an
  // event handler.
  QString Title() const { return title_; }
  void SetTitle(const QString& title);
  void SetIcon(const QIcon& icon) { setWindowIcon(icon); }

  // Creates a form of class T and stores it in ref; the first form created is the main form. The
  // application destroys its forms (and clears the refs, which must live as long as it does:
  // module-level references) when it ends.
  template <class T>
  void CreateForm(T*& ref) {
    T* form = new T();
    ref = form;
    AddForm(form, [&ref] { ref = nullptr; });
  }
  Form* MainForm() const { return main_form_; }

  // Runs the event loop until the main form is closed; returns the exit code (0).
  int Run();
  // Ends the event loop (now, or at once when Run is called later).
  void Terminate();
  bool Terminated() const { return terminated_; }

  // The box for an error raised in an event handler: titled with Title(), its text the message.
  void HandleException(const std::exception& error);
  // The box for an error raised during start-up: titled "Application Error"; its first line a sentence
  // naming the error's kind and giving its message, then, for an error with a detail, a line with the
  // folder of the file that failed and the reason, and a line saying why that folder was read
  // (`folder_reason`, the words of the command that started the program; empty: the folder it was
  // started in). The title and text also go to standard error. Names are escaped (ui/shown_text.h); the box
  // shortens long ones, standard error gives them whole. The caller then ends the program with exit code 1.
  void ShowStartupError(const std::exception& error, const std::string& folder_reason = {});
  // That box's text, or with kTerminal the text for standard error.
  QString StartupErrorText(const std::exception& error, const std::string& folder_reason = {},
                           pellarin::ui::TextUse use = pellarin::ui::TextUse::kBox) const;

  // Replaces the message box (used by tests); an empty reporter restores the box.
  void SetErrorReporter(ErrorReporter reporter) { reporter_ = std::move(reporter); }

  // The kind of an error as the boxes name it: Exception::ClassName() for the forms layer's
  // errors, "Exception" for any other.
  static QString ErrorKind(const std::exception& error);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void AddForm(Form* form, std::function<void()> clear_ref);
  void Report(const QString& title, const QString& text);
  QString ProgramName() const { return title_.isEmpty() ? applicationName() : title_; }

  QString title_;
  Form* main_form_ = nullptr;
  std::vector<std::pair<Form*, std::function<void()>>> forms_;
  ErrorReporter reporter_;
  bool terminated_ = false;
};

// The application object, set while a TApplication exists.
extern TApplication* Application;

// Runs an event handler; an error it raises goes to the application's error box (or, with no
// application object, is passed on).
void RunHandler(const NotifyHandler& handler, QObject* sender);

}  // namespace forms
