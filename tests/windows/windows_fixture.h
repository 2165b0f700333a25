// The three secondary windows created as start-up creates them, set in their module references, for the window tests.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <memory>

#include "activate.h"
#include "end_window.h"
#include "help_window.h"
#include "about_window.h"
#include "show_active.h"

namespace windows_test {

class WindowsTest : public testing::Test {
 public:
  // For tables of controls read by one test.
  pellarin::EndWindow* End() { return win.get(); }
  pellarin::HelpWindow* Help() { return help.get(); }
  pellarin::AboutWindow* About() { return about.get(); }

 protected:
  void SetUp() override {
    win = std::make_unique<pellarin::EndWindow>();
    help = std::make_unique<pellarin::HelpWindow>();
    about = std::make_unique<pellarin::AboutWindow>();
    pellarin::end_window = win.get();
    pellarin::help_window = help.get();
    pellarin::about_window = about.get();
  }
  void TearDown() override {
    pellarin::end_window = nullptr;
    pellarin::help_window = nullptr;
    pellarin::about_window = nullptr;
  }

  static bool ShowActive(forms::Form* form) { return pellarin::test_support::ShowActive(form); }

  std::unique_ptr<pellarin::EndWindow> win;
  std::unique_ptr<pellarin::HelpWindow> help;
  std::unique_ptr<pellarin::AboutWindow> about;
};

}  // namespace windows_test
