#include "Trans.h"

namespace dunsel {

int16_t Trans::til(const Posisjon& fra, int16_t system, int16_t sone, Posisjon& ut) const
{
    // A position already in the system and zone stays as it is.
    if (fra.system == system && fra.sone == sone) {
        ut = fra;
        return 0;
    }
    int16_t fraSystem = fra.system, fraSone = fra.sone, tilSystem = system, tilSone = sone, status = 0;
    double c1 = fra.x, c2 = fra.y, c3 = 0, r1 = 0, r2 = 0, r3 = 0;
    geoTrans(&fraSystem, &fraSone, &c1, &c2, &c3, &tilSystem, &tilSone, &r1, &r2, &r3, &status);
    if (status <= 0)
        ut = Posisjon{system, sone, r1, r2};
    return status;
}

Gms Trans::del(double buesekunder) const
{
    Gms g;
    grmise(&buesekunder, &g.grader, &g.minutter, &g.sekunder);
    return g;
}

} // namespace dunsel
