/*
 * Tests how the library takes its file names and what it reports about them: the geoid name from
 * an ini file or a direct call, the numbered units, the common-point file with its date, and the
 * fixed texts. The fixture gives a test its own folder and a handle to the library. Most tests
 * register something and read the name or date back, also after a refused call, because the state
 * kept after a failure is part of what callers see. One test needs a fresh process and does
 * without the fixture, and the last shares the state between threads.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <unistd.h>

#include "GridSkriver.h"
#include "Rvt2lan1Bibliotek.h"

namespace rvt {
namespace {

class Rvt2lan1Init : public ::testing::Test {
protected:
    // Creates the folders in between, so a name such as "a/x.bin" works. The stream is a temporary
    // that closes at the end of its statement, so the content is on disk before the path is
    // returned.
    std::filesystem::path fil(const std::string& navn, const std::string& innhold = "x")
    {
        const auto sti = mappe / navn;
        std::filesystem::create_directories(sti.parent_path());
        std::ofstream(sti, std::ios::binary) << innhold;
        return sti;
    }
    void ini(const std::string& innhold, const std::string& navn = "rvtrfnor.ini") { fil(navn, innhold); }
    // The name the library falls back on when an ini file gives none: RVVREF96.BIN in the folder
    // it was asked to read.
    std::string standard() const { return (mappe.sti() / "RVVREF96.BIN").string(); }

    // Declared before rvt and therefore destroyed after it, so the files outlive the handle to the
    // library.
    test::TempMappe mappe;
    test::Rvt2lan1 rvt;
};

TEST_F(Rvt2lan1Init, IniNamesTheGeoidFile)
{
    struct Tilfelle {
        const char* hva;
        std::string ini;
        int16_t status;
        std::string geoide;   // relative to the folder of the ini file
    };
    const std::string sep = "\r\n";
    // Status 1 goes with the fall-back name in the ini file's folder. The two lines after the
    // section mark count, in either order, and backslashes become slashes. The long names lie on
    // both sides of the limit: 1 + 120 + 1 + 100 = 222 characters are kept, while 1 + 200 + 1 + 60
    // = 262 do not fit.
    const Tilfelle tilfeller[] = {
        {"path then name", "[Sett]\nx=1\n  [Geoide]\nFilePath=\\data\\geo\\\nFileName=HREF.bin\n", 0, "/data/geo/HREF.bin"},
        {"name then path", "[Geoide]\n  FileName=HREF.bin\nFilePath=/data/geo/\n", 0, "/data/geo/HREF.bin"},
        {"Windows line ends", "[Geoide]" + sep + "FilePath=/data/geo/" + sep + "FileName=HREF.bin" + sep, 0,
         "/data/geo/HREF.bin"},
        {"path without separator", "[Geoide]\nFilePath=/data/geo\nFileName=HREF.bin\n", 0, "/data/geo/HREF.bin"},
        {"relative path", "[Geoide]\nFilePath=Geoide\\\nFileName=HREF.bin\n", 0, "Geoide/HREF.bin"},
        {"third line not read", "[Geoide]\nFilePath=/data/\n\nFileName=HREF.bin\n", 1, "RVVREF96.BIN"},
        {"name without path", "[Geoide]\nFileName=HREF.bin\n", 1, "RVVREF96.BIN"},
        {"blank name", "[Geoide]\nFilePath=/data/\nFileName=   \n", 1, "RVVREF96.BIN"},
        {"no section", "[Geoid]\nFilePath=/data/\nFileName=HREF.bin\n", 1, "RVVREF96.BIN"},
        {"section mark from column 71 on", std::string(70, ' ') + "[Geoide]\nFilePath=/data/\nFileName=HREF.bin\n", 1,
         "RVVREF96.BIN"},
        {"one column after the key is skipped", "[Geoide]\nFilePath:/data/\nFileName==H.bin\n", 0, "/data/=H.bin"},
        {"long path kept whole", "[Geoide]\nFilePath=/" + std::string(120, 'p') + "/\nFileName=" + std::string(100, 'n') + "\n",
         0, "/" + std::string(120, 'p') + "/" + std::string(100, 'n')},
        {"path too long", "[Geoide]\nFilePath=/" + std::string(200, 'p') + "/\nFileName=" + std::string(60, 'n') + "\n", 1,
         "RVVREF96.BIN"},
    };
    // The cases share one library state and one ini file, so a failing case must also replace the
    // name left by the case before it.
    for (const Tilfelle& t : tilfeller) {
        ini(t.ini);
        EXPECT_EQ(rvt.lesIni(mappe.sti().string()), t.status) << t.hva;
        const std::string ventet = t.geoide.front() == '/' ? t.geoide : (mappe.sti() / t.geoide).string();
        const auto vref = rvt.geoide();
        EXPECT_EQ(vref.navn, ventet) << t.hva;
        EXPECT_EQ(vref.status, 0) << t.hva;
    }
}

TEST_F(Rvt2lan1Init, IniIsFoundWhateverItsCaseAndMissingGivesFive)
{
    // With no ini file the status is 5, but the fall-back name is set all the same.
    EXPECT_EQ(rvt.lesIni(mappe.sti().string()), 5);
    EXPECT_EQ(rvt.geoide().navn, standard());
    ini("[Geoide]\nFilePath=/data/\nFileName=HREF.bin\n", "RVTRFNOR.INI");
    EXPECT_EQ(rvt.lesIni(mappe.sti().string()), 0);
    EXPECT_EQ(rvt.geoide().navn, "/data/HREF.bin");
    // A folder name of 256 characters changes nothing.
    const std::string lang(256, 'm');
    EXPECT_EQ(rvt.lesIni(lang), 1);
    EXPECT_EQ(rvt.geoide().navn, "/data/HREF.bin");
}

TEST_F(Rvt2lan1Init, IniWithoutFolderIsLookedForBesideTheLibrary)
{
    const std::filesystem::path egen = rvt.bib->path().parent_path();
    int16_t status = -99;
    rvt.initRvtrf(&status);
    // The library's own folder is outside the test's control. An ini file installed there would
    // give another status and name, so the checks below hold only without one.
    if (std::filesystem::exists(egen / "rvtrfnor.ini"))
        GTEST_SKIP() << "an installed rvtrfnor.ini decides";
    EXPECT_EQ(status, 5);
    EXPECT_EQ(rvt.geoide().navn, (egen / "RVVREF96.BIN").string());
}

TEST_F(Rvt2lan1Init, GeoidFileMustOpen)
{
    const auto geoide = fil("HREF2018B_NN2000_EUREF89.bin").string();
    EXPECT_EQ(rvt.settGeoide(geoide), 0);
    auto vref = rvt.geoide();
    EXPECT_EQ(vref.navn, geoide);
    // The field is filled with blanks up to 256 characters, as callers with fixed-length strings
    // expect.
    EXPECT_EQ(vref.felt, geoide + std::string(256 - geoide.size(), ' '));

    // 256 characters or more: refused, the name stays.
    EXPECT_EQ(rvt.settGeoide(std::string(256, 'x')), 1);
    EXPECT_EQ(rvt.geoide().navn, geoide);
    // A name that does not open is blanked.
    EXPECT_EQ(rvt.settGeoide((mappe / "mangler.bin").string()), 5);
    // Unlike a name that is too long, one that cannot be opened replaces the old name with blanks,
    // and reading it back still gives status 0.
    vref = rvt.geoide();
    EXPECT_EQ(vref.navn, "");
    EXPECT_EQ(vref.felt, std::string(256, ' '));
    EXPECT_EQ(vref.status, 0);
    // A folder is not a geoid file; an empty name opens nothing.
    EXPECT_EQ(rvt.settGeoide(mappe.sti().string()), 5);
    EXPECT_EQ(rvt.settGeoide(""), 5);
    // Looked up without regard to case.
    EXPECT_EQ(rvt.settGeoide((mappe / "href2018b_nn2000_euref89.BIN").string()), 0);
}

TEST_F(Rvt2lan1Init, GetVrefStopsAtTheFirstBlank)
{
    fil("GEO.BIN");
    fil("to ord.bin");
    const auto forrige = std::filesystem::current_path();
    // Working inside the folder lets the bare file name be registered, so the blank in "to
    // ord.bin" is the first one in the name. The library opens the whole name but reports "to".
    // The old directory is restored before the fixture goes away; the checks between are EXPECT,
    // so a failure does not skip that.
    std::filesystem::current_path(mappe.sti());
    EXPECT_EQ(rvt.settGeoide("GEO.BIN"), 0);
    auto vref = rvt.geoide();
    EXPECT_EQ(vref.navn, "GEO.BIN");
    EXPECT_EQ(vref.status, 0);
    EXPECT_EQ(rvt.settGeoide("to ord.bin"), 0);
    EXPECT_EQ(rvt.geoide().navn, "to");
    std::filesystem::current_path(forrige);
}

// Without the fixture: the child of the death test ends by exit, which would
// leave the fixture's folder behind.
TEST(Rvt2lan1Fersk, BeforeAnyInitialisationTheNameHasNoBlank)
{
    // A fresh process: the state starts as zero characters.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the test program again for the child, so no earlier test has
    // touched the library there. Without a blank to stop at, the reported length is 255 although
    // 256 characters are written.
    EXPECT_EXIT(
        {
            test::Rvt2lan1 fersk;
            const auto vref = fersk.geoide();
            const bool ok = vref.navn == std::string(255, '\0') && vref.status == -1 &&
                            vref.felt == std::string(256, '\0');
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Rvt2lan1Init, UnitFilesAndTheCommonPointFile)
{
    const auto param = fil("ITRF2008.par").string();
    auto igs = [&](int16_t enhet, const std::string& navn) {
        const int16_t lengde = static_cast<int16_t>(navn.size());
        int16_t status = -99;
        rvt.initIgs05(&enhet, navn.data(), &lengde, &status);
        return status;
    };
    EXPECT_EQ(igs(11, param), 0);
    // 10 and 16 lie just outside the accepted units 11 to 15 and are refused even though the file
    // exists.
    EXPECT_EQ(igs(10, param), 1);
    EXPECT_EQ(igs(16, param), 1);
    EXPECT_EQ(igs(12, (mappe / "mangler").string()), 5);
    EXPECT_EQ(igs(11, std::string(300, 'a')), 1);
    // Unit 15 is the geoid file.
    EXPECT_EQ(igs(15, param), 0);
    EXPECT_EQ(rvt.geoide().navn, param);

    auto felles = [&](const std::string& navn) {
        const int16_t lengde = static_cast<int16_t>(navn.size());
        int16_t status = -99;
        rvt.fellesPunkt(navn.data(), &lengde, &status);
        return status;
    };
    auto dato = [&] {
        char tekst[300];
        std::fill(std::begin(tekst), std::end(tekst), '#');
        int16_t lengde = -1;
        rvt.getDato(tekst, &lengde);
        EXPECT_EQ(lengde, 8);
        // The character after the field must still be the fill, so exactly 256 characters may be
        // written.
        EXPECT_EQ(tekst[256], '#');
        return std::string(tekst, 256);
    };
    // Before a file is registered the date is eight zero characters, followed by blanks.
    EXPECT_EQ(dato(), std::string(8, '\0') + std::string(248, ' '));
    EXPECT_EQ(felles(fil("lan1_fellesp.bin", "20180601" + std::string(95, ' ')).string()), 0);
    EXPECT_EQ(dato(), "20180601" + std::string(248, ' '));
    EXPECT_EQ(felles((mappe / "mangler.bin").string()), 5);
    // Four characters are too few for the eight of the date, so the file opens but is refused with
    // 5.
    EXPECT_EQ(felles(fil("kort.bin", "2018").string()), 5);
    EXPECT_EQ(felles(std::string(256, 'f')), 1);
    // The three failed calls leave the date of the last good file in place.
    EXPECT_EQ(dato(), "20180601" + std::string(248, ' '));
}

TEST_F(Rvt2lan1Init, VersionAndInformation)
{
    int16_t hoved = 0, del = 0;
    rvt.vrRvtr(&hoved, &del);
    EXPECT_EQ(hoved, 1);
    EXPECT_EQ(del, 459);
    char tekst[100];
    std::fill(std::begin(tekst), std::end(tekst), '#');
    int16_t lengde = 0;
    rvt.infRvtr(tekst, &lengde);
    EXPECT_EQ(lengde, 63);
    // The text has 63 characters, with the Norwegian letter as one Latin-1 byte, and five blanks
    // bring it to the 68 written.
    EXPECT_EQ(std::string(tekst, 68), "RVT2LAN1 Landsformel, basert p\xE5 fylkesf. Inkludert ntm og igs05     ");
    EXPECT_EQ(tekst[68], '#');
}

TEST_F(Rvt2lan1Init, CallersOnSeveralThreadsSeeWholeNames)
{
    // The names differ in length and letters, so a mixture of the two, or one name with the
    // other's length, equals neither.
    const std::string a = fil("a/" + std::string(40, 'a') + ".bin").string();
    const std::string b = fil("b/" + std::string(90, 'b') + ".bin").string();
    std::atomic<int> feil{0};
    std::vector<std::thread> traader;
    for (int t = 0; t < 4; ++t)
        traader.emplace_back([&, t] {
            test::Rvt2lan1& r = rvt;
            for (int i = 0; i < 500; ++i) {
                // The parity differs between neighbouring threads, so both names are being set at
                // the same time. Another thread may set its name before the read below, which is
                // why either whole name is accepted there.
                if (r.settGeoide((i + t) % 2 ? a : b) != 0)
                    ++feil;
                const std::string navn = r.geoide().navn;
                if (navn != a && navn != b)
                    ++feil;
            }
        });
    // The threads hold references to locals of this test and to the fixture, so they must end
    // before the count is read and the test returns.
    for (auto& t : traader)
        t.join();
    EXPECT_EQ(feil.load(), 0);
}

} // namespace
} // namespace rvt
