// The updater's start in both modes, and its two dialogs driven as a user
// drives them, over real installation folders and 7-Zip archives.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

#include "Bytte.h"
#include "CkxGjenopprettDlg.h"
#include "CkxOppdaterApp.h"
#include "CkxOppdaterDlg.h"
#include "CkxVentDlg.h"
#include "Oppdatering.h"
#include "OppdateringTestHjelp.h"
#include "PakkeListe.h"

using namespace oppdateringtest;

namespace {

// Sets the mode to exactly 0750 whatever the file had before, so that a script just written as
// text can be started.
void kjorbar(const fs::path& p) {
    fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, fs::perm_options::replace);
}

// Events until the condition holds (a worker's lines and its end arrive as
// events); gives up after a generous number of rounds.
template <class F> bool vent(F&& ferdig) {
    // The condition is asked before each round, so one that already holds handles no events. One
    // that stays false costs 6000 rounds with at least 5 ms of sleep in each, that is 30 seconds
    // or more before the test fails.
    for (int i = 0; i < 6000 && !ferdig(); ++i) {
        // The worker's queued lines reach the dialog only while this thread handles events. A
        // plain sleep here would leave each dialog test waiting for an end that is not delivered.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asked once more because the last round may have made it true. The condition is therefore
    // called many times and must not change what it looks at.
    return ferdig();
}

// Copies the rows from top to bottom as UTF-8, so the result can still be compared after the list
// has changed or its dialog is gone.
std::vector<std::string> linjer(const QListWidget* l) {
    std::vector<std::string> v;
    for (int i = 0; i < l->count(); ++i)
        v.push_back(l->item(i)->text().toStdString());
    return v;
}

// Gives each test its own program folder and update folder below one temporary folder. At the
// start the map holds "gammelt kart", the local list is from 2024-01-01 and the server list offers
// "nytt kart" from 2024-05-01, so an update has something to do.
class KxOppdater : public ::testing::Test {
protected:
    // The checks here are EXPECT because gtest's ASSERT macros return from the function, which a
    // constructor does not allow.
    KxOppdater() {
        lagProgramKatalog(prog);
        fs::create_directories(opp);
        skrivFil(prog / "Kart" / "kart.dat", "gammelt kart");
        PakkeListe lokal;
        lokal.timestamp = u"2024-01-01T00:00:00";
        // The local entry has an empty checksum, while nyVersjon gives the server's entry for the
        // same package the sum of its archive.
        lokal.pakker = {{u"Kart", u"Kart", u"", true, {}}};
        EXPECT_TRUE(lokal.Skriv(opp / "pakkeListeLokal.json"));
        nyVersjon("nytt kart", u"2024-05-01T10:15:00.000+02:00");
    }

    // The update folder offers a new map package.
    void nyVersjon(const std::string& kart, const std::u16string& tid) {
        // The source lies beside the program and update folders, so packing it puts nothing extra
        // in either of them.
        skrivFil(tmp / "kilde" / "kart.dat", kart);
        // The former archive goes first, so that the new one holds this version's files and
        // nothing else.
        fs::remove(opp / "Kart.zip");
        lagZip(tmp / "kilde", opp / "Kart.zip", true);
        PakkeListe server;
        server.timestamp = tid;
        // The sum is taken from the archive as it now lies on disk, so the archive must be made
        // before the list. Changing Kart.zip afterwards makes the list wrong.
        server.pakker = {{u"Kart", u"Kart", oppdatering::tilU16(sha256(opp / "Kart.zip")), true, {}}};
        EXPECT_TRUE(server.Skriv(opp / "pakkeListeServer.json"));
    }

    // Two updates, each with its backup: the map at its newest.
    void toOppdateringer() {
        // The first round installs "nytt kart" over "gammelt kart" and the second "nyeste kart"
        // over "nytt kart". The offer for the next round is made at the end of each, so the second
        // round leaves an offer of the version already installed.
        for (const std::string& b : {forste, andre}) {
            Opptak o;
            // Called directly and not through a dialog: the run has ended when the call returns,
            // and what it reported can be read from the recorder at once.
            Oppdatering_trd(std::make_unique<cOppdatering>(prog, opp, prog / "Oppdatering" / b, &o));
            // A failed ASSERT leaves only this helper, not the test that called it. Callers
            // therefore wrap the call in ASSERT_NO_FATAL_FAILURE.
            ASSERT_EQ(o.ferdig, std::vector<int>{1}) << ::testing::PrintToString(o.linjer);
            // The version just installed becomes the local one. Without this the second backup
            // would name 2024-01-01 as the version it replaced, and not 2024-05-01T10:15:00.
            fs::copy_file(opp / "pakkeListeServer.json", opp / "pakkeListeLokal.json",
                          fs::copy_options::overwrite_existing);
            nyVersjon("nyeste kart", u"2024-06-01T12:00:00.000+02:00");
        }
    }

    // The program file as a program that leaves a mark when it starts.
    void programSomMerker() {
        // In the script $0 is the path it was started by, so the mark lands beside the program as
        // ZozoSkimra.startet whatever the working directory is, as long as the start used the full
        // path.
        skrivFil(prog / "ZozoSkimra", "#!/bin/sh\necho startet > \"$0.startet\"\n");
        kjorbar(prog / "ZozoSkimra");
    }

    // Collects the texts and kinds of the boxes shown in this process. Tests that start several
    // runs must clear it between them, since it keeps everything for the whole test.
    Bokser bokser;
    // Must stay above prog and opp: members are initialised in the order they are declared, and
    // both take their paths from this one.
    TempMappe tmp;
    fs::path prog = tmp / "prog";
    fs::path opp = tmp / "opp";
    // The 14 digits are the time shown in the restore dialog: 20240501101500 becomes "2024-05-01
    // 10:15:00". They also decide which backup is the newest.
    const std::string forste = "$$Backup20240501101500", andre = "$$Backup20240601120000";
};

// Each refused start must give exit code 1 and exactly one box, and must leave the installation as
// it was.
TEST_F(KxOppdater, RefusesWrongStartsWithABox) {
    const std::string fil = (prog / "ZozoSkimra").string();
    // A start without arguments has only this path to find the program folder from: two levels up
    // from prog/Oppdatering/kxOppdater is prog. No such file needs to be there.
    const fs::path egen = prog / "Oppdatering" / "kxOppdater";
    struct Tilfelle {
        std::vector<std::string> argumenter;
        std::string boks;
    };
    // The wrong counts come with arguments that are no paths, which shows that the count is judged
    // first. The last case depends on no backup folder having been made yet, so it must run before
    // the part below that makes one.
    const Tilfelle tilfeller[] = {
        {{"a", "b"}, "Feil antall parametre"},
        {{"a", "b", "c", "d"}, "Feil antall parametre"},
        {{"\"" + (tmp / "ingen" / "ZozoSkimra").string() + "\"", opp.string(), "x"}, "Angitt Kovla-katalog ikke gyldig"},
        {{"\"" + fil + "\"", (tmp / "ingen").string(), "x"}, "Angitt oppdaterings-katalog ikke gyldig"},
        {{}, "Det ble ikke funnet noen backup"},
    };
    for (const Tilfelle& t : tilfeller) {
        bokser.tekster.clear();
        EXPECT_EQ(KjorOppdaterer(t.argumenter, egen), 1) << t.boks;
        EXPECT_EQ(bokser.tekster, std::vector<std::string>{"kxOppdater: " + t.boks});
    }

    // With a backup in place the restore gets past "ingen backup". The second program file then
    // leaves no single program to restore for, which is the next reason to stop.
    fs::create_directories(prog / "Oppdatering" / "$$Backup20240501101500");
    skrivFil(prog / "Kovla", "annet program");
    bokser.tekster.clear();
    EXPECT_EQ(KjorOppdaterer({}, egen), 1);
    EXPECT_EQ(bokser.tekster, std::vector<std::string>{"kxOppdater: Klarte ikke å finne programsti"});
    EXPECT_EQ(lesFil(prog / "Kart" / "kart.dat"), "gammelt kart");
}

// Checks the answers given as text, without a dialog. An option counts only when it is the sole
// argument: "--help" followed by two more is a start with three arguments, and so gets no answer
// here.
TEST_F(KxOppdater, HelpAndVersionAnswerOnTheTerminal) {
    const fs::path egen = prog / "Oppdatering" / "kxOppdater";
    struct Tilfelle {
        std::vector<std::string> argumenter;
        const char* svar;  // what the answer holds; null: no answer (the dialogs' modes)
    };
    // "--version" expects "ukjent" because the fixture writes no Versjon.json. That file comes
    // only after this loop, so the order of the two parts matters.
    const Tilfelle tilfeller[] = {
        {{"--help"}, "Bruk: kxOppdater \"<programfil>\""},
        {{"-h"}, "kxOppdater --version | --help"},
        {{"--version"}, "Installert versjon: ukjent"},
        {{}, nullptr},
        {{"--hjelp"}, nullptr},
        {{"--help", "b", "c"}, nullptr},
    };
    for (const Tilfelle& t : tilfeller) {
        const auto svar = TerminalSvar(t.argumenter, egen);
        if (t.svar == nullptr) {
            // The streamed *svar is evaluated only when the check fails, which is just when there
            // is a value to read.
            EXPECT_FALSE(svar.has_value()) << *svar;
            continue;
        }
        ASSERT_TRUE(svar.has_value()) << t.svar;
        EXPECT_NE(svar->find(t.svar), std::string::npos) << *svar;
    }
    PakkeListe installert;
    installert.timestamp = u"2024-05-01T10:15:00";
    installert.pakker = {{u"Kart", u"Kart", u"", false, {}}};
    ASSERT_TRUE(installert.Skriv(prog / "Oppdatering" / "Versjon.json"));
    // The whole answer is compared, line ends included. The version is the list's timestamp word
    // for word, and the folder is the one derived from the updater's own path.
    EXPECT_EQ(TerminalSvar({"--version"}, egen),
              "kxOppdater, programkatalog " + prog.string() + "\nInstallert versjon: 2024-05-01T10:15:00\n");
    EXPECT_TRUE(bokser.tekster.empty());
}

// A start from a terminal or a script without a display: the usage, or why
// it cannot go on, on standard error and exit code 1, never Qt's abort.
TEST_F(KxOppdater, AStartWithoutADisplaySaysWhyOnTheTerminal) {
    // The built program is started as a process of its own, since an abort or an exit code from
    // Qt's start cannot be seen by calling a function in this process.
    const fs::path oppdaterer = fs::path(ZS_BINDIR) / "Oppdatering" / "kxOppdater";
    // env takes the three variables out of the child's environment only. The test gives the same
    // result on a desktop as on a build machine, and this process keeps its own display.
    const std::vector<std::string> utenSkjerm = {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                                 "-u", "QT_QPA_PLATFORM", oppdaterer.string()};
    struct Tilfelle {
        std::vector<std::string> argumenter;
        const char* tekst;
    };
    // A wrong count is reported as such even though there is no display either, so the arguments
    // are judged before the display. Only the two valid counts, none and three, get as far as
    // "finner ingen skjerm".
    const Tilfelle tilfeller[] = {
        {{"a"}, "Feil antall parametre\nBruk: kxOppdater \"<programfil>\""},
        {{"a", "b"}, "Feil antall parametre\nBruk: kxOppdater \"<programfil>\""},
        {{"a", "b", "c", "d"}, "Feil antall parametre\nBruk: kxOppdater \"<programfil>\""},
        {{}, "finner ingen skjerm"},
        {{"\"" + (prog / "ZozoSkimra").string() + "\"", opp.string(), "x"}, "finner ingen skjerm"},
    };
    for (const Tilfelle& t : tilfeller) {
        // A fresh copy for each case, since its arguments are appended and would otherwise pile up
        // from case to case.
        std::vector<std::string> argv = utenSkjerm;
        argv.insert(argv.end(), t.argumenter.begin(), t.argumenter.end());
        std::string ut;
        EXPECT_EQ(kjor(argv, {}, &ut), 1) << ut;
        EXPECT_NE(ut.find(t.tekst), std::string::npos) << ut;
    }
    EXPECT_EQ(lesFil(prog / "Kart" / "kart.dat"), "gammelt kart");
    EXPECT_TRUE(bokser.tekster.empty());

    // With a display the box follows the usage; the right counts go on.
    EXPECT_NE(TerminalFeil({"a", "b"}, std::nullopt)->find("Bruk: kxOppdater"), std::string::npos);
    // The second argument is the reason no window can be shown, and nullopt means there is none.
    // With a display, the counts 0 and 3 give no error text, and the start goes on to its dialog.
    EXPECT_FALSE(TerminalFeil({}, std::nullopt));
    EXPECT_FALSE(TerminalFeil({"a", "b", "c"}, std::nullopt));
    // ASSERT and not EXPECT, because the next check dereferences the result.
    ASSERT_TRUE(TerminalFeil({"a", "b", "c"}, "grunnen"));
    EXPECT_NE(TerminalFeil({"a", "b", "c"}, "grunnen")->find("finner ingen skjerm å vise vinduet på: grunnen."),
              std::string::npos);
}

// A display named in the environment that cannot be opened (the desktop
// it belonged to has ended, no Wayland server answers, Qt has no platform
// of the name): the real program says why on the terminal and ends with
// exit code 1, in both modes, never with Qt's abort.
TEST_F(KxOppdater, ADisplayThatCannotBeOpenedIsSaidOnTheTerminal) {
    const fs::path oppdaterer = fs::path(ZS_BINDIR) / "Oppdatering" / "kxOppdater";
    // An X server on display n has the socket /tmp/.X11-unix/Xn. Counting up from 6789 to a number
    // without a socket gives a display that nothing answers on: if X6789 exists, ":6790" is tried
    // next.
    int nr = 6789;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(nr)))
        ++nr;
    const std::string skjerm = ":" + std::to_string(nr);
    struct Tilfelle {
        std::vector<std::string> miljo;
        std::string tekst;
    };
    // The expected text names the variable at fault and its value as it was given, screen suffix
    // included. The Wayland name is resolved below XDG_RUNTIME_DIR, so that message also holds the
    // full socket path. In "ingenslik;xcb" the unknown platform is passed over and the fault is
    // laid on the X server that xcb would need.
    const Tilfelle tilfeller[] = {
        {{"DISPLAY=" + skjerm}, "ingen X-tjener svarer på DISPLAY=\"" + skjerm + "\""},
        {{"DISPLAY=" + skjerm + ".0", "XDG_SESSION_TYPE=x11"}, "ingen X-tjener svarer på DISPLAY=\"" + skjerm + ".0\""},
        {{"WAYLAND_DISPLAY=ingen-wayland", "XDG_RUNTIME_DIR=" + tmp.sti().string()},
         "ingen Wayland-tjener svarer på WAYLAND_DISPLAY=\"ingen-wayland\" (" + (tmp / "ingen-wayland").string() +
             "); DISPLAY er ikke satt"},
        {{"QT_QPA_PLATFORM=ingenslik"}, "QT_QPA_PLATFORM=\"ingenslik\": Qt har ingen plattform med det navnet"},
        {{"QT_QPA_PLATFORM=ingenslik;xcb", "DISPLAY=" + skjerm}, "ingen X-tjener svarer på DISPLAY"},
    };
    // Each environment is tried without arguments, which is the restore, and with three, which is
    // the update. The display is missed before either mode does any work.
    for (const Tilfelle& t : tilfeller)
        for (const std::vector<std::string>& argumenter :
             {std::vector<std::string>{}, {"\"" + (prog / "ZozoSkimra").string() + "\"", opp.string(), "x"}}) {
            // The variables are removed first and the case's own are set after them. env reads its
            // -u options, then NAME=VALUE pairs, then the command, so these insertions must keep
            // that order.
            std::vector<std::string> argv = {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u",
                                             "QT_QPA_PLATFORM", "-u", "XDG_SESSION_TYPE", "-u", "WAYLAND_SOCKET"};
            argv.insert(argv.end(), t.miljo.begin(), t.miljo.end());
            argv.push_back(oppdaterer.string());
            argv.insert(argv.end(), argumenter.begin(), argumenter.end());
            std::string ut;
            EXPECT_EQ(kjor(argv, {}, &ut), 1) << ut;
            // rfind with position 0 can match only at the start, so this is a test for a prefix:
            // nothing may be printed before the updater's own message.
            EXPECT_EQ(ut.rfind("kxOppdater: finner ingen skjerm å vise vinduet på: ", 0), 0u) << ut;
            EXPECT_NE(ut.find(t.tekst), std::string::npos) << ut;
            // Qt's platform messages carry the category name qt.qpa. Finding it would mean that Qt
            // had tried to open the display and complained by itself.
            EXPECT_EQ(ut.find("qt.qpa"), std::string::npos) << ut;
        }
    EXPECT_EQ(lesFil(prog / "Kart" / "kart.dat"), "gammelt kart");
    EXPECT_TRUE(bokser.tekster.empty());
}

// Both modes must find out that the folder is write-protected before they change anything, and say
// so in the same words.
TEST_F(KxOppdater, AProgramFolderThatCannotBeChangedStopsBothModesPlainly) {
    // Root passes over the permission bits, so the folder would still be writable and the test
    // would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may change every folder";
    // Without a backup the restore would stop for that reason and not reach the check of write
    // access.
    fs::create_directories(prog / "Oppdatering" / "$$Backup20240501101500");
    // Only the bit of prog itself is taken away. The folders below stay writable, so an updater
    // that looked only at those would wrongly go on.
    fs::permissions(prog, fs::perms::owner_write, fs::perm_options::remove);
    const std::string boks = "kxOppdater: " + oppdatering::tilUtf8(SkrivetilgangTekst(prog));
    // The expected box is built with the updater's own function. This line makes sure that the
    // text really speaks of write access.
    EXPECT_NE(boks.find("skrivetilgang"), std::string::npos);
    EXPECT_EQ(KjorOppdaterer({"\"" + (prog / "ZozoSkimra").string() + "\"", opp.string(), "x"},
                             prog / "Oppdatering" / "kxOppdater"),
              1);
    EXPECT_EQ(KjorOppdaterer({}, prog / "Oppdatering" / "kxOppdater"), 1);
    // The checks since the bit was removed are all EXPECT, so this line is reached even when one
    // fails. Without it the entries of prog could not be removed afterwards.
    fs::permissions(prog, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(bokser.tekster, (std::vector<std::string>{boks, boks}));
    EXPECT_EQ(lesFil(prog / "Kart" / "kart.dat"), "gammelt kart");
}

// A restore replaces files of the folder, so programs running from it must end first. Here they do
// not, and the wait has to run out.
TEST_F(KxOppdater, RestoreWaitsUntilTheFoldersProgramsHaveEnded) {
    fs::create_directories(prog / "Oppdatering" / "$$Backup20240501101500");
    // A process counts by where its program file lies. Copies of sleep inside the folder are
    // therefore enough to stand for a running editor and a second updater.
    fs::copy_file("/bin/sleep", prog / "ZozoSkimra", fs::copy_options::overwrite_existing);
    fs::copy_file("/bin/sleep", prog / "Oppdatering" / "kxOppdater");
    kjorbar(prog / "ZozoSkimra");
    kjorbar(prog / "Oppdatering" / "kxOppdater");
    // The 60 seconds are only an upper limit, in case the test ends before it kills the two.
    auto redigering = plat::Process::spawn({(prog / "ZozoSkimra").string(), "60"});
    auto andreOppdaterer = plat::Process::spawn({(prog / "Oppdatering" / "kxOppdater").string(), "60"});
    ASSERT_TRUE(redigering && andreOppdaterer);

    // The program and a second updater count; this process does not.
    const auto kjorende = KjorendeProgram(prog, plat::currentProcessId());
    // One entry for each program file with the number of its processes, ordered by path:
    // "Oppdatering" comes before "ZozoSkimra".
    const std::vector<std::pair<fs::path, int>> ventet = {{prog / "Oppdatering" / "kxOppdater", 1},
                                                          {prog / "ZozoSkimra", 1}};
    EXPECT_EQ(kjorende, ventet);
    // The process id passed in is the one left out. With the second updater's id only ZozoSkimra
    // remains, so a running updater does not wait for itself.
    EXPECT_TRUE(KjorendeProgram(prog, andreOppdaterer->pid()).size() == 1);

    // The short limit takes the place of the usual wait. After 200 ms with both programs still
    // running the restore gives up with code 1 and the box below.
    EXPECT_EQ(KjorOppdaterer({}, prog / "Oppdatering" / "kxOppdater", std::chrono::milliseconds(200)), 1);
    ASSERT_EQ(bokser.tekster.size(), 1u);
    EXPECT_EQ(bokser.tekster[0],
              "kxOppdater: Du må avslutte følgende andre program før du kan kjøre gjenoppretting!\n\n- " +
                  (prog / "Oppdatering" / "kxOppdater").string() + " (1)\n- " + (prog / "ZozoSkimra").string() +
                  " (1)\n\nAvbryter gjenoppretting!");
    redigering->kill();
    andreOppdaterer->kill();
    // kill only sends the signal. Waiting as well makes sure that both have ended and been
    // collected before their files are cleaned away.
    redigering->wait();
    andreOppdaterer->wait();
}

// The user need not wait: "Avbryt" in the waiting window ends the restore
// before anything is done, without a further box.
TEST_F(KxOppdater, TheWaitForTheEditorCanBeCancelled) {
    fs::create_directories(prog / "Oppdatering" / "$$Backup20240501101500");
    // The program would leave a mark if it were started, so the missing mark at the end proves
    // that a cancelled wait starts nothing.
    programSomMerker();
    fs::copy_file("/bin/sleep", prog / "redigering");
    kjorbar(prog / "redigering");
    auto redigering = plat::Process::spawn({(prog / "redigering").string(), "60"});
    ASSERT_TRUE(redigering);
    // The process must already be seen as running when the restore looks. Otherwise the restore
    // would find nobody to wait for, and there would be no window to cancel.
    ASSERT_TRUE(vent([&] { return !KjorendeProgram(prog, plat::currentProcessId()).empty(); }));
    bool avbrutt = false;
    QTimer avbryt;
    // KjorOppdaterer does not return while its window is open, so the user's click has to come
    // from a timer that fires inside the window's own event loop.
    QObject::connect(&avbryt, &QTimer::timeout, [&] {
        // There may be no modal window yet, or another one. The cast gives null in both cases and
        // the next tick tries again. The flag keeps later ticks from clicking a second time.
        if (auto* v = dynamic_cast<CkxVentDlg*>(QApplication::activeModalWidget()); v && !avbrutt) {
            if (const char* png = std::getenv("ZS_KXOPPDATER_PNG"))
                v->grab().save(QString::fromLocal8Bit(png));
            qobject_cast<QPushButton*>(v->item(plat::qt::dialog::Cancel))->click();
            avbrutt = true;
        }
    });
    avbryt.start(20);
    // No time limit is given here, so it is the click that ends the wait, with the same code 1 as
    // a wait that ran out.
    EXPECT_EQ(KjorOppdaterer({}, prog / "Oppdatering" / "kxOppdater"), 1);
    avbryt.stop();
    EXPECT_TRUE(avbrutt);
    EXPECT_TRUE(bokser.tekster.empty()) << ::testing::PrintToString(bokser.tekster);
    EXPECT_FALSE(fs::exists(prog / "ZozoSkimra.startet"));
    redigering->kill();
    redigering->wait();
}

// The editor that started the restore ends a moment later: the restore
// goes on to its dialog, and when that closes the editor is started again.
TEST_F(KxOppdater, RestoreGoesOnWhenTheEditorHasEndedAndStartsItAgain) {
    // Only the local list is put in this backup. That makes it incomplete, but it still gives the
    // dialog one line, which is what the timer below looks for.
    const fs::path backup = prog / "Oppdatering" / "$$Backup20240501101500";
    fs::create_directories(backup);
    PakkeListe lokal;
    lokal.timestamp = u"2024-01-01T00:00:00";
    ASSERT_TRUE(lokal.Skriv(backup / "pakkeListeLokal.json"));
    programSomMerker();
    fs::copy_file("/bin/sleep", prog / "avslutter");
    kjorbar(prog / "avslutter");
    // Half a second leaves room for about 25 ticks of the 20 ms timer, enough to catch the waiting
    // window before the program ends by itself.
    auto avslutter = plat::Process::spawn({(prog / "avslutter").string(), "0.5"});
    ASSERT_TRUE(avslutter);
    bool vist = false;
    QString venter;
    QTimer lukk;
    // One timer serves both windows: it first stores the text of the waiting window, then closes
    // the restore dialog. Both must be read here, since neither window is there any more when
    // KjorOppdaterer returns.
    QObject::connect(&lukk, &QTimer::timeout, [&] {
        // While it waits, a window says for which program.
        if (auto* v = dynamic_cast<CkxVentDlg*>(QApplication::activeModalWidget()); v && venter.isEmpty())
            venter = v->Tekst()->text();
        if (auto* d = dynamic_cast<CkxGjenopprettDlg*>(QApplication::activeModalWidget())) {
            vist = d->Liste()->count() == 1;
            d->reject();
        }
    });
    lukk.start(20);
    // Closing the dialog without restoring is a normal end and gives 0, unlike a cancelled wait.
    EXPECT_EQ(KjorOppdaterer({}, prog / "Oppdatering" / "kxOppdater"), 0);
    lukk.stop();
    avslutter->wait();
    EXPECT_TRUE(vist);
    EXPECT_TRUE(venter.startsWith(QString::fromUtf8("Venter på at disse programmene skal avslutte"))) << venter.toStdString();
    EXPECT_TRUE(venter.contains(QString::fromStdString("\n- " + (prog / "avslutter").string() + " (1)")))
        << venter.toStdString();
    // The program is started as a process of its own and writes its mark some time after the call
    // has returned, so the file has to be waited for.
    EXPECT_TRUE(vent([&] { return fs::exists(prog / "ZozoSkimra.startet"); }));
    EXPECT_TRUE(bokser.tekster.empty()) << ::testing::PrintToString(bokser.tekster);
}

// Drives the dialog without KjorOppdaterer. An update that succeeds closes the dialog by itself
// with Ok, so nothing is clicked here.
TEST_F(KxOppdater, UpdateDialogRunsAndStartsTheProgramAgain) {
    programSomMerker();
    CkxOppdaterDlg dlg(prog / "ZozoSkimra", opp, prog / "Oppdatering" / "$$Backup20240501101500");
    dlg.show();
    // The button is off while the run works. The worker's end arrives as an event, and the test
    // handles none before this check.
    EXPECT_FALSE(dlg.item(plat::qt::dialog::Cancel)->isEnabled());
    // Waits for the window to go and not just for the work to end, because the result is set by
    // the closing.
    ASSERT_TRUE(vent([&] { return !dlg.isVisible(); })) << ::testing::PrintToString(linjer(dlg.Liste()));
    EXPECT_EQ(dlg.result(), plat::qt::dialog::Ok);
    EXPECT_EQ(linjer(dlg.Liste()).back(), "Sletter statusfil");
    EXPECT_EQ(lesFil(prog / "Kart" / "kart.dat"), "nytt kart");
    EXPECT_TRUE(vent([&] { return fs::exists(prog / "ZozoSkimra.startet"); }));
    EXPECT_TRUE(bokser.tekster.empty()) << ::testing::PrintToString(bokser.tekster);
}

TEST_F(KxOppdater, UpdateDialogStaysOpenAfterAFailure) {
    // A program file that cannot run: the update is made, the restart fails.
    {
        CkxOppdaterDlg dlg(prog / "ZozoSkimra", opp, prog / "Oppdatering" / "$$Backup20240501101500");
        dlg.show();
        // Waits on Opptatt and not on the window, since the window stays open after a failure and
        // would use up the whole wait.
        ASSERT_TRUE(vent([&] { return !dlg.Opptatt(); }));
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(dlg.item(plat::qt::dialog::Cancel)->isEnabled());
        EXPECT_EQ(bokser.tekster,
                  std::vector<std::string>{"kxOppdater: Programmet Kovla.exe/ZozoSkimra.exe kunne ikke startes"});
    }
    // A run that fails: its last line says so, "Lukk" ends the dialog.
    bokser.tekster.clear();
    // The server list still names Kart, whose archive is now gone. Annet.zip keeps a .zip file in
    // the folder, but one the list does not name.
    fs::remove(opp / "Kart.zip");
    skrivFil(opp / "Annet.zip", "x");
    // A new backup name, because the run above went through and has already used the first one.
    CkxOppdaterDlg dlg(prog / "ZozoSkimra", opp, prog / "Oppdatering" / "$$Backup20240601101500");
    dlg.show();
    ASSERT_TRUE(vent([&] { return !dlg.Opptatt(); }));
    const auto l = linjer(dlg.Liste());
    EXPECT_NE(std::find(l.begin(), l.end(), "Feil har oppstått, avbryter"), l.end()) << ::testing::PrintToString(l);
    // This is the map from the first run, whose update stood although the restart failed. The run
    // that failed changed nothing in it.
    EXPECT_EQ(lesFil(prog / "Kart" / "kart.dat"), "nytt kart");
    EXPECT_TRUE(dlg.isVisible());
    qobject_cast<QPushButton*>(dlg.item(plat::qt::dialog::Cancel))->click();
    EXPECT_FALSE(dlg.isVisible());

    // A backup folder that cannot be made: the reason, and "Lukk" enabled.
    skrivFil(tmp / "fil", "x");
    // tmp/fil is an ordinary file, so no folder can be made below it. This fails for root too,
    // which a permission bit would not do.
    CkxOppdaterDlg feil(prog / "ZozoSkimra", opp, tmp / "fil" / "backup");
    // The package's archive is there again, so a missing archive cannot be the reason. Its content
    // does not matter, as the run stops at the backup folder.
    skrivFil(opp / "Kart.zip", "x");
    feil.show();
    // Checked without waiting: the failure is found inside show() itself, so the dialog is already
    // idle when show() returns.
    EXPECT_FALSE(feil.Opptatt());
    EXPECT_TRUE(feil.item(plat::qt::dialog::Cancel)->isEnabled());
    EXPECT_EQ(linjer(feil.Liste()).back(), "Feil har oppstått, avbryter");
}

// The updater's exit code as a script that starts it sees it: 0 only for
// an update that went through and started the program again; every end
// after "Feil har oppstått, avbryter" (a backup folder that cannot be made,
// a package that cannot be installed), closed with "Lukk", is 1.
TEST_F(KxOppdater, EveryFailedUpdateEndsWithANonZeroCode) {
    programSomMerker();
    skrivFil(tmp / "fil", "x");
    // forbered runs just before the start, since a case changes the update folder and must not
    // disturb the one before it.
    struct Tilfelle {
        const char* navn;
        fs::path backup;
        std::function<void()> forbered;
        int kode;
    };
    // The order counts: the first case needs the update folder as it is, and the second then takes
    // the archive away for good.
    const Tilfelle tilfeller[] = {
        {"backup-katalog", tmp / "fil" / "backup", [] {}, 1},
        {"pakke", prog / "Oppdatering" / "$$Backup20240601101500",
         [&] {
             fs::remove(opp / "Kart.zip");
             skrivFil(opp / "Annet.zip", "x");
         },
         1},
    };
    const std::string fil = "\"" + (prog / "ZozoSkimra").string() + "\"";
    const fs::path egen = prog / "Oppdatering" / "kxOppdater";
    {
        SCOPED_TRACE("an update that goes through");
        // No timer is needed here, since a dialog that succeeds closes itself. If the update
        // failed, this call would stay in the open dialog.
        EXPECT_EQ(KjorOppdaterer({fil, opp.string(), (prog / "Oppdatering" / "$$Backup20240501101500").string()},
                                 egen),
                  0);
        EXPECT_EQ(lesFil(prog / "Kart" / "kart.dat"), "nytt kart");
        EXPECT_TRUE(vent([&] { return fs::exists(prog / "ZozoSkimra.startet"); }));
    }
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        t.forbered();
        std::vector<std::string> sist;
        // The user reads the lines and closes with "Lukk".
        QTimer bruker;
        QObject::connect(&bruker, &QTimer::timeout, [&] {
            auto* d = dynamic_cast<CkxOppdaterDlg*>(QApplication::activeModalWidget());
            // The click waits until the run has ended and the button is enabled. Earlier ticks
            // find no dialog, or a busy one, and do nothing.
            if (!d || d->Opptatt() || !d->item(plat::qt::dialog::Cancel)->isEnabled())
                return;
            // The lines are read before the click, because the dialog is gone once KjorOppdaterer
            // has returned.
            sist = linjer(d->Liste());
            qobject_cast<QPushButton*>(d->item(plat::qt::dialog::Cancel))->click();
        });
        bruker.start(20);
        EXPECT_EQ(KjorOppdaterer({fil, opp.string(), t.backup.string()}, egen), t.kode);
        bruker.stop();
        // Code 1 alone could also come from a start refused with a box. This line in the list
        // proves that the run began and failed in the dialog.
        EXPECT_NE(std::find(sist.begin(), sist.end(), "Feil har oppstått, avbryter"), sist.end())
            << ::testing::PrintToString(sist);
    }
}

TEST_F(KxOppdater, RestoreDialogListsAndRestoresNewestFirst) {
    // Stops the test if an update failed in the helper, since every line and file checked below
    // depends on both backups.
    ASSERT_NO_FATAL_FAILURE(toOppdateringer());
    EXPECT_EQ(lesFil(prog / "Kart" / "kart.dat"), "nyeste kart");
    // The prefix is right, but no 14 digits follow it, so this folder must not get a line.
    fs::create_directories(prog / "Oppdatering" / "$$BackupIkkeEnDatoHer");

    // Each line: when the update ran, and the version it replaced (the
    // backup's local list).
    CkxGjenopprettDlg dlg(prog / "ZozoSkimra");
    // The list shows the oldest first, although restoring goes the other way. The zone and the
    // fraction of the server's timestamp are gone: "2024-05-01T10:15:00.000+02:00" is shown as
    // 2024-05-01T10:15:00.
    EXPECT_EQ(linjer(dlg.Liste()),
              (std::vector<std::string>{"Oppdatert: 2024-05-01 10:15:00 - Versjon: 2024-01-01T00:00:00",
                                        "Oppdatert: 2024-06-01 12:00:00 - Versjon: 2024-05-01T10:15:00"}));
    dlg.show();

    // "Hent" without a choice does nothing.
    auto* hent = qobject_cast<QPushButton*>(dlg.item(plat::qt::dialog::Ok));
    hent->click();
    EXPECT_FALSE(dlg.Opptatt());
    EXPECT_EQ(dlg.Liste()->count(), 2);

    // The oldest chosen: both are restored, newest first.
    dlg.Liste()->item(0)->setSelected(true);
    // Choosing a line means going back to before that update, so every newer one is undone too.
    // The map goes from "nyeste kart" through "nytt kart" to "gammelt kart"; in the other order it
    // would end as "nytt kart".
    hent->click();
    ASSERT_TRUE(vent([&] { return !dlg.Opptatt(); }));
    EXPECT_EQ(bokser.tekster, std::vector<std::string>{"kxOppdater: Gjenoppretting avsluttet"});
    // Done as asked: the information icon.
    EXPECT_EQ(bokser.arter, std::vector<plat::NotifyKind>{plat::NotifyKind::Info});
    // The emptying of the list is waited for by itself, since it may come in a later event than
    // the end of the work.
    EXPECT_TRUE(vent([&] { return dlg.Liste()->count() == 0; })) << ::testing::PrintToString(linjer(dlg.Liste()));
    EXPECT_EQ(lesFil(prog / "Kart" / "kart.dat"), "gammelt kart");
    // A backup is used up when it has been restored, so its folder goes along with its line.
    EXPECT_FALSE(fs::exists(prog / "Oppdatering" / forste));
    EXPECT_FALSE(fs::exists(prog / "Oppdatering" / andre));
    EXPECT_TRUE(hent->isEnabled());
}

// A program of the folder started while the dialog is open (a copy of a
// real program, in the test's program folder) is found at "Hent": the box
// of the start names it and nothing is moved; once it has ended, "Hent"
// restores.
TEST_F(KxOppdater, HentFinnerEtProgramSomStartetMensDialogenVarApen) {
    ASSERT_NO_FATAL_FAILURE(toOppdateringer());
    CkxGjenopprettDlg dlg(prog / "ZozoSkimra");
    dlg.show();
    ASSERT_EQ(dlg.Liste()->count(), 2);

    // Placed in a package's subfolder, so the search must cover the whole tree below the program
    // folder and not just its top level.
    fs::copy_file("/bin/sleep", prog / "Kart" / "kartvisning");
    kjorbar(prog / "Kart" / "kartvisning");
    auto annet = plat::Process::spawn({(prog / "Kart" / "kartvisning").string(), "60"});
    ASSERT_TRUE(annet);
    // "Hent" looks once when it is clicked, so the process must be visible before the click.
    ASSERT_TRUE(vent([&] { return !KjorendeProgram(prog, plat::currentProcessId()).empty(); }));

    auto* hent = qobject_cast<QPushButton*>(dlg.item(plat::qt::dialog::Ok));
    dlg.Liste()->item(0)->setSelected(true);
    hent->click();
    if (const char* png = std::getenv("ZS_KXOPPDATER_HENT_PNG"))
        dlg.grab().save(QString::fromLocal8Bit(png));
    // Holds directly after the click: the search and its box are part of handling the click, and
    // no worker has been started.
    EXPECT_FALSE(dlg.Opptatt());
    EXPECT_EQ(bokser.tekster,
              std::vector<std::string>{"kxOppdater: " + oppdatering::tilUtf8(KjorendeProgramTekst(
                                                            {{prog / "Kart" / "kartvisning", 1}}))});
    // The box was compared with text from the updater's own function. This checks the path and the
    // count in plain words, independently of it.
    EXPECT_NE(bokser.tekster.front().find("- " + (prog / "Kart" / "kartvisning").string() + " (1)"),
              std::string::npos);
    EXPECT_EQ(lesFil(prog / "Kart" / "kart.dat"), "nyeste kart");
    EXPECT_TRUE(fs::exists(prog / "Kart" / "kartvisning"));
    EXPECT_TRUE(fs::exists(prog / "Oppdatering" / forste));
    EXPECT_TRUE(fs::exists(prog / "Oppdatering" / andre));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(hent->isEnabled());

    // The process must have ended completely before the next click, or "Hent" would find it again
    // and show the same box.
    annet->kill();
    annet->wait();
    bokser.tekster.clear();
    // The line chosen before the box is still selected, so the user only has to click again.
    hent->click();
    ASSERT_TRUE(vent([&] { return !dlg.Opptatt(); }));
    EXPECT_EQ(bokser.tekster, std::vector<std::string>{"kxOppdater: Gjenoppretting avsluttet"});
    EXPECT_EQ(lesFil(prog / "Kart" / "kart.dat"), "gammelt kart");
}

// An incomplete backup is no stop: it has a line of its own after the
// complete ones, saying what it lacks, and a restore goes past it.
TEST_F(KxOppdater, RestoreDialogListsTheCompleteBackupsAndNamesAnIncompleteOne) {
    ASSERT_NO_FATAL_FAILURE(toOppdateringer());
    // Dated between the two complete backups, so a list ordered by date alone would put it in the
    // middle. The checks below want it last.
    const fs::path ufullstendig = prog / "Oppdatering" / "$$Backup20240515000000";
    const fs::path hel = prog / "Oppdatering" / forste;
    // Takes parts from a real, complete backup, so each case lacks or spoils only what it means
    // to.
    const auto kopi = [&](const char* navn) { fs::copy_file(hel / navn, ufullstendig / navn); };
    struct Tilfelle {
        const char* hva;
        std::function<void()> lag;
        std::string mangel;
    };
    const Tilfelle tilfeller[] = {
        {"the updater's archive alone, as an editor left it",
         [&] { skrivFil(ufullstendig / "Oppdatering.zip", "x"); }, "mangler pakkeListeLokal.json"},
        {"no server list", [&] { kopi("pakkeListeLokal.json"); }, "mangler pakkeListeServer.json"},
        {"a local list that is not JSON",
         [&] {
             skrivFil(ufullstendig / "pakkeListeLokal.json", "{");
             kopi("pakkeListeServer.json");
         },
         "pakkeListeLokal.json: linje 1: "},
        {"the archive of a package it removed gone",
         [&] {
             // Hjelp stands in this local list but not in the server list, which has only Kart.
             // The update therefore removed it, and without its archive in the backup it could not
             // be put back.
             PakkeListe lokal;
             lokal.timestamp = u"2024-05-01T10:15:00";
             lokal.pakker = {{u"Kart", u"Kart", u"", true, {}}, {u"Hjelp", u"Hjelp", u"", false, {}}};
             ASSERT_TRUE(lokal.Skriv(ufullstendig / "pakkeListeLokal.json"));
             kopi("pakkeListeServer.json");
         },
         "mangler arkivet til pakke \"Hjelp\""},
        {"an update that never finished",
         [&] {
             // Both lists and the map's archive are there, so the empty Oppdatering.tmp by itself
             // is what makes this backup count as unfinished.
             kopi("pakkeListeLokal.json");
             kopi("pakkeListeServer.json");
             kopi("Kart.zip");
             skrivFil(ufullstendig / "Oppdatering.tmp", "");
         },
         "oppdateringen ble aldri fullført (Oppdatering.tmp finnes)"},
    };
    const std::vector<std::string> hele = {"Oppdatert: 2024-05-01 10:15:00 - Versjon: 2024-01-01T00:00:00",
                                           "Oppdatert: 2024-06-01 12:00:00 - Versjon: 2024-05-01T10:15:00"};
    const std::string linje = "Ufullstendig backup: 2024-05-15 00:00:00 - ";
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.hva);
        // Each case starts from an empty folder, as leftovers from the one before could hide what
        // it is meant to lack. A new dialog is made each time because the list is filled when it
        // is constructed.
        fs::remove_all(ufullstendig);
        fs::create_directories(ufullstendig);
        t.lag();
        CkxGjenopprettDlg dlg(prog / "ZozoSkimra");
        const std::vector<std::string> l = linjer(dlg.Liste());
        ASSERT_EQ(l.size(), 3u) << ::testing::PrintToString(l);
        EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 2), hele);
        // Only the beginning is compared, since more may follow, such as the JSON reader's
        // explanation after "linje 1: ".
        EXPECT_EQ(l[2].rfind(linje + t.mangel, 0), 0u) << l[2];
        EXPECT_TRUE(bokser.tekster.empty()) << ::testing::PrintToString(bokser.tekster);
    }

    // The oldest chosen: both complete ones are put back, newest first; the
    // incomplete one and its line stay.
    CkxGjenopprettDlg dlg(prog / "ZozoSkimra");
    dlg.show();
    // The line of an incomplete backup can be selected, but it stands for nothing that can be
    // restored, so "Hent" starts no work. The folder is still in the state the last case left.
    dlg.Liste()->item(2)->setSelected(true);
    auto* hent = qobject_cast<QPushButton*>(dlg.item(plat::qt::dialog::Ok));
    hent->click();
    EXPECT_FALSE(dlg.Opptatt());
    // The incomplete line must be deselected first, so that the oldest backup is the only choice.
    dlg.Liste()->clearSelection();
    dlg.Liste()->item(0)->setSelected(true);
    hent->click();
    ASSERT_TRUE(vent([&] { return !dlg.Opptatt(); }));
    EXPECT_TRUE(vent([&] { return dlg.Liste()->count() == 1; })) << ::testing::PrintToString(linjer(dlg.Liste()));
    EXPECT_EQ(linjer(dlg.Liste())[0].rfind(linje, 0), 0u);
    EXPECT_EQ(lesFil(prog / "Kart" / "kart.dat"), "gammelt kart");
    EXPECT_FALSE(fs::exists(prog / "Oppdatering" / forste));
    EXPECT_FALSE(fs::exists(prog / "Oppdatering" / andre));
    EXPECT_TRUE(fs::exists(ufullstendig));
    EXPECT_EQ(bokser.tekster, std::vector<std::string>{"kxOppdater: Gjenoppretting avsluttet"});
}

// Checks that an update start deals with what an earlier run left behind, whether files of no use
// or a record that must be played back or forward, and then starts the program without a box.
TEST_F(KxOppdater, TheStartPutsRightWhatARunCutShortLeftAndStartsTheProgram) {
    programSomMerker();
    const fs::path backup = prog / "Oppdatering" / "$$Backup20240501101500";
    const std::vector<std::string> argumenter = {"\"" + (prog / "ZozoSkimra").string() + "\"", opp.string(),
                                                 backup.string()};
    // The steps of a whole run, counted on a copy.
    int steg = 0;
    {
        // The counting run works on a copy, so the real folders still have the old map and no
        // backup when the cases begin.
        TempMappe kopi;
        fs::copy(tmp.sti(), kopi.sti(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        // The number is a step far beyond what the run reaches. The steps are counted and none of
        // them fails.
        oppdatering::SettStegfeil({1 << 30});
        cOppdatering o(kopi / "prog", kopi / "opp", kopi / "prog" / "Oppdatering" / "$$Backup20240501101500", nullptr);
        ASSERT_TRUE(o.Kjor());
        // Read before the failure setting is cleared on the next line, and used below to make the
        // very last step fail.
        steg = oppdatering::AntallSteg();
        oppdatering::SettStegfeil({});
    }
    struct Tilfelle {
        const char* hva;
        std::function<void()> etterlat;
        const char* kart;  // the map package after the start
    };
    const Tilfelle tilfeller[] = {
        {"a private folder of a run killed while it prepared",
         [&] { skrivFil(prog / "Oppdatering" / ".kxOppdater-Ab12Cd" / "innhold" / "stor.bin", std::string(1 << 20, 'x')); },
         "nytt kart"},
        {"a record half written", [&] { skrivFil(prog / "Oppdatering" / ".kxOppdater.journal-Xy12Zw.tmp", "kxOpp"); },
         "nytt kart"},
        // A disk that broke: the run could neither finish nor undo; the
        // start plays its record back, or forward once every rename was made.
        {"the record of a run that could not undo",
         [&] {
             // The run breaks off at its second step and cannot undo what it did, so its record
             // stays behind. Not every rename was made, so the start plays it back to "gammelt
             // kart".
             oppdatering::SettStegfeil({2, 0, EIO, false, true});
             cOppdatering o(prog, opp, backup, nullptr);
             o.Kjor();
             // The setting is shared by all runs in this process. Left on, it would also hit the
             // start that is being tested.
             oppdatering::SettStegfeil({});
         },
         "gammelt kart"},
        {"the record of a run that could not clean up",
         [&] {
             // The failure comes at the last counted step, when the new files are in place. The
             // run therefore still reports success, and only the cleaning up is left for the next
             // start.
             oppdatering::SettStegfeil({steg, 0, EIO, false, true});
             cOppdatering o(prog, opp, backup, nullptr);
             EXPECT_TRUE(o.Kjor());
             oppdatering::SettStegfeil({});
         },
         "nytt kart"},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.hva);
        std::error_code ec;
        // Brings the folder back to how it was before any update. The error code takes in that the
        // backup or the mark is not there in the first round.
        fs::remove_all(backup, ec);
        fs::remove(prog / "ZozoSkimra.startet", ec);
        skrivFil(prog / "Kart" / "kart.dat", "gammelt kart");
        t.etterlat();
        bokser.tekster.clear();
        EXPECT_EQ(KjorOppdaterer(argumenter, prog / "Oppdatering" / "kxOppdater"), 0);
        EXPECT_TRUE(bokser.tekster.empty()) << ::testing::PrintToString(bokser.tekster);
        // After an undone run the map is the old one although the start gives 0: such a start puts
        // the folder right and starts the program, but does not make the update as well.
        EXPECT_EQ(lesFil(prog / "Kart" / "kart.dat"), t.kart);
        EXPECT_TRUE(vent([&] { return fs::exists(prog / "ZozoSkimra.startet"); }));
        // Neither the private folder, the half-written record nor the journal may be left behind.
        EXPECT_TRUE(rester(prog).empty()) << ::testing::PrintToString(rester(prog));
    }
}

TEST_F(KxOppdater, AStartWhileARunHoldsTheFolderOrWithABrokenRecordStopsWithABox) {
    programSomMerker();
    const fs::path egen = prog / "Oppdatering" / "kxOppdater";
    const fs::path journal = oppdatering::JournalSti(prog);
    {
        // A run that works: its lock is held, its record there.
        oppdatering::Bytte annen(prog);
        std::string feil;
        // Preparing takes the folder's lock and writes the record, just as a run at work would
        // have done. Both last until annen goes out of scope.
        ASSERT_TRUE(annen.Forbered(prog / "Oppdatering" / "$$Backup20240501101500", true, {}, feil)) << feil;
        // The lock stops the restore as well as the update, with the same box, so neither can work
        // in a folder where the other is busy.
        for (const std::vector<std::string>& argumenter :
             {std::vector<std::string>{}, {"\"" + (prog / "ZozoSkimra").string() + "\"", opp.string(), "x"}}) {
            bokser.tekster.clear();
            EXPECT_EQ(KjorOppdaterer(argumenter, egen), 1);
            EXPECT_EQ(bokser.tekster, std::vector<std::string>{"kxOppdater: En annen oppdatering eller gjenoppretting "
                                                               "pågår i " +
                                                               prog.string() + ".\n\nAvbryter!"});
        }
        // The refused starts must not take the record for one left by a run cut short, since the
        // run that owns it still needs it.
        EXPECT_TRUE(fs::exists(journal));
    }
    // Leaving the block ended the prepared exchange, which took its record with it. The unreadable
    // one below is thus alone in the folder.
    EXPECT_FALSE(fs::exists(journal));
    // A record that cannot be read is kept, and said so.
    skrivFil(journal, "tull\n");
    bokser.tekster.clear();
    EXPECT_EQ(KjorOppdaterer({}, egen), 1);
    ASSERT_EQ(bokser.tekster.size(), 1u);
    // The box must begin with the journal's path and the line that could not be read, so that the
    // user can find the file.
    EXPECT_EQ(bokser.tekster[0].rfind("kxOppdater: En oppdatering som ble avbrutt, kunne verken fullføres eller "
                                      "tilbakestilles:\n\n" +
                                          journal.string() + ": ugyldig linje i journalen: tull",
                                      0),
              0u)
        << bokser.tekster[0];
    // The record is all there is to tell what the broken run did, so a start that cannot read it
    // leaves it unchanged.
    EXPECT_EQ(lesFil(journal), "tull\n");
    EXPECT_EQ(lesFil(prog / "Kart" / "kart.dat"), "gammelt kart");
    EXPECT_FALSE(fs::exists(prog / "ZozoSkimra.startet"));
}

TEST_F(KxOppdater, RestoreProgressLinesFollowTheBackupsInTheOrderTheyHappen) {
    ASSERT_NO_FATAL_FAILURE(toOppdateringer());
    // The newest backup's archive would write outside its folder.
    lagPythonZip(prog / "Oppdatering" / andre / "Kart.zip", {{"../ut.txt", "ut"}});
    CkxGjenopprettDlg dlg(prog / "ZozoSkimra");
    dlg.show();
    // The oldest is chosen, so both backups are to be restored, beginning with the newest, whose
    // archive is the bad one.
    dlg.Liste()->item(0)->setSelected(true);
    qobject_cast<QPushButton*>(dlg.item(plat::qt::dialog::Ok))->click();
    ASSERT_TRUE(vent([&] { return !dlg.Opptatt(); }));
    // The end of a restore that failed comes with the warning icon.
    EXPECT_EQ(bokser.tekster, std::vector<std::string>{"kxOppdater: Gjenoppretting avsluttet"});
    EXPECT_EQ(bokser.arter, std::vector<plat::NotifyKind>{plat::NotifyKind::Warning});
    // Progress lines are added below the backups and do not replace them. The older backup has no
    // line of its own, because the restore stops at the first that fails.
    const std::vector<std::string> ventet = {
        "Oppdatert: 2024-05-01 10:15:00 - Versjon: 2024-01-01T00:00:00",
        "Oppdatert: 2024-06-01 12:00:00 - Versjon: 2024-05-01T10:15:00",
        "Utpakking av Kart.zip - feilet (sti med \"..\": ../ut.txt)",
        "Gjenoppretting feilet - backup-katalogen beholdes, " + (prog / "Oppdatering" / andre).string(),
    };
    EXPECT_EQ(linjer(dlg.Liste()), ventet);
    // Nothing was put back, neither the newest nor the older one over it.
    EXPECT_EQ(lesFil(prog / "Kart" / "kart.dat"), "nyeste kart");
    EXPECT_TRUE(fs::exists(prog / "Oppdatering" / forste));
    // This is where "../ut.txt" would end up if it were unpacked from the package folder
    // prog/Kart.
    EXPECT_FALSE(fs::exists(prog / "ut.txt"));

    // A progress line chosen stands for no backup: "Hent" does nothing.
    bokser.tekster.clear();
    dlg.Liste()->clearSelection();
    dlg.Liste()->item(2)->setSelected(true);
    qobject_cast<QPushButton*>(dlg.item(plat::qt::dialog::Ok))->click();
    EXPECT_FALSE(dlg.Opptatt());
    EXPECT_TRUE(bokser.tekster.empty());
}

// Looks at the built program file itself, since where the loader finds its libraries is settled
// when it is linked.
TEST_F(KxOppdater, TheUpdaterFindsTheSuitesLibrariesInItsOwnFolderOnly) {
    const fs::path oppdaterer = fs::path(ZS_BINDIR) / "Oppdatering" / "kxOppdater";
    std::string ut;
    ASSERT_EQ(kjor({"/usr/bin/readelf", "-d", oppdaterer.string()}, {}, &ut), 0) << ut;
    // The loader puts the program's own folder in place of $ORIGIN, so the updater can be moved
    // with its libraries beside it.
    EXPECT_NE(ut.find("Library runpath: [$ORIGIN]"), std::string::npos) << ut;
    // RUNPATH does not contain the letters RPATH, so this finds only the older entry, which the
    // loader would search before LD_LIBRARY_PATH.
    EXPECT_EQ(ut.find("RPATH"), std::string::npos) << ut;
    // Every library of the suite it loads is its own copy.
    ASSERT_EQ(kjor({"/usr/bin/ldd", oppdaterer.string()}, {}, &ut), 0) << ut;
    EXPECT_NE(ut.find((oppdaterer.parent_path() / "libplatform_base.so").string()), std::string::npos) << ut;
    std::istringstream linjer(ut);
    // In "liba.so => /b/liba.so (0x1)" the path begins three characters after the arrow's start
    // and ends before " (", which gives /b/liba.so, whose folder is then compared.
    for (std::string l; std::getline(linjer, l);) {
        const size_t pil = l.find("=> ");
        // Lines without an arrow name no file that was looked up, and paths outside the build
        // folder belong to the system. Neither says anything about the suite's libraries.
        if (pil == std::string::npos || l.find(ZS_BINDIR) == std::string::npos)
            continue;
        EXPECT_EQ(fs::path(l.substr(pil + 3, l.find(" (") - pil - 3)).parent_path(), oppdaterer.parent_path()) << l;
    }
}

} // namespace
