// TFontSpec: a control's font as the windows give it (family, character height in pixels, weight, colour).
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include "types.h"

namespace forms {

// Size is the character height without internal leading, in pixels.
struct TFontSpec {
  QString Name = QStringLiteral("MS Sans Serif");
  int Size = 11;
  bool Bold = false;
  TColor Color = clWindowText;
};

// Maps the Windows font names the windows are laid out for onto installed fonts of like size
// ("MS Sans Serif" and "Arial" onto Liberation Sans). Idempotent; ApplyFont calls it.
void InstallFontSubstitutes();

// The QFont a spec stands for.
QFont ToQFont(const TFontSpec& spec);

// Gives the widget the spec's font and text colour (its children inherit both unless they have
// their own).
void ApplyFont(QWidget* widget, const TFontSpec& spec);

}  // namespace forms
