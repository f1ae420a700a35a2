/*
 * Moves coordinates between UTM zones 32 and 33 by picking a ready-made GDAL transformation for
 * the direction asked and letting it overwrite the pair in place. TransZozo2D wraps Flytt and
 * turns its true or false into an error code.
 */
#include "UtmSoner.h"

#include <memory>

#include <ogr_spatialref.h>

namespace tirbotest {

namespace {

// One transformation a direction, east then north as GIS programs take them.
std::unique_ptr<OGRCoordinateTransformation> lag(int fra, int til)
{
    OGRSpatialReference a, b;
    a.importFromEPSG(fra);
    b.importFromEPSG(til);
    a.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    b.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return std::unique_ptr<OGRCoordinateTransformation>(OGRCreateCoordinateTransformation(&a, &b));
}

} // namespace

bool UtmSoner::Flytt(int16_t fra, int16_t til, double& ost, double& nord)
{
    // Built on the first call and kept, so later calls skip the set-up.
    static const std::unique_ptr<OGRCoordinateTransformation> fram = lag(25832, 25833), tilbake = lag(25833, 25832);
    OGRCoordinateTransformation* t = fra == 22 && til == 23 ? fram.get() : fra == 23 && til == 22 ? tilbake.get()
                                                                                                    : nullptr;
    return t && t->Transform(1, &ost, &nord);
}

void UtmSoner::TransZozo2D(int16_t fra, double nord, double ost, int16_t* til, double* utNord, double* utOst,
                           int16_t* feil)
{
    // Flytt works on this method's own copies, so a failure leaves the caller's output coordinates
    // untouched.
    if (!Flytt(fra, *til, ost, nord)) {
        *feil = 35;
        return;
    }
    *utNord = nord;
    *utOst = ost;
    *feil = 0;
}

} // namespace tirbotest
