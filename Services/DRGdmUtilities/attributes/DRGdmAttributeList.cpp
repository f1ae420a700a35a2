// Attribute lists and filters: the attributes of an object flattened into path names,
// filtering by path names, the height attribute made from the first position, lock keys
// and the ZOZO version of a geodata set.
#include "DRGdmAttribute.h"

#include <functional>
#include <memory>
#include <set>

#include "DRGdmModel.h"
#include "DRGdmZozoNames.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiTypeRegistry.h"

using drgdm::as;
using drgdm::is;

namespace {

using Visit = std::function<void(const std::string&, ZdiAttribute*)>;

// Walks an attribute depth first, a container before its members. With lists visible
// (and the separator "$") list items are named by "#", their index and "#"; otherwise a
// list adds nothing to the path.
void walk(DRGdmAttribute& access, ZdiAttribute* attribute, const std::string& prefix,
          bool leavesOnly, char separator, bool listsVisible, const Visit& visit)
{
    if (attribute == nullptr)
        return;
    const std::string path = prefix + access.getZOZOName(attribute);
    if (auto* record = as<ZdiStructAttribute>(attribute)) {
        if (!leavesOnly)
            visit(path, attribute);
        for (int i = 0; i < record->numAttributes(); ++i)
            walk(access, record->getAttribute(static_cast<std::uint32_t>(i)), path + separator,
                 leavesOnly, separator, listsVisible, visit);
        return;
    }
    if (auto* list = as<ZdiListAttribute>(attribute)) {
        if (listsVisible) {
            if (!leavesOnly)
                visit(path, attribute);
            for (int i = 0; i < list->numAttributes(); ++i)
                walk(access, list->getAttribute(static_cast<std::uint32_t>(i)),
                     path + "#" + std::to_string(i) + "#", leavesOnly, separator, listsVisible, visit);
        } else {
            if (!leavesOnly)
                visit(prefix, attribute);
            for (int i = 0; i < list->numAttributes(); ++i)
                walk(access, list->getAttribute(static_cast<std::uint32_t>(i)), prefix, leavesOnly,
                     separator, listsVisible, visit);
        }
        return;
    }
    visit(path, attribute);
}

void walkObject(DRGdmAttribute& access, ZdiGeoObject* object, bool leavesOnly, char separator,
                bool listsVisible, const Visit& visit)
{
    const drgdm::Holder holder = drgdm::Holder::ofGeoObject(object);
    for (int i = 0; i < holder.size(); ++i)
        walk(access, holder.get(i), "", leavesOnly, separator, listsVisible, visit);
}

} // namespace

int DRGdmAttribute::getAttributesAsList(ZdiGeoObject* object, bool leavesOnly, char separator,
                                        PathList& out, ZdiConflictSet* /*conflicts*/)
{
    walkObject(*this, object, leavesOnly, separator, separator == '$',
               [&out](const std::string& path, ZdiAttribute* attribute) {
                   out.emplace_back(path, attribute);
               });
    return static_cast<int>(out.size());
}

int DRGdmAttribute::getAttributesAsMap(ZdiGeoObject* object, PathMap& out,
                                       ZdiConflictSet* /*conflicts*/)
{
    if (object == nullptr)
        return 0;
    walkObject(*this, object, true, '.', false,
               [&out](const std::string& path, ZdiAttribute* attribute) {
                   out.emplace(path, attribute);
               });
    return static_cast<int>(out.size());
}

int DRGdmAttribute::getAttributesAsMultimap(ZdiGeoObject* object, PathMultimap& out,
                                            ZdiConflictSet* /*conflicts*/)
{
    walkObject(*this, object, true, '$', false,
               [&out](const std::string& path, ZdiAttribute* attribute) {
                   out.emplace(path, attribute);
               });
    return static_cast<int>(out.size());
}

namespace {

// Keep mode of the filter: whether an attribute is to go, removing what goes inside it.
bool removable(DRGdmAttribute& access, ZdiAttribute* attribute, const std::string& prefix,
               const std::set<std::string>& names, char separator)
{
    if (attribute == nullptr)
        return true;
    if (auto* list = as<ZdiListAttribute>(attribute)) {
        for (int i = 0; i < list->numAttributes();) {
            if (removable(access, list->getAttribute(static_cast<std::uint32_t>(i)), prefix, names,
                          separator))
                list->removeAttribute(static_cast<std::uint32_t>(i));
            else
                ++i;
        }
        return list->numAttributes() == 0;
    }
    const std::string path = prefix + access.getZOZOName(attribute);
    if (names.count(path) > 0)
        return false;
    if (auto* record = as<ZdiStructAttribute>(attribute)) {
        for (int i = 0; i < record->numAttributes();) {
            if (removable(access, record->getAttribute(static_cast<std::uint32_t>(i)),
                          path + separator, names, separator))
                record->removeAttribute(static_cast<std::uint32_t>(i));
            else
                ++i;
        }
        return record->numAttributes() == 0;
    }
    return true;
}

} // namespace

void DRGdmAttribute::attributeFilter(bool remove, ZdiGeoObject* object,
                                     const std::vector<std::string>& names,
                                     ZdiConflictSet* /*conflicts*/)
{
    if (object == nullptr)
        return;
    drgdm::Holder holder = drgdm::Holder::ofGeoObject(object);
    if (remove) {
        for (const std::string& name : names) {
            for (int i = 0; i < holder.size(); ++i) {
                const DeleteOutcome outcome = deleteAttribute(holder.get(i), name.c_str(), 0);
                if (outcome.remove)
                    holder.remove(i);
                if (outcome.remove || outcome.done)
                    break;
            }
        }
        return;
    }
    const std::set<std::string> kept(names.begin(), names.end());
    char separator = '.';
    for (const std::string& name : kept) {
        if (name.find('$') != std::string::npos)
            separator = '$';
    }
    for (int i = 0; i < holder.size();) {
        if (removable(*this, holder.get(i), "", kept, separator))
            holder.remove(i);
        else
            ++i;
    }
}

namespace {

// The first position of a feature's first spatial (a polyline curve or a single point).
ZdiPosition* firstPosition(ZdiFeature* feature)
{
    if (feature == nullptr || feature->numSpatials() == 0)
        return nullptr;
    ZdiSpatialPropertyObject* spatial = feature->getSpatial(0);
    if (auto* segment = as<ZdiCurveSegment>(spatial)) {
        auto* line = as<ZdiPolyline>(segment->getShape());
        return line != nullptr && line->numPositions() > 0 ? line->getPosition(0) : nullptr;
    }
    if (auto* point = as<ZdiSinglePoint>(spatial))
        return point->getPosition();
    return nullptr;
}

} // namespace

ZdiRealAttribute* DRGdmAttribute::getHeightAttribute(ZdiFeature* feature, ZdiConflictSet* conflicts)
{
    if (feature == nullptr || feature->numSpatials() == 0)
        return nullptr;
    for (int i = 0; i < feature->numAttributes(); ++i) {
        ZdiAttribute* attribute = feature->getAttribute(static_cast<std::uint32_t>(i));
        if (getZOZOName(attribute) == drgdm::names::hoyde)
            return as<ZdiRealAttribute>(attribute);
    }
    ZdiPosition* position = firstPosition(feature);
    if (!drgdm::isPosition3D(position))
        return nullptr;
    ZdiConflictSet own;
    ZdiAttribute* stored =
        setAttributeTo(feature, drgdm::featureTypeOf(feature), drgdm::names::hoyde,
                       new ZdiRealAttribute("", nullptr, drgdm::heightOf(position)), 0,
                       conflicts != nullptr ? conflicts : &own);
    // The attribute just made is the answer, so that the first call and every later one
    // see the same height.
    return as<ZdiRealAttribute>(stored);
}

double DRGdmAttribute::getHeightOfFirstPosition(ZdiFeature* feature)
{
    return drgdm::heightOf(firstPosition(feature));
}

namespace {

// The first integer attribute named exactly UnLockKey of a feature.
ZdiIntegerAttribute* lockKeyOf(DRGdmAttribute& access, ZdiFeature* feature)
{
    for (int i = 0; i < feature->numAttributes(); ++i) {
        ZdiAttribute* attribute = feature->getAttribute(static_cast<std::uint32_t>(i));
        if (auto* key = as<ZdiIntegerAttribute>(attribute)) {
            if (access.getZOZOName(key) == "UnLockKey")
                return key;
        }
    }
    return nullptr;
}

} // namespace

bool DRGdmAttribute::getLockKey(ZdiGeodataSet* set, int& key, int kind)
{
    key = 0;
    if (set == nullptr)
        return false;
    for (int i = 0; i < set->numMetaObjects(); ++i) {
        auto* meta = as<ZdiFeature>(set->getMetaObject(static_cast<std::uint32_t>(i)));
        if (meta == nullptr)
            continue;
        if (ZdiIntegerAttribute* found = lockKeyOf(*this, meta)) {
            key = found->getValue();
            if ((kind == 1 && key > 0) || (kind == 0 && key < -1))
                return true;
        }
    }
    return false;
}

bool DRGdmAttribute::getFeatureLockKey(ZdiFeature* feature, int& key)
{
    if (feature == nullptr)
        return false;
    for (int i = 0; i < feature->numMetaObjects(); ++i) {
        auto* meta = as<ZdiFeature>(feature->getMetaObject(static_cast<std::uint32_t>(i)));
        if (meta == nullptr)
            continue;
        if (ZdiIntegerAttribute* found = lockKeyOf(*this, meta)) {
            key = found->getValue();
            return true;
        }
    }
    return false;
}

int DRGdmAttribute::getZozoVersion(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return 0;
    if (auto* text = as<ZdiStringAttribute>(findAttributeIn(set, "ZOZO-VERSJON", 0))) {
        const std::string value = text->getValue();
        int version = 0;
        for (std::size_t i = 0; i < value.size() && value[i] >= '0' && value[i] <= '9' &&
                                version < 100000000;
             ++i)
            version = version * 10 + (value[i] - '0');
        if (version != 0)
            return version;
    }
    return set->getTypeRegistry() != nullptr ? set->getTypeRegistry()->getMajor() : 0;
}
