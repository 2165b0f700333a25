// Windows and controls set up from their rows of the layout tables in ui/window_layouts.h.
#pragma once

#include <QString>
#include <QWidget>
#include <cassert>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "bevel.h"
#include "glyph_button.h"
#include "text_field.h"
#include "form.h"
#include "image_view.h"
#include "label.h"
#include "memo.h"
#include "panel.h"
#include "window_layouts.h"

namespace pellarin {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The window's caption, client size, frame, border icons, style, centred placement and font.
void ApplyWindowSettings(forms::Form& form, const ui::Window& window);

// The control named in the row: its name, place and size, then what its type takes of the row (text, font,
// alignment, word wrap, background, kind, tab order). TableControls adds the rest of the row; handlers are the
// window's own.
void ApplyRow(forms::Label& label, const ui::Control& row, const ui::Window& window);
void ApplyRow(forms::Bevel& bevel, const ui::Control& row, const ui::Window& window);
void ApplyRow(forms::ImageView& image, const ui::Control& row, const ui::Window& window);
void ApplyRow(forms::Panel& panel, const ui::Control& row, const ui::Window& window);
void ApplyRow(forms::GlyphButton& button, const ui::Control& row, const ui::Window& window);
void ApplyRow(forms::Memo& memo, const ui::Control& row, const ui::Window& window);
void ApplyRow(forms::TextField& edit, const ui::Control& row, const ui::Window& window);

// The control of the row named `name` in `window` (on its client area or on a panel in it), of that kind: the
// window's table is the one whose id is the window's object name, the control the widget named by the row's id.
// nullptr when it has none.
template <class Control>
Control* FindControl(const QWidget& window, std::string_view name) {
  for (const ui::Window* table : ui::kWindows) {
    if (ToQString(table->id) != window.objectName()) continue;
    for (const ui::Control& row : table->controls)
      if (row.name == name) return dynamic_cast<Control*>(window.findChild<QWidget*>(ToQString(row.id)));
  }
  return nullptr;
}

// Raises the window's controls in the table's order, so that they stack as it lists them.
void StackAsTheTableSays(QWidget& client, const ui::Window& window);

// The controls of one window, made by one walk over its table's rows, in the table's order (their stacking
// order), each of the kind its row names, on the window's client area or on the panel its row names. Each is set up
// from its row: what ApplyRow sets, then an image's picture, a custom button's glyph, a tooltip and what a screen
// reader says (a label's name before its caption). Handlers and what else a window does with a control are the
// window's own, on the controls it looks up here by name.
class TableControls {
 public:
  // `held` are controls the window already has (the main window's board panel): set up from their rows in their
  // place in the walk instead of made.
  TableControls(forms::Form& form, const ui::Window& window,
                std::initializer_list<std::pair<std::string_view, QWidget*>> held = {});

  // The control of the row named `name`; every caller names a row of the table, of that kind.
  template <class Control>
  Control* Get(std::string_view name) const {
    for (const auto& [row_name, control] : controls_) {
      if (row_name != name) continue;
      auto* typed = dynamic_cast<Control*>(control);
      assert(typed != nullptr && "the row names another kind of control");
      return typed;
    }
    assert(false && "no such control in the window's table");
    return nullptr;
  }

 private:
  std::vector<std::pair<std::string_view, QWidget*>> controls_;  // in the table's order
};

}  // namespace pellarin
