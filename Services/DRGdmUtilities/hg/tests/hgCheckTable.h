/*
 * Runs tables of named checks under GoogleTest and supplies the comparisons those checks are built
 * from. A test fills a list of rows, runTable calls each row's function, and that function returns
 * an AssertionResult whose message holds the values got and wanted. The comparisons return a
 * result instead of asserting, so a row can join several with all and runTable is the place where
 * failures are reported.
 */
#pragma once
// Rows of expected results, one table per class family: each row names what
// it checks and compares one result.
#include "hgPoint2D.h"
#include "hgRelPoint3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace hgtest {

// The function is stored and runs later, so a lambda that captures by reference needs its locals
// alive until runTable returns.
struct Row {
    std::string what;
    std::function<testing::AssertionResult()> check;
};

inline void runTable(const std::vector<Row>& rows)
{
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // EXPECT, not ASSERT: a failing row is reported and the rows after it still run.
        EXPECT_TRUE(r.check()) << r.what;
    }
}

// Exact comparison (0 and -0 are equal, as with ==).
inline testing::AssertionResult same(double got, double want)
{
    // NaN equals nothing, so a NaN result fails here whatever is wanted.
    if (got == want)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << testing::PrintToString(got) << ", want "
                                       << testing::PrintToString(want);
}

inline testing::AssertionResult same(int got, int want)
{
    if (got == want)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << got << ", want " << want;
}

inline testing::AssertionResult same(bool got, bool want)
{
    if (got == want)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << got << ", want " << want;
}

inline testing::AssertionResult near(double got, double want, double tol = 1e-12)
{
    // The bound is absolute and inclusive: tol 0.0 asks for equality, and a NaN on either side
    // fails because its comparison is false.
    if (std::fabs(got - want) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << testing::PrintToString(got) << ", want "
                                       << testing::PrintToString(want) << " within " << tol;
}

inline testing::AssertionResult samePoint(const hgPoint2D& p, double x, double y)
{
    if (p.x == x && p.y == y)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got (" << testing::PrintToString(p.x) << ", "
                                       << testing::PrintToString(p.y) << "), want (" << x << ", " << y << ")";
}

inline testing::AssertionResult nearPoint(const hgPoint2D& p, double x, double y, double tol = 1e-12)
{
    if (std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got (" << testing::PrintToString(p.x) << ", "
                                       << testing::PrintToString(p.y) << "), want (" << x << ", " << y
                                       << ") within " << tol;
}

// The first failing check of several, or success.
inline testing::AssertionResult all(std::initializer_list<testing::AssertionResult> checks)
{
    // The checks have all been evaluated by the time the list exists; this loop just picks which
    // message is shown.
    for (const testing::AssertionResult& c : checks)
        if (!c)
            return c;
    return testing::AssertionSuccess();
}

inline testing::AssertionResult undefinedPoint(const hgPoint2D& p)
{
    // Both coordinates must be exactly -9e99; a point with one ordinary coordinate fails.
    return samePoint(p, -9e99, -9e99);
}

// The same records (values and elements) in the same order.
inline testing::AssertionResult sameRecords(const std::vector<hgRelPoint3D>& got, const std::vector<hgRelPoint3D>& want)
{
    if (got.size() != want.size())
        return testing::AssertionFailure() << got.size() << " records, want " << want.size();
    // The equal sizes checked above make k a valid index in both lists.
    for (size_t k = 0; k < got.size(); ++k)
        if (!(got[k] == want[k] && got[k].element1 == want[k].element1 && got[k].element2 == want[k].element2))
            return testing::AssertionFailure() << "record " << k << " differs";
    return testing::AssertionSuccess();
}

} // namespace hgtest
