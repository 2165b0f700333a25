// The About window's settings, layout and handler.
#include "about_window.h"

#include <QImage>
#include <QString>

#include "bitmap.h"
#include "png.h"
#include "window_texts.h"

namespace pellarin {

// Builds the About window once, in its constructor; after that the window is only shown and
// hidden. AboutBox is null until start-up creates the window, after Form1, Win and Help, and the
// main window's picture handler asserts that it is set before calling Show. The OK button runs
// BitBtn1Click, which hides the window and keeps it for the next opening. Controls sit either on
// the form or on Panel1, and the parent given at creation decides what their coordinates are
// relative to.
TAboutBox* AboutBox = nullptr;

namespace {

// The parent owns the label through Qt's object tree, so the returned pointer is for access only.
forms::TLabel* MakeLabel(QWidget* parent, int left, int top, int width, int height, const QString& caption) {
  auto* label = new forms::TLabel(parent);
  label->SetBounds(left, top, width, height);
  label->SetCaption(caption);
  return label;
}

forms::TEdit* MakeEdit(QWidget* parent, int left, int top, int width, int height, const QString& text, int tab) {
  auto* edit = new forms::TEdit(parent);
  edit->SetBounds(left, top, width, height);
  edit->SetText(text);
  edit->SetAutoSelect(false);
  edit->SetTabOrder(tab);
  return edit;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : TForm(parent) {
  SetCaption(QStringLiteral("About"));
  SetDialog(true);
  SetClientSize(329, 242);
  SetBorderStyle(forms::bsDialog);
  SetBorderIcons(forms::biSystemMenu);
  SetFormStyle(forms::fsStayOnTop);
  SetPosition(forms::poScreenCenter);
  SetFontSpec({QStringLiteral("MS Sans Serif"), 11, false, forms::clWindowText});

  // Stacking order, lowest first; the panel's controls are placed relative to the panel.
  Bevel2 = forms::Create<forms::TBevel>(this, 120, 184, 89, 49);

  Panel1 = new forms::TPanel(this);
  Panel1->SetBounds(8, 8, 313, 169);
  Panel1->SetBevelOuter(forms::bvLowered);
  Panel1->SetBevelInner(forms::bvRaised);
  Panel1->SetCaption("");
  forms::SetTabOrder(Panel1, 0);

  // Set up by hand because MakeLabel takes no font and this label needs its own, bold and of size
  // 12.
  ProductName = new forms::TLabel(Panel1);
  ProductName->SetBounds(88, 16, 98, 13);
  ProductName->SetFontSpec({QStringLiteral("MS Sans Serif"), 12, true, forms::clWindowText});
  ProductName->SetCaption(QString::fromUtf8(texts::kProductName));
  Version = MakeLabel(Panel1, 88, 40, 53, 13, QString::fromUtf8(texts::kVersion));
  Copyright = MakeLabel(Panel1, 8, 64, 110, 13, QString::fromUtf8(texts::kCopyright));

  Image1 = new forms::TImage(Panel1);
  Image1->SetBounds(8, 8, 49, 49);
  Image1->SetCenter(false);
  QImage picture = forms::ReadPng(QStringLiteral(":/art/about.png"));
  // A null image is skipped: Image1 then stays without a picture, and the rest of the window is
  // built as usual.
  if (!picture.isNull()) {
    forms::TBitmap bitmap;
    bitmap.SetImage(std::move(picture));
    Image1->SetPicture(bitmap);
  }
  // Has the same rectangle as Image1 and is made after it, so the frame lies above the picture.
  Bevel1 = forms::Create<forms::TBevel>(Panel1, 8, 8, 49, 49);

  Label1 = MakeLabel(Panel1, 8, 90, 27, 13, QString::fromUtf8(texts::kEmailLabel));
  Label2 = MakeLabel(Panel1, 8, 112, 23, 13, QString::fromUtf8(texts::kWebLabel));
  Label3 = MakeLabel(Panel1, 128, 152, 179, 13, QString::fromUtf8(texts::kReadmePointer));
  Edit1 = MakeEdit(Panel1, 40, 88, 121, 21, QString::fromUtf8(texts::kEmail), 0);
  Edit2 = MakeEdit(Panel1, 40, 112, 241, 21, QString::fromUtf8(texts::kWeb), 1);
  // Each address is named by the label beside it, whose text sits on the address's baseline.
  Label1->SetFocusControl(Edit1);
  Label2->SetFocusControl(Edit2);

  BitBtn1 = new forms::TBitBtn(this);
  // Leaves 8 pixels to Bevel2 on every side: 120 + 8 = 128, 184 + 8 = 192, 89 - 16 = 73 and 49 -
  // 16 = 33. Move or resize the two together.
  BitBtn1->SetBounds(128, 192, 73, 33);
  BitBtn1->SetKind(forms::bkOK);
  // Tab numbers count within one parent: Panel1 is 0 and this button 1 on the form, while Edit1
  // and Edit2 are 0 and 1 inside the panel.
  BitBtn1->SetTabOrder(1);
  BitBtn1->SetOnClick([this](QObject* sender) { BitBtn1Click(sender); });
}

// AboutBox is the one instance of this class, so hiding this window hides AboutBox.
void TAboutBox::BitBtn1Click(QObject* /*Sender*/) { Hide(); }

}  // namespace pellarin
