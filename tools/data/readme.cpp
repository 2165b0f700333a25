// ReadmeText: the game's Readme.txt, which the help text points to, made from the windows' own texts, the data files' names and the licence.
#include "readme.h"

#include <string>

#include "board_art.h"
#include "game_core.h"
#include "window_layouts.h"
#include "window_texts.h"

namespace pellarin::data {

namespace {

// The main window's button of the row named `name`, as the read-me names it, and its key.
std::string ButtonName(std::string_view name) { return ui::ReadCaption(ui::kMainWindow.Find(name).Caption()); }
std::string ButtonKey(std::string_view name) {
  return std::string(1, ui::CaptionKey(ui::kMainWindow.Find(name).Caption())) + " for " + ButtonName(name);
}

}  // namespace

std::string ReadmeText(std::string_view licence) {
  using namespace pellarin::texts;
  const std::string strip(kStripFile), clip(kClipFile);
  std::string t;
  t += std::string(kProductName) + " " + std::string(kVersion) + "\n";
  t += std::string(kCopyright) + "\n\n";
  t += "WHAT IT IS\n\n";
  t += "A picture puzzle for one player. A hidden picture lies under a board of\n"
       "8 x 8 squares. A knight starts on the top-left square and jumps as the\n"
       "knight does in chess: two squares one way and one square to the side.\n"
       "Every square it lands on shows its piece of the picture.\n\n";
  t += "HOW TO PLAY\n\n";
  t += "Click one of the highlighted squares: those are the squares the knight can\n"
       "jump to and has not visited yet. The score counts the jumps. The game ends\n"
       "when no highlighted square is left. The top score is " + std::to_string(pellarin::kWinningScore) +
       ": then every square\n"
       "has been visited, the knight has made a whole tour, and the picture is\n"
       "uncovered. " + ButtonName("NewGameButton") + " starts a new game at any time; " + ButtonName("HelpButton") +
       " shows the help text;\n"
       "the small picture above the score shows who made the game.\n"
       "Keys: " + ButtonKey("HelpButton") + ", " + ButtonKey("NewGameButton") + ", " + ButtonKey("CloseButton") + ".\n\n";
  t += "YOUR OWN PICTURE\n\n";
  t += "The game reads two files from its folder: \"" + strip + "\", the picture with\n"
       "the faces of the squares, and \"" + clip + "\", the knight's animation.\n"
       "To play with a photo of your own, run\n\n"
       "    pellarin-picture PHOTO\n\n"
       "with a JPEG or PNG photo. It puts the picture, with the clip beside it, into\n"
       "your own folder, ~/.local/share/pellarin (or $XDG_DATA_HOME/pellarin), and the\n"
       "game started from the menu shows it. pellarin-picture --remove takes it away\n"
       "again. Your own folder counts only when it holds both files. Started from a\n"
       "terminal, the game plays the current folder when that holds a \"" + strip + "\"\n"
       "or a \"" + clip + "\" file, and says what is missing there if it lacks the other.\n\n";
  t += "CONTACT\n\n";
  t += std::string(kEmailLabel) + " " + std::string(kEmail) + "\n";
  t += std::string(kWebLabel) + " " + std::string(kWeb) + "\n\n";
  t += "LICENCE\n\n";
  t += std::string(licence);
  if (!t.ends_with('\n')) t += '\n';
  return t;
}

}  // namespace pellarin::data
