// The "Åpne WMS / WMTS" dialog against MapServer and MapCache on loopback:
// the service list (closed WMTS left out, open and closed marked), a WMS
// service loaded with its layer tree, the default format and the name
// proposal, OK making the layer with its client, the properties form working
// on a client of its own (Cancel leaves the layer's, OK swaps it in while the
// old one stays valid for whoever still holds it), the URL dialog, and
// services that fail told in boxes while the program stays alive.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>
#include <QtCore/QTimer>

#include <filesystem>
#include <fstream>

#include "CLagAdmin.h"
#include "Notify.h"
#include "QtTestMiljo.h"
#include "UT_Sti.h"
#include "Utf.h"
#include "WebLag.h"
#include "WebTestTjener.h"
#include "cEditFarge.h"
#include "dlgFilWmsAapne.h"
#include "dlgFilWmsUrlInfo.h"
#include "UiThread.h"
#include "WebJobber.h"
#include "WebVenter.h"
#include "PaskoTilgang.h"

KOVLA_QT_TESTMILJO;

namespace fs = std::filesystem;

namespace {


void wdtVis(QDialog& d)
{
    d.show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

class WmsDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        adresse = WebTestAdresse();
        if (adresse.empty())
            GTEST_SKIP() << "no loopback MapServer";
        mappe = fs::temp_directory_path() / ("kovla-wmsdlg-" + std::to_string(::getpid()));
        fs::remove_all(mappe);
        fs::create_directories(mappe);
        admin.LagStandardlag();
        admin.SettFellesKoordsys(22, 0);
        admin.SettFellesKoordsysFlagg(true);
        SettLagAdmin(&admin);
        const auto post = [](const std::u16string& uuid, const std::u16string& tittel, const std::u16string& prot,
                             const std::u16string& url, const std::u16string& apen) {
            cTjenesteInfo t;
            t.Uuid = uuid;
            t.Title = tittel;
            t.DistributionProtocol = prot;
            t.GetCapabilitiesUrl = url;
            t.IsOpenData = apen;
            return t;
        };
        std::vector<cTjenesteInfo> liste{
            post(u"wms-1", u"MapServer", u"OGC:WMS", adresse + u"/mapserv?", u"true"),
            post(u"wmts-1", u"MapCache", u"OGC:WMTS", adresse + u"/mapcache/wmts?", u"true"),
            post(u"wmts-2", u"Lukket flis", u"OGC:WMTS", u"https://x.example/wmts", u"false"),
            post(u"wms-2", u"Lukket kart", u"OGC:WMS", u"https://x.example/wms", u"false")};
        mapper.tjenesteliste = mappe / "TjenesterKartbilde.lst";
        mapper.capabilities = mappe;
        ASSERT_TRUE(SkrivTjenesteInfo(mapper.tjenesteliste, liste));
        SettKartvinduKilde([] {
            cWebKartvindu v;
            v.hjorner = {596000, 6650500, 598400, 6650500, 598400, 6649000, 596000, 6649000};
            v.bredde = 480;
            v.hoyde = 300;
            return std::optional<cWebKartvindu>(v);
        });
        forrige = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            if (r.kind != plat::NotifyKind::Debug) {
                bokser.push_back(std::u16string(r.text));
                // A wait window still shown behind the box.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
                        ++venterBakBoks;
            }
            return plat::NotifyAnswer::Ok;
        });
    }
    void TearDown() override
    {
        plat::setNotifyHook(forrige);
        SettKartvinduKilde({});
        SettLagAdmin(nullptr);
        std::error_code ec;
        fs::remove_all(mappe, ec);
    }
    std::u16string adresse;
    fs::path mappe;
    cWmsDialogMapper mapper;
    CLagAdmin admin;
    plat::NotifyHook forrige;
    std::vector<std::u16string> bokser;
    int venterBakBoks = 0;
};

} // namespace

TEST_F(WmsDialogTest, NyttWmsLagMedLagtreOgForslag)
{
    LagPeker lag;
    dlgFilWmsAapne d(admin, lag, nullptr, mapper);
    wdtVis(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Åpne WMS / WMTS"));
    QComboBox* t = d.Tjenesteliste();
    ASSERT_EQ(t->count(), 4);
    EXPECT_EQ(t->itemText(0), QStringLiteral(" --- Velg tjeneste ---"));
    EXPECT_EQ(t->itemText(1), QStringLiteral("MapServer (Åpen)"));
    EXPECT_EQ(t->itemText(3), QStringLiteral("Lukket kart (Lukket)"));
    t->setCurrentIndex(1);
    d.Varsle(14205, 1);
    ASSERT_TRUE(d.Wms());
    QListWidget* l = d.Lagliste();
    ASSERT_EQ(l->count(), 4);
    EXPECT_EQ(l->item(0)->text(), QStringLiteral("Kovla testtjeneste"));
    EXPECT_EQ(l->item(1)->text(), QStringLiteral("   Bakgrunnsraster"));
    EXPECT_EQ(l->selectedItems().size(), 4);
    EXPECT_EQ(d.Dataformater()->currentText(), QStringLiteral("image/png"));
    EXPECT_EQ(d.Lagnavn()->text(), QStringLiteral("MapServer"));
    // The filter lists matching layers and clears the selection.
    d.Filter()->setText(QStringLiteral("VEI"));
    d.Varsle(14291, 0);
    ASSERT_EQ(l->count(), 1);
    EXPECT_EQ(l->item(0)->text(), QStringLiteral("   Vei"));
    EXPECT_FALSE(d.Wms()->HarValgtLag());
    l->item(0)->setSelected(true);
    d.accept();
    ASSERT_TRUE(lag);
    EXPECT_EQ(lag->Type(), LT_WMS);
    EXPECT_EQ(lag->Navn(), u"MapServer");
    const auto del = std::dynamic_pointer_cast<cWebLag>(lag->WebDel());
    ASSERT_TRUE(del);
    EXPECT_EQ(del->Wms(), d.Wms());
    EXPECT_EQ(LagLayersParameter(del->Wms()->lag), u"&LAYERS=vei");
}

TEST_F(WmsDialogTest, EgenskaperArbeiderPaaEgenKlient)
{
    LagPeker lag;
    {
        dlgFilWmsAapne d(admin, lag, nullptr, mapper);
        wdtVis(d);
        d.Tjenesteliste()->setCurrentIndex(2);
        d.Varsle(14205, 1);
        ASSERT_TRUE(d.Wmts());
        EXPECT_EQ(d.Lagnavn()->text(), QStringLiteral("MapCache: bakgrunn"));
        d.accept();
    }
    ASSERT_TRUE(lag);
    ASSERT_EQ(lag->Type(), LT_WMTS);
    const auto del = std::dynamic_pointer_cast<cWebLag>(lag->WebDel());
    const std::shared_ptr<CWMTSTjeneste> gammel = del->Wmts();
    {
        dlgFilWmsAapne d(admin, lag, nullptr, mapper);
        wdtVis(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Egenskaper for WMS/WMTS-lag"));
        EXPECT_EQ(d.Tjenesteliste()->count(), 2);
        ASSERT_TRUE(d.Wmts());
        EXPECT_NE(d.Wmts(), gammel);
        // Loading the service again replaces the dialog's client only.
        d.Varsle(14205, 1);
        d.reject();
    }
    EXPECT_EQ(del->Wmts(), gammel);
    std::shared_ptr<CWMTSTjeneste> ny;
    {
        dlgFilWmsAapne d(admin, lag, nullptr, mapper);
        wdtVis(d);
        d.Lagnavn()->setText(QStringLiteral("Fliser"));
        ny = d.Wmts();
        d.accept();
    }
    EXPECT_EQ(del->Wmts(), ny);
    EXPECT_EQ(lag->Navn(), u"Fliser");
    // The old client lives on with whoever holds it.
    EXPECT_EQ(gammel->ValgtLag()->Identifier, u"bakgrunn");
}

TEST_F(WmsDialogTest, UrlDialogViserGetMapOgFliser)
{
    LagPeker lag;
    dlgFilWmsAapne d(admin, lag, nullptr, mapper);
    wdtVis(d);
    d.Tjenesteliste()->setCurrentIndex(1);
    d.Varsle(14205, 1);
    {
        dlgFilWmsUrlInfo u(nullptr, d.Wms(), nullptr, u"image/png", 0xFFFFFF, true);
        wdtVis(u);
        const QString url = u.Url()->toPlainText();
        EXPECT_TRUE(url.startsWith(QString::fromStdU16String(adresse) + "/mapserv?VERSION=1.1.1&SERVICE=WMS"));
        EXPECT_TRUE(url.contains("&SRS=EPSG:25832&BBOX=596000.000,6649000.000,598400.000,6650500.000"
                                 "&WIDTH=480&HEIGHT=300"));
        // An image: its size and one tile shown.
        for (const int id : {13286, 13288, 13293, 13294})
            EXPECT_FALSE(u.item(id)->isHidden()) << id;
        EXPECT_EQ(qobject_cast<QLineEdit*>(u.item(13288))->text(), QStringLiteral("1"));
        // The colour the dialog shows for a new layer: the client's white.
        dlgFilWmsUrlInfo fra(nullptr, d.Wms(), nullptr, u"image/png", d.findChild<cEditFarge*>()->HentFarge(), true);
        wdtVis(fra);
        EXPECT_TRUE(fra.Url()->toPlainText().contains("&BGCOLOR=0xFFFFFF"));
        u.Kodet()->click();
        u.Kodet()->click();
        EXPECT_EQ(u.Url()->toPlainText(), url);
    }
    d.Tjenesteliste()->setCurrentIndex(2);
    d.Varsle(14205, 1);
    dlgFilWmsUrlInfo u(nullptr, nullptr, d.Wmts(), u"image/png", 0, false);
    wdtVis(u);
    EXPECT_TRUE(u.Url()->toPlainText().contains("REQUEST=GetTile"));
    d.reject();
}

TEST(WmsUrlInfo, TokenOgBillettMaskeres)
{
    EXPECT_EQ(MaskerTilgang(u"h?A=1&gkt=hemmelig&TILEMATRIXSET=x"), u"h?A=1&gkt=********&TILEMATRIXSET=x");
    EXPECT_EQ(MaskerTilgang(u"h?ticket=abc"), u"h?ticket=********");
    EXPECT_EQ(MaskerTilgang(u"h?xgkt=1&gkt=&b"), u"h?xgkt=1&gkt=&b");
}

TEST(WmsBakgrunn, UtenFilerBareOversiktskartet)
{
    CLagAdmin admin;
    admin.LagStandardlag();
    int oversikt = 0, dialoger = 0;
    const int svar = KjorWmsBakgrunn(
        admin, nullptr,
        [&](cKovlaDialog&) {
            ++dialoger;
            return plat::qt::dialog::Cancel;
        },
        [&] { ++oversikt; });
    EXPECT_EQ(svar, plat::qt::dialog::Cancel);
    EXPECT_EQ(oversikt, 1);
    EXPECT_EQ(dialoger, 0);
    EXPECT_EQ(admin.AntallLag(), 2u);
    // The properties of a layer that is no web layer: nothing.
    EXPECT_EQ(KjorWebEgenskaper(admin, nullptr, admin.Framgrunn()->Id(),
                                [&](cKovlaDialog&) {
                                    ++dialoger;
                                    return plat::qt::dialog::Ok;
                                }),
              plat::qt::dialog::Cancel);
    EXPECT_EQ(dialoger, 0);
}

// A service that answers with a web page is told in a box and lists no
// layers, and the service chosen before it is let go: OK makes no layer of
// it. One that answers too late shows a wait window while the program stays
// alive, and is told, after the wait window closed, when the time limit ends
// the wait.
TEST_F(WmsDialogTest, FeilFraTjenestenVisesMensVinduetLever)
{
    std::vector<cTjenesteInfo> liste(3);
    liste[0].Uuid = u"wms-1";
    liste[0].Title = u"MapServer";
    liste[0].DistributionProtocol = u"OGC:WMS";
    liste[0].GetCapabilitiesUrl = adresse + u"/mapserv?";
    liste[0].IsOpenData = u"true";
    liste[1] = liste[0];
    liste[1].Uuid = u"soppel";
    liste[1].Title = u"Søppel";
    liste[1].GetCapabilitiesUrl = adresse + u"/soppel?";
    liste[2] = liste[0];
    liste[2].Uuid = u"treg";
    liste[2].Title = u"Treg";
    liste[2].GetCapabilitiesUrl = adresse + u"/treg/30/mapserv?";
    ASSERT_TRUE(SkrivTjenesteInfo(mapper.tjenesteliste, liste));
    InstallerWebVenter();
    SettWebTidsgrense(2);
    struct Tilbake {
        ~Tilbake()
        {
            SettWebVenter({});
            SettWebTidsgrense(0);
        }
    } tilbake;

    LagPeker lag;
    dlgFilWmsAapne d(admin, lag, nullptr, mapper);
    wdtVis(d);
    QComboBox* t = d.Tjenesteliste();
    ASSERT_EQ(t->count(), 4);
    t->setCurrentIndex(1);
    d.Varsle(14205, 1);
    ASSERT_GT(d.Lagliste()->count(), 0);
    EXPECT_TRUE(d.OkKnapp()->isEnabled());

    t->setCurrentIndex(2);
    d.Varsle(14205, 1);
    ASSERT_EQ(bokser.size(), 1u);
    EXPECT_NE(bokser[0].find(u"\"Søppel\" svarte ikke med en tjenestebeskrivelse"), std::u16string::npos)
        << plat::toUtf8(bokser[0]);
    EXPECT_EQ(d.Lagliste()->count(), 0);
    EXPECT_FALSE(d.Wms());
    EXPECT_FALSE(d.OkKnapp()->isEnabled()) << "OK would make a layer of the service chosen before";

    // While the slow one is waited for, the program's events run and the
    // wait window shows what is fetched.
    int tikk = 0;
    QTimer klokke;
    QObject::connect(&klokke, &QTimer::timeout, [&tikk] { ++tikk; });
    klokke.start(50);
    QString venter;
    QTimer::singleShot(1000, [&venter] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
                venter = p->labelText();
    });
    t->setCurrentIndex(3);
    d.Varsle(14205, 1);
    klokke.stop();
    EXPECT_GT(tikk, 15) << "the program's events ran during the wait";
    EXPECT_EQ(venter, QStringLiteral("Henter tjenestebeskrivelsen fra \"Treg\" ..."));
    ASSERT_EQ(bokser.size(), 2u);
    EXPECT_NE(bokser[1].find(u"\"Treg\": tjenesten svarte ikke innen tidsgrensen (2 s)."), std::u16string::npos)
        << plat::toUtf8(bokser[1]);
    EXPECT_EQ(venterBakBoks, 0) << "the box came while the wait window was still shown";
    EXPECT_EQ(d.Lagliste()->count(), 0);
    EXPECT_FALSE(d.OkKnapp()->isEnabled());
    d.reject();
    EXPECT_FALSE(lag);
}
