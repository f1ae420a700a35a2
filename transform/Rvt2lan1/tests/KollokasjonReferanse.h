#pragma once
// The common-point collocation as it was first written: a plain scan of the
// latitude window for the points near, the packed covariance matrix and its
// inverse element by element. The library's faster path must give the same
// bits; the tests compare the two.
#include <cstdint>
#include <memory>
#include <span>

#include "FellesPunkt.h"

namespace rvt::test {

// The work areas it kept between calls.
class GammeltArbeid {
public:
    GammeltArbeid();
    ~GammeltArbeid();
    struct Data;
    std::unique_ptr<Data> d;
};

// The collocation at a position in region `reg` (as FellesPunktKollokasjon):
// status -4 to -6, or kFpHelmert with the outputs untouched.
int32_t gammelKollokasjon(const Arbeidssett& s, GammeltArbeid& arbeid, int32_t retning, int32_t reg, double lat,
                          double lon, double& latUt, double& lonUt);
// The same with work areas of its own.
int32_t gammelKollokasjon(const Arbeidssett& s, int32_t retning, int32_t reg, double lat, double lon, double& latUt,
                          double& lonUt);

// The inversion of a packed symmetric matrix, element by element.
void gammelInvSymMat(int32_t m, std::span<double> A);

} // namespace rvt::test
