// The checks as a user walks them in the running program: a copy of the
// sample map with faults planted in an empty stretch of sea (a dangling end,
// two lines crossing without a node, a duplicated line, a surface whose ring
// does not close) and a background copy with one line changed and one
// deleted; each check of the menus finds what was planted there, named as
// what it is. Kontroll > ZOZO-Pruvik checks the samples against the sample
// product that ships with the program, and the GML document and schema
// checks run from their dialogs. With KOVLA_SKJERMBILDER set the windows are
// saved there as pictures.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "HL_Logg.h"
#include "KovlaKommandoer.h"
#include "KovlaTestHjelp.h"
#include "Kommandoregister.h"
#include "LangJobb.h"
#include "LagredeVinduer.h"
#include "Kontrollmerker.h"
#include "UT_Sti.h"
#include "Utf.h"
#include "VinduTestHjelp.h"
#include "Window.h"
#include "cVisning.h"
#include "dlgKpNodeSjekk.h"
#include "dlgKpSmaapol.h"
#include "dlgKtrlGML.h"
#include "dlgFilSteng.h"
#include "dlgKtrlSamSFiler.h"
#include "dlgListZozoPruvRapp.h"
#include "dlgListZozoPruvik.h"
#include "dlgPolFeilvisning.h"
#include "ListeDialoger.h"

namespace fs = std::filesystem;

namespace {

void kvBilde(QWidget& w, const char* navn)
{
    if (const char* m = std::getenv("KOVLA_SKJERMBILDER"))
        w.grab().save(QString::fromStdString((fs::path(m) / navn).string()));
}

// The lines of a report file (without its byte-order mark and line ends).
std::vector<std::string> kvLinjer(const fs::path& fil)
{
    std::string s = LesFil(fil);
    if (s.rfind("\xEF\xBB\xBF", 0) == 0)
        s.erase(0, 3);
    std::vector<std::string> ut;
    std::istringstream inn(s);
    for (std::string l; std::getline(inn, l);) {
        while (!l.empty() && (l.back() == '\r' || l.back() == '\n'))
            l.pop_back();
        if (!l.empty())
            ut.push_back(l);
    }
    return ut;
}

std::string kvAlle(const std::vector<std::string>& linjer)
{
    std::string s;
    for (const auto& l : linjer)
        s += l + "\n";
    return s;
}

// The planted groups, in metres east and north of the sample's origin, in an
// empty stretch of sea (east 990 to 1110, north 30 to 140).
struct KvGruppe {
    const char* type;
    int snr;
    std::vector<std::pair<double, double>> pkt;  // east, north
    const char* ekstra = "";
};

const std::vector<KvGruppe>& kvPlantet()
{
    static const std::vector<KvGruppe> g = {
        // A, and B whose lower end stops half a metre short of it.
        {"LINJE", 9001, {{1000, 40}, {1100, 40}}},
        {"LINJE", 9002, {{1050, 40.5}, {1050, 100}}},
        // C and D cross without a node.
        {"LINJE", 9003, {{1010, 60}, {1040, 90}}},
        {"LINJE", 9004, {{1010, 90}, {1040, 60}}},
        // E and F: the same line twice, F digitised the other way.
        {"KURVE", 9005, {{1060, 60}, {1080, 70}, {1100, 60}}},
        {"KURVE", 9006, {{1100, 60}, {1080, 70}, {1060, 60}}},
        // A surface whose ring stops 3 m short of closing.
        {"LINJE", 9007, {{1000, 110}, {1030, 110}, {1030, 130}}},
        {"LINJE", 9008, {{1030, 130}, {1000, 130}, {1000, 113}}},
        {"FLATE", 9009, {{1015, 120}}, "..REF :9007 :9008\r\n"},
    };
    return g;
}

std::string kvGruppetekst(const KvGruppe& g)
{
    std::ostringstream s;
    s << "." << g.type << " " << g.snr << ":\r\n..OBJTYPE Plantet\r\n" << g.ekstra << "..NØ\r\n";
    for (const auto& [e, n] : g.pkt)
        s << static_cast<long>(n * 100 + 0.5) << " " << static_cast<long>(e * 100 + 0.5) << "\r\n";
    return s.str();
}

// A copy of the sample map with the planted groups before ".SLUTT"; the
// groups of the list are left out, and the group flytt has its last point
// 5 m further east.
fs::path kvSkriv(const fs::path& fil, const std::vector<int>& utenom = {}, int flytt = 0)
{
    std::string kart = LesFil(fs::path(KOVLA_EKSEMPEL) / "Oslo.sos");
    const size_t slutt = kart.rfind(".SLUTT");
    std::string tillegg;
    for (KvGruppe g : kvPlantet()) {
        if (std::find(utenom.begin(), utenom.end(), g.snr) != utenom.end())
            continue;
        if (g.snr == flytt)
            g.pkt.back().first += 5.0;
        tillegg += kvGruppetekst(g);
    }
    kart.insert(slutt, tillegg);
    SkrivFil(fil, kart);
    return fil;
}

// Runs the command; every modal window is handed to svar, which answers it.
// True when the command's jobs are done and no window is left.
bool kvKjor(CKovlaApp& app, uint32_t id, const std::function<void(QWidget&)>& svar)
{
    int antall = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (QWidget* d = QApplication::activeModalWidget(); d && d->isVisible()) {
            ++antall;
            svar(*d);
        }
    });
    t.start(30);
    plat::qt::sendMessage(app.Hovedvindu()->Handle(), plat::qt::msg::Command, id, 0);
    const bool ferdig = SpinnTil([&] {
        return antall > 0 && LJ_Ledig() && !QApplication::activeModalWidget();
    });
    t.stop();
    Spinn();
    return ferdig;
}

class KontrollveiTest : public testing::Test {
protected:
    void TearDown() override { AvsluttProgram(app); }
    // The program on the planted copy, the view on the planted stretch.
    void startPlantet(const fs::path& fil)
    {
        ASSERT_TRUE(StartProgram(app, {UT_FraPath(fil)}, 1));
        CKovlaView* view = app->View();
        cVisning v = view->HentVisning();
        v.ZoomTil(596000 + 990, 6649000 + 30, 596000 + 1110, 6649000 + 140, 0.0);
        view->SettVisning(v, true);
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        Spinn(20);
    }
    std::unique_ptr<CKovlaApp> app;
    BoksOpptak bokser;
};

// The findings of the node check, the small-polygon check and the
// area-boundary check on a file, each line without the file's name.
struct KvFunn {
    std::vector<std::string> fke, fks, fyf;
    int blaa = 0;  // blue pixels left on the map after the small-polygon check
};

std::vector<std::string> kvUtenFilnavn(const std::vector<std::string>& linjer)
{
    std::vector<std::string> ut;
    for (const auto& l : linjer) {
        const size_t slutt = l.rfind('"', 0) == 0 ? l.find('"', 1) : std::string::npos;
        ut.push_back(slutt != std::string::npos ? l.substr(slutt + 1) : l);
    }
    std::sort(ut.begin(), ut.end());
    return ut;
}

// What the second list holds beyond the first.
std::vector<std::string> kvTillegg(const std::vector<std::string>& for_, const std::vector<std::string>& etter)
{
    std::vector<std::string> ut;
    std::set_difference(etter.begin(), etter.end(), for_.begin(), for_.end(), std::back_inserter(ut));
    return ut;
}

class KontrollveiKjoring : public KontrollveiTest {
protected:
    // The program on the file, the view on the planted stretch, and the three
    // checks through their menus and dialogs.
    KvFunn kjor(const fs::path& fil)
    {
        KvFunn f;
        startPlantet(fil);
        // KP > Nodesjekk with a minimum distance of 1 m.
        EXPECT_TRUE(KjorKommandoMedDialog<dlgKpNodeSjekk>(*app, 33634, [](dlgKpNodeSjekk& d) {
            static_cast<QLineEdit*>(d.item(14333))->setText(QStringLiteral("1"));
            d.Varsle(1, 0);
        }));
        // KP > Småpolygon, crossings and double points shown.
        EXPECT_TRUE(KjorKommandoMedDialog<dlgKpSmaapol>(*app, 32940, [](dlgKpSmaapol& d) {
            static_cast<QRadioButton*>(d.item(12605))->setChecked(true);
            static_cast<QRadioButton*>(d.item(12601))->setChecked(true);
            d.Varsle(1, 0);
        }));
        Spinn(20);
        f.blaa = TellFarge(app->View()->grab().toImage(), qRgb(0, 0, 255));
        kvBilde(*app->Hovedvindu(), ("i80-" + fil.stem().string() + "-smaapol.png").c_str());
        // Flate > Avgrensningsfeil.
        EXPECT_TRUE(kvKjor(*app, 33149, [](QWidget& w) {
            if (auto* d = dynamic_cast<dlgPolAvgrensingsfeil*>(&w))
                d->accept();
            else
                static_cast<QDialog&>(w).reject();
        }));
        const fs::path stamme = fil.parent_path() / fil.stem();
        f.fke = kvUtenFilnavn(kvLinjer(fs::path(stamme).replace_extension(".fke")));
        f.fks = kvUtenFilnavn(kvLinjer(fs::path(stamme).replace_extension(".fks")));
        f.fyf = kvUtenFilnavn(kvLinjer(fs::path(stamme).replace_extension(".fyf")));
        AvsluttProgram(app);
        return f;
    }
};

// Each check finds exactly what was planted: what the planted copy gives
// beyond what the sample itself gives.
TEST_F(KontrollveiKjoring, HverKontrollFinnerDetSomErPlantet)
{
    const KvFunn eksempel = kjor(KopierEksempel(NyMappe("kontrollvei-eksempel"), "Oslo.sos"));
    const KvFunn plantet = kjor(kvSkriv(NyMappe("kontrollvei-plantet") / "Oslo.sos"));

    // KP > Nodesjekk: the dangling end of B, half a metre from A.
    const auto fke = kvTillegg(eksempel.fke, plantet.fke);
    ASSERT_EQ(fke.size(), 1u) << kvAlle(plantet.fke);
    EXPECT_EQ(fke[0].rfind("(9002) : Ende (Kp) for nær .LINJE 9001:", 0), 0u) << fke[0];

    // KP > Småpolygon: the crossing of C and D, and E and F, the same line
    // drawn both ways, meeting at the inner point they share (their ends
    // meet end to start); the blue search strips are gone.
    const auto fks = kvTillegg(eksempel.fks, plantet.fks);
    ASSERT_EQ(fks.size(), 2u) << kvAlle(plantet.fks);
    const std::string alleFks = kvAlle(fks);
    EXPECT_TRUE(alleFks.find("(9003) : Krysser LINJE(9004)") != std::string::npos ||
                alleFks.find("(9004) : Krysser LINJE(9003)") != std::string::npos)
        << alleFks;
    EXPECT_TRUE(alleFks.find("(9005) : Krysser KURVE(9006)") != std::string::npos ||
                alleFks.find("(9006) : Krysser KURVE(9005)") != std::string::npos)
        << alleFks;
    EXPECT_EQ(plantet.blaa, 0) << "the search strips stay on the map";

    // Flate > Avgrensningsfeil: the ring of the planted surface has a gap.
    const auto fyf = kvTillegg(eksempel.fyf, plantet.fyf);
    ASSERT_EQ(fyf.size(), 1u) << kvAlle(plantet.fyf);
    EXPECT_NE(fyf[0].find("Gap i ring ved starten av gruppe 9007"), std::string::npos) << fyf[0];
}

TEST_F(KontrollveiTest, SammenligningMotEndretOgSlettetLinje)
{
    const fs::path mappe = NyMappe("kontrollvei-sammenlign");
    const fs::path forgrunn = kvSkriv(mappe / "Plantet.sos");
    // The reference: C with one end 5 m further east, D not there.
    const fs::path bakgrunn = kvSkriv(mappe / "Referanse.sos", {9004}, 9003);
    startPlantet(forgrunn);
    ASSERT_TRUE(app->Dokument()->AapneDatafil(UT_FraPath(bakgrunn), true, false));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));

    QString svar;
    ASSERT_TRUE(kvKjor(*app, 33208, [&](QWidget& w) {
        if (auto* d = dynamic_cast<dlgKtrlSamSFiler*>(&w)) {
            kvBilde(*d, "i80-sammenlign-dialog.png");
            d->accept();
        } else if (auto* m = dynamic_cast<QMessageBox*>(&w)) {
            svar = m->text();
            kvBilde(*m, "i80-sammenlign-svar.png");
            m->accept();
        } else {
            static_cast<QDialog&>(w).reject();
        }
    }));
    // Only the window was compared, and the answer says so with its counts.
    EXPECT_TRUE(svar.startsWith(QStringLiteral("Bare kartvinduet er sammenlignet: "))) << svar.toStdString();
    EXPECT_TRUE(svar.contains(QStringLiteral(" grupper i forgrunn og "))) << svar.toStdString();
    const auto fss = kvLinjer(mappe / "Plantet.fss");
    const std::string alle = kvAlle(fss);
    ASSERT_FALSE(fss.empty());
    for (const auto& l : fss)
        EXPECT_TRUE(l.find("9003)") != std::string::npos || l.find("9004)") != std::string::npos) << alle;
    // The moved reference line's line comes while the groups are matched,
    // before the groups found on neither side.
    ASSERT_EQ(fss.size(), 4u) << alle;
    EXPECT_NE(fss[0].find("\"(    9003) : [F       -1] : 1 grupper er geografisk like."), std::string::npos) << alle;
    EXPECT_NE(alle.find("(9003) : [F       -1] : Finner ikke gruppe som er geografisk helt lik i forgrunn."),
              std::string::npos)
        << alle;
    EXPECT_NE(alle.find("(9003) : [B       -1] : Finner ikke gruppe som er geografisk helt lik i bakgrunn."),
              std::string::npos)
        << alle;
    EXPECT_NE(alle.find("(9004) : [B       -1] : Finner ikke gruppe som er geografisk helt lik i bakgrunn."),
              std::string::npos)
        << alle;
    kvBilde(*app->Hovedvindu(), "i80-sammenlign-kart.png");
}

// The comparison's marks go with their files: they stand on the reference
// file's groups, so they stay while only the other file is left out
// (Fil > Utelat), and go when their file does; opening another file after
// that shows none of them. They once stayed on the map over the next file.
TEST_F(KontrollveiTest, SammenligningensMerkerGaarMedFilene)
{
    const fs::path mappe = NyMappe("kontrollvei-sammenlign-merker");
    const fs::path forgrunn = kvSkriv(mappe / "Plantet.sos");
    const fs::path bakgrunn = kvSkriv(mappe / "Referanse.sos", {9004}, 9003);
    startPlantet(forgrunn);
    ASSERT_TRUE(app->Dokument()->AapneDatafil(UT_FraPath(bakgrunn), true, false));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    ASSERT_TRUE(kvKjor(*app, 33208, [&](QWidget& w) {
        if (auto* d = dynamic_cast<dlgKtrlSamSFiler*>(&w))
            d->accept();
        else if (auto* m = dynamic_cast<QMessageBox*>(&w))
            m->accept();
        else
            static_cast<QDialog&>(w).reject();
    }));
    const QRgb groenn = qRgb(0, 255, 0);
    const auto groenne = [] {
        const std::vector<KM_Merke> m = KM_Merker();
        return std::count_if(m.begin(), m.end(), [](const KM_Merke& k) { return k.rgb == 0x00FF00; });
    };
    const auto vist = [&] {
        Spinn(20);
        app->View()->repaint();
        return TellFarge(app->View()->grab().toImage().convertToFormat(QImage::Format_RGB32), groenn);
    };
    ASSERT_GT(groenne(), 0);
    ASSERT_GT(vist(), 20) << "the equal groups green on the map";

    // Fil > Utelat with the file ticked whose name the tree shows.
    const auto utelat = [&](const QString& navn) {
        return kvKjor(*app, 32782, [&](QWidget& w) {
            auto* d = dynamic_cast<dlgFilSteng*>(&w);
            if (!d) {
                static_cast<QDialog&>(w).reject();
                return;
            }
            for (int i = 0; i < d->Tre()->topLevelItemCount(); ++i) {
                QTreeWidgetItem* lag = d->Tre()->topLevelItem(i);
                for (int k = 0; k < lag->childCount(); ++k)
                    if (lag->child(k)->text(0) == navn)
                        lag->child(k)->setCheckState(0, Qt::Checked);
            }
            d->accept();
        });
    };
    ASSERT_TRUE(utelat(QStringLiteral("Plantet")));
    ASSERT_EQ(app->Dokument()->AntallFiler(), 1);
    EXPECT_GT(groenne(), 0) << "the reference's marks stay with it";
    ASSERT_TRUE(utelat(QStringLiteral("Referanse")));
    ASSERT_EQ(app->Dokument()->AntallFiler(), 0);
    EXPECT_EQ(groenne(), 0);

    // Another file opened: the map shows it, and no mark of the comparison.
    KopierEksempel(mappe, "Fjorden.sos");
    ASSERT_TRUE(AapneMedFildialog(*app, mappe, "Fjorden.sos"));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 1 && LJ_Ledig(); }));
    EXPECT_TRUE(KM_Merker().empty());
    EXPECT_EQ(vist(), 0);
    kvBilde(*app->Hovedvindu(), "i80-sammenlign-etter-ny-fil.png");
}

// Kontroll > Sammenlign datafiler with the sample's huts in front and a
// reference that has one hut more behind, the change information asked
// for: the hut copied into the document, written back at the exit, takes
// the next ids in the form of the huts' own (h4 and hp4 after h1..h3 and
// hp1..hp3); the document stays well-formed XML and GDAL reads four huts.
TEST_F(KontrollveiTest, SammenligningLeggerHyttaTilMedDokumentetsIder)
{
    const fs::path mappe = NyMappe("kontrollvei-sammenlign-gml");
    const fs::path hytter = KopierEksempel(mappe, "Hytter.gml");
    std::string referanse = LesFil(hytter);
    const std::string ny = "<gml:featureMember><app:Hytte gml:id=\"r1\"><app:navn>Nyhytta</app:navn><app:senger>4"
                           "</app:senger><app:posisjon><gml:Point gml:id=\"rp1\"><gml:pos>263010.00 6656480.00"
                           "</gml:pos></gml:Point></app:posisjon></app:Hytte></gml:featureMember>\n";
    referanse.insert(referanse.rfind("</gml:FeatureCollection>"), ny);
    const fs::path bakgrunn = mappe / "Referanse.gml";
    SkrivFil(bakgrunn, referanse);
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(hytter)}, 1));
    ASSERT_TRUE(app->Dokument()->AapneDatafil(UT_FraPath(bakgrunn), true, false));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));

    ASSERT_TRUE(kvKjor(*app, 33208, [&](QWidget& w) {
        if (auto* d = dynamic_cast<dlgKtrlSamSFiler*>(&w)) {
            static_cast<QCheckBox*>(d->item(13340))->setChecked(true);
            d->accept();
        } else if (auto* m = dynamic_cast<QMessageBox*>(&w)) {
            m->accept();
        } else {
            static_cast<QDialog&>(w).reject();
        }
    }));
    AvsluttProgram(app);

    const std::string d = LesFil(hytter);
    EXPECT_EQ(LesFil(bakgrunn), referanse);
    const std::regex hytte("<app:Hytte gml:id=\"([^\"]*)\">\\s*<app:navn>Nyhytta</app:navn>[^]*?"
                           "<gml:Point gml:id=\"([^\"]*)\"");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(d, m, hytte)) << d;
    EXPECT_EQ(m[1].str(), "h4") << d;
    EXPECT_EQ(m[2].str(), "hp4") << d;
    // The huts and the rest as they were.
    const std::string eksempel = LesFil(fs::path(KOVLA_EKSEMPEL) / "Hytter.gml");
    const size_t foer = eksempel.rfind("</gml:featureMember>") + std::string("</gml:featureMember>").size();
    EXPECT_EQ(d.substr(0, foer), eksempel.substr(0, foer));

    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QString::fromStdString(hytter.string())});
    ASSERT_TRUE(xmllint.waitForFinished(60000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString() << d;
    QProcess ogr;
    ogr.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-q"),
                                         QString::fromStdString(hytter.string())});
    ASSERT_TRUE(ogr.waitForFinished(60000));
    const std::string info = ogr.readAllStandardOutput().toStdString();
    EXPECT_EQ(ogr.exitCode(), 0) << ogr.readAllStandardError().toStdString();
    EXPECT_NE(info.find("navn (String) = Nyhytta"), std::string::npos) << info;
    EXPECT_NE(info.find("POINT (263010 6656480)"), std::string::npos) << info;
    size_t antall = 0;
    for (size_t i = info.find("OGRFeature(Hytte)"); i != std::string::npos; i = info.find("OGRFeature(Hytte)", i + 1))
        ++antall;
    EXPECT_EQ(antall, 4u) << info;
}

// Kontroll > ZOZO-Pruvik on a fresh program folder: the sample product is
// there, the run on both sample files writes reports with findings, and the
// report window opens afterwards. A third file holds dangling ends and a
// crossing; the node radius typed as "1,5" counts the connectable point the
// quality control sees, and KP > Nodesjekk at the same radius names the
// dangling ends.
TEST_F(KontrollveiTest, ZozoPruvikPaaEksempelproduktet)
{
    const fs::path mappe = NyMappe("kontrollvei-pruvik");
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    const fs::path fjorden = KopierEksempel(mappe, "Fjorden.sos");
    const fs::path knyttbare = mappe / "knyttbare.sos";
    fs::copy_file(fs::path(PRUVIK_TESTDATA) / "knyttbare.sos", knyttbare);
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(oslo), UT_FraPath(fjorden), UT_FraPath(knyttbare)}, 3));

    bool dialog = false;
    std::vector<std::string> produkter;
    std::string forvalgt;
    std::vector<std::string> feil;
    ASSERT_TRUE(kvKjor(*app, 33092, [&](QWidget& w) {
        auto* d = dynamic_cast<dlgListZozoPruvik*>(&w);
        if (!d) {
            static_cast<QDialog&>(w).reject();
            return;
        }
        // The timer comes again while the run is waited for below.
        if (dialog)
            return;
        dialog = true;
        for (int i = 0; i < d->Produkter()->count(); ++i)
            produkter.push_back(d->Produkter()->item(i)->text().toStdString());
        // A fresh set-up has a product chosen already: the run could start.
        for (const QListWidgetItem* it : d->Produkter()->selectedItems())
            forvalgt = it->text().toStdString();
        ASSERT_EQ(d->Filliste()->count(), 3);
        // The sample product, its controls as the product names them.
        for (int i = 0; i < d->Produkter()->count(); ++i)
            if (d->Produkter()->item(i)->text().startsWith(QStringLiteral("EKSEMPEL")))
                d->Produkter()->item(i)->setSelected(true);
        static_cast<QLineEdit*>(d->item(1011))->setText(QStringLiteral("1,5"));
        d->UtforKontroll();
        ASSERT_TRUE(SpinnTil([d] { return !d->Kjorer(); }));
        for (int i = 0; i < d->Feilliste()->count(); ++i)
            feil.push_back(d->Feilliste()->item(i)->text().toStdString());
        kvBilde(*d, "i80-pruvik-dialog.png");
        d->LukkDialog();
    }));
    ASSERT_TRUE(dialog);
    ASSERT_GE(produkter.size(), 2u);
    EXPECT_EQ(produkter[0], "*ALLE_PRODUKTER  Alle_definisjonsfiler");
    EXPECT_EQ(produkter[1], "EKSEMPEL  Eksempeldata");
    EXPECT_EQ(forvalgt, produkter[0]);
    // The files back in the program.
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 3 && !LJ_JobbKjorer(); }));

    const std::string rapport = LesFil(mappe / "Oslo.TXT");
    EXPECT_NE(rapport.find("eksempel_objekter.def"), std::string::npos) << rapport.substr(0, 2000);
    EXPECT_NE(rapport.find("OBJEKT-/EGENSKAPSKONTROLL"), std::string::npos);
    EXPECT_EQ(rapport.find("FATALE FEIL"), std::string::npos) << rapport;
    // Real findings: the private roads have no ..KVALITET, which the product
    // asks of every road.
    const std::string kov = LesFil(mappe / "Oslo.kov");
    EXPECT_NE(kov.find("..KVALITET mangler"), std::string::npos) << kov.substr(0, 3000);
    EXPECT_EQ(kov.find("Fatal"), std::string::npos) << kov.substr(0, 3000);
    EXPECT_TRUE(fs::exists(mappe / "Fjorden.TXT"));
    bool oversikt = false;
    for (const auto& l : feil)
        oversikt |= l.find("OVERSIKT FEIL") != std::string::npos;
    EXPECT_TRUE(oversikt);

    // The report window the dialog's check box asked for.
    dlgListZozoPruvRapp* rapportvindu = nullptr;
    ASSERT_TRUE(SpinnTil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* r = dynamic_cast<dlgListZozoPruvRapp*>(w); r && r->isVisible())
                rapportvindu = r;
        return rapportvindu != nullptr;
    }));
    kvBilde(*rapportvindu, "i80-pruvik-rapport.png");
    rapportvindu->close();

    // The quality control counts the end of path 2, a metre from the road's
    // middle point, from the first whole radius on, and names none; the end
    // of path 3, which carries a node number, is a blind node in the message
    // file; path 4's end lies 20 m from the road's nearest point, and the
    // crossing of 5 and 6 is no finding of the node stage.
    const std::string kontroll = LesFil(mappe / "knyttbare.TXT");
    EXPECT_EQ(kontroll.find("FATALE FEIL"), std::string::npos) << kontroll;
    for (const char* linje : {"    Toleranse = 0 x 1.5 meter\r\n    -", "    Ingen knyttbare punkt funnet!\r\n",
                              "    Toleranse = 1 x 1.5 meter\r\n", "        2-er        1      0      1       0        0\r\n",
                              "    Antall mulige knutepunkt: 2\r\n",
                              "    Antall blindnoder: 1 hvorav 0 på område kant. (omr.kant +/- 1.5 meter)\r\n"})
        EXPECT_NE(kontroll.find(linje), std::string::npos) << linje << "\n" << kontroll;
    const auto kovKnyttbare = kvLinjer(mappe / "knyttbare.kov");
    std::string navngitt;
    for (const auto& l : kovKnyttbare)
        if (l.find("Blindnode") != std::string::npos)
            navngitt += l.substr(l.find("\"(") + 1) + "\n";
    EXPECT_EQ(navngitt, "(3,1) : Advarsel: Blindnode funnet. \n") << kvAlle(kovKnyttbare);

    // KP > Nodesjekk on the same file at the same radius: the three ends
    // that lie within 1.5 m of the road, each by its group and point; the
    // crossing has no free end near a line.
    EXPECT_TRUE(KjorKommandoMedDialog<dlgKpNodeSjekk>(*app, 33634, [](dlgKpNodeSjekk& d) {
        static_cast<QLineEdit*>(d.item(14333))->setText(QStringLiteral("1,5"));
        d.Varsle(1, 0);
    }));
    EXPECT_EQ(kvUtenFilnavn(kvLinjer(mappe / "knyttbare.fke")),
              (std::vector<std::string>{"(2) : Ende (Kp) for nær .KURVE 1: i punkt 1",
                                        "(3) : Ende (Kp) for nær .KURVE 1: i punkt 1",
                                        "(4) : Ende (Kp) for nær .KURVE 1: i punkt 1"}));
}

// Kontroll > ZOZO-Pruvik with a map and an overview map open: with only the
// map chosen, the report window after the run says nothing of the overview
// map, which has no message file because it was not checked; with both
// chosen and a folder in the way of the overview map's message file (the
// run cannot write it), the report says that a file has none.
TEST_F(KontrollveiTest, ZozoPruvikSavnerBareMeldingsfilerForFilerIKjoringen)
{
    struct Tilfelle {
        const char* navn;
        bool begge;  // both files chosen, the overview map's message file barred
        bool varsel; // the box about a missing message file
    };
    for (const Tilfelle t : {Tilfelle{"bare kartet valgt", false, false}, Tilfelle{"begge valgt", true, true}}) {
        SCOPED_TRACE(t.navn);
        const fs::path mappe = NyMappe(std::string("kontrollvei-pruvik-kov-") + (t.begge ? "begge" : "kartet"));
        const fs::path kart = KopierEksempel(mappe, "Oslo.sos");
        const fs::path oversikt = mappe / "Oversiktskart.sos";
        fs::copy_file(fs::path(KOVLA_EKSEMPEL) / "Fjorden.sos", oversikt);
        if (t.begge)
            fs::create_directory(mappe / "Oversiktskart.kov");
        ASSERT_TRUE(StartProgram(app, {UT_FraPath(kart), UT_FraPath(oversikt)}, 2));

        bool dialog = false;
        std::vector<std::string> bokstekster;
        QTimer svar;
        QObject::connect(&svar, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            if (auto* m = dynamic_cast<QMessageBox*>(w)) {
                bokstekster.push_back(m->text().toStdString());
                m->accept();
                return;
            }
            auto* d = dynamic_cast<dlgListZozoPruvik*>(w);
            if (!d) {
                static_cast<QDialog*>(w)->reject();
                return;
            }
            if (dialog)
                return;
            dialog = true;
            for (int i = 0; i < d->Produkter()->count(); ++i)
                if (d->Produkter()->item(i)->text().startsWith(QStringLiteral("EKSEMPEL")))
                    d->Produkter()->item(i)->setSelected(true);
            ASSERT_EQ(d->Filliste()->count(), 2);
            for (int i = 0; i < d->Filliste()->count(); ++i)
                d->Filliste()->item(i)->setSelected(t.begge || d->Filliste()->item(i)->text() == QStringLiteral("Oslo"));
            d->UtforKontroll();
            ASSERT_TRUE(SpinnTil([d] { return !d->Kjorer(); }));
            d->LukkDialog();
        });
        svar.start(30);
        plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, 33092, 0);
        dlgListZozoPruvRapp* rapport = nullptr;
        const bool vist = SpinnTil([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* r = dynamic_cast<dlgListZozoPruvRapp*>(w); r && r->isVisible())
                    rapport = r;
            return rapport != nullptr && LJ_Ledig() && !QApplication::activeModalWidget();
        });
        Spinn();
        svar.stop();
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(vist);
        EXPECT_TRUE(fs::is_regular_file(mappe / "Oslo.kov"));
        EXPECT_FALSE(fs::is_regular_file(mappe / "Oversiktskart.kov"));
        const std::string kov = "En eller flere ZOZO-filer har ikke tilhørende KOV-fil";
        const bool varslet = std::any_of(bokstekster.begin(), bokstekster.end(),
                                         [&](const std::string& b) { return b.starts_with(kov); });
        EXPECT_EQ(varslet, t.varsel) << kvAlle(bokstekster);
        // The map's messages are in the report either way.
        EXPECT_GT(rapport->Feilliste()->count() + rapport->Advarselliste()->count(), 2);
        rapport->close();
        AvsluttProgram(app);
    }
}

// Kontroll > ZOZO-Pruvik on a map in deep folders: the library checks a
// path it takes (its report beside the map) and says that it cannot take a
// longer one; either way the map is closed for the run and opened again
// from where it is, whole, and nothing is written outside its folder.
TEST_F(KontrollveiTest, ZozoPruvikMedLangSti)
{
    struct Tilfelle {
        size_t lengde;
        bool kontrollert;
    };
    for (const Tilfelle t : {Tilfelle{257, true}, Tilfelle{300, false}}) {
        SCOPED_TRACE(std::to_string(t.lengde) + " tegn");
        const fs::path rot = NyMappe("kontrollvei-pruvik-lang-" + std::to_string(t.lengde));
        fs::path mappe = rot;
        while (mappe.string().size() + 1 + 8 < t.lengde) {
            const size_t n = std::min<size_t>(60, t.lengde - mappe.string().size() - 1 - 8 - 1);
            mappe /= std::string(std::max<size_t>(n, 1), 'm');
        }
        fs::create_directories(mappe);
        const fs::path kart = KopierEksempel(mappe, "Oslo.sos");
        ASSERT_EQ(kart.string().size(), t.lengde);
        const std::string innhold = LesFil(kart);
        ASSERT_TRUE(StartProgram(app, {UT_FraPath(kart)}, 1));

        bool dialog = false;
        std::vector<std::string> feil;
        ASSERT_TRUE(kvKjor(*app, 33092, [&](QWidget& w) {
            auto* d = dynamic_cast<dlgListZozoPruvik*>(&w);
            if (!d) {
                if (auto* m = dynamic_cast<QMessageBox*>(&w))
                    m->accept();
                else
                    static_cast<QDialog&>(w).reject();
                return;
            }
            if (dialog)
                return;
            dialog = true;
            for (int i = 0; i < d->Produkter()->count(); ++i)
                if (d->Produkter()->item(i)->text().startsWith(QStringLiteral("EKSEMPEL")))
                    d->Produkter()->item(i)->setSelected(true);
            ASSERT_EQ(d->Filliste()->count(), 1);
            d->Filliste()->item(0)->setSelected(true);
            d->UtforKontroll();
            ASSERT_TRUE(SpinnTil([d] { return !d->Kjorer(); }));
            for (int i = 0; i < d->Feilliste()->count(); ++i)
                feil.push_back(d->Feilliste()->item(i)->text().toStdString());
            d->LukkDialog();
        }));
        ASSERT_TRUE(dialog);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* r = dynamic_cast<dlgListZozoPruvRapp*>(w); r && r->isVisible())
                r->close();
        // The map is back, by its own path, whole.
        ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 1 && !LJ_JobbKjorer(); }));
        EXPECT_EQ(app->Dokument()->ForgrunnFilnavn(), std::vector<std::u16string>{UT_FraPath(kart)});
        EXPECT_EQ(LesFil(kart), innhold);
        for (const std::u16string& b : bokser.Tekster())
            EXPECT_EQ(b.find(u"tom"), std::u16string::npos) << plat::toUtf8(b);
        const bool sagtForLang = std::any_of(feil.begin(), feil.end(), [](const std::string& l) {
            return l.find("Filnavnet er for langt for ZOZO-Pruvik") != std::string::npos;
        });
        EXPECT_EQ(sagtForLang, !t.kontrollert) << kvAlle(feil);
        EXPECT_EQ(fs::exists(mappe / "Oslo.kov"), t.kontrollert);
        // Nothing outside the map's folder: a path cut short names a folder
        // or file higher up.
        for (auto it = fs::recursive_directory_iterator(rot); it != fs::recursive_directory_iterator(); ++it) {
            const std::string p = it->path().string(), m = mappe.string();
            const bool paaVeien = it->is_directory() && m.starts_with(p) && (p.size() == m.size() || m[p.size()] == '/');
            EXPECT_TRUE(paaVeien || p.starts_with(m + "/")) << p;
        }
        AvsluttProgram(app);
    }
}

// List > Veglengder on the sample: its roads carry ..VNR, so the road
// categories show their lengths.
TEST_F(KontrollveiTest, VeglengderPaaEksempelet)
{
    const fs::path mappe = NyMappe("kontrollvei-veglengder");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    QString liste;
    ASSERT_TRUE(kvKjor(*app, 33456, [&](QWidget& w) {
        if (auto* d = dynamic_cast<dlgListVeglengder*>(&w)) {
            d->Horisontal()->setChecked(true);
            d->accept();
        } else if (auto* e = dynamic_cast<dlgListEditor*>(&w)) {
            liste = e->Felt()->toPlainText();
            kvBilde(*e, "i80-veglengder.png");
            e->accept();
        } else {
            static_cast<QDialog&>(w).reject();
        }
    }));
    // Every category the sample has, with a length above 0.
    for (const char* kategori : {"Europaveger:", "Fylkesveger:", "Komm.veger :", "Privatveger:"}) {
        const qsizetype i = liste.indexOf(QString::fromUtf8(kategori));
        ASSERT_GE(i, 0) << kategori << "\n" << liste.toStdString();
        const QString meter = liste.mid(i + 12, 8).trimmed();
        EXPECT_GT(meter.toDouble(), 0.0) << kategori << "\n" << liste.toStdString();
    }
}

// Kontroll > GML/XML dokument and GML skjema: the document check lists its
// findings in the dialog; the schema check reports its count.
TEST_F(KontrollveiTest, GmlDokumentOgSkjema)
{
    const fs::path mappe = NyMappe("kontrollvei-gml");
    SkrivFil(mappe / "s.xsd", R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="kart">
    <xs:complexType><xs:sequence>
      <xs:element name="punkt" maxOccurs="unbounded">
        <xs:complexType><xs:attribute name="nr" type="xs:int" use="required"/></xs:complexType>
      </xs:element>
    </xs:sequence></xs:complexType>
  </xs:element>
</xs:schema>
)");
    SkrivFil(mappe / "ugyldig.xml", R"(<?xml version="1.0"?>
<kart xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="s.xsd">
  <punkt nr="1"/>
  <punkt nr="to"/>
</kart>
)");
    SkrivFil(mappe / "odelagt.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element\n");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(SkrivKvadratfil(mappe))}, 1));
    // A link file in the program's schema cache, so that the check fetches
    // no schema from the net.
    std::u16string logg;
    ASSERT_TRUE(HL_HentLoggKatalog(logg));
    fs::create_directories(UT_TilPath(logg) / "Skjema");
    SkrivFil(UT_TilPath(logg) / "Skjema" / "KoblingsFil.txt", "");

    std::vector<std::string> meldinger;
    bool startet = false;
    ASSERT_TRUE(kvKjor(*app, 33448, [&](QWidget& w) {
        auto* d = dynamic_cast<dlgKtrlGMLDok*>(&w);
        if (!d) {
            static_cast<QDialog&>(w).reject();
            return;
        }
        if (startet)
            return;
        startet = true;
        d->Datafil()->setEditText(QString::fromStdString((mappe / "ugyldig.xml").string()));
        d->accept();
        // The job's findings come back to the open dialog.
        ASSERT_TRUE(SpinnTil([d] {
            for (int i = 0; i < d->Feilliste()->count(); ++i)
                if (d->Feilliste()->item(i)->data(Qt::UserRole).toInt() == 4)
                    return !LJ_JobbKjorer();
            return false;
        }));
        for (int i = 0; i < d->Feilliste()->count(); ++i)
            meldinger.push_back(d->Feilliste()->item(i)->text().toStdString());
        kvBilde(*d, "i80-gml-dokument.png");
        d->reject();
    }));
    EXPECT_TRUE(std::none_of(meldinger.begin(), meldinger.end(),
                             [](const std::string& m) { return m.find("Ingen feil") != std::string::npos; }));

    // The schema dialog: a broken schema is reported with its count, in the
    // program's notice or its message box.
    std::vector<std::u16string> svar;
    bool skjemaDialog = false;
    ASSERT_TRUE(kvKjor(*app, 33449, [&](QWidget& w) {
        if (auto* d = dynamic_cast<dlgKtrlGMLSkjema*>(&w)) {
            skjemaDialog = true;
            d->findChild<QLineEdit*>()->setText(QString::fromStdString((mappe / "odelagt.xsd").string()));
            kvBilde(*d, "i80-gml-skjema.png");
            d->accept();
            return;
        }
        for (const QLabel* l : w.findChildren<QLabel*>())
            svar.push_back(l->text().toStdU16String());
        static_cast<QDialog&>(w).accept();
    }));
    EXPECT_TRUE(skjemaDialog);
    for (const Boks& b : bokser.Bokser())
        svar.push_back(b.tekst);
    std::string alle;
    for (const auto& t : svar)
        alle += plat::toUtf8(t) + "\n";
    EXPECT_NE(alle.find("Innlesing av fil avbrytes"), std::string::npos) << alle;
    EXPECT_NE(alle.find("Antall feil/advarsler ved kontroll av fil: "), std::string::npos) << alle;
    EXPECT_EQ(alle.find("Hjelpetekst mangler"), std::string::npos) << alle;
    EXPECT_EQ(alle.find("lastes ned"), std::string::npos) << alle;
}

// Flate > Avgrensningsfeil marks the gap of the planted ring with a "+" at
// its place in the map; after every change of the view (a zoom in and out,
// a pan, the window made smaller, the previous window, a saved window
// fetched at another scale, the whole base) the mark is at the gap's new
// place on the screen and no longer where it was.
TEST_F(KontrollveiTest, AvgrensningsfeilensMerkeFolgerKartet)
{
    struct Tom {
        Tom() { tom(); }
        ~Tom() { tom(); }
        static void tom() { Vi_Vindusliste().Slett(u"Avgrensning"); }
    } tom;
    const fs::path fil = kvSkriv(NyMappe("kontrollvei-avgrensning") / "Oslo.sos");
    startPlantet(fil);
    ASSERT_TRUE(kvKjor(*app, 33149, [](QWidget& w) {
        if (auto* d = dynamic_cast<dlgPolAvgrensingsfeil*>(&w))
            d->accept();
        else
            static_cast<QDialog&>(w).reject();
    }));
    // The mark at the start of the ring (east 1000, north 110), where the
    // gap is.
    const std::vector<KM_Merke> merker = KM_Merker();
    const auto merke = std::find_if(merker.begin(), merker.end(), [](const KM_Merke& m) {
        return m.ErSymbol() && std::abs(m.punkt[0].x() - 596000 - 1000) < 0.01 &&
               std::abs(m.punkt[0].y() - 6649000 - 110) < 0.01;
    });
    ASSERT_NE(merke, merker.end());
    CKovlaView& view = *app->View();
    const double arm = std::max(merke->storrelse * view.logicalDpiX() / 25.4 / 100.0 * 0.5, 3.0);
    const auto plass = [&] {
        double x = 0, y = 0;
        view.HentVisning().TerrengTilPiksel(merke->punkt[0].x(), merke->punkt[0].y(), x, y);
        return QPoint(int(std::lround(x)), int(std::lround(y)));
    };
    // The pixels of the "+"'s left and lower arms, outside the ring (whose
    // highlight is the same colour): how many are the mark's.
    const auto armer = [&](const QImage& b, QPoint p) {
        int n = 0, alle = 0;
        for (int d = 4; d < arm - 1; ++d)
            for (const QPoint q : {QPoint(p.x() - d, p.y()), QPoint(p.x(), p.y() + d)}) {
                if (!b.rect().contains(q))
                    continue;
                ++alle;
                const QRgb c = b.pixel(q);
                n += qRed(c) > 200 && qBlue(c) > 200 && qGreen(c) < 100;
            }
        return std::make_pair(n, alle);
    };
    const auto bilde = [&] {
        view.repaint();
        return view.grab().toImage();
    };
    const auto [vist, mulige] = armer(bilde(), plass());
    ASSERT_GT(mulige, 4);
    ASSERT_GT(vist, mulige * 3 / 4) << "the mark where the check put it";

    const auto steg = [&](const std::string& hva, const std::function<void()>& gjor) {
        SCOPED_TRACE(hva);
        const QPoint foer = plass();
        gjor();
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        Spinn(20);
        const QPoint etter = plass();
        const QImage b = bilde();
        kvBilde(view, ("avgrensning-" + hva + ".png").c_str());
        const auto [her, alle] = armer(b, etter);
        if (alle > 4) {
            EXPECT_GT(her, alle * 3 / 4) << "the mark at the gap's new place";
        }
        // Where it was, unless the gap is near there still.
        if ((etter - foer).manhattanLength() > 4 * arm) {
            const auto [der, alleDer] = armer(b, foer);
            EXPECT_LT(der, std::max(1, alleDer / 4)) << "a mark left where the gap was";
        }
    };
    const auto kommando = [&](const char16_t* navn) {
        return [navn] { KjorKommando(FinnKommandoId(HentKommandoregister(), navn)); };
    };
    steg("minus", kommando(u"Tegn/Minus"));
    steg("lagret", [&] {
        ASSERT_TRUE(SpillMakro(fil.parent_path() / "lagre.MKO", ".Tegn/LagreVindu\r\n..Navn Avgrensning\r\n"));
    });
    steg("pluss", kommando(u"Tegn/Pluss"));
    steg("pluss-igjen", kommando(u"Tegn/Pluss"));
    steg("panorert", kommando(u"Tegn/PanHøyre"));
    steg("mindre", [&] {
        app->Hovedvindu()->resize(app->Hovedvindu()->width() * 3 / 4, app->Hovedvindu()->height() * 3 / 4);
        Spinn(40);
    });
    steg("forrige", kommando(u"Tegn/Forrige"));
    steg("hentet", [&] {
        ASSERT_TRUE(SpillMakro(fil.parent_path() / "hent.MKO", ".Tegn/TegnVindu\r\n..Vindusliste Avgrensning\r\n"));
    });
    steg("hele", kommando(u"Tegn/Base"));
}

} // namespace
