#pragma once
// Model objects as text for a developer: a geo object with its type, attributes and
// geometry, a shape with its coordinates, a query predicate as a bracketed expression;
// shown in a box (plat::notify), sent to the debug output or handed back. A feature or a
// geodata set can instead be drawn as an SVG map, written to a private temporary folder
// and opened with the desktop's viewer. Texts are in the library's 8-bit character set;
// coordinates are written north first.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

#include <boost/geometry/geometries/linestring.hpp>

#include "DRGdmBoost.h"

class ZdiAttribute;
class ZdiGeoObject;
class ZdiPredicate;
class ZdiShape;
class ZdiSpatialPropertyObject;

// One drawable geometry of the map: a point, a line or a polygon with its holes.
using DRGdmSvgGeometry =
    std::variant<BoostPosition, boost::geometry::model::linestring<BoostPosition>, BoostPolygon>;

class DRGdmDebug {
public:
    DRGdmDebug();
    virtual ~DRGdmDebug();

    // Prints a feature, spatial or geodata set and shows the text (to the debug output
    // when asked, else in a box titled with the caption). The caption "svg" (any case)
    // draws the map of a feature or set instead.
    void debug(ZdiGeoObject* object, const char* caption, bool toDebugger);
    // The attributes of a feature (verbose: with its header line) or of a spatial (with
    // its geometry when verbose) into the result; other objects leave it unchanged.
    void show(ZdiGeoObject* object, std::string& result, bool verbose);
    void debugShape(ZdiShape* shape, const char* caption);
    void debugPredicate(ZdiPredicate* predicate, const char* caption);

    // The prefix (a run of dots) is grown and restored again on the way down.
    void printAttribute(std::ostream& out, std::string& prefix, ZdiAttribute* attribute, bool verbose,
                        std::string path);
    void printSpatial(std::ostream& out, ZdiSpatialPropertyObject* spatial);
    void printShape(std::ostream& out, ZdiShape* shape);
    void printPredicate(std::ostream& out, ZdiPredicate* predicate, std::string& indentation);

    // Draws the map of a feature or set into "my_map.svg" in a new private folder and
    // opens it when there is a display to show it on; otherwise, or when it cannot be
    // opened, the path is told through plat::notify. Answers the file (empty when none
    // was written).
    std::filesystem::path showSvgMap(ZdiGeoObject* object);
    // The drawable geometries of a feature's spatials, in order; other objects add none.
    void collectSvgGeometries(ZdiGeoObject* object, std::vector<DRGdmSvgGeometry>& list);
    // The SVG document of the geometries.
    static void writeSvgMap(std::ostream& out, const std::vector<DRGdmSvgGeometry>& geometries);
};
