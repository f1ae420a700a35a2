// The feature-type, geometry-type and survey-mark register commands.
#include <locale>
#include <map>
#include <set>
#include <sstream>

#include "DRGdmCheckSupport.h"
#include "DRGdmConvertCommands.h"
#include "DRGdmHistoric.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "DRGdmTypeRegistryExports.h"
#include "ZdiFeature.h"
#include "ZdiSelectionSet.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"
#include "string_ex.h"

namespace {

// The first feature type of the registry whose name equals the name in any letter case.
ZdiFeatureType* featureTypeCommandFind(ZdiTypeRegistry* registry, const std::string& name)
{
    // A composed registry is asked for its feature-type part; any other must itself be a
    // feature-type registry. If neither gives one the answer is null, which convert treats like a
    // name that was not found.
    ZdiFeatureTypeRegistry* types = nullptr;
    if (auto* composed = drgdm::as<ZdiComposedTypeRegistry>(registry))
        types = composed->getFeatureTypeRegistry();
    else
        types = drgdm::as<ZdiFeatureTypeRegistry>(registry);
    if (types == nullptr)
        return nullptr;
    for (int i = 0; i < types->numFeatureTypes(); ++i) {
        ZdiFeatureType* type = types->getFeatureType(static_cast<std::uint32_t>(i));
        if (type != nullptr && DRGdmText::equalNoCase(type->getName(), name))
            return type;
    }
    return nullptr;
}

} // namespace

DRGdmSetFeatureType::DRGdmSetFeatureType(std::string text, ZdiFeatureSet* features, ZdiTypeRegistry* registry)
    : DRGdmConvert(features), typeRegistry(registry)
{
    text_ = std::move(text);
}

DRGdmSetFeatureType::~DRGdmSetFeatureType() = default;

// Reads the text as a type name followed by geometry types that narrow the command: "Vei KURVE"
// sets the type on features whose geometry type is KURVE, "Vei" alone on every feature of the set.
// The type name matches in any letter case, the geometry types only exactly.
void DRGdmSetFeatureType::convert(ZdiConflictSet* conflicts)
{
    const std::vector<std::string> words = drgdm::streamWords(text_);
    if (words.empty())
        return;
    const std::set<std::string> geometries(words.begin() + 1, words.end());
    ZdiFeatureType* type = featureTypeCommandFind(typeRegistry, words[0]);
    // The lookup comes before the loop, so a name missing from the registry gives one conflict,
    // not one per feature, and no feature is touched.
    if (type == nullptr) {
        drgdm::addPlainConflict(conflicts, drgdm::formatMessage(77) + " - " + words[0], 0);
        return;
    }
    for (auto* entry : features_->features()) {
        auto* feature = drgdm::as<ZdiFeature>(entry);
        if (feature == nullptr)
            continue;
        if (!geometries.empty() && geometries.count(DRGDM::getSpatialPropertyType(feature)) == 0)
            continue;
        feature->setSpatialObjectType(type);
        recordChanged(feature->getPersistentID());
    }
}

DRGdmChangeFeatureType::DRGdmChangeFeatureType(std::string text, ZdiFeatureSet* features, ZdiTypeRegistry* registry)
    : DRGdmConvert(features), typeRegistry(registry)
{
    text_ = std::move(text);
}

DRGdmChangeFeatureType::~DRGdmChangeFeatureType() = default;

// Takes the first word as the new type name, ignores the rest and leaves the change to
// DRGDM::setNewFeatureType. The name is not looked up here, and a feature is recorded as changed
// only when that call answers true.
void DRGdmChangeFeatureType::convert(ZdiConflictSet* conflicts)
{
    if (text_.empty())
        return;
    string_ex rest(text_);
    std::string name = rest.nextWord();
    if (name.empty())
        return;
    for (auto* entry : features_->features()) {
        auto* feature = drgdm::as<ZdiFeature>(entry);
        if (feature != nullptr && DRGDM::setNewFeatureType(feature, name, typeRegistry, false, conflicts))
            recordChanged(feature->getPersistentID());
    }
}

DRGdmChangeGeometryType::DRGdmChangeGeometryType(std::string text, ZdiFeatureSet* features) : DRGdmConvert(features)
{
    text_ = std::move(text);
}

DRGdmChangeGeometryType::~DRGdmChangeGeometryType() = default;

// Reads the text as pairs of old and new geometry type: "A B C D" turns A into B and C into D. Old
// names are matched exactly, and a feature with no matching spatial is neither changed nor
// recorded.
void DRGdmChangeGeometryType::convert(ZdiConflictSet*)
{
    const std::vector<std::string> words = drgdm::streamWords(text_);
    if (words.empty())
        return;
    std::map<std::string, std::string> names;
    // emplace keeps the first pair when an old name is repeated. A last word without a partner is
    // paired with an empty name.
    for (std::size_t i = 0; i < words.size(); i += 2)
        names.emplace(words[i], i + 1 < words.size() ? words[i + 1] : std::string());
    for (auto* entry : features_->features()) {
        auto* feature = drgdm::as<ZdiFeature>(entry);
        if (feature == nullptr)
            continue;
        // Each spatial is looked up once, by the name it had before the command.
        std::vector<std::string> renames;
        for (int i = 0; i < feature->numSpatials(); ++i) {
            auto* spatial = feature->getSpatial(static_cast<std::uint32_t>(i));
            ZdiSpatialObjectType* type = spatial != nullptr ? spatial->getSpatialObjectType() : nullptr;
            if (type == nullptr)
                continue;
            if (const auto found = names.find(type->getName()); found != names.end())
                renames.push_back(found->second);
        }
        // Setting starts only when all lookups of the feature are done. With "A B B C" a spatial
        // of type A puts B in the list, and that B is not looked up again and turned into C.
        for (const auto& name : renames)
            DRGDM::setSpatialPropertyType(feature, name.c_str());
        if (!renames.empty())
            recordChanged(feature->getPersistentID());
    }
}

DRGdmFMRegToZozo::DRGdmFMRegToZozo(std::string text, ZdiFeatureSet* features) : DRGdmConvert(features)
{
    text_ = std::move(text);
}

DRGdmFMRegToZozo::~DRGdmFMRegToZozo() = default;

void DRGdmFMRegToZozo::convert(ZdiConflictSet* conflicts)
{
    // Without a conflict set the command does nothing at all: the features are not converted
    // either.
    if (conflicts == nullptr)
        return;
    // The system code: the first integer of the text, 0 when there is none.
    std::istringstream in(text_);
    // The classic locale keeps the program's global locale, such as its digit grouping, from
    // changing how the number is read.
    in.imbue(std::locale::classic());
    int code = 0;
    // A failed read need not leave 0 behind: a number too large for int stores the largest int.
    // The reset gives 0 for every kind of failure.
    if (!(in >> code))
        code = 0;
    for (auto* entry : features_->features()) {
        auto* feature = drgdm::as<ZdiFeature>(entry);
        if (feature == nullptr)
            continue;
        // A new converter for each feature, so nothing held in the object carries over to the next
        // one.
        DRGdmHistoric historic;
        if (historic.convertFMRegToZozo(DRGDM::removeRegisterAttributes, feature, conflicts, code))
            recordChanged(feature->getPersistentID());
    }
}
