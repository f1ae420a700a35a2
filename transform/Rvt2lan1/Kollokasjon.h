#pragma once
// Building blocks of least-squares collocation between the old and the new
// datum: the covariance model, the inversion of a packed symmetric matrix, the
// weighted plane similarity trend, and the fixed 7-parameter Helmert shift.
#include <cstdint>
#include <span>

namespace rvt {

// Position of element (i, j), i <= j, both from 1, of a packed symmetric
// matrix of order m (upper triangle by rows), counted from 0.
inline std::size_t pakket(int32_t i, int32_t j, int32_t m)
{
    return static_cast<std::size_t>(j + (i - 1) * (2 * m - i) / 2 - 1);
}

// Covariance of two positions `d` degrees apart.
double kovarians(double d);

// Covariances of the position with the m points (vector) and of the points
// with each other (packed matrix of m(m+1)/2 elements).
void KovMatrise(int32_t m, double lat, double lon, std::span<const double> pktLat,
                std::span<const double> pktLon, std::span<double> vektor, std::span<double> matrise);
// The same in two halves: the position's covariances, and the points' as a
// full symmetric matrix of m x m, row by row.
void KovVektor(int32_t m, double lat, double lon, std::span<const double> pktLat, std::span<const double> pktLon,
               std::span<double> vektor);
void KovTett(int32_t m, std::span<const double> pktLat, std::span<const double> pktLon, std::span<double> matrise);

// Inverts a packed symmetric matrix in place (rows and columns whose diagonal
// is at most 1e-20 are left as they are).
void InvSymMat(int32_t m, std::span<double> matrise);
// The same steps on a full m x m matrix whose every diagonal element is above
// 1e-20: reads the upper triangle, writes the whole inverse. `arbeid` holds
// invSymTettArbeid(m) doubles.
void InvSymTett(int32_t m, std::span<double> matrise, std::span<double> arbeid);
std::size_t invSymTettArbeid(int32_t m);

// ut = A v for a full symmetric m x m matrix, each element summed over the
// row in column order.
void symProdukt(int32_t m, std::span<const double> A, std::span<const double> v, std::span<double> ut);

struct Trend {
    double lat, lon;
};
// Weighted plane similarity from the `fra` to the `til` coordinates of m points
// with weights from the inverse covariance matrix `inv`; its value at the
// position, and the residuals of the points. `arbeid` holds 5 m doubles.
Trend KollPredikter(double lat, double lon, std::span<const double> fraLat, std::span<const double> fraLon,
                    std::span<const double> tilLat, std::span<const double> tilLon, int32_t m,
                    std::span<const double> inv, std::span<double> restLat, std::span<double> restLon,
                    std::span<double> arbeid);

// The same in two halves: the similarity from the weights `w` (the row sums of
// the inverse covariance matrix) with the residuals, and its value anywhere.
// `arbeid` holds 4 m doubles.
struct Plan {
    double xm, ym, Xm, Ym, p, q;
};
Plan KollPlan(std::span<const double> fraLat, std::span<const double> fraLon, std::span<const double> tilLat,
              std::span<const double> tilLon, int32_t m, std::span<const double> w, std::span<double> restLat,
              std::span<double> restLon, std::span<double> arbeid);
Trend planVerdi(const Plan& plan, double lat, double lon);

// 0: NGO1948 to EUREF89, 1: back; any other direction leaves xyz as it is.
void HelmertNgoEuref(int32_t retning, double xyz[3]);

} // namespace rvt
