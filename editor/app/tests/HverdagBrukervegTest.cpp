// The roads a producer walks every day, in the program on Qt's offscreen
// platform with private folders, driven by macros as a producer's batch
// drives it, against the real peers (MapServer and MapCache on loopback for
// the web layers): web layers taken out of the set-up and work going on; a
// previous base with a file that opens with a warning coming back whole; a
// file without ..OMRÅDE in its head and zoom to all; check commands whose
// macro lines wait for each result; a sample selection file read into the
// selection dialog.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QEnterEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include "AppVerktoy.h"
#include "Number.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "CTbSkjemaCache.h"
#include "CTirbo.h"
#include "CWebTjeneste.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaTestHjelp.h"
#include "LC_Utvalg.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "Pekeverktoy.h"
#include "RegStore.h"
#include "TjenesteInfo.h"
#include "UT_Sti.h"
#include "WfsLag.h"
#include "WfsTjeneste.h"
#include "Utf.h"
#include "VinduTestHjelp.h"
#include "cLagTegneoppsett.h"
#include "dlgFilSteng.h"
#include "dlgFilWmsAapne.h"
#include "dlgFilWmsUrlInfo.h"
#include "dlgKovlaEditor.h"
#include "dlgOmKovla.h"
#include "dlgUtvEgenskap.h"
#include "dlgVisOppsett.h"
#include "dlgVisTegnforkVindu.h"
#include "LesTegneregler.h"
#include "cTegneregler.h"
#include "Innstillinger.h"
#include "Koordinatavlesning.h"
#include "cAktGruppe.h"
#include "cParamDoc.h"

namespace fs = std::filesystem;

namespace {

class HverdagBrukerveg : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("hverdag-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        plat::RegStore::instance().deleteKey(plat::RegRoot::CurrentUser, u"Software\\Jorvang");
        HL_NullstillHoyesteNivaa();
        // No schema is ever fetched from outside the machine.
        SettPrimaerSkjemavert(u"http://127.0.0.1:9");
        // The log is the whole process's: the case reads what came after this.
        loggStart = ProgramLogg().size();
    }
    void TearDown() override { AvsluttProgram(app); }

    void start(const std::vector<std::u16string>& arg, int filer) { ASSERT_TRUE(StartProgram(app, arg, filer)); }

    // Fil > Avslutt as a user ends the program (the exit dialog answered
    // with OK): the previous base is written.
    void avslutt() { AvsluttSomBruker(app); }

    // Whether every data layer draws its data (active and, for the
    // foreground, passive).
    std::string lagSomIkkeTegner() const
    {
        std::string ut;
        for (const LagPeker& l : app->Dokument()->LagAdmin().AlleLag()) {
            if (!l->ErDatalag())
                continue;
            cLagTegneoppsett a, p;
            l->HentTegneoppsett(a, p);
            if (!a.TegnData || !p.TegnData)
                ut += plat::toUtf8(l->Navn()) + (a.TegnData ? "" : " aktive") + (p.TegnData ? "" : " passive") + "\n";
        }
        return ut;
    }

    // The macro's lines after "UTFØR", played to their end.
    bool makro(const std::string& linjer, const std::string& navn = "makro.MKO")
    {
        const fs::path fil = mappe / navn;
        SkrivFil(fil, "KovlaVersjon >= L1.00\r\nUTFØR\r\n" + linjer);
        if (!OpenMakro({UT_FraPath(fil)}, HentHovedvinduHandle()))
            return false;
        const bool ok = SpinnTil([] { return !MakroKjorer() && LJ_Ledig(); });
        if (!ok) {
            // A dialog that waits for a user ends the test, not the run.
            if (QWidget* d = QApplication::activeModalWidget())
                d->close();
            VentPaaMakro(true);
        }
        VentPaaMakro(false);
        return ok;
    }

    // The loopback map server's address ("" when there is none).
    static std::u16string webtjener()
    {
        std::ifstream portfil(fs::path(KOVLA_WEBTJENER) / "port");
        int port = 0;
        portfil >> port;
        return port > 0 ? u"http://127.0.0.1:" + plat::fromUtf8(std::to_string(port)) : std::u16string();
    }

    // The service lists with MapServer's WMS and WFS and MapCache's WMTS.
    static void tjenestelister(const std::u16string& adresse)
    {
        const fs::path param = UT_TilPath(HentTjenesteParamkatalog());
        fs::create_directories(param);
        std::vector<cTjenesteInfo> kart{
            AapenTjeneste(u"wms-1", u"MapServer", u"OGC:WMS", adresse + u"/mapserv?"),
            AapenTjeneste(u"wmts-1", u"MapCache", u"OGC:WMTS", adresse + u"/mapcache/wmts?"),
            AapenTjeneste(u"wmts-rest", u"Bare REST", u"OGC:WMTS", adresse + u"/rest/WMTSCapabilities.xml")};
        std::vector<cTjenesteInfo> vektor{
            AapenTjeneste(u"wfs-1", u"MapServer WFS", u"OGC:WFS", adresse + u"/mapserv?")};
        ASSERT_TRUE(SkrivTjenesteInfo(param / "TjenesterKartbilde.lst", kart));
        ASSERT_TRUE(SkrivTjenesteInfo(param / "TjenesterVektor.lst", vektor));
    }

    // The program on the sample map with the loopback services in its
    // lists; false when there is no loopback server.
    bool startMedTjenester()
    {
        const std::u16string adresse = webtjener();
        if (adresse.empty())
            return false;
        start({UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1);
        tjenestelister(adresse);
        return true;
    }

    LagPeker lagAvType(int32_t type) const
    {
        for (const LagPeker& l : app->Dokument()->LagAdmin().AlleLag())
            if (l->Type() == type)
                return l;
        return nullptr;
    }

    // The index folders the runs kept taken away: the files are read anew
    // at the next open.
    void utenIndekser() const
    {
        std::vector<fs::path> indekser;
        for (const auto& e : fs::recursive_directory_iterator(mappe))
            if (e.path().filename().string().rfind("_idx_", 0) == 0)
                indekser.push_back(e.path());
        for (const fs::path& i : indekser)
            fs::remove_all(i);
    }

    std::vector<std::u16string> tekster() { return bokser.Tekster(); }
    std::string boksliste() { return bokser.Liste(); }
    std::string logg() const { return ProgramLogg(loggStart); }

    fs::path mappe;
    size_t loggStart = 0;
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

// Lag > Utelat with one web layer ticked (and so its children), for each
// kind of web layer after it has drawn: the layer goes, the program goes on
// (the map drawn again, a file opened), and no box comes.
TEST_F(HverdagBrukerveg, WeblagTasUtOgArbeidetFortsetter)
{
    if (!startMedTjenester())
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver, mapcache-cgi)";
    ASSERT_TRUE(makro(".Fil/WMS\r\n..WMSTjeneste \"MapServer (Åpen)\"\r\n..LagNavn \"Kart\"\r\n..Lag \"Flater\" 1\r\n"
                      ".Fil/WMS\r\n..WMSTjeneste \"MapCache (Åpen)\"\r\n..LagNavn \"Fliser\"\r\n..Lag \"bakgrunn\" 1\r\n"
                      ".Fil/WFS\r\n..WFSTjeneste \"MapServer WFS\"\r\n..LagNavn \"Vektor\"\r\n..Lag \"flater\" 1\r\n"
                      ".Tegn/Nytt\r\n"));
    ASSERT_TRUE(lagAvType(LT_WMS)) << boksliste() << logg();
    ASSERT_TRUE(lagAvType(LT_WMTS)) << boksliste();
    ASSERT_TRUE(lagAvType(LT_WFS)) << boksliste();
    ASSERT_TRUE(bokser.Bokser().empty()) << boksliste();

    for (const int32_t type : {LT_WMS, LT_WMTS, LT_WFS}) {
        const LagPeker lag = lagAvType(type);
        ASSERT_TRUE(lag) << type;
        const std::u16string id = lag->Id();
        // What the layer drew, with its own files in its base.
        {
            auto lock = app->Dokument()->LaasBaser();
            EXPECT_FALSE(DatalagFiler(lag->Base()).empty()) << type;
        }
        bool kryssetAv = false;
        ASSERT_TRUE(KjorKommandoMedDialog<dlgFilSteng>(*app, 33568, [&](dlgFilSteng& d) {
            QTreeWidget* tre = d.Tre();
            for (int i = 0; i < tre->topLevelItemCount(); ++i)
                if (tre->topLevelItem(i)->data(0, Qt::UserRole).toString().toStdU16String() == id) {
                    tre->topLevelItem(i)->setCheckState(0, Qt::Checked);
                    kryssetAv = true;
                }
            d.accept();
        })) << type;
        ASSERT_TRUE(kryssetAv) << type;
        EXPECT_EQ(app->Dokument()->LagAdmin().FinnLagMedNavn(id), nullptr) << type;
        EXPECT_TRUE(bokser.Bokser().empty()) << type << "\n" << boksliste();
        EXPECT_LT(HL_HoyesteNivaa(), 3) << type;
        // Work goes on: the map is drawn again.
        ASSERT_TRUE(makro(".Tegn/Nytt\r\n")) << type;
        EXPECT_EQ(app->Dokument()->AntallFiler(), 1) << type;
    }
    const fs::path fjorden = KopierEksempel(mappe, "Fjorden.sos");
    ASSERT_TRUE(makro(".Fil/Datafil\r\n..Datafil \"" + fjorden.string() + "\"\r\n"));
    EXPECT_EQ(app->Dokument()->AntallFiler(), 2);
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
}

// Lag > Utelat with only a web layer ticked: the map is drawn again without
// it, with no Tegn > Nytt of the user's.
TEST_F(HverdagBrukerveg, UtelattWeblagForsvinnerFraKartet)
{
    if (!startMedTjenester())
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver, mapcache-cgi)";
    struct Tilfelle {
        int32_t type;
        std::string makro;
        std::vector<QRgb> farger; // what the service draws
    };
    const Tilfelle tilfeller[] = {
        {LT_WMS, ".Fil/WMS\r\n..WMSTjeneste \"MapServer (Åpen)\"\r\n..LagNavn \"Kart\"\r\n..Lag \"Flater\" 1\r\n",
         {qRgb(120, 200, 120)}},
        {LT_WMTS,
         ".Fil/WMS\r\n..WMSTjeneste \"MapCache (Åpen)\"\r\n..LagNavn \"Fliser\"\r\n..Lag \"bakgrunn\" 1\r\n",
         {qRgb(200, 230, 190), qRgb(185, 215, 240), qRgb(240, 225, 190)}},
    };
    const auto tell = [this](const std::vector<QRgb>& farger) {
        const QImage b = app->View()->grab().toImage();
        int n = 0;
        for (const QRgb f : farger)
            n += TellFarge(b, f);
        return n;
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.type);
        ASSERT_TRUE(makro(t.makro + ".Tegn/Nytt\r\n")) << boksliste();
        const LagPeker lag = lagAvType(t.type);
        ASSERT_TRUE(lag) << boksliste() << logg();
        ASSERT_TRUE(SpinnTil([&] { return LJ_Ledig() && tell(t.farger) > 100; })) << tell(t.farger);
        const std::u16string id = lag->Id();
        ASSERT_TRUE(KjorKommandoMedDialog<dlgFilSteng>(*app, 33568, [&](dlgFilSteng& d) {
            QTreeWidget* tre = d.Tre();
            for (int i = 0; i < tre->topLevelItemCount(); ++i)
                if (tre->topLevelItem(i)->data(0, Qt::UserRole).toString().toStdU16String() == id)
                    tre->topLevelItem(i)->setCheckState(0, Qt::Checked);
            d.accept();
        }));
        EXPECT_EQ(app->Dokument()->LagAdmin().FinnLagMedNavn(id), nullptr);
        EXPECT_TRUE(SpinnTil([&] { return LJ_Ledig() && tell(t.farger) == 0; })) << tell(t.farger);
        EXPECT_EQ(app->Dokument()->AntallFiler(), 1);
    }
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
}

// Lag > Utelat with a web layer that drew beside a WFS layer whose fetch
// failed, the two ticked at once or the web layer alone, while the other
// kind of web layer stays: what was ticked goes, no box comes, what stays
// draws, and work goes on.
TEST_F(HverdagBrukerveg, WeblagTasUtSammenMedMislyktWfsLag)
{
    if (!startMedTjenester())
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver, mapcache-cgi)";
    struct Tilfelle {
        int32_t ut, blir; // the web layer taken out, and the one that stays
        bool medWfs;      // the failed WFS layer taken out with it
    };
    const Tilfelle tilfeller[] = {{LT_WMS, LT_WMTS, true}, {LT_WMTS, LT_WMS, false}};
    const auto utelat = [&](const std::set<std::u16string>& ider) {
        int krysset = 0;
        EXPECT_TRUE(KjorKommandoMedDialog<dlgFilSteng>(*app, 33568, [&](dlgFilSteng& d) {
            QTreeWidget* tre = d.Tre();
            for (int i = 0; i < tre->topLevelItemCount(); ++i)
                if (ider.contains(tre->topLevelItem(i)->data(0, Qt::UserRole).toString().toStdU16String())) {
                    tre->topLevelItem(i)->setCheckState(0, Qt::Checked);
                    ++krysset;
                }
            d.accept();
        }));
        EXPECT_EQ(krysset, static_cast<int>(ider.size()));
        for (const std::u16string& id : ider)
            EXPECT_EQ(app->Dokument()->LagAdmin().FinnLagMedNavn(id), nullptr) << plat::toUtf8(id);
    };
    for (const auto& [ut, blir, medWfs] : tilfeller) {
        SCOPED_TRACE(ut);
        // The WFS layer draws, and then its fetch fails (it asks for a
        // feature type the service has not): it keeps what it had.
        ASSERT_TRUE(makro(".Fil/WMS\r\n..WMSTjeneste \"MapServer (Åpen)\"\r\n..LagNavn \"Kart\"\r\n..Lag \"Flater\" 1\r\n"
                          ".Fil/WMS\r\n..WMSTjeneste \"MapCache (Åpen)\"\r\n..LagNavn \"Fliser\"\r\n"
                          "..Lag \"bakgrunn\" 1\r\n"
                          ".Fil/WFS\r\n..WFSTjeneste \"MapServer WFS\"\r\n..LagNavn \"Vektor\"\r\n"
                          "..Lag \"flater\" 1\r\n.Tegn/Nytt\r\n"))
            << boksliste();
        const LagPeker web = lagAvType(ut), annet = lagAvType(blir), wfs = lagAvType(LT_WFS);
        ASSERT_TRUE(web && annet && wfs) << boksliste() << logg();
        const auto del = std::dynamic_pointer_cast<cWfsLag>(wfs->WebDel());
        ASSERT_TRUE(del && del->Klient());
        const int32_t grupper = del->AntallGrupper();
        ASSERT_GT(grupper, 0);
        for (const auto& type : del->Klient()->typer)
            type->Name = u"finnes_ikke";
        del->Klient()->TomHentet();
        makro(".Tegn/Nytt\r\n");
        EXPECT_EQ(del->AntallGrupper(), grupper);
        EXPECT_TRUE(del->Klient()->HentetErTom()) << "the fetch failed";
        for (const LagPeker& l : {web, annet}) {
            auto lock = app->Dokument()->LaasBaser();
            EXPECT_FALSE(DatalagFiler(l->Base()).empty()) << plat::toUtf8(l->Navn()) << " drew";
        }

        HL_NullstillHoyesteNivaa();
        const size_t for_ = bokser.Bokser().size();
        const std::u16string wfsId = wfs->Id();
        if (medWfs)
            utelat({web->Id(), wfsId});
        else
            utelat({web->Id()});
        // The map is drawn again without what went; a WFS layer that stayed
        // fails again, and says so.
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        const std::vector<std::u16string> utelatt = tekster();
        if (medWfs) {
            EXPECT_EQ(utelatt.size(), for_) << boksliste();
            EXPECT_LT(HL_HoyesteNivaa(), 3);
        } else {
            ASSERT_EQ(utelatt.size(), for_ + 1) << boksliste();
            EXPECT_NE(utelatt.back().find(u"\"Vektor\""), std::u16string::npos) << boksliste();
        }
        // Work goes on: the map drawn again with the web layer that stayed.
        ASSERT_TRUE(makro(".Tegn/Nytt\r\n"));
        const std::vector<std::u16string> b = tekster();
        for (size_t i = utelatt.size(); i < b.size(); ++i)
            EXPECT_TRUE(!medWfs && b[i].find(u"Makro avbrutt") != std::u16string::npos) << boksliste();
        EXPECT_EQ(lagAvType(blir), annet);
        EXPECT_EQ(lagAvType(LT_WFS) != nullptr, !medWfs);
        EXPECT_EQ(app->Dokument()->AntallFiler(), 1);
        // The next round starts without web layers.
        const size_t etter = bokser.Bokser().size();
        if (medWfs)
            utelat({annet->Id()});
        else
            utelat({annet->Id(), wfsId});
        EXPECT_EQ(bokser.Bokser().size(), etter) << boksliste();
    }
    const fs::path fjorden = KopierEksempel(mappe, "Fjorden.sos");
    ASSERT_TRUE(makro(".Fil/Datafil\r\n..Datafil \"" + fjorden.string() + "\"\r\n"));
    EXPECT_EQ(app->Dokument()->AntallFiler(), 2);
}

// A macro of the check commands, each followed by a line of its own in the
// log: every command's job has ended (its timing line is in the log) before
// the macro reads its next line.
TEST_F(HverdagBrukerveg, KontrollkommandoerVenterPaaJobbenSin)
{
    struct Kommando {
        const char* navn;
        const char* jobb;
    } kommandoer[] = {
        {"Kontroll/Tverrprofil", "Kontroll-Tverrprofil"},
        {"Kontroll/LOKALID", "KontrollerLokalId"},
        {"MRed/LikGeometri", "Lage felles geometri"},
        {"KP/Kons", "Konsistenssjekk"},
        {"KP/NodeSjekk", "NodeSjekk"},
        {"KP/Nettverk", "Nettverk-kontroll"},
        {"KP/Småpolygon", "Småpol-kontroll"},
        {"KP/BuetangentSjekk", "Buetangent-Sjekk"},
        {"Flate/5Feil", "Søker etter avgrensingsfeil"},
        {"Flate/6Feil", "Viser og retter feil i repr.punkt i flater."},
        {"Flate/Feilvisning", "Sammensatt flatekontroll."},
    };
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    start({UT_FraPath(oslo)}, 1);
    LJ_SettTidtaking(true);
    std::string linjer;
    for (const Kommando& k : kommandoer)
        linjer += std::string(".") + k.navn + "\r\nSKRIV \"etter " + k.navn + "\"\r\n";
    const bool ferdig = makro(linjer);
    LJ_SettTidtaking(false);
    ASSERT_TRUE(ferdig);
    // The run's log is whole at its end.
    AvsluttProgram(app);
    const std::string l = logg();
    size_t fra = l.rfind("Startet makro");
    ASSERT_NE(fra, std::string::npos) << l;
    for (const Kommando& k : kommandoer) {
        const size_t jobb = l.find(std::string("\"") + k.jobb + "\" brukte", fra);
        const size_t etter = l.find(std::string("\"etter ") + k.navn + "\"", fra);
        ASSERT_NE(etter, std::string::npos) << k.navn << "\n" << l.substr(fra);
        ASSERT_NE(jobb, std::string::npos) << k.navn << "\n" << l.substr(fra);
        EXPECT_LT(jobb, etter) << k.navn << "\n" << l.substr(fra);
        fra = etter;
    }
    EXPECT_EQ(l.find("Makro avbrutt"), std::string::npos) << l;
}

// A GML document whose schemas cannot be had and a ZOZO file with a
// coordinate line that adds no point open with a warning: Fil > Forrige >
// Base og innstillinger brings the whole base back with its layers drawing,
// and the previous base written at the next exit does so again.
TEST_F(HverdagBrukerveg, ForrigeBaseMedAdvarselsfilerKommerTilbakeHel)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    const fs::path gml = LagGmlMedSkjemaerSomIkkeKanHentes(mappe);
    ASSERT_FALSE(gml.empty());
    const fs::path skjev = mappe / "skjev.sos";
    SkrivFil(skjev, ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                    "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 6649000 596000\r\n...MAX-NØ 6650500 598400\r\n"
                    ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n664910000 59610000\r\n664920000 abc\r\n"
                    "664930000 59630000\r\n.SLUTT\r\n");
    const std::vector<std::u16string> filer{UT_FraPath(oslo), UT_FraPath(gml), UT_FraPath(skjev)};
    start(filer, 3);
    EXPECT_EQ(lagSomIkkeTegner(), "");
    avslutt();
    const std::u16string forrige = [] {
        std::u16string k;
        HL_HentLoggKatalog(k);
        return UT_FraPath(UT_TilPath(k) / "ForrigeBase.pro");
    }();

    // Twice with the index the run kept, then with none (the files read
    // anew as the restore opens them).
    for (int runde = 0; runde < 3; ++runde) {
        if (runde == 2)
            utenIndekser();
        start({}, 0);
        KjorKommando(32780);
        ASSERT_TRUE(SpinnTil([&] { return !MakroKjorer() && LJ_Ledig() && app->Dokument()->AntallFiler() == 3; }))
            << runde << " " << app->Dokument()->AntallFiler() << "\n" << boksliste() << LesFil(UT_TilPath(forrige));
        VentPaaMakro(false);
        EXPECT_EQ(lagSomIkkeTegner(), "") << runde;
        avslutt();
        EXPECT_EQ(logg().find("Makro avbrutt"), std::string::npos) << runde << "\n" << logg();
        EXPECT_EQ(LesFil(UT_TilPath(forrige)).find("..TegnData_v1 0\r\n..TegnData_v2 0\r\n..TegnData"),
                  std::string::npos)
            << LesFil(UT_TilPath(forrige));
    }
}

// A restore that stops (a file of the base is no longer ZOZO) leaves the
// layers' drawing set-up and command files as they were.
TEST_F(HverdagBrukerveg, ForrigeBaseSomStopperLaterLagoppsettetVaere)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    const fs::path fjorden = KopierEksempel(mappe, "Fjorden.sos");
    start({UT_FraPath(oslo), UT_FraPath(fjorden)}, 2);
    avslutt();
    std::string soppel(4096, '\0');
    for (size_t i = 0; i < soppel.size(); ++i)
        soppel[i] = static_cast<char>((i * 131 + 7) % 256);
    SkrivFil(fjorden, soppel);
    start({UT_FraPath(SkrivKvadratfil(mappe))}, 1);
    // The run's own set-up: the sample's draw rules on the foreground.
    const LagPeker fg = app->Dokument()->LagAdmin().Framgrunn();
    const std::u16string regler = UT_FraPath(KopierEksempel(mappe, "Eksempel.kom"));
    // Chosen for the layer, as its dialog chooses it.
    ASSERT_TRUE(fg->ByttKommandofil(regler));
    fg->SettFolgerStandardKomfil(false);
    cLagTegneoppsett aktive, passive;
    fg->HentTegneoppsett(aktive, passive);
    aktive.MedKom = passive.MedKom = true;
    fg->SettTegneoppsettAktive(aktive);
    fg->SettTegneoppsettPassive(passive);

    // Fil > Forrige > Base.
    KjorKommando(32778);
    ASSERT_TRUE(SpinnTil([&] { return !MakroKjorer() && LJ_Ledig(); }));
    VentPaaMakro(false);
    EXPECT_NE(boksliste().find("Makro avbrutt"), std::string::npos) << boksliste();
    EXPECT_EQ(lagSomIkkeTegner(), "") << boksliste();
    EXPECT_EQ(fg->Komfil(), regler);
    cLagTegneoppsett a, p;
    fg->HentTegneoppsett(a, p);
    EXPECT_EQ(a, aktive);
    EXPECT_EQ(p, passive);
}

// A file of the previous base is gone: the restore names it in plain form,
// in the log and in one box on screen, and brings back the rest, as it does
// for a file that opens with a warning, where it once stopped the macro
// with a box that named no file.
TEST_F(HverdagBrukerveg, ForrigeBaseMedFilSomErBorteTarResten)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    const fs::path borte = mappe / "under" / "Fjorden.sos";
    fs::create_directories(borte.parent_path());
    fs::copy_file(fs::path(KOVLA_EKSEMPEL) / "Fjorden.sos", borte);
    const fs::path hytter = KopierEksempel(mappe, "Hytter.gml");
    start({UT_FraPath(oslo), UT_FraPath(borte), UT_FraPath(hytter)}, 3);
    avslutt();
    fs::remove_all(borte.parent_path());
    const size_t for_ = bokser.Bokser().size();

    start({}, 0);
    KjorKommando(32780);
    ASSERT_TRUE(SpinnTil([&] { return !MakroKjorer() && LJ_Ledig() && app->Dokument()->AntallFiler() == 2; }))
        << app->Dokument()->AntallFiler() << "\n" << boksliste();
    VentPaaMakro(false);
    const std::vector<std::u16string> b = tekster();
    ASSERT_EQ(b.size(), for_ + 1) << boksliste();
    // The path as the user knows it: no "..", the list it stood in.
    EXPECT_EQ(b.back().rfind(u"Fant ikke " + UT_FraPath(borte) + u"\n(i fillisten ", 0), 0u) << boksliste();
    EXPECT_EQ(lagSomIkkeTegner(), "");
    avslutt();
    const std::string l = logg();
    EXPECT_EQ(l.find("Makro avbrutt"), std::string::npos) << l;
    EXPECT_NE(l.find("FilTolkPar Fant ikke " + borte.string() + "\n(i fillisten "), std::string::npos) << l;
}

// Files whose head has no ..OMRÅDE, beside the sample map or alone, with
// groups or without, with a new index and a kept one: Tegn/Base (Home)
// shows the area of the groups, and a file without groups, or whose one
// surface has no coordinates, never decides the view.
TEST_F(HverdagBrukerveg, HodeUtenOmraadeOgZoomTilAlt)
{
    const std::string hode = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 6649000 596000\r\n"
                             "...ENHET 0.01\r\n";
    const fs::path medGrupper = mappe / "utenomr.sos";
    SkrivFil(medGrupper, hode + ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n30000 50000\r\n90000 150000\r\n.SLUTT\r\n");
    const fs::path utenGrupper = mappe / "tom.sos";
    SkrivFil(utenGrupper, hode + ".SLUTT\r\n");
    // The same curve in the neighbouring zone, transformed into the map's.
    const fs::path sone33 = mappe / "sone33.sos";
    SkrivFil(sone33, ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 23\r\n...ORIGO-NØ 0 0\r\n"
                     "...ENHET 0.01\r\n.KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n665573684 26164579\r\n"
                     "665624409 26269663\r\n.SLUTT\r\n");
    const fs::path sone33omr = mappe / "sone33omr.sos";
    SkrivFil(sone33omr, ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 23\r\n...ORIGO-NØ 0 0\r\n"
                     "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 6655700 261600\r\n...MAX-NØ 6656300 262700\r\n.KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n665573684 26164579\r\n"
                     "665624409 26269663\r\n.SLUTT\r\n");
    // A surface whose only boundary is a curve the file lacks, and no
    // point of its own: nothing to show.
    const fs::path flateUtenKurve = mappe / "flateutenkurve.sos";
    SkrivFil(flateUtenKurve, hode + ".FLATE 1:\r\n..OBJTYPE Skog\r\n..REF :99\r\n.SLUTT\r\n");
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    struct Tilfelle {
        std::vector<fs::path> filer;
        // The area Home must show (min east, min north, max east, max north).
        double omr[4];
    } tilfeller[] = {
        {{oslo, medGrupper}, {596000, 6649000, 598400, 6650500}},
        {{medGrupper}, {596500, 6649300, 597500, 6649900}},
        {{oslo, utenGrupper}, {596000, 6649000, 598400, 6650500}},
        {{utenGrupper, oslo, medGrupper}, {596000, 6649000, 598400, 6650500}},
        {{oslo, sone33}, {596000, 6649000, 598400, 6650500}},
        {{oslo, sone33omr}, {596000, 6649000, 598400, 6650500}},
        {{oslo, flateUtenKurve}, {596000, 6649000, 598400, 6650500}},
        {{flateUtenKurve, oslo}, {596000, 6649000, 598400, 6650500}},
        {{flateUtenKurve, medGrupper}, {596500, 6649300, 597500, 6649900}},
    };
    for (const Tilfelle& t : tilfeller) {
        std::vector<std::u16string> arg;
        std::string navn;
        for (const fs::path& f : t.filer) {
            arg.push_back(UT_FraPath(f));
            navn += f.filename().string() + " ";
        }
        // On the command line, one by one by Fil/Datafil, and as a file
        // list (opened in parallel); a new index, then the kept one.
        std::string datafil, liste;
        for (const fs::path& f : t.filer) {
            datafil += ".Fil/Datafil\r\n..Datafil \"" + f.string() + "\"\r\n";
            liste += "\"" + f.string() + "\" \"F\"\r\n";
        }
        SkrivFil(mappe / "liste.par", liste);
        const std::string aapning[] = {
            "", datafil,
            ".Fil/Filliste/Åpne\r\n..FilListe " + (mappe / "liste.par").string() + "\r\n..Steng 1\r\n..Bakgrunn 0\r\n"};
        for (int runde = 0; runde < 6; ++runde) {
            const std::string& a = aapning[runde / 2];
            start(a.empty() ? arg : std::vector<std::u16string>{}, a.empty() ? static_cast<int>(arg.size()) : 0);
            if (!a.empty()) {
                ASSERT_TRUE(makro(a)) << navn;
            }
            ASSERT_EQ(app->Dokument()->AntallFiler(), static_cast<int>(arg.size())) << navn << runde;
            ASSERT_TRUE(makro(".Tegn/Base\r\n")) << navn;
            const std::array<double, 8> h = app->View()->Hjorner();
            const double a0 = std::min({h[0], h[2], h[4], h[6]}), a1 = std::max({h[0], h[2], h[4], h[6]});
            const double n0 = std::min({h[1], h[3], h[5], h[7]}), n1 = std::max({h[1], h[3], h[5], h[7]});
            // The whole area in the window, and the window not much larger.
            EXPECT_LE(a0, t.omr[0] + 1) << navn << runde;
            EXPECT_LE(n0, t.omr[1] + 1) << navn << runde;
            EXPECT_GE(a1, t.omr[2] - 1) << navn << runde;
            EXPECT_GE(n1, t.omr[3] - 1) << navn << runde;
            EXPECT_LT((a1 - a0) * (n1 - n0), 10 * (t.omr[2] - t.omr[0]) * (t.omr[3] - t.omr[1]))
                << navn << runde << ": " << a0 << " " << n0 << " " << a1 << " " << n1;
            EXPECT_LT(app->View()->Maalestokk(), 1e6) << navn << runde;
            AvsluttProgram(app);
        }
    }
}

// The groups of the foreground base that a selection text picks, by the
// file base itself (bit 30, cleared again).
std::set<std::pair<const LC_FILADM*, int32_t>> plukker(CKovlaDoc& doc, const std::u16string& tekst)
{
    auto lock = doc.LaasBaser();
    CTirbo& b = doc.Forgrunn();
    auto blokk = b.LC_NyUtvalgBlokk();
    // As the dialog hands them over: the dots of the first line off every line.
    size_t prikker = std::u16string::npos;
    for (std::u16string linje : UtvalgDelLinjer(tekst)) {
        if (linje.empty())
            continue;
        if (prikker == std::u16string::npos)
            prikker = linje.find_first_not_of(u'.');
        linje.erase(0, std::min(prikker, linje.size()));
        EXPECT_NE(b.LC_AppUtvalgLinje(blokk.get(), linje, LU_GRUPPE), 0) << plat::toUtf8(linje);
    }
    b.LC_ClrBtAlle(30, 30);
    EXPECT_GE(b.LC_MerkUtvalg(blokk.get()), 0);
    std::set<std::pair<const LC_FILADM*, int32_t>> ut;
    LC_BGR g;
    b.LC_InitNextBgr(&g);
    while (b.LC_NextBgr(&g, false))
        if (g.lNr > 0 && b.LC_GetBt(&g, 30))
            ut.insert({g.pFil, g.lNr});
    b.LC_ClrBtAlle(30, 30);
    b.LC_FrigiUtvalgBlokk(blokk);
    return ut;
}

// Utvalg > Egenskap... > "Les fra fil" on the shipped sample/Eksempel.utv
// (named selections with their rules): the text is a selection that picks
// what any of the file's group selections picks, each judged by the file
// base alone, and OK selects exactly that without a box. Bad text then gives
// one box, naming the first bad line.
TEST_F(HverdagBrukerveg, EksempelutvalgetLesesIEgenskapsdialogen)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    start({UT_FraPath(oslo)}, 1);
    CKovlaDoc& doc = *app->Dokument();
    // The file's group selections one by one.
    const char16_t* const utvalg[] = {
        u"VELG .FLATE AL\n.OG ..OBJTYPE = Bygning",
        u"VELG ..OBJTYPE = Veglenke\nOG ..VEGKATEGORI = K",
        u"VELG ..OBJTYPE = Bekk\nELLER ..OBJTYPE = Kystkontur\nELLER ..OBJTYPE = Dybdekurve",
        u"VELG ..STRENG AL",
        u"VELG ..OBJTYPE IV",
    };
    std::set<std::pair<const LC_FILADM*, int32_t>> vent;
    for (const char16_t* u : utvalg) {
        const auto p = plukker(doc, u);
        EXPECT_FALSE(p.empty()) << plat::toUtf8(u);
        vent.insert(p.begin(), p.end());
    }

    // The dialog, as a user goes through it.
    std::u16string lest;
    const auto gjennom = [&](const std::function<void(dlgUtvEgenskap&)>& ok) {
        bool lestFil = false, ferdig = false;
        QTimer t;
        QObject::connect(&t, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (auto* navn = dynamic_cast<dlgEditorFilnavn*>(w)) {
                navn->Felt()->setText(QString::fromStdString((fs::path(KOVLA_EKSEMPEL) / "Eksempel.utv").string()));
                navn->accept();
                lestFil = true;
            } else if (auto* d = dynamic_cast<dlgUtvEgenskap*>(w); d && ferdig) {
                // Its OK refused the text: the dialog stays open.
                d->reject();
            } else if (d && !ferdig) {
                if (ok && !lestFil) {
                    if (QPushButton* les = FinnKnapp(*d, QStringLiteral("&Les fra fil")))
                        QMetaObject::invokeMethod(les, "click", Qt::QueuedConnection);
                    lestFil = true;
                    return;
                }
                if (!ok || d->Tekst().find(u"VELG") != std::u16string::npos) {
                    ferdig = true;
                    lest = d->Tekst();
                    if (ok)
                        ok(*d);
                    else
                        d->reject();
                }
            }
        });
        t.start(30);
        KjorKommando(32861);
        EXPECT_TRUE(SpinnTil([&] { return ferdig && LJ_Ledig() && !QApplication::activeModalWidget(); }));
    };
    gjennom([](dlgUtvEgenskap& d) {
        d.SettTekst(d.Tekst());
        d.accept();
    });
    EXPECT_EQ(lest.find(u'!'), std::u16string::npos) << plat::toUtf8(lest);
    EXPECT_EQ(lest.find(u"BRUK-REGEL"), std::u16string::npos) << plat::toUtf8(lest);
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
    std::set<std::pair<const LC_FILADM*, int32_t>> valgt;
    {
        auto lock = doc.LaasBaser();
        CTirbo& b = doc.Forgrunn();
        LC_BGR g;
        b.LC_InitNextBgr(&g);
        while (b.LC_NextBgr(&g, false))
            if (g.lNr > 0 && b.LC_GetBt(&g, 1))
                valgt.insert({g.pFil, g.lNr});
    }
    EXPECT_EQ(valgt, vent) << plat::toUtf8(lest);
    // The last of them takes all that the others leave; without it the
    // file's text picks what the first four pick together, and more than
    // any one of them.
    std::string fil = LesFil(fs::path(KOVLA_EKSEMPEL) / "Eksempel.utv");
    const size_t resten = fil.find(".GRUPPE-UTVALG Resten"), punkt = fil.find(".PUNKT-UTVALG");
    ASSERT_LT(resten, punkt);
    fil.erase(resten, punkt - resten);
    std::set<std::pair<const LC_FILADM*, int32_t>> fire;
    size_t storst = 0;
    for (size_t i = 0; i < 4; ++i) {
        const auto p = plukker(doc, utvalg[i]);
        storst = std::max(storst, p.size());
        fire.insert(p.begin(), p.end());
    }
    EXPECT_EQ(plukker(doc, UtvalgFraFiltekst(plat::fromUtf8(fil))), fire);
    EXPECT_GT(fire.size(), storst);
    EXPECT_LT(fire.size(), vent.size());

    // Bad text: one box, naming the first bad line (line 2 of 4).
    const size_t for_ = bokser.Bokser().size();
    bool lukket = false;
    QTimer svar;
    QObject::connect(&svar, &QTimer::timeout, [&] {
        if (auto* d = dynamic_cast<dlgUtvEgenskap*>(QApplication::activeModalWidget())) {
            if (bokser.Bokser().size() > for_) {
                d->reject();
                lukket = true;
            } else if (d->Tekst().find(u"???") == std::u16string::npos) {
                d->SettTekst(u"VELG ..OBJTYPE = Veglenke\r\nOG ..OBJTYPE ??? Veg\r\nELLER\r\n!!! tull\r\n");
                d->accept();
            }
        }
    });
    svar.start(30);
    KjorKommando(32861);
    ASSERT_TRUE(SpinnTil([&] { return lukket && LJ_Ledig() && !QApplication::activeModalWidget(); }));
    svar.stop();
    const std::vector<std::u16string> b = tekster();
    ASSERT_EQ(b.size(), for_ + 1) << boksliste();
    EXPECT_NE(b.back().find(u"linje: 2"), std::u16string::npos) << plat::toUtf8(b.back());
    EXPECT_NE(b.back().find(u"OG ..OBJTYPE ??? Veg"), std::u16string::npos) << plat::toUtf8(b.back());
}

// A WMTS that offers its tiles only by an address template (a static
// capabilities document and tile tree on loopback), chosen by a macro: one
// box says it has no KVP access, no layer is made, no tile is asked for,
// and drawing again brings no box back.
TEST_F(HverdagBrukerveg, WmtsBareMedRestAvvisesEnGang)
{
    if (!startMedTjenester())
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver, mapcache-cgi)";
    ASSERT_TRUE(makro(".Fil/WMS\r\n..WMSTjeneste \"Bare REST (Åpen)\"\r\n..LagNavn \"Rest\"\r\n..Lag \"Fliser\" 1\r\n"
                      ".Tegn/Nytt\r\n"));
    ASSERT_TRUE(makro(".Tegn/Nytt\r\n"));
    const std::vector<std::u16string> b = tekster();
    ASSERT_EQ(b.size(), 1u) << boksliste();
    EXPECT_NE(b.front().find(u"KVP"), std::u16string::npos) << boksliste();
    EXPECT_NE(b.front().find(u"Bare REST"), std::u16string::npos) << boksliste();
    EXPECT_EQ(lagAvType(LT_WMTS), nullptr);
    // What the service was asked: its capabilities, nothing else.
    const std::string tilgang = LesFil(fs::path(KOVLA_WEBTJENER) / "tilgang.log");
    size_t spurt = 0;
    for (size_t p = tilgang.find("/rest/"); p != std::string::npos; p = tilgang.find("/rest/", p + 1)) {
        const std::string linje = tilgang.substr(p, tilgang.find('\n', p) - p);
        EXPECT_EQ(linje.find("fliser"), std::string::npos) << linje;
        EXPECT_EQ(linje.find("GetTile"), std::string::npos) << linje;
        ++spurt;
    }
    EXPECT_GE(spurt, 1u);
}

// "Fil/WMS" (for a WMS or a WMTS) and "Fil/WFS" in a macro for a service
// whose capabilities cannot be had (no one listening, no such address, an
// answer that is no description of that kind, the server's error page or
// its exception report): the dialog ends by itself, no layer is made, and
// the macro is told as of any command that fails: it stops there, says so,
// and its next line (a file to open) is not run.
TEST_F(HverdagBrukerveg, WebtjenesteUtenTjenestebeskrivelseIMakroVenterIkke)
{
    const std::u16string adresse = webtjener();
    if (adresse.empty())
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver, mapcache-cgi)";
    start({UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1);
    struct Slag {
        const char* protokoll;
        const char* liste;
        int32_t type;
        std::string makro;
    };
    const Slag slag[] = {
        {"OGC:WMS", "TjenesterKartbilde.lst", LT_WMS,
         ".Fil/WMS\r\n..WMSTjeneste \"Borte (Åpen)\"\r\n..LagNavn \"Kart\"\r\n..Lag \"Flater\" 1\r\n"},
        {"OGC:WMTS", "TjenesterKartbilde.lst", LT_WMTS,
         ".Fil/WMS\r\n..WMSTjeneste \"Borte (Åpen)\"\r\n..LagNavn \"Fliser\"\r\n..Lag \"Fliser\" 1\r\n"},
        {"OGC:WFS", "TjenesterVektor.lst", LT_WFS,
         ".Fil/WFS\r\n..WFSTjeneste \"Borte (Åpen)\"\r\n..LagNavn \"Vektor\"\r\n..Lag \"flater\" 1\r\n"},
    };
    struct Tilfelle {
        const char* navn;
        std::u16string url;
        int32_t bare = 0; // the one kind of service the address fails for
        std::u16string wmtsUrl = {}; // another address for a WMTS
    };
    const Tilfelle tilfeller[] = {
        {"nobody listening", u"http://127.0.0.1:9/wms?"},
        {"no such address", adresse + u"/finnes-ikke/wms?"},
        {"a description of another kind", adresse + u"/rest/WMTSCapabilities.xml", 0,
         adresse + u"/mapserv?service=WMS&"},
        {"the server's error page", adresse + u"/mapserv?map=/finnes/ikke.map&"},
        {"an exception report", adresse + u"/mapserv?acceptversions=9.0.0&", LT_WFS},
    };
    const fs::path param = UT_TilPath(HentTjenesteParamkatalog());
    fs::create_directories(param);
    const fs::path fjorden = KopierEksempel(mappe, "Fjorden.sos");
    std::vector<std::string> navn;
    for (const Slag& s : slag) {
        for (const Tilfelle& t : tilfeller) {
            if (t.bare != 0 && t.bare != s.type)
                continue;
            navn.push_back(std::string(s.protokoll) + ", " + t.navn);
            SCOPED_TRACE(navn.back());
            cTjenesteInfo post;
            post.Uuid = plat::fromUtf8("borte-" + std::to_string(navn.size()));
            post.Title = u"Borte";
            post.DistributionProtocol = plat::fromUtf8(s.protokoll);
            post.GetCapabilitiesUrl = s.type == LT_WMTS && !t.wmtsUrl.empty() ? t.wmtsUrl : t.url;
            post.IsOpenData = u"true";
            std::vector<cTjenesteInfo> liste{post};
            ASSERT_TRUE(SkrivTjenesteInfo(param / s.liste, liste));
            HL_NullstillHoyesteNivaa();
            const size_t for_ = bokser.Bokser().size();
            const size_t lag = app->Dokument()->LagAdmin().AlleLag().size();
            ASSERT_TRUE(makro(s.makro + ".Fil/Datafil\r\n..Datafil \"" + fjorden.string() + "\"\r\n"))
                << boksliste() << logg();
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_EQ(lagAvType(s.type), nullptr);
            EXPECT_EQ(app->Dokument()->LagAdmin().AlleLag().size(), lag);
            EXPECT_EQ(app->Dokument()->AntallFiler(), 1) << "the macro went on after the failed command";
            const std::vector<std::u16string> b = tekster();
            ASSERT_EQ(b.size(), for_ + 1) << boksliste();
            EXPECT_NE(b.back().find(u"Makro avbrutt"), std::u16string::npos) << boksliste();
        }
    }
    // The run's log is whole at its end.
    AvsluttProgram(app);
    // Each run's log says why, and that the macro stopped.
    const std::string l = logg();
    std::vector<std::string> kjoringer;
    for (size_t p = l.find("Startet makro"); p != std::string::npos;) {
        const size_t neste = l.find("Startet makro", p + 1);
        kjoringer.push_back(l.substr(p, neste - p));
        p = neste;
    }
    ASSERT_EQ(kjoringer.size(), navn.size()) << l;
    for (size_t i = 0; i < kjoringer.size(); ++i) {
        const std::string& k = kjoringer[i];
        bool grunn = false;
        std::istringstream linjer(k);
        for (std::string linje; !grunn && std::getline(linjer, linje);)
            grunn = !linje.starts_with("Makro:") && linje.find("Feil ved") != std::string::npos &&
                    linje.find("\"Borte\"") != std::string::npos;
        EXPECT_TRUE(grunn) << navn[i] << "\n" << k;
        EXPECT_NE(k.find("Makro avbrutt"), std::string::npos) << navn[i] << "\n" << k;
    }
}

// A WFS whose capabilities cannot be had, asked for by a macro after a WMS
// layer was made, and then the WMS layer taken out in the same run: the
// failed command leaves no layer behind, the other goes whole, no box but
// the macro's comes, and work goes on.
TEST_F(HverdagBrukerveg, WeblagTasUtEtterWfsUtenTjenestebeskrivelse)
{
    if (!startMedTjenester())
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver, mapcache-cgi)";
    const size_t lagFor = app->Dokument()->LagAdmin().AlleLag().size();
    ASSERT_TRUE(makro(".Fil/WMS\r\n..WMSTjeneste \"MapServer (Åpen)\"\r\n..LagNavn \"Kart\"\r\n..Lag \"Flater\" 1\r\n"))
        << boksliste();
    const LagPeker wms = lagAvType(LT_WMS);
    ASSERT_TRUE(wms) << boksliste() << logg();
    const std::u16string wmsId = wms->Id();
    cTjenesteInfo post;
    post.Uuid = u"wfs-borte";
    post.Title = u"Borte";
    post.DistributionProtocol = u"OGC:WFS";
    post.GetCapabilitiesUrl = webtjener() + u"/mapserv?acceptversions=9.0.0&";
    post.IsOpenData = u"true";
    std::vector<cTjenesteInfo> liste{post};
    ASSERT_TRUE(SkrivTjenesteInfo(UT_TilPath(HentTjenesteParamkatalog()) / "TjenesterVektor.lst", liste));
    const size_t for_ = bokser.Bokser().size();
    ASSERT_TRUE(makro(".Fil/WFS\r\n..WFSTjeneste \"Borte (Åpen)\"\r\n..LagNavn \"Vektor\"\r\n..Lag \"flater\" 1\r\n"))
        << boksliste() << logg();
    EXPECT_EQ(lagAvType(LT_WFS), nullptr);
    EXPECT_EQ(app->Dokument()->LagAdmin().AlleLag().size(), lagFor + 1);
    ASSERT_EQ(bokser.Bokser().size(), for_ + 1) << boksliste();

    HL_NullstillHoyesteNivaa();
    bool krysset = false;
    ASSERT_TRUE(KjorKommandoMedDialog<dlgFilSteng>(*app, 33568, [&](dlgFilSteng& d) {
        QTreeWidget* tre = d.Tre();
        for (int i = 0; i < tre->topLevelItemCount(); ++i)
            if (tre->topLevelItem(i)->data(0, Qt::UserRole).toString().toStdU16String() == wmsId) {
                tre->topLevelItem(i)->setCheckState(0, Qt::Checked);
                krysset = true;
            }
        d.accept();
    }));
    ASSERT_TRUE(krysset);
    EXPECT_EQ(app->Dokument()->LagAdmin().FinnLagMedNavn(wmsId), nullptr);
    EXPECT_EQ(lagAvType(LT_WMS), nullptr);
    EXPECT_EQ(lagAvType(LT_WFS), nullptr);
    EXPECT_EQ(app->Dokument()->LagAdmin().AlleLag().size(), lagFor);
    EXPECT_EQ(bokser.Bokser().size(), for_ + 1) << boksliste();
    EXPECT_LT(HL_HoyesteNivaa(), 3);
    // Work goes on: the map drawn again and a file opened.
    const fs::path fjorden = KopierEksempel(mappe, "Fjorden.sos");
    ASSERT_TRUE(makro(".Tegn/Nytt\r\n.Fil/Datafil\r\n..Datafil \"" + fjorden.string() + "\"\r\n"));
    EXPECT_EQ(app->Dokument()->AntallFiler(), 2);
    EXPECT_EQ(bokser.Bokser().size(), for_ + 1) << boksliste();
}

// The value of a key of a request ("" when it has none).
std::string parameter(const std::string& url, const std::string& nokkel)
{
    std::string stor = url;
    for (char& c : stor)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* skille : {"?", "&"}) {
        const size_t p = stor.find(skille + nokkel + "=");
        if (p == std::string::npos)
            continue;
        const size_t fra = p + nokkel.size() + 2;
        return url.substr(fra, std::min(url.find('&', fra), url.size()) - fra);
    }
    return "";
}

// "Vis URL" in the layer dialog: the request dialog it opens is handed to
// se, then closed.
void visUrl(dlgFilWmsAapne& d, const std::function<void(dlgFilWmsUrlInfo&)>& se)
{
    QTimer les;
    QObject::connect(&les, &QTimer::timeout, [&] {
        if (auto* u = dynamic_cast<dlgFilWmsUrlInfo*>(QApplication::activeModalWidget())) {
            se(*u);
            u->accept();
        }
    });
    les.start(20);
    d.Varsle(14201, 1);
    les.stop();
}

// "Vis URL" in the WMS dialog shows the request the layer sends in this
// window: its area is the window's, its picture the window's size, and
// MapServer was asked for exactly that area and size when the layer drew.
TEST_F(HverdagBrukerveg, VisUrlViserForesporselenSomSendes)
{
    if (!startMedTjenester())
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver, mapcache-cgi)";
    ASSERT_TRUE(makro(".Fil/WMS\r\n..WMSTjeneste \"MapServer (Åpen)\"\r\n..LagNavn \"Kart\"\r\n..Lag \"Flater\" 1\r\n"
                      ".Tegn/Nytt\r\n"));
    ASSERT_TRUE(lagAvType(LT_WMS)) << boksliste();
    std::string url;
    ASSERT_TRUE(KjorKommandoMedDialog<dlgFilWmsAapne>(*app, 33545, [&](dlgFilWmsAapne& d) {
        d.Tjenesteliste()->setCurrentIndex(1);
        d.Varsle(14205, 1);
        visUrl(d, [&](dlgFilWmsUrlInfo& u) { url = u.Url()->toPlainText().toStdString(); });
        d.reject();
    }));
    ASSERT_FALSE(url.empty());
    const cVisning v = app->View()->HentVisning();
    EXPECT_EQ(parameter(url, "WIDTH"), std::to_string(v.Bredde())) << url;
    EXPECT_EQ(parameter(url, "HEIGHT"), std::to_string(v.Hoyde())) << url;
    const std::array<double, 8> h = app->View()->Hjorner();
    const double a0 = std::min({h[0], h[2], h[4], h[6]}), a1 = std::max({h[0], h[2], h[4], h[6]});
    const double n0 = std::min({h[1], h[3], h[5], h[7]}), n1 = std::max({h[1], h[3], h[5], h[7]});
    double b[4] = {};
    ASSERT_EQ(plat::scan(parameter(url, "BBOX").c_str(), "%lf,%lf,%lf,%lf", &b[0], &b[1], &b[2], &b[3]), 4) << url;
    EXPECT_NEAR(b[0], a0, 1) << url;
    EXPECT_NEAR(b[1], n0, 1) << url;
    EXPECT_NEAR(b[2], a1, 1) << url;
    EXPECT_NEAR(b[3], n1, 1) << url;
    // The same area and size went to the server when the layer drew.
    const std::string tilgang = LesFil(fs::path(KOVLA_WEBTJENER) / "tilgang.log");
    const std::string omraade = parameter(url, "BBOX"), storrelse = "WIDTH=" + parameter(url, "WIDTH");
    bool sendt = false;
    for (size_t p = tilgang.find(omraade); p != std::string::npos && !sendt; p = tilgang.find(omraade, p + 1)) {
        const size_t fra = tilgang.rfind('\n', p) + 1;
        const std::string linje = tilgang.substr(fra, tilgang.find('\n', p) - fra);
        sendt = linje.find(storrelse) != std::string::npos &&
                linje.find("HEIGHT=" + parameter(url, "HEIGHT")) != std::string::npos;
    }
    EXPECT_TRUE(sendt) << url;
}

// "Vis URL" in the dialog for a WMTS layer shows the GetTile request of the
// tile in the middle of the view: the tile whose area holds the view's
// centre, which the layer's own fetch in this window asks for first and
// drew (MapCache on loopback), not the tile at a corner of the view.
TEST_F(HverdagBrukerveg, VisUrlForWmtsViserFlisenMidtIKartet)
{
    if (!startMedTjenester())
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver, mapcache-cgi)";
    ASSERT_TRUE(makro(".Fil/WMS\r\n..WMSTjeneste \"MapCache (Åpen)\"\r\n..LagNavn \"Fliser\"\r\n"
                      "..Lag \"bakgrunn\" 1\r\n.Tegn/Nytt\r\n"));
    const LagPeker lag = lagAvType(LT_WMTS);
    ASSERT_TRUE(lag) << boksliste();
    std::string url;
    int rader = 0, kolonner = 0;
    std::shared_ptr<CWMTSTjeneste> wmts;
    ASSERT_TRUE(KjorKommandoMedDialog<dlgFilWmsAapne>(*app, 33545, [&](dlgFilWmsAapne& d) {
        const int i = d.Tjenesteliste()->findText(QStringLiteral("MapCache"), Qt::MatchStartsWith);
        ASSERT_GE(i, 0);
        d.Tjenesteliste()->setCurrentIndex(i);
        d.Varsle(14205, 1);
        wmts = d.Wmts();
        visUrl(d, [&](dlgFilWmsUrlInfo& u) {
            url = u.Url()->toPlainText().toStdString();
            rader = qobject_cast<QLineEdit*>(u.item(13288))->text().toInt();
            kolonner = qobject_cast<QLineEdit*>(u.item(13289))->text().toInt();
            if (const char* bilder = std::getenv("KOVLA_TEST_BILDEMAPPE"))
                u.grab().save(QString::fromStdString((fs::path(bilder) / "url-info-wmts.png").string()));
        });
        d.reject();
    }));
    ASSERT_FALSE(url.empty());
    ASSERT_TRUE(wmts && wmts->ValgtLag());
    ASSERT_GE(rader * kolonner, 4) << "a view of several tiles: " << url;
    // The tile the address names, in the matrix it names.
    const std::string sett = parameter(url, "TILEMATRIXSET"), matrisenavn = parameter(url, "TILEMATRIX");
    const TileMatrix* m = nullptr;
    for (const WmtsTileMatrixSet* t : wmts->ValgtLag()->sett)
        if (plat::toUtf8(t->Identifier) == sett)
            for (const TileMatrix& k : t->matriser)
                if (plat::toUtf8(k.Identifier) == matrisenavn)
                    m = &k;
    ASSERT_NE(m, nullptr) << url;
    const int rad = std::stoi(parameter(url, "TILEROW")), kolonne = std::stoi(parameter(url, "TILECOL"));
    const double bredde = m->TileWidth * m->ScaleDenominator * 0.00028, hoyde = m->TileHeight * m->ScaleDenominator * 0.00028;
    const double v = m->topVenstreOst + kolonne * bredde, n = m->topVenstreNord - rad * hoyde;
    // It holds the view's centre.
    const std::array<double, 8> h = app->View()->Hjorner();
    const double ost = (std::min({h[0], h[2], h[4], h[6]}) + std::max({h[0], h[2], h[4], h[6]})) / 2;
    const double nord = (std::min({h[1], h[3], h[5], h[7]}) + std::max({h[1], h[3], h[5], h[7]})) / 2;
    EXPECT_LE(v, ost + 1e-6) << url;
    EXPECT_GE(v + bredde, ost - 1e-6) << url;
    EXPECT_GE(n, nord - 1e-6) << url;
    EXPECT_LE(n - hoyde, nord + 1e-6) << url;
    // The layer drew it in this window: its tile is in the layer's cache.
    bool tegnet = false;
    const std::string fil = "R" + std::to_string(rad) + "C" + std::to_string(kolonne) + ".";
    for (const auto& e : fs::recursive_directory_iterator(UT_TilPath(lag->Arbeidsmappe())))
        tegnet = tegnet || e.path().filename().string().rfind(fil, 0) == 0;
    EXPECT_TRUE(tegnet) << fil << " under " << plat::toUtf8(lag->Arbeidsmappe());
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
}

// The legend layout a command file gives (its OPPSETT block) reaches the
// document settings whoever reads it: the legend window of Vis >
// Tegnforklaring, and the readers that keep no layout of their own (the
// layer's legend drawing, the command-file editor's read-back); the cell
// size stays and a missing line gives 0.
TEST_F(HverdagBrukerveg, TegnforklaringensOppsettTilDokumentet)
{
    start({UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1);
    std::string kom = LesFil(fs::path(KOVLA_EKSEMPEL) / "Eksempel.kom");
    const std::string gammel = "..MARG-VENSTRE 4.0";
    ASSERT_NE(kom.find(gammel), std::string::npos);
    kom.replace(kom.find(gammel), gammel.size(), "..MARG-VENSTRE 7.5");
    const std::string nede = "..MARG-NEDE 4.0";
    ASSERT_NE(kom.find(nede), std::string::npos);
    kom.erase(kom.find(nede), nede.size());
    const fs::path regler = mappe / "Forklart.kom";
    SkrivFil(regler, kom);
    const LagPeker fg = app->Dokument()->LagAdmin().Framgrunn();
    ASSERT_TRUE(fg->ByttKommandofil(UT_FraPath(regler)));
    cParamDoc* pd = HentParamDoc();
    pd->Tegnforklaring.Oppsett = {1, 2, 3, 4, 5, 6, 7, 8, 9};

    ASSERT_TRUE(KjorKommandoMedDialog(*app, 33419, [](QWidget& d) { static_cast<QDialog&>(d).accept(); }))
        << boksliste();
    const std::array<double, 9> ventet{32.0, 2, 3, 5.0, 60.0, 4.0, 4.0, 0.0, 7.5};
    EXPECT_TRUE(SpinnTil([&] { return LJ_Ledig() && pd->Tegnforklaring.Oppsett == ventet; }));
    EXPECT_EQ(pd->Tegnforklaring.Oppsett, ventet);
    if (QWidget* v = dlgVisTegnforkVindu::Aktiv())
        v->close();

    // A reading without a layout of its own.
    pd->Tegnforklaring.Oppsett = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(regler.c_str(), "rb"), &std::fclose);
        ASSERT_TRUE(f);
        cTegneregler r(nullptr, nullptr, nullptr, nullptr);
        LesTegnforklaringDef(r, f.get(), nullptr);
    }
    EXPECT_TRUE(SpinnTil([&] { return pd->Tegnforklaring.Oppsett == ventet; }));
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
}

// Vis > Tegnforklaring as it opens, on "aktive data": the legend holds the
// entries of what the map shows (the sample map and the fjord's depths:
// every entry but the pasture, which neither has, and the huts of another
// file), under their headings; "hele kommandofilen" holds all 14.
TEST_F(HverdagBrukerveg, TegnforklaringAvAktiveData)
{
    start({UT_FraPath(KopierEksempel(mappe, "Oslo.sos")), UT_FraPath(KopierEksempel(mappe, "Fjorden.sos"))}, 2);
    ASSERT_TRUE(app->Dokument()->LagAdmin().Framgrunn()->ByttKommandofil(
        UT_FraPath(KopierEksempel(mappe, "Eksempel.kom"))));
    const auto tekster = [](dlgVisTegnforkVindu& v, const char16_t* objtype) {
        std::vector<std::u16string> ut;
        CTirbo& b = v.Base();
        LC_BGR bgr;
        b.LC_InitNextBgr(&bgr);
        while (b.LC_NextBgr(&bgr, false)) {
            if (bgr.lNr == 0 || b.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                continue;
            int16_t l = 2;
            const char16_t* o = b.LC_GetGP(u"..OBJTYPE", &l, b.LC_AntGi());
            if (!o || std::u16string_view(o) != objtype)
                continue;
            l = 2;
            if (const char16_t* s = b.LC_GetGP(u"..STRENG", &l, b.LC_AntGi()))
                ut.emplace_back(s);
        }
        return ut;
    };
    struct Tilfelle {
        const char* hva;
        std::string valg;
        std::vector<std::u16string> rader;
    } tilfeller[] = {
        {"aktive data", "..Aktive 1\r\n",
         {u"Skog", u"Vann", u"Bygning", u"Gardsplass", u"Europaveg", u"Fylkesveg", u"Kommunal veg",
          u"Sti", u"Strandlinje", u"Bekk", u"Høydekurve", u"Dybdekurve"}},
        {"hele kommandofilen", "..Hele 1\r\n",
         {u"Skog", u"Vann", u"Beite", u"Bygning", u"Gardsplass", u"Europaveg", u"Fylkesveg", u"Kommunal veg",
          u"Sti", u"Strandlinje", u"Bekk", u"Høydekurve", u"Dybdekurve", u"Hytte"}},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.hva);
        ASSERT_TRUE(makro(".Vis/Tegnforklaring\r\n" + t.valg)) << boksliste();
        ASSERT_TRUE(SpinnTil([] { return dlgVisTegnforkVindu::Aktiv() && LJ_Ledig(); })) << logg() << boksliste();
        dlgVisTegnforkVindu& v = *dlgVisTegnforkVindu::Aktiv();
        EXPECT_EQ(tekster(v, u"TegnforkelementForklaringstekst"), t.rader);
        EXPECT_EQ(tekster(v, u"TegnforkgruppeOverskrift"),
                  (std::vector<std::u16string>{u"Arealer", u"Samferdsel", u"Terreng"}));
        // What the user sees: ink beyond the title's band.
        QApplication::processEvents();
        const QImage bilde = v.Bilde().convertToFormat(QImage::Format_RGB32);
        // Kept for a person to look at.
        v.grab().save(QString::fromStdString(
            (fs::current_path() / ("tegnforklaringsvindu-" + t.valg.substr(2, 4) + ".png")).string()));
        int blekk = 0;
        for (int y = bilde.height() / 5; y < bilde.height(); ++y)
            for (int x = 0; x < bilde.width(); ++x)
                blekk += qGray(bilde.pixel(x, y)) < 128;
        EXPECT_GT(blekk, 200);
        v.close();
        ASSERT_TRUE(SpinnTil([] { return !dlgVisTegnforkVindu::Aktiv(); }));
    }
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
}

// Vis > Oppsett chosen by a macro: the coordinate system's short name goes
// with its code into the document settings, and Vis > KoordMus writes it in
// front of the coordinates. The font button is a control of the dialog's
// macro lines, in its place among the others.
TEST_F(HverdagBrukerveg, KoordinatsystemetsNavnTilAvlesningen)
{
    start({UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1);
    ASSERT_TRUE(makro(".Vis/Oppsett\r\n..Koordinatsystem \" 22\"\r\n")) << boksliste();
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
    EXPECT_EQ(HentParamDoc()->Koordsys, 22);
    EXPECT_EQ(HentParamDoc()->KoordsysEtikett, u"EUREF89-32");
    // The pointer tool is the user's (a macro may not choose it).
    KjorKommando(32833);
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    EXPECT_EQ(ViHentKoordinatvisning().koordsys, 22);
    EXPECT_EQ(ViHentKoordinatvisning().etikett, u"EUREF89-32");

    std::vector<std::u16string> navn;
    ASSERT_TRUE(KjorKommandoMedDialog<dlgVisOppsett>(*app, 32816, [&](dlgVisOppsett& d) {
        std::vector<DialogKontroll> k;
        d.KopierDialogKontroller(k);
        for (const DialogKontroll& e : k)
            navn.push_back(e.Navn);
        EXPECT_EQ(d.HentKontrollId(u"Font"), 10003);
        if (const char* m = std::getenv("KOVLA_SKJERMBILDER"))
            d.grab().save(QString::fromStdString((fs::path(m) / "vis-oppsett.png").string()));
        d.reject();
    }));
    const std::vector<std::u16string> ventet = {
        u"Målestokk", u"Font", u"VisLinkEgenskapsnavn", u"Statuslinje", u"VisEgenskapsnavn", u"Zoom",
        u"MaksMålestokk", u"Utheving", u"VisGittTid", u"VisVarig", u"VisFlateHeldekkende", u"PanorerTilPunkt",
        u"HuskValgtUtheving", u"Kartserie", u"Koordinatsystem", u"SlettaGavlogruppeSynlig"};
    EXPECT_EQ(navn, ventet);
}

// A macro started while the pointer rests on a toolbar button: while it
// runs the status bar says why the button is grey; when it ends that text
// goes and the five read-out panes are back with the current group, though
// the pointer has not left the button, and a click on a group in the map
// shows that group there.
TEST_F(HverdagBrukerveg, AvlesningenKommerTilbakeEtterMakroMedPekerenPaaVerktoylinja)
{
    start({UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1);
    CMainFrame& ramme = *app->Hovedvindu();
    // The standard pointer tool, as the user has it.
    KjorKommando(kKommandoPek);
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig() && ViVerktoy().Aktuelt() == 0; }));
    QAction* tegnNytt = ramme.Handling(32842);
    ASSERT_TRUE(tegnNytt);
    QWidget* knapp = nullptr;
    for (QToolBar* linje : ramme.findChildren<QToolBar*>())
        if (QWidget* w = linje->widgetForAction(tegnNytt))
            knapp = w;
    ASSERT_TRUE(knapp);
    const QList<QLabel*> paneler = ramme.statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(paneler.size(), 5);
    const auto panelerVises = [&] {
        return std::all_of(paneler.begin(), paneler.end(), [](const QLabel* l) { return l->isVisible(); });
    };
    ASSERT_TRUE(panelerVises());
    const QString fil = ramme.Statustekst(0);
    ASSERT_TRUE(fil.contains(QStringLiteral("Oslo"))) << fil.toStdString();

    const fs::path makrofil = mappe / "pause.MKO";
    SkrivFil(makrofil, "KovlaVersjon >= L1.00\r\nUTFØR\r\nPAUSE 3\r\n");
    ASSERT_TRUE(OpenMakro({UT_FraPath(makrofil)}, HentHovedvinduHandle()));
    const QString grunn = QStringLiteral("Ikke tilgjengelig mens en makro kjører eller spilles inn.");
    // The states as the frame's timer brings them, at once.
    ramme.OppdaterKommandotilstander();
    ASSERT_EQ(tegnNytt->statusTip().toStdString(), grunn.toStdString());
    // The pointer comes onto the button while the macro runs.
    const QPointF inne(3, 3);
    QEnterEvent inn(inne, inne, knapp->mapToGlobal(inne));
    QApplication::sendEvent(knapp, &inn);
    EXPECT_EQ(ramme.statusBar()->currentMessage().toStdString(), grunn.toStdString());
    ASSERT_TRUE(SpinnTil([] { return !MakroKjorer() && LJ_Ledig(); }));
    VentPaaMakro(false);
    ASSERT_TRUE(SpinnTil([&] { return tegnNytt->statusTip().isEmpty(); }));
    Spinn();
    EXPECT_EQ(ramme.statusBar()->currentMessage().toStdString(), "") << "the macro's reason stays";
    EXPECT_TRUE(panelerVises()) << "the read-out panes stay hidden";
    EXPECT_EQ(ramme.Statustekst(0).toStdString(), fil.toStdString());
    if (const char* m = std::getenv("KOVLA_SKJERMBILDER"))
        ramme.grab().save(QString::fromStdString((fs::path(m) / "avlesning-etter-makro.png").string()));

    // A click on the middle of the first segment of a line in the file.
    cAktGruppeTilstand foer = AktGruppe().Tilstand();
    double ost = 0, nord = 0;
    int32_t snr = 0;
    {
        auto laas = app->Dokument()->LaasBaser();
        CTirbo& base = *foer.base;
        LC_BGR b;
        base.LC_InitNextBgr(&b);
        while (snr == 0 && base.LC_NextBgr(&b, false)) {
            int16_t antGi = 0;
            int32_t antPkt = 0;
            uint16_t info = 0;
            if (base.LC_GetGrParaBgr(&b, &antGi, &antPkt, &info) != L_KURVE || antPkt < 2 || b == foer.bgr)
                continue;
            LC_GR_PARA p;
            base.LC_RxGrRec(&b, LC_LES_RB, &p);
            double a2 = 0, n2 = 0;
            base.LC_GetTK(1, &ost, &nord);
            base.LC_GetTK(2, &a2, &n2);
            ost = (ost + a2) / 2, nord = (nord + n2) / 2;
            snr = base.LC_GetSn();
        }
    }
    ASSERT_NE(snr, 0);
    double x = 0, y = 0;
    app->View()->HentVisning().TerrengTilPiksel(ost, nord, x, y);
    const QPointF p(x, y);
    QMouseEvent ned(QEvent::MouseButtonPress, p, app->View()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QMouseEvent opp(QEvent::MouseButtonRelease, p, app->View()->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                    Qt::NoModifier);
    QApplication::sendEvent(app->View(), &ned);
    QApplication::sendEvent(app->View(), &opp);
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    Spinn();
    const cAktGruppeTilstand etter = AktGruppe().Tilstand();
    ASSERT_TRUE(etter.gyldig);
    EXPECT_FALSE(etter.bgr == foer.bgr) << "the click made another group current";
    EXPECT_TRUE(panelerVises());
    EXPECT_EQ(ramme.statusBar()->currentMessage().toStdString(), "");
    // Its point in pane 2, its name in pane 1.
    EXPECT_TRUE(ramme.Statustekst(2).startsWith(QStringLiteral("1/"))) << ramme.Statustekst(2).toStdString();
    EXPECT_FALSE(ramme.Statustekst(1).isEmpty());
    if (const char* m = std::getenv("KOVLA_SKJERMBILDER"))
        ramme.grab().save(QString::fromStdString((fs::path(m) / "avlesning-etter-klikk.png").string()));
}

} // namespace

// A project started from the command line and the previous base brought
// back by Fil > Forrige > Base og innstillinger, each twice with the files
// indexed anew (a large file first in the list, a small one last, so that
// the small one is done first): the same group ends current every time,
// the last group of the list's last file, and the point pane shows its
// point when the project has run, before any click.
TEST_F(HverdagBrukerveg, ProsjektstartFyllerPunktfeltetOgGirSammeGruppe)
{
    const std::string hode = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                             "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 1000 1000\r\n";
    std::string stor = hode;
    for (int i = 1; i <= 20000; ++i)
        stor += ".KURVE " + std::to_string(i) + ":\r\n..OBJTYPE Veg\r\n..NØ\r\n" + std::to_string(i % 90000) +
                " 1000\r\n" + std::to_string(i % 90000) + " 5000\r\n" + std::to_string(i % 90000 + 100) + " 9000\r\n";
    SkrivFil(mappe / "stor.sos", stor + ".SLUTT\r\n");
    SkrivFil(mappe / "mellom.sos", hode + ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n1000 1000\r\n2000 2000\r\n.SLUTT\r\n");
    SkrivFil(mappe / "liten.sos", hode + ".PUNKT 7:\r\n..OBJTYPE Punkt\r\n..NØ\r\n50000 60000\r\n"
                                         ".PUNKT 8:\r\n..OBJTYPE Punkt\r\n..NØ\r\n40000 30000\r\n.SLUTT\r\n");
    std::vector<std::u16string> filer;
    for (const char* f : {"stor.sos", "mellom.sos", "liten.sos"})
        filer.push_back(UT_FraPath(mappe / f));
    // The current group (file and serial number) and the point pane.
    const auto aktuell = [&] {
        const cAktGruppeTilstand a = AktGruppe().Tilstand();
        if (!a.gyldig || !a.base)
            return std::string("ingen");
        auto laas = app->Dokument()->LaasBaser();
        LC_GR_PARA p;
        a.base->LC_RxGrRec(&a.bgr, LC_LES_RB, &p);
        return UT_TilPath(a.base->LC_GetFiNa(a.bgr.pFil)).filename().string() + " " +
               std::to_string(a.base->LC_GetSn());
    };
    utenIndekser();
    start(filer, 3);
    EXPECT_EQ(aktuell(), "liten.sos 8");
    avslutt();
    std::u16string k;
    HL_HentLoggKatalog(k);
    // The previous base is a project like any other.
    const fs::path pro = UT_TilPath(k) / "ForrigeBase.pro";

    for (int runde = 0; runde < 4; ++runde) {
        SCOPED_TRACE(runde);
        utenIndekser();
        if (runde < 2) {
            start({UT_FraPath(pro)}, 3);
        } else {
            start({}, 0);
            KjorKommando(32780);
        }
        ASSERT_TRUE(SpinnTil([&] { return !MakroKjorer() && LJ_Ledig() && app->Dokument()->AntallFiler() == 3; }))
            << boksliste();
        VentPaaMakro(false);
        Spinn();
        EXPECT_EQ(aktuell(), "liten.sos 8");
        const std::string felt = app->Hovedvindu()->Statustekst(2).toStdString();
        EXPECT_EQ(felt.substr(0, 2), "1/") << felt;
        EXPECT_NE(felt.find("n 400.00"), std::string::npos) << felt;
        EXPECT_NE(felt.find("ø 300.00"), std::string::npos) << felt;
        AvsluttProgram(app);
    }
    EXPECT_EQ(logg().find("Makro avbrutt"), std::string::npos) << logg();
}
