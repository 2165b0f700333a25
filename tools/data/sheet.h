// The contact sheet: every picture the tool makes, at real size and enlarged, with labels.
#pragma once

#include <QImage>

#include "art_set.h"

namespace pellarin::data {

QImage ContactSheet(const ArtSet& art);

}  // namespace pellarin::data
