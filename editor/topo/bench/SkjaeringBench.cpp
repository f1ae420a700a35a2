// The intersection engine on 200 000 generated short random walks (many cross
// themselves or a neighbour), then with 1 000 long east-west lines added,
// against a plain read of the window's points in the same run.
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "KPX_Skjaering.h"

namespace {

template <class F>
double sbSekunder(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both timings cover the same groups, and the window test includes its edges. The engine's time
// also takes in freeing the list of findings, a temporary that dies inside the lambda.
void sbKjor(const std::vector<KPX_GRUPPE>& grupper, const KPX_VINDU& v, const char* navn)
{
    double sum = 0.0;
    const double lest = sbSekunder([&] {
        for (const auto& g : grupper)
            for (const auto& p : g.punkt)
                if (p.ost >= v.minOst && p.ost <= v.maxOst && p.nord >= v.minNord && p.nord <= v.maxNord)
                    sum += p.ost + p.nord;
    });
    size_t funn = 0;
    const double motor = sbSekunder([&] { funn = Kpx_FinnAlle(grupper, v, {}).size(); });
    std::printf("%s: %zu lines, %zu findings; plain read %.1f ms, engine %.1f ms, ratio %.1f (%g)\n", navn,
                grupper.size(), funn, lest * 1e3, motor * 1e3, motor / lest, sum > 0 ? 1.0 : 0.0);
}

} // namespace

int main()
{
    // The fixed seed repeats the same lines from run to run with the same standard library, so
    // timings can be compared.
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> pos(0.0, 100000.0), steg(-8.0, 8.0);
    std::vector<KPX_GRUPPE> grupper;
    for (int i = 0; i < 200'000; ++i) {
        KPX_GRUPPE g;
        double e = pos(rng), n = pos(rng);
        // Five points, thus four segments, each moving at most 8 along either axis. A walk
        // starting near the edge may leave the window. The step drawn after the fifth point is
        // unused but still advances the generator.
        for (int k = 0; k < 5; ++k) {
            g.punkt.push_back({e, n, KPX_INGEN_HOYDE, 0});
            e += steg(rng);
            n += steg(rng);
        }
        grupper.push_back(std::move(g));
    }
    const KPX_VINDU v{0, 0, 100000, 100000};
    sbKjor(grupper, v, "short lines");
    // Added to the short lines, giving 201000 groups in the second run. Each spans nearly the
    // whole window eastwards while rising only 0.5.
    for (int i = 0; i < 1000; ++i) {
        KPX_GRUPPE g;
        const double n = pos(rng);
        g.punkt.push_back({0.5, n, KPX_INGEN_HOYDE, 0});
        g.punkt.push_back({99999.5, n + 0.5, KPX_INGEN_HOYDE, 0});
        grupper.push_back(std::move(g));
    }
    sbKjor(grupper, v, "with long east-west lines");
    return 0;
}
