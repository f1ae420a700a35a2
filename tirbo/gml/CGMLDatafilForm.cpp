// Writing a geometry in the form its document gave it: the recorded
// elements with their ids, filled with the group's current points, rings
// and boundaries, and with the groups that continue the feature (the
// members of a multi-curve, the pieces of a long curve or swarm). Where the
// data no longer fits the form (a surface with another island count, a
// swarm with another point count, a boundary turned where the document
// only referred to it) nothing is written and the default form is used.
#include <set>

#include "CGMLDatafil.h"
#include "CTbXmlHode.h"
#include "CTirbo.h"
#include "CTirboDatagruppe.h"
#include "CTirboGeometri.h"
#include "CTirboGeometriFlate.h"
#include "UT_Tegnsett.h"

namespace {

void formInnrykk(std::string& t, int32_t n)
{
    if (n > 0)
        t.append(static_cast<size_t>(n), ' ');
}

bool formErKurve(const CTirboGeometri* g)
{
    return g && (g->Type() == GEO_KURVE || g->Type() == GEO_BUE || g->Type() == GEO_SIRKEL);
}

// The curve kind a segment or curve element of the form stands for; -1 for
// an element that holds no points of a curve.
int32_t formKurvetype(std::u16string_view navn)
{
    if (navn == u"LineString" || navn == u"LineStringSegment")
        return GEO_KURVE;
    if (navn == u"Arc" || navn == u"ArcString")
        return GEO_BUE;
    if (navn == u"Circle")
        return GEO_SIRKEL;
    return -1;
}

// Elements that only hold others: written with their id and their members.
bool formBeholder(std::u16string_view navn)
{
    static const std::u16string_view navnene[] = {
        u"Curve", u"CompositeCurve", u"MultiCurve", u"MultiLineString", u"curveMembers", u"lineStringMember",
        u"segments", u"MultiPoint", u"pointMember", u"pointMembers", u"MultiSurface", u"CompositeSurface",
        u"MultiPolygon", u"Surface", u"surfaceMember", u"surfaceMembers", u"polygonMember", u"patches"};
    for (std::u16string_view n : navnene)
        if (n == navn)
            return true;
    return false;
}

// The kind of new id a GML object of the form gets when the document gave
// it none (GML 3.2 asks for one on every geometry); -1 for an element that
// is no object of its own (members, rings, patches, segments).
int32_t formIdArt(std::u16string_view navn)
{
    if (navn == u"Point")
        return GEO_PUNKT;
    if (navn == u"MultiPoint")
        return GEO_SVERM;
    if (navn == u"LineString" || navn == u"Curve" || navn == u"CompositeCurve" || navn == u"OrientableCurve" ||
        navn == u"MultiCurve")
        return GEO_KURVE;
    if (navn == u"Polygon" || navn == u"Surface" || navn == u"MultiSurface" || navn == u"CompositeSurface")
        return GEO_FLATE;
    return -1;
}

// The form's one coordinate element (gml:pos or gml:posList, nothing in it).
bool formKoordinater(const GmlForm& f, std::u16string_view navn)
{
    return f.barn.size() == 1 && f.barn[0].navn == navn && f.barn[0].barn.empty() && f.barn[0].href.empty();
}

} // namespace

// A curve of the form's data: its kind and its points, as pieces of the
// arrays of its groups (a long curve's groups share their joints).
struct CGMLDatafilFormKurve {
    int32_t type = 0;
    std::vector<CGMLDatafil::Kurvebit> biter;
    double enhet = 0.01, enhetH = 0.01;
};

struct CGMLDatafil::FormData {
    using Kurve = CGMLDatafilFormKurve;
    // The points of a point or swarm, the curves of a curve or multi-curve,
    // the surfaces of a surface; each is used once, in order.
    Punktrekke punkter;
    size_t nestePunkt = 0;
    std::vector<Kurve> kurver;
    size_t nesteKurve = 0;
    // The groups of the parts, whose arrays the curves point into.
    std::vector<std::unique_ptr<CGMLDatagruppe>> delgrupper;
    const CTirboGeometriMultiFlate* flater = nullptr;
    int64_t nesteFlate = 0;
    // The surface, ring and boundary being written.
    const CTirboGeometriFlate* flate = nullptr;
    size_t nesteOy = 0;
    bool ytreSkrevet = false;
    const CTirboGeometriRing* ring = nullptr;
    bool iRing = false;
    int64_t nesteElement = 0;
    // A boundary written inline, waiting for its segment.
    Kurve ringkurve;
    bool ringkurveVenter = false;
    std::string srs;
    // The group numbers of the parts read.
    std::vector<int32_t> grupper;
};

namespace {

void formTilPunktrekke(const CTirboGeometri& g, CGMLDatafil::Punktrekke& p)
{
    p = CGMLDatafil::Punktrekke{};
    p.type = g.Type();
    p.enhet = g.Enhet();
    p.enhetH = g.EnhetH();
    if (g.Type() == GEO_PUNKT) {
        const auto& pk = static_cast<const CTirboGeometriPunkt&>(g);
        p.ost = {pk.PunktOst()};
        p.nord = {pk.PunktNord()};
        p.hoyde = {pk.PunktHoyde()};
        return;
    }
    const uint64_t n = g.Ost() && g.Nord() ? g.AntPkt() : 0;
    p.ost.reserve(n);
    p.nord.reserve(n);
    p.hoyde.reserve(n);
    for (uint64_t k = 0; k < n; ++k) {
        p.ost.push_back(g.Ost()[k]);
        p.nord.push_back(g.Nord()[k]);
        p.hoyde.push_back(g.Hoyde() ? g.Hoyde()[k] : -99999.0);
    }
}

CGMLDatafilFormKurve formKurve(const CTirboGeometri& g, bool snu)
{
    CGMLDatafilFormKurve k;
    k.type = g.Type();
    k.enhet = g.Enhet();
    k.enhetH = g.EnhetH();
    if (g.Ost() && g.Nord() && g.AntPkt() > 0)
        k.biter.push_back(CGMLDatafil::Kurvebit{g.Ost(), g.Nord(), g.Hoyde(), g.AntPkt(), snu});
    return k;
}

// The points of a swarm: its arrays and its point members.
void formSvermpunkter(const CTirboGeometri& g, CGMLDatafil::Punktrekke& p)
{
    formTilPunktrekke(g, p);
    for (int64_t i = 0; i < g.AntallElementer(); ++i) {
        const CTirboGeometri* m = g.GetElement(i);
        if (!m || m->Type() != GEO_PUNKT)
            continue;
        const auto* pk = static_cast<const CTirboGeometriPunkt*>(m);
        p.ost.push_back(pk->PunktOst());
        p.nord.push_back(pk->PunktNord());
        p.hoyde.push_back(pk->PunktHoyde());
    }
}

} // namespace

bool CGMLDatafil::LesDeler(const CTirboGeometri& geo, const std::vector<GmlDel>& deler, int32_t snr,
                           std::u16string_view objtype, FormData& d)
{
    const bool sverm = geo.Type() == GEO_SVERM;
    if (sverm)
        formSvermpunkter(geo, d.punkter);
    else if (formErKurve(&geo))
        d.kurver.push_back(formKurve(geo, false));
    else if (!deler.empty())
        return false;
    std::set<int32_t> sett{snr};
    for (const GmlDel& del : deler) {
        // A part is a group of its own, used once, that carries the
        // feature's type and was never written as a feature of its own.
        LC_BGR b;
        auto& gruppe = d.delgrupper.emplace_back(std::make_unique<CGMLDatagruppe>(tirbo));
        CGMLDatagruppe& g = *gruppe;
        const GmlIder* egen = FinnId(del.snr);
        if (!sett.insert(del.snr).second || (egen && !egen->objekt.empty()) || !datafil ||
            !tirbo->LC_FiSn(datafil, del.snr, &b) || brukteDeler.count(b.lNr) > 0 ||
            tirbo->LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0 || !g.LesGruppe(false, false, false))
            return false;
        d.grupper.push_back(b.lNr);
        const CGMLEgenskap* ot = g.GetObjtypeEgenskap();
        if (!ot || GmlUtenAnforsel(ot->GetVerdi()) != objtype)
            return false;
        const CTirboGeometri* dg = g.GetGeometri();
        if (!dg)
            return false;
        if (sverm) {
            // A swarm's pieces only go on with its points.
            if (dg->Type() != GEO_SVERM || !del.fortsetter)
                return false;
            Punktrekke p;
            formSvermpunkter(*dg, p);
            d.punkter.ost.insert(d.punkter.ost.end(), p.ost.begin(), p.ost.end());
            d.punkter.nord.insert(d.punkter.nord.end(), p.nord.begin(), p.nord.end());
            d.punkter.hoyde.insert(d.punkter.hoyde.end(), p.hoyde.begin(), p.hoyde.end());
            continue;
        }
        if (!formErKurve(dg))
            return false;
        CGMLDatafilFormKurve k = formKurve(*dg, false);
        if (!del.fortsetter) {
            d.kurver.push_back(std::move(k));
            continue;
        }
        // A piece goes on from the last point of the piece before it; where
        // they no longer meet, the pieces are features of their own.
        CGMLDatafilFormKurve& forrige = d.kurver.back();
        if (k.type != GEO_KURVE || forrige.type != GEO_KURVE || k.biter.empty() || forrige.biter.empty())
            return false;
        const Kurvebit& siste = forrige.biter.back();
        Kurvebit ny = k.biter.front();
        const uint64_t s = siste.snu ? 0 : siste.antall - 1;
        if (ny.ost[0] != siste.ost[s] || ny.nord[0] != siste.nord[s])
            return false;
        ++ny.ost;
        ++ny.nord;
        if (ny.hoyde)
            ++ny.hoyde;
        --ny.antall;
        forrige.biter.push_back(ny);
    }
    return true;
}

bool CGMLDatafil::SkrivForm(const CTirboGeometri& geo, const GmlIder& ider, int32_t snr, std::u16string_view objtype,
                            int32_t niva, std::string& t)
{
    GmlForm form;
    if (!GmlLesForm(ider.form, form))
        return false;
    // The geometry's own id, given now when the document had none.
    if (form.id.empty())
        form.id = ider.geometri;
    FormData d;
    const bool medDeler = geo.Type() == GEO_SVERM || formErKurve(&geo);
    if (!medDeler && !ider.deler.empty())
        return false;
    if (geo.Type() == GEO_PUNKT) {
        formTilPunktrekke(geo, d.punkter);
    } else if (geo.Type() == GEO_MULTIFLATE) {
        d.flater = static_cast<const CTirboGeometriMultiFlate*>(&geo);
    } else if (geo.Type() != GEO_SVERM && !formErKurve(&geo)) {
        return false;
    }
    if (medDeler && !LesDeler(geo, ider.deler, snr, objtype, d))
        return false;
    if (epsgKode != 0)
        d.srs = " srsName=\"urn:ogc:def:crs:EPSG::" + UT_TilUtf8(TallTilTekst(epsgKode)) + "\"";
    const size_t fra = t.size();
    // Every point, curve and surface has its place in the form.
    if (!FormElement(form, d, niva + 1, t, true) || d.nestePunkt != d.punkter.ost.size() ||
        d.nesteKurve != d.kurver.size() || (d.flater && d.nesteFlate != d.flater->AntallElementer())) {
        t.resize(fra);
        return false;
    }
    brukteDeler.insert(d.grupper.begin(), d.grupper.end());
    return true;
}

void CGMLDatafil::FormPunkter(const Punktrekke& p, size_t fra, size_t antall, int32_t niva, std::string& t,
                              bool liste)
{
    const double* h = p.hoyde.empty() ? nullptr : p.hoyde.data() + fra;
    if (liste) {
        PosList(t, antall, p.ost.data() + fra, p.nord.data() + fra, h, p.enhet, p.enhetH, niva, false);
        return;
    }
    formInnrykk(t, niva + 1);
    t += "<gml:pos srsDimension=\"";
    t += UT_TilUtf8(TallTilTekst(dimensjon));
    t += "\">";
    Posisjon(t, p.ost[fra], p.nord[fra], h ? *h : -99999.0, p.enhet, p.enhetH);
    t += "</gml:pos>\r\n";
}

bool CGMLDatafil::FormElement(const GmlForm& f, FormData& d, int32_t niva, std::string& t, bool rot)
{
    const std::string navn = UT_TilUtf8(f.navn);
    auto start = [&](std::string_view ekstra) {
        formInnrykk(t, niva);
        t += "<gml:";
        t += navn;
        const int32_t art = formIdArt(f.navn);
        if (!f.id.empty() || art >= 0) {
            t += " gml:id=\"";
            GmlXmlTekst(t, !f.id.empty() ? f.id : NyGmlId(art));
            t += '"';
        }
        t += ekstra;
        if (rot)
            t += d.srs;
        t += ">\r\n";
    };
    auto slutt = [&] {
        formInnrykk(t, niva);
        t += "</gml:";
        t += navn;
        t += ">\r\n";
    };
    auto barna = [&] {
        for (const GmlForm& b : f.barn)
            if (!FormElement(b, d, niva + 1, t, false))
                return false;
        return true;
    };
    if (!f.href.empty() || !GmlErXmlNavn(f.navn) || f.navn.find(u':') != std::u16string::npos)
        return false;

    if (f.navn == u"Point") {
        if (d.nestePunkt >= d.punkter.ost.size() || !formKoordinater(f, u"pos"))
            return false;
        start({});
        FormPunkter(d.punkter, d.nestePunkt++, 1, niva, t, false);
        slutt();
        return true;
    }
    if (const int32_t type = formKurvetype(f.navn); type >= 0) {
        const FormData::Kurve* k = nullptr;
        if (d.iRing) {
            if (!d.ringkurveVenter)
                return false;
            d.ringkurveVenter = false;
            k = &d.ringkurve;
        } else if (d.nesteKurve < d.kurver.size()) {
            k = &d.kurver[d.nesteKurve++];
        }
        if (!k || k->type != type || k->biter.empty() || !formKoordinater(f, u"posList"))
            return false;
        const bool segment = f.navn != u"LineString";
        start(!segment ? "" : type == GEO_KURVE ? " interpolation=\"linear\"" : " interpolation=\"circularArc3Points\"");
        PosList(t, k->biter, k->enhet, k->enhetH, niva);
        slutt();
        return true;
    }
    if (f.navn == u"Polygon" || f.navn == u"PolygonPatch") {
        if (!d.flater || d.flate || d.nesteFlate >= d.flater->AntallElementer())
            return false;
        d.flate = d.flater->Flate(d.nesteFlate++);
        if (!d.flate)
            return false;
        d.nesteOy = 0;
        d.ytreSkrevet = false;
        start({});
        if (!barna())
            return false;
        size_t oyer = 0;
        for (const auto& oy : d.flate->Oyer())
            oyer += oy ? 1 : 0;
        if (!d.ytreSkrevet || d.nesteOy != oyer)
            return false;
        d.flate = nullptr;
        slutt();
        return true;
    }
    const bool ytre = f.navn == u"exterior" || f.navn == u"outerBoundaryIs";
    if (ytre || f.navn == u"interior" || f.navn == u"innerBoundaryIs") {
        if (!d.flate || d.ring || f.barn.size() != 1 || !f.id.empty())
            return false;
        if (ytre) {
            if (d.ytreSkrevet || !d.flate->Ytre() || d.flate->Ytre()->AntallElementer() == 0)
                return false;
            d.ytreSkrevet = true;
            d.ring = d.flate->Ytre();
        } else {
            const auto& oyer = d.flate->Oyer();
            size_t i = 0;
            for (size_t talt = 0; i < oyer.size(); ++i)
                if (oyer[i] && talt++ == d.nesteOy)
                    break;
            if (i >= oyer.size())
                return false;
            ++d.nesteOy;
            d.ring = oyer[i].get();
        }
        start({});
        if (!barna() || d.ring)
            return false;
        slutt();
        return true;
    }
    if (f.navn == u"LinearRing") {
        Punktrekke p;
        if (!d.ring || d.iRing || !formKoordinater(f, u"posList") || !RingPunkter(*d.ring, p))
            return false;
        d.ring = nullptr;
        start({});
        FormPunkter(p, 0, p.ost.size(), niva, t, true);
        slutt();
        return true;
    }
    if (f.navn == u"Ring") {
        if (!d.ring || d.iRing)
            return false;
        d.iRing = true;
        d.nesteElement = 0;
        start({});
        for (const GmlForm& b : f.barn)
            if (b.navn != u"curveMember" || !FormRingMedlem(b, d, niva + 1, t))
                return false;
        if (d.nesteElement != d.ring->AntallElementer())
            return false;
        d.iRing = false;
        d.ring = nullptr;
        slutt();
        return true;
    }
    // A member of the ring; inside a boundary written inline, a member of
    // that curve.
    if (f.navn == u"curveMember" && d.iRing && !d.ringkurveVenter)
        return FormRingMedlem(f, d, niva, t);
    if (f.navn == u"curveMember" || formBeholder(f.navn)) {
        start({});
        if (!barna())
            return false;
        slutt();
        return true;
    }
    return false;
}

bool CGMLDatafil::FormRingMedlem(const GmlForm& f, FormData& d, int32_t niva, std::string& t)
{
    if (d.nesteElement >= d.ring->AntallElementer())
        return false;
    const CTirboGeometriElement* el = d.ring->Element(d.nesteElement++);
    const bool helGeo = xmlHode->GetHelEidGeo();
    const bool referanse = !f.href.empty() || (f.barn.size() == 1 && f.barn[0].navn == u"OrientableCurve");
    // Written back into the document, a boundary it refers to that is still
    // a feature of it stays a reference: its points are that feature's.
    const bool somDokumentet = referanse && !nyttDokument;
    Ringkurve k;
    if (!el || !LesRingkurve(*el, k, !helGeo || somDokumentet))
        return false;
    const bool snudd = el->Retning != 0;
    if (referanse && helGeo && k.ref.empty()) {
        // Whole geometry: the boundary the document referred to is written
        // inline, as a curve of its own, in the ring's direction.
        formInnrykk(t, niva);
        t += "<gml:curveMember>\r\n";
        Kurve(t, *k.geo, niva, snudd);
        formInnrykk(t, niva);
        t += "</gml:curveMember>\r\n";
        return true;
    }
    if (!f.href.empty()) {
        // A plain reference cannot turn the boundary.
        if (snudd || k.ref.empty() || !f.barn.empty())
            return false;
        formInnrykk(t, niva);
        t += "<gml:curveMember xlink:href=\"#";
        GmlXmlTekst(t, k.ref);
        t += "\"/>\r\n";
        return true;
    }
    if (f.barn.size() != 1 || !f.id.empty())
        return false;
    const GmlForm& c = f.barn[0];
    formInnrykk(t, niva);
    t += "<gml:curveMember>\r\n";
    if (c.navn == u"OrientableCurve") {
        // A reference to a boundary that is a feature of the document, in
        // the direction the ring uses it.
        if (k.ref.empty() || c.barn.size() != 1 || c.barn[0].navn != u"baseCurve" || c.barn[0].href.empty() ||
            !c.barn[0].barn.empty() || !c.barn[0].id.empty())
            return false;
        OrientableCurve(t, niva + 1, !c.id.empty() ? c.id : NyGmlId(GEO_KURVE), snudd, k.ref);
    } else {
        // The boundary inline, its points in the ring's direction.
        d.ringkurve = formKurve(*k.geo, snudd);
        d.ringkurveVenter = true;
        if (!FormElement(c, d, niva + 1, t, false) || d.ringkurveVenter)
            return false;
    }
    formInnrykk(t, niva);
    t += "</gml:curveMember>\r\n";
    return true;
}
