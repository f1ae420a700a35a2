#pragma once
// The three map series: sheet names to corners (TRC_GetCorners) and
// positions to sheet names (TRC_GetMap).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Trans.h"

namespace dunsel {

class N50Tabeller;

// The four corners of a sheet (upper left, upper right, lower left, lower
// right) in a ZOZO coordinate system.
struct Hjorner {
    int16_t koordsys = 0;
    std::array<double, 4> ost{}, nord{};
};

// The sheet name as the readings see it: trailing white space removed, upper
// case, and Æ, Ø, Å (æ, ø, å) in their 7-bit forms '[', '\', ']' ('{', '|', '}').
std::string normaliser(std::string_view navn);

// A normalised name of series 1. No message on failure.
bool lesOkNavn(std::string navn, Hjorner& h);
// A normalised name of series 3; on failure `melding` holds why (ISO 8859-1).
bool lesUtmNavn(std::string navn, Hjorner& h, std::string& melding);
// A normalised name of series 2.
bool lesN50Navn(const N50Tabeller& tabeller, const std::string& navn, Hjorner& h, std::string& melding);
// The longest message of a reading, in characters.
constexpr std::size_t kMeldingMaks = 99;

// Any name: the series by its first character ('3' series 3, another digit
// series 2, anything else series 1). The message is at most kMeldingMaks long.
bool lesNavn(const N50Tabeller& tabeller, std::string_view navn, Hjorner& h, std::string& melding);

// The scale codes of series 1 and 3 (the denominator / 100).
bool gyldigMaalestokk(int32_t kode);

// The series: the status (Statustekster.h) and, with status 0, the name.
int16_t okKartblad(const Trans& t, const Posisjon& p, int32_t maalestokk, std::string& navn);
int16_t n50Kartblad(const Trans& t, const N50Tabeller& tabeller, const Posisjon& p, std::string& navn);
int16_t utmKartblad(const Trans& t, const Posisjon& p, int32_t maalestokk, int16_t soneHint, std::string& navn);

// A ZOZO coordinate-system code as a system and zone of the transformation
// library; false for a code the series do not take.
bool posisjonAvKoordsys(int16_t koordsys, double x, double y, Posisjon& p);
// The series' routine for a position of a ZOZO system, after the framing's
// checks: the status and, with status 0, the name.
int16_t finnKartblad(const Trans& t, const N50Tabeller& tabeller, int16_t koordsys, double x, double y,
                     int32_t serie, int32_t maalestokk, int16_t soneHint, std::string& navn);

} // namespace dunsel
