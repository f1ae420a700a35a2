#pragma once
// The street-image and road-image links: the pointer tools "Vis Street
// view" (slot 41), which opens the street-image viewer looking from one
// pointed point towards a second, and "Vis Vegbilder" (slot 42), which opens
// the road-image viewer at a point. The position goes to geographic
// coordinates through the program's transformation; on any error nothing is
// opened. Both viewers are reached over https at hosts that are settings
// (none built in).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Pekeverktoy.h"

// The settings of the viewers' hosts ("Gatebildetjener", "Vegbildetjener"
// under the key below, the user's before the machine's).
inline constexpr char16_t kViBildelenkeNokkel[] = u"Software\\Jorvang\\ZozoSkimra\\L\\Vis\\Bildelenker";
struct ViBildetjenere {
    std::u16string gatebilde;
    std::u16string vegbilde;
};
ViBildetjenere ViHentBildetjenere();
// The hosts are checked with WebErVert (WebTekst.h).

std::u16string ViGatebildeUrl(std::u16string_view vert, double bredde, double lengde, double retningGon);
std::u16string ViVegbildeUrl(std::u16string_view vert, double bredde, double lengde);

// Latitude and longitude in degrees of a position of the system (through the
// program's transformation to KOORDSYS 84, which answers in seconds of
// arc); none, with the reason in the status bar, when it cannot be
// transformed.
std::optional<std::pair<double, double>> ViTilGeografisk(int16_t koordsys, double ost, double nord);

void Vi_StreetViewStart(VI_PEKEVERKTOY* slot);
int Vi_StreetViewMus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y);
void Vi_StreetViewSlutt(VinduId vindu, VI_PEKEVERKTOY* slot);
void Vi_VegbilderStart(VI_PEKEVERKTOY* slot);
int Vi_VegbilderMus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y);
void Vi_VegbilderSlutt(VinduId vindu, VI_PEKEVERKTOY* slot);

// How the links are opened (default: AapneDokument). Tests record them.
void ViSettLenkeAapner(std::function<bool(std::u16string_view)> aapner);
bool ViAapneLenke(std::u16string_view lenke);
