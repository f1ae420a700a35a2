/*
 * Builds and queries a quad tree of square cells in which leaves hold composite numbers, not
 * geometry. Building lays the root over the bounding box of the set, then takes each composite
 * apart down to points, segments, rectangles and boundaries, which sink through the tree into the
 * leaves they meet. A leaf that grows too full splits and builds its composites again one level
 * down. Queries gather the leaves that meet a box, merge their numbers and look the features up in
 * the set passed in, so it must be the set the numbers came from. The prepared boundaries are
 * shared by all cells and serve only the building.
 */
#include "DRGdmGeoIndex.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "DRGdmCalcKinds.h"
#include "DRGdmCalculate.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmRelationIndexed.h"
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
#include "ZdiSelectionSet.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "hgArc2D.h"

using drgdm::as;
using drgdm::asPosition;
using drgdm::is;

namespace {

// A leaf splits when it holds more than this many items ...
constexpr std::size_t maxItems = 30;
// ... is larger than this ...
constexpr double minSplitSize = 10.0;
// ... and at least this many of its items are features with one spatial.
constexpr int minSingleSpatial = 15;
// Boundaries with more positions than this get a strip index for their corner tests.
constexpr int bigBoundary = 50;
// Arcs are indexed by points at most this far apart.
constexpr double arcStep = 5.0;
// findNearPoint keeps at most this many hits.
constexpr std::size_t maxNear = 20;

using BoundaryCache = std::map<const ZdiBoundary*, std::unique_ptr<DRGdmRelationIndexed>>;
// Shared by every index of the process, without a lock.
std::unique_ptr<BoundaryCache> indexedBoundaries;

// Turns a stored number back into a feature. A number outside the set, or a composite of another
// kind, gives null, so callers have to test the result.
ZdiFeature* featureAt(ZdiGeodataSet* set, std::int32_t index)
{
    if (set == nullptr || index < 0 || index >= set->numComposites())
        return nullptr;
    return as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(index)));
}

// Whether both line parameters of the crossing of ab and cd lie in [0, 1]; parallel
// lines do not cross.
bool segmentsCross(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    const double rx = bx - ax;
    const double ry = by - ay;
    const double sx = dx - cx;
    const double sy = dy - cy;
    const double den = rx * sy - ry * sx;
    if (den == 0.0)
        return false;
    // With r = b - a and s = d - c, the crossing is a + t*r = c + u*s. The cross product with s
    // removes u and gives t, the one with r gives u. A segment of zero length also makes den 0 and
    // has been turned away above.
    const double t = ((cx - ax) * sy - (cy - ay) * sx) / den;
    const double u = ((cx - ax) * ry - (cy - ay) * rx) / den;
    return t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0;
}

std::string toUtf8Message(const std::string& kind)
{
    return "Feil ved s\xC3\xB8k. " + kind + " er ikke implementert. Rutine DRGdmGeoIndex, Linje 149";
}

void reportUnsupported(ZdiBase* spatial)
{
    const std::string text = toUtf8Message(spatial->type_str());
    std::u16string wide;
    // The text is ASCII but for one letter; widen it as UTF-8.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0xC3 && i + 1 < text.size()) {
            // Joins a two-byte sequence into one character: C3 B8 gives (0x03 << 6) | 0x38 = 0xF8,
            // the letter ø. The ++i inside the expression consumes the second byte, and the bound
            // checked before it keeps that read within the text.
            wide.push_back(static_cast<char16_t>(((c & 0x1F) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F)));
        } else {
            wide.push_back(static_cast<char16_t>(c));
        }
    }
    plat::NotifyRequest request;
    request.kind = plat::NotifyKind::Error;
    request.title = u"DRGdmGeoIndex";
    request.text = wide;
    plat::notify(request);
}

} // namespace

// ---------------------------------------------------------------------------------------
// The interface

namespace DRGDM {

ZdiFeatureSet* DRGdmGeoIndexInterface::findInRectangle(ZdiGeodataSet*, double, double, double, double)
{
    return nullptr;
}

ZdiFeatureSet* DRGdmGeoIndexInterface::findNearPoint(ZdiGeodataSet*, double, double, double)
{
    return nullptr;
}

DRGdmGeoIndexInterface::~DRGdmGeoIndexInterface() = default;

void DRGdmGeoIndexInterface::showCells(ZdiGeodataSet*, ZdiGeodataSet*)
{
}

// The set is passed twice: as the object to index, and as the set the numbers refer to. A null set
// leaves one empty cell of the default size, and the caller still gets an index to free.
DRGdmGeoIndexInterface* newIndex(ZdiGeodataSet* set, ZdiConflictSet*)
{
    auto index = std::make_unique<DRGdmGeoIndex>();
    index->build(set, 0, set, nullptr);
    return index.release();
}

void deleteIndex(DRGdmGeoIndexInterface* index)
{
    delete index;
}

void showIndex(DRGdmGeoIndexInterface* index, ZdiGeodataSet* set, ZdiGeodataSet* out)
{
    // A null index, or another implementation of the interface, fails the cast and nothing is
    // drawn.
    if (auto* geo = dynamic_cast<DRGdmGeoIndex*>(index))
        geo->showCells(set, out);
}

} // namespace DRGDM

// ---------------------------------------------------------------------------------------
// Cells

namespace {

// The children in the order every walk visits them.
std::array<DRGdmGeoIndex*, 4> childrenOf(const DRGdmGeoIndex::DRGdmQuadIndex& q)
{
    // The pointers are borrowed and last as long as the quad that owns the children.
    return {q.lowerLeft.get(), q.lowerRight.get(), q.upperLeft.get(), q.upperRight.get()};
}

} // namespace

// Four squares of half the side tile the parent. A cell of size 100 at (0, 0) gets children of
// size 50 at (0, 0), (50, 0), (0, 50) and (50, 50).
DRGdmGeoIndex::DRGdmQuadIndex::DRGdmQuadIndex(double size, double x, double y)
{
    const double half = size * 0.5;
    lowerLeft = std::make_unique<DRGdmGeoIndex>(half, x, y);
    lowerRight = std::make_unique<DRGdmGeoIndex>(half, x + half, y);
    upperLeft = std::make_unique<DRGdmGeoIndex>(half, x, y + half);
    upperRight = std::make_unique<DRGdmGeoIndex>(half, x + half, y + half);
}

DRGdmGeoIndex::DRGdmQuadIndex::~DRGdmQuadIndex() = default;

DRGdmGeoIndex::DRGdmGeoIndex() = default;

DRGdmGeoIndex::DRGdmGeoIndex(double size, double x, double y) : cellSize(size), originX(x), originY(y)
{
}

DRGdmGeoIndex::~DRGdmGeoIndex()
{
    // The children go first, and each of them empties the shared cache too, so the reset below
    // often finds it gone already. Queries do not read the cache, so other finished indexes lose
    // nothing; a later build prepares its boundaries again.
    quad.reset();
    indexedBoundaries.reset();
}

bool DRGdmGeoIndex::hasBoundaryCache()
{
    return indexedBoundaries != nullptr;
}

void DRGdmGeoIndex::split()
{
    quad = std::make_unique<DRGdmQuadIndex>(cellSize, originX, originY);
}

void DRGdmGeoIndex::createRoot(ZdiGeodataSet* set)
{
    const int count = set->numComposites();
    if (count <= 0)
        return;
    // The limits start inverted, so the first real box replaces all four. If no box is found they
    // stay inverted, which the test after the loop recognises.
    double x0 = DBL_MAX;
    double y0 = DBL_MAX;
    double x1 = -DBL_MAX;
    double y1 = -DBL_MAX;
    for (int i = 0; i < count; ++i) {
        ZdiGeoObject* object = set->getComposite(static_cast<std::uint32_t>(i));
        if (object == nullptr)
            continue;
        ZdiPosition3D lower;
        ZdiPosition3D upper;
        DRGDM::computeBoundingBox(object, lower, upper);
        x0 = std::min(x0, lower.getX());
        y0 = std::min(y0, lower.getY());
        x1 = std::max(x1, upper.getX());
        y1 = std::max(y1, upper.getY());
    }
    if (x0 > x1 || y0 > y1)
        return; // no positions at all: the default cell stays
    originX = x0;
    originY = y0;
    const double width = x1 - x0;
    const double height = y1 - y0;
    // The longer side is taken so that the cell is a square covering the whole box. Data on a
    // single spot gives size 0, which still accepts that spot because the cell tests include the
    // edges.
    cellSize = width > height ? width : height;

    int levels = 1;
    // Splits in advance until an even spread would leave at most maxItems composites in a leaf.
    // For 1000 composites c runs 1000, 250, 62, 15, so levels becomes 4 and the three rounds below
    // make 64 leaves. Up to 30 composites leave the root whole. The minimum cell size plays no
    // part here.
    for (int c = count; c > static_cast<int>(maxItems); c /= 4)
        ++levels;
    std::vector<DRGdmGeoIndex*> level{this};
    for (int depth = 1; depth < levels; ++depth) {
        std::vector<DRGdmGeoIndex*> next;
        for (DRGdmGeoIndex* cell : level) {
            cell->split();
            for (DRGdmGeoIndex* child : childrenOf(*cell->quad))
                next.push_back(child);
        }
        level = std::move(next);
    }
}

// Takes the object apart recursively until a shape or a boundary is left, with index unchanged all
// the way, so every part is filed under the number of its composite. All parts of one composite
// must be added before the next one begins, since duplicate() looks at the last entry only. An
// object of none of these kinds adds nothing.
void DRGdmGeoIndex::build(ZdiGeodataSet* set, std::int32_t index, ZdiGeoObject* object,
                          DRGDM::DRGdmUtilityCallbackInterface* callback)
{
    if (object == nullptr)
        return;
    if (auto* whole = as<ZdiGeodataSet>(object)) {
        createRoot(whole);
        const int count = whole->numComposites();
        if (callback != nullptr) {
            callback->total = count;
            callback->phaseTitle = "Indekserer data:";
            callback->notify(DRGDM::DRGdmUtilityCallbackInterface::PhaseStart);
        }
        for (int i = 0; i < whole->numComposites(); ++i) {
            // The callback is not handed down, so progress is counted in whole composites.
            build(whole, i, whole->getComposite(static_cast<std::uint32_t>(i)), nullptr);
            if (callback != nullptr) {
                callback->current = i;
                callback->notify(DRGDM::DRGdmUtilityCallbackInterface::Progress);
                callback->notify(DRGDM::DRGdmUtilityCallbackInterface::Poll);
                // The abort flag is read after Poll, which gives the receiver a chance to set it.
                // The tree then holds the composites up to and including i and can still be
                // queried, but does not know the rest.
                if (callback->abortRequested != 0)
                    break;
            }
        }
    } else if (auto* feature = as<ZdiFeature>(object)) {
        const int n = feature->numSpatials();
        for (int i = 0; i < n; ++i)
            build(set, index, feature->getSpatial(static_cast<std::uint32_t>(i)), callback);
    } else if (auto* multi = as<ZdiMultiPoint>(object)) {
        const int n = multi->numPoints();
        for (int i = 0; i < n; ++i)
            build(set, index, multi->getPoint(static_cast<std::uint32_t>(i)), callback);
    } else if (auto* path = as<ZdiPath>(object)) {
        const int n = path->numCurves();
        for (int i = 0; i < n; ++i)
            if (ZdiCurveDirection* direction = path->getCurve(static_cast<std::uint32_t>(i)))
                build(set, index, direction->getCurve(), callback);
    } else if (auto* complex = as<ZdiComplexSurface>(object)) {
        // Interior rings are not followed, so a surface can turn up as a candidate for a place
        // inside one of its holes.
        build(set, index, complex->getExterior(), callback);
    } else if (auto* point = as<ZdiSinglePoint>(object)) {
        if (point->getPosition() != nullptr)
            addShape(set, index, point->getPosition());
    } else if (auto* curve = as<ZdiCurveSegment>(object)) {
        if (curve->getShape() != nullptr)
            addShape(set, index, curve->getShape());
    } else if (auto* surface = as<ZdiGeometrySurface>(object)) {
        if (surface->getShape() != nullptr)
            addShape(set, index, surface->getShape());
    } else if (auto* boundary = as<ZdiBoundary>(object)) {
        addBoundary(set, index, boundary, callback);
    }
}

// Looking at the last entry is enough because composites are added one after another: if this leaf
// already has the number, it is at the end. A long polyline with many segments in one leaf is thus
// stored there once, without a search. A cell that has been split has no items and answers false,
// which lets the part go on to the children.
bool DRGdmGeoIndex::duplicate(std::int32_t index) const
{
    return !items.empty() && items.back() == index;
}

// Called before a new number is stored, so a leaf with 31 entries splits when the next one
// arrives. The size limit ends the recursion for geometry on one spot, which no amount of
// splitting could separate: a cell of size 10 or less just keeps growing.
void DRGdmGeoIndex::splitIfFull(ZdiGeodataSet* set)
{
    if (quad != nullptr || items.size() <= maxItems || !(cellSize > minSplitSize))
        return;
    // Features with several spatials are not counted here, so a leaf made up mainly of them stays
    // whole however full it is.
    int single = 0;
    for (std::int32_t item : items) {
        ZdiFeature* feature = featureAt(set, item);
        if (feature != nullptr && feature->numSpatials() == 1)
            ++single;
    }
    if (single < minSingleSpatial)
        return;
    split();
    // The list has to be empty before the numbers are added again. Otherwise duplicate() would
    // find the last of them still in this cell and drop it, and queries read leaves only, so it
    // would be lost.
    const std::vector<std::int32_t> moved = std::move(items);
    items.clear();
    // Starts at this cell, not at the root, so the whole composite is walked again but only what
    // meets this cell is filed. The old order is kept, which duplicate() relies on in the children
    // too, and a child may split in its turn.
    for (std::int32_t item : moved)
        build(set, item, set->getComposite(static_cast<std::uint32_t>(item)), nullptr);
}

void DRGdmGeoIndex::addPoint(ZdiGeodataSet* set, std::int32_t index, double x, double y)
{
    if (duplicate(index))
        return;
    // All four edges belong to the cell. A point on the line between two cells is stored in both,
    // and one at the centre of a split cell in all four children, so a query touching either side
    // finds it.
    if (!(originX <= x && x <= originX + cellSize && originY <= y && y <= originY + cellSize))
        return;
    splitIfFull(set);
    if (quad != nullptr) {
        for (DRGdmGeoIndex* child : childrenOf(*quad))
            child->addPoint(set, index, x, y);
    } else {
        items.push_back(index);
    }
}

// Expects x1 <= x2 and y1 <= y2. Touching an edge counts as meeting the cell, and a rectangle
// larger than the cell enters every leaf it covers, including those in its interior.
void DRGdmGeoIndex::addRectangle(ZdiGeodataSet* set, std::int32_t index, double x1, double y1, double x2, double y2)
{
    if (duplicate(index))
        return;
    if (x2 < originX || x1 > originX + cellSize || y2 < originY || y1 > originY + cellSize)
        return;
    splitIfFull(set);
    if (quad != nullptr) {
        for (DRGdmGeoIndex* child : childrenOf(*quad))
            child->addRectangle(set, index, x1, y1, x2, y2);
    } else {
        items.push_back(index);
    }
}

// Decides for a segment with both ends outside the cell. A line through a square has two opposite
// corners on different sides of it, or runs through a corner, so it must meet a diagonal inside
// the square; testing two diagonals replaces testing four edges.
bool DRGdmGeoIndex::segmentCrossesDiagonal(double px, double py, double qx, double qy) const
{
    const double x1 = originX + cellSize;
    const double y1 = originY + cellSize;
    return segmentsCross(px, py, qx, qy, originX, originY, x1, y1) ||
           segmentsCross(px, py, qx, qy, originX, y1, x1, originY);
}

void DRGdmGeoIndex::addSegment(ZdiGeodataSet* set, std::int32_t index, double px, double py, double qx, double qy)
{
    if (duplicate(index))
        return;
    const double x1 = originX + cellSize;
    const double y1 = originY + cellSize;
    // A quick test on the bounding box of the segment, which can pass though the segment misses
    // the cell. In a cell from (0, 0) to (10, 10), the segment (8, -4) to (14, 2) gets past it but
    // cuts the line of the falling diagonal at (11, -1), beyond its end, and is rejected below.
    // The segment (5, -1) to (11, 5) meets that diagonal at (8, 2) and is kept.
    if (std::max(px, qx) < originX || std::min(px, qx) > x1 || std::max(py, qy) < originY || std::min(py, qy) > y1)
        return;
    auto outside = [&](double x, double y) { return x > x1 || x < originX || y > y1 || y < originY; };
    if (outside(px, py) && outside(qx, qy) && !segmentCrossesDiagonal(px, py, qx, qy))
        return;
    splitIfFull(set);
    if (quad != nullptr) {
        for (DRGdmGeoIndex* child : childrenOf(*quad))
            child->addSegment(set, index, px, py, qx, qy);
    } else {
        items.push_back(index);
    }
}

void DRGdmGeoIndex::addShape(ZdiGeodataSet* set, std::int32_t index, ZdiShape* shape)
{
    if (auto* line = as<ZdiPolyline>(shape)) {
        const int n = line->numPositions();
        // Written as i + 1 < n, so a line with no or one position yields no segment.
        for (int i = 0; i + 1 < n; ++i) {
            const ZdiPosition* p = line->getPosition(static_cast<std::uint32_t>(i));
            const ZdiPosition* q = line->getPosition(static_cast<std::uint32_t>(i + 1));
            if (p != nullptr && q != nullptr)
                addSegment(set, index, p->getX(), p->getY(), q->getX(), q->getY());
        }
    } else if (auto* arc = as<ZdiArc>(shape)) {
        const ZdiPosition* s = arc->getStartPosition();
        const ZdiPosition* m = arc->getMidPosition();
        const ZdiPosition* e = arc->getEndPosition();
        if (s == nullptr || m == nullptr || e == nullptr)
            return;
        const hgArc2D element(s->getX(), s->getY(), m->getX(), m->getY(), e->getX(), e->getY());
        std::vector<hgPoint2D> points;
        if (!element.isValid() || !element.densify(points, hgDensifyByLength, arcStep))
            return;
        // An arc is filed by points along it and not by segments, so both ends are added
        // explicitly, whatever points the densifying returns. An arc that cannot be built or
        // densified adds nothing.
        addPoint(set, index, s->getX(), s->getY());
        for (const hgPoint2D& p : points)
            addPoint(set, index, p.x, p.y);
        addPoint(set, index, e->getX(), e->getY());
    } else if (auto* polygon = as<ZdiPolygon>(shape)) {
        if (polygon->getBoundary() != nullptr)
            addShape(set, index, polygon->getBoundary());
    } else if (auto* rect = as<ZdiRectangle>(shape)) {
        const ZdiPosition* ll = rect->getLowerLeft();
        const ZdiPosition* ur = rect->getUpperRight();
        if (ll != nullptr && ur != nullptr)
            addRectangle(set, index, ll->getX(), ll->getY(), ur->getX(), ur->getY());
    } else if (const ZdiPosition* p = asPosition(shape)) {
        addPoint(set, index, p->getX(), p->getY());
    }
}

// Files a boundary in two steps: its curves enter the leaves they meet, then the leaves in its
// interior are filled by testing one corner each. One corner is enough because a cell that no
// curve meets lies wholly inside or wholly outside. Cells the curves do meet already have the
// number.
void DRGdmGeoIndex::addBoundary(ZdiGeodataSet* set, std::int32_t index, ZdiBoundary* boundary,
                                DRGDM::DRGdmUtilityCallbackInterface* callback)
{
    DRGdmRelationIndexed* relation = nullptr;
    if (indexedBoundaries != nullptr) {
        // The key is the address of the boundary, so an entry is good only while that boundary
        // exists. The lookup pays off when a splitting leaf builds the same surface again.
        auto found = indexedBoundaries->find(boundary);
        if (found != indexedBoundaries->end())
            relation = found->second.get();
    }
    const int curves = boundary->numCurves();
    for (int i = 0; i < curves; ++i)
        if (ZdiCurveDirection* direction = boundary->getCurve(static_cast<std::uint32_t>(i)))
            build(set, index, direction->getCurve(), callback);
    if (relation == nullptr) {
        DRGdmVector vector;
        DRGdmCalculate::Rings rings;
        vector.getVector(boundary, rings);
        std::size_t positions = 0;
        for (const auto& ring : rings)
            positions += ring.size();
        // Preparing a boundary costs time of its own, so it is done above the limit only: 50
        // positions over all rings still use the plain calculation, 51 get a prepared relation.
        if (positions > static_cast<std::size_t>(bigBoundary)) {
            if (indexedBoundaries == nullptr)
                indexedBoundaries = std::make_unique<BoundaryCache>();
            auto made = std::make_unique<DRGdmRelationIndexed>(boundary, callback);
            relation = made.get();
            (*indexedBoundaries)[boundary] = std::move(made);
        }
    }

    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    if (relation != nullptr) {
        if (!relation->getBounds(x0, y0, x1, y1))
            return;
    } else {
        ZdiRectangle box;
        boundary->computeBbox(&box);
        if (box.getLowerLeft() == nullptr || box.getUpperRight() == nullptr)
            return;
        x0 = box.getLowerLeft()->getX();
        y0 = box.getLowerLeft()->getY();
        x1 = box.getUpperRight()->getX();
        y1 = box.getUpperRight()->getY();
    }
    std::vector<DRGdmGeoIndex*> cells;
    // The leaves are gathered after the curves have been added, because adding curves can split
    // cells. Before that, the list could hold cells that have since become inner nodes, whose
    // items no query reads. The box limits the corner tests to leaves the surface can reach.
    collectCells(x0, y0, x1, y1, cells);
    DRGdmCalculate calculator;
    for (DRGdmGeoIndex* cell : cells) {
        // Spares the inside test, the costly part, for leaves the curves have already entered.
        if (cell->duplicate(index))
            continue;
        bool inside = false;
        if (relation != nullptr) {
            inside = relation->isInside(cell->originX, cell->originY);
        } else {
            const ZdiPosition2D corner(cell->originX, cell->originY);
            inside = calculator.isInside(&corner, boundary);
        }
        if (inside)
            cell->addIfCornerInside(index);
    }
}

// The caller has made the corner test. This does not call splitIfFull, so the leaves in the
// caller's list stay leaves during its loop. A leaf may exceed the limit this way and is split
// when the next point, segment or rectangle reaches it.
void DRGdmGeoIndex::addIfCornerInside(std::int32_t index)
{
    items.push_back(index);
}

// Descends only into cells that meet the box, edges included, so a box of zero size on a shared
// edge yields the leaves on both sides. Each leaf has one parent and is appended at most once.
void DRGdmGeoIndex::collectCells(double minX, double minY, double maxX, double maxY,
                                 std::vector<DRGdmGeoIndex*>& cells)
{
    if (!(maxX >= originX && minX <= originX + cellSize && maxY >= originY && minY <= originY + cellSize))
        return;
    if (quad != nullptr) {
        for (DRGdmGeoIndex* child : childrenOf(*quad))
            child->collectCells(minX, minY, maxX, maxY, cells);
    } else {
        cells.push_back(this);
    }
}

// The result is a coarse selection: a feature is returned if it shares a leaf with the rectangle,
// even if its geometry lies outside. A null or empty set gives null, while a search without hits
// gives an empty feature set.
ZdiFeatureSet* DRGdmGeoIndex::findInRectangle(ZdiGeodataSet* set, double minX, double minY, double maxX, double maxY)
{
    if (set == nullptr || set->numComposites() == 0)
        return nullptr;
    std::vector<DRGdmGeoIndex*> cells;
    collectCells(minX, minY, maxX, maxY, cells);
    // A composite lying across several leaves is listed in each of them. The std::set reduces it
    // to one entry and puts the result in the order of the composites.
    std::set<std::int32_t> found;
    for (const DRGdmGeoIndex* cell : cells)
        found.insert(cell->items.begin(), cell->items.end());
    auto* result = new ZdiFeatureSet();
    for (std::int32_t i : found)
        if (ZdiFeature* feature = featureAt(set, i))
            result->addFeature(feature);
    return result;
}

// Unlike findInRectangle, this measures the geometry of each candidate. Points and curves count
// when they are nearer than half of size, surfaces when they contain the point.
ZdiFeatureSet* DRGdmGeoIndex::findNearPoint(ZdiGeodataSet* set, double x, double y, double size)
{
    if (set == nullptr)
        return nullptr;
    // The size is the full width of the search box, so size 10 finds what is less than 5 away; a
    // distance of exactly 5 is no hit.
    const double r = size * 0.5;
    std::vector<DRGdmGeoIndex*> cells;
    collectCells(x - r, y - r, x + r, y + r, cells);
    std::set<std::int32_t> candidates;
    for (const DRGdmGeoIndex* cell : cells)
        candidates.insert(cell->items.begin(), cell->items.end());

    const ZdiPosition2D here(x, y);
    DRGdmCalculate calculator;
    // Sorted by distance, and equal distances are allowed. One feature can have several hits, as
    // each of its spatials is measured by itself.
    std::multimap<double, std::int32_t> hits;
    for (std::int32_t i : candidates) {
        ZdiFeature* feature = featureAt(set, i);
        if (feature == nullptr)
            continue;
        const int n = feature->numSpatials();
        for (int k = 0; k < n; ++k) {
            ZdiSpatialObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(k));
            if (auto* point = as<ZdiSinglePoint>(spatial)) {
                if (const ZdiPosition* p = point->getPosition()) {
                    const double d = std::hypot(p->getX() - x, p->getY() - y);
                    if (r > d)
                        hits.emplace(d, i);
                }
            } else if (auto* curve = as<ZdiCurveSegment>(spatial)) {
                // A curve without shape has no distance (the calculation answers -1).
                if (curve->getShape() != nullptr) {
                    int segment = 0;
                    const double d = calculator.getDistanceToShape(&here, curve->getShape(), segment);
                    if (d >= 0.0 && r > d)
                        hits.emplace(d, i);
                }
            } else if (is<ZdiComplexSurface>(spatial) || is<ZdiGeometrySurface>(spatial) ||
                       is<ZdiBoundary>(spatial)) {
                if (calculator.isInside(&here, feature))
                    hits.emplace(r, i);
            } else if (is<ZdiPath>(spatial) || is<ZdiMultiPoint>(spatial)) {
                reportUnsupported(spatial);
            }
            // The last entry is the farthest, so the cut keeps the nearest hits found so far
            // whatever the order of the candidates.
            while (hits.size() > maxNear)
                hits.erase(std::prev(hits.end()));
        }
    }
    auto* result = new ZdiFeatureSet();
    for (const auto& [distance, i] : hits)
        result->addFeature(featureAt(set, i));
    return result;
}

void DRGdmGeoIndex::collectLeaves(std::vector<const DRGdmGeoIndex*>& leaves) const
{
    if (quad != nullptr) {
        for (const DRGdmGeoIndex* child : childrenOf(*quad))
            child->collectLeaves(leaves);
    } else {
        leaves.push_back(this);
    }
}

void DRGdmGeoIndex::showCells(ZdiGeodataSet* set, ZdiGeodataSet* out)
{
    if (set == nullptr || out == nullptr)
        return;
    std::vector<const DRGdmGeoIndex*> leaves;
    collectLeaves(leaves);
    for (const DRGdmGeoIndex* cell : leaves) {
        // Empty leaves get no outline, so gaps in the drawing are cells without data.
        if (cell->items.empty())
            continue;
        auto* feature = new ZdiFeature();
        out->addComposite(feature);
        feature->addAttribute(new ZdiIntegerAttribute("LTEMA", nullptr, 9111));
        for (std::int32_t item : cell->items) {
            std::int64_t id = 0;
            if (item >= 0 && item < set->numComposites())
                if (auto* object = dynamic_cast<ZdiPersistentObject*>(set->getComposite(static_cast<std::uint32_t>(item))))
                    id = object->getPersistentID();
            feature->addAttribute(new ZdiIntegerAttribute("INDEKS", nullptr, static_cast<std::int32_t>(id)));
        }
        const double a = cell->originX;
        const double b = cell->originY;
        const double s = cell->cellSize;
        auto* line = new ZdiPolyline();
        // The outline is drawn 1 unit inside the cell so that neighbours do not share a line: a
        // cell of size 100 at (0, 0) runs from 1 to 99. The first corner is repeated to close it.
        line->appendPosition(new ZdiPosition2D(a + 1, b + 1));
        line->appendPosition(new ZdiPosition2D(a + 1, b + s - 1));
        line->appendPosition(new ZdiPosition2D(a + s - 1, b + s - 1));
        line->appendPosition(new ZdiPosition2D(a + s - 1, b + 1));
        line->appendPosition(new ZdiPosition2D(a + 1, b + 1));
        feature->addSpatial(new ZdiCurveSegment(nullptr, nullptr, line));
    }
}
