// The language files: their names, the order in which they are tried, the
// message factories and what each entry leaves behind.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "UiTestSupport.h"
#include "ZdcNameObject.h"
#include "ZdiConflict.h"
#include "ZdiResult.h"
#include "ZqStringConvert.h"
#include "ZsClientUI.h"
#include "ZsResourceLibrary.h"

using namespace zsuitest;

// An ending of .res is cut off, an underscore is added unless one is already there, then come the
// language and .res: "x_.res" with "nor" becomes "x_" and then "x_nor.res". The dot in "dir.d/x"
// belongs to the folder and is kept. An empty language gives an empty name.
TEST(ResourceLibrary, NamesOfLanguageFiles)
{
    struct Case {
        std::string base, language, expected;
    };
    const std::vector<Case> cases = {
        {"./ZsClientRC_", "nor", "./ZsClientRC_nor.res"},
        {"ZsClientRC", "eng", "ZsClientRC_eng.res"},
        {"x.res", "nor", "x_nor.res"},
        {"x_.res", "nor", "x_nor.res"},
        {"dir.d/x", "nor", "dir.d/x_nor.res"},
        {"x", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZsResourceLibrary::libraryName(c.base, c.language), c.expected) << c.base << " " << c.language;
}

TEST(ResourceLibrary, MessagesComeFromTheConfiguredLanguage)
{
    // No setting: Norwegian, kept in the suite's character set.
    std::unique_ptr<ZdiErrorResult> nor(UI_CreateErrorResult(24));
    ASSERT_TRUE(nor);
    EXPECT_EQ(nor->getErrorMsg(), convert_string_from_UTF8("Navnetjenesten kan ikke nås."));
    EXPECT_EQ(nor->getConflictSet(), nullptr);

    setUserValue(u"Shared", u"MOLVIN_LANG", "eng");
    // The first argument picks the text and the second becomes the level.
    std::unique_ptr<ZdiConflict> eng(UI_CreateConflict(7, 20));
    ASSERT_TRUE(eng);
    EXPECT_EQ(eng->getDescription(), "The action request to the model server failed.");
    EXPECT_EQ(eng->getLevel(), 20);

    // An unknown number still gives a result object, whose message names the number, so callers
    // get no null here.
    std::unique_ptr<ZdiErrorResult> missing(UI_CreateErrorResult(99));
    EXPECT_EQ(missing->getErrorMsg(), "INTERNAL MOLVIN GAVLO ERROR. String #99 not found in the client resource file");
    // Nothing stays installed after an entry.
    EXPECT_EQ(zsCurrentTexts(), nullptr);
}

// The box must name each attempt in order, repeats included: without a setting the English file is
// listed twice. A language that is set, such as "ENG", gets a single attempt with no fallback.
TEST(ResourceLibrary, WithoutLanguageFilesTheBoxListsEveryAttempt)
{
    struct Case {
        std::optional<std::string> language;
        std::vector<std::string> tried; // after the application's own file
    };
    const std::vector<Case> cases = {
        {std::nullopt, {"ZsClientRC_nor.res", "ZsClientRC_eng.res", "ZsClientRC_eng.res"}},
        {std::string("ENG"), {"ZsClientRC_ENG.res"}},
        {std::string(""), {"", "ZsClientRC_eng.res", "ZsClientRC_eng.res"}},
    };
    TempFolder empty;
    const std::string previous = ZsGetResourceFolder();
    // The folder holds for the whole process, so the previous one is put back at the end for the
    // tests that follow.
    ZsSetResourceFolder(empty.path.string());
    for (const Case& c : cases) {
        if (c.language)
            setUserValue(u"Shared", u"MOLVIN_LANG", *c.language);
        else
            plat::RegStore::instance().deleteValue(plat::RegRoot::CurrentUser, product + u"\\Shared", u"MOLVIN_LANG");
        // A new recorder for each case keeps the count at one box, and it answers the boxes so
        // that none waits for a user.
        Boxes boxes;
        std::unique_ptr<ZdiErrorResult> result(UI_CreateErrorResult(24));
        EXPECT_EQ(result->getErrorMsg(), "INTERNAL MOLVIN GAVLO ERROR. Client resource file not found.");
        ASSERT_EQ(boxes.texts.size(), 1u);
        std::string expected = "Resource file not found.\n\n\"" + (empty.path / "ZsClientUI_eng.res").string() + "\"\n";
        // An attempt with an empty name appears as a bare pair of quotes, without the folder.
        for (const std::string& name : c.tried)
            expected += "\"" + (name.empty() ? std::string() : (empty.path / name).string()) + "\"\n";
        EXPECT_EQ(boxes.texts[0], expected);
        EXPECT_EQ(ManagerOptions(plat::qt::WindowId::None), -1);
    }
    ZsSetResourceFolder(previous);
}

// Loading makes a library the current source of texts, and its destruction brings back the one
// before it. The libraries therefore have to end in the reverse order of loading, which the inner
// block ensures.
TEST(ResourceLibrary, FilesAreFoundWithoutRegardToCaseAndOldSourcesComeBack)
{
    ZsResourceLibrary outer;
    ASSERT_TRUE(outer.loadLibrary("ZsClientRC_ENG.res"));
    EXPECT_EQ(outer.status(), 0);
    EXPECT_EQ(zsText(1), "Options");
    {
        ZsResourceLibrary inner;
        ASSERT_TRUE(inner.loadLanguage("ZsClientRC_", "nor"));
        EXPECT_EQ(zsText(1), "Alternativer");
    }
    EXPECT_EQ(zsText(1), "Options");
    outer.unload();
    EXPECT_EQ(zsCurrentTexts(), nullptr);
    EXPECT_EQ(outer.status(), -1);
}

TEST(ResourceLibrary, AFileThatIsNoLanguageFileFails)
{
    TempFolder folder;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the library opens the file. The name is right and only the content is wrong, which gives
    // status -2 instead of the -1 of an unloaded library.
    std::ofstream(folder.path / "ZsClientRC_eng.res") << "1=Options\n";
    ZsResourceLibrary library;
    EXPECT_FALSE(library.loadLibrary((folder.path / "ZsClientRC_eng.res").string()));
    EXPECT_EQ(library.status(), -2);
    EXPECT_EQ(library.failedPaths().back(), (folder.path / "ZsClientRC_eng.res").string());
}

// The failure has to come before any of the reference arguments is written, so the caller keeps
// its user, password and null choice.
TEST(ResourceLibrary, ClientLoginWithoutItsLanguageFileChangesNothing)
{
    TempFolder empty;
    std::string preselected = "p", user = "ola", common = "c", personal = "p", unused, password = "secret";
    ZdcNameObject* chosen = nullptr;
    EXPECT_EQ(ClientLogin(plat::qt::WindowId::None, "", true, 3, 3, 63, preselected, user, common, personal,
                          empty.path.string(), "", unused, password, "", chosen),
              -1);
    EXPECT_EQ(user, "ola");
    EXPECT_EQ(password, "secret");
    EXPECT_EQ(chosen, nullptr);
}
