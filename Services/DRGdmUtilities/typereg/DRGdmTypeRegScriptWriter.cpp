/*
 * Turns a type registry into semicolon-separated records, built in memory and put on disk in a
 * single write at the end. exportTypeRegistry sets the order of the sections: header, geometry
 * types, default attribute types, feature types with their attributes and roles, then groups.
 * Default types and feature types get their UUIDs first, because later lines refer to default
 * types by UUID. Struct attributes and constraint trees are walked with explicit stacks, groups by
 * recursion. Whatever nests too deep is noted in refusal_, which the walk does not stop for; the
 * export checks it just before the file is written.
 */
#include "DRGdmTypeRegScriptWriter.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <charconv>
#include <sstream>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "DRGdmConstraintNesting.h"
#include "DRGdmFormat.h"
#include "DRGdmKinds.h"
#include "DRGdmText.h"
#include "DRGdmTypeNesting.h"
#include "DurableFile.h"
#include "Notify.h"
#include "ZdiConstraintTree.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

namespace {

// A text field. The format has no escapes: line breaks, which would end the record,
// become blanks.
std::string quoted(std::string text)
{
    // The parameter is a copy, so the caller's text keeps its line breaks. Each break character
    // becomes one blank: a carriage return followed by a line feed gives two.
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return "\"" + text + "\"";
}

std::string braced(const ZdiPersistentObject* object)
{
    return "{" + object->getUUIDAsString() + "}";
}

// Drops the last 13 characters of the class name, so a name of 20 keeps its first 7. The length
// test keeps the unsigned subtraction from wrapping on a shorter name, and a name of exactly 13
// stays whole instead of becoming empty.
std::string kindName(const ZdiAttributeType* type)
{
    std::string name = type->type_str();
    return name.size() > 13 ? name.substr(0, name.size() - 13) : name;
}

std::string flag(bool value)
{
    return value ? "1" : "0";
}

std::string number(std::int64_t value)
{
    return DRGdmText::decimal(value);
}

// Three decimals, or as many more as the value needs to come back unchanged.
std::string realText(double value)
{
    // Each candidate is parsed back and compared exactly. 0.5 succeeds at once as 0.500, while
    // 0.12345 fails with three and four decimals and is accepted with five.
    for (int decimals = 3; decimals <= 17; ++decimals) {
        const std::string text = drgdm::fixed(value, decimals);
        if (DRGdmText::leadingDouble(text) == value)
            return text;
    }
    // Reached by values that 17 decimals cannot carry, such as 1e-20, which would read back as
    // zero. Without a precision, to_chars gives the shortest text that parses to the same double,
    // possibly with an exponent. It adds no terminating null, hence the string built from the two
    // pointers.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : drgdm::fixed(value, 3);
}

// A text value goes in apostrophes when it holds ")" or "." or begins with one.
std::string textValue(const std::string& text)
{
    if (text.find_first_of(").") != std::string::npos || (!text.empty() && text[0] == '\''))
        return "'" + text + "'";
    return text;
}

// One comparison: "(", the operator, the value, ")".
void writeComparison(const ZdiConstraintComparison& comparison, std::ostream& out)
{
    // With the operator .GE. and the real value 2.5 the result is (.GE.2.500). An operator code
    // not listed here adds no text between the parentheses.
    const std::int64_t code = comparison.type_code();
    out << '(';
    switch (code) {
    case ZdiEqual::classCode: out << ".EQ."; break;
    case ZdiGreaterThan::classCode: out << ".GT."; break;
    case ZdiLessThan::classCode: out << ".LT."; break;
    case ZdiGreaterThanOrEqual::classCode: out << ".GE."; break;
    case ZdiLessThanOrEqual::classCode: out << ".LE."; break;
    case ZdiNotEqual::classCode: out << ".NE."; break;
    default: break;
    }
    const ZdiPrimitiveAttribute* value = comparison.getValue();
    // A comparison without a value is switched on as 0 rather than dereferenced. The static_casts
    // below rely on type_code() naming the actual class, so a new case must pair each code with
    // its own class.
    switch (value != nullptr ? value->type_code() : 0) {
    case ZdiCharAttribute::classCode:
        // Made into a one-character string so that textValue can protect it: the character ")"
        // comes out as ')' in apostrophes and does not end the comparison early.
        out << textValue(std::string(1, static_cast<const ZdiCharAttribute*>(value)->getValue()));
        break;
    case ZdiIntegerAttribute::classCode:
        out << number(static_cast<const ZdiIntegerAttribute*>(value)->getValue());
        break;
    case ZdiInteger64Attribute::classCode:
        out << number(static_cast<const ZdiInteger64Attribute*>(value)->getValue());
        break;
    case ZdiRealAttribute::classCode:
        out << realText(static_cast<const ZdiRealAttribute*>(value)->getValue());
        break;
    // Both codes share one cast, which holds only while ZdiCodeListAttribute derives from
    // ZdiStringAttribute.
    case ZdiStringAttribute::classCode:
    case ZdiCodeListAttribute::classCode:
        out << textValue(static_cast<const ZdiStringAttribute*>(value)->getValue());
        break;
    case ZdiWStringAttribute::classCode:
        out << textValue(static_cast<const ZdiWStringAttribute*>(value)->getValue());
        break;
    case ZdiDateAttribute::classCode:
        out << number(static_cast<const ZdiDateAttribute*>(value)->getValue());
        break;
    case ZdiTimeAttribute::classCode:
        out << number(static_cast<const ZdiTimeAttribute*>(value)->getValue());
        break;
    case ZdiBoolAttribute::classCode:
        out << flag(static_cast<const ZdiBoolAttribute*>(value)->getValue());
        break;
    default:
        break;
    }
    out << ')';
}

} // namespace

DRGdmTypeRegScriptWriter::DRGdmTypeRegScriptWriter() = default;

DRGdmTypeRegScriptWriter::~DRGdmTypeRegScriptWriter() = default;

void DRGdmTypeRegScriptWriter::writeConstraintNode(const ZdiConstraintNode* node, std::ostream& out)
{
    // An operator is "(", its chain and ")"; the chain is its left child, the operator and
    // its right child, and runs on flat through a right child of the same operator,
    // (a).OR.(b).OR.(c), up to maxChainedItems alternatives. The reader reads a chain from
    // the right, so the tree comes back in its own shape, with no more parentheses open
    // at once than the tree has levels. Without recursion: a tree may be as deep as the
    // reader takes.
    struct Step {
        enum Kind { item, rest, close } kind;
        const ZdiConstraintNode* node;
        std::size_t items; // rest: the alternatives of the chain up to the node's left child
    };
    std::vector<Step> steps;
    // No tree at all gives no text, unlike a missing child inside a tree, which is pushed as a
    // null item and gets a placeholder.
    if (node != nullptr)
        steps.push_back({Step::item, node, 0});
    while (!steps.empty()) {
        // Copied before the pop, since the pushes below reuse or reallocate the storage the
        // element lived in.
        const Step step = steps.back();
        steps.pop_back();
        switch (step.kind) {
        case Step::item:
            if (auto* op = dynamic_cast<const ZdiConstraintOperator*>(step.node)) {
                out << '(';
                // Pushed in reverse of the order of writing, because the last step pushed is taken
                // first: left child, then the operator with its right side, then the closing
                // parenthesis. The count starts at 1 for the left child.
                steps.push_back({Step::close, nullptr, 0});
                steps.push_back({Step::rest, op, 1});
                steps.push_back({Step::item, op->getLeftChild(), 0});
            } else if (auto* comparison = dynamic_cast<const ZdiConstraintComparison*>(step.node)) {
                writeComparison(*comparison, out);
            } else if (step.node == nullptr) {
                // A missing child: "(" and an empty pair, which reads as none and leaves
                // the operator after it to the chain, as an empty text would not.
                out << "(()";
            }
            break;
        case Step::rest: {
            // Every operator other than ZdiOR is written as .AND., so a further operator class
            // would need a branch of its own here.
            const std::int64_t code = step.node->type_code();
            out << (code == ZdiOR::classCode ? ".OR." : ".AND.");
            const ZdiConstraintNode* right = static_cast<const ZdiConstraintOperator*>(step.node)->getRightChild();
            auto* next = dynamic_cast<const ZdiConstraintOperator*>(right);
            // Going on flat adds the left child of next and at least one more alternative, items +
            // 2 in all, which must not exceed the limit. With a limit of 3, a chain at 1 may go on
            // to 2, but at 2 the next operator is written as an item with its own parentheses.
            // Only right children are flattened: a left child of the same operator keeps its
            // parentheses, so (a OR b) OR c gives (((a).OR.(b)).OR.(c)) and a OR (b OR c) gives
            // ((a).OR.(b).OR.(c)).
            if (next != nullptr && next->type_code() == code && step.items + 1 < drgdm::maxChainedItems) {
                steps.push_back({Step::rest, next, step.items + 1});
                steps.push_back({Step::item, next->getLeftChild(), 0});
            } else {
                steps.push_back({Step::item, right, 0});
            }
            break;
        }
        case Step::close:
            out << ')';
            break;
        }
    }
}

std::string DRGdmTypeRegScriptWriter::constraintNodeText(const ZdiConstraintNode* node)
{
    std::ostringstream out;
    writeConstraintNode(node, out);
    return out.str();
}

// Empty for a type that is not primitive or has no constraint. The attribute line still quotes the
// result, so the field stays in place as an empty pair of quotes.
std::string DRGdmTypeRegScriptWriter::constraintText(const ZdiAttributeType* type)
{
    auto* primitive = dynamic_cast<const ZdiPrimitiveAttributeType*>(type);
    if (primitive == nullptr || primitive->getConstraint() == nullptr)
        return {};
    return constraintNodeText(primitive->getConstraint());
}

void DRGdmTypeRegScriptWriter::writeAttributeType(std::ostream& out, ZdiAttributeType* type,
                                                  const std::string& prefix)
{
    // Depth first without recursion, as deep as the reader takes: the path grows by a
    // struct's name while its members are written. Each level lengthens every path below
    // it, so a struct nested deeper (or one that holds itself) cannot be written.
    struct Open {
        ZdiStructAttributeType* structure;
        int next;
        std::size_t pathLength;
    };
    std::vector<Open> open;
    // Holds just the structs open at the moment, not all those seen. A struct may therefore occur
    // twice side by side, but not within itself.
    std::unordered_set<const ZdiAttributeType*> onPath;
    std::string path = prefix;
    const auto write = [&](ZdiAttributeType* current) {
        if (auto* list = drgdm::as<ZdiListAttributeType>(current)) {
            // A list is written as its element with an unbounded largest multiplicity.
            current = list->getAttributeType();
            // This changes the element type in the registry itself, not a copy, and the new value
            // is still there after the export. Only 1 is replaced; a limit such as 5 is written as
            // it stands.
            if (current != nullptr && current->getMultiplicityMax() == 1)
                current->setMultiplicityMax(-1);
        }
        if (current == nullptr)
            return;
        auto* structure = drgdm::as<ZdiStructAttributeType>(current);
        writeAttributeLine(out, current, path);
        if (structure == nullptr)
            return;
        // The depth is tested first, so a struct that is too deep is never put in onPath. A failed
        // insert means the struct is already open further up, and going on would never end. Its
        // own line is already out by now; only its members are left out.
        if (static_cast<int>(open.size()) >= drgdm::maxCatalogueNesting || !onPath.insert(structure).second) {
            // Only the first reason is kept. The path is cut to 200 characters because it may have
            // grown long by the time the limit is met.
            if (refusal_.empty())
                refusal_ = drgdm::typeNestingText() + ": " + path.substr(0, 200) + "...";
            return;
        }
        // The length is saved before the name is added. For S holding T holding x, the path grows
        // from empty to S$ and then S$T$, so the member is written as S$T$x; when T is done the
        // path is cut back to length 2, which is S$ again.
        open.push_back({structure, 0, path.size()});
        path += structure->getName() + "$";
    };
    write(type);
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next < top.structure->numAttributeTypes()) {
            // The index must move on before write runs, because write may push onto open and leave
            // top dangling. The argument is evaluated, and next increased, before the call begins,
            // and top is not touched again in this round.
            write(top.structure->getAttributeType(top.next++));
            continue;
        }
        // All members are done: the path and onPath go back to what they were before the struct
        // was opened. The pop comes last because top refers to the element it removes.
        path.resize(top.pathLength);
        onPath.erase(top.structure);
        open.pop_back();
    }
}

void DRGdmTypeRegScriptWriter::writeAttributeLine(std::ostream& out, ZdiAttributeType* type,
                                                  const std::string& prefix)
{
    const std::string name = type->getName();
    // An attribute without a second name of its own repeats its plain name here, without the
    // struct path. The default type records in exportTypeRegistry write that field empty instead.
    const std::string zozoName = type->getZOZOName().empty() ? name : type->getZOZOName();
    ZdiAttributeType* defaultType = type->getDefaultAttributeType();
    out << "\tEGENSKAP;" << kindName(type) << ';' << quoted(prefix + name) << ';' << quoted(zozoName) << ';'
        << flag(type->isReadOnly()) << ';' << number(type->getMultiplicityMin()) << ';'
        << number(type->getMultiplicityMax()) << ';';
    // A struct has no constraints. The doubled semicolon leaves that field empty, so the default
    // type's UUID stands in the same position as on the other lines. Its description is written
    // even when it equals that of the default type.
    if (drgdm::is<ZdiStructAttributeType>(type)) {
        out << quoted(type->getDescription());
        if (defaultType != nullptr)
            out << ";;" << braced(defaultType);
        out << '\n';
        return;
    }
    if (auto* real = drgdm::as<ZdiRealAttributeType>(type))
        out << number(real->getNumDecimals()) << ';';
    std::string description = type->getDescription();
    // A description that adds nothing to the default type's own, being blank or identical, is
    // written empty. Without a default type the text is kept as it is, blanks included.
    if (defaultType != nullptr &&
        (description.find_first_not_of(' ') == std::string::npos || description == defaultType->getDescription()))
        description.clear();
    // A tree deeper than the reader takes cannot be written so that it reads again.
    auto* primitive = dynamic_cast<ZdiPrimitiveAttributeType*>(type);
    // A refusal already noted is kept and the depth is then not measured. The line is still
    // written after a refusal, as the export drops the whole text.
    if (primitive != nullptr && refusal_.empty() &&
        drgdm::constraintDepth(primitive->getConstraint()) > drgdm::maxConstraintDepth)
        refusal_ = drgdm::constraintNestingText() + ": " + (prefix + name).substr(0, 200);
    out << quoted(description) << ';' << quoted(constraintText(type));
    if (defaultType != nullptr)
        out << ';' << braced(defaultType);
    out << '\n';
}

// Writes one line for a role. A role without a target has no name for the last field, so it is
// skipped with a debug message; this is no refusal, and the export goes on without it.
void DRGdmTypeRegScriptWriter::writeRoleType(std::ostream& out, ZdiRoleType* role)
{
    if (role == nullptr)
        return;
    if (role->getTargetType() == nullptr) {
        plat::debugOutput(u"\n***** RoleType missing TargetType.");
        return;
    }
    // A role of no kind is written with an empty kind, which reads back as no kind.
    const char* kind = "association";
    if (role->getAssociationType() == ZDI::aggregation)
        kind = "aggregation";
    else if (role->getAssociationType() == ZDI::composition)
        kind = "composition";
    else if (role->getAssociationType() != ZDI::association)
        kind = "";
    out << "\tROLLETYPE;" << quoted(role->getName()) << ';' << quoted(role->getDescription()) << ';'
        << number(role->getMultiplicityMin()) << ';' << number(role->getMultiplicityMax()) << ';'
        << flag(role->getNavigable()) << ';' << quoted(kind) << ';' << quoted(role->getStereotype()) << ';'
        << quoted(role->getTargetType()->getName()) << '\n';
}

// Only single groups produce records. Composed groups show up as parts of the path, so one without
// any single group below it leaves no trace in the file.
void DRGdmTypeRegScriptWriter::writeGroup(const std::string& path, std::ostream& out, ZdiFeatureTypeGroup* group)
{
    if (auto* composed = drgdm::as<ZdiComposedFeatureTypeGroup>(group)) {
        // The word root marks the outermost call. A composed group there passes on an empty path
        // and its own name is not written: with Roads inside it and the single group Bridge inside
        // Roads, the record's path is \Roads\Bridge.
        const std::string here = path == "root" ? std::string() : path + "\\" + composed->getName();
        for (int i = 0; i < composed->numFeatureTypeGroups(); ++i)
            writeGroup(here, out, composed->getFeatureTypeGroup(i));
    } else if (auto* single = drgdm::as<ZdiSingleFeatureTypeGroup>(group)) {
        ZdiFeatureType* featureType = single->getFeatureType();
        const std::string featureName = featureType != nullptr ? featureType->getName() : std::string();
        std::string leaf = single->getName();
        // An empty name or a lone dash stands for no name of its own, so the feature type's name
        // ends the path. With neither, the path ends in a backslash.
        if (leaf.empty() || leaf == "-")
            leaf = featureName;
        // A single group at the top stands directly below the root.
        const std::string base = path == "root" ? std::string() : path;
        out << "GRUPPE;" << quoted(base + "\\" + leaf) << ';' << quoted(featureName) << ';'
            << quoted(single->getDescription()) << '\n';
    }
}

// Builds the whole text before anything is written. The order matters at both ends: UUIDs are
// given out before the first record that prints one, and refusal_ is tested after the last call
// that may set it.
bool DRGdmTypeRegScriptWriter::exportTypeRegistry(const std::string& path, ZdiComposedTypeRegistry* registry)
{
    if (registry == nullptr)
        return false;
    std::string fileName = path;
    for (char& c : fileName) {
        if (c == '\\')
            c = '/';
    }
    // The catalogue is written beside the file and takes its place only when it is whole:
    // a refused or failed export leaves the old file as it was.
    plat::DurableFile file;
    std::error_code error;
    if (!file.open(fileName, error))
        return false;
    std::ostringstream out;

    // These lines are comments for people reading the file. The letter in the last one is written
    // as the single byte E5, not as a two-byte UTF-8 sequence.
    out << "! OBJEKTKATALOG;Major; Minor; Standard; Version; Name\n"
           "! Major = ZOZO-hovedversjon\n"
           "! Minor = ZOZO-underversjon\n"
           "! Standard = url til skjema for produktspesifikasjonen (fra uml-modell: targetNamespace/xsdDocument)\n"
           "! Version = objektkatalog/produktspek: kortnavn + versjon\n"
           "! Name = standarden objektkatalogen bygger p\xE5" " (ZOZO)\n";
    out << "OBJEKTKATALOG;" << number(registry->getMajor()) << ';' << number(registry->getMinor()) << ';'
        << quoted(registry->getStandard()) << ';' << quoted(registry->getVersion()) << ';'
        << quoted(registry->getName()) << "\n\n";

    boost::uuids::random_generator generate;
    // Only an empty UUID is replaced, so one already set survives. The new value is stored in the
    // registry object, and exporting the same registry again gives the same UUIDs.
    auto giveUuid = [&generate](ZdiPersistentObject* object) {
        if (object == nullptr || !has_empty_uuid(*object))
            return;
        const boost::uuids::uuid value = generate();
        ZdiUuid bytes{};
        std::copy(value.begin(), value.end(), bytes.begin());
        object->setUUID(bytes);
    };
    ZdiFeatureTypeRegistry* features = registry->getFeatureTypeRegistry();
    ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry();
    // Both loops must run before any record is written: an attribute line prints the UUID of its
    // default type, and a struct's member list prints those of its members. A missing registry
    // counts as an empty one.
    for (int i = 0; features != nullptr && i < features->numFeatureTypes(); ++i)
        giveUuid(features->getFeatureType(i));
    for (int i = 0; attributes != nullptr && i < attributes->numDefaultAttributeTypes(); ++i)
        giveUuid(attributes->getDefaultAttributeType(i));

    out << "!OKTXT-VERSJON, versjon 2 er modell uten UUID, versjon 3 er modell med UUID\n"
        << "OKTXT-VERSJON;" << number(version) << "\n\n\n";
    out << "! Geometrityper\n\n! GEOMETRITYPE; Name; Description\n\n";
    ZdiSpatialPropertyTypeRegistry* spatials = registry->getSpatialPropertyTypeRegistry();
    // Unlike the other two registries, this one is required. The UUIDs given out above stay in the
    // registry although nothing is written.
    if (spatials == nullptr)
        return false;
    for (int i = 0; i < spatials->numSpatialPropertyTypes(); ++i) {
        ZdiSpatialPropertyType* type = spatials->getSpatialPropertyType(i);
        if (type != nullptr)
            out << "GEOMETRITYPE;" << quoted(type->getName()) << ';' << quoted(type->getDescription()) << '\n';
    }

    out << "\n! Egenskapsregister (Default types)\n"
           "! NY-EGENSKAP; Typenavn; Egenskapsnavn; Zozonavn; ReadOnly; MultiplicityMin; MultiplicityMax; "
           "Beskrivelse[; uuid]\n"
           "! NY-EGENSKAP; Real; Egenskapsnavn; Zozonavn; ReadOnly; MultiplicityMin; MultiplicityMax; "
           "AntallDesimaler; Beskrivelse[; uuid]\n";
    for (int i = 0; attributes != nullptr && i < attributes->numDefaultAttributeTypes(); ++i) {
        ZdiAttributeType* type = attributes->getDefaultAttributeType(i);
        if (type == nullptr)
            continue;
        out << "\nNY-EGENSKAP;" << kindName(type) << ';' << quoted(type->getName()) << ';'
            << quoted(type->getZOZOName()) << ';' << flag(type->isReadOnly()) << ';'
            << number(type->getMultiplicityMin()) << ';' << number(type->getMultiplicityMax()) << ';';
        // A Real record has one field more than the others, the number of decimals, placed before
        // the description. A reader has to know the kind before it can count the fields.
        if (auto* real = drgdm::as<ZdiRealAttributeType>(type))
            out << number(real->getNumDecimals()) << ';';
        out << quoted(type->getDescription()) << ';' << braced(type) << '\n';
        // Indented lines belong to the record above them. A struct lists its direct members by
        // name and UUID only and does not go into nested structs; a code list gives name,
        // definition and value for each code.
        if (auto* structure = drgdm::as<ZdiStructAttributeType>(type)) {
            for (int k = 0; k < structure->numAttributeTypes(); ++k) {
                ZdiAttributeType* member = structure->getAttributeType(k);
                if (member != nullptr)
                    out << '\t' << quoted(member->getName()) << ';' << quoted(member->getZOZOName()) << ';'
                        << braced(member) << '\n';
            }
        } else if (auto* codeList = drgdm::as<ZdiCodeListAttributeType>(type)) {
            for (int k = 0; k < codeList->numCodeTypes(); ++k) {
                ZdiCodeType* code = codeList->getCodeType(k);
                if (code != nullptr)
                    out << '\t' << quoted(code->getName()) << ';' << quoted(code->getDefinition()) << ';'
                        << quoted(code->getValue()) << ";\n";
            }
        }
    }

    out << "\n! Objekttyper\n\n"
           "! OBJTYPE; Objekttypenavn; Beskrivelse; UUID\n"
           "! EGENSKAP; Typenavn; [Egenskapsnavn$]Egenskapsnavn; Zozonavn; ReadOnly; MultiplicityMin; "
           "MultiplicityMax; Beskrivelse; Beskrankninger[; DefaultUUID]\n"
           "! EGENSKAP; Real; [Egenskapsnavn$]Egenskapsnavn; Zozonavn; ReadOnly; MultiplicityMin; "
           "MultiplicityMax(-1=Ubegrenset); AntallDesimaler; Beskrivelse; Beskrankninger[; DefaultUUID]\n"
           "! ROLLETYPE; Navn; Beskrivelse; multiplicityMin; multiplicityMax; navigable; associationType; "
           "stereotype; targetTypeName\n"
           "!     associationType = ZDI::AssociationType = {association,aggregation,composition}\n\n";
    for (int i = 0; features != nullptr && i < features->numFeatureTypes(); ++i) {
        ZdiFeatureType* featureType = features->getFeatureType(i);
        if (featureType == nullptr)
            continue;
        out << "\nOBJTYPE;" << quoted(featureType->getName()) << ';' << quoted(featureType->getDescription()) << ';'
            << braced(featureType) << '\n';
        // Each call starts with an empty prefix, so paths are relative to the feature type and
        // begin anew for every attribute.
        for (int k = 0; k < featureType->numAttributeTypes(); ++k)
            writeAttributeType(out, featureType->getAttributeType(k), "");
        for (int k = 0; k < featureType->numRoleTypes(); ++k)
            writeRoleType(out, featureType->getRoleType(k));
        // Written for every feature type, even one without geometry, where the line holds the tag
        // alone. A missing spatial type still takes up an empty field, so the number of fields
        // matches numSpatialTypes().
        out << "\tGEOMETRITYPER";
        for (int k = 0; k < featureType->numSpatialTypes(); ++k) {
            ZdiSpatialPropertyType* type = featureType->getSpatialType(k);
            out << ';' << quoted(type != nullptr ? type->getName() : std::string());
        }
        out << '\n';
    }

    out << "\n! Grupper\n\n";
    if (features != nullptr && features->getFeatureTypeGroup() != nullptr)
        writeGroup("root", out, features->getFeatureTypeGroup());
    // What was written with a refusal is no catalogue: it never reaches the file.
    if (!refusal_.empty())
        return false;
    // The commit is tried only after a complete write, and both must succeed for the export to
    // count.
    return file.write(out.view(), error) && file.commit(error);
}
