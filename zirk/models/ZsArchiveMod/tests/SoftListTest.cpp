// The soft-removal list of the archive and portal models, once per ownership kind, with
// an item that counts the live objects.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ZsSoftList.h"

namespace {

// Item offers what the list needs from an element: cloning, a deleted mark and a reference count.
// The tests run the list with its three ownership kinds: owned entries are deleted with the list,
// counted ones give back a reference, and shared ones are left alone. The live count is common to
// all items, and the fixture checks after each test that it is back at zero.
struct Item {
    using Root = Item;
    static inline int alive = 0;

    int value;
    bool deleted = false;
    ZsRefCount refs;

    explicit Item(int v) : value(v) { ++alive; }

    // The reference count is left out on purpose: a clone has no holders yet and must start its
    // own count.
    Item(const Item& other) : value(other.value), deleted(other.deleted) { ++alive; }

    virtual ~Item() { --alive; }

    Item* clone() const { return new Item(*this); }

    bool isDeleted() const { return deleted; }

    void setDeleted(bool d) { deleted = d; }

    void addRef() { refs.add(); }

    // The last holder deletes the item, so a caller must not touch it after giving up its
    // reference.
    void release()
    {
        if (refs.drop())
            delete this;
    }
};

class SoftLists : public testing::Test {
protected:
    void SetUp() override { Item::alive = 0; }

    // Runs after the locals of the test are gone, so lists and items on the stack have been
    // destroyed by then.
    void TearDown() override { EXPECT_EQ(Item::alive, 0) << "an item leaked"; }
};

TEST_F(SoftLists, MarkInsteadOfRemoving)
{
    ZsSoftList<Item, ZsOwned> list;
    EXPECT_TRUE(list.exists());
    EXPECT_TRUE(list.markAllDeleted()) << "a list that exists from construction";
    for (int i = 0; i < 3; ++i)
        list.add(new Item(i));
    list.add(nullptr);
    EXPECT_EQ(list.count(true), 3);

    // With values 0, 1 and 2, this marks 1. Index 1 then means 2 among the unmarked entries and
    // still 1 among all of them.
    EXPECT_TRUE(list.markDeleted(1, false));
    EXPECT_EQ(list.count(false), 2);
    EXPECT_EQ(list.get(1, false)->value, 2) << "the index skips marked entries";
    EXPECT_EQ(list.get(1, true)->value, 1);
    EXPECT_EQ(list.get(3, true), nullptr);

    // Past the end: without includeDeleted nothing is marked, with it an error.
    EXPECT_TRUE(list.markDeleted(5, false));
    EXPECT_EQ(list.count(false), 2);
    try {
        list.markDeleted(3, true);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector subscript");
    }
    EXPECT_EQ(list.count(false), 2);

    // The same index hits two entries: the first call marks 0, which makes 2 the first unmarked
    // one for the second call.
    list.markDeleted(0, false);
    list.markDeleted(0, false);
    EXPECT_EQ(list.count(false), 0);
    EXPECT_EQ(list.get(0, false), nullptr);
    EXPECT_EQ(Item::alive, 3) << "marked entries live until the list goes";
}

TEST_F(SoftLists, ListsBornOnTheFirstAddDoNothingBefore)
{
    ZsSoftList<Item, ZsOwned> list(ZsListBirth::OnFirstAdd);
    EXPECT_FALSE(list.exists());
    EXPECT_FALSE(list.markAllDeleted());
    EXPECT_FALSE(list.markDeleted(0, true)) << "no exception before the list exists";
    EXPECT_FALSE(list.takeOut(0));
    EXPECT_FALSE(list.takeAllOut());
    EXPECT_EQ(list.get(0, true), nullptr);
    EXPECT_EQ(list.count(true), 0);
    list.add(nullptr);
    EXPECT_TRUE(list.exists()) << "even a null add brings the list into being";
    EXPECT_EQ(list.count(true), 0);
    // The same call returned false before the list existed; now index 0 is past the end of an
    // empty list.
    EXPECT_THROW(list.markDeleted(0, true), std::out_of_range);
}

TEST_F(SoftLists, CountedListsHoldOneReferencePerEntry)
{
    auto* shared = new Item(1);
    shared->addRef(); // another holder
    {
        ZsSoftList<Item, ZsCounted> list;
        list.add(shared);
        list.add(new Item(2));
        EXPECT_EQ(shared->refs.get(), 2);
        list.markAllDeleted();
        EXPECT_EQ(shared->refs.get(), 2) << "marking gives nothing back";
        // Every entry is marked by now, so the index must count marked ones to reach the second.
        // Taking it out drops its only reference and deletes it.
        EXPECT_TRUE(list.takeOut(1));
        EXPECT_EQ(Item::alive, 1) << "the entry only the list held is gone";
        EXPECT_THROW(list.takeOut(1), std::out_of_range);
    }
    EXPECT_EQ(shared->refs.get(), 1);
    shared->release();
}

TEST_F(SoftLists, SharedListsNeverDelete)
{
    // The items live on the stack, so a delete by the list would be undefined behaviour.
    Item a(1);
    Item b(2);
    {
        ZsSoftList<Item, ZsShared> list(ZsListBirth::OnFirstAdd);
        list.add(&a);
        list.add(&b);
        EXPECT_TRUE(list.takeOut(0));
        EXPECT_EQ(list.get(0, true), &b);
        EXPECT_TRUE(list.takeAllOut());
        EXPECT_EQ(list.count(true), 0);
        EXPECT_FALSE(a.isDeleted());
        // One entry is left in the list so that its destructor is tested as well, not just the two
        // ways of taking out.
        list.add(&a);
    }
    EXPECT_EQ(Item::alive, 2);
}

TEST_F(SoftLists, RawAccessTakesNoActions)
{
    ZsSoftList<Item, ZsOwned> list(ZsListBirth::OnFirstAdd);
    auto* item = new Item(1);
    list.push(item);
    EXPECT_TRUE(list.exists());
    list.erase(list.items().begin());
    EXPECT_EQ(list.count(true), 0);
    EXPECT_EQ(Item::alive, 1) << "erase frees nothing";
    // Without this the item would have no owner, and the check in TearDown would report a leak.
    list.push(item); // the list owns it again
}

TEST_F(SoftLists, ClonesAreAddedInOrderAndFreedWhenAddFails)
{
    ZsSoftList<Item, ZsOwned> source;
    source.add(new Item(1));
    source.add(new Item(2));
    source.markDeleted(0, true);
    ZsSoftList<Item, ZsOwned> target;
    zsAddClones(source.items(), [&target](Item* copy) { target.add(copy); });
    ASSERT_EQ(target.count(true), 2);
    EXPECT_TRUE(target.get(0, true)->isDeleted()) << "a clone keeps its source's mark";
    EXPECT_EQ(target.get(1, true)->value, 2);

    // The add throws on the first clone, before anything has taken it over. The helper has to free
    // that clone itself, or TearDown would find one item still alive.
    EXPECT_THROW(zsAddClones(source.items(), [](Item*) { throw std::bad_alloc(); }),
                 std::bad_alloc);
}

} // namespace
