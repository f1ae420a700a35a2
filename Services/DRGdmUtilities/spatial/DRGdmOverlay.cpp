// Splitting, the overlay command, the boolean operations and buffers.
#include "DRGdmOverlay.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include <boost/geometry/algorithms/correct.hpp>

#include "DRGdmBoostOverlay.h"
#include "DRGdmCalculate.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmOptions.h"
#include "DRGdmUtilityCallback.h"
#include "DRGdmValidate.h"
#include "Number.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTypeRegistry.h"

using drgdm::as;
using drgdm::is;
namespace bg = boost::geometry;

namespace {

// The checks of the inputs' validation: geometry, arcs and open rings.
constexpr int inputChecks = 1046;
constexpr int noSurfacesToIntersect = 166;
constexpr int noSurfacesToUnite = 167;
constexpr int validating = 73;
constexpr int validationPassed = 72;
// The escape key in the callback: the caller asks to stop.
constexpr int escapeKey = 27;

// split compares its problem with pieceStuck by address to choose the code it reports, so these
// must stay single named pointers and not become repeated literals.
const char* const splitFailed = "Error code returned from DRGdmOverlay::splitInTwo.";
const char* const pieceNotCut = "Error in DRGdmOverlay::splitInTwo, unable to split object.";
const char* const pieceFailed = "Errorcode returned from DRGdmOverlay::splitInTwo.";
const char* const pieceStuck = "Error in DRGdmOverlay::split, unable to split object below the position limit.";

std::int32_t positionsOf(ZdiGeoObject* object)
{
    return DRGdmIterateSpatial::numPositions(object);
}

// Only the text is raised to upper case, so the keyword must be given in capitals: "snitt" matches
// "SNITT", but no text would match "Snitt". The cast keeps letters beyond ASCII from reaching
// toupper as negative values.
bool startsWith(std::string_view text, std::string_view keyword)
{
    if (text.size() < keyword.size())
        return false;
    for (std::size_t i = 0; i < keyword.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != keyword[i])
            return false;
    return true;
}

void overlayAddConflict(ZdiConflictSet* conflicts, const char* text, int code, std::int64_t id)
{
    if (conflicts != nullptr)
        conflicts->addConflict(new ZdiConflict(text, 1, code, id, nullptr));
}

// Takes the objects from index `from` on out of the set again.
void removeFrom(ZdiGeodataSet* set, int from)
{
    // Runs from the back so that the indexes still to be removed stay valid.
    for (int i = set->numComposites() - 1; i >= from; --i)
        set->removeComposite(static_cast<std::uint32_t>(i));
}

// The polygons that hold something, closed and oriented as boost wants them.
CzkMultiPolygon corrected(const std::vector<CzkPolygon>& polygons)
{
    CzkMultiPolygon out;
    for (const CzkPolygon& polygon : polygons)
        if (!polygon.outer().empty()) {
            out.push_back(polygon);
            bg::correct(out.back());
        }
    return out;
}

// Points taken over from the inputs keep their heights and sources; points the boolean
// operation made have none.
void overlayRestoreHeights(std::vector<CzkPolygon>& results, const std::vector<const CzkMultiPolygon*>& inputs)
{
    // Points are found by exactly equal x and y, so a coordinate that differs in its last bit
    // counts as new. emplace keeps the first entry: if both inputs have a point at (10, 20), with
    // heights 5 and 7, the result gets 5 from the input listed first.
    std::map<std::pair<double, double>, CzkPosition> known;
    auto learn = [&known](const CzkRing& ring) {
        for (const CzkPosition& p : ring)
            known.emplace(std::make_pair(p.first, p.second), p);
    };
    for (const CzkMultiPolygon* input : inputs)
        for (const CzkPolygon& polygon : *input) {
            learn(polygon.outer());
            for (const CzkRing& inner : polygon.inners())
                learn(inner);
        }
    auto restore = [&known](CzkRing& ring) {
        for (CzkPosition& p : ring) {
            const auto found = known.find({p.first, p.second});
            if (found != known.end()) {
                p.height = found->second.height;
                p.source = found->second.source;
            }
        }
    };
    for (CzkPolygon& polygon : results) {
        restore(polygon.outer());
        for (CzkRing& inner : polygon.inners())
            restore(inner);
    }
}

} // namespace

DRGdmOverlay::DRGdmOverlay() = default;

DRGdmOverlay::~DRGdmOverlay() = default;

void DRGdmOverlay::clear()
{
    arcs.clear();
    ownedPositions.clear();
}

// ---------------------------------------------------------------------------------------
// Splitting

int DRGdmOverlay::split(int splitOptions, int limit, ZdiGeodataSet* input, ZdiGeodataSet*& output,
                        ZdiConflictSet* conflicts)
{
    // Features within the limit are copied as they are. A larger one is cut into the output and
    // its pieces are then cut again in place, so the output serves as the work list. Problems with
    // single features become conflicts and the return value stays 0; -1 means there was no input.
    options = splitOptions;
    if (input == nullptr)
        return -1;
    if (output == nullptr)
        output = new ZdiGeodataSet();
    auto addCopy = [this, output](ZdiFeature* feature) {
        ZdiFeature* copy = feature->clone();
        if ((options & keepOriginalId) != 0)
            addOrginalFID(copy, feature);
        output->addComposite(copy);
    };

    for (int f = 0; f < input->numComposites(); ++f) {
        auto* feature = as<ZdiFeature>(input->getComposite(static_cast<std::uint32_t>(f)));
        // Composites that are not features do not reach the output.
        if (feature == nullptr)
            continue;
        const std::int32_t count = positionsOf(feature);
        if (count <= limit) {
            addCopy(feature);
            continue;
        }
        // Marks where this feature's pieces begin, so that a failed cut can be taken back without
        // touching the results of earlier features.
        const int n = output->numComposites();
        const std::int64_t id = feature->getPersistentID();
        const int result = splitInTwo(options, feature, output, conflicts);
        // A feature that is not cut in two stays whole, and only once.
        if (result != 0 || output->numComposites() < n + 2) {
            removeFrom(output, n);
            // A result of 1, which splitInTwo gives for texts and for curves that are not
            // polylines, keeps the feature whole without a conflict.
            if (result < 0)
                overlayAddConflict(conflicts, splitFailed, result, id);
            else if (result == 0)
                overlayAddConflict(conflicts, pieceNotCut, result, id);
            addCopy(feature);
            continue;
        }

        // Cut the pieces until none is above the limit. A cut gets nearer to the limit
        // only when every half has fewer positions than its piece: a piece that cuts into
        // a half as large (a rectangle, a curve of two positions) stays as it is.
        std::set<ZdiGeoObject*> kept;
        long cuts = 1;
        // An upper bound that ends the loop whatever the cuts produce: a feature of 100 positions
        // gets at most 416 cuts, the first one included. At the bound the remaining pieces stay in
        // the output, even those above the limit, and one conflict tells the size reached.
        const long maxCuts = 4L * count + 16;
        for (int i = n; i < output->numComposites();) {
            auto* piece = as<ZdiFeature>(output->getComposite(static_cast<std::uint32_t>(i)));
            const std::int32_t size = piece != nullptr ? positionsOf(piece) : 0;
            if (piece == nullptr || size <= limit || kept.count(piece) != 0) {
                ++i;
                continue;
            }
            if (cuts >= maxCuts) {
                overlayAddConflict(conflicts, pieceStuck, size, id);
                break;
            }
            // New halves are appended behind the pieces still waiting, so the loop comes to them
            // later and they can be told from the rest by their index.
            const int g = output->numComposites();
            const int pieceResult = splitInTwo(options, piece, output, conflicts);
            ++cuts;
            const char* problem = nullptr;
            if (output->numComposites() - g < 2)
                problem = pieceNotCut;
            else if (pieceResult != 0)
                problem = pieceFailed;
            // One half that is no smaller than the piece rejects the whole cut, since cutting it
            // again could go on without end.
            for (int k = g; problem == nullptr && k < output->numComposites(); ++k)
                if (positionsOf(output->getComposite(static_cast<std::uint32_t>(k))) >= size)
                    problem = pieceStuck;
            if (problem != nullptr) {
                removeFrom(output, g);
                // The code of the conflict is the number of positions for a piece that does not
                // shrink, and the result of the cut otherwise.
                overlayAddConflict(conflicts, problem, problem == pieceStuck ? size : pieceResult, id);
                kept.insert(piece);
                ++i;
                continue;
            }
            // The piece is replaced by its halves at the end of the set. The next waiting piece
            // moves to index i, so i is not advanced here.
            output->removeComposite(static_cast<std::uint32_t>(i));
        }
    }
    return 0;
}

// Surfaces are cut by an overlay with two rectangles, polylines at their middle position; other
// kinds of geometry are passed over. A polyline that is cut leaves the result as it was, so the
// value returned comes from the last surface cut or the last curve refused with 1. A negative
// surface result ends the work at once, and halves already added stay in the output for the caller
// to remove.
int DRGdmOverlay::splitInTwo(int splitOptions, ZdiGeoObject* object, ZdiGeodataSet*& output,
                             ZdiConflictSet* conflicts)
{
    options = splitOptions;
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr)
        return -1;
    if (output == nullptr)
        output = new ZdiGeodataSet();
    int result = 0;
    // The cut of a surface takes all the feature's surfaces at once: it is made once.
    bool surfaceCut = false;
    const int n = feature->numSpatials();
    for (int s = 0; s < n; ++s) {
        ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(s));
        if (is<ZdiComplexSurface>(spatial)) {
            if (surfaceCut)
                continue;
            surfaceCut = true;
            result = cutSurface(feature, output, conflicts);
            if (result < 0)
                return result;
        } else if (auto* segment = as<ZdiCurveSegment>(spatial)) {
            ZdiSpatialObjectType* type = segment->getSpatialObjectType();
            auto* polyline = as<ZdiPolyline>(segment->getShape());
            if ((type != nullptr && type->getName() == "TEKST") || polyline == nullptr) {
                result = 1;
                continue;
            }
            const int count = polyline->numPositions();
            // Both halves contain the middle position, so they still meet: 5 positions give middle
            // 2 and the halves 0 to 2 and 2 to 4, three positions in each.
            const int middle = count / 2;
            for (int half = 0; half < 2; ++half) {
                auto* line = new ZdiPolyline();
                const int from = half == 0 ? 0 : middle;
                const int to = half == 0 ? middle : count - 1;
                // The positions are cloned because the original line keeps its own. The test
                // against count matters for an empty polyline, where the first half would
                // otherwise ask for position 0.
                for (int k = from; k <= to && k < count; ++k)
                    line->appendPosition(static_cast<ZdiPosition*>(polyline->getPosition(static_cast<std::uint32_t>(k))->clone()));
                ZdiSpatialReferenceSystem* srs =
                    referenceSystem != nullptr ? referenceSystem : segment->getSpatialReferenceSystem();
                // The copy brings the attributes along; its geometries are then replaced by the
                // one half. A feature with several polylines gives two pieces for each of them.
                auto* piece = new ZdiFeature(*feature);
                if ((options & keepOriginalId) != 0)
                    addOrginalFID(piece, feature);
                piece->clearSpatials();
                piece->addSpatial(new ZdiCurveSegment(type, srs, line));
                output->addComposite(piece);
            }
        }
    }
    return result;
}

// Halves the bounding box across its longer side and intersects the feature with the two
// rectangles. A box from (0, 0) to (100, 40) has its centre at (50, 20), so the rectangles run
// from x = -1 to 50 and from 50 to 101, both from y = -1 to 41. When the sides are equal the cut
// is horizontal.
int DRGdmOverlay::cutSurface(ZdiFeature* feature, ZdiGeodataSet* output, ZdiConflictSet* conflicts)
{
    ZdiPosition3D lower;
    ZdiPosition3D upper;
    DRGDM::computeBoundingBox(feature, lower, upper);
    splitCentre = std::make_unique<ZdiPosition2D>((lower.getX() + upper.getX()) * 0.5,
                                                  (lower.getY() + upper.getY()) * 0.5);
    // The margin of 1 keeps the outer edges of the rectangles clear of the surface, so that the
    // shared edge through the centre is the one that cuts.
    const double left = lower.getX() - 1.0;
    const double bottom = lower.getY() - 1.0;
    const double right = upper.getX() + 1.0;
    const double top = upper.getY() + 1.0;
    const double cx = splitCentre->getX();
    const double cy = splitCentre->getY();

    ZdiGeodataSet cut;
    auto rectangle = [this, &cut](double x1, double y1, double x2, double y2) {
        auto* line = new ZdiPolyline();
        // Clockwise from the upper left corner, with the first corner repeated to close the ring;
        // y2 must be the upper edge.
        line->appendPosition(new ZdiPosition2D(x1, y2));
        line->appendPosition(new ZdiPosition2D(x2, y2));
        line->appendPosition(new ZdiPosition2D(x2, y1));
        line->appendPosition(new ZdiPosition2D(x1, y1));
        line->appendPosition(new ZdiPosition2D(x1, y2));
        auto* ring = new ZdiBoundary(nullptr, referenceSystem);
        ring->appendCurve(new ZdiCurveDirection(false, newCurve(line)));
        auto* frame = new ZdiFeature();
        frame->addSpatial(ring);
        cut.addComposite(frame);
    };
    if (right - left > top - bottom) {
        cutAlongX = false;
        rectangle(left, bottom, cx, top);
        rectangle(cx, bottom, right, top);
    } else {
        cutAlongX = true;
        rectangle(left, cy, right, top);
        rectangle(left, bottom, right, cy);
    }
    const int result = overlay("SNITT", feature, &cut, output, conflicts);
    splitCentre.reset();
    return result;
}

// The cast is unchecked, so the shape passed in must be a curve shape.
ZdiCurveSegment* DRGdmOverlay::newCurve(ZdiShape* shape) const
{
    return new ZdiCurveSegment(getSpatialType("KURVE"), referenceSystem, static_cast<ZdiCurveShape*>(shape));
}

// ---------------------------------------------------------------------------------------
// The overlay

void DRGdmOverlay::findResultFeatureTypes(ZdiGeodataSet* set)
{
    ZdiTypeRegistry* registry = set != nullptr ? set->getTypeRegistry() : nullptr;
    ZdiFeatureTypeRegistry* types = nullptr;
    if (auto* composed = as<ZdiComposedTypeRegistry>(registry))
        types = composed->getFeatureTypeRegistry();
    else
        types = as<ZdiFeatureTypeRegistry>(registry);
    // Without a feature type registry the result types stay as they are.
    if (types == nullptr)
        return;
    for (int i = 0; i < types->numFeatureTypes(); ++i) {
        // Tested between types, so a type is always read to its end and may serve for both curves
        // and surfaces. Until both are found a later match replaces an earlier one: with A
        // (KURVE), B (LINJE) and C (FLATE), curves get B and surfaces C. Types already set from an
        // earlier call are kept.
        if (curveFeatureType != nullptr && surfaceFeatureType != nullptr)
            return;
        ZdiFeatureType* type = types->getFeatureType(static_cast<std::uint32_t>(i));
        for (int k = 0; type != nullptr && k < type->numSpatialTypes(); ++k) {
            ZdiSpatialPropertyType* spatial = type->getSpatialType(static_cast<std::uint32_t>(k));
            const std::string name = spatial != nullptr ? spatial->getName() : std::string();
            if (name == "LINJE" || name == "KURVE")
                curveFeatureType = type;
            else if (name == "FLATE")
                surfaceFeatureType = type;
        }
    }
}

int DRGdmOverlay::intersect(int overlayOptions, ZdiGeoObject* first, ZdiGeoObject* second, ZdiGeodataSet* output,
                            ZdiConflictSet* conflicts)
{
    options = overlayOptions;
    // The pointer is passed by value here, so a set created by overlay could not reach the caller;
    // null is therefore refused.
    if (output == nullptr)
        return -1;
    return overlay("SNITT", first, second, output, conflicts);
}

// Sets up the output, reads the parameters from the command and then branches. BUFFER uses the
// first input alone and returns the number of objects in the output. The boolean operations return
// 0 when they succeed, after combine has filled results and addGeodata has turned them into
// objects.
int DRGdmOverlay::overlay(const std::string& command, ZdiGeoObject* first, ZdiGeoObject* second,
                          ZdiGeodataSet*& output, ZdiConflictSet* conflicts)
{
    if (first == nullptr)
        return -1;
    firstInput = first;
    secondInput = second;
    auto* firstSet = as<ZdiGeodataSet>(first);
    auto* secondSet = as<ZdiGeodataSet>(second);
    if (output != nullptr) {
        if ((options & untypedResults) == 0)
            findResultFeatureTypes(output);
    } else if (firstSet != nullptr) {
        output = new ZdiGeodataSet(firstSet->getTypeRegistry(), firstSet->getSpatialReferenceSystem());
    } else {
        output = new ZdiGeodataSet();
    }
    // A reference system the output already has is kept. The second set is asked only when the
    // first input is not a set.
    if (output->getSpatialReferenceSystem() == nullptr) {
        if (firstSet != nullptr)
            output->setSpatialReferenceSystem(firstSet->getSpatialReferenceSystem());
        else if (secondSet != nullptr)
            output->setSpatialReferenceSystem(secondSet->getSpatialReferenceSystem());
    }

    double distance = 0.0;
    bool asPolyline = false;
    // The keyword itself has no equals sign and is skipped, but it must be set off by a comma:
    // "BUFFER,DISTANCE=2.5,POLYLINE=J" gives 2.5 and true. The length test turns the prefix match
    // into a comparison of the whole name. front() is allowed because forEachItem never passes an
    // empty value.
    DRGdmOptions::forEachItem(command, [&](std::string_view key, std::string_view value) {
        std::string name(key);
        DRGdmOptions::trim(name);
        if (startsWith(name, "DISTANCE") && name.size() == 8)
            distance = plat::leadingDouble(value);
        else if (startsWith(name, "POLYLINE") && name.size() == 8)
            asPolyline = std::string_view("YyJj1TtSs").find(value.front()) != std::string_view::npos;
    });

    collectSpatialTypes(first);
    if (startsWith(command, "BUFFER"))
        return buffer(distance, asPolyline, first, output, conflicts);
    // validateInputs uses the callback without testing it, so this check must come first. Without
    // a callback the inputs are not validated.
    if (DRGDM::currentCallback() != nullptr && !validateInputs(conflicts))
        return stoppedByValidation;
    std::string keyword;
    // An unknown command leaves the keyword empty; combine then clears the results and reports
    // success.
    for (const char* known : {"SNITT", "UNION", "DIFF"})
        if (startsWith(command, known))
            keyword = known;
    const int result = combine(keyword, conflicts);
    if (result < 0)
        return result;
    addGeodata(output, conflicts);
    return 0;
}

bool DRGdmOverlay::validateInputs(ZdiConflictSet* conflicts)
{
    DRGDM::DRGdmUtilityCallbackInterface* callback = DRGDM::currentCallback();
    ZdiConflictSet scratch;
    // The messages below are made from the conflicts in this set, so a local one stands in when
    // the caller gives none.
    ZdiConflictSet* sink = conflicts != nullptr ? conflicts : &scratch;
    callback->message = drgdm::formatMessage(validating);
    callback->notify(DRGDM::DRGdmUtilityCallbackInterface::Message);

    // Each composite as the library's validation of one feature checks it.
    auto validate = [sink](ZdiGeoObject* input) {
        // Checks the features of a set; an input that is itself a single feature is passed over.
        auto* set = as<ZdiGeodataSet>(input);
        for (int i = 0; set != nullptr && i < set->numComposites(); ++i) {
            DRGdmValidate runner(sink);
            runner.validationFlags = inputChecks;
            if (auto* feature = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i))))
                runner.validateFeature(feature);
        }
    };
    // The three counts mark which input a conflict belongs to. With 2 conflicts already present, 3
    // from the first input and 1 from the second, they are 2, 5 and 6: indexes 2 to 4 are marked
    // (1) and index 5 is marked (2). Earlier conflicts are not reported again.
    const int c0 = sink->numConflicts();
    validate(firstInput);
    const int c1 = sink->numConflicts();
    validate(secondInput);
    const int c2 = sink->numConflicts();
    if (c2 == c0) {
        callback->message = drgdm::formatMessage(validationPassed);
        callback->notify(DRGDM::DRGdmUtilityCallbackInterface::Message);
        return true;
    }
    bool error = false;
    for (int k = c0; k < c2; ++k) {
        const ZdiConflict* conflict = sink->getConflict(static_cast<std::uint32_t>(k));
        // Each heading is sent once, before the first conflict of its input, and is left out for
        // an input without conflicts.
        if (k == c0 && k < c1)
            callback->notify(DRGDM::DRGdmUtilityCallbackInterface::FirstConflicts);
        if (k == c1)
            callback->notify(DRGDM::DRGdmUtilityCallbackInterface::SecondConflicts);
        std::string text = conflict->getDescription();
        if (conflict->getFeatureId() != 0)
            text += " ID = " + std::to_string(conflict->getFeatureId());
        text += k < c1 ? " (1)" : " (2)";
        callback->message = text;
        callback->notify(DRGDM::DRGdmUtilityCallbackInterface::Message);
        // Only conflicts of level 20 stop the overlay; others are reported and the work goes on.
        error = error || conflict->getLevel() == 20;
    }
    return !error;
}

// Reads both inputs as polygons, runs the boolean operation and leaves the outcome in results for
// addGeodata. results is cleared first, so nothing from an earlier call survives a failure.
int DRGdmOverlay::combine(const std::string& keyword, ZdiConflictSet* conflicts)
{
    results.clear();
    if (keyword.empty())
        return 0;
    surfaceCount = 0;
    pointCount = 0;
    std::vector<CzkPolygon> first;
    std::vector<CzkPolygon> second;
    addPolygons(first, firstInput, conflicts);
    const bool intersection = keyword == "SNITT";
    // An intersection needs surfaces in the first input, so the second is not read when there are
    // none. The other operations read both and go on if either has a surface.
    if (secondInput != nullptr && (!intersection || surfaceCount != 0))
        addPolygons(second, secondInput, conflicts);
    if (surfaceCount == 0) {
        DRGDM::addConflict(keyword == "UNION" ? noSurfacesToUnite : noSurfacesToIntersect, 22, 21, 0, nullptr,
                           conflicts);
        return -1;
    }
    const CzkMultiPolygon a = corrected(first);
    const CzkMultiPolygon b = corrected(second);
    CzkMultiPolygon out;
    if (intersection) {
        // Grouped by the polygons of the second input, in its order.
        for (const CzkPolygon& polygon : b) {
            // The polygons of the second input are taken one at a time because they may share
            // edges, as the two rectangles of cutSurface do, which boost does not allow within one
            // multipolygon. Where they overlap, the common area appears once for each.
            CzkMultiPolygon part;
            bg::intersection(polygon, a, part);
            out.insert(out.end(), part.begin(), part.end());
        }
    } else if (keyword == "UNION") {
        bg::union_(a, b, out);
    } else {
        // Takes the second input away from the first: squares from x = 0 to 10 and from x = 5 to
        // 15 leave the strip from 0 to 5.
        bg::difference(a, b, out);
        // The result takes its attributes from the second input.
        firstInput = secondInput;
    }
    results.assign(out.begin(), out.end());
    // The first input is listed first, so its heights win where both have the same point.
    overlayRestoreHeights(results, {&a, &b});
    return 0;
}

// A set is handled by calling this method for each member, which also covers sets within sets. The
// return value counts everything in the output, including objects that were there before the call.
int DRGdmOverlay::buffer(double distance, bool asPolyline, ZdiGeoObject* object, ZdiGeodataSet* output,
                         ZdiConflictSet* conflicts)
{
    if (output == nullptr)
        return 0;
    if (auto* set = as<ZdiGeodataSet>(object)) {
        DRGDM::DRGdmUtilityCallbackInterface* callback = DRGDM::currentCallback();
        if (callback != nullptr) {
            callback->total = set->numComposites();
            callback->current = 0;
            callback->notify(DRGDM::DRGdmUtilityCallbackInterface::PhaseStart);
        }
        for (int i = 0; i < set->numComposites(); ++i) {
            if (callback != nullptr) {
                callback->current = i;
                callback->notify(DRGDM::DRGdmUtilityCallbackInterface::Progress);
                callback->notify(DRGDM::DRGdmUtilityCallbackInterface::Poll);
                // Stopping empties the whole output, so no partial result is left behind.
                if (callback->abortRequested == escapeKey) {
                    output->clearComposites();
                    return 0;
                }
            }
            buffer(distance, asPolyline, set->getComposite(static_cast<std::uint32_t>(i)), output, conflicts);
        }
        return output->numComposites();
    }
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr || feature->numSpatials() == 0)
        return output->numComposites();
    ZdiSpatialPropertyObject* chosen = feature->getSpatial(0);
    // Points are passed over in favour of a later geometry: a feature with a point and then a
    // surface is buffered around the surface. If it has nothing but points, the last one is used.
    for (int i = 1; i < feature->numSpatials() && is<ZdiSinglePoint>(chosen); ++i)
        chosen = feature->getSpatial(static_cast<std::uint32_t>(i));

    std::vector<ZdiShape*> shapes;
    DRGdmCalculate calculate;
    if (auto* point = as<ZdiSinglePoint>(chosen)) {
        // The sign does not matter for a point: -5 and 5 both give a circle of radius 5. Outside
        // 0.001 to 1000000 no shape is made, and the feature adds nothing to the output.
        const double d = std::abs(distance);
        if (d >= 0.001 && d <= 1000000.0 && point->getPosition() != nullptr)
            shapes.push_back(new ZdiCircle(d, static_cast<ZdiPosition*>(point->getPosition()->clone())));
    } else if (is<ZdiCurveSegment>(chosen) || is<ZdiPath>(chosen)) {
        calculate.getLineBuffer(distance, 1, chosen, shapes, conflicts);
    } else if (is<ZdiComplexSurface>(chosen) || is<ZdiGeometrySurface>(chosen) || is<ZdiBoundary>(chosen)) {
        calculate.getPolygonBuffer(distance, 1, chosen, shapes, conflicts);
    }
    // Each shape is either built into a new geometry or deleted here, so none is left without an
    // owner. One feature may give several results, each with its attributes.
    for (ZdiShape* shape : shapes) {
        ZdiSpatialPropertyObject* spatial = nullptr;
        if (auto* polyline = as<ZdiPolyline>(shape)) {
            // The choice of curve or surface applies to polylines; a circle becomes a surface in
            // either case.
            if (asPolyline)
                spatial = new ZdiCurveSegment(getSpatialType("KURVE"), referenceSystem, polyline);
            else
                spatial = new ZdiGeometrySurface(getSpatialType("FLATE"), referenceSystem, new ZdiPolygon(polyline));
        } else if (auto* circle = as<ZdiCircle>(shape)) {
            spatial = new ZdiGeometrySurface(getSpatialType("FLATE"), referenceSystem, circle);
        } else {
            delete shape;
            continue;
        }
        ZdiFeature* copy = feature->clone();
        copy->clearSpatials();
        copy->addSpatial(spatial);
        output->addComposite(copy);
    }
    return output->numComposites();
}
