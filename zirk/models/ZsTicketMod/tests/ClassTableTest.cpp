// The table-driven suite: every concrete class of the ticket model through a factory by
// class code, against the golden table of class codes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "RecordingVisitor.h"
#include "ZdaTicketSet.h"

namespace {

struct GoldenClass {
    const char* name;
    std::int64_t code;
    const char* typeStr;
};

// The access facade creates tickets by these codes.
const GoldenClass golden[] = {
    {"ZdaManagerTicket", 0x39E1B8E10049, "ManagerTicket"},
    {"ZdaPortalAccessTicket", 0x39E1B8DF00D3, "PortalAccessTicket"},
    {"ZdaServerAccessTicket", 0x39E7397C034F, "ServerAccessTicket"},
    {"ZdaTicketSet", 0x39E1BA3202F7, "TicketSet"},
};

using Ptr = std::unique_ptr<ZdaTicketBase>;

struct Sample {
    std::string name;
    std::function<Ptr()> make;
    // Changes the object so that it no longer equals a clone made before.
    std::function<void(ZdaTicketBase&)> change;
};

void PrintTo(const Sample& s, std::ostream* out)
{
    *out << s.name;
}

template <class T>
T& as(ZdaTicketBase& b)
{
    return dynamic_cast<T&>(b);
}

const std::vector<Sample>& samples()
{
    static const std::vector<Sample> table = {
        {"ZdaManagerTicket",
         [] { return Ptr(new ZdaManagerTicket("sjef", "nb", 3, "hemmelig")); },
         [](ZdaTicketBase& b) { as<ZdaManagerTicket>(b).setPassword("annet"); }},
        {"ZdaPortalAccessTicket",
         [] { return Ptr(new ZdaPortalAccessTicket("ola", "en", 1, "pw")); },
         [](ZdaTicketBase& b) { as<ZdaPortalAccessTicket>(b).setMessageLevels(2); }},
        {"ZdaServerAccessTicket",
         [] { return Ptr(new ZdaServerAccessTicket("kari", "nn", 7, "srv-1", 1, "KODE", "p9")); },
         [](ZdaTicketBase& b) { as<ZdaServerAccessTicket>(b).setPortalid("p10"); }},
        {"ZdaTicketSet",
         [] {
             auto* set = new ZdaTicketSet;
             set->addTicket(new ZdaManagerTicket("sjef", "nb", 3, "x"));
             set->addTicket(new ZdaServerAccessTicket("kari", "nn", 7, "s", 1, "K", "p"));
             return Ptr(set);
         },
         [](ZdaTicketBase& b) {
             // Deletes a ticket, so a clone that shared it would show under ASan.
             as<ZdaTicketSet>(b).removeTicket(0);
         }},
    };
    return table;
}

const Sample* sampleFor(std::int64_t code)
{
    for (const Sample& s : samples())
        if (s.make()->type_code() == code)
            return &s;
    return nullptr;
}

TEST(TicketClassCodes, EveryClassHasItsGoldenCodeAndName)
{
    std::set<std::int64_t> codes;
    for (const GoldenClass& c : golden) {
        EXPECT_TRUE(codes.insert(c.code).second) << c.name;
        EXPECT_LT(c.code, std::int64_t{1} << 48);
        const Sample* s = sampleFor(c.code);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->name, c.name);
        EXPECT_EQ(s->make()->type_str(), c.typeStr);
    }
    EXPECT_EQ(samples().size(), std::size(golden));
    EXPECT_EQ(ZdaManagerTicket::classCode, 0x39E1B8E10049);
    EXPECT_EQ(ZdaPortalAccessTicket::classCode, 0x39E1B8DF00D3);
    EXPECT_EQ(ZdaServerAccessTicket::classCode, 0x39E7397C034F);
}

class TicketEveryClass : public testing::TestWithParam<Sample> {};

TEST_P(TicketEveryClass, CloneEqualsAndOutlivesItsSource)
{
    Ptr source = GetParam().make();
    Ptr copy(source->clone());
    Ptr witness(source->clone());
    EXPECT_EQ(copy->type_code(), source->type_code());
    EXPECT_TRUE(copy->equalConcrete(*source));
    EXPECT_TRUE(source->equalConcrete(*copy));

    GetParam().change(*source);
    EXPECT_FALSE(source->equalConcrete(*copy)) << "the change does not show";
    source.reset();
    EXPECT_TRUE(copy->equalConcrete(*witness));
}

TEST_P(TicketEveryClass, AcceptCallsOnlyItsOwnVisit)
{
    Ptr object = GetParam().make();
    RecordingVisitor visitor;
    object->accept(&visitor);
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"visit_" + GetParam().name});
}

TEST_P(TicketEveryClass, ObjectsOfOtherClassesAreNeverEqual)
{
    Ptr mine = GetParam().make();
    for (const Sample& other : samples()) {
        if (other.name == GetParam().name)
            continue;
        Ptr theirs = other.make();
        EXPECT_FALSE(mine->isCompatible(*theirs)) << other.name;
        EXPECT_FALSE(mine->equal(*theirs)) << other.name;
        EXPECT_FALSE(mine->equalConcrete(*theirs)) << other.name;
    }
}

INSTANTIATE_TEST_SUITE_P(ZsTicketMod, TicketEveryClass, testing::ValuesIn(samples()),
                         [](const auto& info) { return info.param.name; });

TEST(TicketAbstractLevels, AcceptCallsTheLevelsOwnVisit)
{
    ZdaManagerTicket ticket;
    RecordingVisitor visitor;
    ticket.ZdaTicketBase::accept(&visitor);
    ticket.ZdaTicket::accept(&visitor);
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"visit_ZdaTicketBase", "visit_ZdaTicket"}));
}

} // namespace
