// Texts of text features: reading the text with its start and direction positions from
// its three layouts (STRENG, TEKST, EDIT-TEKST), writing it, and moving it.
#include "DRGdmAttribute.h"
#include "DRGdmType.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "DRGdmFormat.h"
#include "DRGdmCalculate.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "DRGdmModel.h"
#include "DRGdmNames.h"
#include "DRGdmZozoNames.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"

using drgdm::as;
using drgdm::is;

namespace {

// There are 400 gon in a full circle, so this is 200 divided by pi. Dividing a gon value by it
// gives radians, and multiplying radians by it gives gon.
constexpr double gonPerRadian = 63.66197723675813;

// The real value of an attribute of exactly that class.
bool realOf(ZdiAttribute* attribute, double& value)
{
    // On failure the output is left untouched. readText relies on this: a missing or non-real
    // component leaves the coordinate it was already given.
    if (auto* real = as<ZdiRealAttribute>(attribute)) {
        value = real->getValue();
        return true;
    }
    return false;
}

ZdiStringAttribute* stringOf(ZdiAttribute* attribute)
{
    // The dynamic cast also accepts classes derived from the string attribute, and a null input
    // gives null back, so lookup results can be passed in unchecked.
    return dynamic_cast<ZdiStringAttribute*>(attribute);
}

// A shift written as text: its leading number, 0 when there is none or it is out of
// range.
double leadingReal(const std::string& text)
{
    // std::from_chars skips no whitespace and rejects a leading plus, so both are stepped over by
    // hand. The text " +1.25 m" gives 1.25, because parsing stops at the first character that does
    // not belong to the number.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0.0;
    const auto result =
        std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    // from_chars also accepts the words for infinity and not-a-number, hence the finite check. An
    // infinite shift would otherwise reach the distance arithmetic in readText.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

// Shifts x and y in place and leaves any height alone. Neither pointer is checked, so callers must
// pass non-null positions.
void moveBy(ZdiPosition* position, const ZdiPosition* offset)
{
    position->setX(position->getX() + offset->getX());
    position->setY(position->getY() + offset->getY());
}

} // namespace

bool DRGdmAttribute::hasText(ZdiBase* object, int index)
{
    // A negative index is refused before any lookup. After that, one of the three layouts being
    // present is enough; neither its type nor its content is examined.
    if (object == nullptr || index < 0)
        return false;
    return getAttribute(object, "STRENG", index) != nullptr ||
           getAttribute(object, "TEKST", index) != nullptr ||
           getAttribute(object, "EDIT-TEKST", index) != nullptr;
}

// Tries the plain, struct and edit layouts in that order and stops at the first that yields a
// string. The positions are in-out: getText fills them from the geometry first, and a layout
// overwrites just the parts it has values for. False means that no layout held a string.
bool DRGdmAttribute::readText(ZdiBase* object, std::string& text, ZdiPosition* start,
                              ZdiPosition* end, bool& followsLine, int index)
{
    // The plain layout.
    ZdiAttribute* plain = findAttributeIn(object, "STRENG", 0);
    // For a list, the index selects an element. An index out of range leaves the list itself in
    // plain, which fails the string test below, so the search goes on to the other layouts.
    if (auto* list = as<ZdiListAttribute>(plain)) {
        if (index >= 0 && index < list->numAttributes())
            plain = list->getAttribute(static_cast<std::uint32_t>(index));
    } else if (plain != nullptr && index >= 1) {
        plain = findAttributeIn(object, "STRENG", index);
    }
    if (auto* value = as<ZdiStringAttribute>(plain)) {
        text = value->getValue();
        auto* feature = as<ZdiFeature>(object);
        // Text without a feature, or without both output positions, needs no placing. The string
        // is already set, so this still counts as success.
        if (feature == nullptr || start == nullptr || end == nullptr)
            return true;
        ZdiAttribute* shiftAttribute = findAttributeIn(object, "TSKYV", 0);
        if (shiftAttribute == nullptr)
            return true;
        // The shift may be stored as a real or as text. Any other kind, or text without a leading
        // number, counts as 0.
        double shift = 0.0;
        if (!realOf(shiftAttribute, shift)) {
            if (auto* shiftText = as<ZdiStringAttribute>(shiftAttribute))
                shift = leadingReal(shiftText->getValue());
        }
        // A shift applies to a polyline with at least three positions. For anything shorter the
        // positions passed in stay as they are.
        auto* line = as<ZdiPolyline>(DRGDM::getShape(feature->getSpatial(0), 0));
        if (line == nullptr || line->numPositions() <= 2)
            return true;
        // The shift is counted from position 1, so the length of the first segment is added to it.
        // With positions 0 and 1 lying 10 apart and a shift of 5, the piece requested runs from 10
        // to 15, and its end point becomes the text position.
        const ZdiPosition* p0 = line->getPosition(0);
        const ZdiPosition* p1 = line->getPosition(1);
        double d01 = 0.0;
        if (p0 != nullptr && p1 != nullptr)
            d01 = std::hypot(p1->getX() - p0->getX(), p1->getY() - p0->getY());
        ZdiPolyline piece;
        if (DRGdmCalculate().generateNewline(line, d01, d01 + shift, &piece) &&
            piece.getEndPosition() != nullptr) {
            // Start and end receive the same point, so this branch gives a place but no separate
            // direction. If no piece can be made, both keep their earlier values.
            start->setX(piece.getEndPosition()->getX());
            start->setY(piece.getEndPosition()->getY());
            end->setX(start->getX());
            end->setY(start->getY());
        }
        return true;
    }

    // The text struct.
    if (ZdiStringAttribute* value = stringOf(findAttributeIn(object, "TEKST$STRENG", index))) {
        text = value->getValue();
        double v = 0.0;
        if (start != nullptr) {
            // Each coordinate is replaced on its own. A struct that holds just one of them keeps
            // the other from the geometry. North goes to y and east to x throughout.
            if (realOf(findAttributeIn(object, "TEKST$START-NORD", index), v))
                start->setY(v);
            if (realOf(findAttributeIn(object, (std::string("TEKST$") + drgdm::names::startOst).c_str(), index), v))
                start->setX(v);
        }
        if (end != nullptr) {
            if (realOf(findAttributeIn(object, "TEKST$RETNING-NORD", index), v))
                end->setY(v);
            if (realOf(findAttributeIn(object, (std::string("TEKST$") + drgdm::names::retningOst).c_str(), index), v))
                end->setX(v);
        }
        // A stored flag overrides what getText concluded from the geometry: 1 means true and any
        // other integer false. Without the flag that conclusion stands.
        if (auto* flag = as<ZdiIntegerAttribute>(findAttributeIn(
                object, (std::string("TEKST$") + drgdm::names::folgerLinje).c_str(), index)))
            followsLine = flag->getValue() == 1;
        return true;
    }

    // The edit text.
    ZdiStringAttribute* value = stringOf(findAttributeIn(object, "EDIT-TEKST$STRENG", index));
    if (value == nullptr)
        return false;
    text = value->getValue();
    if (start != nullptr) {
        // The edit layout stores offsets, not coordinates. The base is the feature's own
        // coordinate when it can be read, otherwise the start passed in. It is kept in separate
        // variables because start is overwritten one coordinate at a time below.
        double baseX = start->getX();
        double baseY = start->getY();
        if (auto* feature = as<ZdiFeature>(object)) {
            double north = 0.0;
            double east = 0.0;
            double height = 0.0;
            if (DRGDM::getCoordinates(0, feature, north, east, height)) {
                baseX = east;
                baseY = north;
            }
        }
        double v = 0.0;
        if (realOf(findAttributeIn(object, (std::string("EDIT-TEKST$") + drgdm::names::flyttO).c_str(), index), v))
            start->setX(baseX + v);
        if (realOf(findAttributeIn(object, "EDIT-TEKST$FLYTT-N", index), v))
            start->setY(baseY + v);
        // The angle is stored in gon, and end is placed one unit from start in that direction. A
        // value of 0 gives a = pi/2 and an end at (x + 1, y); 100 gives a = 0 and an end at (x, y
        // + 1). Start must already have been shifted here, since end is built from it.
        if (end != nullptr && realOf(findAttributeIn(object, "EDIT-TEKST$DREI", index), v)) {
            const double a = (100.0 - v) / gonPerRadian;
            end->setX(start->getX() + std::sin(a));
            end->setY(start->getY() + std::cos(a));
        }
    }
    return true;
}

// Seeds the positions from the geometry, then lets readText refine them from the attributes. A
// spatial object that is neither a feature nor a position gets no seed, so there the caller's own
// values remain unless a layout replaces them.
bool DRGdmAttribute::getText(ZdiBase* object, std::string& text, ZdiPosition* start,
                             ZdiPosition* end, bool& followsLine, int index)
{
    followsLine = false;
    if (object == nullptr)
        return false;
    if (auto* feature = as<ZdiFeature>(object)) {
        // The loop does not stop at the first hit: when several spatials supply positions, the
        // last one wins.
        for (int i = 0; i < feature->numSpatials(); ++i) {
            ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(i));
            if (auto* point = as<ZdiSinglePoint>(spatial)) {
                if (ZdiPosition* p = point->getPosition()) {
                    // A point has no direction, so both outputs get the same coordinate. Either
                    // output may be null.
                    for (ZdiPosition* out : {start, end}) {
                        if (out != nullptr) {
                            out->setX(p->getX());
                            out->setY(p->getY());
                        }
                    }
                }
            } else if (auto* segment = as<ZdiCurveSegment>(spatial)) {
                auto* line = as<ZdiPolyline>(segment->getShape());
                if (line == nullptr)
                    continue;
                const int n = line->numPositions();
                // A polyline with fewer than two positions has no start, and the whole call fails
                // before any attribute is read.
                if (n < 2)
                    return false;
                // A text line of up to three positions holds reference, start and direction. More
                // than three means that the text runs along the line.
                if (n > 3 && drgdm::spatialTypeName(segment) == "TEKST")
                    followsLine = true;
                const ZdiPosition* p1 = line->getPosition(1);
                // With just two positions there is no direction point, so end falls back to the
                // start position.
                const ZdiPosition* p2 = n > 2 ? line->getPosition(2) : p1;
                if (start != nullptr && p1 != nullptr) {
                    start->setX(p1->getX());
                    start->setY(p1->getY());
                }
                if (end != nullptr && p2 != nullptr) {
                    end->setX(p2->getX());
                    end->setY(p2->getY());
                }
            }
        }
        return readText(object, text, start, end, followsLine, index);
    }
    if (drgdm::isPositionWithAttributes(object)) {
        auto* p = static_cast<ZdiPosition*>(object);
        for (ZdiPosition* out : {start, end}) {
            if (out != nullptr) {
                out->setX(p->getX());
                out->setY(p->getY());
            }
        }
        return readText(object, text, start, end, followsLine, index);
    }
    if (drgdm::isSpatialKind(object))
        return readText(object, text, start, end, followsLine, index);
    return false;
}

// Writes the layout that readText decodes last: the string, the offset from the reference point,
// and the angle. If start is null or no reference point can be found, just the string is stored
// and the result is still true.
bool DRGdmAttribute::storeEditText(ZdiBase* object, const std::string& text, ZdiPosition* start,
                                   ZdiPosition* end, int index, ZdiConflictSet* conflicts)
{
    setAttributeValue(object, nullptr, "EDIT-TEKST$STRENG", new ZdiStringAttribute("", nullptr, text),
                      index, conflicts);
    double x = 0.0;
    double y = 0.0;
    if (start != nullptr && getTextReferencePoint(drgdm::asGeoObject(object), x, y)) {
        // Offsets are start minus reference. With a reference of (100, 200) and a start of (103,
        // 204), 4 is stored for north and 3 for the other axis.
        setAttributeValue(object, nullptr, "EDIT-TEKST$FLYTT-N",
                          new ZdiRealAttribute("", nullptr, start->getY() - y), index, conflicts);
        setAttributeValue(object, nullptr, (std::string("EDIT-TEKST$") + drgdm::names::flyttO).c_str(),
                          new ZdiRealAttribute("", nullptr, start->getX() - x), index, conflicts);
        // Inverse of the angle formula in readText. A bearing of pi/2 radians, pointing along x,
        // is 100 gon and is stored as 0.
        const double turn =
            end != nullptr ? 100.0 - DRGdmCalculate().getBearing(start, end) * gonPerRadian : 100.0;
        setAttributeValue(object, nullptr, "EDIT-TEKST$DREI", new ZdiRealAttribute("", nullptr, turn), 0,
                          conflicts);
    }
    return true;
}

// An existing attribute decides the layout, tried as plain, edit, then struct. Failing that, the
// object's type decides between plain and edit. False leaves the struct layout to setText. The
// flag foundPlain is raised but never cleared here, so the caller must set it to false first.
bool DRGdmAttribute::setTextAttribute(ZdiBase* object, const std::string& text, bool& foundPlain,
                                      ZdiPosition* start, ZdiPosition* end, int followsLine,
                                      int index, ZdiConflictSet* conflicts)
{
    // A local set stands in when the caller passes none, so the calls below share one non-null
    // set.
    ZdiConflictSet own;
    if (conflicts == nullptr)
        conflicts = &own;
    if (ZdiAttribute* plain = getAttribute(object, "STRENG", 0, conflicts)) {
        if (auto* value = stringOf(plain))
            value->setValue(text);
        else if (is<ZdiListAttribute>(plain))
            setAttributeValue(object, nullptr, "STRENG#STRENG", new ZdiStringAttribute("", nullptr, text),
                              index, conflicts);
        foundPlain = true;
        return true;
    }
    if (getAttribute(object, "EDIT-TEKST", 0, conflicts) != nullptr)
        return storeEditText(object, text, start, end, index, conflicts);
    if (getAttribute(object, "TEKST", 0, conflicts) != nullptr) {
        auto store = [&](const std::string& path, ZdiAttribute* value) {
            setAttributeValue(object, nullptr, path.c_str(), value, index, conflicts);
        };
        // Empty text does not overwrite a stored string, and a null position leaves its stored
        // coordinates alone. The line flag, in contrast, is written every time.
        if (!text.empty())
            store("TEKST#TEKST$STRENG", new ZdiStringAttribute("", nullptr, text));
        if (start != nullptr) {
            store("TEKST#TEKST$START-NORD", new ZdiRealAttribute("", nullptr, start->getY()));
            store(std::string("TEKST#TEKST$") + drgdm::names::startOst,
                  new ZdiRealAttribute("", nullptr, start->getX()));
        }
        if (end != nullptr) {
            store("TEKST#TEKST$RETNING-NORD", new ZdiRealAttribute("", nullptr, end->getY()));
            store(std::string("TEKST#TEKST$") + drgdm::names::retningOst,
                  new ZdiRealAttribute("", nullptr, end->getX()));
        }
        store(std::string("TEKST#TEKST$") + drgdm::names::folgerLinje,
              new ZdiIntegerAttribute("", nullptr, followsLine));
        return true;
    }
    if (drgdm::asSpatialObject(object) != nullptr) {
        ZdiSpatialObjectType* type = drgdm::asSpatialObject(object)->getSpatialObjectType();
        auto* featureType = as<ZdiFeatureType>(type);
        if (ZdiAttributeType* stringType = DRGdmType().findAttributeType(featureType, "STRENG", nullptr)) {
            // When the type declares a list, the value has to go to an element, so the path names
            // the list and then its member.
            const char* path = is<ZdiListAttributeType>(stringType) ? "STRENG#STRENG" : "STRENG";
            setAttributeValue(object, nullptr, path, new ZdiStringAttribute("", nullptr, text), index,
                              conflicts);
            return true;
        }
        if (DRGdmType().findAttributeType(featureType, "EDIT-TEKST", nullptr) != nullptr)
            return storeEditText(object, text, start, end, index, conflicts);
    }
    return false;
}

// Updates both attributes and geometry. The geometry loop runs whether or not setTextAttribute
// managed to store the text; if it did not, the text is stored after the loop.
bool DRGdmAttribute::setText(ZdiBase* object, const std::string& text, ZdiPosition* start,
                             ZdiPosition* end, bool followsLine, int index)
{
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr)
        return false;
    ZdiConflictSet own;
    bool foundPlain = false;
    const bool written =
        setTextAttribute(feature, text, foundPlain, start, end, followsLine ? 1 : 0, index, &own);

    for (int i = 0; i < feature->numSpatials(); ++i) {
        ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(i));
        // The loop ends at the first spatial that is not of the text type, so text geometry placed
        // behind another kind is not reached.
        if (spatial == nullptr || drgdm::spatialTypeName(spatial) != "TEKST" ||
            spatial->getSpatialObjectType() == nullptr)
            break;
        if (auto* point = as<ZdiSinglePoint>(spatial)) {
            ZdiPosition* p = point->getPosition();
            if (p == nullptr)
                break;
            auto differs = [p](const ZdiPosition* q) {
                return q != nullptr && (q->getX() != p->getX() || q->getY() != p->getY());
            };
            // The point stays a point while the given positions coincide with it, since a line
            // would add nothing. A null position counts as not different.
            if (!differs(start) && !differs(end))
                continue;
            // The point becomes position 0 of a new line. The steps below then add start and
            // direction: a point (10, 20) with start (12, 20) and end (15, 20) gives the line (10,
            // 20), (12, 20), (15, 20).
            auto* line = new ZdiPolyline();
            line->appendPosition(drgdm::clonePosition(p));
            auto* curve = new ZdiCurveSegment(point->getSpatialObjectType(),
                                              point->getSpatialReferenceSystem(), line);
            feature->setSpatial(static_cast<std::uint32_t>(i), curve);
            spatial = curve;
        }
        auto* segment = as<ZdiCurveSegment>(spatial);
        if (segment == nullptr)
            continue;
        auto* line = as<ZdiPolyline>(segment->getShape());
        if (line == nullptr)
            break;
        // Text that follows a line must not alter the line's shape, so its place is expressed as a
        // shift along it, and just for text in a plain attribute.
        if (line->numPositions() > 3) {
            if (!foundPlain)
                break;
            const double d = DRGdmCalculate().computeDistanceAlongLine(line, start, 1, &own);
            // A distance of 0.02 or less counts as no shift. The attribute is then removed, and
            // readText takes its absence to mean that the positions from the geometry stand.
            if (d > 0.02)
                setAttributeFromText(feature, "TSKYV", drgdm::fixed(d, 6).c_str(), 0, &own);
            else
                deleteAttributeOfObject(feature, "TSKYV", 0);
            break;
        }
        if (line->numPositions() == 0)
            break;
        if (start != nullptr) {
            if (line->numPositions() == 1)
                line->appendPosition(drgdm::clonePosition(start));
            else
                line->setPosition(1, drgdm::clonePosition(start));
        } else {
            line->appendPosition(drgdm::clonePosition(line->getPosition(0)));
        }
        if (end != nullptr) {
            if (line->numPositions() == 2)
                line->appendPosition(drgdm::clonePosition(end));
            else
                line->setPosition(2, drgdm::clonePosition(end));
        } else {
            // Without an end the direction point is set one unit along x from position 0, so it
            // does not coincide with that position.
            ZdiPosition* east = drgdm::clonePosition(line->getPosition(0));
            east->setX(east->getX() + 1.0);
            line->appendPosition(east);
        }
        break;
    }

    if (written)
        return true;
    ZdiFeatureType* featureType = drgdm::featureTypeOf(feature);
    // Reached when setTextAttribute stored nothing. A declared plain string is tried again first,
    // and the struct layout is the last resort.
    if (ZdiAttributeType* stringType = DRGdmType().findAttributeType(featureType, "STRENG", nullptr)) {
        const char* path = is<ZdiListAttributeType>(stringType) ? "STRENG#STRENG" : "STRENG";
        setAttributeFromText(feature, path, text.c_str(), index, &own);
        return true;
    }
    auto store = [&](const std::string& path, ZdiAttribute* value) {
        setAttributeValue(feature, nullptr, path.c_str(), value, index, &own);
    };
    if (!text.empty())
        store("TEKST$STRENG", new ZdiStringAttribute("", nullptr, text));
    if (start != nullptr) {
        store("TEKST$START-NORD", new ZdiRealAttribute("", nullptr, start->getY()));
        store(std::string("TEKST$") + drgdm::names::startOst, new ZdiRealAttribute("", nullptr, start->getX()));
    }
    if (end != nullptr) {
        store("TEKST$RETNING-NORD", new ZdiRealAttribute("", nullptr, end->getY()));
        store(std::string("TEKST$") + drgdm::names::retningOst, new ZdiRealAttribute("", nullptr, end->getX()));
    }
    store(std::string("TEKST$") + drgdm::names::folgerLinje,
          new ZdiIntegerAttribute("", nullptr, followsLine ? 1 : 0));
    return true;
}

// Walks down through lists and structs to the real values and shifts those whose names are
// coordinates or offsets. The result tells whether a real value was reached, so strings and
// integers count as false.
bool DRGdmAttribute::moveText(ZdiAttribute* attribute, ZdiPosition* offset)
{
    if (attribute == nullptr || offset == nullptr)
        return false;
    const std::string name = getZOZOName(attribute);
    if (auto* list = as<ZdiListAttribute>(attribute)) {
        if (name != "TEKST")
            return false;
        bool any = false;
        // The recursive call stands to the left of the or. With the operands swapped,
        // short-circuiting would skip the remaining elements after the first success.
        for (int i = 0; i < list->numAttributes(); ++i)
            any = moveText(list->getAttribute(static_cast<std::uint32_t>(i)), offset) || any;
        return any;
    }
    if (auto* record = as<ZdiStructAttribute>(attribute)) {
        if (name != "TEKST" && name != "FLYTT")
            return false;
        bool any = false;
        for (int i = 0; i < record->numAttributes(); ++i)
            any = moveText(record->getAttribute(static_cast<std::uint32_t>(i)), offset) || any;
        return any;
    }
    if (auto* real = as<ZdiRealAttribute>(attribute)) {
        // Absolute coordinates and relative offsets are shifted alike: adding the same amount to
        // an offset moves the resulting position equally, as long as the reference point stays
        // put.
        if (name == "START-NORD" || name == "RETNING-NORD" || name == "FLYTT-N")
            real->setValue(real->getValue() + offset->getY());
        else if (name == drgdm::names::startOst || name == drgdm::names::retningOst ||
                 name == drgdm::names::flyttO)
            real->setValue(real->getValue() + offset->getX());
        return true;
    }
    return false;
}

// Spatials and positions have just their attributes moved. A feature has its text geometry moved
// as well, provided an attribute moved or its spatial property type is the text type.
bool DRGdmAttribute::moveText(ZdiBase* object, ZdiPosition* offset, bool alsoPoints)
{
    if (object == nullptr || offset == nullptr)
        return false;
    if (drgdm::isSpatialKind(object) || drgdm::isPositionWithAttributes(object)) {
        const drgdm::Holder holder = drgdm::Holder::of(object);
        bool result = false;
        // The search stops at the first attribute that reports success, so one text attribute is
        // moved per object.
        for (int i = 0; i < holder.size() && !result; ++i)
            result = moveText(holder.get(i), offset);
        return result;
    }
    if (auto* feature = as<ZdiFeature>(object)) {
        bool moved = false;
        for (int i = 0; i < feature->numAttributes() && !moved; ++i)
            moved = moveText(feature->getAttribute(static_cast<std::uint32_t>(i)), offset);
        if (moved || DRGdmType().getSpatialPropertyType(feature) == "TEKST")
            return moveTextPosition(feature, alsoPoints, offset);
        return false;
    }
    return false;
}

// Moves the start and direction positions of text geometry. With moveAll the reference position,
// and points of the accompanying geometry, move too; without it they stay behind as the anchor.
bool DRGdmAttribute::moveTextPosition(ZdiFeature* feature, bool moveAll, ZdiPosition* offset)
{
    if (feature == nullptr || offset == nullptr)
        return false;
    for (int i = 0; i < feature->numSpatials(); ++i) {
        ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(i));
        if (spatial == nullptr || spatial->getSpatialObjectType() == nullptr)
            continue;
        const std::string type = spatial->getSpatialObjectType()->getName();
        if (type == "PUNKT" || type == "FLATE") {
            if (moveAll) {
                if (auto* point = as<ZdiSinglePoint>(spatial)) {
                    if (point->getPosition() != nullptr)
                        moveBy(point->getPosition(), offset);
                }
            }
            continue;
        }
        // With moveAll, a type that is none of the three known ones ends the move with false;
        // without it the spatial is simply passed over.
        if (type != "TEKST") {
            if (moveAll)
                return false;
            continue;
        }
        // A point cannot hold a separate start, so it becomes a line of three equal positions that
        // the code below then pulls apart. Point (10, 20) with offset (2, 3) ends as (10, 20),
        // (12, 23), (13, 23), or with moveAll as (12, 23), (12, 23), (13, 23).
        if (auto* point = as<ZdiSinglePoint>(spatial)) {
            ZdiPosition* p = point->getPosition();
            auto* line = new ZdiPolyline();
            for (int k = 0; k < 3 && p != nullptr; ++k)
                line->appendPosition(drgdm::clonePosition(p));
            auto* curve = new ZdiCurveSegment(point->getSpatialObjectType(),
                                              point->getSpatialReferenceSystem(), line);
            feature->setSpatial(static_cast<std::uint32_t>(i), curve);
            spatial = curve;
            if (moveAll && line->numPositions() > 0)
                moveBy(line->getPosition(0), offset);
        }
        auto* segment = as<ZdiCurveSegment>(spatial);
        if (segment == nullptr)
            continue;
        auto* line = as<ZdiPolyline>(segment->getShape());
        if (line == nullptr)
            return true;
        const int n = line->numPositions();
        // The text follows this line, so its positions move together or not at all. Either way the
        // method returns here, and later spatials are not visited.
        if (n > 3) {
            if (moveAll) {
                for (int k = 0; k < n; ++k)
                    moveBy(line->getPosition(static_cast<std::uint32_t>(k)), offset);
            }
            return true;
        }
        if (n >= 2) {
            ZdiPosition* p1 = line->getPosition(1);
            moveBy(p1, offset);
            // The reference position is set onto the moved start rather than shifted by the
            // offset, so any gap between the two closes.
            if (moveAll) {
                line->getPosition(0)->setX(p1->getX());
                line->getPosition(0)->setY(p1->getY());
            }
            if (n == 3) {
                ZdiPosition* p2 = line->getPosition(2);
                moveBy(p2, offset);
                // Coinciding start and direction points would define no direction, so the latter
                // is pushed one unit along x.
                if (p2->getX() == p1->getX() && p2->getY() == p1->getY())
                    p2->setX(p2->getX() + 1.0);
            }
        }
    }
    return true;
}

// Finds the point that edit text offsets are measured from. Both outputs are written on success
// alone, so a false result leaves the caller's values unchanged.
bool DRGdmAttribute::getTextReferencePoint(ZdiGeoObject* object, double& x, double& y)
{
    if (object == nullptr)
        return false;
    ZdiGeoObject* point = object;
    if (auto* feature = as<ZdiFeature>(object)) {
        // A surface is represented by its first single point, and without one there is no
        // reference. Other objects supply their own coordinate.
        if (DRGdmIterateSpatial::isSurface(feature)) {
            point = nullptr;
            for (int i = 0; i < feature->numSpatials() && point == nullptr; ++i) {
                ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(i));
                if (spatial != nullptr && spatial->type_str() == "SinglePoint")
                    point = spatial;
            }
            if (point == nullptr)
                return false;
        }
    }
    double north = 0.0;
    double east = 0.0;
    double height = 0.0;
    if (!DRGDM::getCoordinates(0, point, north, east, height))
        return false;
    // The lookup delivers north before east, while x holds east and y north, so the order is
    // swapped here.
    x = east;
    y = north;
    return true;
}
