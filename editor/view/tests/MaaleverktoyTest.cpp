// The measuring tools: the read-out texts against the geometry routines, the
// length and radius of generated groups, the area tool driven through the
// tool table, the rubber band on a window picture, and the distance tool
// with the real long-job worker answering on the UI thread while the mouse
// moves.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

#include <cmath>
#include <numbers>
#include <string>

#include "AktTestHjelp.h"
#include "CTirbo.h"
#include "GH_Tegner.h"
#include "GM_Geometri.h"
#include "HL_Status.h"
#include "KovlaTjenester.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "Maaleverktoy.h"
#include "Naermeste.h"
#include "Pekeverktoy.h"
#include "Strikk.h"
#include "Utf.h"
#include "VisJobb.h"
#include "VisTestUi.h"
#include "VisTestHjelp.h"
#include "cAktGruppe.h"

namespace {


// A host whose answers to the tools go through the Qt event loop, as the
// map view's do.
class MaalVert : public cVerktoyVert {
public:
    void KjorPaaUi(std::function<void()> f) override
    {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(f), Qt::QueuedConnection);
    }
};

std::u16string maalPane() { return HL_HentStatusfelt(2).tekst; }

class MaaleverktoyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallerKovlaTjenester();
        HL_SettStatuslinjeKlar(true);
        PekeInnstillinger().Endre([](cPekeInnstillinger& p) { p.AutoSnapp = false; });
        ViVerktoy().Init();
    }
    void TearDown() override
    {
        ViVerktoy().Velg(0);
        ViVerktoy().SettVert(nullptr, kIngenVindu);
        ViSettJobbKo({});
        HL_SettStatuslinjeKlar(false);
        AktGruppe().Nullstill();
        AktGruppe().Sett(nullptr, nullptr);
    }
    void mus(uint32_t m, double x, double y, uint32_t taster = 0) { ViVerktoy().Mus(m, x, y, taster); }
    void klikk(double x, double y, uint32_t taster = 0)
    {
        mus(VI_MUS_FLYTT, x, y, taster);
        mus(VI_VENSTRE_NED, x, y, taster);
        mus(VI_VENSTRE_OPP, x, y, taster);
    }
    void aktuell(const std::string& grupper)
    {
        fil = a.Aapne("maal.sos", grupper);
        ASSERT_NE(fil, nullptr);
        velg(1);
    }
    void velg(int32_t snr)
    {
        const LC_BGR g = a.Gruppe(fil, snr);
        ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g, 1));
    }

    VisTestUi ui;
    AktTestAdmin a;
    LC_FILADM* fil = nullptr;
};

TEST(MaaleTekster, LengdeRadiusRetningOgAreal)
{
    const double skraa9999 = 9999.9994, skraa12000 = 12000;
    const struct {
        double flat;
        const double* skraa;
        const char16_t* tekst;
    } lengder[] = {
        {9999.9994, nullptr, u"Lengde: flat:9999.999m"},
        {10000, nullptr, u"Lengde: flat:10.000km"},
        {9000, &skraa12000, u"Lengde: skrå:12.000km flat:9.000km"},
        {9000, &skraa9999, u"Lengde: skrå:9999.999m flat:9000.000m"},
    };
    for (const auto& l : lengder)
        EXPECT_EQ(ViLengdeTekst(l.flat, l.skraa), l.tekst);

    EXPECT_EQ(ViRadiusTekst(99999.9994), u"Radius: 99999.999m");
    EXPECT_EQ(ViRadiusTekst(100000), u"Radius: 100.000km");

    const struct {
        double e, n;
        const char16_t* tekst;
    } retninger[] = {
        {10, 0, u"Retn.: 100.00gon, Avst.: 10.000m "},
        {0, -10, u"Retn.: 200.00gon, Avst.: 10.000m "},
        {-10, 0, u"Retn.: 300.00gon, Avst.: 10.000m "},
        {0, 0, u"Retn.: 0.00gon, Avst.: 0.000m "},
    };
    for (const auto& r : retninger)
        EXPECT_EQ(ViDistanseTekst(GM_RetningGon(0, 0, r.e, r.n), GM_Avstand(0, 0, r.e, r.n), false, false), r.tekst);
    EXPECT_EQ(ViDistanseTekst(50, 1, true, true), u"Retn.: 50.00gon, Avst.: 1.000m    (Snappet begge punkt)");
    EXPECT_EQ(ViDistanseTekst(50, 1, true, false), u"Retn.: 50.00gon, Avst.: 1.000m    (Snappet første punkt)");
    EXPECT_EQ(ViDistanseTekst(50, 1, false, true), u"Retn.: 50.00gon, Avst.: 1.000m    (Snappet andre punkt)");

    EXPECT_EQ(ViArealFerdigTekst(0), u"Areal: 0.0 m2 - ferdig");
    EXPECT_EQ(ViArealFerdigTekst(9999.9), u"Areal: 9999.9 m2 - ferdig");
    EXPECT_EQ(ViArealFerdigTekst(12345), u"Areal: 12.3 da - ferdig");
    EXPECT_EQ(ViArealFerdigTekst(10000000), u"Areal: 10.0 km2 - ferdig");
}

TEST_F(MaaleverktoyTest, LengdeAvGenerertGruppe)
{
    // 9000 m flat, 12000 m along the slope.
    const double h = std::sqrt(12000.0 * 12000.0 - 9000.0 * 9000.0);
    aktuell(".KURVE 1:\n..OBJTYPE K\n..NØH\n0 0 0\n0 900000 " + std::to_string(std::llround(h * 100)) + "\n" +
            ".KURVE 2:\n..OBJTYPE K\n..NØH\n0 0 100\n300 400 200\n..NØ\n600 800\n");
    VisLengde();
    double skraa = 0;
    ASSERT_TRUE(a.Fg().LC_BeregnLengde3D(&skraa));
    EXPECT_EQ(maalPane(), ViLengdeTekst(9000, &skraa));
    EXPECT_EQ(maalPane(), u"Lengde: skrå:12.000km flat:9.000km");

    // A point without height: only the flat length.
    velg(2);
    VisLengde();
    EXPECT_EQ(maalPane(), u"Lengde: flat:10.000m");
}

TEST_F(MaaleverktoyTest, RadiusBarePaaBuep)
{
    aktuell(".BUEP 1:\n..OBJTYPE B\n..NØ\n" + AktNo(0, -100000) + AktNo(100000, 0) + AktNo(0, 100000) +
            ".KURVE 2:\n..OBJTYPE K\n..NØ\n0 0\n100 100\n");
    VisRadius();
    EXPECT_EQ(maalPane(), u"Radius: 100.000km");
    velg(2);
    VisRadius();
    EXPECT_EQ(maalPane(), u"Radiusberegning utføres kun for geometritypene BUEP/SIRKELP.");
}

TEST_F(MaaleverktoyTest, ArealverktoyetLukkerOgAvbryter)
{
    // A square closed with Shift.
    ASSERT_TRUE(ViVerktoy().Velg(66));
    for (const auto& p : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0}})
        klikk(p.first, p.second);
    mus(VI_MUS_FLYTT, 50, 50);
    mus(VI_VENSTRE_NED, 50, 50, VI_TAST_SHIFT);
    EXPECT_EQ(maalPane(), u"Areal: 10.0 da - ferdig");
    EXPECT_EQ(ViVerktoy().Aktuelt(), 0);

    // Closed with Shift after one fixed point.
    ViVerktoy().Velg(66);
    klikk(5, 5);
    mus(VI_MUS_FLYTT, 30, 30);
    mus(VI_VENSTRE_NED, 30, 30, VI_TAST_SHIFT);
    EXPECT_EQ(maalPane(), u"Areal: 0.0 m2 - ferdig");

    // A click near the start point closes (3 mm at scale 1: 3 mm in the terrain).
    ViVerktoy().Velg(66);
    for (const auto& p : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}})
        klikk(p.first, p.second);
    klikk(0.001, 0.001);
    EXPECT_EQ(maalPane(), u"Areal: 50.0 m2 - ferdig");

    // Leaving for another tool.
    ViVerktoy().Velg(66);
    klikk(0, 0);
    klikk(10, 0);
    ViVerktoy().Velg(1);
    EXPECT_EQ(maalPane(), u"Arealberegning avbrutt");
}

TEST_F(MaaleverktoyTest, Klikk999LukkerMedPunktNull)
{
    ViVerktoy().Velg(66);
    std::vector<double> e, n;
    for (int i = 0; i < 999; ++i) {
        const double v = 2 * std::numbers::pi * i / 1200.0;
        e.push_back(1000 * std::cos(v));
        n.push_back(1000 * std::sin(v));
    }
    for (int i = 0; i < 998; ++i)
        klikk(e[static_cast<size_t>(i)], n[static_cast<size_t>(i)]);
    EXPECT_NE(maalPane().find(u"(999/1000)"), std::u16string::npos) << plat::toUtf8(maalPane());
    klikk(e[998], n[998]);
    e.push_back(e[0]);
    n.push_back(n[0]);
    EXPECT_EQ(maalPane(), ViArealFerdigTekst(GM_PolygonAreal(e.data(), n.data(), 1000)));
    EXPECT_EQ(ViVerktoy().Aktuelt(), 0);
}

TEST_F(MaaleverktoyTest, StrikkToGangerGjenoppretterBildet)
{
    vistest::Flate f(120, 90, 500, 500, 1000);
    {
        // Something on the picture first.
        GH_Tegner* m = f.flate.HentTegner();
        ASSERT_NE(m, nullptr);
        std::lock_guard lock(m->Laas());
        m->GH_VelgPenn(3, 0x2080c0, 0);
        m->GH_TegnStrek(480, 480, 520, 510);
    }
    a.admin->SettSkjermflate(&f.flate);
    const QImage for_ = f.bilde.image().copy();
    const double e[] = {490, 510, 505}, n[] = {490, 505, 520};
    ViStrikkLinje(e, n, 3, true);
    EXPECT_NE(f.bilde.image(), for_);
    ViStrikkLinje(e, n, 3, true);
    EXPECT_EQ(f.bilde.image(), for_);
    // The snapshot restores a plain drawing too.
    ViStrikkTaKopi();
    ViStrikkLinje(e, n, 3, false);
    ViStrikkMerke(500, 500, true);
    EXPECT_NE(f.bilde.image(), for_);
    ViStrikkGjenopprett();
    EXPECT_EQ(f.bilde.image(), for_);
    ViStrikkSlippKopi();
    a.admin->SettSkjermflate(nullptr);
}

// The first click's job runs on the real worker and answers on the UI
// thread while mouse moves keep coming; the second click measures.
TEST_F(MaaleverktoyTest, DistanseMedEktJobbMensMusaFlytter)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    aktuell(".PUNKT 1:\n..OBJTYPE P\n..NØ\n" + AktNo(100, 200));
    a.MerkTegnet();
    MaalVert vert;
    ViVerktoy().SettVert(&vert, kIngenVindu);
    InitLangJobb(0, 0, nullptr, nullptr);
    for (int runde = 0; runde < 20; ++runde) {
        ASSERT_TRUE(ViVerktoy().Velg(5));
        EXPECT_EQ(maalPane(), u"Pek på første punkt.");
        // Near the point: the job moves the first point onto it.
        mus(VI_MUS_FLYTT, 100.0001, 200.0001);
        mus(VI_VENSTRE_NED, 100.0001, 200.0001);
        QElapsedTimer tid;
        tid.start();
        int flytt = 0;
        while (maalPane() != u"Pek på andre punkt." && tid.elapsed() < 5000) {
            mus(VI_MUS_FLYTT, 100 + 0.0001 * (flytt % 7), 200.0);
            // A second click while the job is out is not taken.
            if (flytt++ == 3)
                mus(VI_VENSTRE_NED, 100, 200);
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(maalPane(), u"Pek på andre punkt.");
        mus(VI_MUS_FLYTT, 100, 210);
        EXPECT_EQ(maalPane(), u"Avst.: 10.000m - Pek på andre punkt");
        // With Ctrl no group is picked for the second point.
        mus(VI_VENSTRE_NED, 100, 210, VI_TAST_CTRL);
        tid.restart();
        while (ViVerktoy().Aktuelt() == 5 && tid.elapsed() < 5000)
            QCoreApplication::processEvents();
        EXPECT_EQ(maalPane(), u"Retn.: 0.00gon, Avst.: 10.000m    (Snappet første punkt)");
    }
    AvsluttLangJobb();
    ViVerktoy().Velg(0);
    ViVerktoy().SettVert(nullptr, kIngenVindu);
}

} // namespace
