// The help window's settings, layout, help text and handler.
#include "help_window.h"

#include <QIcon>
#include <QString>

#include "png.h"

namespace pellarin {

THelp* Help = nullptr;

QStringList THelp::HelpText() {
  return {
      QStringLiteral("      Welcome to Pellarin!"),
      QStringLiteral(""),
      QStringLiteral("It is free for all the fans of Leonhard Euler."),
      QStringLiteral("Check the \"Readme.txt\" file for more information!"),
      QStringLiteral(""),
      QStringLiteral("Here is some help for those who don't know where"),
      QStringLiteral("to start:"),
      QStringLiteral(""),
      QStringLiteral("The game is based on the know math problem of "),
      QStringLiteral("horse jumping on a chess board. You will notice that "),
      QStringLiteral("in this case the vintel can move only at certain "),
      QStringLiteral("directions. Use your mouse to move the vintel "),
      QStringLiteral("onto the next board. All possible moves are shown "),
      QStringLiteral("every time. Each time you jump, one part of the "),
      QStringLiteral("picture is uncovered. The game ends, when there "),
      QStringLiteral("are no more possible moves or you uncover the "),
      QStringLiteral("whole picture."),
      QStringLiteral(""),
      QStringLiteral("You will notice that it's pretty hard to see the full "),
      QStringLiteral("picture, so you can be happy with a high score. The "),
      QStringLiteral("top score you can get is 63 when you uncover all "),
      QStringLiteral("the parts. Study your moves and maybe you will "),
      QStringLiteral("manage to win this game."),
      QStringLiteral(""),
      QStringLiteral("The game was brought to you by:"),
      QStringLiteral(""),
      QStringLiteral("                The Pellarin developers"),
      QStringLiteral("   https://pellarin.example.org/"),
      QStringLiteral(""),
      QStringLiteral(""),
      QStringLiteral("Dedicated to Leonhard Euler, who "),
      QStringLiteral("studied the knight's tour in 1759."),
      QStringLiteral(""),
      QStringLiteral(""),
      QStringLiteral("                         Enjoy playing!!!"),
  };
}

THelp::THelp(QWidget* parent) : TForm(parent) {
  SetCaption(QStringLiteral("Pellarin - Help"));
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
}

// Help is the one instance of this class, so hiding this window hides Help.
void THelp::BitBtn1Click(QObject* /*Sender*/) { Hide(); }

}  // namespace pellarin
