/*
 * Computes the conversion in closed form one way and, the other way, with a single step from the
 * reduced latitude instead of an iteration. Both directions test a and f alike, but only
 * geoTilKart stops on a bad value.
 */
#include "GeoCart.h"

#include <cmath>

namespace rvt {

namespace {

int32_t ellipsoideStatus(double a, double f)
{
    int32_t status = 0;
    // The negated tests also catch NaN. f is tested last, so 62 wins when both values are out of
    // range.
    if (!(a >= 6000000.0 && a <= 7000000.0))
        status = 61;
    if (!(f >= 0.003 && f <= 0.004))
        status = 62;
    return status;
}

} // namespace

int32_t geoTilKart(double a, double f, double lat, double lon, double h, double& x, double& y, double& z)
{
    int32_t status = ellipsoideStatus(a, f);
    if (!(std::fabs(lat) <= 1.58))
        status = 63;
    // The longitude is tested last and its status wins. The limits 1.58 and 3.15 lie just above
    // pi/2 and pi, so rounded edge values pass.
    if (!(std::fabs(lon) <= 3.15))
        return 64;
    if (status != 0)
        return status;
    const double e2 = f * (2.0 - f);
    const double s = std::sin(lat);
    const double N = a / std::sqrt(1.0 - e2 * s * s);
    x = (N + h) * std::cos(lat) * std::cos(lon);
    y = (N + h) * std::cos(lat) * std::sin(lon);
    z = (N * (1.0 - e2) + h) * s;
    return 0;
}

int32_t kartTilGeo(double a, double f, double x, double y, double z, double& lat, double& lon, double& h)
{
    const double e2 = f * (2.0 - f);
    const int32_t status = ellipsoideStatus(a, f);
    const double X = std::fabs(x) < 0.0001 ? 0.0001 : x;
    double p = std::sqrt(x * x + y * y);
    // Keeps the divisions below defined on the axis, where x and y are both 0.
    if (p < 0.0001)
        p = 0.0001;
    const double tanU = z / (p * (1.0 - f));
    const double cos2U = 1.0 / (1.0 + tanU * tanU);
    const double cosU = std::sqrt(cos2U);
    const double sinU = tanU * cosU;
    lon = std::atan2(y, X);
    lat = std::atan((z + e2 * a * sinU * sinU * sinU / (1.0 - f)) / (p - e2 * a * cosU * cosU * cosU));
    const double t2 = std::tan(lat) * std::tan(lat);
    h = p * std::sqrt(1.0 + t2) - a / std::sqrt(1.0 - e2 * t2 / (1.0 + t2));
    return status;
}

int32_t GeoCart(double a, double f, double& lat, double& lon, double& h, double& x, double& y, double& z)
{
    if (lat != 0.0)
        return geoTilKart(a, f, lat, lon, h, x, y, z);
    return kartTilGeo(a, f, x, y, z, lat, lon, h);
}

} // namespace rvt
