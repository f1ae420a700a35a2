// Spatial objects of the model written as ZOZO geometry: points, swarms,
// curve segments with their shapes, and paths and surfaces with new boundary
// groups and the references to them. A curve that several surfaces, paths or
// features share is written once (writtenSpatials).
#include <cmath>
#include <vector>

#include "CZozoObjDef.h"
#include "FeatureMapper.h"
#include "FeatureMapperIntern.h"
#include "UT_Format.h"
#include "UT_Tekst.h"
#include "ZdiArc.h"
#include "ZdiCurveShapes.h"
#include "ZdiPosition.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSurfaceShapes.h"

using gavlo::erKlasse;
using gavlo::typenavn;
using gavlo::vid;

namespace {

// Both sides of later comparisons depend on the upper case here: the result is matched against
// literals such as FLATE or BUE. Names longer than 30 characters are cut first, and shorter ones
// pass through whole.
std::u16string storeTypenavn(const ZdiSpatialObject* objekt)
{
    return UT_StoreBokstaverStreng(typenavn(objekt->getSpatialObjectType()).substr(0, 30));
}

} // namespace

// Replaces the first GI line of the current group, so the group to be renamed must be current when
// this is called.
void FeatureMapper::settNavn(std::u16string_view navn)
{
    m_base.LC_PutGi(1, navn);
}

// Every path returns true, including a null object, no open file and an unknown type. A caller
// can't read from the result whether any geometry was written.
bool FeatureMapper::MapSpatial(ZdiSpatialPropertyObject* objekt)
{
    if (!objekt || !m_fil)
        return true;
    switch (objekt->type_code()) {
    case ZdiSinglePoint::classCode: {
        const std::u16string type = storeTypenavn(objekt);
        // The object's own type wins when it is one of these three. Otherwise the group becomes
        // .PUNKT, except that a name line already starting with .FLATE is kept, so a point
        // belonging to a surface does not rename it.
        if (type == u"FLATE" || type == u"TEKST" || type == u"SYMBOL")
            settNavn(u"." + type);
        else if (!navnelinje().starts_with(u".FLATE"))
            settNavn(u".PUNKT");
        appendIdToFlag(objekt);
        const int32_t pnr = m_base.LC_AppKoL(1);
        writePosition(pnr, static_cast<ZdiSinglePoint*>(objekt)->getPosition());
        return true;
    }
    case ZdiCurveSegment::classCode:
        appendIdToFlag(objekt);
        mapCurveSegment(static_cast<ZdiCurveSegment*>(objekt));
        return true;
    case ZdiMultiPoint::classCode: {
        const auto* sverm = static_cast<ZdiMultiPoint*>(objekt);
        appendIdToFlag(objekt);
        settNavn(u".SVERM");
        // A null point still gets its appended coordinate line, because writePosition returns
        // early on null. The number of lines added therefore equals numPoints().
        for (int i = 0; i < sverm->numPoints(); ++i) {
            const ZdiSinglePoint* p = sverm->getPoint(static_cast<uint32_t>(i));
            const int32_t pnr = m_base.LC_AppKoL(1);
            writePosition(pnr, p ? p->getPosition() : nullptr);
        }
        return true;
    }
    case ZdiPath::classCode:
    case ZdiComplexSurface::classCode:
    case ZdiGeometrySurface::classCode:
    case ZdiBoundary::classCode:
        mapFlateGruppe(objekt);
        return true;
    // An unknown type writes no geometry. The user is told, and the group is marked with the type
    // name as the reason.
    default: {
        const std::u16string hva = vid(objekt->type_str());
        melding(UT_Fmt(u"  Advarsel: Ukjent spatial type \"%s\" - gruppen settes skrivebeskyttet", hva));
        merkSkrivebeskyttet(hva);
        return true;
    }
    }
}

// Writes the surface or path group in two rounds. The group is first written as it stands and its
// position kept in gruppe, because writing the curves makes other groups current. It is then read
// back to receive the references collected in ref.
void FeatureMapper::mapFlateGruppe(ZdiSpatialPropertyObject* objekt)
{
    const int64_t kode = objekt->type_code();
    appendIdToFlag(objekt);
    settNavn(kode == ZdiPath::classCode ? u".TRASE" : u".FLATE");
    m_base.LC_SetEndret(1);
    m_base.LC_WxGr(LC_SKRIV_VENT);
    LC_BGR gruppe;
    m_base.LC_GetCurBgr(&gruppe);

    // Signed serial numbers in ring order. An exterior of curves 4 and 5 (reversed) with an island
    // of curve 6 becomes 4, -5, LC_REF_START, 6, LC_REF_SLUTT.
    std::vector<int32_t> ref;
    // The B tokens of the exterior and of each island written, in ring order,
    // added when the surface group is read again. A ring that is no boundary
    // holds its place with B0, so that the write-back gives every boundary
    // its own id.
    std::vector<int64_t> grenser;
    auto grenseId = [](const ZdiSimpleSurface* s) {
        return erKlasse(s, ZdiBoundary::classCode) ? s->getPersistentID() : int64_t{0};
    };
    // Appends the references of one ring. A surface of neither class leaves the list as it was,
    // which the island loop uses to leave that ring out.
    auto ring = [&](ZdiSimpleSurface* s, std::vector<int32_t>& liste) {
        if (erKlasse(s, ZdiBoundary::classCode))
            mapBoundary(static_cast<ZdiBoundary*>(s), liste);
        else if (erKlasse(s, ZdiGeometrySurface::classCode))
            mapGeometrySurface(static_cast<ZdiGeometrySurface*>(s), liste);
    };
    if (kode == ZdiPath::classCode) {
        mapPath(static_cast<ZdiPath*>(objekt), ref);
    } else if (kode == ZdiComplexSurface::classCode) {
        auto* flate = static_cast<ZdiComplexSurface*>(objekt);
        ZdiSimpleSurface* ytre = flate->getExterior();
        grenser.push_back(grenseId(ytre));
        ring(ytre, ref);
        for (int i = 0; i < flate->numInteriors(); ++i) {
            ZdiSimpleSurface* indre = flate->getInterior(static_cast<uint32_t>(i));
            // Each island is collected in its own list, so that an island that wrote nothing
            // leaves neither an empty pair of markers nor a B token behind.
            std::vector<int32_t> oy;
            ring(indre, oy);
            if (oy.empty())
                continue;
            grenser.push_back(grenseId(indre));
            ref.push_back(LC_REF_START);
            ref.insert(ref.end(), oy.begin(), oy.end());
            ref.push_back(LC_REF_SLUTT);
        }
    } else if (kode == ZdiGeometrySurface::classCode) {
        mapGeometrySurface(static_cast<ZdiGeometrySurface*>(objekt), ref);
    } else {
        mapBoundary(static_cast<ZdiBoundary*>(objekt), ref);
    }

    // From here on the calls work on the current group, so the surface must be read back before it
    // is deleted, flagged or given references.
    lesGruppe(gruppe);
    // A geometry surface whose outline gave no curve has nothing to refer to, and its group is
    // removed. The other kinds keep their group even with an empty reference list.
    if (kode == ZdiGeometrySurface::classCode && ref.empty()) {
        m_base.LC_DelGr();
        return;
    }
    // Only zeros with a real id after them are needed to hold a place. Ids 10, 0, 12, 0 are
    // written as B10, B0, B12, and a list of zeros gives no token at all.
    while (!grenser.empty() && grenser.back() == 0)
        grenser.pop_back();
    for (int64_t id : grenser)
        leggTilFlaggToken(u'B', id);
    brukVentendeGrunn();
    m_base.LC_PutRef(ref.data(), static_cast<int32_t>(ref.size()));
    m_base.LC_SetEndret(1);
    m_base.LC_WxGr(LC_SKRIV_VENT);
}

// Fills the group that is current and leaves the writing of it to the caller. The serial number is
// recorded first, so later surfaces and paths that use the same curve refer to this group instead
// of making a new one.
void FeatureMapper::mapCurveSegment(ZdiCurveSegment* segment)
{
    m_writtenSpatials[segment->getPersistentID()] = m_base.LC_GetSn();
    const std::u16string type = storeTypenavn(segment);
    static constexpr const char16_t* kjente[] = {u"LINJE", u"KURVE", u"BUE",     u"TEKST",    u"SYMBOL",
                                                 u"BUEP",  u"SIRKEL", u"SIRKELP", u"KLOTOIDE", u"BEZIER"};
    // A type name outside the list falls back to .KURVE. The name picked here also decides below
    // how a polyline or arc is written.
    std::u16string navn = u".KURVE";
    for (const char16_t* k : kjente)
        if (type == k)
            navn = u"." + type;
    settNavn(navn);

    const ZdiCurveShape* form = segment->getShape();
    if (!form) {
        melding(u"  Advarsel: \"CurveSegment\" mangler \"Shape\"  -  kan ikke opprette ZOZO-geometri!");
        return;
    }
    switch (form->type_code()) {
    case ZdiPolyline::classCode: {
        const auto* linje = static_cast<const ZdiPolyline*>(form);
        const int n = linje->numPositions();
        // The centre is the mean of the positions without the closing one, and the radius is their
        // mean distance to it. Corners (0,0), (2,0), (2,2), (0,2) and (0,0) again give centre
        // (1,1) and radius 1.414. With n of at least 2 the divisor n - 1 is never zero; a shorter
        // line goes to writePolyline.
        if (navn == u".SIRKEL" && n >= 2) {
            // The last position closes the ring.
            double sx = 0.0, sy = 0.0;
            for (int i = 0; i < n - 1; ++i) {
                sx += linje->getPosition(static_cast<uint32_t>(i))->getX();
                sy += linje->getPosition(static_cast<uint32_t>(i))->getY();
            }
            const double cx = sx / (n - 1), cy = sy / (n - 1);
            double r = 0.0;
            for (int i = 0; i < n - 1; ++i)
                r += std::hypot(linje->getPosition(static_cast<uint32_t>(i))->getX() - cx,
                                linje->getPosition(static_cast<uint32_t>(i))->getY() - cy);
            r /= (n - 1);
            m_base.LC_AppKoL(1);
            m_base.LC_PutTK(1, cx, cy);
            m_base.LC_PutGP(u"..RADIUS", UT_Fmt(u"%.3f", r), nullptr);
        } else if (navn == u".SIRKELP") {
            if (n >= 3) {
                // Three positions spread along the line stand for the circle: with n = 9 they are
                // 0, 3 and 6. With fewer than three positions no coordinates are written.
                const int idx[3] = {0, n / 3, 2 * n / 3};
                for (int i : idx) {
                    const int32_t pnr = m_base.LC_AppKoL(1);
                    writePosition(pnr, linje->getPosition(static_cast<uint32_t>(i)));
                }
            }
        } else {
            writePolyline(linje);
        }
        break;
    }
    // No coordinates are written for a spline; the group keeps its name line and is marked with
    // the reason.
    case ZdiSpline::classCode:
        melding(u"  Advarsel: Maping til ZOZO håndterer ikke geometritype \"Spline\"  -  informasjon mistes!");
        merkSkrivebeskyttet(u"Spline");
        break;
    case ZdiArc::classCode: {
        const auto* bue = static_cast<const ZdiArc*>(form);
        if (navn == u".BUEP") {
            writeBuep(bue);
        } else if (navn == u".BUE") {
            // Two end points and a radius fit both a short and a long arc, so ..STORBUE is added
            // to pick out the long one.
            m_base.LC_PutGP(u"..RADIUS", UT_Fmt(u"%.3f", bue->getRadius()), nullptr);
            if (bue->isMajor())
                m_base.LC_PutGP(u"..STORBUE", u"1", nullptr);
            writePosition(m_base.LC_AppKoL(1), bue->getStartPosition());
            writePosition(m_base.LC_AppKoL(1), bue->getEndPosition());
        } else {
            // The group was named after its type above, but the shape is an arc. writeBuep changes
            // the name to .BUEP so that it agrees with the three points written.
            melding(UT_Fmt(u"  Advarsel: Geometri av type Arc_t peker til geometritype %s  -  behandles som BUEP!",
                           typenavn(segment->getSpatialObjectType())));
            writeBuep(bue);
        }
        break;
    }
    default:
        break;
    }
}

// Writes start, middle and end in that order. LC_AppKoL runs before each writePosition, as its
// return value is the coordinate number to fill.
void FeatureMapper::writeBuep(const ZdiArc* bue)
{
    settNavn(u".BUEP");
    writePosition(m_base.LC_AppKoL(1), bue->getStartPosition());
    writePosition(m_base.LC_AppKoL(1), bue->getMidPosition());
    writePosition(m_base.LC_AppKoL(1), bue->getEndPosition());
}

// Makes a new group and leaves it current, so a caller that still needs its earlier group must
// have written it and saved its LC_BGR. Returns 0 on failure, which the callers take as no
// reference to add.
int32_t FeatureMapper::nyKurvegruppe(const ZdiSpatialObject* objekt, char16_t bokstav, char16_t token,
                                     bool bareNavnelinje)
{
    LC_BGR bgr;
    int32_t snr = 0;
    if (m_base.LC_NyGr(m_fil, token == u'R' ? u".TRASE" : u".KURVE", &bgr, &snr) < 0)
        return 0;
    if (bareNavnelinje && m_base.LC_AntGi() > 1)
        m_base.LC_DelGiL(2, static_cast<int16_t>(m_base.LC_AntGi() - 1));
    if (m_writeFlag)
        skrivFlagg(m_fullFlag ? lagFlagg(bokstav, token, objekt->getPersistentID()) : std::u16string(u"R"));
    return m_base.LC_GetSn();
}

// mapCurveSegment records the serial number while the new group is current, so callers need not
// add the curve to m_writtenSpatials themselves.
int32_t FeatureMapper::skrivKurve(ZdiCurveSegment* kurve, char16_t bokstav, bool bareNavnelinje)
{
    const int32_t snr = nyKurvegruppe(kurve, bokstav, u'P', bareNavnelinje);
    if (snr == 0)
        return 0;
    mapCurveSegment(kurve);
    skrivGruppe();
    return snr;
}

// Adds one reference for each curve in the boundary, creating groups for those not yet written.
// The current group may be another one on return, so the caller must read its own back.
void FeatureMapper::mapBoundary(ZdiBoundary* grense, std::vector<int32_t>& liste)
{
    for (int i = 0; i < grense->numCurves(); ++i) {
        const ZdiCurveDirection* retning = grense->getCurve(static_cast<uint32_t>(i));
        ZdiCurve* kurve = retning ? retning->getCurve() : nullptr;
        if (!kurve)
            continue;
        // Stays 0 for a missing group or a curve of another class, and the curve is then left out
        // of the list.
        int32_t snr = 0;
        const auto skrevet = m_writtenSpatials.find(kurve->getPersistentID());
        if (skrevet != m_writtenSpatials.end()) {
            snr = skrevet->second;
        } else if (erKlasse(kurve, ZdiCurveSegment::classCode)) {
            snr = skrivKurve(static_cast<ZdiCurveSegment*>(kurve), u'H', true);
        } else if (erKlasse(kurve, ZdiPath::classCode)) {
            snr = nyKurvegruppe(kurve, u'V', u'R', false);
            if (snr == 0)
                continue;
            // Paths are recorded here because mapPath only gets their segments recorded. The path
            // group is then written and its position saved before mapPath creates new groups, and
            // read back afterwards to take its references.
            m_writtenSpatials[kurve->getPersistentID()] = snr;
            m_base.LC_SetEndret(1);
            m_base.LC_WxGr(LC_SKRIV_VENT);
            LC_BGR trase;
            m_base.LC_GetCurBgr(&trase);
            std::vector<int32_t> egen;
            mapPath(static_cast<ZdiPath*>(kurve), egen);
            lesGruppe(trase);
            brukVentendeGrunn();
            m_base.LC_PutRef(egen.data(), static_cast<int32_t>(egen.size()));
            skrivGruppe();
        }
        // The sign carries the direction: curve group 7 is referred to as -7 when isSigned() is
        // true.
        if (snr != 0)
            liste.push_back(retning->isSigned() ? -snr : snr);
    }
}

// Collects references to the segments of a path without touching the path's own group. Segments
// already written are reused; others get a group that keeps all its GI lines, unlike those made
// for a boundary.
void FeatureMapper::mapPath(ZdiPath* trase, std::vector<int32_t>& liste)
{
    for (int i = 0; i < trase->numCurves(); ++i) {
        const ZdiCurveDirection* retning = trase->getCurve(static_cast<uint32_t>(i));
        ZdiCurve* kurve = retning ? retning->getCurve() : nullptr;
        if (!kurve)
            continue;
        if (erKlasse(kurve, ZdiPath::classCode)) {
            melding(u"  Advarsel: Maping til ZOZO håndterer ikke TRASE i TRASE  -  informasjon mistes!");
            // Other groups may be current at this point, so the reason is only set aside. The
            // caller applies it with brukVentendeGrunn once the right group has been read back.
            settVentendeGrunn(u"TRASE i TRASE");
            continue;
        }
        if (!erKlasse(kurve, ZdiCurveSegment::classCode))
            continue;
        int32_t snr = 0;
        const auto skrevet = m_writtenSpatials.find(kurve->getPersistentID());
        if (skrevet != m_writtenSpatials.end()) {
            snr = skrevet->second;
        } else {
            snr = skrivKurve(static_cast<ZdiCurveSegment*>(kurve), u'V', false);
        }
        if (snr != 0)
            liste.push_back(retning->isSigned() ? -snr : snr);
    }
}

// Writes the outline as a curve group of its own and adds that single number to the list. The
// surface is not entered in m_writtenSpatials, so each call makes a new group.
void FeatureMapper::mapGeometrySurface(ZdiGeometrySurface* flate, std::vector<int32_t>& liste)
{
    const int32_t snr = nyKurvegruppe(flate, u'V', u'P', false);
    if (snr == 0)
        return;
    const ZdiSurfaceShape* form = flate->getShape();
    auto punkt = [&](double x, double y, int16_t kp) {
        const int32_t pnr = m_base.LC_AppKoL(1);
        m_base.LC_PutTK(pnr, x, y);
        if (kp)
            m_base.LC_PutKp(pnr, kp);
    };
    if (erKlasse(form, ZdiPolygon::classCode)) {
        const auto* p = static_cast<const ZdiPolygon*>(form);
        const int n = p->numPositions();
        for (int i = 0; i < n; ++i) {
            const int32_t pnr = m_base.LC_AppKoL(1);
            writePosition(pnr, p->getPosition(i));
            // The first and last point get KP 1, marking where the outline starts and closes.
            if (i == 0 || i == n - 1)
                m_base.LC_PutKp(pnr, 1);
        }
    } else if (erKlasse(form, ZdiRectangle::classCode) && !static_cast<const ZdiRectangle*>(form)->isNull()) {
        const auto* r = static_cast<const ZdiRectangle*>(form);
        const double x1 = r->getLowerLeft()->getX(), y1 = r->getLowerLeft()->getY();
        const double x2 = r->getUpperRight()->getX(), y2 = r->getUpperRight()->getY();
        // Two corners become five points, with the first repeated to close the ring. Corners (0,0)
        // and (10,5) give (0,0), (0,5), (10,5), (10,0), (0,0).
        punkt(x1, y1, 1);
        punkt(x1, y2, 0);
        punkt(x2, y2, 0);
        punkt(x2, y1, 0);
        punkt(x1, y1, 1);
    } else if (erKlasse(form, ZdiCircle::classCode)) {
        const auto* c = static_cast<const ZdiCircle*>(form);
        settNavn(u".SIRKEL");
        m_base.LC_PutGP(u"..RADIUS", UT_Fmt(u"%.3f", c->getRadius()), nullptr);
        if (const ZdiPosition* sentrum = c->getCenter())
            punkt(sentrum->getX(), sentrum->getY(), 0);
    }
    // Covers an unhandled shape, an empty polygon and a circle without a centre. The group is
    // deleted and no reference added, so the caller sees an unchanged list.
    if (m_base.LC_AntPkt() == 0) {
        m_base.LC_DelGr();
        return;
    }
    skrivGruppe();
    liste.push_back(snr);
}

// Ignores a null position and any number below 1, so callers can pass on the result of LC_AppKoL
// unchecked. Height, attributes and KP are added only for the position classes that carry them.
void FeatureMapper::writePosition(int32_t pnr, const ZdiPosition* posisjon)
{
    if (!posisjon || pnr < 1)
        return;
    m_base.LC_PutTK(pnr, posisjon->getX(), posisjon->getY());
    const int64_t kode = posisjon->type_code();
    if (kode == ZdiPosition3D::classCode || kode == ZdiPosition3DWAttributes::classCode)
        m_base.LC_PutTH(pnr, static_cast<const ZdiPosition3D*>(posisjon)->getZ());
    if (kode != ZdiPosition3DWAttributes::classCode && kode != ZdiPosition2DWAttributes::classCode)
        return;
    // Generic because the 2D and 3D classes with attributes are separate types offering the same
    // calls. KP is handled outside the attribute test, so a position with KP but no attributes
    // still gets it.
    auto medEgenskaper = [&](const auto* p) {
        if (p->numAttributes() > 0) {
            CEgenskapListe liste;
            for (int i = 0; i < p->numAttributes(); ++i)
                handleAttribute(p->getAttribute(static_cast<uint32_t>(i)), 3, liste);
            if (m_objdef)
                m_objdef->KompaktifiserListe(liste);
            SkrivPunktEgenskaper(liste, m_base, pnr);
            brukVentendeGrunn();
        }
        if (const ZdiKP* kp = p->getKP())
            m_base.LC_PutKp(pnr, kp->getCode());
    };
    if (kode == ZdiPosition3DWAttributes::classCode)
        medEgenskaper(static_cast<const ZdiPosition3DWAttributes*>(posisjon));
    else
        medEgenskaper(static_cast<const ZdiPosition2DWAttributes*>(posisjon));
}

void FeatureMapper::writePolyline(const ZdiPolyline* linje)
{
    const int n = linje->numPositions();
    if (n <= 0)
        return;
    // All lines are added in one call, which gives the number of the last one. With n = 4 and
    // siste = 6 the positions go to 3, 4, 5 and 6. If siste is below 1, every number is too, and
    // writePosition skips them all.
    const int32_t siste = m_base.LC_AppKoL(n);
    const int32_t forste = siste - n + 1;
    for (int i = 0; i < n; ++i)
        writePosition(forste + i, linje->getPosition(static_cast<uint32_t>(i)));
}
