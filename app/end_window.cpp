// The end-of-game window's settings, layout and handlers.
#include "end_window.h"

#include <QImage>
#include <QString>

#include "bitmap.h"
#include "game_core.h"
#include "png.h"
#include "table_controls.h"
#include "window_texts.h"

namespace pellarin {

TWin* Win = nullptr;

TWin::TWin(QWidget* parent) : TForm(parent) {
  ApplyWindowSettings(*this, ui::kWin);

  // Stacking order, lowest first, as ui::kWin lists the controls.
  Label1 = MakeControl<forms::TLabel>(this, ui::kWin, "Label1");
  Label2 = MakeControl<forms::TLabel>(this, ui::kWin, "Label2");
  Label3 = MakeControl<forms::TLabel>(this, ui::kWin, "Label3");
  Bevel1 = MakeControl<forms::TBevel>(this, ui::kWin, "Bevel1");
  Label4 = MakeControl<forms::TLabel>(this, ui::kWin, "Label4");
  Bevel2 = MakeControl<forms::TBevel>(this, ui::kWin, "Bevel2");

  Image1 = MakeControl<forms::TImage>(this, ui::kWin, "Image1");
  QImage picture = forms::ReadPng(QStringLiteral(":/art/") + ToQString(ui::kWin.Find("Image1").picture));
  if (!picture.isNull()) {
    forms::TBitmap bitmap;
    bitmap.SetImage(std::move(picture));
    Image1->SetPicture(bitmap);
  }

  BitBtn1 = MakeControl<forms::TBitBtn>(this, ui::kWin, "BitBtn1");
  BitBtn1->SetOnClick([this](QObject* sender) { BitBtn1Click(sender); });
}

// Win is the one instance of this class, so hiding this window hides Win.
void TWin::BitBtn1Click(QObject* /*Sender*/) { Hide(); }

void TWin::WinInit(int score) {
  Label4->SetCaption(QString::number(score));
  const texts::EndMessage& message = texts::EndMessageFor(IsWinningScore(score));
  Label1->SetCaption(ToQString(message.headline));
  Label2->SetCaption(ToQString(message.line));
}

}  // namespace pellarin
