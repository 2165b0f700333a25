// The words of the start-up error box and how names from outside (folders, the launcher's reason) are shown in it and on standard error. Plain C++.
#pragma once

#include <cstddef>
#include <string>

namespace media {

// The box's first line, a sentence that names the error's kind and gives its message:
// "Pellarin could not start: Cannot open file graphics (error kind EFOpenError)."
std::string StartupErrorHeadline(const std::string& program, const std::string& kind, const std::string& message);

// The line that says why the program's files were looked for in that folder. `reason` is what the command
// that started the program said ("the game was started from the menu, and ..."); without one, the rule that
// the program reads its files from the folder it was started in.
std::string FolderReasonLine(const std::string& program, const std::string& reason);

// Where a text from outside the program (a folder's name, a reason) is shown.
enum class TextUse {
  kBox,       // the error box: escaped, and shortened in the middle beyond kLongestBoxName characters
  kTerminal,  // standard error: escaped, whole
};
inline constexpr std::size_t kLongestBoxName = 72;

// The UTF-8 text `text` as it may be shown: control characters (C0, DEL, C1), line and paragraph separators and
// the bidirectional controls (marks, embeddings, overrides, isolates) become visible escapes ("\x1b",
// "\u202e"), and so does every byte that is not part of valid UTF-8 ("\xff"); so a name can neither reorder
// the text around it nor move a terminal's cursor. For the box, a text of more than `longest` characters keeps
// its start and end with "…" between them.
std::string ShownText(const std::string& text, TextUse use, std::size_t longest = kLongestBoxName);

}  // namespace media
