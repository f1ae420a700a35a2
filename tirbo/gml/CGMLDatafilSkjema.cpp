// The schema model of a GML data file: feature and attribute templates built
// from the application schema's grammar, and the merge of a group into its
// template so that it is written in schema order with the schema's names.
#include <cctype>
#include <cstring>

#include <pugixml.hpp>
#include <xercesc/framework/XMLGrammarPool.hpp>
#include <xercesc/framework/psvi/XSAnnotation.hpp>
#include <xercesc/framework/psvi/XSComplexTypeDefinition.hpp>
#include <xercesc/framework/psvi/XSElementDeclaration.hpp>
#include <xercesc/framework/psvi/XSModel.hpp>
#include <xercesc/framework/psvi/XSModelGroup.hpp>
#include <xercesc/framework/psvi/XSNamedMap.hpp>
#include <xercesc/framework/psvi/XSParticle.hpp>
#include <xercesc/framework/psvi/XSSimpleTypeDefinition.hpp>
#include <xercesc/framework/psvi/XSTypeDefinition.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/util/StringPool.hpp>

#include "CGMLDatafil.h"
#include "CTbSkjemaHandler.h"
#include "CTbXmlHode.h"
#include "CTirboDatagruppe.h"
#include "CTirboGeometri.h"
#include "CTirboGeometriFlate.h"
#include "CTirboUnntak.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"
#include "TbXerces.h"

namespace xu = xercesc;

namespace {

constexpr std::u16string_view NS_GML32 = u"http://www.opengis.net/gml/3.2";
// A property at level 20 passes SjekkNiva and one at level 21 makes it throw. Levels start at 2,
// for the properties that stand directly in a group.
constexpr int16_t MAKS_NIVA = 20;

// Equality that ignores case for ASCII letters and compares all other characters as they are:
// "Navn" equals "navn", but "Høyde" and "HØYDE" differ, since ø and Ø are above 127 and are not
// folded. Names read from data are matched with the schema's this way.
bool likI(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x < 128)
            x = static_cast<char16_t>(std::tolower(x));
        if (y < 128)
            y = static_cast<char16_t>(std::tolower(y));
        if (x != y)
            return false;
    }
    return true;
}

// The comparison is exact and sees the local name without its namespace. A named type that
// restricts string comes in under its own name and so gets GML_VERDITYPE_ANNEN, as do the numeric
// types.
int32_t verdiType(std::u16string_view typeNavn)
{
    if (typeNavn == u"boolean")
        return GML_VERDITYPE_BOOLSK;
    if (typeNavn == u"string")
        return GML_VERDITYPE_STRENG;
    if (typeNavn == u"date")
        return GML_VERDITYPE_DATO;
    if (typeNavn == u"dateTime")
        return GML_VERDITYPE_DATOTID;
    return GML_VERDITYPE_ANNEN;
}

// The namespace declarations of the head: prefix and URI.
std::vector<std::pair<std::u16string, std::u16string>> deklarasjoner(const CTbXmlHode& h)
{
    std::vector<std::pair<std::u16string, std::u16string>> v;
    if (const CEgenskap* ns = h.GetXmlns())
        for (size_t i = 0; i < ns->AntallUnderegenskaper(); ++i) {
            const CEgenskap* d = ns->GetUnderegenskap(static_cast<int32_t>(i));
            v.emplace_back(d->GetNavn(), d->GetVerdi());
        }
    return v;
}

// Without a namespace property in the head the result is an empty string. The template builders
// pass it on as a non-null pointer to an empty string, which FinnTypeForNavn takes as "no
// namespace given" and answers by going through the head's declarations.
std::u16string maalNavnerom(const CTbXmlHode& h)
{
    const CEgenskap* e = h.GetNavneromEgenskap();
    return e ? e->GetVerdi() : std::u16string();
}

// Null for a null pointer and for a property that is not a CGMLEgenskap, so callers test the
// result before they use the schema fields.
CGMLEgenskap* gml(CEgenskap* e)
{
    return dynamic_cast<CGMLEgenskap*>(e);
}

}  // namespace

void CGMLDatafil::SettGrammatikk(xu::XMLGrammarPool* pool)
{
    grammatikk = pool;
    // Cleared first, so that a null pool leaves no model behind; the template builders then return
    // null and groups are merged without a template.
    skjemaModell = nullptr;
    if (!pool)
        return;
    // No other reader may add grammars while the model is in use.
    pool->lockPool();
    bool endret = false;
    // The model belongs to the pool. Templates keep bare pointers to names and namespaces inside
    // it (TypeNavn, Navnerom), so the pool has to outlive this object's templates and their
    // copies.
    skjemaModell = pool->getXSModel(endret);
}

// Exchanges a text for the pool's own copy of it, whose pointer stays valid as long as the pool
// does, unlike one into a local string. Null means that the schema does not know the text.
const char16_t* CGMLDatafil::FinnISkjema(std::u16string_view t) const
{
    if (!grammatikk || t.empty())
        return nullptr;
    xu::XMLStringPool* navn = grammatikk->getURIStringPool();
    if (!navn)
        return nullptr;
    // The pool needs a terminated string, which a view does not promise. Id 0 is the pool's answer
    // for a string it does not have.
    const std::u16string s(t);
    const unsigned int id = navn->getId(s.c_str());
    return id ? navn->getValueForId(id) : nullptr;
}

// Element names stand beside type names here because LesElement gives a property of anonymous type
// the name of the first element in it: a type that holds a Point arrives as "Point" and gives
// L_PUNKT. Names are compared exactly, and standard comes back for all others.
int32_t CGMLDatafil::GeometriKode(std::u16string_view t, int32_t standard)
{
    if (t == u"PointPropertyType" || t == u"DirectPositionType" || t == u"Point" || t == u"PointType")
        return L_PUNKT;
    if (t == u"CurvePropertyType" || t == u"Curve" || t == u"CurveType" || t == u"CompositeCurve" ||
        t == u"DirectPositionListType" || t == u"CoordinatesType")
        return L_KURVE;
    if (t == u"MultiPointPropertyType")
        return L_SVERM;
    if (t == u"Surface" || t == u"SurfaceType")
        return L_FLATE;
    if (t == u"CompositeSurface" || t == u"SurfacePropertyType")
        return L_MULTIFLATE;
    return standard;
}

// Finds global elements; one declared inside a type is not reached this way. Null covers a missing
// model, a null name and an unknown element alike.
xu::XSTypeDefinition* CGMLDatafil::FinnElementType(const char16_t* navn, const char16_t* navnerom) const
{
    if (!skjemaModell || !navn)
        return nullptr;
    xu::XSElementDeclaration* d = skjemaModell->getElementDeclaration(navn, navnerom);
    return d ? d->getTypeDefinition() : nullptr;
}

// The type of an element (or, with medTyper, of a type) of that name: in the
// namespace, else in the head's declared namespaces, else anywhere in the
// model. sen tells that one of the later searches found it.
xu::XSTypeDefinition* CGMLDatafil::FinnTypeForNavn(const char16_t* navn, const char16_t* navnerom,
                                                         bool medTyper, bool& sen) const
{
    // The model must be set before the call: the later searches use skjemaModell without a test,
    // and both template builders check it first.
    sen = false;
    xu::XSTypeDefinition* t = nullptr;
    // A given namespace replaces the head's declared ones in this step. If the element is not
    // there, the search goes straight on to the types and then to all namespaces of the model.
    if (navnerom && *navnerom) {
        t = FinnElementType(navn, navnerom);
    } else {
        for (const auto& [prefiks, uri] : deklarasjoner(*xmlHode)) {
            if ((t = FinnElementType(navn, uri.c_str())) != nullptr)
                break;
        }
    }
    if (t)
        return t;
    // Set before the later searches begin, so it is also true when they find nothing.
    // LagEgenskapMal uses it to tell a property type from an element found directly.
    sen = true;
    if (medTyper && navnerom && *navnerom)
        if ((t = skjemaModell->getTypeDefinition(navn, navnerom)) != nullptr)
            return t;
    if (const xu::StringList* alle = skjemaModell->getNamespaces())
        for (XMLSize_t i = 0; i < alle->size() && !t; ++i)
            t = FinnElementType(navn, alle->elementAt(i));
    return t;
}

// Templates are built once per key, and callers get a copy of the structure that they may fill. A
// null result is stored too, so an unknown name is not searched for again. The key alone decides:
// navnerom matters just when the key is first seen.
std::unique_ptr<CGMLDatagruppe> CGMLDatafil::HentObjektMal(std::u16string_view navn, std::u16string_view nokkel,
                                                           const char16_t* navnerom)
{
    const std::u16string k(nokkel.empty() ? navn : nokkel);
    auto it = objektMaler.find(k);
    if (it == objektMaler.end()) {
        const std::u16string n(navn);
        it = objektMaler.emplace(k, LagObjektMal(n.c_str(), navnerom)).first;
    }
    return it->second ? it->second->KopierStruktur() : nullptr;
}

// Works as HentObjektMal does, with its own cache. The key should carry what tells equal names
// apart, which is why UtvidMedType puts the namespace prefix into it.
std::unique_ptr<CGMLEgenskap> CGMLDatafil::HentEgenskapMal(std::u16string_view navn, std::u16string_view nokkel,
                                                           const char16_t* navnerom)
{
    const std::u16string k(nokkel.empty() ? navn : nokkel);
    auto it = egenskapMaler.find(k);
    if (it == egenskapMaler.end()) {
        const std::u16string n(navn);
        it = egenskapMaler.emplace(k, LagEgenskapMal(n.c_str(), navnerom)).first;
    }
    return it->second ? CGMLEgenskap::NyKopi(*it->second, false, false, true) : nullptr;
}

std::unique_ptr<CGMLDatagruppe> CGMLDatafil::LagObjektMal(const char16_t* navn, const char16_t* navnerom)
{
    if (!tirbo || !skjemaModell)
        return nullptr;
    // Holds the text that navnerom may point to, so it has to live through the search. The
    // template takes its names from the schema model and keeps no pointer to it.
    std::u16string mal;
    if (!navnerom) {
        mal = maalNavnerom(*xmlHode);
        navnerom = mal.c_str();
    }
    bool sen = false;
    xu::XSTypeDefinition* t = FinnTypeForNavn(navn, navnerom, false, sen);
    if (!t)
        return nullptr;
    auto g = std::make_unique<CGMLDatagruppe>(tirbo);
    g->SetGnavn(L_OBJEKT);
    // OBJTYPE has to be in place before the particles are read, since LesElement compares with the
    // feature's type to decide which properties stay unexpanded.
    auto ot = std::make_unique<CGMLEgenskap>(2, u"OBJTYPE", navn);
    ot->Navnerom = t->getNamespace();
    ot->TypeNavnerom = t->getNamespace();
    ot->TypeNavn = t->getName();
    SetAktiv(ot.get(), true, true);
    g->SetObjtypeEgenskap(std::move(ot));
    if (t->getTypeCategory() == xu::XSTypeDefinition::COMPLEX_TYPE)
        if (xu::XSParticle* p = static_cast<xu::XSComplexTypeDefinition*>(t)->getParticle())
            Partikkel(p, g.get(), nullptr);
    // Comes last because it looks through the complete property tree for the geometry carriers.
    VelgGeometri(*g);
    return g;
}

// Ends runaway nesting with an exception. It is thrown while a template is being built, before the
// cache entry is made, so no half-built template is stored. A null property passes, which
// Partikkel relies on at the top of a feature.
void CGMLDatafil::SjekkNiva(const CGMLEgenskap* e) const
{
    if (!e || e->GetNiva() <= MAKS_NIVA)
        return;
    // The message names the outermost property, from which the nesting started, and gives the
    // parser's position when there is a locator. Without a document name from it the data file's
    // name is used, with line and column 0 if there was no locator.
    const CEgenskap* ytterst = e;
    while (ytterst->GetForelder())
        ytterst = ytterst->GetForelder();
    int64_t linje = 0, kolonne = 0;
    std::u16string dok;
    if (skjemaHandler && skjemaHandler->GetLokator()) {
        const xu::Locator* l = skjemaHandler->GetLokator();
        linje = static_cast<int64_t>(l->getLineNumber());
        kolonne = static_cast<int64_t>(l->getColumnNumber());
        dok = std::u16string(XmlTekst(l->getSystemId()));
    }
    throw CTirboUnntakUtv(5, linje, kolonne,
                          u"For mange nivå ved nøsting av egenskap '" + ytterst->GetNavn() + u"'\n",
                          dok.empty() ? std::u16string_view(filnavn) : std::u16string_view(dok));
}

// Flattens the content model: the elements of nested groups become siblings in schema order, and
// all alternatives of a choice are included. Model groups add no level, elements do. Wildcards and
// empty terms give nothing.
void CGMLDatafil::Partikkel(xu::XSParticle* p, CGMLDatagruppe* g, CGMLEgenskap* forelder)
{
    SjekkNiva(forelder);
    if (!p)
        return;
    if (p->getTermType() == xu::XSParticle::TERM_MODELGROUP) {
        xu::XSModelGroup* mg = p->getModelGroupTerm();
        if (xu::XSParticleList* liste = mg ? mg->getParticles() : nullptr)
            for (XMLSize_t i = 0; i < liste->size(); ++i)
                Partikkel(liste->elementAt(i), g, forelder);
    } else if (p->getTermType() == xu::XSParticle::TERM_ELEMENT) {
        LesElement(p, g, forelder);
    }
}

void CGMLDatafil::LesElement(xu::XSParticle* p, CGMLDatagruppe* g, CGMLEgenskap* forelder)
{
    // An abstract element cannot occur in a document, so it gets no place in the template; its
    // substitutes are not looked up either.
    xu::XSElementDeclaration* d = p->getElementTerm();
    if (!d || d->getAbstract())
        return;
    auto ny = std::make_unique<CGMLEgenskap>(static_cast<int16_t>(forelder ? forelder->GetNiva() + 1 : 2),
                                             XmlTekst(d->getName()), u"");
    // The bare pointer is taken before ownership moves to the parent or the group, and it is used
    // for the rest of the method.
    CGMLEgenskap* e = ny.get();
    e->Navnerom = d->getNamespace();
    e->MinForekomst = p->getMinOccurs();
    // Unbounded is stored as 9999999, so that the field can be read as a plain number.
    e->MaksForekomst = p->getMaxOccursUnbounded() ? 9999999 : p->getMaxOccurs();
    // Alternates downwards, as GML does between properties and objects: a feature's property has
    // 0, the object in it 1 and that object's properties 0 again. A template from LagEgenskapMal
    // starts at 1 instead, since it stands for an object.
    e->ErObjektNiva = forelder ? !forelder->ErObjektNiva : 0;
    e->AnonymType = forelder ? forelder->AnonymType : 0;
    if (forelder) {
        e->SetForelder(forelder);
        forelder->LeggTilUnderegenskap(std::move(ny));
    } else {
        g->LeggTilEgenskap(std::move(ny));
    }
    xu::XSTypeDefinition* t = d->getTypeDefinition();
    if (t && t->getAnonymous()) {
        // The name of what an anonymous type holds: its first element, or
        // the datatype of its simple content.
        e->AnonymType = 1;
        if (t->getTypeCategory() == xu::XSTypeDefinition::COMPLEX_TYPE) {
            const auto* ct = static_cast<xu::XSComplexTypeDefinition*>(t);
            xu::XSParticle* q = ct->getParticle();
            // Goes down through the first member of each group. For a sequence that begins with a
            // choice of Point and Curve it passes the sequence and the choice and stops at Point,
            // so TypeNavn becomes "Point" and the property later counts as a point geometry.
            while (q && q->getTermType() == xu::XSParticle::TERM_MODELGROUP) {
                xu::XSParticleList* l = q->getModelGroupTerm()->getParticles();
                q = l && l->size() > 0 ? l->elementAt(0) : nullptr;
            }
            if (q && q->getTermType() == xu::XSParticle::TERM_ELEMENT) {
                e->TypeNavn = q->getElementTerm()->getName();
                e->TypeNavnerom = q->getElementTerm()->getNamespace();
            } else if (xu::XSSimpleTypeDefinition* st = ct->getSimpleType()) {
                e->TypeNavn = st->getName();
                e->TypeNavnerom = st->getNamespace();
            }
        } else {
            // An anonymous simple type takes the name of its nearest named base: an inline
            // restriction of string gets "string", and with it GML_VERDITYPE_STRENG below.
            xu::XSTypeDefinition* b = t;
            while (b && b->getAnonymous())
                b = b->getBaseType();
            if (b) {
                e->TypeNavn = b->getName();
                e->TypeNavnerom = b->getNamespace();
            }
        }
    } else if (t) {
        e->TypeNavn = t->getName();
        e->TypeNavnerom = t->getNamespace();
    }
    if (e->TypeNavn)
        e->VerdiType = verdiType(e->TypeNavn);
    // A second name the data may use for this property; the merge tries it when the element's own
    // name has no match.
    const std::u16string zozo = ZozoNavnFraAnnotasjon(d->getAnnotation());
    if (!zozo.empty())
        e->SetZozoNavn(zozo.c_str());
    e->FraSkjema = 1;

    if (!t || t->getTypeCategory() != xu::XSTypeDefinition::COMPLEX_TYPE)
        return;
    // Content left out here is added during the merge by UtvidMedTypenavn or UtvidMedType, when a
    // group has something to put in it.
    if (d->getScope() == xu::XSConstants::SCOPE_LOCAL) {
        xu::XSComplexTypeDefinition* i = d->getEnclosingCTDefinition();
        if (i) {
            // Properties of the feature itself are expanded on demand, and a
            // type is not expanded again inside itself.
            if (g && g->GetObjtypeEgenskap()) {
                // Compares type objects, not names: i is the feature's own type when the element
                // was declared directly in it. Templates from LagEgenskapMal have no group, so
                // this test does not apply to them.
                const CGMLEgenskap* ot = g->GetObjtypeEgenskap();
                if (FinnElementType(ot->GetVerdi().c_str(), ot->Navnerom) == i)
                    return;
            }
            // The walk begins at the direct parent. An element whose parent has the named type
            // that declares it therefore stops here as well, not just one deeper down. An
            // anonymous enclosing type has no name to compare, and its elements are expanded.
            const std::u16string_view inavn = XmlTekst(i->getName());
            for (const CEgenskap* a = e->GetForelder(); a && !inavn.empty(); a = a->GetForelder()) {
                const auto* ga = dynamic_cast<const CGMLEgenskap*>(a);
                if (ga && ga->TypeNavn && inavn == ga->TypeNavn)
                    return;
            }
        }
    }
    // Elements of global scope pass by the two tests above, so the level limit is what ends a
    // chain of them that leads back to itself.
    SjekkNiva(e);
    Partikkel(static_cast<xu::XSComplexTypeDefinition*>(t)->getParticle(), g, e);
}

// Goes through the linked annotations and returns the first tagged value that is not empty; a null
// annotation gives an empty string. An annotation that does not parse is passed over and the next
// one tried.
std::u16string CGMLDatafil::ZozoNavnFraAnnotasjon(xu::XSAnnotation* a)
{
    for (; a; a = a->getNext()) {
        const std::string x = UT_TilUtf8(XmlTekst(a->getAnnotationString()));
        pugi::xml_document doc;
        // pugixml loads no external entities or DTDs.
        if (!doc.load_buffer(x.data(), x.size(), pugi::parse_default & ~pugi::parse_doctype))
            continue;
        // Compares names without prefix, since each schema chooses its own: "xs:appinfo" and
        // "xsd:appinfo" both give "appinfo".
        auto lokalt = [](const char* n) {
            const char* k = std::strrchr(n, ':');
            return std::string_view(k ? k + 1 : n);
        };
        for (pugi::xml_node appinfo : doc.document_element().children()) {
            if (lokalt(appinfo.name()) != "appinfo")
                continue;
            for (pugi::xml_node tv : appinfo.children()) {
                if (lokalt(tv.name()) != "taggedValue")
                    continue;
                const pugi::xml_attribute tag = tv.attribute("tag");
                if (!tag || std::string_view(tag.value()) != "ZOZO_navn")
                    continue;
                const std::string v = tv.first_child().value();
                if (!v.empty())
                    {
                    std::u16string u;
                    UT_Utf8TilUnicode(std::string_view(v), u);
                    return u;
                }
            }
        }
    }
    return {};
}

// Registers the outermost property with a known geometry type and does not go below it, so a
// property and the geometry element inside it are not both registered.
void CGMLDatafil::MerkGeometri(CGMLDatagruppe& g, CGMLEgenskap& e)
{
    // A bounding shape describes an extent and is not the feature's geometry, so nothing in it may
    // become a carrier.
    if (!e.TypeNavn || std::u16string_view(e.TypeNavn) == u"BoundingShapeType")
        return;
    const int32_t c = GeometriKode(e.TypeNavn, -1);
    if (c >= 0) {
        e.ElementArt = (c == L_FLATE || c == L_MULTIFLATE) ? GML_ELEMENT_FLATE : GML_ELEMENT_GEOMETRI;
        e.ErGeometri = 1;
        g.RegistrerGeometri(&e, c);
        return;
    }
    // This type allows any geometry and so has no code to register. The mark lets FlettGruppe find
    // the property when no other carrier was chosen, and the search continues below it.
    if (std::u16string_view(e.TypeNavn) == u"GeometryPropertyType")
        e.ErGeometri = 1;
    for (size_t i = 0; i < e.AntallUnderegenskaper(); ++i)
        if (CGMLEgenskap* u = gml(e.GetUnderegenskap(static_cast<int32_t>(i))))
            MerkGeometri(g, *u);
}

void CGMLDatafil::VelgGeometri(CGMLDatagruppe& g)
{
    for (size_t i = 0; i < g.AntallEgenskaper(); ++i)
        if (CGMLEgenskap* e = gml(g.GetEgenskap(i)))
            MerkGeometri(g, *e);
    // A required property beats an optional one; between equals the smaller level wins, and on
    // equal level the later in the list. An optional point at level 2 loses to a required curve at
    // level 3, and of an optional point and an optional curve both at level 2 the curve is taken.
    auto velg = [&](std::initializer_list<int32_t> gnavn) {
        CGMLEgenskap* best = nullptr;
        for (int32_t n : gnavn) {
            CGMLEgenskap* k = g.FinnGeometriEgenskapForGnavn(n);
            if (!k)
                continue;
            if (!best || (k->MinForekomst > 0 && best->MinForekomst == 0) ||
                ((k->MinForekomst > 0) == (best->MinForekomst > 0) && k->GetNiva() <= best->GetNiva()))
                best = k;
        }
        return best;
    };
    // Points and curves have one carrier and surfaces another, so a template can have both.
    // FlettGruppe keeps the one that suits the group's geometry.
    if (!g.GeometriEgenskap)
        if (CGMLEgenskap* b = velg({L_PUNKT, 10, 4, 5, 6, 7, 2, L_KURVE, L_SVERM})) {
            b->ElementArt = GML_ELEMENT_GEOMETRI_INT;
            g.GeometriEgenskap = b;
        }
    if (!g.FlateEgenskap)
        if (CGMLEgenskap* b = velg({11, L_FLATE, L_MULTIFLATE})) {
            b->ElementArt = GML_ELEMENT_GEOMETRI_REF;
            g.FlateEgenskap = b;
        }
}

std::unique_ptr<CGMLEgenskap> CGMLDatafil::LagEgenskapMal(const char16_t* navn, const char16_t* navnerom)
{
    if (!tirbo || !skjemaModell)
        return nullptr;
    std::u16string mal;
    if (!navnerom) {
        mal = maalNavnerom(*xmlHode);
        navnerom = mal.c_str();
    }
    bool sen = false;
    xu::XSTypeDefinition* s = FinnTypeForNavn(navn, navnerom, true, sen);
    if (!s)
        return nullptr;
    auto e = std::make_unique<CGMLEgenskap>(2, navn, u"");
    e->Navnerom = s->getNamespace();
    e->TypeNavnerom = s->getNamespace();
    e->TypeNavn = s->getName();
    e->ErObjektNiva = 1;
    e->FraSkjema = 1;
    if (e->TypeNavn)
        e->VerdiType = verdiType(e->TypeNavn);
    // The group may be null here because e is the parent: below it, LesElement adds properties to
    // their parent and not to the group.
    if (s->getTypeCategory() == xu::XSTypeDefinition::COMPLEX_TYPE)
        Partikkel(static_cast<xu::XSComplexTypeDefinition*>(s)->getParticle(), nullptr, e.get());
    // For instance a property type whose one element is X gives the template of X, not a level
    // with X inside. The condition on sen keeps an element found directly as it is, even when it
    // has a single child.
    if (sen && e->AntallUnderegenskaper() == 1) {
        // A property type around one element: the element's own template.
        const CGMLEgenskap* u = gml(e->GetUnderegenskap(0));
        if (u)
            return LagEgenskapMal(u->GetNavn().c_str(), u->Navnerom);
    }
    return e;
}

// Adds the content of the property's declared type one level below it. False means that the type
// has no name or no template, and the property is then unchanged.
bool CGMLDatafil::UtvidMedType(CGMLEgenskap& a)
{
    if (!a.TypeNavn)
        return false;
    // With a prefix the key becomes "prefix:TypeNavn", which keeps equal type names from different
    // namespaces apart in the cache.
    std::u16string nokkel = a.TypeNavn;
    if (a.TypeNavnerom)
        if (const char16_t* p = PrefiksForNavnerom(a.TypeNavnerom))
            nokkel = std::u16string(p) + u":" + a.TypeNavn;
    std::unique_ptr<CGMLEgenskap> u = HentEgenskapMal(a.TypeNavn, nokkel, a.TypeNavnerom);
    if (!u)
        return false;
    u->SetForelder(&a);
    u->SetNiva(static_cast<int16_t>(a.GetNiva() + 1));
    a.LeggTilUnderegenskap(std::move(u));
    return true;
}

// Expands by the name the data gives, which may be a more specific object than the schema's
// declared type. "app:Adresse" is split into the prefix app and the name Adresse, and the prefix
// is looked up in the head without regard to ASCII case.
bool CGMLDatafil::UtvidMedTypenavn(CGMLEgenskap& a, std::u16string_view v)
{
    if (v.empty())
        return false;
    std::u16string navn(v);
    std::u16string ns;
    bool harNs = false;
    if (const size_t k = v.rfind(u':'); k != std::u16string_view::npos) {
        const std::u16string_view prefiks = v.substr(0, k);
        navn = std::u16string(v.substr(k + 1));
        for (const auto& [p, uri] : deklarasjoner(*xmlHode))
            if (likI(p, prefiks)) {
                ns = uri;
                harNs = true;
                break;
            }
    }
    // Three cases for the namespace. One the schema knows is passed on. One the head declares but
    // the schema lacks becomes null, which means the target namespace. Without a known prefix it
    // is empty, which means the head's declared namespaces in turn.
    const char16_t* poolNavn = FinnISkjema(navn);
    const char16_t* poolNs = harNs ? FinnISkjema(ns) : nullptr;
    std::unique_ptr<CGMLEgenskap> u =
        HentEgenskapMal(poolNavn ? std::u16string_view(poolNavn) : std::u16string_view(navn), v,
                        poolNs ? poolNs : (harNs ? nullptr : u""));
    if (!u)
        return false;
    u->SetForelder(&a);
    u->SetNiva(static_cast<int16_t>(a.GetNiva() + 1));
    a.LeggTilUnderegenskap(std::move(u));
    return true;
}

// Moves the content of b, as read, into the template property a. Content that is placed leaves b,
// and the callers look at what remains to decide whether b can be deleted.
bool CGMLDatafil::KopierEgenskap(CGMLEgenskap& b, CGMLEgenskap& a)
{
    if (a.AntallUnderegenskaper() > 0) {
        CGMLEgenskap* o = gml(a.GetUnderegenskap(0));
        // A property that holds an object: its members are matched below
        // the object; otherwise the property's own elements are.
        CGMLEgenskap* nivaa = (o && o->ErObjektNiva && o->AntallUnderegenskaper() > 0) ? o : &a;
        // When the data also has the object level, under the same name, its members are matched
        // instead of the object itself.
        CGMLEgenskap* kilde = &b;
        if (xmlHode->GetTypenavn() && nivaa == o && b.AntallUnderegenskaper() == 1 &&
            likI(b.GetUnderegenskap(0)->GetNavn(), o->GetNavn()) && gml(b.GetUnderegenskap(0)))
            kilde = gml(b.GetUnderegenskap(0));
        // The count is fixed before the loop because PlasserUnderegenskap inserts copies and moves
        // i past them. With 3 children and two values for the first, i goes from 0 to 1 and then
        // to 2, the original second child, while n counts 1.
        const size_t antall = nivaa->AntallUnderegenskaper();
        for (size_t i = 0, n = 0; n < antall && i < nivaa->AntallUnderegenskaper(); ++i, ++n) {
            CGMLEgenskap* c = gml(nivaa->GetUnderegenskap(static_cast<int32_t>(i)));
            if (!c)
                continue;
            // The element's own name comes first, then its ZOZO name, then that of its first
            // child. The order matters, since a value placed under one name is gone from the
            // source for the next.
            if (!PlasserUnderegenskap(*kilde, *c, i, c->GetNavn(), 0) && c->GetZozoNavn())
                if (!PlasserUnderegenskap(*kilde, *c, i, c->GetZozoNavn(), 1) && c->AntallUnderegenskaper() > 0)
                    if (const CGMLEgenskap* f = gml(c->GetUnderegenskap(0)); f && f->GetZozoNavn())
                        PlasserUnderegenskap(*kilde, *c, i, f->GetZozoNavn(), 2);
        }
        if (nivaa->ErObjektNiva)
            nivaa->Utfylt = 1;
        // The object level in the data has been emptied and is removed, or the loop below would
        // move it into the template as an unknown element.
        if (kilde != &b && b.AntallUnderegenskaper() == 1 && kilde->AntallUnderegenskaper() == 0)
            b.SlettUnderegenskap(0);
        // What the schema does not name is kept, after the named ones.
        bool flyttet = false;
        while (b.AntallUnderegenskaper() > 0) {
            std::unique_ptr<CEgenskap> u = b.TaUtUnderegenskap(0);
            u->SetForelder(nivaa);
            u->SetNiva(static_cast<int16_t>(nivaa->GetNiva() + 1));
            nivaa->LeggTilUnderegenskap(std::move(u));
            flyttet = true;
        }
        if (flyttet)
            SetAktiv(nivaa, true, true);
    } else if (b.ElementArt == GML_ELEMENT_HAR_REF && b.AntallUnderegenskaper() > 0) {
        // A reference is moved whole, child and mark together, because the template has no
        // structure to spread it over.
        std::unique_ptr<CEgenskap> u = b.TaUtUnderegenskap(0);
        u->SetForelder(&a);
        u->SetNiva(static_cast<int16_t>(a.GetNiva() + 1));
        a.LeggTilUnderegenskap(std::move(u));
        a.ElementArt = GML_ELEMENT_HAR_REF;
        SetAktiv(&a, true, true);
    } else {
        a.SetVerdi(b.GetVerdi());
        SetAktiv(&a, true, true);
    }
    // The next value with the same name sees this mark and gets a copy of the template property
    // instead of overwriting this one.
    a.Utfylt = 1;
    return true;
}

// Places the values in p named navn in the template child c, and leaves pos at the last place
// used. With c at 4 and three matches the first goes into c and the others into copies at 5 and 6;
// pos returns 6, and the caller's loop goes on at 7.
bool CGMLDatafil::PlasserUnderegenskap(CGMLEgenskap& p, CGMLEgenskap& c, size_t& pos, std::u16string_view navn,
                                       int modus)
{
    if (navn.empty())
        return false;
    bool stod = false;
    CGMLEgenskap* mal = &c;
    for (size_t j = 0; j < p.AntallUnderegenskaper();) {
        CGMLEgenskap* b = gml(p.GetUnderegenskap(static_cast<int32_t>(j)));
        if (!b || !likI(b->GetNavn(), navn)) {
            ++j;
            continue;
        }
        const bool ref = b->ElementArt == GML_ELEMENT_HAR_REF && b->AntallUnderegenskaper() == 1;
        if (mal->Utfylt) {
            auto* forelder = gml(c.GetForelder());
            if (!forelder)
                return stod;
            auto kopi = CGMLEgenskap::NyKopi(c, true, false, false);
            kopi->SetForelder(forelder);
            mal = kopi.get();
            forelder->SettInnUnderegenskap(std::move(kopi), ++pos);
        }
        // Data with structure needs structure to go into. The object name in the value is tried
        // first, and the type the schema declares is used when that gives no template.
        if (!ref && b->AntallUnderegenskaper() > 0 && mal->AntallUnderegenskaper() == 0)
            if (!UtvidMedTypenavn(*mal, b->GetVerdi()))
                UtvidMedType(*mal);
        // With modus 0 a structured value does not go into a template property without structure.
        // It stays in p, where the next name can try it or the final move keeps it.
        stod = (modus != 0 || b->AntallUnderegenskaper() == 0 || ref || mal->AntallUnderegenskaper() > 0) &&
               KopierEgenskap(*b, *mal);
        // After a removal the next property has index j, so j must not be increased.
        if (stod && (b->AntallUnderegenskaper() == 0 || ref))
            p.SlettUnderegenskap(static_cast<int32_t>(j));
        else
            ++j;
    }
    return stod;
}

// Does for a group's own properties what PlasserUnderegenskap does below them, with pos as the
// index in the template group m. Properties emptied by the move are deleted from r, the others
// stay there.
bool CGMLDatafil::PlasserEgenskap(CGMLDatagruppe& r, CGMLDatagruppe& m, size_t& pos, std::u16string_view navn,
                                  int modus)
{
    if (navn.empty())
        return false;
    bool stod = false;
    for (size_t j = 0; j < r.AntallEgenskaper();) {
        CGMLEgenskap* b = gml(r.GetEgenskap(j));
        if (!b || !likI(b->GetNavn(), navn)) {
            ++j;
            continue;
        }
        CGMLEgenskap* a = gml(m.GetEgenskap(pos));
        if (!a)
            return stod;
        const bool ref = b->ElementArt == GML_ELEMENT_HAR_REF && b->AntallUnderegenskaper() == 1;
        // A plain value, a reference or a match by ZOZO name can be placed at once. Other values
        // need structure in the template, and if it has none and cannot be expanded, the value is
        // passed over and left in r.
        stod = modus != 0 || b->AntallUnderegenskaper() == 0 || ref;
        if (!stod && (UtvidMedTypenavn(*a, b->GetVerdi()) || (a->GetZozoNavn() && UtvidMedType(*a))))
            stod = true;
        if (!stod && a->AntallUnderegenskaper() == 0) {
            ++j;
            continue;
        }
        stod = true;
        // A repeated property gets its copy right after the one before it, so that values of the
        // same name stay together in the order they were read.
        if (a->Utfylt) {
            auto kopi = CGMLEgenskap::NyKopi(*a, true, false, true);
            a = kopi.get();
            m.SettInnEgenskap(std::move(kopi), ++pos);
        }
        if (!ref && b->AntallUnderegenskaper() > 0 && a->AntallUnderegenskaper() == 0)
            if (!UtvidMedTypenavn(*a, b->GetVerdi()))
                UtvidMedType(*a);
        stod = KopierEgenskap(*b, *a);
        if (stod && (b->AntallUnderegenskaper() == 0 || ref))
            r.SlettEgenskap(j);
        else
            ++j;
    }
    return stod;
}

// With a template the result is in m and r is emptied of its properties; without one r itself is
// the result, and just the geometry carrier is settled.
void CGMLDatafil::FlettGruppe(CGMLDatagruppe& r, CGMLDatagruppe* m)
{
    // The geometry is taken out before properties are moved or deleted and put back at the very
    // end. The carrier pointers in r are cleared because the properties they point to may be gone
    // by then.
    std::unique_ptr<CTirboGeometri> geo = r.TaUtAlleGeometri();
    std::unique_ptr<CTirboGeometriMultiFlate> flater = r.TaUtAlleFlater();
    r.GeometriEgenskap = nullptr;
    r.FlateEgenskap = nullptr;
    CGMLDatagruppe& g = m ? *m : r;
    if (m) {
        m->SetSnr(r.GetSnr());
        m->SetGmlId(r.GetGmlId());
        m->SetInfo(r.GetInfo());
        m->SetGnavn(r.GetGnavn());
        // The geometry the reader kept as an attribute is placed by the
        // template's geometry attribute.
        for (size_t i = 0; i < r.AntallEgenskaper();) {
            const CGMLEgenskap* b = gml(r.GetEgenskap(i));
            if (b && b->ErGeometri && b->AntallUnderegenskaper() == 0 &&
                (r.GetGnavn() == L_FLATE || r.GetGnavn() == L_MULTIFLATE ? m->FlateEgenskap : m->GeometriEgenskap) &&
                (b->ElementArt == GML_ELEMENT_GEOMETRI_INT || b->ElementArt == GML_ELEMENT_GEOMETRI_REF))
                r.SlettEgenskap(i);
            else
                ++i;
        }
        // PlasserEgenskap moves i past the copies it inserts, so they are not matched again. GML's
        // own properties and the geometry carriers take no values here; what the data has for them
        // goes with the remaining properties.
        for (size_t i = 0; i < m->AntallEgenskaper(); ++i) {
            CGMLEgenskap* a = gml(m->GetEgenskap(i));
            if (!a || (a->Navnerom && std::u16string_view(a->Navnerom) == NS_GML32) || a == m->GeometriEgenskap ||
                a == m->FlateEgenskap)
                continue;
            if (PlasserEgenskap(r, *m, i, a->GetNavn(), 0))
                continue;
            // Read again from the group, since i may have been moved by the call before.
            a = gml(m->GetEgenskap(i));
            if (a->GetZozoNavn() && PlasserEgenskap(r, *m, i, a->GetZozoNavn(), 1))
                continue;
            a = gml(m->GetEgenskap(i));
            if (a->AntallUnderegenskaper() > 0)
                if (const CGMLEgenskap* f = gml(a->GetUnderegenskap(0)); f && f->GetZozoNavn())
                    PlasserEgenskap(r, *m, i, f->GetZozoNavn(), 2);
        }
        // What found no place follows the template's properties in the order it was read, so data
        // unknown to the schema is not lost.
        while (r.AntallEgenskaper() > 0) {
            std::unique_ptr<CEgenskap> b = r.TaUtEgenskap(0);
            m->LeggTilEgenskap(std::move(b));
        }
    }
    const bool flate = g.GetGnavn() == L_FLATE || g.GetGnavn() == L_MULTIFLATE;
    CGMLEgenskap* baerer = flate ? g.FlateEgenskap : g.GeometriEgenskap;
    // A carrier is searched for when there is geometry and neither kind has one, as without a
    // template or when the schema gave no geometry code. The first marked property wins, whether
    // at the top or further down.
    if (!baerer && (geo || flater) && !(flate ? g.GeometriEgenskap : g.FlateEgenskap)) {
        for (size_t i = 0; i < g.AntallEgenskaper() && !baerer; ++i) {
            CGMLEgenskap* e = gml(g.GetEgenskap(i));
            if (!e)
                continue;
            if (e->ErGeometri)
                baerer = e;
            else if (CGMLEgenskap* u = e->FinnGeometriEgenskap())
                baerer = u;
        }
        // No property is marked as geometry, so one is added at the end, under the name in
        // geometriNavn.
        if (!baerer) {
            auto ny = std::make_unique<CGMLEgenskap>(2, geometriNavn, u"");
            ny->ErGeometri = 1;
            baerer = ny.get();
            g.LeggTilEgenskap(std::move(ny));
        }
    }
    // One carrier remains: the pointer of the other kind is cleared, so a template with both a
    // point and a surface property keeps the one that fits gnavn. Its active state follows whether
    // geometry of that kind was taken out above.
    if (baerer) {
        baerer->ElementArt = flate ? GML_ELEMENT_GEOMETRI_REF : GML_ELEMENT_GEOMETRI_INT;
        (flate ? g.FlateEgenskap : g.GeometriEgenskap) = baerer;
        (flate ? g.GeometriEgenskap : g.FlateEgenskap) = nullptr;
        SetAktiv(baerer, (flate ? static_cast<bool>(flater) : static_cast<bool>(geo)), true);
    }
    if (geo)
        g.SetGeometri(std::move(geo));
    if (flater)
        g.SetFlateGeometri(std::move(flater));
}
