// The local system and the entries on ZOZO coordinate-system codes.
#include <algorithm>
#include <cmath>
#include <limits>

#include "EurefProj.h"
#include "GeoTrans.h"
#include "Konstanter.h"
#include "Tilstand.h"

namespace rvt {

namespace {

// The 33 common points of the local system: north and east in the local
// system and in NGO1948 axis 1, millimetres.
struct LokalPunkt {
    double lokalNord, lokalOst, ngoNord, ngoOst;
};
constexpr LokalPunkt kLokalPunkter[33] = {
    {466705373, -48153626, 466701635, -48153700}, {484660169, -25619241, 484657067, -25619586},
    {498350010, -3458791, 498347474, -3459146},   {471838719, 4726523, 471836094, 4726808},
    {449321576, -13927099, 449318468, -13926568}, {449295913, 5071197, 449293253, 5072047},
    {520916965, 13390228, 520914861, 13389624},   {524120583, 42141581, 524118993, 42141111},
    {487828471, 37410295, 487826492, 37410489},   {464746571, 29448110, 464744408, 29448730},
    {435278484, 16890717, 435276138, 16891952},   {443875283, 48844547, 443873627, 48845619},
    {571354902, 88714688, 571354572, 88714168},   {551888156, 60312996, 551887189, 60312292},
    {550714163, 95268005, 550713559, 95267763},   {528844270, 80116663, 528843268, 80116459},
    {489693098, 110950938, 489692335, 110951059}, {499568900, 93167340, 499567847, 93167513},
    {500105319, 60935807, 500103816, 60935888},   {466617103, 63989979, 466615506, 63990436},
    {467267515, 87638902, 467266438, 87639655},   {440471798, 81475316, 440470584, 81476422},
    {578931143, 111528479, 578931141, 111528477}, {543692833, 154938297, 543692833, 154938295},
    {501655898, 138111263, 501655545, 138111306}, {520774114, 111203295, 520773466, 111203357},
    {449030950, 133028745, 449030950, 133028745}, {510266670, 188564428, 510266669, 188564428},
    {485335788, 166711601, 485335788, 166711601}, {619487012, 135784619, 619487012, 135784619},
    {580054736, 155714299, 580054736, 155714299}, {556910957, 197298358, 556910957, 197298358},
    {598515480, 106123281, 598515480, 106123281},
};

constexpr double kAkse1Grense = -0.06108652427792549;   // -3.5 degrees from Oslo

// The system code and zone of a ZOZO code; code 0 for an unlisted one, 10 for
// the local system.
struct System {
    int16_t kode = 0, sone = 0;
};
// Ranges of codes differ only in how the zone is derived: 23 gives system 7 zone 33, 33 gives
// system 3 zone 33, and 210 gives system 11 zone 10.
System system(int16_t zozo)
{
    if (zozo >= 1 && zozo <= 8)
        return {4, zozo};
    if (zozo == 9)
        return {5, 0};
    if (zozo >= 21 && zozo <= 26)
        return {7, static_cast<int16_t>(zozo + 10)};
    if (zozo >= 31 && zozo <= 36)
        return {3, zozo};
    if (zozo == 50)
        return {2, 0};
    if (zozo == 53)
        return {10, 1};
    if (zozo == 54)
        return {10, 2};
    if (zozo == 84)
        return {6, 0};
    if (zozo >= 205 && zozo <= 230)
        return {11, static_cast<int16_t>(zozo - 200)};
    return {};
}

} // namespace

// Fits a similarity (shift, rotation and scale) by least squares to common points near the input,
// then applies it. Input and output are millimetres. retning 2 goes from the local system to
// NGO1948 axis 1, any other value the opposite way.
void LokalHelmert(double nord, double ost, double& nordUt, double& ostUt, int16_t retning)
{
    // Each point enters once for every pass whose window holds it; a pass
    // that finds nothing changes nothing and is skipped over.
    if (!std::isfinite(nord) || !std::isfinite(ost)) {
        nordUt = ostUt = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    double avstand[33];
    double naermest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < 33; ++i) {
        // The larger of the two differences counts, so a window is a square. It is measured to the
        // local coordinates in both directions; the systems differ by less than 4 m at these
        // points, against a smallest window of 30 km.
        avstand[i] = std::max(std::fabs(kLokalPunkter[i].lokalNord - nord), std::fabs(kLokalPunkter[i].lokalOst - ost));
        naermest = std::min(naermest, avstand[i]);
    }
    struct Rad {
        double p1, p2, p3, p4;
    };
    // A pass starts with at most 3 rows and adds at most 33, so 36 are enough.
    Rad rader[36];
    int antall = 0;
    double sum[4] = {};
    // The window reaches 30 km at first and grows by 10 km until at least four rows are held. Rows
    // are kept between passes, so near points weigh more: one point in the first window and three
    // in the second, the first among them, make four rows with that point twice.
    for (double pass = 0.0; antall < 4; ++pass) {
        const double d0 = 30000000.0 + pass * 10000000.0;
        if (d0 < naermest) {
            // Jumps to the first window that reaches the nearest point. If that is 95 km away, the
            // ceiling of 6.5 is 7, pass becomes 6 and the loop raises it to 7, a window of 100 km.
            // The maximum with pass + 1 keeps the loop moving forward.
            pass = std::max(pass + 1.0, std::ceil((naermest - 30000000.0) / 10000000.0)) - 1.0;
            continue;
        }
        for (std::size_t i = 0; i < 33 && antall < 36; ++i) {
            if (avstand[i] > d0)
                continue;
            const LokalPunkt& p = kLokalPunkter[i];
            const Rad r = retning == 2 ? Rad{p.ngoNord, p.ngoOst, p.lokalNord, p.lokalOst}
                                       : Rad{p.lokalNord, p.lokalOst, p.ngoNord, p.ngoOst};
            rader[antall++] = r;
            sum[0] += r.p1;
            sum[1] += r.p2;
            sum[2] += r.p3;
            sum[3] += r.p4;
        }
    }
    const double n = antall;
    const double m1 = sum[0] / n, m2 = sum[1] / n, m3 = sum[2] / n, m4 = sum[3] / n;
    double s1 = 0, s2 = 0, s3 = 0;
    for (int i = 0; i < antall; ++i) {
        // p and q belong to the target system, u and v to the source. Taking off the means removes
        // the shift, so only a (scale times cosine) and b (scale times sine) remain to be solved,
        // and it keeps the squares small.
        const double p = rader[i].p1 - m1, q = rader[i].p2 - m2, u = rader[i].p3 - m3, v = rader[i].p4 - m4;
        s1 += q * u - p * v;
        s2 += p * u + q * v;
        s3 += u * u + v * v;
    }
    const double a = s2 / s3, b = s1 / s3;
    const double dn = nord - m3, de = ost - m4;
    nordUt = m1 + a * dn - b * de;
    ostUt = m2 + a * de + b * dn;
}

// A positive sone is kept. Zero gets the axis that fits the longitude and a negative value gets
// the other one: at 4 degrees west of Oslo, 0 becomes 1 and -1 becomes 2. The limit itself belongs
// to axis 1.
void VelgAkse12(double lonOslo, int16_t& sone)
{
    if (sone == 0)
        sone = lonOslo <= kAkse1Grense ? 1 : 2;
    else if (sone < 0)
        sone = lonOslo <= kAkse1Grense ? 2 : 1;
}

int16_t ZozoTrans(Rvt2lan1Tilstand& t, ZozoArg& a, int32_t& hjelp)
{
    // Equal codes are copied through before the list is consulted, so even an unlisted code gives
    // 0 here.
    if (a.fra == a.til) {
        a.r1 = a.c1;
        a.r2 = a.c2;
        a.r3 = a.c3;
        return 0;
    }
    // The paths that end in EurefProjTrans set only r1 and r2, so the third value must be in place
    // beforehand.
    a.r3 = a.c3;
    const System S = system(a.fra), W = system(a.til);
    const bool fraKjent = S.kode != 0 && S.kode != 10;
    const bool tilKjent = W.kode != 0 && W.kode != 10;
    int16_t tilSone = W.sone;   // a ZOZO code fixes its zone: a chosen one is not returned

    auto lokalTilNgo = [&](double n, double e) {
        double nn = 0, ee = 0;
        LokalHelmert(n * 1000.0, e * 1000.0, nn, ee, 2);
        a.r1 = nn / 1000.0;
        a.r2 = ee / 1000.0;
    };

    if (!fraKjent || !tilKjent) {
        // Codes 53 and 54 are treated as axes 1 and 2 of the same local system, so this pair needs
        // an axis change but no Helmert step.
        if (a.fra == 53 && a.til == 54) {
            int16_t to = 2;
            return TransSteg(t, 4, 1, a.c1, a.c2, a.c3, 4, to, a.r1, a.r2, a.r3, hjelp);
        }
        if (a.fra == 53 && tilKjent) {
            lokalTilNgo(a.c1, a.c2);
            a.r3 = a.c3;
            if (a.til == 1)
                return 0;
            return TransSteg(t, 4, 1, a.r1, a.r2, a.r3, W.kode, tilSone, a.r1, a.r2, a.r3, hjelp);
        }
        // The common points are held on axis 1, so a position on axis 2 is moved there before the
        // Helmert step. For target 53 that move is already the answer.
        if (a.fra == 54) {
            int16_t en = 1;
            const int16_t s = TransSteg(t, 4, 2, a.c1, a.c2, a.c3, 4, en, a.r1, a.r2, a.r3, hjelp);
            if (s > 0 || a.til == 53)
                return s;
            if (!tilKjent)
                return kStatusIkkeStottet;
            lokalTilNgo(a.r1, a.r2);
            if (a.til == 1)
                return 0;
            return TransSteg(t, 4, 1, a.r1, a.r2, a.r3, W.kode, tilSone, a.r1, a.r2, a.r3, hjelp);
        }
        if (fraKjent && (a.til == 53 || a.til == 54)) {
            if (S.kode == 11)
                return kStatusIkkeStottet;
            // The reverse chain: first to NGO1948 axis 1, then into the local system, and for 54
            // on to axis 2. A status that is not positive does not stop it, and for 53 it is
            // handed back at the end.
            int16_t en = 1;
            double n = 0, e = 0, h = 0;
            const int16_t s = TransSteg(t, S.kode, S.sone, a.c1, a.c2, a.c3, 4, en, n, e, h, hjelp);
            if (s > 0)
                return s;
            double nn = 0, ee = 0;
            LokalHelmert(n * 1000.0, e * 1000.0, nn, ee, 1);
            a.r1 = nn / 1000.0;
            a.r2 = ee / 1000.0;
            a.r3 = h;
            if (a.til == 54) {
                int16_t to = 2;
                return TransSteg(t, 4, 1, a.r1, a.r2, h, 4, to, a.r1, a.r2, a.r3, hjelp);
            }
            return s;
        }
        return kStatusIkkeStottet;
    }

    if (S.kode == 11 && (W.kode == 7 || W.kode == 11))
        return EurefProjTrans(11, S.sone, a.c1, a.c2, W.kode, tilSone, a.r1, a.r2);
    if (S.kode == 11) {
        // System 11 is linked to the systems other than 7 and itself through system 6. The angles
        // of EurefProjTrans and TransSteg differ by the factor kSekundSteg, so they are multiplied
        // here and divided in the opposite direction at the end.
        int16_t null = 0;
        double lat = 0, lon = 0;
        if (const int16_t s = EurefProjTrans(11, S.sone, a.c1, a.c2, 6, null, lat, lon))
            return s;
        return TransSteg(t, 6, 0, lat * kSekundSteg, lon * kSekundSteg, a.c3, W.kode, tilSone, a.r1, a.r2, a.r3,
                         hjelp);
    }
    if (W.kode != 11)
        return TransSteg(t, S.kode, S.sone, a.c1, a.c2, a.c3, W.kode, tilSone, a.r1, a.r2, a.r3, hjelp);
    if (S.kode == 7)
        return EurefProjTrans(7, S.sone, a.c1, a.c2, 11, tilSone, a.r1, a.r2);
    int16_t null = 0;
    double x1 = 0, x2 = 0, x3 = 0;
    if (const int16_t s = TransSteg(t, S.kode, S.sone, a.c1, a.c2, a.c3, 6, null, x1, x2, x3, hjelp); s > 0)
        return s;
    return EurefProjTrans(6, 0, x1 / kSekundSteg, x2 / kSekundSteg, 11, tilSone, a.r1, a.r2);
}

} // namespace rvt
