/*
 * Paints a sketch of a printed sheet from the bottom up: grey ground, white sheet, the map, the
 * legend and the dotted outline of the printable part. The page's device pixels become millimetres
 * first, and those are fitted into the picture, so the later steps place things in millimetres on
 * the sheet. The scale is settled before the map, since both the map's size and the legend's place
 * depend on it. ForhandsvisTegnforklaring makes a function that gives the legend's place at that
 * scale.
 */
#include "Forhandsvisning.h"

#include <QtGui/QPainter>
#include <QtGui/QPolygonF>
#include <QtGui/QTransform>

#include <algorithm>
#include <cmath>

#include "GM_Geometri.h"
#include "Tegnforklaringsoppsett.h"
#include "Utskrift.h"

namespace {

// Red is the low byte: 0x80FFFF becomes red 255, green 255, blue 128, a light yellow.
QColor fvFarge(uint32_t colorref)
{
    return QColor(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                  static_cast<int>((colorref >> 16) & 0xFF));
}

} // namespace

double TegnForhandsvisning(QImage& ut, const cForhandsvisningData& d)
{
    QPainter p(&ut);
    p.fillRect(ut.rect(), fvFarge(0xC0C0C0));
    if (!d.side)
        return 0;
    const plat::qt::DeviceCaps& c = *d.side;
    // Millimetres per device pixel, 25.4 / 300 = 0.085 at 300 dpi; max keeps a resolution of 0
    // from dividing by zero.
    const double kx = 25.4 / std::max(c.dpiX, 1), ky = 25.4 / std::max(c.dpiY, 1);
    const double W = c.physicalWidth * kx, H = c.physicalHeight * ky;
    if (!(W > 0) || !(H > 0))
        return 0;
    // The sheet fitted and centred in the frame; y of millimetres upwards.
    const double s = std::min((ut.width() - 2) / W, (ut.height() - 2) / H);
    // A 210 x 297 mm sheet in a 212 x 299 picture gives s = 1 and x0 = 1; y0 = 298 is the sheet's
    // bottom edge.
    const double x0 = (ut.width() - W * s) / 2, y0 = (ut.height() + H * s) / 2;
    const auto px = [&](double xmm, double ymm) { return QPointF(x0 + xmm * s, y0 - ymm * s); };
    const auto rekt = [&](double xa, double ya, double xb, double yb) {
        return QRectF(px(std::min(xa, xb), std::max(ya, yb)), px(std::max(xa, xb), std::min(ya, yb)));
    };
    const QRectF ark = rekt(0, 0, W, H);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(ark);
    p.setClipRect(ark);

    const double* k = d.vindu.data();
    // The lower left corner is k[6], k[7]: from it to the lower right is the width, to the upper
    // left the height.
    const double d03 = GM_Avstand(k[6], k[7], k[4], k[5]), d01 = GM_Avstand(k[6], k[7], k[0], k[1]);
    double M = d.maalestokk;
    if (M == 0)
        M = TilpassetMaalestokk(d03, d01, W, H, d.forskyvA, d.forskyvN).value_or(0);
    p.setPen(fvFarge(0x00FFFF));
    p.setBrush(fvFarge(0x80FFFF));
    if (!(M > 0)) {
        // No room beside the shifts: the sheet only.
        p.setClipping(false);
        return 0;
    }
    const double w = d03 * 1000 / M, h = d01 * 1000 / M;
    const QRectF kart = rekt(d.forskyvA, d.forskyvN, d.forskyvA + w, d.forskyvN + h);
    // The picture when the print window lies on it (within a pixel): the
    // window's corners in the picture go to the map's corners on the sheet,
    // which turns the picture as the print turns the map.
    const cSkjermbilde& sk = d.skjerm;
    bool kopiert = false;
    if (!sk.bilde.isNull() && kart.width() <= 30000 && kart.height() <= 30000) {
        const double* h8 = sk.hjorner.data();
        // Terrain to picture: the upper left corner and the directions of
        // the picture's x and y axes.
        const double ux = (h8[2] - h8[0]) / sk.bilde.width(), uy = (h8[3] - h8[1]) / sk.bilde.width();
        const double vx = (h8[6] - h8[0]) / sk.bilde.height(), vy = (h8[7] - h8[1]) / sk.bilde.height();
        const double det = ux * vy - uy * vx;
        if (std::fabs(det) > 0) {
            const auto ibildet = [&](double e, double n) {
                const double de = e - h8[0], dn = n - h8[1];
                // The inverse of the two axes. With 0.5 m pixels and north up, a point 10 m east
                // and 20 m south of the corner gives x = 20, y = 40.
                return QPointF((de * vy - dn * vx) / det, (ux * dn - uy * de) / det);
            };
            QPolygonF kilde;
            bool paa = true;
            for (int i = 0; i < 4; ++i) {
                const QPointF q = ibildet(k[2 * i], k[2 * i + 1]);
                paa = paa && q.x() >= -1 && q.y() >= -1 && q.x() <= sk.bilde.width() + 1 &&
                      q.y() <= sk.bilde.height() + 1;
                kilde << q;
            }
            QTransform t;
            const QPolygonF maal = {kart.topLeft(), kart.topRight(), kart.bottomRight(), kart.bottomLeft()};
            if (paa && QTransform::quadToQuad(kilde, maal, t)) {
                p.save();
                // Set before the transform, since kart is in the preview's own pixels;
                // intersecting keeps the sheet's clip.
                p.setClipRect(kart, Qt::IntersectClip);
                p.setTransform(t, true);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(QPointF(0, 0), sk.bilde);
                p.restore();
                kopiert = true;
            }
        }
    }
    if (!kopiert)
        p.drawRect(kart);
    if (d.tegnforklaring)
        if (const auto r = d.tegnforklaring(M)) {
            p.setPen(fvFarge(0x808080));
            p.setBrush(fvFarge(0xC0C0C0));
            p.drawRect(rekt((*r)[0], (*r)[1], (*r)[2], (*r)[3]));
        }
    p.setClipping(false);
    // The printable part: the right margin taken equal to the left, the top
    // equal to the bottom.
    QPen prikk(fvFarge(0x0000FF));
    prikk.setStyle(Qt::DotLine);
    p.setPen(prikk);
    p.setBrush(Qt::NoBrush);
    // Device offsets count from the top and millimetres from the bottom, hence the height minus
    // the offset.
    p.drawRect(rekt(c.physicalOffsetX * kx, (c.physicalHeight - c.physicalOffsetY) * ky,
                    (c.physicalWidth - c.physicalOffsetX) * kx, c.physicalOffsetY * ky));
    return M;
}

std::function<std::optional<std::array<double, 4>>(double)>
ForhandsvisTegnforklaring(const plat::qt::DeviceCaps& side, const cUtskriftVariabler& v0,
                          std::shared_ptr<const cTfMaaling> maaling)
{
    // Copies of the page and the settings are held, so the function may outlive the arguments;
    // mutable lets each call write its scale into the kept copy. A null measurement gives no
    // legend.
    return [side, v = v0, m = std::move(maaling)](double M) mutable -> std::optional<std::array<double, 4>> {
        v.Mstk = M;
        const auto p = m ? TegnforklaringensPlass(side, v, *m) : std::nullopt;
        return p ? std::optional<std::array<double, 4>>(p->rekt) : std::nullopt;
    };
}
