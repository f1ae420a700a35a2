// Theme codes: the positive integer codes in LTEMA, PTEMA, FTEMA, TTEMA and TEMA that
// classify a feature, read from all its attributes and set to fit its geometry and
// feature type.
#include "DRGdmAttribute.h"

#include <map>

#include "DRGdmMessages.h"
#include "DRGdmModel.h"
#include "DRGdmText.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"

using drgdm::as;
using drgdm::is;

namespace {

// The size test must come first: for a name shorter than four characters size() - 4 would wrap to
// a huge position and compare would throw.
bool endsWithTema(const std::string& name)
{
    return name.size() >= 4 && name.compare(name.size() - 4, 4, "TEMA") == 0;
}

// Accepts plain TEMA, or TEMA with one character before it. The prefix itself is not checked, so
// LTEMA and XTEMA both pass, while ALTEMA with its six characters does not.
bool isThemeName(const std::string& name)
{
    return name == "TEMA" || (name.size() == 5 && endsWithTema(name));
}

// A theme name of another geometry: five characters ending in TEMA.
bool isGeometryThemeName(const std::string& name)
{
    return name.size() == 5 && endsWithTema(name);
}

// The geometry prefix of a spatial type name: P, L, F, T, or none.
std::string themeNameOf(const std::string& geometry)
{
    // An empty geometry gives an empty name, which callers must tell apart from TEMA, the result
    // for a geometry name that is in none of the lists below.
    if (geometry.empty())
        return {};
    if (geometry == "PUNKT" || geometry == "SVERM" || geometry == "SYMBOL")
        return "PTEMA";
    if (geometry == "LINJE" || geometry == "KURVE" || geometry == "BUE" || geometry == "BUEP" ||
        geometry == "SIRKEL" || geometry == "SIRKELP" || geometry == "KLOTOIDE" ||
        geometry == "BEZIER" || geometry == "TRASE")
        return "LTEMA";
    if (geometry == "FLATE")
        return "FTEMA";
    if (geometry == "TEKST")
        return "TTEMA";
    return "TEMA";
}

// Negative ids are reported as 0, the same value the conflict calls use where there is no feature
// to point to.
std::int64_t reportId(ZdiFeature* feature)
{
    const std::int64_t id = feature->getPersistentID();
    return id < 0 ? 0 : id;
}

} // namespace

// Appends to codes and never clears it, so one vector can gather the codes of many attributes.
// Attributes without a theme name are passed over silently.
void DRGdmAttribute::getFeatureCodes(ZdiAttribute* attribute, Codes& codes)
{
    if (attribute == nullptr)
        return;
    // The name from the attribute type wins over the attribute's own name, because typed
    // attributes are created in this code with an empty name and can only be recognised through
    // their type.
    const ZdiAttributeType* type = attribute->getAttributeType();
    const std::string name = type != nullptr ? type->getZOZOName() : attribute->getName();
    if (name.empty() || !isThemeName(name))
        return;
    if (auto* list = as<ZdiListAttribute>(attribute)) {
        // The recursion applies the name test to the elements too, so a list element counts only
        // if its type or its own name is a theme name.
        for (int i = 0; i < list->numAttributes(); ++i)
            getFeatureCodes(list->getAttribute(static_cast<std::uint32_t>(i)), codes);
    } else if (auto* number = as<ZdiIntegerAttribute>(attribute)) {
        codes.push_back(number->getValue());
    } else if (auto* text = as<ZdiStringAttribute>(attribute)) {
        codes.push_back(DRGdmText::leadingInt(text->getValue()));
    }
}

// Codes come out in the order of the attributes, and within a list in the order of its elements.
// Nothing is sorted or filtered, so duplicates stay.
DRGdmAttribute::Codes DRGdmAttribute::getFeatureCodes(ZdiGeoObject* object)
{
    Codes codes;
    const drgdm::Holder holder = drgdm::Holder::ofGeoObject(object);
    for (int i = 0; i < holder.size(); ++i)
        getFeatureCodes(holder.get(i), codes);
    return codes;
}

// Overwrites the theme attribute a feature already has, whatever its geometry, and picks a name
// from the geometry only when there is none. Unlike setFeatureCodeAndType it does not remove theme
// attributes of other geometries.
bool DRGdmAttribute::setFeatureCode(ZdiGeoObject* object, std::int32_t code,
                                    ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return false;
    // For a set the code goes to its features one by one. Their results are not collected, so true
    // says only that the set was walked through.
    if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i) {
            if (auto* feature = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i))))
                setFeatureCode(feature, code, conflicts);
        }
        return true;
    }
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr)
        return false;
    ZdiAttribute* existing = nullptr;
    // The order of the names decides when a feature has several of these attributes: the first one
    // found is changed and the others keep their codes.
    for (const char* name : {"LTEMA", "PTEMA", "FTEMA", "TTEMA"}) {
        if ((existing = getAttribute(feature, name, 0, conflicts)) != nullptr)
            break;
    }
    if (existing != nullptr) {
        if (auto* list = as<ZdiListAttribute>(existing)) {
            if (auto* first = as<ZdiIntegerAttribute>(list->getAttribute(0)))
                first->setValue(code);
            // Removing from the end keeps the remaining indices valid. A list of 5, 7, 9 set to 4
            // ends as the single element 4.
            while (list->numAttributes() > 1)
                list->removeAttribute(static_cast<std::uint32_t>(list->numAttributes() - 1));
        } else if (auto* number = as<ZdiIntegerAttribute>(existing)) {
            number->setValue(code);
        }
        return true;
    }
    // Only the creation of a new attribute is skipped here; an existing one has already taken the
    // code above.
    if (code == noThemeCode)
        return true;
    std::string name;
    // Two or more geometries are taken as a surface. With no geometry the name stays empty,
    // nothing is added, and the result is still true.
    if (feature->numSpatials() >= 2) {
        name = "FTEMA";
    } else if (feature->numSpatials() == 1) {
        ZdiSpatialPropertyObject* spatial = feature->getSpatial(0);
        if (spatial != nullptr && spatial->getSpatialObjectType() != nullptr) {
            const std::string type = spatial->getSpatialObjectType()->getName();
            if (type == "PUNKT" || type == "SVERM" || type == "SYMBOL")
                name = "PTEMA";
            else if (type == "TEKST")
                name = "TTEMA";
            else
                name = "LTEMA";
        } else {
            name = is<ZdiSinglePoint>(spatial) || is<ZdiMultiPoint>(spatial) ? "PTEMA" : "LTEMA";
        }
    }
    if (!name.empty())
        setAttributeValue(feature, drgdm::featureTypeOf(feature), name.c_str(),
                          new ZdiIntegerAttribute("", nullptr, code), 0, conflicts);
    return true;
}

// Sets or adds a code so that name and form (single integer or list) follow the geometry and the
// feature type. It first clears theme attributes that do not fit, then changes the one that
// remains, or creates a new one if none does. With add false the code replaces the old ones.
bool DRGdmAttribute::setFeatureCodeAndType(ZdiGeoObject* object, std::int32_t code,
                                           const char* name, bool add, ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return false;
    // Tested before the set is opened, so a bad code gives one conflict for the whole set instead
    // of one for each feature.
    if (code <= 0) {
        DRGDM::addConflict(69, 21, 0, 0, nullptr, conflicts);
        return false;
    }
    // The geometry name is cut to 19 characters, put in upper case and ended at the first comma,
    // so "Linje,x" becomes LINJE. Without a comma find gives npos and the text stays whole.
    std::string geometry = name != nullptr ? std::string(name).substr(0, 19) : std::string();
    for (char& c : geometry) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    geometry = geometry.substr(0, geometry.find(','));

    if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i) {
            if (auto* feature = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i))))
                setFeatureCodeAndType(feature, code, name, add, conflicts);
        }
        return true;
    }
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr)
        return false;
    const std::int64_t id = reportId(feature);

    ZdiFeatureType* featureType = drgdm::featureTypeOf(feature);
    // Theme types the feature type allows, by name; emplace keeps the first type if a name occurs
    // twice. Plain TEMA is not among them, as it lacks the prefix character.
    std::map<std::string, ZdiAttributeType*> themeTypes;
    if (featureType != nullptr) {
        for (int i = 0; i < featureType->numAttributeTypes(); ++i) {
            ZdiAttributeType* type = featureType->getAttributeType(static_cast<std::uint32_t>(i));
            if (type == nullptr)
                continue;
            const std::string zozo = type->getZOZOName();
            if (!zozo.empty() && isGeometryThemeName(zozo))
                themeTypes.emplace(zozo, type);
        }
    }
    // The type of the first geometry overrules the name passed in, which therefore counts only for
    // a feature without geometry or with an untyped one.
    if (feature->numSpatials() > 0 && feature->getSpatial(0) != nullptr &&
        feature->getSpatial(0)->getSpatialObjectType() != nullptr)
        geometry = feature->getSpatial(0)->getSpatialObjectType()->getName();
    const std::string themeName = themeNameOf(geometry);

    ZdiAttributeType* themeType = nullptr;
    // A feature type without theme types is no conflict. If it has some but not the one for this
    // geometry, that is reported and the code is then stored untyped, under the theme name.
    if (!themeTypes.empty()) {
        const auto found = themeTypes.find(themeName);
        if (found == themeTypes.end())
            DRGDM::addConflict(64, 21, 0, id, nullptr, conflicts, themeName,
                               featureType != nullptr ? featureType->getName() : std::string("objektet"));
        else
            themeType = found->second;
    }
    const bool listType = is<ZdiListAttributeType>(themeType);
    const bool integerType = is<ZdiIntegerAttributeType>(themeType);
    ZdiAttributeType* itemType =
        listType ? static_cast<ZdiListAttributeType*>(themeType)->getAttributeType() : nullptr;

    ZdiAttribute* existing = nullptr;
    // The index moves on only when nothing is removed, because removal shifts the next attribute
    // into place i. Stepping on regardless would skip it.
    for (int i = 0; i < feature->numAttributes();) {
        ZdiAttribute* attribute = feature->getAttribute(static_cast<std::uint32_t>(i));
        const std::string attributeName = getZOZOName(attribute);
        bool removeIt = false;
        // An empty theme name names no attribute: unnamed attributes are never taken for
        // theme attributes.
        if (!themeName.empty() && attributeName == themeName) {
            // An attribute in the wrong form, integer for a list type or list for an integer type,
            // is not kept as existing. It is removed here and made anew in the right form at the
            // end, holding just the new code.
            if (existing == nullptr) {
                if (themeType != nullptr && is<ZdiIntegerAttribute>(attribute) && listType) {
                    removeIt = true;
                } else if (themeType != nullptr && is<ZdiListAttribute>(attribute) && integerType) {
                    if (static_cast<ZdiListAttribute*>(attribute)->numAttributes() != 1)
                        DRGDM::addConflict(66, 21, 0, id, nullptr, conflicts);
                    removeIt = true;
                } else {
                    existing = attribute;
                }
            } else if (!add) {
                removeIt = true;
            }
        } else if (isGeometryThemeName(attributeName)) {
            removeIt = true;
        }
        if (removeIt)
            feature->removeAttribute(static_cast<std::uint32_t>(i));
        else
            ++i;
    }
    if (code == noThemeCode)
        return true;

    // An element takes the item type of the list type if there is one. Otherwise it carries the
    // theme name itself, without which getFeatureCodes would not recognise it.
    auto newElement = [&]() {
        return itemType != nullptr ? new ZdiIntegerAttribute("", itemType, code)
                                   : new ZdiIntegerAttribute(themeName, nullptr, code);
    };
    if (existing != nullptr) {
        if (auto* number = as<ZdiIntegerAttribute>(existing)) {
            // Adding beside a single integer makes a second attribute of the same theme. If the
            // feature type wants a single integer this is reported, but the code is added all the
            // same.
            if (add) {
                if (integerType)
                    DRGDM::addConflict(65, 21, 0, id, nullptr, conflicts);
                feature->addAttribute(themeType != nullptr
                                          ? new ZdiIntegerAttribute("", themeType, code)
                                          : new ZdiIntegerAttribute(themeName, nullptr, code));
            } else {
                number->setValue(code);
            }
        } else if (auto* list = as<ZdiListAttribute>(existing)) {
            if (add) {
                // The list is searched before it grows: adding 7 to 5, 7 reports the duplicate and
                // leaves the list as it is, while adding 9 gives 5, 7, 9. Elements that are not
                // integers are reported and passed over.
                for (int i = 0; i < list->numAttributes(); ++i) {
                    auto* element = as<ZdiIntegerAttribute>(list->getAttribute(static_cast<std::uint32_t>(i)));
                    if (element == nullptr) {
                        DRGDM::addConflict(67, 21, 0, id, nullptr, conflicts);
                    } else if (element->getValue() == code) {
                        DRGDM::addConflict(68, 0, 0, id, nullptr, conflicts);
                        return true;
                    }
                }
                list->addAttribute(newElement());
            } else {
                // Replacing cuts the list to its first element and overwrites that one; an empty
                // list gets a new element instead. A first element that is no integer is reported
                // and kept.
                while (list->numAttributes() > 1)
                    list->removeAttribute(static_cast<std::uint32_t>(list->numAttributes() - 1));
                if (list->numAttributes() == 0)
                    list->addAttribute(newElement());
                else if (auto* first = as<ZdiIntegerAttribute>(list->getAttribute(0)))
                    first->setValue(code);
                else
                    DRGDM::addConflict(67, 21, 0, id, nullptr, conflicts);
            }
        }
        return true;
    }
    // No usable attribute was left, so one is created in the form the type asks for. A theme type
    // that is neither integer nor list adds nothing.
    if (integerType) {
        feature->addAttribute(new ZdiIntegerAttribute("", themeType, code));
    } else if (listType) {
        auto* list = new ZdiListAttribute("", themeType);
        list->addAttribute(newElement());
        feature->addAttribute(list);
    } else if (themeType == nullptr) {
        feature->addAttribute(new ZdiIntegerAttribute(themeName, nullptr, code));
    }
    return true;
}
