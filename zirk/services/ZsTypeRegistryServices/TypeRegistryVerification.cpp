// Verification of a type registry and features with default attribute values.
#include <memory>
#include <set>
#include <vector>

#include "TypeRegistry_Services_Impl.h"
#include "ZdiAttributeType.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiStructMembers.h"
#include "ZdiTypeRegistry.h"

namespace {

// Each caller holds the struct in a unique_ptr, so a group that ends up empty is freed when
// verification returns.
std::unique_ptr<ZdiStructAttributeType> group(const char* name, const char* description)
{
    return std::make_unique<ZdiStructAttributeType>(name, "", description, false, 0, 0);
}

} // namespace

// Looks up each primitive attribute type used by the feature types by its id and sorts those that
// are not the registered object into three groups. The verified registry is only read.
ZdiComposedTypeRegistry* TypeRegistry_Services_Impl::verifyTypeRegistry(ZdiComposedTypeRegistry* registry)
{
    auto report = std::make_unique<ZdiComposedTypeRegistry>();
    auto root = group("Verified typeregistry results", "");
    auto duplicates = group("Duplicates", "Attributes with same pid, different memory-adress");
    auto missing1 =
        group("Missing1", "Attributes missing in the AttributeList, but exist in defaultAttributeList");
    auto missing2 = group("Missing2", "Attributes missing in both AttributeList and DefaultAttributeList");

    ZdiFeatureTypeRegistry* features = registry ? registry->getFeatureTypeRegistry() : nullptr;
    ZdiAttributeTypeRegistry* attributes = registry ? registry->getAttributeTypeRegistry() : nullptr;
    // Without both registries nothing is tested, yet the caller still gets a report, whose root
    // struct has no groups.
    if (features != nullptr && attributes != nullptr) {
        const auto test = [&](ZdiAttributeType* type) {
            ZdiAttributeType* found = findAttributeTypeById(type->getPersistentID(), attributes);
            // Identity is judged by address, not by content: only the registered object itself
            // passes.
            if (found == type)
                return;
            // If a feature type uses one object with id 7 and the registry lists another with id
            // 7, the used one is a duplicate. If id 7 is found only among the defaults it goes to
            // missing1, and if in neither list, to missing2.
            if (found != nullptr)
                duplicates->addAttributeType(type);
            else if (findDefaultAttributeTypeById(type->getPersistentID(), attributes) != nullptr)
                missing1->addAttributeType(type);
            else
                missing2->addAttributeType(type);
        };
        // Structs are walked to any depth; one met again inside itself is not re-entered.
        const auto walk = [&](ZdiAttributeType* type) {
            if (type == nullptr)
                return;
            if (TypeRegistryLookup::isPrimitive(type)) {
                test(type);
                return;
            }
            forEachPrimitiveMember(TypeRegistryLookup::asStruct(type),
                                   [&](ZdiStructAttributeType*, ZdiAttributeType* member) { test(member); });
        };
        for (int i = 0, n = features->numFeatureTypes(); i < n; ++i) {
            ZdiFeatureType* type = features->getFeatureType(static_cast<std::uint32_t>(i));
            if (type == nullptr)
                continue;
            // A type shared by two feature types is tested once for each of them.
            const std::vector<ZdiAttributeType*> types = type->attribute_types();
            for (ZdiAttributeType* attributeType : types)
                walk(attributeType);
        }
    }

    auto reportAttributes = std::make_unique<ZdiAttributeTypeRegistry>();
    // The groups are kept by the report's registry as default types too, so that they
    // are freed with it; empty groups are not kept.
    for (auto* found : {&duplicates, &missing1, &missing2}) {
        if ((*found)->numAttributeTypes() == 0)
            continue;
        // The root must get the pointer first, because release() on the next line leaves the
        // unique_ptr null.
        root->addAttributeType(found->get());
        reportAttributes->addDefaultAttributeType(found->release());
    }
    // The root is the only type added to the ordinary list; the groups are reached through it or
    // through the defaults.
    reportAttributes->addAttributeType(root.release());
    report->setAttributeTypeRegistry(reportAttributes.release());
    return report.release();
}

// The new feature belongs to the caller. A primitive type that addDefaultAttribute turns down gets
// no attribute, and the feature is still returned.
ZdiFeature* TypeRegistry_Services_Impl::createFeature(std::int64_t featureTypeId,
                                                      ZdiComposedTypeRegistry* registry)
{
    if (registry == nullptr || registry->getFeatureTypeRegistry() == nullptr)
        return nullptr;
    ZdiFeatureType* type = lookup.findFeatureTypeById(featureTypeId, registry->getFeatureTypeRegistry());
    if (type == nullptr)
        return nullptr;
    // Held by a unique_ptr until the attributes are in place, so an exception on the way frees the
    // half-built feature.
    auto feature = std::make_unique<ZdiFeature>(type);
    AttributeTypeList primitives;
    lookup.getPrimitiveAttributeTypes(type, primitives);
    for (ZdiAttributeType* attributeType : primitives)
        addDefaultAttribute(feature.get(), attributeType);
    return feature.release();
}

// Picks the attribute class by comparing the type code with each known class code and starts it at
// false, zero, a blank or an empty text. True means that the object has taken the attribute over;
// any other code gives false and leaves the object as it was.
bool TypeRegistry_Services_Impl::addDefaultAttribute(ZdiGeoObject* object, ZdiAttributeType* type)
{
    if (object == nullptr || type == nullptr)
        return false;
    std::unique_ptr<ZdiAttribute> attribute;
    const std::int64_t code = type->type_code();
    if (code == ZdiBoolAttributeType::classCode)
        attribute = std::make_unique<ZdiBoolAttribute>("", type, false);
    else if (code == ZdiTimeAttributeType::classCode)
        attribute = std::make_unique<ZdiTimeAttribute>("", type, 0);
    else if (code == ZdiCharAttributeType::classCode)
        attribute = std::make_unique<ZdiCharAttribute>("", type, ' ');
    else if (code == ZdiDateAttributeType::classCode)
        attribute = std::make_unique<ZdiDateAttribute>("", type, 0);
    else if (code == ZdiIntegerAttributeType::classCode)
        attribute = std::make_unique<ZdiIntegerAttribute>("", type, 0);
    else if (code == ZdiRealAttributeType::classCode)
        attribute = std::make_unique<ZdiRealAttribute>("", type, 0.0);
    else if (code == ZdiStringAttributeType::classCode)
        attribute = std::make_unique<ZdiStringAttribute>("", type, "");
    else if (code == ZdiWStringAttributeType::classCode)
        attribute = std::make_unique<ZdiWStringAttribute>("", type, "");
    else
        return false;
    // Zero means accepted. On any other result the unique_ptr still owns the attribute and deletes
    // it on return.
    if (object->addAttribute(attribute.get()) != 0)
        return false;
    // The object owns the attribute now, so letting go here prevents a second delete.
    attribute.release();
    return true;
}
