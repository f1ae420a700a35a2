// Feature type conversion: a feature (or every feature of a geodata set) takes another
// feature type, its spatials the matching spatial property types, its attributes the
// new type's attribute types, and the attributes on its positions the default
// attribute types of the new registry.
#include <unordered_set>

#include "DRGdmAttribute.h"
#include "DRGdmKinds.h"
#include "DRGdmType.h"
#include "ZdiArc.h"
#include "ZdiAttributeType.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"
#include "ZdiTypeRegistry.h"

namespace {

// Flips positive IDs only, so a second call changes nothing: 12 becomes -12 and stays there, and 0
// stays 0. Null is accepted, which lets callers pass rings unchecked.
void negate(ZdiPersistentObject* object)
{
    if (object != nullptr && object->getPersistentID() > 0)
        object->setPersistentID(-object->getPersistentID());
}

} // namespace

// Swaps the spatial's type for one of the same name. The loaded spatialPropertyTypes map is asked
// first, and the spatial types of newType only when the name is not in the map. A name found in
// neither leaves the old type in place and makes the answer false, but the rings or curves below
// are still tried. The result is therefore true only when the object and the parts visited all
// passed.
bool DRGdmType::convertSpatialParts(ZdiSpatialObject* spatial, ZdiFeatureType* newType)
{
    if (spatial == nullptr)
        return false;
    // A spatial without spatial property type passes unchanged, with its parts.
    ZdiSpatialObjectType* current = spatial->getSpatialObjectType();
    if (current == nullptr)
        return true;
    const std::string name = current->getName();
    ZdiSpatialPropertyType* replacement = nullptr;
    if (auto it = spatialPropertyTypes.find(name); it != spatialPropertyTypes.end()) {
        replacement = it->second;
    } else if (newType != nullptr) {
        for (int i = 0; i < newType->numSpatialTypes() && replacement == nullptr; ++i) {
            ZdiSpatialPropertyType* type = newType->getSpatialType(i);
            if (type != nullptr && type->getName() == name)
                replacement = type;
        }
    }
    const bool passed = replacement != nullptr;
    if (passed)
        spatial->setSpatialObjectType(replacement);
    if (auto* surface = drgdm::as<ZdiComplexSurface>(spatial)) {
        // With no map loaded, the rings take the type just given to the surface and the walk ends
        // there, so the curves in the rings keep their types. With a map, rings and curves are
        // looked up by their own names further down.
        if (passed && spatialPropertyTypes.empty()) {
            ZdiSpatialObjectType* type = surface->getSpatialObjectType();
            if (surface->getExterior() != nullptr)
                surface->getExterior()->setSpatialObjectType(type);
            for (int i = 0; i < surface->numInteriors(); ++i) {
                if (surface->getInterior(i) != nullptr)
                    surface->getInterior(i)->setSpatialObjectType(type);
            }
            return true;
        }
        bool parts = convertSpatialType(surface->getExterior(), nullptr, newType);
        // The call stands before the && so that the remaining interiors are converted even after
        // one has failed; the other order would short-circuit and leave them with old types. A
        // missing exterior or interior counts as a failure here, because convertSpatialParts
        // answers false for null.
        for (int i = 0; i < surface->numInteriors(); ++i)
            parts = convertSpatialType(surface->getInterior(i), nullptr, newType) && parts;
        return passed && parts;
    }
    if (auto* boundary = drgdm::as<ZdiBoundary>(spatial)) {
        bool parts = true;
        for (int i = 0; i < boundary->numCurves(); ++i) {
            ZdiCurveDirection* direction = boundary->getCurve(i);
            // A direction that is null, or has no curve, is passed on as null and so fails the
            // boundary, while the remaining curves are still converted.
            parts = convertSpatialType(direction != nullptr ? direction->getCurve() : nullptr, nullptr,
                                       newType) &&
                    parts;
        }
        return passed && parts;
    }
    return passed;
}

// Recursion step for rings and curves; the conflict set is not used, so a failed match shows only
// in the return value.
bool DRGdmType::convertSpatialType(ZdiSpatialObject* part, ZdiConflictSet*, ZdiFeatureType* newType)
{
    return convertSpatialParts(part, newType);
}

// Rebinds one feature to newType in place: first the type and the spatial property type, then the
// IDs, the attributes and finally the types of the spatials. A null newType is allowed and leaves
// the feature without type, with no attribute finding a target. The answer is true in all cases,
// so a caller that needs to know whether the spatials matched must call convertSpatialTypes
// afterwards.
bool DRGdmType::convertFeatureAttributes(ZdiFeature* feature, ZdiFeatureType* newType, bool strict,
                                         bool negateIds, ZdiConflictSet* conflicts)
{
    if (feature == nullptr)
        return true;
    feature->setSpatialObjectType(newType);
    const std::string geometry = getSpatialPropertyType(feature);
    setSpatialPropertyType(feature, geometry.c_str());

    // The feature, its spatials and the rings of complex surfaces get negative IDs; curves inside
    // the rings are not touched. Objects whose ID is already zero or negative stay as they are.
    if (negateIds) {
        negate(feature);
        for (int i = 0; i < feature->numSpatials(); ++i) {
            ZdiSpatialPropertyObject* spatial = feature->getSpatial(i);
            negate(spatial);
            if (auto* surface = drgdm::as<ZdiComplexSurface>(spatial)) {
                negate(surface->getExterior());
                for (int k = 0; k < surface->numInteriors(); ++k)
                    negate(surface->getInterior(k));
            }
        }
    }

    const int flags = strict ? 0 : 1;
    // The index moves only when an attribute is kept. After removeAttribute(i) the next attribute
    // sits at i, so stepping on would skip it: removing 1 from [A, B, C] leaves C at 1, which must
    // be looked at next.
    for (int i = 0; i < feature->numAttributes();) {
        ZdiAttribute* attribute = feature->getAttribute(i);
        const std::string name = DRGdmAttribute().getZOZOName(attribute);
        // The type object set above now tells the feature type, so the attribute form is dropped,
        // in strict mode or not. It is the counterpart of removeReferencesToTypereg, which writes
        // the type name to OBJTYPE before cutting the type.
        if (name == "OBJTYPE") {
            feature->removeAttribute(i);
            continue;
        }
        // In strict mode TEKST is judged apart from the name match below: it survives when one of
        // the new attribute types leads to STRENG, and it then stays as it is, without going
        // through mapAttribute. Outside strict mode it is treated like the other names.
        if (strict && name == "TEKST") {
            bool leadsToString = false;
            for (int k = 0; newType != nullptr && k < newType->numAttributeTypes() && !leadsToString; ++k)
                leadsToString = findAttributeType(newType->getAttributeType(k), "STRENG", nullptr, true) != nullptr;
            if (leadsToString)
                ++i;
            else
                feature->removeAttribute(i);
            continue;
        }
        ZdiAttributeType* target = nullptr;
        // The first attribute type with the same ZOZO name wins; later ones with that name are not
        // considered.
        for (int k = 0; newType != nullptr && k < newType->numAttributeTypes() && target == nullptr; ++k) {
            ZdiAttributeType* type = newType->getAttributeType(k);
            if (type != nullptr && type->getZOZOName() == name)
                target = type;
        }
        if (target != nullptr) {
            // The mapping has three outcomes: null removes the attribute, a different object takes
            // over slot i, and the same object means it can stay where it is.
            ZdiAttribute* result = mapAttribute(flags, attribute, target, conflicts, true);
            if (result == nullptr) {
                feature->removeAttribute(i);
                continue;
            }
            if (result != attribute)
                feature->setAttribute(i, result);
            ++i;
            continue;
        }
        // Strict mode drops names the new type does not know, except LAG and OBJEKTKODE. These
        // two, and the unknown names outside strict mode, are kept but lose their type reference,
        // so that they do not go on pointing at the old type.
        if (strict && name != "LAG" && name != "OBJEKTKODE") {
            feature->removeAttribute(i);
            continue;
        }
        removeTypeReference(attribute);
        ++i;
    }

    if (newType != nullptr) {
        // Stops at the first spatial that does not match, so later spatials may still have their
        // old types. The failure is not passed on to the caller.
        for (int i = 0; i < feature->numSpatials(); ++i) {
            if (!convertSpatialParts(feature->getSpatial(i), newType))
                break;
        }
    }
    return true;
}

// Matches the spatials against the feature type the feature already holds, so that type must be
// set before the call. An object that is not a feature passes; a feature without feature type
// fails. The first failure ends the walk, and spatials handled before it keep their new types.
bool DRGdmType::convertSpatialTypes(ZdiGeoObject* object, ZdiConflictSet*)
{
    if (object == nullptr)
        return false;
    auto* feature = drgdm::as<ZdiFeature>(object);
    if (feature == nullptr)
        return true;
    auto* featureType = drgdm::as<ZdiFeatureType>(feature->getSpatialObjectType());
    if (featureType == nullptr)
        return false;
    for (int i = 0; i < feature->numSpatials(); ++i) {
        if (!convertSpatialParts(feature->getSpatial(i), featureType))
            return false;
    }
    return true;
}

namespace {

// Features whose conversion is under way, so that a ring of compositions ends.
thread_local std::unordered_set<const ZdiFeature*>* featuresInConversion = nullptr;

} // namespace

// Accepts a geodata set or a single feature. The name is both input and output: an empty one is
// filled with the feature's own name, which is then looked up in the registry. A set needs a
// registry from the argument or from itself, whereas a feature needs the argument. Features in a
// set go through the same function one by one.
bool DRGdmType::setNewFeatureTypeByName(ZdiGeoObject* object, std::string& name,
                                        ZdiTypeRegistry* registry, bool strict, bool negateIds,
                                        ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return false;
    if (auto* set = drgdm::as<ZdiGeodataSet>(object)) {
        loadSpatialPropertyTypes(registry);
        if (registry != nullptr)
            set->setTypeRegistry(registry);
        else
            registry = set->getTypeRegistry();
        if (registry == nullptr)
            return false;
        if (set->numComposites() == 0)
            return true;
        const bool given = !name.empty();
        bool answer = false;
        // The name is empty at the start of each member's conversion, so members are looked up
        // under their own names. Afterwards a caller that came with a name holds the one found for
        // the last member, and a caller that came with an empty one gets it back empty.
        for (int i = 0; i < set->numComposites(); ++i) {
            auto* feature = drgdm::as<ZdiFeature>(set->getComposite(i));
            if (feature == nullptr)
                return false;
            if (given)
                name.clear();
            answer = setNewFeatureTypeByName(feature, name, registry, strict, negateIds, conflicts);
            if (!given)
                name.clear();
        }
        return answer;
    }
    auto* feature = drgdm::as<ZdiFeature>(object);
    if (feature == nullptr || registry == nullptr)
        return false;

    // The outermost call owns the set of visited features and publishes it through the
    // thread-local pointer; nested calls for compositions find the pointer set and share it. Each
    // feature of a geodata set starts a new outermost call with an empty set.
    std::unordered_set<const ZdiFeature*> inConversion;
    const bool outermost = featuresInConversion == nullptr;
    if (outermost)
        featuresInConversion = &inConversion;
    // Clears the pointer on whichever return is taken, but only in the call that set it. Being
    // declared after inConversion, it is destroyed first, so the pointer does not outlive the set
    // it points to.
    struct Reset {
        bool active;
        ~Reset()
        {
            if (active)
                featuresInConversion = nullptr;
        }
    } reset{outermost};
    // A feature met before in this walk counts as converted. If A is composed of B and B of A, the
    // inner visit to A returns true, B is finished, and then A.
    if (!featuresInConversion->insert(feature).second)
        return true;

    // A loaded map changes how convertSpatialParts treats surfaces, so it has to be in place
    // before any composition or spatial is converted. A map that is already filled is reused.
    if (spatialPropertyTypes.empty() &&
        (drgdm::is<ZdiComposedTypeRegistry>(registry) || drgdm::is<ZdiSpatialPropertyTypeRegistry>(registry)))
        loadSpatialPropertyTypes(registry);

    // Each composition is converted by its own name; the caller's name stays for the
    // feature itself.
    bool compositionsConverted = true;
    for (int i = 0; i < feature->numCompositions() && compositionsConverted; ++i) {
        std::string own;
        compositionsConverted =
            setNewFeatureTypeByName(feature->getComposition(i), own, registry, strict, negateIds, conflicts);
    }
    // The name must be read before convertFeatureAttributes, which replaces the type and removes
    // OBJTYPE.
    if (name.empty())
        name = DRGdmAttribute().getFeatureName(feature);
    ZdiFeatureType* newType = findFeatureTypeByName(registry, name.c_str());
    // This feature is left alone when its type is unknown or a composition failed. Compositions
    // converted before that point are not rolled back.
    if (newType == nullptr || !compositionsConverted)
        return false;
    convertFeatureAttributes(feature, newType, strict, negateIds, conflicts);
    return convertPositionAttributes(feature, registry, strict, conflicts);
}

// Descends from features through surfaces, rings and curves to the shapes that hold the positions.
// For a feature the results of the spatials are ignored and the answer is true; below that level
// the first false ends the walk. A null ring, curve or shape counts as false, while kinds not
// handled here count as true because there is nothing to convert.
bool DRGdmType::convertPositionAttributes(ZdiSpatialObject* object, ZdiTypeRegistry* registry,
                                          bool strict, ZdiConflictSet* conflicts)
{
    if (object == nullptr || registry == nullptr)
        return false;
    if (auto* feature = drgdm::as<ZdiFeature>(object)) {
        for (int i = 0; i < feature->numSpatials(); ++i)
            convertPositionAttributes(feature->getSpatial(i), registry, strict, conflicts);
        return true;
    }
    if (auto* curve = drgdm::as<ZdiCurveSegment>(object)) {
        if (curve->getShape() == nullptr)
            return false;
        return convertShapePositionAttributes(curve->getShape(), registry, strict, conflicts);
    }
    if (auto* surface = drgdm::as<ZdiComplexSurface>(object)) {
        if (!convertPositionAttributes(surface->getExterior(), registry, strict, conflicts))
            return false;
        for (int i = 0; i < surface->numInteriors(); ++i) {
            if (!convertPositionAttributes(surface->getInterior(i), registry, strict, conflicts))
                return false;
        }
        return true;
    }
    if (auto* boundary = drgdm::as<ZdiBoundary>(object)) {
        for (int i = 0; i < boundary->numCurves(); ++i) {
            ZdiCurveDirection* direction = boundary->getCurve(i);
            if (!convertPositionAttributes(direction != nullptr ? direction->getCurve() : nullptr,
                                           registry, strict, conflicts))
                return false;
        }
        return true;
    }
    return true;
}

// Calls itself for the positions of a polyline and for the start and end positions of an arc, then
// handles the attributes of a single position. An arc's end is not visited if its start fails.
// Shapes without position attributes pass.
bool DRGdmType::convertShapePositionAttributes(ZdiShape* shape, ZdiTypeRegistry* registry, bool strict,
                                               ZdiConflictSet* conflicts)
{
    if (shape == nullptr)
        return false;
    if (auto* line = drgdm::as<ZdiPolyline>(shape)) {
        for (int i = 0; i < line->numPositions(); ++i) {
            if (!convertShapePositionAttributes(line->getPosition(i), registry, strict, conflicts))
                return false;
        }
        return true;
    }
    if (auto* arc = drgdm::as<ZdiArc>(shape)) {
        return convertShapePositionAttributes(arc->getStartPosition(), registry, strict, conflicts) &&
               convertShapePositionAttributes(arc->getEndPosition(), registry, strict, conflicts);
    }
    // A generic lambda, so that the 2D and 3D position classes share one loop. A null result
    // leaves the attribute in its slot, unlike in convertFeatureAttributes, where null from the
    // mapping removes it.
    auto convertAll = [&](auto* position) {
        for (int i = 0; i < position->numAttributes(); ++i) {
            ZdiAttribute* attribute = position->getAttribute(i);
            ZdiAttribute* result = convertPositionAttribute(attribute, registry, strict, conflicts);
            if (result != nullptr && result != attribute)
                position->setAttribute(i, result);
        }
        return true;
    };
    if (auto* p3 = drgdm::as<ZdiPosition3DWAttributes>(shape))
        return convertAll(p3);
    if (auto* p2 = drgdm::as<ZdiPosition2DWAttributes>(shape))
        return convertAll(p2);
    return true;
}

// Finds the new type by ZOZO name and maps the attribute to it. Null means that the caller has
// nothing to put in the slot: either the mapping gave nothing, or no type was found and the
// attribute only lost its type reference.
ZdiAttribute* DRGdmType::convertPositionAttribute(ZdiAttribute* attribute, ZdiTypeRegistry* registry,
                                                  bool strict, ZdiConflictSet* conflicts)
{
    if (attribute == nullptr)
        return nullptr;
    const std::string key = DRGdmAttribute().getZOZOName(attribute);
    ZdiAttributeType* target = nullptr;
    // Types found earlier are remembered by name, which spares a search of the registry for each
    // position of a long line. A hit is used without looking at the registry argument. Names
    // without a match are not remembered and are searched for again.
    if (auto it = positionAttributeTypes.find(key); it != positionAttributeTypes.end()) {
        target = it->second;
    } else {
        ZdiAttributeTypeRegistry* attributes = drgdm::as<ZdiAttributeTypeRegistry>(registry);
        // For a composed registry its attribute type registry is searched instead of the registry
        // itself. The feature types below are tried only when there is no attribute type registry
        // at all, not when the name is missing from it.
        if (auto* composed = drgdm::as<ZdiComposedTypeRegistry>(registry))
            attributes = composed->getAttributeTypeRegistry();
        if (attributes != nullptr) {
            for (int i = 0; i < attributes->numDefaultAttributeTypes() && target == nullptr; ++i) {
                ZdiAttributeType* type = attributes->getDefaultAttributeType(i);
                if (type != nullptr && type->getZOZOName() == key)
                    target = type;
            }
        } else if (auto* features = drgdm::as<ZdiFeatureTypeRegistry>(registry)) {
            // Only the first feature type with either spelling in its name counts, and its first
            // attribute type is taken whatever the key is. The loop ends there even if that type
            // has no attribute types, which leaves the target null.
            for (int i = 0; i < features->numFeatureTypes(); ++i) {
                ZdiFeatureType* type = features->getFeatureType(i);
                if (type == nullptr)
                    continue;
                const std::string name = type->getName();
                if (name.find("GrensePunkt") == std::string::npos &&
                    name.find("grensepunkt") == std::string::npos)
                    continue;
                if (type->numAttributeTypes() > 0)
                    target = type->getAttributeType(0);
                break;
            }
        }
        if (target != nullptr)
            positionAttributeTypes[key] = target;
    }
    if (target != nullptr)
        return mapAttribute(strict ? 0 : 1, attribute, target, conflicts, true);
    removeTypeReference(attribute);
    return nullptr;
}
