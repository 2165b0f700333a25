// What assistive technology reads from the main window, and the board at a device pixel ratio of 2.
#include <QAccessible>
#include <QCoreApplication>
#include <QPixmap>
#include <QTest>
#include <span>

#include "about_window.h"
#include "colours.h"
#include "end_window.h"
#include "help_window.h"
#include "window_texts.h"
#include "image_list.h"
#include "knights_tour.h"
#include "program_fixture.h"
#include "table_controls.h"
#include "qt_text.h"
#include "window_layouts.h"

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
  bool reachable;
};

// Every cell is a button whatever its state (screen readers keep the first role they see); only a
// reachable one is enabled.
void ExpectCells(const std::vector<CellCase>& cases) {
  for (const CellCase& c : cases) {
    forms::ImageView* view = &main_window->Board().Image(c.cell);
    EXPECT_EQ(NameOf(view), QString::fromUtf8(c.name)) << "cell " << c.cell;
    EXPECT_EQ(Accessible(view)->role(), QAccessible::Button) << "cell " << c.cell;
    EXPECT_EQ(Accessible(view)->state().disabled, !c.reachable) << "cell " << c.cell;
  }
}

TEST_F(AccessibilityTest, CellsTellTheirNumberPlaceAndStateAsTheGameGoes) {
  ProvideData();
  EXPECT_EQ(RunProgram([] {
              ExpectCells({{1, "Cell 1, row 1, column 1, uncovered", false},
                           {11, "Cell 11, row 2, column 3, reachable", true},
                           {18, "Cell 18, row 3, column 2, reachable", true},
                           {64, "Cell 64, row 8, column 8, covered", false}});
              EXPECT_EQ(NameOf(main_window->ScoreLabel), "Score: 0");

              ClickCell(18);
              ExpectCells({{18, "Cell 18, row 3, column 2, uncovered", false},
                           {11, "Cell 11, row 2, column 3, covered", false},
                           {33, "Cell 33, row 5, column 1, reachable", true},
                           {1, "Cell 1, row 1, column 1, uncovered", false}});
              EXPECT_EQ(NameOf(main_window->ScoreLabel), "Score: 1");

              Click(FindControl<forms::GlyphButton>(*main_window, "NewGameButton"));
              ExpectCells({{18, "Cell 18, row 3, column 2, reachable", true}});
              EXPECT_EQ(NameOf(main_window->ScoreLabel), "Score: 0");
            }),
            0);
}

TEST_F(AccessibilityTest, ButtonsAndTheAboutPictureTellTheirPurpose) {
  ProvideData();
  EXPECT_EQ(RunProgram([] {
              // Each button is named by its caption as it reads, without the "&" of its key.
              std::vector<std::pair<QObject*, QString>> named;
              for (const char* row : {"HelpButton", "NewGameButton", "CloseButton"})
                named.emplace_back(FindControl<forms::GlyphButton>(*main_window, row),
                                   test_support::Q(ui::ReadCaption(ui::kMainWindow.Find(row).Caption())));
              for (const auto& [button, name] : named) {
                EXPECT_EQ(NameOf(button), name);
                EXPECT_EQ(Accessible(button)->role(), QAccessible::Button) << name.toStdString();
                EXPECT_FALSE(Accessible(button)->text(QAccessible::Description).isEmpty()) << name.toStdString();
              }
              EXPECT_EQ(NameOf(FindControl<forms::ImageView>(*main_window, "AboutPicture")), "About Pellarin");
              EXPECT_EQ(Accessible(FindControl<forms::ImageView>(*main_window, "AboutPicture"))->role(), QAccessible::Button);
              EXPECT_EQ(NameOf(&main_window->BoardPanel), "Board");
            }),
            0);
}

QStringList ActionsOf(QObject* object) {
  QAccessibleActionInterface* actions = Accessible(object)->actionInterface();
  return actions ? actions->actionNames() : QStringList{};
}

void Press(QObject* object) {
  QAccessibleActionInterface* actions = Accessible(object)->actionInterface();
  ASSERT_NE(actions, nullptr);
  actions->doAction(QAccessibleActionInterface::pressAction());
}

// Everything a turn leaves behind: the game state, what each cell tells, how the board looks.
struct BoardSnapshot {
  std::int32_t score = 0, current = 0;
  std::vector<int> visited;
  QStringList names;
  std::vector<QImage> pictures;
  bool end_window_shown = false;
};

BoardSnapshot Snapshot() {
  BoardSnapshot s{main_window->Game().Score(), main_window->Game().KnightCell(), {}, {}, {}, end_window->isVisible()};
  for (int k = 1; k <= 64; ++k) {
    s.visited.push_back(main_window->Game().Visited()[k]);
    s.names << NameOf(&main_window->Board().Image(k));
    s.pictures.push_back(main_window->Board().Image(k).Picture().Image());
  }
  s.names << NameOf(main_window->ScoreLabel);
  return s;
}

// The seven-jump game that ends with no cell left to reach.
using pellarin::kShortestGame;

TEST_F(AccessibilityTest, OnlyReachableCellsOfferPressAndItPlaysTheJumpAsAClickDoes) {
  ProvideData();
  EXPECT_EQ(RunProgram([] {
              std::vector<BoardSnapshot> pressed, clicked;
              for (int k : kShortestGame) {
                for (int cell = 1; cell <= 64; ++cell) {
                  const QStringList want = main_window->Game().IsReachable(cell)
                                               ? QStringList{QAccessibleActionInterface::pressAction()}
                                               : QStringList{};
                  ASSERT_EQ(ActionsOf(&main_window->Board().Image(cell)), want) << "cell " << cell << " before " << k;
                }
                // Press on a covered or an uncovered cell does nothing, as a click there does.
                const BoardSnapshot before = Snapshot();
                Press(&main_window->Board().Image(64));
                Press(&main_window->Board().Image(1));
                const BoardSnapshot after = Snapshot();
                EXPECT_TRUE(after.score == before.score && after.visited == before.visited &&
                            after.names == before.names && after.pictures == before.pictures)
                    << "a press on cell 64 or 1 changed the game before " << k;
                Press(&main_window->Board().Image(k));
                pressed.push_back(Snapshot());
              }
              EXPECT_EQ(main_window->Game().Score(), 7);
              EXPECT_TRUE(end_window->isVisible());
              for (int cell = 1; cell <= 64; ++cell) EXPECT_TRUE(ActionsOf(&main_window->Board().Image(cell)).isEmpty());

              end_window->Hide();
              Click(FindControl<forms::GlyphButton>(*main_window, "NewGameButton"));
              for (int k : kShortestGame) {
                ClickCell(k);
                clicked.push_back(Snapshot());
              }
              ASSERT_EQ(pressed.size(), clicked.size());
              for (std::size_t i = 0; i < pressed.size(); ++i) {
                SCOPED_TRACE(kShortestGame[i]);
                EXPECT_EQ(pressed[i].score, clicked[i].score);
                EXPECT_EQ(pressed[i].current, clicked[i].current);
                EXPECT_EQ(pressed[i].visited, clicked[i].visited);
                EXPECT_EQ(pressed[i].names, clicked[i].names);
                EXPECT_TRUE(pressed[i].pictures == clicked[i].pictures) << "the cells show other pictures";
                EXPECT_EQ(pressed[i].end_window_shown, clicked[i].end_window_shown);
              }
            }),
            0);
}

TEST_F(AccessibilityTest, PressOnTheAboutPictureOpensTheAboutWindow) {
  ProvideData();
  EXPECT_EQ(RunProgram([] {
              EXPECT_EQ(ActionsOf(FindControl<forms::ImageView>(*main_window, "AboutPicture")), QStringList{QAccessibleActionInterface::pressAction()});
              ASSERT_FALSE(about_window->isVisible());
              Press(FindControl<forms::ImageView>(*main_window, "AboutPicture"));
              EXPECT_TRUE(about_window->isVisible());
              EXPECT_EQ(Accessible(about_window)->role(), QAccessible::Dialog);
              EXPECT_EQ(NameOf(about_window), "About");
            }),
            0);
}

// The events themselves reach the accessibility bus only where a bridge is active (the offscreen
// platform has none): e2e.ScreenReaderPlay hears them. Here: which cells the board announces.
TEST_F(AccessibilityTest, ATurnAnnouncesExactlyTheCellsWhoseNamesChanged) {
  ProvideData();
  EXPECT_EQ(RunProgram([] {
              main_window->Board().AnnounceChanges();  // whatever start-up left to announce
              // The first three jumps of the seven-jump game: a game under way.
              for (int k : std::span(kShortestGame).first(3)) {
                SCOPED_TRACE(k);
                QStringList before;
                for (int cell = 1; cell <= 64; ++cell) before << NameOf(&main_window->Board().Image(cell));
                Press(&main_window->Board().Image(k));  // runs the turn and returns, as a click's handler does
                std::vector<std::int32_t> changed;
                for (int cell = 1; cell <= 64; ++cell)
                  if (NameOf(&main_window->Board().Image(cell)) != before[cell - 1]) changed.push_back(cell);
                ASSERT_GE(changed.size(), 2u);  // the landing cell and the cells reachable from it at least
                EXPECT_EQ(main_window->Board().AnnounceChanges(), changed);
                // Announced once: the queued announcement that follows the turn finds nothing new.
                EXPECT_TRUE(main_window->Board().AnnounceChanges().empty());
              }
              // Play changes cells too; what the last game left on them is announced over.
              main_window->OnNewGameClicked(nullptr);
              EXPECT_FALSE(main_window->Board().AnnounceChanges().empty());
            }),
            0);
}

// What a screen reader speaks after a turn, wherever the focus is: the board's notice, shown anew with
// the score and the name of every cell the piece can reach now, and only those.
void ExpectTurnAnnounced(int score) {
  main_window->Board().AnnounceChanges();
  const forms::Notice& notice = main_window->Board().Notice();
  EXPECT_TRUE(notice.isVisible());
  EXPECT_EQ(Accessible(const_cast<forms::Notice*>(&notice))->role(), QAccessible::Notification);
  const QString text = notice.Text();
  EXPECT_TRUE(text.startsWith(QStringLiteral("Score: %1.").arg(score))) << text.toStdString();
  int reachable = 0;
  for (int cell = 1; cell <= 64; ++cell) {
    // The cell's name without its state ("Cell 18, row 3, column 2"), after the digit that jumps there.
    const QString name = NameOf(&main_window->Board().Image(cell));
    const QString place = name.left(name.lastIndexOf(QStringLiteral(", ")));
    EXPECT_EQ(text.contains(" " + place + "."), main_window->Game().IsReachable(cell)) << text.toStdString() << " / cell " << cell;
    if (main_window->Game().IsReachable(cell)) {
      ++reachable;
      EXPECT_TRUE(text.contains(QStringLiteral(" %1: %2.").arg(reachable).arg(place))) << text.toStdString();
    }
  }
  // At the end the message of the end-of-game window follows: a screen reader reads only its longer lines.
  const texts::EndMessage& end = texts::EndMessageFor(IsWinningScore(main_window->Game().Score()));
  const QString message = QString::fromUtf8(end.headline) + " " + QString::fromUtf8(end.line);
  EXPECT_EQ(text.contains(QStringLiteral("No cell is reachable.")), reachable == 0) << text.toStdString();
  EXPECT_EQ(text.endsWith(QStringLiteral("No cell is reachable. ") + message), reachable == 0) << text.toStdString();
}

TEST_F(AccessibilityTest, EveryTurnAndEveryNewGameIsAnnouncedWithTheScoreAndTheReachableCells) {
  ProvideData();
  EXPECT_EQ(RunProgram([] {
              ExpectTurnAnnounced(0);
              EXPECT_EQ(main_window->Board().Notice().Text(),
                        "Score: 0. 1: Cell 11, row 2, column 3. 2: Cell 18, row 3, column 2.");
              int score = 0;
              for (int k : kShortestGame) {
                Press(&main_window->Board().Image(k));
                ExpectTurnAnnounced(++score);
              }
              EXPECT_EQ(main_window->Board().Notice().Text(),
                        "Score: 7. No cell is reachable. No more moves... Try playing again...");
              // Play at once after start-up changes no cell's name, and the new game is announced all the same.
              Click(FindControl<forms::GlyphButton>(*main_window, "NewGameButton"));
              ExpectTurnAnnounced(0);
              Click(FindControl<forms::GlyphButton>(*main_window, "NewGameButton"));
              ExpectTurnAnnounced(0);
            }),
            0);
}

TEST_F(AccessibilityTest, TheSecondaryWindowsAreDialogsAndTheHelpTextIsNamed) {
  ProvideData();
  EXPECT_EQ(RunProgram([] {
              EXPECT_EQ(Accessible(main_window)->role(), QAccessible::Window);
              for (QObject* window : std::initializer_list<QObject*>{end_window, help_window, about_window})
                EXPECT_EQ(Accessible(window)->role(), QAccessible::Dialog) << NameOf(window).toStdString();
              EXPECT_EQ(NameOf(FindControl<forms::Memo>(*help_window, "TextBox")), "Help text");
              EXPECT_EQ(NameOf(FindControl<forms::TextField>(*about_window, "EmailField")), "email:");
              EXPECT_EQ(NameOf(FindControl<forms::TextField>(*about_window, "WebField")), "web:");
            }),
            0);
}

// At a device pixel ratio of 2 the layout stays in logical pixels and every tile pixel becomes a
// 2 × 2 block of the same colour, starting exactly at its cell's corner: sharp and aligned.
TEST_F(AccessibilityTest, AtScaleTwoTheBoardKeepsItsLayoutAndSharpAlignedTiles) {
  ProvideData();
  qputenv("QT_SCALE_FACTOR", "2");
  const int code = RunProgram([] {
    ASSERT_DOUBLE_EQ(main_window->devicePixelRatioF(), 2.0);
    EXPECT_EQ(main_window->size(), QSize(492, 387));
    EXPECT_EQ(main_window->BoardPanel.geometry(), QRect(40, 32, 320, 320));
    EXPECT_EQ(main_window->Overlay.geometry(), QRect(0, 0, 40, 40));

    const QImage board = main_window->BoardPanel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(board.size(), QSize(640, 640));
    forms::Bitmap tile(40, 40);
    for (const auto& [cell, index] : std::vector<std::pair<int, int>>{{64, 0}, {11, 1}, {2, 0}}) {
      main_window->TileImages().Draw(tile, 0, 0, index);
      const QImage want = tile.Image().convertToFormat(QImage::Format_RGB32);
      const int x0 = 80 * ((cell - 1) % 8), y0 = 80 * ((cell - 1) / 8);
      int wrong = 0;
      for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) wrong += board.pixel(x0 + x, y0 + y) != want.pixel(x / 2, y / 2);
      }
      EXPECT_EQ(wrong, 0) << "cell " << cell << " is blurred or shifted at scale 2";
    }
    // The overlay fills cell 1 exactly: its background colour at the cell's inner corner, cell 2 beside it.
    EXPECT_EQ(board.pixel(1, 1), OpaquePixel(kOverlayBrown));
    EXPECT_EQ(board.pixel(78, 78), OpaquePixel(kOverlayBrown));
  });
  qunsetenv("QT_SCALE_FACTOR");
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace pellarin::testing
