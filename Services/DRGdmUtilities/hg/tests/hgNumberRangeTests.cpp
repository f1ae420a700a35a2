// Arcs and polylines near the ends of the number range: every query on a grid
// of figures from 1e-300 to 1e300 (mixed signs, tiny and huge chords and
// radii) gives a finite number or its undefined result, never NaN or an
// infinity.
#include "hgArc2D.h"
#include "hgArc3D.h"
#include "hgCheckTable.h"
#include "hgCircle2D.h"
#include "hgFixedVector2D.h"
#include "hgFixedVector3D.h"
#include "hgLine2D.h"
#include "hgLine3D.h"
#include "hgPolyarc2D.h"
#include "hgPolyline2D.h"
#include "hgRectangle2D.h"
#include "hgRelPoint3D.h"
#include "hgTestGen.h"
#include "hgTriangle2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace hgNumberRangeTests {
namespace {

// What the queries gave that is no finite number, by query.
class Tally {
public:
    // Has to come before the results of a query: num knows nothing of the query and books a miss
    // under the name set last. The callers write both in one comma expression, which runs from
    // left to right.
    void at(const char* query, std::string figure) { m_where = query; m_figure = std::move(figure); }
    void num(double v)
    {
        ++m_results;
        // The undefined value -9e99 is a finite number, so a refused figure passes here, and what
        // is caught is NaN and the infinities.
        if (!std::isfinite(v))
            miss(v);
    }
    // Each coordinate is one result, so a point of two NaNs counts as two misses.
    void pt(const hgPoint2D& p) { num(p.x), num(p.y); }
    void pt3(const hgPoint3D& p) { num(p.x), num(p.y), num(p.z); }
    void vec(const hgVector2D& v) { num(v.dx), num(v.dy); }
    void vec3(const hgVector3D& v) { num(v.dx), num(v.dy), num(v.dz); }
    void seg(const hgFixedVector2D& s)
    {
        num(s.x1), num(s.y1), num(s.x2), num(s.y2), num(s.dx), num(s.dy);
    }
    void circ(const hgCircle2D& c) { num(c.x), num(c.y), num(c.radius); }
    void rel(const hgRelPoint3D& r) { num(r.x), num(r.y), num(r.z1), num(r.z2), num(r.along1), num(r.along2); }
    void rels(const std::vector<hgRelPoint3D>& v)
    {
        for (const hgRelPoint3D& r : v)
            rel(r);
    }
    void pts(const std::vector<hgPoint2D>& v)
    {
        for (const hgPoint2D& p : v)
            pt(p);
    }
    // Takes in the measures an arc is described by, so that one call checks a derived arc such as
    // a reversed or parallel one.
    void arc(const hgArc2D& a)
    {
        pt(a.start()), pt(a.end()), pt(a.centre()), num(a.radius());
        num(a.length()), num(a.sweepAngle()), num(a.startAngle());
    }
    void line(const hgPolyline2D& l)
    {
        pts(l.points());
        num(l.length());
    }
    void rect(const hgRectangle2D& r)
    {
        num(r.x1), num(r.y1), num(r.x2), num(r.y2), num(r.x3), num(r.y3), num(r.x4), num(r.y4), num(r.angle);
    }

    long results() const { return m_results; }
    long misses() const { return m_misses; }
    // One line for each query name with a miss, in the order of the names: the count and the first
    // figure that caused it.
    std::string summary() const
    {
        std::string s;
        for (const auto& [q, n] : m_byQuery)
            s += "  " + q + ": " + std::to_string(n) + " (" + m_firstFigure.at(q) + ")\n";
        return s;
    }

private:
    void miss(double v)
    {
        ++m_misses;
        // The map enters a new name with 0, so the branch is taken on the first miss of a query
        // alone. Later misses raise the count without storing text, which keeps a test with very
        // many misses short.
        if (m_byQuery[m_where]++ == 0) {
            // %g writes at most 13 characters for a double, as in -1.79769e+308, so the arrow and
            // the number fit.
            char b[32];
            std::snprintf(b, sizeof b, " -> %g", v);
            m_firstFigure[m_where] = m_figure + b;
        }
    }

    std::string m_where, m_figure;
    long m_results = 0, m_misses = 0;
    std::map<std::string, long> m_byQuery;
    std::map<std::string, std::string> m_firstFigure;
};

// The texts only label failures. %g keeps six digits, so a printed figure may differ slightly from
// the one tested.
std::string text(const hgPoint2D& p)
{
    char b[64];
    std::snprintf(b, sizeof b, "(%g, %g)", p.x, p.y);
    return b;
}

std::string text(const hgArc2D& a)
{
    char b[64];
    // The flags are printed because the same ends and radius belong to up to four different arcs.
    std::snprintf(b, sizeof b, " r %g%s%s", a.radius(), a.isCounterClockwise() ? " ccw" : " cw",
                  a.isLarge() ? " large" : "");
    return text(a.start()) + "-" + text(a.end()) + b;
}

std::string text(const hgPolyline2D& l)
{
    std::string s;
    for (const hgPoint2D& p : l.points())
        s += text(p);
    return s;
}

// Magnitudes of the grid, from the smallest normal numbers' neighbourhood to
// the largest that still leave room for a sum of two.
const std::vector<double> kMagnitudes = {1e-300, 1e-200, 1e-150, 1e-100, 1e-10, 1.0, 1e10, 1e100, 1e150, 1e200, 1e300};
// Along the x axis, just past a quarter turn and in the third quadrant, so chords occur with a
// zero component, with mixed signs and with both components negative.
const std::vector<double> kDirections = {0.0, hgHalfPi + 0.1, 4.0};

std::vector<hgPoint2D> origins()
{
    // The origin and two points for each of the 11 magnitudes, 23 in all. Their x and y have
    // opposite signs, and both arrangements occur.
    std::vector<hgPoint2D> o = {{0.0, 0.0}};
    for (const double m : kMagnitudes) {
        o.emplace_back(m, -m);
        o.emplace_back(-m * 0.75, m * 0.5);
    }
    return o;
}

// Points far off and near, of every size, for the point queries.
std::vector<hgPoint2D> farPoints()
{
    return {{0.0, 0.0}, {1e300, -1e300}, {-1e300, 5e299}, {1e-300, 2e-300}, {-3e-300, 1e-300}, {1e150, 1e-150},
            {7.0, -3.0}};
}

hgPoint2D along(const hgPoint2D& o, double length, double angle, double f = 1.0)
{
    // f is the fraction of length to go, so along(o, c, dir, 0.5) is the middle of a chord c. It
    // is multiplied in first, which lets f = 0.5 halve a length before it is added. The sum can
    // still overflow, so callers test the point with finite.
    return {o.x + f * length * std::cos(angle), o.y + f * length * std::sin(angle)};
}

hgFixedVector2D seg(const hgPoint2D& a, const hgPoint2D& b)
{
    return {a, b};
}

bool finite(const hgPoint2D& p)
{
    // isDefined is needed besides isfinite because an undefined point consists of finite numbers.
    return std::isfinite(p.x) && std::isfinite(p.y) && p.isDefined();
}

// Probes and operands of finite numbers only: a query that gave none is
// counted there.
void probe(std::vector<hgPoint2D>& v, const hgPoint2D& p)
{
    // Drops points that overflowed or are undefined, since they would only test how queries treat
    // bad input and blame the wrong query for it.
    if (finite(p))
        v.push_back(p);
}

void pointQueries(Tally& t, const hgArc2D& a, const hgPoint2D& p)
{
    // Queries that return a code or a truth value, such as locate, are called without tallying the
    // result: there the call itself has to come through with extreme numbers.
    const std::string f = text(a) + " at " + text(p);
    hgPoint2D q1, q2;
    t.at("angleFromStart", f), t.num(a.angleFromStart(p));
    t.at("distanceAlong", f), t.num(a.distanceAlong(p));
    t.at("distanceBeyond", f), t.num(a.distanceBeyond(p));
    t.at("locate", f), a.locate(p);
    // q1 starts undefined, so if contains finds no point to write, the tally sees finite numbers.
    t.at("contains", f), a.contains(p, q1), t.pt(q1);
    t.at("footPoint", f), t.pt(a.footPoint(p));
    t.at("closestPoint", f), t.pt(a.closestPoint(p));
    t.at("centreDistance", f), t.num(a.centreDistance(p));
    t.at("signedDistance", f), t.num(a.signedDistance(p));
    t.at("circleDistance", f), t.num(a.circleDistance(p));
    t.at("distance", f), t.num(a.distance(p));
    t.at("isLeft", f), a.isLeft(p);
    t.at("relationToPoint", f), a.relationToPoint(p);
    // contains has used q1, and without the reset its point would be tallied again under
    // pointsOnArc if that writes nothing.
    q1 = q2 = hgPoint2D();
    t.at("pointsOnArc", f), a.pointsOnArc(p, a.midPoint(), q1, q2), t.pt(q1), t.pt(q2);
    t.at("rotated", f), t.arc(a.rotated(0.7, p));
}

void figureQueries(Tally& t, const hgArc2D& a, const hgFixedVector2D& s)
{
    // One segment serves as four partners for the arc: the segment itself, its infinite line, an
    // arc over it and a circle about its start.
    const std::string f = text(a) + " with " + text(s.start()) + "-" + text(s.end());
    hgRelPoint3D r1, r2;
    hgPoint2D q1, q2;
    t.at("relationToSegment", f), a.relationToSegment(s);
    t.at("distanceToSegment", f), t.num(a.distanceToSegment(s));
    t.at("intersectSegment", f), a.intersectSegment(s, r1, r2), t.rel(r1), t.rel(r2);
    const hgLine2D l = s.toLine();
    t.at("relationToLine", f), a.relationToLine(l);
    t.at("distanceToLine", f), t.num(a.distanceToLine(l));
    t.at("intersectLine", f), a.intersectLine(l, q1, q2), t.pt(q1), t.pt(q2);
    // A radius of 0.75 times the chord is more than half of it, so an arc through both ends
    // exists.
    const hgArc2D b(s.start(), s.end(), s.length() * 0.75, true, false);
    const std::string g = text(a) + " with " + text(b);
    // Cleared so that the segment's records are not tallied once more as results of intersectArc.
    r1 = r2 = hgRelPoint3D();
    t.at("relationToArc", g), a.relationToArc(b);
    t.at("distanceToArc", g), t.num(a.distanceToArc(b));
    t.at("intersectArc", g), a.intersectArc(b, r1, r2), t.rel(r1), t.rel(r2);
    // Half the length puts the circle's edge at the middle of the segment. Its misses carry the
    // text of the arc b, from whose ends the circle can be worked out.
    const hgCircle2D c(s.start(), s.length() * 0.5);
    q1 = q2 = hgPoint2D();
    t.at("relationToCircle", g), a.relationToCircle(c);
    t.at("intersectCircle", g), a.intersectCircle(c, q1, q2), t.pt(q1), t.pt(q2);
}

// Runs on invalid arcs too: these must answer with undefined values. The far points are a
// parameter so that the tests at the ends of the range can pass their own probes.
void arcQueries(Tally& t, const hgArc2D& a, const std::vector<hgPoint2D>& far = farPoints())
{
    const std::string f = text(a);
    // Books the start, end, centre, radius and angles that the arc holds after construction,
    // before anything is derived from it.
    t.at("setByRadius", f), t.arc(a);
    t.at("chord", f), t.seg(a.chord());
    t.at("circle", f), t.circ(a.circle());
    t.at("endAngle", f), t.num(a.endAngle());
    t.at("midPoint", f), t.pt(a.midPoint());
    t.at("minX", f), t.num(a.minX());
    t.at("maxX", f), t.num(a.maxX());
    t.at("minY", f), t.num(a.minY());
    t.at("maxY", f), t.num(a.maxY());
    t.at("startTangent", f), t.seg(a.startTangent());
    t.at("endTangent", f), t.seg(a.endTangent());
    t.at("startTangentAngle", f), t.num(a.startTangentAngle());
    t.at("endTangentAngle", f), t.num(a.endTangentAngle());
    t.at("sagitta", f), t.num(a.sagitta());
    t.at("sectorArea", f), t.num(a.sectorArea());
    t.at("signedSegmentArea", f), t.num(a.signedSegmentArea());
    t.at("segmentArea", f), t.num(a.segmentArea());
    t.at("reversed", f), t.arc(a.reversed());
    // For an invalid arc the length is the undefined value, a large negative number. It is passed
    // on below all the same, as one more odd argument.
    const double len = a.length(), r = a.radius(), c = a.chord().length();
    // Start, middle and end, a position before the start, one far past an ordinary arc and one
    // that vanishes beside it.
    for (const double s : {0.0, len * 0.5, len, -1.0, 1e300, 1e-300}) {
        t.at("pointAtLength", f), t.pt(a.pointAtLength(s));
        // The offset r brings the point to the centre on one side, and -1e300 carries it far off
        // the figure.
        for (const double d : {0.0, 1e-300, c * 0.5, r, -1e300})
            t.at("pointAtOffset", f), t.pt(a.pointAtOffset(s, d));
        // From the end or beyond it there is no quarter of the length left, so these calls also
        // try parts that reach outside the arc.
        t.at("subArc", f), t.arc(a.subArc(s, len * 0.25));
    }
    // The steps r and 2 r reach the centre and pass it when they point inwards, where no ordinary
    // parallel arc remains.
    for (const double d : {1e-300, c * 0.5, -r, r * 2.0, 1e300, -1e300})
        t.at("parallel", f), t.arc(a.parallel(d));
    std::vector<hgPoint2D> pts;
    // Both steps are fractions of the figure, which keeps the number of points independent of its
    // size. With a deviation of r / 1000 a piece spans about 0.089 radians, so even a full circle
    // needs only some 70 pieces.
    t.at("densify", f), a.densify(pts, hgDensifyByLength, len / 7.0), t.pts(pts);
    t.at("densify", f), a.densify(pts, hgDensifyByDeviation, r * 1e-3), t.pts(pts);

    std::vector<hgPoint2D> probes = far;
    // The loop runs over its own list, so probes may grow inside it.
    for (const hgPoint2D& p : {a.start(), a.end(), a.centre(), a.chord().midPoint(), a.midPoint()}) {
        // The points of an invalid arc are undefined and make no probes; the far points are still
        // asked.
        if (finite(p)) {
            probes.push_back(p);
            // Just off the figure, at its own scale.
            probe(probes, along(p, c + r, 1.1, 0.5));
            probe(probes, along(p, c + r, 4.0, 1e-9));
        }
    }
    // Probes on the arc, at its centre and a billionth of its scale away are where the measures
    // come from differences of nearly equal numbers.
    for (const hgPoint2D& p : probes)
        pointQueries(t, a, p);

    const hgPoint2D s = a.start(), e = a.end(), m = a.midPoint();
    // The chord, half of the arc's own chords, a segment leaving the middle of the arc, a diagonal
    // across the whole grid and a segment from the coordinate origin towards the arc.
    std::vector<hgFixedVector2D> segs = {a.chord(), seg(s, m), seg(m, along(m, c + r, 2.0)),
                                         seg({-1e300, 1e300}, {1e300, -1e300}), seg({0, 0}, along(e, c, 0.4, 2.0))};
    // Runs from the centre to twice the radius, so it leaves the circle halfway along. An invalid
    // arc has no centre to start from.
    if (a.centre().isDefined())
        segs.emplace_back(a.centre(), along(a.centre(), 2.0 * r, 0.2));
    // A segment may have overflowed on its way to the far end or may run from an undefined point,
    // so each is tested before it is used.
    for (const hgFixedVector2D& g : segs)
        if (g.isValid() && finite(g.start()) && finite(g.end()))
            figureQueries(t, a, g);
}

// Arcs from every origin over chords of every magnitude in three
// directions, with radii(c) for a chord c both ways round, short and long,
// through a middle point on either side, near and far from the chord, and
// full circles of every magnitude.
std::vector<hgArc2D> arcsOver(const std::vector<hgPoint2D>& from, const std::vector<double>& magnitudes,
                              const std::function<std::vector<double>(double)>& radii)
{
    std::vector<hgArc2D> arcs;
    for (const hgPoint2D& o : from) {
        for (const double c : magnitudes)
            for (const double dir : kDirections) {
                const hgPoint2D e = along(o, c, dir);
                // A chord too small for its origin disappears in rounding: 1e-10 added to 1e300
                // leaves 1e300. Equal ends would mean another kind of figure, and full circles are
                // added separately below.
                if (!finite(e) || e == o)
                    continue;
                // The radii depend on the chord, so each chord meets radii that fit it exactly,
                // fall short of it and exceed it by far. A product such as 1e200 * 1e150 is
                // infinite and is left out.
                for (const double r : radii(c))
                    for (const bool ccw : {true, false})
                        for (const bool large : {false, true})
                            if (std::isfinite(r))
                                arcs.emplace_back(o, e, r, ccw, large);
                // The middle point stands h chords away from the chord's centre: 0.5 gives a half
                // circle, 1e-8 an almost straight arc and 1e8 an almost full circle. Both sides
                // are taken, which reverses the turn.
                for (const double h : {0.5, 1e-8, 1e8})
                    for (const double side : {1.0, -1.0}) {
                        // Found in two steps, half the chord along it and then at a right angle to
                        // it, so that the point is equally far from both ends before rounding.
                        const hgPoint2D mid = along(along(o, c, dir, 0.5), c * h, dir + side * hgHalfPi);
                        if (finite(mid))
                            arcs.emplace_back(o, mid, e);
                    }
            }
        // Start and end are the same point, which together with the radius describes the full
        // circle.
        for (const double r : magnitudes)
            arcs.emplace_back(o, o, r, true, true);
    }
    return arcs;
}

std::vector<hgArc2D> arcGrid()
{
    // The radius 0.5 c is the smallest that spans the chord, and 0.5000000001 c lies just above
    // it, where the height of the centre comes from a difference of nearly equal squares. The
    // factors 1e5 and 1e150 make the arc almost straight. With 9 radii and 6 middle points this
    // comes to at most 23 * 11 * 3 * 42 + 253 = 32131 arcs.
    return arcsOver(origins(), kMagnitudes, [](double c) {
        return std::vector<double>{0.0, c * 0.5, c * 0.5000000001, c * 0.6, c, c * 1e5, c * 1e150, 1e-300, 1e300};
    });
}

// Every query on every figure, and no result that is no finite number.
template <class Figure, class Queries>
void expectFiniteOrUndefined(const std::vector<Figure>& figures, const char* kind, const Queries& queries)
{
    // One tally collects over all figures and is judged once at the end, so a broken query shows
    // as one line with its count and not as thousands of failures.
    Tally t;
    for (const Figure& f : figures)
        queries(t, f);
    EXPECT_EQ(t.misses(), 0) << figures.size() << " " << kind << ", " << t.results()
                             << " results; no finite number from\n"
                             << t.summary();
}

// Unlike the other grid tests it also counts the valid arcs, so it keeps its own loop instead of
// calling expectFiniteOrUndefined.
TEST(hgNumberRange, EveryArcQueryIsFiniteOrUndefined)
{
    Tally t;
    const std::vector<hgArc2D> arcs = arcGrid();
    int valid = 0;
    for (const hgArc2D& a : arcs) {
        valid += a.isValid();
        arcQueries(t, a);
    }
    // An invalid arc answers with undefined values and passes easily. More than half the grid must
    // be real arcs for the check below to mean something.
    EXPECT_GT(valid, int(arcs.size()) / 2);
    EXPECT_EQ(t.misses(), 0) << arcs.size() << " arcs, " << t.results() << " results; no finite number from\n"
                             << t.summary();
}

// Has three parts: queries of the polyline alone, queries against points and queries against other
// figures built from a few segments.
void polylineQueries(Tally& t, const hgPolyline2D& l, const std::vector<hgPoint2D>& far = farPoints())
{
    const std::string f = text(l);
    const int n = l.numPoints();
    // Points are numbered from 1 to n, so 0 and n + 1 try an index just outside at either end,
    // which must give undefined values too.
    for (int i = 0; i <= n + 1; ++i) {
        t.at("point", f), t.pt(l.point(i));
        t.at("segment", f), t.seg(l.segment(i));
        const hgTriangle2D c = l.cornerTriangle(i);
        t.at("cornerTriangle", f), t.num(c.x1), t.num(c.y1), t.num(c.x2), t.num(c.y2), t.num(c.x3), t.num(c.y3);
        t.at("middleCornerAngle", f), t.num(c.middleCornerAngle());
        // Goes through the infinite line of the segment; at an index without a segment this is the
        // line of an undefined one.
        t.at("slope", f), t.num(l.segment(i).toLine().slope());
        t.at("vertexVector", f), t.seg(l.vertexVector(i));
        t.at("vertexAngle", f), t.num(l.vertexAngle(i));
        t.at("lengthAtVertex", f), t.num(l.lengthAtVertex(i));
        t.at("removePoint", f), t.line(l.removePoint(i));
    }
    t.at("closingGap", f), t.num(l.closingGap());
    t.at("length", f), t.num(l.length());
    t.at("area", f), t.num(l.area());
    t.at("absArea", f), t.num(l.absArea());
    t.at("minX", f), t.num(l.minX()), t.num(l.minY()), t.num(l.maxX()), t.num(l.maxY());
    t.at("boundingBox", f), t.rect(l.boundingBox());
    // Receives the index some queries report. The value is never looked at, so one variable serves
    // them all.
    int k = 0;
    t.at("shortestSegmentLength", f), t.num(l.shortestSegmentLength(k));
    t.at("longestSegmentLength", f), t.num(l.longestSegmentLength(k));
    t.at("closed", f), t.line(l.closed());
    t.at("reversed", f), t.line(l.reversed());
    // The length may be undefined for a polyline whose sum of sides leaves the range; the
    // positions derived from it are then odd arguments that must be dealt with as well.
    const double len = l.length();
    for (const double a : {0.0, len * 0.3, len, 1e-300, 1e300}) {
        t.at("pointAtLength", f), t.pt(l.pointAtLength(a, k));
        // The start runs from 0 to beyond the end while the second argument stays, so the start
        // lies on either side of it.
        t.at("part", f), t.line(l.part(a, len * 0.7));
    }
    // Joining the line to its own reverse gives a path that goes back over itself.
    t.at("joined", f), t.line(l.joined(l.reversed()));
    std::vector<hgRelPoint3D> self;
    // The closed shapes, the spike and the bow tie among the shapes make sure there are meetings
    // to find.
    t.at("selfIntersections", f), l.selfIntersections(self), t.rels(self);

    std::vector<hgPoint2D> probes = far;
    for (int i = 1; i <= n; ++i) {
        const hgPoint2D p = l.point(i);
        probes.push_back(p);
        // Half the longest side away from the corner, and then a billionth of the shortest side,
        // which is almost on it.
        probe(probes, along(p, l.longestSegmentLength(k), 1.1, 0.5));
        probe(probes, along(p, l.shortestSegmentLength(k), 4.0, 1e-9));
        // Segment i joins the points i and i + 1, so the last point has none of its own.
        if (i < n)
            probe(probes, l.segment(i).midPoint());
    }
    for (const hgPoint2D& p : probes) {
        const std::string g = f + " at " + text(p);
        int i = 0;
        hgFixedVector2D s;
        double d = 0.0;
        hgPoint2D foot;
        t.at("closestSegment", g), l.closestSegment(p, i, s, d, foot), t.seg(s), t.num(d), t.pt(foot);
        t.at("distance", g), t.num(l.distance(p));
        t.at("closestPoint", g), t.pt(l.closestPoint(p));
        t.at("distanceAlong", g), t.num(l.distanceAlong(p));
        t.at("locatePoint", g), l.locatePoint(p);
        t.at("isApartFromPoint", g), l.isApartFromPoint(p, true);
        // The indices stay fixed while the probe changes, so far points become corners next to
        // ordinary ones and the result has to stay finite or be refused.
        t.at("insertPoint", g), t.line(l.insertPoint(2, p));
        t.at("replacePoint", g), t.line(l.replacePoint(1, p));
    }

    const hgPoint2D a = l.point(1), b = l.lastPoint();
    const double big = l.longestSegmentLength(k);
    // On a closed polyline the first and last points are the same, which leaves nothing between
    // them in the first segment; the others start or end away from the figure.
    std::vector<hgFixedVector2D> segs = {seg(a, b), seg(a, along(b, big, 2.0)), seg({-1e300, 1e300}, {1e300, -1e300}),
                                         seg({0, 0}, along(b, big, 0.4, 2.0)),
                                         seg(l.segment(1).midPoint(), along(a, big, 1.0))};
    for (const hgFixedVector2D& s : segs) {
        // Keeps out segments whose ends overflowed or are undefined, so a miss below belongs to
        // the query named and not to its operand.
        if (!s.isValid() || !finite(s.start()) || !finite(s.end()))
            continue;
        const std::string g = f + " with " + text(s.start()) + "-" + text(s.end());
        std::vector<hgRelPoint3D> rs;
        std::vector<hgPoint2D> ps;
        t.at("relationToSegment", g), l.relationToSegment(s);
        t.at("isApartFromSegment", g), l.isApartFromSegment(s, true);
        t.at("distanceToSegment", g), t.num(l.distanceToSegment(s));
        t.at("intersectSegment", g), l.intersectSegment(s, rs), t.rels(rs);
        t.at("intersectLine", g), l.intersectLine(s.toLine(), ps), t.pts(ps);
        // The same radius rule as for single arcs, 0.75 of the chord, but clockwise and the long
        // way round, so the arc swings far out from the segment.
        const hgArc2D arc(s.start(), s.end(), s.length() * 0.75, false, true);
        // The list is emptied before each new kind of figure, so records of the last one are not
        // tallied under the next name.
        rs.clear();
        t.at("relationToArc", g), l.relationToArc(arc);
        t.at("isApartFromArc", g), l.isApartFromArc(arc, true);
        t.at("intersectArc", g), l.intersectArc(arc, rs), t.rels(rs);
        rs.clear();
        t.at("intersectCircle", g), l.intersectCircle(hgCircle2D(s.midPoint(), s.length() * 0.4), rs), t.rels(rs);
        const hgRectangle2D rect(s.start(), s.end(), 0.0);
        t.at("relationToRectangle", g), l.relationToRectangle(rect);
        t.at("isApartFromRectangle", g), l.isApartFromRectangle(rect, true);
        // A chain of two equal sides with a turn of 2.5 radians from the x axis on the second;
        // closed, it is the triangle used for areaPieces.
        const hgPolyline2D other({s.start(), s.end(), along(s.end(), s.length(), 2.5)});
        rs.clear();
        t.at("relationToPolyline", g), l.relationToPolyline(other);
        t.at("isApartFromPolyline", g), l.isApartFromPolyline(other, true, false);
        t.at("intersectPolyline", g), l.intersectPolyline(other, rs), t.rels(rs);
        std::vector<hgPolyline2D> pieces;
        t.at("areaPieces", g), l.areaPieces(other.closed(), pieces);
        // The pieces are new polylines with computed corners, so their points and lengths are
        // checked like any other result.
        for (const hgPolyline2D& p : pieces)
            t.line(p);
    }
}

// Shapes in units of their size: a triangle, a square ring, a zigzag with a
// spike and a reflex corner, a nearly straight chain, a bow tie.
const std::vector<std::vector<hgPoint2D>> kShapes = {
    {{0, 0}, {1, 0}, {0.5, 0.8}, {0, 0}},
    {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
    {{0, 0}, {1, 0.2}, {1.1, 1}, {1.9, 0}, {1.2, 0.1}, {3, 0.5}},
    {{0, 0}, {1, 1e-12}, {2, 0}, {3, -1e-12}},
    {{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0}},
    {{0, 0}, {2, 0}, {2, 2}, {1, 0.5}, {0, 2}, {0, 0}},
};

// The shapes turned three ways and scaled to every size at every origin,
// those whose points are all finite numbers.
std::vector<std::vector<hgPoint2D>> shapesAt(const std::vector<hgPoint2D>& from, const std::vector<double>& sizes)
{
    std::vector<std::vector<hgPoint2D>> out;
    for (const hgPoint2D& o : from)
        for (const double size : sizes)
            for (const double turn : {0.0, 0.7, 2.5})
                for (const std::vector<hgPoint2D>& shape : kShapes) {
                    std::vector<hgPoint2D> pts;
                    bool ok = true;
                    const double c = std::cos(turn), s = std::sin(turn);
                    for (const hgPoint2D& p : shape) {
                        // Turned about the shape's own origin, then scaled, then moved. With turn
                        // 0 and size 1e10 the corner (0.5, 0.8) becomes (o.x + 5e9, o.y + 8e9).
                        pts.emplace_back(o.x + size * (c * p.x - s * p.y), o.y + size * (s * p.x + c * p.y));
                        ok = ok && finite(pts.back());
                    }
                    // One overflowing corner drops the whole shape; leaving out just that corner
                    // would make a different figure.
                    if (ok)
                        out.push_back(pts);
                }
    return out;
}

std::vector<hgPolyline2D> polylineGrid()
{
    std::vector<hgPolyline2D> lines;
    // At most 23 origins * 11 sizes * 3 turns * 6 shapes = 4554 polylines, fewer after the test
    // for three points.
    for (const std::vector<hgPoint2D>& pts : shapesAt(origins(), kMagnitudes))
        // Shapes too small for their place are single points.
        if (hgPolyline2D(pts).numPoints() >= 3)
            lines.emplace_back(pts);
    // Vertices of every size in one chain.
    lines.emplace_back(std::vector<hgPoint2D>{{1e-300, 0}, {1e300, 1e300}, {-1e300, 1e-300}, {0, -1e300}, {1e-300, 0}});
    // Sides of 1e-300 and 1e300 meet in one chain here, so a scale picked for the largest side
    // makes the smallest vanish.
    lines.emplace_back(std::vector<hgPoint2D>{{0, 0}, {1e-300, 1e-300}, {1, 0}, {1e300, -1}, {-1e300, 1e300}});
    return lines;
}

TEST(hgNumberRange, EveryPolylineQueryIsFiniteOrUndefined)
{
    // Uses the default probes up to 1e300; the test at the ends passes larger ones.
    expectFiniteOrUndefined(polylineGrid(), "polylines", [](Tally& t, const hgPolyline2D& l) { polylineQueries(t, l); });
}

// The very ends of the range: the largest doubles and 1e308, whose sums and
// differences overflow, and the numbers below the normal ones, alone and
// beside numbers of map size.
const std::vector<double> kEndMagnitudes = {hgMaxDouble, 1e308, 1e300, 1.0, 1e-300, 1e-310, 5e-324};

std::vector<hgPoint2D> endOrigins()
{
    // Several lie on the border of the range, where a step outwards overflows and is dropped by
    // the builders while a step inwards stays.
    return {{0.0, 0.0},   {1e308, 1e308},    {-hgMaxDouble, hgMaxDouble}, {hgMaxDouble, -1e308},
            {-1e308, 3.0}, {5e-324, -5e-324}, {1e-310, 7.0},               {-hgMaxDouble, 5e-324}};
}

std::vector<hgPoint2D> endProbes()
{
    // Far corners of the range: from one to the opposite one the distance exceeds the largest
    // double, so distance queries must be able to refuse.
    return {{0.0, 0.0},        {hgMaxDouble, hgMaxDouble}, {-hgMaxDouble, 1e308}, {1e308, -hgMaxDouble},
            {5e-324, -5e-324}, {-1e-310, 1e-310},          {hgMaxDouble, 5e-324}, {3.0, -1e308}};
}

// Coordinates of points, vectors and corners at the ends.
const std::vector<double> kEndCoordinates = {0.0,          -1.0,         3.0,    1e300,  -1e308,
                                             hgMaxDouble,  -hgMaxDouble, 5e-324, -1e-310};

// Pairs each coordinate with each one, itself included. The 9 coordinates above give 81 points,
// from (0, 0) to points with a huge x and a tiny y.
std::vector<hgPoint2D> endGrid(const std::vector<double>& coordinates)
{
    std::vector<hgPoint2D> v;
    for (const double x : coordinates)
        for (const double y : coordinates)
            v.emplace_back(x, y);
    return v;
}

std::vector<hgArc2D> arcsAtTheEnds()
{
    // The full circle of 1e300 at 1e308 and the straight arc across the range.
    std::vector<hgArc2D> arcs = arcsOver(endOrigins(), kEndMagnitudes, [](double c) {
        // Radii that do not depend on the chord, from the smallest double to the largest, stand
        // beside those in proportion to it. Multiples that overflow are dropped by arcsOver.
        return std::vector<double>{0.0, c * 0.5, c, c * 1e5, 5e-324, 1e300, 1e308, hgMaxDouble};
    });
    arcs.emplace_back(hgPoint2D(1e308, 1e308), hgPoint2D(1e308, 1e308), 1e300, true, true);
    // The ends are 2e308 apart in x and y, more than the largest double of about 1.8e308, so this
    // arc has to be refused and still answer each query.
    arcs.emplace_back(hgPoint2D(1e308, 1e308), hgPoint2D(-1e308, -1e308));
    return arcs;
}

TEST(hgNumberRange, EveryArcQueryAtTheEndsIsFiniteOrUndefined)
{
    // The end probes replace the default far points and are built anew for each arc.
    expectFiniteOrUndefined(arcsAtTheEnds(), "arcs", [](Tally& t, const hgArc2D& a) { arcQueries(t, a, endProbes()); });
}

// Differs from polylineGrid in that nothing is filtered by its number of points: shapes that
// shrink to one point or are refused are queried as well.
std::vector<hgPolyline2D> polylinesAtTheEnds()
{
    const double m = hgMaxDouble;
    std::vector<hgPolyline2D> lines;
    for (const std::vector<hgPoint2D>& pts : shapesAt(endOrigins(), kEndMagnitudes))
        lines.emplace_back(pts);
    // Bow ties across the whole range and over half of it, a chain of every
    // size, and a ring whose corners lie farther apart than the range.
    lines.emplace_back(std::vector<hgPoint2D>{{-m, -m}, {m, m}, {m, -m}, {-m, m}, {-m, -m}});
    // Every corner is inside the range and so is the difference of each coordinate, but the
    // diagonal is sqrt(2) times the largest double. Lengths are therefore undefined here while
    // angles are not.
    lines.emplace_back(std::vector<hgPoint2D>{{0, 0}, {m, m}, {m, 0}, {0, m}, {0, 0}});
    lines.emplace_back(std::vector<hgPoint2D>{{5e-324, 0}, {m, 1}, {0, -m}, {-5e-324, 5e-324}, {1e-310, m}});
    lines.emplace_back(std::vector<hgPoint2D>{{-m, 0}, {0, 5e-324}, {m, 0}, {0, 1e308}, {-m, 0}});
    return lines;
}

TEST(hgNumberRange, EveryPolylineQueryAtTheEndsIsFiniteOrUndefined)
{
    expectFiniteOrUndefined(polylinesAtTheEnds(), "polylines",
                            [](Tally& t, const hgPolyline2D& l) { polylineQueries(t, l, endProbes()); });
}

// Takes two vectors because most operations need a pair; v is also asked alone, and the caller
// runs through both orders of a pair.
void vectorQueries(Tally& t, const hgVector2D& v, const hgVector2D& w)
{
    char b[96];
    // Four numbers of up to 13 characters and the text between them stay below 96.
    std::snprintf(b, sizeof b, "(%g, %g) with (%g, %g)", v.dx, v.dy, w.dx, w.dy);
    const std::string f = b;
    t.at("length", f), t.num(v.length());
    // Overflows from about 1.3e154 on, long before the length itself does, so length may be a
    // number where this is undefined.
    t.at("squaredLength", f), t.num(v.squaredLength());
    t.at("angle", f), t.num(v.angle());
    t.at("sum", f), t.vec(v + w);
    t.at("difference", f), t.vec(v - w);
    t.at("product", f), t.vec(v * 0.75);
    t.at("dot", f), t.num(v.dot(w));
    t.at("cross", f), t.num(v.cross(w));
    // Three target lengths, ordinary, largest and smallest, so the factor from the old length to
    // the new one can itself leave the range.
    t.at("scaledTo", f), t.vec(v.scaledTo(1.0)), t.vec(v.scaledTo(hgMaxDouble)), t.vec(v.scaledTo(5e-324));
    t.at("projectionOf", f), t.vec(v.projectionOf(w));
    t.at("rejectionOf", f), t.vec(v.rejectionOf(w));
    t.at("scalarProjectionOf", f), t.num(v.scalarProjectionOf(w));
    t.at("angleTo", f), t.num(v.angleTo(w));
    t.at("mean", f), t.vec(v.mean(w));
    t.at("perpendicular", f), t.vec(v.perpendicular());
    t.at("rotated", f), t.vec(v.rotated(0.7));
}

// The names repeat those of other figures with a prefix where needed, because the tally keeps one
// count for each name.
void pointPairQueries(Tally& t, const hgPoint2D& p, const hgPoint2D& q)
{
    const std::string f = text(p) + " with " + text(q);
    t.at("point distance", f), t.num(p.distance(q));
    t.at("direction", f), t.num(p.direction(q));
    t.at("point midPoint", f), t.pt(p.midPoint(q));
    // The second candidate is always the origin, so the choice is between a far point and a near
    // one, and the distance to the far one may be beyond the range.
    t.at("closestOf", f), t.pt(p.closestOf(q, {0.0, 0.0}));
    t.at("farthestOf", f), t.pt(p.farthestOf(q, {0.0, 0.0}));
    t.at("point rotated", f), t.pt(p.rotated(0.7, q));
    t.at("point plus vector", f), t.pt(p + hgVector2D::of(q.x, q.y));
}

void lineQueries(Tally& t, const hgLine2D& l, const std::vector<hgPoint2D>& probes)
{
    char b[96];
    // Lines have their own label since there is no text function for them: the point and the
    // direction as stored.
    std::snprintf(b, sizeof b, "line (%g, %g) along (%g, %g)", l.x, l.y, l.dx, l.dy);
    const std::string f = b;
    t.at("line direction", f), t.vec(l.direction());
    t.at("slope", f), t.num(l.slope());
    t.at("line angle", f), t.num(l.angle());
    t.at("unitDirection", f), t.vec(l.unitDirection());
    for (const hgPoint2D& p : probes) {
        const std::string g = f + " at " + text(p);
        t.at("line distance", g), t.num(l.distance(p));
        t.at("side", g), t.num(l.side(p));
        t.at("line footPoint", g), t.pt(l.footPoint(p));
        t.at("line relationToPoint", g), l.relationToPoint(p);
        // The second line goes through the probe, so the intersection is looked for as far out as
        // the probe lies. q starts undefined and stays finite when the lines do not meet.
        const hgLine2D m(p, 1.0);
        hgPoint2D q;
        t.at("line intersect", g), l.intersect(m, q), t.pt(q);
    }
}

// Works on any three corners, also on equal or collinear ones, for which several of these measures
// have no ordinary value.
void triangleQueries(Tally& t, const hgTriangle2D& r, const std::vector<hgPoint2D>& probes)
{
    const std::string f = "triangle " + text(r.corner1()) + text(r.corner2()) + text(r.corner3());
    t.at("middleCornerAngle", f), t.num(r.middleCornerAngle());
    t.at("signedArea", f), t.num(r.signedArea());
    t.at("triangle area", f), t.num(r.area());
    t.at("perimeter", f), t.num(r.perimeter());
    t.at("centroid", f), t.pt(r.centroid());
    t.at("middleCornerMedian", f), t.seg(r.middleCornerMedian());
    // Sides, edges and altitudes are numbered from 1 to 3.
    for (int i = 1; i <= 3; ++i) {
        t.at("sideLength", f), t.num(r.sideLength(i));
        t.at("triangle edge", f), t.seg(r.edge(i));
        t.at("altitude", f), t.seg(r.altitude(i));
    }
    for (const hgPoint2D& p : probes) {
        const std::string g = f + " at " + text(p);
        int i = 0;
        hgFixedVector2D e;
        double d = 0.0;
        hgPoint2D c;
        // The query reports the edge, its distance and the nearest point together, and each of
        // them is tallied under the one name.
        t.at("nearestEdge", g), r.nearestEdge(p, i, e, d, c), t.seg(e), t.num(d), t.pt(c);
        t.at("boundaryDistance", g), t.num(r.boundaryDistance(p));
        t.at("closestBoundaryPoint", g), t.pt(r.closestBoundaryPoint(p));
        t.at("triangle locate", g), r.locate(p);
    }
}

// Expects a valid segment; the caller filters. The names carry the word segment to keep them apart
// from the same queries of arcs and lines.
void segmentQueries(Tally& t, const hgFixedVector2D& s, const std::vector<hgPoint2D>& probes)
{
    const std::string f = "segment " + text(s.start()) + "-" + text(s.end());
    t.at("segment", f), t.seg(s);
    t.at("segment length", f), t.num(s.length());
    t.at("segment angle", f), t.num(s.angle());
    t.at("segment midPoint", f), t.pt(s.midPoint());
    t.at("segment reversed", f), t.seg(s.reversed());
    // The centre of the turn lies at the edge of the range, so the rotated ends may fall outside
    // it.
    t.at("segment rotated", f), t.seg(s.rotated(0.7, {1e308, -1e308}));
    const double len = s.length();
    for (const double a : {0.0, len * 0.5, 1e300, 5e-324}) {
        t.at("segment pointAtLength", f), t.pt(s.pointAtLength(a));
        // Offsets of 1e308 and of the smallest double, one that can push the point out of the
        // range and one that is lost beside the coordinates.
        t.at("segment pointAtOffset", f), t.pt(s.pointAtOffset(a, 1e308)), t.pt(s.pointAtOffset(a, -5e-324));
        t.at("subSegment", f), t.seg(s.subSegment(a, len * 0.25));
    }
    for (const double d : {1.0, 1e308, -hgMaxDouble, 5e-324})
        t.at("segment parallel", f), t.seg(s.parallel(d));
    for (const hgPoint2D& p : probes) {
        const std::string g = f + " at " + text(p);
        hgPoint2D q1, q2;
        t.at("segment distanceAlong", g), t.num(s.distanceAlong(p));
        t.at("segment distanceBeyond", g), t.num(s.distanceBeyond(p));
        t.at("segment signedDistance", g), t.num(s.signedDistance(p));
        t.at("lineDistance", g), t.num(s.lineDistance(p));
        t.at("segment footPoint", g), t.pt(s.footPoint(p));
        t.at("segment locate", g), s.locate(p);
        t.at("segment distance", g), t.num(s.distance(p));
        t.at("segment closestPoint", g), t.pt(s.closestPoint(p));
        t.at("pointsOnSegment", g), s.pointsOnSegment(p, s.midPoint(), q1, q2), t.pt(q1), t.pt(q2);
        // Ends in the middle of s, so the two segments meet at a known place, up to rounding,
        // wherever the probe lies.
        const hgFixedVector2D o(p, s.midPoint());
        // From a probe at the far corner the connecting segment can be longer than the range and
        // is then refused, so there is nothing to compare with.
        if (o.isValid()) {
            hgRelPoint3D r;
            t.at("segment distanceToSegment", g), t.num(s.distanceToSegment(o));
            t.at("segment intersectSegment", g), s.intersectSegment(o, r), t.rel(r);
            t.at("segment distanceToLine", g), t.num(s.distanceToLine(o.toLine()));
            t.at("segment intersectLine", g), s.intersectLine(o.toLine(), q1), t.pt(q1);
        }
    }
}

void circleQueries(Tally& t, const hgCircle2D& c, const std::vector<hgPoint2D>& probes)
{
    char b[96];
    std::snprintf(b, sizeof b, "circle (%g, %g) r %g", c.x, c.y, c.radius);
    const std::string f = b;
    t.at("circle extent", f), t.num(c.minX()), t.num(c.maxX()), t.num(c.minY()), t.num(c.maxY());
    t.at("circumference", f), t.num(c.circumference());
    t.at("circle area", f), t.num(c.area());
    t.at("toArc", f), t.arc(c.toArc());
    // A shift of 1e308 can carry the circle out of the range; the tiny one in y usually changes
    // nothing.
    t.at("translated", f), t.circ(c.translated(1e308, -5e-324));
    for (const hgPoint2D& p : probes) {
        const std::string g = f + " at " + text(p);
        hgPoint2D q1, q2;
        t.at("circle centreDistance", g), t.num(c.centreDistance(p));
        t.at("circle distance", g), t.num(c.distance(p));
        t.at("circle closestPoint", g), t.pt(c.closestPoint(p));
        t.at("circle locate", g), c.locate(p);
        // Points from the probe at the centre, so it crosses the circle when the probe is outside
        // and stays within it when the probe is inside.
        const hgFixedVector2D s(p, c.centre());
        if (s.isValid()) {
            t.at("circle relationToSegment", g), c.relationToSegment(s);
            t.at("circle distanceToSegment", g), t.num(c.distanceToSegment(s));
            t.at("circle intersectSegment", g), c.intersectSegment(s, q1, q2), t.pt(q1), t.pt(q2);
            // Cleared so that intersectLine is not credited with the points of the segment query.
            q1 = q2 = hgPoint2D();
            t.at("circle distanceToLine", g), t.num(c.distanceToLine(s.toLine()));
            t.at("circle intersectLine", g), c.intersectLine(s.toLine(), q1, q2), t.pt(q1), t.pt(q2);
        }
        // The radius of c itself is among them, so where the probe is the centre, as with (0, 0),
        // the two circles are equal.
        for (const double r : {1.0, c.radius, 1e308}) {
            const hgCircle2D o(p, r);
            q1 = q2 = hgPoint2D();
            t.at("relationToCircle", g), c.relationToCircle(o);
            t.at("distanceToCircle", g), t.num(c.distanceToCircle(o));
            t.at("intersectCircle", g), c.intersectCircle(o, q1, q2), t.pt(q1), t.pt(q2);
        }
    }
}

// Takes rectangles as they come, refused ones included, since the caller does not filter them.
void rectangleQueries(Tally& t, const hgRectangle2D& r, const std::vector<hgPoint2D>& probes)
{
    // Two opposite corners are enough for the label.
    const std::string f = "rectangle " + text(r.corner(1)) + text(r.corner(3));
    t.at("rectangle", f), t.rect(r);
    t.at("rectangle centre", f), t.pt(r.centre());
    t.at("rectangle area", f), t.num(r.area());
    t.at("rectangle perimeter", f), t.num(r.perimeter());
    t.at("rectangle boundingBox", f), t.rect(r.boundingBox());
    t.at("rectangle translated", f), t.rect(r.translated(1e308, 5e-324));
    // Growing by 0.5 is lost beside coordinates of 1e308 but far exceeds a rectangle of size
    // 5e-324.
    t.at("grown", f), t.rect(r.grown(0.5));
    t.at("rectangle rotated", f), t.rect(r.rotated(0.7, {0.0, 1e308}));
    t.at("rectangle toPolyline", f), t.line(r.toPolyline());
    for (int i = 1; i <= 4; ++i)
        t.at("rectangle sideLength", f), t.num(r.sideLength(i));
    for (const hgPoint2D& p : probes) {
        const std::string g = f + " at " + text(p);
        t.at("rectangle boundaryDistance", g), t.num(r.boundaryDistance(p));
        t.at("rectangle locate", g), r.locate(p);
    }
}

// Points, vectors, segments, lines, triangles, circles and rectangles with
// corners and components at the ends.
TEST(hgNumberRange, EveryFigureQueryAtTheEndsIsFiniteOrUndefined)
{
    Tally t;
    // 9 coordinates give 81 points, and the double loop over them 6561 ordered pairs, including
    // each point with itself.
    const std::vector<hgPoint2D> grid = endGrid(kEndCoordinates), probes = endProbes();
    for (const hgPoint2D& p : grid)
        for (const hgPoint2D& q : grid) {
            vectorQueries(t, hgVector2D::of(p.x, p.y), hgVector2D::of(q.x, q.y));
            pointPairQueries(t, p, q);
            const hgFixedVector2D s(p, q);
            // A refused segment is skipped here; the arc and polyline tests cover how refused
            // figures answer.
            if (s.isValid())
                segmentQueries(t, s, probes);
            hgLine2D l;
            // set tells whether the two points gave a line, so equal points are not queried as
            // one.
            if (l.set(p, q))
                lineQueries(t, l, probes);
            lineQueries(t, hgLine2D(p, 2.0), probes);
            rectangleQueries(t, hgRectangle2D(p, q, 0.0), probes);
            // The same two points with a turned rectangle, whose other corners are computed and
            // may leave the range though the given ones do not.
            rectangleQueries(t, hgRectangle2D(p, q, 0.7), probes);
        }
    // Triangles with a corner of every kind beside pairs of a coarser grid.
    const std::vector<hgPoint2D> corners = endGrid({0.0, 3.0, -1e308, hgMaxDouble, -hgMaxDouble, 5e-324});
    // The corners are the 36 points of 6 coordinates. Taking i < j with steps of 3 leaves 222
    // pairs, so with 81 middle corners there are 17982 triangles instead of over 50000.
    for (const hgPoint2D& b : grid)
        for (size_t i = 0; i < corners.size(); ++i)
            for (size_t j = i + 1; j < corners.size(); j += 3)
                triangleQueries(t, {corners[i], b, corners[j]}, probes);
    // 81 centres with 5 radii, from a circle that is hardly more than a point to one as large as
    // the range.
    for (const hgPoint2D& p : grid)
        for (const double r : {5e-324, 1.0, 1e300, 1e308, hgMaxDouble})
            circleQueries(t, {p, r}, probes);
    EXPECT_EQ(t.misses(), 0) << t.results() << " results; no finite number from\n" << t.summary();
}

// Goes through the same groups as polylineQueries, and takes each derived polyarc apart so that
// its arcs are tallied one by one.
void polyarcQueries(Tally& t, const hgPolyarc2D& a, const std::vector<hgPoint2D>& probes)
{
    std::string f;
    // Arcs are numbered from 1. The label strings them together, so a failure shows each piece
    // with its radius and turn.
    for (int i = 1; i <= a.numArcs(); ++i)
        f += text(a.arc(i));
    t.at("polyarc length", f), t.num(a.length());
    t.at("polyarc area", f), t.num(a.area()), t.num(a.absArea());
    t.at("polyarc extent", f), t.num(a.minX()), t.num(a.minY()), t.num(a.maxX()), t.num(a.maxY());
    t.at("polyarc boundingBox", f), t.rect(a.boundingBox());
    t.at("polyarc closingGap", f), t.num(a.closingGap());
    // One index below the first point and one above the last are asked on purpose, as for
    // polylines.
    for (int i = 0; i <= a.numPoints() + 1; ++i) {
        t.at("polyarc lengthAtVertex", f), t.num(a.lengthAtVertex(i));
        t.at("polyarc vertexAngle", f), t.num(a.vertexAngle(i));
        t.at("polyarc vertexVector", f), t.seg(a.vertexVector(i));
    }
    const double len = a.length();
    int k = 0;
    for (const double s : {0.0, len * 0.3, len * 0.5, len, 1e-300, 1e300, 5e-324}) {
        t.at("polyarc pointAtLength", f), t.pt(a.pointAtLength(s, k));
        // The start moves from 0 past the end while the second argument stays at 0.8 of the
        // length, so the part may also be empty; then the loop below tallies nothing.
        const hgPolyarc2D p = a.part(s, len * 0.8);
        for (int i = 1; i <= p.numArcs(); ++i)
            t.at("polyarc part", f), t.arc(p.arc(i));
    }
    const hgPolyarc2D r = a.reversed();
    for (int i = 1; i <= r.numArcs(); ++i)
        t.at("polyarc reversed", f), t.arc(r.arc(i));
    // The curved pieces are replaced by points computed on them, which must stay inside the range.
    t.at("polyarc toPolyline", f), t.line(a.toPolyline());
    std::vector<hgRelPoint3D> self;
    t.at("polyarc selfIntersections", f), a.selfIntersections(self), t.rels(self);
    for (const hgPoint2D& p : probes) {
        const std::string g = f + " at " + text(p);
        int i = 0;
        hgArc2D c;
        double d = 0.0;
        hgPoint2D q;
        bool left = false;
        // Fills five outputs; the distance and the point are the numbers checked here.
        t.at("closestArc", g), a.closestArc(p, i, c, d, q, left), t.num(d), t.pt(q);
        t.at("polyarc distance", g), t.num(a.distance(p));
        t.at("polyarc closestPoint", g), t.pt(a.closestPoint(p));
        t.at("polyarc locatePoint", g), a.locatePoint(p);
        // Leads from the probe to the first point, so it is certain to touch the polyarc there.
        const hgFixedVector2D s(p, a.point(1));
        if (s.isValid()) {
            t.at("polyarc relationToSegment", g), a.relationToSegment(s);
            // The segment turned into an arc is the straight case of distanceToArc.
            t.at("polyarc distanceToArc", g), t.num(a.distanceToArc(hgArc2D(s)));
        }
    }
}

std::vector<hgPolyarc2D> polyarcsAtTheEnds()
{
    // The full circle of 1e300 at 1e308 as a polyarc.
    std::vector<hgPolyarc2D> out = {
        hgPolyarc2D(std::vector<hgPointInPolyarc2D>{{1e308, 1e308}, {1e308, 1e308, 1e300, true, true}})};
    // 8 origins and 7 sizes give at most 112 polyarcs besides the circle above: a chain of four
    // pieces and a full circle for each pair.
    for (const hgPoint2D& o : endOrigins())
        for (const double c : kEndMagnitudes) {
            // A straight piece, a quarter turn left, a long way back right,
            // and home straight.
            const std::vector<hgPointInPolyarc2D> v = {
                {o.x, o.y}, {o.x + c, o.y}, {o.x + c, o.y + c, c, true, false}, {o.x, o.y + c, c * 0.6, false, true},
                {o.x, o.y}};
            // The corners may overflow when c is added to an origin at the border, and such a
            // chain is left out whole. The radii c and 0.6 c are never larger than the size
            // itself.
            bool ok = true;
            for (const hgPointInPolyarc2D& p : v)
                ok = ok && std::isfinite(p.x) && std::isfinite(p.y);
            if (ok)
                out.emplace_back(v);
            // Stands outside the test above, because the circle's one point is the origin, which
            // is finite. Its far side may still lie beyond the range.
            out.emplace_back(std::vector<hgPointInPolyarc2D>{{o.x, o.y}, {o.x, o.y, c, true, true}});
        }
    return out;
}

TEST(hgNumberRange, EveryPolyarcQueryAtTheEndsIsFiniteOrUndefined)
{
    expectFiniteOrUndefined(polyarcsAtTheEnds(), "polyarcs",
                            [](Tally& t, const hgPolyarc2D& a) { polyarcQueries(t, a, endProbes()); });
}

std::string text(const hgPoint3D& p)
{
    char b[96];
    // Three numbers of at most 13 characters each leave ample room in 96.
    std::snprintf(b, sizeof b, "(%g, %g, %g)", p.x, p.y, p.z);
    return b;
}

// One pair of points serves in turn as two points, two vectors from the origin, a segment, a line
// and two arcs with heights.
void spaceQueries(Tally& t, const hgPoint3D& p, const hgPoint3D& q, const std::vector<hgPoint3D>& probes)
{
    const std::string f = text(p) + " to " + text(q);
    t.at("3D distance", f), t.num(p.distance(q));
    t.at("3D zenithAngle", f), t.num(p.zenithAngle(q));
    t.at("hgSlope", f), t.num(hgSlope(p, q));
    // The coordinates are reused as components, so the vectors reach the ends of the range just as
    // the points do.
    const hgVector3D v(p.x, p.y, p.z), w(q.x, q.y, q.z);
    t.at("3D length", f), t.num(v.length());
    t.at("3D squaredLength", f), t.num(v.squaredLength());
    t.at("3D slope", f), t.num(v.slope());
    t.at("3D vector zenithAngle", f), t.num(v.zenithAngle());
    t.at("3D sum", f), t.vec3(v + w), t.vec3(v - w), t.pt3(p + w);
    t.at("3D dot", f), t.num(v.dot(w));
    t.at("3D cross", f), t.vec3(v.cross(w));
    t.at("3D scaledTo", f), t.vec3(v.scaledTo(1.0)), t.vec3(v.scaledTo(1e308));
    t.at("3D projectionOf", f), t.vec3(v.projectionOf(w));
    t.at("3D rejectionOf", f), t.vec3(v.rejectionOf(w));
    t.at("3D scalarProjectionOf", f), t.num(v.scalarProjectionOf(w));
    t.at("3D angleTo", f), t.num(v.angleTo(w));
    t.at("3D mean", f), t.vec3(v.mean(w));

    // No test for validity follows: a segment whose ends are too far apart is queried too and has
    // to answer with undefined values.
    const hgFixedVector3D s(p, q);
    const hgLine3D l(p, q);
    t.at("3D segment", f), t.vec3(s), t.pt3(s.startPoint()), t.pt3(s.endPoint());
    t.at("3D segment length", f), t.num(s.length());
    t.at("3D midPoint", f), t.pt3(s.midPoint());
    t.at("3D segment reversed", f), t.pt3(s.reversed().startPoint()), t.pt3(s.reversed().endPoint());
    t.at("3D line", f), t.vec3(l.direction()), t.vec3(l.unitDirection());
    const double len = s.length();
    for (const double a : {0.0, len * 0.5, 1e300, 5e-324}) {
        t.at("3D pointAtLength", f), t.pt3(s.pointAtLength(a));
        const hgFixedVector3D u = s.subSegment(a, len * 0.25);
        t.at("3D subSegment", f), t.pt3(u.startPoint()), t.pt3(u.endPoint());
    }
    // A curved and a straight arc between the same points. In both the height goes from that of p
    // to that of q, so the rise can exceed the range although the plan is small.
    const hgArc3D arc(p, q, len * 0.75, true, false), straight(p, q);
    for (const hgArc3D& c : {arc, straight}) {
        // A straight arc has radius 0, which tells the two apart in the label.
        const std::string g = f + (c.radius() > 0.0 ? " arc" : " straight");
        t.at("3D arc length3D", g), t.num(c.length3D());
        t.at("3D arc slope", g), t.num(c.slope());
        t.at("3D arc zenithAngle", g), t.num(c.zenithAngle());
        t.at("midPoint3D", g), t.pt3(c.midPoint3D());
        t.at("3D arc chord3D", g), t.vec3(c.chord3D());
        // Half the plan length and half the length in space are both tried with either value of
        // the flag, so each length is also read the other way.
        for (const double a : {0.0, c.length() * 0.5, c.length3D() * 0.5, 1e300})
            for (const bool spatial : {false, true}) {
                t.at("pointAtLength3D", g), t.pt3(c.pointAtLength3D(a, spatial));
                t.at("pointAtOffset3D", g), t.pt3(c.pointAtOffset3D(a, 1e300));
                const hgArc3D u = c.subArc3D(a, c.length() * 0.25, spatial);
                // The heights are tallied separately because arc covers just the plan.
                t.at("subArc3D", g), t.arc(u), t.num(u.startHeight()), t.num(u.endHeight());
            }
        t.at("reversed3D", g), t.arc(c.reversed3D());
        // Only the plan position of the probe goes in; the height of the result comes from the
        // arc.
        for (const hgPoint3D& r : probes)
            t.at("footPoint3D", g + " at " + text(r)), t.pt3(c.footPoint3D(r.point2D()));
    }
    for (const hgPoint3D& r : probes) {
        const std::string g = f + " at " + text(r);
        double d = 0.0, e = 0.0;
        hgPoint3D a, b;
        t.at("3D distanceAlong", g), t.num(s.distanceAlong(r));
        t.at("3D lineDistance", g), t.num(s.lineDistance(r));
        t.at("3D footPoint", g), t.pt3(s.footPoint(r));
        t.at("3D locate", g), s.locate(r);
        t.at("3D segment distance", g), t.num(s.distance(r));
        t.at("3D line closestPoint", g), t.pt3(l.closestPoint(r));
        t.at("3D line distance", g), t.num(l.distance(r));
        // A slanting line through the probe, parallel to no axis, as the partner for the queries
        // between two lines.
        const hgLine3D m(r, hgVector3D(1.0, -2.0, 0.5));
        // Positions along both lines and both nearest points are written by one call. They start
        // at 0 and undefined, so outputs left alone are finite.
        t.at("3D closestToLine", g), s.closestToLine(m, d, e, a, b), t.num(d), t.num(e), t.pt3(a), t.pt3(b);
        t.at("3D segment closestPoints", g), s.closestPoints(m, d, a, b), t.num(d), t.pt3(a), t.pt3(b);
        t.at("3D segment distance to line", g), t.num(s.distance(m));
        t.at("3D line closestPoints", g), l.closestPoints(m, d, a, b), t.num(d), t.pt3(a), t.pt3(b);
        t.at("3D line distance to line", g), t.num(l.distance(m));
    }
}

TEST(hgNumberRange, Every3DQueryAtTheEndsIsFiniteOrUndefined)
{
    Tally t;
    const std::vector<double> c = {0.0, -1.0, 1e300, hgMaxDouble, -hgMaxDouble, 5e-324, 1e308};
    std::vector<hgPoint3D> points;
    // 7 values in three coordinates give 343 points. All pairs would be over 117000, so each start
    // meets 8 ends, 2744 pairs. For i = 0 the ends are the points 1, 44, 87 and so on to 302.
    for (const double x : c)
        for (const double y : c)
            for (const double z : c)
                points.emplace_back(x, y, z);
    // The origin, a far corner, a mix of huge and tiny numbers and an ordinary point with a large
    // height.
    const std::vector<hgPoint3D> probes = {
        {0.0, 0.0, 0.0}, {hgMaxDouble, -hgMaxDouble, hgMaxDouble}, {5e-324, 1e308, -5e-324}, {3.0, -1.0, 1e300}};
    // Every start with ends spread over the points.
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t k = 0; k < 8; ++k)
            spaceQueries(t, points[i], points[(i * 37 + k * 43 + 1) % points.size()], probes);
    EXPECT_EQ(t.misses(), 0) << t.results() << " results; no finite number from\n" << t.summary();
}

// The figures that gave NaN or infinities, and their neighbours, one row
// each: their numbers where the figure lies inside the range, its refusal
// where it does not.
hgLine2D lineThrough(const hgPoint2D& p, const hgPoint2D& q)
{
    // The result of set is not needed: the rows pass two different points.
    hgLine2D l;
    l.set(p, q);
    return l;
}

TEST(hgNumberRange, FiguresAtTheEndsGiveTheirNumbersOrTheirRefusal)
{
    using hgtest::all;
    using hgtest::near;
    using hgtest::nearPoint;
    using hgtest::same;
    using hgtest::undefinedPoint;
    const double m = hgMaxDouble;
    // The full circle of 1e300 at 1e308 lies inside the range, its centre
    // 1e300 to the right of it; coordinates there are good to about 1e292.
    const hgArc2D circle({1e308, 1e308}, {1e308, 1e308}, 1e300, true, true);
    // The circle starts at its leftmost point, so the centre is one radius to the right and the
    // opposite point two.
    const hgPoint2D opposite(1e308 + 2e300, 1e308), centre(1e308 + 1e300, 1e308);
    // Doubles near 1e308 are about 2e292 apart, so for coordinates of that size this allows no
    // neighbouring value. Beside a radius of 1e300 one such step is 2e-8, which is why the angle
    // row allows 1e-7 and the distance along the circle 1e293.
    const double tol = 1e292;
    // The lambdas capture the locals by reference and run before this call returns. One worked
    // row: the long arc over a chord of 1e300 with radius 1e300 has its centre sqrt(1 - 0.25) =
    // 0.866 radii below the chord, so it stays inside the range and its lowest point is 1.866e300
    // below the largest double. The short arc would bulge upwards past the range and is refused.
    hgtest::runTable({
        {"full circle at 1e308: centre", [&] { return all({same(circle.isFullCircle(), true), nearPoint(circle.centre(), centre.x, centre.y, tol)}); }},
        {"full circle at 1e308: pointAtLength", [&] { return nearPoint(circle.pointAtLength(circle.length() * 0.5), opposite.x, opposite.y, tol); }},
        {"full circle at 1e308: angleFromStart", [&] { return near(circle.angleFromStart(opposite), hgPi, 1e-7); }},
        {"full circle at 1e308: distanceAlong", [&] { return near(circle.distanceAlong(opposite), hgPi * 1e300, 1e293); }},
        {"full circle at 1e308: centreDistance", [&] { return near(circle.centreDistance({1e308, 0.0}), 1e308, 1e296); }},
        {"full circle at 1e308: circleDistance", [&] { return near(circle.circleDistance(centre), 1e300, tol); }},
        {"full circle at 1e308: signedDistance inside", [&] { return near(circle.signedDistance(centre), 1e300, tol); }},
        {"full circle at 1e308: signedDistance beyond the range", [&] { return same(circle.signedDistance({-m, -m}), hgUndefined); }},
        {"full circle at 1e308: densify", [&] {
             std::vector<hgPoint2D> pts;
             circle.densify(pts, hgDensifyByDeviation, 1e297);
             // The deviation is a thousandth of the radius, so a real circle gives dozens of
             // points. Without this an empty list would pass the loop below.
             bool on = pts.size() > 3;
             for (const hgPoint2D& p : pts)
                 on = on && std::fabs(circle.centreDistance(p) - 1e300) < 1e293;
             return same(on, true);
         }},
        {"full circle at 1e308: polyarc pointAtLength", [&] {
             // The first entry is the start, and the second holds the end, the radius and the turn
             // of the arc that leads to it.
             const hgPolyarc2D p(std::vector<hgPointInPolyarc2D>{{1e308, 1e308}, {1e308, 1e308, 1e300, true, true}});
             int k = 0;
             return nearPoint(p.pointAtLength(p.length() * 0.5, k), opposite.x, opposite.y, tol);
         }},
        // Reaching beyond the range: the single point, as where the
        // circumference does.
        {"full circle reaching beyond the range", [&] { const hgArc2D a({0.0, m}, {0.0, m}, 1e300, true, true); return same(a.isValid() && a.radius() == 0.0, true); }},
        {"short arc reaching beyond the range", [&] { return same(hgArc2D({0.0, m}, {1e300, m}, 1e300, false, false).isValid(), false); }},
        {"long arc of the same circle", [&] { const hgArc2D a({0.0, m}, {1e300, m}, 1e300, true, true); return all({same(a.isValid(), true), near(a.maxY(), m, 0.0), near(a.minY(), m - 1.866e300, 1e297)}); }},
        {"half circle longer than the range", [&] { return same(hgArc2D({0.0, 0.0}, {m, 0.0}, m * 0.5, true, false).isValid(), false); }},
        // Ends farther apart than the range make no arc or segment, straight
        // or curved, and no polyline.
        {"straight arc across the range", [&] { const hgArc2D a({1e308, 1e308}, {-1e308, -1e308}); return all({same(a.isValid(), false), same(a.length(), hgUndefined), undefinedPoint(a.subArc(0.25, 0.75).start())}); }},
        {"straight arc longer than the range", [&] { return same(hgArc2D({0.0, 0.0}, {m * 0.8, m * 0.8}).isValid(), false); }},
        {"segment across the range", [&] { return same(hgFixedVector2D(hgPoint2D(m, 0.0), hgPoint2D(-m, 0.0)).isValid(), false); }},
        {"bow tie across the range", [&] {
             // Neighbouring corners are at least twice the largest double apart, so the whole
             // polyline is refused, and what is asked of it is undefined.
             const hgPolyline2D l(std::vector<hgPoint2D>{{-m, -m}, {m, m}, {m, -m}, {-m, m}, {-m, -m}});
             return all({same(l.numPoints(), 0), same(l.vertexAngle(2), hgUndefined), same(l.length(), hgUndefined)});
         }},
        {"bow tie over half the range: vertexAngle", [&] {
             // Angles depend on directions alone and must agree with the bow tie of size 1, while
             // the diagonals, sqrt(2) times the largest double, leave the length undefined.
             const hgPolyline2D l(std::vector<hgPoint2D>{{0, 0}, {m, m}, {m, 0}, {0, m}, {0, 0}});
             const hgPolyline2D small(std::vector<hgPoint2D>{{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0}});
             return all({near(l.vertexAngle(2), small.vertexAngle(2)), near(l.vertexAngle(1), small.vertexAngle(1)),
                         same(l.length(), hgUndefined)});
         }},
        {"line across the range: slope", [&] { return same(lineThrough({-m, -m}, {m, m}).slope(), 1.0); }},
        {"line across the range: angle", [&] { return near(lineThrough({-m, m}, {m, -m}).angle(), 1.75 * hgPi); }},
        {"slope beyond the range", [&] { return same(hgLine2D::direct(0.0, 0.0, 5e-324, 1.0).slope(), hgUndefined); }},
        {"side beyond the range", [&] { return same(lineThrough({0.0, 0.0}, {1.0, 1.0}).side({-m, m}), m); }},
        {"side of a point farther than the range", [&] { return same(hgLine2D::direct(0.0, 1e300, 0.0, -1e300).side({1e308, -m}), m); }},
        {"triangle with sides across the range", [&] { return all({same(hgTriangle2D({-m, -m}, {m, m}, {m, -m}).isValid(), false), same(hgTriangle2D({-m, -m}, {m, m}, {m, -m}).middleCornerAngle(), hgUndefined)}); }},
        {"triangle over the range: middleCornerAngle", [&] { return near(hgTriangle2D({0, 0}, {m, m}, {m, 0}).middleCornerAngle(), hgPi / 4.0); }},
        {"triangle over the range: centroid", [&] { return nearPoint(hgTriangle2D({m, 0}, {m, m}, {m * 0.25, 0}).centroid(), m * 0.75, m / 3.0, 1e295); }},
        {"mid point of points at the end", [&] { return same(hgPoint2D(m, m).midPoint({m, -m}) == hgPoint2D(m, 0.0), true); }},
        {"distance beyond the range", [&] { return same(hgPoint2D(-m, 0.0).distance({m, 0.0}), hgUndefined); }},
        {"nearer of two points beyond the range", [&] { return same(hgPoint2D(-m, 0.0).closestOf({m, 0.0}, {m * 0.5, 0.0}) == hgPoint2D(m * 0.5, 0.0), true); }},
        {"square beyond the range", [&] { return same(hgVector2D::of(1e200, 0.0).squaredLength(), hgUndefined); }},
        {"dot of overflowing products", [&] { return near(hgVector2D::of(1e200, 1e200).dot(hgVector2D::of(1e200, -1e200)), 0.0); }},
        {"circle reaching beyond the range: extent", [&] { return all({same(hgCircle2D({0.0, 0.0}, m).maxX(), m), same(hgCircle2D({1e300, 0.0}, m).maxX(), hgUndefined)}); }},
        {"circle of the largest radius: circumference", [&] { return same(hgCircle2D({0.0, 0.0}, m).circumference(), hgUndefined); }},
        // In space.
        {"3D length at 1e300", [&] { return near(hgVector3D(1e300, 1e300, 1e300).length(), std::sqrt(3.0) * 1e300, 1e286); }},
        {"3D length of a tiny vector", [&] { return near(hgVector3D(1e-200, 0.0, 1e-200).length(), std::sqrt(2.0) * 1e-200, 1e-214); }},
        {"3D slope across the range", [&] { return near(hgSlope(hgPoint3D(-m, -m, -m), hgPoint3D(m, m, m)), std::sqrt(0.5)); }},
        {"3D zenith angle across the range", [&] { return near(hgZenithAngle(hgPoint3D(0.0, 0.0, -m), hgPoint3D(0.0, m, m)), std::atan(0.5)); }},
        {"3D angle of vectors at the end", [&] { return near(hgVector3D(m, 0.0, 0.0).angleTo(hgVector3D(m, m, 0.0)), hgPi / 4.0); }},
        {"3D segment across the range", [&] { return same(hgFixedVector3D(hgPoint3D(m, 0.0, 0.0), hgPoint3D(-m, 0.0, 0.0)).isValid(), false); }},
        {"3D line across the range: closest point", [&] {
             // The two points are farther apart than the range, yet the line is valid: unlike a
             // segment it needs no length.
             const hgLine3D l(hgPoint3D(-m, 0.0, 0.0), hgPoint3D(m, 0.0, 0.0));
             const hgPoint3D f = l.closestPoint(hgPoint3D(5.0, 1e308, -1e308));
             // x may be off by 1e293 because positions near the ends of the range are about 2e292
             // apart and the 5.0 can be lost among them. y and z have no such part and must be
             // exactly 0.
             return all({same(l.isValid(), true), near(f.x, 5.0, 1e293), same(f.y, 0.0), same(f.z, 0.0)});
         }},
        {"3D lines at the end: closest points", [&] {
             // Line a runs along y at x = m, z = 0, and b along x at y = 0, z = m. They come
             // closest at (m, 0, 0) and (m, 0, m), which is a distance of m. The direction lengths
             // 1e300 and 1e-300 must not matter.
             const hgLine3D a(hgPoint3D(m, 0.0, 0.0), hgVector3D(0.0, 1e300, 0.0)), b(hgPoint3D(0.0, 0.0, m), hgVector3D(1e-300, 0.0, 0.0));
             double d = 0.0;
             hgPoint3D p, q;
             a.closestPoints(b, d, p, q);
             return all({near(d, m, 1e295), near(p.x, m, 1e295), same(p.z, 0.0), near(q.z, m, 1e295)});
         }},
        {"3D arc rising beyond the range: slope", [&] { return near(hgArc3D(hgPoint3D(0.0, 0.0, -m), hgPoint3D(m, 0.0, m)).slope(), 2.0); }},
        {"3D arc rising beyond the range: length3D", [&] { return same(hgArc3D(hgPoint3D(0.0, 0.0, -m), hgPoint3D(1.0, 0.0, m)).length3D(), hgUndefined); }},
        {"3D arc rising beyond the range: height", [&] { return near(hgArc3D(hgPoint3D(0.0, 0.0, -m), hgPoint3D(1.0, 0.0, m)).pointAtLength3D(0.5, false).z, 0.0, 1e295); }},
    });
}

// Figures scaled by a power of two near the ends of the range are the same
// figures: the codes that exact decisions give are the same, and measures
// are the unscaled ones scaled (where the squares overflow or lose their
// digits, and the measures are found in proportion).
const int kExponents[] = {-1000, -540, 540, 990};

// ldexp changes just the exponent, so the scaled figure has the same digits as long as it stays
// among the normal numbers. At 2^540 and 2^-540 the coordinates are ordinary while their squares
// overflow or vanish.
hgPoint2D scaled(const hgPoint2D& p, int e)
{
    return {std::ldexp(p.x, e), std::ldexp(p.y, e)};
}

testing::AssertionResult nearScaled(double got, double want, int e, double size)
{
    // The undefined value is a fixed number and does not scale, so it has to be matched as
    // undefined and not by size.
    if (!hgIsDefined(want))
        return hgIsDefined(got) ? testing::AssertionFailure() << "got " << got << ", want undefined"
                                : testing::AssertionSuccess();
    // The result is brought back instead of scaling the wanted value, so the tolerance is the same
    // for each exponent. It is absolute, 1e-15 of the size passed in, which suits results that are
    // small differences of large coordinates.
    const double back = std::ldexp(got, -e);
    if (std::fabs(back - want) <= 1e-15 * size)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << back << " scaled back, want " << want;
}

testing::AssertionResult nearScaled(const hgPoint2D& got, const hgPoint2D& want, int e, double size)
{
    const testing::AssertionResult x = nearScaled(got.x, want.x, e, size);
    // y is looked at only when x passed, so the message is that of the first coordinate that
    // differs.
    return x ? nearScaled(got.y, want.y, e, size) : x;
}

TEST(hgNumberRange, ArcsScaledToTheEndsAreTheSameArcs)
{
    hgtest::Gen gen(0xED6E);
    for (int i = 0; i < 400; ++i) {
        // Odd rounds take arcs with real coordinates and even ones arcs on a grid, where exact
        // touches and equal coordinates are common.
        const hgArc2D a = i % 2 ? gen.arc(50.0, 1.0, 30.0).arc : gen.gridArc();
        ASSERT_TRUE(a.isValid());
        // The scale for the tolerances. The 200 keeps them at 2e-13 or more for a small arc, since
        // the probes may lie much farther out than the arc is large.
        const double size = a.radius() + a.chord().length() + 200.0;
        // Off the centre, where the nearest point jumps, and off the arc,
        // where the side is the rounding's.
        std::vector<hgPoint2D> probes;
        for (int k = 0; k < 8; ++k) {
            const hgPoint2D p = i % 2 ? gen.realPoint(100.0) : gen.gridPoint();
            // Each round keeps at most 8 probes; dropped ones are not replaced.
            if (a.centreDistance(p) > 1e-6 && std::fabs(a.signedDistance(p)) > 1e-6)
                probes.push_back(p);
        }
        const hgFixedVector2D seg = gen.gridSegment();
        for (const int e : kExponents) {
            SCOPED_TRACE(testing::Message() << "arc " << i << " scaled by 2^" << e);
            // The radius is scaled with the ends, while the direction and the choice of the long
            // arc stay, as neither depends on size.
            const hgArc2D b(scaled(a.start(), e), scaled(a.end(), e), std::ldexp(a.radius(), e), a.isCounterClockwise(),
                            a.isLarge());
            // ASSERT, because comparisons with an invalid arc would only repeat this failure many
            // times.
            ASSERT_TRUE(b.isValid());
            EXPECT_TRUE(nearScaled(b.centre(), a.centre(), e, size));
            EXPECT_TRUE(nearScaled(b.length(), a.length(), e, size));
            // An angle does not scale, so it is compared as it is.
            EXPECT_NEAR(b.sweepAngle(), a.sweepAngle(), 1e-15);
            EXPECT_TRUE(nearScaled(b.midPoint(), a.midPoint(), e, size));
            EXPECT_TRUE(nearScaled(b.sagitta(), a.sagitta(), e, size));
            EXPECT_TRUE(nearScaled(b.minX(), a.minX(), e, size));
            EXPECT_TRUE(nearScaled(b.maxY(), a.maxY(), e, size));
            // The position is a third of each arc's own length, so the two calls ask for the same
            // place.
            EXPECT_TRUE(nearScaled(b.pointAtLength(b.length() / 3), a.pointAtLength(a.length() / 3), e, size));
            for (const hgPoint2D& p : probes) {
                const hgPoint2D q = scaled(p, e);
                // The side must agree exactly: it is a decision and not a measure.
                EXPECT_EQ(b.isLeft(q), a.isLeft(p));
                EXPECT_TRUE(nearScaled(b.distance(q), a.distance(p), e, size));
                EXPECT_TRUE(nearScaled(b.signedDistance(q), a.signedDistance(p), e, size));
                EXPECT_TRUE(nearScaled(b.closestPoint(q), a.closestPoint(p), e, size));
                EXPECT_TRUE(nearScaled(b.footPoint(q), a.footPoint(p), e, size));
            }
            const hgFixedVector2D t(scaled(seg.start(), e), scaled(seg.end(), e));
            EXPECT_TRUE(nearScaled(b.distanceToSegment(t), a.distanceToSegment(seg), e, size));
            hgRelPoint3D r1, r2, s1, s2;
            const int n = a.intersectSegment(seg, r1, r2);
            // The number of meeting points has to be the same, which makes the first points of
            // both comparable below.
            EXPECT_EQ(b.intersectSegment(t, s1, s2), n);
            // With no intersection the records hold no point to compare.
            if (n >= 1) {
                EXPECT_TRUE(nearScaled(s1.point(), r1.point(), e, size));
            }
        }
    }
}

TEST(hgNumberRange, PolylinesScaledToTheEndsAreTheSamePolylines)
{
    hgtest::Gen gen(0x5CA1E);
    for (int i = 0; i < 300; ++i) {
        // Three kinds in turn: walks on a grid, walks with real coordinates and star shaped rings.
        std::vector<hgPoint2D> pts = i % 3 == 0   ? gen.gridWalk(10)
                                     : i % 3 == 1 ? gen.randomWalk(10, 3.0)
                                                  : gen.starRing(9, {4, 4}, 1, 4);
        // Half of the walks are closed by repeating the first point, as for i = 0, 4, 6 and 10.
        // The stars stay as generated.
        if (i % 2 == 0 && i % 3 != 2)
            pts.push_back(pts.front());
        const hgPolyline2D a(pts);
        const hgPolyline2D other(gen.gridWalk(6));
        std::vector<hgPoint2D> probes;
        // The probes are of the same kind as the corners: real points for the real walks and grid
        // points otherwise, which can then lie exactly on a corner or side.
        for (int k = 0; k < 8; ++k)
            probes.push_back(i % 3 == 1 ? gen.realPoint(12.0) : gen.gridPoint());
        // The results of the unscaled figure are found once and serve as the reference for all
        // four exponents.
        std::vector<hgRelPoint3D> selfA, crossA;
        a.selfIntersections(selfA);
        a.intersectPolyline(other, crossA);
        const double size = a.length() + 20.0;
        for (const int e : kExponents) {
            SCOPED_TRACE(testing::Message() << "polyline " << i << " scaled by 2^" << e);
            std::vector<hgPoint2D> sp, so;
            // Built from the points the polyline kept and not from pts, so both figures have the
            // same corners.
            for (const hgPoint2D& p : a.points())
                sp.push_back(scaled(p, e));
            for (const hgPoint2D& p : other.points())
                so.push_back(scaled(p, e));
            const hgPolyline2D b(sp), otherB(so);
            EXPECT_EQ(b.isClosed(), a.isClosed());
            EXPECT_EQ(b.isCounterClockwise(), a.isCounterClockwise());
            EXPECT_TRUE(nearScaled(b.length(), a.length(), e, size));
            // Points count from 1. Angles need no scaling back, and the tolerance is absolute.
            for (int v = 1; v <= a.numPoints(); ++v)
                EXPECT_NEAR(b.vertexAngle(v), a.vertexAngle(v), 1e-12) << v;
            for (const hgPoint2D& p : probes) {
                const hgPoint2D q = scaled(p, e);
                // Inside, outside or on the line must come out the same, also for grid points that
                // lie on a side.
                EXPECT_EQ(b.locatePoint(q), a.locatePoint(p));
                EXPECT_TRUE(nearScaled(b.distance(q), a.distance(p), e, size));
                EXPECT_TRUE(nearScaled(b.closestPoint(q), a.closestPoint(p), e, size));
                EXPECT_TRUE(nearScaled(b.distanceAlong(q), a.distanceAlong(p), e, size));
            }
            EXPECT_EQ(b.relationToPolyline(otherB), a.relationToPolyline(other));
            std::vector<hgRelPoint3D> selfB, crossB;
            b.selfIntersections(selfB);
            b.intersectPolyline(otherB, crossB);
            // ASSERT on the counts, since the loop below uses one index for both lists.
            ASSERT_EQ(selfB.size(), selfA.size());
            ASSERT_EQ(crossB.size(), crossA.size());
            for (size_t k = 0; k < crossA.size(); ++k) {
                EXPECT_TRUE(nearScaled(crossB[k].point(), crossA[k].point(), e, size)) << k;
                // The position along the line is a length and scales like one.
                EXPECT_TRUE(nearScaled(crossB[k].along1, crossA[k].along1, e, size)) << k;
            }
        }
    }
}

// got twice want, to rounding (also where both lie below the normal
// numbers, with fewer digits).
testing::AssertionResult twiceOf(double got, double want)
{
    // got is halved because doubling want could overflow at the end of the range. The four
    // smallest doubles give room where 1e-12 of want rounds to nothing.
    if (std::fabs(got * 0.5 - want) <= 1e-12 * std::fabs(want) + 4.0 * std::numeric_limits<double>::denorm_min())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << std::hexfloat << "got " << got << ", want twice " << want;
}

// Segments from the left end of the range to near 0 and points close to
// their lines a quarter to a half of the range from 0: the rounding error of
// the difference from the start overflows there (where it is half a unit
// and rounds up) though the difference does not, and the sides and distances
// are still those of the figure halved.
TEST(hgNumberRange, SidesAcrossTheWholeRangeAreThoseOfTheFigureHalved)
{
    hgtest::Gen gen(0x0F10);
    // Numbers of at most 2^-990, about 1e-298, of either sign. Beside the largest double they
    // vanish in any plain sum, yet they decide on which side of the line a point lies.
    const auto small = [&] { return std::ldexp(gen.real(-1.0, 1.0), -990); };
    for (int i = 0; i < 2000; ++i) {
        const hgPoint2D a(-hgMaxDouble, small()), b(small(), small());
        // p.x is -(1 - t) times the largest double, so these bounds place it between 0.26 and 0.49
        // of the range left of 0.
        const double t = gen.real(0.51, 0.74);
        // The height follows the line at t. Each fourth case stays there up to rounding, and the
        // others are moved by a millionth of the small numbers or less, so the side hangs on the
        // last digits.
        const hgPoint2D p(-(1.0 - t) * hgMaxDouble, a.y + t * (b.y - a.y) + (i % 4 == 0 ? 0.0 : small() * 1e-6));
        // Halving is exact for these numbers and takes the figure to where the differences no
        // longer reach the end of the range, so h can serve as the reference.
        const hgFixedVector2D s(a, b), h(scaled(a, -1), scaled(b, -1));
        const hgPoint2D q = scaled(p, -1);
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << std::hexfloat << a.y << " " << b.x << " " << b.y
                                        << " " << p.x << " " << p.y);
        // Sides and relation codes must be equal, while the distances below must be twice those of
        // the halved figure.
        EXPECT_EQ(s.isLeft(p), h.isLeft(q));
        EXPECT_EQ(s.relationToPoint(p), h.relationToPoint(q));
        EXPECT_EQ(s.locate(p), h.locate(q));
        EXPECT_TRUE(twiceOf(s.signedDistance(p), h.signedDistance(q)));
        EXPECT_TRUE(twiceOf(s.distance(p), h.distance(q)));
        EXPECT_TRUE(twiceOf(s.toLine().distance(p), h.toLine().distance(q)));
    }
}

} // namespace
} // namespace hgNumberRangeTests
