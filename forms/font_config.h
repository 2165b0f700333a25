// The fontconfig configuration the program's fonts come from: the system's and the player's own, listing only the
// families the windows are drawn in.
#pragma once

#include <span>

namespace forms {

// Makes fontconfig's current configuration one read from the system's and the player's configuration files, as
// fontconfig would read them itself, in which only fonts of these families are listed; the rendering settings
// (antialiasing, hinting, subpixel order) and every other rule stay as configured. Call it before the application
// object exists. Returns false, and changes nothing, when no installed font is of these families or the
// configuration cannot be read; fontconfig then reads its configuration on its own at the first font used.
//
// What it saves at start: Qt lists every font fontconfig lists and matches fallbacks among them all, and
// fontconfig's own start also reads its whole collection of optional configuration files (conf.avail), which only
// serves tools that list them.
bool ListOnlyFontsOf(std::span<const char* const> families);

}  // namespace forms
