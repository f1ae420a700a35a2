// Copying attributes between objects: one attribute by path (the groups KVALITET and
// TEKST member by member) without its type, or every attribute but BUE and IDENT.
#include "DRGdmAttribute.h"

#include <memory>

#include "DRGdmMessages.h"
#include "DRGdmModel.h"
#include "DRGdmZozoNames.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"

using drgdm::as;
using drgdm::is;

namespace {

// The feature type that governs setting on a target: a feature's own, none for others.
ZdiFeatureType* governingType(ZdiBase* target)
{
    return is<ZdiFeature>(target) ? drgdm::featureTypeOf(target) : nullptr;
}

} // namespace

// Finds one attribute by path, clones it and sets the clone on the target under the same path.
// Returns what the setter returns, or null when nothing was found, when the target cannot hold
// attributes, or for the two group names, whose members are copied by separate calls.
ZdiAttribute* DRGdmAttribute::copyAttributesTo(ZdiBase* source, ZdiBase* target,
                                               const std::string& name, ZdiConflictSet* conflicts)
{
    if (name == "KVALITET") {
        // Each member goes through this same method with a path such as KVALITET$SYNBARHET. That
        // no longer equals the bare group name, so the recursion ends after one level. The hex
        // escape in the names ends at the L, which is not a hex digit.
        for (const std::string& member : {std::string("M\xC5LEMETODE"), std::string(drgdm::names::noyaktighet),
                                         std::string("SYNBARHET"), std::string("H-M\xC5LEMETODE"),
                                         std::string("H-") + drgdm::names::noyaktighet})
            copyAttributesTo(source, target, "KVALITET$" + member, conflicts);
        return nullptr;
    }
    if (name == "TEKST") {
        for (const std::string& member : {std::string("STRENG"), std::string(drgdm::names::folgerLinje),
                                         std::string(drgdm::names::startOst), std::string("START-NORD"),
                                         std::string(drgdm::names::retningOst), std::string("RETNING-NORD")})
            copyAttributesTo(source, target, "TEKST$" + member, conflicts);
        return nullptr;
    }
    if (source == nullptr)
        return nullptr;
    ZdiAttribute* found = nullptr;
    if (drgdm::isGeoObjectKind(source) || drgdm::isPositionWithAttributes(source))
        found = findAttributeIn(source, name.c_str(), 0);
    // A feature may have no height attribute found by path and still yield one through the height
    // lookup, so that is tried for this one name.
    if (found == nullptr) {
        if (auto* feature = as<ZdiFeature>(source); feature != nullptr && name == drgdm::names::hoyde)
            found = getHeightAttribute(feature, nullptr);
    }
    if (found == nullptr || target == nullptr)
        return nullptr;
    std::unique_ptr<ZdiAttribute> copy(static_cast<ZdiAttribute*>(found->clone()));
    // The clone carries the type of its source; it is cleared so that the setter works from the
    // type governing the target.
    copy->setAttributeType(nullptr);
    // Stand-by set for callers that pass none. It must live until the setter has returned, since
    // conflicts may point to it.
    ZdiConflictSet own;
    if (conflicts == nullptr)
        conflicts = &own;
    // release() hands the clone to the setter. On the other path the unique_ptr still owns it and
    // deletes it on return.
    if (drgdm::isGeoObjectKind(target) || drgdm::isPositionWithAttributes(target))
        return setAttributeTo(target, governingType(target), name.c_str(), copy.release(), 0, conflicts);
    DRGDM::addConflict(2, 0, 0, 0, nullptr, conflicts, target->type_str());
    return nullptr;
}

// Goes through the direct attributes of a geo object or of a position with attributes and sets a
// clone of each on the target; sources of other kinds are ignored. Unlike the copying by path, the
// clones keep their attribute type.
void DRGdmAttribute::copyAllAttributes(ZdiBase* source, ZdiBase* target, ZdiConflictSet* conflicts)
{
    const drgdm::Holder holder = drgdm::Holder::of(source);
    if (holder.kind() != drgdm::Holder::Kind::GeoObject &&
        holder.kind() != drgdm::Holder::Kind::Position2D &&
        holder.kind() != drgdm::Holder::Kind::Position3D)
        return;
    for (int i = 0; i < holder.size(); ++i) {
        ZdiAttribute* attribute = holder.get(i);
        if (attribute == nullptr)
            continue;
        std::unique_ptr<ZdiAttribute> copy(static_cast<ZdiAttribute*>(attribute->clone()));
        // Kept as a string of its own, because it is still needed as the path after the clone has
        // been released.
        const std::string name = getZOZOName(copy.get());
        // Skipped clones are deleted by the unique_ptr at the end of the iteration.
        if (name == "BUE" || name == "IDENT" || target == nullptr)
            continue;
        ZdiConflictSet own;
        ZdiConflictSet* in = conflicts != nullptr ? conflicts : &own;
        if (drgdm::isGeoObjectKind(target) || drgdm::isPositionWithAttributes(target))
            setAttributeTo(target, governingType(target), name.c_str(), copy.release(), 0, in);
        else
            DRGDM::addConflict(2, 0, 0, 0, nullptr, in, target->type_str());
    }
}
