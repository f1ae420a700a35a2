/*
 * Hands each exported attribute call to a DRGdmAttribute built on the stack for that call, so
 * nothing is kept here between calls. Some entries answer null input themselves, with null, an
 * empty list or no action; the others pass their arguments on unchecked and leave the outcome to
 * the worker. Overloads sharing an exported name may lead to differently named worker methods, so
 * a change to one does not carry over to its siblings.
 */
#include "DRGdmAttributeExports.h"

#include "DRGdmAttribute.h"
#include "ZdiFeature.h"
#include "ZdiPosition.h"

namespace DRGDM {

void deleteAttribute(ZdiPosition* position, const char* path, int index)
{
    DRGdmAttribute worker;
    worker.deleteAttributeOfPosition(position, path, index);
}

void deleteAttribute(ZdiGeoObject* object, const char* path, int index)
{
    // A null object or path ends the call here, while the position and spatial overloads leave
    // that case to the worker.
    if (object == nullptr || path == nullptr)
        return;
    DRGdmAttribute worker;
    worker.deleteAttributeOfObject(object, path, index);
}

void deleteAttribute(ZdiSpatialObject* spatial, int positionIndex, const char* path, int index)
{
    DRGdmAttribute worker;
    worker.deleteAttributeOfSpatial(spatial, positionIndex, path, index);
}

void deleteAttribute(ZdiGeoObject* object, ZdiAttribute* attribute)
{
    if (object == nullptr || attribute == nullptr)
        return;
    DRGdmAttribute worker;
    worker.removeAttribute(object, attribute);
}

bool copyAttributes(ZdiPosition* from, ZdiPosition* to, ZdiConflictSet* conflicts)
{
    DRGdmAttribute worker;
    return worker.copyAttributes(from, to, conflicts);
}

bool copyAttributes(ZdiFeature* from, ZdiFeature* to, ZdiConflictSet* conflicts)
{
    DRGdmAttribute worker;
    // The cast picks the worker overload whose source is a ZdiGeoObject; the target still goes on
    // as a feature.
    return worker.copyAttributes(static_cast<ZdiGeoObject*>(from), to, conflicts);
}

ZdiAttribute* copyAttributes(ZdiGeoObject* from, ZdiGeoObject* to, const char* path, ZdiConflictSet* conflicts)
{
    // Null input gives null at once and puts no message in the conflict set.
    if (from == nullptr || to == nullptr || path == nullptr)
        return nullptr;
    DRGdmAttribute worker;
    return worker.copyAttributesTo(from, to, path, conflicts);
}

ZdiAttribute* copyAttribute(ZdiPosition* from, ZdiPosition* to, const char* path, ZdiConflictSet* conflicts)
{
    DRGdmAttribute worker;
    return worker.copyAttribute(from, to, path, conflicts);
}

ZdiAttribute* copyAttribute(ZdiGeoObject* from, ZdiPosition* to, const char* path, ZdiConflictSet* conflicts)
{
    // Only a position with attributes can take one; the worker checks the kind.
    DRGdmAttribute worker;
    // Widening the target to ZdiBase selects the worker overload that accepts a general target.
    return worker.copyAttribute(from, static_cast<ZdiBase*>(to), path, conflicts);
}

bool mergeAttributes(ZdiGeoObject* from, ZdiFeature* to, ZdiConflictSet* conflicts)
{
    DRGdmAttribute worker;
    return worker.mergeAttributes(from, to, conflicts);
}

// The conflict set has no parameter name because it is not used: a failed search shows only in the
// returned pointer.
ZdiAttribute* findAttribute(ZdiAttribute* attribute, const char* path, int index, ZdiConflictSet*)
{
    if (attribute == nullptr || path == nullptr)
        return nullptr;
    DRGdmAttribute worker;
    return worker.findAttribute(attribute, path, index);
}

bool compareAttributes(ZdiFeature* first, ZdiFeature* second, std::list<std::string>& differing, int flags,
                       ZdiConflictSet* conflicts)
{
    DRGdmAttribute worker;
    // The list is not emptied here first, so a caller reusing one hands over its old entries too.
    return worker.compareAttributes(first, second, differing, flags, conflicts);
}

std::vector<std::int32_t> getFeatureCodes(ZdiFeature* feature)
{
    if (feature == nullptr)
        return {};
    DRGdmAttribute worker;
    return worker.getFeatureCodes(feature);
}

bool setFeatureCode(ZdiGeoObject* object, int code, ZdiConflictSet* conflicts)
{
    DRGdmAttribute worker;
    return worker.setFeatureCode(object, code, conflicts);
}

bool setFeatureCode(ZdiGeoObject* object, int code, const char* name, bool add, ZdiConflictSet* conflicts)
{
    DRGdmAttribute worker;
    // This form has its own worker method; it is not the shorter overload with extra defaults.
    return worker.setFeatureCodeAndType(object, code, name, add, conflicts);
}

bool setKP(ZdiFeature* feature, int positionIndex, int value)
{
    DRGdmAttribute worker;
    return worker.setKP(feature, positionIndex, value);
}

std::string getName(const ZdiAttribute* attribute)
{
    DRGdmAttribute worker;
    return worker.getTypeName(attribute);
}

std::string getZOZOName(const ZdiAttribute* attribute)
{
    DRGdmAttribute worker;
    return worker.getZOZOName(attribute);
}

std::string getName(ZdiFeature* feature)
{
    DRGdmAttribute worker;
    return worker.getFeatureName(feature);
}

} // namespace DRGDM
