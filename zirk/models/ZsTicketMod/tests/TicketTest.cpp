// Tickets and ticket sets: comparison by level, copies and the owned list.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "ZdaTicketSet.h"

namespace {

// A ticket that reports its deletion, to see who frees what.
class WatchedTicket : public ZdaManagerTicket {
public:
    explicit WatchedTicket(int* deaths) : deaths_(deaths) {}

    WatchedTicket(const WatchedTicket& other) : ZdaManagerTicket(other), deaths_(other.deaths_) {}

    ~WatchedTicket() override { ++*deaths_; }

    WatchedTicket* clone() const override { return new WatchedTicket(*this); }

private:
    int* deaths_;
};

TEST(Tickets, KindsWithTheSameFieldsAreNotEqual)
{
    ZdaManagerTicket manager("u", "nb", 1, "pw");
    ZdaPortalAccessTicket portal("u", "nb", 1, "pw");
    EXPECT_FALSE(manager.equal(static_cast<const ZdaTicket&>(portal)));
    EXPECT_FALSE(portal.equalConcrete(manager));
}

TEST(Tickets, EveryFieldTakesPartInTheOwnComparison)
{
    const ZdaServerAccessTicket base("u", "nb", 1, "s", 2, "c", "p");
    const std::function<void(ZdaServerAccessTicket&)> changes[] = {
        [](auto& t) { t.setUsername("U"); },       [](auto& t) { t.setMessageLanguage("en"); },
        [](auto& t) { t.setMessageLevels(0); },    [](auto& t) { t.setServerid("s2"); },
        [](auto& t) { t.setAccessMode(1); },       [](auto& t) { t.setAccessCode("C"); },
        [](auto& t) { t.setPortalid("p "); },
    };
    for (const auto& change : changes) {
        ZdaServerAccessTicket other(base);
        EXPECT_TRUE(other.equal(base));
        change(other);
        EXPECT_FALSE(other.equal(base));
        EXPECT_FALSE(base.equal(other));
    }
}

TEST(Tickets, CloneOfAServerAccessTicketHasAllValues)
{
    const ZdaServerAccessTicket source("kari", "nn", 5, "srv", 3, "kode", "portal");
    std::unique_ptr<ZdaServerAccessTicket> copy(source.clone());
    EXPECT_EQ(copy->getUsername(), "kari");
    EXPECT_EQ(copy->getMessageLanguage(), "nn");
    EXPECT_EQ(copy->getMessageLevels(), 5);
    EXPECT_EQ(copy->getServerid(), "srv");
    EXPECT_EQ(copy->getAccessMode(), 3);
    EXPECT_EQ(copy->getAccessCode(), "kode");
    EXPECT_EQ(copy->getPortalid(), "portal");
    EXPECT_TRUE(copy->equal(source));
}

TEST(Tickets, WipingASecretEmptiesItAndKeepsTheOtherFields)
{
    ZdaServerAccessTicket server("kari", "nn", 5, "srv", 3, "a long access code, longer than a short text", "portal");
    server.wipeAccessCode();
    EXPECT_EQ(server.getAccessCode(), "");
    EXPECT_EQ(server.getUsername(), "kari");
    EXPECT_EQ(server.getPortalid(), "portal");
    ZdaPortalAccessTicket portal("u", "nb", 1, "pw");
    portal.wipePassword();
    EXPECT_EQ(portal.getPassword(), "");
    ZdaManagerTicket manager("u", "nb", 1, "");
    manager.wipePassword();
    EXPECT_EQ(manager.getPassword(), "");
    EXPECT_EQ(manager.getUsername(), "u");
}

TEST(TicketSets, CompareTheirTicketsOnlyByTheTicketLevel)
{
    ZdaTicketSet a;
    ZdaTicketSet b;
    a.addTicket(new ZdaServerAccessTicket("u", "nb", 1, "s", 2, "one", "p"));
    b.addTicket(new ZdaServerAccessTicket("u", "nb", 1, "s", 2, "two", "p"));
    EXPECT_FALSE(a.getTicket(0)->equalConcrete(*b.getTicket(0)));
    EXPECT_TRUE(a.equal(b));
    b.getTicket(0)->setUsername("v");
    EXPECT_FALSE(a.equal(b));
}

TEST(TicketSets, MatchOrderFreeAndSymmetric)
{
    auto make = [](std::initializer_list<const char*> users) {
        auto set = std::make_unique<ZdaTicketSet>();
        for (const char* u : users)
            set->addTicket(new ZdaManagerTicket(u, "nb", 0, ""));
        return set;
    };
    EXPECT_TRUE(make({"a", "b"})->equal(*make({"b", "a"})));
    EXPECT_FALSE(make({"a", "a"})->equal(*make({"a", "b"})));
    EXPECT_FALSE(make({"a", "b"})->equal(*make({"a", "a"})));
    EXPECT_FALSE(make({"a"})->equal(*make({"a", "a"})));
}

TEST(TicketSets, ListComesIntoBeingWithTheFirstAdd)
{
    ZdaTicketSet set;
    EXPECT_EQ(set.numTickets(), 0);
    EXPECT_EQ(set.getTicket(0), nullptr);
    EXPECT_NO_THROW(set.removeTicket(0));
    EXPECT_NO_THROW(set.removeTicket(7));
    set.clearTickets();

    ZdaTicketSet refused;
    EXPECT_EQ(refused.addTicket(nullptr), -1);
    EXPECT_THROW(refused.removeTicket(0), std::out_of_range);

    set.addTicket(new ZdaManagerTicket);
    set.removeTicket(0);
    try {
        set.removeTicket(0);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector subscript");
    }
}

TEST(TicketSets, OwnTheirTickets)
{
    int deaths = 0;
    {
        ZdaTicketSet set;
        auto* first = new WatchedTicket(&deaths);
        EXPECT_EQ(set.addTicket(first), 0);
        EXPECT_EQ(set.setTicket(0, first), -1) << "the same ticket again";
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(set.setTicket(zsAppend, new WatchedTicket(&deaths)), 0);
        EXPECT_EQ(set.numTickets(), 2);
        EXPECT_THROW(set.setTicket(2, first), std::out_of_range);
        EXPECT_EQ(set.setTicket(0, new WatchedTicket(&deaths)), 0);
        EXPECT_EQ(deaths, 1) << "the replaced ticket is freed";
        EXPECT_EQ(set.setTicket(1, nullptr), -1);

        ZdaTicketSet copy(set);
        EXPECT_EQ(copy.numTickets(), 2);
        EXPECT_NE(copy.getTicket(0), set.getTicket(0));
        set.clearTickets();
        EXPECT_EQ(deaths, 3);
        EXPECT_EQ(set.numTickets(), 0);
    }
    EXPECT_EQ(deaths, 5);
}

TEST(TicketSets, AssignmentReplacesTheTickets)
{
    ZdaTicketSet target;
    target.addTicket(new ZdaManagerTicket("old", "", 0, ""));
    ZdaTicketSet source;
    source.addTicket(new ZdaPortalAccessTicket("new", "", 0, ""));
    target = source;
    ASSERT_EQ(target.numTickets(), 1);
    EXPECT_EQ(target.getTicket(0)->getUsername(), "new");
    const auto& same = target;  // assigned to itself through a reference
    target = same;
    EXPECT_EQ(target.numTickets(), 1);
}

} // namespace
