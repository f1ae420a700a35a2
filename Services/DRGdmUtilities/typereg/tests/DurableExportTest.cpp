// An export replaces the catalogue at its path whole or leaves it as it was: a refused
// export, a full disk and a writer killed in the middle of its write all leave the old
// catalogue byte for byte.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DRGdmConstraintNesting.h"
#include "DRGdmTypeRegistryExports.h"
#include "InterruptedWrite.h"
#include "TypeRegTest.h"
#include "ZdiConstraintTree.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

namespace {

using Catalogue = std::unique_ptr<ZdiComposedTypeRegistry>;

// Feature types enough for some hundred kilobytes of text.
Catalogue largeCatalogue(int featureTypes)
{
    Catalogue r = std::make_unique<ZdiComposedTypeRegistry>(
        "ZOZO", 4, 5, "skjema", "V1", new ZdiSpatialPropertyTypeRegistry("ZOZO", 4, 5),
        new ZdiAttributeTypeRegistry("ZOZO", 4, 5),
        new ZdiFeatureTypeRegistry("ZOZO", 4, 5, new ZdiComposedFeatureTypeGroup("Root", "Root")));
    r->getSpatialPropertyTypeRegistry()->addSpatialPropertyType(new ZdiCurveSegmentType("KURVE", "kurve", false));
    for (int i = 0; i < featureTypes; ++i) {
        const std::string n = std::to_string(i);
        auto* feature = new ZdiFeatureType("Objekt" + n, "objekttype nummer " + n, false, 0);
        for (const char* name : {"NAVN", "KOMMENTAR", "KILDE"}) {
            auto* type = new ZdiStringAttributeType(name, name, "egenskapen " + std::string(name) + " til " + n,
                                                    false, 0, 1, nullptr);
            r->getAttributeTypeRegistry()->addAttributeType(type);
            feature->addAttributeType(type);
        }
        r->getFeatureTypeRegistry()->addFeatureType(feature);
    }
    return r;
}

// A constraint one level deeper than the reader takes: the writer refuses it.
ZdiConstraintNode* tooDeepConstraint()
{
    auto eq = [](int v) { return new ZdiEqual(false, new ZdiIntegerAttribute("", nullptr, v)); };
    ZdiConstraintNode* tree = eq(0);
    for (int i = 1; i < drgdm::maxConstraintDepth + 1; ++i)
        tree = i % 2 == 0 ? static_cast<ZdiConstraintNode*>(new ZdiOR(tree, eq(i))) : new ZdiAND(tree, eq(i));
    return tree;
}

// The large catalogue with, at its end, a feature type whose constraint is refused.
Catalogue refusedCatalogue()
{
    Catalogue r = largeCatalogue(1000);
    auto* feature = new ZdiFeatureType("Dyp", "", false, 0);
    auto* type = new ZdiIntegerAttributeType("A", "A", "", false, 0, 1, tooDeepConstraint());
    r->getAttributeTypeRegistry()->addAttributeType(type);
    feature->addAttributeType(type);
    r->getFeatureTypeRegistry()->addFeatureType(feature);
    return r;
}

bool exportTo(ZdiComposedTypeRegistry* registry, const std::string& path)
{
    ZdiConflictSet conflicts;
    return DRGDM::exportTypeRegistry("", path, registry, conflicts);
}

TEST(DurableCatalogueExport, EveryCutLeavesTheOldCatalogueOrTheNewWhole)
{
    const Catalogue good = largeCatalogue(1000);
    const Catalogue refused = refusedCatalogue();
    zs_test::DurableWriter writer;
    writer.write = [&](const std::string& path) { return exportTo(good.get(), path); };
    writer.refuse = [&](const std::string& path) { return exportTo(refused.get(), path); };
    writer.name = "katalog.txt";
    TempDir dir;
    zs_test::checkDurableWriter(writer, dir.path());
}

TEST(DurableCatalogueExport, AFullDiskLeavesTheOldCatalogue)
{
    const Catalogue good = largeCatalogue(1000);
    zs_test::DurableWriter writer;
    writer.write = [&](const std::string& path) { return exportTo(good.get(), path); };
    writer.name = "katalog.txt";
    TempDir dir;
    zs_test::checkFullDisk(writer, dir.path());
}

// Each way the writer says no: the old catalogue stays, the refusal is told where the
// writer tells one, and nothing is left beside the file.
TEST(DurableCatalogueExport, RefusalsLeaveTheOldCatalogue)
{
    struct Case {
        const char* name;
        Catalogue registry;
        int conflicts;
    };
    Case cases[] = {
        {"no spatial property type registry", largeCatalogue(10), 0},
        {"a constraint deeper than the reader takes", refusedCatalogue(), 1},
    };
    cases[0].registry->setSpatialPropertyTypeRegistry(nullptr);
    TempDir dir;
    const std::string path = dir.file("katalog.txt");
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        zs_test::interrupted::put(path, "OBJEKTKATALOG;4;5;\"gammel\";\"V0\";\"ZOZO\"\n");
        ZdiConflictSet conflicts;
        EXPECT_FALSE(DRGDM::exportTypeRegistry("", path, c.registry.get(), conflicts));
        EXPECT_EQ(conflicts.numConflicts(), c.conflicts) << testing::PrintToString(texts(conflicts));
        EXPECT_EQ(readFile(path), "OBJEKTKATALOG;4;5;\"gammel\";\"V0\";\"ZOZO\"\n");
        EXPECT_EQ(zs_test::interrupted::namesIn(dir.path()), std::vector<std::string>{"katalog.txt"});
    }
}

} // namespace
