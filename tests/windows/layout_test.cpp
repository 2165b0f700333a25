// The windows' settings and layout tables read back from the widgets: place, size, frame, fonts and colours.
#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "window_layouts.h"
#include "qt_text.h"
#include "windows_fixture.h"
#include "table_controls.h"

namespace {

using windows_test::WindowsTest;
using LayoutTest = WindowsTest;
namespace ui = pellarin::ui;

using pellarin::test_support::Q;

// A colour of the tables as the widgets must show it: a system colour from the window's palette.
QColor Expected(ui::Color color, const QWidget& window) {
  if (color == ui::kWindowText) return window.palette().color(QPalette::WindowText);
  return QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
}

// The three secondary windows with their tables.
struct Table {
  const ui::Window& window;
  forms::Form* (*form)(LayoutTest&);
};
const Table kTables[] = {
    {ui::kEndWindow, [](LayoutTest& t) -> forms::Form* { return t.End(); }},
    {ui::kHelpWindow, [](LayoutTest& t) -> forms::Form* { return t.Help(); }},
    {ui::kAboutWindow, [](LayoutTest& t) -> forms::Form* { return t.About(); }},
};

QWidget* ControlOf(forms::Form* form, const ui::Control& row) { return form->findChild<QWidget*>(Q(row.id)); }

TEST_F(LayoutTest, EveryControlLiesWhereTheLayoutTableSays) {
  for (const Table& table : kTables) {
    forms::Form* form = table.form(*this);
    for (const ui::Control& row : table.window.controls) {
      SCOPED_TRACE(std::string(table.window.name) + "." + std::string(row.name));
      QWidget* control = ControlOf(form, row);
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(control->parentWidget()->objectName(), row.parent.empty() ? form->objectName() : Q(table.window.Find(row.parent).id));
      EXPECT_EQ(control->x(), row.left);
      EXPECT_EQ(control->y(), row.top);
      if (row.sized_by_text) {
        // Labels take their text's size in our substitute fonts: the text as created fits the table's
        // width, and the height is a line's, give or take a few pixels (the table was measured with the
        // fonts the windows were first laid out for).
        auto* label = qobject_cast<forms::Label*>(control);
        ASSERT_NE(label, nullptr);
        const QFontMetrics metrics(label->font());
        EXPECT_EQ(label->width(), metrics.horizontalAdvance(label->Caption()));
        // A label set lower to share a text box's baseline is that much taller.
        EXPECT_EQ(label->height() - label->contentsMargins().top(), metrics.height());
        EXPECT_LE(label->width(), row.width) << "width " << label->width();
        EXPECT_LE(std::abs(label->height() - row.height), 3) << "height " << label->height();
      } else {
        EXPECT_EQ(control->width(), row.width);
        EXPECT_EQ(control->height(), row.height);
      }
    }
  }
}

TEST_F(LayoutTest, StackingOrderIsTheTableOrder) {
  // Qt stacks siblings in the order of their children list, lowest first.
  for (const Table& table : kTables) {
    forms::Form* form = table.form(*this);
    for (QWidget* parent : std::initializer_list<QWidget*>{form, form->findChild<QWidget*>("Panel1")}) {
      if (parent == nullptr) continue;
      SCOPED_TRACE(std::string(table.window.name) + " " + parent->objectName().toStdString());
      QStringList shown;
      for (QObject* o : parent->children())
        if (auto* w = qobject_cast<QWidget*>(o)) shown.append(w->objectName());
      QStringList listed;
      const QString holder = parent == form ? QString() : parent->objectName();
      for (const ui::Control& row : table.window.controls)
        if ((row.parent.empty() ? QString() : Q(table.window.Find(row.parent).id)) == holder) listed.append(Q(row.id));
      EXPECT_EQ(shown, listed);
    }
  }
}

TEST_F(LayoutTest, WindowSettings) {
  for (const Table& table : kTables) {
    const ui::Window& w = table.window;
    SCOPED_TRACE(std::string(w.name));
    forms::Form* form = table.form(*this);
    EXPECT_EQ(form->Caption(), Q(w.caption));
    EXPECT_EQ(form->ClientWidth(), w.client_width);
    EXPECT_EQ(form->ClientHeight(), w.client_height);
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_FALSE(form->Visible());  // hidden after creation
    EXPECT_EQ(form->FormStyle(), w.stay_on_top ? forms::WindowLayer::kStayOnTop : forms::WindowLayer::kNormal);
    EXPECT_EQ(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint), w.stay_on_top);
    EXPECT_EQ(form->Position(), forms::Placement::kScreenCenter);
    EXPECT_EQ(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), w.minimize_box);
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(form->BorderStyle(), w.border == ui::Border::kDialog ? forms::FrameStyle::kDialog : forms::FrameStyle::kSingle);
    const QFontInfo font(form->font());
    EXPECT_EQ(font.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(font.pixelSize(), w.font.size);
    EXPECT_EQ(font.bold(), w.font.bold);
  }
  // The frames the tables give: the About window's is a dialog's, the two others' a fixed single one.
  EXPECT_EQ(about->BorderStyle(), forms::FrameStyle::kDialog);
  EXPECT_EQ(win->BorderStyle(), forms::FrameStyle::kSingle);
  EXPECT_EQ(help->BorderStyle(), forms::FrameStyle::kSingle);
}

TEST_F(LayoutTest, LabelFontsColoursAndTexts) {
  for (const Table& table : kTables) {
    forms::Form* form = table.form(*this);
    for (const ui::Control& row : table.window.controls) {
      if (row.type != ui::kLabel && row.type != ui::kTextField) continue;
      SCOPED_TRACE(std::string(table.window.name) + "." + std::string(row.name));
      QWidget* control = ControlOf(form, row);
      ASSERT_NE(control, nullptr);
      if (auto* edit = qobject_cast<forms::TextField*>(control)) {
        EXPECT_EQ(edit->Text(), Q(row.Caption()));
        continue;
      }
      auto* label = qobject_cast<forms::Label*>(control);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->Caption(), Q(row.Caption()));
      const ui::Font& font = row.font.OfTheWindow() ? table.window.font : row.font;
      const QFontInfo info(label->font());
      EXPECT_EQ(info.family(), QStringLiteral("Liberation Sans"));
      EXPECT_EQ(info.pixelSize(), font.size);
      EXPECT_EQ(info.bold(), font.bold);
      EXPECT_EQ(label->palette().color(QPalette::WindowText), Expected(font.color, *form));
      // Drawn on the window's background colour.
      EXPECT_EQ(label->palette().color(QPalette::Window), form->palette().color(QPalette::Window));
    }
  }
}

TEST_F(LayoutTest, FixedTextsAndKinds) {
  EXPECT_EQ(FindControl<forms::Label>(*win, "ScoreHeading")->Caption(), QStringLiteral("Score:"));
  EXPECT_EQ(win->FinalScoreLabel->Caption(), QStringLiteral("0"));
  EXPECT_EQ(win->HeadlineLabel->Caption(), QStringLiteral("No more moves..."));
  EXPECT_EQ(win->MessageLabel->Caption(), QStringLiteral("Try playing again..."));
  EXPECT_TRUE(FindControl<forms::ImageView>(*win, "EndPicture")->Center());
  EXPECT_FALSE(FindControl<forms::ImageView>(*about, "Icon")->Center());
  EXPECT_EQ(FindControl<forms::Label>(*about, "ProductName")->Caption(), QStringLiteral("Pellarin"));
  EXPECT_EQ(FindControl<forms::Label>(*about, "Version")->Caption(), QStringLiteral("Version 1.0"));
  EXPECT_EQ(FindControl<forms::Label>(*about, "EmailCaption")->Caption(), QStringLiteral("email:"));
  EXPECT_EQ(FindControl<forms::Label>(*about, "WebCaption")->Caption(), QStringLiteral("web:"));
  EXPECT_EQ(FindControl<forms::Label>(*about, "ReadmePointer")->Caption(), QStringLiteral("Refer to 'Readme.TXT' for more info..."));
  EXPECT_TRUE(FindControl<forms::Label>(*about, "Copyright")->Caption().contains(QStringLiteral("Pellarin")));
  EXPECT_LE(FindControl<forms::Label>(*about, "Copyright")->width(), 110);  // fits its place
  EXPECT_TRUE(FindControl<forms::TextField>(*about, "EmailField")->Text().contains(QLatin1Char('@')));
  EXPECT_TRUE(FindControl<forms::TextField>(*about, "WebField")->Text().startsWith(QStringLiteral("https://")));
  for (forms::TextField* edit : {FindControl<forms::TextField>(*about, "EmailField"), FindControl<forms::TextField>(*about, "WebField")}) {
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(edit->AutoSelect());
  }
  EXPECT_EQ(FindControl<forms::Panel>(*about, "InfoPanel")->BevelOuter(), forms::BevelCut::kLowered);
  EXPECT_EQ(FindControl<forms::Panel>(*about, "InfoPanel")->BevelInner(), forms::BevelCut::kRaised);
  EXPECT_EQ(FindControl<forms::Panel>(*about, "InfoPanel")->Caption(), "");
  for (forms::GlyphButton* ok : {FindControl<forms::GlyphButton>(*win, "OkButton"), FindControl<forms::GlyphButton>(*help, "OkButton"), FindControl<forms::GlyphButton>(*about, "OkButton")}) {
    EXPECT_EQ(ok->Kind(), forms::GlyphButtonKind::kOk);
    EXPECT_EQ(ok->Caption(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->Default());
  }
}

}  // namespace

namespace {

// The tables themselves, for every window: one row per name, every control inside its window or its panel, a
// panel listed before the controls it holds, and no two controls of one parent in the same place of the tab order.
TEST(LayoutTables, AreWellFormed) {
  for (const ui::Window* window : ui::kWindows) {
    SCOPED_TRACE(std::string(window->name));
    EXPECT_FALSE(window->caption.empty());
    std::vector<std::string_view> seen;
    for (const ui::Control& row : window->controls) {
      SCOPED_TRACE(std::string(row.name));
      EXPECT_EQ(std::count(seen.begin(), seen.end(), row.name), 0) << "named twice";
      int right = window->client_width, bottom = window->client_height;
      if (!row.parent.empty()) {
        ASSERT_EQ(std::count(seen.begin(), seen.end(), row.parent), 1) << "its panel comes first";
        const ui::Control& panel = window->Find(row.parent);
        EXPECT_EQ(panel.type, ui::kPanel);
        right = panel.width;
        bottom = panel.height;
      }
      EXPECT_GE(row.left, 0);
      EXPECT_GE(row.top, 0);
      EXPECT_LE(row.left + row.width, right);
      EXPECT_LE(row.top + row.height, bottom);
      EXPECT_EQ(row.type == ui::kGlyphButton, row.kind != ui::ButtonKind::kNone);
      EXPECT_EQ(&window->Find(row.name), &row);
      if (row.tab_order >= 0) {
        for (const ui::Control& other : window->controls)
          if (&other != &row && other.parent == row.parent) {
            EXPECT_NE(other.tab_order, row.tab_order) << other.name;
          }
      }
      seen.push_back(row.name);
    }
  }
}

}  // namespace
