// The feature-type filter and the type copying of ZmpGeodataPortalVisitor.
#include <memory>
#include <string_view>
#include <vector>

#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiAttributeTypeGraph.h"
#include "ZdiFeature.h"
#include "ZdiPredicate.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"
#include "ZmpGeodataPortalVisitor.h"

// Joins one equality test per name into a left-leaning chain of ORs and sets it on the query.
// Names "A", "B" and "C" give ((A or B) or C), in the sorted order of the map. The bool of each
// entry is not read, so a name mapped to false takes part as well. An empty map sets a null
// predicate, which replaces whatever the query had.
void ZmpGeodataPortalVisitor::setFeatureTypeFilter(const std::map<std::string, bool>& names,
                                                   ZdiQuery* query) const
{
    if (query == nullptr)
        return;
    ZdiPredicate* where = nullptr;
    for (const auto& entry : names) {
        // The name to match travels as the name of a fresh feature type on the left side of the
        // comparison; the right side stays null. Code that reads the filter back has to look for
        // the name there.
        auto* source = new ZdiFeatureType();
        source->setName(entry.first);
        auto* accessor = new ZdiQueryAttributeType(source, nullptr);
        auto* comparison = new ZdiComparison(ZsQuery::EQ, accessor, nullptr);
        if (where == nullptr)
            where = comparison;
        else
            where = new ZdiBooleanExpression(OR, where, comparison);
    }
    query->setWhere(where);
}

namespace {

// A new type of the source's kind with its links still to be made, or null for a kind
// that is not copied.
std::unique_ptr<ZdiAttributeType> newTypeOfKind(const ZdiAttributeType& type)
{
    // The primitive kinds and the list are told apart by their type string, the struct by its
    // class code. A new kind needs a branch here, or copyAttributeType will not copy it.
    const std::string kind = type.type_str();
    if (kind == "StringAttributeType")
        return std::make_unique<ZdiStringAttributeType>();
    if (kind == "BlobAttributeType")
        return std::make_unique<ZdiBlobAttributeType>();
    if (kind == "CharAttributeType")
        return std::make_unique<ZdiCharAttributeType>();
    if (kind == "IntegerAttributeType")
        return std::make_unique<ZdiIntegerAttributeType>();
    if (kind == "RealAttributeType")
        return std::make_unique<ZdiRealAttributeType>();
    if (kind == "DateAttributeType")
        return std::make_unique<ZdiDateAttributeType>();
    if (kind == "ListAttributeType")
        return std::make_unique<ZdiListAttributeType>();
    if (type.type_code() == ZdiStructAttributeType::classCode)
        return std::make_unique<ZdiStructAttributeType>();
    return nullptr;
}

} // namespace

// Copies a type together with the types below it and registers every finished copy in the
// attribute type registry of copyTypeRegistry. Returns null for a null type or when that registry
// is not there. Nothing is looked up first, so copying the same type twice registers two copies.
ZdiAttributeType* ZmpGeodataPortalVisitor::copyAttributeType(const ZdiAttributeType* type)
{
    if (type == nullptr || copyTypeRegistry == nullptr ||
        copyTypeRegistry->getAttributeTypeRegistry() == nullptr)
        return nullptr;
    // Every copy is ours until all are made; the registry then takes them in the order
    // they were finished, each after the types it holds.
    std::vector<std::unique_ptr<ZdiAttributeType>> made;
    std::vector<ZdiAttributeType*> finished;
    ZdiAttributeTypeCopySteps steps;
    // Makes the bare object only. The vector owns it from here on, and the raw pointer stays valid
    // when the vector grows, because only the unique_ptr moves.
    steps.make = [&made](const ZdiAttributeType& source) -> ZdiAttributeType* {
        std::unique_ptr<ZdiAttributeType> copy = newTypeOfKind(source);
        if (copy == nullptr)
            return nullptr;
        made.push_back(std::move(copy));
        return made.back().get();
    };
    steps.finish = [&finished](const ZdiAttributeType& source, ZdiAttributeType& copy) {
        copy.setName(source.getName());
        copy.setMandatory(source.isMandatory());
        copy.setDescription(source.getDescription());
        finished.push_back(&copy);
        return &copy;
    };
    // Struct members from the last to the first, so the copy holds them in reverse. A
    // struct met again below itself is linked to its copy under way: a registry may hold
    // such rings, and the copy keeps them. A type held twice side by side is copied twice.
    steps.lastFirst = true;
    ZdiAttributeType* copy = copyAttributeTypeGraph(type, steps);

    ZdiAttributeTypeRegistry* registry = copyTypeRegistry->getAttributeTypeRegistry();
    auto& registered = registry->attribute_types();
    // Room is reserved while the copies are still owned here, so a failed allocation at this point
    // frees them and leaves the registry's list as it was.
    registered.reserve(registered.size() + finished.size());
    for (ZdiAttributeType* done : finished)
        registry->addAttributeType(done);
    // Ownership is given up only after every type has been added. Without the release, the vector
    // would delete the registered types on return.
    for (auto& owned : made)
        owned.release();
    return copy;
}

// Clones the six simple kinds and rebuilds a struct member by member through recursion; any other
// kind gives null. Each level then gets its own copied type from copyAttributeType, so a struct
// with two members registers types for the members and for itself.
ZdiAttribute* ZmpGeodataPortalVisitor::copyAttribute(const ZdiAttribute* attribute)
{
    if (attribute == nullptr)
        return nullptr;
    static constexpr std::string_view cloned[] = {"StringAttribute",  "BlobAttribute",
                                                  "CharAttribute",    "IntegerAttribute",
                                                  "RealAttribute",    "DateAttribute"};
    const std::string kind = attribute->type_str();
    ZdiAttribute* copy = nullptr;
    for (std::string_view name : cloned)
        if (kind == name)
            copy = static_cast<ZdiAttribute*>(attribute->clone());
    if (copy == nullptr) {
        if (attribute->type_code() != ZdiStructAttribute::classCode)
            return nullptr;
        const auto* source = static_cast<const ZdiStructAttribute*>(attribute);
        auto* structure = new ZdiStructAttribute();
        // Runs from the last member to the first, the same direction that copyAttributeType uses
        // for the members of struct types.
        for (int i = source->numAttributes() - 1; i >= 0; --i)
            structure->addAttribute(
                copyAttribute(source->getAttribute(static_cast<std::uint32_t>(i))));
        copy = structure;
    }
    copy->setAttributeType(copyAttributeType(attribute->getAttributeType()));
    return copy;
}

// Builds a new feature holding copies of the object's attributes, taken from the last to the
// first. Nothing else of the object is carried over. A null object gives an empty feature, not
// null.
ZdiFeature* ZmpGeodataPortalVisitor::copyFeatureAttributes(const ZdiGeoObject* object)
{
    auto* feature = new ZdiFeature();
    if (object != nullptr)
        for (int i = object->numAttributes() - 1; i >= 0; --i)
            feature->addAttribute(copyAttribute(object->getAttribute(static_cast<std::uint32_t>(i))));
    return feature;
}

// Clones the feature type for its own data, then swaps the shared attribute and spatial types for
// registered copies. Spatial types are added from last to first, attribute types in source order.
ZdiFeatureType* ZmpGeodataPortalVisitor::copyFeatureType(const ZdiFeatureType* type)
{
    if (type == nullptr)
        return nullptr;
    ZdiFeatureType* copy = type->clone();
    // The clone shares the source's types; detach them before putting copies in.
    for (int i = copy->numAttributeTypes() - 1; i >= 0; --i)
        copy->removeAttributeType(static_cast<std::uint32_t>(i));
    copy->clearSpatialTypes();
    // Both loops read from the source type, since the copy's own lists have just been emptied.
    for (int i = type->numSpatialTypes() - 1; i >= 0; --i)
        copy->addSpatialType(copySpatialPropertyType(type->getSpatialType(static_cast<std::uint32_t>(i))));
    for (int i = 0; i < type->numAttributeTypes(); ++i)
        copy->addAttributeType(copyAttributeType(type->getAttributeType(static_cast<std::uint32_t>(i))));
    return copy;
}

// Copies just the surface type and just its name, and registers the copy. Null, another kind of
// spatial type or a missing registry gives null.
ZdiSpatialPropertyType*
ZmpGeodataPortalVisitor::copySpatialPropertyType(const ZdiSpatialPropertyType* type)
{
    if (type == nullptr || type->type_str() != "GeometrySurfaceType" ||
        copyTypeRegistry == nullptr || copyTypeRegistry->getSpatialPropertyTypeRegistry() == nullptr)
        return nullptr;
    auto* copy = new ZdiGeometrySurfaceType();
    copy->setName(type->getName());
    copyTypeRegistry->getSpatialPropertyTypeRegistry()->addSpatialPropertyType(copy);
    return copy;
}
