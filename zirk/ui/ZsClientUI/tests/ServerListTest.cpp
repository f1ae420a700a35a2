// The server-list settings and files shared by the dialogs.
#include <gtest/gtest.h>

#include <memory>

#include "UiTestSupport.h"
#include "ZdcNameObject.h"
#include "ZsClientState.h"

using namespace zsuitest;

// Three calls give two boxes: the second repeats a text already shown and stays silent, while the
// third has another text because of the description. All three still return false, so the result
// does not depend on whether a box appeared.
TEST(ServerLists, AMissingFileIsReportedOncePerText)
{
    Boxes boxes;
    EXPECT_FALSE(zsui::fileExists("/nowhere/list.xml", nullptr));
    EXPECT_FALSE(zsui::fileExists("/nowhere/list.xml", nullptr));
    EXPECT_FALSE(zsui::fileExists("/nowhere/list.xml", "Personal XML"));
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Error: Cannot find file: /nowhere/list.xml",
                                                     "Error: Cannot find Personal XML file: /nowhere/list.xml"}));
    TempFolder folder;
    writeList(folder.path / "a.xml", {});
    EXPECT_TRUE(zsui::fileExists((folder.path / "a.xml").string(), nullptr));
    // A pattern counts as existing when a file matches it; here a.xml does.
    EXPECT_TRUE(zsui::fileExists((folder.path / "*.xml").string(), nullptr));
    EXPECT_FALSE(zsui::plainFileExists((folder.path / "*.txt").string()));
}

TEST(ServerLists, SettingsWithDefault)
{
    ZqRegQuery query = zsui::makeRegQuery();
    // True stands for the Manager section and false for the Client section, which is why the
    // Client value is still absent below.
    zsui::ensureServerListSettings(query, true);
    EXPECT_EQ(userValue(u"Manager", u"COMMON_SERVERLIST"), "Default");
    EXPECT_EQ(userValue(u"Manager", u"PERSONAL_SERVERLIST"), "Default");
    EXPECT_FALSE(userValue(u"Client", u"COMMON_SERVERLIST"));
    // "Default" with no machine value: nothing.
    EXPECT_EQ(zsui::getServerListSetting(query, ZqRegQuery::KeyManagerCommonServerList), "");

    // A folder is stored as given, and the file name is added only when the setting is read.
    zsui::setServerListSetting(query, ZqRegQuery::KeyManagerCommonServerList, "/data/lists");
    EXPECT_EQ(zsui::getServerListSetting(query, ZqRegQuery::KeyManagerCommonServerList),
              "/data/lists/ZsServerList.xml");
    // A second call must leave a value that is already there alone; it fills in missing ones only.
    zsui::ensureServerListSettings(query, true);
    EXPECT_EQ(userValue(u"Manager", u"COMMON_SERVERLIST"), "/data/lists");
    zsui::resetServerListSettings(query, false);
    EXPECT_EQ(userValue(u"Client", u"COMMON_SERVERLIST"), "Default");
    EXPECT_EQ(userValue(u"Client", u"PERSONAL_SERVERLIST"), "Default");
}

// The order, the full names with their empty fields, the addresses and the ports must survive
// writing and reading. A missing file gives null, not an empty set.
TEST(ServerLists, FilesRoundTrip)
{
    TempFolder folder;
    const fs::path path = folder.path / "ZsServerList.xml";
    writeList(path, {{"A~B~C|PORTAL|u1||0", "10.0.0.5", 6000}, {"A~B~D|ARCHIVE|u2||0", "10.0.0.6", 6001}});
    std::unique_ptr<ZdcNameObjectSet> set(zsui::readServerList(path.string()));
    ASSERT_TRUE(set);
    EXPECT_EQ(serverNames(set.get()), (std::vector<std::string>{"A~B~C|PORTAL|u1||0", "A~B~D|ARCHIVE|u2||0"}));
    EXPECT_EQ(set->getNameObject(1)->getIPaddress(), "10.0.0.6");
    EXPECT_EQ(set->getNameObject(1)->getPort(), 6001);
    EXPECT_EQ(zsui::readServerList((folder.path / "none.xml").string()), nullptr);
}
