/*
 * Finds the direction in which the group in the buffer leaves one of its ends, as the azimuth from
 * the end point to a second point further in; a group leaving due east gives 100 gon. For arcs the
 * second point is calculated on the circle, for other groups it is the nearest point that differs
 * from the end.
 */
#include "POL_Polylinje.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"

bool POL_EndeRetning(CTirbo& base, int16_t type, double enhet, int32_t pnr, double* retning)
{
    const int32_t antPkt = base.LC_AntPkt();
    if (antPkt < 2 || pnr < 1 || pnr > antPkt)
        return false;
    const bool forste = pnr == 1;
    double e0 = 0.0;
    double n0 = 0.0;
    base.LC_GetTK(pnr, &e0, &n0);

    double e1 = 0.0;
    double n1 = 0.0;
    if (type == L_BUE || type == L_BUEP) {
        double se = 0.0, sn = 0.0, r = 0.0, t0 = 0.0, s = 0.0;
        int16_t feil = 0;
        if (!base.LC_BeregnBue(0, &se, &sn, &r, &t0, &s, &feil) || !(r > 0.0))
            return false;
        // A step of ten units along the arc, at most half of it.
        const double d = std::min(10.0 * enhet / (2.0 * std::numbers::pi * r), std::fabs(s) / 2.0);
        // A positive s runs towards growing angles, so the step inwards adds d at the start angle
        // t0 and subtracts it at the end angle t0 + s. A negative s swaps the signs.
        double t = 0.0;
        if (forste)
            t = s > 0.0 ? t0 + d : t0 - d;
        else
            t = s > 0.0 ? t0 + s - d : t0 + s + d;
        e1 = se + r * std::cos(t);
        n1 = sn + r * std::sin(t);
    } else {
        // Points that coincide with the end are passed over, since a doubled end point gives no
        // direction.
        const int32_t steg = forste ? 1 : -1;
        int32_t p = pnr + steg;
        for (; p >= 1 && p <= antPkt; p += steg) {
            base.LC_GetTK(p, &e1, &n1);
            if (!GM_LikeKoordinater(e0, n0, e1, n1, enhet))
                break;
        }
        // The walk passed the other end, so the points all coincide within the unit.
        if (p < 1 || p > antPkt) {
            LC_BGR bgr;
            base.LC_GetCurBgr(&bgr);
            std::u16string navn = base.LC_GetGi(1);
            if (navn.size() > 29)
                navn.resize(29);
            HL_LoggFormatert(u"Kort gruppe: %s: %s har mindre enn %f utstrekning\n",
                             std::u16string(base.LC_GetFiNa(bgr.pFil)), navn, enhet);
            return false;
        }
    }
    // Azimuth: from north, clockwise.
    *retning = GM_NormaliserVinkel(std::atan2(e1 - e0, n1 - n0)) * 200.0 / std::numbers::pi;
    return true;
}
