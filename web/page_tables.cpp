// The page's tables as JSON, written from the game's and the windows' C++ tables.
#include "page_tables.h"

#include <string>
#include <string_view>

#include "board_art.h"
#include "colours.h"
#include "error_texts.h"
#include "shown_text.h"
#include "error_texts.h"
#include "jump_keys.h"
#include "page_steps.h"
#include "window_layouts.h"
#include "window_texts.h"

namespace pellarin::web {
namespace {

class Json {
 public:
  // Values: each ends the member or item it is the value of.
  Json& Raw(std::string_view text) {
    out_ += text;
    fresh_ = false;
    return *this;
  }
  Json& String(std::string_view text) {
    out_ += '"';
    for (const char c : text) {
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        out_ += ui::HexEscape("\\u", static_cast<unsigned char>(c), 4);
      } else {
        out_ += c;
      }
    }
    out_ += '"';
    fresh_ = false;
    return *this;
  }
  Json& Number(long value) { return Raw(std::to_string(value)); }
  Json& Bool(bool value) { return Raw(value ? "true" : "false"); }
  // "name": before a value; a comma before every member but an object's or array's first.
  Json& Key(std::string_view name) {
    Comma();
    String(name).Raw(":");
    fresh_ = true;
    return *this;
  }
  Json& Open(char bracket) {
    Comma();
    out_ += bracket;
    fresh_ = true;
    return *this;
  }
  Json& Close(char bracket) {
    out_ += bracket;
    fresh_ = false;
    return *this;
  }
  // A value in an array.
  Json& Item() {
    Comma();
    fresh_ = true;
    return *this;
  }
  std::string Text() const { return out_; }

 private:
  // Leaves the flag cleared; Key, Open and Item set it again for what they introduce.
  void Comma() {
    if (!fresh_) out_ += ',';
    fresh_ = false;
  }
  std::string out_;
  // True when the next thing written takes no comma: at the very start, after an opening bracket,
  // and after Key or Item.
  bool fresh_ = true;
};

// A CSS colour, or null for the window's text colour, which the page's style sheet gives.
void Colour(Json& json, ui::Color color) {
  if (color == ui::kWindowText) {
    json.Raw("null");
    return;
  }
  json.String("rgb(" + std::to_string(color & 0xFF) + ", " + std::to_string(color >> 8 & 0xFF) + ", " +
              std::to_string(color >> 16 & 0xFF) + ")");
}

void Font(Json& json, const ui::Font& font) {
  json.Open('{');
  json.Key("name").String(font.name);
  json.Key("size").Number(font.size);
  json.Key("bold").Bool(font.bold);
  json.Key("color");
  Colour(json, font.color);
  json.Close('}');
}

std::string_view TypeName(ui::ControlType type) {
  switch (type) {
    case ui::kLabel: return "label";
    case ui::kBevel: return "bevel";
    case ui::kImage: return "image";
    case ui::kPanel: return "panel";
    case ui::kGlyphButton: return "bitbtn";
    case ui::kMemo: return "memo";
    case ui::kTextField: return "edit";
  }
  return "";
}

std::string_view KindName(ui::ButtonKind kind) {
  switch (kind) {
    case ui::ButtonKind::kNone: return "";
    case ui::ButtonKind::kOK: return "ok";
    case ui::ButtonKind::kHelp: return "help";
    case ui::ButtonKind::kClose: return "close";
    case ui::ButtonKind::kCustom: return "custom";
  }
  return "";
}

void Window(Json& json, const ui::Window& window) {
  json.Open('{');
  json.Key("name").String(window.id);
  json.Key("caption").String(window.caption);
  json.Key("width").Number(window.client_width);
  json.Key("height").Number(window.client_height);
  json.Key("font");
  Font(json, window.font);
  json.Key("controls").Open('[');
  for (const ui::Control& c : window.controls) {
    json.Open('{');
    json.Key("name").String(c.id);  // the page names its elements by the rows' ids
    json.Key("type").String(TypeName(c.type));
    json.Key("left").Number(c.left);
    json.Key("top").Number(c.top);
    json.Key("width").Number(c.width);
    json.Key("height").Number(c.height);
    json.Key("text").String(c.Caption());
    json.Key("font");
    if (c.font.OfTheWindow()) {
      json.Raw("null");
    } else {
      Font(json, c.font);
    }
    json.Key("parent").String(c.parent.empty() ? c.parent : window.Find(c.parent).id);
    json.Key("tabOrder").Number(c.tab_order);
    json.Key("kind").String(KindName(c.kind));
    json.Key("sizedByText").Bool(c.sized_by_text);
    json.Key("centred").Bool(c.alignment == ui::Align::kCenter);
    json.Key("wordWrap").Bool(c.word_wrap);
    json.Key("opaque").Bool(c.opaque);
    json.Key("picture").String(c.picture);
    json.Key("centrePicture").Bool(c.centre_picture);
    json.Key("hint").String(c.hint);
    json.Key("accessibleName").String(c.accessible_name);
    json.Key("accessibleDescription").String(c.accessible_description);
    json.Close('}');
  }
  json.Close(']');
  json.Close('}');
}

}  // namespace

std::string PageTablesJson() {
  Json json;
  json.Open('{');

  json.Key("board").Open('{');
  json.Key("side").Number(kBoardSide);
  json.Key("cells").Number(kCellCount);
  json.Key("cellPixels").Number(kCellPixels);
  json.Key("boardPixels").Number(kBoardPixels);
  json.Key("tilePixels").Number(kTilePixels);
  json.Key("faceTiles").Number(kFaceTiles);
  json.Key("stripTiles").Number(kStripTiles);
  json.Key("stripFile").String(kStripFile);
  json.Key("clipFile").String(kClipFile);
  json.Key("minimumPhotoSide").Number(kMinimumPhotoSide);
  // The brown the overlay stands on and the clip's background is keyed to: red, green, blue.
  json.Key("overlayBrown").Open('[').Item().Number(kOverlayBrown.red).Item().Number(kOverlayBrown.green);
  json.Item().Number(kOverlayBrown.blue).Close(']');
  json.Close('}');

  // cells[k - 1]: cell k's top-left pixel on the board; pieces: [cell, picture left, picture top, strip left].
  json.Key("cells").Open('[');
  for (std::int32_t cell = 1; cell <= kCellCount; ++cell) {
    json.Open('[').Item().Number(CellLeft(cell)).Item().Number(CellTop(cell)).Close(']');
  }
  json.Close(']');
  json.Key("pieces").Open('[');
  ForEachPiece([&](std::int32_t cell, int left, int top, int strip_left) {
    json.Open('[').Item().Number(cell).Item().Number(left).Item().Number(top).Item().Number(strip_left).Close(']');
  });
  json.Close(']');

  json.Key("ops").Open('{');
  json.Key("words").Number(kStepWords);
  json.Key("ShowTile").Number(static_cast<std::int32_t>(StepKind::kShowTile));
  json.Key("EnableCell").Number(static_cast<std::int32_t>(StepKind::kEnableCell));
  json.Key("DisableCell").Number(static_cast<std::int32_t>(StepKind::kDisableCell));
  json.Key("MoveOverlay").Number(static_cast<std::int32_t>(StepKind::kMoveOverlay));
  json.Key("ShowOverlay").Number(static_cast<std::int32_t>(StepKind::kShowOverlay));
  json.Key("HideOverlay").Number(static_cast<std::int32_t>(StepKind::kHideOverlay));
  json.Key("ScoreCaption").Number(static_cast<std::int32_t>(StepKind::kScoreCaption));
  json.Key("ShowEndWindow").Number(static_cast<std::int32_t>(StepKind::kShowEndWindow));
  json.Key("InitEndWindow").Number(static_cast<std::int32_t>(StepKind::kInitEndWindow));
  json.Close('}');

  // The keys that play without a pointer (game/jump_keys.h): the first and last jump key, and the one that repeats.
  json.Key("keys").Open('{');
  json.Key("firstJump").String(std::string_view(&kFirstJumpKey, 1));
  json.Key("lastJump").String(std::string_view(&kLastJumpKey, 1));
  json.Key("repeat").String(std::string_view(&kRepeatKey, 1));
  json.Close('}');

  namespace errors = ui::errors;
  json.Key("errors").Open('{');
  json.Key("startupTitle").String(errors::kStartupErrorTitle);
  // The box's first line as the desktop words it, with {kind} and {message} for the page to fill in.
  json.Key("headline").String(pellarin::ui::errors::StartupErrorHeadline(std::string(texts::kProductName), "{kind}", "{message}"));
  json.Key("exception").String(errors::kException);
  json.Key("fileOpenError").String(errors::kFileOpenError);
  json.Key("jpegError").String(errors::kJpegError);
  json.Key("invalidOperation").String(errors::kInvalidOperation);
  json.Key("cannotOpenStrip").String(errors::CannotOpenFile(kStripFile));
  json.Key("cannotOpenClip").String(errors::kCannotOpenClip);
  json.Key("invalidImageSize").String(errors::kInvalidImageSize);
  json.Close('}');

  // The fonts that stand in for the tables' Windows font names, and the one of those drawn narrowed.
  json.Key("fonts").Open('{');
  json.Key("standIns").Open('[');
  for (const char* family : ui::kStandInFamilies) json.Item().String(family);
  json.Close(']');
  json.Key("narrowed").String(ui::kNarrowSansName);
  json.Key("narrowStretch").Number(ui::kNarrowSansStretch);
  json.Close('}');

  json.Key("title").String(texts::kProductName);
  json.Key("knightName").String(texts::kKnightName);
  json.Key("helpLines").Open('[');
  for (const std::string_view line : texts::kHelpLines) json.Item().String(line);
  json.Close(']');

  json.Key("windows").Open('[');
  for (const ui::Window* window : ui::kWindows) Window(json, *window);
  json.Close(']');

  json.Close('}');
  return json.Text();
}

}  // namespace pellarin::web
