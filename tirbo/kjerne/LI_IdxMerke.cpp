#include "LI_IdxMerke.h"

#include <array>
#include <cstring>

#include "LC_Lagring.h"
#include "LI_Samtidig.h"

namespace {

using Merke = std::array<uint8_t, LI_IDX_MERKE_STORRELSE>;

constexpr size_t START_STORRELSE = 8;

Merke lagMerke(LI_MERKET_TABELL tabell, uint64_t slutt, const UT_FILSTAT& tekst)
{
    Merke m{};
    const std::string_view start = LI_IdxMerkeStart(tabell);
    std::memcpy(m.data(), start.data(), START_STORRELSE);
    LC_PutU64(&m[8], slutt);
    LC_PutI64(&m[16], tekst.storrelse);
    LC_PutI64(&m[24], tekst.mtidNs);
    LC_PutU64(&m[32], tekst.dev);
    LC_PutU64(&m[40], tekst.ino);
    return m;
}

} // namespace

std::string_view LI_IdxMerkeStart(LI_MERKET_TABELL tabell)
{
    static constexpr std::string_view RB = "RBMERKE1", GEO = "GEOMERK1";
    static_assert(RB.size() == START_STORRELSE && GEO.size() == START_STORRELSE);
    return tabell == LI_MERKET_TABELL::Geo ? GEO : RB;
}

LI_IDX_MERKE LI_SjekkIdxMerke(int fd, LI_MERKET_TABELL tabell, uint64_t slutt, const UT_FILSTAT& tekst)
{
    Merke lest{};
    if (LI_LesPaaPlass(fd, slutt, lest.data(), lest.size()) != lest.size())
        return LI_IDX_MERKE::Mangler;
    // A text whose identity is not known has no index that can be its.
    return tekst.storrelse >= 0 && lest == lagMerke(tabell, slutt, tekst) ? LI_IDX_MERKE::Passer
                                                                            : LI_IDX_MERKE::Annen;
}

bool LI_SkrivIdxMerke(int fd, LI_MERKET_TABELL tabell, uint64_t slutt, const UT_FILSTAT& tekst)
{
    // Written only where it differs: a close after a reopen with nothing
    // changed leaves the table's file as it was.
    if (LI_SjekkIdxMerke(fd, tabell, slutt, tekst) == LI_IDX_MERKE::Passer)
        return true;
    const Merke m = lagMerke(tabell, slutt, tekst);
    return LI_SkrivPaaPlass(fd, slutt, m.data(), m.size());
}

bool LI_EndesMedIdxMerke(std::string_view innhold, LI_MERKET_TABELL tabell)
{
    return innhold.size() >= LI_IDX_MERKE_STORRELSE &&
           innhold.substr(innhold.size() - LI_IDX_MERKE_STORRELSE, START_STORRELSE) == LI_IdxMerkeStart(tabell);
}
