// Distinct counting of generated GINFO lines in the listings' line table
// against a plain read of the same lines (each line's case-folded text made
// and summed), measured in the same run, with their ratio.
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ListeTabell.h"
#include "UT_Format.h"
#include "UT_Tekst.h"

namespace {

template <class F>
double ltSekunder(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    constexpr int kAntall = 100000;
    std::mt19937 g(4711);
    std::uniform_int_distribution<int> navn(0, 40), verdi(0, 2000);
    const char16_t* navnene[] = {u"..OBJTYPE", u"..HØYDE", u"..KVALITET", u"..GID", u"..NAVN"};
    std::vector<std::u16string> linjer;
    linjer.reserve(kAntall);
    for (int i = 0; i < kAntall; ++i)
        linjer.push_back(UT_Fmt(u"%s Verdi%d", navnene[navn(g) % 5], verdi(g)));
    size_t sum = 0;
    const double lest = ltSekunder([&] {
        for (const std::u16string& l : linjer)
            sum += UT_StoreBokstaverStreng(l).size();
    });
    size_t distinkte = 0;
    const double talt = ltSekunder([&] {
        cListeTabell t;
        for (const std::u16string& l : linjer)
            t.Tell(l);
        distinkte = t.Antall();
    });
    std::printf("%d lines, %zu distinct (%zu characters)\n", kAntall, distinkte, sum);
    std::printf("plain read %.2f ms, distinct counting %.2f ms, ratio %.2f\n", lest * 1000.0, talt * 1000.0,
                talt / lest);
    return 0;
}
