/*
 * Drives whole runs through DQC_Kontroll and judges them by return value, progress messages,
 * report and message file. Each test gets its own temporary folder with a data file and a minimal
 * definition catalogue, and registers a callback that records messages and can ask for a stop or a
 * second run from inside the first. Options, chosen checks, callback and stage are library state
 * shared between runs, so SetUp resets the checks and tests choose theirs before calling. Return
 * value and report are separate matters: a fatal error in the data can give 0, while a stop gives
 * -1.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "Folders.h"
#include "Process.h"
#include "PV_Kjoring.h"
#include "PV_Tilstand.h"
#include "Pruvik.h"
#include "PruvikTestHjelp.h"
#include "Utf.h"
#include "ZozoGenerator.h"

namespace fs = std::filesystem;

namespace {

struct Melding {
    std::string tekst;
    int type;
};

// Serves both as the record of a run and as instructions to the callback, which gets it through
// the data pointer. It has to live as long as the callback is registered.
struct Opptak {
    std::vector<Melding> meldinger;
    // -100 means no stop. It can't be -1, because that is a real status which the tests look up.
    int stoppVedStatus = -100;     // status text on which the callback asks for a stop
    // Starts as 1, so the expected -1 can come only from a nested call that was really made.
    int16_t nestedResultat = 1;
    bool proevNested = false;
};

void fremdrift(void* data, const char16_t* tekst, int type, double) {
    auto* o = static_cast<Opptak*>(data);
    o->meldinger.push_back({plat::toUtf8(tekst), type});
    if (o->proevNested) {
        // Cleared before the call, not after: the refusal is itself reported through this
        // callback, and with the flag still set it would start yet another run, without end.
        o->proevNested = false;
        o->nestedResultat = DQC_Kontroll(u"annen.sos");
    }
    // The message carries a file prefix before the status text, hence a search and not a
    // comparison. The stop is only requested here; the run ends after the callback has returned.
    if (o->stoppVedStatus != -100 && type == 1 &&
        o->meldinger.back().tekst.find(plat::toUtf8(DQC_getStatusTxt(o->stoppVedStatus))) !=
            std::string::npos)
        DQC_Stopp();
}

class PruvikKjoring : public ::testing::Test {
protected:
    void SetUp() override {
        mappe_ = plat::makeTempFolder("pruviktest");
        fs::copy_file(fs::path(ZS_TESTDATA) / "enkel.sos", mappe_ / "enkel.sos");
        fs::create_directory(mappe_ / "def");
        // The list file names the definition files by section. Its extension goes with the ZOZO
        // version in the data file's head, 45 for 4.5.
        std::ofstream(mappe_ / "def" / "DEFFILER.45", std::ios::binary)
            << "[KODEFORKLARINGER]\r\nkode.def\r\n[SYNTAKSDEFINISJONER]\r\nsyntaks.def\r\n";
        std::ofstream(mappe_ / "def" / "kode.def") << ".KODE ..OBJTYPE\r\n";
        std::ofstream(mappe_ / "def" / "syntaks.def") << ".DEF\r\n";
        DQC_setProduktKatalog(plat::fromUtf8((mappe_ / "def").string()).c_str());
        // The library keeps the address of opptak_, so TearDown must unregister the callback
        // before the fixture is destroyed.
        DQC_setFremdrift(fremdrift, &opptak_);
        DQC_resetKontroll(0);
    }
    void TearDown() override {
        pruvik::settTrinn(nullptr);
        DQC_setFremdrift(nullptr, nullptr);
        fs::remove_all(mappe_);
    }
    std::u16string sti(const char* navn) { return plat::fromUtf8((mappe_ / navn).string()); }
    // Tells whether a status was reported at some point in the recorded messages; it says nothing
    // about order or number. The status text must stand at the very end: with a text of 10
    // characters in a message of 25, the comparison starts at 15. The size test comes first to
    // keep that subtraction from wrapping below zero.
    bool harStatus(int s) {
        const std::string t = plat::toUtf8(DQC_getStatusTxt(s));
        for (const auto& m : opptak_.meldinger)
            // The prefix is the file of the run, or the one before it.
            if (m.type == 1 && m.tekst.size() >= t.size() &&
                m.tekst.compare(m.tekst.size() - t.size(), t.size(), t) == 0 &&
                m.tekst.find(": ") != std::string::npos)
                return true;
        return false;
    }
    fs::path mappe_;
    Opptak opptak_;
};

// The failed call must also give up its hold on the library, or the proper run after it would be
// refused as a second one.
TEST_F(PruvikKjoring, EmptyArgumentFailsAndLeavesTheLibraryIdle) {
    EXPECT_EQ(DQC_Kontroll(u""), -1);
    EXPECT_EQ(DQC_Aktiv(), 0);
    DQC_setKontrollbyKode(1);
    EXPECT_EQ(DQC_Kontroll(sti("enkel.sos").c_str()), 0);
    EXPECT_EQ(DQC_Aktiv(), 0);
}

TEST_F(PruvikKjoring, ReportFrameAndStageHeadings) {
    // Checks can be chosen by their display name, with the "(+)" mark or the indentation left in.
    // The group name switches on its members too, which is why 1.1 is missing from the list of
    // disabled tests below.
    DQC_setKontrollbyNavn(u"(+) 1 FORMATSJEKK");
    DQC_setKontrollbyNavn(u"   6.1 Objekter");
    ASSERT_EQ(DQC_Kontroll(sti("enkel.sos").c_str()), 0);
    const std::string r = pvtest::lesAlt(mappe_ / "enkel.TXT");
    // rfind with position 0 tests that the report starts with this text, without searching the
    // rest of it.
    EXPECT_EQ(r.rfind(" ZOZO-Pruvik versjon 4.6C   Dato: 2022-02-14    \r\n", 0), 0u) << r;
    EXPECT_NE(r.find("Filnavn:         " + (mappe_ / "enkel.sos").string() + "\r\n"), std::string::npos);
    EXPECT_NE(r.find("Størrelse:       " + std::to_string(fs::file_size(mappe_ / "enkel.sos")) + " tegn\r\n"),
              std::string::npos);
    EXPECT_NE(r.find("Tester som er slått av:\r\n\r\n       2.1 Serienummer.\r\n"), std::string::npos);
    EXPECT_NE(r.find("    2.5 Høydeinformasjon(statistikk, 2D/3D koordinater, målemetode, negative høydeverdier).\r\n"),
              std::string::npos);
    EXPECT_EQ(r.find("    1.1 Hodekontroll."), std::string::npos);
    EXPECT_EQ(r.find("    6.1 Objekter."), std::string::npos);
    const std::string def = (mappe_ / "def").string();
    EXPECT_NE(r.find("Listefil for definisjonsfiler: \r\n                      " + def +
                     "/DEFFILER.45\r\nBenyttede definisjonsfiler:\r\n\r\n  Syntaksdefinisjoner " +
                     def + "/syntaks.def"),
              std::string::npos) << r;
    EXPECT_NE(r.find("  Kodeoversettelser   " + def + "/kode.def"), std::string::npos);
    EXPECT_NE(r.find("                      Sist oppdatert:  "), std::string::npos);
    EXPECT_NE(r.find("FORMELL FORMATSJEKK\r\n===================\r\n"), std::string::npos);
    EXPECT_NE(r.find("STATISTIKK\r\n==========\r\n"), std::string::npos);
    // The node group was not chosen, so its heading must be absent, just as status 4 is below.
    EXPECT_EQ(r.find("KNUTEPUNKT KONTROLL"), std::string::npos);
    EXPECT_EQ(r.find("FATALE FEIL"), std::string::npos);
    const std::string slutt = "\r\n\r\n" + std::string(79, '-') + "\r\n\r\n";
    // Compares the tail of the report, so nothing may follow the end line and its blank line.
    EXPECT_EQ(r.substr(r.size() - slutt.size()), slutt);
    for (int s : {11, 1, 2, 6, 8, 14, 0})
        EXPECT_TRUE(harStatus(s)) << s;
    EXPECT_FALSE(harStatus(4));
}

TEST_F(PruvikKjoring, MissingDefinitionFileFailsTheFile) {
    fs::remove(mappe_ / "def" / "kode.def");
    DQC_setKontrollbyKode(1);
    DQC_resetOpsjon(0);   // messages on
    EXPECT_EQ(DQC_Kontroll(sti("enkel.sos").c_str()), -1);
    bool melding = false;
    // Collects over the whole record with |=, since the message may come anywhere among the
    // others.
    for (const auto& m : opptak_.meldinger)
        melding |= m.type == 4 && m.tekst.find("Får ikke åpnet filen " + (mappe_ / "def" / "kode.def").string() +
                                               ". Rett opp filhodet") != std::string::npos;
    EXPECT_TRUE(melding);
    // The run gives up on the missing file before it gets as far as status 2, and then reports -1
    // as its outcome.
    EXPECT_FALSE(harStatus(2));
    EXPECT_TRUE(harStatus(-1));
}

TEST_F(PruvikKjoring, StopFromTheCallbackEndsTheRun) {
    // Code 0 switches on the node checks along with the rest; without them status 4 would never be
    // reported and the stop never asked for.
    DQC_setKontrollbyKode(0);
    opptak_.stoppVedStatus = 4;   // during the node stage
    EXPECT_EQ(DQC_Kontroll(sti("enkel.sos").c_str()), -1);
    EXPECT_TRUE(harStatus(13));
    // Statuses 5 and 8 belong to later points of the run, so their absence shows that the stop
    // took effect and was not merely noted.
    EXPECT_FALSE(harStatus(5));
    EXPECT_FALSE(harStatus(8));
    EXPECT_EQ(DQC_Aktiv(), 0);
    // The report is still closed with its end line.
    const std::string r = pvtest::lesAlt(mappe_ / "enkel.TXT");
    EXPECT_NE(r.find(std::string(79, '-')), std::string::npos);
    // The stop does not stick to the next run.
    opptak_.stoppVedStatus = -100;
    // The same checks are still on, so this run passes status 4 again; it finishes because the
    // callback no longer asks and the earlier request is gone.
    EXPECT_EQ(DQC_Kontroll(sti("enkel.sos").c_str()), 0);
}

TEST_F(PruvikKjoring, SecondRunFromTheCallbackIsRefused) {
    DQC_setKontrollbyKode(1);
    opptak_.proevNested = true;
    EXPECT_EQ(DQC_Kontroll(sti("enkel.sos").c_str()), 0);
    // The inner call is refused while the outer one carries on to 0, so the refusal must leave the
    // outer run's state alone.
    EXPECT_EQ(opptak_.nestedResultat, -1);
    EXPECT_TRUE(harStatus(12));
}

// The host's UI thread asks for the state and the stop while the check runs
// on another thread; a refused second call leaves the stop standing.
TEST_F(PruvikKjoring, StopAndStateFromAnotherThread) {
    DQC_setKontrollbyKode(0);
    std::atomic<bool> startet{false};
    std::atomic<bool> videre{false};
    // The callback below must convert to a plain function pointer and so can't capture; what it
    // needs travels in this struct through the data pointer.
    struct Vent {
        std::atomic<bool>* startet;
        std::atomic<bool>* videre;
        Opptak* opptak;
    } vent{&startet, &videre, &opptak_};
    DQC_setFremdrift(
        [](void* d, const char16_t* tekst, int type, double) {
            auto* v = static_cast<Vent*>(d);
            v->opptak->meldinger.push_back({plat::toUtf8(tekst), type});
            // exchange lets the first message alone wait, which holds the run at a known point.
            // Messages that come after it, also from the refused call on the test's own thread,
            // find true and go straight through; otherwise that thread would wait for itself.
            if (!v->startet->exchange(true))
                while (!v->videre->load())
                    std::this_thread::yield();
        },
        &vent);
    int16_t svar = 0;
    std::thread kjoring([&] { svar = DQC_Kontroll(sti("enkel.sos").c_str()); });
    // Past this loop the run is certain to be inside its first callback, so the state and the stop
    // are tested against a live run, not by timing.
    while (!startet.load())
        std::this_thread::yield();
    EXPECT_EQ(DQC_Aktiv(), 1);
    DQC_Stopp();
    // Comes after the stop and before the release on purpose: if a refused call reset the stop
    // request, the held run would go on to 0.
    EXPECT_EQ(DQC_Kontroll(sti("enkel.sos").c_str()), -1);
    videre = true;
    // svar and the recorded messages have no lock of their own; the join is what makes them
    // readable here.
    kjoring.join();
    EXPECT_EQ(svar, -1);
    EXPECT_TRUE(harStatus(13));
    EXPECT_EQ(DQC_Aktiv(), 0);
}

TEST_F(PruvikKjoring, FatalErrorsEndTheReportAndStillSucceed) {
    // Returns 0 from initier, so the fatal message alone has to keep the run from going on to
    // formatsjekk.
    struct FatalTrinn : pruvik::Trinn {
        int16_t initier() override {
            pruvik::sendMelding(u"Mangler .HODE", pruvik::MT_FATAL);
            return 0;
        }
        int16_t formatsjekk() override {
            ADD_FAILURE() << "no stage after a fatal error";
            return 0;
        }
    };
    pruvik::settTrinn(std::make_unique<FatalTrinn>());
    DQC_setKontrollbyKode(1);
    EXPECT_EQ(DQC_Kontroll(sti("enkel.sos").c_str()), 0);
    const std::string r = pvtest::lesAlt(mappe_ / "enkel.TXT");
    EXPECT_NE(r.find("\r\n\r\n\r\nFATALE FEIL:\r\n\r\n    - Mangler .HODE\r\n\r\n"), std::string::npos);
    EXPECT_EQ(r.find("Tester som er slått av"), std::string::npos);
    bool sendtSomFeil = false;
    // The callback gets the fatal error as type 6 with the bare text; the leading "- " belongs to
    // the report.
    for (const auto& m : opptak_.meldinger)
        sendtSomFeil |= m.type == 6 && m.tekst == "Mangler .HODE";
    EXPECT_TRUE(sendtSomFeil);
}

// Lines meeting two by two at a node, whose group information is the same or not: the
// words of an element are joined, a comment and the serial number left out,
// blanks inside quotes kept.
TEST_F(PruvikKjoring, GroupsThatCanBeJoinedByTheirInformation) {
    struct Par {
        std::string a, b;
        bool like;
    };
    // Each pair becomes two lines that share a node, and like tells whether the report should
    // offer to join them. The last case differs in the second element alone, so comparing the
    // first one is not enough.
    const Par par[] = {
        {"..OBJTYPE Veg", "..OBJTYPE Veg", true},
        {"..OBJTYPE Veg", "..OBJTYPE Sti", false},
        {"..OBJTYPE Veg !merknad", "..OBJTYPE Veg", true},
        {"..NAVN \"Store gate\"", "..NAVN \"Store  gate\"", false},
        {"..NAVN \"Store gate\"", "..NAVN \"Store gate\"", true},
        {"..KVALITET 82 200", "..KVALITET 82200", true},
        {"..OBJTYPE Veg ..VNR 7", "..OBJTYPE Veg ..VNR 8", false},
    };
    std::string grupper;
    for (size_t i = 0; i < std::size(par); ++i) {
        // Pairs lie 100 apart in the east so that no line meets one from another pair. For i = 2
        // the east is 500200, the serial numbers are 5 and 6, and the shared node at north 6600010
        // carries "...KP 3".
        const double ost = 500000.0 + 100.0 * static_cast<double>(i);
        const auto snr = static_cast<int32_t>(2 * i + 1);
        const std::string kp = "...KP " + std::to_string(i + 1);
        grupper += pvgen::gruppe(".KURVE", snr, {par[i].a}, {{6600000.0, ost, {}}, {6600010.0, ost, kp}});
        grupper += pvgen::gruppe(".KURVE", snr + 1, {par[i].b}, {{6600010.0, ost, kp}, {6600020.0, ost, {}}});
    }
    std::ofstream(mappe_ / "par.sos", std::ios::binary) << pvgen::latin1(pvgen::hode() + grupper + ".SLUTT\n");
    DQC_setKontrollbyNavn(u"(+) 3 KNUTEPUNKT");
    ASSERT_EQ(DQC_Kontroll(sti("par.sos").c_str()), 0);
    const std::string r = pvtest::lesAlt(mappe_ / "par.TXT");
    const size_t start = r.find("DELKONTROLL 3.2: GRUPPER SOM KAN SLÅES SAMMEN");
    ASSERT_NE(start, std::string::npos) << r;
    // Cuts out section 3.2, because the same lines may be listed under other sections. If 3.3 is
    // missing, the huge length makes substr run to the end of the report.
    const std::string del = r.substr(start, r.find("DELKONTROLL 3.3", start) - start);
    for (size_t i = 0; i < std::size(par); ++i) {
        char linje[96];
        // Repeats the report's column layout, with the serial number right-aligned in six places:
        // i = 0 looks for 1 and 2. The text is 42 characters long, well within the buffer.
        std::snprintf(linje, sizeof linje, "KURVE        %6d    KURVE        %6d", static_cast<int>(2 * i + 1),
                      static_cast<int>(2 * i + 2));
        // Compares both ways: a pair that is alike must be listed, and one that differs must not.
        EXPECT_EQ(del.find(linje) != std::string::npos, par[i].like) << par[i].a << " / " << par[i].b << "\n" << del;
    }
}

TEST_F(PruvikKjoring, ReportOfATxtDataFileGoesElsewhere) {
    // A report normally takes the data file's name with the extension TXT, which here would be the
    // data file itself and overwrite it.
    fs::copy_file(mappe_ / "enkel.sos", mappe_ / "data.TXT");
    const auto foer = pvtest::lesAlt(mappe_ / "data.TXT");
    DQC_setKontrollbyKode(1);
    // The report goes to the temporary root: here the test's own.
    const char* tidligere = std::getenv("TMPDIR");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string forrigeTmp = tidligere != nullptr ? tidligere : "";
    fs::create_directory(mappe_ / "tmp");
    ::setenv("TMPDIR", (mappe_ / "tmp").c_str(), 1);
    // The result is kept and checked later, so that TMPDIR is back in place before an ASSERT can
    // leave the test.
    const int16_t status = DQC_Kontroll(sti("data.TXT").c_str());
    if (tidligere != nullptr)
        ::setenv("TMPDIR", forrigeTmp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pvtest::lesAlt(mappe_ / "data.TXT"), foer);
    std::vector<fs::path> rapporter;
    for (const auto& e : fs::directory_iterator(mappe_ / "tmp"))
        rapporter.push_back(e.path());
    // The folder was created empty for this run, so its single entry must be the report. The
    // ASSERT also guards the indexing below.
    ASSERT_EQ(rapporter.size(), 1u);
    EXPECT_EQ(rapporter[0].extension(), ".TXT");
    EXPECT_NE(pvtest::lesAlt(rapporter[0]).find("data.TXT"), std::string::npos);
}

TEST_F(PruvikKjoring, ListRunsEachNamedFile) {
    fs::create_directory(mappe_ / "under");
    fs::copy_file(mappe_ / "enkel.sos", mappe_ / "under" / "b.sos");
    // The list mixes a name relative to the list's own folder, a trailing comment, an empty line,
    // a line holding just a tab and a full path. The blank lines must not be taken for file names,
    // as a failed file would spoil the 0.
    std::ofstream(mappe_ / "liste.txt")
        << "enkel.sos  ! kommentar\r\n\r\n\t\r\n" << (mappe_ / "under" / "b.sos").string() << "\r\n";
    DQC_setKontrollbyKode(14);   // switched back on for each file
    DQC_setOpsjon(3);            // ... unless node checks are off
    DQC_resetOpsjon(3);
    DQC_setKontrollbyKode(1);
    EXPECT_EQ(DQC_Kontroll((u"@" + sti("liste.txt")).c_str()), 0);
    EXPECT_TRUE(fs::exists(mappe_ / "enkel.TXT"));
    EXPECT_TRUE(fs::exists(mappe_ / "under" / "b.TXT"));
    // A list that can't be opened fails the call as a whole.
    EXPECT_EQ(DQC_Kontroll((u"@" + sti("mangler.txt")).c_str()), -1);
}

// A list file and a definition list naming files with national letters, in
// ISO 8859-1 and in UTF-8: both run the same files, nothing read as "?".
TEST_F(PruvikKjoring, ListAndDefinitionFilesInLatin1AndUtf8) {
    fs::copy_file(mappe_ / "enkel.sos", mappe_ / "bjørn.sos");
    // With the file renamed, the run can succeed only if the name in the definition list is
    // decoded correctly.
    fs::rename(mappe_ / "def" / "kode.def", mappe_ / "def" / "kode_æøå.def");
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "ISO 8859-1");
        // The text is UTF-8 in memory; one branch writes those bytes unchanged and the other
        // converts them, so both rounds say the same in different encodings.
        const auto skriv = [utf8](const fs::path& p, const std::string& tekst) {
            if (utf8)
                std::ofstream(p, std::ios::binary | std::ios::trunc) << tekst;
            else
                pvtest::skrivLatin1(p, tekst);
        };
        skriv(mappe_ / "def" / "DEFFILER.45",
              "! Liste med æøå\r\n[KODEFORKLARINGER]\r\nkode_æøå.def\r\n[SYNTAKSDEFINISJONER]\r\nsyntaks.def\r\n");
        skriv(mappe_ / "liste.txt", "bjørn.sos ! én fil\r\n");
        // Removes the report of the first round, which could otherwise satisfy the checks of the
        // second.
        fs::remove(mappe_ / "bjørn.TXT");
        DQC_resetKontroll(0);
        DQC_setKontrollbyKode(1);
        EXPECT_EQ(DQC_Kontroll((u"@" + sti("liste.txt")).c_str()), 0);
        const std::string r = pvtest::lesAlt(mappe_ / "bjørn.TXT");
        EXPECT_NE(r.find("kode_æøå.def"), std::string::npos) << r;
        EXPECT_EQ(pvtest::lesAlt(mappe_ / "liste.kov").find("Fatal"), std::string::npos);
    }
}

// A file-base error stops the run, and the report and the message file say
// why: not a stop by the user.
TEST_F(PruvikKjoring, FileBaseErrorStopsWithItsReason) {
    const std::string hode = pvtest::hode();
    // The area refers to :1 and :99, and the file holds no group 99. Curve 1 ends on its first
    // point, so the outline itself is closed.
    std::ofstream(mappe_ / "ref.sos", std::ios::binary)
        << pvgen::latin1(hode + "..ZOZO-NIVÅ 4\r\n.KURVE 1:\r\n..OBJTYPE Grense\r\n..NØ\r\n"
                                "660000000 50000000\r\n660000000 50010000\r\n660010000 50010000\r\n"
                                "660000000 50000000\r\n.FLATE 2:\r\n..OBJTYPE Flate\r\n..REF :1 :99\r\n"
                                "..NØ\r\n660005000 50005000\r\n.SLUTT\r\n");
    DQC_setKontrollbyKode(17);   // 4 FLATEKONTROLL
    DQC_resetOpsjon(0);          // messages on
    EXPECT_EQ(DQC_Kontroll(sti("ref.sos").c_str()), -1);
    const std::string r = pvtest::lesAlt(mappe_ / "ref.TXT");
    const std::string kov = pvtest::lesAlt(mappe_ / "ref.kov");
    EXPECT_NE(r.find("FATALE FEIL:\r\n\r\n    - Tirbo FEIL: "), std::string::npos) << r;
    EXPECT_NE(kov.find("Fatal: Kontrollen stoppet på en feil i filen: Tirbo FEIL: "), std::string::npos) << kov;
    EXPECT_EQ(kov.find("ble stoppet før den var ferdig"), std::string::npos) << kov;
    // 13 is the status of a stop by the user; a run that ends on an error must report -1 instead.
    EXPECT_FALSE(harStatus(13));
    EXPECT_TRUE(harStatus(-1));
    // The next run starts afresh.
    DQC_resetKontroll(0);
    DQC_setKontrollbyKode(1);
    EXPECT_EQ(DQC_Kontroll(sti("enkel.sos").c_str()), 0);
    // The error text of the failed run must not carry over into the next message file.
    EXPECT_EQ(pvtest::lesAlt(mappe_ / "enkel.kov").find("Fatal"), std::string::npos);
}

TEST_F(PruvikKjoring, NodeChecksOffClearsTheirFlags) {
    DQC_setKontrollbyKode(0);
    DQC_setOpsjon(3);
    EXPECT_EQ(DQC_Kontroll(sti("enkel.sos").c_str()), 0);
    // Code 0 had switched these four on, so the zeros show that the option overrides the selection
    // during the run.
    for (int f = 13; f <= 16; ++f)
        EXPECT_EQ(pruvik::tilstand().kontrollValg[f], 0) << f;
    EXPECT_FALSE(harStatus(4));
    EXPECT_TRUE(harStatus(3));
}

TEST_F(PruvikKjoring, CallbackRegistration) {
    EXPECT_EQ(DQC_setFremdrift(fremdrift, nullptr), -1);
    // A refused registration must leave the one from SetUp in force, not clear it.
    EXPECT_EQ(pruvik::tilstand().fremdrift, &fremdrift);
    EXPECT_EQ(DQC_setFremdrift(fremdrift, &opptak_), 0);
}

TEST_F(PruvikKjoring, HeadMissingLateOrOfUnknownVersion) {
    struct Tilfelle {
        std::string innhold;
        std::string fatal;   // empty: no fatal error
    };
    // The first three heads are missing, late or of unknown version and stop with a fatal error;
    // the other three must pass, including the one that gives no version at all.
    const Tilfelle tilfeller[] = {
        {".PUNKT 1:\n..NØ\n1 2\n.SLUTT\n", "Fatal: HODE-gruppe finnes ikke på filen."},
        {".PUNKT 1:\n.HODE\n..ZOZO-VERSJON 4.5\n.SLUTT\n",
         "Fatal: HODE-gruppen er ikke i starten på filen."},
        {".HODE\n..ZOZO-VERSJON 5.1\n.SLUTT\n", "Fatal: 5.1 er ukjent ZOZO-versjon!"},
        {".HODE\n..ZOZO-VERSJON 5.0\n.SLUTT\n", ""},
        {".HODE\n..ZOZO-VERSJON 1.4\n.SLUTT\n", ""},
        {".HODE\n..ZOZO-NIVÅ 2\n.SLUTT\n", ""},
    };
    // Each accepted version needs a list file with its own digits, 50 for 5.0 and 14 for 1.4;
    // without the copies these cases would fail on the definitions and not on the head.
    fs::copy_file(mappe_ / "def" / "DEFFILER.45", mappe_ / "def" / "DEFFILER.50");
    fs::copy_file(mappe_ / "def" / "DEFFILER.45", mappe_ / "def" / "DEFFILER.14");
    for (const auto& t : tilfeller) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the run opens it, and the previous case's content is replaced.
        std::ofstream(mappe_ / "h.sos", std::ios::binary) << t.innhold;
        // Has to be done for each case, since a fatal error clears the check flags, as the last
        // loop below shows.
        DQC_resetKontroll(0);
        DQC_setKontrollbyKode(3);   // 1.2 only: these heads are too small for 1.1
        opptak_.meldinger.clear();
        // Expects 0 for the fatal cases as well: they are findings about the data, not a failed
        // call. The lambda runs only on failure and prints the recorded messages.
        ASSERT_EQ(DQC_Kontroll(sti("h.sos").c_str()), 0) << t.innhold << [this] { std::string a; for (auto& m : opptak_.meldinger) a += m.tekst + "\n"; return a; }();
        const std::string r = pvtest::lesAlt(mappe_ / "h.TXT");
        const std::string kov = pvtest::lesAlt(mappe_ / "h.kov");
        if (t.fatal.empty()) {
            EXPECT_EQ(r.find("FATALE FEIL"), std::string::npos) << r;
            EXPECT_NE(r.find("FORMELL FORMATSJEKK"), std::string::npos) << r;
            EXPECT_EQ(kov, "");
            continue;
        }
        EXPECT_NE(r.find("FATALE FEIL:\r\n\r\n    - " + t.fatal), std::string::npos) << r;
        EXPECT_EQ(r.find("Tester som er slått av"), std::string::npos);
        EXPECT_EQ(r.find("Listefil for definisjonsfiler"), std::string::npos);
        EXPECT_EQ(r.find("FORMELL FORMATSJEKK"), std::string::npos);
        // The message file names the whole file: serial number -1.
        const std::string linje = " \"" + (mappe_ / "h.sos").string() + "\"(";
        EXPECT_EQ(kov.rfind(linje, 0), 0u) << kov;
        // substr(7) drops "Fatal: " from the expected text, which the literal before it supplies,
        // so the word must appear once and not twice.
        EXPECT_NE(kov.find(") : Fatal: " + t.fatal.substr(7)), std::string::npos) << kov;
        for (int f = 2; f <= 38; ++f)
            EXPECT_EQ(pruvik::tilstand().kontrollValg[f], 0) << f;
    }
}

TEST_F(PruvikKjoring, MessageFileOfAListBesideTheList) {
    std::ofstream(mappe_ / "liste.lst") << "enkel.sos\n";
    DQC_setKontrollbyKode(1);
    EXPECT_EQ(DQC_Kontroll((u"@" + sti("liste.lst")).c_str()), 0);
    EXPECT_TRUE(fs::exists(mappe_ / "liste.kov"));
    // Messages from the listed files are gathered in the list's message file, so none is made
    // beside the data file.
    EXPECT_FALSE(fs::exists(mappe_ / "enkel.kov"));
}

TEST_F(PruvikKjoring, ResultsOpenWithTheDesktopOpenerNeverWaitedFor) {
    const char* gammel = std::getenv("PATH");
    const std::string sok = gammel ? gammel : "";
    const fs::path bin = mappe_ / "bin";
    fs::create_directory(bin);
    {
        // An opener that stays open, as a text editor would; it reads its
        // input to the end, which an inherited terminal would never give.
        std::ofstream s(bin / "xdg-open");
        // The script logs its argument, copies its input until end of file, and then publishes its
        // process id. Writing to pid.tmp and renaming means the test never reads a half-written
        // pid.txt. exec keeps the process id, so the number in the file is that of the sleeping
        // process.
        s << "#!/bin/sh\necho \"$1\" >> \"" << (mappe_ / "vist.txt").string() << "\"\ncat > \""
          << (mappe_ / "inn.txt").string() << "\"\necho $$ > \"" << (mappe_ / "pid.tmp").string()
          << "\"\nmv \"" << (mappe_ / "pid.tmp").string() << "\" \"" << (mappe_ / "pid.txt").string()
          << "\"\nexec sleep 600\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    // Put in front of the old path, not in its place, because the script itself needs cat, mv and
    // sleep.
    setenv("PATH", (bin.string() + ":" + sok).c_str(), 1);
    DQC_setKontrollbyKode(3);
    DQC_setOpsjon(1);
    EXPECT_EQ(DQC_Kontroll(sti("enkel.sos").c_str()), 0);
    EXPECT_EQ(DQC_Aktiv(), 0);
    // The run is over while the opener still runs.
    const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The opener is not waited for by the run, so its files may appear later than the return of
    // DQC_Kontroll; the deadline keeps a missing opener from hanging the test.
    while (!fs::exists(mappe_ / "pid.txt") && std::chrono::steady_clock::now() < frist)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(mappe_ / "pid.txt"));
    // The script appends, so equality with one line also shows that the opener was started just
    // once.
    EXPECT_EQ(pvtest::lesAlt(mappe_ / "vist.txt"), (mappe_ / "enkel.TXT").string() + "\n");
    EXPECT_EQ(pvtest::lesAlt(mappe_ / "inn.txt"), "");
    const int pid = std::stoi(pvtest::lesAlt(mappe_ / "pid.txt"));
    // The process must still be alive after the run has ended. It is then killed so that it
    // doesn't linger for its 600 seconds.
    EXPECT_TRUE(plat::processAlive(pid));
    ::kill(pid, SIGKILL);

    // No opener at all: one message, and a failed run.
    setenv("PATH", bin.string().c_str(), 1);
    fs::remove(bin / "xdg-open");
    DQC_resetOpsjon(0);   // messages on
    opptak_.meldinger.clear();
    EXPECT_EQ(DQC_Kontroll(sti("enkel.sos").c_str()), -1);
    // Counted rather than flagged, since a repeated message must fail the test too.
    int meldinger = 0;
    for (const auto& m : opptak_.meldinger)
        meldinger += m.type == 4 && m.tekst.find("Får ikke åpnet " + (mappe_ / "enkel").string() +
                                                  " med WordPad eller Notepad.") != std::string::npos;
    EXPECT_EQ(meldinger, 1);
    // The path and the option outlast this test, so both are put back for those that follow in the
    // same process.
    setenv("PATH", sok.c_str(), 1);
    DQC_resetOpsjon(1);
}

} // namespace
