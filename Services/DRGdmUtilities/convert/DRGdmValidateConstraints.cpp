// The runner's checks of attribute values: constraint trees of attribute types, the
// attribute combinations of a combination file, and the gaps of surface boundaries.
#include "DRGdmValidate.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <list>
#include <memory>

#include "DRGdmAttribute.h"
#include "DRGdmAttributeExports.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "DRGdmValidateExports.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiConstraintTree.h"
#include "ZdiCurve.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSurface.h"

using drgdm::as;
using drgdm::is;

namespace {

enum class Relation { Equal, NotEqual, Greater, Less, GreaterOrEqual, LessOrEqual };

// Sets relation only when it returns true; for a node of another class it stays unassigned, so a
// caller has to test the result before reading it.
bool relationOf(const ZdiConstraintNode* node, Relation& relation)
{
    if (is<ZdiEqual>(node))
        relation = Relation::Equal;
    else if (is<ZdiNotEqual>(node))
        relation = Relation::NotEqual;
    else if (is<ZdiGreaterThan>(node))
        relation = Relation::Greater;
    else if (is<ZdiLessThan>(node))
        relation = Relation::Less;
    else if (is<ZdiGreaterThanOrEqual>(node))
        relation = Relation::GreaterOrEqual;
    else if (is<ZdiLessThanOrEqual>(node))
        relation = Relation::LessOrEqual;
    else
        return false;
    return true;
}

// Shared by the kinds whose values order with the plain operators; the attribute's value goes left
// and the constraint's right, so Greater means the attribute exceeds the bound.
template <class T>
bool holds(Relation relation, const T& a, const T& v)
{
    switch (relation) {
    case Relation::Equal: return a == v;
    case Relation::NotEqual: return a != v;
    case Relation::Greater: return a > v;
    case Relation::Less: return a < v;
    case Relation::GreaterOrEqual: return a >= v;
    case Relation::LessOrEqual: return a <= v;
    }
    // Reached only by a value outside the enumerators, which counts as holding.
    return true;
}

// Whether attribute a stands in the relation to the comparison's value v (both of v's
// class). Kinds that are not compared hold.
bool compare(Relation relation, const ZdiAttribute* a, const ZdiPrimitiveAttribute* v)
{
    // The switch looks at the class of v alone and the casts of a are unchecked, so both must have
    // the same type code. The leaf test in evaluateNode makes sure of that before it calls.
    switch (v->type_code()) {
    case ZdiCharAttribute::classCode:
        // Going through unsigned char keeps bytes above 127 after the ASCII letters: 0xE6 compares
        // as 230, greater than 'z' (122), where a signed char would give -26.
        return holds(relation, static_cast<unsigned char>(static_cast<const ZdiCharAttribute*>(a)->getValue()),
                     static_cast<unsigned char>(static_cast<const ZdiCharAttribute*>(v)->getValue()));
    case ZdiIntegerAttribute::classCode:
        return holds(relation, static_cast<const ZdiIntegerAttribute*>(a)->getValue(),
                     static_cast<const ZdiIntegerAttribute*>(v)->getValue());
    case ZdiDateAttribute::classCode:
        return holds(relation, static_cast<const ZdiDateAttribute*>(a)->getValue(),
                     static_cast<const ZdiDateAttribute*>(v)->getValue());
    case ZdiDateTimeAttribute::classCode:
        return holds(relation, static_cast<const ZdiDateTimeAttribute*>(a)->getValue(),
                     static_cast<const ZdiDateTimeAttribute*>(v)->getValue());
    case ZdiRealAttribute::classCode: {
        const double x = static_cast<const ZdiRealAttribute*>(a)->getValue();
        const double y = static_cast<const ZdiRealAttribute*>(v)->getValue();
        // A NaN on either side equals nothing, so Equal fails and NotEqual holds. The four
        // ordering relations fail too, because ordered comparisons with NaN are false.
        const bool equal = x == y && !std::isnan(x) && !std::isnan(y);
        if (relation == Relation::Equal)
            return equal;
        if (relation == Relation::NotEqual)
            return !equal;
        return holds(relation, x, y);
    }
    case ZdiStringAttribute::classCode:
    case ZdiCodeListAttribute::classCode:
        // Byte order, case counting (std::string compares its bytes as unsigned).
        return holds(relation, static_cast<const ZdiStringAttribute*>(a)->getValue(),
                     static_cast<const ZdiStringAttribute*>(v)->getValue());
    case ZdiWStringAttribute::classCode:
        return holds(relation, static_cast<const ZdiWStringAttribute*>(a)->getValue(),
                     static_cast<const ZdiWStringAttribute*>(v)->getValue());
    default:
        return true;
    }
}

// Null stands both for a type without a constraint and for one that is not primitive or is itself
// null, so callers can read null as nothing to check.
ZdiConstraintNode* constraintOf(ZdiAttributeType* type)
{
    auto* primitive = dynamic_cast<ZdiPrimitiveAttributeType*>(type);
    return primitive != nullptr ? primitive->getConstraint() : nullptr;
}

bool isContainer(const ZdiAttribute* attribute)
{
    return is<ZdiListAttribute>(attribute) || is<ZdiStructAttribute>(attribute);
}

// The members of a list or struct attribute, in order.
std::vector<ZdiAttribute*> membersOf(ZdiAttribute* attribute)
{
    // An attribute that is neither a list nor a struct gives an empty vector. Null members are
    // passed on as they come; validateAttributeConstraints accepts them.
    std::vector<ZdiAttribute*> members;
    if (auto* list = as<ZdiListAttribute>(attribute))
        for (int i = 0; i < list->numAttributes(); ++i)
            members.push_back(list->getAttribute(static_cast<std::uint32_t>(i)));
    else if (auto* record = as<ZdiStructAttribute>(attribute))
        for (int i = 0; i < record->numAttributes(); ++i)
            members.push_back(record->getAttribute(static_cast<std::uint32_t>(i)));
    return members;
}

// Empty items are kept so that columns stay in place: "a;;b" gives "a", "", "b", a closing
// separator adds a last empty item, and an empty line gives one empty item.
std::vector<std::string> splitItems(const std::string& line, char separator)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(separator, start);
        items.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return items;
        start = end + 1;
    }
}

// Joins at most count values with hyphens, leaving empty ones visible: "1", "", "3" becomes
// "1--3". The combination file and the features must both build their keys here, or the lookup in
// validateAttributes would not match.
std::string joinKey(const std::vector<std::string>& values, std::size_t count)
{
    std::string key;
    for (std::size_t i = 0; i < values.size() && i < count; ++i)
        key += (i == 0 ? "" : "-") + values[i];
    return key;
}

// The gap measure's junctions: the cadastral attribute check where boundary curves meet,
// and the report of every gap that reaches the tolerance.
class JunctionCheck : public drgdm::calc::GapJunctions {
public:
    JunctionCheck(bool compareAttributes, double tolerance, ZdiConflictSet* conflicts)
        : compareAttributes(compareAttributes), tolerance(tolerance), conflicts(conflicts)
    {
    }

    void junction(ZdiPosition* end, ZdiPosition* start, ZdiSpatialPropertyObject* ring) override
    {
        // The attribute comparison depends on the flag and the ring's kind, not on the tolerance,
        // so it also runs when gap reports are switched off.
        if (compareAttributes && is<ZdiBoundary>(ring)) {
            std::list<std::string> none;
            DRGdmAttribute().compareAttributeNames(end, start, none, 11, conflicts);
        }
        // The distance is measured in the plane; heights play no part.
        const double d = std::hypot(start->getX() - end->getX(), start->getY() - end->getY());
        // A zero or negative tolerance switches gap reports off, which isClosed relies on with
        // -1.0. A gap exactly as wide as the tolerance is reported.
        if (tolerance > 0.0 && d >= tolerance && conflicts != nullptr)
            reportGap(end, start, d, ring->getPersistentID());
    }

private:
    void reportGap(const ZdiPosition* p, const ZdiPosition* q, double distance, std::int64_t ringId)
    {
        // The full id of the path or boundary, its remainder by 100000000 (sign kept).
        const std::int64_t id = ringId % 100000000;
        // The conflict is placed halfway between the two curve ends: a gap from (10, 20) to (10,
        // 20.5) is reported at (10, 20.25). The id is the shortened one, so 12300000045 appears as
        // 45.
        conflicts->addConflict(new ZdiConflict(
            drgdm::formatMessage(99) + " ( " + drgdm::fixed(distance, 3) + " )", 1, 0, id,
            DRGDM::getCoordinateAttribute((p->getX() + q->getX()) / 2.0, (p->getY() + q->getY()) / 2.0,
                                          drgdm::noHeight)));
    }

    bool compareAttributes;
    double tolerance;
    // May be null; gaps are then measured without being reported. The set is borrowed and not
    // deleted here.
    ZdiConflictSet* conflicts;
};

} // namespace

// ---------------------------------------------------------------------------------------
// Constraint trees

bool DRGdmValidate::evaluateNode(ZdiConstraintNode* node, ZdiAttribute* attribute, ZdiConflictSet*,
                                 std::vector<std::string>& failures)
{
    // The text names the attribute, not the node, so a failing operator adds the same line as the
    // failing comparisons below it.
    const auto failure = [&] { return drgdm::formatMessage(75) + " " + DRGdmAttribute().getZOZOName(attribute); };
    // A comparison; anything else (a missing node, a node of no known relation, a value of
    // another kind) holds.
    const auto leafHolds = [&](ZdiConstraintNode* leaf) {
        Relation relation;
        if (leaf == nullptr || !relationOf(leaf, relation))
            return true;
        // The cast rests on relationOf having recognised the leaf as one of the six comparison
        // classes.
        const ZdiPrimitiveAttribute* value = static_cast<ZdiConstraintComparison*>(leaf)->getValue();
        // Equal type codes are what compare needs for its casts. An integer attribute held against
        // a real value therefore passes without being compared.
        if (value == nullptr || attribute == nullptr || value->type_code() != attribute->type_code())
            return true;
        if (compare(relation, attribute, value))
            return true;
        failures.push_back(failure());
        return false;
    };
    // Without recursion: a tree may be as deep as a value list is long. What failed below
    // an operator is kept only when the operator fails too (where it ends on failures).
    std::vector<char> holds;
    // One entry for each AND or OR still open: the number of failures when it was entered. The
    // stack of results gets one entry for each finished subtree.
    std::vector<std::size_t> marks;
    zdiWalkConstraintTree(node, false, [&](ZdiConstraintNode* n, ZdiConstraintStep step) {
        const bool isOr = is<ZdiOR>(n);
        switch (step) {
        case ZdiConstraintStep::enter:
            // A comparison gets its result at once and pushes no mark; marks belong to operators
            // only, and the leave step pops one for each.
            if (!isOr && !is<ZdiAND>(n)) {
                holds.push_back(leafHolds(n));
                return false;
            }
            marks.push_back(failures.size());
            return true;
        // The left side's result is on top of the stack. When it already decides the operator it
        // stays there as the operator's result; otherwise it is popped and the right side's result
        // takes its place.
        case ZdiConstraintStep::between:
            // OR: the right is tried when the left fails; AND: when it holds.
            if (static_cast<bool>(holds.back()) == isOr)
                return false;
            holds.pop_back();
            return true;
        case ZdiConstraintStep::leave:
            // Take value 7 against "greater than 10 OR less than 5": both sides fail and the OR
            // adds its own line, giving three. With value 3 the right side holds, and cutting back
            // to the mark drops the line left by the left side.
            if (holds.back())
                failures.resize(marks.back());
            else
                failures.push_back(failure());
            marks.pop_back();
            return true;
        case ZdiConstraintStep::leaf:
            holds.push_back(leafHolds(n));
            return true;
        }
        return true;
    });
    // Every finished subtree leaves exactly one result, so the one remaining belongs to the whole
    // tree.
    return holds.back() != 0;
}

// Failures are gathered first and reported after the walk, because a failed branch may yet be
// outweighed by an OR above it. A tree that holds leaves the list empty and so adds no conflict.
bool DRGdmValidate::evaluateConstraint(ZdiConstraintNode* node, ZdiAttribute* attribute, ZdiConflictSet* conflicts)
{
    std::vector<std::string> failures;
    const bool passes = evaluateNode(node, attribute, conflicts, failures);
    if (conflicts != nullptr)
        for (std::string& text : failures)
            conflicts->addConflict(new ZdiConflict(std::move(text), 1, 0, 0, nullptr));
    return passes;
}

bool DRGdmValidate::validateAttributeConstraints(ZdiAttribute* attribute)
{
    // Without a conflict set nothing is evaluated and the attribute passes; the exported functions
    // supply a private set for this reason.
    if (attribute == nullptr || conflictSet == nullptr || attribute->getAttributeType() == nullptr)
        return true;
    // For a list or struct only the members are checked, recursively, and the first failing one
    // ends the check, so later members go unreported.
    if (isContainer(attribute)) {
        for (ZdiAttribute* member : membersOf(attribute))
            if (!validateAttributeConstraints(member))
                return false;
        return true;
    }
    ZdiConstraintNode* constraint = constraintOf(attribute->getAttributeType());
    return constraint == nullptr || evaluateConstraint(constraint, attribute, conflictSet);
}

bool DRGdmValidate::validateConstraints(ZdiGeoObject* object)
{
    if (object == nullptr || conflictSet == nullptr)
        return true;
    // Sets may be nested; the walk goes depth first and stops at the first feature that fails. An
    // object that is neither set nor feature passes.
    if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i)
            if (!validateConstraints(set->getComposite(static_cast<std::uint32_t>(i))))
                return false;
        return true;
    }
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr)
        return true;
    for (int i = 0; i < feature->numAttributes(); ++i) {
        ZdiAttribute* attribute = feature->getAttribute(static_cast<std::uint32_t>(i));
        if (attribute == nullptr || attribute->getAttributeType() == nullptr)
            continue;
        if (!validateAttributeConstraints(attribute))
            return false;
    }
    return true;
}

bool DRGdmValidate::validateConstraintsOfType(ZdiAttributeType* type, const std::string& value)
{
    if (type == nullptr)
        return true;
    // The text is taken as a single element, so a list type is judged by the constraint of its
    // element type, however deeply lists are nested.
    if (auto* list = dynamic_cast<ZdiListAttributeType*>(type))
        return validateConstraintsOfType(list->getAttributeType(), value);
    ZdiConstraintNode* constraint = constraintOf(type);
    if (constraint == nullptr)
        return true;
    // The attribute made from the text is owned here and lives just long enough to be evaluated.
    const std::unique_ptr<ZdiAttribute> attribute(DRGdmAttribute().validateConstraints(type, value, conflictSet));
    // A kind that is not made from text cannot be held against the constraint.
    return attribute == nullptr || evaluateConstraint(constraint, attribute.get(), conflictSet);
}

std::string DRGdmValidate::filterByConstraints(ZdiAttributeType* type, const std::string& values)
{
    if (type == nullptr)
        return values;
    auto* primitive = dynamic_cast<ZdiPrimitiveAttributeType*>(type);
    // A primitive type without a constraint lets the whole text through unchanged, whatever its
    // kind; the integer test comes after this and empties the result for other kinds.
    if (primitive != nullptr && primitive->getConstraint() == nullptr)
        return values;
    if (!is<ZdiIntegerAttributeType>(type))
        return {};
    std::string kept;
    for (const std::string& item : splitItems(values, ',')) {
        // The parsed number is used for the test only, and the item's original text is what gets
        // kept. With a constraint of 10 to 20, "5,12,30" becomes "12", while 5 and 30 leave their
        // failure texts in the conflict set.
        ZdiIntegerAttribute value("", type, DRGdmText::leadingInt(item));
        if (evaluateConstraint(primitive->getConstraint(), &value, conflictSet))
            kept += (kept.empty() ? "" : ",") + item;
    }
    return kept;
}

// ---------------------------------------------------------------------------------------
// Attribute combinations

bool DRGdmValidate::readAttributeCombinations(const std::string& path)
{
    // Cleared before the file is opened, so a failed read does not leave the combinations of an
    // earlier file in force.
    combinationTypes_.clear();
    combinationNames_.clear();
    combinationKeys_.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (conflictSet != nullptr)
            conflictSet->addConflict(new ZdiConflict(drgdm::formatMessage(91) + " " + path, 22, 0, 0, nullptr));
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // The file is opened in binary mode, so a carriage return before the line feed may
        // survive; left in place it would become part of the last item and spoil its match.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> items = splitItems(line, ';');
        if (number == 1)
            combinationTypes_ = std::move(items);
        else if (number == 2)
            combinationNames_ = std::move(items);
        else
            combinationKeys_.insert(joinKey(items, combinationNames_.size()));
    }
    return true;
}

// The result tells whether the check could run, not whether the features passed: false for an
// unreadable file or an empty set, true even when combinations were reported.
bool DRGdmValidate::validateAttributes(ZdiGeodataSet* set, const std::string& path)
{
    if (!readAttributeCombinations(path))
        return false;
    if (set == nullptr || set->numComposites() == 0)
        return false;
    DRGdmAttribute attributes;
    for (int i = 0; i < set->numComposites(); ++i) {
        // Only direct members of the set are looked at; a nested set is skipped like any other
        // object that is not a feature.
        auto* feature = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i)));
        if (feature == nullptr)
            continue;
        const std::string name = DRGDM::getName(feature);
        if (std::find(combinationTypes_.begin(), combinationTypes_.end(), name) == combinationTypes_.end())
            continue;
        std::vector<std::string> values;
        // Values are collected in the order of the file's second line, which is the order of the
        // columns in the keys.
        for (const std::string& attributeName : combinationNames_)
            values.push_back(attributes.valueToString(attributes.getAttribute(feature, attributeName.c_str(), 0)));
        if (combinationKeys_.count(joinKey(values, values.size())) != 0)
            continue;
        std::string text = drgdm::formatMessage(88);
        for (std::size_t n = 0; n < combinationNames_.size(); ++n) {
            // An empty value is shown by message 89 instead of blank brackets. Names and values
            // share their index, since one value was pushed for each name.
            text += combinationNames_[n] + " (" + (values[n].empty() ? drgdm::formatMessage(89) : values[n]) + ")";
            text += n + 1 < combinationNames_.size() ? ", " : " ";
        }
        if (conflictSet != nullptr)
            conflictSet->addConflict(
                new ZdiConflict(text + drgdm::formatMessage(87), 21, 5, feature->getPersistentID(), nullptr));
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Gaps

drgdm::calc::Gap DRGdmValidate::getGap(ZdiSpatialPropertyObject* spatial, double tolerance)
{
    // The check object lives on the stack for this one measurement; calc::getGap calls back into
    // it at the junctions while it measures.
    JunctionCheck check(has(CadastralRules), tolerance, conflictSet);
    return drgdm::calc::getGap(spatial, &check);
}

bool DRGdmValidate::isClosed(ZdiSpatialPropertyObject* spatial)
{
    // The tolerance of -1.0 silences the gap reports. Under CadastralRules the attribute
    // comparison at boundary junctions still runs and is given the conflict set.
    return getGap(spatial, -1.0).xy < maxGap2;
}

// ---------------------------------------------------------------------------------------
// Exports

namespace DRGDM {

namespace {

// The caller's conflict set, or a private one that is dropped after the call.
class ConflictsOrPrivate {
public:
    explicit ConflictsOrPrivate(ZdiConflictSet* given) : set(given != nullptr ? given : &local) {}
    // Initialised before local because it is declared first; only the address of local is taken
    // then, which is allowed. The wrapper has to outlive the runner that uses this pointer.
    ZdiConflictSet* const set;

private:
    ZdiConflictSet local;
};

} // namespace

bool validateConstraints(ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return true;
    // A real set is needed even when the caller wants no findings, since the runner treats a
    // missing set as a pass.
    ConflictsOrPrivate set(conflicts);
    return DRGdmValidate(set.set).validateConstraints(object);
}

bool validateConstraints(ZdiAttribute* attribute, ZdiConflictSet* conflicts)
{
    if (attribute == nullptr)
        return true;
    ConflictsOrPrivate set(conflicts);
    return DRGdmValidate(set.set).validateAttributeConstraints(attribute);
}

bool validateConstraints(ZdiAttributeType* type, std::string value, ZdiConflictSet* conflicts)
{
    ConflictsOrPrivate set(conflicts);
    return DRGdmValidate(set.set).validateConstraintsOfType(type, value);
}

std::string filterByConstraints(ZdiAttributeType* type, std::string values, ZdiConflictSet* conflicts)
{
    ConflictsOrPrivate set(conflicts);
    return DRGdmValidate(set.set).filterByConstraints(type, values);
}

int validateAttributes(ZdiGeodataSet* set, std::string path, ZdiConflictSet* conflicts)
{
    if (conflicts == nullptr)
        return -1;
    DRGdmValidate runner(conflicts);
    // On failure the count covers the whole set, including conflicts that were there before the
    // call.
    return runner.validateAttributes(set, path) ? 0 : conflicts->numConflicts();
}

bool validateGapXY(ZdiSpatialPropertyObject* spatial, double tolerance, ZdiConflictSet* conflicts)
{
    if (spatial == nullptr || conflicts == nullptr)
        return false;
    // The set may already hold findings, so success is judged by whether the count grew. Any
    // conflict added during the measurement counts, including one from the attribute comparison.
    const int before = conflicts->numConflicts();
    DRGdmValidate(conflicts).getGap(spatial, tolerance);
    return conflicts->numConflicts() == before;
}

} // namespace DRGDM
