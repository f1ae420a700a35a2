#include "KartTegning.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <mutex>

#include "DurableFile.h"
#include "StartBilde.h"
#include "Surface.h"
#include "cTegneflate.h"
#include "cVisning.h"

namespace {

std::mutex g_krokLaas;
KartTegneKrok g_krok;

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

void LagreKartbilde(const QImage& bilde)
{
    const char* fil = std::getenv("KOVLA_KARTBILDE");
    if (!fil || !*fil || bilde.isNull())
        return;
    plat::DurableFile ny;
    std::error_code ec;
    if (ny.openForPath(fil, ec) && bilde.save(QString::fromStdString(ny.path().string()), "PNG"))
        ny.commit(ec);
}

void TegnStartbilde(QImage& bilde, std::u16string_view programnavn, std::u16string_view versjon,
                    std::u16string_view kilde)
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
    StartBilde(&flate, programnavn, versjon, LastStartbilde(kilde));
}
