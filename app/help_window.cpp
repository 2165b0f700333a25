// The help window's settings, layout, help text and handler.
#include "help_window.h"

#include <QIcon>
#include <QString>

#include <string_view>

#include "png.h"
#include "table_controls.h"
#include "window_texts.h"

namespace pellarin {

THelp* Help = nullptr;

QStringList THelp::HelpText() {
  QStringList lines;
  for (const std::string_view line : texts::kHelpLines) lines.append(ToQString(line));
  return lines;
}

THelp::THelp(QWidget* parent) : TForm(parent) {
  ApplyWindowSettings(*this, ui::kHelp);
  const QIcon icon(QPixmap::fromImage(forms::ReadPng(QStringLiteral(":/art/help-icon.png"))));
  if (!icon.isNull()) SetIcon(icon);

  const TableControls controls(*this, ui::kHelp);
  controls.Get<forms::TBitBtn>("BitBtn1")->SetOnClick([this](QObject* sender) { BitBtn1Click(sender); });
  controls.Get<forms::TMemo>("Memo1")->SetLines(HelpText());
}

// Help is the one instance of this class, so hiding this window hides Help.
void THelp::BitBtn1Click(QObject* /*Sender*/) { Hide(); }

}  // namespace pellarin
