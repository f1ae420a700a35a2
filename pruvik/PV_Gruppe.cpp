/*
 * Reads a file group by group into one shared Gruppe and answers questions about its tokens.
 * qc_startGrupper empties the group and marks the file as ended, which makes the next text read
 * begin at the top. qc_lesGruppeTekst then fills the tokens, finds name, type and serial number,
 * counts the coordinates and reads the quality. The name that opens the following group is met
 * while the current one is read, so it waits in nesteStart. The texts' memory circulates between
 * the token list and a pool of spare strings. In text mode the stream must be set with
 * settGruppeStrom first.
 */
#include "PV_Gruppe.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "PV_Filbase.h"
#include "PV_Hode.h"
#include "PV_Kjoring.h"
#include "PV_Register.h"
#include "PV_Tilstand.h"
#include "UT_Format.h"

namespace pruvik {

using namespace std::string_view_literals;

namespace {

// The stream is borrowed, not owned: whoever sets it must keep it alive until another is set or
// nullstillGruppe drops it.
TekstStrom*& stromRef() {
    static TekstStrom* s = nullptr;
    return s;
}

using Markor = Tokenmarkor;
// Two marks are kept, since qc_gruppeToken and qc_gruppeTokenMedTekst can each be on their own
// walk through the same tokens, and one must not disturb the other's progress.
Markor& gruppeMarkor() {
    static Markor m;
    return m;
}
Markor& tekstMarkor() {
    static Markor m;
    return m;
}

// A mark knows its list by address, and that address is the same for group after group. Without
// this reset the place reached in the last group would count as progress in the new one.
void nullstillMarkorer() {
    gruppeMarkor() = {};
    tekstMarkor() = {};
}

bool erBlankTegn(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

std::u16string_view utenBom(std::u16string_view t) {
    if (t.starts_with(BOM_TEGN))
        t.remove_prefix(BOM_TEGN.size());
    return t;
}

// The texts of the tokens read before, kept with their room: group after
// group needs about as many tokens of about the same lengths.
TokenListe& ledigeTokens() {
    static TokenListe l;
    return l;
}

// The token read last, whose text's room serves the next.
OrdType& lestOrd() {
    static OrdType o;
    return o;
}

// Progress texts of the index access: one per multiple of 1000 passed on the
// way to a token whose index is itself such a multiple.
const std::u16string* medFremdriftTekster(const TokenListe& liste, size_t i, Markor& m,
                                          const std::u16string_view* etikett) {
    // The walk goes on from the mark only if the list is the same and i is not behind it;
    // otherwise the multiples are counted from 0 again.
    size_t fra = (m.liste == &liste && i >= m.posisjon) ? m.posisjon : 0;
    m.liste = &liste;
    if (i % 1000 == 0 && i > 0) {
        // The start is rounded up to a multiple of 1000: with the mark at 1500 and i at 3000,
        // texts go out for 2000 and 3000. Two tokens make one coordinate, so they say 1000 and
        // 1500.
        for (size_t p = (fra / 1000 + (fra % 1000 ? 1 : 0)) * 1000; p <= i; p += 1000) {
            if (p == 0 || p < fra)
                continue;
            if (etikett)
                sendMelding(UT_Fmt(u"Innholdssjekk(%s): antall koordinater: %ld ", *etikett,
                                   static_cast<long>(p / 2)),
                            MT_INNLESING);
            else
                sendMelding(UT_Fmt(u"Innholdssjekk: antall koordinater: %ld ",
                                   static_cast<long>(p / 2)),
                            MT_INNLESING);
        }
    }
    // This test comes after the texts, so an index past the end can still send progress. It gives
    // nullptr and leaves the place in the mark as it was.
    if (i >= liste.size())
        return nullptr;
    m.posisjon = i;
    return &liste[i];
}

// Token after token of the same list between the multiples of 1000 says
// nothing: the token and its place, without the texts' way.
inline const std::u16string* medFremdrift(const TokenListe& liste, size_t i, Markor& m,
                                          const std::u16string_view* etikett) {
    // Another list must go the long way too, since that is where the mark is tied to the list.
    if (m.liste != &liste || i % 1000 == 0)
        return medFremdriftTekster(liste, i, m, etikett);
    if (i >= liste.size())
        return nullptr;
    m.posisjon = i;
    return &liste[i];
}

} // namespace

Gruppe& gruppe() {
    static Gruppe g;
    return g;
}

namespace {
uint64_t& lesninger() {
    static uint64_t n = 0;
    return n;
}
} // namespace

// The number changes with each text read, so a caller that has kept results for a group can
// compare it to see whether another has been read since. qc_merkGruppeLest lets a reader outside
// this code count as well.
uint64_t qc_gruppeLesning() { return lesninger(); }
void qc_merkGruppeLest() { ++lesninger(); }

// Gives back the spare texts as well as the group, and forgets the stream, so settGruppeStrom must
// be called again before a text read. The reading number is not reset and goes on rising.
void nullstillGruppe() {
    gruppe() = Gruppe{};
    ledigeTokens() = {};
    stromRef() = nullptr;
    gruppeMarkor() = Markor{};
    tekstMarkor() = Markor{};
}

void qc_tomTokens(TokenListe& tokens) {
    auto& ledige = ledigeTokens();
    // The longer list changes place whole, and only the other's texts move.
    if (ledige.size() < tokens.size())
        ledige.swap(tokens);
    for (auto& t : tokens)
        ledige.push_back(std::move(t));
    tokens.clear();
}

// Each word takes over a spare text and its memory, and a new string is made only when the pool is
// empty. tekst must not view a string in tokens or in the pool, because both lists change while it
// is being read.
void qc_leggTilOrd(TokenListe& tokens, std::u16string_view tekst) {
    auto& ledige = ledigeTokens();
    qc_forHvertOrd(tekst, [&](std::u16string_view o) {
        if (ledige.empty()) {
            tokens.emplace_back(o);
        } else {
            tokens.push_back(std::move(ledige.back()));
            ledige.pop_back();
            tokens.back().assign(o);
        }
    });
}

void settGruppeStrom(TekstStrom* strom) { stromRef() = strom; }
TekstStrom* gruppeStrom() { return stromRef(); }

// The place in the table is the type number, KURVE giving 3, so names must not be moved or
// removed. The empty entry holds number 17 and is never matched. SLUTT is accepted anywhere in the
// name, the others only as the whole name, and an unknown name gives -1.
int16_t qc_gruppeType(std::u16string_view navn) {
    static constexpr std::u16string_view NAVN[] = {
        u"SLUTT", u"PUNKT", u"LINJE", u"KURVE", u"BUE", u"BUEP", u"SIRKEL", u"SIRKELP",
        u"KLOTOIDE", u"SVERM", u"TEKST", u"TRASE", u"FLATE", u"MULTIFLATE", u"BEZIER", u"RASTER",
        u"DEF", u"", u"MLINJE", u"STRUKTUR", u"OBJEKT", u"SYMBOL", u"HODE"};
    if (navn.find(u"SLUTT") != std::u16string_view::npos)
        return GT_SLUTT;
    for (size_t i = 1; i < std::size(NAVN); ++i)
        if (!NAVN[i].empty() && NAVN[i] == navn)
            return static_cast<int16_t>(i);
    return -1;
}

int16_t qc_startGrupper() {
    auto& g = gruppe();
    qc_tomTokens(g.tokens);
    g.hodeTokens.clear();
    nullstillMarkorer();
    // Marked as ended, so that the next text read rewinds the stream; a kept name from the old
    // place in the file is dropped along with it.
    g.slutt = true;
    g.nesteStart.reset();
    if (g.basemodus)
        return qc_lesGruppeBase();
    if (!gruppeStrom())
        return 0;
    return qc_lesGruppeTekst();
}

int16_t qc_lesGruppeTekst() {
    auto& g = gruppe();
    qc_merkGruppeLest();
    TekstStrom* s = gruppeStrom();
    nullstillMarkorer();
    // These values stand when the group has no such element. The counts and flags must be zero
    // here, because qc_koordinatAnalyse adds to what it is given.
    g.enhet = -1.0;
    g.hoyde = -99999.0;
    g.antallElementer = 0;
    g.antallPunkter = 0;
    g.flagg = g.koordinatFlagg = 0;
    if (!s) {
        qc_tomTokens(g.tokens);
        return 0;
    }
    // A read after the last group starts again at the top of the file, so a caller's loop must
    // look at slutt to stop.
    if (g.slutt) {
        qc_stromNullstill(*s);
        g.slutt = false;
        g.nesteStart.reset();
    }
    // The group's tokens are read into the texts of the group before, in
    // place: the first 'antall' are this group's, the rest go back at the end.
    TokenListe& tokens = g.tokens;
    auto& ledige = ledigeTokens();
    size_t antall = 0;
    auto legg = [&](std::u16string_view t) {
        qc_ordPlass(tokens, antall, ledige).assign(utenBom(t));
        ++antall;
    };
    auto leggTilOrd = [&](std::u16string_view t) {
        // A token that opens with a parenthesis may hold several words and is split at blanks:
        // "(:1 :2)" becomes "(:1" and ":2)". Other tokens are kept whole.
        if (t.starts_with(u'(')) {
            size_t i = 0;
            while (i < t.size()) {
                while (i < t.size() && erBlankTegn(t[i]))
                    ++i;
                size_t j = i;
                while (j < t.size() && !erBlankTegn(t[j]))
                    ++j;
                if (j > i)
                    legg(t.substr(i, j - i));
                i = j;
            }
        } else {
            legg(t);
        }
    };
    OrdType& o = lestOrd();
    // The name that ended the group before opens this one; it has already left the stream and
    // would be lost if not taken from here.
    if (g.nesteStart) {
        leggTilOrd(*g.nesteStart);
        g.nesteStart.reset();
    } else if (qc_nesteOrd(*s, o)) {
        leggTilOrd(o.tekst);
    } else {
        g.slutt = true;
    }
    while (!g.slutt) {
        // The tokens up to one that ends the group or needs splitting.
        const int16_t r = qc_lesVanligeOrd(*s, tokens, antall, ledige, o.tekst);
        if (r == 0) {
            g.slutt = true;
        } else if (r == 1) {
            // Stored for the next call, because the text of o is overwritten by the next word
            // read.
            g.nesteStart = o.tekst;
            break;
        } else {
            leggTilOrd(o.tekst);
        }
    }
    // The leftover texts of a longer group before are moved to the pool first, since the resize
    // would destroy them and their memory.
    for (size_t i = antall; i < tokens.size(); ++i)
        ledige.push_back(std::move(tokens[i]));
    tokens.resize(antall);
    if (g.tokens.empty())
        return 0;
    // The leading dot is dropped and at most 20 characters are kept: ".KURVE" gives "KURVE".
    g.navn = g.tokens[0].substr(g.tokens[0].empty() ? 0 : 1, 20);
    g.type = qc_gruppeType(g.navn);
    // .SLUTT ends the file even if more text follows it, so the next read starts from the top.
    if (g.type == GT_SLUTT)
        g.slutt = true;
    g.serienr = 0;
    // The serial number is the digits before the first other character, so "123:" gives 123.
    // Without a leading digit it stays 0.
    if (g.tokens.size() > 1 && !g.tokens[1].empty() && g.tokens[1][0] >= u'0' &&
        g.tokens[1][0] <= u'9') {
        int32_t n = 0;
        for (char16_t c : g.tokens[1]) {
            if (c < u'0' || c > u'9')
                break;
            n = n > 214748364 ? n : n * 10 + (c - u'0');
        }
        g.serienr = n;
    }
    if (g.serienr > g.hoyesteSerienr)
        g.hoyesteSerienr = g.serienr;
    qc_koordinatAnalyse(g.tokens, g.antallElementer, g.antallPunkter, g.flagg, g.koordinatFlagg);
    // The head's quality has its own place, so it outlives the groups read after it and can be
    // inherited in qc_hentKvalitet.
    Kvalitet* maal = &g.kvalitet;
    if (g.type == GT_HODE) {
        if (int16_t r = qc_lesHode(); r < 0)
            return r;
        maal = &g.hodeKvalitet;
    } else {
        double e = 0;
        if (auto v = qc_elementVerdi(g.tokens, u"..ENHET", 1); v && qc_lesDesimal(*v, e))
            g.enhet = e;
        // Return value 2 tells the caller of this flag. The quality is not read then, so
        // g.kvalitet still holds what was there before.
        if (auto v = qc_elementVerdi(g.tokens, u"..GAVLO-FLAGG", 1); v && v->starts_with(u'S'))
            return 2;
    }
    qc_lesKvalitet(g.tokens, 2, *maal);
    return 0;
}

// Gives nullptr past the last token, so callers can count i up until it fails. The pointer holds
// until the next group is read, as the texts are reused.
const std::u16string* qc_gruppeToken(size_t i) {
    return medFremdrift(gruppe().tokens, i, gruppeMarkor(), nullptr);
}

Tokenmarkor& qc_tekstMarkor() { return tekstMarkor(); }

const std::u16string* qc_gruppeTokenMedTekst(size_t i, std::u16string_view etikett) {
    return medFremdrift(gruppe().tokens, i, tekstMarkor(), &etikett);
}

const std::u16string* qc_hodeToken(size_t i) {
    const auto& h = gruppe().hodeTokens;
    return i < h.size() ? &h[i] : nullptr;
}

int16_t qc_fremdriftGruppe() {
    const auto& g = gruppe();
    if (g.basemodus) {
        // nummer counts from 0: group 49 of 200 gives 50 * 100 / 200 = 25 percent. An empty base
        // gives 0 instead of a division by zero.
        const int32_t n = qc_antallGrupperBase();
        return sendFremdrift(g.serienr, n > 0 ? (g.nummer + 1) * 100.0 / n : 0.0);
    }
    const TekstStrom* s = gruppeStrom();
    return sendFremdrift(g.serienr, s ? qc_stromProsent(*s) : 0.0);
}

// Counts the quotes before posisjon, leaving out the character at posisjon itself. A quote of one
// kind inside the other is plain text, so in "a'b" the apostrophe opens nothing.
bool qc_utenforSitat(std::u16string_view tekst, size_t posisjon) {
    bool dobbel = false, enkel = false;
    for (size_t i = 0; i < posisjon && i < tekst.size(); ++i) {
        if (tekst[i] == u'"' && !enkel)
            dobbel = !dobbel;
        else if (tekst[i] == u'\'' && !dobbel)
            enkel = !enkel;
    }
    return !dobbel && !enkel;
}

// Cuts in place at the first ! outside quotes and gives back the same string; a ! within quotes is
// text and stays.
std::u16string& qc_kuttKommentar(std::u16string& tekst) {
    for (size_t i = 0; i < tekst.size(); ++i)
        if (tekst[i] == u'!' && qc_utenforSitat(tekst, i)) {
            tekst.resize(i);
            break;
        }
    return tekst;
}

// Changes the string in place. It must be used only on text in the 7-bit national set, since real
// brackets and braces would be turned into letters too.
std::u16string& qc_nasjonaleTegn(std::u16string& tekst) {
    for (auto& c : tekst) {
        switch (c) {
        case u'[': c = u'Æ'; break;
        case u'\\': c = u'Ø'; break;
        case u']': c = u'Å'; break;
        case u'{': c = u'æ'; break;
        case u'|': c = u'ø'; break;
        case u'}': c = u'å'; break;
        default: break;
        }
    }
    return tekst;
}

// The level is the number of leading dots, so "..NØ" gives 2 and a value gives 0. A byte order
// mark would hide the dots and is passed first.
int16_t qc_nivaaEtterBom(std::u16string_view tekst) {
    tekst = utenBom(tekst);
    int16_t n = 0;
    while (static_cast<size_t>(n) < tekst.size() && tekst[static_cast<size_t>(n)] == u'.')
        ++n;
    return n;
}

namespace {

// The strict number syntax: the length of the number, or 0 when the text is
// not one.
size_t tallLengde(std::u16string_view t, bool desimal, size_t& start) {
    size_t i = 0;
    while (i < t.size() && t[i] == u' ')
        ++i;
    // The caller gets the leading blanks' end in start, while the return value is the index after
    // the number: "  12" gives start 2 and return 4.
    start = i;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    auto siffer = [&] {
        size_t f = i;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9')
            ++i;
        return i - f;
    };
    size_t antall = siffer();
    if (desimal) {
        if (i < t.size() && t[i] == u'.') {
            ++i;
            antall += siffer();
        }
        // An exponent counts only after at least one digit, and may itself lack digits: "1E" is
        // taken as a number.
        if (antall > 0 && i < t.size() &&
            (t[i] == u'E' || t[i] == u'e' || t[i] == u'D' || t[i] == u'd')) {
            ++i;
            if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
                ++i;
            siffer();
        }
    }
    if (antall == 0)
        return 0;
    // The number must be followed by a blank, a newline or the end, so "12 m" is read as 12 and
    // "12m" is refused.
    if (i < t.size() && t[i] != u' ' && t[i] != u'\n')
        return 0;
    return i;
}

} // namespace

bool qc_lesDesimalFullt(std::u16string_view tekst, double& verdi) {
    verdi = 0;
    size_t start = 0;
    const size_t slutt = tallLengde(tekst, true, start);
    if (slutt == 0)
        return false;
    // Whole numbers of up to 15 digits, as most coordinates are, are exact
    // in a double: the conversion below would give the same value.
    {
        size_t i = start;
        const bool minus = tekst[i] == u'-';
        if (tekst[i] == u'+' || minus)
            ++i;
        // slutt - i counts the characters after the sign. At most 15 digits stay below 2^53, so
        // the sum has no rounding. A point or an exponent stops the digit loop before slutt, and
        // the text goes on to the full conversion.
        if (slutt - i <= 15) {
            int64_t n = 0;
            size_t j = i;
            while (j < slutt && tekst[j] >= u'0' && tekst[j] <= u'9')
                n = n * 10 + (tekst[j++] - u'0');
            if (j == slutt) {
                verdi = minus ? -static_cast<double>(n) : static_cast<double>(n);
                return true;
            }
        }
    }
    std::string a;
    for (size_t i = start; i < slutt; ++i) {
        char c = static_cast<char>(tekst[i]);
        // "1.5D3" therefore gives 1.5, while "1.5E3" gives 1500.
        if (c == 'D' || c == 'd')
            break;   // the C conversion stops at a D exponent
        a += c;
    }
    const char* b = a.data();
    // std::from_chars takes a minus sign but no plus sign.
    if (*b == '+')
        ++b;
    auto [p, ec] = std::from_chars(b, a.data() + a.size(), verdi);
    if (ec != std::errc()) {
        verdi = 0;
        // A number too large or too small for a double has the right syntax, so "1E999" gives true
        // with the value 0.
        return ec == std::errc::result_out_of_range;
    }
    return true;
}

bool qc_lesHeltall(std::u16string_view tekst, int32_t& verdi) {
    verdi = 0;
    size_t start = 0;
    const size_t slutt = tallLengde(tekst, false, start);
    if (slutt == 0)
        return false;
    std::string a;
    for (size_t i = start; i < slutt; ++i)
        if (tekst[i] != u'+')
            a += static_cast<char>(tekst[i]);
    long long v = 0;
    auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), v);
    // Read as a long long first, so that 3000000000 can be seen to lie outside 32 bits. It is
    // refused and verdi stays 0.
    if (ec != std::errc() || v > INT32_MAX || v < INT32_MIN)
        return false;
    verdi = static_cast<int32_t>(v);
    return true;
}

// The match must end at a blank, a newline or the end of the text, so "..NØ" is not found in
// "..NØH". A match that fails this or lies within quotes is passed, and the search goes on one
// character later.
bool qc_finnesITekstFullt(std::u16string_view tekst, std::u16string_view navn) {
    for (size_t p = tekst.find(navn); p != std::u16string_view::npos; p = tekst.find(navn, p + 1)) {
        const size_t e = p + navn.size();
        if ((e == tekst.size() || tekst[e] == u' ' || tekst[e] == u'\n') && qc_utenforSitat(tekst, p))
            return true;
    }
    return false;
}

std::vector<std::u16string> qc_ord(std::u16string_view tekst) {
    std::vector<std::u16string> ut;
    qc_forHvertOrd(tekst, [&ut](std::u16string_view o) { ut.emplace_back(o); });
    return ut;
}

// Finds the first token with the name and counts the level 0 words from there: with the tokens
// "..ENHET" and "0.01", n = 1 gives "0.01". n = 0 gives the first word of the name's own token.
// Nothing is returned when the name is absent or has fewer than n values.
std::optional<std::u16string> qc_elementVerdi(const TokenListe& liste, std::u16string_view navn,
                                              int n) {
    const int16_t nivaa = qc_nivaa(navn);
    size_t i = 0;
    while (i < liste.size() && !qc_finnesITekst(liste[i], navn))
        ++i;
    if (i == liste.size())
        return std::nullopt;
    int teller = 0;
    for (size_t j = i; j < liste.size(); ++j) {
        // The next element of the same level ends the search. Names on deeper levels are passed
        // without being counted, so their values count as this element's.
        if (j > i && qc_nivaa(liste[j]) == nivaa)
            break;
        for (auto& o : qc_ord(liste[j])) {
            if (n == 0 && j == i)
                return o.substr(0, 2047);
            if (qc_nivaa(o) == 0 && ++teller == n)
                return o.substr(0, 2047);
        }
    }
    return std::nullopt;
}

// Kinds other than 1 to 4 give nullptr, which must be tested before the name is used as text.
const char16_t* qc_temaNavn(int16_t kind) {
    switch (kind) {
    case 1: return u"PTEMA";
    case 2: return u"LTEMA";
    case 3: return u"FTEMA";
    case 4: return u"TTEMA";
    default: return nullptr;
    }
}

void qc_lesKvalitet(const TokenListe& liste, int nivaa, Kvalitet& k) {
    size_t i = 0;
    // The level first: most tokens are values.
    while (i + 1 < liste.size() &&
           !(qc_nivaa(liste[i]) == nivaa && liste[i].find(u"KVALITET") != std::u16string::npos))
        ++i;
    // A KVALITET in the last place has no values and is treated as missing. The marks "@" and -2
    // then say not given, which qc_arvKvalitet fills from the head.
    if (i + 1 >= liste.size()) {
        k = {u"@", -2, u"@", u"@", -2};
        return;
    }
    k = Kvalitet{};
    static constexpr std::u16string_view NAVN[] = {u"MÅLEMETODE", u"NØYAKTIGHET", u"SYNBARHET",
                                                   u"H-MÅLEMETODE", u"H-NØYAKTIGHET"};
    ++i;
    // The values come in a fixed order, and the name of a field before its value is optional.
    // "..KVALITET 82 200" gives method 82 and accuracy 200; the fields after them keep the
    // defaults of Kvalitet{}.
    for (int felt = 0; felt < 5; ++felt) {
        if (i < liste.size() && qc_nivaa(liste[i]) == nivaa + 1 &&
            liste[i].find(NAVN[felt]) != std::u16string::npos)
            ++i;
        // The next element on the quality's own level ends the values, so its tokens are not taken
        // for fields.
        if (i >= liste.size() || qc_nivaa(liste[i]) == nivaa)
            return;
        const std::u16string& t = liste[i++];
        auto tekst = [&t](std::u16string& f, size_t maks) {
            f = t.starts_with(u'*') ? u"*" : t.starts_with(u'@') ? u"@" : t.substr(0, maks);
        };
        auto tall = [&t](int32_t& f) {
            if (t.starts_with(u'*'))
                f = -1;
            else if (t.starts_with(u'@'))
                f = -2;
            else if (!t.empty() && t[0] >= u'0' && t[0] <= u'9')
                f = static_cast<int32_t>(std::atol(std::string(t.begin(), t.end()).c_str()));
        };
        switch (felt) {
        case 0: tekst(k.maalemetode, 14); break;
        case 1: tall(k.noyaktighet); break;
        case 2: tekst(k.synbarhet, 34); break;
        case 3: tekst(k.hMaalemetode, 14); break;
        case 4: tall(k.hNoyaktighet); break;
        }
    }
}

// Only "@" and -2 are replaced. "*" and -1 stay, so with 200 in over an accuracy of -2 becomes 200
// while -1 remains -1.
void qc_arvKvalitet(Kvalitet& k, const Kvalitet& over) {
    if (k.maalemetode == u"@") k.maalemetode = over.maalemetode;
    if (k.noyaktighet == -2) k.noyaktighet = over.noyaktighet;
    if (k.synbarhet == u"@") k.synbarhet = over.synbarhet;
    if (k.hMaalemetode == u"@") k.hMaalemetode = over.hMaalemetode;
    if (k.hNoyaktighet == -2) k.hNoyaktighet = over.hNoyaktighet;
}

// Type 1 gives the head's quality, 2 the group's own, and other types the group's with gaps filled
// from the head. The filling is done on a copy, so the group's own values can still be asked for.
Kvalitet qc_hentKvalitet(int type) {
    const auto& g = gruppe();
    if (type == 1)
        return g.hodeKvalitet;
    Kvalitet k = g.kvalitet;
    if (type != 2)
        qc_arvKvalitet(k, g.hodeKvalitet);
    return k;
}

// Five columns, each cut to five characters and set to the right. Values not given become blanks,
// so the columns keep their places.
std::u16string qc_kvalitetTekst(const Kvalitet& k) {
    auto t = [](const std::u16string& s) {
        return s == u"*" || s == u"@" ? std::u16string() : s;
    };
    auto n = [](int32_t v) {
        return v == -1 || v == -2 ? std::u16string() : UT_Fmt(u"%ld", static_cast<long>(v));
    };
    return UT_Fmt(u"%5.5s %5.5s %5.5s %5.5s %5.5s", t(k.maalemetode), n(k.noyaktighet),
                  t(k.synbarhet), t(k.hMaalemetode), n(k.hNoyaktighet));
}

// Walks the tokens with a state that says whose values are being read. elementer and the flags are
// added to, so the caller zeroes them first; punkter is set anew.
void qc_koordinatAnalyse(const TokenListe& liste, int16_t& elementer, int32_t& punkter,
                         uint16_t& flagg, uint16_t& koordinatFlagg) {
    enum { INGEN, NO, TRE, REF } tilstandNaa = INGEN;
    int64_t noVerdier = 0, treVerdier = 0;
    for (size_t i = 0; i < liste.size(); ++i) {
        const std::u16string& t = liste[i];
        const int16_t niv = qc_nivaa(t);
        if (niv == 2) {
            ++elementer;
            tilstandNaa = INGEN;
            auto nesteTall = [&] {
                // Starts at 1 so that a height or depth without a following token is not taken as
                // negative.
                double v = 1;
                if (i + 1 < liste.size())
                    qc_lesDesimal(liste[i + 1], v);
                return v;
            };
            if (t == u"..HØYDE"sv) {
                koordinatFlagg |= 0x04;
                flagg |= 0x02;
                if (nesteTall() < 0)
                    koordinatFlagg |= 0x20;
            } else if (t == u"..DYBDE"sv) {
                koordinatFlagg |= 0x10;
                flagg |= 0x80;
                if (nesteTall() < 0)
                    koordinatFlagg |= 0x40;
            } else if (t == u"..NØ"sv) {
                koordinatFlagg |= 0x01;
                tilstandNaa = NO;
            } else if (t == u"..NØH"sv) {
                koordinatFlagg |= 0x02;
                flagg |= 0x02;
                tilstandNaa = TRE;
            } else if (t == u"..NØD"sv) {
                koordinatFlagg |= 0x08;
                flagg |= 0x80;
                tilstandNaa = TRE;
            } else if (t == u".."sv || t == u"..REF"sv) {
                flagg |= 0x08;
                tilstandNaa = REF;
            }
        } else if (niv == 3) {
            // A level 3 name after coordinates sets the flag and ends the counting, so that values
            // of ...KP are not taken for coordinates. Counting resumes at the next coordinate
            // element.
            if (tilstandNaa == NO || tilstandNaa == TRE) {
                flagg |= 0x01;
                tilstandNaa = INGEN;
            }
            if (t == u"...KP"sv)
                flagg |= 0x04;
        } else if (niv == 0) {
            if (tilstandNaa == NO) {
                ++noVerdier;
            } else if (tilstandNaa == TRE) {
                ++treVerdier;
                double v = 0;
                // Every third value is the height or depth: in "10 20 -5" the -5 sets the flag,
                // while a negative north or east does not.
                if (treVerdier % 3 == 0 && qc_lesDesimal(t, v) && v < 0)
                    koordinatFlagg |= 0x20;
            } else if (tilstandNaa == REF && t.starts_with(u'(') && t.ends_with(u')')) {
                flagg |= 0x10;
            }
        }
    }
    // Six values in triples and four in pairs give 2 + 2 = 4 points. An incomplete point is not
    // counted but reported below: seven values after ..NØ give 3 points and an error.
    punkter = static_cast<int32_t>(treVerdier / 3 + noVerdier / 2);
    if (treVerdier % 3 != 0)
        qc_registrerFeil(2121, u"NØH/NØD", 12);
    if (noVerdier % 2 != 0)
        qc_registrerFeil(2121, u"NØ", 12);
}

} // namespace pruvik
