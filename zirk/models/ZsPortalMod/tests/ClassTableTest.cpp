// The table-driven suite: every concrete class of the portal model through a factory by
// class code, against the golden table of class codes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "RecordingVisitor.h"
#include "ZdaArchiveSet.h"
#include "ZdiGeodataSet.h"
#include "ZdiQuery.h"
#include "ZdiTypeRegistry.h"
#include "ZdpTask.h"

namespace {

// One row of the golden table. Rows have to stand in the same order as the rows of samples(),
// because the golden test walks both tables with one index. The name is the full class name, while
// typeStr is what type_str() returns, without the three-letter prefix: ZdpUserSet has "UserSet".
struct GoldenClass {
    const char* name;
    std::int64_t code;
    const char* typeStr;
};

// The object stream maps these codes to its wire codes: they never change.
const GoldenClass golden[] = {
    {"ZdpSingleUser", 0x38f3110f02b2, "SingleUser"},
    {"ZdpUserGroup", 0x38f310fa03d4, "UserGroup"},
    {"ZdpUserSet", 0x391a831a03e0, "UserSet"},
    {"ZdpAccessModeConnection", 0x38f370a90262, "AccessModeConnection"},
    {"ZdpCommonProfile", 0x38f373460032, "CommonProfile"},
    {"ZdpUserProfile", 0x38f373520050, "UserProfile"},
    {"ZdpComposedTask", 0x38f36bdc00d2, "ComposedTask"},
    {"ZdpSingleTask", 0x38f36bed015e, "SingleTask"},
    {"ZdpTaskSet", 0x391a821f01f5, "TaskSet"},
    {"ZdpTaskAreaOfInterest", 0x393292db038d, "TaskAreaOfInterest"},
    {"ZdpOutlineMap", 0x38f374cd030c, "OutlineMap"},
    {"ZdpOutlineMapSet", 0x39b64ce90009, "OutlineMapSet"},
    {"ZdaArchiveSet", 0x391fed9203b7, "ArchiveSet"},
};

using Ptr = std::unique_ptr<ZdpPortalBase>;

// One row per concrete class, used as the parameter of the suite below. The name does three jobs:
// it is compared with the golden row, it becomes the suffix of the test name, and "visit_" plus
// the name is the visit operation that accept has to call. A wrong name therefore fails more than
// one test.
struct Sample {
    std::string name;
    // Each call builds a new object that the caller owns. Tests call it several times and rely on
    // two results sharing no owned child, so a row must not hand out an object it made earlier.
    std::function<Ptr()> make;
    // Changes the object so that it no longer equals a clone made before; where the
    // class owns a single child the change replaces (and so deletes) it.
    std::function<void(ZdpPortalBase&)> change;
};

// GoogleTest finds this through argument-dependent lookup and prints the class name for a failing
// parameter, where it would otherwise dump the bytes of the struct.
void PrintTo(const Sample& s, std::ostream* out)
{
    *out << s.name;
}

// The cast is to a reference, so a change applied to an object of another class throws
// std::bad_cast and fails the test, where a pointer cast would yield null and crash.
template <class T>
T& as(ZdpPortalBase& b)
{
    return dynamic_cast<T&>(b);
}

// The caller gets a map with count 0. The geodata set and its registry go with the map: nothing
// here keeps a pointer to them, and they are freed when the map is.
ZdpOutlineMap* outlineMap(const char* name)
{
    auto* set = new ZdiGeodataSet;
    set->setTypeRegistry(new ZdiAttributeTypeRegistry("reg", 1, 0));
    return new ZdpOutlineMap(true, false, name, set);
}

// Objects that profiles refer to without holding them; they outlive every sample.
struct Fixture {
    ZdpOutlineMapSet maps;
    // The two users differ in name, id, full name and e-mail, so pointing a user profile from kari
    // to ola makes it unequal to its clone.
    ZdpSingleUser kari{true, false, "kari", 1, "", "Kari Nordmann", "pw", "kari@example.org"};
    ZdpSingleUser ola{true, false, "ola", 2, "", "Ola Nordmann", "pw", "ola@example.org"};

    Fixture()
    {
        maps.addOutlineMap(outlineMap("fixed"));
        // The users are members and not heap objects, so no count may bring about their deletion.
        // A new user has count 0; this hold is not given back, so a holder that comes and goes
        // takes the count from 1 to 2 and back to 1, not to 0.
        kari.addRef();
        ola.addRef();
    }
};

Fixture& fixture()
{
    // Built on the first call, which comes from a profile row being made, and destroyed at program
    // exit, when the objects held by the tests' local pointers are gone.
    static Fixture f;
    return f;
}

// Builds an area with one connection that has access mode 1 and a query for extent 3. Two areas
// made here differ by name alone, which is enough for the profile and task rows that swap
// area("a") for area("b").
ZdpTaskAreaOfInterest* area(const char* name)
{
    auto* a = new ZdpTaskAreaOfInterest(true, false, name);
    auto* q = new ZdiQuery;
    q->addExtent(3);
    a->addArchive(new ZdpAccessModeConnection(true, false, new ZdaAccessMode(true, false, 1), q));
    return a;
}

// All users made here share id 9 and the other fields, so the name alone tells them apart.
ZdpSingleUser* user(const char* name)
{
    return new ZdpSingleUser(true, false, name, 9, "d", "full", "pw", "e");
}

// Keep the order of the golden table and add a row to both when a class is added. As a
// function-local static the table is built when first asked for, so it does not depend on the
// order in which static objects are initialised.
const std::vector<Sample>& samples()
{
    static const std::vector<Sample> table = {
        {"ZdpSingleUser", [] { return Ptr(user("anna")); },
         [](ZdpPortalBase& b) { as<ZdpSingleUser>(b).setEmail("other"); }},
        {"ZdpUserGroup",
         [] {
             auto* g = new ZdpUserGroup(true, false, "gruppe", 5, "g");
             g->addSingleUser(user("a"));
             g->addSingleUser(user("b"));
             return Ptr(g);
         },
         [](ZdpPortalBase& b) { as<ZdpUserGroup>(b).setUserID(6); }},
        {"ZdpUserSet",
         [] {
             // A set has no field of its own to alter, so the change clears the changed flag. The
             // row has to start with that flag true: clones come out marked as changed, and
             // equality includes the flags.
             auto* s = new ZdpUserSet(true, false);
             s->addUser(user("a"));
             s->addUser(new ZdpUserGroup(true, false, "g", 1, ""));
             return Ptr(s);
         },
         [](ZdpPortalBase& b) { as<ZdpUserSet>(b).setChanged(false); }},
        {"ZdpAccessModeConnection",
         [] {
             // The query starts with extent 1 and the change installs one with extent 2. The new
             // query belongs to the connection once set, so the lambda does not delete it.
             auto* q = new ZdiQuery;
             q->addExtent(1);
             auto* c = new ZdpAccessModeConnection(true, false, new ZdaAccessMode(true, false, 1), q);
             c->addArchive(new ZdaPrivateArchive);
             return Ptr(c);
         },
         [](ZdpPortalBase& b) {
             auto* q = new ZdiQuery;
             q->addExtent(2);
             as<ZdpAccessModeConnection>(b).setQuery(q);
         }},
        {"ZdpCommonProfile",
         [] {
             // The area is owned by the profile, but the map is merely referred to and not
             // counted. It therefore comes from the fixture; a map made in place here would have
             // no holder to free it.
             return Ptr(new ZdpCommonProfile(true, false, "felles", area("a"),
                                             fixture().maps.getOutlineMap(0, true)));
         },
         [](ZdpPortalBase& b) { as<ZdpCommonProfile>(b).setAreaOfInterest(area("b")); }},
        {"ZdpUserProfile",
         [] {
             return Ptr(new ZdpUserProfile(true, false, "egen", area("a"), nullptr, &fixture().kari));
         },
         [](ZdpPortalBase& b) { as<ZdpUserProfile>(b).setSingleUser(&fixture().ola); }},
        {"ZdpComposedTask",
         [] {
             // One subtask of each kind, the second an empty composed task, so that cloning and
             // deletion recurse through both classes and also meet a task without children.
             auto* t = new ZdpComposedTask(true, false, "samlet", "d");
             t->addTask(new ZdpSingleTask(true, false, "del", "", nullptr, area("a")));
             t->addTask(new ZdpComposedTask(true, false, "tom", ""));
             return Ptr(t);
         },
         [](ZdpPortalBase& b) { as<ZdpComposedTask>(b).setDescription("e"); }},
        {"ZdpSingleTask",
         [] {
             auto* t = new ZdpSingleTask(true, false, "oppgave", "d", outlineMap("kart"), area("a"));
             t->addUser(user("u"));
             // The profile refers to the task's own map without counting it. Copies of a task
             // share the map and count it, so the pointer in the cloned profile stays valid after
             // the source task is deleted.
             t->addProfile(new ZdpCommonProfile(true, false, "p", area("p"), t->getOutlineMap()));
             t->addOptionalClientReferenceSystem(
                 new ZdaOptionalClientReferenceSystem(true, false, 25833, true));
             return Ptr(t);
         },
         [](ZdpPortalBase& b) { as<ZdpSingleTask>(b).setDefaultAreaOfInterest(area("b")); }},
        {"ZdpTaskSet",
         [] {
             // The subtask has neither map nor area, so cloning has to cope with null children.
             // The change marks the set itself as deleted, not its entry.
             auto* s = new ZdpTaskSet(true, false);
             s->addTask(new ZdpSingleTask(true, false, "t", "", nullptr, nullptr));
             return Ptr(s);
         },
         [](ZdpPortalBase& b) { as<ZdpTaskSet>(b).setDeleted(true); }},
        {"ZdpTaskAreaOfInterest", [] { return Ptr(area("omr")); },
         [](ZdpPortalBase& b) { as<ZdpTaskAreaOfInterest>(b).setName("x"); }},
        {"ZdpOutlineMap", [] { return Ptr(outlineMap("kart")); },
         [](ZdpPortalBase& b) { as<ZdpOutlineMap>(b).setName("x"); }},
        {"ZdpOutlineMapSet",
         [] {
             auto* s = new ZdpOutlineMapSet(true, false);
             s->addOutlineMap(outlineMap("a"));
             s->addOutlineMap(outlineMap("b"));
             return Ptr(s);
         },
         [](ZdpPortalBase& b) { as<ZdpOutlineMapSet>(b).setChanged(false); }},
        {"ZdaArchiveSet",
         [] {
             auto* s = new ZdaArchiveSet(true, false);
             s->addArchive(new ZdaPrivateArchive(true, false, "p", "", nullptr, nullptr, false,
                                                 false, false, 1.0, nullptr));
             s->addArchive(new ZdaComposedArchive);
             return Ptr(s);
         },
         [](ZdpPortalBase& b) { as<ZdaArchiveSet>(b).setChanged(false); }},
    };
    return table;
}

TEST(PortalClassCodes, EveryClassHasItsGoldenCodeAndName)
{
    std::set<std::int64_t> codes;
    // An ASSERT and not an EXPECT, because the loop indexes samples() by golden rows and would
    // read past the end of a shorter table.
    ASSERT_EQ(samples().size(), std::size(golden));
    for (std::size_t i = 0; i < std::size(golden); ++i) {
        const GoldenClass& c = golden[i];
        // insert() reports false in second when the code is already in the set, so two rows with
        // the same code fail at the later one.
        EXPECT_TRUE(codes.insert(c.code).second) << c.name;
        // The codes have at most twelve hexadecimal digits, which is 48 bits. The 1 has to be 64
        // bits wide, since shifting a 32-bit int by 48 is undefined.
        EXPECT_LT(c.code, std::int64_t{1} << 48);
        EXPECT_EQ(samples()[i].name, c.name);
        Ptr object = samples()[i].make();
        EXPECT_EQ(object->type_code(), c.code) << c.name;
        EXPECT_EQ(object->type_str(), c.typeStr) << c.name;
    }
}

// Each TEST_P below runs once for every row of samples(): four tests over thirteen classes give 52
// runs.
class PortalEveryClass : public testing::TestWithParam<Sample> {};

// Every object lives in a unique_ptr of the root and is deleted through it: under
// AddressSanitizer and LeakSanitizer each test also checks that deletion frees exactly
// what the object owns or last holds.

TEST_P(PortalEveryClass, CloneEqualsHasAFreshIdentityAndOutlivesItsSource)
{
    Ptr source = GetParam().make();
    Ptr copy(source->clone());
    // A second clone taken before the change. Once the source is gone, this is what the first
    // clone can still be compared with.
    Ptr witness(source->clone());
    EXPECT_EQ(copy->type_code(), source->type_code());
    // A clone is marked as changed. The rows build their objects with the changed flag true as
    // well, or the flag comparison would make the next two checks fail.
    EXPECT_TRUE(copy->isChanged());
    EXPECT_TRUE(copy->equalConcrete(*source));
    EXPECT_TRUE(source->equalConcrete(*copy));
    // Classes that do not derive from ZdpPortalPersistent give null here and skip the identity
    // check. The clone has the same class as its source, so its cast succeeds whenever this one
    // does. Its new id is negative and differs from the source's.
    if (auto* p = dynamic_cast<ZdpPortalPersistent*>(source.get())) {
        auto* c = dynamic_cast<ZdpPortalPersistent*>(copy.get());
        EXPECT_LT(c->getPersistentID(), 0);
        EXPECT_NE(c->getPersistentID(), p->getPersistentID());
    }

    GetParam().change(*source);
    EXPECT_FALSE(source->equalConcrete(*copy)) << "the change does not show";
    // The order matters: the source has to be changed and then freed before the clone is read
    // again, so that any state or child the two wrongly shared shows up as a difference or as a
    // read of freed memory.
    source.reset();
    EXPECT_TRUE(copy->equalConcrete(*witness));
    // Cloning reads every child: a child that the deleted source freed would show.
    Ptr again(copy->clone());
    EXPECT_TRUE(again->equalConcrete(*witness));
}

TEST_P(PortalEveryClass, AcceptCallsOnlyItsOwnVisit)
{
    Ptr object = GetParam().make();
    RecordingVisitor visitor;
    object->accept(&visitor);
    // The whole list is compared, so an extra visit to a child or to a base level fails as well as
    // a missing one.
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"visit_" + GetParam().name});
}

TEST_P(PortalEveryClass, ObjectsOfOtherClassesAreNeverEqual)
{
    Ptr mine = GetParam().make();
    // Every class takes its turn as the parameter, so each pair is compared in both directions, 13
    // times 12 comparisons in all. An equality that holds one way only would still be caught.
    for (const Sample& other : samples()) {
        if (other.name == GetParam().name)
            continue;
        Ptr theirs = other.make();
        EXPECT_FALSE(mine->isCompatible(*theirs)) << other.name;
        EXPECT_FALSE(mine->equal(*theirs)) << other.name;
        EXPECT_FALSE(mine->equalConcrete(*theirs)) << other.name;
    }
}

TEST_P(PortalEveryClass, TheRootComparesClassAndFlagsOnly)
{
    Ptr mine = GetParam().make();
    Ptr changed = GetParam().make();
    GetParam().change(*changed);
    // Some changes touch just a flag: the ZdpUserSet row clears changed and the ZdpTaskSet row
    // sets deleted. Both flags are therefore copied back, which leaves only differences in the
    // fields of derived classes.
    changed->setChanged(mine->isChanged());
    changed->setDeleted(mine->isDeleted());
    // The qualified name switches off virtual dispatch, so the comparison of the root runs and not
    // the override of the concrete class, which would see the changed fields.
    EXPECT_TRUE(mine->ZdpPortalBase::equal(*changed));
    changed->setDeleted(!mine->isDeleted());
    EXPECT_FALSE(mine->ZdpPortalBase::equal(*changed));
}

// The last argument names each run after its class, for example
// AcceptCallsOnlyItsOwnVisit/ZdpUserSet. GoogleTest requires these suffixes to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ZsPortalMod, PortalEveryClass, testing::ValuesIn(samples()),
                         [](const auto& info) { return info.param.name; });

// The upper levels are reached through concrete objects. Each qualified call runs the accept of
// that level without virtual dispatch, so the list has to show five different visits in the order
// of the calls.
TEST(PortalAbstractLevels, AcceptCallsTheLevelsOwnVisit)
{
    ZdpSingleUser user;
    ZdpSingleTask task;
    ZdpCommonProfile profile;
    RecordingVisitor visitor;
    user.ZdpPortalBase::accept(&visitor);
    user.ZdpPortalPersistent::accept(&visitor);
    user.ZdpUser::accept(&visitor);
    task.ZdpTask::accept(&visitor);
    profile.ZdpProfile::accept(&visitor);
    EXPECT_EQ(visitor.calls,
              (std::vector<std::string>{"visit_ZdpPortalBase", "visit_ZdpPortalPersistent",
                                        "visit_ZdpUser", "visit_ZdpTask", "visit_ZdpProfile"}));
}

} // namespace
