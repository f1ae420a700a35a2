// The suite installed as a user installs it (cmake --install into a prefix of
// the test's own) and used from there: the program folder holds what the
// programs read beside themselves and nothing of the tests, the launcher
// starts the editor from another folder, where it draws the sample data and
// ends cleanly on SIGTERM; the updater answers from its place in
// Oppdatering/; the desktop entry passes desktop-file-validate and ZOZO files
// get their MIME type.
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "TestXtjener.h"
#include "KovlaTestHjelp.h"
#include "Process.h"
#include "VinduTestHjelp.h"

namespace fs = std::filesystem;

namespace {

struct Kjoring {
    std::optional<int> kode;
    std::string ut;
    std::string feil;
};

// Runs the program to its end (at most two minutes) in the folder.
Kjoring kjor(const std::vector<std::string>& argumenter, const fs::path& mappe,
             const std::vector<std::string>& miljo = {})
{
    plat::SpawnOptions valg;
    valg.workingDir = mappe;
    valg.extraEnv = miljo;
    valg.stdoutFile = mappe / "ut.txt";
    valg.stderrFile = mappe / "feil.txt";
    Kjoring k;
    auto p = plat::Process::spawn(argumenter, valg, &k.feil);
    if (!p)
        return k;
    k.kode = p->wait(120000);
    if (!k.kode) {
        p->kill(SIGKILL);
        p->wait(10000);
    }
    k.ut = LesFil(mappe / "ut.txt");
    k.feil = LesFil(mappe / "feil.txt");
    return k;
}

class Installasjon : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prefiks = NyMappe("installert") / "prefiks";
        const fs::path mappe = NyMappe("installering");
        installering = kjor({ZS_CMAKE, "--install", ZS_BYGG, "--prefix", prefiks.string()}, mappe);
    }

    void SetUp() override
    {
        ASSERT_EQ(installering.kode, 0) << installering.ut << installering.feil;
    }

    static fs::path program() { return prefiks / "lib" / "ZozoSkimra"; }

    static inline fs::path prefiks;
    static inline Kjoring installering;
};

TEST_F(Installasjon, ProgramFolderHoldsWhatTheProgramsReadAndNothingOfTheTests)
{
    for (const char* fil :
         {"Kovla", "Kalibrat", "VelmarTest", "kxByttOrd", "Oppdatering/kxOppdater", "libDRGdmUtilities.so",
          "libZsValidation.so", "libplatform_qt.so", "libPruvik_Release.so", "libDunsel_Release.so", "libVelmar.so",
          "RVTRANS/libRVT2LAN1_64.so", "N50Kartblad.txt", "N50Ramme.txt", "N50Spesialblad.txt",
          "StandardTegning.Def", "StandardTegning.Pal", "Eksempel.kom", "ZsClientRC_nor.res",
          "ZOZO-Pruvik/ZOZO-PRUVIK.html", "Bds", "KartTjenester/Oversikt/Oversikt.sos_original",
          "KartTjenester/Param/TjenesterKartbilde.lst_standard"})
        EXPECT_TRUE(fs::exists(program() / fil)) << fil;
    // The doubles and stubs of the tests stay in the build tree.
    for (const char* fil : {"RVTRANS/libZsAccessRvtStub.so", "RVTRANS/libDunselTestUtenGrmise.so", "KovlaVinduTest",
                            "libMatrikkelDobbel_full.so", "matrikkeltest", "zs_objstream"})
        EXPECT_FALSE(fs::exists(program() / fil)) << fil;
    for (const auto& e : fs::recursive_directory_iterator(program())) {
        const std::string navn = e.path().filename().string();
        EXPECT_TRUE(navn.find("Test") == std::string::npos || navn == "VelmarTest") << e.path();
        EXPECT_EQ(navn.find("Bench"), std::string::npos) << e.path();
    }
    // The programs find the suite's libraries beside themselves, never in the build tree.
    for (const char* fil : {"Kovla", "Oppdatering/kxOppdater", "libDRGdmUtilities.so"}) {
        const fs::path mappe = NyMappe("readelf");
        const Kjoring r = kjor({"/usr/bin/readelf", "-d", (program() / fil).string()}, mappe);
        ASSERT_EQ(r.kode, 0) << r.feil;
        EXPECT_EQ(r.ut.find(ZS_BYGG), std::string::npos) << fil << "\n" << r.ut;
        EXPECT_NE(r.ut.find("$ORIGIN"), std::string::npos) << fil << "\n" << r.ut;
    }
}

TEST_F(Installasjon, TheLauncherStartsTheEditorFromAnotherFolderAndItDrawsAndEnds)
{
    const fs::path kovla = prefiks / "bin" / "kovla";
    ASSERT_TRUE(fs::is_symlink(kovla));
    EXPECT_TRUE(fs::equivalent(kovla, program() / "Kovla"));

    const fs::path mappe = NyMappe("installert-kjoring");
    const fs::path kartbilde = mappe / "kart.png";
    plat::SpawnOptions valg;
    valg.workingDir = mappe;
    valg.extraEnv = {"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + (mappe / "data").string(),
                     "XDG_CONFIG_HOME=" + (mappe / "config").string(),
                     "ZS_REGISTRY_DIR=" + (mappe / "register").string(), "KOVLA_KARTBILDE=" + kartbilde.string()};
    valg.stdoutFile = mappe / "ut.txt";
    valg.stderrFile = mappe / "feil.txt";
    // Copies, so that the index the editor builds beside them is its own
    // and not shared with other programs reading the samples at the same time.
    const fs::path kart = mappe / "kart";
    fs::create_directory(kart);
    std::vector<std::string> argumenter = {kovla.string()};
    for (const char* f : {"Oslo.sos", "Fjorden.sos", "Hytter.gml"}) {
        fs::copy_file(fs::path(KOVLA_EKSEMPEL) / f, kart / f);
        argumenter.push_back((kart / f).string());
    }
    // A desktop that names no draw rules.
    unsetenv("KOVLA_TEGNEREGLER");
    std::string feil;
    auto p = plat::Process::spawn(argumenter, valg, &feil);
    ASSERT_TRUE(p) << feil;

    QImage bilde;
    for (int i = 0; i < 1200 && bilde.isNull() && p->running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (fs::exists(kartbilde))
            bilde.load(QString::fromStdString(kartbilde.string()));
    }
    if (bilde.isNull()) {
        p->kill(SIGKILL);
        p->wait(10000);
        FAIL() << "no map drawn: " << LesFil(mappe / "feil.txt");
    }
    // A map, by the sample's draw rules that the install holds: the sea and
    // the buildings in their colours, not lines in the layer's one colour.
    bilde = bilde.convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(bilde.width() * bilde.height() - TellFarge(bilde, kHvit), 1000);
    EXPECT_GT(TellFarge(bilde, kSjo), 1000);
    EXPECT_GT(TellFarge(bilde, kBygning), 10);

    // The picture is saved inside the opening job, which still has its panels
    // to update: an end asked for before that cuts the job, and the exit code
    // says so. An idle editor is asked: the last file opened, and no picture
    // saved for two seconds.
    const fs::path logg = mappe / "data" / "ZozoSkimra" / "ZozoSkimra.LOG";
    const std::string sisteAapnet = "Åpnet " + (kart / "Hytter.gml").string();
    auto sistLagret = fs::last_write_time(kartbilde);
    auto roligFra = std::chrono::steady_clock::now();
    for (int i = 0; i < 1200 && p->running(); ++i) {
        std::error_code ec;
        const auto lagret = fs::last_write_time(kartbilde, ec);
        if (!ec && lagret != sistLagret) {
            sistLagret = lagret;
            roligFra = std::chrono::steady_clock::now();
        }
        bool aapnet = false;
        // The session's own log while it runs; merged into the log at the end.
        for (const auto& e : fs::directory_iterator(logg.parent_path() / "Logg", ec))
            aapnet = aapnet || LesFil(e.path()).find(sisteAapnet) != std::string::npos;
        if (aapnet && std::chrono::steady_clock::now() - roligFra > std::chrono::seconds(2))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(p->kill(SIGTERM));
    const auto kode = p->wait(30000);
    if (!kode) {
        p->kill(SIGKILL);
        p->wait(10000);
        FAIL() << "no end after SIGTERM";
    }
    EXPECT_EQ(*kode, 0) << LesFil(mappe / "feil.txt") << LesFil(logg);
    // It took its data from the installed program folder.
    const std::string register_ = LesFil(mappe / "register" / "user.reg");
    EXPECT_NE(register_.find("\"RvtrfDllFilnavn\"=sz:\"RVT2LAN1_64\""), std::string::npos) << register_;
    const std::string loggTekst = LesFil(logg);
    EXPECT_NE(loggTekst.find("Åpnet " + (kart / "Oslo.sos").string()), std::string::npos) << loggTekst;
}

// "Åpne WFS" on a fresh install with no file open: the overview map that
// ships opens, where it once ended with "Finner ikke datafilen".
TEST_F(Installasjon, AapneWfsUtenFilerAapnerOversiktskartet)
{
    const fs::path mappe = NyMappe("installert-oversikt");
    const fs::path makro = mappe / "wfs.mko";
    SkrivFil(makro, "KovlaVersjon >= L1.00\r\nUTFØR\r\n.Fil/WFS\r\n.Fil/Avslutt\r\n");
    const Kjoring k = kjor({(prefiks / "bin" / "kovla").string(), makro.string()}, mappe,
                           {"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + (mappe / "data").string(),
                            "XDG_CONFIG_HOME=" + (mappe / "config").string(),
                            "ZS_REGISTRY_DIR=" + (mappe / "register").string()});
    ASSERT_EQ(k.kode, 0) << k.feil;
    const std::string logg = LesFil(mappe / "data" / "ZozoSkimra" / "ZozoSkimra.LOG");
    EXPECT_EQ(logg.find("Finner ikke datafilen"), std::string::npos) << logg;
    const size_t aapnet = logg.find("Åpnet ");
    ASSERT_NE(aapnet, std::string::npos) << logg;
    EXPECT_NE(logg.find("/Oversikt.sos", aapnet), std::string::npos) << logg;
    EXPECT_EQ(logg.find("Makro avbrutt"), std::string::npos) << logg;
}

// The first start of a user takes the image-service list the install ships
// into the user's own list, whole.
TEST_F(Installasjon, TheShippedServiceListBecomesTheUsersAtTheFirstStart)
{
    const fs::path mappe = NyMappe("installert-tjenesteliste");
    const fs::path makro = mappe / "slutt.mko";
    SkrivFil(makro, "KovlaVersjon >= L1.00\r\nUTFØR\r\n.Fil/Avslutt\r\n");
    const Kjoring k = kjor({(prefiks / "bin" / "kovla").string(), makro.string()}, mappe,
                           {"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + (mappe / "data").string(),
                            "XDG_CONFIG_HOME=" + (mappe / "config").string(),
                            "ZS_REGISTRY_DIR=" + (mappe / "register").string()});
    ASSERT_EQ(k.kode, 0) << k.feil;
    const std::string levert = LesFil(program() / "KartTjenester" / "Param" / "TjenesterKartbilde.lst_standard");
    ASSERT_NE(levert.find("Oversiktskart over eksempelområdet"), std::string::npos);
    const fs::path bruker = mappe / "data" / "ZozoSkimra" / "KartTjenester" / "Param";
    EXPECT_EQ(LesFil(bruker / "TjenesterKartbilde.lst"), levert);
    EXPECT_EQ(LesFil(bruker / "TjenesterKartbilde.lst_standard"), levert);
}

// A display left in the environment that cannot be opened, a Wayland
// server that is not there, a Qt platform that does not exist; an X server
// that is there but cannot be used: a screen it does not have, a cookie the
// program lacks, a server that never answers. Each installed window program
// says why on the terminal and ends with exit code 1, within a few seconds,
// not with Qt's abort or a hang.
TEST_F(Installasjon, EveryWindowProgramSaysWhyWhenTheDisplayCannotBeOpened)
{
    const fs::path mappe = NyMappe("installert-uten-skjerm");
    int nr = 6790;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(nr)))
        ++nr;
    const std::string skjerm = ":" + std::to_string(nr);
    struct Skjerm {
        std::vector<std::string> miljo;
        std::string grunn;
    };
    std::vector<Skjerm> skjermer = {
        {{"DISPLAY=" + skjerm}, "ingen X-tjener svarer på DISPLAY=\"" + skjerm + "\""},
        {{"WAYLAND_DISPLAY=ingen-wayland", "XDG_RUNTIME_DIR=" + mappe.string()},
         "ingen Wayland-tjener svarer på WAYLAND_DISPLAY=\"ingen-wayland\""},
        {{"QT_QPA_PLATFORM=ingenslik"}, "QT_QPA_PLATFORM=\"ingenslik\": Qt har ingen plattform med det navnet"},
    };
    // The X servers, when Xvfb is there; the cookie of the one that asks
    // for one, written by xauth, is not where the programs look.
    const bool harXvfb = fs::exists(TestXtjener::kXvfb);
    const TestXtjener to(mappe, "to-skjermer");
    const fs::path nokkelfil = mappe / "nokkel";
    const fs::path xauth = "/usr/bin/xauth";
    std::optional<plat::Process> nokkel;
    if (harXvfb && fs::exists(xauth)) {
        plat::SpawnOptions valg;
        valg.stderrFile = mappe / "xauth.txt";
        nokkel = plat::Process::spawn(
            {xauth.string(), "-q", "-f", nokkelfil.string(), "add", ":0", ".", "00112233445566778899aabbccddeeff"},
            valg);
    }
    const bool harNokkel = nokkel && nokkel->wait(30000) == 0 && fs::exists(nokkelfil);
    const auto medNokkel = harNokkel ? std::make_unique<TestXtjener>(mappe, "med-nokkel", nokkelfil) : nullptr;
    TestXtjener stille(mappe, "stille");
    stille.Stopp();
    if (harXvfb) {
        EXPECT_FALSE(to.Skjerm().empty()) << LesFil(mappe / "to-skjermer.txt");
        EXPECT_FALSE(stille.Skjerm().empty()) << LesFil(mappe / "stille.txt");
        EXPECT_TRUE(!medNokkel || !medNokkel->Skjerm().empty()) << LesFil(mappe / "med-nokkel.txt");
    }
    if (!to.Skjerm().empty())
        skjermer.push_back({{"DISPLAY=" + to.Skjerm() + ".2"},
                            "DISPLAY=\"" + to.Skjerm() + ".2\" viser til skjerm 2, men X-tjeneren der har bare "
                            "skjermene 0-1"});
    if (medNokkel && !medNokkel->Skjerm().empty())
        skjermer.push_back({{"DISPLAY=" + medNokkel->Skjerm(), "XAUTHORITY=" + (mappe / "ingen-nokkel").string()},
                            "X-tjeneren på DISPLAY=\"" + medNokkel->Skjerm() + "\" avviser tilkoblingen: \""});
    if (!stille.Skjerm().empty())
        skjermer.push_back({{"DISPLAY=" + stille.Skjerm()},
                            "X-tjeneren på DISPLAY=\"" + stille.Skjerm() + "\" svarer ikke"});
    const struct {
        fs::path fil;
        std::string navn;
        std::vector<std::string> argumenter;
    } programmer[] = {{prefiks / "bin" / "kovla", "Kovla", {}},
                      {prefiks / "bin" / "kalibrat", "Kalibrat", {}},
                      {prefiks / "bin" / "velmartest", "VelmarTest", {}},
                      {program() / "Oppdatering" / "kxOppdater", "kxOppdater", {}},
                      {program() / "Oppdatering" / "kxOppdater", "kxOppdater", {"a", "b", "c"}}};
    for (const auto& p : programmer)
        for (const auto& s : skjermer) {
            SCOPED_TRACE(p.navn + " " + s.miljo.front());
            std::vector<std::string> argv = {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u",
                                             "QT_QPA_PLATFORM", "-u", "XDG_SESSION_TYPE", "-u", "WAYLAND_SOCKET"};
            argv.insert(argv.end(), s.miljo.begin(), s.miljo.end());
            argv.push_back(p.fil.string());
            argv.insert(argv.end(), p.argumenter.begin(), p.argumenter.end());
            const Kjoring k = kjor(argv, mappe,
                                   {"XDG_DATA_HOME=" + (mappe / "data").string(),
                                    "XDG_CONFIG_HOME=" + (mappe / "config").string(),
                                    "ZS_REGISTRY_DIR=" + (mappe / "register").string()});
            ASSERT_TRUE(k.kode);
            EXPECT_EQ(*k.kode, 1) << k.feil;
            EXPECT_EQ(k.feil.rfind(p.navn + ": finner ingen skjerm å vise vinduet på: ", 0), 0u) << k.feil;
            EXPECT_NE(k.feil.find(s.grunn), std::string::npos) << k.feil;
            EXPECT_EQ(k.feil.find("qt.qpa"), std::string::npos) << k.feil;
        }
    if (!harXvfb)
        GTEST_SKIP() << "Xvfb is missing: the X servers that cannot be used were not tried";
}

TEST_F(Installasjon, TheUpdaterAnswersFromItsPlace)
{
    const fs::path mappe = NyMappe("installert-oppdaterer");
    const fs::path oppdaterer = program() / "Oppdatering" / "kxOppdater";
    const Kjoring hjelp = kjor({oppdaterer.string(), "--help"}, mappe);
    EXPECT_EQ(hjelp.kode, 0) << hjelp.feil;
    EXPECT_NE(hjelp.ut.find("Bruk: kxOppdater"), std::string::npos) << hjelp.ut;
    const Kjoring versjon = kjor({oppdaterer.string(), "--version"}, mappe);
    EXPECT_EQ(versjon.kode, 0) << versjon.feil;
    EXPECT_NE(versjon.ut.find("programkatalog " + program().string()), std::string::npos) << versjon.ut;
    // Right after the install it knows what is installed.
    EXPECT_NE(versjon.ut.find("Installert versjon: 20"), std::string::npos) << versjon.ut;
    EXPECT_EQ(versjon.ut.find("ukjent"), std::string::npos) << versjon.ut;
}

// A main package replaces the program folder's top level, the suite's
// libraries with it: the updater carries copies of its own and looks for
// them beside itself only, so that it runs, and plays a record, while the
// top level is half replaced.
TEST_F(Installasjon, TheUpdaterRunsWithoutTheLibrariesOfTheTopLevel)
{
    const fs::path oppdaterer = program() / "Oppdatering" / "kxOppdater";
    const fs::path mappe = NyMappe("installert-egne-bibliotek");
    const Kjoring r = kjor({"/usr/bin/readelf", "-d", oppdaterer.string()}, mappe);
    ASSERT_EQ(r.kode, 0) << r.feil;
    EXPECT_NE(r.ut.find("Library runpath: [$ORIGIN]"), std::string::npos) << r.ut;
    for (const char* fil : {"libplatform_base.so", "libplatform_qt.so"})
        EXPECT_TRUE(fs::exists(program() / "Oppdatering" / fil)) << fil;

    // Its folder in a program folder whose top level holds no usable library.
    const fs::path prog = mappe / "prog";
    fs::create_directories(prog);
    fs::copy(program() / "Oppdatering", prog / "Oppdatering", fs::copy_options::recursive);
    fs::copy_file(program() / "Kovla", prog / "Kovla");
    for (const char* fil : {"libplatform_base.so", "libplatform_qt.so", "libDRGdmUtilities.so"}) {
        std::ofstream(prog / fil) << "halvveis byttet";
    }
    const Kjoring versjon = kjor({(prog / "Oppdatering" / "kxOppdater").string(), "--version"}, mappe);
    EXPECT_EQ(versjon.kode, 0) << versjon.feil;
    EXPECT_NE(versjon.ut.find("programkatalog " + prog.string()), std::string::npos) << versjon.ut << versjon.feil;
}

TEST_F(Installasjon, TheDesktopKnowsTheEditorAndZozoFiles)
{
    const fs::path skrivebord = prefiks / "share" / "applications" / "kovla.desktop";
    ASSERT_TRUE(fs::exists(skrivebord));
    const std::string oppforing = LesFil(skrivebord);
    EXPECT_NE(oppforing.find("Exec=\"" + (program() / "Kovla").string() + "\" %F"), std::string::npos) << oppforing;
    EXPECT_NE(oppforing.find("MimeType=application/x-zozo;"), std::string::npos);
    const fs::path mappe = NyMappe("skrivebord");
    const Kjoring gyldig = kjor({"/usr/bin/desktop-file-validate", skrivebord.string()}, mappe);
    EXPECT_EQ(gyldig.kode, 0) << gyldig.ut << gyldig.feil;
    EXPECT_EQ(gyldig.ut + gyldig.feil, "");

    for (const char* ikon : {"scalable/apps/kovla.svg", "256x256/apps/kovla.png"})
        EXPECT_TRUE(fs::exists(prefiks / "share" / "icons" / "hicolor" / ikon)) << ikon;
    EXPECT_FALSE(QImage(QString::fromStdString((prefiks / "share/icons/hicolor/256x256/apps/kovla.png").string())).isNull());
    // The MIME database of the prefix knows ZOZO files by name and by their head.
    const fs::path type = prefiks / "share" / "mime" / "application" / "x-zozo.xml";
    ASSERT_TRUE(fs::exists(type));
    const std::string beskrivelse = LesFil(type);
    EXPECT_NE(beskrivelse.find("*.sos"), std::string::npos) << beskrivelse;
    const std::string glob = LesFil(prefiks / "share" / "mime" / "globs2");
    EXPECT_NE(glob.find("application/x-zozo:*.sos"), std::string::npos) << glob;
}

} // namespace
