// The exported query and command functions, through the shared library alone.
#include <gtest/gtest.h>

#include <memory>

#include "../../attributes/tests/TestModel.h"
#include "DRGdmConflictExports.h"
#include "DRGdmQueryExports.h"
#include "ZdiQuery.h"
#include "ZdiSelectionSet.h"

namespace {

// Features 1..n with an attribute A where the index is even.
std::unique_ptr<ZdiGeodataSet> queryExportSet(int n)
{
    auto set = std::make_unique<ZdiGeodataSet>();
    for (int i = 1; i <= n; ++i) {
        // Odd features carry B instead, so a command on A has features it must pass over.
        auto f = i % 2 == 0 ? t::feature({t::str("A", "x")}) : t::feature({t::str("B", "y")});
        f->setPersistentID(i);
        // The set takes over the feature, so the unique_ptr has to let go of it.
        set->addComposite(f.release());
    }
    return set;
}

} // namespace

TEST(QueryExports, CommandsReturnTheChangedIds)
{
    auto set = queryExportSet(7);
    // A null query puts no limit on the group, so the command meets all seven features. Only those
    // it changes are returned: 2, 4 and 6 have an A to lose.
    std::vector<std::pair<ZdiQuery*, std::vector<std::string>>> groups{{nullptr, {"SLETT A"}}};
    ZdiConflictSet conflicts;
    EXPECT_EQ(DRGDM::convert(set.get(), groups, &conflicts), (std::set<std::int64_t>{2, 4, 6}));
    // Done once, nothing is left to change.
    EXPECT_TRUE(DRGDM::convert(set.get(), groups, &conflicts).empty());
    std::vector<std::pair<ZdiQuery*, std::vector<std::string>>> none;
    // No groups and no set both give an empty result.
    EXPECT_TRUE(DRGDM::convert(set.get(), none, &conflicts).empty());
    EXPECT_TRUE(DRGDM::convert(nullptr, groups, &conflicts).empty());
    EXPECT_EQ(DRGDM::checkConflicts(&conflicts, 20), 0);
}

TEST(QueryExports, FortySixKeywordsInOrder)
{
    const auto keywords = DRGDM::getValidMIOCommands();
    // This must stop the test on a shorter list, since the fixed indices below would read past its
    // end.
    ASSERT_EQ(keywords.size(), 46u);
    EXPECT_EQ(keywords.front(), "SLETT");
    EXPECT_EQ(keywords[1], "PUNKTEGENSKAP-SLETT");
    EXPECT_EQ(keywords[13], "BYTT-KODE");
    EXPECT_EQ(keywords.back(), "SJEKK-PUNKTEGENSKAPER");
}

TEST(QueryExports, SelectionsWithoutPredicate)
{
    auto set = queryExportSet(3);
    set->addComposite(new ZdiGeodataSet()); // nested sets are neither taken nor searched
    ZdiQuery query;
    // The selection points at the set's own features, while queryGeodataSet below returns clones
    // that the caller owns. Both take three of the four composites, and the clones share the type
    // registry of the source.
    const std::unique_ptr<ZdiFeatureSet> own(DRGDM::queryFeatureSet(&query, set.get(), nullptr));
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->numFeatures(), 3);
    EXPECT_EQ(own->getFeature(0), set->getComposite(0));
    const std::unique_ptr<ZdiGeodataSet> clones(DRGDM::queryGeodataSet(&query, set.get(), nullptr));
    ASSERT_NE(clones, nullptr);
    ASSERT_EQ(clones->numComposites(), 3);
    EXPECT_NE(clones->getComposite(0), set->getComposite(0));
    EXPECT_EQ(clones->getTypeRegistry(), set->getTypeRegistry());
    // A missing query is refused here, yet checkQuery below accepts a feature without one when
    // both flags are set.
    EXPECT_EQ(DRGDM::queryFeatureSet(nullptr, set.get(), nullptr), nullptr);
    EXPECT_EQ(DRGDM::queryGeodataSet(&query, nullptr, nullptr), nullptr);

    auto* first = dynamic_cast<ZdiFeature*>(set->getComposite(0));
    EXPECT_TRUE(DRGDM::checkQuery(false, false, &query, first, nullptr));
    EXPECT_TRUE(DRGDM::checkQuery(true, true, nullptr, first, nullptr));
}
