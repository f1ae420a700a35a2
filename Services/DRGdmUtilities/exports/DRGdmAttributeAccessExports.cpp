/*
 * Gives callers free functions for reading, writing, listing and filtering attributes, and for
 * names, codes, lock keys and GID texts. A typical call checks its pointers, creates a worker such
 * as DRGdmAttribute for that call alone and returns the worker's answer; a null object ends it
 * early with null, empty text, 0, -1 or false. Overloads for objects and positions meet in the
 * attributeExport helpers, which work on ZdiBase. A few functions decide something themselves:
 * getFeatureName chooses between two sources, findFeature walks nested sets, and
 * getCommonPositionFeatureType maps names.
 */
#include "DRGdmAttributeAccessExports.h"

#include "DRGdmAttribute.h"
#include "DRGdmAttributeExports.h"
#include "DRGdmCalculate.h"
#include "DRGdmCountFeaturesAndAttributes.h"
#include "DRGdmGidText.h"
#include "DRGdmIterate.h"
#include "DRGdmModel.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Geo objects of the kinds that carry attributes, and positions with attributes.
bool attributeExportHolds(ZdiBase* object)
{
    return drgdm::isGeoObjectKind(object) || drgdm::isPositionWithAttributes(object);
}

ZdiAttribute* attributeExportGet(ZdiBase* object, const char* path, int index)
{
    // Plain positions and other kinds without attributes end here with null, so callers may ask
    // about a position without testing its kind first.
    if (object == nullptr || index < 0 || !attributeExportHolds(object))
        return nullptr;
    DRGdmAttribute worker;
    return worker.getAttribute(object, path, index);
}

// The conflict set goes on as given, null included, whereas the position and text forms put in one
// of their own. When a check here fails, the attribute has not been touched and is still the
// caller's.
ZdiAttribute* attributeExportSet(ZdiBase* object, ZdiFeatureType* type, const char* path, ZdiAttribute* attribute,
                                 int index, ZdiConflictSet* conflicts)
{
    if (object == nullptr || attribute == nullptr || path == nullptr)
        return nullptr;
    DRGdmAttribute worker;
    return worker.setAttributeValue(object, type, path, attribute, index, conflicts);
}

// Sets the attribute on position positionIndex of a feature or polyline; without a
// conflict set the reports go to one of its own.
template <class Holder, class Operation>
ZdiAttribute* attributeExportSetOnPosition(Holder* holder, int positionIndex, ZdiFeatureType* type, const char* path,
                                           ZdiAttribute* attribute, int index, ZdiConflictSet* conflicts,
                                           Operation operation)
{
    if (holder == nullptr || attribute == nullptr || path == nullptr)
        return nullptr;
    // Lives for this call only, so reports written to it are lost; callers who need them must pass
    // a set.
    ZdiConflictSet own;
    DRGdmAttribute worker;
    // The member pointer lets features and polylines share this body. Its first parameter must
    // accept Holder, or the template does not compile.
    return (worker.*operation)(holder, positionIndex, type, path, attribute, index,
                               conflicts != nullptr ? conflicts : &own);
}

// On entry position is where the search starts, and a hit among the set's own features leaves it
// on that feature. With features A, B, A, a start at 0 finds the first A at 0, and a start at 1
// finds the second at 2. A negative start means 0; one past the end gives null and stays
// unchanged.
ZdiFeature* attributeExportFind(ZdiGeodataSet* set, const char* name, int& position)
{
    const int n = set->numComposites();
    if (position >= n)
        return nullptr;
    if (position < 0)
        position = 0;
    for (; position < n; ++position) {
        ZdiGeoObject* composite = set->getComposite(static_cast<std::uint32_t>(position));
        if (auto* feature = drgdm::as<ZdiFeature>(composite)) {
            if (DRGDM::getName(feature) == name)
                return feature;
        } else if (auto* nested = drgdm::as<ZdiGeodataSet>(composite)) {
            // A nested set is searched from its beginning, whatever the outer start position was.
            int inner = 0;
            if (ZdiFeature* found = attributeExportFind(nested, name, inner)) {
                position += inner;
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

namespace DRGDM {

ZdiAttribute* getAttribute(ZdiGeoObject* object, char const* path, int index)
{
    return attributeExportGet(object, path, index);
}

ZdiAttribute* getAttribute(ZdiPosition* position, char const* path, int index)
{
    return attributeExportGet(static_cast<ZdiBase*>(position), path, index);
}

ZdiAttribute* getAttribute(ZdiSpatialObject* spatial, int positionIndex, char const* path, int index)
{
    if (spatial == nullptr || path == nullptr)
        return nullptr;
    DRGdmAttribute worker;
    return worker.getAttributeOfSpatial(spatial, positionIndex, path, index);
}

ZdiAttribute* getMetadataAttribute(ZdiGeoObject* object, char const* name)
{
    if (object == nullptr || name == nullptr)
        return nullptr;
    DRGdmAttribute worker;
    return worker.getMetadataAttribute(object, name);
}

bool getCodeListValue(ZdiAttribute* attribute, std::string& name, std::string& definition, std::string& value)
{
    if (attribute == nullptr)
        return false;
    DRGdmAttribute worker;
    return worker.getCodeListValue(attribute, name, definition, value);
}

// The attribute goes to the worker unchecked, null included. getFeatureName relies on this when a
// feature has no OBJTYPE.
std::string getString(ZdiAttribute const* attribute, ZdiConflictSet* /*conflicts*/)
{
    DRGdmAttribute worker;
    return worker.valueToString(attribute);
}

std::string getFeatureName(ZdiFeature* feature)
{
    if (feature == nullptr)
        return {};
    // The type's name wins unless it is empty or the general "MolvinObject". A type named
    // "MolvinObject" on a feature with OBJTYPE "Veg" therefore gives "Veg", as does a feature
    // without a type.
    if (const ZdiSpatialObjectType* type = feature->getSpatialObjectType()) {
        const std::string name = type->getName();
        if (!name.empty() && name != "MolvinObject")
            return name;
    }
    return getString(getAttribute(static_cast<ZdiGeoObject*>(feature), "OBJTYPE", 0), nullptr);
}

ZdiAttribute* setAttribute(ZdiGeoObject* object, ZdiFeatureType* type, char const* path, ZdiAttribute* attribute,
                           int index, ZdiConflictSet* conflicts)
{
    return attributeExportSet(object, type, path, attribute, index, conflicts);
}

ZdiAttribute* setAttribute(ZdiPosition* position, ZdiFeatureType* type, char const* path, ZdiAttribute* attribute,
                           int index, ZdiConflictSet* conflicts)
{
    return attributeExportSet(static_cast<ZdiBase*>(position), type, path, attribute, index, conflicts);
}

ZdiAttribute* setAttribute(ZdiFeature* feature, int positionIndex, ZdiFeatureType* type, char const* path,
                           ZdiAttribute* attribute, int index, ZdiConflictSet* conflicts)
{
    return attributeExportSetOnPosition(feature, positionIndex, type, path, attribute, index, conflicts,
                                        &DRGdmAttribute::setAttributeOfFeaturePosition);
}

ZdiAttribute* setAttribute(ZdiPolyline* polyline, int positionIndex, ZdiFeatureType* type, char const* path,
                           ZdiAttribute* attribute, int index, ZdiConflictSet* conflicts)
{
    return attributeExportSetOnPosition(polyline, positionIndex, type, path, attribute, index, conflicts,
                                        &DRGdmAttribute::setAttributeOfPolylinePosition);
}

ZdiAttribute* setAttribute(ZdiFeature* feature, char const* path, char const* text, int index,
                           ZdiConflictSet* conflicts)
{
    if (feature == nullptr || path == nullptr || text == nullptr)
        return nullptr;
    ZdiConflictSet own;
    DRGdmAttribute worker;
    return worker.setAttributeFromText(feature, path, text, index, conflicts != nullptr ? conflicts : &own);
}

int getAttributesAsList(ZdiGeoObject* object, std::vector<std::pair<std::string, ZdiAttribute*>>& list,
                        ZdiConflictSet* conflicts)
{
    return getAttributesAsList(object, true, '.', list, conflicts);
}

int getAttributesAsList(ZdiGeoObject* object, bool paths, char separator,
                        std::vector<std::pair<std::string, ZdiAttribute*>>& list, ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return 0;
    DRGdmAttribute::PathList found;
    DRGdmAttribute worker;
    const int count = worker.getAttributesAsList(object, paths, separator, found, conflicts);
    // Results are appended, so entries already in the caller's list stay in front. The returned
    // count is the worker's and does not include those earlier entries, so it can be smaller than
    // the list's size.
    list.insert(list.end(), found.begin(), found.end());
    return count;
}

int getAttributesAsMap(ZdiGeoObject* object, std::map<std::string, ZdiAttribute*>& map, ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return 0;
    DRGdmAttribute worker;
    worker.getAttributesAsMap(object, map, conflicts);
    // This is the size of the whole map after the call, not the number of entries added, so start
    // with an empty map to count one object's attributes. Attributes that share a key count once.
    return static_cast<int>(map.size());
}

void attributeFilter(bool keep, ZdiGeoObject* object, std::vector<std::string>& names, ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return;
    // The worker's flag asks for removal of the listed names.
    DRGdmAttribute worker;
    worker.attributeFilter(!keep, object, names, conflicts);
}

int deleteUnknownAttributes(ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    // Sets a missing object apart from a count of 0, unlike computeAttributes and the list and map
    // functions, which return 0 for null.
    if (object == nullptr)
        return -1;
    DRGdmAttribute worker;
    return worker.deleteUnknownAttributes(object, conflicts);
}

ZdiFeature* findFeature(ZdiGeodataSet* set, char const* name, int& position)
{
    // The name is checked once here, because attributeExportFind compares it without a test of its
    // own at each level.
    if (set == nullptr || name == nullptr)
        return nullptr;
    return attributeExportFind(set, name, position);
}

std::string getCommonPositionFeatureType(std::string boundaryType)
{
    // Lowers A to Z only and leaves other bytes alone, so the result does not depend on the locale
    // and multi-byte letters stay intact. "TeigGrense" becomes "teiggrense" and gives
    // "Teiggrensepunkt". The names compared below must therefore be written in lower case.
    std::transform(boundaryType.begin(), boundaryType.end(), boundaryType.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (boundaryType == "teiggrense")
        return "Teiggrensepunkt";
    if (boundaryType == "eiendomsgrense" || boundaryType == "eiendomsgrenseomtvistet")
        return "GrensePunkt";
    if (boundaryType == "anleggsprojeksjonsgrense")
        return "Anleggsprojeksjonspunkt";
    // The answer for other names, an empty one included.
    return "PunktILinje";
}

ZdiPosition* getCommonPosition(ZdiGeodataSet* set, ZdiSurfaceShape* area, std::vector<std::int64_t>& featureIds,
                               ZdiConflictSet* conflicts)
{
    if (set == nullptr)
        return nullptr;
    DRGdmAttribute worker;
    return worker.getCommonPosition(set, area, featureIds, conflicts);
}

ZdiFeature* getCommonPositionFeature(std::string boundaryType, ZdiGeodataSet* set, ZdiSurfaceShape* area,
                                     ZdiConflictSet* conflicts)
{
    if (set == nullptr)
        return nullptr;
    DRGdmAttribute worker;
    // Only the set has been checked; area is handed on as it came, null included.
    return worker.getCommonPositionFeature(std::move(boundaryType), set, area, conflicts);
}

void updateGIDText(int form, ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return;
    DRGdmGidText worker;
    worker.updateGIDText(form, object, conflicts);
}

void getGIDText(int form, std::string& code, long number, std::string& text, ZdiConflictSet* /*conflicts*/)
{
    DRGdmGidText worker;
    // Both calls must use the same worker, in this order: formatGIDText receives neither code nor
    // number, so it depends on what getGIDText left in the worker. The form has to be the same in
    // both.
    worker.getGIDText(form, code, number);
    worker.formatGIDText(form, text);
}

void getGIDText(int form, ZdiFeature* feature, std::string& text, ZdiConflictSet* conflicts)
{
    // The caller's text keeps its old content in this case.
    if (feature == nullptr)
        return;
    DRGdmGidText worker;
    worker.getGIDTextOfFeature(form, feature, text, conflicts);
}

std::string getObjectCodeGID(ZdiFeature* feature, ZdiConflictSet* conflicts, std::vector<std::string>* codes)
{
    if (feature == nullptr)
        return {};
    DRGdmAttribute worker;
    return worker.getObjectCodeGID(feature, conflicts, codes);
}

std::string getObjectCodeAID(ZdiFeature* feature, ZdiConflictSet* conflicts)
{
    if (feature == nullptr)
        return {};
    DRGdmAttribute worker;
    return worker.getObjectCodeAID(feature, conflicts);
}

std::string getObjectCodeBID(ZdiFeature* feature, ZdiConflictSet* conflicts)
{
    if (feature == nullptr)
        return {};
    DRGdmAttribute worker;
    return worker.getObjectCodeBID(feature, conflicts);
}

bool getLockKey(ZdiGeodataSet* set, int& key, int mode)
{
    // Set before the null check, so a missing set still leaves a defined key. The feature overload
    // below differs: with a null feature it leaves the key as the caller had it.
    key = 0;
    if (set == nullptr)
        return false;
    DRGdmAttribute worker;
    return worker.getLockKey(set, key, mode);
}

bool getLockKey(ZdiFeature* feature, int& key)
{
    if (feature == nullptr)
        return false;
    DRGdmAttribute worker;
    return worker.getFeatureLockKey(feature, key);
}

int computeAttributes(ZdiGeoObject* object, int selection, ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return 0;
    DRGdmAttribute worker;
    return worker.computeAttributes(object, selection, conflicts);
}

ZdiFeature* countNVDBAttributes(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return nullptr;
    DRGdmCountFeaturesAndAttributes worker;
    return worker.countNVDBAttributes(set);
}

ZdiFeatureTypeRegistry* getFeatureTypes(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return nullptr;
    DRGdmCountFeaturesAndAttributes worker;
    return worker.getFeatureTypes(set);
}

std::vector<std::int64_t> getReferredFeaturePersistentIDs(ZdiFeature* feature)
{
    if (feature == nullptr)
        return {};
    // A static function, so no worker object is needed here.
    return DRGdmIterateSpatial::getReferredFeaturePersistentIDs(feature);
}

std::int64_t getDateTimeValue(std::string text)
{
    DRGdmCalculate worker;
    return worker.getDateTimeValue(std::move(text));
}

} // namespace DRGDM
