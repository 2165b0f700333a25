// Tests of the help and About windows: the help text line by line, keyboard rules, state kept across Hide and Show.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include "bitmap.h"
#include "windows_fixture.h"
#include "table_controls.h"

namespace {

using windows_test::WindowsTest;

// The lines whose wording is given; the others (3, 27, 28, 31, 32) are checked for what they must say.
const std::pair<int, const char*> kGivenLines[] = {
    {1, "      Welcome to Pellarin!"},
    {2, ""},
    {4, "Check the \"Readme.txt\" file for more information!"},
    {5, ""},
    {6, "Here is some help for those who don't know where"},
    {7, "to start:"},
    {8, ""},
    {9, "The game is based on the know math problem of "},
    {10, "horse jumping on a chess board. You will notice that "},
    {11, "in this case the vintel can move only at certain "},
    {12, "directions. Use your mouse to move the vintel "},
    {13, "onto the next board. All possible moves are shown "},
    {14, "every time. Each time you jump, one part of the "},
    {15, "picture is uncovered. The game ends, when there "},
    {16, "are no more possible moves or you uncover the "},
    {17, "whole picture."},
    {18, ""},
    {19, "You will notice that it's pretty hard to see the full "},
    {20, "picture, so you can be happy with a high score. The "},
    {21, "top score you can get is 63 when you uncover all "},
    {22, "the parts. Study your moves and maybe you will "},
    {23, "manage to win this game."},
    {24, ""},
    {25, "The game was brought to you by:"},
    {26, ""},
    {29, ""},
    {30, ""},
    {33, ""},
    {34, ""},
    {35, "                         Enjoy playing!!!"},
};

// Counts the spaces before the first other character. The size is tested before the index, so an
// empty line gives 0 and a line of nothing but spaces gives its length.
int LeadingBlanks(const QString& line) {
  int n = 0;
  while (n < line.size() && line[n] == QLatin1Char(' ')) ++n;
  return n;
}

TEST_F(WindowsTest, HelpTextLineByLine) {
  const QStringList lines = FindControl<forms::Memo>(*help, "TextBox")->Lines();
  ASSERT_EQ(lines.size(), 35);
  for (const auto& [number, text] : kGivenLines)
    EXPECT_EQ(lines[number - 1], QString::fromUtf8(text)) << "line " << number;
  // Our own wording: free to use, the makers' page indented 16 and its address indented 3, a dedication.
  EXPECT_TRUE(lines[2].contains(QStringLiteral("free"))) << lines[2].toStdString();
  EXPECT_EQ(LeadingBlanks(lines[26]), 16);
  EXPECT_GT(lines[26].trimmed().size(), 0);
  EXPECT_EQ(LeadingBlanks(lines[27]), 3);
  EXPECT_TRUE(lines[27].trimmed().startsWith(QStringLiteral("https://"))) << lines[27].toStdString();
  EXPECT_TRUE(lines[27].contains(QStringLiteral("example.org")));
  // The dedication honours the one the free-to-use line names.
  EXPECT_TRUE(lines[30].contains(QStringLiteral("Euler")) && lines[2].contains(QStringLiteral("Euler")));
  EXPECT_FALSE(lines[31].trimmed().isEmpty());
}

TEST_F(WindowsTest, HelpStartsAtTheTopWithOkFocusedAndEnterOnOkCloses) {
  ASSERT_TRUE(ShowActive(help.get()));
  EXPECT_EQ(FindControl<forms::Memo>(*help, "TextBox")->verticalScrollBar()->value(), 0);
  EXPECT_GT(FindControl<forms::Memo>(*help, "TextBox")->verticalScrollBar()->maximum(), 0);  // the text is longer than the box
  EXPECT_EQ(QApplication::focusWidget(), FindControl<forms::GlyphButton>(*help, "OkButton"));
  QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
  EXPECT_TRUE(help->Visible());
  QTest::keyClick(help->windowHandle(), Qt::Key_Return);
  EXPECT_FALSE(help->Visible());
}

TEST_F(WindowsTest, EnterInTheHelpTextChangesNothingAndTabMovesOn) {
  ASSERT_TRUE(ShowActive(help.get()));
  QTest::keyClick(help->windowHandle(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), FindControl<forms::Memo>(*help, "TextBox"));
  const QStringList before = FindControl<forms::Memo>(*help, "TextBox")->Lines();
  QTest::keyClick(help->windowHandle(), Qt::Key_Return);
  for (char c : {'x', 'y', 'z'}) QTest::keyClick(help->windowHandle(), c);
  EXPECT_TRUE(help->Visible());
  EXPECT_EQ(FindControl<forms::Memo>(*help, "TextBox")->Lines(), before);
  QTest::keyClick(help->windowHandle(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), FindControl<forms::GlyphButton>(*help, "OkButton"));
  QTest::keyClick(help->windowHandle(), Qt::Key_Space);
  EXPECT_FALSE(help->Visible());
}

TEST_F(WindowsTest, HelpKeepsScrollSelectionFocusAndPlaceAcrossHideAndShow) {
  ASSERT_TRUE(ShowActive(help.get()));
  QTest::keyClick(help->windowHandle(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), FindControl<forms::Memo>(*help, "TextBox"));
  QTest::keyClick(help->windowHandle(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(help->windowHandle(), Qt::Key_Home, Qt::ShiftModifier);
  QScrollBar* bar = FindControl<forms::Memo>(*help, "TextBox")->verticalScrollBar();
  bar->setValue(bar->maximum());  // and the scroll bar to the very end
  EXPECT_EQ(FindControl<forms::Memo>(*help, "TextBox")->textCursor().selectedText(), QStringLiteral("                         Enjoy playing!!!"));
  const QPoint moved = help->pos() + QPoint(-40, 12);
  help->move(moved);
  help->OnOkClicked(nullptr);
  ASSERT_FALSE(help->Visible());
  ASSERT_TRUE(ShowActive(help.get()));
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_EQ(FindControl<forms::Memo>(*help, "TextBox")->textCursor().selectedText(), QStringLiteral("                         Enjoy playing!!!"));
  EXPECT_EQ(QApplication::focusWidget(), FindControl<forms::Memo>(*help, "TextBox"));
  EXPECT_EQ(help->pos(), moved);
  QTest::keyClick(help->windowHandle(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("                         Enjoy playing!!!"));
}

TEST_F(WindowsTest, HelpShownTwiceIsOneWindowInItsPlace) {
  ASSERT_TRUE(ShowActive(help.get()));
  const QPoint place = help->pos();
  help->Show();
  QTest::keyClick(help->windowHandle(), Qt::Key_H, Qt::AltModifier);  // OK has no accelerator
  EXPECT_TRUE(help->Visible());
  EXPECT_EQ(help->pos(), place);
}

TEST_F(WindowsTest, AboutFocusesTheAddressAndEnterThereCloses) {
  ASSERT_TRUE(ShowActive(about.get()));
  EXPECT_EQ(QApplication::focusWidget(), FindControl<forms::TextField>(*about, "EmailField"));
  EXPECT_FALSE(FindControl<forms::TextField>(*about, "EmailField")->hasSelectedText());
  QTest::keyClick(about->windowHandle(), Qt::Key_Escape);
  EXPECT_TRUE(about->Visible());
  QTest::keyClick(about->windowHandle(), Qt::Key_Return);
  EXPECT_FALSE(about->Visible());
  EXPECT_EQ(about->ModalResult(), forms::mrOk);
}

TEST_F(WindowsTest, AboutTabOrderAndAddressesReadOnly) {
  ASSERT_TRUE(ShowActive(about.get()));
  const QString email = FindControl<forms::TextField>(*about, "EmailField")->Text();
  for (char c : {'a', 'b', 'c'}) QTest::keyClick(about->windowHandle(), c);
  QTest::keyClick(about->windowHandle(), Qt::Key_Backspace);
  EXPECT_EQ(FindControl<forms::TextField>(*about, "EmailField")->Text(), email);
  QTest::keyClick(about->windowHandle(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), FindControl<forms::TextField>(*about, "WebField"));
  EXPECT_FALSE(FindControl<forms::TextField>(*about, "WebField")->hasSelectedText());  // no AutoSelect
  QTest::keyClick(about->windowHandle(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(about->windowHandle(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), FindControl<forms::TextField>(*about, "WebField")->Text());
  QTest::keyClick(about->windowHandle(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), FindControl<forms::GlyphButton>(*about, "OkButton"));
  QTest::keyClick(about->windowHandle(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), FindControl<forms::TextField>(*about, "EmailField"));
  EXPECT_TRUE(about->Visible());
}

TEST_F(WindowsTest, AboutPictureShows49Of50PixelsFromItsTopLeft) {
  // A picture whose last row and column have a colour of their own.
  QImage picture(50, 50, QImage::Format_RGB32);
  picture.fill(QColor(0, 128, 0));
  QPainter painter(&picture);
  painter.fillRect(49, 0, 1, 50, Qt::magenta);
  painter.fillRect(0, 49, 50, 1, Qt::magenta);
  painter.end();
  forms::Bitmap bitmap;
  bitmap.SetImage(picture);
  FindControl<forms::ImageView>(*about, "Icon")->SetPicture(bitmap);
  const QImage shot = FindControl<forms::Panel>(*about, "InfoPanel")->grab().toImage();
  EXPECT_EQ(QColor(shot.pixel(8 + 24, 8 + 24)), QColor(0, 128, 0));
  EXPECT_EQ(QColor(shot.pixel(8 + 47, 8 + 47)), QColor(0, 128, 0));
  for (int i = 0; i < 49; ++i) {
    EXPECT_NE(QColor(shot.pixel(8 + 49, 8 + i)), QColor(Qt::magenta)) << i;
    EXPECT_NE(QColor(shot.pixel(8 + i, 8 + 49)), QColor(Qt::magenta)) << i;
  }
}

TEST_F(WindowsTest, AllThreeWindowsOpenAtOnceEachOnce) {
  for (forms::Form* form : std::initializer_list<forms::Form*>{win.get(), help.get(), about.get()}) form->Show();
  for (forms::Form* form : std::initializer_list<forms::Form*>{win.get(), help.get(), about.get()}) {
    EXPECT_TRUE(form->Visible());
    form->Show();
  }
  int visible = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) ++visible;
  EXPECT_EQ(visible, 3);
}

}  // namespace
