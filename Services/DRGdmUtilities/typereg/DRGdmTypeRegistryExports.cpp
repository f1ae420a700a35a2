/*
 * Entry points that hand type registry work to worker objects living for one call, so no state
 * carries over from one call to the next. What has to outlast a call travels through the arguments
 * or the returned pointer. Look-ups, conversions and attribute building go to DRGdmType, work on
 * whole registries to DRGdmTyperegistry and the comparison class, and text files to a parser and a
 * writer. Import and export also turn failures into entries of the caller's conflict set.
 */
#include "DRGdmTypeRegistryExports.h"

#include <exception>

#include "DRGdmAttributeConstraintSets.h"
#include "DRGdmMessages.h"
#include "DRGdmType.h"
#include "DRGdmTypeRegScriptParser.h"
#include "DRGdmTypeRegScriptWriter.h"
#include "DRGdmTypeRegistryActions.h"
#include "DRGdmTyperegistry.h"
#include "DRGdmTyperegistryCompare.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"

namespace DRGDM {

ZdiFeatureType* findFeatureType(ZdiTypeRegistry* registry, const char* name)
{
    return DRGdmType().findFeatureTypeByName(registry, name);
}

ZdiAttributeType* findAttributeType(ZdiAttributeType* type, const char* name, ZdiAttribute* attribute)
{
    return DRGdmType().findAttributeType(type, name, attribute, true);
}

ZdiAttributeType* findAttributeType(ZdiFeatureType* type, const char* name)
{
    return DRGdmType().findAttributeType(type, name, nullptr);
}

ZdiAttributeType* findAttributeType(ZdiFeatureType* type, const char* name, ZdiAttribute* attribute)
{
    return DRGdmType().findAttributeType(type, name, attribute);
}

ZdiAttributeType* findAttributeType(ZdiFeatureType* type, long long id)
{
    return DRGdmType().findAttributeTypeById(type, id);
}

ZdiCodeListAttributeType* findCodeListeType(const char* name, ZdiTypeRegistry* registry, ZdiConflictSet* conflicts)
{
    return DRGdmType().getCodeListType(name, registry, conflicts);
}

std::string getCodeTypeName(ZdiAttribute* attribute)
{
    return DRGdmType().getCodeTypeName(attribute);
}

std::string getSpatialPropertyType(ZdiFeature* feature)
{
    return DRGdmType().getSpatialPropertyType(feature);
}

// A false result does not mean that nothing changed: for a feature without a feature type the
// worker writes the geometry name as GEOMETRITYPE and still returns false.
bool setSpatialPropertyType(ZdiFeature* feature, const char* name)
{
    return DRGdmType().setSpatialPropertyType(feature, name);
}

bool setSpatialPropertyType(ZdiGeodataSet* set, int index, const char* name)
{
    return DRGdmType().setSpatialPropertyTypeOfComposite(set, index, name);
}

ZdiAttribute* mapAttribute(int flags, ZdiAttribute* source, ZdiAttributeType* type, ZdiConflictSet* conflicts,
                           bool keepSource)
{
    return DRGdmType().mapAttribute(flags, source, type, conflicts, keepSource);
}

// Runs the conversion with strict set to false and negateIds set to true. The two flags are
// neighbouring booleans in the worker's argument list, so swapping them would still compile.
bool setNewFeatureType(ZdiGeoObject* object, std::string& name, ZdiTypeRegistry* registry, ZdiConflictSet* conflicts)
{
    return DRGdmType().setNewFeatureTypeByName(object, name, registry, false, true, conflicts);
}

// Leaves strict to the caller and keeps negateIds at true; the overload with both flags opens the
// second one as well.
bool setNewFeatureType(ZdiGeoObject* object, std::string& name, ZdiTypeRegistry* registry, bool strict,
                       ZdiConflictSet* conflicts)
{
    return DRGdmType().setNewFeatureTypeByName(object, name, registry, strict, true, conflicts);
}

bool setNewFeatureType(ZdiGeoObject* object, std::string& name, ZdiTypeRegistry* registry, bool strict,
                       bool negateIds, ZdiConflictSet* conflicts)
{
    return DRGdmType().setNewFeatureTypeByName(object, name, registry, strict, negateIds, conflicts);
}

// Takes a feature type that has already been looked up, so neither a name nor a registry is needed
// and the call goes straight to the attribute conversion.
bool setNewFeatureType(ZdiFeature* feature, ZdiFeatureType* type, bool strict, ZdiConflictSet* conflicts)
{
    return DRGdmType().convertFeatureAttributes(feature, type, strict, true, conflicts);
}

ZdiActionSequence* setNewFeatureType(ZdiGeodataSet* set, std::string& name, long code, const char* text,
                                     ZdiTypeRegistry* registry, bool strict, ZdiConflictSet* conflicts, int n)
{
    return DRGdmType().setNewFeatureType(set, name, code, text, registry, strict, conflicts, n);
}

void removeReferencesToTypereg(ZdiGeoObject* object)
{
    DRGdmType().removeReferencesToTypereg(object);
}

int getAttributeTypesAsList(ZdiTypeRegistry* registry, std::vector<std::string>& names,
                            std::vector<std::pair<std::string, ZdiAttributeType*>>& list, ZdiConflictSet* conflicts)
{
    return DRGdmType().collectAttributeTypes(0, registry, names, list, conflicts);
}

int getAttributeTypesAsList(GetAttributeNamesAsList bits, ZdiFeature* feature, ZdiTypeRegistry* registry,
                            std::vector<std::string>& names,
                            std::vector<std::pair<std::string, ZdiAttributeType*>>& list, ZdiConflictSet* conflicts)
{
    return DRGdmType().getAttributeTypesAsList(bits, feature, registry, names, list, conflicts);
}

const std::vector<std::string>& getInternalAttributeTypes(InternalAttributeTypeFilter filter)
{
    return DRGdmType().getInternalAttributeTypes(filter);
}

void getAttributeTypesWithCombinedConstraints(
    ZdiTypeRegistry& registry, const std::vector<std::string>& names,
    std::vector<std::pair<std::string, std::unique_ptr<ZdiAttributeType>>>& result, ZdiConflictSet& conflicts)
{
    DRGdmType().getAttributeTypesWithCombinedConstraints(&registry, names, result, &conflicts);
}

// An owner that is no feature, list or struct attribute leaves the attribute untouched, and the
// call does not report it; the caller then still has to free the attribute.
void addAttribute(ZdiAttribute* attribute, ZdiBase* owner)
{
    DRGdmType().addAttribute(attribute, owner);
}

void addValues(std::string text, ZdiAttributeType* type, ZdiBase* owner)
{
    DRGdmType().addValues(std::move(text), type, owner);
}

void writeAttribute(ZdiAttributeType* type, ZdiBase* owner, bool withValues)
{
    DRGdmType().writeAttribute(type, owner, withValues);
}

// The action lives on the stack, which is enough because the walk only borrows it. Its counter
// starts at 0 in every call, so the first object gets -1 each time, and two registries renumbered
// by separate calls end up with the same identifiers.
void setPersistentIdNegative(ZdiTypeRegistry* registry)
{
    DRGdmTypeRegistrySetIDNegative action;
    DRGdmTyperegistry().iterateTypeRegistry(registry, &action);
}

ZdiConflictSet* cloneComposedTypeRegistry(std::string options, ZdiComposedTypeRegistry* destination,
                                          ZdiComposedTypeRegistry* source)
{
    return DRGdmTyperegistry().cloneComposedTypeRegistry(std::move(options), destination, source);
}

// The conflict set is part of the signature only; nothing is reported through it, so the result is
// the caller's sole answer.
bool setZozoNames(ZdiComposedTypeRegistry* registry, ZdiConflictSet*)
{
    return DRGdmTyperegistry().setZozoNames(registry);
}

bool verifyComposedTypeRegistry(ZdiComposedTypeRegistry* registry, ZdiConflictSet* conflicts)
{
    return DRGdmTyperegistry().verifyComposedTypeRegistry(registry, conflicts);
}

void compareComposedTypeRegistry(std::string options, ZdiComposedTypeRegistry* first, ZdiComposedTypeRegistry* second,
                                 ZdiConflictSet* conflicts, std::vector<std::pair<long long, long long>>* idPairs)
{
    DRGdmTyperegistryCompare().compareComposedTypeRegistry(std::move(options), first, second, conflicts, idPairs);
}

IAttributeCombinations* getAttributeCombinationsValidator(const std::string& path)
{
    // The unique_ptr frees the half-read object when the file is refused.
    auto sets = std::make_unique<DRGdmAttributeConstraintSets>();
    if (!sets->readConstraintFile(path))
        return nullptr;
    // Ownership passes to the caller here; returning get() instead would leave a dangling pointer.
    return sets.release();
}

ZdiComposedTypeRegistry* importTypeRegistry(const std::string& options, const std::string& fileName,
                                            ZdiConflictSet& conflicts, const std::string& standardFolder)
{
    // Declared outside the try block so that the handler can still ask the parser for the line it
    // had reached.
    DRGdmTypeRegScriptParser parser;
    try {
        // Exceptions derived from std::exception end up in the handler below; anything else passes
        // through to the caller.
        return parser.importTypeRegistry(options, fileName, conflicts, standardFolder);
    } catch (const std::exception& error) {
        // An error that ends the reading: the registry read so far goes with the parser.
        drgdm::addPlainConflict(&conflicts, parser.withLineNumber(error.what()), 22);
        return nullptr;
    }
}

// The options are accepted but have no effect on the text written.
bool exportTypeRegistry(const std::string&, const std::string& fileName, ZdiComposedTypeRegistry* registry,
                        ZdiConflictSet& conflicts)
{
    DRGdmTypeRegScriptWriter writer;
    const bool written = writer.exportTypeRegistry(fileName, registry);
    // A refusal is reported with the file name whatever the writer returned, so the result and the
    // conflict set have to be looked at separately.
    if (!writer.refusal().empty())
        drgdm::addPlainConflict(&conflicts, writer.refusal() + " (" + fileName + ")", 22);
    return written;
}

} // namespace DRGDM
