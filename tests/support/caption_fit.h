// Whether a control's caption fits it as drawn: a button's glyph and text within its contents, a label's text (or,
// word-wrapped, each of its words) within its width, an edit's text within its text room.
#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QWidget>
#include <string>

namespace test_support {

// Empty when the caption fits; otherwise what does not fit, in pixels.
inline std::string CaptionOverflow(const QWidget* control) {
  const QFontMetrics metrics(control->font());
  const auto Says = [](const QString& text, int needed, int room) {
    return needed <= room ? std::string() : "\"" + text.toStdString() + "\" needs " + std::to_string(needed) +
                                                " px, has " + std::to_string(room);
  };
  if (const auto* button = qobject_cast<const QPushButton*>(control)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    QString shown = button->text();
    shown.remove(QLatin1Char('&'));
    // The style draws the glyph, 4 pixels, then the text, all centred in the contents.
    const int glyph = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    return Says(shown, glyph + metrics.horizontalAdvance(shown), room.width());
  }
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    const int room = label->contentsRect().width();
    if (!label->wordWrap()) return Says(label->text(), metrics.horizontalAdvance(label->text()), room);
    for (const QString& word : label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
      if (std::string over = Says(word, metrics.horizontalAdvance(word), room); !over.empty()) return over;
    }
    return {};
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    return Says(edit->text(), metrics.horizontalAdvance(edit->text()),
                contents.width() - margins.left() - margins.right() - 2 * 2);  // QLineEdit's own 2 px each side
  }
  return {};
}

}  // namespace test_support
