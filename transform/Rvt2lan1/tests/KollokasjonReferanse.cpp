#include "KollokasjonReferanse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "Kollokasjon.h"
#include "Konstanter.h"

namespace rvt::test {

namespace {

// A point selected near the position, with its coordinates.
struct Valgt {
    std::size_t indeks;
    double lat, lon;
    double motLat, motLon;
    double d2;
    int32_t klasse;
};

constexpr int32_t kMaksPunkter = 20;
constexpr int32_t kMinstPunkter = 5;

bool brukes(int32_t klasse, int32_t region) { return region == 1 ? (klasse == 1 || klasse == 5 || klasse == 6) : klasse == region; }

void gammelKovMatrise(int32_t m, double lat, double lon, std::span<const double> pktLat,
                      std::span<const double> pktLon, std::span<double> vektor, std::span<double> matrise)
{
    // The diagonal, at no distance, is the same for every point.
    const double egen = kovarians(0.0);
    for (int32_t i = 1; i <= m; ++i) {
        const double dp = pktLat[i - 1] - lat;
        const double dl = pktLon[i - 1] - lon;
        vektor[i - 1] = kovarians(std::sqrt(dp * dp + dl * dl));
        matrise[pakket(i, i, m)] = egen;
        for (int32_t j = i + 1; j <= m; ++j) {
            const double ep = pktLat[i - 1] - pktLat[j - 1];
            const double el = pktLon[i - 1] - pktLon[j - 1];
            matrise[pakket(i, j, m)] = kovarians(std::sqrt(ep * ep + el * el));
        }
    }
}

// The weights as row sums of the packed inverse; the similarity itself is the
// library's, which has not changed.
Trend gammelKollPredikter(double lat, double lon, std::span<const double> x, std::span<const double> y,
                          std::span<const double> X, std::span<const double> Y, int32_t m, std::span<const double> inv,
                          std::span<double> restLat, std::span<double> restLon, std::span<double> arbeid)
{
    std::span<double> w = arbeid.subspan(4 * static_cast<std::size_t>(m));
    for (int32_t i = 1; i <= m; ++i) {
        double sum = 0.0;
        for (int32_t j = 1; j <= m; ++j)
            sum += i <= j ? inv[pakket(i, j, m)] : inv[pakket(j, i, m)];
        w[i - 1] = sum;
    }
    return planVerdi(KollPlan(x, y, X, Y, m, w, restLat, restLon, arbeid), lat, lon);
}

} // namespace

void gammelInvSymMat(int32_t m, std::span<double> A)
{
    constexpr double kLiten = 1e-20;
    // Where each row of the packed triangle starts: (i, j) lies at rad[i] + j.
    std::vector<std::ptrdiff_t> rad(static_cast<std::size_t>(m) + 1);
    for (int32_t i = 1; i <= m; ++i)
        rad[i] = static_cast<std::ptrdiff_t>(pakket(i, i, m)) - i;
    double* const p = A.data();
    auto a = [&](int32_t i, int32_t j) -> double& { return p[rad[i] + j]; };
    // Rows and columns with a vanishing diagonal take no part.
    std::vector<char> med(static_cast<std::size_t>(m) + 1);
    for (int32_t i = 1; i <= m; ++i)
        med[i] = a(i, i) > kLiten;

    // Each loop over the rows or columns that take part, in order.
    const auto hver = [&](int32_t fra, int32_t til, auto&& f) {
        for (int32_t i = fra; i <= til; ++i)
            if (med[i])
                f(i);
    };

    // Upper Cholesky factor in place.
    hver(1, m, [&](int32_t i) {
        hver(i, m, [&](int32_t j) {
            double sum = a(i, j);
            hver(1, i - 1, [&](int32_t k) { sum -= a(k, i) * a(k, j); });
            a(i, j) = sum;
        });
        const double d = a(i, i) > 0.0 ? std::sqrt(a(i, i)) : 1e-10;
        a(i, i) = d;
        hver(i + 1, m, [&](int32_t j) { a(i, j) /= d; });
    });
    hver(1, m, [&](int32_t i) { a(i, i) = 1.0 / a(i, i); });
    // Inverse of the factor by back substitution, row by row.
    hver(1, m, [&](int32_t i) {
        hver(i + 1, m, [&](int32_t j) {
            double sum = 0.0;
            hver(i, j - 1, [&](int32_t k) { sum += a(i, k) * a(k, j); });
            a(i, j) = -a(j, j) * sum;
        });
    });
    // Inverse of the matrix, each product from values not yet overwritten.
    hver(1, m, [&](int32_t i) {
        hver(i, m, [&](int32_t j) {
            double sum = 0.0;
            hver(j, m, [&](int32_t k) { sum += a(i, k) * a(j, k); });
            a(i, j) = sum;
        });
    });
}

struct GammeltArbeid::Data {
    std::vector<FpValgt> funnet;
    std::vector<Valgt> valgt, brukt;
    std::vector<std::size_t> kandidater;
    std::vector<double> arbeid;
};

GammeltArbeid::GammeltArbeid() : d(std::make_unique<Data>()) {}
GammeltArbeid::~GammeltArbeid() = default;

int32_t gammelKollokasjon(const Arbeidssett& s, int32_t retning, int32_t reg, double lat, double lon, double& latUt,
                          double& lonUt)
{
    GammeltArbeid arbeid;
    return gammelKollokasjon(s, arbeid, retning, reg, lat, lon, latUt, lonUt);
}

int32_t gammelKollokasjon(const Arbeidssett& s, GammeltArbeid& g, int32_t retning, int32_t reg, double lat, double lon,
                          double& latUt, double& lonUt)
{
    std::vector<Valgt>& valgt = g.d->valgt;
    std::vector<Valgt>& brukt = g.d->brukt;
    std::vector<std::size_t>& kandidater = g.d->kandidater;
    std::vector<double>& arbeid = g.d->arbeid;
    const std::span<const double> A = retning == 0 ? s.ngoLat : s.eurLat;
    const std::span<const double> B = retning == 0 ? s.ngoLon : s.eurLon;
    const std::span<const double> motA = retning == 0 ? s.eurLat : s.ngoLat;
    const std::span<const double> motB = retning == 0 ? s.eurLon : s.ngoLon;
    const int32_t n = static_cast<int32_t>(s.size());
    const double phi = lat * kGraderPunktliste, lam = lon * kGraderPunktliste, c = std::cos(lat);
    const int32_t M = std::min(n, kMaksPunkter);

    // The passes are the library's; the candidates of each come from a scan
    // of the whole latitude window.
    std::vector<FpValgt>& funnet = g.d->funnet;
    std::array<int32_t, 7> teller{};
    const int32_t t0 = FpSok(A, B, s.klasse, phi, lam, c, reg, M, funnet, kandidater, teller,
                             [&](std::size_t fra, std::size_t til, double lo, double hi) {
                                 for (std::size_t i = fra; i <= til; ++i) {
                                     const double b = B[i];
                                     if (b > lo && b < hi)
                                         kandidater.push_back(i);
                                 }
                             });
    valgt.clear();
    for (const FpValgt& v : funnet) {
        const std::size_t i = v.indeks;
        valgt.push_back({i, A[i], c * B[i], motA[i], c * motB[i], v.d2, v.klasse});
    }
    if (M == 0 || t0 < kMinstPunkter)
        return kFpHelmert;

    // The nearest points of the classes that are used.
    brukt.clear();
    for (const Valgt& v : valgt)
        if (brukes(v.klasse, reg))
            brukt.push_back(v);
    // Nearest first, equals in the order found: a stable insertion sort of a
    // few dozen points, without the buffer a library sort asks for.
    for (std::size_t i = 1; i < brukt.size(); ++i) {
        const Valgt v = brukt[i];
        std::size_t j = i;
        for (; j > 0 && v.d2 < brukt[j - 1].d2; --j)
            brukt[j] = brukt[j - 1];
        brukt[j] = v;
    }
    const int32_t N = std::min(t0, M);
    const std::size_t n1 = static_cast<std::size_t>(N);

    // One block of work storage: the four coordinate columns, the
    // covariances, the packed matrix, the residuals and the trend's own.
    arbeid.assign(n1 * 12 + n1 * (n1 + 1) / 2, 0.0);
    const std::span<double> alt(arbeid);
    const std::span<double> fraLat = alt.subspan(0, n1), fraLon = alt.subspan(n1, n1), tilLat = alt.subspan(2 * n1, n1),
                            tilLon = alt.subspan(3 * n1, n1), kov = alt.subspan(4 * n1, n1),
                            restLat = alt.subspan(5 * n1, n1), restLon = alt.subspan(6 * n1, n1),
                            trendArbeid = alt.subspan(7 * n1, 5 * n1), mat = alt.subspan(12 * n1);
    for (std::size_t i = 0; i < n1; ++i) {
        fraLat[i] = brukt[i].lat;
        fraLon[i] = brukt[i].lon;
        tilLat[i] = brukt[i].motLat;
        tilLon[i] = brukt[i].motLon;
    }
    const double x = phi, y = c * lam;
    gammelKovMatrise(N, x, y, fraLat, fraLon, kov, mat);
    gammelInvSymMat(N, mat);
    const Trend trend = gammelKollPredikter(x, y, fraLat, fraLon, tilLat, tilLon, N, mat, restLat, restLon, trendArbeid);
    double Phi = trend.lat, Lam = trend.lon;
    for (int32_t i = 1; i <= N; ++i) {
        double si = 0.0;
        for (int32_t j = 1; j <= N; ++j)
            si += (i <= j ? mat[pakket(i, j, N)] : mat[pakket(j, i, N)]) * kov[j - 1];
        Phi += si * restLat[i - 1];
        Lam += si * restLon[i - 1];
    }
    latUt = Phi / kGraderPunktliste;
    lonUt = Lam / c / kGraderPunktliste;
    return FpKlasseStatus(teller);
}

} // namespace rvt::test
