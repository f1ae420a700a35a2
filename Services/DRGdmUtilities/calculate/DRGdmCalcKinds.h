#pragma once
// Kind tests over the geodata model for the geometry share of the library: the
// library's own (DRGdmKinds.h), under the names this share uses. Private to the library.
#include <cstdint>

#include "DRGdmKinds.h"
#include "ZdiBase.h"

namespace drgdm::calc {

using drgdm::as;
using drgdm::asPosition;
using drgdm::heightOf;
using drgdm::is;
using drgdm::isPosition;
using drgdm::isPosition3D;
using drgdm::isPositionWithAttributes;
using drgdm::noHeight;

// The last spatial of a feature whose class is exactly Kind, or null.
template <class Kind, class Feature>
Kind* lastSpatialOf(Feature* feature)
{
    for (int i = feature->numSpatials() - 1; i >= 0; --i)
        if (auto* found = as<Kind>(feature->getSpatial(static_cast<std::uint32_t>(i))))
            return found;
    return nullptr;
}

// A new position of the same kind as the given one with its plane coordinates and, for a
// 3D kind, its height: ZdiPosition3D or ZdiPosition2D, without attributes.
ZdiPosition* plainCopy(const ZdiPosition* position);

} // namespace drgdm::calc
