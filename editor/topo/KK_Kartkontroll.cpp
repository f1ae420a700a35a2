/*
 * Finds, for each accepted control point in base f, the matching map position or height in base b,
 * and stores the differences in the point's own group. KK_Kartkontroll drives an outer search over
 * the work area in f; each point starts an inner square search in b through kkSok, whose callback
 * works on the group then in b's buffer. The helpers return plain values, so nothing is changed in
 * b. The point's group is then read into f's buffer again, edited and written, and that order
 * matters because the edit and write calls name no group.
 */
#include "KK_Kartkontroll.h"

#include <cmath>
#include <memory>

#include "CTirbo.h"
#include "GM_Geometri.h"
#include "KT_Ginfo.h"
#include "LC_Utvalg.h"
#include "UT_Format.h"

namespace {

// Marks a missing height. It is tested with ==, so pass it on unchanged and test for it before
// doing arithmetic.
constexpr double kkIngen = -99999.0;
// Closer than this, a point counts as lying on the contour, and the contour's height is used
// without interpolation.
constexpr double kkPaaKurve = 0.0001;

struct KkTreff {
    bool funnet = false;
    double e = 0, n = 0, h = kkIngen;
};

// Linear between the two ends: heights 10 and 12 with andel 0.25 give 10.5. One missing end makes
// the result missing, since mixing the marker in would yield a plausible but false height.
double kkInterpoler(double h1, double h2, double andel)
{
    if (h1 == kkIngen || h2 == kkIngen)
        return kkIngen;
    return h1 + (h2 - h1) * andel;
}

// Calls f for every map group of the square that the selection picks (the
// group read); stops on abort.
template <class F>
void kkSok(CTirbo& b, LC_UTVALG_BLOKK* blokk, const KK_VALG& v, double e, double n, bool* avbrutt, F&& f)
{
    LC_GEOSOK s;
    // The square is only a coarse filter: its corners lie about 1.41 times the radius away, so the
    // callbacks test the distance themselves.
    b.LC_SokOmr(&s, e - v.radius, n - v.radius, e + v.radius, n + v.radius);
    LC_BGR bgr;
    for (int16_t ok = b.LC_SokFoerste(&s, &bgr); ok; ok = b.LC_SokNeste(&s, &bgr)) {
        // The flag is only ever raised here, so the caller must start it as false. Leaving by
        // break rather than return lets LC_AvsluttSok still end the search.
        if (v.avbrutt && v.avbrutt()) {
            *avbrutt = true;
            break;
        }
        if (bgr.lNr <= 0)
            continue;
        int32_t antPkt = 0;
        uint16_t info = 0;
        const int16_t type = b.LC_RxGr(&bgr, LC_LES_RB, nullptr, &antPkt, &info);
        // The selection test names no group and judges the one just read, so the read has to come
        // first.
        if ((info & GI_SLETTA) || antPkt < 1 || !b.LC_TestUtvalg(blokk))
            continue;
        f(type, antPkt);
    }
    b.LC_AvsluttSok(&s);
}

// Point and line variants: the nearest vertex of all qualifying groups.
KkTreff kkKnekkpunkt(CTirbo& b, LC_UTVALG_BLOKK* blokk, const KK_VALG& v, double e, double n, bool* avbrutt)
{
    KkTreff t;
    // Starting at the radius makes one variable both limit and ranking. The test is strict: with
    // radius 5, a vertex at exactly 5 is no hit, and of two vertices at 3 the first one met is
    // kept.
    double best = v.radius;
    kkSok(b, blokk, v, e, n, avbrutt, [&](int16_t, int32_t antPkt) {
        for (int32_t p = 1; p <= antPkt; ++p) {
            double pe = 0, pn = 0;
            b.LC_GetTK(p, &pe, &pn);
            const double d = GM_Avstand(e, n, pe, pn);
            if (d < best) {
                best = d;
                t = {true, pe, pn, b.LC_GetHoyde(p)};
            }
        }
    });
    return t;
}

KkTreff kkKurveposisjon(CTirbo& b, LC_UTVALG_BLOKK* blokk, const KK_VALG& v, double e, double n, bool* avbrutt)
{
    KkTreff t;
    double best = 99999.99;
    kkSok(b, blokk, v, e, n, avbrutt, [&](int16_t type, int32_t) {
        double d = 0, pe = 0, pn = 0, h = kkIngen;
        // Unlike kkKnekkpunkt, the hit may lie between vertices, with an interpolated height. The
        // radius is a separate test because best starts at a fixed large value.
        if (KK_NaermestePosisjon(b, type, e, n, &d, &pe, &pn, &h) && d < v.radius && d < best) {
            best = d;
            t = {true, pe, pn, h};
        }
    });
    return t;
}

// Contours above and below; the interpolated height, or the height of the
// contour the point lies on.
bool kkHoydekurver(CTirbo& b, LC_UTVALG_BLOKK* blokk, const KK_VALG& v, double e, double n, double hk, bool* avbrutt,
                   double* kartHoyde)
{
    double dOver = 99999.99, dUnder = 99999.99, hOver = kkIngen, hUnder = kkIngen, hPaa = kkIngen;
    bool over = false, under = false, paa = false;
    kkSok(b, blokk, v, e, n, avbrutt, [&](int16_t type, int32_t) {
        double d = 0, pe = 0, pn = 0, h = kkIngen;
        // A contour without height can be placed neither above nor below the point, so it is left
        // out.
        if (!KK_NaermestePosisjon(b, type, e, n, &d, &pe, &pn, &h) || h == kkIngen)
            return;
        // Tested before the side is chosen, because a contour through the point settles the height
        // alone. If several pass through it, the first one met decides.
        if (d < kkPaaKurve) {
            if (!paa)
                hPaa = h;
            paa = true;
        } else if (h > hk) {
            // Keeps the nearest contour higher than hk; the branch below keeps the nearest at or
            // under hk, so a contour of equal height counts as the lower one.
            if (d < v.radius && d < dOver) {
                dOver = d;
                hOver = h;
                over = true;
            }
        } else if (d < v.radius && d < dUnder) {
            dUnder = d;
            hUnder = h;
            under = true;
        }
    });
    if (paa) {
        *kartHoyde = hPaa;
        return true;
    }
    // Both sides are needed, as nothing is extrapolated. The height is weighted by distance: 10 at
    // distance 2 below and 15 at distance 3 above give 10 + 5 * 2 / 5 = 12. The divisor cannot be
    // zero, since distances under kkPaaKurve never get here.
    if (!over || !under)
        return false;
    *kartHoyde = hUnder + (hOver - hUnder) * dUnder / (dOver + dUnder);
    return true;
}

// Edits the group in f's buffer only; the caller must write it. The name is both the key and the
// start of the line, so 1.234 for ..DIFF_X gives "..DIFF_X 1.23".
void kkSettDiff(CTirbo& f, std::u16string_view navn, double verdi)
{
    KT_SettGiLinje(f, navn, UT_Fmt(u"%s %.2f", navn, verdi));
}

} // namespace

// Works on the group already in base's buffer. All vertices are tried first, then the segments or
// the arc, which take over only when strictly nearer. For a group without points the output
// arguments are left untouched.
bool KK_NaermestePosisjon(CTirbo& base, int16_t type, double e, double n, double* avstand, double* pe, double* pn,
                          double* hoyde)
{
    const int32_t ant = base.LC_AntPkt();
    if (ant < 1)
        return false;
    double best = 1e300;
    for (int32_t p = 1; p <= ant; ++p) {
        double x = 0, y = 0;
        base.LC_GetTK(p, &x, &y);
        const double d = GM_Avstand(e, n, x, y);
        if (d < best) {
            best = d;
            *pe = x;
            *pn = y;
            *hoyde = base.LC_GetHoyde(p);
        }
    }
    if ((type == L_LINJE || type == L_KURVE) && ant >= 2) {
        for (int32_t p = 1; p < ant; ++p) {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0, fe = 0, fn = 0;
            base.LC_GetTK(p, &x1, &y1);
            base.LC_GetTK(p + 1, &x2, &y2);
            // A segment that gives no usable foot point can be skipped, because its two ends were
            // already tried as vertices.
            if (GM_Fotpunkt(x1, y1, x2, y2, e, n, &fe, &fn) != 2)
                continue;
            const double d = GM_Avstand(e, n, fe, fn);
            if (d < best) {
                best = d;
                *pe = fe;
                *pn = fn;
                // The height follows the foot point's share of the segment: 4 along a length of 10
                // between heights 20 and 30 gives 24. A segment of zero length uses share 0,
                // avoiding a division by zero.
                const double l = GM_Avstand(x1, y1, x2, y2);
                *hoyde = kkInterpoler(base.LC_GetHoyde(p), base.LC_GetHoyde(p + 1),
                                      l > 0 ? GM_Avstand(x1, y1, fe, fn) / l : 0.0);
            }
        }
    } else if ((type == L_BUE || type == L_BUEP) && ant >= 2) {
        double ce = 0, cn = 0, r = 0, start = 0, sveip = 0;
        int16_t feil = 0;
        if (base.LC_BeregnBue(0, &ce, &cn, &r, &start, &sveip, &feil)) {
            const double dc = GM_Avstand(ce, cn, e, n);
            double vinkel = 0;
            // The distance to the circle counts only where the direction from the centre falls
            // within the arc. A point at the centre has no direction and would divide by zero
            // below, hence dc > 0.
            if (dc > 0 && GM_VinkelIBue(ce, cn, start, sveip, e, n, &vinkel) && std::fabs(dc - r) < best) {
                // The position is the point moved along its radius onto the circle: centre (0,0),
                // r 5 and point (6,8) give dc 10, position (3,4) and distance 5.
                best = std::fabs(dc - r);
                *pe = ce + (e - ce) * r / dc;
                *pn = cn + (n - cn) * r / dc;
                // The share of the sweep is measured from start for a positive sweep, but from
                // start + sveip, the other end, for a negative one. That is why the height call
                // turns it into 1 - andel in the second case: a third of the way from the far end
                // becomes two thirds from point 1.
                const double andel = sveip != 0 ? std::fabs(GM_VinkelDiff(sveip > 0 ? start : start + sveip,
                                                                          std::atan2(*pn - cn, *pe - ce)) /
                                                            sveip)
                                                : 0.0;
                *hoyde = kkInterpoler(base.LC_GetHoyde(1), base.LC_GetHoyde(ant), sveip > 0 ? andel : 1.0 - andel);
            }
        }
    }
    *avstand = best;
    return true;
}

std::u16string KK_Kartkontroll(CTirbo& f, CTirbo& b, const KK_VALG& v, KK_TELLERE* tellere)
{
    KK_TELLERE t;
    CTirboHuskBgr huskF(f);
    CTirboHuskBgr huskB(b);
    std::unique_ptr<LC_UTVALG_BLOKK> maalt = f.LC_NyUtvalgBlokk();
    // Refusal, or no builder at all, ends the run before anything is searched or written; tellere
    // is then left as it was.
    if (!v.byggUtvalg || !v.byggUtvalg(f, maalt.get(), v.utvalgMaalt)) {
        f.LC_FrigiUtvalgBlokk(maalt);
        return {};
    }
    std::unique_ptr<LC_UTVALG_BLOKK> kart = b.LC_NyUtvalgBlokk();
    if (!v.byggUtvalg(b, kart.get(), v.utvalgKart)) {
        f.LC_FrigiUtvalgBlokk(maalt);
        b.LC_FrigiUtvalgBlokk(kart);
        return {};
    }
    // The differences written reach the files in a few writes, not one a point.
    CTirboJobbSkriving skriving(f);
    LC_GEOSOK s;
    f.LC_SokOmr(&s, v.minOst, v.minNord, v.maxOst, v.maxNord);
    // Used only as the total passed to fremdrift.
    const double total = static_cast<double>(f.LC_SokOgMerk(&s));
    double ferdig = 0;
    LC_BGR bgr;
    for (int16_t ok = f.LC_SokFoerste(&s, &bgr); ok; ok = f.LC_SokNeste(&s, &bgr)) {
        if (v.avbrutt && v.avbrutt()) {
            t.avbrutt = true;
            break;
        }
        if (bgr.lNr <= 0 || (v.gruppeErMed && !v.gruppeErMed(bgr)))
            continue;
        int32_t antPkt = 0;
        uint16_t info = 0;
        const int16_t type = f.LC_RxGr(&bgr, LC_LES_RB, nullptr, &antPkt, &info);
        double e = 0, n = 0;
        if (antPkt == 1)
            f.LC_GetTK(1, &e, &n);
        // The area is tested again on the coordinate itself, borders included. For groups without
        // exactly one point e and n stay 0, but antPkt == 1 has already ruled those out.
        if (!(info & GI_SLETTA) && type == L_PUNKT && antPkt == 1 && f.LC_TestUtvalg(maalt.get()) &&
            e >= v.minOst && e <= v.maxOst && n >= v.minNord && n <= v.maxNord) {
            const double hk = f.LC_GetHoyde(1);
            bool avbrutt = false;
            if (v.variant == KK_VARIANT::Hoydekurver) {
                double kartH = kkIngen;
                // Above and below are judged against the measured height, so a control point
                // without one counts as not found, without any search.
                if (hk != kkIngen && kkHoydekurver(b, kart.get(), v, e, n, hk, &avbrutt, &kartH)) {
                    // Read, edit and write belong together: LC_WxGr writes what the buffer holds,
                    // so no other read in f may come between.
                    f.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
                    kkSettDiff(f, u"..DIFF_Z", kartH - hk);
                    f.LC_WxGr(LC_SKRIV_VENT);
                    ++t.funnet;
                } else {
                    ++t.ikkeFunnet;
                }
            } else {
                const KkTreff k = v.variant == KK_VARIANT::Kurve ? kkKurveposisjon(b, kart.get(), v, e, n, &avbrutt)
                                                                 : kkKnekkpunkt(b, kart.get(), v, e, n, &avbrutt);
                if (k.funnet) {
                    f.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
                    // X is north and Y is east here, the reverse of the e, n argument order. A
                    // point at E 100, N 200 with map position E 103, N 204 gets DIFF_X 4, DIFF_Y 3
                    // and DIFF_XY 5.
                    const double dx = k.n - n, dy = k.e - e, dxy = std::sqrt(dx * dx + dy * dy);
                    kkSettDiff(f, u"..DIFF_X", dx);
                    kkSettDiff(f, u"..DIFF_Y", dy);
                    kkSettDiff(f, u"..DIFF_XY", dxy);
                    // The plane differences stand without heights; the two that involve height
                    // need one on both sides.
                    if (hk != kkIngen && k.h != kkIngen) {
                        const double dz = k.h - hk;
                        kkSettDiff(f, u"..DIFF_Z", dz);
                        kkSettDiff(f, u"..DIFF_XYZ", std::sqrt(dxy * dxy + dz * dz));
                    } else {
                        // An old 3D difference no longer holds.
                        KT_SlettGiLinjer(f, u"..DIFF_Z");
                        KT_SlettGiLinjer(f, u"..DIFF_XYZ");
                    }
                    f.LC_WxGr(LC_SKRIV_VENT);
                    ++t.funnet;
                } else {
                    ++t.ikkeFunnet;
                }
            }
            if (avbrutt) {
                t.avbrutt = true;
                break;
            }
        }
        // Counts groups that were read, including those that were no control point. Groups skipped
        // further up do not count, so ferdig can end below total.
        ++ferdig;
        if (v.fremdrift)
            v.fremdrift(total, ferdig);
    }
    f.LC_AvsluttSok(&s);
    f.LC_FrigiUtvalgBlokk(maalt);
    b.LC_FrigiUtvalgBlokk(kart);
    // An abort only breaks the loop, so this is reached then too and the differences written so
    // far are completed.
    skriving.Fullfor();
    if (tellere)
        *tellere = t;
    return UT_Fmt(t.avbrutt ? u"Funnet kartdata for %ld kontrollpunkt, ikke funnet for %ld punkt - AVBRUTT!"
                            : u"Funnet kartdata for %ld kontrollpunkt, ikke funnet for %ld punkt - FERDIG!",
                  static_cast<long>(t.funnet), static_cast<long>(t.ikkeFunnet));
}
