// The About window's settings, layout and handler.
#include "about_window.h"

#include <QImage>
#include <QString>

#include "bitmap.h"
#include "png.h"
#include "table_controls.h"

namespace pellarin {

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : TForm(parent) {
  ApplyWindowSettings(*this, ui::kAboutBox);
  const ui::Window& table = ui::kAboutBox;

  // Stacking order, lowest first, as the table lists the controls; the panel's are placed relative to it.
  Bevel2 = MakeControl<forms::TBevel>(this, table, "Bevel2");

  Panel1 = MakeControl<forms::TPanel>(this, table, "Panel1");
  Panel1->SetBevelOuter(forms::bvLowered);
  Panel1->SetBevelInner(forms::bvRaised);
  Panel1->SetCaption("");

  ProductName = MakeControl<forms::TLabel>(Panel1, table, "ProductName");
  Version = MakeControl<forms::TLabel>(Panel1, table, "Version");
  Copyright = MakeControl<forms::TLabel>(Panel1, table, "Copyright");

  Image1 = MakeControl<forms::TImage>(Panel1, table, "Image1");
  QImage picture = forms::ReadPng(QStringLiteral(":/art/") + ToQString(table.Find("Image1").picture));
  if (!picture.isNull()) {
    forms::TBitmap bitmap;
    bitmap.SetImage(std::move(picture));
    Image1->SetPicture(bitmap);
  }
  Bevel1 = MakeControl<forms::TBevel>(Panel1, table, "Bevel1");

  Label1 = MakeControl<forms::TLabel>(Panel1, table, "Label1");
  Label2 = MakeControl<forms::TLabel>(Panel1, table, "Label2");
  Label3 = MakeControl<forms::TLabel>(Panel1, table, "Label3");
  Edit1 = MakeControl<forms::TEdit>(Panel1, table, "Edit1");
  Edit2 = MakeControl<forms::TEdit>(Panel1, table, "Edit2");
  for (forms::TEdit* edit : {Edit1, Edit2}) edit->SetAutoSelect(false);
  // Each address is named by the label beside it, whose text sits on the address's baseline.
  Label1->SetFocusControl(Edit1);
  Label2->SetFocusControl(Edit2);

  BitBtn1 = MakeControl<forms::TBitBtn>(this, table, "BitBtn1");
  BitBtn1->SetOnClick([this](QObject* sender) { BitBtn1Click(sender); });
}

// AboutBox is the one instance of this class, so hiding this window hides AboutBox.
void TAboutBox::BitBtn1Click(QObject* /*Sender*/) { Hide(); }

}  // namespace pellarin
