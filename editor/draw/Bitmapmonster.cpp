// Areas filled with a bitmap pattern ("...MØNSTER BMP n"): the bitmap repeated
// from the device's origin over the visible part of the area, clipped to the
// area. A two-colour bitmap draws its dark pixels in the drawing colour and
// leaves the others; a colour bitmap is drawn as it is.
#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "CTirbo.h"
#include "GH_Tegner.h"
#include "ImageBuffer.h"
#include "Surface.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

QImage TR_Monsterflis(const QImage& bitmap, uint32_t farge, int32_t x0, int32_t y0, int32_t bredde, int32_t hoyde)
{
    QImage ut(std::max(bredde, 0), std::max(hoyde, 0), QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull() || ut.isNull())
        return ut;
    ut.fill(Qt::transparent);
    const bool toFarger = bitmap.depth() == 1 || (bitmap.colorCount() > 0 && bitmap.colorCount() <= 2);
    const QImage kilde = bitmap.convertToFormat(QImage::Format_ARGB32);
    const int bw = kilde.width(), bh = kilde.height();
    const QRgb tegn = qRgb(static_cast<int>(farge & 0xFF), static_cast<int>((farge >> 8) & 0xFF),
                           static_cast<int>((farge >> 16) & 0xFF));
    for (int y = 0; y < ut.height(); ++y) {
        const int sy = ((y0 + y) % bh + bh) % bh;
        const auto* rad = reinterpret_cast<const QRgb*>(kilde.constScanLine(sy));
        auto* mal = reinterpret_cast<QRgb*>(ut.scanLine(y));
        for (int x = 0; x < ut.width(); ++x) {
            const QRgb p = rad[((x0 + x) % bw + bw) % bw];
            if (toFarger)
                mal[x] = qGray(p) < 128 ? tegn : 0;
            else
                mal[x] = qPremultiply(p);
        }
    }
    return ut;
}

void cTegneregler::TegnBitmapmonster(const QImage& bitmap, uint32_t farge)
{
    cTegneflate* f = m_pFlate ? m_pFlate : m_pMotor->HentFlate();
    // With masks the mask clip stays in force under the pattern.
    KlippFlate(m_MaskePass.iBruk);
    LC_BGR bgr;
    double B[4] = {}, V[4] = {};
    if (f && m_pBase->LC_GetCurBgr(&bgr) && m_pBase->LC_GetGrWin(&bgr, &B[0], &B[1], &B[2], &B[3]) &&
        Vindu(&V[0], &V[1], &V[2], &V[3])) {
        const double a0 = std::max(B[0], V[0]), n0 = std::max(B[1], V[1]);
        const double a1 = std::min(B[2], V[2]), n1 = std::min(B[3], V[3]);
        float px[4], py[4];
        const double xs[4] = {a0, a1, a1, a0}, ys[4] = {n0, n0, n1, n1};
        bool ok = a0 < a1 && n0 < n1;
        for (int i = 0; i < 4 && ok; ++i)
            ok = f->TerrengTilPikselFlyt(xs[i], ys[i], &px[i], &py[i]);
        if (ok) {
            // Kept to a sane size whatever the view: the window plus a margin.
            const auto klem = [](float v) { return static_cast<int32_t>(std::clamp(v, -16384.0f, 16384.0f)); };
            const int32_t x0 = klem(std::floor(*std::min_element(px, px + 4)));
            const int32_t x1 = klem(std::ceil(*std::max_element(px, px + 4)));
            const int32_t y0 = klem(std::floor(*std::min_element(py, py + 4)));
            const int32_t y1 = klem(std::ceil(*std::max_element(py, py + 4)));
            const plat::qt::ImageBuffer flis(TR_Monsterflis(bitmap, farge, x0, y0, x1 - x0, y1 - y0));
            std::lock_guard laas(m_pMotor->Laas());
            if (plat::qt::Surface* dc = m_pMotor->HentTegneDc(); dc && !flis.isNull() && x1 > x0 && y1 > y0)
                dc->alphaBlend(plat::qt::Rect{x0, y0, x1, y1}, flis, plat::qt::Rect{0, 0, x1 - x0, y1 - y0}, 255, true);
        }
    }
    GjenopprettFlateklipp(m_MaskePass.iBruk);
}
