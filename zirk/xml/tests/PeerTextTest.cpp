// Texts in the model XML files of every model: written as they are but for the double
// quote, and read as they stand. Texts with markup characters and line ends come back
// exactly; a file that a peer wrote with its texts unchanged reads as the peer meant,
// "&amp;" and a raw '<' included. The geodata type texts keep their escaped form.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "XMLReadDocument.h"
#include "XmlTestFiles.h"
#include "ZdaPortal.h"
#include "ZdcNameObject.h"
#include "ZdiAttribute.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiRequest.h"
#include "ZdiServerAction.h"
#include "ZdpUser.h"
#include "ZdvActionXMLFile.h"
#include "ZdvArchiveXMLFile.h"
#include "ZdvGeodataXMLFile.h"
#include "ZdvNameXMLFile.h"
#include "ZdvPortalXMLFile.h"
#include "ZdvQueryXMLFile.h"

namespace {

// A model's object with one text: written to a file with that text, and the text read
// back from a file (nullopt-like "\x01unread" when the file did not read).
struct Model {
    const char* name;
    std::function<bool(const std::string& file, const std::string& text)> write;
    std::function<std::string(const std::string& file)> read;
};

const std::string unread = "\x01unread";

template <class T, class Get>
std::string readTop(XMLReadDocument document, Get get)
{
    T* top = document.topAs<T>();
    return document.ok() && top != nullptr ? get(*top) : unread;
}

const std::vector<Model>& models()
{
    static const std::vector<Model> all = {
        {"geodata attribute",
         [](const std::string& file, const std::string& text) {
             ZdiStringAttribute attribute("navn", nullptr, text);
             return writeGeodataXMLFile(file, &attribute);
         },
         [](const std::string& file) {
             ZdvGeodataXMLDocument document = readGeodataXMLFile(file);
             auto* attribute = document.ok() ? dynamic_cast<ZdiStringAttribute*>(document.top().base) : nullptr;
             return attribute != nullptr ? attribute->getValue() : unread;
         }},
        {"geodata type",
         [](const std::string& file, const std::string& text) {
             ZdiFeatureType type("Veg", text, false, 0);
             return writeGeodataXMLFile(file, &type);
         },
         [](const std::string& file) {
             ZdvGeodataXMLDocument document = readGeodataXMLFile(file);
             auto* type = document.ok() ? dynamic_cast<ZdiFeatureType*>(document.top().base) : nullptr;
             return type != nullptr ? type->getDescription() : unread;
         }},
        {"query",
         [](const std::string& file, const std::string& text) {
             ZdiTypeRegistryRequest request(text, -1);
             return writeQueryXMLFile(file, &request);
         },
         [](const std::string& file) {
             return readTop<ZdiTypeRegistryRequest>(readQueryXMLFile(file),
                                                    [](ZdiTypeRegistryRequest& r) { return r.getName(); });
         }},
        {"archive",
         [](const std::string& file, const std::string& text) {
             ZdaPortal portal;
             portal.setDescription(text);
             return writeArchiveXMLFile(file, &portal);
         },
         [](const std::string& file) {
             return readTop<ZdaPortal>(readArchiveXMLFile(file), [](ZdaPortal& p) { return p.getDescription(); });
         }},
        {"portal",
         [](const std::string& file, const std::string& text) {
             ZdpSingleUser user;
             user.setDescription(text);
             return writePortalXMLFile(file, &user);
         },
         [](const std::string& file) {
             return readTop<ZdpSingleUser>(readPortalXMLFile(file),
                                           [](ZdpSingleUser& u) { return u.getDescription(); });
         }},
        {"action",
         [](const std::string& file, const std::string& text) {
             ZdiExecuteAction action;
             action.setCommand(text);
             return writeActionXMLFile(file, &action);
         },
         [](const std::string& file) {
             return readTop<ZdiExecuteAction>(readActionXMLFile(file),
                                              [](ZdiExecuteAction& a) { return a.getCommand(); });
         }},
        {"name",
         [](const std::string& file, const std::string& text) {
             ZdcNameObject server("gavlo", "127.0.0.1", 4711, text);
             return writeNameXMLFile(file, &server);
         },
         [](const std::string& file) {
             return readTop<ZdcNameObject>(readNameXMLFile(file),
                                           [](ZdcNameObject& n) { return n.getDescription(); });
         }},
    };
    return all;
}

const std::vector<std::string>& markedTexts()
{
    static const std::vector<std::string> all = {
        "a<b",          "x > y",         "A & B",          "&amp;",          "&lt;tag&gt;", "it's 'quoted'",
        "say \"hi\"",   "\"",            "\"\"",           "line\nbreak",    "crlf\r\nend", "cr\rend",
        "\r\n\r\n\n\r", "tab\there",     "&#13; &#x41;",   "&quot",          "\xE6\xF8\xE5 <\xC6\xD8\xC5>",
        "<\"&'>\r\n",   " lead and trail ",
    };
    return all;
}

TEST(ModelXmlTexts, MarkupCharactersAndLineEndsComeBackInEveryModel)
{
    for (const Model& model : models()) {
        for (const std::string& text : markedTexts()) {
            SCOPED_TRACE(std::string(model.name) + ": " + testing::PrintToString(text));
            const std::string file = testFile("texts.xml");
            ASSERT_TRUE(model.write(file, text));
            EXPECT_EQ(model.read(file), text) << readText(file);
            // Around the texts, the elements and attributes are well formed.
            EXPECT_EQ(xmllintProblems(file), "") << readText(file);
        }
    }
}

// The file a peer writes: its texts stand unchanged between the quotes (and it cannot
// write a double quote). Made here from our own file by putting the peer's bytes where
// our writer put a placeholder.
TEST(ModelXmlTexts, APeersTextsReadAsThePeerMeant)
{
    const std::string placeholder = "PLACEHOLDER";
    const std::vector<std::string> peerTexts = {"&amp;", "&lt;b&gt;", "a<b>c", "A & B", "it's", "&amp;amp;",
                                                "line\nbreak"};
    for (const Model& model : models()) {
        if (std::string(model.name) == "geodata type")
            continue; // a peer escapes the type texts: below
        for (const std::string& text : peerTexts) {
            SCOPED_TRACE(std::string(model.name) + ": " + text);
            const std::string file = testFile("peer.xml");
            ASSERT_TRUE(model.write(file, placeholder));
            std::string content = readText(file);
            const std::size_t at = content.find(placeholder);
            ASSERT_NE(at, std::string::npos);
            writeText(file, content.replace(at, placeholder.size(), text));
            EXPECT_EQ(model.read(file), text) << readText(file);
        }
    }
}

// The texts of the geodata type elements are escaped by a peer as by us: the peer's
// entities read as their characters, and ours are the peer's.
TEST(ModelXmlTexts, GeodataTypeTextsKeepTheirEscapedForm)
{
    const Model& type = models()[1];
    const std::string file = testFile("type.xml");
    ASSERT_TRUE(type.write(file, "a<b & \"c\""));
    EXPECT_NE(readText(file).find("description=\"a&lt;b &amp; &quot;c&quot;\""), std::string::npos)
        << readText(file);
    const std::string peer = testFile("peertype.xml");
    ASSERT_TRUE(type.write(peer, "PLACEHOLDER"));
    std::string content = readText(peer);
    writeText(peer, content.replace(content.find("PLACEHOLDER"), 11, "&amp; &lt;x&gt;"));
    EXPECT_EQ(type.read(peer), "& <x>");
}

// The one text that the chosen form does not bring back: "&quot;" itself, which reads as
// a double quote.
TEST(ModelXmlTexts, TheTextQuotEntityItselfReadsAsAQuote)
{
    for (const Model& model : models()) {
        if (std::string(model.name) == "geodata type")
            continue;
        SCOPED_TRACE(model.name);
        const std::string file = testFile("quot.xml");
        ASSERT_TRUE(model.write(file, "a &quot; b"));
        EXPECT_EQ(model.read(file), "a \" b");
    }
}

} // namespace
