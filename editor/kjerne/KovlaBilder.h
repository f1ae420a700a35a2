#pragma once
// Images of toolbars and buttons scaled to a window's dots per inch. A strip
// holds square images side by side (its width is a whole number of its
// height); black is its mask colour and becomes transparent. Images are
// read from files or Qt resources (":/...").
#include <QtGui/QImage>
#include <QtCore/QString>

#include <vector>

#include "KovlaUi.h"

// The strip's images at the height (0 or less: the strip's own) scaled from
// 96 dpi to the window's; none when the image cannot be read.
std::vector<QImage> LastSkalertBitmap(VinduId vindu, const QString& bilde, int hoyde);
// The image scaled to the window's dpi: at its own size (storrelse 0 or
// less) or as a square of the size.
QImage LastSkalertBilde(VinduId vindu, const QString& bilde, int storrelse);

// The same for a given dpi.
std::vector<QImage> SkalerBildestripe(const QImage& stripe, int hoyde, int dpi);
QImage SkalerBilde(const QImage& bilde, int storrelse, int dpi);
