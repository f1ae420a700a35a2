// The table-driven suite: every concrete class of the archive model through a factory by
// class code, against the golden table of class codes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "RecordingVisitor.h"
#include "ZdaArchive.h"
#include "ZdaServer.h"
#include "ZdiQuery.h"

namespace {

// Two tables in the same order drive these tests: the golden one fixes the code and type name of
// each class, the other gives a factory and a change for a sample object. The first test pairs
// them by index, so a new class needs an entry at the same place in both. The parameterized suite
// then takes each sample through cloning, visiting and comparison, calling the factory again
// wherever it needs another object. The last test calls accept on the intermediate base classes,
// which have no sample.
struct GoldenClass {
    const char* name;
    std::int64_t code;
    const char* typeStr;
};

// The object stream maps these codes to its wire codes: they never change.
const GoldenClass golden[] = {
    {"ZdaComposedArchive", 0x38F36D78021C, "ComposedArchive"},
    {"ZdaPrivateArchive", 0x3915D6D9012C, "PrivateArchive"},
    {"ZdaAvailableArchive", 0x3915D6E7005A, "AvailableArchive"},
    {"ZdaPortal", 0x38F396AD03C0, "Portal"},
    {"ZdaTypeCatalog", 0x38F4EA250208, "TypeCatalog"},
    {"ZdaStorageCoordinateSystem", 0x39DE058A0280, "StorageCoordinateSystem"},
    {"ZdaOptionalClientReferenceSystem", 0x3B09305201A9, "OptionalClientReferenceSystem"},
    {"ZdaComposedAreaOfInterest", 0x38F36EE4038E, "ComposedAreaOfInterest"},
    {"ZdaSingleAreaOfInterest", 0x38F36F020208, "SingleAreaOfInterest"},
    {"ZdaAccessMode", 0x38F43172038E, "AccessMode"},
    {"ZdaAccessModeSet", 0x3915D59901D6, "AccessModeSet"},
    {"ZdaAccessCode", 0x38F3709002DA, "AccessCode"},
    {"ZdaServerSet", 0x38F576BF0316, "ServerSet"},
    {"ZdaServer", 0x38F576E901E0, "Server"},
    {"ZdaPhysicalArchive", 0x38F4EA62021C, "PhysicalArchive"},
    {"ZdaConnectString", 0x3B1CD66802EE, "ConnectString"},
    {"ZdaDcfConnection", 0x39BCD15D036C, "DcfConnection"},
};

using Ptr = std::unique_ptr<ZdaArchiveBase>;

// The name must be the exact class name: it is matched against the golden table, appended to
// visit_ to predict the visitor call, and used as the suffix of the test name.
struct Sample {
    std::string name;
    std::function<Ptr()> make;
    // Changes the object so that it no longer equals a clone made before; where the
    // class owns a single child the change replaces (and so deletes) it.
    std::function<void(ZdaArchiveBase&)> change;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Sample& s, std::ostream* out)
{
    *out << s.name;
}

// The cast to a reference throws std::bad_cast on a mismatch, so a change paired with the wrong
// factory fails its test instead of writing through a wrong type.
template <class T>
T& as(ZdaArchiveBase& b)
{
    return dynamic_cast<T&>(b);
}

// The extent is what makes two queries differ: areas are built with 7, and the change of the
// single area sets 8. The area that receives the pointer owns it.
ZdiQuery* queryClassTableTest(std::uint32_t extent)
{
    auto* q = new ZdiQuery;
    q->addExtent(extent);
    return q;
}

// Each call makes a new area with its own query, so two owners never hold the same one.
ZdaSingleAreaOfInterest* area(const char* name)
{
    return new ZdaSingleAreaOfInterest(true, false, name, queryClassTableTest(7));
}

ZdaAccessCode* permission(const char* code, int mode)
{
    return new ZdaAccessCode(true, false, code, std::make_unique<ZdaAccessMode>(true, false, mode));
}

// Single archives that composed archives share; they outlive every sample.
ZdaAvailableArchive& sharedArchive()
{
    // Built on the first call and destroyed at program exit, so a composed archive must never
    // delete it. Being static, it may also stay in use across tests.
    static ZdaAvailableArchive archive;
    return archive;
}

const std::vector<Sample>& samples()
{
    // The entries hold functions rather than objects, so building the table creates no model
    // object. Keep the order of the golden table, because the first test compares the two by
    // index.
    static const std::vector<Sample> table = {
        {"ZdaComposedArchive",
         [] {
             // The same archive is added twice, so a composed archive that deleted its parts would
             // free a static object, and do so twice.
             auto* a = new ZdaComposedArchive(true, false, "samlet", "two in one");
             a->addArchive(&sharedArchive());
             a->addArchive(&sharedArchive());
             return Ptr(a);
         },
         [](ZdaArchiveBase& b) { as<ZdaComposedArchive>(b).setDescription("other"); }},
        {"ZdaPrivateArchive",
         [] {
             // This sample nests deepest: an area with a query, a coordinate system, a catalog, a
             // portal with a permission and an optional reference system. Deleting the root must
             // free them all, and a clone needs its own copy of each. The change swaps the catalog
             // "kat" for "ny".
             auto* a = new ZdaPrivateArchive(true, false, "privat", "mine", area("omr"),
                                             new ZdaStorageCoordinateSystem(true, false, 22, "NN2000"),
                                             true, false, true, 0.01,
                                             new ZdaTypeCatalog(true, false, "kat", "d"));
             auto* portal = new ZdaPortal(true, false, "portal", "p", true);
             portal->addPermission(permission("les", 0));
             a->addPortal(portal);
             a->addOptionalClientReferenceSystem(
                 new ZdaOptionalClientReferenceSystem(true, false, 23, true));
             return Ptr(a);
         },
         [](ZdaArchiveBase& b) {
             as<ZdaPrivateArchive>(b).setTypeCatalog(new ZdaTypeCatalog(true, false, "ny", ""));
         }},
        {"ZdaAvailableArchive",
         [] {
             // A null follows the area, so cloning, comparing and deleting also run with that
             // argument absent. The change puts area "b" in place of area "a", which the archive
             // then has to delete.
             auto* a = new ZdaAvailableArchive(true, false, "tilgj", "offered", area("a"),
                                               nullptr, false, true, true, "note");
             a->addPermission(permission("skriv", 1));
             return Ptr(a);
         },
         [](ZdaArchiveBase& b) { as<ZdaAvailableArchive>(b).setAreaOfInterest(area("b")); }},
        {"ZdaPortal",
         [] {
             auto* p = new ZdaPortal(true, false, "p", "d", false);
             p->addPermission(permission("k", 2));
             return Ptr(p);
         },
         [](ZdaArchiveBase& b) { as<ZdaPortal>(b).setAccessible(true); }},
        {"ZdaTypeCatalog", [] { return Ptr(new ZdaTypeCatalog(true, false, "n", "d")); },
         [](ZdaArchiveBase& b) { as<ZdaTypeCatalog>(b).setName("m"); }},
        {"ZdaStorageCoordinateSystem",
         [] { return Ptr(new ZdaStorageCoordinateSystem(true, false, 25833, "NN2000")); },
         [](ZdaArchiveBase& b) { as<ZdaStorageCoordinateSystem>(b).setVerticalDatum("NN54"); }},
        {"ZdaOptionalClientReferenceSystem",
         [] { return Ptr(new ZdaOptionalClientReferenceSystem(true, false, 4258, true)); },
         [](ZdaArchiveBase& b) { as<ZdaOptionalClientReferenceSystem>(b).setEditable(false); }},
        {"ZdaComposedAreaOfInterest",
         [] {
             // Two areas in the list check that cloning and deletion go through more than the
             // first entry.
             auto* a = new ZdaComposedAreaOfInterest(true, false, "c");
             a->addAreaOfInterest(area("x"));
             a->addAreaOfInterest(area("y"));
             return Ptr(a);
         },
         [](ZdaArchiveBase& b) { as<ZdaComposedAreaOfInterest>(b).setName("d"); }},
        {"ZdaSingleAreaOfInterest", [] { return Ptr(area("s")); },
         [](ZdaArchiveBase& b) { as<ZdaSingleAreaOfInterest>(b).setQuery(queryClassTableTest(8)); }},
        {"ZdaAccessMode", [] { return Ptr(new ZdaAccessMode(true, false, 1)); },
         [](ZdaArchiveBase& b) { as<ZdaAccessMode>(b).setMode(0); }},
        {"ZdaAccessModeSet",
         [] {
             // The change sets nothing but the deleted flag, so the clone test passes here only if
             // equalConcrete compares the flags too.
             auto* s = new ZdaAccessModeSet(true, false);
             s->addAccessMode(new ZdaAccessMode(true, false, 1));
             return Ptr(s);
         },
         [](ZdaArchiveBase& b) { as<ZdaAccessModeSet>(b).setDeleted(true); }},
        {"ZdaAccessCode", [] { return Ptr(permission("kode", 1)); },
         [](ZdaArchiveBase& b) {
             as<ZdaAccessCode>(b).setAccessMode(std::make_unique<ZdaAccessMode>(true, false, 0));
         }},
        {"ZdaServerSet",
         [] {
             // The change clears the changed flag, while the clone made before still has it set.
             // That difference alone makes the two unequal.
             auto* s = new ZdaServerSet(true, false);
             s->addServer(new ZdaServer);
             return Ptr(s);
         },
         [](ZdaArchiveBase& b) { as<ZdaServerSet>(b).setChanged(false); }},
        {"ZdaServer",
         [] {
             // The change goes through the physical archive because the comparison of servers
             // takes it into account, whereas equal ignores the role and the connections.
             auto* s = new ZdaServer(true, false, "uuid", true, false, true, "type", "logisk", "rw",
                                     "tolk", 3, "nb", 4,
                                     new ZdaPhysicalArchive(true, false, "mapper"), "rolle");
             s->addDcfConnection(new ZdaDcfConnection(true, false, "localhost", 4711));
             return Ptr(s);
         },
         [](ZdaArchiveBase& b) {
             as<ZdaServer>(b).setPhysicalArchive(new ZdaPhysicalArchive(true, false, "other"));
         }},
        {"ZdaPhysicalArchive",
         [] {
             auto* a = new ZdaPhysicalArchive(true, false, "mapper");
             a->addConnectString(new ZdaConnectString(true, false, "db"));
             return Ptr(a);
         },
         [](ZdaArchiveBase& b) { as<ZdaPhysicalArchive>(b).setMapperName("m2"); }},
        {"ZdaConnectString",
         [] { return Ptr(new ZdaConnectString(true, false, _CONNECTSTRING_PORT, "5432")); },
         [](ZdaArchiveBase& b) { as<ZdaConnectString>(b).setType(_CONNECTSTRING_SERVER); }},
        {"ZdaDcfConnection", [] { return Ptr(new ZdaDcfConnection(true, false, "h", 1)); },
         [](ZdaArchiveBase& b) { as<ZdaDcfConnection>(b).setPortNumber(2); }},
    };
    return table;
}

// A failure here means that a code or a name moved, which breaks the mapping to the wire codes.
// Correct the class, not the table.
TEST(ArchiveClassCodes, EveryClassHasItsGoldenCodeAndName)
{
    std::set<std::int64_t> codes;
    // This has to be an ASSERT: the loop runs over the golden table and indexes the samples with
    // the same i, so a shorter sample table would be read past its end.
    ASSERT_EQ(samples().size(), std::size(golden));
    for (std::size_t i = 0; i < std::size(golden); ++i) {
        const GoldenClass& c = golden[i];
        // The insert reports false when the code is already in the set, which catches two classes
        // with the same code.
        EXPECT_TRUE(codes.insert(c.code).second) << c.name;
        // Codes must fit in 48 bits, that is, twelve hex digits such as 0x3B1CD66802EE. The one is
        // a 64-bit value because shifting a plain 32-bit int by 48 is undefined.
        EXPECT_LT(c.code, std::int64_t{1} << 48);
        EXPECT_EQ(std::string(c.name), std::string("Zda") + c.typeStr);
        EXPECT_EQ(samples()[i].name, c.name);
        Ptr object = samples()[i].make();
        EXPECT_EQ(object->type_code(), c.code) << c.name;
        EXPECT_EQ(object->type_str(), c.typeStr) << c.name;
    }
}

class ArchiveEveryClass : public testing::TestWithParam<Sample> {};

// Every object lives in a unique_ptr of the root and is deleted through it: under
// AddressSanitizer and LeakSanitizer each test also checks that deletion frees exactly
// what the object owns.

TEST_P(ArchiveEveryClass, CloneEqualsHasAFreshIdentityAndOutlivesItsSource)
{
    // Two clones are taken before the change: the copy is tested, and the witness keeps the
    // original state for comparison once the source is gone.
    Ptr source = GetParam().make();
    Ptr copy(source->clone());
    Ptr witness(source->clone());
    EXPECT_EQ(copy->type_code(), source->type_code());
    EXPECT_TRUE(copy->isChanged());
    // Equality is asked in both directions, since each side runs its own override and could miss a
    // field the other checks.
    EXPECT_TRUE(copy->equalConcrete(*source));
    EXPECT_TRUE(source->equalConcrete(*copy));
    // Only persistent classes carry an identity; for the others the cast gives null and the block
    // is skipped. A clone gets a negative id of its own instead of its source's.
    if (auto* p = dynamic_cast<ZdaArchivePersistent*>(source.get())) {
        auto* c = dynamic_cast<ZdaArchivePersistent*>(copy.get());
        EXPECT_LT(c->getPersistentID(), 0);
        EXPECT_NE(c->getPersistentID(), p->getPersistentID());
    }

    // If the copy shared a child with the source, a change inside that child would reach both and
    // they would still be equal. A replaced child is deleted here, so sharing it would leave the
    // copy with a dangling pointer.
    GetParam().change(*source);
    EXPECT_FALSE(source->equalConcrete(*copy)) << "the change does not show";
    source.reset();
    EXPECT_TRUE(copy->equalConcrete(*witness));
    // Cloning reads every child: a child shared with the deleted source would show.
    Ptr again(copy->clone());
    EXPECT_TRUE(again->equalConcrete(*witness));
}

TEST_P(ArchiveEveryClass, AcceptCallsOnlyItsOwnVisit)
{
    Ptr object = GetParam().make();
    RecordingVisitor visitor;
    object->accept(&visitor);
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"visit_" + GetParam().name});
}

// With 17 classes each test meets 16 others. Every class takes its turn as the left side, so each
// pair is tried in both directions.
TEST_P(ArchiveEveryClass, ObjectsOfOtherClassesAreNeverEqual)
{
    Ptr mine = GetParam().make();
    for (const Sample& other : samples()) {
        if (other.name == GetParam().name)
            continue;
        Ptr theirs = other.make();
        EXPECT_FALSE(mine->isCompatible(*theirs)) << other.name;
        EXPECT_FALSE(mine->equal(*theirs)) << other.name;
        EXPECT_FALSE(mine->equalConcrete(*theirs)) << other.name;
    }
}

// The two objects differ in content after the change, yet the root's equal must not see it. The
// qualified calls bypass virtual dispatch; a plain call would run the override of the concrete
// class.
TEST_P(ArchiveEveryClass, TheRootComparesClassAndFlagsOnly)
{
    Ptr mine = GetParam().make();
    Ptr changed = GetParam().make();
    GetParam().change(*changed);
    // The change can itself touch a flag, as the ZdaServerSet sample does by clearing changed.
    // Both flags are therefore brought level before the first comparison.
    changed->setChanged(mine->isChanged());
    changed->setDeleted(mine->isDeleted());
    EXPECT_TRUE(mine->ZdaArchiveBase::equal(*changed));
    // One differing flag must be enough to make the root report inequality.
    changed->setDeleted(!mine->isDeleted());
    EXPECT_FALSE(mine->ZdaArchiveBase::equal(*changed));
}

// The sample name becomes the test name, so it must be unique and contain nothing but letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(ZsArchiveMod, ArchiveEveryClass, testing::ValuesIn(samples()),
                         [](const auto& info) { return info.param.name; });

// The qualified calls run the accept of each base level on a concrete object. A virtual call would
// record visit_ZdaPrivateArchive four times and then visit_ZdaSingleAreaOfInterest.
TEST(ArchiveAbstractLevels, AcceptCallsTheLevelsOwnVisit)
{
    ZdaPrivateArchive archive;
    ZdaSingleAreaOfInterest area;
    RecordingVisitor visitor;
    archive.ZdaArchiveBase::accept(&visitor);
    archive.ZdaArchivePersistent::accept(&visitor);
    archive.ZdaArchive::accept(&visitor);
    archive.ZdaSingleArchive::accept(&visitor);
    area.ZdaAreaOfInterest::accept(&visitor);
    EXPECT_EQ(visitor.calls,
              (std::vector<std::string>{"visit_ZdaArchiveBase", "visit_ZdaArchivePersistent",
                                        "visit_ZdaArchive", "visit_ZdaSingleArchive",
                                        "visit_ZdaAreaOfInterest"}));
}

} // namespace
