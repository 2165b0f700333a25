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
#include "table_controls.h"
#include "cell_description.h"
#include "window_texts.h"

namespace pellarin {

TForm1* Form1 = nullptr;

QIcon ProgramIcon() {
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(forms::ReadPng(QStringLiteral(":/art/icon-256c.png"))));
  icon.addPixmap(QPixmap::fromImage(forms::ReadPng(QStringLiteral(":/art/icon-16c.png"))));
  return icon;
}

TForm1::TForm1()
    : TForm(nullptr), BoardGame(this), Panel1(Board().Panel1()), Animate1(Board().Animate1()) {
  ApplyWindowSettings(*this, ui::kForm1);
  SetIcon(ProgramIcon());
  CreateControls();
  ArrangeStacking();
  DescribeForAssistiveTechnology();
  SetOnWindowStep([this](const ScreenStep& step) { ShowWindowStep(step); });
  // The digits play from the keyboard, whatever has the focus in the window (the board's keys).
  SetOnKeyPress([this](QObject*, char key) { return PlayKey(key); });
  // Stored visible: the window shows itself as the last step of its creation.
  Show();
}

// Each control as its row of ui::kForm1 says; the picture, the glyph, the hint and the handlers are the window's.
void TForm1::CreateControls() {
  ApplyRow(Panel1, ui::kForm1.Find("Panel1"), ui::kForm1);
  Panel1.setFocusPolicy(Qt::NoFocus);

  Bevel1 = MakeControl<forms::TBevel>(this, ui::kForm1, "Bevel1");

  BitBtn1 = MakeControl<forms::TBitBtn>(this, ui::kForm1, "BitBtn1");
  BitBtn1->SetOnClick([this](QObject* sender) { BitBtn1Click(sender); });

  // The score: left-aligned and sized to its text, so it widens to the right.
  Label1 = MakeControl<forms::TLabel>(this, ui::kForm1, "Label1");

  BitBtn2 = MakeControl<forms::TBitBtn>(this, ui::kForm1, "BitBtn2");
  Bevel2 = MakeControl<forms::TBevel>(this, ui::kForm1, "Bevel2");
  Label2 = MakeControl<forms::TLabel>(this, ui::kForm1, "Label2");
  Bevel3 = MakeControl<forms::TBevel>(this, ui::kForm1, "Bevel3");
  Bevel4 = MakeControl<forms::TBevel>(this, ui::kForm1, "Bevel4");

  Image65 = MakeControl<forms::TImage>(this, ui::kForm1, "Image65");
  forms::TBitmap about;
  about.SetImage(forms::ReadPng(QStringLiteral(":/art/") + ToQString(ui::kForm1.Find("Image65").picture)));
  Image65->SetPicture(about);
  Image65->SetCursor(forms::crHandPoint);
  Image65->SetHint(ToQString(ui::kForm1.Find("Image65").hint));
  Image65->SetShowHint(true);
  Image65->SetOnClick([this](QObject* sender) { Image65Click(sender); });

  // The title: word wrap keeps it within its width; the height follows the lines.
  Label3 = MakeControl<forms::TLabel>(this, ui::kForm1, "Label3");

  BitBtn3 = MakeControl<forms::TBitBtn>(this, ui::kForm1, "BitBtn3");
  // The glyph's strip, and its drawing for screens that scale the window by a fraction.
  const QString glyph = QStringLiteral(":/art/") + ToQString(ui::kForm1.Find("BitBtn3").picture);
  BitBtn3->SetGlyph(QPixmap::fromImage(forms::ReadPng(glyph)), 2,
                    glyph.left(glyph.size() - 4) + QStringLiteral(".svg"));
  BitBtn3->SetOnClick([this](QObject* sender) { BitBtn3Click(sender); });
}

// Lowest first: the graphic controls in their order, then the windowed ones above all of them.
void TForm1::ArrangeStacking() { StackAsTheTableSays(*this, ui::kForm1); }

// What a screen reader announces beyond the captions: the buttons' names come from their captions.
// The names and descriptions are the table's rows'.
void TForm1::DescribeForAssistiveTechnology() {
  const auto name = [](std::string_view control) { return ToQString(ui::kForm1.Find(control).accessible_name); };
  const auto description = [](std::string_view control) {
    return ToQString(ui::kForm1.Find(control).accessible_description);
  };
  Panel1.setAccessibleName(name("Panel1"));
  Label1->setAccessibleName(name("Label1") + Label1->Caption());
  BitBtn1->setAccessibleDescription(description("BitBtn1"));
  BitBtn2->setAccessibleDescription(description("BitBtn2"));
  BitBtn3->setAccessibleDescription(description("BitBtn3"));
  Image65->SetAccessibleName([name] { return name("Image65"); });
  Image65->setAccessibleDescription(description("Image65"));
  Animate1.setAccessibleName(ToQString(texts::kKnightName));
  // At the end of a game the turn's announcement carries the end-of-game message too: a screen reader
  // reads the end-of-game dialog's longer lines only, not a one-word headline.
  Board().SetTurnAnnouncement([this] {
    std::string text = TurnAnnouncement(Game());
    if (Game().IsOver()) {
      const texts::EndMessage& message = texts::EndMessageFor(IsWinningScore(Game().Score()));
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

void TForm1::ShowWindowStep(const ScreenStep& step) {
  switch (step.kind) {
    case StepKind::kScoreCaption:
      Label1->SetCaption(QString::fromStdString(ScoreCaption(step.score)));
      Label1->setAccessibleName(ToQString(ui::kForm1.Find("Label1").accessible_name) + Label1->Caption());
      break;
    case StepKind::kShowEndWindow:
      assert(Win != nullptr);
      Win->Show();
      break;
    case StepKind::kInitEndWindow:
      assert(Win != nullptr);
      Win->WinInit(step.score);
      break;
    default:  // the board's steps are the board's
      break;
  }
}

}  // namespace pellarin
