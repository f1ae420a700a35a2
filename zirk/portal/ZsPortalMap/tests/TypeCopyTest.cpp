/*
 * Checks how ZmpGeodataPortalVisitor builds feature type filters and copies attribute, spatial and
 * feature types. The fixture keeps source types and copied types in separate registries, so the
 * count in the target registry tells exactly which copies were made. A copy registry must be set
 * on the visitor before types are copied; without one the result is null. Struct members and
 * feature attributes come out in reverse order, while the attribute types of a feature type keep
 * theirs. The graph tests add types that contain themselves, directly or through others.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZdiAttribute.h"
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
#include "TypeGraphs.h"

namespace {

// Gives the name that one filter node compares with, or "?" when the node has another form: not an
// equality, a second value present, or a left side that is not an attribute type with a source.
// Tests can thus check form and name in one comparison.
std::string comparedName(const ZdiPredicate* predicate)
{
    const auto* comparison = dynamic_cast<const ZdiComparison*>(predicate);
    if (comparison == nullptr || comparison->getValue() != ZsQuery::EQ ||
        comparison->getValue2() != nullptr)
        return "?";
    const auto* accessor = dynamic_cast<const ZdiQueryAttributeType*>(comparison->getValue1());
    return accessor != nullptr && accessor->getSource() != nullptr ? accessor->getSource()->getName()
                                                                     : "?";
}

// A visitor with a registry of its own for the copied types.
class TypeCopyTest : public ::testing::Test {
protected:
    // The sub-registries must be in place before a copy is asked for, since the copies are added
    // to them. The visitor only gets the address of the registry.
    TypeCopyTest()
    {
        registry.setAttributeTypeRegistry(new ZdiAttributeTypeRegistry());
        registry.setSpatialPropertyTypeRegistry(new ZdiSpatialPropertyTypeRegistry());
        registry.setFeatureTypeRegistry(new ZdiFeatureTypeRegistry());
        visitor.setCopyTypeRegistry(&registry);
    }

    // Counts copies only, because the source types are in the other registry.
    int registeredAttributeTypes() const
    {
        return registry.getAttributeTypeRegistry()->numAttributeTypes();
    }

    // Source types live in a registry of the test.
    template <class T>
    T* sourceType(const char* name)
    {
        auto* type = new T();
        type->setName(name);
        // The registry holds the type from here on; the returned pointer is only for use in the
        // test and must not be deleted there.
        sources.addAttributeType(type);
        return type;
    }

    // Both registries are declared before the visitor and so are destroyed after it, which keeps
    // the registry address it was given valid for its whole life.
    ZdiComposedTypeRegistry registry;
    ZdiAttributeTypeRegistry sources;
    ZmpGeodataPortalVisitor visitor;
};

} // namespace

// The expected tree is (A OR B) OR C, although the names are given as C, A, B. The flag beside a
// name does not decide whether it takes part: "A" has false and is still there.
TEST_F(TypeCopyTest, FeatureTypeFilterIsALeftDeepOrInNameOrder)
{
    ZdiQuery query;
    visitor.setFeatureTypeFilter({{"C", true}, {"A", false}, {"B", true}}, &query);
    const auto* top = dynamic_cast<const ZdiBooleanExpression*>(query.getWhere());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getValue(), OR);
    EXPECT_EQ(comparedName(top->getSecond()), "C");
    const auto* inner = dynamic_cast<const ZdiBooleanExpression*>(top->getFirst());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(comparedName(inner->getFirst()), "A");
    EXPECT_EQ(comparedName(inner->getSecond()), "B");

    // A new filter replaces the old one. A single name needs no OR, so the comparison itself is
    // the root.
    visitor.setFeatureTypeFilter({{"Only", true}}, &query);
    EXPECT_EQ(comparedName(query.getWhere()), "Only");

    // An empty map removes the filter and does not leave the previous one standing.
    visitor.setFeatureTypeFilter({}, &query);
    EXPECT_EQ(query.getWhere(), nullptr);
}

// The source holds A, Flag, B, C, L. Going backwards and leaving out the bool and the list gives
// C, B, A.
TEST_F(TypeCopyTest, FeatureAttributesAreCopiedInReverseWithCopiedTypes)
{
    ZdiFeature source;
    source.addAttribute(new ZdiStringAttribute("A", sourceType<ZdiStringAttributeType>("TA"), "a"));
    source.addAttribute(new ZdiBoolAttribute("Flag", sourceType<ZdiBoolAttributeType>("TF"), true));
    source.addAttribute(new ZdiCharAttribute("B", sourceType<ZdiCharAttributeType>("TB"), 'b'));
    source.addAttribute(new ZdiIntegerAttribute("C", sourceType<ZdiIntegerAttributeType>("TC"), 3));
    source.addAttribute(new ZdiListAttribute("L", sourceType<ZdiListAttributeType>("TL")));

    std::unique_ptr<ZdiFeature> copy(visitor.copyFeatureAttributes(&source));
    // The copied feature has no feature type, even though its attributes have types.
    EXPECT_EQ(copy->getSpatialObjectType(), nullptr);
    ASSERT_EQ(copy->numAttributes(), 3);   // bool and list are not copied
    const char* order[] = {"C", "B", "A"};
    const char* typeNames[] = {"TC", "TB", "TA"};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const ZdiAttribute* attribute = copy->getAttribute(i);
        EXPECT_EQ(attribute->getName(), order[i]);
        ASSERT_NE(attribute->getAttributeType(), nullptr);
        EXPECT_EQ(attribute->getAttributeType()->getName(), typeNames[i]);
        EXPECT_EQ(sources.numAttributeTypes(), 5);   // the copy has types of its own
        EXPECT_NE(attribute->getAttributeType(), source.getAttribute(0)->getAttributeType());
    }
    EXPECT_EQ(static_cast<const ZdiCharAttribute*>(copy->getAttribute(1))->getValue(), 'b');
    EXPECT_EQ(copy->getAttribute(1)->getAttributeType()->type_str(), "CharAttributeType");
    // Three and not five: the types of the attributes left out are not registered either.
    EXPECT_EQ(registeredAttributeTypes(), 3);
}

// Lists must keep their element type and multiplicity, and structs their nesting, with new objects
// at each level.
TEST_F(TypeCopyTest, ListAndNestedStructTypesKeepTheirShape)
{
    auto* list = sourceType<ZdiListAttributeType>("List");
    // A minimum of 1 is what makes the list mandatory, so isMandatory on the copy shows that the
    // multiplicity was carried over.
    list->setMultiplicityMin(1);
    list->setAttributeType(sourceType<ZdiIntegerAttributeType>("Element"));
    ZdiAttributeType* listCopy = visitor.copyAttributeType(list);
    ASSERT_NE(listCopy, nullptr);
    EXPECT_TRUE(listCopy->isMandatory());
    const auto* element = static_cast<const ZdiListAttributeType*>(listCopy)->getAttributeType();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->getName(), "Element");
    EXPECT_NE(element, list->getAttributeType());

    auto* inner = sourceType<ZdiStructAttributeType>("Inner");
    inner->addAttributeType(sourceType<ZdiStringAttributeType>("i1"));
    inner->addAttributeType(sourceType<ZdiRealAttributeType>("i2"));
    auto* outer = sourceType<ZdiStructAttributeType>("Outer");
    outer->addAttributeType(sourceType<ZdiDateAttributeType>("o1"));
    outer->addAttributeType(inner);
    const auto* copy = dynamic_cast<const ZdiStructAttributeType*>(visitor.copyAttributeType(outer));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->numAttributeTypes(), 2);
    // Members are reversed at both levels: Outer (o1, Inner) becomes (Inner, o1), and Inner (i1,
    // i2) becomes (i2, i1).
    const auto* innerCopy = dynamic_cast<const ZdiStructAttributeType*>(copy->getAttributeType(0));
    ASSERT_NE(innerCopy, nullptr);
    EXPECT_EQ(innerCopy->getName(), "Inner");
    EXPECT_EQ(copy->getAttributeType(1)->getName(), "o1");
    ASSERT_EQ(innerCopy->numAttributeTypes(), 2);
    EXPECT_EQ(innerCopy->getAttributeType(0)->getName(), "i2");
    EXPECT_EQ(innerCopy->getAttributeType(1)->getName(), "i1");

    // There is no copy for a bool type; the caller gets null and has to be ready for it.
    EXPECT_EQ(visitor.copyAttributeType(sourceType<ZdiBoolAttributeType>("Bool")), nullptr);
}

// Of the spatial types only the surface is taken over. The curve is added first, so the surface
// must move from index 1 to index 0 in the copy.
TEST_F(TypeCopyTest, FeatureTypeKeepsOnlyGeometrySurfaceTypes)
{
    ZdiSpatialPropertyTypeRegistry spatialSources;
    auto* curve = new ZdiPathType();
    curve->setName("Kurve");
    auto* surface = new ZdiGeometrySurfaceType();
    surface->setName("Flate");
    spatialSources.addSpatialPropertyType(curve);
    spatialSources.addSpatialPropertyType(surface);

    ZdiFeatureType type;
    type.setName("Bygning");
    type.addSpatialType(curve);
    type.addSpatialType(surface);
    type.addAttributeType(sourceType<ZdiStringAttributeType>("NAVN"));
    type.addAttributeType(sourceType<ZdiIntegerAttributeType>("HOYDE"));

    // The copied feature type belongs to the caller, while the types it refers to are registered
    // in the fixture's registry.
    std::unique_ptr<ZdiFeatureType> copy(visitor.copyFeatureType(&type));
    EXPECT_EQ(copy->getName(), "Bygning");
    ASSERT_EQ(copy->numSpatialTypes(), 1);
    EXPECT_EQ(copy->getSpatialType(0)->getName(), "Flate");
    EXPECT_NE(copy->getSpatialType(0), surface);
    ASSERT_EQ(copy->numAttributeTypes(), 2);
    // The order is the source's here, unlike in copied features and structs.
    EXPECT_EQ(copy->getAttributeType(0)->getName(), "NAVN");
    EXPECT_EQ(copy->getAttributeType(1)->getName(), "HOYDE");
    EXPECT_EQ(type.numAttributeTypes(), 2);   // the source keeps its types
    EXPECT_EQ(registry.getSpatialPropertyTypeRegistry()->numSpatialPropertyTypes(), 1);

    // Copying the type and then a feature registers each attribute type twice.
    ZdiFeature feature(&type);
    feature.addAttribute(new ZdiStringAttribute("NAVN", type.getAttributeType(0), "x"));
    feature.addAttribute(new ZdiIntegerAttribute("HOYDE", type.getAttributeType(1), 2));
    std::unique_ptr<ZdiFeature> featureCopy(visitor.copyFeatureAttributes(&feature));
    // Two from copyFeatureType and two from copyFeatureAttributes: an earlier copy of the same
    // source type is not looked up and used again.
    EXPECT_EQ(registeredAttributeTypes(), 4);
}

// A visitor without setCopyTypeRegistry has nowhere to register a copy, so it returns null for
// attribute and spatial types alike.
TEST(TypeCopyWithoutRegistryTest, CopiesNothing)
{
    ZmpGeodataPortalVisitor visitor;
    ZdiStringAttributeType type;
    EXPECT_EQ(visitor.copyAttributeType(&type), nullptr);
    ZdiGeometrySurfaceType surface;
    EXPECT_EQ(visitor.copySpatialPropertyType(&surface), nullptr);
}

// A type is registered only after its members, so whoever reads the registry from front to back
// meets the parts before the whole.
TEST_F(TypeCopyTest, TheRegistryTakesEachCopyAfterTheTypesItHolds)
{
    auto* inner = sourceType<ZdiStructAttributeType>("Inner");
    inner->addAttributeType(sourceType<ZdiStringAttributeType>("i1"));
    inner->addAttributeType(sourceType<ZdiRealAttributeType>("i2"));
    auto* outer = sourceType<ZdiStructAttributeType>("Outer");
    outer->addAttributeType(sourceType<ZdiDateAttributeType>("o1"));
    outer->addAttributeType(inner);
    outer->addAttributeType(sourceType<ZdiBoolAttributeType>("skipped"));
    const ZdiAttributeType* copy = visitor.copyAttributeType(outer);

    std::vector<std::string> order;
    for (const ZdiAttributeType* type : registry.getAttributeTypeRegistry()->attribute_types())
        order.push_back(type->getName());
    // Outer's members are taken from last to first: "skipped" is a bool and adds nothing, then
    // Inner brings i2, i1 and itself, then o1 follows, and Outer closes the list.
    EXPECT_EQ(order, (std::vector<std::string>{"i2", "i1", "Inner", "o1", "Outer"}));
    // The returned pointer is the registered object itself, not another copy, so the registry's
    // lifetime bounds its use.
    EXPECT_EQ(registry.getAttributeTypeRegistry()->attribute_types().back(), copy);
}

// Runs each prepared graph through copyAttributeType with a fresh registry and visitor, so the
// counts of one case cannot affect the next. The lambda reports by string: an empty one means that
// the case passed, other text says what was wrong.
TEST(TypeCopyGraphTest, RingsAreKeptAndEveryOtherWayDownIsCopied)
{
    for (const zs_test::TypeGraphCase& graphCase : zs_test::typeGraphCases()) {
        SCOPED_TRACE(graphCase.name);
        zs_test::expectInChild([&graphCase]() -> std::string {
            zs_test::TypeGraph graph;
            graphCase.build(graph);
            ZdiComposedTypeRegistry registry;
            registry.setAttributeTypeRegistry(new ZdiAttributeTypeRegistry());
            ZmpGeodataPortalVisitor visitor;
            visitor.setCopyTypeRegistry(&registry);
            const ZdiAttributeType* copy = visitor.copyAttributeType(graph.entry);
            const std::string wrong = zs_test::shapeOf(graph.entry, copy, true, false);
            if (!wrong.empty())
                return wrong;
            const int registered = registry.getAttributeTypeRegistry()->numAttributeTypes();
            // The shape alone would not show surplus copies that nothing links to; the number of
            // registered types does.
            if (registered != graphCase.copiesMade)
                return std::to_string(registered) + " types registered";
            return {};
        });
    }
}

// A contains B and B contains A, so a copier that simply followed the members would never finish.
// The copy has to close the ring among the new types.
TEST(TypeCopyGraphTest, AFeatureTypeWithARingIsCopiedWithItsRing)
{
    zs_test::expectInChild([]() -> std::string {
        ZdiAttributeTypeRegistry sources;
        // A is built with a minimum of 1 and B with 0, so the mandatory flag checked below belongs
        // to A and cannot come from B.
        auto* a = new ZdiStructAttributeType("A", "A", "", false, 1, 1);
        auto* b = new ZdiStructAttributeType("B", "B", "", false, 0, 1);
        sources.addAttributeType(a);
        sources.addAttributeType(b);
        a->addAttributeType(b);
        b->addAttributeType(a);
        ZdiFeatureType type;
        type.addAttributeType(a);

        ZdiComposedTypeRegistry registry;
        registry.setAttributeTypeRegistry(new ZdiAttributeTypeRegistry());
        registry.setSpatialPropertyTypeRegistry(new ZdiSpatialPropertyTypeRegistry());
        ZmpGeodataPortalVisitor visitor;
        visitor.setCopyTypeRegistry(&registry);
        std::unique_ptr<ZdiFeatureType> copy(visitor.copyFeatureType(&type));
        // Checked before index 0 is used below.
        if (copy->numAttributeTypes() != 1)
            return "the feature type lost its struct";
        const ZdiAttributeType* aCopy = copy->getAttributeType(0);
        if (!aCopy->isMandatory())
            return "the mandatory flag is lost";
        return zs_test::shapeOf(a, aCopy, true, false);
    });
}
