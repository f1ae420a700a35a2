// The loader against stand-ins of the national library: what it hands the
// library, how it reads the answers, how it finds and initialises the library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "DynLib.h"
#include "FakeRvt.h"
#include "Folders.h"
#include "zsGAVLOTrans.h"

namespace fs = std::filesystem;
namespace st = zsTransStatus;

namespace {

const fs::path kFakes = ZS_FAKEDIR;

std::string currentFolder()
{
    return fs::current_path().string();
}

// The stand-in loaded alongside the loader, for its state.
class Fake {
public:
    // The loader later opens this same file, and the tests rely on both sides seeing one
    // FakeRvtState: values written here steer the library, and what the library records can be
    // read back here. Holding the handle also lets the counters outlast a release by the loader,
    // which the tests that count loads depend on.
    explicit Fake(const fs::path& folder) : folder_(folder)
    {
        std::string why;
        lib_ = plat::DynLib::open(folder / "libRVTFAKE.so", &why);
        if (!lib_)
            throw std::runtime_error(why);
        // The state lives inside the library, so an earlier use in the same process may have left
        // values in it; each Fake therefore starts from the defaults.
        state_ = lib_->function<FakeRvtStateFn*>("fakeRvtState")();
        *state_ = FakeRvtState{};
    }
    // Const covers the handle and not the state behind it, so a test can declare a const Fake and
    // still set statuses through it.
    FakeRvtState* operator->() const { return state_; }
    // The library as the caller names it: its folder and its name.
    std::string name(const std::string& file = "RVTFAKE") const { return (folder_ / file).string(); }

private:
    fs::path folder_;
    std::unique_ptr<plat::DynLib> lib_;
    // Points into the loaded library and is valid no longer than lib_ holds it.
    FakeRvtState* state_ = nullptr;
};

class Loader : public ::testing::Test {
protected:
    void SetUp() override
    {
        work_ = plat::makeTempFolder("zstrans");
        href_ = write("geoid.bin", "G");
        point_ = write("points.bin", "20010101xxxx");
    }
    void TearDown() override
    {
        // With an error code remove_all reports a failure instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(work_, ec);
    }
    std::string write(const std::string& name, const std::string& content, const fs::path& folder = {})
    {
        const fs::path path = (folder.empty() ? work_ : folder) / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a loader can be given its path.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    // A copy of a stand-in in a folder of its own under the work folder.
    fs::path copyOf(const std::string& variant, const std::string& folder)
    {
        // Tests that put data or ini files beside the library use such a copy, so the shared
        // folders stay as they are for the other tests.
        const fs::path to = work_ / folder;
        fs::create_directories(to);
        fs::copy_file(kFakes / variant / "libRVTFAKE.so", to / "libRVTFAKE.so");
        return to;
    }
    // A loader set up as the transformation services set it up.
    zsGAVLOTrans ready(const Fake& fake, int from = 84, int to = 22, bool pointFile = true)
    {
        zsGAVLOTrans t;
        // EXPECT and not ASSERT in this helper: the fatal assertions of gtest need a function that
        // returns void.
        EXPECT_EQ(t.SetFromSys(from), 0);
        EXPECT_EQ(t.SetToSys(to), 0);
        char routine[] = "RVTRANS";
        EXPECT_EQ(t.SetTransRutineName(routine), 0);
        EXPECT_EQ(t.SetDllPathName(fake.name().c_str()), 0);
        if (pointFile) {
            EXPECT_EQ(t.SetPointFile(point_.c_str()), 0);
        }
        EXPECT_EQ(t.SetHrefFile(href_.c_str()), 0);
        // The class declares copying but no moving. Whether this return copies or is elided, the
        // loader handed out has the same back end, so the settings made above go with it.
        return t;
    }
    // Takes the position by value and drops the transformed one, for tests that look at the
    // status, the note or what the library recorded. Without a note from the test a local one is
    // passed, so this helper never hands Trans a null note.
    static int trans(zsGAVLOTrans& t, double n = 6650000, double e = 500000, double h = 10, double* note = nullptr)
    {
        double dummy = -1;
        return t.Trans(&n, &e, &h, note ? note : &dummy);
    }

    fs::path work_;
    std::string href_, point_;
};

TEST_F(Loader, ZozoCodesBecomeTheLibrarysSystems)
{
    const Fake fake(kFakes / "full");
    struct Case {
        int code;
        int16_t kind, zone;
    };
    // Mostly the ends of each run of codes. From 21 to 26 the zone is the code plus 10, so 22 is
    // kind 7 in zone 32; from 1 to 8 and from 31 to 36 the zone is the code itself.
    const Case cases[] = {{1, 4, 1},   {8, 4, 8},   {21, 7, 31}, {22, 7, 32}, {26, 7, 36}, {31, 3, 31},
                          {36, 3, 36}, {50, 2, 0},  {84, 6, 0},  {85, 8, 0},  {53, 10, 1}, {54, 10, 2}};
    for (const Case& c : cases) {
        // Code 85 stands on the other side in both directions, so each code is checked once as
        // source and once as target.
        auto from = ready(fake, c.code, 85);
        EXPECT_EQ(trans(from), 0) << c.code;
        EXPECT_EQ(fake->fromKind, c.kind) << c.code;
        EXPECT_EQ(fake->fromZone, c.zone) << c.code;
        auto to = ready(fake, 85, c.code);
        EXPECT_EQ(trans(to), 0) << c.code;
        EXPECT_EQ(fake->toKind, c.kind) << c.code;
        EXPECT_EQ(fake->toZone, c.zone) << c.code;
    }
    // Mostly the neighbours of the valid codes: 0 and 9 around 1 to 8, 20 and 27 around 21 to 26,
    // 52 and 55 around 53 and 54.
    for (int code : {0, 9, 20, 27, 30, 37, 49, 51, 52, 55, 83, 86, 205}) {
        zsGAVLOTrans t;
        // A valid source has to be set first. The loader maps nothing until both codes are known,
        // and a lone code is accepted whatever it is.
        EXPECT_EQ(t.SetFromSys(84), 0);
        EXPECT_EQ(t.SetToSys(code), st::BadSystemCode) << code;
        // The target is by now the refused code too, since the loader stores a code before it maps
        // it, so this pair is bad on both sides.
        EXPECT_EQ(t.SetFromSys(code), st::BadSystemCode) << code;
    }
}

TEST_F(Loader, AFailedMappingLeavesTheEarlierOne)
{
    const Fake fake(kFakes / "full");
    // On a fresh loader nothing is mapped: no transformation.
    {
        zsGAVLOTrans t;
        // Accepted without mapping, because there is no target yet; the bad target on the next
        // line then leaves the back end without any mapping.
        EXPECT_EQ(t.SetFromSys(23), 0);
        EXPECT_EQ(t.SetToSys(9), st::BadSystemCode);
        char routine[] = "RVTRANS";
        t.SetTransRutineName(routine);
        t.SetDllPathName(fake.name().c_str());
        t.SetHrefFile(href_.c_str());
        EXPECT_EQ(trans(t), st::SystemsNotSet);
        EXPECT_FALSE(t.IsDefined());
    }
    auto t = ready(fake, 84, 22);
    // The loader now remembers 9 as its target while the back end keeps the mapping from 84 to 22.
    // Trans follows the back end and still reaches kind 7 in zone 32; IsDefined judges the
    // remembered code and says no.
    EXPECT_EQ(t.SetToSys(9), st::BadSystemCode);
    EXPECT_EQ(trans(t), 0);
    EXPECT_EQ(fake->fromKind, 6);
    EXPECT_EQ(fake->toKind, 7);
    EXPECT_EQ(fake->toZone, 32);
    EXPECT_FALSE(t.IsDefined());   // 9 is not a system it transforms
}

TEST_F(Loader, RoutineNames)
{
    const Fake fake(kFakes / "full");
    struct Case {
        const char* name;
        int status;
        const char* after;
    };
    const Case cases[] = {{"rvtrans", 0, "RVTRANS"},
                          {"RvTrans", 0, "RVTRANS"},
                          {"RVTRANS ", st::BadRoutine, "RVTRANS "},
                          {"vggtran", 0, "VGGTRAN"},
                          {"", st::BadRoutine, ""},
                          {"RVT", st::BadRoutine, "RVT"}};
    for (const Case& c : cases) {
        zsGAVLOTrans t;
        // The setter upper-cases in place, so it needs a writable copy; the literals in the table
        // must not be written to.
        std::string name = c.name;
        EXPECT_EQ(t.SetTransRutineName(name.data()), c.status) << c.name;
        EXPECT_EQ(name, c.after);
    }
    zsGAVLOTrans t;
    EXPECT_EQ(t.SetTransRutineName(nullptr), st::BadRoutine);

    // "VGGTRAN" is accepted and transforms nothing.
    auto v = ready(fake);
    char vgg[] = "VGGTRAN";
    EXPECT_EQ(v.SetTransRutineName(vgg), 0);
    EXPECT_FALSE(v.IsDefined());
    EXPECT_EQ(trans(v), st::BadRoutine);
    double version = -1;
    std::string text = "x";
    EXPECT_EQ(v.GetVersion(&version, &text), st::BadRoutine);
    // The routine is checked before the back end is reached, so the transformation entry was not
    // called at all.
    EXPECT_EQ(fake->geoCalls, 0);
}

TEST_F(Loader, GeographicSystemsAreRadiansForTheCallerAndArcSecondsForTheLibrary)
{
    const Fake fake(kFakes / "full");
    auto t = ready(fake, 84, 84);
    double n = 1.05, e = 0.18, h = 12.5, note = -1;
    ASSERT_EQ(t.Trans(&n, &e, &h, &note), 0);
    // Compared exactly, so the loader has to multiply in this order, first to degrees and then to
    // seconds. 1.05 radians become about 216578.05 seconds.
    EXPECT_EQ(fake->in[0], 1.05 * 57.29577951308232 * 3600.0);
    EXPECT_EQ(fake->in[1], 0.18 * 57.29577951308232 * 3600.0);
    EXPECT_EQ(fake->in[2], 12.5);
    // The way back rounds again, so a difference of a few units in the last place is allowed.
    EXPECT_NEAR(n, 1.05, 1e-15);
    EXPECT_NEAR(e, 0.18, 1e-15);
    EXPECT_EQ(h, 12.5);

    // Projected systems are handed over as they are, both ways.
    auto u = ready(fake, 22, 50);
    fake->add[0] = 3600.0;   // one degree north
    n = 6650000, e = 500000;
    ASSERT_EQ(u.Trans(&n, &e, &h, &note), 0);
    EXPECT_EQ(fake->in[0], 6650000);
    EXPECT_NEAR(n, (6650000.0 + 3600.0) / 3600.0 * M_PI / 180.0, 1e-12);
    EXPECT_NEAR(e, 500000.0 / 3600.0 * M_PI / 180.0, 1e-12);
}

TEST_F(Loader, HeightsOutsideTheRangeAreGivenAsZero)
{
    const Fake fake(kFakes / "full");
    auto t = ready(fake, 22, 23);
    fake->add[2] = 7.0;
    struct Case {
        double height, given;
    };
    // Both limits belong to the range: -1000 and 9000 pass unchanged, half a unit beyond either
    // becomes 0 and the call still succeeds.
    for (const Case& c : {Case{-1000.5, 0}, Case{-1000, -1000}, Case{0, 0}, Case{9000, 9000}, Case{9000.5, 0}}) {
        double n = 6650000, e = 500000, h = c.height, note = -1;
        ASSERT_EQ(t.Trans(&n, &e, &h, &note), 0);
        EXPECT_EQ(fake->in[2], c.given) << c.height;
        // The caller's own height is not restored: -1000.5 comes back as 7 and not as -993.5.
        EXPECT_EQ(h, c.given + 7.0) << c.height;
    }
}

TEST_F(Loader, CoordinatesOutOfRangeAreRefusedWithoutLoading)
{
    const Fake fake(kFakes / "full");
    auto t = ready(fake);
    // About 0.00001 above the limit. Doubles near 1e10 lie about 0.000002 apart, so this is a
    // distinct value just outside.
    const double big = 1e10 * (1 + 1e-15);
    EXPECT_EQ(trans(t, big, 0, 0), st::OutOfRange);
    EXPECT_EQ(trans(t, 0, -big, 0), st::OutOfRange);
    EXPECT_EQ(trans(t, 0, 0, big), st::OutOfRange);
    // The version entry is called once for each load, so a zero here means that the range was
    // checked before any load.
    EXPECT_EQ(fake->versionCalls, 0);
    EXPECT_EQ(fake->geoCalls, 0);
    // The limit itself is accepted, with either sign.
    EXPECT_EQ(trans(t, 1e10, -1e10, 0), 0);
    // Null coordinates give the same status as coordinates out of range.
    EXPECT_EQ(t.Trans(nullptr, nullptr, nullptr, nullptr), st::OutOfRange);
}

TEST_F(Loader, NegativeLibraryStatusesAreNotesAndPositiveOnesFailures)
{
    const Fake fake(kFakes / "full");
    auto t = ready(fake);
    struct Case {
        int16_t library;
        int result;
        double note;
    };
    // The sign is turned on the way out: -4 from the library is a success with note 4, while 35 is
    // a failure returned as -35 with the note at 0.
    for (const Case& c : {Case{0, 0, 0}, Case{-4, 0, 4}, Case{-7, 0, 7}, Case{35, -35, 0}, Case{201, -201, 0}}) {
        fake->geoStatus = c.library;
        // Starts at -1, so that a note of 0 shows that Trans wrote it.
        double note = -1;
        EXPECT_EQ(trans(t, 6650000, 500000, 0, &note), c.result) << c.library;
        EXPECT_EQ(note, c.note) << c.library;
    }
    fake->geoStatus = -4;
    EXPECT_EQ(trans(t), 0);   // the note may be left out
    double n = 1, e = 2, h = 3;
    // Called directly, because trans would put a variable of its own in place of a null note.
    EXPECT_EQ(t.Trans(&n, &e, &h, nullptr), 0);
}

TEST_F(Loader, TheLibraryIsFoundOnlyWhereItsCallerOrTheProgramHasIt)
{
    const Fake fake(kFakes / "full");
    // Its name with or without the library prefix and ending, or a Windows name.
    for (const char* name : {"RVTFAKE", "libRVTFAKE.so", "RVTFAKE.dll", "RVTFAKE.DLL"}) {
        zsGAVLOTrans t;
        EXPECT_EQ(t.SetDllPathName(fake.name(name).c_str()), 0) << name;
        char routine[] = "RVTRANS";
        t.SetTransRutineName(routine);
        double version = 0;
        std::string text;
        // GetVersion loads the library by itself and needs just the routine and the file: no
        // systems and no data files are set here.
        EXPECT_EQ(t.GetVersion(&version, &text), 0);
        EXPECT_EQ(text, (kFakes / "full" / "libRVTFAKE.so").string()) << name;
        EXPECT_EQ(version, 2.75);
    }
    // Not there, a folder that is not absolute, or no folder: never looked for
    // in the current folder, whatever it holds.
    const int loads = fake->versionCalls;
    const std::string here = currentFolder();
    // The test stands in the very folder that holds the library, so a relative name would succeed
    // if the current folder were consulted.
    ASSERT_EQ(::chdir((kFakes / "full").c_str()), 0);
    for (const std::string& path : {std::string("/nowhere/RVTFAKE"), (kFakes / "full" / "RVTX").string(),
                                    std::string("RVTFAKE"), std::string("libRVTFAKE.so"), std::string("./RVTFAKE"),
                                    std::string("../full/libRVTFAKE.so"), std::string()}) {
        zsGAVLOTrans t;
        t.SetFromSys(84);
        t.SetToSys(22);
        char routine[] = "RVTRANS";
        t.SetTransRutineName(routine);
        t.SetHrefFile(href_.c_str());
        EXPECT_EQ(t.SetDllPathName(path.c_str()), st::FileNotFound) << path;
        EXPECT_FALSE(t.IsRvtDllOK()) << path;
        EXPECT_FALSE(t.IsDefined()) << path;
        // A refused path is not replaced by the default name: the loader stays without a library.
        EXPECT_EQ(trans(t), st::LibraryNotFound) << path;
    }
    // The current folder belongs to the whole process and would otherwise carry over into the
    // tests that follow.
    ASSERT_EQ(::chdir(here.c_str()), 0);
    EXPECT_EQ(fake->versionCalls, loads);
    // Without a name the default one is looked for; it is not installed here.
    zsGAVLOTrans t;
    t.SetFromSys(84);
    t.SetToSys(22);
    char routine[] = "RVTRANS";
    t.SetTransRutineName(routine);
    EXPECT_EQ(trans(t), st::LibraryNotFound);
    // A null path is treated like an empty one.
    EXPECT_EQ(t.SetDllPathName(nullptr), st::FileNotFound);
}

TEST_F(Loader, ALibraryWithoutItsRequiredEntriesIsNotUsed)
{
    for (const char* variant : {"nogeo", "noversion"}) {
        const Fake fake(kFakes / variant);
        auto t = ready(fake);
        EXPECT_FALSE(t.IsRvtDllOK()) << variant;
        EXPECT_FALSE(t.IsDefined()) << variant;
        // A file that is found but lacks a needed entry gives LoadFailed, as opposed to
        // LibraryNotFound when there is no file.
        EXPECT_EQ(trans(t), st::LoadFailed) << variant;
        // The entries are checked before any initialisation is tried.
        EXPECT_EQ(fake->initCalls, 0) << variant;
    }
    const Fake none(kFakes / "noinit");
    auto t = ready(none);
    // A missing initialisation entry has a status of its own, apart from the LoadFailed of the two
    // variants above.
    EXPECT_EQ(trans(t), st::NoInitEntry);
}

TEST_F(Loader, EntriesWithOneUnderscoreServeWhenTwoAreMissing)
{
    const Fake fake(kFakes / "alias");
    auto t = ready(fake);
    EXPECT_TRUE(t.IsDefined());
    EXPECT_EQ(trans(t), 0);
    // IsDefined loads and initialises but transforms nothing, so the single call is the one made
    // by trans.
    EXPECT_EQ(fake->geoCalls, 1);
    char date[300];
    EXPECT_EQ(t.GetPointFileVersion(date), 1);
    EXPECT_STREQ(date, "19991231");
}

TEST_F(Loader, TheLibraryIsGivenItsDataFiles)
{
    const Fake fake(kFakes / "full");
    auto t = ready(fake);
    // The test load made by IsDefined already hands over both files. Their paths can still be read
    // after the loader lets go, because Fake holds the library as well.
    EXPECT_TRUE(t.IsDefined());
    EXPECT_STREQ(fake->href, href_.c_str());
    EXPECT_STREQ(fake->point, point_.c_str());
    EXPECT_EQ(trans(t), 0);

    // Without a common-point file only the geoid file is handed over.
    auto u = ready(fake, 84, 22, false);
    *fake.operator->() = FakeRvtState{};
    // The state was cleared just before, so the counts below belong to this loader alone.
    EXPECT_EQ(trans(u), 0);
    EXPECT_EQ(fake->initCalls, 1);
    EXPECT_EQ(fake->pointCalls, 0);
    char date[300] = "unchanged";
    // With no point file set there is no date, and the buffer is left untouched.
    EXPECT_EQ(u.GetPointFileVersion(date), 0);
    EXPECT_STREQ(date, "unchanged");
}

TEST_F(Loader, InitialisationStatuses)
{
    const Fake fake(kFakes / "full");
    struct Case {
        int16_t init, point;
        int result;
    };
    // The same number means different things by entry: 1 or 5 from the initialisation gives
    // LoadFailed, while from the point-file entry 1 is IniNoGeoidName, 5 is IniNotOpened and 7,
    // like other statuses, InitFailed.
    for (const Case& c : {Case{5, 0, st::LoadFailed}, Case{1, 0, st::LoadFailed}, Case{0, 1, st::IniNoGeoidName},
                          Case{0, 5, st::IniNotOpened}, Case{0, 7, st::InitFailed}}) {
        *fake.operator->() = FakeRvtState{};
        fake->initStatus = c.init;
        fake->pointStatus = c.point;
        auto t = ready(fake);
        EXPECT_FALSE(t.IsRvtDllOK());
        EXPECT_EQ(trans(t), c.result);
        // A failed initialisation is tried again by the next transformation.
        EXPECT_EQ(trans(t), c.result);
        // One attempt by IsRvtDllOK and one by each of the two transformations.
        EXPECT_EQ(fake->initCalls, 3);
        EXPECT_EQ(fake->geoCalls, 0);
        fake->initStatus = 0;
        fake->pointStatus = 0;
        // The same loader recovers once the library answers 0, without any setting being made
        // again.
        EXPECT_EQ(trans(t), 0);
        EXPECT_TRUE(t.IsRvtDllOK());
    }
}

TEST_F(Loader, DataFilesAreFoundAsGivenOrInTheLibrarysFolder)
{
    const fs::path folder = copyOf("full", "lib");
    const Fake fake(folder);
    write("HREF.bin", "x", folder);
    zsGAVLOTrans t;
    // The library is named first, because the bare file name on the next line is found through its
    // folder.
    EXPECT_EQ(t.SetDllPathName((folder / "RVTFAKE").c_str()), 0);
    EXPECT_EQ(t.SetHrefFile("HREF.bin"), 0);
    EXPECT_EQ(t.SetPointFile("missing.bin"), st::FileNotFound);
    EXPECT_EQ(t.SetPointFile(""), st::FileNotFound);
    EXPECT_EQ(t.SetPointFile(nullptr), st::FileNotFound);
    // No routine has been set: IsRvtDllOK does not ask for one, unlike IsDefined and Trans.
    EXPECT_TRUE(t.IsRvtDllOK());
    EXPECT_EQ(std::string(fake->href), (folder / "HREF.bin").string());
    EXPECT_EQ(fake->pointCalls, 0);   // the failed setting emptied it

    // A path longer than the library takes is refused.
    const fs::path deep = work_ / std::string(120, 'd') / std::string(120, 'e');
    fs::create_directories(deep);
    const std::string longName = write(std::string(20, 'f'), "x", deep);
    // 256 is the shortest length that is refused; the file does exist, so its length is the reason
    // for the refusal.
    ASSERT_GE(longName.size(), 256u);
    EXPECT_EQ(t.SetHrefFile(longName.c_str()), st::FileNotFound);
    EXPECT_TRUE(t.IsRvtDllOK());
    EXPECT_STREQ(fake->href, "");   // no geoid file now
}

TEST_F(Loader, TheIniFileIsReadInItsFolderAndTheCurrentFolderStays)
{
    const fs::path folder = copyOf("ini", "ini");
    const Fake fake(folder);
    zsGAVLOTrans t;
    t.SetFromSys(84);
    t.SetToSys(22);
    char routine[] = "RVTRANS";
    t.SetTransRutineName(routine);
    ASSERT_EQ(t.SetDllPathName((folder / "RVTFAKE").c_str()), 0);
    const std::string here = currentFolder();

    // No ini file anywhere: read where the process stands.
    EXPECT_EQ(trans(t), 0);
    EXPECT_EQ(std::string(fake->iniFolder), here);

    write("RVTRFNOR.INI", "[Geoide]\n", folder);
    struct Case {
        int16_t ini;
        int result;
    };
    for (const Case& c : {Case{5, st::IniNotOpened}, Case{1, st::IniNoGeoidName}, Case{9, st::InitFailed}, Case{0, 0}}) {
        fake->iniStatus = c.ini;
        // Naming the library again releases it, so the next transformation initialises afresh and
        // meets the new status.
        t.SetDllPathName((folder / "RVTFAKE").c_str());   // released: loaded again
        EXPECT_EQ(trans(t), c.result) << c.ini;
        EXPECT_EQ(fs::path(fake->iniFolder), fs::canonical(folder)) << c.ini;
        // Checked for the failing statuses as well: the folder is put back whatever the
        // initialisation answers.
        EXPECT_EQ(currentFolder(), here);
    }
    // One transformation before the ini file existed and one for the last case; the three failures
    // stopped before transforming.
    EXPECT_EQ(fake->geoCalls, 2);

    // A library that takes the folder is given it, and nobody changes folder.
    const fs::path other = copyOf("inimappe", "mappe");
    const Fake mappe(other);
    // The ini file is found under a lower-case name as well.
    write("rvtrfnor.ini", "[Geoide]\n", other);
    zsGAVLOTrans m;
    m.SetFromSys(84);
    m.SetToSys(22);
    m.SetTransRutineName(routine);
    ASSERT_EQ(m.SetDllPathName((other / "RVTFAKE").c_str()), 0);
    EXPECT_EQ(trans(m), 0);
    // Joining an empty part adds a trailing separator, so the folder is expected with one at its
    // end.
    EXPECT_EQ(fs::path(mappe->iniFolder), other / "");
}

TEST_F(Loader, VersionAndPointFileDate)
{
    const Fake fake(kFakes / "full");
    fake->major = 1;
    fake->minor = 459;
    auto t = ready(fake);
    char date[300];
    // Filled with a visible character, so the comparison passes only if the terminator was written
    // too.
    std::memset(date, '#', sizeof date);
    // Loaded for the call and released again.
    EXPECT_EQ(t.GetPointFileVersion(date), 1);
    EXPECT_STREQ(date, "19991231");
    EXPECT_EQ(fake->versionCalls, 1);
    EXPECT_EQ(t.GetPointFileVersion(date), 1);
    EXPECT_EQ(fake->versionCalls, 2);
    double version = 0;
    std::string text;
    EXPECT_EQ(t.GetVersion(&version, &text), 0);
    // The digits of the minor number become the decimals: major 1 and minor 459 give 1.459.
    EXPECT_EQ(version, 1.459);
    EXPECT_EQ(text, (kFakes / "full" / "libRVTFAKE.so").string());
    // Now it stays loaded.
    EXPECT_EQ(trans(t), 0);
    EXPECT_EQ(t.GetPointFileVersion(date), 1);
    // Two loads came from the date calls and the third from GetVersion; the transformation and the
    // last date call found the library still loaded.
    EXPECT_EQ(fake->versionCalls, 3);
    EXPECT_EQ(t.GetPointFileVersion(nullptr), 0);
}

TEST_F(Loader, CopiesShareTheLibrary)
{
    const Fake fake(kFakes / "full");
    auto a = std::make_unique<zsGAVLOTrans>(ready(fake));
    EXPECT_EQ(trans(*a), 0);
    zsGAVLOTrans b(*a);
    zsGAVLOTrans c;
    c = *a;
    // The source goes first, so the copies must keep the library alive between them.
    a.reset();
    EXPECT_EQ(trans(b), 0);
    EXPECT_EQ(trans(c), 0);
    // One load serves all three loaders.
    EXPECT_EQ(fake->versionCalls, 1);
}

TEST_F(Loader, EachLoaderTransformsWithItsOwnFilesWhateverTheThreads)
{
    const Fake fake(kFakes / "full");
    fake->markHref = true;
    // Geoid files whose names differ in length: the stand-in adds that length
    // to every height, so a height tells which files the library had.
    constexpr int kThreads = 4;
    std::vector<std::string> hrefs;
    for (int i = 0; i < kThreads; ++i)
        hrefs.push_back(write("geoid" + std::string(static_cast<std::size_t>(i + 1), 'x') + ".bin", "G"));

    std::vector<std::unique_ptr<zsGAVLOTrans>> loaders;
    for (int i = 0; i < kThreads; ++i) {
        // Both systems are projected, so no unit conversion touches the position and the threads
        // can compare n exactly.
        loaders.push_back(std::make_unique<zsGAVLOTrans>(ready(fake, 22, 23)));
        ASSERT_EQ(loaders.back()->SetHrefFile(hrefs[static_cast<std::size_t>(i)].c_str()), 0);
    }
    // Turn about on one thread.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < kThreads; ++i) {
            double n = 1, e = 2, h = 100, note = 0;
            ASSERT_EQ(loaders[static_cast<std::size_t>(i)]->Trans(&n, &e, &h, &note), 0);
            // The loader before this one left its own geoid file in the library, so every turn has
            // to set the files again. A wrong height here would mean that a neighbour's file was
            // used.
            EXPECT_EQ(h, 100.0 + static_cast<double>(hrefs[static_cast<std::size_t>(i)].size()));
        }
    // And all at once.
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            // Each thread uses its own loader and its own counter, so the test needs no lock; what
            // the threads share is the library.
            const auto k = static_cast<std::size_t>(i);
            for (int j = 0; j < 300; ++j) {
                double n = j, e = 2 * j, h = 100, note = 0;
                // The height tells whose files were used, and n tells whether the answer belongs
                // to this thread's point.
                if (loaders[k]->Trans(&n, &e, &h, &note) != 0 || h != 100.0 + static_cast<double>(hrefs[k].size()) ||
                    n != j)
                    ++wrong[k];
            }
        });
    // The counters are read after all threads have ended.
    for (std::thread& th : threads)
        th.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(wrong[static_cast<std::size_t>(i)], 0) << i;
}

} // namespace
