// Attributes on positions: converting positions between their four classes, setting an
// attribute on a position of a feature or polyline, copying attributes between positions
// and objects, and comparing the attributes of two positions.
#include "DRGdmAttribute.h"

#include <memory>
#include <set>

#include "DRGdmVector.h"
#include "DRGdmMessages.h"
#include "DRGdmModel.h"
#include "DRGdmZozoNames.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSpatialObjectType.h"

using drgdm::as;
using drgdm::is;

namespace {

// The position with attributes that stands for a plain one; null for the other kinds.
ZdiPosition* withAttributes(const ZdiPosition* position)
{
    if (const auto* p = as<ZdiPosition2D>(position))
        return new ZdiPosition2DWAttributes(p->getX(), p->getY(), nullptr);
    if (const auto* p = as<ZdiPosition3D>(position))
        return new ZdiPosition3DWAttributes(p->getX(), p->getY(), p->getZ(), nullptr);
    return nullptr;
}

// The 3D position that stands for a 2D one (height unknown); null for the 3D kinds.
ZdiPosition* to3D(const ZdiPosition* position)
{
    if (const auto* p = as<ZdiPosition2D>(position))
        return new ZdiPosition3D(p->getX(), p->getY(), drgdm::noHeight);
    if (const auto* p = as<ZdiPosition2DWAttributes>(position)) {
        ZdiKP* kp = p->getKP() != nullptr ? p->getKP()->clone() : nullptr;
        auto* made = new ZdiPosition3DWAttributes(p->getX(), p->getY(), drgdm::noHeight, kp);
        for (int i = 0; i < p->numAttributes(); ++i) {
            if (ZdiAttribute* attribute = p->getAttribute(static_cast<std::uint32_t>(i)))
                made->addAttribute(static_cast<ZdiAttribute*>(attribute->clone()));
        }
        return made;
    }
    return nullptr;
}

ZdiPosition* convertInPolyline(ZdiPolyline* polyline, std::int32_t index,
                               ZdiPosition* (*convert)(const ZdiPosition*))
{
    if (polyline == nullptr || index < 0 || index >= polyline->numPositions())
        return nullptr;
    const auto i = static_cast<std::uint32_t>(index);
    if (ZdiPosition* made = convert(polyline->getPosition(i)))
        polyline->setPosition(i, made);
    return polyline->getPosition(i);
}

void convertShapeTo3D(ZdiCurveShape* shape)
{
    auto* polyline = as<ZdiPolyline>(shape);
    if (polyline == nullptr)
        return;
    for (int i = 0; i < polyline->numPositions(); ++i) {
        const auto at = static_cast<std::uint32_t>(i);
        if (ZdiPosition* made = to3D(polyline->getPosition(at)))
            polyline->setPosition(at, made);
    }
}

bool spatialTo3D(ZdiBase* object)
{
    if (auto* point = as<ZdiSinglePoint>(object)) {
        if (ZdiPosition* made = to3D(point->getPosition()))
            point->setPosition(made);
        return true;
    }
    if (auto* segment = as<ZdiCurveSegment>(object)) {
        convertShapeTo3D(segment->getShape());
        return true;
    }
    return false;
}

} // namespace

ZdiPosition* DRGdmAttribute::makePositionWAttribute(ZdiPolyline* polyline, std::int32_t positionIndex)
{
    return convertInPolyline(polyline, positionIndex, withAttributes);
}

ZdiPosition* DRGdmAttribute::makePosition3D(ZdiPolyline* polyline, std::int32_t positionIndex)
{
    return convertInPolyline(polyline, positionIndex, to3D);
}

bool DRGdmAttribute::makePosition3D(ZdiGeoObject* object)
{
    if (object == nullptr)
        return false;
    if (auto* feature = as<ZdiFeature>(object)) {
        for (int i = 0; i < feature->numSpatials(); ++i)
            spatialTo3D(feature->getSpatial(static_cast<std::uint32_t>(i)));
        return true;
    }
    return spatialTo3D(object);
}

ZdiPosition* DRGdmAttribute::toPosition3D(const ZdiPosition* position)
{
    return to3D(position);
}

ZdiAttribute* DRGdmAttribute::setAttributeOfPolylinePosition(ZdiPolyline* polyline,
                                                             std::int32_t positionIndex,
                                                             ZdiFeatureType* featureType,
                                                             const char* path, ZdiAttribute* value,
                                                             std::int32_t index,
                                                             ZdiConflictSet* conflicts)
{
    std::unique_ptr<ZdiAttribute> owned(value);
    if (polyline == nullptr)
        return nullptr;
    if (positionIndex < 0 || positionIndex >= polyline->numPositions()) {
        drgdm::addPlainConflict(conflicts, drgdm::formatMessage(3), 21, 5);
        return nullptr;
    }
    ZdiPosition* position = makePositionWAttribute(polyline, positionIndex);
    if (value == nullptr || path == nullptr)
        return nullptr;
    ZdiConflictSet own;
    if (conflicts == nullptr)
        conflicts = &own;
    if (!drgdm::isPositionWithAttributes(position)) {
        DRGDM::addConflict(2, 0, 0, 0, nullptr, conflicts,
                           position != nullptr ? position->type_str() : std::string());
        return nullptr;
    }
    return setAttributeTo(position, featureType, path, owned.release(), index, conflicts);
}

ZdiAttribute* DRGdmAttribute::setAttributeOfFeaturePosition(ZdiFeature* feature,
                                                            std::int32_t positionIndex,
                                                            ZdiFeatureType* featureType,
                                                            const char* path, ZdiAttribute* value,
                                                            std::int32_t index,
                                                            ZdiConflictSet* conflicts)
{
    std::unique_ptr<ZdiAttribute> owned(value);
    if (feature == nullptr || path == nullptr || positionIndex < 0 || feature->numSpatials() == 0)
        return nullptr;
    ZdiSpatialPropertyObject* spatial = nullptr;
    for (int i = feature->numSpatials() - 1; i >= 0 && spatial == nullptr; --i) {
        ZdiSpatialPropertyObject* candidate = feature->getSpatial(static_cast<std::uint32_t>(i));
        if (candidate != nullptr && !is<ZdiSinglePoint>(candidate))
            spatial = candidate;
    }
    if (spatial == nullptr)
        return nullptr;
    DRGdmVector rings;
    rings.addSpatial(spatial, 0, 0, false);
    if (static_cast<std::size_t>(positionIndex) >= rings.rings.front().size())
        return nullptr;
    const DRGdmPoint& entry = rings.rings.front()[static_cast<std::size_t>(positionIndex)];
    if (auto* polyline = as<ZdiPolyline>(entry.owner)) {
        for (int j = 0; j < polyline->numPositions(); ++j) {
            if (polyline->getPosition(static_cast<std::uint32_t>(j)) == entry.position)
                return setAttributeOfPolylinePosition(polyline, j, featureType, path, owned.release(),
                                                      index, conflicts);
        }
        return nullptr;
    }
    if (auto* arc = as<ZdiArc>(entry.owner)) {
        ZdiPosition* position = nullptr;
        if (entry.position == arc->getStartPosition())
            position = arc->getStartPosition();
        else if (entry.position == arc->getEndPosition())
            position = arc->getEndPosition();
        else if (entry.position == arc->getMidPosition())
            position = arc->getMidPosition();
        if (position == nullptr)
            return nullptr;
        return setAttributeValue(position, featureType, path, owned.release(), 0, conflicts);
    }
    return nullptr;
}

ZdiAttribute* DRGdmAttribute::setAttributeOfPolylinePositionFromText(
    ZdiPolyline* polyline, std::int32_t positionIndex, ZdiFeatureType* featureType, const char* name,
    const char* text, std::int32_t index, ZdiConflictSet* conflicts)
{
    if (featureType == nullptr || name == nullptr || text == nullptr || *name == '\0' || *text == '\0')
        return nullptr;
    TypePath path;
    if (!findTypePath(featureType, name, path))
        return nullptr;
    ZdiAttribute* value = validateConstraints(path.back().type, text, conflicts);
    if (value == nullptr)
        return nullptr;
    return setAttributeOfPolylinePosition(polyline, positionIndex, featureType,
                                          typePathText(path).c_str(), value, index, conflicts);
}

ZdiAttribute* DRGdmAttribute::copyAttribute(ZdiPosition* source, ZdiPosition* target,
                                            const char* path, ZdiConflictSet* conflicts)
{
    if (source == nullptr || target == nullptr)
        return nullptr;
    if (drgdm::isPositionWithAttributes(source) && drgdm::isPositionWithAttributes(target))
        return copyAttributesTo(source, target, path != nullptr ? path : "", conflicts);
    DRGDM::addConflict(63, 21, 0, 0, nullptr, conflicts, source->type_str(), target->type_str());
    return nullptr;
}

ZdiAttribute* DRGdmAttribute::copyAttribute(ZdiGeoObject* source, ZdiBase* target,
                                            const char* path, ZdiConflictSet* conflicts)
{
    if (source == nullptr || target == nullptr)
        return nullptr;
    if (drgdm::isGeoObjectKind(target) || drgdm::isPositionWithAttributes(target))
        return copyAttributesTo(source, target, path != nullptr ? path : "", conflicts);
    return nullptr;
}

bool DRGdmAttribute::copyAttributes(ZdiPosition* source, ZdiPosition* target,
                                    ZdiConflictSet* conflicts)
{
    if (source == nullptr || target == nullptr)
        return false;
    if (drgdm::isPositionWithAttributes(source) && drgdm::isPositionWithAttributes(target)) {
        copyAllAttributes(source, target, conflicts);
        return true;
    }
    DRGDM::addConflict(63, 21, 0, 0, nullptr, conflicts, source->type_str(), target->type_str());
    return false;
}

bool DRGdmAttribute::copyAttributes(ZdiGeoObject* source, ZdiFeature* target,
                                    ZdiConflictSet* conflicts)
{
    if (source == nullptr || target == nullptr)
        return false;
    copyAllAttributes(source, target, conflicts);
    return true;
}

bool DRGdmAttribute::compareAttributeNames(ZdiPosition* first, ZdiPosition* second,
                                           std::list<std::string>& names, int /*flags*/,
                                           ZdiConflictSet* conflicts)
{
    const bool firstPlain = is<ZdiPosition2D>(first) || is<ZdiPosition3D>(first);
    const bool secondPlain = is<ZdiPosition2D>(second) || is<ZdiPosition3D>(second);
    const bool firstAttributes = drgdm::isPositionWithAttributes(first);
    const bool secondAttributes = drgdm::isPositionWithAttributes(second);

    // One side has attributes, the other cannot have any: every attribute is missing on
    // the plain side (only the listed ones when a list is given).
    auto reportAll = [&](ZdiPosition* holderPosition, int message) {
        const drgdm::Holder holder = drgdm::Holder::of(holderPosition);
        const std::set<std::string> listed(names.begin(), names.end());
        for (int i = 0; i < holder.size(); ++i) {
            const std::string name = getZOZOName(holder.get(i));
            if (!listed.empty() && listed.count(name) == 0)
                continue;
            DRGDM::addConflict(message, 0, 0, 0, nullptr, conflicts, name);
        }
        return true;
    };
    if (firstPlain && secondAttributes)
        return reportAll(second, 41);
    if (firstAttributes && secondPlain)
        return reportAll(first, 42);
    if (firstAttributes && secondAttributes) {
        if (names.empty()) {
            std::set<std::string> all;
            for (ZdiPosition* position : {first, second}) {
                const drgdm::Holder holder = drgdm::Holder::of(position);
                for (int i = 0; i < holder.size(); ++i)
                    all.insert(getZOZOName(holder.get(i)));
            }
            names.assign(all.begin(), all.end());
        }
        return compareNamedAttributes(first, second, names,
                                      reportMissingOnFirst | reportMissingOnSecond | reportDifferent,
                                      conflicts);
    }
    return true;
}
