/*
 * Turns an image strip or a single image into images of the pixel size a given dpi calls for. The
 * two Last functions read the image, look up the window's dpi and hand both to the Skaler
 * functions, which need no window. An unreadable image travels through as a null QImage and comes
 * out as an empty result.
 */
#include "KovlaBilder.h"

#include <QtGui/QColor>

#include "Desktop.h"

namespace {

// length * dpi / 96, rounded half away from zero.
int skaler(int lengde, int dpi)
{
    // The 64-bit product keeps a large length from overflowing; 15 at 120 dpi gives (1800 + 48) /
    // 96 = 19.
    const int64_t v = static_cast<int64_t>(lengde) * dpi;
    return static_cast<int>(v >= 0 ? (v + 48) / 96 : -((-v + 48) / 96));
}

} // namespace

std::vector<QImage> SkalerBildestripe(const QImage& stripe, int hoyde, int dpi)
{
    std::vector<QImage> bilder;
    if (stripe.isNull() || stripe.height() <= 0)
        return bilder;
    // A strip narrower than its height counts 0 images and gives an empty list. At its own height
    // and 144 dpi, a 64 by 16 strip has 4 images of side 24.
    const int antall = stripe.width() / stripe.height();
    const int side = skaler(hoyde > 0 ? hoyde : stripe.height(), dpi);
    if (antall <= 0 || side <= 0)
        return bilder;
    QImage strukket = stripe.convertToFormat(QImage::Format_ARGB32)
                          .scaled(antall * side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Black is the mask colour.
    for (int y = 0; y < strukket.height(); ++y) {
        auto* linje = reinterpret_cast<QRgb*>(strukket.scanLine(y));
        for (int x = 0; x < strukket.width(); ++x)
            if ((linje[x] & 0x00FFFFFFu) == 0)
                linje[x] = 0;
    }
    for (int i = 0; i < antall; ++i)
        bilder.push_back(strukket.copy(i * side, 0, side, side));
    return bilder;
}

QImage SkalerBilde(const QImage& bilde, int storrelse, int dpi)
{
    if (bilde.isNull())
        return {};
    const int b = skaler(storrelse > 0 ? storrelse : bilde.width(), dpi);
    const int h = skaler(storrelse > 0 ? storrelse : bilde.height(), dpi);
    return bilde.scaled(b, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::vector<QImage> LastSkalertBitmap(VinduId vindu, const QString& bilde, int hoyde)
{
    return SkalerBildestripe(QImage(bilde), hoyde, plat::qt::dpiOf(static_cast<plat::qt::WindowId>(vindu)));
}

QImage LastSkalertBilde(VinduId vindu, const QString& bilde, int storrelse)
{
    return SkalerBilde(QImage(bilde), storrelse, plat::qt::dpiOf(static_cast<plat::qt::WindowId>(vindu)));
}
