// The exported area tests and the geodetic-cartesian conversion.
#include <type_traits>

#include "GeoCart.h"
#include "Omraade.h"
#include "Rvt2lan1.h"
#include "Rvt2lan1Tilstand.h"

extern "C" {

RVT2LAN1_EXPORT void __finomr(const double* lat, const double* lon, int32_t* side)
{
    const auto laas = rvt::modulLaas();
    *side = rvt::FinOmrIntern(*lat, *lon);
}

RVT2LAN1_EXPORT void __finomr2(const double* lat, const double* lon, int32_t* side, double* vertexLat,
                               double* vertexLon, int32_t* count)
{
    const auto laas = rvt::modulLaas();
    // Each branch writes its own outputs only: here `side` keeps the caller's value, and below the
    // vertices and `count` do. Both vertex arrays must have room for 6 doubles.
    if (*lat < 0.001) {
        rvt::finomr2Hjorner(std::span<double, 6>(vertexLat, 6), std::span<double, 6>(vertexLon, 6));
        *count = rvt::kFinomr2Hjorner;
        return;
    }
    *side = rvt::finomr2Side(*lat, *lon);
}

// The latitude chooses the direction, so a caller reusing its variables must set it to 0 before
// going from cartesian to geodetic; one left from an earlier call turns the conversion round.
RVT2LAN1_EXPORT void __bxtran(const double* a, const double* f, double* lat, double* lon, double* height, double* x,
                              double* y, double* z, int32_t* status)
{
    const auto laas = rvt::modulLaas();
    *status = rvt::GeoCart(*a, *f, *lat, *lon, *height, *x, *y, *z);
}

} // extern "C"

// Guards the 32-bit `side`, `count` and `status`, where most other entries use 16 bits.
static_assert(std::is_same_v<decltype(__finomr), rvt2lan1::Finomr>);
static_assert(std::is_same_v<decltype(__finomr2), rvt2lan1::Finomr2>);
static_assert(std::is_same_v<decltype(__bxtran), rvt2lan1::Bxtran>);

RVT2LAN1_ALIAS(finomr)
RVT2LAN1_ALIAS(finomr2)
RVT2LAN1_ALIAS(bxtran)
