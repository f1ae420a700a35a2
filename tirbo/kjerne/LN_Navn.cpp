// The name table of a data file, and the quality values (..KVALITET).
#include <algorithm>
#include <array>
#include <cstring>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "UT_Tall.h"
#include "UT_Tekst.h"

namespace {

// Keeps the name table of a data file, where a name is known by its place, and turns quality
// values into fields and back. LN_InitNavn must come first: it puts the standard names at their
// fixed places, and LN_PakkNavn then adds each new name after them, so a number given out stays
// the same name. LN_PakkNavn finds names exactly as written and enters unknown ones, while
// LN_FinnNavn ignores case and enters nothing. Both try a memory of earlier hits before they
// search the table, and check what it says against the table itself.
struct StandardNavn {
    const char16_t* navn;
    uint8_t antPar;
    uint8_t niva;
};

// The order is part of the format: a name's place here is its number, which the L_ constants
// index, and LN_TabellGyldig refuses a table whose first entries differ from these. The level is
// the count of leading dots, except for the empty name, which has level 2.
constexpr StandardNavn STANDARD[LN_ANT_STANDARD] = {
    {u".SLUTT", LN_PARAM_ALLE, 1},   {u".PUNKT", LN_PARAM_ALLE, 1},  {u".LINJE", LN_PARAM_ALLE, 1},
    {u".KURVE", LN_PARAM_ALLE, 1},   {u".BUE", LN_PARAM_ALLE, 1},    {u".BUEP", LN_PARAM_ALLE, 1},
    {u".SIRKEL", LN_PARAM_ALLE, 1},  {u".SIRKELP", LN_PARAM_ALLE, 1}, {u".KLOTOIDE", LN_PARAM_ALLE, 1},
    {u".SVERM", LN_PARAM_ALLE, 1},   {u".TEKST", LN_PARAM_ALLE, 1},  {u".TRASE", LN_PARAM_ALLE, 1},
    {u".FLATE", LN_PARAM_ALLE, 1},   {u".MULTIFLATE", LN_PARAM_ALLE, 1}, {u".BEZIER", LN_PARAM_ALLE, 1},
    {u".RASTER", LN_PARAM_ALLE, 1},  {u".DEF", LN_PARAM_ALLE, 1},    {u".OBJDEF", LN_PARAM_ALLE, 1},
    {u".MLINJE", LN_PARAM_ALLE, 1},  {u".STRUKTUR", LN_PARAM_ALLE, 1}, {u".OBJEKT", LN_PARAM_ALLE, 1},
    {u".SYMBOL", LN_PARAM_ALLE, 1},  {u".HODE", LN_PARAM_ALLE, 1},   {u"..NØ", 2, 2},
    {u"..NØH", 3, 2},                {u"..", LN_PARAM_ALLE, 2},      {u"..REF", LN_PARAM_ALLE, 2},
    {u"", LN_PARAM_ALLE, 2},         {u"..RADIUS", 1, 2},            {u"..ENHET", 1, 2},
    {u"..ENHET-H", 1, 2},            {u"..ENHET-D", 1, 2},           {u"...ENHET", 1, 3},
    {u"...ENHET-H", 1, 3},           {u"...ENHET-D", 1, 3},          {u"...ORIGO-NØ", 2, 3},
    {u"..HØYDE", 1, 2},              {u"..DYBDE", 1, 2},             {u"..NØD", 3, 2},
    {u"..GAVLO-FLAGG", LN_PARAM_ALLE, 2}, {u"..GAVLO-LAG", LN_PARAM_ALLE, 2}, {u"..OBJTYPE", 1, 2},
    {u"...KP", 1, 3},
};

void settNavn(LN_NAVN& e, std::u16string_view navn)
{
    // Cleared to the end, so that a name cut to LN_NAVN_LENGDE - 1 characters still ends in a zero
    // and nothing of a longer one stays behind it.
    std::fill(std::begin(e.szNavn), std::end(e.szNavn), u'\0');
    const size_t n = std::min(navn.size(), LN_NAVN_LENGDE - 1);
    std::copy_n(navn.begin(), n, e.szNavn);
}

// True when the text contains the name followed by a blank.
int16_t inneholderNavnOgBlank(std::u16string_view tekst, std::u16string_view navn)
{
    // Every occurrence is tried, as the first may only begin a longer name: in "..ENHET-H 1
    // ..ENHET 2" the first "..ENHET" is followed by '-', the second by a blank. A name that ends
    // the text does not count.
    for (size_t p = tekst.find(navn); p != std::u16string_view::npos; p = tekst.find(navn, p + 1))
        if (p + navn.size() < tekst.size() && tekst[p + navn.size()] == u' ')
            return 1;
    return 0;
}

} // namespace

// Becomes the memory LN_FinnNavn uses for this table and keeps the one before it. The 256 places
// are a power of two, which the mask in Plass needs.
LN_NavneHusk::LN_NavneHusk(CTirbo& tirbo, LC_NAVNETABELL* tab)
    : m_tirbo(tirbo), m_pTab(tab), m_pForrige(tirbo.m_pNavneHusk), m_Poster(256)
{
    // One name with a blank is enough to turn the memory off, since the first word of a text then
    // no longer decides which name matches.
    for (int16_t i = 0; i < tab->sAntNavn && !m_bBlank; ++i)
        m_bBlank = std::u16string_view(tab->Navn[i].szNavn).find(u' ') != std::u16string_view::npos;
    tirbo.m_pNavneHusk = this;
}

LN_NavneHusk::~LN_NavneHusk()
{
    // Puts the earlier memory back, so these objects must go in the opposite order of their
    // making.
    m_tirbo.m_pNavneHusk = m_pForrige;
}

size_t LN_NavneHusk::Plass(std::u16string_view ord) const
{
    // FNV-1a taken over whole 16-bit characters; with 256 places the low eight bits are the place.
    uint32_t h = 2166136261u;
    for (char16_t c : ord)
        h = (h ^ c) * 16777619u;
    return h & (m_Poster.size() - 1);
}

// The number is only a suggestion. The caller must still test it against the table's count and
// compare the name.
int16_t LN_NavneHusk::Finn(std::u16string_view ord) const
{
    const Post& p = m_Poster[Plass(ord)];
    if (p.nr < 0 || p.lengde != ord.size() || !std::equal(ord.begin(), ord.end(), p.ord.begin()))
        return -1;
    return p.nr;
}

// Each place holds one word, and a new one replaces what was there. The length is not tested here:
// LN_FinnNavn turns away words of LN_NAVN_LENGDE characters or more before it comes to this.
void LN_NavneHusk::Husk(std::u16string_view ord, int16_t nr)
{
    Post& p = m_Poster[Plass(ord)];
    std::copy(ord.begin(), ord.end(), p.ord.begin());
    p.lengde = static_cast<uint8_t>(ord.size());
    p.nr = nr;
}

void CTirbo::LN_InitNavn(LC_NAVNETABELL* tab)
{
    // The remembered numbers belong to the table's old contents. No standard name holds a blank,
    // so the memory may be used again afterwards.
    if (m_pNavneHusk && m_pNavneHusk->m_pTab == tab) {
        std::fill(m_pNavneHusk->m_Poster.begin(), m_pNavneHusk->m_Poster.end(), LN_NavneHusk::Post{});
        m_pNavneHusk->m_bBlank = false;
    }
    for (auto& e : tab->Navn)
        e = LN_NAVN{};
    for (int16_t i = 0; i < LN_ANT_STANDARD; ++i) {
        settNavn(tab->Navn[i], STANDARD[i].navn);
        tab->Navn[i].ucAntPar = STANDARD[i].antPar;
        tab->Navn[i].ucNiva = STANDARD[i].niva;
        tab->Navn[i].ucBrukt = 0;
    }
    tab->sAntNavn = LN_ANT_STANDARD;
}

bool CTirbo::LN_TabellGyldig(const LC_NAVNETABELL& tab)
{
    // The count is tested first because the loop below indexes with it.
    if (tab.sAntNavn < LN_ANT_STANDARD || tab.sAntNavn > LN_MAX_NAVN)
        return false;
    for (int16_t i = 0; i < tab.sAntNavn; ++i) {
        const LN_NAVN& e = tab.Navn[static_cast<size_t>(i)];
        // The closing zero must be inside the array before the entry can be treated as a string.
        const auto slutt = std::find(std::begin(e.szNavn), std::end(e.szNavn), u'\0');
        if (slutt == std::end(e.szNavn))
            return false;
        const std::u16string_view navn(e.szNavn, static_cast<size_t>(slutt - std::begin(e.szNavn)));
        // A standard entry must equal STANDARD at the same place. One added later must begin with
        // a dot, take any number of parameters and have its count of dots as level, at most 255.
        if (i < LN_ANT_STANDARD) {
            if (navn != STANDARD[i].navn || e.ucAntPar != STANDARD[i].antPar || e.ucNiva != STANDARD[i].niva)
                return false;
        } else if (navn.empty() || navn[0] != u'.' || e.ucAntPar != LN_PARAM_ALLE ||
                   e.ucNiva != std::min<int16_t>(LN_GetNiva(navn), 255)) {
            return false;
        }
    }
    return true;
}

// The number of leading dots: "..ENHET" gives 2, "...KP" gives 3, and an empty text 0.
int16_t CTirbo::LN_GetNiva(std::u16string_view tekst)
{
    int16_t n = 0;
    while (static_cast<size_t>(n) < tekst.size() && tekst[n] == u'.')
        ++n;
    return n;
}

namespace {

// The names met last, by a hash of the name: each line of a file names one,
// and a table holds hundreds. A hit is checked against the table itself, so
// a changed or reused table is never trusted.
struct NavnTreff {
    const LC_NAVNETABELL* tab = nullptr;
    int16_t nr = -1;
};
// A power of two, since navnHash finds the place with a mask.
constexpr size_t NAVN_CACHE = 1024;

size_t navnHash(std::u16string_view navn)
{
    uint32_t h = 2166136261u;
    for (char16_t c : navn)
        h = (h ^ c) * 16777619u;
    return h & (NAVN_CACHE - 1);
}

// The open file whose name table it is, if any (the base's own table for
// heads of files not open has none).
const LC_FILADM* filMedTabell(const LC_BASEBLOKK* b, const LC_NAVNETABELL* tab)
{
    // Compared by address, not contents; without a base there is no file to find.
    for (const LC_FILADM* f = b ? b->pForsteFil : nullptr; f; f = f->pNesteFil)
        if (&f->Navnetabell == tab)
            return f;
    return nullptr;
}

// navn must be shorter than LN_NAVN_LENGDE, because the stored character just after its length is
// read too.
bool sammeNavn(const char16_t* lagret, std::u16string_view navn)
{
    for (size_t i = 0; i < navn.size(); ++i)
        if (lagret[i] != navn[i])
            return false;
    return lagret[navn.size()] == 0;
}

} // namespace

// Returns the level of the name and sets its number and parameter count. Tries this thread's
// cache, then the whole table, then enters the name last.
int16_t CTirbo::LN_PakkNavn(LC_NAVNETABELL* tab, std::u16string_view navn, int16_t* nr, uint8_t* antPar, FILE* fil,
                            LB_LESER* les)
{
    // A name longer than the stored width is looked up by its cut copy, so
    // that meeting it again does not fill the table.
    const std::u16string_view lagret = navn.substr(0, LN_NAVN_LENGDE - 1);
    thread_local std::array<NavnTreff, NAVN_CACHE> cache;
    NavnTreff& c = cache[navnHash(lagret)];
    // The number is held against the table's present count before it is used, as the table may
    // have been set up anew since the hit was kept.
    if (c.tab == tab && c.nr >= 0 && c.nr < tab->sAntNavn && sammeNavn(tab->Navn[c.nr].szNavn, lagret)) {
        LN_NAVN& e = tab->Navn[c.nr];
        e.ucBrukt = 1;
        *nr = c.nr;
        *antPar = e.ucAntPar;
        return e.ucNiva;
    }
    for (int16_t i = 0; i < tab->sAntNavn; ++i) {
        LN_NAVN& e = tab->Navn[i];
        if (sammeNavn(e.szNavn, lagret)) {
            e.ucBrukt = 1;
            *nr = i;
            *antPar = e.ucAntPar;
            c.tab = tab;
            c.nr = i;
            return e.ucNiva;
        }
    }

    // A full table is written to the log and the reading stopped. The lines after this block rely
    // on Stopp not returning, since they write at the place sAntNavn.
    if (tab->sAntNavn >= LN_MAX_NAVN) {
        HL_Logg(u"Utskrift av navnetabellen:\n");
        for (int16_t i = 0; i < tab->sAntNavn; ++i) {
            HL_Logg(LN_NavnTekst(tab, i));
            HL_Logg(u"\n");
        }
        // A file with more names than the table holds is refused where its
        // reading meets the first that does not fit; the program goes on.
        const LC_FILADM* pFil = filMedTabell(m_pBase.get(), tab);
        std::u16string tekst =
            UT_Fmt(u" %s: filen har flere ulike navn enn de %d en fil i basen kan holde; \"%s\"%s får ikke plass.",
                   pFil ? std::u16string_view(pFil->Navn) : std::u16string_view(m_LeserSti),
                   static_cast<int>(LN_MAX_NAVN), lagret, les ? LB_Linjested(fil, les) : std::u16string());
        if (pFil && (pFil->bLesesInn || pFil->bBygges))
            tekst += u" Filen åpnes ikke.";
        Stopp(1021, u"(LN_PakkNavn)", tekst);
    }

    const int16_t ny = tab->sAntNavn++;
    LN_NAVN& e = tab->Navn[ny];
    settNavn(e, lagret);
    // From here on LN_FinnNavn searches the whole table for each text, until LN_InitNavn sets it
    // up again.
    if (m_pNavneHusk && m_pNavneHusk->m_pTab == tab && lagret.find(u' ') != std::u16string_view::npos)
        m_pNavneHusk->m_bBlank = true;
    const int16_t niva = LN_GetNiva(lagret);
    e.ucAntPar = LN_PARAM_ALLE;
    e.ucNiva = static_cast<uint8_t>(std::min<int16_t>(niva, 255));
    e.ucBrukt = 1;
    *nr = ny;
    *antPar = LN_PARAM_ALLE;

    // A new name with fewer than two dots is reported and gives -1, but it has been entered: the
    // next meeting finds it and returns its stored level.
    if (niva >= 2)
        return niva;
    LC_Error(1022, u"(LN_PakkNavn)", LC_Melding(u" \"%s\"%s", navn, les ? LB_Linjested(fil, les) : std::u16string()));
    return -1;
}

namespace {

// UT_SammenlignNavn against a stored name, without measuring the name first
// and with the case folded only where the characters differ: every line
// written looks its name up among hundreds.
bool sammeNavnI(std::u16string_view tekst, const char16_t* navn)
{
    size_t i = 0;
    for (; navn[i]; ++i) {
        if (i == tekst.size())
            return false;
        if (tekst[i] != navn[i] && UT_StorBokstav(tekst[i]) != UT_StorBokstav(navn[i]))
            return false;
    }
    // The name has ended, so the text must end or have a blank here: "..ENHET 0.01" matches
    // "..ENHET", "..ENHET-H 1" does not.
    return i == tekst.size() || tekst[i] == u' ';
}

} // namespace

// Returns the level of the first name that matches, or 0, with nr untouched, when none does. An
// empty text matches the empty standard name and so gives 2.
int16_t CTirbo::LN_FinnNavn(LC_NAVNETABELL* tab, std::u16string_view tekst, int16_t* nr)
{
    // A name that matches is as long as the text's first word, or longer
    // with a blank where the word ends: so it ends or has a blank at that
    // place, which one look at each name tells.
    // No name is that long (a name has room for LN_NAVN_LENGDE - 1).
    const size_t ord = std::min(tekst.find(u' '), tekst.size());
    if (ord >= LN_NAVN_LENGDE)
        return 0;
    // Without a name that holds a blank, the names that match are those of
    // the first word: the first of them stays the first as names are added.
    LN_NavneHusk* husk = m_pNavneHusk && m_pNavneHusk->m_pTab == tab && !m_pNavneHusk->m_bBlank ? m_pNavneHusk
                                                                                                : nullptr;
    if (husk) {
        const int16_t i = husk->Finn(tekst.substr(0, ord));
        // A remembered number counts only if that entry still matches the text.
        if (i >= 0 && i < tab->sAntNavn && sammeNavnI(tekst, tab->Navn[i].szNavn)) {
            LN_NAVN& e = tab->Navn[i];
            e.ucBrukt = 1;
            *nr = i;
            return e.ucNiva;
        }
    }
    for (int16_t i = 0; i < tab->sAntNavn; ++i) {
        LN_NAVN& e = tab->Navn[i];
        // For "..ENHET 0.01" ord is 7: "..ENHET" has its zero there and is compared, "..ENHET-H"
        // has '-' and is passed over.
        const char16_t vedOrdslutt = e.szNavn[ord];
        if (vedOrdslutt != 0 && vedOrdslutt != u' ')
            continue;
        if (sammeNavnI(tekst, e.szNavn)) {
            e.ucBrukt = 1;
            *nr = i;
            if (husk)
                husk->Husk(tekst.substr(0, ord), i);
            return e.ucNiva;
        }
    }
    return 0;
}

const char16_t* CTirbo::LN_GetNavn(const LC_NAVNETABELL* tab, int16_t nr) const
{
    if (nr < 0 || nr >= tab->sAntNavn)
        return nullptr;
    return tab->Navn[nr].szNavn;
}

// brukt may be null, and is set only when the number has a name.
const char16_t* CTirbo::LC_GetNavn(LC_FILADM* pFil, int16_t nr, bool* brukt)
{
    if (!LO_TestFilpeker(pFil, u"GetNavn"))
        return nullptr;
    const char16_t* navn = LN_GetNavn(&pFil->Navnetabell, nr);
    if (navn && brukt)
        *brukt = pFil->Navnetabell.Navn[nr].ucBrukt != 0;
    return navn;
}

// Reads the unit's name from its fixed place without looking at the count, so the table must have
// its standard names.
int16_t CTirbo::LN_TestEnhet(const LC_NAVNETABELL* tab, std::u16string_view tekst) const
{
    return inneholderNavnOgBlank(tekst, tab->Navn[L_ENHET2].szNavn);
}

int16_t CTirbo::LN_TestEnhetH(const LC_NAVNETABELL* tab, std::u16string_view tekst) const
{
    return inneholderNavnOgBlank(tekst, tab->Navn[L_ENHET2H].szNavn);
}

int16_t CTirbo::LN_TestEnhetD(const LC_NAVNETABELL* tab, std::u16string_view tekst) const
{
    return inneholderNavnOgBlank(tekst, tab->Navn[L_ENHET2D].szNavn);
}

int16_t CTirbo::LN_TestOy(std::u16string_view tekst)
{
    return tekst.find(u'(') != std::u16string_view::npos ? 1 : 0;
}

// The text for a number outside the table is empty and lies in m_Melding, so it lasts only until
// that string changes.
const char16_t* CTirbo::LN_NavnTekst(const LC_NAVNETABELL* tab, int16_t nr)
{
    if (nr < 0 || nr >= tab->sAntNavn) {
        m_Melding.clear();
        return m_Melding.c_str();
    }
    return LC_Melding(u"%2d %16s", static_cast<int>(nr), tab->Navn[nr].szNavn);
}

// Missing words get defaults: "96 10" gives method 96, accuracy 10, visibility "0", and the same
// method and accuracy for height. A null value gives "*", 999999, "0", "*" and 999999.
void CTirbo::LC_TolkKvalitet(const char16_t* verdi, char16_t* metode, int32_t* noyaktighet,
                             char16_t* synbarhet, char16_t* hMetode, int32_t* hNoyaktighet)
{
    char16_t ord[5][50] = {};
    int antall = 0;
    if (verdi) {
        int16_t start = 0, neste = 0;
        const int16_t maks[5] = {50, 10, 50, 50, 10};
        for (; antall < 5; ++antall) {
            UT_HentOrd(verdi, start, &neste, maks[antall], ord[antall]);
            if (ord[antall][0] == 0)
                break;
            start = neste;
        }
    }
    auto kopier = [](char16_t* mal, const char16_t* kilde, size_t storrelse) {
        UT_KopierTekst(mal, kilde, storrelse);
    };
    auto tall = [](const char16_t* t) {
        int32_t v = 0;
        int16_t neste = 0;
        UT_LesInt(t, 0, &neste, &v);
        return v;
    };

    kopier(metode, antall > 0 ? ord[0] : u"*", 15);
    *noyaktighet = (antall < 2 || ord[1][0] == u'*') ? 999999 : tall(ord[1]);
    kopier(synbarhet, antall > 2 ? ord[2] : u"0", 35);
    // Falls back on the method as already stored, so that must be copied first; the height
    // accuracy below depends on the accuracy in the same way.
    kopier(hMetode, antall > 3 ? ord[3] : metode, 15);
    if (antall > 4)
        *hNoyaktighet = ord[4][0] == u'*' ? 999999 : tall(ord[4]);
    else
        *hNoyaktighet = *noyaktighet;
}

// Writes the shortest text that LC_TolkKvalitet fills out again, leaving out trailing defaults:
// 96, 10, "0" with equal height values becomes "96 10".
void CTirbo::LC_FormaterVerdi(std::u16string& res, std::u16string_view metode, int32_t noyaktighet,
                              std::u16string_view synbarhet, std::u16string_view hMetode, int32_t hNoyaktighet)
{
    auto somTekst = [](int32_t v) {
        return (v == 999999 || v == -1) ? std::u16string(u"*") : UT_Fmt(u"%d", v);
    };
    const std::u16string a = somTekst(noyaktighet);
    const std::u16string ha = somTekst(hNoyaktighet);
    const bool likHoyde = hMetode == metode && hNoyaktighet == noyaktighet;

    // res is replaced before synbarhet and hMetode are read, so these must not point into it.
    res = metode;
    if (a == u"*" && synbarhet == u"0" && likHoyde)
        return;
    res += u' ';
    res += a;
    if (synbarhet == u"0" && likHoyde)
        return;
    res += u' ';
    res += synbarhet;
    if (likHoyde)
        return;
    res += u' ';
    res += hMetode;
    // An equal height accuracy is left out, as the reader takes the second word for it: "96 10 0
    // 82" means 10 for both.
    if (hNoyaktighet != noyaktighet) {
        res += u' ';
        res += ha;
    }
}
