#pragma once
// Synthetic grid files for the tests and the benchmark: the library's own
// format in either byte order, and the same grid as a GTX file for PROJ.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace rvt::test {

struct SyntetiskGrid {
    double syd = 0, nord = 0, vest = 0, ost = 0, dBredde = 1, dLengde = 1;
    int32_t projeksjon = 0, ellipsoide = 0, sone = 0;
    int32_t rader = 0, kolonner = 0;
    std::vector<float> verdier;   // rows from north to south, columns from west to east

    float& verdi(int32_t rad, int32_t kol) { return verdier[static_cast<std::size_t>((rad - 1) * kolonner + kol - 1)]; }
};

// A grid whose node at (latitude or north, longitude or east) gets f's value.
SyntetiskGrid lagGrid(double syd, double nord, double vest, double ost, double dBredde, double dLengde,
                      const std::function<double(double, double)>& f);

// A smooth geoid-like surface of 30 to 50 metres over the country.
double syntetiskGeoide(double lat, double lon);

void skrivGrid(const std::filesystem::path& fil, const SyntetiskGrid& grid, bool storEndian = false);
// The same nodes as GTX (south to north, nodes without value as -88.8888).
void skrivGtx(const std::filesystem::path& fil, const SyntetiskGrid& grid);

// Two grids of the same nodes, east and north values, as one CTable2 file
// (PROJ's horizontal grids; values as they stand, rows from the south).
void skrivCtable2(const std::filesystem::path& fil, const SyntetiskGrid& ost, const SyntetiskGrid& nord);

// Smooth velocity grids of a few millimetres a year over 55 to 75 N, 0 to 35
// E: north, east and up in the library's format, and the same nodes for PROJ
// (east and north as CTable2, up as GTX), written into `mappe`.
struct FartGrid {
    std::filesystem::path nord, ost, opp, ostNordCtable2, oppGtx;
};
FartGrid skrivFartGrid(const std::filesystem::path& mappe);

// A private temporary folder, removed with the object.
class TempMappe {
public:
    TempMappe();
    ~TempMappe();
    const std::filesystem::path& sti() const { return sti_; }
    std::filesystem::path operator/(const std::string& navn) const { return sti_ / navn; }

private:
    std::filesystem::path sti_;
};

} // namespace rvt::test
