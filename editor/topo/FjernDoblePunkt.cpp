#include <string>

#include "CTirbo.h"
#include "GM_Geometri.h"
#include "GP_Knutepunkt.h"
#include "HL_Melding.h"

namespace {

// Copies a point of the buffer group onto another, with all it carries; a
// .KURVE's points keep their point information too (emptying it would lose
// data for nothing).
void flyttPunkt(CTirbo& base, int32_t fra, int32_t til)
{
    double e = 0.0, n = 0.0;
    base.LC_GetTK(fra, &e, &n);
    base.LC_PutTK(til, e, n);
    base.LC_PutTH(til, base.LC_GetTH(fra));
    const int16_t kp = base.LC_GetKp(fra);
    const std::u16string pi = base.LC_GetPi(fra);
    base.LC_PutPi(til, pi);
    base.LC_PutKp(til, kp);
}

} // namespace

int32_t FjernDoblePunkt(CTirbo& base, int16_t type, int32_t* antPkt, double opplosning)
{
    (void)type;
    const int32_t n = *antPkt;
    int32_t beholdt = n >= 1 ? 1 : 0;
    for (int32_t i = 2; i <= n; ++i) {
        double e1 = 0.0, n1 = 0.0, e2 = 0.0, n2 = 0.0;
        base.LC_GetTK(beholdt, &e1, &n1);
        base.LC_GetTK(i, &e2, &n2);
        if (GM_LikeKoordinater(e1, n1, e2, n2, opplosning)) {
            // The group's last point stays the end point.
            if (i == n)
                flyttPunkt(base, i, beholdt);
            continue;
        }
        ++beholdt;
        if (beholdt != i)
            flyttPunkt(base, i, beholdt);
    }
    if (beholdt < n) {
        if (GP_Oppsett().feilvisning == 2)
            HL_ModulMelding(u"TBKP", 21, u"(FjernDoblePunkt)", base.LC_GetGi(1));
        base.LC_DelKoL(beholdt + 1, n - beholdt);
        base.LC_WxGr(LC_SKRIV_VENT);
        *antPkt = beholdt;
    }
    return beholdt;
}
