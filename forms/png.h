// ReadPng: reads a PNG (such as a built-in resource) with Qt's own PNG reader only.
#pragma once

#include <QImage>
#include <QString>

namespace forms {

// Qt's image reader otherwise loads every image-format plugin to probe the data, which costs a
// program that only shows its own PNG art several milliseconds at start-up. A null image on failure.
QImage ReadPng(const QString& path);

}  // namespace forms
