// The exported validation family, through the shared library alone.
#include <gtest/gtest.h>

#include <memory>

#include "../../convert/tests/NotifyBoxes.h"
#include "DRGdmValidationExports.h"
#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiConstraintTree.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"

// Feeds hand-built condition trees and conflict sets to the exported functions and pins down their
// answers. Null arguments must come back as an empty text, an empty list or -1, without a message
// box.
TEST(ValidationExports, ConstraintAsText)
{
    auto integer = [](int v) { return new ZdiIntegerAttribute("", nullptr, v); };
    // The upper bound is the first operand here, yet the expected text starts with the lower one.
    std::unique_ptr<ZdiConstraintNode> range(new ZdiAND(new ZdiLessThanOrEqual(false, integer(10)),
                                                         new ZdiGreaterThanOrEqual(false, integer(1))));
    EXPECT_EQ(DRGDM::getConstraintAsString(range.get()), "1-10");
    // The casts pick the overload; a bare nullptr would fit both pointer types.
    EXPECT_EQ(DRGDM::getConstraintAsString(static_cast<ZdiConstraintNode*>(nullptr)), "");
    EXPECT_EQ(DRGDM::getConstraintAsString(static_cast<ZdiAttributeType*>(nullptr)), "");
}

TEST(ValidationExports, UpdatedPersistentIdsByErrorCode)
{
    ZdiConflictSet set;
    // This id needs more than 32 bits: cut to 32 it would come back as 7. The two entries with 22
    // are expected in the order they were added, the one with 21 is left out.
    set.addConflict(new ZdiConflict("ny", 0, 22, 0x100000007LL, nullptr));
    set.addConflict(new ZdiConflict("annen", 0, 21, 8, nullptr));
    set.addConflict(new ZdiConflict("ny", 0, 22, 3, nullptr));
    EXPECT_EQ(DRGDM::getUpdatedPersistentIDs(&set), (std::vector<std::int64_t>{0x100000007LL, 3}));
    EXPECT_TRUE(DRGDM::getUpdatedPersistentIDs(nullptr).empty());
}

TEST(ValidationExports, NullArguments)
{
    notifytest::Boxes boxes;
    ZdiConflictSet set;
    EXPECT_EQ(DRGDM::validate(static_cast<ZdiGeoObject*>(nullptr), &set, "K", nullptr, nullptr, nullptr, 0), -1);
    EXPECT_EQ(DRGDM::validate(static_cast<ZdiActionSequence*>(nullptr), &set, "K", nullptr, nullptr, nullptr, 0),
              -1);
    EXPECT_EQ(DRGDM::validate("", nullptr, 0, &set), -1);
    EXPECT_EQ(DRGDM::validateDifferences(0, nullptr, nullptr, nullptr), -1);
    // Checked last, so it covers all four calls above.
    EXPECT_TRUE(boxes.shown.empty());
}
