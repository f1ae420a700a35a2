// The tokens of model XML files, well-formed and not: every loop ends at the end of the
// input, and what cannot be read is reported with its line.
#include <gtest/gtest.h>

#include "ReadHelper.h"
#include "TestFile.h"
#include "XMLElementReader.h"
#include "XMLIDTable.h"
#include "XMLTokenReader.h"

namespace {

// The reader is given pointers to the helper and the table, so both are declared before it: they
// are built first and destroyed last.
struct Tokens {
    explicit Tokens(const std::string& text) : helper(testFile(text)), reader(&helper, &table)
    {
        helper.openStream();
    }
    std::string errors() const
    {
        std::string all;
        for (const std::string& e : table.errors())
            all += e + "\n";
        return all;
    }
    FileReadHelper helper;
    XMLRead_IDTable table;
    XMLTokenReader reader;
};

TEST(XmlTokens, AnElementOfTheWriter)
{
    Tokens t("<ZdiArc Id=\"ID1\" refStartPosition=\"ID2\" list=\"ID5 ID6 \" empty=\"\">\n"
             "   <ZdiPosition2D Id=\"ID2\" x=\"1.500000\" y=\"-2\"/>\n"
             "</ZdiArc>\n");
    XMLTokenReader& r = t.reader;
    // With attributes to follow, the tag comes without its ">". The caller then takes a name and
    // its value in turn, until the name returned is ">" or "/>". A value has to be read or skipped
    // before the next name is asked for.
    EXPECT_EQ(r.getStartOrEndTag(), "<ZdiArc");
    EXPECT_EQ(r.getAttributeName(), "Id");
    std::string raw;
    EXPECT_TRUE(r.getRawValue(raw));
    EXPECT_EQ(raw, "ID1");
    EXPECT_EQ(r.getAttributeName(), "refStartPosition");
    std::int32_t id = 0;
    EXPECT_TRUE(r.getRefID(id));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(r.getAttributeName(), "list");
    std::vector<std::int32_t> ids;
    // The blank after the last identifier adds no entry.
    EXPECT_TRUE(r.getRefIDs(ids));
    EXPECT_EQ(ids, (std::vector<std::int32_t>{5, 6}));
    EXPECT_EQ(r.getAttributeName(), "empty");
    // The vector still holds 5 and 6 from the call before; an empty value succeeds and empties it.
    EXPECT_TRUE(r.getRefIDs(ids));
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(r.getAttributeName(), ">");
    EXPECT_EQ(r.getStartOrEndTag(), "<ZdiPosition2D");
    EXPECT_EQ(r.getAttributeName(), "Id");
    r.skipValue();
    EXPECT_EQ(r.getAttributeName(), "x");
    double x = 0;
    EXPECT_TRUE(r.getDoubleAttribute(x));
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(r.getAttributeName(), "y");
    r.skipValue();
    EXPECT_EQ(r.getAttributeName(), "/>");
    EXPECT_EQ(r.line(), 2);
    EXPECT_EQ(r.getStartOrEndTag(), "</ZdiArc>");
    // An empty tag means the end of the input, which is no error by itself.
    EXPECT_EQ(r.getStartOrEndTag(), "");
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(t.errors(), "");
}

TEST(XmlTokens, BrokenInputIsReportedAndEnds)
{
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"<a b=\"unterminated", "end of the file in an attribute value"},
        {"<a b", "has no value"},
        {"<a b=c d=\"1\">", "without quotes"},
        {"<a / b=\"1\">", "stray '/'"},
        {"<!DOCTYPE a [<!ENTITY e \"x>y\"> ]><a>", "document type declaration"},
        {"<![CDATA[ <a> ]]><a>", "document type declaration"},
        {"text<a>", "text between the tags"},
        {"<!-- never closed <a>", "unexpected end of the file"},
        {"</a", "malformed end tag"},
        {"< a>", "starts no tag"},
    };
    for (const auto& c : cases) {
        Tokens t(c.text);
        int steps = 0;
        // Both loops draw on one budget of 100 steps, so a reader that stops advancing fails the
        // test instead of hanging it. An empty tag or name ends its loop.
        for (std::string tag; steps < 100 && !(tag = t.reader.getStartOrEndTag()).empty(); ++steps) {
            // The token already holds its closing ">", so there are no attributes to ask for.
            if (tag.back() == '>')
                continue;
            for (std::string name; steps < 100 && !(name = t.reader.getAttributeName()).empty() &&
                                   name != ">" && name != "/>";
                 ++steps)
                t.reader.skipValue();
        }
        EXPECT_LT(steps, 100) << c.text;
        // Only a part of the message is compared, and other problems may be reported beside it.
        EXPECT_NE(t.errors().find(c.problem), std::string::npos) << c.text << "\n" << t.errors();
    }
}

TEST(XmlTokens, TypedValues)
{
    // The text starts with an attribute and has no tag around it: names and values can be read
    // without a start tag first. The values are consumed strictly in this order, so a new one
    // needs its calls at the same place.
    Tokens t("a=\"\" b=\"&quot;\" c=\"&#9;\" d=\"ab\" e=\"tRuE\" f=\"maybe\" g=\"ID7 ID8\" "
             "h=\"ID-1 x ID3\" i=\"2147483648\" j=\"&lt;&unknown;\" k=\"3 4 -1 \" l=\"65537\"");
    XMLTokenReader& r = t.reader;
    char c = 'z';
    r.getAttributeName();
    // An empty value is a valid character, the zero one.
    EXPECT_TRUE(r.getCharAttribute(c));
    EXPECT_EQ(c, '\0');
    r.getAttributeName();
    // References are resolved before the length is judged, so six written characters count as one.
    EXPECT_TRUE(r.getCharAttribute(c));
    EXPECT_EQ(c, '"');
    r.getAttributeName();
    EXPECT_TRUE(r.getCharAttribute(c));
    EXPECT_EQ(c, '\t');
    r.getAttributeName();
    EXPECT_FALSE(r.getCharAttribute(c));
    bool b = false;
    r.getAttributeName();
    EXPECT_TRUE(r.getBoolAttribute(b));
    EXPECT_TRUE(b);
    r.getAttributeName();
    EXPECT_FALSE(r.getBoolAttribute(b));
    std::int32_t id = 0;
    r.getAttributeName();
    // Two identifiers where one is expected: the first is taken and the call succeeds, but the
    // problem is reported.
    EXPECT_TRUE(r.getRefID(id));
    EXPECT_EQ(id, 7);
    std::vector<std::int32_t> ids;
    r.getAttributeName();
    // The list is read past what it cannot use: "x" is reported, -1 is left out and 3 is still
    // found.
    EXPECT_TRUE(r.getRefIDs(ids));
    EXPECT_EQ(ids, (std::vector<std::int32_t>{3}));
    std::int32_t n = 5;
    r.getAttributeName();
    // One above the 32-bit maximum; n keeps its 5.
    EXPECT_FALSE(r.getIntAttribute(n));
    EXPECT_EQ(n, 5);
    std::string text;
    r.getAttributeName();
    EXPECT_TRUE(r.getTextAttribute(text));
    // A text stands as written: only "&quot;" is read as the double quote.
    EXPECT_EQ(text, "&lt;&unknown;");
    std::vector<std::int32_t> list;
    r.getAttributeName();
    // The closing -1 does not come out as a value.
    EXPECT_TRUE(r.getIntList(list));
    EXPECT_EQ(list, (std::vector<std::int32_t>{3, 4}));
    std::int16_t s = 0;
    r.getAttributeName();
    // 65537 is 65536 + 1, so its low 16 bits give 1, and the call succeeds instead of refusing the
    // value.
    EXPECT_TRUE(r.getShortAttribute(s));
    EXPECT_EQ(s, 1);
    // The messages are checked together at the end, which also shows that reading went on after
    // each problem.
    const std::string errors = t.errors();
    for (const char* expected : {"\"ab\" is not one character", "\"maybe\" is neither",
                                 "more than one identifier", "\"x\" is not an identifier",
                                 "not a whole number of 32 bits"})
        EXPECT_NE(errors.find(expected), std::string::npos) << expected << "\n" << errors;
}

TEST(XmlTokens, SkipElementPassesOverNestedContentWithoutRecursion)
{
    // Each of the 50000 levels also holds an empty element, which must not change the depth:
    // counting "<c/>" as opened would carry the skip past "</a>" and lose the next tag.
    std::string text = "<a x=\"1\">";
    for (int i = 0; i < 50000; ++i)
        text += "<b><c/>";
    for (int i = 0; i < 50000; ++i)
        text += "</b>";
    text += "</a><next/>";
    Tokens t(text);
    const std::string tag = t.reader.getStartOrEndTag();
    // Only the tag has been read so far, so the skip also has to pass over the attribute x.
    t.reader.skipElement(tag);
    EXPECT_EQ(t.reader.getStartOrEndTag(), "<next/>");
    EXPECT_EQ(t.errors(), "");
}

TEST(XmlTokens, AnEndMarkIsFoundAfterAPartialMatch)
{
    Tokens t("<!-- a ---><a/><?pi ?" "?><b/>");
    EXPECT_EQ(t.reader.getStartOrEndTag(), "<a/>");
    EXPECT_EQ(t.reader.getStartOrEndTag(), "<b/>");
    EXPECT_EQ(t.errors(), "");
}

// The class name of a start tag: short tokens (five characters ending in "/>", or a
// token the reader completed) name no class instead of making a length wrap.
TEST(XmlElementName, ShortTagsNameNoClass)
{
    // The name starts after four characters, "<Zd" and one more, and ends before ">" or "/>".
    // "<Zdi/>" has 4 + 2 characters and gives an empty name that still counts as named; "<Zd/>"
    // has five, one too few.
    const struct {
        const char* tag;
        bool named;
        const char* name;
        bool complete;
    } cases[] = {
        {"<ZdiArc", true, "Arc", false},
        {"<ZdiArc>", true, "Arc", true},
        {"<ZdiArc/>", true, "Arc", true},
        {"<Zdi/>", true, "", true},
        {"<Zdi>", true, "", true},
        {"<Zd/>", false, "", false},
        {"<ab/>", false, "", false},
        {"<a/>", false, "", false},
        {"<a>", false, "", false},
        {"<Zd", false, "", false},
        {"</ZdiArc>", false, "", false},
        {"<", false, "", false},
        {"", false, "", false},
    };
    for (const auto& c : cases) {
        std::string name;
        bool complete = false;
        EXPECT_EQ(XMLElementReader::elementName(c.tag, name, complete), c.named) << c.tag;
        // The name and the flag are compared only for a tag that names a class.
        if (c.named) {
            EXPECT_EQ(name, c.name) << c.tag;
            EXPECT_EQ(complete, c.complete) << c.tag;
        }
    }
}

} // namespace
