// A type registry of its own for a geodata set.
#include <memory>

#include "RegistryFixture.h"
#include "ZdiAttribute.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiTopology.h"

namespace {

// Checks the registry that typeRegistryFromGeodataSet builds from the contents of a geodata set,
// and what the call does to the set itself. SetUp makes a source registry with two feature types
// that share NR, and an empty set over it; a test then fills the set, calls extract with the
// status it expects and compares pointers. A successful call returns clones and moves the
// features, curves and attributes in the set over to them, so the tests ask for identity with the
// clone and not just equality. The set's own registry pointer stays on the source.
class TypeRegExtract : public ::testing::Test {
protected:
    void SetUp() override
    {
        name = r.attribute<ZdiStringAttributeType>("NAVN", 1);
        number = r.attribute<ZdiIntegerAttributeType>("NR", 2);
        name->setUUID(std::string("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));
        curveType = r.spatial("Kurve", 30);
        road = r.feature("Veg", 10, {name, number}, {curveType});
        path = r.feature("Sti", 11, {number});
        // The set gets a plain pointer, while r keeps owning the registry. Members are destroyed
        // in reverse order of declaration, so the set goes before r.
        set = std::make_unique<ZdiGeodataSet>(r.composed.get(), nullptr);
    }

    // The attribute has the type NAVN whatever the feature type is. A Sti feature therefore
    // carries a NAVN attribute although its type lists only NR.
    ZdiFeature* addFeature(ZdiFeatureType* type, const std::string& value)
    {
        auto* feature = new ZdiFeature(type);
        feature->addAttribute(new ZdiStringAttribute("NAVN", name, value));
        set->addComposite(feature);
        return feature;
    }

    ZdiCurveSegment* curve()
    {
        auto* line = new ZdiPolyline();
        line->appendPosition(new ZdiPosition2D(1, 2));
        line->appendPosition(new ZdiPosition2D(3, 4));
        return new ZdiCurveSegment(curveType, nullptr, line);
    }

    std::unique_ptr<ZdiComposedTypeRegistry> extract(int expectedStatus, bool defaults = false)
    {
        // 99 is none of the statuses the tests expect, so a call that leaves status unset fails
        // the comparison below.
        int status = 99;
        std::unique_ptr<ZdiComposedTypeRegistry> result(
            services->typeRegistryFromGeodataSet(set.get(), status, defaults));
        EXPECT_EQ(status, expectedStatus);
        return result;
    }

    ServicesPtr services = makeServices();
    Registry r;
    ZdiStringAttributeType* name = nullptr;
    ZdiIntegerAttributeType* number = nullptr;
    ZdiCurveSegmentType* curveType = nullptr;
    ZdiFeatureType* road = nullptr;
    ZdiFeatureType* path = nullptr;
    std::unique_ptr<ZdiGeodataSet> set;
};

TEST_F(TypeRegExtract, FeaturesOfOneTypeShareOneClone)
{
    ZdiFeature* a = addFeature(road, "Storgata");
    ZdiFeature* b = addFeature(road, "Lillegata");
    auto types = extract(0);
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->getName(), "Katalog");
    EXPECT_EQ(types->getMajor(), 4);
    EXPECT_EQ(types->getMinor(), 5);
    // The source has version 4.5, so the empty string shows that the version is not carried over
    // as the name and the two numbers are.
    EXPECT_EQ(types->getVersion(), "");
    ZdiFeatureTypeRegistry* features = types->getFeatureTypeRegistry();
    ASSERT_EQ(features->numFeatureTypes(), 1);
    ZdiFeatureType* clone = features->getFeatureType(0);
    EXPECT_EQ(a->getSpatialObjectType(), clone);
    EXPECT_EQ(b->getSpatialObjectType(), clone);
    EXPECT_TRUE(clone->equalConcrete(*road));
    EXPECT_EQ(clone->getPersistentID(), 10);

    ZdiAttributeTypeRegistry* attributes = types->getAttributeTypeRegistry();
    ASSERT_EQ(attributes->numAttributeTypes(), 2);
    // The clone refers to the very objects in the new attribute registry, in the order of the
    // source type: NAVN at 0 and NR at 1.
    EXPECT_EQ(clone->getAttributeType(0), attributes->getAttributeType(0));
    EXPECT_EQ(clone->getAttributeType(1), attributes->getAttributeType(1));
    // The attribute's type is the clone made for its feature's type.
    EXPECT_EQ(a->getAttribute(0)->getAttributeType(), attributes->getAttributeType(0));
    EXPECT_EQ(b->getAttribute(0)->getAttributeType(), attributes->getAttributeType(0));
    EXPECT_EQ(attributes->getAttributeType(0)->getUUID(), name->getUUID());
    EXPECT_TRUE(attributes->getAttributeType(0)->equalConcrete(*name));
    // Only the attribute types are bent: the spatial type is still the source's.
    EXPECT_EQ(clone->getSpatialType(0), curveType);
    EXPECT_EQ(set->getTypeRegistry(), r.composed.get());
}

TEST_F(TypeRegExtract, ASharedAttributeTypeIsClonedOnce)
{
    addFeature(road, "Storgata");
    ZdiFeature* trail = addFeature(path, "Stien");
    auto types = extract(0);
    ZdiAttributeTypeRegistry* attributes = types->getAttributeTypeRegistry();
    // Veg gives NAVN and NR, in that order. Sti then needs NR again and gets the clone at index 1,
    // so the count stays at 2 and both feature types point at one object.
    ASSERT_EQ(attributes->numAttributeTypes(), 2);
    auto* trailType = static_cast<ZdiFeatureType*>(trail->getSpatialObjectType());
    EXPECT_EQ(trailType->getAttributeType(0), attributes->getAttributeType(1));
    EXPECT_EQ(types->getFeatureTypeRegistry()->getFeatureType(0)->getAttributeType(1), trailType->getAttributeType(0));
}

TEST_F(TypeRegExtract, GeometryTypesGoToTheSpatialPropertyRegistry)
{
    ZdiFeature* a = addFeature(road, "Storgata");
    ZdiCurveSegment* segment = curve();
    a->addSpatial(segment);
    // This type is in no registry and no feature type lists it; the extraction can only meet it
    // through the attribute on the curve. It comes after NAVN and NR, hence index 2 below.
    ZdiStringAttributeType loose;
    loose.setName("L\xD8S");
    segment->addAttribute(new ZdiStringAttribute("L", &loose, "x"));
    auto types = extract(0);
    ZdiSpatialPropertyTypeRegistry* spatials = types->getSpatialPropertyTypeRegistry();
    ASSERT_EQ(spatials->numSpatialPropertyTypes(), 1);
    EXPECT_EQ(segment->getSpatialObjectType(), spatials->getSpatialPropertyType(0));
    EXPECT_EQ(spatials->getSpatialPropertyType(0)->getPersistentID(), 30);
    ZdiAttributeTypeRegistry* attributes = types->getAttributeTypeRegistry();
    ASSERT_EQ(attributes->numAttributeTypes(), 3);
    EXPECT_EQ(segment->getAttribute(0)->getAttributeType(), attributes->getAttributeType(2));
    EXPECT_EQ(attributes->getAttributeType(2)->getPersistentID(), loose.getPersistentID());
}

TEST_F(TypeRegExtract, RefusedSetsAreLeftAsTheyWere)
{
    EXPECT_EQ(extract(1), nullptr); // no composites

    // The valid feature is added before the composite that causes the refusal. Had types been
    // exchanged while the set was still being checked, this feature would already point at a
    // clone.
    ZdiFeature* a = addFeature(road, "Storgata");
    set->addComposite(new ZdiGeodataSet());
    EXPECT_EQ(extract(-3), nullptr);
    EXPECT_EQ(a->getSpatialObjectType(), road);
    EXPECT_EQ(a->getAttribute(0)->getAttributeType(), name);

    // The feature is at index 0 and the nested set at 1, so this leaves the feature alone before
    // the node is added.
    set->removeComposite(1);
    set->addComposite(new ZdiNode());
    EXPECT_EQ(extract(-4), nullptr);
    EXPECT_EQ(a->getSpatialObjectType(), road);

    // Called directly because extract passes the fixture's set, which is not null.
    int status = 0;
    EXPECT_EQ(services->typeRegistryFromGeodataSet(nullptr, status, false), nullptr);
    EXPECT_EQ(status, -1);
}

TEST_F(TypeRegExtract, DefaultAttributeTypesAreCopiedWhenAskedFor)
{
    auto* def = r.defaultAttribute<ZdiStringAttributeType>("DATAFANGSTDATO", 5);
    addFeature(road, "Storgata");
    auto types = extract(0, true);
    ZdiAttributeTypeRegistry* attributes = types->getAttributeTypeRegistry();
    ASSERT_EQ(attributes->numDefaultAttributeTypes(), 1);
    EXPECT_NE(attributes->getDefaultAttributeType(0), def);
    EXPECT_TRUE(attributes->getDefaultAttributeType(0)->equalConcrete(*def));

    // A plain feature-type registry has no defaults to give: status 2, still a registry.
    ZdiFeatureTypeRegistry plain;
    // The set is extracted a second time, and its feature now has its type in the first result.
    // That result must therefore stay alive during the next call.
    set->setTypeRegistry(&plain);
    auto without = extract(2, true);
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->getAttributeTypeRegistry()->numDefaultAttributeTypes(), 0);
    EXPECT_EQ(without->getName(), "");
    // The local registry is destroyed before the fixture's set, so the set must let go of the
    // pointer first.
    set->setTypeRegistry(nullptr);
}

} // namespace
