#include "KartTegning.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <mutex>

#include "CTirbo.h"
#include "cVisning.h"

namespace {

std::mutex g_krokLaas;
KartTegneKrok g_krok;

bool avbrutt(const cKartTegneJobb& jobb)
{
    return jobb.avbrutt && jobb.avbrutt();
}

void tegnBase(cKartTegneJobb& jobb, CTirbo& base, QPainter& p, bool bakgrunn)
{
    const cVisning& v = *jobb.visning;
    const auto hjorner = v.HentVindu();
    const double vMinA = hjorner[0].x, vMaxA = hjorner[1].x;
    const double vMinN = hjorner[2].y, vMaxN = hjorner[0].y;

    const QColor linjefarge = bakgrunn ? QColor(150, 150, 150) : QColor(0, 0, 160);
    const QColor punktfarge = bakgrunn ? QColor(150, 150, 150) : QColor(200, 0, 0);
    const QColor tekstfarge = bakgrunn ? QColor(150, 150, 150) : QColor(0, 130, 0);
    QPen linjepenn(linjefarge, 1.0);
    linjepenn.setCosmetic(true);

    LC_BGR bgr;
    base.LC_InitNextBgr(&bgr);
    while (base.LC_NextBgr(&bgr, false)) {
        if (avbrutt(jobb))
            return;
        double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
        if (base.LC_GetGrWin(&bgr, &a0, &n0, &a1, &n1) && (a1 < vMinA || a0 > vMaxA || n1 < vMinN || n0 > vMaxN))
            continue;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        const int16_t navn = base.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
        if (navn < 0 || navn == L_HODE || antPkt <= 0)
            continue;
        QPolygonF linje;
        linje.reserve(antPkt);
        for (int32_t i = 1; i <= antPkt; ++i) {
            double a = 0, n = 0, x = 0, y = 0;
            base.LC_GetTK(i, &a, &n);
            v.TerrengTilPiksel(a, n, x, y);
            linje.append(QPointF(x, y));
        }
        switch (navn) {
        case L_PUNKT:
        case L_SVERM:
            p.setPen(Qt::NoPen);
            p.setBrush(punktfarge);
            for (const QPointF& q : linje)
                p.drawEllipse(q, 2.5, 2.5);
            break;
        case L_TEKST: {
            p.setPen(QPen(tekstfarge, 1.0));
            const QPointF q = linje.front();
            p.drawLine(q + QPointF(-3, 0), q + QPointF(3, 0));
            p.drawLine(q + QPointF(0, -3), q + QPointF(0, 3));
            break;
        }
        case L_FLATE:
        case L_MULTIFLATE: {
            // The border is drawn by its curves; the representative point
            // marks the area.
            p.setPen(QPen(linjefarge, 1.0));
            const QPointF q = linje.front();
            p.drawLine(q + QPointF(-2, -2), q + QPointF(2, 2));
            p.drawLine(q + QPointF(-2, 2), q + QPointF(2, -2));
            break;
        }
        default:
            p.setPen(linjepenn);
            p.setBrush(Qt::NoBrush);
            if (linje.size() == 1)
                p.drawPoint(linje.front());
            else
                p.drawPolyline(linje);
            break;
        }
    }
}

} // namespace

void SettKartTegneKrok(KartTegneKrok krok)
{
    std::lock_guard lock(g_krokLaas);
    g_krok = std::move(krok);
}

bool TegnKartMedKrok(cKartTegneJobb& jobb)
{
    KartTegneKrok krok;
    {
        std::lock_guard lock(g_krokLaas);
        krok = g_krok;
    }
    return krok && krok(jobb);
}

void TegnKart(cKartTegneJobb& jobb)
{
    if (!TegnKartMedKrok(jobb))
        TegnGruppeomriss(jobb);
}

void TegnGruppeomriss(cKartTegneJobb& jobb)
{
    if (!jobb.bilde || jobb.bilde->isNull() || !jobb.visning)
        return;
    QPainter p(jobb.bilde);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (jobb.bakgrunn)
        tegnBase(jobb, *jobb.bakgrunn, p, true);
    if (jobb.forgrunn)
        tegnBase(jobb, *jobb.forgrunn, p, false);
}

void LagreKartbilde(const QImage& bilde)
{
    const char* fil = std::getenv("KOVLA_KARTBILDE");
    if (!fil || !*fil || bilde.isNull())
        return;
    const std::string tmp = std::string(fil) + ".tmp";
    if (bilde.save(QString::fromStdString(tmp), "PNG"))
        std::rename(tmp.c_str(), fil);
    else
        std::remove(tmp.c_str());
}

void TegnStartbilde(QImage& bilde, std::u16string_view programnavn, std::u16string_view versjon)
{
    if (bilde.isNull())
        return;
    // The picture's own world: (-3000, -5000) to (27000, 21000).
    cVisning v;
    // In window units: a painter on a picture with a pixel ratio scales.
    const QSizeF storrelse = bilde.deviceIndependentSize();
    v.SettStorrelse(static_cast<int32_t>(std::lround(storrelse.width())),
                    static_cast<int32_t>(std::lround(storrelse.height())));
    v.ZoomTil(-3000, -5000, 27000, 21000, 0.0);
    const auto px = [&](double a, double n) {
        double x = 0, y = 0;
        v.TerrengTilPiksel(a, n, x, y);
        return QPointF(x, y);
    };
    const double mpp = v.MeterPerPiksel();
    // Sizes in world units become pixels through the window's scale.
    const auto str = [&](double w) { return std::max(1.0, w / mpp); };

    QPainter p(&bilde);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(bilde.rect(), Qt::white);

    const QRectF ramme(px(4200, 12700), px(19200, 3000));
    // In place of the picture: a quiet map-coloured field.
    QLinearGradient g(ramme.topLeft(), ramme.bottomRight());
    g.setColorAt(0.0, QColor(0xd8, 0xe8, 0xd0));
    g.setColorAt(1.0, QColor(0xb8, 0xd4, 0xe8));
    p.fillRect(ramme, g);

    // Colours are 0x00BBGGRR values.
    const auto farge = [](uint32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); };

    QFont navnFont(QStringLiteral("Comic Sans MS"));
    navnFont.setPixelSize(static_cast<int>(std::max(8.0, str(1800))));
    navnFont.setWeight(QFont::Black);
    const QString navn = QString::fromUtf16(programnavn.data(), static_cast<qsizetype>(programnavn.size()));
    QPainterPath sti;
    const double w = QFontMetricsF(navnFont).horizontalAdvance(navn);
    // Centred over the picture.
    sti.addText(px(11700, 9575) - QPointF(w / 2.0, 0), navnFont, navn);
    p.setPen(QPen(farge(5350912), std::max(1.0, str(60)), Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    p.setBrush(farge(15462630));
    p.drawPath(sti);

    QFont versjonFont(QStringLiteral("Consolas"));
    versjonFont.setStyleHint(QFont::Monospace);
    versjonFont.setPixelSize(static_cast<int>(std::max(6.0, str(450))));
    p.setFont(versjonFont);
    p.setPen(farge(2105376));
    p.drawText(px(10800, 6000),
               QString::fromUtf16(versjon.data(), static_cast<qsizetype>(versjon.size())));

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(farge(10526880), str(100), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(ramme);
    p.setPen(QPen(farge(12632256), str(100), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(ramme.translated(-62.5 / mpp, -62.5 / mpp));
}
