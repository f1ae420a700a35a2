// The geometry names of features (PUNKT, KURVE, FLATE ...): read from the spatials'
// spatial property types or the GEOMETRITYPE attribute, and set as spatial property
// types of the feature type, or as GEOMETRITYPE when no type can be had.
#include "DRGdmAttribute.h"
#include "DRGdmIterate.h"
#include "DRGdmKinds.h"
#include "DRGdmText.h"
#include "DRGdmType.h"
#include "ZdiCurve.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"
#include "ZdiTypeRegistry.h"

namespace {

// Several numbers share a name, so reading and writing are not exact inverses: 2, 4, 7 and 9 all
// read as LINJE, while setSpatialPropertyType writes 2 for it. Unknown numbers give an empty text.
const char* geometryName(std::int32_t value)
{
    switch (value) {
    case 1: return "PUNKT";
    case 2: case 4: case 7: case 9: return "LINJE";
    case 3: case 5: return "KURVE";
    case 6: return "SVERM";
    case 8: return "TEKST";
    case 10: return "FLATE";
    case 11: return "TRASE";
    case 12: return "NODE";
    case 99: return "HULL";
    default: return "";
    }
}

void writeGeometryType(ZdiFeature* feature, std::int32_t value)
{
    DRGdmAttribute().setAttributeValue(feature, nullptr, "GEOMETRITYPE",
                                       new ZdiIntegerAttribute("", nullptr, value), 0, nullptr);
}

bool isSurfaceOrBoundary(const ZdiSpatialPropertyObject* spatial)
{
    return drgdm::is<ZdiComplexSurface>(spatial) || drgdm::is<ZdiBoundary>(spatial);
}

} // namespace

// Tries its sources in a fixed order and stops at the first answer: surface geometry, the type
// name of the first spatial, the GEOMETRITYPE attribute, and last the class of the first spatial.
// A feature with a surface is therefore FLATE even when its first spatial is typed otherwise.
std::string DRGdmType::getSpatialPropertyType(ZdiFeature* feature)
{
    if (feature == nullptr)
        return {};
    if (DRGdmIterateSpatial::isSurface(feature))
        return "FLATE";
    ZdiSpatialPropertyObject* first = feature->numSpatials() > 0 ? feature->getSpatial(0) : nullptr;
    if (first != nullptr && first->getSpatialObjectType() != nullptr &&
        !first->getSpatialObjectType()->getName().empty())
        return first->getSpatialObjectType()->getName();
    if (ZdiAttribute* attribute = DRGdmAttribute().getAttribute(feature, "GEOMETRITYPE", 0, nullptr)) {
        // The attribute may hold the name itself or its number; 10, for example, gives FLATE.
        // Another kind of value ends the search with an empty text.
        if (auto* text = drgdm::as<ZdiStringAttribute>(attribute))
            return text->getValue();
        if (auto* number = drgdm::as<ZdiIntegerAttribute>(attribute))
            return geometryName(number->getValue());
        return {};
    }
    // Reached only without a GEOMETRITYPE attribute; a spatial that has a type with an empty name
    // is not judged by its class.
    if (first != nullptr && first->getSpatialObjectType() == nullptr) {
        if (drgdm::is<ZdiSinglePoint>(first))
            return "PUNKT";
        if (drgdm::is<ZdiCurveSegment>(first))
            return "KURVE";
    }
    return {};
}

// True means that a spatial property type of the feature type was found. HULL and features without
// a feature type go through the GEOMETRITYPE attribute and return false even after writing it.
bool DRGdmType::setSpatialPropertyType(ZdiFeature* feature, const char* name)
{
    if (feature == nullptr || name == nullptr)
        return false;
    const std::string wanted(name);
    if (wanted == "HULL") {
        for (int i = 0; i < feature->numSpatials(); ++i) {
            ZdiSpatialPropertyObject* spatial = feature->getSpatial(i);
            if (isSurfaceOrBoundary(spatial)) {
                // The old type has to go, because getSpatialPropertyType reads a type name before
                // it looks at GEOMETRITYPE.
                spatial->setSpatialObjectType(nullptr);
                writeGeometryType(feature, 99);
            }
        }
        return false;
    }
    if (auto* featureType = drgdm::as<ZdiFeatureType>(feature->getSpatialObjectType())) {
        auto find = [featureType](const std::string& n) -> ZdiSpatialPropertyType* {
            for (int i = 0; i < featureType->numSpatialTypes(); ++i) {
                ZdiSpatialPropertyType* type = featureType->getSpatialType(i);
                if (type != nullptr && type->getName() == n)
                    return type;
            }
            return nullptr;
        };
        ZdiSpatialPropertyType* type = find(wanted);
        // A feature type without LINJE is served by its KURVE type; other names have no such
        // fallback.
        if (type == nullptr && wanted == "LINJE")
            type = find("KURVE");
        if (type == nullptr)
            return false;
        for (int i = 0; i < feature->numSpatials(); ++i) {
            ZdiSpatialPropertyObject* spatial = feature->getSpatial(i);
            if (spatial == nullptr)
                continue;
            spatial->setSpatialObjectType(type);
            // The name now comes from the type, so the attribute is dropped and cannot contradict
            // it.
            DRGdmAttribute().deleteAttributeOfObject(feature, "GEOMETRITYPE", 0);
        }
        return true;
    }
    if (wanted == "PUNKT") {
        // Surfaces are taken out first, since one left behind could still make the feature answer
        // FLATE. The index stays put after a removal because the next spatial has moved into its
        // place.
        for (int i = 0; i < feature->numSpatials();) {
            if (isSurfaceOrBoundary(feature->getSpatial(i)))
                feature->removeSpatial(i);
            else
                ++i;
        }
        writeGeometryType(feature, 1);
    } else if (wanted == "LINJE") {
        writeGeometryType(feature, 2);
    } else if (wanted == "KURVE") {
        writeGeometryType(feature, 3);
    } else if (wanted == "TEKST" || wanted == "SYMBOL") {
        // SYMBOL shares number 8 with TEKST and reads back as TEKST.
        writeGeometryType(feature, 8);
    } else if (wanted == "FLATE") {
        writeGeometryType(feature, 10);
    } else if (wanted == "TRASE") {
        writeGeometryType(feature, 11);
    }
    return false;
}

// Takes the type from the dataset's own spatial property type registry rather than from the
// feature type, and needs an exact name: LINJE does not fall back to KURVE here.
bool DRGdmType::setSpatialPropertyTypeOfComposite(ZdiGeodataSet* set, int index, const char* name)
{
    if (set == nullptr || name == nullptr)
        return false;
    auto* composed = drgdm::as<ZdiComposedTypeRegistry>(set->getTypeRegistry());
    ZdiSpatialPropertyTypeRegistry* spatials =
        composed != nullptr ? composed->getSpatialPropertyTypeRegistry() : nullptr;
    if (spatials == nullptr)
        return false;
    const std::string wanted(name);
    ZdiSpatialPropertyType* type = nullptr;
    for (int i = 0; i < spatials->numSpatialPropertyTypes() && type == nullptr; ++i) {
        ZdiSpatialPropertyType* candidate = spatials->getSpatialPropertyType(i);
        if (candidate != nullptr && candidate->getName() == wanted)
            type = candidate;
    }
    // A negative index must stop here, before the cast to unsigned turns it into a huge one.
    if (type == nullptr || index < 0)
        return false;
    auto* feature = drgdm::as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(index)));
    if (feature == nullptr)
        return false;
    const bool toPoint = DRGdmText::equalNoCaseAscii(wanted, "PUNKT");
    for (int i = 0; i < feature->numSpatials();) {
        ZdiSpatialPropertyObject* spatial = feature->getSpatial(i);
        if (spatial == nullptr) {
            ++i;
        } else if (toPoint && isSurfaceOrBoundary(spatial)) {
            feature->removeSpatial(i);
        } else {
            spatial->setSpatialObjectType(type);
            ++i;
        }
    }
    DRGdmAttribute().deleteAttributeOfObject(feature, "GEOMETRITYPE", 0);
    return true;
}

// Checks every spatial of the feature against the target type. A feature without spatials passes,
// as there is nothing to refuse.
bool DRGdmType::spatialTypesSupported(ZdiFeatureType* targetType, ZdiFeature* feature)
{
    if (targetType == nullptr || feature == nullptr)
        return false;
    for (int i = 0; i < feature->numSpatials(); ++i) {
        ZdiSpatialPropertyObject* spatial = feature->getSpatial(i);
        std::string name;
        if (spatial != nullptr && spatial->getSpatialObjectType() != nullptr)
            name = spatial->getSpatialObjectType()->getName();
        else
            name = getSpatialPropertyType(feature);
        if (!hasSpatialType(targetType, name.c_str()))
            return false;
    }
    return true;
}
