#pragma once
// ZOZO text for the library's tests, benchmarks and fuzz seeds: a head,
// single groups from coordinates in metres, and whole files of curves with
// node numbers at their ends and surfaces that reference them. The text is
// UTF-8 in the source; latin1() turns it into the 8-bit bytes of a file.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pvgen {

// A head of ZOZO 4.5 with the unit, the character set and the area given.
std::string hode(const char* enhet = "0.01", const char* tegnsett = "ISO8859-10");

struct Punkt {
    Punkt() = default;
    Punkt(double n, double o, std::string e = {}) : nord(n), ost(o), ekstra(std::move(e)) {}
    double nord = 0, ost = 0;
    std::string ekstra;   // after the coordinates, such as "...KP 1"
};

// One group: ".NAVN snr:", its element lines, ..NØ and the points.
std::string gruppe(const std::string& navn, int32_t snr, const std::vector<std::string>& elementer,
                   const std::vector<Punkt>& punkter, double enhet = 0.01);

struct Valg {
    int32_t kurver = 1000;
    int32_t punktPrKurve = 20;
    int32_t flater = 100;        // each referencing four curves
    uint32_t fro = 1;
    const char* tegnsett = "ISO8859-1";
};
// A whole file: curves on a grid of cells with "...KP 1" at both ends, then
// surfaces that reference the curves around their cells, then .SLUTT.
std::string fil(const Valg& v);

// A file of every group kind on a small grid of nodes: points, lines and
// curves with node numbers, arcs, circles, swarms, texts, symbols, traces,
// objects and surfaces with islands. With faults, about a third of the groups
// carry one of the faults that the checks look for (a repeated serial
// number, a point outside the area, unknown or bad elements, a missing or
// repeated reference, a double line, a line lying back on itself, point
// information inside a curve, a unit too coarse for the accuracy, a few
// illegal characters),
// and lines follow .SLUTT.
struct Blanding {
    int32_t grupper = 150;
    uint32_t fro = 1;
    bool feil = false;
};
std::string blandet(const Blanding& b);

// A product folder for the generated files: DEFFILER.45 with syntax, code,
// object and selection files for the elements fil() writes.
void skrivProdukt(const std::string& mappe);

// UTF-8 as ISO 8859-1 bytes (the Norwegian letters are the same in 8859-10).
std::string latin1(const std::string& utf8);

} // namespace pvgen
