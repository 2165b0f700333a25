// The About window's settings, layout and handler.
#include "about_window.h"

#include <utility>

#include "table_controls.h"

namespace pellarin {

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : TForm(parent) {
  ApplyWindowSettings(*this, ui::kAboutBox);
  const TableControls controls(*this, ui::kAboutBox);

  auto* panel = controls.Get<forms::TPanel>("Panel1");
  panel->SetBevelOuter(forms::bvLowered);
  panel->SetBevelInner(forms::bvRaised);
  panel->SetCaption("");

  // Each address is named by the label beside it, whose text sits on the address's baseline.
  for (const auto& [label, address] : {std::pair{"Label1", "Edit1"}, std::pair{"Label2", "Edit2"}}) {
    auto* edit = controls.Get<forms::TEdit>(address);
    edit->SetAutoSelect(false);
    controls.Get<forms::TLabel>(label)->SetFocusControl(edit);
  }

  controls.Get<forms::TBitBtn>("BitBtn1")->SetOnClick([this](QObject* sender) { BitBtn1Click(sender); });
}

// AboutBox is the one instance of this class, so hiding this window hides AboutBox.
void TAboutBox::BitBtn1Click(QObject* /*Sender*/) { Hide(); }

}  // namespace pellarin
