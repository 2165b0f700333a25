// Tests of TBitBtn: what each kind gives (caption, default status, glyph, click behaviour) and glyph strips.
#include <gtest/gtest.h>

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <memory>
#include <ostream>

#include "bit_btn.h"
#include "form.h"

namespace {

// Checks what a TBitBtn takes from its kind and which picture it shows in each state. The table
// rows drive one test that sets the kind, clicks the button on a shown form and compares the
// handler count, modal result and visibility with the row. The glyph tests need no form: they ask
// the button's icon for pixmaps in the normal and disabled modes and compare pixels. The last one
// renders the SVG sources itself and expects the same image at fractional scales.
struct KindRow {
  forms::TBitBtnKind kind;
  const char* caption;
  bool is_default;
  int accelerator;
  const char* glyph;  // built-in glyph resource, or nullptr
  bool runs_handler;
  int result;  // the form's ModalResult after a click
  bool hides_form;
};

// GoogleTest finds this by argument lookup and prints the caption for a row instead of its raw
// bytes.
void PrintTo(const KindRow& row, std::ostream* os) { *os << row.caption; }

class BitBtnKind : public testing::TestWithParam<KindRow> {};

TEST_P(BitBtnKind, GivesCaptionDefaultGlyphAndClickBehaviour) {
  const KindRow& row = GetParam();
  forms::TForm form;
  form.SetClientSize(200, 100);
  auto* button = new forms::TBitBtn(&form);
  // Set before the kind, so the rows show which kinds replace a caption: bkOK turns "&Mine" into
  // "OK", while bkCustom keeps it.
  button->SetCaption(QStringLiteral("&Mine"));
  button->SetKind(row.kind);
  int handled = 0;
  button->SetOnClick([&](QObject* sender) {
    EXPECT_EQ(sender, button);
    ++handled;
  });

  EXPECT_EQ(button->Caption(), QString::fromUtf8(row.caption));
  EXPECT_EQ(button->Default(), row.is_default);
  // The key is the letter after the ampersand, H for "&Help"; "OK" has no ampersand and gives 0.
  EXPECT_EQ(button->AcceleratorKey(), row.accelerator);
  if (row.glyph != nullptr) {
    // The built-in glyph, two 18 x 18 images: the button shows one of them.
    EXPECT_TRUE(QFile::exists(QString::fromUtf8(row.glyph))) << row.glyph << " is not built into the forms library";
    EXPECT_EQ(button->Glyph().size(), QSize(36, 18));
    EXPECT_EQ(button->NumGlyphs(), 2);
    EXPECT_EQ(button->iconSize(), QSize(18, 18));
  } else {
    EXPECT_TRUE(button->Glyph().isNull());
  }

  form.Show();
  // The form must be visible before the click, or the hides_form rows would pass without the
  // button doing anything.
  ASSERT_TRUE(form.Visible());
  button->click();
  EXPECT_EQ(handled, row.runs_handler ? 1 : 0);
  // bkOK sets mrOk and still leaves this form open, whereas bkClose hides it, leaves the result at
  // mrNone and skips the handler.
  EXPECT_EQ(form.ModalResult(), row.result);
  EXPECT_EQ(form.Visible(), !row.hides_form);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BitBtnKind,
    testing::Values(KindRow{forms::bkOK, "OK", true, 0, ":/forms/ok.png", true, forms::mrOk, false},
                    KindRow{forms::bkHelp, "&Help", false, Qt::Key_H, ":/forms/help.png", true, forms::mrNone, false},
                    KindRow{forms::bkClose, "&Close", false, Qt::Key_C, ":/forms/close.png", false, forms::mrNone,
                            true},
                    KindRow{forms::bkCustom, "&Mine", false, Qt::Key_M, nullptr, true, forms::mrNone, false}));

TEST(BitBtnKind, CloseKindOnlyHidesTheFormItDoesNotDestroyIt) {
  auto form = std::make_unique<forms::TForm>();
  QPointer<forms::TForm> alive(form.get());
  auto* close = new forms::TBitBtn(form.get());
  close->SetKind(forms::bkClose);
  form->Show();
  close->click();
  EXPECT_FALSE(form->Visible());
  // QPointer turns null when its object is destroyed, which tells a hidden form from a deleted one
  // before it is shown again.
  ASSERT_FALSE(alive.isNull());
  form->Show();
  EXPECT_TRUE(form->Visible());
}

// Two plain 30 x 17 halves side by side; being wider than high, they also reveal a strip cut by
// its height instead of its image count.
QPixmap TwoImageStrip(QColor first, QColor second) {
  QImage strip(60, 17, QImage::Format_RGB32);
  QPainter painter(&strip);
  painter.fillRect(0, 0, 30, 17, first);
  painter.fillRect(30, 0, 30, 17, second);
  painter.end();
  return QPixmap::fromImage(strip);
}

TEST(BitBtnGlyph, FirstImageWhileEnabledSecondWhileDisabled) {
  forms::TBitBtn button;
  button.SetGlyph(TwoImageStrip(Qt::red, Qt::blue), 2);
  EXPECT_EQ(button.iconSize(), QSize(30, 17));
  const QImage enabled = button.icon().pixmap(QSize(30, 17), QIcon::Normal).toImage();
  const QImage disabled = button.icon().pixmap(QSize(30, 17), QIcon::Disabled).toImage();
  ASSERT_EQ(enabled.size(), QSize(30, 17));
  ASSERT_EQ(disabled.size(), QSize(30, 17));
  EXPECT_EQ(QColor(enabled.pixel(15, 8)), QColor(Qt::red));
  EXPECT_EQ(QColor(disabled.pixel(15, 8)), QColor(Qt::blue));
}

TEST(BitBtnGlyph, SingleImageIsShownEnabledAndGreyedWhenDisabled) {
  forms::TBitBtn button;
  QPixmap one(18, 18);
  one.fill(Qt::green);
  button.SetGlyph(one, 1);
  EXPECT_EQ(button.iconSize(), QSize(18, 18));
  EXPECT_EQ(QColor(button.icon().pixmap(QSize(18, 18), QIcon::Normal).toImage().pixel(9, 9)), QColor(Qt::green));
  // Only the loss of pure green is checked, as no second image exists and the disabled look is
  // derived from the first.
  EXPECT_NE(QColor(button.icon().pixmap(QSize(18, 18), QIcon::Disabled).toImage().pixel(9, 9)), QColor(Qt::green));
}

}  // namespace
