// The main window's keyboard: accelerators with and without Alt, Enter and space on the focused button, Escape.
#include <QApplication>
#include <QTest>

#include "program_fixture.h"
#include "help_window.h"
#include "row_name.h"
#include "table_controls.h"

namespace pellarin::testing {
namespace {

// Exactly one of these is expected per case, and the test also checks that the other effects did
// not occur; kNothing means that all of them are absent.
enum class Effect { kHelpShown, kNewGame, kProgramEnds, kNothing };

struct KeyCase {
  // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
  // letters, digits or underscores.
  const char* name;
  int focus;  // the button that has the focus when the key comes: 1 Help, 2 Close, 3 Play
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  Effect effect;
};
PELLARIN_PRINTS_BY_NAME(KeyCase)

class KeyboardTest : public ProgramTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyboardTest, KeyHasItsEffect) {
  ProvideData();
  const KeyCase c = GetParam();
  const int code = RunProgram([&] {
    ASSERT_TRUE(WaitActive(main_window));
    forms::GlyphButton* buttons[] = {nullptr, FindControl<forms::GlyphButton>(*main_window, "HelpButton"), FindControl<forms::GlyphButton>(*main_window, "CloseButton"), FindControl<forms::GlyphButton>(*main_window, "NewGameButton")};
    buttons[c.focus]->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), buttons[c.focus]);
    // One jump first, so that a new game shows.
    ClickCell(18);
    ASSERT_EQ(main_window->Game().Score(), 1);

    QTest::keyClick(main_window->windowHandle(), c.key, c.modifiers);

    EXPECT_EQ(help_window->isVisible(), c.effect == Effect::kHelpShown);
    EXPECT_EQ(main_window->Game().Score(), c.effect == Effect::kNewGame ? 0 : 1);
    EXPECT_EQ(main_window->ScoreLabel->Caption(), c.effect == Effect::kNewGame ? "0" : "1");
    EXPECT_EQ(forms::Application->Terminated(), c.effect == Effect::kProgramEnds);
    if (c.effect != Effect::kProgramEnds) {
      EXPECT_TRUE(main_window->isVisible());
    }
  });
  EXPECT_EQ(code, 0);
}

// The key the caption of the main window's button in row `name` marks with its "&".
Qt::Key KeyOfButton(std::string_view name) { return static_cast<Qt::Key>(ui::CaptionKey(ui::kMainWindow.Find(name).Caption())); }

INSTANTIATE_TEST_SUITE_P(
    MainWindow, KeyboardTest,
    ::testing::Values(KeyCase{"ReturnOnHelp", 1, Qt::Key_Return, Qt::NoModifier, Effect::kHelpShown},
                      KeyCase{"KeypadEnterOnHelp", 1, Qt::Key_Enter, Qt::KeypadModifier, Effect::kHelpShown},
                      KeyCase{"SpaceOnHelp", 1, Qt::Key_Space, Qt::NoModifier, Effect::kHelpShown},
                      KeyCase{"ReturnOnPlay", 3, Qt::Key_Return, Qt::NoModifier, Effect::kNewGame},
                      KeyCase{"SpaceOnPlay", 3, Qt::Key_Space, Qt::NoModifier, Effect::kNewGame},
                      KeyCase{"ReturnOnClose", 2, Qt::Key_Return, Qt::NoModifier, Effect::kProgramEnds},
                      KeyCase{"HelpKey", 3, KeyOfButton("HelpButton"), Qt::NoModifier, Effect::kHelpShown},
                      KeyCase{"AltHelpKey", 2, KeyOfButton("HelpButton"), Qt::AltModifier, Effect::kHelpShown},
                      KeyCase{"NewGameKey", 1, KeyOfButton("NewGameButton"), Qt::NoModifier, Effect::kNewGame},
                      KeyCase{"AltNewGameKey", 1, KeyOfButton("NewGameButton"), Qt::AltModifier, Effect::kNewGame},
                      KeyCase{"CloseKey", 1, KeyOfButton("CloseButton"), Qt::NoModifier, Effect::kProgramEnds},
                      KeyCase{"AltCloseKey", 3, KeyOfButton("CloseButton"), Qt::AltModifier, Effect::kProgramEnds},
                      KeyCase{"Escape", 1, Qt::Key_Escape, Qt::NoModifier, Effect::kNothing},
                      KeyCase{"ShiftReturn", 1, Qt::Key_Return, Qt::ShiftModifier, Effect::kNothing},
                      KeyCase{"CtrlReturn", 1, Qt::Key_Return, Qt::ControlModifier, Effect::kNothing},
                      KeyCase{"LetterWithoutButton", 1, Qt::Key_X, Qt::NoModifier, Effect::kNothing},
                      KeyCase{"CtrlP", 1, KeyOfButton("NewGameButton"), Qt::ControlModifier, Effect::kNothing}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellarin::testing
