// The Windows font names the windows' tables give, the installed families standing in for them, and the one of
// them drawn narrowed: plain C++, for the desktop's fonts and the page's.
#pragma once

#include <array>
#include <string_view>

namespace pellarin::ui {

// The Windows font names the tables give, and the installed families that stand in for both, in the order of
// preference: the desktop's substitutes, the only fonts it lists, and the page's font stack.
inline constexpr std::array<const char*, 2> kWindowsFontNames = {"MS Sans Serif", "Arial"};
inline constexpr std::array<const char*, 3> kStandInFamilies = {"Liberation Sans", "Arimo", "DejaVu Sans"};

// "MS Sans Serif" sets its text narrower than Arial, whose metrics Liberation Sans shares: the windows' texts were
// measured in it. Its stand-in is condensed to this stretch (per cent of the normal width), the widest at which
// every label fits the width its layout gives it and every line of the help text fits the help box ("email:" 27
// of 27 px, "Version 1.0" 52 of 53, the read-me line 174 of 179, the longest help line 237 of 245; at 95 "email:"
// takes 28). "Arial" keeps its stand-in at the normal width.
inline constexpr std::string_view kNarrowSansName = "MS Sans Serif";
inline constexpr int kNarrowSansStretch = 94;

}  // namespace pellarin::ui
