// The end-of-game window's settings, layout and handlers.
#include "end_window.h"

#include <QImage>
#include <QString>

#include "bitmap.h"
#include "png.h"
#include "window_texts.h"

namespace pellarin {

// Builds the end-of-game window once and reuses it for each game that ends. The constructor fills
// in the lost message and a score of 0 as starting texts, and WinInit replaces them with those of
// the finished game. Filling and showing are separate calls from the main window, both of which
// assert that Win has been created. The OK button only hides the window, so its controls and last
// texts stay until the next WinInit.
TWin* Win = nullptr;

namespace {

// The font goes in before the caption, so the text is never laid out in a font that is about to
// change.
forms::TLabel* MakeLabel(QWidget* parent, int left, int top, int width, int height, const QString& caption,
                         const forms::TFontSpec& font) {
  auto* label = new forms::TLabel(parent);
  label->SetBounds(left, top, width, height);
  label->SetFontSpec(font);
  label->SetCaption(caption);
  return label;
}

}  // namespace

TWin::TWin(QWidget* parent) : TForm(parent) {
  SetCaption(QStringLiteral("Pellarin - Finished"));
  SetDialog(true);
  SetClientSize(347, 176);
  SetBorderStyle(forms::bsSingle);
  SetBorderIcons(forms::biSystemMenu);
  SetFormStyle(forms::fsStayOnTop);
  SetPosition(forms::poScreenCenter);
  SetFontSpec({QStringLiteral("MS Sans Serif"), 11, false, forms::clWindowText});

  // Stacking order, lowest first.
  Label1 = MakeLabel(this, 24, 16, 150, 22, QString::fromUtf8(texts::kLostMessage.headline),
                     {QStringLiteral("Arial"), 19, false, forms::clRed});
  Label2 = MakeLabel(this, 24, 56, 123, 16, QString::fromUtf8(texts::kLostMessage.line),
                     {QStringLiteral("Arial"), 13, true, forms::clWindowText});
  Label3 = MakeLabel(this, 40, 96, 38, 13, QStringLiteral("Score:"),
                     {QStringLiteral("MS Sans Serif"), 11, true, forms::clWindowText});
  Bevel1 = forms::Create<forms::TBevel>(this, 96, 88, 65, 33);
  Label4 = MakeLabel(this, 120, 92, 12, 24, QStringLiteral("0"),
                     {QStringLiteral("MS Sans Serif"), 21, true, forms::clRed});
  // Label4 lies over Bevel1, and fills its own background with the button-face colour instead of
  // letting what is beneath show through.
  Label4->SetTransparent(false);
  Label4->SetColor(forms::clBtnFace);
  // One pixel wider and taller than Image1 from the same corner: the bevel ends at column 337 and
  // row 138, the image at 336 and 137. The frame's right and bottom edges so stay clear of the
  // image, which is stacked above it.
  Bevel2 = forms::Create<forms::TBevel>(this, 232, 8, 106, 131);

  Image1 = new forms::TImage(this);
  Image1->SetBounds(232, 8, 105, 130);
  Image1->SetCenter(true);
  QImage picture = forms::ReadPng(QStringLiteral(":/art/finished.png"));
  // Without a readable picture the frame stays empty, and the window still opens.
  if (!picture.isNull()) {
    forms::TBitmap bitmap;
    bitmap.SetImage(std::move(picture));
    Image1->SetPicture(bitmap);
  }

  BitBtn1 = new forms::TBitBtn(this);
  BitBtn1->SetBounds(136, 136, 73, 33);
  BitBtn1->SetKind(forms::bkOK);
  BitBtn1->SetTabOrder(0);
  BitBtn1->SetOnClick([this](QObject* sender) { BitBtn1Click(sender); });
}

// Win is the one instance of this class, so hiding this window hides Win.
void TWin::BitBtn1Click(QObject* /*Sender*/) { Hide(); }

// Touches captions only: Label3, the fonts and the colours keep the constructor's values, so the
// headline stays red whatever it says. It does not show the window.
void TWin::WinInit(int score) {
  Label4->SetCaption(QString::number(score));
  const texts::EndMessage& message = texts::EndMessageFor(score);
  Label1->SetCaption(QString::fromUtf8(message.headline));
  Label2->SetCaption(QString::fromUtf8(message.line));
}

}  // namespace pellarin
