// Deterministic colour reduction: a median-cut palette over RGBA colours and nearest-colour mapping onto it.
#pragma once

#include <cstdint>
#include <vector>

#include <QImage>

namespace pellarin::data {

// Colours are 0xAARRGGBB, not premultiplied. Fully transparent pixels all count as one colour (0x00000000).
using Colour = std::uint32_t;

// At most max_colours entries that stand for the given pixels; when they hold no more distinct colours than that,
// exactly those colours. The result depends only on the multiset of pixels, never on their order.
std::vector<Colour> MedianCutPalette(const std::vector<Colour>& pixels, int max_colours);

// Index of the palette entry nearest to c, looking only at entries first ... end-1 (ties: the lowest index).
int NearestIndex(const std::vector<Colour>& palette, Colour c, int first = 0);

// The image (any format) reduced to an indexed image of at most max_colours colours, alpha kept in the palette.
QImage ReduceColours(const QImage& image, int max_colours);

// Two images of one height side by side in one indexed image, each reduced with a palette of its own
// (left_colours and right_colours entries) so that one half's colours never bleed into the other's.
QImage ReduceColoursSideBySide(const QImage& left, int left_colours, const QImage& right, int right_colours);

}  // namespace pellarin::data
