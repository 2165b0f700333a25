// Tests of GlyphButton: what each kind gives (caption, default status, glyph, click behaviour), glyph strips, and glyphs
// drawn from their SVG sources at a scaled screen's device size.
#include <gtest/gtest.h>

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <cmath>
#include <memory>
#include <ostream>

#include "glyph_button.h"
#include "form.h"

namespace {

struct KindRow {
  forms::GlyphButtonKind kind;
  const char* caption;
  bool is_default;
  int accelerator;
  const char* glyph;  // built-in glyph resource, or nullptr
  bool runs_handler;
  int result;  // the form's ModalResult after a click
  bool hides_form;
};

void PrintTo(const KindRow& row, std::ostream* os) { *os << row.caption; }

class BitBtnKind : public testing::TestWithParam<KindRow> {};

TEST_P(BitBtnKind, GivesCaptionDefaultGlyphAndClickBehaviour) {
  const KindRow& row = GetParam();
  forms::Form form;
  form.SetClientSize(200, 100);
  auto* button = new forms::GlyphButton(&form);
  button->SetCaption(QStringLiteral("&Mine"));
  button->SetKind(row.kind);
  int handled = 0;
  button->SetOnClick([&](QObject* sender) {
    EXPECT_EQ(sender, button);
    ++handled;
  });

  EXPECT_EQ(button->Caption(), QString::fromUtf8(row.caption));
  EXPECT_EQ(button->Default(), row.is_default);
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
  ASSERT_TRUE(form.Visible());
  button->click();
  EXPECT_EQ(handled, row.runs_handler ? 1 : 0);
  EXPECT_EQ(form.ModalResult(), row.result);
  EXPECT_EQ(form.Visible(), !row.hides_form);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BitBtnKind,
    testing::Values(KindRow{forms::GlyphButtonKind::kOk, "OK", true, 0, ":/forms/ok.png", true, forms::mrOk, false},
                    KindRow{forms::GlyphButtonKind::kHelp, "&Help", false, Qt::Key_H, ":/forms/help.png", true, forms::mrNone, false},
                    KindRow{forms::GlyphButtonKind::kClose, "&Close", false, Qt::Key_C, ":/forms/close.png", false, forms::mrNone,
                            true},
                    KindRow{forms::GlyphButtonKind::kCustom, "&Mine", false, Qt::Key_M, nullptr, true, forms::mrNone, false}));

TEST(BitBtnKind, CloseKindOnlyHidesTheFormItDoesNotDestroyIt) {
  auto form = std::make_unique<forms::Form>();
  QPointer<forms::Form> alive(form.get());
  auto* close = new forms::GlyphButton(form.get());
  close->SetKind(forms::GlyphButtonKind::kClose);
  form->Show();
  close->click();
  EXPECT_FALSE(form->Visible());
  ASSERT_FALSE(alive.isNull());
  form->Show();
  EXPECT_TRUE(form->Visible());
}

QPixmap TwoImageStrip(QColor first, QColor second) {
  QImage strip(60, 17, QImage::Format_RGB32);
  QPainter painter(&strip);
  painter.fillRect(0, 0, 30, 17, first);
  painter.fillRect(30, 0, 30, 17, second);
  painter.end();
  return QPixmap::fromImage(strip);
}

TEST(BitBtnGlyph, FirstImageWhileEnabledSecondWhileDisabled) {
  forms::GlyphButton button;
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
  forms::GlyphButton button;
  QPixmap one(18, 18);
  one.fill(Qt::green);
  button.SetGlyph(one, 1);
  EXPECT_EQ(button.iconSize(), QSize(18, 18));
  EXPECT_EQ(QColor(button.icon().pixmap(QSize(18, 18), QIcon::Normal).toImage().pixel(9, 9)), QColor(Qt::green));
  EXPECT_NE(QColor(button.icon().pixmap(QSize(18, 18), QIcon::Disabled).toImage().pixel(9, 9)), QColor(Qt::green));
}

// At a fractional scale the glyph is its drawing rendered at the device size, not the 18 x 18 image scaled up; at
// scale 1 it is the strip's image; disabled, it has no colour left.
TEST(BitBtnGlyph, ScaledScreensGetTheDrawingAtTheirOwnSize) {
  for (forms::GlyphButtonKind kind : {forms::GlyphButtonKind::kOk, forms::GlyphButtonKind::kHelp, forms::GlyphButtonKind::kClose}) {
    forms::GlyphButton button;
    button.SetKind(kind);
    const QString name = kind == forms::GlyphButtonKind::kOk ? "ok" : kind == forms::GlyphButtonKind::kHelp ? "help" : "close";
    SCOPED_TRACE(name.toStdString());
    const QImage strip = button.Glyph().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage at_one = button.icon().pixmap(QSize(18, 18), 1.0, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(at_one, strip.copy(0, 0, 18, 18));
    for (const double scale : {1.25, 1.5, 1.75}) {
      SCOPED_TRACE(scale);
      const QPixmap shown = button.icon().pixmap(QSize(18, 18), scale, QIcon::Normal);
      const int device = static_cast<int>(std::lround(18 * scale));
      ASSERT_EQ(shown.size(), QSize(device, device));
      EXPECT_NEAR(shown.devicePixelRatio(), scale, 0.03);
      QImage drawn(device, device, QImage::Format_ARGB32_Premultiplied);
      drawn.fill(Qt::transparent);
      {
        QSvgRenderer renderer(":/forms/" + name + ".svg");
        ASSERT_TRUE(renderer.isValid());
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, device, device));
      }
      EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_ARGB32), drawn.convertToFormat(QImage::Format_ARGB32));
      const QImage disabled = button.icon().pixmap(QSize(18, 18), scale, QIcon::Disabled).toImage();
      ASSERT_EQ(disabled.size(), QSize(device, device));
      int coloured = 0, opaque = 0;
      for (int y = 0; y < device; ++y)
        for (int x = 0; x < device; ++x) {
          const QColor c = disabled.pixelColor(x, y);
          if (c.alpha() > 0) ++opaque;
          if (c.alpha() > 0 && std::abs(c.red() - c.green()) + std::abs(c.green() - c.blue()) > 6) ++coloured;
        }
      EXPECT_GT(opaque, device) << "the disabled glyph keeps its shape";
      EXPECT_EQ(coloured, 0) << "the disabled glyph is grey";
    }
  }
}

}  // namespace
