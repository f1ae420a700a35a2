// The whole road of a new extract against the loopback model server: the
// new-extract dialog logs on and lists the tasks, OK makes the folder, the
// extract pane gets a rectangle and the archives' modes, and "Start
// uttrekk" runs the extract job: the server is asked for that rectangle in
// the working system and the fetch fills the extract folder.
#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include "CDlgGAVLO.h"
#include "GavloFlagg.h"
#include "GavloKoordsys.h"
#include "GavloOppgaver.h"
#include "GavloTestHjelp.h"
#include "GavloTilgang.h"
#include "GavloTjenerHjelp.h"
#include "GavloUttrekkJobb.h"
#include "NyttUttrekk.h"
#include "Uttrekksmappe.h"
#include "dlgFilGavloNyttUt.h"

namespace fs = std::filesystem;
using namespace gavlotest;

namespace {

QTreeWidgetItem* eteFinn(QTreeWidgetItem* i, const QString& tekst)
{
    if (i->text(0).contains(tekst))
        return i;
    for (int n = 0; n < i->childCount(); ++n)
        if (QTreeWidgetItem* t = eteFinn(i->child(n), tekst))
            return t;
    return nullptr;
}

} // namespace

TEST(UttrekkEndeTilEnde, NyttUttrekkPektRektangelOgStart)
{
    Katalog k;
    Register reg;
    LagrePorsjon(reg, k.Sti("a1.bin"), 4711, 1);
    LagrePorsjon(reg, k.Sti("b1.bin"), 4712, 1);
    const std::string skript = ToArkiverSkript(k.Sti("a1.bin"), 1, k.Sti("b1.bin"));
    ModellTjener tjener(skript);
    StartTilgang();
    Gavlo_SettPassordDialog({});
    const fs::path rot = k.Sti("uttrekk");
    fs::create_directories(rot);
    tjener.skrivServerliste(rot);
    ASSERT_TRUE(LesPortalerFraNavnetjenere(rot, nullptr));
    GavloPassordPost post;
    ASSERT_TRUE(Gavlo_LagrePassord(post, u"ola", u"hemmelig"));

    // "Nytt uttrekk...": the portal logs on, its task is chosen.
    {
        dlgFilGavloNyttUt d(u"Nytt uttrekk fra Gavlo", u"Ut", rot, [] {
            std::vector<dlgFilGavloNyttUt::Portal> ut;
            for (auto& [kort, server] : Gavlo_Portalliste())
                ut.push_back({kort, server});
            return ut;
        });
        d.show();
        d.Navn()->setText(QStringLiteral("UtEnde"));
        QTreeWidgetItem* zirk = d.Node(u"Zirk");
        ASSERT_NE(zirk, nullptr);
        zirk->setExpanded(true);
        ASSERT_GE(zirk->childCount(), 1);
        d.Installasjon()->setCurrentItem(zirk->child(0));
        ASSERT_GE(d.Oppgaver()->topLevelItemCount(), 1) << "the portal's tasks";
        QTreeWidgetItem* oppgave = nullptr;
        for (int i = 0; i < d.Oppgaver()->topLevelItemCount() && !oppgave; ++i)
            oppgave = eteFinn(d.Oppgaver()->topLevelItem(i), QStringLiteral("Oppdrag"));
        ASSERT_NE(oppgave, nullptr);
        d.Oppgaver()->setCurrentItem(oppgave);
        d.accept();
        EXPECT_FALSE(d.isVisible());
    }
    const GavloNyttUttrekk ny = HentNyttUttrekk();
    EXPECT_EQ(ny.navn, u"UtEnde");
    ASSERT_TRUE(N_LagNyttUttrekk(rot, ny.navn, ny.kildesti, 64));

    // The pane: a pointed rectangle, archive b left out, "Start uttrekk".
    int status = -1;
    GavloPanelVert v;
    v.modus = [] { return 64; };
    v.arbeidsKoordsys = [] { return 22; };
    v.startUttrekk = [&](std::unique_ptr<cGavloUttrekk> u, int) {
        // As the program's job does, after the dialog has logged off.
        Gavlo_SettAvbrudd(false);
        Gavlo_SettFeil(false);
        status = StartZirkUttrekk(std::move(u), rot, ny.navn);
    };
    CDlgGAVLO pane(std::move(v), [](int, IGavloAvgrensMottaker&, QWidget*) { return nullptr; });
    pane.OppdaterOppgave(ny.portalnavn, ny.kildesti, ny.navn);
    pane.FyllKoordsysListe(FyllKoordsysListe());
    pane.Gavlo_FyllArkivliste();
    ASSERT_EQ(pane.Innhold()->Liste()->count(), 2);
    const int kode22 = pane.Koordsys()->findData(22);
    ASSERT_GE(kode22, 0);
    pane.Koordsys()->setCurrentIndex(kode22);
    cRegion r;
    r.SettRektangel(100, 200, 700, 800);
    r.koordsys = 22;
    pane.SettAvgrensning(r);
    QListWidget* liste = pane.Innhold()->Liste();
    liste->clearSelection();
    for (int i = 0; i < liste->count(); ++i)
        if (liste->item(i)->text() == QStringLiteral("b"))
            liste->item(i)->setSelected(true);
    pane.Innhold()->SettModus(kGavloUtelat);
    ASSERT_TRUE(pane.StartKnapp()->isEnabled());
    pane.StartKnapp()->click();
    EXPECT_EQ(status, 1) << LesFil(rot / "UtEnde" / "DBAUT.LOG");
    EXPECT_TRUE(fs::exists(rot / "UtEnde" / "a.SOS"));
    EXPECT_FALSE(fs::exists(rot / "UtEnde" / "b.SOS"));
    LoggAvGavlo();

    // The query reached archive a with the rectangle's corners in system 22.
    const std::vector<std::string> poster = tjener.avslutt();
    std::string sporring;
    for (const std::string& p : poster)
        if (p.rfind("upload a 8822", 0) == 0 && p.find("GeometrySurface") != std::string::npos)
            sporring = p;
    ASSERT_FALSE(sporring.empty()) << Sammen(poster);
    EXPECT_NE(sporring.find("coordsys=22"), std::string::npos) << sporring;
    EXPECT_NE(sporring.find("GeometrySurface(Polygon(100 200,100 800,700 800,700 200,100 200))"), std::string::npos)
        << sporring;
    for (const std::string& p : poster)
        EXPECT_NE(p.rfind("upload b 8822", 0), 0u) << "b was left out: " << p;
    SlettAktivOppgave();
    FrigiOppgaveliste();
    AvsluttGavloCPP();
}
