// The bitmap-button kinds and the captions they give their buttons, for the layout tables and the button class.
#pragma once

#include <string_view>

namespace pellarin::ui {

enum class ButtonKind { kNone, kOK, kHelp, kClose, kCustom };

// The captions the bitmap-button kinds give their buttons; "&" marks the accelerator.
constexpr std::string_view KindCaption(ButtonKind kind) {
  switch (kind) {
    case ButtonKind::kOK: return "OK";
    case ButtonKind::kHelp: return "&Help";
    case ButtonKind::kClose: return "&Close";
    default: return {};
  }
}

}  // namespace pellarin::ui
