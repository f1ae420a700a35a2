// The options text: keys without regard to case and blanks, values as written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DRGdmOptions.h"

namespace OptionsTests {

namespace {

struct Expected {
    const char* text;
    std::int64_t persistentId = 0;
    double tolerance = 0.004;
    double searchGap = 0.004;
    double maxGap = 0.01;
    bool sharedCurves = true;
    bool keepSurfacesWithError = false;
    std::int32_t surfaceOnly = 1;
    bool ignoreInfo = false;
    const char* surfaceFeatureName = "";
    const char* clipSpecial = "";
};

} // namespace

TEST(Options, ParsedFields)
{
    const std::vector<Expected> cases{
        {"", 0},
        {"PersistentID=5000000000", 5000000000LL},
        {"persistentid=-5000000000", -5000000000LL},
        {"\tTolerance=0.5", 0, 0.004},     // a leading tab is not trimmed from a key
        {"  Tolerance \t=0.5", 0, 0.5},   // trailing tabs and blanks are
        {"TOLERANCE= 0.25x", 0, 0.25},  // numbers skip leading blanks and stop at the first other
        {"Tolerance=abc", 0, 0.0},
        {"MaxGap=0.02", 0, 0.004, 0.02, 0.02},
        {"Tolerance=1,Tolerance=2", 0, 2.0},
        {"Tolerance=", 0, 0.004},       // '=' as the last character: skipped
        {"Tolerance", 0, 0.004},        // no '=': skipped
        {",,Tolerance=3,,", 0, 3.0},    // empty items skipped
        {"=5,Tolerance=3", 0, 3.0},     // an empty key matches nothing
        {"SharedCurves=N", 0, 0.004, 0.004, 0.01, false},
        {"SharedCurves= J", 0, 0.004, 0.004, 0.01, false}, // a value starting with a blank is no
        {"KeepSurfacesWithError=s", 0, 0.004, 0.004, 0.01, true, true},
        {"KeepSurfacesWithError=1", 0, 0.004, 0.004, 0.01, true, true},
        {"KeepSurfacesWithError=Nei", 0, 0.004, 0.004, 0.01, true, false},
        {"SurfaceOnly=J", 0, 0.004, 0.004, 0.01, true, false, 0},  // yes letters do not apply
        {"SurfaceOnly=0,SurfaceOnly=7", 0, 0.004, 0.004, 0.01, true, false, 1},
        {"IgnoreInfo=T", 0, 0.004, 0.004, 0.01, true, false, 1, true},
        {"SurfaceFeatureName= Flate  ", 0, 0.004, 0.004, 0.01, true, false, 1, false, " Flate  "},
        {"KLIPP-SPESIAL=a=b", 0, 0.004, 0.004, 0.01, true, false, 1, false, "", "a=b"},
        {"klipp-spesial=x,Unknown=3", 0, 0.004, 0.004, 0.01, true, false, 1, false, "", "x"},
    };
    for (const Expected& c : cases) {
        DRGdmOptions options;
        options.parse(c.text);
        EXPECT_EQ(options.persistentId, c.persistentId) << c.text;
        EXPECT_DOUBLE_EQ(options.tolerance, c.tolerance) << c.text;
        EXPECT_DOUBLE_EQ(options.maxGap, c.searchGap) << c.text;
        EXPECT_DOUBLE_EQ(options.maxGap2, c.maxGap) << c.text;
        EXPECT_EQ(options.sharedCurves, c.sharedCurves) << c.text;
        EXPECT_EQ(options.keepSurfacesWithError, c.keepSurfacesWithError) << c.text;
        EXPECT_EQ(options.surfaceOnly, c.surfaceOnly) << c.text;
        EXPECT_EQ(options.ignoreInfo, c.ignoreInfo) << c.text;
        EXPECT_EQ(options.surfaceFeatureName, c.surfaceFeatureName) << c.text;
        EXPECT_EQ(options.clipSpecial, c.clipSpecial) << c.text;
    }
}

TEST(Options, LaterTextsOverrideSingleFieldsAndCopiesAreWhole)
{
    DRGdmOptions options;
    options.tolerance = 0.0;
    options.parse(static_cast<const char*>(nullptr));
    options.parse("SurfaceFeatureName=A");
    options.parse("BoundaryFeatureName=B");
    EXPECT_EQ(options.tolerance, 0.0);
    const DRGdmOptions copy(options);
    EXPECT_EQ(copy.surfaceFeatureName, "A");
    EXPECT_EQ(copy.boundaryFeatureName, "B");
    EXPECT_EQ(copy.tolerance, 0.0);
}

TEST(Options, Trim)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"  key \t\r\n", "key"},
        {std::string("key\0\0", 5), "key"},
        {"\tkey", "\tkey"},  // only blanks go at the front
        {"   ", ""},
        {" a b ", "a b"},
    };
    for (const auto& [text, expected] : cases) {
        std::string s = text;
        DRGdmOptions::trim(s);
        EXPECT_EQ(s, expected);
    }
}

} // namespace OptionsTests
