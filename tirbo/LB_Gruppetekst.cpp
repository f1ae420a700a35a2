// ZOZO group text: the line reader and element reader, reading one group
// into the buffer, and writing the buffer group back in place or at the end
// of the data, with the old text blanked as comment lines.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "CTirboTransformasjon.h"
#include "CTirboMsgHandler.h"
#include "GM_Geometri.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "UT_Tall.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace {

// The three limits belong together: a cut line has at most 2028 bytes plus a mark of 6, and even
// the longest uncut line, 2038 plus CR LF, stays below what the reader refuses.
constexpr int64_t MAKS_LESELINJE = 2046;   // a line of this many bytes or more is not read
constexpr size_t MAKS_SKRIVELINJE = 2038;  // a written line longer than this is cut
constexpr size_t KUTT_TEGN = 2028;

bool erKoordNavn(int16_t nr)
{
    return nr == L_NO || nr == L_NOH || nr == L_NOD;
}

// The text in the file's character set.
std::string kod(int16_t tegnsett, std::u16string_view t)
{
    // The 8-bit path goes by way of ISO 8859 and is then converted to the file's set, one byte for
    // each character, which kodLengde depends on.
    if (tegnsett == TS_UTF8)
        return UT_TilUtf8(t);
    std::string s = UT_Til8bit(t);
    UT_KonverterTegnsett(TS_ISO8859, tegnsett, s);
    return s;
}

size_t kodLengde(int16_t tegnsett, std::u16string_view t)
{
    return tegnsett == TS_UTF8 ? UT_Utf8Lengde(t) : t.size();
}

// A line that would be too long to read back is cut, with a mark.
bool kuttLinje(int16_t tegnsett, std::u16string& linje)
{
    if (kodLengde(tegnsett, linje) <= MAKS_SKRIVELINJE)
        return false;
    // The first cut counts characters, the loop then counts encoded bytes. In UTF-8, 2028 letters
    // "ø" take 4056 bytes, so 1014 of them are removed before the mark is added.
    linje.resize(std::min(linje.size(), KUTT_TEGN));
    while (!linje.empty() && kodLengde(tegnsett, linje) > KUTT_TEGN)
        linje.pop_back();
    linje += u"_?????";
    return true;
}

// Reads the numbers of a coordinate line (north, east and maybe height) from
// the parameter text; the count of numbers read.
int lesKoordinater(std::u16string_view par, double* verdi, int maks)
{
    // A word that is no number still takes its place as 0.0, so the numbers after it keep their
    // positions: "12 x 7" gives 12, 0, 7 and the count 3. Words beyond maks are ignored.
    int funnet = 0;
    size_t i = 0;
    char buf[40];
    while (funnet < maks) {
        while (i < par.size() && (par[i] == u' ' || par[i] == u'\t'))
            ++i;
        if (i >= par.size())
            break;
        size_t n = 0;
        while (i < par.size() && par[i] != u' ' && par[i] != u'\t') {
            // Characters past the buffer are skipped but still consumed, so a long word is not
            // split into two numbers. Non-ASCII turns into a question mark, where the conversion
            // stops.
            if (n < sizeof buf - 1)
                buf[n++] = par[i] < 0x80 ? static_cast<char>(par[i]) : '?';
            ++i;
        }
        const char* start = buf;
        // std::from_chars accepts a minus sign but not a plus sign, so the plus is stepped over.
        if (n > 0 && buf[0] == '+')
            ++start;
        double v = 0.0;
        const auto r = std::from_chars(start, buf + n, v);
        if (r.ec != std::errc())
            v = 0.0;
        verdi[funnet++] = v;
    }
    return funnet;
}

// "%.0f" of a whole value.
void leggTilHeltall(std::string& s, double v)
{
    char buf[40];
    // Adding 0.0 turns negative zero into plain zero, so that a small negative value rounded to
    // nothing is written as "0" and not "-0".
    const auto r = std::to_chars(buf, buf + sizeof buf, v + 0.0, std::chars_format::fixed, 0);
    s.append(buf, r.ptr);
}

// The whole line of the reader from position fra, with the zeros that ended
// parameters shown as the blanks they were.
std::u16string heleLinjen(const LB_LESER* les, int32_t fra = 0)
{
    const char16_t* b = les->szBuf;
    int32_t slutt = fra;
    // One zero only marks where a parameter was ended; two in a row mark the end of the line.
    // LB_SokLes and LB_FyllBuffer therefore place a second zero after the text.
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

void CTirbo::LB_SokLes(FILE* fil, LB_LESER* les, int64_t pos)
{
    // Shortcut for reading again from the start of the line already held. The text in szBuf has
    // been cut up with zeros by LB_LesElement, so it is decoded anew from the untouched bytes.
    // Code that writes to the stream or moves it must clear bBufGyldig and bPosKjent, or old text
    // would be returned here.
    if (les->bBufGyldig && les->bPosKjent && les->pStrom == fil && pos == les->n64BufPos) {
        // The line's bytes are still in the byte buffer; the stream stands
        // right after them.
        UT_TilUnicode(les->sTegnsett, m_pByteLinje.get(), les->szBuf);
        const size_t ulen = std::u16string_view(les->szBuf).size();
        les->szBuf[ulen + 1] = 0;
        les->lCur = les->lParStart = les->lParSlutt = les->lStartElement = 0;
        les->bLesNeste = true;
        return;
    }
    // If the seek fails the position counts as unknown, and LB_FyllBuffer asks the stream where it
    // stands.
    les->bPosKjent = UT_SettFilPos64(fil, pos) == 0;
    les->n64StromPos = pos;
    les->bBufGyldig = false;
    les->bLesNeste = true;
}

// Reads one physical line into the byte buffer and decodes it into szBuf. The position is kept by
// counting consumed bytes, so the stream is asked only when bPosKjent is false. End of file before
// any byte is an error, not an empty line; callers are expected to stop at .SLUTT.
void CTirbo::LB_FyllBuffer(FILE* fil, LB_LESER* les)
{
    if (!les->bPosKjent) {
        int64_t pos = 0;
        UT_FilPos64(fil, &pos);
        les->n64StromPos = pos;
        les->bPosKjent = true;
    }
    les->n64BufPos = les->n64StromPos;

    char* buf = m_pByteLinje.get();
    int64_t n = 0;
    int c = 0;
    bool lest = false;
    int64_t forbrukt = 0;
    while ((c = getc(fil)) != EOF) {
        lest = true;
        ++forbrukt;
        if (c == '\n')
            break;
        if (c == '\r') {
            // CR, LF and CR LF all end a line. After a lone CR the next character is pushed back
            // and not counted, since it belongs to the next line.
            const int d = getc(fil);
            if (d == '\n')
                ++forbrukt;
            else if (d != EOF)
                ungetc(d, fil);
            break;
        }
        // Bytes beyond the buffer are not stored, but n goes on counting, so the error below can
        // tell the real length.
        if (n < static_cast<int64_t>(LB_MAX_BYTELINJE) - 1)
            buf[n] = static_cast<char>(c);
        ++n;
    }
    les->n64StromPos += forbrukt;
    const std::u16string sti = m_LeserSti;
    if (!lest) {
        les->bBufGyldig = false;
        if (std::ferror(fil))
            Stopp(1043, u"(LB_FyllBuffer)", sti);
        Stopp(1042, u"(LB_FyllBuffer)", sti);
    }
    const int64_t lagret = std::min<int64_t>(n, LB_MAX_BYTELINJE - 1);
    if (n >= MAKS_LESELINJE) {
        les->bBufGyldig = false;
        const std::string forst(buf, buf + std::min<int64_t>(30, lagret));
        // Taken from the stored part, so for a line longer than the buffer this is the end of what
        // was kept, not of the line itself.
        const std::string sist(buf + std::max<int64_t>(0, lagret - 30), buf + lagret);
        Stopp(1164, u"(LB_FyllBuffer)",
              UT_Fmt(u"\"%s\", funnet linje med %zd tegn: \"%s\" ... ??? ... \"%s\"", sti,
                     static_cast<long long>(n), UT_TegnsettTilWString(forst), UT_TegnsettTilWString(sist)));
    }
    // Trailing blanks and control characters 9 to 13 go.
    int64_t len = lagret;
    while (len > 0 && (buf[len - 1] == ' ' || (buf[len - 1] >= 9 && buf[len - 1] <= 13)))
        --len;
    buf[len] = 0;
    UT_TilUnicode(les->sTegnsett, buf, les->szBuf);
    const size_t ulen = std::u16string_view(les->szBuf).size();
    // The second zero lets lCur step past a parameter that ends the line and still find a zero
    // there, which makes hoppBlanke fetch the next line.
    les->szBuf[ulen + 1] = 0;
    les->lCur = les->lParStart = les->lParSlutt = les->lStartElement = 0;
    les->bBufGyldig = true;
    les->bLesNeste = true;
    les->pStrom = fil;
}

// Takes up to sAntPar parameters from lStartElement as one text, ended by a zero. A dot or
// exclamation mark at the start of a parameter stops it: "100 200 ...KP 1" read with LN_PARAM_ALLE
// gives "100 200" and leaves lCur at "...KP". With no parameter found the text is empty and lCur
// stays on the stopping character.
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
        // A quoted parameter may hold blanks, dots and exclamation marks; a missing end quote
        // makes it run to the end of the line.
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
        // Set before the blanks are skipped, so blanks after the last parameter are not part of
        // the text.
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
    // A view into szBuf: it is overwritten by the next line read, so callers copy what they keep
    // past the next LB_LesElement.
    return std::u16string_view(les->szBuf + les->lParStart,
                               static_cast<size_t>(les->lParSlutt - les->lParStart));
}

namespace {

// Skips blanks, reading further lines; true at the first non-blank character.
void hoppBlanke(CTirbo& t, FILE* fil, LB_LESER* les)
{
    // Has no end of its own at the end of the file; LB_FyllBuffer reports that.
    for (;;) {
        while (les->szBuf[les->lCur] == u' ' || les->szBuf[les->lCur] == u'\t')
            ++les->lCur;
        if (les->szBuf[les->lCur] != 0)
            return;
        t.LB_FyllBuffer(fil, les);
    }
}

} // namespace

// Reads the next element and returns the name number for a level 1 name, otherwise one of the LB_
// codes, which callers expect to be negative. The level is left in sNiva, the name in sNavnNr for
// that level and the text in LB_Parameter. Until the caller sets bLesNeste, a new call returns the
// same code without moving on.
int16_t CTirbo::LB_LesElement(FILE* fil, LB_LESER* les, LC_NAVNETABELL* tab)
{
    if (!les->bLesNeste)
        return les->sSisteKode;
    if (!les->bBufGyldig)
        LB_FyllBuffer(fil, les);
    hoppBlanke(*this, fil, les);
    les->lStartElement = les->lCur;
    char16_t* b = les->szBuf;
    int16_t kode;

    if (b[les->lCur] == u'.') {
        const int32_t start = les->lCur;
        int32_t i = start;
        // Character 26 ends a name just as a blank does.
        while (b[i] != 0 && b[i] != u' ' && b[i] != 26)
            ++i;
        const std::u16string navn(b + start, b + i);
        // The position of the name in bytes of the file's character set.
        les->n64NavnPos = les->n64BufPos +
                          static_cast<int64_t>(kodLengde(les->sTegnsett, std::u16string_view(b, start)));
        int16_t nr = 0;
        uint8_t antPar = 0;
        int16_t niva = LN_PakkNavn(tab, navn, &nr, &antPar);
        if (niva < 0) {
            HL_Logg(UT_Fmt(u"ZOZO-linje: \"%s\"\n", heleLinjen(les)));
            // An unknown name is logged and placed deep, so that its text is kept as information
            // under the current element and is not taken for a new group. The clamp below keeps
            // the index inside sNavnNr.
            niva = 14;
        }
        niva = std::min<int16_t>(niva, LB_MAX_NIVA - 1);
        les->sNavnNr[niva] = nr;
        // Going deeper must happen one level at a time; from level 1 to level 3 is logged, but the
        // element is still used. Going back up any number of levels is allowed.
        if (niva > les->sNiva + 1) {
            const char16_t* t147 = nullptr;
            LC_GetFeilmelding(147, &t147);
            HL_Logg(UT_Fmt(u"%s \"%s : %s\"\n", t147, LC_GetGiPeker(1), heleLinjen(les, start)));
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
        // .SLUTT may be the last text in the file, so no parameter is looked for after it;
        // hoppBlanke would run into the end of the file.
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
        const std::u16string_view rest(b + les->lCur);
        // Lines of only blanks and exclamation marks are what LB_BlankUt leaves behind. They are
        // read as empty and not as comments, so old blanked text never becomes part of a group.
        if (rest.find_first_not_of(u" !") == std::u16string_view::npos) {
            // Raised to level 2 so that loops that wait for level 1 do not take this line for the
            // start of a group.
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
            // A line starting with a parenthesis or colon is a reference list. The name for the
            // level is replaced, so further lines without a name continue the list.
            les->sNavnNr[les->sNiva] = L_RKOLL;
            les->sAntPar = LN_PARAM_ALLE;
            LB_NesteParameter(les);
            kode = LB_EGENSKAP;
        } else {
            // Text without a name continues the last name at the current level, with the same
            // parameter count. This is how many coordinate lines can follow one "..NØ".
            LB_NesteParameter(les);
            kode = erKoordNavn(les->sNavnNr[les->sNiva]) ? LB_KOORD : LB_EGENSKAP;
        }
    }
    les->sSisteKode = kode;
    les->bLesNeste = false;
    return kode;
}

// The base holds one open data stream at a time, shared by all its files. The old one is closed
// and its owner cleared before opening, so a failed open does not leave pDataEier pointing at a
// file without a stream. The reader's state is dropped since it described the former stream.
void CTirbo::LO_ReopenSos(LC_FILADM* pFil)
{
    LC_BASEBLOKK* b = m_pBase.get();
    if (b->pDataEier == pFil && b->Data)
        return;
    b->Data.reset();
    b->pDataEier = nullptr;
    const char16_t* navn = LC_GetZozoNavn(pFil);
    int16_t feil = 0;
    LC_Strom s(UT_OpenFile(navn, nullptr, pFil->sAccess, 1, &feil));
    if (!s)
        Stopp(1006, u"(LO_ReopenSos)", UT_Fmt(u" \"%s\"\n - %s", navn, UT_StrError(feil)));
    b->Data = std::move(s);
    b->pDataEier = pFil;
    b->Leser.bBufGyldig = false;
    b->Leser.bPosKjent = false;
}

// Reads the group at pos into the buffer arrays and the current group table line. Returns 1 when
// .SLUTT stands there, leaving the buffer group as it was, otherwise 0. In both cases nestePos
// gets the byte position of the level 1 name that stopped the reading, which can be given to the
// next call.
int16_t CTirbo::LB_RGru(LC_FILADM* pFil, int64_t pos, int64_t* nestePos)
{
    LO_ReopenSos(pFil);
    FILE* fil = m_pBase->Data.get();
    LB_LESER* les = &m_pBase->Leser;
    m_LeserSti = LC_GetZozoNavn(pFil);
    if (les->sTegnsett != pFil->sTegnsett) {
        les->sTegnsett = pFil->sTegnsett;
        // The buffered line was decoded with the other character set, so it must be read again.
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
    // The position must point at a group name; a comment, blanked text or a deeper element here
    // means that it does not.
    if (kode < 0 || les->sNiva != 1) {
        const char16_t* gruppenavn = LN_GetNavn(tab, les->sNavnNr[1]);
        Stopp(1047, u"(LB_RGru)",
              UT_Fmt(u" \"%s %s\"", gruppenavn ? gruppenavn : u"", LB_Parameter(les)));
    }

    // The name line.
    g->sGrNavn = kode;
    g->sAntGi = 0;
    g->lAntPkt = 0;
    g->usInfo = 0;
    g->ulAntTegnGi = 0;
    g->lAntTegnPi = 0;
    // The object type is copied later without a terminator, so the zeros must be there first.
    std::fill(std::begin(g->szObjtype), std::end(g->szObjtype), u'\0');
    int32_t snr = 0;
    {
        const std::u16string par(LB_Parameter(les));
        int16_t neste = 0;
        UT_LesInt(par.c_str(), 0, &neste, &snr);
    }
    const char16_t* navn = LN_GetNavn(tab, kode);
    // The name line is rebuilt from the name and the serial number, not copied: the header has
    // neither number nor colon, other groups end in for example " 12:".
    std::u16string linje1 = kode == L_HODE ? std::u16string(navn) : UT_Fmt(u"%s %ld:", navn, snr);
    linje1.resize(std::min<size_t>(linje1.size(), LB_MAX_LINJE - 1));
    std::copy(linje1.begin(), linje1.end(), m_pGi.get());
    m_pGi[linje1.size()] = 0;
    // The lines lie end to end, each with its zero. A first line of 6 characters makes ulAntTegnGi
    // 7, which is where the second line starts.
    m_pGiStart[0] = 0;
    g->sAntGi = 1;
    g->ulAntTegnGi = static_cast<uint32_t>(linje1.size() + 1);

    auto leggTilGi = [&](std::u16string_view t) {
        t = t.substr(0, LB_MAX_LINJE - 1);
        // A line that does not fit, by count or by characters, is reported and left out; the rest
        // of the group is still read.
        if (g->sAntGi >= LC_MAX_GINFO_LINJER) {
            LC_Error(1149, u"(LB_RGru)", LC_GetGiPeker(1));
            return;
        }
        if (g->ulAntTegnGi + t.size() + 1 >= static_cast<uint32_t>(LC_MAX_GINFO_TEGN)) {
            LC_Error(1150, u"(LB_RGru)", LC_GetGiPeker(1));
            return;
        }
        m_pGiStart[g->sAntGi] = g->ulAntTegnGi;
        std::copy(t.begin(), t.end(), &m_pGi[g->ulAntTegnGi]);
        m_pGi[g->ulAntTegnGi + t.size()] = 0;
        g->ulAntTegnGi += static_cast<uint32_t>(t.size() + 1);
        ++g->sAntGi;
    };

    double enhet = 0.0, enhetH = 0.0, enhetD = 0.0;
    auto enhetVerdi = [&](std::u16string_view par) {
        double v = 0.0;
        int16_t neste = 0;
        const std::u16string p(par);
        UT_LesDesimaltall(p.c_str(), 0, &neste, u'.', &v);
        // A unit of zero is reported and then has the same effect as none given: the file's own
        // unit is used below.
        if (v == 0.0)
            LC_Error(1141, u"(LB_RGru)", LC_GetZozoNavn(pFil));
        return v;
    };

    // Properties.
    les->bLesNeste = true;
    kode = LB_LesElement(fil, les, tab);
    // Ends at the first coordinate name or at the next group name, whose code is not negative.
    // LB_TOMT falls through both branches and is dropped.
    while (les->sNiva >= 2 && kode != LB_KOORD && kode < 0) {
        if (kode == LB_KOMMENTAR) {
            leggTilGi(LB_Parameter(les));
        } else if (kode == LB_EGENSKAP) {
            const int16_t nr = les->sNavnNr[les->sNiva];
            const std::u16string_view par = LB_Parameter(les);
            std::u16string t;
            if (nr != L_RKOLL) {
                t = LN_GetNavn(tab, nr);
                if (!par.empty()) {
                    t += u' ';
                    t += par;
                }
            } else {
                // A reference list is stored as it stands, without a name, since that is how it
                // was written in the file.
                t = par;
            }
            if (nr == L_REF1 || nr == L_REF2 || nr == L_RKOLL) {
                g->usInfo |= GI_REF;
                if (LN_TestOy(par))
                    g->usInfo |= GI_OY_REF;
            }
            if (nr == L_ENHET2 || nr == L_ENHET3)
                enhet = enhetVerdi(par);
            else if (nr == L_ENHET2H || nr == L_ENHET3H)
                enhetH = enhetVerdi(par);
            else if (nr == L_ENHET2D || nr == L_ENHET3D)
                enhetD = enhetVerdi(par);
            else if (nr == L_OBJTYPE)
                std::copy_n(par.begin(), std::min<size_t>(par.size(), 32), g->szObjtype);
            leggTilGi(t);
        }
        les->bLesNeste = true;
        kode = LB_LesElement(fil, les, tab);
    }

    // Chosen after all properties are read, so a unit line counts wherever it stands among them.
    m_dGrEnhet = enhet != 0.0 ? enhet : pFil->TransPar.Enhet;
    m_dGrEnhetH = enhetH != 0.0 ? enhetH : pFil->TransPar.Enhet_h;
    m_dGrEnhetD = enhetD != 0.0 ? enhetD : pFil->TransPar.Enhet_d;

    // Coordinates and point information.
    const bool transformer = m_pTrans && m_pBase->ucFellesSys &&
                             (pFil->TransPar.Koordsys != pFil->sIdxKoordsys ||
                              static_cast<uint32_t>(pFil->TransPar.Geokoord) != pFil->ulIdxGeokoord);
    int32_t ant = 0;
    std::u16string pinfo;
    while (les->sNiva >= 2) {
        // The level may still be that of the point before, so these are passed over before nr is
        // looked at.
        if (kode == LB_TOMT || kode == LB_KOMMENTAR) {
            les->bLesNeste = true;
            kode = LB_LesElement(fil, les, tab);
            continue;
        }
        const int16_t nr = les->sNavnNr[2];
        if (les->sNiva == 2 && !erKoordNavn(nr)) {
            // A property among the coordinates is reported and left out; it
            // is no coordinate pair.
            LC_Error(1144, u"(LB_RGru)",
                     UT_Fmt(u"Egenskap \"%s\" i \"%s\"", heleLinjen(les), LC_GetGiPeker(1)));
            les->bLesNeste = true;
            kode = LB_LesElement(fil, les, tab);
            continue;
        }
        const std::u16string_view par = LB_Parameter(les);
        // A coordinate name directly followed by another name has no numbers and makes no point.
        if (!par.empty()) {
            if (ant >= LC_MAX_PKT)
                Stopp(1148, u"(LB_RGru)", UT_Fmt(u" \"%s %ld:\"", LN_GetNavn(tab, g->sGrNavn), snr));
            double verdi[3] = {0.0, 0.0, 0.0};
            const int funnet = lesKoordinater(par, verdi, 3);
            // Whole numbers in the file are scaled before the origin is added: 123456 with unit
            // 0.01 and origin 600000 gives 601234.56.
            double nord = verdi[0] * m_dGrEnhet + pFil->TransPar.Origo_n;
            double ost = verdi[1] * m_dGrEnhet + pFil->TransPar.Origo_e;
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
            // The array is reused from group to group, so height, code and information from an
            // earlier point must be cleared.
            p = LC_PUNKT{};
            if (nr == L_NOH) {
                g->usInfo |= GI_NAH;
                // A missing third number is stored as no value, which differs from a height of 0.
                p.dHoyde = funnet >= 3 ? verdi[2] * m_dGrEnhetH : LC_INGEN_VERDI;
            } else if (nr == L_NOD) {
                g->usInfo |= GI_NAD;
                p.dHoyde = funnet >= 3 ? verdi[2] * m_dGrEnhetD : LC_INGEN_VERDI;
            }
            ++ant;
            g->lAntPkt = ant;
        }

        // Point information of the current point (the last one read).
        les->bLesNeste = true;
        kode = LB_LesElement(fil, les, tab);
        LC_PUNKT dummy;
        // Information ahead of the first point has no owner and is put in a dummy, which saves a
        // test at each use.
        LC_PUNKT& p = ant > 0 ? m_pPunkt[ant - 1] : dummy;
        pinfo.clear();
        bool harKp = false;
        while (les->sNiva >= 3) {
            if (kode == LB_EGENSKAP || kode == LB_KOORD) {
                const int16_t pnr = les->sNavnNr[les->sNiva];
                const std::u16string_view ppar = LB_Parameter(les);
                if (pnr == L_KP) {
                    // Only the first KP of a point is kept; a later one is reported.
                    if (harKp) {
                        LC_Error(1145, u"(LB_RGru)",
                                 UT_Fmt(u" \"%s\" pnr.: %ld ", LC_GetGiPeker(1), ant));
                    } else {
                        int32_t kp = 0;
                        int16_t neste = 0;
                        const std::u16string pp(ppar);
                        UT_LesInt(pp.c_str(), 0, &neste, &kp);
                        p.sKp = static_cast<int16_t>(kp);
                        g->usInfo |= GI_KP;
                        harKp = true;
                    }
                } else {
                    // Other information is gathered as one text with names and parameters
                    // separated by blanks. KP is kept out of it because it has its own field and
                    // LB_WGru writes it separately.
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
        if (!pinfo.empty() && ant > 0) {
            pinfo.resize(std::min<size_t>(pinfo.size(), LB_MAX_LINJE - 1));
            // When the text area is full, the point is kept but its information is dropped and
            // reported.
            if (g->lAntTegnPi + static_cast<int32_t>(pinfo.size()) + 1 < LC_MAX_PINFO_TEGN) {
                p.lPiStart = g->lAntTegnPi;
                std::copy(pinfo.begin(), pinfo.end(), &m_pPi[g->lAntTegnPi]);
                m_pPi[g->lAntTegnPi + static_cast<int32_t>(pinfo.size())] = 0;
                g->lAntTegnPi += static_cast<int32_t>(pinfo.size()) + 1;
                g->usInfo |= GI_PINFO;
            } else {
                LC_Error(1161, u"(LB_RGru)", LC_GetGiPeker(1));
            }
        }
    }

    *nestePos = les->n64NavnPos;
    if (g->sGrNavn == L_HODE)
        LO_OppdaterFraHode(pFil);
    return 0;
}

// Finds where the group at pos ends without touching the buffer group, so it can be used while
// that group is being written. Returns 1 when .SLUTT follows and 0 when another group does.
// Blanked lines after the group are counted as part of it.
int16_t CTirbo::LB_LesGruppenavn(LC_FILADM* pFil, int64_t pos, int64_t* nestePos)
{
    LB_LESER* les = &m_pBase->Leser;
    LO_ReopenSos(pFil);
    if (les->sTegnsett != pFil->sTegnsett) {
        les->sTegnsett = pFil->sTegnsett;
        les->bBufGyldig = false;
    }
    FILE* fil = m_pBase->Data.get();
    m_LeserSti = LC_GetZozoNavn(pFil);
    LB_SokLes(fil, les, pos);
    les->sNiva = 0;
    int16_t kode = LB_LesElement(fil, les, &pFil->Navnetabell);
    // The first element is the group's own name at level 1, so at least one more must be read
    // before the level is tested.
    do {
        les->bLesNeste = true;
        kode = LB_LesElement(fil, les, &pFil->Navnetabell);
    } while (les->sNiva != 1);
    *nestePos = les->n64NavnPos;
    return kode == L_SLUTT ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Writing.

int CTirbo::LB_SkrivTekst(FILE* fil, int16_t tegnsett, std::u16string_view tekst)
{
    const std::string s = kod(tegnsett, tekst);
    if (!s.empty() && std::fwrite(s.data(), 1, s.size(), fil) != s.size())
        return -1;
    return static_cast<int>(s.size());
}

// Fills from where the stream stands and up to pos, without moving anything after it. Short lines
// are used, since one long line would be refused by LB_FyllBuffer. A gap of 200 bytes gives two
// lines of 78 and one of 44, each counted with its CR LF.
void CTirbo::LB_BlankUt(FILE* fil, int16_t /*tegnsett*/, int64_t pos)
{
    int64_t naa = 0;
    if (UT_FilPos64(fil, &naa) != 0 || naa >= pos)
        return;
    static const std::string linje = std::string(76, '!') + "\r\n";
    int64_t rest = pos - naa;
    while (rest >= 78) {
        std::fwrite(linje.data(), 1, linje.size(), fil);
        rest -= 78;
    }
    if (rest >= 3) {
        const std::string l = std::string(static_cast<size_t>(rest - 2), '!') + "\r\n";
        std::fwrite(l.data(), 1, l.size(), fil);
    } else if (rest > 0) {
        // Blanks before the last line end reach the position exactly.
        UT_SettFilPos64(fil, pos - rest - 2);
        const std::string l = std::string(static_cast<size_t>(rest), ' ') + "\r\n";
        std::fwrite(l.data(), 1, l.size(), fil);
    }
}

void CTirbo::LB_FormaterTall(char16_t* tekst, size_t storrelse, std::u16string_view navn, double enhet)
{
    char16_t tall[24];
    UT_FormaterTall(enhet, UT_AntDesimaler(enhet), u'.', 21, tall);
    std::u16string t(navn);
    t += u' ';
    std::u16string_view v(tall);
    // Padding in front of the number is removed, so that just one blank separates it from the
    // name.
    while (!v.empty() && v.front() == u' ')
        v.remove_prefix(1);
    t += v;
    UT_KopierTekst(tekst, t.c_str(), storrelse);
}

// Writes the buffer group from pos. Mode 2 writes in place and may not pass the limit in grense;
// mode 3 writes at the end and finishes with .SLUTT. Returns 0 when the group does not fit in
// place; some of its lines may then already stand over the old text, and the caller must blank it.
// Otherwise returns 1, with the new limit in grense.
int16_t CTirbo::LB_WGru(int16_t modus, int32_t forstePkt, int32_t antPkt, LC_FILADM* pFil, int64_t pos,
                        int64_t* grense)
{
    LO_ReopenSos(pFil);
    FILE* fil = m_pBase->Data.get();
    LB_LESER* les = &m_pBase->Leser;
    const int16_t ts = pFil->sTegnsett;
    const bool erHode = m_AktBgr.lNr == 0;
    const char16_t* sti = LC_GetZozoNavn(pFil);

    // A header at the start of the file is written together with the byte order mark. In UTF-8 the
    // mark takes 3 bytes, so the header's text starts at 3, and the group table must hold that
    // position.
    if (erHode && (pos == 0 || pos == 3)) {
        UT_SettFilPos64(fil, 0);
        pos = 0;
        if (ts == TS_UTF8) {
            UT_SkrivBom(fil);
            pos = 3;
        }
        if (m_AktBgr.pFil == pFil && m_pAktGrt)
            m_pAktGrt->n64SosPos = pos;
    }
    UT_SettFilPos64(fil, pos);
    // The writing changes the text under the reader, so a line it holds may no longer match the
    // file.
    les->bBufGyldig = false;
    les->bPosKjent = false;
    int64_t strompos = pos;  // where the stream stands; -1 when not known

    int64_t lim = grense ? *grense : -1;
    // Without a limit there is nothing to protect, and skrivLinje writes freely.
    const bool medGrense = modus == 2 && lim >= 0;
    int64_t p = pos;
    bool skrevet = true;

    // Moves the group that starts at the limit to the end of the data.
    auto flyttVekk = [&]() {
        int64_t neste = 0;
        // Finds the end of the group to be moved. This also moves the stream, so strompos is set
        // to unknown at the end.
        LB_LesGruppenavn(pFil, lim, &neste);
        for (auto& e : pFil->pIdx->Grt)
            if (e.n64SosPos == lim) {
                // Must be set before n64AktPos is advanced below, as the group is put where .SLUTT
                // now stands.
                e.n64SosPos = static_cast<int64_t>(pFil->n64AktPos);
                break;
            }
        // The group is moved as raw bytes, so its text and character set stay as they were.
        std::string bytes(static_cast<size_t>(neste - lim), '\0');
        FILE* f = m_pBase->Data.get();
        UT_SettFilPos64(f, lim);
        if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
            Stopp(1043, u"(LB_WGru)", sti);
        UT_SettFilPos64(f, static_cast<int64_t>(pFil->n64AktPos));
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        pFil->n64AktPos += bytes.size();
        // The moved group has overwritten the old end mark, so a new one follows it.
        std::fwrite(".SLUTT\r\n", 1, 8, f);
        lim = neste;
        m_pBase->Leser.bBufGyldig = false;
        m_pBase->Leser.bPosKjent = false;
        strompos = -1;
    };

    auto skrivLinje = [&](std::u16string linje) -> bool {
        if (kuttLinje(ts, linje))
            LC_Error(1134, u"(LB_WGru)", LC_GetGiPeker(1));
        std::string s = kod(ts, linje);
        s += "\r\n";
        const int64_t etter = p + static_cast<int64_t>(s.size());
        // Tested before anything is written, so the next group is never damaged. A line ending
        // exactly at the limit fits.
        if (medGrense && etter > lim) {
            // Only the header must stay where it is, at the start of the file, so the groups after
            // it give way. Other groups return false, and the caller writes them at the end
            // instead.
            if (!erHode)
                return false;
            while (etter > lim)
                flyttVekk();
        }
        // Lines normally follow each other, so a seek is needed only after flyttVekk has moved the
        // stream.
        if (strompos != p)
            UT_SettFilPos64(fil, p);
        if (std::fwrite(s.data(), 1, s.size(), fil) != s.size())
            Stopp(1092, u"(LB_WGru)", sti);
        p = etter;
        strompos = p;
        return true;
    };

    // GINFO lines; their unit lines decide the units of the points.
    double enhet = 0.0, enhetH = 0.0, enhetD = 0.0;
    const LC_NAVNETABELL* tab = &pFil->Navnetabell;
    const int16_t antGi = LC_AntGi();
    for (int16_t l = 1; l <= antGi && skrevet; ++l) {
        const std::u16string_view t(LC_GetGiPeker(l));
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
        // Units are picked up from the lines as they are written, so the points are scaled with
        // the same unit that LB_RGru will find when it reads them.
        if (LN_TestEnhet(tab, t))
            enhet = tallEtterBlank();
        else if (LN_TestEnhetH(tab, t))
            enhetH = tallEtterBlank();
        else if (LN_TestEnhetD(tab, t))
            enhetD = tallEtterBlank();
        skrevet = skrivLinje(std::u16string(t));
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
    const bool transformer = m_pTrans && m_pBase->ucFellesSys &&
                             (pFil->TransPar.Koordsys != pFil->sIdxKoordsys ||
                              static_cast<uint32_t>(pFil->TransPar.Geokoord) != pFil->ulIdxGeokoord);
    // forstePkt counts from 1 and the arrays from 0. The end is limited to the points that exist:
    // first 1 and count 10 with 4 points writes indexes 0 to 3.
    const int32_t fra = std::max(forstePkt, 1) - 1;
    const int32_t til = std::min(fra + antPkt, LC_AntPkt());
    bool forrigeHoyde = false, forrigeInfo = false;
    for (int32_t i = fra; i < til; ++i) {
        const LC_PUNKT& pt = m_pPunkt[i];
        const bool harHoyde = pt.dHoyde != LC_INGEN_VERDI;
        // The coordinate name is repeated when the height comes or goes, and after a point with
        // information. In the last case the reader stands at level 3, and a bare number line would
        // be read as more parameters of that information.
        if (i == fra || harHoyde != forrigeHoyde || forrigeInfo) {
            const char16_t* kn = !harHoyde ? u"..NØ" : (g->usInfo & GI_NAH) ? u"..NØH" : u"..NØD";
            if (!skrivLinje(kn))
                return 0;
        }
        double nord = m_pNord[i], ost = m_pOst[i];
        if (transformer && pFil->TransPar.Koordsys != pFil->sIdxKoordsys) {
            int16_t tilSys = pFil->TransPar.Koordsys, feil = 0;
            double n2 = nord, a2 = ost;
            m_pTrans->TransZozo2D(pFil->sIdxKoordsys, nord, ost, &tilSys, &n2, &a2, &feil);
            if (feil > 0)
                HL_Logg(UT_Fmt(u"\nFeil ved bruk av RVTRANS, feil nr.: %hd\n(N:%.3f Ø:%.3f fra %d til %d )", feil,
                               nord, ost, static_cast<int>(pFil->sIdxKoordsys),
                               static_cast<int>(pFil->TransPar.Koordsys)));
            nord = n2;
            ost = a2;
        }
        // The opposite order of LB_RGru: there the factor is applied before the transformation,
        // here it is taken out after it.
        if (transformer && pFil->TransPar.Geokoord == 2) {
            nord /= 3600.0;
            ost /= 3600.0;
        }
        std::string tall;
        // The inverse of the reading: (601234.56 - 600000) / 0.01 is written as 123456. Rounding
        // is needed because the division seldom gives an exact whole number.
        leggTilHeltall(tall, UT_Round((nord - pFil->TransPar.Origo_n) / enhet));
        tall += ' ';
        leggTilHeltall(tall, UT_Round((ost - pFil->TransPar.Origo_e) / enhet));
        if (harHoyde) {
            const double he = (g->usInfo & GI_NAH) ? enhetH : enhetD;
            tall += ' ';
            leggTilHeltall(tall, UT_RoundDD(pt.dHoyde / he));
        }
        std::u16string linje(tall.begin(), tall.end());
        // The start must lie inside the text in use; otherwise the point has no information.
        const bool harPi = pt.lPiStart >= 0 && pt.lPiStart < g->lAntTegnPi;
        if (harPi) {
            linje += u' ';
            linje += &m_pPi[pt.lPiStart];
        }
        // A code of 0 counts as none and is not written.
        if (pt.sKp != 0)
            linje += UT_Fmt(u" ...KP %hd", pt.sKp);
        if (!skrivLinje(linje))
            return 0;
        forrigeHoyde = harHoyde;
        forrigeInfo = harPi || pt.sKp != 0;
    }

    if (modus == 3) {
        int64_t slutt = p;
        // The header gets 200 bytes of blanked lines after it, so that it can grow later without
        // groups having to be moved. LB_LesGruppenavn counts them as the header's own room.
        if (erHode)
            slutt += 200;
        UT_SettFilPos64(fil, p);
        LB_BlankUt(fil, ts, slutt);
        UT_SettFilPos64(fil, slutt);
        std::fwrite(".SLUTT\r\n", 1, 8, fil);
        // Must come before the size is asked for, as bytes still in the stream's buffer would not
        // be counted.
        if (std::fflush(fil) != 0)
            Stopp(1092, u"(LB_WGru)", sti);
        const int64_t etterSlutt = slutt + 8;
        // Points at .SLUTT and not after it, so the next group added overwrites the end mark.
        pFil->n64AktPos = static_cast<uint64_t>(slutt);
        if (grense)
            *grense = slutt;
        int64_t storrelse = 0;
        if (UT_FilStorrelse64(sti, &storrelse) != 0) {
            LC_Error(1142, u"(LB_WGru)", UT_Fmt(u"%s - %s", sti, UT_StrError(errno)));
            return 1;
        }
        // The stream may stay open only when nothing is left after the end mark.
        if (m_sHoldFilAapen && storrelse <= etterSlutt)
            return 1;
        LC_LukkDatastrom();
        // Older text may remain after .SLUTT when the last group became shorter. The size is set
        // by path, after the stream is closed. A failure is reported, but the group itself is
        // already written.
        if (storrelse != etterSlutt && UT_SetPathSize_i64(sti, etterSlutt) != 0)
            LC_Error(1092, u"(LB_WGru)",
                     UT_Fmt(u"(%s, Posisjon:%lld, Se log-fil for detaljert beskrivelse)", sti,
                            static_cast<long long>(etterSlutt - 1)));
        return 1;
    }

    // In place: the rest of the old text becomes comment lines.
    if (medGrense) {
        // The next group keeps its position because the room left over is filled, not closed. The
        // limit may have grown if groups were moved.
        UT_SettFilPos64(fil, p);
        LB_BlankUt(fil, ts, lim);
        if (grense)
            *grense = lim;
    }
    std::fflush(fil);
    if (erHode)
        LC_LukkDatastrom();
    return 1;
}

// Tries the old place first and falls back to the end of the data. With a group at 1000 and the
// next at 1300, up to 300 bytes are rewritten in place; a longer text is moved and the 300 bytes
// are blanked. A group without a position goes straight to the end.
void CTirbo::LB_LagreGruppe()
{
    LC_FILADM* pFil = m_AktBgr.pFil;
    LC_GRTAB_LINJE* g = m_pAktGrt;
    if (!pFil || m_AktBgr.lNr < 0 || !g)
        return;
    int64_t pos = static_cast<int64_t>(pFil->n64AktPos);
    if (g->n64SosPos >= 0) {
        int64_t neste = 0;
        if (LB_LesGruppenavn(pFil, g->n64SosPos, &neste) == 0) {
            int64_t grense = neste;
            if (LB_WGru(2, 1, LC_AntPkt(), pFil, g->n64SosPos, &grense)) {
                LI_ClrBtNr(pFil, m_AktBgr.lNr, 0);
                return;
            }
            // The attempt may have left half a group here. The whole old range is blanked before
            // the new copy is written, so the group is not found twice.
            LO_ReopenSos(pFil);
            UT_SettFilPos64(m_pBase->Data.get(), g->n64SosPos);
            LB_BlankUt(m_pBase->Data.get(), pFil->sTegnsett, neste);
            m_pBase->Leser.bBufGyldig = false;
            m_pBase->Leser.bPosKjent = false;
            pos = static_cast<int64_t>(pFil->n64AktPos);
        } else {
            // The last group has only .SLUTT after it, so it is rewritten from its own start and
            // may grow or shrink freely.
            pos = g->n64SosPos;
        }
    }
    // Set before the writing, since LB_WGru corrects it for a header that follows a byte order
    // mark.
    g->n64SosPos = pos;
    int64_t grense = -1;
    LB_WGru(3, 1, LC_AntPkt(), pFil, pos, &grense);
    pFil->n64AktPos = static_cast<uint64_t>(grense);
    LI_ClrBtNr(pFil, m_AktBgr.lNr, 0);
}

// Stores the buffer group in the Rb file. Stored groups form a chain in order of position, linked
// by lForrigeRbGr and lNesteRbGr, so the room for a group reaches to the start of the next one in
// the chain.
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
        // The last group has nothing after it, so it always stays, and the first free position
        // follows its new size up or down.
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
            // Both neighbours are joined past the group. The room it leaves then belongs to the
            // one before it, which can grow there later.
            if (g->lForrigeRbGr >= 0)
                LI_GetGrt(pFil, g->lForrigeRbGr)->lNesteRbGr = g->lNesteRbGr;
            if (g->lNesteRbGr >= 0)
                LI_GetGrt(pFil, g->lNesteRbGr)->lForrigeRbGr = g->lForrigeRbGr;
        }
        const int32_t siste = static_cast<int32_t>(pFil->ulSisteRbGr);
        // The recorded last group is linked only if it is another group, exists in the table and
        // has been stored. Otherwise this group starts a new chain.
        const bool harSiste = siste != nr && siste >= 0 && siste < static_cast<int32_t>(pFil->pIdx->Grt.size()) &&
                              LI_GetGrt(pFil, siste)->n64RbPos >= 0;
        g->lForrigeRbGr = harSiste ? siste : -1;
        g->lNesteRbGr = -1;
        if (harSiste)
            LI_GetGrt(pFil, siste)->lNesteRbGr = nr;
        // The free position is used before it is advanced by the size.
        g->n64RbPos = static_cast<int64_t>(pFil->n64NesteLedigRbPos);
        pFil->n64NesteLedigRbPos += storrelse;
        pFil->ulSisteRbGr = static_cast<uint32_t>(nr);
    }
    // Comes last, when n64RbPos is settled. East is passed before north here.
    LI_WriteRb(pFil, static_cast<uint64_t>(g->n64RbPos), m_pGi.get(), g->ulAntTegnGi, m_pOst.get(), m_pNord.get(),
               m_pPunkt.get(), g->lAntPkt, m_pPi.get(), g->lAntTegnPi);
}
