// Malformed and hostile files: every one is read to its end or to the point where it
// breaks off, without a crash, a hang or a leak, and every problem is reported.
#include <gtest/gtest.h>

#include <functional>

#include "XmlTestFiles.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiTopology.h"
#include "ZdvGeodataXMLFile.h"

namespace {

// One row of the table that drives a single test body. cases() builds the rows, and the suite
// makes one test of each. The body writes the row's text to a file, reads it with
// readGeodataXMLFile, looks for the expected problem among the joined errors and then runs the
// row's own check on the document. A row with a check must yield a top object, since the body
// asserts one before it calls the check.
struct Hostile {
    // Serves as the name of the test and of its file, so it must be unique and made of characters
    // that GoogleTest takes in a test name.
    std::string name;
    // A function, so a text is built when its own test runs and not for each row when the table is
    // made; some rows hold 20000 nested elements.
    std::function<std::string()> text;
    // A part of the problem that the reader must report ("" for none expected).
    std::string problem;
    // Further checks of what was read (may be empty).
    std::function<void(const ZdvGeodataXMLDocument&)> check;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Hostile. Without
// it a failing row would be shown as raw bytes.
void PrintTo(const Hostile& h, std::ostream* out)
{
    *out << h.name;
}

std::string repeat(const std::string& part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

std::string id(int n)
{
    return "ID" + std::to_string(n);
}

// A chain of struct attributes each owning the next, all standing side by side.
std::string flatChain(int length)
{
    // For length 3, ID1 refers to ID2, ID2 to ID3, and ID3 has an empty list, while ID2 and ID3
    // are both direct children of ID1. The elements nest only two deep, yet the ownership is as
    // deep as the length, so a long chain reaches the limit on owners without touching the limit
    // on nested elements.
    std::string text = "<ZdiStructAttribute Id=\"ID1\" refAttributes=\"ID2 \">\n";
    for (int i = 2; i <= length; ++i) {
        // The last element refers to nothing; otherwise it would name an identifier that no
        // element has.
        text += "<ZdiStructAttribute Id=\"" + id(i) + "\" refAttributes=\"" +
                (i < length ? id(i + 1) + " " : "") + "\"/>\n";
    }
    return text + "</ZdiStructAttribute>\n";
}

// Null when there is no top object or when it is of another class, so a check can tell a wrong
// class from a right one.
template <class T>
T* top(const ZdvGeodataXMLDocument& d)
{
    return dynamic_cast<T*>(d.top().base);
}

std::vector<Hostile> cases()
{
    // Only a start tag: the rows append the children and, where they want one, the end tag. They
    // capture it by value because their functions run long after cases() has returned.
    const std::string arc = "<ZdiArc Id=\"ID1\" refStartPosition=\"ID2\" refMidPosition=\"ID-1\" "
                            "refEndPosition=\"ID3\">\n";
    // The fields stand in the order name, text, problem, check. An empty problem with a null check
    // asks only that the reading comes to an end.
    return {
        {"EmptyFile", [] { return std::string(); }, "holds no element", nullptr},
        {"BinaryGarbage",
         [] {
             std::string text;
             // 7919 is odd, so each run of 256 steps gives every byte value once, the tag and
             // quote characters included; 4096 steps go through them 16 times. The first bytes are
             // 00 and EF.
             for (int i = 0; i < 4096; ++i)
                 text.push_back(static_cast<char>((i * 7919) & 0xFF));
             return text;
         },
         "", nullptr},
        {"NulBytes",
         [] {
             // The length is given because a string made from the bare pointer would end at the
             // first zero byte, right after the identifier. The 1 taken off is the terminator of
             // the literal.
             const char text[] = "<ZdiArc Id=\"ID1\"\0\0>\0</ZdiArc>";
             return std::string(text, sizeof text - 1);
         },
         "", nullptr},
        // Tag tokens too short to hold a class name.
        {"FiveCharacterTag", [] { return std::string("<Zd/>"); }, "line 1: <Zd/> is no geodata element",
         nullptr},
        {"CompletedShortTag", [] { return std::string("<ab/"); }, "line 1: <ab/> is no geodata element",
         nullptr},
        {"ShortTagInside", [arc] { return arc + "<Zd/><ab/></ZdiArc>"; }, "unknown element <Zd>",
         nullptr},
        {"UnknownTopElement", [] { return std::string("<Foo Id=\"ID1\"></Foo>"); },
         "<Foo is no geodata element", nullptr},
        {"UnknownNestedElementKeepsItsKnownContent",
         [arc] {
             // The start position stands inside the unknown element and the end position after it.
             // Both must be bound, so the reader has to go through the content of Foo and find its
             // end tag. The value in single quotes holds a blank, which must not end it.
             return arc + "<Foo a=\"1\" b='x y'><Bar/><ZdiPosition2D Id=\"ID2\" x=\"1\" y=\"1\"/>"
                          "</Foo><ZdiPosition2D Id=\"ID3\" x=\"2\" y=\"2\"/></ZdiArc>";
         },
         "unknown element <Foo>",
         [](const ZdvGeodataXMLDocument& d) {
             auto* a = top<ZdiArc>(d);
             ASSERT_NE(a, nullptr);
             EXPECT_NE(a->getStartPosition(), nullptr);
             EXPECT_NE(a->getEndPosition(), nullptr);
         }},
        {"BrokenReference",
         [] { return std::string("<ZdiFeature Id=\"ID1\" refSpatials=\"ID99 \"/>"); },
         "refSpatials of a ZdiFeature: ID99 names no element",
         [](const ZdvGeodataXMLDocument& d) { EXPECT_EQ(top<ZdiFeature>(d)->numSpatials(), 0); }},
        {"ReferenceToAnotherClass",
         [] {
             // Three reference attributes name the same string attribute, but only refAttributes
             // takes that class. The other two must be refused without spoiling the one that fits.
             return std::string("<ZdiFeature Id=\"ID1\" refAttributes=\"ID2 \" "
                                "refSpatials=\"ID2 \" refSpatialObjectType=\"ID2\">\n"
                                "<ZdiStringAttribute Id=\"ID2\" value=\"x\"/></ZdiFeature>");
         },
         "ID2 is a ZdiStringAttribute, not a ZdiSpatialPropertyObject",
         [](const ZdvGeodataXMLDocument& d) {
             auto* f = top<ZdiFeature>(d);
             EXPECT_EQ(f->numSpatials(), 0);
             EXPECT_EQ(f->getSpatialObjectType(), nullptr);
             EXPECT_EQ(f->numAttributes(), 1);
         }},
        {"TwoOwnersOfOnePosition",
         [] {
             // A position has one owner, so the lower left corner gets it and the upper right
             // corner stays null.
             return std::string("<ZdiRectangle Id=\"ID1\" refLowerLeft=\"ID2\" "
                                "refUpperRight=\"ID2\"><ZdiPosition2D Id=\"ID2\"/></ZdiRectangle>");
         },
         "ID2 has an owner already",
         [](const ZdvGeodataXMLDocument& d) {
             auto* r = dynamic_cast<ZdiRectangle*>(d.top().base);
             EXPECT_NE(r->getLowerLeft(), nullptr);
             EXPECT_EQ(r->getUpperRight(), nullptr);
         }},
        {"OwnedTwiceInOneList",
         [] {
             // The rule of one owner also holds within one list: the second mention is refused and
             // the line has one position, not two.
             return std::string("<ZdiPolyline Id=\"ID1\" refPositions=\"ID2 ID2 \">"
                                "<ZdiPosition2D Id=\"ID2\"/></ZdiPolyline>");
         },
         "has an owner already",
         [](const ZdvGeodataXMLDocument& d) {
             EXPECT_EQ(dynamic_cast<ZdiPolyline*>(d.top().base)->numPositions(), 1);
         }},
        {"OwnsItself",
         [] { return std::string("<ZdiStructAttribute Id=\"ID1\" refAttributes=\"ID1 \"/>"); },
         "is the object itself", nullptr},
        {"OwnershipCycle",
         [] {
             // ID2 names ID3 before that element has been read, and ID3 names ID2 after it.
             // Whichever reference is bound second would close the ring, so the check on holders
             // has to see the bindings already made.
             return std::string("<ZdiNode Id=\"ID1\">"
                                "<ZdiStructAttribute Id=\"ID2\" refAttributes=\"ID3 \"/>"
                                "<ZdiStructAttribute Id=\"ID3\" refAttributes=\"ID2 \"/></ZdiNode>");
         },
         "holds, directly or through others, the object that would hold it", nullptr},
        {"CountedCycleOfPaths",
         [] {
             // The ring is ID3 to ID4 and back to ID3, entered from ID1 through ID2. Here ID4
             // refers to the element that encloses it, not to one beside it.
             return std::string("<ZdiPath Id=\"ID1\" refCurves=\"ID2 \">"
                                "<ZdiCurveDirection Id=\"ID2\" refCurve=\"ID3\"/>"
                                "<ZdiPath Id=\"ID3\" refCurves=\"ID4 \">"
                                "<ZdiCurveDirection Id=\"ID4\" refCurve=\"ID3\"/></ZdiPath></ZdiPath>");
         },
         "holds, directly or through others", nullptr},
        {"TheTopObjectHeldFromInside",
         [] {
             // The caller receives ID1 as the top object, so nothing inside the document may hold
             // it as well. Two children of different classes try, one through refSpatials and one
             // through refPoints.
             return std::string("<ZdiSinglePoint Id=\"ID1\"><ZdiFeature Id=\"ID2\" "
                                "refSpatials=\"ID1 \"/><ZdiMultiPoint Id=\"ID3\" "
                                "refPoints=\"ID1 \"/></ZdiSinglePoint>");
         },
         "ID1 is the object that the reader hands out", nullptr},
        {"DeeplyNestedElements",
         [] {
             // No element refers to another, so only the depth of the elements counts here, and
             // not the depth of ownership that flatChain tests.
             std::string text;
             for (int i = 1; i <= 20000; ++i)
                 text += "<ZdiStructAttribute Id=\"" + id(i) + "\">";
             return text + repeat("</ZdiStructAttribute>", 20000);
         },
         "elements nest deeper than 512 levels", nullptr},
        {"DeeplyNestedUnknownElements",
         [] { return "<ZdiNode Id=\"ID1\">" + repeat("<a>", 20000) + repeat("</a>", 20000) +
                     "</ZdiNode>"; },
         "elements nest deeper than 512 levels", nullptr},
        {"LongChainOfOwners", [] { return flatChain(1200); },
         "would make objects hold each other deeper than 512 levels", nullptr},
        {"EntitiesAreNeitherDefinedNorExpanded",
         [] {
             // The declaration is reported, but the element after it is still read. If b were
             // expanded, the value would be 160 letters (ten letters, eight times, twice); the
             // check wants the references just as they stand.
             return std::string(
                 "<!DOCTYPE x [ <!ENTITY xxe SYSTEM \"file:///etc/passwd\">"
                 " <!ENTITY a \"aaaaaaaaaa\"> <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\"> ]>\n"
                 "<ZdiNode Id=\"ID1\" refAttributes=\"ID2 \">"
                 "<ZdiStringAttribute Id=\"ID2\" name=\"&xxe;\" value=\"&b;&b;\"/></ZdiNode>");
         },
         "document type declaration",
         [](const ZdvGeodataXMLDocument& d) {
             auto* s = dynamic_cast<ZdiStringAttribute*>(top<ZdiNode>(d)->getAttribute(0));
             ASSERT_NE(s, nullptr);
             EXPECT_EQ(s->getName(), "&xxe;");
             EXPECT_EQ(s->getValue(), "&b;&b;");
         }},
        {"TruncatedInAValue", [] { return std::string("<ZdiNode Id=\"ID1\" persistentID=\"12"); },
         "unexpected end of the file in an attribute value", nullptr},
        {"TruncatedInATag", [] { return std::string("<ZdiNode Id=\"ID1\" persis"); },
         "has no value", nullptr},
        {"MissingEndTags",
         [arc] { return arc + "<ZdiPosition2D Id=\"ID2\" x=\"1\" y=\"2\">"; },
         "the end tag </ZdiPosition2D> is missing",
         [](const ZdvGeodataXMLDocument& d) {
             // The file breaks off inside the position, yet the position already read must still
             // be bound to the arc.
             EXPECT_NE(top<ZdiArc>(d)->getStartPosition(), nullptr);
         }},
        {"AnEndTagOfAnOuterElementClosesTheInnerOne",
         [arc] {
             // One end tag closes both the position and the arc. ID3 then stands outside the arc,
             // although the arc refers to it.
             return arc + "<ZdiPosition2D Id=\"ID2\" x=\"1\" y=\"2\"></ZdiArc>"
                          "<ZdiPosition2D Id=\"ID3\"/>";
         },
         "the end tag </ZdiPosition2D> is missing before </ZdiArc>",
         [](const ZdvGeodataXMLDocument& d) {
             auto* a = top<ZdiArc>(d);
             EXPECT_NE(a->getStartPosition(), nullptr);
             // The file ends with the arc's end tag; what follows is not the arc's.
             EXPECT_EQ(a->getEndPosition(), nullptr);
         }},
        {"AStrayEndTag",
         [] { return std::string("<ZdiKP Id=\"ID1\" code=\"4\"></ZdiArc></ZdiKP>"); },
         "the end tag </ZdiArc> closes no open element",
         [](const ZdvGeodataXMLDocument& d) {
             // The wrong end tag leaves the element open, and its own end tag still closes it.
             EXPECT_EQ(dynamic_cast<ZdiKP*>(d.top().base)->getCode(), 4);
         }},
        {"UnquotedValues", [] { return std::string("<ZdiPosition2D Id=ID1 x=1 y=\"2\"/>"); },
         "without quotes", nullptr},
        {"InvalidUuid",
         [] { return std::string("<ZdiNode Id=\"ID1\" UUID=\"not-a-uuid\" persistentID=\"5\"/>"); },
         "\"not-a-uuid\" is not a UUID",
         [](const ZdvGeodataXMLDocument& d) {
             // The attribute after the bad UUID is still taken.
             EXPECT_EQ(top<ZdiNode>(d)->getPersistentID(), 5);
         }},
        {"MalformedNumbersLeaveTheRestReadable",
         [] { return std::string("<ZdiPosition3D Id=\"ID1\" x=\"abc\" y=\"1e999\" z=\"7\"/>"); },
         "\"abc\" is not a number",
         [](const ZdvGeodataXMLDocument& d) {
             // x keeps 0 after the text that is no number, and z is read although two faulty
             // values stand before it.
             auto* p = dynamic_cast<ZdiPosition3D*>(d.top().base);
             EXPECT_EQ(p->getX(), 0.0);
             EXPECT_EQ(p->getZ(), 7.0);
         }},
        {"NumberOutOfRange", [] { return std::string("<ZdiKP Id=\"ID1\" code=\"4294967296\"/>"); },
         "is not a whole number of 32 bits", nullptr},
        {"NotATruthValue", [] { return std::string("<ZdiCurveDirection Id=\"ID1\" Signed=\"1\"/>"); },
         "\"1\" is neither true nor false", nullptr},
        {"RepeatedAttribute",
         [] { return std::string("<ZdiKP Id=\"ID1\" code=\"1\" CODE=\"2\"/>"); },
         "the attribute CODE stands twice",
         [](const ZdvGeodataXMLDocument& d) {
             // Letter case does not count in names, so CODE repeats code, and the first value
             // stands.
             EXPECT_EQ(dynamic_cast<ZdiKP*>(d.top().base)->getCode(), 1);
         }},
        {"UnknownAttributeValueIsSkipped",
         [] { return std::string("<ZdiKP Id=\"ID1\" colour=\"code=&quot;9&quot;\" code=\"3\"/>"); },
         "a ZdiKP has no attribute colour",
         [](const ZdvGeodataXMLDocument& d) {
             // The text of the unknown value looks like another code attribute. A reader that
             // searched the tag for the name would find 9 there; the right value is 3.
             EXPECT_EQ(dynamic_cast<ZdiKP*>(d.top().base)->getCode(), 3);
         }},
        {"NoIdentifier", [] { return std::string("<ZdiKP code=\"1\"/>"); },
         "\"1\" is no identifier", nullptr},
        {"TheNullIdentifierNamesNoElement",
         [] {
             // ID-1 is what a null reference looks like. If an element could take it as its
             // identifier, each null reference in the file would lead to that element.
             return std::string("<ZdiArc Id=\"ID1\" refStartPosition=\"ID-1\">"
                                "<ZdiPosition2D Id=\"ID-1\"/></ZdiArc>");
         },
         "\"ID-1\" is no identifier",
         [](const ZdvGeodataXMLDocument& d) {
             EXPECT_EQ(top<ZdiArc>(d)->getStartPosition(), nullptr);
         }},
        {"SingleReferenceWithTwoIdentifiers",
         [] {
             return std::string("<ZdiCircle Id=\"ID1\" refCenter=\"ID2 ID3\">"
                                "<ZdiPosition2D Id=\"ID2\"/></ZdiCircle>");
         },
         "more than one identifier", nullptr},
        {"LongName", [] { return "<ZdiKP Id=\"ID1\" " + std::string(5000, 'n') + "=\"1\"/>"; },
         "longer than 1024 characters", nullptr},
        {"StrayText",
         [] { return std::string("hello <ZdiKP Id=\"ID1\">text</ZdiKP> more"); },
         "text between the tags", nullptr},
        {"BadBlob",
         [] { return std::string("<ZdiBlobAttribute Id=\"ID1\" blob=\"0g\"/>"); },
         "not in hexadecimal digits", nullptr},
        {"DuplicateElementsStandOnce",
         [] {
             // The second element with ID2 is dropped without an error, and this row also demands
             // a document without errors. ID3 is referred to by nobody, and ID4 stands inside the
             // dropped element; only one object may be left over.
             return std::string("<ZdiNode Id=\"ID1\" refAttributes=\"ID2 \">"
                                "<ZdiKP Id=\"ID3\"/>"
                                "<ZdiStringAttribute Id=\"ID2\" value=\"first\"/>"
                                "<ZdiStringAttribute Id=\"ID2\" value=\"second\"><ZdiKP Id=\"ID4\"/>"
                                "</ZdiStringAttribute></ZdiNode>");
         },
         "",
         [](const ZdvGeodataXMLDocument& d) {
             auto* s = dynamic_cast<ZdiStringAttribute*>(top<ZdiNode>(d)->getAttribute(0));
             EXPECT_EQ(s->getValue(), "first");
             // The stray node point is handed out with the document.
             EXPECT_EQ(d.unheldObjects().size(), 1u);
         }},
    };
}

// The fixture is empty and only gives the tests their parameter type.
class XmlHostile : public testing::TestWithParam<Hostile> {};

TEST_P(XmlHostile, IsReadWithoutHarmAndReported)
{
    const Hostile& h = GetParam();
    const std::string file = testFile(h.name + ".xml");
    writeText(file, h.text());
    ZdvGeodataXMLDocument document = readGeodataXMLFile(file);
    std::string all;
    // Joined into one text, so a problem may be found in whichever error holds it, and a failure
    // shows them all.
    for (const std::string& e : document.errors())
        all += e + "\n";
    // An empty problem with a check means that the document must be free of errors. A row with
    // neither, such as BinaryGarbage, passes whatever the reader reports.
    if (h.problem.empty() && h.check) {
        EXPECT_TRUE(document.ok()) << all;
    } else if (!h.problem.empty()) {
        EXPECT_NE(all.find(h.problem), std::string::npos) << all;
    }
    if (h.check) {
        // The checks go on to use the top object, some without testing it for null, so the test
        // stops here when there is none.
        ASSERT_TRUE(document.top()) << all;
        h.check(document);
    }
}

// The row's name replaces the running number, so a failure ends in /EmptyFile rather than /0.
INSTANTIATE_TEST_SUITE_P(Files, XmlHostile, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Hostile>& info) { return info.param.name; });

TEST(XmlHostileFile, AMissingFileIsReported)
{
    // No row may be called absent, since its test would create this very file.
    ZdvGeodataXMLDocument document = readGeodataXMLFile(testFile("absent.xml"));
    EXPECT_FALSE(document.top());
    // An assertion, not an expectation: front() on an empty list is undefined.
    ASSERT_EQ(document.errors().size(), 1u);
    EXPECT_NE(document.errors().front().find("cannot be opened"), std::string::npos);
}

} // namespace
