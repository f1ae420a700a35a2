/*
 * Builds a feature holding one 20 x 20 surface with square islands, runs the island check on it
 * and compares the texts of the conflicts that come back. The expected wording is looked up by
 * message number, so the table of cases holds numbers only. Whole lists are compared in order, so
 * an extra conflict fails a case just as a missing one does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DRGdmMessages.h"
#include "DRGdmPolygon.h"
#include "TestModel.h"
#include "ZdiConflict.h"

using namespace calctest;

namespace {

// A feature with a 20 x 20 surface and the given square islands (x, y, size).
std::unique_ptr<ZdiFeature> surfaceWith(std::initializer_list<std::array<double, 3>> islands)
{
    auto* surface = new ZdiComplexSurface(nullptr, nullptr, boundary({{curve(square(0, 0, 20)), false}}));
    for (const auto& [x, y, size] : islands)
        surface->addInterior(boundary({{curve(square(x, y, size)), false}}));
    auto f = feature({surface});
    f->setPersistentID(77);
    return f;
}

std::vector<std::string> check(ZdiFeature* f, const std::string& parameters = "")
{
    ZdiConflictSet conflicts;
    DRGdmPolygon().validateInteriors(parameters, f, &conflicts);
    std::vector<std::string> texts;
    for (int i = 0; i < conflicts.numConflicts(); ++i) {
        // The id is the 77 set in surfaceWith, so a conflict on a feature built elsewhere would
        // fail here.
        EXPECT_EQ(conflicts.getConflict(i)->getLevel(), 2);
        EXPECT_EQ(conflicts.getConflict(i)->getFeatureId(), 77);
        texts.push_back(conflicts.getConflict(i)->getDescription());
    }
    return texts;
}

std::string text(int id)
{
    return drgdm::messageText(id);
}

TEST(IslandCheck, Faults)
{
    struct Case {
        const char* name;
        std::initializer_list<std::array<double, 3>> islands;
        std::vector<int> messages;
    };
    // Side by side: the first island ends at x = 2 + 3 = 5, where the second begins. Partly
    // outside: 18 + 4 = 22 passes the edge at 20.
    const Case cases[] = {
        {"separate islands", {{2, 2, 3}, {10, 10, 3}}, {}},
        {"overlap", {{2, 2, 4}, {4, 4, 4}}, {147}},
        {"side by side", {{2, 2, 3}, {5, 2, 3}}, {162}},
        {"outside", {{30, 30, 3}}, {149}},
        {"partly outside", {{18, 5, 4}}, {150}},
        {"touching the exterior along a side", {{0, 5, 3}}, {146}},
        {"no islands", {}, {}},
    };
    for (const Case& c : cases) {
        auto f = surfaceWith(c.islands);
        std::vector<std::string> expected;
        for (int id : c.messages)
            expected.push_back(text(id));
        EXPECT_EQ(check(f.get()), expected) << c.name;
    }
}

TEST(IslandCheck, SideBySideAllowedInAnyCase)
{
    auto f = surfaceWith({{2, 2, 3}, {5, 2, 3}});
    EXPECT_TRUE(check(f.get(), "tillat-side-ved-side").empty());
    ZdiConflictSet conflicts;
    // Both calls fill the same set, so the final count of 0 covers the null feature and the one
    // without a surface.
    DRGdmPolygon().validateInteriors("", nullptr, &conflicts);
    auto plain = feature({curve(line({{0, 0}, {1, 1}}))});
    DRGdmPolygon().validateInteriors("", plain.get(), &conflicts);
    EXPECT_EQ(conflicts.numConflicts(), 0);
}

} // namespace
