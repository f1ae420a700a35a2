// Attributes of feature types in the object-catalogue reader: the EGENSKAP records, with
// struct paths, default types (made when the catalogue lacks them) and list wrapping,
// and after the last line the members that struct attributes take from their defaults.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "DRGdmTypeNesting.h"
#include "DRGdmTypeRegScriptParser.h"
#include "ZdiAttributeTypeGraph.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"

namespace {

constexpr int cloneDepth = 16;

// The types that the copies after the last line may make in all: structs that hold each
// other twice at every level would ask a few lines of text for more than memory holds.
constexpr long maxCompletionTypes = 1000000;

std::string containerName(ZdiBase* container)
{
    if (auto* type = dynamic_cast<ZdiType*>(container))
        return type->getName();
    return {};
}

int numMembers(ZdiBase* container)
{
    if (auto* featureType = drgdm::as<ZdiFeatureType>(container))
        return featureType->numAttributeTypes();
    if (auto* structure = drgdm::as<ZdiStructAttributeType>(container))
        return structure->numAttributeTypes();
    return 0;
}

ZdiAttributeType* memberAt(ZdiBase* container, int index)
{
    if (auto* featureType = drgdm::as<ZdiFeatureType>(container))
        return featureType->getAttributeType(index);
    if (auto* structure = drgdm::as<ZdiStructAttributeType>(container))
        return structure->getAttributeType(index);
    return nullptr;
}

void addMember(ZdiBase* container, ZdiAttributeType* type)
{
    if (auto* featureType = drgdm::as<ZdiFeatureType>(container))
        featureType->addAttributeType(type);
    else if (auto* structure = drgdm::as<ZdiStructAttributeType>(container))
        structure->addAttributeType(type);
}

// An empty ZOZO name stands for the name.
std::string zozoNameOf(const ZdiAttributeType* type)
{
    return type->getZOZOName().empty() ? type->getName() : type->getZOZOName();
}

// A type made for a record that is refused leaves nothing behind: the registry's last
// attribute type, removed and deleted, so that no verification finds it without default.
void withdraw(ZdiAttributeTypeRegistry* attributes, const ZdiAttributeType* type)
{
    const int last = attributes->numAttributeTypes() - 1;
    if (last >= 0 && attributes->getAttributeType(static_cast<std::uint32_t>(last)) == type)
        attributes->removeAttributeType(static_cast<std::uint32_t>(last));
}

std::string lowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 0x20);
    }
    return text;
}

} // namespace

DRGdmTypeRegScriptParser::MemberIndex& DRGdmTypeRegScriptParser::membersOf(ZdiBase* container)
{
    MemberIndex& index = memberIndexes_[container];
    const int n = numMembers(container);
    if (index.covered > n)
        index = MemberIndex{};
    for (; index.covered < n; ++index.covered) {
        const ZdiAttributeType* member = memberAt(container, index.covered);
        if (member == nullptr)
            continue;
        const int i = index.covered;
        index.byName.try_emplace(member->getName(), i);
        index.byZozoName.try_emplace(zozoNameOf(member), i);
        index.byUuid.try_emplace(member->getUUIDAsString(), i);
    }
    return index;
}

ZdiAttributeType* DRGdmTypeRegScriptParser::memberNamed(ZdiBase* container, const std::string& name)
{
    const MemberIndex& index = membersOf(container);
    if (const auto it = index.byName.find(name); it != index.byName.end()) {
        ZdiAttributeType* member = memberAt(container, it->second);
        if (member != nullptr && member->getName() == name)
            return member;
    }
    // Renamed since it was taken: the members say.
    for (int i = 0; i < numMembers(container); ++i) {
        ZdiAttributeType* member = memberAt(container, i);
        if (member != nullptr && member->getName() == name)
            return member;
    }
    return nullptr;
}

DRGdmTypeRegScriptParser::PathClash DRGdmTypeRegScriptParser::nameTakenForPaths(ZdiBase* container,
                                                                                const ZdiAttributeType* type,
                                                                                const ZdiAttributeType* own)
{
    // The first member of the type's name or ZOZO name.
    const std::string zozoName = zozoNameOf(type);
    const auto named = [&](const ZdiAttributeType* member) {
        return member != nullptr && (member->getName() == type->getName() || zozoNameOf(member) == zozoName);
    };
    const auto clashes = [&](const ZdiAttributeType* member) { return member != own && named(member); };
    const auto verdict = [&](const ZdiAttributeType* member) {
        return member->getName() == type->getName() ? PathClash::name : PathClash::zozoName;
    };
    const MemberIndex& index = membersOf(container);
    const auto place = [](const std::unordered_map<std::string, int>& by, const std::string& key) {
        const auto it = by.find(key);
        return it == by.end() ? -1 : it->second;
    };
    const int byName = place(index.byName, type->getName());
    const int byZozoName = place(index.byZozoName, zozoName);
    if (byName < 0 && byZozoName < 0)
        return PathClash::none;
    // No two members of a holder share a name or a ZOZO name: the type's own member at
    // one place, still of its names, leaves only the other place to look at.
    bool current = true;
    for (const int at : {std::min(byName, byZozoName), std::max(byName, byZozoName)}) {
        if (at < 0)
            continue;
        const ZdiAttributeType* member = memberAt(container, at);
        if (clashes(member))
            return verdict(member);
        if (!named(member)) {
            current = false;
            break;
        }
    }
    if (current)
        return PathClash::none;
    // Renamed since it was taken: the members say.
    for (int i = 0; i < numMembers(container); ++i) {
        const ZdiAttributeType* member = memberAt(container, i);
        if (clashes(member))
            return verdict(member);
    }
    return PathClash::none;
}

std::string DRGdmTypeRegScriptParser::clashText(PathClash clash, const std::string& structName,
                                                const std::string& memberName, int line) const
{
    return located(std::string("Struct kan ikke inneholde to egenskaper med samme ") +
                       (clash == PathClash::name ? "navn: " : "Zozo-navn: ") + structName + " " + memberName,
                   line);
}

bool DRGdmTypeRegScriptParser::insertAttribute(ZdiBase* container, const std::string& typeField,
                                               const std::string& path, const std::string& zozoName,
                                               std::string description, const std::string& readOnly,
                                               const std::string& multiplicityMin,
                                               const std::string& multiplicityMax, const std::string& decimals,
                                               const std::string& constraint, const std::string& defaultUuid,
                                               ZdiConflictSet* conflicts)
{
    // A path goes down one struct at each "$", as deep as the catalogue nests: a loop
    // over the path, the level of the attribute counted on the way.
    std::size_t start = 0;
    int level = 1;
    for (;; ++level) {
        if (container == nullptr) {
            drgdm::addPlainConflict(conflicts,
                                    located("Feil ved innsetting av egenskap i Feature. " + path.substr(start) + " " +
                                            typeField),
                                    1);
            return false;
        }
        const std::size_t dollar = path.find('$', start);
        if (dollar == std::string::npos)
            break;
        const std::string first = path.substr(start, dollar - start);
        ZdiAttributeType* found = memberNamed(container, first);
        if (auto* structure = drgdm::as<ZdiStructAttributeType>(found)) {
            container = structure;
        } else if (auto* list = drgdm::as<ZdiListAttributeType>(found)) {
            container = drgdm::as<ZdiStructAttributeType>(list->getAttributeType());
        } else {
            drgdm::addPlainConflict(conflicts,
                                    located("Feil ved innsetting av egenskap i Feature. (ikke struct)" +
                                            containerName(container) + " " + first +
                                            (found != nullptr ? found->type_str() : std::string("nullptr"))),
                                    1);
            return false;
        }
        start = dollar + 1;
    }
    const std::string name = path.substr(start);
    ZdiAttributeTypeRegistry* attributes = registry ? registry->getAttributeTypeRegistry() : nullptr;
    if (attributes == nullptr)
        return false;
    ZdiAttributeType* type = createAttributeType(typeField, name, zozoName, "", readOnly, multiplicityMin,
                                                 multiplicityMax, decimals, constraint, defaultUuid, conflicts);
    if (type == nullptr)
        return false;
    attributes->addAttributeType(type);
    if (level > drgdm::maxCatalogueNesting && drgdm::is<ZdiStructAttributeType>(type))
        refuseCopy(lineNumber_, tooDeepText(name));
    // Two of one name, or of one ZOZO name, in one container: a ZOZO file's values go by
    // ZOZO name, and two under one read as one repeated value; the records of the members
    // of one that holds members, and the catalogue written from it, could not say which
    // of the two they belong to. The comparison of catalogues finds such a name not unique.
    if (nameTakenForPaths(container, type) != PathClash::none) {
        drgdm::addPlainConflict(conflicts,
                                located("Feil ved innsetting av egenskap i Feature. (ikke unikt)" +
                                        containerName(container) + " " + name),
                                1);
        withdraw(attributes, type);
        return false;
    }
    ZdiAttributeType* defaultType =
        findContainerDefault(container, typeField, name, zozoName, description, defaultUuid, conflicts);
    // A struct's member in a feature type stands for its default struct's member: under
    // another member's name or ZOZO name it could not be told from that one, no more than
    // two members of the default struct itself could.
    if (auto* structure = drgdm::as<ZdiStructAttributeType>(container)) {
        if (auto* defaultStruct = drgdm::as<ZdiStructAttributeType>(structure->getDefaultAttributeType())) {
            if (const PathClash clash = nameTakenForPaths(defaultStruct, type, defaultType);
                clash != PathClash::none) {
                drgdm::addPlainConflict(conflicts, clashText(clash, structure->getName(), name), 1);
                withdraw(attributes, type);
                return false;
            }
        }
    }
    if (defaultType == nullptr) {
        if (typeField == "Struct" || typeField == "CodeList") {
            type->setDescription(description);
            drgdm::addPlainConflict(conflicts,
                                    located("Feil ved innsetting av egenskap i Feature. (default ikke funnet.)" +
                                            containerName(container) + " " + name + "\n"),
                                    1);
            return false;
        }
        defaultType = cloneAttributeType(type, true, conflicts, cloneDepth);
        if (defaultType != nullptr) {
            defaultType->setMultiplicityMin(0);
            defaultType->setMultiplicityMax(-1);
            type->setDescription("");
            defaultType->setDescription(description);
        }
        description.clear();
    }
    // A default of another kind (a struct's member of the path's name, or the type of the
    // record's default UUID) is none that the record can take: the verification would
    // cut the link again, and the catalogue written from it would read otherwise.
    if (defaultType != nullptr && defaultType->type_code() != type->type_code()) {
        drgdm::addPlainConflict(conflicts,
                                located("Feil ved innsetting av egenskap i Feature. (annen type enn default-typen)" +
                                        containerName(container) + " " + name + " " + type->type_str() + " " +
                                        defaultType->type_str()),
                                1);
        withdraw(attributes, type);
        return false;
    }
    type->setDefaultAttributeType(defaultType);
    if (description.find_first_not_of(' ') != std::string::npos &&
        (defaultType == nullptr || description != defaultType->getDescription()))
        type->setDescription(description);
    if (type->getMultiplicityMax() != 1) {
        ZdiAttributeType* list = createAttributeType("List", name, zozoName, "", readOnly, multiplicityMin,
                                                     multiplicityMax, "", "", "", conflicts);
        attributes->addAttributeType(list);
        static_cast<ZdiListAttributeType*>(list)->setAttributeType(dynamic_cast<ZdiSingleAttributeType*>(type));
        type = list;
    }
    addMember(container, type);
    if (level == 1)
        attributeLines_[type] = lineNumber_;
    return true;
}

ZdiAttributeType* DRGdmTypeRegScriptParser::findContainerDefault(ZdiBase* container, const std::string& typeField,
                                                                 const std::string& name, const std::string& zozoName,
                                                                 const std::string& description,
                                                                 const std::string& defaultUuid,
                                                                 ZdiConflictSet* conflicts)
{
    if (drgdm::is<ZdiFeatureType>(container))
        return findDefaultType(typeField, name, zozoName, description, defaultUuid, conflicts);
    auto* structure = drgdm::as<ZdiStructAttributeType>(container);
    if (structure == nullptr)
        return nullptr;
    auto* defaultStruct = drgdm::as<ZdiStructAttributeType>(structure->getDefaultAttributeType());
    if (defaultStruct == nullptr) {
        drgdm::addPlainConflict(
            conflicts, located("Feil ved innsetting av egenskap i Feature. " + structure->getName() + " " + typeField),
            1);
        return nullptr;
    }
    // The first member of the name, or whose UUID the wanted one holds.
    const std::string wanted = lowerAscii(defaultUuid);
    const auto fits = [&](const ZdiAttributeType* member) {
        return member != nullptr &&
               (member->getName() == name || wanted.find(member->getUUIDAsString()) != std::string::npos);
    };
    const MemberIndex& index = membersOf(defaultStruct);
    int first = -1;
    const auto take = [&first](int i) {
        if (first < 0 || i < first)
            first = i;
    };
    if (const auto it = index.byName.find(name); it != index.byName.end())
        take(it->second);
    // A UUID's text has 36 characters: each piece of the wanted text of that length.
    if (!index.byUuid.empty()) {
        constexpr std::size_t length = 36;
        for (std::size_t p = 0; p + length <= wanted.size(); ++p)
            if (const auto it = index.byUuid.find(wanted.substr(p, length)); it != index.byUuid.end())
                take(it->second);
    }
    if (first >= 0 && fits(defaultStruct->getAttributeType(first)))
        return defaultStruct->getAttributeType(first);
    if (first >= 0) {
        // Changed since it was taken: the members say.
        for (int i = 0; i < defaultStruct->numAttributeTypes(); ++i)
            if (fits(defaultStruct->getAttributeType(i)))
                return defaultStruct->getAttributeType(i);
    }
    // A member that the default struct lacks got a default of its own when first read
    // (insertAttribute), written with its UUID: found by it, a re-read makes no second.
    if (const auto own = defaultsByUuid.find(defaultUuid); !defaultUuid.empty() && own != defaultsByUuid.end())
        return own->second;
    return nullptr;
}

ZdiAttributeType* DRGdmTypeRegScriptParser::cloneAttributeType(ZdiAttributeType* type, bool asDefault,
                                                               ZdiConflictSet* conflicts, int depth)
{
    if (depth <= 0 || type == nullptr)
        return nullptr;
    std::unique_ptr<ZdiAttributeType> copy(static_cast<ZdiAttributeType*>(type->clone()));
    if (!asDefault) {
        copy->setDefaultAttributeType(type);
        if (auto* codeList = drgdm::as<ZdiCodeListAttributeType>(copy.get()))
            codeList->clearCodeTypes();
    }
    if (auto* list = drgdm::as<ZdiListAttributeType>(copy.get())) {
        ZdiAttributeType* element = cloneAttributeType(list->getAttributeType(), asDefault, conflicts, depth - 1);
        list->setAttributeType(dynamic_cast<ZdiSingleAttributeType*>(element));
    } else if (auto* structure = drgdm::as<ZdiStructAttributeType>(copy.get())) {
        for (int i = 0; i < structure->numAttributeTypes(); ++i) {
            ZdiAttributeType* member = cloneAttributeType(structure->getAttributeType(i), asDefault, conflicts,
                                                          depth - 1);
            if (member == nullptr)
                refuseCopy(lineNumber_);
            structure->setAttributeType(i, member);
        }
    }
    ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry();
    ZdiAttributeType* result = copy.release();
    if (asDefault)
        attributes->addDefaultAttributeType(result);
    else
        attributes->addAttributeType(result);
    return result;
}

void DRGdmTypeRegScriptParser::completeFeatureAttributes()
{
    ZdiFeatureTypeRegistry* features = registry ? registry->getFeatureTypeRegistry() : nullptr;
    if (features == nullptr)
        return;
    for (int f = 0; f < features->numFeatureTypes(); ++f) {
        ZdiFeatureType* featureType = features->getFeatureType(f);
        if (featureType == nullptr)
            continue;
        for (int a = 0; a < featureType->numAttributeTypes(); ++a) {
            ZdiAttributeType* type = featureType->getAttributeType(a);
            const auto line = attributeLines_.find(type);
            completionLine_ = line != attributeLines_.end() ? line->second : lineNumber_;
            if (auto* structure = drgdm::as<ZdiStructAttributeType>(type))
                copyFromDefault(structure, structure->getDefaultAttributeType(), true);
            else if (drgdm::is<ZdiListAttributeType>(type))
                copyFromDefault(type, nullptr, false);
        }
    }
    // A list has no record of its own: it says what its element says, as one copied from
    // a default does, so that a list read from a written catalogue says the same.
    ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry();
    for (int i = 0; attributes != nullptr && i < attributes->numAttributeTypes(); ++i) {
        auto* list = drgdm::as<ZdiListAttributeType>(attributes->getAttributeType(static_cast<std::uint32_t>(i)));
        if (list != nullptr && list->getAttributeType() != nullptr && list->getDescription().empty())
            list->setDescription(list->getAttributeType()->getDescription());
    }
}

ZdiAttributeType* DRGdmTypeRegScriptParser::copyFromDefault(ZdiAttributeType* type, ZdiAttributeType* defaultType,
                                                            bool inStruct, int level)
{
    if (type == nullptr)
        return nullptr;
    if (auto* structure = drgdm::as<ZdiStructAttributeType>(type)) {
        if (structure->numAttributeTypes() > 0)
            return type;
        auto* defaultStruct = drgdm::as<ZdiStructAttributeType>(defaultType);
        for (int i = 0; defaultStruct != nullptr && i < defaultStruct->numAttributeTypes(); ++i) {
            if (ZdiAttributeType* member = copyDefaultGraph(defaultStruct->getAttributeType(i), inStruct, level + 1))
                structure->addAttributeType(member);
        }
    } else if (auto* list = drgdm::as<ZdiListAttributeType>(type)) {
        ZdiSingleAttributeType* element = list->getAttributeType();
        ZdiAttributeType* result = copyFromDefault(
            element, element != nullptr ? element->getDefaultAttributeType() : nullptr, false, level);
        list->setAttributeType(dynamic_cast<ZdiSingleAttributeType*>(result));
    }
    return type;
}

ZdiAttributeType* DRGdmTypeRegScriptParser::copyDefaultGraph(ZdiAttributeType* defaultType, bool inStruct,
                                                             int level)
{
    ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry();
    // The copies on the way down: the in-struct flag that their members take, and the
    // list that holds a copy of a default with many values.
    struct Open {
        bool inStruct;
        ZdiListAttributeType* list;
    };
    std::vector<Open> open;
    ZdiAttributeTypeCopySteps steps;
    steps.make = [&](const ZdiAttributeType& source) -> ZdiAttributeType* {
        // The default stays the catalogue's; the copy only points to it.
        auto* from = const_cast<ZdiAttributeType*>(&source);
        // A list member of a default struct is not copied.
        if (drgdm::is<ZdiListAttributeType>(from))
            return nullptr;
        const bool here = open.empty() ? inStruct : open.back().inStruct;
        if (level + static_cast<int>(open.size()) > drgdm::maxCatalogueNesting &&
            drgdm::is<ZdiStructAttributeType>(from))
            refuseCopy(completionLine_, tooDeepText(from->getName()));
        ZdiListAttributeType* list = nullptr;
        if (here && from->getMultiplicityMax() != 1) {
            list = new ZdiListAttributeType(from->getName(), from->getZOZOName(), from->getDescription(),
                                            from->isReadOnly(), from->getMultiplicityMin(),
                                            from->getMultiplicityMax(), nullptr);
            attributes->addAttributeType(list);
            ++copiesMade_;
        }
        ZdiAttributeType* copy = nullptr;
        if (auto* defaultStruct = drgdm::as<ZdiStructAttributeType>(from)) {
            auto* structCopy = static_cast<ZdiStructAttributeType*>(defaultStruct->clone());
            structCopy->clearAttributeTypes();
            copy = structCopy;
        } else if (drgdm::is<ZdiCodeListAttributeType>(from)) {
            copy = new ZdiCodeListAttributeType(from->getName(), from->getZOZOName(), from->getDescription(),
                                                from->isReadOnly(), from->getMultiplicityMin(),
                                                from->getMultiplicityMax(), nullptr);
        } else {
            copy = static_cast<ZdiAttributeType*>(from->clone());
        }
        copy->setDefaultAttributeType(from);
        attributes->addAttributeType(copy);
        if (++copiesMade_ > maxCompletionTypes)
            refuseCopy(completionLine_, "Structene i objekttypene gir flere enn " +
                                            DRGdmText::decimal(maxCompletionTypes) + " egenskaper.");
        // Below a list the members are copied as they are, without lists of their own.
        open.push_back({list != nullptr ? false : here, list});
        return copy;
    };
    steps.link = [](ZdiAttributeType& holder, std::uint32_t, ZdiAttributeType* part) {
        // Only struct copies hold parts: a list source is never copied.
        if (part != nullptr)
            static_cast<ZdiStructAttributeType&>(holder).addAttributeType(part);
    };
    steps.finish = [&open](const ZdiAttributeType&, ZdiAttributeType& copy) -> ZdiAttributeType* {
        ZdiListAttributeType* list = open.back().list;
        open.pop_back();
        if (list == nullptr)
            return &copy;
        list->setAttributeType(dynamic_cast<ZdiSingleAttributeType*>(&copy));
        return list;
    };
    return copyAttributeTypeGraph(defaultType, steps);
}

void DRGdmTypeRegScriptParser::refuseCopy(int line, const std::string& reason)
{
    lineNumber_ = line;
    throw Refusal(reason);
}

std::string DRGdmTypeRegScriptParser::tooDeepText(const std::string& structName)
{
    return "Struct kan ikke n\xF8" "stes dypere enn " + DRGdmText::decimal(drgdm::maxCatalogueNesting) +
           " niv\xE5" "er: " + structName;
}
