// The rules object's construction and look-ups, the colour conversions, the
// scale helpers and the standard palette.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>

#include "AppVerktoy.h"
#include "BdsSymbolsett.h"
#include "LesTegneregler.h"
#include "TegneFarger.h"
#include "TegneTestHjelp.h"
#include "UT_Sti.h"
#include "cTegneregler.h"

namespace {

uint32_t rgb(int r, int g, int b)
{
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}

TEST(Tegneregler, NyttObjekt)
{
    cTegneregler r(nullptr, nullptr, nullptr, nullptr);
    const char16_t* navn[] = {u"TEGNFORKLARINGOVERSKRIFT",   u"TEGNFORKLARINGGRUPPEOVERSKRIFT",
                              u"TEGNFORKLARINGELEMENTTEKST", u"TEGNFORKLARINGELEMENTCELLE",
                              u"TEGNFORKLARINGELEMENTRAMME", u"TEGNFORKLARINGOPPSETT"};
    for (int16_t i = 0; i < 6; ++i)
        EXPECT_EQ(r.TegnforklaringNavn(i), navn[i]);
    EXPECT_EQ(*r.HentFontNavn(0), u"Arial");
    EXPECT_FALSE(r.HarFont(1));
    EXPECT_EQ(r.HentPrioritet(), -1);
    EXPECT_EQ(r.Pennfarge(12), rgb(255, 0, 0));
    EXPECT_EQ(r.Pennfarge(15), rgb(192, 192, 192));
    EXPECT_EQ(r.Pennfarge(16), 0u);
    EXPECT_EQ(r.NyttElement(u""), nullptr);
    Tegneregel* a = r.NyttElement(u"A");
    a->sType = TR_PUNKT;
    Tegneregel* b = r.NyttElement(u"A");
    b->sType = TR_TEKST;
    r.NyttElement(u"A")->sType = TR_FLATE;
    EXPECT_EQ(a->Regelnavn, u"A");
    int16_t status = 1;
    EXPECT_EQ(r.FinnTegneregel(&status, u"A"), a);
    EXPECT_EQ(status, 0);
    auto [fra, til] = r.HentRegler(u"A");
    ASSERT_EQ(std::distance(fra, til), 3);
    EXPECT_EQ(std::next(fra)->second.sType, TR_TEKST);
    r.Frigi();
    EXPECT_TRUE(r.Regler().empty());
    EXPECT_FALSE(r.HarFont(0));
}

TEST(Tegneregler, OppslagUtenforTabellene)
{
    cTegneregler r(nullptr, nullptr, nullptr, nullptr);
    for (int16_t nr : {-1, 25, 50, 1000}) {
        EXPECT_FALSE(r.HarBitmap(nr));
        EXPECT_EQ(r.HentBitmapNavn(nr), nullptr);
        EXPECT_FALSE(r.HarFont(nr));
        EXPECT_EQ(r.HentFontNavn(nr), nullptr);
        EXPECT_EQ(r.HentBdsNavn(nr), nullptr);
        EXPECT_FALSE(r.HarPalett(nr));
        EXPECT_DOUBLE_EQ(r.HentSymbolfaktor(nr), 1.0);
    }
    EXPECT_FALSE(r.HarPalett(0));
}

struct CmykTilfelle {
    int16_t c, m, y, k, r, g, b;
};

TEST(Farger, CmykOgRgb)
{
    const CmykTilfelle tilfeller[] = {
        {0, 100, 100, 0, 255, 0, 0}, {60, 0, 0, 40, 0, 153, 153}, {0, 0, 0, 0, 255, 255, 255},
        {0, 0, 0, 100, 0, 0, 0},     {50, 0, 0, 50, 0, 127, 127},
        // 90 and 50 times 2.55 lie just below the half in double precision.
        {10, 10, 10, 0, 229, 229, 229}, {20, 40, 60, 10, 179, 127, 77},
    };
    for (const auto& t : tilfeller) {
        int16_t r = -1, g = -1, b = -1;
        CmykTilRgb(t.c, t.m, t.y, t.k, &r, &g, &b);
        EXPECT_EQ(r, t.r);
        EXPECT_EQ(g, t.g);
        EXPECT_EQ(b, t.b);
    }
    int16_t c, m, y, k;
    RgbTilCmyk(255, 0, 0, &c, &m, &y, &k);
    EXPECT_EQ((std::array<int16_t, 4>{c, m, y, k}), (std::array<int16_t, 4>{0, 100, 100, 0}));
    RgbTilCmyk(128, 128, 128, &c, &m, &y, &k);
    EXPECT_EQ((std::array<int16_t, 4>{c, m, y, k}), (std::array<int16_t, 4>{0, 0, 0, 50}));
    EXPECT_EQ(cTegneregler::LysereFarge(0), rgb(191, 191, 191));
    EXPECT_EQ(cTegneregler::LysereFarge(0xFFFFFF), 0xFFFFFFu);
    EXPECT_EQ(cTegneregler::LysereFarge(0x2000000 | rgb(100, 0, 255)), rgb(216, 191, 255));
}

TEST(Farger, TolkFargeCmyk)
{
    BoksOpptak bokser;
    EXPECT_EQ(TolkFargeCMYK(u"0 0 0 0", 0, nullptr), rgb(255, 255, 255));
    EXPECT_EQ(TolkFargeCMYK(u"0 0 0 100", 0, nullptr), 0u);
    EXPECT_EQ(TolkFargeCMYK(u"100,0;0 0", 0, nullptr), rgb(0, 255, 255));
    EXPECT_EQ(TolkFargeCMYK(u"1 2 3", 0, nullptr), 0u);
    EXPECT_TRUE(bokser.bokser.empty());
    size_t neste = 0;
    EXPECT_EQ(TolkFargeCMYK(u"X 60 0 0 60 rest", 1, &neste), rgb(0, 102, 102));
    EXPECT_EQ(neste, 11u);
    EXPECT_TRUE(bokser.Har(u"Ulovlig CMYK farge: X 60 0 0 60 rest"));
    EXPECT_EQ(LesFarge(u"1 2", 0, nullptr), 0u);
    EXPECT_EQ(LesFarge(u"1 2 300", 0, nullptr), rgb(1, 2, 255));
}

TEST(Skala, HundredelerOgReferansemaalestokk)
{
    EXPECT_EQ(MmTilHundredeler(1.0, 0.125), 13);
    EXPECT_EQ(MmTilHundredeler(1.0, -0.125), -13);
    EXPECT_EQ(MmTilHundredeler(10.0, 0.4), 400);
    cTegneregler r(nullptr, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(r.SkalerTilRefMstk(100, 2000), 100);
    r.SettRefMstkLag(1000);
    EXPECT_DOUBLE_EQ(r.SkalerTilRefMstk(100, 2000), 50);
    r.SettRefMstkGruppe(4000);
    EXPECT_DOUBLE_EQ(r.SkalerTilRefMstk(100, 2000), 200);
    EXPECT_EQ(r.SkalerTilRefMstkInt(99, 2000), 198);
    r.SettRefMstkGruppe(0);
    EXPECT_EQ(r.SkalerTilRefMstkInt(99, 2000), 49);
}

TEST(Skala, ParallellForskyving)
{
    cTegneregler r(nullptr, nullptr, nullptr, nullptr);
    double ost[] = {0, 10, 10, 10};
    double nord[] = {0, 0, 10, 10};
    // Scale 1000: 100 hundredths = 1 m; to the right of the direction.
    r.ParallellForskyv(100, 1000, 3, ost, nord);
    EXPECT_NEAR(ost[0], 0, 1e-9);
    EXPECT_NEAR(nord[0], -1, 1e-9);
    EXPECT_NEAR(ost[1], 11, 1e-9);
    EXPECT_NEAR(nord[1], -1, 1e-9);
    EXPECT_NEAR(ost[2], 11, 1e-9);
    EXPECT_NEAR(nord[2], 10, 1e-9);
    // A layer reference scale of 2000 doubles it; collinear segments meet at
    // the moved start of the next one.
    r.SettRefMstkLag(2000);
    double o2[] = {0, 5, 10};
    double n2[] = {0, 0, 0};
    r.ParallellForskyv(-100, 1000, 3, o2, n2);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(n2[i], 2, 1e-9);
    EXPECT_NEAR(o2[1], 5, 1e-9);
    double o3[] = {1, 2};
    double n3[] = {1, 2};
    r.ParallellForskyv(0, 1000, 2, o3, n3);
    EXPECT_EQ(o3[0], 1);
}

TEST(Skala, PunktskyVisning)
{
    PunktskyOppsett o;
    o.Terskel = {1000, 5000, 20000};
    o.Verdi = {{{1, 10}, {2, 20}, {3, 30}, {0, 40}}};
    SettPunktskyOppsett(o);
    int32_t andre = 0;
    EXPECT_EQ(PunktskyVisning(1000, &andre), 1);
    EXPECT_EQ(andre, 10);
    EXPECT_EQ(PunktskyVisning(5000, &andre), 2);
    EXPECT_EQ(andre, 20);
    EXPECT_EQ(PunktskyVisning(5001, nullptr), 3);
    EXPECT_EQ(PunktskyVisning(20001, &andre), 0);
    EXPECT_EQ(andre, 40);
    SettPunktskyOppsett(PunktskyOppsett{});
}

class StandardTegning : public ::testing::Test {
protected:
    void SetUp() override
    {
        mappe = TestMappe() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(mappe);
        TR_SettStandardKatalog(U16(mappe));
    }
    void TearDown() override { TR_SettStandardKatalog(u""); }
    void Skriv(const char* navn, const std::string& innhold)
    {
        SkrivFil((mappe.filename() / navn).string(), innhold);
    }
    std::filesystem::path mappe;
};

TEST_F(StandardTegning, PalettFraFil)
{
    BoksOpptak bokser;
    Skriv("StandardTegning.Pal", "! RGB kommentar\nVEG RGB 255 0 0\nVEG RGB 0 255 0\nveg RGB 0 0 255\n"
                                 "  To  RGB 1 2\nRar XYZ\nCm CMYK 0 100 100 0\nRar2 XYZ 9\n");
    TR_Palett p;
    TegnLesStdPalettFraFil(p);
    EXPECT_TRUE(bokser.bokser.empty());
    EXPECT_EQ(p.at(u"VEG"), rgb(255, 0, 0));
    EXPECT_EQ(p.at(u"veg"), rgb(0, 0, 255));
    EXPECT_EQ(p.at(u"To"), 0u);
    EXPECT_EQ(p.at(u"Rar"), 0u);
    EXPECT_EQ(p.at(u"Cm"), rgb(255, 0, 0));
    EXPECT_EQ(p.at(u"Rar2"), rgb(255, 0, 0));
    EXPECT_EQ(p.count(u"!"), 0u);
    EXPECT_EQ(p.size(), 6u);
}

TEST_F(StandardTegning, InnebygdPalettNaarFilaMangler)
{
    BoksOpptak bokser;
    TR_Palett p;
    TegnLesStdPalettFraFil(p);
    EXPECT_TRUE(bokser.Har(u"Lesing av objekttype-grupper:   Greide ikke å åpne"));
    // Told once: the built-in palette serves from then on.
    const size_t antall = bokser.bokser.size();
    TegnLesStdPalettFraFil(p);
    EXPECT_EQ(bokser.bokser.size(), antall);
    EXPECT_EQ(p.at(u"KYST"), rgb(82, 170, 247));
    EXPECT_EQ(p.at(u"BYGNAN"), rgb(255, 100, 0));
    EXPECT_EQ(p.at(u"LØSM"), rgb(0, 128, 0));
    EXPECT_EQ(p.at(u"Vegsituasjon"), 0u);
    EXPECT_EQ(p.count(u"kyst"), 0u);

    // Without the definition file the table is built empty once, not tried
    // again for every group.
    TR_ObjtypeTabell t;
    EXPECT_EQ(ObjtypeFarge(t, u"Veg"), TR_MAGENTA);
    EXPECT_TRUE(t.bygd);
    const size_t etterBygg = bokser.bokser.size();
    EXPECT_EQ(ObjtypeFarge(t, u"Bygning"), TR_MAGENTA);
    EXPECT_EQ(bokser.bokser.size(), etterBygg);
}

TEST_F(StandardTegning, ObjekttypeFarger)
{
    BoksOpptak bokser;
    Skriv("StandardTegning.Pal", "A RGB 1 2 3\nB RGB 4 5 6\n");
    Skriv("StandardTegning.Def", "Autentisering: Def-fil for gruppering av ..OBJTYPER for standardtegning.\r\n"
                                 "veg A\nVEG B\n\"Skog og mark\" B\nRar Ukjent\n");
    TR_ObjtypeTabell t;
    EXPECT_EQ(ObjtypeFarge(t, u"Veg"), rgb(1, 2, 3));
    EXPECT_EQ(ObjtypeFarge(t, u"skog og mark"), rgb(4, 5, 6));
    EXPECT_EQ(ObjtypeFarge(t, u"RAR"), TR_MAGENTA);
    EXPECT_EQ(ObjtypeFarge(t, u"Finnesikke"), TR_MAGENTA);
    EXPECT_EQ(ObjtypeFarge(t, u""), TR_MAGENTA);
    EXPECT_TRUE(bokser.bokser.empty());
}

TEST_F(StandardTegning, FeilForsteLinjeGirTomTabell)
{
    BoksOpptak bokser;
    Skriv("StandardTegning.Pal", "A RGB 1 2 3\n");
    Skriv("StandardTegning.Def", "Autentisering: Def-fil for gruppering av ..OBJTYPER for standardtegning. \n"
                                 "veg A\n");
    TR_ObjtypeTabell t;
    TegnGenObjtypeTbl(t);
    EXPECT_TRUE(t.farger.empty());
    EXPECT_EQ(ObjtypeFarge(t, u"veg"), TR_MAGENTA);
    EXPECT_TRUE(bokser.bokser.empty());
}

TEST_F(StandardTegning, ManglendeFilHuskesTilDenEndres)
{
    BoksOpptak bokser;
    const std::string hode = "Autentisering: Def-fil for gruppering av ..OBJTYPER for standardtegning.\n";
    Skriv("StandardTegning.Pal", "A RGB 1 2 3\nB RGB 4 5 6\n");
    const auto meldinger = [&] {
        size_t n = 0;
        for (const auto& b : bokser.bokser)
            n += b.tekst.find(u"Greide ikke å åpne") != std::u16string::npos;
        return n;
    };
    // Missing: told once, then neither read nor told again while it stays
    // missing, however often a drawing asks.
    TR_ObjtypeTabell t;
    EXPECT_EQ(ObjtypeFarge(t, u"Veg"), TR_MAGENTA);
    const size_t forste = meldinger();
    EXPECT_GE(forste, 1u);
    for (int i = 0; i < 3; ++i) {
        TR_SjekkObjtypeTabell(t);
        EXPECT_TRUE(t.bygd);
        EXPECT_EQ(ObjtypeFarge(t, u"Veg"), TR_MAGENTA);
    }
    EXPECT_EQ(meldinger(), forste);

    // It appears: the next drawing reads it.
    Skriv("StandardTegning.Def", hode + "Veg A\n");
    TR_SjekkObjtypeTabell(t);
    EXPECT_EQ(ObjtypeFarge(t, u"Veg"), rgb(1, 2, 3));
    EXPECT_TRUE(t.godkjent);
    // Changed (another size and time): read again.
    Skriv("StandardTegning.Def", hode + "Veg B\nSti A\n");
    std::filesystem::last_write_time(mappe / "StandardTegning.Def",
                                      std::filesystem::last_write_time(mappe / "StandardTegning.Def") +
                                          std::chrono::seconds(5));
    TR_SjekkObjtypeTabell(t);
    EXPECT_EQ(ObjtypeFarge(t, u"Veg"), rgb(4, 5, 6));
    // Unchanged: kept.
    TR_SjekkObjtypeTabell(t);
    EXPECT_TRUE(t.bygd);
    // Gone again after it was found: told again, once.
    std::filesystem::remove(mappe / "StandardTegning.Def");
    TR_SjekkObjtypeTabell(t);
    EXPECT_EQ(ObjtypeFarge(t, u"Veg"), TR_MAGENTA);
    const size_t igjen = meldinger();
    EXPECT_GT(igjen, forste);
    TR_SjekkObjtypeTabell(t);
    EXPECT_EQ(ObjtypeFarge(t, u"Sti"), TR_MAGENTA);
    EXPECT_EQ(meldinger(), igjen);
}

TEST(StandardTegningBesideProgrammet, LesesUtenMeldingerOgGirDenInnebygdeTegningen)
{
    // The files the build puts beside the program: the definition file is
    // accepted and groups no object type (as standard drawing without it),
    // the palette is the built-in one.
    TR_SettStandardKatalog(u"");
    const std::filesystem::path program = UT_TilPath(HentProgramkatalog());
    ASSERT_TRUE(std::filesystem::exists(program / "StandardTegning.Def")) << program;
    ASSERT_TRUE(std::filesystem::exists(program / "StandardTegning.Pal")) << program;
    BoksOpptak bokser;
    TR_ObjtypeTabell t;
    TegnGenObjtypeTbl(t);
    EXPECT_TRUE(bokser.bokser.empty());
    EXPECT_TRUE(t.godkjent);
    EXPECT_TRUE(t.farger.empty());
    EXPECT_EQ(ObjtypeFarge(t, u"Veg"), TR_MAGENTA);
    TR_Palett fraFil, innebygd;
    TegnLesStdPalettFraFil(fraFil);
    LagStandardPalett(innebygd);
    EXPECT_EQ(fraFil, innebygd);
    EXPECT_TRUE(bokser.bokser.empty());
}

TEST(Farger, Temakoder)
{
    const std::pair<int32_t, uint32_t> tilfeller[] = {
        {5010, rgb(255, 0, 0)},  {4999, TR_MAGENTA},          {999, TR_MAGENTA},    {1000, 0},
        {3099, TR_MAGENTA},      {3100, rgb(0, 0, 255)},      {4010, TR_MAGENTA},   {4011, rgb(128, 128, 128)},
        {9998, rgb(128, 0, 0)},  {9999, TR_MAGENTA},          {6299, TR_MAGENTA},   {2050, rgb(128, 128, 64)},
    };
    for (const auto& [kode, farge] : tilfeller)
        EXPECT_EQ(TemaFarge(kode), farge) << kode;
}

} // namespace
