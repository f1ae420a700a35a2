/*
 * Carries a position through neighbouring reference systems in a loop over a switch: the case for
 * the current code computes the next link and replaces the working position, until the target code
 * or an ending status is reached. ChainUp goes toward EUREF89 cartesian and ChainDown the other
 * way, and both read `tilSone` and write it back when they choose a zone or axis themselves. ED50
 * and NGO1948 meet only through UTM and the polynomials of NgoUtmEd50, so much of the code picks a
 * zone or axis suited to them. CheckInputRange is a separate plausibility test that neither chain
 * calls.
 */
#include "Kjede.h"

#include <cmath>

#include "FellesPunkt.h"
#include "GeoCart.h"
#include "Konstanter.h"
#include "Omraade.h"
#include "Tilstand.h"
#include "TmComplex.h"
#include "ZoneShift.h"

namespace rvt {

namespace {

constexpr double kIntA = 6378388.0, kIntF = 0.003367003367;   // International 1924 (ED50)
constexpr double kGrsAKjede = 6378137.0, kGrsFKjede = 0.003352810681;   // GRS80 (EUREF89)

// Eastern limits of axes 1 to 8, in rising order because akseAv takes the first one that fits. The
// unit is a sixth of a degree, so -21 lies 3.5 degrees west of the Oslo meridian.
constexpr double kAkseOstgrense[8] = {-21, -7, 7.5, 26, 49, 73, 97.5, 125};
constexpr double kEnhetPerRad = 343.774677078;
// The Oslo meridian from Greenwich in radians, one value for each direction. They differ by 5e-11,
// well under a millimetre on the ground, so a trip up and down does not return exactly the same
// longitude.
constexpr double kOsloOpp = 0.1871502013;
constexpr double kOsloNed = 0.18715020125;
// Degrees per radian for the geoid look-up alone. It exceeds 180/pi by about 7e-7, which moves the
// look-up point at 60 degrees north by less than 0.1 m; the coordinates themselves are not touched
// by it.
constexpr double kGeoideGrader = 57.295780181884766;

// The UTM zone of a position, with the exception for western Norway and, for
// EUREF89, the zones of Svalbard.
int32_t utmSoneKjede(double lat, double lon, bool euref)
{
    // Six-degree zones: longitude 10.5 E gives 1.75 + 31 = 32.75, cut to 32. The cast rounds
    // toward zero, which equals rounding down as long as the sum is positive.
    int32_t sone = static_cast<int32_t>(lon * 9.54929658517 + 31);
    // Zone 31 east of 3 degrees, between latitudes 56 and 64, is given to zone 32.
    if (sone == 31 && lon > 0.05235987756 && lat > 0.9773843812 && lat < 1.117010721)
        sone = 32;
    // North of 72 degrees, from 3 to 39 E, only zones 33, 35 and 37 are used. Longitude 25 gives
    // (25 - 9) / 12 = 1 and zone 35; from 3 to 9 E the negative difference divides to 0, so those
    // positions stay in 33.
    if (euref && lat > 1.256637062 && lon > 0.05235987756 && lon < 0.6806784083)
        sone = 33 + 2 * ((static_cast<int32_t>(lon * 57.2957795131) - 9) / 12);
    return sone;
}

// The first axis whose eastern limit lies east of `u` (units of 10' from
// Oslo); 9 when none does.
int32_t akseAv(double u)
{
    // A position exactly on a limit belongs to the next axis: u = -7 gives axis 3, as does Oslo
    // itself at u = 0.
    for (int32_t k = 1; k <= 8; ++k)
        if (kAkseOstgrense[k - 1] > u)
            return k;
    return 9;
}

// Radians from the Oslo meridian, not from Greenwich; callers add or subtract the Oslo longitude
// themselves. Axes count from 1.
double akseMeridian(int32_t akse) { return kAkseMeridian[akse - 1] / kEnhetPerRad; }

// Whether north and east, in metres, lie in the box of the axis, edges included. The tables are
// indexed by axis less one, so axis 3 allows north -30000 to 1226000 and east -380000 to 350000.
// An axis outside 1 to 8 has no box and is refused before the tables are read.
bool iAkseBoks(int32_t akse, double nord, double ost)
{
    static constexpr double kNordFra[8] = {-30000, -30000, -30000, 55000, 669000, 1059000, 1114000, 1114000};
    static constexpr double kNordTil[8] = {816000, 816000, 1226000, 1520000, 1520000, 1520000, 1520000, 1520000};
    static constexpr double kOstFra[8] = {-120000, -250000, -380000, -240000, -240000, -410000, -570000, -740000};
    static constexpr double kOstTil[8] = {410000, 450000, 350000, 700000, 580000, 420000, 260000, 140000};
    if (akse < 1 || akse > 8)
        return false;
    const int i = akse - 1;
    return nord >= kNordFra[i] && nord <= kNordTil[i] && ost >= kOstFra[i] && ost <= kOstTil[i];
}

// The chain's working position: the current system, its zone or axis and the
// three values.
struct Posisjon {
    // `kode` selects the next case of the chain's switch. `sone` is a UTM zone for codes 3 and 7,
    // an axis for code 4 and 0 after a step to any other system, so the whole struct is replaced
    // when the system changes.
    int32_t kode;
    int32_t sone;
    double a, b, h;
};

// The position goes out as it stands, also with an error status: the values of a broken chain
// belong to the system it had reached, not to the target.
KjedeSvar svar(const Posisjon& p, int32_t status, int32_t geoideStatus)
{
    return {p.a, p.b, p.h, status, geoideStatus};
}

// EUREF89 geographic to cartesian, the height made ellipsoidal by the geoid.
int32_t geoideOpp(Rvt2lan1Tilstand& t, Posisjon& p, int32_t& geoideStatus)
{
    double h = p.h;
    // A height above 9999.9 is a marked one: it is already ellipsoidal with 10000 added. 10150
    // becomes 150 and no geoid height is looked up or added.
    if (h > 9999.9) {
        h -= 10000.0;
    } else {
        double n = 0.0;
        int32_t gs = 0;
        t.geoideHoyde(p.a * kGeoideGrader, p.b * kGeoideGrader, n, gs);
        // A failed look-up does not stop the step. The height is used unchanged, and the failure
        // is reported only through `geoideStatus`.
        if (gs != 0) {
            n = 0.0;
            geoideStatus = gs;
        }
        h += n;
    }
    double x = 0, y = 0, z = 0;
    const int32_t status = geoTilKart(kGrsAKjede, kGrsFKjede, p.a, p.b, h, x, y, z);
    if (status == 0)
        p = {8, 0, x, y, z};
    return status;
}

// A change of UTM zone within ED50 (`tillegg` 0) or EUREF89 (100).
int32_t soneskifte(Posisjon& p, int32_t kind, int32_t tillegg, int32_t& tilSone)
{
    int32_t status = 0;
    // With a zone asked for, the position is shifted to it; with 0 a zone is chosen and handed
    // back through `tilSone`. The offset of 100 tells EUREF89 zones from ED50 ones in the called
    // functions, so zone 33 is passed as 133.
    if (tilSone != 0) {
        double n = p.a, e = p.b;
        ZoneShift(p.sone + tillegg, tilSone + tillegg, p.a, p.b, n, e, status);
        if (status == 0) {
            p.a = n;
            p.b = e;
            p.sone = tilSone;
        }
        return status;
    }
    int32_t sone = 0;
    if (!UtmZoneAdjust(kind, p.sone + tillegg, sone, p.a, p.b))
        return kStatusSoneUrolig;
    // The chosen zone comes back in the offset numbering, while the position and the caller use
    // plain zone numbers.
    p.sone = sone - tillegg;
    tilSone = p.sone;
    return 0;
}

} // namespace

// The range tests are phrased as what must hold, so a tested value that is not a number fails
// them. `c1` is a reference only because code 12 may change it.
int32_t CheckInputRange(int32_t kode, int32_t sone, double& c1, double c2, double c3)
{
    constexpr int32_t nei = kStatusUtenforRekkevidde;
    switch (kode) {
    case 1:
    case 8:
        return std::fabs(c1) <= 6400000.0 && std::fabs(c2) <= 6400000.0 && std::fabs(c3) <= 6400000.0 ? 0 : nei;
    case 2:
    case 6:
        // In radians: latitude to about 89.4 degrees, which keeps the poles out, and longitude to
        // just over pi, so that 180 degrees passes in spite of rounding.
        return std::fabs(c1) <= 1.56 && std::fabs(c2) <= 3.142 && hoydeOk(c3) ? 0 : nei;
    case 3:
    case 7:
        return utmPlausibel(c1, c2, c3) ? 0 : nei;
    case 4:
        return iAkseBoks(sone, c1, c2) ? 0 : nei;
    case 5:
        // About 57.3 to 71.6 degrees north and 4.0 to 33.2 degrees east of Greenwich.
        return c1 >= 1.0 && c1 <= 1.25 && c2 >= 0.07 && c2 <= 0.58 && hoydeOk(c3) ? 0 : nei;
    case 9:
    case 10:
        return 0;
    case 11:
        // Latitude 57.5 to 81.5 and longitude 4 to 51.5 degrees, in radians; the third value is
        // not tested.
        return c1 >= 1.0035643198967394 && c1 <= 1.4224433403753785 && c2 >= 0.06981317007977318 &&
                       c2 <= 0.8988445647770797
                   ? 0
                   : nei;
    case 12:
        if (std::fabs(c1) < 0.0001)
            c1 = 0.0001;
        return 0;
    default:
        return nei;
    }
}

// Both chains keep one status: each step that reports one overwrites it (the
// projections and conversions with 0 on success), a positive one ends the
// chain, and the note of the common-point step (0 or below) stays when no
// later step reports.
KjedeSvar ChainUp(Rvt2lan1Tilstand& t, int32_t fra, int32_t til, int32_t fraSone, int32_t& tilSone, double c1,
                  double c2, double c3, int32_t& hjelp)
{
    Posisjon p{fra, fraSone, c1, c2, c3};
    // `til` may equal `fra`, which serves a change of zone or axis within codes 3, 4 and 7.
    if (fra < 1 || fra > 8 || til < fra || til > 8)
        return svar(p, kStatusKode, 0);
    int32_t status = 0;
    int32_t geoideStatus = 0;
    // Case 3 is entered in two ways, and this flag tells them apart. A UTM position from the
    // caller first goes back to geographic, and case 2 projects it again in a zone fit for the
    // polynomials. From 3 to 6 the codes run 3, 2, 3, 4, 5, 6; without the flag, cases 2 and 3
    // would pass the position back and forth without end.
    bool motNgo = false;   // ED50 UTM on its way to NGO1948

    for (;;) {
        switch (p.kode) {
        case 1: {
            double lat = 0, lon = 0, h = 0;
            status = kartTilGeo(kIntA, kIntF, p.a, p.b, p.h, lat, lon, h);
            p = {2, 0, lat, lon, h};
            if (til == 2 || status > 0)
                return svar(p, status, 0);
            break;
        }
        case 2: {
            if (til == 3) {
                // The zone is handed back before the projection, so the caller sees it even when
                // the projection fails.
                const int32_t sone = tilSone != 0 ? tilSone : utmSoneKjede(p.a, p.b, false);
                tilSone = sone;
                double n = 0, e = 0;
                status = TmComplex(kEd50Utm, 1, p.a, p.b - utmMeridianKjede(sone), n, e);
                if (status == 0)
                    p = {3, sone, n, e, p.h};
                return svar(p, status, 0);
            }
            // Only a chain that continues to EUREF89 needs the position to lie inside the area;
            // targets 4 and 5 go on without this test.
            if (til >= 6 && FinOmrIntern(p.a, p.b) != 1)
                return svar(p, kStatusUtenforEd50, 0);
            int32_t sone = static_cast<int32_t>(p.b * 9.54929658517 + 31);
            // First choice of zone for the polynomials: held within 32 to 35, and 32 everywhere
            // south of 1.107 radians, about 63.4 degrees. Longitude 0.45 gives zone 35 at latitude
            // 1.2 but 32 at latitude 1.05. Case 3 refines it from the projected coordinates.
            sone = sone < 32 ? 32 : (sone > 35 ? 35 : sone);
            if (p.a < 1.107)
                sone = 32;
            double n = 0, e = 0;
            status = TmComplex(kEd50Utm, 1, p.a, p.b - utmMeridianKjede(sone), n, e);
            if (status != 0)
                return svar(p, status, 0);
            p = {3, sone, n, e, p.h};
            motNgo = true;
            break;
        }
        case 3: {
            if (!motNgo) {
                if (til == 3) {
                    const int32_t s = soneskifte(p, kSoneEd50, 0, tilSone);
                    return svar(p, s != 0 ? s : status, 0);
                }
                double lat = 0, dlon = 0;
                status = TmComplex(kEd50Utm, 2, p.a, p.b, lat, dlon);
                if (status != 0)
                    return svar(p, status, 0);
                p = {2, 0, lat, utmMeridianKjede(p.sone) + dlon, p.h};
                break;
            }
            // The zone the polynomials to NGO1948 are made for.
            int32_t sone = p.sone;
            // South of 7032000 m everything goes to zone 32. Farther north a position too far from
            // its central meridian, at east 500000, moves to the neighbouring zone: in zone 33 an
            // east of 280000 gives 32, and one of 710000 gives 34.
            if (p.a < 7032000.0)
                sone = 32;
            else if (sone == 33)
                sone = p.b < 297500.0 ? 32 : (p.b > 702500.0 ? 34 : 33);
            else if (sone == 34)
                sone = p.b < 370000.0 ? 33 : (p.b > 630000.0 ? 35 : 34);
            else if (sone == 35 && p.b < 312000.0)
                sone = 34;
            if (sone != p.sone) {
                double n = p.a, e = p.b;
                ZoneShift(p.sone, sone, p.a, p.b, n, e, status);
                if (status != 0)
                    return svar(p, status, 0);
                p = {3, sone, n, e, p.h};
            }
            // `tilSone` may be a UTM zone when the target is code 7. Such a number, above 10, must
            // not be taken for an axis; 0 leaves the choice of axis to NgoUtmEd50.
            int32_t akse = tilSone <= 10 ? tilSone : 0;
            double n = 0, e = 0;
            NgoUtmEd50(p.sone, akse, p.a, p.b, n, e, status);
            if (status != 0)
                return svar(p, status, 0);
            p = {4, akse, n, e, p.h};
            break;
        }
        case 4: {
            if (til == 4) {
                // An axis asked for is used as it is, without the tests of longitude and north
                // below. When the position is already on it, nothing is computed.
                if (tilSone != 0) {
                    if (tilSone != p.sone) {
                        double n = p.a, e = p.b;
                        ZoneShift(p.sone, tilSone, p.a, p.b, n, e, status);
                        if (status == 0)
                            p = {4, tilSone, n, e, p.h};
                    }
                    return svar(p, status, 0);
                }
                const double nordInn = p.a;
                double lat = 0, dlon = 0;
                status = TmComplex(kNgoAkse, 2, p.a, p.b, lat, dlon);
                if (status != 0)
                    return svar(p, status, 0);
                // Longitude from Oslo in the units of the axis limits, so akseAv can compare it
                // directly and Greenwich does not enter.
                const double u = dlon * kEnhetPerRad + kAkseMeridian[p.sone - 1];
                int32_t akse = akseAv(u);
                if (akse > 8) {
                    tilSone = akse;
                    return svar(p, kStatusIngenAkseOpp, 0);
                }
                // South of this north value axes 4 to 8 are not used. ChainDown applies the same
                // rule by latitude when it chooses an axis.
                if (nordInn < 631270.0 && akse > 3)
                    akse = 3;
                if (akse != p.sone) {
                    double n = 0, e = 0;
                    status = TmComplex(kNgoAkse, 1, lat, (u - kAkseMeridian[akse - 1]) / kEnhetPerRad, n, e);
                    if (status != 0)
                        return svar(p, status, 0);
                    p = {4, akse, n, e, p.h};
                }
                tilSone = akse;
                return svar(p, status, 0);
            }
            double lat = 0, dlon = 0;
            status = TmComplex(kNgoAkse, 2, p.a, p.b, lat, dlon);
            if (status != 0)
                return svar(p, status, 0);
            p = {5, 0, lat, akseMeridian(p.sone) + kOsloOpp + dlon, p.h};
            if (til == 5)
                return svar(p, status, 0);
            break;
        }
        case 5: {
            double lat = 0, lon = 0;
            // The second argument gives the direction: 0 toward EUREF89, 1 in ChainDown back to
            // NGO1948. On a positive status the position stays in NGO1948.
            status = FellesPunktTrans(t, 0, p.a, p.b, lat, lon, hjelp);
            if (status > 0)
                return svar(p, status, 0);
            p = {6, 0, lat, lon, p.h};
            if (til == 6)
                return svar(p, status, 0);
            break;
        }
        case 6: {
            if (til == 7) {
                const int32_t sone = tilSone != 0 ? tilSone : utmSoneKjede(p.a, p.b, true);
                tilSone = sone;
                double n = 0, e = 0;
                status = TmComplex(kEurefUtm, 1, p.a, p.b - utmMeridianKjede(sone), n, e);
                if (status == 0)
                    p = {7, sone, n, e, p.h};
                return svar(p, status, 0);
            }
            if (til == 8)
                status = geoideOpp(t, p, geoideStatus);
            return svar(p, status, geoideStatus);
        }
        case 7: {
            if (til == 7) {
                const int32_t s = soneskifte(p, kSoneEuref, 100, tilSone);
                return svar(p, s != 0 ? s : status, 0);
            }
            double lat = 0, dlon = 0;
            status = TmInversEurefUtm(p.a, p.b, lat, dlon);
            if (status != 0)
                return svar(p, status, 0);
            p = {6, 0, lat, utmMeridianKjede(p.sone) + dlon, p.h};
            break;
        }
        default:
            return svar(p, kStatusKode, geoideStatus);
        }
    }
}

// Here `til` must be below `fra`; a change of zone within one system belongs to ChainUp. Each pass
// either returns or lowers the code, with 8 going straight to 6, so the loop ends.
KjedeSvar ChainDown(Rvt2lan1Tilstand& t, int32_t fra, int32_t til, int32_t fraSone, int32_t& tilSone, double c1,
                    double c2, double c3, int32_t& hjelp)
{
    Posisjon p{fra, fraSone, c1, c2, c3};
    if (fra < 2 || fra > 8 || til < 1 || til >= fra)
        return svar(p, kStatusKode, 0);
    int32_t status = 0;
    int32_t geoideStatus = 0;
    bool fraNgo = false;   // ED50 UTM from the NGO1948 polynomials

    auto tilUtm = [&] {
        const int32_t sone = tilSone != 0 ? tilSone : utmSoneKjede(p.a, p.b, true);
        tilSone = sone;
        double n = 0, e = 0;
        status = TmComplex(kEurefUtm, 1, p.a, p.b - utmMeridianKjede(sone), n, e);
        if (status == 0)
            p = {7, sone, n, e, p.h};
        return svar(p, status, geoideStatus);
    };

    for (;;) {
        switch (p.kode) {
        case 8: {
            double lat = 0, lon = 0, h = 0;
            status = kartTilGeo(kGrsAKjede, kGrsFKjede, p.a, p.b, p.h, lat, lon, h);
            double n = 0.0;
            int32_t gs = 0;
            t.geoideHoyde(lat * kGeoideGrader, lon * kGeoideGrader, n, gs);
            if (gs != 0) {
                n = 0.0;
                geoideStatus = gs;
            }
            // The reverse of geoideOpp: the geoid height is taken off the ellipsoidal one. After a
            // failed look-up n is 0 and the height stays ellipsoidal. No 10000 mark is added here.
            p = {6, 0, lat, lon, h - n};
            if (til == 6 || status > 0)
                return svar(p, status, geoideStatus);
            if (til == 7)
                return tilUtm();
            break;
        }
        case 7: {
            double lat = 0, lon = 0;
            status = UtmTilGeografisk(p.sone, p.a, p.b, lat, lon);
            if (status != 0)
                return svar(p, status, geoideStatus);
            p = {6, 0, lat, lon, p.h};
            if (til == 6)
                return svar(p, status, geoideStatus);
            break;
        }
        case 6: {
            if (til <= 3) {
                // The area test expects ED50 angles, which are not known yet, so a linear estimate
                // stands in for them. At latitude 1.05 and longitude 0.18 it adds about 8.0e-6 and
                // 2.46e-5 radians, some 50 m in latitude. The estimate serves the test alone; the
                // position goes on unchanged.
                const double latA = p.a + 5.62e-05 - 4.45e-05 * p.a - 8.34e-06 * p.b;
                const double lonA = p.b - 2.52e-05 + 5.6e-05 * p.a - 5e-05 * p.b;
                if (FinOmrIntern(latA, lonA) != 1)
                    return svar(p, kStatusUtenforEd50, geoideStatus);
            }
            double lat = 0, lon = 0;
            status = FellesPunktTrans(t, 1, p.a, p.b, lat, lon, hjelp);
            if (status > 0)
                return svar(p, status, geoideStatus);
            p = {5, 0, lat, lon, p.h};
            if (til == 5)
                return svar(p, status, geoideStatus);
            break;
        }
        case 5: {
            const double lon = p.b - kOsloNed;
            int32_t akse = 0;
            // Values 1 to 8 name an axis. Others except 9, such as 0 or a UTM zone meant for
            // target 3, leave the axis to be chosen from the longitude.
            if (tilSone >= 1 && tilSone <= 8) {
                akse = tilSone;
            } else if (tilSone == 9) {
                return svar(p, 41, geoideStatus);
            } else {
                akse = akseAv(lon * kEnhetPerRad);
                if (akse > 8)
                    return svar(p, kStatusIngenAkseNed, geoideStatus);
                if (p.a < 1.1112 && akse > 3)
                    akse = 3;
            }
            double n = 0, e = 0;
            status = TmComplex(kNgoAkse, 1, p.a, lon - akseMeridian(akse), n, e);
            if (status != 0)
                return svar(p, status, geoideStatus);
            p = {4, akse, n, e, p.h};
            if (til == 4) {
                // Only an open choice is filled in; any other value from the caller is left as it
                // was.
                if (tilSone == 0)
                    tilSone = akse;
                return svar(p, status, geoideStatus);
            }
            break;
        }
        case 4: {
            int32_t akse = p.sone;
            // More than 180 km from its axis, a position moves to the neighbour before the
            // polynomials are used: axis 3 with east -200000 becomes 2, while axis 1 stays 1.
            if (std::fabs(p.b) > 180000.0) {
                akse += p.b < 0.0 ? -1 : 1;
                akse = akse < 1 ? 1 : (akse > 8 ? 8 : akse);
            }
            // Placed after the move to a neighbour so that it prevails: axis 4 with north 600000
            // and east 190000 first gives 5, then 3.
            if (p.sone >= 4 && p.a < 631270.0)
                akse = 3;
            if (akse != p.sone) {
                double n = p.a, e = p.b;
                ZoneShift(p.sone, akse, p.a, p.b, n, e, status);
                if (status != 0)
                    return svar(p, status, geoideStatus);
                p = {4, akse, n, e, p.h};
            }
            int32_t sone = 0;
            double n = 0, e = 0;
            NgoUtmEd50(p.sone, sone, p.a, p.b, n, e, status);
            // Status 10 also ends the chain, but with the computed ED50 UTM position; on other
            // nonzero statuses the NGO1948 position is returned.
            if (status == 10)
                p = {3, sone, n, e, p.h};
            if (status != 0)
                return svar(p, status, geoideStatus);
            p = {3, sone, n, e, p.h};
            fraNgo = true;
            if (til == 3) {
                const int32_t s = soneskifte(p, kSoneEd50, 0, tilSone);
                return svar(p, s != 0 ? s : status, geoideStatus);
            }
            break;
        }
        case 3: {
            double lat = 0, dlon = 0;
            status = TmComplex(kEd50Utm, 2, p.a, p.b, lat, dlon);
            if (status != 0)
                return svar(p, status, geoideStatus);
            // The two degree factors differ by 1e-10, micrometres on the ground; which one applies
            // depends on whether the UTM position came from the polynomials or from the caller.
            p = {2, 0, lat, utmMeridianKjede(p.sone, fraNgo ? 57.295779513 : 57.2957795131) + dlon, p.h};
            if (til == 2)
                return svar(p, status, geoideStatus);
            break;
        }
        case 2: {
            double x = 0, y = 0, z = 0;
            status = geoTilKart(kIntA, kIntF, p.a, p.b, p.h, x, y, z);
            if (status == 0)
                p = {1, 0, x, y, z};
            return svar(p, status, geoideStatus);
        }
        default:
            return svar(p, kStatusKode, geoideStatus);
        }
    }
}

} // namespace rvt
