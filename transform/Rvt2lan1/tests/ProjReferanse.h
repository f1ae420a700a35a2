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

} // namespace rvt::test
