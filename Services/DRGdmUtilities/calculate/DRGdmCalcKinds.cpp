/*
 * Hands out a fresh object that the caller must take over; the given position must not be null.
 */
#include "DRGdmCalcKinds.h"

#include "ZdiPosition.h"

namespace drgdm::calc {

ZdiPosition* plainCopy(const ZdiPosition* position)
{
    if (isPosition3D(position))
        return new ZdiPosition3D(position->getX(), position->getY(), heightOf(position));
    return new ZdiPosition2D(position->getX(), position->getY());
}

} // namespace drgdm::calc
