// Position to sheet name: the caller's coordinate system and the series.
#include "Kartserier.h"
#include "Statustekster.h"

namespace dunsel {

bool gyldigMaalestokk(int32_t kode)
{
    return kode == 5 || kode == 10 || kode == 20 || kode == 50 || kode == 100 || kode == 200;
}

bool posisjonAvKoordsys(int16_t koordsys, double x, double y, Posisjon& p)
{
    if (koordsys >= 1 && koordsys <= 8)
        p = {4, koordsys, x, y};   // NGO1948 axes I to VIII
    else if (koordsys >= 21 && koordsys <= 26)
        p = {7, static_cast<int16_t>(koordsys + 10), x, y};   // EUREF89 UTM 31 to 36
    else if (koordsys >= 31 && koordsys <= 36)
        p = {3, koordsys, x, y};   // ED50 UTM 31 to 36
    else if (koordsys == 53 || koordsys == 54)
        p = {10, static_cast<int16_t>(koordsys - 52), x, y};   // the local grids of Møre
    else
        return false;
    return true;
}

int16_t finnKartblad(const Trans& t, const N50Tabeller& tabeller, int16_t koordsys, double x, double y,
                     int32_t serie, int32_t maalestokk, int16_t soneHint, std::string& navn)
{
    if (serie < 1 || serie > 3)
        return kUkjentSerie;
    Posisjon p;
    if (!posisjonAvKoordsys(koordsys, x, y, p))
        return kUkjentKoordsys;
    switch (serie) {
    case 1: return okKartblad(t, p, maalestokk, navn);
    case 2: return n50Kartblad(t, tabeller, p, navn);
    default: return utmKartblad(t, p, maalestokk, soneHint, navn);
    }
}

} // namespace dunsel
