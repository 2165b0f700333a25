// Telling assistive technology that what a control stands for has changed.
#pragma once

#include <QWidget>

namespace forms {

// Sends the control's name-changed and state-changed events, so that a screen reader takes up its
// new name, role and state (enabled or not). For a control whose name is computed when it is asked
// for: a control with a fixed accessible name announces its own changes when the name is set.
void AnnounceChange(QWidget* control);

}  // namespace forms
