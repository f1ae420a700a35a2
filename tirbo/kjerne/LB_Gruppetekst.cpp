// ZOZO group text: the line reader and element reader, reading one group
// into the buffer, and writing the buffer group back in place or at the end
// of the data, with the old text blanked as comment lines.
#include <algorithm>
#include <exception>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdio_ext.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "CTirboTransformasjon.h"
#include "CTirboMsgHandler.h"
#include "GM_Geometri.h"
#include "LB_Dekod.h"
#include "LB_Enheter.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "UT_Tall.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace {

constexpr int64_t MAKS_LESELINJE = static_cast<int64_t>(LB_MAKS_LESELINJE);
constexpr size_t MAKS_SKRIVELINJE = 2038;  // a written line longer than this is cut
constexpr size_t KUTT_TEGN = 2028;

bool erKoordNavn(int16_t nr)
{
    return nr == L_NO || nr == L_NOH || nr == L_NOD;
}

// A line of the file's text (its bytes, without its line end) as the reader
// makes it a GINFO line, in the same bytes: the blanks at its ends (and
// control characters at its end) dropped, and the blanks after a name made
// one. Blanks, tabs and dots are the same bytes in every character set that
// keeps ASCII as it is.
std::string somGinfoLinje(std::string_view l)
{
    while (!l.empty() && (l.back() == ' ' || (l.back() >= 9 && l.back() <= 13)))
        l.remove_suffix(1);
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t'))
        l.remove_prefix(1);
    const size_t navn = l.find(' ');
    if (l.empty() || l.front() != '.' || navn == std::string_view::npos)
        return std::string(l);
    const size_t verdi = l.find_first_not_of(" \t", navn);
    return std::string(l.substr(0, navn)) + ' ' + std::string(l.substr(verdi));
}

// Whether navn stands anywhere in t. Its first character that is no dot is
// looked for: every GINFO line begins with dots of its own.
bool staarI(std::u16string_view t, std::u16string_view navn)
{
    if (navn.empty())
        return true;
    const size_t k = std::min(navn.find_first_not_of(u'.'), navn.size() - 1);
    for (size_t i = t.find(navn[k], k); i != std::u16string_view::npos; i = t.find(navn[k], i + 1))
        if (t.compare(i - k, navn.size(), navn) == 0)
            return true;
    return false;
}

// The texts LB_WGru builds its output in, kept from group to group so that
// writing a group allocates nothing; a nested call gets texts of its own.
struct SkriveTekster {
    std::string ut, linje;
    bool iBruk = false;
};

size_t kodLengde(int16_t tegnsett, std::u16string_view t)
{
    return tegnsett == TS_UTF8 && !t.empty() ? UT_Utf8Lengde(t) : t.size();
}

// A line that would be too long to read back is cut, with a mark.
bool kuttLinje(int16_t tegnsett, std::u16string& linje)
{
    if (kodLengde(tegnsett, linje) <= MAKS_SKRIVELINJE)
        return false;
    linje.resize(std::min(linje.size(), KUTT_TEGN));
    while (!linje.empty() && kodLengde(tegnsett, linje) > KUTT_TEGN)
        linje.pop_back();
    linje += u"_?????";
    return true;
}

// Reads the numbers of a coordinate line (north, east and maybe height) from
// the parameter text; the count of numbers, or -1 when a word is no number
// or there are more than maks. The common whole numbers are read directly.
int lesKoordinater(std::u16string_view par, double* verdi, int maks)
{
    int funnet = 0;
    size_t i = 0;
    char buf[40];
    for (;;) {
        while (i < par.size() && (par[i] == u' ' || par[i] == u'\t'))
            ++i;
        if (i >= par.size())
            break;
        if (funnet == maks)
            return -1;
        const size_t start = i;
        // Whole numbers of at most 15 digits, ended by the word's end (the
        // end of the text or a blank), read as the word is passed.
        size_t j = start;
        bool neg = false;
        if (par[j] == u'-' || par[j] == u'+') {
            neg = par[j] == u'-';
            ++j;
        }
        const size_t siffer = j;
        const size_t grense = std::min(par.size(), siffer + 15);
        int64_t heltall = 0;
        while (j < grense && par[j] >= u'0' && par[j] <= u'9')
            heltall = heltall * 10 + (par[j++] - u'0');
        i = j;
        while (i < par.size() && par[i] != u' ' && par[i] != u'\t')
            ++i;
        if (j == i && j > siffer && !(neg && heltall == 0)) {
            verdi[funnet++] = static_cast<double>(neg ? -heltall : heltall);
            continue;
        }
        // Anything else must be one whole number to the word's end.
        if (i - start >= sizeof buf)
            return -1;
        size_t n = 0;
        for (size_t k = start; k < i; ++k)
            buf[n++] = par[k] < 0x80 ? static_cast<char>(par[k]) : '?';
        const char* b = buf;
        if (n > 1 && buf[0] == '+')
            ++b;
        double v = 0.0;
        const auto r = std::from_chars(b, buf + n, v, std::chars_format::fixed);
        if (r.ec != std::errc() || r.ptr != buf + n || !std::isfinite(v))
            return -1;
        verdi[funnet++] = v;
    }
    return funnet;
}

// The whole number at the start of a text, as UT_LesInt reads it; short
// runs of digits are read directly.
int32_t lesHeltallGruppetekst(const char16_t* t)
{
    size_t i = 0;
    while (t[i] == u' ' || t[i] == u'\t')
        ++i;
    size_t j = i;
    const bool neg = t[j] == u'-';
    if (t[j] == u'-' || t[j] == u'+')
        ++j;
    const size_t siffer = j;
    int32_t v = 0;
    while (t[j] >= u'0' && t[j] <= u'9' && j - siffer < 9)
        v = v * 10 + (t[j++] - u'0');
    const char16_t etter = t[j];
    if (j > siffer && !(etter >= u'0' && etter <= u'9') && etter != u',' && t[i] != u',')
        return neg ? -v : v;
    int32_t verdi = 0;
    int16_t neste = 0;
    UT_LesInt(t, 0, &neste, &verdi);
    return verdi;
}

} // namespace

bool CTirbo::LB_TolkSerienummer(std::u16string_view tekst, int32_t* snr)
{
    // Digits, then the colon that ends them; nothing at all is serial number 0.
    while (!tekst.empty() && (tekst.front() == u' ' || tekst.front() == u'\t'))
        tekst.remove_prefix(1);
    while (!tekst.empty() && (tekst.back() == u' ' || tekst.back() == u'\t'))
        tekst.remove_suffix(1);
    if (!tekst.empty() && tekst.back() == u':')
        tekst.remove_suffix(1);
    if (tekst.empty()) {
        *snr = 0;
        return true;
    }
    int64_t v = 0;
    for (const char16_t c : tekst) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
        if (v > INT32_MAX)
            return false;
    }
    *snr = static_cast<int32_t>(v);
    return true;
}

namespace {

// Room for every double "%.0f" writes: up to 309 digits and a sign.
constexpr size_t MAKS_HELTALL = 320;

constexpr char SIFFERPAR[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                             "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                             "8081828384858687888990919293949596979899";

// Four digits of x < 10000 at p, leading zeros kept. (x * 5243) >> 19 is
// x / 100 for every x below 43699.
void fireSiffer(char* p, uint32_t x)
{
    const uint32_t h = (x * 5243u) >> 19;
    std::memcpy(p, SIFFERPAR + 2 * h, 2);
    std::memcpy(p + 2, SIFFERPAR + 2 * (x - h * 100), 2);
}

// The decimal digits of u from p; the end. The count is known first, so
// the digits go straight to their place, four at a time from the last:
// every coordinate of a group written passes here.
char* skrivSiffer(char* p, uint64_t u)
{
    static constexpr uint64_t TIERPOTENS[20] = {1ull,
                                                10ull,
                                                100ull,
                                                1000ull,
                                                10000ull,
                                                100000ull,
                                                1000000ull,
                                                10000000ull,
                                                100000000ull,
                                                1000000000ull,
                                                10000000000ull,
                                                100000000000ull,
                                                1000000000000ull,
                                                10000000000000ull,
                                                100000000000000ull,
                                                1000000000000000ull,
                                                10000000000000000ull,
                                                100000000000000000ull,
                                                1000000000000000000ull,
                                                10000000000000000000ull};
    const int biter = 64 - std::countl_zero(u | 1);
    const int t = (biter * 1233) >> 12;
    const int n = std::max(1, t + (u >= TIERPOTENS[t] ? 1 : 0));
    char* q = p + n;
    while (u >= 10000) {
        const uint64_t h = u / 10000;
        q -= 4;
        fireSiffer(q, static_cast<uint32_t>(u - h * 10000));
        u = h;
    }
    uint32_t x = static_cast<uint32_t>(u);
    if (x >= 100) {
        const uint32_t h = (x * 5243u) >> 19;
        q -= 2;
        std::memcpy(q, SIFFERPAR + 2 * (x - h * 100), 2);
        x = h;
    }
    if (x >= 10) {
        q -= 2;
        std::memcpy(q, SIFFERPAR + 2 * x, 2);
    } else {
        *--q = static_cast<char>('0' + x);
    }
    return p + n;
}

// A whole number n from p.
char* skrivHeltall(char* p, int64_t n)
{
    if (n < 0)
        *p++ = '-';
    return skrivSiffer(p, n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n));
}

constexpr double HELTALLSGRENSE = 9007199254740992.0; // 2^53

// "%.0f" of a whole value from p, into room of MAKS_HELTALL. Whole values
// that an integer holds exactly (all coordinates) take the integer
// conversion, which gives the same digits far faster than the
// floating-point one.
char* skrivHel(char* p, double v)
{
    // Within 2^53 the conversion is exact for a whole number, and only for
    // one.
    if (v > -HELTALLSGRENSE && v < HELTALLSGRENSE && static_cast<double>(static_cast<int64_t>(v)) == v)
        return skrivHeltall(p, static_cast<int64_t>(v));
    return std::to_chars(p, p + MAKS_HELTALL, v + 0.0, std::chars_format::fixed, 0).ptr;
}

// skrivHel of UT_Round(x), floor(x + 0.5): within 2^53 the floor is the
// integer conversion, one less where that went up.
char* skrivAvrundet(char* p, double x)
{
    const double y = x + 0.5;
    if (y > -HELTALLSGRENSE && y < HELTALLSGRENSE) {
        int64_t n = static_cast<int64_t>(y);
        if (static_cast<double>(n) > y)
            --n;
        return skrivHeltall(p, n);
    }
    return skrivHel(p, UT_Round(x));
}

// The whole line of the reader from position fra, with the zeros that ended
// parameters shown as the blanks they were.
std::u16string heleLinjen(const LB_LESER* les, int32_t fra = 0)
{
    const char16_t* b = les->szBuf;
    int32_t slutt = fra;
    while (slutt < static_cast<int32_t>(LB_MAX_LINJE) && !(b[slutt] == 0 && b[slutt + 1] == 0))
        ++slutt;
    std::u16string t(b + fra, b + slutt);
    for (auto& c : t)
        if (c == 0)
            c = u' ';
    return t;
}

} // namespace

// ---------------------------------------------------------------------------
// Reading.

void CTirbo::LB_Ugyldig(LB_LESER* les)
{
    les->bBufGyldig = false;
    les->bPosKjent = false;
    les->bLesNeste = true;
    les->BlokkLengde = 0;
    les->pLinjeStrom = nullptr;
}

int64_t CTirbo::LB_Linjenummer(FILE* fil, LB_LESER* les, int64_t pos)
{
    // What a thread holds back is told again where it counts.
    if (!fil || HL_Demper::Demp())
        return 0;
    if (les->pLinjeStrom != fil || pos < les->n64LinjePos) {
        les->pLinjeStrom = fil;
        les->n64LinjePos = 0;
        les->n64Linjeslutter = 0;
        les->bLinjeCr = false;
    }
    // The reader sets the stream's position before it reads; others may
    // not, so it is put back.
    int64_t her = 0;
    const bool kjent = UT_FilPos64(fil, &her) == 0;
    if (les->n64LinjePos < pos && UT_SettFilPos64(fil, les->n64LinjePos) == 0) {
        constexpr size_t BIT = size_t{1} << 16;
        const auto buf = std::make_unique_for_overwrite<char[]>(BIT);
        while (les->n64LinjePos < pos) {
            const auto del = static_cast<size_t>(std::min<int64_t>(BIT, pos - les->n64LinjePos));
            const size_t n = std::fread(buf.get(), 1, del, fil);
            if (n == 0)
                break;
            for (size_t i = 0; i < n; ++i) {
                const char c = buf[i];
                if (c == '\n' && !les->bLinjeCr)
                    ++les->n64Linjeslutter;
                else if (c == '\r')
                    ++les->n64Linjeslutter;
                les->bLinjeCr = c == '\r';
            }
            les->n64LinjePos += static_cast<int64_t>(n);
        }
    }
    if (kjent)
        UT_SettFilPos64(fil, her);
    // A stream that cannot be read up to the position gives no number.
    if (les->n64LinjePos < pos) {
        les->pLinjeStrom = nullptr;
        return 0;
    }
    return les->n64Linjeslutter + 1;
}

std::u16string CTirbo::LB_Linjested(FILE* fil, LB_LESER* les, int64_t pos)
{
    const int64_t nr = LB_Linjenummer(fil, les, pos < 0 ? les->n64BufPos : pos);
    return nr > 0 ? UT_Fmt(u" (linje %lld)", static_cast<long long>(nr)) : std::u16string();
}

void CTirbo::LB_SokLes(FILE* fil, LB_LESER* les, int64_t pos)
{
    if (les->pStrom != fil) {
        les->pStrom = fil;
        les->BlokkLengde = 0;
    }
    les->n64StromPos = pos;
    les->bPosKjent = true;
    les->bBufGyldig = false;
    les->bLesNeste = true;
    les->Pauser.clear();
    les->PauseBlokker.clear();
}

namespace {

constexpr size_t BLOKK = 1 << 18;
constexpr size_t SMAA_BLOKK = 1 << 13;
constexpr size_t VIDERE_BLOKK = 1 << 16;

} // namespace

void CTirbo::LB_FyllBuffer(FILE* fil, LB_LESER* les)
{
    // Pause blocks are no data: their lines are passed over (nested blocks
    // too) and noted, so that a group written back leaves them as they are.
    // An end marker that closes no block is passed over like one.
    std::u16string navn;
    for (;;) {
        LB_FyllLinje(fil, les);
        // Outside a block only a line whose first word begins with '#' can
        // be a marker: the rest are data, taken without a closer look.
        if (les->Pauser.empty()) {
            const char16_t* b = les->szBuf;
            while (*b && UT_ErBlank(*b))
                ++b;
            if (*b != u'#')
                return;
        }
        const int merke = UT_PauseMerke(les->szBuf, navn);
        if (merke == 0 && les->Pauser.empty())
            return;
        if (les->Pauser.empty())
            les->PauseBlokker.emplace_back(les->n64BufPos, les->n64BufPos);
        if (merke == 1)
            les->Pauser.push_back(navn);
        else if (merke == 2 && !les->Pauser.empty() && les->Pauser.back() == navn)
            les->Pauser.pop_back();
        if (les->Pauser.empty())
            les->PauseBlokker.back().second = les->n64StromPos;
    }
}

void CTirbo::LB_FyllLinje(FILE* fil, LB_LESER* les)
{
    if (les->pStrom != fil) {
        les->pStrom = fil;
        les->BlokkLengde = 0;
        les->bPosKjent = false;
    }
    if (!les->bPosKjent) {
        int64_t pos = 0;
        UT_FilPos64(fil, &pos);
        les->n64StromPos = pos;
        les->bPosKjent = true;
    }
    les->n64BufPos = les->n64StromPos;
    if (!les->Blokk)
        les->Blokk = std::make_unique_for_overwrite<char[]>(BLOKK);

    // Makes the next byte to read lie in the block; false at the end.
    auto fyll = [&]() {
        if (les->n64StromPos >= les->n64BlokkStart &&
            les->n64StromPos < les->n64BlokkStart + static_cast<int64_t>(les->BlokkLengde))
            return true;
        // Reading on from the block: a large read; after a jump (one
        // group read in place) a small one.
        const bool videre = les->n64StromPos == les->n64BlokkStart + static_cast<int64_t>(les->BlokkLengde) &&
                            les->BlokkLengde > 0;
        les->BlokkLengde = 0;
        les->n64BlokkStart = les->n64StromPos;
        if (UT_SettFilPos64(fil, les->n64StromPos) != 0)
            return false;
        les->BlokkLengde = std::fread(les->Blokk.get(), 1, videre ? BLOKK : SMAA_BLOKK, fil);
        return les->BlokkLengde > 0;
    };

    char* kopi = m_pByteLinje.get();
    const char* data = nullptr;
    int64_t n = 0;  // bytes of the line, its end not counted
    bool lest = false, iKopi = false, cr = false;
    for (;;) {
        if (!fyll()) {
            if (!lest) {
                les->bBufGyldig = false;
                Stopp(std::ferror(fil) ? 1043 : 1042, u"(LB_FyllBuffer)", m_LeserSti);
            }
            break;
        }
        lest = true;
        const size_t cur = static_cast<size_t>(les->n64StromPos - les->n64BlokkStart);
        const char* p = les->Blokk.get() + cur;
        const size_t tilgj = les->BlokkLengde - cur;
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', tilgj));
        const char* slutt =
            static_cast<const char*>(std::memchr(p, '\r', lf ? static_cast<size_t>(lf - p) : tilgj));
        if (!slutt)
            slutt = lf;
        const size_t del = slutt ? static_cast<size_t>(slutt - p) : tilgj;
        if (!iKopi && slutt) {
            data = p;
            n = static_cast<int64_t>(del);
        } else {
            const size_t plass = LB_MAX_BYTELINJE - 1 - static_cast<size_t>(std::min<int64_t>(n, LB_MAX_BYTELINJE - 1));
            std::memcpy(kopi + std::min<int64_t>(n, LB_MAX_BYTELINJE - 1), p, std::min(del, plass));
            n += static_cast<int64_t>(del);
            iKopi = true;
        }
        les->n64StromPos += static_cast<int64_t>(del);
        if (slutt) {
            ++les->n64StromPos;
            cr = *slutt == '\r';
            break;
        }
    }
    if (cr) {
        // CR LF counts as one line end; the LF may lie in the next block.
        if (!iKopi && les->n64StromPos == les->n64BlokkStart + static_cast<int64_t>(les->BlokkLengde)) {
            std::memcpy(kopi, data, static_cast<size_t>(std::min<int64_t>(n, LB_MAX_BYTELINJE - 1)));
            iKopi = true;
        }
        if (fyll() && les->Blokk[static_cast<size_t>(les->n64StromPos - les->n64BlokkStart)] == '\n')
            ++les->n64StromPos;
    }
    if (iKopi)
        data = kopi;
    const int64_t lagret = std::min<int64_t>(n, LB_MAX_BYTELINJE - 1);
    if (n >= MAKS_LESELINJE) {
        les->bBufGyldig = false;
        const std::string forst(data, data + std::min<int64_t>(30, lagret));
        const std::string sist(data + std::max<int64_t>(0, lagret - 30), data + lagret);
        Stopp(1164, u"(LB_FyllBuffer)",
              UT_Fmt(u"\"%s\", funnet linje med %zd tegn: \"%s\" ... ??? ... \"%s\"%s", m_LeserSti,
                     static_cast<long long>(n), UT_TegnsettTilWString(forst), UT_TegnsettTilWString(sist),
                     LB_Linjested(fil, les)));
    }
    // Trailing blanks and control characters 9 to 13 go.
    int64_t len = lagret;
    while (len > 0 && (data[len - 1] == ' ' || (data[len - 1] >= 9 && data[len - 1] <= 13)))
        --len;
    const size_t ulen = LB_Dekod(les->sTegnsett, data, static_cast<size_t>(len), les->szBuf, m_DekodHjelp);
    if (std::memchr(data, '\t', static_cast<size_t>(len)))
        UT_TabSomBlank(les->szBuf, ulen);
    les->szBuf[ulen + 1] = 0;
    les->lCur = les->lParStart = les->lParSlutt = les->lStartElement = 0;
    les->bBufGyldig = true;
    les->bLesNeste = true;
    les->pStrom = fil;
}

void CTirbo::LB_TekstBytes(LC_FILADM* pFil, int64_t pos, size_t n, std::string& ut)
{
    LO_ReopenSos(pFil);
    FILE* fil = m_pBase->Data.get();
    LB_LESER* les = &m_pBase->Leser;
    if (les->pStrom != fil) {
        les->pStrom = fil;
        les->BlokkLengde = 0;
        les->bPosKjent = false;
    }
    if (!les->Blokk)
        les->Blokk = std::make_unique_for_overwrite<char[]>(BLOKK);
    while (n > 0) {
        const size_t del = std::min(n, BLOKK);
        int64_t iBlokk = pos - les->n64BlokkStart;
        if (iBlokk < 0 || static_cast<size_t>(iBlokk) + del > les->BlokkLengde) {
            // Ahead of the block, not far (groups looked at one after
            // another): a larger one, from here.
            const bool videre = iBlokk >= 0 && les->BlokkLengde > 0 &&
                                static_cast<size_t>(iBlokk) < les->BlokkLengde + SMAA_BLOKK;
            les->BlokkLengde = 0;
            les->n64BlokkStart = pos;
            iBlokk = 0;
            if (UT_SettFilPos64(fil, pos) != 0)
                return;
            les->BlokkLengde =
                std::fread(les->Blokk.get(), 1, std::clamp(del, videre ? VIDERE_BLOKK : SMAA_BLOKK, BLOKK), fil);
        }
        const size_t k = std::min(del, les->BlokkLengde - static_cast<size_t>(iBlokk));
        ut.append(les->Blokk.get() + iBlokk, k);
        if (k < del)
            return;
        pos += static_cast<int64_t>(k);
        n -= k;
    }
}

void CTirbo::LB_NesteParameter(LB_LESER* les)
{
    char16_t* b = les->szBuf;
    int32_t i = les->lStartElement;
    les->lParStart = i;
    les->lParSlutt = i;
    const int32_t maks = les->sAntPar == LN_PARAM_ALLE ? 9999 : les->sAntPar;
    int32_t antall = 0;
    int32_t slutt = i;
    while (antall < maks) {
        if (b[i] == 0 || b[i] == u'.' || b[i] == u'!')
            break;
        if (b[i] == u'"' || b[i] == u'\'') {
            const char16_t q = b[i++];
            while (b[i] != 0 && b[i] != q)
                ++i;
            if (b[i] == q)
                ++i;
        } else {
            while (b[i] != 0 && b[i] != u' ')
                ++i;
        }
        slutt = i;
        ++antall;
        if (antall < maks)
            while (b[i] == u' ')
                ++i;
    }
    if (antall > 0) {
        // At the line's end slutt + 1 is the second zero.
        les->lParSlutt = slutt;
        b[slutt] = 0;
        les->lCur = slutt + 1;
    } else {
        les->lParSlutt = les->lParStart;
        les->lCur = i;
    }
}

std::u16string_view CTirbo::LB_Parameter(const LB_LESER* les) const
{
    return std::u16string_view(les->szBuf + les->lParStart,
                               static_cast<size_t>(les->lParSlutt - les->lParStart));
}

namespace {

// Skips blanks, reading further lines; true at the first non-blank character.
void hoppBlanke(CTirbo& t, FILE* fil, LB_LESER* les)
{
    for (;;) {
        while (les->szBuf[les->lCur] == u' ' || les->szBuf[les->lCur] == u'\t')
            ++les->lCur;
        if (les->szBuf[les->lCur] != 0)
            return;
        t.LB_FyllBuffer(fil, les);
    }
}

} // namespace

int16_t CTirbo::LB_LesElement(FILE* fil, LB_LESER* les, LC_NAVNETABELL* tab)
{
    if (!les->bLesNeste)
        return les->sSisteKode;
    const bool paaLinje = les->bBufGyldig;
    const int64_t linje = les->n64BufPos;
    if (!les->bBufGyldig)
        LB_FyllBuffer(fil, les);
    hoppBlanke(*this, fil, les);
    les->bSammeLinje = paaLinje && les->n64BufPos == linje && les->szBuf[les->lCur] != u'.';
    les->lStartElement = les->lCur;
    char16_t* b = les->szBuf;
    int16_t kode;

    if (b[les->lCur] == u'.') {
        const int32_t start = les->lCur;
        int32_t i = start;
        while (b[i] != 0 && b[i] != u' ' && b[i] != 26)
            ++i;
        const std::u16string_view navn(b + start, static_cast<size_t>(i - start));
        // The position of the name in bytes of the file's character set.
        les->n64NavnPos = les->n64BufPos +
                          static_cast<int64_t>(kodLengde(les->sTegnsett, std::u16string_view(b, start)));
        int16_t nr = 0;
        uint8_t antPar = 0;
        int16_t niva = LN_PakkNavn(tab, navn, &nr, &antPar, fil, les);
        if (niva < 0) {
            if (!m_bSjekkLesing)
                HL_Logg(UT_Fmt(u"ZOZO-linje: \"%s\"%s\n", heleLinjen(les), LB_Linjested(fil, les)));
            niva = 14;
        }
        niva = std::min<int16_t>(niva, LB_MAX_NIVA - 1);
        les->sNavnNr[niva] = nr;
        if (niva > les->sNiva + 1 && !m_bSjekkLesing) {
            const char16_t* t147 = nullptr;
            LC_GetFeilmelding(147, &t147);
            HL_Logg(UT_Fmt(u"%s \"%s : %s\"%s\n", t147, LC_GetGiPeker(1), heleLinjen(les, start),
                           LB_Linjested(fil, les)));
            // The flag belongs to the buffer file, when its text is what is read.
            if (m_AktBgr.pFil && m_AktBgr.lNr >= 0 && m_pBase->pDataEier == m_AktBgr.pFil &&
                fil == m_pBase->Data.get())
                m_AktBgr.pFil->sLeseFlagg |= LES_ULOVLIG_SPRANG;
        }
        les->sNiva = niva;
        les->sAntPar = antPar;
        if (b[i] != 0)
            b[i++] = 0;
        les->lCur = i;  // at the line's end this is its terminating zero
        if (!(niva == 1 && nr == L_SLUTT)) {
            // Parameters may stand on the following line.
            hoppBlanke(*this, fil, les);
            les->lStartElement = les->lCur;
            LB_NesteParameter(les);
        } else {
            les->lParStart = les->lParSlutt = les->lCur;
        }
        if (niva == 1)
            kode = nr;
        else
            kode = erKoordNavn(nr) ? LB_KOORD : LB_EGENSKAP;
    } else {
        const char16_t c0 = b[les->lCur];
        const std::u16string_view rest =
            (c0 == u' ' || c0 == u'!') ? std::u16string_view(b + les->lCur) : std::u16string_view(b + les->lCur, 1);
        if (rest.find_first_not_of(u" !") == std::u16string_view::npos) {
            if (les->sNiva < 2)
                les->sNiva = 2;
            les->lParStart = les->lParSlutt = les->lCur;
            les->lCur += static_cast<int32_t>(rest.size());
            kode = LB_TOMT;
        } else if (b[les->lCur] == u'!') {
            if (les->sNiva < 2)
                les->sNiva = 2;
            les->lParStart = les->lCur;
            les->lParSlutt = les->lCur + static_cast<int32_t>(rest.size());
            les->lCur = les->lParSlutt;
            kode = LB_KOMMENTAR;
        } else if (b[les->lCur] == u'(' || b[les->lCur] == u')' || b[les->lCur] == u':') {
            les->sNavnNr[les->sNiva] = L_RKOLL;
            les->sAntPar = LN_PARAM_ALLE;
            LB_NesteParameter(les);
            kode = LB_EGENSKAP;
        } else {
            LB_NesteParameter(les);
            if (les->lCur == les->lStartElement) {
                // A name said to take no parameters cannot hold the line: its
                // words are taken all the same, or the reader would stand
                // still at them.
                const uint8_t antPar = les->sAntPar;
                les->sAntPar = LN_PARAM_ALLE;
                LB_NesteParameter(les);
                les->sAntPar = antPar;
            }
            kode = erKoordNavn(les->sNavnNr[les->sNiva]) ? LB_KOORD : LB_EGENSKAP;
        }
    }
    les->sSisteKode = kode;
    les->bLesNeste = false;
    return kode;
}

void CTirbo::LO_ReopenSos(LC_FILADM* pFil)
{
    LC_BASEBLOKK* b = m_pBase.get();
    if (b->pDataEier == pFil && b->Data)
        return;
    b->Data.reset();
    b->pDataEier = nullptr;
    const char16_t* navn = LC_GetZozoNavn(pFil);
    int16_t feil = 0;
    // While the text is written, it is read and written as the write has it.
    LC_Strom s(pFil->pSkriving ? LC_SkrivingStrom(pFil) : UT_OpenFile(navn, nullptr, pFil->sAccess, 1, &feil));
    if (!s && pFil->pSkriving)
        feil = static_cast<int16_t>(errno);
    if (!s) {
        LC_SjekkFilBorte(pFil, feil);
        Stopp(1006, u"(LO_ReopenSos)", UT_Fmt(u" \"%s\"\n - %s", navn, UT_StrError(feil)));
    }
    b->Data = std::move(s);
    b->pDataEier = pFil;
    LB_Ugyldig(&b->Leser);
}

void CTirbo::LB_MeldKoordinatFeil(LC_FILADM* pFil, std::u16string_view linje)
{
    if (m_bSjekkLesing)
        return;
    const std::u16string tekst = UT_Fmt(u"Ulovlig koordinatlinje: \"%s\" : \"%s\" : \"%s\"%s", pFil->Navn,
                                        LC_GetGiPeker(1), linje, LB_Linjested(m_pBase->Data.get(), &m_pBase->Leser));
    HL_Logg(tekst + u"\n");
    if (pFil->lAntKoordFeil++ == 0)
        pFil->ForsteKoordFeil = tekst;
    pFil->sLeseFlagg |= LES_ULOVLIG_KOORD;
}

void CTirbo::LB_MeldUtenSerienummer(LC_FILADM* pFil, std::u16string_view linje, int64_t pos)
{
    if (m_bSjekkLesing)
        return;
    const std::u16string tekst = UT_Fmt(u"Gruppe uten serienummer: \"%s\" : \"%s\"%s", pFil->Navn, linje,
                                        LB_Linjested(m_pBase->Data.get(), &m_pBase->Leser, pos));
    HL_Logg(tekst + u"\n");
    if (pFil->lAntSnrFeil++ == 0)
        pFil->ForsteSnrFeil = tekst;
    pFil->sLeseFlagg |= LES_UTEN_SNR;
}

namespace {

// A text that cannot be read where the index has a group (the index is
// damaged, or the file changed behind the base's back) is not what the index
// describes: the index is not saved, and the next opening reads the text.
struct IdxFeilVedUnntak {
    LC_FILADM* pFil;
    int n = std::uncaught_exceptions();
    ~IdxFeilVedUnntak()
    {
        if (std::uncaught_exceptions() > n)
            pFil->bIdxFeil = true;
    }
};

// Holds back the reader's messages while it is installed on the base (the
// first kept), so that a text another program changed is told once, by the
// write that finds it so, not as the reader's own stop.
class HoldtTilbake : public CTirboMsgHandler {
public:
    explicit HoldtTilbake(CTirbo& t) : m_t(t), m_forrige(t.LC_GetMsgHandler())
    {
        m_ucError = 1;
        t.LC_SetMsgHandler(this);
    }
    ~HoldtTilbake() override { m_t.LC_SetMsgHandler(m_forrige); }
    HoldtTilbake(const HoldtTilbake&) = delete;
    HoldtTilbake& operator=(const HoldtTilbake&) = delete;
    void Error(int16_t nr, std::u16string_view etikett, std::u16string_view tekst) override
    {
        if (m_nr == 0) {
            m_nr = nr;
            m_etikett = etikett;
            m_tekst = tekst;
        }
    }
    // The message kept, told as it would have been.
    void Fortell()
    {
        m_t.LC_SetMsgHandler(m_forrige);
        if (m_nr != 0)
            m_t.LC_Error(m_nr, m_etikett, m_tekst);
    }

private:
    CTirbo& m_t;
    CTirboMsgHandler* m_forrige;
    int16_t m_nr = 0;
    std::u16string m_etikett, m_tekst;
};

} // namespace

int16_t CTirbo::LB_RGru(LC_FILADM* pFil, int64_t pos, int64_t* nestePos)
{
    const IdxFeilVedUnntak vakt{pFil};
    m_bBufferEgetSystem = false;
    LO_ReopenSos(pFil);
    FILE* fil = m_pBase->Data.get();
    LB_LESER* les = &m_pBase->Leser;
    m_LeserSti = LC_GetZozoNavn(pFil);
    if (les->sTegnsett != pFil->sTegnsett) {
        les->sTegnsett = pFil->sTegnsett;
        les->bBufGyldig = false;
    }
    LB_SokLes(fil, les, pos);
    les->sNiva = 0;
    LC_NAVNETABELL* tab = &pFil->Navnetabell;
    LC_GRTAB_LINJE* g = m_pAktGrt;

    int16_t kode = LB_LesElement(fil, les, tab);
    if (les->sNiva == 1 && kode == L_SLUTT) {
        *nestePos = les->n64NavnPos;
        return 1;
    }
    if (kode < 0 || les->sNiva != 1) {
        const char16_t* gruppenavn = LN_GetNavn(tab, les->sNavnNr[1]);
        Stopp(1047, u"(LB_RGru)",
              UT_Fmt(u" \"%s %s\"%s", gruppenavn ? gruppenavn : u"", LB_Parameter(les), LB_Linjested(fil, les)));
    }

    // The name line.
    m_bLestGavloFlagg = false;
    g->sGrNavn = kode;
    g->sAntGi = 0;
    g->lAntPkt = 0;
    g->usInfo = 0;
    g->ulAntTegnGi = 0;
    g->lAntTegnPi = 0;
    std::fill(std::begin(g->szObjtype), std::end(g->szObjtype), u'\0');
    // A parameter text is ended by a zero in the line buffer.
    auto parameterC = [les]() -> const char16_t* {
        return les->lParSlutt > les->lParStart ? les->szBuf + les->lParStart : u"";
    };
    int32_t snr = 0;
    // The name line as written; its parameters may stand on the next line.
    const int64_t navnPos = les->n64NavnPos;
    const auto navnelinje = [&] {
        const std::u16string_view par = LB_Parameter(les);
        return std::u16string(LN_GetNavn(tab, kode)) + (par.empty() ? u"" : u" ") + std::u16string(par);
    };
    if (kode != L_HODE && !LB_TolkSerienummer(LB_Parameter(les), &snr))
        Stopp(1061, u"(LB_RGru)", UT_Fmt(u" \"%s\"%s ", navnelinje(), LB_Linjested(fil, les, navnPos)));
    // A name without its number is read as 0, and told; definitions have
    // none.
    if (kode != L_HODE && kode != L_DEF && kode != L_OBJDEF &&
        LB_Parameter(les).find_first_of(u"0123456789") == std::u16string_view::npos)
        LB_MeldUtenSerienummer(pFil, navnelinje(), navnPos);
    {
        const std::u16string_view navn(LN_GetNavn(tab, kode));
        char16_t* l1 = m_pGi.get();
        size_t n = std::min(navn.size(), LB_MAX_LINJE - 1);
        std::copy_n(navn.data(), n, l1);
        if (kode != L_HODE) {
            // " %ld:" of the serial number.
            char tall[16];
            const auto r = std::to_chars(tall, tall + sizeof tall, snr);
            if (n + 2 + static_cast<size_t>(r.ptr - tall) < LB_MAX_LINJE) {
                l1[n++] = u' ';
                for (const char* c = tall; c < r.ptr; ++c)
                    l1[n++] = static_cast<char16_t>(*c);
                l1[n++] = u':';
            }
        }
        l1[n] = 0;
        m_pGiStart[0] = 0;
        g->sAntGi = 1;
        g->ulAntTegnGi = static_cast<uint32_t>(n + 1);
    }

    // A GINFO line of one or two parts (a blank between them when the
    // second is not empty), cut to the line buffer. Lines beyond what the
    // buffer holds are counted and told once for the group.
    int32_t giForMange = 0, giForMye = 0, piForMye = 0;
    auto leggTilGi = [&](std::u16string_view a, std::u16string_view b) {
        const size_t maks = LB_MAX_LINJE - 1;
        a = a.substr(0, maks);
        const bool medB = !b.empty() && a.size() < maks;
        if (medB)
            b = b.substr(0, maks - a.size() - (a.empty() ? 0 : 1));
        const size_t lengde = a.size() + (medB ? b.size() + (a.empty() ? 0 : 1) : 0);
        if (g->sAntGi >= LC_MAX_GINFO_LINJER) {
            ++giForMange;
            return;
        }
        if (g->ulAntTegnGi + lengde + 1 >= static_cast<uint32_t>(LC_MAX_GINFO_TEGN)) {
            ++giForMye;
            return;
        }
        m_pGiStart[g->sAntGi] = g->ulAntTegnGi;
        char16_t* d = &m_pGi[g->ulAntTegnGi];
        d = std::copy(a.begin(), a.end(), d);
        if (medB) {
            if (!a.empty())
                *d++ = u' ';
            d = std::copy(b.begin(), b.end(), d);
        }
        *d = 0;
        // A line longer than a written line may be is cut when the group is
        // written: it is not written anew.
        if (kodLengde(pFil->sTegnsett, std::u16string_view(&m_pGi[g->ulAntTegnGi], lengde)) > MAKS_SKRIVELINJE)
            g->usInfo |= GI_LEST_DELVIS;
        g->ulAntTegnGi += static_cast<uint32_t>(lengde + 1);
        ++g->sAntGi;
    };

    double enhet = 0.0, enhetH = 0.0, enhetD = 0.0;
    auto enhetVerdi = [&]() {
        double v = 0.0;
        int16_t neste = 0;
        UT_LesDesimaltall(parameterC(), 0, &neste, u'.', &v);
        if (v == 0.0)
            LC_Error(1141, u"(LB_RGru)", LC_GetZozoNavn(pFil));
        return v;
    };

    // Properties.
    les->bLesNeste = true;
    kode = LB_LesElement(fil, les, tab);
    while (les->sNiva >= 2 && kode != LB_KOORD && kode < 0) {
        if (kode == LB_KOMMENTAR) {
            leggTilGi(LB_Parameter(les), {});
        } else if (kode == LB_EGENSKAP) {
            const int16_t nr = les->sNavnNr[les->sNiva];
            const std::u16string_view par = LB_Parameter(les);
            if (nr == L_REF1 || nr == L_REF2 || nr == L_RKOLL) {
                g->usInfo |= GI_REF;
                if (LN_TestOy(par))
                    g->usInfo |= GI_OY_REF;
            }
            if (nr == L_ENHET2 || nr == L_ENHET3)
                enhet = enhetVerdi();
            else if (nr == L_ENHET2H || nr == L_ENHET3H)
                enhetH = enhetVerdi();
            else if (nr == L_ENHET2D || nr == L_ENHET3D)
                enhetD = enhetVerdi();
            else if (nr == L_OBJTYPE)
                std::copy_n(par.begin(), std::min<size_t>(par.size(), 32), g->szObjtype);
            if (nr == L_GAVLOFLAGG)
                m_bLestGavloFlagg = true;
            if (nr != L_RKOLL)
                leggTilGi(LN_GetNavn(tab, nr), par);
            else
                leggTilGi(par, {});
        }
        les->bLesNeste = true;
        kode = LB_LesElement(fil, les, tab);
    }

    if (giForMange > 0 || giForMye > 0)
        g->usInfo |= GI_LEST_DELVIS;
    if (giForMange > 0)
        LC_Error(1149, u"(LB_RGru)", UT_Fmt(u"%s (%d linjer er utelatt)", LC_GetGiPeker(1), giForMange));
    if (giForMye > 0)
        LC_Error(1150, u"(LB_RGru)", UT_Fmt(u"%s (%d linjer er utelatt)", LC_GetGiPeker(1), giForMye));

    m_dGrEnhet = enhet != 0.0 ? enhet : pFil->TransPar.Enhet;
    m_dGrEnhetH = enhetH != 0.0 ? enhetH : pFil->TransPar.Enhet_h;
    m_dGrEnhetD = enhetD != 0.0 ? enhetD : pFil->TransPar.Enhet_d;

    // Coordinates and point information.
    const bool transformer = LB_Transformeres(pFil);
    int32_t ant = 0;
    int64_t punktLinjePos = -1, feilLinjePos = -1;
    // Properties among the coordinates and second KPs are told once for the
    // group: the first, and how many lines and KPs were left out.
    int32_t egenskapLinjer = 0, ekstraKp = 0;
    int64_t egenskapLinjePos = -1;
    std::u16string forsteEgenskap, forsteKp;
    std::u16string& pinfo = m_PinfoHjelp;
    while (les->sNiva >= 2) {
        if (kode == LB_TOMT || kode == LB_KOMMENTAR) {
            les->bLesNeste = true;
            kode = LB_LesElement(fil, les, tab);
            continue;
        }
        const int16_t nr = les->sNavnNr[2];
        if (les->sNiva == 2 && !erKoordNavn(nr)) {
            // A property among the coordinates is reported and left out; it
            // is no coordinate pair.
            g->usInfo |= GI_LEST_DELVIS;
            if (egenskapLinjer == 0)
                forsteEgenskap = UT_Fmt(u"Egenskap \"%s\" i \"%s\"%s", heleLinjen(les), LC_GetGiPeker(1),
                                        LB_Linjested(fil, les));
            if (std::exchange(egenskapLinjePos, les->n64BufPos) != les->n64BufPos)
                ++egenskapLinjer;
            les->bLesNeste = true;
            kode = LB_LesElement(fil, les, tab);
            continue;
        }
        const std::u16string_view par = LB_Parameter(les);
        // A line is two numbers, or three under a name with heights or
        // depths; any other line adds no point (no number is taken as 0)
        // and is reported once. Numbers beyond the name's count stand on
        // the line as a piece of their own: the point of the line goes.
        double verdi[3] = {0.0, 0.0, 0.0};
        const int64_t linjePos = les->n64BufPos;
        bool feilLinje = false;
        int funnet = 0;
        if (les->sNiva == 2 && les->bSammeLinje && !par.empty()) {
            feilLinje = true;
            if (feilLinjePos != linjePos) {
                if (punktLinjePos == linjePos && ant > 0)
                    g->lAntPkt = --ant;
                g->usInfo |= GI_LEST_DELVIS;
                LB_MeldKoordinatFeil(pFil, heleLinjen(les));
                feilLinjePos = linjePos;
            }
        } else if (!par.empty() && (funnet = lesKoordinater(par, verdi, nr == L_NO ? 2 : 3)) < 2) {
            feilLinje = true;
            g->usInfo |= GI_LEST_DELVIS;
            LB_MeldKoordinatFeil(pFil, heleLinjen(les));
            feilLinjePos = linjePos;
        }
        if (!par.empty() && !feilLinje) {
            punktLinjePos = linjePos;
            if (ant >= LC_MAX_PKT)
                Stopp(1148, u"(LB_RGru)", UT_Fmt(u" \"%s %ld:\"", LN_GetNavn(tab, g->sGrNavn), snr));
            double nord = LB_FraEnheter(verdi[0], m_dGrEnhet, pFil->TransPar.Origo_n);
            double ost = LB_FraEnheter(verdi[1], m_dGrEnhet, pFil->TransPar.Origo_e);
            if (transformer) {
                if (pFil->TransPar.Geokoord == 2) {
                    nord *= 3600.0;
                    ost *= 3600.0;
                }
                if (pFil->TransPar.Koordsys != pFil->sIdxKoordsys) {
                    int16_t til = pFil->sIdxKoordsys, feil = 0;
                    double n2 = nord, a2 = ost;
                    m_pTrans->TransZozo2D(pFil->TransPar.Koordsys, nord, ost, &til, &n2, &a2, &feil);
                    nord = n2;
                    ost = a2;
                }
            }
            m_pNord[ant] = nord;
            m_pOst[ant] = ost;
            LC_PUNKT& p = m_pPunkt[ant];
            p = LC_PUNKT{};
            if (nr == L_NOH) {
                g->usInfo |= GI_NAH;
                p.dHoyde = funnet >= 3 ? LB_HoydeFraEnheter(verdi[2], m_dGrEnhetH) : LC_INGEN_VERDI;
            } else if (nr == L_NOD) {
                g->usInfo |= GI_NAD;
                p.dHoyde = funnet >= 3 ? LB_HoydeFraEnheter(verdi[2], m_dGrEnhetD) : LC_INGEN_VERDI;
            }
            ++ant;
            g->lAntPkt = ant;
        }

        // Point information of the current point (the last one read).
        les->bLesNeste = true;
        kode = LB_LesElement(fil, les, tab);
        // Point information after a refused line belongs to no point.
        LC_PUNKT dummy;
        LC_PUNKT& p = ant > 0 && !feilLinje ? m_pPunkt[ant - 1] : dummy;
        pinfo.clear();
        bool harKp = false;
        while (les->sNiva >= 3) {
            if (kode == LB_EGENSKAP || kode == LB_KOORD) {
                const int16_t pnr = les->sNavnNr[les->sNiva];
                const std::u16string_view ppar = LB_Parameter(les);
                if (pnr == L_KP) {
                    if (harKp) {
                        g->usInfo |= GI_LEST_DELVIS;
                        if (ekstraKp++ == 0)
                            forsteKp = UT_Fmt(u" \"%s\" pnr.: %ld%s", LC_GetGiPeker(1), ant, LB_Linjested(fil, les));
                    } else {
                        const int32_t kp = lesHeltallGruppetekst(parameterC());
                        p.sKp = static_cast<int16_t>(kp);
                        if (&p != &dummy)
                            g->usInfo |= GI_KP;
                        harKp = true;
                    }
                } else {
                    if (!pinfo.empty())
                        pinfo += u' ';
                    pinfo += LN_GetNavn(tab, pnr);
                    if (!ppar.empty()) {
                        pinfo += u' ';
                        pinfo += ppar;
                    }
                }
            }
            les->bLesNeste = true;
            kode = LB_LesElement(fil, les, tab);
        }
        if (!pinfo.empty() && ant > 0 && !feilLinje) {
            // The writer writes the point's numbers, its information and its
            // KP on one line, which it cuts when too long.
            if (par.size() + 1 + kodLengde(pFil->sTegnsett, pinfo) + (p.sKp != 0 ? 13 : 0) > MAKS_SKRIVELINJE)
                g->usInfo |= GI_LEST_DELVIS;
            pinfo.resize(std::min<size_t>(pinfo.size(), LB_MAX_LINJE - 1));
            if (g->lAntTegnPi + static_cast<int32_t>(pinfo.size()) + 1 < LC_MAX_PINFO_TEGN) {
                p.lPiStart = g->lAntTegnPi;
                std::copy(pinfo.begin(), pinfo.end(), &m_pPi[g->lAntTegnPi]);
                m_pPi[g->lAntTegnPi + static_cast<int32_t>(pinfo.size())] = 0;
                g->lAntTegnPi += static_cast<int32_t>(pinfo.size()) + 1;
                g->usInfo |= GI_PINFO;
            } else {
                g->usInfo |= GI_LEST_DELVIS;
                ++piForMye;
            }
        }
    }
    if (egenskapLinjer > 0)
        LC_Error(1144, u"(LB_RGru)", UT_Fmt(u"%s (%d linjer er utelatt)", forsteEgenskap, egenskapLinjer));
    if (ekstraKp > 0)
        LC_Error(1145, u"(LB_RGru)", UT_Fmt(u"%s (%d ...KP er utelatt) ", forsteKp, ekstraKp));
    if (piForMye > 0)
        LC_Error(1161, u"(LB_RGru)", UT_Fmt(u"%s (punktinformasjonen til %d punkter er utelatt)", LC_GetGiPeker(1),
                                            piForMye));

    // The group ends at the next group name. Text that is no name and stands
    // at the level of the group name (a line after the name line that
    // belongs to no property) cannot be placed: the file fails, for the
    // next group would start where this one started.
    if (kode < 0) {
        Stopp(1047, u"(LB_RGru)", UT_Fmt(u" \"%s\" : \"%s\"%s", LC_GetGiPeker(1), heleLinjen(les, les->lStartElement),
                                        LB_Linjested(fil, les)));
    }
    *nestePos = les->n64NavnPos;
    m_LestBgr = m_AktBgr;
    m_LestId = {g->sGrNavn, g->sGrNavn == L_HODE ? 0 : snr};
    if (g->sGrNavn == L_HODE && !m_bSjekkLesing)
        LO_OppdaterFraHode(pFil);
    return 0;
}

bool CTirbo::LB_Transformeres(const LC_FILADM* pFil) const
{
    return m_pTrans && m_pBase->ucFellesSys &&
           (pFil->TransPar.Koordsys != pFil->sIdxKoordsys ||
            static_cast<uint32_t>(pFil->TransPar.Geokoord) != pFil->ulIdxGeokoord);
}

LB_GRUPPEID CTirbo::LB_Id(LC_FILADM* pFil, std::u16string_view navnelinje)
{
    LB_GRUPPEID id;
    const size_t blank = navnelinje.find(u' ');
    const std::u16string_view navn = navnelinje.substr(0, blank);
    int16_t nr = -1;
    if (LN_FinnNavn(&pFil->Navnetabell, navn, &nr) == 1)
        id.navn = nr;
    if (id.navn != L_HODE && !LB_TolkSerienummer(blank == std::u16string_view::npos ? u"" : navnelinje.substr(blank),
                                                 &id.snr))
        id.snr = -1;
    return id;
}

LB_GRUPPEID CTirbo::LB_LagretId(LC_FILADM* pFil, const LC_GRTAB_LINJE& g)
{
    if (g.n64RbPos < 0 || g.ulAntTegnGi == 0)
        return {};
    std::u16string linje(g.ulAntTegnGi, u'\0');
    LI_ReadRb(pFil, static_cast<uint64_t>(g.n64RbPos), linje.data(), g.ulAntTegnGi, nullptr, nullptr, nullptr, 0,
              nullptr, 0, g.sAntGi);
    return LB_Id(pFil, linje.c_str());
}

LB_GRUPPEID CTirbo::LB_TekstId()
{
    LC_FILADM* pFil = m_AktBgr.pFil;
    const auto it = pFil->TekstId.find(m_AktBgr.lNr);
    return it != pFil->TekstId.end() ? it->second : LB_Id(pFil, LC_GetGiPeker(1));
}

int16_t CTirbo::LB_LesGruppenavn(LC_FILADM* pFil, int64_t pos, int64_t* nestePos, LB_PAUSER* pauser,
                                 const LB_GRUPPEID* gruppe, std::u16string* navnelinje)
{
    const IdxFeilVedUnntak vakt{pFil};
    LB_LESER* les = &m_pBase->Leser;
    LO_ReopenSos(pFil);
    if (les->sTegnsett != pFil->sTegnsett) {
        les->sTegnsett = pFil->sTegnsett;
        les->bBufGyldig = false;
    }
    FILE* fil = m_pBase->Data.get();
    m_LeserSti = LC_GetZozoNavn(pFil);
    bool der = true;
    // The group's name, and its text up to the next group name (text at
    // level 1 that is no name is passed).
    const auto lesGruppen = [&]() {
        LB_SokLes(fil, les, pos);
        les->sNiva = 0;
        int16_t k = LB_LesElement(fil, les, &pFil->Navnetabell);
        if (gruppe) {
            int32_t snr = 0;
            der = les->sNiva == 1 && k == gruppe->navn && les->n64NavnPos == pos &&
                  (k == L_HODE || (LB_TolkSerienummer(LB_Parameter(les), &snr) && snr == gruppe->snr));
            if (!der)
                return k;
            if (navnelinje) {
                const std::u16string_view par = LB_Parameter(les);
                navnelinje->assign(LN_GetNavn(&pFil->Navnetabell, k));
                if (!par.empty())
                    *navnelinje += u' ';
                *navnelinje += par;
            }
        }
        do {
            les->bLesNeste = true;
            k = LB_LesElement(fil, les, &pFil->Navnetabell);
        } while (les->sNiva != 1 || k < 0);
        return k;
    };
    int16_t kode = 0;
    if (!gruppe && !pFil->pSkriving) {
        kode = lesGruppen();
    } else {
        // Another program may have changed the text in place (the same size,
        // the same time), or be cutting it or copying another over it while
        // the base writes: what stands at the group's place must be the
        // group, and its text, the base's own inside a write, must read as
        // far as the next group. A text that ends before it, or holds a line
        // no ZOZO text has (the zeros of a file cut short), is the other
        // program's change, not the reader's fault, and the write is refused
        // as for any such change.
        HoldtTilbake holdt(*this);
        try {
            kode = lesGruppen();
        } catch (const CTirboFilFeil& e) {
            if (e.nr == 1043) {
                holdt.Fortell();
                throw;
            }
            der = false;
        }
    }
    if (!der) {
        pFil->bEndretUtenfra = true;
        if (gruppe)
            HL_Logg(UT_Fmt(u"%s: teksten på plassen (%lld) til gruppen %s %ld er ikke gruppens; filen er endret "
                           u"utenom filbasen, og ingenting er skrevet\n",
                           m_LeserSti, static_cast<long long>(pos),
                           gruppe->navn >= 0 ? LN_GetNavn(&pFil->Navnetabell, gruppe->navn) : u"?", gruppe->snr));
        else
            HL_Logg(UT_Fmt(u"%s: teksten fra plassen (%lld) er ikke den filbasen har; filen er endret utenom "
                           u"filbasen, og ingenting er skrevet\n",
                           m_LeserSti, static_cast<long long>(pos)));
        // The user is told why in the words of a change the status shows.
        Stopp(1092, u"(LB_WGru)",
              UT_Fmt(u" %s er endret av et annet program etter at den ble lest; endringen er ikke lagret (%s, "
                     u"Posisjon:%lld, Se log-fil for detaljert beskrivelse)",
                     m_LeserSti, m_LeserSti, static_cast<long long>(pos)));
    }
    *nestePos = les->n64NavnPos;
    if (pauser) {
        pauser->clear();
        for (const auto& b : les->PauseBlokker)
            if (b.first < *nestePos)
                pauser->push_back(b);
    }
    return kode == L_SLUTT ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Writing.

int CTirbo::LB_SkrivTekst(FILE* fil, int16_t tegnsett, std::u16string_view tekst)
{
    std::string s;
    LB_Kod(tegnsett, tekst, s);
    if (!s.empty() && std::fwrite(s.data(), 1, s.size(), fil) != s.size())
        return -1;
    return static_cast<int>(s.size());
}

void CTirbo::LB_BlankUt(FILE* fil, int16_t /*tegnsett*/, int64_t pos, std::string_view linjeslutt)
{
    if (m_pBase && m_pBase->Leser.pStrom == fil)
        LB_Ugyldig(&m_pBase->Leser);
    int64_t naa = 0;
    if (UT_FilPos64(fil, &naa) != 0 || naa >= pos)
        return;
    const int64_t e = static_cast<int64_t>(linjeslutt.size());
    const std::string linje = std::string(76, '!') + std::string(linjeslutt);
    const int64_t hel = static_cast<int64_t>(linje.size());
    int64_t rest = pos - naa;
    while (rest >= hel) {
        std::fwrite(linje.data(), 1, linje.size(), fil);
        rest -= hel;
    }
    if (rest > e) {
        const std::string l = std::string(static_cast<size_t>(rest - e), '!') + std::string(linjeslutt);
        std::fwrite(l.data(), 1, l.size(), fil);
    } else if (rest > 0) {
        // Blanks before the last line end reach the position exactly.
        UT_SettFilPos64(fil, pos - rest - e);
        const std::string l = std::string(static_cast<size_t>(rest), ' ') + std::string(linjeslutt);
        std::fwrite(l.data(), 1, l.size(), fil);
    }
}

std::string_view CTirbo::LB_Linjeslutt(LC_FILADM* pFil)
{
    if (pFil->sLinjeslutt < 0) {
        // The first line end of the file's text tells; a file without one
        // gets CR LF, as every new file.
        LO_ReopenSos(pFil);
        FILE* fil = m_pBase->Data.get();
        int64_t var = 0;
        UT_FilPos64(fil, &var);
        UT_SettFilPos64(fil, 0);
        std::string start(1 << 16, '\0');
        start.resize(std::fread(start.data(), 1, start.size(), fil));
        UT_SettFilPos64(fil, var);
        LB_Ugyldig(&m_pBase->Leser);
        const size_t i = start.find_first_of("\r\n");
        pFil->sLinjeslutt = 0;
        if (i != std::string::npos && start[i] == '\n')
            pFil->sLinjeslutt = 1;
        else if (i != std::string::npos && i + 1 < start.size() && start[i + 1] != '\n')
            pFil->sLinjeslutt = 2;
    }
    return pFil->sLinjeslutt == 1 ? "\n" : pFil->sLinjeslutt == 2 ? "\r" : "\r\n";
}

int8_t CTirbo::LB_Bom(LC_FILADM* pFil)
{
    if (pFil->sBom == -1) {
        LO_ReopenSos(pFil);
        FILE* fil = m_pBase->Data.get();
        int64_t var = 0;
        UT_FilPos64(fil, &var);
        UT_SettFilPos64(fil, 0);
        unsigned char b[3] = {};
        const size_t n = std::fread(b, 1, 3, fil);
        UT_SettFilPos64(fil, var);
        LB_Ugyldig(&m_pBase->Leser);
        pFil->sBom = n == 0 ? -2 : (n == 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) ? 1 : 0;
    }
    return pFil->sBom;
}

void CTirbo::LB_BlankUtUtenom(LC_FILADM* pFil, int64_t fra, int64_t til, const LB_PAUSER& pauser)
{
    LO_ReopenSos(pFil);
    FILE* fil = m_pBase->Data.get();
    auto blank = [&](int64_t a, int64_t b) {
        // A piece shorter than a line end and a character is an empty line.
        if (b - a < 3)
            return;
        UT_SettFilPos64(fil, a);
        LB_BlankUt(fil, pFil->sTegnsett, b, LB_Linjeslutt(pFil));
    };
    int64_t p = fra;
    for (const auto& [start, slutt] : pauser) {
        if (start >= til)
            break;
        if (start > p)
            blank(p, start);
        p = std::max(p, slutt);
    }
    if (p < til)
        blank(p, til);
    LB_Ugyldig(&m_pBase->Leser);
}

void CTirbo::LB_FormaterTall(char16_t* tekst, size_t storrelse, std::u16string_view navn, double enhet)
{
    char16_t tall[24];
    UT_FormaterTall(enhet, UT_AntDesimaler(enhet), u'.', 21, tall);
    std::u16string t(navn);
    t += u' ';
    std::u16string_view v(tall);
    while (!v.empty() && v.front() == u' ')
        v.remove_prefix(1);
    t += v;
    UT_KopierTekst(tekst, t.c_str(), storrelse);
}

bool CTirbo::LB_StaarVed(FILE* fil, int64_t pos)
{
    // Only a stream whose last step was a write may go on writing without a
    // seek in between.
    int64_t naa = -1;
    return fil && __fwriting(fil) != 0 && UT_FilPos64(fil, &naa) == 0 && naa == pos;
}

void CTirbo::LB_SkrivSlutt(LC_FILADM* pFil, int64_t slutt)
{
    if (m_SkylderSlutt.pFil == pFil)
        m_SkylderSlutt = {};
    const std::string eol(LB_Linjeslutt(pFil));
    LO_ReopenSos(pFil);
    FILE* fil = m_pBase->Data.get();
    const char16_t* sti = LC_GetZozoNavn(pFil);
    if (!LB_StaarVed(fil, slutt))
        UT_SettFilPos64(fil, slutt);
    std::fwrite(".SLUTT", 1, 6, fil);
    std::fwrite(eol.data(), 1, eol.size(), fil);
    if (std::fflush(fil) != 0)
        Stopp(1092, u"(LB_WGru)", sti);
    LB_Ugyldig(&m_pBase->Leser);
    const int64_t etterSlutt = slutt + 6 + static_cast<int64_t>(eol.size());
    pFil->n64AktPos = static_cast<uint64_t>(slutt);
    const int64_t storrelse = LC_DataLengde(pFil);
    if (storrelse < 0) {
        LC_Error(1142, u"(LB_WGru)", UT_Fmt(u"%s - %s", sti, UT_StrError(errno)));
        return;
    }
    if (m_sHoldFilAapen && storrelse <= etterSlutt)
        return;
    LC_LukkDatastrom();
    if (storrelse != etterSlutt && LC_SettDataLengde(pFil, etterSlutt) != 0)
        LC_Error(1092, u"(LB_WGru)",
                 UT_Fmt(u"(%s, Posisjon:%lld, Se log-fil for detaljert beskrivelse)", sti,
                        static_cast<long long>(etterSlutt - 1)));
}

void CTirbo::LB_SkrivSkyldigSlutt()
{
    if (LC_FILADM* f = m_SkylderSlutt.pFil)
        LB_SkrivSlutt(f, m_SkylderSlutt.n64Pos);
}

int16_t CTirbo::LB_WGru(int16_t modus, int32_t forstePkt, int32_t antPkt, LC_FILADM* pFil, int64_t pos,
                        int64_t* grense)
{
    // Lines end as the file's lines end.
    const std::string eol(LB_Linjeslutt(pFil));
    // Into a text of the caller's, the file is not touched.
    const bool tilTekst = m_pSkriveTekst != nullptr;
    if (!tilTekst)
        LO_ReopenSos(pFil);
    FILE* fil = m_pBase->Data.get();
    LB_LESER* les = &m_pBase->Leser;
    const int16_t ts = pFil->sTegnsett;
    const bool erHode = m_AktBgr.lNr == 0;
    const char16_t* sti = LC_GetZozoNavn(pFil);

    if (erHode && (pos == 0 || pos == 3) && !tilTekst) {
        // The byte-order mark stays as the file has it; a new file gets it
        // when it is UTF-8, and a head that is no longer UTF-8 loses it.
        const int8_t bom = LB_Bom(pFil);
        if (pos == 3 && bom == 1 && ts != TS_UTF8) {
            pos = 0;
            pFil->sBom = 0;
        } else if (pos == 0 && bom == -2 && ts == TS_UTF8) {
            UT_SettFilPos64(fil, 0);
            UT_SkrivBom(fil);
            pos = 3;
            pFil->sBom = 1;
        } else if (bom == -2) {
            pFil->sBom = 0;
        }
        if (m_AktBgr.pFil == pFil && m_pAktGrt)
            LC_SettSosPos(pFil, m_AktBgr.lNr, pos);
    }
    // A stream that last wrote up to pos goes on from there: a seek would
    // flush it and read back the block it stands in.
    if (!tilTekst) {
        if (!LB_StaarVed(fil, pos))
            UT_SettFilPos64(fil, pos);
        LB_Ugyldig(les);
    }
    // Whatever the reader read ahead is stale once the text is written.
    struct Ugyldig {
        LB_LESER* les;
        ~Ugyldig()
        {
            if (les)
                CTirbo::LB_Ugyldig(les);
        }
    } ugyldig{tilTekst ? nullptr : les};
    int64_t strompos = pos;  // where the stream stands; -1 when not known

    int64_t lim = grense ? *grense : -1;
    const bool medGrense = modus == 2 && lim >= 0;
    int64_t p = pos;
    bool skrevet = true;
    // Digits, blanks and signs are the same bytes in every character set
    // that keeps ASCII as it is.
    const bool asciiRett = ts == TS_UTF8 || LB_AsciiSomDeEr(ts);

    // The head in place: its lines as the file has them, each as the reader
    // makes it a GINFO line and in its own bytes. A line the head still
    // holds unchanged is written with its own bytes (the blanks after its
    // name as they were), so that an edit of one line changes only that.
    struct EgenLinje {
        std::string somGinfo, bytes;
        bool brukt = false;
    };
    std::vector<EgenLinje> egneLinjer;
    if (erHode && medGrense && asciiRett && lim > pos) {
        std::string gammel(static_cast<size_t>(lim - pos), '\0');
        gammel.resize(std::fread(gammel.data(), 1, gammel.size(), fil));
        UT_SettFilPos64(fil, pos);
        for (size_t a = 0; a < gammel.size();) {
            size_t b = gammel.find('\n', a);
            if (b == std::string::npos)
                b = gammel.size();
            std::string_view l(gammel.data() + a, b - a);
            if (l.ends_with('\r'))
                l.remove_suffix(1);
            egneLinjer.push_back({somGinfoLinje(l), std::string(l)});
            a = b + 1;
        }
    }

    // Moves the group that starts at the limit to the end of the data.
    auto flyttVekk = [&]() {
        int64_t neste = 0;
        LB_LesGruppenavn(pFil, lim, &neste);
        const auto& grt = pFil->pIdx->Grt;
        for (size_t i = 0; i < grt.size(); ++i)
            if (grt[i].n64SosPos == lim) {
                LC_SettSosPos(pFil, static_cast<int32_t>(i), static_cast<int64_t>(pFil->n64AktPos));
                break;
            }
        std::string bytes(static_cast<size_t>(neste - lim), '\0');
        FILE* f = m_pBase->Data.get();
        UT_SettFilPos64(f, lim);
        if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
            Stopp(1043, u"(LB_WGru)", sti);
        UT_SettFilPos64(f, static_cast<int64_t>(pFil->n64AktPos));
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        pFil->n64AktPos += bytes.size();
        std::fwrite(".SLUTT", 1, 6, f);
        std::fwrite(eol.data(), 1, eol.size(), f);
        lim = neste;
        LB_Ugyldig(&m_pBase->Leser);
        strompos = -1;
    };

    thread_local SkriveTekster delte;
    SkriveTekster egne;
    SkriveTekster& tekster = delte.iBruk ? egne : delte;
    struct Laan {
        SkriveTekster& t;
        explicit Laan(SkriveTekster& t) : t(t) { t.iBruk = true; }
        ~Laan() { t.iBruk = false; }
        Laan(const Laan&) = delete;
        Laan& operator=(const Laan&) = delete;
    } laan(tekster);

    // The text is gathered and written in pieces, not line by line; utPos
    // is where the gathered bytes belong.
    std::string& ut = tekster.ut;
    ut.clear();
    ut.reserve(4096);
    int64_t utPos = p;
    auto tomUt = [&]() {
        if (ut.empty())
            return;
        if (tilTekst) {
            m_pSkriveTekst->append(ut);
            ut.clear();
            return;
        }
        if (strompos != utPos)
            UT_SettFilPos64(fil, utPos);
        if (std::fwrite(ut.data(), 1, ut.size(), fil) != ut.size())
            Stopp(1092, u"(LB_WGru)", sti);
        strompos = utPos + static_cast<int64_t>(ut.size());
        ut.clear();
    };
    // n bytes more gathered.
    auto fram = [&](size_t n) {
        p += static_cast<int64_t>(n);
        if (ut.size() >= (1u << 16))
            tomUt();
        return true;
    };
    // One line's bytes, its line end included.
    auto leggTil = [&](std::string_view s) -> bool {
        const int64_t etter = p + static_cast<int64_t>(s.size());
        if (medGrense && etter > lim) {
            tomUt();
            if (!erHode)
                return false;
            while (etter > lim)
                flyttVekk();
        }
        if (ut.empty())
            utPos = p;
        ut.append(s);
        return fram(s.size());
    };
    auto skrivLinje = [&](std::u16string_view tekst) -> bool {
        if (ts == TS_UTF8 && !medGrense) {
            // Without a limit a UTF-8 line is coded straight after the
            // gathered text; one too long is taken back and cut below.
            const size_t foran = ut.size();
            if (ut.empty())
                utPos = p;
            UT_LeggTilUtf8(tekst, ut);
            if (ut.size() - foran <= MAKS_SKRIVELINJE) {
                ut += eol;
                return fram(ut.size() - foran);
            }
            ut.resize(foran);
        }
        std::string& s = tekster.linje;
        // A UTF-8 line is as long as kodLengde says once coded.
        LB_Kod(ts, tekst, s);
        if ((ts == TS_UTF8 ? s.size() : tekst.size()) > MAKS_SKRIVELINJE) {
            std::u16string linje(tekst);
            kuttLinje(ts, linje);
            if (!tilTekst)
                LC_Error(1134, u"(LB_WGru)", LC_GetGiPeker(1));
            LB_Kod(ts, linje, s);
        }
        s += eol;
        return leggTil(s);
    };
    // A GINFO line: with the head's own bytes when the file has it so.
    auto skrivGi = [&](std::u16string_view tekst) -> bool {
        if (!egneLinjer.empty()) {
            std::string kodet;
            LB_Kod(ts, tekst, kodet);
            for (EgenLinje& e : egneLinjer)
                if (!e.brukt && e.somGinfo == kodet) {
                    e.brukt = true;
                    return leggTil(e.bytes + eol);
                }
        }
        return skrivLinje(tekst);
    };
    // A point's line: three numbers, their blanks and the line end.
    char tall[3 * MAKS_HELTALL + 8];

    // GINFO lines; their unit lines decide the units of the points.
    double enhet = 0.0, enhetH = 0.0, enhetD = 0.0;
    const LC_NAVNETABELL* tab = &pFil->Navnetabell;
    const int16_t antGi = LC_AntGi();
    // The unit names begin alike: a line without the first (nearly every
    // line) has none of them.
    const std::u16string_view enhetNavn(tab->Navn[L_ENHET2].szNavn);
    const bool enhetFelles = !enhetNavn.empty() &&
                             std::u16string_view(tab->Navn[L_ENHET2H].szNavn).starts_with(enhetNavn) &&
                             std::u16string_view(tab->Navn[L_ENHET2D].szNavn).starts_with(enhetNavn);
    for (int16_t l = 1; l <= antGi && skrevet; ++l) {
        const std::u16string_view t(LC_GetGiPeker(l));
        // The name line as the text has it (no colon, a serial number with
        // leading zeros, no number at all) while it names the same group.
        if (l == 1 && !erHode && m_pTekstensNavnelinje && *m_pTekstensNavnelinje != t &&
            LB_Id(pFil, *m_pTekstensNavnelinje) == LB_Id(pFil, t)) {
            skrevet = skrivGi(*m_pTekstensNavnelinje);
            continue;
        }
        if (enhetFelles && !staarI(t, enhetNavn)) {
            skrevet = skrivGi(t);
            continue;
        }
        auto tallEtterBlank = [&]() {
            const size_t b = t.find(u' ');
            if (b == std::u16string_view::npos)
                return 0.0;
            const std::u16string r(t.substr(b));
            double v = 0.0;
            int16_t neste = 0;
            UT_LesDesimaltall(r.c_str(), 0, &neste, u'.', &v);
            return v;
        };
        if (LN_TestEnhet(tab, t))
            enhet = tallEtterBlank();
        else if (LN_TestEnhetH(tab, t))
            enhetH = tallEtterBlank();
        else if (LN_TestEnhetD(tab, t))
            enhetD = tallEtterBlank();
        skrevet = skrivGi(t);
    }
    if (!skrevet)
        return 0;
    if (enhet == 0.0)
        enhet = pFil->TransPar.Enhet;
    if (enhetH == 0.0)
        enhetH = pFil->TransPar.Enhet_h;
    if (enhetD == 0.0)
        enhetD = pFil->TransPar.Enhet_d;

    // Points.
    const LC_GRTAB_LINJE* g = m_pAktGrt;
    const bool transformer = LB_Transformeres(pFil);
    const int32_t fra = std::max(forstePkt, 1) - 1;
    const int32_t til = std::min(fra + antPkt, LC_AntPkt());
    // Through a transformation the numbers are TekstensTall's, so that a
    // point read from the text keeps them; a point none reads as is never
    // written as the pair of another system (LC_WxGr refuses such a group
    // before it gets here).
    std::vector<double> tekstTall;
    if (transformer && til > fra) {
        int16_t feil = 0;
        if (const int32_t i = BufferensTekstTall(pFil, enhet, tekstTall, nullptr, feil); i >= 0)
            Stopp(1166, u"(LB_WGru)", UT_Fmt(u"%s: %s", pFil->Navn, IkkeITekstensTall(pFil, i, feil)));
    }
    bool forrigeHoyde = false, forrigeInfo = false;
    for (int32_t i = fra; i < til; ++i) {
        const LC_PUNKT& pt = m_pPunkt[i];
        const bool harHoyde = pt.dHoyde != LC_INGEN_VERDI;
        if (i == fra || harHoyde != forrigeHoyde || forrigeInfo) {
            const char16_t* kn = !harHoyde ? u"..NØ" : (g->usInfo & GI_NAH) ? u"..NØH" : u"..NØD";
            if (!skrivLinje(kn))
                return 0;
        }
        // The line is made in place: a group may hold many points. The
        // numbers are LB_TilEnheter's, or the transformation's above.
        char* t = tall;
        if (transformer) {
            t = skrivAvrundet(t, tekstTall[2 * static_cast<size_t>(i)]);
            *t++ = ' ';
            t = skrivAvrundet(t, tekstTall[2 * static_cast<size_t>(i) + 1]);
        } else {
            t = skrivAvrundet(t, (m_pNord[i] - pFil->TransPar.Origo_n) / enhet);
            *t++ = ' ';
            t = skrivAvrundet(t, (m_pOst[i] - pFil->TransPar.Origo_e) / enhet);
        }
        if (harHoyde) {
            const double he = (g->usInfo & GI_NAH) ? enhetH : enhetD;
            *t++ = ' ';
            t = skrivHel(t, LB_HoydeTilEnheter(pt.dHoyde, he));
        }
        const bool harPi = pt.lPiStart >= 0 && pt.lPiStart < g->lAntTegnPi;
        if (!harPi && pt.sKp == 0 && asciiRett) {
            for (const char c : eol)
                *t++ = c;
            if (!leggTil(std::string_view(tall, static_cast<size_t>(t - tall))))
                return 0;
            forrigeHoyde = harHoyde;
            forrigeInfo = false;
            continue;
        }
        std::u16string linje(tall, t);
        if (harPi) {
            linje += u' ';
            linje += &m_pPi[pt.lPiStart];
        }
        if (pt.sKp != 0)
            linje += UT_Fmt(u" ...KP %hd", pt.sKp);
        if (!skrivLinje(linje))
            return 0;
        forrigeHoyde = harHoyde;
        forrigeInfo = harPi || pt.sKp != 0;
    }

    if (tilTekst) {
        tomUt();
        return 1;
    }
    if (modus == 3 && m_bSamletSkriving && !erHode) {
        // One of many groups written at the end of the data: the text stays
        // in the stream's buffer and .SLUTT follows once, after the last.
        tomUt();
        pFil->n64AktPos = static_cast<uint64_t>(p);
        if (grense)
            *grense = p;
        m_SkylderSlutt = {pFil, p};
        return 1;
    }
    tomUt();
    if (modus == 3) {
        int64_t slutt = p;
        if (erHode)
            slutt += 200;
        if (!LB_StaarVed(fil, p))
            UT_SettFilPos64(fil, p);
        LB_BlankUt(fil, ts, slutt, eol);
        if (!LB_StaarVed(fil, slutt))
            UT_SettFilPos64(fil, slutt);
        if (grense)
            *grense = slutt;
        LB_SkrivSlutt(pFil, slutt);
        return 1;
    }

    // In place: the rest of the old text becomes comment lines.
    if (medGrense) {
        UT_SettFilPos64(fil, p);
        LB_BlankUt(fil, ts, lim, eol);
        if (grense)
            *grense = lim;
    }
    std::fflush(fil);
    if (erHode)
        LC_LukkDatastrom();
    return 1;
}

void CTirbo::LB_LagreGruppe()
{
    LC_FILADM* pFil = m_AktBgr.pFil;
    if (!pFil || m_AktBgr.lNr < 0 || !m_pAktGrt)
        return;
    // A group alone is one write; one of a batch joins the batch's.
    Skriving skriving(*this, pFil);
    LC_NoterSkrevet(pFil, m_AktBgr.lNr, true);
    lagreGruppe();
    skriving.Fullfor();
}

void CTirbo::lagreGruppe()
{
    LC_FILADM* pFil = m_AktBgr.pFil;
    LC_GRTAB_LINJE* g = m_pAktGrt;
    int64_t pos = static_cast<int64_t>(pFil->n64AktPos);
    // The name line is written as the text had it while it names the group.
    std::u16string navnelinje;
    struct Navnelinje {
        CTirbo& t;
        ~Navnelinje() { t.m_pTekstensNavnelinje = nullptr; }
    } husk{*this};
    // A new group's text is the writer's own.
    if (g->n64SosPos < 0)
        pFil->pIdx->MerkSomSkrevet(m_AktBgr.lNr, pFil->lAntGr);
    if (g->n64SosPos >= 0) {
        int64_t neste = 0;
        LB_PAUSER pauser;
        const LB_GRUPPEID id = LB_TekstId();
        const bool sist = LB_LesGruppenavn(pFil, g->n64SosPos, &neste, &pauser, &id, &navnelinje) != 0;
        m_pTekstensNavnelinje = &navnelinje;
        const bool hode = g->sGrNavn == L_HODE && m_AktBgr.lNr == 0;
        if (!pauser.empty() && !hode) {
            // Pause blocks in the group's text stay as they are: the rest of
            // its text is blanked and the group goes to the end of the data.
            LB_BlankUtUtenom(pFil, g->n64SosPos, neste, pauser);
            pos = static_cast<int64_t>(pFil->n64AktPos);
        } else if (!sist || (hode && !pauser.empty())) {
            // The head grows only up to a pause block after it, which is
            // moved to the end of the data with the groups in the way.
            int64_t grense = pauser.empty() ? neste : pauser.front().first;
            if (LB_WGru(2, 1, LC_AntPkt(), pFil, g->n64SosPos, &grense)) {
                LI_ClrBtNr(pFil, m_AktBgr.lNr, 0);
                pFil->TekstId.erase(m_AktBgr.lNr);
                return;
            }
            LB_BlankUtUtenom(pFil, g->n64SosPos, neste, pauser);
            pos = static_cast<int64_t>(pFil->n64AktPos);
        } else {
            pos = g->n64SosPos;
        }
    }
    LC_SettSosPos(pFil, m_AktBgr.lNr, pos);
    int64_t grense = -1;
    LB_WGru(3, 1, LC_AntPkt(), pFil, pos, &grense);
    pFil->n64AktPos = static_cast<uint64_t>(grense);
    LI_ClrBtNr(pFil, m_AktBgr.lNr, 0);
    pFil->TekstId.erase(m_AktBgr.lNr);
}

void CTirbo::LC_SkrivRbGruppe()
{
    LC_FILADM* pFil = m_AktBgr.pFil;
    LC_GRTAB_LINJE* g = m_pAktGrt;
    if (!pFil || m_AktBgr.lNr < 0 || !g)
        return;
    const int32_t nr = m_AktBgr.lNr;
    const uint64_t storrelse = LI_RbStorrelse(g->ulAntTegnGi, g->lAntPkt, g->lAntTegnPi);
    bool paaPlass = false;
    if (g->n64RbPos >= 0) {
        if (static_cast<int32_t>(pFil->ulSisteRbGr) == nr) {
            paaPlass = true;
            pFil->n64NesteLedigRbPos = static_cast<uint64_t>(g->n64RbPos) + storrelse;
        } else if (g->lNesteRbGr >= 0 &&
                   static_cast<uint64_t>(LI_GetGrt(pFil, g->lNesteRbGr)->n64RbPos) >=
                       static_cast<uint64_t>(g->n64RbPos) + storrelse) {
            paaPlass = true;
        }
    }
    if (!paaPlass) {
        // Out of the chain, and in again at its end.
        if (g->n64RbPos >= 0) {
            if (g->lForrigeRbGr >= 0)
                LI_GetGrt(pFil, g->lForrigeRbGr)->lNesteRbGr = g->lNesteRbGr;
            if (g->lNesteRbGr >= 0)
                LI_GetGrt(pFil, g->lNesteRbGr)->lForrigeRbGr = g->lForrigeRbGr;
        }
        const int32_t siste = static_cast<int32_t>(pFil->ulSisteRbGr);
        const bool harSiste = siste != nr && siste >= 0 && siste < static_cast<int32_t>(pFil->pIdx->Grt.size()) &&
                              LI_GetGrt(pFil, siste)->n64RbPos >= 0;
        g->lForrigeRbGr = harSiste ? siste : -1;
        g->lNesteRbGr = -1;
        if (harSiste)
            LI_GetGrt(pFil, siste)->lNesteRbGr = nr;
        g->n64RbPos = static_cast<int64_t>(pFil->n64NesteLedigRbPos);
        pFil->n64NesteLedigRbPos += storrelse;
        pFil->ulSisteRbGr = static_cast<uint32_t>(nr);
    }
    LI_WriteRb(pFil, static_cast<uint64_t>(g->n64RbPos), m_pGi.get(), g->ulAntTegnGi, m_pOst.get(), m_pNord.get(),
               m_pPunkt.get(), g->lAntPkt, m_pPi.get(), g->lAntTegnPi);
    // The entry now describes the stored record, which is the base's own.
    HuskLagret();
    if (std::vector<bool>& uprovd = pFil->pIdx->Uprovd; static_cast<size_t>(nr) < uprovd.size())
        uprovd[static_cast<size_t>(nr)] = false;
}
