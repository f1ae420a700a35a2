#pragma once
// The best of five timed runs, in seconds: the least disturbed by other load.
#include <algorithm>
#include <chrono>

template <class F>
double beste(F&& f)
{
    double best = 1e300;
    for (int runde = 0; runde < 5; ++runde) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}
