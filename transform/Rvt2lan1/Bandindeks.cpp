#include "Bandindeks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace rvt {

void Bandindeks::bygg(std::span<const double> verdier)
{
    verdi_.clear();
    indeks_.clear();
    start_.assign(1, 0);
    std::vector<uint32_t> band;
    for (std::size_t fra = 0; fra < verdier.size(); fra += kBand) {
        band.clear();
        // A value that is not a number lies between no bounds.
        for (std::size_t i = fra; i < std::min(verdier.size(), fra + kBand); ++i)
            if (!std::isnan(verdier[i]))
                band.push_back(static_cast<uint32_t>(i));
        std::stable_sort(band.begin(), band.end(), [&](uint32_t a, uint32_t b) { return verdier[a] < verdier[b]; });
        for (const uint32_t i : band) {
            indeks_.push_back(i);
            verdi_.push_back(verdier[i]);
        }
        start_.push_back(indeks_.size());
    }
}

namespace {

// The first of the ascending values v[0..n) that is not below x (with
// `over`: that lies above x); n when there is none. Without branches on
// the values, which no predictor can guess.
template <bool over> std::size_t grense(const double* v, std::size_t n, double x)
{
    if (n == 0)
        return 0;
    const double* p = v;
    for (std::size_t lengde = n; lengde > 1;) {
        const std::size_t halv = lengde / 2;
        const bool videre = over ? !(x < p[halv - 1]) : p[halv - 1] < x;
        p = videre ? p + halv : p;
        lengde -= halv;
    }
    const bool etter = over ? !(x < *p) : *p < x;
    return static_cast<std::size_t>(p - v) + (etter ? 1 : 0);
}

} // namespace

void Bandindeks::finn(std::size_t fra, std::size_t til, double lo, double hi, std::vector<std::size_t>& ut) const
{
    if (start_.size() < 2 || fra > til)
        return;
    const std::size_t siste = std::min(til / kBand, start_.size() - 2);
    for (std::size_t b = fra / kBand; b <= siste; ++b) {
        const double* const verdi = verdi_.data() + start_[b];
        const std::size_t n = start_[b + 1] - start_[b];
        const std::size_t p = grense<true>(verdi, n, lo);
        const std::size_t q = p + grense<false>(verdi + p, n - p, hi);
        // The band's indices found, marked by their place in the band and
        // read back in ascending order.
        const std::size_t forst = b * kBand;
        std::array<uint64_t, kBand / 64> merket{};
        for (std::size_t v = p; v < q; ++v) {
            const std::size_t i = indeks_[start_[b] + v];
            if (i >= fra && i <= til)
                merket[(i - forst) / 64] |= uint64_t{1} << ((i - forst) % 64);
        }
        for (std::size_t ord = 0; ord < merket.size(); ++ord)
            for (uint64_t m = merket[ord]; m != 0; m &= m - 1)
                ut.push_back(forst + ord * 64 + static_cast<std::size_t>(std::countr_zero(m)));
    }
}

} // namespace rvt
