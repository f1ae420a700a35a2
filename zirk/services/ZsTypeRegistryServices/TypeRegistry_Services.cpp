/*
 * Implements the services interface mostly by delegation: cloning goes to cloneContext, building a
 * registry from a geodata set to cloner, and searches and listings to lookup. Copying a registry
 * and searching the feature-type group tree are done here. Only the clone operations depend on
 * call order, because cloneContext remembers earlier clones and uses them to resolve references in
 * later ones. The object begins in GetServiceInterface and ends in release().
 */
#include "TypeRegistry_Services.h"

#include "DRGdmTyperegistry.h"
#include "TypeIdentity.h"
#include "TypeRegistry_Services_Impl.h"
#include "ZdiConflict.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiTypeRegistry.h"

// Virtual, so that the delete in release() also runs the destructor of a class derived from the
// implementation.
TypeRegistry_Services::~TypeRegistry_Services() = default;

// C linkage keeps the exported name unmangled, so a client can find it in the library by its plain
// name. Plain new throws when memory runs out, so a null return does not occur. The caller must
// end the object with release(), as the interface's destructor is protected.
extern "C" TypeRegistry_Services* GetServiceInterface(int)
{
    return new TypeRegistry_Services_Impl();
}

TypeRegistry_Services_Impl::TypeRegistry_Services_Impl() = default;

TypeRegistry_Services_Impl::~TypeRegistry_Services_Impl() = default;

void TypeRegistry_Services_Impl::release()
{
    // The object must have come from new, as in GetServiceInterface. No member may be touched
    // after this line, and the caller's pointer is dead, so release() may be called only once.
    delete this;
}

// Starts a new set of remembered clones. Call it before cloning single types that should refer to
// the clones of this registry; calling it again makes later single clones follow the newer copy.
ZdiComposedTypeRegistry* TypeRegistry_Services_Impl::cloneTypeRegistry(ZdiComposedTypeRegistry* source,
                                                                      int& status)
{
    return cloneContext.cloneTypeRegistry(source, status);
}

// Overwrites the target in three steps: the descriptive fields, a fresh feature type registry with
// a copy of the group tree, and then the worker's filling of the types. A refused call returns
// before the first setter, so the target stays as it was.
ZdiConflictSet* TypeRegistry_Services_Impl::copyTypeRegistry(ZdiComposedTypeRegistry* target,
                                                             ZdiComposedTypeRegistry* source)
{
    // Copying a registry into itself would delete what is being read.
    if (target == nullptr || source == nullptr || target == source)
        return nullptr;
    // A local worker starts afresh for each copy, so nothing carries over from one call to the
    // next, unlike with cloneContext.
    zsTypeRegistryCopy::DRGdmTyperegistry worker;
    target->setName(source->getName());
    target->setMajor(source->getMajor());
    target->setMinor(source->getMinor());
    target->setStandard(source->getStandard());
    target->setVersion(source->getVersion());
    // Drops the target's old content before the new is built. Pointers a caller still holds to
    // types in these registries must not be used afterwards.
    target->setAttributeTypeRegistry(nullptr);
    target->setFeatureTypeRegistry(nullptr);
    target->setSpatialPropertyTypeRegistry(nullptr);

    const ZdiFeatureTypeRegistry* sourceFeatures = source->getFeatureTypeRegistry();
    // The target gets a feature type registry in either case. If the source has none, the new one
    // takes the name and numbers of the source registry itself: a source "A" with major 2 and
    // minor 1 gives a feature type registry "A" with 2 and 1.
    ZdiFeatureTypeRegistry* features =
        sourceFeatures != nullptr
            ? new ZdiFeatureTypeRegistry(sourceFeatures->getName(), sourceFeatures->getMajor(),
                                         sourceFeatures->getMinor(), nullptr)
            : new ZdiFeatureTypeRegistry(source->getName(), source->getMajor(), source->getMinor(),
                                         nullptr);
    // Handed to the target before the group tree is cloned, so the target already holds it if a
    // later step throws. The local pointer stays usable for setting the group.
    target->setFeatureTypeRegistry(features);
    if (sourceFeatures != nullptr) {
        // The group tree is optional; without one the worker runs on a feature type registry that
        // has no group.
        if (const ZdiFeatureTypeGroup* group = sourceFeatures->getFeatureTypeGroup()) {
            auto* clone = static_cast<ZdiFeatureTypeGroup*>(group->clone());
            // Identities are carried over in a step of their own after clone(), while both trees
            // still have the same shape.
            copyGroupIdentities(*group, *clone);
            features->setFeatureTypeGroup(clone);
        }
    }
    // Without "=" the option text switches nothing on.
    return worker.cloneComposedTypeRegistry("CopyAllDefaultTypes", target, source);
}

// The set's objects refer to types in the returned registry, so it must outlive them. Status 2
// comes with a registry, so test the pointer and not just the status to learn whether there is one
// to own.
ZdiComposedTypeRegistry* TypeRegistry_Services_Impl::typeRegistryFromGeodataSet(
    ZdiGeodataSet* set, int& status, bool copyDefaultAttributeTypes)
{
    return cloner.typeRegistryFromGeodataSet(set, status, copyDefaultAttributeTypes);
}

// With a null target the clone is in no registry and belongs to the caller.
ZdiFeatureType* TypeRegistry_Services_Impl::cloneFeatureType(ZdiFeatureType* source,
                                                            ZdiFeatureTypeRegistry* target,
                                                            bool keepIdentity)
{
    return cloneContext.cloneFeatureType(source, target, keepIdentity);
}

ZdiSpatialPropertyType* TypeRegistry_Services_Impl::cloneSpatialPropertyType(
    ZdiSpatialPropertyType* source, ZdiSpatialPropertyTypeRegistry* target, bool keepIdentity)
{
    return cloneContext.cloneSpatialPropertyType(source, target, keepIdentity);
}

// Clone attribute types before the spatial and feature types that use them. A user cloned first
// gets fresh copies of its attribute types, which are in no registry and which the caller must
// then look after.
ZdiAttributeType* TypeRegistry_Services_Impl::cloneAttributeType(ZdiAttributeType* source,
                                                                ZdiAttributeTypeRegistry* target,
                                                                bool asDefault, bool keepIdentity)
{
    return cloneContext.cloneAttributeType(source, target, asDefault, keepIdentity);
}

// The parent is passed by reference because a null one can be replaced: cloning a composed group
// into a null parent leaves the new group there, owned by the caller.
void TypeRegistry_Services_Impl::cloneFeatureTypeGroup(ZdiFeatureTypeGroup* source,
                                                       ZdiComposedFeatureTypeGroup*& parent,
                                                       bool keepIdentity)
{
    cloneContext.cloneFeatureTypeGroup(source, parent, keepIdentity, nullptr);
}

// From here to findAttributeById each operation passes its arguments to lookup unchanged. Null
// containers are dealt with there, so no checks are needed here.
int TypeRegistry_Services_Impl::numPrimitiveAttributeTypes(ZdiSpatialObjectType* type)
{
    return lookup.numPrimitiveAttributeTypes(type);
}

// Appends, so results for several sought objects can be gathered in one vector; clear it between
// unrelated searches.
void TypeRegistry_Services_Impl::getFeatureTypesWithSpatialType(ZdiComposedTypeRegistry* registry,
                                                                ZdiPersistentObject* sought,
                                                                TypeList& list)
{
    lookup.getFeatureTypesWithSpatialType(registry, sought, list);
}

void TypeRegistry_Services_Impl::getTypesUsingAttributeType(ZdiComposedTypeRegistry* registry,
                                                            ZdiAttributeType* sought, TypeList& list)
{
    lookup.getTypesUsingAttributeType(registry, sought, list);
}

void TypeRegistry_Services_Impl::getStructTypesUsingAttributeType(ZdiAttributeType* sought,
                                                                  ZdiStructAttributeType* structType,
                                                                  TypeList& list)
{
    lookup.getStructTypesUsingAttributeType(sought, structType, list);
}

// createFeature asks lookup directly, so overriding this operation does not change which feature
// type it finds.
ZdiFeatureType* TypeRegistry_Services_Impl::findFeatureTypeById(std::int64_t id,
                                                               ZdiFeatureTypeRegistry* registry)
{
    return lookup.findFeatureTypeById(id, registry);
}

// Two names that differ only in ASCII case count as the same here; search by id to tell such types
// apart.
ZdiFeatureType* TypeRegistry_Services_Impl::findFeatureTypeByName(const std::string& name,
                                                                 ZdiFeatureTypeRegistry* registry)
{
    return lookup.findFeatureTypeByName(name, registry);
}

ZdiSpatialPropertyType* TypeRegistry_Services_Impl::findSpatialPropertyTypeByName(
    const std::string& name, ZdiSpatialPropertyTypeRegistry* registry)
{
    return lookup.findSpatialPropertyTypeByName(name, registry);
}

ZdiSpatialPropertyType* TypeRegistry_Services_Impl::findSpatialPropertyTypeById(
    std::int64_t id, ZdiSpatialPropertyTypeRegistry* registry)
{
    return lookup.findSpatialPropertyTypeById(id, registry);
}

ZdiSpatialPropertyType* TypeRegistry_Services_Impl::findSpatialTypeInFeatureType(
    const std::string& name, ZdiFeatureType* featureType)
{
    return lookup.findSpatialTypeInFeatureType(name, featureType);
}

// When two feature types have a spatial type of the same name, the one from the earlier feature
// type is found. Use findSpatialTypeInFeatureType to search a particular one.
ZdiSpatialPropertyType* TypeRegistry_Services_Impl::findSpatialTypeByName(
    const std::string& name, ZdiFeatureTypeRegistry* registry)
{
    return lookup.findSpatialTypeByName(name, registry);
}

// Verification calls this through the virtual table, so an override changes which types it reports
// as Missing1 or Missing2.
ZdiAttributeType* TypeRegistry_Services_Impl::findDefaultAttributeTypeById(
    std::int64_t id, ZdiAttributeTypeRegistry* registry)
{
    return lookup.findDefaultAttributeTypeById(id, registry);
}

ZdiAttributeType* TypeRegistry_Services_Impl::findDefaultAttributeTypeByName(
    const std::string& name, ZdiAttributeTypeRegistry* registry)
{
    return lookup.findDefaultAttributeTypeByName(name, registry);
}

// The search goes one level into a struct: a member of a struct in the type is found, but a member
// of a struct nested inside that one is not.
ZdiAttributeType* TypeRegistry_Services_Impl::findAttributeTypeInTypeById(std::int64_t id,
                                                                         ZdiSpatialObjectType* type)
{
    return lookup.findAttributeTypeInTypeById(id, type);
}

ZdiAttributeType* TypeRegistry_Services_Impl::findAttributeTypeInTypeByName(const std::string& name,
                                                                           ZdiSpatialObjectType* type)
{
    return lookup.findAttributeTypeInTypeByName(name, type);
}

// Verification calls this virtually as well, and takes a result at another address for a
// duplicate. An override must therefore return the registered object.
ZdiAttributeType* TypeRegistry_Services_Impl::findAttributeTypeById(std::int64_t id,
                                                                   ZdiAttributeTypeRegistry* registry)
{
    return lookup.findAttributeTypeById(id, registry);
}

ZdiAttributeType* TypeRegistry_Services_Impl::findAttributeTypeByName(
    const std::string& name, ZdiAttributeTypeRegistry* registry)
{
    return lookup.findAttributeTypeByName(name, registry);
}

ZdiStructAttributeType* TypeRegistry_Services_Impl::findStructAttributeTypeById(
    std::int64_t id, ZdiAttributeTypeRegistry* registry)
{
    return lookup.findStructAttributeTypeById(id, registry);
}

ZdiAttributeType* TypeRegistry_Services_Impl::findMemberAttributeTypeByName(
    const std::string& name, ZdiStructAttributeType* structType)
{
    return lookup.findMemberAttributeTypeByName(name, structType);
}

ZdiAttributeType* TypeRegistry_Services_Impl::findMemberAttributeTypeById(
    std::int64_t id, ZdiStructAttributeType* structType)
{
    return lookup.findMemberAttributeTypeById(id, structType);
}

int TypeRegistry_Services_Impl::getPrimitiveListAttributeTypes(ZdiSpatialObjectType* type,
                                                               AttributeTypeList& list)
{
    return lookup.getPrimitiveListAttributeTypes(type, list);
}

int TypeRegistry_Services_Impl::getStructListAttributeTypes(ZdiSpatialObjectType* type,
                                                            AttributeTypeList& list)
{
    return lookup.getStructListAttributeTypes(type, list);
}

int TypeRegistry_Services_Impl::getStructMemberAttributeTypes(ZdiStructAttributeType* structType,
                                                              AttributeTypeList& list)
{
    return lookup.getStructMemberAttributeTypes(structType, list);
}

int TypeRegistry_Services_Impl::getStructAttributeTypes(ZdiSpatialObjectType* type,
                                                        AttributeTypeList& list)
{
    return lookup.getStructAttributeTypes(type, list);
}

int TypeRegistry_Services_Impl::getPrimitiveMemberAttributeTypes(ZdiStructAttributeType* structType,
                                                                 AttributeTypeList& list)
{
    return lookup.getPrimitiveMemberAttributeTypes(structType, list);
}

// Replaces the list's content. createFeature takes its attribute types from the same lookup call,
// not through this operation.
int TypeRegistry_Services_Impl::getPrimitiveAttributeTypes(ZdiSpatialObjectType* type,
                                                           AttributeTypeList& list)
{
    return lookup.getPrimitiveAttributeTypes(type, list);
}

// The order of the attributes matters. With attribute types 3, a struct and 5 in that order,
// looking for 5 gives null, because the search ends at the struct.
ZdiAttribute* TypeRegistry_Services_Impl::findAttributeById(std::int64_t id, ZdiGeoObject* object)
{
    return lookup.findAttributeById(id, object);
}

// Both group searches recurse through the interface, so that an override takes part.
ZdiFeatureTypeGroup* TypeRegistry_Services_Impl::findFeatureTypeGroupByName(
    const std::string& name, ZdiComposedFeatureTypeGroup* group)
{
    if (group == nullptr)
        return nullptr;
    // Only sub-groups are compared, so the group passed in is not found by its own name.
    for (ZdiFeatureTypeGroup* sub : group->feature_type_groups()) {
        if (sub == nullptr)
            continue;
        // A sub-group's own name is tested before its content. If sub-group A holds an X and a
        // second X follows A, the X inside A is returned.
        if (equalNoCaseAscii(sub->getName(), name))
            return sub;
        // The type code is checked first because the static_cast below is valid only for a
        // composed group. Other kinds are not descended into.
        if (sub->type_code() == ZdiComposedFeatureTypeGroup::classCode)
            if (ZdiFeatureTypeGroup* found =
                    findFeatureTypeGroupByName(name, static_cast<ZdiComposedFeatureTypeGroup*>(sub)))
                return found;
    }
    // Reached only when no group at any depth matched; in a recursive call the caller then goes on
    // with its next sub-group.
    return nullptr;
}

// Visits groups in the same order as the search by name and likewise leaves out the group passed
// in. The recursion needs the groups to form a tree.
ZdiFeatureTypeGroup* TypeRegistry_Services_Impl::findFeatureTypeGroupById(
    std::int64_t id, ZdiComposedFeatureTypeGroup* group)
{
    if (group == nullptr)
        return nullptr;
    for (ZdiFeatureTypeGroup* sub : group->feature_type_groups()) {
        if (sub == nullptr)
            continue;
        // No id is ruled out beforehand: zero and negative ids are compared like others, unlike in
        // findSpatialPropertyTypeById. If two groups share an id, the first one met is returned.
        if (sub->getPersistentID() == id)
            return sub;
        if (sub->type_code() == ZdiComposedFeatureTypeGroup::classCode)
            if (ZdiFeatureTypeGroup* found =
                    findFeatureTypeGroupById(id, static_cast<ZdiComposedFeatureTypeGroup*>(sub)))
                return found;
    }
    return nullptr;
}
