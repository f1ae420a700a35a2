#include "StartBilde.h"

#include <QtCore/QString>
#include <QtGui/QImageReader>

#include <cmath>
#include <mutex>
#include <set>
#include <string>

#include "GH_Intern.h"
#include "GH_Tegner.h"
#include "ImageBuffer.h"
#include "Notify.h"
#include "cTegneflate.h"

namespace {

// The bitmap's rectangle, the frame round it and the texts, in the picture's
// own world units.
constexpr double kStartVest = 4200, kStartSor = 3000, kStartOst = 19200, kStartNord = 12700;
// The most of the reader's text the box shows.
constexpr size_t kStartMaksFeiltekst = 500;

void startRamme(GH_Tegner& m, double forskyvX, double forskyvY)
{
    const double xs[5] = {kStartVest, kStartOst, kStartOst, kStartVest, kStartVest};
    const double ys[5] = {kStartSor, kStartSor, kStartNord, kStartNord, kStartSor};
    double x[5], y[5];
    for (int i = 0; i < 5; ++i) {
        x[i] = xs[i] + forskyvX;
        y[i] = ys[i] + forskyvY;
    }
    m.GH_TegnLinjer(5, x, y);
}

} // namespace

QImage LastStartbilde(std::u16string_view kilde)
{
    const QString navn = QString::fromStdU16String(std::u16string(kilde));
    QImageReader leser(navn);
    QImage bilde = leser.read();
    if (!bilde.isNull())
        return bilde;
    // Told once for each source: every redraw of an empty window asks again.
    static std::mutex laas;
    static std::set<std::u16string> meldt;
    {
        std::lock_guard l(laas);
        if (!meldt.emplace(kilde).second)
            return {};
    }
    std::u16string tekst = leser.errorString().toStdU16String();
    if (tekst.size() > kStartMaksFeiltekst)
        tekst.resize(kStartMaksFeiltekst);
    plat::notify({plat::NotifyKind::Warning, u"KOVLA, feil fra LoadImage", tekst, plat::NotifyButtons::Ok,
                  plat::NotifyAnswer::Ok});
    return {};
}

void StartBilde(cTegneflate* flate, std::u16string_view programnavn, std::u16string_view versjon,
                const QImage& bitmap)
{
    GH_Tegner* m = flate ? flate->HentTegner() : nullptr;
    if (!m || !flate->HentVisning() || !m->HentTegneDc())
        return;
    std::lock_guard lock(m->Laas());
    flate->SettTransformasjon(-3000, 21000, 27000, 21000.0, 27000.0, -5000.0, -3000.0, -5000.0, 0, 5, 1);
    const int64_t d = std::max<int64_t>(1, std::llround(flate->HentMaalestokkfaktor()));
    const auto storrelse = [d](int64_t a, int64_t b) { return gh::MulDiv(a, b, d); };

    // The whole window white; no outline.
    double h[8];
    flate->HentVindu(&h[0], &h[1], &h[2], &h[3], &h[4], &h[5], &h[6], &h[7]);
    m->GH_LagPenn(0, 0x200, 0x1000, 0, 1, plat::qt::kInvalidColor, 0, 0, nullptr);
    m->GH_VelgPensel(plat::qt::Brush::solid(0xFFFFFF));
    double minX = h[0], maxX = h[0], minY = h[1], maxY = h[1];
    for (int i = 2; i < 8; i += 2) {
        minX = std::min(minX, h[i]), maxX = std::max(maxX, h[i]);
        minY = std::min(minY, h[i + 1]), maxY = std::max(maxY, h[i + 1]);
    }
    m->GH_FyllRektangel(minX, minY, maxX, maxY, 0xFFFFFF, 0);
    if (bitmap.isNull())
        return;

    // The bitmap stretched into its rectangle.
    {
        const plat::qt::ImageBuffer kilde(bitmap);
        GH_Bildepost post;
        post.bitmap = &kilde;
        const double xs[5] = {kStartVest, kStartOst, kStartOst, kStartVest, kStartVest};
        const double ys[5] = {kStartNord, kStartNord, kStartSor, kStartSor, kStartNord};
        std::copy(std::begin(xs), std::end(xs), post.hjorneX);
        std::copy(std::begin(ys), std::end(ys), post.hjorneY);
        post.interpolasjon = 1;
        m->GH_TegnBildeGdi(post);
    }

    // The program's name, measured, filled and outlined, its top at 9575.
    // It is as wide as most of the bitmap: right-aligned at 13925 - w/2 it
    // would stand mostly left of the picture, so it stands in the bitmap's
    // middle, its left end at the middle less half its width.
    constexpr int32_t kStartNavnJustering = 0; // left, top
    m->GH_SettBakgrunnsmodus(1);
    m->GH_LagFont(u"Comic Sans MS", storrelse(2400, 80000), 0, 0, 0, 0, 1000, 0, 12750722, kStartNavnJustering, 0,
                  1.0);
    double w = 0;
    m->GH_TekstBredde(&w, programnavn);
    m->GH_LagFont(u"Comic Sans MS", storrelse(2400, 80000), 0, 0, 0, 0, 1000, 0, 15462630, kStartNavnJustering, 0,
                  1.0);
    const double x = (kStartVest + kStartOst) / 2 - w / 2, y = 9575;
    m->GH_TegnTekst(x, y, programnavn, 0);
    m->GH_LagPenn(0, 0x200, 0x1000, static_cast<uint32_t>(storrelse(2600, 3500)), 0, 5350912, 0, 0, nullptr);
    m->GH_TegnTekstOmriss(x, y, programnavn);

    m->GH_LagFont(u"Consolas", storrelse(310, 100000), 0, 0, 0, 0, 400, 0, 2105376, 0, 0, 1.0);
    m->GH_TegnTekst(10800, 6000, versjon, 0);

    // Square ends, mitred joins.
    const auto ramme = static_cast<uint32_t>(storrelse(3200, 3000));
    m->GH_LagPenn(0, 0x100, 0x2000, ramme, 0, 10526880, 0, 0, nullptr);
    startRamme(*m, 0, 0);
    m->GH_LagPenn(0, 0x100, 0x2000, ramme, 0, 12632256, 0, 0, nullptr);
    startRamme(*m, -62.5, 62.5);
}
