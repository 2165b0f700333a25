// Turning the rows of the windows' layout tables into the forms' settings.
#include "table_controls.h"

#include <cassert>

namespace pellarin {
namespace {

// Carries the rows of the layout tables onto live forms and controls. A window's constructor calls
// ApplyWindowSettings, then makes its controls through MakeControl, which looks up each row by
// name and hands it to the ApplyRow overload for the control's type. Each overload asserts that
// the row is of that type and uses Place for the name and bounds. Those names matter later, since
// StackAsTheTableSays finds the controls by them. A font marked as the window's own is replaced by
// the window's font.
forms::TFontSpec FontOf(const ui::Font& font, const ui::Window& window) {
  const ui::Font& f = font.OfTheWindow() ? window.font : font;
  return {ToQString(f.name), f.size, f.bold, f.color};
}

// A template because it needs only setObjectName and SetBounds, which the control types here
// share.
template <class Control>
void Place(Control& control, const ui::Control& row) {
  control.setObjectName(ToQString(row.name));
  control.SetBounds(row.left, row.top, row.width, row.height);
}

// Any kind other than the three named becomes bkCustom.
forms::TBitBtnKind KindOf(ui::ButtonKind kind) {
  switch (kind) {
    case ui::ButtonKind::kOK: return forms::bkOK;
    case ui::ButtonKind::kHelp: return forms::bkHelp;
    case ui::ButtonKind::kClose: return forms::bkClose;
    default: return forms::bkCustom;
  }
}

}  // namespace

void ApplyWindowSettings(forms::TForm& form, const ui::Window& window) {
  form.setObjectName(ToQString(window.name));
  form.SetCaption(ToQString(window.caption));
  form.SetClientSize(window.client_width, window.client_height);
  form.SetBorderStyle(window.border == ui::Border::kDialog ? forms::bsDialog : forms::bsSingle);
  form.SetBorderIcons(window.minimize_box ? forms::biSystemMenu | forms::biMinimize : forms::TBorderIcons(forms::biSystemMenu));
  if (window.stay_on_top) form.SetFormStyle(forms::fsStayOnTop);
  form.SetPosition(forms::poScreenCenter);
  form.SetFontSpec(FontOf(window.font, window));
  form.SetDialog(window.dialog);
}

void ApplyRow(forms::TLabel& label, const ui::Control& row, const ui::Window& window) {
  assert(row.type == ui::kLabel);
  // Only a label that is neither sized by its text nor wrapped is pinned to the row's size. This
  // comes before Place and the caption, so that neither can resize it.
  if (!row.sized_by_text && !row.word_wrap) label.SetAutoSize(false);
  Place(label, row);
  label.SetWordWrap(row.word_wrap);
  if (row.opaque) {
    label.SetTransparent(false);
    label.SetColor(forms::clBtnFace);
  }
  if (!row.font.OfTheWindow()) label.SetFontSpec(FontOf(row.font, window));
  if (row.alignment == ui::Align::kCenter) label.SetAlignment(forms::taCenter);
  label.SetCaption(ToQString(row.Caption()));
}

void ApplyRow(forms::TBevel& bevel, const ui::Control& row, const ui::Window&) {
  assert(row.type == ui::kBevel);
  Place(bevel, row);
  // The row has no say in the look: each bevel from a table is a lowered box.
  bevel.SetShape(forms::bsBox);
  bevel.SetStyle(forms::bsLowered);
}

void ApplyRow(forms::TImage& image, const ui::Control& row, const ui::Window&) {
  assert(row.type == ui::kImage);
  Place(image, row);
  image.SetCenter(row.centre_picture);
}

void ApplyRow(forms::TPanel& panel, const ui::Control& row, const ui::Window&) {
  assert(row.type == ui::kPanel);
  Place(panel, row);
  // 0 is a real position, the first; a negative number leaves the tab order alone.
  if (row.tab_order >= 0) forms::SetTabOrder(&panel, row.tab_order);
}

void ApplyRow(forms::TBitBtn& button, const ui::Control& row, const ui::Window&) {
  assert(row.type == ui::kBitBtn);
  button.SetKind(KindOf(row.kind));
  // The row's caption is used for a custom button only; a kHelp row, for example, keeps what
  // SetKind gives it.
  if (row.kind == ui::ButtonKind::kCustom) button.SetCaption(ToQString(row.Caption()));
  Place(button, row);
  if (row.tab_order >= 0) button.SetTabOrder(row.tab_order);
}

void ApplyRow(forms::TMemo& memo, const ui::Control& row, const ui::Window&) {
  assert(row.type == ui::kMemo);
  Place(memo, row);
  if (row.tab_order >= 0) memo.SetTabOrder(row.tab_order);
}

void ApplyRow(forms::TEdit& edit, const ui::Control& row, const ui::Window&) {
  assert(row.type == ui::kEdit);
  Place(edit, row);
  edit.SetText(ToQString(row.Caption()));
  if (row.tab_order >= 0) edit.SetTabOrder(row.tab_order);
}

// Each raise puts a control above its siblings, so for rows A, B, C the last one, C, ends on top.
// Rows that name a parent are skipped, as they stack inside that parent. Call it once all the
// other rows' controls exist.
void StackAsTheTableSays(QWidget& client, const ui::Window& window) {
  for (const ui::Control& row : window.controls) {
    if (!row.parent.empty()) continue;
    // Looks at direct children only, so a control inside a panel is not matched by name.
    auto* control = client.findChild<QWidget*>(ToQString(row.name), Qt::FindDirectChildrenOnly);
    assert(control != nullptr);
    control->raise();
  }
}

}  // namespace pellarin
