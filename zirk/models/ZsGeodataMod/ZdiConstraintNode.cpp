/*
 * Compares constraint nodes at the root by class code alone.
 */
#include "ZdiConstraintNode.h"

ZdiConstraintNode::~ZdiConstraintNode() = default;

bool ZdiConstraintNode::equal(const ZdiConstraintNode& other) const
{
    return isCompatible(other);
}
