// TFontSpec: a control's font as the windows give it (family, character height in pixels, weight, colour).
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <array>

#include "types.h"

namespace forms {

// Size is the character height without internal leading, in pixels.
struct TFontSpec {
  QString Name = QStringLiteral("MS Sans Serif");
  int Size = 11;
  bool Bold = false;
  TColor Color = clWindowText;
};

// "MS Sans Serif" sets its text narrower than Arial, whose metrics Liberation Sans shares: the
// windows' texts were measured in it. Liberation Sans stands in for it condensed to this stretch
// (per cent of the normal width), the widest at which every label fits the width its layout gives
// it and every line of the help text fits the help box ("email:" 27 of 27 px, "Version 1.0" 52 of
// 53, the read-me line 174 of 179, the longest help line 237 of 245; at 95 "email:" takes 28).
// "Arial" keeps Liberation Sans at its normal width.
inline constexpr const char* kNarrowSansName = "MS Sans Serif";
inline constexpr int kNarrowSansStretch = 94;

// The installed families that stand in for the Windows font names, in the order of preference: the fonts the
// windows are drawn in, and the only ones the program lists (TApplication).
inline constexpr std::array<const char*, 3> kStandInFamilies = {"Liberation Sans", "Arimo", "DejaVu Sans"};

// Maps the Windows font names the windows are laid out for onto installed fonts of like size
// ("MS Sans Serif" and "Arial" onto Liberation Sans). Idempotent; ApplyFont calls it.
void InstallFontSubstitutes();

// The QFont a spec stands for.
QFont ToQFont(const TFontSpec& spec);

// Gives the widget the spec's font and text colour (its children inherit both unless they have
// their own).
void ApplyFont(QWidget* widget, const TFontSpec& spec);

}  // namespace forms
