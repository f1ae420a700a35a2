#include "LasEnhet.h"

#include <cmath>

#include "GM_Geometri.h"

namespace {

// Whether the unit is a whole number of 10^-desimaler.
bool helt(double enhet, int desimaler)
{
    const double k = enhet * std::pow(10.0, desimaler);
    return k >= 0.5 && std::fabs(k - std::round(k)) <= 1e-6 * k;
}

} // namespace

double LasEnhet(double skala, double enhet)
{
    if (!(skala > 0.0) || !std::isfinite(skala) || skala >= enhet)
        return enhet;
    const int desimaler = UT_AntDesimaler(skala);
    if (helt(skala, desimaler))
        return skala;
    // Past 15 decimals a double no longer tells a multiple from a near miss.
    for (int d = desimaler + 1; d <= 15; ++d)
        if (helt(skala, d))
            return std::pow(10.0, -d);
    return std::pow(10.0, -desimaler);
}
