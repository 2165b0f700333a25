// Font substitution and the mapping of font specs onto Qt fonts and palettes.
#include "font.h"

#include <QPalette>
#include <QStringList>

namespace forms {

void InstallFontSubstitutes() {
  static const bool installed = [] {
    QStringList stand_ins;
    for (const char* family : kStandInFamilies) stand_ins << QString::fromLatin1(family);
    for (const char* family : kWindowsFontNames) QFont::insertSubstitutions(QString::fromLatin1(family), stand_ins);
    return true;
  }();
  (void)installed;
}

QFont ToQFont(const TFontSpec& spec) {
  InstallFontSubstitutes();
  QFont font(spec.Name);
  font.setPixelSize(spec.Size > 0 ? spec.Size : 1);
  font.setBold(spec.Bold);
  // Set in every font, so that no control inherits its window's stretch with a family of its own.
  font.setStretch(spec.Name == QLatin1String(kNarrowSansName.data(), qsizetype(kNarrowSansName.size())) ? kNarrowSansStretch : int(QFont::Unstretched));
  return font;
}

void ApplyFont(QWidget* widget, const TFontSpec& spec) {
  widget->setFont(ToQFont(spec));
  QPalette palette = widget->palette();
  const QColor color = ToQColor(spec.Color, palette);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
  }
  widget->setPalette(palette);
}

}  // namespace forms
