// Undefined values, codes, points and angles.
#include "hgAngle.h"
#include "hgCheckTable.h"
#include "hgPoint2D.h"
#include "hgVector2D.h"

#include <cmath>
#include <cstring>
#include <limits>

using namespace hgtest;

namespace hgBaseTests {
namespace {
// Default construction leaves the point undefined, which the first row of the table checks. Both
// constants sit at namespace scope, so lambdas with an empty capture list can use them.
const hgPoint2D U;
// Only y holds the reserved value. The rows using this point expect -9e99 for a distance and -1
// for a relation, so one undefined coordinate is enough to make the whole point undefined.
const hgPoint2D halfDefined(1.0, -9e99);
} // namespace

TEST(hgBase, UndefinedValueHasItsBitPattern)
{
    uint64_t bits;
    // Copying the bytes reads the representation without the undefined behaviour of a pointer cast
    // between unrelated types.
    std::memcpy(&bits, &hgUndefined, sizeof bits);
    // Comparing bits catches a change in even the last place. The top bit is the sign, the
    // exponent field 0x54B is 1355, or 2^332 after subtracting 1023, and the fraction gives about
    // 1.0287, so the product is about -9e99.
    EXPECT_EQ(bits, 0xD4B075823B6C498Aull);
    EXPECT_FALSE(hgIsDefined(-9e99));
    // NaN is not the reserved value, so it counts as defined.
    EXPECT_TRUE(hgIsDefined(std::numeric_limits<double>::quiet_NaN()));
}

// Each row pairs a name with a lambda that returns its own check. Undefined input has to come back
// as the reserved value, an undefined point or relation -1, depending on the return type.
TEST(hgBase, PointAndAngleEdgeCases)
{
    // Local copies, so the rows that use them need [=].
    const double pi = hgPi, twoPi = hgTwoPi;
    // Directions run counter-clockwise from the positive x axis: (1, 1) to (1, 0) points straight
    // down, giving 3*pi/2. Ties differ by method: with (1, 0) and (0, 1) both at distance 1,
    // closestOf returns its first argument and farthestOf its second. The signed range is open at
    // -pi and closed at pi, so -pi becomes pi.
    runTable({
        {"default point is undefined", [] { return same(U.isDefined(), false); }},
        {"distance to undefined", [] { return same(hgPoint2D(1, 2).distance(U), -9e99); }},
        {"direction to undefined", [] { return same(U.direction(hgPoint2D(1, 2)), -9e99); }},
        {"mid point with undefined", [] { return undefinedPoint(hgPoint2D(1, 2).midPoint(U)); }},
        {"relation with undefined", [] { return same(U.relation(hgPoint2D(1, 2)), -1); }},
        {"undefined points compare equal", [] { return same(U == hgPoint2D(), true); }},
        {"half-defined point is undefined", [] { return same(halfDefined.distance(hgPoint2D(0, 0)), -9e99); }},
        {"half-defined relation", [] { return same(halfDefined.relation(halfDefined), -1); }},
        {"distance is hypot", [] { return same(hgPoint2D(0, 0).distance(hgPoint2D(3, 4)), 5.0); }},
        {"direction", [] { return same(hgPoint2D(1, 1).direction(hgPoint2D(1, 0)), 3 * hgHalfPi); }},
        {"relation equal", [] { return same(hgPoint2D(1, 2).relation(hgPoint2D(1, 2)), 0); }},
        {"relation apart", [] { return same(hgPoint2D(1, 2).relation(hgPoint2D(1, 3)), 2); }},
        {"plus vector", [] { return samePoint(hgPoint2D(1, 2) + hgVector2D::of(3, 4), 4, 6); }},
        {"plus undefined vector", [] { return undefinedPoint(hgPoint2D(1, 2) + hgVector2D()); }},
        {"minus vector", [] { return samePoint(hgPoint2D(1, 2) - hgVector2D::of(3, 4), -2, -2); }},
        {"translated", [] { return samePoint(hgPoint2D(1, 2).translated(1, 1), 2, 3); }},
        {"translated undefined", [] { return undefinedPoint(U.translated(1, 1)); }},
        {"rotated quarter", [] { return nearPoint(hgPoint2D(1, 0).rotated(hgHalfPi, {0, 0}), 0, 1, 1e-16); }},
        {"rotated about centre", [] { return nearPoint(hgPoint2D(2, 1).rotated(hgPi, {1, 1}), 0, 1, 1e-15); }},
        {"rotated undefined", [] { return undefinedPoint(U.rotated(1.0, {0, 0})); }},
        {"closest A defined B not", [] { return samePoint(hgPoint2D(0, 0).closestOf({1, 1}, U), 1, 1); }},
        {"closest A undefined", [] { return samePoint(hgPoint2D(0, 0).closestOf(U, {1, 1}), 1, 1); }},
        {"closest both undefined", [] { return undefinedPoint(hgPoint2D(0, 0).closestOf(U, U)); }},
        {"closest from undefined", [] { return undefinedPoint(U.closestOf({1, 1}, {2, 2})); }},
        {"closest tie keeps A", [] { return samePoint(hgPoint2D(0, 0).closestOf({1, 0}, {0, 1}), 1, 0); }},
        {"farthest tie gives B", [] { return samePoint(hgPoint2D(0, 0).farthestOf({1, 0}, {0, 1}), 0, 1); }},
        {"farthest A defined B not", [] { return samePoint(hgPoint2D(0, 0).farthestOf({1, 1}, U), 1, 1); }},
        {"farthest A undefined", [] { return samePoint(hgPoint2D(0, 0).farthestOf(U, {1, 1}), 1, 1); }},
        {"farthest", [] { return samePoint(hgPoint2D(0, 0).farthestOf({3, 0}, {1, 1}), 3, 0); }},
        {"normalize 2pi", [=] { return same(hgNormalizeAngle(twoPi), 0.0); }},
        {"normalize -0.5", [=] { return same(hgNormalizeAngle(-0.5), twoPi - 0.5); }},
        {"normalize in range bit-identical", [] { return same(hgNormalizeAngle(0.1 + 0.2), 0.1 + 0.2); }},
        {"normalize 7pi", [=] { return near(hgNormalizeAngle(7 * pi), pi, 1e-14); }},
        // A tiny negative angle would come out as 2*pi by r + 2*pi.
        {"normalize tiny negative", [] { return same(hgNormalizeAngle(-1e-17), 0.0); }},
        {"normalize tiny negative stays below 2pi", [=] { return same(hgNormalizeAngle(-1e-300) < twoPi, true); }},
        {"signed pi", [=] { return same(hgNormalizeAngleSigned(pi), pi); }},
        {"signed -pi", [=] { return same(hgNormalizeAngleSigned(-pi), pi); }},
        {"signed 3pi/2", [=] { return near(hgNormalizeAngleSigned(3 * pi / 2), -pi / 2, 1e-15); }},
        {"signed in range", [] { return same(hgNormalizeAngleSigned(-1.0), -1.0); }},
        {"angle up", [] { return same(hgAngle(0, 1), hgHalfPi); }},
        {"angle left", [] { return same(hgAngle(-1, 0), hgPi); }},
        {"angle down", [] { return same(hgAngle(0, -1), 3 * hgPi / 2); }},
        {"angle of zero", [] { return same(hgAngle(0, 0), 0.0); }},
        {"direction function", [] { return same(hgDirection(1, 1, 2, 2), hgPi / 4); }},
    });
}

TEST(hgBase, RelationMeetsIsTheMaskOfCodes)
{
    // With bit n standing for code n, these codes add up to 1 + 8 + 16 + 32 + 64 + 128 + 512 =
    // 761.
    for (int code : {0, 3, 4, 5, 6, 7, 9})
        EXPECT_TRUE(hgRelationMeets(code)) << code;
    // Negative codes and 64 matter because shifting a 64-bit value by such a count is undefined in
    // C++, so a mask test needs a range check first.
    for (int code : {-2, -1, 1, 2, 8, 10, 64})
        EXPECT_FALSE(hgRelationMeets(code)) << code;
    // Codes 1 and 8 swap, as do 6 and 9, and both directions are checked, so converting twice
    // restores the code. Each pair also lies wholly in one of the two lists above, so the converse
    // keeps the answer of hgRelationMeets.
    EXPECT_EQ(hgConverseRelation(8), 1);
    EXPECT_EQ(hgConverseRelation(1), 8);
    EXPECT_EQ(hgConverseRelation(6), 9);
    EXPECT_EQ(hgConverseRelation(9), 6);
    // A symmetric code is its own converse.
    EXPECT_EQ(hgConverseRelation(3), 3);
}

} // namespace hgBaseTests
