// Arcs and polylines near the ends of the number range: every query on a grid
// of figures from 1e-300 to 1e300 (mixed signs, tiny and huge chords and
// radii) gives a finite number or its undefined result, never NaN or an
// infinity.
#include "hgArc2D.h"
#include "hgCircle2D.h"
#include "hgFixedVector2D.h"
#include "hgLine2D.h"
#include "hgPolyline2D.h"
#include "hgRectangle2D.h"
#include "hgRelPoint3D.h"
#include "hgTestGen.h"
#include "hgTriangle2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hgNumberRangeTests {
namespace {

// What the queries gave that is no finite number, by query.
class Tally {
public:
    void at(const char* query, std::string figure) { m_where = query; m_figure = std::move(figure); }
    void num(double v)
    {
        ++m_results;
        if (!std::isfinite(v))
            miss(v);
    }
    void pt(const hgPoint2D& p) { num(p.x), num(p.y); }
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
        if (m_byQuery[m_where]++ == 0) {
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

std::string text(const hgPoint2D& p)
{
    char b[64];
    std::snprintf(b, sizeof b, "(%g, %g)", p.x, p.y);
    return b;
}

std::string text(const hgArc2D& a)
{
    char b[64];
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
const std::vector<double> kDirections = {0.0, hgHalfPi + 0.1, 4.0};

std::vector<hgPoint2D> origins()
{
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
    return {o.x + f * length * std::cos(angle), o.y + f * length * std::sin(angle)};
}

hgFixedVector2D seg(const hgPoint2D& a, const hgPoint2D& b)
{
    return {a, b};
}

bool finite(const hgPoint2D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && p.isDefined();
}

// Probes and operands of finite numbers only: a query that gave none is
// counted there.
void probe(std::vector<hgPoint2D>& v, const hgPoint2D& p)
{
    if (finite(p))
        v.push_back(p);
}

void pointQueries(Tally& t, const hgArc2D& a, const hgPoint2D& p)
{
    const std::string f = text(a) + " at " + text(p);
    hgPoint2D q1, q2;
    t.at("angleFromStart", f), t.num(a.angleFromStart(p));
    t.at("distanceAlong", f), t.num(a.distanceAlong(p));
    t.at("distanceBeyond", f), t.num(a.distanceBeyond(p));
    t.at("locate", f), a.locate(p);
    t.at("contains", f), a.contains(p, q1), t.pt(q1);
    t.at("footPoint", f), t.pt(a.footPoint(p));
    t.at("closestPoint", f), t.pt(a.closestPoint(p));
    t.at("centreDistance", f), t.num(a.centreDistance(p));
    t.at("signedDistance", f), t.num(a.signedDistance(p));
    t.at("circleDistance", f), t.num(a.circleDistance(p));
    t.at("distance", f), t.num(a.distance(p));
    t.at("isLeft", f), a.isLeft(p);
    t.at("relationToPoint", f), a.relationToPoint(p);
    q1 = q2 = hgPoint2D();
    t.at("pointsOnArc", f), a.pointsOnArc(p, a.midPoint(), q1, q2), t.pt(q1), t.pt(q2);
    t.at("rotated", f), t.arc(a.rotated(0.7, p));
}

void figureQueries(Tally& t, const hgArc2D& a, const hgFixedVector2D& s)
{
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
    const hgArc2D b(s.start(), s.end(), s.length() * 0.75, true, false);
    const std::string g = text(a) + " with " + text(b);
    r1 = r2 = hgRelPoint3D();
    t.at("relationToArc", g), a.relationToArc(b);
    t.at("distanceToArc", g), t.num(a.distanceToArc(b));
    t.at("intersectArc", g), a.intersectArc(b, r1, r2), t.rel(r1), t.rel(r2);
    const hgCircle2D c(s.start(), s.length() * 0.5);
    q1 = q2 = hgPoint2D();
    t.at("relationToCircle", g), a.relationToCircle(c);
    t.at("intersectCircle", g), a.intersectCircle(c, q1, q2), t.pt(q1), t.pt(q2);
}

void arcQueries(Tally& t, const hgArc2D& a)
{
    const std::string f = text(a);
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
    const double len = a.length(), r = a.radius(), c = a.chord().length();
    for (const double s : {0.0, len * 0.5, len, -1.0, 1e300, 1e-300}) {
        t.at("pointAtLength", f), t.pt(a.pointAtLength(s));
        for (const double d : {0.0, 1e-300, c * 0.5, r, -1e300})
            t.at("pointAtOffset", f), t.pt(a.pointAtOffset(s, d));
        t.at("subArc", f), t.arc(a.subArc(s, len * 0.25));
    }
    for (const double d : {1e-300, c * 0.5, -r, r * 2.0, 1e300, -1e300})
        t.at("parallel", f), t.arc(a.parallel(d));
    std::vector<hgPoint2D> pts;
    t.at("densify", f), a.densify(pts, hgDensifyByLength, len / 7.0), t.pts(pts);
    t.at("densify", f), a.densify(pts, hgDensifyByDeviation, r * 1e-3), t.pts(pts);

    std::vector<hgPoint2D> probes = farPoints();
    for (const hgPoint2D& p : {a.start(), a.end(), a.centre(), a.chord().midPoint(), a.midPoint()}) {
        if (finite(p)) {
            probes.push_back(p);
            // Just off the figure, at its own scale.
            probe(probes, along(p, c + r, 1.1, 0.5));
            probe(probes, along(p, c + r, 4.0, 1e-9));
        }
    }
    for (const hgPoint2D& p : probes)
        pointQueries(t, a, p);

    const hgPoint2D s = a.start(), e = a.end(), m = a.midPoint();
    std::vector<hgFixedVector2D> segs = {a.chord(), seg(s, m), seg(m, along(m, c + r, 2.0)),
                                         seg({-1e300, 1e300}, {1e300, -1e300}), seg({0, 0}, along(e, c, 0.4, 2.0))};
    if (a.centre().isDefined())
        segs.emplace_back(a.centre(), along(a.centre(), 2.0 * r, 0.2));
    for (const hgFixedVector2D& g : segs)
        if (g.isValid() && finite(g.start()) && finite(g.end()))
            figureQueries(t, a, g);
}

std::vector<hgArc2D> arcGrid()
{
    std::vector<hgArc2D> arcs;
    for (const hgPoint2D& o : origins())
        for (const double c : kMagnitudes)
            for (const double dir : kDirections) {
                const hgPoint2D e = along(o, c, dir);
                if (!std::isfinite(e.x) || !std::isfinite(e.y) || e == o)
                    continue;
                for (const double r : {0.0, c * 0.5, c * 0.5000000001, c * 0.6, c, c * 1e5, c * 1e150, 1e-300, 1e300})
                    for (const bool ccw : {true, false})
                        for (const bool large : {false, true})
                            if (std::isfinite(r))
                                arcs.emplace_back(o, e, r, ccw, large);
                // Through a middle point on either side, near and far from the chord.
                for (const double h : {0.5, 1e-8, 1e8})
                    for (const double side : {1.0, -1.0}) {
                        const hgPoint2D mid = along(along(o, c, dir, 0.5), c * h, dir + side * hgHalfPi);
                        if (std::isfinite(mid.x) && std::isfinite(mid.y))
                            arcs.emplace_back(o, mid, e);
                    }
            }
    // Full circles of every size.
    for (const hgPoint2D& o : origins())
        for (const double r : kMagnitudes)
            arcs.emplace_back(o, o, r, true, true);
    return arcs;
}

TEST(hgNumberRange, EveryArcQueryIsFiniteOrUndefined)
{
    Tally t;
    const std::vector<hgArc2D> arcs = arcGrid();
    int valid = 0;
    for (const hgArc2D& a : arcs) {
        valid += a.isValid();
        arcQueries(t, a);
    }
    EXPECT_GT(valid, int(arcs.size()) / 2);
    EXPECT_EQ(t.misses(), 0) << arcs.size() << " arcs, " << t.results() << " results; no finite number from\n"
                             << t.summary();
}

void polylineQueries(Tally& t, const hgPolyline2D& l)
{
    const std::string f = text(l);
    const int n = l.numPoints();
    for (int i = 0; i <= n + 1; ++i) {
        t.at("point", f), t.pt(l.point(i));
        t.at("segment", f), t.seg(l.segment(i));
        const hgTriangle2D c = l.cornerTriangle(i);
        t.at("cornerTriangle", f), t.num(c.x1), t.num(c.y1), t.num(c.x2), t.num(c.y2), t.num(c.x3), t.num(c.y3);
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
    int k = 0;
    t.at("shortestSegmentLength", f), t.num(l.shortestSegmentLength(k));
    t.at("longestSegmentLength", f), t.num(l.longestSegmentLength(k));
    t.at("closed", f), t.line(l.closed());
    t.at("reversed", f), t.line(l.reversed());
    const double len = l.length();
    for (const double a : {0.0, len * 0.3, len, 1e-300, 1e300}) {
        t.at("pointAtLength", f), t.pt(l.pointAtLength(a, k));
        t.at("part", f), t.line(l.part(a, len * 0.7));
    }
    t.at("joined", f), t.line(l.joined(l.reversed()));
    std::vector<hgRelPoint3D> self;
    t.at("selfIntersections", f), l.selfIntersections(self), t.rels(self);

    std::vector<hgPoint2D> probes = farPoints();
    for (int i = 1; i <= n; ++i) {
        const hgPoint2D p = l.point(i);
        probes.push_back(p);
        probe(probes, along(p, l.longestSegmentLength(k), 1.1, 0.5));
        probe(probes, along(p, l.shortestSegmentLength(k), 4.0, 1e-9));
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
        t.at("insertPoint", g), t.line(l.insertPoint(2, p));
        t.at("replacePoint", g), t.line(l.replacePoint(1, p));
    }

    const hgPoint2D a = l.point(1), b = l.lastPoint();
    const double big = l.longestSegmentLength(k);
    std::vector<hgFixedVector2D> segs = {seg(a, b), seg(a, along(b, big, 2.0)), seg({-1e300, 1e300}, {1e300, -1e300}),
                                         seg({0, 0}, along(b, big, 0.4, 2.0)),
                                         seg(l.segment(1).midPoint(), along(a, big, 1.0))};
    for (const hgFixedVector2D& s : segs) {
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
        const hgArc2D arc(s.start(), s.end(), s.length() * 0.75, false, true);
        rs.clear();
        t.at("relationToArc", g), l.relationToArc(arc);
        t.at("isApartFromArc", g), l.isApartFromArc(arc, true);
        t.at("intersectArc", g), l.intersectArc(arc, rs), t.rels(rs);
        rs.clear();
        t.at("intersectCircle", g), l.intersectCircle(hgCircle2D(s.midPoint(), s.length() * 0.4), rs), t.rels(rs);
        const hgRectangle2D rect(s.start(), s.end(), 0.0);
        t.at("relationToRectangle", g), l.relationToRectangle(rect);
        t.at("isApartFromRectangle", g), l.isApartFromRectangle(rect, true);
        const hgPolyline2D other({s.start(), s.end(), along(s.end(), s.length(), 2.5)});
        rs.clear();
        t.at("relationToPolyline", g), l.relationToPolyline(other);
        t.at("isApartFromPolyline", g), l.isApartFromPolyline(other, true, false);
        t.at("intersectPolyline", g), l.intersectPolyline(other, rs), t.rels(rs);
        std::vector<hgPolyline2D> pieces;
        t.at("areaPieces", g), l.areaPieces(other.closed(), pieces);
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

std::vector<hgPolyline2D> polylineGrid()
{
    std::vector<hgPolyline2D> lines;
    for (const hgPoint2D& o : origins())
        for (const double size : kMagnitudes)
            for (const double turn : {0.0, 0.7, 2.5})
                for (const std::vector<hgPoint2D>& shape : kShapes) {
                    std::vector<hgPoint2D> pts;
                    bool ok = true;
                    const double c = std::cos(turn), s = std::sin(turn);
                    for (const hgPoint2D& p : shape) {
                        pts.emplace_back(o.x + size * (c * p.x - s * p.y), o.y + size * (s * p.x + c * p.y));
                        ok = ok && finite(pts.back());
                    }
                    // Shapes too small for their place are single points.
                    if (ok && hgPolyline2D(pts).numPoints() >= 3)
                        lines.emplace_back(pts);
                }
    // Vertices of every size in one chain.
    lines.emplace_back(std::vector<hgPoint2D>{{1e-300, 0}, {1e300, 1e300}, {-1e300, 1e-300}, {0, -1e300}, {1e-300, 0}});
    lines.emplace_back(std::vector<hgPoint2D>{{0, 0}, {1e-300, 1e-300}, {1, 0}, {1e300, -1}, {-1e300, 1e300}});
    return lines;
}

TEST(hgNumberRange, EveryPolylineQueryIsFiniteOrUndefined)
{
    Tally t;
    const std::vector<hgPolyline2D> lines = polylineGrid();
    for (const hgPolyline2D& l : lines)
        polylineQueries(t, l);
    EXPECT_EQ(t.misses(), 0) << lines.size() << " polylines, " << t.results() << " results; no finite number from\n"
                             << t.summary();
}

// Figures scaled by a power of two near the ends of the range are the same
// figures: the codes that exact decisions give are the same, and measures
// are the unscaled ones scaled (where the squares overflow or lose their
// digits, and the measures are found in proportion).
const int kExponents[] = {-1000, -540, 540, 990};

hgPoint2D scaled(const hgPoint2D& p, int e)
{
    return {std::ldexp(p.x, e), std::ldexp(p.y, e)};
}

testing::AssertionResult nearScaled(double got, double want, int e, double size)
{
    if (!hgIsDefined(want))
        return hgIsDefined(got) ? testing::AssertionFailure() << "got " << got << ", want undefined"
                                : testing::AssertionSuccess();
    const double back = std::ldexp(got, -e);
    if (std::fabs(back - want) <= 1e-15 * size)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << back << " scaled back, want " << want;
}

testing::AssertionResult nearScaled(const hgPoint2D& got, const hgPoint2D& want, int e, double size)
{
    const testing::AssertionResult x = nearScaled(got.x, want.x, e, size);
    return x ? nearScaled(got.y, want.y, e, size) : x;
}

TEST(hgNumberRange, ArcsScaledToTheEndsAreTheSameArcs)
{
    hgtest::Gen gen(0xED6E);
    for (int i = 0; i < 400; ++i) {
        const hgArc2D a = i % 2 ? gen.arc(50.0, 1.0, 30.0).arc : gen.gridArc();
        ASSERT_TRUE(a.isValid());
        const double size = a.radius() + a.chord().length() + 200.0;
        // Off the centre, where the nearest point jumps, and off the arc,
        // where the side is the rounding's.
        std::vector<hgPoint2D> probes;
        for (int k = 0; k < 8; ++k) {
            const hgPoint2D p = i % 2 ? gen.realPoint(100.0) : gen.gridPoint();
            if (a.centreDistance(p) > 1e-6 && std::fabs(a.signedDistance(p)) > 1e-6)
                probes.push_back(p);
        }
        const hgFixedVector2D seg = gen.gridSegment();
        for (const int e : kExponents) {
            SCOPED_TRACE(testing::Message() << "arc " << i << " scaled by 2^" << e);
            const hgArc2D b(scaled(a.start(), e), scaled(a.end(), e), std::ldexp(a.radius(), e), a.isCounterClockwise(),
                            a.isLarge());
            ASSERT_TRUE(b.isValid());
            EXPECT_TRUE(nearScaled(b.centre(), a.centre(), e, size));
            EXPECT_TRUE(nearScaled(b.length(), a.length(), e, size));
            EXPECT_NEAR(b.sweepAngle(), a.sweepAngle(), 1e-15);
            EXPECT_TRUE(nearScaled(b.midPoint(), a.midPoint(), e, size));
            EXPECT_TRUE(nearScaled(b.sagitta(), a.sagitta(), e, size));
            EXPECT_TRUE(nearScaled(b.minX(), a.minX(), e, size));
            EXPECT_TRUE(nearScaled(b.maxY(), a.maxY(), e, size));
            EXPECT_TRUE(nearScaled(b.pointAtLength(b.length() / 3), a.pointAtLength(a.length() / 3), e, size));
            for (const hgPoint2D& p : probes) {
                const hgPoint2D q = scaled(p, e);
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
            EXPECT_EQ(b.intersectSegment(t, s1, s2), n);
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
        std::vector<hgPoint2D> pts = i % 3 == 0   ? gen.gridWalk(10)
                                     : i % 3 == 1 ? gen.randomWalk(10, 3.0)
                                                  : gen.starRing(9, {4, 4}, 1, 4);
        if (i % 2 == 0 && i % 3 != 2)
            pts.push_back(pts.front());
        const hgPolyline2D a(pts);
        const hgPolyline2D other(gen.gridWalk(6));
        std::vector<hgPoint2D> probes;
        for (int k = 0; k < 8; ++k)
            probes.push_back(i % 3 == 1 ? gen.realPoint(12.0) : gen.gridPoint());
        std::vector<hgRelPoint3D> selfA, crossA;
        a.selfIntersections(selfA);
        a.intersectPolyline(other, crossA);
        const double size = a.length() + 20.0;
        for (const int e : kExponents) {
            SCOPED_TRACE(testing::Message() << "polyline " << i << " scaled by 2^" << e);
            std::vector<hgPoint2D> sp, so;
            for (const hgPoint2D& p : a.points())
                sp.push_back(scaled(p, e));
            for (const hgPoint2D& p : other.points())
                so.push_back(scaled(p, e));
            const hgPolyline2D b(sp), otherB(so);
            EXPECT_EQ(b.isClosed(), a.isClosed());
            EXPECT_EQ(b.isCounterClockwise(), a.isCounterClockwise());
            EXPECT_TRUE(nearScaled(b.length(), a.length(), e, size));
            for (int v = 1; v <= a.numPoints(); ++v)
                EXPECT_NEAR(b.vertexAngle(v), a.vertexAngle(v), 1e-12) << v;
            for (const hgPoint2D& p : probes) {
                const hgPoint2D q = scaled(p, e);
                EXPECT_EQ(b.locatePoint(q), a.locatePoint(p));
                EXPECT_TRUE(nearScaled(b.distance(q), a.distance(p), e, size));
                EXPECT_TRUE(nearScaled(b.closestPoint(q), a.closestPoint(p), e, size));
                EXPECT_TRUE(nearScaled(b.distanceAlong(q), a.distanceAlong(p), e, size));
            }
            EXPECT_EQ(b.relationToPolyline(otherB), a.relationToPolyline(other));
            std::vector<hgRelPoint3D> selfB, crossB;
            b.selfIntersections(selfB);
            b.intersectPolyline(otherB, crossB);
            ASSERT_EQ(selfB.size(), selfA.size());
            ASSERT_EQ(crossB.size(), crossA.size());
            for (size_t k = 0; k < crossA.size(); ++k) {
                EXPECT_TRUE(nearScaled(crossB[k].point(), crossA[k].point(), e, size)) << k;
                EXPECT_TRUE(nearScaled(crossB[k].along1, crossA[k].along1, e, size)) << k;
            }
        }
    }
}

} // namespace
} // namespace hgNumberRangeTests
