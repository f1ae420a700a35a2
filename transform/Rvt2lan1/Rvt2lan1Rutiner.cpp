// The extra common points and the zone, axis, sheet, angle and geoid entries.
#include <limits>
#include <type_traits>

#include "Ekstrapunkt.h"
#include "Rvt2lan1.h"
#include "Rvt2lan1Tilstand.h"
#include "Soner.h"

extern "C" {

RVT2LAN1_EXPORT void __EkstrapktOn(const char* name, const int16_t* length, const int16_t* mode, int16_t* status)
{
    const auto laas = rvt::modulLaas();
    rvt::vern(status, int16_t{99}, [&] {
        // A negative length becomes an empty name; cast directly to size_t it would be an enormous
        // one. The raw length is passed along as well.
        const std::string_view navn(name, *length > 0 ? static_cast<std::size_t>(*length) : 0);
        *status = rvt::EkstrapktOn(rvt::tilstand(), navn, *length, *mode);
    });
}

RVT2LAN1_EXPORT void __EkstrapktOff()
{
    const auto laas = rvt::modulLaas();
    rvt::EkstrapktOff(rvt::tilstand());
}

RVT2LAN1_EXPORT void __FinnSone(const double* lon, int32_t* zone)
{
    const auto laas = rvt::modulLaas();
    // The zone is both question and answer. A loop over points must put 0 back before each call to
    // get a fresh choice.
    rvt::FinnSone(*lon, *zone);
}

RVT2LAN1_EXPORT void __FinnAkse(const double* lonFromOslo, int32_t* axis)
{
    const auto laas = rvt::modulLaas();
    rvt::FinnAkse(*lonFromOslo, *axis);
}

RVT2LAN1_EXPORT void __M711(const double* lat, const double* lon, int16_t* sheet, int16_t* quarter, int16_t* status)
{
    const auto laas = rvt::modulLaas();
    rvt::M711(*lat, *lon, *sheet, *quarter, *status);
}

RVT2LAN1_EXPORT void __grmise(const double* arcSeconds, int16_t* degrees, int16_t* minutes, double* seconds)
{
    const auto laas = rvt::modulLaas();
    rvt::grmise(*arcSeconds, *degrees, *minutes, *seconds);
}

RVT2LAN1_EXPORT void __merskl(const int16_t* kind, const double* lat, const double* lon, const int16_t* zone,
                              double* convergence, double* scaleError)
{
    const auto laas = rvt::modulLaas();
    // This entry has no status argument, so NaN in both results is the only sign that no values
    // were found.
    if (!rvt::merskl(*kind, *lat, *lon, *zone, *convergence, *scaleError))
        *convergence = *scaleError = std::numeric_limits<double>::quiet_NaN();
}

RVT2LAN1_EXPORT void __gdec(const double* lat, const double* lon, double* height, int16_t* status)
{
    const auto laas = rvt::modulLaas();
    // An exception is answered with 73, the same status as a grid that does not open.
    rvt::vern(status, int16_t{73}, [&] {
        int32_t s = 0;
        // The factor is 180/pi rounded to single precision, 57.2957802 against 57.2957795. At 60
        // degrees that shifts the position by about 0.0000007 degrees, some 8 cm, so a more exact
        // factor would change the heights slightly. The look-up reports a 32-bit status, hence the
        // local `s`.
        rvt::tilstand().geoideHoyde(*lat * 57.295780181884766, *lon * 57.295780181884766, *height, s);
        *status = static_cast<int16_t>(s);
    });
}

} // extern "C"

// A changed argument type on either side stops the build here, before a caller can pass an address
// of the wrong width.
static_assert(std::is_same_v<decltype(__EkstrapktOn), rvt2lan1::EkstrapktOn>);
static_assert(std::is_same_v<decltype(__EkstrapktOff), rvt2lan1::EkstrapktOff>);
static_assert(std::is_same_v<decltype(__FinnSone), rvt2lan1::FinnSone>);
static_assert(std::is_same_v<decltype(__FinnAkse), rvt2lan1::FinnAkse>);
static_assert(std::is_same_v<decltype(__M711), rvt2lan1::M711>);
static_assert(std::is_same_v<decltype(__grmise), rvt2lan1::Grmise>);
static_assert(std::is_same_v<decltype(__merskl), rvt2lan1::Merskl>);
static_assert(std::is_same_v<decltype(__gdec), rvt2lan1::Gdec>);

RVT2LAN1_ALIAS(EkstrapktOn)
RVT2LAN1_ALIAS(EkstrapktOff)
RVT2LAN1_ALIAS(FinnSone)
RVT2LAN1_ALIAS(FinnAkse)
RVT2LAN1_ALIAS(M711)
RVT2LAN1_ALIAS(grmise)
RVT2LAN1_ALIAS(merskl)
RVT2LAN1_ALIAS(gdec)
