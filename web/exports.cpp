// The plain C functions the page's script calls: the game's turns, what they asked of the screen, the windows'
// texts (the loading path's are in load_checks.cpp).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "cell_description.h"
#include "web_screen.h"
#include "window_texts.h"

namespace {

pellarin::web::WebScreen game;
bool started = false;             // the first game has been started
std::string text;                 // the last text asked for

// Hands `value` to the script as a C string, kept until the next text is asked for.
const char* Text(std::string_view value) {
  text.assign(value);
  return text.c_str();
}

// The About window's texts by the page element that shows each.
struct AboutText {
  const char* element;
  std::string_view text;
};
namespace texts = pellarin::texts;
constexpr AboutText kAboutTexts[] = {
    {"ProductName", texts::kProductName}, {"Version", texts::kVersion},
    {"Copyright", texts::kCopyright},     {"About-Label1", texts::kEmailLabel},
    {"About-Label2", texts::kWebLabel},   {"About-Label3", texts::kReadmePointer},
    {"Edit1", texts::kEmail},             {"Edit2", texts::kWeb},
};
constexpr std::int32_t kAboutTextCount = sizeof kAboutTexts / sizeof kAboutTexts[0];

// The one place the page's turns reach the game, so a change of the core's entry points is made here.
void PlayTurn(std::int32_t cell) { game.CellClick(cell); }
void NewGame() { game.PlayAgain(); }

}  // namespace

extern "C" {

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

// The help window's text, its lines joined by line feeds.
EMSCRIPTEN_KEEPALIVE const char* pellarin_help_text() {
  std::string joined;
  for (std::size_t i = 0; i < texts::kHelpLines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += texts::kHelpLines[i];
  }
  return Text(joined);
}

// The end-of-game window's headline and the line below it for a game that ended with `score`.
EMSCRIPTEN_KEEPALIVE const char* pellarin_end_headline(std::int32_t score) {
  return Text(texts::EndMessageFor(score).headline);
}
EMSCRIPTEN_KEEPALIVE const char* pellarin_end_line(std::int32_t score) { return Text(texts::EndMessageFor(score).line); }

// The About window's texts: pellarin_about_text_count() pairs of the page element and the text it shows.
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_about_text_count() { return kAboutTextCount; }
EMSCRIPTEN_KEEPALIVE const char* pellarin_about_element(std::int32_t index) {
  return index >= 0 && index < kAboutTextCount ? kAboutTexts[index].element : "";
}
EMSCRIPTEN_KEEPALIVE const char* pellarin_about_text(std::int32_t index) {
  return Text(index >= 0 && index < kAboutTextCount ? kAboutTexts[index].text : std::string_view());
}

}  // extern "C"
