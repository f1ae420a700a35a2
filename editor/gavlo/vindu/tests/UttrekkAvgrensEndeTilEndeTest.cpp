// A new extract whose area comes from the pane's pages: first a place-name
// hit found through the portal stand-in (a circle round the point), then
// the hull of two surfaces of a polygon file, which replaces it. "Start
// uttrekk" sends the model server exactly that hull; the fetched extract is
// edited and written back with commit, after which it can no longer be
// undone.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <ogr_geometry.h>

#include <filesystem>
#include <fstream>

#include "AppVerktoy.h"
#include "CDlgGAVLO.h"
#include "CLagAdmin.h"
#include "GavloAvgrensPoly.h"
#include "GavloAvgrensSok.h"
#include "GavloFlagg.h"
#include "GavloKoordsys.h"
#include "GavloLagre.h"
#include "GavloOppgaver.h"
#include "GavloTestHjelp.h"
#include "GavloTilgang.h"
#include "GavloTjenerHjelp.h"
#include "GavloUttrekkJobb.h"
#include "Notify.h"
#include "NyttUttrekk.h"
#include "Portal.h"
#include "PortalTestTjener.h"
#include "TilbakeHjelp.h"
#include "UttrekkEndeHjelp.h"
#include "UttrekkListe.h"
#include "Uttrekksmappe.h"
#include "cRegion.h"
#include "dlgFilGavloSSRAdrSokRes.h"

namespace {

namespace fs = std::filesystem;

// Chooses the first row of the next hit dialog.
void AvgrensVelgForsteTreff(bool& vist)
{
    auto* tid = new QTimer();
    tid->setInterval(5);
    QObject::connect(tid, &QTimer::timeout, tid, [tid, &vist, slag = 0]() mutable {
        auto* d = dynamic_cast<dlgFilGavloSSRAdrSokRes*>(QApplication::activeModalWidget());
        if (!d && ++slag < 6000)
            return;
        tid->stop();
        tid->deleteLater();
        if (!d)
            return;
        vist = true;
        d->Liste()->selectRow(0);
        d->accept();
    });
    tid->start();
}

// A square surface of side 10 at (a, n) named by ..NAVN, in metres.
std::string AvgrensKvadrat(int nr, const std::string& navn, int a, int n)
{
    auto no = [](int ost, int nord) { return std::to_string(nord * 100) + " " + std::to_string(ost * 100) + "\n"; };
    return ".KURVE " + std::to_string(nr) + ":\n..OBJTYPE Grense\n..NØ\n" + no(a, n) + no(a + 10, n) +
           no(a + 10, n + 10) + no(a, n + 10) + no(a, n) + ".FLATE " + std::to_string(nr + 1) +
           ":\n..OBJTYPE Kommune\n..NAVN " + navn + "\n..REF :" + std::to_string(nr) + "\n..NØ\n" +
           no(a + 5, n + 5);
}

} // namespace

TEST(UttrekkAvgrensEndeTilEnde, StedsnavnSaaPolygonfilHullOgStart)
{
    using namespace gavlotest;
    PtTjener portal;
    if (portal.port() <= 0)
        GTEST_SKIP() << "the portal stand-in did not start";
    Katalog k;
    Register reg;
    // Archive a: points and a path (they survive the write-back).
    EndeTilEndePorsjon(reg, k.Sti("a1.bin"), 4711, 700);
    LagrePorsjon(reg, k.Sti("b1.bin"), 4712, 1);
    // The archive's extent, which the write-back's area check needs.
    ModellTjener tjener(ToArkiverSkript(k.Sti("a1.bin"), 1, k.Sti("b1.bin")) +
                        "facts a extent=-100000,-100000,100000,100000@22 resolution=0.01 saveunknown=1\n");
    const fs::path rot = k.Sti("uttrekk");
    fs::create_directories(rot);

    // Log on, the task chosen, a new extract made.
    LoggPaaOppdrag(tjener, rot);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(N_LagNyttUttrekk(rot, u"UtOmr", u"portal\\Oppdrag", kNyttKildeOppgave));

    // The searches: through the stand-in, moved into system 22.
    const std::u16string adresse = portal.adresse() + u"/fylker";
    SettPortalVerter({adresse, adresse, adresse});
    CLagAdmin admin;
    admin.SettFellesKoordsys(22, 0);
    admin.SettFellesKoordsysFlagg(true);
    SettLagAdmin(&admin);
    PtTrans trans;
    SettBaseOppsett(nullptr, nullptr, &trans);
    std::vector<std::u16string> bokser;
    const plat::NotifyHook forrigeKrok = plat::setNotifyHook([&](const plat::NotifyRequest& r) {
        bokser.emplace_back(r.text);
        return r.defaultAnswer;
    });

    int status = -1;
    GavloPanelVert v;
    v.modus = [] { return 64; };
    v.arbeidsKoordsys = [] { return 22; };
    v.startUttrekk = [&](std::unique_ptr<cGavloUttrekk> u, int) {
        Gavlo_SettAvbrudd(false);
        Gavlo_SettFeil(false);
        status = StartZirkUttrekk(std::move(u), rot, u"UtOmr");
    };
    CDlgGAVLO pane(std::move(v), LagAvgrensSide);
    pane.OppdaterOppgave(u"portal", u"portal\\Oppdrag", u"UtOmr");
    pane.FyllKoordsysListe(FyllKoordsysListe());
    pane.Gavlo_FyllArkivliste();
    const int kode22 = pane.Koordsys()->findData(22);
    ASSERT_GE(kode22, 0);
    pane.Koordsys()->setCurrentIndex(kode22);

    // A place-name hit: a circle of 100 m round the point.
    {
        auto side = LagAvgrensSide(8, pane, nullptr);
        auto* s = dynamic_cast<CDlgGAVLOAvgrensStedsnavn*>(side.get());
        ASSERT_NE(s, nullptr);
        s->show();
        static_cast<QLineEdit*>(s->item(CDlgGAVLOAvgrensStedsnavn::IDC_STEDSNAVN))->setText(QStringLiteral("Storøya"));
        bool vist = false;
        AvgrensVelgForsteTreff(vist);
        s->Sok();
        ASSERT_TRUE(vist);
        ASSERT_EQ(s->HentKoordsys(), 22);
        const OGRMultiPolygon* g = pane.HentAvgrensning().HentGeometri();
        ASSERT_NE(g, nullptr);
        EXPECT_NEAR(g->get_Area(), 3.14159 * 100 * 100, 0.02 * 3.14159 * 100 * 100);
        OGREnvelope e;
        g->getEnvelope(&e);
        EXPECT_NEAR(e.MaxY, s->HentNord() + 100.0, 1e-6);
        EXPECT_NEAR((e.MinX + e.MaxX) / 2, s->HentOst(), 1.0);
    }

    // Two surfaces named "Bø" in a polygon file: their hull replaces it.
    const fs::path fil = k.Sti("kommuner.sos");
    std::ofstream(fil, std::ios::binary) << ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n"
                                            "...ENHET 0.01\n..OMRÅDE\n...MIN-NØ -1000 -1000\n...MAX-NØ 1000 1000\n"
                                            "..ZOZO-VERSJON 4.60\n" +
                                                AvgrensKvadrat(1, "Hol", 0, 0) + AvgrensKvadrat(3, "Bø", 20, 20) +
                                                AvgrensKvadrat(5, "Bø", 40, 0) + ".SLUTT\n";
    {
        CDlgGAVLOAvgrensFilPoly side(pane, nullptr);
        side.SettFilvalg([&](const QString&, const QString&, const QString&, const QString&) {
            return QString::fromStdString(fil.string());
        });
        side.OnFinnFil();
        side.Egenskap()->setEditText(QStringLiteral("..NAVN"));
        side.Verdi()->setEditText(QStringLiteral("Bø"));
        side.Vis()->click();
        ASSERT_EQ(side.AntallFlater(), 2);
        EXPECT_FALSE(side.Omskrevet()->isChecked());
    }
    const OGRMultiPolygon* hull = pane.HentAvgrensning().HentGeometri();
    ASSERT_NE(hull, nullptr);
    EXPECT_NEAR(hull->get_Area(), 500.0, 1e-6);
    EXPECT_EQ(pane.HentAvgrensning().koordsys, 22);

    // "Start uttrekk": archive a asked for the hull.
    ASSERT_TRUE(pane.StartKnapp()->isEnabled());
    pane.StartKnapp()->click();
    EXPECT_EQ(status, 1) << LesFil(rot / "UtOmr" / "DBAUT.LOG");
    EXPECT_TRUE(fs::exists(rot / "UtOmr" / "a.SOS"));

    // A point and the path edited, written back with commit.
    EndeTilEndeEndre(rot / "UtOmr" / "a.SOS", {u"F701", u"F801"});
    ASSERT_FALSE(HasFatalFailure());
    std::vector<UttrekkElement> liste = LesUttrekk(rot);
    ASSERT_EQ(liste.size(), 1u);
    ASSERT_EQ(UttrekkLagreNekt(liste[0].post), 0);
    EXPECT_EQ(N_LagreUttrekk(liste[0]), 1) << LesFil(rot / "UtOmr" / "DBAINN.LOG");
    // Written back: no undo any more.
    EXPECT_EQ(liste[0].post.typeOgTilstand, 0x43);
    EXPECT_EQ(UttrekkAngreNekt(liste[0].post), 9);
    LoggAvGavlo();
    const std::vector<std::string> poster = tjener.avslutt();
    const std::string sporring = EndeTilEndeSporring(poster);
    ASSERT_FALSE(sporring.empty()) << Sammen(poster);
    EXPECT_NE(sporring.find("coordsys=22"), std::string::npos) << sporring;
    // The hull's six corners (east north), not the circle of the hit.
    EXPECT_NE(sporring.find("spatials=GeometrySurface(Polygon(40 0,20 20,20 30,30 30,50 10,50 0,40 0))"),
              std::string::npos)
        << sporring;
    // The edits committed, nothing pending, every lock given back.
    EXPECT_EQ(Sammen(Poster(poster, "state")),
              "state archive=a committed=Replace(ids=701,801) pending= locks=\n"
              "state archive=b committed= pending= locks=\n")
        << Sammen(poster);

    plat::setNotifyHook(forrigeKrok);
    SettBaseOppsett(nullptr, nullptr, nullptr);
    SettLagAdmin(nullptr);
    SettPortalVerter({});
    SlettAktivOppgave();
    FrigiOppgaveliste();
    AvsluttGavloCPP();
}
