// Installing accessibility factories, the forms' accessible face, and a control's change events.
#include "accessible.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QString>

namespace forms {

void InstallAccessibleFactory(const char* key, QAccessible::InterfaceFactory factory) {
  QCoreApplication* app = QCoreApplication::instance();
  const QByteArray property = QByteArray("forms.accessible.") + key;
  if (app == nullptr || app->property(property.constData()).toBool()) return;
  QAccessible::installFactory(factory);
  app->setProperty(property.constData(), true);
}

namespace {

QAccessibleInterface* FormAccessibleFactory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("forms::TForm") && object && object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  }
  return nullptr;
}

}  // namespace

void InstallFormAccessibleFactory() { InstallAccessibleFactory("TForm", FormAccessibleFactory); }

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
