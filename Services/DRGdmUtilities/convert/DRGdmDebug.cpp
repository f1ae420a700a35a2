/*
 * Turns features, geometries, shapes and predicates into readable text, and can draw geometry as
 * an SVG map. debug and show pick the parts to print and pass one stream down through
 * printAttribute, printSpatial and printShape, which call themselves for nested content. The
 * result goes to a message box, the debugger output or the caller's string. For the map,
 * showSvgMap first gathers all geometries with collectSvgGeometries, since writeSvgMap needs their
 * common extent before it can draw the first one, and then writes a file and tries to open it.
 */
#include "DRGdmDebug.h"

#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>
#include <system_error>

#include <boost/geometry/algorithms/envelope.hpp>
#include <boost/geometry/algorithms/expand.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/io/svg/svg_mapper.hpp>

#include "DRGdmEncoding.h"
#include "DRGdmFormat.h"
#include "DRGdmKinds.h"
#include "DRGdmMessageBox.h"
#include "DRGdmText.h"
#include "Folders.h"
#include "Notify.h"
#include "Process.h"
#include "Utf.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPredicate.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiQueryOperands.h"
#include "ZdiShape.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiArc.h"

namespace bg = boost::geometry;
using drgdm::as;
using drgdm::is;

namespace {

using SvgLine = bg::model::linestring<BoostPosition>;

// The styles are partly transparent, so geometries that lie on top of each other remain visible.
const char* const pointStyle = "fill-opacity:0.5;fill:rgb(153,204,0);stroke:rgb(153,204,0);stroke-width:2";
const char* const lineStyle = "opacity:0.4;fill:none;stroke:rgb(212,0,0);stroke-width:3";
const char* const polygonStyle = "fill-opacity:0.3;fill:rgb(51,51,153);stroke:rgb(51,51,153);stroke-width:2";

// Coordinates and real attributes both pass through here, so they show the same number of
// decimals.
std::string real(double value)
{
    return drgdm::fixed(value, 5);
}

// The attribute's own name wins; an empty one falls back to the name of its type. renameOnFeature
// leaves attributes in that second state when it finds a type for the new name. The attribute
// itself must not be null.
std::string nameOf(const ZdiAttribute* attribute)
{
    std::string name = attribute->getName();
    if (name.empty() && attribute->getAttributeType() != nullptr)
        name = attribute->getAttributeType()->getZOZOName();
    return name;
}

// The persistent ids of the curves a path or boundary refers to, each after " " or,
// used reversed, " -".
template <class Ring>
void printReferences(std::ostream& out, Ring* ring)
{
    for (int i = 0; i < ring->numCurves(); ++i) {
        ZdiCurveDirection* direction = ring->getCurve(static_cast<std::uint32_t>(i));
        if (direction == nullptr)
            continue;
        out << (direction->isSigned() ? " -" : " ");
        const ZdiCurve* curve = direction->getCurve();
        // Keeps the last eight digits of the id: 12300000045 is printed as 45. A reference without
        // a curve is printed as 0, so it still shows in the list.
        out << (curve != nullptr ? curve->getPersistentID() % 100000000 : 0);
    }
}

// The classic locale keeps a global locale from putting digit grouping into ids and numbers.
std::ostringstream textStream()
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

void showBox(const std::string& text, const char* caption, const char* fallback)
{
    drgdm::messageBox(drgdm::boxOk | drgdm::boxIconInformation | drgdm::boxTaskModal,
                      caption != nullptr ? caption : fallback, text);
}

// Converts to UTF-8 first and then to UTF-16, for text in the encoding the attributes use. tell
// skips the first step because its argument is UTF-8 already.
std::u16string wide(const std::string& text)
{
    return plat::fromUtf8(DRGdmEncoding::convertString(text));
}

// A variable that is set but empty counts as no display.
bool displayPresent()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

// ".<type of the first spatial> <id>: ! <UUID>" and a line end.
std::string header(ZdiFeature* feature)
{
    // The first geometry may be null, and then the kind stays empty. Otherwise the name of its
    // object type is preferred over the name of its class.
    ZdiSpatialPropertyObject* first = feature->getSpatial(0);
    std::string kind;
    if (first != nullptr)
        kind = first->getSpatialObjectType() != nullptr ? first->getSpatialObjectType()->getName() : first->type_str();
    return "." + kind + " " + std::to_string(feature->getPersistentID()) + ": ! " + feature->getUUIDAsString() + "\n";
}

void tell(plat::NotifyKind kind, const std::string& utf8)
{
    const std::u16string text = plat::fromUtf8(utf8);
    plat::NotifyRequest request;
    request.kind = kind;
    request.title = u"Debug info (SVG)";
    request.text = text;
    plat::notify(request);
}

} // namespace

DRGdmDebug::DRGdmDebug() = default;

DRGdmDebug::~DRGdmDebug() = default;

// The caption has two roles: it is the title of the output, and the word "svg" in upper or lower
// case asks for the map instead of the text. An object that is neither a set, a feature nor a
// geometry gives no output at all.
void DRGdmDebug::debug(ZdiGeoObject* object, const char* caption, bool toDebugger)
{
    if (object == nullptr)
        return;
    const bool svg = caption != nullptr && DRGdmText::equalNoCaseAscii(caption, "svg");
    std::string prefix = "..";
    std::ostringstream out = textStream();
    // A set has no text form here: without "svg" the output is empty, though still shown.
    if (auto* set = as<ZdiGeodataSet>(object)) {
        if (svg)
            showSvgMap(set);
    } else if (auto* feature = as<ZdiFeature>(object)) {
        // With the map asked for, a feature with geometry is drawn and one without
        // shows an empty text.
        if (svg) {
            if (feature->numSpatials() > 0)
                showSvgMap(feature);
        } else {
            // The header reads the first geometry, so it is written only when there is one.
            if (feature->numSpatials() > 0)
                out << header(feature);
            if (feature->getSpatialObjectType() != nullptr)
                out << "..OBJTYPE " << feature->getSpatialObjectType()->getName() << " ( from type )\n";
            for (int i = 0; i < feature->numAttributes(); ++i)
                printAttribute(out, prefix, feature->getAttribute(static_cast<std::uint32_t>(i)), true, "");
            for (int i = 0; i < feature->numSpatials(); ++i)
                printSpatial(out, feature->getSpatial(static_cast<std::uint32_t>(i)));
        }
    } else if (auto* spatial = dynamic_cast<ZdiSpatialPropertyObject*>(object)) {
        // A geometry passed on its own prints its attributes first and its coordinates after them,
        // the same order as for a feature.
        for (int i = 0; i < spatial->numAttributes(); ++i)
            printAttribute(out, prefix, spatial->getAttribute(static_cast<std::uint32_t>(i)), true, "");
        printSpatial(out, spatial);
    } else {
        return;
    }
    if (toDebugger) {
        // The debugger text starts on a new line and has the caption on a line of its own; without
        // a caption that line is empty.
        std::string text = "\n";
        if (caption != nullptr)
            text += caption;
        text += "\n" + out.str();
        plat::debugOutput(wide(text));
    } else {
        showBox(out.str(), caption, "Debug info");
    }
}

// Unlike debug, this hands the text back. Without verbose it holds only attributes, as name=value
// lines, with no header and no geometry. For an object that is neither a feature nor a geometry,
// result keeps its former content.
void DRGdmDebug::show(ZdiGeoObject* object, std::string& result, bool verbose)
{
    std::string prefix = "..";
    std::ostringstream out = textStream();
    if (auto* feature = as<ZdiFeature>(object)) {
        if (feature->numSpatials() > 0 && verbose)
            out << header(feature);
        for (int i = 0; i < feature->numAttributes(); ++i)
            printAttribute(out, prefix, feature->getAttribute(static_cast<std::uint32_t>(i)), verbose, "");
    } else if (auto* spatial = dynamic_cast<ZdiSpatialPropertyObject*>(object)) {
        for (int i = 0; i < spatial->numAttributes(); ++i)
            printAttribute(out, prefix, spatial->getAttribute(static_cast<std::uint32_t>(i)), verbose, "");
        if (verbose)
            printSpatial(out, spatial);
    } else {
        return;
    }
    result = out.str();
}

void DRGdmDebug::debugShape(ZdiShape* shape, const char* caption)
{
    std::ostringstream out = textStream();
    printShape(out, shape);
    showBox(out.str(), caption, "Debug info (Shape)");
}

void DRGdmDebug::debugPredicate(ZdiPredicate* predicate, const char* caption)
{
    std::ostringstream out = textStream();
    std::string indentation;
    printPredicate(out, predicate, indentation);
    showBox(out.str(), caption, "Debug info (Predicate)");
}

// prefix and path both follow the nesting, but differently. prefix is one shared string that grows
// by a dot per structure and must be cut back afterwards; path is a copy, so siblings start from
// the same parent. A structure A with a member B of 5 gives "..A *" and "...B 5" when verbose, and
// "A= JA" and "A.B=5" when not.
void DRGdmDebug::printAttribute(std::ostream& out, std::string& prefix, ZdiAttribute* attribute, bool verbose,
                                std::string path)
{
    if (attribute == nullptr)
        return;
    const char* separator = verbose ? " " : "=";
    const std::string name = nameOf(attribute);
    if (verbose)
        out << prefix << name;
    bool theme = false;
    if (!path.empty())
        path += ".";
    else if (!verbose)
        theme = name.size() == 5 && name.compare(1, 4, "TEMA") == 0; // PTEMA, LTEMA ...
    path += name;

    if (auto* list = as<ZdiListAttribute>(attribute)) {
        if (verbose)
            out << " ( List attributes starts )\n";
        // The elements start with an empty path, so each is printed under its own name without the
        // list's name in front.
        for (int i = 0; i < list->numAttributes(); ++i)
            printAttribute(out, prefix, list->getAttribute(static_cast<std::uint32_t>(i)), verbose, "");
        return;
    }
    if (auto* group = as<ZdiStructAttribute>(attribute)) {
        prefix += ".";
        if (verbose)
            out << " *";
        else
            out << path << "= JA";
        out << "\n";
        for (int i = 0; i < group->numAttributes(); ++i)
            printAttribute(out, prefix, group->getAttribute(static_cast<std::uint32_t>(i)), verbose, path);
        // Undoes the dot added above. The caller goes on using the same string, so leaving it out
        // would indent all following attributes one level too deep.
        prefix.pop_back();
        return;
    }
    if (!verbose)
        out << path;
    out << separator;
    // A boolean is written as 1 or 0. A type not covered by this chain prints its class name and a
    // note, so the attribute does not vanish from the dump.
    if (auto* value = as<ZdiBoolAttribute>(attribute))
        out << (value->getValue() ? 1 : 0);
    else if (auto* value = as<ZdiCharAttribute>(attribute))
        out << value->getValue();
    else if (auto* value = as<ZdiIntegerAttribute>(attribute)) {
        out << value->getValue();
        if (theme)
            out << "\nTEMA" << separator << value->getValue();
    } else if (auto* value = as<ZdiRealAttribute>(attribute))
        out << real(value->getValue());
    else if (auto* value = as<ZdiStringAttribute>(attribute))
        out << value->getValue();
    else if (auto* value = as<ZdiCodeListAttribute>(attribute))
        out << value->getValue();
    else if (auto* value = as<ZdiDateAttribute>(attribute))
        out << value->getValue();
    else if (auto* value = as<ZdiDateTimeAttribute>(attribute))
        out << value->getValue();
    else if (auto* value = as<ZdiInteger64Attribute>(attribute))
        out << value->getValue();
    else
        out << attribute->type_str() << " not implemented !";
    out << "\n";
}

// Curves in a path or a boundary are printed as references, not as coordinates. A complex surface
// calls back into this method, first for its exterior and then for each interior, so holes follow
// the outline. A null geometry prints nothing.
void DRGdmDebug::printSpatial(std::ostream& out, ZdiSpatialPropertyObject* spatial)
{
    if (spatial == nullptr)
        return;
    if (auto* point = as<ZdiSinglePoint>(spatial)) {
        // Byte D8 is Ø in Latin-1, so the heading is in that encoding; wide converts it for the
        // debugger output.
        out << "..N\xD8(H)\n";
        printShape(out, point->getPosition());
    } else if (auto* segment = as<ZdiCurveSegment>(spatial)) {
        out << "..N\xD8(H)\n";
        printShape(out, segment->getShape());
    } else if (auto* path = as<ZdiPath>(spatial)) {
        out << "..Path\n";
        printReferences(out, path);
    } else if (auto* complex = as<ZdiComplexSurface>(spatial)) {
        out << "..ComplexSurface\n";
        printSpatial(out, complex->getExterior());
        for (int i = 0; i < complex->numInteriors(); ++i)
            printSpatial(out, complex->getInterior(static_cast<std::uint32_t>(i)));
    } else if (auto* surface = as<ZdiGeometrySurface>(spatial)) {
        out << "..GeometrySurface\n..N\xD8(H)\n";
        printShape(out, surface->getShape());
    } else if (auto* boundary = as<ZdiBoundary>(spatial)) {
        out << "..Boundary\n..Ref\n";
        printReferences(out, boundary);
        out << "\n";
    } else {
        out << spatial->type_str() << " er ikke implementert.\n";
    }
}

// Compound shapes are taken apart by recursion until positions are reached, and each position
// becomes one line. An arc shows only its start and end and a circle only its center, so the dump
// is not enough to rebuild either.
void DRGdmDebug::printShape(std::ostream& out, ZdiShape* shape)
{
    if (shape == nullptr)
        return;
    if (auto* line = as<ZdiPolyline>(shape)) {
        for (int i = 0; i < line->numPositions(); ++i)
            printShape(out, line->getPosition(static_cast<std::uint32_t>(i)));
    } else if (auto* arc = as<ZdiArc>(shape)) {
        printShape(out, arc->getStartPosition());
        printShape(out, arc->getEndPosition());
    } else if (auto* polygon = as<ZdiPolygon>(shape)) {
        printShape(out, polygon->getBoundary());
    } else if (auto* box = as<ZdiRectangle>(shape)) {
        // The corners run round the rectangle from the lower left, and the first one is not
        // repeated at the end.
        printShape(out, box->getLowerLeft());
        printShape(out, box->getLowerRight());
        printShape(out, box->getUpperRight());
        printShape(out, box->getUpperLeft());
    } else if (auto* circle = as<ZdiCircle>(shape)) {
        printShape(out, circle->getCenter());
    } else if (auto* p = as<ZdiPosition2D>(shape)) {
        // Y is written before X, here and in the other position branches.
        out << real(p->getY()) << " " << real(p->getX()) << "\n";
    } else if (auto* p = as<ZdiPosition3D>(shape)) {
        out << real(p->getY()) << " " << real(p->getX()) << " " << real(p->getZ()) << "\n";
    } else if (drgdm::isPositionWithAttributes(shape)) {
        // The same shape is tried as both kinds, and whether two is null decides which one is read
        // below. isPositionWithAttributes must therefore accept no third kind, since three is then
        // used without a test.
        auto* two = as<ZdiPosition2DWAttributes>(shape);
        auto* three = as<ZdiPosition3DWAttributes>(shape);
        const ZdiPosition* p = drgdm::asPosition(shape);
        out << real(p->getY()) << " " << real(p->getX()) << " ";
        if (three != nullptr)
            out << real(three->getZ()) << " ";
        // Attributes on a position start with three dots, one more than those of a feature or
        // geometry.
        std::string prefix = "...";
        const int n = two != nullptr ? two->numAttributes() : three->numAttributes();
        for (int i = 0; i < n; ++i)
            printAttribute(out, prefix,
                           two != nullptr ? two->getAttribute(static_cast<std::uint32_t>(i))
                                          : three->getAttribute(static_cast<std::uint32_t>(i)),
                           true, "");
        const ZdiKP* kp = two != nullptr ? two->getKP() : three->getKP();
        // The code needs no line end of its own, because the position's line end follows directly.
        if (kp != nullptr)
            out << "...KP " << kp->getCode();
        out << "\n";
    }
}

// Walks the predicate tree depth first. indentation is shared by all levels, so a level that adds
// to it has to take the same amount off again. A null predicate prints a marker, which keeps a gap
// in the tree visible.
void DRGdmDebug::printPredicate(std::ostream& out, ZdiPredicate* predicate, std::string& indentation)
{
    if (predicate == nullptr) {
        out << indentation << "<NULL>";
        return;
    }
    if (auto* expression = as<ZdiBooleanExpression>(predicate)) {
        out << indentation << "(\n";
        indentation += "  ";
        // A negation has one operand, so only the first is read.
        if (expression->getValue() == NOT) {
            out << indentation << "!";
            printPredicate(out, expression->getFirst(), indentation);
        } else {
            printPredicate(out, expression->getFirst(), indentation);
            out << indentation << (expression->getValue() == AND ? "&&" : "||") << "\n";
            printPredicate(out, expression->getSecond(), indentation);
        }
        // Takes off the two spaces added above, before the closing bracket, so that it lines up
        // with the opening one.
        indentation.resize(indentation.size() - 2);
        out << "\n" << indentation << ")\n";
    } else if (auto* comparison = as<ZdiComparison>(predicate)) {
        // The comparison's value is the index into this table, so the order must follow the
        // numbering of the operators: 0 prints " == " and 5 prints " != ".
        static const char* const operators[] = {" == ", " > ", " <= ", " < ", " >= ", " != "};
        printPredicate(out, comparison->getValue1(), indentation);
        const int op = comparison->getValue();
        // A value outside 0 to 5 prints no operator, only the two operands.
        if (op >= 0 && op < 6)
            out << operators[op];
        printPredicate(out, comparison->getValue2(), indentation);
    } else if (auto* value = as<ZdiQueryValue>(predicate)) {
        ZdiAttribute* attribute = value->getAttribute();
        const ZdiAttributeType* type = attribute != nullptr ? attribute->getAttributeType() : nullptr;
        // A missing attribute or type shows as a placeholder, so the rest of the expression can
        // still be read.
        out << (type != nullptr ? type->getZOZOName() : std::string("<AttributeType Missing>")) << "(";
        if (auto* c = as<ZdiCharAttribute>(attribute))
            out << c->getValue() << ")\n";
        else if (auto* i = as<ZdiIntegerAttribute>(attribute))
            out << i->getValue() << ")\n";
        else if (auto* s = as<ZdiStringAttribute>(attribute))
            out << s->getValue() << ")\n";
        else if (auto* code = as<ZdiCodeListAttribute>(attribute))
            out << code->getValue() << ")\n";
        else
            out << (attribute != nullptr ? attribute->type_str() : std::string()) << " not implemented )\n";
    } else if (auto* accessor = as<ZdiQueryAttributeType>(predicate)) {
        // Written as feature type, '$' and attribute name, with a placeholder for whichever half
        // is null.
        out << indentation
            << (accessor->getSource() != nullptr ? accessor->getSource()->getName()
                                                 : std::string("<FeatureType Missing>"))
            << "$"
            << (accessor->getAttributeType() != nullptr ? accessor->getAttributeType()->getZOZOName()
                                                        : std::string("<AttributeType Missing>"));
    }
}

// Adds one entry per geometry of a feature, in order; any other object adds none. The list is
// appended to, so showSvgMap can call this for each member of a set.
void DRGdmDebug::collectSvgGeometries(ZdiGeoObject* object, std::vector<DRGdmSvgGeometry>& list)
{
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr)
        return;
    DRGdmBoost densified(true);
    for (int i = 0; i < feature->numSpatials(); ++i) {
        ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(i));
        if (auto* point = as<ZdiSinglePoint>(spatial)) {
            const ZdiPosition* p = point->getPosition();
            // A point without a position still adds an entry, a default-constructed one.
            list.emplace_back(p != nullptr ? BoostPosition(point, p) : BoostPosition());
        } else if (is<ZdiComplexSurface>(spatial)) {
            BoostPolygon polygon;
            densified.featureToBoostPolygon(feature, spatial, polygon);
            list.emplace_back(std::move(polygon));
        } else {
            // Everything that is neither a point nor a complex surface is drawn as a line through
            // its points, so a simple surface appears as an outline without fill. A null geometry
            // becomes an empty line.
            BoostRing points;
            if (spatial != nullptr)
                DRGDM::spatialToBoostRings(&densified, feature, spatial, points, false);
            list.emplace_back(SvgLine(points.begin(), points.end()));
        }
    }
}

void DRGdmDebug::writeSvgMap(std::ostream& out, const std::vector<DRGdmSvgGeometry>& geometries)
{
    // The mapper scales the extent into the drawing; an extent without width or height
    // (one point, or nothing) is given some, so that the scale stays finite.
    bg::model::box<BoostPosition> extent;
    // The box starts inverted, with its minimum above its maximum, so the first geometry sets it
    // fully. If it is still inverted after the loop, there was nothing to measure.
    bg::assign_inverse(extent);
    for (const DRGdmSvgGeometry& g : geometries)
        std::visit(
            [&](const auto& geometry) {
                // An empty geometry has no usable envelope and must not widen the extent.
                if (!bg::is_empty(geometry))
                    bg::expand(extent, bg::return_envelope<bg::model::box<BoostPosition>>(geometry));
            },
            g);
    if (extent.min_corner().x > extent.max_corner().x)
        extent = {BoostPosition(nullptr, 0.0, 0.0), BoostPosition(nullptr, 1.0, 1.0)};
    const double width = extent.max_corner().x - extent.min_corner().x;
    const double height = extent.max_corner().y - extent.min_corner().y;
    const double pad = std::max(width, height) > 0.0 ? 0.5 * std::max(width, height) : 1.0;
    if (width == 0.0) {
        extent.min_corner().x -= pad;
        extent.max_corner().x += pad;
    }
    if (height == 0.0) {
        extent.min_corner().y -= pad;
        extent.max_corner().y += pad;
    }
    // The mapper writes the closing tags in its destructor, so the document is complete only when
    // this method has returned.
    bg::svg_mapper<BoostPosition> mapper(out, 1000, 1000, "width=\"100%\" height=\"100%\"");
    // The extent has to be added before anything is mapped, because the first map call fixes the
    // scale.
    mapper.add(extent);
    // An empty drawing still gets its document head (from the first map call).
    if (geometries.empty())
        mapper.map(SvgLine(), lineStyle);
    for (const DRGdmSvgGeometry& g : geometries) {
        if (const auto* point = std::get_if<BoostPosition>(&g))
            mapper.map(*point, pointStyle, 5);
        else if (const auto* line = std::get_if<SvgLine>(&g))
            mapper.map(*line, lineStyle);
        else
            mapper.map(std::get<BoostPolygon>(g), polygonStyle);
    }
}

// Returns the path of the written file, also when no viewer could be started. An empty path means
// that the folder or the file could not be made, and the user has then been notified.
std::filesystem::path DRGdmDebug::showSvgMap(ZdiGeoObject* object)
{
    std::vector<DRGdmSvgGeometry> geometries;
    if (auto* set = as<ZdiGeodataSet>(object))
        for (int i = 0; i < set->numComposites(); ++i)
            collectSvgGeometries(set->getComposite(static_cast<std::uint32_t>(i)), geometries);
    else
        collectSvgGeometries(object, geometries);

    // A folder of our own: a fixed name in the shared temporary folder could be another
    // user's file or a link to one.
    std::filesystem::path file;
    try {
        // Failure to make the folder arrives as an exception, and it is turned into a notification
        // here so that a debugging aid does not stop its caller.
        file = plat::makeTempFolder("DRGdmDebug-") / "my_map.svg";
    } catch (const std::system_error& error) {
        tell(plat::NotifyKind::Warning, std::string("Kan ikke lage mappe for SVG-kart: ") + error.what());
        return {};
    }
    {
        // The inner block closes the file before a viewer is asked to open it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // SVG needs a point as decimal sign, which a global locale could otherwise replace.
        out.imbue(std::locale::classic());
        writeSvgMap(out, geometries);
        // Errors may show only when buffered data is written out, so the flush has to come before
        // the test of the stream.
        out.flush();
        if (!out) {
            tell(plat::NotifyKind::Warning, "Kan ikke skrive SVG-kart: " + file.string());
            return {};
        }
    }
    // The desktop's viewer, started without a shell; without a display the path is told.
    if (displayPresent() && plat::openWithDesktop(file))
        return file;
    tell(plat::NotifyKind::Info, "SVG-kart: " + file.string());
    return file;
}
