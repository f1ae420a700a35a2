// The stand-in library. Which entries it has is chosen when it is built.
#include <cstring>

#include <unistd.h>

#include "FakeRvt.h"

// C linkage keeps the names unmangled, and default visibility exports them even in a build that
// hides symbols; the loader looks them up by name.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))
// The extra step lets macro arguments be expanded before ## joins them.
#define FAKE_CAT2(a, b) a##b
#define FAKE_CAT(a, b) FAKE_CAT2(a, b)
#ifdef FAKE_ONE_UNDERSCORE
#define FAKE_ENTRY(name) FAKE_CAT(_, name)
#else
// FAKE_ENTRY(GeoTrans) becomes __GeoTrans here and _GeoTrans in the form above, the two spellings
// the loader tries.
#define FAKE_ENTRY(name) FAKE_CAT(__, name)
#endif

namespace {

FakeRvtState state;

// Forms built without the entries that take text have no use for it, hence maybe_unused.
[[maybe_unused]] void copyText(char* to, std::size_t size, const char* from, int16_t length)
{
    // Goes by the given length, not by an end mark. A negative length copies nothing, and 600
    // characters into a 512 buffer are cut to 511, leaving room for the end mark.
    const std::size_t n = length < 0 ? 0 : static_cast<std::size_t>(length) < size ? static_cast<std::size_t>(length) : size - 1;
    std::memcpy(to, from, n);
    to[n] = '\0';
}

} // namespace

FAKE_EXPORT FakeRvtState* fakeRvtState()
{
    return &state;
}

#ifndef FAKE_NO_VERSION
FAKE_EXPORT void FAKE_ENTRY(VRrvtr)(int16_t* major, int16_t* minor)
{
    ++state.versionCalls;
    *major = state.major;
    *minor = state.minor;
}
#endif

#ifndef FAKE_NO_INITRVTRANS
FAKE_EXPORT void FAKE_ENTRY(InitRvTrans)(const char* name, const int16_t* length, int16_t* status)
{
    ++state.initCalls;
    copyText(state.href, sizeof state.href, name, *length);
    *status = state.initStatus;
}

FAKE_EXPORT void FAKE_ENTRY(FellesPunkt)(const char* name, const int16_t* length, int16_t* status)
{
    ++state.pointCalls;
    copyText(state.point, sizeof state.point, name, *length);
    *status = state.pointStatus;
}

FAKE_EXPORT void FAKE_ENTRY(GetDato)(char* text, int16_t* length)
{
    // Fills the width with spaces and sets no end mark, so the caller has to cut the text at the
    // returned length.
    std::memset(text, ' ', 256);
    std::memcpy(text, "19991231", 8);
    *length = 8;
}
#endif

#ifdef FAKE_WITH_INIRVTRF
FAKE_EXPORT void FAKE_ENTRY(InitRvtrf)(int16_t* status)
{
    ++state.iniCalls;
    // Shows whether the loader changed folder before the call; empty when the folder cannot be
    // read.
    if (::getcwd(state.iniFolder, sizeof state.iniFolder) == nullptr)
        state.iniFolder[0] = '\0';
    *status = state.iniStatus;
}
#endif

#ifdef FAKE_WITH_MAPPE
FAKE_EXPORT void FAKE_ENTRY(InitRvtrfMappe)(const char* folder, const int16_t* length, int16_t* status)
{
    // Shares its counter and folder with InitRvtrf, so a test checks both in the same place.
    ++state.iniCalls;
    copyText(state.iniFolder, sizeof state.iniFolder, folder, *length);
    *status = state.iniStatus;
}
#endif

#ifndef FAKE_NO_GEOTRANS
FAKE_EXPORT void FAKE_ENTRY(GeoTrans)(const int16_t* fromCode, const int16_t* fromZone, const double* c1,
                                      const double* c2, const double* c3, const int16_t* toCode, int16_t* toZone,
                                      double* r1, double* r2, double* r3, int16_t* status)
{
    ++state.geoCalls;
    state.fromKind = *fromCode;
    state.fromZone = *fromZone;
    state.toKind = *toCode;
    state.toZone = *toZone;
    // Inputs are noted before any result is written. The results are written even when geoStatus
    // reports a failure, and with markHref the height tells which geoid file was in force at the
    // call.
    state.in[0] = *c1;
    state.in[1] = *c2;
    state.in[2] = *c3;
    *r1 = *c1 + state.add[0];
    *r2 = *c2 + state.add[1];
    *r3 = *c3 + state.add[2] + (state.markHref ? static_cast<double>(std::strlen(state.href)) : 0.0);
    *status = state.geoStatus;
}
#endif
