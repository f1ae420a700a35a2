/*
 * Walks a geometry object down to its positions and converts each through the transformation
 * library, writing the new coordinates back into the same position. init must succeed first: it
 * hands the settings to the transformer step by step and sets ready, without which no position is
 * touched. From transform_Spatial control goes by class code through surfaces, paths and curves to
 * transform_Shape and transform_Position, while the exit hooks reach a position directly through
 * positionHook. Shapes and positions already met are remembered by address, because a second
 * conversion would treat new coordinates as old ones. Problems collect in a conflict set created
 * on first need.
 */
#include "ZsGeodataTransformationVisitor.h"

#include <charconv>
#include <vector>

#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "zsGAVLOTrans.h"

namespace st = zsTransStatus;

namespace {

// Any level from 1 up makes ZsGeodataTransformationServices::Transform return false, so one
// conflict of this level is enough.
constexpr int kLevelFailure = 21;
constexpr int kCodeInvalidPointer = 5;
constexpr int kCodeTransformation = 53;
// Failed positions are reported until the set holds this many conflicts.
constexpr int kMostPositionConflicts = 20;
// The height handed over for a position without one.
constexpr double kNoHeight = -90000.0;

// The answer decides whether a cast to ZdiPosition3D is allowed, so a further class with a height
// must be added here before its height is converted.
bool is3D(const ZdiPosition* position)
{
    const std::int64_t code = position->type_code();
    return code == ZdiPosition3D::classCode || code == ZdiPosition3DWAttributes::classCode;
}

} // namespace

// Writes at most six significant digits, without trailing zeros and independent of the locale.
// 500000 gives "500000", 1.50 gives "1.5", and 6543210.5 gives "6.54321e+06", so large coordinates
// are rounded in the messages.
std::string formatDefault(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    // to_chars writes no terminating zero, so the end of the text has to come from result.ptr.
    return std::string(buffer, result.ptr);
}

ZsGeodataTransformationVisitor::ZsGeodataTransformationVisitor()
    : transformer(std::make_unique<zsGAVLOTrans>())
{
}

// Defined here, where zsGAVLOTrans is a complete type, as unique_ptr needs that to delete the
// transformer.
ZsGeodataTransformationVisitor::~ZsGeodataTransformationVisitor() = default;

// Ends the folder with a slash because init simply puts file names after it: "/data/geo" becomes
// "/data/geo/". An empty path stays empty, since a slash alone would point to the root folder.
void ZsGeodataTransformationVisitor::setDLLPath(const std::string& path)
{
    dllPath = path;
    if (!dllPath.empty() && dllPath.back() != '/')
        dllPath += '/';
}

void ZsGeodataTransformationVisitor::addConflict(const std::string& text, int level, int code)
{
    if (!conflicts)
        conflicts = std::make_unique<ZdiConflictSet>();
    conflicts->addConflict(new ZdiConflict(text, level, code));
}

// Ownership passes to the caller, who must delete the set. Afterwards the visitor holds none, so
// another call gives null until a new conflict is added, and the count that limits position
// reports starts again from zero.
ZdiConflictSet* ZsGeodataTransformationVisitor::getConflicts()
{
    return conflicts.release();
}

// Turns a transformer status into the text used by init and by the failed-position conflicts. A
// status without a case of its own becomes "Unknown Error".
std::string ZsGeodataTransformationVisitor::errorText(int status)
{
    switch (status) {
    case st::BadRoutine:
        return "Valid parameters for SetTransRutineName are only RVTRANS or VGGTRAN";
    case st::LibraryNotFound:
        return "Couldn't find the rvt*.dll path";
    case st::SystemsNotSet:
        return "Transformation parameters not set.";
    case st::BadSystemCode:
        return "Not a valid ZOZO KSYS number";
    case st::OutOfRange:
        return "Coordinates not on this earth...";
    case st::IniNotOpened:
        return "Error while opening, or couldn't find RVTRFNOR.INI";
    case st::IniNoGeoidName:
        return "Couldn't find correct name of geo ID file while reading RVTRFNOR.INI";
    case st::LoadFailed:
        return "Couldn't load the rvt*.dll";
    default:
        return "Unknown Error";
    }
}

// Stops at the first setting the transformer refuses, so a failed call adds exactly one conflict.
// The paths are plain joins: folder "/data/geo/" and name "RVT2LAN1_64" give
// "/data/geo/RVT2LAN1_64".
bool ZsGeodataTransformationVisitor::init()
{
    // Cleared first so that a failed repeat of init cannot leave the visitor ready from an earlier
    // success.
    ready = false;
    const std::string prefix = "ZsGeodataTransformationVisitor::init - ";
    if (const int status = transformer->SetFromSys(fromSystem); status != st::Ok) {
        addConflict("Error 384: " + prefix + errorText(status), kLevelFailure, 0);
        return false;
    }
    if (const int status = transformer->SetToSys(toSystem); status != st::Ok) {
        addConflict("Error 385: " + prefix + errorText(status), kLevelFailure, 0);
        return false;
    }
    // The loader upper-cases the name in place: it gets a copy.
    std::vector<char> routine(functionName.begin(), functionName.end());
    // The vector was filled with the characters alone, so the terminator that a C string needs is
    // added by hand.
    routine.push_back('\0');
    if (const int status = transformer->SetTransRutineName(routine.data()); status != st::Ok) {
        addConflict("Error 386: " + prefix + errorText(status), kLevelFailure, 0);
        return false;
    }
    const std::string library = dllPath + dllName;
    if (transformer->SetDllPathName(library.c_str()) != st::Ok) {
        addConflict("Error 387: Couldn't find transformation DLL " + library, kLevelFailure, 0);
        return false;
    }
    const std::string points = dllPath + pointFile;
    if (transformer->SetPointFile(points.c_str()) != st::Ok) {
        addConflict("Error 387: Couldn't find transformation pointfile " + points, kLevelFailure, 0);
        return false;
    }
    const std::string heights = dllPath + hrefFile;
    if (transformer->SetHrefFile(heights.c_str()) != st::Ok) {
        addConflict("Error 387: Couldn't find transformation height reference file " + heights,
                    kLevelFailure, 0);
        return false;
    }
    // Each setting was accepted by itself; this asks whether together they define a
    // transformation. The text therefore names both systems and all three paths, as no single one
    // need be at fault.
    if (!transformer->IsDefined()) {
        addConflict("Error 388: Transformation type not defined! From system " + std::to_string(fromSystem) +
                        " to system " + std::to_string(toSystem) + ". DLL: " + library +
                        " Href-file: " + heights + " Point-file: " + points,
                    kLevelFailure, kCodeTransformation);
        return false;
    }
    ready = true;
    return true;
}

// Collects everything in locals first, then fills the outputs that are not null. False is returned
// only when there is no transformer.
bool ZsGeodataTransformationVisitor::getVersionInfo(double* version, std::string* libraryText,
                                                    std::string* pointFileVersion)
{
    if (!transformer)
        return false;
    double value = 0.0;
    std::string text;
    transformer->GetVersion(&value, &text);
    char date[300] = {};
    // The date is used only when the call returns 1. Any other result gives an empty string, which
    // replaces whatever the caller's string held.
    const bool dated = transformer->GetPointFileVersion(date) == 1;
    if (version)
        *version = value;
    if (libraryText)
        *libraryText = text;
    if (pointFileVersion)
        *pointFileVersion = dated ? std::string(date) : std::string();
    return true;
}

// Chooses the handler by exact class code, which is what makes the static casts valid. Null and
// classes without a branch are passed over without a conflict. Paths and boundaries come back here
// for their curves, so nested ones are followed to the bottom.
void ZsGeodataTransformationVisitor::transform_Spatial(ZdiSpatialPropertyObject* object)
{
    if (object == nullptr)
        return;
    const std::int64_t code = object->type_code();
    if (code == ZdiSinglePoint::classCode) {
        transform_SinglePoint(static_cast<ZdiSinglePoint*>(object));
    } else if (code == ZdiCurveSegment::classCode) {
        transform_CurveSegment(static_cast<ZdiCurveSegment*>(object));
    } else if (code == ZdiPath::classCode) {
        transform_Path(static_cast<ZdiPath*>(object));
    } else if (code == ZdiComplexSurface::classCode) {
        transform_ComplexSurface(static_cast<ZdiComplexSurface*>(object));
    } else if (code == ZdiGeometrySurface::classCode) {
        transform_GeometrySurface(static_cast<ZdiGeometrySurface*>(object));
    } else if (code == ZdiBoundary::classCode) {
        transform_Boundary(static_cast<ZdiBoundary*>(object));
    } else if (code == ZdiMultiPoint::classCode) {
        auto* points = static_cast<ZdiMultiPoint*>(object);
        // Each member point goes through transform_SinglePoint, so a null one is reported there
        // and the rest are still converted.
        for (int i = 0; i < points->numPoints(); ++i)
            transform_SinglePoint(points->getPoint(static_cast<std::uint32_t>(i)));
    }
}

void ZsGeodataTransformationVisitor::transform_ComplexSurface(ZdiComplexSurface* surface)
{
    if (surface == nullptr) {
        addConflict("Error 401: ZsGeodataTransformationVisitor::transform_ComplexSurface - Invalid pointer",
                    kLevelFailure, kCodeInvalidPointer);
        return;
    }
    // The outer ring and the holes take the same way. A null ring is reported by
    // transform_SimpleSurface and does not stop the others.
    transform_SimpleSurface(surface->getExterior());
    for (int i = 0; i < surface->numInteriors(); ++i)
        transform_SimpleSurface(surface->getInterior(static_cast<std::uint32_t>(i)));
}

void ZsGeodataTransformationVisitor::transform_GeometrySurface(ZdiGeometrySurface* surface)
{
    if (surface == nullptr) {
        addConflict("Error 402: ZsGeodataTransformationVisitor::transform_GeometrySurface - Invalid pointer",
                    kLevelFailure, kCodeInvalidPointer);
        return;
    }
    // A surface without a shape is not skipped: transform_Shape reports the null pointer as error
    // 408.
    transform_Shape(surface->getShape(), true);
}

void ZsGeodataTransformationVisitor::transform_SimpleSurface(ZdiSimpleSurface* surface)
{
    if (surface == nullptr) {
        addConflict("Error 403: ZsGeodataTransformationVisitor::transform_SimpleSurface - Invalid pointer",
                    kLevelFailure, kCodeInvalidPointer);
        return;
    }
    // The two kinds of ring differ in where positions lie: a geometry surface has a shape of its
    // own, while a boundary refers to curves that neighbouring surfaces may share.
    if (surface->type_code() == ZdiGeometrySurface::classCode)
        transform_GeometrySurface(static_cast<ZdiGeometrySurface*>(surface));
    else if (surface->type_code() == ZdiBoundary::classCode)
        transform_Boundary(static_cast<ZdiBoundary*>(surface));
}

void ZsGeodataTransformationVisitor::transform_Boundary(ZdiBoundary* boundary)
{
    if (boundary == nullptr) {
        addConflict("Error 404: ZsGeodataTransformationVisitor::transform_Boundary - Invalid pointer",
                    kLevelFailure, kCodeInvalidPointer);
        return;
    }
    // The curve behind each direction is converted, whichever way the boundary runs along it. Two
    // surfaces that share a curve segment both arrive here, and transform_Shape stops the second
    // visit at the segment's shape.
    for (int i = 0; i < boundary->numCurves(); ++i)
        if (ZdiCurveDirection* direction = boundary->getCurve(static_cast<std::uint32_t>(i)))
            transform_Spatial(direction->getCurve());
}

void ZsGeodataTransformationVisitor::transform_SinglePoint(ZdiSinglePoint* point)
{
    if (point == nullptr) {
        addConflict("Error 405: ZsGeodataTransformationVisitor::transform_SinglePoint - Invalid pointer",
                    kLevelFailure, kCodeInvalidPointer);
        return;
    }
    // A single point held by several features is one position: it is transformed once.
    if (ZdiPosition* position = point->getPosition())
        transform_Shape(position, true);
}

void ZsGeodataTransformationVisitor::transform_Path(ZdiPath* path)
{
    if (path == nullptr) {
        addConflict("Error 406: ZsGeodataTransformationVisitor::transform_Path - Invalid CurveSegment pointer",
                    kLevelFailure, kCodeInvalidPointer);
        return;
    }
    // The curves may be segments or further paths, so they return to transform_Spatial, which
    // sorts them and ignores a null curve.
    for (int i = 0; i < path->numCurves(); ++i)
        if (ZdiCurveDirection* direction = path->getCurve(static_cast<std::uint32_t>(i)))
            transform_Spatial(direction->getCurve());
}

void ZsGeodataTransformationVisitor::transform_CurveSegment(ZdiCurveSegment* curve)
{
    if (curve == nullptr) {
        addConflict("Error 407: ZsGeodataTransformationVisitor::transform_CurveSegment - Invalid CurveSegment "
                    "pointer",
                    kLevelFailure, kCodeInvalidPointer);
        return;
    }
    // A segment that has no shape yet is skipped without a conflict, so transform_Shape is not
    // called with null here.
    if (ZdiCurveShape* shape = curve->getShape())
        transform_Shape(shape, true);
}

void ZsGeodataTransformationVisitor::transform_Polyline(ZdiPolyline* polyline)
{
    if (polyline == nullptr) {
        addConflict("Error 410: ZsGeodataTransformationVisitor::transform_Polyline - Invalid CurveSegment pointer",
                    kLevelFailure, kCodeInvalidPointer);
        return;
    }
    // A failed position does not end the loop: it keeps its old coordinates while the later ones
    // are still converted.
    for (int i = 0; i < polyline->numPositions(); ++i)
        transform_Position(polyline->getPosition(static_cast<std::uint32_t>(i)));
}

// The shape is entered in visitedShapes before the flag is looked at. With checkVisited false a
// known shape is converted again, yet it still counts as met for later calls. The set lasts as
// long as the visitor.
void ZsGeodataTransformationVisitor::transform_Shape(ZdiShape* shape, bool checkVisited)
{
    if (shape == nullptr) {
        addConflict("Error 408: ZsGeodataTransformationVisitor::transform_Shape - Invalid shape pointer",
                    kLevelFailure, kCodeInvalidPointer);
        return;
    }
    // A shape shared by several curves, surfaces or points is transformed once.
    if (!visitedShapes.insert(shape).second && checkVisited)
        return;
    const std::int64_t code = shape->type_code();
    if (code == ZdiPolyline::classCode) {
        transform_Polyline(static_cast<ZdiPolyline*>(shape));
    } else if (code == ZdiSpline::classCode) {
        // A spline holds no positions of its own here.
    } else if (code == ZdiArc::classCode) {
        auto* arc = static_cast<ZdiArc*>(shape);
        // An exception from any of the three positions ends the work on this arc only. It is
        // turned into a conflict, so the walk goes on with the next shape.
        try {
            transform_Position(arc->getStartPosition());
            transform_Position(arc->getMidPosition());
            transform_Position(arc->getEndPosition());
        } catch (...) {
            addConflict("Error 620: Transform_Shape failed for arc. Unknown error.", kLevelFailure,
                        kCodeInvalidPointer);
        }
    } else if (code == ZdiPolygon::classCode) {
        // The ring goes straight to transform_Polyline, where a polygon without a boundary is
        // reported as error 410.
        transform_Polyline(static_cast<ZdiPolygon*>(shape)->getBoundary());
    } else if (code == ZdiRectangle::classCode) {
        auto* rectangle = static_cast<ZdiRectangle*>(shape);
        for (ZdiPosition* corner : {rectangle->getLowerLeft(), rectangle->getLowerRight(),
                                    rectangle->getUpperRight(), rectangle->getUpperLeft()})
            if (corner != nullptr)
                transform_Position(corner);
    } else if (code == ZdiCircle::classCode) {
        transform_Position(static_cast<ZdiCircle*>(shape)->getCenter());
    } else if (code == ZdiPosition2D::classCode || code == ZdiPosition3D::classCode ||
               code == ZdiPosition3DWAttributes::classCode || code == ZdiPosition2DWAttributes::classCode) {
        // Positions arrive here when they are the shape of a single point; those inside lines and
        // arcs go to transform_Position directly.
        transform_Position(static_cast<ZdiPosition*>(shape));
    } else {
        addConflict("Error 409: ZsGeodataTransformationVisitor::transform_Shape - Invalid shape pointer",
                    kLevelFailure, kCodeInvalidPointer);
    }
}

// Converts one position in place, or leaves it wholly unchanged: the library works on local
// copies, and they are written back only after status Ok. It does not check for repeats itself;
// that is left to the callers.
void ZsGeodataTransformationVisitor::transform_Position(ZdiPosition* position)
{
    if (!ready) {
        addConflict("Error 411: ZsGeodataTransformationVisitor::transform_Position - Transformation DLL not ready.",
                    0, 0);
        return;
    }
    if (position == nullptr)
        return;
    const double x = position->getX();
    const double y = position->getY();
    // A height takes part only if the position has one and transformZ is on. Otherwise kNoHeight
    // is handed over, and the height that comes back is dropped, so a 3D position keeps its old Z.
    const bool withHeight = is3D(position) && transformZ;
    const double height = withHeight ? static_cast<ZdiPosition3D*>(position)->getZ() : kNoHeight;
    // Trans takes north before east, while positions store east as X and north as Y. Swapping the
    // two here or in the write-back would exchange the axes.
    double north = y, east = x, newHeight = height, note = 0.0;
    const int status = transformer->Trans(&north, &east, &newHeight, &note);
    if (status == st::Ok) {
        position->setX(east);
        position->setY(north);
        if (withHeight)
            static_cast<ZdiPosition3D*>(position)->setZ(newHeight);
        return;
    }
    // Keeps a wrong choice of system from filling the set with one conflict per position.
    // Conflicts of every kind count: starting from none, 25 failing positions give 20 conflicts
    // and the last five go unreported. The result is still failure because of those already added.
    if (conflicts && conflicts->numConflicts() >= kMostPositionConflicts)
        return;
    // The text gives the coordinates as they were before the call. For a position handed over
    // without a height it shows -90000.
    addConflict("Error 412: Transform position failed: North: " + formatDefault(y) + " East: " + formatDefault(x) +
                    " Height: " + formatDefault(height) + " " + errorText(status),
                kLevelFailure, kCodeTransformation);
}

// Does the work of the four exit hooks. The caller says by threeD whether the position may be cast
// to ZdiPosition3D, so a true value for a 2D position would be an invalid cast.
void ZsGeodataTransformationVisitor::positionHook(ZdiPosition* position, bool threeD, const char* hook,
                                                  int firstNumber)
{
    const std::string prefix = "ZsGeodataTransformationVisitor::" + std::string(hook) + " - ";
    // Each hook owns three numbers in a row, for a null pointer, a transformer that is not ready
    // and a failed conversion. With firstNumber 389 these are 389, 390 and 391, and the next hook
    // starts at 392.
    const auto numbered = [&](int offset) { return "Error " + std::to_string(firstNumber + offset) + ": " + prefix; };
    if (position == nullptr) {
        addConflict(numbered(0) + "Invalid position pointer", kLevelFailure, kCodeInvalidPointer);
        return;
    }
    if (!ready) {
        addConflict(numbered(1) + "Transformation DLL not ready.", kLevelFailure, 0);
        return;
    }
    // Entered before the conversion, so a position that fails is neither tried nor reported again.
    // The ready test comes earlier, so positions met before init succeeded are not marked as done.
    if (!visitedPositions.insert(position).second)
        return;
    const bool withHeight = threeD && transformZ;
    double north = position->getY(), east = position->getX(), note = 0.0;
    double height = withHeight ? static_cast<ZdiPosition3D*>(position)->getZ() : 0.0;
    const int status = transformer->Trans(&north, &east, &height, &note);
    if (status != st::Ok) {
        addConflict(numbered(2) + errorText(status), kLevelFailure, 0);
        return;
    }
    position->setX(east);
    position->setY(north);
    // Without this test a 3D position would get a height back although transformZ is off.
    if (withHeight)
        static_cast<ZdiPosition3D*>(position)->setZ(height);
}

// This hook and the three below differ only in the height flag, the name shown in the text and the
// first error number. The four number ranges run from 389 to 400 without overlap, so a number
// identifies both hook and cause.
void ZsGeodataTransformationVisitor::action_ZdiPosition3DWAttributes_exit(ZdiPosition3DWAttributes* position)
{
    positionHook(position, true, "action_ZdiPosition3DWAttributes_exit", 389);
}

void ZsGeodataTransformationVisitor::action_ZdiPosition2DWAttributes_exit(ZdiPosition2DWAttributes* position)
{
    positionHook(position, false, "action_ZdiPosition2DWAttributes_exit", 392);
}

void ZsGeodataTransformationVisitor::action_ZdiPosition3D_exit(ZdiPosition3D* position)
{
    positionHook(position, true, "action_ZdiPosition3D_exit", 395);
}

void ZsGeodataTransformationVisitor::action_ZdiPosition2D_exit(ZdiPosition2D* position)
{
    positionHook(position, false, "action_ZdiPosition2D_exit", 398);
}
