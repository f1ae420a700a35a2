// A library with three of the four entries the map-sheet library needs of the
// transformation library: __grmise is missing.
#include <cstdint>

extern "C" {

__attribute__((visibility("default"))) void __GeoTrans(const int16_t*, const int16_t*, const double*, const double*,
                                                       const double*, const int16_t*, int16_t*, double*, double*,
                                                       double*, int16_t* status)
{
    *status = 35;
}

__attribute__((visibility("default"))) void __InitRvtrf(int16_t* status) { *status = 0; }

__attribute__((visibility("default"))) void __VRrvtr(int16_t* major, int16_t* minor)
{
    *major = 0;
    *minor = 0;
}

} // extern "C"
