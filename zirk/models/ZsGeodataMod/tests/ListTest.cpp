// The list and reference templates, once per ownership kind, with a counting item.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "ZsModel.h"

namespace {

// An item that counts the live objects and logs its deletion.
struct Item {
    // Shared by all items, so SetUp has to reset it before each test. Stack items count as well as
    // heap items.
    static inline int alive = 0;
    // Holds the values in the order the destructors ran. Tests compare the whole vector, which
    // checks the order of deletion as well as which items went.
    static inline std::vector<int> deleted;

    int value;
    ZsRefCount refs;

    explicit Item(int v) : value(v) { ++alive; }

    // Copies the value but leaves refs at its initial state, so a copy does not take over the
    // holders of its source. The increment balances the decrement in the destructor, which a
    // generated copy constructor would miss.
    Item(const Item& other) : value(other.value) { ++alive; }

    virtual ~Item()
    {
        --alive;
        deleted.push_back(value);
    }

    // Gives the caller a new heap item to delete. Assigning owned lists and references ends up
    // with such copies, not with the source's pointers.
    Item* clone() const { return new Item(*this); }

    void addRef() { refs.add(); }

    // Deletes only when drop reports that the last reference went. An item that was never
    // referenced is not deleted here: its count goes from 0 to -1.
    void release()
    {
        if (refs.drop())
            delete this;
    }

    int getRef() const { return refs.get(); }
};

// The locals of a test body are destroyed before TearDown runs, so the count there includes only
// heap items that nobody deleted. A test that passes its own expectations still fails if it leaves
// one behind.
class ModelLists : public testing::Test {
protected:
    void SetUp() override
    {
        Item::alive = 0;
        Item::deleted.clear();
    }

    void TearDown() override { EXPECT_EQ(Item::alive, 0) << "an item leaked"; }
};

// Checks that set and remove throw for an index past the end, whatever the ownership kind. As set
// throws before it takes the item, the item is still the helper's to delete, and the list keeps
// its size.
template <class Kind>
void expectSubscriptError(ZsList<Item, Kind>& list, std::uint32_t index)
{
    auto* outside = new Item(99);
    try {
        list.set(index, outside);
        ADD_FAILURE() << "set past the end did not throw";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector subscript");
    }
    EXPECT_THROW(list.remove(index), std::out_of_range);
    delete outside; // still the caller's
    // Takes the helper's own item out of the log, so that callers can go on comparing the log with
    // an exact list of values.
    std::erase(Item::deleted, 99);
}

// Follows one list through replacing, removing and destruction. Item 1 goes when 3 replaces it and
// 3 goes by remove(0). That leaves 2, 4, 5 and 6, which the destructor deletes backwards.
TEST_F(ModelLists, OwnedListDeletesWhatItDrops)
{
    {
        ZsList<Item, ZsOwned> list;
        EXPECT_EQ(list.add(nullptr), -1);
        EXPECT_EQ(list.size(), 0);
        EXPECT_EQ(list.add(new Item(1)), 0);
        // With zsAppend, set adds at the end. It returns 0 although the item lands at index 1, so
        // the result is a status and not a position.
        EXPECT_EQ(list.set(zsAppend, new Item(2)), 0);
        EXPECT_EQ(list.size(), 2);
        EXPECT_EQ(list.get(1)->value, 2);
        // Reading past the end, or at zsAppend, gives nullptr, while set and remove throw for an
        // index past the end.
        EXPECT_EQ(list.get(2), nullptr);
        EXPECT_EQ(list.get(zsAppend), nullptr);

        // The item already stored there: -1, and it stays alive.
        EXPECT_EQ(list.set(0, list.get(0)), -1);
        EXPECT_EQ(Item::alive, 2);
        EXPECT_EQ(list.set(0, nullptr), -1);

        expectSubscriptError(list, 2);
        EXPECT_EQ(list.size(), 2);

        EXPECT_EQ(list.set(0, new Item(3)), 0);
        EXPECT_EQ(Item::deleted, std::vector<int>{1});

        list.add(new Item(4));
        list.remove(0);
        EXPECT_EQ(Item::deleted, (std::vector<int>{1, 3}));
        EXPECT_EQ(list.get(0)->value, 2);

        list.add(new Item(5));
        list.add(new Item(6));
    }
    // The destructor deletes from the last to the first.
    EXPECT_EQ(Item::deleted, (std::vector<int>{1, 3, 6, 5, 4, 2}));
}

TEST_F(ModelLists, OwnedListAssignsClonesAndSkipsNullEntries)
{
    ZsList<Item, ZsOwned> source;
    source.add(new Item(1));
    // push stores the null that add would refuse with -1. The source then has three entries, of
    // which assign copies the two real ones, so the target's indexes move up by one after the gap.
    source.push(nullptr);
    source.add(new Item(2));
    ZsList<Item, ZsOwned> target;
    target.add(new Item(7));
    target.assign(source);
    EXPECT_EQ(Item::deleted, std::vector<int>{7});
    ASSERT_EQ(target.size(), 2);
    EXPECT_NE(target.get(0), source.get(0));
    EXPECT_EQ(target.get(0)->value, 1);
    EXPECT_EQ(target.get(1)->value, 2);
    // If assign emptied the target before looking at its source, this call would lose both items.
    target.assign(target); // self: no change
    EXPECT_EQ(target.size(), 2);
    source.clear();
    EXPECT_EQ(source.size(), 0);
    EXPECT_EQ(target.get(1)->value, 2);
}

// The items live on the stack, so a delete by the list would be an error. push, erase and items()
// leave them alone, and erase returns the iterator of the entry after the removed one.
TEST_F(ModelLists, RawAccessTakesNoOwnershipActions)
{
    ZsList<Item, ZsOwned> list;
    Item a(1), b(2), c(3);
    list.push(&a);
    list.push(&b);
    list.push(&c);
    auto next = list.erase(list.items().begin());
    EXPECT_EQ(*next, &b);
    EXPECT_EQ(list.size(), 2);
    int sum = 0;
    for (Item* item : list.items())
        sum += item->value;
    EXPECT_EQ(sum, 5);
    // The items are declared after the list and so are destroyed before it. The list must be
    // emptied without deleting before its own destructor runs, because an owned list deletes what
    // it still holds.
    list.items().clear();
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(Item::alive, 3);
}

TEST_F(ModelLists, SharedListNeverDeletes)
{
    Item a(1), b(2), c(3);
    {
        ZsList<Item, ZsShared> list;
        EXPECT_EQ(list.add(nullptr), -1);
        list.add(&a);
        list.add(&b);
        // An owned list answers -1 when given the item it already stores. A shared list has
        // nothing to protect and returns 0.
        EXPECT_EQ(list.set(0, &a), 0); // the same item: stored again, nothing deleted
        EXPECT_EQ(list.set(0, &c), 0);
        EXPECT_EQ(list.get(0), &c);
        expectSubscriptError(list, 2);
        list.remove(0);
        EXPECT_EQ(list.get(0), &b);

        ZsList<Item, ZsShared> copy(list); // a shared list copies as a member
        EXPECT_EQ(copy.get(0), &b);
        ZsList<Item, ZsShared> assigned;
        assigned.assign(list);
        EXPECT_EQ(assigned.get(0), &b);
        list.clear();
        EXPECT_EQ(copy.size(), 1);
    }
    EXPECT_TRUE(Item::deleted.empty());
    EXPECT_EQ(Item::alive, 3);
}

// The count of b goes 1, 2 with the second entry, 4 after the assign, 3 after remove(2) and 2
// after clear. That of a goes 1, 2, 3 and back to 2. The block's end destroys the second list,
// which takes b to 0 and a to 1.
TEST_F(ModelLists, CountedListTakesAndReleasesReferences)
{
    auto* a = new Item(1);
    auto* b = new Item(2);
    a->addRef(); // the test's own reference keeps a alive
    {
        ZsList<Item, ZsCounted> list;
        EXPECT_EQ(list.add(nullptr), -1);
        list.add(a);
        list.add(b);
        EXPECT_EQ(a->getRef(), 2);
        EXPECT_EQ(b->getRef(), 1);

        // Setting the item already stored keeps it alive and its count.
        EXPECT_EQ(list.set(1, b), 0);
        EXPECT_EQ(b->getRef(), 1);
        EXPECT_EQ(list.set(zsAppend, b), 0);
        EXPECT_EQ(b->getRef(), 2);
        expectSubscriptError(list, 3);

        ZsList<Item, ZsCounted> other;
        other.assign(list);
        EXPECT_EQ(a->getRef(), 3);
        EXPECT_EQ(b->getRef(), 4);

        list.remove(2);
        list.clear();
        EXPECT_EQ(b->getRef(), 2);
        EXPECT_EQ(Item::alive, 2);
    }
    // The last holder of b was the second list: b is gone, a is the test's.
    EXPECT_EQ(Item::deleted, std::vector<int>{2});
    EXPECT_EQ(a->getRef(), 1);
    a->release();
    EXPECT_EQ(Item::alive, 0);
}

// A new item starts with a count of 0, so this release has no reference to give back. The test
// must delete the item itself.
TEST_F(ModelLists, ReleaseAtZeroDeletesNothing)
{
    auto* item = new Item(1);
    item->release();
    EXPECT_EQ(item->getRef(), -1);
    EXPECT_EQ(Item::alive, 1);
    delete item;
}

TEST_F(ModelLists, SingleReferencesOfEachKind)
{
    {
        ZsRef<Item, ZsOwned> owned(new Item(1));
        owned.set(owned.get()); // the same object: nothing happens
        EXPECT_EQ(Item::alive, 1);
        owned.set(new Item(2));
        EXPECT_EQ(Item::deleted, std::vector<int>{1});

        ZsRef<Item, ZsOwned> copy;
        copy.assign(owned);
        EXPECT_NE(copy.get(), owned.get());
        EXPECT_EQ(copy.get()->value, 2);
        ZsRef<Item, ZsOwned> empty;
        copy.assign(empty);
        EXPECT_EQ(copy.get(), nullptr);
        EXPECT_EQ(Item::alive, 1);

        // detach hands the object to the caller and leaves the reference empty. The reference will
        // not delete it any more, so the test does.
        Item* taken = owned.detach();
        EXPECT_EQ(owned.get(), nullptr);
        delete taken;
    }
    {
        auto* shared = new Item(3);
        auto* counted = new Item(4);
        {
            ZsRef<Item, ZsShared> link(shared);
            ZsRef<Item, ZsShared> linkCopy(link);
            EXPECT_EQ(linkCopy.get(), shared);
            ZsRef<Item, ZsCounted> first(counted);
            ZsRef<Item, ZsCounted> second;
            second.assign(first);
            EXPECT_EQ(counted->getRef(), 2);
            // Setting the object already held must not drop the count to 0 on the way, nor add to
            // it: it stays at 2.
            first.set(counted);
            EXPECT_EQ(counted->getRef(), 2);
            first.set(nullptr);
            EXPECT_EQ(counted->getRef(), 1);
        }
        EXPECT_EQ(Item::alive, 1); // counted went with its last holder
        delete shared;
    }
}

// The matching rule: equally long, and every entry paired with its own entry of the
// other list, in any order.
TEST(ModelMatching, ListsMatchAsMultisets)
{
    // a and a2 are equal in value but differ in address, so a match between them shows that the
    // given comparison decides and not the pointers.
    int a = 1, a2 = 1, b = 2, c = 3;
    const auto same = [](const int& x, const int& y) { return x == y; };

    struct Row {
        std::vector<int*> mine;
        std::vector<int*> other;
        bool match;
    };

    // The rows with a repeated entry matter most: for {a, a} against {a, b}, each entry on the
    // left finds an equal one on the right, but the single a on the right can serve only once, so
    // the lists do not match.
    const Row rows[] = {
        {{}, {}, true},
        {{&a}, {&a2}, true},
        {{&a, &b}, {&b, &a}, true},
        {{&a, &b, &c}, {&c, &a2, &b}, true},
        {{&a, &a}, {&a, &b}, false},
        {{&a, &b}, {&a, &a}, false},
        {{&a}, {&a, &a}, false},
        {{&a, &b}, {&a, &c}, false},
        {{nullptr}, {nullptr}, true},
        {{&a}, {nullptr}, false},
        {{nullptr}, {&a}, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(zsListsMatch(row.mine, row.other, same), row.match)
            << row.mine.size() << " against " << row.other.size();
        EXPECT_EQ(zsListsMatch(row.other, row.mine, same), row.match) << "not symmetric";
    }
}

TEST(ModelMatching, OptionalChildren)
{
    int a = 1, b = 1, c = 2;
    const auto same = [](const int& x, const int& y) { return x == y; };
    const int* none = nullptr;
    EXPECT_TRUE(zsEqualPtr(none, none, same));
    EXPECT_FALSE(zsEqualPtr(&a, none, same));
    EXPECT_FALSE(zsEqualPtr(none, &a, same));
    EXPECT_TRUE(zsEqualPtr(&a, &b, same));
    EXPECT_FALSE(zsEqualPtr(&a, &c, same));
}

// Fallback chains: the first node that has a value, and no endless walk on a loop.
TEST(ModelChains, FindStopsAtTheFirstMatchAndOnLoops)
{
    struct Node {
        int value;
        const Node* next;
    };

    const auto next = [](const Node* n) { return n->next; };
    const auto hasValue = [](const Node* n) { return n->value != 0; };

    const Node end{5, nullptr};
    const Node mid{0, &end};
    const Node start{0, &mid};
    EXPECT_EQ(zsFindInChain(&start, next, hasValue), &end);
    EXPECT_EQ(zsFindInChain(&mid, next, [](const Node*) { return false; }), nullptr);

    // The shortest loop, a node that is its own successor. With no value in it, the search has to
    // end with nullptr.
    Node self{0, nullptr};
    self.next = &self;
    EXPECT_EQ(zsFindInChain(&self, next, hasValue), nullptr);

    // A loop of five behind a tail of two; the one value sits where the walk meets.
    Node ring[5] = {{0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}};
    // The remainder closes the ring: node 4 points to (4 + 1) % 5 = 0.
    for (int i = 0; i < 5; ++i)
        ring[i].next = &ring[(i + 1) % 5];
    const Node tail1{0, &ring[0]};
    const Node tail0{0, &tail1};
    EXPECT_EQ(zsFindInChain(&tail0, next, hasValue), nullptr);
    // Puts the only value at each place of the ring in turn, so the result cannot depend on where
    // loop detection happens to stop. The value is reset afterwards so that the next round again
    // has just one match.
    for (int i = 0; i < 5; ++i) {
        ring[i].value = 1;
        EXPECT_EQ(zsFindInChain(&tail0, next, hasValue), &ring[i]) << i;
        ring[i].value = 0;
    }
}

// Four threads add 20000 each, so a count below 80000 would mean a lost update. The same number of
// drops then brings it back to 0.
TEST(ModelRefCount, CountsAcrossThreads)
{
    ZsRefCount count;
    constexpr int perThread = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&count] {
            for (int i = 0; i < perThread; ++i)
                count.add();
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(count.get(), 4 * perThread);

    std::atomic<int> lastDrops{0};
    // The threads were joined above. Destroying a std::thread that is still joinable ends the
    // program.
    threads.clear();
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < perThread; ++i) {
                if (count.drop())
                    ++lastDrops;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(count.get(), 0);
    // Of the 80000 drops exactly one may report the last reference. With two, an object would be
    // deleted twice, and with none it would leak.
    EXPECT_EQ(lastDrops.load(), 1);

    ZsRefCount copy(count);
    EXPECT_EQ(copy.get(), 0);
}

} // namespace
