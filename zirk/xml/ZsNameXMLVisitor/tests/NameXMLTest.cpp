// The server lists in name-model XML files: the exact text of the writer, every class
// through a file and back, what the reader accepts, hostile files and the factory.
#include <gtest/gtest.h>

#include <memory>

#include "ReadHelper.h"
#include "WriteHelper.h"
#include "XMLIDTable.h"
#include "XmlTestFiles.h"
#include "ZdcNameObject.h"
#include "ZdvNameXMLFactory.h"
#include "ZdvNameXMLFile.h"
#include "ZdvNameXMLReadVisitor.h"
#include "ZdvNameXMLWriteVisitor.h"
#include "ZscClientManager.h"

namespace {

// Joins the errors of a document, each closed by a newline, so that a failing check prints them
// all and the hostile cases can search them with a single find. A document without errors gives an
// empty string.
std::string all(const XMLReadDocument& d)
{
    std::string text;
    for (const std::string& e : d.errors())
        text += e + "\n";
    return text;
}

// The return value is the text read back from the disk, not from the writer. Each call overwrites
// the same test file, so a caller that needs an earlier text has to keep the returned string. The
// checks are EXPECTs, so the text is returned even after one of them fails.
template <class T>
std::string written(T* object)
{
    const std::string file = testFile("written.xml");
    std::string error;
    EXPECT_TRUE(writeNameXMLFile(file, object, &error)) << error;
    EXPECT_EQ(xmllintProblems(file), "") << readText(file);
    return readText(file);
}

// Goes through a real file, so that hand-made text takes the same way as a list from the disk. Its
// name differs from that used by written, so neither helper overwrites the other's file.
XMLReadDocument readString(const std::string& text)
{
    const std::string file = testFile("read.xml");
    writeText(file, text);
    return readNameXMLFile(file);
}

// One entry holds a quote, angle brackets and an ampersand, the other only empty texts and port 0;
// together they cover the escaping and the attributes that must appear even without a value.
std::unique_ptr<ZdcNameObjectSet> twoServers()
{
    auto set = std::make_unique<ZdcNameObjectSet>();
    set->addNameObject(new ZdcNameObject("gavlo:prod", "10.0.0.1", 4711, "the \"main\" <server> & co"));
    set->addNameObject(new ZdcNameObject("", "", 0, ""));
    return set;
}

TEST(NameXmlWriter, ASetWithTwoEntriesEveryAttributeOnALineOfItsOwn)
{
    auto set = twoServers();
    // The entries get ID2 and ID3 while the reference list of the set is written, before their own
    // elements follow. Each identifier in the list ends with a blank, the last one too.
    EXPECT_EQ(written(set.get()),
              "<ZdcNameObjectSet Id=\"ID1\" refNameObjects=\"ID2 ID3 \"\n"
              ">\n"
              "<ZdcNameObject Id=\"ID2\" serverName=\"gavlo:prod\"\n"
              " IPaddress=\"10.0.0.1\"\n"
              " port=\"4711\"\n"
              " description=\"the &quot;main&quot; <server> & co\"\n"
              ">\n"
              "</ZdcNameObject>\n"
              "<ZdcNameObject Id=\"ID3\" serverName=\"\"\n"
              " IPaddress=\"\"\n"
              " port=\"0\"\n"
              " description=\"\"\n"
              ">\n"
              "</ZdcNameObject>\n"
              "</ZdcNameObjectSet>\n");
    // An empty set keeps its reference attribute with an empty value. The base class has no
    // attributes besides the identifier, so its ">" stays on the first line.
    ZdcNameObjectSet empty;
    EXPECT_EQ(written(&empty), "<ZdcNameObjectSet Id=\"ID1\" refNameObjects=\"\"\n>\n</ZdcNameObjectSet>\n");
    ZdiNameBase base;
    EXPECT_EQ(written(&base), "<ZdiNameBase Id=\"ID1\">\n</ZdiNameBase>\n");
}

TEST(NameXmlRoundTrip, EveryClassReadsBackEqualAndWritesTheSameAgain)
{
    auto set = twoServers();
    // A negative port and a line break inside a text. Standard attribute normalisation would turn
    // the break into a blank, and the comparison below would then fail.
    ZdcNameObject entry("s", "::1", -1, "d\nzwei Zeilen");
    ZdiNameBase base;
    // Held by base pointer, so written is instantiated for ZdiNameBase in every round, whatever
    // the class of the object.
    ZdiNameBase* objects[] = {set.get(), &entry, &base};
    for (ZdiNameBase* original : objects) {
        const std::string text = written(original);
        XMLReadDocument d = readString(text);
        ASSERT_TRUE(d.ok()) << all(d) << text;
        ZdiNameBase* copy = d.topAs<ZdiNameBase>();
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->equalConcrete(*original)) << text;
        // The second text can only match if numbering starts at ID1 again for each file;
        // identifiers belong to the file, not to the object.
        EXPECT_EQ(written(copy), text);
    }
}

TEST(NameXmlRoundTrip, TheClientManagerAndItsListsAndANullList)
{
    ZscClientManager* manager = ZscClientManager::instance();
    // The manager is one shared instance that outlives the test. release() gives up the set, so
    // that the unique_ptr does not destroy it while the manager holds it.
    manager->setPersonalServerSet(twoServers().release());
    manager->setCommonServerSet(nullptr);
    const std::string text = written(manager);
    // rfind with position 0 can match only at the very start, so this is a prefix check. A null
    // list is written as the reference ID-1 and gets no element.
    EXPECT_EQ(text.rfind("<ZscClientManager Id=\"ID1\" refPersonalServerSet=\"ID2\"\n"
                         " refCommonServerSet=\"ID-1\"\n>\n<ZdcNameObjectSet Id=\"ID2\"",
                         0),
              0u)
        << text;
    // Both lists are turned round before reading: the filled one becomes null, the null one
    // becomes a set. The checks below can then pass only if the reader really applies the file,
    // ID-1 included.
    manager->setPersonalServerSet(nullptr);
    manager->setCommonServerSet(new ZdcNameObjectSet);

    XMLReadDocument d = readString(text);
    ASSERT_TRUE(d.ok()) << all(d);
    // Reading fills the existing instance instead of making a second manager.
    EXPECT_EQ(d.top().object, manager);
    ASSERT_NE(manager->getPersonalServerSet(), nullptr);
    EXPECT_TRUE(manager->getPersonalServerSet()->equal(*twoServers()));
    EXPECT_EQ(manager->getCommonServerSet(), nullptr);
    EXPECT_EQ(written(manager), text);
    manager->setPersonalServerSet(nullptr);
}

TEST(NameXmlReader, NamesInAnyCaseAndAnyPrefixAndSelfClosedElements)
{
    // The opening and closing tags of the set differ in prefix as well as in case, and the
    // reference list lacks the trailing blank that the writer puts there.
    XMLReadDocument d = readString("<xyzNAMEOBJECTSET Id=\"ID1\" REFnameobjects=\"ID2 ID3\">\n"
                                   "<ZdcNameObject Id=\"ID2\" PORT=\"7\" serverName='a'/>\n"
                                   "<zdcnameobject Id=\"ID3\"></ZDCNAMEOBJECT>\n"
                                   "</zdcNAMEobjectset>\n");
    ASSERT_TRUE(d.ok()) << all(d);
    auto* set = d.topAs<ZdcNameObjectSet>();
    ASSERT_EQ(set->numNameObjects(), 2);
    EXPECT_EQ(set->getNameObject(0)->getPort(), 7);
    EXPECT_EQ(set->getNameObject(0)->getServerName(), "a");
}

TEST(NameXmlReader, HostileFilesAreReadWithoutHarmAndReported)
{
    struct Case {
        const char* text;
        const char* problem;
    };
    // Each case pairs a text with a fragment of the expected report. An object takes one owner:
    // ID2 listed twice in one set is refused the second time, and so is ID3 listed by the two sets
    // ID2 and ID4. The top object cannot be taken by a manager inside it, because the caller
    // receives it.
    const Case cases[] = {
        {"<ZdcNameObjectSet Id=\"ID1\" refNameObjects=\"ID2 ID2 \"><ZdcNameObject Id=\"ID2\"/>"
         "</ZdcNameObjectSet>",
         "ID2 has an owner already"},
        {"<ZdcNameObjectSet Id=\"ID1\" refNameObjects=\"ID1 \"/>", "ID1 is a ZdcNameObjectSet, not a ZdcNameObject"},
        {"<ZdcNameObjectSet Id=\"ID1\" refNameObjects=\"ID9 \"/>", "ID9 names no element of the file"},
        {"<ZdcNameObjectSet Id=\"ID1\"><ZdiQuery Id=\"ID2\"/></ZdcNameObjectSet>",
         "unknown element <ZdiQuery>"},
        {"<ZscClientManager Id=\"ID1\"><ZscClientManager Id=\"ID2\"/></ZscClientManager>",
         "the client manager stands twice in the file"},
        {"<ZdcNameObjectSet Id=\"ID1\" refNameObjects=\"ID2 \">"
         "<ZscClientManager Id=\"ID3\" refCommonServerSet=\"ID1\"/></ZdcNameObjectSet>",
         "is the object that the reader hands out"},
        {"<ZscClientManager Id=\"ID1\" refCommonServerSet=\"ID2\">"
         "<ZdcNameObjectSet Id=\"ID2\" refNameObjects=\"ID3 \"/>"
         "<ZdcNameObjectSet Id=\"ID4\" refNameObjects=\"ID3 \"/><ZdcNameObject Id=\"ID3\"/>"
         "</ZscClientManager>",
         "ID3 has an owner already"},
        {"<!DOCTYPE a [<!ENTITY x \"y\">]><ZdcNameObject Id=\"ID1\" serverName=\"&x;\"/>",
         "entities are not expanded"},
        {"<ZdcNameObject Id=\"ID1\" port=\"x\"/>", "\"x\" is not a whole number of 32 bits"},
        {"<ZdcNameObject Id=\"ID1\" serverName=\"a", "unexpected end of the file"},
        {"", "holds no element"},
    };
    for (const Case& c : cases) {
        XMLReadDocument d = readString(c.text);
        // Only the fragment has to occur; further messages for the same text do not fail the case.
        EXPECT_NE(all(d).find(c.problem), std::string::npos) << c.text << "\n" << all(d);
    }
    // Some cases read into the shared manager, so its common list is cleared for the tests that
    // follow.
    ZscClientManager::instance()->setCommonServerSet(nullptr);
}

TEST(NameXmlFactory, OneVisitorPerNameAndPerHelper)
{
    const std::string name = testFile("list.xml");
    ZdvNameXMLWriteVisitor* writer = ZdvNameXMLFactory::getNameXMLWriteVisitor(name);
    EXPECT_EQ(ZdvNameXMLFactory::getNameXMLWriteVisitor(name), writer);
    ZdvNameXMLReadVisitor* reader = ZdvNameXMLFactory::getNameXMLReadVisitor(name);
    // Destroying the writer unregisters it under the name.
    delete writer;
    // The reader of the name is independent of the writer.
    EXPECT_EQ(ZdvNameXMLFactory::getNameXMLReadVisitor(name), reader);
    delete reader;

    FileWriteHelper helper(name);
    ZdvNameXMLWriteVisitor* byHelper = ZdvNameXMLFactory::getNameXMLWriteVisitor(&helper);
    EXPECT_EQ(byHelper->getFileName(), "xml.out");
    ASSERT_EQ(helper.openStream(), 1);
    auto set = twoServers();
    // Driven by hand here: the stream has to be open and topObject_ set before accept, and the
    // stream closed before the file is read back.
    byHelper->topObject_ = set.get();
    set->accept(byHelper);
    helper.closeStream();
    // The helper is a local object, so its visitor has to leave the factory before the helper is
    // destroyed.
    EXPECT_TRUE(ZdvNameXMLFactory::unregisterNameXMLWriteVisitor("xml.out", &helper));
    XMLReadDocument d = readNameXMLFile(name);
    ASSERT_TRUE(d.ok()) << all(d);
    EXPECT_EQ(d.topAs<ZdcNameObjectSet>()->numNameObjects(), 2);
}

} // namespace
