// The plain C functions the page's script calls: the game's turns, what they asked of the screen, the clip's frames,
// the page's tables, the end-of-game messages.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "avi.h"
#include "board_art.h"
#include "cell_description.h"
#include "error_texts.h"
#include "overlay_frames.h"
#include "page_tables.h"
#include "web_screen.h"
#include "window_texts.h"
// libjpeg's message codes as the desktop program's libjpeg numbers them: its jconfig.h (JPEG_LIB_VERSION) and
// jerror.h, copied into the build by web/CMakeLists.txt.
#include "jconfig.h"
#include "jerror.h"

namespace {

pellarin::web::WebScreen game;
bool started = false;             // the first game has been started
pellarin::web::OverlayFrames overlay;
std::vector<std::uint8_t> input;  // bytes the script hands over (the clip file)
std::string text;                 // the last text asked for

// Hands `value` to the script as a C string, kept until the next text is asked for.
const char* Text(std::string_view value) {
  text.assign(value);
  return text.c_str();
}

namespace texts = pellarin::texts;

// The one place the page's turns reach the game, so a change of the core's entry points is made here.
void PlayTurn(std::int32_t cell) { game.CellClick(cell); }
void NewGame() { game.PlayAgain(); }

// libjpeg's message codes for the two ways a strip fails before its first marker; 0 where the browser
// refused a strip that starts as a JPEG should, which libjpeg would have named by a code of its own.
constexpr std::int32_t kJerrInputEmpty = JERR_INPUT_EMPTY;
constexpr std::int32_t kJerrNoSoi = JERR_NO_SOI;
constexpr std::int32_t kJerrOther = 0;

std::int32_t square[3];  // the last centre square asked for

}  // namespace

extern "C" {

// A buffer of `size` bytes in the module's memory for the script to fill.
EMSCRIPTEN_KEEPALIVE std::uint8_t* pellarin_input(std::int32_t size) {
  input.assign(static_cast<std::size_t>(size < 0 ? 0 : size), 0);
  return input.data();
}

// Opens the clip in the input buffer: 1 when it plays, 0 when it cannot be opened.
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_open_clip() {
  try {
    overlay = pellarin::web::PrepareOverlay(std::span<const std::uint8_t>(input));
  } catch (const media::ClipError&) {
    overlay = {};
    return 0;
  }
  return 1;
}
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_clip_frames() { return static_cast<std::int32_t>(overlay.rgba.size()); }
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_clip_frame_ms() { return overlay.frame_ms; }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* pellarin_clip_frame(std::int32_t index) {
  if (index < 0 || index >= pellarin_clip_frames()) return nullptr;
  return overlay.rgba[static_cast<std::size_t>(index)].data();
}

// The message the desktop program reports for the strip in the input buffer, which the browser could not
// decode: "JPEG error #<libjpeg's code>", the code judged from its first bytes.
EMSCRIPTEN_KEEPALIVE const char* pellarin_jpeg_error() {
  std::int32_t code = kJerrOther;
  if (input.empty()) {
    code = kJerrInputEmpty;
  } else if (input.size() < 2 || input[0] != 0xFF || input[1] != 0xD8) {
    code = kJerrNoSoi;
  }
  return Text(pellarin::ui::errors::JpegError(code));
}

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
  game.ClearOps();
  game.SetTileCount(tile_count);
  if (started) {
    NewGame();
  } else {
    started = true;
    game.CoverAll();  // from the state at program load, as the desktop program's LoadPic does
  }
}

// A click on cell k; a cell that takes no clicks ignores it.
EMSCRIPTEN_KEEPALIVE void pellarin_click(std::int32_t cell) {
  game.ClearOps();
  if (game.IsReachable(cell)) PlayTurn(cell);
}

EMSCRIPTEN_KEEPALIVE void pellarin_play() {
  game.ClearOps();
  NewGame();
}

// What the last call asked of the screen: pellarin_op_count() records of three words from pellarin_ops().
EMSCRIPTEN_KEEPALIVE const std::int32_t* pellarin_ops() { return game.Ops().data(); }
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_op_count() {
  return static_cast<std::int32_t>(game.Ops().size()) / pellarin::web::kOpWords;
}

EMSCRIPTEN_KEEPALIVE const char* pellarin_score_caption() { return game.ScoreCaption().c_str(); }

// "Cell 18, row 3, column 2, reachable".
EMSCRIPTEN_KEEPALIVE const char* pellarin_cell_description(std::int32_t cell) {
  text = pellarin::IsCell(cell) ? pellarin::CellDescription(game, cell) : std::string();
  return text.c_str();
}

// What a screen reader speaks after a turn or a new game: "Score: 1. Cell 3, row 1, column 3, reachable. …".
EMSCRIPTEN_KEEPALIVE const char* pellarin_turn_announcement() {
  text = pellarin::TurnAnnouncement(game);
  return text.c_str();
}

// The end-of-game window's headline and the line below it for a game that ended with `score`.
EMSCRIPTEN_KEEPALIVE const char* pellarin_end_headline(std::int32_t score) {
  return Text(texts::EndMessageFor(pellarin::IsWinningScore(score)).headline);
}
EMSCRIPTEN_KEEPALIVE const char* pellarin_end_line(std::int32_t score) {
  return Text(texts::EndMessageFor(pellarin::IsWinningScore(score)).line);
}

}  // extern "C"
