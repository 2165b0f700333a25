// Tests of Memo and TextField: lines kept exactly, read-only against typing and pasting, selecting and copying.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include "row_name.h"
#include "test_form.h"

namespace {

using forms_test::TestForm;

struct MemoRow {
  const char* name;
  QStringList lines;
};
PELLARIN_PRINTS_BY_NAME(MemoRow)

class MemoLines : public testing::TestWithParam<MemoRow> {};

TEST_P(MemoLines, ComeBackExactlyAsSet) {
  forms::Memo memo;
  memo.SetLines(GetParam().lines);
  EXPECT_EQ(memo.Lines(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MemoLines,
    testing::Values(MemoRow{"NoLines", {}}, MemoRow{"OneLine", {QStringLiteral("one")}},
                    MemoRow{"LeadingAndTrailingBlanksAndAnEmptyLine",
                            {QStringLiteral("      Welcome"), QStringLiteral(""), QStringLiteral("ends in a blank ")}},
                    MemoRow{"EmptyBlankAndPaddedLines",
                            {QStringLiteral(""), QStringLiteral("   "), QStringLiteral("x"), QStringLiteral("  y  ")}},
                    MemoRow{"TabsAndQuotes", {QStringLiteral("tab\tinside"), QStringLiteral("\"quoted\" and 'single'")}}));

TEST(Memo, ScrollsVerticallyOnlyAndWrapsWords) {
  forms::Memo memo;
  EXPECT_TRUE(memo.isReadOnly());
  EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(memo.lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(memo.wordWrapMode(), QTextOption::WordWrap);
  // Drawn on the window's colour.
  EXPECT_EQ(memo.palette().color(QPalette::Base), memo.palette().color(QPalette::Window));
}

// Keys a user might type or paste with; none of them may change a read-only box.
void TypeEverything(QWindow* window) {
  forms_test::TypeText(window, QStringLiteral("typed"));
  for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Tab}) QTest::keyClick(window, key);
  QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(window, Qt::Key_X, Qt::ControlModifier);
  QTest::keyClick(window, Qt::Key_Insert, Qt::ShiftModifier);
}

TEST(Memo, TypingAndPastingChangeNothingButSelectAndCopyWork) {
  TestForm t;
  ASSERT_TRUE(t.ShowActive());
  const QStringList before = t.memo->Lines();
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  t.memo->setFocus(Qt::OtherFocusReason);
  // With everything selected, a single accepted letter or Backspace would replace the whole text,
  // so even one slip shows in the lines.
  QTest::keyClick(t.Window(), Qt::Key_A, Qt::ControlModifier);
  TypeEverything(t.Window());
  EXPECT_EQ(t.memo->Lines(), before);
  EXPECT_EQ(t.Total(), 0);

  // The Tab in TypeEverything moves the focus on from the memo, so it has to be set back before
  // selecting and copying.
  t.memo->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(t.Window(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(t.Window(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), before.join(QLatin1Char('\n')));
}

TEST(Memo, ScrollPositionAndSelectionSurviveHideAndShow) {
  TestForm t;
  QStringList many;
  for (int i = 0; i < 60; ++i) many << QStringLiteral("line %1").arg(i);
  t.memo->SetLines(many);
  ASSERT_TRUE(t.ShowActive());
  QScrollBar* bar = t.memo->verticalScrollBar();
  // Without a scroll range the position would be 0 before and after, and the test would show
  // nothing.
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  QTextCursor cursor = t.memo->textCursor();
  cursor.setPosition(5);
  cursor.setPosition(12, QTextCursor::KeepAnchor);
  t.memo->setTextCursor(cursor);
  // Setting the cursor can scroll the memo up to the selection near the top, so the bar is moved
  // to the end again. Selection and scroll position now lie far apart, and scrolling to the cursor
  // on show would be noticed.
  bar->setValue(bar->maximum());
  const QString selected = t.memo->textCursor().selectedText();
  ASSERT_FALSE(selected.isEmpty());
  t.form->Hide();
  ASSERT_TRUE(t.ShowActive());
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_EQ(t.memo->textCursor().selectedText(), selected);
}

TEST(Edit, FocusByTabDoesNotSelectUnlessAutoSelect) {
  for (bool auto_select : {false, true}) {
    // Each setting gets a new form, so no selection or focus is carried over from the pass before.
    TestForm t;
    t.edit->SetAutoSelect(auto_select);
    ASSERT_TRUE(t.ShowActive());
    t.play->setFocus(Qt::OtherFocusReason);  // the control before the edit in tab order
    // A real Tab key is used because the focus must arrive with the Tab reason; the setFocus call
    // above gives another reason.
    QTest::keyClick(t.Window(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), t.edit);
    EXPECT_EQ(t.edit->hasSelectedText(), auto_select) << "AutoSelect " << auto_select;
  }
}

TEST(Edit, ReadOnlyOnTheWindowColourTypingChangesNothingCopyWorks) {
  TestForm t;
  EXPECT_TRUE(t.edit->isReadOnly());
  EXPECT_EQ(t.edit->palette().color(QPalette::Base), t.edit->palette().color(QPalette::Window));
  ASSERT_TRUE(t.ShowActive());
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  t.edit->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(t.Window(), Qt::Key_A, Qt::ControlModifier);
  forms_test::TypeText(t.Window(), QStringLiteral("typed"));
  // Neither key moves the focus, so the Ctrl+V that follows still goes to the edit.
  for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) QTest::keyClick(t.Window(), key);
  QTest::keyClick(t.Window(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(t.edit->Text(), QStringLiteral("someone@example.org"));
  t.edit->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(t.Window(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(t.Window(), Qt::Key_C, Qt::ControlModifier);
  // The clipboard held "pasted" until now, so this text can only have come from the Ctrl+C.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("someone@example.org"));
}

}  // namespace
