// The set-wide checks that run through the utilities library's command engine
// (DRGDM::convert, called directly): self-intersections, overlapping vectors
// and holes give real findings with the UUIDs of their features.
#include "Fixture.h"
#include "ZdiSelectionSet.h"
#include "ZsGeodataValidation.h"

using namespace zsvtest;

namespace {

struct ShapeSet {
    ShapeSet()
    {
        flate = reg.feature("Flate", 100, {});
        linje = reg.feature("Linje", 101, {});
        validation.setTypeRegistry(reg.composed.get());
        set.setTypeRegistry(reg.composed.get());
        // One good feature of each kind.
        add(feature(flate, 1, {}, {point(nullptr, pos(5, 5)), surface(nullptr, square(0, 0, 10))}));
        add(feature(linje, 2, {}, {curve(nullptr, line({{0, 0}, {10, 0}, {10, 10}}))}));
    }
    ZdiFeature* add(std::unique_ptr<ZdiFeature> f)
    {
        ZdiFeature* raw = f.get();
        set.addComposite(f.release());
        return raw;
    }
    // A surface whose boundary crosses itself at (5, 5).
    ZdiFeature* bowTie(std::int64_t id)
    {
        return add(feature(flate, id, {},
                           {point(nullptr, pos(2, 5)),
                            surface(nullptr, {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}})}));
    }
    // A line that runs out to (10, 0) and back to (0, 0).
    ZdiFeature* outAndBack(std::int64_t id)
    {
        return add(feature(linje, id, {}, {curve(nullptr, line({{0, 0}, {10, 0}, {0, 0}}))}));
    }
    // A surface with a hole outside it.
    ZdiFeature* holeOutside(std::int64_t id)
    {
        return add(feature(flate, id, {},
                           {point(nullptr, pos(5, 5)), surface(nullptr, square(0, 0, 10), {square(20, 20, 2)})}));
    }

    Registry reg;
    ZdiFeatureType* flate;
    ZdiFeatureType* linje;
    ZsGeodataValidation validation;
    ZdiGeodataSet set;
};

struct KindCase {
    const char* name;
    int kind;
    ZdiFeature* (ShapeSet::*bad)(std::int64_t);
    int message; // the utilities library's message
    const char* text;
};

TEST(CommandChecks, OneBadFeatureForEachKind)
{
    const KindCase cases[] = {
        {"self-intersections", SelfIntersections, &ShapeSet::bowTie, 140, "Error 3001: Avgrensningen til flaten krysser seg selv."},
        {"overlapping vectors", OverlappingVectors, &ShapeSet::outAndBack, 144, "Linjestykker p\xE5 samme linje overlapper hverandre."},
        {"holes", Holes, &ShapeSet::holeOutside, 149, "\xD8y ligger utenfor flate."},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeSet d;
        ZdiFeature* bad = (d.*c.bad)(7);
        ZdiConflictSet conflicts;
        ZdiConflictSet* out = &conflicts;
        // The good features pass every kind; the bad one only fails its own.
        for (const int other : {SelfIntersections, OverlappingVectors, Holes}) {
            if (other == c.kind)
                continue;
            ZdiConflictSet clean;
            ZdiConflictSet* cleanOut = &clean;
            EXPECT_TRUE(d.validation.validate(&d.set, cleanOut, other)) << texts(cleanOut).front();
        }
        EXPECT_FALSE(d.validation.validate(&d.set, out, c.kind));
        ASSERT_EQ(texts(out), std::vector<std::string>{c.text});
        const ZdiConflict* found = conflicts.getConflict(0);
        EXPECT_EQ(found->getLevel(), 2);
        EXPECT_EQ(found->getFeatureId(), 7);
        EXPECT_EQ(found->getUUID(), bad->getUUID());
        EXPECT_FALSE(is_empty_uuid(found->getUUID()));
        // Where it lies, as the coordinate attribute of the utilities library.
        EXPECT_NE(dynamic_cast<const ZdiStructAttribute*>(found->getAttribute()), nullptr);
    }
}

TEST(CommandChecks, AllThreeTogether)
{
    ShapeSet d;
    d.bowTie(7);
    d.outAndBack(8);
    d.holeOutside(9);
    ZdiConflictSet conflicts;
    ZdiConflictSet* out = &conflicts;
    EXPECT_FALSE(d.validation.validate(&d.set, out, SelfIntersections | OverlappingVectors | Holes));
    ASSERT_EQ(conflicts.numConflicts(), 3);
    // In the order of the checks.
    const std::int64_t ids[] = {7, 8, 9};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(conflicts.getConflict(i)->getFeatureId(), ids[i]);
        EXPECT_EQ(conflicts.getConflict(i)->getDescription().find("not available"), std::string::npos);
    }
}

TEST(CommandChecks, FindingsAboutExcludedFeaturesAreDropped)
{
    ShapeSet d;
    ZdiFeature* erased = d.bowTie(7);
    d.bowTie(8);
    ZdiFeatureSet excluded;
    excluded.addFeature(erased);
    d.validation.setExcludeFromValidation(&excluded);
    ZdiConflictSet conflicts;
    ZdiConflictSet* out = &conflicts;
    EXPECT_FALSE(d.validation.validate(&d.set, out, SelfIntersections));
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), 8);

    // With only the excluded feature at fault, the update is not blocked.
    ShapeSet alone;
    ZdiFeature* only = alone.bowTie(7);
    ZdiFeatureSet just;
    just.addFeature(only);
    alone.validation.setExcludeFromValidation(&just);
    ZdiConflictSet none;
    out = &none;
    EXPECT_TRUE(alone.validation.validate(&alone.set, out, SelfIntersections));
    EXPECT_EQ(none.numConflicts(), 0);
}

} // namespace
