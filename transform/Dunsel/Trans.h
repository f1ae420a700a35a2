#pragma once
// The transformation library's two entries that the series call.
#include <cstdint>

#include "Rvt2lan1.h"

namespace dunsel {

// A position in a system of the transformation library: x north (or
// latitude), y east (or longitude); geographic values in arc-seconds.
struct Posisjon {
    int16_t system = 0, sone = 0;
    double x = 0, y = 0;
};

// Degrees, minutes and seconds of an angle in arc-seconds.
struct Gms {
    int16_t grader = 0, minutter = 0;
    double sekunder = 0;
};

struct Trans {
    rvt2lan1::GeoTrans* geoTrans = nullptr;
    rvt2lan1::Grmise* grmise = nullptr;

    // `fra` in system `system` and zone `sone`, at height 0. The library's
    // status; `til` is written only when it is 0 or below (done).
    int16_t til(const Posisjon& fra, int16_t system, int16_t sone, Posisjon& til) const;
    Gms del(double buesekunder) const;
};

} // namespace dunsel
