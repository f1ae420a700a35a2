/*
 * Works on zero-terminated UTF-16 buffers, string views and a few 8-bit texts: blank handling,
 * case, search, trimming, quoting, splitting into words and fitting into fixed-width fields.
 * Functions that write into a caller's buffer take its size in units, terminator included, and cut
 * the text to fit or report a failure. UT_ErBlank is the shared definition of a blank, and the
 * case-blind comparisons fold both sides with UT_StorBokstav. The word and field readers keep no
 * state: each call returns a code for what ended the piece and hands back the position to pass as
 * the next start.
 */
#include "UT_Tekst.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <locale.h>

#include "UT_Format.h"
#include "UT_Tegnsett.h"

// Counts units, not characters, so a surrogate pair counts as two. Null counts as empty, which
// UT_TilFelt relies on.
size_t UT_Lengde(const char16_t* tekst)
{
    if (!tekst)
        return 0;
    size_t n = 0;
    while (tekst[n])
        ++n;
    return n;
}

namespace {

// Replaces tabs outside quotes and stops for good at a "!" that begins a word, leaving the rest of
// the line as it is. A quote opened by one kind is closed only by the same kind; an unclosed one
// protects everything to the end.
template <class C>
void tabSomBlank(C* linje, size_t lengde)
{
    C sitat = 0;
    bool ordStart = true;
    for (size_t i = 0; i < lengde; ++i) {
        const C c = linje[i];
        if (sitat) {
            if (c == sitat)
                sitat = 0;
        } else if (c == C('!') && ordStart) {
            return;
        } else if (c == C('"') || c == C('\'')) {
            sitat = c;
        } else if (c == C('\t')) {
            linje[i] = C(' ');
        }
        // Tested after the replacement, so a "!" right after a former tab also counts as beginning
        // a word. In "a!b" the "!" follows a letter and the scan goes on.
        ordStart = !sitat && (linje[i] == C(' '));
    }
}

} // namespace

void UT_TabSomBlank(char16_t* linje, size_t lengde)
{
    tabSomBlank(linje, lengde);
}

void UT_TabSomBlank(std::string& linje)
{
    tabSomBlank(linje.data(), linje.size());
}

// Covers the ASCII white space and the Unicode spaces from U+1680 up. The no-break spaces U+00A0
// and U+2007 are not blanks, so they survive trimming and do not end a word.
bool UT_ErBlank(char16_t c)
{
    if (c == u' ' || (c >= 9 && c <= 13))
        return true;
    if (c < 0x1680)
        return false;
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A && c != 0x2007) || c == 0x2028 ||
           c == 0x2029 || c == 0x205F || c == 0x3000;
}

int UT_ErBlank8bit(unsigned char c)
{
    return (c >= 9 && c <= 13) || c == 32 ? 1 : 0;
}

// Returns 1 when the text was cut or there is no room at all, 0 when all of it was copied. A null
// source gives an empty target and 0.
int UT_KopierTekst(char16_t* mal, const char16_t* kilde, size_t malStorrelse)
{
    if (!mal || malStorrelse == 0)
        return 1;
    if (!kilde) {
        mal[0] = 0;
        return 0;
    }
    size_t i = 0;
    for (; i + 1 < malStorrelse && kilde[i]; ++i)
        mal[i] = kilde[i];
    mal[i] = 0;
    // The unit after the last one copied tells whether anything was left: "abcd" into 4 units
    // stores "abc", and "d" gives 1.
    return kilde[i] ? 1 : 0;
}

// True only when the whole source fitted. When it did not, the part that fits has still been
// appended and terminated. A null source appends nothing and counts as success.
bool UT_TilfoyTekst(char16_t* mal, const char16_t* kilde, size_t malStorrelse)
{
    if (!mal || malStorrelse == 0)
        return false;
    size_t l = 0;
    while (l < malStorrelse && mal[l])
        ++l;
    if (l == malStorrelse)
        return false; // not terminated within its size
    if (!kilde)
        return true;
    return UT_KopierTekst(mal + l, kilde, malStorrelse - l) == 0;
}

char16_t* UT_FjernBlankeHoyre(char16_t* tekst)
{
    if (!tekst)
        return tekst;
    size_t n = UT_Lengde(tekst);
    while (n > 0 && UT_ErBlank(tekst[n - 1]))
        --n;
    tekst[n] = 0;
    return tekst;
}

char* UT_FjernBlankeHoyre8bit(char* tekst)
{
    if (!tekst)
        return tekst;
    size_t n = std::strlen(tekst);
    while (n > 0 && UT_ErBlank8bit(static_cast<unsigned char>(tekst[n - 1])))
        --n;
    tekst[n] = 0;
    return tekst;
}

// Drops leading and trailing blanks and turns each inner run into one space: "  a \t b " becomes
// "a b". It can work in place because a space is written only after at least one blank was read,
// so skriv never passes les.
char16_t* UT_KomprimerBlanke(char16_t* tekst)
{
    if (!tekst)
        return tekst;
    size_t les = 0, skriv = 0;
    while (tekst[les] && UT_ErBlank(tekst[les]))
        ++les;
    bool blank = false;
    for (; tekst[les]; ++les) {
        if (UT_ErBlank(tekst[les])) {
            blank = true;
        } else {
            // The space is held back until another word turns up, which is why trailing blanks
            // leave none; skriv > 0 does the same for leading ones.
            if (blank && skriv > 0)
                tekst[skriv++] = u' ';
            blank = false;
            tekst[skriv++] = tekst[les];
        }
    }
    tekst[skriv] = 0;
    return tekst;
}

char16_t* UT_StoreBokstaver(char16_t* tekst)
{
    if (tekst)
        for (char16_t* p = tekst; *p; ++p)
            *p = UT_StorBokstav(*p);
    return tekst;
}

std::u16string UT_StoreBokstaverStreng(std::u16string_view tekst)
{
    std::u16string s(tekst);
    for (auto& c : s)
        c = UT_StorBokstav(c);
    return s;
}

namespace {

// Folds by ranges without the locale. Where capitals have even codes, c | 1 gives the small letter
// and leaves small letters alone: U+010C gives U+010D. Between U+0139 and U+0148 and between
// U+0179 and U+017E the capitals are odd, so there the odd codes go up by one: U+0141 gives
// U+0142.
char16_t smaaBokstav(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 32);
    if (c < 0xC0)
        return c;
    // U+00D7 is the multiplication sign in the middle of the capitals and has no small form.
    if (c <= 0xDE)
        return c == 0xD7 ? c : static_cast<char16_t>(c + 32);
    if (c >= 0x100 && c <= 0x137)
        return static_cast<char16_t>(c | 1);
    if (c >= 0x139 && c <= 0x148)
        return (c & 1) ? static_cast<char16_t>(c + 1) : c;
    if (c >= 0x14A && c <= 0x177)
        return static_cast<char16_t>(c | 1);
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x179 && c <= 0x17E)
        return (c & 1) ? static_cast<char16_t>(c + 1) : c;
    if (c == 0x1B7)
        return 0x292;
    if (c >= 0x1E4 && c <= 0x1EF)
        return static_cast<char16_t>(c | 1);
    return c;
}

} // namespace

std::u16string UT_SmaaBokstaverStreng(std::u16string_view tekst)
{
    std::u16string s(tekst);
    for (auto& c : s)
        c = smaaBokstav(c);
    return s;
}

// Orders by the code of the upper-case unit, not by any alphabet. When one text begins with the
// other, the shorter comes first.
int UT_SammenlignI(std::u16string_view a, std::u16string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = UT_StorBokstav(a[i]), y = UT_StorBokstav(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// True when the text starts with the name, ignoring case, and the name ends there or is followed
// by a space. "LISTE A" matches "liste", "LISTER" does not; a tab after the name is no match.
bool UT_SammenlignNavn(std::u16string_view tekst, std::u16string_view navn)
{
    if (tekst.size() < navn.size())
        return false;
    for (size_t i = 0; i < navn.size(); ++i)
        if (UT_StorBokstav(tekst[i]) != UT_StorBokstav(navn[i]))
            return false;
    return tekst.size() == navn.size() || tekst[navn.size()] == u' ';
}

int32_t UT_FinnDelstreng(const char16_t* tekst, const char16_t* sokt)
{
    // Tested before the search text, so an empty text gives -1 even when the search text is empty
    // too. UT_FinnI answers 0 in that case.
    if (!tekst || !tekst[0])
        return -1;
    if (!sokt || !sokt[0])
        return 0;
    const std::u16string_view t(tekst), s(sokt);
    const auto pos = t.find(s);
    return pos == std::u16string_view::npos ? -1 : static_cast<int32_t>(pos);
}

int64_t UT_FinnI(std::u16string_view tekst, std::u16string_view sokt)
{
    if (sokt.empty())
        return 0;
    if (sokt.size() > tekst.size())
        return -1;
    for (size_t i = 0; i + sokt.size() <= tekst.size(); ++i) {
        size_t j = 0;
        while (j < sokt.size() && UT_StorBokstav(tekst[i + j]) == UT_StorBokstav(sokt[j]))
            ++j;
        if (j == sokt.size())
            return static_cast<int64_t>(i);
    }
    return -1;
}

// Copies the units from start to slutt, both zero-based and included. A start of -1 means the
// first non-blank and a slutt of -1 the last non-blank: "  abc " with -1 and -1 gives 2 to 4,
// "abc". A lower start counts as 0, while a lower slutt gives an empty result. The target is
// emptied before the text is read, so the two must not share memory.
void UT_DelStreng(const char16_t* tekst, int32_t start, int32_t slutt, char16_t* mal,
                  size_t malStorrelse)
{
    if (!mal || malStorrelse == 0)
        return;
    mal[0] = 0;
    if (!tekst)
        return;
    // Signed, so that l - 1 becomes -1 for an empty text and the tests below end with an empty
    // target.
    const int64_t l = static_cast<int64_t>(UT_Lengde(tekst));
    int64_t s = start, e = slutt;
    if (s == -1) {
        s = 0;
        while (s < l && UT_ErBlank(tekst[s]))
            ++s;
    } else if (s < 0) {
        s = 0;
    }
    if (e == -1) {
        e = l - 1;
        while (e >= 0 && UT_ErBlank(tekst[e]))
            --e;
    } else if (e < 0) {
        return;
    }
    if (e >= l)
        e = l - 1;
    if (s >= l || e < s)
        return;
    size_t n = 0;
    for (int64_t i = s; i <= e && n + 1 < malStorrelse; ++i)
        mal[n++] = tekst[i];
    mal[n] = 0;
}

std::u16string& UT_TrimVenstre(std::u16string& s, std::u16string_view sett)
{
    const auto p = s.find_first_not_of(sett);
    s.erase(0, p == std::u16string::npos ? s.size() : p);
    return s;
}

std::u16string& UT_TrimHoyre(std::u16string& s, std::u16string_view sett)
{
    const auto p = s.find_last_not_of(sett);
    s.erase(p == std::u16string::npos ? 0 : p + 1);
    return s;
}

std::u16string& UT_Trim(std::u16string& s, std::u16string_view sett)
{
    UT_TrimHoyre(s, sett);
    return UT_TrimVenstre(s, sett);
}

// Appends to the list without clearing it. Empty parts are kept: "a;;b" split at ";" adds "a", ""
// and "b", and an empty text adds one empty part.
void UT_SplittStreng(std::vector<std::u16string>& liste, std::u16string_view s,
                     std::u16string_view skille)
{
    // An empty separator would be found at the same place for ever, so the text is added whole.
    if (skille.empty()) {
        liste.emplace_back(s);
        return;
    }
    size_t fra = 0;
    for (;;) {
        const auto p = s.find(skille, fra);
        if (p == std::u16string_view::npos) {
            liste.emplace_back(s.substr(fra));
            return;
        }
        liste.emplace_back(s.substr(fra, p - fra));
        fra = p + skille.size();
    }
}

// Sets quotes of kind q around the text, or removes them when q is "F"; S is the buffer size in
// units. Returns -1, with the text untouched, for a null text or too little room. Any other q
// changes nothing and returns 0.
int UT_SettAnforsel(char16_t* tekst, char16_t q, size_t S)
{
    if (!tekst)
        return -1;
    const size_t L = UT_Lengde(tekst);
    auto erAnf = [](char16_t c) { return c == u'"' || c == u'\''; };
    if (q == u'"' || q == u'\'') {
        // Already quoted: only the two marks are exchanged, so the length stays the same.
        if (L >= 2 && erAnf(tekst[0]) && tekst[L - 1] == tekst[0]) {
            tekst[0] = tekst[L - 1] = q;
            return 0;
        }
        // An opening quote without its partner: the first mark is replaced and the closing one
        // added, so "'abc" with a double q becomes "abc" in double quotes.
        if (L >= 2 && erAnf(tekst[0])) {
            if (!(L + 2 < S))
                return -1;
            tekst[0] = q;
            tekst[L] = q;
            tekst[L + 1] = 0;
            return 0;
        }
        if (L == 1 && erAnf(tekst[0])) {
            if (S < 3)
                return -1;
            tekst[0] = tekst[1] = q;
            tekst[2] = 0;
            return 0;
        }
        // Room for the text, two quotes and the terminator: three letters need 6 units.
        if (L + 3 > S)
            return -1;
        // The ranges overlap, so memmove is needed. The terminator is not moved along but written
        // anew below.
        std::memmove(tekst + 1, tekst, L * sizeof(char16_t));
        tekst[0] = q;
        tekst[L + 1] = q;
        tekst[L + 2] = 0;
        return 0;
    }
    if (q == u'F') {
        if (L > S)
            return -1;
        if (L <= 1)
            return 0;
        // A mark at either end is enough to choose the kind, double quotes first. Every occurrence
        // of that kind then goes, inner ones too, while the other kind stays.
        char16_t fjern = 0;
        if (tekst[0] == u'"' || tekst[L - 1] == u'"')
            fjern = u'"';
        else if (tekst[0] == u'\'' || tekst[L - 1] == u'\'')
            fjern = u'\'';
        if (fjern) {
            size_t skriv = 0;
            for (size_t i = 0; i < L; ++i)
                if (tekst[i] != fjern)
                    tekst[skriv++] = tekst[i];
            tekst[skriv] = 0;
        }
        return 0;
    }
    return 0;
}

// Cuts the text in place by writing terminators over separators; the caller passes the text first
// and null afterwards, with the same kontekst. Runs of separators count as one, so "a,,b" gives
// "a" and "b" and no empty piece. At the end kontekst rests on the terminator, and further calls
// with null keep returning null.
char16_t* UT_StrTok(char16_t* tekst, const char16_t* skille, char16_t** kontekst)
{
    if (!kontekst || !skille)
        return nullptr;
    char16_t* p = tekst ? tekst : *kontekst;
    if (!p)
        return nullptr;
    auto erSkille = [skille](char16_t c) {
        for (const char16_t* s = skille; *s; ++s)
            if (*s == c)
                return true;
        return false;
    };
    while (*p && erSkille(*p))
        ++p;
    if (!*p) {
        *kontekst = p;
        return nullptr;
    }
    char16_t* start = p;
    while (*p && !erSkille(*p))
        ++p;
    if (*p)
        *p++ = 0;
    *kontekst = p;
    return start;
}

std::u16string UT_StrError(int feilnr)
{
    // The thread's locale with the characters of UTF-8: the translation is
    // given in the character set of the locale it is asked under.
    locale_t sprak = duplocale(uselocale(locale_t(nullptr)));
    if (sprak) {
        // On success newlocale takes over the old object, so only the new one may be used and
        // freed. On failure the copy is still valid and is kept.
        if (locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", sprak))
            sprak = utf8;
    }
    const char* t = sprak ? strerror_l(feilnr, sprak) : strerrordesc_np(feilnr);
    std::u16string ut;
    // Decoded into ut before the locale is freed, so t is not used afterwards. strerrordesc_np
    // gives null for an unknown number, which leads to the numbered text.
    if (t)
        UT_Utf8TilUnicode(t, ut);
    else
        ut = UT_Fmt(u"Unknown error %d", feilnr);
    if (sprak)
        freelocale(sprak);
    return ut;
}

// Returns 0, EINVAL without a target, or ERANGE when the message was cut; the cut message is still
// stored and terminated.
int UT_StrError(char16_t* mal, size_t malStorrelse, int feilnr)
{
    if (!mal || malStorrelse == 0)
        return EINVAL;
    const std::u16string t = UT_StrError(feilnr);
    return UT_KopierTekst(mal, t.c_str(), malStorrelse) == 0 ? 0 : ERANGE;
}

namespace {

// The 16-bit readers return positions as int16_t. With the length capped here, a position just
// after a separator is at most 32767 and the casts cannot overflow.
constexpr int64_t kMaks16 = INT16_MAX;

// Length of a text as the 16-bit readers see it.
int64_t lengde16Tekst(const char16_t* t)
{
    int64_t n = 0;
    while (n < kMaks16 && t[n])
        ++n;
    return n;
}

// maks includes the terminator, and a longer piece is cut without notice. With n = 0 fra is not
// read, so it may be null.
void lagre(char16_t* mal, int64_t maks, const char16_t* fra, int64_t n)
{
    if (!mal || maks < 1)
        return;
    const int64_t k = std::min(n, maks - 1);
    for (int64_t i = 0; i < k; ++i)
        mal[i] = fra[i];
    mal[k] = 0;
}

} // namespace

// Reads the next word and returns what ended it: 0 for no word, 34 or 39 for a quoted one, 32 for
// a blank or the end of the text, else the code of the comma or semicolon. "ab, cd" from 0 gives
// "ab", 44 and next position 3; from 3 it gives "cd", 32 and 6. The position moves past the whole
// word even when maks cuts the stored copy.
int16_t UT_HentOrd(const char16_t* tekst, int16_t start, int16_t* neste, int16_t maks,
                   char16_t* mal)
{
    int16_t dummy;
    if (!neste)
        neste = &dummy;
    if (!tekst) {
        lagre(mal, maks, nullptr, 0);
        *neste = start;
        return 0;
    }
    const int64_t l = lengde16Tekst(tekst);
    int64_t i = std::clamp<int64_t>(start, 0, l);
    while (i < l && UT_ErBlank(tekst[i]))
        ++i;
    // One separator left ahead of the word is skipped. In "a , b" the first call stops at the
    // blank after "a", so the comma is still there for the second.
    if (i < l && (tekst[i] == u',' || tekst[i] == u';')) {
        ++i;
        while (i < l && UT_ErBlank(tekst[i]))
            ++i;
    }
    if (i >= l) {
        lagre(mal, maks, nullptr, 0);
        *neste = static_cast<int16_t>(i);
        return 0;
    }
    const char16_t c = tekst[i];
    if (c == u'"' || c == u'\'') {
        // Inside quotes blanks and separators are ordinary text. A missing end quote makes the
        // word run to the end of the text.
        const int64_t fra = i + 1;
        int64_t j = fra;
        while (j < l && tekst[j] != c)
            ++j;
        lagre(mal, maks, tekst + fra, j - fra);
        *neste = static_cast<int16_t>(j < l ? j + 1 : j);
        return c == u'"' ? 34 : 39;
    }
    int64_t j = i;
    while (j < l && !UT_ErBlank(tekst[j]) && tekst[j] != u',' && tekst[j] != u';')
        ++j;
    lagre(mal, maks, tekst + i, j - i);
    if (j >= l || UT_ErBlank(tekst[j])) {
        *neste = static_cast<int16_t>(j);
        return 32;
    }
    *neste = static_cast<int16_t>(j + 1);
    return static_cast<int16_t>(tekst[j]);
}

// Same rules and codes as UT_HentOrd, but with 64-bit positions and no cut. mal is cleared before
// the text is read, so tekst must not be a view of mal.
int16_t UT_HentOrdStreng(std::u16string_view tekst, int64_t start, int64_t* neste,
                         std::u16string& mal)
{
    int64_t dummy;
    if (!neste)
        neste = &dummy;
    mal.clear();
    const int64_t l = static_cast<int64_t>(tekst.size());
    int64_t i = std::clamp<int64_t>(start, 0, l);
    while (i < l && UT_ErBlank(tekst[i]))
        ++i;
    if (i < l && (tekst[i] == u',' || tekst[i] == u';')) {
        ++i;
        while (i < l && UT_ErBlank(tekst[i]))
            ++i;
    }
    if (i >= l) {
        *neste = i;
        return 0;
    }
    const char16_t c = tekst[i];
    if (c == u'"' || c == u'\'') {
        int64_t j = i + 1;
        while (j < l && tekst[j] != c)
            ++j;
        mal.assign(tekst.substr(i + 1, j - i - 1));
        *neste = j < l ? j + 1 : j;
        return c == u'"' ? 34 : 39;
    }
    int64_t j = i;
    while (j < l && !UT_ErBlank(tekst[j]) && tekst[j] != u',' && tekst[j] != u';')
        ++j;
    mal.assign(tekst.substr(i, j - i));
    if (j >= l || UT_ErBlank(tekst[j])) {
        *neste = j;
        return 32;
    }
    *neste = j + 1;
    return static_cast<int16_t>(tekst[j]);
}

// Reads up to a unit of the given set. Quotes have no special meaning, and blanks end the field
// only when they are in the set: "a b , c" with "," alone gives "a b " with its last blank, code
// 44 and next position 5. A null set gives the whole rest.
int16_t UT_HentFeltMedSkille(const char16_t* tekst, int16_t start, int16_t* neste,
                             const char16_t* skilleSett, int16_t maks, char16_t* mal)
{
    int16_t dummy;
    if (!neste)
        neste = &dummy;
    if (!tekst) {
        lagre(mal, maks, nullptr, 0);
        *neste = start;
        return 0;
    }
    const std::u16string_view sett = skilleSett ? std::u16string_view(skilleSett) : u"";
    const bool harKomma = sett.find(u',') != std::u16string_view::npos;
    const int64_t l = lengde16Tekst(tekst);
    int64_t i = std::clamp<int64_t>(start, 0, l);
    while (i < l && UT_ErBlank(tekst[i]))
        ++i;
    if (harKomma && i < l && tekst[i] == u',') {
        ++i;
        while (i < l && UT_ErBlank(tekst[i]))
            ++i;
    }
    // With nothing left the position goes back as start, where UT_HentOrd gives the place it
    // reached. Loops must therefore end on the return code 0.
    if (i >= l) {
        lagre(mal, maks, nullptr, 0);
        *neste = start;
        return 0;
    }
    int64_t j = i;
    while (j < l && sett.find(tekst[j]) == std::u16string_view::npos)
        ++j;
    lagre(mal, maks, tekst + i, j - i);
    if (j >= l || UT_ErBlank(tekst[j])) {
        *neste = static_cast<int16_t>(j);
        return 32;
    }
    *neste = static_cast<int16_t>(j + 1);
    return static_cast<int16_t>(tekst[j]);
}

// The semicolon is not in the set, so "a;b" is one field here but two words for UT_HentOrd.
int16_t UT_HentFelt(const char16_t* tekst, int16_t start, int16_t* neste, int16_t maks,
                    char16_t* mal)
{
    return UT_HentFeltMedSkille(tekst, start, neste, u" ,\t\n\v\f\r", maks, mal);
}

// Fits the text in place into bredde - 1 units plus terminator; the buffer must hold bredde units
// even for a shorter text. Outer blanks and fill characters go first, then "/" and ">" align
// right, "<" and "`" left; "<" and ">" also drop the inner ones. With width 6 and fill "*", " a b"
// becomes "**a b" for "/", "***ab" for ">", "ab***" for "<" and "a b**" for "`".
void UT_Juster(char16_t modus, char16_t fyll, int16_t bredde, char16_t* tekst)
{
    if (bredde < 1 || !tekst)
        return;
    const size_t n = static_cast<size_t>(bredde) - 1;
    size_t l = 0;
    while (l < n && tekst[l])
        ++l;
    tekst[n] = 0;
    if (modus != u'/' && modus != u'<' && modus != u'>' && modus != u'`')
        return; // cut only
    auto ytre = [fyll](char16_t c) { return UT_ErBlank(c) || c == fyll; };
    size_t a = 0, b = l;
    while (a < b && ytre(tekst[a]))
        ++a;
    while (b > a && ytre(tekst[b - 1]))
        --b;
    std::u16string innhold(tekst + a, tekst + b);
    if (modus == u'<' || modus == u'>') {
        std::u16string t;
        for (char16_t c : innhold)
            if (!ytre(c))
                t.push_back(c);
        innhold.swap(t);
    }
    std::u16string felt;
    // The content is never longer than the n units read above, so the fill count cannot wrap below
    // zero.
    if (modus == u'/' || modus == u'>')
        felt = std::u16string(n - innhold.size(), fyll) + innhold;
    else
        felt = innhold + std::u16string(n - innhold.size(), fyll);
    std::copy(felt.begin(), felt.end(), tekst);
    tekst[n] = 0;
}

// Right-aligns the text in the field and returns 1. A text that is too long keeps its last units
// and gives 0: "12345" in width 4 becomes "345", while "7" becomes two spaces and "7". A null text
// gives a blank field.
int UT_TilFelt(const char16_t* tekst, int16_t bredde, char16_t* mal)
{
    if (!mal)
        return 0;
    const int64_t n = static_cast<int64_t>(bredde) - 1;
    const int64_t l = static_cast<int64_t>(UT_Lengde(tekst));
    if (n > 0 && l > n) {
        for (int64_t i = 0; i < n; ++i)
            mal[i] = tekst[l - n + i];
        mal[n] = 0;
        return 0;
    }
    if (bredde < 1)
        return 1;
    const int64_t k = std::min(l, std::max<int64_t>(n, 0));
    for (int64_t i = 0; i < k; ++i)
        mal[i] = tekst[i];
    mal[k] = 0;
    // Needs the terminator just written, since UT_Juster measures the text by it. Mode ">" also
    // removes inner blanks, but a text that fills the field exactly skips this step and keeps
    // them.
    if (k < n)
        UT_Juster(u'>', u' ', bredde, mal);
    return 1;
}
