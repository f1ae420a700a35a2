// The archive-model XML writer and reader: every class through a file and back (written,
// checked by xmllint, read, compared, written again to the same bytes), the exact text of
// the writer, the managers, the changed flags, passwords, and hostile files.
#include <gtest/gtest.h>

#include "ArchiveSamples.h"
#include "XMLIDTable.h"
#include "XmlTestFiles.h"
#include "ZdaArchive.h"
#include "ZdaServer.h"
#include "ZdiQuery.h"
#include "ZdvArchiveXMLFactory.h"
#include "ZdvArchiveXMLFile.h"
#include "ZdvArchiveXMLReadVisitor.h"
#include "ZdvArchiveXMLWriteVisitor.h"
#include "ZdvQueryXMLFactory.h"
#include "ZdvQueryXMLWriteVisitor.h"
#include "ZsaManagers.h"

namespace {

// Joins the reported problems, one to a line, for failure messages and text searches; empty when
// nothing was reported.
std::string all(const XMLReadDocument& d)
{
    std::string text;
    for (const std::string& e : d.errors())
        text += e + "\n";
    return text;
}

// The static type of the object picks the overload of writeArchiveXMLFile: model classes convert
// to ZdaArchiveBase*, the managers have their own. Each call writes under the same file name, so
// the text is returned and not the path.
template <class T>
std::string written(T* object)
{
    const std::string file = testFile("written.xml");
    std::string error;
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions can stand only in functions
    // that return void.
    EXPECT_TRUE(writeArchiveXMLFile(file, object, &error)) << error;
    EXPECT_EQ(xmllintProblems(file), "") << readText(file);
    return readText(file);
}

// The tests keep the returned document in a local variable for as long as they use objects taken
// from it, and do not delete those objects themselves.
XMLReadDocument readString(const std::string& text)
{
    const std::string file = testFile("read.xml");
    writeText(file, text);
    return readArchiveXMLFile(file);
}

// Holds no state of its own: a sample brings the name of its element and a function that makes a
// fresh model.
class ArchiveRoundTrip : public testing::TestWithParam<ArchiveSample> {};

// Runs once per sample. The first text is the reference: it is read into a copy, the copy is
// compared with the original, and then written again.
TEST_P(ArchiveRoundTrip, WritesReadsAndWritesTheSameAgain)
{
    ArchiveModel original = GetParam().make();
    const std::string text = written(original.get());
    // rfind with position 0 can match at the very start only, so this is a prefix test. It also
    // pins the top object to the first number, ID1.
    EXPECT_EQ(text.rfind("<" + GetParam().name + " Id=\"ID1\"", 0), 0u) << text;

    XMLReadDocument document = readString(text);
    EXPECT_TRUE(document.ok()) << all(document) << text;
    auto* copy = document.topAs<ZdaArchiveBase>();
    // Stops here on null, since the checks that follow use the copy.
    ASSERT_NE(copy, nullptr) << all(document);
    EXPECT_EQ(copy->type_code(), original->type_code());
    EXPECT_TRUE(copy->equalConcrete(*original)) << text;
    // Equal bytes cover more than equalConcrete is asked about: the numbering, the order of the
    // attributes and the indentation have to come out the same as well.
    EXPECT_EQ(written(copy), text);
}

// GoogleTest wants parameter names that are unique and made of letters, digits and underscores, so
// two samples cannot share a class name.
INSTANTIATE_TEST_SUITE_P(
    ArchiveXmlEveryClass, ArchiveRoundTrip, testing::ValuesIn(archiveSamples()),
    [](const testing::TestParamInfo<ArchiveSample>& info) { return info.param.name; });

// Pins the whole text, down to the blank after the last identifier of a list and the end tag on
// its own line for an element without children.
TEST(ArchiveXmlWriter, AnAccessModeSetWithTwoModes)
{
    ZdaAccessModeSet set(false, false);
    set.addAccessMode(new ZdaAccessMode(false, false, 1));
    set.addAccessMode(new ZdaAccessMode(false, false, 2));
    // The persistent identifiers are set by hand so that the expected text can name them: 7 for
    // the first mode, 8 for the second. The changed flag is cleared after that, as a setter may
    // raise it.
    for (int i = 0; i < 2; ++i) {
        set.getAccessMode(static_cast<std::uint32_t>(i), false)->setPersistentID(7 + i);
        set.getAccessMode(static_cast<std::uint32_t>(i), false)->setChanged(false);
    }
    // Comes after the modes are added and edited, so that nothing done above can leave the set
    // marked changed in the text.
    set.setChanged(false);
    EXPECT_EQ(written(&set),
              "<ZdaAccessModeSet Id=\"ID1\" changed=\"false\" deleted=\"false\" refAccessModes=\"ID2 ID3 \">\n"
              "   <ZdaAccessMode Id=\"ID2\" changed=\"false\" deleted=\"false\" persistentID=\"7\" mode=\"1\">\n"
              "   </ZdaAccessMode>\n"
              "   <ZdaAccessMode Id=\"ID3\" changed=\"false\" deleted=\"false\" persistentID=\"8\" mode=\"2\">\n"
              "   </ZdaAccessMode>\n"
              "</ZdaAccessModeSet>\n");
}

// The level of ZdaPrivateArchive raises the depth to 1 and calls the level below, which raises it
// to 2 and writes the area there, with six blanks. Back at depth 1 the type catalog follows with
// three. The area therefore comes first and is indented further, though both belong to the same
// archive.
TEST(ArchiveXmlWriter, ChildrenOfTheSingleArchiveLevelStandTwoLevelsDeeper)
{
    ZdaPrivateArchive archive(false, false, "a", "", new ZdaSingleAreaOfInterest(false, false, "o", nullptr),
                              nullptr, false, false, false, 0.001, new ZdaTypeCatalog);
    const std::string text = written(&archive);
    // Numbers with a fraction are written with six decimals, so 0.001 becomes 0.001000.
    EXPECT_NE(text.find("resolution=\"0.001000\""), std::string::npos) << text;
    EXPECT_NE(text.find("\n      <ZdaSingleAreaOfInterest Id=\"ID2\""), std::string::npos) << text;
    EXPECT_NE(text.find("\n   <ZdaTypeCatalog Id=\"ID3\""), std::string::npos) << text;
}

// Follows one numbering through three models: the composed area is ID1, the single area ID2, its
// query ID3 and the query's point ID4. A separate table for any of the writers would break this
// sequence.
TEST(ArchiveXmlWriter, TheQueryOfAnAreaIsWrittenByTheQueryWriterAtItsOwnDepth)
{
    ZdaComposedAreaOfInterest areas(false, false, "c");
    areas.addAreaOfInterest(new ZdaSingleAreaOfInterest(false, false, "s", newAreaQuery(4)));
    const std::string text = written(&areas);
    // The line break right before the query's tag shows that it starts in the first column,
    // although its area is a child element.
    EXPECT_NE(text.find("refQuery=\"ID3\">\n<ZdiQuery Id=\"ID3\" extents=\"4 -1\"\n"), std::string::npos)
        << text;
    // The query's spatial point is a geodata element of the same file and numbering.
    EXPECT_NE(text.find("<ZdiSinglePoint Id=\"ID4\""), std::string::npos) << text;
}

// Covers both sides of the deleted mark: a top object that carries it is written, while a list
// leaves such an entry out.
TEST(ArchiveXmlWriter, DeletedEntriesAreLeftOutAndAnAccessCodeFlushesItsMode)
{
    // The second flag marks the code itself deleted. Its mode is merely referred to, so it comes
    // from the queue: without indentation, but still before the end tag of the code.
    ZdaAccessCode code(false, true, "k", std::make_unique<ZdaAccessMode>(false, false, 1));
    const std::string text = written(&code);
    // The persistent identifiers are taken from the objects because this test does not set them.
    EXPECT_EQ(text, "<ZdaAccessCode Id=\"ID1\" changed=\"false\" deleted=\"true\" persistentID=\"" +
                        std::to_string(code.getPersistentID()) +
                        "\" code=\"k\" refAccessMode=\"ID2\">\n"
                        "<ZdaAccessMode Id=\"ID2\" changed=\"false\" deleted=\"false\" persistentID=\"" +
                        std::to_string(code.getAccessMode()->getPersistentID()) +
                        "\" mode=\"1\">\n</ZdaAccessMode>\n</ZdaAccessCode>\n");
    ZdaServerSet set(false, false);
    set.addServer(new ZdaServer);
    set.addServer(new ZdaServer);
    // With the first of two servers removed, the remaining one takes ID2. A skipped entry uses up
    // no number, so ID3 must not occur anywhere in the text.
    set.removeServer(0, false);
    const std::string servers = written(&set);
    EXPECT_NE(servers.find("refServers=\"ID2 \""), std::string::npos) << servers;
    EXPECT_EQ(servers.find("ID3"), std::string::npos) << servers;
}

TEST(ArchiveXmlWriter, PasswordsOfConnectStringsAreNotWritten)
{
    // The first three strings are given no type when they are made, the fourth gets the password
    // type outright. The text shows "user", second in order, with type 1.
    ZdaPhysicalArchive archive(false, false, "m");
    archive.addConnectString(new ZdaConnectString(false, false, "db"));
    archive.addConnectString(new ZdaConnectString(false, false, "user"));
    archive.addConnectString(new ZdaConnectString(false, false, "secret-1"));
    archive.addConnectString(new ZdaConnectString(false, false, _CONNECTSTRING_SYSTEM_PASSWORD, "secret-2"));
    const std::string text = written(&archive);
    // One search covers both passwords, "secret-1" without a stated type and "secret-2" with one.
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    EXPECT_NE(text.find("value=\"user\" type=\"1\""), std::string::npos) << text;
    EXPECT_NE(text.find("value=\"\" type=\"2\""), std::string::npos) << text;

    // A file that holds a password (a server set-up file) is read as it stands.
    XMLReadDocument d = readString("<ZdaConnectString Id=\"ID1\" value=\"pw\" type=\"2\"/>");
    // Reading keeps the value where writing empties it, so a password in a file is lost once the
    // object read from it is written again.
    ASSERT_TRUE(d.ok()) << all(d);
    EXPECT_EQ(d.topAs<ZdaConnectString>()->getValue(), "pw");
}

// The mode stands beside the code that refers to it and comes later in the file, so it can be
// bound only after the code has been read. That binding must not leave the code changed, as its
// element says "False". The flags are given in mixed case on purpose: "False" and "TRUE" count
// like "false" and "true".
TEST(ArchiveXmlReader, TheChangedFlagOfTheFileStands)
{
    XMLReadDocument d = readString(
        "<ZdaPortal Id=\"ID1\" changed=\"false\" deleted=\"true\" name=\"p\" refPermissions=\"ID2 \">\n"
        "<ZdaAccessCode Id=\"ID2\" changed=\"False\" code=\"c\" refAccessMode=\"ID3\"/>\n"
        "<ZdaAccessMode Id=\"ID3\" changed=\"TRUE\" mode=\"1\"/>\n"
        "</ZdaPortal>");
    ASSERT_TRUE(d.ok()) << all(d);
    auto* portal = d.topAs<ZdaPortal>();
    EXPECT_FALSE(portal->isChanged());
    EXPECT_TRUE(portal->isDeleted());
    EXPECT_EQ(portal->numPermissions(false), 1);
    ZdaAccessCode* code = portal->getPermission(0, true);
    ASSERT_NE(code, nullptr);
    EXPECT_FALSE(code->isChanged());
    ASSERT_NE(code->getAccessMode(), nullptr);
    EXPECT_TRUE(code->getAccessMode()->isChanged());
}

// Works on objects shared by the whole process, so whatever it puts into the archive manager has
// to be taken out again before the test ends.
TEST(ArchiveXmlReader, ManagersReadIntoTheProcessWideObjects)
{
    ZsaArchiveManager* manager = ZsaArchiveManager::instance();
    manager->setPrivateArchive(new ZdaPrivateArchive(false, false, "mitt", "", nullptr, nullptr, true,
                                                     true, false, 2.5, nullptr));
    const std::string text = written(manager);
    // A manager has no class level below it, yet its functions raise the depth by one, which gives
    // the archive its three blanks.
    EXPECT_EQ(text.rfind("<ZsaArchiveManager Id=\"ID1\" refPrivateArchive=\"ID2\">\n   <ZdaPrivateArchive", 0),
              0u)
        << text;
    // Cleared before reading, so that the archive found afterwards can only have come from the
    // file.
    manager->setPrivateArchive(nullptr);
    XMLReadDocument d = readString(text);
    ASSERT_TRUE(d.ok()) << all(d);
    // The document's top is the process-wide manager itself and not a copy.
    EXPECT_EQ(d.top().object, manager);
    ASSERT_NE(manager->getPrivateArchive(), nullptr);
    EXPECT_EQ(manager->getPrivateArchive()->getResolution(), 2.5);
    EXPECT_EQ(written(manager), text);
    // Leaves the manager empty for the tests that run after this one in the same process.
    manager->setPrivateArchive(nullptr);

    ZsaAccessModeManager* modes = ZsaAccessModeManager::instance();
    // "ID-1" stands for no object: the reader takes it without reporting a problem, although no
    // element has that identifier.
    XMLReadDocument m = readString("<ZsaAccessModeManager Id=\"ID1\" refAccessModeSet=\"ID-1\"/>");
    ASSERT_TRUE(m.ok()) << all(m);
    EXPECT_EQ(modes->getAccessModeSet(), nullptr);
}

// The start tag has a foreign prefix and capitals, the end tag another prefix in small letters,
// and still they match. Attribute names are free in their case too: "NAME" and "refquery" reach
// the area's name and query.
TEST(ArchiveXmlReader, NamesInAnyCaseAnyPrefixAndQueriesOfTheFile)
{
    XMLReadDocument d = readString(
        "<abcSINGLEAREAOFINTEREST Id=\"ID1\" NAME=\"x\" refquery=\"ID2\">\n"
        "<ZdiQuery Id=\"ID2\" extents=\"9 -1\"/>\n"
        "</zdasingleareaofinterest>");
    ASSERT_TRUE(d.ok()) << all(d);
    auto* area = d.topAs<ZdaSingleAreaOfInterest>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->getName(), "x");
    ASSERT_NE(area->getQuery(), nullptr);
    // The area's query is made by the query reader, yet bound to an archive object through the
    // identifier table that both share.
    EXPECT_EQ(area->getQuery()->getExtent(0), 9u);
    // An abstract class has no creator here and no other reader knows the name, so the document
    // has no top object.
    XMLReadDocument abstract = readString("<ZdaArchive Id=\"ID1\"/>");
    EXPECT_FALSE(abstract.top());
}

TEST(ArchiveXmlReader, HostileFilesAreReadWithoutHarmAndReported)
{
    // The problem is a part of the message and not the whole of it, so line numbers and further
    // errors of the same file do not matter.
    struct Case {
        const char* text;
        const char* problem;
    };
    // The first two cases offer one access mode both to a set that would own it and to a code that
    // shares it by count, with a message for whichever hold came first. The next ones refer to an
    // element of the wrong class or repeat a manager; the last two give values that do not parse,
    // such as a decimal comma.
    const Case cases[] = {
        {"<ZdaAccessModeSet Id=\"ID1\" refAccessModes=\"ID2 \">"
         "<ZdaAccessCode Id=\"ID3\" refAccessMode=\"ID2\"/><ZdaAccessMode Id=\"ID2\"/></ZdaAccessModeSet>",
         "ID2 is held by a reference count already and cannot have an owner"},
        {"<ZdaPortal Id=\"ID1\" refPermissions=\"ID2 \"><ZdaAccessCode Id=\"ID2\" refAccessMode=\"ID3\"/>"
         "<ZdaAccessModeSet Id=\"ID4\" refAccessModes=\"ID3 \"/><ZdaAccessMode Id=\"ID3\"/></ZdaPortal>",
         "ID3 has an owner already and cannot be held by a reference count"},
        {"<ZdaPrivateArchive Id=\"ID1\" refTypeCatalog=\"ID2\"><ZdaPortal Id=\"ID2\"/></ZdaPrivateArchive>",
         "ID2 is a ZdaPortal, not a ZdaTypeCatalog"},
        {"<ZdaSingleAreaOfInterest Id=\"ID1\" refQuery=\"ID2\"><ZdaPortal Id=\"ID2\"/></ZdaSingleAreaOfInterest>",
         "ID2 is a ZdaPortal, not a ZdiQuery"},
        {"<ZdaServerSet Id=\"ID1\"><ZsaArchiveManager Id=\"ID2\" refPrivateArchive=\"ID1\"/></ZdaServerSet>",
         "ID1 is a ZdaServerSet, not a ZdaPrivateArchive"},
        {"<ZsaArchiveManager Id=\"ID1\"><ZsaArchiveManager Id=\"ID2\"/></ZsaArchiveManager>",
         "the ZsaArchiveManager stands twice in the file"},
        {"<ZdaComposedAreaOfInterest Id=\"ID1\" refAreaOfInterests=\"ID2 \">"
         "<ZdaComposedAreaOfInterest Id=\"ID2\"/></ZdaComposedAreaOfInterest>",
         "ID2 is a ZdaComposedAreaOfInterest, not a ZdaSingleAreaOfInterest"},
        {"<ZdaPrivateArchive Id=\"ID1\" resolution=\"1,5\"/>", "\"1,5\" is not a number"},
        {"<ZdaServer Id=\"ID1\" automaticStart=\"yes\"/>", "\"yes\" is neither true nor false"},
    };
    for (const Case& c : cases) {
        XMLReadDocument d = readString(c.text);
        // On failure the file's text and all its reported problems are printed, since the loop
        // itself does not tell which case was running.
        EXPECT_NE(all(d).find(c.problem), std::string::npos) << c.text << "\n" << all(d);
    }
}

// Shows the chain by what the factories hand out for one name: the two visitors share table and
// helper, and they go together.
TEST(ArchiveXmlFactory, DestroyingTheArchiveVisitorDestroysTheQueryVisitorOfTheFile)
{
    const std::string name = testFile("chain.xml");
    ZdvArchiveXMLWriteVisitor* archive = ZdvArchiveXMLFactory::getArchiveXMLWriteVisitor(name);
    ZdvQueryXMLWriteVisitor* query = ZdvQueryXMLFactory::getQueryXMLWriteVisitor(name);
    EXPECT_EQ(query->idTable_, archive->idTable_);
    EXPECT_EQ(query->writeHelper_, archive->writeHelper_);
    // Ends the query visitor as well, so query dangles from here on and must be neither used nor
    // deleted. Comparing it with the new visitor would prove nothing either, as a new object may
    // get the old address.
    delete archive;
    // Both are new now, on a new table.
    ZdvQueryXMLWriteVisitor* fresh = ZdvQueryXMLFactory::getQueryXMLWriteVisitor(name);
    // Asked for in the reverse order this time: whichever visitor of a name is made first, the
    // other has to join its table.
    ZdvArchiveXMLWriteVisitor* again = ZdvArchiveXMLFactory::getArchiveXMLWriteVisitor(name);
    EXPECT_EQ(fresh->idTable_, again->idTable_);
    // Takes fresh along with it, so nothing stays registered under this name.
    delete again;
}

} // namespace
