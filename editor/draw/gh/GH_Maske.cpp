// Masks and clip paths: the outlines of masking texts and symbols are drawn
// into a path, widened outward by the mask width and cut out of the clip
// region, so that what is drawn afterwards leaves a margin round them.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GH_Tegner.h"
#include "Folders.h"
#include "HL_Logg.h"
#include "GM_Geometri.h"
#include "Surface.h"
#include "cTegneflate.h"

using plat::qt::PathData;
using plat::qt::PointF;

namespace {

// Point types of the outline arrays: the path's own and two of ours.
constexpr uint8_t kMoveTo = 6;
constexpr uint8_t kLineTo = 2;
constexpr uint8_t kLukk = 3;
// Marks the last line point of a figure that has no closing point. UtvidMaske sets it; the
// widening leaves such a point where it is, and it is not written back to the path.
constexpr uint8_t kAapenSlutt = 0;
// Marks a point as taken out without moving the others, so that the indices of the outline before
// and after widening still match.
constexpr uint8_t kSlettet = 9;

// Two parallel arrays: t[i] is the type of p[i]. After SilPunkter the first n entries count while
// the arrays keep their old length, so n has to travel with the outline and size() cannot stand in
// for it.
struct Omriss {
    std::vector<PointF> p;
    std::vector<uint8_t> t;
};

std::atomic<int> g_dumpTeller{0};

Omriss LesSti(const PathData& d) {
    Omriss o;
    o.p.reserve(d.points.size());
    for (const auto& q : d.points)
        o.p.push_back({double(q.x), double(q.y)});
    o.t = d.types;
    return o;
}

// The end of the figure that starts at start: the next closing point, the
// point before the next move, or the last point; -1 when start is the last.
int32_t FigurSlutt(const std::vector<uint8_t>& t, int32_t start, int32_t n) {
    if (start >= n - 1)
        return -1;
    // For the types 6 2 2 3 6 2 a start at 0 gives 3, the closing point, and a start at 4 gives 5,
    // the last point. A move directly after start gives start itself, so a figure of one point in
    // the middle of the array does not give -1.
    for (int32_t k = start + 1; k < n; ++k) {
        if (t[k] == kLukk)
            return k;
        if (t[k] == kMoveTo)
            return k - 1;
    }
    return n - 1;
}

} // namespace

// Writes an outline as a ZOZO file for inspection of the mask steps.
static void SkrivMaske(const Omriss& o, int32_t n, double origoY, const char* tittel, int ltema) {
    const int nr = ++g_dumpTeller;
    char navn[32];
    std::snprintf(navn, sizeof navn, "Maske_ver_%03d.sos", nr);
    // In the log folder (the current folder only when there is none); an
    // old dump of the same name is left alone.
    std::filesystem::path sti(navn);
    const std::u16string logg = HL_HentAapenLogg();
    // With an error code the folder test answers false for a folder that cannot be read, where the
    // other overload would throw out of a mere dump.
    std::error_code ec;
    const std::filesystem::path loggMappe = plat::dataFolder() / "Logg";
    if (!logg.empty())
        sti = std::filesystem::path(logg).parent_path() / navn;
    else if (std::filesystem::is_directory(loggMappe, ec))
        sti = loggMappe / navn;
    // The x makes the open fail when the file exists, and the dump is then dropped without a
    // message though its number is used up. The b keeps the explicit CR LF below as written.
    std::FILE* f = std::fopen(sti.c_str(), "wbx");
    if (!f)
        return;
    auto linje = [&](const std::string& s) {
        std::fputs(s.c_str(), f);
        std::fputs("\r\n", f);
    };
    linje(".HODE");
    linje("..TEGNSETT UTF-8");
    linje("..TRANSPAR");
    linje("...KOORDSYS 91");
    linje("...ORIGO-N\xC3\x98 0  0");
    linje("...ENHET 0.01");
    // The literal is split because a hex escape takes every hex digit that follows: D and E would
    // otherwise be read as part of \x85.
    linje("..OMR\xC3\x85" "DE");
    linje("...MIN-N\xC3\x98  6550100 0");
    linje("...MAX-N\xC3\x98  6550400 1100");
    linje(std::string("..MERKNAD \"") + tittel + "\"");
    linje(std::string(38, '!'));
    linje(std::string(38, '!'));
    long kurve = 0;
    char buf[64];
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t t = o.t[static_cast<std::size_t>(i)];
        if (t == kMoveTo) {
            std::snprintf(buf, sizeof buf, ".KURVE %ld", ++kurve);
            linje(buf);
            linje(ltema == 1001 ? "..LTEMA 1001" : "..LTEMA 1000");
            linje("..N\xC3\x98");
        }
        if (t == kMoveTo || t == kLineTo || t == kLukk) {
            const PointF& p = o.p[static_cast<std::size_t>(i)];
            // North comes first and then east, in hundredths to match ENHET 0.01. The pixel y
            // grows downward, so it is taken from origoY: with origoY 6550200 the point x 30.25, y
            // 12.5 is written as 655018750 3025.
            std::snprintf(buf, sizeof buf, "%ld %ld", std::lround((origoY - p.y) * 100), std::lround(p.x * 100));
            linje(buf);
        }
    }
    linje(".SLUTT");
    std::fclose(f);
}

// The steps of one mask figure, over the engine's state.
struct GH_MaskeArbeid {
    // The steps use g's surface without a null test and without locking, so the caller holds
    // Laas() and has checked dc_ first, as GH_EndMaskFigure does.
    GH_Tegner& g;

    double OrigoY() const { return g.visning_ ? g.visning_->origoY : 0; }

    // Thinning: keeps the points that the line through its neighbours
    // cannot stand for within the sagitta and the point distance.
    static int32_t SilPunkter(Omriss& o, int32_t n, double maksPil, double maksAvst) {
        if (n < 1)
            return 0;
        // Holds the indices of the points to keep, in rising order. The first point is in from the
        // start; i is the last one kept and j the end of the span being tried.
        std::vector<int32_t> behold{0};
        int32_t i = 0, j = 1;
        const double maksAvst2 = maksAvst * maksAvst;
        while (j < n) {
            // Starts below zero so that a point exactly on the line still becomes the farthest
            // one, and lengst stays -1 just when there is no point between i and j.
            double D = -1;
            int32_t lengst = -1;
            double a = 0, b = 0, c = 0;
            const bool linje = GM_LinjeLikning(o.p[i].x, o.p[i].y, o.p[j].x, o.p[j].y, &a, &b, &c);
            for (int32_t k = i + 1; k < j; ++k) {
                const double d = linje ? std::abs(a * o.p[k].x + b * o.p[k].y + c)
                                       : GM_Avstand(o.p[i].x, o.p[i].y, o.p[k].x, o.p[k].y);
                if (d > D) {
                    D = d;
                    lengst = k;
                }
            }
            // The point farthest off the line is kept and the scan starts again from it. With
            // maksPil 1 and the points (0,0), (5,3), (10,0), the middle one lies 3 off the line
            // from first to last and is kept.
            if (lengst >= 0 && D > maksPil) {
                behold.push_back(lengst);
                i = lengst;
            } else if (GM_AvstandKvadrat(o.p[i].x, o.p[i].y, o.p[j].x, o.p[j].y) > maksAvst2) {
                // The span has grown too long, so the last point still within reach is kept: with
                // maksAvst 10 and points at x 0, 4, 8 and 12, the one at 8. When j follows i
                // directly, j itself is taken, or the loop would never move on.
                const int32_t k = j == i + 1 ? j : j - 1;
                behold.push_back(k);
                i = k;
            } else if (o.t[j] == kMoveTo || o.t[j] == kLukk || j == n - 1) {
                const PointF& f = o.p[behold.back()];
                // A closing point that lies on the point kept last takes its place, so that the
                // closing type survives and no edge of zero length is left. Index 0 is exempt, as
                // the outline would lose its opening move.
                if (std::abs(f.x - o.p[j].x) < 1e-6 && std::abs(f.y - o.p[j].y) < 1e-6 && behold.back() != 0)
                    behold.back() = j;
                else
                    behold.push_back(j);
                i = j;
            } else {
                ++j;
                continue;
            }
            j = i + 1;
        }
        Omriss ny;
        for (int32_t k : behold) {
            ny.p.push_back(o.p[k]);
            ny.t.push_back(o.t[k]);
        }
        const auto m = static_cast<int32_t>(ny.p.size());
        for (int32_t k = 0; k < m; ++k) {
            o.p[k] = ny.p[k];
            o.t[k] = ny.t[k];
        }
        // The arrays are not shortened; the tail is marked as deleted and the new count returned.
        // Callers must go on with that count.
        for (std::size_t k = static_cast<std::size_t>(m); k < o.t.size(); ++k)
            o.t[k] = kSlettet;
        return m;
    }

    // The vertex V moved by w so that both its edges lie w further out.
    static PointF ForskyvPunkt(PointF V, PointF P, PointF S, double w) {
        // P is the vertex before V and S the one after. Each edge is moved sideways by w, and the
        // new vertex is where the two moved edges meet.
        double a1 = 0, a2 = 0, d = 0;
        GM_RetningOgAvstand(V.x, V.y, P.x, P.y, &a1, &d);
        GM_RetningOgAvstand(V.x, V.y, S.x, S.y, &a2, &d);
        double p1x = P.x, p1y = P.y, v1x = V.x, v1y = V.y;
        // The edge to P is seen backwards from V and the edge to S forwards, so the turns have
        // opposite signs to land on the same side of the outline. A negative w changes that side
        // for both.
        GM_PolarPunkt(&p1x, &p1y, a1 + 100, w);
        GM_PolarPunkt(&v1x, &v1y, a1 + 100, w);
        double v2x = V.x, v2y = V.y, s2x = S.x, s2y = S.y;
        GM_PolarPunkt(&v2x, &v2y, a2 - 100, w);
        GM_PolarPunkt(&s2x, &s2y, a2 - 100, w);
        double x = 0, y = 0;
        // Edges in line with each other have no crossing; the vertex moved square to the first
        // edge serves then.
        if (!GM_LinjeSkjaering(p1x, p1y, v1x, v1y, v2x, v2y, s2x, s2y, &x, &y))
            return {v1x, v1y};
        // At a sharp corner the crossing runs far out, by w divided by the sine of half the angle.
        // Beyond 7 times w, which is an angle under about 16 degrees, the vertex moved square to
        // the second edge is used, so that no spike is cut out.
        if (GM_Avstand(x, y, V.x, V.y) > 7 * std::abs(w))
            return {v2x, v2y};
        return {x, y};
    }

    // Checks the area structure only; changes nothing.
    int RyddSmaaPoly_1A(const Omriss& o, int32_t n) {
        int32_t flater = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (o.t[i] != kMoveTo)
                continue;
            ++flater;
            if (i == n - 1) {
                g.Logg("FEIL I ARRYET FOR OUTLINING_2, RyddSmaaPoly. Mangler flateslutt(3). Feilstart i punkt= %d, "
                       "sAntFlater=%d\n",
                       i, flater);
                break;
            }
        }
        return 1;
    }

    // Deletes widened points that folded back near the unwidened outline.
    void ForNertPkt(const Omriss& inn, Omriss& ut, int32_t n, double w) {
        int32_t start = -1;
        for (int32_t i = 0; i < n; ++i) {
            if (ut.t[i] == kMoveTo)
                start = i;
            // Moves and closing points are left alone, so that deleting points cannot break a
            // figure apart.
            if (ut.t[i] != kLineTo)
                continue;
            // The outlines share indices: point i of ut is point i of inn moved. The figure's end
            // can therefore be looked up in the unwidened types, where nothing has been deleted.
            const int32_t slutt = start < 0 ? -1 : FigurSlutt(inn.t, start, n);
            if (slutt < 0) {
                g.Logg("FEIL I ARRYET FOR OUTLINING_1. Mangler flateslutt(3). Feilstart i punkt= %d\n", start);
                continue;
            }
            const int32_t m = slutt - start + 1;
            std::vector<PointF> linje;
            if (m < 7) {
                for (int32_t k = start; k <= slutt; ++k)
                    linje.push_back(inn.p[k]);
            } else {
                // In a larger figure the three points on each side of i are enough. The index
                // wraps round, with m added because % keeps the sign: for start 20, m 10 and i 21
                // the first one is 28, then 29, 20, 21 and up to 24.
                for (int32_t k = -3; k <= 3; ++k)
                    linje.push_back(inn.p[start + (((i - start) + k) % m + m) % m]);
            }
            const PointF q = ut.p[i];
            double best = 1e300;
            for (const PointF& p : linje)
                best = std::min(best, GM_Avstand(q.x, q.y, p.x, p.y));
            for (std::size_t k = 0; k + 1 < linje.size(); ++k) {
                double fx = 0, fy = 0;
                if (GM_Fotpunkt(linje[k].x, linje[k].y, linje[k + 1].x, linje[k + 1].y, q.x, q.y, &fx, &fy) == 2)
                    best = std::min(best, GM_Avstand(q.x, q.y, fx, fy));
            }
            // A well widened point lies about w from its edge, so with w 5 one nearer than 3 has
            // folded back over the outline. A distance of practically zero means that the point
            // was not moved, and it stays.
            if (best < 0.6 * w && best > 1e-6)
                ut.t[i] = kSlettet;
        }
    }

    void UtvidMaske(int16_t maskWidth, int32_t maxSagitta, int32_t maxDistance, int32_t dump) {
        plat::qt::Surface& dc = *g.dc_;
        Omriss sti = LesSti(dc.path());
        auto n = static_cast<int32_t>(sti.p.size());
        if (n == 0) {
            g.Logg("lPoints == NULL\n");
            return;
        }
        for (int32_t i = 0; i < n; ++i) {
            if (sti.t[i] == kLineTo && (i == n - 1 || sti.t[i + 1] == kMoveTo))
                sti.t[i] = kAapenSlutt;
        }
        // The measures are hundred-thousandths of the resolution: a maskWidth of 100 at 3780 gives
        // 3.78 pixels. The same 3780 is used when there is no view.
        const double r = g.visning_ ? g.visning_->opplosningX : 3780;
        const double maksPil = maxSagitta * r / 100000.0, maksAvst = maxDistance * r / 100000.0;
        const double w = maskWidth * r / 100000.0;
        n = SilPunkter(sti, n, maksPil, maksAvst);
        if (dump)
            SkrivMaske(sti, n, OrigoY(), "Bokstav, etter tynning", 1000);

        // The widening moves each edge to one side of its direction, which is
        // outward only for figures that turn one way; outlines that turn the
        // other way (as the font engine gives them) would shrink. The largest
        // figure decides for all, so that holes keep turning against it.
        double stoerst = 0, areal = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (sti.t[i] != kMoveTo)
                continue;
            const int32_t slutt = FigurSlutt(sti.t, i, n);
            double a = 0;
            // The test slutt > i skips figures of one point and those without an end, where
            // FigurSlutt gives -1.
            for (int32_t k = i; k <= slutt && slutt > i; ++k) {
                const PointF& p = sti.p[k];
                const PointF& q = sti.p[k == slutt ? i : k + 1];
                // The cross products add up to twice the signed area, which is enough since the
                // size is only compared and the sign read. The square (0,0), (10,0), (10,10),
                // (0,10) gives 200, so it is widened with -w.
                a += p.x * q.y - q.x * p.y;
            }
            if (std::abs(a) > stoerst) {
                stoerst = std::abs(a);
                areal = a;
            }
        }
        const double wRettet = areal > 0 ? -w : w;

        // The moved points go into a copy, because each vertex is worked out from its neighbours'
        // unmoved places.
        Omriss ut = sti;
        int32_t start = -1;
        PointF startFlyttet{};
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t t = sti.t[i];
            if (t == kMoveTo) {
                start = i;
                int32_t lukk = -1;
                for (int32_t k = i + 1; k < n && sti.t[k] != kMoveTo; ++k) {
                    if (sti.t[k] == kLukk) {
                        lukk = k;
                        break;
                    }
                }
                if (lukk < 0 || i + 1 >= n)
                    continue; // an open figure keeps its start
                // A closing point on the start point itself (flattened curves
                // end there) gives no direction: the point before it serves.
                int32_t forrige = lukk;
                if (std::abs(sti.p[lukk].x - sti.p[i].x) < 1e-6 && std::abs(sti.p[lukk].y - sti.p[i].y) < 1e-6 &&
                    lukk - 1 > i)
                    forrige = lukk - 1;
                startFlyttet = ForskyvPunkt(sti.p[i], sti.p[forrige], sti.p[i + 1], wRettet);
                ut.p[i] = startFlyttet;
            } else if (t == kLineTo && i > 0 && i + 1 < n) {
                ut.p[i] = ForskyvPunkt(sti.p[i], sti.p[i - 1], sti.p[i + 1], wRettet);
            } else if (t == kLukk && start >= 0) {
                // A closing point on the start point takes the start's new
                // place; one of its own (a polygon's last corner) is a corner
                // between its predecessor and the start.
                const bool paaStart = std::abs(sti.p[i].x - sti.p[start].x) < 1e-6 &&
                                      std::abs(sti.p[i].y - sti.p[start].y) < 1e-6;
                // The start has already been moved here, since it comes before its closing point.
                // A closing point right after the start has no predecessor of its own and follows
                // the start too.
                ut.p[i] = paaStart || i - 1 <= start ? ut.p[start]
                                                     : ForskyvPunkt(sti.p[i], sti.p[i - 1], sti.p[start], wRettet);
            }
        }
        if (dump)
            SkrivMaske(ut, n, OrigoY(), "F\xC3\xB8r 1rydd", 1001);
        RyddSmaaPoly_1A(ut, n);
        if (dump)
            SkrivMaske(ut, n, OrigoY(), "F\xC3\xB8r 2rydd", 1001);
        RyddSmaaPoly_1A(ut, n);
        if (dump)
            SkrivMaske(ut, n, OrigoY(), "Etter 2rydd", 1001);
        // Takes the plain w and not wRettet: the limit is a distance, and with a negative one no
        // point would be found too near.
        ForNertPkt(sti, ut, n, w);
        if (dump)
            SkrivMaske(ut, n, OrigoY(), "Etter GH_ForNertPkt", 1001);

        // The widened outline replaces the surface's path, from where LeggInnClipPath reads it
        // again. Open ends and deleted points fall to the default case and are left out.
        dc.beginPath();
        for (int32_t i = 0; i < n; ++i) {
            const PointF p{std::round(ut.p[i].x), std::round(ut.p[i].y)};
            switch (ut.t[i]) {
            case kMoveTo: dc.moveTo(p); break;
            case kLukk:
                dc.lineTo(p);
                dc.closeFigure();
                break;
            case kLineTo: dc.lineTo(p); break;
            default: break;
            }
        }
        dc.endPath();
    }

    // The outer ring at start and the figures inside its box: the number of
    // figures (0 when the ring has no end), the area's last index.
    static int32_t GetFlateStartSluttPkt(const Omriss& o, int32_t start, int32_t n, int32_t* sist) {
        const int32_t slutt = FigurSlutt(o.t, start, n);
        if (slutt < 0)
            return 0;
        double minX = 999999999, minY = 999999999, maxX = -999999999, maxY = -999999999;
        for (int32_t k = start; k <= slutt; ++k) {
            minX = std::min(minX, o.p[k].x);
            maxX = std::max(maxX, o.p[k].x);
            minY = std::min(minY, o.p[k].y);
            maxY = std::max(maxY, o.p[k].y);
        }
        int32_t figurer = 1;
        *sist = slutt;
        // Takes the figures that follow directly, as holes do, and stops at the first with a point
        // on or outside the ring's box. A ring followed by two holes gives 3. The test is against
        // the box, not the ring itself.
        for (int32_t neste = slutt + 1; neste < n && o.t[neste] == kMoveTo;) {
            const int32_t e = FigurSlutt(o.t, neste, n);
            if (e < 0)
                break;
            bool inni = true;
            for (int32_t k = neste; k <= e && inni; ++k)
                inni = o.p[k].x > minX && o.p[k].x < maxX && o.p[k].y > minY && o.p[k].y < maxY;
            if (!inni)
                break;
            ++figurer;
            *sist = e;
            neste = e + 1;
        }
        return figurer;
    }

    bool LeggInnClipPath(int32_t areaMode, int32_t dump) {
        plat::qt::Surface& dc = *g.dc_;
        const Omriss raa = LesSti(dc.path());
        if (raa.p.size() < 3)
            return false;
        Omriss o;
        for (std::size_t i = 0; i < raa.p.size(); ++i) {
            if (raa.t[i] == kSlettet)
                continue;
            // Rounding to whole pixels can put neighbours in the same place. A repeated line point
            // is dropped, and a repeated closing point takes over its predecessor, unless that is
            // the figure's move, which must remain.
            if (!o.p.empty() && o.t.back() != kLukk && raa.t[i] != kMoveTo && o.p.back() == raa.p[i]) {
                if (raa.t[i] == kLineTo)
                    continue;
                if (raa.t[i] == kLukk && o.t.back() != kMoveTo) {
                    o.p.back() = raa.p[i];
                    o.t.back() = raa.t[i];
                    continue;
                }
            }
            o.p.push_back(raa.p[i]);
            o.t.push_back(raa.t[i]);
        }
        const auto n = static_cast<int32_t>(o.p.size());
        if (dump)
            SkrivMaske(o, n, OrigoY(), "GH_LeggInnClipPath", 1000);
        bool resultat = true;
        int32_t flater = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (o.t[i] != kMoveTo)
                continue;
            int32_t sist = i;
            const int32_t antall = GetFlateStartSluttPkt(o, i, n, &sist);
            if (antall == 0) {
                g.Logg("FEIL I ARRYET FOR OUTLINING_3, GH_LeggInnClipPath. Mangler flateslutt(3). Feilstart i punkt= "
                       "%d, sAntFlaterITegn=%d\n",
                       i, flater);
                break;
            }
            ++flater;
            // Each area becomes a path of its own and is subtracted from what the former ones
            // left, so the cuts add up.
            dc.beginPath();
            for (int32_t k = i; k <= sist; ++k) {
                switch (o.t[k]) {
                case kMoveTo: dc.moveTo(o.p[k]); break;
                case kLukk:
                    dc.lineTo(o.p[k]);
                    dc.closeFigure();
                    break;
                default: dc.lineTo(o.p[k]); break;
                }
                // In this mode the path ends with the outer ring, so its holes are cut out along
                // with it. They are still passed over below, since sist covers them.
                if (areaMode == 1 && o.t[k] == kLukk)
                    break;
            }
            dc.endPath();
            // With winding fill a hole that turns against its ring sums to zero and is not cut
            // out, so drawing still shows inside it. The surface's own mode is put back whether or
            // not the cut succeeds.
            const plat::qt::FillMode forrige = dc.setFillMode(plat::qt::FillMode::Winding);
            const bool ok = dc.selectClipPath(plat::qt::RegionOp::Diff);
            dc.setFillMode(forrige);
            if (!ok) {
                resultat = false;
                g.Logg("\nGH_EndMaskFigure:  dError=%ld\n\n", 0L);
                g.Logg("GH_EndMaskFigure: ERROR_CAN_NOT_COMPLETE=%d, ERROR_INVALID_PARAMETER=%d,  "
                       "ERROR_NOT_ENOUGH_MEMORY=%d\n",
                       1003, 87, 8);
                g.Logg("iFra=%ld,  iTil=%ld\n", static_cast<long>(i), static_cast<long>(sist));
            }
            // Goes on after the last figure of the area, or its holes would be taken as areas of
            // their own.
            i = sist;
        }
        return resultat;
    }
};

bool GH_Tegner::GH_HuskClipFigure() {
    std::lock_guard lock(Laas());
    if (!dc_)
        return false;
    // The clip kept here is what GH_EndMaskFigure puts back before it cuts the first figure.
    // Having no clip at all counts as failure and gives status 0.
    lagretKlipp_ = dc_->clipRegion();
    klippStatus_ = lagretKlipp_ ? 1 : 0;
    if (klippStatus_ == 1)
        return true;
    Logg("\n");
    Logg("\nGH_HuskClipFigure FEIL1 ******* :m_iClipRgnStatus=%ld", static_cast<long>(klippStatus_));
    return false;
}

bool GH_Tegner::GH_EndMaskFigure(int32_t value, int16_t maskWidth, int32_t maxSagitta, int32_t maxDistance,
                                 int32_t areaMode, int32_t dump) {
    (void)value;
    bool resultat = false;
    {
        std::lock_guard lock(Laas());
        if (!dc_)
            return false;
        dc_->endPath();
        if (dc_->path().points.size() >= 3) {
            // The steps that follow know moves, lines and closing points but no curves, so the
            // path must be made straight first.
            dc_->flattenPath();
            GH_MaskeArbeid arbeid{*this};
            arbeid.UtvidMaske(maskWidth, maxSagitta, maxDistance, dump);
            // The first figure of a series starts from the remembered clip, or from none. Later
            // ones leave the clip alone, so that each cut comes on top of the last until
            // GH_AvsluttMaske sets the count to zero.
            if (maskefigurer_ == 0) {
                if (klippStatus_ == 1 && lagretKlipp_)
                    dc_->selectClipRegion(&*lagretKlipp_);
                else
                    dc_->selectClipRegion(nullptr);
            }
            ++maskefigurer_;
            resultat = arbeid.LeggInnClipPath(areaMode, dump);
        }
    }
    // Opens the path for the next figure, also when this one had too few points to cut.
    // GH_AvsluttMaske discards the one left open at the end.
    GH_BeginPath();
    return resultat;
}

bool GH_Tegner::GH_AvsluttMaske(plat::qt::Surface* dc) {
    std::lock_guard lock(Laas());
    if (!dc_)
        return false;
    // No figure was cut, so the clip has not been set back yet and that is done here.
    if (maskefigurer_ == 0) {
        if (klippStatus_ == 1 && lagretKlipp_)
            dc_->selectClipRegion(&*lagretKlipp_);
        else
            dc_->selectClipRegion(nullptr);
    }
    maskefigurer_ = 0;
    dc_->endPath();
    dc_->abortPath();
    // The clip is read before dc_ may be exchanged, so that the masks cut on the old surface also
    // hold on the new one.
    maskeRegion_ = dc_->clipRegion();
    maskeStatus_ = maskeRegion_ ? 1 : 0;
    if (dc)
        dc_ = dc;
    dc_->selectClipRegion(maskeRegion_ ? &*maskeRegion_ : nullptr);
    maskeRegion_.reset();
    return true;
}

bool GH_Tegner::GH_SkraveringClipFigure() {
    std::lock_guard lock(Laas());
    if (!dc_)
        return false;
    // Without a clip the path alone becomes the clip (the path must not be
    // left open, or the fill that follows vanishes).
    const std::optional<plat::qt::Region> hjelp = dc_->clipRegion();
    dc_->endPath();
    if (!dc_->selectClipPath(plat::qt::RegionOp::Copy)) {
        Logg("\nGH_SkraveringClipFigure FEIL2 *******");
        return false;
    }
    if (hjelp)
        dc_->combineClipRegion(*hjelp, plat::qt::RegionOp::And);
    return true;
}
