#pragma once
// ClipperMultiPathsLib: paths made of straight and circular-arc segments over integer
// points, flattened into the plain vertex lists that polygon clipping works on (every
// arc becomes a chain of vertices within a chord tolerance), and grouped back into
// lines and arcs from the tags that the vertices' Z values carry.
//
// Z layout of a tag: bits 0-15 the vertex number in its segment, 16-31 the segment in
// its path, 32-46 the path in its container, bit 47 the joint flag (set by flattening on
// the last vertex of a segment that another segment follows), 48-63 free for the caller.
// Outside tags, Z is the caller's (a height, for instance); flattening only sets the
// joint flag, and vertices made inside an arc carry Z 0.
//
// Clipper as Debian builds it has no Z member and no Z-fill callback: points are kept
// here with their Z, a caller hands Clipper their X and Y, and gives new crossing
// vertices their Z afterwards with fillZ on the edge they lie on.
//
// Failures throw std::runtime_error with the message texts below.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ClipperMultiPathsLib {

struct IntPoint {
    std::int64_t X = 0;
    std::int64_t Y = 0;
    std::int64_t Z = 0;
};
using Path = std::vector<IntPoint>;

struct DoublePoint {
    double X = 0.0;
    double Y = 0.0;
};

inline constexpr std::int64_t jointFlag = 0x800000000000LL;

enum SegmentType : int { Undefined = 0, Line = 1, Arc = 4 };

class MultiPath;
class MultiPaths;

class MultiPathSegment {
public:
    MultiPathSegment(MultiPath* owner, void* source);
    MultiPathSegment(const MultiPathSegment&) = delete;
    MultiPathSegment& operator=(const MultiPathSegment&) = delete;
    virtual ~MultiPathSegment();

    // Appends the segment's vertices to its owner's flat path.
    virtual void flatten();
    virtual bool isValid() const;
    // Appends to target a segment that follows this one from start to end.
    virtual bool rebuild(const IntPoint& start, const IntPoint& end, MultiPath& target);

    // As appendSegment copies: the previous segment's end first, no repeated point,
    // at most maxPoints.
    bool addPoint(const IntPoint& p);
    // Keeps the joins with the neighbouring segments.
    void setPoint(std::size_t i, const IntPoint& p);
    void appendPoints(const Path& list);
    IntPoint previousControlPoint() const;
    void reverse();
    double precision() const;

    std::size_t numPoints() const { return points.size(); }
    const IntPoint& point(std::size_t i) const { return points.at(i); }
    bool hasPoints() const { return !points.empty(); }

    int type = Undefined;
    MultiPath* owner = nullptr;
    std::uint16_t index = 0;
    int maxPoints = 0;
    void* source = nullptr;
    Path points;

protected:
    MultiPathSegment(MultiPath* owner, int type, int maxPoints, void* source);
    void flattenInvalid();
};

class MpsLine : public MultiPathSegment {
public:
    MpsLine(MultiPath* owner, void* source);
    void flatten() override;
    bool isValid() const override;
};

class MpsArc : public MultiPathSegment {
public:
    MpsArc(MultiPath* owner, void* source);
    void flatten() override;
    bool isValid() const override;
    bool rebuild(const IntPoint& start, const IntPoint& end, MultiPath& target) override;

    // Set by flattening.
    DoublePoint centre;
    double radius = 0.0;
    bool direction = false;
};

class MultiPath {
public:
    MultiPath(MultiPaths* owner, std::uint16_t index, std::uint16_t tag, bool closed);
    MultiPath(const MultiPath&) = delete;
    MultiPath& operator=(const MultiPath&) = delete;
    ~MultiPath();

    // A new segment of type Line or Arc with copies of the points (null for another
    // type).
    MultiPathSegment* appendSegment(int type, void* source, const Path& points);
    // The flat vertex list (a copy; the path keeps its own).
    Path flatten();
    void* currentSource() const;

    std::size_t numSegments() const { return segments.size(); }
    MultiPathSegment* segment(std::size_t i) const { return segments.at(i).get(); }
    bool isClosed() const { return closed; }
    void setClosed(bool value) { closed = value; }
    void clearSegments() { segments.clear(); }
    void removeLastSegment();
    bool lastSegmentValid() const;
    const Path& flatPath() const { return flat; }

    // Adds one vertex to the flat path; marks the joint when the segment changes.
    void addFlatPoint(MultiPathSegment* segment, IntPoint p);

    MultiPaths* owner = nullptr;
    std::uint16_t index = 0;
    std::uint16_t tag = 0;
    std::vector<std::unique_ptr<MultiPathSegment>> segments;
    std::int32_t lastFlatIndex = -1;
    MultiPathSegment* currentSegment = nullptr;
    Path flat;
    bool closed = false;
};

class MultiPaths {
public:
    // A precision of 0 or less becomes 0.5.
    explicit MultiPaths(double precision);
    MultiPaths(const MultiPaths&) = delete;
    MultiPaths& operator=(const MultiPaths&) = delete;
    ~MultiPaths();

    // Reuses the last path while it has no segments.
    MultiPath* addPath(std::uint16_t tag, bool closed);
    bool removePath(int index);
    MultiPath* pathOfTag(std::int64_t z) const;
    // Groups the vertices of a clipped flat path back into segments.
    std::unique_ptr<MultiPath> reconstruct(const Path& flat);

    std::size_t numPaths() const { return paths.size(); }
    MultiPath* path(std::size_t i) const { return paths.at(i).get(); }

    double precision = 0.5;
    std::vector<std::unique_ptr<MultiPath>> paths;
};

// Tags.
std::int64_t makeTag(std::uint32_t user, std::uint32_t path, std::uint32_t segment, std::uint32_t vertex);
bool adjacent(std::int64_t a, std::int64_t b);
bool isJoint(std::int64_t a);
bool joinedTo(std::int64_t a, std::int64_t b);
bool isOdd(std::int64_t a);
bool isEven(std::int64_t a);
// A copy of the vertex with Z cut to its vertex number.
IntPoint vertexOnly(const IntPoint& p);

// Geometry. Angles about a centre are measured with the Y axis turned downwards.
double distance(const IntPoint& a, const IntPoint& b);
double distance(const DoublePoint& a, const DoublePoint& b);
double squaredDistance(const DoublePoint& a, const DoublePoint& b);
void sinCos(double angle, double& sine, double& cosine);
std::int64_t roundHalfAway(double x);
double normaliseAngle(double a);
double angleAbout(const DoublePoint& centre, const DoublePoint& p);
DoublePoint pointAt(const DoublePoint& centre, double r, double angle);
double midAngle(double a, double b, bool direction);
bool circleFrom3Points(const DoublePoint& p0, const DoublePoint& p1, const DoublePoint& p2, DoublePoint& centre,
                       double& radius);
DoublePoint centreFrom2Points(const DoublePoint& p1, const DoublePoint& p2, double r, bool side);
DoublePoint rotateAbout(const DoublePoint& centre, const DoublePoint& p, double angle);
std::vector<DoublePoint> rotateAllAbout(const DoublePoint& centre, const std::vector<DoublePoint>& list, double angle);
std::vector<DoublePoint> circleToPolygon(const DoublePoint& centre, double r, double tolerance);
bool isLeftTurn(const DoublePoint& a, const DoublePoint& b, const DoublePoint& c);
std::size_t findCapital(const std::string& text, std::size_t from);

// The height of a new crossing vertex pt on edge 1, interpolated from its ends (edge 2
// is not used).
void fillZ(const IntPoint& e1bot, const IntPoint& e1top, const IntPoint& e2bot, const IntPoint& e2top, IntPoint& pt);

} // namespace ClipperMultiPathsLib
