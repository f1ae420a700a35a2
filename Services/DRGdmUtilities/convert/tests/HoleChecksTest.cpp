// SJEKK-HULL: holes of a 100 x 100 surface, each case classed by GEOS first; a finding
// must lie where GEOS puts the fault.
#include "CheckModel.h"
#include "DRGdmMessages.h"

using namespace checktest;

namespace {

// Builds each hole twice from the same point list, as a GEOS polygon and as a boundary in the
// model, so that both judge the same coordinates. A table gives the expected message for each
// case; GEOS first confirms that the case is what the table says, then the check runs with and
// without the side-by-side option on a new Map. The geometry from faultOf ties the two together,
// since the reported position must lie on it. The rings are closed by repeating the first point,
// as GEOS requires of a polygon.
Points box(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

const Points shell = box(0, 0, 100, 100);

// The strict number does double duty: it is the expected message and also selects the GEOS test
// that confirms the case.
struct HoleCase {
    const char* name;
    std::vector<Points> holes;
    // The message expected with and without TILLAT-SIDE-VED-SIDE (0: none).
    int strict;
    int sideBySide;
};

// Where GEOS puts what is wrong with the holes: the area or line the finding must lie in.
Geos::Geom faultOf(const Geos& geos, int message, const std::vector<Points>& holes)
{
    const auto outer = geos.polygon(shell);
    const auto first = geos.polygon(holes[0]);
    switch (message) {
    case 149:
        return geos.polygon(holes[0]);
    case 150:
        // The part of the hole beyond the shell: for the box from 90 to 110 this is the strip from
        // 100 to 110.
        return difference(geos, first.get(), outer.get());
    case 147:
    case 162: {
        const auto second = geos.polygon(holes[1]);
        // Overlapping holes share an area, here the square from 20 to 30. Holes side by side share
        // a line, here x = 20 from y = 10 to 20.
        return intersection(geos, first.get(), second.get());
    }
    case 146: {
        // The shell is taken as a line, because against its area the intersection would be the
        // whole hole. What remains is the two touching points (0, 50) and (50, 0).
        const auto edge = geos.line(shell);
        return intersection(geos, first.get(), edge.get());
    }
    default:
        return nullptr;
    }
}

TEST(HoleCheck, HolesAgainstGeos)
{
    Geos geos;
    const HoleCase cases[] = {
        {"inside", {box(10, 10, 20, 20)}, 0, 0},
        {"outside", {box(200, 200, 210, 210)}, 149, 149},
        {"partly outside", {box(90, 40, 110, 60)}, 150, 150},
        {"overlapping", {box(10, 10, 30, 30), box(20, 20, 40, 40)}, 147, 147},
        {"side by side", {box(10, 10, 20, 20), box(20, 10, 30, 20)}, 162, 0},
        {"touching the exterior in two points", {{{0, 50}, {50, 0}, {50, 50}, {0, 50}}}, 146, 146},
        {"touching the exterior in one point", {{{0, 50}, {10, 45}, {10, 55}, {0, 50}}}, 0, 0},
    };
    for (const HoleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // GEOS: what it calls the case.
        const auto outer = geos.polygon(shell);
        const auto first = geos.polygon(c.holes[0]);
        switch (c.strict) {
        case 0:
            EXPECT_TRUE(geos.isValid(geos.polygon(shell, c.holes).get()));
            break;
        case 149:
            // The first two places say that the interior of the hole meets neither the interior
            // nor the boundary of the shell.
            EXPECT_TRUE(relate(geos, first.get(), outer.get(), "FF*******"));
            break;
        case 150:
            // Both areas must be positive, 200 outside and 200 inside; otherwise the hole would be
            // wholly inside or wholly outside.
            EXPECT_GT(geos.area(faultOf(geos, 150, c.holes).get()), 0.0);
            EXPECT_GT(geos.area(intersection(geos, first.get(), outer.get()).get()), 0.0);
            break;
        case 147:
            EXPECT_GT(geos.area(faultOf(geos, 147, c.holes).get()), 0.0);
            break;
        case 162: {
            const auto second = geos.polygon(c.holes[1]);
            // The interiors are apart and the boundaries meet in something of dimension 1, an
            // edge. Holes that met in a corner would give 0 and not match.
            EXPECT_TRUE(relate(geos, first.get(), second.get(), "FF*F1****"));
            break;
        }
        case 146: {
            std::string reason;
            EXPECT_FALSE(isValid(geos, geos.polygon(shell, c.holes).get(), &reason));
            // The triangle cuts the corner at (0, 0) off from the rest, so the surface falls into
            // two parts.
            EXPECT_EQ(reason, "Interior is disconnected");
            break;
        }
        }
        for (const bool allowed : {false, true}) {
            SCOPED_TRACE(allowed ? "TILLAT-SIDE-VED-SIDE" : "strict");
            Map m;
            std::vector<ZdiBoundary*> holes;
            for (const Points& h : c.holes)
                holes.push_back(ring({curve(h)}));
            auto* s = new ZdiComplexSurface(nullptr, nullptr, ring({curve(shell)}));
            for (ZdiBoundary* h : holes)
                s->addInterior(h);
            // The reference point (50, 50) lies on none of the faults, so a finding placed there
            // would fail the distance test.
            m.add(5, {new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(50, 50)), s});
            // The option is given in lower case here, so these runs also show that case is
            // ignored.
            m.run({allowed ? "SJEKK-HULL tillat-side-ved-side" : "SJEKK-HULL"});
            const int message = allowed ? c.sideBySide : c.strict;
            const auto found = findings(m.conflicts);
            if (message == 0) {
                EXPECT_TRUE(found.empty());
                continue;
            }
            // One finding is expected even where the hole touches the exterior in two points.
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].text, drgdm::messageText(message));
            EXPECT_EQ(found[0].level, 2);
            EXPECT_EQ(found[0].id, 5);
            const auto fault = faultOf(geos, message, c.holes);
            // The distance is zero anywhere on the fault, so the check may choose its position
            // freely; 1e-6 allows for rounding.
            EXPECT_LT(geos.distance(fault.get(), geos.point(found[0].east, found[0].north).get()), 1e-6);
        }
    }
}

TEST(HoleCheck, AllowedOnAContinuationLine)
{
    Map m;
    auto* s = new ZdiComplexSurface(nullptr, nullptr, ring({curve(shell)}));
    s->addInterior(ring({curve(box(10, 10, 20, 20))}));
    // The two holes share the edge x = 20, which gives message 162 without the option.
    s->addInterior(ring({curve(box(20, 10, 30, 20))}));
    m.add(5, {new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(50, 50)), s});
    // The option stands alone on an indented line. If it were not joined to the command above, the
    // shared edge would be reported.
    m.run({"SJEKK-HULL", "  TILLAT-SIDE-VED-SIDE"});
    EXPECT_TRUE(findings(m.conflicts).empty());
}

} // namespace
