/*
 * Splits, rebuilds, sorts and expands the text lines of a property selection, working on strings
 * without stored state. A line goes through UtvalgTolkLinje into fields and back through
 * UtvalgLagLinje, where the operator decides which values are written. Expanding a "$" reference
 * fetches the named selection through HentGruppeUtvalg, strips its heading and one dot level, and
 * adds back the dots of the referring command. UtvalgFraFiltekst fetches nothing: it turns file
 * text into one selection by changing the dots, since the number of leading dots carries the
 * nesting.
 */
#include "UtvalgLinje.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "CTirboTjenester.h"
#include "Number.h"
#include "UT_Tekst.h"
#include "UtvalgDef.h"

namespace {

constexpr const char16_t* kUlKommandoer[] = {u"VELG",     u"ELLER",     u"OG",       u".ELLER",
                                             u".OG",      u"..ELLER",   u"..OG",     u"...ELLER",
                                             u"...OG",    u"....ELLER", u"....OG"};
constexpr const char16_t* kUlOperatorer[] = {u"",    u"=",   u"/",  u"()", u"AL", u"FL", u"!",  u"!=", u"!/",
                                             u"!()", u"!FL", u"<",  u"<=", u">",  u">=", u"<>", u"><", u"IV"};
constexpr const char16_t* kUlDel[] = {u"", u"EKSEMPLER:", u"#1", u"#2", u"#3", u"#4", u"#5", u"#2[4:6]", u"[3:5]"};
constexpr const char16_t* kUlTypekoder[] = {u"", u"T", u"A", u"F"};
constexpr const char16_t* kUlBeregnede[] = {u"SNR",
                                            u"LENGDE",
                                            u"LENGDE_HORISONTAL",
                                            u"AREAL",
                                            u"KVALITET",
                                            u"NPT",
                                            u"NPT_REF",
                                            u"LENGDE_AVGRENS",
                                            u"LENGDE_INDRE_AVGRENS",
                                            u"LENGDE_YTRE_AVGRENS",
                                            u"REF_FRA"};
constexpr const char16_t* kUlUtelatt[] = {
    u".HODE",       u"..TEGNSETT",   u"..TRANSPAR",     u"...KOORDSYS",         u"...ORIGO-NØ",
    u"...ENHET",    u"..OMRÅDE",     u"...MIN-NØ",      u"...MAX-NØ",           u"..ZOZO-VERSJON",
    u"..ZOZO-NIVÅ", u"..NØ",         u"..NØH",          u"...KP",               u"..PRODUSENT",
    u"..EIER",      u"..PROSESS_HISTORIE", u"..METADATALINK", u"..INNHOLD",     u"...PRODUKTSPEK",
    u"..OBJEKTKATALOG", u".SLUTT"};

// Operators with two values and a type code. Splitting and building both ask this test; if they
// disagreed, a line would change on its way through the fields.
bool ulTreVerdier(std::u16string_view op) { return op == u"<>" || op == u"><" || op == u"/"; }

// Operators found neither here nor in ulTreVerdier, such as "AL", "IV" and the empty one, get no
// values written by UtvalgLagLinje.
bool ulEnVerdi(std::u16string_view op)
{
    constexpr std::u16string_view en[] = {u"=", u"!/", u"()", u"!()", u"!=", u"<", u"<=", u">", u">=", u"FL", u"!FL"};
    return std::find(std::begin(en), std::end(en), op) != std::end(en);
}

std::u16string ulTrim(std::u16string_view s)
{
    std::u16string t(s);
    UT_Trim(t, u" \t\r\n");
    return t;
}

std::u16string ulSitat(const std::u16string& s) { return u"\"" + s + u"\""; }

int ulSammenlignI(std::u16string_view a, std::u16string_view b)
{
    // Capitals on both sides make "Vei" and "VEI" equal; otherwise the order is that of the UTF-16
    // code units, not of an alphabet.
    const std::u16string A = UT_StoreBokstaverStreng(a), B = UT_StoreBokstaverStreng(b);
    return A.compare(B);
}

bool ulAlleSiffer(std::u16string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

bool ulDesimal(std::u16string_view s)
{
    // A dot is required, so "12" is not decimal here but "12.5" is; a sign rules the value out.
    return !s.empty() && s.find(u'.') != std::u16string_view::npos &&
           std::all_of(s.begin(), s.end(), [](char16_t c) { return (c >= u'0' && c <= u'9') || c == u'.'; });
}

double ulTall(std::u16string_view s)
{
    return plat::leadingDouble(s);
}

// The line of the CR LF text that holds position pos: its start and the
// position after its line end.
size_t ulLinjestart(std::u16string_view t, int32_t nr)
{
    size_t pos = 0;
    for (int32_t i = 1; i < nr; ++i) {
        const size_t lf = t.find(u'\n', pos);
        if (lf == std::u16string_view::npos)
            return std::u16string_view::npos;
        pos = lf + 1;
    }
    return pos;
}

void ulFjernSlutt(std::u16string& t)
{
    // Trailing empty lines disappear too, since the loop takes line ends until another character
    // is last.
    while (!t.empty() && (t.back() == u'\r' || t.back() == u'\n'))
        t.pop_back();
}

std::u16string ulForsteOrd(std::u16string_view l)
{
    const std::u16string t = ulTrim(l);
    return t.substr(0, t.find(u' '));
}

} // namespace

UtvalgFelt UtvalgTolkLinje(std::u16string_view linje)
{
    UtvalgFelt f;
    if (linje.empty())
        return f;
    int64_t pos = 0;
    std::u16string ord;
    // Each call moves pos past the word it reads, so the calls below must keep the order of the
    // fields on the line. A return value of 34, the code of the double quote, marks a quoted word.
    const auto neste = [&](bool* sitert) {
        ord.clear();
        const int16_t slutt = UT_HentOrdStreng(linje, pos, &pos, ord);
        if (sitert)
            *sitert = slutt == 34;
        return ord;
    };
    f.kommando = neste(nullptr);
    std::u16string navn = neste(nullptr);
    // "#" is looked for before "[" because a part may hold both: "NAVN#2[4:6]" must give the name
    // "NAVN" and the part "#2[4:6]", while "NAVN[3:5]" is cut at the bracket.
    size_t skille = navn.find(u'#');
    if (skille == std::u16string::npos)
        skille = navn.find(u'[');
    if (skille != std::u16string::npos) {
        f.del = navn.substr(skille);
        navn.resize(skille);
    }
    f.navn = navn;
    f.operator_ = neste(nullptr);
    bool sitert = false;
    f.verdi1 = neste(&sitert);
    // The quotes are put back so that a value with blanks is still one word when the line is built
    // and split again.
    if (sitert)
        f.verdi1 = ulSitat(f.verdi1);
    if (ulTreVerdier(f.operator_)) {
        f.verdi2 = neste(&sitert);
        if (sitert)
            f.verdi2 = ulSitat(f.verdi2);
        f.typekode = neste(nullptr);
    } else {
        // For the other operators the word after value 1 is either the "*" placeholder or already
        // the type code. "= 5 * T" and "= 5 T" therefore both give value 2 "*" and type code "T",
        // while "= 5" leaves both empty.
        const std::u16string n = neste(nullptr);
        if (n.empty()) {
            f.verdi2.clear();
        } else if (n == u"*") {
            f.verdi2 = u"*";
            f.typekode = neste(nullptr);
        } else {
            f.verdi2 = u"*";
            f.typekode = n;
        }
    }
    return f;
}

// Only fields the operator uses are written, so values left in f from an earlier operator drop out
// of the line. Command ".OG", name "..DYBDE", part "#2", operator "<>" and the values 1, 5 and T
// give ".OG ..DYBDE#2 <> 1 5 T". The parameter is not const because value 2 may be changed in the
// caller's fields.
std::u16string UtvalgLagLinje(UtvalgFelt& f)
{
    std::u16string l = f.kommando + u" " + f.navn + f.del + u" " + f.operator_;
    if (ulTreVerdier(f.operator_)) {
        l += u" " + f.verdi1 + u" " + f.verdi2 + u" " + f.typekode;
    } else if (ulEnVerdi(f.operator_)) {
        l += u" " + f.verdi1;
        if (!f.typekode.empty()) {
            f.verdi2 = u"*";
            l += u" * " + f.typekode;
        }
    }
    return ulTrim(l);
}

UtvalgVerdifelt UtvalgAktiveVerdifelt(std::u16string_view op)
{
    if (ulTreVerdier(op))
        return {true, true, true};
    // These two are also in ulEnVerdi and must be caught first; otherwise the type code field
    // would be active for them.
    if (op == u"FL" || op == u"!FL")
        return {true, false, false};
    if (ulEnVerdi(op))
        return {true, false, true};
    return {};
}

// The spans refer to constant arrays that live as long as the program, so a caller may keep them.
std::span<const char16_t* const> UtvalgKommandoer() { return kUlKommandoer; }
std::span<const char16_t* const> UtvalgOperatorer() { return kUlOperatorer; }
std::span<const char16_t* const> UtvalgDelAvVerdi() { return kUlDel; }
std::span<const char16_t* const> UtvalgTypekoder() { return kUlTypekoder; }
std::span<const char16_t* const> UtvalgBeregnedeNavn() { return kUlBeregnede; }

bool UtvalgNavnUtelates(std::u16string_view navn)
{
    // One leading character is enough to leave these names out; the listed names must match in
    // full, apart from case.
    if (navn.empty() || navn[0] == u'!' || navn[0] == u'(' || navn[0] == u':')
        return true;
    return std::any_of(std::begin(kUlUtelatt), std::end(kUlUtelatt),
                       [&](const char16_t* u) { return ulSammenlignI(navn, u) == 0; });
}

void UtvalgSorterNavn(std::vector<std::u16string>& navn)
{
    // An empty name or one of only dots gives npos here. The min below turns that into the length,
    // without which substr would throw.
    const auto prikker = [](const std::u16string& s) { return s.find_first_not_of(u'.'); };
    std::stable_sort(navn.begin(), navn.end(), [&](const std::u16string& a, const std::u16string& b) {
        const size_t pa = std::min(prikker(a), a.size()), pb = std::min(prikker(b), b.size());
        if (pa != pb)
            return pa < pb;
        return ulSammenlignI(std::u16string_view(a).substr(pa), std::u16string_view(b).substr(pb)) < 0;
    });
}

// With no kind given, a last value of "12" means "T", "1.5" means "F" and "-3" means "A", since a
// sign is no digit. "T" and "F" share the numeric order, where "9" comes before "10"; as text "10"
// would come first. Equal values keep their order.
void UtvalgSorterVerdier(std::vector<std::u16string>& verdier, std::u16string_view typekode)
{
    if (verdier.empty())
        return;
    std::u16string art(typekode);
    if (art.empty()) {
        const std::u16string& sist = verdier.back();
        art = ulAlleSiffer(sist) ? u"T" : ulDesimal(sist) ? u"F" : u"A";
    }
    if (art == u"T" || art == u"F")
        std::stable_sort(verdier.begin(), verdier.end(),
                         [](const std::u16string& a, const std::u16string& b) { return ulTall(a) < ulTall(b); });
    else
        std::stable_sort(verdier.begin(), verdier.end(),
                         [](const std::u16string& a, const std::u16string& b) { return ulSammenlignI(a, b) < 0; });
}

std::u16string UtvalgBeskjaerObjekttyper(std::u16string_view tekst, const std::unordered_set<std::u16string>& typer)
{
    // The lines are trimmed in a pass of their own because the test below looks at the dots of the
    // next line: two or more mean that the alternative has lines under it and must stay.
    std::vector<std::u16string> linjer;
    size_t start = 0;
    while (start < tekst.size()) {
        size_t lf = tekst.find(u'\n', start);
        if (lf == std::u16string_view::npos)
            lf = tekst.size();
        linjer.push_back(ulTrim(tekst.substr(start, lf - start)));
        start = lf + 1;
    }
    std::u16string ut;
    for (size_t i = 0; i < linjer.size(); ++i) {
        const std::u16string& p = linjer[i];
        if (p.empty())
            continue;
        const std::u16string n = i + 1 < linjer.size() ? linjer[i + 1] : std::u16string();
        // If typer holds only "Vei", ".ELLER ..OBJTYPE = Elv" is dropped and ".ELLER ..OBJTYPE =
        // Vei" stays. The last word is matched exactly, case included. rfind cannot fail, as the
        // line begins with ".ELLER " and its blank.
        if (p.starts_with(u".ELLER ") && !n.starts_with(u"..") && p.find(u"..OBJTYPE", 1) != std::u16string::npos) {
            const size_t blank = p.rfind(u' ');
            const std::u16string sist = p.substr(blank + 1);
            if (sist.size() < 2 || !typer.contains(sist))
                continue;
        }
        ut += p + u'\n';
    }
    return ut;
}

// The result has at least one element: an empty text gives one empty line, and a text that ends
// with LF gives an empty last line.
std::vector<std::u16string> UtvalgDelLinjer(std::u16string_view tekst)
{
    std::vector<std::u16string> ut;
    size_t start = 0;
    while (true) {
        size_t lf = tekst.find(u'\n', start);
        std::u16string l(tekst.substr(start, lf == std::u16string_view::npos ? std::u16string_view::npos : lf - start));
        if (!l.empty() && l.back() == u'\r')
            l.pop_back();
        ut.push_back(std::move(l));
        if (lf == std::u16string_view::npos)
            break;
        start = lf + 1;
    }
    return ut;
}

std::vector<std::u16string> UtvalgHentGruppeLinjer(std::u16string_view navn)
{
    const std::u16string tekst = HentGruppeUtvalg(navn);
    std::vector<std::u16string> ut;
    if (tekst.empty())
        return ut;
    std::vector<std::u16string> linjer = UtvalgDelLinjer(tekst);
    // The heading is the first three lines. A selection with no line after them gives an empty
    // result, which the callers treat like an unknown name.
    for (size_t i = 3; i < linjer.size(); ++i) {
        std::u16string l = linjer[i];
        if (!l.empty() && l[0] == u'.')
            l.erase(0, 1);
        ut.push_back(std::move(l));
    }
    return ut;
}

std::u16string UtvalgReferansenavn(std::u16string_view linje)
{
    const UtvalgFelt f = UtvalgTolkLinje(ulTrim(linje));
    return f.operator_ == u"=" ? f.verdi1 : std::u16string();
}

std::u16string UtvalgErstatning(std::u16string_view kommando, const std::vector<std::u16string>& linjer)
{
    // For the command ".ELLER" and the lines "VELG ..OBJTYPE = Vei" and ".OG ..BREDDE > 5" the
    // result is "..OBJTYPE = Vei" and then "..OG ..BREDDE > 5": the command's one dot is added to
    // the one the line has. A first line without a blank is only a command and adds nothing.
    const std::u16string prikker(static_cast<size_t>(std::count(kommando.begin(), kommando.end(), u'.')), u'.');
    std::u16string ut;
    for (size_t i = 0; i < linjer.size(); ++i) {
        if (i == 0) {
            const std::u16string& l = linjer[0];
            const size_t blank = l.find(u' ');
            const size_t rest = blank == std::u16string::npos ? l.size() : l.find_first_not_of(u' ', blank);
            if (rest != std::u16string::npos)
                ut += l.substr(rest);
        } else {
            ut += u"\r\n" + prikker + linjer[i];
        }
    }
    return ut + u"\r\n";
}

std::u16string UtvalgPakkUtGruppe(std::u16string_view tekst, int32_t linjeNr)
{
    const size_t start = ulLinjestart(tekst, linjeNr);
    if (start == std::u16string_view::npos)
        return std::u16string(tekst);
    size_t lf = tekst.find(u'\n', start);
    const size_t slutt = lf == std::u16string_view::npos ? tekst.size() : lf;
    std::u16string linje(tekst.substr(start, slutt - start));
    if (!linje.empty() && linje.back() == u'\r')
        linje.pop_back();
    const size_t dollar = linje.find(u'$');
    if (dollar == std::u16string::npos)
        return std::u16string(tekst);
    const std::vector<std::u16string> linjer = UtvalgHentGruppeLinjer(UtvalgReferansenavn(linje));
    if (linjer.empty())
        return std::u16string(tekst);
    // What stands before "$" is kept, and the rest of the line is replaced. UtvalgErstatning ends
    // with CR LF, so the text goes on after the old LF without a second line end; ulFjernSlutt
    // removes the one left over when the reference was on the last line.
    std::u16string ut(tekst.substr(0, start + dollar));
    ut += UtvalgErstatning(ulForsteOrd(linje), linjer);
    if (lf != std::u16string_view::npos)
        ut += tekst.substr(lf + 1);
    ulFjernSlutt(ut);
    return ut;
}

std::u16string UtvalgPakkUtAlleGrupper(std::u16string_view tekst)
{
    std::vector<std::u16string> linjer = UtvalgDelLinjer(tekst);
    std::u16string ut;
    bool endret = false;
    for (size_t i = 0; i < linjer.size(); ++i) {
        // After an abort the remaining lines are copied with their references as they stand.
        if (LJ_ErAvbrutt() || linjer[i].find(u'$') == std::u16string::npos) {
            ut += linjer[i] + u"\r\n";
            continue;
        }
        const std::vector<std::u16string> gruppe = UtvalgHentGruppeLinjer(UtvalgReferansenavn(linjer[i]));
        if (gruppe.empty())
            return std::u16string(tekst);
        // The loop runs over the original lines and does not look at inserted ones, so a selection
        // that refers to itself cannot keep it going.
        ut += linjer[i].substr(0, linjer[i].find(u'$')) + UtvalgErstatning(ulForsteOrd(linjer[i]), gruppe);
        endret = true;
    }
    // Without an expansion the original is returned instead of ut, where the line ends have become
    // CR LF.
    if (!endret)
        return std::u16string(tekst);
    ulFjernSlutt(ut);
    return ut;
}

namespace {

size_t utvPunktum(std::u16string_view l)
{
    const size_t n = l.find_first_not_of(u'.');
    return n == std::u16string_view::npos ? l.size() : n;
}

// The first word after the dots, in capitals.
std::u16string utvOrd(std::u16string_view l)
{
    const size_t fra = utvPunktum(l);
    const size_t til = l.find_first_of(u" \t", fra);
    return UT_StoreBokstaverStreng(l.substr(fra, til == std::u16string_view::npos ? std::u16string_view::npos : til - fra));
}

} // namespace

std::u16string UtvalgFraFiltekst(std::u16string_view tekst)
{
    // This pass must finish before any line is written, as the heading that decides how the text
    // is treated may come late in it. Leading blanks go first so that the dots can be counted from
    // position 0.
    std::vector<std::u16string> linjer;
    bool navngitte = false;
    for (std::u16string& l : UtvalgDelLinjer(tekst)) {
        const size_t fra = l.find_first_not_of(u" \t");
        if (fra == std::u16string::npos || l[fra] == u'!')
            continue;
        l.erase(0, fra);
        if (utvPunktum(l) == 1 && (utvOrd(l) == u"GRUPPE-UTVALG" || utvOrd(l) == u"PUNKT-UTVALG"))
            navngitte = true;
        linjer.push_back(std::move(l));
    }
    std::u16string ut;
    if (!navngitte) {
        for (const std::u16string& l : linjer)
            ut += l + u"\r\n";
        return ut;
    }
    // iGruppe, elementer and etterForste belong to the current block and are set anew at each line
    // with fewer than two dots; forsteBlokk lasts through the whole text.
    bool iGruppe = false, forsteBlokk = true, etterForste = false;
    size_t elementer = 0;
    for (const std::u16string& l : linjer) {
        const size_t niva = utvPunktum(l);
        const std::u16string ord = utvOrd(l);
        if (niva <= 1) {
            iGruppe = niva == 1 && ord == u"GRUPPE-UTVALG";
            elementer = 0;
            etterForste = false;
            continue;
        }
        if (!iGruppe || (niva == 2 && (ord == u"PRIORITET" || ord == u"BRUK-REGEL" || ord == u"SJIKT")))
            continue;
        std::u16string linje = l;
        // The counter is raised only when niva is 2, so it counts elements and not the deeper
        // lines under them. From the second element on, etterForste gives elements and deeper
        // lines alike one more dot, which keeps their mutual nesting.
        if (niva == 2 && elementer++ > 0)
            etterForste = true;
        // A block "..VELG a", "..OG b" followed by a block "..VELG c" becomes "..VELG a", "...OG
        // b", "..ELLER c".
        if (etterForste)
            linje.insert(0, 1, u'.');
        else if (elementer == 1 && niva == 2 && !forsteBlokk && (ord == u"VELG" || ord == u"ELLER"))
            linje = u"..ELLER" + linje.substr(2 + ord.size());
        // Cleared by an element and not by a heading, so an empty block at the start does not make
        // the next one begin with "ELLER".
        if (elementer == 1 && niva == 2)
            forsteBlokk = false;
        ut += linje + u"\r\n";
    }
    return ut;
}

