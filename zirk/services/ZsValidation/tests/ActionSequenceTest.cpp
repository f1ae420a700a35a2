// The checks of an update's action sequence: which actions may stand together, lock
// keys, and the identifiers of the features that the data actions carry.
#include <functional>

#include "Fixture.h"
#include "ZdiActionSequence.h"
#include "ZdiActionSequenceValidation.h"
#include "ZdiFeatureAction.h"
#include "ZdiSelectionSet.h"
#include "ZdiServerAction.h"
#include "ZdiSetAction.h"

using namespace zsvtest;

namespace {

// Names without a class of their own here, such as Commit, Rollback and Refresh, fall through to a
// ZdiExecuteAction that carries the name as its command.
ZdiAction* make(const std::string& kind)
{
    if (kind == "Create")
        return new ZdiCreate();
    if (kind == "Replace")
        return new ZdiReplace();
    if (kind == "Erase")
        return new ZdiErase();
    if (kind == "CreateType")
        return new ZdiCreateType();
    if (kind == "ReplaceType")
        return new ZdiReplaceType();
    if (kind == "EraseType")
        return new ZdiEraseType();
    if (kind == "Lock")
        return new ZdiLock();
    if (kind == "Unlock")
        return new ZdiUnlock();
    if (kind == "Modify")
        return new ZdiModify();
    return new ZdiExecuteAction(false, nullptr, kind);
}

// expected is the complete list of conflict texts in order; an empty list also means that validate
// has to return true.
struct CombinationCase {
    std::vector<std::string> actions;
    std::vector<std::string> expected;
};

// Has to stay above combinationCases: namespace-scope objects of one file are initialised in order
// of definition, and the table reads this string.
const std::string prefix = "Error 1148: Illegal combination of actions. ";

// A later action is checked against each different kind before it, so Create, Replace, CreateType
// gives two conflicts. Create and Unlock may be repeated, while Erase, CreateType and Commit may
// not. Modify gives 1147 alone, with no combination text for the Create after it.
const std::vector<CombinationCase> combinationCases = {
    {{"Create", "Create", "Commit"}, {}},
    {{"Create", "Replace", "Erase", "Commit"}, {}},
    {{"Commit", "Create"}, {prefix + "Create cannot follow Commit."}},
    {{"Erase", "Erase"}, {prefix + "Erase cannot be repeated."}},
    {{"Create", "Replace", "CreateType"},
     {prefix + "CreateType cannot follow Create.", prefix + "CreateType cannot follow Replace."}},
    {{"Lock", "Create"}, {prefix + "Create cannot follow Unknown type."}},
    {{"CreateType", "ReplaceType", "EraseType", "Commit"}, {}},
    {{"CreateType", "CreateType"}, {prefix + "CreateType cannot be repeated."}},
    {{"Unlock", "Unlock", "Commit"}, {}},
    {{"Unlock", "Create"}, {prefix + "Create cannot follow Unlock."}},
    {{"Refresh", "Refresh", "Commit"}, {}},
    {{"Rollback"}, {}},
    {{"Create", "Rollback"}, {prefix + "Rollback cannot follow Create."}},
    {{"Commit", "Commit"}, {prefix + "Commit cannot be repeated."}},
    {{"Modify", "Create"}, {"Error 1147: Cannot validate action of type: Modify"}},
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the action names of a
// failing case. It must stay in the namespace of CombinationCase.
void PrintTo(const CombinationCase& c, std::ostream* os)
{
    for (const std::string& a : c.actions)
        *os << a << " ";
}

class Combinations : public ::testing::TestWithParam<CombinationCase> {};

TEST_P(Combinations, AllowedOrReported)
{
    // A set with a lock key, so that data actions pass their own checks.
    ZdiGeodataSet set;
    auto* meta = new ZdiFeature();
    // The key has to be positive: with key 0 a replace gives error 1150, as LockKeysOfTheSet
    // shows, and the rows with Replace or Erase would get an extra conflict.
    meta->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, 1));
    set.addMetaObject(meta);
    ZdiActionSequence sequence(&set);
    for (const std::string& kind : GetParam().actions)
        sequence.addAction(make(kind));
    ZdiConflictSet conflicts;
    ZdiActionSequenceValidation validation;
    // The expected return value is derived from the row, so verdict and conflict list cannot drift
    // apart in the table.
    EXPECT_EQ(validation.validate(&sequence, &conflicts), GetParam().expected.empty());
    EXPECT_EQ(texts(&conflicts), GetParam().expected);
    for (int i = 0; i < conflicts.numConflicts(); ++i)
        EXPECT_EQ(conflicts.getConflict(static_cast<std::uint32_t>(i))->getLevel(), 22);
}

INSTANTIATE_TEST_SUITE_P(All, Combinations, ::testing::ValuesIn(combinationCases));

// A null conflict set must be tolerated: the first call can only answer false, so the two texts at
// the end come from the second and third calls.
TEST(ActionSequence, NullAndEmpty)
{
    ZdiActionSequenceValidation validation;
    ZdiActionSequence empty;
    EXPECT_FALSE(validation.validate(&empty, nullptr));
    ZdiConflictSet conflicts;
    EXPECT_FALSE(validation.validate(nullptr, &conflicts));
    EXPECT_FALSE(validation.validate(&empty, &conflicts));
    EXPECT_EQ(texts(&conflicts),
              (std::vector<std::string>{"Error 1128: ActionSequence was nullptr", "Error 1129: Empty ActionSequence"}));
}

// A geodata set with lock-key meta features and features to act on; the test owns all.
struct Update {
    explicit Update(std::initializer_list<std::int32_t> unlockKeys = {7}, bool userKey = false)
    {
        // The set owns its meta objects and composites.
        auto* meta = new ZdiFeature();
        // All keys become attributes of one meta feature. An empty list still adds that meta
        // feature, but without an UnLockKey.
        for (std::int32_t k : unlockKeys)
            meta->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, k));
        if (userKey)
            meta->addAttribute(new ZdiStringAttribute("UserLockKey", nullptr, "bruker"));
        set.addMetaObject(meta);
        sequence.setGeodataSet(&set);
    }

    // With inSet false the feature is kept alive by owned but is not part of the geodata set,
    // which the membership test needs. A uuidByte of 4 gives a UUID ending in 04; the default -1
    // leaves the UUID unset.
    ZdiFeature* add(std::int64_t id, bool inSet = true, int uuidByte = -1)
    {
        auto* f = new ZdiFeature();
        if (inSet)
            set.addComposite(f);
        else
            owned.emplace_back(f);
        f->setPersistentID(id);
        if (uuidByte >= 0) {
            ZdiUuid uuid{};
            uuid[15] = static_cast<unsigned char>(uuidByte);
            f->setUUID(uuid);
        }
        return f;
    }

    // A lock key on the feature itself (a meta feature of it).
    void key(ZdiFeature* f, std::int32_t value)
    {
        // The feature gets a raw pointer while owned keeps the object. Growth of the vector moves
        // only the unique_ptr, so the pointer stays valid.
        owned.push_back(std::make_unique<ZdiFeature>());
        owned.back()->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, value));
        f->addMetaObject(owned.back().get());
    }

    // Actions join the sequence in the order of the calls. The returned pointer lets a test add
    // something that is not a ZdiFeature afterwards.
    ZdiCreate* create(std::initializer_list<ZdiFeature*> features)
    {
        auto* a = new ZdiCreate();
        for (ZdiFeature* f : features)
            a->addFeature(f);
        sequence.addAction(a);
        return a;
    }

    ZdiReplace* replace(std::initializer_list<ZdiFeature*> features)
    {
        auto* a = new ZdiReplace();
        for (ZdiFeature* f : features)
            a->addFeature(f);
        sequence.addAction(a);
        return a;
    }

    ZdiErase* erase(std::initializer_list<ZdiFeature*> features)
    {
        // Unlike create and replace, an erase gets its features through a selection passed to the
        // constructor.
        auto* selection = new ZdiFeatureSet();
        for (ZdiFeature* f : features)
            selection->addFeature(f);
        auto* a = new ZdiErase(false, nullptr, selection);
        sequence.addAction(a);
        return a;
    }

    // Uses a new conflict set on each call, so one test can validate the same sequence repeatedly
    // without mixing findings. result keeps the verdict of the latest call.
    std::vector<std::string> check(bool requireUnlockKey = true)
    {
        ZdiConflictSet conflicts;
        ZdiActionSequenceValidation validation(requireUnlockKey);
        result = validation.validate(&sequence, &conflicts);
        return texts(&conflicts);
    }

    // Lock-key meta features of features (not owned by them) and features outside the set.
    std::vector<std::unique_ptr<ZdiFeature>> owned;
    // Members are destroyed in reverse order: the sequence, then the set with its features, then
    // owned. Features in the set therefore never outlive the key meta features they point to.
    ZdiGeodataSet set;
    ZdiActionSequence sequence;
    bool result = false;
};

// The form in which messages show the UUID of a feature that was added without a uuidByte.
const std::string noUuid = "UUID: 00000000-0000-0000-0000-000000000000";

// The pattern of a valid update: a created feature has a negative id, replaced and erased ones
// have positive ids, and the replaced feature's key 7 equals the default key of the set. The
// erased feature carries no key of its own.
TEST(ActionData, ConsistentUpdatePasses)
{
    Update u;
    ZdiFeature* fresh = u.add(-1);
    ZdiFeature* old = u.add(10, true, 1);
    ZdiFeature* gone = u.add(11, true, 2);
    u.key(old, 7);
    u.create({fresh});
    u.replace({old});
    u.erase({gone});
    u.sequence.addAction(new ZdiExecuteAction(false, nullptr, "Commit"));
    EXPECT_EQ(u.check(), std::vector<std::string>{});
    EXPECT_TRUE(u.result);
}

// The counterpart to GeodataSetRules, where a Create in a sequence without a geodata set gives
// 1131.
TEST(ActionData, TypeActionsNeedNoGeodataSet)
{
    ZdiActionSequence sequence;
    sequence.addAction(new ZdiCreateType());
    sequence.addAction(new ZdiExecuteAction(false, nullptr, "Commit"));
    ZdiConflictSet conflicts;
    EXPECT_TRUE(ZdiActionSequenceValidation().validate(&sequence, &conflicts));
}

TEST(ActionData, GeodataSetRules)
{
    {
        ZdiActionSequence sequence;
        sequence.addAction(new ZdiCreate());
        ZdiConflictSet conflicts;
        EXPECT_FALSE(ZdiActionSequenceValidation().validate(&sequence, &conflicts));
        EXPECT_EQ(numbers(&conflicts), std::vector<int>{1131});
    }
    {
        Update u;
        ZdiGeodataSet own;
        // Both creates bring a set other than the sequence's own, yet a single 1132 is expected,
        // not one per action.
        u.sequence.addAction(new ZdiCreate(false, &own));
        u.sequence.addAction(new ZdiCreate(false, &own));
        EXPECT_EQ(u.check().size(), 1u);
        EXPECT_EQ(number(u.check()[0]), 1132);
    }
}

TEST(ActionData, LockKeysOfTheSet)
{
    {
        // The features in the first three blocks carry no key, so the findings come from the keys
        // on the set alone.
        Update u({5, 9});
        u.replace({u.add(10, true, 1)});
        EXPECT_EQ(u.check(), std::vector<std::string>{"Error 1151: More than one UnlockKey found in geodataset on "
                                                      "actionsequence. All UnLockKeys found: '5' '9'"});
    }
    {
        Update u({0});
        u.replace({u.add(10, true, 1)});
        auto found = u.check();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0], "Error 1150: Geodataset on ActionSequence with replace or erase missing positive UnLockKey.");
    }
    {
        // One key of each kind is also too many: 5 together with a user key gives 1151 with a text
        // of its own.
        Update u({5}, true);
        u.erase({u.add(10, true, 1)});
        EXPECT_EQ(u.check(), std::vector<std::string>{"Error 1151: More than one UnlockKey found in geodataset on "
                                                      "actionsequence. Found both UnLockKey and UserLockKey."});
    }
    {
        // A user lock key alone: the update's key stays 0, so a feature key differs.
        Update u({}, true);
        ZdiFeature* f = u.add(10, true, 1);
        u.key(f, 3);
        u.replace({f});
        auto found = u.check();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(number(found[0]), 1143);
    }
    {
        // Creates alone need no lock key.
        Update u({});
        u.create({u.add(-1)});
        EXPECT_EQ(u.check(), std::vector<std::string>{});
    }
}

// Puts the faults of several features into one run to fix their order as well. Key 8 differs from
// the update's key 0 and gives 1143; key -1 differs too and is also not positive, so it gives 1143
// and 1144.
TEST(ActionData, FeatureIdentifiersAndKeys)
{
    Update u({});
    // Despite its name this feature has id 5, which a Create must not have, hence 1140.
    ZdiFeature* zeroNew = u.add(5);
    ZdiFeature* keyed = u.add(-2);
    u.key(keyed, 4);
    // Id 0 with a UUID draws no finding in a Replace, while noId, with id -7 and no UUID, gives
    // 1142.
    ZdiFeature* zeroOld = u.add(0, true, 3);
    ZdiFeature* noId = u.add(-7);
    ZdiFeature* positiveKey = u.add(12, true, 4);
    u.key(positiveKey, 8);
    ZdiFeature* negativeKey = u.add(13, true, 5);
    u.key(negativeKey, -1);
    u.create({zeroNew, keyed});
    u.replace({zeroOld, noId, positiveKey, negativeKey});
    // Passing false drops the demand for a key on the set; the Replace would otherwise add 1150 to
    // the list.
    const auto found = u.check(false);
    EXPECT_FALSE(u.result);
    EXPECT_EQ(found, (std::vector<std::string>{
                         "Error 1140: Feature in Create with non negative PersistentID. PersistentID: 5 " + noUuid,
                         "Error 1141: Feature in Create has UnLockKey. PersistentID: -2 " + noUuid + " UnLockKey: 4",
                         "Error 1142: Feature in Replace with non positive PersistentID. PersistentID: -7 " + noUuid,
                         "Error 1143: More than one UnlockKey found in actionsequence. First UnlockKey: 0 Found "
                         "UnlockKey: 8 for PersistentID: 12 UUID: 00000000-0000-0000-0000-000000000004",
                         "Error 1143: More than one UnlockKey found in actionsequence. First UnlockKey: 0 Found "
                         "UnlockKey: -1 for PersistentID: 13 UUID: 00000000-0000-0000-0000-000000000005",
                         "Error 1144: Feature in Replace with non positive UnlockKey: 13 UUID: "
                         "00000000-0000-0000-0000-000000000005 UnlockKey: -1",
                     }));
}

TEST(ActionData, MembershipAndDuplicates)
{
    Update u;
    ZdiFeature* twice = u.add(-1);
    ZdiFeature* outside = u.add(-3, false);
    // The two features share id and UUID. Both carry the set's key 7, so that no key conflict
    // joins the expected numbers.
    ZdiFeature* a = u.add(20, true, 1);
    ZdiFeature* b = u.add(20, true, 1);
    u.key(a, 7);
    u.key(b, 7);
    u.create({twice, outside});
    u.replace({a, b});
    u.erase({twice});
    const auto found = u.check();
    std::vector<int> got;
    for (const auto& t : found)
        got.push_back(number(t));
    // The repeated feature comes back only in the last action, the erase, yet its 1146 is expected
    // ahead of the other findings.
    EXPECT_EQ(got, (std::vector<int>{1146, 1137, 1138, 1139}));
    EXPECT_EQ(found[0], "Error 1146: Feature already found in actionsequence. PersistentID: -1 " + noUuid);
}

TEST(ActionData, NewGeometryMustBeNew)
{
    Update u({});
    // The hole's id 0 is the only one at fault: surface -4, outer ring -5 and feature -9 are
    // negative and pass. Zero therefore does not count as new here, although the message speaks of
    // a positive id.
    auto* hole = ring(square(2, 2, 2, true), 0);
    // The surface is built with its outer ring; the hole is added separately, so the test reaches
    // the interior boundaries as well.
    auto* area = new ZdiComplexSurface(nullptr, nullptr, ring(square(0, 0, 10), -5));
    area->setPersistentID(-4);
    area->addInterior(hole);
    ZdiFeature* f = u.add(-9);
    f->addSpatial(area);
    u.create({f});
    EXPECT_EQ(u.check(), std::vector<std::string>{"Error 1153: Geometry on feature in Create has positive "
                                                  "PersistentID: Boundary PersistentID: 0 Feature: -9 " + noUuid});
}

TEST(ActionData, NonFeaturesAreReported)
{
    Update u;
    // A geodata set stands in for something that is not a feature. It is put both in the update's
    // set, which owns it, and in the Create, and two findings are expected.
    auto* other = new ZdiGeodataSet();
    u.set.addComposite(other);
    auto* create = u.create({});
    create->addFeature(other);
    u.sequence.addAction(new ZdiExecuteAction(false, nullptr, "Commit"));
    const auto found = u.check();
    std::vector<int> got;
    for (const auto& t : found)
        got.push_back(number(t));
    EXPECT_EQ(got, (std::vector<int>{1133, 1134}));
}

} // namespace
