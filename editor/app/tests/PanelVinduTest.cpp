// The main frame's panes, the data-source and file-information panes, the
// view set-up, tool set-up and user-button dialogs, the shortcuts switched
// off and on, and the exit while a macro runs.
#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <QtGui/QAction>
#include <QtGui/QHelpEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QTreeWidgetItemIterator>

#include <filesystem>
#include <fstream>

#include "CFilInfoWnd.h"
#include "CFilListe.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaEditSlider.h"
#include "CKovlaToolBar.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "Innstillinger.h"
#include "COutputWnd.h"
#include "Kommandoregister.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaTestHjelp.h"
#include "KovlaVerktoylinje.h"
#include "LC_Utvalg.h"
#include "LagTreTegnegrupper.h"
#include "cTegneregler.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "SorterStrengTabell.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "VinduTestHjelp.h"
#include "Window.h"
#include "cDatalag.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "Epsg.h"
#include "dlgVisBrukerknapper.h"
#include "dlgVisOppsett.h"
#include "dlgVisVerktoyOppsett.h"
#include "cTegneflate.h"

namespace fs = std::filesystem;
namespace pq = plat::qt;

namespace {

// The data-source pane over generated layers, its jobs run at once.
struct Datakilder : testing::Test {
    CLagAdmin admin;
    CFilListe pane;
    std::vector<std::pair<std::u16string, std::u16string>> utelatt;
    int tegninger = 0;
    void SetUp() override
    {
        CFilListe::SettLagkilde([this] { return &admin; });
        CFilListe::SettJobbkjorer([](std::u16string_view, std::function<void()> f) { f(); });
        CKovlaDockablePane::SettKartvisningFinnes([] { return true; });
        admin.LagStandardlag();
        admin.NyttLag(LT_DATA, u"Tredje");
        pane.Utelat = [this](const std::u16string& l, const std::u16string& s) { utelatt.emplace_back(l, s); };
        pane.TegnPaaNytt = [this] { ++tegninger; };
        pane.Fyll();
    }
    void TearDown() override
    {
        CFilListe::SettLagkilde({});
        CFilListe::SettJobbkjorer({});
    }
    std::vector<std::u16string> rekkefolge() const
    {
        std::vector<std::u16string> n;
        for (const LagPeker& l : admin.AlleLag())
            n.push_back(l->Navn());
        return n;
    }
    void velg(int i) { pane.Tre()->setCurrentItem(pane.Tre()->topLevelItem(i)); }
};

TEST_F(Datakilder, SlidderOgSynlighet)
{
    ASSERT_EQ(pane.Tre()->topLevelItemCount(), 3);
    // The first fill selects the foreground layer.
    ASSERT_NE(pane.Tre()->currentItem(), nullptr);
    EXPECT_EQ(pane.ValgtLagId(), admin.Framgrunn()->Id());
    pane.Tre()->setCurrentItem(pane.Tre()->topLevelItem(0)->child(0));
    velg(0);
    EXPECT_TRUE(pane.Slidder()->isEnabled());
    // 255 shows 100; 50 stores 128 (127.5 goes up).
    EXPECT_EQ(pane.Slidder()->GetPos(), 100);
    pane.SlidderEndret(50);
    EXPECT_EQ(admin.HentLag(0)->Synlighet(), 128);
    // Selecting a layer shows its value and changes nothing: 200 shows 78,
    // which would store 199.
    admin.HentLag(1)->SettSynlighet(200);
    tegninger = 0;
    velg(1);
    EXPECT_EQ(pane.Slidder()->GetPos(), 78);
    EXPECT_EQ(admin.HentLag(1)->Synlighet(), 200);
    EXPECT_EQ(tegninger, 0);
}

TEST_F(Datakilder, Kommandotilstander)
{
    struct Rad {
        uint32_t id;
        FilListeValg v;
        bool ventet;
    };
    const Rad tabell[] = {
        {33538, {true, false, 1, true, false, false}, false},  // first layer: not up
        {33538, {true, false, 3, false, true, false}, true},
        {33539, {true, false, 3, false, true, false}, false},  // last: not down
        {33539, {true, false, 1, true, true, false}, false},   // one layer: neither
        {33584, {true, false, 1, false, false, false}, false}, // foreground already
        {33584, {true, false, 2, false, false, false}, true},
        {33584, {true, false, 3, false, false, false}, true},
        {33585, {true, false, 2, false, false, false}, false}, // background already
        {33585, {true, false, 1, false, false, false}, true},
        {33488, {false, true, 1, false, false, false}, true},
        {33488, {false, true, 2, false, false, false}, false},
        {33490, {false, true, 2, false, false, true}, false},  // busy: all off
        {60110, {false, true, 1, false, false, false}, false},
    };
    for (const Rad& r : tabell)
        EXPECT_EQ(FilListeTilgjengelig(r.id, r.v), r.ventet) << r.id << " " << r.v.lagType;
}

TEST_F(Datakilder, FlyttingOgUtelat)
{
    const auto start = rekkefolge();
    ASSERT_EQ(start.size(), 3u);
    // Dropped on no layer: to the end.
    pane.FlyttLag(admin.HentLag(0)->Id(), nullptr);
    EXPECT_EQ(rekkefolge(), (std::vector<std::u16string>{start[1], start[2], start[0]}));
    EXPECT_EQ(pane.Tre()->topLevelItem(2)->text(0).toStdU16String(), admin.HentLag(2)->HentVisningsnavn());
    // Menu up: the selected layer (still the moved one) goes one up.
    pane.Kommando(33538);
    EXPECT_EQ(rekkefolge(), (std::vector<std::u16string>{start[1], start[0], start[2]}));
    // Excluding through the file menu on a layer item does nothing; the
    // layer menu names the layer.
    velg(0);
    pane.Kommando(33491);
    EXPECT_TRUE(utelatt.empty());
    pane.Kommando(33551);
    ASSERT_EQ(utelatt.size(), 1u);
    EXPECT_EQ(utelatt[0].first, start[1]);
    EXPECT_TRUE(utelatt[0].second.empty());
    // A refill after the layer is gone selects nothing.
    velg(2);
    admin.SlettLag(admin.HentLag(2).get());
    pane.Fyll();
    EXPECT_EQ(pane.Tre()->currentItem(), nullptr);
    EXPECT_FALSE(pane.Slidder()->isEnabled());
}

// The command file's drawing groups under it, each with its objects: both
// sorted by name, group selections before point selections; a check goes
// into the rules and the state survives a refill.
TEST_F(Datakilder, TegnegrupperOgObjekter)
{
    const fs::path kom = NyMappe("tegnegrupper") / "grupper.kom";
    std::ofstream(kom) << ".DEF-SJIKT\n..SJIKT Veger\n..SJIKT Elver\n...AKTIV 0\n"
                          ".GRUPPE-UTVALG Sti\n..SJIKT Veger\n..VELG ..OBJTYPE = Sti\n..BRUK-REGEL R\n"
                          ".GRUPPE-UTVALG Bilveg\n..SJIKT Veger\n..SJIKT Elver\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL R\n"
                          ".PUNKT-UTVALG Bru\n..SJIKT Veger\n..VELG ..OBJTYPE = Bru\n..BRUK-REGEL R\n"
                          ".GRUPPE-UTVALG Annet\n..VELG ..OBJTYPE = Elv\n..BRUK-REGEL R\n"
                          ".DEF-TEGNEREGEL R\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n";
    const LagPeker f = admin.Framgrunn();
    ASSERT_TRUE(f->ByttKommandofil(kom.u16string()));
    pane.Fyll();
    QTreeWidgetItem* ki = nullptr;
    for (int i = 0; i < pane.Tre()->topLevelItemCount() && !ki; ++i)
        for (int j = 0; j < pane.Tre()->topLevelItem(i)->childCount(); ++j)
            if (CLagListeViewTree::TypeFor(pane.Tre()->topLevelItem(i)->child(j)) == kFilListeKomfil)
                ki = pane.Tre()->topLevelItem(i)->child(j);
    ASSERT_NE(ki, nullptr);
    const auto barn = [](QTreeWidgetItem* p) {
        std::vector<std::pair<QString, bool>> v;
        for (int j = 0; j < p->childCount(); ++j)
            v.emplace_back(p->child(j)->text(0), p->child(j)->checkState(0) == Qt::Checked);
        return v;
    };
    using V = std::vector<std::pair<QString, bool>>;
    ASSERT_EQ(barn(ki), (V{{"Elver", false}, {"Veger", true}}));
    EXPECT_EQ(barn(ki->child(0)), (V{{"Bilveg", false}}));
    EXPECT_EQ(barn(ki->child(1)), (V{{"Bilveg", true}, {"Sti", true}, {"Bru", true}}));
    EXPECT_EQ(CLagListeViewTree::TypeFor(ki->child(1)->child(2)), kLagTreTegneobjekt);

    // Checking a group switches it on in the rules and marks its objects;
    // an object's check switches the object.
    ki->setExpanded(true);
    ki->child(0)->setCheckState(0, Qt::Checked);
    const LC_UTVALG_BLOKK* b = f->Regler()->HentUtvalgBlokk();
    ASSERT_NE(b, nullptr);
    const auto sjikt = [&](std::u16string_view n) {
        for (const auto& s : b->Sjikt)
            if (s->Navn == n)
                return int(s->ucAktiv);
        return -1;
    };
    EXPECT_EQ(sjikt(u"Elver"), 1);
    EXPECT_EQ(barn(ki->child(0)), (V{{"Bilveg", true}}));
    ki->child(1)->child(2)->setCheckState(0, Qt::Unchecked);
    ASSERT_EQ(b->Punkt.Utvalg.size(), 1u);
    EXPECT_EQ(b->Punkt.Utvalg[0]->ucPaa, 0);
    EXPECT_EQ(sjikt(u"Veger"), 1) << "the group stays on";

    // A refill keeps the command-file item open; groups show the rules.
    pane.Fyll();
    ki = nullptr;
    for (QTreeWidgetItemIterator it(pane.Tre()); *it && !ki; ++it)
        if (CLagListeViewTree::TypeFor(*it) == kFilListeKomfil)
            ki = *it;
    ASSERT_NE(ki, nullptr);
    EXPECT_TRUE(ki->isExpanded());
    EXPECT_EQ(barn(ki), (V{{"Elver", true}, {"Veger", true}}));
    // No file information for a group.
    std::vector<std::u16string> vist;
    pane.VisFilInfo = [&](const std::u16string& s) { vist.push_back(s); };
    Q_EMIT pane.Tre()->itemDoubleClicked(ki->child(0), 0);
    EXPECT_TRUE(vist.empty());
}

// 1076 from the grid modules: 1101 sets only the foreground layer's
// command-file mark; 1099 queues the refresh that selects the grid layer;
// a layer that is gone is ignored.
TEST_F(Datakilder, Rutenettmeldinger)
{
    const fs::path kom = NyMappe("rutenettmld") / "r.kom";
    std::ofstream(kom) << ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL R\n"
                          ".DEF-TEGNEREGEL R\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n";
    const LagPeker f = admin.Framgrunn();
    ASSERT_TRUE(f->ByttKommandofil(kom.u16string()));
    pane.Fyll();
    QTreeWidgetItem* ki = nullptr;
    for (QTreeWidgetItemIterator it(pane.Tre()); *it && !ki; ++it)
        if (CLagListeViewTree::TypeFor(*it) == kFilListeKomfil)
            ki = *it;
    ASSERT_NE(ki, nullptr);
    cLagTegneoppsett akt, pas;
    f->HentTegneoppsett(akt, pas);
    akt.MedKom = !akt.MedKom;
    f->SettTegneoppsettAktive(akt);
    tegninger = 0;
    EXPECT_TRUE(pane.Rutenettmelding(1101, 0));
    EXPECT_EQ(ki->checkState(0), akt.MedKom ? Qt::Checked : Qt::Unchecked) << "the same item, not a refill";
    EXPECT_EQ(tegninger, 0) << "the mark alone draws nothing";

    const LagPeker r = admin.NyttLag(LT_RUTENETT, u"Rutenett");
    velg(0);
    std::vector<std::u16string> jobber;
    CFilListe::SettJobbkjorer([&](std::u16string_view n, std::function<void()> j) {
        jobber.emplace_back(n);
        j();
    });
    EXPECT_TRUE(pane.Rutenettmelding(1099, reinterpret_cast<intptr_t>(r.get())));
    EXPECT_EQ(jobber, (std::vector<std::u16string>{u"OppfriskRutenett"}));
    EXPECT_EQ(pane.ValgtLagId(), r->Id()) << "1100 selected the grid layer";
    EXPECT_EQ(tegninger, 1);
    // Not a grid layer, or a pointer that is no layer: nothing.
    jobber.clear();
    EXPECT_TRUE(pane.Rutenettmelding(1099, reinterpret_cast<intptr_t>(f.get())));
    EXPECT_TRUE(pane.Rutenettmelding(1100, 12345));
    EXPECT_TRUE(jobber.empty());
    EXPECT_EQ(tegninger, 1);
    EXPECT_FALSE(pane.Rutenettmelding(0, 0)) << "a plain refill is the frame's";
}

// The pane's commands that the main frame carries out.
TEST_F(Datakilder, Hovedkommandoer)
{
    std::vector<uint32_t> kjort;
    pane.Hovedkommando = [&](uint32_t id) { kjort.push_back(id); };
    velg(0);
    const struct {
        uint32_t id;
        uint32_t ventet;
    } tabell[] = {{33492, 32783}, {33558, 32837}};
    for (const auto& t : tabell) {
        kjort.clear();
        pane.Kommando(t.id);
        EXPECT_EQ(kjort, (std::vector<uint32_t>{t.ventet})) << t.id;
    }
}

// "Egenskaper" on a layer: the web layers (WFS too) go to their dialog by
// id, the other layers never do.
TEST_F(Datakilder, WebEgenskaperForWebLag)
{
    admin.NyttLag(LT_WMS, u"Wms");
    admin.NyttLag(LT_WMTS, u"Wmts");
    admin.NyttLag(LT_WFS, u"Wfs");
    pane.Fyll();
    std::vector<std::u16string> kalt;
    pane.WebEgenskaper = [&](const std::u16string& id) { kalt.push_back(id); };
    for (int i = 0; i < pane.Tre()->topLevelItemCount(); ++i) {
        velg(i);
        const LagPeker lag = admin.FinnLagMedNavn(pane.ValgtLagId());
        ASSERT_TRUE(lag);
        kalt.clear();
        pane.Kommando(33552);
        if (lag->ErWebLag())
            EXPECT_EQ(kalt, (std::vector<std::u16string>{lag->Id()})) << lag->Type();
        else
            EXPECT_TRUE(kalt.empty()) << lag->Type();
    }
}

TEST(FilInfo, TegnsettOgVersjon)
{
    const std::pair<int32_t, const char16_t*> tabell[] = {{0, u"UKJENT"}, {1, u"DOSN8"},   {2, u"ND7"},
                                                           {4, u"DECM8"}, {8, u"DECN7"},   {16, u"ISO8859"},
                                                           {32, u"UTF-8"}, {64, u"UKJENT"}, {3, u"UKJENT"}};
    for (const auto& [kode, tekst] : tabell)
        EXPECT_EQ(FilInfoTegnsett(kode), tekst) << kode;
    EXPECT_EQ(FilInfoZozoVersjon(450), u"4.50");
    CFilInfoWnd w;
    EXPECT_TRUE(w.ErTom());
    FilInfoVerdier v;
    v.navn = u"Oslo";
    v.type = u".sos";
    v.zozoVersjon = 450;
    v.tegnsett = 64;
    v.utfil = true;
    w.Fyll(v);
    EXPECT_FALSE(w.ErTom());
    EXPECT_EQ(w.Verdi(QStringLiteral("ZOZO-versjon")), QStringLiteral("4.50"));
    EXPECT_EQ(w.Verdi(QStringLiteral("Tegnsett")), QStringLiteral("UKJENT"));
    EXPECT_EQ(w.Verdi(QStringLiteral("Utfil")), QStringLiteral("Ja"));
    // "Alfabetisk": every property in one list in alphabetic order, none of
    // the groups; off again, each back in its group in its own order.
    const auto synlige = [&w] {
        QStringList t;
        for (QTreeWidgetItemIterator it(w.Liste()); *it; ++it)
            if (!(*it)->isHidden() && !((*it)->parent() && (*it)->parent()->isHidden()))
                t << (*it)->text(0);
        return t;
    };
    const QStringList gruppert = synlige();
    w.Alfabetisk()->setChecked(true);
    if (const char* bilder = std::getenv("KOVLA_SKJERMBILDER")) {
        w.resize(320, 420);
        w.grab().save(QString::fromStdString((std::filesystem::path(bilder) / "filinfo-alfabetisk.png").string()));
    }
    QStringList alfa = synlige();
    ASSERT_EQ(alfa.size(), 14) << alfa.join(u',').toStdString();
    QStringList sortert = alfa;
    std::sort(sortert.begin(), sortert.end(), [](const QString& a, const QString& b) {
        return NorskSammenlign(a.toStdU16String(), b.toStdU16String()) < 0;
    });
    EXPECT_EQ(alfa, sortert);
    EXPECT_FALSE(alfa.contains(QStringLiteral("Filadm.")));
    // The same order whatever the process locale (Estonian puts Z after S).
    const QLocale foer;
    for (const char* navn : {"C", "nb_NO", "et_EE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(navn)));
        w.Alfabetisk()->setChecked(false);
        w.Alfabetisk()->setChecked(true);
        EXPECT_EQ(synlige(), sortert) << navn;
    }
    QLocale::setDefault(foer);
    EXPECT_EQ(w.Verdi(QStringLiteral("ZOZO-versjon")), QStringLiteral("4.50"));
    w.Alfabetisk()->setChecked(false);
    EXPECT_EQ(synlige(), gruppert);
    // Emptied while alphabetic: nothing shows.
    w.Alfabetisk()->setChecked(true);
    w.Tom();
    EXPECT_TRUE(synlige().isEmpty());
    w.Alfabetisk()->setChecked(false);
    // An empty path clears and queues nothing.
    w.VisFilInfo(u"");
    EXPECT_TRUE(w.ErTom());
    EXPECT_EQ(LJ_AntallIKo(), 0);
}

TEST(VisOppsett, SerierOgMaalestokker)
{
    EXPECT_EQ(VisOppsettMaalestokker(1).size(), 6u);
    EXPECT_EQ(VisOppsettMaalestokker(3)[3].first, u"1:5000");
    EXPECT_EQ(VisOppsettMaalestokker(3)[3].second, 50);
    EXPECT_EQ(VisOppsettMaalestokker(2).size(), 1u);
    EXPECT_EQ(VisOppsettMaalestokker(2)[0].second, 500);
    EXPECT_TRUE(VisOppsettMaalestokker(-1).empty());

    cParamDoc doc(nullptr);
    cOppsett opp(nullptr);
    // N50 stored: only 1:50000; switching to NGO selects 1:5000.
    doc.Kartserie = 2;
    {
        dlgVisOppsett d(&doc, &opp, nullptr, 0, nullptr);
        d.show();
        ASSERT_EQ(d.Maalestokk()->count(), 1);
        EXPECT_EQ(d.Maalestokk()->currentText(), QStringLiteral("1:50000"));
        d.Serie()->setCurrentIndex(0);
        d.Serie()->activated(0);
        EXPECT_EQ(d.Maalestokk()->currentText(), QStringLiteral("1:5000"));
        d.reject();
    }
    // EUREF89 with 1:2000 to NGO keeps 1:2000.
    doc.Kartserie = 1;
    doc.Maalestokk = 2;
    {
        dlgVisOppsett d(&doc, &opp, nullptr, 0, nullptr);
        d.show();
        EXPECT_EQ(d.Maalestokk()->currentText(), QStringLiteral("1:2000"));
        d.Serie()->setCurrentIndex(0);
        d.Serie()->activated(0);
        EXPECT_EQ(d.Maalestokk()->currentText(), QStringLiteral("1:2000"));
        // "Vis varig": the seconds field is off but still read.
        d.Varig()->setChecked(true);
        EXPECT_FALSE(d.Sekunder()->isEnabled());
        d.Sekunder()->setText(QStringLiteral("1.5"));
        d.Link()->setText(QStringLiteral("..lenke"));
        d.accept();
        EXPECT_EQ(d.result(), pq::dialog::Ok);
    }
    EXPECT_EQ(doc.LinkEgenskapsnavn, u"..LENKE");
    EXPECT_DOUBLE_EQ(opp.Blinktid, 1.5);
    EXPECT_EQ(opp.VisVarig, 1);
    EXPECT_EQ(doc.TrcSerie, 1);
    EXPECT_EQ(doc.TrcMstk, 20);
}

TEST(VisOppsett, KoordinatsystemFraKatalogen)
{
    EpsgKatalog katalog;
    cParamDoc doc(nullptr);
    cOppsett opp(nullptr);
    opp.BrukArbeidskoordsys = 1;
    opp.Arbeidskoordsys = 22;
    dlgVisOppsett d(&doc, &opp, &katalog, 0, nullptr);
    d.show();
    ASSERT_GT(d.Koordsys()->count(), 0);
    // The WGS84 UTM zones are left out.
    for (int k = 59; k <= 66; ++k)
        EXPECT_EQ(d.Koordsys()->findText(QString::number(k).rightJustified(3)), -1) << k;
    EXPECT_EQ(d.Koordsys()->currentText(), QStringLiteral(" 22"));
    EXPECT_EQ(d.KoordsysEtikett(), u"EUREF89-32");
    d.reject();
}

TEST(VisOppsett, LangeEgenskapsnavnAvvises)
{
    BoksOpptak bokser;
    cParamDoc doc(nullptr);
    cOppsett opp(nullptr);
    dlgVisOppsett d(&doc, &opp, nullptr, 0, nullptr);
    d.show();
    d.Statuslinje()->setText(QString(50, QLatin1Char('A')));
    d.accept();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(doc.Gruppefelt.empty());
    d.Statuslinje()->setText(QString(49, QLatin1Char('A')));
    d.accept();
    EXPECT_EQ(doc.Gruppefelt, std::u16string(49, u'A'));
}

TEST(Brukerknapper, SkanningUtenLenkerOgMedEgneStier)
{
    const fs::path m = NyMappe("brukerknapper");
    fs::create_directories(m / "sub" / "dypere");
    fs::create_directories(m / "annen");
    std::ofstream(m / "a.mko") << "INFO a\r\n";
    std::ofstream(m / "sub" / "b.mko") << "INFO b\r\n";
    std::ofstream(m / "annen" / "a.MKO") << "INFO a2\r\n";
    std::ofstream(m / "sub" / "dypere" / "c.txt") << "";
    // A link back up would loop.
    std::error_code ec;
    fs::create_directory_symlink(m, m / "sub" / "løkke", ec);
    const auto liste = SkannMakrofiler({UT_FraPath(m)});
    ASSERT_EQ(liste.size(), 3u);
    EXPECT_EQ(liste[0].tekst, u"Makro: a");
    EXPECT_EQ(liste[0].sti, UT_FraPath(m / "a.mko"));
    // The same name again shows its folder and keeps its own path.
    EXPECT_EQ(liste[1].tekst, u"Makro: a (" + UT_FraPath(m / "annen") + u")");
    EXPECT_EQ(liste[1].sti, UT_FraPath(m / "annen" / "a.MKO"));
    EXPECT_EQ(liste[2].tekst, u"Makro: b");

    cOppsett opp(nullptr);
    opp.Knapp[0] = u"Makro: borte";
    opp.MakroKnapp[0] = u"/borte/borte.mko";
    dlgVisBrukerknapper d(&opp, {u"Vis/Oppsett", u"Vis/Brukerknapp", u"Fil/Avslutt"}, {UT_FraPath(m)}, nullptr);
    d.show();
    // Sorted command names, then the macros; a stored entry that is gone is
    // appended to its own list only.
    EXPECT_EQ(d.Liste(0)->itemText(0), QStringLiteral("Fil/Avslutt"));
    EXPECT_EQ(d.Liste(0)->itemText(3), QStringLiteral("Makro: a"));
    EXPECT_EQ(d.Liste(0)->count(), 7);
    EXPECT_EQ(d.Liste(1)->count(), 6);
    EXPECT_EQ(d.Liste(0)->currentText(), QStringLiteral("Makro: borte"));
    d.Liste(1)->setCurrentIndex(4);
    d.Liste(2)->setCurrentIndex(0);
    d.accept();
    EXPECT_EQ(opp.MakroKnapp[0], u"/borte/borte.mko");
    EXPECT_EQ(opp.MakroKnapp[1], UT_FraPath(m / "annen" / "a.MKO"));
    EXPECT_TRUE(opp.MakroKnapp[2].empty());
    EXPECT_EQ(opp.Knapp[2], u"Fil/Avslutt");
}

// A menu button draws its image at the bar's size scaled by DPI / 96.
TEST(Menyknapp, BildetSkaleresEtterDpi)
{
    struct Rad {
        int dpi;
        QSize grunn, ventet;
    };
    const Rad tabell[] = {{96, {16, 15}, {16, 15}}, {144, {16, 15}, {24, 23}}, {192, {16, 15}, {32, 30}},
                          {120, {16, 16}, {20, 20}}, {0, {16, 15}, {16, 15}}};
    for (const Rad& r : tabell)
        EXPECT_EQ(MenyknappBildestorrelse(r.dpi, r.grunn), r.ventet) << r.dpi;
    QMenu meny;
    meny.addAction(QStringLiteral("Et valg"));
    CKovlaMenuButton knapp(33553, &meny);
    knapp.setIconSize(QSize(16, 15));
    EXPECT_EQ(knapp.Bildestorrelse(), MenyknappBildestorrelse(knapp.logicalDpiY(), QSize(16, 15)));
    EXPECT_GE(knapp.sizeHint().height(), knapp.Bildestorrelse().height());
    EXPECT_FALSE(knapp.grab().isNull());
}

class PanelProgramTest : public testing::Test {
protected:
    void SetUp() override { mappe = NyMappe("paneler"); }
    void TearDown() override { AvsluttProgram(app); }
    void start(const std::vector<std::u16string>& arg, int filer)
    {
        ASSERT_TRUE(StartProgram(app, arg, filer));
    }
    fs::path mappe;
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

TEST_F(PanelProgramTest, PanelerVisesOgFyllesOgHuskes)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    start({UT_FraPath(oslo)}, 1);
    CMainFrame* f = app->Hovedvindu();
    ASSERT_EQ(f->Paneler().size(), 4u);
    // Until the user chooses, no pane shows; the toggles show them.
    for (CKovlaDockablePane* p : f->Paneler())
        EXPECT_FALSE(p->ErSynlig());
    for (uint32_t id : {60503u, 60500u, 60506u})
        pq::sendMessage(f->Handle(), pq::msg::Command, id, 0);
    EXPECT_TRUE(f->Datakilder()->ErSynlig());
    EXPECT_TRUE(f->Output()->ErSynlig());
    EXPECT_TRUE(f->FilInfo()->ErSynlig());
    pq::sendMessage(f->Handle(), kmsg::WM_USER + 52, 0, 0);
    ASSERT_GE(f->Datakilder()->Tre()->topLevelItemCount(), 2);
    // The output pane shows the run's log.
    ASSERT_TRUE(SpinnTil([&] { return f->Output()->Liste()->count() > 0; }));
    EXPECT_TRUE(f->Output()->Liste()->item(0)->text().startsWith(QStringLiteral("====>")));
    // File information for Oslo.sos.
    const std::u16string sti = UT_FraPath(oslo);
    pq::sendMessage(f->Handle(), kmsg::WM_USER + 53, 0, reinterpret_cast<intptr_t>(sti.c_str()));
    ASSERT_TRUE(SpinnTil([&] { return f->FilInfo()->Verdi(QStringLiteral("Navn")) == QStringLiteral("Oslo"); }));
    EXPECT_EQ(f->FilInfo()->Verdi(QStringLiteral("Type")), QStringLiteral(".sos"));
    // Toggling: 60507 does nothing, 60500 hides the output.
    pq::sendMessage(f->Handle(), pq::msg::Command, 60507, 0);
    pq::sendMessage(f->Handle(), pq::msg::Command, 60500, 0);
    EXPECT_FALSE(f->Output()->ErSynlig());
    EXPECT_FALSE(f->Output()->TimerGaar());
    // The tool set-up dialog reads the panes and applies its rows.
    {
        std::vector<pq::WindowId> h;
        for (CKovlaDockablePane* p : f->Paneler())
            h.push_back(p->Handle());
        dlgVisVerktoyOppsett d(HentOppsett(), h, true, f->Handle(), f);
        d.show();
        ASSERT_EQ(d.AntallRader(), 4);
        EXPECT_EQ(d.Status(1).navn, u"Datakilder");
        EXPECT_FALSE(d.Rad(2, 0)->isChecked());
        // One row step apart (24 pixels at 96 dpi), the ids counted from 1124.
        const int steg = SkalerForDpi(d.logicalDpiY(), 24);
        for (int r = 0; r + 1 < 4; ++r)
            EXPECT_EQ(d.Rad(r + 1, 0)->geometry().top() - d.Rad(r, 0)->geometry().top(), steg) << r;
        // Remember on: always-show off.
        for (int r = 1; r <= 3; ++r)
            d.Rad(r, 1)->setChecked(true);
        EXPECT_FALSE(d.Rad(3, 2)->isEnabled());
        d.Rad(2, 0)->setChecked(true);
        d.Bruk();
        EXPECT_TRUE(f->Output()->ErSynlig());
        EXPECT_EQ(f->FilInfo()->HentVisOppstartHusk(), 1);
        d.reject();
    }
    // Hide the file information; a new start restores it hidden.
    pq::sendMessage(f->Handle(), pq::msg::Command, 60506, 0);
    EXPECT_FALSE(f->FilInfo()->ErSynlig());
    pq::postMessage(f->Handle(), kmsg::WM_USER + 12, 0, 0);
    ASSERT_TRUE(SpinnTil([&] { return !f->isVisible(); }));
    app->ExitInstance();
    app.reset();
    pq::cancelShutdown();
    start({UT_FraPath(oslo)}, 1);
    f = app->Hovedvindu();
    EXPECT_FALSE(f->FilInfo()->ErSynlig());
    EXPECT_EQ(f->FilInfo()->HentVisOppstartHusk(), 1);
    EXPECT_TRUE(f->Datakilder()->ErSynlig());
    EXPECT_TRUE(f->Output()->ErSynlig());
    EXPECT_FALSE(f->Paneler().front()->ErSynlig());
    f->grab().save(QString::fromStdString((TestMappe() / "paneler.png").string()));
}

TEST_F(PanelProgramTest, PanelUtenforSkjermenTilbake)
{
    start({UT_FraPath(SkrivKvadratfil(mappe))}, 1);
    CMainFrame* f = app->Hovedvindu();
    CKovlaDockablePane* ut = f->Output();
    if (!ut->ErSynlig())
        pq::sendMessage(f->Handle(), pq::msg::Command, 60500, 0);
    ASSERT_TRUE(ut->ErSynlig());
    EXPECT_FALSE(f->SjekkPanelPlassering(ut)) << "on the screen";
    // Floating wholly off every screen: docked at its place at the bottom.
    ut->setFloating(true);
    ut->move(-20000, -20000);
    EXPECT_TRUE(f->SjekkPanelPlassering(ut));
    EXPECT_FALSE(ut->isFloating());
    EXPECT_EQ(f->dockWidgetArea(ut), Qt::BottomDockWidgetArea);
    // Docked elsewhere in a frame moved off the screen: the same.
    f->addDockWidget(Qt::RightDockWidgetArea, ut);
    ut->show();
    const QPoint foer = f->pos();
    f->showNormal();
    f->move(-20000, -20000);
    SpinnTil([&] { return ut->mapToGlobal(QPoint(0, 0)).x() < -10000; });
    EXPECT_TRUE(f->SjekkPanelPlassering(ut));
    EXPECT_EQ(f->dockWidgetArea(ut), Qt::BottomDockWidgetArea);
    EXPECT_TRUE(ut->isVisible());
    f->move(foer);
}

// The user macro buttons' tips: the button's text and the macro's INFO
// line; a macro file that cannot be read adds nothing.
TEST_F(PanelProgramTest, BrukerknappTipsMedMakroensInfolinje)
{
    start({}, 0);
    const fs::path med = mappe / "med.mko";
    SkrivFil(med, "UTFØR\r\nINFO Tegner kartet\r\n.Tegn/Nytt\r\n");
    cOppsett* o = HentOppsett();
    ASSERT_NE(o, nullptr);
    o->Knapp[0] = u"Kart";
    o->MakroKnapp[0] = UT_FraPath(med);
    o->Knapp[1] = u"Borte";
    o->MakroKnapp[1] = UT_FraPath(mappe / "finnes-ikke.mko");
    EXPECT_EQ(CKovlaToolBar::Tipstekst(33606), u"Kart\nTegner kartet");
    EXPECT_EQ(CKovlaToolBar::Tipstekst(33607), u"Borte");
}

// The tips of the main frame's tool bars as the pointer shows them: each
// button's own text where the message table has none; a command with no
// text at all says so with its number.
TEST_F(PanelProgramTest, VerktoytipsOgManglendeHjelpetekst)
{
    start({}, 0);
    CMainFrame* f = app->Hovedvindu();
    // Tips are shown over the active window.
    f->activateWindow();
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(SpinnTil([&] { return f->isActiveWindow(); }));
    int knapper = 0;
    for (QToolBar* qbar : f->findChildren<QToolBar*>()) {
        auto* bar = dynamic_cast<CKovlaToolBar*>(qbar);
        EXPECT_NE(bar, nullptr) << qbar->objectName().toStdString();
        if (!bar)
            continue;
        for (QAction* a : bar->actions()) {
            QWidget* k = bar->widgetForAction(a);
            if (!a->data().isValid() || !k || !k->isVisible())
                continue;
            const uint32_t id = a->data().toUInt();
            if (id >= 33606 && id <= 33610)
                continue;
            SCOPED_TRACE(id);
            ++knapper;
            const QPoint p = k->geometry().center();
            QHelpEvent e(QEvent::ToolTip, p, bar->mapToGlobal(p));
            QApplication::sendEvent(bar, &e);
            const std::u16string vist = QToolTip::text().toStdU16String();
            QToolTip::hideText();
            EXPECT_EQ(vist, CKovlaToolBar::Tipstekst(id, a->toolTip().toStdU16String()));
            EXPECT_FALSE(vist.empty());
            EXPECT_EQ(vist.find(u"Hjelpetekst mangler"), std::u16string::npos) << plat::toUtf8(vist);
        }
    }
    EXPECT_GT(knapper, 5);
    struct Tilfelle {
        uint32_t id;
        std::u16string egen, tips;
    };
    const Tilfelle tilfeller[] = {
        {39999, u"", u"Hjelpetekst mangler - Nr: 39999"},
        {39999, u" ", u"Hjelpetekst mangler - Nr: 39999"},
        {39999, u" Egen tekst\n", u"Egen tekst"},
        {39998, u"", u"Hjelpetekst mangler - Nr: 39998"},
    };
    for (const Tilfelle& t : tilfeller)
        EXPECT_EQ(CKovlaToolBar::Tipstekst(t.id, t.egen), t.tips) << t.id << " " << plat::toUtf8(t.egen);
}

TEST_F(PanelProgramTest, SnarveierAvOgPaa)
{
    start({UT_FraPath(SkrivKvadratfil(mappe))}, 1);
    CMainFrame* f = app->Hovedvindu();
    QAction* avslutt = f->Handling(32792);
    ASSERT_NE(avslutt, nullptr);
    EXPECT_EQ(avslutt->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    pq::sendMessage(f->Handle(), kmsg::WM_USER + 7, 0, 0);
    EXPECT_TRUE(avslutt->shortcut().isEmpty());
    EXPECT_FALSE(f->Akseleratorer());
    pq::sendMessage(f->Handle(), kmsg::WM_USER + 8, 0, 0);
    EXPECT_EQ(avslutt->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    pq::sendMessage(f->Handle(), kmsg::WM_USER + 62, 0, 0);
    EXPECT_TRUE(avslutt->shortcut().isEmpty());
    pq::sendMessage(f->Handle(), kmsg::WM_USER + 62, 1, 0);
    EXPECT_FALSE(avslutt->shortcut().isEmpty());
    // Central-database mode: panes away and shortcuts off, then back.
    // (A test before may have left the output shown at start.)
    if (!f->Output()->ErSynlig())
        pq::sendMessage(f->Handle(), pq::msg::Command, 60500, 0);
    ASSERT_TRUE(f->Output()->ErSynlig());
    pq::sendMessage(f->Handle(), kmsg::WM_USER + 5, 0, 0);
    EXPECT_TRUE(f->GavloModus());
    EXPECT_FALSE(f->Output()->ErSynlig());
    EXPECT_TRUE(avslutt->shortcut().isEmpty());
    pq::sendMessage(f->Handle(), kmsg::WM_USER + 6, 0, 0);
    EXPECT_FALSE(f->GavloModus());
    EXPECT_TRUE(f->Output()->ErSynlig());
    EXPECT_FALSE(avslutt->shortcut().isEmpty());
    // The user tool bar with its menu button at the top right.
    ASSERT_NE(f->Brukerverktoylinje(), nullptr);
    auto* knapp = dynamic_cast<CKovlaMenuButton*>(HentMenyknapp(f->Brukerverktoylinje(), f->BrukerMenyknapp()));
    ASSERT_NE(knapp, nullptr) << "the editor's own menu button";
    EXPECT_EQ(knapp->Kommando(), 33553u);
    ASSERT_NE(knapp->menu(), nullptr);
    EXPECT_EQ(knapp->menu()->actions().at(0)->data().toUInt(), 33555u);
}

TEST_F(PanelProgramTest, AvslutningMensMakroKjorer)
{
    start({UT_FraPath(SkrivKvadratfil(mappe))}, 1);
    std::string tekst = "KovlaVersjon >= L1.00\r\nUTFØR\r\n";
    for (int i = 0; i < 400; ++i)
        tekst += ".Tegn/Nytt\r\n";
    const fs::path fil = mappe / "lang.MKO";
    SkrivFil(fil, tekst);
    ASSERT_TRUE(OpenMakro({UT_FraPath(fil)}, HentHovedvinduHandle()));
    ASSERT_TRUE(SpinnTil([] { return MakroKjorer(); }));
    CMainFrame* f = app->Hovedvindu();
    f->StartAvslutning(false);
    // The macro is told to stop, so the exit job does not wait for ever.
    ASSERT_TRUE(SpinnTil([&] { return !f->isVisible(); }));
    EXPECT_FALSE(MakroKjorer());
}

} // namespace
