#pragma once
// The tables of the national 1:50 000 series: the sheet table (the four
// corners of every sheet), the frame table (its outline) and the list of
// special sheets that a position is tried against when the regular grid gives
// no sheet. Each is a text file beside the library, so that the full tables
// can be dropped in.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dunsel {

inline constexpr const char* kBladFil = "N50Kartblad.txt";
inline constexpr const char* kRammeFil = "N50Ramme.txt";
inline constexpr const char* kSpesialFil = "N50Spesialblad.txt";

// A sheet: its EUREF89 UTM zone (31 to 36) and its corners in whole metres
// (upper left, upper right, lower left, lower right).
struct N50Blad {
    std::string navn;
    int16_t sone = 0;
    std::array<int32_t, 4> ost{}, nord{};
};

// The outline of a sheet in centimetres: first all north values, then all
// east values; it starts at the lower left corner and ends there again.
struct N50Ramme {
    std::string navn;
    int16_t sone = 0;
    std::vector<int32_t> verdier;
    std::size_t punkter() const { return verdier.size() / 2; }
    double nord(std::size_t i) const { return verdier[i]; }
    double ost(std::size_t i) const { return verdier[punkter() + i]; }
};

// A special sheet: 'A' and 'B' are tested against their frame, 'C' and 'E'
// against the rectangle of their corners.
struct Spesialblad {
    std::string navn;
    char type = 0;
};

// The largest frame a caller has room for (values of one coordinate).
inline constexpr std::size_t kMaksRammepunkter = 30;

class N50Tabeller {
public:
    // The three files in `mappe`.
    static N50Tabeller les(const std::filesystem::path& mappe);
    // A missing file leaves its table empty; a file with an error is dropped
    // whole and the reason is kept in feil().
    static N50Tabeller les(const std::filesystem::path& bladFil, const std::filesystem::path& rammeFil,
                           const std::filesystem::path& spesialFil);

    // By the exact name, in byte order.
    const N50Blad* blad(std::string_view navn) const;
    const N50Ramme* ramme(std::string_view navn) const;
    const std::vector<Spesialblad>& spesialblad() const { return spesial_; }
    std::size_t antallBlad() const { return blad_.size(); }

    const std::vector<std::string>& feil() const { return feil_; }

private:
    std::vector<N50Blad> blad_;
    std::vector<N50Ramme> ramme_;
    std::vector<Spesialblad> spesial_;
    std::vector<std::string> feil_;
};

} // namespace dunsel
