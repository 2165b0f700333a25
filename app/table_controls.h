// Windows and controls set up from their rows of the layout tables in ui/window_layouts.h.
#pragma once

#include <QString>
#include <QWidget>
#include <string_view>

#include "bevel.h"
#include "bit_btn.h"
#include "edit.h"
#include "form.h"
#include "image.h"
#include "label.h"
#include "memo.h"
#include "panel.h"
#include "window_layouts.h"

namespace pellarin {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The window's caption, client size, frame, border icons, style, centred placement and font.
void ApplyWindowSettings(forms::TForm& form, const ui::Window& window);

// The control named in the row: its name, place and size, then what its type takes of the row (text, font,
// alignment, word wrap, background, kind, tab order). Pictures and handlers are the window's own.
void ApplyRow(forms::TLabel& label, const ui::Control& row, const ui::Window& window);
void ApplyRow(forms::TBevel& bevel, const ui::Control& row, const ui::Window& window);
void ApplyRow(forms::TImage& image, const ui::Control& row, const ui::Window& window);
void ApplyRow(forms::TPanel& panel, const ui::Control& row, const ui::Window& window);
void ApplyRow(forms::TBitBtn& button, const ui::Control& row, const ui::Window& window);
void ApplyRow(forms::TMemo& memo, const ui::Control& row, const ui::Window& window);
void ApplyRow(forms::TEdit& edit, const ui::Control& row, const ui::Window& window);

// A new control of the window's table, named `name`, on `parent` (the client area or the panel that holds it).
template <class Control>
Control* MakeControl(QWidget* parent, const ui::Window& window, std::string_view name) {
  auto* control = new Control(parent);
  ApplyRow(*control, window.Find(name), window);
  return control;
}

// Raises the window's controls in the table's order, so that they stack as it lists them.
void StackAsTheTableSays(QWidget& client, const ui::Window& window);

}  // namespace pellarin
