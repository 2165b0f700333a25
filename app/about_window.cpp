// The About window's settings, layout and handler.
#include "about_window.h"

#include <utility>

#include "table_controls.h"

namespace pellarin {

AboutWindow* about_window = nullptr;

AboutWindow::AboutWindow(QWidget* parent) : TForm(parent) {
  ApplyWindowSettings(*this, ui::kAboutWindow);
  const TableControls controls(*this, ui::kAboutWindow);

  auto* panel = controls.Get<forms::TPanel>("InfoPanel");
  panel->SetBevelOuter(forms::bvLowered);
  panel->SetBevelInner(forms::bvRaised);
  panel->SetCaption("");

  // Each address is named by the label beside it, whose text sits on the address's baseline.
  for (const auto& [label, address] : {std::pair{"EmailCaption", "EmailField"}, std::pair{"WebCaption", "WebField"}}) {
    auto* edit = controls.Get<forms::TEdit>(address);
    edit->SetAutoSelect(false);
    controls.Get<forms::TLabel>(label)->SetFocusControl(edit);
  }

  controls.Get<forms::TBitBtn>("OkButton")->SetOnClick([this](QObject* sender) { OnOkClicked(sender); });
}

// The one instance of this class: hiding this window hides it.
void AboutWindow::OnOkClicked(QObject* /*sender*/) { Hide(); }

}  // namespace pellarin
