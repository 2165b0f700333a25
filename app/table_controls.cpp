// Turning the rows of the windows' layout tables into the forms' settings.
#include "table_controls.h"

#include <QPixmap>
#include <cassert>

#include "bitmap.h"
#include "png.h"

namespace pellarin {
namespace {

forms::TFontSpec FontOf(const ui::Font& font, const ui::Window& window) {
  const ui::Font& f = font.OfTheWindow() ? window.font : font;
  return {ToQString(f.name), f.size, f.bold, f.color};
}

template <class Control>
void Place(Control& control, const ui::Control& row) {
  control.setObjectName(ToQString(row.id));
  control.SetBounds(row.left, row.top, row.width, row.height);
}

forms::TBitBtnKind KindOf(ui::ButtonKind kind) {
  switch (kind) {
    case ui::ButtonKind::kOK: return forms::bkOK;
    case ui::ButtonKind::kHelp: return forms::bkHelp;
    case ui::ButtonKind::kClose: return forms::bkClose;
    default: return forms::bkCustom;
  }
}

QString ArtFile(std::string_view picture) { return QStringLiteral(":/art/") + ToQString(picture); }

// What a row says beyond ApplyRow's: the picture, the tooltip, the names a screen reader says.
void SetUpFromRow(QWidget& control, const ui::Control& row) {
  if (auto* image = dynamic_cast<forms::TImage*>(&control)) {
    if (!row.picture.empty()) {
      QImage picture = forms::ReadPng(ArtFile(row.picture));
      if (!picture.isNull()) {
        forms::TBitmap bitmap;
        bitmap.SetImage(std::move(picture));
        image->SetPicture(bitmap);
      }
    }
    if (!row.hint.empty()) {
      image->SetHint(ToQString(row.hint));
      image->SetShowHint(true);
    }
    if (!row.accessible_name.empty())
      image->SetAccessibleName([name = ToQString(row.accessible_name)] { return name; });
  } else if (auto* button = dynamic_cast<forms::TBitBtn*>(&control)) {
    // A button of a kind has its kind's glyph; a custom one the strip of its picture (normal and greyed), and its
    // drawing for screens that scale the window by a fraction.
    if (row.kind == ui::ButtonKind::kCustom && !row.picture.empty()) {
      const QString glyph = ArtFile(row.picture);
      button->SetGlyph(QPixmap::fromImage(forms::ReadPng(glyph)), 2,
                       glyph.left(glyph.size() - 4) + QStringLiteral(".svg"));
    }
  } else if (auto* label = dynamic_cast<forms::TLabel*>(&control)) {
    if (!row.accessible_name.empty()) label->setAccessibleName(ToQString(row.accessible_name) + label->Caption());
  } else if (!row.accessible_name.empty()) {
    control.setAccessibleName(ToQString(row.accessible_name));
  }
  if (!row.accessible_description.empty()) control.setAccessibleDescription(ToQString(row.accessible_description));
}

template <class Control>
QWidget* Made(QWidget* parent, const ui::Control& row, const ui::Window& window) {
  auto* control = new Control(parent);
  ApplyRow(*control, row, window);
  return control;
}

QWidget* MakeFromRow(QWidget* parent, const ui::Control& row, const ui::Window& window) {
  switch (row.type) {
    case ui::kLabel: return Made<forms::TLabel>(parent, row, window);
    case ui::kBevel: return Made<forms::TBevel>(parent, row, window);
    case ui::kImage: return Made<forms::TImage>(parent, row, window);
    case ui::kPanel: return Made<forms::TPanel>(parent, row, window);
    case ui::kBitBtn: return Made<forms::TBitBtn>(parent, row, window);
    case ui::kMemo: return Made<forms::TMemo>(parent, row, window);
    case ui::kEdit: return Made<forms::TEdit>(parent, row, window);
  }
  assert(false && "a row of no known kind");
  return nullptr;
}

}  // namespace

TableControls::TableControls(forms::TForm& form, const ui::Window& window,
                             std::initializer_list<std::pair<std::string_view, QWidget*>> held) {
  for (const ui::Control& row : window.controls) {
    QWidget* parent = row.parent.empty() ? static_cast<QWidget*>(&form) : Get<forms::TPanel>(row.parent);
    QWidget* control = nullptr;
    for (const auto& [name, widget] : held)
      if (name == row.name) control = widget;
    if (control != nullptr) {
      auto* panel = dynamic_cast<forms::TPanel*>(control);
      assert(panel != nullptr && "only a panel is held by its window before its controls are made");
      ApplyRow(*panel, row, window);
    } else {
      control = MakeFromRow(parent, row, window);
    }
    SetUpFromRow(*control, row);
    controls_.emplace_back(row.name, control);
  }
  StackAsTheTableSays(form, window);
}

void ApplyWindowSettings(forms::TForm& form, const ui::Window& window) {
  form.setObjectName(ToQString(window.id));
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
  if (row.tab_order >= 0) forms::SetTabOrder(&panel, row.tab_order);
}

void ApplyRow(forms::TBitBtn& button, const ui::Control& row, const ui::Window&) {
  assert(row.type == ui::kBitBtn);
  button.SetKind(KindOf(row.kind));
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

void StackAsTheTableSays(QWidget& client, const ui::Window& window) {
  for (const ui::Control& row : window.controls) {
    if (!row.parent.empty()) continue;
    auto* control = client.findChild<QWidget*>(ToQString(row.id), Qt::FindDirectChildrenOnly);
    assert(control != nullptr);
    control->raise();
  }
}

}  // namespace pellarin
