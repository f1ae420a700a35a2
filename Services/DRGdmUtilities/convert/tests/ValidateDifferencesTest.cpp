// Two versions of a feature compared: the first difference is reported and ends it.
#include <gtest/gtest.h>

#include <functional>

#include "DRGdmValidateExports.h"
#include "ValidateModel.h"

using namespace validatetest;

namespace {

using Maker = std::function<std::unique_ptr<ZdiFeature>()>;

// Takes a function rather than a finished list, so that each call of the maker builds new
// spatials. Two features made by one maker, as in the row of equal features, then share no object,
// and the comparison has to look at their contents. The default id 8 is the one that the rows
// expect in findings about points and lines.
Maker of(std::function<std::vector<ZdiSpatialPropertyObject*>()> spatials, std::int64_t id = 8)
{
    // The captures are copies because the maker is called long after this function has returned;
    // references to its parameters would dangle by then.
    return [spatials, id] {
        auto f = std::make_unique<ZdiFeature>();
        f->setPersistentID(id);
        // The order of the list is the order of the spatials in the feature, which the row with
        // the swapped order relies on.
        for (ZdiSpatialPropertyObject* s : spatials())
            f->addSpatial(s);
        return f;
    };
}

// The corners (0,0), (10,0), (10,10) and (0,10) are split over two curves that meet at (10,10) and
// (0,0). Only the flag of the second reference follows the parameter: its coordinates stay in the
// same order, so a finding between the two variants could only come from the flag.
ZdiBoundary* squareBoundary(bool reversed)
{
    return boundary({{curve(line({{0, 0}, {10, 0}, {10, 10}})), false},
                     {curve(line({{10, 10}, {0, 10}, {0, 0}})), reversed}});
}

} // namespace

// The whole list of findings is compared, so a row also shows that nothing further was reported
// after the first difference.
TEST(ValidateDifferences, Table)
{
    // An empty list of findings means that the two features count as equal. The expected return
    // value needs no field of its own, since it is the length of that list.
    struct Case {
        const char* name;
        Maker first;
        // Has the default id 8 in every row. In the row of the 64-bit id the first feature has
        // 5000000008 and the finding carries that number, so the id is taken from the first
        // feature.
        Maker second;
        // The id is that of the first feature when the difference lies within a point or a line,
        // and 0 when it concerns the number or kind of spatials, the holes, or a surface that
        // cannot be compared.
        std::vector<Row> found;
    };
    // Holds two kinds of spatials, which the rows on order, on number and on kind need. With a
    // point and a curve swapped, spatials can be paired by kind instead of by index.
    const Maker curveAndPoint = of([] {
        return std::vector<ZdiSpatialPropertyObject*>{curve(line({{0, 0}, {10, 0}})), point(5, 5)};
    });
    // The first rows enclose the tolerance for positions: a shift of 0.0009 is accepted, one of
    // 0.0011 is reported with its distance as 0.001100. In that second row the end also moves from
    // (10,0) to (10,1), a far larger distance, yet only the start is reported because the
    // comparison stops there. Heights are compared apart from the plane position: 10 against
    // 10.002 gives a text of its own with both values.
    const std::vector<Case> cases{
        {"equal features", curveAndPoint, curveAndPoint, {}},
        {"the same spatials in another order", curveAndPoint,
         of([] { return std::vector<ZdiSpatialPropertyObject*>{point(5, 5), curve(line({{0, 0}, {10, 0}}))}; }), {}},
        {"0.0009 apart", of([] { return std::vector<ZdiSpatialPropertyObject*>{curve(line({{0, 0}, {10, 0}}))}; }),
         of([] { return std::vector<ZdiSpatialPropertyObject*>{curve(line({{0.0009, 0}, {10, 0}}))}; }), {}},
        {"0.0011 apart", of([] { return std::vector<ZdiSpatialPropertyObject*>{curve(line({{0, 0}, {10, 0}}))}; }),
         of([] { return std::vector<ZdiSpatialPropertyObject*>{curve(line({{0.0011, 0}, {10, 1}}))}; }),
         {{"Ulik posisjon i grunnriss. (0.001100)", 1, 8}}},
        {"a 64-bit id is kept whole",
         of([] { return std::vector<ZdiSpatialPropertyObject*>{point(0, 0)}; }, 5000000008LL),
         of([] { return std::vector<ZdiSpatialPropertyObject*>{point(1, 0)}; }),
         {{"Ulik posisjon i grunnriss. (1.000000)", 1, 5000000008LL}}},
        {"heights 10 and 10.002",
         of([] { return std::vector<ZdiSpatialPropertyObject*>{new ZdiSinglePoint(nullptr, nullptr, pos3(1, 1, 10))}; }),
         of([] { return std::vector<ZdiSpatialPropertyObject*>{new ZdiSinglePoint(nullptr, nullptr, pos3(1, 1, 10.002))}; }),
         {{L("Objektene har forskjellig høyde.( 10.000000, 10.002000 )"), 1, 8}}},
        {"a polyline against an arc",
         of([] { return std::vector<ZdiSpatialPropertyObject*>{curve(line({{0, 0}, {10, 0}}))}; }),
         of([] {
             // Starts and ends where the polyline does, at (0,0) and (10,0), so the finding has to
             // come from the type of the segment and not from its end positions.
             return std::vector<ZdiSpatialPropertyObject*>{curve(new ZdiArc(pos(0, 0), pos(5, 5), pos(10, 0)))};
         }),
         {{"Validering av linjesegment fikk forsjellig type. ( Polyline Arc ).\n", 1, 8}}},
        {"different numbers of positions",
         of([] { return std::vector<ZdiSpatialPropertyObject*>{curve(line({{0, 0}, {10, 0}}))}; }),
         of([] { return std::vector<ZdiSpatialPropertyObject*>{curve(line({{0, 0}, {5, 0}, {10, 0}}))}; }),
         {{"Linje har forskjellig antall punkter.", 1, 8}}},
        {"a boundary whose curve is referred to reversed",
         of([] { return std::vector<ZdiSpatialPropertyObject*>{squareBoundary(false)}; }),
         of([] { return std::vector<ZdiSpatialPropertyObject*>{squareBoundary(true)}; }), {}},
        {"geometry surfaces cannot be told equal",
         of([] { return std::vector<ZdiSpatialPropertyObject*>{polygonSurface({{0, 0}, {1, 0}, {1, 1}, {0, 0}})}; }),
         of([] { return std::vector<ZdiSpatialPropertyObject*>{polygonSurface({{0, 0}, {1, 0}, {1, 1}, {0, 0}})}; }),
         {{"Denne type objekt er ikke implementert i validering. ( GeometrySurface ).", 1, 0}}},
        {"different numbers of spatials", curveAndPoint,
         of([] { return std::vector<ZdiSpatialPropertyObject*>{point(5, 5)}; }),
         {{"Forskjellig antall geografiske elementer.", 1, 0}}},
        {"a kind the other lacks", curveAndPoint,
         of([] { return std::vector<ZdiSpatialPropertyObject*>{point(5, 5), point(6, 6)}; }),
         {{"Forskjellig type geografiske elementer. (CurveSegment,SinglePointSinglePoint)", 1, 0}}},
        {"different numbers of holes",
         of([] {
             // Both surfaces have the same exterior, which leaves one interior against none as the
             // only difference.
             auto* s = new ZdiComplexSurface(nullptr, nullptr, boundary({{curve(square(0, 0, 10)), false}}));
             s->addInterior(boundary({{curve(square(2, 2, 1)), false}}));
             return std::vector<ZdiSpatialPropertyObject*>{s};
         }),
         of([] {
             return std::vector<ZdiSpatialPropertyObject*>{
                 new ZdiComplexSurface(nullptr, nullptr, boundary({{curve(square(0, 0, 10)), false}}))};
         }),
         {{L("Forskjellig antall øyer i flate."), 1, 0}}},
    };
    for (const Case& c : cases) {
        // The features are held here for the whole round. The conflict set is declared after them
        // and is therefore destroyed before them.
        auto first = c.first();
        auto second = c.second();
        ZdiConflictSet conflicts;
        // The conflict set is new in each round, so both the findings and the count belong to this
        // row alone.
        const int result = DRGDM::validateDifferences(0, first.get(), second.get(), &conflicts);
        EXPECT_EQ(rows(conflicts), c.found) << c.name;
        // The return value is the number of findings, 0 or 1 in this table. The expectations do
        // not abort the test, so the remaining rows still run after a mismatch, and the row's name
        // tells which one it was.
        EXPECT_EQ(result, static_cast<int>(c.found.size())) << c.name;
    }
}

// Covers the three kinds of answer: 1 for a difference, 0 for equality and -1 when there is no
// conflict set to report to.
TEST(ValidateDifferences, PositionAttributesAndNulls)
{
    // The attributes are named A0, A1 and so on, with their index as value, and the position is
    // (1,1) whatever the count. Features made with 1 and 2 therefore agree in A0 and differ only
    // in how many attributes they have.
    auto withAttributes = [](int n) {
        auto* p = new ZdiPosition2DWAttributes(1, 1, nullptr);
        for (int i = 0; i < n; ++i)
            p->addAttribute(new ZdiIntegerAttribute("A" + std::to_string(i), nullptr, i));
        return idFeature(8, {new ZdiSinglePoint(nullptr, nullptr, p)});
    };
    ZdiConflictSet conflicts;
    auto one = withAttributes(1);
    auto two = withAttributes(2);
    EXPECT_EQ(DRGDM::validateDifferences(0, one.get(), two.get(), &conflicts), 1);
    // The escape writes the 8-bit character directly instead of converting a UTF-8 literal with L.
    // It ends at the space that follows; a hexadecimal digit there would have become part of it.
    EXPECT_EQ(rows(conflicts), (std::vector<Row>{{"Ulikt antall attributter p\xE5 punkt.", 1, 8}}));
    ZdiConflictSet same;
    // Built separately with the same contents, so equality cannot rest on comparing one object
    // with itself.
    auto again = withAttributes(1);
    EXPECT_EQ(DRGDM::validateDifferences(0, one.get(), again.get(), &same), 0);

    ZdiConflictSet nulls;
    // A null feature is a finding like any other, with id 0 and a return value of 1, and not a
    // refused call.
    EXPECT_EQ(DRGDM::validateDifferences(0, nullptr, one.get(), &nulls), 1);
    EXPECT_EQ(rows(nulls), (std::vector<Row>{{"Feature er NULL.", 1, 0}}));
    // These two features differ, as shown above, but without a conflict set the answer is -1 and
    // not a count.
    EXPECT_EQ(DRGDM::validateDifferences(0, one.get(), two.get(), nullptr), -1);
}
