// What assistive technology reads from the main window, and the board at a device pixel ratio of 2.
#include <QAccessible>
#include <QPixmap>
#include <QTest>

#include "image_list.h"
#include "program_fixture.h"

namespace pellarin::testing {
namespace {

using AccessibilityTest = ProgramTest;

QAccessibleInterface* Accessible(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  EXPECT_NE(face, nullptr);
  return face;
}

QString NameOf(QObject* object) { return Accessible(object)->text(QAccessible::Name); }

struct CellCase {
  int cell;
  const char* name;
  QAccessible::Role role;
};

void ExpectCells(const std::vector<CellCase>& cases) {
  for (const CellCase& c : cases) {
    forms::TImage* view = &Form1->Board().Image(c.cell);
    EXPECT_EQ(NameOf(view), QString::fromUtf8(c.name)) << "cell " << c.cell;
    EXPECT_EQ(Accessible(view)->role(), c.role) << "cell " << c.cell;
    EXPECT_EQ(Accessible(view)->state().disabled, c.role != QAccessible::Button) << "cell " << c.cell;
  }
}

TEST_F(AccessibilityTest, CellsTellTheirNumberPlaceAndStateAsTheGameGoes) {
  ProvideData();
  EXPECT_EQ(RunProgram([] {
              ExpectCells({{1, "Cell 1, row 1, column 1, uncovered", QAccessible::Graphic},
                           {11, "Cell 11, row 2, column 3, reachable", QAccessible::Button},
                           {18, "Cell 18, row 3, column 2, reachable", QAccessible::Button},
                           {64, "Cell 64, row 8, column 8, covered", QAccessible::Graphic}});
              EXPECT_EQ(NameOf(Form1->Label1), "Score: 0");

              ClickCell(18);
              ExpectCells({{18, "Cell 18, row 3, column 2, uncovered", QAccessible::Graphic},
                           {11, "Cell 11, row 2, column 3, covered", QAccessible::Graphic},
                           {33, "Cell 33, row 5, column 1, reachable", QAccessible::Button},
                           {1, "Cell 1, row 1, column 1, uncovered", QAccessible::Graphic}});
              EXPECT_EQ(NameOf(Form1->Label1), "Score: 1");

              Click(Form1->BitBtn3);
              ExpectCells({{18, "Cell 18, row 3, column 2, reachable", QAccessible::Button}});
              EXPECT_EQ(NameOf(Form1->Label1), "Score: 0");
            }),
            0);
}

TEST_F(AccessibilityTest, ButtonsAndTheAboutPictureTellTheirPurpose) {
  ProvideData();
  EXPECT_EQ(RunProgram([] {
              const std::vector<std::pair<QObject*, QString>> named = {
                  {Form1->BitBtn1, "Help"}, {Form1->BitBtn3, "Play"}, {Form1->BitBtn2, "Close"}};
              for (const auto& [button, name] : named) {
                EXPECT_EQ(NameOf(button), name);
                EXPECT_EQ(Accessible(button)->role(), QAccessible::Button) << name.toStdString();
                EXPECT_FALSE(Accessible(button)->text(QAccessible::Description).isEmpty()) << name.toStdString();
              }
              EXPECT_EQ(NameOf(Form1->Image65), "About Pellarin");
              EXPECT_EQ(Accessible(Form1->Image65)->role(), QAccessible::Button);
              EXPECT_EQ(NameOf(&Form1->Panel1), "Board");
            }),
            0);
}

// At a device pixel ratio of 2 the layout stays in logical pixels and every tile pixel becomes a
// 2 × 2 block of the same colour, starting exactly at its cell's corner: sharp and aligned.
TEST_F(AccessibilityTest, AtScaleTwoTheBoardKeepsItsLayoutAndSharpAlignedTiles) {
  ProvideData();
  qputenv("QT_SCALE_FACTOR", "2");
  const int code = RunProgram([] {
    ASSERT_DOUBLE_EQ(Form1->devicePixelRatioF(), 2.0);
    EXPECT_EQ(Form1->size(), QSize(492, 387));
    EXPECT_EQ(Form1->Panel1.geometry(), QRect(40, 32, 320, 320));
    EXPECT_EQ(Form1->Animate1.geometry(), QRect(0, 0, 40, 40));

    const QImage board = Form1->Panel1.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(board.size(), QSize(640, 640));
    forms::TBitmap tile(40, 40);
    for (const auto& [cell, index] : std::vector<std::pair<int, int>>{{64, 0}, {11, 1}, {2, 0}}) {
      Form1->ImageList1().Draw(tile, 0, 0, index);
      const QImage want = tile.Image().convertToFormat(QImage::Format_RGB32);
      const int x0 = 80 * ((cell - 1) % 8), y0 = 80 * ((cell - 1) / 8);
      int wrong = 0;
      for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) wrong += board.pixel(x0 + x, y0 + y) != want.pixel(x / 2, y / 2);
      }
      EXPECT_EQ(wrong, 0) << "cell " << cell << " is blurred or shifted at scale 2";
    }
    // The overlay fills cell 1 exactly: its background colour at the cell's inner corner, cell 2 beside it.
    EXPECT_EQ(board.pixel(1, 1), 0xFF996633u);
    EXPECT_EQ(board.pixel(78, 78), 0xFF996633u);
  });
  qunsetenv("QT_SCALE_FACTOR");
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace pellarin::testing
