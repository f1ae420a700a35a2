/*
 * Works in two passes over the line: the first counts the matches, the second repeats the same
 * search and joins the pieces.
 */
#include "ByttOrd.h"

int64_t ByttOrd(std::string_view linje, std::string_view fra, std::string_view til,
                std::string& ut, size_t maks)
{
    ut.clear();
    int64_t antall = 0;
    if (!fra.empty())
        for (size_t p = linje.find(fra); p != std::string_view::npos; p = linje.find(fra, p + fra.size()))
            ++antall;
    // The length first, so that a line is never built past the bound.
    const size_t n = static_cast<size_t>(antall);
    const size_t uten = linje.size() - n * fra.size();
    // Dividing instead of multiplying keeps n * til.size() from overflowing: with maks 10, uten 4
    // and n 2, til may hold up to 3 bytes.
    if (uten > maks || (n > 0 && til.size() > (maks - uten) / n))
        return -1;
    ut.reserve(uten + n * til.size());
    size_t pos = 0;
    for (int64_t i = 0; i < antall; ++i) {
        const size_t treff = linje.find(fra, pos);
        ut.append(linje.substr(pos, treff - pos));
        ut.append(til);
        pos = treff + fra.size();
    }
    ut.append(linje.substr(pos));
    return antall;
}
