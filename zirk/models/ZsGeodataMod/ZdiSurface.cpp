/*
 * Implements surfaces: two bases that only pass copying and comparison on, and concrete classes
 * that hold a shape, a ring of curves, or an exterior with holes. Assignment and comparison treat
 * the base part first and the held parts after it. The held parts sit in ZsRef or ZsList members
 * whose policy decides ownership: ZsOwned parts are cloned on assignment, ZsCounted ones are
 * shared. Bounding boxes are left to the parts, which receive the caller's box.
 */
#include "ZdiSurface.h"

#include "ZdiCurve.h"
#include "ZdiCurveChain.h"
#include "ZdiPosition.h"

// ZdiSurface, ZdiSimpleSurface

ZdiSurface::ZdiSurface() = default;

ZdiSurface::ZdiSurface(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs)
    : ZdiSpatialPropertyObject(type, srs)
{
}

ZdiSurface::~ZdiSurface() = default;

ZdiSurface& ZdiSurface::operator=(const ZdiSurface& other)
{
    ZdiSpatialPropertyObject::operator=(other);
    return *this;
}

// Covers the base part only. What a derived class holds, such as a shape or curves, is not looked
// at here, even when both objects are of that class.
bool ZdiSurface::equal(const ZdiSurface& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiSpatialPropertyObject::equal(other);
}

ZdiSimpleSurface::ZdiSimpleSurface() = default;

ZdiSimpleSurface::ZdiSimpleSurface(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs)
    : ZdiSurface(type, srs)
{
}

ZdiSimpleSurface::~ZdiSimpleSurface() = default;

ZdiSimpleSurface& ZdiSimpleSurface::operator=(const ZdiSimpleSurface& other)
{
    ZdiSurface::operator=(other);
    return *this;
}

bool ZdiSimpleSurface::equal(const ZdiSimpleSurface& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiSurface::equal(other);
}

// ZdiGeometrySurface

ZdiGeometrySurface::ZdiGeometrySurface() = default;

ZdiGeometrySurface::ZdiGeometrySurface(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs,
                                       ZdiSurfaceShape* shape)
    : ZdiSimpleSurface(type, srs), shape_(shape)
{
}

// The copy constructors of the surface bases are deleted, so a copy is default-constructed and
// then assigned. ZdiBoundary and ZdiComplexSurface are copied in the same way.
ZdiGeometrySurface::ZdiGeometrySurface(const ZdiGeometrySurface& other) : ZdiGeometrySurface()
{
    *this = other;
}

ZdiGeometrySurface::~ZdiGeometrySurface() = default;

ZdiGeometrySurface& ZdiGeometrySurface::operator=(const ZdiGeometrySurface& other)
{
    if (this == &other)
        return *this;
    ZdiSimpleSurface::operator=(other);
    // The pointer itself must not be shared: both surfaces own their shape and would delete the
    // same object.
    shape_.assign(other.shape_);
    return *this;
}

bool ZdiGeometrySurface::equal(const ZdiGeometrySurface& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiSimpleSurface::equal(other))
        return false;
    return zsEqualPtr(getShape(), other.getShape(),
                      [](const ZdiSurfaceShape& a, const ZdiSurfaceShape& b) {
                          return a.equalConcrete(b);
                      });
}

void ZdiGeometrySurface::computeBbox(ZdiRectangle* box)
{
    if (ZdiSurfaceShape* shape = getShape())
        shape->computeBbox(box);
}

ZdiSurfaceShape* ZdiGeometrySurface::getShape() const
{
    return shape_.get();
}

void ZdiGeometrySurface::setShape(ZdiSurfaceShape* shape)
{
    shape_.set(shape);
}

// ZdiBoundary

ZdiBoundary::ZdiBoundary() = default;

ZdiBoundary::ZdiBoundary(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs)
    : ZdiSimpleSurface(type, srs)
{
}

ZdiBoundary::ZdiBoundary(const ZdiBoundary& other) : ZdiBoundary()
{
    *this = other;
}

ZdiBoundary::~ZdiBoundary() = default;

ZdiBoundary& ZdiBoundary::operator=(const ZdiBoundary& other)
{
    if (this == &other)
        return *this;
    ZdiSimpleSurface::operator=(other);
    // Afterwards the directions can be replaced or removed separately, but a curve changed through
    // one boundary also changes in the other.
    curves_.assign(other.curves_);
    return *this;
}

bool ZdiBoundary::equal(const ZdiBoundary& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiSimpleSurface::equal(other))
        return false;
    const auto& mine = curves_.items();
    const auto& theirs = other.curves_.items();
    // Has to come before the loop, which uses one index for both lists and would run past the end
    // of the shorter one.
    if (mine.size() != theirs.size())
        return false;
    // Entries are compared at the same index, with no search for a shifted start: three different
    // curves stored as 1, 2, 3 and as 2, 3, 1 already fail at index 0.
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (!zsEqualPtr(mine[i], theirs[i],
                        [](const ZdiCurveDirection& a, const ZdiCurveDirection& b) {
                            return a.equal(b);
                        }))
            return false;
    }
    return true;
}

bool ZdiBoundary::isConnected() const
{
    return zdiCurvesConnected(curves_.items());
}

bool ZdiBoundary::isClosed() const
{
    // The comparison at the end looks only at the two outer ends and would miss a gap between
    // curves in the middle.
    if (!isConnected())
        return false;
    // With curves from P to Q, Q to R and R to P, the start P of the first is compared with the
    // end P of the last. A single curve has its own start compared with its own end.
    const auto& items = curves_.items();
    // Must precede front and back, which are undefined on an empty container.
    if (items.empty())
        return true;
    // Unlike a curve's, a ring whose ends have no positions is not closed.
    return zdiSamePosition(zdiStartPointOf(items.front()), zdiEndPointOf(items.back()));
}

void ZdiBoundary::computeBbox(ZdiRectangle* box)
{
    // The same box goes to each curve in turn and is not reset here. Entries without a direction
    // or without a curve are skipped.
    for (ZdiCurveDirection* direction : curves_.items()) {
        if (ZdiCurve* curve = direction != nullptr ? direction->getCurve() : nullptr)
            curve->computeBbox(box);
    }
}

int ZdiBoundary::appendCurve(ZdiCurveDirection* curve)
{
    return curves_.add(curve);
}

void ZdiBoundary::insertCurve(int index, ZdiCurveDirection* curve)
{
    zdiInsertCurve(curves_, index, curve);
}

int ZdiBoundary::setCurve(std::uint32_t index, ZdiCurveDirection* curve)
{
    return curves_.set(index, curve);
}

ZdiCurveDirection* ZdiBoundary::getCurve(std::uint32_t index) const
{
    return curves_.get(index);
}

int ZdiBoundary::numCurves() const
{
    return curves_.size();
}

void ZdiBoundary::removeCurve(std::uint32_t index)
{
    curves_.remove(index);
}

void ZdiBoundary::clearCurves()
{
    curves_.clear();
}

void ZdiBoundary::curve_push(ZdiCurveDirection* curve)
{
    curves_.push(curve);
}

ZdiBoundary::Curves::iterator ZdiBoundary::curve_erase(Curves::iterator position)
{
    return curves_.erase(position);
}

// Gives out the list's own container: changes made through the reference do not pass through the
// list's add, set or remove.
ZdiBoundary::Curves::Items& ZdiBoundary::curves()
{
    return curves_.items();
}

const ZdiBoundary::Curves::Items& ZdiBoundary::curves() const
{
    return curves_.items();
}

// Clears the container directly, whereas clearCurves goes through the list's own clear.
void ZdiBoundary::curves_clear()
{
    curves_.items().clear();
}

// ZdiComplexSurface

ZdiComplexSurface::ZdiComplexSurface() = default;

ZdiComplexSurface::ZdiComplexSurface(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs,
                                     ZdiSimpleSurface* exterior)
    : ZdiSurface(type, srs), exterior_(exterior)
{
}

ZdiComplexSurface::ZdiComplexSurface(const ZdiComplexSurface& other) : ZdiComplexSurface()
{
    *this = other;
}

// Left to the language, the members would be destroyed in reverse order of declaration, the
// interiors before the exterior. The explicit steps fix the opposite order.
ZdiComplexSurface::~ZdiComplexSurface()
{
    exterior_.set(nullptr);
    interiors_.clear();
}

ZdiComplexSurface& ZdiComplexSurface::operator=(const ZdiComplexSurface& other)
{
    if (this == &other)
        return *this;
    ZdiSurface::operator=(other);
    // Both surfaces then refer to one exterior, so a change made to it through either of them
    // shows in the other. The same holds for the interiors.
    setExterior(other.getExterior());
    interiors_.assign(other.interiors_);
    return *this;
}

bool ZdiComplexSurface::equal(const ZdiComplexSurface& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiSurface::equal(other))
        return false;
    // Plain equal on these static types would pick the ZdiSimpleSurface overload, which
    // ZdiGeometrySurface and ZdiBoundary do not override, so their shapes and curves would be left
    // out. equalConcrete brings them in.
    const auto same = [](const ZdiSimpleSurface& a, const ZdiSimpleSurface& b) {
        return a.equalConcrete(b);
    };
    return zsEqualPtr(getExterior(), other.getExterior(), same) &&
           interiors_.matches(other.interiors_, same);
}

void ZdiComplexSurface::computeBbox(ZdiRectangle* box)
{
    // Without an exterior the box stays as it was, even when there are interiors.
    if (ZdiSimpleSurface* exterior = getExterior())
        exterior->computeBbox(box);
}

ZdiSimpleSurface* ZdiComplexSurface::getExterior() const
{
    return exterior_.get();
}

void ZdiComplexSurface::setExterior(ZdiSimpleSurface* exterior)
{
    exterior_.set(exterior);
}

int ZdiComplexSurface::addInterior(ZdiSimpleSurface* interior)
{
    return interiors_.add(interior);
}

int ZdiComplexSurface::setInterior(std::uint32_t index, ZdiSimpleSurface* interior)
{
    return interiors_.set(index, interior);
}

ZdiSimpleSurface* ZdiComplexSurface::getInterior(std::uint32_t index) const
{
    return interiors_.get(index);
}

int ZdiComplexSurface::numInteriors() const
{
    return interiors_.size();
}

void ZdiComplexSurface::removeInterior(std::uint32_t index)
{
    interiors_.remove(index);
}

void ZdiComplexSurface::clearInteriors()
{
    interiors_.clear();
}

void ZdiComplexSurface::interior_push(ZdiSimpleSurface* interior)
{
    interiors_.push(interior);
}

ZdiComplexSurface::Interiors::iterator
ZdiComplexSurface::interior_erase(Interiors::iterator position)
{
    return interiors_.erase(position);
}

ZdiComplexSurface::Interiors::Items& ZdiComplexSurface::interiors()
{
    return interiors_.items();
}

const ZdiComplexSurface::Interiors::Items& ZdiComplexSurface::interiors() const
{
    return interiors_.items();
}

// Like curves_clear, this works on the container itself, while clearInteriors goes through the
// list.
void ZdiComplexSurface::interiors_clear()
{
    interiors_.items().clear();
}
