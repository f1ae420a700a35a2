/*
 * Keeps one mutex-guarded list of marks in terrain coordinates and paints it through a mapping the
 * caller supplies, so a mark needs no update when the view changes. The adders build a KM_Merke
 * and end in kmLeggTil; removals erase by tag or by file name. Changes are made under the lock,
 * which is released before KM_Vis asks for the window to be shown. KM_Tegn and the getters read
 * the list under the same lock.
 */
#include "Kontrollmerker.h"

#include <QtGui/QPainter>
#include <QtGui/QPolygonF>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

#include "CTirbo.h"
#include "cLaanSkjermDC.h"

namespace {

// Built on the first call, so the store works whatever order static objects in other files are
// initialised in.
std::mutex& kmLaas()
{
    static std::mutex m;
    return m;
}

std::vector<KM_Merke>& kmMerker()
{
    static std::vector<KM_Merke> v;
    return v;
}

// The inner block ends the lock before KM_Vis: the mutex is not recursive, and a repaint reaching
// KM_Tegn on this thread would deadlock. The request is the throttled kind, so adding many marks
// does not repaint for each.
void kmLeggTil(KM_Merke m)
{
    {
        std::lock_guard lock(kmLaas());
        kmMerker().push_back(std::move(m));
    }
    KM_Vis(false);
}

void kmLeggTilSymbol(double ost, double nord, int16_t symbol, int32_t storrelse, uint32_t rgb, std::u16string fil)
{
    KM_Merke m;
    m.punkt = {QPointF(ost, nord)};
    m.rgb = rgb & 0xFFFFFF;
    // A negative symbol would make ErSymbol false and turn the mark into a line, so it becomes 0,
    // the circle.
    m.symbol = std::max<int16_t>(symbol, 0);
    m.storrelse = std::max(storrelse, 0);
    m.fil = std::move(fil);
    kmLeggTil(std::move(m));
}

void kmLeggTilLinje(std::vector<QPointF> punkt, uint32_t rgb, int32_t bredde, int64_t merkelapp, std::u16string fil)
{
    // KM_Tegn reads punkt[0] of a symbol unchecked, and a line without points shows nothing, so no
    // empty mark enters the store.
    if (punkt.empty())
        return;
    KM_Merke m;
    m.punkt = std::move(punkt);
    m.rgb = rgb & 0xFFFFFF;
    m.bredde = std::max(bredde, 0);
    m.merkelapp = merkelapp;
    m.fil = std::move(fil);
    kmLeggTil(std::move(m));
}

// gx and gy are half extents in pixels around s. With both at 10 the full square is 20 pixels a
// side, while the small one runs from -4 to +4, 8 a side. A number without a case, such as 2,
// gives the plus.
void kmSymbol(QPainter& p, QPointF s, double gx, double gy, int16_t symbol)
{
    auto strek = [&](double ax, double ay, double bx, double by) {
        p.drawLine(QPointF(s.x() + ax, s.y() + ay), QPointF(s.x() + bx, s.y() + by));
    };
    auto kryss = [&] {
        strek(-gx, gy, gx, -gy);
        strek(-gx, -gy, gx, gy);
    };
    auto pluss = [&] {
        strek(0, -gy, 0, gy);
        strek(-gx, 0, gx, 0);
    };
    switch (symbol) {
    case KM_SIRKEL: p.drawEllipse(s, gx, gy); break;
    case KM_LITEN_FIRKANT: p.drawRect(QRectF(s.x() - gx / 2.5, s.y() - gy / 2.5, gx / 1.25, gy / 1.25)); break;
    case KM_STJERNE:
        kryss();
        pluss();
        break;
    case KM_FIRKANT: p.drawRect(QRectF(s.x() - gx, s.y() - gy, 2 * gx, 2 * gy)); break;
    case KM_KRYSS: kryss(); break;
    case KM_RUTER:
        p.drawPolygon(QPolygonF({QPointF(s.x() - gx, s.y()), QPointF(s.x(), s.y() + gy), QPointF(s.x() + gx, s.y()),
                                 QPointF(s.x(), s.y() - gy)}));
        break;
    default: pluss(); break;
    }
}

} // namespace

void KM_Nullstill()
{
    {
        std::lock_guard lock(kmLaas());
        kmMerker().clear();
    }
    KM_Vis(true);
}

void KM_LeggTilLinje(std::vector<QPointF> punkt, uint32_t rgb, int32_t bredde, int64_t merkelapp)
{
    kmLeggTilLinje(std::move(punkt), rgb, bredde, merkelapp, {});
}

void KM_Fjern(int64_t merkelapp)
{
    // Findings carry tag 0, so letting it through would erase all of them.
    if (merkelapp == 0)
        return;
    size_t fjernet = 0;
    {
        std::lock_guard lock(kmLaas());
        fjernet = std::erase_if(kmMerker(), [merkelapp](const KM_Merke& m) { return m.merkelapp == merkelapp; });
    }
    if (fjernet > 0)
        KM_Vis(true);
}

void KM_LeggTilSymbol(double ost, double nord, int16_t symbol, int32_t storrelse, uint32_t rgb)
{
    kmLeggTilSymbol(ost, nord, symbol, storrelse, rgb, {});
}

void KM_LeggTilGruppe(CTirbo& base, int32_t fra, int32_t til, uint32_t rgb, int32_t bredde, int16_t punktSymbol,
                      int32_t punktStorrelse, int64_t merkelapp)
{
    std::vector<QPointF> punkt;
    const int32_t ant = base.LC_AntPkt();
    // Point numbers start at 1 and the range is cut to the buffer: 0..10 in a group of 4 points
    // gives 1..4. An empty range adds no mark.
    for (int32_t i = std::max(fra, 1); i <= std::min(til, ant); ++i) {
        double e = 0, n = 0;
        base.LC_GetTK(i, &e, &n);
        punkt.emplace_back(e, n);
    }
    // Stays empty when there is no current group or no file name; KM_FjernFil then leaves the mark
    // alone.
    std::u16string fil;
    LC_BGR bgr;
    if (base.LC_GetCurBgr(&bgr) && bgr.pFil)
        if (const char16_t* navn = base.LC_GetFiNa(bgr.pFil))
            fil = navn;
    if (punkt.size() == 1 && merkelapp == 0)
        kmLeggTilSymbol(punkt[0].x(), punkt[0].y(), punktSymbol, punktStorrelse, rgb, std::move(fil));
    else
        kmLeggTilLinje(std::move(punkt), rgb, bredde, merkelapp, std::move(fil));
}

void KM_Vis(bool straks)
{
    // Shared by all callers and threads, in milliseconds of the steady clock. After a refresh at
    // 1000, a throttled call at 1200 is dropped and one at 1250 passes. When several threads pass
    // the time test together, the exchange lets one through. An immediate call also restarts the
    // interval.
    static std::atomic<int64_t> sist{0};
    const int64_t naa =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    if (!straks) {
        int64_t forrige = sist.load();
        if (naa - forrige < 250 || !sist.compare_exchange_strong(forrige, naa))
            return;
    } else {
        sist.store(naa);
    }
    SkjermTegnet();
}

std::vector<KM_Merke> KM_Merker()
{
    // Held until the returned copy is made, so the caller can walk it while other threads add
    // marks.
    std::lock_guard lock(kmLaas());
    return kmMerker();
}

std::vector<std::u16string> KM_Filer()
{
    std::vector<std::u16string> filer;
    std::lock_guard lock(kmLaas());
    for (const KM_Merke& m : kmMerker())
        if (!m.fil.empty() && std::find(filer.begin(), filer.end(), m.fil) == filer.end())
            filer.push_back(m.fil);
    return filer;
}

void KM_FjernFil(std::u16string_view fil)
{
    // An empty name would match every mark that belongs to no file.
    if (fil.empty())
        return;
    size_t fjernet = 0;
    {
        std::lock_guard lock(kmLaas());
        fjernet = std::erase_if(kmMerker(), [fil](const KM_Merke& m) { return m.fil == fil; });
    }
    if (fjernet > 0)
        KM_Vis(true);
}

void KM_Tegn(QPainter& p, const std::function<QPointF(double, double)>& tilPiksel, double pikslerPerMm)
{
    // Held for the whole drawing, so tilPiksel must not call back into the store.
    std::lock_guard lock(kmLaas());
    if (kmMerker().empty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    // Sizes are hundredths of a millimetre. At 4 pixels per millimetre a symbol of 500 reaches 10
    // pixels each way, and one of 100 is raised from 2 to 3.
    const double perHundredel = pikslerPerMm / 100.0;
    for (const KM_Merke& m : kmMerker()) {
        const QColor farge(static_cast<int>((m.rgb >> 16) & 0xFF), static_cast<int>((m.rgb >> 8) & 0xFF),
                           static_cast<int>(m.rgb & 0xFF));
        if (m.ErSymbol()) {
            // Half the size each way, never smaller than a few pixels.
            const double g = std::max(m.storrelse * perHundredel * 0.5, 3.0);
            p.setPen(QPen(farge, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            kmSymbol(p, tilPiksel(m.punkt[0].x(), m.punkt[0].y()), g, g, m.symbol);
            continue;
        }
        QPolygonF linje;
        for (const QPointF& q : m.punkt)
            linje << tilPiksel(q.x(), q.y());
        p.setPen(QPen(farge, std::max(m.bredde * perHundredel, 1.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(linje);
    }
    p.restore();
}
