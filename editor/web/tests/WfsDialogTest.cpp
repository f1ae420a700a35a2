// The "Åpne WFS" dialog against MapServer on loopback (the feature types
// of the working system, the operators offered by the current group, the
// distance field, the name proposal, OK making the layer, the properties
// form on a client of its own), the service-list editor (import updates or
// appends, moves at the ends, Cancel keeps the list, texts with line breaks
// round-trip through the list file), the catalogue import's rows, the
// clean-up's choice, and the place search ("Valg av sted": its columns and
// widths, the last of several selected lines, a point that cannot be
// moved). With KOVLA_SKJERMBILDER set the windows are saved there.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <cstdlib>
#include <filesystem>

#include "AppVerktoy.h"
#include "CLagAdmin.h"
#include "CTirbo.h"
#include "LC_Typer.h"
#include "Notify.h"
#include "Portal.h"
#include "PortalTestTjener.h"
#include "QtTestMiljo.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "Utf.h"
#include "WebLag.h"
#include "WebTestTjener.h"
#include "WfsLag.h"
#include "dlgFilWfsAapne.h"
#include "dlgFilWmsUrlInfo.h"
#include "dlgFilWmsRedAdr.h"
#include "dlgTegnSok.h"

// The Qt environment comes with WmsDialogTest.cpp (one a program).

namespace fs = std::filesystem;

namespace {

void wfdVis(QWidget& d)
{
    d.show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Saves the window when the environment names a folder for pictures.
void wfdBilde(QWidget& w, const char* navn)
{
    const char* mappe = std::getenv("KOVLA_SKJERMBILDER");
    if (!mappe || !*mappe)
        return;
    wfdVis(w);
    w.grab().save(QString::fromUtf8((fs::path(mappe) / navn).c_str()));
}

cTjenesteInfo wfdPost(const std::u16string& uuid, const std::u16string& tittel, const std::u16string& url)
{
    cTjenesteInfo t;
    t.Uuid = uuid;
    t.Title = tittel;
    t.DistributionProtocol = u"OGC:WFS";
    t.GetCapabilitiesUrl = url;
    t.IsOpenData = u"true";
    t.FraKatalog = 1;
    return t;
}

class WfsDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        adresse = WebTestAdresse();
        if (adresse.empty())
            GTEST_SKIP() << "no loopback MapServer";
        mappe = fs::temp_directory_path() / ("kovla-wfsdlg-" + std::to_string(::getpid()));
        fs::remove_all(mappe);
        fs::create_directories(mappe);
        admin.LagStandardlag();
        admin.SettFellesKoordsys(22, 0);
        admin.SettFellesKoordsysFlagg(true);
        SettLagAdmin(&admin);
        std::vector<cTjenesteInfo> liste{wfdPost(u"wfs-1", u"MapServer WFS", adresse + u"/mapserv?")};
        mapper.tjenesteliste = mappe / "TjenesterVektor.lst";
        mapper.capabilities = mappe;
        mapper.aktGruppenavn = [this] { return gruppenavn; };
        mapper.lesRegion = [](cRegion& r) {
            const double o[5] = {596000, 596100, 596100, 596000, 596000};
            const double n[5] = {6648000, 6648000, 6648100, 6648100, 6648000};
            r.SettPolygon(5, o, n, 22);
            return true;
        };
        mapper.tegnRegion = [this](const cRegion* r) { tegnet += r ? 1 : 0; };
        ASSERT_TRUE(SkrivTjenesteInfo(mapper.tjenesteliste, liste));
        forrige = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            if (r.kind != plat::NotifyKind::Debug)
                bokser.push_back(std::u16string(r.text));
            return plat::NotifyAnswer::Ok;
        });
    }
    void TearDown() override
    {
        plat::setNotifyHook(forrige);
        SettLagAdmin(nullptr);
        std::error_code ec;
        fs::remove_all(mappe, ec);
    }
    // Chooses the service and the type "Flater".
    void velgFlater(dlgFilWfsAapne& d)
    {
        d.Tjenesteliste()->setCurrentIndex(1);
        d.Varsle(14205, 1);
        ASSERT_TRUE(d.Klient());
        QListWidget* l = d.Lagliste();
        ASSERT_EQ(l->count(), 2);
        l->item(0)->setSelected(true);
        d.Varsle(14134, 1);
    }
    std::u16string adresse;
    fs::path mappe;
    cWfsDialogMapper mapper;
    CLagAdmin admin;
    int16_t gruppenavn = -1;
    int tegnet = 0;
    plat::NotifyHook forrige;
    std::vector<std::u16string> bokser;
};

} // namespace

// A service that answers with a web page is told in a box, and the service
// chosen before it is let go: OK makes no layer of it.
TEST_F(WfsDialogTest, FeilendeTjenesteSlipperDenForrige)
{
    std::vector<cTjenesteInfo> liste{wfdPost(u"wfs-1", u"MapServer WFS", adresse + u"/mapserv?"),
                                     wfdPost(u"soppel", u"Søppel", adresse + u"/soppel?")};
    ASSERT_TRUE(SkrivTjenesteInfo(mapper.tjenesteliste, liste));
    LagPeker lag;
    dlgFilWfsAapne d(admin, lag, nullptr, mapper);
    wfdVis(d);
    velgFlater(d);
    EXPECT_TRUE(d.OkKnapp()->isEnabled());
    d.Tjenesteliste()->setCurrentIndex(2);
    d.Varsle(14205, 1);
    ASSERT_EQ(bokser.size(), 1u);
    EXPECT_NE(bokser[0].find(u"\"Søppel\" svarte ikke med en tjenestebeskrivelse (WFS-capabilities)"),
              std::u16string::npos)
        << plat::toUtf8(bokser[0]);
    EXPECT_FALSE(d.Klient());
    EXPECT_EQ(d.Lagliste()->count(), 0);
    EXPECT_FALSE(d.OkKnapp()->isEnabled());
    d.reject();
    EXPECT_FALSE(lag);
}

TEST_F(WfsDialogTest, NyttLagMedDWithin)
{
    LagPeker lag;
    gruppenavn = L_FLATE;
    dlgFilWfsAapne d(admin, lag, nullptr, mapper);
    wfdVis(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Åpne WFS"));
    ASSERT_EQ(d.Tjenesteliste()->count(), 2);
    EXPECT_EQ(d.Tjenesteliste()->itemText(1), QStringLiteral("MapServer WFS (Åpen)"));
    EXPECT_FALSE(d.OkKnapp()->isEnabled());
    velgFlater(d);
    EXPECT_TRUE(d.OkKnapp()->isEnabled());
    // The types by title and name, so that types of one title are told apart.
    EXPECT_EQ(d.Lagliste()->item(0)->text(), QStringLiteral("Flater (ms:flater)"));
    EXPECT_EQ(d.Lagliste()->item(1)->text(), QStringLiteral("Vei (ms:vei)"));
    EXPECT_EQ(d.Lagnavn()->text(), QStringLiteral("MapServer WFS: Flater"));
    // MapServer's formats (under GetFeature) are offered.
    EXPECT_GE(d.Formater()->findText(QStringLiteral("text/xml; subtype=gml/3.2.1")), 0);
    // A surface as current group: every operator.
    QComboBox* f = d.Filterliste();
    EXPECT_EQ(f->currentText(), QStringLiteral("BBOX"));
    ASSERT_GE(f->findText(QStringLiteral("DWithin")), 0);
    EXPECT_TRUE(d.Avstand()->isHidden());
    f->setCurrentIndex(f->findText(QStringLiteral("DWithin")));
    d.Varsle(14207, 1);
    EXPECT_FALSE(d.Avstand()->isHidden());
    EXPECT_EQ(tegnet, 1);
    EXPECT_FALSE(d.Klient()->FilterErTom());
    d.Avstand()->setText(QStringLiteral("2000"));
    wfdBilde(d, "s6i46-aapne-wfs-dwithin.png");
    {
        // "Vis URL": a feature request, without image size or tiles.
        dlgFilWmsUrlInfo u(nullptr, nullptr, nullptr, u"text/xml", 0, false);
        u.SettWfs(d.Klient());
        wfdVis(u);
        wfdBilde(u, "url-info-wfs.png");
        for (const int id : {13286, 13287, 13288, 13289, 13291, 13292, 13293, 13294}) {
            ASSERT_NE(u.item(id), nullptr) << id;
            EXPECT_TRUE(u.item(id)->isHidden()) << id;
        }
        u.reject();
    }
    const std::shared_ptr<CWFSTjeneste> klient = d.Klient();
    d.accept();
    EXPECT_EQ(d.result(), plat::qt::dialog::Ok);
    ASSERT_TRUE(lag);
    EXPECT_EQ(lag->Type(), LT_WFS);
    EXPECT_EQ(lag->Navn(), u"MapServer WFS: Flater");
    const auto del = std::dynamic_pointer_cast<cWfsLag>(lag->WebDel());
    ASSERT_TRUE(del);
    EXPECT_EQ(del->Klient(), klient);
    EXPECT_EQ(klient->operatorNavn, u"DWithin");
    EXPECT_EQ(klient->avstand, u"2000");
    EXPECT_EQ(klient->format, u"application/gml+xml; version=3.2");
    // Drawn: the one surface within 2000 m.
    cLagTegneoppdrag o;
    o.hjorner = {595500, 6650500, 598400, 6650500, 598400, 6647900, 595500, 6647900};
    o.bredde = 400;
    o.hoyde = 360;
    lag->LagArbeidsmappe(u"wfs-dlg");
    ASSERT_TRUE(lag->Tegn(o));
    EXPECT_GT(del->AntallGrupper(), 0);
}

TEST_F(WfsDialogTest, OperatorerEtterAktuellGruppe)
{
    for (const int16_t navn : {int16_t{-1}, int16_t{L_KURVE}, int16_t{L_MULTIFLATE}}) {
        gruppenavn = navn;
        LagPeker lag;
        dlgFilWfsAapne d(admin, lag, nullptr, mapper);
        wfdVis(d);
        velgFlater(d);
        EXPECT_EQ(d.Filterliste()->count() > 1, navn == L_MULTIFLATE) << navn;
        EXPECT_EQ(d.Filterliste()->itemText(0) == QStringLiteral("BBOX") || navn == L_MULTIFLATE, true);
        d.reject();
        EXPECT_FALSE(lag); // Cancel leaves no layer
    }
}

TEST_F(WfsDialogTest, EgenskaperPaaEgenKlient)
{
    gruppenavn = L_FLATE;
    LagPeker lag;
    {
        dlgFilWfsAapne d(admin, lag, nullptr, mapper);
        wfdVis(d);
        velgFlater(d);
        d.Filterliste()->setCurrentIndex(d.Filterliste()->findText(QStringLiteral("Intersects")));
        d.Varsle(14207, 1);
        d.accept();
    }
    ASSERT_TRUE(lag);
    const auto del = std::dynamic_pointer_cast<cWfsLag>(lag->WebDel());
    const std::shared_ptr<CWFSTjeneste> egen = del->Klient();
    {
        dlgFilWfsAapne d(admin, lag, nullptr, mapper);
        wfdVis(d);
        EXPECT_TRUE(d.Egenskaper());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Egenskaper for WFS-lag"));
        ASSERT_TRUE(d.Klient());
        EXPECT_NE(d.Klient(), egen);
        EXPECT_TRUE(d.NyGeom()->isVisibleTo(&d));
        // The layer's choices carried over.
        EXPECT_EQ(d.Filterliste()->currentText(), QStringLiteral("Intersects"));
        EXPECT_TRUE(d.Klient()->HarValgtObjekttype());
        // Choosing the service again leaves the layer's client alone.
        d.Varsle(14205, 1);
        d.reject();
    }
    EXPECT_EQ(del->Klient(), egen);
    EXPECT_EQ(egen->operatorNavn, u"Intersects");
    {
        dlgFilWfsAapne d(admin, lag, nullptr, mapper);
        wfdVis(d);
        const std::shared_ptr<CWFSTjeneste> ny = d.Klient();
        d.accept();
        EXPECT_EQ(del->Klient(), ny);
    }
}

TEST_F(WfsDialogTest, RedigerTjenesterSkriverListen)
{
    LagPeker lag;
    dlgFilWfsAapne d(admin, lag, nullptr, mapper);
    // The editor's own dialogs: the new entry filled and accepted.
    d.kjor = [](cKovlaDialog& e) {
        if (auto* n = dynamic_cast<dlgFilWmsAdrNy*>(&e)) {
            wfdVis(*n);
            EXPECT_EQ(n->Protokoll()->currentText(), QStringLiteral("OGC:WFS"));
            n->Navn()->setText(QStringLiteral("Egen"));
            n->Adresse()->setText(QStringLiteral("  https://egen.test/wfs  "));
            n->accept();
            return n->result();
        }
        auto* r = dynamic_cast<dlgFilWmsRedAdr*>(&e);
        wfdVis(*r);
        r->Ny();
        r->accept();
        return r->result();
    };
    wfdVis(d);
    d.Varsle(14102, 0);
    std::vector<cTjenesteInfo> lest;
    ASSERT_TRUE(LesTjenesteInfo(mapper.tjenesteliste, lest, true));
    ASSERT_EQ(lest.size(), 2u);
    EXPECT_EQ(lest[1].Title, u"Egen");
    EXPECT_EQ(lest[1].GetCapabilitiesUrl, u"https://egen.test/wfs");
    EXPECT_EQ(lest[1].DistributionProtocol, u"OGC:WFS");
    EXPECT_EQ(lest[1].FraKatalog, 0);
    EXPECT_FALSE(lest[1].Uuid.empty());
    EXPECT_EQ(d.Tjenesteliste()->count(), 3);
}

// ---- The list editor and the catalogue, against the portal stand-in ----

namespace {

class WebListeTest : public testing::Test {
protected:
    static void SetUpTestSuite() { tjener = new PtTjener(); }
    static void TearDownTestSuite()
    {
        delete tjener;
        tjener = nullptr;
    }
    void SetUp() override
    {
        if (tjener->port() <= 0)
            GTEST_SKIP() << "the portal stand-in did not start";
        const std::u16string a = tjener->adresse();
        SettPortalVerter({a, a, a});
        forrige = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            if (r.kind != plat::NotifyKind::Debug)
                bokser.push_back(std::u16string(r.text));
            return plat::NotifyAnswer::Ok;
        });
    }
    void TearDown() override
    {
        plat::setNotifyHook(forrige);
        SettPortalVerter({});
    }
    static PtTjener* tjener;
    plat::NotifyHook forrige;
    std::vector<std::u16string> bokser;
};
PtTjener* WebListeTest::tjener = nullptr;

} // namespace

TEST_F(WebListeTest, ImportOppdatererEllerLeggerTil)
{
    std::vector<cTjenesteInfo> liste{wfdPost(u"egen", u"Egen", u"https://egen/"), wfdPost(u"uuid-1", u"Gammel", u"x")};
    liste[0].FraKatalog = 0;
    const std::vector<cTjenesteInfo> foer = liste;
    dlgFilWmsRedAdr r(1, liste, nullptr);
    r.kjor = [](cKovlaDialog& e) {
        auto* i = dynamic_cast<dlgFilWmsImport*>(&e);
        if (!i)
            return int(plat::qt::dialog::Cancel);
        wfdVis(*i);
        EXPECT_EQ(i->windowTitle(), QStringLiteral("Import fra Plimsby tjenestekatalog"));
        EXPECT_EQ(i->Soketekst()->text(), QStringLiteral("WFS"));
        cAndelTabell* t = i->Liste();
        EXPECT_EQ(t->rowCount(), 3); // the WFS services with an address
        EXPECT_EQ(t->item(2, 4)->text(), QStringLiteral("Nei")); // IsOpenData missing
        // Sorting by "Åpen" sorts by the IsOpenData text.
        t->sortItems(4, Qt::AscendingOrder);
        EXPECT_EQ(t->item(0, 0)->text(), QStringLiteral("Uten åpen"));
        wfdBilde(*i, "s6i46-import-tjenestekatalog.png");
        t->clearSelection();
        for (int k = 0; k < t->rowCount(); ++k)
            if (t->item(k, 0)->text().startsWith(QStringLiteral("Bygninger")) ||
                t->item(k, 0)->text() == QStringLiteral("Veger"))
                t->selectionModel()->select(t->model()->index(k, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        i->accept();
        return i->result();
    };
    wfdVis(r);
    EXPECT_EQ(r.Liste()->rowCount(), 2);
    EXPECT_TRUE(r.Liste()->selectedItems().isEmpty());
    EXPECT_TRUE(r.Adresse()->text().isEmpty());
    r.Importer();
    const auto& k = r.Kopi();
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[1].Uuid, u"uuid-1"); // updated in place
    EXPECT_EQ(k[1].Title, u"Bygninger [%WFS%]");
    EXPECT_EQ(k[2].Uuid, u"uuid-2"); // appended
    // Moving: at the ends nothing moves and the row stays selected.
    r.Liste()->selectRow(0);
    r.Flytt(-1);
    EXPECT_EQ(r.Kopi()[0].Uuid, u"egen");
    EXPECT_EQ(r.Liste()->selectedItems().front()->row(), 0);
    r.Flytt(1);
    EXPECT_EQ(r.Kopi()[1].Uuid, u"egen");
    EXPECT_EQ(r.Liste()->selectedItems().front()->row(), 1);
    EXPECT_EQ(r.Adresse()->text(), QStringLiteral("https://egen/"));
    r.Liste()->selectRow(2);
    r.Flytt(1);
    EXPECT_EQ(r.Kopi()[2].Uuid, u"uuid-2");
    wfdBilde(r, "s6i46-rediger-tjenesteliste.png");
    // Cancel: the caller's list as it was.
    r.reject();
    ASSERT_EQ(liste.size(), foer.size());
    EXPECT_EQ(liste[1].Title, u"Gammel");
    // OK: the copy; the Abstract with its line break round-trips the file.
    dlgFilWmsRedAdr r2(1, liste, nullptr);
    r2.kjor = r.kjor;
    wfdVis(r2);
    r2.Importer();
    r2.accept();
    ASSERT_EQ(liste.size(), 3u);
    const fs::path fil = fs::temp_directory_path() / ("kovla-liste-" + std::to_string(::getpid()) + ".lst");
    ASSERT_TRUE(SkrivTjenesteInfo(fil, liste));
    std::vector<cTjenesteInfo> lest;
    ASSERT_TRUE(LesTjenesteInfo(fil, lest, true));
    ASSERT_EQ(lest.size(), 3u);
    EXPECT_EQ(lest[1].Abstract, u"Linje 1/nLinje 2");
    EXPECT_EQ(lest[2].Title, u"Veger");
    fs::remove(fil);
}

TEST_F(WebListeTest, VaskVelgerKandidater)
{
    std::vector<cTjenesteInfo> liste{wfdPost(u"uuid-1", u"Bygninger", u"https://tjener.test/uuid-1"),
                                     wfdPost(u"uuid-2", u"Veger", u"https://tjener.test/uuid-2"),
                                     wfdPost(u"uuid-3", u"Ortofoto", u"https://tjener.test/uuid-3"),
                                     wfdPost(u"uuid-5", u"Fliser", u"https://tjener.test/uuid-5")};
    dlgFilWmsRedAdr r(1, liste, nullptr);
    int vist = 0;
    r.kjor = [&vist](cKovlaDialog& e) {
        auto* v = dynamic_cast<dlgFilWmsVask*>(&e);
        if (!v)
            return int(plat::qt::dialog::Cancel);
        ++vist;
        wfdVis(*v);
        // Both withdrawn services offered, every row selected; the one
        // whose search failed is not among them.
        EXPECT_EQ(v->Liste()->rowCount(), 2);
        EXPECT_EQ(v->Liste()->selectionModel()->selectedRows().size(), 2);
        wfdBilde(*v, "s6i46-vask-tjenesteliste.png");
        v->Liste()->clearSelection();
        v->Liste()->selectRow(1);
        v->accept();
        return v->result();
    };
    wfdVis(r);
    r.Vask();
    EXPECT_EQ(vist, 1);
    ASSERT_EQ(r.Kopi().size(), 3u);
    EXPECT_EQ(r.Kopi()[1].Uuid, u"uuid-2");
    EXPECT_EQ(r.Kopi()[2].Uuid, u"uuid-3");
}

TEST_F(WebListeTest, TegnSokValgAvSted)
{
    CLagAdmin admin;
    admin.SettFellesKoordsys(22, 0);
    admin.SettFellesKoordsysFlagg(true);
    SettLagAdmin(&admin);
    PtTrans trans;
    SettBaseOppsett(nullptr, nullptr, &trans);
    cSokMaal maal;
    maal.maalestokk = 2000;
    dlgTegnSok d(maal, nullptr);
    d.arbeidssystem = [] { return int16_t{22}; };
    int runder = 0;
    d.kjorTreff = [&](dlgTegnSokRes& r) {
        ++runder;
        wfdVis(r);
        cAndelTabell* t = r.Liste();
        EXPECT_EQ(r.windowTitle(), QStringLiteral("Valg av sted"));
        EXPECT_EQ(r.Maalestokk()->text(), runder == 1 ? QStringLiteral("2000") : QStringLiteral("5000"));
        // A third of the width each for the place names.
        EXPECT_EQ(t->columnCount(), 3);
        EXPECT_EQ(t->horizontalHeaderItem(1)->text(), QStringLiteral("Kommune"));
        EXPECT_NEAR(t->columnWidth(0), t->viewport()->width() / 3.0, 2.0);
        EXPECT_EQ(t->rowCount(), 150);
        if (runder == 1) {
            // Nothing chosen: told, and the list stays.
            r.accept();
            EXPECT_FALSE(bokser.empty());
            EXPECT_EQ(bokser.back(), u"Velg et sted - så går dette fint..");
            t->selectRow(2);
            t->selectionModel()->select(t->model()->index(5, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
            wfdBilde(r, "s6i46-valg-av-sted.png");
            r.Maalestokk()->setText(QStringLiteral("5000x"));
        } else {
            // A hit north of what the transformation takes.
            t->selectRow(149);
        }
        r.accept();
        return r.result();
    };
    d.Soketekst()->setText(QStringLiteral("Hamar"));
    wfdVis(d);
    wfdBilde(d, "s6i46-tegn-sok.png");
    EXPECT_TRUE(d.Sok());
    // The last of the selected lines (5), its point moved, the scale read.
    EXPECT_EQ(maal.maalestokk, 5000);
    EXPECT_NEAR(maal.nord, (60.79 + 0.005) * 36000, 1e-6);
    // A point that cannot be moved: reported, the search stays open.
    bokser.clear();
    EXPECT_FALSE(d.Sok());
    EXPECT_FALSE(bokser.empty());
    SettBaseOppsett(nullptr, nullptr, nullptr);
    SettLagAdmin(nullptr);
}

TEST_F(WebListeTest, TegnSokAdresseOgEiendomKolonner)
{
    cSokMaal maal;
    dlgTegnSok d(maal, nullptr);
    d.arbeidssystem = [] { return int16_t{84}; };
    std::vector<int> kolonner;
    QString ekko;
    d.kjorTreff = [&](dlgTegnSokRes& r) {
        wfdVis(r);
        kolonner.push_back(r.Liste()->columnCount());
        ekko = r.Liste()->item(0, r.Liste()->columnCount() == 4 ? 1 : 6)->text();
        r.reject();
        return r.result();
    };
    d.Soketekst()->setText(QStringLiteral("Storgata 3-5"));
    EXPECT_FALSE(d.Sok());
    EXPECT_EQ(ekko, QStringLiteral("storgata|3|")); // an address, not a cadastre search
    d.Soketekst()->setText(QStringLiteral("Grensen8"));
    EXPECT_FALSE(d.Sok());
    EXPECT_EQ(ekko, QStringLiteral("grensen|8|"));
    d.Soketekst()->setText(QStringLiteral("3802-429/1/18"));
    EXPECT_FALSE(d.Sok());
    EXPECT_EQ(ekko, QStringLiteral("3802-429/1/18"));
    EXPECT_EQ(kolonner, (std::vector<int>{4, 4, 7}));
}

TEST_F(WebListeTest, TegnSokUkjentKoordinatsystem)
{
    // Hits moved into a system outside the address search's list.
    CLagAdmin admin;
    admin.SettFellesKoordsys(99, 0);
    admin.SettFellesKoordsysFlagg(true);
    SettLagAdmin(&admin);
    PtTrans trans;
    SettBaseOppsett(nullptr, nullptr, &trans);
    cSokMaal maal;
    dlgTegnSok d(maal, nullptr);
    d.kjorTreff = [](dlgTegnSokRes& r) {
        wfdVis(r);
        r.Liste()->selectRow(3);
        r.accept();
        return r.result();
    };
    d.Soketekst()->setText(QStringLiteral("Grensen 8"));
    EXPECT_FALSE(d.Sok());
    ASSERT_FALSE(bokser.empty());
    EXPECT_EQ(bokser.back(), u"Ukjent koordinatsystem 99");
    EXPECT_EQ(maal.nord, 0.0);
    SettBaseOppsett(nullptr, nullptr, nullptr);
    SettLagAdmin(nullptr);
}
