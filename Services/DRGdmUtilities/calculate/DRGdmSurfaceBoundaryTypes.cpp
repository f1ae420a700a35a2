// Which curve types bound which surface types, learnt from the surfaces of a data set.
#include "DRGdmAttribute.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmSurface.h"
#include "DRGdmText.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSurface.h"
#include "ZdiTypeRegistry.h"

using namespace drgdm::calc;

namespace {

// The model's root type, which names nothing.
constexpr const char* rootType = "MolvinObject";

// Message id of "avgrenses av".
constexpr int boundedBy = 84;

// An empty list gives an empty string, which the callers read as "no name found".
std::string firstCode(const DRGdmAttribute::Codes& codes)
{
    return codes.empty() ? std::string() : std::to_string(codes.front());
}

} // namespace

// Looks for a name on the object itself in a fixed order: the spatial object type, then an OBJTYPE
// attribute, then the first feature code. The first source that answers wins; an empty result
// means that none did.
std::string DRGdmSurface::ownTypeName(ZdiGeoObject* object)
{
    if (object == nullptr)
        return {};
    auto* spatial = dynamic_cast<ZdiSpatialObject*>(object);
    // A type that carries the root name counts as no type, so the search goes on to the
    // attributes.
    if (ZdiSpatialObjectType* type = spatial != nullptr ? spatial->getSpatialObjectType() : nullptr;
        type != nullptr && type->getName() != rootType)
        return type->getName();
    DRGdmAttribute attributes;
    // An OBJTYPE that is not a string attribute does not end the loop; the next attribute gets its
    // turn.
    for (int i = 0; i < object->numAttributes(); ++i)
        if (ZdiAttribute* found = attributes.findAttribute(object->getAttribute(i), "OBJTYPE", 0))
            if (auto* text = as<ZdiStringAttribute>(found))
                return text->getValue();
    DRGdmAttribute::Codes codes;
    for (int i = 0; i < object->numAttributes(); ++i)
        attributes.getFeatureCodes(object->getAttribute(i), codes);
    return firstCode(codes);
}

// Asks ownTypeName first and searches more widely through DRGdmAttribute when that gives nothing,
// ending with the object's first feature code. A null object gives an empty name.
std::string DRGdmSurface::getTypeName(ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    std::string name = ownTypeName(object);
    if (!name.empty() || object == nullptr)
        return name;
    DRGdmAttribute attributes;
    if (ZdiAttribute* objtype = attributes.getAttribute(object, "OBJTYPE", 0, conflicts))
        name = attributes.valueToString(objtype);
    return name.empty() ? firstCode(attributes.getFeatureCodes(object)) : name;
}

// Adds the type names of the ring's curves to types and counts them in uses. A curve that bounds
// two surfaces is counted twice in uses but stands once in each set.
void DRGdmSurface::collectBoundaryTypes(ZdiSimpleSurface* ring, const std::map<const ZdiGeoObject*, ZdiFeature*>& curves,
                                        std::map<std::string, int>& uses, std::set<std::string>& types,
                                        ZdiConflictSet* conflicts)
{
    auto* boundary = as<ZdiBoundary>(ring);
    if (boundary == nullptr)
        return;
    for (int i = 0; i < boundary->numCurves(); ++i) {
        // The lookup goes by the address of the curve geometry, so a curve that was not indexed by
        // the caller is passed over.
        const auto found = curves.find(boundary->getCurve(i)->getCurve());
        if (found == curves.end())
            continue;
        const std::string name = getTypeName(found->second, conflicts);
        types.insert(name);
        ++uses[name];
    }
}

// Works in two passes, since the curves must be indexed before the rings can be resolved to
// features. The result stays in boundaryTypes, which isBoundaryType reads.
void DRGdmSurface::reportBoundaryUse(ZdiGeodataSet* set, ZdiConflictSet* conflicts)
{
    if (set == nullptr || !is<ZdiComposedTypeRegistry>(set->getTypeRegistry()))
        return;
    std::map<const ZdiGeoObject*, ZdiFeature*> curves;
    std::map<std::string, int> curveCounts;
    for (int i = 0; i < set->numComposites(); ++i) {
        auto* feature = as<ZdiFeature>(set->getComposite(i));
        if (feature != nullptr && feature->numSpatials() == 1 && is<ZdiCurveSegment>(feature->getSpatial(0))) {
            curves[feature->getSpatial(0)] = feature;
            ++curveCounts[getTypeName(feature, conflicts)];
        }
    }
    std::map<std::string, int> uses;
    for (int i = 0; i < set->numComposites(); ++i) {
        auto* feature = as<ZdiFeature>(set->getComposite(i));
        // A surface counts when its feature has another spatial beside it, such as a reference
        // point.
        if (feature == nullptr || feature->numSpatials() <= 1)
            continue;
        for (int s = 0; s < feature->numSpatials(); ++s) {
            auto* surface = as<ZdiComplexSurface>(feature->getSpatial(s));
            if (surface == nullptr)
                continue;
            // The entry is made even if no ring yields a curve, so the surface type still gets its
            // line in the report.
            std::set<std::string>& types = boundaryTypes[getTypeName(feature, conflicts)];
            collectBoundaryTypes(surface->getExterior(), curves, uses, types, conflicts);
            for (int k = 0; k < surface->numInteriors(); ++k)
                collectBoundaryTypes(surface->getInterior(k), curves, uses, types, conflicts);
            break;
        }
    }
    for (const auto& [type, used] : uses) {
        const auto counted = curveCounts.find(type);
        // A type used for less than one percent of its curves is taken for a mistake. With 1000
        // curves, 10 uses give 1000 >= 1000 and the type stays; 9 uses give 900 and it is reported
        // and dropped. The wider type keeps the product from overflowing.
        if (counted == curveCounts.end() || static_cast<long long>(used) * 100 >= counted->second)
            continue;
        drgdm::addPlainConflict(conflicts,
                                type + " er brukt som flateavgrensning. Dersom " + type +
                                    " ikke skal brukes vil dette f\xF8re til feil ved klipping.",
                                1);
        // The share is measured over the whole set, so the type goes from every surface type at
        // once.
        for (auto& entry : boundaryTypes)
            entry.second.erase(type);
    }
    for (auto& [surfaceType, types] : boundaryTypes) {
        // Added after the share test, which therefore cannot take it away.
        types.insert("KantUtsnitt");
        std::string text = surfaceType + " " + drgdm::formatMessage(boundedBy);
        for (const std::string& type : types)
            text += " " + type;
        drgdm::addPlainConflict(conflicts, text, 0);
    }
}

// True if the object's type bounds at least one surface type, whichever that is. While
// boundaryTypes is empty the answer is false for every object.
bool DRGdmSurface::isBoundaryType(ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return false;
    const std::string name = getTypeName(object, conflicts);
    for (const auto& entry : boundaryTypes)
        if (entry.second.count(name))
            return true;
    return false;
}

bool DRGdmSurface::isSpecialClipType(ZdiGeoObject* object)
{
    const std::string name = ownTypeName(object);
    // Case is ignored and a match anywhere in clipSpecial counts. The empty name is ruled out
    // first because find would report it at position 0 of any text.
    return !name.empty() && DRGdmText::toUpper(clipSpecial).find(DRGdmText::toUpper(name)) != std::string::npos;
}
