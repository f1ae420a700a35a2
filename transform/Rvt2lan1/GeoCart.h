#pragma once
// Geodetic (latitude, longitude in radians, ellipsoidal height) and geocentric
// cartesian coordinates on an ellipsoid given by a and f.
#include <cstdint>

namespace rvt {

// A latitude other than exactly 0 converts lat, lon, h into x, y, z (status
// 61 to 64 and no output when a, f, the latitude or the longitude is out of
// range). A latitude of exactly 0 converts x, y, z into lat, lon, h (status 61
// or 62 from a and f, the outputs written all the same). x, y, z are not
// changed in that direction.
int32_t GeoCart(double a, double f, double& lat, double& lon, double& h, double& x, double& y, double& z);

// The two directions on their own (the chain converts the equator too).
int32_t geoTilKart(double a, double f, double lat, double lon, double h, double& x, double& y, double& z);
int32_t kartTilGeo(double a, double f, double x, double y, double z, double& lat, double& lon, double& h);

} // namespace rvt
