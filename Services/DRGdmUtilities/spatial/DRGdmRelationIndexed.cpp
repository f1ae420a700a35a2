/*
 * Answers whether points, curves and surfaces lie inside, outside or across a reference surface,
 * by means of its outline sorted into vertical strips. setReference measures the reference,
 * addRing and addShape break its rings into line and arc elements, and addElement files these
 * under the strips their x range covers. Questions such as isWithin and isOutside set outsideMode
 * and run getRelation, which looks for a position on the wanted side and then for a crossing. The
 * mode and the result points crossing1 and crossing2 are shared by the queries of one object, so
 * two threads must not query it at once.
 */
#include "DRGdmRelationIndexed.h"

#include <cfloat>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>

#include "DRGdmCalcKinds.h"
#include "DRGdmCalculate.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmMessages.h"
#include "DRGdmUtilityCallback.h"
#include "DRGdmVector.h"
#include "Notify.h"
#include "ZdiArc.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "hgFixedVector2D.h"

using drgdm::as;
using drgdm::asPosition;
using drgdm::is;

namespace {

// About this many positions of the exterior go to one strip.
constexpr int positionsPerStrip = 15;
// Segments shorter than this are passed over in the straight crossing test.
constexpr double shortSegment = 0.0005;

// The element of one polyline step from a to b with the arc data of the later position.
hgArc2D makeElement(const ZdiPosition* a, const ZdiPosition* b, double radius, bool large, bool ccw)
{
    // The sign of the radius carries the direction, which the caller has already turned into ccw;
    // the element takes the bare size.
    const double r = std::fabs(radius);
    if (a->getX() == b->getX() && a->getY() == b->getY()) {
        // Coinciding ends do not tell where a full circle lies, so its far point is put 2r to the
        // right: from (10, 5) with radius 3 that is (16, 5), and the centre falls at (13, 5).
        if (r > 0.0 && large)
            return hgArc2D(hgPoint2D(a->getX(), a->getY()), hgPoint2D(a->getX() + 2.0 * r, a->getY()),
                           hgPoint2D(a->getX(), a->getY()));
        // Without the large flag a step of no length stays a straight element with radius 0, which
        // straightCross passes over as too short.
        return hgArc2D(a->getX(), a->getY(), b->getX(), b->getY(), 0.0, ccw, false);
    }
    return hgArc2D(a->getX(), a->getY(), b->getX(), b->getY(), r, ccw, large);
}

// Callers keep one radius and flag for a whole loop, so both are cleared before the read and again
// after a failed one. Otherwise a straight step could inherit the arc data of the step before it.
void radiusOf(ZdiPosition* position, double& radius, bool& large)
{
    radius = 0.0;
    large = false;
    if (!DRGDM::getRadius(position, radius, large)) {
        radius = 0.0;
        large = false;
    }
}

// An element that is not valid counts as straight, which sends it to straightCross instead of the
// arc test.
bool isCurved(const hgArc2D& element)
{
    return element.isValid() && element.radius() > 0.0;
}

// An arc can bulge past its end points, so a valid element is asked for its own extent; one that
// is not valid falls back to its two ends.
double elementMinX(const hgArc2D& e)
{
    return e.isValid() ? e.minX() : std::min(e.start().x, e.end().x);
}

double elementMaxX(const hgArc2D& e)
{
    return e.isValid() ? e.maxX() : std::max(e.start().x, e.end().x);
}

// The straight crossing test of two segments: y ranges overlap, neither is very short,
// and both line parameters lie in [0, 1].
bool straightCross(const hgPoint2D& a0, const hgPoint2D& a1, const hgPoint2D& b0, const hgPoint2D& b1)
{
    if (std::max(a0.y, a1.y) < std::min(b0.y, b1.y) || std::max(b0.y, b1.y) < std::min(a0.y, a1.y))
        return false;
    if (std::hypot(a1.x - a0.x, a1.y - a0.y) < shortSegment || std::hypot(b1.x - b0.x, b1.y - b0.y) < shortSegment)
        return false;
    const double dax = a1.x - a0.x;
    const double day = a1.y - a0.y;
    const double dbx = b1.x - b0.x;
    const double dby = b1.y - b0.y;
    const double den = dax * dby - day * dbx;
    // Parallel segments have no single crossing point and count as not crossing, even where they
    // lie on top of each other. The test also keeps the divisions below from dividing by zero.
    if (den == 0.0)
        return false;
    // s and t are the places of the crossing along a and b, from 0 at the start to 1 at the end.
    // For (0,0)-(4,4) and (0,4)-(4,0), den is -32 and both come to 0.5. The limits are included,
    // so segments that touch at an end do cross.
    const double s = ((b0.x - a0.x) * dby - (b0.y - a0.y) * dbx) / den;
    const double t = ((b0.x - a0.x) * day - (b0.y - a0.y) * dax) / den;
    return s >= 0.0 && s <= 1.0 && t >= 0.0 && t <= 1.0;
}

std::string typeName(ZdiSpatialObject* spatial)
{
    ZdiSpatialObjectType* type = spatial->getSpatialObjectType();
    return type != nullptr ? type->getName() : std::string();
}

// The theme is the first attribute added and the line the first spatial; randomTest relies on both
// being at index 0.
ZdiFeature* newLineFeature(std::int32_t theme, const std::vector<hgPoint2D>& points)
{
    auto* line = new ZdiPolyline();
    for (const hgPoint2D& p : points)
        line->appendPosition(new ZdiPosition2D(p.x, p.y));
    auto* feature = new ZdiFeature();
    feature->addAttribute(new ZdiIntegerAttribute("LTEMA", nullptr, theme));
    feature->addSpatial(new ZdiCurveSegment(nullptr, nullptr, line));
    return feature;
}

} // namespace

DRGdmRelationIndexed::DRGdmRelationIndexed(ZdiSpatialObject* spatial,
                                           DRGDM::DRGdmUtilityCallbackInterface* callback)
{
    setReference(spatial, callback);
}

// Takes the first surface or boundary of the feature and passes over its points and curves. A null
// feature, or one without such a geometry, leaves an empty index in which no position is inside.
DRGdmRelationIndexed::DRGdmRelationIndexed(ZdiFeature* feature, DRGDM::DRGdmUtilityCallbackInterface* callback)
{
    ZdiSpatialObject* found = nullptr;
    if (feature != nullptr) {
        const int n = feature->numSpatials();
        for (int i = 0; i < n && found == nullptr; ++i) {
            ZdiSpatialObject* s = feature->getSpatial(static_cast<std::uint32_t>(i));
            if (is<ZdiComplexSurface>(s) || is<ZdiGeometrySurface>(s) || is<ZdiBoundary>(s))
                found = s;
        }
    }
    setReference(found, callback);
}

DRGdmRelationIndexed::~DRGdmRelationIndexed() = default;

// May be called again to index another object, since all state is reset first. The reference and
// its ring start positions are kept as pointers and read by later queries, so the object must
// outlive its use here; the elements in the strips are copies.
void DRGdmRelationIndexed::setReference(ZdiSpatialObject* spatial, DRGDM::DRGdmUtilityCallbackInterface* callback)
{
    reference = spatial;
    exteriorStart = nullptr;
    ringStarts.clear();
    strips.clear();
    hasBounds = false;
    currentRing = 0;
    outsideMode = false;
    if (spatial == nullptr)
        return;

    DRGdmVector vector;
    DRGdmCalculate::Rings rings;
    vector.getVector(spatial, rings);
    const int n = rings.empty() ? 0 : static_cast<int>(rings.front().size());
    // An exterior of 100 positions gives k = 6, one of fewer than 30 gives a single strip. Two
    // spare strips follow because x = minX already yields index k, and positions a little further
    // left yield k or k + 1.
    const int k = std::max(1, n / positionsPerStrip);
    strips.resize(static_cast<std::size_t>(k) + 2);

    ZdiPosition3D lower;
    ZdiPosition3D upper;
    DRGDM::computeBoundingBox(spatial, lower, upper);
    // Bounds and strip width must be set before addRing, as stripOf needs them to place an
    // element. Without bounds the width is 0, stripOf returns its lowest value and addElement
    // stores nothing.
    if (lower.getX() <= upper.getX() && lower.getY() <= upper.getY()) {
        hasBounds = true;
        minX = lower.getX();
        minY = lower.getY();
        maxX = upper.getX();
        maxY = upper.getY();
    }
    stripWidth = hasBounds ? (maxX - minX) / k : 0.0;

    // The counter runs on through all rings, so no two elements get the same number.
    std::int32_t counter = 0;
    addRing(spatial, counter, 0, callback);
    outsideMode = false;
    currentRing = 0;
}

// Ring 0 is the exterior and the holes follow from 1. The exterior has to go in first, because the
// check of a hole's start asks isInside, which sees just the elements stored so far.
void DRGdmRelationIndexed::addRing(ZdiSpatialObject* spatial, std::int32_t& counter, std::int32_t ring,
                                   DRGDM::DRGdmUtilityCallbackInterface* callback)
{
    if (auto* complex = as<ZdiComplexSurface>(spatial)) {
        addRing(complex->getExterior(), counter, ring, callback);
        const int holes = complex->numInteriors();
        for (int i = 0; i < holes; ++i)
            addRing(complex->getInterior(static_cast<std::uint32_t>(i)), counter, ring + i + 1, callback);
    } else if (auto* surface = as<ZdiGeometrySurface>(spatial)) {
        if (surface->getShape() != nullptr)
            addShape(surface->getShape(), counter, false, ring, callback);
    } else if (auto* boundary = as<ZdiBoundary>(spatial)) {
        const int curves = boundary->numCurves();
        for (int i = 0; i < curves; ++i) {
            // A boundary refers to its curves with a direction; a signed one is walked from its
            // end to its start so that the ring runs on in one sense.
            ZdiCurveDirection* direction = boundary->getCurve(static_cast<std::uint32_t>(i));
            auto* segment = direction != nullptr ? as<ZdiCurveSegment>(direction->getCurve()) : nullptr;
            if (segment != nullptr && segment->getShape() != nullptr)
                addShape(segment->getShape(), counter, direction->isSigned(), ring, callback);
        }
    }
}

void DRGdmRelationIndexed::noteRingStart(ZdiPosition* start, std::int32_t ring, bool holeTest,
                                         DRGDM::DRGdmUtilityCallbackInterface* callback)
{
    // When the exterior consists of several curves, each one replaces this position and the start
    // of the last one stays. Any position on the ring serves enclosesReference equally well.
    if (ring == 0)
        exteriorStart = start;
    else if (start != nullptr)
        ringStarts.emplace(ring, start);
    // currentRing limits the test to the first shape of a hole, before the hole's own elements are
    // stored. A start lying in an earlier hole is reported too, as that hole already turns the
    // parity in isInside.
    if (holeTest && ring != currentRing && callback != nullptr && start != nullptr && !isInside(start))
        reportHoleOutside(callback, start);
    currentRing = ring;
}

void DRGdmRelationIndexed::addShape(ZdiShape* shape, std::int32_t& counter, bool reversed, std::int32_t ring,
                                    DRGDM::DRGdmUtilityCallbackInterface* callback)
{
    if (auto* line = as<ZdiPolyline>(shape)) {
        noteRingStart(line->getStartPosition(), ring, true, callback);
        const int n = line->numPositions();
        auto at = [line](int i) { return line->getPosition(static_cast<std::uint32_t>(i)); };
        double r = 0.0;
        bool large = false;
        if (!reversed) {
            for (int j = 1; j < n; ++j) {
                ZdiPosition* a = at(j - 1);
                ZdiPosition* b = at(j);
                if (a == nullptr || b == nullptr)
                    continue;
                radiusOf(b, r, large);
                addElement(makeElement(a, b, r, large, r < 0.0), ring, ++counter);
            }
        } else {
            for (int i = n - 1; i >= 1; --i) {
                ZdiPosition* a = at(i);
                ZdiPosition* b = at(i - 1);
                if (a == nullptr || b == nullptr)
                    continue;
                // Arc data sits on the later position in stored order, which is a when walking
                // backwards. Running an arc the other way also swaps its sense, hence r > 0 here
                // against r < 0 in the forward loop.
                radiusOf(a, r, large);
                addElement(makeElement(a, b, r, large, r > 0.0), ring, ++counter);
            }
        }
    } else if (auto* arc = as<ZdiArc>(shape)) {
        noteRingStart(arc->getStartPosition(), ring, true, callback);
        ZdiPosition* s = arc->getStartPosition();
        ZdiPosition* e = arc->getEndPosition();
        if (s == nullptr || e == nullptr)
            return;
        const double r = arc->getRadius();
        if (!reversed)
            addElement(hgArc2D(s->getX(), s->getY(), e->getX(), e->getY(), std::fabs(r), r < 0.0, arc->isMajor()),
                       ring, ++counter);
        else
            addElement(hgArc2D(e->getX(), e->getY(), s->getX(), s->getY(), std::fabs(r), r > 0.0, arc->isMajor()),
                       ring, ++counter);
    } else if (auto* polygon = as<ZdiPolygon>(shape)) {
        // The polygon's boundary comes back to this method as a shape of its own, and notes the
        // ring start there.
        if (polygon->getBoundary() != nullptr)
            addShape(polygon->getBoundary(), counter, false, ring, callback);
    } else if (auto* rect = as<ZdiRectangle>(shape)) {
        const ZdiPosition* ll = rect->getLowerLeft();
        const ZdiPosition* ur = rect->getUpperRight();
        noteRingStart(rect->getLowerLeft(), ring, false, callback);
        if (ll == nullptr || ur == nullptr)
            return;
        const double x1 = ll->getX();
        const double y1 = ll->getY();
        const double x2 = ur->getX();
        const double y2 = ur->getY();
        addElement(hgArc2D(x1, y1, x2, y1, 0.0, true, false), ring, ++counter);
        addElement(hgArc2D(x2, y1, x2, y2, 0.0, true, false), ring, ++counter);
        addElement(hgArc2D(x2, y2, x1, y2, 0.0, true, false), ring, ++counter);
        addElement(hgArc2D(x1, y2, x1, y1, 0.0, true, false), ring, ++counter);
    }
}

// Strips are numbered from the right edge leftwards. With bounds 0 to 100 and width 25, x = 60
// gives 40 / 25 = 1.6 and so strip 1, which covers 50 to 75. Truncation towards zero also puts
// positions less than one width right of maxX into strip 0.
std::int32_t DRGdmRelationIndexed::stripOf(double x) const
{
    const double s = std::trunc((maxX - x) / stripWidth);
    // Written as a negated range check so that NaN, from 0 / 0 with a zero width, fails it as
    // well. Converting such a value or one out of range to an integer would be undefined; the
    // lowest integer stands for "no strip".
    if (!(s >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
          s <= static_cast<double>(std::numeric_limits<std::int32_t>::max())))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(s);
}

void DRGdmRelationIndexed::addElement(const hgArc2D& element, std::int32_t ring, std::int32_t number)
{
    if (strips.empty())
        return;
    // The right end of the element gives the lower index. With bounds 0 to 100 and width 25, an
    // element from x = 40 to 60 goes to strips 1 and 2.
    const std::int32_t first = stripOf(elementMaxX(element));
    const std::int32_t last = stripOf(elementMinX(element));
    // An arc that bulges beyond the bounds may reach past the spare strips: it is kept
    // in the strips that exist.
    const std::int64_t from = std::max<std::int64_t>(0, std::min(first, last));
    const std::int64_t to = std::min<std::int64_t>(std::max(first, last), static_cast<std::int64_t>(strips.size()) - 1);
    for (std::int64_t s = from; s <= to; ++s)
        strips[static_cast<std::size_t>(s)].emplace(Key(ring, number), element);
}

bool DRGdmRelationIndexed::isInside(const ZdiPosition* position)
{
    return position != nullptr && isInside(position->getX(), position->getY());
}

// Counts crossings on a segment from the position to a point below the bounds: an odd count means
// inside. Holes are stored with the exterior, so a position in a hole crosses both rings and comes
// out as outside.
bool DRGdmRelationIndexed::isInside(double x, double y)
{
    if (strips.empty() || !hasBounds || x == hgUndefined || y == hgUndefined)
        return false;
    const std::int32_t s = stripOf(x);
    if (s < 0 || s >= numStrips())
        return false;
    // The segment ends on the right edge of the strip and so never leaves it, which is why the
    // elements of this one strip are enough. In the example above, x = 60 aims at x = 75.
    const hgFixedVector2D segment(x, y, maxX - s * stripWidth, minY - 100.0);
    bool inside = false;
    for (const auto& [key, element] : strips[static_cast<std::size_t>(s)])
        if (element.intersectSegment(segment, crossing1, crossing2) == 1)
            inside = !inside;
    return inside;
}

// Tells whether one position alone settles the question in the current mode. A null position is
// not inside, so it counts in outside mode.
bool DRGdmRelationIndexed::positionCounts(const ZdiPosition* position)
{
    const bool inside = isInside(position);
    return outsideMode ? !inside : inside;
}

// False means that the x range lies beyond the strips on either side. On true, last may still
// exceed the highest index, so the callers cap it before they loop.
bool DRGdmRelationIndexed::stripRange(double lo, double hi, std::int32_t& first, std::int32_t& last) const
{
    if (strips.empty() || !hasBounds)
        return false;
    first = std::max<std::int32_t>(0, stripOf(hi));
    last = stripOf(lo);
    if (last < 0 || std::min(first, last) >= numStrips())
        return false;
    return true;
}

// An element that spans several strips may be tested more than once, which does not matter because
// the first hit ends the search. A mere touch of two straight elements counts as a hit.
bool DRGdmRelationIndexed::crossesStored(const hgArc2D& element, std::int32_t first, std::int32_t last)
{
    const std::int32_t end = std::min(last, numStrips() - 1);
    for (std::int32_t s = first; s <= end; ++s) {
        for (const auto& [key, stored] : strips[static_cast<std::size_t>(s)]) {
            if (isCurved(stored) || isCurved(element)) {
                if (element.intersectArc(stored, crossing1, crossing2) > 0)
                    return true;
            } else if (straightCross(element.start(), element.end(), stored.start(), stored.end())) {
                return true;
            }
        }
    }
    return false;
}

// True when a part of the line is on the wanted side or meets the outline. Positions are tested
// before the steps between them; a line without positions gives false in both modes.
bool DRGdmRelationIndexed::getRelation(ZdiPolyline* polyline)
{
    if (polyline == nullptr || polyline->numPositions() == 0)
        return false;
    const int n = polyline->numPositions();
    double lo = DBL_MAX;
    double hi = -DBL_MAX;
    for (int i = 0; i < n; ++i)
        if (const ZdiPosition* p = polyline->getPosition(static_cast<std::uint32_t>(i))) {
            lo = std::min(lo, p->getX());
            hi = std::max(hi, p->getX());
        }
    std::int32_t first = 0;
    std::int32_t last = 0;
    // Beyond the strips nothing can be inside and everything is outside, so the mode itself is the
    // answer.
    if (!stripRange(lo, hi, first, last))
        return outsideMode;
    for (int i = 0; i < n; ++i)
        if (positionCounts(polyline->getPosition(static_cast<std::uint32_t>(i))))
            return true;
    double r = 0.0;
    bool large = false;
    for (int j = 1; j < n; ++j) {
        ZdiPosition* a = polyline->getPosition(static_cast<std::uint32_t>(j - 1));
        ZdiPosition* b = polyline->getPosition(static_cast<std::uint32_t>(j));
        if (a == nullptr || b == nullptr)
            continue;
        radiusOf(b, r, large);
        if (crossesStored(makeElement(a, b, r, large, r < 0.0), first, last))
            return true;
    }
    return false;
}

bool DRGdmRelationIndexed::getRelation(ZdiArc* arc)
{
    ZdiPosition* s = arc != nullptr ? arc->getStartPosition() : nullptr;
    ZdiPosition* e = arc != nullptr ? arc->getEndPosition() : nullptr;
    if (s == nullptr || e == nullptr)
        return false;
    const double r = arc->getRadius();
    // The arc is built from its end to its start with the sense swapped, which describes the same
    // curve.
    const hgArc2D element(e->getX(), e->getY(), s->getX(), s->getY(), std::fabs(r), r > 0.0, arc->isMajor());
    std::int32_t first = 0;
    std::int32_t last = 0;
    if (!stripRange(elementMinX(element), elementMaxX(element), first, last))
        return outsideMode;
    if (positionCounts(s) || positionCounts(e))
        return true;
    const std::int32_t end = std::min(last, numStrips() - 1);
    for (std::int32_t k = first; k <= end; ++k)
        for (const auto& [key, stored] : strips[static_cast<std::size_t>(k)])
            if (element.intersectArc(stored, crossing1, crossing2) > 0)
                return true;
    return false;
}

bool DRGdmRelationIndexed::getRelation(ZdiPolygon* polygon)
{
    return polygon != nullptr && getRelation(polygon->getBoundary());
}

bool DRGdmRelationIndexed::getRelation(ZdiRectangle*)
{
    plat::debugOutput(u"bool getRelation( ZdiRectangle * pRectangle ) is not implemented.\n");
    return false;
}

bool DRGdmRelationIndexed::getRelation(ZdiCircle*)
{
    plat::debugOutput(u"bool getRelation( ZdiCircle * pCircle ) is not implemented.\n");
    return false;
}

// Sends the geometry to the test for its kind; the meaning of the result follows outsideMode,
// which the caller must have set.
bool DRGdmRelationIndexed::getRelation(ZdiSpatialObject* spatial)
{
    if (auto* point = as<ZdiSinglePoint>(spatial))
        return positionCounts(point->getPosition());
    if (auto* segment = as<ZdiCurveSegment>(spatial)) {
        ZdiCurveShape* shape = segment->getShape();
        if (auto* line = as<ZdiPolyline>(shape)) {
            if (line->numPositions() == 3) {
                const std::string name = typeName(segment);
                // For these two types the first two positions decide alone: both must be inside,
                // the third is ignored and crossings are not looked for.
                if (name == "TEKST" || name == "SYMBOL") {
                    const bool inside = isInside(line->getPosition(0)) && isInside(line->getPosition(1));
                    return inside ? !outsideMode : outsideMode;
                }
            }
            return getRelation(line);
        }
        if (auto* arc = as<ZdiArc>(shape))
            return getRelation(arc);
        return false;
    }
    if (auto* complex = as<ZdiComplexSurface>(spatial)) {
        const bool e = getRelation(complex->getExterior());
        // In outside mode an exterior that reaches out settles it whatever the holes are. In
        // inside mode it settles it just for a surface without holes, since the reference might
        // lie wholly within one of them.
        if (e && outsideMode)
            return true;
        if (e && complex->numInteriors() == 0)
            return true;
        if (e) {
            // The roles turn: is the reference inside this surface with its holes?
            DRGdmRelationIndexed other(complex, nullptr);
            ZdiSpatialObject* target = reference;
            if (auto* ref = as<ZdiComplexSurface>(reference))
                target = ref->getExterior();
            if (target != nullptr && other.getRelation(target))
                return true;
            // The reference does not reach into the surface: it either lies in a hole
            // or holds the whole surface, which then starts inside it.
            return isInside(other.exteriorStart);
        }
        const int holes = complex->numInteriors();
        for (int i = 0; i < holes; ++i)
            if (getRelation(complex->getInterior(static_cast<std::uint32_t>(i))))
                return true;
        return false;
    }
    if (auto* surface = as<ZdiGeometrySurface>(spatial)) {
        ZdiSurfaceShape* shape = surface->getShape();
        // The order matters: enclosesReference gives a sound answer only after the test for
        // positions and crossings has failed.
        if (auto* polygon = as<ZdiPolygon>(shape))
            return getRelation(polygon) || enclosesReference(surface);
        if (auto* rect = as<ZdiRectangle>(shape))
            return getRelation(rect);
        if (auto* circle = as<ZdiCircle>(shape))
            return getRelation(circle);
        return false;
    }
    if (auto* boundary = as<ZdiBoundary>(spatial)) {
        const int curves = boundary->numCurves();
        for (int i = 0; i < curves; ++i) {
            ZdiCurveDirection* direction = boundary->getCurve(static_cast<std::uint32_t>(i));
            if (direction != nullptr && getRelation(direction->getCurve()))
                return true;
        }
        return enclosesReference(boundary);
    }
    return false;
}

// With crossings ruled out by the callers, one position stands for a whole ring. A reference from
// 0 to 10 within a ring from -5 to 15 has no ring position inside it, but its own start lies in
// the ring, so they overlap.
bool DRGdmRelationIndexed::enclosesReference(ZdiSpatialObject* ring)
{
    // A ring that neither crosses the reference nor has a position inside it may still
    // hold the whole reference (it then overlaps it) or, inside it, one of its holes (it
    // is then partly outside).
    DRGdmCalculate calculator;
    if (!outsideMode)
        return exteriorStart != nullptr && calculator.isInside(exteriorStart, ring);
    for (const auto& [number, start] : ringStarts)
        if (calculator.isInside(start, ring))
            return true;
    return false;
}

bool DRGdmRelationIndexed::isInsideOrIntersects(ZdiSpatialObject* spatial)
{
    outsideMode = false;
    return getRelation(spatial);
}

// Asks for the opposite: within means that no part is outside and none meets the outline. A
// geometry that touches the outline can therefore fail both this and isOutside.
bool DRGdmRelationIndexed::isWithin(ZdiSpatialObject* spatial)
{
    outsideMode = true;
    return !getRelation(spatial);
}

bool DRGdmRelationIndexed::isOutside(ZdiSpatialObject* spatial)
{
    outsideMode = false;
    return !getRelation(spatial);
}

bool DRGdmRelationIndexed::isOutsideOrIntersects(ZdiSpatialObject* spatial)
{
    outsideMode = true;
    return getRelation(spatial);
}

void DRGdmRelationIndexed::reportHoleOutside(DRGDM::DRGdmUtilityCallbackInterface* callback,
                                             const ZdiPosition* position)
{
    if (callback == nullptr)
        return;
    // The text and place travel in the callback's fields, so they must be filled before notify,
    // which passes just the kind of message.
    const char* text = drgdm::messageText(70);
    callback->message = text != nullptr ? text : "";
    if (position != nullptr) {
        callback->messageX = position->getX();
        callback->messageY = position->getY();
        callback->notify(DRGDM::DRGdmUtilityCallbackInterface::MessageAt);
    } else {
        callback->notify(DRGDM::DRGdmUtilityCallbackInterface::Message);
    }
}

// Without bounds the four outputs are left as they were.
bool DRGdmRelationIndexed::getBounds(double& x0, double& y0, double& x1, double& y1) const
{
    if (!hasBounds)
        return false;
    x0 = minX;
    y0 = minY;
    x1 = maxX;
    y1 = maxY;
    return true;
}

// Returns a new set, empty without bounds, with a line along the strip edges and one line for the
// contents of each strip. Arcs appear as their chords, and an element that spans several strips is
// drawn in each of them.
ZdiGeodataSet* DRGdmRelationIndexed::showStrips() const
{
    auto* out = new ZdiGeodataSet();
    if (!hasBounds)
        return out;
    if (stripWidth > 0.0)
        for (double x = minX; x < maxX; x += stripWidth)
            out->addComposite(newLineFeature(4011, {hgPoint2D(x, minY), hgPoint2D(x, maxY)}));
    for (const Strip& strip : strips) {
        std::vector<hgPoint2D> points;
        for (const auto& [key, element] : strip) {
            points.push_back(element.start());
            points.push_back(element.end());
        }
        // Closes the line back to its first point; an empty strip yields a feature whose line has
        // no positions.
        if (!points.empty())
            points.push_back(points.front());
        out->addComposite(newLineFeature(5001, points));
    }
    return out;
}

// Makes short random lines and marks each by the result of getRelation, for checking the index by
// eye. The seed comes from the clock, so runs differ.
ZdiGeodataSet* DRGdmRelationIndexed::randomTest(int count)
{
    auto* out = new ZdiGeodataSet();
    if (!hasBounds)
        return out;
    std::mt19937_64 random(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    // The field reaches 20 units past the right and upper bounds so that some lines can fall
    // outside. With bounds 80 wide it is 100 wide, and a line extends at most 2 in x.
    const double width = maxX - minX + 20.0;
    const double height = maxY - minY + 20.0;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < count; ++i) {
        const hgPoint2D a(minX + unit(random) * width, minY + unit(random) * height);
        const hgPoint2D b(a.x + unit(random) * width / 50.0, a.y + unit(random) * height / 50.0);
        ZdiFeature* feature = newLineFeature(0, {a, b});
        outsideMode = false;
        const bool hit = getRelation(feature->getSpatial(0));
        // The provisional theme 0 is replaced once the result is known: 9000 for a line that is
        // inside or crosses, 9001 for the others.
        feature->removeAttribute(0);
        feature->addAttribute(new ZdiIntegerAttribute("LTEMA", nullptr, hit ? 9000 : 9001));
        out->addComposite(feature);
    }
    return out;
}
