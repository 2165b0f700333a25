// A small built-in 5 x 7 pixel font for the contact sheet's labels, so the sheet needs no installed font.
#pragma once

#include <QColor>
#include <QImage>
#include <string_view>

namespace pellarin::data {

// Draws text (upper-cased; characters the font lacks show as a box) with its top-left at (x, y), each font
// pixel scale x scale screen pixels. Returns the x after the last character.
int DrawPixelText(QImage& image, int x, int y, std::string_view text, QColor colour, int scale = 1);
int PixelTextWidth(std::string_view text, int scale = 1);
constexpr int kPixelTextHeight = 7;

}  // namespace pellarin::data
