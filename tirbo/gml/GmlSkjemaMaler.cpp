/*
 * Turns the grammar stored for a document into templates the GML reader can use. Last fills a
 * Xerces grammar pool, builds a CGMLDatafil on it and gives an instance only when that object
 * reports a schema. Both lookups then ask the same data file for a template, and tilLeser copies
 * it into a new tree that the caller owns.
 */
#include "GmlSkjemaMaler.h"

#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "CEgenskap.h"
#include "CGMLDatafil.h"
#include "CTbSkjemaHandler.h"
#include "CTirboDatagruppe.h"

namespace xu = xercesc;

namespace {

// The cache key of a name: the same local name may live in two namespaces.
std::u16string nokkel(std::u16string_view navnerom, std::u16string_view lokalt)
{
    // For example, namespace "urn:a" and name "Veg" give "urn:a#Veg".
    std::u16string k(navnerom);
    k += u'#';
    k += lokalt;
    return k;
}

// The reader's form of a template; the value types share their numbers.
std::unique_ptr<GmlEgenskap> tilLeser(const CGMLEgenskap& m)
{
    auto e = std::make_unique<GmlEgenskap>(m.GetNiva(), m.GetNavn());
    if (m.Navnerom)
        e->navnerom = m.Navnerom;
    e->verditype = m.VerdiType;
    e->fraSkjema = true;
    if (const char16_t* z = m.GetZozoNavn())
        e->zozoNavn = z;
    // A geometry property is filled by the geometry reader, not through
    // templates of the geometry's own elements.
    if (m.ErGeometri)
        return e;
    // Children that are not a CGMLEgenskap are left out; the others are copied recursively to
    // their full depth.
    for (size_t i = 0; i < m.AntallUnderegenskaper(); ++i)
        if (const auto* u = dynamic_cast<const CGMLEgenskap*>(m.GetUnderegenskap(static_cast<int32_t>(i))))
            e->LeggTilUnder(tilLeser(*u));
    // Set from the children actually copied, so a property whose children were all left out does
    // not count as complex.
    e->kompleks = !e->under.empty();
    return e;
}

} // namespace

struct GmlSkjemaMaler::Data {
    // The pool outlives the model the data file takes from it.
    std::unique_ptr<xu::XMLGrammarPoolImpl> pool;
    std::unique_ptr<CGMLDatafil> datafil;
};

GmlSkjemaMaler::GmlSkjemaMaler(std::unique_ptr<Data> data, bool fjernPrefix)
    : data_(std::move(data)), fjernPrefix_(fjernPrefix)
{
}

GmlSkjemaMaler::~GmlSkjemaMaler()
{
    // The data file uses the pool, so it is released first, before Data and its pool go.
    if (data_)
        data_->datafil.reset();
}

std::unique_ptr<GmlSkjemaMaler> GmlSkjemaMaler::Last(CTirbo* tirbo, CTbSkjemaHandler& handler,
                                                     std::u16string_view sti, bool fjernPrefix)
{
    auto d = std::make_unique<Data>();
    d->pool = std::make_unique<xu::XMLGrammarPoolImpl>(xu::XMLPlatformUtils::fgMemoryManager);
    // The pool must hold the grammar before the data file is given it below.
    if (!handler.LastLagretGrammatikk(sti, d->pool.get()))
        return nullptr;
    d->datafil = std::make_unique<CGMLDatafil>(tirbo, &handler, sti, std::u16string_view{});
    d->datafil->SettGrammatikk(d->pool.get());
    if (!d->datafil->HarSkjema())
        return nullptr;
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<GmlSkjemaMaler>(new GmlSkjemaMaler(std::move(d), fjernPrefix));
}

std::unique_ptr<GmlGruppe> GmlSkjemaMaler::FinnObjektmal(std::u16string_view lokalt, std::u16string_view qnavn,
                                                         std::u16string_view navnerom)
{
    // A string_view need not end in a zero, so c_str() below needs this copy.
    const std::u16string ns(navnerom);
    std::unique_ptr<CGMLDatagruppe> m = data_->datafil->HentObjektMal(lokalt, nokkel(ns, lokalt), ns.c_str());
    if (!m)
        return nullptr;
    auto g = std::make_unique<GmlGruppe>();
    // OBJTYPE goes in first and already carries its value: for "app:Veg" that is "Veg" when
    // prefixes are removed, else the qualified name.
    auto ot = std::make_unique<GmlEgenskap>(2, u"OBJTYPE");
    ot->verdi = fjernPrefix_ ? lokalt : qnavn;
    ot->harVerdi = true;
    ot->iBruk = true;
    ot->navnerom = navnerom;
    ot->verditype = -1;
    g->objtype = g->LeggTil(std::move(ot));
    for (size_t i = 0; i < m->AntallEgenskaper(); ++i)
        if (const auto* e = dynamic_cast<const CGMLEgenskap*>(m->GetEgenskap(i)))
            g->LeggTil(tilLeser(*e));
    return g;
}

std::unique_ptr<GmlEgenskap> GmlSkjemaMaler::FinnEgenskapmal(std::u16string_view lokalt, std::u16string_view,
                                                             std::u16string_view navnerom)
{
    const std::u16string ns(navnerom);
    std::unique_ptr<CGMLEgenskap> m = data_->datafil->HentEgenskapMal(lokalt, nokkel(ns, lokalt), ns.c_str());
    if (!m)
        return nullptr;
    return tilLeser(*m);
}
