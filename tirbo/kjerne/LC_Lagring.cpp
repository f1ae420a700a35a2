/*
 * Turns the file base's records into their stored bytes and back, one writer paired with one
 * reader for each record. Both sides of a pair take their places from the same offset tables, so a
 * field added or resized has to change in the table, the writer and the reader together. The file
 * record is the outermost: its writer and reader hand the transformation part and the name table
 * to those records' own functions, at their offsets inside the same buffer. Writers clear the
 * record before filling it, and readers pass over the gaps. The functions keep no state and report
 * no errors.
 */
#include "LC_Lagring.h"

#include <bit>
#include <cstring>

// Stores exactly n units, whatever follows a terminator included, so the source array must hold n
// units even when its text is shorter.
void LC_PutTekst(uint8_t* p, const char16_t* t, size_t n)
{
    if constexpr (lc_lagring::LITEN_ENDE) {
        // An empty run may come with a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (n)
            std::memcpy(p, t, 2 * n);
    } else {
        // On other hosts the units are stored one by one, since a block copy would leave their two
        // bytes in the wrong order.
        for (size_t i = 0; i < n; ++i)
            LC_PutU16(p + 2 * i, static_cast<uint16_t>(t[i]));
    }
}

// Takes 8 * n bytes at p, which needs no alignment because the values are moved as bytes. The bit
// patterns are kept exactly, so a NaN or a negative zero comes back as it was.
void LC_PutF64Tab(uint8_t* p, const double* v, size_t n)
{
    if constexpr (lc_lagring::LITEN_ENDE) {
        if (n)
            std::memcpy(p, v, 8 * n);
    } else {
        for (size_t i = 0; i < n; ++i)
            LC_PutF64(p + 8 * i, v[i]);
    }
}

void LC_GetF64Tab(const uint8_t* p, double* v, size_t n)
{
    if constexpr (lc_lagring::LITEN_ENDE) {
        if (n)
            std::memcpy(v, p, 8 * n);
    } else {
        for (size_t i = 0; i < n; ++i)
            v[i] = LC_GetF64(p + 8 * i);
    }
}

// Unlike LC_GetTekst this keeps the last unit, so the result need not be terminated; the caller
// has to carry the length.
void LC_GetTekstTab(const uint8_t* p, char16_t* t, size_t n)
{
    if constexpr (lc_lagring::LITEN_ENDE) {
        if (n)
            std::memcpy(t, p, 2 * n);
    } else {
        for (size_t i = 0; i < n; ++i)
            t[i] = static_cast<char16_t>(LC_GetU16(p + 2 * i));
    }
}

void LC_GetTekst(const uint8_t* p, char16_t* t, size_t n)
{
    LC_GetTekstTab(p, t, n);
    // n is unsigned, so without this test an empty field would make n - 1 wrap to a huge index.
    // With n = 7 the unit t[6] is overwritten, leaving room for at most six units of text.
    if (n > 0)
        t[n - 1] = 0;  // a stored text always ends inside its field
}

// The text lengths must fill the distance between the offsets: 36 units are 72 bytes, so DATUM at
// 2 ends at 74, where PROJEK starts.
void LC_SkrivTranspar(const LC_TRANSPAR& t, uint8_t* p)
{
    // Must come before the fields. It gives the gaps a fixed content, for example bytes 148 to 151
    // between TRANSSYS and GEOTRANS, which no later step writes.
    std::memset(p, 0, LC_TRANSPAR_STORRELSE);
    LC_PutI16(p + LC_TR::KOORDSYS, t.Koordsys);
    LC_PutTekst(p + LC_TR::DATUM, t.KoordsysDatum, 36);
    LC_PutTekst(p + LC_TR::PROJEK, t.KoordsysProjek, 36);
    LC_PutI16(p + LC_TR::TRANSSYS, t.Transsys);
    for (int i = 0; i < 6; ++i)
        LC_PutF64(p + LC_TR::GEOTRANS + 8 * i, t.Geotrans[i]);
    for (int i = 0; i < 3; ++i)
        LC_PutI16(p + LC_TR::GEOSYS + 2 * i, t.Geosys[i]);
    LC_PutI32(p + LC_TR::GEOKOORD, t.Geokoord);
    LC_PutF64(p + LC_TR::ORIGO_E, t.Origo_e);
    LC_PutF64(p + LC_TR::ORIGO_N, t.Origo_n);
    LC_PutF64(p + LC_TR::ENHET, t.Enhet);
    LC_PutF64(p + LC_TR::ENHET_H, t.Enhet_h);
    LC_PutF64(p + LC_TR::ENHET_D, t.Enhet_d);
    LC_PutTekst(p + LC_TR::VERT_DATUM1, t.VertDatum1, 7);
    LC_PutTekst(p + LC_TR::VERT_DATUM2, t.VertDatum2, 6);
    LC_PutTekst(p + LC_TR::VERT_DATUM3, t.VertDatum3, 6);
    LC_PutTekst(p + LC_TR::VERT_DATUM4, t.VertDatum4, 2);
    for (int i = 0; i < 3; ++i)
        LC_PutI16(p + LC_TR::VERT_INT + 2 * i, t.VertInt[i]);
    for (int i = 0; i < 2; ++i)
        LC_PutI16(p + LC_TR::VERT_DELTA + 2 * i, t.VertDelta[i]);
}

// The lengths given here must equal those in LC_SkrivTranspar. Each text loses its last unit to
// the terminator, so VertDatum4 with its 2 units keeps one character.
void LC_LesTranspar(const uint8_t* p, LC_TRANSPAR& t)
{
    t.Koordsys = LC_GetI16(p + LC_TR::KOORDSYS);
    LC_GetTekst(p + LC_TR::DATUM, t.KoordsysDatum, 36);
    LC_GetTekst(p + LC_TR::PROJEK, t.KoordsysProjek, 36);
    t.Transsys = LC_GetI16(p + LC_TR::TRANSSYS);
    for (int i = 0; i < 6; ++i)
        t.Geotrans[i] = LC_GetF64(p + LC_TR::GEOTRANS + 8 * i);
    for (int i = 0; i < 3; ++i)
        t.Geosys[i] = LC_GetI16(p + LC_TR::GEOSYS + 2 * i);
    t.Geokoord = LC_GetI32(p + LC_TR::GEOKOORD);
    t.Origo_e = LC_GetF64(p + LC_TR::ORIGO_E);
    t.Origo_n = LC_GetF64(p + LC_TR::ORIGO_N);
    t.Enhet = LC_GetF64(p + LC_TR::ENHET);
    t.Enhet_h = LC_GetF64(p + LC_TR::ENHET_H);
    t.Enhet_d = LC_GetF64(p + LC_TR::ENHET_D);
    LC_GetTekst(p + LC_TR::VERT_DATUM1, t.VertDatum1, 7);
    LC_GetTekst(p + LC_TR::VERT_DATUM2, t.VertDatum2, 6);
    LC_GetTekst(p + LC_TR::VERT_DATUM3, t.VertDatum3, 6);
    LC_GetTekst(p + LC_TR::VERT_DATUM4, t.VertDatum4, 2);
    for (int i = 0; i < 3; ++i)
        t.VertInt[i] = LC_GetI16(p + LC_TR::VERT_INT + 2 * i);
    for (int i = 0; i < 2; ++i)
        t.VertDelta[i] = LC_GetI16(p + LC_TR::VERT_DELTA + 2 * i);
}

namespace {
// Bytes from one name entry to the next: the text from 0, three single bytes at 100 to 102, and
// byte 103 left as zero.
constexpr size_t NAVN_POST = 104;
}

// Writes every slot of the table, not just the first sAntNavn, so the record has one size however
// many names are in use.
void LC_SkrivNavnetabell(const LC_NAVNETABELL& t, uint8_t* p)
{
    std::memset(p, 0, LC_NAVNETABELL_STORRELSE);
    LC_PutI16(p, t.sAntNavn);
    for (size_t i = 0; i < t.Navn.size(); ++i) {
        // The entries follow the 2-byte count directly: entry 3 starts at 2 + 104 * 3 = 314, and
        // its ucAntPar lies at 414.
        uint8_t* e = p + 2 + NAVN_POST * i;
        const LN_NAVN& n = t.Navn[i];
        LC_PutTekst(e, n.szNavn, LN_NAVN_LENGDE);
        e[100] = n.ucAntPar;
        e[101] = n.ucNiva;
        e[102] = n.ucBrukt;
    }
}

void LC_LesNavnetabell(const uint8_t* p, LC_NAVNETABELL& t)
{
    t.sAntNavn = LC_GetI16(p);
    // A count outside 0 to LN_MAX_NAVN makes the table count as empty, so that later loops over
    // the names cannot run past it. LN_MAX_NAVN itself is accepted. The entries below are read all
    // the same.
    if (t.sAntNavn < 0 || t.sAntNavn > LN_MAX_NAVN)
        t.sAntNavn = 0;
    for (size_t i = 0; i < t.Navn.size(); ++i) {
        const uint8_t* e = p + 2 + NAVN_POST * i;
        LN_NAVN& n = t.Navn[i];
        LC_GetTekst(e, n.szNavn, LN_NAVN_LENGDE);
        n.ucAntPar = e[100];
        n.ucNiva = e[101];
        n.ucBrukt = e[102];
    }
}

// Both ways through give the same bytes; which one is used is settled at compile time by
// LC_GRT_SOM_LAGRET.
void LC_SkrivGrt(const LC_GRTAB_LINJE& g, uint8_t* p)
{
    if constexpr (LC_GRT_SOM_LAGRET) {
        // The entry is its record but for the padding and the link, which
        // are stored as zeros: a close lays out millions of them.
        std::memcpy(p, &g, LC_GRT::ANT_TEGN_PI + 4);
        // The copy ends at 120 + 4 = 124, after the last stored number. Up to there the fields lie
        // without gaps, so no undefined padding is copied; the rest, with the pointer at 128, must
        // be zeroed so that no memory address reaches the file.
        std::memset(p + LC_GRT::ANT_TEGN_PI + 4, 0, LC_GRTAB_STORRELSE - (LC_GRT::ANT_TEGN_PI + 4));
        return;
    }
    std::memset(p, 0, LC_GRTAB_STORRELSE);
    for (int i = 0; i < 4; ++i)
        LC_PutU32(p + LC_GRT::PRIOR + 4 * i, g.ulPrior[i]);
    LC_PutI64(p + LC_GRT::SOS_POS, g.n64SosPos);
    LC_PutI64(p + LC_GRT::RB_POS, g.n64RbPos);
    LC_PutI32(p + LC_GRT::FORRIGE, g.lForrigeRbGr);
    LC_PutI32(p + LC_GRT::NESTE, g.lNesteRbGr);
    LC_PutI16(p + LC_GRT::GR_NAVN, g.sGrNavn);
    LC_PutI16(p + LC_GRT::ANT_GI, g.sAntGi);
    LC_PutI32(p + LC_GRT::ANT_PKT, g.lAntPkt);
    LC_PutU16(p + LC_GRT::INFO, g.usInfo);
    LC_PutTekst(p + LC_GRT::OBJTYPE, g.szObjtype, 33);
    LC_PutU32(p + LC_GRT::ANT_TEGN_GI, g.ulAntTegnGi);
    LC_PutI32(p + LC_GRT::ANT_TEGN_PI, g.lAntTegnPi);
}

// Works field by field on every host, and ends szObjtype at its last unit, leaving at most 32
// units of text.
void LC_LesGrt(const uint8_t* p, LC_GRTAB_LINJE& g)
{
    for (int i = 0; i < 4; ++i)
        g.ulPrior[i] = LC_GetU32(p + LC_GRT::PRIOR + 4 * i);
    g.n64SosPos = LC_GetI64(p + LC_GRT::SOS_POS);
    g.n64RbPos = LC_GetI64(p + LC_GRT::RB_POS);
    g.lForrigeRbGr = LC_GetI32(p + LC_GRT::FORRIGE);
    g.lNesteRbGr = LC_GetI32(p + LC_GRT::NESTE);
    g.sGrNavn = LC_GetI16(p + LC_GRT::GR_NAVN);
    g.sAntGi = LC_GetI16(p + LC_GRT::ANT_GI);
    g.lAntPkt = LC_GetI32(p + LC_GRT::ANT_PKT);
    g.usInfo = LC_GetU16(p + LC_GRT::INFO);
    LC_GetTekst(p + LC_GRT::OBJTYPE, g.szObjtype, 33);
    g.ulAntTegnGi = LC_GetU32(p + LC_GRT::ANT_TEGN_GI);
    g.lAntTegnPi = LC_GetI32(p + LC_GRT::ANT_TEGN_PI);
}

// Writes the numbers as they stand, without checking them against each other or against the file.
void LC_SkrivFilAdm(const LC_FILADM& f, uint8_t* p)
{
    using namespace LC_ADM;
    // Clears the whole image first, since the slots NAVN and ARBEIDSNAVN and gaps such as bytes
    // 340 to 343 are not written below. Done later, it would wipe fields already stored.
    std::memset(p, 0, LC_FILADM_STORRELSE);
    LC_PutTekst(p + VERSJON, f.szVersjon, 50);
    LC_PutTekst(p + IDX_VERSJON, f.szIdxVersjon, 7);
    LC_PutI16(p + IDX_OPEN, f.sIdxOpen);
    LC_PutU32(p + PID, f.ulPid);
    LC_PutTekst(p + GAVLO_LAG, f.szGavloLag, 50);
    LC_PutTekst(p + GAVLO_ARKIV, f.szGavloArkiv, 60);
    LC_PutF64(p + GAVLO_OPPLOSNING, f.dGavloOpplosning);
    LC_PutI16(p + ACCESS, f.sAccess);
    LC_PutU32(p + FILTYPE, f.ulFilType);
    LC_PutU64(p + SOS_STORRELSE, f.n64SosStorrelse);
    LC_PutU64(p + GML_STORRELSE, f.n64GmlStorrelse);
    // The two times are separate runs of six 2-byte parts: SosTid[5] ends at 412, exactly where
    // GmlTid[0] begins.
    for (int i = 0; i < 6; ++i) {
        LC_PutI16(p + SOS_TID + 2 * i, f.SosTid[i]);
        LC_PutI16(p + GML_TID + 2 * i, f.GmlTid[i]);
    }
    // The nested writer clears its own part of the buffer again, which is harmless as long as that
    // part ends before TRANS_MASKE at 736.
    LC_SkrivTranspar(f.TransPar, p + TRANSPAR);
    LC_PutI16(p + TRANS_MASKE, f.sTransMaske);
    for (int i = 0; i < 4; ++i) {
        LC_PutF64(p + HODE_OMR + 8 * i, f.HodeOmr[i]);
        LC_PutF64(p + OMR + 8 * i, f.Omr[i]);
    }
    for (int i = 0; i < 2; ++i) {
        LC_PutF64(p + HODE_HOYDE + 8 * i, f.HodeHoyde[i]);
        LC_PutF64(p + HOYDE + 8 * i, f.Hoyde[i]);
    }
    LC_PutI16(p + IDX_KOORDSYS, f.sIdxKoordsys);
    LC_PutU32(p + IDX_GEOKOORD, f.ulIdxGeokoord);
    LC_PutI16(p + TEGNSETT, f.sTegnsett);
    LC_PutI16(p + ZOZO_VERSJON, f.sZozoVersjon);
    LC_PutI16(p + ZOZO_NIVA, f.sZozoNiva);
    LC_PutI16(p + ZOZO_NIVA_BEHOV, f.sZozoNivaBehov);
    LC_PutI16(p + LESE_FLAGG, f.sLeseFlagg);
    LC_PutTekst(p + KVAL_METODE, f.Kvalitet.szMetode, 15);
    LC_PutI32(p + KVAL_NOYAKTIGHET, f.Kvalitet.lNoyaktighet);
    LC_PutTekst(p + KVAL_SYNBARHET, f.Kvalitet.szSynbarhet, 35);
    LC_PutTekst(p + KVAL_HMETODE, f.Kvalitet.szHMetode, 15);
    LC_PutI32(p + KVAL_HNOYAKTIGHET, f.Kvalitet.lHNoyaktighet);
    LC_PutU64(p + AKT_POS, f.n64AktPos);
    LC_PutU64(p + RB_SLUTT, f.n64NesteLedigRbPos);
    LC_PutU32(p + RB_SISTE_GR, f.ulSisteRbGr);
    LC_PutI32(p + MAX_SNR, f.lMaxSnr);
    LC_PutI32(p + ANT_GR, f.lAntGr);
    LC_SkrivNavnetabell(f.Navnetabell, p + NAVNETABELL);
    // The four links at PEKERE stay zero.
}

// Takes numbers as stored, with no range checks of its own; only the texts are terminated and the
// name count limited. The buffer must reach to the end of the name table.
void LC_LesFilAdm(const uint8_t* p, LC_FILADM& f)
{
    using namespace LC_ADM;
    LC_GetTekst(p + VERSJON, f.szVersjon, 50);
    LC_GetTekst(p + IDX_VERSJON, f.szIdxVersjon, 7);
    f.sIdxOpen = LC_GetI16(p + IDX_OPEN);
    f.ulPid = LC_GetU32(p + PID);
    LC_GetTekst(p + GAVLO_LAG, f.szGavloLag, 50);
    LC_GetTekst(p + GAVLO_ARKIV, f.szGavloArkiv, 60);
    f.dGavloOpplosning = LC_GetF64(p + GAVLO_OPPLOSNING);
    f.sAccess = LC_GetI16(p + ACCESS);
    f.ulFilType = LC_GetU32(p + FILTYPE);
    f.n64SosStorrelse = LC_GetU64(p + SOS_STORRELSE);
    f.n64GmlStorrelse = LC_GetU64(p + GML_STORRELSE);
    for (int i = 0; i < 6; ++i) {
        f.SosTid[i] = LC_GetI16(p + SOS_TID + 2 * i);
        f.GmlTid[i] = LC_GetI16(p + GML_TID + 2 * i);
    }
    LC_LesTranspar(p + TRANSPAR, f.TransPar);
    f.sTransMaske = LC_GetI16(p + TRANS_MASKE);
    // Both areas are read in one loop but lie apart: HodeOmr[3] comes from 744 + 24 = 768 and
    // Omr[3] from 800 + 24 = 824.
    for (int i = 0; i < 4; ++i) {
        f.HodeOmr[i] = LC_GetF64(p + HODE_OMR + 8 * i);
        f.Omr[i] = LC_GetF64(p + OMR + 8 * i);
    }
    for (int i = 0; i < 2; ++i) {
        f.HodeHoyde[i] = LC_GetF64(p + HODE_HOYDE + 8 * i);
        f.Hoyde[i] = LC_GetF64(p + HOYDE + 8 * i);
    }
    f.sIdxKoordsys = LC_GetI16(p + IDX_KOORDSYS);
    f.ulIdxGeokoord = LC_GetU32(p + IDX_GEOKOORD);
    f.sTegnsett = LC_GetI16(p + TEGNSETT);
    f.sZozoVersjon = LC_GetI16(p + ZOZO_VERSJON);
    f.sZozoNiva = LC_GetI16(p + ZOZO_NIVA);
    f.sZozoNivaBehov = LC_GetI16(p + ZOZO_NIVA_BEHOV);
    f.sLeseFlagg = LC_GetI16(p + LESE_FLAGG);
    LC_GetTekst(p + KVAL_METODE, f.Kvalitet.szMetode, 15);
    f.Kvalitet.lNoyaktighet = LC_GetI32(p + KVAL_NOYAKTIGHET);
    LC_GetTekst(p + KVAL_SYNBARHET, f.Kvalitet.szSynbarhet, 35);
    LC_GetTekst(p + KVAL_HMETODE, f.Kvalitet.szHMetode, 15);
    f.Kvalitet.lHNoyaktighet = LC_GetI32(p + KVAL_HNOYAKTIGHET);
    f.n64AktPos = LC_GetU64(p + AKT_POS);
    f.n64NesteLedigRbPos = LC_GetU64(p + RB_SLUTT);
    f.ulSisteRbGr = LC_GetU32(p + RB_SISTE_GR);
    f.lMaxSnr = LC_GetI32(p + MAX_SNR);
    f.lAntGr = LC_GetI32(p + ANT_GR);
    // The last part read; the link slots after it at PEKERE are passed over, so the links f
    // already holds stay in force.
    LC_LesNavnetabell(p + NAVNETABELL, f.Navnetabell);
}
