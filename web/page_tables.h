// The facts the page shares with the desktop program, as one JSON text the page's script reads at start-up.
#pragma once

#include <string>

namespace pellarin::web {

// The board's geometry and the strip's layout, the codes of a turn's steps, the photo rule, the data files'
// names, the start-up errors' kinds and messages, the windows' layout tables and their texts: all read from the
// C++ that the desktop program uses (game/, ui/, page_steps.h). The page's tests read the same text.
std::string PageTablesJson();

}  // namespace pellarin::web
