// Shared small types of the forms layer: colours with red in the low byte, system colours, cursors, events.
#pragma once

#include <QColor>
#include <QCursor>
#include <QObject>
#include <QPalette>
#include <cstdint>
#include <functional>

#include "colours.h"

namespace forms {

// A colour: red in the low byte, green in the next, blue in the third. Values with the top bit
// set name a system colour instead, which follows the application's palette.
using TColor = pellarin::ui::Color;


// The TColor of a colour given by its red, green and blue parts.
constexpr TColor RgbColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return TColor{red} | TColor{green} << 8 | TColor{blue} << 16;
}

inline constexpr bool IsSystemColor(TColor c) { return (c & 0x80000000u) != 0; }

// The palette role a system colour stands for.
inline QPalette::ColorRole SystemColorRole(TColor c) {
  switch (c) {
    case pellarin::ui::kWindowText: return QPalette::WindowText;
    case pellarin::ui::kWindow: return QPalette::Base;
    case pellarin::ui::kBtnFace:
    default: return QPalette::Window;
  }
}

inline QColor ToQColor(TColor c, const QPalette& palette = QPalette()) {
  if (IsSystemColor(c)) return palette.color(SystemColorRole(c));
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

enum class CursorShape { kDefault, kHandPoint };

inline Qt::CursorShape ToCursorShape(CursorShape c) { return c == CursorShape::kHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor; }

// An event handler: it is given the control that raised the event.
using NotifyHandler = std::function<void(QObject* sender)>;

}  // namespace forms
