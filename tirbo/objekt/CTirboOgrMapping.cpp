/*
 * Converts between the group in the base's buffer and OGR geometries, both ways, and turns feature
 * fields into GINFO lines. Towards OGR the group name picks the geometry type, and surfaces and
 * traces are built by reading their part groups one after another. From OGR a Skriving object
 * walks the geometry and writes groups, boundaries before the surface that refers to them. Both
 * directions use the one group buffer, so facts about the current group must be fetched before
 * another is read or made. Transformation and simplification change an OGR geometry in place.
 */
#include "CTirboOgrMapping.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <cpl_error.h>
#include <ogr_feature.h>
#include <ogr_api.h>
#include <ogr_geometry.h>

#include "CTirbo.h"
#include "CTirboDatagruppe.h"
#include "CTirboGeometri.h"
#include "CTirboGeometriFlate.h"
#include "CTirboTjenester.h"
#include "CTirboTransformasjon.h"
#include "CZozoObjDef.h"
#include "GM_Geometri.h"
#include "GruppeRefListe.h"
#include "LC_Hode.h"
#include "UT_Format.h"
#include "UT_Tall.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace {

// A group is split after this point when enough points remain.
constexpr int32_t DELINGSPUNKT = 5000;
// Keeps a split from leaving a tiny last group; a slightly longer group is accepted instead.
constexpr int32_t MIN_REST = 250;

// Field names and string values: UTF-8 when the layer says so or the bytes
// are UTF-8, else the library's 8-bit table.
std::u16string tilTekst(const char* s, bool utf8)
{
    // A null text gives an empty result.
    std::u16string u;
    if (!s)
        return u;
    if (utf8 || UT_ErUtf8(s))
        UT_Utf8TilUnicode(s, u);
    else
        UT_TegnsettTilWStringC(s, u);
    return u;
}

// Widens byte by byte, so it is right for ASCII alone. It is used on what std::to_chars writes.
std::u16string ascii(std::string_view s)
{
    return std::u16string(s.begin(), s.end());
}

// A real number with a fixed number of decimals, or, with -1, the shortest
// text that reads back as the same number (always in the C locale).
std::u16string tallOgrMapping(double v, int desimaler)
{
    // Fixed notation of the largest double takes 309 digits before the decimal point; the rest of
    // the buffer is for sign, point and decimals. For example, 1.5 with 3 decimals gives 1.500,
    // and 0.1 with -1 gives 0.1.
    char buf[400];
    const auto r = desimaler < 0 ? std::to_chars(buf, buf + sizeof buf, v)
                                 : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, desimaler);
    return ascii(std::string_view(buf, r.ptr));
}

std::u16string heltall(int64_t v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return ascii(std::string_view(buf, r.ptr));
}

bool harBlank(std::u16string_view s)
{
    for (char16_t c : s)
        if (UT_ErBlank(c))
            return true;
    return false;
}

// A value with a blank is put in quotes so that it stays one value: name GATE and value Nedre vei
// give ..GATE "Nedre vei", while value 12 gives ..GATE 12.
std::u16string medVerdi(std::u16string_view prikker, std::u16string_view navn, std::u16string_view verdi)
{
    std::u16string t(prikker);
    t += navn;
    t += u' ';
    if (harBlank(verdi)) {
        t += u'"';
        t += verdi;
        t += u'"';
    } else {
        t += verdi;
    }
    return t;
}

// The children of a JSON node as nested attributes one level deeper.
void jsonBarn(const boost::property_tree::ptree& node, const std::u16string& prikker,
              std::vector<std::u16string>& liste)
{
    // A member with text becomes one line. A member without text becomes a bare name, and its own
    // members follow with one dot more. In field F, {"a":{"b":"1"}} gives ..F, ...A and ....B 1.
    // Array entries have an empty key in a property tree, so their lines have dots but no name.
    for (const auto& [nokkel, barn] : node) {
        const std::u16string navn = UT_StoreBokstaverStreng(tilTekst(nokkel.c_str(), true));
        const std::u16string verdi = tilTekst(barn.data().c_str(), true);
        if (!verdi.empty()) {
            liste.push_back(medVerdi(prikker, navn, verdi));
        } else {
            liste.push_back(prikker + navn);
            jsonBarn(barn, prikker + u'.', liste);
        }
    }
}

// False means that the text is not valid JSON, and the caller then keeps it as an ordinary string.
// The parser's exception must not get out of here.
bool lesJson(const std::string& tekst, boost::property_tree::ptree& tre)
{
    try {
        std::istringstream inn(tekst);
        inn.imbue(std::locale::classic());
        boost::property_tree::read_json(inn, tre);
        return true;
    } catch (const boost::property_tree::ptree_error&) {
        return false;
    }
}

// harZ decides whether a height is written; z on its own is not tested.
struct Punkt {
    double x = 0, y = 0, z = LC_INGEN_VERDI;
    bool harZ = false;
};

std::vector<Punkt> punkter(const OGRSimpleCurve& c)
{
    std::vector<Punkt> v(static_cast<size_t>(c.getNumPoints()));
    const bool z = c.Is3D();
    for (int i = 0; i < c.getNumPoints(); ++i)
        v[i] = Punkt{c.getX(i), c.getY(i), z ? c.getZ(i) : LC_INGEN_VERDI, z};
    return v;
}

} // namespace

// The writing of groups from one OGR geometry.
struct CTirboOgrMapping::Skriving {
    // A boundary group written for a ring.
    struct Grense {
        LC_BGR bgr;
        int32_t snr;
    };
    using Grenser = std::vector<Grense>;

    // Shared by the methods below. akt and aktSnr describe the group made last, and Skriv stores
    // that group, so each NyGruppe must be followed by its points and a Skriv before the next
    // group is made. ginfo is held by reference and must outlive the object.
    CTirboOgrMapping& m;
    CTirbo& t;
    LC_FILADM* pFil;
    const std::vector<std::u16string>& ginfo;
    GruppeRefListe* liste;
    LC_BGR akt;
    int32_t aktSnr = 0;

    // A new group of the data file; false when none could be made.
    bool NyGruppe(std::u16string_view navn, bool medGinfo)
    {
        // After a failure the callers return without writing, because the buffer does not then
        // hold the new group.
        if (t.LC_NyGr(pFil, navn, &akt, &aktSnr) < 0)
            return false;
        if (medGinfo)
            SkrivGinfo();
        // Boundary groups pass through here too, so the list gets them as well as the surfaces.
        if (liste)
            liste->LeggTil(akt);
        return true;
    }

    // Appends the attribute lines to the new group. If one lies at level 3 or deeper, or has no
    // text but dots, and an object definition is loaded, the group is read back as a tree,
    // compacted by the definition and written again.
    void SkrivGinfo()
    {
        bool underNiva = false;
        for (const std::u16string& g : ginfo) {
            const int16_t for_ = t.LC_AntGi();
            const int16_t l = t.LC_AppGiL();
            // The number returned is above the old count when a line was really added; otherwise
            // the text is left out, so that an existing line is not overwritten.
            if (l > for_)
                t.LC_PutGi(l, g);
            if (CTirbo::LN_GetNiva(g) >= 3 || g.find_first_not_of(u'.') == std::u16string::npos)
                underNiva = true;
        }
        CZozoObjDef* def = t.LC_GetObjDef();
        if (underNiva && def) {
            CTirboDatagruppe gruppe(&t);
            // Reading fills in name number and serial number as well, which SkrivGruppe needs to
            // write the same name line back. The object holds no surfaces, so the name is not
            // recalculated.
            if (gruppe.LesEgenskaper(false, true, false)) {
                def->KompaktifiserDatagruppe(&gruppe);
                gruppe.SkrivGruppe();
            }
        }
    }

    // Appends one point to the current group; kp marks it as a node point.
    void LeggTil(const Punkt& p, bool kp)
    {
        const int32_t pnr = t.LC_AppKoL();
        t.LC_PutTK(pnr, p.x, p.y);
        if (p.harZ)
            t.LC_PutTH(pnr, p.z);
        if (kp)
            t.LC_PutKp(pnr, 1);
    }

    // Boundary groups are noted here for the ring that will refer to them; with null the group is
    // an object of its own.
    void Skriv(Grenser* grenser)
    {
        t.LC_WxGr(LC_SKRIV_VENT);
        if (grenser)
            grenser->push_back(Grense{akt, aktSnr});
    }

    // Points as groups of one kind, split after point 5000 when more than 250
    // remain; line groups repeat the point where they were split. Boundary
    // groups (grenser given) get node points at their ends and splits and no
    // GINFO.
    void SkrivDelt(std::u16string_view navn, const std::vector<Punkt>& pkt, bool linje, Grenser* grenser)
    {
        const bool grense = grenser != nullptr;
        // Boundary groups get no GINFO, since the attributes belong to the surface that uses them.
        if (!NyGruppe(navn, !grense))
            return;
        const size_t n = pkt.size();
        for (size_t k = 0; k < n; ++k) {
            const bool forste = t.LC_AntPkt() == 0;
            const bool siste = k + 1 == n;
            LeggTil(pkt[k], grense && (forste || siste));
            const int32_t pnr = t.LC_AntPkt();
            // n - k counts the current point too. A line of 5249 points stays whole, as 250 is not
            // more than 250. With 5250 points the first group gets 5000 and the next 251, the
            // shared point included; a swarm gets 5000 and 250.
            if (pnr >= DELINGSPUNKT && static_cast<int64_t>(n - k) > MIN_REST) {
                if (grense)
                    t.LC_PutKp(pnr, 1);
                Skriv(grenser);
                if (!NyGruppe(navn, !grense))
                    return;
                // Repeats the point where the line was cut so that the two groups still meet. In a
                // boundary it becomes a node point in both groups.
                if (linje)
                    LeggTil(pkt[k], grense);
            }
        }
        Skriv(grenser);
    }

    // One .BUEP per arc of the circular string.
    void SkrivBuer(const OGRSimpleCurve& c, Grenser* grenser)
    {
        const std::vector<Punkt> p = punkter(c);
        // Each arc takes three points, and its last is the first of the next, hence the step of 2.
        // Five points give the arcs 0-1-2 and 2-3-4; with fewer than three no group is made.
        for (size_t k = 0; k + 2 < p.size(); k += 2) {
            if (!NyGruppe(u".BUEP", grenser == nullptr))
                return;
            // In a boundary the two ends are node points and the middle point is not.
            LeggTil(p[k], grenser != nullptr);
            LeggTil(p[k + 1], false);
            LeggTil(p[k + 2], grenser != nullptr);
            Skriv(grenser);
        }
    }

    // A curve part by part: line strings as .KURVE, circular strings as
    // .BUEP.
    void SkrivKurve(const OGRCurve& c, Grenser* grenser)
    {
        switch (wkbFlatten(c.getGeometryType())) {
        case wkbLineString:
        case wkbLinearRing:
            SkrivDelt(u".KURVE", punkter(*c.toSimpleCurve()), true, grenser);
            break;
        case wkbCircularString:
            SkrivBuer(*c.toSimpleCurve(), grenser);
            break;
        case wkbCompoundCurve: {
            const OGRCompoundCurve* cc = c.toCompoundCurve();
            // The parts all add to the same grenser, so the ring gets them in the order they
            // follow each other along the curve.
            for (int i = 0; i < cc->getNumCurves(); ++i)
                SkrivKurve(*cc->getCurve(i), grenser);
            break;
        }
        default:
            break;
        }
    }

    // The boundary groups of a (curve) polygon as a surface object.
    std::unique_ptr<CTirboGeometriFlate> SkrivGrenser(const OGRCurvePolygon& poly)
    {
        auto flate = std::make_unique<CTirboGeometriFlate>(&t);
        bool ytre = true;
        for (const OGRCurve* c : poly) {
            Grenser grenser;
            SkrivKurve(*c, &grenser);
            auto ring = std::make_unique<CTirboGeometriRing>(&t);
            for (const Grense& g : grenser)
                ring->LeggTilElement(std::make_unique<CTirboGeometriElement>(&t, &g.bgr, 0, g.snr));
            if (ytre)
                flate->SetYtre(std::move(ring));
            else
                flate->LeggTilOy(std::move(ring));
            ytre = false;
        }
        return flate;
    }

    // The representation point: GDAL's point on the surface, else the scan
    // of the surface object.
    bool RepPunkt(const OGRGeometry& poly, CTirboGeometriFlate& flate, Punkt& p)
    {
        // A failure in GDAL is expected here and handled by the fallback, so its message is
        // silenced. The handler must be popped again on the same path.
        CPLPushErrorHandler(CPLQuietErrorHandler);
        // The C function hands over a new geometry, so the pointer must own it.
        std::unique_ptr<OGRGeometry> paa(OGRGeometry::FromHandle(
            OGR_G_PointOnSurface(OGRGeometry::ToHandle(const_cast<OGRGeometry*>(&poly)))));
        CPLPopErrorHandler();
        if (paa && !paa->IsEmpty() && wkbFlatten(paa->getGeometryType()) == wkbPoint) {
            // Built from x and y alone, so the representation point has no height.
            p = Punkt{paa->toPoint()->getX(), paa->toPoint()->getY()};
            return true;
        }
        double a = 0, n = 0;
        if (!flate.BeregnRepPunkt(&a, &n))
            return false;
        p = Punkt{a, n};
        return true;
    }

    // Boundaries and representation point are ready before the .FLATE group is made, because
    // writing the boundaries takes over the current group.
    void SkrivFlate(const OGRCurvePolygon& poly)
    {
        std::unique_ptr<CTirboGeometriFlate> flate = SkrivGrenser(poly);
        Punkt rep;
        const bool harRep = RepPunkt(poly, *flate, rep);
        if (!NyGruppe(u".FLATE", true))
            return;
        // Must come after NyGruppe: writing the attributes may clear and rebuild the lines below
        // the name, which would remove references already there.
        flate->SkrivRef();
        if (harRep)
            LeggTil(rep, false);
        Skriv(nullptr);
    }

    // The boundaries of all the polygons are written first, then one group with the references of
    // the whole set and one point for each polygon where a point was found.
    void SkrivMultiFlate(const OGRMultiPolygon& mp)
    {
        CTirboGeometriMultiFlate multi(&t);
        std::vector<Punkt> rep;
        for (const OGRPolygon* poly : mp) {
            std::unique_ptr<CTirboGeometriFlate> flate = SkrivGrenser(*poly);
            Punkt p;
            if (RepPunkt(*poly, *flate, p))
                rep.push_back(p);
            multi.LeggTilFlate(std::move(flate));
        }
        if (!NyGruppe(u".MULTIFLATE", true))
            return;
        multi.SkrivRef();
        for (const Punkt& p : rep)
            LeggTil(p, false);
        Skriv(nullptr);
    }

    void Skriv(const OGRGeometry& g);
};

void CTirboOgrMapping::Skriving::Skriv(const OGRGeometry& g)
{
    // Flattening removes the Z and M variants, so one case serves them all; heights are taken up
    // point by point through Is3D.
    const OGRwkbGeometryType type = wkbFlatten(g.getGeometryType());
    switch (type) {
    case wkbPoint: {
        const OGRPoint* p = g.toPoint();
        if (!NyGruppe(u".PUNKT", true))
            return;
        LeggTil(Punkt{p->getX(), p->getY(), p->Is3D() ? p->getZ() : LC_INGEN_VERDI, p->Is3D() != 0}, false);
        Skriv(nullptr);
        break;
    }
    case wkbLineString:
        SkrivDelt(u".KURVE", punkter(*g.toLineString()), true, nullptr);
        break;
    case wkbPolygon:
    case wkbCurvePolygon:
        SkrivFlate(*g.toCurvePolygon());
        break;
    case wkbMultiPoint: {
        std::vector<Punkt> pkt;
        const OGRMultiPoint* mp = g.toMultiPoint();
        for (int i = 0; i < mp->getNumGeometries(); ++i) {
            const OGRGeometry* d = mp->getGeometryRef(i);
            // An empty member has no coordinates worth keeping only if it is not a point; members
            // of another type are passed over.
            if (d && wkbFlatten(d->getGeometryType()) == wkbPoint) {
                const OGRPoint* p = d->toPoint();
                pkt.push_back(Punkt{p->getX(), p->getY(), p->Is3D() ? p->getZ() : LC_INGEN_VERDI, p->Is3D() != 0});
            }
        }
        SkrivDelt(u".SVERM", pkt, false, nullptr);
        break;
    }
    case wkbMultiPolygon:
        // Either each polygon becomes a .FLATE with its own copy of the attributes, or all of them
        // share one .MULTIFLATE.
        if (m.enFlatePerDel) {
            for (const OGRPolygon* poly : *g.toMultiPolygon())
                SkrivFlate(*poly);
        } else {
            SkrivMultiFlate(*g.toMultiPolygon());
        }
        break;
    case wkbMultiLineString:
    case wkbGeometryCollection:
    case wkbMultiCurve:
    case wkbMultiSurface: {
        const OGRGeometryCollection* gc = g.toGeometryCollection();
        // Members are written one by one through this same method, so nested collections work and
        // each group gets the full set of attributes.
        for (int i = 0; i < gc->getNumGeometries(); ++i)
            if (const OGRGeometry* d = gc->getGeometryRef(i))
                Skriv(*d);
        break;
    }
    // Not a collection class in OGR, so it needs its own loop.
    case wkbPolyhedralSurface: {
        const OGRPolyhedralSurface* ps = g.toPolyhedralSurface();
        for (int i = 0; i < ps->getNumGeometries(); ++i)
            if (const OGRGeometry* d = ps->getGeometryRef(i))
                Skriv(*d);
        break;
    }
    case wkbCircularString:
        SkrivBuer(*g.toCircularString(), nullptr);
        break;
    case wkbCompoundCurve: {
        const OGRCompoundCurve* cc = g.toCompoundCurve();
        for (int i = 0; i < cc->getNumCurves(); ++i)
            SkrivKurve(*cc->getCurve(i), nullptr);
        break;
    }
    default:
        t.LC_Error(1167, u"(TransformerHjelper)",
                   t.LC_Melding(u"Geometritype er ikke håndtert i mapping fra OGR til TIRBO:(%s)",
                                tilTekst(OGRGeometryTypeToName(g.getGeometryType()), true)));
        break;
    }
}

CTirboOgrMapping::CTirboOgrMapping(CTirbo* tirbo) : tirbo(tirbo) {}

CTirboOgrMapping::~CTirboOgrMapping() = default;

// Builds the geometry from the points of the buffer group, except for surfaces with references and
// traces, which are put together from other groups. The result is null without a base or group,
// and for a surface with neither references nor points.
std::unique_ptr<OGRGeometry> CTirboOgrMapping::MapTilOgr(bool bare2D)
{
    if (!tirbo)
        return nullptr;
    CTirbo& t = *tirbo;
    int16_t antGi = 0;
    int32_t n = 0;
    uint16_t info = 0;
    const int16_t gnavn = t.LC_GetGrPara(&antGi, &n, &info);
    if (gnavn < 0)
        return nullptr;
    const bool d3 = !bare2D && (info & GI_NAH) != 0;
    // The points are copied out at once, and the small builders below work on these copies with
    // places counted from 0.
    std::vector<double> ost(static_cast<size_t>(n)), nord(static_cast<size_t>(n)), h(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        t.LC_GetTK(i + 1, &ost[i], &nord[i]);
        h[i] = t.LC_GetTH(i + 1);
    }
    auto punkt = [&](int32_t i) {
        return d3 ? std::make_unique<OGRPoint>(ost[i], nord[i], h[i]) : std::make_unique<OGRPoint>(ost[i], nord[i]);
    };
    auto linje = [&]() {
        auto l = std::make_unique<OGRLineString>();
        for (int32_t i = 0; i < n; ++i) {
            if (d3)
                l->addPoint(ost[i], nord[i], h[i]);
            else
                l->addPoint(ost[i], nord[i]);
        }
        return l;
    };
    auto multipunkt = [&](bool medHoyde) {
        auto mp = std::make_unique<OGRMultiPoint>();
        for (int32_t i = 0; i < n; ++i) {
            // A point that lacks a height is added in 2D, so the marker value does not end up as a
            // coordinate.
            if (medHoyde && h[i] != LC_INGEN_VERDI)
                mp->addGeometryDirectly(new OGRPoint(ost[i], nord[i], h[i]));
            else
                mp->addGeometryDirectly(new OGRPoint(ost[i], nord[i]));
        }
        return mp;
    };

    switch (gnavn) {
    case L_PUNKT:
        if (n == 0)
            return std::make_unique<OGRPoint>();
        return punkt(0);
    case L_LINJE:
    case L_KURVE:
    case L_TEKST:
    case L_SYMBOL: {
        double enhet = 0.0;
        if (!t.LC_GetBaseEnhet(&enhet))
            enhet = 0.0;
        // Tells whether all points coincide with the first, in height too when heights count. Such
        // a line has no length and is returned as a point; three equal points, for example, give
        // one OGRPoint. With a single point the loop does not run and the answer stays true.
        bool like = true;
        for (int32_t i = 1; i < n && like; ++i) {
            like = GM_LikePunkt(ost[0], nord[0], ost[i], nord[i], enhet) &&
                   (!d3 || std::fabs(h[i] - h[0]) < enhet / 10.0);
        }
        if (n == 0)
            return std::make_unique<OGRPoint>();
        if (n <= 1 || like)
            return punkt(0);
        return linje();
    }
    // Gives the stored points joined by straight segments; the arc itself is not worked out here,
    // as it is in KjedeTilLinje.
    case L_BUE:
    case L_BUEP:
    case L_SIRKEL:
    case L_SIRKELP:
        return linje();
    case L_SVERM: {
        auto mp = multipunkt(d3);
        return mp;
    }
    case L_FLATE:
        // Without references there is no boundary to build from, and the group's own point stands
        // in for the surface, in 2D.
        if (info & GI_REF)
            return FlateTilOgr(bare2D);
        if (n == 0)
            return nullptr;
        return std::make_unique<OGRPoint>(ost[0], nord[0]);
    case L_MULTIFLATE:
        if (info & GI_REF)
            return MultiFlateTilOgr(bare2D);
        if (n == 0)
            return nullptr;
        return multipunkt(false);
    case L_TRASE:
        return TraseTilOgr(bare2D);
    case L_RASTER: {
        auto poly = std::make_unique<OGRPolygon>();
        LC_BGR bgr;
        t.LC_GetCurBgr(&bgr);
        double omr[4];
        // The window is two opposite corners. The ring goes round through the four corners and
        // ends on the first again, five points in all. Without a window the polygon is empty.
        if (t.LC_GetGrWin(&bgr, &omr[0], &omr[1], &omr[2], &omr[3])) {
            auto ring = std::make_unique<OGRLinearRing>();
            ring->addPoint(omr[0], omr[1]);
            ring->addPoint(omr[2], omr[1]);
            ring->addPoint(omr[2], omr[3]);
            ring->addPoint(omr[0], omr[3]);
            ring->addPoint(omr[0], omr[1]);
            poly->addRingDirectly(ring.release());
        }
        return poly;
    }
    default:
        // An unknown kind is reported but still gives a line through its points, so the
        // coordinates are not lost.
        t.LC_Error(1167, u"(MapTilOgr)",
                   t.LC_Melding(u"Geometri er ikke håndtert i mapping fra TIRBO til OGR (Koord. lastes som "
                                u"OGRLineString):(%s)",
                                t.LC_GetGiPeker(1)));
        return linje();
    }
}

void CTirboOgrMapping::MapFraOgr(const OGRGeometry* geometri, LC_FILADM* pFil,
                                 const std::vector<std::u16string>& ginfo, GruppeRefListe* liste)
{
    if (!geometri || !tirbo)
        return;
    // Lives until the groups are written. MapGeometriFraOgr does the same work without it, for
    // callers that handle the current group themselves.
    CTirboHuskBgr husk(*tirbo);
    MapGeometriFraOgr(geometri, pFil, ginfo, liste);
}

void CTirboOgrMapping::MapGeometriFraOgr(const OGRGeometry* geometri, LC_FILADM* pFil,
                                         const std::vector<std::u16string>& ginfo, GruppeRefListe* liste)
{
    if (!geometri || !tirbo)
        return;
    Skriving s{*this, *tirbo, pFil, ginfo, liste, LC_BGR{}};
    s.Skriv(*geometri);
}

// Turns the fields into level 2 lines, with deeper lines for JSON objects. The list is emptied
// first, also when there is no feature. A list field gives one line per entry, all with the same
// name, and none when it is empty.
void CTirboOgrMapping::FormaterOgrEgenskaper(const OGRFeature* feature, bool utf8, std::vector<std::u16string>& liste)
{
    liste.clear();
    if (!feature)
        return;
    auto* f = const_cast<OGRFeature*>(feature);
    const OGRFeatureDefn* defn = f->GetDefnRef();
    for (int i = 0; i < defn->GetFieldCount(); ++i) {
        // A field the feature does not have (absent, or null) is no
        // attribute of it: its type's zero would read as a value.
        if (!f->IsFieldSetAndNotNull(i))
            continue;
        const OGRFieldDefn* fd = defn->GetFieldDefn(i);
        const std::u16string navn = UT_StoreBokstaverStreng(tilTekst(fd->GetNameRef(), utf8));
        const std::u16string n2 = u".." + navn + u" ";
        auto reell = [&](double v) {
            // A precision of 0 with no width is unknown (as in GeoPackage): the
            // number is then written whole rather than cut to an integer.
            const int pres = fd->GetPrecision();
            // Width 10 and precision 0 write 12.7 as 13, while width 0 and precision 0 write 12.7.
            // A precision above 0 is used as the number of decimals.
            return n2 + tallOgrMapping(v, pres > 0 || fd->GetWidth() > 0 ? pres : -1);
        };
        auto streng = [&](const char* s) {
            const std::u16string v = tilTekst(s, utf8);
            if (v.empty())
                return;
            // A cheap look at the first and last character decides whether parsing is tried. If
            // the parser rejects the text, it falls through to the ordinary line below.
            if ((v.front() == u'{' || v.front() == u'"') && v.back() == u'}') {
                boost::property_tree::ptree tre;
                std::string bytes;
                UT_UnicodeTilUtf8(v, bytes);
                if (lesJson(bytes, tre)) {
                    liste.push_back(u".." + navn);
                    jsonBarn(tre, u"...", liste);
                    return;
                }
            }
            liste.push_back(medVerdi(u"..", navn, v));
        };
        int aar = 0, mnd = 0, dag = 0, time = 0, min = 0, tz = 0;
        float sek = 0;
        switch (fd->GetType()) {
        case OFTInteger:
            liste.push_back(n2 + heltall(f->GetFieldAsInteger(i)));
            break;
        case OFTIntegerList: {
            int ant = 0;
            const int* v = f->GetFieldAsIntegerList(i, &ant);
            for (int k = 0; k < ant; ++k)
                liste.push_back(n2 + heltall(v[k]));
            break;
        }
        case OFTInteger64:
            liste.push_back(n2 + heltall(f->GetFieldAsInteger64(i)));
            break;
        case OFTInteger64List: {
            int ant = 0;
            const GIntBig* v = f->GetFieldAsInteger64List(i, &ant);
            for (int k = 0; k < ant; ++k)
                liste.push_back(n2 + heltall(v[k]));
            break;
        }
        case OFTReal:
            liste.push_back(reell(f->GetFieldAsDouble(i)));
            break;
        case OFTRealList: {
            int ant = 0;
            const double* v = f->GetFieldAsDoubleList(i, &ant);
            for (int k = 0; k < ant; ++k)
                liste.push_back(reell(v[k]));
            break;
        }
        case OFTString:
            streng(f->GetFieldAsString(i));
            break;
        case OFTStringList: {
            char** v = f->GetFieldAsStringList(i);
            for (int k = 0; v && v[k]; ++k)
                streng(v[k]);
            break;
        }
        case OFTBinary:
            liste.push_back(n2 + u"\"OBS! Egenskapstype OFTBinary er ikke håndtert i mapping fra OGR!\"");
            break;
        case OFTDate:
            if (f->GetFieldAsDateTime(i, &aar, &mnd, &dag, &time, &min, &sek, &tz))
                liste.push_back(n2 + UT_Fmt(u"%04d%02d%02d", aar, mnd, dag));
            break;
        case OFTTime:
            if (f->GetFieldAsDateTime(i, &aar, &mnd, &dag, &time, &min, &sek, &tz))
                liste.push_back(n2 + UT_Fmt(u"%02d%02d%02d", time, min, static_cast<int>(sek)));
            // Seconds are cut, not rounded, so 59.9 gives 59 and 60 cannot arise from a fraction.
            break;
        case OFTDateTime:
            if (f->GetFieldAsDateTime(i, &aar, &mnd, &dag, &time, &min, &sek, &tz))
                liste.push_back(n2 + UT_Fmt(u"%04d%02d%02d%02d%02d%02d", aar, mnd, dag, time, min,
                                            static_cast<int>(sek)));
            break;
        default:
            break;
        }
    }
}

// Equal systems give false, so false does not by itself mean an error; the geometry is then
// untouched.
bool CTirboOgrMapping::Transformer(OGRGeometry* geometri, int16_t fra, int16_t til, double opplosning)
{
    if (!geometri || fra == til)
        return false;
    return TransformerHjelper(geometri, fra, til, opplosning);
}

// x is east and y is north, while the transformation takes north first. The arguments are changed
// at the very end, so after false they still hold the old position.
bool CTirboOgrMapping::TransformerPunkt(double& x, double& y, int16_t fra, int16_t til, double opplosning)
{
    CTirboTransformasjon* trans = tirbo ? tirbo->LC_GetTransformasjon() : nullptr;
    if (!trans || fra == 0 || til == 0 || fra == til)
        return false;
    double nord = y, ost = x;
    // Geographic positions are in degrees in OGR but in seconds in the transformation, so they are
    // converted on the way in and back on the way out.
    if (LC_ErGeografisk(fra))
        GM_GraderTilSek(y, x, &nord, &ost);
    int16_t tilSys = til;
    double utNord = nord, utOst = ost;
    // Without a routine the holder leaves the status: the point then fails.
    int16_t feil = 1;
    trans->TransZozo2D(fra, nord, ost, &tilSys, &utNord, &utOst, &feil);
    if (feil > 0)
        return false;
    if (LC_ErGeografisk(til))
        GM_SekTilGrader(utNord, utOst, &utNord, &utOst);
    // Rounds in the units OGR gets, degrees for a geographic target. With 0.01, the value 12.3456
    // is divided to 1234.56, rounded and multiplied back; 0 turns rounding off, which also avoids
    // the division.
    if (opplosning != 0.0) {
        utNord = UT_Round(utNord / opplosning) * opplosning;
        utOst = UT_Round(utOst / opplosning) * opplosning;
    }
    x = utOst;
    y = utNord;
    return true;
}

bool CTirboOgrMapping::TransformerHjelper(OGRGeometry* g, int16_t fra, int16_t til, double opplosning)
{
    if (!g)
        return false;
    // A point that fails keeps its old position and the rest are still transformed, so false can
    // mean a curve with points in both systems. Reading the whole point before setting x and y
    // keeps its height.
    auto kurve = [&](OGRSimpleCurve* c) {
        bool ok = true;
        OGRPoint p;
        for (int i = 0; i < c->getNumPoints(); ++i) {
            c->getPoint(i, &p);
            double x = p.getX(), y = p.getY();
            if (TransformerPunkt(x, y, fra, til, opplosning)) {
                p.setX(x);
                p.setY(y);
                c->setPoint(i, &p);
            } else {
                ok = false;
            }
        }
        return ok;
    };
    switch (wkbFlatten(g->getGeometryType())) {
    case wkbPoint: {
        OGRPoint* p = g->toPoint();
        double x = p->getX(), y = p->getY();
        if (!TransformerPunkt(x, y, fra, til, opplosning))
            return false;
        p->setX(x);
        p->setY(y);
        return true;
    }
    case wkbLineString:
    case wkbLinearRing:
    case wkbCircularString:
        return kurve(g->toSimpleCurve());
    case wkbPolygon: {
        bool ok = true;
        // The call stands before && ok on purpose: the other way round, one failure would skip the
        // remaining rings.
        for (OGRLinearRing* r : *g->toPolygon())
            ok = kurve(r) && ok;
        return ok;
    }
    case wkbCompoundCurve: {
        OGRCompoundCurve* cc = g->toCompoundCurve();
        // Here the work stops at the first part that fails; the parts before it are already
        // transformed.
        for (int i = 0; i < cc->getNumCurves(); ++i)
            if (!TransformerHjelper(cc->getCurve(i), fra, til, opplosning))
                return false;
        return true;
    }
    case wkbCurvePolygon: {
        bool ok = true;
        for (OGRCurve* c : *g->toCurvePolygon())
            ok = TransformerHjelper(c, fra, til, opplosning) && ok;
        return ok;
    }
    case wkbMultiPoint:
    case wkbMultiLineString:
    case wkbMultiPolygon:
    case wkbGeometryCollection:
    case wkbMultiCurve:
    case wkbMultiSurface: {
        bool ok = true;
        OGRGeometryCollection* gc = g->toGeometryCollection();
        for (int i = 0; i < gc->getNumGeometries(); ++i)
            ok = TransformerHjelper(gc->getGeometryRef(i), fra, til, opplosning) && ok;
        return ok;
    }
    case wkbPolyhedralSurface: {
        bool ok = true;
        OGRPolyhedralSurface* ps = g->toPolyhedralSurface();
        for (int i = 0; i < ps->getNumGeometries(); ++i)
            ok = TransformerHjelper(ps->getGeometryRef(i), fra, til, opplosning) && ok;
        return ok;
    }
    default:
        if (tirbo)
            tirbo->LC_Error(1167, u"(TransformerHjelper)",
                            tirbo->LC_Melding(u"Geometritype er ikke håndtert i transformasjon:(%s)",
                                              tilTekst(OGRGeometryTypeToName(g->getGeometryType()), true)));
        return false;
    }
}

// Thins out line strings and rings, also inside polygons, compound curves and collections.
// Circular strings are left as they are: their points define arcs in threes, and removing one
// would change the shape.
void CTirboOgrMapping::ForenkleOgrGeometri(OGRGeometry* g, double maksLengde, double toleranse)
{
    if (!g)
        return;
    auto kurve = [&](OGRSimpleCurve* c) {
        const int n = c->getNumPoints();
        // Two points cannot be reduced without losing the line.
        if (n < 3)
            return;
        std::vector<OGRPoint> p(static_cast<size_t>(n));
        std::vector<double> ost(static_cast<size_t>(n)), nord(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            c->getPoint(i, &p[i]);
            ost[i] = p[i].getX();
            nord[i] = p[i].getY();
        }
        int32_t ant = n;
        GM_ForenkleLinje(maksLengde, toleranse, &ant, ost.data(), nord.data());
        // Nothing removed, or no usable answer: the curve is left as it was.
        if (ant <= 0 || ant >= n)
            return;
        // The kept points are a subsequence of the old ones: heights and
        // measures go with them.
        std::vector<OGRPoint> kept;
        size_t j = 0;
        for (int32_t k = 0; k < ant; ++k) {
            // Exact comparison works because the kept coordinates are unchanged copies. j moves
            // past each match, so equal points are paired in order: with A, B, A, C and A, A, C
            // kept, the second A is matched to place 2 and gets its own height.
            while (j < p.size() && (p[j].getX() != ost[k] || p[j].getY() != nord[k]))
                ++j;
            OGRPoint q = j < p.size() ? p[j] : OGRPoint(ost[k], nord[k]);
            if (j < p.size())
                ++j;
            kept.push_back(q);
        }
        // The cut does not need to clear contents, as each remaining point is set right after.
        c->setNumPoints(ant, FALSE);
        for (int32_t k = 0; k < ant; ++k)
            c->setPoint(k, &kept[k]);
    };
    switch (wkbFlatten(g->getGeometryType())) {
    case wkbLineString:
    case wkbLinearRing:
        kurve(g->toSimpleCurve());
        break;
    case wkbPolygon:
        for (OGRLinearRing* r : *g->toPolygon())
            kurve(r);
        break;
    case wkbCompoundCurve: {
        OGRCompoundCurve* cc = g->toCompoundCurve();
        for (int i = 0; i < cc->getNumCurves(); ++i)
            ForenkleOgrGeometri(cc->getCurve(i), maksLengde, toleranse);
        break;
    }
    case wkbCurvePolygon:
        for (OGRCurve* c : *g->toCurvePolygon())
            ForenkleOgrGeometri(c, maksLengde, toleranse);
        break;
    case wkbMultiPoint:
    case wkbMultiLineString:
    case wkbMultiPolygon:
    case wkbGeometryCollection:
    case wkbMultiCurve:
    case wkbMultiSurface: {
        OGRGeometryCollection* gc = g->toGeometryCollection();
        for (int i = 0; i < gc->getNumGeometries(); ++i)
            ForenkleOgrGeometri(gc->getGeometryRef(i), maksLengde, toleranse);
        break;
    }
    case wkbPolyhedralSurface: {
        OGRPolyhedralSurface* ps = g->toPolyhedralSurface();
        for (int i = 0; i < ps->getNumGeometries(); ++i)
            ForenkleOgrGeometri(ps->getGeometryRef(i), maksLengde, toleranse);
        break;
    }
    default:
        break;
    }
}

// Strings the groups of a chain together into one line, each in its own direction. Every element
// is read into the group buffer, so the current group changes, and callers must have fetched what
// they need from it. Groups that are neither lines nor arcs add nothing.
void CTirboOgrMapping::KjedeTilLinje(const CTirboGeometriTrase& kjede, bool d3, OGRLineString& linje)
{
    CTirbo& t = *tirbo;
    for (int64_t e = 0; e < kjede.AntallElementer(); ++e) {
        const CTirboGeometriElement* el = kjede.Element(e);
        int16_t antGi = 0;
        int32_t n = 0;
        uint16_t info = 0;
        const int16_t gnavn = t.LC_RxGr(&el->Bgr, LC_LES_RB, &antGi, &n, &info);
        const bool bakover = el->Retning != 0;
        const double u = t.GrEnhet();
        if (gnavn == L_LINJE || gnavn == L_KURVE) {
            for (int32_t k = 0; k < n; ++k) {
                // Neighbouring groups share an end point, so the first point of each later group
                // is left out: groups of 4 and 3 points give 6.
                if (k == 0 && linje.getNumPoints() > 0)
                    continue;
                // Backwards the numbers run from n down to 1: with n = 4 and k = 0, 1, 2, 3 they
                // are 4, 3, 2, 1.
                const int32_t pnr = bakover ? n - k : k + 1;
                double a = 0, nn = 0;
                t.LC_GetTK(pnr, &a, &nn);
                if (d3)
                    linje.addPoint(a, nn, t.LC_GetTH(pnr));
                else
                    linje.addPoint(a, nn);
            }
        } else if (gnavn == L_BUE || gnavn == L_BUEP || gnavn == L_SIRKEL || gnavn == L_SIRKELP) {
            double sa = 0, sn = 0, r = 0, start = 0, sveip = 0;
            int16_t feil = 0;
            if (!t.LC_BeregnBue(bakover ? 1 : 0, &sa, &sn, &r, &start, &sveip, &feil))
                continue;
            // No chord lies more than half a unit from the arc.
            const double ar = std::fabs(r);
            // An angle s leaves a gap of r * (1 - cos(s / 2)) between chord and arc; setting this
            // to u / 2 gives the formula. Radius 100 and unit 0.01 give about 0.02 radians. A
            // radius of u / 2 or less would make the fraction zero, negative or undefined, so a
            // fixed step is used.
            const double steg = ar > u / 2 ? 2.0 * std::acos((ar - u / 2) / ar) : 0.5;
            // The size must agree with the limit of 400 passed to GM_BueTilPunkter.
            double ost[400], nord[400];
            const int32_t ant = GM_BueTilPunkter(sa, sn, r, start, sveip, steg, 400, ost, nord);
            for (int32_t k = 0; k < ant; ++k) {
                const int np = linje.getNumPoints();
                if (k == 0 && np > 0)
                    continue;
                // Points closer than the unit can tell apart would give segments without length.
                if (np > 0 && GM_LikePunkt(linje.getX(np - 1), linje.getY(np - 1), ost[k], nord[k], u))
                    continue;
                // Points worked out on the arc have no measured height, so in a 3D line they carry
                // the marker for a missing value.
                if (d3)
                    linje.addPoint(ost[k], nord[k], LC_INGEN_VERDI);
                else
                    linje.addPoint(ost[k], nord[k]);
            }
        }
    }
}

// Reads the boundary groups of the outer ring and the islands until one with heights is found, so
// the buffer ends on another group than it started with.
bool CTirboOgrMapping::HarHoyder(const CTirboGeometriFlate& flate)
{
    CTirbo& t = *tirbo;
    std::vector<const CTirboGeometriTrase*> ringer{flate.Ytre()};
    for (const auto& oy : flate.Oyer())
        ringer.push_back(oy.get());
    for (const CTirboGeometriTrase* r : ringer) {
        for (int64_t e = 0; e < r->AntallElementer(); ++e) {
            int16_t antGi = 0;
            int32_t n = 0;
            uint16_t info = 0;
            if (t.LC_RxGr(&r->Element(e)->Bgr, LC_LES_RB, &antGi, &n, &info) >= 0 && (info & GI_NAH))
                return true;
        }
    }
    return false;
}

std::unique_ptr<OGRPolygon> CTirboOgrMapping::FlateTilPolygon(const CTirboGeometriFlate& flate, bool d3)
{
    double enhet = 0.0;
    tirbo->LC_GetBaseEnhet(&enhet);
    auto poly = std::make_unique<OGRPolygon>();
    // The outer ring must come first, because OGR takes the first ring added as the exterior.
    std::vector<const CTirboGeometriTrase*> ringer{flate.Ytre()};
    for (const auto& oy : flate.Oyer())
        ringer.push_back(oy.get());
    for (const CTirboGeometriTrase* r : ringer) {
        auto ring = std::make_unique<OGRLinearRing>();
        KjedeTilLinje(*r, d3, *ring);
        const int n = ring->getNumPoints();
        // Ends that are equal within the unit are made exactly equal; otherwise closeRings would
        // add a point and leave a tiny last segment. With 3 points or fewer, moving the last onto
        // the first would leave at most two different points.
        if (r->AntallElementer() > 0 && n > 3 &&
            GM_LikePunkt(ring->getX(0), ring->getY(0), ring->getX(n - 1), ring->getY(n - 1), enhet)) {
            OGRPoint forste;
            ring->getPoint(0, &forste);
            ring->setPoint(n - 1, &forste);
        }
        poly->addRingDirectly(ring.release());
    }
    poly->closeRings();
    return poly;
}

// An invalid geometry is reported and logged, not rejected: the caller returns it all the same.
// The group named in the message is the current one, so it must be the surface group and not one
// of its boundaries.
void CTirboOgrMapping::SjekkPolygon(const OGRGeometry& g, const char16_t* format)
{
    // Clears older messages, so that the reason logged below comes from this check.
    CPLErrorReset();
    CPLPushErrorHandler(CPLQuietErrorHandler);
    const bool gyldig = g.IsValid() != 0;
    CPLPopErrorHandler();
    if (gyldig)
        return;
    CTirbo& t = *tirbo;
    LC_BGR bgr;
    t.LC_GetCurBgr(&bgr);
    const std::u16string tekst =
        UT_Fmt(format, bgr.pFil ? bgr.pFil->Navn : std::u16string(), std::u16string(t.LC_GetGiPeker(1)));
    t.LC_Error(1025, u"(MapTilOgr)", tekst);
    HL_Logg(tekst);
    std::string grunn(CPLGetLastErrorMsg());
    if (grunn.size() > 199)
        grunn.resize(199);
    HL_LoggBytes(grunn);
}

std::unique_ptr<OGRGeometry> CTirboOgrMapping::FlateTilOgr(bool bare2D)
{
    CTirbo& t = *tirbo;
    std::unique_ptr<OGRPolygon> poly;
    {
        // The inner block ends husk before SjekkPolygon runs, as that method takes the file name
        // and the name line from the current group.
        CTirboHuskBgr husk(t);
        CTirboGeometriFlate flate(&t);
        flate.Les();
        // The heights are looked for in the boundary groups, since the surface group's own points
        // do not describe its outline.
        const bool d3 = !bare2D && HarHoyder(flate);
        poly = FlateTilPolygon(flate, d3);
    }
    SjekkPolygon(*poly, u"%s: %s\n");
    return poly;
}

std::unique_ptr<OGRGeometry> CTirboOgrMapping::MultiFlateTilOgr(bool bare2D)
{
    CTirbo& t = *tirbo;
    int16_t antGi = 0;
    int32_t n = 0;
    uint16_t info = 0;
    // Must be read before Les, while the group itself is in the buffer; its own height flag
    // decides for all the surfaces.
    t.LC_GetGrPara(&antGi, &n, &info);
    const bool d3 = !bare2D && (info & GI_NAH) != 0;
    auto mp = std::make_unique<OGRMultiPolygon>();
    {
        CTirboHuskBgr husk(t);
        CTirboGeometriMultiFlate multi(&t);
        multi.Les();
        // The collection takes over each polygon, so the smart pointer lets go of it.
        for (int64_t i = 0; i < multi.AntallElementer(); ++i)
            mp->addGeometryDirectly(FlateTilPolygon(*multi.Flate(i), d3).release());
    }
    SjekkPolygon(*mp, u"%s: %s");
    return mp;
}

std::unique_ptr<OGRGeometry> CTirboOgrMapping::TraseTilOgr(bool bare2D)
{
    CTirbo& t = *tirbo;
    int16_t antGi = 0;
    int32_t n = 0;
    uint16_t info = 0;
    // Read first, because following the chain replaces the buffer contents. Arc groups in the
    // trace are turned into chords by KjedeTilLinje.
    t.LC_GetGrPara(&antGi, &n, &info);
    const bool d3 = !bare2D && (info & GI_NAH) != 0;
    auto linje = std::make_unique<OGRLineString>();
    CTirboHuskBgr husk(t);
    CTirboGeometriTrase trase(&t);
    trase.Les();
    KjedeTilLinje(trase, d3, *linje);
    return linje;
}
