// A stand-in for the national transformation library with the entries the
// geodata transformation needs: every transformation moves a point 5 north
// and 5 east, so that what was transformed shows in what is sent.
#include <cstdint>

#define ZSACCESS_RVT_EXPORT extern "C" __attribute__((visibility("default")))

ZSACCESS_RVT_EXPORT void __VRrvtr(int16_t* major, int16_t* minor)
{
    *major = 1;
    *minor = 0;
}

ZSACCESS_RVT_EXPORT void __InitRvTrans(const char*, const int16_t*, int16_t* status)
{
    *status = 0;
}

ZSACCESS_RVT_EXPORT void __GeoTrans(const int16_t*, const int16_t*, const double* c1, const double* c2,
                                    const double* c3, const int16_t*, int16_t*, double* r1, double* r2, double* r3,
                                    int16_t* status)
{
    *r1 = *c1 + 5;
    *r2 = *c2 + 5;
    *r3 = *c3;
    *status = 0;
}
