// Attribute values between the model and ZOZO, both directions with the same
// value texts (JA/NEI, date and time digits, decimals from the type), and the
// date texts of the extract.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "CTirboDatagruppe.h"
#include "CZozoObjDef.h"
#include "FeatureMapper.h"
#include "FeatureMapperIntern.h"
#include "UT_Format.h"
#include "UT_Tall.h"
#include "UT_Tekst.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"

using gavlo::erKlasse;
using gavlo::smal;
using gavlo::typenavn;
using gavlo::vid;

namespace {

// Shown in place of a value that cannot be carried over to ZOZO. The text is longer than the
// single "*" that makeAttribute skips without a report, so the two are not confused.
constexpr char16_t kStjerner[] = u"**********";

// A format from the definition file is outside input: it is used only when it
// holds exactly one conversion of the value's kind (d, ld, lld for whole
// numbers, f for reals, s for texts) with flags, a width and a precision of
// at most three digits each, and otherwise only text and "%%".
bool gyldigFormat(std::u16string_view format, char16_t art)
{
    int konverteringer = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != u'%')
            continue;
        // From here i moves through one conversion and ends on its kind letter, so the loop's own
        // ++i continues just after it. "%%" leaves i on the second sign and is not counted.
        ++i;
        if (i < format.size() && format[i] == u'%')
            continue;
        while (i < format.size() && std::u16string_view(u"-+ #0").find(format[i]) != std::u16string_view::npos)
            ++i;
        auto siffer = [&]() {
            size_t n = 0;
            while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
                ++i;
                ++n;
            }
            return n;
        };
        if (siffer() > 3)
            return false;
        if (i < format.size() && format[i] == u'.') {
            ++i;
            if (siffer() > 3)
                return false;
        }
        size_t lengde = 0;
        while (i < format.size() && format[i] == u'l' && lengde < 2) {
            ++i;
            ++lengde;
        }
        if (i >= format.size() || format[i] != art || (lengde > 0 && art != u'd'))
            return false;
        ++konverteringer;
    }
    return konverteringer == 1;
}

// Zero is a real hour, minute or second but never a real month or day, so the limit depends on
// which kind of part is asked about.
bool erSett(int32_t del, bool tid)
{
    return tid ? del >= 0 : del > 0;
}

// The whole number of the characters from..til (1-based, both included).
int32_t delTall(std::u16string_view tekst, size_t fra, size_t til)
{
    if (fra > tekst.size())
        return 0;
    const std::u16string del(tekst.substr(fra - 1, til - fra + 1));
    int32_t v = 0;
    int16_t neste = 0;
    UT_LesLong(del.c_str(), 0, &neste, &v);
    return v;
}

// A text quoted as the extract quotes it loses only its own pair of quotes,
// so that quotes inside it come back.
std::u16string utenAnforsel(const std::u16string& verdi)
{
    // The first and last characters must be the same quote, and the size check keeps a lone quote
    // from counting as both. 'say "hi"' in single quotes comes back as say "hi" with the inner
    // pair intact. Everything else goes through the general quote removal, which works in place
    // and therefore gets a writable, zero-terminated copy.
    if (verdi.size() >= 2 && (verdi.front() == u'"' || verdi.front() == u'\'') && verdi.back() == verdi.front())
        return verdi.substr(1, verdi.size() - 2);
    std::vector<char16_t> buf(verdi.begin(), verdi.end());
    buf.push_back(0);
    UT_SettAnforsel(buf.data(), u'F', buf.size());
    return std::u16string(buf.data());
}

// Looks only at which characters occur, not at their order, and is true for an empty text. Callers
// that treat empty as "no value" test for that first.
bool bareTegn(std::u16string_view verdi, std::u16string_view lovlige)
{
    return std::all_of(verdi.begin(), verdi.end(),
                       [&](char16_t c) { return lovlige.find(c) != std::u16string_view::npos; });
}

// The name a type is compared by: its ZOZO name, or its name when that is empty.
std::u16string zozoNavn(const ZdiAttributeType* type)
{
    const std::string z = type->getZOZOName();
    return vid(z.empty() ? type->getName() : z);
}

// Linear search where the first match wins and null entries are passed over. A type whose name is
// empty never matches, so an empty search name cannot pick up a nameless type. The struct and
// object lookups compare ZOZO names; the default lookup compares plain names.
template <class Liste>
ZdiAttributeType* finnType(const Liste& typer, std::u16string_view navn, bool medZozoNavn)
{
    for (ZdiAttributeType* t : typer) {
        if (!t)
            continue;
        const std::u16string n = medZozoNavn ? zozoNavn(t) : vid(t->getName());
        if (!n.empty() && UT_SammenlignI(n, navn) == 0)
            return t;
    }
    return nullptr;
}

} // namespace

// ---- Model to ZOZO ----

void FeatureMapper::handleAttribute(const ZdiAttribute* attributt, int16_t niva, CEgenskapListe& liste)
{
    if (!attributt)
        return;
    if (erKlasse(attributt, ZdiListAttribute::classCode)) {
        const auto* l = static_cast<const ZdiListAttribute*>(attributt);
        for (int i = 0; i < l->numAttributes(); ++i)
            if (auto e = handleSingleAttribute(l->getAttribute(static_cast<uint32_t>(i)), niva))
                liste.push_back(std::move(e));
        return;
    }
    if (const auto* s = dynamic_cast<const ZdiSingleAttribute*>(attributt))
        if (auto e = handleSingleAttribute(s, niva))
            liste.push_back(std::move(e));
}

// Builds the "file: type: property line" text used in messages, for attributes with a type as well
// as those without. Only a string attribute shows its value. The object type comes from the
// feature being mapped and is "Ukjent" when there is none.
std::u16string FeatureMapper::undefinertTekst(const ZdiSingleAttribute* a, int16_t niva) const
{
    std::u16string linje;
    const std::u16string verdi = erKlasse(a, ZdiStringAttribute::classCode)
                                     ? vid(static_cast<const ZdiStringAttribute*>(a)->getValue())
                                     : std::u16string();
    LagEgenskapLinje(linje, 2048, niva, vid(a->getName()), verdi);
    const std::u16string type = m_feature && m_feature->getSpatialObjectType()
                                    ? typenavn(m_feature->getSpatialObjectType())
                                    : std::u16string(u"Ukjent");
    return UT_Fmt(u"%s: %s: %s", basisnavn(), type, linje);
}

// ok tells the caller whether the result may be used; an empty return alone would not do, since a
// format can give an empty text. It stays false both when no format is defined for the name and
// when gyldigFormat refuses it. Only the argument that belongs to art is read, so callers pass a
// dummy for the others.
std::u16string FeatureMapper::formatert(std::u16string_view navn, char16_t art, const std::u16string& tekst,
                                        int64_t heltall, double tall, bool& ok) const
{
    ok = false;
    std::u16string format;
    if (!m_objdef || !m_objdef->FinnFormatering(navn, format))
        return {};
    if (!gyldigFormat(format, art))
        return {};
    ok = true;
    switch (art) {
    case u'd':
        return UT_Fmt(format, static_cast<long long>(heltall));
    case u'f':
        return UT_Fmt(format, tall);
    default:
        return UT_Fmt(format, tekst);
    }
}

// Returns null only for a null attribute or for an untyped one while undefined properties are left
// out. In every other case a property comes back, even when its value had to be replaced by stars,
// so the user can see that something is there.
std::unique_ptr<CEgenskap> FeatureMapper::handleSingleAttribute(const ZdiSingleAttribute* a, int16_t niva)
{
    if (!a)
        return nullptr;
    const ZdiAttributeType* type = a->getAttributeType();
    std::u16string navn;
    if (type) {
        // The ZOZO name is preferred because makeAttribute finds the type again by the same name
        // on the way back.
        navn = zozoNavn(type);
    } else {
        const std::u16string beskrivelse = undefinertTekst(a, niva);
        if (m_omitUndefined) {
            melding(UT_Fmt(u"  Info: Utelater udefinert egenskap: %s", beskrivelse));
            return nullptr;
        }
        melding(UT_Fmt(u"  Info: Udefinert egenskap: %s", beskrivelse));
        navn = vid(a->getName());
    }
    auto e = std::make_unique<CEgenskap>(niva, navn, u"");
    auto feilFormat = [&](std::u16string_view hva, const std::u16string& verdi) {
        melding(UT_Fmt(u"  Info: Feil formatbeskrivelse for %s: %s: %s: %s %s - Brukes uten formatering", hva,
                       basisnavn(),
                       m_feature && m_feature->getSpatialObjectType() ? typenavn(m_feature->getSpatialObjectType())
                                                                       : std::u16string(u"Ukjent"),
                       navn, verdi));
    };
    // A value the ZOZO side cannot carry: the group is made read only, so that
    // it is never sent back without it.
    auto ikkeHandtert = [&](std::u16string_view hva, bool erFeil) {
        const std::u16string tekst =
            UT_Fmt(u"  %s: %s er ikke handtert! %s - gruppen settes skrivebeskyttet", erFeil ? u"Feil" : u"Advarsel",
                   hva, undefinertTekst(a, niva));
        if (erFeil)
            feil(tekst);
        else
            melding(tekst);
        // The reason is only stored here, because the attribute is converted before the group as a
        // whole is settled. It is put into effect elsewhere in the mapper. Only the error variant
        // goes through feil, which stops the sending; the warning variant lets the work continue.
        settVentendeGrunn(hva);
        e->SetVerdi(std::u16string(kStjerner));
    };
    bool ok = false;
    switch (a->type_code()) {
    case ZdiEnumAttribute::classCode:
        ikkeHandtert(u"EnumAttribute", false);
        break;
    case ZdiStructAttribute::classCode: {
        const auto* s = static_cast<const ZdiStructAttribute*>(a);
        CEgenskapListe under;
        // Members go one level below the struct and are collected in a list of their own first,
        // since handleAttribute may give several properties for a single member when that member
        // is a list.
        for (int i = 0; i < s->numAttributes(); ++i)
            handleAttribute(s->getAttribute(static_cast<uint32_t>(i)), static_cast<int16_t>(niva + 1), under);
        for (auto& u : under) {
            // The parent pointer has to be set before the move, as u is empty afterwards. It
            // points to the property itself on the heap, so it stays valid when e is returned.
            u->SetForelder(e.get());
            e->LeggTilUnderegenskap(std::move(u));
        }
        break;
    }
    case ZdiBoolAttribute::classCode:
        e->SetVerdi(std::u16string(static_cast<const ZdiBoolAttribute*>(a)->getValue() ? u"JA" : u"NEI"));
        break;
    case ZdiCharAttribute::classCode:
        e->SetVerdi(vid(std::string(1, static_cast<const ZdiCharAttribute*>(a)->getValue())));
        break;
    case ZdiIntegerAttribute::classCode:
    case ZdiInteger64Attribute::classCode: {
        const int64_t v = a->type_code() == ZdiIntegerAttribute::classCode
                              ? static_cast<const ZdiIntegerAttribute*>(a)->getValue()
                              : static_cast<const ZdiInteger64Attribute*>(a)->getValue();
        const std::u16string tekst = UT_Fmt(u"%lld", static_cast<long long>(v));
        std::u16string f = formatert(navn, u'd', {}, v, 0.0, ok);
        // formatert fails alike for a missing and for an unusable format. Only an entry that
        // exists in the definitions but was refused is worth a message; without an entry the plain
        // number is the normal result.
        if (!ok && m_objdef && m_objdef->GetFormatering().contains(navn))
            feilFormat(u"egenskap", tekst);
        e->SetVerdi(ok ? f : tekst);
        break;
    }
    case ZdiRealAttribute::classCode: {
        const double v = static_cast<const ZdiRealAttribute*>(a)->getValue();
        const int32_t desimaler = erKlasse(type, ZdiRealAttributeType::classCode)
                                      ? static_cast<const ZdiRealAttributeType*>(type)->getNumDecimals()
                                      : -1;
        if (desimaler >= 0) {
            // Formats in two steps: with two decimals the inner call turns "%%.%df" into "%.2f",
            // and the outer one turns 3.14159 into "3.14". The decimals of the type take
            // precedence, so a format in the definition file is not consulted here.
            e->SetVerdi(UT_Fmt(UT_Fmt(u"%%.%df", desimaler), v));
            break;
        }
        // Without decimals of the type the value goes out in the shortest
        // form that reads back to the same number.
        char buf[400];
        // Fixed notation keeps exponents out of the file: 0.1 becomes "0.1" and 1e20 is written
        // with all its digits. The longest finite double in this form needs fewer than 400
        // characters. Should the conversion fail, the text is empty.
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        const std::u16string tekst = vid(std::string(buf, r.ec == std::errc() ? r.ptr : buf));
        std::u16string f = formatert(navn, u'f', {}, 0, v, ok);
        if (!ok && m_objdef && m_objdef->GetFormatering().contains(navn))
            feilFormat(u"egenskap", tekst);
        e->SetVerdi(ok ? f : tekst);
        break;
    }
    case ZdiStringAttribute::classCode: {
        const std::u16string verdi = vid(static_cast<const ZdiStringAttribute*>(a)->getValue());
        if (type) {
            // A text that holds a double quote goes in single quotes.
            const char16_t q = verdi.find(u'"') != std::u16string::npos && verdi.find(u'\'') == std::u16string::npos
                                   ? u'\''
                                   : u'"';
            // An empty text stays without quotes. One that holds both kinds of quote goes in
            // double quotes; this still reads back, because utenAnforsel takes off just the outer
            // pair. Untyped strings below are written unquoted, and makeAttribute correspondingly
            // keeps their value untouched.
            e->SetVerdi(verdi.empty() ? verdi : q + verdi + q);
            break;
        }
        std::u16string f = formatert(navn, u's', verdi, 0, 0.0, ok);
        if (!ok && m_objdef && m_objdef->GetFormatering().contains(navn))
            feilFormat(u"udefinert egenskap", verdi);
        e->SetVerdi(ok ? f : verdi);
        break;
    }
    case ZdiCodeListAttribute::classCode: {
        const std::u16string verdi = vid(static_cast<const ZdiCodeListAttribute*>(a)->getValue());
        std::u16string f = formatert(navn, u's', verdi, 0, 0.0, ok);
        if (!ok && m_objdef && m_objdef->GetFormatering().contains(navn))
            feilFormat(u"CodeList egenskap", verdi);
        e->SetVerdi(ok ? f : verdi);
        break;
    }
    case ZdiWStringAttribute::classCode:
        ikkeHandtert(u"WStringAttribute", false);
        break;
    case ZdiTimeAttribute::classCode:
        e->SetVerdi(timeAttributeText(static_cast<const ZdiTimeAttribute*>(a)));
        break;
    case ZdiDateAttribute::classCode:
        e->SetVerdi(dateAttributeText(static_cast<const ZdiDateAttribute*>(a)));
        break;
    case ZdiDateTimeAttribute::classCode:
        e->SetVerdi(dateTimeAttributeText(static_cast<const ZdiDateTimeAttribute*>(a)));
        break;
    default:
        ikkeHandtert(UT_Fmt(u"Ukjent atributtype \"%s\"", vid(a->type_str())), true);
        break;
    }
    return e;
}

// Writes only as far as the parts are known without a gap: 2024, 3, 15 gives "20240315", a missing
// day gives "202403", and a missing month gives "2024" even when a day is set. A later digit pair
// would otherwise be read in the wrong position.
std::u16string FeatureMapper::dateAttributeText(const ZdiDateAttribute* dato)
{
    if (!dato)
        return {};
    const int32_t aar = dato->getYear(), mnd = dato->getMonth(), dag = dato->getDay();
    if (erSett(dag, false) && erSett(mnd, false))
        return UT_Fmt(u"%4d%02d%02d", aar, mnd, dag);
    if (!erSett(mnd, false))
        return UT_Fmt(u"%4d", aar);
    return UT_Fmt(u"%4d%02d", aar, mnd);
}

// Midnight gives "000000" because zero counts as set, while a negative part counts as missing.
// Hour 9, minute 5 and no second gives "0905"; without a minute a known second is dropped and only
// "09" is written.
std::u16string FeatureMapper::timeAttributeText(const ZdiTimeAttribute* tid)
{
    if (!tid)
        return {};
    const int32_t t = tid->getHour(), m = tid->getMinute(), s = tid->getSecond();
    if (erSett(s, true) && erSett(m, true))
        return UT_Fmt(u"%02d%02d%02d", t, m, s);
    if (!erSett(m, true))
        return UT_Fmt(u"%02d", t);
    return UT_Fmt(u"%02d%02d", t, m);
}

// Each return needs all the parts before it, so the tests run from the fullest form to the
// shortest. 2024-03-15 with hour 9, no minute and second 30 gives "2024031509". No time is written
// unless both month and day are known.
std::u16string FeatureMapper::dateTimeAttributeText(const ZdiDateTimeAttribute* dt)
{
    if (!dt)
        return {};
    const int32_t aar = dt->getYear(), mnd = dt->getMonth(), dag = dt->getDay();
    const int32_t t = dt->getHour(), m = dt->getMinute(), s = dt->getSec();
    const bool harDag = erSett(mnd, false) && erSett(dag, false);
    if (harDag && erSett(t, true) && erSett(m, true) && erSett(s, true))
        return UT_Fmt(u"%4d%02d%02d%02d%02d%02d", aar, mnd, dag, t, m, s);
    if (harDag && erSett(t, true) && erSett(m, true))
        return UT_Fmt(u"%4d%02d%02d%02d%02d", aar, mnd, dag, t, m);
    if (harDag && erSett(t, true))
        return UT_Fmt(u"%4d%02d%02d%02d", aar, mnd, dag, t);
    if (harDag)
        return UT_Fmt(u"%4d%02d%02d", aar, mnd, dag);
    if (!erSett(mnd, false))
        return UT_Fmt(u"%4d", aar);
    return UT_Fmt(u"%4d%02d", aar, mnd);
}

// ---- ZOZO to model ----

void FeatureMapper::reportAttributeError(std::u16string_view tekst, const CEgenskap& egenskap)
{
    std::u16string linje;
    LagEgenskapLinje(linje, 2048, egenskap.GetNiva(), egenskap.GetNavn(), egenskap.GetVerdi());
    melding(UT_Fmt(u"(%s) %s: \"%s\"", navnelinje(), tekst, linje));
}

ZdiAttributeType* FeatureMapper::findAttributeTypeByZozoName(const ZdiSpatialObjectType* type,
                                                             std::u16string_view navn) const
{
    return type ? finnType(type->attribute_types(), navn, true) : nullptr;
}

// Static because it needs nothing but the struct type. Names are compared in the same way as for
// attributes directly on an object, so a struct member may also have a ZOZO name of its own.
ZdiAttributeType* FeatureMapper::findStructMemberType(const ZdiStructAttributeType* type, std::u16string_view navn)
{
    return type ? finnType(type->attribute_types(), navn, true) : nullptr;
}

ZdiAttributeType* FeatureMapper::findDefaultAttributeType(std::u16string_view navn) const
{
    return m_attributeTypes ? finnType(m_attributeTypes->default_attribute_types(), navn, false) : nullptr;
}

// Compares by the name of the attribute's type and skips attributes without a type. Undefined
// properties are therefore never found here, and readGroupAttributes adds them without a check for
// duplicates.
ZdiAttribute* FeatureMapper::findAttributeByName(const ZdiGeoObject* objekt, std::u16string_view navn)
{
    if (!objekt)
        return nullptr;
    for (int i = 0; i < objekt->numAttributes(); ++i) {
        ZdiAttribute* a = objekt->getAttribute(static_cast<uint32_t>(i));
        const ZdiAttributeType* t = a ? a->getAttributeType() : nullptr;
        if (!t)
            continue;
        const std::u16string n = vid(t->getName());
        if (!n.empty() && UT_SammenlignI(n, navn) == 0)
            return a;
    }
    return nullptr;
}

// Serves both dates and date-times. It never stops the conversion: it reports, sets errorFlag and
// goes on, so one value can give several reports and the caller still builds its attribute.
void FeatureMapper::checkDateValue(const CEgenskap& egenskap)
{
    const std::u16string verdi = egenskap.GetVerdi().substr(0, 29);
    auto rapport = [&](const std::u16string& tekst) {
        reportAttributeError(tekst.substr(0, 99), egenskap);
        errorFlag = true;
    };
    if (!bareTegn(verdi, u"0123456789"))
        rapport(u"Feil: Ulovlig tegn i dato");
    // fra and til are 1-based positions in YYYYMMDDhhmmss. A part is checked only when the text is
    // longer than lengre, meaning that its last digit is present, so a shortened date is not
    // blamed for what it leaves out.
    struct Del {
        size_t fra, til, lengre;
        const char16_t* navn;
        bool (*ulovlig)(int32_t);
    };
    static constexpr Del deler[] = {
        {13, 14, 13, u"sekund", [](int32_t v) { return v >= 60; }},
        {11, 12, 11, u"minutt", [](int32_t v) { return v >= 60; }},
        {9, 10, 9, u"time", [](int32_t v) { return v > 24; }},
        {7, 8, 7, u"dag", [](int32_t v) { return v < 1 || v > 31; }},
        {5, 6, 5, u"måned", [](int32_t v) { return v < 1 || v > 12; }},
        {1, 4, 3, u"år", [](int32_t v) { return v > 3000; }},
    };
    // For "202413" the second, minute, hour and day are skipped as the text has six characters.
    // The month reads 13 and is reported, and the year 2024 passes.
    for (const Del& d : deler) {
        if (verdi.size() <= d.lengre)
            continue;
        if (d.ulovlig(delTall(verdi, d.fra, d.til)))
            rapport(UT_Fmt(u"Feil: Ulovlig verdi \"%s\" for %s", verdi.substr(d.fra - 1, d.til - d.fra + 1), d.navn));
    }
}

// Finds the type in one of three ways: among the object's attributes, from the parent list or
// struct, or among the defaults when both are null. Null does not always mean an error: "*" and,
// for most types, an empty value simply give no attribute. Real errors also set errorFlag. The
// caller takes over the returned object and must add or delete it.
ZdiAttribute* FeatureMapper::makeAttribute(const CEgenskap& e, ZdiSpatialObject* objekt, ZdiAttributeType* forelder)
{
    const std::u16string& verdi = e.GetVerdi();
    if (verdi == u"*")
        return nullptr;
    // Two ways to report: feilAttributt gives the value up and returns null, whereas meld lets the
    // conversion continue with what could be read. Both set errorFlag, so an attribute made after
    // meld still keeps the caller from sending.
    auto feilAttributt = [&](std::u16string_view tekst) -> ZdiAttribute* {
        reportAttributeError(tekst, e);
        errorFlag = true;
        return nullptr;
    };
    auto meld = [&](std::u16string_view tekst) {
        reportAttributeError(tekst, e);
        errorFlag = true;
    };

    ZdiAttributeType* type = nullptr;
    if (objekt) {
        type = findAttributeTypeByZozoName(objekt->getSpatialObjectType(), e.GetNavn());
    } else if (forelder) {
        // A list type takes its element type whatever the property is called, since the name has
        // already been matched to the list itself. A struct must look the name up among its
        // members.
        if (erKlasse(forelder, ZdiListAttributeType::classCode))
            type = static_cast<ZdiListAttributeType*>(forelder)->getAttributeType();
        else if (erKlasse(forelder, ZdiStructAttributeType::classCode))
            type = findStructMemberType(static_cast<ZdiStructAttributeType*>(forelder), e.GetNavn());
    } else {
        type = findDefaultAttributeType(e.GetNavn());
    }

    if (!type) {
        // The setting works differently here than in the extract: there an undefined property is
        // left out with an info message, here an unknown name is an error that stops the sending.
        if (m_omitUndefined)
            return feilAttributt(u"Feil: Ulovlig egenskapsnavn");
        if (e.AntallUnderegenskaper() == 0)
            return new ZdiStringAttribute(smal(e.GetNavn()), nullptr, smal(verdi));
        auto* s = new ZdiStructAttribute(smal(e.GetNavn()), nullptr);
        // With both object and parent null, the members are looked up among the default types, so
        // a member of an undefined struct can still get a type.
        for (size_t i = 0; i < e.AntallUnderegenskaper(); ++i)
            if (ZdiAttribute* m = makeAttribute(*e.GetUnderegenskap(static_cast<int32_t>(i)), nullptr, nullptr))
                s->addAttribute(m);
        return s;
    }

    const int64_t kode = type->type_code();
    // Lists are let through along with structs because a list may have structs as elements. The
    // same property then goes on to the element type, where this test applies again and refuses
    // sub-properties under a simple type.
    if (e.AntallUnderegenskaper() > 0 && kode != ZdiStructAttributeType::classCode &&
        kode != ZdiListAttributeType::classCode)
        return feilAttributt(u"Feil: Ukjent kompaktifisering eller blanding av kompaktifiserte og ikke "
                             u"kompaktifiserte egenskaper, overser");
    const std::string navn = type->getName();
    switch (kode) {
    case ZdiListAttributeType::classCode: {
        // One line gives a list with one element; lines with the same name are joined later by
        // readGroupAttributes. The cast refuses an element that is itself a list, and the failed
        // element is deleted here because nobody else has it.
        ZdiAttribute* element = makeAttribute(e, nullptr, type);
        auto* enkel = dynamic_cast<ZdiSingleAttribute*>(element);
        if (!enkel) {
            delete element;
            return nullptr;
        }
        auto* liste = new ZdiListAttribute(navn, type);
        liste->addAttribute(enkel);
        return liste;
    }
    case ZdiBoolAttributeType::classCode: {
        if (verdi.empty())
            return nullptr;
        const std::u16string stor = UT_StoreBokstaverStreng(std::u16string_view(verdi).substr(0, 9));
        if (stor == u"JA")
            return new ZdiBoolAttribute(navn, type, true);
        if (stor == u"NEI")
            return new ZdiBoolAttribute(navn, type, false);
        return feilAttributt(u"Feil: Ulovlig verdi i bool-egenskap. (Bare JA/NEI er lovlig)");
    }
    case ZdiTimeAttributeType::classCode:
        return feilAttributt(u"Feil: Mangler handtering av TimeAttribute, kan ikke lagre");
    case ZdiEnumAttributeType::classCode:
        return feilAttributt(u"Feil: Mangler handtering av EnumAttribute, kan ikke lagre");
    case ZdiStructAttributeType::classCode: {
        // A defined struct has its content in sub-properties only. A value directly on it means
        // that a compact line was not split up, or that the two forms were mixed.
        if (!verdi.empty())
            return feilAttributt(u"Feil: Ukjent kompaktifisering eller blanding av kompaktifiserte og ikke "
                                 u"kompaktifiserte egenskaper, overser");
        auto* s = new ZdiStructAttribute(navn, type);
        for (size_t i = 0; i < e.AntallUnderegenskaper(); ++i)
            if (ZdiAttribute* m = makeAttribute(*e.GetUnderegenskap(static_cast<int32_t>(i)), nullptr, type))
                s->addAttribute(m);
        // A struct whose members all came out as null is dropped, so the object does not get an
        // empty shell.
        if (s->numAttributes() == 0) {
            delete s;
            return nullptr;
        }
        return s;
    }
    case ZdiCharAttributeType::classCode: {
        if (verdi.empty())
            return nullptr;
        if (verdi.size() > 1)
            meld(u"Feil: For mange tegn i char-egenskap");
        return new ZdiCharAttribute(navn, type, smal(verdi.substr(0, 1))[0]);
    }
    case ZdiDateAttributeType::classCode: {
        if (verdi.empty())
            return nullptr;
        if (verdi.size() > 8)
            meld(u"Feil: For mange siffer i dato");
        checkDateValue(e);
        auto* d = new ZdiDateAttribute(navn, type, 0);
        // The size tests follow those in checkDateValue: a part is set only when all its digits
        // are there. "202403" sets year and month but not the day.
        if (verdi.size() > 3)
            d->setYear(delTall(verdi, 1, 4));
        if (verdi.size() > 5)
            d->setMonth(delTall(verdi, 5, 6));
        if (verdi.size() > 7)
            d->setDay(delTall(verdi, 7, 8));
        return d;
    }
    case ZdiIntegerAttributeType::classCode:
    case ZdiInteger64AttributeType::classCode: {
        if (verdi.empty())
            return nullptr;
        if (!bareTegn(verdi, u"-0123456789"))
            meld(u"Feil: Ulovlig tegn i heltall");
        int16_t neste = 0;
        if (kode == ZdiIntegerAttributeType::classCode) {
            int32_t v = 0;
            UT_LesLong(verdi.c_str(), 0, &neste, &v);
            return new ZdiIntegerAttribute(navn, type, v);
        }
        int64_t v = 0;
        UT_LesHeltall64(verdi.c_str(), 0, &neste, &v);
        return new ZdiInteger64Attribute(navn, type, v);
    }
    case ZdiRealAttributeType::classCode: {
        if (verdi.empty())
            return nullptr;
        if (!bareTegn(verdi, u"-0123456789.dDeE"))
            meld(u"Feil: Ulovlig tegn i desimaltall");
        // Read exactly: a real written in its shortest form comes back the same.
        std::string t = smal(verdi);
        // The exponent may be written with d or D, which from_chars does not know. "1.5D3" becomes
        // "1.5e3" and is read as 1500. The parse must also use up the whole text, so "1.5.2" is
        // reported even though its characters are all allowed.
        std::replace(t.begin(), t.end(), 'd', 'e');
        std::replace(t.begin(), t.end(), 'D', 'e');
        double v = 0.0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size())
            meld(u"Feil: Ulovlig verdi for desimaltall");
        return new ZdiRealAttribute(navn, type, v);
    }
    case ZdiStringAttributeType::classCode:
    case ZdiCodeListAttributeType::classCode: {
        // Never cut: a text of any length comes back whole.
        const std::u16string v = utenAnforsel(verdi);
        // The test comes after the quotes are removed, so a quoted empty text ("") counts as no
        // value, just like an empty one.
        if (v.empty())
            return nullptr;
        if (kode == ZdiCodeListAttributeType::classCode)
            return new ZdiCodeListAttribute(navn, type, smal(v));
        return new ZdiStringAttribute(navn, type, smal(v));
    }
    case ZdiWStringAttributeType::classCode:
        return feilAttributt(u"Feil: Mangler handtering av WStringAttribute, kan ikke lagre");
    case ZdiDateTimeAttributeType::classCode: {
        if (verdi.empty())
            return nullptr;
        if (verdi.size() > 14)
            meld(u"Feil: For mange siffer i datotid");
        checkDateValue(e);
        // Starts as unknown and is then filled completely by setDateTimeFromText, so "2024" is
        // stored as 1 January 2024 at 00:00:00.
        auto* d = new ZdiDateTimeAttribute(navn, type, ZdiDateTimeAttribute::unknown);
        setDateTimeFromText(verdi, d);
        return d;
    }
    default:
        return feilAttributt(u"Feil: Ukjent egenskapstype, kan ikke lagre");
    }
}

void FeatureMapper::readGroupAttributes(ZdiSpatialObject* objekt)
{
    if (!objekt)
        return;
    CTirboDatagruppe gruppe(&m_base);
    gruppe.LesEgenskaper(true, true, true);
    // Must come before the loop, since makeAttribute refuses a struct property that still has a
    // value of its own.
    if (m_objdef)
        m_objdef->DekompaktifiserDatagruppe(&gruppe);
    for (size_t i = 0; i < gruppe.AntallEgenskaper(); ++i) {
        const CEgenskap& e = *gruppe.GetEgenskap(i);
        ZdiAttribute* ny = makeAttribute(e, objekt, nullptr);
        if (!ny)
            continue;
        const ZdiAttributeType* type = ny->getAttributeType();
        if (!type) {
            objekt->addAttribute(ny);
            continue;
        }
        // Searches by the type's plain name, not its ZOZO name, because that is what
        // findAttributeByName compares with.
        ZdiAttribute* finnes = findAttributeByName(objekt, vid(type->getName()));
        if (erKlasse(ny, ZdiListAttribute::classCode)) {
            auto* liste = static_cast<ZdiListAttribute*>(ny);
            if (erKlasse(finnes, ZdiListAttribute::classCode) && liste->numAttributes() > 0) {
                // The repeated line joins the list of the first one.
                ZdiSingleAttribute* forste = liste->getAttribute(0);
                // The element is taken out of the temporary list before that list is deleted, so
                // that it belongs to the list already on the object alone. Three lines A, B and C
                // of one list property give [A], then [A, B], then [A, B, C].
                liste->attributes().erase(liste->attributes().begin());
                static_cast<ZdiListAttribute*>(finnes)->addAttribute(forste);
                delete liste;
            } else if (!finnes) {
                objekt->addAttribute(liste);
            } else {
                // Each path through the loop either hands ny to the object or deletes it. The
                // first value is kept when a non-list property is repeated, and the group is
                // reported.
                delete liste;
                reportAttributeError(u"Feil: Multippel egenskap er ikke definert som liste", e);
                errorFlag = true;
            }
            continue;
        }
        if (finnes) {
            delete ny;
            reportAttributeError(u"Feil: Multippel egenskap er ikke definert som liste", e);
            errorFlag = true;
            continue;
        }
        objekt->addAttribute(ny);
    }
}

// ---- Date texts ----

void setDateTimeFromText(std::u16string_view tekst, ZdiDateTimeAttribute* datotid)
{
    if (!datotid)
        return;
    const std::u16string_view t = tekst.substr(0, 29);
    auto del = [&](size_t fra, size_t til, int32_t standard) {
        return t.size() >= til ? delTall(t, fra, til) : standard;
    };
    datotid->setDateTime(del(1, 4, 1000), del(5, 6, 1), del(7, 8, 1), del(9, 10, 0), del(11, 12, 0), del(13, 14, 0));
}

// Uses the same rules for missing parts as setDateTimeFromText, but gives a readable text:
// "202403150930" becomes "2024-03-15 09:30:00", and an empty text gives "1000-01-01 00:00:00".
std::u16string formatDateText(std::u16string_view tekst)
{
    const std::u16string_view t = tekst.substr(0, 29);
    auto del = [&](size_t fra, size_t til, int32_t standard) {
        return t.size() >= til ? delTall(t, fra, til) : standard;
    };
    return UT_Fmt(u"%4d-%02d-%02d %02d:%02d:%02d", del(1, 4, 1000), del(5, 6, 1), del(7, 8, 1), del(9, 10, 0),
                  del(11, 12, 0), del(13, 14, 0));
}
