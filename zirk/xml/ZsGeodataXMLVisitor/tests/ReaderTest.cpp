// Reading model XML files written by hand or by older writers: letter case, binding order,
// the empty-element form, value forms, line ends and markup that the writer never makes.
#include <gtest/gtest.h>

#include "ReadHelper.h"
#include "XMLIDTable.h"
#include "XmlTestFiles.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTopology.h"
#include "ZdvGeodataXMLFactory.h"
#include "ZdvGeodataXMLFile.h"

namespace {

// Most tests here pass a literal to this function, which writes it to one scratch file and returns
// the document read from it; topReaderTest then casts the top object and allErrors joins the
// errors for the failure message. Each call overwrites the same file, though a test may keep the
// documents of earlier calls. Two tests leave it aside and drive the visitor from the factory
// themselves, opening the stream and clearing the table before they ask for a tag.
ZdvGeodataXMLDocument readString(const std::string& text)
{
    const std::string file = testFile("read.xml");
    writeText(file, text);
    return readGeodataXMLFile(file);
}

// Null when the top object is of another class, which the tests catch with an assertion before
// they use it.
template <class T>
T* topReaderTest(const ZdvGeodataXMLDocument& document)
{
    return dynamic_cast<T*>(document.top().base);
}

std::string allErrors(const ZdvGeodataXMLDocument& document)
{
    std::string text;
    for (const std::string& e : document.errors())
        text += e + "\n";
    return text;
}

TEST(XmlReader, ALoneFeatureIsOneObjectReadThroughTheVisitor)
{
    const std::string file = testFile("feature.xml");
    // An element with nothing to refer to: its lists are empty and its single reference is the
    // null identifier ID-1, and neither may count as an error.
    writeText(file, "<ZdiFeature Id=\"ID1\" persistentID=\"-42\" UUID=\"00000000-0000-0000-0000-"
                    "000000000000\" refAttributes=\"\" refSpatialObjectType=\"ID-1\" "
                    "refMetaObjects=\"\" refSpatials=\"\" refCompositions=\"\" "
                    "refAggregations=\"\">\n</ZdiFeature>\n");
    ZdvGeodataXMLReadVisitor* visitor = ZdvGeodataXMLFactory::getGeodataXMLReadVisitor(file);
    // The visitor leaves these steps to its caller: open the stream, clear the table, make the
    // object from its start tag, then run the queued methods. Only after that are the table and
    // the errors looked at.
    ASSERT_EQ(visitor->helper->openStream(), 1);
    visitor->idTable->clearTable();
    // The result is an untyped pointer, so the cast is right only because the file is known to
    // hold a feature.
    auto* feature = static_cast<ZdiFeature*>(visitor->makeObject(visitor->getStartOrEndTag()));
    visitor->performMethods();
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(visitor->numObjectsRead(), 1);
    EXPECT_EQ(visitor->tableFindObj(1), feature);
    EXPECT_EQ(visitor->findGeodataObject(1).base, feature);
    EXPECT_TRUE(visitor->errors().empty());
    EXPECT_TRUE(visitor->takeUnheldObjects().empty());
    EXPECT_EQ(feature->getPersistentID(), -42);
    visitor->helper->closeStream();
    // The visitor does not own what it read: the feature outlives it and is deleted separately.
    delete visitor;
    delete feature;
}

TEST(XmlReader, NamesOfElementsAndAttributesIgnoreLetterCase)
{
    // The start and end tags differ in case and must still match, or the end tag would count as
    // missing.
    ZdvGeodataXMLDocument document = readString(
        "<ZDIFEATURE ID=\"ID1\" PERSISTENTID=\"7\" REFSPATIALS=\"ID2 \">\n"
        "</zdifeature>\n"
        "<ZdiCurveSegment Id=\"ID2\" refShape=\"ID-1\">\n</ZdiCurveSegment>\n");
    // The second element stands after the top element: it is read only when the top
    // element is the whole file, so the reference names nothing.
    auto* feature = topReaderTest<ZdiFeature>(document);
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->getPersistentID(), 7);
    EXPECT_EQ(feature->numSpatials(), 0);
    EXPECT_NE(allErrors(document).find("refSpatials of a ZdiFeature: ID2 names no element"),
              std::string::npos)
        << allErrors(document);

    // The same reference as above, but the segment now stands inside the feature, so it is found
    // and bound.
    ZdvGeodataXMLDocument nested = readString(
        "<ZDIFEATURE ID=\"ID1\" REFSPATIALS=\"ID2 \">\n"
        "   <zdicurvesegment id=\"ID2\" REFSHAPE=\"ID-1\"/>\n"
        "</ZDIFEATURE>\n");
    ASSERT_TRUE(nested.ok()) << allErrors(nested);
    EXPECT_EQ(topReaderTest<ZdiFeature>(nested)->numSpatials(), 1);
}

TEST(XmlReader, ListsBindEarlierTargetsAtOnceAndLaterOnesAtTheEnd)
{
    // When ID3 is read, ID2 is already there but ID7 is not. ID2 is bound at once and ID7 at the
    // end, so the aggregations come out as ID2, ID7 although the list says ID7, ID2. The set's own
    // targets all come later and keep the order of the list.
    ZdvGeodataXMLDocument document = readString(
        "<ZdiGeodataSet Id=\"ID1\" refComposites=\"ID2 ID3 ID7 \">\n"
        "   <ZdiFeature Id=\"ID2\"/>\n"
        "   <ZdiFeature Id=\"ID3\" refAggregations=\"ID7 ID2 \" refSpatials=\"\"/>\n"
        "   <ZdiFeature Id=\"ID7\"></ZdiFeature>\n"
        "</ZdiGeodataSet>");
    ASSERT_TRUE(document.ok()) << allErrors(document);
    auto* set = topReaderTest<ZdiGeodataSet>(document);
    ASSERT_EQ(set->numComposites(), 3);
    auto* middle = dynamic_cast<ZdiFeature*>(set->getComposite(1));
    ASSERT_EQ(middle->numAggregations(), 2);
    // Composites 0 and 2 are ID2 and ID7, which shows the changed order.
    EXPECT_EQ(middle->getAggregation(0), set->getComposite(0));
    EXPECT_EQ(middle->getAggregation(1), set->getComposite(2));
    EXPECT_EQ(middle->numSpatials(), 0);
}

TEST(XmlReader, ValueFormsOfHandMadeAndOlderFiles)
{
    ZdvGeodataXMLDocument document = readString(
        "<ZdiNode Id=\"ID1\" refAttributes=\"ID2 ID3 ID4 ID5 ID6 ID7 ID8 \">\n"
        "<ZdiBoolAttribute Id=\"ID2\" value=\"True\"/>\n"
        "<ZdiBoolAttribute Id=\"ID3\" value = ' TRUE ' />\n"
        "<ZdiBoolAttribute Id=\"ID4\" name=\"&amp;lt;\" value=\"false\"/>\n"
        // A double quote between two double quotes: a character written unescaped.
        "<ZdiCharAttribute Id=\"ID5\" value=\"\"\"/>\n"
        "<ZdiCharAttribute Id=\"ID6\" value=\" \"/>\n"
        "<ZdiStringAttribute Id=\"ID7\" value=\"&lt;amp; &bogus; a&b &quot;\"/>\n"
        "<ZdiIntegerAttribute Id=\"ID8\" value=\"  -42 \" name=\"n\"/>\n"
        "</ZdiNode>\n");
    ASSERT_TRUE(document.ok()) << allErrors(document);
    auto* node = topReaderTest<ZdiNode>(document);
    // Asserted first, because the lines below take each attribute by its index.
    ASSERT_EQ(node->numAttributes(), 7);
    // The index follows the list in refAttributes, so index 0 is ID2 and index 6 is ID8.
    const auto at = [&](std::uint32_t i) { return node->getAttribute(i); };
    // Truth values ignore letter case and the blanks around them, and the blanks around the equals
    // sign do not matter either.
    EXPECT_TRUE(dynamic_cast<ZdiBoolAttribute*>(at(0))->getValue());
    EXPECT_TRUE(dynamic_cast<ZdiBoolAttribute*>(at(1))->getValue());
    EXPECT_FALSE(dynamic_cast<ZdiBoolAttribute*>(at(2))->getValue());
    // Texts stand as written: only "&quot;" is the double quote.
    EXPECT_EQ(at(2)->getName(), "&amp;lt;");
    EXPECT_EQ(dynamic_cast<ZdiCharAttribute*>(at(3))->getValue(), '"');
    // A blank is the value itself here, whereas the blanks around the integer below are dropped.
    EXPECT_EQ(dynamic_cast<ZdiCharAttribute*>(at(4))->getValue(), ' ');
    EXPECT_EQ(dynamic_cast<ZdiStringAttribute*>(at(5))->getValue(), "&lt;amp; &bogus; a&b \"");
    EXPECT_EQ(dynamic_cast<ZdiIntegerAttribute*>(at(6))->getValue(), -42);
    EXPECT_EQ(at(6)->getName(), "n");
}

TEST(XmlReader, AQueuedPolygonBoundaryAtTheEndIsBound)
{
    // The polygon is complete before its boundary ID3 has been read, so the reference must wait
    // until the polyline is there.
    ZdvGeodataXMLDocument document = readString(
        "<ZdiGeometrySurface Id=\"ID1\" refShape=\"ID2\">\n"
        "   <ZdiPolygon Id=\"ID2\" refBoundary=\"ID3\">\n"
        "   </ZdiPolygon>\n"
        "<ZdiPolyline Id=\"ID3\" refPositions=\"ID4 ID5 \">\n"
        "   <ZdiPosition2D Id=\"ID4\" x=\"1\" y=\"2\"/>\n"
        "   <ZdiPosition3D Id=\"ID5\" x=\"3.5\" y=\"4e1\" z=\"-5\"/>\n"
        "</ZdiPolyline>\n"
        "</ZdiGeometrySurface>\n");
    ASSERT_TRUE(document.ok()) << allErrors(document);
    auto* polygon = dynamic_cast<ZdiPolygon*>(topReaderTest<ZdiGeometrySurface>(document)->getShape());
    ASSERT_NE(polygon, nullptr);
    ASSERT_NE(polygon->getBoundary(), nullptr);
    // The polygon itself lists no positions in the file; the two come from the polyline that is
    // its boundary.
    ASSERT_EQ(polygon->numPositions(), 2);
    // The exponent form 4e1 is read as 40.
    EXPECT_EQ(polygon->getPosition(1)->getY(), 40.0);
    EXPECT_EQ(dynamic_cast<ZdiPosition3D*>(polygon->getPosition(1))->getZ(), -5.0);
}

TEST(XmlReader, WindowsLineEndsDeclarationsAndCommentsArePassedOver)
{
    // The first comment holds a whole tag. If the comment ended at the first closing bracket, the
    // rest of it would be stray text and the document would not be free of errors.
    ZdvGeodataXMLDocument document = readString(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-10\"?>\r\n"
        "<!-- a comment with <ZdiArc Id=\"ID9\"> in it -->\r\n"
        "<ZdiNode Id=\"ID1\" refAttributes=\"ID2 \">\r\n"
        "   <!-- another -->\r\n"
        "   <ZdiStringAttribute Id=\"ID2\" name=\"a\" value=\"line one\r\nline two&#13;\">\r\n"
        "   </ZdiStringAttribute>\r\n"
        "</ZdiNode>\r\n");
    ASSERT_TRUE(document.ok()) << allErrors(document);
    auto* value = dynamic_cast<ZdiStringAttribute*>(topReaderTest<ZdiNode>(document)->getAttribute(0));
    ASSERT_NE(value, nullptr);
    // A Windows line end is a line feed; a reference stands as written.
    EXPECT_EQ(value->getValue(), "line one\nline two&#13;");
}

TEST(XmlReader, TheReaderOfAnotherModelHandsOverUnknownNames)
{
    const std::string file = testFile("other.xml");
    // The outer element belongs to another model, whose reader asks for the tags one by one and
    // turns to this visitor for the geodata objects among them.
    writeText(file, "<ZdiQuery>\n<ZdiArc Id=\"ID2\"/>\n</ZdiQuery>\n");
    ZdvGeodataXMLReadVisitor* visitor = ZdvGeodataXMLFactory::getGeodataXMLReadVisitor(file);
    ASSERT_EQ(visitor->helper->openStream(), 1);
    visitor->idTable->clearTable();
    // A name that is no geodata class: nothing after the tag is read.
    EXPECT_EQ(visitor->makeObject(visitor->getStartOrEndTag()), nullptr);
    // The refused tag has been used up, so the next call gives the arc, and after the arc the end
    // tag of the outer element.
    void* arc = visitor->makeObject(visitor->getStartOrEndTag());
    ASSERT_NE(arc, nullptr);
    // The object made for the caller is the top object, which nothing may hold.
    EXPECT_TRUE(visitor->idTable->ledger().isTop(arc));
    // The unknown name is not an error here, unlike when a whole file is read with
    // readGeodataXMLFile, because the caller may know it.
    EXPECT_TRUE(visitor->errors().empty());
    EXPECT_EQ(visitor->getStartOrEndTag(), "</ZdiQuery>");
    // Cast back to its class first, since deleting an untyped pointer would run no destructor.
    delete static_cast<ZdiArc*>(arc);
    delete visitor;
}

} // namespace
