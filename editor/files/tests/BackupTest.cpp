// The backup engine on real data files opened through the file base, with a
// clock of the test's own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "DatafilTestHjelp.h"
#include "InterruptedWrite.h"
#include "Datafilaapning.h"
#include "KovlaTestHjelp.h"
#include "StengDatafiler.h"
#include "UT_Sti.h"
#include "BackupHent.h"
#include "BackupTestHjelp.h"
#include "cBackup.h"
#include "cDatalag.h"
#include "cOppsett.h"

namespace fs = std::filesystem;

namespace {

// Runs the engine on generated files that are really opened in the layers. The callbacks and the
// clock capture this, so TearDown must remove them before the fixture is gone.
class BackupTest : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = fs::temp_directory_path() / ("backup-" + std::to_string(::getpid()));
        fs::remove_all(mappe);
        fs::create_directories(mappe);
        admin.LagStandardlag();
        SettLagAdmin(&admin);
        // Opening and closing files tell about the current group through these callbacks. Here
        // they only store or return a file pointer, so no editor window is needed.
        cDatafilMiljo m;
        m.aktGruppeSett = [this](LC_FILADM* f, CTirbo*) { aktFil = f; };
        m.aktGruppeNullstill = [this] { aktFil = nullptr; };
        m.aktGruppeFil = [this] { return aktFil; };
        SettDatafilMiljo(std::move(m));
        cBackup::SettKlokke([this] { return BackupTestTid(sekund); });
    }
    void TearDown() override
    {
        // The files are closed while the callbacks and the layer administrator are still in place,
        // since closing can call them. Only then are those removed and the folder deleted.
        cBackup::SettKlokke({});
        StengAlleFiler(admin, 1);
        SettDatafilMiljo({});
        SettLagAdmin(nullptr);
        fs::remove_all(mappe);
    }
    // A ZOZO file opened into the foreground; its path.
    std::u16string aapne(const std::string& navn)
    {
        const std::u16string sti = UT_FraPath(SkrivTestZozo(mappe / navn, 3));
        EXPECT_TRUE(OpenDatafil(sti, admin.Framgrunn(), false));
        return sti;
    }
    // The data file looks changed to the next run.
    void endre(const std::u16string& sti)
    {
        const fs::path p = UT_TilPath(sti);
        fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(10 * ++endringer));
    }
    // The names are sorted because a directory is read in no fixed order. With the error code, a
    // folder that does not exist gives an empty list instead of an exception.
    std::vector<std::string> filerI(const fs::path& m)
    {
        std::vector<std::string> ut;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(m, ec))
            ut.push_back(e.path().filename().string());
        std::sort(ut.begin(), ut.end());
        return ut;
    }
    // No temporary file is left beside the data file or in the backup folder.
    bool ingenTempfiler()
    {
        for (const fs::path& m : {mappe, mappe / "Backup"})
            for (const auto& n : filerI(m))
                if (n.front() == '.')
                    return false;
        return true;
    }
    std::u16string logger() const { return UT_FraPath(mappe / "logger"); }

    fs::path mappe;
    CLagAdmin admin;
    LC_FILADM* aktFil = nullptr;
    int sekund = 0;
    int endringer = 0;
};

} // namespace

// The run's log is written durably: every cut of the shared table leaves the old log
// or the new one, and nothing that the next write does not remove.
TEST_F(BackupTest, LoggenSkrivesVarig)
{
    cBackupLogg logg{u"20270101", u"120000", u"1", u"kommentar", UT_FraPath(mappe), {}};
    // 8000 paths at nearly 30 bytes a line make a log of more than 200 kB, so a cut can fall well
    // inside the contents.
    for (int i = 0; i < 8000; ++i)
        logg.filer.push_back(UT_FraPath(mappe / ("Felt" + std::to_string(i) + ".sos")));
    zs_test::DurableWriter skriver;
    skriver.write = [&](const std::string& sti) { return cBackup::SkrivLogg(UT_FraPath(sti), logg); };
    // The log is asked for in a folder that does not exist, which gives the checker a write that
    // has to fail.
    skriver.refuse = [&](const std::string& sti) {
        return cBackup::SkrivLogg(UT_FraPath(fs::path(sti) / "ingen mappe" / "logg.par"), logg);
    };
    skriver.modeOverOld = 0644;
    skriver.name = "logg.par";
    zs_test::checkDurableWriter(skriver, mappe / "varig");
    zs_test::checkFullDisk(skriver, mappe / "varig");
}

TEST_F(BackupTest, EnKjoringSkriverLoggOgKopi)
{
    const std::u16string felt = aapne("Felt1.sos");
    cBackupOppsett o;
    o.HeleBasen = 0;
    // The second file is not open in any layer. The run still succeeds and lists it in the log,
    // but makes no copy of it.
    o.Filer = {felt, UT_FraPath(mappe / "ikkeaapen.sos")};
    o.Kommentar = u"før endring";
    cBackup b(&o, logger());
    ASSERT_TRUE(b.TaBackup());
    const std::string kopi = "bkp.20240315-143012-Felt1.sos";
    EXPECT_EQ(filerI(mappe / "Backup"), std::vector<std::string>{kopi});
    EXPECT_EQ(LesFil(mappe / "Backup" / kopi), LesFil(mappe / "Felt1.sos"));
    // The copy carries the modification time of the data file as well as its content.
    EXPECT_EQ(fs::last_write_time(mappe / "Backup" / kopi), fs::last_write_time(mappe / "Felt1.sos"));
    const std::string logg = "20240315-143012-" + std::to_string(::getpid()) + ".par";
    ASSERT_EQ(filerI(mappe / "logger"), std::vector<std::string>{logg});
    // The log is compared byte for byte: UTF-8 with a byte order mark, CRLF line ends, 30 days as
    // the default and an empty [KAT] because no backup folder was set.
    EXPECT_EQ(LesFil(mappe / "logger" / logg),
              "\xEF\xBB\xBF[DATO]\r\n20240315\r\n[TID]\r\n143012\r\n[LAGRES]\r\n30\r\n[KOMMENTAR]\r\nfør endring\r\n"
              "[KAT]\r\n\r\n[FIL]\r\n" +
                  UT_TilUtf8(felt) + "\r\n" + (mappe / "ikkeaapen.sos").string() + "\r\n");
    cBackupLogg lest;
    ASSERT_TRUE(cBackup::LesLogg(UT_FraPath(mappe / "logger" / logg), lest));
    EXPECT_EQ(lest.dato, u"20240315");
    EXPECT_EQ(lest.kommentar, u"før endring");
    EXPECT_EQ(lest.filer, o.Filer);
    // An empty folder in the log means the folder "Backup" beside the data file, so the name of
    // the copy can be worked out from the log alone.
    EXPECT_EQ(cBackup::BackupFilnavn(lest.katalog, lest.dato, lest.tid, felt), UT_FraPath(mappe / "Backup" / kopi));

    // Unchanged: no copy, and the run's log goes again.
    ++sekund;
    // A run with nothing to copy is a success. The clock stands at 14:30:13 now, so a copy or log
    // left behind would show as a second name.
    EXPECT_TRUE(b.TaBackup());
    EXPECT_EQ(filerI(mappe / "Backup").size(), 1u);
    EXPECT_EQ(filerI(mappe / "logger").size(), 1u);
}

TEST_F(BackupTest, KopierAvEnAnnenFilMedSammeEndelseTellerIkke)
{
    const std::u16string felt = aapne("Felt1.sos");
    fs::create_directories(mappe / "Backup");
    // The name ends in "Felt1.sos" but belongs to AFelt1.sos. With one copy to keep, a match on
    // the ending alone would take this for an old copy of Felt1 and delete it.
    const std::string fremmed = "bkp.20200101-000000-AFelt1.sos";
    std::ofstream(mappe / "Backup" / fremmed) << "annen fil";
    cBackupOppsett o;
    o.AntallKopier = 1;
    cBackup b(&o, logger());
    ASSERT_TRUE(b.TaBackupAvBasen());
    // The run over the base writes the list of open files into the caller's settings.
    EXPECT_EQ(o.Filer, std::vector<std::u16string>{felt});
    EXPECT_EQ(filerI(mappe / "Backup"), (std::vector<std::string>{fremmed, "bkp.20240315-143012-Felt1.sos"}));
}

TEST_F(BackupTest, BeskjaeringEtterKopien)
{
    struct T {
        int antall;
        bool beholdEldste;
        std::vector<std::string> igjen; // seconds of the copies left after four runs
    };
    // With 3 and the oldest kept, the fourth run has 12, 13, 14 and 15; one must go, 12 is spared,
    // so 13 goes. With 2 and the oldest kept, 13 goes after the third run and 14 after the fourth.
    // With 1 the choice has no effect, as the new copy is the one that stays.
    const T tabell[] = {
        {1, true, {"15"}},
        {1, false, {"15"}},
        {2, true, {"12", "15"}},
        {2, false, {"14", "15"}},
        {3, true, {"12", "14", "15"}},
    };
    const std::u16string felt = aapne("Felt1.sos");
    for (const T& t : tabell) {
        // Copies from the row before would count towards the number to keep. The logs may stay,
        // because a run at a time already used gets a log name of its own.
        fs::remove_all(mappe / "Backup");
        cBackupOppsett o;
        o.AntallKopier = t.antall;
        o.IkkeSlettEldsteKopi = t.beholdEldste;
        // The loop counts with the fixture's own sekund, so the four runs are stamped 12, 13, 14
        // and 15. The file is touched before each, as an unchanged file gives no copy.
        for (sekund = 0; sekund < 4; ++sekund) {
            endre(felt);
            cBackup b(&o, logger());
            ASSERT_TRUE(b.TaBackupAvBasen());
        }
        std::vector<std::string> forventet;
        for (const auto& s : t.igjen)
            forventet.push_back("bkp.20240315-1430" + s + "-Felt1.sos");
        EXPECT_EQ(filerI(mappe / "Backup"), forventet) << t.antall << ' ' << t.beholdEldste;
    }
}

// The clock stands still, so both runs get the same stamp. The second log takes "-1" after the
// process number, while the copy has no such number and is written over.
TEST_F(BackupTest, ToKjoringerISammeSekundHarHverSinLogg)
{
    const std::u16string felt = aapne("Felt1.sos");
    cBackupOppsett o;
    o.AntallKopier = 1;
    for (int i = 0; i < 2; ++i) {
        endre(felt);
        cBackup b(&o, logger());
        ASSERT_TRUE(b.TaBackupAvBasen());
    }
    const std::string pid = std::to_string(::getpid());
    // The list is sorted by character, and "-" comes before ".", so the second run's log stands
    // first.
    EXPECT_EQ(filerI(mappe / "logger"),
              (std::vector<std::string>{"20240315-143012-" + pid + "-1.par", "20240315-143012-" + pid + ".par"}));
    // The second copy replaced the first of the same name; it was not pruned.
    EXPECT_EQ(filerI(mappe / "Backup"), std::vector<std::string>{"bkp.20240315-143012-Felt1.sos"});
    // The file was touched before the second run too, so equal times show that the copy left is
    // the later one.
    EXPECT_EQ(fs::last_write_time(mappe / "Backup" / "bkp.20240315-143012-Felt1.sos"),
              fs::last_write_time(UT_TilPath(felt)));
}

TEST_F(BackupTest, FeiletKopiEllerLoggErMislykket)
{
    const std::u16string felt = aapne("Felt1.sos");
    // A file where the backup folder should be.
    std::ofstream(mappe / "sperre") << "x";
    {
        cBackupOppsett o;
        o.Backupkatalog = UT_FraPath(mappe / "sperre" / "Backup");
        cBackup b(&o, logger());
        // A copy that fails makes the run fail, and the log written for it is taken away again.
        EXPECT_FALSE(b.TaBackupAvBasen());
        EXPECT_TRUE(filerI(mappe / "logger").empty());
    }
    {
        // The log cannot be written: nothing is copied.
        cBackupOppsett o;
        cBackup b(&o, UT_FraPath(mappe / "sperre" / "logger"));
        // The log comes before the copies. When it cannot be written the run ends there, and not
        // even the Backup folder is made.
        EXPECT_FALSE(b.TaBackupAvBasen());
        EXPECT_FALSE(fs::exists(mappe / "Backup"));
    }
}

TEST_F(BackupTest, FjernFilFraLoggSkriverBareVedEndring)
{
    // Taking files out of logs needs no settings, so the engine is given a null pointer for them.
    cBackup b(nullptr, logger());
    const std::u16string logg = logger() + u"/20240315-143012-1.par";
    const cBackupLogg l{u"20240315", u"143012", u"0", u"", u"", {u"/a/x.sos", u"/a/y.sos"}};
    ASSERT_TRUE(cBackup::SkrivLogg(logg, l));
    // A log without a change is not written again.
    const auto ino = [&] { return fs::last_write_time(UT_TilPath(logg)); };
    fs::last_write_time(UT_TilPath(logg), fs::last_write_time(UT_TilPath(logg)) - std::chrono::hours(1));
    const auto for_ = ino();
    // The file is not in the log, so the log is left as it was.
    b.FjernFilFraLogg(logg, u"/a/z.sos");
    EXPECT_EQ(ino(), for_);
    b.FjernFilFraLogg(logg, u"/a/x.sos");
    cBackupLogg lest;
    ASSERT_TRUE(cBackup::LesLogg(logg, lest));
    EXPECT_EQ(lest.filer, std::vector<std::u16string>{u"/a/y.sos"});
    EXPECT_EQ(lest.lagres, u"0");
    // This was the last file in the log, and an empty log is deleted instead of written.
    b.FjernFilFraLogg(logg, u"/a/y.sos");
    EXPECT_FALSE(fs::exists(UT_TilPath(logg)));
    EXPECT_TRUE(filerI(mappe / "logger").empty());
}

TEST_F(BackupTest, SlettBareKopierOgLogger)
{
    // The streams below make no folders. Only Backup is made by the test, so the log folder has to
    // be there once the engine is constructed.
    cBackup b(nullptr, logger());
    fs::create_directories(mappe / "Backup");
    for (const char* n : {"Felt1.sos", "bkp.20240315-143012-Felt1.sos"})
        std::ofstream(mappe / "Backup" / n) << "x";
    // The folder is right but the name lacks the form of a copy, so the file, which might be
    // someone's data, is refused.
    EXPECT_FALSE(cBackup::SlettBackupFil(UT_FraPath(mappe / "Backup" / "Felt1.sos")));
    EXPECT_TRUE(cBackup::SlettBackupFil(UT_FraPath(mappe / "Backup" / "bkp.20240315-143012-Felt1.sos")));
    EXPECT_EQ(filerI(mappe / "Backup"), std::vector<std::string>{"Felt1.sos"});
    for (const char* n : {"a.PAR", "b.par"})
        std::ofstream(mappe / "logger" / n) << "x";
    std::ofstream(mappe / "c.par") << "x";
    // Two names that must be left alone and one that goes: the ending is compared with case, so
    // "a.PAR" is no log, and "c.par" lies outside the log folder.
    b.SlettLogg(logger() + u"/a.PAR");
    b.SlettLogg(UT_FraPath(mappe / "c.par"));
    b.SlettLogg(logger() + u"/b.par");
    EXPECT_EQ(filerI(mappe / "logger"), std::vector<std::string>{"a.PAR"});
    EXPECT_TRUE(fs::exists(mappe / "c.par"));
}

TEST_F(BackupTest, PlanenHolderSisteKjoringPerFil)
{
    // b.sos is chosen three times with the newest copy in the middle, so neither the first nor the
    // last choice happens to be right.
    const std::vector<cBackupValg> valg = {
        {u"/k/b.sos", u"/k/Backup/bkp.20240101-000000-b.sos"},
        {u"/k/a.sos", u"/k/Backup/bkp.20240102-000000-a.sos"},
        {u"/k/b.sos", u"/k/Backup/bkp.20240103-000000-b.sos"},
        {u"/k/b.sos", u"/k/Backup/bkp.20240102-000000-b.sos"},
    };
    const cGjenopprettPlan plan = LagGjenopprettPlan(valg);
    ASSERT_EQ(plan.poster.size(), 2u);
    // The entries are ordered by data file: a.sos comes first although it was chosen second. A
    // file chosen several times is named once in flereValgt.
    EXPECT_EQ(plan.poster[0].datafil, u"/k/a.sos");
    EXPECT_EQ(plan.poster[1].kopi, u"/k/Backup/bkp.20240103-000000-b.sos");
    EXPECT_EQ(plan.flereValgt, std::vector<std::u16string>{u"/k/b.sos"});
    EXPECT_NE(GjenopprettFlereValgtTekst(plan.flereValgt).find(u"/k/b.sos\n"), std::u16string::npos);
}

TEST_F(BackupTest, BakgrunnsfilStopperAltFoerKopiering)
{
    const std::u16string forgrunn = aapne("a.sos");
    const std::u16string bak = UT_FraPath(SkrivTestZozo(mappe / "b.sos", 3));
    ASSERT_TRUE(OpenDatafil(bak, admin.Bakgrunn(), false));
    const std::u16string ute = UT_FraPath(mappe / "c.sos");
    // The files chosen, the answer given to a question, the result wanted, and how many errors and
    // questions the check may raise on the way.
    struct T {
        std::vector<std::u16string> filer;
        bool svarJa;
        bool ok;
        int feil, sporsmaal;
    };
    // A foreground file passes in silence, a file in no base costs one question whose answer
    // decides, and a background file is an error that no answer can lift.
    const T tabell[] = {
        {{forgrunn}, false, true, 0, 0},
        {{forgrunn, bak}, true, false, 1, 0},
        {{ute}, false, false, 0, 1},
        {{ute}, true, true, 0, 1},
        // The background file stops all before any question.
        {{ute, bak}, true, false, 1, 0},
        {{forgrunn, ute, bak}, true, false, 1, 0},
    };
    for (const T& t : tabell) {
        std::vector<cBackupValg> valg;
        for (const auto& f : t.filer)
            valg.push_back({f, f + u".kopi"});
        int feil = 0, sporsmaal = 0;
        // The first callback counts errors. The second counts the question and then returns the
        // answer of the row, through the comma operator.
        const cGjenopprettSpor spor{[&](const std::u16string&) { ++feil; },
                                    [&](const std::u16string&) { return ++sporsmaal, t.svarJa; }};
        EXPECT_EQ(SjekkGjenopprettPlan(LagGjenopprettPlan(valg), admin, spor), t.ok);
        EXPECT_EQ(feil, t.feil);
        EXPECT_EQ(sporsmaal, t.sporsmaal);
    }
}

TEST_F(BackupTest, HentingGirBackupenOgBeholderDenErstattede)
{
    const std::u16string felt = aapne("Felt1.sos");
    const fs::path data = UT_TilPath(felt);
    cBackupOppsett o;
    {
        cBackup b(&o, logger());
        ASSERT_TRUE(b.TaBackupAvBasen());
    }
    const fs::path kopi = mappe / "Backup" / "bkp.20240315-143012-Felt1.sos";
    const std::string fraBackup = LesFil(kopi);
    // The data file changed since.
    StengDatafil(admin, felt, 1);
    SkrivTestZozo(data, 5);
    ASSERT_TRUE(OpenDatafil(felt, admin.Framgrunn(), false));
    const std::string endret = LesFil(data);
    // If the two contents were equal, the comparison after the fetch would prove nothing.
    ASSERT_NE(endret, fraBackup);

    // Sixty seconds on 14:30:12 makes 72 seconds, which mktime carries over to 14:31:12. The copy
    // of the replaced file therefore gets the stamp 143112 and cannot take the name of the one
    // being fetched.
    sekund = 60;
    cBackup motor(&o, logger());
    const cGjenopprettResultat r =
        GjenopprettFraBackup(LagGjenopprettPlan({{felt, UT_FraPath(kopi)}}), admin, motor, o);
    EXPECT_EQ(r.hentet, std::vector<std::u16string>{felt});
    EXPECT_TRUE(r.ikkeHentet.empty());
    EXPECT_EQ(LesFil(data), fraBackup);
    // Open again, with the restored content.
    LC_FILADM* f = admin.Framgrunn()->Base().LC_FinnAapenFil(felt);
    ASSERT_NE(f, nullptr);
    // The replaced file is kept as a copy of this run, and its log lists it.
    EXPECT_EQ(LesFil(mappe / "Backup" / "bkp.20240315-143112-Felt1.sos"), endret);
    cBackupLogg l;
    // The result names the log of the run that saved the replaced file, so that file can itself be
    // fetched back later.
    ASSERT_TRUE(cBackup::LesLogg(r.loggfil, l));
    EXPECT_EQ(l.tid, u"143112");
    EXPECT_EQ(l.filer, std::vector<std::u16string>{felt});
    EXPECT_TRUE(ingenTempfiler());
}

// The groups of the file that the selection holds (bit 1) are in it after
// the file came back from backup, by their serial numbers, and no others:
// the selection filter draws the file as before.
TEST_F(BackupTest, HentetFilBeholderGruppeneIUtvalget)
{
    const std::u16string felt = UT_FraPath(SkrivTestZozo(mappe / "Felt1.sos", 5));
    ASSERT_TRUE(OpenDatafil(felt, admin.Framgrunn(), false));
    CTirbo& base = admin.Framgrunn()->Base();
    // Finds the open file anew at each call, since a pointer from before the fetch need not be
    // valid after it. The serial numbers 1 to 5 are those the generated file gives its curves;
    // with no open file the list is empty.
    const auto valgte = [&] {
        std::vector<int32_t> snr;
        LC_FILADM* f = base.LC_FinnAapenFil(felt);
        for (int32_t n = 1; f && n <= 5; ++n) {
            LC_BGR bgr;
            if (base.LC_FiSn(f, n, &bgr) && base.LC_GetBt(&bgr, 1))
                snr.push_back(n);
        }
        return snr;
    };
    // The copy is made before any group is marked, so the marks cannot come back from the copy.
    cBackupOppsett o;
    {
        cBackup b(&o, logger());
        ASSERT_TRUE(b.TaBackupAvBasen());
    }
    for (const int32_t n : {2, 4}) {
        LC_BGR bgr;
        ASSERT_TRUE(base.LC_FiSn(base.LC_FinnAapenFil(felt), n, &bgr));
        base.LC_SetBt(&bgr, 1);
    }
    ASSERT_EQ(valgte(), (std::vector<int32_t>{2, 4}));
    sekund = 60;
    cBackup motor(&o, logger());
    const cGjenopprettResultat r = GjenopprettFraBackup(
        LagGjenopprettPlan({{felt, UT_FraPath(mappe / "Backup" / "bkp.20240315-143012-Felt1.sos")}}), admin, motor, o);
    ASSERT_EQ(r.hentet, std::vector<std::u16string>{felt});
    EXPECT_EQ(valgte(), (std::vector<int32_t>{2, 4}));
}

TEST_F(BackupTest, FeiletHentingListesOgLarFilenVaereHel)
{
    const std::u16string felt = aapne("Felt1.sos");
    const std::string for_ = LesFil(UT_TilPath(felt));
    // A copy that cannot be read to the end: a folder with a copy's name.
    const fs::path kopi = mappe / "Backup" / "bkp.20240101-000000-Felt1.sos";
    // The name has the form of a copy, but a folder cannot be read as a file, so the fetch fails
    // after the plan has been accepted.
    fs::create_directories(kopi);
    cBackupOppsett o;
    cBackup motor(&o, logger());
    const cGjenopprettResultat r =
        GjenopprettFraBackup(LagGjenopprettPlan({{felt, UT_FraPath(kopi)}}), admin, motor, o);
    EXPECT_TRUE(r.hentet.empty());
    EXPECT_EQ(r.ikkeHentet, std::vector<std::u16string>{felt});
    // The data file keeps its content byte for byte and is found open in the foreground, so the
    // user can go on with it after the failure.
    EXPECT_EQ(LesFil(UT_TilPath(felt)), for_);
    EXPECT_NE(admin.Framgrunn()->Base().LC_FinnAapenFil(felt), nullptr);
    EXPECT_NE(GjenopprettIkkeHentetTekst(r.ikkeHentet).find(felt), std::u16string::npos);
    EXPECT_TRUE(ingenTempfiler());
}
