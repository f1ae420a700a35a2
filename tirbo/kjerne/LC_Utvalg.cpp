// Selection blocks: reading selection files (layer definitions, group and
// point selections with their priorities, rules and element lines), adding
// element lines typed by a user, and renumbering the priorities of a block
// into bit numbers of the 128-bit priority set.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CTirbo.h"
#include "LC_Utvalg.h"
#include "UT_Fil.h"
#include "UT_Tall.h"
#include "UT_Tekst.h"

namespace {

constexpr size_t MAKS_UTVALGNAVN = 149;
constexpr size_t MAKS_REGEL = 60;
constexpr size_t MAKS_SJIKT = 60;
constexpr size_t MAKS_DEF_SJIKT = 255;
// Counts distinct numbers over the group and point lists together. Selections with the same number
// share a bit, so a block may hold more than 128 selections.
constexpr size_t MAKS_PRIORITETER = 128;

// The words of a text as UT_HentOrdStreng splits them, at most maks.
std::vector<std::u16string> ordene(std::u16string_view tekst, size_t maks)
{
    std::vector<std::u16string> ord;
    int64_t pos = 0;
    std::u16string o;
    // The count is tested first, so no word past maks is read. Words after that are dropped
    // without an error.
    while (ord.size() < maks && UT_HentOrdStreng(tekst, pos, &pos, o) != 0)
        ord.push_back(o);
    return ord;
}

// A line of a selection file: its level (dots after leading white space) and
// the text after the dots.
struct Linje {
    int niva = 0;
    std::u16string_view rest;
};

// "  ..SJIKT A" gives level 2 and the rest "SJIKT A". The rest is a view into the caller's text,
// so it must be used before that text is changed or the next line is read into it.
Linje delLinje(std::u16string_view s)
{
    size_t i = 0;
    while (i < s.size() && UT_ErBlank(s[i]))
        ++i;
    Linje l;
    // Only dots that stand together count: ". .X" is level 1 with the rest " .X".
    while (i < s.size() && s[i] == u'.') {
        ++l.niva;
        ++i;
    }
    l.rest = s.substr(i);
    return l;
}

std::u16string forsteUtvalg(std::u16string_view s, size_t maks)
{
    auto o = ordene(s, 1);
    if (o.empty())
        return {};
    return o[0].substr(0, maks);
}

// The word after the keyword, cut to maks characters.
std::u16string andre(std::u16string_view s, size_t maks)
{
    auto o = ordene(s, 2);
    if (o.size() < 2)
        return {};
    return o[1].substr(0, maks);
}

bool erNokkel(std::u16string_view ord, std::u16string_view nokkel)
{
    return UT_SammenlignI(ord, nokkel) == 0;
}

// Names are compared exactly, so two spellings that differ in case become two layers. The pointer
// stays good while the list grows, since the list holds the layers by pointer.
LC_UTVALG_SJIKT* finnSjikt(LC_UTVALG_BLOKK* b, const std::u16string& navn)
{
    for (auto& s : b->Sjikt)
        if (s->Navn == navn)
            return s.get();
    // A layer that is named but not defined is created here, and is active by the default of
    // ucAktiv.
    b->Sjikt.push_back(std::make_unique<LC_UTVALG_SJIKT>());
    b->Sjikt.back()->Navn = navn;
    return b->Sjikt.back().get();
}

LC_UTVALG* nyttUtvalg(LC_UTVALG_LISTE& liste, std::u16string_view navn)
{
    liste.Utvalg.push_back(std::make_unique<LC_UTVALG>());
    liste.Utvalg.back()->Navn = std::u16string(navn.substr(0, MAKS_UTVALGNAVN));
    return liste.Utvalg.back().get();
}

// Point selections are tried at every point when the last top-level element
// asks for a name's absence or for the height.
void sjekkAllePunkter(LC_UTVALG_BLOKK* b, const LC_UTVALG& u, bool medIkke)
{
    if (u.Element.empty())
        return;
    // Sub-elements are not looked at. A caller that adds many lines must call this after each one,
    // so that every top-level element is seen while it is the last. The flag is only set here,
    // never cleared.
    const LC_UTVALG_ELEMENT& e = *u.Element.back();
    if ((medIkke && e.ulOperator == LU_IKKE) || e.Navn == u"HØYDE")
        b->Punkt.ucFlagg = 1;
}

struct Operator {
    std::u16string_view tekst;
    uint32_t kode;
};
// The whole word is compared, so "<" and "<=" cannot be confused and the order of the entries is
// free. Letters must be capitals, as LU_TolkUE folds the line first.
constexpr Operator OPERATORER[] = {
    {u"!", LU_IKKE},          {u"AL", LU_ALLE},         {u"<>", LU_MELLOM},     {u"><", LU_UTENFOR},
    {u"<", LU_MINDRE},        {u"<=", LU_MINDRE_LIK},   {u">", LU_STORRE},      {u">=", LU_STORRE_LIK},
    {u"/", LU_REST},          {u"!/", LU_IKKE_DELELIG}, {u"()", LU_INNEHOLDER}, {u"!()", LU_IKKE_INNEH},
    {u"=", LU_LIK},           {u"IV", LU_IKKE_VALGT},   {u"!=", LU_ULIK},       {u"FL", LU_FLERE},
    {u"!FL", LU_IKKE_FLERE},
};

bool erSiffer(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The kind of a value, read on from the kind reached so far.
int32_t verdiTypeUtvalg(std::u16string_view v, int32_t type, bool forste, uint32_t op)
{
    if (v.empty())
        return forste ? LU_TEKST : type;
    // Text is final: once reached, no later character can bring the kind back to a number.
    for (size_t i = 0; i < v.size() && type != LU_TEKST; ++i) {
        const char16_t c = v[i];
        if (erSiffer(c))
            continue;
        if (i == 0 && (c == u'+' || c == u'-'))
            continue;
        if (c == u'.') {
            // The first value "1.5" turns decimal at its point, while "1.2.3" turns to text at the
            // second. A second value may start as decimal because the first one was, so for "<>",
            // "><" and "/" its point is accepted: 1.5 and 2.5 stay decimal.
            if (i == 0 || type != LU_DESIMAL)
                type = LU_DESIMAL;
            else if (forste || !(op == LU_MELLOM || op == LU_UTENFOR || op == LU_REST))
                type = LU_TEKST;
            continue;
        }
        type = LU_TEKST;
    }
    if (type == LU_HELTALL) {
        // LU_LesHeltall holds its result at the 32-bit limits, so a limit value may stand for a
        // larger number. "3000000000" reads as 2147483647 and is kept as text; 2147483646 is the
        // largest whole number kept.
        const int64_t h = LU_LesHeltall(v);
        if (h == INT32_MAX || h == INT32_MIN)
            type = LU_TEKST;
    }
    return type;
}

// A decimal number at i; 0 when there is none.
int32_t lesTallUtvalg(std::u16string_view s, size_t& i)
{
    // Held at INT32_MAX after each digit, so the 64-bit product cannot overflow. On return i
    // stands at the first character that is not a digit.
    int64_t v = 0;
    while (i < s.size() && erSiffer(s[i]))
        v = std::min<int64_t>(v * 10 + (s[i++] - u'0'), INT32_MAX);
    return static_cast<int32_t>(v);
}

} // namespace

std::unique_ptr<LC_UTVALG_BLOKK> CTirbo::LC_NyUtvalgBlokk()
{
    return std::make_unique<LC_UTVALG_BLOKK>();
}

void CTirbo::LC_FrigiUtvalgBlokk(std::unique_ptr<LC_UTVALG_BLOKK>& blokk)
{
    blokk.reset();
}

// Copies the whole tree, with each sub-element copied by a recursive call. Fields are copied one
// by one, so a new field of LC_UTVALG_ELEMENT must be added here or the copy keeps its default.
std::unique_ptr<LC_UTVALG_ELEMENT> CTirbo::LC_KopierUtvalgElement(const LC_UTVALG_ELEMENT& el)
{
    auto k = std::make_unique<LC_UTVALG_ELEMENT>();
    k->ulKombinasjon = el.ulKombinasjon;
    k->Navn = el.Navn;
    k->ulOperator = el.ulOperator;
    k->lType = el.lType;
    k->ucTypeAngitt = el.ucTypeAngitt;
    k->lOrdNr = el.lOrdNr;
    k->lStart = el.lStart;
    k->lSlutt = el.lSlutt;
    k->Verdi1 = el.Verdi1;
    k->Verdi2 = el.Verdi2;
    for (const auto& u : el.Under)
        k->Under.push_back(LC_KopierUtvalgElement(*u));
    return k;
}

std::unique_ptr<LC_UTVALG_BLOKK> CTirbo::LC_KopierUtvalgBlokk(const LC_UTVALG_BLOKK& blokk)
{
    // The values are given by position and must follow the order of the fields in LC_UTVALG_BLOKK.
    // The empty braces are the two lists and the layers, filled in below.
    auto k = std::make_unique<LC_UTVALG_BLOKK>(
        LC_UTVALG_BLOKK{blokk.sMaxPrioritet, {}, blokk.GruppePos, {}, blokk.PunktPos, blokk.ucValgt, {}});
    // The selections point at the copy's own layers.
    std::vector<std::pair<const LC_UTVALG_SJIKT*, LC_UTVALG_SJIKT*>> sjikt;
    // Layers must be copied before the lists, since kopierListe looks up each old layer pointer in
    // these pairs.
    for (const auto& s : blokk.Sjikt) {
        k->Sjikt.push_back(std::make_unique<LC_UTVALG_SJIKT>(*s));
        sjikt.emplace_back(s.get(), k->Sjikt.back().get());
    }
    const auto kopierListe = [&](const LC_UTVALG_LISTE& fra, LC_UTVALG_LISTE& til) {
        til.ucFlagg = fra.ucFlagg;
        for (const auto& u : fra.Utvalg) {
            auto ny = std::make_unique<LC_UTVALG>();
            ny->Navn = u->Navn;
            ny->sPrioritet = u->sPrioritet;
            ny->sOrgPrioritet = u->sOrgPrioritet;
            ny->ulRedigering = u->ulRedigering;
            ny->ucPaa = u->ucPaa;
            for (const auto& el : u->Element)
                ny->Element.push_back(LC_KopierUtvalgElement(*el));
            for (LC_UTVALG_SJIKT* s : u->Sjikt) {
                // A layer that is not among the block's own is left as the old pointer, so its
                // owner must then outlive the copy.
                const auto it = std::find_if(sjikt.begin(), sjikt.end(), [&](const auto& p) { return p.first == s; });
                ny->Sjikt.push_back(it != sjikt.end() ? it->second : s);
            }
            ny->Regel = u->Regel;
            ny->PrioritetMeldt = u->PrioritetMeldt;
            til.Utvalg.push_back(std::move(ny));
        }
    };
    kopierListe(blokk.Gruppe, k->Gruppe);
    kopierListe(blokk.Punkt, k->Punkt);
    return k;
}

void CTirbo::LU_FrigiUE(std::unique_ptr<LC_UTVALG_ELEMENT>& element)
{
    element.reset();
}

// Reads combinator, name, operator, two values and a type word; only the first two are required.
// "VELG BREDDE <> 10 20.5" gives LU_ELLER, LU_MELLOM and a decimal type. On false, el is left as
// it was.
bool CTirbo::LU_TolkUE(std::u16string_view linje, LC_UTVALG_ELEMENT& el)
{
    // The whole line is folded, values included, so Verdi1 and Verdi2 are stored in capitals too.
    std::u16string tekst = UT_StoreBokstaverStreng(linje);
    UT_Trim(tekst, u" \t\n\r\f\v");
    const auto ord = ordene(tekst, 6);
    LC_UTVALG_ELEMENT ny;
    if (ord.empty())
        return false;
    if (ord[0] == u"VELG" || ord[0] == u"ELLER")
        ny.ulKombinasjon = LU_ELLER;
    else if (ord[0] == u"OG")
        ny.ulKombinasjon = LU_OG;
    else
        return false;
    if (ord.size() < 2 || ord[1].empty())
        return false;
    ny.Navn = ord[1];
    // With only two words the operator stays LU_ALLE, and the empty first value makes the type
    // LU_TEKST.
    if (ord.size() > 2) {
        const auto o = std::find_if(std::begin(OPERATORER), std::end(OPERATORER),
                                    [&](const Operator& op) { return op.tekst == ord[2]; });
        if (o == std::end(OPERATORER))
            return false;
        ny.ulOperator = o->kode;
    }
    if (ord.size() > 3)
        ny.Verdi1 = ord[3];
    if (ord.size() > 4)
        ny.Verdi2 = ord[4];
    // Both values share one type. The second is read on from the kind of the first, so 10 and 20.5
    // together become decimal, and one text value makes both text.
    ny.lType = verdiTypeUtvalg(ny.Verdi1, LU_HELTALL, true, ny.ulOperator);
    if (!ny.Verdi2.empty() && ny.lType != LU_TEKST)
        ny.lType = verdiTypeUtvalg(ny.Verdi2, ny.lType, false, ny.ulOperator);
    // The sixth word overrides the type found from the values. "T#2[3-5]" gives LU_HELTALL, lOrdNr
    // 2, lStart 3 and lSlutt 5. "#" must come before "[", and both parts may be left out.
    if (ord.size() > 5) {
        const std::u16string& t = ord[5];
        if (t.empty())
            return false;
        switch (t[0]) {
        case u'T':
            ny.lType = LU_HELTALL;
            break;
        case u'A':
            ny.lType = LU_TEKST;
            break;
        case u'F':
            ny.lType = LU_DESIMAL;
            break;
        default:
            return false;
        }
        ny.ucTypeAngitt = 1;
        size_t i = 1;
        if (i < t.size() && t[i] == u'#') {
            ++i;
            ny.lOrdNr = lesTallUtvalg(t, i);
        }
        if (i < t.size() && t[i] == u'[') {
            ++i;
            ny.lStart = lesTallUtvalg(t, i);
            // Whatever character follows the first number is passed over as the separator. For
            // "[4]" that is the bracket, and lSlutt becomes 0.
            if (i < t.size())
                ++i;
            ny.lSlutt = lesTallUtvalg(t, i);
        }
    }
    el = std::move(ny);
    return true;
}

// Goes down niva steps, each time into the last element added, so lines must come in file order.
// Level 0 adds at the top; level 1 adds below the latest top-level element.
uint16_t CTirbo::LU_AppUE(LC_UTVALG* utvalg, int16_t niva, std::u16string_view linje)
{
    if (!utvalg)
        return 0;
    std::vector<std::unique_ptr<LC_UTVALG_ELEMENT>>* liste = &utvalg->Element;
    for (int16_t i = 0; i < niva; ++i) {
        // A line may be at most one level deeper than the line before it; a first line at level 1
        // has no parent and is refused.
        if (liste->empty()) {
            LC_Error(1126, u"(LU_AppUE)", LC_Melding(u" %s", linje));
            return 0;
        }
        liste = &liste->back()->Under;
    }
    // Parsed apart from the tree and attached only on success, so a refused line leaves the
    // selection unchanged.
    auto el = std::make_unique<LC_UTVALG_ELEMENT>();
    if (!LU_TolkUE(linje, *el)) {
        LC_Error(1124, u"(LU_AppUE)", LC_Melding(u" %s", linje));
        return 0;
    }
    liste->push_back(std::move(el));
    return 1;
}

// Dots here count from the top of the elements, so a typed line without dots is top-level, where a
// file needs two dots. Any type other than LU_GRUPPE goes to the point list.
uint16_t CTirbo::LC_AppUtvalgLinje(LC_UTVALG_BLOKK* blokk, std::u16string_view linje, int16_t type)
{
    if (!blokk)
        return 0;
    const bool gruppe = type == LU_GRUPPE;
    LC_UTVALG_LISTE& liste = gruppe ? blokk->Gruppe : blokk->Punkt;
    if (liste.Utvalg.empty())
        nyttUtvalg(liste, u"Query");
    const Linje l = delLinje(linje);
    LC_UTVALG* u = liste.Utvalg.back().get();
    // Limited before the cast, so that a very long run of dots cannot wrap to a negative level.
    if (!LU_AppUE(u, static_cast<int16_t>(std::min(l.niva, static_cast<int>(INT16_MAX))), l.rest))
        return 0;
    if (!gruppe)
        sjekkAllePunkter(blokk, *u, false);
    return 1;
}

// Adds to what the block already holds. Returns 1 when the file was read through, and 0 when it
// cannot be opened or an element line is refused; selections finished before that line stay in the
// block.
int16_t CTirbo::LC_LesUtvalg(LC_UTVALG_BLOKK* blokk, std::u16string_view sti)
{
    if (!blokk)
        return 0;
    const std::u16string stiTekst(sti);
    int16_t feilnr = 0;
    LC_Strom fil(UT_OpenFile(stiTekst.c_str(), u"", 0, 1, &feilnr));
    if (!fil) {
        LC_Error(1101, u"(LC_LesUtvalg)", LC_Melding(u" %s - %s", stiTekst, UT_StrError(feilnr)));
        return 0;
    }
    // Lines are read whole, however long: a piece of a long element line
    // would otherwise be taken as a line of its own and end the selection.
    std::u16string tekst;

    // Pass 1: the layer definitions.
    bool iDef = false;
    LC_UTVALG_SJIKT* sjikt = nullptr;
    while (UT_LesLinjePauseStreng(fil.get(), tekst) == 0) {
        const Linje l = delLinje(tekst);
        // Tested before the keyword, so that a level 1 line ends one definition and may itself
        // start the next.
        if (iDef && l.niva < 2)
            iDef = false;
        const std::u16string ord = forsteUtvalg(l.rest, MAKS_DEF_SJIKT);
        if (l.niva == 1 && erNokkel(ord, u"DEF-SJIKT")) {
            iDef = true;
            sjikt = nullptr;
            continue;
        }
        if (!iDef)
            continue;
        if (l.niva == 2) {
            // Any other word at level 2 clears the layer, so an AKTIV line below it cannot change
            // the layer named before.
            sjikt = erNokkel(ord, u"SJIKT") ? finnSjikt(blokk, andre(l.rest, MAKS_DEF_SJIKT)) : nullptr;
        } else if (sjikt && erNokkel(ord, u"AKTIV")) {
            const std::u16string tall = andre(l.rest, 32);
            int16_t neste = 0, verdi = 0;
            UT_LesShort(tall.c_str(), 0, &neste, &verdi);
            sjikt->ucAktiv = verdi != 0 ? 1 : 0;
        }
    }

    // Pass 2: the selections.
    std::rewind(fil.get());
    LC_UTVALG_LISTE* liste = nullptr;
    LC_UTVALG* utvalg = nullptr;
    // The highest priority before the current selection was opened, so that dropping the selection
    // can take its number back as well.
    int16_t huskPrior = blokk->sMaxPrioritet;
    // Relies on the open selection being the last in its list. If the maximum was 4 and the
    // dropped selection had raised it to 9, it goes back to 4.
    auto fjern = [&]() {
        liste->Utvalg.pop_back();
        blokk->sMaxPrioritet = huskPrior;
        utvalg = nullptr;
    };
    // A selection is kept only if it got a rule name; one without BRUK-REGEL is dropped silently.
    auto avslutt = [&]() {
        if (utvalg && utvalg->Regel.empty())
            fjern();
        utvalg = nullptr;
    };
    while (UT_LesLinjePauseStreng(fil.get(), tekst) == 0) {
        const Linje l = delLinje(tekst);
        // The closing line is not used up: it goes on to the test below, where it may open the
        // next selection. A line without dots also closes.
        if (utvalg && l.niva < 2)
            avslutt();
        if (utvalg) {
            const std::u16string ord = forsteUtvalg(l.rest, 32);
            if (erNokkel(ord, u"PRIORITET")) {
                const std::u16string tall = andre(l.rest, 32);
                int16_t neste = 0, verdi = 0;
                UT_LesShort(tall.c_str(), 0, &neste, &verdi);
                utvalg->sPrioritet = utvalg->sOrgPrioritet = verdi;
                blokk->sMaxPrioritet = std::max(blokk->sMaxPrioritet, verdi);
            } else if (erNokkel(ord, u"BRUK-REGEL")) {
                utvalg->Regel = UT_StoreBokstaverStreng(andre(l.rest, MAKS_REGEL));
            } else if (erNokkel(ord, u"SJIKT")) {
                LC_UTVALG_SJIKT* s = finnSjikt(blokk, andre(l.rest, MAKS_SJIKT));
                // A layer named twice in one selection is listed once.
                if (std::find(utvalg->Sjikt.begin(), utvalg->Sjikt.end(), s) == utvalg->Sjikt.end())
                    utvalg->Sjikt.push_back(s);
            } else {
                // Element lines start at level 2 in a file, which is depth 0 for LU_AppUE: "..VELG
                // A" is top-level and "...OG B" goes below it.
                const int16_t dybde = static_cast<int16_t>(std::min(l.niva - 2, static_cast<int>(INT16_MAX)));
                if (!LU_AppUE(utvalg, dybde, l.rest)) {
                    fjern();
                    return 0;
                }
                if (liste == &blokk->Punkt)
                    sjekkAllePunkter(blokk, *utvalg, true);
            }
            continue;
        }
        if (l.niva != 1)
            continue;
        const std::u16string ord = forsteUtvalg(l.rest, 32);
        const bool gruppe = erNokkel(ord, u"GRUPPE-UTVALG");
        if (gruppe || erNokkel(ord, u"PUNKT-UTVALG")) {
            // Must be saved before the new selection's PRIORITET line can raise the maximum.
            huskPrior = blokk->sMaxPrioritet;
            liste = gruppe ? &blokk->Gruppe : &blokk->Punkt;
            utvalg = nyttUtvalg(*liste, andre(l.rest, MAKS_UTVALGNAVN));
        }
    }
    // The last selection has no following line to close it, so its rule is checked here.
    avslutt();
    fil.reset();
    // Ranks depend on every number in the block, so renumbering waits until all selections are
    // read.
    LU_HuskPrior(blokk);
    return 1;
}

// Replaces the written numbers by their rank: 10, 30, 10, 20 become 0, 2, 0, 1 and the highest is
// 2. It works from sOrgPrioritet, so it can be run again after more selections are added.
void CTirbo::LU_HuskPrior(LC_UTVALG_BLOKK* blokk)
{
    if (!blokk)
        return;
    std::vector<int16_t> beholdt, tapt;
    for (const LC_UTVALG_LISTE* liste : {&blokk->Gruppe, &blokk->Punkt})
        for (const auto& u : liste->Utvalg) {
            const int16_t p = u->sOrgPrioritet;
            // Numbers seen before are skipped, so equal ones share a rank and a lost number is
            // reported once.
            if (std::find(beholdt.begin(), beholdt.end(), p) != beholdt.end() ||
                std::find(tapt.begin(), tapt.end(), p) != tapt.end())
                continue;
            // Places go to the first 128 distinct numbers met, groups before points, not to the
            // lowest ones.
            if (beholdt.size() < MAKS_PRIORITETER) {
                beholdt.push_back(p);
            } else {
                tapt.push_back(p);
                LC_Error(1127, u"(LU_HuskPrior)", LC_Melding(u"%hd", p));
            }
        }
    // Sorting makes the index the rank, so the order of the written numbers is kept. It must come
    // after the collecting, which depends on list order.
    std::sort(beholdt.begin(), beholdt.end());
    for (LC_UTVALG_LISTE* liste : {&blokk->Gruppe, &blokk->Punkt})
        for (auto& u : liste->Utvalg) {
            const auto it = std::find(beholdt.begin(), beholdt.end(), u->sOrgPrioritet);
            u->sPrioritet = it != beholdt.end() ? static_cast<int16_t>(it - beholdt.begin()) : u->sOrgPrioritet;
        }
    // A block without selections gets -1, since 0 is already a valid bit number.
    blokk->sMaxPrioritet = static_cast<int16_t>(static_cast<int>(beholdt.size()) - 1);
}

// Names come in list order, groups first. The vector is emptied even when the block is null.
void CTirbo::LC_GetUtvalgNavn(const LC_UTVALG_BLOKK* blokk, std::vector<std::u16string>& navn)
{
    navn.clear();
    if (!blokk)
        return;
    for (const LC_UTVALG_LISTE* liste : {&blokk->Gruppe, &blokk->Punkt})
        for (const auto& u : liste->Utvalg)
            navn.push_back(u->Navn);
}

int16_t CTirbo::LC_MaksPrioritet(const LC_UTVALG_BLOKK* blokk)
{
    return blokk ? blokk->sMaxPrioritet : 0;
}

// Reading stops at the first character that is not a digit: " -12AB" gives -12.
int32_t LU_LesHeltall(std::u16string_view s)
{
    size_t i = 0;
    while (i < s.size() && UT_ErBlank(s[i]))
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        neg = s[i++] == u'-';
    int64_t v = 0;
    // Held at 2^40, which lies beyond both 32-bit limits yet leaves room for the next
    // multiplication by ten. The clamp below can therefore still tell that the number was too
    // large.
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
        v = std::min<int64_t>(v * 10 + (s[i++] - u'0'), int64_t{1} << 40);
    // The sign is applied before the clamp, so "-3000000000" ends at INT32_MIN.
    return static_cast<int32_t>(std::clamp<int64_t>(neg ? -v : v, INT32_MIN, INT32_MAX));
}
