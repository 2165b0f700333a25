// The windows' settings and layout tables read back from the widgets: place, size, frame, fonts and colours.
#include <QFontInfo>
#include <QFontMetrics>
#include <cstdlib>
#include <functional>
#include <string>

#include "windows_fixture.h"

namespace {

using windows_test::WindowsTest;

struct LayoutRow {
  const char* name;
  std::function<QWidget*(WindowsTest&)> control;
  int left, top, width, height;
  // Labels take their text's size in our substitute fonts: the text as created fits the table's
  // width, and the height is a line's, give or take a few pixels (the table was measured with the
  // fonts the windows were first laid out for).
  bool sized_by_text;
};

using LayoutTest = WindowsTest;

#define CONTROL(window, member) [](WindowsTest& t) -> QWidget* { return static_cast<LayoutTest&>(t).window()->member; }

const LayoutRow kLayout[] = {
    {"Win.Label1", CONTROL(Win, Label1), 24, 16, 150, 22, true},
    {"Win.Label2", CONTROL(Win, Label2), 24, 56, 123, 16, true},
    {"Win.Label3", CONTROL(Win, Label3), 40, 96, 38, 13, true},
    {"Win.Bevel1", CONTROL(Win, Bevel1), 96, 88, 65, 33, false},
    {"Win.Label4", CONTROL(Win, Label4), 120, 92, 12, 24, true},
    {"Win.Bevel2", CONTROL(Win, Bevel2), 232, 8, 106, 131, false},
    {"Win.Image1", CONTROL(Win, Image1), 232, 8, 105, 130, false},
    {"Win.BitBtn1", CONTROL(Win, BitBtn1), 136, 136, 73, 33, false},
    {"Help.Bevel1", CONTROL(Help, Bevel1), 112, 288, 89, 49, false},
    {"Help.BitBtn1", CONTROL(Help, BitBtn1), 120, 296, 73, 33, false},
    {"Help.Memo1", CONTROL(Help, Memo1), 24, 8, 265, 265, false},
    {"About.Bevel2", CONTROL(About, Bevel2), 120, 184, 89, 49, false},
    {"About.Panel1", CONTROL(About, Panel1), 8, 8, 313, 169, false},
    {"About.ProductName", CONTROL(About, ProductName), 88, 16, 98, 13, true},
    {"About.Version", CONTROL(About, Version), 88, 40, 53, 13, true},
    {"About.Copyright", CONTROL(About, Copyright), 8, 64, 110, 13, true},
    {"About.Image1", CONTROL(About, Image1), 8, 8, 49, 49, false},
    {"About.Bevel1", CONTROL(About, Bevel1), 8, 8, 49, 49, false},
    {"About.Label1", CONTROL(About, Label1), 8, 90, 27, 13, true},
    {"About.Label2", CONTROL(About, Label2), 8, 112, 23, 13, true},
    {"About.Label3", CONTROL(About, Label3), 128, 152, 179, 13, true},
    {"About.Edit1", CONTROL(About, Edit1), 40, 88, 121, 21, false},
    {"About.Edit2", CONTROL(About, Edit2), 40, 112, 241, 21, false},
    {"About.BitBtn1", CONTROL(About, BitBtn1), 128, 192, 73, 33, false},
};

#undef CONTROL

TEST_F(LayoutTest, EveryControlLiesWhereTheLayoutTableSays) {
  for (const LayoutRow& row : kLayout) {
    SCOPED_TRACE(row.name);
    QWidget* control = row.control(*this);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->x(), row.left);
    EXPECT_EQ(control->y(), row.top);
    if (row.sized_by_text) {
      auto* label = qobject_cast<forms::TLabel*>(control);
      ASSERT_NE(label, nullptr);
      const QFontMetrics metrics(label->font());
      EXPECT_EQ(label->width(), metrics.horizontalAdvance(label->Caption()));
      // A label set lower to share a text box's baseline is that much taller.
      EXPECT_EQ(label->height() - label->contentsMargins().top(), metrics.height());
      // The text fits the room the layout gives it.
      EXPECT_LE(label->width(), row.width) << "width " << label->width();
      EXPECT_LE(std::abs(label->height() - row.height), 3) << "height " << label->height();
    } else {
      EXPECT_EQ(control->width(), row.width);
      EXPECT_EQ(control->height(), row.height);
    }
  }
}

TEST_F(LayoutTest, StackingOrderIsTheTableOrder) {
  // Qt stacks siblings in the order of their children list, lowest first.
  auto order = [](QWidget* parent) {
    std::vector<QWidget*> widgets;
    for (QObject* o : parent->children())
      if (auto* w = qobject_cast<QWidget*>(o)) widgets.push_back(w);
    return widgets;
  };
  EXPECT_EQ(order(win.get()), (std::vector<QWidget*>{win->Label1, win->Label2, win->Label3, win->Bevel1, win->Label4,
                                                    win->Bevel2, win->Image1, win->BitBtn1}));
  EXPECT_EQ(order(help.get()), (std::vector<QWidget*>{help->Bevel1, help->BitBtn1, help->Memo1}));
  EXPECT_EQ(order(about.get()), (std::vector<QWidget*>{about->Bevel2, about->Panel1, about->BitBtn1}));
  EXPECT_EQ(order(about->Panel1),
            (std::vector<QWidget*>{about->ProductName, about->Version, about->Copyright, about->Image1, about->Bevel1,
                                   about->Label1, about->Label2, about->Label3, about->Edit1, about->Edit2}));
}

struct SettingsRow {
  const char* name;
  std::function<forms::TForm*(WindowsTest&)> form;
  const char* caption;
  int width, height;
  bool minimize;
};

TEST_F(LayoutTest, WindowSettings) {
  const SettingsRow rows[] = {
      {"Win", [](WindowsTest& t) -> forms::TForm* { return static_cast<LayoutTest&>(t).Win(); },
       "Pellarin - Finished", 347, 176, false},
      {"Help", [](WindowsTest& t) -> forms::TForm* { return static_cast<LayoutTest&>(t).Help(); }, "Pellarin - Help",
       314, 345, true},
      {"AboutBox", [](WindowsTest& t) -> forms::TForm* { return static_cast<LayoutTest&>(t).About(); }, "About", 329,
       242, false},
  };
  for (const SettingsRow& row : rows) {
    SCOPED_TRACE(row.name);
    forms::TForm* form = row.form(*this);
    EXPECT_EQ(form->Caption(), QString::fromUtf8(row.caption));
    EXPECT_EQ(form->ClientWidth(), row.width);
    EXPECT_EQ(form->ClientHeight(), row.height);
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_FALSE(form->Visible());  // hidden after creation
    EXPECT_EQ(form->FormStyle(), forms::fsStayOnTop);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->Position(), forms::poScreenCenter);
    EXPECT_EQ(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), row.minimize);
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    const QFontInfo font(form->font());
    EXPECT_EQ(font.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_FALSE(font.bold());
  }
  EXPECT_EQ(about->BorderStyle(), forms::bsDialog);
  EXPECT_EQ(win->BorderStyle(), forms::bsSingle);
  EXPECT_EQ(help->BorderStyle(), forms::bsSingle);
}

struct FontRow {
  const char* name;
  std::function<forms::TLabel*(WindowsTest&)> label;
  int size;
  bool bold;
  QColor color;
};

TEST_F(LayoutTest, LabelFontsAndColours) {
  const QColor text = win->palette().color(QPalette::WindowText);
  const FontRow rows[] = {
      {"Win.Label1", [](WindowsTest& t) { return static_cast<LayoutTest&>(t).Win()->Label1; }, 19, false, Qt::red},
      {"Win.Label2", [](WindowsTest& t) { return static_cast<LayoutTest&>(t).Win()->Label2; }, 13, true, text},
      {"Win.Label3", [](WindowsTest& t) { return static_cast<LayoutTest&>(t).Win()->Label3; }, 11, true, text},
      {"Win.Label4", [](WindowsTest& t) { return static_cast<LayoutTest&>(t).Win()->Label4; }, 21, true, Qt::red},
      {"About.ProductName", [](WindowsTest& t) { return static_cast<LayoutTest&>(t).About()->ProductName; }, 12, true,
       text},
      {"About.Version", [](WindowsTest& t) { return static_cast<LayoutTest&>(t).About()->Version; }, 11, false, text},
      {"About.Label3", [](WindowsTest& t) { return static_cast<LayoutTest&>(t).About()->Label3; }, 11, false, text},
  };
  for (const FontRow& row : rows) {
    SCOPED_TRACE(row.name);
    forms::TLabel* label = row.label(*this);
    const QFontInfo info(label->font());
    EXPECT_EQ(info.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(info.pixelSize(), row.size);
    EXPECT_EQ(info.bold(), row.bold);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), row.color);
    // Drawn on the window's background colour.
    EXPECT_EQ(label->palette().color(QPalette::Window), win->palette().color(QPalette::Window));
  }
}

TEST_F(LayoutTest, FixedTextsAndKinds) {
  EXPECT_EQ(win->Label3->Caption(), QStringLiteral("Score:"));
  EXPECT_EQ(win->Label4->Caption(), QStringLiteral("0"));
  EXPECT_EQ(win->Label1->Caption(), QStringLiteral("No more moves..."));
  EXPECT_EQ(win->Label2->Caption(), QStringLiteral("Try playing again..."));
  EXPECT_TRUE(win->Image1->Center());
  EXPECT_FALSE(about->Image1->Center());
  EXPECT_EQ(about->ProductName->Caption(), QStringLiteral("Pellarin"));
  EXPECT_EQ(about->Version->Caption(), QStringLiteral("Version 1.0"));
  EXPECT_EQ(about->Label1->Caption(), QStringLiteral("email:"));
  EXPECT_EQ(about->Label2->Caption(), QStringLiteral("web:"));
  EXPECT_EQ(about->Label3->Caption(), QStringLiteral("Refer to 'Readme.TXT' for more info..."));
  EXPECT_TRUE(about->Copyright->Caption().contains(QStringLiteral("Pellarin")));
  EXPECT_LE(about->Copyright->width(), 110);  // fits its place
  EXPECT_TRUE(about->Edit1->Text().contains(QLatin1Char('@')));
  EXPECT_TRUE(about->Edit2->Text().startsWith(QStringLiteral("https://")));
  for (forms::TEdit* edit : {about->Edit1, about->Edit2}) {
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(edit->AutoSelect());
  }
  EXPECT_EQ(about->Panel1->BevelOuter(), forms::bvLowered);
  EXPECT_EQ(about->Panel1->BevelInner(), forms::bvRaised);
  EXPECT_EQ(about->Panel1->Caption(), "");
  for (forms::TBitBtn* ok : {win->BitBtn1, help->BitBtn1, about->BitBtn1}) {
    EXPECT_EQ(ok->Kind(), forms::bkOK);
    EXPECT_EQ(ok->Caption(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->Default());
  }
}

}  // namespace
