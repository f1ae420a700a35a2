// The extract's area pointer tools 59-61 driven by mouse messages through the
// program's tool table, with a host that can turn the view and a stand-in
// pane recording what it is handed; and the extents of the map window, the
// open extract and an extract folder's files.
#include <gtest/gtest.h>

#include <ogr_geometry.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "AktTestHjelp.h"
#include "Number.h"
#include "CTirboTransformasjon.h"
#include "CLagAdmin.h"
#include "Datafilaapning.h"
#include "GavloAvgrensSide.h"
#include "GavloOmraade.h"
#include "GavloPekeverktoy.h"
#include "HL_Status.h"
#include "Hjelpekoordinater.h"
#include "KovlaTjenester.h"
#include "Naermeste.h"
#include "TegneTestHjelp.h"
#include "VisTestHjelp.h"
#include "VisTestUi.h"
#include "cAktGruppe.h"
#include "cRegion.h"

namespace {

class PekTestPanel : public IGavloAvgrensMottaker {
public:
    void SettAvgrensning(const cRegion& region) override
    {
        omraade = std::make_unique<cRegion>();
        omraade->Kopier(region);
        ++satt;
    }
    void AvgrensningEndret() override {}
    int HentArbeidsKoordsys() const override { return 22; }
    void HentPektKartblad(unsigned& s, unsigned& m) const override { s = 3, m = 20; }
    void SettTastetKartblad(const QString& k) override { kartblad = k; }

    std::unique_ptr<cRegion> omraade;
    int satt = 0;
    QString kartblad;
};

// Screen pixels are the terrain turned by the angle (y down on screen).
class PekTestVert : public cVerktoyVert {
public:
    bool TerrengTilPiksel(double x, double y, double& px, double& py) override
    {
        const double c = std::cos(vinkel), s = std::sin(vinkel);
        px = c * x + s * y;
        py = -(-s * x + c * y);
        return true;
    }
    void PikselTilTerreng(double px, double py, double& x, double& y) override
    {
        const double c = std::cos(vinkel), s = std::sin(vinkel), u = px, v = -py;
        x = c * u - s * v;
        y = s * u + c * v;
    }
    void TegnInvertert(VinduId, const double*, const double*, int32_t n) override { tegnet += n; }
    double vinkel = 0;
    int tegnet = 0;
};

double pekMaalestokk() { return 1000.0; } // closing tolerance 3 m

std::u16string pekStatus() { return HL_HentStatusfelt(2).tekst; }

// The sheet stand-ins: what they were asked and what they answer.
struct PekKartSvar {
    int16_t system = 0, sone = 0;
    int32_t serie = 0, mstk = 0;
    bool finnes = true;
    bool hjorner = true;
    int16_t hjorneSystem = 0;
    int kall = 0;
};
PekKartSvar pekKart;

int32_t pekGetMap(int16_t system, double, double, int32_t serie, int32_t mstk, int16_t sone, int16_t, char* navn,
                  int16_t* status)
{
    ++pekKart.kall;
    pekKart.system = system, pekKart.sone = sone, pekKart.serie = serie, pekKart.mstk = mstk;
    if (!pekKart.finnes) {
        *status = 3;
        return 0;
    }
    std::strcpy(navn, "CS062-5-1");
    return 1;
}

void pekGetMapFeil(int16_t, char* tekst, int16_t) { std::strcpy(tekst, "utenfor serien"); }

int32_t pekHjorner(const char*, int16_t* system, char*, double* ost, double* nord, char*, int32_t)
{
    if (!pekKart.hjorner)
        return 0;
    *system = 23;
    const double o[4] = {0, 500, 0, 500}, n[4] = {1000, 1000, 0, 0};
    std::memcpy(ost, o, sizeof o);
    std::memcpy(nord, n, sizeof n);
    return 1;
}

// The transformation: records the target and moves nothing.
void pekTrans(int16_t*, double* nord, double* ost, double*, int16_t* til, double* un, double* ue, double*,
              int16_t* status)
{
    pekKart.hjorneSystem = *til;
    *un = *nord;
    *ue = *ost;
    *status = 0;
}

class PekStubTrans final : public CZozoTransHolder {};

class GavloPekTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallerKovlaTjenester();
        HL_SettStatuslinjeKlar(true);
        ViVerktoy().Init();
        GavloInstallerPekeverktoy();
        ViVerktoy().SettVert(&vert, 1);
        ViSettMaalestokkKilde(&pekMaalestokk);
        SettGavloAvgrensMottaker(&panel);
        pekKart = {};
        fil = a.Aapne("pek.sos", ".PUNKT 1:\n..OBJTYPE P\n..NØ\n" + AktNo(10, 10));
        ASSERT_NE(fil, nullptr);
    }
    void TearDown() override
    {
        ViVerktoy().Velg(0);
        ViVerktoy().SettVert(nullptr, kIngenVindu);
        ViSettMaalestokkKilde(nullptr);
        SettGavloAvgrensMottaker(nullptr);
        SettKartbladKilde({});
        AktGruppe().Nullstill();
        AktGruppe().Sett(nullptr, nullptr);
        HL_SettStatuslinjeKlar(false);
    }
    void mus(uint32_t m, double x, double y, uint32_t taster = 0) { ViVerktoy().Mus(m, x, y, taster); }
    void klikk(double x, double y, uint32_t taster = 0)
    {
        mus(VI_MUS_FLYTT, x, y, taster);
        mus(VI_VENSTRE_NED, x, y, taster);
        mus(VI_VENSTRE_OPP, x, y, taster);
    }
    void dra(double x0, double y0, double x1, double y1)
    {
        mus(VI_MUS_FLYTT, x0, y0);
        mus(VI_VENSTRE_NED, x0, y0);
        mus(VI_MUS_FLYTT, (x0 + x1) / 2, (y0 + y1) / 2);
        mus(VI_MUS_FLYTT, x1, y1);
        mus(VI_VENSTRE_OPP, x1, y1);
    }
    int16_t arbeid() const { return a.admin->HentKoordsys(); }

    VisTestUi ui;
    AktTestAdmin a;
    LC_FILADM* fil = nullptr;
    PekTestVert vert;
    PekTestPanel panel;
};

bool pekHarPunkt(const cRegion& r, double x, double y)
{
    std::vector<double> o, n;
    r.HentPunkter(o, n);
    for (size_t i = 0; i < o.size(); ++i)
        if (std::abs(o[i] - x) < 1e-6 && std::abs(n[i] - y) < 1e-6)
            return true;
    return false;
}

} // namespace

TEST_F(GavloPekTest, VerktoyeneHarNavnOgOperasjoner)
{
    const struct {
        int32_t nr;
        const char16_t* navn;
        int32_t markor;
        bool start;
    } tabell[] = {{59, u"Gavlo vindu", 10279, true}, {60, u"Gavlo kartblad", 10277, false},
                  {61, u"Gavlo polygon", 10278, true}};
    for (const auto& t : tabell) {
        VI_PEKEVERKTOY* s = ViVerktoy().Slot(t.nr);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->navn, t.navn);
        EXPECT_EQ(s->markor, t.markor);
        EXPECT_NE(s->mus, nullptr);
        EXPECT_EQ(s->start != nullptr, t.start);
    }
}

TEST_F(GavloPekTest, RektangelIArbeidssystemet)
{
    ASSERT_NE(arbeid(), -9999);
    ViVerktoy().Velg(kGavloVinduVerktoy);
    // An up without a down on this tool hands nothing over.
    mus(VI_VENSTRE_OPP, 5, 5);
    EXPECT_EQ(panel.satt, 0);
    dra(100, 200, 300, 50);
    ASSERT_EQ(panel.satt, 1);
    EXPECT_EQ(panel.omraade->koordsys, arbeid());
    OGREnvelope b;
    panel.omraade->HentGeometri()->getEnvelope(&b);
    EXPECT_DOUBLE_EQ(b.MinX, 100);
    EXPECT_DOUBLE_EQ(b.MaxX, 300);
    EXPECT_DOUBLE_EQ(b.MinY, 50);
    EXPECT_DOUBLE_EQ(b.MaxY, 200);
    EXPECT_NEAR(panel.omraade->HentGeometri()->get_Area(), 200.0 * 150.0, 1e-6);
    // The rubber band was drawn and is gone again.
    EXPECT_GT(vert.tegnet, 0);
    EXPECT_EQ(ViVerktoy().Slot(kGavloVinduVerktoy)->strikkTegnet, 0);
}

TEST_F(GavloPekTest, RektangelIDreidVisningErRettPaaSkjermen)
{
    vert.vinkel = 30.0 * std::numbers::pi / 180.0;
    ViVerktoy().Velg(kGavloVinduVerktoy);
    const double x0 = 1000, y0 = 2000, x1 = 1400, y1 = 1700;
    dra(x0, y0, x1, y1);
    ASSERT_EQ(panel.satt, 1);
    // The four corners of the screen rectangle, back in terrain.
    double p0x, p0y, p1x, p1y;
    vert.TerrengTilPiksel(x0, y0, p0x, p0y);
    vert.TerrengTilPiksel(x1, y1, p1x, p1y);
    const double l = std::min(p0x, p1x), r = std::max(p0x, p1x), t = std::min(p0y, p1y), u = std::max(p0y, p1y);
    for (auto [px, py] : {std::pair{r, t}, {r, u}, {l, u}, {l, t}}) {
        double x, y;
        vert.PikselTilTerreng(px, py, x, y);
        EXPECT_TRUE(pekHarPunkt(*panel.omraade, x, y)) << px << " " << py;
    }
    const double areal = panel.omraade->HentGeometri()->get_Area();
    EXPECT_NEAR(areal, (r - l) * (u - t), 1e-6);
    // Turned in terrain: its box is larger than it.
    OGREnvelope b;
    panel.omraade->HentGeometri()->getEnvelope(&b);
    EXPECT_GT((b.MaxX - b.MinX) * (b.MaxY - b.MinY), areal * 1.2);
}

TEST_F(GavloPekTest, PolygonLukkesInnenforToleransen)
{
    ViVerktoy().Velg(kGavloPolygonVerktoy);
    EXPECT_EQ(pekStatus(), u"Pek på startpunkt for søkepolygon.");
    klikk(0, 0);
    // Near the first point with one point placed: a point is added.
    klikk(1, -1);
    EXPECT_EQ(panel.satt, 0);
    EXPECT_EQ(pekStatus(), u"Gi neste punkt. (3/1000)  [Shift]+[V-mus]=lukk");
    klikk(100, 0);
    klikk(100, 100);
    EXPECT_EQ(panel.satt, 0);
    // 2.9 m from the first point with the tolerance 3 m: closed there.
    klikk(2.0, 2.09);
    ASSERT_EQ(panel.satt, 1);
    EXPECT_EQ(panel.omraade->koordsys, arbeid());
    EXPECT_TRUE(pekHarPunkt(*panel.omraade, 0, 0));
    EXPECT_TRUE(pekHarPunkt(*panel.omraade, 1, -1));
    EXPECT_FALSE(pekHarPunkt(*panel.omraade, 2.0, 2.09));
    EXPECT_EQ(panel.omraade->AntallPunkter(), 5);
    EXPECT_NEAR(panel.omraade->HentGeometri()->get_Area(), 5050.0, 1e-6);

    // The next polygon starts afresh at its own first click.
    klikk(1000, 1000);
    klikk(1100, 1000);
    klikk(1100, 1100);
    klikk(1000, 1000, VI_TAST_SHIFT);
    ASSERT_EQ(panel.satt, 2);
    EXPECT_TRUE(pekHarPunkt(*panel.omraade, 1000, 1000));
    EXPECT_NEAR(panel.omraade->HentGeometri()->get_Area(), 5000.0, 1e-6);
}

TEST_F(GavloPekTest, PolygonetsStrikkForsvinnerIgjen)
{
    vistest::Flate f(120, 90, 500, 500, 1000);
    a.admin->SettSkjermflate(&f.flate);
    const QImage for_ = f.bilde.image().copy();
    ViVerktoy().Velg(kGavloPolygonVerktoy);
    klikk(480, 480);
    klikk(520, 485);
    mus(VI_MUS_FLYTT, 510, 520);
    EXPECT_NE(f.bilde.image(), for_);
    EXPECT_EQ(ViVerktoy().Slot(kGavloPolygonVerktoy)->strikkTegnet, 1);
    klikk(500, 520, VI_TAST_SHIFT);
    EXPECT_EQ(panel.satt, 1);
    EXPECT_EQ(f.bilde.image(), for_);
    // Leaving the tool halfway removes the band too.
    klikk(480, 480);
    mus(VI_MUS_FLYTT, 515, 515);
    EXPECT_NE(f.bilde.image(), for_);
    ViVerktoy().Velg(0);
    EXPECT_EQ(f.bilde.image(), for_);
    a.admin->SettSkjermflate(nullptr);
}

TEST_F(GavloPekTest, ShiftKlikkLukker)
{
    const struct {
        const char* navn;
        double x, y;
        int64_t punkter;
        double areal;
    } tabell[] = {
        // On the first point: no extra point.
        {"paa startpunktet", 0, 0, 4, 5000},
        // Elsewhere: the click is a corner and the first point closes.
        {"annet sted", 0, 100, 5, 10000},
    };
    ViVerktoy().Velg(kGavloPolygonVerktoy);
    for (const auto& t : tabell) {
        SCOPED_TRACE(t.navn);
        const int for_ = panel.satt;
        klikk(0, 0);
        klikk(100, 0);
        klikk(100, 100);
        klikk(t.x, t.y, VI_TAST_SHIFT);
        ASSERT_EQ(panel.satt, for_ + 1);
        EXPECT_EQ(panel.omraade->AntallPunkter(), t.punkter);
        EXPECT_NEAR(panel.omraade->HentGeometri()->get_Area(), t.areal, 1e-6);
    }
}

TEST_F(GavloPekTest, Polygon999PunkterLukkesVedNesteKlikk)
{
    ViVerktoy().Velg(kGavloPolygonVerktoy);
    // Points along 300 degrees of a large circle: none near the first.
    auto punkt = [](int i) {
        const double v = 300.0 * std::numbers::pi / 180.0 * i / 999.0;
        return std::pair{100000.0 * std::cos(v), 100000.0 * std::sin(v)};
    };
    for (int i = 0; i < 998; ++i) {
        const auto [x, y] = punkt(i);
        klikk(x, y);
    }
    EXPECT_EQ(panel.satt, 0);
    EXPECT_EQ(pekStatus(), u"Gi neste punkt. (999/1000)  [Shift]+[V-mus]=lukk");
    const auto [x, y] = punkt(998);
    klikk(x, y);
    ASSERT_EQ(panel.satt, 1);
    EXPECT_EQ(panel.omraade->AntallPunkter(), 1000);
    EXPECT_TRUE(pekHarPunkt(*panel.omraade, x, y));
}

TEST_F(GavloPekTest, KartbladetsRammeISystemetDetErBeregnetI)
{
    PekStubTrans trans;
    trans.SettZozoTrans(&pekTrans);
    SettKartbladKilde(cKartbladKilde{&pekHjorner, &trans, &pekGetMap, &pekGetMapFeil});
    ViVerktoy().Velg(kGavloKartbladVerktoy);
    // Without a current group nothing happens.
    mus(VI_MUS_FLYTT, 10, 10);
    mus(VI_VENSTRE_NED, 10, 10);
    EXPECT_EQ(pekKart.kall, 0);
    EXPECT_EQ(panel.satt, 0);

    const LC_BGR g = a.Gruppe(fil, 1);
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g, 1));
    ASSERT_EQ(fil->TransPar.Koordsys, 22);
    mus(VI_MUS_FLYTT, 123.4, 567.8);
    EXPECT_EQ(pekKart.system, 22);
    EXPECT_EQ(pekKart.sone, 0);
    EXPECT_EQ(pekKart.serie, 3);
    EXPECT_EQ(pekKart.mstk, 20);
    EXPECT_EQ(pekStatus(), u"n568  ø123 (CS062-5-1) ");

    BoksOpptak bokser;
    mus(VI_VENSTRE_NED, 123.4, 567.8);
    // System 22 is searched as zone 32 and the corners (in the sheet's 23)
    // computed there.
    EXPECT_EQ(pekKart.sone, 32);
    EXPECT_EQ(pekKart.hjorneSystem, 32);
    ASSERT_EQ(panel.satt, 1);
    EXPECT_EQ(panel.omraade->koordsys, 32);
    EXPECT_NEAR(panel.omraade->HentGeometri()->get_Area(), 500.0 * 1000.0, 1e-6);
    EXPECT_EQ(panel.kartblad, QStringLiteral("CS062-5-1"));
    EXPECT_TRUE(bokser.bokser.empty());

    // Corners not computed, and no sheet there: a box each, no area.
    pekKart.hjorner = false;
    mus(VI_VENSTRE_NED, 123.4, 567.8);
    pekKart.finnes = false;
    mus(VI_MUS_FLYTT, 1, 2);
    EXPECT_EQ(pekStatus(), u"n2  ø1 (Kartblad kan ikke beregnes - utenfor serien) ");
    mus(VI_VENSTRE_NED, 1, 2);
    EXPECT_EQ(panel.satt, 1);
    ASSERT_EQ(bokser.bokser.size(), 2u);
    EXPECT_EQ(bokser.bokser[0].tittel, u"KOVLA, Pek kartblad");
    EXPECT_TRUE(bokser.Har(u"Klarer ikke å beregne hjørnekoordinater for kartblad: CS062-5-1"));
    EXPECT_TRUE(bokser.Har(u"Klarer ikke å beregne kartblad.\n(utenfor serien)"));
}

TEST(GavloKartOmraade, KartvinduetsBoks)
{
    double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
    {
        AktTestAdmin a;
        EXPECT_FALSE(HentKartvinduOmraade(a0, n0, a1, n1));
        vistest::Flate f(200, 100, 5000, 7000, 1000);
        a.admin->SettSkjermflate(&f.flate);
        ASSERT_TRUE(HentKartvinduOmraade(a0, n0, a1, n1));
        const ViHjorner h = ViHentHjorner(f.flate);
        EXPECT_DOUBLE_EQ(a0, std::min({h[0], h[2], h[4], h[6]}));
        EXPECT_DOUBLE_EQ(a1, std::max({h[0], h[2], h[4], h[6]}));
        EXPECT_DOUBLE_EQ(n0, std::min({h[1], h[3], h[5], h[7]}));
        EXPECT_DOUBLE_EQ(n1, std::max({h[1], h[3], h[5], h[7]}));
        EXPECT_LT(a0, 5000);
        EXPECT_GT(a1, 5000);
        a.admin->SettSkjermflate(nullptr);
    }
}

TEST(GavloKartOmraade, UttrekksomraadetAvUtsnittOgOppgave)
{
    AktTestAdmin a;
    HentUttrekksregion().Tom();
    HentOppgaveregion().Tom();
    EXPECT_EQ(HentUttrekksomraade(), nullptr);

    HentUttrekksregion().LeggTil({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    auto r = HentUttrekksomraade();
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->HentGeometri()->get_Area(), 10000.0, 1e-6);

    HentOppgaveregion().LeggTil({{50, 50}, {150, 50}, {150, 150}, {50, 150}, {50, 50}});
    r = HentUttrekksomraade();
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->HentGeometri()->get_Area(), 2500.0, 1e-6);

    HentUttrekksregion().Tom();
    r = HentUttrekksomraade();
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->HentGeometri()->get_Area(), 10000.0, 1e-6);
    HentOppgaveregion().Tom();
}

TEST(GavloKartOmraade, FilenesOmraadeUtenDbaut)
{
    namespace fs = std::filesystem;
    const fs::path mappe = TestMappe() / "uttrekk_filer";
    fs::remove_all(mappe);
    fs::create_directories(mappe);
    auto zozo = [](double minN, double minA, double maxN, double maxA) {
        return ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n...ENHET 0.01\n..OMRÅDE\n"
               "...MIN-NØ " +
               plat::formatFixed(minN, 6) + " " + plat::formatFixed(minA, 6) + "\n...MAX-NØ " +
               plat::formatFixed(maxN, 6) + " " + plat::formatFixed(maxA, 6) + "\n.SLUTT\n";
    };
    auto skriv = [&](const char* navn, const std::string& innhold) {
        std::FILE* f = std::fopen((mappe / navn).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(innhold.data(), 1, innhold.size(), f);
        std::fclose(f);
    };
    double o[5] = {}, n[5] = {};
    skriv("DBAUT.SOS", zozo(-5000, -5000, 5000, 5000));
    EXPECT_FALSE(FilenesOmraade(mappe.u16string(), o, n));
    skriv("a.sos", zozo(100, 200, 300, 400));
    skriv("B.SOS", zozo(50, 250, 250, 900));
    skriv("c.sos", "ikke en zozo-fil\n");
    skriv("d.txt", zozo(-1, -1, 1, 1));
    ASSERT_TRUE(FilenesOmraade(mappe.u16string(), o, n));
    const double vo[5] = {200, 900, 900, 200, 200}, vn[5] = {50, 50, 300, 300, 50};
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(o[i], vo[i]) << i;
        EXPECT_DOUBLE_EQ(n[i], vn[i]) << i;
    }
    // The folder is named by absolute path only.
    EXPECT_FALSE(FilenesOmraade(u"uttrekk_filer", o, n));
    fs::remove_all(mappe);
}
