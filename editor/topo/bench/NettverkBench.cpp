// The node network on generated groups (isolated lines, and chains of 100
// hanging off loops): time per group of Bygg, of FinnGruppe for every group
// and of FjernLoseEnder, each as a ratio to Bygg, and the per-group cost at
// the largest size against the smallest, which should stay near 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "KP_Nettverk.h"
#include "TopoTestHjelp.h"

namespace {

template <class F>
double nbSekunder(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string nbLinje(long snr, long e1, long n1, long e2, long n2)
{
    return ".LINJE " + std::to_string(snr) + ":\r\n..OBJTYPE B\r\n..NØ\r\n" + std::to_string(n1) + " " +
           std::to_string(e1) + "\r\n" + std::to_string(n2) + " " + std::to_string(e2);
}

// Half isolated lines, half chains of 100 hanging off a square loop.
std::vector<std::string> nbGrupper(long antall)
{
    std::vector<std::string> g;
    g.reserve(static_cast<size_t>(antall));
    long snr = 1;
    for (long i = 0; i < antall / 2; ++i, ++snr)
        g.push_back(nbLinje(snr, i * 10, 0, i * 10 + 5, 5));
    for (long k = 0; static_cast<long>(g.size()) + 104 <= antall; ++k) {
        const long x = k * 1000, y = 100000;
        g.push_back(nbLinje(snr++, x, y, x + 100, y));
        g.push_back(nbLinje(snr++, x + 100, y, x + 100, y + 100));
        g.push_back(nbLinje(snr++, x + 100, y + 100, x, y + 100));
        g.push_back(nbLinje(snr++, x, y + 100, x, y));
        for (long c = 0; c < 100; ++c)
            g.push_back(nbLinje(snr++, x, y + 100 + c * 5, x, y + 105 + c * 5));
    }
    return g;
}

struct NbTid {
    double bygg, finn, fjern;
};

NbTid nbMaal(long antall)
{
    topotest::TestBase b;
    b.Aapne("n.sos", nbGrupper(antall), "1");
    KP_NETTVERK nett(b.t);
    NbTid t{};
    t.bygg = nbSekunder([&] { nett.Bygg(0, true); });
    const auto grupper = b.Grupper();
    size_t funnet = 0;
    t.finn = nbSekunder([&] {
        for (const LC_BGR& g : grupper)
            funnet += nett.FinnGruppe(g) != nullptr;
    });
    t.fjern = nbSekunder([&] { nett.FjernLoseEnder(); });
    const double n = static_cast<double>(grupper.size());
    std::printf("%zu groups (%zu found, %zu left): per group Bygg %.3f us, FinnGruppe %.3f us (ratio %.2f), "
                "FjernLoseEnder %.3f us (ratio %.2f)\n",
                grupper.size(), funnet, nett.Grupper().size(), t.bygg / n * 1e6, t.finn / n * 1e6, t.finn / t.bygg,
                t.fjern / n * 1e6, t.fjern / t.bygg);
    return {t.bygg / n, t.finn / n, t.fjern / n};
}

} // namespace

int main(int argc, char** argv)
{
    const long storst = argc > 1 ? std::atol(argv[1]) : 1'000'000;
    const NbTid lite = nbMaal(10'000);
    NbTid stor = lite;
    for (long n = 100'000; n <= storst; n *= 10)
        stor = nbMaal(n);
    std::printf("per-group cost largest/10^4: Bygg %.2f, FinnGruppe %.2f, FjernLoseEnder %.2f\n", stor.bygg / lite.bygg,
                stor.finn / lite.finn, stor.fjern / lite.fjern);
    return 0;
}
