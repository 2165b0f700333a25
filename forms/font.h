// TFontSpec: a control's font as the windows give it (family, character height in pixels, weight, colour).
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <array>

#include "fonts.h"

#include "types.h"

namespace forms {

// Size is the character height without internal leading, in pixels.
struct TFontSpec {
  QString Name = QStringLiteral("MS Sans Serif");
  int Size = 11;
  bool Bold = false;
  TColor Color = pellarin::ui::kWindowText;
};

// The Windows font names, their stand-ins and the narrowed one, as the windows' tables give them
// (ui/fonts.h): the stand-ins are the fonts the windows are drawn in, and the only ones the
// program lists (TApplication).
using pellarin::ui::kNarrowSansName;
using pellarin::ui::kNarrowSansStretch;
using pellarin::ui::kStandInFamilies;
using pellarin::ui::kWindowsFontNames;

// Maps the Windows font names the windows are laid out for onto installed fonts of like size
// ("MS Sans Serif" and "Arial" onto Liberation Sans). Idempotent; ApplyFont calls it.
void InstallFontSubstitutes();

// The QFont a spec stands for.
QFont ToQFont(const TFontSpec& spec);

// Gives the widget the spec's font and text colour (its children inherit both unless they have
// their own).
void ApplyFont(QWidget* widget, const TFontSpec& spec);

}  // namespace forms
