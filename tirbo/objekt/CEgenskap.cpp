/*
 * Holds named values as trees and moves them between memory and the group lines and point texts of
 * a CTirbo base. Reading goes by level: a deeper line or name becomes a child of the one above it,
 * and writing walks each tree parent first, so both sides keep the same order. A node owns its
 * children through Underegenskaper, while Forelder is a plain pointer back that the list functions
 * do not set. CGMLEgenskap adds an active flag, a geometry and a second name, which decide what is
 * written of its subtree.
 */
#include "CEgenskap.h"

#include <array>

#include "CTirbo.h"
#include "CTirboGeometri.h"
#include "UT_Format.h"
#include "UT_Tekst.h"

namespace {

constexpr size_t NAVN_GRENSE = 50;   // name with its dots: 49 characters
// The limits count one place more than the text may hold: 2048 allows 2047 characters.
constexpr size_t GINFO_GRENSE = 2048;
constexpr size_t PI_EGENSKAP_GRENSE = 400;
constexpr size_t PI_GRENSE = 512;

std::u16string kutt(std::u16string_view s, size_t grense)
{
    return std::u16string(s.substr(0, grense > 0 ? grense - 1 : 0));
}

// The view points into the caller's text and lives no longer than that does.
std::u16string_view tekstEllerTom(const char16_t* t)
{
    return t ? std::u16string_view(t) : std::u16string_view();
}

void fjernBlankeHoyre(std::u16string& s)
{
    while (!s.empty() && UT_ErBlank(s.back()))
        s.pop_back();
}

// A value that would not read back the same without quotes: a comment
// mark, the start of a next name, a leading quote or dot.
bool trengerAnforsel(std::u16string_view v)
{
    if (v.empty())
        return false;
    // A leading dot would be read as the next name, leaving this value empty, so .5 is written as
    // ".5". A quote further in rules quoting out, because the reader ends a quoted value at the
    // next quote.
    if (v.front() == u'"' || v.front() == u'.')
        return v.find(u'"', 1) == std::u16string_view::npos;
    // Unquoted, a last value A!B would come back as A, and a value with " ..." in it would be
    // split into two properties.
    return (v.find(u'!') != std::u16string_view::npos || v.find(u" ...") != std::u16string_view::npos) &&
           v.find(u'"') == std::u16string_view::npos;
}

} // namespace

// ---- CEgenskap ----

CEgenskap::CEgenskap(int16_t niva, int16_t art, const char16_t* navn, const char16_t* verdi)
    : Niva(niva), Art(art), Navn(kutt(tekstEllerTom(navn), NAVN_GRENSE)), Verdi(tekstEllerTom(verdi))
{
}

// Unlike the constructor above, this one does not cut the name; LagEgenskapLinje cuts it when the
// line is written.
CEgenskap::CEgenskap(int16_t niva, std::u16string_view navn, std::u16string_view verdi)
    : Niva(niva), Navn(navn), Verdi(verdi)
{
}

CEgenskap::CEgenskap() = default;

CEgenskap::~CEgenskap() = default;

// A text that starts with a dot is split into name and value; any other text is all value and
// leaves the name empty. A name with nothing after it gets an empty value.
void CEgenskap::TolkLinje(std::u16string_view tekst, int16_t nivaTekst)
{
    if (!tekst.empty() && tekst[0] == u'.') {
        int64_t neste = 0;
        UT_HentOrdStreng(tekst, nivaTekst, &neste, Navn);
        if (Navn.size() >= GINFO_GRENSE)
            Navn.resize(GINFO_GRENSE - 1);
        size_t p = static_cast<size_t>(neste);
        while (p < tekst.size() && UT_ErBlank(tekst[p]))
            ++p;
        Verdi.assign(p < tekst.size() ? tekst.substr(p) : std::u16string_view());
    } else {
        Navn.clear();
        Verdi.assign(tekst);
    }
}

// linje is shared by the whole recursion: each call takes its own line and every deeper line that
// follows, and leaves linje at the first line it did not take. With levels 2, 3, 4, 3, 2 the call
// on the first line builds two children, one with a child of its own, and stops at the fifth line.
void CEgenskap::Les(CTirbo& base, int16_t niva, int16_t& linje, int16_t sisteLinje)
{
    const std::u16string tekst = base.LC_GetGi(linje);
    Niva = niva;
    Art = EGENSKAP_GINFO;
    TolkLinje(tekst, CTirbo::LN_GetNiva(tekst));
    ++linje;
    while (linje <= sisteLinje) {
        const int16_t n = CTirbo::LN_GetNiva(base.LC_GetGiPeker(linje));
        if (n <= niva)
            break;
        auto u = std::make_unique<CEgenskap>();
        // The child gets the level found in its line, not niva + 1, so a jump in levels is kept.
        u->Les(base, n, linje, sisteLinje);
        Underegenskaper.push_back(std::move(u));
    }
}

void CEgenskap::SetVerdi(const std::u16string& verdi)
{
    // GetVerdi hands out the member itself, so a caller may pass it straight back.
    if (&verdi != &Verdi)
        Verdi = verdi;
}

// verdi must not be null here; the constructor is the one that takes null as empty.
void CEgenskap::SetVerdi(const char16_t* verdi)
{
    Verdi = verdi;
}

void CEgenskap::SetNavn(const char16_t* navn)
{
    Navn = navn;
}

bool CEgenskap::FinnUnderegenskap(int32_t& pos, std::u16string_view navn)
{
    return FinnUnderegenskap(pos, navn, true);
}

// pos is where the search starts and becomes the index of the hit, or the number of children when
// there is none. To go on, pass the hit plus one: for A, B, A the name A is found at 0, then from
// 1 at 2, and from 3 not at all. A negative pos fails and is left unchanged.
bool CEgenskap::FinnUnderegenskap(int32_t& pos, std::u16string_view navn, bool ignorerStorSmaa)
{
    if (pos < 0)
        return false;
    uint64_t p = static_cast<uint64_t>(pos);
    const bool funnet = FinnIListe(Underegenskaper, p, navn, ignorerStorSmaa);
    pos = static_cast<int32_t>(p);
    return funnet;
}

const std::u16string& CEgenskap::GetVerdi() const
{
    return Verdi;
}

const std::u16string& CEgenskap::GetNavn() const
{
    return Navn;
}

CEgenskap* CEgenskap::GetForelder() const
{
    return Forelder;
}

// The child stays owned by this node, so the pointer dies with it.
CEgenskap* CEgenskap::GetUnderegenskap(int32_t pos) const
{
    if (pos < 0 || static_cast<size_t>(pos) >= Underegenskaper.size())
        return nullptr;
    return Underegenskaper[pos].get();
}

// Sets neither the parent nor the level of the new child; the caller does that. Null is ignored.
void CEgenskap::LeggTilUnderegenskap(std::unique_ptr<CEgenskap> egenskap)
{
    LeggTilIListe(Underegenskaper, std::move(egenskap));
}

// Returns true even when a null property was ignored. A position past the end appends.
bool CEgenskap::SettInnUnderegenskap(std::unique_ptr<CEgenskap> egenskap, uint64_t pos)
{
    SettInnIListe(Underegenskaper, std::move(egenskap), pos);
    return true;
}

std::unique_ptr<CEgenskap> CEgenskap::TaUtUnderegenskap(uint64_t pos)
{
    std::unique_ptr<CEgenskap> u = TaUtAvListe(Underegenskaper, pos);
    // The child no longer belongs here, so its pointer back must not outlive this node. Its level
    // is kept.
    if (u)
        u->Forelder = nullptr;
    return u;
}

void CEgenskap::SlettUnderegenskap(int32_t pos)
{
    if (pos >= 0)
        SlettIListe(Underegenskaper, static_cast<uint64_t>(pos));
}

// Numbers the whole subtree anew, one level per generation: with 2 here, children get 3 and
// grandchildren 4, and earlier jumps in level disappear.
void CEgenskap::SetNiva(int16_t niva)
{
    Niva = niva;
    for (auto& u : Underegenskaper)
        u->SetNiva(static_cast<int16_t>(niva + 1));
}

std::u16string CEgenskap::Tekst(size_t grense) const
{
    std::u16string s;
    LagEgenskapLinje(s, grense, Niva, Navn, Verdi);
    return s;
}

void CEgenskap::LeggTilGruppe(CTirbo& base)
{
    const int16_t for_ = base.LC_AntGi();
    // A line was added only if its number is above the old count. On failure this node's children
    // are left out too, since they would otherwise land under the wrong parent.
    const int16_t l = base.LC_AppGiL();
    if (l <= for_)
        return; // the group is full; reported
    base.LC_PutGi(l, Tekst(GINFO_GRENSE));
    for (auto& u : Underegenskaper)
        u->LeggTilGruppe(base);
}

void CEgenskap::SkrivGinfo(CTirbo& base, int16_t& linje, int16_t& antSattInn)
{
    base.LC_PutGi(linje, Tekst(GINFO_GRENSE));
    ++linje;
    const auto k = static_cast<int16_t>(Underegenskaper.size());
    if (k > 0) {
        base.LC_InsGiL(linje, k);
        antSattInn = static_cast<int16_t>(antSattInn + k);
        for (auto& u : Underegenskaper)
            u->SkrivGinfo(base, linje, antSattInn);
    }
}

void CEgenskap::LagPunktTekst(std::u16string& tekst) const
{
    // The blank is needed: the reader finds the end of a value by looking for " ...".
    if (!tekst.empty())
        tekst += u' ';
    std::u16string verdi = Verdi;
    if (trengerAnforsel(verdi))
        verdi = u'"' + verdi + u'"';
    std::u16string egen;
    LagEgenskapLinje(egen, PI_EGENSKAP_GRENSE, Niva, Navn, verdi);
    tekst += egen;
    // The limit holds for all properties of the point together, so what comes last in the walk is
    // cut or lost first.
    if (tekst.size() > PI_GRENSE - 1)
        tekst.resize(PI_GRENSE - 1);
    for (const auto& u : Underegenskaper)
        u->LagPunktTekst(tekst);
}

// ---- CGMLEgenskap ----

CGMLEgenskap::CGMLEgenskap() = default;

CGMLEgenskap::CGMLEgenskap(int16_t niva, std::u16string_view navn, std::u16string_view verdi)
    : CEgenskap(niva, navn, verdi)
{
}

// Copies the description of the element, but the active flag, the geometry and the search position
// keep their defaults. The copy points to the source's parent without being in that parent's list;
// placing it there is up to the caller.
CGMLEgenskap::CGMLEgenskap(const CGMLEgenskap& kilde, bool gjentatt, bool kopierVerdi, bool kopierUnder)
{
    Niva = kilde.Niva;
    Art = kilde.Art;
    Navn = kilde.Navn;
    if (kopierVerdi)
        Verdi = kilde.Verdi;
    Forelder = kilde.Forelder;
    ErObjektNiva = kilde.ErObjektNiva;
    ErGeometri = kilde.ErGeometri;
    AnonymType = kilde.AnonymType;
    Navnerom = kilde.Navnerom;
    TypeNavn = kilde.TypeNavn;
    TypeNavnerom = kilde.TypeNavnerom;
    ZozoNavn = kilde.ZozoNavn;
    HarZozoNavn = kilde.HarZozoNavn;
    MinForekomst = kilde.MinForekomst;
    MaksForekomst = kilde.MaksForekomst;
    ElementArt = kilde.ElementArt;
    VerdiType = kilde.VerdiType;
    FraSkjema = kilde.FraSkjema;
    Gjentatt = gjentatt ? 1 : 0;
    if (kopierUnder) {
        for (const auto& u : kilde.Underegenskaper) {
            // Children that do not come from the schema are left out of the copy, along with all
            // below them.
            const auto* g = dynamic_cast<const CGMLEgenskap*>(u.get());
            if (!g || !g->FraSkjema)
                continue;
            auto k = std::make_unique<CGMLEgenskap>(*g, gjentatt, kopierVerdi, true);
            // The constructor has just set the source's parent here, so it must be replaced by the
            // copy.
            k->Forelder = this;
            Underegenskaper.push_back(std::move(k));
        }
    }
}

CGMLEgenskap::~CGMLEgenskap() = default;

std::unique_ptr<CGMLEgenskap> CGMLEgenskap::NyKopi(const CGMLEgenskap& kilde, bool gjentatt, bool kopierVerdi,
                                                   bool kopierUnder)
{
    return std::make_unique<CGMLEgenskap>(kilde, gjentatt, kopierVerdi, kopierUnder);
}

// Works through the lines as the base class does, but builds children of this class, marks each as
// active so that SkrivGinfo writes it, and sorts out geometry and reference lines by name.
void CGMLEgenskap::Les(CTirbo& base, int16_t niva, int16_t& linje, int16_t sisteLinje)
{
    Aktiv = 1;
    const std::u16string tekst = base.LC_GetGi(linje);
    Niva = niva;
    Art = EGENSKAP_GINFO;
    TolkLinje(tekst, CTirbo::LN_GetNiva(tekst));
    if (Navn == u"GEOMETRI_INT" || Navn == u"GEOMETRI_REF") {
        ElementArt = Navn == u"GEOMETRI_INT" ? GML_ELEMENT_GEOMETRI_INT : GML_ELEMENT_GEOMETRI_REF;
        // On these lines the value is the element's real name. The clear is needed because a
        // moved-from string may hold anything.
        Navn = std::move(Verdi);
        Verdi.clear();
        ErGeometri = 1;
    } else if (Forelder && (Navn == u"REF" || Navn == u"xlink")) {
        ElementArt = GML_ELEMENT_REF;
        if (auto* f = dynamic_cast<CGMLEgenskap*>(Forelder))
            f->ElementArt = GML_ELEMENT_HAR_REF;
    }
    ++linje;
    while (linje <= sisteLinje) {
        const int16_t n = CTirbo::LN_GetNiva(base.LC_GetGiPeker(linje));
        if (n <= niva)
            break;
        auto u = std::make_unique<CGMLEgenskap>();
        // Must come before Les, which looks at the parent to recognise a reference and marks that
        // parent as having one.
        u->Forelder = this;
        u->Les(base, n, linje, sisteLinje);
        Underegenskaper.push_back(std::move(u));
    }
}

CGMLEgenskap* CGMLEgenskap::FinnGeometriEgenskap() const
{
    for (const auto& u : Underegenskaper) {
        auto* g = dynamic_cast<CGMLEgenskap*>(u.get());
        if (g && g->ErGeometri)
            return g;
    }
    return nullptr;
}

// A null namespace counts as equal to an empty one; case matters in both parts.
bool CGMLEgenskap::ErLik(std::u16string_view navn, std::u16string_view navnerom) const
{
    return Navn == navn && tekstEllerTom(Navnerom) == navnerom;
}

// Searches in a ring from just after the last hit, so repeated calls walk through elements of the
// same name. For a, b, a the name a gives 0, then 2, then 0 again. A miss leaves SokeStart where
// it was.
CGMLEgenskap* CGMLEgenskap::FinnUnderelement(std::u16string_view navn, std::u16string_view navnerom)
{
    const uint64_t n = Underegenskaper.size();
    if (n == 0)
        return nullptr;
    const uint64_t start = SokeStart;
    auto sjekk = [&](uint64_t i) -> CGMLEgenskap* {
        auto* g = dynamic_cast<CGMLEgenskap*>(Underegenskaper[i].get());
        if (g && g->ErLik(navn, navnerom)) {
            SokeStart = (i + 1) % n;
            return g;
        }
        return nullptr;
    };
    for (uint64_t i = start; i < n; ++i)
        if (CGMLEgenskap* g = sjekk(i))
            return g;
    // The test against n covers a start that lies past the end because children were removed since
    // the last hit.
    for (uint64_t i = 0; i < start && i < n; ++i)
        if (CGMLEgenskap* g = sjekk(i))
            return g;
    return nullptr;
}

// Keeps at most 69 characters. Null changes nothing, but an empty text still counts as a set name.
void CGMLEgenskap::SetZozoNavn(const char16_t* navn)
{
    if (!navn)
        return;
    ZozoNavn = kutt(navn, 70);
    HarZozoNavn = true;
}

void CGMLEgenskap::SetGeometri(std::unique_ptr<CTirboGeometri> geometri)
{
    Geometri = std::move(geometri);
}

std::unique_ptr<CTirboGeometri> CGMLEgenskap::TaUtGeometri()
{
    return std::move(Geometri);
}

// Unlike the base class, this inserts its own line before writing it, and takes the level from
// niva, not from the member.
void CGMLEgenskap::SkrivGinfo(CTirbo& base, int16_t& linje, int16_t& antSattInn, int32_t& niva, bool kompakt)
{
    auto skrivLinje = [&](std::u16string_view navn, std::u16string_view verdi) {
        std::u16string tekst;
        LagEgenskapLinje(tekst, GINFO_GRENSE, static_cast<int16_t>(niva), navn, verdi);
        base.LC_InsGiL(linje, 1);
        ++antSattInn;
        base.LC_PutGi(linje, tekst);
        ++linje;
    };
    if (ElementArt == GML_ELEMENT_GEOMETRI) {
        // A point is written as its north and east; other geometry goes with
        // the group's own.
        if (Geometri && Geometri->Type() == GEO_PUNKT) {
            const auto* p = static_cast<const CTirboGeometriPunkt*>(Geometri.get());
            skrivLinje(Navn, UT_Fmt(u"%f %f", p->PunktNord(), p->PunktOst()));
        }
        return;
    }
    // An inactive element hides its whole subtree, which is why SetAktiv can also activate the
    // parents.
    if (!Aktiv)
        return;
    // In compact form an object level writes no line, and its children take its place: at niva 2
    // they are written at 2 instead of 3.
    const bool hoppOver = kompakt && ErObjektNiva;
    if (!hoppOver) {
        std::u16string_view navn = Navn;
        if (HarZozoNavn) {
            navn = ZozoNavn;
        } else if (Underegenskaper.size() == 1) {
            // With its own line possibly dropped, the name of a sole object-level child is carried
            // up to this one.
            const auto* u = dynamic_cast<const CGMLEgenskap*>(Underegenskaper[0].get());
            if (u && u->ErObjektNiva && u->HarZozoNavn)
                navn = u->ZozoNavn;
        }
        skrivLinje(navn, Verdi);
    }
    int32_t underNiva = hoppOver ? niva : niva + 1;
    for (auto& u : Underegenskaper) {
        if (auto* g = dynamic_cast<CGMLEgenskap*>(u.get())) {
            g->SkrivGinfo(base, linje, antSattInn, underNiva, kompakt);
        } else {
            // The base class overwrites an existing line, so one is inserted for it first. It
            // writes with its own stored level, not underNiva.
            base.LC_InsGiL(linje, 1);
            ++antSattInn;
            u->SkrivGinfo(base, linje, antSattInn);
        }
    }
}

// ---- Free functions ----

bool ErSystemEgenskap(std::u16string_view navn)
{
    static constexpr std::array<std::u16string_view, 7> egne = {
        u"..RADIUS", u"..STORBUE", u"..GAVLO-FLAGG", u"..OBJTYPE", u"..ENHET", u"..ENHET-H", u"..ENHET-D"};
    for (std::u16string_view e : egne)
        if (UT_SammenlignI(navn, e) == 0)
            return true;
    // Names are tested with their dots, so every name of three dots or more counts as the
    // system's.
    return navn.starts_with(u"...");
}

// Level 2, RADIUS and 5.0 give "..RADIUS 5.0"; without a name the value stands alone, with no
// dots. The dots count towards the 49 characters of the name. navn and verdi must not be views
// into mal, which is cleared first. False means that the line came out empty.
bool LagEgenskapLinje(std::u16string& mal, size_t grense, int16_t niva, std::u16string_view navn,
                      std::u16string_view verdi)
{
    mal.clear();
    if (!navn.empty()) {
        mal.assign(static_cast<size_t>(std::max<int16_t>(niva, 0)), u'.');
        mal += navn;
        if (mal.size() > NAVN_GRENSE - 1)
            mal.resize(NAVN_GRENSE - 1);
    }
    if (!verdi.empty()) {
        if (!mal.empty())
            mal += u' ';
        mal += verdi;
    }
    if (grense == 0)
        mal.clear();
    else if (mal.size() > grense - 1)
        mal.resize(grense - 1);
    return !mal.empty();
}

// Activating goes up until a parent is already active. Deactivating goes up only through parents
// with exactly one child, counted whether active or not, so siblings are not hidden. Children are
// not touched.
void SetAktiv(CGMLEgenskap* element, bool aktiv, bool oppover)
{
    if (!element)
        return;
    const uint8_t ny = aktiv ? 1 : 0;
    element->Aktiv = ny;
    if (!oppover)
        return;
    auto* p = dynamic_cast<CGMLEgenskap*>(element->GetForelder());
    while (p && p->Aktiv != ny) {
        if (!aktiv && p->AntallUnderegenskaper() != 1)
            break;
        p->Aktiv = ny;
        p = dynamic_cast<CGMLEgenskap*>(p->GetForelder());
    }
}

// Adds to liste without clearing it. False means no current group, a point number outside 1 to the
// count, or an empty text; a text without "..." gives true and adds nothing.
bool LagPunktEgenskaper(CEgenskapListe& liste, CTirbo& base, int32_t pnr)
{
    LC_BGR bgr;
    if (!base.LC_GetCurBgr(&bgr) || bgr.lNr < 0 || pnr < 1 || pnr > base.LC_AntPkt())
        return false;
    const std::u16string tekst = base.LC_GetPi(pnr);
    if (tekst.empty())
        return false;
    const std::u16string_view s = tekst;
    const size_t n = s.size();
    constexpr size_t MAKS_NIVA = 9;
    // The last property read at each level. For "...A 1 ....B 2 ...C 3", B is placed under A
    // through slot 3, and C goes to the list. Levels above 9 share the last slot.
    std::array<CEgenskap*, MAKS_NIVA + 1> siste{};
    size_t i = s.find(u"...");
    while (i != std::u16string_view::npos) {
        size_t navnSlutt = i;
        while (navnSlutt < n && !UT_ErBlank(s[navnSlutt]))
            ++navnSlutt;
        const std::u16string_view navnMedPrikker = s.substr(i, navnSlutt - i);
        const auto niva = CTirbo::LN_GetNiva(navnMedPrikker);
        size_t k = navnSlutt;
        while (k < n && UT_ErBlank(s[k]))
            ++k;
        std::u16string verdi;
        size_t neste = std::u16string_view::npos;
        // The next name follows at once, so this one has no value.
        if (k < n && s[k] == u'.') {
            neste = k;
        } else if (k < n && s[k] == u'"') {
            const size_t q = s.find(u'"', k + 1);
            // A missing closing quote, as when the text was cut at its limit, lets the value run
            // to the end.
            if (q == std::u16string_view::npos) {
                verdi.assign(s.substr(k + 1));
                fjernBlankeHoyre(verdi);
            } else {
                verdi.assign(s.substr(k + 1, q - k - 1));
                const size_t p = s.find(u" ...", q + 1);
                neste = p == std::u16string_view::npos ? p : p + 1;
            }
        } else {
            const size_t p = s.find(u" ...", k);
            if (p != std::u16string_view::npos) {
                verdi.assign(s.substr(k, p - k));
                neste = p + 1;
            } else {
                // Only the last value ends at a comment mark; one followed by another name keeps
                // it.
                const size_t utrop = s.find(u'!', k);
                verdi.assign(s.substr(k, (utrop == std::u16string_view::npos ? n : utrop) - k));
            }
            fjernBlankeHoyre(verdi);
        }
        const std::u16string navn(navnMedPrikker.substr(static_cast<size_t>(niva)));
        auto e = std::make_unique<CEgenskap>(niva, EGENSKAP_PINFO, navn.c_str(), verdi.c_str());
        // Taken before the pointer is moved; the object itself stays where it is.
        CEgenskap* ny = e.get();
        // A deeper name without a parent one level up stays in the list, so
        // nothing read is lost.
        CEgenskap* forelder = niva > 3 ? siste[std::min<size_t>(static_cast<size_t>(niva) - 1, MAKS_NIVA)] : nullptr;
        if (forelder) {
            e->SetForelder(forelder);
            forelder->LeggTilUnderegenskap(std::move(e));
        } else {
            liste.push_back(std::move(e));
        }
        const size_t plass = std::min<size_t>(static_cast<size_t>(niva), MAKS_NIVA);
        siste[plass] = ny;
        // Deeper slots belong to an earlier branch. Without this, a level 5 name after B and C
        // above would be hung under B.
        for (size_t d = plass + 1; d <= MAKS_NIVA; ++d)
            siste[d] = nullptr;
        if (neste == std::u16string_view::npos)
            break;
        i = s.find(u"...", neste);
    }
    return true;
}

// Replaces the point's whole text, so an empty list writes an empty text.
bool SkrivPunktEgenskaper(const CEgenskapListe& liste, CTirbo& base, int32_t pnr)
{
    std::u16string tekst;
    for (const auto& e : liste)
        e->LagPunktTekst(tekst);
    return base.LC_PutPi(pnr, tekst);
}

// Starts at pos itself. On a miss pos becomes the list's size, also when it was larger.
bool FinnIListe(const CEgenskapListe& liste, uint64_t& pos, std::u16string_view navn,
                bool ignorerStorSmaa)
{
    for (uint64_t i = pos; i < liste.size(); ++i) {
        const std::u16string& n = liste[i]->GetNavn();
        if (ignorerStorSmaa ? UT_SammenlignI(n, navn) == 0 : n == navn) {
            pos = i;
            return true;
        }
    }
    pos = liste.size();
    return false;
}

void LeggTilIListe(CEgenskapListe& liste, std::unique_ptr<CEgenskap> egenskap)
{
    if (egenskap)
        liste.push_back(std::move(egenskap));
}

void SettInnIListe(CEgenskapListe& liste, std::unique_ptr<CEgenskap> egenskap, uint64_t pos)
{
    if (!egenskap)
        return;
    if (pos < liste.size())
        liste.insert(liste.begin() + static_cast<ptrdiff_t>(pos), std::move(egenskap));
    else
        liste.push_back(std::move(egenskap));
}

// Ownership passes to the caller, and later properties move down one place. A position past the
// end gives null.
std::unique_ptr<CEgenskap> TaUtAvListe(CEgenskapListe& liste, uint64_t pos)
{
    if (pos >= liste.size())
        return nullptr;
    std::unique_ptr<CEgenskap> e = std::move(liste[pos]);
    liste.erase(liste.begin() + static_cast<ptrdiff_t>(pos));
    return e;
}

// Destroys the property with its whole subtree; a position past the end does nothing.
void SlettIListe(CEgenskapListe& liste, uint64_t pos)
{
    if (pos < liste.size())
        liste.erase(liste.begin() + static_cast<ptrdiff_t>(pos));
}
