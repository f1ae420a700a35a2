/*
 * Converts between the group held in the CTirbo buffer and OGR geometries, in both directions, and
 * turns the fields of an OGR feature into attribute lines. MapTilOgr reads the buffer group as it
 * stands, so the wanted group must be loaded first. MapFraOgr works through the nested Skriving,
 * which opens a group in the buffer, adds attribute lines and points, and writes it before the
 * next one is opened; the earlier buffer group is read back at the end. Transformer and
 * ForenkleOgrGeometri instead change an OGR geometry in place, going down through its parts until
 * they reach points or simple curves.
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
#include <ogr_geometry.h>

#include "CTirbo.h"
#include "CTirboDatagruppe.h"
#include "CTirboTransformasjon.h"
#include "CZozoObjDef.h"
#include "GM_Geometri.h"
#include "UT_Format.h"
#include "UT_Tall.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace {

// Height value that means no height. The multipoint code of MapTilOgr compares with it exactly, so
// a rounded or converted height would not be recognised.
constexpr double INGEN_HOYDE = -99999.0;
// A group is split after this point when enough points remain.
constexpr int32_t DELINGSPUNKT = 5000;
constexpr int32_t MIN_REST = 250;

// Coordinate system codes for which TransformerPunkt converts between degrees on the OGR side and
// seconds on the side of the transformation.
bool erGeografisk(int16_t k)
{
    return k == 9 || k == 50 || k == 84 || k == 87 || k == 184;
}

// Field names and string values: UTF-8 when the layer says so or the bytes
// are UTF-8, else the library's 8-bit table.
std::u16string tilTekst(const char* s, bool utf8)
{
    // A null pointer gives an empty text, which the callers treat as no value.
    std::u16string u;
    if (!s)
        return u;
    // The byte test also runs when the layer does not claim UTF-8, so the 8-bit table is used only
    // for bytes that are not valid UTF-8.
    if (utf8 || UT_ErUtf8(s))
        UT_Utf8TilUnicode(s, u);
    else
        UT_TegnsettTilWStringC(s, u);
    return u;
}

std::u16string ascii(std::string_view s)
{
    // Widens byte by byte, which is right for 7-bit characters only. The callers pass digits,
    // signs and exponents from std::to_chars.
    return std::u16string(s.begin(), s.end());
}

// A real number with a fixed number of decimals, or, with -1, the shortest
// text that reads back as the same number (always in the C locale).
std::u16string tall(double v, int desimaler)
{
    // The largest double takes 309 digits in fixed notation; with sign and decimal point that
    // leaves room for 89 decimals.
    char buf[400];
    // The shortest form can come out in exponent notation, such as 1e+30; the fixed form does not.
    const auto r = desimaler < 0 ? std::to_chars(buf, buf + sizeof buf, v)
                                 : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, desimaler);
    return ascii(std::string_view(buf, r.ptr));
}

std::u16string heltall(int64_t v)
{
    // A 64-bit integer needs at most 20 characters, the sign included.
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

// Builds one attribute line and puts the value in quotes when it holds a blank, so that it stays
// one value: the dots .., the name VEG and the value Ny vei give ..VEG "Ny vei", while the value
// E6 gives ..VEG E6.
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
    // Called with three dots, {"a":"1","b":{"c":"2"}} gives the lines ...A 1, ...B and ....C 2, in
    // the order of the JSON text.
    for (const auto& [nokkel, barn] : node) {
        const std::u16string navn = UT_StoreBokstaverStreng(tilTekst(nokkel.c_str(), true));
        const std::u16string verdi = tilTekst(barn.data().c_str(), true);
        // In a property tree an object or array has no data of its own, so an empty value means a
        // name line followed by the children one level down. An empty string lands here too, but
        // has no children to add. Array elements have empty keys, so an object inside an array
        // gives a line of dots only, which SkrivGinfo looks for.
        if (!verdi.empty()) {
            liste.push_back(medVerdi(prikker, navn, verdi));
        } else {
            liste.push_back(prikker + navn);
            jsonBarn(barn, prikker + u'.', liste);
        }
    }
}

bool lesJson(const std::string& tekst, boost::property_tree::ptree& tre)
{
    try {
        std::istringstream inn(tekst);
        // A new stream takes the global C++ locale; the classic one keeps the parsing independent
        // of what the program has set.
        inn.imbue(std::locale::classic());
        boost::property_tree::read_json(inn, tre);
        return true;
    } catch (const boost::property_tree::ptree_error&) {
        // Text that is not JSON is an expected case: the caller then writes it as an ordinary
        // value.
        return false;
    }
}

// One point on its way into the buffer. harZ decides whether a height is written; z is then the
// height, otherwise INGEN_HOYDE.
struct Punkt {
    double x = 0, y = 0, z = INGEN_HOYDE;
    bool harZ = false;
};

// Copies the points of a line, ring or circular string. Having height is a property of the whole
// curve in OGR, so harZ is the same for all the points.
std::vector<Punkt> punkter(const OGRSimpleCurve& c)
{
    std::vector<Punkt> v(static_cast<size_t>(c.getNumPoints()));
    const bool z = c.Is3D();
    for (int i = 0; i < c.getNumPoints(); ++i)
        v[i] = Punkt{c.getX(i), c.getY(i), z ? c.getZ(i) : INGEN_HOYDE, z};
    return v;
}

} // namespace

// The writing of groups from one OGR geometry.
struct CTirboOgrMapping::Skriving {
    CTirboOgrMapping& m;
    CTirbo& t;
    LC_FILADM* pFil;
    // Held by reference, so the caller's list must outlive this object.
    const std::vector<std::u16string>& ginfo;
    // Receives each group made, in the order of creation; may be null. It is added to, not
    // cleared.
    std::vector<LC_BGR>* liste;

    // A new group of the data file; false when none could be made.
    bool NyGruppe(std::u16string_view navn, bool medGinfo, int32_t* snr)
    {
        // On success the new group is the buffer group, and the calls that add attribute lines and
        // points work on it until the next one is made. A group still in the buffer must therefore
        // be finished with Skriv first.
        LC_BGR bgr;
        int32_t s = 0;
        if (t.LC_NyGr(pFil, navn, &bgr, &s) < 0)
            return false;
        if (snr)
            *snr = s;
        if (medGinfo)
            SkrivGinfo();
        // The group is listed as soon as it exists, before its points are added.
        if (liste)
            liste->push_back(bgr);
        return true;
    }

    void SkrivGinfo()
    {
        bool underNiva = false;
        for (const std::u16string& g : ginfo) {
            // The count before the call shows whether a line was really added: a returned number
            // that is not above it means none was, and the attribute is then skipped instead of
            // overwriting an earlier line.
            const int16_t for_ = t.LC_AntGi();
            const int16_t l = t.LC_AppGiL();
            if (l > for_)
                t.LC_PutGi(l, g);
            // Nested attributes have three dots or more. Lines of dots only, which come from JSON
            // arrays of objects, count as nested whatever level LN_GetNiva gives them.
            if (CTirbo::LN_GetNiva(g) >= 3 || g.find_first_not_of(u'.') == std::u16string::npos)
                underNiva = true;
        }
        CZozoObjDef* def = t.LC_GetObjDef();
        // Only nested attributes need the round trip: the attributes are read from the buffer into
        // a data group, compacted by the object definition and written back. Without an object
        // definition the lines stay as they were appended. This runs before any point is added to
        // the group.
        if (underNiva && def) {
            CTirboDatagruppe gruppe(&t);
            if (gruppe.LesEgenskaper(false, true, false)) {
                def->KompaktifiserDatagruppe(&gruppe);
                gruppe.SkrivGruppe();
            }
        }
    }

    void LeggTil(const Punkt& p, bool kp)
    {
        // LC_AppKoL gives the number of the new point, and the coordinates, height and node mark
        // are then put on that number. A point without height gets no LC_PutTH call at all.
        const int32_t pnr = t.LC_AppKoL();
        t.LC_PutTK(pnr, p.x, p.y);
        if (p.harZ)
            t.LC_PutTH(pnr, p.z);
        if (kp)
            t.LC_PutKp(pnr, 1);
    }

    // Points as groups of one kind, split after point 5000 when more than 250
    // remain; line groups repeat the point where they were split. Boundary
    // groups get node points at their ends and splits. Each group's serial
    // number is appended to snr.
    void SkrivDelt(std::u16string_view navn, const std::vector<Punkt>& pkt, bool linje, bool grense,
                   bool medGinfo, std::vector<int32_t>* snr)
    {
        int32_t s = 0;
        // The group is made before the points are looked at, so an empty list still gives a group
        // with attributes and no points.
        if (!NyGruppe(navn, medGinfo, &s))
            return;
        const size_t n = pkt.size();
        for (size_t k = 0; k < n; ++k) {
            // After a split of a line the repeated point is already in the new group, so this is
            // false for the point that follows; the repeated point got its node mark when it was
            // added.
            const bool forste = t.LC_AntPkt() == 0;
            const bool siste = k + 1 == n;
            LeggTil(pkt[k], grense && (forste || siste));
            const int32_t pnr = t.LC_AntPkt();
            // The remainder n - k counts the current point. With 5249 points it is 250 at the
            // 5000th point and the line stays whole, and it only shrinks after that. With 5250
            // points it is 251, and the line becomes groups of 5000 and 251 points, the shared
            // point being in both.
            if (pnr >= DELINGSPUNKT && static_cast<int64_t>(n - k) > MIN_REST) {
                if (grense)
                    t.LC_PutKp(pnr, 1);
                // The full group must be written before NyGruppe takes over the buffer. If the
                // next group cannot be made, the groups written so far stay and the remaining
                // points are left out.
                Skriv(s, snr);
                if (!NyGruppe(navn, medGinfo, &s))
                    return;
                if (linje)
                    LeggTil(pkt[k], grense);
            }
        }
        Skriv(s, snr);
    }

    // Finishes the buffer group. The serial number is that of the group just written, so snr lists
    // the groups in writing order; callers that do not need the numbers pass null.
    void Skriv(int32_t s, std::vector<int32_t>* snr)
    {
        t.LC_WxGr(LC_SKRIV_VENT);
        if (snr)
            snr->push_back(s);
    }

    // One .BUEP per arc of the circular string.
    void SkrivBuer(const OGRSimpleCurve& c, bool grense, bool medGinfo, std::vector<int32_t>* snr)
    {
        const std::vector<Punkt> p = punkter(c);
        // Neighbouring arcs share a point, hence the step of two: points 0 to 4 give the arcs
        // 0-1-2 and 2-3-4. Fewer than three points give no group. In a boundary the arc ends
        // become nodes, the middle point does not.
        for (size_t k = 0; k + 2 < p.size(); k += 2) {
            int32_t s = 0;
            if (!NyGruppe(u".BUEP", medGinfo, &s))
                return;
            LeggTil(p[k], grense);
            LeggTil(p[k + 1], false);
            LeggTil(p[k + 2], grense);
            Skriv(s, snr);
        }
    }

    // A curve of a compound curve or a curve polygon, part by part.
    void SkrivKurve(const OGRCurve& c, bool grense, bool medGinfo, std::vector<int32_t>* snr)
    {
        // wkbFlatten removes the height and measure variants of the type, so one case covers them
        // all.
        switch (wkbFlatten(c.getGeometryType())) {
        case wkbLineString:
        case wkbLinearRing:
            SkrivDelt(u".KURVE", punkter(*c.toSimpleCurve()), true, grense, medGinfo, snr);
            break;
        case wkbCircularString:
            SkrivBuer(*c.toSimpleCurve(), grense, medGinfo, snr);
            break;
        // The parts become separate groups, and their serial numbers are appended to snr in the
        // order of the curve.
        case wkbCompoundCurve: {
            const OGRCompoundCurve* cc = c.toCompoundCurve();
            for (int i = 0; i < cc->getNumCurves(); ++i)
                SkrivKurve(*cc->getCurve(i), grense, medGinfo, snr);
            break;
        }
        default:
            break;
        }
    }

    void Skriv(const OGRGeometry& g);
};

// Writes a whole geometry, choosing the kind of group from its type; collections are taken apart
// by recursion. Not to be confused with the overload that takes a serial number, which only
// finishes the group in the buffer.
void CTirboOgrMapping::Skriving::Skriv(const OGRGeometry& g)
{
    const OGRwkbGeometryType type = wkbFlatten(g.getGeometryType());
    switch (type) {
    case wkbPoint: {
        const OGRPoint* p = g.toPoint();
        int32_t s = 0;
        if (!NyGruppe(u".PUNKT", true, &s))
            return;
        LeggTil(Punkt{p->getX(), p->getY(), p->Is3D() ? p->getZ() : INGEN_HOYDE, p->Is3D() != 0}, false);
        Skriv(s, nullptr);
        break;
    }
    case wkbLineString:
        SkrivDelt(u".KURVE", punkter(*g.toLineString()), true, false, true, nullptr);
        break;
    // The points are gathered first so that they share one .SVERM group, or a few if SkrivDelt
    // splits them, instead of giving one group each. Each point keeps its own height state.
    case wkbMultiPoint: {
        std::vector<Punkt> pkt;
        const OGRMultiPoint* mp = g.toMultiPoint();
        for (int i = 0; i < mp->getNumGeometries(); ++i) {
            const OGRGeometry* d = mp->getGeometryRef(i);
            if (d && wkbFlatten(d->getGeometryType()) == wkbPoint) {
                const OGRPoint* p = d->toPoint();
                pkt.push_back(Punkt{p->getX(), p->getY(), p->Is3D() ? p->getZ() : INGEN_HOYDE, p->Is3D() != 0});
            }
        }
        SkrivDelt(u".SVERM", pkt, false, false, true, nullptr);
        break;
    }
    // Each part gives its own group or groups, and all of them get the full set of attributes.
    case wkbMultiLineString:
    case wkbGeometryCollection:
    case wkbMultiCurve:
    case wkbMultiSurface: {
        const OGRGeometryCollection* gc = g.toGeometryCollection();
        for (int i = 0; i < gc->getNumGeometries(); ++i)
            if (const OGRGeometry* d = gc->getGeometryRef(i))
                Skriv(*d);
        break;
    }
    // OGR does not derive this type from OGRGeometryCollection, so it needs its own cast and loop.
    case wkbPolyhedralSurface: {
        const OGRPolyhedralSurface* ps = g.toPolyhedralSurface();
        for (int i = 0; i < ps->getNumGeometries(); ++i)
            if (const OGRGeometry* d = ps->getGeometryRef(i))
                Skriv(*d);
        break;
    }
    case wkbCircularString:
        SkrivBuer(*g.toCircularString(), false, true, nullptr);
        break;
    case wkbCompoundCurve: {
        const OGRCompoundCurve* cc = g.toCompoundCurve();
        for (int i = 0; i < cc->getNumCurves(); ++i)
            SkrivKurve(*cc->getCurve(i), false, true, nullptr);
        break;
    }
    default:
        // LC_Melding returns the object's shared message buffer, so the text is good only until
        // the next message is formatted and is passed straight on.
        t.LC_Error(1167, u"(TransformerHjelper)",
                   t.LC_Melding(u"Geometritype er ikke håndtert i mapping fra OGR til TIRBO:(%s)",
                                tilTekst(OGRGeometryTypeToName(g.getGeometryType()), true)));
        break;
    }
}

// A null pointer is accepted: the mapping methods then do nothing or return null, and
// TransformerPunkt returns false.
CTirboOgrMapping::CTirboOgrMapping(CTirbo* tirbo) : tirbo(tirbo) {}

CTirboOgrMapping::~CTirboOgrMapping() = default;

std::unique_ptr<OGRGeometry> CTirboOgrMapping::MapTilOgr(bool bare2D)
{
    if (!tirbo)
        return nullptr;
    CTirbo& t = *tirbo;
    int16_t antGi = 0;
    int32_t n = 0;
    uint16_t info = 0;
    const int16_t gnavn = t.LC_GetGrPara(&antGi, &n, &info);
    // A negative name number means that there is no group to map.
    if (gnavn < 0)
        return nullptr;
    // Heights are used only when the group has the GI_NAH flag and the caller has not asked for
    // 2D.
    const bool d3 = !bare2D && (info & GI_NAH) != 0;
    std::vector<double> ost(static_cast<size_t>(n)), nord(static_cast<size_t>(n)), h(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        // Point numbers in the buffer start at 1, the arrays here at 0.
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
            // Heights are judged point by point: one with no height becomes a 2D point even in a
            // group that has heights. The multipoint takes over ownership of the new point.
            if (medHoyde && h[i] != INGEN_HOYDE)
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
        bool like = true;
        // A group whose points all coincide with the first becomes a point, not a line without
        // length. Heights must differ by less than a tenth of the unit, 0.001 for a unit of 0.01.
        // If no unit is known it is 0, the height test cannot hold, and a 3D group of several
        // points stays a line.
        for (int32_t i = 1; i < n && like; ++i) {
            like = GM_LikePunkt(ost[0], nord[0], ost[i], nord[i], enhet) &&
                   (!d3 || std::fabs(h[i] - h[0]) < enhet / 10.0);
        }
        // like is still true when there are no points, so this must come before punkt(0), which
        // reads the first element.
        if (n == 0)
            return std::make_unique<OGRPoint>();
        if (n <= 1 || like)
            return punkt(0);
        return linje();
    }
    // Arcs and circles come out as the straight line string through their stored points; no OGR
    // curve type is made.
    case L_BUE:
    case L_BUEP:
    case L_SIRKEL:
    case L_SIRKELP:
        return linje();
    case L_SVERM: {
        auto mp = multipunkt(d3);
        return mp;
    }
    // A surface without references is represented by its first point, in 2D even if the group has
    // heights; with no points the result is null.
    case L_FLATE:
        if (info & GI_REF)
            return FlateTilOgr(bare2D);
        if (n == 0)
            return nullptr;
        return std::make_unique<OGRPoint>(ost[0], nord[0]);
    case L_MULTIFLATE:
        if (info & GI_REF)
            return MultiFlateTilOgr(bare2D);
        // Without references all the points are given as a multipoint, again without heights.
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
        const LI_GEO_ELEMENT* el = t.LI_GetGeo(bgr.pFil, bgr.lNr);
        // The rectangle kept in the geographical index is preferred, and LI_BeregnGeo fills omr
        // only when there is none. If neither gives a rectangle, the polygon is returned empty.
        if (el || t.LI_BeregnGeo(omr)) {
            if (el)
                std::copy(el->dOmr, el->dOmr + 4, omr);
            auto ring = std::make_unique<OGRLinearRing>();
            // omr holds the lower corner in 0 and 1 and the upper corner in 2 and 3. The first
            // corner is repeated because a ring must be closed.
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
        t.LC_Error(1167, u"(MapTilOgr)",
                   t.LC_Melding(u"Geometri er ikke håndtert i mapping fra TIRBO til OGR (Koord. lastes som "
                                u"OGRLineString):(%s)",
                                t.LC_GetGiPeker(1)));
        // An unknown group is reported but still gives its coordinates as a line.
        return linje();
    }
}

void CTirboOgrMapping::MapFraOgr(const OGRGeometry* geometri, LC_FILADM* pFil,
                                 const std::vector<std::u16string>& ginfo, std::vector<LC_BGR>* liste)
{
    if (!geometri || !tirbo)
        return;
    // Reads the earlier buffer group back when the method returns, after the new groups have taken
    // over the buffer.
    CTirboHuskBgr husk(*tirbo);
    MapGeometriFraOgr(geometri, pFil, ginfo, liste);
}

// Does the mapping without restoring the buffer, which is left to the caller. One CTirboHuskBgr
// around a whole series of calls is then enough.
void CTirboOgrMapping::MapGeometriFraOgr(const OGRGeometry* geometri, LC_FILADM* pFil,
                                         const std::vector<std::u16string>& ginfo, std::vector<LC_BGR>* liste)
{
    if (!geometri || !tirbo)
        return;
    Skriving s{*this, *tirbo, pFil, ginfo, liste};
    s.Skriv(*geometri);
}

void CTirboOgrMapping::FormaterOgrEgenskaper(const OGRFeature* feature, bool utf8, std::vector<std::u16string>& liste)
{
    // The list is emptied even when there is no feature, so lines from an earlier call do not
    // linger.
    liste.clear();
    if (!feature)
        return;
    auto* f = const_cast<OGRFeature*>(feature);
    const OGRFeatureDefn* defn = f->GetDefnRef();
    for (int i = 0; i < defn->GetFieldCount(); ++i) {
        const OGRFieldDefn* fd = defn->GetFieldDefn(i);
        const std::u16string navn = UT_StoreBokstaverStreng(tilTekst(fd->GetNameRef(), utf8));
        const std::u16string n2 = u".." + navn + u" ";
        auto reell = [&](double v) {
            // A precision of 0 with no width is unknown (as in GeoPackage): the
            // number is then written whole rather than cut to an integer.
            const int pres = fd->GetPrecision();
            // The value 12.7 gives 12.70 with precision 2, 13 with width 10 and precision 0, and
            // 12.7 when both are 0.
            return n2 + tall(v, pres > 0 || fd->GetWidth() > 0 ? pres : -1);
        };
        auto streng = [&](const char* s) {
            const std::u16string v = tilTekst(s, utf8);
            // Empty strings give no line. The test also makes front and back below valid to call.
            if (v.empty())
                return;
            // Text in the form of a JSON object is spread over nested lines: {"a":"1"} in the
            // field F gives ..F and ...A 1. If it does not parse, it falls through and is written
            // as a plain value.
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
        // Asked only by the date and time types, where a field that is unset or null adds no line.
        const bool satt = f->IsFieldSetAndNotNull(i) != 0;
        switch (fd->GetType()) {
        case OFTInteger:
            liste.push_back(n2 + heltall(f->GetFieldAsInteger(i)));
            break;
        // A list gives one line per element, all with the same name; an empty list gives none.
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
            // The array ends with a null pointer and may itself be null.
            for (int k = 0; v && v[k]; ++k)
                streng(v[k]);
            break;
        }
        case OFTBinary:
            liste.push_back(n2 + u"\"OBS! Egenskapstype OFTBinary er ikke håndtert i mapping fra OGR!\"");
            break;
        case OFTDate:
            if (satt && f->GetFieldAsDateTime(i, &aar, &mnd, &dag, &time, &min, &sek, &tz))
                liste.push_back(n2 + UT_Fmt(u"%04d%02d%02d", aar, mnd, dag));
            break;
        case OFTTime:
            // Fixed two-digit parts without separators, with the fraction of the second cut off:
            // 7:05:09.8 gives 070509.
            if (satt && f->GetFieldAsDateTime(i, &aar, &mnd, &dag, &time, &min, &sek, &tz))
                liste.push_back(n2 + UT_Fmt(u"%02d%02d%02d", time, min, static_cast<int>(sek)));
            break;
        case OFTDateTime:
            // The time zone is fetched because the call requires it, but it is not written.
            if (satt && f->GetFieldAsDateTime(i, &aar, &mnd, &dag, &time, &min, &sek, &tz))
                liste.push_back(n2 + UT_Fmt(u"%04d%02d%02d%02d%02d%02d", aar, mnd, dag, time, min,
                                            static_cast<int>(sek)));
            break;
        default:
            break;
        }
    }
}

bool CTirboOgrMapping::Transformer(OGRGeometry* geometri, int16_t fra, int16_t til, double opplosning)
{
    // Equal systems also return false, so false means that nothing was done or that some part
    // failed. After a failure the geometry may be partly transformed.
    if (!geometri || fra == til)
        return false;
    return TransformerHjelper(geometri, fra, til, opplosning);
}

bool CTirboOgrMapping::TransformerPunkt(double& x, double& y, int16_t fra, int16_t til, double opplosning)
{
    CTirboTransformasjon* trans = tirbo ? tirbo->LC_GetTransformasjon() : nullptr;
    if (!trans || fra == 0 || til == 0 || fra == til)
        return false;
    // The transformation takes north before east, while OGR has x as east and y as north; the swap
    // is made here and undone at the end. x and y are changed only when the result is true.
    double nord = y, ost = x;
    if (erGeografisk(fra))
        GM_GraderTilSek(y, x, &nord, &ost);
    // A copy, since the routine gets it by pointer and could change it; the choices below go by
    // til.
    int16_t tilSys = til;
    double utNord = nord, utOst = ost;
    // Without a routine the holder leaves the status: the point then fails.
    int16_t feil = 1;
    trans->TransZozo2D(fra, nord, ost, &tilSys, &utNord, &utOst, &feil);
    // Only a positive status is a failure; zero and negative values are accepted.
    if (feil > 0)
        return false;
    if (erGeografisk(til))
        GM_SekTilGrader(utNord, utOst, &utNord, &utOst);
    // Rounds to the nearest multiple: with a resolution of 0.01, 12.3456 becomes 12.35. For a
    // geographical target this happens after the change to degrees, so the resolution is then in
    // degrees. Zero means no rounding.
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
    // A point that fails keeps its old coordinates and the rest are still tried, so a false result
    // can leave a curve with points in both systems. Going through an OGRPoint carries height and
    // measure along unchanged.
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
        // The call stands before ok on purpose: the other way round, && would skip the remaining
        // rings after the first failure. The loops over polygon curves and collection parts below
        // rely on the same order.
        for (OGRLinearRing* r : *g->toPolygon())
            ok = kurve(r) && ok;
        return ok;
    }
    case wkbCompoundCurve: {
        OGRCompoundCurve* cc = g->toCompoundCurve();
        // Unlike the other composite types, this stops at the first part that fails; the parts
        // before it are already transformed and those after it are untouched.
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

// Thins the points of straight-line curves in place, using the length and tolerance that
// GM_ForenkleLinje takes; composite geometries are handled part by part.
void CTirboOgrMapping::ForenkleOgrGeometri(OGRGeometry* g, double maksLengde, double toleranse)
{
    if (!g)
        return;
    auto kurve = [&](OGRSimpleCurve* c) {
        const int n = c->getNumPoints();
        // With fewer than three points there is nothing between the ends to remove.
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
        // Works on the plain coordinate arrays: the kept points are moved to the front and ant is
        // set to their number.
        GM_ForenkleLinje(maksLengde, toleranse, &ant, ost.data(), nord.data());
        // Nothing removed, or no usable result: the curve is left as it was.
        if (ant <= 0 || ant >= n)
            return;
        // The kept points are a subsequence of the old ones: heights and
        // measures go with them.
        std::vector<OGRPoint> kept;
        size_t j = 0;
        for (int32_t k = 0; k < ant; ++k) {
            // Exact comparison works because kept coordinates are unaltered copies. j only moves
            // forward and steps past each match, so repeated positions are matched in order: if A,
            // C, A is kept of A, B, C, A, the last A takes its height from the fourth point, not
            // the first.
            while (j < p.size() && (p[j].getX() != ost[k] || p[j].getY() != nord[k]))
                ++j;
            // Should a position not be found, the point is made from the coordinates alone,
            // without height or measure.
            OGRPoint q = j < p.size() ? p[j] : OGRPoint(ost[k], nord[k]);
            if (j < p.size())
                ++j;
            kept.push_back(q);
        }
        // FALSE skips the zeroing of new points, of which there are none when the curve gets
        // shorter.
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
    // Circular strings end up here and stay unchanged, also inside compound curves: their points
    // define arcs in threes, and removing one would regroup the rest into other arcs.
    default:
        break;
    }
}

// Surfaces and routes are built from the reference chains of the geometry
// classes.
std::unique_ptr<OGRGeometry> CTirboOgrMapping::FlateTilOgr(bool)
{
    return nullptr;
}

std::unique_ptr<OGRGeometry> CTirboOgrMapping::MultiFlateTilOgr(bool)
{
    return nullptr;
}

std::unique_ptr<OGRGeometry> CTirboOgrMapping::TraseTilOgr(bool)
{
    return nullptr;
}
