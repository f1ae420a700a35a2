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
#include "StartBilde.h"
#include "Surface.h"
#include "cTegneflate.h"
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
    // In window units: a painter on a picture with a pixel ratio scales.
    const QSizeF storrelse = bilde.deviceIndependentSize();
    plat::qt::Surface dc(bilde);
    cTegneflate flate;
    flate.Opprett(&dc,
                  plat::qt::Rect{0, 0, static_cast<int32_t>(std::lround(storrelse.width())),
                                 static_cast<int32_t>(std::lround(storrelse.height()))},
                  kFlateGittOpplosning, 96.0 / 0.0254, nullptr);
    StartBilde(&flate, programnavn, versjon);
}
