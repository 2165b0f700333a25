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
  pellarin::TWin* Win() { return win.get(); }
  pellarin::THelp* Help() { return help.get(); }
  pellarin::TAboutBox* About() { return about.get(); }

 protected:
  void SetUp() override {
    win = std::make_unique<pellarin::TWin>();
    help = std::make_unique<pellarin::THelp>();
    about = std::make_unique<pellarin::TAboutBox>();
    pellarin::Win = win.get();
    pellarin::Help = help.get();
    pellarin::AboutBox = about.get();
  }
  void TearDown() override {
    pellarin::Win = nullptr;
    pellarin::Help = nullptr;
    pellarin::AboutBox = nullptr;
  }

  static bool ShowActive(forms::TForm* form) { return pellarin::test_support::ShowActive(form); }

  std::unique_ptr<pellarin::TWin> win;
  std::unique_ptr<pellarin::THelp> help;
  std::unique_ptr<pellarin::TAboutBox> about;
};

}  // namespace windows_test
