// The process-wide error manager: its list, its cursor and the error records.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "ZdiErrorManager.h"

namespace {

// Every test works on the one process-wide manager, so the fixture empties it before and after to
// keep tests independent.
class ErrorManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        manager = ZdiErrorManager::instance();
        manager->clearErrors();
        // Needed as well as clearErrors(), which leaves the cursor where the previous test put it.
        manager->first();
    }

    void TearDown() override { manager->clearErrors(); }

    ZdiErrorManager* manager = nullptr;
};

TEST_F(ErrorManagerTest, IsOneObjectPerProcess)
{
    EXPECT_EQ(ZdiErrorManager::instance(), manager);
}

TEST_F(ErrorManagerTest, AnEmptyManager)
{
    EXPECT_EQ(manager->numErrors(), 0);
    EXPECT_EQ(manager->getError(0), nullptr);
    EXPECT_FALSE(manager->first());
    EXPECT_FALSE(manager->last());
    EXPECT_FALSE(manager->next());
    EXPECT_FALSE(manager->prev());
    // Nonzero start values show that the numbers are left alone while the name is emptied.
    int error = 5;
    std::string name = "x";
    int id = 6;
    manager->getErrorCode(error, name, id);
    EXPECT_EQ(name, "");
    EXPECT_EQ(error, 5);
    EXPECT_EQ(id, 6);
}

TEST_F(ErrorManagerTest, TheCursorWalksTheErrors)
{
    manager->addErrorCode(1, "a", 10);
    manager->addErrorCode(2, "b", 20);
    manager->addErrorCode(3, "c", 30);
    EXPECT_TRUE(manager->first());
    EXPECT_TRUE(manager->next());
    EXPECT_TRUE(manager->next());
    // The cursor stands at 2, the last of three, and a refused step leaves it there, so the read
    // below gives the third error.
    EXPECT_FALSE(manager->next());
    int error = 0;
    std::string name;
    int id = 0;
    manager->getErrorCode(error, name, id);
    EXPECT_EQ(error, 3);
    EXPECT_EQ(name, "c");
    EXPECT_EQ(id, 30);
    EXPECT_TRUE(manager->last());
    EXPECT_TRUE(manager->prev());
    EXPECT_TRUE(manager->prev());
    EXPECT_FALSE(manager->prev());
    manager->getErrorCode(error, name, id);
    EXPECT_EQ(name, "a");

    // Removing errors does not move the cursor: past the end, nothing is handed back.
    manager->last();
    // Removing from the back keeps index 1 valid. The cursor stays at 2 while one error is left.
    manager->removeError(2);
    manager->removeError(1);
    error = 99;
    manager->getErrorCode(error, name, id);
    EXPECT_EQ(name, "");
    EXPECT_EQ(error, 99);
    manager->clearErrors();
    EXPECT_EQ(manager->numErrors(), 0);
}

TEST_F(ErrorManagerTest, TheListRefusesNullAndBadIndexes)
{
    EXPECT_EQ(manager->addError(nullptr), -1);
    EXPECT_EQ(manager->numErrors(), 0);
    // Owned by the manager once the next call returns 0.
    auto* first = new ZdiErrorObject(1, "a", 1);
    EXPECT_EQ(manager->setError(zsAppend, first), 0);
    // The same pointer is refused rather than deleted and stored again, which would leave the list
    // with a freed object.
    EXPECT_EQ(manager->setError(0, first), -1);
    EXPECT_EQ(manager->setError(0, nullptr), -1);
    // A local object works here because the throw comes before the list takes it over; otherwise
    // the list would delete stack memory.
    ZdiErrorObject refused;
    EXPECT_THROW(manager->setError(1, &refused), std::out_of_range);
    EXPECT_THROW(manager->removeError(1), std::out_of_range);
    EXPECT_EQ(manager->setError(0, new ZdiErrorObject(2, "b", 2)), 0);
    EXPECT_EQ(manager->getError(0)->getError(), 2);
}

// A copy of the manager (its destructor is for derived classes).
struct ManagerCopy : ZdiErrorManager {
    // Deriving gives a copy that can be a local variable, as the base destructor is protected.
    explicit ManagerCopy(const ZdiErrorManager& source) : ZdiErrorManager(source) {}
};

// A copy shares the list of its source and keeps its own cursor; copies
// that end free nothing of the list the others still use.
TEST_F(ErrorManagerTest, CopiesShareTheListAndOutliveEachOther)
{
    manager->addErrorCode(1, "a", 10);
    manager->addErrorCode(2, "b", 20);
    manager->last();
    {
        ManagerCopy copy(*manager);
        EXPECT_EQ(copy.numErrors(), 2);
        EXPECT_FALSE(copy.next()) << "the copy starts at its source's cursor";
        copy.addErrorCode(3, "c", 30);
        EXPECT_EQ(manager->numErrors(), 3);
        ManagerCopy second(copy);
        // The list was a, b, c; without a, the error with code 2 moves to index 0 for all three
        // managers.
        second.removeError(0);
        EXPECT_EQ(manager->numErrors(), 2);
        EXPECT_EQ(copy.getError(0)->getError(), 2);
    }
    // Both copies are gone, and the manager's share alone keeps b and c alive.
    ASSERT_EQ(manager->numErrors(), 2);
    EXPECT_EQ(manager->getError(1)->getError(), 3);
    int error = 0;
    std::string name;
    int id = 0;
    manager->first();
    manager->getErrorCode(error, name, id);
    EXPECT_EQ(name, "b");
}

TEST(ErrorObject, ValuesCopiesAndComparison)
{
    const ZdiErrorObject a(4, "veg", 17);
    const ZdiErrorObject b(a);
    EXPECT_TRUE(a.equal(b));
    EXPECT_TRUE(a.isCompatible(ZdiErrorObject()));
    EXPECT_FALSE(a.equal(ZdiErrorObject(4, "veg", 18)));
    // Only the case of one letter differs, and the comparison is byte for byte.
    EXPECT_FALSE(a.equal(ZdiErrorObject(4, "Veg", 17)));
    EXPECT_FALSE(a.equal(ZdiErrorObject(5, "veg", 17)));
    std::unique_ptr<ZdiErrorObject> clone(a.clone());
    EXPECT_TRUE(clone->equal(a));
    const ZdiErrorObject empty;
    EXPECT_EQ(empty.getError(), 0);
    EXPECT_EQ(empty.getObjectName(), "");
    EXPECT_EQ(empty.getObjectID(), 0);
}

} // namespace
