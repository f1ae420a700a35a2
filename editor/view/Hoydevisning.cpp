/*
 * Computes and draws height data: the profile of the current group, the crossings of a clicked
 * line with the foreground's groups, and a side picture of a map window. A job takes a number from
 * the shared state, computes into objects of its own and publishes them under that number; a newer
 * number makes the result stale and it is dropped. The state's fields sit behind one mutex, apart
 * from the atomic job number, which loops can poll without locking. The section tool at the end
 * collects the line with an inverting rubber band and queues the section job with copies of the
 * points.
 */
#include "Hoydevisning.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"
#include "GruppeFilter.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "LangJobb.h"
#include "Notify.h"
#include "Strikk.h"
#include "UT_Format.h"
#include "VisJobb.h"
#include "cAktGruppe.h"
#include "cTegneflate.h"

namespace {

const QColor kHvRutenett = QColor::fromRgbF(0.4667f, 0.5333f, 0.6f, 0.8f);
const QColor kHvRod = QColor::fromRgbF(1, 0, 0, 1);
// Marks a stretch where at least one end has no height, in the graph as well as in the side view.
const QColor kHvSand = QColor::fromRgbF(0.9569f, 0.6431f, 0.3765f, 1);
const QColor kHvMorkeblaa = QColor::fromRgbF(0, 0, 0.75f, 1);
// Replaces kHvMorkeblaa in the side view for lines that have one height for the whole group.
const QColor kHvMarineblaa = QColor::fromRgbF(0, 0, 0.5f, 1);
const QColor kHvMagenta = QColor::fromRgbF(1, 0, 1, 1);

void hvMeldingstekster()
{
    // The text is registered once, however many sections run into the limit.
    static std::once_flag gjort;
    static constexpr HL_Tekst kTekster[] = {{917, u"2,For mange punkter i profil, avbryter!"}};
    std::call_once(gjort, [] { HL_LeggTilTekster(kTekster); });
}

void hvBoks(std::u16string_view tekst)
{
    plat::notify({plat::NotifyKind::Info, u"Kovla melding", std::u16string(tekst), plat::NotifyButtons::Ok,
                  plat::NotifyAnswer::Ok});
}

QPen hvPenn(const QColor& c, double bredde)
{
    QPen p(c, bredde);
    // Qt's default square cap would lengthen a line by half the pen width at both ends: the 3 unit
    // height marks, drawn with a 2 unit pen, would become 5 wide.
    p.setCapStyle(Qt::FlatCap);
    return p;
}

} // namespace

// ---- the graph

ViProfilGraf ViBeregnGraf(const ViProfil& p)
{
    // Example: 200 long with heights 10 to 20 gives venstre -1, hoyre 201, bunn 9.9 and topp 20.1,
    // a margin of half a percent at the sides and one percent above and below. Without heights the
    // margins stay 0, so harHoyder must be checked before scaling by them.
    ViProfilGraf g;
    for (size_t i = 1; i < p.punkter.size(); ++i)
        g.lengde += GM_Avstand(p.punkter[i - 1].ost, p.punkter[i - 1].nord, p.punkter[i].ost, p.punkter[i].nord);
    for (const ViProfilpunkt& q : p.punkter) {
        if (q.hoyde == kViIngenHoyde)
            continue;
        // harHoyder also tells whether a first height has been seen, so it is set after both
        // tests. Starting from the default 0 instead would pull the range down to 0 for heights of
        // 10 to 20.
        if (!g.harHoyder || q.hoyde < g.min)
            g.min = q.hoyde;
        if (!g.harHoyder || q.hoyde > g.max)
            g.max = q.hoyde;
        g.harHoyder = true;
    }
    if (!g.harHoyder)
        return g;
    // A flat profile gets a range of its own, 50 becoming 49 to 51, since the drawing divides by
    // the height difference.
    if (g.min == g.max) {
        g.min = g.max - 1;
        g.max = g.max + 1;
    }
    // One point, or points on the same spot, would otherwise give a width of 0 to divide by.
    if (g.lengde == 0)
        g.lengde = 0.0001;
    g.venstre = -g.lengde / 200;
    g.hoyre = g.lengde + g.lengde / 200;
    const double d = g.max - g.min;
    g.bunn = g.min - d / 100;
    g.topp = g.max + d / 100;
    return g;
}

void ViTegnRutenett(QPainter& p, double b, double h)
{
    p.fillRect(QRectF(0, 0, b, h), Qt::white);
    p.setPen(hvPenn(kHvRutenett, 0.5));
    for (int i = 1; i <= 9; ++i) {
        p.drawLine(QPointF(0, h * i / 10), QPointF(b, h * i / 10));
        p.drawLine(QPointF(b * i / 10, 0), QPointF(b * i / 10, h));
    }
    p.setPen(hvPenn(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen width, so that the 1 unit frame lies wholly inside the picture.
    p.drawRect(QRectF(0.5, 0.5, b - 1, h - 1));
}

void ViTegnProfil(QPainter& p, double b, double h, const ViProfil& profil, const ViProfilGraf& g)
{
    if (!g.harHoyder || profil.punkter.empty())
        return;
    p.setRenderHint(QPainter::Antialiasing, true);
    // Units per metre of ground and of height, chosen separately, so slopes are not to scale. With
    // b = 404 and a graph from -1 to 201, sx is 2 and the first point lands at x = 2.
    const double sx = b / (g.hoyre - g.venstre), sy = h / (g.topp - g.bunn);
    std::vector<QPointF> xy;
    std::vector<bool> har;
    double s = 0;
    for (size_t i = 0; i < profil.punkter.size(); ++i) {
        const ViProfilpunkt& q = profil.punkter[i];
        // The same running sum as in ViBeregnGraf, so the last point ends at g.lengde.
        if (i > 0)
            s += GM_Avstand(profil.punkter[i - 1].ost, profil.punkter[i - 1].nord, q.ost, q.nord);
        // The flag is kept beside the position, because a point placed on the floor can't be told
        // from a real height there afterwards.
        const bool hoyde = q.hoyde != kViIngenHoyde;
        // A point without height sits on the graph's floor.
        xy.emplace_back((s - g.venstre) * sx, hoyde ? (g.topp - q.hoyde) * sy : h);
        har.push_back(hoyde);
    }
    // Lines first, then height marks, then the current point, so that the later ones lie on top.
    for (size_t i = 1; i < xy.size(); ++i) {
        const bool begge = har[i - 1] && har[i];
        p.setPen(hvPenn(begge ? kHvRod : kHvSand, begge ? 0.6 : 0.5));
        p.drawLine(xy[i - 1], xy[i]);
    }
    p.setPen(hvPenn(kHvMorkeblaa, 2));
    for (size_t i = 0; i < xy.size(); ++i)
        if (har[i])
            p.drawLine(QPointF(xy[i].x() - 1.5, xy[i].y()), QPointF(xy[i].x() + 1.5, xy[i].y()));
    for (size_t i = 1; i < xy.size(); ++i) {
        // gjeldendePunkt counts from 1 and i from 0: i = 4 is point 5, and 0 matches nothing.
        if (static_cast<int32_t>(i + 1) != profil.gjeldendePunkt || !har[i])
            continue;
        p.setPen(hvPenn(Qt::black, 0.5));
        p.setBrush(kHvRod);
        p.drawRect(QRectF(QPointF(xy[i].x() - 2.5, xy[i].y() - 2.5), QPointF(xy[i].x() + 3.5, xy[i].y() + 3.5)));
    }
}

// ---- the computations

std::shared_ptr<ViProfil> ViBeregnGruppeprofil()
{
    // Failure gives an empty profile, never a null pointer, so callers can look at its points
    // without a test.
    auto profil = std::make_shared<ViProfil>();
    cAktGruppe& akt = AktGruppe();
    CTirbo* base = nullptr;
    LC_BGR bgr;
    LC_GR_PARA para;
    int32_t pnr = 0;
    if (!akt.LesGruppe() || !akt.Hent(&base, &bgr, &para, &pnr) || !base)
        return profil;
    profil->gjeldendePunkt = pnr;
    const int32_t n = base->LC_AntPkt();
    // A negative count would turn into a huge size_t.
    profil->punkter.reserve(static_cast<size_t>(std::max(n, 0)));
    // Points in the base are numbered from 1 to n, both ends included.
    for (int32_t i = 1; i <= n; ++i) {
        ViProfilpunkt q;
        base->LC_GetTK(i, &q.ost, &q.nord);
        q.hoyde = base->LC_GetHoyde(i);
        profil->punkter.push_back(q);
    }
    return profil;
}

// Cuts the line one segment at a time: three points give two segments. For a segment it searches
// the groups near it, tests their stretches for a crossing and sorts what was found. A stop or an
// overflow empties the whole list, also the segments already finished, and sets the matching flag.
ViSnittSvar ViBeregnHoydesnitt(const std::vector<double>& ost, const std::vector<double>& nord,
                               const std::function<bool()>& stopp, int32_t maks)
{
    ViSnittSvar svar;
    std::vector<ViProfilpunkt>& ut = svar.profil->punkter;
    CTirbo* fg = GF_Framgrunnsbase();
    if (!fg)
        return svar;
    const auto avbrutt = [&] { return stopp && stopp(); };
    for (size_t i = 0; i + 1 < ost.size() && i + 1 < nord.size(); ++i) {
        const double e1 = ost[i], n1 = nord[i], e2 = ost[i + 1], n2 = nord[i + 1];
        LC_GEOSOK sok;
        // The segment may run in any direction, so the box is built from the smaller and larger
        // values. A group in the box need not cross the line; the segment test below decides.
        fg->LC_SokOmr(&sok, std::min(e1, e2), std::min(n1, n2), std::max(e1, e2), std::max(n1, n2));
        // Where this segment's crossings begin. The sort covers just these, so the segments stay
        // in the order of the line.
        const size_t start = ut.size();
        LC_BGR g;
        bool forste = true;
        for (bool har = ForsteGyldigeGruppe(&sok, &g); har && !svar.forMange; har = NesteGyldigeGruppe(&sok, &g)) {
            if (forste) {
                HL_StatusInfo(u"     0 profilpunkter beregnet.");
                forste = false;
            }
            // Asked once per group, so a group already begun is worked through before a stop takes
            // effect.
            if (avbrutt()) {
                svar.avbrutt = true;
                break;
            }
            LC_GR_PARA para;
            if (!fg->LC_RxGrRec(&g, LC_LES_RB, &para) || para.lAntPkt < 2)
                continue;
            const int32_t antall = para.lAntPkt;
            int32_t j = 1;
            while (j < antall && !svar.forMange) {
                double aj = 0, nj = 0;
                fg->LC_GetTK(j, &aj, &nj);
                int32_t k = j + 1;
                double ak = 0, nk = 0;
                // Passes over points lying on point j. If 1 and 2 coincide and 3 lies apart, the
                // stretch is 1 to 3 and the next one starts at 3.
                for (; k <= antall; ++k) {
                    fg->LC_GetTK(k, &ak, &nk);
                    if (std::abs(ak - aj) > 1e-6 || std::abs(nk - nj) > 1e-6)
                        break;
                }
                // The rest of the group lies on point j, so there is no stretch left.
                if (k > antall)
                    break;
                const double hj = fg->LC_GetHoyde(j), hk = fg->LC_GetHoyde(k);
                // Set by a stretch that was looked at, crossed or not: it tells whether the groups
                // have heights, not whether the crossings do.
                if (hj != kViIngenHoyde || hk != kViIngenHoyde)
                    svar.harHoyder = true;
                double x = 0, y = 0;
                if (GM_SkjaeringSegmenter(aj, nj, ak, nk, e1, n1, e2, n2, &x, &y)) {
                    ViProfilpunkt q{x, y, kViIngenHoyde};
                    if (hj != kViIngenHoyde && hk != kViIngenHoyde) {
                        int32_t s = 0;
                        // A failed interpolation may have touched q.hoyde, so the mark for no
                        // height is put back.
                        if (!InterpolerHoyde(aj, nj, hj, 0, ak, nk, hk, 0, x, y, &q.hoyde, &s))
                            q.hoyde = kViIngenHoyde;
                    }
                    ut.push_back(q);
                    if (ut.size() % 100 == 0)
                        HL_StatusInfo(UT_Fmt(u"     %u profilpunkter beregnet.", static_cast<unsigned>(ut.size())));
                    // Reaching the limit already counts as too many: with the default of 20000, a
                    // finished section holds at most 19999 points.
                    if (static_cast<int32_t>(ut.size()) >= maks) {
                        hvMeldingstekster();
                        HL_ModulMelding(u"MRED", 17, u"(BeregnHoydesnitt)",
                                        UT_Fmt(u"    %u koord.", static_cast<unsigned>(maks)));
                        svar.forMange = true;
                    }
                }
                j = k;
            }
        }
        // Reached after a stop or an overflow too, so the search is closed before the loop is
        // left.
        fg->LC_AvsluttSok(&sok);
        if (svar.forMange || svar.avbrutt) {
            ut.clear();
            break;
        }
        // Along the segment, nearest its start first.
        std::stable_sort(ut.begin() + static_cast<std::ptrdiff_t>(start), ut.end(),
                         [e1, n1](const ViProfilpunkt& a, const ViProfilpunkt& b) {
                             // Squared distances sort in the same order as distances and need no
                             // square root.
                             return GM_AvstandKvadrat(e1, n1, a.ost, a.nord) < GM_AvstandKvadrat(e1, n1, b.ost, b.nord);
                         });
        HL_StatusInfo(UT_Fmt(u"     %u profilpunkter beregnet.", static_cast<unsigned>(ut.size())));
    }
    return svar;
}

ViSideomraade ViBeregnSideomraade(const std::array<double, 4>& vindu, const std::function<bool()>& stopp)
{
    ViSideomraade o;
    // Crossed start values, so the first height replaces both. They remain when no height is
    // found; minH and maxH mean something only with harHoyder set.
    o.minH = 999999.4;
    o.maxH = -999999.4;
    o.minA = vindu[0];
    o.minN = vindu[1];
    o.maxA = vindu[2];
    o.maxN = vindu[3];
    CTirbo* fg = GF_Framgrunnsbase();
    if (fg) {
        double enhet = 0;
        fg->LC_GetBaseEnhet(&enhet);
        LC_GEOSOK sok;
        // Searched one base unit wider than the window on each side; the group is then tested
        // against the window itself.
        fg->LC_SokOmr(&sok, vindu[0] - enhet, vindu[1] - enhet, vindu[2] + enhet, vindu[3] + enhet);
        LC_BGR g;
        for (bool har = ForsteGyldigeGruppe(&sok, &g); har; har = NesteGyldigeGruppe(&sok, &g)) {
            // A stop leaves the ranges of the groups seen so far, with nothing in the answer to
            // tell; the caller has to ask its own stop condition.
            if (stopp && stopp())
                break;
            LC_GR_PARA para;
            if (!fg->LC_RxGrRec(&g, LC_LES_RB, &para) || !fg->LC_GrBerorerVindu(vindu[0], vindu[1], vindu[2], vindu[3]))
                continue;
            const int16_t navn = para.sGrNavn;
            if (navn != L_PUNKT && navn != L_LINJE && navn != L_KURVE && navn != L_BUE && navn != L_BUEP &&
                navn != L_SVERM)
                continue;
            // With GI_NAH the points carry their own heights. Without it the first point's height
            // stands for the group, and an empty group gives 0 rounds.
            const int32_t n = (para.usInfo & GI_NAH) ? para.lAntPkt : std::min<int32_t>(para.lAntPkt, 1);
            for (int32_t i = 1; i <= n; ++i) {
                const double h = fg->LC_GetHoyde(i);
                if (h == kViIngenHoyde)
                    continue;
                o.minH = std::min(o.minH, h);
                o.maxH = std::max(o.maxH, h);
                o.harHoyder = true;
            }
        }
        fg->LC_AvsluttSok(&sok);
    }
    if (!o.harHoyder)
        return o;
    if (o.minH == o.maxH) {
        o.minH = 0;
        if (o.maxH == 0)
            o.maxH = 1;
    }
    const auto utvid = [](double& a, double& b) {
        // Taken before either end moves, so both get the same margin: 100 to 200 becomes 99 to
        // 201.
        const double d = (b - a) / 100;
        a -= d;
        b += d;
    };
    utvid(o.minH, o.maxH);
    utvid(o.minA, o.maxA);
    utvid(o.minN, o.maxN);
    return o;
}

namespace {

// Draws the group last read into the base. v0 is the ground coordinate at the left edge and h0 the
// height at the top: with v0 = 1000 and sx = 0.5, east 1200 lands at x = 100. Lines and curves are
// drawn with or without point heights, swarms only with them; other kinds draw nothing.
void hvTegnSidegruppe(QPainter& p, CTirbo& base, const LC_GR_PARA& para, int akse, double v0, double sx, double h0,
                      double sy, const QColor& farge, double sverm)
{
    // The height is a parameter of its own, so a point without one can be drawn at its
    // neighbour's.
    const auto pkt = [&](int32_t i, double h) {
        double e = 0, n = 0;
        base.LC_GetTK(i, &e, &n);
        return QPointF(((akse == 1 ? e : n) - v0) * sx, (h0 - h) * sy);
    };
    const int16_t navn = para.sGrNavn;
    const bool punkthoyder = (para.usInfo & GI_NAH) != 0;
    if ((navn == L_LINJE || navn == L_KURVE) && punkthoyder) {
        for (int32_t i = 2; i <= para.lAntPkt; ++i) {
            const double ha = base.LC_GetHoyde(i - 1), hb = base.LC_GetHoyde(i);
            const bool begge = ha != kViIngenHoyde && hb != kViIngenHoyde;
            p.setPen(hvPenn(begge ? farge : kHvSand, 0.5));
            // An end without height borrows the other's: 12 and none gives a level line at 12.
            p.drawLine(pkt(i - 1, ha != kViIngenHoyde ? ha : hb), pkt(i, hb != kViIngenHoyde ? hb : ha));
        }
    } else if (navn == L_LINJE || navn == L_KURVE) {
        const double h = base.LC_GetHoyde(1);
        if (h == kViIngenHoyde)
            return;
        double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
        LC_BGR bgr;
        // One height for the whole group, so seen from the side it is a level line across the
        // group's extent along the axis.
        base.LC_GetCurBgr(&bgr);
        base.LC_GetGrWin(&bgr, &a0, &n0, &a1, &n1);
        p.setPen(hvPenn(farge == kHvMorkeblaa ? kHvMarineblaa : farge, 0.5));
        const double fra = akse == 1 ? a0 : n0, til = akse == 1 ? a1 : n1;
        p.drawLine(QPointF((fra - v0) * sx, (h0 - h) * sy), QPointF((til - v0) * sx, (h0 - h) * sy));
    } else if (navn == L_SVERM && punkthoyder) {
        // sverm is half the width of a mark and also picks the pen: 0.2 gives 0.4, and 0.5 for the
        // current group gives 0.5.
        p.setPen(hvPenn(farge, sverm > 0.3 ? 0.5 : 0.4));
        for (int32_t i = 1; i <= para.lAntPkt; ++i) {
            const double h = base.LC_GetHoyde(i);
            if (h == kViIngenHoyde)
                continue;
            const QPointF q = pkt(i, h);
            p.drawLine(QPointF(q.x() - sverm, q.y()), QPointF(q.x() + sverm, q.y()));
        }
    }
}

} // namespace

// Draws the grid, the groups and then the current group, all into the caller's picture. The ranges
// in o must not be empty, since the scales divide by them. Without a foreground base, or after a
// stop, it returns without the final hand-over.
void ViTegnSidevisning(QImage& bilde, int akse, const ViSideomraade& o, const std::array<double, 4>& vindu,
                       const std::function<bool()>& stopp, const std::function<void(const QImage&)>& publiser)
{
    // The painter works in logical units: 1600 pixels at a ratio of 2 are 800 wide.
    const double b = bilde.width() / bilde.devicePixelRatio(), h = bilde.height() / bilde.devicePixelRatio();
    const double v0 = akse == 1 ? o.minA : o.minN, v1 = akse == 1 ? o.maxA : o.maxN;
    const double sx = b / (v1 - v0), sy = h / (o.maxH - o.minH);
    CTirbo* fg = GF_Framgrunnsbase();
    {
        // The block ends this painter before the next one starts; a picture takes one at a time.
        QPainter p(&bilde);
        ViTegnRutenett(p, b, h);
    }
    if (!fg)
        return;
    using Klokke = std::chrono::steady_clock;
    auto sist = Klokke::now();
    LC_GEOSOK sok;
    fg->LC_SokOmr(&sok, vindu[0], vindu[1], vindu[2], vindu[3]);
    LC_BGR g;
    {
        QPainter p(&bilde);
        p.setRenderHint(QPainter::Antialiasing, true);
        for (bool har = ForsteGyldigeGruppe(&sok, &g); har; har = NesteGyldigeGruppe(&sok, &g)) {
            if (stopp && stopp())
                break;
            LC_GR_PARA para;
            if (!fg->LC_RxGrRec(&g, LC_LES_RB, &para) || !fg->LC_GrBerorerVindu(vindu[0], vindu[1], vindu[2], vindu[3]))
                continue;
            hvTegnSidegruppe(p, *fg, para, akse, v0, sx, o.maxH, sy, kHvMorkeblaa, 0.2);
            if (Klokke::now() - sist > std::chrono::seconds(1)) {
                // Ended first, so that the picture handed over holds what has been drawn. A new
                // begin resets the painter, so antialiasing has to be set again.
                p.end();
                publiser(bilde);
                p.begin(&bilde);
                p.setRenderHint(QPainter::Antialiasing, true);
                // Read after the hand-over, so its own time doesn't count towards the next second.
                sist = Klokke::now();
            }
        }
    }
    fg->LC_AvsluttSok(&sok);
    if (stopp && stopp())
        return;
    // The current group in magenta, its current point marked.
    CTirbo* base = nullptr;
    LC_BGR bgr;
    LC_GR_PARA para;
    int32_t pnr = 0;
    // A current group in another base is not drawn here. Coming last, the magenta covers the blue
    // the same group got in the loop.
    if (AktGruppe().Hent(&base, &bgr, &para, &pnr) && base == fg && AktGruppe().LesGruppe()) {
        fg->LC_RxGrRec(&bgr, LC_LES_RB, &para);
        QPainter p(&bilde);
        p.setRenderHint(QPainter::Antialiasing, true);
        hvTegnSidegruppe(p, *fg, para, akse, v0, sx, o.maxH, sy, kHvMagenta, 0.5);
        // The point number counts from 1, and it is checked against the record just read.
        if (pnr >= 1 && pnr <= para.lAntPkt) {
            const double hp = fg->LC_GetHoyde(pnr);
            if (hp != kViIngenHoyde) {
                double e = 0, n = 0;
                fg->LC_GetTK(pnr, &e, &n);
                const QPointF q(((akse == 1 ? e : n) - v0) * sx, (o.maxH - hp) * sy);
                p.setPen(hvPenn(Qt::black, 0.5));
                p.setBrush(kHvRod);
                p.drawRect(QRectF(QPointF(q.x() - 3, q.y() - 3), QPointF(q.x() + 4, q.y() + 4)));
            }
        }
    }
    publiser(bilde);
}

// ---- the shared state

ViHoydemodus cHoydevisning::Modus() const
{
    // The getters copy under the lock, so the caller holds a value of its own and no lock.
    std::lock_guard lock(laas_);
    return modus_;
}

void cHoydevisning::SettModus(ViHoydemodus m)
{
    std::lock_guard lock(laas_);
    modus_ = m;
}

int cHoydevisning::Akse() const
{
    std::lock_guard lock(laas_);
    return akse_;
}

void cHoydevisning::SettAkse(int akse)
{
    std::lock_guard lock(laas_);
    akse_ = akse;
}

bool cHoydevisning::TreD() const
{
    std::lock_guard lock(laas_);
    return treD_;
}

void cHoydevisning::SettTreD(bool paa)
{
    std::lock_guard lock(laas_);
    treD_ = paa;
}

uint64_t cHoydevisning::NyJobb()
{
    // Taking a number also outdates the one before: after 5 is handed out, ErStoppet(4) is true.
    return ++jobb_;
}

void cHoydevisning::Stopp()
{
    // The new number is given to nobody, so no running job matches it.
    ++jobb_;
}

bool cHoydevisning::ErStoppet(uint64_t jobb) const
{
    return jobb != jobb_.load();
}

// The number is tested under the same lock as the swap. The callback is copied there but called
// after the lock is released: a repaint that reads this state would otherwise wait for a mutex its
// own thread holds.
template <class F> bool cHoydevisning::publiser(uint64_t jobb, F&& bytt)
{
    std::function<void()> oppdatering;
    {
        std::lock_guard lock(laas_);
        if (jobb != jobb_.load())
            return false;
        bytt();
        oppdatering = oppdatering_;
    }
    if (oppdatering)
        oppdatering();
    return true;
}

bool cHoydevisning::Publiser(uint64_t jobb, std::shared_ptr<const ViProfil> profil)
{
    return publiser(jobb, [&] { profil_ = std::move(profil); });
}

bool cHoydevisning::PubliserBilde(uint64_t jobb, std::shared_ptr<const QImage> bilde, const ViSideomraade& omraade)
{
    // Picture and ranges change under one lock, since the ranges belong to that picture.
    return publiser(jobb, [&] {
        sidebilde_ = std::move(bilde);
        omraade_ = omraade;
    });
}

std::shared_ptr<const ViProfil> cHoydevisning::Profil() const
{
    std::lock_guard lock(laas_);
    // The caller shares ownership, so a profile being painted stays alive when a new one is
    // swapped in.
    return profil_;
}

std::shared_ptr<const QImage> cHoydevisning::Sidebilde() const
{
    std::lock_guard lock(laas_);
    return sidebilde_;
}

ViSideomraade cHoydevisning::Sideomraade() const
{
    std::lock_guard lock(laas_);
    return omraade_;
}

void cHoydevisning::Tom()
{
    // Doesn't touch the job number: a running job can still publish afterwards unless Stopp is
    // called as well.
    std::lock_guard lock(laas_);
    profil_.reset();
    sidebilde_.reset();
}

void cHoydevisning::SettOppdatering(std::function<void()> f)
{
    std::lock_guard lock(laas_);
    oppdatering_ = std::move(f);
}

void cHoydevisning::Oppfrisk()
{
    std::function<void()> oppdatering;
    {
        std::lock_guard lock(laas_);
        oppdatering = oppdatering_;
    }
    if (oppdatering)
        oppdatering();
}

cHoydevisning& HoydeVisning()
{
    static cHoydevisning v;
    return v;
}

void ViGruppeprofilJobb()
{
    cHoydevisning& v = HoydeVisning();
    // Taken before the computation, so that a newer job or a Stopp during it makes this result
    // stale.
    const uint64_t jobb = v.NyJobb();
    std::shared_ptr<ViProfil> p = ViBeregnGruppeprofil();
    if (v.Publiser(jobb, std::move(p)))
        AktGruppe().VisInfo(true);
}

void ViHoydeEtterGruppebytte()
{
    cHoydevisning& v = HoydeVisning();
    // A section doesn't depend on the current group, so that mode does nothing here.
    if (v.Modus() == ViHoydemodus::Profil)
        ViGruppeprofilJobb();
    else if (v.Modus() == ViHoydemodus::Side)
        v.Oppfrisk();
}

void ViHoydesnittJobb(std::vector<double> ost, std::vector<double> nord)
{
    cHoydevisning& v = HoydeVisning();
    const uint64_t jobb = v.NyJobb();
    // Stops for either reason: the view has moved on to another number, or the long job itself was
    // cancelled.
    ViSnittSvar s = ViBeregnHoydesnitt(ost, nord, [&v, jobb] { return v.ErStoppet(jobb) || LJ_AktivJobbAvbrutt(); });
    if (s.forMange)
        AvbrytLangJobb(LJ_AVBRYT_AKTIV, false);
    // A stale section ends here, before any message box is shown.
    if (v.ErStoppet(jobb))
        return;
    // Both answers are read before the profile is moved away, which leaves s.profil null.
    const bool tom = s.profil->punkter.empty();
    const bool utenHoyder = !tom && !s.harHoyder;
    v.Publiser(jobb, std::move(s.profil));
    if (tom)
        hvBoks(u"Ingen skjæringspunkter beregnet.");
    else if (utenHoyder)
        hvBoks(u"Gruppene har ikke høyder.");
    else
        AktGruppe().VisInfo(true);
}

// ---- the section tool

namespace {

void snittTegnStrikk(VI_PEKEVERKTOY* slot, const ViSnittdata& d)
{
    // The same call draws and erases, and the flag follows. The points must therefore be unchanged
    // between the two, so the band is erased before they are edited.
    ViStrikkLinje(d.ost.data(), d.nord.data(), d.antall, true);
    slot->strikkTegnet ^= 1;
}

} // namespace

void Vi_SnittStart(VI_PEKEVERKTOY* slot)
{
    slot->data = std::make_unique<ViSnittdata>();
    slot->strikkTegnet = 0;
    HL_StatusInfo(u"Pek på startpunkt for høydesnitt.");
}

// The last stored point follows the mouse and the ones before it are fixed. Moving to A and
// clicking stores A twice, and the next move carries the second copy away. The band is erased on
// entry and drawn again after the change. The answer is 1 for a left click and for a move that was
// used, otherwise 0.
int Vi_SnittMus(VinduId, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y)
{
    auto* d = dynamic_cast<ViSnittdata*>(slot->data.get());
    if (!d)
        return 0;
    // The band drawn inverting: drawn again, it is gone.
    if (slot->strikkTegnet)
        snittTegnStrikk(slot, *d);
    switch (melding) {
    case VI_MUS_FLYTT:
        if (d->antall < 1)
            return 0;
        d->ost[static_cast<size_t>(d->antall - 1)] = x;
        d->nord[static_cast<size_t>(d->antall - 1)] = y;
        snittTegnStrikk(slot, *d);
        return 1;
    case VI_VENSTRE_NED:
        if (slot->shift) {
            // Leaves out the point that follows the mouse. Two fixed points are the least that
            // make a segment.
            const int32_t n = d->antall - 1;
            if (n >= 2) {
                std::vector<double> ost(d->ost.begin(), d->ost.begin() + n), nord(d->nord.begin(), d->nord.begin() + n);
                ViStrikkLinje(ost.data(), nord.data(), n, false);
                if (!ViHoydevindu())
                    ViAapneHoydevindu();
                // The job gets its own copies, as the tool's data is reset right after and the job
                // may run later.
                ViKoJobb(u"Høydeprofil", [ost, nord] { ViHoydesnittJobb(ost, nord); });
            }
            *d = ViSnittdata();
            return 1;
        }
        // At 20 points the arrays are full, and further clicks leave the line as it is.
        if (d->antall < kViSnittlinjeMaks) {
            d->ost[static_cast<size_t>(d->antall)] = x;
            d->nord[static_cast<size_t>(d->antall)] = y;
            ++d->antall;
        }
        HL_StatusInfo(UT_Fmt(u"Gi neste punkt. (%hd/%hd), [Shift]+[V_MUS] = beregn.", static_cast<int16_t>(d->antall),
                             static_cast<int16_t>(kViSnittlinjeMaks)));
        snittTegnStrikk(slot, *d);
        return 1;
    default:
        // Other messages change nothing, so the band erased on entry is put back.
        if (d->antall > 0)
            snittTegnStrikk(slot, *d);
        return 0;
    }
}

void Vi_SnittSlutt(VinduId vindu, VI_PEKEVERKTOY* slot)
{
    // Erased while the points still exist; the tool's data is released below.
    if (auto* d = dynamic_cast<ViSnittdata*>(slot->data.get()); d && slot->strikkTegnet)
        snittTegnStrikk(slot, *d);
    HL_StatusNormal(u"");
    Vi_FrigiVerktoydata(vindu, slot);
    // Skipped when another mode has already taken over, so that mode is left alone.
    if (HoydeVisning().Modus() == ViHoydemodus::Snitt)
        AvsluttHoydeSnitt();
}
