#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Folders.h"
#include "PV_TekstStrom.h"
#include "PV_Tilstand.h"
#include "Utf.h"

namespace fs = std::filesystem;
using namespace pruvik;

namespace {

class PruvikTekstStrom : public ::testing::Test {
protected:
    void SetUp() override { mappe_ = plat::makeTempFolder("pvstrom"); }
    void TearDown() override { fs::remove_all(mappe_); }
    Strom aapne(const std::string& bytes, const char* navn = "data.sos", int16_t tegnsett = 5) {
        std::ofstream(mappe_ / navn, std::ios::binary) << bytes;
        auto s = qc_stromAapne(plat::fromUtf8((mappe_ / navn).string()), &qc_tegnTabell(tegnsett));
        EXPECT_TRUE(s);
        return s;
    }
    Strom aapneZozo(const std::string& bytes, const char* navn, int16_t tegnsett = 8) {
        std::ofstream(mappe_ / navn, std::ios::binary) << bytes;
        auto s = qc_stromAapneZozo(plat::fromUtf8((mappe_ / navn).string()));
        EXPECT_TRUE(s);
        if (s)
            s->tabell = &qc_tegnTabell(tegnsett);
        return s;
    }
    std::vector<std::u16string> alleOrd(TekstStrom& s) {
        std::vector<std::u16string> ut;
        while (auto o = qc_nesteOrd(s))
            ut.push_back(o->tekst);
        return ut;
    }
    fs::path mappe_;
};

TEST_F(PruvikTekstStrom, TokensOfAGroup) {
    auto s = aapne(".PUNKT 1:\r\n..OBJTYPE\tFastmerke ! kommentar\r\n! mer\r\n"
                   "..n\xF8 'a b' \"C d\" (1 2\r\n 3)\r\n..NAVN abc\n");
    const std::vector<std::u16string> ventet = {
        u".PUNKT", u"1:", u"..OBJTYPE", u"Fastmerke", u"..NØ", u"'a b'", u"\"C d\"",
        u"(1 2\r\n 3)", u"..NAVN", u"abc"};
    EXPECT_EQ(alleOrd(*s), ventet);
    // The tab between tokens is no illegal character.
    EXPECT_EQ(s->antallUlovlige, 0);
    EXPECT_EQ(s->linjenr, 7);
}

TEST_F(PruvikTekstStrom, NamesAndKinds) {
    auto s = aapne("..nivaa 12\n");
    auto o = qc_nesteOrd(*s);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->type, 1);
    EXPECT_EQ(o->nivaa, 2);
    EXPECT_EQ(o->tekst, u"..NIVAA");
    o = qc_nesteOrd(*s);
    EXPECT_EQ(o->type, 2);
    EXPECT_FALSE(qc_nesteOrd(*s));
}

TEST_F(PruvikTekstStrom, IllegalCharactersAreLoggedWithTheirPlace) {
    // A tab inside parentheses is illegal; "~" in the middle of a token too,
    // but not as a token's first character.
    auto s = aapne("..REF (:1\t:2)\nab~c ~x\n");
    auto ord = alleOrd(*s);
    ASSERT_EQ(ord.size(), 4u);
    EXPECT_EQ(ord[2], u"ab");   // the illegal character ends the text
    EXPECT_EQ(ord[3], u"");
    ASSERT_EQ(s->antallUlovlige, 2);
    EXPECT_EQ(s->ulovlige[0].tegn, u'\t');
    EXPECT_EQ(s->ulovlige[0].linje, 1);
    EXPECT_EQ(s->ulovlige[0].posisjon, 10);
    EXPECT_EQ(s->ulovlige[1].tegn, u'~');
    EXPECT_EQ(s->ulovlige[1].linje, 2);
    EXPECT_EQ(s->ulovlige[1].posisjon, 3);
}

TEST_F(PruvikTekstStrom, LongLinesAndManyIllegalCharacters) {
    std::string tekst = std::string(2047, 'a') + "\n" + std::string(2048, 'b') + "\n";
    for (int i = 0; i < 35; ++i)
        tekst += "x~ ";
    auto s = aapne(tekst);
    alleOrd(*s);
    EXPECT_EQ(s->forsteLangeLinje, 2);
    EXPECT_EQ(s->antallUlovlige, 35);
    EXPECT_EQ(s->ulovlige[29].linje, 3);
}

// Tokens of every length across the stream's blocks of the file, with
// illegal characters in them: the tokens, their starts and the logged
// places as a plain split of the bytes gives them, and a token read again
// from a place far back.
TEST_F(PruvikTekstStrom, TokensAcrossTheBlocksOfTheFile) {
    std::string tekst;
    struct Ventet {
        std::u16string ord;
        int64_t start;
    };
    std::vector<Ventet> ventet;
    std::vector<std::pair<int64_t, int64_t>> ulovlige;   // line, place in the line
    int64_t linje = 1, linjeStart = 0;
    int32_t antallUlovlige = 0;
    for (int i = 0; tekst.size() < 300000; ++i) {
        const size_t lengde = 1 + static_cast<size_t>((i * 7919) % 97);
        std::string ord(lengde, static_cast<char>('a' + i % 26));
        std::u16string lest(ord.begin(), ord.end());
        if (i % 13 == 5) {
            const size_t p = lengde / 2;
            ord[p] = '~';
            lest.resize(p);
            // A token's first character is not looked at.
            antallUlovlige += p > 0 ? 1 : 0;
            if (p > 0 && ulovlige.size() < MAKS_ULOVLIGE_LOGGET)
                ulovlige.emplace_back(linje, static_cast<int64_t>(tekst.size() + p + 1) - linjeStart);
        }
        ventet.push_back({lest, static_cast<int64_t>(tekst.size())});
        tekst += ord;
        if (i % 5 == 4) {
            tekst += "\r\n";
            ++linje;
            linjeStart = static_cast<int64_t>(tekst.size());
        } else {
            tekst += i % 3 ? " " : "\t ";
        }
    }
    auto s = aapne(tekst);
    OrdType o;
    size_t i = 0;
    for (; qc_nesteOrd(*s, o); ++i) {
        ASSERT_LT(i, ventet.size());
        ASSERT_EQ(o.tekst, ventet[i].ord) << i;
        ASSERT_EQ(s->ordStart, ventet[i].start) << i;
    }
    EXPECT_EQ(i, ventet.size());
    EXPECT_EQ(s->linjenr, linje);
    EXPECT_EQ(s->antallUlovlige, antallUlovlige);
    for (size_t u = 0; u < ulovlige.size(); ++u) {
        EXPECT_EQ(s->ulovlige[u].linje, ulovlige[u].first) << u;
        EXPECT_EQ(s->ulovlige[u].posisjon, ulovlige[u].second) << u;
    }
    for (size_t k : {ventet.size() / 3, ventet.size() - 1, size_t{0}}) {
        qc_stromSettPos(*s, ventet[k].start);
        ASSERT_TRUE(qc_nesteOrd(*s, o));
        EXPECT_EQ(o.tekst, ventet[k].ord) << k;
    }
}

// Plain ASCII reads the same through the block (8-bit text) as through the
// decoder, character by character: tokens, their starts, lines, the long
// line and the illegal characters, with comments, quotes, parentheses and
// the names-only reading.
TEST_F(PruvikTekstStrom, BlockReadingAsCharacterReading) {
    std::string tekst;
    for (int i = 0; tekst.size() < 200000; ++i) {
        switch (i % 11) {
        case 0: tekst += ".KURVE " + std::to_string(i) + ":\r\n"; break;
        case 1: tekst += "..OBJTYPE Veg ! en kommentar\r\n! en linje til\r\n"; break;
        case 2: tekst += "..NAVN \"to ord\" 'og to' x\\y\n"; break;
        case 3: tekst += "..REF (:1 :2\r\n :3)\r\n"; break;
        case 4: tekst += "..n\x7e" + std::string(static_cast<size_t>(i % 300), 'x') + "\t\v\f "; break;
        case 5: tekst += std::string(2100, 'y') + "\n"; break;
        case 6: tekst += "ab~c ~x " + std::to_string(i * 37) + " "; break;
        default: tekst += "..N\xD8\r\n" + std::to_string(6600000 + i) + " " + std::to_string(300000 + i) + "\r\n"; break;
        }
    }
    for (bool bareNavn : {false, true}) {
        auto blokk = aapne(tekst, "blokk.sos", 6);
        auto tegn = aapne(tekst, "tegn.sos", 6);
        tegn->utf8 = true;
        OrdType a, b;
        size_t n = 0;
        for (;; ++n) {
            const bool fa = qc_nesteOrd(*blokk, a, bareNavn);
            const bool fb = qc_nesteOrd(*tegn, b, bareNavn);
            ASSERT_EQ(fa, fb) << n;
            if (!fa)
                break;
            ASSERT_EQ(a.tekst, b.tekst) << n;
            ASSERT_EQ(a.type, b.type) << n;
            ASSERT_EQ(a.nivaa, b.nivaa) << n;
            ASSERT_EQ(blokk->ordStart, tegn->ordStart) << n;
            ASSERT_EQ(blokk->posisjon, tegn->posisjon) << n;
            ASSERT_EQ(blokk->linjenr, tegn->linjenr) << n;
        }
        EXPECT_GT(n, 2000u);
        EXPECT_EQ(blokk->forsteLangeLinje, tegn->forsteLangeLinje);
        ASSERT_EQ(blokk->antallUlovlige, tegn->antallUlovlige);
        EXPECT_GT(blokk->antallUlovlige, MAKS_ULOVLIGE_LOGGET);
        for (int u = 0; u < MAKS_ULOVLIGE_LOGGET; ++u) {
            EXPECT_EQ(blokk->ulovlige[u].tegn, tegn->ulovlige[u].tegn) << u;
            EXPECT_EQ(blokk->ulovlige[u].linje, tegn->ulovlige[u].linje) << u;
            EXPECT_EQ(blokk->ulovlige[u].posisjon, tegn->ulovlige[u].posisjon) << u;
        }
    }
}

// The quick token of 8-bit text reads as the token reader reads the rest of a
// token, and alike under tables that differ in a byte the text does not
// hold: over every byte, tokens short and long, names and values, and the
// library's tables and one of the test's own.
TEST_F(PruvikTekstStrom, QuickTokensAsTheTokenReader) {
    std::string tekst;
    uint32_t x = 2024;
    auto tall = [&x](uint32_t n) {
        x = x * 1664525u + 1013904223u;
        return (x >> 8) % n;
    };
    const std::string skille[] = {" ", "\n", "\r\n", "\t", "  ", "\n\n"};
    while (tekst.size() < 400000) {
        const uint32_t art = tall(10);
        const size_t lengde = art < 6 ? 1 + tall(20) : art < 9 ? 1 + tall(140) : 120 + tall(20);
        std::string ord;
        for (size_t k = 0; k < lengde; ++k) {
            const uint32_t b = tall(100) < 85 ? 0x21 + tall(0x5A - 0x21 + 1) : tall(256);
            // Blanks end a token; the rest of the bytes may stand anywhere in one.
            // No 'Z' either: a table that differs from another in it alone
            // reads the text the same.
            ord += static_cast<char>(b == ' ' || (b >= 9 && b <= 13) || b == 'Z' ? 'x' : b);
        }
        if (art == 1)
            ord = ".." + ord;
        tekst += ord + skille[tall(std::size(skille))];
    }
    Tegntabell egen = qc_tegnTabell(5);
    egen['5'] = 'X';
    egen['7'] = 0;
    std::vector<const Tegntabell*> tabeller = {&definisjonsTabell(), &egen};
    for (int16_t k = 0; k <= 8; ++k)
        tabeller.push_back(&qc_tegnTabell(k));
    for (const Tegntabell* tab : tabeller) {
        auto rask = aapne(tekst, "rask.sos");
        auto hel = aapne(tekst, "hel.sos");
        auto enkelt = aapne(tekst, "enkelt.sos");
        Tegntabell annen = *tab;
        annen['Z'] = annen['Z'] == 'Y' ? 'X' : 'Y';
        rask->tabell = hel->tabell = tab;
        enkelt->tabell = &annen;
        OrdType o, e;
        std::u16string ord;
        size_t n = 0;
        for (;; ++n) {
            const bool fa = qc_nesteOrd(*rask, o);
            const bool fb = qc_lesOrd(*hel, ord) > 0;
            ASSERT_EQ(fa, fb) << n;
            ASSERT_EQ(qc_nesteOrd(*enkelt, e), fa) << n;
            if (!fa)
                break;
            ASSERT_EQ(o.tekst, e.tekst) << n;
            ASSERT_EQ(rask->posisjon, enkelt->posisjon) << n;
            // A name's character without a capital stays in the quick text as
            // 0 (see below), where the token reader ends the text.
            std::u16string_view t = o.tekst;
            if (o.type == 1)
                t = t.substr(0, t.find(char16_t(0)));
            ASSERT_EQ(t, ord) << n;
            ASSERT_EQ(rask->posisjon, hel->posisjon) << n;
            ASSERT_EQ(rask->linjenr, hel->linjenr) << n;
            ASSERT_EQ(rask->antallUlovlige, hel->antallUlovlige) << n;
        }
        EXPECT_GT(n, 5000u);
        for (int u = 0; u < MAKS_ULOVLIGE_LOGGET; ++u) {
            EXPECT_EQ(rask->ulovlige[u].tegn, hel->ulovlige[u].tegn) << u;
            EXPECT_EQ(rask->ulovlige[u].linje, hel->ulovlige[u].linje) << u;
            EXPECT_EQ(rask->ulovlige[u].posisjon, hel->ulovlige[u].posisjon) << u;
        }
    }
}

// A name's character without a capital in the table reads as 0 and stays in
// the 8-bit text, whether the name is short and read whole from the block or
// long and read the whole way, at a block's end too.
TEST_F(PruvikTekstStrom, NameCharacterWithoutCapitalStaysInTheText) {
    const std::string lang(200, 'c');
    std::string tekst = "..a\\b x\\y ..a\\b" + lang + " ";
    tekst += std::string(65536 - tekst.size() - 3, ' ') + "..a\\b\n";
    auto s = aapne(tekst, "data.sos", 6);
    const std::u16string navn = std::u16string(u"..A") + char16_t(0) + u"B";
    const std::vector<std::u16string> ventet = {navn, u"x\\y", navn + std::u16string(200, u'C'), navn};
    EXPECT_EQ(alleOrd(*s), ventet);
    EXPECT_EQ(s->antallUlovlige, 0);
}

TEST_F(PruvikTekstStrom, Utf8WithByteOrderMark) {
    auto s = aapneZozo("\xEF\xBB\xBF.HODE\n..N\xC3\x98 1 2\n", "a.Sos");
    auto o = qc_nesteOrd(*s);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->tekst, u".HODE");
    EXPECT_EQ(o->type, 1);
    EXPECT_EQ(s->posisjon, 8);
    EXPECT_EQ(qc_nesteOrd(*s)->tekst, u"..NØ");
    EXPECT_TRUE(s->utf8Funnet);
    // Read as 8-bit text the mark is three characters before the name.
    auto s2 = aapne("\xEF\xBB\xBF.HODE\n", "b.sos", 7);
    auto o2 = qc_nesteOrd(*s2);
    EXPECT_EQ(o2->type, 1);
    EXPECT_EQ(o2->nivaa, 1);
    // Only the head's name after the mark makes a name of it.
    for (const char* annen : {"\xEF\xBB\xBF.HODEN\n", "\xEF\xBB\xBF.PUNKT\n", "\xEF\xBB\xBF.HOD\n"}) {
        auto s3 = aapne(annen, "c.sos", 7);
        auto o3 = qc_nesteOrd(*s3);
        ASSERT_TRUE(o3) << annen;
        EXPECT_EQ(o3->type, 2) << annen;
    }
}

// The character set is decided from the raw bytes before the head is read.
TEST_F(PruvikTekstStrom, Utf8DecidedByARawProbe) {
    const struct {
        const char* start;
        bool utf8;
    } tilfeller[] = {
        {"\xEF\xBB\xBF.HODE\n..TEGNSETT ISO8859-10\n", true},
        {".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n", true},
        {".hode\n! UTF-8 i kommentar\n..tegnsett\tutf-8\n", true},
        {".HODE\n..TEGNSETT ISO8859-10\n..NAVN UTF-8\n", false},
        {".HODE\n..NAVN x\n.PUNKT 1:\n..TEGNSETT UTF-8\n", false},
        {".HODE\n! ..TEGNSETT UTF-8\n..TEGNSETT ANSI\n", false},
        {"", false},
    };
    for (const auto& t : tilfeller)
        EXPECT_EQ(qc_erUtf8Zozo(t.start), t.utf8) << t.start;
}

TEST_F(PruvikTekstStrom, IllegalCharactersAreLoggedWhileDecoding) {
    // A tab inside a reference is illegal in UTF-8 files as in 8-bit ones.
    const std::string tekst = ".HODE\n..TEGNSETT UTF-8\n..REF (:1\t:2)\n..NAVN \xC3\x98x\n";
    auto s = aapneZozo(tekst, "u.sos");
    auto ord = alleOrd(*s);
    EXPECT_TRUE(s->utf8Funnet);
    ASSERT_EQ(s->antallUlovlige, 1);
    EXPECT_EQ(s->ulovlige[0].tegn, u'\t');
    EXPECT_EQ(s->ulovlige[0].linje, 3);
    EXPECT_EQ(ord.back(), u"Øx");
}

TEST_F(PruvikTekstStrom, AFullTokenLeavesTheNextCharacterToTheNextToken) {
    for (const std::string& start : {std::string(), std::string("("), std::string("'")}) {
        const std::string lang = start + std::string(MAKS_ORD - start.size(), 'a');
        auto s = aapne(lang + "X b\n");
        auto ord = alleOrd(*s);
        ASSERT_EQ(ord.size(), 3u) << start;
        EXPECT_EQ(ord[0].size(), MAKS_ORD);
        EXPECT_EQ(ord[1], u"X");
        EXPECT_EQ(ord[2], u"b");
    }
}

// The walk to the possible names gives what the names-only reading gives
// token by token: every group's name and every token whose
// reading reached the line asked for, with the stream's state after each;
// at the end the lines, the long line and the illegal characters. On texts
// of every kind of start, illegal characters first and inside, long tokens,
// lines past several multiples of 10000 and blocks of the file, in three
// character sets, 8-bit and decoded.
TEST_F(PruvikTekstStrom, PassingToThePossibleNamesAsTokenByToken) {
    constexpr int64_t STEG = 10000;
    const std::string biter[] = {
        ".KURVE", "..OBJTYPE", "...KP", "1:", "6600012", "-12.5", "Grense", "ab~c", "~x", "a^b",
        "x\x01y", "\xEF\xBB\xBF.HODE", "\xEF", "\xEFx", "! kommentar", "!", "!x", "\"to ord\"",
        "'og to'", "\"uten slutt", "(1 2\n 3)", "(a\tb)", "()", ".", "..", "\xD8\xF8", "[]{}", "\\",
        "..a~b^c", "...x\x01", ".k~", "..\xEF", "\xEF..", "660001234~5", "ABCDEFGHIJKLMNOP\x01Q~",
        "12345678\xD8", "1234567", "A1B2C3D4E5F6G7H8I9",
        std::string(MAKS_ORD, 'z') + ".NAVN", std::string(MAKS_ORD + 3, 'q'), std::string(2100, 'y'),
    };
    const std::string blanke[] = {" ", "\n", "\r\n", "\t", " \v\f ", "\n\n\n"};
    uint32_t fro = 12345;
    auto tilfeldig = [&fro](uint32_t n) {
        fro = fro * 1103515245u + 12345u;
        return (fro >> 8) % n;
    };
    std::vector<std::string> tekster;
    for (int lengde : {0, 1, 40, 3000, 30000}) {
        std::string t;
        for (int i = 0; i < lengde; ++i) {
            // Mostly short plain tokens, as a file is.
            const uint32_t k = tilfeldig(10) < 7 ? 3 + tilfeldig(5) : tilfeldig(std::size(biter) - (i % 50 ? 3 : 0));
            t += biter[k];
            t += tilfeldig(4) ? blanke[0] : blanke[tilfeldig(std::size(blanke))];
        }
        tekster.push_back(t);
        tekster.push_back(t.empty() ? t : t.substr(0, t.size() - 1));
    }
    // Lines alone past the multiples, with plain tokens between.
    std::string linjer;
    for (int i = 0; i < 3 * STEG + 7; ++i)
        linjer += i % 7 ? std::to_string(i) + " " + std::to_string(i * 3) + "\n" : ".KURVE " + std::to_string(i) + ":\n";
    tekster.push_back(linjer);
    // And lines of names below a group's, one of which reaches each multiple.
    std::string navn;
    for (int i = 0; i < 3 * STEG + 7; ++i)
        navn += i % 3 ? "..N\xD8 " + std::to_string(i) + "\n" : ".KURVE " + std::to_string(i) + ":\n";
    tekster.push_back(navn);
    tekster.push_back(std::string(2 * STEG + 1, '\n') + "x");

    struct Tilstand {
        bool funnet;
        OrdType o;
        int64_t ordStart, posisjon, linjenr, linjeStart;
        bool operator==(const Tilstand& a) const {
            return funnet == a.funnet && o.type == a.o.type && o.nivaa == a.o.nivaa && o.tekst == a.o.tekst &&
                   ordStart == a.ordStart && posisjon == a.posisjon && linjenr == a.linjenr &&
                   linjeStart == a.linjeStart;
        }
    };
    auto tilstand = [](bool f, const OrdType& o, const TekstStrom& s) {
        return Tilstand{f, o, s.ordStart, s.posisjon, s.linjenr, s.linjeStart};
    };
    size_t nr = 0;
    for (const auto& tekst : tekster) {
        for (int16_t tegnsett : {5, 2, 8}) {
            for (bool utf8 : {false, true}) {
                auto a = aapne(tekst, "a.sos", tegnsett);
                auto b = aapne(tekst, "b.sos", tegnsett);
                a->utf8 = b->utf8 = utf8;
                // The names-only reading token by token, with what the walk must give.
                std::vector<Tilstand> alle;
                std::vector<bool> maa;
                OrdType o;
                for (int64_t foer = a->linjenr;; foer = a->linjenr) {
                    const bool f = qc_nesteOrd(*a, o, true);
                    alle.push_back(tilstand(f, o, *a));
                    maa.push_back(!f || (o.type == 1 && o.nivaa == 1) || a->linjenr / STEG != foer / STEG);
                    if (!f)
                        break;
                }
                std::vector<Tilstand> fikk;
                for (;;) {
                    const bool f = qc_nesteMuligeNavn(*b, o, (b->linjenr / STEG + 1) * STEG);
                    fikk.push_back(tilstand(f, o, *b));
                    if (!f)
                        break;
                }
                const std::string hva = "text " + std::to_string(nr) + " set " + std::to_string(tegnsett) +
                                        (utf8 ? " decoded" : "");
                // Each token given is the one read there; none passed had to be given.
                size_t i = 0;
                for (size_t j = 0; j < fikk.size(); ++j, ++i) {
                    for (; i < alle.size() && (alle[i].posisjon != fikk[j].posisjon || alle[i].funnet != fikk[j].funnet); ++i)
                        ASSERT_FALSE(maa[i]) << hva << ", token " << i;
                    ASSERT_LT(i, alle.size()) << hva << ", given " << j;
                    ASSERT_TRUE(fikk[j] == alle[i]) << hva << ", token " << i;
                }
                EXPECT_EQ(i, alle.size()) << hva;
                EXPECT_EQ(b->forsteLangeLinje, a->forsteLangeLinje) << hva;
                ASSERT_EQ(b->antallUlovlige, a->antallUlovlige) << hva;
                for (int u = 0; u < MAKS_ULOVLIGE_LOGGET; ++u) {
                    EXPECT_EQ(b->ulovlige[u].tegn, a->ulovlige[u].tegn) << hva << ", " << u;
                    EXPECT_EQ(b->ulovlige[u].linje, a->ulovlige[u].linje) << hva << ", " << u;
                    EXPECT_EQ(b->ulovlige[u].posisjon, a->ulovlige[u].posisjon) << hva << ", " << u;
                }
            }
        }
        ++nr;
    }
    // The texts do hold what the walk passes and what it gives.
    EXPECT_GT(tekster[8].size(), 2 * 65536u);
}

TEST_F(PruvikTekstStrom, CharacterSetGuess) {
    struct Tilfelle {
        std::string tekst;
        int16_t iBruk;
        int16_t ventet;
    };
    const Tilfelle tilfeller[] = {
        {".HODE\n..NAVN abc\n", 5, 0},
        {".HODE\n..N\xD8 1 2\n", 5, 5},
        {".HODE\n..N\xD8 1 2\n", 7, 7},
        {"! \xD8 i kommentar\n..N\x9D 1 2\n", 5, 1},
        {"..N\\ 1 2\n", 4, 4},
        {"..N\\ 1 2\n", 2, 2},
        {"..N\\ 1 2\n", 5, 0},
        {std::string(11, '\x01') + "\xD8", 5, 0},
        {std::string(10, '\x01') + "\xD8", 5, 5},
    };
    int i = 0;
    for (const auto& t : tilfeller) {
        auto s = aapne(t.tekst, ("g" + std::to_string(i++) + ".sos").c_str(), t.iBruk);
        EXPECT_EQ(qc_gjettTegnsett(*s, 10, t.iBruk), t.ventet) << t.tekst;
        EXPECT_EQ(s->posisjon, 0);
    }
}

TEST_F(PruvikTekstStrom, FindGroupLeavesTheStreamAtTheNext) {
    auto s = aapne(".DEF\n..A 1\n.KODE ..B\n..C 2\n.KODE ..D\n");
    std::vector<std::u16string> liste;
    int64_t pos = -1;
    ASSERT_TRUE(qc_finnGruppe(*s, u".KODE", liste, pos));
    EXPECT_EQ(pos, 11);
    EXPECT_EQ(liste, (std::vector<std::u16string>{u".KODE", u"..B", u"..C", u"2"}));
    EXPECT_EQ(qc_nesteOrd(*s)->tekst, u".KODE");
}

TEST_F(PruvikTekstStrom, UpperCase) {
    std::u16string t = u"abcæøå-x";
    EXPECT_EQ(qc_versaler(t), u"ABCÆØÅ-X");
}

TEST_F(PruvikTekstStrom, MissingFileGivesNoStream) {
    EXPECT_FALSE(qc_stromAapne(plat::fromUtf8((mappe_ / "mangler.sos").string())));
}

} // namespace
