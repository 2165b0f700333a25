// The main-window fixture: temp working dirs with data copies, the real start-up in-process, routed mouse and keys.
#include "program_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "startup.h"
#include "end_window.h"
#include "help_window.h"
#include "about_window.h"

namespace fs = std::filesystem;

namespace pellarin::testing {
namespace {

int g_argc = 1;
char g_name[] = "main_window_tests";
char* g_argv[] = {g_name, nullptr};

// Longest a program may run in a test before it is stopped and the test failed.
constexpr int kWatchdogMs = 60000;

}  // namespace

void ProgramTest::SetUp() {
  scratch_ = std::make_unique<test_support::ScratchDir>("main-window");
  dir_ = scratch_->path().string();
  old_cwd_ = fs::current_path().string();
  fs::current_path(dir_);
}

void ProgramTest::TearDown() {
  fs::current_path(old_cwd_);
  scratch_.reset();
}

void ProgramTest::ProvideData(const std::vector<std::string>& files) {
  for (const auto& name : files) fs::copy_file(fs::path(PELLARIN_DATA_DIR) / name, fs::path(dir_) / name);
}

void ProgramTest::WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(fs::path(dir_) / name, std::ios::binary) << bytes;
}

int ProgramTest::RunProgram(const std::function<void()>& body) {
  forms::TApplication application(g_argc, g_argv);
  bool ran = false;
  QTimer::singleShot(0, &application, [&] {
    ran = true;
    body();
    if (main_window != nullptr && !forms::Application->Terminated()) main_window->Close();
  });
  QTimer::singleShot(kWatchdogMs, &application, [] {
    ADD_FAILURE() << "the program did not end";
    QCoreApplication::exit(99);
  });
  const int code = RunPellarin(application);
  EXPECT_TRUE(ran) << "the event loop never ran";
  return code;
}

int ProgramTest::RunFailingProgram(const std::function<void(const QString&, const QString&)>& on_box) {
  forms::TApplication application(g_argc, g_argv);
  bool seen = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      // Start-up got as far as the event loop: there is no box to wait for.
      // (Events are only handled before the loop while a box is up, so no box and all four windows
      // made means the loop is running.)
      if (!seen && about_window != nullptr && main_window != nullptr) {
        poll.stop();
        ADD_FAILURE() << "start-up did not fail";
        main_window->Close();
      }
      return;
    }
    if (seen) return;
    seen = true;
    on_box(box->windowTitle(), box->text());
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    EXPECT_NE(ok, nullptr);
    if (ok != nullptr) ok->click();
  });
  poll.start();
  QTimer::singleShot(kWatchdogMs, &application, [] {
    ADD_FAILURE() << "the program did not end";
    QCoreApplication::exit(99);
  });
  const int code = RunPellarin(application);
  EXPECT_TRUE(seen) << "no error box was shown";
  return code;
}

void ProgramTest::ClickAt(QWidget* window, QPoint in_window, Qt::MouseButton button) {
  QTest::mouseClick(window->windowHandle(), button, Qt::NoModifier, in_window);
}

void ProgramTest::Click(QWidget* control) {
  ClickAt(control->window(), control->mapTo(control->window(), control->rect().center()));
}

void ProgramTest::ClickCell(int cell) { Click(&main_window->Board().Image(cell)); }

bool ProgramTest::WaitActive(QWidget* window) {
  window->activateWindow();
  return QTest::qWaitForWindowActive(window);
}

std::vector<QWidget*> ProgramTest::VisibleWindows() {
  std::vector<QWidget*> out;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) out.push_back(w);
  }
  return out;
}

}  // namespace pellarin::testing
