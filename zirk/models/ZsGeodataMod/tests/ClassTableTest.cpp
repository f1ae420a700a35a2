// The table-driven suite: every concrete class through the factory by class code.
#include <gtest/gtest.h>

#include <set>

#include "RecordingVisitor.h"
#include "Samples.h"
#include "ZdiAttributeType.h"
#include "ZdiConstraintTree.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTopology.h"
#include "ZdiTypeRegistry.h"

namespace {

// Runs the same checks over a table of classes, where a golden list fixes the expected code and
// name and a sample supplies a way to build an object. The first tests prove that the list and the
// samples cover each other, which the parameterised tests rely on for full coverage. Those build
// Models from the samples and check cloning, equality and visiting. A last table reaches the
// accept of base levels that virtual dispatch would pass over.
TEST(GeodataClassCodes, GoldenTableIsUniqueAndBelow48Bits)
{
    std::set<std::int64_t> codes;
    std::set<std::string> names;
    for (const GoldenClass& c : goldenClasses()) {
        // insert reports false in second for a value already present, so a duplicate shows up with
        // the name of the class that repeats it.
        EXPECT_TRUE(codes.insert(c.code).second) << c.name;
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        EXPECT_GT(c.code, 0) << c.name;
        EXPECT_LT(c.code, std::int64_t{1} << 48) << c.name;
        EXPECT_EQ(std::string(c.name), std::string("Zdi") + c.typeStr);
    }
    // The size is pinned, so adding or dropping a class in the golden list means changing this
    // number as well.
    EXPECT_EQ(goldenClasses().size(), 81u);
}

TEST(GeodataClassCodes, EveryClassHasItsGoldenCodeAndName)
{
    std::size_t built = 0;
    for (const GoldenClass& c : goldenClasses()) {
        const Sample* sample = sampleFor(c.code);
        // This has to be an ASSERT, since the sample is dereferenced right below.
        ASSERT_NE(sample, nullptr) << "no sample for " << c.name;
        ++built;
        EXPECT_EQ(sample->name, c.name);
        Model m = sample->make();
        EXPECT_EQ(m.code(), c.code) << c.name;
        EXPECT_EQ(m.typeStr(), c.typeStr) << c.name;
    }
    // The loop finds a sample for each golden class; equal counts then rule out samples left over,
    // because the codes are unique.
    EXPECT_EQ(built, samples().size()) << "a sample whose class is not in the golden table";
}

// Each sample becomes the parameter of one run of every TEST_P below.
class GeodataEveryClass : public testing::TestWithParam<Sample> {};

// Every object here lives in a Model and is deleted through its root pointer: run under
// AddressSanitizer and LeakSanitizer, each test also checks that deletion frees exactly
// what the object owns.

TEST_P(GeodataEveryClass, CloneHasTheCodeAFreshIdentityAndTheContent)
{
    const Model source = GetParam().make();
    Model copy = source.clone();
    EXPECT_EQ(copy.code(), source.code());
    EXPECT_EQ(copy.typeStr(), source.typeStr());
    // persistent() gives null for samples without an identity, and those skip this block.
    if (ZdiPersistentObject* p = source.persistent()) {
        const ZdiPersistentObject* c = copy.persistent();
        ASSERT_NE(c, nullptr);
        // A fresh identity means a negative id, different from the source's, and an empty uuid.
        EXPECT_LT(c->getPersistentID(), 0);
        EXPECT_NE(c->getPersistentID(), p->getPersistentID());
        EXPECT_TRUE(has_empty_uuid(*c));
    }
    // This comes after the freshness checks because it overwrites the copy's identity; from here
    // on equality is decided by content.
    adoptIdentities(source, copy);
    EXPECT_TRUE(copy.equals(source));
    EXPECT_TRUE(source.equals(copy));
    EXPECT_TRUE(source.equals(source));
}

TEST_P(GeodataEveryClass, CloneStaysIntactWhenTheSourceChangesOrGoes)
{
    Model source = GetParam().make();
    Model copy = source.clone();
    // The witness is a second clone taken before the change. It keeps the original content, so the
    // copy can still be checked once the source has changed or gone.
    Model witness = source.clone();
    adoptIdentities(source, copy);
    adoptIdentities(source, witness);

    // A sample may come without a change function; it then goes straight to the deletion part.
    if (GetParam().change) {
        GetParam().change(source);
        // If the change were invisible to equals, the comparison with the witness would prove
        // nothing.
        EXPECT_FALSE(source.equals(copy)) << "the change does not show";
        EXPECT_TRUE(copy.equals(witness));
    }

    // Anything the copy still shared with the source would now dangle, and the comparison and the
    // further clone would touch it.
    source.reset();
    EXPECT_TRUE(copy.equals(witness));
    Model again = copy.clone();
    adoptIdentities(copy, again);
    EXPECT_TRUE(again.equals(witness));
}

TEST_P(GeodataEveryClass, AcceptCallsOnlyItsOwnVisit)
{
    Model m = GetParam().make();
    RecordingVisitor visitor;
    m.accept(&visitor);
    // The whole list is compared, so an extra call for a base level fails as surely as a wrong
    // one.
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"visit_" + GetParam().name});
}

TEST_P(GeodataEveryClass, ObjectsOfOtherClassesAreNeverEqual)
{
    const Model mine = GetParam().make();
    for (const Sample& other : samples()) {
        if (other.code == GetParam().code)
            continue;
        const Model theirs = other.make();
        // base can be null, so isCompatible and equal are tried just where both sides have one;
        // the Model comparison below runs for each pair.
        if (mine.base && theirs.base) {
            EXPECT_FALSE(mine.base->isCompatible(*theirs.base)) << other.name;
            EXPECT_FALSE(mine.base->equal(*theirs.base)) << other.name;
        }
        EXPECT_FALSE(mine.equals(theirs)) << other.name;
    }
}

// The class name becomes the suffix of the test name, which GoogleTest requires to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ZsGeodataMod, GeodataEveryClass, testing::ValuesIn(samples()),
                         [](const auto& info) { return info.param.name; });

// accept of the abstract levels, reached by a qualified call.
TEST(GeodataAbstractLevels, AcceptCallsTheLevelsOwnVisit)
{
    // The call is a plain function pointer, which works because the lambdas in the table capture
    // nothing.
    struct Row {
        const char* expected;
        void (*call)(ZdvGeodataVisitor*);
    };
// Naming the level in the call switches off virtual dispatch, so that level's own accept runs on
// an object of a derived class. For example, ROW(ZdiEqual, ZdiConstraintNode) builds a ZdiEqual
// and expects "visit_ZdiConstraintNode". Concrete needs a default constructor.
#define ROW(Concrete, Level)                                                      \
    Row                                                                           \
    {                                                                             \
        "visit_" #Level, [](ZdvGeodataVisitor* v) {                               \
            Concrete object;                                                      \
            object.Level::accept(v);                                              \
        }                                                                         \
    }
    // A class may appear in several rows, once for each base level it is used to reach: ZdiEqual
    // serves both the node and the comparison level.
    const Row rows[] = {
        ROW(ZdiStringAttribute, ZdiBase),
        ROW(ZdiCodeType, ZdiPersistentObject),
        ROW(ZdiRoleType, ZdiType),
        ROW(ZdiEqual, ZdiConstraintNode),
        ROW(ZdiEqual, ZdiConstraintComparison),
        ROW(ZdiStringAttribute, ZdiAttribute),
        ROW(ZdiStringAttribute, ZdiSingleAttribute),
        ROW(ZdiEnumAttribute, ZdiUserDefinedAttribute),
        ROW(ZdiStringAttribute, ZdiPrimitiveAttribute),
        ROW(ZdiStringAttribute, ZdiBasicStringAttribute),
        ROW(ZdiRealAttribute, ZdiNumberAttribute),
        ROW(ZdiListAttributeType, ZdiAttributeType),
        ROW(ZdiEnumAttributeType, ZdiSingleAttributeType),
        ROW(ZdiEnumAttributeType, ZdiUserDefinedAttributeType),
        ROW(ZdiBoolAttributeType, ZdiPrimitiveAttributeType),
        ROW(ZdiStringAttributeType, ZdiBasicStringAttributeType),
        ROW(ZdiRealAttributeType, ZdiNumberAttributeType),
        ROW(ZdiFeatureType, ZdiSpatialObjectType),
        ROW(ZdiPathType, ZdiSpatialPropertyType),
        ROW(ZdiSinglePointType, ZdiPointType),
        ROW(ZdiPathType, ZdiCurveType),
        ROW(ZdiComplexSurfaceType, ZdiSurfaceType),
        ROW(ZdiBoundaryType, ZdiSimpleSurfaceType),
        ROW(ZdiAttributeTypeRegistry, ZdiTypeRegistry),
        ROW(ZdiSingleFeatureTypeGroup, ZdiFeatureTypeGroup),
        ROW(ZdiCoordinateReferenceSystem, ZdiSpatialReferenceSystem),
        ROW(ZdiPosition2D, ZdiShape),
        ROW(ZdiPolyline, ZdiCurveShape),
        ROW(ZdiCircle, ZdiSurfaceShape),
        ROW(ZdiPosition3D, ZdiPosition),
        ROW(ZdiPosition2DWAttributes, ZdiPosition2D),
        ROW(ZdiPosition3DWAttributes, ZdiPosition3D),
        ROW(ZdiNode, ZdiGeoObject),
        ROW(ZdiFeature, ZdiSpatialObject),
        ROW(ZdiSinglePoint, ZdiSpatialPropertyObject),
        ROW(ZdiMultiPoint, ZdiPoint),
        ROW(ZdiPath, ZdiCurve),
        ROW(ZdiBoundary, ZdiSurface),
        ROW(ZdiGeometrySurface, ZdiSimpleSurface),
        ROW(ZdiEdge, ZdiTopologyObject),
    };
#undef ROW
    for (const Row& row : rows) {
        // A new recorder per row keeps earlier calls out of the comparison.
        RecordingVisitor visitor;
        row.call(&visitor);
        EXPECT_EQ(visitor.calls, std::vector<std::string>{row.expected});
    }
}

} // namespace
