// Turning the rows of the windows' layout tables into the forms' settings.
#include "table_controls.h"

#include <QPixmap>
#include <cassert>

#include "bitmap.h"
#include "png.h"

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

template <class Control>
void Place(Control& control, const ui::Control& row) {
  control.setObjectName(ToQString(row.id));
  control.SetBounds(row.left, row.top, row.width, row.height);
}

forms::GlyphButtonKind KindOf(ui::ButtonKind kind) {
  switch (kind) {
    case ui::ButtonKind::kOK: return forms::GlyphButtonKind::kOk;
    case ui::ButtonKind::kHelp: return forms::GlyphButtonKind::kHelp;
    case ui::ButtonKind::kClose: return forms::GlyphButtonKind::kClose;
    default: return forms::GlyphButtonKind::kCustom;
  }
}

QString ArtFile(std::string_view picture) { return QStringLiteral(":/art/") + ToQString(picture); }

// What a row says beyond ApplyRow's: the picture, the tooltip, the names a screen reader says.
void SetUpFromRow(QWidget& control, const ui::Control& row) {
  if (auto* image = dynamic_cast<forms::ImageView*>(&control)) {
    if (!row.picture.empty()) {
      QImage picture = forms::ReadPng(ArtFile(row.picture));
      if (!picture.isNull()) {
        forms::Bitmap bitmap;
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
  } else if (auto* button = dynamic_cast<forms::GlyphButton*>(&control)) {
    // A button of a kind has its kind's glyph; a custom one the strip of its picture (normal and greyed), and its
    // drawing for screens that scale the window by a fraction.
    if (row.kind == ui::ButtonKind::kCustom && !row.picture.empty()) {
      const QString glyph = ArtFile(row.picture);
      button->SetGlyph(QPixmap::fromImage(forms::ReadPng(glyph)), 2,
                       glyph.left(glyph.size() - 4) + QStringLiteral(".svg"));
    }
  } else if (auto* label = dynamic_cast<forms::Label*>(&control)) {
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
    case ui::kLabel: return Made<forms::Label>(parent, row, window);
    case ui::kBevel: return Made<forms::Bevel>(parent, row, window);
    case ui::kImage: return Made<forms::ImageView>(parent, row, window);
    case ui::kPanel: return Made<forms::Panel>(parent, row, window);
    case ui::kGlyphButton: return Made<forms::GlyphButton>(parent, row, window);
    case ui::kMemo: return Made<forms::Memo>(parent, row, window);
    case ui::kTextField: return Made<forms::TextField>(parent, row, window);
  }
  assert(false && "a row of no known kind");
  return nullptr;
}

}  // namespace

TableControls::TableControls(forms::Form& form, const ui::Window& window,
                             std::initializer_list<std::pair<std::string_view, QWidget*>> held) {
  for (const ui::Control& row : window.controls) {
    QWidget* parent = row.parent.empty() ? static_cast<QWidget*>(&form) : Get<forms::Panel>(row.parent);
    QWidget* control = nullptr;
    for (const auto& [name, widget] : held)
      if (name == row.name) control = widget;
    if (control != nullptr) {
      auto* panel = dynamic_cast<forms::Panel*>(control);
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

void ApplyWindowSettings(forms::Form& form, const ui::Window& window) {
  form.setObjectName(ToQString(window.id));
  form.SetCaption(ToQString(window.caption));
  form.SetClientSize(window.client_width, window.client_height);
  form.SetBorderStyle(window.border == ui::Border::kDialog ? forms::FrameStyle::kDialog : forms::FrameStyle::kSingle);
  form.SetBorderIcons(window.minimize_box ? forms::biSystemMenu | forms::biMinimize : forms::TBorderIcons(forms::biSystemMenu));
  if (window.stay_on_top) form.SetFormStyle(forms::WindowLayer::kStayOnTop);
  form.SetPosition(forms::Placement::kScreenCenter);
  form.SetFontSpec(FontOf(window.font, window));
  form.SetDialog(window.dialog);
}

void ApplyRow(forms::Label& label, const ui::Control& row, const ui::Window& window) {
  assert(row.type == ui::kLabel);
  if (!row.sized_by_text && !row.word_wrap) label.SetAutoSize(false);
  Place(label, row);
  label.SetWordWrap(row.word_wrap);
  if (row.opaque) {
    label.SetTransparent(false);
    label.SetColor(pellarin::ui::kBtnFace);
  }
  if (!row.font.OfTheWindow()) label.SetFontSpec(FontOf(row.font, window));
  if (row.alignment == ui::Align::kCenter) label.SetAlignment(forms::TextAlignment::kCenter);
  label.SetCaption(ToQString(row.Caption()));
}

void ApplyRow(forms::Bevel& bevel, const ui::Control& row, const ui::Window&) {
  assert(row.type == ui::kBevel);
  Place(bevel, row);
  bevel.SetShape(forms::BevelShape::kBox);
  bevel.SetStyle(forms::BevelStyle::kLowered);
}

void ApplyRow(forms::ImageView& image, const ui::Control& row, const ui::Window&) {
  assert(row.type == ui::kImage);
  Place(image, row);
  image.SetCenter(row.centre_picture);
}

void ApplyRow(forms::Panel& panel, const ui::Control& row, const ui::Window&) {
  assert(row.type == ui::kPanel);
  Place(panel, row);
  if (row.tab_order >= 0) forms::SetTabOrder(&panel, row.tab_order);
}

void ApplyRow(forms::GlyphButton& button, const ui::Control& row, const ui::Window&) {
  assert(row.type == ui::kGlyphButton);
  button.SetKind(KindOf(row.kind));
  if (row.kind == ui::ButtonKind::kCustom) button.SetCaption(ToQString(row.Caption()));
  Place(button, row);
  if (row.tab_order >= 0) button.SetTabOrder(row.tab_order);
}

void ApplyRow(forms::Memo& memo, const ui::Control& row, const ui::Window&) {
  assert(row.type == ui::kMemo);
  Place(memo, row);
  if (row.tab_order >= 0) memo.SetTabOrder(row.tab_order);
}

void ApplyRow(forms::TextField& edit, const ui::Control& row, const ui::Window&) {
  assert(row.type == ui::kTextField);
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
