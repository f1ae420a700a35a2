/*
 * Supplies the class table and the sample objects that drive the action model tests. The golden
 * table states the expected code and name of each concrete class, while a sample pairs a class
 * with a function that makes a fresh object, one that changes it, and the visit its accept should
 * record. What the samples refer to without owning comes from one static Fixture, so clones can
 * point at the same features, types and geodata sets. Tests look samples up by class code, and
 * call adoptActionIdentities on a source and its clone before comparing their content.
 */
#include "ActionSamples.h"

#include "ZdiActionSequence.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiQuery.h"
#include "ZdiSelectionSet.h"
#include "ZdiServerAction.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialObjectType.h"

// Golden table

const std::vector<ActionGoldenClass>& actionGoldenClasses()
{
    // The codes are written out here, whereas the samples take theirs from Class::classCode. A
    // class code changed by mistake therefore no longer agrees with this table and the tests
    // notice it. A new concrete class needs a row here and a sample below.
    static const std::vector<ActionGoldenClass> table = {
        {"ZdiActionSequence", 0x36F10D990304, "ActionSequence"},
        {"ZdiCompositeSelectionSet", 0x36F8A07E0013, "CompositeSelectionSet"},
        {"ZdiCreate", 0x36F10D99027B, "Create"},
        {"ZdiCreateType", 0x3B1FA33F00FA, "CreateType"},
        {"ZdiErase", 0x36F10D990297, "Erase"},
        {"ZdiEraseNotification", 0x3B0A7BC50267, "EraseNotification"},
        {"ZdiEraseType", 0x3B1FA335024A, "EraseType"},
        {"ZdiExecuteAction", 0x3B0A7C03019E, "ExecuteAction"},
        {"ZdiFeatureAction", 0x36F10D9902DC, "FeatureAction"},
        {"ZdiFeatureSet", 0x36F10D9902BF, "FeatureSet"},
        {"ZdiInsertArchiveLogAction", 0x36F10D99030F, "InsertArchiveLogAction"},
        {"ZdiLock", 0x39DF14C501E8, "Lock"},
        {"ZdiModify", 0x36F10D9902D2, "Modify"},
        {"ZdiModifyAction", 0x36F10D99030E, "ModifyAction"},
        {"ZdiQuerySet", 0x36F10D9902AC, "QuerySet"},
        {"ZdiReindex", 0x39E2EF5703B4, "Reindex"},
        {"ZdiReplace", 0x36F10D9902DF, "Replace"},
        {"ZdiReplaceArchiveHeading", 0x3A12580103C7, "ReplaceArchiveHeading"},
        {"ZdiReplaceType", 0x3B1FA349019F, "ReplaceType"},
        {"ZdiSelectionSet", 0x36F10D9902AA, "SelectionSet"},
        {"ZdiServerState", 0x39ACE9BB009B, "ServerState"},
        {"ZdiSetAction", 0x36F10D990278, "SetAction"},
        {"ZdiUnlock", 0x39DF14C501D8, "Unlock"},
    };
    return table;
}

// Objects that samples refer to without owning them. They live until the end of the
// program, longer than any sample.

namespace {

// Member order counts: the features point to the types, so the types are built before them and
// destroyed after them.
struct Fixture {
    ZdiFeatureType roadType{"veg", "a road", false, 1};
    ZdiFeatureType riverType{"elv", "a river", false, 1};
    ZdiGeodataSet setA;
    ZdiGeodataSet setB;
    // Features 0 and 1 share the road type and feature 2 has the river type, so replacing feature
    // 0 by feature 2 changes both the object and its type.
    ZdiFeature features[3]{ZdiFeature(&roadType), ZdiFeature(&roadType), ZdiFeature(&riverType)};
    ZdiModifyAction modifyAction;
    ZdiFeatureSet memberFeatures;
    ZdiQuerySet memberQuery;
};

// Built on the first call, so it is ready whenever a sample needs it, whatever the order in which
// statics of different source files are initialised.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

// A cast to a reference throws std::bad_cast when the object is of another class, so a change
// function paired with the wrong sample fails loudly. A base class is accepted too: the
// ZdiReplaceArchiveHeading sample is changed through ZdiReplace.
template <class T> T& as(ZdiActionBase& object)
{
    return dynamic_cast<T&>(object);
}

// Takes over the new action and returns it in its owning ActionModel. Two different features go
// in, so that removing one still leaves a list to compare.
template <class T> ActionModel withFeatures(T* action)
{
    action->addFeature(feature(0));
    action->addFeature(feature(1));
    return ActionModel(action);
}

// The types are members of the Fixture, so the action must merely refer to them; deleting one
// would free memory that did not come from new.
template <class T> ActionModel withTypes(T* action)
{
    action->addType(&fixture().roadType);
    action->addType(&fixture().riverType);
    return ActionModel(action);
}

// The caller has to take the returned set over, as ZdiErase and ActionModel do.
ZdiFeatureSet* newFeatureSet()
{
    auto* set = new ZdiFeatureSet;
    set->addFeature(feature(0));
    set->addFeature(feature(2));
    return set;
}

ZdiQuerySet* newQuerySet()
{
    auto* query = new ZdiQuery(nullptr, new ZdiUserReferenceSystem(25833));
    // The cast wraps modulo 2 to the power 32: -9010 is passed as 4294958286.
    query->addExtent(static_cast<std::uint32_t>(-9010));
    return new ZdiQuerySet(query);
}

// Each call makes a new point, so two ZdiReindex samples never share their extremal.
ZdiSinglePoint* newPoint()
{
    return new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(600000, 6640000));
}

// Fills an ActionSample in the order name, code, make, change, visit. The macro is variadic
// because commas inside a lambda's brackets or braces, as in [a, &f], split macro arguments;
// __VA_ARGS__ puts them together again.
#define SAMPLE(Class, ...)                                                                         \
    ActionSample                                                                                   \
    {                                                                                              \
#Class, Class::classCode, __VA_ARGS__                                                      \
    }

std::vector<ActionSample> makeSamples()
{
    Fixture& f = fixture();
    // The lambdas run long after this function has returned, so they capture this local pointer by
    // value. Capturing f by reference is fine, as it names the static Fixture and not a local
    // object.
    ZdiGeodataSet* a = &f.setA;
    // An empty std::function tests as false, which tells the tests that there is no change to try.
    const std::function<void(ZdiActionBase&)> noChange;
    // Shows a difference only on a sample built with historic true, such as ZdiSetAction and
    // ZdiLock. ZdiCreateType starts with false and is changed by clearing its types instead.
    const auto unhistoric = [](ZdiActionBase& m) { as<ZdiAction>(m).setHistoric(false); };
    // Works for samples that start with set A or with none, since B is a different object from
    // both.
    const auto otherSet = [](ZdiActionBase& m) { as<ZdiAction>(m).setGeodataSet(geodataSetB()); };
    return {
        SAMPLE(
            ZdiActionSequence,
            [a] {
                // Four children of four classes, one of them with a selection set of its own, give
                // clone and equalConcrete a nested model to work through, while accept must still
                // record the sequence's visit alone.
                auto* sequence = new ZdiActionSequence(a);
                auto* create = new ZdiCreate(true, a);
                create->addFeature(feature(0));
                sequence->addAction(create);
                sequence->addAction(new ZdiErase(true, a, newFeatureSet()));
                sequence->addAction(new ZdiUnlock(false, a, 4711));
                sequence->addAction(new ZdiExecuteAction(true, a, "Commit"));
                return ActionModel(sequence);
            },
            [](ZdiActionBase& m) { as<ZdiActionSequence>(m).removeAction(0); },
            "visit_ZdiActionSequence"),

        // Actions over sets of objects
        SAMPLE(
            ZdiSetAction, [a] { return ActionModel(new ZdiSetAction(true, a)); }, unhistoric,
            "visit_ZdiSetAction"),
        SAMPLE(
            ZdiCreate, [a] { return withFeatures(new ZdiCreate(true, a)); },
            [](ZdiActionBase& m) { as<ZdiCreate>(m).removeFeature(1); }, "visit_ZdiCreate"),
        SAMPLE(
            ZdiErase, [a] { return ActionModel(new ZdiErase(true, a, newFeatureSet())); },
            [](ZdiActionBase& m) { as<ZdiErase>(m).setSelectionSet(newQuerySet()); },
            "visit_ZdiErase"),
        SAMPLE(
            ZdiEraseNotification,
            [a] { return ActionModel(new ZdiEraseNotification(true, a, 77)); },
            [](ZdiActionBase& m) { as<ZdiEraseNotification>(m).setId(78); },
            "visit_ZdiEraseNotification"),
        SAMPLE(
            ZdiCreateType, [a] { return withTypes(new ZdiCreateType(false, a)); },
            [](ZdiActionBase& m) { as<ZdiCreateType>(m).clearTypes(); }, "visit_ZdiCreateType"),
        SAMPLE(
            ZdiEraseType, [a] { return withTypes(new ZdiEraseType(true, a)); },
            [](ZdiActionBase& m) { as<ZdiEraseType>(m).removeType(0); }, "visit_ZdiEraseType"),

        // Actions on features
        SAMPLE(
            ZdiFeatureAction, [a] { return ActionModel(new ZdiFeatureAction(true, a)); }, otherSet,
            "visit_ZdiFeatureAction"),
        SAMPLE(
            ZdiReplace, [a] { return withFeatures(new ZdiReplace(true, a)); },
            [](ZdiActionBase& m) { as<ZdiReplace>(m).clearFeatures(); }, "visit_ZdiReplace"),
        SAMPLE(
            ZdiReplaceArchiveHeading,
            [a] { return withFeatures(new ZdiReplaceArchiveHeading(true, a)); },
            [](ZdiActionBase& m) { as<ZdiReplace>(m).setFeature(0, feature(2)); },
            "visit_ZdiReplaceArchiveHeading"),
        SAMPLE(
            ZdiReplaceType, [a] { return withTypes(new ZdiReplaceType(true, a)); },
            [](ZdiActionBase& m) { as<ZdiReplaceType>(m).removeType(1); }, "visit_ZdiReplaceType"),
        SAMPLE(
            ZdiModify,
            [a, &f] { return ActionModel(new ZdiModify(true, a, newQuerySet(), &f.modifyAction)); },
            [](ZdiActionBase& m) { as<ZdiModify>(m).setSelectionSet(nullptr); }, "visit_ZdiModify"),
        SAMPLE(
            ZdiReindex, [a] { return ActionModel(new ZdiReindex(true, a, 2.5, 3, newPoint())); },
            [](ZdiActionBase& m) { as<ZdiReindex>(m).setExtremal(nullptr); }, "visit_ZdiReindex"),
        SAMPLE(
            ZdiUnlock, [a] { return ActionModel(new ZdiUnlock(true, a, 1234)); },
            [](ZdiActionBase& m) { as<ZdiUnlock>(m).setUnlockKey(1235); }, "visit_ZdiUnlock"),
        SAMPLE(
            ZdiLock, [a] { return ActionModel(new ZdiLock(true, a)); }, unhistoric,
            "visit_ZdiFeatureAction"),

        // Actions addressed to the server
        SAMPLE(
            ZdiExecuteAction, [a] { return ActionModel(new ZdiExecuteAction(true, a, "Commit")); },
            [](ZdiActionBase& m) { as<ZdiExecuteAction>(m).setCommand("Rollback"); },
            "visit_ZdiExecuteAction"),
        SAMPLE(
            ZdiServerState, [a] { return ActionModel(new ZdiServerState(true, a, 2, 1000)); },
            [](ZdiActionBase& m) { as<ZdiServerState>(m).setTime(1001); }, "visit_ZdiServerState"),
        SAMPLE(
            ZdiInsertArchiveLogAction,
            [] {
                // The box is gone when the lambda returns, so the action must not keep a pointer
                // or reference to it.
                ZdiRectangle box(new ZdiPosition2D(0, 0), nullptr, new ZdiPosition2D(5, 5),
                                 nullptr);
                return ActionModel(
                    new ZdiInsertArchiveLogAction("ola", "ajour", "Asker", "", 1, 2, 3, box));
            },
            otherSet, "visit_ZdiAction"),
        SAMPLE(
            ZdiModifyAction, [] { return ActionModel(new ZdiModifyAction); }, noChange,
            "visit_ZdiModifyAction"),

        // Selection sets
        SAMPLE(
            ZdiSelectionSet, [] { return ActionModel(new ZdiSelectionSet); }, noChange,
            "visit_ZdiSelectionSet"),
        SAMPLE(
            ZdiFeatureSet, [] { return ActionModel(newFeatureSet()); },
            [](ZdiActionBase& m) { as<ZdiFeatureSet>(m).removeFeature(0); }, "visit_ZdiFeatureSet"),
        SAMPLE(
            ZdiQuerySet, [] { return ActionModel(newQuerySet()); },
            [](ZdiActionBase& m) { as<ZdiQuerySet>(m).setQuery(nullptr); }, "visit_ZdiQuerySet"),
        SAMPLE(
            ZdiCompositeSelectionSet,
            [&f] {
                auto* set = new ZdiCompositeSelectionSet;
                // Both members belong to the Fixture and are not on the heap, so this sample also
                // depends on the composite set leaving its members undeleted.
                set->addSelectionSet(&f.memberFeatures);
                set->addSelectionSet(&f.memberQuery);
                return ActionModel(set);
            },
            [](ZdiActionBase& m) { as<ZdiCompositeSelectionSet>(m).removeSelectionSet(1); },
            "visit_ZdiCompositeSelectionSet"),
    };
}

#undef SAMPLE

} // namespace

const std::vector<ActionSample>& actionSamples()
{
    // The list is built once and not changed afterwards, so pointers to its elements stay valid
    // until the program ends.
    static const std::vector<ActionSample> all = makeSamples();
    return all;
}

// Searches from the front and returns null for a code without a sample; callers must test the
// result.
const ActionSample* actionSampleFor(std::int64_t code)
{
    for (const ActionSample& s : actionSamples()) {
        if (s.code == code)
            return &s;
    }
    return nullptr;
}

// Gives the extremal of a cloned ZdiReindex the persistent id and uuid of the source's, so that a
// comparison is not decided by identity. For other classes the casts give null and nothing
// happens.
void adoptActionIdentities(const ZdiActionBase& from, ZdiActionBase& to)
{
    auto* source = dynamic_cast<const ZdiReindex*>(&from);
    auto* target = dynamic_cast<ZdiReindex*>(&to);
    // Either extremal may be missing, for example after setExtremal(nullptr); there is then no
    // identity to carry over.
    if (source && target && source->getExtremal() && target->getExtremal())
        copy_persistentid_and_uuid(*source->getExtremal(), *target->getExtremal());
}

ZdiGeodataSet* geodataSetA()
{
    return &fixture().setA;
}

ZdiGeodataSet* geodataSetB()
{
    return &fixture().setB;
}

// The index must be 0, 1 or 2, as the array has three elements and the index is not checked. The
// same index gives the same object on each call.
ZdiFeature* feature(int i)
{
    return &fixture().features[i];
}
