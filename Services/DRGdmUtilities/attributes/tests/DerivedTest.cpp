// Attributes from the end positions of curves, unknown attributes, merging into a
// feature and metadata attributes.
#include <gtest/gtest.h>

#include "DRGdmAttribute.h"
#include "TestModel.h"

using t::L;

namespace {

// Builds a curve end on the x axis whose KVALITET struct holds the given members. An empty member
// list still gives the position a KVALITET.
ZdiPosition2DWAttributes* withQuality(double x, std::initializer_list<ZdiAttribute*> members)
{
    auto* position = new ZdiPosition2DWAttributes(x, 0, nullptr);
    position->addAttribute(t::record("KVALITET", members));
    return position;
}

// The order of the arguments decides which position is the start and which the end of the curve.
// The feature has no attributes of its own, so whatever is found must come from the positions.
std::unique_ptr<ZdiFeature> curveBetween(ZdiPosition* start, ZdiPosition* end)
{
    auto* line = new ZdiPolyline();
    line->appendPosition(start);
    line->appendPosition(end);
    return t::feature({}, {t::curve(line)});
}

int accuracyOf(ZdiAttribute* quality)
{
    DRGdmAttribute access;
    // The result is used without a null check, so the struct must hold the figure as an integer
    // attribute. The string made by L lives until the whole expression is done, which keeps the
    // pointer from c_str valid during the call.
    return static_cast<ZdiIntegerAttribute*>(access.findAttributeIn(quality, L("NØYAKTIGHET").c_str(), 0))->getValue();
}

} // namespace

TEST(FromPositions, QualityOfTheEnds)
{
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    struct Case {
        int start;
        int end;
        bool endHasFigure;
        int chosen;
    };
    // With a figure at both ends the larger one wins, whichever end has it: 20 and 50 give 50, and
    // so do 50 and 20. In the last case the end has a KVALITET without the figure, and its end and
    // chosen values are not read.
    for (const Case& c : {Case{20, 50, true, 50}, Case{50, 50, true, 50}, Case{50, 20, true, 50},
                          Case{50, 0, false, 0}}) {
        auto feature = curveBetween(withQuality(0, {t::integer(L("NØYAKTIGHET"), c.start)}),
                                    c.endHasFigure ? withQuality(1, {t::integer(L("NØYAKTIGHET"), c.end)})
                                                   : withQuality(1, {t::integer("ANNET", 1)}));
        // The attribute returned belongs to the caller, so it is held in a unique_ptr; the feature
        // is not given it.
        std::unique_ptr<ZdiAttribute> quality(access.getAttributeFromPosition(feature.get(), "KVALITET", &conflicts));
        ASSERT_NE(quality, nullptr);
        // ANNET exists only at the end of the curve. Finding it shows that the end's struct was
        // chosen, even though the start's has a figure of 50.
        if (c.endHasFigure)
            EXPECT_EQ(accuracyOf(quality.get()), c.chosen);
        else
            EXPECT_EQ(access.findAttributeIn(quality.get(), "ANNET", 0) != nullptr, true);
        // This call gives the integer itself, not the KVALITET struct around it. It also treats a
        // missing figure differently: with 50 at the start and none at the end, the answer is 50
        // from the start.
        ZdiAttribute* line = access.getLineAttributeFromEndPositions(feature.get(), "KVALITET", &conflicts);
        ASSERT_NE(line, nullptr);
        if (c.endHasFigure)
            EXPECT_EQ(static_cast<ZdiIntegerAttribute*>(line)->getValue(), std::max(c.start, c.end));
        else
            EXPECT_EQ(static_cast<ZdiIntegerAttribute*>(line)->getValue(), c.start);
    }

    // The feature already has a KVALITET of its own, even if an empty one. Nothing is then fetched
    // from the positions, and the copy reports true without adding a second one.
    auto has = curveBetween(withQuality(0, {}), withQuality(1, {}));
    has->addAttribute(t::record("KVALITET", {}));
    EXPECT_EQ(access.getAttributeFromPosition(has.get(), "KVALITET", &conflicts), nullptr);
    EXPECT_TRUE(access.copyAttributeFromPosition(has.get(), "KVALITET", &conflicts));
    EXPECT_EQ(has->numAttributes(), 1);

    // The end is a plain position without attributes, so the start alone supplies the quality.
    auto copied = curveBetween(withQuality(0, {t::integer(L("NØYAKTIGHET"), 20)}), new ZdiPosition2D(1, 0));
    EXPECT_TRUE(access.copyAttributeFromPosition(copied.get(), "KVALITET", &conflicts));
    ASSERT_EQ(copied->numAttributes(), 1);
    EXPECT_EQ(accuracyOf(copied->getAttribute(0)), 20);

    // Two curves, with no KVALITET on any position, give null.
    auto two = t::feature({}, {t::curve(t::polyline({{0, 0}, {1, 0}})), t::curve(t::polyline({{0, 0}, {1, 0}}))});
    EXPECT_EQ(access.getAttributeFromPosition(two.get(), "KVALITET", &conflicts), nullptr);
}

TEST(UnknownAttributes, RemovedAndCounted)
{
    // Locals are destroyed in reverse order, so the types declared here outlive the set whose
    // attributes are made with them.
    t::Types types;
    DRGdmAttribute access;
    ZdiGeodataSet set;
    ZdiIntegerAttributeType* known = types.integer("A");
    // X and Y are made without a type, while the attribute between them has the known type and is
    // to be kept.
    set.addComposite(t::feature({t::integer("X", 1), t::integer("", 2, known), t::integer("Y", 3)}).release());
    set.addComposite(t::feature({t::integer("P", 1), t::integer("Q", 1), t::integer("R", 1),
                                 t::record("", {t::integer("M", 1), t::integer("", 2, known)}, types.record("S", {known}))})
                         .release());
    // The result matches the top-level attributes without a type: X and Y, then P, Q and R. M
    // inside the struct is removed as well, as the member count below shows, but does not raise
    // the number.
    EXPECT_EQ(access.deleteUnknownAttributes(&set, nullptr), 5);
    auto* second = static_cast<ZdiFeature*>(set.getComposite(1));
    ASSERT_EQ(second->numAttributes(), 1);
    EXPECT_EQ(static_cast<ZdiStructAttribute*>(second->getAttribute(0))->numAttributes(), 1);
    // A missing set gives -1, which a caller can tell from 0 for nothing deleted.
    EXPECT_EQ(access.deleteUnknownAttributes(nullptr, nullptr), -1);
}

TEST(Merge, AttributesIntoAFeature)
{
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    auto source = t::feature({t::list("L", {t::integer("L", 1), t::integer("L", 2)}), t::record("KVALITET", {}),
                              t::integer("NY", 5)});
    auto target = t::feature({t::list("L", {t::integer("L", 2), t::integer("L", 3)}), t::integer("KVALITET", 1)});
    // One clash makes the result false, yet the rest is merged. The value 1 is missing in the
    // target's list and is appended, giving 2, 3, 1, while the shared 2 is not doubled. NY is
    // added as the third attribute, and KVALITET is reported as a conflict.
    EXPECT_FALSE(access.mergeAttributes(source.get(), target.get(), &conflicts));
    auto* list = static_cast<ZdiListAttribute*>(target->getAttribute(0));
    ASSERT_EQ(list->numAttributes(), 3);
    EXPECT_EQ(static_cast<ZdiIntegerAttribute*>(list->getAttribute(2))->getValue(), 1);
    EXPECT_EQ(target->numAttributes(), 3);
    // The source's type is named first, then the target's.
    EXPECT_EQ(t::texts(conflicts),
              std::vector<std::string>{"Egenskapene er av forskjellige typer: KVALITET (StructAttribute, IntegerAttribute)"});
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 1);
}

TEST(Metadata, OwnAttributesThenMetaObjects)
{
    DRGdmAttribute access;
    ZdiGeodataSet set;
    set.addAttribute(t::str("EIER", "a"));
    set.addMetaObject(t::feature({t::str("KILDE", "b")}).release());
    // The set's own attribute is found although the case differs. KILDE exists only in a meta
    // object, so the next call has to look beyond the set's own attributes.
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(access.getMetadataAttribute(&set, "eier"))->getValue(), "a");
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(access.getMetadataAttribute(&set, "KILDE"))->getValue(), "b");
    EXPECT_EQ(access.getMetadataAttribute(&set, "ANNET"), nullptr);
    // The feature has no attributes at all, so the height can only come from its point.
    auto feature = t::feature({}, {t::point(new ZdiPosition3D(0, 0, 3))});
    ASSERT_NE(access.getMetadataAttribute(feature.get(), L("HØYDE").c_str()), nullptr);
}
