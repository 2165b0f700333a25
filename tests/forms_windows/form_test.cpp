// Tests of Form: window flags from the frame settings, fixed size, placement across Hide and Show, closing.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <memory>
#include <ostream>

#include "form.h"

namespace {

struct FlagsRow {
  const char* name;
  forms::FrameStyle border;
  forms::TBorderIcons icons;
  forms::WindowLayer style;
  bool minimize, maximize, close, on_top;
};

// Lets GoogleTest print a row by its name where it would otherwise dump the struct's bytes.
void PrintTo(const FlagsRow& row, std::ostream* os) { *os << row.name; }

class FormFlags : public testing::TestWithParam<FlagsRow> {};

TEST_P(FormFlags, FrameSettingsGiveTheWindowFlags) {
  const FlagsRow& row = GetParam();
  forms::Form form;
  form.SetBorderStyle(row.border);
  form.SetBorderIcons(row.icons);
  form.SetFormStyle(row.style);
  form.SetClientSize(347, 176);
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), row.minimize);
  EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), row.maximize);
  EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), row.close);
  EXPECT_EQ(flags.testFlag(Qt::WindowStaysOnTopHint), row.on_top);
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  // A fixed frame: the window manager can neither resize nor maximise it.
  EXPECT_EQ(form.minimumSize(), QSize(347, 176));
  EXPECT_EQ(form.maximumSize(), QSize(347, 176));
  EXPECT_EQ(form.ClientWidth(), 347);
  EXPECT_EQ(form.ClientHeight(), 176);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormFlags,
    testing::Values(
        FlagsRow{"MainWindow", forms::FrameStyle::kSingle, forms::biSystemMenu | forms::biMinimize, forms::WindowLayer::kNormal, true,
                 false, true, false},
        FlagsRow{"HelpWindow", forms::FrameStyle::kSingle, forms::biSystemMenu | forms::biMinimize, forms::WindowLayer::kStayOnTop, true,
                 false, true, true},
        FlagsRow{"EndOfGameWindow", forms::FrameStyle::kSingle, forms::biSystemMenu, forms::WindowLayer::kStayOnTop, false, false, true,
                 true},
        FlagsRow{"DialogDropsMinimiseAndMaximise", forms::FrameStyle::kDialog,
                 forms::biSystemMenu | forms::biMinimize | forms::biMaximize, forms::WindowLayer::kStayOnTop, false, false, true,
                 true},
        FlagsRow{"MaximiseAsked", forms::FrameStyle::kSingle, forms::biSystemMenu | forms::biMaximize, forms::WindowLayer::kNormal, false,
                 true, true, false}),
    [](const testing::TestParamInfo<FlagsRow>& info) { return std::string(info.param.name); });

// Uses the frame, not the client area, so call it once the window is exposed and its frame is
// known. With an area 800 wide from x 0 and a frame 314 wide, x is (800 - 314) / 2 = 243.
QPoint CentredPosition(const QWidget& w) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  return {area.x() + (area.width() - w.frameGeometry().width()) / 2,
          area.y() + (area.height() - w.frameGeometry().height()) / 2};
}

TEST(FormPlacement, CentredWhenFirstShownThenKeptWhereTheUserLeftIt) {
  forms::Form form;
  form.SetClientSize(314, 345);
  form.SetPosition(forms::Placement::kScreenCenter);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.frameGeometry().topLeft(), CentredPosition(form));

  // The user drags it elsewhere; hiding and showing again keeps that place.
  const QPoint dragged = form.frameGeometry().topLeft() + QPoint(-37, 23);
  form.move(dragged);
  form.Hide();
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.frameGeometry().topLeft(), dragged);

  // Show on a visible window only brings it to the front.
  form.Show();
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.frameGeometry().topLeft(), dragged);
}

// Reached through the base that every control shares, SetVisible and Show still show the window
// as Form::Show does: centred on the screen at its first showing.
TEST(FormPlacement, SetVisibleAndShowThroughTheBaseShowAsShowDoes) {
  for (bool by_set_visible : {true, false}) {
    SCOPED_TRACE(by_set_visible ? "SetVisible" : "Show");
    forms::Form form;
    form.SetClientSize(200, 150);
    form.SetPosition(forms::Placement::kScreenCenter);
    forms::ControlBase<QWidget>& base = form;
    by_set_visible ? base.SetVisible(true) : base.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.frameGeometry().topLeft(), CentredPosition(form));
    by_set_visible ? base.SetVisible(false) : base.Hide();
    EXPECT_FALSE(form.Visible());
  }
}

TEST(FormPlacement, DesignedPositionIsNotCentred) {
  forms::Form form;
  form.SetClientSize(100, 80);
  form.move(5, 7);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.pos(), QPoint(5, 7));
}

TEST(FormClosing, CloseBoxAndCloseHideAFormThatIsNotTheMainForm) {
  auto form = std::make_unique<forms::Form>();
  QPointer<forms::Form> alive(form.get());
  form->SetClientSize(100, 80);
  form->Show();
  // What the close box, the system menu and Alt+F4 do: a close request to the window.
  EXPECT_FALSE(form->close());
  EXPECT_FALSE(form->Visible());
  ASSERT_FALSE(alive.isNull());
  form->Show();
  ASSERT_TRUE(form->Visible());
  form->Close();
  EXPECT_FALSE(form->Visible());
  ASSERT_FALSE(alive.isNull());
}

TEST(FormClosing, MinimisedFormIsRestoredByShow) {
  forms::Form form;
  form.SetClientSize(100, 80);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.showMinimized();
  form.Show();
  EXPECT_FALSE(form.isMinimized());
  EXPECT_TRUE(form.Visible());
}

TEST(FormFont, FormFontIsInheritedByControlsWithoutTheirOwn) {
  forms::Form form;
  form.SetFontSpec({QStringLiteral("MS Sans Serif"), 11, false, pellarin::ui::kWindowText});
  QWidget child(&form);
  EXPECT_EQ(child.font().pixelSize(), 11);
  EXPECT_EQ(QFontInfo(child.font()).family(), QStringLiteral("Liberation Sans"));
}

}  // namespace
