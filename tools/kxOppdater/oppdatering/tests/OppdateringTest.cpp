// Update runs and restores over a real installation folder, with package
// archives made by 7-Zip and check sums from sha256sum.
#include <gtest/gtest.h>

#include <functional>

#include "Arkiv.h"
#include "Bytte.h"
#include "Gjenoppretting.h"
#include "Oppdatering.h"
#include "OppdateringTestHjelp.h"
#include "PakkeListe.h"

using namespace oppdateringtest;

namespace {

// The digits read as 2024-05-01 10:15:00, the moment of the server list's timestamp below.
// OnlyCompleteBackupsAreRestored gives its second backup a name one month later.
constexpr const char* kBackup = "$$Backup20240501101500";

// Every test gets a program folder, an update folder and packages of its own under a fresh
// temporary folder, so tests may spoil them freely. A test changes an archive or a list, runs
// kjorOppdatering and compares the program folder with for_.
class OppdateringKjoring : public ::testing::Test {
public:
    // The order matters: the archives must exist before the server list can take their check sums,
    // and for_ is taken last. gtest's ASSERT macros contain a return and cannot stand in a
    // constructor, hence EXPECT here; skrivServer is a void method and may use ASSERT.
    OppdateringKjoring() {
        lagProgramKatalog(prog);
        fs::create_directories(opp);
        skrivFil(prog / "lib.so", "gammel lib");
        skrivFil(prog / "unins000.dat", "avinstallering");
        skrivFil(prog / "Kart" / "kart.dat", "gammelt kart");
        skrivFil(prog / "Kart" / "under" / "mer.dat", "mer");
        skrivFil(prog / "Hjelp" / "hjelp.txt", "hjelp");
        // Plain text in place of a program: the package made below brings "oppdaterer 2", so the
        // content tells whether a run touched this file. Tests that must start the updater put the
        // real one into the package.
        skrivFil(prog / "Oppdatering" / "kxOppdater", "oppdaterer 1");

        // Installed: Hoved and Kart are replaced, Hjelp is dropped, the
        // updater's own package is never touched.
        lokal.timestamp = u"2024-01-01T00:00:00";
        // Hoved has an empty folder name, which stands for the program folder itself. Only Hjelp
        // is handled while a run reads this list; Hoved and Kart come up when it reads the server
        // list.
        lokal.pakker = {{u"Hoved", u"", u"", true, {}},
                        {u"Kart", u"Kart", u"", true, {}},
                        {u"Hjelp", u"Hjelp", u"", false, {}},
                        {u"Oppdatering", u"Oppdatering", u"", false, {}}};
        EXPECT_TRUE(lokal.Skriv(opp / "pakkeListeLokal.json"));
        // The installed version file is a byte for byte copy of the local list. The tests
        // therefore tell which version is installed by comparing Versjon.json with one list or the
        // other.
        fs::copy_file(opp / "pakkeListeLokal.json", prog / "Oppdatering" / "Versjon.json");

        pakke("Hoved", {{"ZozoSkimra", "program 2"}, {"lib.so", "ny lib"}});
        pakke("Kart", {{"kart.dat", "nytt kart"}});
        pakke("Ny", {{"ny.txt", "ny"}});
        pakke("Oppdatering", {{"kxOppdater", "oppdaterer 2"}});
        server.timestamp = u"2024-05-01T10:15:00.000+02:00";
        // The updater's package is spelled in capitals here but not in the local list, and a run
        // must leave it alone all the same. The tests rely on this order when they change an entry
        // by index: 1 is Kart, 2 is Ny.
        server.pakker = {{u"Hoved", u"", sum("Hoved"), true, {}},
                         {u"Kart", u"Kart", sum("Kart"), true, {}},
                         {u"Ny", u"Ny", sum("Ny"), true, {}},
                         {u"OPPDATERING", u"Oppdatering", sum("Oppdatering"), true, {}}};
        skrivServer();
        // Must come after every file above is in place: this is the state that failed runs and
        // restores are measured against.
        for_ = utenOppdaterer();
    }

    // Files are added to the package's source folder and nothing is removed from it. A second call
    // for the same name therefore packs the files of the first one too, unless the test clears
    // kilder/<name> before.
    void pakke(const std::string& navn, const std::vector<std::pair<std::string, std::string>>& filer) {
        const fs::path kilde = tmp / "kilder" / navn;
        for (const auto& [fil, innhold] : filer)
            skrivFil(kilde / fil, innhold);
        lagZip(kilde, opp / (navn + ".zip"), true);
    }
    // Reads the archive as it is at the time of the call, so a list filled with it goes stale once
    // the archive is made again or swapped.
    std::u16string sum(const std::string& navn) { return oppdatering::tilU16(sha256(opp / (navn + ".zip"))); }
    // A failed ASSERT ends only this method, not the test that called it.
    void skrivServer() { ASSERT_TRUE(server.Skriv(opp / "pakkeListeServer.json")); }

    // The installation without the updater's folder.
    std::vector<std::string> utenOppdaterer() {
        std::vector<std::string> v;
        // Compares the start of the path, so "Oppdatering/" and all below it drop out. The
        // comparison minds the case: a folder "oppdatering" made by a run would show up as a
        // difference.
        for (const std::string& e : innhold(prog))
            if (e.rfind("Oppdatering", 0) != 0)
                v.push_back(e);
        return v;
    }

    // One run as the dialog starts it; the end it reported.
    int kjorOppdatering() {
        // Oppdatering_trd takes over the object and is called directly, on the test's own thread.
        // The end must have been reported to opptak by the time it returns.
        auto o = std::make_unique<cOppdatering>(prog, opp, backup, &opptak);
        Oppdatering_trd(std::move(o));
        // Exactly one end per run. A test that runs more than once has to clear opptak.ferdig in
        // between, or the second run is counted as two.
        EXPECT_EQ(opptak.ferdig.size(), 1u);
        // 1 is a run that went through and -1 one that failed; the 0 for a run without an end
        // matches neither, so the caller's check fails as well.
        return opptak.ferdig.empty() ? 0 : opptak.ferdig.back();
    }

    // The server list again, with the check sums of the archives as they are.
    void nyServerliste(std::vector<PakkeInfo> ekstra = {}) {
        // Built from scratch, which also drops sizes, sums and extra packages that an earlier case
        // put in.
        server.pakker = {{u"Hoved", u"", sum("Hoved"), true, {}},
                         {u"Kart", u"Kart", sum("Kart"), true, {}},
                         {u"Ny", u"Ny", sum("Ny"), true, {}},
                         {u"OPPDATERING", u"Oppdatering", sum("Oppdatering"), true, {}}};
        for (PakkeInfo& p : ekstra) {
            // A check sum given by the caller is overwritten. The archive is found by the
            // package's name, not its folder, and has to exist already: Inn with the folder
            // "Lenket/inn" is read from Inn.zip.
            p.sjekksum = sum(oppdatering::tilUtf8(p.navn));
            server.pakker.push_back(p);
        }
        skrivServer();
    }

    Bokser bokser;
    TempMappe tmp;
    // Members are initialised in the order they are declared. The three paths are joined from tmp
    // and from each other, so tmp has to stay above them and backup below prog.
    fs::path prog = tmp / "prog";
    fs::path opp = tmp / "opp";
    fs::path backup = prog / "Oppdatering" / kBackup;
    PakkeListe lokal, server;
    Opptak opptak;
    // The installation before any run, without the updater's folder.
    std::vector<std::string> for_;
};

TEST_F(OppdateringKjoring, InstallsKeepsABackupAndRestoresIt) {
    ASSERT_EQ(kjorOppdatering(), 1) << ::testing::PrintToString(opptak.linjer);
    // The order is part of the test. The package to drop comes first, from the local list, then
    // those of the server list; the switch of the files comes only after every package is handled
    // and the lists are copied. OPPDATERING gets no line.
    const std::vector<std::string> ventet = {
        "Oppretter backup-katalog, " + backup.string(),
        "Oppretter statusfil",
        "Leser pakkeliste lokal",
        "Behandler pakke, Hjelp",
        "Leser pakkeliste server",
        "Behandler pakke, Hoved",
        "Behandler pakke, Kart",
        "Behandler pakke, Ny",
        "Kopierer pakkeliste server",
        "Kopierer pakkelister til backup-katalog",
        "Bytter ut filene",
        "Sletter statusfil",
    };
    EXPECT_EQ(opptak.linjer, ventet);
    EXPECT_TRUE(bokser.tekster.empty()) << ::testing::PrintToString(bokser.tekster);

    // A package replaces its folder whole: Kart/under/mer.dat is gone because the new archive
    // lacks it. At the top level unins000.dat stays, although Hoved does not bring it.
    EXPECT_EQ(utenOppdaterer(), (std::vector<std::string>{"Kart/", "Kart/kart.dat=nytt kart", "Ny/", "Ny/ny.txt=ny",
                                                          "ZozoSkimra=program 2", "lib.so=ny lib",
                                                          "unins000.dat=avinstallering"}));
    // The updater's own package is left alone.
    EXPECT_EQ(lesFil(prog / "Oppdatering" / "kxOppdater"), "oppdaterer 1");
    // The version file is the one thing a run changes among the updater's own files.
    EXPECT_EQ(lesFil(prog / "Oppdatering" / "Versjon.json"), lesFil(opp / "pakkeListeServer.json"));

    // Backups: zip without password, named after the folder, and the lists.
    EXPECT_FALSE(fs::exists(backup / "Oppdatering.tmp"));
    // The backup takes in unins000.dat too, which the run left in place.
    EXPECT_EQ(medlemmer(backup / "Hoved.zip"),
              (std::vector<std::string>{"ZozoSkimra", "lib.so", "unins000.dat"}));
    EXPECT_EQ(medlemmer(backup / "Kart.zip"), (std::vector<std::string>{"kart.dat", "under", "under/mer.dat"}));
    EXPECT_EQ(medlemmer(backup / "Hjelp.zip"), (std::vector<std::string>{"hjelp.txt"}));
    EXPECT_FALSE(kryptert(backup / "Kart.zip"));
    // Ny was not installed before, so there was nothing to back up; the restore has to remove its
    // folder without an archive to go by.
    EXPECT_FALSE(fs::exists(backup / "Ny.zip"));
    EXPECT_EQ(lesFil(backup / "pakkeListeLokal.json"), lesFil(opp / "pakkeListeLokal.json"));
    EXPECT_TRUE(KontrollerBackup(backup));
    // Given the updater's path, it must find the backup folder beside it. After the restore the
    // same call has to say no.
    EXPECT_TRUE(FinnesBackup(prog / "Oppdatering" / "kxOppdater"));

    // The restore puts the installation back as it was and removes the backup
    // and its line.
    Opptak dialog;
    // Stands for the backup's row in the dialog. It is at index 0, the index the restore is
    // expected to remove.
    dialog.LeggTilLinje(u"Oppdatert: 2024-05-01 10:15:00 - Versjon: 2024-05-01T10:15:00");
    auto g = std::make_unique<cGjenoppretting>(prog, std::vector<std::string>{kBackup}, &dialog);
    ASSERT_TRUE(g->KontrollerBackuper());
    Gjenoppretting_trd(std::move(g));
    // A restore that went through reports 0, unlike an update, which reports 1.
    EXPECT_EQ(dialog.ferdig, std::vector<int>{0});
    EXPECT_EQ(dialog.fjernet, std::vector<int>{0});
    // Covers what the update dropped as well: Hjelp, and Kart/under with its file, are back, and
    // Ny is gone.
    EXPECT_EQ(utenOppdaterer(), for_);
    EXPECT_EQ(lesFil(prog / "Oppdatering" / "Versjon.json"), lesFil(opp / "pakkeListeLokal.json"));
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_FALSE(FinnesBackup(prog / "Oppdatering" / "kxOppdater"));
    EXPECT_TRUE(bokser.tekster.empty()) << ::testing::PrintToString(bokser.tekster);
}

// Each case spoils one thing in an otherwise good update, runs it, and checks the lines and the
// folder. The end of the loop repairs archives and list, so the cases do not build on each other.
TEST_F(OppdateringKjoring, AFailedRunPutsBackWhatItChanged) {
    struct Tilfelle {
        const char* hva;
        std::function<void(OppdateringKjoring&)> forbered;
        const char* linje;  // the line of the failing step
    };
    const Tilfelle tilfeller[] = {
        {"an archive missing",
         [](OppdateringKjoring& t) { fs::remove(t.opp / "Ny.zip"); },
         nullptr},
        {"a check sum that does not match",
         [](OppdateringKjoring& t) {
             // As long as a SHA-256 in hex, 64 digits, so the value is wrong and not the form.
             t.server.pakker[1].sjekksum = std::u16string(64, u'0');
             t.skrivServer();
         },
         "Kontroll av pakke Kart - feilet (feil sjekksum)"},
        {"a size that does not match",
         [](OppdateringKjoring& t) {
             // No zip is this small, its end record alone takes 22 bytes. The check sum still
             // matches, so only the size can stop the run.
             t.server.pakker[2].storrelse = 3;
             t.skrivServer();
         },
         "Kontroll av pakke Ny - feilet (feil størrelse)"},
        {"an empty server list",
         [](OppdateringKjoring& t) {
             t.server.pakker.clear();
             t.skrivServer();
         },
         "Pakkeliste server er tom - feilet"},
        {"a backup folder that holds a list already",
         [](OppdateringKjoring& t) { skrivFil(t.backup / "pakkeListeLokal.json", "{}"); },
         "Kopiering av pakkeliste lokal - feilet"},
    };
    const std::string versjon = lesFil(prog / "Oppdatering" / "Versjon.json");
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.hva);
        t.forbered(*this);
        // Has to be asked after forbered and before the run: the last case makes the backup folder
        // itself, and the run makes it in the others.
        const bool laget = !fs::exists(backup);
        opptak.linjer.clear();
        opptak.ferdig.clear();
        EXPECT_EQ(kjorOppdatering(), -1);
        EXPECT_TRUE(opptak.har("Feil har oppstått, avbryter")) << ::testing::PrintToString(opptak.linjer);
        // The missing archive has no line of its own in the table; for it only the general lines
        // are checked.
        if (t.linje) {
            EXPECT_TRUE(opptak.har(t.linje)) << ::testing::PrintToString(opptak.linjer);
        }
        EXPECT_TRUE(opptak.har("Endringene er tilbakestilt")) << ::testing::PrintToString(opptak.linjer);
        // The failures come at different points, some after Hjelp was handled. The program folder
        // must come out the same from all of them.
        EXPECT_EQ(utenOppdaterer(), for_);
        EXPECT_EQ(lesFil(prog / "Oppdatering" / "Versjon.json"), versjon);
        // A backup folder made by the run goes again; one that was there stays
        // as it was.
        if (laget) {
            EXPECT_FALSE(fs::exists(backup));
        } else {
            // Hjelp is the first package a run handles, so its archive would be the first to turn
            // up in a folder that is not the run's own.
            EXPECT_FALSE(fs::exists(backup / "Oppdatering.tmp"));
            EXPECT_FALSE(fs::exists(backup / "Hjelp.zip"));
        }
        // Without this the folder of the last case would count as there before in a case added
        // after it.
        fs::remove_all(backup);
        // The next case starts from the whole update.
        for (const char* n : {"Hoved", "Kart", "Ny", "Oppdatering"})
            if (!fs::exists(opp / (std::string(n) + ".zip")))
                pakke(n, {{"ny.txt", "ny"}});
        // Takes back a changed sum or size and an emptied list in one go. The sums must be read
        // again, since an archive that was made anew need not have the same bytes.
        server.pakker = {{u"Hoved", u"", sum("Hoved"), true, {}},
                         {u"Kart", u"Kart", sum("Kart"), true, {}},
                         {u"Ny", u"Ny", sum("Ny"), true, {}},
                         {u"OPPDATERING", u"Oppdatering", sum("Oppdatering"), true, {}}};
        skrivServer();
    }
}

TEST_F(OppdateringKjoring, RefusesFoldersItCannotWorkIn) {
    // Only constructs the object: the folders are checked, and the backup folder made, before any
    // run is started. An empty text means that nothing was thrown.
    const auto feil = [&](const fs::path& p, const fs::path& o, const fs::path& b) -> std::string {
        try {
            cOppdatering run(p, o, b, &opptak);
        } catch (const OppdateringsFeil& e) {
            return e.what();
        }
        return "";
    };
    EXPECT_EQ(feil(tmp / "ingen", opp, backup), "Kovla-katalogen ugyldig");
    EXPECT_EQ(feil(prog, tmp / "ingen", backup), "Oppdaterings-katalogen ugyldig");
    // The program and update folders are good here, so it is the backup path alone that is turned
    // down.
    EXPECT_EQ(feil(prog, opp, prog / "Oppdatering" / "backup.zip"), "Feil på backup-katalog");
    skrivFil(tmp / "fil", "x");
    // A folder cannot be made below a plain file, whatever rights the test runs with.
    EXPECT_EQ(feil(prog, opp, tmp / "fil" / "backup"), "Klarte ikke å opprette backup-katalog");
    EXPECT_TRUE(opptak.har("Oppretting av backup-katalog - feilet"));

    // An existing backup folder gives no line of its making.
    fs::create_directories(backup);
    // The refused call before left its line about the backup folder in opptak.
    opptak.linjer.clear();
    EXPECT_EQ(feil(prog, opp, backup), "");
    EXPECT_TRUE(opptak.linjer.empty());
}

TEST_F(OppdateringKjoring, OnlyCompleteBackupsAreRestored) {
    ASSERT_EQ(kjorOppdatering(), 1);
    // A second update on top, then both restored newest first.
    const std::string andre = "$$Backup20240601101500";
    pakke("Kart", {{"kart.dat", "nyeste kart"}});
    // Both lists now hold Kart alone. The second backup then covers only the step from "nytt kart"
    // to "nyeste kart", and the older backup is still needed to get back to for_.
    server.pakker = {{u"Kart", u"Kart", sum("Kart"), true, {}}};
    skrivServer();
    lokal = server;
    ASSERT_TRUE(lokal.Skriv(opp / "pakkeListeLokal.json"));
    opptak.ferdig.clear();
    // kjorOppdatering always uses the fixture's backup folder, so this run is started by hand with
    // a folder of its own.
    auto o = std::make_unique<cOppdatering>(prog, opp, prog / "Oppdatering" / andre, &opptak);
    Oppdatering_trd(std::move(o));
    ASSERT_EQ(opptak.ferdig, std::vector<int>{1});
    EXPECT_EQ(lesFil(prog / "Kart" / "kart.dat"), "nyeste kart");

    // An unfinished backup does not pass, however complete its archives are.
    skrivFil(backup / "Oppdatering.tmp", "");
    EXPECT_FALSE(KontrollerBackup(backup));
    // The same object is asked twice, with the status file there and then gone: each call has to
    // look at the folders anew.
    cGjenoppretting sjekk(prog, {andre, kBackup}, nullptr);
    EXPECT_FALSE(sjekk.KontrollerBackuper());
    fs::remove(backup / "Oppdatering.tmp");
    EXPECT_TRUE(sjekk.KontrollerBackuper());

    // The first backup gone: nothing is restored, no line removed.
    Opptak dialog;
    dialog.LeggTilLinje(u"a");
    dialog.LeggTilLinje(u"b");
    // KontrollerBackuper is not called here on purpose of the check: Gjenopprett itself must
    // notice the missing backup before it restores the two good ones after it.
    cGjenoppretting mangler(prog, {"$$Backup20990101000000", andre, kBackup}, &dialog);
    EXPECT_FALSE(mangler.Gjenopprett());
    EXPECT_TRUE(dialog.fjernet.empty());
    EXPECT_EQ(lesFil(prog / "Kart" / "kart.dat"), "nyeste kart");

    // Newest first: the newer backup leads back to the state after the first update, and the older
    // one from there to the start.
    cGjenoppretting begge(prog, {andre, kBackup}, &dialog);
    EXPECT_TRUE(begge.Gjenopprett()) << ::testing::PrintToString(dialog.linjer);
    // The rows go from the highest index down. Were row 0 removed first, the second backup's row
    // would move from 1 to 0 and the index 1 would no longer fit.
    EXPECT_EQ(dialog.fjernet, (std::vector<int>{1, 0}));
    EXPECT_EQ(utenOppdaterer(), for_);
}

TEST_F(OppdateringKjoring, NeverWorksThroughALinkOutOfTheProgramFolder) {
    const fs::path ute = tmp / "ute";
    struct Tilfelle {
        const char* hva;
        std::function<void(const fs::path& prog, const fs::path& ute)> lenk;
        std::u16string katalog;
        bool fjernes;  // a package the update drops, not one it brings
    };
    // The links sit at different places in the path: as its first part, as the package folder
    // itself, and below a real folder. In the dangling case nothing exists at the target, so
    // following the link would show as a new folder in ute.
    const Tilfelle tilfeller[] = {
        {"a link to a folder outside", [](auto& p, auto& u) { fs::create_directory_symlink(u, p / "Lenket"); },
         u"Lenket/inn", false},
        {"a dangling link", [](auto& p, auto& u) { fs::create_directory_symlink(u / "mangler", p / "Lenket"); },
         u"Lenket/inn", false},
        {"a chain of links",
         [](auto& p, auto& u) {
             fs::create_directory_symlink(u, p / "Lenke2");
             // The target is relative and is resolved from the program folder, so Lenket leads to
             // Lenke2 and from there to ute.
             fs::create_directory_symlink("Lenke2", p / "Lenket");
         },
         u"Lenket/inn", false},
        {"the package folder a link", [](auto& p, auto& u) { fs::create_directory_symlink(u, p / "Lenket"); },
         u"Lenket", false},
        {"a link further down",
         [](auto& p, auto& u) {
             fs::create_directories(p / "Egen");
             fs::create_directory_symlink(u, p / "Egen" / "ut");
         },
         u"Egen/ut/inn", false},
        {"a package to drop, through a link", [](auto& p, auto& u) { fs::create_directory_symlink(u, p / "Lenket"); },
         u"Lenket/inn", true},
    };
    // One archive serves all cases; only the folder it is listed for changes.
    pakke("Inn", {{"fil.txt", "fra pakken"}});
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.hva);
        fs::remove_all(ute);
        // Most cases lead exactly to this folder "inn", so a run that went through the link would
        // replace or remove egen.txt.
        skrivFil(ute / "inn" / "egen.txt", "utenfor");
        // remove_all removes a link itself and does not follow it, so ute is not emptied this way.
        for (const char* l : {"Lenket", "Lenke2", "Egen"})
            fs::remove_all(prog / l);
        t.lenk(prog, ute);
        // A copy, so that the package to drop does not stay in the local list for a later case.
        PakkeListe l = lokal;
        if (t.fjernes) {
            l.pakker.push_back({u"Inn", t.katalog, u"", false, {}});
            // Inn is in the local list alone here, which makes it a package to drop. The call also
            // clears the Inn that the case before put in the server list.
            nyServerliste();
        } else {
            nyServerliste({{u"Inn", t.katalog, u"", true, {}}});
        }
        ASSERT_TRUE(l.Skriv(opp / "pakkeListeLokal.json"));
        // Taken after the link was made: the link itself has to survive the refused run too.
        const std::vector<std::string> foer = utenOppdaterer();
        opptak.linjer.clear();
        opptak.ferdig.clear();
        EXPECT_EQ(kjorOppdatering(), -1);
        // A package to drop is not unpacked and checked, so its line lacks the words in front.
        // Only the start is compared, because a path follows.
        const std::string linje = t.fjernes ? "(katalogen til pakke \"Inn\" går gjennom en lenke: "
                                            : "Kontroll av pakke Inn - feilet (katalogen til pakke \"Inn\" går gjennom "
                                              "en lenke: ";
        EXPECT_TRUE(std::any_of(opptak.linjer.begin(), opptak.linjer.end(),
                                [&](const std::string& s) { return s.rfind(linje, 0) == 0; }))
            << ::testing::PrintToString(opptak.linjer);
        // Nothing replaced, removed or added outside, seen over the whole folder.
        EXPECT_EQ(innhold(ute), (std::vector<std::string>{"inn/", "inn/egen.txt=utenfor"}));
        EXPECT_EQ(utenOppdaterer(), foer);
        EXPECT_FALSE(fs::exists(backup));
        EXPECT_TRUE(rester(prog).empty()) << ::testing::PrintToString(rester(prog));
    }
}

TEST_F(OppdateringKjoring, APackageNeverReachesTheUpdatersFolder) {
    const std::pair<const char*, std::vector<std::pair<std::string, std::string>>> tilfeller[] = {
        {"medlem i oppdateringskatalogen: Oppdatering",
         {{"ZozoSkimra", "program 2"}, {"Oppdatering/kxOppdater", "#!/bin/sh\necho fremmed\n"}}},
        {"medlem i oppdateringskatalogen: oppdatering", {{"ZozoSkimra", "program 2"}, {"oppdatering/7za", "#!/bin/sh\n"}}},
        {"katalog i pakken for programkatalogen: Bds", {{"ZozoSkimra", "program 2"}, {"Bds/sym.txt", "symbol"}}},
    };
    for (const auto& [grunn, filer] : tilfeller) {
        SCOPED_TRACE(grunn);
        // pakke only adds files, so without this the second archive would still hold
        // "Oppdatering/kxOppdater" of the first case and could be refused for the wrong reason.
        fs::remove_all(tmp / "kilder" / "Hoved");
        fs::remove(opp / "Hoved.zip");
        pakke("Hoved", filer);
        nyServerliste();
        opptak.linjer.clear();
        opptak.ferdig.clear();
        EXPECT_EQ(kjorOppdatering(), -1);
        EXPECT_TRUE(opptak.har("Utpakking av Hoved - feilet (" + std::string(grunn) + ")"))
            << ::testing::PrintToString(opptak.linjer);
        EXPECT_EQ(utenOppdaterer(), for_);
        // utenOppdaterer leaves this folder out, so it needs checks of its own.
        EXPECT_EQ(lesFil(prog / "Oppdatering" / "kxOppdater"), "oppdaterer 1");
        EXPECT_FALSE(fs::exists(prog / "Oppdatering" / "7za"));
        EXPECT_FALSE(fs::exists(prog / "oppdatering"));
        EXPECT_TRUE(rester(prog).empty()) << ::testing::PrintToString(rester(prog));
    }
}

// The editor's update of the updater takes a package whose updater starts
// where it was unpacked with what the package brings alone; the updater's
// folder keeps its version file, and the backup of the update that follows
// holds the updater as it was.
TEST_F(OppdateringKjoring, TheUpdatersOwnPackageGoesInOnlyWhenItsUpdaterStarts) {
    // utenom names files to leave out of the real updater's copy, and filer adds some. Both
    // together replace a file: the case that ends badly leaves out kxOppdater and writes a script
    // of that name.
    const auto oppdatererPakke = [&](const std::vector<std::string>& utenom,
                                     const std::vector<std::pair<std::string, std::string>>& filer) {
        const fs::path kilde = tmp / "kilder" / "Oppdatering";
        fs::remove_all(kilde);
        kopierOppdaterer(kilde, utenom);
        for (const auto& [fil, innhold] : filer)
            skrivFil(kilde / fil, innhold);
        fs::remove(opp / "Oppdatering.zip");
        lagZip(kilde, opp / "Oppdatering.zip", true);
    };
    // With no receiver for lines, the reason comes back through feil alone.
    const auto oppdater = [&](const PakkeInfo& p, std::string& feil) {
        cOppdatering o(prog, opp, backup, nullptr);
        return o.OppdaterOppdaterer(p, feil);
    };
    struct Tilfelle {
        const char* hva;
        std::vector<std::string> utenom;
        std::vector<std::pair<std::string, std::string>> filer;
        std::string grunn;
        std::u16string katalog = u"Oppdatering";
        bool feilSum = false;
    };
    const Tilfelle tilfeller[] = {
        {"without its own copy of the base library", {"libplatform_base.so"}, {}, "libplatform_base.so"},
        {"without its own copy of the Qt library", {"libplatform_qt.so"}, {}, "libplatform_qt.so"},
        {"without the updater", {"kxOppdater"}, {}, "pakken mangler kxOppdater"},
        {"with an updater that ends badly", {"kxOppdater"}, {{"kxOppdater", "#!/bin/sh\nexit 3\n"}},
         "oppdateringsprogrammet i pakken kan ikke startes"},
        {"with a version file", {}, {{"Versjon.json", "{}"}}, "medlem som pakken ikke kan ta med: Versjon.json"},
        {"with a record", {}, {{"kxOppdater.journal", "x"}}, "medlem som pakken ikke kan ta med: kxOppdater.journal"},
        {"with a folder", {}, {{"under/fil.txt", "x"}}, "katalog i pakken for oppdateringskatalogen: under"},
        {"for another folder", {}, {}, "ikke oppdateringsprogrammets pakke: Oppdatering", u"Kart"},
        {"with a wrong check sum", {}, {}, "kontroll av pakke Oppdatering: feil sjekksum", u"Oppdatering", true},
    };
    // The whole folder this time, the updater's included, since that is what a refused package
    // must not change.
    const std::vector<std::string> installert = innhold(prog);
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.hva);
        oppdatererPakke(t.utenom, t.filer);
        // The sum is read after the archive was made, so it is right in every case but the last
        // and the refusal has to come from the case's own reason.
        const PakkeInfo p{u"Oppdatering", t.katalog, t.feilSum ? std::u16string(64, u'0') : sum("Oppdatering"), true, {}};
        std::string feil;
        EXPECT_FALSE(oppdater(p, feil));
        // Only a part of the text is looked for; the rest may differ with the system.
        EXPECT_NE(feil.find(t.grunn), std::string::npos) << feil;
        EXPECT_EQ(innhold(prog), installert);
        // The archive of the old updater belongs to an update that went in. Left after a refusal,
        // it would wait for the next update's backup.
        EXPECT_FALSE(fs::exists(ForrigeOppdatererArkiv(opp)));
        EXPECT_TRUE(rester(prog).empty()) << ::testing::PrintToString(rester(prog));
    }

    // A good package, while another run holds the folder: not now.
    oppdatererPakke({}, {{"ny.txt", "ny"}});
    const PakkeInfo egen{u"Oppdatering", u"Oppdatering", sum("Oppdatering"), true, {}};
    std::string feil;
    {
        // Holds the program folder until the end of the block. The same call with the same package
        // goes through right after it, so nothing but the other run stood in the way.
        oppdatering::Bytte annen(prog);
        EXPECT_FALSE(oppdater(egen, feil));
        EXPECT_EQ(feil, "En annen oppdatering eller gjenoppretting pågår");
    }
    EXPECT_EQ(innhold(prog), installert);
    ASSERT_TRUE(oppdater(egen, feil)) << feil;
    EXPECT_EQ(lesFil(prog / "Oppdatering" / "kxOppdater"), lesFil(fs::path(ZS_BINDIR) / "Oppdatering" / "kxOppdater"));
    EXPECT_EQ(lesFil(prog / "Oppdatering" / "ny.txt"), "ny");
    // Still the local list: the program has not been updated, only the updater.
    EXPECT_EQ(lesFil(prog / "Oppdatering" / "Versjon.json"), lesFil(opp / "pakkeListeLokal.json"));
    EXPECT_EQ(utenOppdaterer(), for_);
    EXPECT_TRUE(rester(prog).empty()) << ::testing::PrintToString(rester(prog));
    std::string ut;
    EXPECT_EQ(kjor({(prog / "Oppdatering" / "kxOppdater").string(), "--version"}, {}, &ut), 0) << ut;
    // The archive holds the files of the old updater's folder, among them the version file.
    EXPECT_EQ(medlemmer(ForrigeOppdatererArkiv(opp)), (std::vector<std::string>{"Versjon.json", "kxOppdater"}));
    // The path was given to the object, but this update makes no backup folder; its archive waits
    // in the update folder.
    EXPECT_FALSE(fs::exists(backup));

    // An update that fails after it leaves no backup folder, and the
    // archive waits; the next one files it in its backup and takes it from
    // the update folder.
    nyServerliste();
    // Moved, not deleted: the server list was written just before with this archive's sum. The
    // spoiled file fails against it, and the original fits again once it is moved back.
    fs::rename(opp / "Kart.zip", tmp / "Kart.zip");
    skrivFil(opp / "Kart.zip", "ødelagt");
    EXPECT_EQ(kjorOppdatering(), -1);
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_TRUE(fs::exists(ForrigeOppdatererArkiv(opp)));
    EXPECT_EQ(utenOppdaterer(), for_);
    fs::rename(tmp / "Kart.zip", opp / "Kart.zip");
    opptak.ferdig.clear();
    ASSERT_EQ(kjorOppdatering(), 1) << ::testing::PrintToString(opptak.linjer);
    EXPECT_FALSE(fs::exists(ForrigeOppdatererArkiv(opp)));
    EXPECT_EQ(medlemmer(backup / "Oppdatering.zip"), (std::vector<std::string>{"Versjon.json", "kxOppdater"}));
    EXPECT_TRUE(KontrollerBackup(backup));
    cGjenoppretting g(prog, {kBackup}, nullptr);
    EXPECT_TRUE(g.Gjenopprett());
    EXPECT_EQ(utenOppdaterer(), for_);
    // The restore puts back the program but not the updater: the new one stays, although its
    // predecessor lies in the backup.
    EXPECT_EQ(lesFil(prog / "Oppdatering" / "ny.txt"), "ny");
    EXPECT_TRUE(bokser.tekster.empty()) << ::testing::PrintToString(bokser.tekster);
}

TEST_F(OppdateringKjoring, AnArchiverPlantedInTheUpdatersFolderIsNeverRun) {
    const fs::path merke = tmp / "fremmed-7za-kjort";
    skrivFil(prog / "Oppdatering" / "7za", "#!/bin/sh\ntouch '" + merke.string() + "'\n");
    // Made executable, so that it would run and leave its mark if it were chosen.
    fs::permissions(prog / "Oppdatering" / "7za", fs::perms::owner_all);
    // The test needs the system's 7za at exactly this path.
    EXPECT_EQ(FinnArkivprogram(), fs::path("/usr/bin/7za"));
    ASSERT_EQ(kjorOppdatering(), 1) << ::testing::PrintToString(opptak.linjer);
    EXPECT_EQ(lesFil(prog / "Kart" / "kart.dat"), "nytt kart");
    cGjenoppretting g(prog, {kBackup}, nullptr);
    ASSERT_TRUE(g.KontrollerBackuper());
    EXPECT_TRUE(g.Gjenopprett());
    EXPECT_EQ(utenOppdaterer(), for_);
    // Checked last, after both a run and a restore have had to unpack archives.
    EXPECT_FALSE(fs::exists(merke));
}

TEST_F(OppdateringKjoring, ABombOrTooLittleRoomIsRefusedBeforeAnythingIsUnpacked) {
    // A gibibyte of zeros in about a megabyte.
    std::string ut;
    // Written a mebibyte at a time, 1024 times, so the zeros are never in memory at once. At about
    // a thousand to one the archive is well beyond the factor of 200 that the refusal names.
    ASSERT_EQ(kjor({ZS_PYTHON3, "-c",
                    "import sys, zipfile\n"
                    "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED, compresslevel=9)\n"
                    "with z.open('null.bin', 'w', force_zip64=True) as f:\n"
                    "    b = bytes(1 << 20)\n"
                    "    for i in range(1024): f.write(b)\n"
                    "z.close()\n",
                    (tmp / "bombe.zip").string()},
                   {}, &ut),
              0)
        << ut;
    const fs::path kart = opp / "Kart.zip";
    fs::rename(kart, tmp / "Kart.zip");
    struct Tilfelle {
        const char* hva;
        fs::path arkiv;
        std::optional<uint64_t> ledig;
        const char* grunn;
    };
    const Tilfelle tilfeller[] = {
        {"a bomb", tmp / "bombe.zip", std::nullopt, "mer enn 200 ganger sin egen størrelse"},
        {"a disk nearly full", tmp / "Kart.zip", (64u << 20) + 8, "ikke nok ledig plass i "},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.hva);
        fs::copy_file(t.arkiv, kart, fs::copy_options::overwrite_existing);
        // The list must carry the sum of the archive just put in, or the run would stop at the
        // check sum and never reach the test of size or room.
        nyServerliste();
        SettLedigPlass(t.ledig);
        opptak.linjer.clear();
        opptak.ferdig.clear();
        EXPECT_EQ(kjorOppdatering(), -1);
        // The setting lies outside the objects of the test. It is taken back before the checks,
        // since a failed ASSERT below would leave the test and keep it for others.
        SettLedigPlass(std::nullopt);
        const std::string linje = "Utpakking av Kart - feilet (";
        const auto l = std::find_if(opptak.linjer.begin(), opptak.linjer.end(),
                                    [&](const std::string& s) { return s.rfind(linje, 0) == 0; });
        ASSERT_NE(l, opptak.linjer.end()) << ::testing::PrintToString(opptak.linjer);
        // The line goes on with details that vary, so the reason is searched for after the fixed
        // start has been matched.
        EXPECT_NE(l->find(t.grunn), std::string::npos) << *l;
        EXPECT_EQ(utenOppdaterer(), for_);
        EXPECT_TRUE(rester(prog).empty()) << ::testing::PrintToString(rester(prog));
    }
}

TEST_F(OppdateringKjoring, ARefusedRestoreLeavesTheProgramAndItsVersionFile) {
    ASSERT_EQ(kjorOppdatering(), 1);
    const std::vector<std::string> nytt = utenOppdaterer();
    const std::string versjon = lesFil(prog / "Oppdatering" / "Versjon.json");
    EXPECT_EQ(versjon, lesFil(opp / "pakkeListeServer.json"));
    // Two archives with a path that leads out, and one cut to 30 bytes. A zip has its directory at
    // the end, so the last one cannot be listed at all.
    const std::pair<const char*, std::function<void(const fs::path&)>> tilfeller[] = {
        {"sti med \"..\": ../ut.txt", [](const fs::path& a) { lagPythonZip(a, {{"kart.dat", "x"}, {"../ut.txt", "ut"}}); }},
        {"absolutt sti: /tmp/kxOppdaterTest-ut.txt",
         [](const fs::path& a) { lagPythonZip(a, {{"/tmp/kxOppdaterTest-ut.txt", "ut"}}); }},
        {"", [](const fs::path& a) { skrivFil(a, lesFil(a).substr(0, 30)); }},
    };
    const std::string hel = lesFil(backup / "Kart.zip");
    for (const auto& [grunn, odelegg] : tilfeller) {
        SCOPED_TRACE(grunn);
        // The good bytes go back first in every round, because the last case cuts what it finds
        // there.
        skrivFil(backup / "Kart.zip", hel);
        odelegg(backup / "Kart.zip");
        Opptak dialog;
        cGjenoppretting g(prog, {kBackup}, &dialog);
        // The check before a restore passes even with a spoiled archive, so the refusal has to
        // come from Gjenopprett.
        ASSERT_TRUE(g.KontrollerBackuper());
        EXPECT_FALSE(g.Gjenopprett());
        // The size is tested first, as linjer[0] must exist. The line of the failed unpacking has
        // to be the very first: nothing is reported before it.
        EXPECT_TRUE(dialog.linjer.size() >= 2 && dialog.linjer[0].rfind("Utpakking av Kart.zip - feilet (" +
                                                                            std::string(grunn), 0) == 0)
            << ::testing::PrintToString(dialog.linjer);
        EXPECT_TRUE(dialog.har("Gjenoppretting feilet - backup-katalogen beholdes, " + backup.string()));
        EXPECT_EQ(utenOppdaterer(), nytt);
        EXPECT_EQ(lesFil(prog / "Oppdatering" / "Versjon.json"), versjon);
        // The backup's other archives are kept, so the restore can be tried again.
        EXPECT_TRUE(fs::exists(backup / "Hoved.zip"));
        // Where "../ut.txt" leads from the program folder. Counted from Kart it would land inside
        // the program folder and show in the comparison above.
        EXPECT_FALSE(fs::exists(tmp / "ut.txt"));
        // This path is outside the test's temporary folder and is not cleared by it, so a file
        // left there by something else makes the test fail.
        EXPECT_FALSE(fs::exists("/tmp/kxOppdaterTest-ut.txt"));
        EXPECT_TRUE(rester(prog).empty()) << ::testing::PrintToString(rester(prog));
    }
}

} // namespace
