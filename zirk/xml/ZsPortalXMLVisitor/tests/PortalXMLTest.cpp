// The portal-model XML writer and reader (task and profile files): every class through a
// file and back (written, checked by xmllint, read, compared, written again to the same
// bytes), the exact text of the writer, passwords, the managers, the archive, query and
// geodata objects of the files, and hostile files.
#include <gtest/gtest.h>

#include "PortalSamples.h"
#include "XMLIDTable.h"
#include "XmlTestFiles.h"
#include "ZdaArchive.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiQuery.h"
#include "ZdiTypeRegistry.h"
#include "ZdvPortalGenericVisitor.h"
#include "ZdvPortalXMLFactory.h"
#include "ZdvPortalXMLFile.h"
#include "ZdvPortalXMLReadVisitor.h"
#include "ZdvPortalXMLWriteVisitor.h"
#include "ZspManagers.h"

namespace {

// Joins the reported problems, one per line, so that a test can search them all at once and show
// them when it fails. Without problems the text is empty.
std::string all(const XMLReadDocument& d)
{
    std::string text;
    for (const std::string& e : d.errors())
        text += e + "\n";
    return text;
}

// Writes the object, has the file checked and gives back its text. The file name is the same each
// time, so a later call replaces the file and only the returned string can be compared.
template <class T>
std::string written(T* object)
{
    const std::string file = testFile("written.xml");
    std::string error;
    // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot stand in a
    // function that returns a string.
    EXPECT_TRUE(writePortalXMLFile(file, object, &error)) << error;
    EXPECT_EQ(xmllintProblems(file), "") << readText(file);
    return readText(file);
}

// The reader takes a file, so the text goes through one. The problems found stay in the document
// and are for the caller to test.
XMLReadDocument readString(const std::string& text)
{
    const std::string file = testFile("read.xml");
    writeText(file, text);
    return readPortalXMLFile(file);
}

// Passwords do not travel through files: they are taken out of the original before it is
// compared with what was read.
struct PasswordEraser : ZdvPortalGenericVisitor {
    void run(ZdpPortalBase* object)
    {
        includeDeleted = true;
        object->accept(this);
        // The second part of the walk takes the objects that were queued during accept, such as
        // users that are only referred to.
        writeRemainingObjects();
    }
    void action_ZdpSingleUser_entry(ZdpSingleUser* user) override
    {
        // The setter may mark the user as changed. The old flag is put back so that the password
        // stays the only difference this makes to the comparison.
        const bool changed = user->isChanged();
        user->setPassword("");
        user->setChanged(changed);
    }
};

class PortalRoundTrip : public testing::TestWithParam<PortalSample> {};

// The order of steps matters: the original is written with its password still set, which gives the
// search for that password a meaning, and it is erased only before the final comparison.
TEST_P(PortalRoundTrip, WritesReadsAndWritesTheSameAgain)
{
    PortalModel original = GetParam().make();
    const std::string text = written(original.get());
    // rfind from position 0 can match only at the very start, so this tests that the text begins
    // with the element and that the top object is number 1.
    EXPECT_EQ(text.rfind("<" + GetParam().name + " Id=\"ID1\"", 0), 0u) << text;
    EXPECT_EQ(text.find("hemmelig"), std::string::npos) << text;

    XMLReadDocument document = readString(text);
    EXPECT_TRUE(document.ok()) << all(document) << text;
    auto* copy = document.topAs<ZdpPortalBase>();
    // Stops the test here, since the lines below use the pointer.
    ASSERT_NE(copy, nullptr) << all(document);
    EXPECT_EQ(copy->type_code(), original->type_code());
    // Equal bytes cover the identifiers too: the copy must be numbered in the same order as the
    // original was.
    EXPECT_EQ(written(copy), text);
    // The copy was read with an empty password, so without this step the comparison below would
    // fail for samples with users.
    PasswordEraser().run(original.get());
    EXPECT_TRUE(copy->equalConcrete(*original)) << text;
}

// GoogleTest accepts only letters, digits and underscores in these names and wants each one once;
// class names fit that.
INSTANTIATE_TEST_SUITE_P(
    PortalXmlEveryClass, PortalRoundTrip, testing::ValuesIn(portalSamples()),
    [](const testing::TestParamInfo<PortalSample>& info) { return info.param.name; });

TEST(PortalXmlWriter, AnEmptySingleTask)
{
    ZdpSingleTask task(false, false, "t", "d", nullptr, nullptr);
    task.setPersistentID(5);
    // Comes after the other setter, which might mark the task as changed.
    task.setChanged(false);
    // The whole file is compared, so this also fixes that no XML declaration is written. A single
    // reference to nothing is "ID-1" while an empty list is an empty text, and an element without
    // children still gets its own end tag.
    EXPECT_EQ(written(&task),
              "<ZdpSingleTask Id=\"ID1\" changed=\"false\" deleted=\"false\" persistentID=\"5\" "
              "name=\"t\" description=\"d\" refUsers=\"\" refOutlineMap=\"ID-1\" refProfiles=\"\" "
              "refDefaultAreaOfInterest=\"ID-1\" refOptionalClientReferenceSystems=\"\">\n"
              "</ZdpSingleTask>\n");
}

TEST(PortalXmlWriter, ATaskFileInItsOrder)
{
    PortalModel task;
    for (const PortalSample& s : portalSamples()) {
        if (s.name == "ZdpSingleTask")
            task = s.make();
    }
    const std::string text = written(task.get());
    // Gives the place of the first match. A missing part is reported with the text, and the test
    // then goes on with npos.
    const auto at = [&](const std::string& part) {
        const std::size_t where = text.find(part);
        EXPECT_NE(where, std::string::npos) << part << "\n" << text;
        return where;
    };
    // The profiles and the default area of interest, nested; the area of a common
    // profile two steps below the profile, one step per level more below the task.
    const std::size_t profile = at("\n   <ZdpCommonProfile ");
    // The line feed and the exact blanks pin the depth: three blanks are depth 1 for the profile,
    // nine are depth 3 for its area, which is 1 plus the two levels of the profile class.
    const std::size_t area = at("\n         <ZdpTaskAreaOfInterest ");
    // Twelve blanks are depth 4, one step below the area.
    const std::size_t connection = at("\n            <ZdpAccessModeConnection ");
    // The query belongs to the connection but comes from the query writer, which counts its own
    // depth; hence no blanks.
    const std::size_t query = at("\n<ZdiQuery ");
    // Written by the archive writer, at its own depth.
    const std::size_t systems = at("\n<ZdaOptionalClientReferenceSystem ");
    // Then the remaining objects at the task's depth: users, the group's member, the map,
    // then the geodata set of the map, then the archives and access modes.
    const std::size_t user = at("\n<ZdpSingleUser ");
    const std::size_t group = at("\n<ZdpUserGroup ");
    const std::size_t map = at("\n<ZdpOutlineMap ");
    const std::size_t set = at("\n<ZdiGeodataSet ");
    const std::size_t archive = at("\n<ZdaPrivateArchive ");
    const std::size_t mode = at("\n<ZdaAccessMode ");
    // Each place is that of a first occurrence, so the chain tests the order in which the kinds of
    // element begin, not that all elements of one kind stand together.
    EXPECT_LT(profile, area);
    EXPECT_LT(area, connection);
    EXPECT_LT(connection, query);
    EXPECT_LT(query, systems);
    EXPECT_LT(systems, user);
    EXPECT_LT(user, group);
    EXPECT_LT(group, map);
    EXPECT_LT(map, set);
    EXPECT_LT(set, archive);
    EXPECT_LT(archive, mode);
    // The end tag has 16 characters and the line feed makes 17, so nothing may follow the task.
    EXPECT_EQ(text.substr(text.size() - 17), "</ZdpSingleTask>\n");
    // Of the two connections of each area one is marked deleted: it is in no element.
    std::size_t connections = 0;
    // Searching on from one character behind the last match finds the next element; the loop ends
    // when there is none.
    for (std::size_t at = text.find("<ZdpAccessModeConnection "); at != std::string::npos;
         at = text.find("<ZdpAccessModeConnection ", at + 1))
        ++connections;
    // Two areas with one connection each that is not deleted.
    EXPECT_EQ(connections, 2u);
}

TEST(PortalXmlWriter, NoPasswordAndTheUsersNumber)
{
    // 4000000000 lies above 2147483647, the largest signed 32-bit number, and below 4294967295,
    // the largest unsigned one. A signed step anywhere on the way would show.
    ZdpSingleUser user(false, false, "ola", 4000000000u, "", "Ola", "hemmelig", "o@x.no");
    const std::string text = written(&user);
    // The blank before userID keeps the search from matching the end of a longer attribute name.
    EXPECT_NE(text.find(" userID=\"4000000000\" completeName=\"Ola\" password=\"\" email=\"o@x.no\""),
              std::string::npos)
        << text;
    XMLReadDocument d = readString(text);
    ASSERT_TRUE(d.ok()) << all(d);
    EXPECT_EQ(d.topAs<ZdpSingleUser>()->getUserID(), 4000000000u);
    EXPECT_EQ(d.topAs<ZdpSingleUser>()->getPassword(), "");
    // A file that holds a password gives it to the user as it stands.
    XMLReadDocument p = readString("<ZdpSingleUser Id=\"ID1\" password=\"x\"/>");
    EXPECT_EQ(p.topAs<ZdpSingleUser>()->getPassword(), "x");
}

TEST(PortalXmlReader, ElementsOfTheOtherModelsAndTheirReferences)
{
    // All references point forward to child elements, so none can be bound when the start tag is
    // read. The query ID5 stands before the archives, which shows that the order of the children
    // need not follow that of the attributes.
    XMLReadDocument d = readString(
        "<ZdpAccessModeConnection Id=\"ID1\" changed=\"false\" refArchives=\"ID2 ID3 \" "
        "refAccessMode=\"ID4\" refQuery=\"ID5\">\n"
        "<ZdiQuery Id=\"ID5\" extents=\"1 -1\"/>\n"
        "<ZdaPrivateArchive Id=\"ID2\" name=\"a\"/>\n"
        "<ZdaComposedArchive Id=\"ID3\" name=\"b\"/>\n"
        "<ZdaAccessMode Id=\"ID4\" mode=\"1\"/>\n"
        "</ZdpAccessModeConnection>");
    ASSERT_TRUE(d.ok()) << all(d);
    auto* c = d.topAs<ZdpAccessModeConnection>();
    ASSERT_EQ(c->numArchives(false), 2);
    // Index 1 is the second identifier of refArchives, ID3, so the list keeps the order of the
    // attribute.
    EXPECT_EQ(c->getArchive(1, false)->getName(), "b");
    ASSERT_NE(c->getAccessMode(), nullptr);
    EXPECT_EQ(c->getAccessMode()->getRef(), 1);
    ASSERT_NE(c->getQuery(), nullptr);
    // The late bindings went through setters after the flag was read, yet the value from the
    // element must stand.
    EXPECT_FALSE(c->isChanged());
    EXPECT_TRUE(d.unheldObjects().empty());
}

TEST(PortalXmlReader, AnOutlineMapOwnsTheRegistryOfItsSet)
{
    XMLReadDocument d = readString(
        "<ZdpOutlineMap Id=\"ID1\" name=\"k\" refGeodataset=\"ID2\">\n"
        "<ZdiGeodataSet Id=\"ID2\" refTypeRegistry=\"ID3\"/>\n"
        "<ZdiComposedTypeRegistry Id=\"ID3\" name=\"r\"/>\n"
        "</ZdpOutlineMap>");
    ASSERT_TRUE(d.ok()) << all(d);
    // The registry is a sibling of the set and no attribute of the map names it. Only the claim at
    // the end of performMethods gives it an owner; without that it would be listed here.
    EXPECT_TRUE(d.unheldObjects().empty());
    ASSERT_NE(d.topAs<ZdpOutlineMap>()->getGeodataset(), nullptr);
    EXPECT_NE(d.topAs<ZdpOutlineMap>()->getGeodataset()->getTypeRegistry(), nullptr);
}

TEST(PortalXmlReader, ManagersReadIntoTheProcessWideObjects)
{
    ZspUserManager* users = ZspUserManager::instance();
    // The logged-on user ID3 is named by the manager before its element, which stands two levels
    // further in. The two user names differ only in letter case.
    XMLReadDocument d = readString(
        "<ZspUserManager Id=\"ID1\" refLoggedOnUsers=\"ID3 \" refUserSet=\"ID2\">\n"
        "   <ZdpUserSet Id=\"ID2\" refUsers=\"ID3 ID4 \">\n"
        "      <ZdpSingleUser Id=\"ID3\" name=\"Ola\"/>\n"
        "      <ZdpSingleUser Id=\"ID4\" name=\"OLA\"/>\n"
        "   </ZdpUserSet>\n"
        "</ZspUserManager>");
    // The model refuses a second user of the same name.
    EXPECT_NE(all(d).find("refUsers of a ZdpUserSet: ID4 is refused by the ZdpUserSet"),
              std::string::npos)
        << all(d);
    // The top object is the manager itself, so the file was read into the existing object and no
    // second one was made.
    EXPECT_EQ(d.top().object, users);
    ASSERT_NE(users->getUserSet(), nullptr);
    EXPECT_EQ(users->getUserSet()->numUsers(false), 1);
    EXPECT_EQ(users->numLoggedOnUsers(false), 1);
    // The refused user is handed out with the document.
    EXPECT_EQ(d.unheldObjects().size(), 1u);
    // Numbers are given afresh in the order of writing: the manager is 1, the logged-on user named
    // first is 2 and the user set is 3, although the user was ID3 and the set ID2 in the file
    // read.
    const std::string text = written(users);
    EXPECT_EQ(text.rfind("<ZspUserManager Id=\"ID1\" refLoggedOnUsers=\"ID2 \" refUserSet=\"ID3\">\n   <ZdpUserSet", 0),
              0u)
        << text;
    // The manager outlives this test, so its state is emptied for the tests after it. The list
    // goes first because the user in it is held by the set.
    users->clearLoggedOnUsers();
    users->setUserSet(nullptr);
}

TEST(PortalXmlReader, HostileFilesAreReadWithoutHarmAndReported)
{
    struct Case {
        const char* text;
        const char* problem;
    };
    // Each row breaks one rule and names part of the message expected. In the row with composed
    // tasks, ID3 takes ID2 at once because ID2 is already read; the reference from ID2 to ID3
    // waits for the end and is then refused, since ID3 holds ID2 by that time.
    const Case cases[] = {
        {"<ZdpUser Id=\"ID1\"/>", "<ZdpUser is no element that can be read here"},
        {"<ZdpSingleTask Id=\"ID1\" refProfiles=\"ID2 ID2 \"><ZdpCommonProfile Id=\"ID2\"/></ZdpSingleTask>",
         "ID2 has an owner already"},
        {"<ZdpSingleTask Id=\"ID1\" refOutlineMap=\"ID2\"><ZdpTaskSet Id=\"ID2\"/></ZdpSingleTask>",
         "ID2 is a ZdpTaskSet, not a ZdpOutlineMap"},
        {"<ZdpComposedTask Id=\"ID1\" refTasks=\"ID2 \"><ZdpComposedTask Id=\"ID2\" refTasks=\"ID3 \"/>"
         "<ZdpComposedTask Id=\"ID3\" refTasks=\"ID2 \"/></ZdpComposedTask>",
         "holds, directly or through others, the object that would hold it"},
        {"<ZdpAccessModeConnection Id=\"ID1\" refQuery=\"ID2\"><ZdaAccessMode Id=\"ID2\"/>"
         "</ZdpAccessModeConnection>",
         "ID2 is a ZdaAccessMode, not a ZdiQuery"},
        {"<ZspTaskManager Id=\"ID1\"><ZspTaskManager Id=\"ID2\"/></ZspTaskManager>",
         "the ZspTaskManager stands twice in the file"},
        {"<ZdpOutlineMapSet Id=\"ID1\" refOutlineMaps=\"ID2 ID3 \">"
         "<ZdpOutlineMap Id=\"ID2\" refGeodataset=\"ID4\"/><ZdpOutlineMap Id=\"ID3\" refGeodataset=\"ID4\"/>"
         "<ZdiGeodataSet Id=\"ID4\"/></ZdpOutlineMapSet>",
         "ID4 has an owner already"},
        {"<ZdpOutlineMap Id=\"ID1\" refGeodataset=\"ID2\"><ZdiGeodataSet Id=\"ID2\" refTypeRegistry=\"ID3\"/>"
         "<ZdiGeodataSet Id=\"ID4\" refComposites=\"ID5 \"/><ZdiFeature Id=\"ID5\" refAttributes=\"ID6 \"/>"
         "<ZdiComposedTypeRegistry Id=\"ID3\"/><ZdiComposedFeatureTypeGroup Id=\"ID6\"/>"
         "</ZdpOutlineMap>",
         "ID6 is a ZdiComposedFeatureTypeGroup, not a ZdiAttribute"},
        {"<ZdpSingleUser Id=\"ID1\" userID=\"-1\"/>", "is not a whole number of 32 bits without sign"},
    };
    for (const Case& c : cases) {
        XMLReadDocument d = readString(c.text);
        // Searches for the expected part and does not compare the whole, because one file may
        // report several problems: in the row with composed tasks, ID1 also asks for ID2, which
        // has an owner by then.
        EXPECT_NE(all(d).find(c.problem), std::string::npos) << c.text << "\n" << all(d);
    }
}

} // namespace
