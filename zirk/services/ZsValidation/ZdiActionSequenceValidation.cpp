/*
 * Validation runs in two stages that report into the caller's conflict set. The first classifies
 * each action and tests it against all earlier ones; the second runs only if the first found
 * nothing, because it dereferences the actions without null checks. It settles the geodata set and
 * its lock key, gathers the features of the create, replace and erase actions, and compares them
 * with the set before checking identifiers and keys. Structural errors end the second stage at
 * once, whereas errors on single features are collected so that one run reports them all. The
 * public class at the end forwards to an implementation object that it owns.
 */
#include "ZdiActionSequenceValidation.h"

#include <array>
#include <map>

#include "ZdiAction.h"
#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSelectionSet.h"
#include "ZdiServerAction.h"
#include "ZdiSetAction.h"
#include "ZdiSurface.h"

namespace {

// The values index both kindNames and the checker's table, so the order here and there must agree.
// Other stays last because it has no entry in either one.
enum ActionKind : int {
    Create,
    Replace,
    Erase,
    CreateType,
    ReplaceType,
    EraseType,
    Commit,
    Rollback,
    Lock,
    Unlock,
    Execute,
    Other,
};

const char* const kindNames[] = {"Create", "Replace", "Erase",        "CreateType",
                                 "ReplaceType", "EraseType", "Commit", "Rollback",
                                 "Unknown type", "Unlock", "Execute"};

// Maps the runtime class code to a kind. Commit and Rollback have no class of their own here: they
// are execute actions told apart by an exact, case-sensitive command text, and any other command
// counts as Execute.
ActionKind kindOf(const ZdiAction* action)
{
    const std::int64_t code = action->type_code();
    if (code == ZdiCreate::classCode)
        return Create;
    if (code == ZdiReplace::classCode)
        return Replace;
    if (code == ZdiErase::classCode)
        return Erase;
    if (code == ZdiCreateType::classCode)
        return CreateType;
    if (code == ZdiReplaceType::classCode)
        return ReplaceType;
    if (code == ZdiEraseType::classCode)
        return EraseType;
    if (code == ZdiLock::classCode)
        return Lock;
    if (code == ZdiUnlock::classCode)
        return Unlock;
    if (code == ZdiExecuteAction::classCode) {
        // The matching class code is what makes this static_cast valid.
        const std::string command = static_cast<const ZdiExecuteAction*>(action)->getCommand();
        if (command == "Commit")
            return Commit;
        if (command == "Rollback")
            return Rollback;
        return Execute;
    }
    return Other;
}

// allowed[new][earlier]: the same table for every sequence.
class ActionCombinationChecker {
public:
    // Pairs not listed stay forbidden, including a kind after itself: Create may follow Create,
    // but Erase may not follow Erase. Rollback and Lock have no row, so they can follow nothing.
    // No row lists Commit or Rollback as earlier, so nothing can follow those two, and a Rollback
    // passes only when it stands alone.
    ActionCombinationChecker()
    {
        for (ActionKind k : {Create, Replace})
            allow(k, {Create, Replace, Erase});
        allow(Erase, {Create, Replace});
        allow(CreateType, {ReplaceType, EraseType});
        allow(ReplaceType, {CreateType, EraseType});
        allow(EraseType, {CreateType, ReplaceType});
        allow(Commit, {Create, Replace, Erase, CreateType, ReplaceType, EraseType, Lock, Unlock, Execute});
        allow(Unlock, {Unlock});
        allow(Execute, {Execute});
    }

    // Neither index may be Other, whose value 11 lies outside the 11 by 11 table;
    // ValidateActionCombinations filters it out first.
    bool allowed(ActionKind next, ActionKind earlier) const { return table[next][earlier]; }

private:
    void allow(ActionKind next, std::initializer_list<ActionKind> earlier)
    {
        for (ActionKind e : earlier)
            table[next][e] = true;
    }

    // The empty braces set every cell to false, which makes "forbidden" the default that allow()
    // lifts.
    std::array<std::array<bool, 11>, 11> table{};
};

void add(ZdiConflictSet* conflicts, std::string text)
{
    conflicts->addConflict(new ZdiConflict(std::move(text), 22, 0));
}

// Besides the text, the conflict carries the feature's identifiers, so a receiver can find the
// feature without parsing the message.
void addWithId(ZdiConflictSet* conflicts, std::string text, const ZdiFeature* feature)
{
    conflicts->addConflict(new ZdiConflict(std::move(text), 22, 0, feature->getPersistentID(),
                                           feature->getUUID(), nullptr));
}

std::string ids(const ZdiFeature* feature)
{
    return "PersistentID: " + std::to_string(feature->getPersistentID()) +
           " UUID: " + feature->getUUIDAsString();
}

} // namespace

ZdiActionSequenceValidationImpl::~ZdiActionSequenceValidationImpl() = default;

bool ZdiActionSequenceValidationImpl::validate(const ZdiActionSequence* sequence,
                                               ZdiConflictSet* conflicts) const
{
    // Without a conflict set there is nowhere to report, so this failure is visible in the return
    // value alone.
    if (conflicts == nullptr)
        return false;
    if (sequence == nullptr) {
        add(conflicts, "Error 1128: ActionSequence was nullptr");
        return false;
    }
    if (sequence->numActions() == 0) {
        add(conflicts, "Error 1129: Empty ActionSequence");
        return false;
    }
    // Success here guarantees that each action is non-null and of a known kind, which
    // ValidateDataActions relies on.
    if (!ValidateActionCombinations(sequence, conflicts))
        return false;
    return ValidateDataActions(sequence, conflicts);
}

// Compares each action with all the earlier ones, not just its neighbour, so one action can yield
// several conflicts. Three Erase actions give three: one for the second and two for the third.
bool ZdiActionSequenceValidationImpl::ValidateActionCombinations(const ZdiActionSequence* sequence,
                                                                 ZdiConflictSet* conflicts) const
{
    const ActionCombinationChecker checker;
    std::vector<ActionKind> seen;
    bool result = true;
    for (int i = 0; i < sequence->numActions(); ++i) {
        const ZdiAction* action = sequence->getAction(static_cast<std::uint32_t>(i));
        if (action == nullptr) {
            add(conflicts, "Error 1130: Action was nullptr");
            result = false;
            // Null and unknown actions are not added to seen, so they cause no follow-on
            // combination errors.
            continue;
        }
        const ActionKind kind = kindOf(action);
        if (kind == Other) {
            add(conflicts, "Error 1147: Cannot validate action of type: " + action->type_str());
            result = false;
            continue;
        }
        for (ActionKind earlier : seen) {
            if (checker.allowed(kind, earlier))
                continue;
            std::string text = "Error 1148: Illegal combination of actions. ";
            text += kindNames[kind];
            if (kind == earlier)
                text += " cannot be repeated.";
            else
                text += std::string(" cannot follow ") + kindNames[earlier] + ".";
            add(conflicts, text);
            result = false;
        }
        // An action is remembered even after an illegal combination, so later actions are still
        // compared with it.
        seen.push_back(kind);
    }
    return result;
}

// Works from general to particular. Up to and including the lock key, the first error returns,
// since the later checks need the geodata set and the key; after that, result gathers failures and
// the checks go on.
bool ZdiActionSequenceValidationImpl::ValidateDataActions(const ZdiActionSequence* sequence,
                                                          ZdiConflictSet* conflicts) const
{
    std::vector<ZdiAction*> data;
    bool replaceOrErase = false;
    for (int i = 0; i < sequence->numActions(); ++i) {
        ZdiAction* action = sequence->getAction(static_cast<std::uint32_t>(i));
        const std::int64_t code = action->type_code();
        if (code == ZdiCreate::classCode || code == ZdiReplace::classCode || code == ZdiErase::classCode) {
            data.push_back(action);
            // A sequence with creates alone needs no lock key, so the search for one further down
            // depends on this flag.
            replaceOrErase = replaceOrErase || code != ZdiCreate::classCode;
        }
    }
    // Sequences of other actions, such as a single Commit, pass without having a geodata set.
    if (data.empty())
        return true;
    ZdiGeodataSet* set = sequence->getGeodataSet();
    if (set == nullptr) {
        add(conflicts, "Error 1131: Geodataset missing on ActionSequence with Create, Replace and/or Erase.");
        return false;
    }
    // The set belongs to the sequence as a whole, so a data action that carries its own is
    // rejected.
    for (ZdiAction* action : data) {
        if (action->getGeodataSet() != nullptr) {
            add(conflicts, "Error 1132: Create, Replace and/or Erase action with geodataset found. "
                           "Geodataset should be pointed directly from the actionsequence");
            return false;
        }
    }

    // Stays 0 when there are only creates, when no key is required, or when the set has a
    // UserLockKey instead. CheckPersistentIDsAndUnlockKeys then reports any UnLockKey on a
    // replaced or erased feature, as a mismatch or as non-positive.
    std::int64_t unlockKey = 0;
    if (replaceOrErase) {
        std::vector<std::int64_t> keys;
        bool userKey = false;
        for (int m = 0; m < set->numMetaObjects(); ++m) {
            auto* meta = dynamic_cast<ZdiFeature*>(set->getMetaObject(static_cast<std::uint32_t>(m)));
            if (meta == nullptr)
                continue;
            for (int a = 0; a < meta->numAttributes(); ++a) {
                ZdiAttribute* attribute = meta->getAttribute(static_cast<std::uint32_t>(a));
                if (attribute == nullptr)
                    continue;
                const bool integer = attribute->type_code() == ZdiIntegerAttribute::classCode;
                // The type is part of the match: UnLockKey must be an integer attribute and
                // UserLockKey must not be. Zero and negative UnLockKeys are ignored, so a set with
                // nothing else counts as having no key. For UserLockKey, presence is enough and
                // its value is not read.
                if (integer && attribute->getName() == "UnLockKey") {
                    const std::int32_t value = static_cast<ZdiIntegerAttribute*>(attribute)->getValue();
                    if (value > 0)
                        keys.push_back(value);
                } else if (!integer && attribute->getName() == "UserLockKey") {
                    userKey = true;
                }
            }
        }
        // Exactly one source of the key is accepted. Attributes are counted rather than distinct
        // values, so two UnLockKeys that are both 7 still count as more than one.
        if (requireUnlockKey) {
            if (keys.empty() && !userKey) {
                add(conflicts,
                    "Error 1150: Geodataset on ActionSequence with replace or erase missing positive UnLockKey.");
                return false;
            }
            if (!keys.empty() && userKey) {
                add(conflicts, "Error 1151: More than one UnlockKey found in geodataset on actionsequence. "
                               "Found both UnLockKey and UserLockKey.");
                return false;
            }
            if (keys.size() >= 2) {
                std::string text = "Error 1151: More than one UnlockKey found in geodataset on "
                                   "actionsequence. All UnLockKeys found:";
                for (std::int64_t key : keys)
                    text += " '" + std::to_string(key) + "'";
                add(conflicts, text);
                return false;
            }
            if (keys.size() == 1)
                unlockKey = keys.front();
        }
    }

    bool result = true;
    // The set answers membership and the vector keeps the order of the geodata set. Iterating over
    // the set would follow pointer addresses and could change the order of conflicts between runs.
    // A feature listed twice is kept once without a conflict.
    std::set<ZdiFeature*> setFeatures;
    std::vector<ZdiFeature*> setOrder;
    for (int i = 0; i < set->numComposites(); ++i) {
        ZdiGeoObject* composite = set->getComposite(static_cast<std::uint32_t>(i));
        if (auto* feature = dynamic_cast<ZdiFeature*>(composite)) {
            if (setFeatures.insert(feature).second)
                setOrder.push_back(feature);
        } else {
            add(conflicts, "Error 1133: Found Composite which is not a ZdiFeature in geodataset");
            result = false;
        }
    }

    std::set<ZdiFeature*> actionFeatures;
    std::vector<ZdiFeature*> actionOrder;
    std::vector<ZdiFeature*> created;
    std::vector<ZdiFeature*> replaced;
    std::vector<ZdiFeature*> erased;
    // Shared by the three kinds of action. Because actionFeatures spans them all, a feature that
    // is both created and erased is caught as a repeat; it stays in the list where it was first
    // seen and is not checked again under the second action.
    auto take = [&](ZdiPersistentObject* member, const char* notFeature, std::vector<ZdiFeature*>& list) {
        auto* feature = dynamic_cast<ZdiFeature*>(member);
        if (feature == nullptr) {
            add(conflicts, notFeature);
            result = false;
            return;
        }
        if (TryInsert(feature, actionFeatures, conflicts)) {
            list.push_back(feature);
            actionOrder.push_back(feature);
        } else {
            result = false;
        }
    };
    for (ZdiAction* action : data) {
        const std::int64_t code = action->type_code();
        if (code == ZdiCreate::classCode) {
            auto* create = static_cast<ZdiCreate*>(action);
            for (int i = 0; i < create->numFeatures(); ++i)
                take(create->getFeature(static_cast<std::uint32_t>(i)),
                     "Error 1134: Found Composite which is not a ZdiFeature in create action", created);
        } else if (code == ZdiReplace::classCode) {
            auto* replace = static_cast<ZdiReplace*>(action);
            for (int i = 0; i < replace->numFeatures(); ++i)
                take(replace->getFeature(static_cast<std::uint32_t>(i)),
                     "Error 1135: Found Composite which is not a ZdiFeature in replace action", replaced);
        } else if (auto* selection = dynamic_cast<ZdiFeatureSet*>(static_cast<ZdiErase*>(action)->getSelectionSet())) {
            for (int i = 0; i < selection->numFeatures(); ++i)
                take(selection->getFeature(static_cast<std::uint32_t>(i)),
                     "Error 1136: Found Composite which is not a ZdiFeature in erase action", erased);
        }
    }

    for (ZdiFeature* feature : actionOrder) {
        // Membership goes by pointer, so a separate object with the same identifiers still counts
        // as missing.
        if (setFeatures.count(feature) == 0) {
            addWithId(conflicts, "Error 1137: Feature in action missing from geodataset. " + ids(feature),
                      feature);
            result = false;
        }
    }

    std::set<std::int64_t> seenIds;
    std::set<ZdiUuid> seenUuids;
    // Duplicates are sought only among features that an action uses; others in the set are passed
    // over. The first holder of an identifier is accepted and later ones are reported, so of two
    // features with PersistentID -1 the second gets the conflict.
    for (ZdiFeature* feature : setOrder) {
        if (actionFeatures.count(feature) == 0)
            continue;
        if (!seenIds.insert(feature->getPersistentID()).second) {
            addWithId(conflicts, "Error 1138: Feature with identical PersistentID already found. " + ids(feature),
                      feature);
            result = false;
        }
        // Empty UUIDs are exempt, since several features may lack one without being the same
        // feature.
        if (!is_empty_uuid(feature->getUUID()) && !seenUuids.insert(feature->getUUID()).second) {
            addWithId(conflicts, "Error 1139: Feature with identical UUID already found. " + ids(feature),
                      feature);
            result = false;
        }
    }

    // Each list is checked in its own statement, so a failure in one does not keep the others from
    // being reported.
    if (!CheckPersistentIDsAndUnlockKeys(created, "Create", unlockKey, conflicts))
        result = false;
    if (!CheckPersistentIDsAndUnlockKeys(replaced, "Replace", unlockKey, conflicts))
        result = false;
    if (!CheckPersistentIDsAndUnlockKeys(erased, "Erase", unlockKey, conflicts))
        result = false;
    return result;
}

// Leaves the set unchanged on a repeat, and the false return tells the caller not to list the
// feature again.
bool ZdiActionSequenceValidationImpl::TryInsert(ZdiFeature* feature, std::set<ZdiFeature*>& features,
                                                ZdiConflictSet* conflicts) const
{
    if (features.insert(feature).second)
        return true;
    add(conflicts, "Error 1146: Feature already found in actionsequence. " + ids(feature));
    return false;
}

// The action text selects the rules as well as filling the messages: exactly "Create" demands a
// negative PersistentID and no lock key, and any other value gets the rules for existing features.
bool ZdiActionSequenceValidationImpl::CheckPersistentIDsAndUnlockKeys(
    const std::vector<ZdiFeature*>& features, const std::string& action, const std::int64_t& unlockKey,
    ZdiConflictSet* conflicts) const
{
    bool result = true;
    for (ZdiFeature* feature : features) {
        const std::int64_t id = feature->getPersistentID();
        ZdiIntegerAttribute* key = GetUnlockKeyAttribute(feature);
        if (action == "Create") {
            if (id >= 0) {
                addWithId(conflicts, "Error 1140: Feature in Create with non negative PersistentID. " + ids(feature),
                          feature);
                result = false;
            }
            if (key != nullptr) {
                addWithId(conflicts, "Error 1141: Feature in Create has UnLockKey. " + ids(feature) +
                                         " UnLockKey: " + std::to_string(key->getValue()),
                          feature);
                result = false;
            }
            if (!CheckSpatialPersistentIDsOnCreateFeature(feature, conflicts))
                result = false;
            // The rules below are for features that already exist, so a created one must not reach
            // them.
            continue;
        }
        // A UUID can stand in for the PersistentID: id 0 is accepted with a UUID and reported
        // without one.
        if (id < 1 && has_empty_uuid(*feature)) {
            addWithId(conflicts, "Error 1142: Feature in " + action + " with non positive PersistentID. " +
                                     ids(feature),
                      feature);
            result = false;
        }
        // A key on the feature itself is optional; if present, it must equal the key of the set.
        if (key == nullptr)
            continue;
        const std::int64_t value = key->getValue();
        // This test and the next are independent. With a set key of 7, a feature key of 0 gives
        // two conflicts, one for the mismatch and one for not being positive.
        if (value != unlockKey) {
            addWithId(conflicts, "Error 1143: More than one UnlockKey found in actionsequence. First UnlockKey: " +
                                     std::to_string(unlockKey) + " Found UnlockKey: " + std::to_string(value) +
                                     " for " + ids(feature),
                      feature);
            result = false;
        }
        if (value < 1) {
            addWithId(conflicts, "Error 1144: Feature in " + action + " with non positive UnlockKey: " +
                                     std::to_string(id) + " UUID: " + feature->getUUIDAsString() +
                                     " UnlockKey: " + std::to_string(value),
                      feature);
            result = false;
        }
    }
    return result;
}

// Applies the negative-identifier rule to the geometry of a new feature. Each offending object
// gets its own conflict, attached to the feature that holds it.
bool ZdiActionSequenceValidationImpl::CheckSpatialPersistentIDsOnCreateFeature(
    ZdiFeature* feature, ZdiConflictSet* conflicts) const
{
    bool result = true;
    auto check = [&](const ZdiPersistentObject* object) {
        // Zero is reported along with positive values, as only a negative PersistentID passes. The
        // null test lets callers hand over absent parts, such as a missing exterior, unchecked.
        if (object == nullptr || object->getPersistentID() < 0)
            return;
        addWithId(conflicts, "Error 1153: Geometry on feature in Create has positive PersistentID: " +
                                 object->type_str() + " PersistentID: " +
                                 std::to_string(object->getPersistentID()) + " Feature: " +
                                 std::to_string(feature->getPersistentID()) + " UUID: " +
                                 feature->getUUIDAsString(),
                  feature);
        result = false;
    };
    for (int i = 0; i < feature->numSpatials(); ++i) {
        ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(i));
        check(spatial);
        // The boundaries of a complex surface carry their own PersistentIDs, so testing the
        // surface alone would miss them.
        if (auto* surface = dynamic_cast<ZdiComplexSurface*>(spatial)) {
            check(surface->getExterior());
            for (int h = 0; h < surface->numInteriors(); ++h)
                check(surface->getInterior(static_cast<std::uint32_t>(h)));
        }
    }
    return result;
}

// Returns the first match in metadata order, or null if there is none. Unlike the scan of the
// geodata set, it also returns keys of zero or less, so that the caller can report them.
ZdiIntegerAttribute* ZdiActionSequenceValidationImpl::GetUnlockKeyAttribute(ZdiSpatialObject* object)
{
    if (object == nullptr)
        return nullptr;
    for (int m = 0; m < object->numMetaObjects(); ++m) {
        auto* meta = dynamic_cast<ZdiFeature*>(object->getMetaObject(static_cast<std::uint32_t>(m)));
        if (meta == nullptr)
            continue;
        for (int a = 0; a < meta->numAttributes(); ++a) {
            ZdiAttribute* attribute = meta->getAttribute(static_cast<std::uint32_t>(a));
            if (attribute != nullptr && attribute->type_code() == ZdiIntegerAttribute::classCode &&
                attribute->getName() == "UnLockKey")
                return static_cast<ZdiIntegerAttribute*>(attribute);
        }
    }
    return nullptr;
}

// Without an argument, a replace or erase needs a lock key in the geodata set.
ZdiActionSequenceValidation::ZdiActionSequenceValidation()
    : impl(new ZdiActionSequenceValidationImpl(true))
{
}

ZdiActionSequenceValidation::ZdiActionSequenceValidation(bool requireUnlockKey)
    : impl(new ZdiActionSequenceValidationImpl(requireUnlockKey))
{
}

// Copies the implementation rather than the pointer, as two objects sharing one would both delete
// it. Declaring the copy operations also suppresses implicit moves, so moving from an object
// copies it and leaves its impl valid.
ZdiActionSequenceValidation::ZdiActionSequenceValidation(const ZdiActionSequenceValidation& other)
    : impl(new ZdiActionSequenceValidationImpl(*other.impl))
{
}

ZdiActionSequenceValidation& ZdiActionSequenceValidation::operator=(const ZdiActionSequenceValidation& other)
{
    // Assigns into the existing implementation, so nothing is freed or allocated and impl keeps
    // its address.
    if (this != &other)
        *impl = *other.impl;
    return *this;
}

ZdiActionSequenceValidation::~ZdiActionSequenceValidation()
{
    delete impl;
}

bool ZdiActionSequenceValidation::validate(const ZdiActionSequence* sequence, ZdiConflictSet* conflicts)
{
    return impl->validate(sequence, conflicts);
}
