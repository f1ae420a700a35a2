// The toolkit's operations on whole registries given a registry past reason: a chain of
// 100 000 structs under a feature type, 10 000 feature types or 10 000 struct members,
// and a struct that holds itself. Each operation ends, without recursion on the
// chain, and says where it did not follow the nesting.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DRGdmType.h"
#include "DRGdmTypeRegistryExports.h"
#include "LargeRegistries.h"
#include "TypeRegTest.h"
#include "ZdiAttributeType.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

namespace {

using Registry = std::unique_ptr<ZdiComposedTypeRegistry>;

// The registry with a spatial property type, and, when it has no feature types, one
// feature type that holds its first attribute type.
ZdiComposedTypeRegistry* withFeature(ZdiComposedTypeRegistry* registry)
{
    auto* spatials = new ZdiSpatialPropertyTypeRegistry("S", 1, 0);
    spatials->addSpatialPropertyType(new ZdiCurveSegmentType("KURVE", "kurve", false));
    registry->setSpatialPropertyTypeRegistry(spatials);
    if (registry->getFeatureTypeRegistry() == nullptr) {
        auto* features = new ZdiFeatureTypeRegistry("F", 1, 0, nullptr);
        auto* feature = new ZdiFeatureType("Hus", "", false, 0);
        feature->setPersistentID(7);
        feature->addAttributeType(registry->getAttributeTypeRegistry()->getAttributeType(0));
        feature->addSpatialType(spatials->getSpatialPropertyType(0));
        features->addFeatureType(feature);
        registry->setFeatureTypeRegistry(features);
    }
    return registry;
}

// A struct that holds itself, and a list whose element is that struct.
ZdiComposedTypeRegistry* selfHolding()
{
    auto* attributes = new ZdiAttributeTypeRegistry("A", 1, 0);
    auto* record = new ZdiStructAttributeType("S", "S", "", false, 0, 1);
    record->setPersistentID(4);
    record->addAttributeType(record);
    attributes->addAttributeType(record);
    auto* list = new ZdiListAttributeType("S", "S", "", false, 0, 3, record);
    list->setPersistentID(6);
    attributes->addAttributeType(list);
    return new ZdiComposedTypeRegistry("R", 1, 0, "", "v", nullptr, attributes, nullptr);
}

bool anyStartsWith(const std::vector<std::string>& texts, const std::string& start)
{
    for (const std::string& text : texts)
        if (text.rfind(start, 0) == 0)
            return true;
    return false;
}

TEST(LargeRegistries, EveryWholeRegistryOperationEnds)
{
    // The walks follow the nesting as deep as the catalogue's reader reads and its writer
    // writes.
    const std::string nested = "Attribute types nested deeper than 4096 levels";
    const std::string notWritten = nested;
    struct Case {
        const char* name;
        ZdiComposedTypeRegistry* (*make)();
        bool tooDeep; // nests past what the operations follow
    };
    const Case cases[] = {
        {"a chain of 100 000 structs", [] { return zs_test::structChainRegistry(100000, true); }, true},
        // Every feature type's attributes are cloned and compared whole: the widths are
        // kept to what that costs in a test.
        {"10 feature types over a struct of 10 000 members", [] { return zs_test::wideRegistry(10000, 10); }, false},
        {"10 000 feature types over a struct of 10 members", [] { return zs_test::wideRegistry(10, 10000); }, false},
        {"a struct that holds itself", selfHolding, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Registry registry(withFeature(c.make()));

        // Cloned: every feature type and the types it holds, a struct that holds itself
        // as a copy that holds itself.
        Registry copy(new ZdiComposedTypeRegistry());
        std::unique_ptr<ZdiConflictSet> cloned(DRGDM::cloneComposedTypeRegistry("", copy.get(), registry.get()));
        ASSERT_NE(cloned, nullptr);
        ASSERT_NE(copy->getFeatureTypeRegistry(), nullptr);
        ASSERT_EQ(copy->getFeatureTypeRegistry()->numFeatureTypes(), registry->getFeatureTypeRegistry()->numFeatureTypes());
        ZdiAttributeType* held = copy->getFeatureTypeRegistry()->getFeatureType(0)->getAttributeType(0);
        ASSERT_NE(held, nullptr);
        EXPECT_NE(held, registry->getFeatureTypeRegistry()->getFeatureType(0)->getAttributeType(0));
        if (c.make == selfHolding) {
            auto* record = dynamic_cast<ZdiStructAttributeType*>(held);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->getAttributeType(0), record);
        }

        // Compared with itself: nothing differs; where the nesting is cut, that is said.
        ZdiConflictSet differences;
        DRGDM::compareComposedTypeRegistry("", registry.get(), registry.get(), &differences, nullptr);
        EXPECT_EQ(anyStartsWith(texts(differences), nested), c.tooDeep) << testing::PrintToString(texts(differences));
        EXPECT_EQ(differences.numConflicts(), c.tooDeep ? 1 : 0) << testing::PrintToString(texts(differences));

        // Verified.
        ZdiConflictSet verified;
        DRGDM::verifyComposedTypeRegistry(registry.get(), &verified);
        EXPECT_EQ(anyStartsWith(texts(verified), nested), c.tooDeep);

        // Listed: names as long as the nesting allows (a chain of structs has no value).
        std::vector<std::string> names{"Hus", "F0"};
        std::vector<std::pair<std::string, ZdiAttributeType*>> list;
        ZdiConflictSet listed;
        DRGDM::getAttributeTypesAsList(DRGDM::UnionOfTypes, nullptr, registry.get(), names, list, &listed);
        EXPECT_EQ(anyStartsWith(texts(listed), nested), c.tooDeep);
        EXPECT_EQ(list.empty(), c.tooDeep);

        // Written: refused with the reason where the nesting cannot be written, and then
        // no file stays behind; read again where it can.
        TempDir dir;
        ZdiConflictSet written;
        const std::string file = dir.file("katalog.txt");
        const bool wrote = DRGDM::exportTypeRegistry("", file, registry.get(), written);
        EXPECT_EQ(wrote, !c.tooDeep);
        EXPECT_EQ(std::filesystem::exists(file), !c.tooDeep);
        EXPECT_EQ(anyStartsWith(texts(written), notWritten), c.tooDeep);
        if (wrote) {
            ZdiConflictSet reread;
            Registry back(DRGDM::importTypeRegistry("", file, reread, ""));
            ASSERT_TRUE(back);
            EXPECT_EQ(back->getFeatureTypeRegistry()->numFeatureTypes(),
                      registry->getFeatureTypeRegistry()->numFeatureTypes());
        }

        // Numbered negative: every object walked once gets an identifier of its own.
        DRGDM::setPersistentIdNegative(registry.get());
        std::set<std::int64_t> ids;
        ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry();
        for (int i = 0; i < attributes->numAttributeTypes(); ++i) {
            EXPECT_LT(attributes->getAttributeType(i)->getPersistentID(), 0);
            ids.insert(attributes->getAttributeType(i)->getPersistentID());
        }
        EXPECT_EQ(ids.size(), static_cast<std::size_t>(attributes->numAttributeTypes()));
    }
}

} // namespace
