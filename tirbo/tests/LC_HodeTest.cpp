// The file head: reading and writing ..TRANSPAR, ..OMRÅDE and ..TEGNSETT in
// the buffer, the default head, and the head read straight from a file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "LC_GinfoTekst.h"
#include "LC_Hode.h"
#include "TirboTestHjelp.h"
#include "UT_Fil.h"
#include "UT_Tegnsett.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

// Fixture for tests on the head in the group buffer. Each test starts with one file in the base,
// its index holding one group, and that group chosen as the current one, so head calls that take
// no file argument work on this file.
class Hode : public ::testing::Test {
protected:
    void SetUp() override
    {
        f = t.LC_NyFilAdm(t.LC_GetBase());
        f->Navn = u16(tmp / "hode.sos");
        t.LN_InitNavn(&f->Navnetabell);
        t.LI_InitIdx(f);
        t.LI_AppGrt(f, 0);
        // Counts the one group just put in the index, the head itself. PutTransNektesForFilMedData
        // raises it to 2 to make the file one that has data.
        f->lAntGr = 1;
        t.LC_SettBufferGruppe(f, 0);
    }
    // Makes the buffer group a head with the given lines after ".HODE".
    void hode(const std::vector<std::u16string>& linjer)
    {
        t.LC_NyttHode();
        t.LC_DelGiL(2, static_cast<int16_t>(t.LC_AntGi() - 1));
        for (const auto& l : linjer)
            t.LC_PutGi(t.LC_AppGiL(), l);
    }
    std::vector<std::u16string> linjer()
    {
        // Lines in the buffer are numbered from 1, so the loop runs up to and including the count,
        // and element i of the result is line i + 1.
        std::vector<std::u16string> v;
        for (int16_t l = 1; l <= t.LC_AntGi(); ++l)
            v.push_back(t.LC_GetGi(l));
        return v;
    }
    // Gives the message numbers in the order they came. They pile up through a test, so back() is
    // the latest, while comparing the whole list also shows that no earlier step reported
    // anything.
    std::vector<int32_t> meldinger() const
    {
        std::vector<int32_t> v;
        for (const auto& m : opptak.Meldinger())
            v.push_back(m.nr);
        return v;
    }

    // Runs before the members are destroyed, so the buffer is emptied while the file, the recorder
    // and the temporary directory still exist.
    void TearDown() override { t.LC_TomBuffer(); }

    TempKatalog tmp;
    CTirboTjenesterOpptak opptak;
    // Members are built in this order and destroyed in the reverse one. The recorder is thus
    // installed before the CTirbo below is built and stays until that is gone; moving it below
    // would lose that.
    CTirboTjenesterOpptak::Installert inst{opptak};
    CTirbo t;
    LC_FILADM* f = nullptr;
};

TEST_F(Hode, NyttHode)
{
    t.LC_NyttHode();
    const std::vector<std::u16string> ventet = {
        u".HODE",       u"..TEGNSETT UTF-8",           u"..TRANSPAR",
        u"...KOORDSYS 0", u"...ORIGO-NØ  0  0",         u"...ENHET 0.01",
        u"..OMRÅDE",    u"...MIN-NØ   -99999   -99999", u"...MAX-NØ  1999999  1999999",
        u"..ZOZO-VERSJON 4.60"};
    EXPECT_EQ(linjer(), ventet);
    EXPECT_EQ(t.LC_GetCurGrt()->sGrNavn, L_HODE);
    // From a longer group too.
    for (int i = 0; i < 5; ++i)
        t.LC_PutGi(t.LC_AppGiL(), u"..X 1");
    // The group is now 15 lines long. The new head must replace all of it, so a tail left from the
    // longer group would show in the comparison.
    t.LC_NyttHode();
    EXPECT_EQ(linjer(), ventet);
}

TEST_F(Hode, GetTrans)
{
    // Gives a height unit but no depth unit, so that both the read value and the fallback can be
    // told apart below.
    hode({u"..TRANSPAR", u"..KOORDSYS 22", u"...ORIGO-NØ 6000000 100000", u"...ENHET 0.001", u"...ENHET-H 0.01"});
    int16_t ks = 0;
    double oa, on, e, eh, ed;
    // The out parameters take east before north, while the ...ORIGO-NØ line has north first:
    // 6000000 lands in on and 100000 in oa. With no depth unit in the head, ed takes the plane's
    // 0.001, while eh keeps its own 0.01.
    EXPECT_EQ(t.LC_GetTrans(&ks, &oa, &on, &e, &eh, &ed), 1);
    EXPECT_EQ(ks, 22);
    EXPECT_EQ(on, 6000000);
    EXPECT_EQ(oa, 100000);
    EXPECT_EQ(e, 0.001);
    EXPECT_EQ(eh, 0.01);
    EXPECT_EQ(ed, 0.001);

    hode({u"..TRANSPAR", u"...KOORDSYS 22", u"...ORIGO-NØ 0 0"});
    // Without ...ENHET the call fails, but it still sets the unit, to 1.0, and reports 1017. A
    // head with no ..TRANSPAR at all gives 1014 instead.
    EXPECT_EQ(t.LC_GetTrans(&ks, &oa, &on, &e, &eh, &ed), 0);
    EXPECT_EQ(e, 1.0);
    EXPECT_EQ(meldinger(), std::vector<int32_t>{1017});
    hode({u"..OMRÅDE"});
    EXPECT_EQ(t.LC_GetTrans(&ks, &oa, &on, &e, &eh, &ed), 0);
    EXPECT_EQ(meldinger().back(), 1014);
}

TEST_F(Hode, GetTransExOgStandardGeokoord)
{
    hode({u"..TRANSPAR", u"...KOORDSYS 84 EUREF89", u"...ORIGO-NØ 0 0", u"...ENHET 0.000001",
          u"...VERT-DATUM NN2000 A B C", u"...GEOSYS 2"});
    // The mask goes both ways: in, it says which parts are wanted; out, it says which were found.
    uint16_t maske = LC_TR_ALT;
    LC_TRANSPAR tr;
    EXPECT_EQ(t.LC_GetTransEx(&maske, &tr), 1);
    // Only the five parts that have a line of their own are set. Enhet_h is filled from the
    // plane's unit further down, yet its bit stays out, so the mask tells a given height unit from
    // a derived one.
    EXPECT_EQ(maske, LC_TR_KOORDSYS | LC_TR_ORIGO | LC_TR_ENHET | LC_TR_VERT_DATUM | LC_TR_GEOSYS);
    EXPECT_EQ(tr.Koordsys, 84);
    EXPECT_EQ(std::u16string(tr.KoordsysDatum), u"EUREF89");
    // No ...GEOKOORD line is given, so the value is derived from the coordinate system: 84 gives 3
    // here, and 22 gives 1 below.
    EXPECT_EQ(tr.Geokoord, 3);
    EXPECT_EQ(tr.Geosys[0], 2);
    // -9999 stands for a value the line does not give; ...GEOSYS has just one here.
    EXPECT_EQ(tr.Geosys[1], -9999);
    EXPECT_EQ(tr.Enhet_h, 0.000001);
    EXPECT_EQ(std::u16string(tr.VertDatum1), u"NN2000");
    EXPECT_EQ(std::u16string(tr.VertDatum4), u"C");

    hode({u"..TRANSPAR", u"...KOORDSYS 22", u"...ORIGO-NØ 0 0", u"...ENHET 0.01"});
    maske = LC_TR_ALT;
    t.LC_GetTransEx(&maske, &tr);
    EXPECT_EQ(tr.Geokoord, 1);
    // Asking for the origin alone makes its absence an error, 1016, even though the coordinate
    // system is there.
    maske = LC_TR_ORIGO;
    hode({u"..TRANSPAR", u"...KOORDSYS 22"});
    EXPECT_EQ(t.LC_GetTransEx(&maske, &tr), 0);
    EXPECT_EQ(meldinger().back(), 1016);
}

TEST_F(Hode, PutTransBeholderSenereOmraade)
{
    hode({u"..TRANSPAR", u"...KOORDSYS 22", u"...ORIGO-NØ 0 0", u"...ENHET 0.01", u"..OMRÅDE",
          u"...MIN-NØ 0 0", u"...MAX-NØ 10 10"});
    LC_TRANSPAR tr;
    tr.Enhet = 0.01;
    // The mask names the unit alone, and the old ..TRANSPAR block is replaced, not merged: its
    // coordinate system and origin go too. Of 8 lines, 4 are removed and 2 added at the end, which
    // leaves 6 with the new unit line last. The three area lines that followed the old block must
    // survive.
    EXPECT_EQ(t.LC_PutTrans(LC_TR_ENHET, &tr), 6);
    const std::vector<std::u16string> ventet = {u".HODE",         u"..OMRÅDE",   u"...MIN-NØ 0 0",
                                                u"...MAX-NØ 10 10", u"..TRANSPAR", u"...ENHET 0.01"};
    EXPECT_EQ(linjer(), ventet);

    tr.Koordsys = 23;
    tr.Origo_n = 7000000;
    tr.Origo_e = 50000;
    tr.Enhet = 1;
    // Equal to the plane's unit, so no ...ENHET-H line is written although its bit is set in the
    // mask. The depth unit 0.1 differs and gets its line.
    tr.Enhet_h = 1;
    tr.Enhet_d = 0.1;
    tr.Geosys[0] = 5;
    tr.Geosys[1] = 6;
    tr.Geosys[2] = 7;
    t.LC_PutTrans(LC_TR_KOORDSYS | LC_TR_ORIGO | LC_TR_ENHET | LC_TR_ENHET_H | LC_TR_ENHET_D | LC_TR_GEOSYS, &tr);
    const auto l = linjer();
    // The block is again written last, so the final six lines are the whole of it. A height unit
    // line would push ..TRANSPAR out of this window and fail the test.
    const std::vector<std::u16string> slutt(l.end() - 6, l.end());
    EXPECT_EQ(slutt, (std::vector<std::u16string>{u"..TRANSPAR", u"...KOORDSYS 23", u"...GEOSYS 5 6 7",
                                                   u"...ORIGO-NØ 7000000  50000", u"...ENHET 1.0",
                                                   u"...ENHET-D 0.1"}));
}

TEST_F(Hode, PutTransNektesForFilMedData)
{
    hode({u"..TRANSPAR", u"...KOORDSYS 22", u"...ORIGO-NØ 0 0", u"...ENHET 0.01"});
    // The unit the file is already read by. With more than one group in the file, the 0.001 asked
    // for below would change what the stored numbers mean.
    f->TransPar.Enhet = 0.01;
    f->lAntGr = 2;
    LC_TRANSPAR tr;
    tr.Koordsys = 22;
    tr.Enhet = 0.001;
    const auto foer = linjer();
    // The coordinate system is unchanged and only the unit differs, but the whole call is refused:
    // it returns 0 and no line of the buffer is touched.
    EXPECT_EQ(t.LC_PutTrans(LC_TR_KOORDSYS | LC_TR_ENHET, &tr), 0);
    EXPECT_EQ(linjer(), foer);
    EXPECT_EQ(meldinger().back(), 1096);
    // A single line is refused too.
    t.LC_PutGi(5, u"...ENHET 0.001");
    EXPECT_EQ(meldinger().back(), 1057);
    EXPECT_EQ(opptak.Meldinger().back().tekst, u"...ENHET 0.01");
    EXPECT_EQ(t.LC_GetGi(5), u"...ENHET 0.01");
}

// A head typed whole against the head of a file with groups: what the
// groups are read by (the character set, the coordinate system, origin and
// units, with heights and depths in the plane's unit where it names none)
// stays, anything else may change.
TEST(HodeHolderGruppene, LinjerSomGruppeneLesesEtter)
{
    // Nine lines. A line replaced in place keeps its number, so the character set is reported at
    // 2, the coordinate system at 4 and the origin at 5, while a line added at the end is number
    // 10.
    const std::vector<std::u16string> gamle = {u".HODE",          u"..TEGNSETT ISO8859-10", u"..TRANSPAR",
                                               u"...KOORDSYS 23", u"...ORIGO-NØ 100 200",   u"...ENHET 0.01",
                                               u"..OMRÅDE",       u"...MIN-NØ 0 0",         u"...MAX-NØ 9 9"};
    // Copies the old head with the line fra replaced by til, or left out when til is empty.
    const auto med = [&](std::u16string_view fra, std::u16string_view til) {
        std::vector<std::u16string> v;
        for (const auto& l : gamle)
            if (l != fra)
                v.push_back(l);
            else if (!til.empty())
                v.emplace_back(til);
        return v;
    };
    const struct {
        const char* navn;
        std::vector<std::u16string> nye;
        // Also 0 for a refused head where a line was taken out, since the new head then has no
        // line to point to.
        size_t linje;  // 0: taken
        // The text is the new line when a value was changed and the old line when it was taken
        // out. An empty reason marks a head that must be accepted.
        std::u16string tekst, grunn;
    } rader[] = {
        {"the same", gamle, 0, {}, {}},
        {"another area and a line added", [&] {
             auto v = med(u"...MAX-NØ 9 9", u"...MAX-NØ 19 19");
             v.emplace_back(u"..INFO \"ny\"");
             return v;
         }(), 0, {}, {}},
        {"the same values written otherwise", [&] {
             // Values are compared, not text: 100.0 is 100, 0.010 is 0.01, and extra spaces or a
             // keyword in small letters make no difference.
             auto v = med(u"...ORIGO-NØ 100 200", u"...ORIGO-NØ  100.0  200");
             v = [&] {
                 std::vector<std::u16string> w;
                 for (auto& l : v)
                     w.push_back(l == u"...ENHET 0.01" ? u"...ENHET 0.010" : l == u"..TEGNSETT ISO8859-10" ? u"..tegnsett iso8859-1" : l);
                 return w;
             }();
             return v;
         }(), 0, {}, {}},
        {"a height unit that is the plane's", [&] {
             auto v = gamle;
             v.emplace_back(u"...ENHET-H 0.01");
             return v;
         }(), 0, {}, {}},
        {"another character set", med(u"..TEGNSETT ISO8859-10", u"..TEGNSETT UTF-8"), 2, u"..TEGNSETT UTF-8",
         u"endrer tegnsettet som gruppene i filen er skrevet med; hodet til en fil med grupper beholder det "
         u"(..TEGNSETT ISO8859-10)"},
        {"the character set taken out", med(u"..TEGNSETT ISO8859-10", u""), 0, u"..TEGNSETT ISO8859-10",
         u"er tatt bort, men den gir tegnsettet som gruppene i filen er skrevet med"},
        {"another coordinate system", med(u"...KOORDSYS 23", u"...KOORDSYS 22"), 4, u"...KOORDSYS 22",
         u"endrer koordinatsystemet"},
        {"another origin", med(u"...ORIGO-NØ 100 200", u"...ORIGO-NØ 100 201"), 5, u"...ORIGO-NØ 100 201",
         u"endrer origo"},
        {"the unit taken out", med(u"...ENHET 0.01", u""), 0, u"...ENHET 0.01", u"er tatt bort, men den gir enheten"},
        {"another height unit", [&] {
             auto v = gamle;
             // The old head names no height unit, so its heights are read in the plane's 0.01.
             // Adding 0.001 changes them, whereas the 0.01 added in the row further up does not.
             v.emplace_back(u"...ENHET-H 0.001");
             return v;
         }(), 10, u"...ENHET-H 0.001", u"endrer høydenes enhet"},
        {"geographic numbers", [&] {
             auto v = gamle;
             v.emplace_back(u"...GEOKOORD 2");
             return v;
         }(), 10, u"...GEOKOORD 2", u"endrer koordinatsystemet"},
    };
    // Each row gets a fresh result struct, so nothing from an earlier refusal can make a later row
    // pass.
    for (const auto& r : rader) {
        LC_GINFO_AVVIST a;
        EXPECT_EQ(LC_HodeHolderGruppene(gamle, r.nye, &a), r.grunn.empty()) << r.navn;
        if (r.grunn.empty())
            continue;
        EXPECT_EQ(a.linje, r.linje) << r.navn;
        EXPECT_EQ(a.tekst, r.tekst) << r.navn;
        // The row holds just the part of the reason that matters; it is searched for, not compared
        // whole.
        EXPECT_NE(a.grunn.find(r.grunn), std::u16string::npos) << r.navn << ": " << u8(a.grunn);
    }
}

// A head written into a file with groups that would have them read as
// something else is refused where it is written: the base holds the head
// as the file has it, and the file keeps its bytes. The same head may
// change in what the groups do not depend on.
TEST(HodeHolderGruppene, SkrivingNektesForFilMedGrupper)
{
    TempKatalog tmp;
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    const fs::path fil = tmp / "data.sos";
    const std::string tekst = zozo({".PUNKT 1:", "..OBJTYPE P", "..NØ", "500 500"}, "0.01", {"!plass til mer"});
    skrivFil(fil, tekst);
    CTirbo t;
    LC_FILADM* f = inkluder(t, fil);
    // Reads the head into the buffer again and returns its lines. It serves both to check what the
    // base holds and, with the result dropped, to replace an edited buffer with the stored head.
    const auto hodet = [&] {
        les(t, f, 0);
        std::vector<std::u16string> v;
        for (int16_t l = 1; l <= t.LC_AntGi(); ++l)
            v.push_back(t.LC_GetGi(l));
        return v;
    };
    const std::vector<std::u16string> foer = hodet();
    for (const std::u16string& navn : {std::u16string(u"...ENHET"), std::u16string(u"..TEGNSETT")}) {
        SCOPED_TRACE(u8(navn));
        opptak.Tom();
        hodet();
        // The search starts after .HODE and leaves l at the line it found. That number is used to
        // delete the line and then, less one because foer counts from 0, to find its text for the
        // message.
        int16_t l = 2;
        ASSERT_NE(t.LC_GetGP(navn, &l, t.LC_AntGi()), nullptr);
        t.LC_DelGiL(l, 1);
        // The deletion in the buffer goes through; it is the writing that is refused.
        EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 0);
        ASSERT_FALSE(opptak.Meldinger().empty());
        EXPECT_EQ(opptak.Meldinger().back().nr, 1166);
        EXPECT_NE(opptak.Meldinger().back().tekst.find(u"hodelinjen " + std::u16string(foer[static_cast<size_t>(l - 1)]) +
                                                       u" er tatt bort"),
                  std::u16string::npos)
            << u8(opptak.Meldinger().back().tekst);
        EXPECT_EQ(hodet(), foer);
        EXPECT_EQ(lesFil(fil), tekst);
    }
    // Without this the buffer could carry what the last round left; the accepted change must start
    // from the head as stored.
    hodet();
    t.LC_PutGP(u"..INFO", u"\"ny\"", nullptr);
    EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
    EXPECT_NE(lesFil(fil).find("..INFO \"ny\"\r\n"), std::string::npos) << lesFil(fil);
    t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
}

TEST_F(Hode, Omraade)
{
    hode({u"..TRANSPAR", u"...KOORDSYS 22"});
    // The arguments are east and north of the lower corner, then of the upper. The area is rounded
    // outwards so that it still covers the numbers given: 100.5 and 200.2 go down to 100 and 200,
    // 300.1 and 400.9 up to 301 and 401.
    EXPECT_EQ(t.LC_PutOmr(100.5, 200.2, 300.1, 400.9), 1);
    EXPECT_EQ(t.LC_GetGi(4), u"..OMRÅDE");
    EXPECT_EQ(t.LC_GetGi(5), u"...MIN-NØ  200  100");
    EXPECT_EQ(t.LC_GetGi(6), u"...MAX-NØ  401  301");
    double a, n, A, N;
    EXPECT_EQ(t.LC_GetOmrDatafil(&a, &n, &A, &N), 1);
    EXPECT_EQ(a, 100);
    EXPECT_EQ(N, 401);
    t.LC_PutOmr(5, 7, 9, 7);
    EXPECT_EQ(t.LC_GetGi(5), u"...MIN-NØ  6  5");
    EXPECT_EQ(t.LC_GetGi(6), u"...MAX-NØ  8  9");

    hode({u"..OMRÅDE", u"...MIN-NØ 10 0", u"...MAX-NØ 5 20"});
    // The lower north, 10, is above the upper, 5. The two come back in the right order, but the
    // call returns 0 and reports 1104.
    EXPECT_EQ(t.LC_GetOmrDatafil(&a, &n, &A, &N), 0);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(N, 10);
    EXPECT_EQ(meldinger(), std::vector<int32_t>{1104});
    hode({});
    // With no area in the head the limits are set very wide, -9999999 to 9999999, along with the 0
    // and message 1007.
    EXPECT_EQ(t.LC_GetOmrDatafil(&a, &n, &A, &N), 0);
    EXPECT_EQ(a, -9999999);
    EXPECT_EQ(N, 9999999);
    EXPECT_EQ(meldinger().back(), 1007);
}

TEST_F(Hode, Tegnsett)
{
    hode({u"..TEGNSETT utf-8"});
    int16_t k = 0;
    EXPECT_EQ(t.LC_GetTegnsett(&k), 1);
    EXPECT_EQ(k, 32);
    hode({u"..TEGNSETT ISO8859-10"});
    t.LC_GetTegnsett(&k);
    EXPECT_EQ(k, 16);
    hode({u"..TEGNSETT KLINGON"});
    EXPECT_EQ(t.LC_GetTegnsett(&k), 0);
    EXPECT_EQ(meldinger().back(), 1165);
    hode({});
    // A missing line is not reported like an unknown name is: the call returns 0 and gives code 1.
    EXPECT_EQ(t.LC_GetTegnsett(&k), 0);
    EXPECT_EQ(k, 1);
}

TEST_F(Hode, GavloVerdier)
{
    hode({u"..GAVLO-LAG \"Veg og bane\"", u"..GAVLO-ARKIV ark1", u"..GAVLO-DATABASE-OPPLØSNING 0.001"});
    EXPECT_EQ(t.LH_GetGavloLag(), u"Veg og bane");
    EXPECT_EQ(t.LH_GetGavloArkiv(), u"ark1");
    EXPECT_EQ(t.LH_GetGavloOpplosning(), 0.001);
    t.LC_TomBuffer();
    // With an empty buffer the archive and the resolution fall back without a message, while the
    // layer reports 1049. The layer must therefore be asked last, after the check that nothing was
    // reported.
    EXPECT_EQ(t.LH_GetGavloArkiv(), u"");
    EXPECT_EQ(t.LH_GetGavloOpplosning(), 0.0);
    EXPECT_TRUE(opptak.Meldinger().empty());
    EXPECT_EQ(t.LH_GetGavloLag(), u"");
    EXPECT_EQ(meldinger(), std::vector<int32_t>{1049});
}

TEST_F(Hode, OppdaterFraHode)
{
    hode({u"..TEGNSETT ISO8859-10", u"..TRANSPAR", u"...KOORDSYS 22", u"...ORIGO-NØ 10 20", u"...ENHET 0.01",
          u"..OMRÅDE", u"...MIN-NØ 100 200", u"...MAX-NØ 300 400", u"..ZOZO-VERSJON 4.6", u"..ZOZO-NIVÅ 3",
          u"..KVALITET 82 300", u"..GAVLO-LAG L1"});
    t.LO_OppdaterFraHode(f);
    EXPECT_EQ(f->sTegnsett, 16);
    EXPECT_EQ(f->TransPar.Koordsys, 22);
    EXPECT_EQ(f->TransPar.Origo_n, 10);
    EXPECT_EQ(f->sIdxKoordsys, 22);
    // The area is held as lower east, lower north, upper east, upper north, while the lines give
    // north first: 200 goes to index 0 and 300 to index 3.
    EXPECT_EQ(f->HodeOmr[0], 200);
    EXPECT_EQ(f->HodeOmr[3], 300);
    EXPECT_EQ(f->Omr[1], 100);
    EXPECT_EQ(f->sZozoVersjon, 460);
    EXPECT_EQ(f->sZozoNiva, 3);
    EXPECT_EQ(f->Kvalitet.lNoyaktighet, 300);
    EXPECT_EQ(std::u16string(f->szGavloLag), u"L1");
    EXPECT_TRUE(opptak.Meldinger().empty());
}

// A version beyond what the field holds is the nearest it holds; none, or
// one that is no number, is 4.60.
TEST_F(Hode, ZozoVersjonUtenforFeltet)
{
    // The version is kept as a hundredfold in 16 bits. 327.67 gives 32767 and just fits; 400 would
    // be 40000 and stops at 32767, and -400 stops at -32768.
    const struct {
        const char16_t* versjon;
        int16_t ventet;
    } tilfeller[] = {{u"4.5", 450}, {u"2.2", 220}, {u"327.67", 32767}, {u"400", 32767},
                     {u"1e300000", 32767}, {u"-400", -32768}, {u"0", 460}, {u"x", 460}};
    for (const auto& c : tilfeller) {
        hode({u"..TRANSPAR", u"...KOORDSYS 22", u"...ORIGO-NØ 0 0", u"...ENHET 0.01",
              std::u16string(u"..ZOZO-VERSJON ") + c.versjon});
        t.LO_OppdaterFraHode(f);
        EXPECT_EQ(f->sZozoVersjon, c.ventet) << UT_TilUtf8(c.versjon);
    }
}

// ---- Heads read straight from files.

TEST_F(Hode, FinnHode)
{
    struct Tilfelle {
        std::string innhold;
        bool hode;
        int64_t pos;
    };
    // The position is the byte offset of the dot. A byte order mark takes 3; in the second case
    // the lines before take 2 + 5 + 12 bytes and the two spaces make it 21. Blank lines and
    // comments may come first, but not after a byte order mark. The name must end where .HODE
    // ends, be it at the end of the file.
    const std::vector<Tilfelle> tilfeller = {
        {"\xEF\xBB\xBF.HODE\r\n", true, 3},
        {"\r\n   \r\n!kommentar\r\n  .HODE 0:\r\n", true, 21},
        {"\xEF\xBB\xBF\r\n.HODE\r\n", false, 0},
        {"HODE\r\n", false, 0},
        {".HODEX\r\n", false, 0},
        {".HODE", true, 0},
    };
    for (const auto& tf : tilfeller) {
        const fs::path p = tmp / "h.sos";
        skrivFil(p, tf.innhold);
        LC_Strom s(UT_OpenFile(u16(p).c_str(), nullptr, 0, 1, nullptr));
        int64_t pos = -1;
        EXPECT_EQ(t.ho_FinnHode(s.get(), &pos), tf.hode) << tf.innhold;
        if (tf.hode) {
            EXPECT_EQ(pos, tf.pos) << tf.innhold;
        }
    }
}

// A new file gets the rights any new file gets (it is written beside and
// renamed into place), an old one keeps its own.
TEST_F(Hode, HoNewGirFilensRettigheter)
{
    const fs::path p = tmp / "rettigheter.sos";
    // A mask of 027 turns 0666 into 0640, the rights expected below. The mask belongs to the whole
    // process, so the result is stored and the mask put back before an assertion can leave the
    // test.
    const mode_t maske = ::umask(027);
    const bool ny = t.HO_New(u16(p), 22, 0, 0, 0.01, 0.01, 0.01, 0, 0, 10, 10) == 1;
    ::umask(maske);
    ASSERT_TRUE(ny);
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // 0604 differs from the 0640 above, so the second call can only pass by carrying over the
    // rights of the file it replaces.
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    ASSERT_EQ(t.HO_New(u16(p), 22, 0, 0, 0.01, 0.01, 0.01, 0, 0, 10, 10), 1);
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

TEST_F(Hode, HoNewOgTestZozo)
{
    const fs::path p = tmp / "ny.sos";
    ASSERT_EQ(t.HO_New(u16(p), 22, 100000, 6000000, 0.01, 0.01, 0.01, 10.2, 20.7, 30.5, 20.7), 1);
    // The units for height and depth equal the plane's and get no lines. North is 20.7 at both
    // ends, and rounding outwards alone gives it a height, 20 to 21.
    const std::string ventet =
        "\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS  22\r\n"
        "...ORIGO-NØ  6000000  100000\r\n...ENHET 0.01\r\n..OMRÅDE\r\n"
        "...MIN-NØ   20     10\r\n...MAX-NØ   21     31\r\n..ZOZO-VERSJON 4.60\r\n" +
        std::string(44, '!') + "\r\n" + std::string(44, '!') + "\r\n" + std::string(44, '!') + "\r\n.SLUTT\r\n";
    EXPECT_EQ(lesFil(p), ventet);
    uint64_t slutt = 0;
    EXPECT_EQ(t.HO_TestZOZO(u16(p), &slutt), 1);
    // The offset where .SLUTT begins: the word and its line end take the last 8 bytes.
    EXPECT_EQ(slutt, ventet.size() - 8);
    double a, n, A, N;
    EXPECT_EQ(t.HO_GetOmr(u16(p), &a, &n, &A, &N), 1);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(N, 21);
    int16_t pos = 1;
    const char16_t* v = t.HO_GetVal(u16(p), u"...ENHET", &pos);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::u16string(v), u"0.01");
    // Lines are counted here with .HODE as 0, so the unit, the sixth line of the file, is 5. The
    // buffer calls count from 1.
    EXPECT_EQ(pos, 5);

    // Trailing text of more than 200 bytes after .SLUTT.
    skrivFil(p, ventet + std::string(300, 'x') + "\r\n");
    EXPECT_EQ(t.HO_TestZOZO(u16(p), &slutt), 1);
    EXPECT_EQ(slutt, ventet.size() - 8);
    // No .SLUTT.
    skrivFil(p, ventet.substr(0, ventet.size() - 8));
    EXPECT_EQ(t.HO_TestZOZO(u16(p), &slutt), 0);
    EXPECT_EQ(slutt, 0u);
    // Not ZOZO.
    skrivFil(p, "hei\r\n");
    EXPECT_EQ(t.HO_TestZOZO(u16(p), &slutt), 0);
    // For a file with no head the offset is its size, 5 bytes, while a head without .SLUTT gives
    // 0.
    EXPECT_EQ(slutt, 5u);
    // None of the failed tests above reports a message; only a file that cannot be opened does,
    // with 1101.
    EXPECT_TRUE(opptak.Meldinger().empty());
    EXPECT_EQ(t.HO_TestZOZO(u16(tmp / "mangler.sos"), &slutt), 0);
    EXPECT_EQ(meldinger(), std::vector<int32_t>{1101});
}

TEST_F(Hode, HoGetValOgTransEx)
{
    const fs::path p = tmp / "a.sos";
    skrivFil(p, "\xEF\xBB\xBF.HODE\r\n..TEGNSETT utf-8\r\n..TRANSPAR\r\n...KOORDSYS 84\r\n...ORIGO-NØ 0 0\r\n"
                "...ENHET 0.000001\r\n..INFO a\r\n..INFO b\r\n.PUNKT 1:\r\n..INFO c\r\n.SLUTT\r\n");
    // One stream serves all the calls below, so each of them must find the head whatever position
    // the one before left.
    LC_Strom s(UT_OpenFile(u16(p).c_str(), nullptr, 0, 1, nullptr));
    // A lower-case value is known here too.
    int16_t kode = 0;
    EXPECT_EQ(t.HO_GetTegnsett(s.get(), &kode), 1);
    EXPECT_EQ(kode, 32);
    int16_t pos = 1;
    const char16_t* v = t.ho_GetVal(s.get(), u"..INFO", &pos);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::u16string(v), u"a");
    // The search includes the line pos points at, and pos is left on the hit. Without the step the
    // same line would be found again.
    ++pos;
    v = t.ho_GetVal(s.get(), u"..INFO", &pos);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::u16string(v), u"b");
    ++pos;
    EXPECT_EQ(t.ho_GetVal(s.get(), u"..INFO", &pos), nullptr);  // not from the next group
    uint16_t maske = LC_TR_ALT;
    LC_TRANSPAR tr;
    EXPECT_EQ(t.ho_GetTransEx(s.get(), &maske, &tr), 1);
    EXPECT_EQ(tr.Koordsys, 84);
    // From the buffer, system 84 gives 3 when the line is missing.
    EXPECT_EQ(tr.Geokoord, 0);  // no default from the file
    EXPECT_TRUE(opptak.Meldinger().empty());
}

} // namespace
