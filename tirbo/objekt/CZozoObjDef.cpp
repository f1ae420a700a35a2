/*
 * Turns compact attribute values into sub-attributes and back, by rules read from a text file into
 * two maps. LesDef empties both maps and sends each line to one of the two rule parsers, depending
 * on the section it stands in. Expansion and compaction then look up the same rule by the
 * attribute's name, so without a loaded rule an attribute keeps its value. The group and list
 * variants only loop over the single-attribute methods, which change the attributes in place and
 * leave the catalogue as it is.
 */
#include "CZozoObjDef.h"

#include <cstdio>
#include <memory>

#include "CTirboDatagruppe.h"
#include "UT_Fil.h"
#include "UT_Tekst.h"

namespace {

constexpr int16_t ORD_GRENSE = 200;
constexpr int16_t HODE_GRENSE = 81;
// The value limits count a terminator: 512 lets 511 characters be read, 200 lets 199 be written.
constexpr size_t VERDI_LES_GRENSE = 512;
constexpr int16_t VERDI_ORD_GRENSE = 81;
constexpr size_t VERDI_SKRIV_GRENSE = 200;

std::u16string utenPunktum(std::u16string_view s)
{
    // "..VEG" gives "VEG"; a word of dots alone gives an empty name, which the rule parsers test
    // for in a rule's first word.
    const size_t p = s.find_first_not_of(u'.');
    return std::u16string(p == std::u16string_view::npos ? std::u16string_view() : s.substr(p));
}

// A value that would not come back as one word when the compact value is
// expanded again: empty, or holding a separator or a leading quote.
std::u16string somOrd(const std::u16string& v)
{
    // The text Stor vei is written as "Stor vei", and an empty value as a pair of quotes, so that
    // it still takes up its place among the words.
    bool sitat = v.empty() || v.front() == u'"' || v.front() == u'\'';
    for (char16_t c : v)
        if (UT_ErBlank(c) || c == u',' || c == u';')
            sitat = true;
    if (!sitat || v.find(u'"') != std::u16string::npos)
        return v;
    return u'"' + v + u'"';
}

} // namespace

CZozoObjDef::CZozoObjDef() = default;

CZozoObjDef::~CZozoObjDef() = default;

void CZozoObjDef::Tom()
{
    Kompaktifisering.clear();
    Formatering.clear();
}

bool CZozoObjDef::LesDef(std::u16string_view sti)
{
    // Emptied before the file is opened, so a failed open leaves an empty catalogue and not the
    // former rules.
    Tom();
    const std::u16string s(sti);
    int16_t feil = 0;
    std::FILE* fil = UT_OpenFile(s.c_str(), u"def", 0, 1, &feil);
    if (!fil)
        return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> vakt(fil, &std::fclose);
    enum { INGEN, FORMAT, KOMPAKT } seksjon = INGEN;
    std::vector<char16_t> linje(2049);
    while (UT_LesLinjePause(fil, 2048, linje.data()) == 0) {
        const char16_t* l = linje.data();
        const std::u16string_view v(l);
        if (seksjon != INGEN && v.starts_with(u"..")) {
            if (seksjon == FORMAT)
                LesFormatRegel(l);
            else
                LesKompaktRegel(l);
            continue;
        }
        // A line without two leading dots ends the section. Outside a section, a line that is not
        // one of the two headings is read as a compaction rule, so a file without headings works
        // too.
        seksjon = INGEN;
        char16_t ord[HODE_GRENSE] = {};
        UT_HentOrd(l, 0, nullptr, HODE_GRENSE, ord);
        if (UT_SammenlignI(ord, u".FORMATERING") == 0)
            seksjon = FORMAT;
        else if (UT_SammenlignI(ord, u".KOMPAKTIFISERING") == 0)
            seksjon = KOMPAKT;
        else
            LesKompaktRegel(l);
    }
    return true;
}

void CZozoObjDef::LesFormatRegel(const char16_t* linje)
{
    char16_t ord[ORD_GRENSE] = {};
    int16_t neste = 0;
    UT_HentOrd(linje, 0, &neste, ORD_GRENSE, ord);
    const std::u16string navn = utenPunktum(ord);
    char16_t format[ORD_GRENSE] = {};
    UT_HentFelt(linje, neste, nullptr, ORD_GRENSE, format);
    // emplace keeps the first rule when a name comes twice. The name keeps its case here, and
    // FinnFormatering must be given it the same way.
    if (!navn.empty())
        Formatering.emplace(navn, format);
}

void CZozoObjDef::LesKompaktRegel(const char16_t* linje)
{
    char16_t ord[ORD_GRENSE] = {};
    int16_t neste = 0;
    UT_HentOrd(linje, 0, &neste, ORD_GRENSE, ord);
    // Compaction names are stored in upper case, and the lookups compare them exactly.
    const std::u16string navn = UT_StoreBokstaverStreng(utenPunktum(ord));
    if (navn.empty())
        return;
    std::vector<std::u16string> under;
    for (;;) {
        const int16_t start = neste;
        if (UT_HentOrd(linje, start, &neste, ORD_GRENSE, ord) == 0)
            break;
        std::u16string_view o(ord);
        // A name may stand in angle brackets: "<..GATE>" gives GATE. Without the closing bracket
        // the rest of the word is taken.
        if (o.starts_with(u'<')) {
            o.remove_prefix(1);
            o = o.substr(0, o.find(u'>'));
        }
        under.push_back(UT_StoreBokstaverStreng(utenPunktum(o)));
        // Ends the loop if the position did not advance, which would otherwise read the same word
        // for ever.
        if (neste <= start)
            break;
    }
    Kompaktifisering.emplace(navn, std::move(under));
}

bool CZozoObjDef::FinnFormatering(std::u16string_view navn, std::u16string& format) const
{
    const auto it = Formatering.find(std::u16string(navn));
    if (it == Formatering.end())
        return false;
    format = it->second;
    return true;
}

void CZozoObjDef::DekompaktifiserEgenskap(CEgenskap* a) const
{
    if (!a)
        return;
    // An attribute that has sub-attributes counts as expanded, so only its children are tried and
    // a second call does not add them twice.
    if (a->AntallUnderegenskaper() > 0) {
        for (size_t i = 0; i < a->AntallUnderegenskaper(); ++i)
            DekompaktifiserEgenskap(a->GetUnderegenskap(static_cast<int32_t>(i)));
        return;
    }
    const auto regel = Kompaktifisering.find(a->GetNavn());
    if (regel == Kompaktifisering.end())
        return;
    const std::u16string verdi = a->GetVerdi().substr(0, VERDI_LES_GRENSE - 1);
    // The new sub-attributes are made of the same kind as their parent.
    auto* gml = dynamic_cast<CGMLEgenskap*>(a);
    const auto niva = static_cast<int16_t>(a->GetNiva() + 1);
    char16_t ord[VERDI_ORD_GRENSE] = {};
    int16_t neste = 0;
    // Words and names are paired by position: with the rule A, B, C the value "1 * 3" gives A = 1
    // and C = 3, the star only holding the place of B. A short value leaves the last names without
    // a sub-attribute.
    for (const std::u16string& navn : regel->second) {
        if (UT_HentOrd(verdi.c_str(), neste, &neste, VERDI_ORD_GRENSE, ord) == 0)
            break;
        if (std::u16string_view(ord) == u"*")
            continue;
        std::unique_ptr<CEgenskap> u;
        if (gml) {
            auto g = std::make_unique<CGMLEgenskap>(niva, navn, ord);
            g->Aktiv = 1;
            u = std::move(g);
        } else {
            u = std::make_unique<CEgenskap>(niva, EGENSKAP_GINFO, navn.c_str(), ord);
        }
        u->SetForelder(a);
        a->LeggTilUnderegenskap(std::move(u));
    }
    // The value is cleared only when every word found a name; with the rule A, B the value "1 2 3"
    // stays beside the new A and B.
    if (UT_HentOrd(verdi.c_str(), neste, nullptr, VERDI_ORD_GRENSE, ord) == 0)
        a->SetVerdi(u"");
}

void CZozoObjDef::DekompaktifiserDatagruppe(CTirboDatagruppe* gruppe) const
{
    if (!gruppe)
        return;
    for (auto& e : gruppe->GetEgenskaper())
        DekompaktifiserEgenskap(e.get());
}

void CZozoObjDef::DekompaktifiserListe(CEgenskapListe& liste) const
{
    for (auto& e : liste)
        DekompaktifiserEgenskap(e.get());
}

void CZozoObjDef::KompaktifiserEgenskap(CEgenskap* a) const
{
    if (!a || a->AntallUnderegenskaper() == 0)
        return;
    // An attribute with a rule is compacted itself, without going down into its children; only one
    // without a rule passes the call on.
    const auto regel = Kompaktifisering.find(a->GetNavn());
    if (regel == Kompaktifisering.end()) {
        for (size_t i = 0; i < a->AntallUnderegenskaper(); ++i)
            KompaktifiserEgenskap(a->GetUnderegenskap(static_cast<int32_t>(i)));
        return;
    }
    std::u16string verdi;
    auto leggTil = [&](const std::u16string& v) {
        if (!verdi.empty())
            verdi += u' ';
        verdi += v;
    };
    // Used sub-attributes are deleted along the way, so the count tells whether anything remains.
    // With the rule A, B, C, A = 1 and C = 3 give "1 * 3", while A = 1 alone gives "1" with no
    // stars after it. Sub-attributes the rule does not name stay.
    for (const std::u16string& navn : regel->second) {
        int32_t pos = 0;
        if (a->FinnUnderegenskap(pos, navn, true)) {
            leggTil(somOrd(a->GetUnderegenskap(pos)->GetVerdi()));
            a->SlettUnderegenskap(pos);
        } else if (a->AntallUnderegenskaper() > 0) {
            leggTil(u"*");
        }
    }
    if (verdi.size() > VERDI_SKRIV_GRENSE - 1)
        verdi.resize(VERDI_SKRIV_GRENSE - 1);
    a->SetVerdi(verdi);
}

void CZozoObjDef::KompaktifiserDatagruppe(CTirboDatagruppe* gruppe) const
{
    if (!gruppe)
        return;
    for (auto& e : gruppe->GetEgenskaper())
        KompaktifiserEgenskap(e.get());
}

void CZozoObjDef::KompaktifiserListe(CEgenskapListe& liste) const
{
    for (auto& e : liste)
        KompaktifiserEgenskap(e.get());
}
