/*
 * Decides whether a position in radians lies inside a box or a closed outline, after conversion to
 * degrees. The refined boundary is a fixed outline in this code and goes through the same crossing
 * test that serves outlines supplied by callers.
 */
#include "Omraade.h"

#include "Konstanter.h"

namespace rvt {

namespace {


constexpr float kF2Bredde[6] = {55.908199310302734f, 56.46179962158203f, 69.65489959716797f,
                                75.58679962158203f,  66.39510345458984f, 55.908199310302734f};
constexpr float kF2Lengde[6] = {1.5918999910354614f, 16.27989959716797f, 44.168701171875f,
                                22.882200241088867f, -5.616000175476074f, 1.5918999910354614f};
// The eastern bound lies slightly west of vertex 3.
constexpr Omriss kFinomr2{kF2Bredde, kF2Lengde, 55.89149856567383, 75.58679962158203, -5.616000175476074,
                          44.16780090332031};

} // namespace

// The eastern limit belongs to the box and the other three do not: longitude 40 gives 1, longitude
// -5 gives -1.
int32_t FinOmrIntern(double lat, double lon)
{
    const double B = lat * kGraderOmraade;
    const double L = lon * kGraderOmraade;
    return (B > 55.0 && B < 75.0 && L > -5.0 && L <= 40.0) ? 1 : -1;
}

void finomr2Hjorner(std::span<double, 6> lat, std::span<double, 6> lon)
{
    for (std::size_t i = 0; i < 6; ++i) {
        lat[i] = kF2Bredde[i];
        lon[i] = kF2Lengde[i];
    }
}

int32_t finomr2Side(double lat, double lon) { return kryssRegel(kFinomr2, 1, lat, lon); }

// Starts outside and changes sign for each edge west of the position. With the refined boundary,
// latitude 60 and longitude 10 pass only the western edge, at about -1.22, giving k; longitude 30
// also passes the one at about 23.76, giving -k. Both spans must be equally long.
int32_t kryssRegel(const Omriss& omriss, int32_t k, double lat, double lon)
{
    const double B = lat * kGraderOmraade;
    const double L = lon * kGraderOmraade;
    if (!(B >= omriss.breddeMin && B <= omriss.breddeMaks && L >= omriss.lengdeMin && L <= omriss.lengdeMaks))
        return -k;
    int32_t r = -k;
    const std::size_t n = omriss.bredde.size();
    for (std::size_t i = 1; i < n; ++i) {
        const double p0 = omriss.bredde[i - 1];
        const double p1 = omriss.bredde[i];
        // An edge of constant latitude never gets past this test, so the division below cannot be
        // by zero.
        if (!((B > p0 && B < p1) || (B > p1 && B < p0)))
            continue;
        const double l0 = omriss.lengde[i - 1];
        const double l1 = omriss.lengde[i];
        const double kant = l0 + (B - p0) * (l1 - l0) / (p1 - p0);
        if (L > kant)
            r = -r;
    }
    return r;
}

} // namespace rvt
