// Directions of point symbols from the lines that meet at a point.
#include <cmath>
#include <numbers>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"
#include "LC_Typer.h"
#include "UT_Tall.h"
#include "cTegneregler.h"

namespace {

constexpr int16_t kMaksRetninger = 15;
constexpr double kPi = std::numbers::pi;
// Group kinds of the file base's name table.
constexpr int16_t kLinje = 2, kKurve = 3, kBue = 4, kBuep = 5, kSirkel = 6, kSirkelp = 7;

// Collects normalised directions in the caller's array, which must have room for kMaksRetninger
// values. antall counts those stored, while teller goes on counting past the limit, so an overflow
// can be reported afterwards.
struct Samler {
    double* tab;
    int16_t antall = 0;
    int32_t teller = 0;
    void Legg(double r)
    {
        ++teller;
        if (antall < kMaksRetninger)
            tab[antall++] = GM_NormaliserVinkel(r);
    }
};

} // namespace

// Gathers the directions in which lines and arcs leave the point, then picks the middle of the
// widest free sector between them, so that a symbol turned that way keeps clear of the lines.
// Returns false, with retning at 0, when nothing meets at the point. The outputs antall and
// retning may be null, but retninger may not.
bool cTegneregler::GetPunktRetning(double ost, double nord, double* retninger, int16_t* antall, double* retning)
{
    if (retning)
        *retning = 0.0;
    if (antall)
        *antall = 0;
    if (!m_pBase || !retninger)
        return false;
    CTirbo& t = *m_pBase;
    Samler s{retninger};
    {
        CTirboHuskBgr husk(t);
        LC_GEOSOK sok;
        // The search window is wider than the 0.001 used for matching vertices below, so it only
        // finds candidates.
        t.LC_SokOmr(&sok, ost - 0.01, nord - 0.01, ost + 0.01, nord + 0.01);
        LC_BGR bgr;
        for (int16_t funnet = t.LC_SokFoerste(&sok, &bgr); funnet; funnet = t.LC_SokNeste(&sok, &bgr)) {
            int16_t antGi = 0;
            int32_t antPkt = 0;
            uint16_t info = 0;
            // The group read here is the one that the later calls for points, window and arc work
            // on, as none of them is told which group to use.
            const int16_t type = t.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
            if (type < kLinje || type > kSirkelp || antPkt < 2 ||
                !t.LC_GrBerorerVindu(ost - 0.01, nord - 0.01, ost + 0.01, nord + 0.01))
                continue;
            for (int32_t p = 1; p <= antPkt; ++p) {
                double a = 0, n = 0;
                t.LC_GetTK(p, &a, &n);
                if (GM_Avstand(a, n, ost, nord) >= 0.001)
                    continue;
                if (type == kLinje || type == kKurve) {
                    double a2 = 0, n2 = 0;
                    if (p == 1) {
                        t.LC_GetTK(2, &a2, &n2);
                        s.Legg(GM_RetningRad(ost, nord, a2, n2));
                        double as = 0, ns = 0;
                        t.LC_GetTK(antPkt, &as, &ns);
                        // A closed line has its first and last vertex at the same place, and the
                        // break below means the last is never visited. Its direction is therefore
                        // added here: a square of five points gives the directions to points 2 and
                        // 4. With only two points, the one before the last would be the point
                        // itself.
                        if (antPkt > 2 && GM_Avstand(as, ns, ost, nord) < 0.001) {
                            t.LC_GetTK(antPkt - 1, &a2, &n2);
                            s.Legg(GM_RetningRad(ost, nord, a2, n2));
                        }
                    } else if (p == antPkt) {
                        t.LC_GetTK(antPkt - 1, &a2, &n2);
                        s.Legg(GM_RetningRad(ost, nord, a2, n2));
                    } else {
                        t.LC_GetTK(p - 1, &a2, &n2);
                        s.Legg(GM_RetningRad(ost, nord, a2, n2));
                        t.LC_GetTK(p + 1, &a2, &n2);
                        s.Legg(GM_RetningRad(ost, nord, a2, n2));
                    }
                } else if (type != kSirkel) {
                    double sa = 0, sn = 0, radius = 0, start = 0, sveip = 0, tangent = 0;
                    int16_t feil = 0;
                    if (t.LC_BeregnBue(0, &sa, &sn, &radius, &start, &sveip, &feil) &&
                        GM_TangentVinkel(sa, sn, start, sveip, radius, ost, nord, &tangent)) {
                        // The circle passes through the point, so it leaves both ways along the
                        // tangent. For arcs, the tangent is turned half round at the last point,
                        // where the curve lies behind.
                        if (type == kSirkelp) {
                            s.Legg(tangent);
                            s.Legg(tangent + kPi);
                        } else {
                            s.Legg(p == antPkt ? tangent + kPi : tangent);
                        }
                    }
                }
                break; // only the first vertex at the position counts
            }
        }
        t.LC_AvsluttSok(&sok);
    }
    if (antall)
        *antall = s.antall;
    // The result is still worked out from the first 15 directions; the rest only show up in the
    // log.
    if (s.teller > kMaksRetninger) {
        HL_Logg(u"\r\n*** GetPunktRetning: Overflyt i interne tabeller, meld fra til KOVLA support!");
        HL_LoggFormatert(u"\r\nAntall retninger: %hd", static_cast<int16_t>(std::min<int32_t>(s.teller, INT16_MAX)));
        HL_LoggFormatert(u"\r\nNord: %.1f   Øst: %.1f", nord, ost);
    }
    if (s.antall == 0)
        return false;
    // Sorting puts neighbouring directions next to each other for the gap search. It is done in
    // the caller's array, so the caller gets them in rising order.
    UT_SortDouble(retninger, s.antall);
    double ut = 0.0;
    if (s.antall == 1) {
        // With a single line the symbol points straight away from it.
        ut = retninger[0] + kPi;
    } else {
        // Starts with the gap that runs from the last direction round past zero to the first,
        // which the loop cannot see. For 0, π/2 and π that gap is π and the others π/2, so the
        // result is π + π/2 = 3π/2. An equal gap does not replace one already found.
        double storst = GM_VinkelDiff(retninger[s.antall - 1], retninger[0]);
        ut = retninger[s.antall - 1] + storst / 2.0;
        for (int16_t i = 0; i + 1 < s.antall; ++i) {
            const double gap = retninger[i + 1] - retninger[i];
            if (gap > storst) {
                storst = gap;
                ut = retninger[i] + gap / 2.0;
            }
        }
    }
    if (retning)
        *retning = GM_NormaliserVinkel(ut);
    return true;
}

// Gives the direction of the line at vertex pnr (counted from 1), less a quarter turn. The group
// must already be the current one in the file base. The result is 0 when no direction can be
// found, and it is not normalised, so it may be negative.
void cTegneregler::GetLinjeRetning(int16_t gruppetype, int32_t antPkt, int32_t pnr, double* retning)
{
    if (!retning)
        return;
    *retning = 0.0;
    if (!m_pBase || pnr < 1 || pnr > antPkt)
        return;
    CTirbo& t = *m_pBase;
    double a = 0, n = 0;
    t.LC_GetTK(pnr, &a, &n);
    if (gruppetype == kBue || gruppetype == kBuep || gruppetype == kSirkelp) {
        double sa = 0, sn = 0, radius = 0, start = 0, sveip = 0, tangent = 0;
        int16_t feil = 0;
        if (t.LC_BeregnBue(0, &sa, &sn, &radius, &start, &sveip, &feil) &&
            GM_TangentVinkel(sa, sn, start, sveip, radius, a, n, &tangent))
            *retning = tangent - kPi / 2.0;
        return;
    }
    if ((gruppetype != kLinje && gruppetype != kKurve) || antPkt < 2)
        return;
    bool harInn = false, harUt = false;
    double inn = 0, ut = 0;
    for (int32_t p = pnr - 1; p >= 1; --p) {
        double a2 = 0, n2 = 0;
        t.LC_GetTK(p, &a2, &n2);
        // Vertices closer than 0.05 are passed over, as a very short segment says little about the
        // run of the line.
        if (GM_Avstand(a2, n2, a, n) > 0.05) {
            inn = GM_RetningRad(a2, n2, a, n);
            harInn = true;
            break;
        }
    }
    for (int32_t p = pnr + 1; p <= antPkt; ++p) {
        double a2 = 0, n2 = 0;
        t.LC_GetTK(p, &a2, &n2);
        if (GM_Avstand(a2, n2, a, n) > 0.05) {
            ut = GM_RetningRad(a, n, a2, n2);
            harUt = true;
            break;
        }
    }
    if (harInn && harUt) {
        double sum = inn + ut;
        // When the two directions lie on either side of zero, the plain mean points backwards:
        // 350° and 10° would give 180°. Adding a full turn gives 360°, which is the right one, and
        // 270° after the quarter turn is taken off.
        if ((inn < kPi / 2 && ut > 3 * kPi / 2) || (ut < kPi / 2 && inn > 3 * kPi / 2))
            sum += 2 * kPi;
        *retning = sum / 2.0 - kPi / 2.0;
    } else if (harInn) {
        *retning = inn - kPi / 2.0;
    } else if (harUt) {
        *retning = ut - kPi / 2.0;
    }
}
