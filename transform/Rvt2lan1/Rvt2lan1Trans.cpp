// The transformation entries. Each works on copies of its inputs and writes
// back only the to-zone, the results and the status.
#include <type_traits>

#include "GeoTrans.h"
#include "Rvt2lan1.h"
#include "Rvt2lan1Tilstand.h"

namespace {

using namespace rvt;

// Answered for whatever is thrown inside a transformation, not only for exhausted memory.
constexpr int16_t kTomtMinne = 99;

// The to-zone and r1 to r3 are read as well as written: a to-zone of 0 is a request, and r1 and r2
// may hold epochs. Callers must therefore give them values before the call. The braces fill GeoArg
// by position, so the order here must follow its fields.
GeoArg inn(const int16_t* fra, const int16_t* fraSone, const double* c1, const double* c2, const double* c3,
           const int16_t* til, const int16_t* tilSone, const double* r1, const double* r2, const double* r3)
{
    return {*fra, *fraSone, *c1, *c2, *c3, *til, *tilSone, *r1, *r2, *r3};
}

void ut(const GeoArg& a, int16_t* tilSone, double* r1, double* r2, double* r3)
{
    *tilSone = a.tilSone;
    *r1 = a.r1;
    *r2 = a.r2;
    *r3 = a.r3;
}

// The common path of the entries with zones: take the lock, copy the arguments, run `trans` on the
// copy, write back. If `trans` throws, `ut` is never reached, so the to-zone and r1 to r3 keep the
// caller's values and only the status changes.
template <class F>
void geoTrans(const int16_t* fra, const int16_t* fraSone, const double* c1, const double* c2, const double* c3,
              const int16_t* til, int16_t* tilSone, double* r1, double* r2, double* r3, int16_t* status, F&& trans)
{
    const auto laas = modulLaas();
    vern(status, kTomtMinne, [&] {
        GeoArg a = inn(fra, fraSone, c1, c2, c3, til, tilSone, r1, r2, r3);
        *status = trans(a);
        // Runs for failure statuses too, so r1 to r3 then hold whatever the chain left in the
        // copy.
        ut(a, tilSone, r1, r2, r3);
    });
}

// UTM to geographic reads none of the library's state, and callers convert
// point after point that way: it takes no lock. False where the chain must
// take its long way, under the lock.
bool utmUtenLaas(int16_t sone, const double* c1, const double* c2, const double* c3, double* r1, double* r2,
                 double* r3, int16_t* status)
{
    // The results go to locals first. On false, r1 and r2 must still hold what the caller put
    // there, because the long way reads them next. It also means c1 to c3 are all read before
    // anything is written.
    double a = 0, b = 0, c = 0;
    if (!UtmTilGeoSekunder(sone, *c1, *c2, *c3, a, b, c))
        return false;
    *r1 = a;
    *r2 = b;
    *r3 = c;
    *status = 0;
    return true;
}

} // namespace

extern "C" {

RVT2LAN1_EXPORT void __GeoTrans(const int16_t* fromCode, const int16_t* fromZone, const double* c1, const double* c2,
                                const double* c3, const int16_t* toCode, int16_t* toZone, double* r1, double* r2,
                                double* r3, int16_t* status)
{
    // On this short way the to-zone is neither read nor written. The code pair is tested first, so
    // utmUtenLaas runs for EUREF89 UTM to geographic only.
    if (*fromCode == 7 && *toCode == 6 && utmUtenLaas(*fromZone, c1, c2, c3, r1, r2, r3, status))
        return;
    // The work value `hjelp` belongs to the shared state, one more reason for this path to hold
    // the lock.
    geoTrans(fromCode, fromZone, c1, c2, c3, toCode, toZone, r1, r2, r3, status,
             [](GeoArg& a) { return GeoTrans(tilstand(), a, tilstand().hjelp); });
}

RVT2LAN1_EXPORT void __GeoTransExt(const int16_t* fromCode, const int16_t* fromZone, const double* c1,
                                   const double* c2, const double* c3, const int16_t* toCode, int16_t* toZone,
                                   double* r1, double* r2, double* r3, const int16_t* heightKind,
                                   const double* epoch, int16_t* status)
{
    // There is no short way here, not even for 7 to 6: the height kind and the epoch have to reach
    // the chain together with the copied arguments.
    geoTrans(fromCode, fromZone, c1, c2, c3, toCode, toZone, r1, r2, r3, status, [&](GeoArg& a) {
        return GeoTransExt(tilstand(), a, *heightKind, *epoch, tilstand().hjelp);
    });
}

RVT2LAN1_EXPORT void __GeoTransExt2(const int16_t* fromCode, const int16_t* fromZone, const double* c1,
                                    const double* c2, const double* c3, const int16_t* toCode, int16_t* toZone,
                                    double* r1, double* r2, double* r3, const int16_t* heightKind,
                                    const double* epoch1, const double* epoch2, int16_t* status)
{
    geoTrans(fromCode, fromZone, c1, c2, c3, toCode, toZone, r1, r2, r3, status, [&](GeoArg& a) {
        return GeoTransExt2(tilstand(), a, *heightKind, *epoch1, *epoch2, tilstand().hjelp);
    });
}

RVT2LAN1_EXPORT void __GeoTransExt3(const int16_t* fromCode, const int16_t* fromZone, const double* c1,
                                    const double* c2, const double* c3, const int16_t* toCode, int16_t* toZone,
                                    double* r1, double* r2, double* r3, double* ellipsoidalHeight,
                                    const int16_t* heightKind, const double* epoch1, const double* epoch2,
                                    int16_t* status)
{
    geoTrans(fromCode, fromZone, c1, c2, c3, toCode, toZone, r1, r2, r3, status, [&](GeoArg& a) {
        // `h` starts from the caller's number, so where the chain sets no height the caller gets
        // that number back. It is written before the status is set, and not at all if the chain
        // throws.
        double h = *ellipsoidalHeight;
        const int16_t s = GeoTransExt3(tilstand(), a, h, *heightKind, *epoch1, *epoch2, tilstand().hjelp);
        *ellipsoidalHeight = h;
        return s;
    });
}

RVT2LAN1_EXPORT void __GeoTrans2(const int16_t* fromCode, const int16_t* fromZone, const double* c1,
                                 const double* c2, const double* c3, const int16_t* toCode, int16_t* toZone,
                                 double* r1, double* r2, double* r3, int16_t* status, int32_t* work, char*, char*,
                                 double*, int16_t*, double*)
{
    // The work value comes from the caller here, not from the state, and is handed back whatever
    // the status. The five unnamed arguments only keep the older argument list intact; nothing
    // reads or writes them. The lock-free way is not used, as it would leave `work` unset.
    geoTrans(fromCode, fromZone, c1, c2, c3, toCode, toZone, r1, r2, r3, status, [&](GeoArg& a) {
        int32_t hjelp = *work;
        const int16_t s = GeoTrans2(tilstand(), a, hjelp);
        *work = hjelp;
        return s;
    });
}

// A ZOZO code carries its zone, so code 23 becomes zone 33 by adding 10. The range test must come
// first, since the sum means a zone only for 21 to 26. With no to-zone to return, this entry does
// not use geoTrans but repeats its steps with a ZozoArg.
RVT2LAN1_EXPORT void __ZozoTrans(const int16_t* fromCode, const double* c1, const double* c2, const double* c3,
                                 const int16_t* toCode, double* r1, double* r2, double* r3, int16_t* status)
{
    // 21 to 26: EUREF89 UTM 31 to 36; 84: EUREF89 geographic.
    if (*fromCode >= 21 && *fromCode <= 26 && *toCode == 84 &&
        utmUtenLaas(static_cast<int16_t>(*fromCode + 10), c1, c2, c3, r1, r2, r3, status))
        return;
    const auto laas = modulLaas();
    vern(status, kTomtMinne, [&] {
        ZozoArg a{*fromCode, *c1, *c2, *c3, *toCode, *r1, *r2, *r3};
        *status = ZozoTrans(tilstand(), a, tilstand().hjelp);
        *r1 = a.r1;
        *r2 = a.r2;
        *r3 = a.r3;
    });
}

RVT2LAN1_EXPORT void __ZozoTrans2(const int16_t* fromCode, const double* c1, const double* c2, const double* c3,
                                  const int16_t* toCode, double* r1, double* r2, double* r3, int16_t* status,
                                  int32_t* work, char*, char*, double*, int16_t*, double*)
{
    const auto laas = modulLaas();
    vern(status, kTomtMinne, [&] {
        // The same chain as __ZozoTrans, but with the caller's work value. Codes 21 to 26 toward
        // 84 also go this way, under the lock, so that `work` is written back for them too.
        ZozoArg a{*fromCode, *c1, *c2, *c3, *toCode, *r1, *r2, *r3};
        int32_t hjelp = *work;
        *status = ZozoTrans(tilstand(), a, hjelp);
        *work = hjelp;
        *r1 = a.r1;
        *r2 = a.r2;
        *r3 = a.r3;
    });
}

} // extern "C"

// The types catch a wrong width or a missing argument, but not two swapped arguments of the same
// type, such as epoch1 and epoch2; the order of those has to be checked by eye.
static_assert(std::is_same_v<decltype(__GeoTrans), rvt2lan1::GeoTrans>);
static_assert(std::is_same_v<decltype(__GeoTransExt), rvt2lan1::GeoTransExt>);
static_assert(std::is_same_v<decltype(__GeoTransExt2), rvt2lan1::GeoTransExt2>);
static_assert(std::is_same_v<decltype(__GeoTransExt3), rvt2lan1::GeoTransExt3>);
static_assert(std::is_same_v<decltype(__GeoTrans2), rvt2lan1::GeoTrans2>);
static_assert(std::is_same_v<decltype(__ZozoTrans), rvt2lan1::ZozoTrans>);
static_assert(std::is_same_v<decltype(__ZozoTrans2), rvt2lan1::ZozoTrans2>);

// Both names lead to the same code, so a change to an entry reaches callers of either one.
RVT2LAN1_ALIAS(GeoTrans)
RVT2LAN1_ALIAS(GeoTransExt)
RVT2LAN1_ALIAS(GeoTransExt2)
RVT2LAN1_ALIAS(GeoTransExt3)
RVT2LAN1_ALIAS(GeoTrans2)
RVT2LAN1_ALIAS(ZozoTrans)
RVT2LAN1_ALIAS(ZozoTrans2)
