/*
 * Exercises DRGdmOptions from its start values through parse(), which reads comma-separated
 * name=value items, to the static trim(). The parse table uses a fresh object per case, so a check
 * against 0.004 there means that the item left Tolerance at its default.
 */
#include <gtest/gtest.h>

#include "DRGdmOptions.h"

TEST(Options, DefaultsAndCopy)
{
    DRGdmOptions options;
    EXPECT_EQ(options.PersistentID, 0);
    EXPECT_DOUBLE_EQ(options.Tolerance, 0.004);
    EXPECT_DOUBLE_EQ(options.SearchGap, 0.004);
    EXPECT_DOUBLE_EQ(options.MaxGap, 0.01);
    EXPECT_TRUE(options.SharedCurves);
    EXPECT_TRUE(options.SurfaceOnly);
    EXPECT_TRUE(options.ClipKeepExistingBoundary);
    EXPECT_FALSE(options.IgnoreInfo);
    // Both string members are filled before the copy, so the copy has text to carry over. The item
    // name KLIPP-SPESIAL lands in ClipSpecial.
    options.parse("SurfaceFeatureName=FLATE,KLIPP-SPESIAL=x");
    const DRGdmOptions copy(options);
    EXPECT_EQ(copy.SurfaceFeatureName, "FLATE");
    EXPECT_EQ(copy.ClipSpecial, "x");
}

TEST(Options, ParseItems)
{
    struct Case {
        const char* text;
        bool (*check)(const DRGdmOptions&);
    };
    // Names match in any case with blanks around them, while values keep theirs. A number is read
    // as far as it goes: 1.5m gives 1.5 and abc gives 0. The last duplicate wins. Y does not count
    // as true, so SurfaceOnly=Y turns the default true into false. The long PersistentID lies just
    // past what a double holds exactly, so reading it through a double would change it.
    const Case cases[] = {
        {nullptr, [](const DRGdmOptions& o) { return o.Tolerance == 0.004; }},
        {"", [](const DRGdmOptions& o) { return o.Tolerance == 0.004; }},
        {"tolerance=0.5", [](const DRGdmOptions& o) { return o.Tolerance == 0.5; }},
        {"  TOLERANCE \t=2", [](const DRGdmOptions& o) { return o.Tolerance == 2.0; }},
        {"Tolerance=abc", [](const DRGdmOptions& o) { return o.Tolerance == 0.0; }},
        {"Tolerance=1.5m", [](const DRGdmOptions& o) { return o.Tolerance == 1.5; }},
        {"Tolerance=", [](const DRGdmOptions& o) { return o.Tolerance == 0.004; }},
        {"Tolerance", [](const DRGdmOptions& o) { return o.Tolerance == 0.004; }},
        {",,Tolerance=3,,", [](const DRGdmOptions& o) { return o.Tolerance == 3.0; }},
        {"Tolerance=1,Tolerance=2", [](const DRGdmOptions& o) { return o.Tolerance == 2.0; }},
        {"MaxGap=0.2", [](const DRGdmOptions& o) { return o.MaxGap == 0.2 && o.SearchGap == 0.2; }},
        {"IgnoreInfo=J", [](const DRGdmOptions& o) { return o.IgnoreInfo; }},
        {"IgnoreInfo=s", [](const DRGdmOptions& o) { return o.IgnoreInfo; }},
        {"IgnoreInfo= Y", [](const DRGdmOptions& o) { return !o.IgnoreInfo; }},
        {"IgnoreInfo=N", [](const DRGdmOptions& o) { return !o.IgnoreInfo; }},
        {"SharedCurves=0", [](const DRGdmOptions& o) { return !o.SharedCurves; }},
        {"SurfaceOnly=Y", [](const DRGdmOptions& o) { return !o.SurfaceOnly; }},
        {"SurfaceOnly=1", [](const DRGdmOptions& o) { return o.SurfaceOnly; }},
        {"PersistentID=-9007199254740993", [](const DRGdmOptions& o) { return o.PersistentID == -9007199254740993LL; }},
        {"SurfaceFeatureName= a=b ", [](const DRGdmOptions& o) { return o.SurfaceFeatureName == " a=b "; }},
        {"Unknown=1,ClipInside=t", [](const DRGdmOptions& o) { return o.ClipInside; }},
        {"=1", [](const DRGdmOptions& o) { return o.Tolerance == 0.004; }},
    };
    for (const auto& c : cases) {
        DRGdmOptions options;
        options.parse(c.text);
        EXPECT_TRUE(c.check(options)) << (c.text != nullptr ? c.text : "(null)");
    }
}

// parse() must not put defaults back over zero or negative values that the caller set and the text
// does not name.
TEST(Options, ParseKeepsOtherStartValues)
{
    DRGdmOptions options;
    options.Tolerance = 0.0;
    options.MaxGap = -1.0;
    options.parse("IgnoreInfo=1");
    EXPECT_EQ(options.Tolerance, 0.0);
    EXPECT_EQ(options.MaxGap, -1.0);
}

TEST(Options, Trim)
{
    std::string text(" \t key\t \r\n");
    // Appended separately because construction from a literal stops at the first NUL. At the front
    // only the blank goes and the tab stays; at the end tab, blank, line ends and NUL all go.
    text += '\0';
    DRGdmOptions::trim(text);
    EXPECT_EQ(text, "\t key");
}
