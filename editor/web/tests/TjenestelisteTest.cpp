// The service-list files: reading and writing, line ends, byte-order mark,
// unfinished entries, the catalogue number, line breaks inside texts, and
// the start-up merge of the shipped list into the user's.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TegneTestHjelp.h"
#include "TjenesteInfo.h"

namespace fs = std::filesystem;

namespace {

// Gives an empty folder each time. What was there is deleted, so two tests must not use the same
// name at once.
fs::path tlMappe(const std::string& navn)
{
    const fs::path p = TestMappe() / "tjenesteliste" / navn;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

void tlSkriv(const fs::path& p, const std::string& s)
{
    // Binary mode keeps the line ends and the byte-order mark exactly as given.
    std::ofstream(p, std::ios::binary) << s;
}

std::string tlLes(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// One entry as it stands in the file: eight lines in a fixed order, the catalogue number last,
// each ended by slutt.
std::string tlPost(const std::string& uuid, const std::string& slutt = "\r\n", const std::string& fra = "0")
{
    std::string s;
    const std::vector<std::string> linjer{uuid, "Tittel " + uuid, "Om", "Org", "OGC:WMS",
                                         "https://kart.example/" + uuid + "?", "true", fra};
    for (const std::string& l : linjer)
        s += l + slutt;
    return s;
}

cTjenesteInfo tlInfo(const std::u16string& uuid)
{
    cTjenesteInfo t;
    t.Uuid = uuid;
    t.Title = u"T" + uuid;
    t.DistributionProtocol = u"OGC:WMS";
    t.IsOpenData = u"true";
    return t;
}

// The Uuids in file order, so that a test can compare both the content and the order of a list.
std::vector<std::u16string> tlUuider(const fs::path& p)
{
    std::vector<cTjenesteInfo> v;
    EXPECT_TRUE(LesTjenesteInfo(p, v, true));
    std::vector<std::u16string> u;
    for (const auto& t : v)
        u.push_back(t.Uuid);
    return u;
}

} // namespace

TEST(Tjenesteliste, LinjeslutterBomOgUfullstendigPost)
{
    const fs::path m = tlMappe("les");
    struct Tilfelle {
        const char* navn;
        std::string innhold;
        size_t antall;
    };
    // The entry "femten" cuts the second entry just before its last line, "0", which leaves 8 + 7
    // lines. "sistUtenLinjeslutt" loses only the final CR LF, so its eighth line is still there
    // and the entry counts.
    const Tilfelle tilfeller[] = {
        {"crlf", tlPost("a") + tlPost("b"), 2},
        {"lf", tlPost("a", "\n") + tlPost("b", "\n"), 2},
        {"cr", tlPost("a", "\r") + tlPost("b", "\r"), 2},
        {"bom", "\xEF\xBB\xBF" + tlPost("a"), 1},
        // 15 lines: the second entry is dropped, the result stays true.
        {"femten", tlPost("a") + tlPost("b").substr(0, tlPost("b").rfind("0\r\n")), 1},
        {"sistUtenLinjeslutt", tlPost("a").substr(0, tlPost("a").size() - 2), 1},
    };
    for (const auto& t : tilfeller) {
        const fs::path p = m / (std::string(t.navn) + ".lst");
        tlSkriv(p, t.innhold);
        std::vector<cTjenesteInfo> v;
        ASSERT_TRUE(LesTjenesteInfo(p, v, true)) << t.navn;
        // Stops the test on a wrong count, since v[0] is read next.
        ASSERT_EQ(v.size(), t.antall) << t.navn;
        EXPECT_EQ(v[0].Uuid, u"a") << t.navn;
        EXPECT_EQ(v[0].GetCapabilitiesUrl, u"https://kart.example/a?") << t.navn;
    }
    // A byte-order mark later in the file is part of the text.
    tlSkriv(m / "bom2.lst", tlPost("a") + "\xEF\xBB\xBF" + tlPost("b"));
    std::vector<cTjenesteInfo> v;
    // Named without the ending: the reader adds ".lst" itself.
    ASSERT_TRUE(LesTjenesteInfo(m / "bom2", v, true));
    ASSERT_EQ(v.size(), 2u);
    // The literal is split because a "b" straight after \xFEFF would be read as one more hex
    // digit.
    EXPECT_EQ(v[1].Uuid, u"\xFEFF" u"b");
    // Without the clear flag the entries are appended.
    ASSERT_TRUE(LesTjenesteInfo(m / "bom2", v, false));
    EXPECT_EQ(v.size(), 4u);
}

TEST(Tjenesteliste, KatalogtallSomHeltall)
{
    const fs::path m = tlMappe("tall");
    // The number is read from the start of the line: leading white space is skipped, reading stops
    // at the first character that does not fit, and no digits gives 0. The empty text must still
    // count as the eighth line, or the entry would be dropped.
    const std::pair<std::string, int> tilfeller[] = {{"abc", 0}, {" 1", 1}, {"-3x", -3}, {"", 0}, {"+12", 12}};
    for (const auto& [tekst, tall] : tilfeller) {
        tlSkriv(m / "t.lst", tlPost("a", "\r\n", tekst));
        std::vector<cTjenesteInfo> v;
        ASSERT_TRUE(LesTjenesteInfo(m / "t.lst", v, true));
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].FraKatalog, tall) << tekst;
    }
}

TEST(Tjenesteliste, ManglendeFilLagesTom)
{
    const fs::path p = tlMappe("mangler") / "ny";
    // Starts with an entry, to show that the list is cleared even when there is no file to read.
    std::vector<cTjenesteInfo> v{tlInfo(u"x")};
    ASSERT_TRUE(LesTjenesteInfo(p, v, true));
    EXPECT_TRUE(v.empty());
    EXPECT_TRUE(fs::exists(p.string() + ".lst"));
}

TEST(Tjenesteliste, LinjeskiftITeksterBryterIkkeOppforingen)
{
    const fs::path p = tlMappe("skriv") / "liste.lst";
    std::vector<cTjenesteInfo> v{tlInfo(u"a"), tlInfo(u"b")};
    v[0].Abstract = u"To\nord";
    // CR LF becomes a single "/n", a lone LF also "/n" and a lone CR "/r". A break written as it
    // is would add a line and shift every field after it, in this entry and the next.
    v[0].Title = u"Tittel\r\nmed linjeskift";
    v[0].Organization = u"Org\rnavn";
    v[0].FraKatalog = 1;
    v[1].Title = u"Blåbær";
    ASSERT_TRUE(SkrivTjenesteInfo(p, v));
    // The caller's own list is changed by the writing, not only the file.
    EXPECT_EQ(v[0].Abstract, u"To/nord");
    const std::string fil = tlLes(p);
    EXPECT_EQ(fil.rfind("\xEF\xBB\xBF", 0), std::string::npos);
    // The empty line is the missing address: an empty field must still take its line, or the entry
    // would not have eight.
    EXPECT_NE(fil.find("a\r\nTittel/nmed linjeskift\r\nTo/nord\r\nOrg/rnavn\r\nOGC:WMS\r\n\r\ntrue\r\n1\r\n"),
              std::string::npos);
    // No file with the ending ".part" may be left after a successful write.
    EXPECT_FALSE(fs::exists(p.string() + ".part"));
    std::vector<cTjenesteInfo> lest;
    ASSERT_TRUE(LesTjenesteInfo(p, lest, true));
    ASSERT_EQ(lest.size(), 2u);
    EXPECT_EQ(lest[0].Abstract, u"To/nord");
    EXPECT_EQ(lest[0].FraKatalog, 1);
    EXPECT_EQ(lest[1].Uuid, u"b");
    EXPECT_EQ(lest[1].Title, u"Blåbær");
    EXPECT_TRUE(lest[1].Abstract.empty());
}

TEST(Tjenesteliste, OppstartFletterDenLeverteListen)
{
    const fs::path P = tlMappe("prog/KartTjenester/Param"), U = tlMappe("bruker");
    // The shipped list, the user's copy of the shipped list as last seen, and the list the user
    // edits. The merge needs the copy to tell an entry the user removed from one that is new.
    const fs::path pv = P / "TjenesterKartbilde.lst_standard", uv = U / "TjenesterKartbilde.lst_standard",
                   ul = U / "TjenesterKartbilde.lst";
    std::vector<cTjenesteInfo> levert{tlInfo(u"X"), tlInfo(u"A")};
    ASSERT_TRUE(SkrivTjenesteInfo(pv, levert));
    // First start: both copies made.
    OppdaterTjenesteliste(P, U);
    EXPECT_EQ(tlUuider(ul), (std::vector<std::u16string>{u"X", u"A"}));
    EXPECT_TRUE(fs::exists(uv));
    // The user adds an entry and removes A; an unchanged shipped list keeps it so.
    std::vector<cTjenesteInfo> egen{tlInfo(u"X"), tlInfo(u"Egen")};
    ASSERT_TRUE(SkrivTjenesteInfo(ul, egen));
    OppdaterTjenesteliste(P, U);
    EXPECT_EQ(tlUuider(ul), (std::vector<std::u16string>{u"X", u"Egen"}));
    // An update drops X and adds Y; A stays out (it is in both shipped lists).
    std::vector<cTjenesteInfo> ny{tlInfo(u"A"), tlInfo(u"Y")};
    ASSERT_TRUE(SkrivTjenesteInfo(pv, ny));
    // Moved 5 seconds ahead so that the shipped list is clearly newer than the copy; two writes
    // this close could otherwise get the same file time.
    fs::last_write_time(pv, fs::last_write_time(pv) + std::chrono::seconds(5));
    OppdaterTjenesteliste(P, U);
    // X was in the old shipped list and not in the new, so it goes. Y is only in the new, so it is
    // added last. Egen is in neither and is the user's own, so it stays.
    EXPECT_EQ(tlUuider(ul), (std::vector<std::u16string>{u"Egen", u"Y"}));
    // The copy now equals the new shipped list, ready to be compared with at the next start.
    EXPECT_EQ(tlLes(uv), tlLes(pv));
    // A PROFF folder beside the program chooses the other variant.
    EXPECT_EQ(TjenestelisteVariant(P), u"TjenesterKartbilde.lst_standard");
    // Two levels up from Param is "prog", where the PROFF folder is looked for. Its presence alone
    // changes the answer, as the folder is empty.
    fs::create_directories(P.parent_path().parent_path() / "PROFF");
    EXPECT_EQ(TjenestelisteVariant(P), u"TjenesterKartbilde.lst_proff");
}
