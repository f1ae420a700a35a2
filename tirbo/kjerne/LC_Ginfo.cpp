// GINFO lines of the buffer group: inserting, deleting, replacing and
// looking values up by ZOZO name (with the value modifiers # [ ^ % and £),
// and a typed text told apart as GINFO lines or not.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "CTirbo.h"
#include "CTirboGeometriFlate.h"
#include "LC_GinfoTekst.h"
#include "LC_Utvalg.h"
#include "UT_Format.h"
#include "UT_Tall.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace {

// UT_ErBlank, with the ASCII answer at hand: every character of every line
// written is asked.
bool ginfoBlank(char16_t c)
{
    // Space and codes 9 to 13 are the ASCII blanks; anything from 0x80 up is left to UT_ErBlank.
    return c < 0x80 ? c == u' ' || (c >= 9 && c <= 13) : UT_ErBlank(c);
}

// The result is a view into s, so it holds only as long as the text behind s does. A text of
// nothing but blanks gives an empty view.
std::u16string_view trim(std::u16string_view s)
{
    size_t a = 0;
    while (a < s.size() && ginfoBlank(s[a]))
        ++a;
    size_t b = s.size();
    while (b > a && ginfoBlank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

// A value as the reader hands it out: the quotes around it dropped.
std::u16string_view utenAnforsel(std::u16string_view v)
{
    if (v.empty() || (v[0] != u'"' && v[0] != u'\''))
        return v;
    // Only the mark that opens the value is stripped, as a whole run at each end: ""a"" gives a,
    // while 'a" gives a". A closing mark is not required, and a value made of that mark alone
    // becomes empty.
    const char16_t q = v[0];
    const size_t a = v.find_first_not_of(q);
    const size_t b = v.find_last_not_of(q);
    return a == std::u16string_view::npos ? std::u16string_view() : v.substr(a, b - a + 1);
}

// Reads an optionally signed whole number from s at i.
bool lesHeltallGinfo(std::u16string_view s, size_t& i, int32_t& v)
{
    // A lone sign is consumed even though no number follows: i has then moved past it, v is 0 and
    // the result is false.
    bool neg = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        neg = s[i] == u'-';
        ++i;
    }
    const size_t start = i;
    int64_t t = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
        // The cap at 1000000000 keeps both the next t * 10 and the final cast to int32_t in range,
        // however many digits are given.
        t = std::min<int64_t>(t * 10 + (s[i] - u'0'), 1000000000);
        ++i;
    }
    v = static_cast<int32_t>(neg ? -t : t);
    return i > start;
}

// Word n (1-based) of a value; quoted words count as one, without marks.
std::u16string ord(std::u16string_view v, int32_t n)
{
    // In A "B C" D, word 2 starts at the mark at index 2: start becomes 3, the closing mark is
    // found at 6, and B C is returned with i moved on to 7. Asking for more words than there are,
    // or for n below 1, runs to the end and gives an empty text.
    size_t i = 0;
    for (int32_t k = 1;; ++k) {
        while (i < v.size() && v[i] == u' ')
            ++i;
        if (i >= v.size())
            return {};
        size_t start = i, slutt;
        if (v[i] == u'"' || v[i] == u'\'') {
            const char16_t q = v[i];
            start = i + 1;
            slutt = v.find(q, start);
            // A quoted word without its closing mark runs to the end of the value.
            if (slutt == std::u16string_view::npos)
                slutt = v.size();
            i = slutt < v.size() ? slutt + 1 : slutt;
        } else {
            slutt = v.find(u' ', i);
            if (slutt == std::u16string_view::npos)
                slutt = v.size();
            i = slutt;
        }
        if (k == n)
            return std::u16string(v.substr(start, slutt - start));
    }
}

// The modifiers read from one name. fra and til count characters from 1, both ends included, and a
// til of 0 or less means to the end. The defaults count as well: a number modifier without
// decimals given writes two.
struct Modifikatorer {
    bool harOrd = false;
    int32_t ordNr = 0;
    bool harDel = false;
    int32_t fra = 0, til = 0;
    bool harBlank = false;
    char16_t blank = u' ';
    bool harTall = false;
    bool kutt = false;  // £: cut the decimals instead of rounding
    int32_t potens = 0;
    int32_t desimaler = 2;
};

// Splits the modifiers off a name.
std::u16string_view lesModifikatorer(std::u16string_view navn, Modifikatorer& m)
{
    // Asked for most names without one: one look at each character.
    size_t p = 0;
    while (p < navn.size() && navn[p] != u'#' && navn[p] != u'[' && navn[p] != u'^' && navn[p] != u'%' &&
           navn[p] != u'£')
        ++p;
    if (p == navn.size())
        return navn;
    // Modifiers may follow each other in any order, each read by its own branch below. A character
    // that begins none of them is skipped, and a modifier given twice keeps its last setting.
    const std::u16string_view mod = navn.substr(p);
    size_t i = 0;
    while (i < mod.size()) {
        const char16_t c = mod[i++];
        if (c == u'#') {
            int32_t n = 0;
            // #0 switches the word choice off again. A negative number leaves harOrd set, which
            // LC_GetGP takes as the whole value with its quotes kept.
            if (lesHeltallGinfo(mod, i, n)) {
                m.harOrd = n != 0;
                m.ordNr = n;
            }
        } else if (c == u'[') {
            int32_t a = 0, b = 0;
            // For [3-5] this reads 3, the separator is stepped over and the next read gives 5. For
            // [3] the bracket itself is taken as the separator, so til stays 0 and the piece runs
            // from character 3 to the end. A missing first number stays 0, which counts as 1.
            lesHeltallGinfo(mod, i, a);
            if (i < mod.size())
                ++i;  // any one separating character
            lesHeltallGinfo(mod, i, b);
            if (i < mod.size() && mod[i] == u']')
                ++i;
            m.harDel = true;
            m.fra = a;
            m.til = b;
        } else if (c == u'^') {
            // A ^ with nothing after it is ignored, as there is no character to put in place of
            // the blanks.
            if (i < mod.size()) {
                m.harBlank = true;
                m.blank = mod[i++];
            }
        } else if (c == u'%' || c == u'£') {
            // %-3.1 multiplies by 10 to the power -3 and writes one decimal: 12345 becomes 12.345
            // and then 12.3.
            m.harTall = true;
            m.kutt = c == u'£';
            bool neg = false;
            if (i < mod.size() && mod[i] == u'-') {
                neg = true;
                ++i;
            }
            int32_t pot = 0;
            // The digit is tested first because lesHeltallGinfo would accept a sign as well, and
            // the only sign wanted here is the minus already taken.
            if (i < mod.size() && mod[i] >= u'0' && mod[i] <= u'9')
                lesHeltallGinfo(mod, i, pot);
            m.potens = neg ? -pot : pot;
            if (i < mod.size() && mod[i] == u'.') {
                ++i;
                int32_t d = 0;
                // A point without digits after it leaves the default number of decimals.
                if (i < mod.size() && mod[i] >= u'0' && mod[i] <= u'9' && lesHeltallGinfo(mod, i, d))
                    m.desimaler = d;
            }
        }
    }
    return navn.substr(0, p);
}

std::u16string formaterTall(double v, int32_t d)
{
    // The clamp is what makes buf large enough: the largest double has 309 digits before the
    // point, so sign, point and 30 decimals come to 341 characters.
    d = std::clamp(d, 0, 30);
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
    if (r.ec != std::errc())
        return u"*";
    return std::u16string(buf, r.ptr);
}

void brukModifikatorer(std::u16string& v, const Modifikatorer& m, bool formaterTallet)
{
    // The order of the three steps matters: the piece is cut from the original characters, then
    // blanks are replaced, and the number is read from what those two left.
    if (m.harDel && !v.empty()) {
        // [2-4] of ABCDEF gives a = 1 and b = 4, so BCD. A start beyond the end is moved to the
        // last character, and an end before the start still gives one character, so a value that
        // is not empty never becomes empty here.
        size_t a = static_cast<size_t>(std::max(m.fra, 1)) - 1;
        if (a >= v.size())
            a = v.size() - 1;
        size_t b = m.til <= 0 ? v.size() : static_cast<size_t>(m.til);
        b = std::min(b, v.size());
        v = b > a ? v.substr(a, b - a) : v.substr(a, 1);
    }
    if (m.harBlank) {
        std::u16string ut;
        bool iBlank = false;
        // A run of spaces is replaced by a single character: with ^_ the text A, two spaces, B
        // becomes A_B.
        for (char16_t c : v) {
            if (c == u' ') {
                if (!iBlank)
                    ut += m.blank;
                iBlank = true;
            } else {
                ut += c;
                iBlank = false;
            }
        }
        v = ut;
    }
    if (m.harTall && formaterTallet) {
        double x = UT_Desimaltall(v.c_str()) * std::pow(10.0, m.potens);
        // Cutting goes towards zero: 12.987 with one decimal is scaled to 129.87, cut to 129 and
        // becomes 12.9, where rounding would give 13.0. The same clamp as in formaterTall keeps
        // the two in step.
        if (m.kutt) {
            const double f = std::pow(10.0, std::clamp(m.desimaler, 0, 30));
            x = std::trunc(x * f) / f;
        }
        v = formaterTall(x, m.desimaler);
    }
}

} // namespace

int16_t CTirbo::LC_AntGi() const
{
    return (m_AktBgr.lNr >= 0 && m_pAktGrt) ? m_pAktGrt->sAntGi : 0;
}

int32_t CTirbo::LC_AntPkt() const
{
    return (m_AktBgr.lNr >= 0 && m_pAktGrt) ? m_pAktGrt->lAntPkt : 0;
}

// Finds the start of each line anew. The lines lie end to end in m_pGi, each closed by a 0, so the
// lines A and BC are stored as A 0 B C 0 and start at 0 and 2. Whoever moves text must set sAntGi
// and ulAntTegnGi first, since both are read here.
void CTirbo::ByggGiStart()
{
    if (!m_pAktGrt)
        return;
    // Every group read passes here: the bounds are read once, not after
    // each start stored.
    const int16_t ant = m_pAktGrt->sAntGi;
    const uint32_t slutt = m_pAktGrt->ulAntTegnGi;
    const char16_t* const gi = m_pGi.get();
    uint32_t* const start = m_pGiStart.get();
    uint32_t pos = 0;
    for (int16_t i = 0; i < ant; ++i) {
        start[i] = pos;
        while (pos < slutt && gi[pos] != 0)
            ++pos;
        ++pos;
    }
}

// Adds one empty line at the end and returns its number. When the group is full the count comes
// back unchanged, so a caller sees a refusal by comparing with LC_AntGi from before the call.
int16_t CTirbo::LC_AppGiL()
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt) {
        LC_Error(1049, u"(LC_InsGiL)", u"");
        return 0;
    }
    LC_GRTAB_LINJE* g = m_pAktGrt;
    if (g->sAntGi >= LC_MAX_GINFO_LINJER) {
        LC_Error(1149, u"(LC_InsGiL)", LC_GetGiPeker(1));
        return g->sAntGi;
    }
    // An empty line takes one character, its closing 0, and the total must stay below
    // LC_MAX_GINFO_TEGN.
    if (g->ulAntTegnGi + 1 >= static_cast<uint32_t>(LC_MAX_GINFO_TEGN)) {
        LC_Error(1150, u"(LC_InsGiL)", LC_GetGiPeker(1));
        return g->sAntGi;
    }
    // The new line starts where the text ended, and no other line moves, so its start is stored
    // directly without a call to ByggGiStart.
    m_pGiStart[g->sAntGi] = g->ulAntTegnGi;
    m_pGi[g->ulAntTegnGi] = 0;
    ++g->sAntGi;
    ++g->ulAntTegnGi;
    m_sEndret = 2;
    return g->sAntGi;
}

// Puts antall empty lines in before line linje and returns the new count, or the unchanged one
// when refused. The lines are to be filled afterwards with LC_PutGi.
int16_t CTirbo::LC_InsGiL(int16_t linje, int16_t antall)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt) {
        LC_Error(1049, u"(LC_InsGiL)", u"");
        return 0;
    }
    LC_GRTAB_LINJE* g = m_pAktGrt;
    if (antall <= 0)
        return g->sAntGi;
    // One past the last line is allowed and means appending.
    if (linje < 1 || linje > g->sAntGi + 1) {
        LC_Error(1040, u"(LC_InsGiL)", LC_Melding(u" %d", static_cast<int>(linje)));
        return g->sAntGi;
    }
    // Here LC_AppGiL checks the limits for each line, so a group that fills up on the way keeps
    // the lines that did fit. The branch below checks the whole number first and adds all or none.
    if (linje == g->sAntGi + 1) {
        for (int16_t i = 0; i < antall; ++i)
            LC_AppGiL();
        return g->sAntGi;
    }
    if (g->sAntGi + antall > LC_MAX_GINFO_LINJER) {
        LC_Error(1149, u"(LC_InsGiL)", LC_GetGiPeker(1));
        return g->sAntGi;
    }
    if (g->ulAntTegnGi + static_cast<uint32_t>(antall) >= static_cast<uint32_t>(LC_MAX_GINFO_TEGN)) {
        LC_Error(1150, u"(LC_InsGiL)", LC_GetGiPeker(1));
        return g->sAntGi;
    }
    const uint32_t start = m_pGiStart[linje - 1];
    std::memmove(&m_pGi[start + antall], &m_pGi[start], (g->ulAntTegnGi - start) * sizeof(char16_t));
    for (int16_t i = 0; i < antall; ++i)
        m_pGi[start + i] = 0;
    g->ulAntTegnGi += static_cast<uint32_t>(antall);
    g->sAntGi = static_cast<int16_t>(g->sAntGi + antall);
    // The lines after the insertion have moved, so their stored starts no longer hold. This has to
    // come after the two counts above are raised, or the last lines would be left out.
    ByggGiStart();
    m_sEndret = 2;
    return g->sAntGi;
}

int16_t CTirbo::LC_DelGiL(int16_t linje, int16_t antall)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt) {
        LC_Error(1049, u"(LC_DelGiL)", u"");
        return 0;
    }
    LC_GRTAB_LINJE* g = m_pAktGrt;
    if (antall <= 0)
        return g->sAntGi;
    if (linje < 2 || linje > g->sAntGi || linje + antall - 1 > g->sAntGi) {
        LC_Error(1052, u"(LC_DelGiL)",
                 LC_Melding(u"\nGruppen har %d egenskapslinjer. Sletter %d linjer fra og med linje %d.",
                            static_cast<int>(g->sAntGi), static_cast<int>(antall), static_cast<int>(linje)));
        return g->sAntGi;
    }
    const uint32_t start = m_pGiStart[linje - 1];
    // When the last lines go, lowering the counts is enough: nothing moves and the starts of the
    // lines kept still hold.
    if (linje + antall - 1 == g->sAntGi) {
        g->sAntGi = static_cast<int16_t>(g->sAntGi - antall);
        g->ulAntTegnGi = start;
    } else {
        // The start of the first line kept after the gap. Everything from there on moves down to
        // start, closing 0s included, and slutt - start is the number of characters removed.
        const uint32_t slutt = m_pGiStart[linje + antall - 1];
        std::memmove(&m_pGi[start], &m_pGi[slutt], (g->ulAntTegnGi - slutt) * sizeof(char16_t));
        g->ulAntTegnGi -= slutt - start;
        g->sAntGi = static_cast<int16_t>(g->sAntGi - antall);
        ByggGiStart();
    }
    m_sEndret = 2;
    return g->sAntGi;
}

std::u16string CTirbo::LC_GetGi(int16_t linje)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt || linje < 1 || linje > m_pAktGrt->sAntGi)
        return {};
    return std::u16string(&m_pGi[m_pGiStart[linje - 1]]);
}

// Points straight into the buffer, so the pointer is good only until the lines are next changed.
// An invalid line or no group gives an empty text, never null, which is why the error calls can
// use it unchecked.
const char16_t* CTirbo::LC_GetGiPeker(int16_t linje)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt || linje < 1 || linje > m_pAktGrt->sAntGi)
        return u"";
    return &m_pGi[m_pGiStart[linje - 1]];
}

namespace {

// The group name with " %ld:" of the serial number after it (none for 0),
// as every new group's first line gets it, handed to bruk. The usual name
// is made on the stack: every group read passes here.
template <class Bruk>
void medSerienummer(std::u16string_view navn, int32_t snr, Bruk&& bruk)
{
    // One blank, a sign, ten digits and a colon: the longest a serial number can add.
    constexpr size_t SNR_TEGN = 13;  // " -2147483648:"
    char16_t kort[64];
    std::u16string lang;
    char16_t* d = kort;
    // Names of up to 51 characters fit kort with the number after them; longer ones are made in
    // lang, which has to live until bruk is done.
    if (navn.size() + SNR_TEGN > std::size(kort)) {
        lang.resize(navn.size() + SNR_TEGN);
        d = lang.data();
    }
    size_t n = navn.copy(d, navn.size());
    if (snr != 0) {
        char b[16];
        const char* const slutt = std::to_chars(b, b + sizeof b, snr).ptr;
        d[n++] = u' ';
        for (const char* c = b; c < slutt; ++c)
            d[n++] = static_cast<char16_t>(*c);
        d[n++] = u':';
    }
    // The view points at this function's own storage, so bruk must use or copy it before it
    // returns.
    bruk(std::u16string_view(d, n));
}

} // namespace

void CTirbo::LC_PutGi(int16_t linje, std::u16string_view tekst)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return;
    if (linje < 1 || linje > m_pAktGrt->sAntGi) {
        LC_Error(1052, u"(LC_PutGi)", LC_Melding(u" %d", static_cast<int>(linje)));
        return;
    }
    if (linje > 1) {
        LX_PutGi(linje, tekst);
        return;
    }
    std::u16string_view t = trim(tekst);
    size_t p = 0;
    while (p < t.size() && !ginfoBlank(t[p]))
        ++p;
    medSerienummer(t.substr(0, p), LC_GetSn(), [this](std::u16string_view linje) { LX_PutGi(1, linje); });
}

namespace {

// Whether the name has small letters and the file's names hold it just so.
bool filenSkriverNavnet(const LC_NAVNETABELL& tab, std::u16string_view navn)
{
    // A name without small letters needs no search, as turning it into capitals changes nothing.
    // One too long for the table cannot be in it.
    if (navn.size() >= LN_NAVN_LENGDE ||
        std::all_of(navn.begin(), navn.end(), [](char16_t c) { return UT_StorBokstav(c) == c; }))
        return false;
    // The comparison is exact, so ..Navn in the table does not protect ..NAVn from being turned
    // into capitals.
    for (int16_t i = 0; i < tab.sAntNavn; ++i)
        if (navn == std::u16string_view(tab.Navn[static_cast<size_t>(i)].szNavn))
            return true;
    return false;
}

} // namespace

void CTirbo::LX_PutGi(int16_t linje, std::u16string_view inn)
{
    // Writes any line, the first included, exactly as given apart from trimming, tabs and
    // capitals; LC_PutGi is the entry that guards the serial number. The text is made in tegn,
    // checked, and only then put into the buffer, so a refusal on the way leaves the old line
    // standing.
    LC_GRTAB_LINJE* g = m_pAktGrt;
    LC_FILADM* pFil = m_AktBgr.pFil;
    if (m_AktBgr.lNr < 0 || !g)
        return;
    m_sEndret = 2;

    // The line is made in place: every line written passes here.
    constexpr size_t MAKS = 2047;
    char16_t tegn[MAKS];
    size_t a = 0;
    while (a < inn.size() && ginfoBlank(inn[a]))
        ++a;
    // Taking at most MAKS characters is what keeps the copy inside tegn.
    const std::u16string_view kilde = inn.substr(a, MAKS);
    size_t lengde = kilde.size();
    while (lengde > 0 && ginfoBlank(kilde[lengde - 1]))
        --lengde;
    std::copy_n(kilde.data(), lengde, tegn);
    // Its name and values are split as the reader splits the file's lines.
    UT_TabSomBlank(tegn, lengde);
    // A line that fills the whole array counts as too long. It is still stored, but ends at
    // character 2034: the first 2028 are kept and the six of the mark follow, so the cut can be
    // seen in the text.
    if (lengde >= MAKS) {
        constexpr std::u16string_view merke = u"_?????";
        std::copy(merke.begin(), merke.end(), tegn + 2028);
        lengde = 2028 + merke.size();
        LC_Error(1134, u"(LX_PutGi)", LC_GetGiPeker(1));
    }

    size_t navnSlutt = 0;
    while (navnSlutt < lengde && !ginfoBlank(tegn[navnSlutt]))
        ++navnSlutt;
    // A comment line has no name: its text stays as written. A name the
    // file itself writes with small letters keeps them (its line is the
    // file's as it wrote it); only a name new to it is turned into capitals.
    if ((pFil->ulFilType == LC_FILTYPE_ZOZO || linje == 1) && !(lengde > 0 && tegn[0] == u'!') &&
        (linje == 1 || !filenSkriverNavnet(pFil->Navnetabell, std::u16string_view(tegn, navnSlutt))))
        for (size_t i = 0; i < navnSlutt; ++i)
            tegn[i] = UT_StorBokstav(tegn[i]);
    // These views look into tegn, so tabs and capitals must be settled before them: the name is
    // looked up in the form in which it will be stored.
    const std::u16string_view t(tegn, lengde);
    const std::u16string_view navn(tegn, navnSlutt);
    const std::u16string_view verdi = trim(std::u16string_view(t).substr(navnSlutt));

    int16_t nr = -1;
    int16_t niva = LN_FinnNavn(&pFil->Navnetabell, t, &nr);
    if (niva == 0 && navn.size() >= 2 && navn[0] == u'.' && navn[1] == u'.') {
        uint8_t antPar = 0;
        // A reading stops at a name its file has no room for; an edit of an
        // open file is refused where it is written (LC_WxGr).
        if (pFil->Navnetabell.sAntNavn >= LN_MAX_NAVN && !pFil->bLesesInn && !pFil->bBygges) {
            // Only the first name without room is remembered; AvvisNavnUtenPlass tests it and puts
            // it in its message.
            if (m_NavnUtenPlass.empty())
                m_NavnUtenPlass = navn;
        } else {
            niva = LN_PakkNavn(&pFil->Navnetabell, navn, &nr, &antPar);
        }
    }

    if (linje == 1) {
        if (niva != 1 || nr < 0) {
            LC_Error(1054, u"(LC_PutGi)", t);
            return;
        }
        g->sGrNavn = nr;
    } else if (niva > 0 && m_AktBgr.lNr == 0 && pFil->lAntGr > 1) {
        // The head of a file with data keeps its units, layer and origin.
        const LC_TRANSPAR& tr = pFil->TransPar;
        // True means the line is refused: the unit written differs from the file's own by more
        // than 1e-9. Writing the same unit again, perhaps with other decimals, is let through.
        auto nektEnhet = [&](double naa) {
            if (std::fabs(UT_Desimaltall(std::u16string(verdi).c_str()) - naa) <= 1e-9)
                return false;
            char16_t buf[80];
            LB_FormaterTall(buf, 80, navn, naa);
            LC_Error(1057, u"(LX_PutGi)", buf);
            return true;
        };
        if ((nr == L_ENHET3 && nektEnhet(tr.Enhet)) || (nr == L_ENHET3H && nektEnhet(tr.Enhet_h)) ||
            (nr == L_ENHET3D && nektEnhet(tr.Enhet_d)))
            return;
        // The layer is kept unquoted: the line as read ("a" in quotes) is
        // the same layer.
        if (nr == L_GAVLOLAG && pFil->szGavloLag[0] != 0 &&
            utenAnforsel(verdi) != std::u16string_view(pFil->szGavloLag)) {
            LC_Error(1058, u"(LX_PutGi)", LC_Melding(u" %s %s", navn, pFil->szGavloLag));
            return;
        }
        if (nr == L_ORIGONO) {
            std::u16string v(verdi);
            double nord = 0.0, ost = 0.0;
            int16_t neste = 0;
            // North is read first, and neste then tells where to go on for east. Differences up to
            // 0.1 pass as the same origin.
            UT_LesDesimaltall(v.c_str(), 0, &neste, u'.', &nord);
            UT_LesDesimaltall(v.c_str(), neste, &neste, u'.', &ost);
            if (std::fabs(nord - tr.Origo_n) > 0.1 || std::fabs(ost - tr.Origo_e) > 0.1) {
                LC_Error(1060, u"(LX_PutGi)", LC_Melding(u" %s %.0f %.0f", navn, tr.Origo_n, tr.Origo_e));
                return;
            }
        }
    }
    if (linje > 1 && niva > 0) {
        if (nr == L_OBJTYPE) {
            // Clearing first keeps the end of a longer old type from remaining behind a shorter
            // new one. At most 32 characters are taken.
            std::fill(std::begin(g->szObjtype), std::end(g->szObjtype), u'\0');
            std::copy_n(verdi.begin(), std::min<size_t>(verdi.size(), 32), g->szObjtype);
        }
        if (nr == L_REF1 || nr == L_REF2) {
            // The flag lets others skip groups without references at once, as the NPT_REF count in
            // LC_GetGP does.
            g->usInfo |= GI_REF;
            if (LN_TestOy(t))
                g->usInfo |= GI_OY_REF;
        }
    }

    // Replace the line.
    const uint32_t start = m_pGiStart[linje - 1];
    // The old length is found by running to the closing 0, which is in neither length: both the
    // old and the new line have one, so it cancels out in the sums below.
    const uint32_t gammelLengde = static_cast<uint32_t>(std::u16string_view(&m_pGi[start]).size());
    const uint32_t nyLengde = static_cast<uint32_t>(t.size());
    if (g->ulAntTegnGi - gammelLengde + nyLengde >= static_cast<uint32_t>(LC_MAX_GINFO_TEGN)) {
        LC_Error(1150, u"(LX_PutGi)", LC_GetGiPeker(1));
        return;
    }
    // The lines after this one move only when the length changes. From AB to ABCD the text from
    // etter moves two places up, before the new line is copied in, since the copy would otherwise
    // overwrite the start of the next line.
    if (nyLengde != gammelLengde && linje < g->sAntGi) {
        const uint32_t etter = start + gammelLengde + 1;
        std::memmove(&m_pGi[start + nyLengde + 1], &m_pGi[etter], (g->ulAntTegnGi - etter) * sizeof(char16_t));
    }
    std::copy(t.begin(), t.end(), &m_pGi[start]);
    m_pGi[start + nyLengde] = 0;
    g->ulAntTegnGi = g->ulAntTegnGi - gammelLengde + nyLengde;
    // The last line (a line just appended) moves no other line.
    if (nyLengde != gammelLengde && linje < g->sAntGi)
        ByggGiStart();
}

// Ends an edit in which LX_PutGi met a new name that the file had no room for. The result is true
// when the edit was refused; the message has then been given and the group read again, so the
// caller must not go on to store it.
bool CTirbo::AvvisNavnUtenPlass(std::u16string_view etikett)
{
    if (m_NavnUtenPlass.empty() || m_AktBgr.lNr < 0 || !m_AktBgr.pFil)
        return false;
    // The message is put together before LesPost is called, while the buffer is still that of the
    // refused edit.
    LC_Error(1166, etikett,
             UT_Fmt(u"%s: %s kan ikke få navnet %s: filen har alle de %d ulike navnene en fil i basen kan "
                    u"holde.\nEndringen er ikke lagret, og %s er som i filen.",
                    m_AktBgr.pFil->Navn, m_AktBgr.lNr == 0 ? std::u16string_view(u"hodet") : GruppeNavn(),
                    m_NavnUtenPlass, static_cast<int>(LN_MAX_NAVN), m_AktBgr.lNr == 0 ? u"hodet" : u"gruppen"));
    m_bAvvisningMeldt = true;
    LesPost(m_AktBgr, true);
    return true;
}

namespace {

// True when the line begins with the name followed by a blank or its end,
// letters compared without regard to case.
bool linjeHarNavn(const char16_t* linje, std::u16string_view navn)
{
    // The 0 is tested at each step, so a line shorter than the name is never read beyond its end.
    for (size_t i = 0; i < navn.size(); ++i) {
        const char16_t c = linje[i];
        if (c == 0)
            return false;
        // The plain comparison comes first, so letters that already agree need no conversion.
        if (c != navn[i] && UT_StorBokstav(c) != UT_StorBokstav(navn[i]))
            return false;
    }
    // The character after the name decides: ..ENHET is found in "..ENHET 0.01" but not in
    // "..ENHET-H 0.01", where a minus follows.
    const char16_t c = linje[navn.size()];
    return c == 0 || c == u' ';
}

bool harModifikatorer(const Modifikatorer& m)
{
    return m.harOrd || m.harDel || m.harBlank || m.harTall;
}

} // namespace

std::u16string_view LC_GinfoGrunnavn(std::u16string_view navn)
{
    Modifikatorer m;
    // The cut at 49 characters is the same as in LC_GetGP, so both arrive at the same base name.
    // The view returned points into navn.
    return lesModifikatorer(navn.substr(0, 49), m);
}

bool LC_GinfoLinjeHarNavn(const char16_t* linje, std::u16string_view grunnavn)
{
    return linjeHarNavn(linje, grunnavn);
}

LC_GinfoNavn::LC_GinfoNavn(std::u16string_view grunnavn) : navn_(grunnavn)
{
    // The capitals are made once here so that Sammenlign converts only the line's letters. enkel_
    // stays true only while no character of the name would match a space or the closing 0.
    store_.reserve(grunnavn.size());
    for (const char16_t c : grunnavn) {
        store_.push_back(UT_StorBokstav(c));
        enkel_ = enkel_ && store_.back() != UT_StorBokstav(u' ') && store_.back() != UT_StorBokstav(u'\0');
    }
}

bool LC_GinfoNavn::Sammenlign(const char16_t* linje, size_t ordLengde) const
{
    // A name with such a character needs the full comparison, which finds the end of the name
    // itself and does not use ordLengde.
    if (!enkel_)
        return linjeHarNavn(linje, navn_);
    // No test for the end of the line is needed: a 0 or a space cannot equal anything in a simple
    // name, so the loop stops there. ordLengde must be the length of the name and also of the
    // line's first word; only the letters are compared here, not what follows them.
    for (size_t i = 0; i < ordLengde; ++i) {
        const char16_t c = linje[i];
        if (c != navn_[i] && UT_StorBokstav(c) != store_[i])
            return false;
    }
    return true;
}

namespace {

// The line's ZOZO name (its first word) in capitals, as the buffer group
// writes a name.
std::u16string gtNavn(std::u16string_view linje)
{
    // "..Ref :12" gives ..REF. Each character is converted on its own, so the result is as long as
    // the word in the line, and LC_ErGinfoTekst uses that length to find the rest of the line.
    size_t slutt = 0;
    while (slutt < linje.size() && !ginfoBlank(linje[slutt]))
        ++slutt;
    std::u16string n(linje.substr(0, slutt));
    for (char16_t& c : n)
        c = UT_StorBokstav(c);
    return n;
}

constexpr std::u16string_view kGtBareRef = u"bare :serienummer, :-serienummer og parenteser rundt øyer";

// The text of a reference block, line by line: serial numbers with a colon
// (and a minus for the opposite direction), islands in parentheses, blanks,
// and a comment after "!".
class GtRefLeser {
public:
    // Why the text (of line linje, whole) is no reference; empty when it is
    // one.
    std::u16string Les(std::u16string_view t, size_t linje, std::u16string_view hel)
    {
        // The island state lives in the object, not in this call: a parenthesis opened in one line
        // may be closed in a later one, so the lines of a block must be read in order by the same
        // reader.
        size_t i = 0;
        while (i < t.size()) {
            const char16_t c = t[i];
            if (ginfoBlank(c)) {
                ++i;
            } else if (c == u'!') {
                break;
            } else if (c == u'(') {
                if (iOy_)
                    return u"har en øy inne i en øy";
                // The line and its text are kept for the message in case the island is never
                // closed. tomOy_ stays true until a reference is read, so () is refused and (:12
                // :-13) accepted.
                iOy_ = true;
                tomOy_ = true;
                oyLinje_ = linje;
                oyTekst_ = hel;
                ++i;
            } else if (c == u')') {
                if (!iOy_)
                    return u"lukker en øy som ikke er åpnet";
                if (tomOy_)
                    return u"har en tom øy";
                iOy_ = false;
                ++i;
            } else if (c == u':') {
                ++i;
                if (i < t.size() && t[i] == u'-')
                    ++i;
                // At least one digit is required after the colon and the optional minus; the value
                // itself is not looked at.
                const size_t tall = i;
                while (i < t.size() && t[i] >= u'0' && t[i] <= u'9')
                    ++i;
                if (i == tall)
                    return u"har en referanse uten serienummer";
                tomOy_ = false;
            } else {
                return std::u16string(u"er ingen referanse (") + std::u16string(kGtBareRef) + u")";
            }
        }
        // Empty means that no fault was found so far; whether an island is still open must be
        // asked with ApenOy.
        return {};
    }
    // The line (and its text) of an island still open; 0 when none.
    size_t ApenOy() const { return iOy_ ? oyLinje_ : 0; }
    std::u16string_view OyTekst() const { return oyTekst_; }

private:
    bool iOy_ = false;
    bool tomOy_ = false;
    size_t oyLinje_ = 0;
    std::u16string oyTekst_;
};

} // namespace

bool LC_ErGinfoTekst(std::u16string_view tekst, bool hode, std::vector<std::u16string>& linjer,
                     LC_GINFO_AVVIST* avvist, int16_t tegnsett)
{
    // On success linjer holds the trimmed lines without the blank ones. On refusal it is empty,
    // and avvist, if given, tells the line number, its text and the reason.
    linjer.clear();
    const std::u16string_view del = hode ? u"hodet" : u"gruppeinformasjonen";
    // Returns false so that each check can refuse and leave in one statement.
    const auto avvis = [&](size_t nr, std::u16string_view linje, std::u16string grunn) {
        linjer.clear();
        if (avvist)
            *avvist = {nr, std::u16string(linje), std::move(grunn)};
        return false;
    };
    GtRefLeser ref;
    // The line that began the reference block the next lines belong to.
    size_t refLinje = 0;
    // Names the line where the island was opened, which may lie well before the one where the lack
    // was noticed.
    const auto apenOy = [&]() {
        return avvis(ref.ApenOy(), ref.OyTekst(), u"åpner en øy som ikke lukkes i referansen");
    };
    size_t tegn = 0;
    size_t nr = 0;
    // pos may equal the size, so that text after the last newline is read as well. For A, newline,
    // B it goes 0, 2 and then 4, which is beyond the size of 3 and ends the loop.
    for (size_t pos = 0; pos <= tekst.size();) {
        size_t slutt = tekst.find(u'\n', pos);
        if (slutt == std::u16string_view::npos)
            slutt = tekst.size();
        const std::u16string_view l = trim(tekst.substr(pos, slutt - pos));
        pos = slutt + 1;
        // Blank lines are counted too, so the number in a message is the line's place in the text
        // as typed.
        ++nr;
        if (l.empty())
            continue;
        // The limit for a line is in bytes of the file, so a letter outside ASCII counts for more
        // than one.
        const size_t bytes = UT_Utf8Lengde(l);
        if (bytes > LC_GINFO_MAKS_LINJE)
            return avvis(nr, l,
                         UT_Fmt(u"er lengre enn en linje i filen kan være (%zu byte i UTF-8, høyst %zu)", bytes,
                                LC_GINFO_MAKS_LINJE));
        if (const size_t i = UT_ForsteUtenforTegnsett(tegnsett, l); i != std::u16string_view::npos) {
            // A character outside the basic plane takes two UTF-16 units; both are shown, since
            // half of one is no readable character.
            const size_t n = i + 1 < l.size() && l[i] >= 0xD800 && l[i] <= 0xDBFF ? 2 : 1;
            return avvis(nr, l,
                         UT_Fmt(u"har tegnet «%s», som filens tegnsett ikke har: det ville bli skrevet som et "
                                u"annet tegn",
                                std::u16string(l.substr(i, n))));
        }
        if (linjer.size() >= static_cast<size_t>(LC_MAX_GINFO_LINJER))
            return avvis(nr, l, UT_Fmt(u"er mer enn %s kan ha (høyst %d linjer)", del, LC_MAX_GINFO_LINJER));
        // One is added for the closing 0 that each line has in the buffer, so the sum is compared
        // with the same limit as in LX_PutGi.
        tegn += l.size() + 1;
        if (tegn >= static_cast<size_t>(LC_MAX_GINFO_TEGN))
            return avvis(nr, l,
                         UT_Fmt(u"gjør %s lengre enn den kan være (høyst %d tegn)", del, LC_MAX_GINFO_TEGN - 1));
        const std::u16string navn = gtNavn(l);
        // The number of dots in front: 1 for .KURVE, 2 for ..NAVN, 0 for a line without any, and
        // npos when the word is dots alone.
        const size_t punktum = navn.find_first_not_of(u'.');
        if (linjer.empty()) {
            // The name line.
            const bool ok = hode ? navn == u".HODE"
                                 : punktum == 1 && navn != u".HODE" && navn != u".SLUTT";
            if (!ok)
                return avvis(nr, l,
                             hode ? std::u16string(u"er ikke .HODE, som hodet begynner med")
                                  : std::u16string(u"er ikke gruppens navnelinje (som .KURVE 12:), som "
                                                   u"gruppeinformasjonen begynner med"));
            linjer.emplace_back(l);
            continue;
        }
        // A comment leaves refLinje as it is, so it may stand inside a reference block without
        // ending it. Before the name line it is refused by the check above.
        if (l[0] == u'!') {
            linjer.emplace_back(l);
            continue;
        }
        if (l[0] != u'.') {
            // Without a dot in front a line can only carry on a reference, so one must have been
            // begun.
            if (refLinje == 0)
                return avvis(nr, l,
                             u"begynner ikke med punktum og er ingen GINFO-linje (en egenskap skrives som "
                             u"..NAVN verdi)");
            if (std::u16string grunn = ref.Les(l, nr, l); !grunn.empty())
                return avvis(nr, l,
                             UT_Fmt(u"begynner ikke med punktum og hører dermed til referansen i linje %zu, men %s",
                                    refLinje, grunn));
            linjer.emplace_back(l);
            continue;
        }
        // A dotted line other than a reference ends the block before it (an
        // island may go on in the next reference line).
        const bool erRef = navn == u".." || navn == u"..REF";
        if (!erRef) {
            if (refLinje != 0 && ref.ApenOy() != 0)
                return apenOy();
            refLinje = 0;
        }
        if (punktum == 1)
            return avvis(nr, l,
                         u"har ett punktum og ville begynne en ny gruppe (bare linje 1 har ett punktum)");
        if (punktum == std::u16string::npos && navn != u"..")
            return avvis(nr, l, u"har ikke noe navn etter punktumene");
        if (navn == u"..NØ" || navn == u"..NØH" || navn == u"..NØD")
            return avvis(nr, l,
                         UT_Fmt(u"er koordinater (%s), som hører til punktene og ikke kan skrives i %s", navn, del));
        if (erRef) {
            if (hode)
                return avvis(nr, l, u"er en referanse, og hodet har ingen referanser");
            // The text after the name is read as references at once; nothing at all after it is
            // also accepted, since the references may follow in the next lines.
            if (std::u16string grunn = ref.Les(l.substr(navn.size()), nr, l); !grunn.empty())
                return avvis(nr, l, grunn);
            refLinje = nr;
        }
        linjer.emplace_back(l);
    }
    // Reached with no lines only when the text was empty or blank throughout.
    if (linjer.empty())
        return avvis(1, u"",
                     hode ? std::u16string(u"mangler: hodet begynner med .HODE")
                          : std::u16string(u"mangler: gruppeinformasjonen begynner med gruppens navnelinje (som "
                                           u".KURVE 12:)"));
    // The last block has no dotted line after it to trigger the check in the loop, so an open
    // island is caught here.
    if (refLinje != 0 && ref.ApenOy() != 0)
        return apenOy();
    return true;
}

// Looks for navnInn from *linje up to sisteLinje and sets *linje to the line found. The answer
// stands in m_szResultat, which the next call overwrites, so copy it to keep it. Null means not
// found; a line with the name alone gives an empty text.
const char16_t* CTirbo::LC_GetGP(std::u16string_view navnInn, int16_t* linje, int16_t sisteLinje)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return nullptr;
    const int16_t ant = m_pAktGrt->sAntGi;
    int16_t l = std::max<int16_t>(*linje, 1);
    int16_t siste = sisteLinje;
    // A last line before the start or beyond the group means the whole rest of the group.
    if (siste < l || siste > ant)
        siste = ant;
    if (siste < l)
        return nullptr;

    Modifikatorer m;
    const std::u16string_view navn = lesModifikatorer(navnInn.substr(0, 49), m);
    const bool medMod = harModifikatorer(m);

    for (; l <= siste; ++l) {
        const char16_t* tekst = &m_pGi[m_pGiStart[l - 1]];
        if (!linjeHarNavn(tekst, navn))
            continue;
        // Steps over the name and the one blank after it, but not over the closing 0 of a line
        // without a value.
        const char16_t* rest = tekst + navn.size();
        if (*rest)
            ++rest;
        *linje = l;
        if (!medMod) {
            // The common case: the value as it stands, quotes dropped.
            const std::u16string_view v = utenAnforsel(rest);
            const size_t n = std::min(v.size(), LC_RESULTAT_TEGN - 1);
            std::copy_n(v.data(), n, m_szResultat);
            m_szResultat[n] = 0;
            return m_szResultat;
        }
        std::u16string v;
        // A chosen word is taken from the raw text, since ord needs the quotes to see which words
        // belong together.
        if (m.harOrd && m.ordNr > 0) {
            v = ord(rest, m.ordNr);
        } else {
            v = m.harOrd ? std::u16string_view(rest) : utenAnforsel(rest);
        }
        brukModifikatorer(v, m, true);
        UT_KopierTekst(m_szResultat, v.c_str(), LC_RESULTAT_TEGN);
        return m_szResultat;
    }

    // Computed names.
    auto beregnetMaal = [this](std::u16string_view n, double* x) {
        // The order is tied to the choice further down: hvilken is the index in this list.
        static constexpr std::u16string_view flateNavn[] = {u"AREAL", u"LENGDE_AVGRENS", u"LENGDE_YTRE_AVGRENS",
                                                             u"LENGDE_INDRE_AVGRENS"};
        int hvilken = -1;
        for (int i = 0; i < 4; ++i)
            if (UT_SammenlignI(n, flateNavn[i]) == 0)
                hvilken = i;
        if (hvilken >= 0) {
            CTirboGeometriMultiFlate flate(this);
            *x = 0.0;
            // Surfaces that cannot be read give 0, but the name still counts as known.
            if (flate.Les())
                *x = hvilken == 0   ? flate.Areal()
                     : hvilken == 1 ? flate.LengdeAvgrens()
                     : hvilken == 2 ? flate.LengdeYtre()
                                    : flate.LengdeIndre();
            return true;
        }
        if (UT_SammenlignI(n, u"LENGDE") == 0) {
            // The length in space is preferred; the horizontal one is used when it cannot be
            // computed.
            if (!LC_BeregnLengde3D(x))
                *x = LC_BeregnLengde();
            return true;
        }
        if (UT_SammenlignI(n, u"LENGDE_HORISONTAL") == 0) {
            *x = LC_BeregnLengde();
            return true;
        }
        return false;
    };
    // The point counts of the groups that the surfaces' boundaries use, each
    // use counted.
    auto AntPktRef = [this]() {
        // Without references there are no boundaries to follow, so the surfaces need not be read.
        if (!(m_pAktGrt->usInfo & GI_REF))
            return int64_t{0};
        CTirboGeometriMultiFlate flate(this);
        flate.Les();
        int64_t sum = 0;
        auto ring = [&](const CTirboGeometriTrase& r) {
            for (int64_t i = 0; i < r.AntallElementer(); ++i) {
                LC_GR_PARA para;
                if (LC_GetGrParaBgrRec(&r.Element(i)->Bgr, &para))
                    sum += para.lAntPkt;
            }
        };
        for (int64_t i = 0; i < flate.AntallElementer(); ++i) {
            ring(*flate.Flate(i)->Ytre());
            for (const auto& oy : flate.Flate(i)->Oyer())
                ring(*oy);
        }
        return sum;
    };
    // Computed names have no dot and are tried only after no line matched, so a line with the same
    // name goes first.
    if (!navn.empty() && navn[0] != u'.') {
        std::u16string v;
        bool funnet = true;
        if (UT_SammenlignI(navn, u"SNR") == 0) {
            v = UT_Fmt(u"%ld", LC_GetSn());
        } else if (UT_SammenlignI(navn, u"NPT") == 0) {
            v = UT_Fmt(u"%ld", m_pAktGrt->lAntPkt);
        } else if (double x = 0.0; beregnetMaal(navn, &x)) {
            // The power is applied here and the number formatted once.
            x *= std::pow(10.0, m.harTall ? m.potens : 0);
            if (m.harTall && m.kutt) {
                const double f = std::pow(10.0, std::clamp(m.desimaler, 0, 30));
                x = std::trunc(x * f) / f;
            }
            // With harTall cleared below, brukModifikatorer still cuts pieces and replaces blanks
            // but does not scale the number a second time.
            v = formaterTall(x, m.harTall ? m.desimaler : 2);
            m.harTall = false;
        } else if (UT_SammenlignI(navn, u"REF_FRA") == 0) {
            v = UT_Fmt(u"%ld", LC_AntallRefererende());
            brukModifikatorer(v, m, true);
            UT_KopierTekst(m_szResultat, v.c_str(), LC_RESULTAT_TEGN);
            return m_szResultat;
        } else if (UT_SammenlignI(navn, u"NPT_REF") == 0) {
            v = UT_Fmt(u"%ld", AntPktRef());
        } else if (UT_SammenlignI(navn, u"KVALITET") == 0) {
            // The sizes must be at least those LC_GetCurKvalitet copies with: 15, 35 and 15.
            char16_t metode[15], synbarhet[35], hMetode[15];
            int32_t noy = 0, hNoy = 0;
            int16_t hvor = 2;
            if (!LC_GetCurKvalitet(m_AktBgr.pFil, &hvor, 0, metode, &noy, synbarhet, hMetode, &hNoy))
                return nullptr;
            LC_FormaterVerdi(v, metode, noy, synbarhet, hMetode, hNoy);
        } else {
            funnet = false;
        }
        if (funnet) {
            // *linje is then set beyond the lines searched, so a caller that goes on from there
            // through the whole group does not get the same computed value again.
            brukModifikatorer(v, m, true);
            *linje = static_cast<int16_t>(siste + 1);
            UT_KopierTekst(m_szResultat, v.c_str(), LC_RESULTAT_TEGN);
            return m_szResultat;
        }
    }
    return nullptr;
}

const char16_t* CTirbo::LC_FinnGP(std::u16string_view navn)
{
    int16_t linje = 2;
    return LC_GetGP(navn, &linje, LC_AntGi());
}

int16_t CTirbo::LC_PutGP(std::u16string_view navn, std::u16string_view verdi, int16_t* linje)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt) {
        LC_Error(1049, u"(LC_PutGP)", u"");
        return 0;
    }
    int16_t l = 2;
    // The copy is needed because verdi may be a view of m_szResultat, which LC_GetGP overwrites
    // just below.
    const std::u16string v(verdi);
    if (LC_GetGP(navn, &l, LC_AntGi())) {
        LC_PutGiVerdi(l, navn, v.c_str());
    } else {
        const int16_t foer = LC_AntGi();
        l = LC_AppGiL();
        // An unchanged count means that the append was refused; *linje is then left untouched.
        if (l == foer)
            return l;
        LC_PutGiVerdi(l, navn, v.c_str());
    }
    if (linje)
        *linje = l;
    return LC_AntGi();
}

void CTirbo::LC_PutGiVerdi(int16_t linje, std::u16string_view navn, const char16_t* verdi)
{
    // A null verdi writes the name alone, without a blank after it.
    std::u16string t(navn);
    if (verdi) {
        t += u' ';
        t += verdi;
    }
    LC_PutGi(linje, t);
}

int32_t CTirbo::LC_GetSn()
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return -1;
    const char16_t* l = &m_pGi[0];
    while (*l && *l != u' ')
        ++l;
    if (!*l)
        return 0;
    while (*l == u' ')
        ++l;
    bool neg = false;
    if (*l == u'-' || *l == u'+')
        neg = *l++ == u'-';
    int64_t v = 0;
    while (*l >= u'0' && *l <= u'9') {
        // Larger numbers stop at INT32_MAX instead of overflowing.
        v = std::min<int64_t>(v * 10 + (*l - u'0'), INT32_MAX);
        ++l;
    }
    return static_cast<int32_t>(neg ? -v : v);
}

void CTirbo::LC_PutSn(int32_t snr)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt) {
        LC_Error(1049, u"(LC_PutSn)", u"");
        return;
    }
    // The head has no serial number, so its line is left alone. The view passed lies in the buffer
    // about to be rewritten; that works because medSerienummer copies the name out before LX_PutGi
    // writes.
    if (m_pAktGrt->sGrNavn != L_HODE)
        LX_PutGruppenavn(&m_pGi[0], snr);
    m_sEndret = 2;
}

void CTirbo::LX_PutGruppenavn(std::u16string_view linje, int32_t snr)
{
    // Without a blank, find gives npos and the whole line is taken as the name.
    medSerienummer(linje.substr(0, linje.find(u' ')), m_pAktGrt->sGrNavn != L_HODE ? snr : 0,
                   [this](std::u16string_view l) { LX_PutGi(1, l); });
}

// The file's units are filled in first and the group's own then replace them, if *hvor is 2 on the
// way in. On return 2 means that the group has its own ..ENHET, and 1 that the file's is used.
// enhetH and enhetD may be null; enhet may not.
void CTirbo::LC_GetCurEnhet(LC_FILADM* pFil, int16_t* hvor, double* enhet, double* enhetH, double* enhetD)
{
    if (!LO_TestFilpeker(pFil, u"GetCurEnhet"))
        return;
    *enhet = pFil->TransPar.Enhet;
    if (enhetH)
        *enhetH = pFil->TransPar.Enhet_h;
    if (enhetD)
        *enhetD = pFil->TransPar.Enhet_d;
    if (*hvor != 2)
        return;
    // The three names begin alike: a group none of whose lines begins so
    // (nearly every group) has none of them, and is looked through once.
    constexpr std::u16string_view felles = u"..ENHET";
    bool kanHa = false;
    for (int16_t l = 2; l <= LC_AntGi() && !kanHa; ++l) {
        const char16_t* t = &m_pGi[m_pGiStart[l - 1]];
        // felles is written in capitals, so only the line's letters need converting.
        size_t i = 0;
        while (i < felles.size() && t[i] != 0 && UT_StorBokstav(t[i]) == felles[i])
            ++i;
        kanHa = i == felles.size();
    }
    if (!kanHa) {
        *hvor = 1;
        return;
    }
    auto egen = [this](std::u16string_view navn, double* mal) {
        const char16_t* v = LC_FinnGP(navn);
        if (!v)
            return false;
        // A unit of 0 does not replace the file's, but the line still counts as found.
        const double d = UT_Desimaltall(v);
        if (d != 0.0)
            *mal = d;
        return true;
    };
    if (!egen(u"..ENHET", enhet))
        *hvor = 1;
    if (enhetH)
        egen(u"..ENHET-H", enhetH);
    if (enhetD)
        egen(u"..ENHET-D", enhetD);
}

// Brings the group's unit lines into step with the units given: a line is written only for a unit
// that differs from the head's, and a superfluous one is removed. Returns the number of lines
// afterwards.
int16_t CTirbo::LC_UpdateGiEnhet(LC_FILADM* pFil, double enhet, double enhetH, double enhetD)
{
    if (!LO_TestFilpeker(pFil, u"UpdateGiEnhet"))
        return 0;
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return 0;
    const struct {
        const char16_t* navn;
        double verdi;
        double hode;
    } enheter[3] = {{u"..ENHET", enhet, pFil->TransPar.Enhet},
                    {u"..ENHET-H", enhetH, pFil->TransPar.Enhet_h},
                    {u"..ENHET-D", enhetD, pFil->TransPar.Enhet_d}};
    for (const auto& e : enheter) {
        // The search starts afresh for each unit, since a deletion in the round before may have
        // moved the lines.
        int16_t linje = 2;
        const bool finnes = LC_GetGP(e.navn, &linje, LC_AntGi()) != nullptr;
        // With 0.01 in the head, 0.01 or 0 for the group deletes its line, while 0.1 writes one.
        if (std::fabs(e.verdi - e.hode) < 1e-9 || std::fabs(e.verdi) < 1e-9) {
            if (finnes)
                LC_DelGiL(linje, 1);
            continue;
        }
        char16_t tekst[80];
        LB_FormaterTall(tekst, 80, e.navn, e.verdi);
        if (!finnes) {
            const int16_t foer = LC_AntGi();
            linje = LC_AppGiL();
            if (linje == foer)
                continue;
        }
        LC_PutGi(linje, tekst);
    }
    return LC_AntGi();
}

int16_t CTirbo::LC_GetCurKvalitet(LC_FILADM* pFil, int16_t* hvor, int32_t pnr, char16_t* metode,
                                  int32_t* noyaktighet, char16_t* synbarhet, char16_t* hMetode,
                                  int32_t* hNoyaktighet)
{
    // The answers are set to unknown before anything can fail, so they are defined even when 0 is
    // returned. The arrays must have room for 15, 35 and 15 characters.
    UT_KopierTekst(metode, u"*", 15);
    *noyaktighet = LC_UKJENT_NOYAKTIGHET;
    UT_KopierTekst(synbarhet, u"*", 35);
    UT_KopierTekst(hMetode, u"*", 15);
    *hNoyaktighet = LC_UKJENT_NOYAKTIGHET;
    if (!LO_TestFilpeker(pFil, u"GetCurKvalitet"))
        return 0;
    if (m_AktBgr.lNr < 0 || !m_pAktGrt) {
        *hvor = 0;
        return 0;
    }
    bool funnet = false;
    if (*hvor == 3) {
        int16_t pos = 1;
        if (const char16_t* v = LC_GetPiVerdi(u"...KVALITET", pnr, &pos)) {
            LC_TolkKvalitet(v, metode, noyaktighet, synbarhet, hMetode, hNoyaktighet);
            funnet = true;
        }
    }
    if (*hvor == 2 || *hvor == 3) {
        if (const char16_t* v = LC_FinnGP(u"..KVALITET")) {
            LC_TolkKvalitet(v, metode, noyaktighet, synbarhet, hMetode, hNoyaktighet);
            *hvor = 2;
            return 1;
        }
    }
    if (funnet)
        return 1;
    const LC_KVALITET& k = pFil->Kvalitet;
    // The file's own quality is the last resort. An accuracy of -1 there is handed on as
    // LC_UKJENT_NOYAKTIGHET, and a visibility of * as 0.
    UT_KopierTekst(metode, k.szMetode, 15);
    *noyaktighet = k.lNoyaktighet == -1 ? LC_UKJENT_NOYAKTIGHET : k.lNoyaktighet;
    UT_KopierTekst(synbarhet, std::u16string_view(k.szSynbarhet) == u"*" ? u"0" : k.szSynbarhet, 35);
    UT_KopierTekst(hMetode, k.szHMetode, 15);
    *hNoyaktighet = k.lHNoyaktighet == -1 ? LC_UKJENT_NOYAKTIGHET : k.lHNoyaktighet;
    // If all five values are the plain defaults, the file says nothing about quality either: *hvor
    // becomes 0 and so does the result.
    const bool standard = std::u16string_view(metode) == u"*" && *noyaktighet == LC_UKJENT_NOYAKTIGHET &&
                          std::u16string_view(synbarhet) == u"0" && std::u16string_view(hMetode) == u"*" &&
                          *hNoyaktighet == LC_UKJENT_NOYAKTIGHET;
    *hvor = standard ? 0 : 1;
    return *hvor != 0 ? 1 : 0;
}

bool CTirbo::LC_GetKvalitet(char16_t* metode, int32_t* noyaktighet, char16_t* synbarhet, char16_t* hMetode,
                            int32_t* hNoyaktighet)
{
    // Asks only the group's own line, without falling back on the file as LC_GetCurKvalitet does.
    // v is null when there is no such line, and the result tells which case it was.
    const char16_t* v = LC_FinnGP(u"..KVALITET");
    LC_TolkKvalitet(v, metode, noyaktighet, synbarhet, hMetode, hNoyaktighet);
    return v != nullptr;
}
