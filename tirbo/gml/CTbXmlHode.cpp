/*
 * Builds the property tree that describes the XML side of a data set: a root "XML" with six fixed
 * children made in the constructor. The root owns the whole tree; xmlns, schemaLocation and the
 * other child members point into it and are valid as long as xml is. It is filled piece by piece
 * through the adding and setting methods, or by LesFraHode from a file's header group.
 * navneromTabell finds namespaces by URI and keeps each to one entry.
 */
#include "CTbXmlHode.h"

#include <vector>

#include "CTirbo.h"
#include "CTirboDatagruppe.h"
#include "UT_Tekst.h"

namespace {

// The value without its quotes, at most maks characters.
std::u16string utenAnforselXmlHode(std::u16string_view verdi, size_t maks)
{
    std::vector<char16_t> buf(maks + 1, 0);
    // The limit counts the quotes too: with maks 9, a quoted "1" takes three of the nine. Longer
    // values are cut, and buf has one place more for the terminator.
    const std::u16string v(verdi.substr(0, maks));
    UT_KopierTekst(buf.data(), v.c_str(), buf.size());
    UT_SettAnforsel(buf.data(), u'F', buf.size());
    return buf.data();
}

CEgenskap* leggTil(CEgenskap* forelder, std::u16string_view navn, std::u16string_view verdi)
{
    auto e = std::make_unique<CEgenskap>(static_cast<int16_t>(forelder->GetNiva() + 1), navn, verdi);
    e->SetForelder(forelder);
    // Taken before the move, as e is null afterwards; the parent owns the child from then on.
    CEgenskap* p = e.get();
    forelder->LeggTilUnderegenskap(std::move(e));
    return p;
}

} // namespace

CTbXmlHode::CTbXmlHode(CTirbo* tirbo, int16_t niva, bool helEidGeo)
    : tirbo(tirbo), xml(std::make_unique<CEgenskap>(niva, u"XML", u"")), helEidGeoMerke(helEidGeo)
{
    xmlns = leggTil(xml.get(), u"xmlns", u"");
    schemaLocation = leggTil(xml.get(), u"schemaLocation", u"");
    datasettType = leggTil(xml.get(), u"DATASETT-TYPE", u"");
    typenavn = leggTil(xml.get(), u"TYPENAVN", u"");
    navnerom = leggTil(xml.get(), u"NAVNEROM", u"");
    // The this-> is needed because the parameter of the same name hides the member.
    this->helEidGeo = leggTil(xml.get(), u"HELEIDGEO", helEidGeo ? u"1" : u"0");
}

CTbXmlHode::~CTbXmlHode() = default;

bool CTbXmlHode::HarNavnerom(std::u16string_view uri) const
{
    return navneromTabell.contains(std::u16string(uri));
}

// The first prefix for a URI wins; a later one is ignored. A negative posisjon puts the entry
// last.
void CTbXmlHode::LeggTilNavnerom(std::u16string_view prefiks, std::u16string_view uri, int64_t posisjon)
{
    if (HarNavnerom(uri))
        return;
    auto e = std::make_unique<CEgenskap>(static_cast<int16_t>(xmlns->GetNiva() + 1), prefiks, uri);
    e->SetForelder(xmlns);
    navneromTabell.emplace(std::u16string(uri), e.get());
    const uint64_t pos = posisjon < 0 ? xmlns->AntallUnderegenskaper() : static_cast<uint64_t>(posisjon);
    xmlns->SettInnUnderegenskap(std::move(e), pos);
}

// NS goes in before XSD; LesFraHode relies on that order, taking them as child 0 and child 1.
void CTbXmlHode::LeggTilSkjema(std::u16string_view ns, std::u16string_view plassering, bool anforsel)
{
    CEgenskap* skjema = leggTil(schemaLocation, u"SKJEMA", u"");
    if (anforsel) {
        leggTil(skjema, u"NS", u'"' + std::u16string(ns) + u'"');
        leggTil(skjema, u"XSD", u'"' + std::u16string(plassering) + u'"');
    } else {
        leggTil(skjema, u"NS", ns);
        leggTil(skjema, u"XSD", plassering);
    }
}

// "a b c" stores the pair a, b, leaves c out and returns false. Empty text has no parts and
// returns true.
bool CTbXmlHode::LesSkjemaplassering(std::u16string_view tekst)
{
    std::vector<std::u16string_view> deler;
    size_t i = 0;
    auto skille = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (i < tekst.size()) {
        while (i < tekst.size() && skille(tekst[i]))
            ++i;
        size_t j = i;
        while (j < tekst.size() && !skille(tekst[j]))
            ++j;
        if (j > i)
            deler.push_back(tekst.substr(i, j - i));
        i = j;
    }
    for (size_t k = 0; k + 1 < deler.size(); k += 2)
        LeggTilSkjema(deler[k], deler[k + 1], true);
    return deler.size() % 2 == 0;
}

// False when group 0 of the file is not a header or has no XML property; the tree is unchanged by
// then. A child that is missing leaves the current value alone, while namespaces and schemas are
// added to those already there.
bool CTbXmlHode::LesFraHode(LC_FILADM* pFil)
{
    if (!pFil || !tirbo)
        return false;
    const LC_BGR hode{pFil, 0};
    if (tirbo->LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr) != L_HODE)
        return false;
    CGMLDatagruppe gruppe(tirbo);
    if (!gruppe.LesGruppe(false, false, false))
        return false;
    uint64_t pos = 0;
    if (!gruppe.FinnEgenskap(pos, u"XML", true))
        return false;
    CEgenskap* kilde = gruppe.GetEgenskap(pos);
    auto finn = [&](std::u16string_view navn) -> CEgenskap* {
        int32_t p = 0;
        return kilde->FinnUnderegenskap(p, navn, true) ? kilde->GetUnderegenskap(p) : nullptr;
    };
    if (CEgenskap* e = finn(u"xmlns")) {
        for (size_t i = 0; i < e->AntallUnderegenskaper(); ++i) {
            const CEgenskap* d = e->GetUnderegenskap(static_cast<int32_t>(i));
            LeggTilNavnerom(d->GetNavn(), utenAnforselXmlHode(d->GetVerdi(), 1023), -1);
        }
    }
    if (CEgenskap* e = finn(u"schemaLocation")) {
        for (size_t i = 0; i < e->AntallUnderegenskaper(); ++i) {
            const CEgenskap* s = e->GetUnderegenskap(static_cast<int32_t>(i));
            const CEgenskap* ns = s->GetUnderegenskap(0);
            const CEgenskap* xsd = s->GetUnderegenskap(1);
            // A schema entry lacking either child is still added, with an empty text in its place.
            LeggTilSkjema(ns ? utenAnforselXmlHode(ns->GetVerdi(), 1023) : u"",
                          xsd ? utenAnforselXmlHode(xsd->GetVerdi(), 1023) : u"", false);
        }
    }
    if (CEgenskap* e = finn(u"DATASETT-TYPE"))
        datasettType->SetVerdi(utenAnforselXmlHode(e->GetVerdi(), 69));
    if (CEgenskap* e = finn(u"NAVNEROM"))
        navnerom->SetVerdi(utenAnforselXmlHode(e->GetVerdi(), 1023));
    if (CEgenskap* e = finn(u"TYPENAVN")) {
        typenavn->SetVerdi(utenAnforselXmlHode(e->GetVerdi(), 69));
        // Any value other than "0" sets the mark, an empty one included.
        typenavnMerke = typenavn->GetVerdi() != u"0";
    }
    if (CEgenskap* e = finn(u"HELEIDGEO")) {
        helEidGeo->SetVerdi(utenAnforselXmlHode(e->GetVerdi(), 9));
        helEidGeoMerke = helEidGeo->GetVerdi() != u"0";
    }
    return true;
}

void CTbXmlHode::SettDatasettType(std::u16string_view tekst)
{
    datasettType->SetVerdi(std::u16string(tekst));
}

void CTbXmlHode::SettNavnerom(std::u16string_view tekst)
{
    navnerom->SetVerdi(std::u16string(tekst));
}

// Stored as text: "0" is what LesFraHode reads as false, and "1" counts as true.
void CTbXmlHode::SettTypenavn(bool verdi)
{
    typenavn->SetVerdi(verdi ? u"1" : u"0");
}
