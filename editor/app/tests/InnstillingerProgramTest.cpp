// The settings through the program's start and exit, on Qt's offscreen
// platform with a private registry and private user folders: "/N", the
// start-up reads, the previous-settings command while the UI thread reads,
// a settings file that cannot be written, the window's placement, the exit
// while a macro runs, the transformation library reloaded, the folders and
// the temporary folder, and the end after a level-4 message.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <cstdlib>
#include <filesystem>

#include "AppVerktoy.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "InnstillingTabell.h"
#include "Innstillinger.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "Mottakere.h"
#include "RegStore.h"
#include "TempFiler.h"
#include "UT_Sti.h"
#include "Ubetjent.h"
#include "UiThread.h"
#include "Utf.h"
#include "VinduTestHjelp.h"
#include "VisVariabler.h"
#include "Vindusplassering.h"
#include "Window.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "cParamView.h"
#include "cRegister.h"
#include "cTransDll.h"
#include "dlgFilOppsett.h"

namespace fs = std::filesystem;
namespace pq = plat::qt;

namespace {

constexpr auto kBruker = plat::RegRoot::CurrentUser;

class InnstillingerProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("innstillinger");
        plat::RegStore::instance().deleteKey(kBruker, u"Software\\Jorvang");
    }
    void TearDown() override
    {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        pq::cancelShutdown();
        std::error_code ec;
        fs::permissions(registerfil(), fs::perms::owner_read | fs::perms::owner_write, ec);
    }

    static fs::path registerfil() { return TestMappe() / "registry" / "user.reg"; }

    void start(const std::vector<std::u16string>& arg)
    {
        app = std::make_unique<CKovlaApp>();
        ASSERT_TRUE(app->InitInstance(arg));
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    }
    // The user's exit, then the application's; its exit code.
    int avslutt()
    {
        CMainFrame* frame = app->Hovedvindu();
        pq::postMessage(frame->Handle(), kmsg::WM_USER + 12, 0, 0);
        EXPECT_TRUE(SpinnTil([&] { return !frame->isVisible(); }));
        const int kode = app->ExitInstance();
        app.reset();
        pq::cancelShutdown();
        return kode;
    }
    void lagre(std::u16string_view nokkel, std::u16string_view navn, RegKode kode, Innstillingsverdi verdi)
    {
        ASSERT_TRUE(plat::RegStore::instance().setValue(kBruker, reg.FullNokkel(nokkel), navn, TilRegVerdi(kode, verdi)));
    }
    std::optional<plat::RegValue> lagret(std::u16string_view nokkel, std::u16string_view navn)
    {
        return reg.LesVerdi(kBruker, nokkel, navn);
    }

    fs::path mappe;
    cRegister reg{u"Jorvang", u"ZozoSkimra", u"L"};
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

// "/N": nothing is read (not even a folder that would be asked about), the
// defaults are handed over, and the exit writes them.
TEST_F(InnstillingerProgramTest, UtenRegisterGjelderStandardverdiene)
{
    lagre(u"\\Vis\\Oppsett", u"HuskUtheving", RegKode::B4, int64_t(1));
    lagre(u"\\Vis\\Oppsett", u"Blinktid", RegKode::B8, 2.5);
    lagre(u"\\List\\Oppsett", u"Filnavn", RegKode::SZ, std::u16string(u"min.log"));
    lagre(u"\\Fil\\Oppsett", u"KatalogMko", RegKode::SZ, UT_FraPath(mappe / "finnes-ikke"));
    lagre(u"\\Fil\\Komfil", u"Navn", RegKode::SZ, std::u16string(u"regler.kom"));
    cRegisterBatch plassering;
    SkrivVindusplassering(plassering, {QRect(10, 10, 300, 200), false});
    ASSERT_TRUE(reg.SkrivBatch(kBruker, plassering, nullptr));

    start({u"/N", u"/W"});
    EXPECT_TRUE(bokser.Bokser().empty());
    EXPECT_DOUBLE_EQ(HentOppsett()->Blinktid, 0.7);
    EXPECT_EQ(HentOppsett()->KatalogMko, u"");
    EXPECT_EQ(HentParamView()->Komfil, u"");
    EXPECT_EQ(UthevingVariabler().Hent().Blinktid, 70);
    EXPECT_FALSE(LesVindusplassering(reg)); // forgotten
    EXPECT_NE(app->Hovedvindu()->geometry().size(), QSize(300, 200));

    EXPECT_EQ(avslutt(), 0);
    EXPECT_EQ(lagret(u"\\Vis\\Oppsett", u"Blinktid"), TilRegVerdi(RegKode::B8, 0.7));
    EXPECT_EQ(lagret(u"\\Vis\\Oppsett", u"HuskUtheving"), TilRegVerdi(RegKode::B4, int64_t(0)));
    EXPECT_EQ(lagret(u"\\List\\Oppsett", u"Filnavn"), plat::RegValue::string(u"List.log"));
    EXPECT_EQ(lagret(u"\\Fil\\Komfil", u"Navn"), plat::RegValue::string(u""));
    EXPECT_TRUE(LesVindusplassering(reg));
}

// A folder of the settings that fails its check at the start: after the
// boxes about it the settings dialog comes, on the shown window and before
// the command line's data file opens; it is answered here as a user would
// (a folder that can be used, OK), and the start goes on with the file.
TEST_F(InnstillingerProgramTest, KatalogSomIkkeKanBrukesAapnerOppsettet)
{
    const fs::path umulig = mappe / "mangler" / "makroer"; // two levels: not made
    const fs::path makroer = mappe / "makroer";
    fs::create_directories(makroer);
    lagre(u"\\Fil\\Oppsett", u"KatalogMko", RegKode::SZ, UT_FraPath(umulig));
    const fs::path data = KopierEksempel(mappe, "Oslo.sos");
    const size_t loggFra = ProgramLogg().size();
    bool vist = false;
    bool vindu = false;
    int filer = -1;
    QString mkoFelt;
    QTimer svar;
    QObject::connect(&svar, &QTimer::timeout, [&] {
        auto* d = dynamic_cast<dlgFilOppsett*>(QApplication::activeModalWidget());
        if (!d || vist)
            return;
        vist = true;
        vindu = app->Hovedvindu()->isVisible();
        filer = app->Dokument()->AntallFiler();
        mkoFelt = d->Mko()->text();
        if (const char* mappe = std::getenv("ZS_OPPSETT_SKJERMBILDER"))
            d->grab().save(QString::fromLocal8Bit(mappe) + QStringLiteral("/oppstart-filoppsett.png"));
        d->Mko()->setText(QString::fromStdU16String(UT_FraPath(makroer)));
        FinnKnapp(*d, QStringLiteral("&OK"))->click();
        if (d->isVisible()) {
            ADD_FAILURE() << bokser.Liste();
            d->reject();
        }
    });
    svar.start(20);
    start({u"/W", UT_FraPath(data)});
    ASSERT_TRUE(SpinnTil([&] { return vist && LJ_Ledig() && app->Dokument()->AntallFiler() == 1; }));
    svar.stop();
    EXPECT_TRUE(vindu);
    EXPECT_EQ(filer, 0);
    EXPECT_EQ(mkoFelt, QString::fromStdU16String(UT_FraPath(umulig)));
    EXPECT_EQ(HentOppsett()->KatalogMko, UT_FraPath(makroer));
    // The boxes of the check itself, and no other.
    const std::vector<std::u16string> tekster = bokser.Tekster();
    ASSERT_EQ(tekster.size(), 2u) << bokser.Liste();
    EXPECT_EQ(tekster[0], u"Katalogen \"" + UT_FraPath(umulig) + u"\" finnes ikke, vil du lage ny ?");
    EXPECT_EQ(tekster[1], u"Klarte ikke å lage katalogen \"" + UT_FraPath(umulig) + u"\"");
    EXPECT_EQ(avslutt(), 0);
    // The main log is whole once the program has ended.
    EXPECT_NE(ProgramLogg(loggFra).find("kan ikke brukes: \"" + umulig.string() + "\""), std::string::npos)
        << ProgramLogg(loggFra);
    EXPECT_EQ(lagret(u"\\Fil\\Oppsett", u"KatalogMko"), plat::RegValue::string(UT_FraPath(makroer)));
}

// Cancel leaves the settings as they were read, and the start goes on.
TEST_F(InnstillingerProgramTest, OppsettetVedStartKanAvbrytes)
{
    const fs::path umulig = mappe / "mangler" / "makroer";
    lagre(u"\\Fil\\Oppsett", u"KatalogMko", RegKode::SZ, UT_FraPath(umulig));
    bool vist = false;
    QTimer svar;
    QObject::connect(&svar, &QTimer::timeout, [&] {
        if (auto* d = dynamic_cast<dlgFilOppsett*>(QApplication::activeModalWidget()); d && !vist) {
            vist = true;
            FinnKnapp(*d, QStringLiteral("&Avbryt"))->click();
        }
    });
    svar.start(20);
    start({u"/W"});
    ASSERT_TRUE(SpinnTil([&] { return vist && LJ_Ledig(); }));
    svar.stop();
    EXPECT_TRUE(app->Hovedvindu()->isVisible());
    EXPECT_EQ(HentOppsett()->KatalogMko, UT_FraPath(umulig));
    EXPECT_EQ(avslutt(), 0);
}

// The start reads part of the settings; "Forrige > Innstillinger" the rest,
// on the worker, while the UI thread goes on reading them.
TEST_F(InnstillingerProgramTest, ForrigeInnstillingerMensGrensesnittetLeser)
{
    const fs::path makroer = mappe / "makroer";
    fs::create_directories(makroer);
    lagre(u"\\Fil\\Oppsett", u"KatalogMko", RegKode::SZ, UT_FraPath(makroer));
    lagre(u"\\Fil\\Komfil", u"Navn", RegKode::SZ, std::u16string(u"regler.kom"));
    lagre(u"\\List\\Oppsett", u"Filnavn", RegKode::SZ, std::u16string(u"min.log"));
    lagre(u"\\Vis\\Oppsett", u"Blinktid", RegKode::B8, 0.29);
    lagre(u"\\Tegn\\Oppsett", u"KlikkzoomFaktor", RegKode::B4, int64_t(8));
    lagre(u"\\Vis\\Tegnforklaring", u"RefMaalestokk", RegKode::B4, int64_t(2500));
    lagre(u"\\Kontroll\\SammenlignZozofiler", u"AntOverseGi", RegKode::B2, int64_t(25));
    for (int i = 0; i < 25; ++i)
        lagre(u"\\Kontroll\\SammenlignZozofiler", plat::fromUtf8("OverseGi" + std::to_string(i)), RegKode::SZ,
              plat::fromUtf8("..N" + std::to_string(i)));

    start({u"/W"});
    cOppsett* oppsett = HentOppsett();
    EXPECT_EQ(oppsett->KatalogMko, UT_FraPath(makroer));
    EXPECT_EQ(HentParamView()->Komfil, u"regler.kom");
    EXPECT_EQ(HentParamDoc()->Font.hoyde, cParamDoc::NiPunkt(app->View()->logicalDpiY()));
    EXPECT_EQ(oppsett->ListFilnavn, u"List.log");
    EXPECT_DOUBLE_EQ(oppsett->Blinktid, 0.7);
    EXPECT_EQ(VisningVariabler().Hent().KlikkzoomFaktor, 4);

    // Fil > Forrige > Innstillinger, and Base og innstillinger, are there.
    ASSERT_NE(app->Hovedvindu()->Handling(32780), nullptr);
    EXPECT_EQ(app->Hovedvindu()->Handling(32780)->text(), QStringLiteral("Base &og innstillinger"));
    app->Hovedvindu()->OppdaterKommandotilstander();
    EXPECT_TRUE(app->Hovedvindu()->Handling(32779)->isEnabled());
    KjorKommando(32779);
    int lesinger = 0;
    ASSERT_TRUE(SpinnTil([&] {
        // What the UI thread reads is always whole: one record or the other.
        const double b = HentOppsett()->Blinktid;
        EXPECT_TRUE(b == 0.7 || b == 0.29) << b;
        const int16_t h = UthevingVariabler().Hent().Blinktid;
        EXPECT_TRUE(h == 70 || h == 28) << h;
        ++lesinger;
        return LJ_Ledig() && HentOppsett()->Blinktid == 0.29;
    }));
    EXPECT_GT(lesinger, 0);
    EXPECT_EQ(HentOppsett(), oppsett);
    EXPECT_EQ(oppsett->ListFilnavn, u"min.log");
    EXPECT_EQ(UthevingVariabler().Hent().Blinktid, 28);
    EXPECT_EQ(oppsett->Sammenligning.AntOverseGi, 20);
    EXPECT_EQ(Sammenligningsvalg().Hent().OverseGi[19], u"..N19");
    EXPECT_EQ(HentParamDoc()->Tegnforklaring.RefMaalestokk, 2500);
    EXPECT_EQ(VisningVariabler().Hent().KlikkzoomFaktor, 8);
    // The command file is not one of them.
    EXPECT_EQ(HentParamView()->Komfil, u"regler.kom");
    EXPECT_TRUE(bokser.Bokser().empty());

    // Settings and base: without a previous base only the settings.
    KjorKommando(32780);
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig() && !MakroKjorer(); }));
    EXPECT_EQ(avslutt(), 0);
    EXPECT_EQ(lagret(u"\\List\\Oppsett", u"Filnavn"), plat::RegValue::string(u"min.log"));
    EXPECT_EQ(lagret(u"\\Kontroll\\SammenlignZozofiler", u"AntOverseGi"), TilRegVerdi(RegKode::B2, int64_t(20)));
}

// The first start of a user: no settings file at all. Nothing is asked,
// and the exit makes the file, readable by the user alone.
TEST_F(InnstillingerProgramTest, ForsteStartUtenInnstillingsfil)
{
    std::error_code ec;
    fs::remove(registerfil(), ec);
    ASSERT_FALSE(fs::exists(registerfil()));
    start({u"/W"});
    EXPECT_TRUE(bokser.Bokser().empty());
    EXPECT_EQ(HentOppsett()->RvtrfDllFilnavn, u"RVT2LAN1_64");
    EXPECT_FALSE(plat::RegStore::instance().keyExists(kBruker, u"Software\\Jorvang"));
    EXPECT_EQ(avslutt(), 0);
    EXPECT_TRUE(bokser.Bokser().empty());
    ASSERT_TRUE(fs::exists(registerfil()));
    EXPECT_EQ(fs::status(registerfil()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(lagret(u"\\Fil\\Oppsett", u"RvtrfDllFilnavn"), plat::RegValue::string(u"RVT2LAN1_64"));
    EXPECT_EQ(lagret(u"\\Vis\\Oppsett", u"Blinktid"), TilRegVerdi(RegKode::B8, 0.7));
    EXPECT_TRUE(LesVindusplassering(reg));
}

// What a run changes (as a dialog does: the fields, then the group's
// hand-over) is written at its exit. The next run starts with the folders,
// the text-window font (at 9 points) and the command file; "Forrige > Innstillinger"
// brings back the rest, the view's last window among them, and a third run
// still finds them.
TEST_F(InnstillingerProgramTest, EndringerHuskesTilNesteKjoring)
{
    const fs::path makroer = mappe / "makroer æøå";
    fs::create_directories(makroer);
    cLogFont font;
    font.hoyde = -17;
    font.vekt = 700;
    font.kursiv = 1;
    font.skrift = u"DejaVu Serif";

    start({u"/W"});
    cOppsett* oppsett = HentOppsett();
    oppsett->KatalogMko = UT_FraPath(makroer);
    oppsett->ListFilnavn = u"egen.log";
    oppsett->Blinktid = 0.29;
    oppsett->AktiverVisning();
    oppsett->Sammenligning.OverseGi[0] = u"..NØKKEL";
    oppsett->Sammenligning.AntOverseGi = 1;
    oppsett->AktiverSammenligning();
    HentParamDoc()->Font = font;
    HentParamDoc()->Tegnforklaring.RefMaalestokk = 2500;
    HentParamView()->Komfil = u"regler.kom";
    HentParamView()->KlikkzoomFaktor = 8;
    HentParamView()->AktiverTegning();
    EXPECT_EQ(VisningVariabler().Hent().KlikkzoomFaktor, 8);
    const std::array<double, 8> hjorner = app->View()->VinduHjorner();
    ASSERT_EQ(avslutt(), 0);

    // Read at the start; whatever height it had, the font comes back 9
    // points high.
    start({u"/W"});
    font.hoyde = cParamDoc::NiPunkt(app->View()->logicalDpiY());
    EXPECT_EQ(HentOppsett()->KatalogMko, UT_FraPath(makroer));
    EXPECT_EQ(HentParamDoc()->Font, font);
    EXPECT_EQ(HentParamView()->Komfil, u"regler.kom");
    // The rest is the defaults until the previous settings are asked for.
    EXPECT_EQ(HentOppsett()->ListFilnavn, u"List.log");
    EXPECT_EQ(UthevingVariabler().Hent().Blinktid, 70);
    EXPECT_EQ(VisningVariabler().Hent().KlikkzoomFaktor, 4);
    EXPECT_EQ(HentParamDoc()->Tegnforklaring.RefMaalestokk, 1000);
    KjorKommando(32779);
    ASSERT_TRUE(SpinnTil(
        [] { return LJ_Ledig() && HentOppsett()->ListFilnavn == u"egen.log"; }));
    EXPECT_DOUBLE_EQ(HentOppsett()->Blinktid, 0.29);
    EXPECT_EQ(UthevingVariabler().Hent().Blinktid, 28);
    EXPECT_EQ(Sammenligningsvalg().Hent().AntOverseGi, 1);
    EXPECT_EQ(Sammenligningsvalg().Hent().OverseGi[0], u"..NØKKEL");
    EXPECT_EQ(HentParamDoc()->Tegnforklaring.RefMaalestokk, 2500);
    EXPECT_EQ(VisningVariabler().Hent().KlikkzoomFaktor, 8);
    EXPECT_EQ(HentParamView()->Vindu, hjorner);
    EXPECT_EQ(HentParamDoc()->Font, font);
    EXPECT_TRUE(bokser.Bokser().empty());
    ASSERT_EQ(avslutt(), 0);

    start({u"/W"});
    EXPECT_EQ(HentParamDoc()->Font, font);
    KjorKommando(32779);
    ASSERT_TRUE(SpinnTil(
        [] { return LJ_Ledig() && HentOppsett()->ListFilnavn == u"egen.log"; }));
    EXPECT_EQ(VisningVariabler().Hent().KlikkzoomFaktor, 8);
}

// A settings file that cannot be written: the exit goes on to its end (the
// worker stopped, the temporary folder gone), says so once, in Norwegian,
// and ends with a code that is not 0.
TEST_F(InnstillingerProgramTest, SkrivebeskyttetInnstillingsfil)
{
    lagre(u"\\Fil\\Oppsett", u"LagIdent", RegKode::B4, int64_t(1));
    start({u"/W"});
    const fs::path temp = UT_TilPath(app->Tempfiler()->HentKatalog());
    ASSERT_TRUE(fs::is_directory(temp));
    EXPECT_EQ(HentTempKatalog(), UT_FraPath(temp) + u"/");
    fs::permissions(registerfil(), fs::perms::owner_read | fs::perms::group_read);
    const std::string for_ = LesFil(registerfil());

    EXPECT_NE(avslutt(), 0);
    EXPECT_FALSE(LJ_ArbeiderKjorer());
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(LesFil(registerfil()), for_);
    ASSERT_EQ(bokser.Bokser().size(), 1u);
    const std::u16string boks = bokser.Bokser()[0].tekst;
    EXPECT_EQ(boks.rfind(u"Det oppsto feil ved skriving til Registeret !", 0), 0u);
    // The reason in Norwegian, once.
    const std::u16string grunn = u"Innstillingsfilen " + UT_FraPath(registerfil()) + u" kan ikke lagres";
    EXPECT_NE(boks.find(grunn), std::u16string::npos) << plat::toUtf8(boks);
    EXPECT_EQ(boks.find(grunn, boks.find(grunn) + 1), std::u16string::npos) << plat::toUtf8(boks);
    EXPECT_EQ(boks.find(u"annot "), std::u16string::npos) << plat::toUtf8(boks);
    std::u16string katalog;
    ASSERT_TRUE(HL_HentLoggKatalog(katalog));
    const std::string logg = LesFil(UT_TilPath(katalog) / "ZozoSkimra.LOG");
    const std::string sagt = "Det oppsto feil ved skriving til Registeret !";
    EXPECT_NE(logg.find(sagt), std::string::npos) << logg;
    EXPECT_EQ(logg.find(sagt, logg.find(sagt) + 1), std::string::npos) << "said more than once: " << logg;

    // An exit while a macro started to run unattended runs (no one to
    // answer a box): the fault is logged and the code is not 0, and no box
    // waits.
    const size_t bokserFor = bokser.Bokser().size();
    fs::permissions(registerfil(), fs::perms::owner_read | fs::perms::owner_write);
    start({u"/W"});
    fs::permissions(registerfil(), fs::perms::owner_read | fs::perms::group_read);
    CMainFrame* frame = app->Hovedvindu();
    pq::postMessage(frame->Handle(), kmsg::WM_USER + 12, 0, 0);
    ASSERT_TRUE(SpinnTil([&] { return !frame->isVisible(); }));
    SettMakroUbetjent(true);
    SettMakroKjorer(true);
    const int kode = app->ExitInstance();
    SettMakroKjorer(false);
    SettMakroUbetjent(false);
    app.reset();
    pq::cancelShutdown();
    EXPECT_NE(kode, 0);
    EXPECT_EQ(bokser.Bokser().size(), bokserFor) << bokser.Liste();
}

// The main window opens as it was left, maximised or not; a rectangle the screen has no room
// for is cut to its work area.
TEST_F(InnstillingerProgramTest, VinduetsPlasseringHuskes)
{
    start({u"/W"});
    const QRect omr = app->Hovedvindu()->screen()->availableGeometry();
    const QRect rekt(omr.left() + 20, omr.top() + 30, omr.width() / 2, omr.height() / 2);
    app->Hovedvindu()->setGeometry(rekt);
    Spinn();
    ASSERT_EQ(avslutt(), 0);
    const auto lagretPlassering = LesVindusplassering(reg);
    ASSERT_TRUE(lagretPlassering);
    EXPECT_EQ(lagretPlassering->normal, rekt);
    EXPECT_FALSE(lagretPlassering->maksimert);

    start({});
    EXPECT_FALSE(app->Hovedvindu()->isMaximized());
    EXPECT_EQ(app->Hovedvindu()->geometry(), rekt);
    // Maximised at the exit: so again at the next start, and the normal
    // rectangle is kept for when it is restored.
    app->Hovedvindu()->showMaximized();
    ASSERT_TRUE(SpinnTil([&] { return app->Hovedvindu()->isMaximized(); }));
    ASSERT_EQ(avslutt(), 0);
    ASSERT_TRUE(LesVindusplassering(reg));
    EXPECT_TRUE(LesVindusplassering(reg)->maksimert);
    EXPECT_EQ(LesVindusplassering(reg)->normal, rekt);
    start({});
    EXPECT_TRUE(app->Hovedvindu()->isMaximized());
    EXPECT_EQ(app->Hovedvindu()->normalGeometry(), rekt);
    ASSERT_EQ(avslutt(), 0);

    cRegisterBatch stor;
    SkrivVindusplassering(stor, {QRect(omr.left() - 500, omr.top(), omr.width() * 3, omr.height() * 2), false});
    ASSERT_TRUE(reg.SkrivBatch(kBruker, stor, nullptr));
    start({u"/W"});
    EXPECT_TRUE(omr.contains(app->Hovedvindu()->geometry())) << app->Hovedvindu()->geometry().width();
}

// A macro that pauses when the program is told to end: it is stopped, and
// the exit does not wait for the pause.
TEST_F(InnstillingerProgramTest, AvslutningStopperMakroen)
{
    start({u"/W"});
    const fs::path makro = mappe / "pause.MKO";
    SkrivFil(makro, "UTFØR\r\nPAUSE 30\r\n.Tegn/Base\r\n");
    StartMakrofil(UT_FraPath(makro), HentHovedvinduHandle());
    ASSERT_TRUE(SpinnTil([] { return MakroKjorer(); }));
    Spinn(50);
    QElapsedTimer klokke;
    klokke.start();
    CMainFrame* frame = app->Hovedvindu();
    pq::postMessage(frame->Handle(), kmsg::WM_USER + 12, 0, 0);
    ASSERT_TRUE(SpinnTil([&] { return !frame->isVisible(); }));
    EXPECT_LT(klokke.elapsed(), 5000);
    EXPECT_FALSE(MakroKjorer());
}

// A reload of the transformation library goes into a new holder: a name
// that is not a bare file name, or a library that is not there, leaves the
// one in use.
TEST_F(InnstillingerProgramTest, TransformasjonenLastesPaaNytt)
{
    start({u"/W"});
    CMainFrame* frame = app->Hovedvindu();
    ASSERT_TRUE(frame->Transformasjon().HarZozoTrans());
    EXPECT_NE(frame->Kartbladbibliotek(), nullptr);
    const std::u16string sti = frame->Transformasjon().Bibliotekssti();

    HentOppsett()->RvtrfDllFilnavn = u"../RVTRANS/RVT2LAN1_64";
    EXPECT_FALSE(frame->OppdaterTransformasjon());
    ASSERT_EQ(bokser.Bokser().size(), 1u);
    EXPECT_NE(bokser.Bokser()[0].tekst.find(u"kan ikke brukes"), std::u16string::npos);
    HentOppsett()->RvtrfDllFilnavn = u"FinnesIkke";
    EXPECT_FALSE(frame->OppdaterTransformasjon());
    EXPECT_TRUE(frame->Transformasjon().HarZozoTrans());
    EXPECT_EQ(frame->Transformasjon().Bibliotekssti(), sti);

    HentOppsett()->RvtrfDllFilnavn = u"RVT2LAN1_64.DLL";
    EXPECT_TRUE(frame->OppdaterTransformasjon());
    EXPECT_TRUE(frame->Transformasjon().HarZozoTrans());
    EXPECT_EQ(bokser.Bokser().size(), 1u);
}

// The user's folders of the start (not the polygon folder), the schema
// folder, and the run's temporary folder under the per-user root.
TEST_F(InnstillingerProgramTest, KatalogeneVedStart)
{
    start({u"/W"});
    std::u16string bruker;
    ASSERT_TRUE(HL_HentBrukerKatalog(bruker));
    const fs::path u = UT_TilPath(bruker);
    for (const char* k : {"Skjema", "Kodelister", "KartTjenester", "KartTjenester/Temp", "KartTjenester/Param"})
        EXPECT_TRUE(fs::is_directory(u / k)) << k;
    EXPECT_FALSE(fs::exists(u / "KartTjenester" / "Polygonfiler"));
    EXPECT_EQ(UT_TilPath(HentSkjemaKatalog()), u / "Skjema/");
    EXPECT_EQ(HentOppsett()->Oppstartskataloger[8], UT_FraPath(u) + u"/");
    const fs::path temp = UT_TilPath(HentTempKatalog());
    EXPECT_EQ(temp.parent_path().parent_path().filename().string().rfind("ZozoSkimra-", 0), 0u);
    EXPECT_EQ(UT_FraPath(HentHjelpesti()), HentProgramkatalog() + u"/Hjelp/index.html");
    ASSERT_EQ(avslutt(), 0);
    EXPECT_FALSE(fs::exists(temp));
}

// A level-4 message ends the program after its box, with code 1 and the
// log written.
TEST(AlvorligFeil, AvslutterEtterBoksen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs the test again from its start: it takes the parent's
    // log file from the environment.
    const char* arvet = std::getenv("KOVLA_ALVORLIG_LOGG");
    const fs::path logg = arvet ? fs::path(arvet) : NyMappe("alvorlig") / "alvorlig.log";
    ::setenv("KOVLA_ALVORLIG_LOGG", logg.c_str(), 1);
    EXPECT_EXIT(
        {
            BoksOpptak bokser;
            HL_Init(kIngenVindu, UT_FraPath(logg), u"w", u"Test", u"1");
            HL_SettAvslutning(&AvsluttEtterAlvorligFeil);
            // The program's end skips the static objects, which would take
            // this process's own test folder away: it goes now.
            std::error_code ec;
            fs::remove_all(TestMappe(), ec);
            HL_Melding(0, u"(Test)", u"");
            std::exit(0);
        },
        testing::ExitedWithCode(1), "");
    const std::string tekst = LesFil(logg);
    EXPECT_NE(tekst.find("Alvorlig programfeil"), std::string::npos);
    EXPECT_NE(tekst.find("Programmet avbrytes!"), std::string::npos);
}

} // namespace
