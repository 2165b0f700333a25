// Installing accessibility factories, the forms' accessible face, and a control's change events.
#include "accessible.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QString>

#include "form.h"

namespace forms {

void InstallAccessibleFactory(const char* key, QAccessible::InterfaceFactory factory) {
  QCoreApplication* app = QCoreApplication::instance();
  const QByteArray property = QByteArray("forms.accessible.") + key;
  if (app == nullptr || app->property(property.constData()).toBool()) return;
  QAccessible::installFactory(factory);
  app->setProperty(property.constData(), true);
}

namespace {

// The role is read when asked for: a form's constructor may raise accessibility events (its caption)
// before it says that it is a dialog.
class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(Form* form) : QAccessibleWidget(form, QAccessible::Window) {}
  QAccessible::Role role() const override {
    return static_cast<const Form*>(widget())->IsDialog() ? QAccessible::Dialog : QAccessible::Window;
  }
  // Named by its caption from the start: Qt 6.11 names a window by its title only once its native window
  // exists (after the first Show), where 6.4 and 6.8 do from the caption on.
  QString text(QAccessible::Text t) const override {
    QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && text.isEmpty()) text = widget()->windowTitle();
    return text;
  }
};

QAccessibleInterface* FormAccessibleFactory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("forms::Form") && object && object->isWidgetType()) {
    return new FormAccessible(static_cast<Form*>(object));
  }
  return nullptr;
}

QAccessibleInterface* NoticeAccessibleFactory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("forms::Notice") && object && object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
  }
  return nullptr;
}

}  // namespace

void InstallFormAccessibleFactory() { InstallAccessibleFactory("Form", FormAccessibleFactory); }

Notice::Notice(QWidget* parent) : QWidget(parent) {
  InstallAccessibleFactory("Notice", NoticeAccessibleFactory);
  setObjectName(QStringLiteral("Notice"));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 0, 0);
  hide();
}

void Notice::Announce(const QString& text) {
  // Hidden first: a screen reader presents a notification when it becomes shown.
  hide();
  setAccessibleName(text);
  show();
}

void AnnounceChange(QWidget* control) {
  if (control == nullptr) return;
  QAccessibleEvent name(control, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&name);
}

}  // namespace forms
