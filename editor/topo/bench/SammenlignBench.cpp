// The file comparison of a generated file with itself (every group has its
// partner) against two plain reads of every group of it: the ratio shows
// what the table, the sort and the scan cost beyond reading both sides.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "SML_Sammenlign.h"
#include "TopoTestHjelp.h"

namespace {

template <class F>
double sbSekunder(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Short lines on a grid, each with two GINFO lines.
std::vector<std::string> sbGrupper(long antall)
{
    std::vector<std::string> g;
    g.reserve(static_cast<size_t>(antall));
    const long side = 1000;
    for (long i = 0; i < antall; ++i) {
        const long x = (i % side) * 100, y = (i / side) * 100;
        g.push_back(".LINJE " + std::to_string(i + 1) + ":\r\n..OBJTYPE Veg\r\n..VEGNR " + std::to_string(i % 97) +
                    "\r\n..NØ\r\n" + std::to_string(y) + " " + std::to_string(x) + "\r\n..NØ\r\n" +
                    std::to_string(y + 30) + " " + std::to_string(x + 40) + "\r\n..NØ\r\n" + std::to_string(y + 10) +
                    " " + std::to_string(x + 80));
    }
    return g;
}

// Every group read with its GINFO and points, as the comparison reads it.
size_t sbLesAlle(CTirbo& base)
{
    size_t sum = 0;
    LC_BGR b;
    base.LC_InitNextBgr(&b);
    while (base.LC_NextBgr(&b, false))
        if (b.lNr > 0)
            sum += Sml_LesData(base, b).punkt.size();
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    const long antall = argc > 1 ? std::atol(argv[1]) : 500000;
    const auto grupper = sbGrupper(antall);
    topotest::TestBase f, b;
    if (!f.Aapne("f.sos", grupper, "0.01") || !b.Aapne("b.sos", grupper, "0.01")) {
        std::fprintf(stderr, "could not open the generated files\n");
        return 1;
    }
    size_t punkt = 0;
    const double les = sbSekunder([&] { punkt = sbLesAlle(f.t) + sbLesAlle(b.t); });
    SML_VALG v;
    v.vindu = {-1e9, -1e9, 1e9, 1e9};
    SML_RESULTAT r;
    const double sml = sbSekunder([&] { r = Sml_SammenlignZozoFiler(f.t, b.t, v); });
    std::printf("%ld groups (%zu points read): two plain reads %.2f s, comparison %.2f s (%d equal, %d only F, "
                "%d only B), ratio %.2f\n",
                antall, punkt, les, sml, r.like, r.bareF, r.bareB, sml / les);
    return r.like == antall ? 0 : 1;
}
