// DisabledLook: the greyed twin of a button glyph, shown while the button is disabled.
#pragma once

#include <QImage>

namespace glyphs {

// The disabled look of a glyph: its shape kept, colour gone, drawn flat grey over a faint white shadow one pixel
// down and to the right, as greyed-out buttons are on the classic desktop. pellarin-data makes the disabled
// halves of the glyph strips in data/ with it, and a button drawn at another scale makes its own.
QImage DisabledLook(const QImage& enabled);

}  // namespace glyphs
