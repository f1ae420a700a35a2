#pragma once
// Stored layouts of the file base's records: written and read field by field,
// little-endian, at fixed offsets; pointer slots and gaps are zero on disk.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "LC_Typer.h"

// Offsets of the fields of LC_FILADM in Adm.Idx.
namespace LC_ADM {
inline constexpr size_t VERSJON = 0;
inline constexpr size_t IDX_VERSJON = 100;
inline constexpr size_t IDX_OPEN = 114;
inline constexpr size_t PID = 116;
inline constexpr size_t GAVLO_LAG = 120;
inline constexpr size_t GAVLO_ARKIV = 220;
inline constexpr size_t GAVLO_OPPLOSNING = 344;
inline constexpr size_t ACCESS = 352;
inline constexpr size_t NAVN = 360;
inline constexpr size_t FILTYPE = 368;
inline constexpr size_t ARBEIDSNAVN = 376;
inline constexpr size_t SOS_STORRELSE = 384;
inline constexpr size_t GML_STORRELSE = 392;
inline constexpr size_t SOS_TID = 400;
inline constexpr size_t GML_TID = 412;
inline constexpr size_t TRANSPAR = 424;
inline constexpr size_t TRANS_MASKE = 736;
inline constexpr size_t HODE_OMR = 744;
inline constexpr size_t HODE_HOYDE = 776;
inline constexpr size_t IDX_KOORDSYS = 792;
inline constexpr size_t IDX_GEOKOORD = 796;
inline constexpr size_t OMR = 800;
inline constexpr size_t HOYDE = 832;
inline constexpr size_t TEGNSETT = 848;
inline constexpr size_t ZOZO_VERSJON = 850;
inline constexpr size_t ZOZO_NIVA = 852;
inline constexpr size_t ZOZO_NIVA_BEHOV = 854;
inline constexpr size_t LESE_FLAGG = 856;
inline constexpr size_t KVAL_METODE = 860;
inline constexpr size_t KVAL_NOYAKTIGHET = 892;
inline constexpr size_t KVAL_SYNBARHET = 896;
inline constexpr size_t KVAL_HMETODE = 966;
inline constexpr size_t KVAL_HNOYAKTIGHET = 996;
inline constexpr size_t AKT_POS = 1000;
inline constexpr size_t RB_SLUTT = 1008;
inline constexpr size_t RB_SISTE_GR = 1016;
inline constexpr size_t MAX_SNR = 1020;
inline constexpr size_t ANT_GR = 1024;
inline constexpr size_t NAVNETABELL = 1028;
inline constexpr size_t PEKERE = 53032;
} // namespace LC_ADM

// Offsets inside LC_TRANSPAR.
namespace LC_TR {
inline constexpr size_t KOORDSYS = 0;
inline constexpr size_t DATUM = 2;
inline constexpr size_t PROJEK = 74;
inline constexpr size_t TRANSSYS = 146;
inline constexpr size_t GEOTRANS = 152;
inline constexpr size_t GEOSYS = 200;
inline constexpr size_t GEOKOORD = 208;
inline constexpr size_t ORIGO_E = 216;
inline constexpr size_t ORIGO_N = 224;
inline constexpr size_t ENHET = 232;
inline constexpr size_t ENHET_H = 240;
inline constexpr size_t ENHET_D = 248;
inline constexpr size_t VERT_DATUM1 = 256;
inline constexpr size_t VERT_DATUM2 = 270;
inline constexpr size_t VERT_DATUM3 = 282;
inline constexpr size_t VERT_DATUM4 = 294;
inline constexpr size_t VERT_INT = 298;
inline constexpr size_t VERT_DELTA = 304;
} // namespace LC_TR

// Offsets inside LC_GRTAB_LINJE.
namespace LC_GRT {
inline constexpr size_t PRIOR = 0;
inline constexpr size_t SOS_POS = 16;
inline constexpr size_t RB_POS = 24;
inline constexpr size_t FORRIGE = 32;
inline constexpr size_t NESTE = 36;
inline constexpr size_t GR_NAVN = 40;
inline constexpr size_t ANT_GI = 42;
inline constexpr size_t ANT_PKT = 44;
inline constexpr size_t INFO = 48;
inline constexpr size_t OBJTYPE = 50;
inline constexpr size_t ANT_TEGN_GI = 116;
inline constexpr size_t ANT_TEGN_PI = 120;
inline constexpr size_t GEO = 128;
} // namespace LC_GRT

// Little-endian scalars in a byte buffer.
namespace lc_lagring {
// On a little-endian host the stored order is the memory order.
inline constexpr bool LITEN_ENDE = std::endian::native == std::endian::little;

template <class U>
inline void putLE(uint8_t* p, U v)
{
    if constexpr (LITEN_ENDE) {
        std::memcpy(p, &v, sizeof(U));
    } else {
        for (size_t i = 0; i < sizeof(U); ++i)
            p[i] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
    }
}

template <class U>
inline U getLE(const uint8_t* p)
{
    if constexpr (LITEN_ENDE) {
        U v;
        std::memcpy(&v, p, sizeof(U));
        return v;
    } else {
        uint64_t v = 0;
        for (size_t i = 0; i < sizeof(U); ++i)
            v |= static_cast<uint64_t>(p[i]) << (8 * i);
        return static_cast<U>(v);
    }
}
} // namespace lc_lagring

// Whether a group-table entry in memory is laid out as its stored record
// (the link slot aside): then Grt.Idx is read straight into the table.
inline constexpr bool LC_GRT_SOM_LAGRET =
    lc_lagring::LITEN_ENDE && sizeof(LC_GRTAB_LINJE) == LC_GRTAB_STORRELSE &&
    offsetof(LC_GRTAB_LINJE, ulPrior) == LC_GRT::PRIOR && offsetof(LC_GRTAB_LINJE, n64SosPos) == LC_GRT::SOS_POS &&
    offsetof(LC_GRTAB_LINJE, n64RbPos) == LC_GRT::RB_POS && offsetof(LC_GRTAB_LINJE, lForrigeRbGr) == LC_GRT::FORRIGE &&
    offsetof(LC_GRTAB_LINJE, lNesteRbGr) == LC_GRT::NESTE && offsetof(LC_GRTAB_LINJE, sGrNavn) == LC_GRT::GR_NAVN &&
    offsetof(LC_GRTAB_LINJE, sAntGi) == LC_GRT::ANT_GI && offsetof(LC_GRTAB_LINJE, lAntPkt) == LC_GRT::ANT_PKT &&
    offsetof(LC_GRTAB_LINJE, usInfo) == LC_GRT::INFO && offsetof(LC_GRTAB_LINJE, szObjtype) == LC_GRT::OBJTYPE &&
    offsetof(LC_GRTAB_LINJE, ulAntTegnGi) == LC_GRT::ANT_TEGN_GI &&
    offsetof(LC_GRTAB_LINJE, lAntTegnPi) == LC_GRT::ANT_TEGN_PI && offsetof(LC_GRTAB_LINJE, pGeo) == LC_GRT::GEO;

inline void LC_PutI16(uint8_t* p, int16_t v) { lc_lagring::putLE(p, static_cast<uint16_t>(v)); }
inline void LC_PutU16(uint8_t* p, uint16_t v) { lc_lagring::putLE(p, v); }
inline void LC_PutI32(uint8_t* p, int32_t v) { lc_lagring::putLE(p, static_cast<uint32_t>(v)); }
inline void LC_PutU32(uint8_t* p, uint32_t v) { lc_lagring::putLE(p, v); }
inline void LC_PutI64(uint8_t* p, int64_t v) { lc_lagring::putLE(p, static_cast<uint64_t>(v)); }
inline void LC_PutU64(uint8_t* p, uint64_t v) { lc_lagring::putLE(p, v); }
inline void LC_PutF64(uint8_t* p, double v) { lc_lagring::putLE(p, std::bit_cast<uint64_t>(v)); }
inline int16_t LC_GetI16(const uint8_t* p) { return static_cast<int16_t>(lc_lagring::getLE<uint16_t>(p)); }
inline uint16_t LC_GetU16(const uint8_t* p) { return lc_lagring::getLE<uint16_t>(p); }
inline int32_t LC_GetI32(const uint8_t* p) { return static_cast<int32_t>(lc_lagring::getLE<uint32_t>(p)); }
inline uint32_t LC_GetU32(const uint8_t* p) { return lc_lagring::getLE<uint32_t>(p); }
inline int64_t LC_GetI64(const uint8_t* p) { return static_cast<int64_t>(lc_lagring::getLE<uint64_t>(p)); }
inline uint64_t LC_GetU64(const uint8_t* p) { return lc_lagring::getLE<uint64_t>(p); }
inline double LC_GetF64(const uint8_t* p) { return std::bit_cast<double>(lc_lagring::getLE<uint64_t>(p)); }
// n UTF-16 units, as they are (the caller keeps the terminator inside n).
void LC_PutTekst(uint8_t* p, const char16_t* t, size_t n);
void LC_GetTekst(const uint8_t* p, char16_t* t, size_t n);
// Runs of values as they are (no terminator is forced).
void LC_PutF64Tab(uint8_t* p, const double* v, size_t n);
void LC_GetF64Tab(const uint8_t* p, double* v, size_t n);
void LC_GetTekstTab(const uint8_t* p, char16_t* t, size_t n);

// Whole records. The target buffers hold the record's stored size; every
// byte is written (gaps and pointer slots as zeros).
void LC_SkrivTranspar(const LC_TRANSPAR& t, uint8_t* p);
void LC_LesTranspar(const uint8_t* p, LC_TRANSPAR& t);
void LC_SkrivNavnetabell(const LC_NAVNETABELL& t, uint8_t* p);
void LC_LesNavnetabell(const uint8_t* p, LC_NAVNETABELL& t);
void LC_SkrivGrt(const LC_GRTAB_LINJE& g, uint8_t* p);
void LC_LesGrt(const uint8_t* p, LC_GRTAB_LINJE& g);  // leaves pGeo alone
// The stored image of a data file. Reading sets every stored field and
// leaves the paths, the tables and the links alone.
void LC_SkrivFilAdm(const LC_FILADM& f, uint8_t* p);
void LC_LesFilAdm(const uint8_t* p, LC_FILADM& f);

// One stored point (many a group, so defined here to be inlined).
inline void LC_SkrivPunkt(const LC_PUNKT& pt, uint32_t filType, uint8_t* p)
{
    std::memset(p, 0, LC_PUNKT_STORRELSE);
    LC_PutF64(p, pt.dHoyde);
    if (filType == LC_FILTYPE_LAS) {
        p[8] = pt.ucRetur;
        p[9] = pt.ucKlasse;
        LC_PutU16(p + 10, pt.usIntensitet);
        for (int i = 0; i < 4; ++i)
            LC_PutU16(p + 12 + 2 * i, pt.usFarge[i]);
    } else {
        LC_PutI16(p + 8, pt.sKp);
        LC_PutI32(p + 12, pt.lPiStart);
    }
}

// Sets the whole point: the fields the file type does not store get their
// first values (the points' room is not cleared beforehand). Each field is
// stored on its own: a point stored whole over the room cost the reading of
// a group several times as much.
inline void LC_LesPunkt(const uint8_t* p, uint32_t filType, LC_PUNKT& pt)
{
    pt.dHoyde = LC_GetF64(p);
    if (filType == LC_FILTYPE_LAS) {
        pt.ucRetur = p[8];
        pt.ucKlasse = p[9];
        pt.usIntensitet = LC_GetU16(p + 10);
        for (int i = 0; i < 4; ++i)
            pt.usFarge[i] = LC_GetU16(p + 12 + 2 * i);
        pt.sKp = 0;
        pt.lPiStart = -1;
    } else {
        pt.sKp = LC_GetI16(p + 8);
        pt.lPiStart = LC_GetI32(p + 12);
        pt.ucRetur = 0;
        pt.ucKlasse = 0;
        pt.usIntensitet = 0;
        for (uint16_t& f : pt.usFarge)
            f = 0;
    }
}
