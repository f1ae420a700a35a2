/*
 * Reads a WFS capabilities document into lists of choices and turns the chosen ones into a
 * GetFeature request with a filter. Two regions steer the fetching: filter_ is what the next
 * request asks for, hentet_ what the last good answer covered. The calls belong in order:
 * TrengerNyHenting, which may set the filter region, then LagFilter and LagWfsForesporsel, and
 * MerkHentet once the answer is accepted. The lock covers the regions only, not the public choices
 * and lists.
 */
#include "WfsTjeneste.h"

#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>

#include "UT_Format.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

// A query that pugixml rejects gives an empty set, so callers treat it like an element that is not
// there.
pugi::xpath_node_set wfsSok(const pugi::xml_node& n, const std::string& sti)
{
    try {
        return n.select_nodes(sti.c_str());
    } catch (const pugi::xpath_exception&) {
        return {};
    }
}

// The query under the root (the WFS namespace has no prefix once loaded).
pugi::xpath_node_set wfsCap(const pugi::xml_document& d, const std::string& sti)
{
    return wfsSok(d, "/WFS_Capabilities" + sti);
}

std::u16string wfsTekst(const pugi::xml_node& n)
{
    return plat::fromUtf8(n.text().get());
}

// Collects the allowed values of the srsName and outputFormat parameters and passes over the
// others. A value already listed is not added again, since LesCapabilities calls this both for the
// operation and for the whole service.
void wfsLesParametre(const pugi::xpath_node_set& noder, std::vector<std::u16string>& srs,
                     std::vector<std::u16string>& formater)
{
    for (const pugi::xpath_node& x : noder) {
        const std::string_view navn = x.node().attribute("name").value();
        std::vector<std::u16string>* liste = navn == "srsName" ? &srs : navn == "outputFormat" ? &formater : nullptr;
        if (!liste)
            continue;
        for (const pugi::xpath_node& v : wfsSok(x.node(), "ows:AllowedValues/ows:Value")) {
            std::u16string t = liste == &srs ? WebSamletTekst(v.node().text().get()) : wfsTekst(v.node());
            if (std::find(liste->begin(), liste->end(), t) == liste->end())
                liste->push_back(std::move(t));
        }
    }
}

} // namespace

bool WfsObjekttype::StotterKoordsys(int32_t epsg) const
{
    if (epsg <= kWebIngenEpsg)
        return false;
    // Only the text after the last colon counts: "urn:ogc:def:crs:EPSG::25833" and "EPSG:25833"
    // both give 25833.
    for (const std::u16string& c : crs) {
        const size_t k = c.rfind(u':');
        if (k == std::u16string::npos || k + 1 >= c.size())
            continue;
        const std::string tall = plat::toUtf8(std::u16string_view(c).substr(k + 1));
        uint32_t v = 0;
        const auto [slutt, feil] = std::from_chars(tall.data(), tall.data() + tall.size(), v);
        // The whole tail must be a number that fits in 32 bits; "CRS84" or "25833x" is no match,
        // not a partial one.
        if (feil == std::errc() && slutt == tall.data() + tall.size() && v == static_cast<uint32_t>(epsg))
            return true;
    }
    return false;
}

void LesWfsObjekttype(const pugi::xml_node& n, WfsObjekttype& t)
{
    t.Name = wfsTekst(n.child("Name"));
    t.Title = wfsTekst(n.child("Title"));
    std::vector<std::u16string> f;
    for (const pugi::xml_node x : n.child("OutputFormats").children("Format"))
        f.push_back(wfsTekst(x));
    // The formats are replaced only when the type lists some of its own; otherwise what the caller
    // had put in t.formater stays.
    if (!f.empty())
        t.formater = std::move(f);
    // DefaultCRS and OtherCRS of 2.0, DefaultSRS and OtherSRS of 1.1, SRS of
    // 1.0.
    t.crs.clear();
    pugi::xml_node standard;
    for (const char* navn : {"DefaultCRS", "DefaultSRS", "SRS"})
        if ((standard = n.child(navn)))
            break;
    // Added even when no default element was found, so the first place is kept for the default. It
    // is then an empty text, which StotterKoordsys skips for want of a colon.
    t.crs.push_back(WebSamletTekst(standard.text().get()));
    for (const char* andre : {"OtherCRS", "OtherSRS"})
        for (const pugi::xml_node x : n.children(andre))
            t.crs.push_back(WebSamletTekst(x.text().get()));
}

// False when the document cannot be loaded or has another root element; the members filled in
// below are then untouched. Parts missing under the right root are no error and just leave their
// lists without additions.
bool CWFSTjeneste::LesCapabilities(const fs::path& fil)
{
    pugi::xml_document d;
    if (!LastCapabilities(fil, d))
        return false;
    const pugi::xml_node rot = d.child("WFS_Capabilities");
    if (!rot)
        return false;
    // MapServer declares its namespace on the root, under whatever prefix.
    for (const pugi::xml_attribute a : rot.attributes()) {
        const std::string_view navn = a.name();
        // Matches the default declaration and prefixed ones such as "xmlns:ms"; the value decides,
        // not the prefix. The 0 makes LagFilterXml name the property "geo".
        if ((navn == "xmlns" || navn.substr(0, 6) == "xmlns:") && std::string_view(a.value()) == kWfsMapServerNs)
            vanligFilter = 0;
    }
    for (const pugi::xpath_node& x : wfsCap(d, "/ows:OperationsMetadata/ows:Operation")) {
        if (std::string_view(x.node().attribute("name").value()) != "GetFeature")
            continue;
        const pugi::xpath_node_set get = wfsSok(x.node(), "ows:DCP/ows:HTTP/ows:Get");
        if (!get.empty())
            getFeatureUrl = WebSamletTekst(get.first().node().attribute("xlink:href").value());
        // MapServer announces the formats under the operation itself.
        wfsLesParametre(wfsSok(x.node(), "ows:Parameter"), srsNavn, formater);
    }
    wfsLesParametre(wfsCap(d, "/ows:OperationsMetadata/ows:Parameter"), srsNavn, formater);
    // Tried only when the operations metadata gave no address, so an address found there has
    // precedence.
    if (getFeatureUrl.empty()) {
        // WFS 1.0 gives the address under Capability.
        const pugi::xpath_node_set get = wfsCap(d, "/Capability/Request/GetFeature/DCPType/HTTP/Get");
        if (!get.empty())
            getFeatureUrl = WebSamletTekst(get.first().node().attribute("onlineResource").value());
    }
    for (const pugi::xpath_node& x : wfsCap(d, "/FeatureTypeList/FeatureType")) {
        auto t = std::make_unique<WfsObjekttype>();
        LesWfsObjekttype(x.node(), *t);
        typer.push_back(std::move(t));
    }
    for (const pugi::xpath_node& x :
         wfsCap(d, "/fes:Filter_Capabilities/fes:Spatial_Capabilities/fes:SpatialOperators/fes:SpatialOperator"))
        operatorer.push_back(plat::fromUtf8(x.node().attribute("name").value()));
    return true;
}

void CWFSTjeneste::SettTjeneste(const cTjenesteInfo& t)
{
    // The base gets the new entry first; the ticket is dropped afterwards so that one belonging to
    // the previous entry is not used with it.
    CWebTjeneste::SettTjeneste(t);
    NullstillBillett();
}

void CWFSTjeneste::NullstillBillett()
{
    glemBillett();
}

std::u16string CWFSTjeneste::HentBillett(std::u16string_view url)
{
    return billettFor(url);
}

bool CWFSTjeneste::HarValgtObjekttype() const
{
    return std::any_of(typer.begin(), typer.end(), [](const auto& t) { return t->valgt; });
}

void CWFSTjeneste::VelgObjekttype(const WfsObjekttype* type)
{
    // Compares addresses, not names: the pointer must come from typer, and a copy of an element
    // would leave nothing selected.
    for (auto& t : typer)
        t->valgt = t.get() == type;
}

bool CWFSTjeneste::GyldigOperator() const
{
    // BBOX is accepted even when the service announced no operators at all.
    if (operatorNavn == u"BBOX")
        return true;
    return !operatorNavn.empty() && std::find(operatorer.begin(), operatorer.end(), operatorNavn) != operatorer.end();
}

std::optional<std::u16string> CWFSTjeneste::NormalisertAvstand() const
{
    // Digits with at most one decimal point, C locale; nothing else.
    std::u16string t = avstand;
    // Only blanks at the ends are dropped: " 12.5 " gives "12.5". A comma, a sign or an exponent
    // ("1,5", "-5", "1e3") gives none.
    while (!t.empty() && t.back() == u' ')
        t.pop_back();
    while (!t.empty() && t.front() == u' ')
        t.erase(t.begin());
    if (t.empty() || t.size() > 32)
        return std::nullopt;
    bool punkt = false, siffer = false;
    for (char16_t c : t) {
        if (c >= u'0' && c <= u'9')
            siffer = true;
        else if (c == u'.' && !punkt)
            punkt = true;
        else
            return std::nullopt;
    }
    // Catches a lone ".", which passes the loop; ".5" and "5." hold a digit and are returned as
    // typed.
    if (!siffer)
        return std::nullopt;
    return t;
}

bool CWFSTjeneste::TrengerNyHenting(double v, double s, double o, double n)
{
    std::lock_guard l(laas_);
    // With BBOX the view itself is the filter, so it is stored even when no fetch turns out to be
    // needed. The other operators ignore the view and fetch once, until TomHentet is called.
    if (operatorNavn == u"BBOX") {
        filter_.SettRektangel(v, s, o, n);
        if (hentet_.ErTom())
            return true;
        // A view inside the fetched region or equal to it is served by the data at hand; moving or
        // zooming past its edge needs a new fetch.
        return !(hentet_.Inneholder(&filter_) || hentet_.ErLik(&filter_));
    }
    return hentet_.ErTom();
}

// An empty result means that no request can be made; HentOgTegn tests for it before it builds the
// address.
std::u16string CWFSTjeneste::LagFilterXml(int32_t epsg, int32_t kt) const
{
    if (!GyldigOperator())
        return {};
    const bool avstandOp = operatorNavn == u"DWithin" || operatorNavn == u"Beyond";
    std::optional<std::u16string> avst;
    if (avstandOp && !(avst = NormalisertAvstand()))
        return {};
    // Held until the return because g points at the geometry of filter_, which another thread
    // could otherwise change meanwhile. The checks above read only the choices and need no lock.
    std::lock_guard l(laas_);
    const OGRMultiPolygon* g = filter_.HentGeometri();
    if (!g || g->IsEmpty())
        return {};
    std::u16string f = u"<fes:Filter xmlns:fes=\"http://www.opengis.net/fes/2.0\" "
                       u"xmlns:gml=\"http://www.opengis.net/gml\">";
    f += u"<fes:" + operatorNavn + u">";
    if (vanligFilter == 0)
        f += u"<fes:PropertyName>geo</fes:PropertyName>";
    if (operatorNavn == u"BBOX") {
        OGREnvelope e;
        g->getEnvelope(&e);
        f += UT_Fmt(u"<gml:Envelope srsName=\"EPSG:%d\">", static_cast<int>(epsg));
        // Degrees are written latitude first, other coordinates east first. Seconds of arc are
        // divided by 3600: a corner at west 36000, south 216000 becomes "60.00000000 10.00000000".
        if (kt == kWebBuesekunder || kt == kWebGrader) {
            const double d = kt == kWebBuesekunder ? 3600.0 : 1.0;
            f += UT_Fmt(u"<gml:lowerCorner>%.8f %.8f</gml:lowerCorner><gml:upperCorner>%.8f %.8f</gml:upperCorner>",
                        e.MinY / d, e.MinX / d, e.MaxY / d, e.MaxX / d);
        } else {
            f += UT_Fmt(u"<gml:lowerCorner>%.3f %.3f</gml:lowerCorner><gml:upperCorner>%.3f %.3f</gml:upperCorner>",
                        e.MinX, e.MinY, e.MaxX, e.MaxY);
        }
        f += u"</gml:Envelope>";
    } else {
        // The reference system is set on a clone, so the stored filter region is not altered by
        // writing a request.
        std::unique_ptr<OGRGeometry> kopi(g->clone());
        OGRSpatialReference* srs = new OGRSpatialReference();
        // Keeps x as east or longitude and y as north or latitude, the order the region's
        // coordinates have, whatever axis order the EPSG entry defines.
        srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        if (srs->importFromEPSG(epsg) == OGRERR_NONE)
            kopi->assignSpatialReference(srs);
        // Reference counted: the geometry took its own reference when it was assigned, so this
        // gives up only the one from new. After a failed import it frees the object.
        srs->Release();
        const char* valg[] = {"FORMAT=GML", "NAMESPACE_DECL=YES", nullptr};
        char* gml = kopi->exportToGML(valg);
        if (!gml)
            return {};
        f += plat::fromUtf8(gml);
        // The text from exportToGML belongs to the caller and must be freed with GDAL's own
        // function, after it has been copied into f.
        CPLFree(gml);
        // avst is sure to hold a value here, since a distance operator without a valid number
        // returned at the top.
        if (avstandOp)
            f += u"<fes:Distance uom=\"m\">" + *avst + u"</fes:Distance>";
    }
    f += u"</fes:" + operatorNavn + u"></fes:Filter>";
    return f;
}

std::u16string CWFSTjeneste::LagFilter(int32_t epsg, int32_t kt) const
{
    const std::u16string x = LagFilterXml(epsg, kt);
    return x.empty() ? x : WebParam(u"FILTER", x);
}

// Needs a selected type; see HarValgtObjekttype. The filter and the ticket are appended by the
// caller, in that order.
std::u16string CWFSTjeneste::LagWfsForesporsel(int32_t epsg) const
{
    std::u16string u = LeggTilForesporsel(getFeatureUrl, u"VERSION=2.0.0&SERVICE=WFS&REQUEST=GetFeature");
    u += LagSrsParameter(7, epsg);
    u += WebParam(u"OUTPUTFORMAT", format);
    u += WebParam(u"RESOLVEDEPTH", resolveDepth);
    u += WebParam(u"COUNT", maksAntall);
    u += u"&TYPENAME=";
    for (const auto& t : typer)
        if (t->valgt)
            u += ProsentKod(t->Name) + u",";
    u.pop_back();
    return u;
}

void CWFSTjeneste::TomHentet()
{
    std::lock_guard l(laas_);
    hentet_.Tom();
}

void CWFSTjeneste::TomFilter()
{
    std::lock_guard l(laas_);
    filter_.Tom();
}

// Copies the filter as it is now, so filter_ must still be the region that the answered request
// was written from. Call it only when the answer has been accepted.
void CWFSTjeneste::MerkHentet()
{
    std::lock_guard l(laas_);
    hentet_.Kopier(filter_);
}

bool CWFSTjeneste::HentetErTom() const
{
    std::lock_guard l(laas_);
    return hentet_.ErTom();
}

bool CWFSTjeneste::FilterErTom() const
{
    std::lock_guard l(laas_);
    return filter_.ErTom();
}

// Leaves the fetched region alone: with an operator other than BBOX, TomHentet is needed too
// before the new filter leads to a fetch. With BBOX the next TrengerNyHenting overwrites it.
void CWFSTjeneste::SettFilter(const cRegion& r)
{
    std::lock_guard l(laas_);
    filter_.Kopier(r);
}

// Only filter_ is guarded here; the caller answers for r.
void CWFSTjeneste::KopierFilter(cRegion& r) const
{
    std::lock_guard l(laas_);
    r.Kopier(filter_);
}
