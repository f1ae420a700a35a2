// Character sets: the 8-bit tables checked byte by byte against the C
// library's iconv, round trips of all 256 bytes, the UTF-8 checks and coders.
#include <gtest/gtest.h>
#include <iconv.h>

#include <random>
#include <string>

#include "UT_Tegnsett.h"

namespace {

// One byte decoded by iconv into a code point; -1 when iconv does not know
// the set or refuses the byte.
int32_t iconvTegn(const char* sett, unsigned char byte)
{
    // UTF-32LE names the byte order, so iconv writes no byte order mark and one character is
    // exactly four bytes.
    iconv_t cd = iconv_open("UTF-32LE", sett);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return -1;
    char inn[1] = {static_cast<char>(byte)};
    unsigned char ut[8] = {};
    char* ip = inn;
    char* op = reinterpret_cast<char*>(ut);
    size_t il = 1, ol = sizeof ut;
    // There is room for two characters. One leaves ol at 4; none leaves 8 and two leave 0, and
    // both of these count as no answer.
    const size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1) || ol != 4)
        return -1;
    // Put together from the lowest byte up, so the result does not depend on the byte order of the
    // machine.
    return ut[0] | (ut[1] << 8) | (ut[2] << 16) | (ut[3] << 24);
}

// Asked before a comparison starts, since iconvTegn would otherwise answer -1 for each byte and
// the test would fail where it should be skipped.
bool iconvKjenner(const char* sett)
{
    iconv_t cd = iconv_open("UTF-32LE", sett);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

char16_t dekod(int16_t kode, unsigned char byte)
{
    // The byte is followed by a zero to make a text of one character. Byte 0 would make it empty,
    // which is why the loops over bytes begin at 1.
    const char inn[2] = {static_cast<char>(byte), 0};
    char16_t ut[2] = {};
    UT_TilUnicode(kode, inn, ut);
    return ut[0];
}

unsigned char kod(int16_t kode, char16_t tegn)
{
    const char16_t inn[2] = {tegn, 0};
    char ut[4] = {};
    UT_UnicodeTilTegnsett(kode, inn, ut, sizeof ut);
    // Gives the first byte alone, so it suits the sets with one byte per character. The cast keeps
    // 0xC6 from turning negative where char is signed.
    return static_cast<unsigned char>(ut[0]);
}

// Takes int values because 0xC3 in braces would be a narrowing error for a signed char. It also
// avoids string escapes, where "\xC3" followed by a letter a to f would be read as one longer
// number.
std::string bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int x : b)
        s.push_back(static_cast<char>(x));
    return s;
}

// The three lists hold the same letters in the same order, Æ Ø Å æ ø å: 0xC6, 0x92 and 0x5B are
// all Æ.
const unsigned char kAtteBokstaver[] = {0xC6, 0xD8, 0xC5, 0xE6, 0xF8, 0xE5};
const unsigned char kDosBokstaver[] = {0x92, 0x9D, 0x8F, 0x91, 0x9B, 0x86};
const unsigned char kSjuBokstaver[] = {0x5B, 0x5C, 0x5D, 0x7B, 0x7C, 0x7D};

bool blant(const unsigned char* liste, unsigned char b)
{
    // The pointer carries no length, so the six is fixed here; a list passed in must have at least
    // six bytes.
    for (int i = 0; i < 6; ++i)
        if (liste[i] == b)
            return true;
    return false;
}

TEST(Tegnsett, AtteBitsTabellenErIso8859_10MedFireUnntak)
{
    if (!iconvKjenner("ISO-8859-10"))
        GTEST_SKIP() << "iconv does not know ISO-8859-10";
    for (int b = 1; b < 256; ++b) {
        const char16_t vaar = dekod(TS_ISO8859, static_cast<unsigned char>(b));
        // At these four bytes the table goes its own way: ISO-8859-10 has Ņ and ņ at 0xD1 and
        // 0xF1, where Ń and ń are expected here. The rest must equal iconv's answer.
        switch (b) {
        case 0x9F: EXPECT_EQ(vaar, 0x0178); break;
        case 0xD1: EXPECT_EQ(vaar, 0x0143); break;
        case 0xF1: EXPECT_EQ(vaar, 0x0144); break;
        case 0xFF: EXPECT_EQ(vaar, 0x00FF); break;
        default: EXPECT_EQ(vaar, iconvTegn("ISO-8859-10", static_cast<unsigned char>(b))) << b;
        }
        // The lookup of a single byte and the set TS_DECM8 must give the same characters as
        // TS_ISO8859, for each byte.
        EXPECT_EQ(UT_TegnFra8bit(static_cast<unsigned char>(b)), vaar);
        EXPECT_EQ(dekod(TS_DECM8, static_cast<unsigned char>(b)), vaar);
    }
}

TEST(Tegnsett, RundturAlleByterIAtteBitsSett)
{
    for (int b = 1; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        EXPECT_EQ(kod(TS_ISO8859, dekod(TS_ISO8859, byte)), byte) << b;
        EXPECT_EQ(kod(TS_DECM8, dekod(TS_DECM8, byte)), byte) << b;
        // DOS: the 8-bit set's letters come back at their DOS places.
        const unsigned char dos = kod(TS_DOSN8, dekod(TS_DOSN8, byte));
        // Under the DOS set both 0x92 and 0xC6 decode to Æ, but Æ has one place when coded. So
        // 0xC6 comes back as 0x92, while 0x92 comes back as itself.
        if (blant(kAtteBokstaver, byte))
            EXPECT_TRUE(blant(kDosBokstaver, dos)) << b;
        else
            EXPECT_EQ(dos, byte) << b;
        // 7-bit: the 8-bit and DOS letters come back at their 7-bit places.
        for (int16_t kode : {TS_ND7, TS_DECN7}) {
            const unsigned char sju = kod(kode, dekod(kode, byte));
            // Here 0xC6 and 0x5B both decode to Æ, and Æ is coded as 0x5B. A DOS place such as
            // 0x92 takes the other branch and must come back unchanged.
            if (blant(kAtteBokstaver, byte))
                EXPECT_TRUE(blant(kSjuBokstaver, sju)) << b;
            else
                EXPECT_EQ(sju, byte) << b;
        }
    }
}

TEST(Tegnsett, DosSettetMotCp865)
{
    // GTEST_SKIP leaves the whole test, so the two checks at the end, which do not use iconv, are
    // left out as well.
    if (!iconvKjenner("IBM865"))
        GTEST_SKIP() << "iconv does not know IBM865";
    // ASCII and the six Norwegian letters are where CP865 has them.
    for (int b = 1; b < 0x80; ++b)
        EXPECT_EQ(dekod(TS_DOSN8, static_cast<unsigned char>(b)), iconvTegn("IBM865", static_cast<unsigned char>(b))) << b;
    // Above ASCII just these six bytes are held against CP865; the other high bytes are not
    // compared.
    for (unsigned char b : kDosBokstaver)
        EXPECT_EQ(dekod(TS_DOSN8, b), iconvTegn("IBM865", b)) << int(b);
    EXPECT_EQ(dekod(TS_DOSN8, 0x9B), u'ø');
    EXPECT_EQ(kod(TS_DOSN8, u'Å'), 0x8F);
}

TEST(Tegnsett, SjuBitsSettetMotIso646No)
{
    if (!iconvKjenner("ISO646-NO"))
        GTEST_SKIP() << "iconv does not know ISO646-NO";
    // All 7-bit bytes but 0x7E (overline in NS 4551, tilde here) agree.
    for (int b = 1; b < 0x7E; ++b)
        EXPECT_EQ(dekod(TS_ND7, static_cast<unsigned char>(b)), iconvTegn("ISO646-NO", static_cast<unsigned char>(b))) << b;
    // Written out by hand, so these hold without iconv's word for it. They also cover TS_DECN7,
    // which the loop does not touch, and 0x7E, where the loop stops.
    EXPECT_EQ(dekod(TS_ND7, 0x5B), u'Æ');
    EXPECT_EQ(dekod(TS_DECN7, 0x7D), u'å');
    EXPECT_EQ(dekod(TS_ND7, 0x7E), u'~');
}

TEST(Tegnsett, UkjenteTegnBlirSporsmaalstegn)
{
    // Ņ is in ISO-8859-10, but its place 0xD1 is held by Ń in this table, so it cannot be coded.
    EXPECT_EQ(kod(TS_ISO8859, 0x0145), '?');
    EXPECT_EQ(kod(TS_ISO8859, 0x20AC), '?');
    EXPECT_EQ(kod(TS_ISO8859, 0x009F), '?'); // 0x9F holds Ÿ
    EXPECT_EQ(kod(TS_ISO8859, 0x2015), 0xBD);
    EXPECT_EQ(dekod(TS_ISO8859, 0xD1), 0x0143);
}

TEST(Tegnsett, KonverterMellomAtteBitsSett)
{
    // The bracket at the end shows what the 7-bit step costs. It passes through the DOS set and
    // into TS_ND7 as 0x5B, but there 0x5B is also Æ, so on the way back it becomes 0xC6.
    const std::string atte = bytes({'A', 0xC6, 0xD8, 0xC5, 0xE6, 0xF8, 0xE5, '['});
    std::string t = atte;
    UT_KonverterTegnsett(TS_ISO8859, TS_DOSN8, t);
    EXPECT_EQ(t, bytes({'A', 0x92, 0x9D, 0x8F, 0x91, 0x9B, 0x86, '['}));
    UT_KonverterTegnsett(TS_DOSN8, TS_ND7, t);
    EXPECT_EQ(t, bytes({'A', 0x5B, 0x5C, 0x5D, 0x7B, 0x7C, 0x7D, '['}));
    // The text was made as TS_ND7 and is read as TS_DECN7; this works because the two have the
    // letters at the same places.
    UT_KonverterTegnsett(TS_DECN7, TS_DECM8, t);
    EXPECT_EQ(t, bytes({'A', 0xC6, 0xD8, 0xC5, 0xE6, 0xF8, 0xE5, 0xC6}));
    std::string u = atte;
    // With TS_UTF8 as target the bytes are left as they are: this routine does not make UTF-8, and
    // the caller must use the UTF-8 coder for that.
    UT_KonverterTegnsett(TS_ISO8859, TS_UTF8, u);
    EXPECT_EQ(u, atte);
    UT_KonverterTegnsett(TS_ISO8859, TS_DECM8, u);
    EXPECT_EQ(u, atte);
    // An array and not a pointer to the literal, since the text is changed in place. One byte
    // replaces one byte, so the length stays.
    char c[] = "\x92x";
    UT_KonverterTegnsett(TS_DOSN8, TS_ISO8859, c);
    EXPECT_EQ(std::string(c), "\xC6x");
}

TEST(Utf8, SjekkStottetSett)
{
    // 0 means plain ASCII or empty, 1 that each character beyond ASCII is in the supported set,
    // and -1 that the text is malformed or holds a character outside it. A byte order mark in
    // front is accepted and counts as 1.
    struct T {
        std::string tekst;
        int forventet;
    } tilfeller[] = {
        {bytes({0xC3, 0xA6}), 1},       // æ
        {bytes({0xC3, 0xA7}), -1},      // ç is not in the set
        {"abc", 0},
        {"", 0},
        {bytes({0xE2, 0x80, 0x94}), -1}, // em dash
        {bytes({0xE2, 0x80, 0x93}), 1},  // en dash
        {bytes({0xEF, 0xBB, 0xBF, 'a'}), 1},
        {bytes({'a', 0xC3}), -1},        // cut at the end
        {bytes({0xE2, 0x80}), -1},
        {bytes({0xE6}), -1},
        {bytes({0xCA, 0x92}), 1},        // ʒ
    };
    for (const auto& t : tilfeller)
        EXPECT_EQ(UT_SjekkUtf8(t.tekst), t.forventet) << t.tekst;
    EXPECT_EQ(UT_SjekkUtf8("\xC3\xA6"), 1);
    // The cast chooses the overload for char pointers; a null pointer is taken as an empty text.
    EXPECT_EQ(UT_SjekkUtf8(static_cast<const char*>(nullptr)), 0);
}

TEST(Utf8, ErUtf8)
{
    // True takes both well-formed UTF-8 and at least one character beyond ASCII, so false for
    // "abc" does not mean a fault. The supported set plays no part: ç is true here but gives -1
    // from UT_SjekkUtf8.
    struct T {
        std::string tekst;
        bool forventet;
    } tilfeller[] = {
        {bytes({0xC3, 0xA7}), true},
        {bytes({0xE6}), false},
        {"abc", false},
        {bytes({0xF0, 0x9F, 0x98, 0x80}), true},
        {bytes({0xC0, 0x80}), false},                         // overlong
        {bytes({0xE0, 0x80, 0x80}), false},                   // overlong
        {bytes({0xED, 0xA0, 0x80}), false},                   // lone surrogate
        {bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}), true},  // a pair as older files hold it
        {bytes({0xF0, 0x9F}), false},                         // cut
        {bytes({0xF4, 0x90, 0x80, 0x80}), false},             // beyond U+10FFFF
        {bytes({'a', 0xC3, 0xA6, 0xE2, 0x82, 0xAC}), true},
    };
    for (const auto& t : tilfeller)
        EXPECT_EQ(UT_ErUtf8(t.tekst), t.forventet) << t.tekst.size();
}

TEST(Utf8, Dekoding)
{
    std::u16string ut;
    UT_Utf8TilUnicode(bytes({'a', 0xF0, 0x9F, 0x98, 0x80, 0xC3, 0xA6}), ut);
    EXPECT_EQ(ut, u"a\U0001F600æ");
    // The six bytes are two surrogates coded one by one, D83D and DE00, and they join to one
    // character. The target still holds the last text, which must be replaced.
    UT_Utf8TilUnicode(bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}), ut);
    EXPECT_EQ(ut, u"\U0001F600");
    // 0xE6 promises three bytes, but b does not continue it. The lead alone becomes a question
    // mark and decoding goes on at b, so no readable character is lost.
    UT_Utf8TilUnicode(bytes({0xE6, 'b', 0xC3}), ut); // never past the end
    EXPECT_EQ(ut, u"?b?");
    UT_Utf8TilUnicode(bytes({0xC3, 'x'}), ut);       // a lead without continuation
    EXPECT_EQ(ut, u"?x");
    char16_t mal[8];
    UT_TilUnicode(TS_UTF8, "\xE2\x82\xAC!", mal);
    EXPECT_EQ(std::u16string(mal), u"€!");
    // The set is chosen from the content: 0xE6 alone is no UTF-8 and is read as 8-bit æ, while
    // 0xC3 0xA6 is read as UTF-8 æ.
    EXPECT_EQ(UT_DekodLinje(bytes({'B', 0xE6})), u"Bæ");
    EXPECT_EQ(UT_DekodLinje(bytes({'A', 0xC3, 0xA6})), u"Aæ");
}

TEST(Utf8, Koding)
{
    std::string ut;
    UT_UnicodeTilUtf8(u"\u20AC", ut);
    EXPECT_EQ(ut, bytes({0xE2, 0x82, 0xAC}));
    UT_UnicodeTilUtf8(u"\U0001F600", ut);
    EXPECT_EQ(ut, bytes({0xF0, 0x9F, 0x98, 0x80}));
    // A surrogate without its partner is coded as U+FFFD, three bytes. With the a that makes 4,
    // and UT_Utf8Lengde must count the same as the coder writes.
    const char16_t ensom[] = {0xD800, u'a', 0};
    UT_UnicodeTilUtf8(ensom, ut);
    EXPECT_EQ(ut, bytes({0xEF, 0xBF, 0xBD, 'a'}));
    EXPECT_EQ(UT_Utf8Lengde(ensom), 4u);
    EXPECT_EQ(UT_Utf8Lengde(u"a\U0001F600æ"), 7u);

    char mal[3];
    UT_UnicodeTilTegnsett(TS_UTF8, u"æ", mal, 3);
    EXPECT_EQ(std::string(mal), bytes({0xC3, 0xA6}));
    // The size counts the terminating zero. æ needs two bytes and the zero, so with 2 it does not
    // fit whole, and a question mark is written in place of half a character.
    char liten[2];
    UT_UnicodeTilTegnsett(TS_UTF8, u"æ", liten, 2);
    EXPECT_EQ(std::string(liten), "?");
    char ett[2];
    UT_UnicodeTilTegnsett(TS_ISO8859, u"æ", ett, 2);
    EXPECT_EQ(std::string(ett), "\xE6");
}

// The text as iconv codes it in UTF-8 (a fault when it cannot).
std::string iconvUtf8(iconv_t cd, const std::u16string& t)
{
    // One UTF-16 unit takes at most three bytes in UTF-8, so this is ample. The extra byte keeps
    // the buffer from being empty for an empty text.
    std::string ut(4 * t.size() + 1, '\0');
    // iconv takes a pointer to non-const input but does not write to it, so the const can be cast
    // away.
    char* ip = reinterpret_cast<char*>(const_cast<char16_t*>(t.data()));
    char* op = ut.data();
    size_t il = 2 * t.size(), ol = ut.size();
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and can be used just
    // in void functions.
    EXPECT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<size_t>(-1));
    ut.resize(ut.size() - ol);
    return ut;
}

// Runs of ASCII go over in one step: texts that begin, end and change in
// and out of them, against iconv.
TEST(Utf8, AsciiLopMotIconv)
{
    // Naming LE means no byte order mark is expected in the input. It matches char16_t in memory
    // on a little-endian machine, which these comparisons need.
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (const std::u16string t : {u"", u"a", u"..OBJTYPE Punkt", u"æ", u"æabc", u"abcæ", u"ab\U0001F600cd",
                                   u"\u20AC..navn \"Ålesund\" 5", u"x\u07FFy\u0800z\uFFFDw"}) {
        const std::string forventet = iconvUtf8(cd, t);
        // The old content must be gone afterwards, also for the empty text, where nothing is
        // written over it.
        std::string ut = "rest";
        UT_UnicodeTilUtf8(t, ut);
        EXPECT_EQ(ut, forventet) << forventet;
        EXPECT_EQ(UT_Utf8Lengde(t), forventet.size());
    }
    iconv_close(cd);
}

// ASCII goes over eight characters at a time: every length about a block
// or two, with one character that is not ASCII (or the last ASCII one) at
// every place in it, against iconv; the text written over is one that was
// longer.
TEST(Utf8, AsciiBlokkerMotIconv)
{
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // These stand on both sides of the borders between one, two and three bytes (0x7F and 0x80,
    // 0x7FF and 0x800). 0x100 and 0xFF80 have a low byte that looks different from the whole unit.
    const char16_t andre[] = {0x7F, 0x80, 0xFF, 0x100, 0x7FF, 0x800, 0xFF80, 0xFFFD};
    for (size_t lengde : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 33u}) {
        // The last round, with plass equal to lengde, puts no character in and so tests pure
        // ASCII.
        for (size_t plass = 0; plass <= lengde; ++plass) {
            for (const char16_t c : andre) {
                std::u16string t(lengde, u'a');
                // Gives characters from ! to z. As 7 and 90 have no common factor, the 33 places
                // at most all differ, so a block that is swapped or written twice shows.
                for (size_t i = 0; i < lengde; ++i)
                    t[i] = static_cast<char16_t>(u'!' + (i * 7) % 90);
                if (plass < lengde)
                    t[plass] = c;
                std::string forventet(4 * t.size() + 1, '\0');
                char* ip = reinterpret_cast<char*>(t.data());
                char* op = forventet.data();
                size_t il = 2 * t.size(), ol = forventet.size();
                ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<size_t>(-1));
                forventet.resize(forventet.size() - ol);
                // The longest result is 32 + 3 = 35 bytes, so the target must shrink in each round
                // and no x may remain.
                std::string ut(100, 'x');
                UT_UnicodeTilUtf8(t, ut);
                EXPECT_EQ(ut, forventet) << "lengde " << lengde << " plass " << plass << " tegn " << int(c);
            }
        }
    }
    iconv_close(cd);
}

// Appending keeps what the target holds, whatever its length (below and
// past the eight characters taken at a time), against iconv.
TEST(Utf8, LeggTilEtterTekstMotIconv)
{
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // The target starts empty, with 1, 13 or 2 bytes; the last is a whole æ, which must not be
    // touched.
    for (const std::string& foran : {std::string(), std::string("r"), std::string(13, 'x'), std::string("\xc3\xa6")}) {
        for (const std::u16string t : {u"", u"..OBJTYPE Punkt", u"0123456789abcdef\u00F8", u"\u00E6bc",
                                       u"ab\U0001F600cdefghijk", u"x\u07FFy\u0800z\uFFFDw"}) {
            std::string ut = foran;
            UT_LeggTilUtf8(t, ut);
            EXPECT_EQ(ut, foran + iconvUtf8(cd, t));
        }
    }
    iconv_close(cd);
    std::string ut = "ab";
    // A low surrogate without a high one before it, at the very end of the text; it too becomes
    // U+FFFD.
    const char16_t ensom[] = {u'c', 0xDC00, 0};
    UT_LeggTilUtf8(ensom, ut);
    EXPECT_EQ(ut, "abc\xef\xbf\xbd");
}

// Random texts of the whole Unicode range: our coder against iconv's, and back.
TEST(Utf8, TilfeldigeTeksterMotIconv)
{
    std::mt19937 rng(7);
    // Starts at 1, so no zero ends up inside a text.
    std::uniform_int_distribution<uint32_t> cp(1, 0x10FFFF);
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (int runde = 0; runde < 200; ++runde) {
        std::u16string t;
        for (int i = 0; i < 20; ++i) {
            uint32_t c = cp(rng);
            // iconv refuses lone surrogates, so code points in that range are swapped for U+FFFD
            // before the comparison.
            if (c >= 0xD800 && c <= 0xDFFF)
                c = 0xFFFD;
            if (c >= 0x10000) {
                // Splits into a surrogate pair. 0x1F600 less 0x10000 is 0xF600; its upper ten bits
                // 0x3D give 0xD83D, and its lower ten bits 0x200 give 0xDE00.
                c -= 0x10000;
                t.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
                t.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
            } else {
                t.push_back(static_cast<char16_t>(c));
            }
        }
        std::string vaar;
        UT_UnicodeTilUtf8(t, vaar);
        std::string deres(t.size() * 4, '\0');
        char* ip = reinterpret_cast<char*>(t.data());
        char* op = deres.data();
        size_t il = t.size() * 2, ol = deres.size();
        ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<size_t>(-1));
        deres.resize(deres.size() - ol);
        EXPECT_EQ(vaar, deres);
        EXPECT_EQ(UT_Utf8Lengde(t), vaar.size());
        // Needs a character beyond ASCII in the text. With 20 draws from over a million code
        // points, a text of ASCII alone is out of the question in practice.
        EXPECT_TRUE(UT_ErUtf8(vaar));
        std::u16string tilbake;
        UT_Utf8TilUnicode(vaar, tilbake);
        EXPECT_EQ(tilbake, t);
    }
    iconv_close(cd);
}

} // namespace
