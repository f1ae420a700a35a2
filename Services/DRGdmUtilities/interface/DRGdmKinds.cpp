/*
 * Classifies objects by position type, and builds a checked downcast and a height lookup on those
 * type tests.
 */
#include "DRGdmKinds.h"

#include "ZdiPosition.h"

namespace drgdm {

bool isPosition(const ZdiBase* object)
{
    return is<ZdiPosition2D>(object) || is<ZdiPosition3D>(object) || isPositionWithAttributes(object);
}

bool isPosition3D(const ZdiBase* object)
{
    return is<ZdiPosition3D>(object) || is<ZdiPosition3DWAttributes>(object);
}

bool isPositionWithAttributes(const ZdiBase* object)
{
    return is<ZdiPosition2DWAttributes>(object) || is<ZdiPosition3DWAttributes>(object);
}

ZdiPosition* asPosition(ZdiBase* object)
{
    // The cast happens only after the type test has passed; other objects give nullptr.
    return isPosition(object) ? static_cast<ZdiPosition*>(object) : nullptr;
}

double heightOf(const ZdiPosition* position)
{
    if (const auto* p = as<ZdiPosition3D>(position))
        return p->getZ();
    if (const auto* p = as<ZdiPosition3DWAttributes>(position))
        return p->getZ();
    // Both 2D types end up here.
    return noHeight;
}

} // namespace drgdm
