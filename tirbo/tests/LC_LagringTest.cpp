// The stored layouts: every field at its offset, little-endian, texts as
// UTF-16LE, pointer slots and gaps zero, and a record read back equal.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "CTirbo.h"
#include "LC_Lagring.h"

namespace {

// The low byte comes first whatever the host's own order is: the bytes F1 D8 give 0xD8F1. Nothing
// checks the range, so off + 1 must lie inside the vector; the same holds for the wider readers
// built the same way.
uint16_t lesU16(const std::vector<uint8_t>& b, size_t off)
{
    return static_cast<uint16_t>(b[off] | (b[off + 1] << 8));
}

// A byte promotes to int, so only the top one is cast before its shift: 0x80 or more moved up 24
// places would reach the sign bit, while the three lower bytes fit.
uint32_t u32(const std::vector<uint8_t>& b, size_t off)
{
    return static_cast<uint32_t>(b[off] | (b[off + 1] << 8) | (b[off + 2] << 16)) |
           (static_cast<uint32_t>(b[off + 3]) << 24);
}

// The upper half is widened before the shift, since a 32-bit value cannot be shifted by 32.
uint64_t u64(const std::vector<uint8_t>& b, size_t off)
{
    return u32(b, off) | (static_cast<uint64_t>(u32(b, off + 4)) << 32);
}

// The eight bytes are copied as a bit pattern, not converted, so even 0.01 can be compared exactly
// with the literal that was written.
double f64(const std::vector<uint8_t>& b, size_t off)
{
    const uint64_t v = u64(b, off);
    double d;
    std::memcpy(&d, &v, 8);
    return d;
}

TEST(Lagring, StorrelserErFaste)
{
    EXPECT_EQ(LC_FILADM_STORRELSE, 53064u);
    EXPECT_EQ(LC_TRANSPAR_STORRELSE, 312u);
    EXPECT_EQ(LC_NAVNETABELL_STORRELSE, 52004u);
    EXPECT_EQ(LC_GRTAB_STORRELSE, 136u);
    // The name table runs right up to the pointer slots. Four slots of 8 bytes end the record, so
    // they start at 53064 - 32 = 53032 and the table at 53032 - 52004 = 1028, the offsets the
    // FilAdm test reads.
    EXPECT_EQ(LC_ADM::NAVNETABELL + LC_NAVNETABELL_STORRELSE, LC_ADM::PEKERE);
    EXPECT_EQ(LC_ADM::PEKERE + 4 * 8, LC_FILADM_STORRELSE);
    EXPECT_EQ(LC_ADM::TRANSPAR + LC_TRANSPAR_STORRELSE, LC_ADM::TRANS_MASKE);
}

TEST(Lagring, Transpar)
{
    LC_TRANSPAR t;
    t.Koordsys = 22;
    t.KoordsysDatum[0] = u'E';
    t.Transsys = 7;
    for (int i = 0; i < 6; ++i)
        t.Geotrans[i] = i + 0.5;
    t.Geosys[0] = 1;
    t.Geosys[1] = -9999;
    t.Geokoord = 2;
    t.Origo_e = 100000.0;
    t.Origo_n = 6000000.0;
    t.Enhet = 0.01;
    t.Enhet_h = 0.001;
    t.Enhet_d = 0.1;
    std::u16string vd = u"NN2000";
    std::copy(vd.begin(), vd.end(), t.VertDatum1);
    t.VertDatum4[0] = u'X';
    t.VertInt[2] = 3;
    t.VertDelta[1] = -4;
    // The buffer starts as 0xCC, so a byte the writer leaves alone shows up as nonzero; the gap at
    // 148 would read 0xCCCCCCCC.
    std::vector<uint8_t> b(LC_TRANSPAR_STORRELSE, 0xCC);
    LC_SkrivTranspar(t, b.data());
    EXPECT_EQ(lesU16(b, 0), 22);
    EXPECT_EQ(lesU16(b, 2), u'E');
    EXPECT_EQ(lesU16(b, 146), 7);
    EXPECT_EQ(u32(b, 148), 0u);  // padding
    EXPECT_EQ(f64(b, 152), 0.5);
    EXPECT_EQ(f64(b, 192), 5.5);
    // Two's complement in 16 bits: 65536 - 9999 = 55537 = 0xD8F1. Geosys starts at 200, so its
    // second element is at 202.
    EXPECT_EQ(lesU16(b, 202), 0xD8F1);  // -9999
    EXPECT_EQ(u32(b, 208), 2u);
    EXPECT_EQ(f64(b, 216), 100000.0);
    EXPECT_EQ(f64(b, 224), 6000000.0);
    EXPECT_EQ(f64(b, 232), 0.01);
    EXPECT_EQ(f64(b, 240), 0.001);
    EXPECT_EQ(f64(b, 248), 0.1);
    EXPECT_EQ(lesU16(b, 256), u'N');
    // The text starts at 256 with two bytes per unit, so the sixth and last character of NN2000 is
    // at 256 + 2 * 5 = 266.
    EXPECT_EQ(lesU16(b, 266), u'0');
    EXPECT_EQ(lesU16(b, 294), u'X');
    EXPECT_EQ(lesU16(b, 302), 3);
    EXPECT_EQ(lesU16(b, 306), 0xFFFC);
    EXPECT_EQ(u32(b, 308), 0u);
    LC_TRANSPAR r;
    LC_LesTranspar(b.data(), r);
    std::vector<uint8_t> b2(LC_TRANSPAR_STORRELSE);
    LC_SkrivTranspar(r, b2.data());
    // The two buffers began with different fill, 0xCC and zero, so they are equal only if the
    // writer sets every byte and the reader brings back every value that is stored.
    EXPECT_EQ(b, b2);
}

TEST(Lagring, Gruppetabell)
{
    // In memory that held something else before: its padding is not zero.
    alignas(LC_GRTAB_LINJE) std::array<uint8_t, sizeof(LC_GRTAB_LINJE)> minne;
    minne.fill(0xCC);
    LC_GRTAB_LINJE& g = *::new (minne.data()) LC_GRTAB_LINJE;
    // The gap before the pointer is filled again after construction, which may have touched it. A
    // writer that copied the structure as raw memory would carry this 0xCC into offset 124, where
    // zero is expected.
    std::memset(minne.data() + 124, 0xCC, 4);
    g.ulPrior[3] = 0x80000000u;
    g.n64SosPos = 0x123456789LL;
    g.n64RbPos = -1;
    g.lForrigeRbGr = 4;
    g.lNesteRbGr = -1;
    g.sGrNavn = L_KURVE;
    g.sAntGi = 3;
    g.lAntPkt = 200000;
    g.usInfo = GI_NAH | GI_REF;
    g.szObjtype[0] = u'V';
    g.ulAntTegnGi = 77;
    g.lAntTegnPi = 5;
    LI_GEO_ELEMENT el;
    // The link is given a real address so that the zero expected at 128 shows that the writer
    // drops it; a null pointer would prove nothing.
    g.pGeo = &el;
    std::vector<uint8_t> b(LC_GRTAB_STORRELSE, 0xCC);
    LC_SkrivGrt(g, b.data());
    EXPECT_EQ(u32(b, 12), 0x80000000u);
    EXPECT_EQ(u64(b, 16), 0x123456789ull);
    EXPECT_EQ(u64(b, 24), ~0ull);
    EXPECT_EQ(u32(b, 32), 4u);
    EXPECT_EQ(u32(b, 36), ~0u);
    EXPECT_EQ(lesU16(b, 40), L_KURVE);
    EXPECT_EQ(lesU16(b, 42), 3);
    EXPECT_EQ(u32(b, 44), 200000u);
    EXPECT_EQ(lesU16(b, 48), GI_NAH | GI_REF);
    EXPECT_EQ(lesU16(b, 50), u'V');
    EXPECT_EQ(u32(b, 116), 77u);
    EXPECT_EQ(u32(b, 120), 5u);
    EXPECT_EQ(u32(b, 124), 0u);
    EXPECT_EQ(u64(b, 128), 0u);  // the link to the rectangle is never stored
    // The object type's 33 units as the entry holds them.
    for (size_t i = 1; i < 33; ++i)
        EXPECT_EQ(lesU16(b, 50 + 2 * i), 0) << i;
    LC_GRTAB_LINJE r;
    LC_LesGrt(b.data(), r);
    EXPECT_EQ(r.n64SosPos, g.n64SosPos);
    EXPECT_EQ(r.pGeo, nullptr);
}

TEST(Lagring, Punkt)
{
    LC_PUNKT p;
    p.dHoyde = 12.5;
    p.sKp = 3;
    p.lPiStart = 17;
    std::vector<uint8_t> b(32, 0xCC);
    // The bytes after the height mean different things for each file type, so writer and reader
    // must be given the same one. Here 8 holds the node number and 12 the start of the point
    // information, and 16 to 31 are zero.
    LC_SkrivPunkt(p, LC_FILTYPE_ZOZO, b.data());
    EXPECT_EQ(f64(b, 0), 12.5);
    EXPECT_EQ(lesU16(b, 8), 3);
    EXPECT_EQ(lesU16(b, 10), 0);
    EXPECT_EQ(u32(b, 12), 17u);
    EXPECT_EQ(u64(b, 16) | u64(b, 24), 0u);
    p.ucRetur = 2;
    p.ucKlasse = 9;
    p.usIntensitet = 500;
    p.usFarge[0] = 1;
    p.usFarge[3] = 4;
    // The same point goes into the same buffer as LAS. sKp is still 3 and lPiStart still 17, but
    // offset 8 now holds the return 2 and offset 12 the first colour 1.
    LC_SkrivPunkt(p, LC_FILTYPE_LAS, b.data());
    EXPECT_EQ(b[8], 2);
    EXPECT_EQ(b[9], 9);
    EXPECT_EQ(lesU16(b, 10), 500);
    EXPECT_EQ(lesU16(b, 12), 1);
    EXPECT_EQ(lesU16(b, 18), 4);
}

// A point read over any earlier contents is the point read into a fresh one:
// the fields its file type does not store get their first values.
TEST(Lagring, PunktLestHelt)
{
    // Fields of both file types are filled with values unlike the initial ones, so a field that
    // the type does not store is seen to be lost: lPiStart 40 comes back as -1 from LAS, ucKlasse
    // 6 as 0 from ZOZO.
    const LC_PUNKT kilde{-3.25, 7, 40, 3, 6, 900, {0, 11, 0, 0}};
    for (const uint32_t type : {LC_FILTYPE_ZOZO, LC_FILTYPE_LAS}) {
        std::vector<uint8_t> b(LC_PUNKT_STORRELSE);
        LC_SkrivPunkt(kilde, type, b.data());
        LC_PUNKT ren;
        LC_LesPunkt(b.data(), type, ren);
        // Every field holds junk before the read. It can match the fresh point only if LC_LesPunkt
        // assigns all of them, not just those found in the bytes.
        LC_PUNKT brukt{99.0, -5, 123, 0xA5, 0xA5, 0xA5A5, {0xA5A5, 0xA5A5, 0xA5A5, 0xA5A5}};
        LC_LesPunkt(b.data(), type, brukt);
        EXPECT_EQ(brukt.dHoyde, ren.dHoyde) << type;
        EXPECT_EQ(brukt.sKp, ren.sKp) << type;
        EXPECT_EQ(brukt.lPiStart, ren.lPiStart) << type;
        EXPECT_EQ(brukt.ucRetur, ren.ucRetur) << type;
        EXPECT_EQ(brukt.ucKlasse, ren.ucKlasse) << type;
        EXPECT_EQ(brukt.usIntensitet, ren.usIntensitet) << type;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(brukt.usFarge[i], ren.usFarge[i]) << type;
        // Fixed values are checked as well, since the comparisons above would also pass if both
        // reads were wrong in the same way.
        EXPECT_EQ(ren.dHoyde, -3.25);
        if (type == LC_FILTYPE_LAS) {
            EXPECT_EQ(ren.ucKlasse, 6);
            EXPECT_EQ(ren.usFarge[1], 11);
            EXPECT_EQ(ren.lPiStart, -1);
        } else {
            EXPECT_EQ(ren.sKp, 7);
            EXPECT_EQ(ren.lPiStart, 40);
            EXPECT_EQ(ren.ucKlasse, 0);
        }
    }
}

TEST(Lagring, FilAdm)
{
    CTirbo t;
    auto f = std::make_unique<LC_FILADM>();
    std::copy_n(t.LC_GetVersjon(), 26, f->szVersjon);
    // The seven units include the terminator: the sixth character lands at 110 and the zero at
    // 112.
    std::copy_n(t.LC_GetIdxVersjon(), 7, f->szIdxVersjon);
    f->sIdxOpen = 1;
    f->ulPid = 4242;
    f->szGavloLag[0] = u'L';
    f->szGavloArkiv[59] = 0;
    f->szGavloArkiv[0] = u'A';
    f->dGavloOpplosning = 0.5;
    f->sAccess = 2;
    f->Navn = u"/a/b.sos";
    f->ulFilType = LC_FILTYPE_GML;
    f->n64SosStorrelse = 1234567890123ull;
    f->n64GmlStorrelse = 99;
    f->SosTid[0] = 124;
    f->SosTid[5] = 59;
    f->GmlTid[1] = 11;
    f->TransPar.Koordsys = 23;
    f->TransPar.Geokoord = 1;
    f->TransPar.Enhet = 0.001;
    f->sTransMaske = -1;
    f->HodeOmr[0] = 1.5;
    f->HodeHoyde[1] = 7.0;
    f->sIdxKoordsys = 22;
    f->ulIdxGeokoord = 1;
    f->Omr[3] = 6.5;
    f->Hoyde[0] = -99999.0;
    f->sTegnsett = 32;
    f->sZozoVersjon = 450;
    f->sZozoNiva = 4;
    f->sZozoNivaBehov = 3;
    f->sLeseFlagg = 5;
    f->Kvalitet.szMetode[0] = u'8';
    f->Kvalitet.lNoyaktighet = 300;
    f->Kvalitet.szSynbarhet[0] = u'0';
    f->Kvalitet.szHMetode[0] = u'9';
    f->Kvalitet.lHNoyaktighet = 999999;
    f->n64AktPos = 5000;
    f->n64NesteLedigRbPos = 6000;
    f->ulSisteRbGr = 8;
    f->lMaxSnr = 41;
    f->lAntGr = 9;
    // The table must be set up before a name is packed into it. LN_InitNavn leaves 43 names, so
    // ..IDENT becomes number 44, at index 43.
    t.LN_InitNavn(&f->Navnetabell);
    int16_t nr;
    uint8_t ant;
    t.LN_PakkNavn(&f->Navnetabell, u"..IDENT", &nr, &ant);
    // Both pointers are set to real addresses, so that the zeros expected from 53032 on show that
    // addresses are left out of the record.
    f->pBase = t.LC_GetBase();
    f->pNesteFil = f.get();

    std::vector<uint8_t> b(LC_FILADM_STORRELSE, 0xCC);
    LC_SkrivFilAdm(*f, b.data());
    EXPECT_EQ(lesU16(b, 0), u'T');
    EXPECT_EQ(lesU16(b, 100), u'L');
    EXPECT_EQ(lesU16(b, 110), u'2');
    EXPECT_EQ(lesU16(b, 112), 0);
    EXPECT_EQ(lesU16(b, 114), 1);
    EXPECT_EQ(u32(b, 116), 4242u);
    EXPECT_EQ(lesU16(b, 120), u'L');
    EXPECT_EQ(lesU16(b, 220), u'A');
    EXPECT_EQ(u32(b, 340), 0u);
    EXPECT_EQ(f64(b, 344), 0.5);
    EXPECT_EQ(lesU16(b, 352), 2);
    EXPECT_EQ(u64(b, 360), 0u);  // pointer slots stay zero
    EXPECT_EQ(u32(b, 368), LC_FILTYPE_GML);
    EXPECT_EQ(u64(b, 376), 0u);
    EXPECT_EQ(u64(b, 384), 1234567890123ull);
    EXPECT_EQ(u64(b, 392), 99u);
    EXPECT_EQ(lesU16(b, 400), 124);
    EXPECT_EQ(lesU16(b, 410), 59);
    EXPECT_EQ(lesU16(b, 414), 11);
    EXPECT_EQ(lesU16(b, 424), 23);
    // The nested record starts at 424 and keeps its own inner offsets: Geokoord is at 424 + 208 =
    // 632 and Enhet at 424 + 232 = 656.
    EXPECT_EQ(u32(b, 632), 1u);
    EXPECT_EQ(f64(b, 656), 0.001);
    EXPECT_EQ(lesU16(b, 736), 0xFFFF);
    EXPECT_EQ(f64(b, 744), 1.5);
    EXPECT_EQ(f64(b, 784), 7.0);
    EXPECT_EQ(lesU16(b, 792), 22);
    EXPECT_EQ(u32(b, 796), 1u);
    EXPECT_EQ(f64(b, 824), 6.5);
    EXPECT_EQ(f64(b, 832), -99999.0);
    EXPECT_EQ(lesU16(b, 848), 32);
    EXPECT_EQ(lesU16(b, 850), 450);
    EXPECT_EQ(lesU16(b, 852), 4);
    EXPECT_EQ(lesU16(b, 854), 3);
    EXPECT_EQ(lesU16(b, 856), 5);
    EXPECT_EQ(lesU16(b, 860), u'8');
    EXPECT_EQ(u32(b, 892), 300u);
    EXPECT_EQ(lesU16(b, 896), u'0');
    EXPECT_EQ(lesU16(b, 966), u'9');
    EXPECT_EQ(u32(b, 996), 999999u);
    EXPECT_EQ(u64(b, 1000), 5000u);
    EXPECT_EQ(u64(b, 1008), 6000u);
    EXPECT_EQ(u32(b, 1016), 8u);
    EXPECT_EQ(u32(b, 1020), 41u);
    EXPECT_EQ(u32(b, 1024), 9u);
    // The name table: count, then 104-byte entries.
    EXPECT_EQ(lesU16(b, 1028), 44);
    EXPECT_EQ(lesU16(b, 1030), u'.');
    EXPECT_EQ(lesU16(b, 1032), u'S');
    // Entries follow the two-byte count at 1028, so number 12 starts at 1030 + 1248 = 2278. Its
    // text takes the first 100 bytes and three single-byte values follow.
    const size_t e12 = 1030 + 104 * 12;
    EXPECT_EQ(lesU16(b, e12 + 2), u'F');
    EXPECT_EQ(b[e12 + 100], 255);
    EXPECT_EQ(b[e12 + 101], 1);
    EXPECT_EQ(b[e12 + 102], 0);
    const size_t e43 = 1030 + 104 * 43;
    EXPECT_EQ(lesU16(b, e43 + 4), u'I');
    // The byte at 102 is 1 for the name added with LN_PakkNavn and 0 for entry 12, which
    // LN_InitNavn made.
    EXPECT_EQ(b[e43 + 102], 1);
    for (size_t o = 53032; o < 53064; ++o)
        ASSERT_EQ(b[o], 0) << o;
    // Unlisted gaps are zero.
    for (size_t o : {358u, 372u, 738u, 794u, 858u, 890u, 1026u})
        EXPECT_EQ(lesU16(b, o), 0) << o;

    auto r = std::make_unique<LC_FILADM>();
    LC_LesFilAdm(b.data(), *r);
    std::vector<uint8_t> b2(LC_FILADM_STORRELSE);
    LC_SkrivFilAdm(*r, b2.data());
    EXPECT_EQ(b, b2);
    EXPECT_EQ(r->Navnetabell.sAntNavn, 44);
    // The path is not part of the stored bytes, so a record read back has an empty Navn although
    // /a/b.sos was set before writing.
    EXPECT_EQ(r->Navn, u"");
}

} // namespace
