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

  // Stacking order, lowest first, as ui::kHelp lists the controls.
  Bevel1 = MakeControl<forms::TBevel>(this, ui::kHelp, "Bevel1");
  BitBtn1 = MakeControl<forms::TBitBtn>(this, ui::kHelp, "BitBtn1");
  BitBtn1->SetOnClick([this](QObject* sender) { BitBtn1Click(sender); });
  Memo1 = MakeControl<forms::TMemo>(this, ui::kHelp, "Memo1");
  Memo1->SetLines(HelpText());
  Memo1->setAccessibleName(ToQString(ui::kHelp.Find("Memo1").accessible_name));
}

// Help is the one instance of this class, so hiding this window hides Help.
void THelp::BitBtn1Click(QObject* /*Sender*/) { Hide(); }

}  // namespace pellarin
