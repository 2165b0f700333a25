// Sending a control's accessibility change events.
#include "accessible.h"

#include <QAccessible>

namespace forms {

void AnnounceChange(QWidget* control) {
  if (control == nullptr) return;
  QAccessibleEvent name(control, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&name);
  QAccessible::State changed;
  changed.disabled = true;
  changed.focusable = true;
  QAccessibleStateChangeEvent state(control, changed);
  QAccessible::updateAccessibility(&state);
}

}  // namespace forms
