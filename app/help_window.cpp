// The help window's settings, layout, help text and handler.
#include "help_window.h"

#include <QIcon>
#include <QString>

#include <string_view>

#include "png.h"
#include "window_texts.h"

namespace pellarin {

THelp* Help = nullptr;

QStringList THelp::HelpText() {
  QStringList lines;
  for (const std::string_view line : texts::kHelpLines) lines.append(QString::fromUtf8(line));
  return lines;
}

THelp::THelp(QWidget* parent) : TForm(parent) {
  SetCaption(QStringLiteral("Pellarin - Help"));
  SetDialog(true);
  SetClientSize(314, 345);
  SetBorderStyle(forms::bsSingle);
  SetBorderIcons(forms::biSystemMenu | forms::biMinimize);
  SetFormStyle(forms::fsStayOnTop);
  SetPosition(forms::poScreenCenter);
  SetFontSpec({QStringLiteral("MS Sans Serif"), 11, false, forms::clWindowText});
  const QIcon icon(QPixmap::fromImage(forms::ReadPng(QStringLiteral(":/art/help-icon.png"))));
  if (!icon.isNull()) SetIcon(icon);

  // Stacking order, lowest first.
  Bevel1 = new forms::TBevel(this);
  Bevel1->SetBounds(112, 288, 89, 49);
  Bevel1->SetShape(forms::bsBox);
  Bevel1->SetStyle(forms::bsLowered);

  BitBtn1 = new forms::TBitBtn(this);
  BitBtn1->SetBounds(120, 296, 73, 33);
  BitBtn1->SetKind(forms::bkOK);
  BitBtn1->SetTabOrder(0);
  BitBtn1->SetOnClick([this](QObject* sender) { BitBtn1Click(sender); });

  Memo1 = new forms::TMemo(this);
  Memo1->SetBounds(24, 8, 265, 265);
  Memo1->SetLines(HelpText());
  Memo1->SetTabOrder(1);
  Memo1->setAccessibleName(QStringLiteral("Help text"));
}

// Help is the one instance of this class, so hiding this window hides Help.
void THelp::BitBtn1Click(QObject* /*Sender*/) { Hide(); }

}  // namespace pellarin
