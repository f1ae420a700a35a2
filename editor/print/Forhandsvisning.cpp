#include "Forhandsvisning.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

#include "CTirbo.h"
#include "GM_Geometri.h"
#include "Utskrift.h"

namespace {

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
    const double kx = 25.4 / std::max(c.dpiX, 1), ky = 25.4 / std::max(c.dpiY, 1);
    const double W = c.physicalWidth * kx, H = c.physicalHeight * ky;
    if (!(W > 0) || !(H > 0))
        return 0;
    // The sheet fitted and centred in the frame; y of millimetres upwards.
    const double s = std::min((ut.width() - 2) / W, (ut.height() - 2) / H);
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
    // The picture when the print window lies on it (within a pixel).
    const cSkjermbilde& sk = d.skjerm;
    bool kopiert = false;
    if (!sk.bilde.isNull() && kart.width() <= 30000 && kart.height() <= 30000) {
        const double* h8 = sk.hjorner.data();
        const double bA = h8[2] - h8[0], bN = h8[1] - h8[5];
        if (bA > 0 && bN > 0) {
            const double sx = sk.bilde.width() / bA, sy = sk.bilde.height() / bN;
            double minA = k[0], maxA = k[0], minN = k[1], maxN = k[1];
            for (int i = 1; i < 4; ++i) {
                minA = std::min(minA, k[2 * i]), maxA = std::max(maxA, k[2 * i]);
                minN = std::min(minN, k[2 * i + 1]), maxN = std::max(maxN, k[2 * i + 1]);
            }
            const QRectF kilde((minA - h8[0]) * sx, (h8[1] - maxN) * sy, (maxA - minA) * sx, (maxN - minN) * sy);
            if (kilde.left() >= -1 && kilde.top() >= -1 && kilde.right() <= sk.bilde.width() + 1 &&
                kilde.bottom() <= sk.bilde.height() + 1 && kilde.width() > 0 && kilde.height() > 0) {
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(kart, sk.bilde, kilde);
                kopiert = true;
            }
        }
    }
    if (!kopiert)
        p.drawRect(kart);
    if (d.tegnforklaring && d.tfOmraade && d.tfMstk > 0) {
        // Where the print puts it, by the print's own rule.
        cUtskriftVariabler v;
        v.PrintVindu = d.vindu;
        v.Mstk = M;
        v.ForskyvA = d.forskyvA;
        v.ForskyvN = d.forskyvN;
        v.HjKoord = d.hjKoord;
        v.HjKoordHoyde = d.hjKoordHoyde;
        v.Tittel = !d.tittel.empty();
        v.Titteltekst = d.tittel;
        v.TittelHoyde = d.tittelHoyde;
        v.TfMstk = d.tfMstk;
        v.TfForskyvA = d.tfForskyvA;
        v.TfForskyvN = d.tfForskyvN;
        v.TfTilArket = d.tfTilArket ? 1 : 0;
        const auto& o = *d.tfOmraade;
        if (const auto plass = TegnforklaringensPlass(c, v, o[2] - o[0], o[3] - o[1])) {
            const auto& r = plass->rekt;
            p.setPen(fvFarge(0x808080));
            p.setBrush(fvFarge(0xC0C0C0));
            p.drawRect(rekt(r[0], r[1], r[2], r[3]));
        }
    }
    p.setClipping(false);
    // The printable part: the right margin taken equal to the left, the top
    // equal to the bottom.
    QPen prikk(fvFarge(0x0000FF));
    prikk.setStyle(Qt::DotLine);
    p.setPen(prikk);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rekt(c.physicalOffsetX * kx, (c.physicalHeight - c.physicalOffsetY) * ky,
                    (c.physicalWidth - c.physicalOffsetX) * kx, c.physicalOffsetY * ky));
    return M;
}

std::optional<std::array<double, 4>> LesTegnforklaringOmraade(std::u16string_view fil)
{
    if (fil.empty())
        return std::nullopt;
    CTirbo base;
    std::array<double, 4> o{};
    if (!base.HO_GetOmr(fil, &o[0], &o[1], &o[2], &o[3]))
        return std::nullopt;
    return o;
}
