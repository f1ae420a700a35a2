// Pieces of polylines, lengths along a line, rectangle corners and generated corners.
#include "DRGdmCalculate.h"
#include "DRGdmPositionGenerator.h"
#include "TestModel.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttribute.h"

#include <gtest/gtest.h>

using namespace calctest;

namespace {

using XYs = std::vector<std::pair<double, double>>;

// Keeps x and y only, so heights and attributes have to be checked apart from it.
XYs coordinates(const ZdiPolyline& l)
{
    XYs out;
    for (int i = 0; i < l.numPositions(); ++i)
        out.emplace_back(l.getPosition(i)->getX(), l.getPosition(i)->getY());
    return out;
}

void expectNear(const XYs& got, const XYs& want, const std::string& name)
{
    // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test goes
    // on with its next case.
    ASSERT_EQ(got.size(), want.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << name << " #" << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << name << " #" << i;
    }
}

} // namespace

TEST(PolylinePieces, GenerateNewline)
{
    // The line is 30 long, with its vertices at 0, 10, 20 and 30. From 5 to 15 begins at (5, 0),
    // keeps the vertex (10, 0) and ends 5 up the second segment, at (10, 5). Distances beyond 30
    // are held at the end, and two ends that nearly coincide give one point.
    std::unique_ptr<ZdiPolyline> l(line({{0, 0}, {10, 0}, {10, 10}, {20, 10}}));
    const struct {
        const char* name;
        double from, to;
        XYs want;
    } cases[] = {
        {"a single point at the start", 0, 0.0005, {{0, 0}}},
        {"the whole line", 0, 30, {{0, 0}, {10, 0}, {10, 10}, {20, 10}}},
        {"a middle piece", 5, 15, {{5, 0}, {10, 0}, {10, 5}}},
        {"to beyond the end", 25, 99, {{15, 10}, {20, 10}}},
        {"from beyond the end", 40, 50, {{20, 10}}},
        {"to before from: only the point at to", 15, 5, {{5, 0}}},
        {"a single point inside", 12, 12.0001, {{10, 2}}},
    };
    DRGdmCalculate calc;
    for (const auto& c : cases) {
        ZdiPolyline target;
        EXPECT_TRUE(calc.generateNewline(l.get(), c.from, c.to, &target)) << c.name;
        expectNear(coordinates(target), c.want, c.name);
    }
    ZdiPolyline target;
    std::unique_ptr<ZdiPolyline> one(line({{0, 0}}));
    // A line of one position and a missing target are refused with false.
    EXPECT_FALSE(calc.generateNewline(one.get(), 0, 1, &target));
    EXPECT_FALSE(calc.generateNewline(l.get(), 0, 1, nullptr));

    // Heights along a straight 3D segment.
    std::unique_ptr<ZdiPolyline> l3(line3({{0, 0, 10}, {100, 0, 20}}));
    ZdiPolyline piece;
    ASSERT_TRUE(calc.generateNewline(l3.get(), 25, 50, &piece));
    // The class is checked before the cast below relies on it.
    ASSERT_EQ(piece.getPosition(0)->type_code(), ZdiPosition3D::classCode);
    // The height follows the distance: a quarter of the way from 10 to 20.
    EXPECT_NEAR(static_cast<ZdiPosition3D*>(piece.getPosition(0))->getZ(), 12.5, 1e-12);
}

TEST(PolylinePieces, SubsetByFractions)
{
    DRGdmCalculate calc;
    std::unique_ptr<ZdiPolyline> l(line({{0, 0}, {100, 0}}));
    // Without a target the input line itself is rewritten.
    ASSERT_TRUE(calc.getSubsetOfPolyline(l.get(), 0.25, 0.75, nullptr));
    expectNear(coordinates(*l), {{25, 0}, {75, 0}}, "in place");

    std::unique_ptr<ZdiPolyline> source(line({{0, 0}, {10, 0}, {10, 10}}));
    ZdiPolyline target;
    // A leftover position, to show that the target is emptied before it is filled.
    target.appendPosition(pos(99, 99));
    // Half of the length 20 is 10, which falls exactly on the vertex (10, 0).
    ASSERT_TRUE(calc.getSubsetOfPolyline(source.get(), 0, 0.5, &target));
    // An end exactly on a vertex repeats it.
    expectNear(coordinates(target), {{0, 0}, {10, 0}, {10, 0}}, "into a target");
    EXPECT_EQ(source->numPositions(), 3);
}

TEST(PolylinePieces, DistanceAlongLine)
{
    DRGdmCalculate calc;
    std::unique_ptr<ZdiPolyline> l(line({{0, 0}, {10, 0}, {10, 10}, {20, 10}}));
    // Each point is projected onto the line and the start position's distance is subtracted. (12,
    // 4) has its foot at (10, 4), 14 along: 14 - 10 = 4 from position 1 and 14 - 30 = -16 from the
    // end, which is asked for with -1.
    const struct {
        const char* name;
        double x, y;
        int start;
        double want;
    } cases[] = {
        {"foot on the first segment, 3 before position 1", 7, 2, 1, -3},
        {"from the start", 7, 2, 0, 7},
        {"past position 1", 12, 4, 1, 4},
        {"from the end: minus the rest", 12, 4, -1, -16},
        {"text shift measured from position 1", 15, 11, 1, 15},
    };
    for (const auto& c : cases) {
        ZdiPosition2D p(c.x, c.y);
        EXPECT_NEAR(calc.computeDistanceAlongLine(l.get(), &p, c.start, nullptr), c.want, 1e-12) << c.name;
    }
    ZdiPosition2D p(15, 11);
    // Gives the same as a start at position 1.
    EXPECT_NEAR(calc.computeTSKYV(l.get(), &p, nullptr), 15, 1e-12);
    ZdiConflictSet conflicts;
    // The valid indexes are 0 to 3. The 0 returned on failure is also a possible distance, so only
    // the conflict tells them apart.
    EXPECT_EQ(calc.computeDistanceAlongLine(l.get(), &p, 4, &conflicts), 0);
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(), "Punktindeks er for stor.");
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 21);
}

TEST(PolylinePieces, RectangleCorners)
{
    DRGdmCalculate calc;
    // Two opposite corners are given. The missing ones combine them: the smaller x with the larger
    // y, and the larger x with the smaller y.
    ZdiRectangle r(pos(0, 0), nullptr, pos(4, 3), nullptr);
    ASSERT_TRUE(calc.rectangleSetUpperLeftLowerRight(&r));
    EXPECT_EQ(r.getUpperLeft()->getX(), 0);
    EXPECT_EQ(r.getUpperLeft()->getY(), 3);
    EXPECT_EQ(r.getLowerRight()->getX(), 4);
    EXPECT_EQ(r.getLowerRight()->getY(), 0);
    ZdiPosition2D* before = r.getUpperLeft();
    // With the corners already set the answer is false and the same object is kept, so false can
    // also mean that there was nothing to do.
    EXPECT_FALSE(calc.rectangleSetUpperLeftLowerRight(&r));
    EXPECT_EQ(r.getUpperLeft(), before);
    EXPECT_FALSE(calc.rectangleSetUpperLeftLowerRight(nullptr));
}

TEST(GeneratedCorners, ClosingPositions)
{
    const struct {
        const char* name;
        std::vector<P> corners;
        double x, y;
    } cases[] = {
        {"three corners", {{0, 0}, {0, 10}, {5, 10}}, 5, 0},
        {"three corners of a rectangle", {{0, 0}, {10, 0}, {10, 5}}, 0, 5},
        {"five corners", {{0, 0}, {0, 10}, {4, 10}, {4, 6}, {8, 6}}, 8, 0},
    };
    for (const auto& c : cases) {
        ZdiPolyline l;
        for (const P& p : c.corners)
            l.appendPosition(pos(p.x, p.y));
        std::vector<ZdiAttribute*> none;
        ASSERT_TRUE(DRGdmCalculate().generatePosition(&l, none, nullptr)) << c.name;
        const ZdiPosition* last = l.getEndPosition();
        EXPECT_EQ(last->getX(), c.x) << c.name;
        EXPECT_EQ(last->getY(), c.y) << c.name;
        EXPECT_EQ(last->type_code(), ZdiPosition2D::classCode) << c.name;
    }

    // A 3D first corner decides the kind and the height; a non-empty attribute list the
    // kind with attributes (without attributes on it).
    ZdiPolyline l3;
    l3.appendPosition(pos3(0, 0, 12.5));
    l3.appendPosition(pos(0, 10));
    l3.appendPosition(pos(5, 10));
    // Serves only to make the list non-empty; it is not put on the new position.
    ZdiIntegerAttribute marker("X", nullptr, 1);
    std::vector<ZdiAttribute*> attributes{&marker};
    ASSERT_TRUE(DRGdmPositionGenerator().generatePosition(&l3, attributes));
    auto* made = l3.getEndPosition();
    ASSERT_EQ(made->type_code(), ZdiPosition3DWAttributes::classCode);
    EXPECT_EQ(static_cast<ZdiPosition3DWAttributes*>(made)->getZ(), 12.5);
    EXPECT_EQ(static_cast<ZdiPosition3DWAttributes*>(made)->numAttributes(), 0);

    // Wrong counts: the generator says no, the calculation reports message 49.
    for (int n : {2, 4, 11, 21}) {
        ZdiPolyline l;
        for (int i = 0; i < n; ++i)
            l.appendPosition(pos(i, i * i));
        std::vector<ZdiAttribute*> none;
        const bool generator = DRGdmPositionGenerator().generatePosition(&l, none);
        // Of these counts the generator accepts only 11, while the calculation below refuses that
        // one too.
        EXPECT_EQ(generator, n == 11) << n;
        // Takes the generated position off again. Otherwise the calculation would be given 12
        // positions and the message would name the wrong count.
        if (generator)
            l.removePosition(static_cast<std::uint32_t>(l.numPositions() - 1));
        ZdiConflictSet conflicts;
        EXPECT_FALSE(DRGdmCalculate().generatePosition(&l, none, &conflicts)) << n;
        ASSERT_EQ(conflicts.numConflicts(), 1);
        EXPECT_EQ(conflicts.getConflict(0)->getDescription(), "Feil antall punkter (" + std::to_string(n) + ").");
        EXPECT_EQ(conflicts.getConflict(0)->getECode(), 5);
        // A refused line keeps its positions.
        EXPECT_EQ(l.numPositions(), n);
    }
    std::vector<ZdiAttribute*> none;
    ZdiConflictSet conflicts;
    // A null line gets a different text from a wrong count.
    EXPECT_FALSE(DRGdmCalculate().generatePosition(nullptr, none, &conflicts));
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(), "Feil ved beregning av punkt.");

    // Undefined input gives an undefined closing point, the height kept.
    hgPoint3D first(0, 0, 4);
    // One undefined x is enough to make the x of the result undefined.
    std::vector<hgVector3D> diffs{{0, 10, 0}, {hgUndefined, 0, 0}};
    const hgPoint3D closing = DRGdmPositionGenerator().closingPoint(first, diffs);
    EXPECT_EQ(closing.x, hgUndefined);
    EXPECT_EQ(closing.z, 4);
}
