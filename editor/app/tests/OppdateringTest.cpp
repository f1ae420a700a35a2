// Program updates as the editor prepares them: package lists compared and
// marked, old backups cleaned up, version files fetched from a loopback
// server, folders deleted.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "Bytte.h"
#include "CKovlaApp.h"
#include "HL_Melding.h"
#include "KovlaOppdatering.h"
#include "KovlaTestHjelp.h"
#include "KovlaTjenester.h"
#include "MakroTilstand.h"
#include "PakkeListe.h"
#include "PythonTjener.h"
#include "UT_Sti.h"
#include "VinduTestHjelp.h"

namespace fs = std::filesystem;

namespace {

PakkeListe liste(std::initializer_list<std::tuple<const char16_t*, const char16_t*, const char16_t*>> p)
{
    PakkeListe l;
    l.timestamp = u"2026-01-01";
    for (const auto& [navn, katalog, sum] : p)
        l.pakker.push_back({navn, katalog, sum, false, std::nullopt});
    return l;
}

std::vector<bool> merker(const PakkeListe& l)
{
    std::vector<bool> m;
    for (const auto& p : l.pakker)
        m.push_back(p.merket);
    return m;
}

TEST(Oppdatering, MerkEndredePakker)
{
    PakkeListe server = liste({{u"kovla", u".", u"a1"}, {u"ny", u"ny", u"b"}, {u"rvtrans", u"RVTRANS", u"c"}});
    PakkeListe lokal = liste({{u"kovla", u".", u"a0"}, {u"rvtrans", u"annet", u"c"}, {u"borte", u"x", u"d"},
                              {u"kovla", u".", u"a1"}});
    MerkEndredePakker(server, lokal);
    // Changed, new, unchanged (only the check sum decides).
    EXPECT_EQ(merker(server), (std::vector<bool>{true, true, false}));
    // Still offered, still offered, gone, a second "kovla" never looked at.
    EXPECT_EQ(merker(lokal), (std::vector<bool>{true, true, false, false}));
    // With no local list every server package is new.
    PakkeListe tom;
    MerkEndredePakker(server, tom);
    EXPECT_EQ(merker(server), (std::vector<bool>{true, true, true}));
}

TEST(Oppdatering, SletterGamleBackuper)
{
    const fs::path program = NyMappe("backuper");
    const fs::path opp = program / "Oppdatering";
    for (const char* navn : {"$$Backup20200101120000", "$$Backup20260101120000", "$$Backup2020010112000",
                             "$$backup20200101120000", "$$Backup20201301120000", "Annet"})
        fs::create_directories(opp / navn / "under");
    std::tm tm{};
    tm.tm_year = 126, tm.tm_mon = 1, tm.tm_mday = 1, tm.tm_hour = 12, tm.tm_isdst = -1;
    const auto naa = std::chrono::system_clock::from_time_t(std::mktime(&tm)); // 2026-02-01 12:00
    // Three months: only the one from 2020 goes.
    EXPECT_EQ(SlettGamleBackuper(program, u"3", naa), 1);
    EXPECT_FALSE(fs::exists(opp / "$$Backup20200101120000"));
    EXPECT_TRUE(fs::exists(opp / "$$Backup20260101120000"));
    // Names that are not backups are left alone.
    EXPECT_TRUE(fs::exists(opp / "$$Backup2020010112000"));
    EXPECT_TRUE(fs::exists(opp / "$$backup20200101120000"));
    EXPECT_TRUE(fs::exists(opp / "$$Backup20201301120000"));
    EXPECT_TRUE(fs::exists(opp / "Annet"));
    // Exactly as old as the keep time stays.
    const std::time_t maaned = std::chrono::system_clock::to_time_t(naa) - 2592000;
    std::tm b{};
    localtime_r(&maaned, &b);
    char navn[40];
    std::strftime(navn, sizeof navn, "$$Backup%Y%m%d%H%M%S", &b);
    fs::create_directories(opp / navn);
    fs::create_directories(opp / "$$Backup20260101120000");
    // A month: the one from 1 January (31 days) goes, the one of exactly 30
    // days stays.
    EXPECT_EQ(SlettGamleBackuper(program, u"1 måned", naa), 1);
    EXPECT_TRUE(fs::exists(opp / navn));
    // "0" takes everything past.
    EXPECT_EQ(SlettGamleBackuper(program, u"0", naa), 1);
    EXPECT_FALSE(fs::exists(opp / navn));
    EXPECT_FALSE(fs::exists(opp / "$$Backup20260101120000"));
    // No update folder at all: nothing.
    EXPECT_EQ(SlettGamleBackuper(NyMappe("ingenoppdatering"), u"0", naa), 0);
}

TEST(Oppdatering, SlettMappeOgBackupnavn)
{
    BoksOpptak bokser;
    const fs::path m = NyMappe("slett") / "a";
    fs::create_directories(m / "b" / "c");
    SlettMappe(UT_FraPath(m));
    EXPECT_FALSE(fs::exists(m));
    SlettMappe(UT_FraPath(m)); // missing: nothing, no box
    EXPECT_TRUE(bokser.Bokser().empty());

    std::u16string navn;
    ASSERT_TRUE(LagBackupKatalognavn(u"/opt/kovla/", navn));
    ASSERT_EQ(navn.size(), std::u16string(u"/opt/kovla/Oppdatering/$$Backup").size() + 14);
    EXPECT_EQ(navn.rfind(u"/opt/kovla/Oppdatering/$$Backup", 0), 0u);
    // A name the updater's folder check refuses is no backup name.
    std::u16string relativ = u"urort";
    EXPECT_FALSE(LagBackupKatalognavn(u"kovla/", relativ));
}

// A loopback web server for a folder (python's http.server).
class Webtjener : public PythonTjener {
public:
    explicit Webtjener(const fs::path& rot)
        : PythonTjener({"-m", "http.server", "--bind", "127.0.0.1", "-d", rot.string(), "0"},
                       rot.parent_path() / "tjener.txt")
    {
    }
};

TEST(Oppdatering, HentVersjonsfil)
{
    InstallerKovlaTjenester();
    BoksOpptak bokser;
    const fs::path rot = NyMappe("web") / "rot";
    fs::create_directories(rot);
    SkrivFil(rot / "Versjon.json",
             R"({"timestamp": "2026-05-04", "pakker": {"kovla": {"katalog": "kovla", "merket": "false", "sjekksum": "ab12"}}})");
    SkrivFil(rot / "Feil.json", "{ ikke json");
    Webtjener tjener(rot);
    ASSERT_NE(tjener.port(), 0);

    PakkeListe l;
    ASSERT_TRUE(HentVersjonsfil(tjener.url("/Versjon.json"), l, false));
    ASSERT_EQ(l.pakker.size(), 1u);
    EXPECT_EQ(l.pakker[0].navn, u"kovla");
    EXPECT_EQ(l.pakker[0].sjekksum, u"ab12");
    EXPECT_TRUE(bokser.Bokser().empty());
    // Missing on the server: silent without rapport.
    PakkeListe mangler;
    EXPECT_FALSE(HentVersjonsfil(tjener.url("/Finnes.json"), mangler, false));
    EXPECT_TRUE(bokser.Bokser().empty());
    // Not a package list: shown.
    PakkeListe feil;
    EXPECT_FALSE(HentVersjonsfil(tjener.url("/Feil.json"), feil, false));
    ASSERT_FALSE(bokser.Bokser().empty()) << LesFil(rot.parent_path() / "tjener-feil.txt");
    EXPECT_EQ(bokser.Bokser().back().tekst.rfind(u"Feil ved tolking av JSON", 0), 0u);
}

// In the program a package list that is no JSON is message 948: a box, or
// while a macro runs only the log; either way in the log, and the level
// that stops the macro raised.
TEST(Oppdatering, JsonfeilErMelding948)
{
    std::unique_ptr<CKovlaApp> app;
    ASSERT_TRUE(StartProgram(app, {}, 0));
    const fs::path rot = NyMappe("web948") / "rot";
    fs::create_directories(rot);
    SkrivFil(rot / "Feil.json", "{ ikke json");
    Webtjener tjener(rot);
    ASSERT_NE(tjener.port(), 0);
    for (const bool makro : {false, true}) {
        SCOPED_TRACE(makro);
        BoksOpptak bokser;
        const size_t loggFor = ProgramLogg().size();
        HL_NullstillHoyesteNivaa();
        SettMakroKjorer(makro);
        PakkeListe feil;
        EXPECT_FALSE(HentVersjonsfil(tjener.url("/Feil.json"), feil, false));
        SettMakroKjorer(false);
        EXPECT_EQ(HL_HoyesteNivaa(), 3);
        const std::vector<std::u16string> tekster = bokser.Tekster();
        if (makro) {
            EXPECT_TRUE(tekster.empty()) << bokser.Liste();
        } else {
            ASSERT_EQ(tekster.size(), 1u) << bokser.Liste();
            EXPECT_EQ(tekster[0].rfind(u"Feil ved tolking av JSON\nVersjonsoppdatering:\n", 0), 0u) << bokser.Liste();
        }
        AvsluttProgram(app);
        EXPECT_NE(ProgramLogg(loggFor).find("Feil ved tolking av JSON"), std::string::npos) << ProgramLogg(loggFor);
        if (!makro) {
            ASSERT_TRUE(StartProgram(app, {}, 0));
        }
    }
}

// The editor's start plays what an update cut short left, as the updater's
// start does, and then starts again; while an update runs, or when the
// record cannot be played, it says so and ends.
TEST(Oppdatering, EnAvbruttOppdateringSpillesVedOppstart)
{
    BoksOpptak bokser;
    const fs::path program = NyMappe("avbrutt");
    SkrivFil(program / "Kovla", "gammel");
    fs::create_directories(program / "Oppdatering");
    EXPECT_EQ(FullforAvbruttOppdatering(program), OppstartEtterOppdatering::Videre);
    // What a run killed before its record left goes, as at the updater's start.
    SkrivFil(program / "Oppdatering" / ".kxOppdater-Ab12Cd" / "innhold" / "kxOppdater", "halvveis");
    SkrivFil(program / "Oppdatering" / ".kxOppdater.journal-Xy12Zw.tmp", "kxOpp");
    EXPECT_EQ(FullforAvbruttOppdatering(program), OppstartEtterOppdatering::Videre);
    EXPECT_EQ(std::distance(fs::directory_iterator(program / "Oppdatering"), fs::directory_iterator()), 0);
    {
        // From the first rename on every step fails, the undo's too (a disk
        // that broke): the record stays.
        oppdatering::Bytte bytte(program);
        const fs::path ny = bytte.NyttPrivatNavn();
        SkrivFil(ny, "ny");
        std::string feil;
        ASSERT_TRUE(bytte.Erstatt(program / "Kovla", ny, feil)) << feil;
        oppdatering::SettStegfeil({2, 0, 5, false, true});
        EXPECT_FALSE(bytte.Utfor(feil));
        oppdatering::SettStegfeil({});
        EXPECT_TRUE(bytte.Igjen()) << feil;
    }
    ASSERT_TRUE(fs::exists(oppdatering::JournalSti(program)));
    EXPECT_EQ(FullforAvbruttOppdatering(program), OppstartEtterOppdatering::StartPaaNytt);
    EXPECT_EQ(LesFil(program / "Kovla"), "ny");
    EXPECT_FALSE(fs::exists(oppdatering::JournalSti(program)));
    EXPECT_TRUE(bokser.Bokser().empty()) << bokser.Liste();
    {
        oppdatering::Bytte annen(program);
        std::string feil;
        ASSERT_TRUE(annen.Forbered(program / "Oppdatering" / "$$Backup20260101120000", true, {}, feil)) << feil;
        EXPECT_EQ(FullforAvbruttOppdatering(program), OppstartEtterOppdatering::Avslutt);
        ASSERT_EQ(bokser.Tekster().size(), 1u);
        EXPECT_EQ(bokser.Tekster()[0], u"Programmet oppdateres nå.\nStart det igjen når oppdateringen er ferdig.");
    }
    SkrivFil(oppdatering::JournalSti(program), "tull\n");
    EXPECT_EQ(FullforAvbruttOppdatering(program), OppstartEtterOppdatering::Avslutt);
    ASSERT_EQ(bokser.Tekster().size(), 2u);
    EXPECT_EQ(bokser.Tekster()[1].rfind(u"En oppdatering som ble avbrutt, kunne verken fullføres eller tilbakestilles", 0),
              0u);
    EXPECT_EQ(LesFil(program / "Kovla"), "ny");
}

} // namespace
