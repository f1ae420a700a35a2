// The scan of a document's markup ahead of the parser: the start tag it
// refuses and where, past what is no start tag, in every encoding and
// however the bytes come.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "UT_Tegnsett.h"
#include "XmlTaggvakt.h"

namespace {

// Attributes a="1" b="1" ... of the count, as a tag holds them.
std::string attributter(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += " a" + std::to_string(i) + "=\"1\"";
    return s;
}

struct Svar {
    bool avvist = false;
    std::u16string element;
    int64_t linje = 0;
    int64_t kolonne = 0;
    size_t dybde = 0;
};

// The document in pieces of the size (0: whole).
Svar skann(const std::string& d, size_t maks, size_t stykke)
{
    XmlTaggvakt v(maks);
    bool ok = true;
    for (size_t i = 0; i < d.size() && ok; i += stykke ? stykke : d.size())
        ok = v.Legg(d.data() + i, std::min(d.size() - i, stykke ? stykke : d.size()));
    EXPECT_EQ(!ok, v.Avvist());
    // Nothing more is taken once refused.
    if (!ok) {
        EXPECT_FALSE(v.Legg("<r/>", 4));
    }
    return {v.Avvist(), v.Element(), v.Avvist() ? v.Linje() : 0, v.Avvist() ? v.Kolonne() : 0, v.MaksDybde()};
}

// The text in UTF-16 or UTF-32, either byte order, with or without a
// byte-order mark.
std::string koding(const std::string& utf8, int bredde, bool stor, bool bom)
{
    std::u16string u;
    UT_Utf8TilUnicode(utf8, u);
    if (bom)
        u.insert(u.begin(), u'\uFEFF');
    std::string ut;
    const auto enhet = [&](uint32_t x) {
        for (int k = 0; k < bredde; ++k) {
            const int skift = 8 * (stor ? bredde - 1 - k : k);
            ut += static_cast<char>((x >> skift) & 0xFF);
        }
    };
    for (size_t i = 0; i < u.size(); ++i) {
        uint32_t cp = u[i];
        if (bredde == 4 && cp >= 0xD800 && cp <= 0xDBFF && i + 1 < u.size()) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            ++i;
        }
        enhet(cp);
    }
    return ut;
}

} // namespace

TEST(XmlTaggvakt, StarttaggerTellesForbiAltAnnet)
{
    struct Tilfelle {
        const char* navn;
        std::string dok;
        bool avvist;
        const char16_t* element;
        int64_t linje, kolonne;
        size_t dybde;
    };
    const std::string fire = attributter(4);
    const std::vector<Tilfelle> tilfeller = {
        {"så mange som tillatt", "<r" + attributter(3) + "/>", false, u"", 0, 0, 0},
        {"én for mange", "<r" + fire + "/>", true, u"r", 1, 1, 0},
        {"navnerom teller", "<r xmlns=\"urn:a\" xmlns:b=\"urn:b\" xmlns:c=\"urn:c\" c:d=\"1\">", true, u"r", 1, 1, 0},
        {"likhetstegn og vinkler i verdiene",
         "<r a='x=y>z' b=\"=''=\" c=\"'>=\"><s d=\"==\"></s></r>", false, u"", 0, 0, 2},
        {"i en kommentar", "<!-- <a" + fire + "> --><!--> <b" + fire + "/> --><!----><r/>", false, u"", 0, 0, 0},
        {"i CDATA", "<r><![CDATA[<a" + fire + "> ]> ]]]><s/></r>", false, u"", 0, 0, 1},
        {"i en instruksjon", "<?p <a" + fire + "> ?><?>?><?q?><r/>", false, u"", 0, 0, 0},
        {"i DOCTYPE",
         "<!DOCTYPE r SYSTEM \"x>\" [\n<!ATTLIST r a CDATA '>]'>\n<!-- ] > <a" + fire +
             "> -->\n<?p ]> ?>\n<!ELEMENT r ANY>\n]>\n<r/>",
         false, u"", 0, 0, 0},
        {"etter DOCTYPE", "<!DOCTYPE r [<!ELEMENT r ANY>]>\n<r" + fire + "/>", true, u"r", 2, 1, 0},
        {"en annen deklarasjon", "<!ELEMENT a=b=c=d=e><r/>", false, u"", 0, 0, 0},
        {"i en sluttagg", "<r></r a=b=c=d=e>", false, u"", 0, 0, 1},
        {"linjer av CR LF, CR og LF",
         "<?xml version='1.0'?>\r\n<r>\r<a/>\n\r\n  <b" + fire + "/></r>", true, u"b", 5, 3, 1},
        {"linje etter CR alene", "<r>\r  <b" + fire + "/>", true, u"b", 2, 3, 1},
        {"kolonner er tegn", "<r>\xC3\xA6\xC3\xB8<\xC3\xA5:F" + fire + "/></r>", true, u"\u00E5:F", 1, 6, 1},
        {"tegn utenfor BMP", "<r>\xF0\x9F\x98\x80<F" + fire + "/>", true, u"F", 1, 5, 1},
        {"navn i et 8-bits tegnsett", "<r>\n<\xE6" + fire + ">", true, u"\u00E6", 2, 1, 1},
        {"byte-order mark", "\xEF\xBB\xBF<r" + fire + ">", true, u"r", 1, 1, 0},
        {"tagg over mange linjer", "<r>\n <F\n a='1'\n b='2'\n c='3'\n d='4'/>", true, u"F", 2, 2, 1},
        {"dybde", "<a><b><c/></b><d><e><f/></e></d></a><g/>", false, u"", 0, 0, 3},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        // Whole, a byte at a time and in pieces: the same answer.
        for (const size_t stykke : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{7}}) {
            SCOPED_TRACE(stykke);
            const Svar s = skann(t.dok, 3, stykke);
            EXPECT_EQ(s.avvist, t.avvist);
            EXPECT_EQ(s.element, t.avvist ? std::u16string(t.element) : std::u16string());
            EXPECT_EQ(s.linje, t.linje);
            EXPECT_EQ(s.kolonne, t.kolonne);
            if (!t.avvist) {
                EXPECT_EQ(s.dybde, t.dybde);
            }
        }
        // The wide encodings, but for the one in an 8-bit set.
        if (std::string(t.navn) == "navn i et 8-bits tegnsett")
            continue;
        const std::string utenBom = t.dok.rfind("\xEF\xBB\xBF", 0) == 0 ? t.dok.substr(3) : t.dok;
        for (const int bredde : {2, 4}) {
            for (const bool stor : {false, true}) {
                for (const bool bom : {false, true}) {
                    // Without a byte-order mark only a declaration tells
                    // UTF-16 (as for the parser); UTF-32 tells by its '<'.
                    if (!bom && bredde == 2 && utenBom.rfind("<?", 0) != 0)
                        continue;
                    SCOPED_TRACE(std::to_string(bredde) + (stor ? " BE" : " LE") + (bom ? " BOM" : ""));
                    for (const size_t stykke : {size_t{0}, size_t{1}, size_t{3}}) {
                        const Svar s = skann(koding(utenBom, bredde, stor, bom), 3, stykke);
                        EXPECT_EQ(s.avvist, t.avvist);
                        EXPECT_EQ(s.element, t.avvist ? std::u16string(t.element) : std::u16string());
                        EXPECT_EQ(s.linje, t.linje);
                        EXPECT_EQ(s.kolonne, t.kolonne);
                    }
                }
            }
        }
    }
}

// The limit is the room a file's name table has besides its standard
// names; the message names the element and the limit.
TEST(XmlTaggvakt, GrensenErNavnetabellensPlass)
{
    EXPECT_EQ(XML_MAKS_ATTRIBUTTER, 457u);
    for (const size_t n : {size_t{456}, size_t{457}, size_t{458}, size_t{100000}}) {
        SCOPED_TRACE(n);
        const std::string d = "<?xml version=\"1.0\"?>\n<app:F" + attributter(n) + "/>\n";
        XmlTaggvakt v;
        EXPECT_EQ(v.Legg(d.data(), d.size()), n <= XML_MAKS_ATTRIBUTTER);
        if (n > XML_MAKS_ATTRIBUTTER) {
            EXPECT_EQ(v.Tekst(), u"Elementet app:F har flere enn 457 attributter og navneromsdeklarasjoner, så mange "
                                 u"navn som en fil i basen kan holde; dokumentet leses ikke");
            EXPECT_EQ(v.Linje(), 2);
        }
    }
}

// The documents of the suite's test data and GDAL's own XML files, as real
// producers write them, pass the scan: none has a start tag it refuses.
TEST(XmlTaggvakt, VirkeligeDokumenterSlippesGjennom)
{
    namespace fs = std::filesystem;
    const fs::path kilde = fs::path(ZS_TESTDATA).parent_path().parent_path();
    size_t antall = 0;
    for (const fs::path& mappe : {kilde / "tirbo/testdata", kilde / "sample", kilde / "fuzz/corpus/gml",
                                  fs::path("/usr/share/gdal")}) {
        std::error_code ec;
        for (fs::recursive_directory_iterator i(mappe, ec), slutt; !ec && i != slutt; i.increment(ec)) {
            const std::string ending = i->path().extension().string();
            if (!i->is_regular_file() || (ending != ".gml" && ending != ".xml" && ending != ".xsd"))
                continue;
            SCOPED_TRACE(i->path().string());
            std::ifstream f(i->path(), std::ios::binary);
            const std::string d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            XmlTaggvakt v;
            EXPECT_TRUE(v.Legg(d.data(), d.size())) << UT_TilUtf8(v.Tekst());
            ++antall;
        }
    }
    EXPECT_GT(antall, 10u);
}
