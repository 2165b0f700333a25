// Reads a line of text off a screenshot: the text is rendered here as a reference and its ink compared with the shot's.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

namespace e2e {

// How a label's text is set: the installed family, character height in pixels, weight.
struct Lettering {
  QString family;
  int pixel_size;
  bool bold;
};

// How well `text`, set in `lettering`, matches what `region` of `shot` shows: the overlap of their
// ink (intersection over union, 0 … 1) at the best placement within a few pixels of the region's
// top-left corner. Ink in the shot is whatever differs clearly from the region's background.
double TextMatch(const QImage& shot, const QRect& region, const QString& text, const Lettering& lettering);

}  // namespace e2e
