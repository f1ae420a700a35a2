// The validation entry: null arguments, the validation kind, runs over a geodata set and
// the set-wide checks handed to the utilities library (command lines, the AR5
// combination table), persistent ids and the arc check of the generic walk.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "Fixture.h"
#include "ZdiSelectionSet.h"
#include "ZsGeodataValidation.h"
#include "ZsValidationUtilities.h"

using namespace zsvtest;

namespace {

// A registry with one feature type, a validator and a set that both refer to it. reg is declared
// first and so destroyed last, after the validator and the set that point to it.
struct Data {
    Data()
    {
        // The last argument makes NAVN mandatory, so a feature without it breaks the
        // MandatoryAttributes check.
        navn = reg.attribute<ZdiStringAttributeType>("NAVN", 10, true);
        vei = reg.feature("Veg", 100, {navn});
        validation.setTypeRegistry(reg.composed.get());
        set.setTypeRegistry(reg.composed.get());
    }

    // Adds a feature of type Veg. With named false it lacks the mandatory NAVN, the simplest way
    // to provoke a finding. The returned pointer is borrowed and valid while the set holds the
    // feature.
    ZdiFeature* add(std::int64_t id, bool named = true)
    {
        // The set owns its composites.
        ZdiFeature* f = feature(vei, id, named ? std::initializer_list<ZdiAttribute*>{
                                                     new ZdiStringAttribute("NAVN", navn, "x")}
                                               : std::initializer_list<ZdiAttribute*>{})
                            .release();
        set.addComposite(f);
        return f;
    }

    Registry reg;
    ZdiStringAttributeType* navn;
    ZdiFeatureType* vei;
    ZsGeodataValidation validation;
    ZdiGeodataSet set;
};

// Registers stand-ins for the command engine and the combination check for one test.
class Utilities {
public:
    // Both setters return the entry they replace, which is kept for the destructor. The lambdas
    // capture this, so the object must stay in place for as long as they are installed.
    Utilities()
    {
        previousRunner = ZsValidationUtilities::setCommandRunner(
            [this](ZdiGeodataSet*, const std::string& line, ZdiConflictSet* conflicts) {
                // Each command line is recorded, and every id in commandFindings gives one
                // conflict per line. Two ids and three lines thus make six conflicts before any
                // filtering.
                lines.push_back(line);
                for (std::int64_t id : commandFindings)
                    conflicts->addConflict(new ZdiConflict("Funnet", 2, 0, id, nullptr));
            });
        previousCheck = ZsValidationUtilities::setCombinationCheck(
            [this](ZdiGeodataSet*, std::string path, ZdiConflictSet* conflicts) {
                // The table has to be read during the call, because the validator removes the file
                // before validate returns.
                std::ifstream file(path, std::ios::binary);
                table.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
                tablePath = path;
                for (std::int64_t id : combinationFindings)
                    conflicts->addConflict(new ZdiConflict("Kombinasjon", 2, 0, id, nullptr));
                return 0;
            });
    }
    // The utilities library's own entries come back.
    ~Utilities()
    {
        ZsValidationUtilities::setCommandRunner(previousRunner);
        ZsValidationUtilities::setCombinationCheck(previousCheck);
    }
    // A copy would put the previous entries back a second time, while the installed lambdas would
    // still point to the first object.
    Utilities(const Utilities&) = delete;
    Utilities& operator=(const Utilities&) = delete;

    std::vector<std::string> lines;
    std::vector<std::int64_t> commandFindings;
    std::vector<std::int64_t> combinationFindings;
    std::string table;
    std::string tablePath;

private:
    ZsValidationUtilities::CommandRunner previousRunner;
    ZsValidationUtilities::CombinationCheck previousCheck;
};

// validate takes the conflict set pointer by reference. When it is null, a new set is made even
// for a run that fails at once, and the caller must delete it.
TEST(ValidationEntry, NullObjectGivesANewSet)
{
    ZsGeodataValidation validation;
    ZdiConflictSet* conflicts = nullptr;
    EXPECT_FALSE(validation.validate(nullptr, conflicts, 0));
    ASSERT_NE(conflicts, nullptr);
    EXPECT_EQ(texts(conflicts), std::vector<std::string>{"Error 413: Invalid pointer to geodata object"});
    EXPECT_EQ(conflicts->getConflict(0)->getLevel(), 20);
    EXPECT_EQ(conflicts->getConflict(0)->getECode(), 5);
    delete conflicts;
    EXPECT_EQ(validation.getVersion(), 23);
}

TEST(ValidationEntry, NoRegistry)
{
    ZsGeodataValidation validation;
    ZdiFeature f;
    ZdiConflictSet conflicts;
    // The pointer parameter is a non-const reference, so the address of a local set must first be
    // put in a variable.
    ZdiConflictSet* c = &conflicts;
    EXPECT_FALSE(validation.validate(&f, c, 0));
    EXPECT_EQ(texts(c), std::vector<std::string>{
                            "Error 414: No pointer to the typeregistry. Can't perform validation."});
    EXPECT_EQ(conflicts.getConflict(0)->getECode(), 23);
}

// Kind 0 switches off the optional checks: two features without their mandatory NAVN and an empty
// nested set all pass.
TEST(ValidationEntry, KindZeroChecksTypesOnly)
{
    Data d;
    d.add(1, false);
    d.add(2, false);
    d.set.addComposite(new ZdiGeodataSet());
    ZdiConflictSet conflicts;
    ZdiConflictSet* c = &conflicts;
    EXPECT_TRUE(d.validation.validate(&d.set, c, 0));
    EXPECT_EQ(conflicts.numConflicts(), 0);
    // A feature of an unknown type is reported whatever the kind.
    d.set.addComposite(feature(nullptr, 3).release());
    // The feature was made with a null type and gives finding 464, though no check was asked for.
    EXPECT_FALSE(d.validation.validate(&d.set, c, 0));
    EXPECT_EQ(numbers(c), std::vector<int>{464});
}

// One validator is used for several runs, each with its own conflict set. Nothing of an earlier
// run may reach a later one, and a later run may not write to an earlier set.
TEST(ValidationEntry, RunsAreIndependent)
{
    Data d;
    ZdiFeature* f = d.add(1, false);
    ZdiConflictSet first;
    ZdiConflictSet* c = &first;
    EXPECT_FALSE(d.validation.validate(f, c, MandatoryAttributes));
    f->addAttribute(new ZdiStringAttribute("NAVN", d.navn, "x"));
    ZdiConflictSet second;
    c = &second;
    EXPECT_TRUE(d.validation.validate(f, c, MandatoryAttributes));
    // The first set still has its one finding after the second run has passed.
    EXPECT_EQ(first.numConflicts(), 1);
    EXPECT_EQ(second.numConflicts(), 0);
    // A copy keeps the settings and is independent.
    ZsGeodataValidation copy(d.validation);
    ZdiConflictSet third;
    c = &third;
    // The copy must have taken over the type registry, since a run without one fails with error
    // 414.
    EXPECT_TRUE(copy.validate(f, c, MandatoryAttributes));
}

// Each set-wide bit becomes one command line, and the findings that come back are filtered by the
// excluded features and given UUIDs.
TEST(ValidationEntry, CommandChecksRunTheirLines)
{
    Data d;
    d.add(1);
    ZdiFeature* hit = d.add(2);
    Utilities u;
    // Id 2 belongs to the excluded feature, 99 to no feature at all. Three lines give six
    // findings; the three about 2 are dropped and the three about 99 stay.
    u.commandFindings = {2, 99};
    ZdiFeatureSet excluded;
    excluded.addFeature(hit);
    d.validation.setExcludeFromValidation(&excluded);
    ZdiConflictSet conflicts;
    ZdiConflictSet* c = &conflicts;
    EXPECT_FALSE(d.validation.validate(&d.set, c, SelfIntersections | OverlappingVectors | Holes));
    EXPECT_EQ(u.lines, (std::vector<std::string>{"SJEKK-EGENKRYSNING FLATE RAPPORTER-L\xD8KKE",
                                                  "SJEKK-OVERLAPPENDE-VEKTORER 0.0001", "SJEKK-HULL"}));
    // Findings about excluded features are dropped, as the combination check drops
    // them; the others keep their place.
    ASSERT_EQ(conflicts.numConflicts(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(conflicts.getConflict(i)->getFeatureId(), 99);
        // No feature has id 99, so there is no UUID to fill in. The finding is kept all the same.
        EXPECT_TRUE(is_empty_uuid(conflicts.getConflict(i)->getUUID()));
    }
    // Known ids get their feature's UUID.
    d.validation.setExcludeFromValidation(nullptr);
    ZdiConflictSet all;
    c = &all;
    // With the exclusion lifted, the single line for Holes yields both findings, now in the order
    // of commandFindings.
    EXPECT_FALSE(d.validation.validate(&d.set, c, Holes));
    ASSERT_EQ(all.numConflicts(), 2);
    EXPECT_EQ(all.getConflict(0)->getFeatureId(), 2);
    EXPECT_EQ(all.getConflict(0)->getUUID(), hit->getUUID());
    EXPECT_TRUE(is_empty_uuid(all.getConflict(1)->getUUID()));
}

// Nothing registers an engine: with no stand-in, as in every process, the command checks
// run in the utilities library's engine itself and a fault gives its finding, never a
// pass; without the set-wide bits nothing is asked of the engine.
TEST(ValidationEntry, CommandChecksNeedNoRegisteredEngine)
{
    Data d;
    // A sound feature beside the faulty one, which must not appear among the findings.
    d.add(1);
    // A surface whose boundary crosses itself at (5, 5).
    ZdiFeature* bowTie = feature(d.vei, 7, {new ZdiStringAttribute("NAVN", d.navn, "x")},
                                 {point(nullptr, pos(2, 5)), surface(nullptr, {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}})})
                             .release();
    d.set.addComposite(bowTie);
    const auto standIn = ZsValidationUtilities::setCommandRunner({});
    EXPECT_FALSE(standIn) << "an engine was registered";
    ZdiConflictSet conflicts;
    ZdiConflictSet* c = &conflicts;
    EXPECT_FALSE(d.validation.validate(&d.set, c, SelfIntersections | Holes));
    // The exact list also shows that the Holes check ran without adding a finding of its own.
    ASSERT_EQ(texts(c), std::vector<std::string>{"Error 3001: Avgrensningen til flaten krysser seg selv."});
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), 7);
    EXPECT_EQ(conflicts.getConflict(0)->getUUID(), bowTie->getUUID());
    // Without the set-wide bits the crossing is not looked for.
    ZdiConflictSet none;
    c = &none;
    EXPECT_TRUE(d.validation.validate(&d.set, c, MandatoryAttributes));
    EXPECT_EQ(none.numConflicts(), 0);
    ZsValidationUtilities::setCommandRunner(standIn);
}

TEST(ValidationEntry, CombinationTableHandedAsAFile)
{
    Data d;
    d.reg.composed->setVersion("SOSI 4.5 FKB-AR5 4.6");
    ZdiFeature* kept = d.add(1);
    ZdiFeature* dropped = d.add(2);
    Utilities u;
    u.combinationFindings = {1, 2};
    ZdiFeatureSet excluded;
    excluded.addFeature(dropped);
    d.validation.setExcludeFromValidation(&excluded);
    ZdiConflictSet conflicts;
    ZdiConflictSet* c = &conflicts;
    EXPECT_FALSE(d.validation.validate(&d.set, c, AttributeConstraints));
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getUUID(), kept->getUUID());
    // The file and its directory must both be gone once validate has returned, or each run would
    // leave some behind.
    EXPECT_FALSE(std::filesystem::exists(u.tablePath));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(u.tablePath).parent_path()));

    // The table as the reader keeps it: types, names and 106 distinct combinations.
    std::istringstream in(u.table);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // 108 lines are the feature type, the attribute names and 106 rows.
    ASSERT_EQ(lines.size(), 108u);
    // getline gives the same lines with or without a final line break, so its absence is tested
    // separately.
    EXPECT_NE(u.table.back(), '\n');
    EXPECT_EQ(lines[0], "ArealressursFlate");
    EXPECT_EQ(lines[1], "ARTYPE;ARTRESLAG;ARSKOGBON;ARGRUNNF");
    // A repeated combination collapses in the set, so its size gives the number of distinct rows.
    std::set<std::string> keys;
    std::map<std::string, std::string> group;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        std::vector<std::string> fields;
        std::istringstream row(lines[i]);
        for (std::string f; std::getline(row, f, ';');)
            fields.push_back(f);
        // getline yields no field after a closing semicolon, so a row with an empty last column
        // would be counted as six and fail here.
        ASSERT_EQ(fields.size(), 7u) << lines[i];
        // The first four fields are the attribute values and the sixth is the group:
        // "21;98;98;44;Fulldyrka jord;1;1" gives the key 21-98-98-44 and the group "1".
        const std::string key = fields[0] + "-" + fields[1] + "-" + fields[2] + "-" + fields[3];
        keys.insert(key);
        group[key] = fields[5];
    }
    EXPECT_EQ(keys.size(), 106u);
    for (const char* key : {"21-98-98-44", "30-31-15-44", "60-39-11-45", "50-39-11-46", "99-98-98-98",
                            "23-99-98-43", "30-33-11-42", "60-32-12-45"})
        EXPECT_EQ(keys.count(key), 1u) << key;
    // These differ from permitted rows in one value: 21-98-98-44 is in the table, 21-98-98-43 is
    // not, and 60-32-12-45 is while 60-39-12-45 is not.
    for (const char* key : {"21-98-98-43", "30-31-15-43", "50-39-12-44", "60-39-12-45"})
        EXPECT_EQ(keys.count(key), 0u) << key;
    // The subscript makes an empty string for a missing key, so an absent row fails the comparison
    // and does not end the test. Groups depend on single values: 60-32-12-45 is in group 3,
    // 60-31-12-45 in group 2.
    EXPECT_EQ(group["21-98-98-44"], "1");
    EXPECT_EQ(group["30-31-15-44"], "2");
    EXPECT_EQ(group["60-32-12-45"], "3");
    EXPECT_EQ(group["60-31-12-45"], "2");
    EXPECT_EQ(group["99-98-98-98"], "4");
    EXPECT_EQ(lines[2], "21;98;98;44;Fulldyrka jord;1;1");
}

TEST(ValidationEntry, CombinationCheckOnlyForAR5Registries)
{
    Utilities u;
    u.combinationFindings = {1};
    {
        Data d;
        d.reg.composed->setVersion("SOSI 4.5");
        d.add(1);
        ZdiConflictSet conflicts;
        ZdiConflictSet* c = &conflicts;
        EXPECT_TRUE(d.validation.validate(&d.set, c, AttributeConstraints));
        EXPECT_TRUE(u.table.empty());
    }
    {
        Data d;
        // Here FKB-AR5 appears only in a plain feature type registry attached to the data, while
        // the validator keeps its composed registry without that version. This does not start the
        // check either.
        ZdiFeatureTypeRegistry plain("FKB-AR5", 1, 0, nullptr);
        d.set.setTypeRegistry(&plain);
        d.add(1);
        ZdiConflictSet conflicts;
        ZdiConflictSet* c = &conflicts;
        EXPECT_TRUE(d.validation.validate(&d.set, c, AttributeConstraints));
        EXPECT_TRUE(u.table.empty());
    }
}

// Three features with one id give a single finding, not one per repetition or per pair.
TEST(ValidationEntry, RepeatedPersistentIds)
{
    Data d;
    d.add(5);
    d.add(5);
    d.add(5);
    ZdiConflictSet conflicts;
    ZdiConflictSet* c = &conflicts;
    EXPECT_FALSE(d.validation.validate(&d.set, c, PersistentIds));
    EXPECT_EQ(texts(c), std::vector<std::string>{
                            "Error 416: Like PersistentId'er p\xE5 ulike objekter. Type = Feature og Type = Feature"});
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), 5);
    EXPECT_EQ(conflicts.getConflict(0)->getECode(), 60);
}

// 5 and 5 + 2^32 = 4294967301 share their lower 32 bits, so ids cut to 32 bits would wrongly
// collide.
TEST(ValidationEntry, IdsDifferingInTheUpperBitsDiffer)
{
    Data d;
    d.add(5);
    d.add(5 + (std::int64_t{1} << 32));
    ZdiConflictSet conflicts;
    ZdiConflictSet* c = &conflicts;
    EXPECT_TRUE(d.validation.validate(&d.set, c, PersistentIds));
    // A feature sharing its id with a registry type.
    d.add(100);
    EXPECT_FALSE(d.validation.validate(&d.set, c, PersistentIds));
    EXPECT_EQ(numbers(c), std::vector<int>{416});
}

// Arcs are checked even with kind 0, and on an object validated by itself, outside any set.
TEST(ValidationEntry, ArcsOfAWalkedObject)
{
    Data d;
    struct Case {
        ZdiArc* arc;
        std::vector<int> expected;
    };
    // The ends are 2 apart, so no circle with a radius below 1 passes through both. Radius 1.0 is
    // the limit and passes, 0.9 gives 418, and a missing end gives 417.
    const std::vector<Case> cases = {
        {new ZdiArc(1.0, false, pos(0, 0), pos(2, 0)), {}},
        {new ZdiArc(0.9, false, pos(0, 0), pos(2, 0)), {418}},
        {new ZdiArc(1.0, false, pos(0, 0), nullptr), {417}},
    };
    for (const Case& k : cases) {
        std::unique_ptr<ZdiCurveSegment> segment(curve(nullptr, k.arc));
        ZdiConflictSet conflicts;
        ZdiConflictSet* c = &conflicts;
        EXPECT_EQ(d.validation.validate(segment.get(), c, 0), k.expected.empty());
        EXPECT_EQ(numbers(c), k.expected);
    }
}

} // namespace

namespace {

// A land-resource registry (the version names FKB-AR5) and a set of its features.
struct LandResources {
    // Sets up the type ArealressursFlate with its four integer attributes (ids 10 to 13), a
    // surface and a point type. The version given decides whether the combination check applies.
    explicit LandResources(const std::string& version)
    {
        reg.composed->setVersion(version);
        // add matches values to types by index, so this order must stay the same as that of the
        // values in the tests.
        const char* names[] = {"ARTYPE", "ARTRESLAG", "ARSKOGBON", "ARGRUNNF"};
        for (int i = 0; i < 4; ++i)
            types[i] = reg.attribute<ZdiIntegerAttributeType>(names[i], 10 + i);
        areaType = reg.spatial<ZdiComplexSurfaceType>("FLATE", 30);
        pointType = reg.spatial<ZdiSinglePointType>("PUNKT", 31);
        flate = reg.feature("ArealressursFlate", 100, {types[0], types[1], types[2], types[3]}, {areaType, pointType});
    }
    // The values in the order ARTYPE, ARTRESLAG, ARSKOGBON, ARGRUNNF; the set owns it.
    ZdiFeature* add(std::unique_ptr<ZdiFeature> f, const std::vector<std::int32_t>& values)
    {
        // Fewer than four values leave the last attributes out, which is how a test makes a
        // feature incomplete. More than four would read past the end of types.
        for (std::size_t i = 0; i < values.size(); ++i)
            f->addAttribute(new ZdiIntegerAttribute(types[i]->getName(), types[i], values[i]));
        // The plain pointer is taken before release empties f; the feature then belongs to the
        // set.
        ZdiFeature* raw = f.get();
        set.addComposite(f.release());
        return raw;
    }
    // Against the registry with every type a test has added.
    bool validate(ZdiConflictSet*& conflicts, int kind)
    {
        validation.setTypeRegistry(reg.composed.get());
        return validation.validate(&set, conflicts, kind);
    }

    Registry reg;
    ZdiIntegerAttributeType* types[4] = {};
    ZdiComplexSurfaceType* areaType = nullptr;
    ZdiSinglePointType* pointType = nullptr;
    ZdiFeatureType* flate = nullptr;
    // The initializer uses reg, so reg must be declared above this member: members are constructed
    // in order of declaration.
    ZdiGeodataSet set{reg.composed.get(), nullptr};
    ZsGeodataValidation validation;
};

// Without a check set by a test, the utilities library's combination check
// (DRGDM::validateAttributes) reads the table.
TEST(ValidationEntry, LandResourceCombinations)
{
    // Of five features only 2 and 3 are reported. 30-31-15-43 is not in the table, and feature 3
    // has no ARGRUNNF, which is shown as "Mangler". Feature 4 has the odd value 77 but is of
    // another type, so the table does not apply to it.
    LandResources d("FKB-AR5 4.6");
    auto* annet = d.reg.feature("Annet", 101, {d.types[0]});
    d.add(feature(d.flate, 1), {30, 31, 15, 44});
    d.add(feature(d.flate, 2), {30, 31, 15, 43});
    d.add(feature(d.flate, 3), {30, 31, 15});
    d.add(feature(annet, 4), {77});
    d.add(feature(d.flate, 5), {99, 98, 98, 98});
    ZdiConflictSet conflicts;
    ZdiConflictSet* c = &conflicts;
    EXPECT_FALSE(d.validate(c, AttributeConstraints));
    EXPECT_EQ(texts(c), (std::vector<std::string>{
                            "Kombinasjonen av ARTYPE (30), ARTRESLAG (31), ARSKOGBON (15), ARGRUNNF (43)  er ikke tillatt",
                            "Kombinasjonen av ARTYPE (30), ARTRESLAG (31), ARSKOGBON (15), ARGRUNNF (Mangler)  er "
                            "ikke tillatt"}));
    ASSERT_EQ(conflicts.numConflicts(), 2);
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), 2);
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 21);
    // The index counts from zero, so composite 2 is the third one added, the feature with id 3.
    EXPECT_EQ(conflicts.getConflict(1)->getUUID(), d.set.getComposite(2)->getUUID());
}

// Every validation kind at once over a land-resource set, with the utilities library's
// own engine and combination check: each check is made (none says it could not be), and
// the surface whose tree species does not fit its land type is the one finding.
TEST(ValidationEntry, EveryKindOnALandResourceSet)
{
    LandResources d("SOSI 4.5 FKB-AR5 4.6");
    // A square surface with its reference point; every object of the tree has an id of
    // its own, apart from the registry's types.
    auto surfaceAt = [&](std::int64_t id, double x) {
        // Each feature takes four consecutive ids from a block of ten: feature 201 uses 3010 for
        // its point, 3011 for the surface, 3012 for the boundary and 3013 for the curve, and
        // feature 202 starts at 3020. A clash would give finding 416.
        auto* exterior = new ZdiBoundary(nullptr, nullptr);
        exterior->setPersistentID(1002 + 10 * id);
        exterior->appendCurve(new ZdiCurveDirection(false, curve(nullptr, line(square(x, 0, 10)), 1003 + 10 * id)));
        auto* area = new ZdiComplexSurface(d.areaType, nullptr, exterior);
        area->setPersistentID(1001 + 10 * id);
        return feature(d.flate, id, {}, {point(d.pointType, pos(x + 5, 5), 1000 + 10 * id), area});
    };
    // The squares are 10 wide and start at x = 0, 20 and 40, so they neither touch nor overlap and
    // the geometric checks have nothing to report.
    d.add(surfaceAt(201, 0), {30, 31, 15, 44});
    ZdiFeature* fieldWithPines = d.add(surfaceAt(202, 20), {21, 31, 98, 44});
    d.add(surfaceAt(203, 40), {21, 98, 98, 44});
    // Doubling from the first kind to Heights collects every bit between them. A kind with a
    // higher bit than Heights would not be covered until the loop is extended.
    int every = 0;
    for (int bit = MandatoryAttributes; bit <= Heights; bit <<= 1)
        every |= bit;
    ZdiConflictSet conflicts;
    ZdiConflictSet* c = &conflicts;
    EXPECT_FALSE(d.validate(c, every));
    for (const std::string& text : texts(c)) {
        EXPECT_EQ(text.find("not available"), std::string::npos) << text;
        EXPECT_EQ(text.find("ikke utf\xF8rt"), std::string::npos) << text;
    }
    // Only 21-31-98-44 is missing from the table. Comparing the complete list also shows that no
    // other check found anything.
    EXPECT_EQ(texts(c), std::vector<std::string>{
                            "Kombinasjonen av ARTYPE (21), ARTRESLAG (31), ARSKOGBON (98), ARGRUNNF (44)  er ikke tillatt"});
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), 202);
    EXPECT_EQ(conflicts.getConflict(0)->getUUID(), fieldWithPines->getUUID());
}

} // namespace

namespace {

// An error that leaves a run still detaches the caller's set: a later run cannot take it
// for the visitor's own.
TEST(ValidationEntry, SetDetachedWhenARunThrows)
{
    // The feature lacks NAVN, so the run has a finding in the caller's set before the engine
    // throws.
    Data d;
    d.add(1, false);
    auto engine = ZsValidationUtilities::setCommandRunner([](ZdiGeodataSet*, const std::string&, ZdiConflictSet*) {
        throw std::runtime_error("engine failed");
    });
    // The set is on the heap so that it can be destroyed while the validator lives on.
    auto first = std::make_unique<ZdiConflictSet>();
    ZdiConflictSet* c = first.get();
    EXPECT_THROW(d.validation.validate(&d.set, c, MandatoryAttributes | Holes), std::runtime_error);
    // The previous engine is put back before the later runs, and the Holes bit is left out of
    // them.
    ZsValidationUtilities::setCommandRunner(engine);
    const int before = first->numConflicts();
    // The mandatory check comes before the command lines, and what it found stays in the set
    // despite the exception.
    EXPECT_EQ(before, 1);
    ZdiConflictSet second;
    c = &second;
    EXPECT_FALSE(d.validation.validate(&d.set, c, MandatoryAttributes));
    // Were the first set still attached, the new finding would land there and its count would rise
    // to 2.
    EXPECT_EQ(first->numConflicts(), before);
    EXPECT_EQ(second.numConflicts(), 1);
    // With the first set gone, a pointer still held to it would now dangle. The third run must
    // work with its own set alone.
    first.reset();
    ZdiConflictSet third;
    c = &third;
    EXPECT_FALSE(d.validation.validate(&d.set, c, MandatoryAttributes));
    EXPECT_EQ(third.numConflicts(), 1);
}

} // namespace
