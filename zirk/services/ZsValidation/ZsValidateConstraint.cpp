// Constraint trees of attribute types evaluated against one attribute value, and the
// plain check of string values.
#include <cctype>
#include <cstring>
#include <vector>

#include "Number.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiConstraintTree.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZsGeodataValidationVisitor.h"

namespace {

// The comparison classes reduced to a value that a switch can take. Unknown stands for a class
// code that matches none of the six; ZSV_COMPARE_FRAME reports it and does not pass it on to the
// comparison.
enum class Op { Equal, NotEqual, Greater, Less, GreaterOrEqual, LessOrEqual, Unknown };

// Maps the node's class code to an operator. The pointer is used without a test, so a caller must
// rule out null first, as ZSV_COMPARE_FRAME does.
Op opOf(const ZdiConstraintComparison* comparison)
{
    const std::int64_t code = comparison->type_code();
    if (code == ZdiEqual::classCode)
        return Op::Equal;
    if (code == ZdiNotEqual::classCode)
        return Op::NotEqual;
    if (code == ZdiGreaterThan::classCode)
        return Op::Greater;
    if (code == ZdiLessThan::classCode)
        return Op::Less;
    if (code == ZdiGreaterThanOrEqual::classCode)
        return Op::GreaterOrEqual;
    if (code == ZdiLessThanOrEqual::classCode)
        return Op::LessOrEqual;
    return Op::Unknown;
}

// The attribute's value stands on the left and the constant on the right: value 5 and constant 3
// under Greater gives true. Both sides must have one type T, so callers convert where the types
// differ. String comparison uses it too, with a strcmp result on the left and 0 on the right.
template <class T>
bool holds(Op op, const T& value, const T& constant)
{
    switch (op) {
    case Op::Equal: return value == constant;
    case Op::NotEqual: return value != constant;
    case Op::Greater: return value > constant;
    case Op::Less: return value < constant;
    case Op::GreaterOrEqual: return value >= constant;
    case Op::LessOrEqual: return value <= constant;
    case Op::Unknown: break;
    }
    return false;
}

// Gives an empty name when the attribute has no type. The attribute itself must not be null;
// inside the frame this holds, because a macro argument is pasted in as text and so is evaluated
// only after the null test.
std::string typeName(const ZdiAttribute* attribute)
{
    const ZdiAttributeType* type = attribute->getAttributeType();
    return type != nullptr ? type->getName() : std::string();
}

// The pattern needs %s first and then one conversion that fits the type of value. The compiler
// does not check this pairing here, so a caller has to convert the value itself, as the integer
// routine does for %d.
std::string format(const char* pattern, const std::string& name, auto value)
{
    return plat::format(pattern, name.c_str(), value);
}

// Works on its own copy, byte by byte, under the current C locale. In the "C" locale only A to Z
// change, and a byte such as 0xC5 stays as it is.
std::string lower(std::string text)
{
    // The cast to unsigned char is needed because tolower has undefined behaviour for negative
    // arguments other than EOF, which is what bytes from 0x80 up become where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The C-string order: bytes as unsigned values up to the first zero byte.
int compareC(const std::string& a, const std::string& b)
{
    // Only the sign of the result has a meaning, so callers compare it with 0. Text after an
    // embedded zero byte is not looked at: "ab", a zero byte and "c" together equal "ab".
    return std::strcmp(a.c_str(), b.c_str());
}

// The message numbers of one comparison routine: no attribute, no comparison, mismatch,
// unknown operator; and whether an unknown operator goes on to the value message.
struct Numbers {
    int noAttribute;
    int noComparison;
    // A mismatch does not end the routine: the value message follows it. A boolean with a constant
    // of the wrong class therefore adds 425 and then 427.
    int mismatch;
    int unknown;
    // False ends the routine after the unknown-operator conflict. True, as for dates, times and
    // wide strings, adds the value conflict as well, so one comparison leaves two conflicts.
    bool unknownGivesValueMessage;
};

} // namespace

// Walks the tree and keeps the result of the latest finished subtree in results. Failing
// comparisons add conflicts as they are met, even in the left child of an OR whose right child
// then holds. A caller must therefore go by the return value and not by whether the constraint set
// has conflicts; validateConstraints does so.
bool ZsGeodataValidationVisitor::validateConstraint(ZdiAttribute* attribute, ZdiConstraintNode* node,
                                                    std::int64_t id, ZsUuid uuid)
{
    // Must come before the walk, since leafHolds asks the attribute for its class code without
    // testing the pointer.
    if (attribute == nullptr) {
        addConflictToConstraintConflictSet("Error 419: No Attribute pointer.", 2, 5, id, uuid, nullptr);
        return false;
    }
    // A comparison (or a missing node) against the value.
    const auto leafHolds = [&](ZdiConstraintNode* leaf) {
        // A missing node counts as a failed comparison and not as "no constraint", so a null tree
        // or a null child makes its place in the tree false.
        if (leaf == nullptr) {
            addConflictToConstraintConflictSet("Error 420: No Constraint Node available.", 2, 5, id, uuid,
                                               nullptr);
            return false;
        }
        // The cast gives null when the leaf is some other kind of node. That null is passed on
        // deliberately: the routine for the attribute's class reports it under its own number, 424
        // for a boolean or 429 for an integer.
        auto* comparison = dynamic_cast<ZdiConstraintComparison*>(leaf);
        // The class code picks the routine and is also what justifies the static_cast in each
        // branch, so a new branch must test exactly the class it casts to.
        const std::int64_t code = attribute->type_code();
        if (code == ZdiBoolAttribute::classCode)
            return validateBoolAttribute(static_cast<ZdiBoolAttribute*>(attribute), comparison, id, uuid);
        if (code == ZdiCharAttribute::classCode)
            return validateCharAttribute(static_cast<ZdiCharAttribute*>(attribute), comparison, id, uuid);
        if (code == ZdiIntegerAttribute::classCode)
            return validateIntegerAttribute(static_cast<ZdiIntegerAttribute*>(attribute), comparison, id,
                                            uuid);
        if (code == ZdiRealAttribute::classCode)
            return validateRealAttribute(static_cast<ZdiRealAttribute*>(attribute), comparison, id, uuid);
        // Code list values share the string rules. The cast relies on ZdiCodeListAttribute being
        // derived from ZdiStringAttribute.
        if (code == ZdiStringAttribute::classCode || code == ZdiCodeListAttribute::classCode)
            return validateStringAttribute(static_cast<ZdiStringAttribute*>(attribute), comparison, id,
                                           uuid);
        if (code == ZdiWStringAttribute::classCode)
            return validateWStringAttribute(static_cast<ZdiWStringAttribute*>(attribute), comparison, id,
                                            uuid);
        if (code == ZdiTimeAttribute::classCode)
            return validateTimeAttribute(static_cast<ZdiTimeAttribute*>(attribute), comparison, id, uuid);
        if (code == ZdiDateAttribute::classCode)
            return validateDateAttribute(static_cast<ZdiDateAttribute*>(attribute), comparison, id, uuid);
        // An attribute class without a branch above makes the leaf false, whatever operator or
        // constant the leaf holds.
        addConflictToConstraintConflictSet("Error 422: Unknown attribute type code: " + attribute->type_str(),
                                           2, 16, id, uuid, nullptr);
        return false;
    };
    // Without recursion: a tree may be as deep as a value list is long. OR tries its
    // right child only when the left fails, AND only when the left holds.
    std::vector<char> results;
    // Each finished subtree leaves one entry in results. For (A OR B) AND C with A false and B
    // true: A pushes false, the OR pops it and B pushes true; the AND pops that and C pushes the
    // final answer.
    zdiWalkConstraintTree(node, false, [&](ZdiConstraintNode* n, ZdiConstraintStep step) {
        // Computed before the switch for every step, so the null test is needed: a leaf step may
        // come with a null node.
        const bool isOr = n != nullptr && n->type_code() == ZdiOR::classCode;
        switch (step) {
        case ZdiConstraintStep::enter:
            // Returning true lets the walk go down into the children. Only OR and AND are accepted
            // as inner nodes.
            if (isOr || n->type_code() == ZdiAND::classCode)
                return true;
            addConflictToConstraintConflictSet("Error 421: Unknown constraint comparison type code: " +
                                                   n->type_str(),
                                               2, 16, id, uuid, nullptr);
            // The unknown node still has to leave a result. Without this entry the parent's
            // between step, or the final back(), would read an empty vector.
            results.push_back(false);
            return false;
        case ZdiConstraintStep::between:
            // The left result settles the node when it is true under OR or false under AND, that
            // is, when it equals isOr. The entry then stays in place as the result of the whole
            // node.
            if (static_cast<bool>(results.back()) == isOr)
                return false;
            // The left result did not settle the node, so the right child alone decides. Dropping
            // the entry makes room for the right child's result.
            results.pop_back();
            return true;
        // Nothing is combined here: the entry of the child evaluated last already is the result of
        // this node.
        case ZdiConstraintStep::leave:
            return true;
        case ZdiConstraintStep::leaf:
            results.push_back(leafHolds(n));
            return true;
        }
        return true;
    });
    // Needs at least one entry, which holds once the walk has reported a leaf or an unknown node.
    // back() on an empty vector is undefined.
    return results.back() != 0;
}

// One frame for every comparison routine. compare answers whether the value satisfies the
// constant under the operator; it is called only with a constant of the expected class.
#define ZSV_COMPARE_FRAME(N, ATTRIBUTE, COMPARISON, CONSTANT_OK, COMPARE, VALUE_MESSAGE)          \
    do {                                                                                        \
        const Numbers numbers = N;                                                              \
        if ((ATTRIBUTE) == nullptr) {                                                           \
            addConflictToConstraintConflictSet("Error " + std::to_string(numbers.noAttribute) + \
                                                   ": No Attribute pointer.",                   \
                                               2, 5, id, uuid, nullptr);                        \
            return false;                                                                       \
        }                                                                                       \
        if ((COMPARISON) == nullptr) {                                                          \
            addConflictToConstraintConflictSet(                                                 \
                "Error " + std::to_string(numbers.noComparison) +                               \
                    ": No Constraint Comparison Node available.",                               \
                2, 5, id, uuid, nullptr);                                                       \
            return false;                                                                       \
        }                                                                                       \
        ZdiPrimitiveAttribute* constant = (COMPARISON)->getValue();                             \
        if (!(CONSTANT_OK)) {                                                                   \
            addConflictToConstraintConflictSet(mismatchText(numbers.mismatch), 2, 5, id, uuid,  \
                                               nullptr);                                        \
        } else {                                                                                \
            const Op op = opOf(COMPARISON);                                                     \
            if (op == Op::Unknown) {                                                            \
                addConflictToConstraintConflictSet(                                             \
                    "Error " + std::to_string(numbers.unknown) +                                \
                        ": Unknown constraint comparison type code: " +                         \
                        (COMPARISON)->type_str(),                                               \
                    2, 16, id, uuid, nullptr);                                                  \
                if (!numbers.unknownGivesValueMessage)                                          \
                    return false;                                                               \
            } else if (COMPARE) {                                                               \
                return true;                                                                    \
            }                                                                                   \
        }                                                                                       \
        addConflictToConstraintConflictSet(VALUE_MESSAGE, 2, 0, id, uuid, nullptr);             \
        return false;                                                                           \
    } while (false)

namespace {

// Stands below the macro that calls it, which works because a macro's names are looked up where it
// is expanded. It must stay above the first routine that uses the frame.
std::string mismatchText(int number)
{
    return "Error " + std::to_string(number) + ": Mismatch in comparison type value";
}

} // namespace

// The names constant and op in the arguments are locals of the frame. The cast of constant is
// reached only after its class code has matched. With Greater, for example, the routine returns
// true without reading the constant's value, but a constant of another class still fails with 425
// and 427.
bool ZsGeodataValidationVisitor::validateBoolAttribute(ZdiBoolAttribute* attribute,
                                                       ZdiConstraintComparison* comparison,
                                                       std::int64_t id, ZsUuid uuid)
{
    // Only equality compares booleans; the ordering operators always hold.
    ZSV_COMPARE_FRAME((Numbers{423, 424, 425, 426, false}), attribute, comparison,
                      constant != nullptr && constant->type_code() == ZdiBoolAttribute::classCode,
                      (op != Op::Equal && op != Op::NotEqual) ||
                          holds(op, attribute->getValue(),
                                static_cast<ZdiBoolAttribute*>(constant)->getValue()),
                      format("Error 427: Egenskap %s = %d er ulovlig", typeName(attribute),
                             attribute->getValue() ? 1 : 0));
}

// Compares the stored values in their own type; the cast to int serves only the %d in the message.
// Value 7 under "greater than 10" fails and the message ends in "= 7 er ulovlig".
bool ZsGeodataValidationVisitor::validateIntegerAttribute(ZdiIntegerAttribute* attribute,
                                                          ZdiConstraintComparison* comparison,
                                                          std::int64_t id, ZsUuid uuid)
{
    ZSV_COMPARE_FRAME((Numbers{428, 429, 430, 431, false}), attribute, comparison,
                      constant != nullptr && constant->type_code() == ZdiIntegerAttribute::classCode,
                      holds(op, attribute->getValue(),
                            static_cast<ZdiIntegerAttribute*>(constant)->getValue()),
                      format("Error 432: Egenskap %s = %d er ulovlig", typeName(attribute),
                             static_cast<int>(attribute->getValue())));
}

// Compares exactly, with no tolerance. A value that differs from the constant only past the sixth
// decimal fails Equal, yet %f prints both the same. A NaN value satisfies NotEqual only.
bool ZsGeodataValidationVisitor::validateRealAttribute(ZdiRealAttribute* attribute,
                                                       ZdiConstraintComparison* comparison,
                                                       std::int64_t id, ZsUuid uuid)
{
    ZSV_COMPARE_FRAME((Numbers{433, 434, 435, 436, false}), attribute, comparison,
                      constant != nullptr && constant->type_code() == ZdiRealAttribute::classCode,
                      holds(op, attribute->getValue(),
                            static_cast<ZdiRealAttribute*>(constant)->getValue()),
                      format("Error 437: Egenskap %s = %f er ulovlig", typeName(attribute),
                             attribute->getValue()));
}

// Compares single bytes by number, optionally without regard to case. The message shows the
// character as stored, not the lower-cased one used for the comparison.
bool ZsGeodataValidationVisitor::validateCharAttribute(ZdiCharAttribute* attribute,
                                                       ZdiConstraintComparison* comparison,
                                                       std::int64_t id, ZsUuid uuid)
{
    // Captures the comparison pointer but reads it only when called. The frame makes those calls
    // after its null test, so the lambda may be created before that test.
    auto charOf = [comparison](char c) {
        // Fixes the order to signed values on platforms where char is unsigned too: byte 0xC5
        // becomes -59 and sorts below 'A', which is 65. The string routines order the same byte
        // above 'A'.
        auto value = static_cast<signed char>(c);
        // The same lambda runs on the value and on the constant, so both sides are lower-cased or
        // neither is.
        if (comparison->isIgnoreCase())
            value = static_cast<signed char>(std::tolower(static_cast<unsigned char>(c)));
        return value;
    };
    ZSV_COMPARE_FRAME((Numbers{438, 439, 440, 441, false}), attribute, comparison,
                      constant != nullptr && constant->type_code() == ZdiCharAttribute::classCode,
                      holds(op, charOf(attribute->getValue()),
                            charOf(static_cast<ZdiCharAttribute*>(constant)->getValue())),
                      format("Error 442: Egenskap %s = %c er ulovlig", typeName(attribute),
                             attribute->getValue()));
}

// Compares the getValue() results as they are, without going through day, month and year. The last
// flag is true, so an unknown operator adds 446 and then 447. The message leaves the value out.
bool ZsGeodataValidationVisitor::validateDateAttribute(ZdiDateAttribute* attribute,
                                                       ZdiConstraintComparison* comparison,
                                                       std::int64_t id, ZsUuid uuid)
{
    ZSV_COMPARE_FRAME((Numbers{443, 444, 445, 446, true}), attribute, comparison,
                      constant != nullptr && constant->type_code() == ZdiDateAttribute::classCode,
                      holds(op, attribute->getValue(),
                            static_cast<ZdiDateAttribute*>(constant)->getValue()),
                      "Error 447: Egenskap " + typeName(attribute) + " har ulovlig verdi");
}

// Only a time constant is compared. A date constant, for instance, skips the comparison and adds
// 450 and then 452.
bool ZsGeodataValidationVisitor::validateTimeAttribute(ZdiTimeAttribute* attribute,
                                                       ZdiConstraintComparison* comparison,
                                                       std::int64_t id, ZsUuid uuid)
{
    ZSV_COMPARE_FRAME((Numbers{448, 449, 450, 451, true}), attribute, comparison,
                      constant != nullptr && constant->type_code() == ZdiTimeAttribute::classCode,
                      holds(op, attribute->getValue(),
                            static_cast<ZdiTimeAttribute*>(constant)->getValue()),
                      "Error 452: Egenskap " + typeName(attribute) + " har ulovlig verdi");
}

namespace {

// The string rules: a string constant compares the texts as C strings (lower-cased
// first with the ignore-case flag); an integer constant compares the byte length.
bool compareStrings(Op op, const ZdiConstraintComparison* comparison, const std::string& value,
                    const ZdiPrimitiveAttribute* constant, std::int64_t stringClass)
{
    // Lets a tree limit the length of a text: "abc" under "less than or equal to 5" compares 3
    // with 5 and holds. Bytes are counted, so a two-byte UTF-8 letter counts as 2, and bytes after
    // an embedded zero are included.
    if (constant->type_code() == ZdiIntegerAttribute::classCode)
        return holds(op, static_cast<std::int32_t>(value.size()),
                     static_cast<const ZdiIntegerAttribute*>(constant)->getValue());
    // stringClass tells which class the constant has when it is not an integer. The casts are
    // unchecked and rely on the caller having tested the class.
    std::string other = stringClass == ZdiWStringAttribute::classCode
                            ? static_cast<const ZdiWStringAttribute*>(constant)->getValue()
                            : static_cast<const ZdiStringAttribute*>(constant)->getValue();
    std::string mine = value;
    // The flag belongs to the comparison node, so two comparisons in one tree may treat case
    // differently. Both sides are copies; the attribute and the constant keep their text.
    if (comparison->isIgnoreCase()) {
        mine = lower(mine);
        other = lower(other);
    }
    // With the flag set, "Abc" against "abd" compares "abc" with "abd". strcmp gives a negative
    // number, so Less and NotEqual hold and Equal does not.
    return holds(op, compareC(mine, other), 0);
}

} // namespace

// Tests the constant itself before entering the frame, because its mismatch text names the
// attribute type. Apart from the numbers and that text, the outcome matches the frame's: a
// mismatch conflict, a value conflict and false.
bool ZsGeodataValidationVisitor::validateStringAttribute(ZdiStringAttribute* attribute,
                                                         ZdiConstraintComparison* comparison,
                                                         std::int64_t id, ZsUuid uuid)
{
    // Read before the frame has tested the attribute, hence the null test here.
    const std::string name = attribute != nullptr ? typeName(attribute) : std::string();
    // When either pointer is null this block is skipped, and the frame below reports 453 or 454.
    if (attribute != nullptr && comparison != nullptr) {
        const ZdiPrimitiveAttribute* constant = comparison->getValue();
        // dynamic_cast also accepts constants of classes derived from ZdiStringAttribute, which a
        // test on the class code would turn away.
        const bool fits = constant != nullptr &&
                          (dynamic_cast<const ZdiStringAttribute*>(constant) != nullptr ||
                           constant->type_code() == ZdiIntegerAttribute::classCode);
        if (!fits) {
            addConflictToConstraintConflictSet(
                "Error 455: Feil i beskrankning. Beskrankning har ikke korrekt type. Egenskap: " + name,
                2, 5, id, uuid, nullptr);
            addConflictToConstraintConflictSet("Error 457: Egenskap " + name + " har ulovlig verdi", 2,
                                               0, id, uuid, nullptr);
            return false;
        }
    }
    // The constant has been tested above, so the frame gets a plain true in place of a test.
    // Removing the block above would let a null constant reach compareStrings, which uses it
    // unchecked.
    ZSV_COMPARE_FRAME((Numbers{453, 454, 455, 456, false}), attribute, comparison, true,
                      compareStrings(op, comparison, attribute->getValue(), constant,
                                     ZdiStringAttribute::classCode),
                      "Error 457: Egenskap " + name + " har ulovlig verdi");
}

// Accepts a constant by exact class code: a wide string or an integer length. A plain
// ZdiStringAttribute constant is a mismatch here and adds 460 and then 462.
bool ZsGeodataValidationVisitor::validateWStringAttribute(ZdiWStringAttribute* attribute,
                                                          ZdiConstraintComparison* comparison,
                                                          std::int64_t id, ZsUuid uuid)
{
    ZSV_COMPARE_FRAME((Numbers{458, 459, 460, 461, true}), attribute, comparison,
                      constant != nullptr &&
                          (constant->type_code() == ZdiWStringAttribute::classCode ||
                           constant->type_code() == ZdiIntegerAttribute::classCode),
                      compareStrings(op, comparison, attribute->getValue(), constant,
                                     ZdiWStringAttribute::classCode),
                      "Error 462: Egenskap " + typeName(attribute) + " har ulovlig verdi");
}

// Reports straight to the main conflict set, not to the one for constraints. ok is only ever set
// to false, so a caller can pass one flag through many checks. The two checks are independent: a
// value that is too long and has a forbidden byte gives both conflicts.
void ZsGeodataValidationVisitor::validateStringValues(ZdiAttribute* attribute, std::int64_t id,
                                                      ZsUuid uuid, bool& ok)
{
    // Tests the exact class, so code lists and wide strings are left alone.
    if (attribute == nullptr || attribute->type_code() != ZdiStringAttribute::classCode)
        return;
    const std::string value = static_cast<ZdiStringAttribute*>(attribute)->getValue();
    std::string name = attribute->getName();
    // The name for the messages is the type's ZOZO name, then the type's own name if that is
    // empty. The attribute's own name serves only when there is no type.
    if (const ZdiAttributeType* type = attribute->getAttributeType()) {
        name = type->getZOZOName();
        if (name.empty())
            name = type->getName();
    }
    // Counts bytes: 1000 pass and 1001 are reported.
    if (value.size() > 1000) {
        addConflictToSet("Error 1150: Egenskapen " + name + " har flere tegn enn tillatt (1000).", 2, 0,
                         id, uuid, nullptr);
        ok = false;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // reported as control characters.
        const auto byte = static_cast<unsigned char>(value[i]);
        // Tab, line feed and carriage return are the only bytes below 0x20 that are allowed.
        if (byte >= 0x20 || byte == 0x09 || byte == 0x0A || byte == 0x0D)
            continue;
        // The position is a byte count starting at 1: "ab" followed by byte 0x01 reports 3. The
        // loop stops here, so a value gives at most one such conflict.
        addConflictToSet("Error 1151: Egenskapen " + name + " inneholder ulovlige tegn. Tegn " +
                             std::to_string(i + 1) + " er ulovlig.",
                         2, 0, id, uuid, nullptr);
        ok = false;
        break;
    }
}
