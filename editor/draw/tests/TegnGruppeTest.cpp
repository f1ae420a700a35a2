// Groups drawn by the draw rules, in one colour and in theme colours, into
// small pictures on the offscreen platform, checked by pixels. The pictures
// are saved in the test's folder for a look.
#include <gtest/gtest.h>

#include <numbers>
#include <sstream>

#include "CTirbo.h"
#include "GH_Tegner.h"
#include "ImageBuffer.h"
#include "LC_Utvalg.h"
#include "LesTegneregler.h"
#include "Surface.h"
#include "TegnTekst.h"
#include "TegneFarger.h"
#include "TegneTestHjelp.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

#include "TegneTestBilde.h"

namespace {

const std::string kGrupper = ".KURVE 1:\n..OBJTYPE Veg\n..NØ\n" + nø(20, 100) + nø(180, 100) +
                             ".KURVE 2:\n..OBJTYPE Grense\n..NØ\n" + nø(120, 120) + nø(170, 120) + nø(170, 170) +
                             nø(120, 170) + nø(120, 120) +
                             ".FLATE 3:\n..OBJTYPE Hus\n..REF :2\n..NØ\n" + nø(145, 145) +
                             ".PUNKT 4:\n..OBJTYPE Pkt\n..NØ\n" + nø(50, 150) +
                             ".TEKST 5:\n..OBJTYPE Navn\n..STRENG \"HHH\"\n..NØ\n" + nø(30, 30);

const std::string kRegler = ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Veg\n"
                            ".GRUPPE-UTVALG Hus\n..VELG ..OBJTYPE = Hus\n..BRUK-REGEL Hus\n"
                            ".GRUPPE-UTVALG Pkt\n..VELG ..OBJTYPE = Pkt\n..BRUK-REGEL Pkt\n"
                            ".GRUPPE-UTVALG Navn\n..VELG ..OBJTYPE = Navn\n..BRUK-REGEL Navn\n"
                            ".DEF-TEGNEREGEL Veg\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n...STREK-BREDDE 1\n"
                            ".DEF-TEGNEREGEL Hus\n..TEGN-FLATE\n...FARGE-RGB 0 0 255\n"
                            ".DEF-TEGNEREGEL Pkt\n..TEGN-PUNKT\n...FARGE-RGB 0 160 0\n...SYMBOL SH 1\n"
                            "...DIMENSJON 4 4\n"
                            ".DEF-TEGNEREGEL Navn\n..TEGN-TEKST\n...TEKST ..STRENG\n...DIMENSJON 4\n";

TEST(TegnGruppe, EtterRegler)
{
    Tegning d(kGrupper, kRegler);
    ASSERT_EQ(d.lest, 1);
    d.TegnAlle();
    // The road: a red line about 4 pixels wide (1 mm at 1:3780).
    EXPECT_EQ(d.Farge(100, 100), kRod);
    EXPECT_EQ(d.Farge(100, 106), kHvit);
    EXPECT_GE(d.Tell(kRod, 100, 95, 100, 105), 3);
    EXPECT_EQ(d.Farge(10, 100), kHvit);
    // The house: filled blue inside its boundary, which has no rule.
    EXPECT_EQ(d.Farge(145, 145), kBlaa);
    EXPECT_EQ(d.Farge(125, 125), kBlaa);
    EXPECT_EQ(d.Farge(175, 145), kHvit);
    // The point symbol in green, and the text in black.
    EXPECT_GT(d.Tell(kGronn, 40, 140, 60, 160), 4);
    EXPECT_EQ(d.Farge(80, 150), kHvit);
    EXPECT_GT(d.Tell(kSvart, 28, 28, 75, 50), 10);
    EXPECT_EQ(d.TellIkkeHvit(1, 1, 20, 20), 0);
    // Drawn groups are marked; the boundary without a rule is not.
    const LC_BGR veg{d.fil, 1}, grense{d.fil, 2};
    EXPECT_EQ(d.t.LC_GetBt(&veg, 2), 1);
    EXPECT_EQ(d.t.LC_GetBt(&grense, 2), 0);
}

namespace {

// Sixteen lines one above the other of the kinds A, B and C, in an order
// that goes back to a kind met a while ago.
const char* const kTyperITur[] = {"A", "B", "A", "C", "B", "B", "C", "A", "C", "C", "A", "B", "C", "B", "A", "A"};

std::string linjerITur()
{
    std::string grupper;
    for (int i = 0; i < 16; ++i)
        grupper += ".KURVE " + std::to_string(i + 1) + ":\n..OBJTYPE " + kTyperITur[i] + "\n..NØ\n" +
                   nø(20, 10 + 12 * i) + nø(180, 10 + 12 * i);
    return grupper;
}

} // namespace

TEST(TegnGruppe, RegelnavnITurEtterHverandre)
{
    // Lines of three rules in an order that goes back to a name met a
    // while ago: each drawn by its own rule, the names in any case.
    const char* const* typer = kTyperITur;
    const std::string grupper = linjerITur();
    struct Regel {
        const char* type;
        const char* bruk; // the name as the selection gives it
        const char* def;  // and as the rule is defined
        const char* rgb;
    };
    const Regel tabell[] = {{"A", "rod", "Rod", "255 0 0"}, {"B", "Blaa", "blaa", "0 0 255"},
                            {"C", "GRONN", "Gronn", "0 160 0"}};
    std::string utvalg, definisjoner;
    for (const Regel& r : tabell) {
        utvalg += std::string(".GRUPPE-UTVALG ") + r.type + "\n..VELG ..OBJTYPE = " + r.type + "\n..BRUK-REGEL " +
                  r.bruk + "\n";
        definisjoner += std::string(".DEF-TEGNEREGEL ") + r.def + "\n..TEGN-STREK\n...FARGE-RGB " + r.rgb +
                        "\n...STREK-BREDDE 1\n";
    }
    const std::string regler = utvalg + definisjoner;
    Tegning d(grupper, regler);
    ASSERT_EQ(d.lest, 1);
    d.TegnAlle();
    for (int i = 0; i < 16; ++i) {
        const uint32_t ventet = typer[i][0] == 'A' ? kRod : typer[i][0] == 'B' ? kBlaa : kGronn;
        EXPECT_EQ(d.Farge(100, 10 + 12 * i), ventet) << i;
    }
}

// Through a drawing (the selections' answers kept) the rules of a name are
// looked up once: the picture of each group looking its rules up anew, with
// names met in turn and in any case, a rule of two elements, and an element
// added to a name halfway through.
TEST(TegnGruppe, RegeloppslagGjennomTegningenSomHvertOppslag)
{
    const std::string grupper = linjerITur();
    const std::string regler =
        ".GRUPPE-UTVALG A\n..VELG ..OBJTYPE = A\n..BRUK-REGEL rod\n"
        ".GRUPPE-UTVALG B\n..VELG ..OBJTYPE = B\n..BRUK-REGEL Blaa\n"
        ".GRUPPE-UTVALG C\n..VELG ..OBJTYPE = C\n..BRUK-REGEL GRONN\n"
        ".DEF-TEGNEREGEL Rod\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n...STREK-BREDDE 1\n"
        "..TEGN-PUNKT\n...FARGE-RGB 0 0 0\n...SYMBOL SH 1\n...DIMENSJON 3 3\n"
        ".DEF-TEGNEREGEL blaa\n..TEGN-STREK\n...FARGE-RGB 0 0 255\n...STREK-BREDDE 0.5\n"
        ".DEF-TEGNEREGEL Gronn\n..TEGN-STREK\n...FARGE-RGB 0 160 0\n...STREK-BREDDE 1\n...STREK-TYPE BDL 2 1\n";
    const auto tegn = [&](bool husk) {
        Tegning d(grupper, regler, 3780.0, husk ? "-husket" : "-hvert");
        EXPECT_EQ(d.lest, 1);
        d.regel->HuskUtvalgSvar(husk);
        const auto tegnFra = [&](int32_t fra, int32_t til) {
            for (int32_t nr = fra; nr <= til; ++nr) {
                LC_BGR bgr{d.fil, nr};
                if (d.t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
                    d.regel->TegnGruppe(TR_TEGN_ALT, TR_EGEN_FARGE, 1, INT32_MAX);
            }
        };
        tegnFra(1, 8);
        // The blue rule gets a second, wide element.
        int16_t status = 0;
        const Tegneregel blaa = *d.regel->FinnTegneregel(&status, u"BLAA");
        Tegneregel* ny = d.regel->NyttElement(blaa.Regelnavn);
        const std::u16string navn = ny->Regelnavn;
        *ny = blaa;
        ny->Regelnavn = navn;
        ny->Strek.lBredde = 300;
        ny->ulFarge = 0x808080;
        tegnFra(9, 16);
        d.regel->HuskUtvalgSvar(false);
        return d.bilde.image().copy();
    };
    const QImage hvert = tegn(false);
    EXPECT_EQ(tegn(true), hvert);
    // Every kind drawn, the added element too (grey lines after the eighth).
    int gra = 0;
    for (int y = 0; y < hvert.height(); ++y)
        for (int x = 0; x < hvert.width(); ++x)
            gra += (hvert.pixel(x, y) & 0xFFFFFF) == 0x808080;
    EXPECT_GT(gra, 100);
}

TEST(TegnGruppe, BareFlaterEllerUtenFlater)
{
    {
        Tegning d(kGrupper, kRegler);
        d.TegnAlle(TR_TEGN_FLATER);
        EXPECT_EQ(d.Farge(145, 145), kBlaa);
        EXPECT_EQ(d.Farge(100, 100), kHvit);
    }
    {
        Tegning d(kGrupper, kRegler);
        d.TegnAlle(TR_TEGN_UTEN_FLATER);
        EXPECT_EQ(d.Farge(145, 145), kHvit);
        EXPECT_EQ(d.Farge(100, 100), kRod);
    }
}

TEST(TegnGruppe, TvungenFargeOgSletting)
{
    Tegning d(kGrupper, kRegler);
    d.TegnAlle(TR_TEGN_ALT, 0xFF00FF);
    EXPECT_EQ(d.Farge(100, 100), 0xFF00FFu);
    EXPECT_EQ(d.Farge(145, 145), 0xFF00FFu);
    // White erases what was drawn, also the boundary without a rule.
    d.TegnAlle(TR_TEGN_ALT, kHvit);
    EXPECT_EQ(d.Farge(100, 100), kHvit);
    EXPECT_EQ(d.Farge(145, 145), kHvit);
}

TEST(TegnGruppe, Maalestokksvindu)
{
    const std::string regler = ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Veg\n"
                               ".DEF-TEGNEREGEL Veg\n..MÅLESTOKKTALL 1000 5000\n..TEGN-STREK\n"
                               "...FARGE-RGB 255 0 0\n";
    {
        Tegning d(kGrupper, regler, 4999.0);
        d.TegnAlle();
        EXPECT_GT(d.Tell(kRod, 0, 0, 199, 199), 50);
    }
    {
        Tegning d(kGrupper, regler, 5000.0);
        d.TegnAlle();
        EXPECT_EQ(d.Tell(kRod, 0, 0, 199, 199), 0);
        // With a layer reference scale inside the window, every scale draws.
        d.regel->SettRefMstkLag(2000);
        d.TegnAlle();
        EXPECT_GT(d.Tell(kRod, 0, 0, 199, 199), 50);
    }
}

TEST(TegnGruppe, SymbolerLangsLinjen)
{
    const std::string regler = ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Veg\n"
                               ".DEF-TEGNEREGEL Veg\n..TEGN-PUNKT\n...FARGE-RGB 0 160 0\n...SYMBOL SH 1\n"
                               "...DIMENSJON 2 2\n...PLASSERING 10\n";
    Tegning d(kGrupper, regler);
    d.TegnAlle();
    // Every 10 mm (37.8 m) from the start of the line at east 20: at 57.8,
    // 95.6, 133.4 and 171.2, nothing between.
    for (int x : {58, 96, 133, 171}) {
        EXPECT_GT(d.Tell(kGronn, x - 6, 94, x + 6, 106), 4) << x;
    }
    for (int x : {39, 77, 114, 152, 190}) {
        EXPECT_EQ(d.Tell(kGronn, x - 8, 94, x + 8, 106), 0) << x;
    }
}

TEST(TegnGruppe, EnFargeOgTemafarger)
{
    const std::string grupper = ".KURVE 1:\n..OBJTYPE Veg\n..NØ\n" + nø(20, 100) + nø(180, 100) +
                                ".KURVE 2:\n..LTEMA 5010\n..NØ\n" + nø(20, 50) + nø(180, 50) +
                                ".KURVE 3:\n..LTEMA 4999\n..NØ\n" + nø(20, 30) + nø(180, 30) +
                                ".PUNKT 4:\n..NØ\n" + nø(100, 150);
    {
        Tegning d(grupper, "");
        d.regel->Aktiv.EnFargeVerdi = 0x808080;
        d.regel->Aktiv.Strekbredde = 0.5;
        d.TegnAlle();
        EXPECT_EQ(d.Farge(100, 100), 0x808080u);
        EXPECT_EQ(d.Farge(100, 50), 0x808080u);
        // A point is an outlined square.
        EXPECT_GT(d.Tell(0x808080, 95, 145, 105, 155), 4);
    }
    {
        BoksOpptak bokser;
        const auto mappe = TestMappe() / "tema";
        std::filesystem::create_directories(mappe);
        SkrivFil("tema/StandardTegning.Pal", "VEGGRUPPE RGB 0 0 255\n");
        SkrivFil("tema/StandardTegning.Def",
                 "Autentisering: Def-fil for gruppering av ..OBJTYPER for standardtegning.\nVeg VEGGRUPPE\n");
        TR_SettStandardKatalog(U16(mappe));
        Tegning d(grupper, "");
        d.regel->Aktiv.EnFarge = false;
        d.TegnAlle();
        TR_SettStandardKatalog(u"");
        EXPECT_EQ(d.Farge(100, 100), kBlaa);   // object type
        EXPECT_EQ(d.Farge(100, 50), kRod);     // theme 5010
        EXPECT_EQ(d.Farge(100, 30), 0xFF00FFu); // theme 4999: none
        EXPECT_GT(d.Tell(kSvart, 95, 145, 105, 155), 4); // no theme: black
    }
}

TEST(TegnGruppe, InaktivtOppsettUtenforUtvalget)
{
    Tegning d(kGrupper, kRegler);
    d.regel->Forgrunnslag = true;
    d.regel->Utvalgsfilter = true;
    d.regel->Inaktiv.MedKommandofil = false;
    d.regel->Inaktiv.EnFargeVerdi = 0x00FFFF;
    const LC_BGR veg{d.fil, 1};
    d.t.LC_SetBt(&veg, 1);
    d.TegnAlle(TR_TEGN_UTEN_FLATER);
    EXPECT_EQ(d.Farge(100, 100), kRod);        // in the selection: by the rules
    EXPECT_EQ(d.Farge(170, 145), 0x00FFFFu);   // the boundary outside it: one colour
}

TEST(TegnGruppe, Nodepunkter)
{
    const std::string grupper = ".KURVE 1:\n..OBJTYPE Veg\n..NØ\n" + std::to_string(100 * 100) + " " +
                                std::to_string(20 * 100) + " ...KP 899\n..NØ\n" + nø(100, 100) +
                                std::to_string(100 * 100) + " " + std::to_string(180 * 100) + " ...KP 999\n";
    Tegning d(grupper, kRegler);
    d.regel->Aktiv.VisKP = true;
    d.TegnAlle(TR_TEGN_UTEN_FLATER);
    EXPECT_GT(d.Tell(kBlaa, 14, 94, 26, 106), 0);
    EXPECT_GT(d.Tell(0x00FF00, 174, 94, 186, 106), 0);
}

TEST(Tegnkoder, Escapes)
{
    EXPECT_EQ(TolkTegnkoder(u"\\x41\\101\\\\B"), u"AA\\B");
    EXPECT_EQ(TolkTegnkoder(u"ab\\xZZcd"), u"ab");
    EXPECT_EQ(TolkTegnkoder(u"ingen"), u"ingen");
}

} // namespace

namespace {

// The sample command file reads without errors, names only rules it defines,
// and draws the sample data (the picture is saved for a look).
TEST(Eksempel, KommandofilTegnerEksempeldataene)
{
    BoksOpptak bokser;
    TR_SettFontSjekk([](std::u16string_view) { return true; });
    const std::filesystem::path kom = ZS_EKSEMPEL "/Eksempel.kom";
    for (const char* data : {"Oslo.sos", "Fjorden.sos"}) {
        SCOPED_TRACE(data);
        const auto kopi = TestMappe() / "eksempel" / data;
        std::filesystem::create_directories(kopi.parent_path());
        std::filesystem::copy_file(std::filesystem::path(ZS_EKSEMPEL) / data, kopi,
                                   std::filesystem::copy_options::overwrite_existing);
        CTirbo t;
        LC_FILADM* fil = nullptr;
        int16_t status = 0;
        ASSERT_TRUE(t.LC_OpenSos(U16(kopi), LC_IDX_BYGG, 0, &fil, &status));
        double minA = 0, minN = 0, maxA = 0, maxN = 0;
        t.LC_GetFiOm(fil, &minA, &minN, &maxA, &maxN);

        plat::qt::ImageBuffer bilde(600, 600);
        bilde.fill(kHvit);
        bilde.setDotsPerMeter(static_cast<int32_t>(kOpplosning), static_cast<int32_t>(kOpplosning));
        auto dc = std::make_unique<plat::qt::Surface>(bilde);
        cTegneflate flate;
        flate.Opprett(dc.get(), plat::qt::Rect{0, 0, 600, 600}, kFlateGittOpplosning, kOpplosning, nullptr);
        flate.SettTransformasjon(minA, maxN, maxA, maxN, maxA, minN, minA, minN, 0, 5, 0);
        cTegneregler r(&t, nullptr, &flate, flate.HentTegner());
        auto blokk = t.LC_NyUtvalgBlokk();
        ASSERT_EQ(t.LC_LesUtvalg(blokk.get(), U16(kom)), 1);
        r.SettUtvalgBlokk(std::move(blokk));
        ApenFil f(kom);
        ASSERT_EQ(LesTegneregler(r, f.f, U16(kom)), 1);
        EXPECT_EQ(SjekkTegnetabell(r), 1);
        EXPECT_TRUE(r.Lesefeil().empty());
        r.Aktiv.MedKommandofil = true;
        // Areas first, then the rest in rising priority.
        for (int16_t hva : {TR_TEGN_FLATER, TR_TEGN_UTEN_FLATER}) {
            for (int32_t nr = 0; nr < 1000; ++nr) {
                LC_BGR bgr{fil, nr};
                if (t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                    continue;
                r.TegnGruppe(hva, TR_EGEN_FARGE, 1, INT32_MAX);
            }
        }
        int ikkeHvite = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 600; ++x)
                ikkeHvite += bilde.color(x, y) != kHvit;
        EXPECT_GT(ikkeHvite, 1500);
        bilde.save(std::filesystem::current_path() / (std::string("Eksempel-") + data + ".png"));
    }
    TR_SettFontSjekk({});
}

} // namespace

namespace {

TEST(TekstMaske, VinkelTilGon)
{
    const double pi = std::numbers::pi;
    EXPECT_NEAR(VinkelTilGon(0), 100, 1e-9);
    EXPECT_NEAR(VinkelTilGon(pi / 2), 0, 1e-9);
    EXPECT_NEAR(VinkelTilGon(pi), 300, 1e-9);
    EXPECT_NEAR(VinkelTilGon(pi / 4), 50, 1e-9);
    EXPECT_NEAR(VinkelTilGon(3 * pi / 2), 200, 1e-9);
}

TEST(TekstMaske, EnBokstavKortesMedSeksL)
{
    // Eastwards (100 gon), L = 1, stocking 0 and 10, letter width 10.
    double p[13][2];
    TR_TegnmaskePunkter(100, 0, 0, 1, 0, 10, 10, true, true, false, p);
    // The cut corners lie L/2 along the diagonals: c = L/2 / sqrt(2).
    const double c = 0.5 * std::sqrt(0.5);
    const double venter[13][2] = {{4, 1}, {3 + c, 1 + c}, {3, 2}, {3, 8}, {3 + c, 9 - c}, {4, 9}, {7, 9},
                                  {8 - c, 9 - c}, {8, 8}, {8, 2}, {8 - c, 1 + c}, {7, 1}, {4, 1}};
    for (int i = 0; i < 13; ++i) {
        EXPECT_NEAR(p[i][0], venter[i][0], 1e-9) << i;
        EXPECT_NEAR(p[i][1], venter[i][1], 1e-9) << i;
    }
    // A middle letter keeps its length L + width: 11 from A to D.
    TR_TegnmaskePunkter(100, 0, 0, 1, 0, 10, 10, false, false, false, p);
    EXPECT_NEAR(p[0][0], 1, 1e-9);
    EXPECT_NEAR(p[9][0], 11, 1e-9);
    // With the third stocking value 1 the ends are not shortened.
    TR_TegnmaskePunkter(100, 0, 0, 1, 0, 10, 10, true, true, true, p);
    EXPECT_NEAR(p[9][0] - p[2][0], 11, 1e-9);
}

TEST(TekstMaske, ForankringOgRamme)
{
    Tegning d(kGrupper, kRegler);
    GH_Tegner& g = *d.flate.HentTegner();
    g.GH_LagFont(u"Arial", 400, 0, 0, 0, 0, 400, 0, 0, 24, 2, 1.0);
    double w = 0;
    g.GH_TekstBredde(&w, u"HHH");
    ASSERT_GT(w, 1);
    double x = 100, y = 100;
    d.regel->TekstForankring(&x, &y, u"HHH", 0, 24 + 2);
    EXPECT_NEAR(x, 100 - w, 1e-6);
    EXPECT_NEAR(y, 100, 1e-6);
    x = 100;
    d.regel->TekstForankring(&x, &y, u"HHH", 0, 24 + 6);
    EXPECT_NEAR(x, 100 - w / 2, 1e-6);
    x = 100;
    d.regel->TekstForankring(&x, &y, u"", 0, 24 + 2);
    EXPECT_NEAR(x, 100, 1e-6);

    d.regel->UtvidTekstRamme(u"HHH", 30, 30);
    const auto& r = d.regel->TekstRamme();
    EXPECT_LE(r[0], 30);
    EXPECT_GE(r[2], 30 + static_cast<int>(w) - 1);
    EXPECT_LE(r[1], 165);
    EXPECT_GE(r[3], 169);

    // The mask outlines of a text: one closed figure per letter, filled.
    Tegneregel e;
    TR_InitElement(e, TR_TEKST);
    e.Tekst.sMaskeBredde = 50;
    e.Tekst.sMaskeStrompe2 = 400;
    d.regel->SettMstkFaktor(3780);
    d.regel->SettMaskeParametre(e);
    EXPECT_EQ(d.regel->HentMaskeParametre().bredde, 50);
    g.GH_LagFyllPensel(1, 0, 0x00FFFF);
    g.GH_BeginPath();
    d.regel->TegnTekstMedMaske(60, 60, u"HHH", 0, 24, false);
    g.GH_FyllSti();
    EXPECT_GT(d.Tell(0x00FFFF, 55, 40, 100, 70), 50);
}

} // namespace

namespace {

TEST(TegnGruppe, FlatemonsterMedSymbol)
{
    TR_SettFontSjekk([](std::u16string_view) { return true; });
    const std::string regler = ".INKLUDER-FONT Arial 1\n"
                               ".GRUPPE-UTVALG Hus\n..VELG ..OBJTYPE = Hus\n..BRUK-REGEL Hus\n"
                               ".DEF-TEGNEREGEL Hus\n..TEGN-FLATE\n...FARGE-RGB 0 0 255\n...SYMBOL 1 43\n"
                               "...DIMENSJON 3 3\n";
    Tegning d(kGrupper, regler);
    TR_SettFontSjekk({});
    ASSERT_EQ(d.lest, 1);
    d.TegnAlle(TR_TEGN_FLATER);
    // Crosses inside the house, nothing outside it and no solid fill.
    EXPECT_GT(d.Tell(kBlaa, 121, 121, 169, 169), 10);
    EXPECT_GT(d.TellIkkeHvit(121, 121, 169, 169), 60);
    EXPECT_LT(d.TellIkkeHvit(121, 121, 169, 169), 49 * 49 / 2);
    EXPECT_EQ(d.TellIkkeHvit(100, 100, 118, 190), 0);
    EXPECT_EQ(d.TellIkkeHvit(172, 100, 199, 190), 0);
}

} // namespace

namespace {

TEST(TegnGruppe, MedRegelForTegnforklaring)
{
    // The road drawn by the rule named, also without any selection, with
    // the reference scale of the call; nothing when the set-up has no rules.
    const std::string regler = ".DEF-TEGNEREGEL Veg\n..MÅLESTOKKTALL 1000 5000\n..TEGN-STREK\n"
                               "...FARGE-RGB 255 0 0\n...STREK-BREDDE 1\n"
                               ".DEF-TEGNEREGEL Veg\n..TEGN-PUNKT\n...FARGE-RGB 0 160 0\n...SYMBOL SH 1\n"
                               "...DIMENSJON 4 4\n";
    Tegning d(kGrupper, regler, 20000.0);
    ASSERT_EQ(d.lest, 1);
    LC_BGR veg{d.fil, 1};
    d.t.LC_RxGr(&veg, LC_LES_RB, nullptr, nullptr, nullptr);
    // At 1:20000 the line rule's window is closed; with reference scale 2000
    // it opens. The point rule draws in both.
    d.regel->TegnGruppeMedRegel(TR_TEGN_ALT, TR_EGEN_FARGE, 1, INT32_MAX, u"Veg", 0);
    EXPECT_EQ(d.Tell(kRod, 0, 1, 199, 199), 0);
    EXPECT_GT(d.Tell(kGronn, 0, 1, 199, 199), 0);
    d.regel->TegnGruppeMedRegel(TR_TEGN_ALT, TR_EGEN_FARGE, 1, INT32_MAX, u"Veg", 2000);
    EXPECT_GT(d.Tell(kRod, 0, 1, 199, 199), 0);
    EXPECT_EQ(d.regel->HentRefMstkLag(), 0);
    EXPECT_EQ(d.t.LC_GetBt(&veg, 2), 0); // not marked as drawn
    // A set-up without the command file draws nothing.
    d.bilde.fill(kHvit);
    d.regel->Aktiv.MedKommandofil = false;
    d.regel->TegnGruppeMedRegel(TR_TEGN_ALT, TR_EGEN_FARGE, 1, INT32_MAX, u"Veg", 2000);
    EXPECT_EQ(d.TellIkkeHvit(0, 1, 199, 199), 0);
}

} // namespace

namespace {

TEST(TegnGruppe, FlateavgrensningIEnFarge)
{
    Tegning d(kGrupper, kRegler);
    d.regel->Aktiv.MedKommandofil = false;
    LC_BGR hus{d.fil, 3};
    d.t.LC_RxGr(&hus, LC_LES_RB, nullptr, nullptr, nullptr);
    d.regel->TegnFlateavgrensning(0xFF00FF);
    EXPECT_EQ(d.Farge(145, 120), 0xFF00FFu);
    EXPECT_EQ(d.Farge(170, 150), 0xFF00FFu);
    EXPECT_EQ(d.Farge(145, 145), kHvit);
    // The area group is in the buffer again.
    LC_BGR naa;
    d.t.LC_GetCurBgr(&naa);
    EXPECT_EQ(naa, hus);
}

} // namespace
