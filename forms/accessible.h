// What assistive technology is told about the forms layer's controls: their accessible faces and their changes.
#pragma once

#include <QAccessible>
#include <QWidget>

namespace forms {

// Installs `factory` once for the running application (Qt drops its factories with the application
// object, so a later application gets it anew). `key` names the factory.
void InstallAccessibleFactory(const char* key, QAccessible::InterfaceFactory factory);

// Forms are announced as windows (a frame, named by the caption), not as plain panes, and a form that
// says it is a dialog (Form::SetDialog) as a dialog, whose texts a screen reader reads when it opens.
void InstallFormAccessibleFactory();

// A notice for assistive technology: an invisible control of no size in its window that a screen reader
// presents when it is shown, wherever the focus is (a notification). Announce gives it a new text and
// shows it again, so that each text is presented once, as it is given.
class Notice : public QWidget {
  Q_OBJECT

 public:
  explicit Notice(QWidget* parent);

  QString Text() const { return accessibleName(); }
  void Announce(const QString& text);
};

// Sends the control's name-changed event, so that a screen reader takes up its new name. For a
// control whose name is computed when it is asked for: a control with a fixed accessible name
// announces its own changes when the name is set. A change of its enabled state Qt announces itself;
// no state event is sent here for a state that did not change, since a burst of events makes a screen
// reader drop them (Orca 43 went silent after a new game that followed a long one).
void AnnounceChange(QWidget* control);

}  // namespace forms
