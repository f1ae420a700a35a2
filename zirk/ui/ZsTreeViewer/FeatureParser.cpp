/*
 * Renders a spatial object and its geometry as nested text items in a Qt tree. parseSpatial writes
 * a headline, chooses the contents by type code and calls itself for curves, surfaces, points and
 * meta objects. It hands shapes to parseShape, which passes positions with attributes on to
 * positionAttributes, and struct attributes go from there to structMembers. They share tree_ and
 * current_, the item under which add() puts the next line. Both parse methods leave current_ as
 * they found it, so a caller can go on adding siblings after a nested call.
 */
#include <QtWidgets/QTreeWidget>

#include <algorithm>

#include "TreeRenderers.h"
#include "TreeText.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiShape.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"

namespace ztv {

namespace {

// A polyline shows no more positions than this.
constexpr int maxPolylinePositions = 250;

// The control-point code and attributes of either kind of position.
struct PositionExtras {
    // Borrowed from the position, which must outlive this struct; null means that the position has
    // no code to show.
    const ZdiKP* kp = nullptr;
    int count = 0;
    // Must be called with the same kind of position that extrasOf was given, since it casts back
    // to that class without a check.
    const ZdiAttribute* (*get)(const ZdiPosition*, int) = nullptr;
};

// Both position classes offer the same accessors, but each has to be reached through its own type.
// The lambda captures nothing and so converts to a plain function pointer, which lets the caller
// use one struct for both kinds.
template <class P>
PositionExtras extrasOf(const P* position)
{
    PositionExtras extras;
    extras.kp = position->getKP();
    extras.count = position->numAttributes();
    extras.get = [](const ZdiPosition* p, int i) -> const ZdiAttribute* {
        return static_cast<const P*>(p)->getAttribute(static_cast<std::uint32_t>(i));
    };
    return extras;
}

// Prefers the type's name and id and falls back on the attribute's own name. With a type called
// Width and id 12 the text is "Attribute typename = Width <12>", followed by a blank if asked for.
// The fallback text ignores trailingBlank.
std::string typeName(const ZdiAttribute* attribute, bool trailingBlank)
{
    if (const ZdiAttributeType* type = attribute->getAttributeType())
        return format(trailingBlank ? "Attribute typename = %s <%lld> " : "Attribute typename = %s <%lld>",
                      type->getName().c_str(), static_cast<long long>(type->getPersistentID()));
    return format("Attribute name = %s", attribute->getName().c_str());
}

} // namespace

// Adds under current_ without moving it. Code that needs another parent calls addItem directly or
// sets current_ first.
QTreeWidgetItem* FeatureParser::add(const std::string& text)
{
    return addItem(*tree_, current_, text);
}

// The feature and the container only supply the id in braces at the end of the headline. The
// container wins: a curve in path 40 of feature 7 shows {40}, while the path itself, called
// without a container, shows {7}. With neither there are no braces.
void FeatureParser::parseSpatial(const ZdiSpatialPropertyObject* spatial, const ZdiFeature* feature,
                                 const ZdiSpatialObject* container)
{
    // Kept so that current_ can be put back at the end; the loops below depend on this when they
    // call this method for one child after another.
    QTreeWidgetItem* const entry = current_;
    // The ids are cast to long long to match %lld, as the 64-bit integer type differs between
    // platforms.
    std::string head = format("%s <%lld  %s> ", spatial->type_str().c_str(),
                              static_cast<long long>(spatial->getPersistentID()),
                              spatial->getUUIDAsString().c_str());
    if (const ZdiSpatialObjectType* type = spatial->getSpatialObjectType()) {
        head += format(" type: %s", type->type_str().c_str());
        head += format(" typename: %s <%lld>", type->getName().c_str(),
                       static_cast<long long>(type->getPersistentID()));
    } else {
        head += " (No typereg reference!)";
    }
    if (container != nullptr)
        head += format(" {%lld}", static_cast<long long>(container->getPersistentID()));
    else if (feature != nullptr)
        head += format(" {%lld}", static_cast<long long>(feature->getPersistentID()));

    QTreeWidgetItem* const spatialItem = add(head);
    current_ = spatialItem;
    // The parent of the meta objects and the reference system. It is the object's own item except
    // for paths and boundaries, where it moves on to the latest direction item.
    QTreeWidgetItem* anchor = spatialItem;

    // The static casts below are valid only because the code has been compared first. An object
    // with another code gets its headline, meta objects and reference system but no contents.
    const std::int64_t code = spatial->type_code();
    if (code == ZdiSinglePoint::classCode) {
        // A null position needs no test here, because parseShape writes a line for it.
        parseShape(static_cast<const ZdiSinglePoint*>(spatial)->getPosition(), spatial);
    } else if (code == ZdiCurveSegment::classCode) {
        if (const ZdiCurveShape* shape = static_cast<const ZdiCurveSegment*>(spatial)->getShape())
            parseShape(shape, spatial);
        else
            add(" no shape! ");
    } else if (code == ZdiPath::classCode || code == ZdiBoundary::classCode) {
        // Paths and boundaries are handled by one loop through two pointers, of which exactly one
        // is set. Each access has to choose by isPath, or it would go through the null one.
        const bool isPath = code == ZdiPath::classCode;
        const auto* path = isPath ? static_cast<const ZdiPath*>(spatial) : nullptr;
        const auto* boundary = isPath ? nullptr : static_cast<const ZdiBoundary*>(spatial);
        const int n = isPath ? path->numCurves() : boundary->numCurves();
        for (int i = 0; i < n; ++i) {
            const ZdiCurveDirection* direction = isPath ? path->getCurve(static_cast<std::uint32_t>(i))
                                                        : boundary->getCurve(static_cast<std::uint32_t>(i));
            // The count includes empty places, so a null direction is skipped and leaves anchor
            // where it was.
            if (direction == nullptr)
                continue;
            // Added to spatialItem and not through add(), because current_ still points at the
            // previous direction and the items would nest ever deeper.
            QTreeWidgetItem* item = addItem(*tree_, spatialItem,
                                            direction->isSigned() ? "Direction: IsSigned = true "
                                                                  : "Direction: IsSigned = false");
            // The curve parsed next hangs under its own direction.
            current_ = item;
            anchor = item;
            // A direction without a curve shows its direction item alone.
            if (const ZdiCurve* curve = direction->getCurve())
                parseSpatial(curve, feature, spatial);
        }
    } else if (code == ZdiComplexSurface::classCode) {
        // The exterior comes before the interiors and nothing in the text marks which is which.
        // All become children of the surface's item, since each call restores current_.
        const auto* surface = static_cast<const ZdiComplexSurface*>(spatial);
        // A surface without an exterior shows its interiors alone.
        if (const ZdiSimpleSurface* exterior = surface->getExterior())
            parseSpatial(exterior, feature, spatial);
        for (int i = 0; i < surface->numInteriors(); ++i)
            if (const ZdiSimpleSurface* interior = surface->getInterior(static_cast<std::uint32_t>(i)))
                parseSpatial(interior, feature, spatial);
    } else if (code == ZdiGeometrySurface::classCode) {
        parseShape(static_cast<const ZdiGeometrySurface*>(spatial)->getShape(), spatial);
    } else if (code == ZdiMultiPoint::classCode) {
        const auto* multi = static_cast<const ZdiMultiPoint*>(spatial);
        for (int i = 0; i < multi->numPoints(); ++i)
            if (const ZdiSinglePoint* point = multi->getPoint(static_cast<std::uint32_t>(i)))
                parseSpatial(point, feature, spatial);
    }

    const int metaCount = spatial->numMetaObjects();
    // Written even when there are none, as "MetaObjects(0)". The number is the full count, so it
    // can exceed the children shown when places are null.
    QTreeWidgetItem* metaItem = addItem(*tree_, anchor, format("MetaObjects(%d)", metaCount));
    for (int i = 0; i < metaCount; ++i) {
        const ZdiSpatialObject* meta = spatial->getMetaObject(static_cast<std::uint32_t>(i));
        if (meta == nullptr)
            continue;
        // Features are drawn by ShowFeature, which gets its parent as an argument, so current_
        // need not be moved for them.
        if (meta->type_code() == ZdiFeature::classCode) {
            ShowFeature(static_cast<const ZdiFeature*>(meta), *tree_, metaItem, true);
        } else if (const auto* property = dynamic_cast<const ZdiSpatialPropertyObject*>(meta)) {
            // The nested call adds under current_, so this has to point at the meta item first. It
            // gets no container, and its headline therefore shows the id of the feature, if there
            // is one.
            current_ = metaItem;
            parseSpatial(property, feature, nullptr);
            current_ = anchor;
        } else {
            addItem(*tree_, metaItem,
                    format("Support for object <%s> is not implemented!", meta->type_str().c_str()));
        }
    }

    if (const ZdiSpatialReferenceSystem* srs = spatial->getSpatialReferenceSystem()) {
        // Only a coordinate reference system has a coordsys value to show; another kind gets its
        // ref alone, and a missing system gets no line.
        if (const auto* crs = dynamic_cast<const ZdiCoordinateReferenceSystem*>(srs))
            addItem(*tree_, anchor,
                    format("%s ref:%d, coordsys:%d ", crs->type_str().c_str(), crs->getRef(), crs->getCoordsys()));
        else
            addItem(*tree_, anchor, format("%s ref:%d ", srs->type_str().c_str(), srs->getRef()));
    }
    current_ = entry;
}

// Writes one shape under current_, calling itself for the positions and boundaries inside it. A
// shape whose code matches no branch adds nothing.
void FeatureParser::parseShape(const ZdiShape* shape, const ZdiSpatialObject* owner)
{
    if (shape == nullptr) {
        // Also reached for a null position in a polyline or a missing corner of a rectangle, which
        // therefore leaves a visible line instead of a gap.
        add("No shape!");
        return;
    }
    QTreeWidgetItem* const entry = current_;
    const std::int64_t code = shape->type_code();
    const std::string name = shape->type_str();
    if (code == ZdiPolyline::classCode) {
        const auto* line = static_cast<const ZdiPolyline*>(shape);
        const int n = line->numPositions();
        // The heading gives the full count although the loop stops at the limit: a line of 1000
        // positions reads "(1000 points)" and has 250 children.
        current_ = add(format("  %s (%d points) ", name.c_str(), n));
        for (int i = 0; i < std::min(n, maxPolylinePositions); ++i)
            parseShape(line->getPosition(static_cast<std::uint32_t>(i)), owner);
        current_ = entry;
    } else if (code == ZdiArc::classCode) {
        const auto* arc = static_cast<const ZdiArc*>(shape);
        current_ = add(format("  %s", name.c_str()));
        add(arc->isMajor() ? "Major" : "Minor");
        add(format("  radius %.1f", arc->getRadius()));
        // Each missing position of an arc gets its own text, so these are tested here and not left
        // to the general line for null shapes.
        if (const ZdiPosition* p = arc->getStartPosition())
            parseShape(p, owner);
        else
            add("No startpoint!");
        if (const ZdiPosition* p = arc->getMidPosition())
            parseShape(p, owner);
        else
            add("No midpoint!");
        if (const ZdiPosition* p = arc->getEndPosition())
            parseShape(p, owner);
        else
            add("No endpoint!");
        current_ = entry;
    } else if (code == ZdiPolygon::classCode) {
        const auto* polygon = static_cast<const ZdiPolygon*>(shape);
        QTreeWidgetItem* polygonItem = add(format("  %s", name.c_str()));
        current_ = polygonItem;
        const int n = polygon->numPositions();
        // Without positions there is no "Positions" item, but the boundary below may still be
        // shown.
        if (n != 0) {
            QTreeWidgetItem* positions = add(format("Positions (%d)", n));
            for (int i = 0; i < n; ++i) {
                const ZdiPosition* p = polygon->getPosition(i);
                if (p == nullptr)
                    continue;
                // Positions without a height are shown with 0, so 1.5 and 2 give "1.50,2.00,
                // 0.00". Unlike a polyline, this list has no upper limit.
                const auto* p3 = dynamic_cast<const ZdiPosition3D*>(p);
                addItem(*tree_, positions,
                        format("%.2f,%.2f, %.2f", p->getX(), p->getY(), p3 != nullptr ? p3->getZ() : 0.0));
            }
        }
        if (const ZdiPolyline* boundary = polygon->getBoundary())
            parseShape(boundary, owner);
        current_ = entry;
    } else if (code == ZdiRectangle::classCode) {
        const auto* rectangle = static_cast<const ZdiRectangle*>(shape);
        current_ = add(format("  %s", name.c_str()));
        // The corners run around the rectangle from the lower left, so neighbouring lines in the
        // tree are neighbouring corners.
        parseShape(rectangle->getLowerLeft(), owner);
        parseShape(rectangle->getLowerRight(), owner);
        parseShape(rectangle->getUpperRight(), owner);
        parseShape(rectangle->getUpperLeft(), owner);
        current_ = entry;
    } else if (code == ZdiPosition2D::classCode) {
        const auto* p = static_cast<const ZdiPosition*>(shape);
        add(format("%s : %.1f, %.1f", name.c_str(), p->getX(), p->getY()));
    } else if (code == ZdiPosition3D::classCode) {
        const auto* p = static_cast<const ZdiPosition3D*>(shape);
        add(format("%s : %.1f, %.1f, %.1f ", name.c_str(), p->getX(), p->getY(), p->getZ()));
    } else if (code == ZdiPosition3DWAttributes::classCode) {
        const auto* p = static_cast<const ZdiPosition3DWAttributes*>(shape);
        QTreeWidgetItem* item = add(format("%s : %.1f, %.1f, %.1f ", name.c_str(), p->getX(), p->getY(), p->getZ()));
        // The last argument must agree with the class tested in this branch, as positionAttributes
        // casts by it.
        positionAttributes(p, item, true);
    } else if (code == ZdiPosition2DWAttributes::classCode) {
        const auto* p = static_cast<const ZdiPosition2DWAttributes*>(shape);
        QTreeWidgetItem* item = add(format("%s :  %.1f, %.1f - Attributes :%d", name.c_str(), p->getX(), p->getY(),
                                           p->numAttributes()));
        positionAttributes(p, item, false);
    }
}

// The flag threeD decides three things: the class the position is cast to, where the values hang
// and how some of them are written.
void FeatureParser::positionAttributes(const ZdiPosition* position, QTreeWidgetItem* positionItem, bool threeD)
{
    const PositionExtras extras = threeD ? extrasOf(static_cast<const ZdiPosition3DWAttributes*>(position))
                                         : extrasOf(static_cast<const ZdiPosition2DWAttributes*>(position));
    // Code 0 is still shown; only a missing object leaves the line out.
    if (extras.kp != nullptr)
        addItem(*tree_, positionItem, format("KP= %d", extras.kp->getCode()));
    for (int i = 0; i < extras.count; ++i) {
        const ZdiAttribute* attribute = extras.get(position, i);
        if (attribute == nullptr)
            continue;
        const std::string attributeText = typeName(attribute, threeD);
        QTreeWidgetItem* attributeItem = addItem(*tree_, positionItem, attributeText);
        // Three-dimensional positions hang the value under the attribute item,
        // two-dimensional ones beside it.
        QTreeWidgetItem* valueParent = threeD ? attributeItem : positionItem;
        const std::int64_t code = attribute->type_code();
        if (code == ZdiIntegerAttribute::classCode) {
            addItem(*tree_, valueParent,
                    format("Value = %d", static_cast<const ZdiIntegerAttribute*>(attribute)->getValue()));
        } else if (code == ZdiBoolAttribute::classCode) {
            addItem(*tree_, valueParent,
                    format(", Value = %s", trueFalse(static_cast<const ZdiBoolAttribute*>(attribute)->getValue())));
        } else if (code == ZdiRealAttribute::classCode) {
            // Three decimals for 3D and two for 2D: 1.23456 becomes "1.235" or "1.23".
            addItem(*tree_, valueParent,
                    format(threeD ? "Value = %.3f" : "Value = %.2f",
                           static_cast<const ZdiRealAttribute*>(attribute)->getValue()));
        } else if (code == ZdiStringAttribute::classCode) {
            addItem(*tree_, valueParent,
                    format("Value = %s", static_cast<const ZdiStringAttribute*>(attribute)->getValue().c_str()));
        } else if (code == ZdiTimeAttribute::classCode) {
            const auto* t = static_cast<const ZdiTimeAttribute*>(attribute);
            // The parts are not padded with zeros, so five minutes and seven seconds past nine
            // reads "9:5:7". Dates are written in the same way.
            addItem(*tree_, valueParent, format("Value = %d:%d:%d", t->getHour(), t->getMinute(), t->getSecond()));
        } else if (code == ZdiDateAttribute::classCode) {
            const auto* d = static_cast<const ZdiDateAttribute*>(attribute);
            addItem(*tree_, valueParent, format("Value = %d-%d-%d", d->getYear(), d->getMonth(), d->getDay()));
        } else if (code == ZdiStructAttribute::classCode) {
            // In 3D the members go under a "StructAttribute" item below the attribute. In 2D they
            // go under a second item with the attribute's text, added to current_, which is the
            // parent of the position's item because add() did not move it.
            if (threeD)
                structMembers(attribute, addItem(*tree_, attributeItem, "StructAttribute"), true);
            else
                structMembers(attribute, addItem(*tree_, current_, attributeText), false);
        } else if (threeD) {
            addItem(*tree_, positionItem, "Unknown attribute type");
        } else {
            addItem(*tree_, positionItem, "    No Value, unknown object type");
        }
    }
}

// The attribute must already be known to be a struct, as the cast is unchecked. The flag threeD
// affects only the wording here; the layout is the same for both kinds.
void FeatureParser::structMembers(const ZdiAttribute* structAttribute, QTreeWidgetItem* structItem, bool threeD)
{
    const auto* s = static_cast<const ZdiStructAttribute*>(structAttribute);
    // Members are added from the last to the first, so three of them are handled in the order 2,
    // 1, 0. The index has to be signed for the loop to end, and an empty struct starts at -1 and
    // adds nothing.
    for (int i = s->numAttributes() - 1; i >= 0; --i) {
        const ZdiAttribute* member = s->getAttribute(static_cast<std::uint32_t>(i));
        if (member == nullptr)
            continue;
        // The trailing blank is asked for in both cases, unlike the attribute line in
        // positionAttributes, which has it in 3D only.
        QTreeWidgetItem* memberItem = addItem(*tree_, structItem, typeName(member, true));
        const std::int64_t code = member->type_code();
        std::string value;
        if (code == ZdiIntegerAttribute::classCode) {
            value = format(threeD ? ", Value = %d" : "Value = %d",
                           static_cast<const ZdiIntegerAttribute*>(member)->getValue());
        } else if (code == ZdiBoolAttribute::classCode) {
            value = format(", Value = %s", trueFalse(static_cast<const ZdiBoolAttribute*>(member)->getValue()));
        } else if (code == ZdiRealAttribute::classCode) {
            value = format(threeD ? ", Value = %.2f" : "Value = %.2f",
                           static_cast<const ZdiRealAttribute*>(member)->getValue());
        } else if (code == ZdiStringAttribute::classCode) {
            value = format(threeD ? ", Value = %s" : "Value = %s",
                           static_cast<const ZdiStringAttribute*>(member)->getValue().c_str());
        } else if (code == ZdiTimeAttribute::classCode) {
            const auto* t = static_cast<const ZdiTimeAttribute*>(member);
            value = format(threeD ? ", Value = %d:%d:%d" : "Value = %d:%d:%d", t->getHour(), t->getMinute(),
                           t->getSecond());
        } else if (code == ZdiDateAttribute::classCode) {
            const auto* d = static_cast<const ZdiDateAttribute*>(member);
            value = format(threeD ? ", Value = %d-%d-%d" : "Value = %d-%d-%d", d->getYear(), d->getMonth(),
                           d->getDay());
        } else if (code == ZdiStructAttribute::classCode) {
            // A struct inside a struct is reported and not opened, so the depth stops at one
            // level.
            value = threeD ? "Error : Nested struct !!! " : "Error : Nested struct !!!";
        } else if (threeD) {
            value = format("No Value, unknown object type : %s", member->type_str().c_str());
        } else {
            value = ", No Value, unknown object type ";
        }
        // Each branch above sets value, so a member that is not null gets exactly one line below
        // its name.
        addItem(*tree_, memberItem, value);
    }
}

} // namespace ztv
