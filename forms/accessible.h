// What assistive technology is told about the forms layer's controls: their accessible faces and their changes.
#pragma once

#include <QAccessible>
#include <QWidget>

namespace forms {

// Installs `factory` once for the running application (Qt drops its factories with the application
// object, so a later application gets it anew). `key` names the factory.
void InstallAccessibleFactory(const char* key, QAccessible::InterfaceFactory factory);

// Forms are announced as windows (a frame, named by the caption), not as plain panes.
void InstallFormAccessibleFactory();

// Sends the control's name-changed and state-changed events, so that a screen reader takes up its
// new name, role and state (enabled or not). For a control whose name is computed when it is asked
// for: a control with a fixed accessible name announces its own changes when the name is set.
void AnnounceChange(QWidget* control);

}  // namespace forms
