// The user's roads through the layers, in the program itself on Qt's
// offscreen platform: the set-up commands open on the layer chosen in the
// data-source pane.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include <iconv.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CFilListe.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "Kommandoregister.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaTestHjelp.h"
#include "KovlaUi.h"
#include "MakroTilstand.h"
#include "CTirbo.h"
#include "CWebClient.h"
#include "LangJobb.h"
#include "AppVerktoy.h"
#include "TjenesteInfo.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "VinduTestHjelp.h"
#include "Utf.h"
#include "Window.h"
#include "cDatalag.h"
#include "cAktGruppe.h"
#include "dlgFilLag.h"
#include "dlgFilOpneDatafil.h"
#include "dlgFilSteng.h"
#include "dlgFilWfsAapne.h"
#include "dlgLagOppsDatalag.h"
#include "dlgLagOppsettRutenett.h"
#include "GruppeFilter.h"
#include "Utvalg.h"

namespace fs = std::filesystem;
namespace pq = plat::qt;

namespace {

class LagBrukerveg : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("lagvei-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override { AvsluttProgram(app); }

    CLagAdmin& admin() { return app->Dokument()->LagAdmin(); }
    CFilListe& kilder() { return *app->Hovedvindu()->Datakilder(); }

    // The data-source pane shown and filled, with the layer chosen in it.
    void velgIKilder(const LagPeker& lag)
    {
        if (!kilder().ErSynlig())
            pq::sendMessage(app->Hovedvindu()->Handle(), pq::msg::Command, 60503, 0);
        ASSERT_TRUE(kilder().ErSynlig());
        // Showing it refills it in a job of its own.
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        kilder().Fyll();
        kilder().VelgLag(lag->Id());
        ASSERT_EQ(kilder().Valg().lagType, lag->Type());
    }

    // Runs what start() does and hands the first modal dialog of type D to
    // svar; whether it came and the jobs ended.
    template <class D>
    bool medDialog(const std::function<void()>& start, const std::function<void(D&)>& svar)
    {
        bool svart = false, riktig = false;
        QTimer t;
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible() && !svart) {
                svart = true;
                if (auto* d = dynamic_cast<D*>(w)) {
                    riktig = true;
                    svar(*d);
                } else {
                    static_cast<QDialog*>(w)->reject();
                }
            }
        });
        t.start(30);
        start();
        const bool ferdig = SpinnTil([&] { return svart && LJ_Ledig(); });
        t.stop();
        return ferdig && riktig;
    }
    // The name of the layer the set-up dialog that start() opens shows.
    template <class D>
    std::u16string vistLag(const std::function<void()>& start)
    {
        std::u16string navn;
        EXPECT_TRUE(medDialog<D>(start, [&](D& d) {
            navn = d.Lag() ? d.Lag()->Navn() : u"";
            d.reject();
        }));
        return navn;
    }
    // The port of the loopback MapServer (0 when there is none).
    static int webport()
    {
        std::ifstream portfil(fs::path(KOVLA_WEBTJENER) / "port");
        int port = 0;
        portfil >> port;
        return port;
    }
    // The user's list of vector services holds the one WFS.
    static void vektortjeneste(const std::u16string& uuid, const std::u16string& tittel, const std::u16string& url)
    {
        cTjenesteInfo t;
        t.Uuid = uuid;
        t.Title = tittel;
        t.DistributionProtocol = u"OGC:WFS";
        t.GetCapabilitiesUrl = url;
        t.IsOpenData = u"true";
        const fs::path param = UT_TilPath(HentTjenesteParamkatalog());
        fs::create_directories(param);
        std::vector<cTjenesteInfo> liste{t};
        ASSERT_TRUE(SkrivTjenesteInfo(param / "TjenesterVektor.lst", liste));
    }
    void kommando(std::u16string_view navn)
    {
        pq::sendMessage(app->Hovedvindu()->Handle(), pq::msg::Command,
                        FinnKommandoId(HentKommandoregister(), navn), 0);
    }

    fs::path mappe;
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

// "Lag/OppsettDatalag" and the pane's "&Tegneoppsett" open the layer chosen
// in the pane, not the foreground layer; "Lag/OppsettRutenett" and the
// pane's "&Oppsett" the chosen grid layer, not the first one.
TEST_F(LagBrukerveg, OppsettAapnerLagetValgtIDatakilder)
{
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(SkrivKvadratfil(mappe))}, 1));
    const LagPeker ekstra = admin().NyttLag(LT_DATA, u"Ekstra");
    const LagPeker rute1 = admin().NyttLag(LT_RUTENETT, u"Rute en");
    const LagPeker rute2 = admin().NyttLag(LT_RUTENETT, u"Rute to");
    ASSERT_TRUE(ekstra && rute1 && rute2);

    velgIKilder(ekstra);
    EXPECT_EQ(vistLag<dlgLagOppsDatalag>([&] { kommando(u"Lag/OppsettDatalag"); }), u"Ekstra");
    velgIKilder(ekstra);
    EXPECT_EQ(vistLag<dlgLagOppsDatalag>([&] { kilder().Kommando(33547); }), u"Ekstra");

    // The grid layer that is not the first of the list.
    const LagPeker forste = admin().HentLagAvType(LT_RUTENETT).front();
    const LagPeker annen = forste == rute1 ? rute2 : rute1;
    velgIKilder(annen);
    EXPECT_EQ(vistLag<dlgLagOppsettRutenett>([&] { kommando(u"Lag/OppsettRutenett"); }), annen->Navn());
    velgIKilder(annen);
    EXPECT_EQ(vistLag<dlgLagOppsettRutenett>([&] { kilder().Kommando(33547); }), annen->Navn());
    // A data layer chosen: the first grid layer.
    velgIKilder(ekstra);
    EXPECT_EQ(vistLag<dlgLagOppsettRutenett>([&] { kommando(u"Lag/OppsettRutenett"); }), forste->Navn());
    EXPECT_TRUE(bokser.Bokser().empty());
}

// "Sett &Framgrunn" in the pane: the selection filter, which belongs to the
// old foreground's groups, is off before the layer becomes the foreground.
TEST_F(LagBrukerveg, SettFramgrunnSlaarAvUtvalgsfilteret)
{
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(SkrivKvadratfil(mappe))}, 1));
    const LagPeker ekstra = admin().NyttLag(LT_DATA, u"Ekstra");
    SlaPaUtvalgFilter();
    ASSERT_NE(UtvalgAktivt(), 0);
    velgIKilder(ekstra);
    kilder().Kommando(33584);
    ASSERT_TRUE(SpinnTil([&] { return LJ_Ledig() && admin().Framgrunn() == ekstra; }));
    EXPECT_EQ(UtvalgAktivt(), 0);
}

// "Fil/Datafil" with a new layer's name typed into "Datalag:": the recording
// keeps the name as typed, and the macro played in a new run opens the file
// into a layer of that name.
TEST_F(LagBrukerveg, MakroMedNyttLagnavnSpillesInnILaget)
{
    const fs::path fil = SkrivKvadratfil(mappe);
    const fs::path makro = mappe / "nyttlag.MKO";
    ASSERT_TRUE(StartProgram(app, {}, 0));
    TomMakroLinjer();
    SettMakroInnspilling(true);
    SettInnspillingsfil(UT_FraPath(makro));
    ASSERT_TRUE(medDialog<dlgFilOpneDatafil>([&] { kommando(u"Fil/Datafil"); }, [&](dlgFilOpneDatafil& d) {
        d.Filnavn()->setText(QString::fromStdString(fil.string()));
        d.Datalag()->setEditText(QStringLiteral("Mitt terreng"));
        d.accept();
    }));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 1 && LJ_Ledig(); }));
    kommando(u"Fil/SpillInnMakro");
    ASSERT_FALSE(MakroInnspillingPaa());
    const std::string tekst = LesFil(makro);
    EXPECT_NE(tekst.find("..Datalag \"Mitt terreng\"\r\n"), std::string::npos) << tekst;
    AvsluttProgram(app);
    const size_t bokserFoer = bokser.Bokser().size();

    ASSERT_TRUE(StartProgram(app, {}, 0));
    StartMakrofil(UT_FraPath(makro), HentHovedvinduHandle());
    ASSERT_TRUE(SpinnTil([&] { return !MakroKjorer() && LJ_Ledig() && app->Dokument()->AntallFiler() == 1; }));
    VentPaaMakro(false);
    LagPeker terreng;
    for (const LagPeker& l : admin().AlleLag())
        if (l->Navn() == u"Mitt terreng")
            terreng = l;
    ASSERT_TRUE(terreng) << tekst;
    EXPECT_EQ(terreng->AntallFiler(), 1);
    EXPECT_EQ(admin().Framgrunn()->AntallFiler(), 0);
    const auto b = bokser.Bokser();
    for (size_t i = bokserFoer; i < b.size(); ++i)
        ADD_FAILURE() << plat::toUtf8(b[i].tekst);
}

// "Flytt til lag" of the current group's file to the background: the
// current group and its file go with it, and are read from the background.
TEST_F(LagBrukerveg, FlyttetFilLesesFraNyttLag)
{
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(SkrivKvadratfil(mappe))}, 1));
    const LagPeker fg = admin().Framgrunn();
    const LagPeker bg = admin().Bakgrunn();
    ASSERT_TRUE(fg && bg);
    LC_BGR bgr;
    fg->Base().LC_InitNextBgr(&bgr);
    ASSERT_TRUE(fg->Base().LC_NextBgr(&bgr, false));
    ASSERT_TRUE(AktGruppe().SettGruppe(&fg->Base(), &bgr, 1));
    LC_FILADM* fil = bgr.pFil;

    ASSERT_TRUE(medDialog<dlgFilLag>([&] { kommando(u"Lag/FlyttFil"); }, [&](dlgFilLag& d) {
        ASSERT_EQ(d.Filliste(false)->count(), 1);
        d.Filliste(false)->item(0)->setSelected(true);
        d.Flytt(true);
        d.accept();
    }));
    ASSERT_EQ(fg->AntallFiler(), 0);
    ASSERT_EQ(bg->AntallFiler(), 1);
    EXPECT_EQ(AktGruppe().HentFil(), fil);
    EXPECT_EQ(AktGruppe().HentFilBase(), &bg->Base());
    EXPECT_TRUE(AktGruppe().LesGruppe());
    EXPECT_EQ(AktGruppe().Tilstand().base, &bg->Base());
    // Browsing the file from its start goes through the background too.
    EXPECT_TRUE(AktGruppe().LesInn());
    EXPECT_EQ(AktGruppe().Tilstand().base, &bg->Base());
}

// "Fil/Utelat" with one file of the foreground ticked: the macro names that
// file, and played in a new run it closes only that file.
TEST_F(LagBrukerveg, UtelatMakroHuskerFilvalget)
{
    const fs::path kvadrat = SkrivKvadratfil(mappe);
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    const std::vector<std::u16string> filer{UT_FraPath(kvadrat), UT_FraPath(oslo)};
    const fs::path makro = mappe / "utelat.MKO";
    ASSERT_TRUE(StartProgram(app, filer, 2));
    TomMakroLinjer();
    SettMakroInnspilling(true);
    SettInnspillingsfil(UT_FraPath(makro));
    ASSERT_TRUE(medDialog<dlgFilSteng>([&] { kommando(u"Fil/Utelat"); }, [&](dlgFilSteng& d) {
        for (int i = 0; i < d.Tre()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* lag = d.Tre()->topLevelItem(i);
            for (int k = 0; k < lag->childCount(); ++k)
                if (lag->child(k)->text(0) == QStringLiteral("Kvadrat"))
                    lag->child(k)->setCheckState(0, Qt::Checked);
        }
        d.accept();
    }));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 1 && LJ_Ledig(); }));
    kommando(u"Fil/SpillInnMakro");
    const std::string tekst = LesFil(makro);
    EXPECT_NE(tekst.find(".Fil/Utelat\r\n"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("..Lagliste Datalag-1\\Kvadrat\r\n"), std::string::npos) << tekst;
    AvsluttProgram(app);

    ASSERT_TRUE(StartProgram(app, filer, 2));
    StartMakrofil(UT_FraPath(makro), HentHovedvinduHandle());
    ASSERT_TRUE(SpinnTil([&] { return !MakroKjorer() && LJ_Ledig(); }));
    VentPaaMakro(false);
    const auto igjen = DatalagFiler(admin().Framgrunn()->Base());
    ASSERT_EQ(igjen.size(), 1u) << tekst;
    EXPECT_EQ(UT_TilPath(igjen.front()->Navn).filename(), "Oslo.sos");
}

// "Åpne WFS" (Fil/WFS) and "WMS-bakgrunn" with no file open open the
// overview map without a dialog; with data open, the WFS dialog against
// MapServer on loopback, and "Avbryt" leaves no layer behind.
TEST_F(LagBrukerveg, AapneWfsOversiktOgAvbryt)
{
    const int port = webport();
    if (port <= 0)
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver)";
    ASSERT_TRUE(StartProgram(app, {}, 0));
    // The overview map the start puts in the temporary folder where it is
    // shipped.
    fs::copy_file(SkrivKvadratfil(mappe), UT_TilPath(HentTempKatalog()) / "Oversikt.sos",
                  fs::copy_options::overwrite_existing);
    // Both web commands: no dialog, the overview map, no current group.
    for (const char16_t* navn : {u"Fil/WMS", u"Fil/WFS"}) {
        SCOPED_TRACE(plat::toUtf8(navn));
        app->Dokument()->StengAlleFiler(false);
        bool dialog = false;
        {
            QTimer t;
            QObject::connect(&t, &QTimer::timeout, [&] {
                if (auto* d = QApplication::activeModalWidget(); d && d->isVisible()) {
                    dialog = true;
                    static_cast<QDialog*>(d)->reject();
                }
            });
            t.start(30);
            kommando(navn);
            ASSERT_TRUE(SpinnTil([&] { return LJ_Ledig() && app->Dokument()->AntallFiler() == 1; }));
        }
        EXPECT_FALSE(dialog);
        const auto filer = DatalagFiler(admin().Framgrunn()->Base());
        ASSERT_EQ(filer.size(), 1u);
        EXPECT_EQ(UT_TilPath(filer.front()->Navn).filename(), "Oversikt.sos");
        LC_BGR bgr;
        EXPECT_FALSE(AktGruppe().HentBgr(&bgr));
        EXPECT_EQ(AktGruppe().HentFil(), nullptr);
        // With no current group the map marks no point: no red marker
        // stands on the overview map.
        double ost = 0, nord = 0;
        EXPECT_FALSE(admin().HentMarkering(ost, nord)) << ost << " " << nord;
        Spinn();
        const QImage kart = app->View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (const char* m = std::getenv("KOVLA_SKJERMBILDER"))
            app->Hovedvindu()->grab().save(
                QString::fromStdString((fs::path(m) / ("oversikt-" + plat::toUtf8(navn).substr(4) + ".png")).string()));
        EXPECT_EQ(TellFarge(kart, qRgb(255, 0, 0)), 0);
    }

    vektortjeneste(u"wfs-1", u"MapServer WFS", u"http://127.0.0.1:" + plat::fromUtf8(std::to_string(port)) + u"/mapserv?");
    const size_t lagFoer = admin().AntallLag();
    bool valgt = false;
    ASSERT_TRUE(medDialog<dlgFilWfsAapne>([&] { kommando(u"Fil/WFS"); }, [&](dlgFilWfsAapne& d) {
        d.Tjenesteliste()->setCurrentIndex(1);
        d.Varsle(14205, 1);
        if (d.Lagliste()->count() > 0) {
            d.Lagliste()->item(0)->setSelected(true);
            d.Varsle(14134, 1);
            valgt = d.OkKnapp()->isEnabled();
        }
        d.reject();
    }));
    EXPECT_TRUE(valgt) << "a feature type of the service could be chosen\n" << bokser.Liste() << ProgramLogg();
    EXPECT_EQ(admin().AntallLag(), lagFoer);
    for (const LagPeker& l : admin().AlleLag())
        EXPECT_NE(l->Type(), LT_WFS) << plat::toUtf8(l->Navn());
}

// A WFS that says UTF-8 and sends ISO 8859-1 (the peer's /latin1/ under
// MapServer on loopback): adding its layer through "Åpne WFS" and drawing it
// gives one box that names the service and the byte's line and column as
// xmllint and iconv find them in the same answer, where the user once read
// a reader's error at a place of its own buffering.
TEST_F(LagBrukerveg, WfsSomSenderLatin1NavngisMedPlassen)
{
    const int port = webport();
    if (port <= 0)
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver)";
    const std::u16string adresse = u"http://127.0.0.1:" + plat::fromUtf8(std::to_string(port));
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    vektortjeneste(u"wfs-latin1", u"Latin-1-tjenesten", adresse + u"/latin1/mapserv?");
    const size_t for_ = bokser.Bokser().size();
    bool valgt = false;
    ASSERT_TRUE(medDialog<dlgFilWfsAapne>([&] { kommando(u"Fil/WFS"); }, [&](dlgFilWfsAapne& d) {
        d.Tjenesteliste()->setCurrentIndex(1);
        d.Varsle(14205, 1);
        for (int i = 0; i < d.Lagliste()->count(); ++i)
            if (d.Lagliste()->item(i)->text().contains(QStringLiteral("flater"), Qt::CaseInsensitive))
                d.Lagliste()->item(i)->setSelected(true);
        d.Varsle(14134, 1);
        valgt = d.OkKnapp()->isEnabled();
        if (valgt)
            d.OkKnapp()->click();
        else
            d.reject();
    }));
    ASSERT_TRUE(valgt) << bokser.Liste();
    ASSERT_TRUE(SpinnTil([&] { return LJ_Ledig() && bokser.Bokser().size() > for_; })) << bokser.Liste();
    const std::vector<std::u16string> b = bokser.Tekster();
    ASSERT_EQ(b.size(), for_ + 1) << bokser.Liste();
    const std::u16string& boks = b.back();
    EXPECT_NE(boks.find(u"fra: \"Latin-1-tjenesten"), std::u16string::npos) << plat::toUtf8(boks);

    // The answer the layer got, fetched again by the address it asked.
    std::ifstream logg(fs::path(KOVLA_WEBTJENER) / "tilgang.log");
    std::string linje, sporring;
    while (std::getline(logg, linje))
        if (const size_t a = linje.find("GET /latin1/mapserv?"); a != std::string::npos) {
            std::string s = linje.substr(a + 4, linje.find(' ', a + 4) - a - 4);
            std::string stor = s;
            for (char& c : stor)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (stor.find("REQUEST=GETFEATURE") != std::string::npos)
                sporring = s;
        }
    ASSERT_FALSE(sporring.empty());
    CWebClient klient;
    std::unique_ptr<WebResultat> r;
    ASSERT_TRUE(klient.HentDataTilMinne(u"T", u"b", adresse + plat::fromUtf8(sporring), r, false));
    const fs::path svar = mappe / "svar.gml";
    SkrivFil(svar, r->svar);
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QString::fromStdString(svar.string())});
    ASSERT_TRUE(xmllint.waitForFinished(30000));
    const std::string ut = xmllint.readAllStandardError().toStdString();
    const std::string merke = svar.string() + ":";
    const size_t l = ut.find(merke);
    ASSERT_NE(l, std::string::npos) << ut;
    const long xlinje = std::stol(ut.substr(l + merke.size()));
    const size_t bytes = ut.find("Bytes: 0x");
    ASSERT_NE(bytes, std::string::npos) << ut;
    const std::string byte = ut.substr(bytes + 9, 2);
    // Where the C library's iconv stops: the column from the line's start.
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    std::string kopi = r->svar;
    char* inn = kopi.data();
    size_t igjen = kopi.size();
    std::string utbuf(4 * kopi.size() + 8, '\0');
    char* u = utbuf.data();
    size_t plass = utbuf.size();
    ASSERT_EQ(iconv(cd, &inn, &igjen, &u, &plass), static_cast<size_t>(-1));
    iconv_close(cd);
    const size_t pos = static_cast<size_t>(inn - kopi.data());
    const size_t linjestart = kopi.rfind('\n', pos) == std::string::npos ? 0 : kopi.rfind('\n', pos) + 1;
    const std::string foran = kopi.substr(linjestart, pos - linjestart);
    ASSERT_EQ(std::count_if(foran.begin(), foran.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }), 0);
    const std::u16string plassen = plat::fromUtf8("byte 0x" + byte + " i linje " + std::to_string(xlinje) + ", kolonne " +
                                                  std::to_string(pos - linjestart + 1) + " er ikke UTF-8");
    EXPECT_NE(boks.find(plassen), std::u16string::npos) << plat::toUtf8(boks) << "\n" << plat::toUtf8(plassen);
    // Nothing of the answer came in.
    for (const LagPeker& lag : admin().AlleLag()) {
        if (lag->Type() == LT_WFS) {
            EXPECT_TRUE(DatalagFiler(lag->Base()).empty()) << plat::toUtf8(lag->Navn());
        }
    }
}

} // namespace
