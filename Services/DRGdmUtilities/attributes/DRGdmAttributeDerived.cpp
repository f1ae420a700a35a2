// Attributes taken from the end positions of a curve, attributes the type registry does
// not know, merging of one object's attributes into a feature, and attributes found on an
// object or in the metadata of a geodata set.
#include "DRGdmAttribute.h"

#include <climits>

#include "DRGdmMessages.h"
#include "DRGdmModel.h"
#include "DRGdmNames.h"
#include "DRGdmZozoNames.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiArc.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"

using drgdm::as;
using drgdm::is;

namespace {

// The start and end positions of a feature whose only spatial is a curve segment with a
// polyline or arc shape; false otherwise.
bool endPositions(ZdiFeature* feature, ZdiPosition*& start, ZdiPosition*& end)
{
    // On failure the two output pointers are left as they were, so callers must test the result
    // before they use them.
    if (feature == nullptr || feature->numSpatials() != 1)
        return false;
    auto* segment = as<ZdiCurveSegment>(feature->getSpatial(0));
    if (segment == nullptr)
        return false;
    ZdiCurveShape* shape = segment->getShape();
    if (!is<ZdiPolyline>(shape) && !is<ZdiArc>(shape))
        return false;
    start = shape->getStartPosition();
    end = shape->getEndPosition();
    return true;
}

} // namespace

// Offers an attribute of the curve ends for use on the feature. Returns null when the feature
// already has the attribute, so existing values are not overridden. The result is a clone,
// independent of the position it came from, and the caller has to take charge of it.
ZdiAttribute* DRGdmAttribute::getAttributeFromPosition(ZdiFeature* feature, const char* name,
                                                       ZdiConflictSet* conflicts)
{
    if (feature == nullptr || name == nullptr || feature->numSpatials() != 1 ||
        !is<ZdiCurveSegment>(feature->getSpatial(0)))
        return nullptr;
    if (findAttributeIn(feature, name, 0) != nullptr)
        return nullptr;
    // Height gets a second check, since a feature can have one that the plain lookup by name does
    // not return.
    if (std::string(name) == drgdm::names::hoyde && getHeightAttribute(feature, conflicts) != nullptr)
        return nullptr;
    ZdiPosition* start = nullptr;
    ZdiPosition* end = nullptr;
    if (!endPositions(feature, start, end))
        return nullptr;
    ZdiAttribute* atStart = findAttributeIn(start, name, 0);
    ZdiAttribute* atEnd = findAttributeIn(end, name, 0);
    // The start has priority; the end is used only when the start lacks the attribute. KVALITET on
    // both ends is decided below instead.
    ZdiAttribute* chosen = atStart != nullptr ? atStart : atEnd;
    if (atStart != nullptr && atEnd != nullptr && drgdm::equalNoCase(name, "KVALITET")) {
        // The better accuracy wins; an end without the figure counts as the best.
        auto accuracy = [this](ZdiAttribute* quality) {
            auto* figure = as<ZdiIntegerAttribute>(findAttributeIn(quality, drgdm::names::noyaktighet, 0));
            return figure != nullptr ? static_cast<std::int64_t>(figure->getValue()) : INT64_MAX;
        };
        // The larger figure is chosen: with 20 at the start and 50 at the end, the end is taken. A
        // missing figure becomes INT64_MAX and so beats smaller ones. On a tie the comparison is
        // false and the end is taken.
        chosen = accuracy(atStart) > accuracy(atEnd) ? atStart : atEnd;
    }
    return chosen != nullptr ? static_cast<ZdiAttribute*>(chosen->clone()) : nullptr;
}

// Passes the clone from getAttributeFromPosition on to the setter. True means only that the
// arguments were usable: it is also returned for objects that are not features and when there was
// nothing to copy.
bool DRGdmAttribute::copyAttributeFromPosition(ZdiGeoObject* object, const char* name,
                                               ZdiConflictSet* conflicts)
{
    if (object == nullptr || name == nullptr || conflicts == nullptr)
        return false;
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr)
        return true;
    if (ZdiAttribute* attribute = getAttributeFromPosition(feature, name, conflicts))
        setAttributeTo(feature, drgdm::featureTypeOf(feature), name, attribute, 0, conflicts);
    return true;
}

// Reads the same two ends as getAttributeFromPosition but does not check whether the feature has
// the attribute already. It returns the attribute found in the position itself, not a clone, so
// the caller must not delete it.
ZdiAttribute* DRGdmAttribute::getLineAttributeFromEndPositions(ZdiGeoObject* object,
                                                               const char* name,
                                                               ZdiConflictSet* conflicts)
{
    if (object == nullptr || name == nullptr || conflicts == nullptr)
        return nullptr;
    ZdiPosition* start = nullptr;
    ZdiPosition* end = nullptr;
    if (!endPositions(as<ZdiFeature>(object), start, end))
        return nullptr;
    ZdiAttribute* atStart = findAttributeIn(start, name, 0);
    ZdiAttribute* atEnd = findAttributeIn(end, name, 0);
    if (atStart == nullptr)
        return atEnd;
    // For names other than KVALITET the start wins when both ends have the attribute.
    if (atEnd == nullptr || !drgdm::equalNoCase(name, "KVALITET"))
        return atStart;
    auto* first = as<ZdiIntegerAttribute>(findAttributeIn(atStart, drgdm::names::noyaktighet, 0));
    auto* last = as<ZdiIntegerAttribute>(findAttributeIn(atEnd, drgdm::names::noyaktighet, 0));
    // From here on the answer is the accuracy member inside the group, not the group. If one end
    // lacks it, the other end's member is returned; if both lack it, the result is null.
    if (first == nullptr)
        return last;
    if (last == nullptr)
        return first;
    // The larger figure wins and a tie goes to the end: 20 against 50 gives the 50.
    return first->getValue() > last->getValue() ? first : last;
}

// More than a test: an attribute without a type is reported as unknown, while one with a type is
// cleaned of unknown content on the way and reported as known. Call it only where changing the
// attribute is acceptable.
bool DRGdmAttribute::isUnknownAttribute(ZdiAttribute* attribute)
{
    if (attribute == nullptr || attribute->getAttributeType() == nullptr)
        return true;
    if (auto* list = as<ZdiListAttribute>(attribute)) {
        // The first element stands for the whole list: if it is unknown, all elements go. The
        // emptied list itself stays in its container, because the answer is still false.
        if (list->numAttributes() > 0 && isUnknownAttribute(list->getAttribute(0)))
            list->clearAttributes();
    } else if (auto* record = as<ZdiStructAttribute>(attribute)) {
        // The index moves on only when the member is kept, since a removal shifts the next member
        // into the same place. Members that are composites are cleaned by the same call.
        for (int i = 0; i < record->numAttributes();) {
            if (isUnknownAttribute(record->getAttribute(static_cast<std::uint32_t>(i))))
                record->removeAttribute(static_cast<std::uint32_t>(i));
            else
                ++i;
        }
    }
    return false;
}

// Returns the number of attributes removed directly from features, summed over a geodata set and
// the sets within it. Members removed inside lists and structs are not counted. Null gives -1, and
// an object that is neither set nor feature gives 0.
int DRGdmAttribute::deleteUnknownAttributes(ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return -1;
    if (auto* set = as<ZdiGeodataSet>(object)) {
        int sum = 0;
        for (int i = 0; i < set->numComposites(); ++i) {
            const int removed = deleteUnknownAttributes(set->getComposite(static_cast<std::uint32_t>(i)),
                                                        conflicts);
            // Keeps the -1 of a null composite out of the sum.
            if (removed > 0)
                sum += removed;
        }
        return sum;
    }
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr)
        return 0;
    int count = 0;
    for (int i = 0; i < feature->numAttributes();) {
        if (isUnknownAttribute(feature->getAttribute(static_cast<std::uint32_t>(i)))) {
            feature->removeAttribute(static_cast<std::uint32_t>(i));
            ++count;
        } else {
            ++i;
        }
    }
    return count;
}

// Merges source into target according to their kind: lists gain the elements they lack, structs
// are merged member by member, and other attributes go to the merge of single values, which takes
// the target first. The source is only read; what is added to the target is a clone.
bool DRGdmAttribute::mergeAttributeByKind(ZdiAttribute* source, ZdiAttribute* target,
                                          ZdiConflictSet* conflicts)
{
    if (source == nullptr || target == nullptr || conflicts == nullptr)
        return false;
    // Differing kinds are reported as a conflict and not merged. The static_casts below rely on
    // this test, because only the source is checked with as<>.
    if (source->type_code() != target->type_code()) {
        DRGDM::addConflict(45, 1, 0, 0, nullptr, conflicts, getZOZOName(source), source->type_str(),
                           target->type_str());
        return false;
    }
    if (auto* from = as<ZdiListAttribute>(source)) {
        auto* to = static_cast<ZdiListAttribute*>(target);
        for (int i = 0; i < from->numAttributes(); ++i) {
            ZdiSingleAttribute* item = from->getAttribute(static_cast<std::uint32_t>(i));
            if (item == nullptr)
                continue;
            bool present = false;
            // The count is read anew for each source item, so elements added earlier in this merge
            // are compared too. If the source holds the same item twice and the target is empty,
            // the first is added and the second is then compared with it.
            const int n = to->numAttributes();
            for (int j = 0; j < n && !present; ++j)
                present = mergeAttributeValues(item, to->getAttribute(static_cast<std::uint32_t>(j)),
                                               getTypeName(item), 0, 0, conflicts);
            if (!present)
                to->addAttribute(static_cast<ZdiSingleAttribute*>(item->clone()));
        }
        return true;
    }
    if (auto* from = as<ZdiStructAttribute>(source)) {
        auto* to = static_cast<ZdiStructAttribute*>(target);
        bool ok = true;
        for (int i = 0; i < from->numAttributes(); ++i) {
            ZdiAttribute* member = from->getAttribute(static_cast<std::uint32_t>(i));
            if (member == nullptr)
                continue;
            ZdiAttribute* counterpart = mergeAttribute(to, member);
            if (counterpart == nullptr)
                to->addAttribute(static_cast<ZdiAttribute*>(member->clone()));
            else if (ok)
                ok = mergeAttributeByKind(member, counterpart, conflicts);
        }
        return ok;
    }
    return mergeAttributes(target, source, conflicts);
}

// Merges the attributes of one object into a feature: those without a counterpart are cloned onto
// it, the others are merged by kind. After the first failure only the missing ones are still
// added, and nothing already done is undone, so a false answer can leave a partly merged target.
bool DRGdmAttribute::mergeAttributes(ZdiGeoObject* source, ZdiFeature* target,
                                     ZdiConflictSet* conflicts)
{
    if (source == nullptr || target == nullptr || conflicts == nullptr)
        return false;
    bool answer = true;
    for (int i = 0; i < source->numAttributes(); ++i) {
        ZdiAttribute* attribute = source->getAttribute(static_cast<std::uint32_t>(i));
        if (attribute == nullptr)
            continue;
        ZdiAttribute* counterpart = mergeAttribute(target, attribute);
        if (counterpart == nullptr)
            target->addAttribute(static_cast<ZdiAttribute*>(attribute->clone()));
        else if (answer)
            answer = mergeAttributeByKind(attribute, counterpart, conflicts);
    }
    return answer;
}

// Looks on the object itself first and then, for a geodata set, through its metadata objects in
// order; the first hit wins. The members of the set are not searched. The attribute found is
// returned as it is, without cloning.
ZdiAttribute* DRGdmAttribute::getMetadataAttribute(ZdiGeoObject* object, const char* name)
{
    if (object == nullptr || name == nullptr)
        return nullptr;
    // Shared by the object and its metadata objects, so that the extra height lookup for features
    // applies to both.
    auto lookUp = [this, name](ZdiBase* holder) -> ZdiAttribute* {
        if (ZdiAttribute* found = findAttributeIn(holder, name, 0))
            return found;
        if (auto* feature = as<ZdiFeature>(holder)) {
            if (std::string(name) == drgdm::names::hoyde)
                return getHeightAttribute(feature, nullptr);
        }
        return nullptr;
    };
    if (ZdiAttribute* found = lookUp(object))
        return found;
    if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numMetaObjects(); ++i) {
            if (ZdiAttribute* found = lookUp(set->getMetaObject(static_cast<std::uint32_t>(i))))
                return found;
        }
    }
    return nullptr;
}
