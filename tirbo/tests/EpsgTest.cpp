// The EPSG catalogue: codes both ways, selections, axes and the list of
// ZOZO systems.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Epsg.h"

namespace {

class EpsgTest : public ::testing::Test {
protected:
    EpsgKatalog kat;
};

TEST_F(EpsgTest, Tabellen)
{
    EXPECT_EQ(kat.Rader().size(), 120u);
    // Index 5 holds axis IV, so a row's place in the table is neither its axis number nor its
    // system code.
    EXPECT_EQ(kat.Rader()[5]->kortnavn, u"NGO-IV");
    EXPECT_EQ(kat.Rader()[5]->beskrivelse, u"NGO-akse IV (sone F) med datum NGO1948,og Gauss-Krüger projeksjon");
    EXPECT_EQ(kat.Rader()[41]->kortnavn, u"EUREG89-GEO-ELL");
}

TEST_F(EpsgTest, HorisontalEpsg)
{
    EXPECT_EQ(kat.HorisontalEpsg(22), 25832);
    EXPECT_EQ(kat.HorisontalEpsg(84), 4258);
    // An unknown system gives 0xFFFF, not 0 or a negative number, so callers must compare with
    // that value.
    EXPECT_EQ(kat.HorisontalEpsg(300), 0xFFFF);
    EXPECT_EQ(kat.HorisontalEpsg(1), 27391);
    EXPECT_EQ(kat.HorisontalEpsg(205), 5105);
    EXPECT_EQ(kat.HorisontalEpsg(184), 4326);
}

TEST_F(EpsgTest, ZozoTilEpsg)
{
    struct Tilfelle {
        int16_t ks;
        std::u16string hs;
        int16_t typer;
        bool ok;
        // Sixteen signed bits hold the codes used here, the largest being 25832; 0xFFFF would read
        // as -1.
        int16_t epsg;
    };
    // The type asked for decides the answer: 22 with NN2000 gives 5972 as a compound system but
    // 25832 as a horizontal one, where the height system plays no part. Height names match in
    // either case. The last row succeeds with -1: system 22 is found, yet no 3D code comes with
    // it.
    const std::vector<Tilfelle> tilfeller = {
        {22, u"NN2000", EPSG_SAMMENSATT, true, 5972},
        {22, u"NN54", EPSG_SAMMENSATT, true, 6172},
        {22, u"nn2000", EPSG_SAMMENSATT, true, 5972},
        {22, u"NN2000", EPSG_HORISONTAL, true, 25832},
        {84, u"ELLIP", EPSG_3D, true, 4937},
        {19, u"NN2000", EPSG_SAMMENSATT, false, 0},
        {22, u"", EPSG_VERTIKAL, false, 0},
        {84, u"NN2000", EPSG_SAMMENSATT, true, 5942},
        {205, u"NN54", EPSG_SAMMENSATT, true, 6145},
        {22, u"", EPSG_3D, true, -1},
    };
    for (const auto& tf : tilfeller) {
        int16_t e = 0;
        EXPECT_EQ(kat.ZozoTilEpsg(tf.ks, tf.hs, tf.typer, e), tf.ok) << tf.ks;
        // The code is compared on success only; the 0 in the failing rows is a filler.
        if (tf.ok) {
            EXPECT_EQ(e, tf.epsg) << tf.ks;
        }
    }
}

TEST_F(EpsgTest, EpsgTilZozo)
{
    int32_t ks = 0;
    std::u16string hs, ht;
    // A compound code is split into its parts: 5972 becomes system 22 with the height system
    // NN2000.
    EXPECT_TRUE(kat.EpsgTilZozo(5972, EPSG_SAMMENSATT, ks, hs, ht));
    EXPECT_EQ(ks, 22);
    EXPECT_EQ(hs, u"NN2000");
    EXPECT_EQ(ht, u"O");
    EXPECT_TRUE(kat.EpsgTilZozo(6144, EPSG_SAMMENSATT, ks, hs, ht));
    EXPECT_EQ(ks, 84);
    EXPECT_EQ(hs, u"NN54");
    EXPECT_EQ(ht, u"O");
    EXPECT_TRUE(kat.EpsgTilZozo(4937, EPSG_3D, ks, hs, ht));
    EXPECT_EQ(ks, 84);
    EXPECT_TRUE(kat.EpsgTilZozo(25833, EPSG_HORISONTAL, ks, hs, ht));
    EXPECT_EQ(ks, 23);
    // The same strings serve all the calls, and hs held NN54 after 6144; a horizontal code must
    // leave it empty, not with an old value.
    EXPECT_TRUE(hs.empty());
    EXPECT_TRUE(kat.EpsgTilZozo(4326, EPSG_HORISONTAL, ks, hs, ht));
    EXPECT_EQ(ks, 184);
    EXPECT_TRUE(kat.EpsgTilZozo(5941, EPSG_VERTIKAL, ks, hs, ht));
    // A vertical code has no horizontal system, which is told by -9999 while the call still
    // succeeds.
    EXPECT_EQ(ks, -9999);
    EXPECT_FALSE(kat.EpsgTilZozo(1234, EPSG_HORISONTAL, ks, hs, ht));
    // 5972 is a known code, as the first call shows, so it is the type 16 that makes this one
    // fail.
    EXPECT_FALSE(kat.EpsgTilZozo(5972, 16, ks, hs, ht));
}

TEST_F(EpsgTest, TellKoordsys)
{
    int16_t ant = 0, typer = 0;
    kat.TellKoordsys(5776, ant, typer);
    EXPECT_EQ(ant, 1);
    EXPECT_EQ(typer, EPSG_VERTIKAL);
    kat.TellKoordsys(4258, ant, typer);
    EXPECT_EQ(ant, 1);
    EXPECT_EQ(typer, EPSG_HORISONTAL);
    kat.TellKoordsys(4937, ant, typer);
    EXPECT_EQ(typer, EPSG_3D);
    // 1 is a ZOZO system but no EPSG code, and only EPSG codes are counted here.
    kat.TellKoordsys(1, ant, typer);
    EXPECT_EQ(ant, 0);
}

TEST_F(EpsgTest, LagValgZozo)
{
    // Starts at 9 so that the 0 below shows a successful call sets it.
    int32_t feil = 9;
    EpsgValg* v = kat.LagValg(22, u"NN2000", feil);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(feil, 0);
    EXPECT_EQ(v->type, EpsgValg::ZOZO_HOYDE);
    const EpsgOppforing* rad = nullptr;
    ASSERT_TRUE(v->GetOppforing(rad));
    // The name is put together from the horizontal system, the word og and the height system;
    // without a height system it stops after the first part.
    EXPECT_EQ(rad->navn, u"UTM sone 32, basert på EUREF89 (ETRS89/UTM) og NN2000");
    int32_t ks, vis;
    std::u16string navn, besk, hs, ht;
    EXPECT_TRUE(v->GetHorisontalInfo(ks, navn, besk, hs, ht, vis));
    EXPECT_EQ(ks, 22);
    EXPECT_EQ(hs, u"NN2000");
    EXPECT_EQ(vis, EPSG_VIS_KOORD);
    // LagValg hands out a pointer that the caller gives back through SlettValg, so rad and v are
    // read before this.
    EpsgKatalog::SlettValg(v);

    v = kat.LagValg(22, u"NN54", feil);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->GetOppforing(rad));
    EXPECT_EQ(rad->navn, u"UTM sone 32, basert på EUREF89 (ETRS89/UTM) og NN54");
    EpsgKatalog::SlettValg(v);

    v = kat.LagValg(22, u"", feil);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, EpsgValg::ZOZO);
    ASSERT_TRUE(v->GetOppforing(rad));
    EXPECT_EQ(rad->navn, u"UTM sone 32, basert på EUREF89 (ETRS89/UTM)");
    EpsgKatalog::SlettValg(v);

    EXPECT_EQ(kat.LagValg(22, u"NN1954", feil), nullptr);
    EXPECT_EQ(feil, -2);
    // Cleared so that the -2 below must come from the next call and not from the one before.
    feil = 0;
    EXPECT_EQ(kat.LagValg(1234, u"", feil), nullptr);
    EXPECT_EQ(feil, -2);
    feil = 7;
    EXPECT_EQ(kat.LagValgKode(1234, feil), nullptr);
    // Unlike LagValg, LagValgKode leaves feil as it was when the code is unknown, so only the null
    // pointer tells of the failure.
    EXPECT_EQ(feil, 7);
}

TEST_F(EpsgTest, LagValgEpsgOgAkser)
{
    int32_t feil = 0;
    // The same argument takes ZOZO systems and EPSG codes: 22 gave a ZOZO selection, 5105 gives
    // EPSG_H. The type of the selection tells them apart.
    EpsgValg* v = kat.LagValg(5105, u"", feil);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, EpsgValg::EPSG_H);
    int32_t kode, vis, dim;
    int16_t type;
    std::u16string navn, fork, enhet;
    ASSERT_TRUE(v->GetEpsg(kode, type, vis, dim, navn));
    EXPECT_EQ(kode, 5105);
    EXPECT_EQ(type, EPSG_HORISONTAL);
    EXPECT_EQ(dim, 2);
    EXPECT_EQ(vis, EPSG_VIS_KOORD);
    int32_t navnKode, retning;
    ASSERT_TRUE(v->GetAkse(1, fork, navnKode, retning, enhet));
    EXPECT_EQ(navnKode, EPSG_AKSE_OST);
    EXPECT_EQ(retning, EPSG_RETN_E);
    EXPECT_EQ(enhet, u"m");
    // Axes count from 1 up to the dimension, so a system with two axes refuses number 3.
    EXPECT_FALSE(v->GetAkse(3, fork, navnKode, retning, enhet));
    EpsgKatalog::SlettValg(v);

    v = kat.LagValg(4258, u"", feil);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->GetAkse(1, fork, navnKode, retning, enhet));
    // Axis 1 is north here but east for 5105, so callers must ask for the axis and not assume an
    // order.
    EXPECT_EQ(navnKode, EPSG_AKSE_NORD);
    EXPECT_EQ(retning, EPSG_RETN_N);
    EXPECT_EQ(enhet, u"deg");
    EpsgKatalog::SlettValg(v);

    v = kat.LagValg(5972, u"", feil);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, EpsgValg::EPSG_S);
    ASSERT_TRUE(v->GetEpsg(kode, type, vis, dim, navn));
    EXPECT_EQ(dim, 3);
    EXPECT_EQ(type, EPSG_SAMMENSATT);
    ASSERT_TRUE(v->GetAkse(3, fork, navnKode, retning, enhet));
    EXPECT_EQ(navnKode, EPSG_AKSE_HOYDE);
    EXPECT_EQ(retning, EPSG_RETN_U);
    EpsgKatalog::SlettValg(v);

    v = kat.LagValg(5941, u"", feil);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, EpsgValg::EPSG_V);
    ASSERT_TRUE(v->GetEpsg(kode, type, vis, dim, navn));
    EXPECT_EQ(dim, 1);
    // A purely vertical system has no way of showing plane coordinates, and vis is -9999.
    EXPECT_EQ(vis, -9999);
    EpsgKatalog::SlettValg(v);
    EpsgKatalog::SlettValg(nullptr);
}

TEST_F(EpsgTest, ZozoSystemListe)
{
    std::vector<int16_t> koder;
    // The caller holds the place in the list; ForsteOppforing sets it and each NesteOppforing
    // moves it on until it returns false.
    size_t pos = 0;
    int16_t ks;
    std::u16string navn;
    int32_t vis;
    kat.ForsteOppforing(pos, ks, navn, vis);
    // The first entry comes from ForsteOppforing itself, so the loop below starts with the second.
    koder.push_back(ks);
    EXPECT_EQ(navn, u"NGO-akse I, NGO1948, Gauss-Krüger");
    while (kat.NesteOppforing(pos, ks, navn, vis))
        koder.push_back(ks);
    // The list follows the catalogue and not the numbers: 184 comes between 66 and 19, and 84
    // between 26 and 205. That makes 53 systems, fewer than the 120 rows.
    std::vector<int16_t> forventet;
    for (int16_t k = 1; k <= 9; ++k)
        forventet.push_back(k);
    for (int16_t k = 59; k <= 66; ++k)
        forventet.push_back(k);
    forventet.push_back(184);
    for (int16_t k = 19; k <= 26; ++k)
        forventet.push_back(k);
    forventet.push_back(84);
    for (int16_t k = 205; k <= 230; ++k)
        forventet.push_back(k);
    EXPECT_EQ(koder, forventet);
}

TEST_F(EpsgTest, MotProjsDatabase)
{
    // PROJ's own database must know each code as the kind of system the
    // catalogue has it as (the catalogue keeps its own axis order).
    if (std::system("projinfo EPSG:25832 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "projinfo is not installed";
    struct Tilfelle {
        int32_t kode;
        int16_t type;
        // The keyword the WKT text must open with; 4937 and 4258 share GEOGCRS, so only the type
        // check tells 3D from 2D.
        const char* wkt;
    };
    const std::vector<Tilfelle> tilfeller = {
        {25832, EPSG_HORISONTAL, "PROJCRS["}, {5105, EPSG_HORISONTAL, "PROJCRS["},
        {27391, EPSG_HORISONTAL, "PROJCRS["}, {32633, EPSG_HORISONTAL, "PROJCRS["},
        {4258, EPSG_HORISONTAL, "GEOGCRS["},  {4326, EPSG_HORISONTAL, "GEOGCRS["},
        {5972, EPSG_SAMMENSATT, "COMPOUNDCRS["}, {6144, EPSG_SAMMENSATT, "COMPOUNDCRS["},
        {5941, EPSG_VERTIKAL, "VERTCRS["},    {5776, EPSG_VERTIKAL, "VERTCRS["},
        {4937, EPSG_3D, "GEOGCRS["},
    };
    for (const auto& tf : tilfeller) {
        int16_t ant = 0, typer = 0;
        kat.TellKoordsys(tf.kode, ant, typer);
        EXPECT_EQ(typer, tf.type) << tf.kode;
        const std::string kommando = "projinfo -o WKT2_2019 -q EPSG:" + std::to_string(tf.kode) + " 2>/dev/null";
        FILE* p = popen(kommando.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string wkt;
        char buf[512];
        // fread returns 0 at the end, which stops the loop; n is passed on because buf has no
        // closing zero.
        while (size_t n = fread(buf, 1, sizeof buf, p))
            wkt.append(buf, n);
        pclose(p);
        // rfind from position 0 can match only at the start. If projinfo prints nothing, the
        // result is npos and the check fails.
        EXPECT_EQ(wkt.rfind(tf.wkt, 0), 0u) << tf.kode << ": " << wkt.substr(0, 40);
    }
}

} // namespace
