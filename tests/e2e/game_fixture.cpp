// The end-to-end fixture: temporary directories, the program under Xvfb, and the board read back from screenshots.
#include "game_fixture.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "colours.h"
#include "reference_tiles.h"
#include "text_reference.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

// The overlay's background colour (ui/colours.h).
constexpr QRgb kOverlayBrown = pellarin::OpaquePixel(pellarin::kOverlayBrown);

// Alpha is ignored and the limit of 3 is inclusive, so for the overlay's red of 153 any red from
// 150 to 156 passes.
bool CloseTo(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 && std::abs(qBlue(a) - qBlue(b)) <= 3;
}

// A jump key's mark: a disc of about 10 pixels' radius in the middle of the cell with the digit in light bold
// figures of 14 pixels. Outside this radius the cell shows its face untouched.
constexpr double kMarkOuterRadius = 11.0;
const QRect kMarkFigure(14, 13, 12, 14);
const Lettering kMarkLettering{"Liberation Sans", 14, true};

// Differences between a reachable cell with its key's mark and the reachable face with digit `key` on it.
std::string MarkDifference(const QImage& cell, const QImage& face, int key) {
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (std::hypot(x + 0.5 - 20, y + 0.5 - 20) <= kMarkOuterRadius) continue;
      const QRgb a = cell.pixel(x, y), b = face.pixel(x, y);
      if (std::abs(qRed(a) - qRed(b)) > 3 || std::abs(qGreen(a) - qGreen(b)) > 3 || std::abs(qBlue(a) - qBlue(b)) > 3)
        return "its face is changed at (" + std::to_string(x) + ", " + std::to_string(y) + ") outside the mark";
    }
  }
  // The digit that reads best in the disc must be the key's.
  int best = 0;
  double best_match = 0, want_match = 0;
  for (int digit = 1; digit <= 9; ++digit) {
    const double match = TextMatch(cell, kMarkFigure, QString::number(digit), kMarkLettering);
    if (digit == key) want_match = match;
    if (match > best_match) best_match = match, best = digit;
  }
  if (best != key || want_match < 0.5)
    return "its mark reads " + std::to_string(best) + " (" + std::to_string(best_match) + "), not " + std::to_string(key) +
           " (" + std::to_string(want_match) + ")";
  return "";
}

}  // namespace

// Cells are numbered 1 to 64 row by row, so the number is split into a zero-based row and column
// and joined again after the jump. Cell 18 is row 2, column 1, and yields 1, 3, 12, 28, 33 and 35.
std::set<int> KnightMoves(int cell) {
  const int row = (cell - 1) / 8, col = (cell - 1) % 8;
  std::set<int> out;
  for (const auto& [dr, dc] : {std::pair{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}}) {
    const int r = row + dr, c = col + dc;
    // Row and column are tested separately because a column off the edge would otherwise wrap into
    // a neighbouring row: from cell 1, the jump (1, -2) would come out as cell 7.
    if (r >= 0 && r < 8 && c >= 0 && c < 8) out.insert(r * 8 + c + 1);
  }
  return out;
}

// The path must not be empty while the game is on, since its last entry is the current cell. With
// path {1, 18}, cell 1 drops out as already visited and 3, 12, 28, 33 and 35 remain.
std::set<int> BoardModel::Reachable() const {
  std::set<int> out;
  if (over) return out;
  for (int m : KnightMoves(path.back())) {
    if (std::find(path.begin(), path.end(), m) == path.end()) out.insert(m);
  }
  return out;
}

void GameFixture::SetUp() {
  scratch_ = std::make_unique<pellarin::test_support::ScratchDir>("e2e");
  dir_ = scratch_->path().string();
  workdir_ = dir_ + "/run";
  fs::create_directory(workdir_);
  strip_ = DecodeStrip(std::string(PELLARIN_DATA_DIR) + "/graphics");
  // A strip that could not be read comes back as a null image of width 0 and stops the test here.
  // The 66 tiles are the two for unvisited cells (0 and 1) plus one for each of the 64 cells (2 to
  // 65).
  ASSERT_EQ(strip_.width(), 66 * 40) << "data/graphics should decode to a strip of 66 tiles";
  std::string why;
  session_ = XSession::Start(dir_, why);
  ASSERT_NE(session_, nullptr) << why;
}

// Runs even when SetUp stopped early, hence the check on scratch_. The program is ended before the
// X session it is a client of, and Keep has to come before the reset that destroys the directory
// object.
void GameFixture::TearDown() {
  game_.Kill();
  session_.reset();
  if (scratch_ && (HasFailure() || std::getenv("PELLARIN_E2E_KEEP") != nullptr)) {
    scratch_->Keep();
    std::cerr << "end-to-end files kept in " << dir_ << "\n";
  }
  scratch_.reset();
}

void GameFixture::StartGame(const std::vector<std::string>& files) {
  for (const auto& name : files) {
    // copy_file throws if the target exists, so a test cannot call StartGame twice with the same
    // file name.
    fs::copy_file(fs::path(PELLARIN_DATA_DIR) / name, fs::path(workdir_) / name);
  }
  game_ = Child::Start({PELLARIN_EXE}, session_->ClientEnv(), workdir_, dir_ + "/pellarin.log");
  ASSERT_GT(game_.Pid(), 0);
}

std::string GameFixture::MainWindow() {
  const auto found = session_->WaitWindow("^Pellarin$", std::chrono::seconds(40));
  // ASSERT_ macros need a void function, so a missing window is recorded as a non-fatal failure
  // and the caller gets an empty string to check. Clicks and shots use main_, so this must be
  // called before them.
  EXPECT_TRUE(found.has_value()) << "no one visible window named Pellarin; the program is "
                                 << (game_.Running() ? "running" : "not running") << "; windows so named: "
                                 << session_->Windows("^Pellarin$").size();
  if (!found) Diagnose();
  main_ = found.value_or("");
  return main_;
}

void GameFixture::Diagnose() {
  {
    // What the X server holds and where the program is, for the kept files.
    std::ofstream(dir_ + "/windows.txt") << e2e::Run({"xwininfo", "-root", "-tree"}, session_->ClientEnv()).out;
    // The semicolons let later commands run when an earlier one fails, and gdb is tried only where
    // it is installed.
    std::ofstream(dir_ + "/program.txt") << e2e::Run({"sh", "-c", "cat /proc/" + std::to_string(game_.Pid()) +
                                                                "/status /proc/" + std::to_string(game_.Pid()) +
                                                                "/wchan; echo; ls -l /proc/" +
                                                                std::to_string(game_.Pid()) + "/fd; command -v gdb && gdb -batch -p " + std::to_string(game_.Pid()) + " -ex \"thread apply all bt\" 2>&1"})
                                                .out;
  }
}

std::optional<int> GameFixture::WaitExit(std::chrono::milliseconds timeout) { return game_.Wait(timeout); }

QImage GameFixture::Cell(const QImage& shot, int cell) {
  const Point c = CellCentre(cell);
  // Cell 18 has its centre at (100, 132), so its picture is cut from (80, 112).
  return shot.copy(c.x - 20, c.y - 20, 40, 40);
}

std::vector<std::string> GameFixture::BoardDifferences(const QImage& shot, const BoardModel& model) const {
  std::vector<std::string> out;
  if (shot.isNull()) return {"no screenshot of the main window"};
  const std::set<int> reachable = model.Reachable();
  for (int k = 1; k <= 64; ++k) {
    const QImage cell = Cell(shot, k);
    const bool visited = std::find(model.path.begin(), model.path.end(), k) != model.path.end();
    const bool under_overlay = !model.over && k == model.path.back();
    std::ostringstream why;
    if (under_overlay) {
      // The overlay hides the cell: its corners show the clip's background in brown, not a tile.
      if (!CloseTo(cell.pixel(0, 0), kOverlayBrown) || !CloseTo(cell.pixel(39, 39), kOverlayBrown)) {
        why << "cell " << k << " should lie under the piece's brown overlay";
      }
    } else if (model.key_marks && reachable.count(k)) {
      const int key = static_cast<int>(std::distance(reachable.begin(), reachable.find(k))) + 1;
      if (const std::string d = MarkDifference(cell, Tile(strip_, 1), key); !d.empty())
        why << "cell " << k << " should show the reachable face with key " << key << ": " << d;
    } else {
      const int want = visited ? k + 1 : reachable.count(k) ? 1 : 0;
      const int got = WhichTile(strip_, cell);
      if (got != want) why << "cell " << k << " shows tile " << got << ", expected " << want;
    }
    if (!why.str().empty()) out.push_back(why.str());
  }
  return out;
}

void GameFixture::ExpectBoard(const BoardModel& model, std::chrono::milliseconds timeout) {
  std::vector<std::string> last;
  const bool ok = WaitFor(
      [&] {
        // Each poll replaces the list, so a failure reports only the differences in the last
        // screenshot, not those seen while the board was still changing.
        last = BoardDifferences(Shot(), model);
        return last.empty();
      },
      timeout, std::chrono::milliseconds(150));
  if (ok) return;
  std::ostringstream all;
  for (const auto& line : last) all << "\n  " << line;
  ADD_FAILURE() << "the board does not show the expected game (path ending at " << model.path.back() << "):"
                << all.str();
}

}  // namespace e2e
