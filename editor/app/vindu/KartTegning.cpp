/*
 * Holds the replaceable drawing hook, writes finished map pictures to a file, and paints the
 * picture shown when there is no data. The hook is shared between threads under g_krokLaas; the
 * other two work on the picture they are given.
 */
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
        // The hook is copied under the lock and called outside it, so a long drawing does not
        // block SettKartTegneKrok. The copy also keeps what the hook has captured alive if it is
        // replaced meanwhile.
        krok = g_krok;
    }
    return krok && krok(jobb);
}

void LagreKartbilde(const QImage& bilde)
{
    const char* fil = std::getenv("KOVLA_KARTBILDE");
    if (!fil || !*fil || bilde.isNull())
        return;
    // Written beside the target and renamed when complete, so that a half-written picture does not
    // appear under the real name. The format is named because the ending .tmp does not tell it.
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
    // The size must be set first, as the scale that fits this world into the window depends on it.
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

    // North grows upwards and pixel rows downwards, so the corner with the larger north value is
    // the top left one.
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
    // 5350912 is 0x51A600, that is red 0, green 166 and blue 81.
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
    // A lighter frame over the first, moved left and up by 62.5 world units, or 1.25 pixels at 50
    // units per pixel.
    p.drawRect(ramme.translated(-62.5 / mpp, -62.5 / mpp));
}
