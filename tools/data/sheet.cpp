// Lays out the contact sheet in labelled rows; transparent pictures sit on a checkerboard.
#include "sheet.h"

#include <algorithm>
#include <string>

#include <QPainter>

#include "image_io.h"
#include "pixel_font.h"

namespace pellarin::data {
namespace {

constexpr int kWidth = 1600;
constexpr int kMargin = 16;
constexpr int kGap = 14;
const QColor kPaper(232, 228, 218);
const QColor kInk(40, 36, 32);
const QColor kFaint(110, 100, 90);

// Places items left to right, wrapping to a new line when the sheet's width runs out.
class Layout {
 public:
  // Keeps a reference, so the sheet must outlive the layout. top is where the first line begins.
  Layout(QImage& sheet, int top) : sheet_(sheet), y_(top) {}

  // Ends the open line first, so a heading never lands beside pictures. It takes 30 pixels: 8
  // above, 14 for text at scale 2, and 8 below.
  void Heading(const std::string& text) {
    NewLine();
    y_ += 8;
    DrawPixelText(sheet_, kMargin, y_, text, kInk, 2);
    y_ += kPixelTextHeight * 2 + 8;
    x_ = kMargin;
  }

  // An image with a caption under it; the checkerboard shows through transparent pixels.
  void Item(const QImage& image, const std::string& caption) {
    // The cell is as wide as the wider of picture and caption, so long captions don't run into the
    // next item.
    const int w = std::max(image.width(), PixelTextWidth(caption));
    // The right limit is 1600 - 16 = 1584: an item 320 wide at x 1270 would end at 1590 and wraps.
    // The first item on a line never wraps, since a fresh line would give it no more room.
    if (x_ + w > kWidth - kMargin && x_ > kMargin) NewLine();
    QPainter painter(&sheet_);
    if (image.hasAlphaChannel()) {
      // Squares of 4 pixels, trimmed at the right and bottom edges so that the pattern doesn't
      // stick out: a picture 6 wide gets squares of 4 and 2.
      for (int cy = 0; cy < image.height(); cy += 4) {
        for (int cx = 0; cx < image.width(); cx += 4) {
          const bool dark = ((cx / 4) + (cy / 4)) % 2 != 0;
          painter.fillRect(QRect(x_ + cx, y_ + cy, std::min(4, image.width() - cx), std::min(4, image.height() - cy)),
                           dark ? QColor(200, 200, 200) : QColor(250, 250, 250));
        }
      }
    }
    painter.drawImage(x_, y_, image.convertToFormat(QImage::Format_ARGB32));
    // The caption is drawn into the same image by DrawPixelText, so this painter has to finish
    // first.
    painter.end();
    DrawPixelText(sheet_, x_, y_ + image.height() + 4, caption, kFaint);
    // The tallest item sets the line's height: a picture 40 high needs 40 + 4 + 7 = 51 pixels with
    // its caption.
    line_height_ = std::max(line_height_, image.height() + 4 + kPixelTextHeight);
    x_ += w + kGap;
  }

  // The same image at real size and enlarged.
  void Pair(const QImage& image, int factor, const std::string& caption) {
    // Each item wraps for itself, so the enlarged copy may land on the line below.
    Item(image, caption + " 1:1");
    Item(Enlarge(image, factor), caption + " x" + std::to_string(factor));
  }

  // Does nothing on a line that is still empty, so calling it after a heading or twice in a row
  // leaves no extra gap.
  void NewLine() {
    if (x_ == kMargin && line_height_ == 0) return;
    y_ += line_height_ + kGap;
    x_ = kMargin;
    line_height_ = 0;
  }
  // Counts the line still open, so no closing NewLine is needed before asking.
  int Bottom() const { return y_ + line_height_ + kMargin; }

 private:
  QImage& sheet_;
  int y_;
  int x_ = kMargin, line_height_ = 0;
};

std::string Size(const QImage& image) {
  return std::to_string(image.width()) + "x" + std::to_string(image.height());
}

}  // namespace

QImage ContactSheet(const ArtSet& art) {
  // 4000 is only a working height, cropped at the end. The rows have to fit into it, because
  // anything drawn lower is lost.
  QImage sheet(kWidth, 4000, QImage::Format_RGB32);
  sheet.fill(kPaper);
  DrawPixelText(sheet, kMargin, kMargin, "Pellarin artwork", kInk, 3);
  Layout layout(sheet, kMargin + kPixelTextHeight * 3 + 6);

  layout.Heading("Tiles of graphics: covered face, reachable face");
  layout.Pair(art.covered_face, 4, "tile 0 covered");
  layout.Pair(art.reachable_face, 4, "tile 1 reachable");

  layout.Heading("The hidden picture, tiles 2 to 65");
  layout.Item(art.picture, "320x320 1:1");
  layout.Item(Enlarge(art.picture, 3), "x3");

  layout.Heading("The strip graphics (2640x40), cut in three for the page");
  for (int part = 0; part < 3; ++part) {
    // With the 66 tiles that the headings speak of, each part has 22 tiles and is 880 pixels wide:
    // tiles 0 to 21, 22 to 43 and 44 to 65. A tile count not divisible by 3 would leave the last
    // tiles off the sheet.
    const int tiles = kStripTiles / 3;
    layout.NewLine();
    layout.Item(art.strip.copy(part * tiles * kTilePixels, 0, tiles * kTilePixels, kTilePixels),
                "tiles " + std::to_string(part * tiles) + " to " + std::to_string(part * tiles + tiles - 1));
  }

  layout.Heading("The piece: pellarin.vid, frames 1 to 17 as quantised");
  for (std::size_t i = 0; i < art.clip_frames.size(); ++i) layout.Item(art.clip_frames[i], std::to_string(i + 1));
  layout.NewLine();
  for (std::size_t i = 0; i < art.clip_frames.size(); ++i) {
    if (i == 9) layout.NewLine();  // nine and eight, so the loop reads in two even rows
    layout.Item(Enlarge(art.clip_frames[i], 4), "frame " + std::to_string(i + 1) + " x4");
  }

  layout.Heading("Resources in data/art");
  for (const NamedImage& r : art.resources) {
    layout.Pair(r.image, r.enlarge, r.name + " " + Size(r.image));
  }

  layout.Heading("Desktop icons, hicolor");
  for (const auto& [size, image] : art.hicolor) layout.Item(image, std::to_string(size));

  const int bottom = layout.Bottom();
  return sheet.copy(0, 0, kWidth, bottom);
}

}  // namespace pellarin::data
