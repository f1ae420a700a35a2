// A stand-in for the national transformation library with the same entry
// points, for the holder's tests. Its answers come from the environment:
// RVTSTUB_INIT (status of "__InitRvTrans"), RVTSTUB_FP (status of
// "__FellesPunkt") and RVTSTUB_DATO (the text of "__GetDato"). Built also
// without the common-point entries (RVTSTUB_UTEN_FP) and without a required
// entry (RVTSTUB_UTEN_GDEC).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#define EKSPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string g_data, g_fellespunkt;
std::atomic<int> g_inne{0}, g_maksInne{0};
std::atomic<long> g_kall{0};

int16_t status(const char* navn)
{
    const char* v = std::getenv(navn);
    return v ? static_cast<int16_t>(std::atoi(v)) : 0;
}

} // namespace

EKSPORT void __InitRvTrans(const char* navn, const int16_t* lengde, int16_t* st)
{
    g_data.assign(navn, static_cast<size_t>(*lengde));
    *st = status("RVTSTUB_INIT");
}

EKSPORT void __VRrvtr(int16_t* hoved, int16_t* del)
{
    *hoved = 3;
    *del = 7;
}

EKSPORT void __Infrvtr(char* tekst, int16_t* lengde)
{
    // Latin-1, as the library's texts are 8-bit.
    const char info[] = "RVTRANS stedfortreder \xe6\xf8\xe5 med hale som kuttes";
    const int16_t n = 25;
    std::memcpy(tekst, info, std::min<size_t>(sizeof info, static_cast<size_t>(*lengde)));
    *lengde = n;
}

EKSPORT void __GeoTrans() {}
EKSPORT void __grmise() {}
EKSPORT void __merskl() {}
EKSPORT void __InitGridFiler() {}
#ifndef RVTSTUB_UTEN_GDEC
EKSPORT void __gdec() {}
#endif

// Adds 1 to north and 2 to east; tells how many callers were inside at once.
EKSPORT void __ZozoTrans(const int16_t* fra, const double* nord, const double* ost, const double* hoyde,
                         const int16_t* til, double* utNord, double* utOst, double* utHoyde, int16_t* st)
{
    const int inne = ++g_inne;
    int maks = g_maksInne.load();
    while (inne > maks && !g_maksInne.compare_exchange_weak(maks, inne)) {
    }
    // Long enough for another caller to come in, were the calls not
    // serialised.
    for (int i = 0; i < 20; ++i)
        std::this_thread::yield();
    *utNord = *nord + 1.0;
    *utOst = *ost + 2.0;
    *utHoyde = *hoyde;
    *st = *fra == *til ? 0 : 1;
    ++g_kall;
    --g_inne;
}

#ifndef RVTSTUB_UTEN_FP
EKSPORT void __FellesPunkt(const char* navn, const int16_t* lengde, int16_t* st)
{
    g_fellespunkt.assign(navn, static_cast<size_t>(*lengde));
    *st = status("RVTSTUB_FP");
}

EKSPORT void __GetDato(char* tekst, int16_t* lengde)
{
    const char* v = std::getenv("RVTSTUB_DATO");
    const std::string dato = v ? v : "2023-01-15";
    std::memcpy(tekst, dato.data(), std::min<size_t>(dato.size(), static_cast<size_t>(*lengde)));
    *lengde = static_cast<int16_t>(dato.size());
}
#endif

// For the tests: what the holder handed over, and the calls made.
EKSPORT const char* RvtStubData() { return g_data.c_str(); }
EKSPORT const char* RvtStubFellespunkt() { return g_fellespunkt.c_str(); }
EKSPORT int RvtStubMaksInne() { return g_maksInne.load(); }
