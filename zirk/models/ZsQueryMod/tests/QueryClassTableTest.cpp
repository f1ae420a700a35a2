// The table-driven suite: every concrete class of the query model through the factory by
// class code.
#include <gtest/gtest.h>

#include <set>

#include "QueryRecordingVisitor.h"
#include "QuerySamples.h"
#include "ZdiConflict.h"
#include "ZdiNotificationEvent.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"

namespace {

// Checks the table by itself, so that the tests below can look a class up by code and find one
// answer.
TEST(QueryClassCodes, GoldenTableIsUniqueAndBelow48Bits)
{
    std::set<std::int64_t> codes;
    std::set<std::string> names;
    for (const QueryGoldenClass& c : queryGoldenClasses()) {
        // second is false when the set already held the code, so the message names the later of
        // the two classes.
        EXPECT_TRUE(codes.insert(c.code).second) << c.name;
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        EXPECT_GT(c.code, 0) << c.name;
        // The braces make the 1 a 64-bit value; shifting a 32-bit int by 48 would be undefined.
        EXPECT_LT(c.code, std::int64_t{1} << 48) << c.name;
        // The type string is the class name without its prefix: "Query" for ZdiQuery.
        EXPECT_EQ(std::string(c.name), std::string("Zdi") + c.typeStr);
    }
    // Adding a class to the golden table means raising this number too.
    EXPECT_EQ(queryGoldenClasses().size(), 35u);
}

TEST(QueryClassCodes, EveryClassHasItsGoldenCodeAndName)
{
    for (const QueryGoldenClass& c : queryGoldenClasses()) {
        const QuerySample* sample = querySampleFor(c.code);
        // Ends the test at a missing sample, because the next lines dereference the pointer.
        ASSERT_NE(sample, nullptr) << "no sample for " << c.name;
        EXPECT_EQ(sample->name, c.name);
        QueryModel m = sample->make();
        EXPECT_EQ(m->type_code(), c.code) << c.name;
        EXPECT_EQ(m->type_str(), c.typeStr) << c.name;
    }
    // Each golden class found a sample above and the codes are unique, so equal sizes leave no
    // sample over.
    EXPECT_EQ(querySamples().size(), queryGoldenClasses().size())
        << "a sample whose class is not in the golden table";
}

// Every test of this suite runs once for each sample, which brings its factory, the expected visit
// and an optional change.
class QueryEveryClass : public testing::TestWithParam<QuerySample> { };

// Every object here is deleted through its root pointer: under AddressSanitizer and
// LeakSanitizer each test also checks that deletion frees exactly what the object owns.

TEST_P(QueryEveryClass, CloneHasTheCodeAndTheContent)
{
    const QueryModel source = GetParam().make();
    QueryModel copy(source->clone());
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(copy->type_code(), source->type_code());
    EXPECT_EQ(copy->type_str(), source->type_str());
    // Has to come before the comparisons, which would otherwise see the identities the clone was
    // made with.
    adoptQueryIdentities(*source, *copy);
    EXPECT_TRUE(copy->equalConcrete(*source));
    EXPECT_TRUE(source->equalConcrete(*copy));
    EXPECT_TRUE(source->equalConcrete(*source));
}

TEST_P(QueryEveryClass, CloneStaysIntactWhenTheSourceChangesOrGoes)
{
    QueryModel source = GetParam().make();
    QueryModel copy(source->clone());
    // A second clone taken before the change: it keeps the first content as a yardstick once the
    // source has been altered and deleted.
    QueryModel witness(source->clone());
    adoptQueryIdentities(*source, *copy);
    adoptQueryIdentities(*source, *witness);

    // A sample may come without a change; it then goes through the deletion part only.
    if (GetParam().change) {
        GetParam().change(*source);
        EXPECT_FALSE(source->equalConcrete(*copy)) << "the change does not show";
        EXPECT_TRUE(copy->equalConcrete(*witness));
    }

    // Anything the copy still shared with the source is freed here, and the comparison after it
    // would read freed memory.
    source.reset();
    EXPECT_TRUE(copy->equalConcrete(*witness));
    QueryModel again(copy->clone());
    adoptQueryIdentities(*copy, *again);
    EXPECT_TRUE(again->equalConcrete(*witness));
}

TEST_P(QueryEveryClass, AcceptCallsOnlyItsOwnVisit)
{
    QueryModel m = GetParam().make();
    QueryRecordingVisitor visitor;
    m->accept(&visitor);
    // Compares the whole list, so a second call fails as well as a wrong one. The expected name
    // comes from the sample because a class may be visited as its base.
    EXPECT_EQ(visitor.calls, std::vector<std::string>{GetParam().visit});
}

TEST_P(QueryEveryClass, OtherClassesAreNeverEqualAndTheRootLevelComparesClassesOnly)
{
    const QueryModel mine = GetParam().make();
    const QueryModel same = GetParam().make();
    // No class overrides the root's equal: same class, equal there.
    EXPECT_TRUE(mine->ZdiQueryBase::equal(*same));
    EXPECT_TRUE(mine->equal(*same));
    for (const QuerySample& other : querySamples()) {
        // Skipped by code, because the sample of the same class would be equal.
        if (other.code == GetParam().code)
            continue;
        const QueryModel theirs = other.make();
        EXPECT_FALSE(mine->isCompatible(*theirs)) << other.name;
        EXPECT_FALSE(mine->equal(*theirs)) << other.name;
        EXPECT_FALSE(mine->equalConcrete(*theirs)) << other.name;
    }
}

// The sample name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(ZsQueryMod, QueryEveryClass, testing::ValuesIn(querySamples()),
                         [](const auto& info) { return info.param.name; });

// accept of the abstract levels, reached by a qualified call.
TEST(QueryAbstractLevels, AcceptCallsTheLevelsOwnVisit)
{
    QueryRecordingVisitor visitor;
    ZdiGeodataRequest request;
    // The qualified name switches virtual dispatch off: the accept of the base level runs although
    // the object is of a derived class.
    request.ZdiRequest::accept(&visitor);
    ZdiErrorResult result;
    result.ZdiResult::accept(&visitor);
    ZdiComparison comparison;
    comparison.ZdiQueryBase::accept(&visitor);
    EXPECT_EQ(
        visitor.calls,
        (std::vector<std::string>{"visit_ZdiRequest", "visit_ZdiResult", "visit_ZdiQueryBase"}));
}

TEST(QueryAllocation, EveryFormOfTheRootAllocatesAndFrees)
{
    // Plain delete has to match the memory of each allocating form of new used here.
    delete new ZdiQuery;
    delete new (1, __FILE__, __LINE__) ZdiConflict("x", 1);
    delete new (__FILE__, __LINE__) ZdiConflictSet;
    // Raw storage needs the alignment of the class, which an unsigned char array does not have by
    // itself.
    alignas(ZdiUserReferenceSystem) unsigned char place[sizeof(ZdiUserReferenceSystem)];
    auto* inPlace = new (static_cast<void*>(place)) ZdiUserReferenceSystem(5);
    EXPECT_EQ(inPlace->getCoordsys(), 5);
    // The storage is a local array, so the destructor is called directly; delete would try to free
    // stack memory.
    inPlace->~ZdiUserReferenceSystem();
}

} // namespace
