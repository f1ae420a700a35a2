#include "LI_RbMerke.h"

#include <array>
#include <cstring>

#include "LC_Lagring.h"
#include "LI_Samtidig.h"

namespace {

using Merke = std::array<uint8_t, LI_RB_MERKE_STORRELSE>;

Merke lagMerke(uint64_t slutt, const UT_FILSTAT& tekst)
{
    Merke m{};
    static_assert(LI_RB_MERKE_START.size() == 8);
    std::memcpy(m.data(), LI_RB_MERKE_START.data(), LI_RB_MERKE_START.size());
    LC_PutU64(&m[8], slutt);
    LC_PutI64(&m[16], tekst.storrelse);
    LC_PutI64(&m[24], tekst.mtidNs);
    LC_PutU64(&m[32], tekst.dev);
    LC_PutU64(&m[40], tekst.ino);
    return m;
}

} // namespace

LI_RB_MERKE LI_SjekkRbMerke(int fd, uint64_t slutt, const UT_FILSTAT& tekst)
{
    Merke lest{};
    if (LI_LesPaaPlass(fd, slutt, lest.data(), lest.size()) != lest.size())
        return LI_RB_MERKE::Mangler;
    // A text whose identity is not known has no index that can be its.
    return tekst.storrelse >= 0 && lest == lagMerke(slutt, tekst) ? LI_RB_MERKE::Passer : LI_RB_MERKE::Annen;
}

bool LI_SkrivRbMerke(int fd, uint64_t slutt, const UT_FILSTAT& tekst)
{
    // Written only where it differs: a close after a reopen with nothing
    // changed leaves the ring buffer as it was.
    if (LI_SjekkRbMerke(fd, slutt, tekst) == LI_RB_MERKE::Passer)
        return true;
    const Merke m = lagMerke(slutt, tekst);
    return LI_SkrivPaaPlass(fd, slutt, m.data(), m.size());
}
