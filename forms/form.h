// Form: a top-level window of the program, with its frame settings, placement, form font and keyboard rules.
#pragma once

#include <QIcon>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "control.h"
#include "font.h"
#include "types.h"

namespace forms {

class GlyphButton;

enum class FrameStyle { kSingle, kDialog };

enum TBorderIcon : unsigned { biSystemMenu = 1u, biMinimize = 2u, biMaximize = 4u };
using TBorderIcons = unsigned;  // an or-ed set of TBorderIcon

enum class WindowLayer { kNormal, kStayOnTop };

enum class Placement { kDesigned, kScreenCenter };

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;

// Sets a control's place in the tab order among its siblings (lowest first). Controls without one
// follow those with one, in creation order.
void SetTabOrder(QWidget* control, int order);
int TabOrder(const QWidget* control);  // -1 when none was set

class Form : public ControlBase<QWidget> {
  Q_OBJECT

 public:
  explicit Form(QWidget* parent = nullptr);
  ~Form() override;

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }

  // The area inside the frame; with a fixed frame it is also the window's fixed size.
  void SetClientSize(int width, int height);
  int ClientWidth() const { return width(); }
  int ClientHeight() const { return height(); }

  FrameStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(FrameStyle style);
  TBorderIcons BorderIcons() const { return border_icons_; }
  void SetBorderIcons(TBorderIcons icons);
  WindowLayer FormStyle() const { return form_style_; }
  void SetFormStyle(WindowLayer style);
  Placement Position() const { return position_; }
  void SetPosition(Placement position) { position_ = position; }

  // What assistive technology is told the window is: a dialog (a screen reader reads its texts when it
  // opens) or, by default, a frame. Set before the window is first shown.
  bool IsDialog() const { return dialog_; }
  void SetDialog(bool dialog) { dialog_ = dialog; }

  const TFontSpec& FontSpec() const { return font_; }
  void SetFontSpec(const TFontSpec& font);
  void SetIcon(const QIcon& icon) { setWindowIcon(icon); }

  // Show: makes the window visible, brings it to the front and activates it; on a visible window
  // it only brings it to the front. Hide: invisible, keeping place, contents and focused control.
  // Close: on the application's main form it ends the event loop; on any other form it hides.
  void Show() override;
  void Close();

  TModalResult ModalResult() const { return modal_result_; }
  void SetModalResult(TModalResult result) { modal_result_ = result; }

  // The button that Enter clicks while the focus is on a control that is not a button: the
  // first enabled, visible default button of the window (a GlyphButtonKind::kOk button), or none.
  GlyphButton* DefaultButton() const;

  // Controls that take the focus, in tab order (depth first, by each parent's tab order).
  std::vector<QWidget*> TabOrderList() const;

  // Clicks the enabled, visible button of this window whose caption has the accelerator key;
  // returns whether one was found.
  bool ClickAccelerator(int key);

  // A character typed while the window is active, whatever control has the focus, once that control has
  // left the key alone (a button leaves every character to its window): the character the key gives, with
  // neither Ctrl, Alt nor Meta held (Shift and the keypad only as far as they make the character), and not
  // the repeats of a key held down. The handler says whether it used the key; a key it did not use goes on
  // to the window's own rules (a focused button's accelerator letter). Run as every handler is: an error
  // it raises goes to the error box.
  using KeyPressHandler = std::function<bool(QObject* sender, char Key)>;
  const KeyPressHandler& OnKeyPress() const { return on_key_press_; }
  void SetOnKeyPress(KeyPressHandler handler) { on_key_press_ = std::move(handler); }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ApplyWindowFlags();
  void ApplyTabOrder();
  void RestoreFocus();
  void CenterOnScreen(const QMargins& frame);
  void FinishCentering();

  FrameStyle border_style_ = FrameStyle::kSingle;
  TBorderIcons border_icons_ = biSystemMenu | biMinimize | biMaximize;
  WindowLayer form_style_ = WindowLayer::kNormal;
  Placement position_ = Placement::kDesigned;
  TFontSpec font_;
  TModalResult modal_result_ = mrNone;
  bool dialog_ = false;
  bool shown_once_ = false;
  bool activated_once_ = false;
  bool centering_pending_ = false;
  QMargins assumed_frame_;
  QPointer<QWidget> focus_on_hide_;
  KeyPressHandler on_key_press_;
};

}  // namespace forms
