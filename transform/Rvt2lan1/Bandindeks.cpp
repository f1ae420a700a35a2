#include "Bandindeks.h"

#include <algorithm>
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

void Bandindeks::finn(std::size_t fra, std::size_t til, double lo, double hi, std::vector<std::size_t>& ut) const
{
    if (start_.size() < 2 || fra > til)
        return;
    const std::size_t siste = std::min(til / kBand, start_.size() - 2);
    for (std::size_t b = fra / kBand; b <= siste; ++b) {
        const auto begynn = verdi_.begin() + static_cast<std::ptrdiff_t>(start_[b]);
        const auto slutt = verdi_.begin() + static_cast<std::ptrdiff_t>(start_[b + 1]);
        const auto p = std::upper_bound(begynn, slutt, lo);
        const auto q = std::lower_bound(p, slutt, hi);
        const std::size_t forst = ut.size();
        for (auto v = p; v < q; ++v) {
            const std::size_t i = indeks_[static_cast<std::size_t>(v - verdi_.begin())];
            if (i >= fra && i <= til)
                ut.push_back(i);
        }
        std::sort(ut.begin() + static_cast<std::ptrdiff_t>(forst), ut.end());
    }
}

} // namespace rvt
