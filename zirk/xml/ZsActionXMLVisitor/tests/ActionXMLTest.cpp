// The action-model XML writer and reader: every class through a file and back (written,
// checked by xmllint, read, compared, written again to the same bytes), the exact text of
// the writer, the geodata and query objects of the files, and hostile files.
#include <gtest/gtest.h>

#include "ActionSamples.h"
#include "XMLIDTable.h"
#include "XmlTestFiles.h"
#include "ZdiActionSequence.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiQuery.h"
#include "ZdiSelectionSet.h"
#include "ZdiServerAction.h"
#include "ZdiSetAction.h"
#include "ZdvActionXMLFactory.h"
#include "ZdvActionXMLFile.h"
#include "ZdvActionXMLReadVisitor.h"
#include "ZdvActionXMLWriteVisitor.h"

namespace {

// Joins the reported problems, one per line. Without problems the result is empty, so it serves
// both as a failure message and as the text that is searched for an expected problem.
std::string all(const XMLReadDocument& d)
{
    std::string text;
    for (const std::string& e : d.errors())
        text += e + "\n";
    return text;
}

// Returns the text as it stands in the file. The checks are EXPECT, since the fatal ASSERT forms
// can only stand in functions that return void; a failed write therefore still goes on to the
// later steps.
std::string written(ZdiActionBase* object)
{
    const std::string file = testFile("written.xml");
    std::string error;
    EXPECT_TRUE(writeActionXMLFile(file, object, &error)) << error;
    EXPECT_EQ(xmllintProblems(file), "") << readText(file);
    return readText(file);
}

// The text goes through a real file, under another name than the one written() uses, so reading
// back does not overwrite the written text.
XMLReadDocument readString(const std::string& text)
{
    const std::string file = testFile("read.xml");
    writeText(file, text);
    return readActionXMLFile(file);
}

// Apart from the archive-log action, the name of a sample must be the element name the writer
// uses, because the test builds the expected start of the file from it.
class ActionRoundTrip : public testing::TestWithParam<ActionSample> {};

TEST_P(ActionRoundTrip, WritesReadsAndWritesTheSameAgain)
{
    const ActionSample& sample = GetParam();
    ActionModel original = sample.make();
    const std::string text = written(original.get());
    XMLReadDocument document = readString(text);
    if (sample.name == "ZdiInsertArchiveLogAction") {
        // An archive-log action has no element of its own: it is written as a plain
        // action, which names an abstract class and is not read back.
        EXPECT_EQ(text.rfind("<ZdiAction Id=\"ID1\"", 0), 0u) << text;
        EXPECT_FALSE(document.top());
        return;
    }
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // that the text starts with this element.
    EXPECT_EQ(text.rfind("<" + sample.name + " Id=\"ID1\"", 0), 0u) << text;
    EXPECT_TRUE(document.ok()) << all(document) << text;
    auto* copy = document.topAs<ZdiActionBase>();
    ASSERT_NE(copy, nullptr) << all(document);
    EXPECT_EQ(copy->type_code(), original->type_code());
    EXPECT_TRUE(copy->equalConcrete(*original)) << text;
    // Writing the copy can show differences that equalConcrete does not look at. The numbering
    // must also begin again at ID1: numbers running on from the first write would change the text.
    EXPECT_EQ(written(copy), text);
}

// gtest takes the sample names as test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    ActionXmlEveryClass, ActionRoundTrip, testing::ValuesIn(actionSamples()),
    [](const testing::TestParamInfo<ActionSample>& info) { return info.param.name; });

// Identifiers are given out in the order of first mention: the sequence is ID1, its geodata set
// ID2, the action ID3. The action then refers to ID2 again, and the element of the set follows the
// action although its number is lower.
TEST(ActionXmlWriter, ASequenceWithOneCreateAction)
{
    ZdiGeodataSet set(nullptr, nullptr);
    set.setPersistentID(-1);
    auto* create = new ZdiCreate(true, &set);
    ZdiActionSequence sequence(&set);
    sequence.addAction(create);
    const std::string text = written(&sequence);
    EXPECT_EQ(text.rfind("<ZdiActionSequence Id=\"ID1\" refGeodataSet=\"ID2\"\n"
                         " refActions=\"ID3 \"\n"
                         ">\n"
                         "<ZdiCreate Id=\"ID3\" historic=\"true\"\n"
                         " refGeodataSet=\"ID2\"\n"
                         " refFeatures=\"\"\n"
                         ">\n"
                         "</ZdiCreate>\n"
                         "<ZdiGeodataSet Id=\"ID2\"",
                         0),
              0u)
        << text;
    // 21 is the length of the closing tag, 20 characters, and its newline.
    EXPECT_EQ(text.substr(text.size() - 21), "</ZdiActionSequence>\n");
}

TEST(ActionXmlWriter, NullReferencesAndNestedSelectionSets)
{
    ZdiErase erase(false, nullptr, nullptr);
    // A null reference is written as ID-1 and uses up no number, whereas an empty list, like
    // refFeatures in the test above, is written as an empty string.
    EXPECT_EQ(written(&erase), "<ZdiErase Id=\"ID1\" historic=\"false\"\n"
                               " refGeodataSet=\"ID-1\"\n"
                               " refSelectionSet=\"ID-1\"\n"
                               ">\n"
                               "</ZdiErase>\n");
    // Both actions share this object. The sequence takes ID1 and its actions ID2 and ID3; the
    // references of the first action then give ID4 to the feature set and ID5 to the modify
    // action.
    auto* modifyAction = new ZdiModifyAction;
    ZdiActionSequence sequence;
    sequence.addAction(new ZdiModify(true, nullptr, new ZdiFeatureSet, modifyAction));
    sequence.addAction(new ZdiModify(true, nullptr, nullptr, modifyAction));
    const std::string text = written(&sequence);
    // The modify action is written once, after the nested actions, with one number.
    EXPECT_NE(text.find("<ZdiFeatureSet Id=\"ID4\""), std::string::npos) << text;
    // The first and the last place found are the same, so there is no second element. The tags of
    // the two ZdiModify actions do not count, since the text searched for is longer.
    EXPECT_EQ(text.find("<ZdiModifyAction"), text.rfind("<ZdiModifyAction")) << text;
    EXPECT_NE(text.find(" refModifyAction=\"ID5\"\n>\n<ZdiFeatureSet"), std::string::npos) << text;
    XMLReadDocument d = readString(text);
    ASSERT_TRUE(d.ok()) << all(d);
    auto* read = d.topAs<ZdiActionSequence>();
    ASSERT_EQ(read->numActions(), 2);
    auto* first = dynamic_cast<ZdiModify*>(read->getAction(0));
    auto* second = dynamic_cast<ZdiModify*>(read->getAction(1));
    ASSERT_NE(first, nullptr);
    // Compares addresses: both mentions of ID5 must lead to the same object, not to two equal
    // copies.
    EXPECT_EQ(first->getModifyAction(), second->getModifyAction());
    // The modify action is held by nothing that owns it: it comes with the document.
    EXPECT_EQ(d.unheldObjects().size(), 1u);
    // The two actions only refer to this object, so the test frees it, once.
    delete modifyAction;
}

// The numbers test the widths: -9000000000 does not fit into 32 bits, and 4000000000 fits only
// without sign, as the signed limit is 2147483647. HISTORIC and False are spelt in a case the
// writer does not use.
TEST(ActionXmlReader, ValuesAndTheLockAction)
{
    XMLReadDocument d = readString(
        "<ZdiActionSequence Id=\"ID1\" refActions=\"ID2 ID3 ID4 ID5 \">\n"
        "<ZdiUnlock Id=\"ID2\" HISTORIC=\"False\" unlockKey=\"-9000000000\"/>\n"
        "<ZdiServerState Id=\"ID3\" time=\"4000000000\" state=\"-3\"/>\n"
        "<abcLOCK Id=\"ID4\"/>\n"
        "<ZdiExecuteAction Id=\"ID5\" command=\"a &quot;b&quot; <c>\"/>\n"
        "</ZdiActionSequence>");
    ASSERT_TRUE(d.ok()) << all(d);
    auto* sequence = d.topAs<ZdiActionSequence>();
    ASSERT_EQ(sequence->numActions(), 4);
    auto* unlock = dynamic_cast<ZdiUnlock*>(sequence->getAction(0));
    ASSERT_NE(unlock, nullptr);
    EXPECT_FALSE(unlock->isHistoric());
    EXPECT_EQ(unlock->getUnlockKey(), -9000000000ll);
    auto* state = dynamic_cast<ZdiServerState*>(sequence->getAction(1));
    EXPECT_EQ(state->getState(), -3);
    EXPECT_EQ(state->getTime(), 4000000000u);
    // The element abcLOCK must give a ZdiLock, although the two names differ.
    EXPECT_NE(dynamic_cast<ZdiLock*>(sequence->getAction(2)), nullptr);
    EXPECT_EQ(dynamic_cast<ZdiExecuteAction*>(sequence->getAction(3))->getCommand(), "a \"b\" <c>");
}

// The root names ID2 and ID3 before their elements appear, so these references can only be
// resolved once the later elements have been read.
TEST(ActionXmlReader, GeodataAndQueriesOfTheFile)
{
    XMLReadDocument d = readString(
        "<ZdiErase Id=\"ID1\" refGeodataSet=\"ID2\" refSelectionSet=\"ID3\">\n"
        "<ZdiQuerySet Id=\"ID3\" refQuery=\"ID4\">\n"
        "<ZdiQuery Id=\"ID4\" extents=\"7 -1\"/>\n"
        "</ZdiQuerySet>\n"
        "<ZdiGeodataSet Id=\"ID2\" refComposites=\"ID5 \"><ZdiFeature Id=\"ID5\"/></ZdiGeodataSet>\n"
        "</ZdiErase>");
    ASSERT_TRUE(d.ok()) << all(d);
    auto* erase = d.topAs<ZdiErase>();
    auto* set = dynamic_cast<ZdiQuerySet*>(erase->getSelectionSet());
    ASSERT_NE(set, nullptr);
    ASSERT_NE(set->getQuery(), nullptr);
    EXPECT_EQ(set->getQuery()->getExtent(0), 7u);
    ASSERT_NE(erase->getGeodataSet(), nullptr);
    EXPECT_EQ(erase->getGeodataSet()->numComposites(), 1);
    // The geodata set is only referred to: the document hands it out.
    ASSERT_EQ(d.unheldObjects().size(), 1u);
    // The document holds the object as an untyped pointer. The step through ZdiBase matters,
    // because a pointer to a derived object and one to its base may differ in value.
    EXPECT_EQ(d.unheldObjects()[0].object, static_cast<void*>(static_cast<ZdiBase*>(erase->getGeodataSet())));
}

TEST(ActionXmlReader, HostileFilesAreReadWithoutHarmAndReported)
{
    struct Case {
        const char* text;
        const char* problem;
    };
    // Each problem is a fragment that must occur somewhere in the errors, so further errors do not
    // fail a case. Listing ID2 twice is a problem because the first entry already gave the action
    // its owner. The unlock key of 20 digits lies beyond 9223372036854775807, the largest signed
    // number of 64 bits.
    const Case cases[] = {
        {"<ZdiActionSequence Id=\"ID1\" refActions=\"ID2 \"><ZdiFeatureSet Id=\"ID2\"/></ZdiActionSequence>",
         "ID2 is a ZdiFeatureSet, not a ZdiAction"},
        {"<ZdiActionSequence Id=\"ID1\" refActions=\"ID2 ID2 \"><ZdiCreate Id=\"ID2\"/></ZdiActionSequence>",
         "ID2 has an owner already"},
        {"<ZdiErase Id=\"ID1\" refSelectionSet=\"ID2\"><ZdiModify Id=\"ID2\"/></ZdiErase>",
         "ID2 is a ZdiModify, not a ZdiSelectionSet"},
        {"<ZdiActionSequence Id=\"ID1\"><ZdaServerSet Id=\"ID2\"/></ZdiActionSequence>",
         "unknown element <ZdaServerSet>"},
        {"<ZdiAction Id=\"ID1\"/>", "<ZdiAction is no element that can be read here"},
        {"<ZdiReindex Id=\"ID1\" refExtremal=\"ID2\"><ZdiFeature Id=\"ID2\"/></ZdiReindex>",
         "ID2 is a ZdiFeature, not a ZdiSpatialPropertyObject"},
        {"<ZdiServerState Id=\"ID1\" time=\"-1\"/>", "is not a whole number of 32 bits without sign"},
        {"<ZdiUnlock Id=\"ID1\" unlockKey=\"99999999999999999999\"/>", "is not a whole number of 64 bits"},
    };
    for (const Case& c : cases) {
        XMLReadDocument d = readString(c.text);
        EXPECT_NE(all(d).find(c.problem), std::string::npos) << c.text << "\n" << all(d);
    }
}

} // namespace
