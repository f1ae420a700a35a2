/*
 * Holds paths made of straight and arc segments, flattens them into integer vertices and turns
 * tagged vertices back into segments. A path is filled through appendSegment and addPoint, and
 * flatten lets each segment send its vertices to addFlatPoint, which joins them into one list.
 * reconstruct goes the other way: it reads path, segment and vertex number from each Z in the
 * layout of makeTag and asks the arc concerned to rebuild itself. An arc must have been flattened
 * before that, because flatten stores the centre, radius and direction that rebuild uses. The
 * container owns its paths and a path its segments; the links back are plain pointers.
 */
#include "ClipperMultiPaths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <stdexcept>

namespace ClipperMultiPathsLib {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double twoPi = 2.0 * std::numbers::pi;
// A bound on the vertices of one flattened arc: an arc of an immense radius would
// otherwise ask for more vertices than memory holds (or than an integer counts).
constexpr double maxArcVertices = 1000000.0;

bool sameXY(const IntPoint& a, const IntPoint& b)
{
    return a.X == b.X && a.Y == b.Y;
}

DoublePoint toDouble(const IntPoint& p)
{
    return {static_cast<double>(p.X), static_cast<double>(p.Y)};
}

// The vertex count of a full circle of radius r within the chord tolerance.
int stepsFor(double tolerance, double r)
{
    // A chord spanning the angle 2t leaves the circle by r * (1 - cos t), so acos gives the
    // largest allowed t and pi / t the number of chords. With tolerance 0.5 and radius 100, t is
    // about 0.1 and q about 31.4.
    const double q = pi / std::acos(1.0 - tolerance / r);
    // A radius below half the tolerance puts the argument of acos under -1 and gives NaN, which
    // must not reach the integer conversion.
    if (!std::isfinite(q))
        return 2;
    // Rounding and then adding one keeps the count above q, so the tolerance holds: 31.4 becomes
    // 31 and then 32.
    const double n = static_cast<double>(roundHalfAway(std::min(q, maxArcVertices))) + 1.0;
    return n < 2.0 ? 2 : static_cast<int>(n);
}

std::uint16_t vertexNumber(std::int64_t z)
{
    return static_cast<std::uint16_t>(static_cast<std::uint64_t>(z) & 0xFFFFu);
}

std::uint16_t segmentNumber(std::int64_t z)
{
    return static_cast<std::uint16_t>((static_cast<std::uint64_t>(z) >> 16) & 0xFFFFu);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Segments

MultiPathSegment::MultiPathSegment(MultiPath* owner, void* source) : MultiPathSegment(owner, Undefined, 0, source)
{
}

// The index is the number of segments the path has now, so the new segment must be the next one
// added to that path. addPoint and setPoint find the neighbours through it.
MultiPathSegment::MultiPathSegment(MultiPath* owner, int type, int maxPoints, void* source)
    : type(type), owner(owner), maxPoints(maxPoints), source(source)
{
    if (owner == nullptr)
        throw std::runtime_error("MultiPathSegments must have an owner.");
    index = static_cast<std::uint16_t>(owner->segments.size());
}

MultiPathSegment::~MultiPathSegment() = default;

// A segment of fixed size is valid once it has all its points; MpsLine replaces this rule, as a
// line may have any number from one up.
bool MultiPathSegment::isValid() const
{
    return static_cast<int>(points.size()) == maxPoints;
}

// An unfinished segment is accepted only as the last of its path, where it adds no vertices.
// Anywhere else it would leave a gap, so it throws.
void MultiPathSegment::flattenInvalid()
{
    if (owner->segments.empty() || owner->segments.back().get() != this)
        throw std::runtime_error("Flatten Error: undefined segment");
}

void MultiPathSegment::flatten()
{
    flattenInvalid();
}

bool MultiPathSegment::rebuild(const IntPoint&, const IntPoint&, MultiPath&)
{
    return false;
}

// Adds a control point and, where needed, the start point shared with the segment before. After a
// line ending in (10,0), an arc given just (15,5) and (20,0) receives (10,0) first and so has its
// three points. False means that the segment was full or the point repeated the last one.
bool MultiPathSegment::addPoint(const IntPoint& p)
{
    if (points.empty() && index > 0) {
        const IntPoint previous = previousControlPoint();
        if (!sameXY(previous, p))
            points.push_back(previous);
    }
    if (static_cast<int>(points.size()) >= maxPoints)
        return false;
    // Compared by X and Y only: a repeated position with another Z is dropped too.
    if (!points.empty() && sameXY(points.back(), p))
        return false;
    points.push_back(p);
    return true;
}

// Neighbouring segments each hold a copy of the point where they meet, so moving the first or last
// point must also update the neighbour's copy, or the path would come apart. An index outside the
// points throws.
void MultiPathSegment::setPoint(std::size_t i, const IntPoint& p)
{
    points.at(i) = p;
    if (i == 0 && index > 0 && index - 1u < owner->segments.size() && owner->segments[index - 1u]->hasPoints())
        owner->segments[index - 1u]->points.back() = p;
    // Until the segment is valid its last point is not yet its end, so the next segment's start is
    // left alone.
    if (i + 1 == points.size() && isValid() && index + 1u < owner->segments.size() &&
        owner->segments[index + 1u]->hasPoints())
        owner->segments[index + 1u]->points.front() = p;
}

// Appends the list as it stands. The start point, duplicate test and size limit of addPoint do not
// apply, so the caller has to keep those rules.
void MultiPathSegment::appendPoints(const Path& list)
{
    points.insert(points.end(), list.begin(), list.end());
}

IntPoint MultiPathSegment::previousControlPoint() const
{
    if (index == 0 || index - 1u >= owner->segments.size() || !owner->segments[index - 1u]->hasPoints())
        throw std::runtime_error("Error: no previous control point found");
    return owner->segments[index - 1u]->points.back();
}

void MultiPathSegment::reverse()
{
    std::reverse(points.begin(), points.end());
}

// Paths made by reconstruct belong to no container and therefore fall back to 0.5.
double MultiPathSegment::precision() const
{
    return owner->owner != nullptr ? owner->owner->precision : 0.5;
}

MpsLine::MpsLine(MultiPath* owner, void* source) : MultiPathSegment(owner, Line, 32767, source)
{
}

bool MpsLine::isValid() const
{
    return !points.empty();
}

void MpsLine::flatten()
{
    if (!isValid()) {
        flattenInvalid();
        return;
    }
    // The first point usually repeats the end of the segment before; addFlatPoint drops the
    // repeat.
    for (const IntPoint& p : points)
        owner->addFlatPoint(this, p);
}

MpsArc::MpsArc(MultiPath* owner, void* source) : MultiPathSegment(owner, Arc, 3, source)
{
}

bool MpsArc::isValid() const
{
    return points.size() == 3;
}

// Replaces the arc by vertices from its start to its end. The points (100,0), (60,80), (0,100)
// give centre (0,0) and radius 100; with a precision of 0.5 that makes 32 steps, hence 32 computed
// vertices and then the end point.
void MpsArc::flatten()
{
    if (!isValid()) {
        flattenInvalid();
        return;
    }
    const IntPoint& s = points[0];
    const IntPoint& e = points[2];
    if (sameXY(s, e))
        return;
    const DoublePoint p0 = toDouble(s);
    const DoublePoint p1 = toDouble(points[1]);
    const DoublePoint p2 = toDouble(e);
    // Three points on one straight line have no circle, so the arc becomes the chord from start to
    // end.
    if (!circleFrom3Points(p0, p1, p2, centre, radius)) {
        owner->addFlatPoint(this, s);
        owner->addFlatPoint(this, e);
        return;
    }
    // The sign of the turn at the middle point: true when the path bends from the X axis towards
    // the Y axis, as in (100,0), (60,80), (0,100).
    direction = (p2.Y - p1.Y) * (p1.X - p0.X) - (p2.X - p1.X) * (p1.Y - p0.Y) > 0.0;
    const double a0 = angleAbout(centre, p0);
    const double a2 = angleAbout(centre, p2);
    double fraction = std::fabs(a2 - a0) / twoPi;
    // The angle difference covers either the arc or the rest of the circle. For the quarter above,
    // the angles are 0 and 3/2 pi because angleAbout measures with Y downwards; that is 0.75 of a
    // turn, the direction is true, and so 0.25 is used.
    if (direction == (a2 >= a0))
        fraction = 1.0 - fraction;
    // The count is that of a full circle, spread over the arc's share of it, so a short arc gets
    // finer steps than the tolerance asks for.
    const int n = stepsFor(precision(), radius);
    double step = fraction * twoPi / n;
    if (!direction)
        step = -step;
    double sine = 0.0;
    double cosine = 0.0;
    sinCos(step, sine, cosine);
    double dx = p0.X - centre.X;
    double dy = p0.Y - centre.Y;
    for (int i = 0; i < n; ++i) {
        // The first vertex is the start point itself: it keeps its height.
        owner->addFlatPoint(this, {roundHalfAway(centre.X + dx), roundHalfAway(centre.Y + dy), i == 0 ? s.Z : 0});
        // Turns the offset from the centre by one step, which needs sine and cosine only once for
        // the whole arc. The old dx must be kept until dy has been computed.
        const double x = dx * cosine - dy * sine;
        dy = dx * sine + dy * cosine;
        dx = x;
    }
    // The end is added as given, not computed, so rounding built up over the steps cannot move it.
    owner->addFlatPoint(this, e);
}

// Adds the part of this arc between two vertices to the target, as a new arc with a middle point
// computed on the stored circle. It returns false when it had to add a straight line instead.
bool MpsArc::rebuild(const IntPoint& start, const IntPoint& end, MultiPath& target)
{
    if (!isValid() || radius == 0.0) {
        target.appendSegment(Line, nullptr, {start, end});
        return false;
    }
    // A Z of 0 stands for the arc's own end: the exact control point then replaces the flattened
    // vertex. Callers must therefore pass bare vertex numbers in Z, not full tags.
    const IntPoint a = start.Z == 0 ? points.front() : start;
    const IntPoint b = end.Z == 0 ? points.back() : end;
    const double m = midAngle(angleAbout(centre, toDouble(a)), angleAbout(centre, toDouble(b)), direction);
    const IntPoint middle{static_cast<std::int64_t>(centre.X + radius * std::cos(m)),
                          static_cast<std::int64_t>(centre.Y - radius * std::sin(m)), 0};
    target.appendSegment(Arc, nullptr, {a, middle, b});
    return true;
}

// ---------------------------------------------------------------------------------------
// Paths

MultiPath::MultiPath(MultiPaths* owner, std::uint16_t index, std::uint16_t tag, bool closed)
    : owner(owner), index(index), tag(tag), closed(closed)
{
}

MultiPath::~MultiPath() = default;

// Creates a segment, fills it through addPoint and only then adds it to the path. The path must be
// empty or end in a valid segment, since the new one starts at that segment's last point. A type
// other than Line or Arc gives null and leaves the path unchanged. The path keeps the ownership of
// the segment returned.
MultiPathSegment* MultiPath::appendSegment(int type, void* source, const Path& given)
{
    if (!segments.empty() && !segments.back()->isValid())
        throw std::runtime_error("MultiPath Error: Appending to an invalid MultiPath.");
    std::unique_ptr<MultiPathSegment> segment;
    if (type == Line)
        segment = std::make_unique<MpsLine>(this, source);
    else if (type == Arc)
        segment = std::make_unique<MpsArc>(this, source);
    else
        return nullptr;
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(segment->maxPoints), given.size());
    for (std::size_t i = 0; i < count; ++i)
        segment->addPoint(given[i]);
    segments.push_back(std::move(segment));
    return segments.back().get();
}

void MultiPath::addFlatPoint(MultiPathSegment* segment, IntPoint p)
{
    if (lastFlatIndex < 0) {
        currentSegment = segment;
        flat.push_back(p);
        ++lastFlatIndex;
        return;
    }
    // A change of segment marks the last vertex of the former one as a joint. This must come
    // before the duplicate test: the lines (0,0)-(10,0) and (10,0)-(10,5) give three vertices,
    // with the mark on the shared (10,0).
    if (segment != currentSegment) {
        if (currentSegment != nullptr)
            flat.back().Z |= jointFlag;
        currentSegment = segment;
    }
    if (sameXY(flat.back(), p))
        return;
    flat.push_back(p);
    ++lastFlatIndex;
}

// Starts afresh at each call and returns a copy of the collected vertices.
Path MultiPath::flatten()
{
    flat.clear();
    lastFlatIndex = -1;
    currentSegment = nullptr;
    bool closing = false;
    if (closed && !segments.empty() && segments.back()->isValid()) {
        const IntPoint last = segments.back()->points.back();
        const IntPoint first = segments.front()->points.front();
        if (!sameXY(last, first)) {
            // A closed path whose ends differ gets a temporary line back to its start, so that the
            // flat list ends at the position where it began.
            appendSegment(Line, nullptr, {last, first});
            closing = true;
        }
    }
    for (const auto& segment : segments)
        segment->flatten();
    if (closing)
        segments.pop_back();
    return flat;
}

void* MultiPath::currentSource() const
{
    return currentSegment != nullptr ? currentSegment->source : nullptr;
}

void MultiPath::removeLastSegment()
{
    if (!segments.empty())
        segments.pop_back();
}

bool MultiPath::lastSegmentValid() const
{
    return !segments.empty() && segments.back()->isValid();
}

// ---------------------------------------------------------------------------------------
// The container

MultiPaths::MultiPaths(double precision) : precision(precision > 0.0 ? precision : 0.5)
{
}

MultiPaths::~MultiPaths() = default;

// Reuses the last path while it has no segments, so repeated calls do not pile up empty paths. In
// that case the pointer returned is the same as before, with the new tag and closed state.
MultiPath* MultiPaths::addPath(std::uint16_t tag, bool closed)
{
    if (!paths.empty() && paths.back()->segments.empty()) {
        paths.back()->tag = tag;
        paths.back()->closed = closed;
        return paths.back().get();
    }
    paths.push_back(std::make_unique<MultiPath>(this, static_cast<std::uint16_t>(paths.size()), tag, closed));
    return paths.back().get();
}

bool MultiPaths::removePath(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= paths.size())
        return false;
    paths.erase(paths.begin() + index);
    return true;
}

// Reads the path number from bits 32 to 46 of the tag; bit 47 is masked out. A number without a
// path gives null.
MultiPath* MultiPaths::pathOfTag(std::int64_t z) const
{
    const auto i = static_cast<std::size_t>((static_cast<std::uint64_t>(z) >> 32) & 0x7FFFu);
    return i < paths.size() ? paths[i].get() : nullptr;
}

// Splits the vertices into runs with neighbouring tags, then turns each run into a line or, when
// it lies on an arc, into a part of that arc. Six vertices or fewer are taken as one line without
// looking for runs. For longer input, the first and last vertex must belong to known paths that
// are both open or both closed, or it throws.
std::unique_ptr<MultiPath> MultiPaths::reconstruct(const Path& input)
{
    auto result = std::make_unique<MultiPath>(nullptr, 0, 0, false);
    if (input.empty())
        return result;
    MultiPath* source = pathOfTag(input.front().Z);
    void* origin = source != nullptr ? source->currentSource() : nullptr;
    if (input.size() <= 6) {
        result->appendSegment(Line, origin, input);
        result->closed = source != nullptr && source->closed;
        return result;
    }
    MultiPath* last = pathOfTag(input.back().Z);
    if (source == nullptr || last == nullptr)
        throw std::runtime_error("Reconstruct error: a vertex doesn't belong to this MultiPaths object");
    if (source->closed != last->closed)
        throw std::runtime_error("Reconstruct error: can't combine open and closed paths");
    result->closed = source->closed;

    // Runs of vertices whose tags follow one another.
    std::vector<Path> runs;
    Path run{input.front()};
    for (std::size_t i = 1; i < input.size(); ++i) {
        const std::int64_t a = input[i - 1].Z;
        const std::int64_t b = input[i].Z;
        if (adjacent(a, b) || joinedTo(a, b)) {
            run.push_back(input[i]);
        } else {
            runs.push_back(std::move(run));
            run = Path{input[i]};
        }
    }
    runs.push_back(std::move(run));

    // Extends the last segment if that is a line already, so neighbouring straight runs end up in
    // one segment.
    auto addLine = [&](const Path& points) {
        MultiPathSegment* previous = result->segments.empty() ? nullptr : result->segments.back().get();
        if (previous != nullptr && previous->type == Line) {
            for (const IntPoint& p : points)
                previous->addPoint(p);
            return;
        }
        result->appendSegment(Line, origin, points);
    };
    Path loose;
    for (Path& r : runs) {
        if (r.size() == 1) {
            loose.push_back(r.front());
            continue;
        }
        // Single vertices are gathered until a longer run follows, whose first vertex then ends
        // their line: the runs a, b and c to g give the line a, b, c before the last run is
        // handled.
        if (!loose.empty()) {
            loose.push_back(r.front());
            addLine(loose);
            loose.clear();
        }
        if (r.size() <= 4) {
            addLine(r);
            continue;
        }
        MultiPath* owner = pathOfTag(r[1].Z);
        // The second and the next to last vertex are compared because joinedTo lets a run start at
        // a joint, so its outermost vertices may belong to a neighbouring segment.
        if (segmentNumber(r[1].Z) != segmentNumber(r[r.size() - 2].Z))
            throw std::runtime_error("Reconstruct error: mixing segments");
        const std::size_t s = segmentNumber(r[1].Z);
        MultiPathSegment* segment = owner != nullptr && s < owner->segments.size() ? owner->segments[s].get() : nullptr;
        if (segment == nullptr || segment->type != Arc) {
            addLine(r);
            continue;
        }
        // Falling vertex numbers, say 12 before 11, mean that the run goes against the arc. It is
        // turned round so that its ends match the arc's own start, end and direction.
        if (static_cast<std::int16_t>(vertexNumber(r[1].Z)) > static_cast<std::int16_t>(vertexNumber(r[2].Z)))
            std::reverse(r.begin(), r.end());
        // rebuild tests Z against 0, so path, segment and joint bits have to be removed first.
        const IntPoint first = vertexOnly(r.front());
        const IntPoint end = vertexOnly(r.back());
        segment->rebuild(first, end, *result);
    }
    if (!loose.empty())
        addLine(loose);
    return result;
}

// ---------------------------------------------------------------------------------------
// Tags

std::int64_t makeTag(std::uint32_t user, std::uint32_t path, std::uint32_t segment, std::uint32_t vertex)
{
    // Four fields of 16 bits, from the top: user, path, segment, vertex. makeTag(0, 1, 2, 3) gives
    // 0x0000000100020003. A value above 65535 loses its upper bits rather than spilling into the
    // next field.
    const std::uint64_t z = (static_cast<std::uint64_t>(user & 0xFFFFu) << 48) |
                            (static_cast<std::uint64_t>(path & 0xFFFFu) << 32) |
                            (static_cast<std::uint64_t>(segment & 0xFFFFu) << 16) | (vertex & 0xFFFFu);
    return static_cast<std::int64_t>(z);
}

bool adjacent(std::int64_t a, std::int64_t b)
{
    // Leaves out the user field; the 48 bits that remain also keep the subtraction from
    // overflowing.
    constexpr std::uint64_t mask = (std::uint64_t{1} << 48) - 1;
    const auto x = static_cast<std::int64_t>(static_cast<std::uint64_t>(a) & mask);
    const auto y = static_cast<std::int64_t>(static_cast<std::uint64_t>(b) & mask);
    // In one segment, vertices 5 and 11 count as neighbours, 5 and 12 do not.
    return std::llabs(x - y) <= 6;
}

bool isJoint(std::int64_t a)
{
    return a >= 0 && (a & jointFlag) != 0;
}

// Lets a run pass from one segment to the next, where the tags lie too far apart for adjacent:
// from the marked vertex 3 of segment 2 to vertex 0 of segment 3, for example. The order matters,
// as the first vertex must be a joint and the second must not.
bool joinedTo(std::int64_t a, std::int64_t b)
{
    const int va = vertexNumber(a);
    const int vb = vertexNumber(b);
    const auto pa = static_cast<std::int64_t>((static_cast<std::uint64_t>(a) >> 16) & 0x7FFFFFFFu);
    const auto pb = static_cast<std::int64_t>((static_cast<std::uint64_t>(b) >> 16) & 0x7FFFFFFFu);
    return std::abs(va - vb) <= 6 && !isJoint(b) && isJoint(a) && std::llabs(pa - pb) < 2;
}

bool isOdd(std::int64_t a)
{
    return (a & 1) != 0;
}

bool isEven(std::int64_t a)
{
    return (a & 1) == 0;
}

IntPoint vertexOnly(const IntPoint& p)
{
    return {p.X, p.Y, vertexNumber(p.Z)};
}

// ---------------------------------------------------------------------------------------
// Geometry

double distance(const IntPoint& a, const IntPoint& b)
{
    return std::hypot(static_cast<double>(a.X - b.X), static_cast<double>(a.Y - b.Y));
}

double distance(const DoublePoint& a, const DoublePoint& b)
{
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

double squaredDistance(const DoublePoint& a, const DoublePoint& b)
{
    return (a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y);
}

void sinCos(double angle, double& sine, double& cosine)
{
    sine = std::sin(angle);
    cosine = std::cos(angle);
}

std::int64_t roundHalfAway(double x)
{
    // The conversion cuts towards zero, so the half is added away from it: 2.5 gives 3 and -2.5
    // gives -3.
    return x < 0.0 ? static_cast<std::int64_t>(x - 0.5) : static_cast<std::int64_t>(x + 0.5);
}

// Corrects by one turn at most, which is enough for the results of atan2 and for the sums in
// midAngle. Exactly two pi stays as it is.
double normaliseAngle(double a)
{
    if (a > twoPi)
        return a - twoPi;
    if (a < 0.0)
        return a + twoPi;
    return a;
}

// Y is taken downwards: about (0,0), the point (0,100) has the angle 3/2 pi. pointAt uses the same
// sense and so reverses this.
double angleAbout(const DoublePoint& centre, const DoublePoint& p)
{
    return normaliseAngle(std::atan2(centre.Y - p.Y, p.X - centre.X));
}

DoublePoint pointAt(const DoublePoint& centre, double r, double angle)
{
    return {centre.X + r * std::cos(angle), centre.Y - r * std::sin(angle)};
}

double midAngle(double a, double b, bool direction)
{
    double m = normaliseAngle((a + b) / 2.0);
    // The mean of two angles may fall on the opposite side of the circle. From 0 to 3/2 pi with a
    // true direction the mean is 3/4 pi, which is not on the arc, so half a turn is added to give
    // 7/4 pi. Angles closer than 0.025 keep their mean.
    if (std::fabs(a - b) >= 0.025 && (a > m) != direction)
        m = normaliseAngle(m + pi);
    return m;
}

bool circleFrom3Points(const DoublePoint& p0, const DoublePoint& p1, const DoublePoint& p2, DoublePoint& centre,
                       double& radius)
{
    // Two chords, neither horizontal; their perpendicular bisectors meet in the centre.
    DoublePoint a = p0, b = p1, c = p1, d = p2;
    // A level chord would mean a division by zero below, so the other two sides of the triangle
    // are used in its place.
    if (p0.Y == p1.Y) {
        a = p0;
        b = p2;
        c = p1;
        d = p2;
    } else if (p1.Y == p2.Y) {
        a = p0;
        b = p1;
        c = p0;
        d = p2;
    }
    // Parallel chords mean points on one line, or repeated points. The centre and radius are then
    // left as they were.
    if ((b.X - a.X) * (d.Y - c.Y) == (d.X - c.X) * (b.Y - a.Y))
        return false;
    if (b.Y == a.Y || d.Y == c.Y)
        return false;
    // On a bisector: y = my - (x - mx) * k with k = dx / dy of its chord.
    const double k1 = (b.X - a.X) / (b.Y - a.Y);
    const double k2 = (d.X - c.X) / (d.Y - c.Y);
    const DoublePoint m1{(a.X + b.X) / 2.0, (a.Y + b.Y) / 2.0};
    const DoublePoint m2{(c.X + d.X) / 2.0, (c.Y + d.Y) / 2.0};
    // Setting the two bisectors equal gives x. For (100,0), (60,80), (0,100) the slopes k are -0.5
    // and -3, and the centre comes out as (0,0).
    const double x = (m2.Y - m1.Y + m2.X * k2 - m1.X * k1) / (k2 - k1);
    centre = {x, m1.Y - (x - m1.X) * k1};
    radius = distance(p0, centre);
    return true;
}

// Finds the centre of a circle of radius r through two points, with side choosing between the two
// solutions. For (0,0), (6,0) and r = 5 the centre lies 4 from the chord: (3,4) when side is true,
// (3,-4) when false. Equal points give (0,0).
DoublePoint centreFrom2Points(const DoublePoint& p1, const DoublePoint& p2, double r, bool side)
{
    const double length = distance(p1, p2);
    if (length == 0.0)
        return {0.0, 0.0};
    // A radius shorter than half the chord would give a negative root; it is raised to 0, which
    // puts the centre midway between the points.
    const double h = std::sqrt(std::max(0.0, r * r - length * length / 4.0));
    const DoublePoint normal{(p1.Y - p2.Y) / length, (p2.X - p1.X) / length};
    const double s = side ? h : -h;
    return {(p1.X + p2.X) / 2.0 + s * normal.X, (p1.Y + p2.Y) / 2.0 + s * normal.Y};
}

// A positive angle turns the way angleAbout counts: (100,0) about (0,0) by half pi goes to
// (0,-100).
DoublePoint rotateAbout(const DoublePoint& centre, const DoublePoint& p, double angle)
{
    if (angle == 0.0)
        return p;
    const double dx = p.X - centre.X;
    const double dy = p.Y - centre.Y;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {centre.X + dx * c + dy * s, centre.Y + dy * c - dx * s};
}

std::vector<DoublePoint> rotateAllAbout(const DoublePoint& centre, const std::vector<DoublePoint>& list, double angle)
{
    std::vector<DoublePoint> out;
    out.reserve(list.size());
    for (const DoublePoint& p : list)
        out.push_back(rotateAbout(centre, p, angle));
    return out;
}

std::vector<DoublePoint> circleToPolygon(const DoublePoint& centre, double r, double tolerance)
{
    if (tolerance <= 0.0)
        tolerance = 0.5;
    // Uses the same count as stepsFor; a result that is not finite leads to two steps of half a
    // turn.
    const double q = pi / std::acos(1.0 - tolerance / r);
    int n = std::isfinite(q) ? static_cast<int>(roundHalfAway(std::min(q, maxArcVertices))) + 1 : 0;
    double step = 0.0;
    if (n >= 2) {
        step = twoPi / n;
    } else {
        n = 2;
        step = pi;
    }
    std::vector<DoublePoint> out;
    out.reserve(static_cast<std::size_t>(n) + 1);
    // Runs up to and including n, so the start position is repeated to close the polygon: 32 steps
    // give 33 points.
    for (int i = 0; i <= n; ++i)
        out.push_back({centre.X + r * std::cos(step * i), centre.Y + r * std::sin(step * i)});
    return out;
}

bool isLeftTurn(const DoublePoint& a, const DoublePoint& b, const DoublePoint& c)
{
    return (c.Y - b.Y) * (b.X - a.X) - (b.Y - a.Y) * (c.X - b.X) > 0.0;
}

// Looks for A to Z only, and returns the text's length when there is none, so callers compare with
// size() and not with npos.
std::size_t findCapital(const std::string& text, std::size_t from)
{
    for (std::size_t i = from; i < text.size(); ++i)
        if (text[i] >= 'A' && text[i] <= 'Z')
            return i;
    return text.size();
}

// Gives a crossing point its Z by linear interpolation along the first edge; the second edge is
// not used. From Z 10 at (0,0) to Z 20 at (100,0), the point (25,0) gets 12, as 250 / 100 is cut
// to 2. A bottom Z of 0 counts as unset, and the top's value is taken.
void fillZ(const IntPoint& e1bot, const IntPoint& e1top, const IntPoint&, const IntPoint&, IntPoint& pt)
{
    if (e1bot.Z == 0) {
        pt.Z = e1top.Z;
        return;
    }
    const double length = distance(e1bot, e1top);
    if (length == 0.0) {
        // A point edge: its bottom's height stands.
        pt.Z = e1bot.Z;
        return;
    }
    const auto scaled = static_cast<std::int64_t>(static_cast<double>(e1top.Z - e1bot.Z) * distance(e1bot, pt));
    pt.Z = e1bot.Z + static_cast<std::int64_t>(static_cast<double>(scaled) / length);
}

} // namespace ClipperMultiPathsLib
