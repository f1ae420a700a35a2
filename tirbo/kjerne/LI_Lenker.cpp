#include "LI_Lenker.h"

#include <cstring>

#include "Number.h"
#include "UT_Sidefil.h"

namespace {

std::u16string lenkerSti(const std::u16string& katalog)
{
    return katalog + u"Lenker.Idx";
}

} // namespace

bool LI_LesLenker(const std::u16string& katalog, LI_LENKER* l, int egne)
{
    *l = LI_LENKER{};
    std::string b;
    if (!UT_LesSidefil(lenkerSti(katalog), egne, b, 127))
        return false;
    char navn[8] = {};
    unsigned long long dev = 0, ino = 0, antall = 0;
    if (plat::scan(b.c_str(), "%7s %llu %llu %llu", navn, &dev, &ino, &antall) != 4 ||
        std::strcmp(navn, "LENKER") != 0 || antall == 0)
        return false;
    *l = LI_LENKER{dev, ino, antall};
    return true;
}

bool LI_SkrivLenker(const std::u16string& katalog, const LI_LENKER& l, int egne)
{
    return UT_SkrivSidefil(lenkerSti(katalog),
                           plat::format("LENKER %llu %llu %llu\n", static_cast<unsigned long long>(l.dev),
                                        static_cast<unsigned long long>(l.ino),
                                        static_cast<unsigned long long>(l.antall)),
                           egne);
}
