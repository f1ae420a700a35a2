#include "ByttOrd.h"

int64_t ByttOrd(std::string_view linje, std::string_view fra, std::string_view til,
                std::string& ut)
{
    ut.clear();
    if (fra.empty()) {
        ut.assign(linje);
        return 0;
    }
    int64_t antall = 0;
    size_t pos = 0;
    for (size_t treff; (treff = linje.find(fra, pos)) != std::string_view::npos;) {
        ut.append(linje.substr(pos, treff - pos));
        ut.append(til);
        pos = treff + fra.size();
        ++antall;
    }
    ut.append(linje.substr(pos));
    return antall;
}
