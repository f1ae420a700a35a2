/*
 * Reads the capabilities documents of WMS and WMTS map services into layer trees and tile matrix
 * sets, and builds request addresses and tile lists from them. Both readers load through
 * LastCapabilities, which rewrites namespace prefixes to fixed ones, so that the XPath queries can
 * be plain text. On the WMS side the chosen flags in the layer tree decide what LAYERS and
 * QUERY_LAYERS name. On the WMTS side layers hold bare pointers into the list of sets, so the two
 * are read and cleared together, and VelgLag must have picked a layer before BeregnFliser can give
 * tiles. Tickets and tokens are shared under locks and added only to addresses that tilgangTil
 * accepts.
 */
#include "CWebTjeneste.h"

#include <ogr_geometry.h>
#include <pugixml.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "CTirboTjenester.h"
#include "Epsg.h"
#include "Number.h"
#include "PaskoTilgang.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tall.h"
#include "UT_Tekst.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

// A missing child is a null node, whose text pugixml gives as "", so callers need not test for it.
std::u16string wtTekst(const pugi::xml_node& n)
{
    return plat::fromUtf8(n.text().get());
}

// A system name, without the white space around it.
std::u16string wtCrs(const pugi::xml_node& n)
{
    return WebSamletTekst(n.text().get());
}

// A query that pugixml cannot parse gives an empty set, the same answer as a query without hits.
pugi::xpath_node_set wtSok(const pugi::xml_node& n, const char* sti)
{
    try {
        return n.select_nodes(sti);
    } catch (const pugi::xpath_exception&) {
        return {};
    }
}

// The query under the WMS 1.3.0 root, else the 1.1.1 root.
pugi::xpath_node_set wtWms(const pugi::xml_document& d, const std::string& sti)
{
    pugi::xpath_node_set s = wtSok(d, ("/WMS_Capabilities" + sti).c_str());
    // The root is chosen anew for each query, so a path absent from a 1.3.0 document costs a
    // second search, which finds nothing there.
    if (s.empty())
        s = wtSok(d, ("/WMT_MS_Capabilities" + sti).c_str());
    return s;
}

// Empty when the element or its attribute is missing. The query by "xlink:href" relies on
// WebFastePrefikser having renamed the attribute.
std::u16string wtHref(const pugi::xml_document& d, const std::string& sti)
{
    const pugi::xpath_node_set s = wtWms(d, sti);
    return s.empty() ? std::u16string() : WebSamletTekst(s.first().node().attribute("xlink:href").value());
}

// Reads a layer and, by recursion, its descendants. The parent pointer stays good because each
// layer lives on the heap under its unique_ptr: moving the pointer into a list, or the list
// growing, does not move the layer.
std::unique_ptr<WmsLag> wtLesWmsLag(const pugi::xml_node& n, WmsLag* forelder)
{
    auto l = std::make_unique<WmsLag>();
    l->forelder = forelder;
    l->Name = wtTekst(n.child("Name"));
    l->Title = wtTekst(n.child("Title"));
    // Only "1" counts; a missing attribute or another text leaves the layer out of QUERY_LAYERS.
    l->queryable = std::string_view(n.attribute("queryable").value()) == "1";
    for (const pugi::xml_node c : n.children("CRS"))
        l->crs.push_back(wtCrs(c));
    // The 1.1.1 element name, read only when the layer has no CRS element of its own.
    if (l->crs.empty())
        for (const pugi::xml_node c : n.children("SRS"))
            l->crs.push_back(wtCrs(c));
    if (const pugi::xml_node dim = n.child("Dimension"); dim && std::string_view(dim.attribute("name").value()) == "time") {
        l->harTid = true;
        l->tidEnheter = plat::fromUtf8(dim.attribute("units").value());
        l->tidStandard = plat::fromUtf8(dim.attribute("default").value());
        l->tidNaermeste = plat::fromUtf8(dim.attribute("nearestValue").value());
        l->tidOmfang = wtTekst(dim);
    }
    for (const pugi::xml_node c : n.children("Layer"))
        l->barn.push_back(wtLesWmsLag(c, l.get()));
    return l;
}

// The number a CRS text names: after the first ":" ("EPSG:25833"), or after
// the last one (URN forms "urn:ogc:def:crs:EPSG::25833"); 0 when none.
uint32_t wtCrsKode(std::u16string_view crs)
{
    // Reads leading digits and stops at the first other character. The loop ends once v reaches
    // 1000000000, so v has at most ten digits and cannot overflow 64 bits; the result is then
    // capped to 32 bits.
    const auto tall = [](std::u16string_view s) -> uint32_t {
        uint64_t v = 0;
        size_t i = 0;
        for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9' && v < 1000000000; ++i)
            v = v * 10 + (s[i] - u'0');
        return i == 0 ? 0 : static_cast<uint32_t>(std::min<uint64_t>(v, UINT32_MAX));
    };
    const size_t forste = crs.find(u':');
    if (forste == std::u16string_view::npos)
        return 0;
    // "EPSG:25833" is answered here. In "urn:ogc:def:crs:EPSG::25833" the text after the first
    // colon starts with "ogc", which gives 0, and the last colon is tried instead.
    if (const uint32_t k = tall(crs.substr(forste + 1)))
        return k;
    return tall(crs.substr(crs.rfind(u':') + 1));
}

// Geographic systems of the EPSG range of geographic 2D systems.
bool wtGeografisk(uint32_t epsg)
{
    // Half open: 4258 and 4326 are inside, 5000 and 25833 are not.
    return epsg >= 4000 && epsg < 5000;
}

// The system of a tile matrix set. CRS84 is WGS 84 in degrees with east
// first; the old web code 900913 is 3857. Other geographic systems of the
// URN form give north first.
struct WtTileKoordsys {
    // 0 when the text names no code.
    uint32_t epsg = 0;
    bool grader = false;
    // Tells LesTileMatrixSets which number of a TopLeftCorner is the north one.
    bool nordForst = false;
};

// CRS84 is tested first because it shares code 4326 with the system that has north first; its
// early return leaves nordForst false.
WtTileKoordsys wtTileKoordsys(std::u16string_view crs)
{
    WtTileKoordsys ks;
    if (EpsgErCrs84(crs)) {
        ks.epsg = 4326;
        ks.grader = true;
        return ks;
    }
    const size_t k = crs.rfind(u':');
    const std::u16string_view siste = k == std::u16string_view::npos ? crs : crs.substr(k + 1);
    // The colon is put back so that wtCrsKode reads the number straight after it. A text without a
    // colon gets code 0.
    ks.epsg = k == std::u16string_view::npos ? 0 : wtCrsKode(u":" + std::u16string(siste));
    // Set to 3857 so that a view in 3857 finds the set when the codes are compared.
    if (ks.epsg == 900913)
        ks.epsg = 3857;
    ks.grader = wtGeografisk(ks.epsg);
    ks.nordForst = ks.grader;
    return ks;
}

// Metres of one degree on the equator of the WMTS's well-known scale sets.
constexpr double kWtMeterPerGrad = 6378137.0 * 2.0 * 3.14159265358979323846 / 360.0;

} // namespace

namespace {

// The prefix the look-ups write for a namespace of the services' documents
// (empty: none), or null for a namespace they do not name.
const char* wtFastPrefiks(std::string_view uri)
{
    // The comparison is by exact text. An empty prefix and null mean different things to the
    // caller: with the empty one the name loses its prefix, with null it is left as it stands.
    static constexpr std::pair<std::string_view, const char*> kjente[] = {
        {"http://www.opengis.net/wms", ""},
        {"http://www.opengis.net/wmts/1.0", ""},
        {"http://www.opengis.net/wfs/2.0", ""},
        {"http://www.opengis.net/wfs", ""},
        {"http://www.opengis.net/ows/1.1", "ows"},
        {"http://www.opengis.net/ows/2.0", "ows"},
        {"http://www.opengis.net/ows", "ows"},
        {"http://www.opengis.net/fes/2.0", "fes"},
        {"http://www.opengis.net/ogc", "ogc"},
        {"http://www.opengis.net/sld", "sld"},
        {"http://www.w3.org/1999/xlink", "xlink"},
        {"http://mapserver.gis.umn.edu/mapserver", "ms"},
    };
    for (const auto& [u, p] : kjente)
        if (u == uri)
            return p;
    return nullptr;
}

} // namespace

// pugixml knows no namespaces, so the bindings in scope are followed here;
// the walk keeps its own stack, since a document may nest deeper than a
// call stack.
void WebFastePrefikser(pugi::xml_node rot)
{
    // The innermost binding lies last. The texts are copies, so renaming nodes does not disturb
    // them.
    std::vector<std::pair<std::string, std::string>> bindinger; // prefix, namespace
    // An element still to be visited, with the number of bindings that were in scope at its
    // parent.
    struct Steg {
        pugi::xml_node node;
        size_t bindinger;
    };
    std::vector<Steg> stabel;
    // Searched from the back, so that a prefix bound again further in hides the outer binding.
    // Null when the prefix is unbound.
    const auto navnerom = [&](std::string_view prefiks) -> const std::string* {
        for (auto it = bindinger.rbegin(); it != bindinger.rend(); ++it)
            if (it->first == prefiks)
                return &it->second;
        return nullptr;
    };
    // Writes the new name to ut and returns true only when it differs from the old one. With "w"
    // bound to the WMS namespace "w:Layer" becomes "Layer"; a plain "Title" whose default
    // namespace is OWS becomes "ows:Title".
    const auto nyttNavn = [&](std::string_view navn, bool attributt, std::string& ut) {
        const size_t kolon = navn.find(':');
        // An attribute without prefix is in no namespace.
        if (attributt && kolon == std::string_view::npos)
            return false;
        const std::string_view prefiks = kolon == std::string_view::npos ? std::string_view() : navn.substr(0, kolon);
        const std::string* uri = navnerom(prefiks);
        const char* fast = uri ? wtFastPrefiks(*uri) : nullptr;
        // An attribute whose fixed prefix is empty keeps its name, since without a prefix it would
        // no longer be in any namespace.
        if (!fast || (attributt && !*fast))
            return false;
        const std::string_view lokalt = kolon == std::string_view::npos ? navn : navn.substr(kolon + 1);
        ut = *fast ? std::string(fast) + ":" + std::string(lokalt) : std::string(lokalt);
        return ut != navn;
    };
    for (pugi::xml_node n = rot.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            stabel.push_back({n, 0});
    std::string navn;
    while (!stabel.empty()) {
        const Steg steg = stabel.back();
        stabel.pop_back();
        // Drops what finished subtrees have bound. The entries that remain are those of the
        // ancestors, because a subtree never cuts the list below the length its parent left.
        bindinger.resize(steg.bindinger);
        pugi::xml_node n = steg.node;
        // All declarations of the element are gathered before any renaming, since they apply to
        // the element's own name and also to attributes written ahead of them.
        for (const pugi::xml_attribute a : n.attributes()) {
            const std::string_view an = a.name();
            if (an == "xmlns")
                bindinger.emplace_back(std::string(), a.value());
            else if (an.substr(0, 6) == "xmlns:")
                bindinger.emplace_back(std::string(an.substr(6)), a.value());
        }
        if (nyttNavn(n.name(), false, navn))
            n.set_name(navn.c_str());
        // The declarations themselves are left out and keep their names.
        for (pugi::xml_attribute a : n.attributes()) {
            const std::string_view an = a.name();
            if (an != "xmlns" && an.substr(0, 6) != "xmlns:" && nyttNavn(an, true, navn))
                a.set_name(navn.c_str());
        }
        // Counted after the element's own declarations, so that its children inherit them.
        const size_t her = bindinger.size();
        // Pushed from last to first, so that they are popped in document order.
        for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling())
            if (c.type() == pugi::node_element)
                stabel.push_back({c, her});
    }
}

// False when the file cannot be read or parsed.
bool LastCapabilities(const fs::path& fil, pugi::xml_document& dok)
{
    // pugixml reads no DTD and no external entity.
    if (!dok.load_file(fil.c_str(), pugi::parse_default, pugi::encoding_auto))
        return false;
    // Must come before any query: pugixml compares "ows:Title" as plain text and would miss the
    // same element under another prefix.
    WebFastePrefikser(dok);
    return true;
}

// Whether the service's ticket or token may go with this address: there must be a service, it must
// be a closed one, and TilgangTillatt must accept the address against that of the capabilities. A
// true answer therefore also tells the caller that tjeneste_ is not null.
bool CWebTjeneste::tilgangTil(std::u16string_view url)
{
    if (!tjeneste_ || !tjeneste_->ErLukket())
        return false;
    if (TilgangTillatt(tjeneste_->GetCapabilitiesUrl, url))
        return true;
    // exchange returns the old value, so of several calls only the one that first sets the flag
    // writes to the log.
    if (!advart_.exchange(true))
        HL_Logg(u"Tilgangsdel sendes ikke: adressen er ikke https på tjenestens egen vert (" + tjeneste_->Title +
                u").\r\n");
    return false;
}

// ---- WmsLag ----

void WmsLag::SettValgt(bool v)
{
    valgt = v;
    for (auto& b : barn)
        b->SettValgt(v);
}

// Sets the group flags from the leaves upward: a leaf keeps its own choice, and a group is chosen
// only when all its children are. With one of two children chosen the group is not, and LAYERS
// then names that child alone.
bool WmsLag::OppdaterValgt()
{
    if (barn.empty())
        return valgt;
    bool alle = true;
    // The call stands to the left of && so that each child is updated, also after one that is not
    // chosen; the other way round the rest would be skipped.
    for (auto& b : barn)
        alle = b->OppdaterValgt() && alle;
    valgt = alle;
    return valgt;
}

// Unlike the flag valgt, this is true for a group with only some of its descendants chosen.
bool WmsLag::HarValgt() const
{
    return valgt || std::any_of(barn.begin(), barn.end(), [](const auto& b) { return b->HarValgt(); });
}

// True when the layer itself or any layer below it has a time dimension.
bool WmsLag::HarTid() const
{
    return harTid || std::any_of(barn.begin(), barn.end(), [](const auto& b) { return b->HarTid(); });
}

// A layer inherits the systems of its ancestors, so the search goes up through forelder: 25833
// listed only at the root holds for the whole tree.
bool WmsLagStotterKoordsys(const WmsLag& lag, int32_t epsg)
{
    if (epsg <= kWebIngenEpsg)
        return false;
    for (const WmsLag* l = &lag; l; l = l->forelder)
        for (const std::u16string& c : l->crs)
            if (wtCrsKode(c) == static_cast<uint32_t>(epsg))
                return true;
    return false;
}

// A chosen layer with a name stands for its whole subtree, and the walk stops there. A layer not
// chosen, or a chosen group without a name, is passed over and its children are tried.
void LeggTilValgteLag(std::u16string& tekst, const WmsLag& lag)
{
    if (lag.valgt && !lag.Name.empty()) {
        // No comma first in the list, whether the text is empty or ends with the "=" of a key:
        // "&LAYERS=" becomes "&LAYERS=A" and then "&LAYERS=A,B".
        if (tekst.empty() || tekst.back() != u'=')
            tekst += u',';
        tekst += ProsentKod(lag.Name);
        return;
    }
    for (const auto& b : lag.barn)
        LeggTilValgteLag(tekst, *b);
}

// With nothing chosen the key is still there, with an empty value.
std::u16string LagLayersParameter(const std::vector<std::unique_ptr<WmsLag>>& lag)
{
    std::u16string t = u"&LAYERS=";
    for (const auto& l : lag)
        LeggTilValgteLag(t, *l);
    return t;
}

namespace {

void wmsLeggTilSporbare(std::u16string& tekst, const WmsLag& lag)
{
    // The layers LAYERS names (a chosen layer with a name stands for its
    // descendants), of them only the queryable ones.
    if (lag.valgt && !lag.Name.empty()) {
        // The return below holds for a layer that is not queryable too: its children are not
        // tried, since LAYERS does not name them.
        if (lag.queryable) {
            if (!tekst.empty())
                tekst += u',';
            tekst += ProsentKod(lag.Name);
        }
        return;
    }
    for (const auto& b : lag.barn)
        wmsLeggTilSporbare(tekst, *b);
}

} // namespace

// Empty when no chosen layer can be queried; LagGetFeatureInfo takes that as nothing to ask for.
std::u16string LagQueryLayersParameter(const std::vector<std::unique_ptr<WmsLag>>& lag)
{
    std::u16string t;
    for (const auto& l : lag)
        wmsLeggTilSporbare(t, *l);
    return t.empty() ? t : u"&QUERY_LAYERS=" + t;
}

// The span from one day (1), seven days (2) or one month (3) back until naa, in local time, as
// "start/end". Other types give an empty text.
std::u16string LagTidsintervall(int32_t type, std::time_t naa)
{
    if (type < 1 || type > 3)
        return {};
    std::tm n{};
    localtime_r(&naa, &n);
    std::tm s = n;
    if (type == 1)
        s.tm_mday -= 1;
    else if (type == 2)
        s.tm_mday -= 7;
    else
        s.tm_mon -= 1;
    // Lets mktime find out whether summer time applied on the earlier date. With the flag of today
    // kept, a span across the change would start an hour off.
    s.tm_isdst = -1;
    // Called for its effect on s: it brings fields out of range into order. Day 0 of March becomes
    // the last of February, and 31 February in a common year becomes 3 March.
    std::mktime(&s);
    const auto iso = [](const std::tm& t) {
        return UT_Fmt(u"%4d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                      t.tm_min, t.tm_sec);
    };
    return iso(s) + u"/" + iso(n);
}

// The lowest byte of f is red and is written first: 0x336699 gives "&BGCOLOR=0x996633".
std::u16string WmsBgColor(uint32_t f)
{
    return UT_Fmt(u"&BGCOLOR=0x%02X%02X%02X", f & 0xFF, (f >> 8) & 0xFF, (f >> 16) & 0xFF);
}

// ---- CWMSTjeneste ----

bool CWMSTjeneste::LesCapabilities(const fs::path& fil)
{
    // Parsed into a local document, so a file that fails to load leaves the earlier values and
    // layers as they were.
    pugi::xml_document d;
    if (!LastCapabilities(fil, d))
        return false;
    // Read from the 1.3.0 root only; a 1.1.1 document leaves versjon empty.
    versjon = plat::fromUtf8(d.child("WMS_Capabilities").attribute("version").value());
    getMapUrl = wtHref(d, "/Capability/Request/GetMap/DCPType/HTTP/Get/OnlineResource");
    NoderTilTekster(wtWms(d, "/Capability/Request/GetMap/Format"), getMapFormater);
    getFeatureInfoUrl = wtHref(d, "/Capability/Request/GetFeatureInfo/DCPType/HTTP/Get/OnlineResource");
    NoderTilTekster(wtWms(d, "/Capability/Request/GetFeatureInfo/Format"), infoFormater);
    describeLayerUrl = wtHref(d, "/Capability/Request/sld:DescribeLayer/DCPType/HTTP/Get/OnlineResource");
    legendUrl = wtHref(d, "/Capability/Request/sld:GetLegendGraphic/DCPType/HTTP/Get/OnlineResource");
    stilUrl = wtHref(d, "/Capability/Request/ms:GetStyles/DCPType/HTTP/Get/OnlineResource");
    // A missing, unreadable or negative size becomes 0.
    const auto storrelse = [&d](const char* sti) {
        const pugi::xpath_node_set s = wtWms(d, sti);
        const int32_t v = s.empty() ? 0 : s.first().node().text().as_int(0);
        return v > 0 ? v : 0;
    };
    maksBredde = storrelse("/Service/MaxWidth");
    maksHoyde = storrelse("/Service/MaxHeight");
    // Destroys the old layers, so pointers to them must not be used after a new reading.
    lag.clear();
    const pugi::xpath_node_set cap = wtWms(d, "/Capability");
    if (!cap.empty())
        for (const pugi::xml_node n : cap.first().node().children("Layer"))
            lag.push_back(wtLesWmsLag(n, nullptr));
    return true;
}

// A ticket made for the former service must not follow requests to the new one; billettFor would
// otherwise reuse it until it grew too old.
void CWMSTjeneste::SettTjeneste(const cTjenesteInfo& t)
{
    CWebTjeneste::SettTjeneste(t);
    glemBillett();
}

void CWMSTjeneste::VelgAlleLag(bool v)
{
    for (auto& l : lag)
        l->SettValgt(v);
}

bool CWMSTjeneste::HarValgtLag() const
{
    return std::any_of(lag.begin(), lag.end(), [](const auto& l) { return l->HarValgt(); });
}

bool CWMSTjeneste::HarTidsdimensjon() const
{
    return std::any_of(lag.begin(), lag.end(), [](const auto& l) { return l->HarTid(); });
}

// To be called after single layers have been switched, so that the group flags agree with their
// children before LAYERS is built.
void CWMSTjeneste::OppdaterGruppevalg()
{
    for (auto& l : lag)
        l->OppdaterValgt();
}

// Asks in version 1.1.1 whatever versjon the service has stated.
std::u16string CWMSTjeneste::LagGetMap(int32_t epsg) const
{
    std::u16string u = LeggTilForesporsel(getMapUrl, u"VERSION=1.1.1&SERVICE=WMS&REQUEST=GetMap");
    u += LagLayersParameter(lag);
    // The key is required; an empty value asks for the default style of each layer.
    u += u"&STYLES=";
    u += WebParam(u"FORMAT", bildeformat);
    u += transparent ? u"&TRANSPARENT=TRUE" : u"&TRANSPARENT=FALSE";
    u += WmsBgColor(bakgrunnsfarge);
    u += LagSrsParameter(5, epsg);
    if (tidsmodus != 0)
        u += WebParam(u"TIME", tidsverdi);
    return u;
}

// The format set by the user of the class goes first, then plain text, then HTML, then whatever
// the service lists first. If it offers only GML and "text/html", the answer is "text/html"; if it
// lists nothing, "text/plain".
std::u16string CWMSTjeneste::Sporreformat() const
{
    if (!infoformat.empty())
        return infoformat;
    for (const char16_t* f : {u"text/plain", u"text/html"})
        if (std::find(infoFormater.begin(), infoFormater.end(), f) != infoFormater.end())
            return f;
    return infoFormater.empty() ? u"text/plain" : infoFormater.front();
}

// Empty when the service has no address for the request or no chosen layer can be queried. LAYERS
// and QUERY_LAYERS walk the tree by the same rule, so the layers asked about are always among
// those drawn.
std::u16string CWMSTjeneste::LagGetFeatureInfo(int32_t epsg) const
{
    const std::u16string sporbare = LagQueryLayersParameter(lag);
    if (getFeatureInfoUrl.empty() || sporbare.empty())
        return {};
    std::u16string u = LeggTilForesporsel(getFeatureInfoUrl, u"VERSION=1.1.1&SERVICE=WMS&REQUEST=GetFeatureInfo");
    u += LagLayersParameter(lag);
    u += u"&STYLES=";
    u += WebParam(u"FORMAT", bildeformat);
    u += LagSrsParameter(5, epsg);
    if (tidsmodus != 0)
        u += WebParam(u"TIME", tidsverdi);
    u += sporbare;
    u += WebParam(u"INFO_FORMAT", Sporreformat());
    u += u"&FEATURE_COUNT=10";
    return u;
}

std::u16string CWMSTjeneste::HentBillett(std::u16string_view url)
{
    return billettFor(url);
}

void CWebTjeneste::glemBillett()
{
    std::lock_guard l(billettLaas_);
    billett_.clear();
    billettTid_ = 0;
}

// Gives the kept ticket, or makes a new one when there is none or it is more than 3300 seconds, 55
// minutes, old. An empty result is not held on to: the next call tries again.
std::u16string CWebTjeneste::billettFor(std::u16string_view url)
{
    // Tested before anything is made, and it also guarantees that tjeneste_ can be dereferenced
    // below.
    if (!tilgangTil(url))
        return {};
    // Held while the ticket is made, so that threads arriving together wait for one ticket and do
    // not each make their own.
    std::lock_guard l(billettLaas_);
    const std::time_t naa = std::time(nullptr);
    if (billett_.empty() || naa - billettTid_ > 3300) {
        billett_ = LagTicketParameter(*tjeneste_);
        billettTid_ = naa;
    }
    return billett_;
}

// ---- WMTS ----

namespace {
// A static inside a function is built at its first use, so the source can be set before main
// without depending on the order of initialisation between source files.
std::function<int()>& tmDpiKilde()
{
    static std::function<int()> kilde;
    return kilde;
}
std::mutex& tmDpiLaas()
{
    static std::mutex laas;
    return laas;
}
}  // namespace

// An empty function brings back the default of 96.
void SettTileMatrixDpiKilde(std::function<int()> kilde)
{
    std::lock_guard<std::mutex> l(tmDpiLaas());
    tmDpiKilde() = std::move(kilde);
}

int TileMatrixDpi()
{
    std::function<int()> k;
    {
        // The source is copied under the lock and called outside it. It may then take its time, or
        // set a new source, without blocking on this mutex.
        std::lock_guard<std::mutex> l(tmDpiLaas());
        k = tmDpiKilde();
    }
    const int dpi = k ? k() : 96;
    return dpi < 1 ? 96 : dpi;
}

const TileMatrix* TileMatrixSet::VelgMatrix(double groundWidth, int32_t pixelWidth) const
{
    return VelgMatrix(groundWidth, pixelWidth, TileMatrixDpi());
}

// Finds the matrix whose tiles suit a view of groundWidth, in the units of the set, shown over
// pixelWidth pixels. Null only when the set has no matrices.
const TileMatrix* TileMatrixSet::VelgMatrix(double groundWidth, int32_t pixelWidth, double dpi) const
{
    if (matriser.empty())
        return nullptr;
    // Written as a negation so that NaN is caught too.
    if (!(dpi >= 1))
        dpi = 96;
    // Screen pixels as 96-dpi pixels, grown back by a tenth of the difference
    // on a finer screen so its tiles are not too coarse.
    const int64_t c = static_cast<int64_t>(static_cast<int64_t>(pixelWidth) * 96 / dpi);
    // For 1200 pixels at 120 dpi c is 960, and a tenth of the missing 240 is given back: 984. At
    // 96 dpi or less d is simply c.
    const int64_t d = c < pixelWidth ? c + static_cast<int64_t>(0.1 * static_cast<double>(pixelWidth - c)) : c;
    if (!(groundWidth > 0) || pixelWidth <= 0)
        return &matriser.front();
    const double enhet = grader ? kWtMeterPerGrad : 1.0;
    // The ground width of one tile, from the standard WMTS pixel of 0.28 mm: a denominator of
    // 1000000 and tiles of 256 pixels give 71680 m. For a set in degrees it is divided down to
    // degrees.
    const auto flis = [&](const TileMatrix& m) { return m.ScaleDenominator * 0.00028 * m.TileWidth / enhet; };
    // The single-precision 0.8 the choice has always used.
    constexpr double kTmAndel = static_cast<double>(0.8f);
    // f is the number of tiles the screen width needs, l the number the ground width covers. With
    // d = 1024 and 256-pixel tiles f is 4; a view of 286720 m covers 2 tiles at a denominator of
    // 2000000, and 2/4 is too coarse, but 4 at 1000000, and 4/4 is taken. The first match in the
    // order of the document wins.
    for (const TileMatrix& m : matriser) {
        if (m.TileWidth <= 0)
            continue;
        const double f = std::ceil(static_cast<double>(d) / m.TileWidth);
        const double g = flis(m);
        const double l = (g > 0 && m.ScaleDenominator > 0) ? groundWidth / g : 1;
        if (f > 0 && l / f > kTmAndel && l < 15)
            return &m;
    }
    // Nothing suited. From the last matrix backwards, the first where the view covers fewer than
    // 15 tiles; with the finest matrix last this is the finest that keeps the count down.
    for (auto it = matriser.rbegin(); it != matriser.rend(); ++it) {
        const double g = flis(*it);
        if (!(it->ScaleDenominator > 0) || !(g > 0) || groundWidth / g < 15)
            return &*it;
    }
    return &matriser.front();
}

// Replaces the sets, so layers that point into the old list must be gone before the call.
void LesTileMatrixSets(const pugi::xml_document& dok, std::vector<std::unique_ptr<WmtsTileMatrixSet>>& sett)
{
    sett.clear();
    for (const pugi::xpath_node& x : wtSok(dok, "/Capabilities/Contents/TileMatrixSet")) {
        const pugi::xml_node n = x.node();
        auto s = std::make_unique<WmtsTileMatrixSet>();
        s->Identifier = wtTekst(n.child("ows:Identifier"));
        s->SupportedCRS = wtCrs(n.child("ows:SupportedCRS"));
        const WtTileKoordsys ks = wtTileKoordsys(s->SupportedCRS);
        // Capped so that a large code cannot turn negative in the signed field.
        s->epsg = static_cast<int32_t>(std::min<uint32_t>(ks.epsg, INT32_MAX));
        s->grader = ks.grader;
        s->nordForst = ks.nordForst;
        for (const pugi::xml_node m : n.children("TileMatrix")) {
            WmtsTileMatrix t;
            t.Identifier = wtTekst(m.child("ows:Identifier"));
            t.ScaleDenominator = plat::leadingDouble(std::string_view(m.child("ScaleDenominator").text().get()));
            // Two numbers, separated by blanks, commas, tabs, line ends or
            // semicolons.
            const std::u16string hj = wtTekst(m.child("TopLeftCorner"));
            double a = 0, b = 0;
            // Carries the position after the first number over to the reading of the second.
            int16_t neste = 0;
            if (UT_LesDesimaltall(hj.c_str(), 0, &neste, u'.', &a))
                UT_LesDesimaltall(hj.c_str(), neste, &neste, u'.', &b);
            // For a set with north first "90 -180" gives north 90 and east -180; otherwise the
            // first number is the east one.
            t.topVenstreOst = s->nordForst ? b : a;
            t.topVenstreNord = s->nordForst ? a : b;
            t.TileWidth = m.child("TileWidth").text().as_int();
            t.TileHeight = m.child("TileHeight").text().as_int();
            t.MatrixWidth = m.child("MatrixWidth").text().as_int();
            t.MatrixHeight = m.child("MatrixHeight").text().as_int();
            s->matriser.push_back(std::move(t));
        }
        sett.push_back(std::move(s));
    }
}

// Goes by the EPSG code of the linked sets, so a set given as 900913 supports 3857.
bool WmtsLag::StotterKoordsys(int32_t epsg) const
{
    return epsg > kWebIngenEpsg &&
           std::any_of(sett.begin(), sett.end(), [&](const WmtsTileMatrixSet* s) { return s->epsg == epsg; });
}

bool CWMTSTjeneste::LesCapabilities(const fs::path& fil)
{
    pugi::xml_document d;
    if (!LastCapabilities(fil, d))
        return false;
    const auto forste = [&](const char* sti) {
        const pugi::xpath_node_set s = wtSok(d, sti);
        return s.empty() ? std::u16string() : wtTekst(s.first().node());
    };
    tittel = forste("/Capabilities/ows:ServiceIdentification/ows:Title");
    sammendrag = forste("/Capabilities/ows:ServiceIdentification/ows:Abstract");
    tjenestetype = forste("/Capabilities/ows:ServiceIdentification/ows:ServiceType");
    tjenesteversjon = forste("/Capabilities/ows:ServiceIdentification/ows:ServiceTypeVersion");
    // The choice and the layers go first, since both point to what the next lines replace.
    valgt_ = nullptr;
    lag.clear();
    LesTileMatrixSets(d, sett);
    for (const pugi::xpath_node& x : wtSok(d, "/Capabilities/Contents/Layer")) {
        const pugi::xml_node n = x.node();
        auto l = std::make_unique<WmtsLag>();
        l->Title = wtTekst(n.child("ows:Title"));
        l->Identifier = wtTekst(n.child("ows:Identifier"));
        if (l->Title.empty())
            l->Title = l->Identifier;
        for (const pugi::xml_node s : n.children("Style"))
            l->stiler.push_back({std::string_view(s.attribute("isDefault").value()) == "true",
                                 wtTekst(s.child("ows:Identifier"))});
        for (const pugi::xml_node f : n.children("Format"))
            l->formater.push_back(wtTekst(f));
        // Turns the linked names into pointers; a name without a set is dropped. The order of the
        // links is kept, and BeregnFliser takes the first set with the right code.
        for (const pugi::xml_node lenke : n.children("TileMatrixSetLink")) {
            const std::u16string navn = wtTekst(lenke.child("TileMatrixSet"));
            for (const auto& s : sett)
                if (s->Identifier == navn)
                    l->sett.push_back(s.get());
        }
        lag.push_back(std::move(l));
    }
    kvp_ = harKvp(d);
    return true;
}

bool CWMTSTjeneste::harKvp(const pugi::xml_document& d)
{
    // GetTile by GET, unless its encodings are named and KVP is not among
    // them; without GetTile in the operations, a service whose layers give
    // tile templates is one of templates only.
    const pugi::xpath_node_set get =
        wtSok(d, "/Capabilities/ows:OperationsMetadata/ows:Operation[@name='GetTile']/ows:DCP/ows:HTTP/ows:Get");
    for (const pugi::xpath_node& g : get) {
        const pugi::xpath_node_set koding =
            wtSok(g.node(), "ows:Constraint[@name='GetEncoding']/ows:AllowedValues/ows:Value");
        // A Get that names no encodings is taken to accept KVP.
        if (koding.empty())
            return true;
        for (const pugi::xpath_node& v : koding)
            if (wtTekst(v.node()) == u"KVP")
                return true;
    }
    // When there were Get elements, each has named its encodings without KVP and the answer is
    // false. Without any, it is true only if no layer gives a tile template.
    return get.empty() && wtSok(d, "/Capabilities/Contents/Layer/ResourceURL[@resourceType='tile']").empty();
}

// Null clears the choice. The flag is set by Identifier, but valgt_ only for a pointer to one of
// this object's own layers, and it is valgt_ that the tile methods use.
void CWMTSTjeneste::VelgLag(const WmtsLag* valgt)
{
    valgt_ = nullptr;
    for (auto& l : lag) {
        l->valgt = valgt && l->Identifier == valgt->Identifier;
        if (l.get() == valgt)
            valgt_ = l.get();
    }
}

std::vector<std::u16string> CWMTSTjeneste::HentFormater() const
{
    return valgt_ ? valgt_->formater : std::vector<std::u16string>{};
}

// The part of the GetTile address that all tiles have in common. The query of the capabilities
// address is cut off after its "?", so its own REQUEST key does not come along.
std::u16string CWMTSTjeneste::LagGetTileGrunnUrl()
{
    const std::u16string adresse = tjeneste_ ? tjeneste_->GetCapabilitiesUrl : std::u16string();
    const size_t sp = adresse.find(u'?');
    // An address without query: the GetTile keys after a "?".
    std::u16string u = sp == std::u16string::npos ? adresse + u"?" : adresse.substr(0, sp + 1);
    u += u"SERVICE=WMTS&REQUEST=GetTile&VERSION=" + ProsentKod(tjenesteversjon);
    u += WebParam(u"LAYER", valgt_ ? valgt_->Identifier : u"");
    // A layer without style: the default style's usual name.
    u += WebParam(u"STYLE", valgt_ && !valgt_->stiler.empty() ? valgt_->stiler.front().Identifier : u"default");
    u += WebParam(u"FORMAT", format);
    if (tilgangTil(u)) {
        // The token and its time of expiry are read and renewed as one under the lock.
        std::lock_guard l(tokenLaas_);
        if (tokenUtloper < std::time(nullptr))
            token = LagTokenParameter(tokenUtloper);
        // The part ends with "&": the keys that follow begin with one.
        u += token.substr(0, token.empty() ? 0 : token.size() - 1);
    }
    return u;
}

namespace {

// The clip polygon as a closed ring; none with fewer than three points.
std::unique_ptr<OGRPolygon> wtKlippepolygon(const std::vector<std::array<double, 2>>* punkter)
{
    // Null means no clipping, and the caller then keeps all tiles.
    if (!punkter || punkter->size() < 3)
        return nullptr;
    OGRLinearRing ring;
    for (const auto& [ost, nord] : *punkter)
        ring.addPoint(ost, nord);
    ring.closeRings();
    auto p = std::make_unique<OGRPolygon>();
    // addRing takes a copy, so the local ring may go out of scope.
    if (p->addRing(&ring) != OGRERR_NONE || p->IsEmpty())
        return nullptr;
    return p;
}

// The rectangle is given by its west, south, east and north edges. Touching the polygon's edge is
// enough to meet it.
bool wtMoterRektangel(const OGRPolygon& p, double v, double s, double o, double n)
{
    OGRLinearRing r;
    r.addPoint(v, s);
    r.addPoint(o, s);
    r.addPoint(o, n);
    r.addPoint(v, n);
    r.closeRings();
    OGRPolygon rekt;
    rekt.addRing(&r);
    return p.Intersects(&rekt);
}

// A count of columns or rows as the walk from the first (floor of the
// view's edge, which may lie outside the matrix) to the last it reaches
// gives it: none when the first lies past the matrix.
int32_t wtAntall(double forste, double siste, int32_t storrelse)
{
    // Columns before the matrix are counted: from -2 to 5 in a matrix of 4 gives 3 - (-2) + 1 = 6.
    // The result can thus be larger than the number of tiles listed.
    if (forste >= storrelse)
        return 0;
    const double n = std::min(siste, static_cast<double>(storrelse) - 1) - forste + 1;
    return static_cast<int32_t>(std::clamp(n, 0.0, static_cast<double>(INT32_MAX)));
}

} // namespace

// Finds the tiles of the chosen layer that cover the view and lists them with address, file and
// edges. False comes with a message in melding; true may come with an empty list, when the view
// lies outside the matrix or the clip polygon.
bool CWMTSTjeneste::BeregnFliser(const cWebUtsnitt& u, const fs::path& mappe, std::vector<Flis>& fliser,
                                 std::u16string& melding, const std::vector<std::array<double, 2>>* klipp)
{
    // Emptied first, so that a failure leaves no tiles from an earlier view.
    fliser.clear();
    if (!valgt_) {
        melding = u"Ingen lag valgt.";
        return false;
    }
    const std::u16string grunn = LagGetTileGrunnUrl();
    const WmtsTileMatrixSet* s = nullptr;
    for (const WmtsTileMatrixSet* k : valgt_->sett)
        if (u.epsg > kWebIngenEpsg && k->epsg == u.epsg) {
            s = k;
            break;
        }
    if (!s) {
        melding = u"Ikke støtte for aktuelt koordinatsystem";
        return false;
    }
    const cWebBildeomraade& b = u.omraade;
    const bool viewGrader = b.koordinatType == kWebGrader || b.koordinatType == kWebBuesekunder;
    // The view's edges are compared directly with the corner of the matrix, so both must be in
    // degrees or both in metres.
    if (s->grader != viewGrader) {
        melding = s->grader ? u"Flisesettet er i grader, kartet ikke." : u"Kartet er i grader, flisesettet ikke.";
        return false;
    }
    // Seconds of arc become degrees for the computation and back for the edges.
    const double k = b.koordinatType == kWebBuesekunder ? 3600.0 : 1.0;
    const double v = b.v / k, sr = b.s / k, o = b.o / k, n = b.n / k;
    const WmtsTileMatrix* m = s->VelgMatrix(o - v, b.bredde, u.dpi);
    if (!m) {
        melding = u"Flisesettet har ingen matriser.";
        return false;
    }
    const double piksel = m->ScaleDenominator * 0.00028 / (s->grader ? kWtMeterPerGrad : 1.0);
    const double W = m->TileWidth * piksel, H = m->TileHeight * piksel;
    // The negations catch NaN as well, before W and H are divided by.
    if (!(W > 0) || !(H > 0) || m->MatrixWidth <= 0 || m->MatrixHeight <= 0) {
        melding = u"Ugyldig flismatrise.";
        return false;
    }
    // The first and last column and row the view reaches, as doubles: the
    // view may lie far outside the matrix.
    const double c0 = std::floor((v - m->topVenstreOst) / W);
    // The -1 keeps out a tile the view only touches: with W = 100 an edge 300 from the corner
    // gives column 2, one at 301 gives column 3.
    const double c1 = std::ceil((o - m->topVenstreOst) / W) - 1;
    const double r0 = std::floor((m->topVenstreNord - n) / H);
    const double r1 = std::ceil((m->topVenstreNord - sr) / H) - 1;
    kolonner_ = wtAntall(c0, c1, m->MatrixWidth);
    // Rows are walked in the columns inside the matrix only.
    const bool kolonneInne = c0 < m->MatrixWidth && std::min(c1, m->MatrixWidth - 1.0) >= 0;
    rader_ = kolonneInne ? wtAntall(r0, r1, m->MatrixHeight) : 0;
    // Brings the range inside the matrix before the cast, since a double out of range may not be
    // cast to an integer. A view wholly outside gives an empty range: in a matrix of 4, columns 6
    // to 8 become 4 to 3, and -5 to -3 become 0 to -1.
    const auto inne = [](double forste, double siste, int32_t storrelse) {
        return std::pair<int32_t, int32_t>(static_cast<int32_t>(std::clamp(forste, 0.0, double(storrelse))),
                                           static_cast<int32_t>(std::clamp(siste, -1.0, storrelse - 1.0)));
    };
    const auto [cFra, cTil] = inne(c0, c1, m->MatrixWidth);
    const auto [rFra, rTil] = inne(r0, r1, m->MatrixHeight);
    // Multiplied in 64 bits, as two large 32-bit counts could overflow.
    const int64_t antall = static_cast<int64_t>(std::max(0, cTil - cFra + 1)) * std::max(0, rTil - rFra + 1);
    // Tested before any folder or tile is made. The clip polygon is not considered, so a large
    // view is refused even if few of its tiles meet the polygon.
    if (antall > kWmtsMaksFliser) {
        melding = UT_Fmt(u"For mange fliser i utsnittet (%d).", static_cast<long long>(antall));
        return false;
    }
    const std::unique_ptr<OGRPolygon> polygon = wtKlippepolygon(klipp);
    // One folder for each layer, set and matrix, since the file name holds only row and column.
    const fs::path folder = mappe / UT_TilPath(SikkerMappedel(valgt_->Identifier)) /
                            UT_TilPath(SikkerMappedel(s->Identifier)) / UT_TilPath(SikkerMappedel(m->Identifier));
    // A folder that cannot be created does not stop the computation, and is not reported here.
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::u16string prefiks =
        grunn + WebParam(u"TILEMATRIXSET", s->Identifier) + WebParam(u"TILEMATRIX", m->Identifier);
    const double cx = (v + o) / 2, cy = (sr + n) / 2;
    for (int32_t c = cFra; c <= cTil; ++c)
        for (int32_t r = rFra; r <= rTil; ++r) {
            Flis f;
            f.rad = r;
            f.kolonne = c;
            // Edges go back to the units of the view. Rows count downwards from the top of the
            // matrix, so north falls as r grows.
            f.v = (m->topVenstreOst + c * W) * k;
            f.o = (m->topVenstreOst + (c + 1) * W) * k;
            f.n = (m->topVenstreNord - r * H) * k;
            f.s = (m->topVenstreNord - (r + 1) * H) * k;
            // The edges compared here are in the view's units, so the clip points must be so too:
            // seconds of arc for a view in seconds.
            if (polygon && !wtMoterRektangel(*polygon, f.v, f.s, f.o, f.n))
                continue;
            // Divided by k again, since cx and cy are in the units of the set. The squared
            // distance is enough for sorting.
            const double dx = (f.v + f.o) / 2 / k - cx, dy = (f.s + f.n) / 2 / k - cy;
            f.avstand = dx * dx + dy * dy;
            f.bredde = m->TileWidth;
            f.hoyde = m->TileHeight;
            f.url = prefiks + UT_Fmt(u"&TILEROW=%d&TILECOL=%d", r, c);
            // The dot is part of the format, so filendelse is given without one.
            f.fil = folder / UT_TilPath(UT_Fmt(u"R%dC%d.", r, c) + u.filendelse);
            fliser.push_back(std::move(f));
        }
    // The tile farthest from the centre comes first and the nearest last. Tiles at equal distance
    // keep their order by column and then row.
    std::stable_sort(fliser.begin(), fliser.end(), [](const Flis& a, const Flis& b) { return a.avstand > b.avstand; });
    return true;
}
