// Model XML files nested and chained past reason (10^5 and 10^6 elements), read by the
// reader of every model: each reads to the end of the file or stops, reports the nesting,
// does not crash and holds no more than a few times the file while it reads. The deepest
// tree of owners a reader admits is cloned and deleted as a whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ResidentMemory.h"
#include "XMLReadDocument.h"
#include "XMLReadLedger.h"
#include "XmlTestFiles.h"
#include "ZdiAttribute.h"
#include "ZdvActionXMLFile.h"
#include "ZdvArchiveXMLFile.h"
#include "ZdvGeodataXMLFile.h"
#include "ZdvNameXMLFile.h"
#include "ZdvPortalXMLFile.h"
#include "ZdvQueryXMLFile.h"

namespace {

// A model's reader: the problems it reports for a file; what it read is deleted with
// its document before it returns.
struct Reader {
    const char* model;
    std::function<std::vector<std::string>(const std::string&)> problems;
    // An element of the model that may own one of its own class, and the attribute that
    // makes it do so ("" when no element of the model owns its own class).
    const char* element;
    const char* owns;
};

const std::vector<Reader>& readers()
{
    static const std::vector<Reader> all = {
        {"geodata", [](const std::string& f) { return readGeodataXMLFile(f).errors(); },
         "ZdiStructAttribute", "refAttributes"},
        {"query", [](const std::string& f) { return readQueryXMLFile(f).errors(); },
         "ZdiBooleanExpression", "refFirst"},
        {"archive", [](const std::string& f) { return readArchiveXMLFile(f).errors(); },
         "ZdaComposedAreaOfInterest", ""},
        {"portal", [](const std::string& f) { return readPortalXMLFile(f).errors(); }, "ZdpComposedTask",
         "refTasks"},
        {"action", [](const std::string& f) { return readActionXMLFile(f).errors(); },
         "ZdiCompositeSelectionSet", ""},
        {"name", [](const std::string& f) { return readNameXMLFile(f).errors(); }, "ZdcNameObjectSet", ""},
    };
    return all;
}

std::string id(std::size_t n)
{
    return "ID" + std::to_string(n);
}

// N elements each inside the one before: the first (at most) of the model's class, each
// owning the next where the model can, the rest of no class.
std::string nested(const Reader& r, std::size_t n, std::size_t known)
{
    known = std::min(n, known);
    std::string text;
    text.reserve(known * 60 + (n - known) * 7);
    for (std::size_t i = 1; i <= known; ++i) {
        text += "<";
        text += r.element;
        text += " Id=\"" + id(i) + "\"";
        if (*r.owns && i < known)
            text += std::string(" ") + r.owns + "=\"" + id(i + 1) + " \"";
        text += ">";
    }
    for (std::size_t i = known; i < n; ++i)
        text += "<a>";
    for (std::size_t i = known; i < n; ++i)
        text += "</a>";
    for (std::size_t i = 0; i < known; ++i) {
        text += "</";
        text += r.element;
        text += ">";
    }
    return text;
}

bool mentions(const std::vector<std::string>& problems, const std::string& part)
{
    for (const std::string& p : problems)
        if (p.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(ModelXmlDeepFiles, EveryReaderStopsTheNestingWithAMessage)
{
    const std::string limit = "elements nest deeper than " + std::to_string(XMLReadLedger::maxDepth) + " levels";
    // How many nest, and how many of them (from the top) are of the model's class: all of
    // them, or the top alone.
    const struct {
        std::size_t n, known;
    } files[] = {{100000, 100000}, {100000, 1}, {1000000, 1}};
    for (const Reader& r : readers()) {
        for (const auto& f : files) {
            SCOPED_TRACE(std::string(r.model) + " " + std::to_string(f.n) + ", of its class " +
                         std::to_string(f.known));
            const std::string file = testFile("deep.xml");
            const std::string text = nested(r, f.n, f.known);
            writeText(file, text);
            std::vector<std::string> problems;
            const std::int64_t peak = zs_test::peakGrowth([&] { problems = r.problems(file); });
            EXPECT_TRUE(mentions(problems, limit)) << (problems.empty() ? "" : problems.front());
            if (peak >= 0) {
                EXPECT_LT(peak, static_cast<std::int64_t>(3 * text.size()) + (std::int64_t{16} << 20));
            }
        }
    }
}

// Side by side, each owning the next: the chain of owners is cut at the limit.
TEST(ModelXmlDeepFiles, LongChainsOfOwnersAreCut)
{
    const std::size_t n = 20000;
    for (const Reader& r : readers()) {
        if (!*r.owns)
            continue;
        SCOPED_TRACE(r.model);
        std::string text = std::string("<") + r.element + " Id=\"ID1\" " + r.owns + "=\"ID2 \">\n";
        for (std::size_t i = 2; i <= n; ++i) {
            text += std::string("<") + r.element + " Id=\"" + id(i) + "\"";
            if (i < n)
                text += std::string(" ") + r.owns + "=\"" + id(i + 1) + " \"";
            text += "/>\n";
        }
        text += std::string("</") + r.element + ">\n";
        const std::string file = testFile("chain.xml");
        writeText(file, text);
        std::vector<std::string> problems;
        const std::int64_t peak = zs_test::peakGrowth([&] { problems = r.problems(file); });
        EXPECT_TRUE(mentions(problems, "would make objects hold each other deeper than"))
            << (problems.empty() ? "" : problems.front());
        if (peak >= 0) {
            EXPECT_LT(peak, static_cast<std::int64_t>(10 * text.size()) + (std::int64_t{16} << 20));
        }
    }
}

// The deepest tree of owners the geodata reader builds: cloned, and both deleted.
TEST(ModelXmlDeepFiles, TheDeepestTreeReadIsClonedAndDeleted)
{
    const Reader& geodata = readers().front();
    const std::string file = testFile("limit.xml");
    const std::size_t limit = static_cast<std::size_t>(XMLReadLedger::maxDepth);
    writeText(file, nested(geodata, limit, limit));
    ZdvGeodataXMLDocument d = readGeodataXMLFile(file);
    ASSERT_TRUE(d.ok()) << (d.errors().empty() ? "" : d.errors().front());
    auto* top = dynamic_cast<ZdiStructAttribute*>(d.top().base);
    ASSERT_NE(top, nullptr);
    std::unique_ptr<ZdiBase> copy(top->clone());
    int depth = 1;
    for (auto* s = dynamic_cast<ZdiStructAttribute*>(copy.get()); s && s->numAttributes() > 0;
         s = dynamic_cast<ZdiStructAttribute*>(s->getAttribute(0)))
        ++depth;
    EXPECT_EQ(depth, XMLReadLedger::maxDepth);
    copy.reset();
    d.clear();
}

} // namespace
