/*
 * Builds the golden table of class codes and the sample rows that the table-driven checks run
 * over. Each row pairs a factory for a new object with a change to it; the factories draw on
 * shared helpers for where clauses, conflict sets and filled queries, and borrow long-lived
 * objects from one fixture. Both tables are built on first use and are constant from then on. The
 * adopt functions walk two object trees of the same shape in step and copy identities from one to
 * the other, so that a clone can compare equal to its source.
 */
#include "QuerySamples.h"

#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiNotificationEvent.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiShape.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

// Golden table

const std::vector<QueryGoldenClass>& queryGoldenClasses()
{
    // The codes are literals instead of references to each classCode, so a code that changes in a
    // class header shows up as a difference from this table. They need more than 32 bits, hence
    // std::int64_t in the row. Rows are sorted by name in byte order, which puts ZdiAOIUpdateEvent
    // before ZdiAccessor, and the last column is the name without its Zdi prefix.
    static const std::vector<QueryGoldenClass> table = {
        {"ZdiAOIUpdateEvent", 0x36F0E82B01CF, "AOIUpdateEvent"},
        {"ZdiAccessor", 0x3937B497007B, "Accessor"},
        {"ZdiAttributeRequest", 0x3919556E03B0, "AttributeRequest"},
        {"ZdiBooleanExpression", 0x3937B38E01A7, "BooleanExpression"},
        {"ZdiCachedBinaryDataRequest", 0x36E91C1B0258, "CachedBinaryDataRequest"},
        {"ZdiCachedBinaryDataResult", 0x36F0D06A02C7, "CachedBinaryDataResult"},
        {"ZdiComparison", 0x3937B4370163, "Comparison"},
        {"ZdiConflict", 0x3925168B0385, "Conflict"},
        {"ZdiConflictSet", 0x3925167C0257, "ConflictSet"},
        {"ZdiErrorResult", 0x36F0CFDC01F9, "ErrorResult"},
        {"ZdiFeatureUpdateEvent", 0x36F0E97F0229, "FeatureUpdateEvent"},
        {"ZdiGeodataRequest", 0x36E91C1B0257, "GeodataRequest"},
        {"ZdiGeodataResult", 0x36F0D06A02C6, "GeodataResult"},
        {"ZdiNotificationEvent", 0x36F0E84903D1, "NotificationEvent"},
        {"ZdiNotificationID", 0x36E91D280362, "NotificationID"},
        {"ZdiNotificationRequest", 0x36F78CB20029, "NotificationRequest"},
        {"ZdiPredicate", 0x3937B3600237, "Predicate"},
        {"ZdiPrimitive", 0x3937B44803B7, "Primitive"},
        {"ZdiQuery", 0x36E9177B027C, "Query"},
        {"ZdiQueryAttributeType", 0x3937B4F3025E, "QueryAttributeType"},
        {"ZdiQueryBase", 0x381ED66902FC, "QueryBase"},
        {"ZdiQueryPersistentID", 0x3937D39D0067, "QueryPersistentID"},
        {"ZdiQueryPersistentIDs", 0x3937D39D0069, "QueryPersistentIDs"},
        {"ZdiQueryShape", 0x3937B4B401F9, "QueryShape"},
        {"ZdiQueryUUIDs", 0x3937D39D0068, "QueryUUIDs"},
        {"ZdiQueryValue", 0x3937B4A0024B, "QueryValue"},
        {"ZdiRelationship", 0x3937B5050246, "Relationship"},
        {"ZdiShapeRequest", 0x36FB5B8B0032, "ShapeRequest"},
        {"ZdiSpatialAreaUpdateEvent", 0x36FB5A490269, "SpatialAreaUpdateEvent"},
        {"ZdiSpatialOperator", 0x3937B5110334, "SpatialOperator"},
        {"ZdiStatement", 0x3937B39D0216, "Statement"},
        {"ZdiTypeRegistryRequest", 0x36FB590D007A, "TypeRegistryRequest"},
        {"ZdiTypeRegistryResult", 0x36F0D15A028F, "TypeRegistryResult"},
        {"ZdiTypeRegistryUpdateEvent", 0x36F0EA29004C, "TypeRegistryUpdateEvent"},
        {"ZdiUserReferenceSystem", 0x39E45E11024B, "UserReferenceSystem"},
    };
    return table;
}

// Objects that samples refer to without owning them. They live until the end of the
// program, longer than any sample.

namespace {

// Member order matters: members are constructed from top to bottom and destroyed in reverse, so
// registryA exists before setA and setB take its address and outlives both. Members ending in A go
// into a sample when it is made, and their B partners are what the change puts in their place. The
// factories hand out addresses of these members, so no sample may delete one.
struct Fixture {
    ZdiStringAttributeType stringType{"navn", "NAVN", "a name", false, 0, 1, nullptr};
    ZdiSinglePointType pointType{"punkt", "a point", false};
    ZdiFeatureType houseType{"hus", "a house", false, 1};
    // The two registries differ only in their last argument, and the two rectangles below only in
    // their second corner, 10 against 20. The geodata sets are even built from the same arguments,
    // so only their being separate objects sets them apart.
    ZdiAttributeTypeRegistry registryA{"egenskaper", 1, 0};
    ZdiAttributeTypeRegistry registryB{"egenskaper", 1, 1};
    ZdiGeodataSet setA{&registryA, nullptr};
    ZdiGeodataSet setB{&registryA, nullptr};
    ZdiRectangle rectA{new ZdiPosition2D(0, 0), nullptr, new ZdiPosition2D(10, 10), nullptr};
    ZdiRectangle rectB{new ZdiPosition2D(0, 0), nullptr, new ZdiPosition2D(20, 20), nullptr};
    ZdiQuery aoiA;
    ZdiQuery aoiB;
    ZdiNotificationID idA{7};
    ZdiNotificationID idB{8};
    ZdiFeatureUpdateEvent featureEvent;

    // Two empty queries compare equal, and an area update event compares its query by content.
    // Without the different extents 1 and 2, switching a sample from aoiA to aoiB would not count
    // as a change.
    Fixture()
    {
        aoiA.addExtent(1);
        aoiB.addExtent(2);
    }
};

// Constructed on the first call instead of at program start, so it does not depend on the
// initialisation order of other source files.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

// A cast to a reference throws std::bad_cast if the object is not a T, so a change applied to a
// sample of the wrong class stops at once. T may also be a base: the ZdiRelationship row is
// changed through ZdiAccessor.
template <class T> T& as(ZdiQueryBase& object)
{
    return dynamic_cast<T&>(object);
}

// The position is new for each point, but all points share the fixture's point type.
ZdiSinglePoint* newPoint(double x, double y)
{
    return new ZdiSinglePoint(&fixture().pointType, nullptr, new ZdiPosition2D(x, y));
}

// Only the attribute is new; its type is the fixture's string type, shared by all values made
// here.
ZdiQueryValue* newValue(const char* name, const char* value)
{
    return new ZdiQueryValue(new ZdiStringAttribute(name, &fixture().stringType, value));
}

// An attribute type with member types of its own: a struct of a string and a list of
// integers.
ZdiAttributeType* newStructType()
{
    // The nesting is there for adoptAttributeType: the struct exercises its member loop and the
    // list its recursion into the element type. A flat type would reach neither branch.
    auto* record = new ZdiStructAttributeType("adresse", "ADRESSE", "", false, 0, 1);
    record->addAttributeType(new ZdiStringAttributeType("gate", "GATE", "", false, 0, 1, nullptr));
    auto* element = new ZdiIntegerAttributeType("nr", "NR", "", false, 0, 1, nullptr);
    record->addAttributeType(new ZdiListAttributeType("nr", "NR", "", false, 0, 3, element));
    return record;
}

// The operand takes both arguments as new objects, so every sample that uses it has a feature type
// and an attribute type that no other sample refers to.
ZdiQueryAttributeType* newQueryAttributeType()
{
    auto* operand = new ZdiQueryAttributeType(newFeatureType("veg"), newStructType());
    // newFeatureType lists no geometry types, so one is added here; otherwise the loop over
    // spatial types in adoptFeatureType would have nothing to pair.
    operand->getSource()->addSpatialType(new ZdiCurveSegmentType("senterlinje", "", false));
    return operand;
}

// The tree is an OR of two comparisons: an attribute type EQ the value Oslo, and the persistent id
// 12 NE nothing. The null operand is deliberate input for the code that copies and walks where
// clauses, which has to cope with a comparison that has one side only.
ZdiPredicate* newWhere()
{
    return new ZdiBooleanExpression(
        OR, new ZdiComparison(ZsQuery::EQ, newQueryAttributeType(), newValue("navn", "Oslo")),
        new ZdiComparison(ZsQuery::NE, new ZdiQueryPersistentID(12), nullptr));
}

// One conflict carries an attribute and the other just a text and a number, so the set covers both
// forms. Removing index 0, as the ZdiConflictSet row does, leaves only the plain one.
ZdiConflictSet* newConflictSet()
{
    auto* set = new ZdiConflictSet;
    set->addConflict(new ZdiConflict("first", 1, 100, 11,
                                     new ZdiStringAttribute("navn", &fixture().stringType, "x")));
    set->addConflict(new ZdiConflict("second", 0));
    return set;
}

// The class name is given once and yields both the row's name and its code, so the two cannot
// disagree: ZdiStatement becomes "ZdiStatement", ZdiStatement::classCode. The factory, the change
// and the visit name go through the variadic part, which also puts back together any lambda that
// the preprocessor splits at a comma outside parentheses.
#define SAMPLE(Class, ...)                                                                         \
    QuerySample                                                                                    \
    {                                                                                              \
#Class, Class::classCode, __VA_ARGS__                                                      \
    }

// The rows outlive this call, and so do the lambdas in them. Capturing f by reference is valid
// only because f refers to the static fixture; a local object captured the same way would dangle
// as soon as the table is returned.
std::vector<QuerySample> makeSamples()
{
    // This call also settles the order of destruction. The fixture is complete before the static
    // table in querySamples is, so it is destroyed after the table.
    Fixture& f = fixture();
    // An empty std::function: calling it throws std::bad_function_call, so whoever runs the rows
    // has to test change before using it.
    const std::function<void(ZdiQueryBase&)> noChange;
    return {
        SAMPLE(
            ZdiQueryBase, [] { return QueryModel(new ZdiQueryBase); }, noChange,
            "visit_ZdiQueryBase"),
        SAMPLE(
            ZdiQuery, [] { return QueryModel(newFilledQuery()); },
            [](ZdiQueryBase& m) { as<ZdiQuery>(m).clearSpatials(); }, "visit_ZdiQuery"),
        SAMPLE(
            ZdiUserReferenceSystem, [] { return QueryModel(new ZdiUserReferenceSystem(25833)); },
            [](ZdiQueryBase& m) { as<ZdiUserReferenceSystem>(m).setCoordsys(4258); },
            "visit_ZdiUserReferenceSystem"),

        // Where clauses
        SAMPLE(
            ZdiPredicate, [] { return QueryModel(new ZdiPredicate); }, noChange,
            "visit_ZdiPredicate"),
        SAMPLE(
            ZdiBooleanExpression, [] { return QueryModel(newWhere()); },
            [](ZdiQueryBase& m) { as<ZdiBooleanExpression>(m).setFirst(new ZdiStatement); },
            "visit_ZdiBooleanExpression"),
        SAMPLE(
            ZdiStatement, [] { return QueryModel(new ZdiStatement); }, noChange,
            "visit_ZdiStatement"),
        SAMPLE(
            ZdiComparison,
            [] {
                // The change drops the first operand, so a comparison that had two operands is
                // left with its value only.
                return QueryModel(
                    new ZdiComparison(ZsQuery::GT, newQueryAttributeType(), newValue("navn", "A")));
            },
            [](ZdiQueryBase& m) { as<ZdiComparison>(m).setValue1(nullptr); },
            "visit_ZdiComparison"),
        SAMPLE(
            ZdiPrimitive, [] { return QueryModel(new ZdiPrimitive); }, noChange,
            "visit_ZdiPrimitive"),
        SAMPLE(
            ZdiAccessor,
            [] {
                // Here the geometry type is new and belongs to the accessor's own source, unlike
                // the target's type in the spatial operator row further down.
                auto* accessor = new ZdiAccessor(newFeatureType("bygning"));
                accessor->getSource()->addSpatialType(new ZdiSinglePointType("p", "", false));
                return QueryModel(accessor);
            },
            [](ZdiQueryBase& m) { as<ZdiAccessor>(m).setSource(nullptr); }, "visit_ZdiAccessor"),
        SAMPLE(
            ZdiRelationship, [] { return QueryModel(new ZdiRelationship(newFeatureType("del"))); },
            [](ZdiQueryBase& m) { as<ZdiAccessor>(m).setSource(newFeatureType("annen")); },
            "visit_ZdiRelationship"),
        SAMPLE(
            ZdiSpatialOperator,
            [&f] {
                // The target itself is new, but pointType is a member of the static fixture and
                // not a heap object. An operator that deleted its target's geometry types would
                // therefore be caught by this sample.
                auto* target = newFeatureType("vann");
                // The target's geometry types are not the operator's: they are shared.
                target->addSpatialType(&f.pointType);
                auto* op = new ZdiSpatialOperator(newFeatureType("veg"), ZsQuery::CROSS, target);
                // The source's geometry type is new, so one sample holds both cases: an own type
                // on the source side and a shared one on the target side.
                op->getSource()->addSpatialType(new ZdiCurveSegmentType("linje", "", false));
                return QueryModel(op);
            },
            [](ZdiQueryBase& m) { as<ZdiSpatialOperator>(m).setTarget(nullptr); },
            "visit_ZdiSpatialOperator"),
        SAMPLE(
            ZdiQueryValue, [] { return QueryModel(newValue("navn", "Bergen")); },
            [](ZdiQueryBase& m) {
                as<ZdiQueryValue>(m).setAttribute(
                    new ZdiStringAttribute("annet", &fixture().stringType, "Bergen"));
            },
            "visit_ZdiQueryValue"),
        SAMPLE(
            ZdiQueryShape,
            [] {
                // The change swaps the rectangle for a plain position, so the operand ends up with
                // a shape of another class and not just other coordinates.
                return QueryModel(new ZdiQueryShape(new ZdiRectangle(
                    new ZdiPosition2D(1, 2), nullptr, new ZdiPosition2D(3, 4), nullptr)));
            },
            [](ZdiQueryBase& m) { as<ZdiQueryShape>(m).setShape(new ZdiPosition2D(1, 2)); },
            "visit_ZdiQueryShape"),
        SAMPLE(
            ZdiQueryAttributeType, [] { return QueryModel(newQueryAttributeType()); },
            [](ZdiQueryBase& m) { as<ZdiQueryAttributeType>(m).setAttributeType(nullptr); },
            "visit_ZdiQueryAttributeType"),
        SAMPLE(
            ZdiQueryPersistentID, [] { return QueryModel(new ZdiQueryPersistentID(-42)); },
            [](ZdiQueryBase& m) { as<ZdiQueryPersistentID>(m).setValue(42); },
            "visit_ZdiQueryPersistentID"),
        SAMPLE(
            ZdiQueryPersistentIDs,
            [] {
                return QueryModel(new ZdiQueryPersistentIDs(std::vector<std::int64_t>{1, 2, 3}));
            },
            [](ZdiQueryBase& m) {
                // The new list is a prefix of the old one, 1, 2 against 1, 2, 3, so a comparison
                // that stopped at the end of the shorter list would miss the change.
                as<ZdiQueryPersistentIDs>(m).setValues({1, 2});
            },
            "visit_ZdiQueryPersistentIDs"),
        SAMPLE(
            ZdiQueryUUIDs,
            [] {
                return QueryModel(new ZdiQueryUUIDs({"0f8fad5b-d9cb-469f-a165-70867728950e",
                                                     "7c9e6679-7425-40de-944b-e07fc1f90ae7"}));
            },
            [](ZdiQueryBase& m) { as<ZdiQueryUUIDs>(m).setStringValues("x"); },
            "visit_ZdiQueryUUIDs"),

        // Conflicts
        SAMPLE(
            ZdiConflict,
            [&f] {
                // Passes all six arguments, including the identifier string that the conflicts
                // from newConflictSet leave out.
                return QueryModel(
                    new ZdiConflict("Error 12: no such feature", 2, 12, 4711,
                                    "{0F8FAD5B-D9CB-469F-A165-70867728950E}",
                                    new ZdiStringAttribute("navn", &f.stringType, "x")));
            },
            [](ZdiQueryBase& m) { as<ZdiConflict>(m).setAttribute(nullptr); }, "visit_ZdiConflict"),
        SAMPLE(
            ZdiConflictSet, [] { return QueryModel(newConflictSet()); },
            [](ZdiQueryBase& m) { as<ZdiConflictSet>(m).removeConflict(0); },
            "visit_ZdiConflictSet"),

        // Requests
        SAMPLE(
            ZdiGeodataRequest,
            [] { return QueryModel(new ZdiGeodataRequest(true, newFilledQuery())); },
            [](ZdiQueryBase& m) { as<ZdiGeodataRequest>(m).setQuery(nullptr); },
            "visit_ZdiGeodataRequest"),
        SAMPLE(
            ZdiCachedBinaryDataRequest,
            [] { return QueryModel(new ZdiCachedBinaryDataRequest(false, newFilledQuery())); },
            [](ZdiQueryBase& m) { as<ZdiGeodataRequest>(m).setQuery(new ZdiQuery); },
            "visit_ZdiGeodataRequest"),
        SAMPLE(
            ZdiTypeRegistryRequest,
            [] { return QueryModel(new ZdiTypeRegistryRequest("SOSI", 45)); },
            [](ZdiQueryBase& m) { as<ZdiTypeRegistryRequest>(m).setVersion(-1); },
            "visit_ZdiTypeRegistryRequest"),
        SAMPLE(
            ZdiShapeRequest, [] { return QueryModel(new ZdiShapeRequest(newFilledQuery())); },
            [](ZdiQueryBase& m) { as<ZdiShapeRequest>(m).setQuery(new ZdiQuery); },
            "visit_ZdiShapeRequest"),
        SAMPLE(
            ZdiAttributeRequest,
            [] { return QueryModel(new ZdiAttributeRequest(newFilledQuery())); },
            [](ZdiQueryBase& m) { as<ZdiAttributeRequest>(m).setQuery(nullptr); },
            "visit_ZdiAttributeRequest"),
        SAMPLE(
            ZdiNotificationRequest,
            [&f] { return QueryModel(new ZdiNotificationRequest(&f.idA, &f.featureEvent)); },
            [&f](ZdiQueryBase& m) { as<ZdiNotificationRequest>(m).setNotificationID(&f.idB); },
            "visit_ZdiNotificationRequest"),
        SAMPLE(
            ZdiNotificationID, [] { return QueryModel(new ZdiNotificationID(99)); },
            [](ZdiQueryBase& m) { as<ZdiNotificationID>(m).setId(98); }, "visit_ZdiNotificationID"),

        // Results
        SAMPLE(
            ZdiGeodataResult,
            [&f] { return QueryModel(new ZdiGeodataResult(newConflictSet(), &f.setA)); },
            [&f](ZdiQueryBase& m) { as<ZdiGeodataResult>(m).setGeodataSet(&f.setB); },
            "visit_ZdiGeodataResult"),
        SAMPLE(
            ZdiTypeRegistryResult,
            [&f] { return QueryModel(new ZdiTypeRegistryResult(newConflictSet(), &f.registryA)); },
            [&f](ZdiQueryBase& m) { as<ZdiTypeRegistryResult>(m).setTypeRegistry(&f.registryB); },
            "visit_ZdiTypeRegistryResult"),
        SAMPLE(
            ZdiErrorResult,
            [] { return QueryModel(new ZdiErrorResult(newConflictSet(), "Error 3: no logon")); },
            [](ZdiQueryBase& m) { as<ZdiErrorResult>(m).setErrorMsg("Error 4"); },
            "visit_ZdiErrorResult"),
        SAMPLE(
            ZdiCachedBinaryDataResult,
            [] {
                // Portion size and last persistent id are set below while the unlock key stays
                // unset, so the sample has optional values in both states. The change has to touch
                // the conflict set: comparison of this class looks at nothing else, and other
                // features or sizes would leave it equal to its clone.
                auto* result = new ZdiCachedBinaryDataResult(newConflictSet(), {"a", "b"});
                result->setPortionSize(500);
                result->setLastPersistentId(77);
                return QueryModel(result);
            },
            [](ZdiQueryBase& m) { as<ZdiResult>(m).setConflictSet(nullptr); }, "visit_ZdiResult"),

        // Notification events
        SAMPLE(
            ZdiNotificationEvent, [] { return QueryModel(new ZdiNotificationEvent); }, noChange,
            "visit_ZdiNotificationEvent"),
        SAMPLE(
            ZdiAOIUpdateEvent, [&f] { return QueryModel(new ZdiAOIUpdateEvent(&f.aoiA)); },
            [&f](ZdiQueryBase& m) { as<ZdiAOIUpdateEvent>(m).setAOI(&f.aoiB); },
            "visit_ZdiAOIUpdateEvent"),
        SAMPLE(
            ZdiFeatureUpdateEvent, [] { return QueryModel(new ZdiFeatureUpdateEvent); }, noChange,
            "visit_ZdiFeatureUpdateEvent"),
        SAMPLE(
            ZdiTypeRegistryUpdateEvent, [] { return QueryModel(new ZdiTypeRegistryUpdateEvent); },
            noChange, "visit_ZdiTypeRegistryUpdateEvent"),
        SAMPLE(
            ZdiSpatialAreaUpdateEvent,
            [&f] { return QueryModel(new ZdiSpatialAreaUpdateEvent(&f.rectA)); },
            [&f](ZdiQueryBase& m) { as<ZdiSpatialAreaUpdateEvent>(m).setRectangle(&f.rectB); },
            "visit_ZdiSpatialAreaUpdateEvent"),
    };
}

#undef SAMPLE

// Identities

void adoptPersistent(const ZdiPersistentObject* from, ZdiPersistentObject* to)
{
    // Either side may be missing, which lets callers pass on child pointers without testing them
    // first.
    if (from != nullptr && to != nullptr)
        copy_persistentid_and_uuid(*from, *to);
}

// Expects two trees of the same shape, as a type and its clone have: where from is a list or a
// struct, to must be one as well, because the result of the cast is used directly. For the type
// made by newStructType it copies four identities: the struct, the string member, the list and the
// list's integer element.
void adoptAttributeType(const ZdiAttributeType* from, ZdiAttributeType* to)
{
    // If both sides refer to one shared type, its identity already matches and there is nothing to
    // descend into.
    if (from == nullptr || to == nullptr || from == to)
        return;
    adoptPersistent(from, to);
    if (auto* list = dynamic_cast<const ZdiListAttributeType*>(from)) {
        adoptAttributeType(list->getAttributeType(),
                           dynamic_cast<ZdiListAttributeType*>(to)->getAttributeType());
    } else if (auto* record = dynamic_cast<const ZdiStructAttributeType*>(from)) {
        auto* target = dynamic_cast<ZdiStructAttributeType*>(to);
        // Members pair by position, and the loop ends with the shorter list, so neither side is
        // read past its end.
        for (int i = 0; i < record->numAttributeTypes() && i < target->numAttributeTypes(); ++i)
            adoptAttributeType(record->getAttributeType(i), target->getAttributeType(i));
    }
}

// Covers the feature type and its geometry types, paired by position. It does not follow the super
// type.
void adoptFeatureType(const ZdiFeatureType* from, ZdiFeatureType* to)
{
    if (from == nullptr || to == nullptr)
        return;
    adoptPersistent(from, to);
    for (int i = 0; i < from->numSpatialTypes() && i < to->numSpatialTypes(); ++i)
        adoptPersistent(from->getSpatialType(i), to->getSpatialType(i));
}

// Predicates get no identity themselves; the walk only looks for the feature and attribute types
// below them. In the clause from newWhere it goes through the OR to the first comparison and on to
// the feature type veg, its curve type and the four attribute types of the struct. The null
// operand of the second comparison ends at the check below. Both trees must have the same classes
// in the same places.
void adoptPredicate(const ZdiPredicate* from, ZdiPredicate* to)
{
    if (from == nullptr || to == nullptr)
        return;
    if (auto* e = dynamic_cast<const ZdiBooleanExpression*>(from)) {
        auto* t = dynamic_cast<ZdiBooleanExpression*>(to);
        adoptPredicate(e->getFirst(), t->getFirst());
        adoptPredicate(e->getSecond(), t->getSecond());
    } else if (auto* c = dynamic_cast<const ZdiComparison*>(from)) {
        auto* t = dynamic_cast<ZdiComparison*>(to);
        adoptPredicate(c->getValue1(), t->getValue1());
        adoptPredicate(c->getValue2(), t->getValue2());
    } else if (auto* a = dynamic_cast<const ZdiAccessor*>(from)) {
        // Both special cases below sit inside this branch because spatial operators and attribute
        // type operands are accessors too. They need their source handled like any accessor and
        // then one more part of their own.
        auto* t = dynamic_cast<ZdiAccessor*>(to);
        adoptFeatureType(a->getSource(), t->getSource());
        // Only the target's own identity is copied. Its geometry types are shared objects that do
        // not belong to the operator, so they are left alone.
        if (auto* s = dynamic_cast<const ZdiSpatialOperator*>(from))
            adoptPersistent(s->getTarget(), dynamic_cast<ZdiSpatialOperator*>(to)->getTarget());
        if (auto* q = dynamic_cast<const ZdiQueryAttributeType*>(from))
            adoptAttributeType(q->getAttributeType(),
                               dynamic_cast<ZdiQueryAttributeType*>(to)->getAttributeType());
    }
}

// Extents and the user reference system are not visited: they compare by their numbers, so a copy
// already matches. Spatials and meta objects pair by index, which relies on the clone keeping
// their order.
void adoptQuery(const ZdiQuery* from, ZdiQuery* to)
{
    if (from == nullptr || to == nullptr)
        return;
    for (int i = 0; i < from->numSpatials() && i < to->numSpatials(); ++i)
        adoptPersistent(from->getSpatial(i), to->getSpatial(i));
    for (int i = 0; i < from->numMetaObjects() && i < to->numMetaObjects(); ++i)
        adoptPersistent(from->getMetaObject(i), to->getMetaObject(i));
    adoptPredicate(from->getWhere(), to->getWhere());
}

} // namespace

// Every call returns the same vector, so references to rows and pointers from querySampleFor stay
// valid until the end of the program.
const std::vector<QuerySample>& querySamples()
{
    static const std::vector<QuerySample> all = makeSamples();
    return all;
}

// Returns null if no row has the code. The pointer leads into the static table and must not be
// deleted by the caller.
const QuerySample* querySampleFor(std::int64_t code)
{
    for (const QuerySample& s : querySamples()) {
        if (s.code == code)
            return &s;
    }
    return nullptr;
}

// Picks the walk by the class of from; to must be of the same class. The ZdiGeodataRequest branch
// also serves ZdiCachedBinaryDataRequest, which derives from it. For objects that fit none of the
// branches, such as results, conflicts and events, nothing is changed.
void adoptQueryIdentities(const ZdiQueryBase& from, ZdiQueryBase& to)
{
    if (auto* q = dynamic_cast<const ZdiQuery*>(&from))
        adoptQuery(q, dynamic_cast<ZdiQuery*>(&to));
    else if (auto* p = dynamic_cast<const ZdiPredicate*>(&from))
        adoptPredicate(p, dynamic_cast<ZdiPredicate*>(&to));
    else if (auto* r = dynamic_cast<const ZdiGeodataRequest*>(&from))
        adoptQuery(r->getQuery(), dynamic_cast<ZdiGeodataRequest&>(to).getQuery());
    else if (auto* s = dynamic_cast<const ZdiShapeRequest*>(&from))
        adoptQuery(s->getQuery(), dynamic_cast<ZdiShapeRequest&>(to).getQuery());
    else if (auto* a = dynamic_cast<const ZdiAttributeRequest*>(&from))
        adoptQuery(a->getQuery(), dynamic_cast<ZdiAttributeRequest&>(to).getQuery());
}

// The address of a fixture member: it may be shared freely but never deleted.
ZdiStringAttributeType* sharedStringType()
{
    return &fixture().stringType;
}

// Each type gets the same super type, the fixture's houseType, which has to outlive it. The type
// itself is new at every call, so two calls with one name give two separate objects.
ZdiFeatureType* newFeatureType(const char* name)
{
    auto* type = new ZdiFeatureType(name, "", false, 1);
    type->setSuperType(&fixture().houseType);
    return type;
}

// Fills every kind of content a query can hold here, so a copy, comparison or change that forgets
// one of them has something to trip over.
ZdiQuery* newFilledQuery()
{
    auto* query = new ZdiQuery(newWhere(), new ZdiUserReferenceSystem(25833));
    // The conversion to unsigned wraps modulo 2^32, so -9003 is stored as 4294958293. That gives
    // one extent code above the signed 32-bit range next to the small code 5.
    query->addExtent(static_cast<std::uint32_t>(-9003));
    query->addExtent(5);
    query->addSpatial(newPoint(1, 2));
    query->addSpatial(newPoint(3, 4));
    // The feature is new, but its type is the shared houseType.
    query->addMetaObject(new ZdiFeature(&fixture().houseType));
    return query;
}
