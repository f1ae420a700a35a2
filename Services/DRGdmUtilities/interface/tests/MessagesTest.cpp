// Locale-free message formatting, the message table and conflicts made from it.
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "../../convert/tests/NotifyBoxes.h"
#include "DRGdmFormat.h"
#include "DRGdmMessages.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttribute.h"

namespace {

// Copies the texts out in the set's order, so that the tests can compare them by position.
std::vector<std::string> descriptions(const ZdiConflictSet& set)
{
    std::vector<std::string> out;
    for (int i = 0; i < set.numConflicts(); ++i)
        out.push_back(set.getConflict(static_cast<std::uint32_t>(i))->getDescription());
    return out;
}

} // namespace

TEST(Format, NumbersIgnoreTheProcessLocale)
{
    // A locale with a decimal comma must not reach the messages.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string the pointer refers
    // to.
    const std::string saved = previous != nullptr ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(drgdm::format("( %f, %f )", {12.5, -3.0}), "( 12.500000, -3.000000 )");
    // Put back before the remaining checks, as the locale is shared by every test in the process.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(drgdm::format("%s=%ld%%", {"n", 42L}), "n=42%");
    EXPECT_EQ(drgdm::format("%04d|%-3s|%.2f", {7, "a", 2.345}), "0007|a  |2.35");
    // A placeholder without an argument becomes empty text.
    EXPECT_EQ(drgdm::format("%s and %s", {"one"}), "one and ");
}

TEST(Messages, TableAndConflicts)
{
    EXPECT_EQ(std::string(drgdm::messageText(3)), "Feil punktindeks.");
    EXPECT_EQ(std::string(drgdm::messageText(41)), "Egenskap %s mangler p\xE5 f\xF8rste objekt.");
    EXPECT_EQ(drgdm::messageText(0), nullptr);
    // One past the last id, next to 0 as the value just below the first.
    EXPECT_EQ(drgdm::messageText(172), nullptr);

    ZdiConflictSet set;
    // Id 3 has no '%', so the argument must leave no trace; 21, 5 and 7 are read back below to
    // show that they were not mixed up.
    EXPECT_TRUE(DRGDM::addConflict(3, 21, 5, 7, nullptr, &set, "ignored"));
    EXPECT_TRUE(DRGDM::addConflict(37, 20, 0, 0, nullptr, &set, -99999.0));
    EXPECT_TRUE(DRGDM::addConflict(60, 0, 8, 0, nullptr, &set, 4L));
    EXPECT_FALSE(DRGDM::addConflict(172, 0, 0, 0, nullptr, &set));
    EXPECT_FALSE(DRGDM::addConflict(3, 0, 0, 0, nullptr, nullptr));
    const auto texts = descriptions(set);
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Feil punktindeks.");
    EXPECT_EQ(set.getConflict(0)->getLevel(), 21);
    EXPECT_EQ(set.getConflict(0)->getECode(), 5);
    EXPECT_EQ(set.getConflict(0)->getFeatureId(), 7);
    EXPECT_EQ(texts[1], "Z-koordinat har ekstrem verdi. ( -99999.000000 ):");
    EXPECT_EQ(texts[2], "\nForskjeller mellom punkt 1 og 4");
}

TEST(Messages, IdWithoutTextIsShown)
{
    notifytest::Boxes boxes;
    ZdiConflictSet set;
    // Stays owned by the test: both calls are refused, so a conflict that took the pointer would
    // cause a second delete.
    const auto attribute = std::make_unique<ZdiStringAttribute>("NAVN", nullptr, "x");
    for (int id : {0, 172})
        EXPECT_FALSE(DRGDM::addConflict(id, 21, 0, 5, attribute.get(), &set, "ignored"));
    // The refused ids must leave the set empty, not add conflicts without text.
    EXPECT_EQ(set.numConflicts(), 0);
    ASSERT_EQ(boxes.shown.size(), 2u);
    for (const auto& box : boxes.shown) {
        EXPECT_EQ(box.title, "Dorvane");
        EXPECT_EQ(box.text, "DRGDM::addConflict failed: GetLastError returned 1814\n");
        EXPECT_EQ(box.buttons, plat::NotifyButtons::Ok);
    }
    // Without a set nothing is shown, even for an id without a text.
    EXPECT_FALSE(DRGDM::addConflict(172, 21, 0, 0, nullptr, nullptr));
    // Still the two boxes from the loop above.
    EXPECT_EQ(boxes.shown.size(), 2u);
}
