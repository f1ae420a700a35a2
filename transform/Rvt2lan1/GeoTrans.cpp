/*
 * Carries a coordinate triple from one numbered system to another by sending each pair of codes
 * down one of a few paths. Codes 2 to 8 go through TransSteg, which converts units and lets
 * TransKjede run the chain up or down; codes 10 to 13 are joined on at either end. GeoTrans and
 * GeoTrans2 are the dispatchers, and the GeoTransExt functions put height kind and epochs into the
 * argument before GeoTrans runs. GeoArg is input and output at once: r1 and r2 can hold epochs on
 * entry, so they must be read before results are stored.
 */
#include "GeoTrans.h"

#include <cmath>

#include "EurefProj.h"
#include "Itrf.h"
#include "Kjede.h"
#include "Konstanter.h"
#include "Tilstand.h"

namespace rvt {

namespace {

constexpr double kSekund = 206264.80624709636;   // arc-seconds per radian in GeoTrans
// Added to the longitude of code 5 on the way into the chain and subtracted on the way out: code 5
// counts from a meridian 0.18715 rad, about 10.72 degrees, east of the one the chain uses.
constexpr double kOsloGeoTrans = 0.187150201332923;
constexpr double kGrsAGeoTrans = 6378137.0;
constexpr double kGrsFGeoTrans = 0.00335281068118;

bool kjedeKode(int16_t k) { return k >= 2 && k <= 8; }

int16_t somStatus(int32_t status) { return static_cast<int16_t>(status); }

// Runs one transformation in the chain's own units. The input range is tested before even an
// identity copy, and a change of zone within one code goes through ChainUp.
int16_t TransKjede(Rvt2lan1Tilstand& t, int16_t fra, int16_t til, int16_t fraSone, int16_t& tilSone, double c1,
                   double c2, double c3, double& r1, double& r2, double& r3, int32_t& hjelp)
{
    double x = c1;
    if (const int32_t status = CheckInputRange(fra, fraSone, x, c2, c3))
        return somStatus(status);
    // Codes 3, 4 and 7 depend on a zone, so they count as identical only when the zones match; for
    // the other codes the zone is ignored. From 6 to 6 with zones 0 and 5 is a plain copy, while 7
    // to 7 from zone 32 to 33 is computed.
    if (fra == til && ((fra != 3 && fra != 4 && fra != 7) || fraSone == tilSone)) {
        r1 = c1;
        r2 = c2;
        r3 = c3;
        return 0;
    }
    int32_t sone = tilSone;
    const KjedeSvar s = fra <= til ? ChainUp(t, fra, til, fraSone, sone, x, c2, c3, hjelp)
                                   : ChainDown(t, fra, til, fraSone, sone, x, c2, c3, hjelp);
    tilSone = static_cast<int16_t>(sone);
    r1 = s.r1;
    r2 = s.r2;
    r3 = s.r3;
    // A step that failed decides; a geoid problem alone still delivers.
    if (s.status > 0)
        return somStatus(s.status);
    if (s.geoideStatus != 0)
        return somStatus(kStatusGeoide + s.geoideStatus);
    return somStatus(s.status);
}

// Height rule toward EUREF89 cartesian: above the threshold 10000 plus an
// ellipsoidal height, else a height above the geoid.
double hoydeRegelA(Rvt2lan1Tilstand& t, double h, double terskel, double latG, double lonG, int32_t& geoide)
{
    // With the threshold 9990 that GeoTrans passes, 10045 means 45 above the ellipsoid and 9995
    // gives -5, which leaves room for ellipsoidal heights slightly below zero.
    if (h > terskel)
        return h - 10000.0;
    double n = 0.0;
    int32_t gs = 0;
    t.geoideHoyde(latG, lonG, n, gs);
    // Without a geoid height the input height is used as it is, and the code is left in geoide so
    // that the caller can deliver the result and still report the problem.
    if (gs != 0) {
        n = 0.0;
        geoide = gs;
    }
    return h + n;
}

// Height rule toward the global frames: near 10000 no height, above it
// 10000 plus an ellipsoidal height, else a height above the geoid.
double hoydeRegelB(Rvt2lan1Tilstand& t, double h, double latG, double lonG, int32_t& geoide)
{
    if (h > 9999.0 && h < 10001.0)
        return 0.0;
    if (h > 10000.0)
        return h - 10000.0;
    return hoydeRegelA(t, h, 1e300, latG, lonG, geoide);
}

int16_t medGeoide(int32_t status, int32_t geoide)
{
    if (status != 0)
        return somStatus(status);
    return geoide != 0 ? somStatus(kStatusGeoide + geoide) : 0;
}

Xyz tilXyz(double a, double b, double c) { return {a, b, c}; }
void fraXyz(const Xyz& p, double& a, double& b, double& c)
{
    a = p.x;
    b = p.y;
    c = p.z;
}

// Local system (code 10, zone 1 or 2) to anything.
int16_t fraLokal(Rvt2lan1Tilstand& t, GeoArg& a, double sekund, int32_t& hjelp)
{
    if (a.fraSone != 1 && a.fraSone != 2)
        return kStatusLokalSone;
    if (a.til == 10) {
        if (a.tilSone < -1 || a.tilSone > 2)
            return kStatusLokalSone;
        // Zone 0 or -1 asks for the axis to be chosen: the point is taken to code 5, its longitude
        // turned into radians, and VelgAkse12 gets a.tilSone to set, so the caller can see the
        // choice.
        if (a.tilSone <= 0) {
            double x1 = 0, x2 = 0, x3 = 0;
            int16_t null = 0;
            if (const int16_t s = TransSteg(t, 4, a.fraSone, a.c1, a.c2, a.c3, 5, null, x1, x2, x3, hjelp); s > 0)
                return s;
            VelgAkse12(x2 / sekund, a.tilSone);
        }
        int16_t sone = a.tilSone;
        return TransSteg(t, 4, a.fraSone, a.c1, a.c2, a.c3, 4, sone, a.r1, a.r2, a.r3, hjelp);
    }
    if (!kjedeKode(a.til))
        return kStatusIkkeStottet;
    double n = a.c1, e = a.c2, h = a.c3;
    if (a.fraSone == 2) {
        int16_t en = 1;
        if (const int16_t s = TransSteg(t, 4, 2, a.c1, a.c2, a.c3, 4, en, n, e, h, hjelp); s > 0)
            return s;
    }
    double nn = 0, ee = 0;
    // LokalHelmert gets coordinates 1000 times those the chain works in, hence the factors before
    // and after. Mode 2 leaves the local system and mode 1, in tilLokal, enters it. The height
    // bypasses it.
    LokalHelmert(n * 1000.0, e * 1000.0, nn, ee, 2);
    if (a.til == 4 && a.tilSone == 1) {
        a.r1 = nn / 1000.0;
        a.r2 = ee / 1000.0;
        a.r3 = a.c3;
        return 0;
    }
    return TransSteg(t, 4, 1, nn / 1000.0, ee / 1000.0, a.c3, a.til, a.tilSone, a.r1, a.r2, a.r3, hjelp);
}

// Anything of codes 2 to 8 to the local system.
int16_t tilLokal(Rvt2lan1Tilstand& t, GeoArg& a, double sekund, int32_t& hjelp)
{
    if (a.tilSone < -1 || a.tilSone > 2)
        return kStatusLokalSone;
    if (a.fra == 11)
        return kStatusIkkeStottet;
    if (a.tilSone <= 0) {
        double x1 = 0, x2 = 0, x3 = 0;
        int16_t null = 0;
        if (const int16_t s = TransSteg(t, a.fra, a.fraSone, a.c1, a.c2, a.c3, 5, null, x1, x2, x3, hjelp); s > 0)
            return s;
        VelgAkse12(x2 / sekund, a.tilSone);
    }
    double n = 0, e = 0, h = 0;
    int16_t en = 1;
    // The way in mirrors fraLokal: first to zone 1 of code 4, then the similarity, and only then a
    // move to zone 2 if that is the target.
    const int16_t s = TransSteg(t, a.fra, a.fraSone, a.c1, a.c2, a.c3, 4, en, n, e, h, hjelp);
    if (s > 0)
        return s;
    double nn = 0, ee = 0;
    LokalHelmert(n * 1000.0, e * 1000.0, nn, ee, 1);
    a.r1 = nn / 1000.0;
    a.r2 = ee / 1000.0;
    a.r3 = h;
    if (a.tilSone == 2) {
        int16_t to = 2;
        return TransSteg(t, 4, 1, a.r1, a.r2, h, 4, to, a.r1, a.r2, a.r3, hjelp);
    }
    return s;
}

// Codes 2 to 8 and 11 to NTM (code 11).
int16_t tilNtm(Rvt2lan1Tilstand& t, GeoArg& a, double sekund, int32_t& hjelp)
{
    if (a.fra == 11) {
        a.r3 = a.c3;
        return EurefProjTrans(11, a.fraSone, a.c1, a.c2, 11, a.tilSone, a.r1, a.r2);
    }
    double x1 = 0, x2 = 0, x3 = 0;
    int16_t null = 0;
    if (const int16_t s = TransSteg(t, a.fra, a.fraSone, a.c1, a.c2, a.c3, 6, null, x1, x2, x3, hjelp); s > 0)
        return s;
    a.r3 = x3;
    return EurefProjTrans(6, 0, x1 / sekund, x2 / sekund, 11, a.tilSone, a.r1, a.r2);
}

} // namespace

// Wraps TransKjede in the units callers use: the angles of codes 2, 5 and 6 are arc-seconds
// outside and radians inside, so 216000 (60 degrees) enters the chain as about 1.0472. Once the
// chain has been called the outputs are overwritten whatever the status, so a caller must test it
// before using them.
int16_t TransSteg(Rvt2lan1Tilstand& t, int16_t fra, int16_t fraSone, double c1, double c2, double c3, int16_t til,
                  int16_t& tilSone, double& r1, double& r2, double& r3, int32_t& hjelp)
{
    if (fra == til && fraSone == tilSone) {
        r1 = c1;
        r2 = c2;
        r3 = c3;
        return 0;
    }
    if (fra == 7 && til == 6 && UtmTilGeoSekunder(fraSone, c1, c2, c3, r1, r2, r3))
        return 0;
    double a = c1, b = c2;
    switch (fra) {
    case 3:
    case 4:
    case 7:
    case 8:
        break;
    case 2:
    case 6:
        a /= kSekundSteg;
        b /= kSekundSteg;
        break;
    case 5:
        a /= kSekundSteg;
        b = b / kSekundSteg + kOsloGeoTrans;
        break;
    default:
        return kStatusIkkeStottet;
    }
    if (!kjedeKode(til))
        return kStatusIkkeStottet;
    int16_t sone = tilSone;
    double x1 = 0, x2 = 0, x3 = 0;
    const int16_t status = TransKjede(t, fra, til, fraSone, sone, a, b, c3, x1, x2, x3, hjelp);
    if (til == 5)
        x2 -= kOsloGeoTrans;
    if (til == 2 || til == 5 || til == 6) {
        x1 *= kSekundSteg;
        x2 *= kSekundSteg;
    }
    r1 = x1;
    r2 = x2;
    r3 = x3;
    // The zone the chain settled on is reported only when the caller left it open with 0; a zone
    // given by the caller is not altered.
    if ((til == 3 || til == 4 || til == 7) && tilSone == 0)
        tilSone = sone;
    return status;
}

// Dispatches on the pair of codes. The epochs arrive in the result fields: a source of code 12 or
// 13 reads its own epoch from r1 and the target epoch from r2, while another source going to 12 or
// 13 reads only r2.
int16_t GeoTrans(Rvt2lan1Tilstand& t, GeoArg& a, int32_t& hjelp)
{
    const int16_t S = a.fra, W = a.til;
    int16_t fraSone = a.fraSone;
    // A change of epoch within one frame is always computed.
    if ((S == 12 && W == 12) || (S == 13 && W == 13)) {
        // Two different dummy zones make the identity test below fail, so the epochs are honoured.
        // The 88 stays in a.tilSone after the call.
        fraSone = 77;
        a.tilSone = 88;
    }
    if (S == W && fraSone == a.tilSone) {
        a.r1 = a.c1;
        a.r2 = a.c2;
        a.r3 = a.c3;
        return 0;
    }
    const bool kildeKjent = kjedeKode(S) || S == 11;

    if (S == 10)
        return fraLokal(t, a, kSekund, hjelp);

    if (kjedeKode(S) && kjedeKode(W))
        return TransSteg(t, S, fraSone, a.c1, a.c2, a.c3, W, a.tilSone, a.r1, a.r2, a.r3, hjelp);

    if (S == 11 && kjedeKode(W)) {
        if (W == 6 || W == 7) {
            int16_t sone = W == 7 ? a.tilSone : 0;
            double x1 = 0, x2 = 0;
            const int16_t s = EurefProjTrans(11, fraSone, a.c1, a.c2, W, sone, x1, x2);
            if (s != 0)
                return s;
            if (W == 7)
                a.tilSone = sone;
            a.r1 = W == 6 ? x1 * kSekund : x1;
            a.r2 = W == 6 ? x2 * kSekund : x2;
            a.r3 = a.c3;
            return 0;
        }
        int16_t null = 0;
        double lat = 0, lon = 0;
        if (const int16_t s = EurefProjTrans(11, fraSone, a.c1, a.c2, 6, null, lat, lon))
            return s;
        if (W == 8) {
            double latG = lat * kGraderPerRad, lonG = lon * kGraderPerRad;
            int32_t geoide = 0;
            double h = hoydeRegelA(t, a.c3, 9990.0, latG, lonG, geoide);
            GeoKartGrs80(1, latG, lonG, h, a.r1, a.r2, a.r3, kGrsAGeoTrans, kGrsFGeoTrans);
            return medGeoide(0, geoide);
        }
        return TransSteg(t, 6, 0, lat * kSekund, lon * kSekund, a.c3, W, a.tilSone, a.r1, a.r2, a.r3, hjelp);
    }

    if (kildeKjent && W == 10)
        return tilLokal(t, a, kSekund, hjelp);

    if (kildeKjent && W == 11)
        return tilNtm(t, a, kSekund, hjelp);

    if (kildeKjent && (W == 12 || W == 13)) {
        // Saved before the results overwrite a.r2. If the transformation fails, a.r1 is left at 0
        // and a.r2 still holds the epoch.
        const double epoke = a.r2;
        a.r1 = 0.0;
        Xyz p;
        int32_t geoide = 0;
        // Code 8 is already cartesian, so its third value is a coordinate and no height rule
        // applies. The other sources are brought to degrees first, for the geoid lookup and
        // GeoKartGrs80.
        if (S == 8) {
            p = tilXyz(a.c1, a.c2, a.c3);
        } else {
            double latG = 0, lonG = 0;
            if (S == 6) {
                latG = a.c1 / 3600.0;
                lonG = a.c2 / 3600.0;
            } else if (S == 7 || S == 11) {
                int16_t null = 0;
                double lat = 0, lon = 0;
                if (const int16_t s = EurefProjTrans(S, fraSone, a.c1, a.c2, 6, null, lat, lon))
                    return s;
                latG = lat * kGraderPerRad;
                lonG = lon * kGraderPerRad;
            } else {
                int16_t null = 0;
                double x1 = 0, x2 = 0, x3 = 0;
                if (const int16_t s = TransSteg(t, S, fraSone, a.c1, a.c2, a.c3, 6, null, x1, x2, x3, hjelp); s > 0)
                    return s;
                latG = x1 / 3600.0;
                lonG = x2 / 3600.0;
            }
            double h = hoydeRegelB(t, a.c3, latG, lonG, geoide);
            GeoKartGrs80(1, latG, lonG, h, p.x, p.y, p.z, kGrsAGeoTrans, kGrsFGeoTrans);
        }
        Xyz ut;
        const int32_t s = W == 12 ? Euref89TilItrf05(t, p, epoke, ut) : Euref89TilItrf08(t, p, epoke, ut);
        if (s == 0)
            fraXyz(ut, a.r1, a.r2, a.r3);
        return medGeoide(s, geoide);
    }

    if (S == 12 || S == 13) {
        const double epoke1 = a.r1, epoke2 = a.r2;
        a.r1 = 0.0;
        const Xyz p = tilXyz(a.c1, a.c2, a.c3 > 9999.0 ? a.c3 : 0.0);
        // Within one frame only the epoch is moved; between the two frames a single call takes the
        // epochs of both sides.
        if (W == 12 || W == 13) {
            Xyz ut;
            int32_t s = 0;
            if (S == 12)
                s = W == 12 ? EpokeFlytt05Til(t, p, epoke1, epoke2, ut) : Itrf05TilItrf08Epoke(t, p, epoke1, epoke2, ut);
            else
                s = W == 12 ? Itrf08TilItrf05Epoke(t, p, epoke1, epoke2, ut) : EpokeFlytt08(t, p, epoke1, epoke2, ut);
            if (s == 0)
                fraXyz(ut, a.r1, a.r2, a.r3);
            return somStatus(s);
        }
        if (!kjedeKode(W))
            return kStatusIkkeStottet;
        Xyz e;
        if (const int32_t s = S == 12 ? Itrf05TilEuref89(t, p, epoke1, e) : Itrf08TilEuref89(t, p, epoke1, e))
            return somStatus(s);
        if (W == 8) {
            fraXyz(e, a.r1, a.r2, a.r3);
            return 0;
        }
        if (W == 6 || W == 7) {
            double lat = 0, lon = 0, h = 0;
            GeoKartGrs80(2, lat, lon, h, e.x, e.y, e.z, kGrsAGeoTrans, kGrsFGeoTrans);
            a.r3 = h;
            if (W == 6) {
                a.r1 = lat * 3600.0;
                a.r2 = lon * 3600.0;
                return 0;
            }
            return EurefProjTrans(6, fraSone, lat / kGraderPerRad, lon / kGraderPerRad, W, a.tilSone, a.r1, a.r2);
        }
        // To ED50 and NGO1948 the chain returns arc-seconds like every
        // other path.
        return TransSteg(t, 8, fraSone, e.x, e.y, e.z, W, a.tilSone, a.r1, a.r2, a.r3, hjelp);
    }
    return kStatusIkkeStottet;
}

namespace {

// The height kind as a height value: 0 no height (10000), 1 ellipsoidal
// (10000 added), anything else a height above the geoid.
void hoydeType(GeoArg& a, int16_t type)
{
    // The third value of these codes is a coordinate, so the height kind does not apply to them.
    // For the others, type 1 turns 45 into 10045, which the height rules above turn back into 45.
    if (a.fra == 8 || a.fra == 12 || a.fra == 13)
        return;
    if (type == 0)
        a.c3 = 10000.0;
    else if (type == 1)
        a.c3 += 10000.0;
}

} // namespace

// The height is changed in the caller's own argument, so a second call with the same GeoArg and
// type 1 adds 10000 again. Only r1 is set here; a target of 12 or 13 reads its epoch from whatever
// a.r2 already holds.
int16_t GeoTransExt(Rvt2lan1Tilstand& t, GeoArg& a, int16_t type, double epoke, int32_t& hjelp)
{
    hoydeType(a, type);
    a.r1 = epoke;
    return GeoTrans(t, a, hjelp);
}

int16_t GeoTransExt2(Rvt2lan1Tilstand& t, GeoArg& a, int16_t type, double epoke1, double epoke2, int32_t& hjelp)
{
    hoydeType(a, type);
    a.r1 = epoke1;
    a.r2 = epoke2;
    return GeoTrans(t, a, hjelp);
}

int16_t GeoTransExt3(Rvt2lan1Tilstand& t, GeoArg& a, double& ellipsoidehoyde, int16_t type, double epoke1,
                     double epoke2, int32_t& hjelp)
{
    const int16_t status = GeoTransExt2(t, a, type, epoke1, epoke2, hjelp);
    auto kartesisk = [](int16_t k) { return k == 8 || k == 12 || k == 13; };
    // The extra height is written only for a status of exactly 0 between cartesian systems;
    // otherwise the caller's variable keeps its value. The conversion works on copies, so the
    // results in a stay as they were.
    if (status == 0 && kartesisk(a.fra) && kartesisk(a.til)) {
        double lat = 0, lon = 0, h = 0, x = a.r1, y = a.r2, z = a.r3;
        GeoKartGrs80(2, lat, lon, h, x, y, z, kGrsAGeoTrans, 0.003352810681182319);
        ellipsoidehoyde = h;
    }
    return status;
}

// A second dispatcher with narrower rules than GeoTrans: past the identity copy, code 13 is
// refused, code 11 as a source reaches only code 11, and the epoch for code 12 is read from r1 in
// both directions. Code 12 to 12 with different zones is unsupported.
int16_t GeoTrans2(Rvt2lan1Tilstand& t, GeoArg& a, int32_t& hjelp)
{
    const int16_t S = a.fra, W = a.til;
    if (S == W && a.fraSone == a.tilSone) {
        a.r1 = a.c1;
        a.r2 = a.c2;
        a.r3 = a.c3;
        return 0;
    }
    if (S == 13 || W == 13)
        return kStatusIkkeStottet;
    if (S == 10)
        return fraLokal(t, a, kSekundSteg, hjelp);
    if (kjedeKode(S) && kjedeKode(W))
        return TransSteg(t, S, a.fraSone, a.c1, a.c2, a.c3, W, a.tilSone, a.r1, a.r2, a.r3, hjelp);
    if (S == 11) {
        if (W != 11)
            return kStatusIkkeStottet;
        a.r3 = a.c3;
        return EurefProjTrans(11, a.fraSone, a.c1, a.c2, 11, a.tilSone, a.r1, a.r2);
    }
    if (kjedeKode(S) && W == 11)
        return tilNtm(t, a, kSekundSteg, hjelp);
    if (kjedeKode(S) && W == 10)
        return tilLokal(t, a, kSekundSteg, hjelp);

    if (S == 12) {
        if (W != 6 && W != 7 && W != 8 && W != 11)
            return kStatusIkkeStottet;
        const double epoke = a.r1;
        Xyz itrf = tilXyz(a.c1, a.c2, a.c3);
        // The same function is called for both directions. The triple handed in with x equal to 0
        // is the one read back as the result: euref here, itrf in the branch for W == 12 below.
        Xyz euref = tilXyz(0.0, a.r2, a.r3);
        if (const int32_t s = Itrf05TilEuref89Epoke(t, itrf, epoke, euref))
            return somStatus(s);
        if (W == 8) {
            fraXyz(euref, a.r1, a.r2, a.r3);
            return 0;
        }
        double lat = 0, lon = 0, h = 0;
        GeoKartGrs80(2, lat, lon, h, euref.x, euref.y, euref.z, kGrsAGeoTrans, kGrsFGeoTrans);
        a.r3 = h;
        if (W == 6) {
            a.r1 = lat * 3600.0;
            a.r2 = lon * 3600.0;
            return 0;
        }
        return EurefProjTrans(6, a.fraSone, lat / kGraderPerRad, lon / kGraderPerRad, W, a.tilSone, a.r1, a.r2);
    }
    if (W == 12) {
        if (S != 6 && S != 7 && S != 8 && S != 11)
            return kStatusIkkeStottet;
        const double epoke = a.r1;
        Xyz euref;
        if (S == 8) {
            euref = tilXyz(a.c1, a.c2, a.c3);
        } else {
            double latG = 0, lonG = 0;
            if (S == 6) {
                latG = a.c1 / 3600.0;
                lonG = a.c2 / 3600.0;
            } else {
                int16_t null = 0;
                double lat = 0, lon = 0;
                if (const int16_t s = EurefProjTrans(S, a.fraSone, a.c1, a.c2, 6, null, lat, lon))
                    return s;
                latG = lat * kGraderPerRad;
                lonG = lon * kGraderPerRad;
            }
            // The third value is taken as an ellipsoidal height as it stands; unlike in GeoTrans,
            // no 10000 offset is removed and no geoid height is added.
            double h = a.c3;
            GeoKartGrs80(1, latG, lonG, h, euref.x, euref.y, euref.z, kGrsAGeoTrans, kGrsFGeoTrans);
        }
        Xyz itrf = tilXyz(0.0, S == 8 ? a.r2 : a.c2, S == 8 ? a.r3 : a.c3);
        if (const int32_t s = Itrf05TilEuref89Epoke(t, itrf, epoke, euref))
            return somStatus(s);
        fraXyz(itrf, a.r1, a.r2, a.r3);
        return 0;
    }
    return kStatusIkkeStottet;
}

} // namespace rvt
