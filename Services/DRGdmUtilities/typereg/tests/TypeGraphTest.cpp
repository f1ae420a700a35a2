// Struct types that hold each other, and deep chains, through the registry clone: it
// ends, keeps the rings and copies each type once, a default or not.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DRGdmTypeRegistryExports.h"
#include "TypeGraphs.h"
#include "ZdiConflict.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"

namespace {

using zs_test::TypeGraph;
using zs_test::TypeGraphCase;

// Each graph is cloned twice: once with its types as default types, once with them as ordinary
// types used by a feature type. The number of copies shows whether a type was lost or doubled, and
// the shape comparison shows whether the links between the copies match the source.
TEST(RegistryCloningGraphs, RingsAreKeptAndEachTypeCopiedOnce)
{
    for (const TypeGraphCase& graphCase : zs_test::typeGraphCases()) {
        for (const bool asDefault : {false, true}) {
            SCOPED_TRACE(std::string(graphCase.name) + (asDefault ? ", as default types" : ", in a feature type"));
            zs_test::expectInChild([&graphCase, asDefault]() -> std::string {
                TypeGraph graph;
                graphCase.build(graph);
                // Kept before the graph gives up its types: it is needed later to fill the feature
                // type and as the original in the comparison.
                ZdiAttributeType* entry = graph.entry;
                auto* attributes = new ZdiAttributeTypeRegistry("A", 1, 0);
                auto* features = new ZdiFeatureTypeRegistry("F", 1, 0, nullptr);
                ZdiComposedTypeRegistry source("R", 1, 0, "", "v", nullptr, attributes, features);
                // Every type is registered, not just the entry, so the copies can be counted
                // against distinctTypes.
                for (ZdiAttributeType* type : graph.releaseEntryFirst()) {
                    if (asDefault)
                        attributes->addDefaultAttributeType(type);
                    else
                        attributes->addAttributeType(type);
                }
                if (!asDefault) {
                    // The feature type holds the entry alone; the graph's other types are reached
                    // through it.
                    auto* house = new ZdiFeatureType("Hus", "", false, 0);
                    house->addAttributeType(entry);
                    features->addFeatureType(house);
                }
                // Neither has groups: every default type and every feature type is copied.
                ZdiComposedTypeRegistry copy;
                std::unique_ptr<ZdiConflictSet> conflicts(DRGDM::cloneComposedTypeRegistry("", &copy, &source));
                // Without a conflict set there is no clone to look at, so this is checked before
                // the copy is read.
                if (conflicts == nullptr)
                    return "not cloned";
                ZdiAttributeTypeRegistry* copies = copy.getAttributeTypeRegistry();
                if (asDefault) {
                    if (copies->numDefaultAttributeTypes() != graphCase.distinctTypes)
                        return std::to_string(copies->numDefaultAttributeTypes()) + " defaults copied";
                    // The copied entry is found by kind and name, so the test does not depend on
                    // the order of the copied defaults.
                    const ZdiAttributeType* copied = zs_test::sameKindAndName(copies->default_attribute_types(), *entry);
                    return zs_test::shapeOf(entry, copied, false, true);
                }
                if (copies->numAttributeTypes() != graphCase.distinctTypes)
                    return std::to_string(copies->numAttributeTypes()) + " types copied";
                ZdiFeatureTypeRegistry* made = copy.getFeatureTypeRegistry();
                if (made->numFeatureTypes() != 1 || made->getFeatureType(0)->numAttributeTypes() != 1)
                    return "the feature type is not copied with its type";
                // The comparison starts from the type the copied feature type holds, not from the
                // registry's list, so the feature type's own link is tested too.
                return zs_test::shapeOf(entry, made->getFeatureType(0)->getAttributeType(0), false, true);
            });
        }
    }
}

} // namespace
