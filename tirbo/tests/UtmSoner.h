#pragma once
// The common transformation of the tests of files in a neighbouring zone:
// EUREF89 UTM zone 32 (KOORDSYS 22, EPSG:25832) to zone 33 (23, EPSG:25833)
// and back, as PROJ makes it through GDAL, so that cs2cs and ogrinfo agree
// with what the base holds. Any other pair fails with error 35.
#include "CTirboTransformasjon.h"

namespace tirbotest {

class UtmSoner : public CTirboTransformasjon {
public:
    void TransZozo2D(int16_t fra, double nord, double ost, int16_t* til, double* utNord, double* utOst,
                     int16_t* feil) override;
    // A pair (east, north) from one zone's system into the other's; false
    // for any other pair of systems.
    static bool Flytt(int16_t fra, int16_t til, double& ost, double& nord);
};

} // namespace tirbotest
