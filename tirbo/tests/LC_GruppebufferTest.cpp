// The group buffer: reading in both modes, writing back with the pending
// batch, the change flag by mode and kind, refusals, and groups made, copied,
// deleted and stepped through.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <random>
#include <tuple>

#include <functional>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "GmlTestDokument.h"
#include "LasTestSkriver.h"
#include "TirboTestHjelp.h"
#include "UtmSoner.h"
#include "UT_Format.h"
#include "UT_Prosess.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

class Buffer : public ::testing::Test {
protected:
    void SetUp() override { fil = tmp / "B.sos"; }
    LC_FILADM* aapne(const std::vector<std::string>& grupper, const std::vector<std::string>& hode = {})
    {
        skrivFil(fil, zozo(grupper, "0.01", hode));
        return inkluder(t, fil);
    }
    int16_t rx(LC_FILADM* f, int32_t nr, int16_t modus = LC_LES_RB)
    {
        const LC_BGR bgr{f, nr};
        return t.LC_RxGr(&bgr, modus, &gi, &pkt, &info);
    }
    std::u16string gp(std::u16string_view navn)
    {
        const char16_t* v = t.LC_FinnGP(navn);
        return v ? v : u"<null>";
    }
    std::vector<int32_t> meldinger() const
    {
        std::vector<int32_t> v;
        for (const auto& m : opptak.Meldinger())
            v.push_back(m.nr);
        return v;
    }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    TempKatalog tmp;
    fs::path fil;
    CTirbo t;
    int16_t gi = 0;
    int32_t pkt = 0;
    uint16_t info = 0;
};

const std::vector<std::string> TO_KURVER = {
    ".KURVE 1:", "..OBJTYPE Veg", "..NØ", "100 200", "300 400",
    ".KURVE 2:", "..OBJTYPE Bekk", "..NØ", "500 600", "700 800",
};

TEST_F(Buffer, LesemodusOgUlagredeEndringer)
{
    LC_FILADM* f = aapne(TO_KURVER);
    ASSERT_EQ(rx(f, 1), L_KURVE);
    EXPECT_EQ(gi, 2);
    EXPECT_EQ(pkt, 2);
    t.LC_PutGP(u"..OBJTYPE", u"Sti", nullptr);
    EXPECT_EQ(t.LC_GetEndret(), 2);
    // Mode 0 of the same group: written back first, nothing read.
    ASSERT_EQ(rx(f, 1), L_KURVE);
    EXPECT_EQ(t.LC_GetEndret(), 0);
    EXPECT_EQ(gp(u"..OBJTYPE"), u"Sti");
    // Mode 1 of the same group: the change is dropped and the text read.
    t.LC_PutGP(u"..OBJTYPE", u"Jernbane", nullptr);
    t.LC_SetIdxLagreIntervall(100);
    ASSERT_EQ(rx(f, 1, LC_LES_ZOZO), L_KURVE);
    EXPECT_EQ(gp(u"..OBJTYPE"), u"Sti");
    EXPECT_EQ(t.LC_GetEndret(), 2);
    // Outside the table: an empty buffer.
    for (int32_t nr : {-1, 3, 100}) {
        opptak.Tom();
        EXPECT_EQ(rx(f, nr), -1);
        EXPECT_EQ(gi, 0);
        EXPECT_EQ(pkt, 0);
        LC_BGR bgr;
        EXPECT_FALSE(t.LC_GetCurBgr(&bgr));
    }
}

TEST_F(Buffer, SkjulteGrupperIModus0)
{
    LC_FILADM* f = aapne({".KURVE 1:", "..OBJTYPE Veg", "..GAVLO-FLAGG S Lag", "..NØ", "1 1",
                          ".KURVE 2:", "..OBJTYPE Bekk", "..NØ", "5 6"});
    const LC_BGR g1{f, 1};
    for (int16_t modus : {0, 1, 2, 3}) {
        SCOPED_TRACE(modus);
        t.LC_SetGavloModus(modus);
        const bool synlig = modus != 0;
        EXPECT_EQ(rx(f, 1) == L_KURVE, synlig);
        int16_t a = -7;
        int32_t p = -7;
        uint16_t i = 0;
        EXPECT_EQ(t.LC_GetGrParaBgr(&g1, &a, &p, &i), L_KURVE);
        EXPECT_EQ(a, synlig ? 3 : 0);
        EXPECT_EQ(std::u16string(t.LC_GetObjtypeBgr(&g1)), synlig ? u"Veg" : u"");
        LC_BGR b;
        t.LC_InitNextBgr(&b);
        std::vector<int32_t> nr;
        while (t.LC_NextBgr(&b, false))
            nr.push_back(b.lNr);
        EXPECT_EQ(nr, synlig ? (std::vector<int32_t>{0, 1, 2}) : (std::vector<int32_t>{0, 2}));
    }
}

TEST_F(Buffer, EndringsflaggEtterModusOgEndring)
{
    // The first letter after reading (kind 0), changing (1) and deleting (2)
    // in every mode, for the flags V and N.
    struct Tilfelle {
        int16_t modus;
        int16_t endring;
        const char16_t* fraV;
        const char16_t* fraN;
    };
    const Tilfelle tabell[] = {
        {0, 0, u"V 55", u"N 55"}, {0, 1, u"E 55", u"N 55"}, {0, 2, u"S 55", u"S 55"},
        {1, 0, u"V 55", u"N 55"}, {1, 1, u"E 55", u"N 55"}, {1, 2, u"S 55", u"S 55"},
        {2, 0, u"V 55", u"N 55"}, {2, 1, u"V 55", u"N 55"}, {2, 2, u"S 55", u"S 55"},
        {3, 0, u"V 55", u"N 55"}, {3, 1, u"V 55", u"N 55"}, {3, 2, u"S 55", u"S 55"},
    };
    LC_FILADM* f = aapne({".KURVE 1:", "..GAVLO-FLAGG V 55", "..NØ", "1 1", ".KURVE 2:", "..GAVLO-FLAGG N 55",
                          "..NØ", "1 1"});
    for (const auto& tf : tabell) {
        SCOPED_TRACE(UT_TilUtf8(UT_Fmt(u"modus %hd endring %hd", tf.modus, tf.endring)));
        t.LC_SetGavloModus(tf.modus);
        for (int32_t nr : {1, 2}) {
            rx(f, nr);
            t.LC_SetGavloFlagg(tf.endring);
            EXPECT_EQ(gp(u"..GAVLO-FLAGG"), nr == 1 ? tf.fraV : tf.fraN);
            const uint16_t inf = t.LC_GetCurGrt()->usInfo;
            EXPECT_TRUE(inf & GI_GAVLO);
            EXPECT_EQ((inf & GI_SLETTA) != 0, tf.endring == 2);
            // Only the kinds that write the line mark a change.
            const bool skrevet = tf.endring == 2 || (tf.endring == 1 && tf.modus <= 1);
            EXPECT_EQ(t.LC_GetEndret() == 2, skrevet);
            // Back as in the file (in mode 1, where S is visible).
            t.LC_SetEndret(0);
            const int16_t m = t.LC_SetGavloModus(1);
            rx(f, nr, LC_LES_ZOZO);
            t.LC_SetEndret(0);
            t.LC_SetGavloModus(m);
        }
    }
    // R and H are read-only; a group without the line has no flag bits.
    rx(f, 1);
    t.LC_PutGP(u"..GAVLO-FLAGG", u"R 55", nullptr);
    t.LC_SetGavloFlagg(LC_FLAGG_LEST);
    EXPECT_TRUE(t.LC_GetCurGrt()->usInfo & GI_READ_ONLY);
    int16_t l = 2;
    t.LC_GetGP(u"..GAVLO-FLAGG", &l, t.LC_AntGi());
    t.LC_DelGiL(l, 1);
    t.LC_SetGavloFlagg(LC_FLAGG_LEST);
    EXPECT_FALSE(t.LC_GetCurGrt()->usInfo & (GI_READ_ONLY | GI_GAVLO));
}

TEST_F(Buffer, SkrivingNektesOgLagres)
{
    LC_FILADM* f = aapne({".KURVE 1:", "..GAVLO-FLAGG R Lag", "..NØ", "1 1", ".KURVE 2:", "..NØ", "1 1"});
    t.LC_SetGavloModus(0);
    rx(f, 1);
    t.LC_PutGP(u"..OBJTYPE", u"Veg", nullptr);
    EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 0);
    EXPECT_EQ(meldinger(), std::vector<int32_t>{1034});
    EXPECT_EQ(t.LC_GetEndret(), 2);
    // Reading another group reports that the change could not be kept.
    rx(f, 2);
    EXPECT_EQ(meldinger(), (std::vector<int32_t>{1034, 1034, 1163}));
    // In mode 1 the read-only group is written.
    t.LC_SetGavloModus(1);
    rx(f, 1);
    t.LC_PutGP(u"..OBJTYPE", u"Veg", nullptr);
    EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
    EXPECT_NE(lesFil(fil).find("..OBJTYPE Veg\r\n"), std::string::npos) << lesFil(fil);
}

TEST_F(Buffer, VentendeSkrivingerMedIntervall)
{
    std::vector<std::string> g;
    for (int i = 1; i <= 6; ++i)
        for (const std::string& l : {".PUNKT " + std::to_string(i) + ":", std::string("..NØ"), std::string("1 1")})
            g.push_back(l);
    LC_FILADM* f = aapne(g);
    t.LC_SetIdxLagreIntervall(3);
    for (int32_t nr = 1; nr <= 3; ++nr) {
        rx(f, nr);
        t.LC_PutGP(u"..OBJTYPE", UT_Fmt(u"T%ld", nr), nullptr);
        t.LC_WxGr(LC_SKRIV_VENT);
        EXPECT_EQ(t.LC_GetAntVentende(), nr);
        EXPECT_EQ(t.LI_GetBtNr(f, nr, 0), 1);
    }
    EXPECT_EQ(lesFil(fil).find("..OBJTYPE T1"), std::string::npos);
    rx(f, 4);
    t.LC_PutGP(u"..OBJTYPE", u"T4", nullptr);
    t.LC_WxGr(LC_SKRIV_VENT);
    EXPECT_EQ(t.LC_GetAntVentende(), 0);
    const std::string s = lesFil(fil);
    for (const char* tt : {"T1", "T2", "T3", "T4"})
        EXPECT_NE(s.find(std::string("..OBJTYPE ") + tt + "\r\n"), std::string::npos) << tt;
    for (int32_t nr = 1; nr <= 4; ++nr)
        EXPECT_EQ(t.LI_GetBtNr(f, nr, 0), 0);
    // The buffer holds the group written last.
    LC_BGR b;
    ASSERT_TRUE(t.LC_GetCurBgr(&b));
    EXPECT_EQ(b.lNr, 4);
}

TEST_F(Buffer, VentendeGruppeSomBlirSlettetNaarTeksten)
{
    LC_FILADM* f = aapne({".KURVE 1:", "..GAVLO-FLAGG V Lag", "..NØ", "1 1"});
    t.LC_SetGavloModus(0);
    t.LC_SetIdxLagreIntervall(100);
    rx(f, 1);
    t.LC_PutGP(u"..GAVLO-FLAGG", u"S Lag", nullptr);
    t.LC_WxGr(LC_SKRIV_VENT);
    EXPECT_EQ(t.LC_GetAntVentende(), 1);
    t.LC_SkrivEndrede();
    EXPECT_NE(lesFil(fil).find("..GAVLO-FLAGG S Lag\r\n"), std::string::npos);
    EXPECT_EQ(t.LI_GetBtNr(f, 1, 0), 0);
}

TEST_F(Buffer, KoordinaterRundesTilEnheten)
{
    LC_FILADM* f = aapne({".KURVE 1:", "..NØH", "100 200 5", "300 400 7"});
    rx(f, 1);
    t.LC_PutTK(1, 2.004, 1.006);
    t.LC_PutTH(2, 0.0749);
    t.LC_WxGr(LC_SKRIV_NAA);
    double a = 0, n = 0;
    t.LC_GetTK(1, &a, &n);
    EXPECT_DOUBLE_EQ(a, 2.0);
    EXPECT_DOUBLE_EQ(n, 1.01);
    EXPECT_DOUBLE_EQ(t.LC_GetTH(2), 0.07);
    EXPECT_NE(lesFil(fil).find("101 200 5\r\n300 400 7\r\n"), std::string::npos);
}

// A group whose ring-buffer record is larger than the records gathered for
// one write (a long line, its points with heights, point information and a
// KP here and there) is read back from the ring buffer as it was written.
TEST_F(Buffer, StorGruppeLesesTilbakeFraRingbufferet)
{
    LC_FILADM* f = aapne(TO_KURVER);
    LC_BGR b;
    int32_t snr = 0;
    ASSERT_EQ(t.LC_NyGr(f, u"KURVE", &b, &snr), L_KURVE);
    t.LC_PutGi(t.LC_AppGiL(), u"..OBJTYPE Lang");
    // 48 bytes a point: several times what is gathered before a write.
    const int32_t n = 70000;
    ASSERT_EQ(t.LC_AppKoL(n), n);
    for (int32_t i = 1; i <= n; ++i) {
        t.LC_PutTK(i, 500000.0 + i * 0.37, 6600000.0 - i * 0.21);
        if (i % 7 == 0)
            t.LC_PutTH(i, i * 0.01);
        if (i % 1000 == 0)
            t.LC_PutKp(i, 3);
        if (i % 4999 == 0) {
            ASSERT_TRUE(t.LC_PutPi(i, u"...TEKST \"p\""));
        }
    }
    ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
    // What the buffer holds once written (its coordinates in the unit).
    std::vector<double> ost(static_cast<size_t>(n)), nord(ost.size()), hoyde(ost.size());
    std::vector<int32_t> kp(ost.size());
    std::vector<std::u16string> pi(ost.size());
    for (int32_t i = 1; i <= n; ++i) {
        const size_t k = static_cast<size_t>(i - 1);
        t.LC_GetTK(i, &ost[k], &nord[k]);
        hoyde[k] = t.LC_GetTH(i);
        kp[k] = t.LC_GetKp(i);
        const char16_t* p = t.LC_GetPi(i);
        pi[k] = p ? p : u"";
    }
    ASSERT_GE(rx(f, 1), 0);
    ASSERT_EQ(rx(f, b.lNr), L_KURVE);
    ASSERT_EQ(pkt, n);
    EXPECT_EQ(gp(u"..OBJTYPE"), u"Lang");
    int32_t feil = 0;
    for (int32_t i = 1; i <= n && feil < 5; ++i) {
        const size_t k = static_cast<size_t>(i - 1);
        double a = 0, no = 0;
        t.LC_GetTK(i, &a, &no);
        const char16_t* p = t.LC_GetPi(i);
        const bool lik = a == ost[k] && no == nord[k] && t.LC_GetTH(i) == hoyde[k] && t.LC_GetKp(i) == kp[k] &&
                         std::u16string(p ? p : u"") == pi[k];
        EXPECT_TRUE(lik) << "point " << i;
        feil += lik ? 0 : 1;
    }
}

// ---------------------------------------------------------------------------
// Making, copying, deleting and stepping.

TEST_F(Buffer, NyGruppe)
{
    LC_FILADM* f = aapne(TO_KURVER, {"..GAVLO-LAG \"Mitt lag\""});
    LC_BGR b;
    int32_t snr = 0;
    EXPECT_EQ(t.LC_NyGr(f, u"kurve", &b, &snr), L_KURVE);
    EXPECT_EQ(snr, 3);
    EXPECT_EQ(b.lNr, 3);
    EXPECT_EQ(t.LC_GetGi(1), u".KURVE 3:");
    EXPECT_EQ(t.LC_GetGi(2), u"..GAVLO-FLAGG N \"Mitt lag\"");
    EXPECT_EQ(t.LC_GetEndret(), 2);
    t.LC_AppKoL();
    t.LC_PutTK(1, 5, 6);
    // An unknown group name makes a curve.
    EXPECT_EQ(t.LC_NyGr(f, u"..ukjent", &b, &snr), L_KURVE);
    EXPECT_EQ(snr, 4);
    EXPECT_EQ(t.LC_GetGi(1), u".KURVE 4:");
    t.LC_SetNyIdentitet(true);
    EXPECT_EQ(t.LC_NyGr(f, u".PUNKT", &b, &snr), L_PUNKT);
    EXPECT_EQ(t.LC_GetGi(2), u"..IDENT");
    EXPECT_EQ(t.LC_GetGi(3), u"...NAVNEROM \"urn:zozoskimra:lokalid\"");
    const std::u16string lokalid(t.LC_FinnGP(u"...LOKALID"));
    EXPECT_TRUE(UT_ErUuid(lokalid)) << UT_TilUtf8(lokalid);
    t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    const std::string s = lesFil(fil);
    EXPECT_NE(s.find(".KURVE 3:\r\n..GAVLO-FLAGG N \"Mitt lag\"\r\n..NØ\r\n600 500\r\n"), std::string::npos) << s;
}

// The free-space answer of the tests below, the path it was asked for and
// how many times it was asked. With fyll, the disk fills as the file's text
// and ring buffer reach it: the answer is ledig less what fyll gives. With
// ventende, ledig is what is left once what ventende gives is on the disk:
// the answer is that much more.
struct LedigPlass {
    static inline int svar = 0;
    static inline uint64_t ledig = 0;
    static inline std::u16string spurt;
    static inline int antall = 0;
    static inline std::function<uint64_t()> fyll;
    static inline std::function<uint64_t()> ventende;
    static int Svar(const char16_t* sti, uint64_t* ut)
    {
        spurt = sti;
        ++antall;
        if (svar == 0)
            *ut = ledig + (ventende ? ventende() : 0) - (fyll ? std::min(ledig, fyll()) : 0);
        return svar;
    }
};

// Every new group is checked, from the figure asked last: a figure that,
// less what the file has grown since, is below the limit is asked again at
// each group (each below it reports 1093); one well above the limit is asked
// once for groups made one after the other.
TEST_F(Buffer, NyGruppeSporOmLedigPlass)
{
    LC_FILADM* f = aapne(TO_KURVER);
    // The figures below are what the disk has left once the ring buffer's
    // records gathered for writing (those of the new groups) are on it.
    LedigPlass::ventende = [&] { return f->n64NesteLedigRbPos - std::min(f->n64NesteLedigRbPos, f->n64RbHelTil); };
    opptak.Tom();
    struct Tilfelle {
        int svar;  // 0: the space is known
        uint64_t ledig;
        bool meldt;
        int spurt;  // times asked for the three groups
    };
    const Tilfelle tilfeller[] = {
        {0, 1000000, true, 3},
        {0, 23999999, true, 3},
        {0, 24000000, false, 3},
        {0, 500000000, false, 1},
        {1, 0, false, 1},  // the system cannot tell
    };
    for (const Tilfelle& c : tilfeller) {
        // A new answer makes the figure asked before it old.
        const UT_LedigPlassSvar forrige = UT_SettLedigPlassSvar(&LedigPlass::Svar);
        LedigPlass::svar = c.svar;
        LedigPlass::ledig = c.ledig;
        LedigPlass::antall = 0;
        for (int i = 0; i < 3; ++i) {
            LedigPlass::spurt.clear();
            LC_BGR b;
            int32_t snr = 0;
            EXPECT_EQ(t.LC_NyGr(f, u"KURVE", &b, &snr), L_KURVE) << c.ledig;
            if (i == 0 || c.meldt) {
                EXPECT_EQ(LedigPlass::spurt, f->Navn) << c.ledig;
            }
        }
        EXPECT_EQ(LedigPlass::antall, c.spurt) << c.ledig;
        const auto m = opptak.Meldinger();
        EXPECT_EQ(m.size(), c.meldt ? 3u : 0u) << c.ledig;
        for (const auto& melding : m) {
            EXPECT_EQ(melding.nr, 1093);
            EXPECT_EQ(melding.etikett, u"(LB_NyGr)");
            EXPECT_EQ(melding.tekst, f->Navn);
        }
        opptak.Tom();
        UT_SettLedigPlassSvar(forrige);
    }
    LedigPlass::ventende = nullptr;
    EXPECT_EQ(f->lAntGr, 3 + 3 * static_cast<int32_t>(std::size(tilfeller)));
}

// A file read into the base on a disk with less than 24 MB free is told so
// once, not at each of its groups: a GML document of 60 features built into
// its work file, a vector data set of as many, a ZOZO file. A group made
// after the reading is told as ever.
TEST_F(Buffer, LitenDiskMeldesEnGangVedInnlesing)
{
    std::string geojson = "{\"type\":\"FeatureCollection\",\"features\":[";
    for (int i = 0; i < 60; ++i)
        geojson += std::string(i ? "," : "") + "{\"type\":\"Feature\",\"properties\":{\"navn\":\"P" +
                   std::to_string(i) + "\"},\"geometry\":{\"type\":\"Point\",\"coordinates\":[" +
                   std::to_string(10 + i) + ",60]}}";
    geojson += "]}";
    std::vector<std::string> kurver;
    for (int i = 1; i <= 60; ++i)
        kurver.insert(kurver.end(), {".KURVE " + std::to_string(i) + ":", "..OBJTYPE Veg", "..NØ", "100 200", "300 400"});
    struct Tilfelle {
        const char* navn;
        std::string fil;
        std::string innhold;
    };
    const Tilfelle tilfeller[] = {
        {"GML", "d.gml", gmltest::dok(gmltest::punkterOgLinjer(30, 3, {".25", ".5", ".5", ".25"}))},
        {"GeoJSON", "d.geojson", geojson},
        {"ZOZO", "d.sos", zozo(kurver)},
    };
    const UT_LedigPlassSvar forrige = UT_SettLedigPlassSvar(&LedigPlass::Svar);
    LedigPlass::svar = 0;
    LedigPlass::ledig = 1000000;
    for (const Tilfelle& c : tilfeller) {
        SCOPED_TRACE(c.navn);
        const fs::path sti = tmp / c.fil;
        skrivFil(sti, c.innhold);
        CTirbo b;
        CTbSkjemaHandler h(&b);
        GmlValg valg;
        valg.DoSchema = false;
        CTbGmlFil drv(&h, &valg);
        opptak.Tom();
        LC_FILADM* f = nullptr;
        int16_t st = 0;
        const int16_t ok = std::string(c.navn) == "GML"    ? b.LC_OpenGml(&drv, u16(sti), LC_IDX_BYGG, 0, &f, &st)
                           : std::string(c.navn) == "ZOZO" ? b.LC_OpenSos(u16(sti), LC_IDX_BYGG, 0, &f, &st)
                                                           : b.LC_OpenOgr(u16(sti), LC_IDX_BYGG, 0, &f, &st);
        ASSERT_EQ(ok, 1) << st;
        EXPECT_GT(f->lAntGr, 60);
        EXPECT_EQ(meldinger(), std::vector<int32_t>{1093});
        if (std::string(c.navn) != "GeoJSON") {
            opptak.Tom();
            LC_BGR ny;
            int32_t snr = 0;
            ASSERT_GE(b.LC_NyGr(f, u".KURVE", &ny, &snr), 0);
            EXPECT_EQ(meldinger(), std::vector<int32_t>{1093});
        }
        b.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
    }
    UT_SettLedigPlassSvar(forrige);
}

// A vector data set read through OGR and a point cloud, which the base
// never writes back: every edit of them is refused where it is made, with
// why (a value, a point moved, the head, a new group, a deletion), the
// group is as the file has it and nothing more is said at the next read;
// the file is byte for byte as it was, and a new opening has no change.
TEST_F(Buffer, FilLestGjennomOgrEllerSomPunktskyEndresIkke)
{
    const std::string geojson = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"NAVN":"Sti 1 øst"},"geometry":{"type":"LineString","coordinates":[[10,60],[10.5,60.5]]}},
{"type":"Feature","properties":{"NAVN":"Sti 2"},"geometry":{"type":"LineString","coordinates":[[11,60],[11.5,60.5]]}}]})";
    TLas sky;
    for (uint64_t i = 0; i < 10; ++i)
        sky.punkter.push_back(lagPunkt(i, 0, sky));
    const std::vector<uint8_t> las = lagLas(sky);
    struct Tilfelle {
        const char* navn;
        std::string fil, innhold;
        const char16_t* hvorfor;
    };
    const Tilfelle tilfeller[] = {
        {"GeoJSON", "Turkart.geojson", geojson,
         u" er lest inn gjennom GDAL/OGR, og programmet skriver ikke slike filer.\n"},
        {"LAS", "Sky.las", std::string(las.begin(), las.end()),
         u" er en punktsky lest inn fra LAS, og programmet skriver ikke slike filer.\n"},
    };
    struct Endring {
        const char* navn;
        int32_t gruppe;
        std::function<bool(CTirbo&)> gjor; // true when the base took it
        int32_t melding;
        const char16_t* utfall; // what became of the change, after the reason
    };
    const Endring endringer[] = {
        {"value", 1,
         [](CTirbo& t) {
             t.LC_PutGi(t.LC_AppGiL(), u"..NAVN \"Sti 1 vest\"");
             return t.LC_WxGr(LC_SKRIV_VENT) == 1;
         },
         1178, u"er ikke lagret; gruppen er som i filen."},
        {"point moved", 1,
         [](CTirbo& t) {
             double e = 0, n = 0;
             t.LC_GetTK(1, &e, &n);
             t.LC_PutTK(1, e + 1, n + 1);
             return t.LC_WxGr(LC_SKRIV_NAA) == 1;
         },
         1178, u"er ikke lagret; gruppen er som i filen."},
        {"head", 0,
         [](CTirbo& t) {
             t.LC_PutGi(t.LC_AppGiL(), u"..EIER \"Oss\"");
             return t.LC_WxGr(LC_SKRIV_NAA) == 1;
         },
         1178, u"Endringen av filhodet er ikke lagret; hodet er som i filen."},
        {"new group", 1,
         [&](CTirbo& t) {
             LC_FILADM* f = nullptr;
             LC_BGR ny;
             int32_t snr = 0;
             return t.LC_GetCurFil(&f) && t.LC_NyGr(f, u".PUNKT", &ny, &snr) >= 0;
         },
         1178, u"Den nye gruppen er ikke laget."},
        {"deleted", 1, [](CTirbo& t) { return t.LC_DelGr(); }, 1178, u"er ikke slettet."},
    };
    for (const Tilfelle& c : tilfeller) {
        const fs::path sti = tmp / c.fil;
        skrivFil(sti, c.innhold);
        for (const Endring& e : endringer) {
            SCOPED_TRACE(std::string(c.navn) + ", " + e.navn);
            std::error_code ec;
            fs::remove_all(tmp / ("_idx_" + sti.stem().string() + "_" + sti.extension().string().substr(1)), ec);
            const auto aapne = [&](CTirbo& b) {
                LC_FILADM* f = nullptr;
                int16_t st = 0;
                const bool ok = std::string(c.navn) == "LAS" ? b.LC_OpenLas(u16(sti), LC_IDX_BYGG, 0, &f, &st, 0) == 1
                                                             : b.LC_OpenOgr(u16(sti), LC_IDX_BYGG, 0, &f, &st) == 1;
                EXPECT_TRUE(ok) << st;
                return ok ? f : nullptr;
            };
            CTirbo b;
            LC_FILADM* f = aapne(b);
            ASSERT_NE(f, nullptr);
            ASSERT_GE(f->lAntGr, 2);
            const std::string foer = gruppeTekst(b, f, e.gruppe);
            opptak.Tom();
            const LC_BGR bgr{f, e.gruppe};
            ASSERT_GE(b.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr), 0);
            EXPECT_FALSE(e.gjor(b));
            ASSERT_EQ(meldinger(), std::vector<int32_t>{e.melding});
            const std::u16string tekst = opptak.Meldinger()[0].tekst;
            // The file and why come first, once; the user has the right to
            // write it, and nothing says otherwise.
            EXPECT_EQ(tekst.rfind(u16(sti) + c.hvorfor, 0), 0u) << u8(tekst);
            EXPECT_EQ(tekst.find(u16(sti), 1), std::u16string::npos) << u8(tekst);
            EXPECT_EQ(tekst.find(u"skriveaksess"), std::u16string::npos) << u8(tekst);
            EXPECT_NE(tekst.find(e.utfall), std::u16string::npos) << u8(tekst);
            EXPECT_EQ(tekst.back(), u'.') << u8(tekst);
            // Nothing of it stays, and the next read says nothing more.
            EXPECT_EQ(gruppeTekst(b, f, e.gruppe), foer);
            const LC_BGR annen{f, f->lAntGr - 1};
            EXPECT_GE(b.LC_RxGr(&annen, LC_LES_RB, nullptr, nullptr, nullptr), 0);
            EXPECT_EQ(meldinger(), std::vector<int32_t>{e.melding});
            b.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
            EXPECT_EQ(lesFil(sti), c.innhold);
            CTirbo ny;
            LC_FILADM* g = aapne(ny);
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(gruppeTekst(ny, g, e.gruppe), foer);
            ny.LC_CloseDatafil(g, LC_IDX_SLETT, 0);
        }
    }
}

// A disk that fills past 24 MB: by the file's own groups (each of some
// 130 kB in its text and ring buffer), and by another program while the
// file is idle. The disk holds what the file's text and ring buffer hold on
// it (their sizes as the file system has them): the ring buffer's records
// gathered for writing reach it later, a MB at a time. The warning comes at
// the first new group made once the disk has less than 24 MB free with
// them, before that group is written and before the disk shows it, though
// the figure is asked only after a MB written or a second; never after the
// disk's own figure is below the limit.
TEST_F(Buffer, DiskSomFyllesVarslesFoerGruppenSkrives)
{
    LC_FILADM* f = aapne(TO_KURVER);
    const UT_LedigPlassSvar forrige = UT_SettLedigPlassSvar(&LedigPlass::Svar);
    LedigPlass::svar = 0;
    LedigPlass::ledig = 30000000;
    const fs::path rb = tmp / "_idx_B_sos" / "Rb.Idx";
    const auto paaDisk = [&] { return fs::file_size(fil) + fs::file_size(rb); };
    const uint64_t disk0 = paaDisk();
    const int64_t tekst0 = static_cast<int64_t>(f->n64AktPos), rb0 = static_cast<int64_t>(f->n64NesteLedigRbPos);
    // What the file and its ring buffer take once every record is written.
    const auto vekst = [&]() {
        return static_cast<uint64_t>(static_cast<int64_t>(f->n64AktPos) - tekst0 +
                                     static_cast<int64_t>(f->n64NesteLedigRbPos) - rb0);
    };
    LedigPlass::fyll = [&] { return paaDisk() - disk0; };
    LedigPlass::antall = 0;
    opptak.Tom();
    const auto t0 = std::chrono::steady_clock::now();
    int grupper = 0;
    bool varslet = false;
    bool diskViste = false;  // the disk's own figure below the limit
    // The stream's buffer holds the last few kB written until it is flushed.
    constexpr uint64_t STROM = 64 * 1024;
    while (!varslet && grupper < 400) {
        const uint64_t igjen = LedigPlass::ledig - std::min(LedigPlass::ledig, vekst());
        diskViste = LedigPlass::ledig - std::min(LedigPlass::ledig, paaDisk() - disk0) < 24000000;
        LC_BGR b;
        int32_t snr = 0;
        ASSERT_EQ(t.LC_NyGr(f, u"KURVE", &b, &snr), L_KURVE);
        varslet = !opptak.Meldinger().empty();
        if (igjen < 24000000 - STROM || igjen >= 24000000 + STROM) {
            ASSERT_EQ(varslet, igjen < 24000000) << "group " << grupper << ", grown " << vekst();
        }
        ASSERT_TRUE(varslet || !diskViste) << "group " << grupper << ", grown " << vekst();
        t.LC_AppKoL(2000);
        for (int32_t p = 1; p <= 2000; ++p)
            t.LC_PutTK(p, 1000.0 + p, 2000.0 + grupper);
        ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
        ++grupper;
    }
    EXPECT_TRUE(varslet);
    // Not asked at every group: once a MB, once a second (however loaded
    // the machine), and at the groups near the limit.
    const int64_t sekunder =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LE(LedigPlass::antall, static_cast<int>(vekst() / UT_LedigPlassVakt::MARGIN + sekunder) + 4)
        << LedigPlass::antall << " of " << grupper;
    EXPECT_LT(LedigPlass::antall, grupper);

    // Another program fills the disk: told once the figure is a second old.
    LedigPlass::fyll = nullptr;
    LedigPlass::ledig = 30000000;
    UT_SettLedigPlassSvar(&LedigPlass::Svar);
    LC_BGR b;
    int32_t snr = 0;
    opptak.Tom();
    ASSERT_EQ(t.LC_NyGr(f, u"KURVE", &b, &snr), L_KURVE);
    EXPECT_TRUE(opptak.Meldinger().empty());
    LedigPlass::ledig = 20000000;
    std::this_thread::sleep_for(std::chrono::nanoseconds(UT_LedigPlassVakt::TID_NS) + std::chrono::milliseconds(50));
    ASSERT_EQ(t.LC_NyGr(f, u"KURVE", &b, &snr), L_KURVE);
    EXPECT_EQ(opptak.Meldinger().size(), 1u);
    UT_SettLedigPlassSvar(forrige);
}

// A file system of its own of 40 MB (a tmpfs mounted in a mount namespace
// of a child process) in the place of the folder; false where the system
// does not give one.
bool litenDisk(const fs::path& mappe)
{
    const auto skriv = [](const char* fil, const std::string& tekst) {
        std::ofstream f(fil);
        f << tekst;
        return static_cast<bool>(f.flush());
    };
    const std::string uid = std::to_string(::getuid()), gid = std::to_string(::getgid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        if (!skriv("/proc/self/setgroups", "deny") || !skriv("/proc/self/uid_map", "0 " + uid + " 1") ||
            !skriv("/proc/self/gid_map", "0 " + gid + " 1"))
            return false;
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", mappe.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=40m") == 0;
}

// On a disk of 40 MB of its own, groups of some 130 kB in the text and the
// ring buffer are made one after the other until the disk itself has less
// than 24 MB free. The warning comes at the group at which the disk has less
// than that once the ring buffer's records gathered for writing are on it
// too (give or take one group for the disk's pages), and never after the
// group at which the disk shows it. With the index on another disk (an
// index path), what the ring buffer takes is not taken from the file's.
TEST_F(Buffer, LitenDiskVarslerITide)
{
    for (const bool idxUtenfor : {false, true}) {
        const fs::path disk = tmp / (idxUtenfor ? "disk2" : "disk");
        fs::create_directories(disk);
        const fs::path svar = tmp / "svar.txt";
        const int r = iBarn([&] {
            if (!litenDisk(disk))
                return 77;
            const fs::path data = disk / "Liten.sos";
            skrivFil(data, zozo(TO_KURVER));
            CTirbo b;
            if (idxUtenfor && b.LC_SetIdxPath(u16(tmp / "idx")) != 1)
                return 1;
            LC_FILADM* f = nullptr;
            int16_t st = 0;
            if (!b.LC_OpenSos(u16(data), LC_IDX_GJENBRUK, 0, &f, &st))
                return 1;
            const auto ledig = [&] {
                struct statvfs s {};
                ::statvfs(disk.c_str(), &s);
                return static_cast<uint64_t>(s.f_bavail) * s.f_frsize;
            };
            std::u16string katalog;
            b.LI_LagIdxKatalog(katalog, f->Navn, false);
            const fs::path rb = fs::path(UT_TilPath(katalog)) / "Rb.Idx";
            int varslet = -1, medVentende = -1, viste = -1;
            for (int g = 0; g < 800 && (varslet < 0 || viste < 0); ++g) {
                const uint64_t naa = ledig();
                const uint64_t ventende =
                    idxUtenfor ? 0
                               : f->n64NesteLedigRbPos - std::min<uint64_t>(f->n64NesteLedigRbPos, fs::file_size(rb));
                if (medVentende < 0 && naa - std::min(naa, ventende) < 24000000)
                    medVentende = g;
                if (viste < 0 && naa < 24000000)
                    viste = g;
                opptak.Tom();
                LC_BGR ny;
                int32_t snr = 0;
                if (b.LC_NyGr(f, u"KURVE", &ny, &snr) != L_KURVE)
                    return 2;
                if (varslet < 0 && !opptak.Meldinger().empty())
                    varslet = g;
                b.LC_AppKoL(2000);
                for (int32_t p = 1; p <= 2000; ++p)
                    b.LC_PutTK(p, 1000.0 + p, 2000.0 + g);
                if (b.LC_WxGr(LC_SKRIV_NAA) != 1)
                    return 3;
            }
            b.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
            std::ofstream(svar) << varslet << ' ' << medVentende << ' ' << viste << '\n';
            return 0;
        });
        if (r == 77)
            GTEST_SKIP() << "no file system of its own for the test here";
        ASSERT_EQ(r, 0) << idxUtenfor;
        std::istringstream inn(lesFil(svar));
        int varslet = -1, medVentende = -1, viste = -1;
        inn >> varslet >> medVentende >> viste;
        ASSERT_GE(medVentende, 0) << idxUtenfor;
        ASSERT_GE(viste, medVentende) << idxUtenfor;
        EXPECT_GE(varslet, 0) << idxUtenfor;
        EXPECT_LE(varslet, viste) << idxUtenfor;
        EXPECT_GE(varslet, medVentende - 1) << idxUtenfor;
        EXPECT_LE(varslet, medVentende + 1) << idxUtenfor;
    }
}

TEST_F(Buffer, NyGruppeILag0)
{
    LC_FILADM* f = aapne(TO_KURVER, {"..GAVLO-LAG 0"});
    LC_BGR b;
    int32_t snr = 0;
    t.LC_SetGavloModus(0);
    EXPECT_EQ(t.LC_NyGr(f, u"KURVE", &b, &snr), -1);
    EXPECT_EQ(meldinger(), std::vector<int32_t>{1038});
    EXPECT_EQ(f->lAntGr, 3);
    t.LC_SetGavloModus(1);
    EXPECT_EQ(t.LC_NyGr(f, u"KURVE", &b, &snr), L_KURVE);
    EXPECT_EQ(t.LC_AntGi(), 1);
}

TEST_F(Buffer, KopiMellomBaser)
{
    LC_FILADM* f = aapne({".KURVE 1:", "..OBJTYPE Veg", "..IDENT", "...LOKALID \"abc\"", "...VERSJONID \"1\"",
                          "..GAVLO-FLAGG V Lag", "..NØ", "100 200 ...KP 3", "..NØ", "300 400"},
                         {"..GAVLO-LAG Lag"});
    // The source base: another file in another unit.
    CTirbo kilde;
    const fs::path k = tmp / "K.sos";
    skrivFil(k, zozo({".KURVE 9:", "..OBJTYPE Bekk", "..NØH", "1 2 3", "4 5 6"}, "0.001"));
    LC_FILADM* kf = inkluder(kilde, k);
    LC_BGR b;
    int32_t snr = 0;
    t.LC_NyGr(f, u"KURVE", &b, &snr);
    const LC_BGR fra{kf, 1};
    int16_t a = 0;
    int32_t p = 0;
    uint16_t i = 0;
    EXPECT_EQ(t.LC_CopyGr(&kilde, &fra, false, false, &a, &p, &i), L_KURVE);
    EXPECT_EQ(p, 2);
    EXPECT_EQ(t.LC_GetEndret(), 1);
    EXPECT_EQ(t.LC_GetGi(1), UT_Fmt(u".KURVE %ld:", snr));
    EXPECT_EQ(gp(u"..OBJTYPE"), u"Bekk");
    // The unit of the source stays with the group.
    EXPECT_EQ(gp(u"..ENHET"), u"0.001");
    double oa = 0, on = 0;
    t.LC_GetTK(2, &oa, &on);
    EXPECT_DOUBLE_EQ(oa, 0.005);
    EXPECT_DOUBLE_EQ(t.LC_GetTH(2), 0.006);
    t.LC_WxGr(LC_SKRIV_NAA);
    // Within the base: a fresh identity, the old version dropped.
    t.LC_NyGr(f, u"KURVE", &b, &snr);
    const LC_BGR en{f, 1};
    t.LC_CopyGr(nullptr, &en, false, false, &a, &p, &i);
    const std::u16string ny(gp(u"...LOKALID"));
    EXPECT_NE(ny, u"abc");
    EXPECT_TRUE(UT_ErUuid(ny)) << UT_TilUtf8(ny);
    EXPECT_EQ(gp(u"...VERSJONID"), u"<null>");
    EXPECT_EQ(gp(u"..GAVLO-FLAGG"), u"N Lag");
    EXPECT_EQ(t.LC_GetKp(1), 3);
    // Keeping flag and identity; and a copy onto itself returns at once.
    t.LC_NyGr(f, u"KURVE", &b, &snr);
    t.LC_CopyGr(nullptr, &en, true, true, &a, &p, &i);
    EXPECT_EQ(gp(u"...LOKALID"), u"abc");
    EXPECT_EQ(gp(u"..GAVLO-FLAGG"), u"V Lag");
    EXPECT_EQ(t.LC_CopyGr(nullptr, &b, true, true, &a, &p, &i), L_KURVE);
    for (const auto& m : opptak.Meldinger())
        ADD_FAILURE() << m.nr << UT_TilUtf8(m.etikett) << UT_TilUtf8(m.tekst);
}

TEST_F(Buffer, SlettingsTilstander)
{
    LC_FILADM* f = aapne({".KURVE 1:", "..GAVLO-FLAGG V Lag", "..NØ", "1 1", "2 2",
                          ".KURVE 2:", "..GAVLO-FLAGG N Lag", "..NØ", "3 3", "4 4",
                          ".KURVE 3:", "..GAVLO-FLAGG X Lag", "..NØ", "5 5",
                          ".FLATE 4:", "..REF :5", "..NØ", "1 1",
                          ".KURVE 5:", "..NØ", "1 1", "9 9"});
    t.LC_SetGavloModus(1);
    // The head cannot be deleted.
    rx(f, 0);
    EXPECT_FALSE(t.LC_DelGr());
    // A written group flagged V stays in the text, flagged S.
    rx(f, 1);
    EXPECT_TRUE(t.LC_DelGr());
    std::string s = lesFil(fil);
    EXPECT_NE(s.find(".KURVE 1:\r\n..GAVLO-FLAGG S Lag\r\n"), std::string::npos);
    EXPECT_TRUE(t.LI_GetGrt(f, 1)->usInfo & GI_SLETTA);
    t.LC_SetGavloModus(0);
    EXPECT_EQ(rx(f, 1), -1);
    // Flag N: the text becomes filler lines of the same length.
    const size_t pos = s.find(".KURVE 2:");
    const size_t slutt = s.find(".KURVE 3:");
    rx(f, 2);
    EXPECT_TRUE(t.LC_DelGr());
    s = lesFil(fil);
    EXPECT_EQ(s.find(".KURVE 2:"), std::string::npos);
    EXPECT_EQ(s.substr(pos, slutt - pos).find_first_not_of("! \r\n"), std::string::npos);
    EXPECT_EQ(t.LI_GetGrt(f, 2)->sAntGi, 0);
    LC_BGR b;
    EXPECT_EQ(t.LC_FiSn(f, 2, &b), 0);
    EXPECT_EQ(b.lNr, -1);
    // An unknown flag on a written group is refused.
    rx(f, 3);
    EXPECT_FALSE(t.LC_DelGr());
    EXPECT_EQ(meldinger(), (std::vector<int32_t>{1048, 1091}));
    // A curve that a surface refers to stays, except in mode 3.
    rx(f, 5);
    EXPECT_FALSE(t.LC_DelGr());
    t.LC_SetGavloModus(3);
    EXPECT_TRUE(t.LC_DelGr());
    // A new group never written is gone at once.
    int32_t snr = 0;
    t.LC_NyGr(f, u"PUNKT", &b, &snr);
    t.LC_AppKoL();
    EXPECT_TRUE(t.LC_DelGr());
    EXPECT_FALSE(t.LC_GetCurBgr(&b));
    EXPECT_EQ(t.LI_GetGrt(f, 6)->sAntGi, 0);
    t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    EXPECT_EQ(lesFil(fil).find(".PUNKT 6:"), std::string::npos);
}

TEST_F(Buffer, StegGjennomGrupperOgFiler)
{
    LC_FILADM* f1 = aapne(TO_KURVER);
    const fs::path andre = tmp / "C.sos";
    skrivFil(andre, zozo({".PUNKT 1:", "..NØ", "1 1"}));
    LC_FILADM* f2 = inkluder(t, andre);
    // Backwards from group -1 of the first file, then the next file.
    LC_BGR b{f1, -1};
    std::vector<std::pair<LC_FILADM*, int32_t>> sett;
    while (t.LC_NextBgr(&b, true))
        sett.emplace_back(b.pFil, b.lNr);
    EXPECT_EQ(sett, (std::vector<std::pair<LC_FILADM*, int32_t>>{{f1, 2}, {f1, 1}, {f1, 0}, {f2, 1}, {f2, 0}}));
    EXPECT_EQ(b.pFil, nullptr);
    EXPECT_EQ(t.LC_FiLastGr(f1), 2);
    LC_FILADM* it = nullptr;
    t.LC_InitNextFil(&it);
    ASSERT_TRUE(t.LC_NextFil(&it, true));
    EXPECT_EQ(it, f2);
    ASSERT_TRUE(t.LC_NextFil(&it, true));
    EXPECT_EQ(it, f1);
    EXPECT_FALSE(t.LC_NextFil(&it, true));
    EXPECT_EQ(it, nullptr);
    EXPECT_EQ(t.LC_AntallFiler(), 2);
}

} // namespace

// A reader of the base's files on another thread reads the groups as the
// base does, the records written so far included, while the base reads too;
// the drawn bit it sets is the base's. None while the buffer holds a change
// not yet written.
TEST_F(Buffer, LeserPaaEnAnnenTraad)
{
    LC_FILADM* f = aapne(TO_KURVER);
    ASSERT_EQ(rx(f, 2), L_KURVE);
    t.LC_PutGP(u"..OBJTYPE", u"Elv", nullptr);
    EXPECT_EQ(t.LC_LagLeser(), nullptr) << "a change not yet written";
    ASSERT_EQ(t.LC_WxGr(LC_SKRIV_VENT), 1);
    const std::unique_ptr<CTirbo> leser = t.LC_LagLeser();
    ASSERT_NE(leser, nullptr);
    // The changed group's record reaches the reader before the base reads again.
    EXPECT_NE(gruppeTekst(*leser, f, 2).find("Elv"), std::string::npos);
    const std::vector<std::string> ventet = {gruppeTekst(t, f, 1), gruppeTekst(t, f, 2)};
    EXPECT_NE(ventet[1].find("Elv"), std::string::npos) << ventet[1];
    std::vector<std::string> lest;
    std::thread traad([&] {
        for (int runde = 0; runde < 200; ++runde)
            for (int32_t nr = 1; nr <= 2; ++nr)
                lest.push_back(gruppeTekst(*leser, f, nr));
        const LC_BGR en{f, 1};
        leser->LC_SetBt(&en, 2);
    });
    for (int runde = 0; runde < 200; ++runde)
        for (int32_t nr = 1; nr <= 2; ++nr)
            EXPECT_EQ(gruppeTekst(t, f, nr), ventet[static_cast<size_t>(nr - 1)]);
    traad.join();
    ASSERT_EQ(lest.size(), 400u);
    for (size_t i = 0; i < lest.size(); ++i)
        EXPECT_EQ(lest[i], ventet[i % 2]) << i;
    const LC_BGR en{f, 1}, to{f, 2};
    EXPECT_EQ(t.LC_GetBt(&en, 2), 1);
    EXPECT_EQ(t.LC_GetBt(&to, 2), 0);
    EXPECT_TRUE(meldinger().empty());
}

namespace {

// A point as the buffer holds it: north, east and height, bit for bit.
struct PunktBiter {
    uint64_t n, a, h;
    bool operator==(const PunktBiter&) const = default;
};

PunktBiter punktBiter(CTirbo& t, int32_t pnr)
{
    double a = 0.0, n = 0.0;
    t.LC_GetTK(pnr, &a, &n);
    return {std::bit_cast<uint64_t>(n), std::bit_cast<uint64_t>(a), std::bit_cast<uint64_t>(t.LC_GetTH(pnr))};
}

std::vector<PunktBiter> gruppensPunkter(CTirbo& t, LC_FILADM* f, int32_t nr, int16_t modus)
{
    t.LC_TomBuffer();
    const LC_BGR b{f, nr};
    std::vector<PunktBiter> p;
    if (t.LC_RxGr(&b, modus, nullptr, nullptr, nullptr) < 0)
        return p;
    for (int32_t i = 1; i <= t.LC_AntPkt(); ++i)
        p.push_back(punktBiter(t, i));
    t.LC_TomBuffer();
    return p;
}

// The groups whose points read from the record and from the text differ in
// any bit, and the first such point as "record / text".
std::pair<int, std::string> ulikeGrupper(CTirbo& t, LC_FILADM* f)
{
    int ulike = 0;
    std::string forste;
    for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
        const std::vector<PunktBiter> post = gruppensPunkter(t, f, nr, LC_LES_RB);
        const std::vector<PunktBiter> tekst = gruppensPunkter(t, f, nr, LC_LES_ZOZO);
        if (post == tekst)
            continue;
        if (++ulike == 1 && post.size() == tekst.size()) {
            for (size_t i = 0; i < post.size(); ++i)
                if (!(post[i] == tekst[i])) {
                    char s[256];
                    std::snprintf(s, sizeof s, "group %d point %zu: %.17g %.17g %.17g / %.17g %.17g %.17g",
                                  static_cast<int>(nr), i + 1, std::bit_cast<double>(post[i].n),
                                  std::bit_cast<double>(post[i].a), std::bit_cast<double>(post[i].h),
                                  std::bit_cast<double>(tekst[i].n), std::bit_cast<double>(tekst[i].a),
                                  std::bit_cast<double>(tekst[i].h));
                    forste = s;
                    break;
                }
        } else if (ulike == 1) {
            forste = "group " + std::to_string(nr) + ": " + std::to_string(post.size()) + " points / " +
                     std::to_string(tekst.size());
        }
    }
    return {ulike, forste};
}

} // namespace

// A point read through the index is the double a read of its text gives,
// bit for bit: in files of 12,000 coordinate lines of other units (heights
// in units of their own, groups with a unit of their own), origins, numbers
// of digits and signs, some with decimals; as the opening reads the text,
// after every group is written back (its points rounded to the units the
// text holds, one moved by a part of a unit and one height half a unit from
// a whole one; a group whose text holds parts of a unit is not written
// anew, for the rounding would lose them), and from the index saved and
// read again.
TEST(Koordinater, SammeTallFraPostenOgFraTeksten)
{
    const struct {
        const char* enhet;
        const char* enhetH;
        const char* origo;
        double e, eh;  // the units as numbers
        bool felles;   // in a base of another common system
    } tilfeller[] = {
        {"0.1", "0.1", "6600000 500000", 0.1, 0.1, false},
        {"0.01", "0.01", "0 0", 0.01, 0.01, false},
        {"0.001", "0.001", "6500000 300000", 0.001, 0.001, false},
        {"1", "0.5", "100 200", 1.0, 0.5, false},
        {"0.05", "0.25", "-2000 -3000", 0.05, 0.25, false},
        {"0.0001", "0.001", "7000000 -100000", 0.0001, 0.001, false},
        {"0.01", "0.01", "6600000 500000", 0.01, 0.01, true},
    };
    // System 22 to 23 and back: a shift that is not exact in the doubles.
    class Forskyvning : public CTirboTransformasjon {
    public:
        void TransZozo2D(int16_t fra, double n, double a, int16_t* til, double* un, double* ua, int16_t* feil) override
        {
            const double d = fra == 22 && *til == 23 ? 1.0 : fra == 23 && *til == 22 ? -1.0 : 0.0;
            *feil = d == 0.0 ? 35 : 0;
            *un = n + d * 1000.123;
            *ua = a - d * 500.456;
        }
    } forskyvning;
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    TempKatalog tmp;
    const fs::path fil = tmp / "Tall.sos";
    std::mt19937_64 tilfeldig(135);
    const auto tall = [&](int siffer) {
        std::string s = std::to_string(tilfeldig() % 9 + 1);
        for (int i = 1; i < siffer; ++i)
            s += static_cast<char>('0' + tilfeldig() % 10);
        return (tilfeldig() % 5 == 0 ? "-" : "") + s;
    };
    for (const auto& c : tilfeller) {
        const std::string hvor = std::string("unit ") + c.enhet + ", height unit " + c.enhetH + ", origin " + c.origo +
                                 (c.felles ? ", transformed" : "");
        const auto felles = [&](CTirbo& t) {
            if (c.felles) {
                t.LC_SetTransformasjon(&forskyvning);
                t.LC_SetFellesKoordsys(true, 23, 1);
            }
        };
        std::string s = "\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ ";
        s += std::string(c.origo) + "\r\n...ENHET " + c.enhet + "\r\n...ENHET-H " + c.enhetH +
             "\r\n..OMRÅDE\r\n...MIN-NØ -100000000 -100000000\r\n...MAX-NØ 100000000 100000000\r\n";
        int linjer = 0;
        // The groups whose text holds parts of a unit.
        std::set<int> medDeler;
        for (int g = 1; linjer < 12000; ++g) {
            s += ".KURVE " + std::to_string(g) + ":\r\n..OBJTYPE Veg\r\n";
            if (g % 7 == 0)
                s += "..ENHET 0.01\r\n";
            s += g % 3 == 0 ? "..NØ\r\n" : "..NØH\r\n";
            for (int p = 0; p < 20; ++p, ++linjer) {
                std::string l = tall(1 + static_cast<int>(tilfeldig() % 10)) + " " +
                                tall(1 + static_cast<int>(tilfeldig() % 10));
                if (p % 9 == 4 && g % 4 == 1) {
                    const auto del = tilfeldig() % 100;
                    l += "." + std::to_string(del);
                    if (del != 0)
                        medDeler.insert(g);
                }
                if (g % 3 != 0)
                    l += " " + tall(1 + static_cast<int>(tilfeldig() % 6));
                s += l + "\r\n";
            }
        }
        s += ".SLUTT\r\n";
        std::error_code ec;
        fs::remove_all(tmp / "_idx_Tall_sos", ec);
        skrivFil(fil, s);
        {
            CTirbo t;
            felles(t);
            LC_FILADM* f = inkluder(t, fil);
            auto [ulike, forste] = ulikeGrupper(t, f);
            EXPECT_EQ(ulike, 0) << hvor << ", as opened: " << forste;
            t.LC_SetIdxLagreIntervall(1000);
            for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
                les(t, f, nr);
                double a = 0.0, n = 0.0;
                t.LC_GetTK(2, &a, &n);
                const double e = nr % 7 == 0 ? 0.01 : c.e;
                t.LC_PutTK(2, a + 0.37 * e, n - 0.61 * e);
                if (t.LC_GetTH(3) != LC_INGEN_VERDI)
                    t.LC_PutTH(3, -(static_cast<double>(nr % 50) + 0.5) * c.eh);
                ASSERT_EQ(t.LC_WxGr(LC_SKRIV_VENT), medDeler.contains(nr) ? 0 : 1) << hvor << ", group " << nr;
            }
            t.LC_SkrivEndrede();
            std::tie(ulike, forste) = ulikeGrupper(t, f);
            EXPECT_EQ(ulike, 0) << hvor << ", written back: " << forste;
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        CTirbo t;
        felles(t);
        LC_FILADM* f = nullptr;
        int16_t st = 0;
        ASSERT_TRUE(t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &st)) << hvor;
        const auto [ulike, forste] = ulikeGrupper(t, f);
        EXPECT_EQ(ulike, 0) << hvor << ", from the index saved: " << forste;
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        // Told once for each group not written.
        std::set<std::u16string> avvist;
        for (const auto& m : opptak.Meldinger())
            if (m.nr == 1166)
                avvist.insert(m.tekst);
        EXPECT_EQ(avvist.size(), medDeler.size()) << hvor;
        EXPECT_EQ(opptak.Meldinger().size(), medDeler.size()) << hvor << ": " << meldinger(opptak);
        opptak.Tom();
    }
}

// A ZOZO file in zone 33 opened into a base of zone 32 (as the editor opens
// a file of the neighbouring zone into the map's): its points lie where PROJ
// puts them, and each edit made in the base's system changes the text by
// what changed alone. A GINFO edit that puts every line again (as the
// dialog does) keeps the keys as the file writes them, small letters too;
// a moved vertex is written where PROJ puts the base's point back in zone
// 33, and the other coordinate lines keep their bytes.
TEST(Koordinater, FilIAnnenSoneEndresBareDerDenEndres)
{
    UtmSoner soner;
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    TempKatalog tmp;
    const fs::path fil = tmp / "Sone33.sos";
    const std::string tekst = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 23\r\n...ORIGO-NØ 0 0\r\n"
                              "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 6656000 262000\r\n"
                              "...MAX-NØ 6657000 264000\r\n"
                              ".PUNKT 1:\r\n..OBJTYPE Hytte\r\n..navn \"B\"\r\n..Senger 24\r\n..NØ\r\n665658471 26292854\r\n"
                              ".KURVE 2:\r\n..OBJTYPE Sti\r\n..navn \"Sti 1\"\r\n..NØ\r\n665601093 26305744\r\n"
                              "665602194 26307017\r\n665603817 26308179\r\n665604721 26309696\r\n.SLUTT\r\n";
    // The base's pair of a place in zone 33.
    const auto iSone32 = [](double ost, double nord) {
        EXPECT_TRUE(UtmSoner::Flytt(23, 22, ost, nord));
        return std::pair{ost, nord};
    };
    struct Tilfelle {
        const char* navn;
        std::function<void(CTirbo&)> endring;
        std::string fra, til; // the one replacement in the text
    };
    const Tilfelle tilfeller[] = {
        {"GINFO, every line put again",
         [](CTirbo& t) {
             std::vector<std::u16string> linjer;
             for (int16_t l = 1; l <= t.LC_AntGi(); ++l)
                 linjer.push_back(t.LC_GetGi(l));
             linjer[2] = u"..navn \"C\"";
             for (size_t l = 0; l < linjer.size(); ++l)
                 t.LC_PutGi(static_cast<int16_t>(l + 1), linjer[l]);
         },
         "..navn \"B\"", "..navn \"C\""},
        {"a vertex moved",
         [&](CTirbo& t) {
             const auto [ost, nord] = iSone32(263070.17 + 0.5, 6656021.94 - 0.25);
             t.LC_PutTK(2, ost, nord);
         },
         "665602194 26307017", "665602169 26307067"},
        {"a new line of the group's own",
         [](CTirbo& t) { t.LC_PutGi(t.LC_AppGiL(), u"..eier \"Oss\""); },
         "..Senger 24\r\n", "..Senger 24\r\n..EIER \"Oss\"\r\n"},
    };
    for (const Tilfelle& c : tilfeller) {
        SCOPED_TRACE(c.navn);
        std::error_code ec;
        fs::remove_all(tmp / "_idx_Sone33_sos", ec);
        skrivFil(fil, tekst);
        CTirbo t;
        t.LC_SetTransformasjon(&soner);
        t.LC_SetFellesKoordsys(true, 22, 1);
        LC_FILADM* f = nullptr;
        int16_t st = 0;
        ASSERT_TRUE(t.LC_OpenSos(u16(fil), LC_IDX_BYGG, 0, &f, &st));
        const bool punkt = std::string(c.navn) != "a vertex moved";
        les(t, f, punkt ? 1 : 2);
        double e = 0, n = 0;
        t.LC_GetTK(1, &e, &n);
        const auto [ventetOst, ventetNord] = punkt ? iSone32(262928.54, 6656584.71) : iSone32(263057.44, 6656010.93);
        EXPECT_NEAR(e, ventetOst, 0.001);
        EXPECT_NEAR(n, ventetNord, 0.001);
        c.endring(t);
        ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        std::string ventet = tekst;
        ventet.replace(ventet.find(c.fra), c.fra.size(), c.til);
        std::string naa = lesFil(fil);
        if (naa.size() != ventet.size()) {
            // A group that grew goes to the end of the data, its old place
            // filled with lines of "!": those lines aside, every other byte
            // is as it was.
            const size_t a = ventet.find(".PUNKT 1:"), b = ventet.find(".KURVE 2:");
            const std::string gruppe = ventet.substr(a, b - a);
            ventet.erase(a, b - a);
            ventet.insert(ventet.find(".SLUTT"), gruppe);
            std::string utenFyll;
            for (size_t i = 0; i < naa.size();) {
                const size_t j = naa.find('\n', i) + 1;
                const std::string l = naa.substr(i, j - i);
                if (l.find_first_not_of("! \r\n") != std::string::npos)
                    utenFyll += l;
                i = j;
            }
            naa = utenFyll;
        }
        EXPECT_EQ(naa, ventet);
        EXPECT_TRUE(opptak.Meldinger().empty()) << meldinger(opptak);
    }
}
