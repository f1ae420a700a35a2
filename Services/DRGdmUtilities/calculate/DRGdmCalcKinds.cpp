#include "DRGdmCalcKinds.h"

#include "ZdiPosition.h"

namespace drgdm::calc {

bool isPosition(const ZdiBase* object)
{
    if (object == nullptr)
        return false;
    const std::int64_t code = object->type_code();
    return code == ZdiPosition2D::classCode || code == ZdiPosition3D::classCode ||
           code == ZdiPosition2DWAttributes::classCode ||
           code == ZdiPosition3DWAttributes::classCode;
}

bool isPosition3D(const ZdiBase* object)
{
    if (object == nullptr)
        return false;
    const std::int64_t code = object->type_code();
    return code == ZdiPosition3D::classCode || code == ZdiPosition3DWAttributes::classCode;
}

bool isPositionWithAttributes(const ZdiBase* object)
{
    if (object == nullptr)
        return false;
    const std::int64_t code = object->type_code();
    return code == ZdiPosition2DWAttributes::classCode ||
           code == ZdiPosition3DWAttributes::classCode;
}

ZdiPosition* asPosition(ZdiBase* object)
{
    return isPosition(object) ? static_cast<ZdiPosition*>(object) : nullptr;
}

double heightOf(const ZdiPosition* position)
{
    return isPosition3D(position) ? static_cast<const ZdiPosition3D*>(position)->getZ() : noHeight;
}

ZdiPosition* plainCopy(const ZdiPosition* position)
{
    if (isPosition3D(position))
        return new ZdiPosition3D(position->getX(), position->getY(),
                                 static_cast<const ZdiPosition3D*>(position)->getZ());
    return new ZdiPosition2D(position->getX(), position->getY());
}

} // namespace drgdm::calc
