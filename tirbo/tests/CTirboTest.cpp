// The file-base object and its open base: identity, settings of the save
// policy, the file list, areas, coordinate systems and argument checks.
#include <gtest/gtest.h>

#include <filesystem>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "CTirboTransformasjon.h"
#include "Epsg.h"
#include "TirboTestHjelp.h"
#include "UT_Tekst.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

// Moves coordinates from system 22 to 23 by (+1000 north, -500 east); a
// corner whose north is 666 cannot be transformed.
class ProveTrans : public CTirboTransformasjon {
public:
    void TransZozo2D(int16_t fra, double nord, double ost, int16_t* til, double* utNord, double* utOst,
                     int16_t* feil) override
    {
        // Counted before the failure test, so a corner that cannot be transformed is counted as
        // well.
        ++kall;
        if (nord == 666 || alleFeiler) {
            *feil = 3;
            return;
        }
        // Every pair of systems other than 22 to 23 is treated as the way back, with both signs
        // turned.
        const double d = (fra == 22 && *til == 23) ? 1 : -1;
        *utNord = nord + d * 1000;
        *utOst = ost - d * 500;
        *feil = 0;
    }
    int kall = 0;
    bool alleFeiler = false;
};

class Base : public ::testing::Test {
protected:
    // Puts a file in the base without opening or reading it, so the content "x" never needs to be
    // valid. The common system is worked out from the files in the base, so the update has to come
    // after Koordsys is set.
    LC_FILADM* nyFil(const char* navn, int16_t ks)
    {
        const fs::path p = tmp / navn;
        skrivFil(p, "x");
        LC_FILADM* f = t.LC_NyFilAdm(t.LC_GetBase());
        f->Navn = u16(p);
        UT_KopierTekst(f->szVersjon, t.LC_GetVersjon(), 50);
        f->TransPar.Koordsys = ks;
        f->TransPar.Geokoord = 1;
        t.LC_OppdaterFellesKoordsys();
        return f;
    }

    // Members are destroyed from the bottom up: t goes first, while the recorder and the folder
    // still exist.
    TempKatalog tmp;
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    CTirbo t;
};

// With nothing read there is no current group: the call returns false and sets the number to -1.
// The value -9999 stands for a base that has no common system yet.
TEST_F(Base, Identitet)
{
    EXPECT_EQ(std::u16string(t.LC_GetVersjon()), u"TIRBO - L0.00  2022-01-03");
    EXPECT_EQ(std::u16string(t.LC_GetIdxVersjon()), u"L64002");
    LC_BGR b;
    EXPECT_FALSE(t.LC_GetCurBgr(&b));
    EXPECT_EQ(b.lNr, -1);
    ASSERT_NE(t.LC_GetBase(), nullptr);
    EXPECT_EQ(t.LC_GetBase()->sFellesKoordsys, -9999);
    EXPECT_EQ(t.LC_GetEpsgKatalog().HorisontalEpsg(22), 25832);
}

TEST_F(Base, Innstillinger)
{
    t.LC_SetIdxLagreIntervall(-5);
    // The sign is dropped, so -5 is stored as 5.
    EXPECT_EQ(t.LC_GetIdxLagreIntervall(), 5);
    EXPECT_EQ(t.LC_SetGavloModus(2), 0);
    // The call returns the previous mode, here the 2 set on the line above. The value 7 is not
    // accepted as a mode and leaves 0.
    EXPECT_EQ(t.LC_SetGavloModus(7), 2);
    EXPECT_EQ(t.LC_GetGavloModus(), 0);
    EXPECT_EQ(t.LC_SetIdxPath(u16(tmp / "idx")), 1);
    EXPECT_EQ(t.LC_GetIdxPath(), u16(tmp / "idx") + u"/");
    EXPECT_TRUE(fs::is_directory(tmp / "idx"));
    EXPECT_EQ(t.LC_SetIdxPath(u""), 1);
    EXPECT_EQ(t.LC_GetIdxPath(), u"");
    nyFil("a.sos", 22);
    // The index folder can only be changed while the base has no files. With one file present the
    // call returns 0 and the path stays empty.
    EXPECT_EQ(t.LC_SetIdxPath(u16(tmp / "idx")), 0);
    EXPECT_EQ(t.LC_GetIdxPath(), u"");
}

// The object raises the interval to the largest 32-bit number and keeps files open, then puts both
// back. Avslutt may be called twice, and the destructor after it changes nothing.
TEST_F(Base, MasseEndring)
{
    {
        CTirboMasseEndring m(t);
        EXPECT_EQ(t.LC_GetIdxLagreIntervall(), 2147483647);
        EXPECT_EQ(t.LC_GetHoldFilAapen(), 1);
        m.Avslutt();
        EXPECT_EQ(t.LC_GetIdxLagreIntervall(), 0);
        EXPECT_EQ(t.LC_GetHoldFilAapen(), 0);
        m.Avslutt();
    }
    t.LC_SetIdxLagreIntervall(10);
    {
        // An interval that is already set is respected: the object then leaves both settings
        // alone.
        CTirboMasseEndring m(t);
        EXPECT_EQ(t.LC_GetIdxLagreIntervall(), 10);
        EXPECT_EQ(t.LC_GetHoldFilAapen(), 0);
    }
    EXPECT_EQ(t.LC_GetIdxLagreIntervall(), 10);
}

TEST_F(Base, TransOmr)
{
    ProveTrans tr;
    // The order is lowest east, lowest north, highest east, highest north, followed by two heights
    // that are passed through.
    const double inn[6] = {100, 200, 300, 400, 5, 6};
    double ut[6];
    EXPECT_FALSE(t.LC_TransOmr(22, 1, inn, 23, 1, ut));  // no holder
    // When the call returns false the output is still filled, with a copy of the input.
    EXPECT_EQ(ut[0], 100);
    t.LC_SetTransformasjon(&tr);
    EXPECT_FALSE(t.LC_TransOmr(22, 1, inn, 23, 1, ut));  // the switch is off
    t.LC_SetFellesKoordsys(true, 23, 1);
    EXPECT_FALSE(t.LC_TransOmr(22, 1, inn, 22, 1, ut));
    EXPECT_FALSE(t.LC_TransOmr(0, 1, inn, 22, 1, ut));
    EXPECT_EQ(tr.kall, 0);
    // Each of the four corners is transformed once. East 100 and 300 less 500 give -400 and -200,
    // and north 200 and 400 plus 1000 give 1200 and 1400.
    ASSERT_TRUE(t.LC_TransOmr(22, 1, inn, 23, 1, ut));
    EXPECT_EQ(tr.kall, 4);
    EXPECT_EQ(ut[0], -400);
    EXPECT_EQ(ut[1], 1200);
    EXPECT_EQ(ut[2], -200);
    EXPECT_EQ(ut[3], 1400);
    EXPECT_EQ(ut[4], 5);
    // One corner fails: the box of the other three.
    const double inn2[6] = {100, 666, 300, 400, 0, 0};
    ASSERT_TRUE(t.LC_TransOmr(22, 1, inn2, 23, 1, ut));
    // Corners at north 666 drop out, so only north 400 remains and the lowest and highest north
    // are both 1400.
    EXPECT_EQ(ut[1], 1400);
    EXPECT_EQ(ut[3], 1400);
    tr.alleFeiler = true;
    EXPECT_FALSE(t.LC_TransOmr(22, 1, inn, 23, 1, ut));
    EXPECT_EQ(ut[0], 100);
    EXPECT_EQ(ut[3], 400);
    t.LC_SetTransformasjon(nullptr);
}

TEST_F(Base, FillisteOgOmraader)
{
    LC_FILADM* a = nyFil("a.sos", 22);
    EXPECT_EQ(t.LC_GetBase()->sFellesKoordsys, 22);
    LC_FILADM* b = nyFil("b.sos", 23);
    a->Omr[0] = 10;
    a->Omr[1] = 20;
    a->Omr[2] = 30;
    a->Omr[3] = 40;
    b->Omr[0] = 0;
    b->Omr[1] = 25;
    b->Omr[2] = 15;
    b->Omr[3] = 50;
    double x0, y0, x1, y1;
    // The box is the smallest around both files, side by side: east from 0 in b to 30 in a, north
    // from 20 in a to 50 in b.
    EXPECT_TRUE(t.LC_GetBaseOmr(&x0, &y0, &x1, &y1));
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(y0, 20);
    EXPECT_EQ(x1, 30);
    EXPECT_EQ(y1, 50);
    // The extension may be left out in the search, and a link is followed to the file it points
    // to.
    EXPECT_EQ(t.LC_FinnAapenFil(u16(tmp / "b")), b);
    EXPECT_EQ(t.LC_FinnAapenFil(u16(tmp / "c.sos")), nullptr);
    fs::create_symlink(tmp / "a.sos", tmp / "lenke.sos");
    EXPECT_EQ(t.LC_FinnAapenFil(u16(tmp / "lenke.sos")), a);
    EXPECT_EQ(t.LC_ErFilAapen(u16(tmp / "a.sos")), 1);

    // Starting without a system, the check takes 22 from the first file and returns 0 because the
    // second has 23.
    int16_t ks = LC_INGEN_KOORDSYS;
    EXPECT_EQ(t.LC_SjekkKoordsys(&ks), 0);
    EXPECT_EQ(ks, 22);
    const std::string logg = opptak.LoggTekst();
    EXPECT_NE(logg.find("Det er funnet filer med ulikt koordinatsystem:\n"), std::string::npos);
    EXPECT_NE(logg.find("   \"" + (tmp / "b.sos").string() + "\" : 23\n"), std::string::npos);

    EXPECT_TRUE(t.LC_SjekkVertDatum());
    std::u16string nn = u"NN2000";
    std::copy(nn.begin(), nn.end(), a->TransPar.VertDatum1);
    // A file with no vertical datum does not conflict with one that has NN2000. Only two different
    // names do.
    EXPECT_TRUE(t.LC_SjekkVertDatum());
    std::u16string nn54 = u"nn54";
    std::copy(nn54.begin(), nn54.end(), b->TransPar.VertDatum1);
    EXPECT_FALSE(t.LC_SjekkVertDatum());
    EXPECT_NE(opptak.LoggTekst().find("Det er funnet filer med ulikt VERT-DATUM:\n"), std::string::npos);

    // The common system stays with two files, follows one, and is forgotten
    // with none.
    EXPECT_EQ(t.LC_GetBase()->sFellesKoordsys, 22);
    t.LC_FrigiFilAdm(a);
    // Releasing a file does not recompute the common system by itself here; the update is called
    // after each release.
    t.LC_OppdaterFellesKoordsys();
    EXPECT_EQ(t.LC_GetBase()->sFellesKoordsys, 23);
    t.LC_FrigiFilAdm(b);
    t.LC_OppdaterFellesKoordsys();
    EXPECT_EQ(t.LC_GetBase()->sFellesKoordsys, -9999);
}

TEST_F(Base, ArgumentKontroll)
{
    EXPECT_FALSE(t.LO_TestFilpeker(nullptr, u"LC_GetFiNa"));
    ASSERT_EQ(opptak.Meldinger().size(), 1u);
    EXPECT_EQ(opptak.Meldinger()[0].nr, 1105);
    EXPECT_EQ(opptak.Meldinger()[0].etikett, u"(TestFilpeker)");
    // Only the first 15 characters are compared, up to and including the opening parenthesis.
    EXPECT_EQ(opptak.Meldinger()[0].tekst.substr(0, 15), u" LC_GetFiNa,  (");
    LC_BGR b;
    EXPECT_FALSE(t.LO_TestBgrOgFilpeker(&b, u"RxGr"));
    EXPECT_EQ(opptak.Meldinger().back().nr, 1172);
    EXPECT_EQ(opptak.Meldinger().back().tekst, u" RxGr");
    EXPECT_FALSE(t.LO_TestBgr(nullptr, u"NyGr"));
    LC_FILADM* f = nyFil("a.sos", 22);
    EXPECT_TRUE(t.LO_TestFilpeker(f, u"x"));
    EXPECT_EQ(std::u16string(t.LC_GetFiNa(f)), u16(tmp / "a.sos"));
}

TEST_F(Base, HuskBgr)
{
    TempKatalog tk;
    const fs::path p = tk / "h.sos";
    skrivFil(p, "\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 9 9\r\n.PUNKT 1:\r\n..NØ\r\n1 1\r\n"
                ".PUNKT 2:\r\n..NØ\r\n2 2\r\n.SLUTT\r\n");
    LC_FILADM* f = inkluder(t, p);
    les(t, f, 1);
    {
        CTirboHuskBgr husk(t);
        // Reading group 2 replaces group 1 in the buffer. When husk goes out of scope it reads
        // group 1 back, so both the reference and the GINFO lines are those of group 1 again.
        les(t, f, 2);
        EXPECT_EQ(t.LC_GetGi(1), u".PUNKT 2:");
    }
    LC_BGR b;
    ASSERT_TRUE(t.LC_GetCurBgr(&b));
    EXPECT_EQ(b.lNr, 1);
    EXPECT_EQ(t.LC_GetGi(1), u".PUNKT 1:");
    t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    // The index folder is named after the file with the dot as an underscore, and LC_IDX_SLETT
    // removes it on closing.
    EXPECT_FALSE(fs::exists(tk / "_idx_h_sos"));
}

TEST_F(Base, LukkingSkriverEndretGruppe)
{
    TempKatalog tk;
    const fs::path p = tk / "e.sos";
    skrivFil(p, "\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 9 9\r\n.PUNKT 1:\r\n..OBJTYPE A\r\n..NØ\r\n1 1\r\n"
                ".SLUTT\r\n");
    {
        CTirbo b;
        LC_FILADM* f = inkluder(b, p);
        les(b, f, 1);
        // The change is made in the buffer only and marks the group as changed. No write is asked
        // for here, so it is the closing that must bring it to the file.
        b.LC_PutGi(2, u"..OBJTYPE B");
        EXPECT_NE(b.LC_GetEndret(), 0);
        b.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }
    EXPECT_NE(lesFil(p).find(".PUNKT 1:\r\n..OBJTYPE B\r\n..NØ\r\n1 1\r\n"), std::string::npos);
    // Closing with LC_IDX_LAGRE leaves the index on disk for a later opening.
    EXPECT_TRUE(fs::exists(tk / "_idx_e_sos" / "Adm.Idx"));
}

} // namespace
