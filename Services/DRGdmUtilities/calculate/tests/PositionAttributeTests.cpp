/*
 * Runs the three DRGdmIterateSpatial passes over attributes attached to single positions:
 * deletion, validation and detaching from the type registry. Each test builds a feature around
 * positions with chosen attribute names, runs a pass, and then looks at the same position objects
 * again. Deletion and detaching change the positions in place, while validation leaves them as
 * they are and writes to a conflict set.
 */
#include <gtest/gtest.h>

#include "DRGdmIterate.h"
#include "DRGdmMessages.h"
#include "TestModel.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"

using namespace calctest;

namespace {

// The position comes from new and is handed on to a line or a point. Tests that keep the pointer
// read it while the feature is still alive.
ZdiPosition2DWAttributes* named(double x, double y, std::initializer_list<const char*> names)
{
    auto* p = new ZdiPosition2DWAttributes(x, y, nullptr);
    for (const char* name : names)
        p->addAttribute(new ZdiIntegerAttribute(name, nullptr, 1));
    return p;
}

std::vector<std::string> namesOf(ZdiPosition2DWAttributes* p)
{
    std::vector<std::string> names;
    for (int i = 0; i < p->numAttributes(); ++i)
        names.push_back(p->getAttribute(i)->getName());
    return names;
}

TEST(PositionAttributes, DeleteKeepsOnlyTheArcGroup)
{
    auto* p = named(1, 2, {"BUE", "KVALITET", "NØYAKTIGHET", "bue"});
    auto f = feature({curve(lineOf({p, pos(3, 4)}))});
    DRGdmIterateSpatial::deletePositionAttributes(f.get());
    // The name is matched by exact case: bue in lower case goes together with the others.
    EXPECT_EQ(namesOf(p), std::vector<std::string>{"BUE"});
}

TEST(PositionAttributes, ValidateReportsEachForeignName)
{
    auto* p = named(100, 200, {"BUE", "KVALITET", "TEST", "TEST"});
    auto f = feature({curve(lineOf({pos(0, 0), p}))});
    ZdiConflictSet conflicts;
    DRGdmIterateSpatial::validatePositionAttributes(f.get(), {"KVALITET"}, &conflicts);
    // BUE passes without being listed and KVALITET because it is listed. The two TEST attributes
    // are reported one by one, not merged by name.
    ASSERT_EQ(conflicts.numConflicts(), 2);
    for (int i = 0; i < 2; ++i) {
        const ZdiConflict* c = conflicts.getConflict(i);
        EXPECT_EQ(c->getDescription(), "TEST - " + std::string(drgdm::messageText(161)));
        EXPECT_EQ(c->getLevel(), 2);
        EXPECT_EQ(c->getECode(), 0);
        auto* where = dynamic_cast<ZdiStructAttribute*>(c->getAttribute());
        ASSERT_TRUE(where);
        EXPECT_EQ(where->numAttributes(), 2); // north and east, no height
    }
    EXPECT_EQ(p->numAttributes(), 4);

    // A single point is checked as well as a curve, and with an empty list of permitted names X is
    // foreign.
    auto point = feature({new ZdiSinglePoint(nullptr, nullptr, named(1, 1, {"X"}))});
    ZdiConflictSet one;
    DRGdmIterateSpatial::validatePositionAttributes(point.get(), {}, &one);
    EXPECT_EQ(one.numConflicts(), 1);

    // Without a conflict set the call must still return normally and leave the attributes in
    // place.
    DRGdmIterateSpatial::validatePositionAttributes(f.get(), {}, nullptr);
    EXPECT_EQ(p->numAttributes(), 4);
}

TEST(PositionAttributes, PlainPositionsAreLeftAlone)
{
    auto f = feature({curve(line({{0, 0}, {1, 1}}))});
    ZdiConflictSet conflicts;
    DRGdmIterateSpatial::deletePositionAttributes(f.get());
    DRGdmIterateSpatial::validatePositionAttributes(f.get(), {}, &conflicts);
    DRGdmIterateSpatial::removeReferencesToTyperegOnPositionAttributes(f.get());
    EXPECT_EQ(conflicts.numConflicts(), 0);
}

} // namespace

namespace {

TEST(PositionAttributes, DetachNamesAttributesByTheirZozoName)
{
    // The type carries two names. The attribute starts out as Kvalitet and must end as KVALITET,
    // since that name can no longer be looked up once the type pointer is gone.
    ZdiRealAttributeType type("Kvalitet", "KVALITET", "", false, 0, 1, nullptr);
    auto* p = new ZdiPosition3DWAttributes(1, 2, 3, nullptr);
    p->addAttribute(new ZdiRealAttribute("Kvalitet", &type, 0.5));
    auto f = feature({curve(lineOf({pos3(0, 0, 0), p}))});
    DRGdmIterateSpatial::removeReferencesToTyperegOnPositionAttributes(f.get());
    EXPECT_EQ(p->getAttribute(0)->getAttributeType(), nullptr);
    EXPECT_EQ(p->getAttribute(0)->getName(), "KVALITET");
}

} // namespace
