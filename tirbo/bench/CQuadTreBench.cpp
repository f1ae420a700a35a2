// Searches in the quad tree of rectangles against a plain scan of the same
// boxes, measured in the same run: the time per search of each and their
// ratio, for small windows (a pointer pick) and larger ones (a screen).
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "CQuadTre.h"

namespace {

struct Boks {
    double min1, min2, maks1, maks2;
};

// Widens box a by the tolerance on all sides and counts touching edges as a hit. The tree has to
// judge by the same rule, or the two hit counts in main differ.
bool moter(const Boks& a, const Boks& s)
{
    const double t = CQuadTre::kToleranse;
    return a.min1 - t <= s.maks1 && s.min1 <= a.maks1 + t && a.min2 - t <= s.maks2 && s.min2 <= a.maks2 + t;
}

template <class F> double sekunder(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    constexpr int kAntall = 200000;
    constexpr double kSide = 100000.0;
    // The fixed seed gives the same sequence of random numbers in each run.
    std::mt19937 g(4711);
    std::uniform_real_distribution<double> pos(0.0, kSide), liten(0.5, 30.0);
    std::vector<Boks> bokser;
    bokser.reserve(kAntall);
    for (int i = 0; i < kAntall; ++i) {
        const double a = pos(g), b = pos(g);
        bokser.push_back({a, b, a + liten(g), b + liten(g)});
    }
    CQuadTre tre;
    tre.SettOmraade(0, 0, kSide, kSide);
    // The tree is handed the address of each element, so bokser must not grow or be reordered from
    // here on.
    const double bygg = sekunder([&] {
        for (Boks& b : bokser)
            tre.LeggTil(b.min1, b.min2, b.maks1, b.maks2, &b);
    });
    std::printf("%d boxes inserted in %.1f ms\n", kAntall, bygg * 1000.0);
    std::printf("%-22s %12s %12s %8s %10s\n", "search window", "tree us", "scan us", "ratio", "hits");

    for (const double vindu : {10.0, 1000.0, 10000.0}) {
        std::vector<Boks> sok;
        for (int i = 0; i < 200; ++i) {
            const double a = pos(g), b = pos(g);
            sok.push_back({a, b, a + vindu, b + vindu});
        }
        size_t treff = 0, treffScan = 0;
        std::vector<void*> liste;
        // The sum equals the scan's only when Sok leaves nothing but its own hits in liste, which
        // is reused between searches.
        const double tTre = sekunder([&] {
            for (const Boks& s : sok) {
                tre.Sok(s.min1, s.min2, s.maks1, s.maks2, liste);
                treff += liste.size();
            }
        });
        const double tScan = sekunder([&] {
            for (const Boks& s : sok)
                for (const Boks& b : bokser)
                    treffScan += moter(b, s) ? 1 : 0;
        });
        // Besides checking the tree, this comparison uses treffScan, so the scan loop cannot be
        // optimised away.
        if (treff != treffScan)
            std::printf("MISMATCH: tree %zu, scan %zu\n", treff, treffScan);
        // Seconds for all the windows become microseconds for one: 0.002 s over 200 searches is 10
        // us. A ratio above 1 means that the tree is faster.
        std::printf("%-22.0f %12.2f %12.2f %8.1f %10zu\n", vindu, tTre * 1e6 / sok.size(), tScan * 1e6 / sok.size(),
                    tScan / tTre, treff);
    }
    return 0;
}
