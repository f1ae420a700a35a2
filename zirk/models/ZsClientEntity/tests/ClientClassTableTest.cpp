// The table-driven suite: every concrete class of the client entities through a factory
// by class code, and the golden class codes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiErrorManager.h"
#include "ZdiResult.h"
#include "ZdiServerAction.h"
#include "ZdiTransaction.h"

namespace {

// One expected row: class name, class code and type string, written out as literals so that a
// changed constant in a header shows up here.
struct GoldenClass {
    const char* name;
    std::int64_t code;
    const char* typeStr;
};

const GoldenClass golden[] = {
    {"ZdiClientBase", 0x39C1F5680275, "ClientBase"},
    {"ZdiComplexTransaction", 0x39C1F0620225, "ComplexTransaction"},
    {"ZdiErrorObject", 0x39D4763A01F3, "ErrorObject"},
    {"ZdiSingleTransaction", 0x39C7641D0077, "SingleTransaction"},
};

using ClientModel = std::unique_ptr<ZdiClientBase>;

// A class under test: make builds an object, and change alters it so that it no longer equals its
// clone. An empty change means the class has nothing to alter.
struct ClientSample {
    std::string name;
    std::int64_t code;
    std::function<ClientModel()> make;
    std::function<void(ZdiClientBase&)> change;
};

// Found by GoogleTest through argument lookup, so a failing parameter is printed by its name
// instead of its raw bytes.
void PrintTo(const ClientSample& sample, std::ostream* out)
{
    *out << sample.name;
}

// Fills all three owned parts, so that cloning and comparison have to go through each of them. The
// caller owns the returned transaction.
ZdiSingleTransaction* filledTransaction(const char* archive)
{
    auto* conflicts = new ZdiConflictSet;
    conflicts->addConflict(new ZdiConflict("Error 7: locked", 1, 7));
    auto* sequence = new ZdiActionSequence;
    sequence->addAction(new ZdiExecuteAction(true, nullptr, "Commit"));
    return new ZdiSingleTransaction(archive, new ZdiErrorResult(nullptr, "Error 7"), conflicts,
                                    sequence);
}

// Single transactions that complex transactions refer to; they live to the end of the
// program.
ZdiSingleTransaction* sharedTransaction(int i)
{
    // Built on the first call and kept, because complex transactions hold bare pointers to them; i
    // must be 0 or 1.
    static const std::unique_ptr<ZdiSingleTransaction> transactions[] = {
        std::unique_ptr<ZdiSingleTransaction>(filledTransaction("Asker")),
        std::unique_ptr<ZdiSingleTransaction>(filledTransaction("Baerum")),
    };
    return transactions[i].get();
}

const std::vector<ClientSample>& samples()
{
    // A local static is ready for whichever caller comes first, test registration included.
    // ZdiErrorObject has no sample, as it does not derive from ZdiClientBase.
    static const std::vector<ClientSample> all = {
        {"ZdiClientBase",
         ZdiClientBase::classCode,
         [] { return ClientModel(new ZdiClientBase); },
         {}},
        {"ZdiSingleTransaction", ZdiSingleTransaction::classCode,
         [] { return ClientModel(filledTransaction("Asker")); },
         [](ZdiClientBase& m) { dynamic_cast<ZdiSingleTransaction&>(m).setResult(nullptr); }},
        {"ZdiComplexTransaction", ZdiComplexTransaction::classCode,
         [] {
             auto* complex = new ZdiComplexTransaction;
             complex->addSingleTransaction(sharedTransaction(0));
             complex->addSingleTransaction(sharedTransaction(1));
             return ClientModel(complex);
         },
         [](ZdiClientBase& m) {
             // Leaves one transaction against two in the clone.
             dynamic_cast<ZdiComplexTransaction&>(m).removeSingleTransaction(0);
         }},
    };
    return all;
}

TEST(ClientClassCodes, GoldenTable)
{
    std::set<std::int64_t> codes;
    for (const GoldenClass& c : golden) {
        // insert() reports false for a code already seen, so two classes cannot share one.
        EXPECT_TRUE(codes.insert(c.code).second) << c.name;
        EXPECT_LT(c.code, std::int64_t{1} << 48) << c.name;
        EXPECT_EQ(std::string(c.name), std::string("Zdi") + c.typeStr);
        // Checked directly, since it cannot be made through a ZdiClientBase pointer.
        if (c.code == ZdiErrorObject::classCode) {
            const ZdiErrorObject error;
            EXPECT_EQ(error.type_code(), c.code);
            EXPECT_EQ(error.type_str(), c.typeStr);
            continue;
        }
        const ClientSample* sample = nullptr;
        for (const ClientSample& s : samples()) {
            if (s.code == c.code)
                sample = &s;
        }
        ASSERT_NE(sample, nullptr) << c.name;
        EXPECT_EQ(sample->name, c.name);
        const ClientModel m = sample->make();
        EXPECT_EQ(m->type_code(), c.code);
        EXPECT_EQ(m->type_str(), c.typeStr);
    }
}

class ClientEveryClass : public testing::TestWithParam<ClientSample> { };

TEST_P(ClientEveryClass, CloneIsEqualAndStaysIntact)
{
    ClientModel source = GetParam().make();
    ClientModel copy(source->clone());
    // Taken before the change, as the reference for the copy once the source is gone.
    ClientModel witness(source->clone());
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(copy->type_code(), source->type_code());
    EXPECT_TRUE(copy->equalConcrete(*source));
    EXPECT_TRUE(source->equalConcrete(*copy));
    if (GetParam().change) {
        GetParam().change(*source);
        EXPECT_FALSE(source->equalConcrete(*copy)) << "the change does not show";
    }
    // If the copy shared owned parts with its source, they would be deleted here and the
    // comparison below would read freed memory.
    source.reset();
    EXPECT_TRUE(copy->equalConcrete(*witness));
}

TEST_P(ClientEveryClass, OtherClassesAreNeverEqual)
{
    const ClientModel mine = GetParam().make();
    for (const ClientSample& other : samples()) {
        const ClientModel theirs = other.make();
        const bool same = other.code == GetParam().code;
        EXPECT_EQ(mine->isCompatible(*theirs), same) << other.name;
        // The qualified call skips virtual dispatch, so this is the base comparison, which looks
        // at class codes alone.
        EXPECT_EQ(mine->ZdiClientBase::equal(*theirs), same) << other.name;
        if (!same) {
            EXPECT_FALSE(mine->equalConcrete(*theirs)) << other.name;
        }
    }
}

// The sample name becomes the test suffix, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(ZsClientEntity, ClientEveryClass, testing::ValuesIn(samples()),
                         [](const auto& info) { return info.param.name; });

} // namespace
