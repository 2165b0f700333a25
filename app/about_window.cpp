// The About window's settings, layout and handler.
#include "about_window.h"

#include <utility>

#include "table_controls.h"

namespace pellarin {

AboutWindow* about_window = nullptr;

AboutWindow::AboutWindow(QWidget* parent) : Form(parent) {
  ApplyWindowSettings(*this, ui::kAboutWindow);
  const TableControls controls(*this, ui::kAboutWindow);

  auto* panel = controls.Get<forms::Panel>("InfoPanel");
  panel->SetBevelOuter(forms::BevelCut::kLowered);
  panel->SetBevelInner(forms::BevelCut::kRaised);
  panel->SetCaption("");

  // Each address is named by the label beside it, whose text sits on the address's baseline.
  for (const auto& [label, address] : {std::pair{"EmailCaption", "EmailField"}, std::pair{"WebCaption", "WebField"}}) {
    auto* edit = controls.Get<forms::TextField>(address);
    edit->SetAutoSelect(false);
    controls.Get<forms::Label>(label)->SetFocusControl(edit);
  }

  controls.Get<forms::GlyphButton>("OkButton")->SetOnClick([this](QObject* sender) { OnOkClicked(sender); });
}

// The one instance of this class: hiding this window hides it.
void AboutWindow::OnOkClicked(QObject* /*sender*/) { Hide(); }

}  // namespace pellarin
