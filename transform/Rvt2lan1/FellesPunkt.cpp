/*
 * Transforms a position between NGO1948 and EUREF89 by collocation on the nearest common points,
 * with a fixed Helmert transformation as the fallback. FellesPunktTrans first calls
 * FellesPunktRegion, which builds the working set if needed and finds the region that decides
 * which point classes count; FellesPunktKollokasjon then selects up to 20 points and computes the
 * result. The point columns, region outlines, work storage and last solution live in t.felles, so
 * even a plain transformation changes the state, and calls sharing one must not overlap. Setting
 * bygget to false has the point file read again at the next call.
 */
#include "FellesPunkt.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <numeric>
#include <string>

#include "FriFormat.h"
#include "GeoCart.h"
#include "Kollokasjon.h"
#include "Konstanter.h"
#include "PunktTekst.h"
#include "Tekst.h"
#include "Tilstand.h"

namespace rvt {

namespace {

constexpr double kOsloFellesPunkt = 10.722916666667;   // degrees east of Greenwich
// In degrees: about 2 cm along a meridian.
constexpr double kDuplikat = 1.8e-7;
constexpr double kBesselA = 6377492.019, kBesselF = 0.00334277311513;
constexpr double kGrsA = 6378137.0, kGrsF = 0.00335281066474;
constexpr int32_t kMaksPunkter = 20;
constexpr int32_t kMinstPunkter = 5;

// Case matters, and 0 means an unknown mark, for which the reader falls back on the class of the
// point before.
int32_t klasseAv(char c)
{
    switch (c) {
    case '1':
        return 1;
    case '2':
        return 2;
    case '3':
        return 3;
    case '4':
        return 4;
    case 'b':
        return 5;
    case 'h':
        return 6;
    default:
        return 0;
    }
}

// The common-point file's name: the one given to the library, else
// "lan1_fellesp.bin" in the geoid file's folder, else in the Geoide folder
// beside the library's folder.
std::filesystem::path fellesPunktSti(Rvt2lan1Tilstand& t)
{
    // The buffer has a fixed size, and one holding nothing but zero characters counts as no name
    // given.
    const std::string_view gitt(t.fellesPunktFil.data(), t.fellesPunktFil.size());
    if (gitt.find_first_not_of('\0') != std::string_view::npos)
        return finnDatafil(gitt);
    const auto& geo = t.enhetNavn(kGeoideEnhet);
    const std::string_view geoide = utenHaleblanke(std::string_view(geo.data(), geo.size()));
    if (geoide.empty())
        return finnDatafil((t.mappe / ".." / "Geoide" / kFellesPunktFil).lexically_normal().string());
    const std::size_t skille = geoide.rfind('/');
    if (skille == std::string_view::npos)
        return finnDatafil(kFellesPunktFil);
    // The slash is kept with the folder: "data/geoid.bin" gives "data/" followed by the file name.
    return finnDatafil(std::string(geoide.substr(0, skille + 1)) + kFellesPunktFil);
}

// Reads the region outlines beside the common-point file, else in the
// library's folder.
void lesGrenser(Rvt2lan1Tilstand& t)
{
    FellesPunkter& f = t.felles;
    const std::filesystem::path beside = finnDatafil((f.grenseMappe / kOmrGrenserFil).string());
    // Only a missing file leads on to the second folder; one that is present but invalid keeps its
    // status, which FellesPunktRegion reports.
    if (f.grenser.les(beside) != OmrGrenser::Status::Mangler)
        return;
    f.grenser.les(finnDatafil((t.mappe / kOmrGrenserFil).string()));
}

// The region whose point class is used at the position of the area test:
// 1, or 2 to 4; 0 when the outline needed is unknown.
int32_t region(Rvt2lan1Tilstand& t, double lat, double lon)
{
    FellesPunkter& f = t.felles;
    auto test = [&](int32_t (*omrTest)(const OmrGrenser&, double, double)) {
        int32_t svar = omrTest(f.grenser, lat, lon);
        // The outlines are read the first time a test answers 0 without them, and the test is then
        // repeated. After a failed read the status is still not Lest, so a later position tries
        // again.
        if (svar == 0 && f.grenser.status() != OmrGrenser::Status::Lest) {
            lesGrenser(t);
            svar = omrTest(f.grenser, lat, lon);
        }
        return svar;
    };
    // The limits are in radians, here about 61.9 to 63.6 degrees north and 5.2 to 9.6 east.
    // Outside this box and the next one the region is 1 and no outline is needed.
    if (lat > 1.08 && lat < 1.11 && lon > 0.0916 && lon < 0.168) {
        const int32_t r = test(OmrTest2);
        return r == 0 ? 0 : (r == 2 ? 2 : 1);
    }
    if (lat > 1.02 && lat < 1.05 && lon > 0.16 && lon < 0.175) {
        // OmrTest4 is asked only when OmrTest3 has given a definite answer other than 3.
        const int32_t r = test(OmrTest3);
        if (r == 3 || r == 0)
            return r;
        const int32_t r4 = test(OmrTest4);
        return r4 == 0 ? 0 : (r4 == 4 ? 4 : 1);
    }
    return 1;
}

// Region 1 takes classes 1, 5 and 6 together; each other region takes only the class with its own
// number.
bool brukes(int32_t klasse, int32_t region) { return region == 1 ? (klasse == 1 || klasse == 5 || klasse == 6) : klasse == region; }

int32_t bygg(Rvt2lan1Tilstand& t)
{
    FellesPunkter& f = t.felles;
    const std::filesystem::path sti = fellesPunktSti(t);
    std::vector<FpPunkt> fil;
    // On failure bygget stays false, so the next call tries the file again.
    if (!lesFellesPunktFil(sti, fil))
        return kFpFilMangler;
    f.fil = std::move(fil);
    std::vector<FpPunkt> punkter;
    if (f.modus != kBareEkstra)
        punkter = f.fil;
    if (f.modus != kBareFil)
        punkter.insert(punkter.end(), t.ekstra.rader.begin(), t.ekstra.rader.end());
    byggArbeidssett(std::move(punkter), f.sett);
    // The remembered solution names points by their row in the old set, so it must go when the set
    // does.
    f.minne = KollokasjonMinne{};
    f.grenseMappe = sti.parent_path();
    f.grenser.glem();
    f.bygget = true;
    return 0;
}

// Geographic NGO1948 and EUREF89 through the fixed Helmert transformation
// (direction 0: NGO1948 to EUREF89).
void helmert(int32_t retning, double lat, double lon, double& latUt, double& lonUt)
{
    const double fraA = retning == 0 ? kBesselA : kGrsA, fraF = retning == 0 ? kBesselF : kGrsF;
    const double tilA = retning == 0 ? kGrsA : kBesselA, tilF = retning == 0 ? kGrsF : kBesselF;
    double xyz[3] = {};
    // The height is 0 going in and the one coming out is dropped, so only the horizontal position
    // is carried across.
    geoTilKart(fraA, fraF, lat, lon, 0.0, xyz[0], xyz[1], xyz[2]);
    HelmertNgoEuref(retning, xyz);
    double h = 0.0;
    kartTilGeo(tilA, tilF, xyz[0], xyz[1], xyz[2], latUt, lonUt, h);
}

} // namespace

// Returns the one-based position probed last, which is near v but is neither a sure match nor a
// bound, since the loop stops once the limits are two or less apart. The values must ascend. With
// the values 1 to 10 and v = 7.5 it probes positions 5, 7 and 8 and returns 8. Three elements or
// fewer give 1 without a probe.
int32_t BinSok(std::span<const double> a, double v)
{
    int32_t lo = 1, hi = static_cast<int32_t>(a.size()), mid = 1;
    while (hi - lo > 2) {
        mid = (lo + hi) / 2;
        const double am = a[static_cast<std::size_t>(mid - 1)];
        if (v > am)
            lo = mid;
        else if (am > v)
            hi = mid;
        else
            break;
    }
    return mid;
}

bool lesFellesPunktFil(const std::filesystem::path& sti, std::vector<FpPunkt>& punkter)
{
    punkter.clear();
    std::ifstream inn(sti, std::ios::binary);
    if (sti.empty() || !inn)
        return false;
    char dato[8];
    // A file shorter than the date field counts as read, with no points.
    if (!inn.read(dato, sizeof dato))
        return true;
    std::string post(kPunktPost, ' ');
    std::string ord[6];
    while (punkter.size() < kMaksFilPunkter && inn.read(post.data(), static_cast<std::streamsize>(kPunktPost))) {
        FjernCR(post);
        const std::string_view tekst = trimmet(post);
        if (!tekst.empty() && tekst.back() == '\x1a')
            break;
        if (tekst.size() <= 1 || post[0] == '\t')
            continue;
        const int32_t antall = DelOrd(post, ord, 15);
        double felt[4];
        bool lest = antall >= 5;
        for (int i = 0; i < 4 && lest; ++i)
            lest = lesFriTall(ord[i + 1], felt[i]);
        // A row with too few words, an unreadable number or a first number near zero ends the
        // list; the points before it are kept.
        if (!lest || std::fabs(felt[0]) < kPunktSlutt)
            break;
        FpPunkt p;
        std::copy_n(ord[0].begin(), 8, p.navn.begin());
        p.ngoLat = felt[2];
        // The file counts NGO1948 longitudes from Oslo: 1.0 becomes 11.722916666667 east of
        // Greenwich. The shift in dLon must use the same sum.
        p.ngoLon = felt[3] + kOsloFellesPunkt;
        p.dLat = felt[0] - felt[2];
        p.dLon = felt[1] - (felt[3] + kOsloFellesPunkt);
        p.klasse = 1;
        if (antall == 6) {
            const int32_t k = klasseAv(ord[5][0]);
            p.klasse = k != 0 ? k : (punkter.empty() ? 1 : punkter.back().klasse);
        }
        punkter.push_back(p);
    }
    return true;
}

void byggArbeidssett(std::vector<FpPunkt> punkter, Arbeidssett& sett)
{
    // Equal latitudes keep their incoming order, and bygg puts the extra points last, so where one
    // directly follows an equal point from the file, the file's point stays.
    std::stable_sort(punkter.begin(), punkter.end(),
                     [](const FpPunkt& a, const FpPunkt& b) { return a.ngoLat < b.ngoLat; });
    // A point that repeats the one before it (of the same class) is dropped;
    // the point after a dropped one is kept without comparing.
    std::vector<FpPunkt> ut;
    ut.reserve(punkter.size());
    for (std::size_t i = 0; i < punkter.size(); ++i) {
        const FpPunkt& p = punkter[i];
        if (!ut.empty()) {
            const FpPunkt& q = ut.back();
            if (p.ngoLat - q.ngoLat < kDuplikat && std::fabs(p.ngoLon - q.ngoLon) < kDuplikat && p.klasse == q.klasse) {
                if (++i < punkter.size())
                    ut.push_back(punkter[i]);
                continue;
            }
        }
        ut.push_back(p);
    }
    sett = Arbeidssett{};
    // All columns share one row order, ascending in ngoLat; eurLat follows that order and is not
    // sorted by itself.
    for (const FpPunkt& p : ut) {
        sett.navn.push_back(p.navn);
        sett.ngoLat.push_back(p.ngoLat);
        sett.ngoLon.push_back(p.ngoLon);
        sett.eurLat.push_back(p.ngoLat + p.dLat);
        sett.eurLon.push_back(p.ngoLon + p.dLon);
        sett.klasse.push_back(p.klasse);
    }
    sett.ngoLonIndeks.bygg(sett.ngoLon);
    sett.eurLonIndeks.bygg(sett.eurLon);
    // Counts how many points of the whole set each region can use, so that FellesPunktKollokasjon
    // can give up before searching.
    for (const int32_t klasse : sett.klasse)
        for (int32_t reg = 1; reg <= 4; ++reg)
            sett.iRegion[static_cast<std::size_t>(reg)] += brukes(klasse, reg) ? 1 : 0;
}

int32_t FellesPunktRegion(Rvt2lan1Tilstand& t, int32_t retning, double lat, double lon, int32_t& reg)
{
    FellesPunkter& f = t.felles;
    if (!f.bygget) {
        if (const int32_t status = bygg(t))
            return status;
    }

    // The area tests look at the position in EUREF89.
    double aLat = lat, aLon = lon;
    if (retning == 0)
        helmert(0, lat, lon, aLat, aLon);
    // Only past this test is reg written, and it names a usable region only when the status is 0.
    if (FinOmrIntern(aLat, aLon) != 1)
        return kFpUtenforOmraade;
    reg = region(t, aLat, aLon);
    if (reg == 0)
        return f.grenser.status() == OmrGrenser::Status::Ugyldig ? kFpGrenseUgyldig : kFpGrenseMangler;
    return 0;
}

int32_t FellesPunktKollokasjon(FellesPunkter& f, int32_t retning, int32_t reg, double lat, double lon, double& latUt,
                               double& lonUt)
{
    const Arbeidssett& s = f.sett;
    const std::span<const double> A = retning == 0 ? s.ngoLat : s.eurLat;
    const std::span<const double> B = retning == 0 ? s.ngoLon : s.eurLon;
    const std::span<const double> motA = retning == 0 ? s.eurLat : s.ngoLat;
    const std::span<const double> motB = retning == 0 ? s.eurLon : s.ngoLon;
    const Bandindeks& indeks = retning == 0 ? s.ngoLonIndeks : s.eurLonIndeks;
    const int32_t n = static_cast<int32_t>(s.size());
    const double phi = lat * kGraderPunktliste, lam = lon * kGraderPunktliste, c = std::cos(lat);
    const int32_t M = std::min(n, kMaksPunkter);

    // Where the region uses fewer points than a collocation takes, in the
    // whole set, no pass can find enough.
    if (reg >= 1 && reg <= 4 && s.iRegion[static_cast<std::size_t>(reg)] < static_cast<std::size_t>(kMinstPunkter))
        return kFpHelmert;

    std::vector<FpValgt>& valgt = f.valgt;
    std::array<int32_t, 7> teller{};
    const int32_t t0 = FpSok(A, B, s.klasse, phi, lam, c, reg, M, valgt, f.kandidater, teller,
                             [&](std::size_t fra, std::size_t til, double lo, double hi) {
                                 indeks.finn(fra, til, lo, hi, f.kandidater);
                             });
    if (M == 0 || t0 < kMinstPunkter)
        return kFpHelmert;

    // The N nearest points of the classes that are used, nearest first,
    // equals in the order found: the first N of a stable sort by distance,
    // kept in order as the points come, the others never sorted.
    const int32_t N = std::min(t0, M);
    const std::size_t n1 = static_cast<std::size_t>(N);
    std::vector<FpValgt>& brukt = f.brukt;
    brukt.clear();
    // With N = 3, distances 1, 3, 5 and a newcomer at 3, upper_bound gives place 2, the 5 is
    // removed and the list becomes 1, 3, 3. A newcomer at 5 is skipped, as it is not nearer than
    // the last. The place is kept as a number because pop_back can invalidate the iterator.
    for (const FpValgt& v : valgt) {
        if (!brukes(v.klasse, reg) || (brukt.size() == n1 && !(v.d2 < brukt.back().d2)))
            continue;
        const auto etter = std::upper_bound(brukt.begin(), brukt.end(), v.d2,
                                            [](double d2, const FpValgt& b) { return d2 < b.d2; });
        const std::ptrdiff_t plass = etter - brukt.begin();
        if (brukt.size() == n1)
            brukt.pop_back();
        brukt.insert(brukt.begin() + plass, v);
    }

    // One block of work storage, kept between calls: the four coordinate
    // columns, the covariances, the residuals, the weights, the inverse's
    // products, the trend's own, the matrix and its inverse's.
    std::vector<double>& arbeid = f.arbeid;
    // An unchanged size leaves the contents alone, which the reuse below depends on: the
    // coordinates, residuals and inverse of the last solution are still in this block.
    arbeid.resize(n1 * 13 + n1 * n1 + invSymTettArbeid(N));
    const std::span<double> alt(arbeid);
    const std::span<double> fraLat = alt.subspan(0, n1), fraLon = alt.subspan(n1, n1), tilLat = alt.subspan(2 * n1, n1),
                            tilLon = alt.subspan(3 * n1, n1), kov = alt.subspan(4 * n1, n1),
                            restLat = alt.subspan(5 * n1, n1), restLon = alt.subspan(6 * n1, n1),
                            vekt = alt.subspan(7 * n1, n1), produkt = alt.subspan(8 * n1, n1),
                            planArbeid = alt.subspan(9 * n1, 4 * n1), mat = alt.subspan(13 * n1, n1 * n1),
                            invArbeid = alt.subspan(13 * n1 + n1 * n1);
    // Everything but the position's own covariances follows from the points
    // in their order and from the cosine that scales their longitudes: the
    // last call's still stands when those are the same.
    KollokasjonMinne& minne = f.minne;
    // The cosine is compared bit for bit, so reuse mostly helps successive positions on one
    // latitude. The four-iterator equal also compares lengths, so a match means the same N and
    // thus the same layout of the work block.
    const bool somSist = minne.retning == retning && std::bit_cast<uint64_t>(minne.c) == std::bit_cast<uint64_t>(c) &&
                         std::equal(brukt.begin(), brukt.begin() + N, minne.punkter.begin(), minne.punkter.end(),
                                    [](const FpValgt& v, std::size_t i) { return v.indeks == i; });
    if (!somSist) {
        // Cleared first and refilled last: if anything in between throws, the short list cannot
        // match a later call, and the half-written block is not reused.
        minne.punkter.clear();
        for (std::size_t i = 0; i < n1; ++i) {
            const std::size_t p = brukt[i].indeks;
            fraLat[i] = A[p];
            fraLon[i] = c * B[p];
            tilLat[i] = motA[p];
            tilLon[i] = c * motB[p];
        }
        // The matrix's diagonal is the covariance at no distance, well above
        // what InvSymMat leaves out.
        KovTett(N, fraLat, fraLon, mat);
        InvSymTett(N, mat, invArbeid);
        // Multiplying by ones gives the row sums of the inverse, which KollPlan receives as the
        // points' weights.
        std::fill(produkt.begin(), produkt.end(), 1.0);
        symProdukt(N, mat, produkt, vekt);
        minne.plan = KollPlan(fraLat, fraLon, tilLat, tilLon, N, vekt, restLat, restLon, planArbeid);
        minne.retning = retning;
        minne.c = c;
        for (std::size_t i = 0; i < n1; ++i)
            minne.punkter.push_back(brukt[i].indeks);
    }
    const Plan& plan = minne.plan;

    // The position must be scaled as the stored columns are, in degrees with longitude times the
    // cosine, or the distances to the points would be wrong.
    const double x = phi, y = c * lam;
    KovVektor(N, x, y, fraLat, fraLon, kov);
    const Trend trend = planVerdi(plan, x, y);
    symProdukt(N, mat, kov, produkt);
    double Phi = trend.lat, Lam = trend.lon;
    // The result is the trend at the position plus each point's residual, weighted by the inverse
    // applied to the position's covariances.
    for (std::size_t i = 0; i < n1; ++i) {
        Phi += produkt[i] * restLat[i];
        Lam += produkt[i] * restLon[i];
    }
    latUt = Phi / kGraderPunktliste;
    // The cosine put into the longitude columns is divided out again before the change to radians.
    lonUt = Lam / c / kGraderPunktliste;
    return FpKlasseStatus(teller);
}

int32_t FellesPunktTrans(Rvt2lan1Tilstand& t, int32_t retning, double lat, double lon, double& latUt, double& lonUt,
                         int32_t& hjelp)
{
    int32_t reg = 0;
    // A failure here leaves latUt, lonUt and hjelp unwritten.
    if (const int32_t status = FellesPunktRegion(t, retning, lat, lon, reg))
        return status;
    const int32_t status = FellesPunktKollokasjon(t.felles, retning, reg, lat, lon, latUt, lonUt);
    // The fallback fills in the outputs, but the status stays kFpHelmert, so the caller can tell
    // which method gave the result.
    if (status == kFpHelmert)
        helmert(retning, lat, lon, latUt, lonUt);
    hjelp = 0;
    return status;
}

} // namespace rvt
