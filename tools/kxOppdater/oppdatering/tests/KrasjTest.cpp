// An update killed, or failing, at every step of its way, over an installed
// tree (the program, the suite's libraries in the top level, the updater
// with its own copies of them in Oppdatering/): once the updater (the real
// program, started again as the editor starts it) or the start the editor
// shares with it has played the record, the program folder holds the old
// installation or the new one, never anything between; the program is
// started, and the backup of an update that went through restores the old.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "Bytte.h"
#include "Gjenoppretting.h"
#include "Oppdatering.h"
#include "OppdateringTestHjelp.h"
#include "PakkeListe.h"

using namespace oppdateringtest;

namespace {

constexpr const char* kBackup = "$$Backup20240501101500";

// Every entry below rot: "name/" a folder, "name -> target" a link,
// "name=content" a file; the updater's folder is left out.
std::vector<std::string> tre(const fs::path& rot) {
    std::vector<std::string> v;
    for (auto it = fs::recursive_directory_iterator(rot); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = it->path().lexically_relative(rot).string();
        if (rel == "Oppdatering") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_symlink())
            v.push_back(rel + " -> " + fs::read_symlink(it->path()).string());
        else if (it->is_directory())
            v.push_back(rel + "/");
        else
            v.push_back(rel + "=" + lesFil(it->path()));
    }
    std::sort(v.begin(), v.end());
    return v;
}

// The program file: a script that says which version started.
std::string program(const std::string& versjon, const fs::path& merke) {
    return "#!/bin/sh\necho " + versjon + " >> '" + merke.string() + "'\n";
}

void kjorbarFil(const fs::path& p) {
    fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
                    fs::perm_options::replace);
}

class Krasj : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bokserForMal = std::make_unique<Bokser>();
        mal = std::make_unique<TempMappe>();
        const fs::path prog = *mal / "prog";
        const fs::path opp = *mal / "opp";
        const fs::path merke = *mal / "startet";
        merkeSti = merke;
        skrivFil(prog / "Kovla", program("gammel", merke));
        kjorbarFil(prog / "Kovla");
        skrivFil(prog / "libplatform_base.so", "gammel base");
        skrivFil(prog / "libplatform_qt.so", "gammel qt");
        skrivFil(prog / "data.txt", "gammel data");
        skrivFil(prog / "gammel.txt", "bare gammel");
        fs::create_symlink("data.txt", prog / "lenke");
        skrivFil(prog / "unins000.dat", "avinstallering");
        skrivFil(prog / "Bds" / "sym.txt", "gammelt symbol");
        skrivFil(prog / "Kart" / "kart.dat", "gammelt kart");
        skrivFil(prog / "Kart" / "under" / "mer.dat", "mer");
        skrivFil(prog / "Hjelp" / "hjelp.txt", "hjelp");
        // The updater as installed: its own copies of the suite's libraries
        // beside it, and files that tell its version.
        oppdatererMed(prog / "Oppdatering", "gammel");

        PakkeListe lokal;
        lokal.timestamp = u"2024-01-01T00:00:00";
        lokal.pakker = {{u"Hoved", u"", u"", true, {}},
                        {u"Kart", u"Kart", u"", true, {}},
                        {u"Hjelp", u"Hjelp", u"", false, {}},
                        {u"Oppdatering", u"Oppdatering", u"", false, {}}};
        fs::create_directories(opp);
        ASSERT_TRUE(lokal.Skriv(opp / "pakkeListeLokal.json"));
        fs::copy_file(opp / "pakkeListeLokal.json", prog / "Oppdatering" / "Versjon.json");

        const auto pakke = [&](const std::string& navn, const std::vector<std::pair<std::string, std::string>>& filer) {
            const fs::path kilde = *mal / "kilder" / navn;
            for (const auto& [fil, innhold] : filer)
                skrivFil(kilde / fil, innhold);
            if (navn == "Hoved")
                kjorbarFil(kilde / "Kovla");
            if (navn == "Oppdatering")
                oppdatererMed(kilde, "ny");
            lagZip(kilde, opp / (navn + ".zip"), true);
            return oppdatering::tilU16(sha256(opp / (navn + ".zip")));
        };
        PakkeListe server;
        server.timestamp = u"2024-05-01T10:15:00.000+02:00";
        server.pakker = {{u"Hoved", u"",
                          pakke("Hoved", {{"Kovla", program("ny", merke)},
                                          {"libplatform_base.so", "ny base"},
                                          {"libplatform_qt.so", "ny qt"},
                                          {"data.txt", "ny data"},
                                          {"ny.txt", "ny"}}),
                          true, {}},
                         {u"Kart", u"Kart", pakke("Kart", {{"kart.dat", "nytt kart"}}), true, {}},
                         {u"Ny", u"Ny", pakke("Ny", {{"ny.txt", "helt ny"}}), true, {}},
                         {u"Oppdatering", u"Oppdatering", pakke("Oppdatering", {}), true, {}}};
        ASSERT_TRUE(server.Skriv(opp / "pakkeListeServer.json"));
        egenPakke = server.pakker.back();
        oppdatererGammel = oppdaterer(prog / "Oppdatering");
        oppdatererNy = oppdaterer(*mal / "kilder" / "Oppdatering");
        ASSERT_NE(oppdatererGammel, oppdatererNy);

        gammelt = tre(prog);
        nytt = {"Bds/", "Bds/sym.txt=gammelt symbol", "Kart/", "Kart/kart.dat=nytt kart", "Kovla=" + program("ny", merke),
                "Ny/", "Ny/ny.txt=helt ny", "data.txt=ny data", "libplatform_base.so=ny base",
                "libplatform_qt.so=ny qt", "ny.txt=ny", "unins000.dat=avinstallering"};
        std::sort(nytt.begin(), nytt.end());
        gammelVersjon = lesFil(opp / "pakkeListeLokal.json");
        nyVersjon = lesFil(opp / "pakkeListeServer.json");

        malOppdatert = std::make_unique<TempMappe>();
        fs::copy(mal->sti(), malOppdatert->sti(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        cOppdatering o(*malOppdatert / "prog", *malOppdatert / "opp", *malOppdatert / "prog" / "Oppdatering" / kBackup,
                       nullptr);
        ASSERT_TRUE(o.Kjor());
        ASSERT_EQ(tre(*malOppdatert / "prog"), nytt);
    }
    static void TearDownTestSuite() {
        malOppdatert.reset();
        mal.reset();
        bokserForMal.reset();
    }

    // The updater's files: the real program and its own copies of the
    // suite's libraries, a file that says which it is and one of its own.
    static void oppdatererMed(const fs::path& mappe, const std::string& versjon) {
        kopierOppdaterer(mappe);
        skrivFil(mappe / "merke.txt", versjon + " oppdaterer");
        skrivFil(mappe / (versjon + "-oppdaterer.txt"), "bare " + versjon);
    }

    // The files of the updater's folder ("name=content" for the texts), its
    // version file, backups and what runs leave there aside.
    static std::vector<std::string> oppdaterer(const fs::path& mappe) {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(mappe)) {
            const std::string navn = e.path().filename().string();
            if (e.is_directory() || navn == "Versjon.json" || navn.rfind(".kxOppdater", 0) == 0 ||
                navn == "kxOppdater.journal")
                continue;
            v.push_back(e.path().extension() == ".txt" ? navn + "=" + lesFil(e.path()) : navn);
        }
        std::sort(v.begin(), v.end());
        return v;
    }

    // The editor's update of the updater, as its dialog's thread runs it.
    bool oppdaterOppdaterer(std::string* feil = nullptr) {
        cOppdatering o(prog, opp, backup, nullptr);
        std::string grunn;
        const bool ok = o.OppdaterOppdaterer(egenPakke, grunn);
        if (feil)
            *feil = grunn;
        return ok;
    }

    // The updater's folder holds the old updater or the new one, with the
    // version file it had and nothing left of the run, and the updater
    // there starts. True for the new one.
    bool erHelOppdaterer() {
        const std::vector<std::string> naa = oppdaterer(prog / "Oppdatering");
        const bool ny = naa == oppdatererNy;
        EXPECT_TRUE(ny || naa == oppdatererGammel) << ::testing::PrintToString(naa);
        EXPECT_EQ(lesFil(prog / "Oppdatering" / "Versjon.json"), gammelVersjon);
        EXPECT_TRUE(rester(prog).empty()) << ::testing::PrintToString(rester(prog));
        std::string ut;
        EXPECT_EQ(kjor({(prog / "Oppdatering" / "kxOppdater").string(), "--version"}, {}, &ut), 0) << ut;
        EXPECT_NE(ut.find("Installert versjon: 2024-01-01T00:00:00"), std::string::npos) << ut;
        return ny;
    }

    // The update that follows, by the updater in place started as the
    // editor starts it: the program is new, its backup holds the updater
    // as it was before the editor's update, with the lists, and puts the
    // old program back.
    void oppdaterOgGjenopprett() {
        ASSERT_NO_FATAL_FAILURE(startOppdatererIgjen());
        ASSERT_TRUE(fs::exists(backup / "Oppdatering.zip"));
        const std::vector<std::string> arkiv = medlemmer(backup / "Oppdatering.zip");
        EXPECT_NE(std::find(arkiv.begin(), arkiv.end(), "gammel-oppdaterer.txt"), arkiv.end())
            << ::testing::PrintToString(arkiv);
        EXPECT_FALSE(fs::exists(ForrigeOppdatererArkiv(opp)));
        EXPECT_TRUE(erHel(true));
    }

    // A fresh copy of the installation and the update folder (updated, with
    // its backup, for oppdatert).
    void nyKopi(bool oppdatert = false) {
        kopi = std::make_unique<TempMappe>();
        const fs::path fra = oppdatert ? malOppdatert->sti() : mal->sti();
        fs::copy(fra, kopi->sti(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        prog = *kopi / "prog";
        opp = *kopi / "opp";
        backup = prog / "Oppdatering" / kBackup;
        std::error_code ec;
        fs::remove(merkeSti, ec);
        // The editor brought the updater up to date before: its archive of
        // the old one waits for the update's backup folder.
        if (medForrige) {
            fs::create_directories(ForrigeOppdatererArkiv(opp).parent_path());
            fs::copy_file(opp / "Kart.zip", ForrigeOppdatererArkiv(opp));
        }
    }

    // The update as the updater's worker runs it (or what hva does
    // instead), in a child process with the step setting; the child's end
    // (the signal that killed it, or 0 when the run went through, 1 when it
    // failed).
    int kjorIBarn(const oppdatering::Stegfeil& steg, const std::function<bool()>& hva = {}) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            oppdatering::SettStegfeil(steg);
            bool ok = false;
            try {
                if (hva) {
                    ok = hva();
                } else {
                    cOppdatering o(prog, opp, backup, nullptr);
                    ok = o.Kjor();
                }
            } catch (...) {
            }
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }

    // The updater started again as the editor starts it, from its place.
    void startOppdatererIgjen() {
        plat::SpawnOptions valg;
        valg.extraEnv = {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + (*kopi / "config").string(),
                         "XDG_DATA_HOME=" + (*kopi / "data").string()};
        valg.stdoutFile = *kopi / "ut.txt";
        valg.stderrFile = *kopi / "feil.txt";
        std::string feil;
        auto p = plat::Process::spawn({(prog / "Oppdatering" / "kxOppdater").string(),
                                       "\"" + (prog / "Kovla").string() + "\"", opp.string(), backup.string()},
                                      valg, &feil);
        ASSERT_TRUE(p) << feil;
        const auto kode = p->wait(120000);
        if (!kode) {
            p->kill(SIGKILL);
            p->wait();
        }
        ASSERT_EQ(kode, 0) << lesFil(*kopi / "feil.txt");
    }

    // The program folder is the old installation or the new one, with its
    // version file, nothing is left of the run, and the backup of a new one
    // restores the old. True for the new one.
    bool erHel(bool startet) {
        const std::vector<std::string> naa = tre(prog);
        const bool ny = naa == nytt;
        EXPECT_TRUE(ny || naa == gammelt) << ::testing::PrintToString(naa);
        EXPECT_EQ(lesFil(prog / "Oppdatering" / "Versjon.json"), ny ? nyVersjon : gammelVersjon);
        EXPECT_TRUE(rester(prog).empty()) << ::testing::PrintToString(rester(prog));
        if (startet) {
            // The updater started the program, of the version that is there.
            for (int i = 0; i < 3000 && lesFil(merkeSti).empty(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_EQ(lesFil(merkeSti), ny ? "ny\n" : "gammel\n");
        }
        if (!ny) {
            EXPECT_FALSE(fs::exists(backup));
            return false;
        }
        EXPECT_TRUE(KontrollerBackup(backup));
        if (medForrige) {
            EXPECT_EQ(lesFil(backup / "Oppdatering.zip"), lesFil(opp / "Kart.zip"));
        }
        cGjenoppretting g(prog, {kBackup}, nullptr);
        EXPECT_TRUE(g.KontrollerBackuper());
        EXPECT_TRUE(g.Gjenopprett());
        EXPECT_EQ(tre(prog), gammelt);
        EXPECT_EQ(lesFil(prog / "Oppdatering" / "Versjon.json"), gammelVersjon);
        EXPECT_FALSE(fs::exists(backup));
        EXPECT_TRUE(rester(prog).empty()) << ::testing::PrintToString(rester(prog));
        return true;
    }

    // The steps a whole run takes (the update's, or what hva does).
    int antallSteg(bool utenOmbytting, const std::function<bool()>& hva = {}) {
        nyKopi();
        oppdatering::SettStegfeil({1 << 30, 0, EIO, utenOmbytting});
        if (hva) {
            EXPECT_TRUE(hva());
        } else {
            cOppdatering o(prog, opp, backup, nullptr);
            EXPECT_TRUE(o.Kjor());
        }
        const int n = oppdatering::AntallSteg();
        oppdatering::SettStegfeil({});
        return n;
    }

    static inline std::unique_ptr<Bokser> bokserForMal;
    static inline std::unique_ptr<TempMappe> mal, malOppdatert;
    static inline fs::path merkeSti;
    static inline std::vector<std::string> gammelt, nytt, oppdatererGammel, oppdatererNy;
    static inline PakkeInfo egenPakke;
    static inline std::string gammelVersjon, nyVersjon;
    std::unique_ptr<TempMappe> kopi;
    fs::path prog, opp, backup;
    bool medForrige = false;
};

TEST_F(Krasj, AnUpdateKilledAtAnyStepLeavesTheOldOrTheNewAndTheUpdaterStartsIt) {
    medForrige = true;
    for (const bool utenOmbytting : {false, true}) {
        const int steg = antallSteg(utenOmbytting);
        ASSERT_GT(steg, 20);
        int gamle = 0, nye = 0;
        for (int n = 1; n <= steg; ++n) {
            SCOPED_TRACE((utenOmbytting ? "moved aside and in, killed at step " : "swapped, killed at step ") +
                         std::to_string(n));
            nyKopi();
            ASSERT_EQ(kjorIBarn({0, n, EIO, utenOmbytting}), 128 + SIGKILL);
            // Every second row the start that the editor shares, the others
            // the updater itself.
            if (n % 2 == 0) {
                startOppdatererIgjen();
            } else {
                std::string hva;
                const oppdatering::Avbrutt a = oppdatering::SpillAvbruttBytte(prog, hva);
                EXPECT_TRUE(a == oppdatering::Avbrutt::Fullfort || a == oppdatering::Avbrutt::Tilbakestilt ||
                            a == oppdatering::Avbrutt::Ingen)
                    << hva;
                // What a run killed before its record left, goes at the updater's start.
                if (a == oppdatering::Avbrutt::Ingen)
                    oppdatering::FjernGamlePrivatmapper(prog);
            }
            (erHel(n % 2 == 0) ? nye : gamle)++;
        }
        // Both ends were met: killed before the switch and within it.
        EXPECT_GT(gamle, 0);
        EXPECT_GT(nye, 0);
    }
}

TEST_F(Krasj, AStepThatFailsLeavesTheOldAndWhatItsUndoLeftIsFinishedAtTheNextStart) {
    for (const bool utenOmbytting : {false, true}) {
        const int steg = antallSteg(utenOmbytting);
        for (int n = 1; n <= steg; ++n) {
            SCOPED_TRACE((utenOmbytting ? "moved aside and in, step " : "swapped, step ") + std::to_string(n) +
                         " fails");
            nyKopi();
            oppdatering::SettStegfeil({n, 0, ENOSPC, utenOmbytting});
            bool ok = false;
            {
                cOppdatering o(prog, opp, backup, nullptr);
                ok = o.Kjor();
            }
            oppdatering::SettStegfeil({});
            // A step after the last rename fails only the clean-up, which
            // the next start finishes.
            std::string hva;
            const oppdatering::Avbrutt a = oppdatering::SpillAvbruttBytte(prog, hva);
            EXPECT_NE(a, oppdatering::Avbrutt::Feilet) << hva;
            EXPECT_EQ(erHel(false), ok);

            // Killed a few steps after the failure, while the run undoes.
            nyKopi();
            const int kode = kjorIBarn({n, n + 2, ENOSPC, utenOmbytting});
            EXPECT_TRUE(kode == 0 || kode == 1 || kode == 128 + SIGKILL) << kode;
            EXPECT_NE(oppdatering::SpillAvbruttBytte(prog, hva), oppdatering::Avbrutt::Feilet) << hva;
            oppdatering::FjernGamlePrivatmapper(prog);
            erHel(false);

            // Every step from this one on fails, the undo's too (a disk that
            // broke): what is left, the next start puts right.
            nyKopi();
            oppdatering::SettStegfeil({n, 0, EIO, utenOmbytting, true});
            {
                cOppdatering o(prog, opp, backup, nullptr);
                o.Kjor();
            }
            oppdatering::SettStegfeil({});
            EXPECT_NE(oppdatering::SpillAvbruttBytte(prog, hva), oppdatering::Avbrutt::Feilet) << hva;
            oppdatering::FjernGamlePrivatmapper(prog);
            erHel(false);
        }
    }
}

TEST_F(Krasj, ARestoreKilledAtAnyStepLeavesTheNewOrTheRestored) {
    for (const bool utenOmbytting : {false, true}) {
        nyKopi(true);
        oppdatering::SettStegfeil({1 << 30, 0, EIO, utenOmbytting});
        {
            cGjenoppretting g(prog, {kBackup}, nullptr);
            ASSERT_TRUE(g.Gjenopprett());
        }
        const int steg = oppdatering::AntallSteg();
        oppdatering::SettStegfeil({});
        int gamle = 0, nye = 0;
        for (int n = 1; n <= steg; ++n) {
            SCOPED_TRACE((utenOmbytting ? "moved aside and in, killed at step " : "swapped, killed at step ") +
                         std::to_string(n));
            nyKopi(true);
            ASSERT_EQ(kjorIBarn({0, n, EIO, utenOmbytting},
                                [&] {
                                    cGjenoppretting g(prog, {kBackup}, nullptr);
                                    return g.Gjenopprett();
                                }),
                      128 + SIGKILL);
            std::string hva;
            EXPECT_NE(oppdatering::SpillAvbruttBytte(prog, hva), oppdatering::Avbrutt::Feilet) << hva;
            oppdatering::FjernGamlePrivatmapper(prog);
            (erHel(false) ? nye : gamle)++;
        }
        EXPECT_GT(gamle, 0);
        EXPECT_GT(nye, 0);
    }
}

// The updater cannot start while its own files are half switched (a name
// may be missing, its libraries of two versions): the editor's start, which
// runs from the top level, plays the record.
TEST_F(Krasj, TheEditorsUpdateOfTheUpdaterKilledAtAnyStepLeavesTheOldOrTheNewUpdater) {
    for (const bool utenOmbytting : {false, true}) {
        const int steg = antallSteg(utenOmbytting, [&] { return oppdaterOppdaterer(); });
        ASSERT_GT(steg, 8);
        int gamle = 0, nye = 0;
        for (int n = 1; n <= steg; ++n) {
            SCOPED_TRACE((utenOmbytting ? "moved aside and in, killed at step " : "swapped, killed at step ") +
                         std::to_string(n));
            nyKopi();
            ASSERT_EQ(kjorIBarn({0, n, EIO, utenOmbytting}, [&] { return oppdaterOppdaterer(); }), 128 + SIGKILL);
            std::string hva;
            const oppdatering::Avbrutt a = oppdatering::SpillAvbruttBytte(prog, hva);
            EXPECT_NE(a, oppdatering::Avbrutt::Feilet) << hva;
            EXPECT_NE(a, oppdatering::Avbrutt::Opptatt) << hva;
            if (a == oppdatering::Avbrutt::Ingen)
                oppdatering::FjernGamlePrivatmapper(prog);
            const bool ny = erHelOppdaterer();
            (ny ? nye : gamle)++;
            // The editor tries again, and then the update goes through.
            std::string feil;
            if (!ny) {
                ASSERT_TRUE(oppdaterOppdaterer(&feil)) << feil;
            }
            oppdaterOgGjenopprett();
        }
        EXPECT_GT(gamle, 0);
        EXPECT_GT(nye, 0);
    }
}

TEST_F(Krasj, TheEditorsUpdateOfTheUpdaterFailingAtAnyStepLeavesTheOldUpdaterOrARecordThatPutsItRight) {
    for (const bool utenOmbytting : {false, true}) {
        const int steg = antallSteg(utenOmbytting, [&] { return oppdaterOppdaterer(); });
        for (int n = 1; n <= steg; ++n) {
            for (const bool ogSenere : {false, true}) {
                SCOPED_TRACE((utenOmbytting ? "moved aside and in, " : "swapped, ") + std::string("step ") +
                             std::to_string(n) + (ogSenere ? " and every one after it fail" : " fails"));
                nyKopi();
                oppdatering::SettStegfeil({n, 0, ENOSPC, utenOmbytting, ogSenere});
                std::string feil;
                const bool ok = oppdaterOppdaterer(&feil);
                oppdatering::SettStegfeil({});
                EXPECT_EQ(ok, feil.empty()) << feil;
                // A step after the last rename fails the clean-up only, which
                // the next start finishes; a failed undo the same.
                std::string hva;
                EXPECT_NE(oppdatering::SpillAvbruttBytte(prog, hva), oppdatering::Avbrutt::Feilet) << hva;
                oppdatering::FjernGamlePrivatmapper(prog);
                const bool ny = erHelOppdaterer();
                if (!ogSenere) {
                    EXPECT_EQ(ny, ok);
                    // What a failed update made is gone with it.
                    EXPECT_EQ(fs::exists(ForrigeOppdatererArkiv(opp)), ok);
                }
            }
        }
    }
}

TEST_F(Krasj, ALinkPlantedWhileARunWasCutShortIsNeverFollowed) {
    // Killed once the switch is written down, before its first rename.
    int n = 1;
    for (;; ++n) {
        nyKopi();
        ASSERT_EQ(kjorIBarn({0, n}), 128 + SIGKILL);
        if (lesFil(oppdatering::JournalSti(prog)).find("fase bytter") != std::string::npos)
            break;
        ASSERT_LT(n, 100);
    }
    // The backup folder, where the switch moves its archives first, is
    // swapped for a link to a folder outside.
    const fs::path ute = *kopi / "ute";
    fs::rename(backup, ute);
    fs::create_directory_symlink(ute, backup);
    const std::vector<std::string> uteFor = innhold(ute);
    std::string hva;
    EXPECT_EQ(oppdatering::SpillAvbruttBytte(prog, hva), oppdatering::Avbrutt::Tilbakestilt) << hva;
    EXPECT_EQ(innhold(ute), uteFor);
    EXPECT_EQ(tre(prog), gammelt);
    EXPECT_EQ(lesFil(prog / "Oppdatering" / "Versjon.json"), gammelVersjon);
    EXPECT_TRUE(rester(prog).empty()) << ::testing::PrintToString(rester(prog));
}

} // namespace
