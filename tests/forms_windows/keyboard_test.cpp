// Tests of the forms' keyboard rules: accelerators, Enter, space, Escape, Tab order and the first focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <ostream>

#include "panel.h"
#include "test_form.h"

namespace {

using forms_test::TestForm;

// Sends keys to real windows and checks which button was clicked, where the focus went and that
// the texts stayed as they were. One parameterized test takes its cases from a table of KeyRow
// values: it builds a TestForm, turns the row's Focus into a widget, presses one key and reads the
// click counters. Separate tests cover a disabled button, a button without an accelerator, and the
// order in which Tab walks through the controls. The window must be active before focus is set or
// read, so the tests wait for activation first.
enum Focus { kOnHelp, kOnPlay, kOnEdit, kOnMemo, kOnOk };

struct KeyRow {
  const char* name;
  bool with_ok;  // whether the window has a default button
  Focus focus;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* clicked;  // the one button clicked, or "" for none
};

// GoogleTest finds this overload by argument lookup and prints the row's name in failure messages;
// without it the struct would be dumped as raw bytes.
void PrintTo(const KeyRow& row, std::ostream* os) { *os << row.name; }

// Gives null for kOnOk when the form was built without its OK button, so callers must check the
// result before using it.
QWidget* FocusTarget(TestForm& t, Focus focus) {
  switch (focus) {
    case kOnHelp: return t.help;
    case kOnPlay: return t.play;
    case kOnEdit: return t.edit;
    case kOnMemo: return t.memo;
    case kOnOk: return t.ok;
  }
  return nullptr;
}

class FormKeys : public testing::TestWithParam<KeyRow> {};

TEST_P(FormKeys, ClickExactlyTheExpectedButtonAtOnce) {
  const KeyRow& row = GetParam();
  TestForm t(row.with_ok);
  ASSERT_TRUE(t.ShowActive());
  QWidget* target = FocusTarget(t, row.focus);
  ASSERT_NE(target, nullptr);
  target->setFocus(Qt::OtherFocusReason);
  // If the focus had not moved, the key would reach another control, and a row that expects no
  // click could pass for the wrong reason.
  ASSERT_EQ(QApplication::focusWidget(), target);
  const QStringList memo_before = t.memo->Lines();

  // Through the window, as the window system delivers keys: shortcuts and propagation included.
  QTest::keyClick(t.Window(), row.key, row.modifiers);

  // No waiting: every click is synchronous.
  const std::string clicked = row.clicked;
  // The total and the named counter work together: a total of 1 with clicks["Play"] at 1 leaves 0
  // for every other button, and a double click would show as 2.
  EXPECT_EQ(t.Total(), clicked.empty() ? 0 : 1);
  if (!clicked.empty()) {
    // Indexing the map adds a 0 entry for a button that was never clicked, so a missing click is
    // reported as 0 instead of throwing.
    EXPECT_EQ(t.clicks[clicked], 1);
  }
  // Matters for the rows that click OK: its modal result must not close a window opened with a
  // plain Show.
  EXPECT_TRUE(t.form->Visible());
  EXPECT_EQ(t.memo->Lines(), memo_before);
  EXPECT_EQ(t.edit->Text(), QStringLiteral("someone@example.org"));
  // A click by accelerator leaves the focus where it was.
  EXPECT_EQ(QApplication::focusWidget(), target);
}

// The lambda at the end makes each row's name part of the test's name, so names must be unique and
// free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, FormKeys,
    testing::Values(
        KeyRow{"AltLetterFromAButton", true, kOnHelp, Qt::Key_P, Qt::AltModifier, "Play"},
        KeyRow{"AltLetterFromTheEdit", true, kOnEdit, Qt::Key_C, Qt::AltModifier, "Close"},
        KeyRow{"AltLetterFromTheMemo", true, kOnMemo, Qt::Key_H, Qt::AltModifier, "Help"},
        KeyRow{"BareLetterOnAButton", true, kOnHelp, Qt::Key_P, Qt::NoModifier, "Play"},
        KeyRow{"ShiftedLetterOnAButton", true, kOnHelp, Qt::Key_C, Qt::ShiftModifier, "Close"},
        KeyRow{"BareLetterOfTheFocusedButton", true, kOnPlay, Qt::Key_P, Qt::NoModifier, "Play"},
        KeyRow{"BareLetterInTheEditDoesNothing", true, kOnEdit, Qt::Key_P, Qt::NoModifier, ""},
        KeyRow{"BareLetterInTheMemoDoesNothing", true, kOnMemo, Qt::Key_H, Qt::NoModifier, ""},
        KeyRow{"LetterWithoutAcceleratorDoesNothing", true, kOnHelp, Qt::Key_X, Qt::NoModifier, ""},
        KeyRow{"CtrlLetterDoesNothing", true, kOnHelp, Qt::Key_P, Qt::ControlModifier, ""},
        KeyRow{"EnterClicksTheFocusedButton", true, kOnPlay, Qt::Key_Return, Qt::NoModifier, "Play"},
        KeyRow{"KeypadEnterClicksTheFocusedButton", true, kOnHelp, Qt::Key_Enter, Qt::KeypadModifier, "Help"},
        KeyRow{"EnterOnTheDefaultButtonItself", true, kOnOk, Qt::Key_Return, Qt::NoModifier, "OK"},
        KeyRow{"ShiftEnterClicksNothing", true, kOnPlay, Qt::Key_Return, Qt::ShiftModifier, ""},
        KeyRow{"CtrlEnterInTheEditClicksNothing", true, kOnEdit, Qt::Key_Return, Qt::ControlModifier, ""},
        KeyRow{"EnterInTheEditClicksTheDefault", true, kOnEdit, Qt::Key_Return, Qt::NoModifier, "OK"},
        KeyRow{"EnterInTheEditWithoutDefault", false, kOnEdit, Qt::Key_Return, Qt::NoModifier, ""},
        KeyRow{"EnterInTheMemoStaysInTheMemo", true, kOnMemo, Qt::Key_Return, Qt::NoModifier, ""},
        KeyRow{"SpaceClicksTheFocusedButton", true, kOnPlay, Qt::Key_Space, Qt::NoModifier, "Play"},
        KeyRow{"EscapeOnAButtonDoesNothing", true, kOnHelp, Qt::Key_Escape, Qt::NoModifier, ""},
        KeyRow{"EscapeInTheEditDoesNothing", true, kOnEdit, Qt::Key_Escape, Qt::NoModifier, ""}),
    [](const testing::TestParamInfo<KeyRow>& info) { return std::string(info.param.name); });

TEST(FormKeys, DisabledButtonIgnoresItsAccelerator) {
  TestForm t;
  t.play->SetEnabled(false);
  ASSERT_TRUE(t.ShowActive());
  // With a button focused, a bare P would normally click Play, as the row BareLetterOnAButton
  // shows, so the second key below is a real try.
  t.help->setFocus();
  QTest::keyClick(t.Window(), Qt::Key_P, Qt::AltModifier);
  QTest::keyClick(t.Window(), Qt::Key_P);
  EXPECT_EQ(t.Total(), 0);
}

TEST(FormKeys, OkHasNoAcceleratorSoItsLetterClicksNothing) {
  TestForm t;
  ASSERT_TRUE(t.ShowActive());
  t.help->setFocus();
  QTest::keyClick(t.Window(), Qt::Key_O, Qt::AltModifier);
  QTest::keyClick(t.Window(), Qt::Key_O);
  // K is tried as well as O, so neither letter of the button's name may act as an accelerator. The
  // one total afterwards covers all three keys.
  QTest::keyClick(t.Window(), Qt::Key_K);
  EXPECT_EQ(t.Total(), 0);
}

TEST(TabOrder, FollowsTheTabOrderNotTheCreationOrder) {
  TestForm t;
  // TestForm creates Play before Close but gives them tab positions 3 and 2, so a list in creation
  // order would differ from this one.
  const std::vector<QWidget*> expected{t.help, t.close, t.play, t.edit, t.memo, t.ok};
  EXPECT_EQ(t.form->TabOrderList(), expected);

  ASSERT_TRUE(t.ShowActive());
  // The first activation focuses the first control in tab order.
  EXPECT_EQ(QApplication::focusWidget(), t.help);
  // Six controls take six Tabs; at i = 6 the index 6 % 6 is 0, so the last Tab must wrap from OK
  // to Help. The step from the memo to OK also shows that the memo lets Tab through instead of
  // keeping it.
  for (std::size_t i = 1; i <= expected.size(); ++i) {
    QTest::keyClick(t.Window(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), expected[i % expected.size()]) << "after Tab number " << i;
  }
  // The loop ended on Help, the first control, so going backwards must wrap to the last one.
  QTest::keyClick(t.Window(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), expected.back());
  EXPECT_EQ(t.Total(), 0);
}

TEST(TabOrder, NestedContainersAreOrderedByTheirOwnTabOrder) {
  forms::Form form;
  form.SetClientSize(300, 200);
  auto* ok = new forms::GlyphButton(&form);
  ok->SetKind(forms::GlyphButtonKind::kOk);
  ok->SetBounds(10, 150, 73, 33);
  ok->SetTabOrder(1);
  auto* panel = new forms::Panel(&form);
  panel->SetBounds(0, 0, 300, 140);
  forms::SetTabOrder(panel, 0);
  auto* second = new forms::TextField(panel);
  second->SetBounds(10, 40, 100, 21);
  second->SetTabOrder(1);
  auto* first = new forms::TextField(panel);
  first->SetBounds(10, 10, 100, 21);
  first->SetTabOrder(0);

  const std::vector<QWidget*> expected{first, second, ok};
  EXPECT_EQ(form.TabOrderList(), expected);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  EXPECT_EQ(QApplication::focusWidget(), first);
  // Focus that arrives on the first activation selects nothing.
  EXPECT_FALSE(first->hasSelectedText());
  // Enter in the edit clicks the default button, which hides nothing by itself but sets the result.
  QTest::keyClick(form.windowHandle(), Qt::Key_Return);
  EXPECT_EQ(form.ModalResult(), forms::mrOk);
}

TEST(TabOrder, HiddenAndShownAgainKeepsTheFocusedControl) {
  TestForm t;
  ASSERT_TRUE(t.ShowActive());
  // The memo is fifth in tab order, so if a later activation focused the first control again, Help
  // would have the focus and the check at the end would fail.
  t.memo->setFocus(Qt::TabFocusReason);
  t.form->Hide();
  ASSERT_TRUE(t.ShowActive());
  EXPECT_EQ(QApplication::focusWidget(), t.memo);
}

}  // namespace
