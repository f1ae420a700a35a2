/*
 * Builds synthetic grids in memory and writes them as binary files, in the library's own format
 * and in the GTX and CTable2 formats that PROJ reads. lagGrid fills the nodes from a function, and
 * the writers send them through Utfil, which fixes the byte order. Nodes are held with the north
 * row first, so the two PROJ writers run through the rows backwards. skrivFartGrid puts the same
 * velocity nodes into both kinds of file, for comparing results.
 */
#include "GridSkriver.h"

#include "Folders.h"

#include <bit>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

namespace rvt::test {

namespace {

// Picks bytes out by shifting, so the file is the same whatever the byte order of the machine.
// Binary mode keeps a byte that equals a newline from being translated on Windows.
class Utfil {
public:
    Utfil(const std::filesystem::path& fil, bool stor) : ut_(fil, std::ios::binary), stor_(stor)
    {
        if (!ut_)
            throw std::runtime_error("cannot write " + fil.string());
    }
    void u32(uint32_t v)
    {
        // For example, 777 is 0x309: 09 03 00 00 in little-endian order, 00 00 03 09 in
        // big-endian.
        for (int i = 0; i < 4; ++i)
            byte(static_cast<uint8_t>(v >> (stor_ ? 24 - 8 * i : 8 * i)));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
    void f64(double v)
    {
        const uint64_t b = std::bit_cast<uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            byte(static_cast<uint8_t>(b >> (stor_ ? 56 - 8 * i : 8 * i)));
    }
    void byte(uint8_t b) { ut_.put(static_cast<char>(b)); }

private:
    std::ofstream ut_;
    bool stor_;
};

} // namespace

SyntetiskGrid lagGrid(double syd, double nord, double vest, double ost, double dBredde, double dLengde,
                      const std::function<double(double, double)>& f)
{
    SyntetiskGrid g;
    g.syd = syd;
    g.nord = nord;
    g.vest = vest;
    g.ost = ost;
    g.dBredde = dBredde;
    g.dLengde = dLengde;
    // Both limits carry nodes, hence the + 1: 58 to 60 by 0.25 gives 9 rows. Rounding matters
    // because a quotient just below a whole number would otherwise lose a row. The spacings must
    // not be zero.
    g.rader = static_cast<int32_t>(std::lround((nord - syd) / dBredde)) + 1;
    g.kolonner = static_cast<int32_t>(std::lround((ost - vest) / dLengde)) + 1;
    g.verdier.resize(static_cast<std::size_t>(g.rader) * static_cast<std::size_t>(g.kolonner));
    for (int32_t r = 1; r <= g.rader; ++r)
        for (int32_t c = 1; c <= g.kolonner; ++c)
            g.verdi(r, c) = static_cast<float>(f(nord - (r - 1) * dBredde, vest + (c - 1) * dLengde));
    return g;
}

double syntetiskGeoide(double lat, double lon)
{
    // The terms swing by at most 6 and 3, so values stay between 31 and 49. Degrees go straight
    // into sin and cos as radians, which makes the waves a few degrees long or more.
    return 40.0 + 6.0 * std::sin(lat * 0.35) * std::cos(lon * 0.21) + 3.0 * std::cos(lat * 1.7 + lon * 0.4);
}

void skrivGrid(const std::filesystem::path& fil, const SyntetiskGrid& g, bool storEndian)
{
    Utfil ut(fil, storEndian);
    // The header takes 4 + 6 * 8 + 3 * 4 = 64 bytes, exactly one record of 16 floats, so the rows
    // start on a record boundary.
    ut.i32(777);
    for (double v : {g.syd, g.nord, g.vest, g.ost, g.dBredde, g.dLengde})
        ut.f64(v);
    ut.i32(g.projeksjon);
    ut.i32(g.ellipsoide);
    ut.i32(g.sone);
    // Rows are rounded up to whole records: 15 columns take one record, 17 take two, and the
    // places after the last column are filled with zeros.
    const int32_t perRad = (g.kolonner + 15) / 16;
    for (int32_t r = 1; r <= g.rader; ++r)
        for (int32_t c = 1; c <= perRad * 16; ++c)
            ut.f32(c <= g.kolonner ? g.verdier[static_cast<std::size_t>((r - 1) * g.kolonner + c - 1)] : 0.0f);
}

void skrivGtx(const std::filesystem::path& fil, const SyntetiskGrid& g)
{
    Utfil ut(fil, true);
    for (double v : {g.syd, g.vest, g.dBredde, g.dLengde})
        ut.f64(v);
    ut.i32(g.rader);
    ut.i32(g.kolonner);
    for (int32_t r = g.rader; r >= 1; --r)
        for (int32_t c = 1; c <= g.kolonner; ++c) {
            const float v = g.verdier[static_cast<std::size_t>((r - 1) * g.kolonner + c - 1)];
            // Rounding first catches a missing-node marker that is slightly off 9999.
            ut.f32(std::lround(v) == 9999 ? -88.8888f : v);
        }
}

void skrivCtable2(const std::filesystem::path& fil, const SyntetiskGrid& ost, const SyntetiskGrid& nord)
{
    // Only the counts are compared; the header takes limits and spacing from ost, so the caller
    // must pass grids over the same area. Checking before the file is opened leaves an existing
    // file untouched on a mismatch.
    if (ost.rader != nord.rader || ost.kolonner != nord.kolonner)
        throw std::runtime_error("the east and north grids differ");
    Utfil ut(fil, false);
    const std::string id = "CTABLE V2.0";
    for (std::size_t i = 0; i < 96; ++i)
        ut.byte(i < id.size() ? static_cast<uint8_t>(id[i]) : 0);
    constexpr double rad = 3.141592653589793 / 180.0;
    // CTable2 holds its angles in radians, longitude before latitude, and the column count
    // likewise comes before the row count.
    for (double v : {ost.vest * rad, ost.syd * rad, ost.dLengde * rad, ost.dBredde * rad})
        ut.f64(v);
    ut.i32(ost.kolonner);
    ut.i32(ost.rader);
    // Fills the header up to 160 bytes: 96 + 4 * 8 + 2 * 4 + 24.
    for (int i = 0; i < 24; ++i)
        ut.byte(0);
    for (int32_t r = ost.rader; r >= 1; --r)
        for (int32_t c = 1; c <= ost.kolonner; ++c) {
            const std::size_t i = static_cast<std::size_t>((r - 1) * ost.kolonner + c - 1);
            ut.f32(ost.verdier[i]);
            ut.f32(nord.verdier[i]);
        }
}

FartGrid skrivFartGrid(const std::filesystem::path& mappe)
{
    // A different k for north, east and up gives each component its own surface, so a mix-up
    // changes the results.
    const auto grid = [](int k) {
        return lagGrid(55, 75, 0, 35, 0.25, 0.5, [k](double lat, double lon) {
            return k * (1.5 + std::sin(lat * 0.3 * k) * std::cos(lon * 0.2)) - 2.0;
        });
    };
    const FartGrid f{mappe / "fart_nord.bin", mappe / "fart_ost.bin", mappe / "fart_opp.bin", mappe / "fart.ct2",
                     mappe / "fart.gtx"};
    skrivGrid(f.nord, grid(1));
    skrivGrid(f.ost, grid(2));
    skrivGrid(f.opp, grid(3));
    skrivCtable2(f.ostNordCtable2, grid(2), grid(1));
    skrivGtx(f.oppGtx, grid(3));
    return f;
}

TempMappe::TempMappe() : sti_(plat::makeTempFolder("rvt2lan1-")) {}

TempMappe::~TempMappe()
{
    // The error code overload keeps a failed removal from throwing, which in a destructor would
    // end the program.
    std::error_code ec;
    std::filesystem::remove_all(sti_, ec);
}

} // namespace rvt::test
