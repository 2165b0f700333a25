// The four windows' layout tables in plain C++: settings, and each control's place, size, text, font and colour.
#pragma once

#include <array>
#include <cassert>
#include <span>
#include <string>
#include <string_view>

#include "button_kinds.h"
#include "colours.h"
#include "fonts.h"
#include "window_texts.h"

namespace pellarin::ui {

// Font sizes are character heights in pixels. A control whose font has no name takes its window's font.
struct Font {
  std::string_view name;
  int size = 0;
  bool bold = false;
  Color color = kWindowText;
  constexpr bool OfTheWindow() const { return name.empty(); }
};
inline constexpr Font kWindowFont{"MS Sans Serif", 11, false, kWindowText};

enum class ControlType { kLabel, kBevel, kImage, kPanel, kGlyphButton, kMemo, kTextField };
enum class Align { kLeft, kCenter };

// One row of a window's layout table. Positions are pixels from the top-left corner of the client area,
// or of the panel that holds the control.
struct Control {
  std::string_view name;  // the control by its role; rows are found by it
  std::string_view id;    // its object name and, after the window's, its page element id
  ControlType type;
  int left, top, width, height;
  std::string_view text = {};    // the text as created; a button of a kind has its kind's caption
  Font font = {};
  std::string_view parent = {};  // the panel that holds it; empty: the client area
  int tab_order = -1;            // -1: takes no place in the tab order
  ButtonKind kind = ButtonKind::kNone;
  bool sized_by_text = false;    // a label whose size follows its text; the table gives the room it has
  Align alignment = Align::kLeft;
  bool word_wrap = false;        // breaks at blanks within its width; the height follows the lines
  bool opaque = false;           // a label drawn on a background of its own, pellarin::ui::kBtnFace
  std::string_view picture = {}; // the art it shows (data/art/<picture>)
  bool centre_picture = false;
  std::string_view hint = {};    // the tooltip shown while the pointer rests on it
  // What a screen reader says beyond the caption: a name (for a label, said before its caption) and a description.
  std::string_view accessible_name = {};
  std::string_view accessible_description = {};

  // The caption the control shows when it is created.
  constexpr std::string_view Caption() const { return kind != ButtonKind::kNone && text.empty() ? KindCaption(kind) : text; }
};

// A caption as a person reads it, without the "&" that marks its key: "Play" for "&Play".
inline std::string ReadCaption(std::string_view caption) {
  std::string text(caption);
  if (const auto amp = text.find('&'); amp != std::string::npos) text.erase(amp, 1);
  return text;
}
// The key a caption's "&" marks, as a capital letter: 'P' for "&Play"; 0 for a caption without one.
constexpr char CaptionKey(std::string_view caption) {
  const auto amp = caption.find('&');
  if (amp == std::string_view::npos || amp + 1 >= caption.size()) return 0;
  const char c = caption[amp + 1];
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

enum class Border { kSingle, kDialog };

struct Window {
  std::string_view name;   // the window by its role
  std::string_view id;     // its object name and its page element id
  std::string_view caption;
  int client_width, client_height;
  Border border;
  bool minimize_box;
  bool stay_on_top;
  std::span<const Control> controls;  // in stacking order, lowest first
  Font font = kWindowFont;
  // Told to screen readers as a dialog (a secondary window), not as an application's frame.
  bool dialog = false;

  // The row of the control named `name`; every caller names one the table holds.
  constexpr const Control& Find(std::string_view control) const {
    for (const Control& c : controls)
      if (c.name == control) return c;
    assert(false && "no such control in the window's table");
    return controls[0];
  }
};

using enum ControlType;

// MainWindow: graphic controls first, then the windowed ones (the board panel and the buttons), which lie above
// them all. BoardPanel holds the 64 cells and the piece.
inline constexpr Control kMainWindowControls[] = {
    {.name = "BoardFrame", .id = "Bevel1", .type = kBevel, .left = 32, .top = 24, .width = 335, .height = 335},
    {.name = "ScoreLabel", .id = "Label1", .type = kLabel, .left = 419, .top = 173, .width = 12, .height = 24, .text = "0",
     .font = {"MS Sans Serif", 20, true, kRed}, .sized_by_text = true, .accessible_name = "Score: "},
    {.name = "ScoreFrame", .id = "Bevel2", .type = kBevel, .left = 400, .top = 168, .width = 57, .height = 33},
    {.name = "ScoreHeading", .id = "Label2", .type = kLabel, .left = 406, .top = 144, .width = 46, .height = 16, .text = "Score:",
     .font = {"MS Sans Serif", 13, true, kWindowText}, .alignment = Align::kCenter},
    {.name = "ButtonsFrame", .id = "Bevel3", .type = kBevel, .left = 390, .top = 216, .width = 83, .height = 145},
    {.name = "AboutPictureFrame", .id = "Bevel4", .type = kBevel, .left = 402, .top = 65, .width = 52, .height = 52},
    {.name = "AboutPicture", .id = "Image65", .type = kImage, .left = 402, .top = 65, .width = 50, .height = 50, .picture = "about.png",
     .hint = "About", .accessible_name = "About Pellarin", .accessible_description = "Shows the About window"},
    {.name = "TitleLabel", .id = "Label3", .type = kLabel, .left = 384, .top = 8, .width = 88, .height = 48, .text = texts::kProductName,
     .font = {"Arial", 20, true, kBrown}, .word_wrap = true, .opaque = true},
    {.name = "BoardPanel", .id = "Panel1", .type = kPanel, .left = 40, .top = 32, .width = 320, .height = 320, .tab_order = 0,
     .accessible_name = "Board"},
    {.name = "HelpButton", .id = "BitBtn1", .type = kGlyphButton, .left = 398, .top = 224, .width = 65, .height = 33, .tab_order = 1,
     .kind = ButtonKind::kHelp, .picture = "help.png", .accessible_description = "Shows the help window"},
    {.name = "CloseButton", .id = "BitBtn2", .type = kGlyphButton, .left = 398, .top = 320, .width = 65, .height = 33, .tab_order = 2,
     .kind = ButtonKind::kClose, .picture = "close.png",
     .accessible_description = "Ends the game and closes Pellarin"},
    {.name = "NewGameButton", .id = "BitBtn3", .type = kGlyphButton, .left = 398, .top = 272, .width = 65, .height = 33, .text = "&Play",
     .tab_order = 3, .kind = ButtonKind::kCustom, .picture = "play.png", .accessible_description = "Starts a new game"},
};
inline constexpr Window kMainWindow{.name = "MainWindow", .id = "Form1", .caption = texts::kProductName, .client_width = 492,
                               .client_height = 387, .border = Border::kSingle, .minimize_box = true,
                               .stay_on_top = false, .controls = kMainWindowControls};

// EndWindow: the final score and the won or lost message; the labels are rewritten by ShowResult.
inline constexpr Control kEndWindowControls[] = {
    {.name = "HeadlineLabel", .id = "Label1", .type = kLabel, .left = 24, .top = 16, .width = 150, .height = 22,
     .text = texts::kLostMessage.headline, .font = {"Arial", 19, false, kRed}, .sized_by_text = true},
    {.name = "MessageLabel", .id = "Label2", .type = kLabel, .left = 24, .top = 56, .width = 123, .height = 16,
     .text = texts::kLostMessage.line, .font = {"Arial", 13, true, kWindowText}, .sized_by_text = true},
    {.name = "ScoreHeading", .id = "Label3", .type = kLabel, .left = 40, .top = 96, .width = 38, .height = 13, .text = "Score:",
     .font = {"MS Sans Serif", 11, true, kWindowText}, .sized_by_text = true},
    {.name = "ScoreFrame", .id = "Bevel1", .type = kBevel, .left = 96, .top = 88, .width = 65, .height = 33},
    {.name = "FinalScoreLabel", .id = "Label4", .type = kLabel, .left = 120, .top = 92, .width = 12, .height = 24, .text = "0",
     .font = {"MS Sans Serif", 21, true, kRed}, .sized_by_text = true, .opaque = true},
    {.name = "PictureFrame", .id = "Bevel2", .type = kBevel, .left = 232, .top = 8, .width = 106, .height = 131},
    {.name = "EndPicture", .id = "Image1", .type = kImage, .left = 232, .top = 8, .width = 105, .height = 130, .picture = "finished.png",
     .centre_picture = true},
    {.name = "OkButton", .id = "BitBtn1", .type = kGlyphButton, .left = 136, .top = 136, .width = 73, .height = 33, .tab_order = 0,
     .kind = ButtonKind::kOK, .picture = "ok.png"},
};
inline constexpr Window kEndWindow{.name = "EndWindow", .id = "Win", .caption = "Pellarin - Finished", .client_width = 347,
                             .client_height = 176, .border = Border::kSingle, .minimize_box = false,
                             .stay_on_top = true, .controls = kEndWindowControls,
    .dialog = true};

// HelpWindow: the help text (texts::kHelpLines) in a read-only box.
inline constexpr Control kHelpWindowControls[] = {
    {.name = "ButtonFrame", .id = "Bevel1", .type = kBevel, .left = 112, .top = 288, .width = 89, .height = 49},
    {.name = "OkButton", .id = "BitBtn1", .type = kGlyphButton, .left = 120, .top = 296, .width = 73, .height = 33, .tab_order = 0,
     .kind = ButtonKind::kOK, .picture = "ok.png"},
    {.name = "TextBox", .id = "Memo1", .type = kMemo, .left = 24, .top = 8, .width = 265, .height = 265, .tab_order = 1,
     .accessible_name = "Help text"},
};
inline constexpr Window kHelpWindow{.name = "HelpWindow", .id = "Help", .caption = "Pellarin - Help", .client_width = 314,
                              .client_height = 345, .border = Border::kSingle, .minimize_box = true,
                              .stay_on_top = true, .controls = kHelpWindowControls,
    .dialog = true};

// AboutWindow: the controls after InfoPanel lie in it, placed relative to it.
inline constexpr Control kAboutWindowControls[] = {
    {.name = "ButtonFrame", .id = "Bevel2", .type = kBevel, .left = 120, .top = 184, .width = 89, .height = 49},
    {.name = "InfoPanel", .id = "Panel1", .type = kPanel, .left = 8, .top = 8, .width = 313, .height = 169, .tab_order = 0},
    {.name = "ProductName", .id = "ProductName", .type = kLabel, .left = 88, .top = 16, .width = 98, .height = 13,
     .text = texts::kProductName, .font = {"MS Sans Serif", 12, true, kWindowText}, .parent = "InfoPanel",
     .sized_by_text = true},
    {.name = "Version", .id = "Version", .type = kLabel, .left = 88, .top = 40, .width = 53, .height = 13, .text = texts::kVersion,
     .parent = "InfoPanel", .sized_by_text = true},
    {.name = "Copyright", .id = "Copyright", .type = kLabel, .left = 8, .top = 64, .width = 110, .height = 13,
     .text = texts::kCopyright, .parent = "InfoPanel", .sized_by_text = true},
    {.name = "Icon", .id = "Image1", .type = kImage, .left = 8, .top = 8, .width = 49, .height = 49, .parent = "InfoPanel",
     .picture = "about.png"},
    {.name = "IconFrame", .id = "Bevel1", .type = kBevel, .left = 8, .top = 8, .width = 49, .height = 49, .parent = "InfoPanel"},
    {.name = "EmailCaption", .id = "Label1", .type = kLabel, .left = 8, .top = 90, .width = 27, .height = 13, .text = texts::kEmailLabel,
     .parent = "InfoPanel", .sized_by_text = true},
    {.name = "WebCaption", .id = "Label2", .type = kLabel, .left = 8, .top = 112, .width = 23, .height = 13, .text = texts::kWebLabel,
     .parent = "InfoPanel", .sized_by_text = true},
    {.name = "ReadmePointer", .id = "Label3", .type = kLabel, .left = 128, .top = 152, .width = 179, .height = 13,
     .text = texts::kReadmePointer, .parent = "InfoPanel", .sized_by_text = true},
    {.name = "EmailField", .id = "Edit1", .type = kTextField, .left = 40, .top = 88, .width = 121, .height = 21, .text = texts::kEmail,
     .parent = "InfoPanel", .tab_order = 0},
    {.name = "WebField", .id = "Edit2", .type = kTextField, .left = 40, .top = 112, .width = 241, .height = 21, .text = texts::kWeb,
     .parent = "InfoPanel", .tab_order = 1},
    {.name = "OkButton", .id = "BitBtn1", .type = kGlyphButton, .left = 128, .top = 192, .width = 73, .height = 33, .tab_order = 1,
     .kind = ButtonKind::kOK, .picture = "ok.png"},
};
inline constexpr Window kAboutWindow{.name = "AboutWindow", .id = "AboutBox", .caption = "About", .client_width = 329,
                                  .client_height = 242, .border = Border::kDialog, .minimize_box = false,
                                  .stay_on_top = true, .controls = kAboutWindowControls,
    .dialog = true};

// The four windows in the order start-up creates them.
inline constexpr std::array<const Window*, 4> kWindows{&kMainWindow, &kEndWindow, &kHelpWindow, &kAboutWindow};

}  // namespace pellarin::ui
