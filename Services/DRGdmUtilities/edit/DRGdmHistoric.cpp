/*
 * Moves coordinates and their reference and quality values between a point's geometry, its
 * attributes and its HISTORIKK list. When saving, readHistoricValues collects pointers to a
 * feature's current attributes and writeHistoric clones them into a new list entry. When
 * converting, convertFMRegToZozo stores the wanted code in sysKode, convertFeature picks the entry
 * with that code, and applyHistoricValues clones it over the feature's own attributes and moves
 * the point. Records borrow what they point to, apart from a SYSKODE made by setSysKode, so a
 * record must be used before the attributes behind it are deleted or replaced.
 */
#include "DRGdmHistoric.h"

#include <map>
#include <string>

#include "DRGdmKinds.h"
#include "DRGdmText.h"
#include "DRGdmType.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialReferenceSystem.h"

using drgdm::as;
using drgdm::is;

DRGdmHistoricValues::DRGdmHistoricValues() = default;

// Defined here and not in the header, because the unique_ptr member can only delete a ZdiAttribute
// where that class is complete; the header just forward-declares it.
DRGdmHistoricValues::~DRGdmHistoricValues() = default;

// Drops the slot pointers only. A SYSKODE held in ownedSysKode_ stays alive until the next
// setOwnedSysKode or the end of the record.
void DRGdmHistoricValues::clear()
{
    sysKode = grunnlag = hoydeRef = beregnet = kvalitet = ytrePalitelighet = hEuref89 = nullptr;
    fmsRef = fmhRef = fmRefBer = fmRefHBer = koordinater = geoideHoyde = informasjon = nullptr;
}

void DRGdmHistoricValues::setOwnedSysKode(ZdiAttribute* attribute)
{
    // The reset deletes a SYSKODE stored earlier, so pointers to the old one taken from the slot
    // become invalid here.
    ownedSysKode_.reset(attribute);
    sysKode = attribute;
}

DRGdmHistoric::DRGdmHistoric() = default;

namespace {

ZdiFeatureType* featureTypeOf(ZdiSpatialObject* object)
{
    return object != nullptr ? as<ZdiFeatureType>(object->getSpatialObjectType()) : nullptr;
}

// Only the first spatial counts: a feature without geometry, or with something other than a single
// point in front, gives null.
ZdiSinglePoint* firstPoint(ZdiFeature* feature)
{
    return feature != nullptr && feature->numSpatials() > 0 ? as<ZdiSinglePoint>(feature->getSpatial(0))
                                                           : nullptr;
}

// Accepts a coordinate stored either as a real or as text, where the leading number is used. Any
// other kind of attribute counts as 0.
double numberOf(const ZdiAttribute* attribute)
{
    if (auto* real = as<ZdiRealAttribute>(attribute))
        return real->getValue();
    if (auto* text = as<ZdiStringAttribute>(attribute))
        return DRGdmText::leadingDouble(text->getValue());
    return 0.0;
}

// Copies an attribute so that the copy can be put into another container while the original stays
// with its holder. The argument must not be null.
ZdiAttribute* cloneOf(const ZdiAttribute* attribute)
{
    return static_cast<ZdiAttribute*>(attribute->clone());
}

} // namespace

// Makes the record's SYSKODE from the given code, or for code 0 from the coordinate system of the
// feature's first spatial. On false the record is left as it was.
bool DRGdmHistoric::setSysKode(ZdiFeature* feature, int code, DRGdmHistoricValues& values)
{
    if (feature == nullptr)
        return false;
    if (code == 0) {
        ZdiSpatialPropertyObject* first = feature->numSpatials() > 0 ? feature->getSpatial(0) : nullptr;
        auto* crs = first != nullptr ? as<ZdiCoordinateReferenceSystem>(first->getSpatialReferenceSystem())
                                     : nullptr;
        // A coordinate system number of 0 means as little as a missing system here, so no SYSKODE
        // is made from it.
        if (crs == nullptr || crs->getCoordsys() == 0)
            return false;
        code = crs->getCoordsys();
    }
    DRGdmType types;
    ZdiAttributeType* type = nullptr;
    // The attribute type is optional: without a feature type the SYSKODE is created with a null
    // type.
    if (ZdiFeatureType* featureType = featureTypeOf(feature))
        type = types.findAttributeType(featureType, "SYSKODE", nullptr);
    values.setOwnedSysKode(new ZdiCodeListAttribute("SYSKODE", type, DRGdmText::decimal(code)));
    return true;
}

// Never returns null: a null feature gives a record with empty slots. The slots point into the
// feature, so the record must not outlive those attributes.
std::unique_ptr<DRGdmHistoricValues> DRGdmHistoric::readHistoricValues(ZdiFeature* feature, int code)
{
    auto values = std::make_unique<DRGdmHistoricValues>();
    // The result is ignored on purpose of the flow: without a usable code sysKode stays null, and
    // writeHistoric then leaves SYSKODE out of the entry.
    setSysKode(feature, code, *values);
    if (feature == nullptr)
        return values;
    auto find = [&](const char* path) { return attribute.findAttributeIn(feature, path, 0); };
    values->grunnlag = find("GRUNNLAG");
    // The escape D8 is the letter Ø in Latin-1. Typed as a UTF-8 letter it would become two bytes
    // and the path would no longer be the same; C5 below is Å in the same way.
    values->hoydeRef = find("H\xD8YDE-REF");
    values->beregnet = find("FMDATO$BEREGNET");
    values->geoideHoyde = find("GEOIDEH\xD8YDE");
    values->hEuref89 = find("H_EUREF89");
    values->fmsRef = find("FMSREF");
    values->fmhRef = find("FMHREF");
    values->fmRefBer = find("FMREFBER");
    values->fmRefHBer = find("FMREFHBER");
    values->kvalitet = find("KVALITET");
    values->ytrePalitelighet = find("YTRE-P\xC5LITELIGHET");
    values->koordinater = find("KOORDINATER");
    values->informasjon = find("INFORMASJON");
    return values;
}

// Appends one entry to the target's HISTORIKK list and creates the list if there is none. Earlier
// entries are kept, so saving twice gives two entries, even for the same code.
void DRGdmHistoric::writeHistoric(ZdiSpatialObject* target, const DRGdmHistoricValues* values)
{
    if (target == nullptr || values == nullptr)
        return;
    DRGdmType types;
    ZdiFeatureType* featureType = featureTypeOf(target);
    ZdiAttribute* found = attribute.findAttributeIn(target, "HISTORIKK", 0);
    ZdiListAttribute* list = nullptr;
    if (found == nullptr) {
        ZdiAttributeType* type =
            featureType != nullptr ? types.findAttributeType(featureType, "HISTORIKK", nullptr) : nullptr;
        // With a known type the list is identified by the type and has an empty name; without one
        // it has to carry the name HISTORIKK itself.
        list = type != nullptr ? new ZdiListAttribute("", type) : new ZdiListAttribute("HISTORIKK", nullptr);
        target->addAttribute(list);
    } else {
        list = as<ZdiListAttribute>(found);
        // An existing HISTORIKK that is not a list is left untouched, and nothing is written.
        if (list == nullptr)
            return;
    }
    auto* entry = new ZdiStructAttribute("HISTORIKK", nullptr);
    // Only a struct type fits the entry: the element type of the list type.
    if (ZdiAttributeType* type =
            featureType != nullptr ? types.findAttributeType(featureType, "HISTORIKK", entry) : nullptr) {
        // The entry starts out named and untyped, because findAttributeType needs it as the sample
        // to match. Once a type is found, the type takes over from the name.
        entry->setAttributeType(type);
        entry->setName("");
    }
    list->addAttribute(entry);
    // Each filled slot is cloned, since the record only borrows it from a feature that keeps its
    // own. Empty slots add nothing, and the order of this list is the order of the fields in the
    // entry.
    for (ZdiAttribute* slot :
         {values->sysKode, values->grunnlag, values->hoydeRef, values->beregnet, values->geoideHoyde,
          values->hEuref89, values->fmsRef, values->fmhRef, values->fmRefBer, values->fmRefHBer,
          values->kvalitet, values->ytrePalitelighet, values->koordinater, values->informasjon})
        if (slot != nullptr)
            entry->addAttribute(cloneOf(slot));
}

// Changes the source too: its KOORDINATER is refreshed from the point first, so that the entry
// records the present position and not an older attribute value. The result of that refresh is not
// checked, so a source without a point still gets an entry.
bool DRGdmHistoric::saveHistoric(ZdiFeature* source, ZdiSpatialObject* target, ZdiConflictSet* conflicts,
                                 int code)
{
    if (source == nullptr || target == nullptr || conflicts == nullptr)
        return false;
    updateAttributesFromPosition(source, conflicts);
    std::unique_ptr<DRGdmHistoricValues> values = readHistoricValues(source, code);
    writeHistoric(target, values.get());
    return true;
}

// Overwrites attributes of the target that the source also has, adds the others, and keeps those
// that only the target has. At the end KOORDINATER is rewritten from the geometry now in place.
bool DRGdmHistoric::saveToFeature(ZdiFeature* source, ZdiFeature* target, ZdiConflictSet* conflicts)
{
    if (source == nullptr || target == nullptr || conflicts == nullptr)
        return false;
    if (source->numSpatials() > 0) {
        ZdiSpatialPropertyObject* spatial = source->getSpatial(0);
        if (target->numSpatials() > 0) {
            // The shared geometry takes the target's spatial type.
            ZdiSpatialObjectType* type = target->getSpatial(0)->getSpatialObjectType();
            // The type has to be fetched before this call, as the target's old spatial is replaced
            // here. Because the geometry is shared, the new type also shows in the source.
            target->setSpatial(0, spatial);
            spatial->setSpatialObjectType(type);
        } else {
            target->addSpatial(spatial);
        }
    }
    // Maps names to positions in the target. emplace keeps the first index when a name occurs
    // twice, so only the first of such attributes is overwritten.
    std::map<std::string, int> byKey;
    for (int i = 0; i < target->numAttributes(); ++i)
        byKey.emplace(attribute.getZOZOName(target->getAttribute(i)), i);
    for (int i = 0; i < source->numAttributes(); ++i) {
        ZdiAttribute* value = source->getAttribute(i);
        if (value == nullptr)
            continue;
        // The map is not extended for added attributes. Two source attributes of one name that the
        // target lacks are therefore both added, while two that it has land on the same index and
        // the last one stays.
        auto found = byKey.find(attribute.getZOZOName(value));
        if (found != byKey.end())
            target->setAttribute(found->second, cloneOf(value));
        else
            target->addAttribute(cloneOf(value));
    }
    updateAttributesFromPosition(target, conflicts);
    return true;
}

bool DRGdmHistoric::saveToFeatureSaveHistoric(ZdiFeature* source, ZdiFeature* target,
                                              ZdiConflictSet* conflicts, int code)
{
    if (source == nullptr || target == nullptr || conflicts == nullptr)
        return false;
    // The target's old values must be read and written to its history before saveToFeature
    // replaces them.
    std::unique_ptr<DRGdmHistoricValues> values = readHistoricValues(target, code);
    writeHistoric(target, values.get());
    // The slots point to attributes of the target that the next call may replace, so the record is
    // dropped first.
    values.reset();
    return saveToFeature(source, target, conflicts);
}

// Copies the point's position into KOORDINATER. Returns false for null or a feature without a
// leading single point, and true for objects that are not features or whose position is of another
// kind, which are left alone.
bool DRGdmHistoric::updateAttributesFromPosition(ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return false;
    if (auto* set = as<ZdiGeodataSet>(object)) {
        bool all = true;
        // The call stands before the && so that every member is updated even after one has failed.
        // An empty set gives true.
        for (int i = 0; i < set->numComposites(); ++i)
            all = updateAttributesFromPosition(set->getComposite(i), conflicts) && all;
        return all;
    }
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr)
        return true;
    ZdiSinglePoint* point = firstPoint(feature);
    if (point == nullptr)
        return false;
    ZdiPosition* position = point->getPosition();
    if (!drgdm::isPosition(position))
        return true;
    // Stands in for a missing conflict set, so that setAttributeTo gets a valid one; what it
    // collects is discarded on return.
    ZdiConflictSet own;
    if (conflicts == nullptr)
        conflicts = &own;
    ZdiFeatureType* type = featureTypeOf(feature);
    // The height is written only for a 3D position. A 2D position leaves an existing H as it is.
    if (drgdm::isPosition3D(position))
        attribute.setAttributeTo(feature, type, "KOORDINATER$H",
                                 new ZdiRealAttribute("", nullptr, drgdm::heightOf(position)), 0, conflicts);
    // North is the Y value and east the X value; updatePositionFromAttributes builds its positions
    // in the same X, Y order.
    attribute.setAttributeTo(feature, type, "KOORDINATER$NORD", new ZdiRealAttribute("", nullptr, position->getY()),
                             0, conflicts);
    attribute.setAttributeTo(feature, type, "KOORDINATER$\xD8ST", new ZdiRealAttribute("", nullptr, position->getX()),
                             0, conflicts);
    return true;
}

// Gives the point a new position built from attributes. North and east are both required; if
// either is missing, the result is false and the point keeps its position.
bool DRGdmHistoric::updatePositionFromAttributes(ZdiGeoObject* object, ZdiConflictSet* conflicts, int code)
{
    if (object == nullptr)
        return false;
    if (auto* set = as<ZdiGeodataSet>(object)) {
        bool all = true;
        for (int i = 0; i < set->numComposites(); ++i)
            all = updatePositionFromAttributes(set->getComposite(i), conflicts, code) && all;
        return all;
    }
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr)
        return true;
    ZdiSinglePoint* point = firstPoint(feature);
    if (point == nullptr)
        return false;
    std::string north = "KOORDINATER$NORD";
    std::string east = "KOORDINATER$\xD8ST";
    std::string height = "KOORDINATER$H";
    int index = 0;
    if (code != 0) {
        auto* list = as<ZdiListAttribute>(attribute.getAttribute(feature, "HISTORIKK", 0, conflicts));
        if (list == nullptr || list->numAttributes() < 1)
            return false;
        // The codes are compared as whole texts: for code 23 an entry holding "23" matches, one
        // holding "23 " does not.
        const std::string wanted = DRGdmText::decimal(code);
        index = -1;
        // Stops at the first match. With entries 22, 23, 23 and code 23, k = 1 matches and index
        // becomes 1, which then selects the same entry for north, east and height.
        for (int k = 0; k < list->numAttributes() && index < 0; ++k)
            if (attribute.valueToString(attribute.getAttribute(feature, "HISTORIKK#HISTORIKK$SYSKODE", k, conflicts)) ==
                wanted)
                index = k;
        if (index < 0)
            return false;
        north = "HISTORIKK#HISTORIKK$KOORDINATER$NORD";
        east = "HISTORIKK#HISTORIKK$KOORDINATER$\xD8ST";
        height = "HISTORIKK#HISTORIKK$KOORDINATER$H";
    }
    ZdiAttribute* n = attribute.getAttribute(feature, north.c_str(), index, conflicts);
    ZdiAttribute* e = attribute.getAttribute(feature, east.c_str(), index, conflicts);
    ZdiAttribute* h = attribute.getAttribute(feature, height.c_str(), index, conflicts);
    if (n == nullptr || e == nullptr)
        return false;
    // The presence of H decides the dimension: without it the point becomes 2D, even if it had a
    // height before.
    if (h != nullptr)
        point->setPosition(new ZdiPosition3D(numberOf(e), numberOf(n), numberOf(h)));
    else
        point->setPosition(new ZdiPosition2D(numberOf(e), numberOf(n)));
    return true;
}

// ---- Register form -----------------------------------------------------------------------

bool DRGdmHistoric::convertFMRegToZozo(int mode, ZdiGeoObject* object, ZdiConflictSet* conflicts, int code)
{
    if (object == nullptr || conflicts == nullptr)
        return false;
    if (auto* set = as<ZdiGeodataSet>(object)) {
        // The members' results are not collected, so a set gives true even if some of its features
        // could not be converted.
        for (int i = 0; i < set->numComposites(); ++i)
            convertFMRegToZozo(mode, set->getComposite(i), conflicts, code);
        return true;
    }
    if (is<ZdiFeature>(object)) {
        // Has to be set before convertFeature, which takes the wanted code from this member and
        // not from an argument.
        sysKode = code;
        return convertFeature(mode, object, conflicts);
    }
    return true;
}

std::unique_ptr<DRGdmHistoricValues> DRGdmHistoric::getHistoricEntry(ZdiAttribute* entry)
{
    auto values = std::make_unique<DRGdmHistoricValues>();
    // The search starts at the entry itself, so each path names the entry first. BEREGNET lies
    // directly in the entry, where writeHistoric puts it, while a feature holds it under FMDATO.
    auto find = [&](const char* path) { return attribute.findAttribute(entry, path, 0); };
    values->sysKode = find("HISTORIKK$SYSKODE");
    values->hoydeRef = find("HISTORIKK$H\xD8YDE-REF");
    values->beregnet = find("HISTORIKK$BEREGNET");
    values->fmsRef = find("HISTORIKK$FMSREF");
    values->fmhRef = find("HISTORIKK$FMHREF");
    values->fmRefBer = find("HISTORIKK$FMREFBER");
    values->fmRefHBer = find("HISTORIKK$FMREFHBER");
    values->kvalitet = find("HISTORIKK$KVALITET");
    values->ytrePalitelighet = find("HISTORIKK$YTRE-P\xC5LITELIGHET");
    values->koordinater = find("HISTORIKK$KOORDINATER");
    values->geoideHoyde = find("HISTORIKK$GEOIDEH\xD8YDE");
    values->informasjon = find("HISTORIKK$INFORMASJON");
    return values;
}

// Makes one history entry the current state of the feature. The values still belong to HISTORIKK,
// so that attribute must stay in place until this is done.
void DRGdmHistoric::applyHistoricValues(ZdiGeoObject* object, const DRGdmHistoricValues* values,
                                        ZdiConflictSet* conflicts)
{
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr || values == nullptr)
        return;
    attribute.deleteAttributeOfObject(feature, "SYSKODE", 0);
    ZdiFeatureType* type = featureTypeOf(feature);
    const std::pair<const char*, ZdiAttribute*> steps[] = {
        {"H\xD8YDE-REF", values->hoydeRef},
        {"FMDATO$BEREGNET", values->beregnet},
        {"KVALITET", values->kvalitet},
        {"YTRE-P\xC5LITELIGHET", values->ytrePalitelighet},
        {"FMSREF", values->fmsRef},
        {"FMHREF", values->fmhRef},
        {"FMREFBER", values->fmRefBer},
        {"FMREFHBER", values->fmRefHBer},
        {"KOORDINATER", values->koordinater},
        {"GEOIDEH\xD8YDE", values->geoideHoyde},
        {"INFORMASJON", values->informasjon},
    };
    for (const auto& [path, slot] : steps) {
        // The old value is removed even when the entry has none, as it belongs to another system
        // and would otherwise be mixed with the new values.
        attribute.deleteAttributeOfObject(feature, path, 0);
        if (slot == nullptr)
            continue;
        attribute.setAttributeValue(feature, type, path, cloneOf(slot), 0, conflicts);
        // The point is moved only after KOORDINATER holds the entry's values, because code 0 reads
        // from there. An entry without coordinates leaves the position unchanged.
        if (slot == values->koordinater)
            updatePositionFromAttributes(feature, conflicts, 0);
    }
}

// Uses the history entry whose code equals sysKode, or falls back to the feature's own KOORDINATER
// if none does. A found entry gives true; the fallback gives the result of the position update.
bool DRGdmHistoric::convertFeature(int mode, ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr)
        return false;
    bool result = false;
    if (feature->numAttributes() == 0) {
        result = updatePositionFromAttributes(feature, conflicts, 0);
    } else {
        std::unique_ptr<DRGdmHistoricValues> found;
        // Compares by leading integer, so text after the number does not matter. The test for
        // empty text keeps an entry without a code from being taken for code 0.
        auto matches = [&](ZdiAttribute* entry) {
            const std::string text = attribute.valueToString(attribute.findAttribute(entry, "HISTORIKK$SYSKODE", 0));
            return !text.empty() && DRGdmText::leadingInt(text) == sysKode;
        };
        for (int i = 0; i < feature->numAttributes(); ++i) {
            ZdiAttribute* history = feature->getAttribute(i);
            if (history == nullptr || attribute.getZOZOName(history) != "HISTORIKK")
                continue;
            if (auto* list = as<ZdiListAttribute>(history)) {
                for (int k = 0; k < list->numAttributes(); ++k) {
                    if (matches(list->getAttribute(k))) {
                        found = getHistoricEntry(list->getAttribute(k));
                        // Leaves only the inner loop: the first matching entry of a list wins, but
                        // a later HISTORIKK attribute with a match replaces it.
                        break;
                    }
                }
            } else if (is<ZdiStructAttribute>(history) && matches(history)) {
                found = getHistoricEntry(history);
            }
        }
        if (found) {
            applyHistoricValues(feature, found.get(), conflicts);
            result = true;
        } else {
            result = updatePositionFromAttributes(feature, conflicts, 0);
        }
    }
    // Comes last because both the fallback and the found record read from these attributes. The
    // removal also happens when the result is false.
    if (mode != DRGDM::keepRegisterAttributes) {
        attribute.deleteAttributeOfObject(feature, "KOORDINATER", 0);
        attribute.deleteAttributeOfObject(feature, "HISTORIKK", 0);
    }
    return result;
}
