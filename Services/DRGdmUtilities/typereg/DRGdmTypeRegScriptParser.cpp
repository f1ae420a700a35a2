// The object-catalogue reader: the reading loop, the field rules, the records of the
// registry's frame (header, geometry types, feature types, roles, groups), the side
// file of standard structs and the steps after the last line.
#include "DRGdmTypeRegScriptParser.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "DRGdmTyperegistry.h"
#include "Notify.h"
#include "ZdiConflict.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

namespace fs = std::filesystem;

// The deletion is kept in this file, where ZdiTypeRegistry.h supplies the full class, so that the
// registry's destructor is known when it runs.
void DRGdmTypeRegScriptParser::RegistryDeleter::operator()(ZdiComposedTypeRegistry* registry) const
{
    delete registry;
}

DRGdmTypeRegScriptParser::DRGdmTypeRegScriptParser() = default;

// A registry not yet handed over (the reading ended with an error) is freed here.
DRGdmTypeRegScriptParser::~DRGdmTypeRegScriptParser() = default;

// Cuts the first field off the line and leaves the rest in it. The result does not tell success:
// true means that the field stood in quotes, which the EGENSKAP record uses to tell a description
// from a number. On an empty line out keeps its old value, so callers pass in fresh or cleared
// strings.
bool DRGdmTypeRegScriptParser::readField(std::string& line, std::string& out)
{
    if (line.empty())
        return false;
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) {
        out.clear();
        line.clear();
        return false;
    }
    if (line[start] == '"') {
        // A quoted field ends at a quote followed by a semicolon, so semicolons may stand inside
        // it: "a;b";c gives a;b and leaves c.
        const std::size_t close = line.find("\";", start + 1);
        if (close == std::string::npos) {
            const std::size_t length = line.size() - start;
            // In the last field the final character is taken as the closing quote and dropped.
            // That relies on the line having no trailing blanks, which the trimming in
            // importTypeRegistry sees to. A lone quote gives an empty text.
            out = length >= 2 ? line.substr(start + 1, length - 2) : std::string();
            line.clear();
        } else {
            out = line.substr(start + 1, close - start - 1);
            line.erase(0, close + 2);
        }
        return true;
    }
    // Blanks before an unquoted field are dropped and blanks after it are kept. In ";x" the field
    // is empty and "x" remains.
    const std::size_t end = line.find(';', start);
    if (end == std::string::npos) {
        out = line.substr(start);
        line.clear();
    } else {
        out = line.substr(start, end - start);
        line.erase(0, end + 1);
    }
    return false;
}

// Trims in place and tells whether there is text to use. Text that begins with an exclamation
// mark, the comment sign, is left untouched and gives false.
bool DRGdmTypeRegScriptParser::trimText(std::string& text, bool keepQuotes)
{
    if (text.empty() || text[0] == '!')
        return false;
    text = DRGdmText::trimmed(text);
    if (text.empty())
        return false;
    // The size test keeps a single quote character from counting as both the opening and the
    // closing one. Blanks inside the quotes stay.
    if (!keepQuotes && text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return !text.empty();
}

std::string DRGdmTypeRegScriptParser::withLineNumber(const std::string& text) const
{
    return text + " Linenummer: " + DRGdmText::decimal(lineNumber_);
}

// Like withLineNumber, but for a given line, with 0 or less meaning the current one. Struct
// members and roles are reported long after their line was read and need this.
std::string DRGdmTypeRegScriptParser::located(const std::string& text, int line) const
{
    const std::string where = " Linenummer: " + DRGdmText::decimal(line > 0 ? line : lineNumber_);
    if (!text.empty() && text.back() == '\n')
        return text.substr(0, text.size() - 1) + where + "\n";
    return text + where;
}

// Reads a comma-separated list of key=value items. Items without an equals sign or without a
// value, and unknown keys, are passed over, so useZozoNames keeps its value unless its key is
// there.
void DRGdmTypeRegScriptParser::parseOptions(const std::string& options)
{
    std::size_t start = 0;
    while (start <= options.size()) {
        std::size_t end = options.find(',', start);
        if (end == std::string::npos)
            end = options.size();
        const std::string item = options.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = item.find('=');
        // The test for a value after the equals sign is also what makes value[0] below a real
        // character.
        if (equals != std::string::npos && equals + 1 < item.size()) {
            std::string key = item.substr(0, equals);
            if (key.empty() || key[0] != '!')
                trimText(key, false);
            const std::string value = item.substr(equals + 1);
            // Only the first character decides: "UseZozoNames=Ja" turns the names on and
            // "UseZozoNames=0" turns them off. The key is trimmed but the value is not, so a blank
            // right after the equals sign counts as no.
            if (DRGdmText::equalNoCaseAscii(key, "UseZozoNames"))
                useZozoNames = std::string("yjtYJT").find(value[0]) != std::string::npos;
        }
        if (end == options.size())
            break;
    }
}

namespace {

// The record keywords in the order they are tried: a longer keyword that begins with a
// shorter one comes first.
enum class Record {
    Header, Version, GeometryTypes, GeometryType, FeatureType, Attribute, NewDefault, ChangeDefault,
    Role, ClearCodeList, CodeList, Group, None
};

// This order is the one that counts. With GEOMETRITYPE first, a GEOMETRITYPER line would be taken
// for the definition of a single geometry type.
const std::pair<const char*, Record> recordKeywords[] = {
    {"OBJEKTKATALOG", Record::Header},     {"OKTXT-VERSJON", Record::Version},
    {"GEOMETRITYPER", Record::GeometryTypes}, {"GEOMETRITYPE", Record::GeometryType},
    {"OBJTYPE", Record::FeatureType},      {"EGENSKAP", Record::Attribute},
    {"NY-EGENSKAP", Record::NewDefault},   {"ENDRE-EGENSKAP", Record::ChangeDefault},
    {"ROLLETYPE", Record::Role},           {"SLETT-KODELISTE", Record::ClearCodeList},
    {"KODELISTE", Record::CodeList},       {"GRUPPE", Record::Group}};

// Compares just the beginning of the keyword, which must already be in upper case. None does not
// mean a bad line: importTypeRegistry reads it as a code value or struct member if such a section
// is open.
Record recordOf(const std::string& keyword)
{
    for (const auto& [text, record] : recordKeywords) {
        if (keyword.compare(0, std::char_traits<char>::length(text), text) == 0)
            return record;
    }
    return Record::None;
}

// The blank-delimited words of a text.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    while ((start = text.find_first_not_of(" \t", start)) != std::string::npos) {
        const std::size_t end = text.find_first_of(" \t", start);
        result.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end;
    }
    return result;
}

// The version: a decimal number at the start of the text, in the range of int.
int readVersion(const std::string& text)
{
    // The number is read in 64 bits so that the range test can see what an int could not hold:
    // 3000000000 is refused and not wrapped round. Both exceptions leave importTypeRegistry and
    // end the reading, since the layout of later records depends on the version.
    bool found = false;
    const std::int64_t value = DRGdmText::leadingInt64(text, &found);
    if (!found)
        throw std::invalid_argument("Ugyldig OKTXT-VERSJON: \"" + text + "\"");
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw std::out_of_range("OKTXT-VERSJON utenfor gyldig omr\xE5" "de: \"" + text + "\"");
    return static_cast<int>(value);
}

// A file in the folder whose name equals the wanted one without regard to case.
fs::path findFileNoCase(const fs::path& folder, const std::string& name)
{
    // The calls that take an error code do not throw, so a missing or unreadable folder ends in an
    // empty path like a missing file.
    std::error_code error;
    const fs::path exact = folder / name;
    if (fs::is_regular_file(exact, error))
        return exact;
    // Needed where file names are case-sensitive. If several names differ only in case, the first
    // one listed wins, and the order of the listing is not fixed.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && DRGdmText::equalNoCaseAscii(it->path().filename().string(), name))
            return it->path();
    }
    return {};
}

// Lets paths written with backslashes work on platforms that separate folders with a slash.
std::string slashes(std::string path)
{
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

} // namespace

// Loads the member order of the standard structs into standardStructs, for applyStructMembers to
// compare with. The file is optional: without it nothing is reported, sideFilePath is empty and no
// structs are added. Version 4 and 5 look for "ZozoStd45.txt", in the current folder if none is
// given.
void DRGdmTypeRegScriptParser::readZozoStandardFile(int major, int minor, const std::string& standardFolder)
{
    const std::string name = "ZozoStd" + DRGdmText::decimal(major) + DRGdmText::decimal(minor) + ".txt";
    const fs::path folder = standardFolder.empty() ? fs::path(".") : fs::path(slashes(standardFolder));
    const fs::path path = findFileNoCase(folder, name);
    std::ifstream in;
    if (!path.empty())
        in.open(path, std::ios::binary);
    if (!in) {
        sideFilePath.clear();
        return;
    }
    sideFilePath = path.string();
    std::vector<std::string>* current = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        // The file is opened in binary mode, so lines with Windows endings still carry their
        // carriage return.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        // The position of the first other character equals the number of leading dots: two open a
        // struct, three name a member of it. An empty line gives npos and fits neither.
        const std::size_t dots = line.find_first_not_of('.');
        if (dots == 2) {
            const std::size_t star = line.find('*', 2);
            if (star == std::string::npos)
                continue;
            // Leaves out the two dots and the one character before the star: in "..Adresse *" the
            // star is at 10, so 7 characters from position 2 give "Adresse". A star at position 2
            // gives an empty name.
            const std::string structName = star >= 3 ? line.substr(2, star - 3) : std::string();
            // A struct that comes up again adds to the same list. The pointer stays good while
            // other structs are added, as the standard maps do not move their elements.
            current = &standardStructs[structName];
        } else if (dots == 3 && current != nullptr) {
            const std::string rest = line.substr(3);
            // The member's name ends at the first blank; the rest of the line is not used. Without
            // a blank, find gives npos and the whole text is taken.
            current->push_back(rest.substr(0, rest.find(' ')));
        }
    }
}

// The first OBJEKTKATALOG record makes the registry, and most other records are ignored until it
// exists. The side file is read here, so the standard structs are in place before struct members
// are applied.
void DRGdmTypeRegScriptParser::readHeader(std::string fields, const std::string& standardFolder)
{
    std::string majorText, minorText, standard, versionText, name;
    readField(fields, majorText);
    readField(fields, minorText);
    readField(fields, standard);
    readField(fields, versionText);
    readField(fields, name);
    const int major = DRGdmText::leadingInt(majorText);
    const int minor = DRGdmText::leadingInt(minorText);
    readZozoStandardFile(major, minor, standardFolder);
    // A later header just changes the registry's own data; the types read so far stay.
    if (registry) {
        registry->setMajor(major);
        registry->setMinor(minor);
        registry->setStandard(standard);
        registry->setVersion(versionText);
        registry->setName(name);
        return;
    }
    // The "Root" group is where addGroup starts every path. A registry without a composed group at
    // this place would leave all GRUPPE records without effect.
    auto* features = new ZdiFeatureTypeRegistry(name, major, minor, new ZdiComposedFeatureTypeGroup("Root", "Root"));
    auto* attributes = new ZdiAttributeTypeRegistry(name, major, minor);
    auto* spatials = new ZdiSpatialPropertyTypeRegistry(name, major, minor);
    registry.reset(new ZdiComposedTypeRegistry(name, major, minor, standard, versionText, spatials, attributes,
                                               features));
}

// Chooses the geometry class from the type's name, compared exactly and in upper case. Names that
// are not listed become curve segments, so an unknown name is not an error.
void DRGdmTypeRegScriptParser::addGeometryType(std::string fields)
{
    std::string name, description;
    readField(fields, name);
    readField(fields, description);
    ZdiSpatialPropertyTypeRegistry* spatials = registry ? registry->getSpatialPropertyTypeRegistry() : nullptr;
    if (spatials == nullptr || name.empty())
        return;
    ZdiSpatialPropertyType* type = nullptr;
    if (name == "DEF" || name == "HODE" || name == "OBJDEF" || name == "RASTER" || name == "SLUTT" ||
        name == "PUNKT" || name == "SYMBOL")
        type = new ZdiSinglePointType(name, description, false);
    else if (name == "SIRKEL" || name == "SIRKELP")
        type = new ZdiGeometrySurfaceType(name, description, false);
    else if (name == "FLATE")
        type = new ZdiComplexSurfaceType(name, description, false);
    else if (name == "SVERM")
        type = new ZdiMultiPointType(name, description, false);
    else if (name == "TRASE")
        type = new ZdiPathType(name, description, false);
    else
        type = new ZdiCurveSegmentType(name, description, false);
    spatials->addSpatialPropertyType(type);
}

// Null comes back for an empty name or a missing registry, and the caller then has no current
// feature type for the records that follow.
ZdiFeatureType* DRGdmTypeRegScriptParser::newFeatureType(const std::string& name, const std::string& description,
                                                         const std::string& uuid)
{
    ZdiFeatureTypeRegistry* features = registry ? registry->getFeatureTypeRegistry() : nullptr;
    if (name.empty() || features == nullptr)
        return nullptr;
    // A repeated name adds a second feature type of that name; both stay.
    auto type = std::make_unique<ZdiFeatureType>(name, description, false, 0);
    // The unique_ptr frees the feature type if setUUID throws; only after that is the type
    // released and given to the registry. UUIDs are ignored below version 3.
    if (version >= 3 && !uuid.empty()) {
        try {
            type->setUUID(uuid);
        } catch (const std::runtime_error&) {
            throw std::runtime_error("Ugyldig UUID: \"" + uuid + "\"");
        }
    }
    ZdiFeatureType* result = type.release();
    features->addFeatureType(result);
    return result;
}

// Links the feature type to geometry types that are already registered, so GEOMETRITYPE records
// have to come first. An unknown name is passed over without a message, and the first of several
// types with one name is used.
void DRGdmTypeRegScriptParser::addGeometryTypes(ZdiFeatureType* featureType, const std::vector<std::string>& names)
{
    ZdiSpatialPropertyTypeRegistry* spatials = registry ? registry->getSpatialPropertyTypeRegistry() : nullptr;
    if (featureType == nullptr || names.empty() || spatials == nullptr)
        return;
    for (const std::string& name : names) {
        for (int i = 0; i < spatials->numSpatialPropertyTypes(); ++i) {
            ZdiSpatialPropertyType* type = spatials->getSpatialPropertyType(i);
            if (type != nullptr && type->getName() == name) {
                featureType->addSpatialType(type);
                break;
            }
        }
    }
}

// Makes the role at once but keeps its target as a name, because the target feature type may come
// later in the file. resolveRoleTargets joins the two after the last line.
void DRGdmTypeRegScriptParser::newRoleType(ZdiFeatureType* featureType, std::string fields,
                                           ZdiConflictSet& conflicts)
{
    std::string name, description, low, high, navigable, association, stereotype, target;
    readField(fields, name);
    readField(fields, description);
    readField(fields, low);
    readField(fields, high);
    readField(fields, navigable);
    readField(fields, association);
    readField(fields, stereotype);
    readField(fields, target);
    if (featureType == nullptr) {
        drgdm::addPlainConflict(&conflicts, withLineNumber("Rolletype uten objekttype: " + name), 1);
        return;
    }
    // Any other text leaves the value-initialised kind; it is not reported.
    ZDI::AssociationType kind = ZDI::AssociationType{};
    if (association == "association")
        kind = ZDI::association;
    else if (association == "aggregation")
        kind = ZDI::aggregation;
    else if (association == "composition")
        kind = ZDI::composition;
    // The target is null for now; resolveRoleTargets takes a role that still has none as
    // unresolved.
    auto* role = new ZdiRoleType(name, description, DRGdmText::leadingInt(low), DRGdmText::leadingInt(high),
                                 navigable == "1" || navigable == "Navigable", kind, stereotype, nullptr);
    featureType->addRoleType(role);
    // The list points to the role without owning it, and keeps the line number because the message
    // about a missing target comes after the reading.
    pendingRoles.push_back({role, target, lineNumber_});
}

// Walks down from the root group along the names. All but the last are composed groups, made when
// missing; the last becomes a single group that points to the feature type. For the path A, B, C
// this gives A and B as composed groups and C as the leaf.
void DRGdmTypeRegScriptParser::addGroup(std::vector<std::string> names, const std::string& featureTypeName,
                                        const std::string& description)
{
    ZdiFeatureTypeRegistry* features = registry ? registry->getFeatureTypeRegistry() : nullptr;
    auto* current = features != nullptr ? drgdm::as<ZdiComposedFeatureTypeGroup>(features->getFeatureTypeGroup()) : nullptr;
    if (current == nullptr)
        return;
    for (std::size_t n = 0; n < names.size(); ++n) {
        const std::string& name = names[n];
        if (n + 1 < names.size()) {
            ZdiFeatureTypeGroup* found = nullptr;
            for (int i = 0; i < current->numFeatureTypeGroups() && found == nullptr; ++i) {
                ZdiFeatureTypeGroup* group = current->getFeatureTypeGroup(i);
                if (group != nullptr && group->getName() == name)
                    found = group;
            }
            if (auto* composed = drgdm::as<ZdiComposedFeatureTypeGroup>(found)) {
                current = composed;
            } else if (found != nullptr) {
                // A leaf cannot hold groups, so the record is given up here. Groups made earlier
                // on the path stay.
                plat::debugOutput(u"Wrong group definition.\n");
                return;
            } else {
                // The description belongs to the record as a whole, so groups made on the way get
                // it too; an existing group keeps its own.
                auto* group = new ZdiComposedFeatureTypeGroup(name, description);
                current->addFeatureTypeGroup(group);
                current = group;
            }
            continue;
        }
        // The feature type must have been read before its GRUPPE record. If it is not found, no
        // leaf is added and nothing is reported, while the composed groups above it remain.
        for (int i = 0; i < features->numFeatureTypes(); ++i) {
            ZdiFeatureType* type = features->getFeatureType(i);
            if (type != nullptr && type->getName() == featureTypeName) {
                current->addFeatureTypeGroup(new ZdiSingleFeatureTypeGroup(name, description, type));
                break;
            }
        }
    }
}

// Runs after all feature types are known. With a repeated name the first feature type is taken.
void DRGdmTypeRegScriptParser::resolveRoleTargets(ZdiConflictSet& conflicts)
{
    ZdiFeatureTypeRegistry* features = registry ? registry->getFeatureTypeRegistry() : nullptr;
    for (PendingRole& pending : pendingRoles) {
        for (int i = 0; features != nullptr && i < features->numFeatureTypes(); ++i) {
            ZdiFeatureType* type = features->getFeatureType(i);
            if (type != nullptr && type->getName() == pending.targetName) {
                pending.role->setTargetType(type);
                break;
            }
        }
    }
    // Looks at the result and not at the search, so roles are reported as well when there is no
    // feature type registry.
    for (const PendingRole& pending : pendingRoles) {
        if (pending.role->getTargetType() == nullptr)
            drgdm::addPlainConflict(
                &conflicts, located("Rolle mangler type. (" + pending.targetName + ")", pending.lineNumber), 1);
    }
}

// Replaces the names by the ZOZO names in both lists of attribute types. It has to come after
// everything that searches by the original names, which is why importTypeRegistry calls it last;
// types without a ZOZO name keep theirs.
void DRGdmTypeRegScriptParser::applyZozoNames()
{
    ZdiAttributeTypeRegistry* attributes = registry ? registry->getAttributeTypeRegistry() : nullptr;
    if (attributes == nullptr)
        return;
    for (int i = 0; i < attributes->numAttributeTypes(); ++i) {
        ZdiAttributeType* type = attributes->getAttributeType(i);
        if (type != nullptr && !type->getZOZOName().empty())
            type->setName(type->getZOZOName());
    }
    for (int i = 0; i < attributes->numDefaultAttributeTypes(); ++i) {
        ZdiAttributeType* type = attributes->getDefaultAttributeType(i);
        if (type != nullptr && !type->getZOZOName().empty())
            type->setName(type->getZOZOName());
    }
    // Every name may be new.
    memberIndexes_.clear();
    defaultsIndexed_ = std::numeric_limits<int>::max();
}

// Gives UUIDs in two ways. The registries, the code values and the attribute types outside the
// list of defaults get a new one on each import, while feature types, groups, geometry types and
// default types get one only if they have none, so that UUIDs from the file survive.
void DRGdmTypeRegScriptParser::setUUIDs()
{
    if (!registry)
        return;
    // One generator serves the whole run, as setting one up for each object would cost far more
    // than drawing a number.
    boost::uuids::random_generator generate;
    auto fresh = [&generate](ZdiPersistentObject* object) {
        if (object == nullptr)
            return;
        const boost::uuids::uuid value = generate();
        ZdiUuid bytes{};
        // A Boost UUID has 16 bytes, and ZdiUuid must have room for them.
        std::copy(value.begin(), value.end(), bytes.begin());
        object->setUUID(bytes);
    };
    auto ifEmpty = [&fresh](ZdiPersistentObject* object) {
        if (object != nullptr && has_empty_uuid(*object))
            fresh(object);
    };
    fresh(registry.get());
    if (ZdiFeatureTypeRegistry* features = registry->getFeatureTypeRegistry()) {
        fresh(features);
        for (int i = 0; i < features->numFeatureTypes(); ++i)
            ifEmpty(features->getFeatureType(i));
        // An explicit stack takes the place of recursion, so deep group trees do not use up the
        // call stack. Children are pushed from last to first and so come off in their own order.
        std::vector<ZdiFeatureTypeGroup*> stack;
        if (features->getFeatureTypeGroup() != nullptr)
            stack.push_back(features->getFeatureTypeGroup());
        while (!stack.empty()) {
            ZdiFeatureTypeGroup* group = stack.back();
            stack.pop_back();
            ifEmpty(group);
            if (auto* composed = drgdm::as<ZdiComposedFeatureTypeGroup>(group)) {
                for (int i = composed->numFeatureTypeGroups() - 1; i >= 0; --i) {
                    if (composed->getFeatureTypeGroup(i) != nullptr)
                        stack.push_back(composed->getFeatureTypeGroup(i));
                }
            }
        }
    }
    if (ZdiSpatialPropertyTypeRegistry* spatials = registry->getSpatialPropertyTypeRegistry()) {
        fresh(spatials);
        for (int i = 0; i < spatials->numSpatialPropertyTypes(); ++i)
            ifEmpty(spatials->getSpatialPropertyType(i));
    }
    if (ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry()) {
        fresh(attributes);
        for (int i = 0; i < attributes->numDefaultAttributeTypes(); ++i) {
            ZdiAttributeType* type = attributes->getDefaultAttributeType(i);
            ifEmpty(type);
            if (auto* codeList = drgdm::as<ZdiCodeListAttributeType>(type)) {
                for (int k = 0; k < codeList->numCodeTypes(); ++k)
                    fresh(codeList->getCodeType(k));
            }
        }
        for (int i = 0; i < attributes->numAttributeTypes(); ++i)
            fresh(attributes->getAttributeType(i));
    }
}

// Reads the file line by line, then completes attributes, roles, UUIDs and names. The caller owns
// the result, which is null if the file cannot be opened or has no OBJEKTKATALOG record; problems
// along the way are in conflicts. Line counter, version and indexes are not reset, and the indexes
// point into the registry handed over, so take a new parser for each file.
ZdiComposedTypeRegistry* DRGdmTypeRegScriptParser::importTypeRegistry(const std::string& options,
                                                                      const std::string& fileName,
                                                                      ZdiConflictSet& conflicts,
                                                                      const std::string& standardFolder)
{
    parseOptions(options);
    std::error_code error;
    std::ifstream in;
    // Some standard libraries open a directory as if it were a file and fail only when reading, so
    // this case is sorted out first.
    if (!fs::is_directory(slashes(fileName), error))
        in.open(slashes(fileName), std::ios::binary);
    if (!in.is_open()) {
        drgdm::addPlainConflict(&conflicts, drgdm::formatMessage(90) + " (" + fileName + ")", 22);
        return nullptr;
    }

    // Lines without a keyword have no meaning of their own; the section set by the last record
    // says how they are read.
    Section section = Section::None;
    ZdiFeatureType* featureType = nullptr;
    ZdiAttributeType* lastDefault = nullptr;
    std::string savedName, savedZozoName, savedTypeField, savedUuid;
    std::vector<PendingStruct> pendingStructs;

    std::string line;
    while (std::getline(in, line)) {
        // Counted before any line is skipped, so that the numbers in the messages match the file.
        ++lineNumber_;
        if (line.empty() || line[0] != '!')
            line = DRGdmText::trimmed(line);
        if (line.empty())
            continue;
        if (section != Section::CodeValues && section != Section::StructMembers)
            section = Section::None;
        const std::size_t semicolon = line.find(';');
        std::string keyword = line.substr(0, semicolon);
        // If there are only blanks, the search gives npos; min turns that into the full length and
        // the keyword becomes empty.
        keyword.erase(0, std::min(keyword.size(), keyword.find_first_not_of(" \t")));
        keyword = DRGdmText::toUpperAscii(keyword);
        if (keyword.empty() || keyword[0] == '!')
            continue;
        const Record record = recordOf(keyword);
        std::string fields = semicolon == std::string::npos ? std::string() : line.substr(semicolon + 1);

        if (record == Record::None) {
            if (section == Section::CodeValues) {
                std::string name, definition, value;
                // The first field of such a line is data and not a keyword, so the fields are read
                // from the whole line.
                std::string rest = line;
                readField(rest, name);
                readField(rest, definition);
                readField(rest, value);
                addCodeValue(savedTypeField, savedName, savedZozoName, savedUuid, name, definition, value, &conflicts);
            } else if (section == Section::StructMembers) {
                std::string text = line;
                if (trimText(text, false)) {
                    StructMemberLine member;
                    std::string third;
                    readField(text, member.name);
                    readField(text, member.zozoName);
                    readField(text, third);
                    if (member.zozoName.empty())
                        member.zozoName = member.name;
                    // The third field changed its meaning: up to version 1 it is the type's name,
                    // from version 2 on its UUID. findDefaultType takes either one.
                    if (version >= 2)
                        member.uuid = third;
                    else
                        member.typeName = third;
                    member.lineNumber = lineNumber_;
                    // The cast holds because this section is set in one place only, right after
                    // lastDefault was tested to be a struct, and lastDefault is not changed
                    // elsewhere.
                    auto* structType = static_cast<ZdiStructAttributeType*>(lastDefault);
                    // Lines in a row for the same struct share an entry, since applyStructMembers
                    // compares the number and order of a whole entry with the standard.
                    if (pendingStructs.empty() || pendingStructs.back().type != structType)
                        pendingStructs.push_back({structType, {}});
                    pendingStructs.back().lines.push_back(std::move(member));
                }
            } else {
                drgdm::addPlainConflict(&conflicts, withLineNumber("Feil syntaks : " + line), 0);
            }
            continue;
        }

        // Any known record ends a run of code values or struct members; the records that begin
        // such a run set the section again below.
        section = Section::None;
        switch (record) {
        // Takes effect from the next record on, so this line has to stand before the records whose
        // layout it governs.
        case Record::Version: {
            std::string text;
            readField(fields, text);
            version = readVersion(text);
            break;
        }
        case Record::Header:
            readHeader(fields, standardFolder);
            break;
        case Record::GeometryType:
            addGeometryType(fields);
            break;
        case Record::FeatureType: {
            if (!registry)
                break;
            // Done before the new feature type is made, so that messages about waiting members
            // name the one they were read under.
            flushStructMembers(pendingStructs, featureType, &conflicts);
            std::string name, description, uuid;
            readField(fields, name);
            readField(fields, description);
            readField(fields, uuid);
            featureType = newFeatureType(name, description, uuid);
            break;
        }
        case Record::GeometryTypes: {
            std::vector<std::string> names;
            std::string name;
            // Each call either removes a field or clears the line, so the loop ends. Empty fields
            // between semicolons are left out.
            while (!fields.empty()) {
                name.clear();
                readField(fields, name);
                if (!name.empty())
                    names.push_back(name);
            }
            addGeometryTypes(featureType, names);
            break;
        }
        case Record::Attribute: {
            std::string typeField, path, zozoName, readOnly, low, high, seventh, decimals, description,
                constraint, defaultUuid;
            readField(fields, typeField);
            readField(fields, path);
            readField(fields, zozoName);
            readField(fields, readOnly);
            readField(fields, low);
            readField(fields, high);
            // The seventh field is optional in its meaning: in quotes it is already the
            // description, without quotes it gives the decimals and the description follows. So
            // 1;1;"Tekst" and 1;1;8.2;"Tekst" both end up with the same description.
            if (readField(fields, seventh)) {
                description = seventh;
            } else {
                decimals = seventh;
                readField(fields, description);
            }
            readField(fields, constraint);
            readField(fields, defaultUuid);
            insertAttribute(featureType, typeField, path, zozoName, description, readOnly, low, high, decimals,
                            constraint, defaultUuid, &conflicts);
            break;
        }
        case Record::NewDefault:
        case Record::ChangeDefault: {
            // Leaves the section closed, so lines after a default record without a registry are
            // reported as wrong syntax and not added anywhere.
            if (record == Record::NewDefault && !registry)
                break;
            std::string typeField, name, zozoName, readOnly, low, high, decimals, description, uuid;
            // ENDRE-EGENSKAP has no type field; it begins with the name.
            if (record == Record::NewDefault)
                readField(fields, typeField);
            readField(fields, name);
            readField(fields, zozoName);
            readField(fields, readOnly);
            readField(fields, low);
            readField(fields, high);
            // The decimals field is there only for real types from version 2 on. Read in other
            // cases, it would swallow the description and shift the UUID.
            if (record == Record::NewDefault && version >= 2 && typeField.find("Real") != std::string::npos)
                readField(fields, decimals);
            readField(fields, description);
            readField(fields, uuid);
            if (record == Record::NewDefault)
                lastDefault = addDefaultType(typeField, name, zozoName, readOnly, low, high, decimals, description,
                                             uuid, &conflicts);
            else
                lastDefault = changeDefaultType(name, zozoName, description, readOnly, low, high, uuid, &conflicts);
            // Kept for the code values that follow, since addCodeValue searches for the list anew
            // on each line.
            savedName = name;
            savedZozoName = zozoName;
            savedTypeField = typeField;
            savedUuid = uuid;
            section = drgdm::is<ZdiStructAttributeType>(lastDefault) ? Section::StructMembers : Section::CodeValues;
            break;
        }
        case Record::CodeList: {
            const std::vector<std::string> names = words(fields);
            savedName = names.empty() ? std::string() : names.front();
            section = Section::CodeValues;
            break;
        }
        case Record::ClearCodeList:
            // One record may name several lists, separated by blanks.
            for (const std::string& name : words(fields))
                clearCodeList(name);
            break;
        case Record::Role:
            newRoleType(featureType, fields, conflicts);
            break;
        case Record::Group: {
            if (!registry)
                break;
            // This also ends the current feature type. The waiting struct members are applied
            // first, while its name is still at hand for the messages.
            flushStructMembers(pendingStructs, featureType, &conflicts);
            std::string path, featureTypeName, description;
            readField(fields, path);
            readField(fields, featureTypeName);
            readField(fields, description);
            std::vector<std::string> names;
            std::size_t start = 0;
            // Splits the path at backslashes and drops empty parts, so "A\B\" gives A and B, and a
            // doubled backslash makes no group without a name.
            while (start <= path.size()) {
                std::size_t end = path.find('\\', start);
                if (end == std::string::npos)
                    end = path.size();
                if (end > start)
                    names.push_back(path.substr(start, end - start));
                start = end + 1;
            }
            addGroup(names, featureTypeName, description);
            break;
        }
        case Record::None:
            break;
        }
    }

    // Struct members of default types at the end of the file are resolved too, so that
    // a catalogue without feature types keeps them.
    if (registry && !pendingStructs.empty())
        flushStructMembers(pendingStructs, featureType, &conflicts);

    if (registry) {
        try {
            // Attributes come before roles, and an exception in the first step skips the second as
            // well.
            completeFeatureAttributes();
            resolveRoleTargets(conflicts);
        } catch (const Refusal&) {
            // A Refusal goes on to the caller, and the registry is freed with the parser. Other
            // standard exceptions become a conflict, and the steps below are still carried out.
            throw;
        } catch (const std::exception& error) {
            drgdm::addPlainConflict(&conflicts, error.what(), 20);
        }
        // What this check reports is collected here and goes no further; the caller does not see
        // it in conflicts.
        ZdiConflictSet dropped;
        DRGdmTyperegistry().verifyComposedTypeRegistry(registry.get(), &dropped);
        // The same limit applies when UUIDs are read from the file: below version 3 the types
        // carry none.
        if (version >= 3)
            setUUIDs();
        if (useZozoNames)
            applyZozoNames();
    }
    auto summary = [&conflicts](const char* text, const std::vector<int>& lines) {
        if (lines.empty())
            return;
        std::string message = text;
        for (int number : lines)
            message += DRGdmText::decimal(number) + " ";
        drgdm::addPlainConflict(&conflicts, message, 0);
    };
    summary("Zozonavn mangler. Linje: ", linesWithoutZozoName);
    summary("Egenskapsnavn mangler. Linje: ", linesWithoutName);
    // From here on the parser no longer frees the registry, but its indexes still point into it.
    return registry.release();
}
