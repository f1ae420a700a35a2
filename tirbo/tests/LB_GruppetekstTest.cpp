// ZOZO group text: reading every kind of group, writing groups back in place
// and at the end, the filler lines, the head that grows, the limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "LC_Lagring.h"
#include "LI_IdxMerke.h"
#include "TirboTestHjelp.h"
#include "UT_Format.h"
#include "UT_Tekst.h"
#include "UT_Tegnsett.h"
#include "ZozoTestSkriver.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

class Gruppetekst : public ::testing::Test {
protected:
    void SetUp() override { installert_ = std::make_unique<CTirboTjenesterOpptak::Installert>(opptak_); }
    void TearDown() override { installert_.reset(); }

    // Copies a fixture into the temporary folder.
    fs::path kopi(const char* navn)
    {
        const fs::path mal = tmp_ / navn;
        fs::copy_file(fs::path(ZS_TESTDATA) / navn, mal);
        return mal;
    }
    // The group's lines, a whole group after them (which a change takes),
    // written as fil; the file's text.
    static std::string medHelGruppe(const fs::path& fil, std::vector<std::string> gruppe)
    {
        gruppe.insert(gruppe.end(), {".PUNKT 9:", "..OBJTYPE Hel", "..NØ", "9 9"});
        const std::string tekst = zozo(gruppe);
        skrivFil(fil, tekst);
        return tekst;
    }
    std::vector<int32_t> meldingsnr() const
    {
        std::vector<int32_t> v;
        for (const auto& m : opptak_.Meldinger())
            v.push_back(m.nr);
        return v;
    }

    CTirboTjenesterOpptak opptak_;
    std::unique_ptr<CTirboTjenesterOpptak::Installert> installert_;
    TempKatalog tmp_;
};

std::u16string gi(CTirbo& t, int16_t l)
{
    return t.LC_GetGi(l);
}

// What a group holds as the buffer has it: its GINFO lines, and each point's
// coordinates, height, KP and point information.
std::vector<std::u16string> innholdet(CTirbo& t)
{
    std::vector<std::u16string> v;
    for (int16_t l = 1; l <= t.LC_AntGi(); ++l)
        v.push_back(t.LC_GetGi(l));
    for (int32_t p = 1; p <= t.LC_AntPkt(); ++p) {
        double a = 0, n = 0;
        t.LC_GetTK(p, &a, &n);
        v.push_back(UT_Fmt(u"%.6f %.6f %.6f %d %s", n, a, t.LC_GetTH(p), static_cast<int>(t.LC_GetKp(p)),
                           t.LC_GetPi(p)));
    }
    return v;
}

class AlleGrupper : public Gruppetekst, public ::testing::WithParamInterface<const char*> {};

TEST_P(AlleGrupper, LesesRiktig)
{
    const fs::path fil = kopi(GetParam());
    CTirbo t;
    LC_FILADM* f = inkluder(t, fil);
    ASSERT_EQ(f->lAntGr, 11);
    EXPECT_EQ(f->TransPar.Koordsys, 22);
    EXPECT_DOUBLE_EQ(f->TransPar.Enhet, 0.01);
    EXPECT_DOUBLE_EQ(f->HodeOmr[0], 500000.0);
    EXPECT_DOUBLE_EQ(f->HodeOmr[3], 6700000.0);
    EXPECT_EQ(f->sZozoVersjon, 460);

    les(t, f, 0);
    EXPECT_EQ(gi(t, 1), u".HODE");
    EXPECT_EQ(gi(t, 5), u"...ORIGO-NØ 0 0");

    les(t, f, 1);
    EXPECT_EQ(t.LC_GetCurGrt()->sGrNavn, L_PUNKT);
    EXPECT_EQ(gi(t, 1), u".PUNKT 1:");
    EXPECT_EQ(std::u16string(t.LC_GetCurGrt()->szObjtype), u"Fastmerke");
    ASSERT_EQ(t.LC_AntPkt(), 1);
    EXPECT_DOUBLE_EQ(t.Nord()[0], 6600000.0);
    EXPECT_DOUBLE_EQ(t.Ost()[0], 500000.0);
    EXPECT_NEAR(t.Punkt()[0].dHoyde, 12.34, 1e-9);
    EXPECT_EQ(t.LC_GetCurGrt()->usInfo & GI_NAH, GI_NAH);

    les(t, f, 2);
    EXPECT_EQ(gi(t, 3), u"..NAVN \"Storgata øst\"");
    EXPECT_EQ(gi(t, 4), u"!en kommentar i gruppen");
    ASSERT_EQ(t.LC_AntPkt(), 3);
    EXPECT_EQ(t.Punkt()[1].sKp, 1);
    EXPECT_EQ(t.LC_GetCurGrt()->usInfo & GI_KP, GI_KP);

    les(t, f, 3);
    ASSERT_EQ(t.LC_AntPkt(), 4);
    EXPECT_NEAR(t.Punkt()[1].dHoyde, -0.25, 1e-12);
    EXPECT_EQ(t.Punkt()[2].dHoyde, -99999.0);

    les(t, f, 4);
    EXPECT_EQ(t.LC_GetCurGrt()->usInfo & (GI_REF | GI_OY_REF), GI_REF | GI_OY_REF);
    EXPECT_EQ(gi(t, 3), u"..REF :2 :3 (:5)");

    les(t, f, 7);
    EXPECT_EQ(gi(t, 3), u"..STRENG \"Æbeltoft Ørn Åre\"");

    les(t, f, 8);
    ASSERT_EQ(t.LC_AntPkt(), 2);
    ASSERT_GE(t.Punkt()[0].lPiStart, 0);
    EXPECT_EQ(std::u16string(t.Pi() + t.Punkt()[0].lPiStart), u"...HREF 12 ...KVALITET 82");
    EXPECT_EQ(t.LC_GetCurGrt()->usInfo & GI_PINFO, GI_PINFO);

    les(t, f, 10);
    EXPECT_EQ(t.LC_GetCurGrt()->usInfo & GI_NAD, GI_NAD);
    EXPECT_NEAR(t.Punkt()[0].dHoyde, -12.34, 1e-9);
    EXPECT_TRUE(opptak_.Meldinger().empty());
}

TEST_P(AlleGrupper, SkrivesTilbakeUendret)
{
    const fs::path fil = kopi(GetParam());
    const std::string foer = lesFil(fil);
    {
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        for (int32_t i = 0; i < f->lAntGr; ++i) {
            les(t, f, i);
            t.LB_LagreGruppe();
        }
        t.LC_LukkDatastrom();
        EXPECT_EQ(lesFil(fil), foer);
    }
    EXPECT_TRUE(opptak_.Meldinger().empty());
}

INSTANTIATE_TEST_SUITE_P(Tegnsett, AlleGrupper, ::testing::Values("alle_grupper.sos", "alle_grupper_iso.sos", "alle_grupper_dos.sos"));

// A UTF-8 file with a small head and the given groups (lines without ends).
const std::vector<std::string> TRE_KURVER = {
    ".KURVE 1:", "..OBJTYPE Veg", "..NØ", "100 200", "300 400",
    ".KURVE 2:", "..OBJTYPE Bekk", "..NØ", "500 600", "700 800",
    ".KURVE 3:", "..OBJTYPE Gjerde", "..NØ", "900 1000",
};

// Replaces GINFO line l of group nr and writes the group back.
void endreOgLagre(CTirbo& t, LC_FILADM* f, int32_t nr, int16_t l, const std::u16string& tekst)
{
    les(t, f, nr);
    t.LC_PutGi(l, tekst);
    t.LC_SkrivRbGruppe();
    t.LB_LagreGruppe();
    t.LC_LukkDatastrom();
}

// Reads the file into a new base and gives each group's GINFO lines and
// coordinates as text.
std::vector<std::u16string> innhold(const fs::path& fil)
{
    CTirbo t;
    LC_FILADM* f = inkluder(t, fil);
    std::vector<std::u16string> ut;
    for (int32_t i = 0; i < f->lAntGr; ++i) {
        les(t, f, i);
        std::u16string g;
        for (int16_t l = 1; l <= t.LC_AntGi(); ++l)
            g += t.LC_GetGi(l) + u"|";
        for (int32_t p = 0; p < t.LC_AntPkt(); ++p)
            g += UT_Fmt(u"%.2f %.2f %.2f|", t.Nord()[p], t.Ost()[p], t.Punkt()[p].dHoyde);
        ut.push_back(g);
    }
    return ut;
}

TEST_F(Gruppetekst, PaaPlassMedFyllLinjer)
{
    // Shortening "..OBJTYPE Veg" by n bytes leaves a gap of n bytes.
    struct Tilfelle {
        std::string gammel;
        std::u16string ny;
        std::string fyll;
    };
    const std::vector<Tilfelle> tilfeller = {
        {"..OBJTYPE Veg", u"..OBJTYPE Ve", "400 \r\n"},
        {"..OBJTYPE Veg", u"..OBJTYPE V", "400  \r\n"},
        {"..OBJTYPE Ve", u"..OBJTYPE", "400\r\n!\r\n"},
        {"..OBJTYPE Veg", u"..OBJTYPE", "400\r\n!!\r\n"},
    };
    for (const auto& tf : tilfeller) {
        const fs::path fil = tmp_ / "a.sos";
        std::vector<std::string> grupper = TRE_KURVER;
        grupper[1] = tf.gammel;
        skrivFil(fil, zozo(grupper));
        {
            CTirbo t;
            LC_FILADM* f = inkluder(t, fil);
            endreOgLagre(t, f, 1, 2, tf.ny);
        }
        const std::string s = lesFil(fil);
        EXPECT_NE(s.find(tf.fyll + ".KURVE 2:"), std::string::npos) << s;
        EXPECT_EQ(s.size(), zozo(grupper).size());
        const auto g = innhold(fil);
        ASSERT_EQ(g.size(), 4u);
        EXPECT_NE(g[1].find(tf.ny == u"..OBJTYPE" ? u"|..OBJTYPE|" : tf.ny + u"|"), std::u16string::npos);
        fs::remove_all(tmp_.sti() / "_idx_a_sos");
        fs::remove(fil);
    }
    // A gap of one whole filler line.
    const fs::path fil = tmp_ / "b.sos";
    std::vector<std::string> grupper = TRE_KURVER;
    grupper[1] = "..OBJTYPE " + std::string(77, 'x');
    skrivFil(fil, zozo(grupper));
    {
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        endreOgLagre(t, f, 1, 2, u"..OBJTYPE ");
    }
    const std::string s = lesFil(fil);
    EXPECT_NE(s.find(".KURVE 1:\r\n..OBJTYPE\r\n..NØ\r\n100 200\r\n300 400\r\n" + std::string(76, '!') +
                     "\r\n.KURVE 2:"),
              std::string::npos)
        << s;
    EXPECT_EQ(innhold(fil).size(), 4u);
}

TEST_F(Gruppetekst, ForLangGruppeFlyttesTilSlutten)
{
    const fs::path fil = tmp_ / "a.sos";
    const std::string original = zozo(TRE_KURVER);
    skrivFil(fil, original);
    {
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        const int64_t gammel = t.LI_GetGrt(f, 2)->n64SosPos;
        endreOgLagre(t, f, 2, 2, u"..OBJTYPE BekkMedMyeLengreNavn");
        const int64_t ny = t.LI_GetGrt(f, 2)->n64SosPos;
        EXPECT_GT(ny, gammel);
        // It went where .SLUTT was.
        EXPECT_EQ(static_cast<uint64_t>(ny), original.size() - 8);
        // The old text is comment lines of the same length.
        const std::string s = lesFil(fil);
        const size_t k2 = original.find(".KURVE 2:");
        const size_t k3 = original.find(".KURVE 3:");
        const std::string blank = s.substr(k2, k3 - k2);
        EXPECT_EQ(blank.find_first_not_of("!\r\n "), std::string::npos) << blank;
        EXPECT_EQ(s.substr(ny, 9), ".KURVE 2:");
        EXPECT_EQ(s.substr(s.size() - 8), ".SLUTT\r\n");
        EXPECT_EQ(f->n64AktPos, s.size() - 8);
    }
    const auto g = innhold(fil);
    ASSERT_EQ(g.size(), 4u);
    // Read anew, the moved group is the last one in the file.
    EXPECT_NE(g[3].find(u".KURVE 2:|..OBJTYPE BekkMedMyeLengreNavn|"), std::u16string::npos);
}

TEST_F(Gruppetekst, HodeSomVokserFlytterGrupper)
{
    const fs::path fil = tmp_ / "a.sos";
    skrivFil(fil, zozo(TRE_KURVER));
    const auto foer = innhold(fil);
    {
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        les(t, f, 0);
        // Long enough to need the room of two groups.
        for (int i = 0; i < 2; ++i) {
            const int16_t l = t.LC_AppGiL();
            t.LC_PutGi(l, u"..INFO \"" + std::u16string(20, u'x') + u"\"");
        }
        t.LB_LagreGruppe();
        t.LC_LukkDatastrom();
        EXPECT_GT(t.LI_GetGrt(f, 1)->n64SosPos, t.LI_GetGrt(f, 3)->n64SosPos) << lesFil(fil);
        EXPECT_GT(t.LI_GetGrt(f, 2)->n64SosPos, t.LI_GetGrt(f, 1)->n64SosPos);
    }
    const auto etter = innhold(fil);
    ASSERT_EQ(etter.size(), 4u);
    EXPECT_NE(etter[0].find(u"..INFO"), std::u16string::npos);
    // The moved groups are the same groups, in a new order in the file.
    std::vector<std::u16string> a(foer.begin() + 1, foer.end()), b(etter.begin() + 1, etter.end());
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

// The head rewritten in place keeps the bytes of the lines it still holds
// unchanged (two blanks after a name, blanks at a line's end, as the area
// update or another writer left them): a comment added, or one line
// changed, is all that differs before the filler; the comment keeps its own
// letters, and the groups after the head stay where they were.
TEST_F(Gruppetekst, HodePaaPlassBeholderLinjeneSomIkkeEndres)
{
    const std::string hode = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS  22\r\n"
                             "...ORIGO-NØ  0  0\r\n...ENHET  0.01\r\n..OMRÅDE\r\n...MIN-NØ  0  0\r\n"
                             "...MAX-NØ  100  100\r\n..INFO  \"første\"  \r\n";
    const std::string rom = std::string(44, '!') + "\r\n";
    const std::string grupper = ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n100 200\r\n300 400\r\n.SLUTT\r\n";
    struct Tilfelle {
        const char* navn;
        std::function<void(CTirbo&)> endre;
        std::string forFyll; // the text before the filler
    };
    const Tilfelle tilfeller[] = {
        {"merknad lagt til",
         [](CTirbo& t) { t.LC_PutGi(t.LC_AppGiL(), u"!Kontrollert mot kartet"); },
         hode + "!Kontrollert mot kartet\r\n"},
        {"en linje endret",
         [](CTirbo& t) { t.LC_PutGi(10, u"..INFO \"andre\""); },
         hode.substr(0, hode.find("..INFO")) + "..INFO \"andre\"\r\n"},
        {"ingenting endret", [](CTirbo&) {}, hode},
    };
    for (const Tilfelle& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        const fs::path fil = tmp_ / "hode.sos";
        const std::string foer = hode + rom + rom + grupper;
        skrivFil(fil, foer);
        {
            CTirbo t;
            LC_FILADM* f = inkluder(t, fil);
            const int64_t kurve = t.LI_GetGrt(f, 1)->n64SosPos;
            les(t, f, 0);
            tf.endre(t);
            t.LC_SkrivRbGruppe();
            t.LB_LagreGruppe();
            t.LC_LukkDatastrom();
            EXPECT_EQ(t.LI_GetGrt(f, 1)->n64SosPos, kurve);
        }
        const std::string s = lesFil(fil);
        ASSERT_EQ(s.size(), foer.size()) << s;
        EXPECT_EQ(s.substr(0, tf.forFyll.size()), tf.forFyll) << s;
        const size_t k = s.find(".KURVE 1:");
        EXPECT_EQ(s.substr(tf.forFyll.size(), k - tf.forFyll.size()).find_first_not_of("!\r\n "), std::string::npos)
            << s;
        EXPECT_EQ(s.substr(k), grupper);
        fs::remove_all(tmp_.sti() / "_idx_hode_sos");
    }
}

TEST_F(Gruppetekst, EnesteGruppeINyFilFaar200ByteFyll)
{
    const fs::path fil = tmp_ / "ny.sos";
    skrivFil(fil, zozo({}));
    {
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        ASSERT_EQ(f->lAntGr, 1);
        les(t, f, 0);
        t.LB_LagreGruppe();
        t.LC_LukkDatastrom();
    }
    const std::string s = lesFil(fil);
    const size_t hodeSlutt = s.find("...MAX-NØ 100 100\r\n") + 20;
    ASSERT_EQ(s.size(), hodeSlutt + 200 + 8);
    const std::string fyll = s.substr(hodeSlutt, 200);
    EXPECT_EQ(fyll.find_first_not_of("!\r\n"), std::string::npos) << fyll;
    EXPECT_EQ(s.substr(hodeSlutt + 200), ".SLUTT\r\n");
}

TEST_F(Gruppetekst, NyGruppeSkrivesVedSlutten)
{
    const fs::path fil = tmp_ / "a.sos";
    skrivFil(fil, zozo(TRE_KURVER));
    {
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        les(t, f, 1);  // a group to copy from
        LC_GRTAB_LINJE* g = t.LI_AppGrt(f, f->lAntGr);
        *g = *t.LI_GetGrt(f, 1);
        g->n64SosPos = -1;
        g->n64RbPos = -1;
        g->pGeo = nullptr;
        t.LC_SettBufferGruppe(f, f->lAntGr++);
        t.LC_PutSn(4);
        t.LC_SkrivRbGruppe();
        t.LB_LagreGruppe();
        t.LC_LukkDatastrom();
    }
    const auto g = innhold(fil);
    ASSERT_EQ(g.size(), 5u);
    EXPECT_EQ(g[4].substr(0, 10), u".KURVE 4:|");
}

TEST_F(Gruppetekst, AvrundingOgKoordinatnavn)
{
    const fs::path fil = tmp_ / "a.sos";
    skrivFil(fil, zozo({".KURVE 1:", "..NØH", "0 0 0", "0 0 0", "0 0 0", "0 0 0"}, "1"));
    {
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        les(t, f, 1);
        const double nord[] = {2.5, -2.5, 10, 11};
        const double hoyde[] = {2.5, -2.5, -99999, 4};
        for (int i = 0; i < 4; ++i) {
            t.Nord()[i] = nord[i];
            t.Ost()[i] = 1;
            t.Punkt()[i].dHoyde = hoyde[i];
        }
        t.LC_SkrivRbGruppe();
        t.LB_LagreGruppe();
        t.LC_LukkDatastrom();
    }
    const std::string s = lesFil(fil);
    EXPECT_NE(s.find(".KURVE 1:\r\n..NØH\r\n3 1 3\r\n-2 1 -3\r\n..NØ\r\n10 1\r\n..NØH\r\n11 1 4\r\n"),
              std::string::npos)
        << s;
}

// A group's own unit line is found wherever it stands among its lines, and
// only the whole name counts: the points are written in its unit.
TEST_F(Gruppetekst, GruppensEgenEnhet)
{
    const struct {
        std::vector<std::string> linjer;
        const char* punkt;
    } tilfeller[] = {
        {{"..ENHET 0.1"}, "20 10"},
        {{"..EIER EEE", "..ENHET 0.1"}, "20 10"},
        {{"..EIER EEE"}, "200 100"},
        {{"..ENHE 0.1"}, "200 100"},
        {{"..NAVN E", "..ENHET 0.1", "..E"}, "20 10"},
    };
    for (const auto& c : tilfeller) {
        const fs::path fil = tmp_ / "e.sos";
        std::vector<std::string> g{".PUNKT 1:"};
        g.insert(g.end(), c.linjer.begin(), c.linjer.end());
        g.insert(g.end(), {"..NØ", "0 0"});
        skrivFil(fil, zozo(g, "0.01"));
        {
            CTirbo t;
            LC_FILADM* f = inkluder(t, fil);
            les(t, f, 1);
            t.Nord()[0] = 2;
            t.Ost()[0] = 1;
            t.LC_SkrivRbGruppe();
            t.LB_LagreGruppe();
            t.LC_LukkDatastrom();
        }
        const std::string s = lesFil(fil);
        EXPECT_NE(s.find(std::string("..NØ\r\n") + c.punkt + "\r\n"), std::string::npos) << c.linjer.back() << s;
        fs::remove_all(tmp_.sti() / "_idx_e_sos");
    }
}

// Coordinates far from zero, near and past what an integer holds exactly,
// and past forty digits, are written as "%.0f" writes them.
TEST_F(Gruppetekst, StoreKoordinaterSomPrintf)
{
    const double nord[] = {-0.4, 123456789012.0, -9007199254740990.0, 9007199254740992.0, 1e17, -3.5e18,
                           7, -9, 10, -99, 100, 12345, -1000000, 99999999999, 6600000250, 5.6,
                           1e40, -2.5e45, 1.7e308};
    const int n = static_cast<int>(std::size(nord));
    const fs::path fil = tmp_ / "s.sos";
    std::vector<std::string> linjer = {".KURVE 1:", "..NØ"};
    linjer.resize(linjer.size() + static_cast<size_t>(n), "0 0");
    skrivFil(fil, zozo(linjer, "1"));
    {
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        les(t, f, 1);
        ASSERT_EQ(t.LC_AntPkt(), n);
        for (int i = 0; i < n; ++i) {
            t.Nord()[i] = nord[i];
            t.Ost()[i] = -nord[i];
        }
        t.LC_SkrivRbGruppe();
        t.LB_LagreGruppe();
        t.LC_LukkDatastrom();
    }
    std::string forventet = ".KURVE 1:\r\n..NØ\r\n";
    for (const double v : nord) {
        char b[700];
        std::snprintf(b, sizeof b, "%.0f %.0f\r\n", std::floor(v + 0.5) + 0.0, std::floor(-v + 0.5) + 0.0);
        forventet += b;
    }
    const std::string s = lesFil(fil);
    EXPECT_NE(s.find(forventet), std::string::npos) << s << "\n" << forventet;
}

TEST_F(Gruppetekst, GrenserVedLesing)
{
    struct Tilfelle {
        const char* navn;
        std::vector<std::string> grupper;
        bool slutt;
        int32_t feil;  // expected message and fault, 0 for none
    };
    const std::string lang2045 = "..INFO " + std::string(2045 - 7, 'a');
    const std::string lang2046 = "..INFO " + std::string(2046 - 7, 'a');
    const std::vector<Tilfelle> tilfeller = {
        {"linje på 2045 byte", {".PUNKT 1:", lang2045, "..NØ", "1 1"}, true, 0},
        {"linje på 2046 byte", {".PUNKT 1:", lang2046, "..NØ", "1 1"}, true, 1164},
        // The open finds no .SLUTT and refuses the file before reading it.
        {".SLUTT mangler", {".PUNKT 1:", "..NØ", "1 1"}, false, 1103},
        {"ikke gruppenavn først", {"..NØ", "1 1"}, true, 1047},
    };
    for (const auto& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        opptak_.Tom();
        const fs::path fil = tmp_ / "g.sos";
        std::string s = zozo(tf.grupper);
        if (!tf.slutt)
            s.resize(s.size() - 8);
        if (std::string(tf.navn) == "ikke gruppenavn først") {
            // A head followed by coordinates is read as the head's; put them
            // before the head instead.
            s = "\xEF\xBB\xBF..NØ\r\n1 1\r\n" + s.substr(3);
        }
        skrivFil(fil, s);
        CTirbo t;
        if (tf.feil == 0) {
            EXPECT_NO_THROW(inkluder(t, fil));
            for (const auto& m : opptak_.Meldinger())
                ADD_FAILURE() << m.nr;
        } else if (tf.feil == 1047) {
            LC_FILADM* f = t.LC_NyFilAdm(t.LC_GetBase());
            f->Navn = u16(fil);
            UT_KopierTekst(f->szVersjon, t.LC_GetVersjon(), 50);
            t.LN_InitNavn(&f->Navnetabell);
            t.LI_OpenInit(f);
            t.LI_AppGrt(f, 0);
            t.LC_SettBufferGruppe(f, 0);
            int64_t neste = 0;
            try {
                t.LB_RGru(f, 3, &neste);
                ADD_FAILURE() << "no fault";
            } catch (const CTirboFilFeil& e) {
                EXPECT_EQ(e.nr, 1047);
            }
        } else {
            // A file that is no ZOZO file is refused before it is read; a
            // reading's stop refuses the file with the stop as the reason.
            const int32_t melding = tf.feil == 1103 ? 1103 : 1101;
            try {
                inkluder(t, fil);
                ADD_FAILURE() << "no fault";
            } catch (const CTirboFilFeil& e) {
                EXPECT_EQ(e.nr, melding);
            }
            ASSERT_FALSE(opptak_.Meldinger().empty());
            EXPECT_EQ(opptak_.Meldinger().back().nr, melding);
            if (melding == 1101) {
                EXPECT_EQ(avvistVed(opptak_), tf.feil);
            }
        }
        fs::remove_all(tmp_.sti() / "_idx_g_sos");
    }
}

TEST_F(Gruppetekst, MeldingOmForLangLinje)
{
    const fs::path fil = tmp_ / "a.sos";
    skrivFil(fil, zozo({".PUNKT 1:", "..NØ", "1 1"}));
    {
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        opptak_.Tom();
        try {
            (void)f;
            t.LC_LukkDatastrom();
            std::string s = lesFil(fil);
            s.insert(s.find(".PUNKT 1:\r\n") + 11, "..INFO " + std::string(3000, 'b') + "\r\n");
            skrivFil(fil, s);
            // The text as the base knows it (another program's change would
            // be told as such).
            UT_LesFilstat(fil.u16string().c_str(), &f->Kjent);
            les(t, f, 1);
            int64_t neste = 0;
            t.LB_RGru(f, t.LI_GetGrt(f, 1)->n64SosPos, &neste);
            ADD_FAILURE() << "no fault";
        } catch (const CTirboFilFeil& e) {
            EXPECT_EQ(e.nr, 1164);
            ASSERT_EQ(opptak_.Meldinger().size(), 1u);
            const auto m = opptak_.Meldinger()[0];
            EXPECT_EQ(m.etikett, u"(LB_FyllBuffer)");
            EXPECT_NE(m.tekst.find(u", funnet linje med 3007 tegn: \"..INFO bbb"), std::u16string::npos) << std::string(m.tekst.begin(), m.tekst.end());
            EXPECT_NE(m.tekst.find(u"\" ... ??? ... \"bbbb"), std::u16string::npos);
        }
    }
}

// Another program's text over the file while the base reads a group of it
// (a copy over it: shorter, or with a line no text has, or a group's name
// line gone): the reader's stop is told as that program's change (1092, with
// why), never as a damaged file the program ends for, and the base writes
// the file no more.
TEST_F(Gruppetekst, AnnenTekstUnderLesingenSiesSomEndretAvAnnetProgram)
{
    const struct {
        const char* navn;
        std::function<std::string(const std::string&)> annen;
    } tilfeller[] = {
        {"cut before the group (1042)", [](const std::string& s) { return s.substr(0, s.find(".PUNKT 2:")); }},
        {"a line too long (1164)",
         [](const std::string& s) {
             std::string t = s;
             t.insert(t.find(".PUNKT 2:\r\n") + 11, "..INFO " + std::string(3000, 'b') + "\r\n");
             return t;
         }},
        {"a property where the group began (1047)",
         [](const std::string& s) {
             std::string t = s;
             t.replace(t.find(".PUNKT 2:"), 9, "..INFO 2:");
             return t;
         }},
    };
    const fs::path fil = tmp_ / "a.sos";
    for (const auto& c : tilfeller) {
        SCOPED_TRACE(c.navn);
        skrivFil(fil, zozo({".PUNKT 1:", "..NØ", "1 1", ".PUNKT 2:", "..NØ", "2 2"}));
        fs::remove_all(tmp_.sti() / "_idx_a_sos");
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        ASSERT_NE(f, nullptr);
        opptak_.Tom();
        t.LC_LukkDatastrom();
        skrivFil(fil, c.annen(lesFil(fil)));
        int32_t nr = 0;
        try {
            les(t, f, 1);
            int64_t neste = 0;
            t.LB_RGru(f, t.LI_GetGrt(f, 2)->n64SosPos, &neste);
            ADD_FAILURE() << "no fault";
        } catch (const CTirboFilFeil& e) {
            nr = e.nr;
        }
        EXPECT_EQ(nr, 1092);
        ASSERT_FALSE(opptak_.Meldinger().empty());
        const auto m = opptak_.Meldinger().back();
        EXPECT_EQ(m.nr, 1092);
        EXPECT_NE(m.tekst.find(u"er endret av et annet program mens filbasen leste den"), std::u16string::npos)
            << tirbotest::meldinger(opptak_);
        EXPECT_TRUE(f->bEndretUtenfra);
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    }
}

TEST_F(Gruppetekst, ForLangSkrevetLinjeKuttes)
{
    const fs::path fil = tmp_ / "a.sos";
    skrivFil(fil, zozo({".PUNKT 1:", "..NØ", "1 1"}));
    {
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        les(t, f, 1);
        // Norwegian letters take two bytes each in UTF-8: 1,500 of them are
        // more than a line may hold.
        const int16_t l = t.LC_AppGiL();
        t.LC_PutGi(l, u"..INFO " + std::u16string(1500, u'ø'));
        opptak_.Tom();
        t.LC_SkrivRbGruppe();
        t.LB_LagreGruppe();
        t.LC_LukkDatastrom();
        ASSERT_EQ(opptak_.Meldinger().size(), 1u);
        EXPECT_EQ(opptak_.Meldinger()[0].nr, 1134);
    }
    const std::string s = lesFil(fil);
    const size_t a = s.find("..INFO ");
    const size_t b = s.find("\r\n", a);
    EXPECT_LE(b - a, 2038u);
    EXPECT_EQ(s.substr(b - 6, 6), "_?????");
    EXPECT_EQ(innhold(fil).size(), 2u);  // the file reads again
}

// A UTF-8 line is coded straight into the text written: up to the longest
// line a file may hold it goes over byte for byte, one byte more and it is
// cut with a mark; the lines after it follow as they are.
TEST_F(Gruppetekst, Utf8LinjeVedGrensen)
{
    for (const size_t bytes : {2036u, 2037u, 2038u, 2039u, 2040u}) {
        const fs::path fil = tmp_ / "g.sos";
        skrivFil(fil, zozo({".PUNKT 1:", "..NØ", "1 1"}));
        // "..INFO " then two-byte letters, then ASCII to the length.
        const size_t to = (bytes - 7) / 2 - 3;
        std::u16string linje = u"..INFO " + std::u16string(to, u'\u00F8');
        linje += std::u16string(bytes - 7 - 2 * to, u'b');
        {
            CTirbo t;
            LC_FILADM* f = inkluder(t, fil);
            les(t, f, 1);
            t.LC_PutGi(t.LC_AppGiL(), linje);
            t.LC_PutGi(t.LC_AppGiL(), u"..ETTER \u00E6");
            opptak_.Tom();
            t.LC_SkrivRbGruppe();
            t.LB_LagreGruppe();
            t.LC_LukkDatastrom();
            EXPECT_EQ(opptak_.Meldinger().size(), bytes > 2038 ? 1u : 0u) << bytes;
        }
        const std::string s = lesFil(fil);
        const size_t a = s.find("..INFO ");
        const size_t b = s.find("\r\n", a);
        ASSERT_NE(b, std::string::npos);
        if (bytes > 2038) {
            EXPECT_LE(b - a, 2038u) << bytes;
            EXPECT_EQ(s.substr(b - 6, 6), "_?????");
        } else {
            EXPECT_EQ(s.substr(a, b - a), UT_TilUtf8(linje)) << bytes;
        }
        EXPECT_EQ(s.substr(b + 2, 12), "..ETTER \xc3\xa6\r\n") << bytes;
        EXPECT_EQ(innhold(fil).size(), 2u);
        fs::remove_all(tmp_.sti() / "_idx_g_sos");
    }
}

TEST_F(Gruppetekst, TohundretusenPunkter)
{
    const fs::path fil = tmp_ / "stor.sos";
    auto lag = [&](int32_t ant) {
        std::string s = zozo({});
        s.resize(s.size() - 8);
        s += ".KURVE 1:\r\n..NØ\r\n";
        for (int32_t i = 0; i < ant; ++i)
            s += std::to_string(i) + " " + std::to_string(2 * i) + "\r\n";
        s += ".SLUTT\r\n";
        skrivFil(fil, s);
        return s;
    };
    const std::string original = lag(LC_MAX_PKT);
    {
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        les(t, f, 1);
        ASSERT_EQ(t.LC_AntPkt(), LC_MAX_PKT);
        EXPECT_DOUBLE_EQ(t.Nord()[LC_MAX_PKT - 1], (LC_MAX_PKT - 1) * 0.01);
        t.LB_LagreGruppe();
        t.LC_LukkDatastrom();
    }
    EXPECT_EQ(lesFil(fil), original);
    fs::remove_all(tmp_.sti() / "_idx_stor_sos");
    lag(LC_MAX_PKT + 1);
    CTirbo t;
    try {
        inkluder(t, fil);
        ADD_FAILURE() << "no fault";
    } catch (const CTirboFilFeil& e) {
        EXPECT_EQ(e.nr, 1101);
    }
    EXPECT_EQ(avvistVed(opptak_), 1148);
}

TEST_F(Gruppetekst, SprangIPrikkNiva)
{
    const fs::path fil = tmp_ / "a.sos";
    skrivFil(fil, zozo({".PUNKT 1:", "....DYPT 1", "..NØ", "1 1"}));
    CTirbo t;
    LC_FILADM* f = inkluder(t, fil);
    EXPECT_EQ(f->sLeseFlagg & LES_ULOVLIG_SPRANG, LES_ULOVLIG_SPRANG);
    EXPECT_NE(opptak_.LoggTekst().find("Ulovlig sprang i prikk-nivå!: \".PUNKT 1: : ....DYPT 1\""),
              std::string::npos)
        << opptak_.LoggTekst();
    les(t, f, 1);
    EXPECT_EQ(t.LC_GetGi(2), u"....DYPT 1");
}

TEST_F(Gruppetekst, Lesereglene)
{
    const fs::path fil = tmp_ / "a.sos";
    skrivFil(fil, zozo({
                      ".KURVE 1:", "..NØ", "10 10 ...KP 1", "20 20",  // second line: a second KP
                      ".PUNKT", "..NØ", "1 1",                         // no serial number
                      ".FLATE 3:", "..REF", ":1 :2",                    // references on the next line
                      "(:5)",                                           // island line of its own
                      "!!!!!!", "! tekst",                              // filler skipped, comment kept
                      "..NØ", "5 5",
                      ".KURVE 4:", "..NØ", "1 1", "..OBJTYPE Feil", "2 2", // property among coordinates
                  }));
    CTirbo t;
    LC_FILADM* f = inkluder(t, fil);
    ASSERT_EQ(f->lAntGr, 5);
    const auto m = meldingsnr();
    // "20 20" continues ...KP with one value at a time: two more KPs, told
    // once for the group.
    EXPECT_EQ(std::count(m.begin(), m.end(), 1145), 1);
    // "..OBJTYPE Feil" and its continuations "2" and "2", on two lines.
    EXPECT_EQ(std::count(m.begin(), m.end(), 1144), 1);

    les(t, f, 1);
    EXPECT_EQ(t.LC_AntPkt(), 1);
    EXPECT_EQ(t.Punkt()[0].sKp, 1);
    les(t, f, 2);
    EXPECT_EQ(t.LC_GetGi(1), u".PUNKT 0:");
    les(t, f, 3);
    EXPECT_EQ(t.LC_GetGi(2), u"..REF :1 :2");
    EXPECT_EQ(t.LC_GetGi(3), u"(:5)");
    EXPECT_EQ(t.LC_GetGi(4), u"! tekst");
    EXPECT_EQ(t.LC_AntGi(), 4);
    EXPECT_EQ(t.LC_GetCurGrt()->usInfo & (GI_REF | GI_OY_REF), GI_REF | GI_OY_REF);
    les(t, f, 4);
    // The property is reported and is no coordinate pair.
    EXPECT_EQ(t.LC_AntPkt(), 1);
    const auto meldinger = opptak_.Meldinger();
    const auto it = std::find_if(meldinger.begin(), meldinger.end(), [](const auto& x) { return x.nr == 1144; });
    ASSERT_NE(it, meldinger.end());
    EXPECT_EQ(it->tekst, u"Egenskap \"..OBJTYPE Feil\" i \".KURVE 4:\" (linje 28) (2 linjer er utelatt)");
    const auto kp = std::find_if(meldinger.begin(), meldinger.end(), [](const auto& x) { return x.nr == 1145; });
    ASSERT_NE(kp, meldinger.end());
    EXPECT_EQ(kp->tekst, u" \".KURVE 1:\" pnr.: 1 (linje 13) (2 ...KP er utelatt) ");
}

// Every bad line the reading tells names the line by its number in the file,
// counted as the reader ends lines (CR LF, LF, a lone CR), on screen and in
// the log: a property among the coordinates, a second ...KP, a coordinate
// line that is no pair, a jump in the dots, a group name that is not known,
// and a group name without its serial number (a definition has none), which
// is read as 0 and told once the file is open with the first of them and
// their count.
TEST_F(Gruppetekst, DaarligeLinjerMedLinjenummer)
{
    const std::vector<std::string> grupper = {
        ".KURVE 1:", "..NØ", "1 1", "..OBJTYPE Feil", "2 2",  // 1144
        ".KURVE 2:", "..NØ", "10 10 ...KP 1", "20 20",        // 1145
        ".PUNKT 3:", "..NØ", "1 x",                           // coordinate line
        ".PUNKT 4:", "....DYPT 1", "..NØ", "1 1",             // jump in the dots
        ".UKJENT 5:", "..NØ", "1 1",                          // 1022
        ".PUNKT :", "..NØ", "3 3",                            // no serial number
        ".PUNKT", "..NØ", "4 4",                              // none either
        ".PUNKT 8:", "..NØ", "5 5",
        ".DEF", "..VEGNUMMER T6",                             // a definition has none
    };
    // The line of the file (from 1) that begins with the text, and the one
    // after it.
    const auto linjeNr = [&](const std::string& tekst) {
        const std::string hode = zozo({});
        const int hodeLinjer = static_cast<int>(std::count(hode.begin(), hode.end(), '\n')) - 1;  // .SLUTT
        const auto it = std::find(grupper.begin(), grupper.end(), tekst);
        return hodeLinjer + 1 + static_cast<int>(it - grupper.begin());
    };
    struct Slutt {
        const char* hva;
        const char* eol;
    } slutter[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
    for (const Slutt& s : slutter) {
        SCOPED_TRACE(s.hva);
        std::string tekst = zozo(grupper);
        for (size_t p = tekst.find("\r\n"); p != std::string::npos; p = tekst.find("\r\n", p + std::strlen(s.eol)))
            tekst.replace(p, 2, s.eol);
        const fs::path fil = tmp_ / (std::string("linjer-") + s.hva[0] + s.hva[1] + ".sos");
        skrivFil(fil, tekst);
        opptak_.Tom();
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        // The unknown name is no group: it goes with the group before it.
        ASSERT_EQ(f->lAntGr, 9);
        const auto linje = [&](const std::string& l) { return " (linje " + std::to_string(linjeNr(l)) + ")"; };
        const auto paaSkjerm = [&](int32_t nr) {
            std::string ut;
            for (const auto& m : opptak_.Meldinger())
                if (m.nr == nr)
                    ut += UT_TilUtf8(m.tekst) + "\n";
            return ut;
        };
        const std::string logg = opptak_.LoggTekst();
        EXPECT_NE(paaSkjerm(1144).find("Egenskap \"..OBJTYPE Feil\" i \".KURVE 1:\"" + linje("..OBJTYPE Feil")),
                  std::string::npos)
            << paaSkjerm(1144);
        EXPECT_NE(paaSkjerm(1145).find("\".KURVE 2:\" pnr.: 1" + linje("20 20")), std::string::npos)
            << paaSkjerm(1145);
        EXPECT_NE(paaSkjerm(1022).find("\".UKJENT\"" + linje(".UKJENT 5:")), std::string::npos) << paaSkjerm(1022);
        EXPECT_NE(logg.find("ZOZO-linje: \".UKJENT 5:\"" + linje(".UKJENT 5:")), std::string::npos) << logg;
        EXPECT_NE(logg.find("\".PUNKT 4: : ....DYPT 1\"" + linje("....DYPT 1")), std::string::npos) << logg;
        const std::string koord = "Ulovlig koordinatlinje: \"" + fil.string() + "\" : \".PUNKT 3:\" : \"1 x\"" +
                                  linje("1 x");
        EXPECT_NE(logg.find(koord), std::string::npos) << logg;
        EXPECT_NE(paaSkjerm(1063).find(koord), std::string::npos) << paaSkjerm(1063);
        // Without a serial number: each line in the log, the first and the
        // count on screen; read as 0.
        const std::string uten = "Gruppe uten serienummer: \"" + fil.string() + "\" : \".PUNKT :\"" + linje(".PUNKT :");
        EXPECT_NE(logg.find(uten), std::string::npos) << logg;
        EXPECT_NE(logg.find("Gruppe uten serienummer: \"" + fil.string() + "\" : \".PUNKT\"" + linje(".PUNKT") + "\n"),
                  std::string::npos)
            << logg;
        const std::string skjerm = paaSkjerm(1064);
        EXPECT_NE(skjerm.find(fil.string() + "\n" + uten + "\n(2 grupper, se loggen)"), std::string::npos) << skjerm;
        EXPECT_EQ(f->sLeseFlagg & LES_UTEN_SNR, LES_UTEN_SNR);
        les(t, f, 5);
        EXPECT_EQ(t.LC_GetGi(1), u".PUNKT 0:");
        les(t, f, 7);
        EXPECT_EQ(t.LC_GetGi(1), u".PUNKT 8:");
    }
    // Opened again from its index, the file is told about once more.
    {
        const fs::path fil = tmp_ / "linjer-CR.sos";
        CTirbo t;
        {
            LC_FILADM* f = inkluder(t, fil);
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        opptak_.Tom();
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        ASSERT_TRUE(t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &status));
        const auto m = meldingsnr();
        EXPECT_EQ(std::count(m.begin(), m.end(), 1064), 1);
        EXPECT_EQ(std::count(m.begin(), m.end(), 1144), 0) << "not read again";
    }
}

// Coordinate lines in every form a number takes, against the values they
// stand for (unit 0.01): whole numbers up to the longest read directly and
// beyond, signs, decimals, and words that are no numbers or one too many.
TEST_F(Gruppetekst, KoordinatlinjerITabell)
{
    struct Tilfelle {
        const char* linje;
        bool godtatt;
        double nord, ost;  // as written
    };
    const Tilfelle tilfeller[] = {
        {"12 34", true, 12, 34},
        {"+12 -34", true, 12, -34},
        {"-0 5", true, -0.0, 5},
        {"123456789012345 1", true, 123456789012345.0, 1},
        {"1234567890123456 -1234567890123456", true, 1234567890123456.0, -1234567890123456.0},
        {"12.5 7.25", true, 12.5, 7.25},
        {"007 08", true, 7, 8},
        {"1e3 2", false, 0, 0},
        {"5x 3", false, 0, 0},
        {"- 3", false, 0, 0},
        {"7 8 9", false, 0, 0},
    };
    std::vector<std::string> linjer;
    int snr = 1;
    for (const Tilfelle& k : tilfeller) {
        linjer.push_back(".PUNKT " + std::to_string(snr++) + ":");
        linjer.push_back("..NØ");
        linjer.push_back(k.linje);
    }
    const fs::path fil = tmp_ / "k.sos";
    skrivFil(fil, zozo(linjer));
    CTirbo t;
    LC_FILADM* f = inkluder(t, fil);
    ASSERT_EQ(f->lAntGr, static_cast<int32_t>(std::size(tilfeller)) + 1);
    for (size_t i = 0; i < std::size(tilfeller); ++i) {
        const Tilfelle& k = tilfeller[i];
        les(t, f, static_cast<int32_t>(i) + 1);
        ASSERT_EQ(t.LC_AntPkt(), k.godtatt ? 1 : 0) << k.linje;
        if (k.godtatt) {
            EXPECT_EQ(t.Nord()[0], k.nord * 0.01) << k.linje;
            EXPECT_EQ(t.Ost()[0], k.ost * 0.01) << k.linje;
        }
    }
    EXPECT_NE(f->sLeseFlagg & LES_ULOVLIG_KOORD, 0);
}

// Lines of every length around the steps the reader takes them in, all ASCII
// or with letters beyond it after the ASCII part, a zero byte inside a line,
// and a pause block whose marker stands after blanks, between lines that
// begin with '#' but mark nothing: the text read back is the text written.
TEST_F(Gruppetekst, LinjerAvAlleLengder)
{
    std::vector<std::string> linjer{".KURVE 1:"};
    std::vector<std::u16string> ventet{u".KURVE 1:"};
    for (int n = 0; n <= 20; ++n) {
        const std::string a(static_cast<size_t>(n), static_cast<char>('a' + n));
        const std::u16string a16(static_cast<size_t>(n), static_cast<char16_t>(u'a' + n));
        linjer.push_back("..NAVN \"" + a + "\"");
        ventet.push_back(u"..NAVN \"" + a16 + u"\"");
        linjer.push_back("..NAVN \"" + a + "\xC3\x86r\xC3\xB8 " + a + "\"");
        ventet.push_back(u"..NAVN \"" + a16 + u"\u00C6r\u00F8 " + a16 + u"\"");
    }
    linjer.push_back(std::string("..NAVN \"ab\0cd\"", 14));
    ventet.push_back(u"..NAVN \"ab");
    linjer.insert(linjer.end(), {"..NØ", "1 2", "3 4",
                                 ".PUNKT 2:", "..NØ", "5 6",
                                 "   #START_PAUSE_LES a", ".PUNKT 3:", "..NØ", "7 8", " #SLUTT_PAUSE_LES a",
                                 ".PUNKT 4:", "..NAVN \"#ikke\"", "..NØ", "9 10"});
    const fs::path fil = tmp_ / "l.sos";
    skrivFil(fil, zozo(linjer));
    CTirbo t;
    LC_FILADM* f = inkluder(t, fil);
    ASSERT_EQ(f->lAntGr, 4);
    les(t, f, 1);
    ASSERT_EQ(t.LC_AntGi(), static_cast<int16_t>(ventet.size()));
    for (size_t i = 0; i < ventet.size(); ++i)
        EXPECT_EQ(gi(t, static_cast<int16_t>(i + 1)), ventet[i]) << i;
    EXPECT_EQ(t.LC_AntPkt(), 2);
    les(t, f, 2);
    EXPECT_EQ(gi(t, 1), u".PUNKT 2:");
    les(t, f, 3);
    EXPECT_EQ(gi(t, 1), u".PUNKT 4:");
    EXPECT_EQ(gi(t, 2), u"..NAVN \"#ikke\"");
    EXPECT_EQ(t.Nord()[0], 9 * 0.01);
}

} // namespace

// The faults the reading counts are told once the file is open, with the
// first of them and their count, whose noun agrees with it; a fault of a
// surface's references names the surface and the line where it begins, on
// screen and in the log.
TEST_F(Gruppetekst, LesefeilTellesMedEntallOgFlertall)
{
    const std::vector<std::string> ring = {".KURVE 1:", "..OBJTYPE Grense", "..NØ", "0 0", "0 100", "100 100",
                                           "100 0", "0 0"};
    struct Tilfelle {
        int32_t nr;                       // the message
        std::vector<std::string> grupper; // after the ring
        std::string forste;               // the first fault in the log, "%s" the path, "%d" a line
        const char* linjeAv;              // the line that "%d" stands for
        const char* antall;
    };
    const std::vector<Tilfelle> tilfeller = {
        {1063, {".PUNKT 2:", "..NØ", "1 x"}, "Ulovlig koordinatlinje: \"%s\" : \".PUNKT 2:\" : \"1 x\"", "1 x",
         "(1 linje er utelatt, se loggen)"},
        {1063, {".PUNKT 2:", "..NØ", "1 x", ".PUNKT 3:", "..NØ", "2 y"},
         "Ulovlig koordinatlinje: \"%s\" : \".PUNKT 2:\" : \"1 x\"", "1 x", "(2 linjer er utelatt, se loggen)"},
        {1064, {".PUNKT :", "..NØ", "3 3"}, "Gruppe uten serienummer: \"%s\" : \".PUNKT :\"", ".PUNKT :",
         "(1 gruppe, se loggen)"},
        {1056, {".FLATE 3:", "..OBJTYPE Bygning", "..REF :1 :99 :97", "..NØ", "50 50"},
         "Snr. 99 er referert i \"%s : .FLATE 3:\", finnes ikke!", ".FLATE 3:", "(1 gruppe, se loggen)"},
        {1056,
         {".FLATE 3:", "..OBJTYPE Bygning", "..REF :1 :99", "..NØ", "50 50", ".FLATE 4:", "..OBJTYPE Bygning",
          "..REF :1", ":98", "..NØ", "50 50"},
         "Snr. 99 er referert i \"%s : .FLATE 3:\", finnes ikke!", ".FLATE 3:", "(2 grupper, se loggen)"},
    };
    int n = 0;
    for (const Tilfelle& k : tilfeller) {
        SCOPED_TRACE(k.antall);
        std::vector<std::string> grupper = ring;
        grupper.insert(grupper.end(), k.grupper.begin(), k.grupper.end());
        const std::string tekst = zozo(grupper);
        const fs::path fil = tmp_ / ("feil" + std::to_string(++n) + ".sos");
        skrivFil(fil, tekst);
        // The line's number in the file, from 1.
        const size_t pos = tekst.find("\n" + std::string(k.linjeAv) + "\r\n");
        ASSERT_NE(pos, std::string::npos);
        const auto linje = std::count(tekst.begin(), tekst.begin() + static_cast<std::ptrdiff_t>(pos) + 1, '\n') + 1;
        std::string forste = k.forste;
        forste.replace(forste.find("%s"), 2, fil.string());
        forste += " (linje " + std::to_string(linje) + ")";
        opptak_.Tom();
        CTirbo t;
        inkluder(t, fil);
        std::string skjerm;
        for (const auto& m : opptak_.Meldinger())
            if (m.nr == k.nr)
                skjerm += UT_TilUtf8(m.tekst);
        EXPECT_EQ(skjerm, fil.string() + "\n" + forste + "\n" + k.antall);
        EXPECT_NE(opptak_.LoggTekst().find(forste + "\n"), std::string::npos) << opptak_.LoggTekst();
    }
}

// A group whose reading left out some of its text (a coordinate line that
// is no pair, a property among the coordinates, a second ...KP of a point,
// GINFO lines or PINFO beyond what the buffer holds) or that has a line
// longer than the writer writes whole is not written over:
// a change of its GINFO is refused with 1166, the base keeps the group as
// it read it, and the file keeps every byte, what was left out too. The
// lines beyond the buffer are told once for the group. A group read whole
// beside it takes the change.
TEST_F(Gruppetekst, GruppeSomIkkeBleLestHelSkrivesIkkeOver)
{
    std::vector<std::string> mange = {".PUNKT 5:", "..OBJTYPE P"};
    for (int i = 0; i < LC_MAX_GINFO_LINJER + 40; ++i)
        mange.push_back("..A " + std::to_string(i));
    mange.insert(mange.end(), {"..NØ", "7 7"});
    std::vector<std::string> pinfo = {".KURVE 6:", "..OBJTYPE P"};
    for (int i = 0; i < 140; ++i)
        pinfo.insert(pinfo.end(), {"..NØ", std::to_string(i) + " 1 ...P \"" + std::string(1990, 'p') + "\""});
    const struct {
        const char* hva;
        std::vector<std::string> gruppe;
        int32_t melding;
    } rader[] = {
        {"a coordinate line that is no pair", {".KURVE 1:", "..OBJTYPE V", "..NØ", "1 1", "2 x", "3 3"}, 0},
        {"a property among the coordinates", {".KURVE 2:", "..OBJTYPE V", "..NØ", "1 1", "..NAVN \"m\"", "2 2"}, 1144},
        {"a second KP", {".PUNKT 3:", "..OBJTYPE V", "..NØ", "1 1 ...KP 1 ...KP 2"}, 1145},
        {"more GINFO lines than the buffer holds", mange, 1149},
        {"more PINFO than the buffer holds", pinfo, 1161},
        {"a line longer than a written line may be",
         {".PUNKT 7:", "..OBJTYPE P", "..NAVN \"" + std::string(2035, 'n') + "\"", "..NØ", "1 1"}, 0},
        {"a point's line with its information longer than a written line may be",
         {".PUNKT 8:", "..OBJTYPE P", "..NØ", "1 1 ...P \"" + std::string(2030, 'p') + "\""}, 0},
    };
    for (const auto& r : rader) {
        SCOPED_TRACE(r.hva);
        opptak_.Tom();
        const fs::path fil = tmp_ / "delvis.sos";
        const std::string tekst = medHelGruppe(fil, r.gruppe);
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        const auto m = meldingsnr();
        if (r.melding) {
            EXPECT_EQ(std::count(m.begin(), m.end(), r.melding), 1) << "told once";
        }
        les(t, f, 1);
        EXPECT_TRUE(t.LC_GetCurGrt()->usInfo & GI_LEST_DELVIS);
        const std::vector<std::u16string> foer = [&] {
            std::vector<std::u16string> v;
            for (int16_t l = 1; l <= t.LC_AntGi(); ++l)
                v.push_back(t.LC_GetGi(l));
            return v;
        }();
        t.LC_PutGi(2, u"..OBJTYPE Ny");
        opptak_.Tom();
        EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 0);
        ASSERT_EQ(meldingsnr(), std::vector<int32_t>{1166});
        EXPECT_NE(opptak_.Meldinger()[0].tekst.find(u"kan ikke skrives på nytt uten å miste"), std::u16string::npos)
            << u8(opptak_.Meldinger()[0].tekst);
        les(t, f, 1);
        std::vector<std::u16string> etter;
        for (int16_t l = 1; l <= t.LC_AntGi(); ++l)
            etter.push_back(t.LC_GetGi(l));
        EXPECT_EQ(etter, foer);
        // The whole group beside it.
        les(t, f, 2);
        EXPECT_FALSE(t.LC_GetCurGrt()->usInfo & GI_LEST_DELVIS);
        t.LC_PutGi(2, u"..OBJTYPE Ny");
        EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
        const std::string skrevet = lesFil(fil);
        const size_t hel = tekst.find(".PUNKT 9:");
        EXPECT_EQ(skrevet.substr(0, hel), tekst.substr(0, hel));
        EXPECT_NE(skrevet.find("..OBJTYPE Ny"), std::string::npos);
    }
}

// Every road that writes a group's text anew comes to the same refusal for a
// group whose reading left out some of its text, or folded it (point
// information of the next points with no ..NØ between, found at the first
// write): a point moved (at once or with the batch), a change written back
// by reading another group, a job's portion, a cut, a deletion by its
// change flag. Each is refused once with 1166, the base holds the group as
// read and the file keeps its bytes. A deletion of the whole group and a
// copy of it into a new group lose nothing of the file's and are taken.
TEST_F(Gruppetekst, GruppeSomIkkeBleLestHelAvvisesPaaHverVei)
{
    const struct {
        const char* hva;
        std::vector<std::string> forste, tredje;  // the points of groups 1 and 3
        bool vedLesing;                           // the reading marks them
    } varianter[] = {
        {"left out by the reading", {"1 1", "2 x", "3 3", "4 4"}, {"7 7", "8 x", "9 9"}, true},
        {"folded by the reading", {"1 1", "2 2", "3 3 ...MERKE 0", "4 4 ...MERKE 1"}, {"7 7", "8 8 ...MERKE 0", "9 9"},
         false},
    };
    for (const auto& v : varianter) {
        SCOPED_TRACE(v.hva);
        const auto linjer = [](const std::vector<std::string>& l) {
            std::string s;
            for (const std::string& x : l)
                s += x + "\r\n";
            return s;
        };
        const std::string delvis = ".KURVE 1:\r\n..OBJTYPE V\r\n..NØ\r\n" + linjer(v.forste);
        const std::string flagget = ".KURVE 3:\r\n..OBJTYPE V\r\n..GAVLO-FLAGG V Lag\r\n..NØ\r\n" + linjer(v.tredje);
        std::vector<std::string> grupper = {".KURVE 1:", "..OBJTYPE V", "..NØ"};
        grupper.insert(grupper.end(), v.forste.begin(), v.forste.end());
        grupper.insert(grupper.end(), {".KURVE 2:", "..OBJTYPE Hel", "..NØ", "5 5", "6 6", ".KURVE 3:", "..OBJTYPE V",
                                       "..GAVLO-FLAGG V Lag", "..NØ"});
        grupper.insert(grupper.end(), v.tredje.begin(), v.tredje.end());
        const std::string tekst = zozo(grupper);
        ASSERT_NE(tekst.find(delvis), std::string::npos);
        ASSERT_NE(tekst.find(flagget), std::string::npos);
        using Vei = std::function<void(CTirbo&, LC_FILADM*)>;
        const auto endre = [](CTirbo& t) { t.LC_PutGi(2, u"..OBJTYPE Ny"); };
        const struct {
            const char* hva;
            int32_t nr;  // the group left out of
            Vei vei;
            bool avvist;
        } rader[] = {
            {"a point moved, written at once", 1,
             [](CTirbo& t, LC_FILADM*) {
                 t.LC_PutTK(1, 0.5, 0.5);
                 EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 0);
             },
             true},
            {"a point moved, written with the batch", 1,
             [](CTirbo& t, LC_FILADM*) {
                 t.LC_SetIdxLagreIntervall(100);
                 t.LC_PutTK(2, 0.5, 0.5);
                 EXPECT_EQ(t.LC_WxGr(LC_SKRIV_VENT), 0);
                 EXPECT_EQ(t.LC_GetAntVentende(), 0) << "nothing waits to be tried again";
                 t.LC_SkrivEndrede();
             },
             true},
            {"written back by reading another group", 1,
             [&](CTirbo& t, LC_FILADM* f) {
                 endre(t);
                 les(t, f, 2);
             },
             true},
            {"a job's portion, the whole group beside it changed too", 1,
             [&](CTirbo& t, LC_FILADM* f) {
                 CTirboJobbSkriving jobb(t);
                 endre(t);
                 EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 0);
                 les(t, f, 2);
                 endre(t);
                 EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
                 jobb.Fullfor();
             },
             true},
            {"a cut, refused before its copy is made", 1,
             [](CTirbo& t, LC_FILADM* f) {
                 const int32_t ant = f->lAntGr;
                 LC_BGR ny;
                 EXPECT_FALSE(t.LC_DelAvsnitt(2, 2, &ny));
                 EXPECT_EQ(f->lAntGr, ant);
             },
             true},
            {"deleted by its change flag", 3,
             [](CTirbo& t, LC_FILADM*) {
                 t.LC_SetGavloModus(1);
                 EXPECT_FALSE(t.LC_DelGr());
             },
             true},
            {"deleted whole", 1, [](CTirbo& t, LC_FILADM*) { EXPECT_TRUE(t.LC_DelGr()); }, false},
            {"copied into a new group", 1,
             [](CTirbo& t, LC_FILADM* f) {
                 LC_BGR ny, kilde{f, 1};
                 int32_t snr = 0;
                 ASSERT_GE(t.LC_NyGr(f, u".KURVE", &ny, &snr), 0);
                 int16_t antGi = 0;
                 int32_t antPkt = 0;
                 uint16_t info = 0;
                 t.LC_CopyGr(&t, &kilde, false, false, &antGi, &antPkt, &info);
                 EXPECT_FALSE(info & GI_LEST_DELVIS);
                 EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
             },
             false},
        };
        for (const auto& r : rader) {
            SCOPED_TRACE(r.hva);
            const fs::path fil = tmp_ / "veier.sos";
            skrivFil(fil, tekst);
            opptak_.Tom();
            CTirbo t;
            LC_FILADM* f = inkluder(t, fil);
            les(t, f, r.nr);
            ASSERT_EQ(static_cast<bool>(t.LC_GetCurGrt()->usInfo & GI_LEST_DELVIS), v.vedLesing);
            const auto innhold = [&] { return innholdet(t); };
            const std::vector<std::u16string> foer = innhold();
            opptak_.Tom();
            r.vei(t, f);
            const auto m = meldingsnr();
            EXPECT_EQ(std::count(m.begin(), m.end(), 1166), r.avvist ? 1 : 0);
            EXPECT_EQ(std::count(m.begin(), m.end(), 1163), 0);
            if (r.avvist) {
                ASSERT_FALSE(opptak_.Meldinger().empty());
                const std::u16string tekst1166 = opptak_.Meldinger()[static_cast<size_t>(
                    std::find(m.begin(), m.end(), 1166) - m.begin())].tekst;
                EXPECT_NE(tekst1166.find(UT_Fmt(u".KURVE %d kan ikke skrives på nytt uten å miste", r.nr)),
                          std::u16string::npos)
                    << u8(tekst1166);
                les(t, f, r.nr);
                EXPECT_EQ(innhold(), foer);
            }
            t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
            const std::string skrevet = lesFil(fil);
            const std::string egen = r.nr == 1 ? delvis : flagget;
            EXPECT_EQ(skrevet.find(egen) != std::string::npos,
                      r.avvist || std::string(r.hva) == "copied into a new group");
            if (r.avvist) {
                EXPECT_EQ(skrevet.substr(0, tekst.find(".KURVE 2:")), tekst.substr(0, tekst.find(".KURVE 2:")));
            }
        }
    }
}

// A group whose reading left out some of its text is refused as well when
// the base was opened from its saved index, also one that an older program
// saved without the mark (the reading of the text at the first write tells
// it again), and a whole group beside it takes its change.
TEST_F(Gruppetekst, GruppeSomIkkeBleLestHelAvvisesOgsaaFraLagretIndeks)
{
    const std::string tekst = zozo({".KURVE 1:", "..OBJTYPE V", "..NØ", "1 1", "..NAVN \"m\"", "2 2", ".KURVE 2:",
                                    "..OBJTYPE Hel", "..NØ", "5 5", "6 6"});
    for (const bool utenMerke : {false, true}) {
        SCOPED_TRACE(utenMerke ? "saved without the mark" : "saved with the mark");
        const fs::path fil = tmp_ / "lagret.sos";
        skrivFil(fil, tekst);
        std::u16string katalog;
        {
            CTirbo t;
            LC_FILADM* f = inkluder(t, fil);
            ASSERT_TRUE(t.LI_GetGrt(f, 1)->usInfo & GI_LEST_DELVIS);
            t.LI_LagIdxKatalog(katalog, f->Navn, false);
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        const fs::path grt = fs::path(UT_TilPath(katalog)) / "Grt.Idx";
        if (utenMerke) {
            std::string b = lesFil(grt);
            uint8_t* p = reinterpret_cast<uint8_t*>(b.data()) + LC_GRTAB_STORRELSE + LC_GRT::INFO;
            LC_PutU16(p, static_cast<uint16_t>(LC_GetU16(p) & ~GI_LEST_DELVIS));
            ASSERT_TRUE(LI_MerkIgjen(b, LI_MERKET_TABELL::Grt));
            skrivFil(grt, b);
        }
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        ASSERT_TRUE(t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &status));
        // Taken from the index, not read again.
        EXPECT_EQ(static_cast<bool>(t.LI_GetGrt(f, 1)->usInfo & GI_LEST_DELVIS), !utenMerke);
        opptak_.Tom();
        les(t, f, 1);
        t.LC_PutGi(2, u"..OBJTYPE Ny");
        EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 0);
        EXPECT_EQ(meldingsnr(), std::vector<int32_t>{1166});
        les(t, f, 1);
        EXPECT_EQ(t.LC_GetGi(2), u"..OBJTYPE V");
        les(t, f, 2);
        t.LC_PutGi(2, u"..OBJTYPE Ny");
        EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
        std::string ventet = tekst;
        ventet.replace(ventet.find("..OBJTYPE Hel"), 13, "..OBJTYPE Ny");
        const std::string skrevet = lesFil(fil);
        EXPECT_EQ(skrevet.substr(0, ventet.find(".KURVE 2:")), ventet.substr(0, ventet.find(".KURVE 2:")));
        EXPECT_NE(skrevet.find("..OBJTYPE Ny"), std::string::npos);
    }
}

// A group whose text the reading took otherwise than it stands (a point's
// information folded into the point before it with no new ..NØ between, a
// property's values on its next line taken as the name again, a comment
// among the coordinates, point information after a ..NØ with no numbers,
// parts of a unit, bytes that are no UTF-8, a KP that is no number) is found
// at its first write: the text the writer would give back for it as read is
// not its text. A change of it is refused with 1166 as the groups the
// reading left out of, the log names the first line that would not come
// back, the base keeps the group as read and the file every byte; it is
// refused again at the next try and after the index is saved and taken
// again. A group read whole beside it takes the change.
TEST_F(Gruppetekst, GruppeLestAnnerledesEnnTekstenSkrivesIkkeOver)
{
    const struct {
        const char* hva;
        std::vector<std::string> gruppe;
        const char* linje;  // the first line the writer would not give back
    } rader[] = {
        {"point information folded into the point before",
         {".KURVE 1:", "..OBJTYPE V", "..NØ", "3000 3000 ...KVALITET 82 ...MERKE 0",
          "3001 3010 ...KVALITET 82 ...MERKE 1", "3002 3020 ...KVALITET 82 ...MERKE 2"},
         "3001 3010 ...KVALITET 82 ...MERKE 1"},
        {"a property's values on its next line", {".KURVE 1:", "..OBJTYPE V", "..NAVN Ola", "Nordmann", "..NØ", "1 1"},
         "Nordmann"},
        {"a comment among the coordinates", {".KURVE 1:", "..OBJTYPE V", "..NØ", "1 1", "! målt på nytt", "2 2"},
         "! målt på nytt"},
        {"point information after a ..NØ with no numbers",
         {".KURVE 1:", "..OBJTYPE V", "..NØ", "1 1 ...MERKE a", "..NØ", "...MERKE b", "2 2"}, "1 1 ...MERKE a"},
        {"a part of a unit", {".KURVE 1:", "..OBJTYPE V", "..NØ", "1 1", "2.5 2"}, "2.5 2"},
        {"a byte that is no UTF-8", {".KURVE 1:", "..OBJTYPE V", "..NAVN \"S\xF8r\"", "..NØ", "1 1"},
         "..NAVN \"S?r\""},
        {"a KP that is no number", {".KURVE 1:", "..OBJTYPE V", "..NØ", "1 1 ...KP A", "..NØ", "2 2"}, "1 1 ...KP A"},
    };
    for (const auto& r : rader) {
        SCOPED_TRACE(r.hva);
        opptak_.Tom();
        const fs::path fil = tmp_ / "foldet.sos";
        const std::string tekst = medHelGruppe(fil, r.gruppe);
        const size_t hel = tekst.find(".PUNKT 9:");
        std::u16string katalog;
        {
            CTirbo t;
            LC_FILADM* f = inkluder(t, fil);
            EXPECT_EQ(meldingsnr(), std::vector<int32_t>{}) << "the reading tells nothing";
            les(t, f, 1);
            EXPECT_FALSE(t.LC_GetCurGrt()->usInfo & GI_LEST_DELVIS);
            const std::vector<std::u16string> foer = innholdet(t);
            for (int forsok = 0; forsok < 2; ++forsok) {
                t.LC_PutGi(2, u"..OBJTYPE Ny");
                opptak_.Tom();
                EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 0);
                ASSERT_EQ(meldingsnr(), std::vector<int32_t>{1166});
                EXPECT_NE(opptak_.Meldinger()[0].tekst.find(u".KURVE 1 kan ikke skrives på nytt uten å miste"),
                          std::u16string::npos)
                    << u8(opptak_.Meldinger()[0].tekst);
                // The log tells it at the first try.
                EXPECT_EQ(opptak_.LoggTekst().find(std::string("fra linjen \"") + r.linje + "\"") != std::string::npos,
                          forsok == 0)
                    << opptak_.LoggTekst();
                les(t, f, 1);
                EXPECT_EQ(innholdet(t), foer);
                EXPECT_TRUE(t.LC_GetCurGrt()->usInfo & GI_LEST_DELVIS);
            }
            les(t, f, 2);
            t.LC_PutGi(2, u"..OBJTYPE Ny");
            EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
            t.LI_LagIdxKatalog(katalog, f->Navn, false);
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        std::string skrevet = lesFil(fil);
        EXPECT_EQ(skrevet.substr(0, hel), tekst.substr(0, hel));
        EXPECT_NE(skrevet.find("..OBJTYPE Ny"), std::string::npos);
        // Opened again from the index saved.
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        ASSERT_TRUE(t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &status));
        les(t, f, 1);
        t.LC_PutGi(2, u"..OBJTYPE Ny");
        opptak_.Tom();
        EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 0);
        EXPECT_EQ(meldingsnr(), std::vector<int32_t>{1166});
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
        EXPECT_EQ(lesFil(fil).substr(0, hel), tekst.substr(0, hel));
    }
}

// A group whose reading folded its text, read again from its text (which
// makes a group to be written back): it is found then and not written, so
// that reading another group tries nothing and tells nothing.
TEST_F(Gruppetekst, GruppeLestAnnerledesLestPaaNyttFraTekstenProvesIkke)
{
    const fs::path fil = tmp_ / "paanytt.sos";
    const std::string tekst = zozo({".KURVE 1:", "..OBJTYPE V", "..NØ", "1 1 ...MERKE 0", "2 2 ...MERKE 1",
                                    ".PUNKT 2:", "..OBJTYPE Hel", "..NØ", "9 9"});
    skrivFil(fil, tekst);
    CTirbo t;
    LC_FILADM* f = inkluder(t, fil);
    les(t, f, 1);
    const LC_BGR b{f, 1};
    opptak_.Tom();
    ASSERT_GE(t.LC_RxGr(&b, LC_LES_ZOZO, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(t.LC_GetCurGrt()->usInfo & GI_LEST_DELVIS);
    les(t, f, 2);
    EXPECT_EQ(meldingsnr(), std::vector<int32_t>{});
    t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    EXPECT_EQ(lesFil(fil), tekst);
}

// Groups whose text has other forms than the writer gives them, but whose
// words the writer gives back all of, take a change: the name line is
// written back as the text has it (without its colon, with leading zeros,
// without a number), and the rest in the writer's forms (blanks and tabs,
// parameters on the next line, a KP before the point's other information,
// a coordinate name before every point, a point without height among
// heights, the number forms, a KP of 0, lines of blanks and "!", LF line
// ends). Read again from the file written, each group holds what it held,
// but the line changed.
TEST_F(Gruppetekst, GruppeMedAndreFormerSkrives)
{
    const struct {
        const char* hva;
        std::vector<std::string> gruppe;
        const char* navnelinje;  // as written back
        const char* eol = "\r\n";
    } rader[] = {
        {"a name line without its colon", {".FLATE 3", "..OBJTYPE V", "..NØ", "1 1"}, ".FLATE 3\r\n"},
        {"a serial number with leading zeros", {".KURVE 007:", "..OBJTYPE V", "..NØ", "1 1"}, ".KURVE 007:\r\n"},
        {"a group name without a number", {".PUNKT", "..OBJTYPE V", "..NØ", "1 1"}, ".PUNKT\r\n"},
        {"blanks and tabs", {".KURVE  1:  ", "..OBJTYPE\tV", "  ..NAVN    \"a  b\"  ", "..NØ", "1\t 1  ", "2 2"},
         ".KURVE 1:\r\n"},
        {"parameters on the next line", {".FLATE 1:", "..OBJTYPE V", "..REF", ":2 :3", "(:5)", "..NØ", "1 1"},
         ".FLATE 1:\r\n"},
        {"a KP before the point's other information",
         {".KURVE 1:", "..OBJTYPE V", "..NØ", "1 1 ...KP 1 ...VINKEL 12", "..NØ", "2 2 ...KP 2", "...MERKE x"},
         ".KURVE 1:\r\n"},
        {"a coordinate name before every point", {".KURVE 1:", "..OBJTYPE V", "..NØ 1 1", "..NØ", "2 2", "..NØ 3 3"},
         ".KURVE 1:\r\n"},
        {"a point without height among heights", {".KURVE 1:", "..OBJTYPE V", "..NØH", "1 1 5", "2 2", "3 3 -7"},
         ".KURVE 1:\r\n"},
        {"number forms", {".KURVE 1:", "..OBJTYPE V", "..NØH", "+1 01 5.0", "2.00 -0 0", "3 -3. +4"},
         ".KURVE 1:\r\n"},
        {"a KP of 0", {".KURVE 1:", "..OBJTYPE V", "..NØ", "1 1 ...KP 0", "..NØ", "2 2"}, ".KURVE 1:\r\n"},
        {"lines of blanks and !", {".KURVE 1:", "..OBJTYPE V", "!!!!!!", "   ", "..NØ", "1 1", "!!!", "2 2"},
         ".KURVE 1:\r\n"},
        {"a comment among the properties", {".KURVE 1:", "..OBJTYPE V", "! målt 2026", "..NØ", "1 1"},
         ".KURVE 1:\r\n"},
        {"LF line ends", {".KURVE 1:", "..OBJTYPE V", "..NØ", "1 1", "2 2"}, ".KURVE 1:\n", "\n"},
    };
    for (const auto& r : rader) {
        SCOPED_TRACE(r.hva);
        opptak_.Tom();
        const fs::path fil = tmp_ / "former.sos";
        std::vector<std::string> grupper = r.gruppe;
        grupper.insert(grupper.end(), {".PUNKT 9:", "..OBJTYPE Hel", "..NØ", "9 9"});
        std::string tekst = zozo(grupper);
        if (std::string_view(r.eol) != "\r\n")
            for (size_t p = tekst.find("\r\n"); p != std::string::npos; p = tekst.find("\r\n", p))
                tekst.replace(p, 2, r.eol);
        skrivFil(fil, tekst);
        std::vector<std::u16string> foer;
        {
            CTirbo t;
            LC_FILADM* f = inkluder(t, fil);
            les(t, f, 1);
            ASSERT_FALSE(t.LC_GetCurGrt()->usInfo & GI_LEST_DELVIS);
            t.LC_PutGi(2, u"..OBJTYPE Ny");
            foer = innholdet(t);
            opptak_.Tom();
            EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
            EXPECT_EQ(meldingsnr(), std::vector<int32_t>{});
            t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
        }
        const std::string skrevet = lesFil(fil);
        EXPECT_NE(skrevet.find(r.navnelinje + std::string("..OBJTYPE Ny")), std::string::npos) << skrevet;
        // The group may have moved to the end of the data.
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        ASSERT_EQ(f->lAntGr, 3);
        les(t, f, 1);
        if (t.LC_GetGi(1) == u".PUNKT 9:")
            les(t, f, 2);
        EXPECT_EQ(innholdet(t), foer);
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    }
}

// Every group of the sample files, of the ZOZO files of the test data and
// of a file the benchmarks generate that the reading took whole writes
// anew: its text is what the writer gives back for it as read, whatever
// forms the text has. The file written holds every group as it held it.
TEST_F(Gruppetekst, VanligeGrupperSkrivesAlle)
{
    const fs::path rot = fs::path(ZS_TESTDATA) / ".." / "..";
    std::vector<fs::path> filer;
    lagZozoFil(tmp_ / "generert.sos", 3000);
    filer.push_back(tmp_ / "generert.sos");
    for (const char* mappe : {"sample", "tirbo/testdata", "pruvik/testdata", "editor", "fuzz/corpus"})
        for (const auto& e : fs::recursive_directory_iterator(rot / mappe)) {
            std::string ext = e.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
            if (e.is_regular_file() && ext == ".sos")
                filer.push_back(e.path());
        }
    std::sort(filer.begin() + 1, filer.end());
    ASSERT_GE(filer.size(), 20u);
    int32_t skrevne = 0, delvis = 0;
    std::set<int16_t> slag;
    for (const fs::path& kilde : filer) {
        SCOPED_TRACE(kilde.string());
        const fs::path fil = tmp_ / "vanlig.sos";
        fs::remove_all(tmp_ / "_idx_vanlig_sos");
        fs::copy_file(kilde, fil, fs::copy_options::overwrite_existing);
        // The groups in the order of their text, which a group moved to
        // the end changes.
        std::vector<std::vector<std::u16string>> foer, etter;
        {
            CTirbo t;
            LC_FILADM* f = nullptr;
            int16_t status = 0;
            if (!t.LC_OpenSos(u16(fil), LC_IDX_BYGG, 0, &f, &status))
                continue;
            t.LC_SetIdxLagreIntervall(100000);
            for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
                const LC_BGR b{f, nr};
                if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                    continue;
                foer.push_back(innholdet(t));
                if (t.LC_GetCurGrt()->usInfo & GI_LEST_DELVIS) {
                    ++delvis;
                    continue;
                }
                slag.insert(t.LC_GetCurGrt()->sGrNavn);
                opptak_.Tom();
                t.LC_SetEndret(1);
                EXPECT_EQ(t.LC_WxGr(LC_SKRIV_VENT), 1) << u8(t.LC_GetGi(1)) << "\n" << opptak_.LoggTekst();
                EXPECT_EQ(std::count(meldingsnr().begin(), meldingsnr().end(), 1166), 0);
                ++skrevne;
            }
            t.LC_SkrivEndrede();
            t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
        }
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
            const LC_BGR b{f, nr};
            if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
                etter.push_back(innholdet(t));
        }
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
        std::sort(foer.begin(), foer.end());
        std::sort(etter.begin(), etter.end());
        EXPECT_EQ(etter, foer);
    }
    std::printf("%zu files, %d groups written, %d read in part\n", filer.size(), skrevne, delvis);
    EXPECT_GT(skrevne, 1000);
    // Groups of every kind.
    for (const int16_t s : {L_PUNKT, L_LINJE, L_KURVE, L_BUE, L_BUEP, L_SIRKEL, L_SVERM, L_TEKST, L_FLATE})
        EXPECT_TRUE(slag.contains(s)) << s;
}
