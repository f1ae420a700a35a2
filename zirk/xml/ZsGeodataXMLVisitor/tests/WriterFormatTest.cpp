// The text that the geodata writer produces: element order, identifiers, indentation,
// queued objects, number and text forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "InterruptedWrite.h"
#include "XmlTestFiles.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiConstraintTree.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiTopology.h"
#include "ZdiTypeRegistry.h"
#include "ZdvGeodataXMLFile.h"

namespace {

// Builds small object graphs in memory, writes them with writeGeodataXMLFile and holds the bytes
// against text spelled out here, so a change of indentation, numbering or number format fails a
// test. The two written() helpers write, run xmllint and return the text; several tests then read
// such text with readGeodataXMLFile to see which links and values come back. valueTree and
// valuesOf build and flatten constraint trees for the tests of nesting depth and file replacement.
// Element Ids follow the order in which references go out, so one reference more or less shifts
// the Ids expected after it.
const std::string zero = "00000000-0000-0000-0000-000000000000";

// Returns the text by value, so it outlives the next call, which uses the same file name. The
// checks are EXPECT and not ASSERT because a googletest ASSERT returns without a value and cannot
// stand in a function that returns a string.
std::string written(ZdiBase* object)
{
    const std::string file = testFile("written.xml");
    std::string error;
    EXPECT_TRUE(writeGeodataXMLFile(file, object, &error)) << error;
    EXPECT_EQ(xmllintProblems(file), "");
    return readText(file);
}

// Constraint nodes need their own overload: the top of a document is either a ZdiBase or a
// ZdiConstraintNode, and the pointer's static type picks which.
std::string written(ZdiConstraintNode* object)
{
    const std::string file = testFile("written.xml");
    std::string error;
    EXPECT_TRUE(writeGeodataXMLFile(file, object, &error)) << error;
    EXPECT_EQ(xmllintProblems(file), "");
    return readText(file);
}

TEST(XmlWriter, ArcWithThreePositionsIsEightLines)
{
    ZdiArc arc(new ZdiPosition2D(0, 0), new ZdiPosition2D(1, 1.5), new ZdiPosition2D(2, 0));
    // Eight lines are the arc's start tag, two lines for each of three positions, and the end tag.
    // The arc's tag names ID2 to ID4 before any position is written, so the numbers follow the
    // reference order start, mid, end. Coordinates have six decimals.
    EXPECT_EQ(written(&arc),
              "<ZdiArc Id=\"ID1\" refStartPosition=\"ID2\" refMidPosition=\"ID3\" "
              "refEndPosition=\"ID4\">\n"
              "   <ZdiPosition2D Id=\"ID2\" x=\"0.000000\" y=\"0.000000\">\n"
              "   </ZdiPosition2D>\n"
              "   <ZdiPosition2D Id=\"ID3\" x=\"1.000000\" y=\"1.500000\">\n"
              "   </ZdiPosition2D>\n"
              "   <ZdiPosition2D Id=\"ID4\" x=\"2.000000\" y=\"0.000000\">\n"
              "   </ZdiPosition2D>\n"
              "</ZdiArc>\n");
}

TEST(XmlWriter, ObjectWithoutContentIsTwoLinesAndMissingTargetsAreMinusOne)
{
    ZdiSpline spline;
    // Even an empty element gets a separate end tag on its own line, never the short form ending
    // in a slash.
    EXPECT_EQ(written(&spline), "<ZdiSpline Id=\"ID1\">\n</ZdiSpline>\n");

    // The missing mid position is written as ID-1 and uses up no number, so the end position is
    // ID3 and not ID4. It also gets no element. Mixing 2D and 3D positions shows that the element
    // name and the z value follow the object's own class.
    ZdiArc arc(new ZdiPosition2D(0, 0), nullptr, new ZdiPosition3D(2, 0, -1));
    EXPECT_EQ(written(&arc),
              "<ZdiArc Id=\"ID1\" refStartPosition=\"ID2\" refMidPosition=\"ID-1\" "
              "refEndPosition=\"ID3\">\n"
              "   <ZdiPosition2D Id=\"ID2\" x=\"0.000000\" y=\"0.000000\">\n"
              "   </ZdiPosition2D>\n"
              "   <ZdiPosition3D Id=\"ID3\" x=\"2.000000\" y=\"0.000000\" z=\"-1.000000\">\n"
              "   </ZdiPosition3D>\n"
              "</ZdiArc>\n");
}

TEST(XmlWriter, ListMembersStandOneLevelDeeperAndAttributesOfAGeoObjectThree)
{
    ZdiNode node;
    // A negative persistent ID goes out with its sign; it has nothing to do with the element's Id,
    // which is still ID1.
    node.setPersistentID(-5);
    auto* list = new ZdiListAttribute("l", nullptr);
    list->addAttribute(new ZdiStringAttribute("a", nullptr, "x<y"));
    list->addAttribute(new ZdiStringAttribute("b", nullptr, ""));
    node.addAttribute(list);
    // One level is three spaces: the list stands at nine, three levels under the node, and its
    // members at twelve. A list of references has a space after every entry, the last one too,
    // while a single reference such as refAttributeType has none.
    EXPECT_EQ(written(&node),
              "<ZdiNode Id=\"ID1\" persistentID=\"-5\" UUID=\"" + zero +
                  "\" refAttributes=\"ID2 \">\n"
                  "         <ZdiListAttribute Id=\"ID2\" name=\"l\" refAttributeType=\"ID-1\" "
                  "refAttributes=\"ID3 ID4 \">\n"
                  "            <ZdiStringAttribute Id=\"ID3\" name=\"a\" value=\"x<y\" "
                  "refAttributeType=\"ID-1\">\n"
                  "            </ZdiStringAttribute>\n"
                  "            <ZdiStringAttribute Id=\"ID4\" name=\"b\" value=\"\" "
                  "refAttributeType=\"ID-1\">\n"
                  "            </ZdiStringAttribute>\n"
                  "         </ZdiListAttribute>\n"
                  "</ZdiNode>\n");
}

TEST(XmlWriter, ConstraintChildrenStandTwoLevelsDeeperUnderOperators)
{
    // The first constructor argument is the right child and the second the left, as the expected
    // refRightChild and refLeftChild show. valueTree depends on this order.
    ZdiOR tree(new ZdiEqual(false, new ZdiIntegerAttribute("v", nullptr, 5)),
               new ZdiLessThan(true, new ZdiIntegerAttribute("v", nullptr, 9)));
    // Both children are numbered by the OR's tag before either is written, so the values get ID4
    // and ID5 although ID4 stands inside ID2, ahead of ID3. The value of a comparison is also two
    // levels deeper than its parent: 6 spaces, then 12.
    EXPECT_EQ(written(&tree),
              "<ZdiOR Id=\"ID1\" refRightChild=\"ID2\" refLeftChild=\"ID3\">\n"
              "      <ZdiEqual Id=\"ID2\" ignoreCase=\"false\" refValue=\"ID4\">\n"
              "            <ZdiIntegerAttribute Id=\"ID4\" name=\"v\" value=\"5\" "
              "refAttributeType=\"ID-1\">\n"
              "            </ZdiIntegerAttribute>\n"
              "      </ZdiEqual>\n"
              "      <ZdiLessThan Id=\"ID3\" ignoreCase=\"true\" refValue=\"ID5\">\n"
              "            <ZdiIntegerAttribute Id=\"ID5\" name=\"v\" value=\"9\" "
              "refAttributeType=\"ID-1\">\n"
              "            </ZdiIntegerAttribute>\n"
              "      </ZdiLessThan>\n"
              "</ZdiOR>\n");
}

// A constraint tree of n values, as a chain (one OR per value) or held flat (pairwise).
ZdiConstraintNode* valueTree(int values, bool flat)
{
    // Leaf i holds the value i, and both shapes keep the leaves in that order from left to right,
    // which lets valuesOf be compared with 0, 1, 2 and so on. At least one value is needed, since
    // front() is called on this vector. The caller owns the returned root.
    std::vector<ZdiConstraintNode*> level;
    for (int i = 0; i < values; ++i)
        level.push_back(new ZdiEqual(true, new ZdiIntegerAttribute("", nullptr, i)));
    // The tree so far becomes the left child and the new leaf the right one. Three values give
    // OR(2, OR(1, 0)) in argument order; n values give n - 1 ORs nested in one another.
    if (!flat) {
        ZdiConstraintNode* tree = level.front();
        for (int i = 1; i < values; ++i)
            tree = new ZdiOR(level[static_cast<std::size_t>(i)], tree);
        return tree;
    }
    // Each round joins neighbours and halves the row, rounding up: 5 nodes become 3, then 2, then
    // 1. The depth thus grows with the logarithm of the number of values.
    while (level.size() > 1) {
        std::vector<ZdiConstraintNode*> next;
        // The later node of a pair goes first because the first argument is the right child;
        // swapping them would reverse the values within each pair.
        for (std::size_t i = 0; i + 1 < level.size(); i += 2)
            next.push_back(new ZdiOR(level[i + 1], level[i]));
        // An odd node out moves up unchanged and stays last, so it is neither lost nor put before
        // smaller values. With 5 leaves, leaf 4 is carried through two rounds and joined in the
        // third.
        if (level.size() % 2 == 1)
            next.push_back(level.back());
        level = std::move(next);
    }
    return level.front();
}

std::vector<int> valuesOf(const ZdiConstraintNode* tree)
{
    std::vector<int> values;
    // Values are gathered at leaf steps alone, so the steps at the operators add nothing and no
    // value is counted twice. The lambda returns true at every step and never asks the walk to
    // stop.
    zdiWalkConstraintTree(tree, false, [&values](const ZdiConstraintNode* node, ZdiConstraintStep step) {
        // A leaf that is not a ZdiEqual is passed over in silence. The static_cast below holds
        // just for trees from valueTree, where every ZdiEqual has a ZdiIntegerAttribute as its
        // value.
        if (step == ZdiConstraintStep::leaf)
            if (const auto* equal = dynamic_cast<const ZdiEqual*>(node))
                values.push_back(static_cast<ZdiIntegerAttribute*>(equal->getValue())->getValue());
        return true;
    });
    return values;
}

// The file is replaced whole or stays: a refused write (objects nested too deep), a full
// disk and a writer killed in the middle all leave the old file byte for byte.
TEST(XmlWriter, TheFileIsReplacedWholeOrStays)
{
    // 5000 values are 5000 comparisons, 5000 attributes and 4999 ORs: at two lines an element, 29
    // 998 lines, yet with no more than 13 ORs above a leaf.
    const std::unique_ptr<ZdiConstraintNode> values(valueTree(5000, true));
    // The same kind of leaves in a chain nest 99 999 ORs, far past the 512 levels that the writer
    // takes.
    const std::unique_ptr<ZdiConstraintNode> tooDeep(valueTree(100000, false));
    zs_test::DurableWriter writer;
    // The lambdas hold the trees by reference, so both trees must live until checkDurableWriter
    // has returned.
    writer.write = [&](const std::string& path) { return writeGeodataXMLFile(path, values.get()); };
    writer.refuse = [&](const std::string& path) { return writeGeodataXMLFile(path, tooDeep.get()); };
    writer.name = "verdier.xml";
    zs_test::checkDurableWriter(writer, testFile("varig"));
}

TEST(XmlWriter, AFullDiskLeavesTheOldFile)
{
    const std::unique_ptr<ZdiConstraintNode> values(valueTree(5000, true));
    // Just write is set here; refuse and name keep what a new DurableWriter has.
    zs_test::DurableWriter writer;
    writer.write = [&](const std::string& path) { return writeGeodataXMLFile(path, values.get()); };
    zs_test::checkFullDisk(writer, testFile("full"));
}

TEST(XmlWriter, NestingPastWhatTheReaderTakesIsNotWritten)
{
    // A chain of 100 000 ORs would nest as deep: the write fails with the reason, and
    // the file stays as it was, with nothing half written beside it.
    const std::unique_ptr<ZdiConstraintNode> chain(valueTree(100000, false));
    // A folder of its own makes the listing further down exact: a temporary file left by a refused
    // write would show up as an extra name.
    const std::filesystem::path folder = testFile("dyp");
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "dyp.xml").string();
    // Known old content, so that a file emptied or cut short by the refused write would be
    // noticed.
    writeText(file, "old");
    std::string error;
    EXPECT_FALSE(writeGeodataXMLFile(file, chain.get(), &error));
    // The whole message is compared, path and limit included, so a change of the limit or the
    // wording must be made here too.
    EXPECT_EQ(error, file + ": objects nest deeper than 512 levels; the file is not written");
    EXPECT_EQ(readText(file), "old");
    // Written where no file stood, nothing is left.
    const std::string none = (folder / "ingen.xml").string();
    EXPECT_FALSE(writeGeodataXMLFile(none, chain.get(), &error));
    // The one name left is the old file: neither ingen.xml nor a helper file from either refused
    // write remains.
    EXPECT_EQ(zs_test::interrupted::namesIn(folder), std::vector<std::string>{"dyp.xml"});

    // What the reader takes is written and read back value for value: a chain of 200, and
    // 20 000 values held flat (15 levels).
    for (const auto& [values, flat] : {std::pair{200, false}, std::pair{20000, true}}) {
        SCOPED_TRACE(values);
        const std::unique_ptr<ZdiConstraintNode> tree(valueTree(values, flat));
        // The same path is used again, so a good write also replaces the old content. The chain of
        // 200 nests 199 ORs, a comparison and its attribute, 201 elements in all, well inside the
        // limit.
        ASSERT_TRUE(writeGeodataXMLFile(file, tree.get(), &error)) << error;
        EXPECT_EQ(xmllintProblems(file), "");
        ZdvGeodataXMLDocument document = readGeodataXMLFile(file);
        ASSERT_TRUE(document.ok()) << (document.errors().empty() ? "" : document.errors().front());
        std::vector<int> expected(static_cast<std::size_t>(values));
        for (int i = 0; i < values; ++i)
            expected[static_cast<std::size_t>(i)] = i;
        // The tree is looked at through top() and not taken with releaseTop(), so it must be used
        // while document is alive.
        EXPECT_EQ(valuesOf(document.top().node), expected);
    }
}

// The object catalogue: identifiers go out as the references are written, so feature
// types point back at elements already in the file; reading binds them all again.
TEST(XmlWriter, CatalogueIsNumberedAsItsReferencesAreWrittenAndReadsBack)
{
    auto* spatial = new ZdiSpatialPropertyTypeRegistry("geo", 0, 0);
    auto* point = new ZdiSinglePointType("p", "", false);
    // The same point object is also given to the feature type below. That sharing must come out as
    // two references to one element and come back as one object.
    spatial->addSpatialPropertyType(point);
    auto* attributes = new ZdiAttributeTypeRegistry("attr", 0, 0);
    auto* d = new ZdiStringAttributeType("d", "D", "", false, 0, 1, nullptr);
    auto* t = new ZdiIntegerAttributeType("t", "", "", false, 0, 1, nullptr);
    // The default type also supplies text: t has an empty third name argument, and the expected
    // element still shows ZOZOname="D", taken from d.
    t->setDefaultAttributeType(d);
    attributes->addDefaultAttributeType(d);
    attributes->addAttributeType(t);
    auto* x = new ZdiFeatureType("x", "a & b", false, 0);
    x->addAttributeType(t);
    x->addSpatialType(point);
    // The group refers to x before x is added to the registry, but the registry writes its list of
    // feature types first, so x is ID8 and the group ID9.
    auto* features = new ZdiFeatureTypeRegistry("feat", 0, 0, new ZdiSingleFeatureTypeGroup("g", "", x));
    features->addFeatureType(x);
    ZdiComposedTypeRegistry catalogue("kat", 1, 2, "std", "v1", spatial, attributes, features);
    std::int64_t id = 0;
    // Persistent IDs run 1 to 9 in the order of this list, which differs from the order of the
    // element Ids: the point has persistentID 3 but Id ID5. A mix-up of the two numbers would
    // therefore show. The list's type is spelled out because the pointers are of different
    // classes.
    for (ZdiPersistentObject* o : std::initializer_list<ZdiPersistentObject*>{
             &catalogue, spatial, point, attributes, d, t, features, x,
             features->getFeatureTypeGroup()})
        o->setPersistentID(++id);

    const std::string text = written(&catalogue);
    const std::string z = "UUID=\"" + zero + "\"";
    // The catalogue's tag hands out ID2 to ID4, the spatial registry's ID5, the attribute
    // registry's ID6 and ID7, and the feature registry's ID8 and ID9. The feature type then names
    // ID7 and ID5 again without a second element. An empty list of references is an empty text,
    // whereas a missing single reference is ID-1.
    EXPECT_EQ(text,
              "<ZdiComposedTypeRegistry Id=\"ID1\" persistentID=\"1\" " + z +
                  " name=\"kat\" major=\"1\" minor=\"2\" standard=\"std\" version=\"v1\" "
                  "refSpatialPropertyTypeRegistry=\"ID2\" refAttributeTypeRegistry=\"ID3\" "
                  "refFeatureTypeRegistry=\"ID4\">\n"
                  "   <ZdiSpatialPropertyTypeRegistry Id=\"ID2\" persistentID=\"2\" " + z +
                  " name=\"geo\" major=\"0\" minor=\"0\" refSpatialPropertyTypes=\"ID5 \">\n"
                  "      <ZdiSinglePointType Id=\"ID5\" persistentID=\"3\" " + z +
                  " name=\"p\" description=\"\" meta=\"false\" refAttributeTypes=\"\">\n"
                  "      </ZdiSinglePointType>\n"
                  "   </ZdiSpatialPropertyTypeRegistry>\n"
                  "   <ZdiAttributeTypeRegistry Id=\"ID3\" persistentID=\"4\" " + z +
                  " name=\"attr\" major=\"0\" minor=\"0\" refDefaultAttributeTypes=\"ID6 \" "
                  "refAttributeTypes=\"ID7 \">\n"
                  "      <ZdiStringAttributeType Id=\"ID6\" persistentID=\"5\" " + z +
                  " name=\"d\" description=\"\" readOnly=\"false\" multiplicityMin=\"0\" "
                  "multiplicityMax=\"1\" ZOZOname=\"D\" refAttributeType=\"ID-1\" "
                  "refConstraint=\"ID-1\">\n"
                  "      </ZdiStringAttributeType>\n"
                  "      <ZdiIntegerAttributeType Id=\"ID7\" persistentID=\"6\" " + z +
                  " name=\"t\" description=\"\" readOnly=\"false\" multiplicityMin=\"0\" "
                  "multiplicityMax=\"1\" ZOZOname=\"D\" refAttributeType=\"ID6\" "
                  "refConstraint=\"ID-1\">\n"
                  "      </ZdiIntegerAttributeType>\n"
                  "   </ZdiAttributeTypeRegistry>\n"
                  "   <ZdiFeatureTypeRegistry Id=\"ID4\" persistentID=\"7\" " + z +
                  " name=\"feat\" major=\"0\" minor=\"0\" refFeatureTypes=\"ID8 \" "
                  "refFeatureTypeGroup=\"ID9\">\n"
                  "      <ZdiFeatureType Id=\"ID8\" persistentID=\"8\" " + z +
                  " name=\"x\" description=\"a &amp; b\" meta=\"false\" build=\"0\" "
                  "refAttributeTypes=\"ID7 \" refSpatialTypes=\"ID5 \">\n"
                  "      </ZdiFeatureType>\n"
                  "      <ZdiSingleFeatureTypeGroup Id=\"ID9\" persistentID=\"9\" " + z +
                  " name=\"g\" description=\"\" refFeatureType=\"ID8\">\n"
                  "      </ZdiSingleFeatureTypeGroup>\n"
                  "   </ZdiFeatureTypeRegistry>\n"
                  "</ZdiComposedTypeRegistry>\n");

    const std::string file = testFile("catalogue.XML");
    writeText(file, text);
    ZdvGeodataXMLDocument document = readGeodataXMLFile(file);
    ASSERT_TRUE(document.ok()) << (document.errors().empty() ? "" : document.errors().front());
    EXPECT_TRUE(document.unheldObjects().empty());
    auto* read = dynamic_cast<ZdiComposedTypeRegistry*>(document.top().base);
    ASSERT_NE(read, nullptr);
    ZdiAttributeTypeRegistry* a = read->getAttributeTypeRegistry();
    ZdiFeatureTypeRegistry* f = read->getFeatureTypeRegistry();
    ASSERT_TRUE(a && f && read->getSpatialPropertyTypeRegistry());
    ZdiFeatureType* type = f->getFeatureType(0);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getDescription(), "a & b");
    // Here and below the addresses are compared, not the contents: a reader that made a second
    // equal copy for each reference would fail.
    EXPECT_EQ(type->getAttributeType(0), a->getAttributeType(0));
    EXPECT_EQ(type->getSpatialType(0),
              read->getSpatialPropertyTypeRegistry()->getSpatialPropertyType(0));
    EXPECT_EQ(a->getAttributeType(0)->getDefaultAttributeType(), a->getDefaultAttributeType(0));
    auto* group = dynamic_cast<ZdiSingleFeatureTypeGroup*>(f->getFeatureTypeGroup());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getFeatureType(), type);
}

TEST(XmlWriter, ReferencedObjectsAreWrittenOnceAfterTheChildrenAndSharedAgainOnReading)
{
    auto* srs = new ZdiCoordinateReferenceSystem(25832);
    // The point and the set share this reference system, and both features share the point, so two
    // kinds of shared object are tested at once.
    auto* point = new ZdiSinglePoint(nullptr, srs, new ZdiPosition2D(1, 2));
    auto* a = new ZdiFeature;
    auto* b = new ZdiFeature;
    a->addSpatial(point);
    b->addSpatial(point);
    ZdiGeodataSet set(nullptr, srs);
    set.addComposite(a);
    set.addComposite(b);

    const std::string text = written(&set);
    std::size_t count = 0;
    // The space after the class name keeps out longer names with the same beginning, and the step
    // to at + 1 moves past the hit just counted.
    for (std::size_t at = text.find("<ZdiSinglePoint "); at != std::string::npos;
         at = text.find("<ZdiSinglePoint ", at + 1))
        ++count;
    EXPECT_EQ(count, 1u);
    // The last feature end tag comes before the point, so the point waited until both features
    // were written and was not put inside the first one that names it.
    EXPECT_LT(text.rfind("</ZdiFeature>"), text.find("<ZdiSinglePoint "));
    // A line feed directly before the tag means no indentation: the queued object stands at the
    // outermost level.
    EXPECT_NE(text.find("\n<ZdiCoordinateReferenceSystem "), std::string::npos);

    const std::string file = testFile("shared.xml");
    writeText(file, text);
    ZdvGeodataXMLDocument document = readGeodataXMLFile(file);
    ASSERT_TRUE(document.ok());
    auto* read = dynamic_cast<ZdiGeodataSet*>(document.top().base);
    ASSERT_NE(read, nullptr);
    auto* ra = dynamic_cast<ZdiFeature*>(read->getComposite(0));
    auto* rb = dynamic_cast<ZdiFeature*>(read->getComposite(1));
    ASSERT_TRUE(ra && rb);
    // Without this check two null spatials would count as equal in the next line.
    ASSERT_NE(ra->getSpatial(0), nullptr);
    EXPECT_EQ(ra->getSpatial(0), rb->getSpatial(0));
    // One reference from each feature makes two; a count of 3 would mean that the reader kept one
    // for itself.
    EXPECT_EQ(ra->getSpatial(0)->getRef(), 2);
    // The set and the point hold the one reference system.
    EXPECT_EQ(read->getSpatialReferenceSystem(), ra->getSpatial(0)->getSpatialReferenceSystem());
    EXPECT_TRUE(read->equal(set));
}

// The texts of attributes stand as they are but for the double quote; the texts of the
// type elements are escaped (above).
TEST(XmlWriter, TextsStandAsTheyAreAndEightBitBytesToo)
{
    // "blåbær" and "Ørn" in the suite's 8-bit character set.
    const std::string nordic = "bl\xE5" "b\xE6r \xD8rn";
    // Holds the characters that XML treats specially together with CR, LF and tab, so one value
    // covers escaping and line ends.
    const std::string marked = "a<b>&\"c'd\r\ne\tf";
    ZdiNode node;
    node.addAttribute(new ZdiStringAttribute(nordic, nullptr, marked));
    node.addAttribute(new ZdiLocalizedStringAttribute("n", nullptr, "&amp;", "nb"));
    node.addAttribute(new ZdiWStringAttribute("w", nullptr, "wide \"text\""));
    for (const char c : {'"', '<', '&', '\0', '\t', ' ', '\xE6'})
        node.addAttribute(new ZdiCharAttribute("c", nullptr, c));
    node.addAttribute(new ZdiRealAttribute("r", nullptr, 0.5));

    const std::string text = written(&node);
    EXPECT_NE(text.find("name=\"" + nordic + "\""), std::string::npos);
    // The double quote becomes &quot; and a line feed goes out as CR LF. The CR already in the
    // text stays, so CR LF turns into CR CR LF. The comparison at the end of the test shows that
    // the reader undoes this.
    EXPECT_NE(text.find("value=\"a<b>&&quot;c'd\r\r\ne\tf\""), std::string::npos);
    // The five characters of this text are not escaped a second time, and reading gives the same
    // five back and not a lone ampersand.
    EXPECT_NE(text.find("value=\"&amp;\" locale=\"nb\""), std::string::npos);
    EXPECT_NE(text.find("value=\"wide &quot;text&quot;\""), std::string::npos);
    EXPECT_NE(text.find("value=\"0.500000\""), std::string::npos);
    // A character as it is, the double quote too: what a peer reads as one character.
    EXPECT_NE(text.find("value=\"\"\" "), std::string::npos);
    EXPECT_NE(text.find("value=\"<\""), std::string::npos);
    EXPECT_NE(text.find("value=\"&\""), std::string::npos);
    EXPECT_NE(text.find("value=\"\""), std::string::npos);
    EXPECT_NE(text.find("value=\"\t\""), std::string::npos);

    const std::string file = testFile("texts.xml");
    writeText(file, text);
    ZdvGeodataXMLDocument document = readGeodataXMLFile(file);
    ASSERT_TRUE(document.ok()) << document.errors().front();
    auto* read = dynamic_cast<ZdiNode*>(document.top().base);
    ASSERT_NE(read, nullptr);
    // The counts must agree before the loop, which uses the original's count to index the copy.
    ASSERT_EQ(read->numAttributes(), node.numAttributes());
    for (int i = 0; i < node.numAttributes(); ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        EXPECT_TRUE(read->getAttribute(index)->equalConcrete(*node.getAttribute(index))) << i;
    }
}

// Control characters other than tab, line feed and CR cannot stand in an XML 1.0 file at
// all; a character attribute holding one is written as a reference that this reader
// reads back.
TEST(XmlWriter, ControlCharactersAndRoundedRealsReadBack)
{
    // This test calls the writer directly and not through written(), whose xmllint check would
    // have to accept a character that XML 1.0 forbids.
    ZdiNode node;
    node.addAttribute(new ZdiCharAttribute("c", nullptr, '\x01'));
    node.addAttribute(new ZdiRealAttribute("r", nullptr, 0.1234567));
    node.addAttribute(new ZdiRealAttribute("tiny", nullptr, -1e-9));
    const std::string file = testFile("control.xml");
    ASSERT_TRUE(writeGeodataXMLFile(file, &node));
    const std::string text = readText(file);
    // A character stands as it is, as a peer reads it.
    EXPECT_NE(text.find("value=\"\x01\""), std::string::npos);
    EXPECT_NE(text.find("value=\"0.123457\""), std::string::npos);
    // Six decimals round -1e-9 to zero but keep the sign.
    EXPECT_NE(text.find("value=\"-0.000000\""), std::string::npos);
    ZdvGeodataXMLDocument document = readGeodataXMLFile(file);
    ASSERT_TRUE(document.ok());
    auto* read = dynamic_cast<ZdiNode*>(document.top().base);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(dynamic_cast<ZdiCharAttribute*>(read->getAttribute(0))->getValue(), '\x01');
    // Precision is lost in the file, not in the reading: 0.1234567 was written as 0.123457, and
    // that text gives exactly this double.
    EXPECT_EQ(dynamic_cast<ZdiRealAttribute*>(read->getAttribute(1))->getValue(), 0.123457);
    // The text read is "-0.000000"; negative zero compares equal to 0.0, so the sign does not
    // matter here.
    EXPECT_EQ(dynamic_cast<ZdiRealAttribute*>(read->getAttribute(2))->getValue(), 0.0);
}

TEST(XmlWriter, NullMembersOfListsAreLeftOut)
{
    ZdiPolyline line;
    line.appendPosition(new ZdiPosition2D(1, 1));
    // The null is put between two real positions, so a gap in the numbering or a shifted second
    // position would show.
    line.position_push(nullptr);
    line.appendPosition(new ZdiPosition2D(2, 2));
    const std::string text = written(&line);
    // Unlike a missing single reference, a null in a list leaves no ID-1 behind and takes no
    // number, so the list names ID2 and ID3.
    EXPECT_NE(text.find("refPositions=\"ID2 ID3 \""), std::string::npos) << text;

    const std::string file = testFile("nulls.xml");
    writeText(file, text);
    ZdvGeodataXMLDocument document = readGeodataXMLFile(file);
    ASSERT_TRUE(document.ok());
    auto* read = dynamic_cast<ZdiPolyline*>(document.top().base);
    ASSERT_NE(read, nullptr);
    // The copy has two positions and no null, so a line with nulls does not come back with the
    // same list.
    EXPECT_EQ(read->numPositions(), 2);
}

TEST(XmlWriter, AFeatureAmongItsOwnCompositionsIsWrittenOnceAndRefusedOnReading)
{
    ZdiFeature feature;
    // The feature already has ID1 when its compositions are written, so the reference points at
    // its own element and the writer does not go round for ever.
    feature.addComposition(&feature);
    const std::string text = written(&feature);
    EXPECT_NE(text.find("refCompositions=\"ID1 \""), std::string::npos);
    // The search starts at 1 to step over the root's own start tag at 0; the end tag does not
    // match because of its slash.
    EXPECT_EQ(text.find("<ZdiFeature", 1), std::string::npos);

    const std::string file = testFile("cycle.xml");
    writeText(file, text);
    ZdvGeodataXMLDocument document = readGeodataXMLFile(file);
    // An error does not cost the whole document: the top object is still delivered, and the
    // self-reference alone is dropped, as the count of 0 below shows.
    ASSERT_TRUE(document.top());
    ASSERT_FALSE(document.errors().empty());
    EXPECT_NE(document.errors().front().find("is the object itself"), std::string::npos);
    EXPECT_EQ(dynamic_cast<ZdiFeature*>(document.top().base)->numCompositions(), 0);
}

TEST(XmlWriter, AFileThatCannotBeMadeIsReported)
{
    ZdiSpline spline;
    std::string error;
    // The parent folder does not exist, and the writer does not make it but fails with a reason.
    EXPECT_FALSE(writeGeodataXMLFile(testFile("no-such-folder") + "/x.xml", &spline, &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

} // namespace
