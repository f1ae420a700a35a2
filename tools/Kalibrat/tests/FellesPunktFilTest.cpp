// The common-point file's lines and fields as the converter reads them.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FellesPunktFil.h"

namespace {

// The pieces that the reader gives of the bytes: first the version, then
// point lines.
std::vector<std::string> biter(const std::string& bytes)
{
    // The stream reads straight from the string's memory, so bytes must live as long as f. The
    // mode "rb" means that nothing is written through the const_cast.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(
        fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb"), &std::fclose);
    std::vector<std::string> ut;
    // fmemopen may refuse a size of zero, and a null stream must not reach the reader.
    if (bytes.empty())
        return ut;
    FellesPunktLeser leser(f.get());
    std::string linje;
    // The first call allows the length of a version, every later one that of a point line.
    // LesLinje also returns false on a read error, hence the check of feil() after the loop.
    for (size_t maks = kVersjonTegn; leser.LesLinje(maks, linje); maks = kPostTegn)
        ut.push_back(linje);
    EXPECT_FALSE(leser.feil());
    return ut;
}

TEST(FellesPunktLeser, SplitsLinesAsTheConverterReadsThem)
{
    using V = std::vector<std::string>;
    struct Tilfelle {
        const char* hva;
        std::string bytes;
        V ventet;
    };
    const std::string post94(94, 'x'), post95(95, 'y');
    // A line ends at its limit or at its line end, whichever comes first. "200501011" has nine
    // characters: eight are the version, and the "1" left over is the next line. In the same way
    // 95 characters fill a record, and the line feed after them gives an empty line. The NUL case
    // states its length of 9, since the string would otherwise stop at the NUL.
    const Tilfelle tilfeller[] = {
        {"line feeds", "2005\nP1 1 2\nP2 3 4\n", V{"2005", "P1 1 2", "P2 3 4"}},
        {"CR LF, last line without end", "2005\r\nP1 1 2\r\nP2", V{"2005", "P1 1 2", "P2"}},
        {"a lone CR stays", "2005\nP1\r1\n", V{"2005", "P1\r1"}},
        {"a long version goes on as the next line", "200501011\nP1\n", V{"20050101", "1", "P1"}},
        {"fixed records without line ends", "20240101" + post95 + post95, V{"20240101", post95, post95}},
        {"94 characters and CR LF are one record", "2005\n" + post94 + "\r\n" + post94 + "\r\n",
         V{"2005", post94, post94}},
        {"95 characters and a line end leave an empty line", "2005\n" + post95 + "\n", V{"2005", post95, ""}},
        {"NUL reads as a blank", std::string("2005\nP\0" "1\n", 9), V{"2005", "P 1"}},
        {"Ctrl-Z at a line's start ends the file", "2005\nP1\n\x1a rest\nP2\n", V{"2005", "P1"}},
        {"Ctrl-Z inside a line is text", "2005\nP\x1a\n", V{"2005", "P\x1a"}},
        {"empty file", "", V{}},
    };
    for (const Tilfelle& t : tilfeller)
        EXPECT_EQ(biter(t.bytes), t.ventet) << t.hva;
}

TEST(FellesPunktLeser, ReportsReadErrors)
{
    // A folder opens but cannot be read.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen("/", "rb"), &std::fclose);
    ASSERT_TRUE(f);
    FellesPunktLeser leser(f.get());
    std::string linje;
    EXPECT_FALSE(leser.LesLinje(kVersjonTegn, linje));
    // This is what tells a read error from the plain end of the file.
    EXPECT_TRUE(leser.feil());
}

TEST(TolkFellesPunkt, ReadsNameLatitudeLongitudeAndType)
{
    struct Tilfelle {
        std::string linje;
        bool harFelt;
        std::u16string navn;
        double bredde, lengde;
        std::u16string type;
    };
    // Longer than the 29 characters that are kept of a name.
    const std::string langtNavn(35, 'N');
    // Runs of separators count as one, so "60.25,,11.125" has no empty field in it. The type is
    // the sixth field: the fourth and fifth are passed over, a seventh is ignored, and a missing
    // type becomes "1". A number that is missing or cannot be read gives 0, while "12x" gives 12.
    // A type keeps nine characters.
    const Tilfelle tilfeller[] = {
        {"P1 59.75 10.5 0 0 3", true, u"P1", 59.75, 10.5, u"3"},
        {"P1, 59.75, 10.5, 0, 0, 3", true, u"P1", 59.75, 10.5, u"3"},
        {"  P2\t60.25,,11.125\r0\v0\f h ", true, u"P2", 60.25, 11.125, u"h"},
        {"P3 61 12", true, u"P3", 61, 12, u"1"},
        {"P4 61 12 0 0 3 extra", true, u"P4", 61, 12, u"3"},
        {"P5", true, u"P5", 0, 0, u"1"},
        {"P6 abc 12x 0 0 typen-er-lang", true, u"P6", 0, 12, u"typen-er-"},
        {"P7 nan inf 0 0 2", true, u"P7", 0, 0, u"2"},
        {langtNavn + " 1 2", true, std::u16string(29, u'N'), 1, 2, u"1"},
        // The suite's 8-bit set, and UTF-8.
        {"Bj\xf8rn 1 2", true, u"Bjørn", 1, 2, u"1"},
        {"Bj\xc3\xb8rn 1 2", true, u"Bjørn", 1, 2, u"1"},
        {"", false, u"", 0, 0, u""},
        {" ,\t, ", false, u"", 0, 0, u""},
    };
    for (const Tilfelle& t : tilfeller) {
        FellesPunkt p;
        ASSERT_EQ(TolkFellesPunkt(t.linje, p), t.harFelt) << t.linje;
        if (!t.harFelt)
            continue;
        EXPECT_EQ(p.navn, t.navn) << t.linje;
        // Exact comparison is possible because the latitudes and longitudes in the table have
        // exact binary values.
        EXPECT_EQ(p.bredde, t.bredde) << t.linje;
        EXPECT_EQ(p.lengde, t.lengde) << t.linje;
        EXPECT_EQ(p.type, t.type) << t.linje;
    }
}

} // namespace
