// Deleting attributes by path or by the attribute object itself; composites that become
// empty on the way are removed with it.
#include "DRGdmAttribute.h"

#include "DRGdmVector.h"
#include "DRGdmModel.h"
#include "DRGdmNames.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"

using drgdm::as;
using drgdm::is;

// Matches the first part of the path against this attribute and recurses with the remainder. It
// never deletes the attribute itself: remove tells the caller to take it out of its container, and
// done tells it that the work is finished and the search can stop. That is how a composite emptied
// by a deletion disappears too, level by level up to the object.
DRGdmAttribute::DeleteOutcome DRGdmAttribute::deleteAttribute(ZdiAttribute* attribute,
                                                              const char* path, std::int32_t index)
{
    if (attribute == nullptr)
        return {false, false};
    // An empty path counts as finished, so the calling loops stop at the first non-null attribute
    // without removing it.
    if (path == nullptr || *path == '\0')
        return {false, true};
    std::string head(path);
    std::string rest;
    char separator = ' ';
    std::int32_t working = index;
    // Splits in place: head, rest, separator and the working index are all outputs. A separator
    // that is still a blank means that the path ends at this level.
    splitPath(head, rest, separator, working);

    const ZdiAttributeType* type = attribute->getAttributeType();
    // The name from the type is preferred; an attribute without a type is matched by its own name.
    // The comparison ignores case.
    const std::string name = type != nullptr ? type->getZOZOName() : attribute->getName();
    if (!drgdm::equalNoCase(head, name))
        return {false, false};

    if (auto* list = as<ZdiListAttribute>(attribute)) {
        if (separator == ' ')
            return {true, false};
        // With a $ the elements are given the whole path again, since each of them has to match
        // the same head before it goes on to its members. With other separators they get only the
        // rest.
        const std::string sub = separator == '$' ? std::string(path) : rest;
        bool done = false;
        const int n = list->numAttributes();
        // An index past the end touches nothing. A negative index means all elements: with three
        // elements, at starts at 0 and left at 3, while index 1 gives at 1 and left 1.
        if (working < n) {
            int at = working < 0 ? 0 : working;
            int left = working < 0 ? n : 1;
            while (left-- > 0 && at < list->numAttributes()) {
                const DeleteOutcome outcome =
                    deleteAttribute(list->getAttribute(static_cast<std::uint32_t>(at)), sub.c_str(), 0);
                if (outcome.remove) {
                    // After a removal the next element moves into this slot, so at is advanced
                    // only when the element stays.
                    list->removeAttribute(static_cast<std::uint32_t>(at));
                    done = true;
                } else {
                    done = outcome.done;
                    ++at;
                }
            }
        }
        return {list->numAttributes() == 0, done};
    }
    if (auto* record = as<ZdiStructAttribute>(attribute)) {
        if (separator == ' ')
            return {true, false};
        if (record->numAttributes() == 0)
            return {false, false};
        bool done = false;
        // Ends at the first member that is removed or reports done, so the loop never continues
        // with shifted indexes.
        for (int i = 0; i < record->numAttributes(); ++i) {
            const DeleteOutcome outcome =
                deleteAttribute(record->getAttribute(static_cast<std::uint32_t>(i)), rest.c_str(), working);
            if (outcome.remove) {
                record->removeAttribute(static_cast<std::uint32_t>(i));
                done = true;
                break;
            }
            if (outcome.done) {
                done = true;
                break;
            }
        }
        return {record->numAttributes() == 0, done};
    }
    // A primitive has no members: it is removed when the path ends here and left alone when the
    // path goes deeper.
    return {separator == ' ', false};
}

// Entry point for containers that own attributes directly. Lists and structs are refused, because
// they are handled inside deleteAttribute, which also reports when they become empty. Only the
// first attribute that answers remove or done is dealt with, so a second one of the same name
// stays.
bool DRGdmAttribute::deleteAttributeIn(ZdiBase* container, const char* path, std::int32_t index)
{
    drgdm::Holder holder = drgdm::Holder::of(container);
    if (holder.kind() == drgdm::Holder::Kind::List || holder.kind() == drgdm::Holder::Kind::Struct)
        return false;
    const int n = holder.size();
    for (int i = 0; i < n; ++i) {
        const DeleteOutcome outcome = deleteAttribute(holder.get(i), path, index);
        if (outcome.remove) {
            holder.remove(i);
            return true;
        }
        if (outcome.done)
            return true;
    }
    return false;
}

// Same search as deleteAttributeIn, but with a holder made directly from the geo object.
bool DRGdmAttribute::deleteAttributeOfObject(ZdiGeoObject* object, const char* path,
                                             std::int32_t index)
{
    drgdm::Holder holder = drgdm::Holder::ofGeoObject(object);
    const int n = holder.size();
    for (int i = 0; i < n; ++i) {
        const DeleteOutcome outcome = deleteAttribute(holder.get(i), path, index);
        if (outcome.remove) {
            holder.remove(i);
            return true;
        }
        if (outcome.done)
            return true;
    }
    return false;
}

bool DRGdmAttribute::deleteAttributeOfPosition(ZdiPosition* position, const char* path,
                                               std::int32_t index)
{
    if (position == nullptr || path == nullptr || !drgdm::isPositionWithAttributes(position))
        return false;
    return deleteAttributeIn(position, path, index);
}

// Deletes from one position of a geometry. Given a feature, it first picks the geometry to use;
// otherwise the object must itself be a spatial.
bool DRGdmAttribute::deleteAttributeOfSpatial(ZdiSpatialObject* object, std::int32_t positionIndex,
                                              const char* path, std::int32_t index)
{
    if (object == nullptr || path == nullptr || positionIndex < 0)
        return false;
    ZdiSpatialObject* spatial = nullptr;
    if (auto* feature = as<ZdiFeature>(object)) {
        // Searches from the last spatial to the first and takes the first one that is not a single
        // point. With a curve at 0 and a point at 1, the curve is used.
        for (int i = feature->numSpatials() - 1; i >= 0 && spatial == nullptr; --i) {
            ZdiSpatialPropertyObject* candidate = feature->getSpatial(static_cast<std::uint32_t>(i));
            if (candidate != nullptr && !is<ZdiSinglePoint>(candidate))
                spatial = candidate;
        }
    } else {
        spatial = drgdm::asSpatial(object);
    }
    if (spatial == nullptr)
        return false;
    // The position index counts within the first ring gathered here; an index for which no
    // position is returned gives false.
    DRGdmVector rings;
    rings.addSpatial(spatial, 0, 0, false);
    ZdiPosition* position = rings.getPosition(0, positionIndex);
    return position != nullptr && deleteAttributeOfPosition(position, path, index);
}

// Searches the members of a list or struct for the target and takes out the member that asks for
// it. The first value tells whether the container is empty afterwards, the second whether the
// target was found. It and deleteAttributeObject call each other, which covers nesting of any
// depth.
std::pair<bool, bool> DRGdmAttribute::deleteAttributeObjectIn(ZdiAttribute* container,
                                                              ZdiAttribute* target)
{
    drgdm::Holder holder = drgdm::Holder::of(container);
    if (holder.kind() != drgdm::Holder::Kind::List && holder.kind() != drgdm::Holder::Kind::Struct)
        return {false, false};
    bool found = false;
    const int n = holder.size();
    for (int i = 0; i < n; ++i) {
        const DeleteOutcome outcome = deleteAttributeObject(holder.get(i), target);
        if (outcome.remove) {
            holder.remove(i);
            found = true;
            break;
        }
        if (outcome.done) {
            found = true;
            break;
        }
    }
    return {holder.size() == 0, found};
}

// The counterpart of deleteAttribute that goes by identity: pointers are compared, not names, so
// an equal copy of the target does not match. The answer has the same meaning, with the caller
// doing the removal.
DRGdmAttribute::DeleteOutcome DRGdmAttribute::deleteAttributeObject(ZdiAttribute* attribute,
                                                                    ZdiAttribute* target)
{
    if (attribute == nullptr || target == nullptr)
        return {false, true};
    if (attribute == target)
        return {true, false};
    if (is<ZdiListAttribute>(attribute) || is<ZdiStructAttribute>(attribute)) {
        const auto [empty, found] = deleteAttributeObjectIn(attribute, target);
        return {empty, found};
    }
    return {false, false};
}

// Top level of the search by identity. A direct attribute is removed here, a nested one by the
// helper, and a composite that is empty after the search is removed from the object as well.
bool DRGdmAttribute::removeAttribute(ZdiGeoObject* object, ZdiAttribute* target)
{
    drgdm::Holder holder = drgdm::Holder::ofGeoObject(object);
    const int n = holder.size();
    for (int i = 0; i < n; ++i) {
        ZdiAttribute* attribute = holder.get(i);
        if (attribute == nullptr || target == nullptr)
            return true;
        if (attribute == target) {
            holder.remove(i);
            return true;
        }
        if (is<ZdiListAttribute>(attribute) || is<ZdiStructAttribute>(attribute)) {
            const auto [empty, found] = deleteAttributeObjectIn(attribute, target);
            if (empty) {
                holder.remove(i);
                return true;
            }
            // The target was taken out of a composite that still has other members, so the
            // composite stays.
            if (found)
                return true;
        }
    }
    return false;
}
