// The plain C functions the page's script calls: the game's turns, the steps each asks of the screen, the page's
// tables, the end-of-game messages (the loading path's are in load_checks.cpp).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "board_art.h"
#include "cell_description.h"
#include "game_core.h"
#include "jump_keys.h"
#include "page_steps.h"
#include "page_tables.h"
#include "window_texts.h"

namespace {

pellarin::Game game;
pellarin::web::PageSteps steps;  // the last turn's steps, for the page
bool started = false;            // the first game has been started
std::string text;                // the last text asked for

// Hands `value` to the script as a C string, kept until the next text is asked for.
const char* Text(std::string_view value) {
  text.assign(value);
  return text.c_str();
}

namespace texts = pellarin::texts;

// The one place the page's turns reach the game, so a change of the core's entry points is made here.
void PlayTurn(std::int32_t cell) { steps.Take(game.CellClick(cell)); }
void NewGame() { steps.Take(game.NewGame()); }

std::int32_t square[3];  // the last centre square asked for

}  // namespace

extern "C" {

// What the page shares with the desktop program (web/page_tables.h), as JSON.
EMSCRIPTEN_KEEPALIVE const char* pellarin_page_tables() { return Text(pellarin::web::PageTablesJson()); }

// The part of a width × height photo that becomes the hidden picture: three words, left, top and side.
EMSCRIPTEN_KEEPALIVE const std::int32_t* pellarin_photo_square(std::int32_t width, std::int32_t height) {
  const pellarin::Square s = pellarin::CentreSquare(width, height);
  square[0] = s.left;
  square[1] = s.top;
  square[2] = s.side;
  return square;
}

// The first game on a strip of `tile_count` tiles; later calls start a new game on a new strip.
EMSCRIPTEN_KEEPALIVE void pellarin_start(std::int32_t tile_count) {
  steps.SetTileCount(tile_count);
  if (started) {
    NewGame();
  } else {
    started = true;
    steps.Take(game.FirstGame());  // from the state at program load, as the desktop program's LoadTilesAndStart does
  }
}

// A click on cell k; a cell that takes no clicks ignores it.
EMSCRIPTEN_KEEPALIVE void pellarin_click(std::int32_t cell) {
  steps.Clear();
  if (game.IsReachable(cell)) PlayTurn(cell);
}

EMSCRIPTEN_KEEPALIVE void pellarin_play() { NewGame(); }

// What the last call asked of the screen, in order: the number of steps, then each step in three words
// (web/page_steps.h).
EMSCRIPTEN_KEEPALIVE const std::int32_t* pellarin_turn_steps() { return steps.Words(); }

// The score label's caption.
EMSCRIPTEN_KEEPALIVE const char* pellarin_score_caption() { return Text(pellarin::ScoreCaption(game.Score())); }

// "Cell 18, row 3, column 2, reachable".
EMSCRIPTEN_KEEPALIVE const char* pellarin_cell_description(std::int32_t cell) {
  text = pellarin::IsCell(cell) ? pellarin::CellDescription(game, cell) : std::string();
  return text.c_str();
}

// What a screen reader speaks after a turn or a new game: "Score: 1. 1: Cell 3, row 1, column 3. 2: Cell 12, …",
// with the end-of-game message after it once the game is over, as the desktop says it.
EMSCRIPTEN_KEEPALIVE const char* pellarin_turn_announcement() {
  text = texts::TurnAnnouncementWithEnd(pellarin::TurnAnnouncement(game), game.IsOver(),
                                        pellarin::IsWinningScore(game.Score()));
  return text.c_str();
}

// What key `key` (a character code) means in the main window: 0 nothing, -1 repeat the turn's announcement,
// n > 0 jump key number n (9 for the digit that never has a cell).
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_key_meaning(std::int32_t key) {
  if (key <= 0 || key > 127) return 0;
  const pellarin::KeyPress press = pellarin::MeaningOf(static_cast<char>(key));
  switch (press.meaning) {
    case pellarin::KeyMeaning::kJump: return press.number;
    case pellarin::KeyMeaning::kRepeat: return -1;
    case pellarin::KeyMeaning::kNone: break;
  }
  return 0;
}

// The piece's cell.
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_current_cell() { return game.KnightCell(); }

// The cell jump key number `number` reaches now, or 0; the number of the key that reaches `cell` now, or 0.
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_jump_target(std::int32_t number) {
  return pellarin::JumpTarget(game, number);
}
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_jump_key_of(std::int32_t cell) { return pellarin::JumpKeyOf(game, cell); }

// What a jump key without a cell says: "No cell for key 5. Keys 1 to 3 jump."
EMSCRIPTEN_KEEPALIVE const char* pellarin_no_jump_announcement(std::int32_t number) {
  return Text(pellarin::NoJumpAnnouncement(game, number));
}

// The end-of-game window's headline and the line below it for a game that ended with `score`.
EMSCRIPTEN_KEEPALIVE const char* pellarin_end_headline(std::int32_t score) {
  return Text(texts::EndMessageFor(pellarin::IsWinningScore(score)).headline);
}
EMSCRIPTEN_KEEPALIVE const char* pellarin_end_line(std::int32_t score) {
  return Text(texts::EndMessageFor(pellarin::IsWinningScore(score)).line);
}

}  // extern "C"
