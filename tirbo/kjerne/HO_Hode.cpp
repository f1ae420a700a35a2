// Reading a head straight from a file that is not open in the base, writing
// a new file with the standard head, and telling whether a file is ZOZO.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "CTirbo.h"
#include "LC_Hode.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "UT_Tall.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace {

// One line of bytes; false at the end of the file.
bool lesLinjeHode(FILE* fil, std::string& linje)
{
    const int r = UT_LesLinjeBytes(fil, linje);
    if (!linje.empty() && linje.back() == '\0')
        linje.pop_back();
    UT_TabSomBlank(linje);
    return r == 0;
}

// Plain byte test with no locale: a space or codes 9 to 13. Bytes above 127 are never blank,
// whether char is signed or not.
bool erBlank8(char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

// Gives s.size() when only blanks are left, which callers test for before they index the line.
size_t forsteIkkeBlank(const std::string& s, size_t fra = 0)
{
    while (fra < s.size() && erBlank8(s[fra]))
        ++fra;
    return fra;
}

bool starterMed(std::string_view s, std::string_view p)
{
    return s.substr(0, p.size()) == p;
}

// Measures by seeking to the end, then puts the position back so the caller's reading goes on
// undisturbed.
int64_t filStorrelse(FILE* fil)
{
    int64_t naa = 0;
    UT_FilPos64(fil, &naa);
    std::fseek(fil, 0, SEEK_END);
    int64_t st = 0;
    UT_FilPos64(fil, &st);
    UT_SettFilPos64(fil, naa);
    return st;
}

// A name with its leading dots and the parameter text after it. The list of these keeps file
// order, and item 0 is the head line itself.
struct HodeElement {
    std::u16string navn;
    std::u16string verdi;
};

} // namespace

// Blank lines and lines starting with '!' are passed over; the first other line decides, so a file
// whose first group is not .HODE fails at once. On success pos is the byte offset of the dot
// itself, past a byte order mark and blanks: a file opening with the mark and then .HODE gives 3.
// It is left unset on failure.
bool CTirbo::ho_FinnHode(FILE* fil, int64_t* pos)
{
    UT_SettFilPos64(fil, 0);
    std::string linje;
    bool forste = true;
    for (;;) {
        int64_t start = 0;
        UT_FilPos64(fil, &start);
        if (!lesLinjeHode(fil, linje))
            return false;
        const size_t i = forsteIkkeBlank(linje);
        if (i == linje.size() || linje[i] == '!') {
            forste = false;
            continue;
        }
        size_t p = 0;
        if (forste && starterMed(linje, "\xEF\xBB\xBF"))
            p = 3;
        p = forsteIkkeBlank(linje, p);
        const std::string_view rest = std::string_view(linje).substr(p);
        // The byte after the five characters must be blank or missing, so ".HODE 1" is a head and
        // ".HODET" is not.
        if (starterMed(rest, ".HODE") && (rest.size() == 5 || erBlank8(rest[5]))) {
            *pos = start + static_cast<int64_t>(p);
            return true;
        }
        return false;
    }
}

// Works on raw bytes because the character set must be known before the element reader can decode
// anything. Without a head, without a ..TEGNSETT line or with an unknown name the result is 0 and
// kode stays TS_DOSN8; only the unknown name is reported.
int16_t CTirbo::HO_GetTegnsett(FILE* fil, int16_t* kode)
{
    *kode = TS_DOSN8;
    int64_t hode = 0;
    if (!ho_FinnHode(fil, &hode))
        return 0;
    UT_SettFilPos64(fil, hode);
    std::string linje;
    lesLinjeHode(fil, linje);  // the head line
    while (lesLinjeHode(fil, linje)) {
        const size_t i = forsteIkkeBlank(linje);
        if (i == linje.size() || linje[i] == '!')
            continue;
        const std::string_view rest = std::string_view(linje).substr(i);
        // The head ends where the next group begins.
        if (rest.size() >= 2 && rest[0] == '.' && rest[1] != '.')
            break;
        if (!starterMed(rest, "..TEGNSETT "))
            continue;
        // "..TEGNSETT " is 11 bytes, so this is the first non-blank after it.
        size_t p = forsteIkkeBlank(linje, i + 11);
        std::string verdi;
        if (p < linje.size() && (linje[p] == '"' || linje[p] == '\'')) {
            const char q = linje[p];
            // For ..TEGNSETT 'UTF-8' the quotes stand at 11 and 17, which gives 17 - 11 - 1 = 5
            // characters. Without a closing quote the value runs to the end of the line.
            const size_t slutt = linje.find(q, p + 1);
            verdi = linje.substr(p + 1, slutt == std::string::npos ? std::string::npos : slutt - p - 1);
        } else {
            size_t slutt = p;
            while (slutt < linje.size() && !erBlank8(linje[slutt]))
                ++slutt;
            verdi = linje.substr(p, slutt - p);
        }
        const std::u16string v = UT_DekodLinje(verdi);
        const int16_t k = LC_TegnsettKode(v);
        if (k == 0) {
            LC_Error(1165, u"(HO_GetTegnsett)", v);
            return 0;
        }
        *kode = k;
        return 1;
    }
    return 0;
}

namespace {

// The elements of a file's head, read with the element reader: the head line
// first, then every named element up to the next group.
bool lesHode(CTirbo& t, FILE* fil, LC_NAVNETABELL* tab, LB_LESER* les, std::vector<HodeElement>& ut)
{
    // The result of HO_GetTegnsett is not needed: when it finds no usable name, kode still holds
    // the default. It moves the file position, but ho_FinnHode starts from 0 by itself.
    int16_t kode = TS_DOSN8;
    t.HO_GetTegnsett(fil, &kode);
    int64_t pos = 0;
    if (!t.ho_FinnHode(fil, &pos))
        return false;
    t.LN_InitNavn(tab);
    // The reader belongs to the base and may have served another file. Character set, level and
    // buffer state are therefore set anew before the first element is read.
    les->sTegnsett = kode;
    les->sNiva = 0;
    les->bBufGyldig = false;
    t.LB_SokLes(fil, les, pos);
    int16_t k = t.LB_LesElement(fil, les, tab);
    if (les->sNiva != 1 || k != L_HODE)
        return false;
    ut.push_back({u".HODE", std::u16string(t.LB_Parameter(les))});
    for (;;) {
        les->bLesNeste = true;
        k = t.LB_LesElement(fil, les, tab);
        // The next level 1 element ends the head. The other way out is an exception from the
        // reader, which the callers catch.
        if (les->sNiva == 1)
            break;
        if (k != LB_EGENSKAP && k != LB_KOORD)
            continue;
        // An element whose number has no name is kept with an empty one, so later items keep their
        // positions.
        const char16_t* navn = t.LN_GetNavn(tab, les->sNavnNr[les->sNiva]);
        ut.push_back({navn ? navn : u"", std::u16string(t.LB_Parameter(les))});
    }
    CTirbo::LB_Ugyldig(les);
    return true;
}

} // namespace

// posisjon goes both in and out: the item to search from, then the item found. Item 1 is the first
// after the head line, so passing the found number plus one finds the next of the same name. When
// nothing is found it is unchanged. The text returned lies in m_szResultat and lasts only until
// that buffer is written again.
const char16_t* CTirbo::ho_GetVal(FILE* fil, std::u16string_view navn, int16_t* posisjon)
{
    std::vector<HodeElement> el;
    try {
        if (!lesHode(*this, fil, m_pNavn.get(), &m_pBase->Leser, el))
            return nullptr;
    } catch (const CTirboFilFeil&) {
        return nullptr;
    }
    // A null pointer, 0 or a negative number all start at item 1.
    const size_t fra = static_cast<size_t>(std::max<int16_t>(posisjon ? *posisjon : 1, 1));
    for (size_t i = fra; i < el.size(); ++i)
        if (el[i].navn == navn) {
            if (posisjon)
                *posisjon = static_cast<int16_t>(i);
            UT_KopierTekst(m_szResultat, el[i].verdi.c_str(), LC_RESULTAT_TEGN);
            return m_szResultat;
        }
    return nullptr;
}

// The file closes on return, but the value has by then been copied to the member buffer, so the
// pointer outlives it.
const char16_t* CTirbo::HO_GetVal(std::u16string_view filnavn, std::u16string_view navn, int16_t* posisjon)
{
    const std::u16string sti(filnavn);
    int16_t feil = 0;
    LC_Strom fil(UT_OpenFile(sti.c_str(), nullptr, 0, 1, &feil));
    if (!fil) {
        LC_Error(1101, u"(HO_GetVal)", LC_Melding(u" %s - %s", sti, UT_StrError(feil)));
        return nullptr;
    }
    m_LeserSti = sti;
    return ho_GetVal(fil.get(), navn, posisjon);
}

// Returns 1 only when both corners are present and in order. A corner that is not found keeps its
// OMR_MANGLER values, so callers must look at the result before using the numbers.
int16_t CTirbo::ho_GetOmr(FILE* fil, double* minA, double* minN, double* maxA, double* maxN, bool meld)
{
    *minA = *minN = -OMR_MANGLER;
    *maxA = *maxN = OMR_MANGLER;
    std::vector<HodeElement> el;
    try {
        if (!lesHode(*this, fil, m_pNavn.get(), &m_pBase->Leser, el))
            return 0;
    } catch (const CTirboFilFeil&) {
        return 0;
    }
    size_t omr = 0;
    while (omr < el.size() && el[omr].navn != u"..OMRÅDE")
        ++omr;
    // The messages name the file they are about.
    const auto feil = [&](int16_t nr) {
        if (meld)
            LC_Error(nr, u"(HO_GetOmr)", m_LeserSti);
    };
    if (omr == el.size()) {
        feil(1007);
        return 0;
    }
    // The search starts at ..OMRÅDE, so a corner element standing earlier in the head is not
    // taken.
    auto finn = [&](std::u16string_view navn) -> const HodeElement* {
        for (size_t i = omr; i < el.size(); ++i)
            if (el[i].navn == navn)
                return &el[i];
        return nullptr;
    };
    int16_t res = 1;
    LC_TRANSPAR t;
    // A corner is a north and east pair like the origin, so the origin parser reads it and the
    // numbers are picked out of t.
    if (const HodeElement* e = finn(u"...MIN-NØ")) {
        LC_LesTransDel(LC_TR_ORIGO, e->verdi, t);
        *minN = t.Origo_n;
        *minA = t.Origo_e;
    } else {
        feil(1008);
        res = 0;
    }
    // Looked for even when the first corner is missing, so that both lacks are reported in one
    // call.
    if (const HodeElement* e = finn(u"...MAX-NØ")) {
        LC_LesTransDel(LC_TR_ORIGO, e->verdi, t);
        *maxN = t.Origo_n;
        *maxA = t.Origo_e;
    } else {
        feil(1009);
        res = 0;
    }
    // Each axis is turned by itself, and the result is 0 although the area is now usable. With min
    // 100 north, 50 east and max 20 north, 80 east, only north is swapped: 20 to 100, and east
    // stays 50 to 80.
    if (res && (*minA > *maxA || *minN > *maxN)) {
        if (*minA > *maxA)
            std::swap(*minA, *maxA);
        if (*minN > *maxN)
            std::swap(*minN, *maxN);
        res = 0;
    }
    return res;
}

int16_t CTirbo::HO_GetOmr(std::u16string_view filnavn, double* minA, double* minN, double* maxA, double* maxN)
{
    const std::u16string sti(filnavn);
    int16_t feil = 0;
    LC_Strom fil(UT_OpenFile(sti.c_str(), nullptr, 0, 1, &feil));
    if (!fil) {
        LC_Error(1101, u"(HO_GetOmr)", LC_Melding(u" %s - %s", sti, UT_StrError(feil)));
        return 0;
    }
    // Must be set before the reading, as ho_GetOmr puts this path in its messages.
    m_LeserSti = sti;
    const int16_t res = ho_GetOmr(fil.get(), minA, minN, maxA, maxN);
    // Comes in addition to the more exact messages from ho_GetOmr, and is the only one when the
    // corners were turned.
    if (!res)
        LC_Error(1104, u"(HO_GetOmr)", sti);
    return res;
}

// A head that can't be read and a head without ..TRANSPAR end alike: error 1014, default
// parameters and an empty mask.
int16_t CTirbo::ho_GetTransEx(FILE* fil, uint16_t* maske, LC_TRANSPAR* trans)
{
    std::vector<HodeElement> el;
    bool lest = false;
    try {
        lest = lesHode(*this, fil, m_pNavn.get(), &m_pBase->Leser, el);
    } catch (const CTirboFilFeil&) {
        lest = false;
    }
    // The pointers given out point into el, which must therefore live until LC_TransFraVerdier has
    // returned.
    auto finn = [&](std::u16string_view navn) -> const char16_t* {
        for (size_t i = 1; i < el.size(); ++i)
            if (el[i].navn == navn)
                return el[i].verdi.c_str();
        return nullptr;
    };
    if (!lest || !finn(u"..TRANSPAR")) {
        LC_Error(1014, u" (HO_GetTrans) ", u" ");
        *trans = LC_TRANSPAR{};
        *maske = 0;
        return 0;
    }
    return LC_TransFraVerdier(*this, maske, trans, finn, u"(ho_GetTransEx)", false);
}

int16_t CTirbo::ho_New(FILE* fil, int16_t koordsys, double origoA, double origoN, double enhet, double enhetH,
                       double enhetD, double minA, double minN, double maxA, double maxN)
{
    LC_RundOmr(&minA, &minN, &maxA, &maxN, 1e-6);
    auto enhetLinje = [this](std::u16string_view navn, double e) {
        char16_t buf[80];
        LB_FormaterTall(buf, 80, navn, e);
        return std::u16string(buf);
    };
    // Parameters come east first, but the -NØ elements take north first, so each pair is turned.
    // The %.0f writes whole numbers: an origin of 1234.6 becomes 1235.
    std::vector<std::u16string> linjer{
        u".HODE",
        u"..TEGNSETT UTF-8",
        u"..TRANSPAR",
        UT_Fmt(u"...KOORDSYS  %d", static_cast<int>(koordsys)),
        UT_Fmt(u"...ORIGO-NØ  %.0f  %.0f", origoN, origoA),
        enhetLinje(u"...ENHET", enhet),
    };
    // Height and depth units are written only when they differ from the ground unit. With 0.01 for
    // ground and height and 0.001 for depth, only ...ENHET-D is added.
    if (std::fabs(enhetH - enhet) > 1e-6)
        linjer.push_back(enhetLinje(u"...ENHET-H", enhetH));
    if (std::fabs(enhetD - enhet) > 1e-6)
        linjer.push_back(enhetLinje(u"...ENHET-D", enhetD));
    linjer.push_back(u"..OMRÅDE");
    linjer.push_back(UT_Fmt(u"...MIN-NØ   %.0f     %.0f", minN, minA));
    linjer.push_back(UT_Fmt(u"...MAX-NØ   %.0f     %.0f", maxN, maxA));
    linjer.push_back(UT_Fmt(u"..ZOZO-VERSJON %.2f", 4.6));
    for (int i = 0; i < 3; ++i)
        linjer.push_back(std::u16string(44, u'!'));
    // ho_TestZOZO returns 0 for a file without this line.
    linjer.push_back(u".SLUTT");
    UT_SettFilPos64(fil, 0);
    if (UT_SkrivBom(fil) != 0)
        return 0;
    for (const auto& l : linjer)
        if (UT_SkrivLinje(fil, l) != 0)
            return 0;
    // Buffered writes may fail only when flushed, so success can't be told before this.
    return std::fflush(fil) == 0 ? 1 : 0;
}

int16_t CTirbo::HO_New(std::u16string_view filnavn, int16_t koordsys, double origoA, double origoN, double enhet,
                       double enhetH, double enhetD, double minA, double minN, double maxA, double maxN, bool synk)
{
    const std::u16string sti(filnavn);
    const std::filesystem::path maal = UT_TilPath(UT_UtvidSti(sti));
    int16_t feil = 0;
    // A file another program holds is not replaced: its lock is taken first
    // (and held until the new file is in its place).
    LC_Strom laas;
    std::error_code ec;
    // With an error code given, exists does not throw; a failed lookup counts as no file and no
    // lock is taken.
    if (std::filesystem::exists(maal, ec)) {
        laas.reset(UT_OpenFile(sti.c_str(), nullptr, 2, 1, &feil));
        if (!laas) {
            LC_Error(1101, u"(HO_New)", LC_Melding(u" %s - %s", sti, UT_StrError(feil)));
            return 0;
        }
    }
    // Made in memory, written beside and renamed into place: an old file of
    // the name is whole until the new one is, and a new one gets the rights
    // any new file gets (a temporary file is its owner's alone).
    char* bytes = nullptr;
    size_t antall = 0;
    std::FILE* minne = ::open_memstream(&bytes, &antall);
    if (!minne) {
        LC_Error(1101, u"(HO_New)", LC_Melding(u" %s - %s", sti, UT_StrError(errno)));
        return 0;
    }
    const int16_t ok = ho_New(minne, koordsys, origoA, origoN, enhet, enhetH, enhetD, minA, minN, maxA, maxN);
    // The stream sets bytes and antall for certain only when flushed or closed, so it is closed
    // before they are read. fclose stands first in the test so that it runs even when ho_New
    // failed.
    const bool lagd = std::fclose(minne) == 0 && ok;
    const std::string tekst(bytes ? bytes : "", antall);
    // The buffer of open_memstream is the caller's to free, once the stream is closed.
    std::free(bytes);
    const int e = lagd ? UT_SkrivHelFil(maal, tekst, synk) : ENOMEM;
    if (e != 0) {
        LC_Error(1101, u"(HO_New)", LC_Melding(u" %s - %s", sti, UT_StrError(e)));
        return 0;
    }
    return 1;
}

// sluttPos tells the cases apart: the start of the .SLUTT line when found, the file size when
// there is no head, and 0 when there is a head but no end. With both present, the result is that
// of reading the transformation parameters.
int16_t CTirbo::ho_TestZOZO(FILE* fil, uint64_t* sluttPos)
{
    const int64_t storrelse = filStorrelse(fil);
    int64_t hode = 0;
    if (!ho_FinnHode(fil, &hode)) {
        *sluttPos = static_cast<uint64_t>(storrelse);
        return 0;
    }
    auto finnSlutt = [&](int64_t fra, int64_t* funnet) {
        UT_SettFilPos64(fil, fra);
        std::string linje;
        for (;;) {
            int64_t start = 0;
            UT_FilPos64(fil, &start);
            if (!lesLinjeHode(fil, linje))
                return false;
            if (starterMed(linje, ".SLUTT")) {
                *funnet = start;
                return true;
            }
        }
    };
    int64_t slutt = 0;
    // The end normally stands last, so only the last 200 bytes are tried first: a file of 5000
    // bytes is read from 4800, one of 150 from 0. If that fails, everything from the head on is
    // searched.
    bool funnet = finnSlutt(std::max<int64_t>(0, storrelse - 200), &slutt);
    if (!funnet)
        funnet = finnSlutt(hode, &slutt);
    *sluttPos = funnet ? static_cast<uint64_t>(slutt) : 0;
    if (!funnet)
        return 0;
    // All parts are asked for; the values are dropped, as only the result counts here.
    uint16_t maske = LC_TR_ALT;
    LC_TRANSPAR t;
    return ho_GetTransEx(fil, &maske, &t);
}

// When the file can't be opened, sluttPos is not written.
int16_t CTirbo::HO_TestZOZO(std::u16string_view filnavn, uint64_t* sluttPos)
{
    const std::u16string sti(filnavn);
    int16_t feil = 0;
    LC_Strom fil(UT_OpenFile(sti.c_str(), nullptr, 0, 1, &feil));
    if (!fil) {
        LC_Error(1101, u"(HO_TestZOZO)", LC_Melding(u" %s - %s", sti, UT_StrError(feil)));
        return 0;
    }
    m_LeserSti = sti;
    return ho_TestZOZO(fil.get(), sluttPos);
}
