// The six entries of the map-sheet library.
#include <cstring>
#include <mutex>

#include <dlfcn.h>

#include "Dunsel.h"
#include "Kartserier.h"
#include "N50Tabeller.h"
#include "Rvt2lan1Binding.h"
#include "Statustekster.h"
#include "Tekst.h"

namespace {

using namespace dunsel;

// The binding is shared by every call. A rebind must not unload the
// transformation library under a running TRC_GetMap, so the calls that use it
// take turns.
std::mutex gLaas;

// Built on the first call and shared from then on. Callers hold `gLaas` for as long as they use
// the reference.
Rvt2lan1Binding& binding()
{
    static Rvt2lan1Binding b;
    return b;
}

// Only its address matters: it lies inside this library, so `dladdr` finds the library's own path
// and not the host program's.
const char kAnker = 0;

// The 1:50 000 tables beside the library, read on first use.
const N50Tabeller& tabeller()
{
    // The initialiser runs once, even with several threads calling. Tables that come out empty
    // stay empty for the life of the process; only an exception leaves the work to be tried again
    // on the next call.
    static const N50Tabeller t = [] {
        Dl_info info{};
        if (dladdr(&kAnker, &info) == 0 || info.dli_fname == nullptr)
            return N50Tabeller{};
        // The loader may report a relative path, which has to be made absolute before its folder
        // is taken.
        return N50Tabeller::les(std::filesystem::absolute(info.dli_fname).parent_path());
    }();
    return t;
}

// In the order of the corner arrays. Each name is five ISO 8859-1 characters, which with the zero
// byte fill a field exactly.
constexpr const char* kHjornenavn[4] = {"ØV.hj", "ØH.hj", "NV.hj", "NH.hj"};
constexpr std::size_t kHjornefelt = 6;

} // namespace

extern "C" {

DUNSEL_EXPORT int32_t TRC_GetCorners(const char* name, int16_t* system, char* cornerNames, double* east,
                                     double* north, char* message, int32_t messageSize)
{
    // The outputs are cleared before the arguments are checked, so a failed call leaves zeros
    // here. `system` keeps its old value on failure.
    if (cornerNames != nullptr)
        std::memset(cornerNames, 0, 4 * kHjornefelt);
    for (int i = 0; i < 4; ++i) {
        if (east != nullptr)
            east[i] = 0.0;
        if (north != nullptr)
            north[i] = 0.0;
    }
    if (name == nullptr || system == nullptr || east == nullptr || north == nullptr)
        return 0;
    try {
        Hjorner h;
        std::string melding;
        if (!lesNavn(tabeller(), name, h, melding)) {
            // Series 1 gives no message, and the caller's buffer is then left untouched.
            if (!melding.empty())
                skrivKuttet(message, melding, messageSize);
            return 0;
        }
        *system = h.koordsys;
        for (std::size_t i = 0; i < 4; ++i) {
            east[i] = h.ost[i];
            north[i] = h.nord[i];
            if (cornerNames != nullptr)
                skrivKuttet(cornerNames + i * kHjornefelt, latin1(kHjornenavn[i]), kHjornefelt);
        }
        return 1;
    } catch (...) {
        // No exception may pass through the C interface, so each entry turns one into its own
        // failure result.
        return 0;
    }
}

DUNSEL_EXPORT void TR_GetVerNo(char* version)
{
    if (version != nullptr)
        std::memcpy(version, "2.1", 4);
}

DUNSEL_EXPORT int32_t TR_Get711Frame(const char* name, char* datum, int16_t* system, double* north, double* east,
                                     int16_t* count)
{
    if (system != nullptr)
        *system = 0;
    if (count != nullptr)
        *count = 0;
    // The length test comes before `name[4]` is read. The name is looked up exactly as given,
    // without `normaliser`.
    if (name == nullptr || datum == nullptr || system == nullptr || north == nullptr || east == nullptr ||
        count == nullptr || std::strlen(name) < 5 || name[4] != '-')
        return 1;
    try {
        const N50Ramme* r = tabeller().ramme(name);
        if (r == nullptr)
            return 1;
        const std::size_t p = r->punkter();
        for (std::size_t i = 0; i < p; ++i) {
            // Frame values are stored in centimetres: 12345 becomes 123.45 metres.
            north[i] = r->nord(i) / 100.0;
            east[i] = r->ost(i) / 100.0;
        }
        std::memcpy(datum, "WGS84", 6);
        *system = static_cast<int16_t>(r->sone > 30 ? r->sone - 10 : r->sone);
        *count = static_cast<int16_t>(p);
        return 0;
    } catch (...) {
        return 1;
    }
}

DUNSEL_EXPORT int32_t TRC_GetMap(int16_t system, double x, double y, int32_t series, int32_t scale,
                                 int16_t zoneHint, int16_t nameSize, char* name, int16_t* status)
{
    // Stands in for a null `status`, so the code below can write through `s` in either case.
    int16_t egen = kOk;
    int16_t& s = status != nullptr ? *status : egen;
    s = kOk;
    try {
        // Held until the name is found, so that `TRC_LastAltBib` cannot swap the library between
        // binding and use.
        const std::lock_guard laas(gLaas);
        // Binding comes first, so its failure is reported ahead of a wrong series or too small a
        // buffer.
        s = binding().bind();
        if (s != kOk)
            return 0;
        std::string navn;
        if (series < 1 || series > 3)
            s = kUkjentSerie;
        else if (nameSize < 5)
            s = kForLitenPlass;
        else
            s = finnKartblad(binding().trans(), tabeller(), system, x, y, series, scale, zoneHint, navn);
        if (s != kOk)
            return 0;
        skrivMedStjerne(name, navn, nameSize);
        return 1;
    } catch (...) {
        s = kProgramfeil;
        return 0;
    }
}

DUNSEL_EXPORT int32_t TRC_LastAltBib(const char* path, int16_t* status)
{
    int16_t egen = kOk;
    int16_t& s = status != nullptr ? *status : egen;
    try {
        const std::lock_guard laas(gLaas);
        s = binding().bindPaNytt(path);
    } catch (...) {
        s = kIkkeLastet;
    }
    return s == kOk ? 1 : 0;
}

DUNSEL_EXPORT void TRC_GetMap_Feil(int16_t status, char* text, int16_t size)
{
    try {
        std::string tekst;
        {
            const std::lock_guard laas(gLaas);
            // Built under the lock because it reads the shared binding; the copy to the caller's
            // buffer needs no lock.
            tekst = statusTekst(status, binding().lagretSti());
        }
        skrivMedStjerne(text, tekst, size);
    } catch (...) {
        skrivKuttet(text, "", size);
    }
}

} // extern "C"
