// Form: window flags from the frame settings, first-time centring, tab order, first focus and the keyboard rules.
#include "form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>
#include <QVariant>
#include <algorithm>

#include "accessible.h"
#include "application.h"
#include "glyph_button.h"

namespace forms {

namespace {

constexpr const char* kTabOrderProperty = "forms_tab_order";

// The frame a window manager put around the last form whose frame was seen: the best guess for a
// form that has not been shown yet.
QMargins& KnownFrameMargins() {
  static QMargins margins;
  return margins;
}

QMargins FrameMarginsOf(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                  frame.bottom() - client.bottom());
}

bool TakesFocus(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; }

void CollectTabOrder(const QWidget* parent, std::vector<QWidget*>& out) {
  std::vector<QWidget*> children;
  for (QObject* object : parent->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child && !child->isWindow()) children.push_back(child);
  }
  // Stable: controls with a tab order first, by it; the others after, in creation order.
  std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
    const int ta = TabOrder(a), tb = TabOrder(b);
    if ((ta < 0) != (tb < 0)) return ta >= 0;
    return ta < tb;
  });
  for (QWidget* child : children) {
    if (TakesFocus(child))
      out.push_back(child);
    else
      CollectTabOrder(child, out);
  }
}

bool IsPlainEnter(const QKeyEvent* event) {
  return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
         (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The one printable character a key typed, with no Ctrl, Alt or Meta and not repeating; 0 for any other key.
char TypedCharacter(const QKeyEvent* event) {
  if (event->isAutoRepeat()) return 0;
  if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != Qt::NoModifier) return 0;
  const QString text = event->text();
  if (text.size() != 1) return 0;
  const char16_t c = text.at(0).unicode();
  return c >= 0x20 && c < 0x7F ? static_cast<char>(c) : 0;
}

}  // namespace

void SetTabOrder(QWidget* control, int order) { control->setProperty(kTabOrderProperty, order); }

int TabOrder(const QWidget* control) {
  const QVariant value = control->property(kTabOrderProperty);
  return value.isValid() ? value.toInt() : -1;
}

Form::Form(QWidget* parent) : ControlBase<QWidget>(parent) {
  InstallFormAccessibleFactory();
  setAttribute(Qt::WA_DeleteOnClose, false);
  setAutoFillBackground(true);
  ApplyWindowFlags();
  ApplyFont(this, font_);
}

Form::~Form() = default;

void Form::SetClientSize(int width, int height) {
  // Both frame styles are fixed: the window manager then offers neither resizing nor maximising.
  setFixedSize(width, height);
}

void Form::SetBorderStyle(FrameStyle style) {
  border_style_ = style;
  ApplyWindowFlags();
}

void Form::SetBorderIcons(TBorderIcons icons) {
  border_icons_ = icons;
  ApplyWindowFlags();
}

void Form::SetFormStyle(WindowLayer style) {
  form_style_ = style;
  ApplyWindowFlags();
}

void Form::SetFontSpec(const TFontSpec& font) {
  font_ = font;
  ApplyFont(this, font_);
}

void Form::ApplyWindowFlags() {
  Qt::WindowFlags flags = (border_style_ == FrameStyle::kDialog ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint;
  if (border_icons_ & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (border_style_ != FrameStyle::kDialog) {
    if (border_icons_ & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
    if (border_icons_ & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
  }
  if (form_style_ == WindowLayer::kStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  const bool was_visible = isVisible();
  setWindowFlags(flags);
  if (was_visible) show();
}

void Form::Show() {
  if (!shown_once_) {
    ApplyTabOrder();
    if (position_ == Placement::kScreenCenter) {
      // Placing the window before it is first mapped also makes the window manager keep the
      // user's place for it across Hide and Show.
      assumed_frame_ = KnownFrameMargins();
      CenterOnScreen(assumed_frame_);
      centering_pending_ = true;
    }
    shown_once_ = true;
  }
  if (isMinimized())
    showNormal();
  else if (!isVisible())
    show();
  RestoreFocus();
  raise();
  activateWindow();
}

// Hiding keeps the focused control for the next Show.
void Form::RestoreFocus() {
  if (focus_on_hide_ && focus_on_hide_->isVisibleTo(this) && focus_on_hide_->isEnabled() &&
      focusWidget() != focus_on_hide_)
    focus_on_hide_->setFocus(Qt::ActiveWindowFocusReason);
}

void Form::Close() {
  if (Application && Application->MainForm() == this)
    Application->Terminate();
  else
    Hide();
}

void Form::CenterOnScreen(const QMargins& frame) {
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const int outer_width = width() + frame.left() + frame.right();
  const int outer_height = height() + frame.top() + frame.bottom();
  move(area.x() + (area.width() - outer_width) / 2, area.y() + (area.height() - outer_height) / 2);
}

// Once the window manager has framed the window, its real frame is known: centre again if the
// guess was wrong. Only the first showing is centred.
void Form::FinishCentering() {
  if (!centering_pending_ || !isVisible()) return;
  const QMargins frame = FrameMarginsOf(this);
  if (frame.isNull()) return;
  KnownFrameMargins() = frame;
  centering_pending_ = false;
  if (frame != assumed_frame_) CenterOnScreen(frame);
}

void Form::ApplyTabOrder() {
  const std::vector<QWidget*> order = TabOrderList();
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

std::vector<QWidget*> Form::TabOrderList() const {
  std::vector<QWidget*> out;
  CollectTabOrder(this, out);
  return out;
}

GlyphButton* Form::DefaultButton() const {
  for (GlyphButton* button : findChildren<GlyphButton*>()) {
    if (button->Default() && button->isVisible() && button->isEnabled()) return button;
  }
  return nullptr;
}

bool Form::ClickAccelerator(int key) {
  for (GlyphButton* button : findChildren<GlyphButton*>()) {
    if (button->window() != this || !button->isVisible() || !button->isEnabled()) continue;
    if (button->AcceleratorKey() != 0 && button->AcceleratorKey() == key) {
      button->click();
      return true;
    }
  }
  return false;
}

bool Form::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowActivate:
      if (activated_once_) RestoreFocus();
      if (!activated_once_) {
        activated_once_ = true;
        QWidget* focused = focusWidget();
        if (!focused || focused == this) {
          for (QWidget* control : TabOrderList()) {
            if (control->isVisibleTo(this) && control->isEnabled()) {
              control->setFocus(Qt::ActiveWindowFocusReason);
              break;
            }
          }
        }
      }
      FinishCentering();
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
      FinishCentering();
      break;
    default:
      break;
  }
  return ControlBase<QWidget>::event(event);
}

void Form::closeEvent(QCloseEvent* event) {
  // The close box, the system menu and Alt+F4 all come here: the form decides, Qt does not.
  event->ignore();
  Close();
}

void Form::hideEvent(QHideEvent* event) {
  if (QWidget* focused = focusWidget(); focused && focused != this) focus_on_hide_ = focused;
  ControlBase<QWidget>::hideEvent(event);
}

void Form::keyPressEvent(QKeyEvent* event) {
  // Keys the focused control left alone arrive here.
  if (IsPlainEnter(event)) {
    if (GlyphButton* button = DefaultButton()) button->click();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  if (const char key = TypedCharacter(event); key != 0 && on_key_press_) {
    bool used = false;
    RunHandler([this, key, &used](QObject* sender) { used = on_key_press_(sender, key); }, this);
    if (used) {
      event->accept();
      return;
    }
  }
  // The letter alone (either case) while a button has the focus.
  if ((event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier && !event->text().isEmpty() &&
      qobject_cast<QAbstractButton*>(focusWidget())) {
    if (ClickAccelerator(event->key())) {
      event->accept();
      return;
    }
  }
  ControlBase<QWidget>::keyPressEvent(event);
}

}  // namespace forms
