/*
 * Implements copying and comparison for the update events. The area-of-interest and spatial-area
 * events each refer to an object they do not own: a copy refers to the same object, while equal
 * looks through the pointer and compares contents. The feature and type-registry events add no
 * data, so both jobs go straight to ZdiNotificationEvent and from there to ZdiQueryBase. Copy
 * constructors delegate to the default constructor and then assign.
 */
#include "ZdiNotificationEvent.h"

#include "ZdiQuery.h"
#include "ZdiShape.h"

// ZdiNotificationEvent

ZdiNotificationEvent::ZdiNotificationEvent() = default;

ZdiNotificationEvent::ZdiNotificationEvent(const ZdiNotificationEvent& other)
    : ZdiNotificationEvent()
{
    *this = other;
}

ZdiNotificationEvent::~ZdiNotificationEvent() = default;

// The class has no fields of its own, so the base assignment is all there is to do. A field added
// here would have to be copied here too, since the copy constructor and the derived classes rely
// on this operator.
ZdiNotificationEvent& ZdiNotificationEvent::operator=(const ZdiNotificationEvent& other)
{
    ZdiQueryBase::operator=(other);
    return *this;
}

// The derived events declare equal with their own type as parameter. Those are overloads, not
// overrides of this function, so the static types at the call decide which one is chosen.
bool ZdiNotificationEvent::equal(const ZdiNotificationEvent& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiQueryBase::equal(other);
}

// ZdiAOIUpdateEvent

ZdiAOIUpdateEvent::ZdiAOIUpdateEvent() = default;

// Only the pointer is kept. The caller still owns the query and must keep it alive as long as this
// event, or a copy of it, may use it.
ZdiAOIUpdateEvent::ZdiAOIUpdateEvent(ZdiQuery* aoi) : aoi_(aoi) { }

ZdiAOIUpdateEvent::ZdiAOIUpdateEvent(const ZdiAOIUpdateEvent& other) : ZdiAOIUpdateEvent()
{
    *this = other;
}

ZdiAOIUpdateEvent::~ZdiAOIUpdateEvent() = default;

ZdiAOIUpdateEvent& ZdiAOIUpdateEvent::operator=(const ZdiAOIUpdateEvent& other)
{
    if (this == &other)
        return *this;
    ZdiNotificationEvent::operator=(other);
    // Takes the other event's pointer as it is, without a clone. Two events copied from one then
    // refer to the same query, and a change to that query shows in all three.
    aoi_.set(other.getAOI());
    return *this;
}

bool ZdiAOIUpdateEvent::equal(const ZdiAOIUpdateEvent& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiNotificationEvent::equal(other))
        return false;
    // Two separate queries with equal contents make equal events. This reads both queries, so both
    // must still exist when events are compared.
    return zsEqualPtr(getAOI(), other.getAOI(),
                      [](const ZdiQuery& a, const ZdiQuery& b) { return a.equal(b); });
}

// ZdiFeatureUpdateEvent

ZdiFeatureUpdateEvent::ZdiFeatureUpdateEvent() = default;

ZdiFeatureUpdateEvent::ZdiFeatureUpdateEvent(const ZdiFeatureUpdateEvent& other)
    : ZdiFeatureUpdateEvent()
{
    *this = other;
}

ZdiFeatureUpdateEvent::~ZdiFeatureUpdateEvent() = default;

ZdiFeatureUpdateEvent& ZdiFeatureUpdateEvent::operator=(const ZdiFeatureUpdateEvent& other)
{
    ZdiNotificationEvent::operator=(other);
    return *this;
}

// With no data to add, this level only repeats the class check before the base decides: two
// feature events that the base finds equal are equal here.
bool ZdiFeatureUpdateEvent::equal(const ZdiFeatureUpdateEvent& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiNotificationEvent::equal(other);
}

// ZdiTypeRegistryUpdateEvent

ZdiTypeRegistryUpdateEvent::ZdiTypeRegistryUpdateEvent() = default;

ZdiTypeRegistryUpdateEvent::ZdiTypeRegistryUpdateEvent(const ZdiTypeRegistryUpdateEvent& other)
    : ZdiTypeRegistryUpdateEvent()
{
    *this = other;
}

ZdiTypeRegistryUpdateEvent::~ZdiTypeRegistryUpdateEvent() = default;

ZdiTypeRegistryUpdateEvent&
ZdiTypeRegistryUpdateEvent::operator=(const ZdiTypeRegistryUpdateEvent& other)
{
    // Without fields there is nothing that a self-assignment could damage at this level, so the
    // base operator is called without a check.
    ZdiNotificationEvent::operator=(other);
    return *this;
}

bool ZdiTypeRegistryUpdateEvent::equal(const ZdiTypeRegistryUpdateEvent& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiNotificationEvent::equal(other);
}

// ZdiSpatialAreaUpdateEvent

ZdiSpatialAreaUpdateEvent::ZdiSpatialAreaUpdateEvent() = default;

// The rectangle stays the caller's, just as the query does in ZdiAOIUpdateEvent; null is what the
// default constructor leaves in its place.
ZdiSpatialAreaUpdateEvent::ZdiSpatialAreaUpdateEvent(ZdiRectangle* rectangle)
    : rectangle_(rectangle)
{
}

ZdiSpatialAreaUpdateEvent::ZdiSpatialAreaUpdateEvent(const ZdiSpatialAreaUpdateEvent& other)
    : ZdiSpatialAreaUpdateEvent()
{
    *this = other;
}

ZdiSpatialAreaUpdateEvent::~ZdiSpatialAreaUpdateEvent() = default;

ZdiSpatialAreaUpdateEvent&
ZdiSpatialAreaUpdateEvent::operator=(const ZdiSpatialAreaUpdateEvent& other)
{
    if (this == &other)
        return *this;
    ZdiNotificationEvent::operator=(other);
    // Replaces the reference only. The rectangle referred to before is not deleted, because this
    // event did not own it.
    rectangle_.set(other.getRectangle());
    return *this;
}

bool ZdiSpatialAreaUpdateEvent::equal(const ZdiSpatialAreaUpdateEvent& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiNotificationEvent::equal(other))
        return false;
    // Reached only when class and base part agree. The rectangles are compared by value, so the
    // same area held in two objects counts as equal.
    return zsEqualPtr(getRectangle(), other.getRectangle(),
                      [](const ZdiRectangle& a, const ZdiRectangle& b) { return a.equal(b); });
}
