// The arc and position commands: gaps in surface boundaries, flat arcs, arcs replaced,
// double positions, lines thinned out and long lines cut into pieces.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <tbb/parallel_for.h>

#include "DRGdmAttribute.h"
#include "DRGdmCheckCommands.h"
#include "DRGdmCheckSupport.h"
#include "DRGdmEdit.h"
#include "DRGdmGeodataChecker.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmSimplify.h"
#include "DRGdmText.h"
#include "DRGdmTypeRegistryExports.h"
#include "DRGdmValidate.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiSelectionSet.h"
#include "ZdiSpatialObjectType.h"
#include "ZsValidationBase.h"
#include "hgArc2D.h"
#include "hgBase.h"

namespace drgdm {

// The height of an arc over its chord: r - sqrt(r² - (c/2)²), r + ... for a large arc;
// 0 for a straight one.
double arcCommandHeight(const hgArc2D& arc)
{
    // Written as a negated comparison so that a radius that is not a number also counts as
    // straight.
    const double r = arc.radius();
    if (!(r > 0.0))
        return 0.0;
    // Half the chord. With radius 5 and a chord of 8 it is 4, the root below is 3, and the height
    // is 2 for the small arc and 8 for the large one.
    const double half = std::hypot(arc.end().x - arc.start().x, arc.end().y - arc.start().y) / 2.0;
    // When the chord is as long as the diameter, rounding can make the difference slightly
    // negative; the floor of 0 keeps the root from becoming not a number.
    const double root = std::sqrt(std::max(0.0, r * r - half * half));
    return arc.isLarge() ? r + root : r - root;
}

// The arc that ends at position i of a polyline, by the radius on that position; not
// valid when the position carries none or no centre is found.
hgArc2D arcCommandArcAt(ZdiPolyline* line, int i, bool& hasRadius)
{
    // This empty arc is returned both when there is no radius and when a position is missing;
    // hasRadius lets the caller tell a position without an arc from an arc without a circle.
    hgArc2D arc;
    ZdiPosition* end = line->getPosition(static_cast<std::uint32_t>(i));
    double radius = 0.0;
    bool large = false;
    hasRadius = DRGDM::getRadius(end, radius, large);
    if (!hasRadius)
        return arc;
    // i must be at least 1, since the arc starts at the position before and the index is cast to
    // unsigned.
    ZdiPosition* start = line->getPosition(static_cast<std::uint32_t>(i - 1));
    // The stored radius has two meanings: its size is the radius and its sign the turning
    // direction. They are parted here, because setByRadius takes them separately.
    if (start != nullptr && end != nullptr)
        arc.setByRadius(start->getX(), start->getY(), end->getX(), end->getY(), std::fabs(radius), radius < 0.0,
                        large);
    return arc;
}

} // namespace drgdm

namespace {

// These are compared with text that has been made upper case, so they must themselves be in upper
// case.
constexpr const char* arcCommandRemoveFlat = "FJERN-BUER-MED-LITEN-PILH\xD8YDE";
constexpr const char* arcCommandToCurve = "BUE-TIL-KURVE";

// The height of a three-position arc: the middle position's distance to the chord.
double arcCommandMiddleHeight(const ZdiArc* arc)
{
    const ZdiPosition* a = arc->getStartPosition();
    const ZdiPosition* m = arc->getMidPosition();
    const ZdiPosition* b = arc->getEndPosition();
    // The largest double makes an incomplete arc never count as flat in a comparison with a limit.
    if (a == nullptr || m == nullptr || b == nullptr)
        return std::numeric_limits<double>::max();
    const double dx = b->getX() - a->getX();
    const double dy = b->getY() - a->getY();
    const double length2 = dx * dx + dy * dy;
    // Start and end coincide, so there is no chord and no division by its length; the distance to
    // the common point serves instead.
    if (length2 == 0.0)
        return std::hypot(m->getX() - a->getX(), m->getY() - a->getY());
    // The middle position's place along the chord, 0 at the start and 1 at the end. For (0,0),
    // (5,2), (10,0) it is 0.5, and the distance below is |5 * 0 - 2 * 10| / 10 = 2. Outside 0 to 1
    // the nearest chord end is used, because the perpendicular would miss the chord.
    const double t = ((m->getX() - a->getX()) * dx + (m->getY() - a->getY()) * dy) / length2;
    if (t < 0.0)
        return std::hypot(m->getX() - a->getX(), m->getY() - a->getY());
    if (t > 1.0)
        return std::hypot(m->getX() - b->getX(), m->getY() - b->getY());
    return std::fabs((m->getX() - a->getX()) * dy - (m->getY() - a->getY()) * dx) / std::sqrt(length2);
}

// Only the first spatial is looked at. A segment without a shape gives null as well, so callers
// can use getShape() without a further test.
ZdiCurveSegment* arcCommandSegment(ZdiFeature* feature)
{
    if (feature == nullptr || feature->numSpatials() < 1)
        return nullptr;
    auto* segment = drgdm::as<ZdiCurveSegment>(feature->getSpatial(0));
    return segment != nullptr && segment->getShape() != nullptr ? segment : nullptr;
}

// The line being built gets positions of its own and shares none with the shape it replaces.
ZdiPosition* arcCommandCopy(const ZdiPosition* position)
{
    return static_cast<ZdiPosition*>(position->clone());
}

// The number of a command's text; a missing or negative one is reported and gives -1.
double arcCommandNumber(const std::string& text, ZdiConflictSet* conflicts)
{
    // Only a negative number is reported here. The callers then stop on anything not above their
    // own least value, so a zero ends the command without a message.
    const double number = drgdm::streamNumber(text);
    if (number < 0.0)
        drgdm::reportMissingParameter(conflicts, text);
    return number;
}

} // namespace

// ---- SJEKK-GAP-I-FLATER ----------------------------------------------------------------

DRGdmValidateGap::DRGdmValidateGap(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set)
    : DRGdmConvert(features), geodataSet(set)
{
    text_ = std::move(text);
}

DRGdmValidateGap::~DRGdmValidateGap() = default;

void DRGdmValidateGap::convert(ZdiConflictSet* conflicts)
{
    const double limit = arcCommandNumber(text_, conflicts);
    // Zero, negative and not-a-number limits all end here; a negative one has been reported
    // already.
    if (!(limit > 0.0))
        return;
    DRGdmValidate runner(conflicts);
    // The flags are cleared and the gap check is called directly for each surface. What it finds
    // goes to the conflict set that the runner was given.
    runner.validationFlags = 0;
    for (auto* entry : features_->features())
        if (auto* feature = drgdm::as<ZdiFeature>(entry))
            if (ZdiSpatialPropertyObject* surface = DRGDM::getSurface(feature))
                runner.getGap(surface, limit);
}

// ---- SJEKK-BUER ------------------------------------------------------------------------

DRGdmValidateArc::DRGdmValidateArc(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set)
    : DRGdmConvert(features), geodataSet(set)
{
    text_ = std::move(text);
}

DRGdmValidateArc::~DRGdmValidateArc() = default;

void DRGdmValidateArc::convert(ZdiConflictSet* conflicts)
{
    // Without a height only the shape checks run.
    const double least = drgdm::streamNumber(text_);
    DRGdmValidate runner(conflicts);
    runner.validationFlags = GeometryChecks | LibraryArcs;
    for (auto* entry : features_->features()) {
        auto* feature = drgdm::as<ZdiFeature>(entry);
        ZdiCurveSegment* segment = arcCommandSegment(feature);
        if (segment == nullptr)
            continue;
        ZdiCurveShape* shape = segment->getShape();
        // Runs before the height is tested, so the shape is checked even when no height was given.
        runner.validateShape(shape, feature->getPersistentID());
        if (!(least > 0.0))
            continue;
        // Borrowed pointers into the shape, which this command does not change. They mark where
        // the conflicts are to be placed: at the middle position for a three-position arc, at the
        // end position for an arc in a polyline.
        std::vector<const ZdiPosition*> flat;
        if (auto* arc = drgdm::as<ZdiArc>(shape)) {
            // An arc is reported below twice the given height: with 0.05 in the text, a height of
            // 0.08 is reported and one of 0.10 is not.
            if (arcCommandMiddleHeight(arc) < 2.0 * least)
                flat.push_back(arc->getMidPosition());
        } else if (auto* line = drgdm::as<ZdiPolyline>(shape)) {
            // Starts at 1, as the first position cannot be the end of an arc.
            for (int i = 1; i < line->numPositions(); ++i) {
                bool hasRadius = false;
                const hgArc2D circle = drgdm::arcCommandArcAt(line, i, hasRadius);
                if (hasRadius && circle.isValid() && drgdm::arcCommandHeight(circle) < 2.0 * least)
                    flat.push_back(line->getPosition(static_cast<std::uint32_t>(i)));
            }
        }
        for (const ZdiPosition* at : flat)
            DRGDM::addConflict(138, 1, 0, feature->getPersistentID(),
                               DRGDM::getCoordinateAttribute(at->getX(), at->getY(), drgdm::noHeight), conflicts);
    }
}

// ---- ENDRE-BUE -------------------------------------------------------------------------

DRGdmConvertArc::DRGdmConvertArc(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set)
    : DRGdmConvert(features), geodataSet(set)
{
    text_ = std::move(text);
}

DRGdmConvertArc::~DRGdmConvertArc() = default;

void DRGdmConvertArc::convert(ZdiConflictSet* conflicts)
{
    // The first word is the mode and the second the limit, and upper case makes the mode
    // independent of how it was typed. A missing limit becomes -1 and so takes the same way out as
    // a negative one, while 0 is accepted.
    const std::vector<std::string> words = drgdm::streamWords(drgdm::blanked(DRGdmText::toUpper(text_)));
    const std::string mode = words.empty() ? std::string() : words[0];
    const double limit = words.size() > 1 ? drgdm::streamNumber(words[1]) : -1.0;
    if (limit < 0.0) {
        drgdm::reportMissingParameter(conflicts, text_);
        return;
    }
    // With toCurve every arc goes: high ones become a chain of points and flat ones a straight
    // line. In the other mode only arcs lower than the limit go, and they become straight.
    const bool toCurve = mode == arcCommandToCurve;
    if (!toCurve && mode != arcCommandRemoveFlat) {
        drgdm::addPlainConflict(conflicts, "Illegal parameter: " + text_, 21);
        return;
    }

    DRGdmAttribute access;
    int count = 0;
    for (auto* entry : features_->features()) {
        auto* feature = drgdm::as<ZdiFeature>(entry);
        ZdiCurveSegment* segment = arcCommandSegment(feature);
        if (segment == nullptr)
            continue;
        // count goes up once for each arc, so comparing it with this value afterwards records a
        // feature once, however many arcs of its line were changed.
        const int before = count;
        if (auto* arc = drgdm::as<ZdiArc>(segment->getShape())) {
            ZdiPosition* start = arc->getStartPosition();
            ZdiPosition* middle = arc->getMidPosition();
            ZdiPosition* end = arc->getEndPosition();
            if (start == nullptr || middle == nullptr || end == nullptr)
                continue;
            hgArc2D circle;
            // False when no circle can be laid through the three positions. Such an arc has no
            // height to protect it and is replaced by the line from start to end in both modes.
            const bool round = circle.setByThreePoints(start->getX(), start->getY(), middle->getX(), middle->getY(),
                                                       end->getX(), end->getY()) &&
                               circle.radius() > 0.0;
            // A high enough arc stays when only flat ones go.
            if (round && !toCurve && drgdm::arcCommandHeight(circle) >= limit)
                continue;
            auto* line = new ZdiPolyline();
            line->appendPosition(arcCommandCopy(start));
            if (round && toCurve) {
                std::vector<hgPoint2D> points;
                circle.densify(points, hgDensifyByDeviation, limit);
                // The first and last points are left out, because copies of the real start and end
                // positions are used there. Of five points, those with index 1, 2 and 3 are
                // inserted. Writing k + 1 < size() also holds for an empty list, where size() - 1
                // would wrap round.
                for (std::size_t k = 1; k + 1 < points.size(); ++k)
                    line->appendPosition(new ZdiPosition2D(points[k].x, points[k].y));
            }
            line->appendPosition(arcCommandCopy(end));
            // Done last, since start and end are still the old arc's positions while the copies
            // are made.
            segment->setShape(line);
            DRGDM::setSpatialPropertyType(feature, "KURVE");
            ++count;
        } else if (auto* line = drgdm::as<ZdiPolyline>(segment->getShape())) {
            // numPositions() is read anew in each round, as the line grows when points are
            // inserted below.
            for (int i = 1; i < line->numPositions(); ++i) {
                bool hasRadius = false;
                const hgArc2D circle = drgdm::arcCommandArcAt(line, i, hasRadius);
                if (!hasRadius || !circle.isValid())
                    continue;
                const double height = drgdm::arcCommandHeight(circle);
                if (height >= limit && !toCurve)
                    continue;
                // A high arc gets its points first and then loses its radius below. A flat one
                // goes straight to that step, which leaves the chord between its two positions.
                if (height >= limit) {
                    std::vector<hgPoint2D> points;
                    circle.densify(points, hgDensifyByDeviation, limit);
                    // Each new point goes in before the arc's end, and i moves on with that end.
                    // With i = 3 and two inner points they land at 3 and 4, the end moves to 5 and
                    // i is 5. The next round then starts after the arc and does not visit the new
                    // points.
                    for (std::size_t k = 1; k + 1 < points.size(); ++k)
                        line->insertPosition(i++, new ZdiPosition2D(points[k].x, points[k].y));
                }
                // i points at the arc's end again, whether or not points were inserted. Without
                // this step the last short piece would still be read as an arc with the old
                // radius.
                access.deleteAttributeOfPosition(line->getPosition(static_cast<std::uint32_t>(i)), "BUE", 0);
                DRGDM::setSpatialPropertyType(feature, "KURVE");
                ++count;
            }
        }
        if (count != before)
            recordChanged(feature->getPersistentID());
    }
    // The number in the message is that of replaced arcs, not of features.
    if (count > 0)
        drgdm::addPlainConflict(conflicts, drgdm::formatMessage(163) + DRGdmText::decimal(count), 0);
}

// ---- SJEKK-DOBBELTPUNKT ----------------------------------------------------------------

DRGdmValidateEqualPositions::DRGdmValidateEqualPositions(std::string text, ZdiFeatureSet* features,
                                                         ZdiGeodataSet* set)
    : DRGdmConvert(features), geodataSet(set)
{
    text_ = std::move(text);
}

DRGdmValidateEqualPositions::~DRGdmValidateEqualPositions() = default;

void DRGdmValidateEqualPositions::convert(ZdiConflictSet* conflicts)
{
    const double resolution = arcCommandNumber(text_, conflicts);
    if (!(resolution > 0.0) || geodataSet == nullptr)
        return;
    // The checker needs a conflict set even when the caller gives none; what is put in this one is
    // dropped on return. It is declared before the checker, so it outlives it.
    ZdiConflictSet local;
    const std::unique_ptr<DRGdmGeodataChecker> library =
        DRGDM::makeGeodataChecker(conflicts != nullptr ? conflicts : &local);
    if (library == nullptr)
        return;
    // The registry and the resolution have to be in place before the first validate call. The
    // registry comes from the set, which is why a missing set ends the command above.
    library->setTypeRegistry(geodataSet->getTypeRegistry());
    library->setResolution(resolution);
    for (auto* entry : features_->features()) {
        if (!drgdm::is<ZdiFeature>(entry))
            continue;
        ZdiConflictSet* target = conflicts != nullptr ? conflicts : &local;
        library->validate(entry, target, DoublePositions);
    }
}

// ---- SIL-PUNKTER -----------------------------------------------------------------------

namespace {

std::size_t simplifyCommandPositions(ZdiFeature* feature)
{
    // Sums over all curve spatials with a polyline. Taken before and after thinning, the sum shows
    // whether the feature lost positions.
    std::size_t count = 0;
    for (int i = 0; i < feature->numSpatials(); ++i)
        if (auto* segment = drgdm::as<ZdiCurveSegment>(feature->getSpatial(static_cast<std::uint32_t>(i))))
            if (auto* line = drgdm::as<ZdiPolyline>(segment->getShape()))
                count += static_cast<std::size_t>(line->numPositions());
    return count;
}

} // namespace

DRGdmSimlifyPositions::DRGdmSimlifyPositions(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set)
    : DRGdmConvert(features), geodataSet(set)
{
    text_ = std::move(text);
}

DRGdmSimlifyPositions::~DRGdmSimlifyPositions() = default;

void DRGdmSimlifyPositions::convert(ZdiConflictSet* conflicts)
{
    const double tolerance = arcCommandNumber(text_, conflicts);
    if (!(tolerance > 0.0) || geodataSet == nullptr)
        return;
    // A single const object serves all the threads.
    const DRGdmSimplify simplify(tolerance);
    auto& entries = features_->features();
    // A vector gives the parallel loop access by index, and the same index leads to the entry's
    // slot in changed.
    const std::vector<ZdiBase*> list(entries.begin(), entries.end());
    // Each iteration writes its own feature and its own slot only.
    std::vector<char> changed(list.size(), 0);
    // The slots are char and not bool, because std::vector<bool> packs several values into one
    // byte and writes to neighbouring entries from different threads would collide.
    const auto body = [&](std::size_t i) {
        auto* feature = drgdm::as<ZdiFeature>(list[i]);
        if (feature == nullptr)
            return;
        const std::size_t before = simplifyCommandPositions(feature);
        simplify.simplify(feature, nullptr);
        changed[i] = simplifyCommandPositions(feature) != before ? 1 : 0;
    };
    // A single entry is handled on the calling thread, and an empty list needs no work.
    if (list.size() == 1)
        body(0);
    else if (list.size() > 1)
        tbb::parallel_for(std::size_t(0), list.size(), body);
    // Recording waits until the parallel part is over, so it runs on one thread and in the order
    // of the list. The static cast holds, since a slot is set only for entries that proved to be
    // features.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (changed[i] != 0)
            recordChanged(static_cast<ZdiFeature*>(list[i])->getPersistentID());
}

// ---- MAKS-ANTALL-PUNKTER ---------------------------------------------------------------

namespace drgdm {

// Cuts n positions into index ranges of at most m, both ends included, where each range starts on
// the position that ends the one before. An empty result means that the line is short enough, or m
// below 1, and nothing is to be cut.
std::vector<std::pair<int, int>> maxPositionPieces(int n, int m)
{
    std::vector<std::pair<int, int>> pieces;
    if (m < 1 || n <= m)
        return pieces;
    // The rule: c = n / (n / m + 1) and a new piece at every multiple of c + 1.
    const int step = n / (n / m + 1) + 1;
    for (int first = 0; first < n; first += step)
        pieces.emplace_back(first, std::min(first + step, n - 1));
    // A piece needs two positions to be a line, so m = 1 is treated as 2. This also keeps the
    // divisor most - 1 below from being zero.
    const int most = std::max(m, 2);
    // The rule can miss in two ways. n = 10, m = 4 gives the range 0-4 with five positions, one
    // too many; n = 9, m = 4 ends with the range 8-8, a single position.
    const bool fits = std::all_of(pieces.begin(), pieces.end(), [most](const std::pair<int, int>& piece) {
        const int size = piece.second - piece.first + 1;
        return size >= 2 && size <= most;
    });
    if (fits)
        return pieces;
    // Otherwise the segments are shared out as evenly as pieces of 2 to m positions allow.
    const int segments = n - 1;
    // Rounds up: a piece of most positions covers most - 1 segments. For n = 9 and m = 4, 8
    // segments need (8 + 2) / 3 = 3 pieces.
    const int count = (segments + most - 2) / (most - 1);
    pieces.clear();
    int first = 0;
    for (int k = 0; k < count; ++k) {
        // The first pieces take one segment more until the remainder is used up. The 8 segments
        // become 3, 3 and 2, that is the ranges 0-3, 3-6 and 6-8.
        const int length = segments / count + (k < segments % count ? 1 : 0);
        pieces.emplace_back(first, first + length);
        first += length;
    }
    return pieces;
}

} // namespace drgdm

DRGdmMaxPositions::DRGdmMaxPositions(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set)
    : DRGdmConvert(features), geodataSet(set)
{
    text_ = std::move(text);
}

DRGdmMaxPositions::~DRGdmMaxPositions() = default;

void DRGdmMaxPositions::convert(ZdiConflictSet* conflicts)
{
    const double number = arcCommandNumber(text_, conflicts);
    if (!(number >= 1.0) || geodataSet == nullptr)
        return;
    // Capped before the cast, because converting a double outside the range of int is undefined.
    // Decimals are cut off, so 4.7 means 4.
    const int most = number >= 2147483647.0 ? 2147483647 : static_cast<int>(number);
    DRGdmEdit edit;
    for (auto* entry : features_->features()) {
        auto* feature = drgdm::as<ZdiFeature>(entry);
        if (feature == nullptr)
            continue;
        // Gathers the new features of all the segments, so that they join the set only when the
        // whole feature has been gone through.
        std::vector<ZdiFeature*> added;
        for (int s = 0; s < feature->numSpatials(); ++s) {
            auto* segment = drgdm::as<ZdiCurveSegment>(feature->getSpatial(static_cast<std::uint32_t>(s)));
            // Segments of type TEKST are never cut, whatever their length.
            if (segment == nullptr || (segment->getSpatialObjectType() != nullptr &&
                                       segment->getSpatialObjectType()->getName() == "TEKST"))
                continue;
            auto* line = drgdm::as<ZdiPolyline>(segment->getShape());
            if (line == nullptr)
                continue;
            const auto pieces = drgdm::maxPositionPieces(line->numPositions(), most);
            if (pieces.empty())
                continue;
            // All pieces are copied before setShape below, since they are read from the line that
            // it replaces.
            std::vector<ZdiPolyline*> shapes;
            for (const auto& [first, last] : pieces) {
                auto* piece = new ZdiPolyline();
                // last is included, so the position at a cut is copied into both pieces and they
                // still meet there.
                for (int j = first; j <= last; ++j)
                    piece->appendPosition(arcCommandCopy(line->getPosition(static_cast<std::uint32_t>(j))));
                shapes.push_back(piece);
            }
            // The feature itself keeps the first piece; the others go to new features.
            segment->setShape(shapes.front());
            for (std::size_t k = 1; k < shapes.size(); ++k) {
                ZdiFeature* copy = edit.clone(feature, false);
                // The clone brings the original's spatials along. They are removed so that the new
                // feature holds nothing but its own piece, with the type and reference system of
                // the segment it was cut from.
                copy->clearSpatials();
                copy->addSpatial(new ZdiCurveSegment(segment->getSpatialObjectType(),
                                                     segment->getSpatialReferenceSystem(), shapes[k]));
                added.push_back(copy);
            }
        }
        // Also empty when the only piece covers the whole line, as with two positions and a limit
        // of 1; the feature is then not recorded as changed.
        if (added.empty())
            continue;
        recordChanged(feature->getPersistentID());
        for (ZdiFeature* copy : added) {
            // Added to the set first, so the id recorded is the one the copy has as a member of
            // the set.
            geodataSet->addComposite(copy);
            recordChanged(copy->getPersistentID());
        }
    }
}
