#pragma once
// PROJ as the independent reference of the tests and the benchmark.
#include <string>

struct pj_ctx;
struct PJconsts;

namespace rvt::test {

// One transformation, with axes in the order east/longitude, north/latitude.
class ProjReferanse {
public:
    // Between two coordinate reference systems ("EPSG:4258") or, with an
    // empty `til`, a PROJ pipeline or projection string.
    ProjReferanse(const std::string& fra, const std::string& til = {});
    ~ProjReferanse();
    ProjReferanse(const ProjReferanse&) = delete;
    ProjReferanse& operator=(const ProjReferanse&) = delete;

    struct Punkt {
        double x, y, z;
    };
    Punkt forover(double x, double y, double z = 0.0) const;
    Punkt bakover(double x, double y, double z = 0.0) const;
    // At an epoch (decimal year), for time-dependent transformations.
    Punkt forover(double x, double y, double z, double t) const;
    Punkt bakover(double x, double y, double z, double t) const;

    // Meridian convergence (radians) and point scale of a projection at a
    // longitude and latitude in radians.
    struct Faktorer {
        double konvergens, skala;
    };
    Faktorer faktorer(double lon, double lat) const;

private:
    pj_ctx* ctx_ = nullptr;
    PJconsts* pj_ = nullptr;
};

// ITRF2008 at `epoke` to EUREF89 as the library composes it, for the
// library's parameter file "12.5 -3.25 7.0 4.5 1.2 -0.7 2.4 1995.0 0": the
// published steps to ITRF2005 and ITRF2000, the plate rotation to 2009.58,
// back to ITRF2005 and the Helmert step to EUREF89. With velocity grids (east
// and north as CTable2, up as GTX, millimetres a year) the point moves by
// them from the epoch to 2009.58 and from 2009.58 to 1995.0.
std::string itrf2008TilEuref89(double epoke, const std::string& fartOstNord = {}, const std::string& fartOpp = {});

} // namespace rvt::test
