// The main window's settings, its layout table, stacking order, tab order and handlers.
#include "main_window.h"

#include <QPixmap>
#include <QString>
#include <cassert>

#include "bitmap.h"
#include "png.h"
#include "end_window.h"
#include "help_window.h"
#include "about_window.h"
#include "cell_description.h"
#include "window_texts.h"

namespace pellarin {

TForm1* Form1 = nullptr;

namespace {

// Where each control lies, in pixels from the top-left corner of the client area.
struct Bounds {
  int left, top, width, height;
};
constexpr Bounds kBevel1{32, 24, 335, 335};
constexpr Bounds kLabel1{419, 173, 12, 24};
constexpr Bounds kBevel2{400, 168, 57, 33};
constexpr Bounds kLabel2{406, 144, 46, 16};
constexpr Bounds kBevel3{390, 216, 83, 145};
constexpr Bounds kBevel4{402, 65, 52, 52};
constexpr Bounds kImage65{402, 65, 50, 50};
constexpr Bounds kLabel3{384, 8, 88, 48};
constexpr Bounds kPanel1{40, 32, 320, 320};
constexpr Bounds kBitBtn1{398, 224, 65, 33};
constexpr Bounds kBitBtn2{398, 320, 65, 33};
constexpr Bounds kBitBtn3{398, 272, 65, 33};
constexpr int kClientWidth = 492;
constexpr int kClientHeight = 387;

// TColor 3368601: red 153, green 102, blue 51, the title's brown.
constexpr forms::TColor kTitleBrown = 3368601;

template <class Control>
void Place(Control& control, const Bounds& b) {
  control.SetBounds(b.left, b.top, b.width, b.height);
}

}  // namespace

QIcon ProgramIcon() {
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(forms::ReadPng(QStringLiteral(":/art/icon-256c.png"))));
  icon.addPixmap(QPixmap::fromImage(forms::ReadPng(QStringLiteral(":/art/icon-16c.png"))));
  return icon;
}

TForm1::TForm1()
    : TForm(nullptr), BoardGame(this), Panel1(Board().Panel1()), Animate1(Board().Animate1()) {
  SetCaption(QStringLiteral("Pellarin"));
  SetBorderStyle(forms::bsSingle);
  SetBorderIcons(forms::biSystemMenu | forms::biMinimize);
  SetClientSize(kClientWidth, kClientHeight);
  SetPosition(forms::poScreenCenter);
  SetFontSpec({QStringLiteral("MS Sans Serif"), 11, false, forms::clWindowText});
  SetIcon(ProgramIcon());
  CreateControls();
  ArrangeStacking();
  DescribeForAssistiveTechnology();
  // Stored visible: the window shows itself as the last step of its creation.
  Show();
}

void TForm1::CreateControls() {
  Place(Panel1, kPanel1);
  Panel1.setFocusPolicy(Qt::NoFocus);
  forms::SetTabOrder(&Panel1, 0);

  Bevel1 = new forms::TBevel(this);
  Place(*Bevel1, kBevel1);

  BitBtn1 = new forms::TBitBtn(this);
  BitBtn1->SetKind(forms::bkHelp);
  Place(*BitBtn1, kBitBtn1);
  BitBtn1->SetTabOrder(1);
  BitBtn1->SetOnClick([this](QObject* sender) { BitBtn1Click(sender); });

  // The score: left-aligned and sized to its text, so it widens to the right.
  Label1 = new forms::TLabel(this);
  Place(*Label1, kLabel1);
  Label1->SetFontSpec({QStringLiteral("MS Sans Serif"), 20, true, forms::clRed});
  Label1->SetCaption(QStringLiteral("0"));

  BitBtn2 = new forms::TBitBtn(this);
  BitBtn2->SetKind(forms::bkClose);
  Place(*BitBtn2, kBitBtn2);
  BitBtn2->SetTabOrder(2);

  Bevel2 = new forms::TBevel(this);
  Place(*Bevel2, kBevel2);

  Label2 = new forms::TLabel(this);
  Label2->SetAutoSize(false);
  Place(*Label2, kLabel2);
  Label2->SetFontSpec({QStringLiteral("MS Sans Serif"), 13, true, forms::clWindowText});
  Label2->SetAlignment(forms::taCenter);
  Label2->SetCaption(QStringLiteral("Score:"));

  Bevel3 = new forms::TBevel(this);
  Place(*Bevel3, kBevel3);

  Bevel4 = new forms::TBevel(this);
  Place(*Bevel4, kBevel4);

  Image65 = new forms::TImage(this);
  Place(*Image65, kImage65);
  forms::TBitmap about;
  about.SetImage(forms::ReadPng(QStringLiteral(":/art/about.png")));
  Image65->SetPicture(about);
  Image65->SetCursor(forms::crHandPoint);
  Image65->SetHint("About");
  Image65->SetShowHint(true);
  Image65->SetOnClick([this](QObject* sender) { Image65Click(sender); });

  // The title: word wrap keeps it within its width; the height follows the lines.
  Label3 = new forms::TLabel(this);
  Place(*Label3, kLabel3);
  Label3->SetWordWrap(true);
  Label3->SetColor(forms::clBtnFace);
  Label3->SetFontSpec({QStringLiteral("Arial"), 20, true, kTitleBrown});
  Label3->SetCaption(QStringLiteral("Pellarin"));

  BitBtn3 = new forms::TBitBtn(this);
  BitBtn3->SetKind(forms::bkCustom);
  BitBtn3->SetCaption(QStringLiteral("&Play"));
  BitBtn3->SetGlyph(QPixmap::fromImage(forms::ReadPng(QStringLiteral(":/art/play.png"))), 2);
  Place(*BitBtn3, kBitBtn3);
  BitBtn3->SetTabOrder(3);
  BitBtn3->SetOnClick([this](QObject* sender) { BitBtn3Click(sender); });
}

// Lowest first: the graphic controls in their order, then the windowed ones above all of them.
void TForm1::ArrangeStacking() {
  QWidget* const order[] = {Bevel1, Label1, Bevel2, Label2, Bevel3, Bevel4, Image65, Label3,
                            &Panel1, BitBtn1, BitBtn2, BitBtn3};
  for (QWidget* w : order) w->raise();
}

// What a screen reader announces beyond the captions: the buttons' names come from their captions.
void TForm1::DescribeForAssistiveTechnology() {
  Panel1.setAccessibleName(QStringLiteral("Board"));
  Label1->setAccessibleName(QStringLiteral("Score: ") + Label1->Caption());
  BitBtn1->setAccessibleDescription(QStringLiteral("Shows the help window"));
  BitBtn2->setAccessibleDescription(QStringLiteral("Ends the game and closes Pellarin"));
  BitBtn3->setAccessibleDescription(QStringLiteral("Starts a new game"));
  Image65->SetAccessibleName([] { return QStringLiteral("About Pellarin"); });
  Image65->setAccessibleDescription(QStringLiteral("Shows the About window"));
  Animate1.setAccessibleName(QStringLiteral("The knight"));
  // At the end of a game the turn's announcement carries the end-of-game message too: a screen reader
  // reads the end-of-game dialog's longer lines only, not a one-word headline.
  Board().SetTurnAnnouncement([this] {
    std::string text = TurnAnnouncement(*this);
    if (IsOver()) {
      const texts::EndMessage& message = texts::EndMessageFor(Score());
      text += " " + std::string(message.headline) + " " + std::string(message.line);
    }
    return QString::fromStdString(text);
  });
}

void TForm1::BitBtn1Click(QObject*) {
  assert(Help != nullptr);
  Help->Show();
}

void TForm1::Image65Click(QObject*) {
  assert(AboutBox != nullptr);
  AboutBox->Show();
}

void TForm1::BitBtn3Click(QObject*) { PlayAgain(); }

void TForm1::SetScoreCaption(const std::string& text) {
  Label1->SetCaption(QString::fromStdString(text));
  Label1->setAccessibleName(QStringLiteral("Score: ") + Label1->Caption());
}

void TForm1::ShowEndWindow() {
  assert(Win != nullptr);
  Win->Show();
}

void TForm1::InitEndWindow(std::int32_t score) {
  assert(Win != nullptr);
  Win->WinInit(score);
}

}  // namespace pellarin
