// The runner's checks of one feature, through the validation entries: alone, and as the
// feature of an action sequence, where the update rules apply.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "DRGdmValidate.h"
#include "DRGdmValidateExports.h"
#include "ValidateModel.h"
#include "ZdiActionSequence.h"
#include "ZdiAttributeType.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSetAction.h"
#include "ZdiTypeRegistry.h"

using namespace validatetest;

namespace {

// Short names keep the flags column of the table readable. Rows join them with | and the other
// flags; a row with 0 asks for neither group.
constexpr int G = GeometryChecks;
constexpr int C = CadastralRules;

// These texts recur in several rows, so the rows compare against one wording.
const std::string writeProtected = "Objektet er skrivebeskyttet.";
const std::string outForUpdate = "Objektet er ute for oppdatering.";
const std::string shortLine = "Linje med mindre enn 2 punkter.";

// Runs one feature alone or in a create action of a sequence; the findings and whether
// the feature passed.
struct Outcome {
    std::vector<Row> found;
    // Kept apart from the findings because a feature can have findings and still pass, as a chord
    // that is too long for its radius does.
    bool passed;
};

// Takes the general base type so that a row can hand in something that is not a feature. The
// object stays the property of the caller, whose unique_ptr frees it; this function only borrows
// it for the run.
Outcome check(ZdiBase* object, int flags, bool inSequence)
{
    ZdiConflictSet conflicts;
    int result = 0;
    // The branch decides whether the update rules take part: the flags for write protection and
    // for being out for update count only in a sequence.
    if (inSequence) {
        ZdiActionSequence sequence;
        // The action is handed to the sequence and not deleted here. Both are gone at the end of
        // this branch, before the findings are read below.
        auto* create = new ZdiCreate();
        create->addFeature(dynamic_cast<ZdiPersistentObject*>(object));
        sequence.addAction(create);
        result = DRGDM::validate(&sequence, &conflicts, nullptr, nullptr, nullptr, nullptr, flags);
    } else {
        // The four nulls are the texts of the report. Without a caption no box is shown, so the
        // run needs no answer from anybody.
        result = DRGDM::validate(dynamic_cast<ZdiGeoObject*>(object), &conflicts, nullptr, nullptr, nullptr, nullptr,
                                 flags);
    }
    // A result of 0 means passed, even when warnings were added to the conflict set.
    return {rows(conflicts), result == 0};
}

// Gives a position the one attribute PUNKTNR with the same value 1 each time, so lines built from
// these positions differ only in which of their positions have attributes.
ZdiPosition2DWAttributes* attributed(double x, double y)
{
    auto* p = new ZdiPosition2DWAttributes(x, y, nullptr);
    p->addAttribute(new ZdiIntegerAttribute("PUNKTNR", nullptr, 1));
    return p;
}

// The rows and the test of places share this type. Features are given a pointer to it, so it has
// static storage and outlives those made in the tests.
ZdiFeatureType teig("Teig", "", false, 0);

} // namespace

// The findings are compared as an ordered list, so a row fails on an extra finding as well as on a
// missing one. Whether the feature passed has to be stated separately, because the level does not
// settle it: a feature without geometry gets level 1 and fails, an arc on the first position gets
// level 1 and passes.
TEST(ValidateFeature, Table)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        // A function instead of a ready object, because the table is copied from an initializer
        // list and a unique_ptr cannot be copied. The object is built when its row runs.
        std::function<std::unique_ptr<ZdiBase>()> make;
        int flags;
        bool inSequence;
        std::vector<Row> found;
        bool passed;
    };
    // A feature of a one-position line whose attributes are (name, value) flags, or a
    // text when the value is given as one.
    using Flags = std::vector<std::pair<std::string, bool>>;
    // The line has a single position, which is a finding of level 20 under the geometry checks.
    // Its text in a row therefore shows that the checks got as far as the geometry, and its
    // absence that they stopped earlier or were not asked for. When a text is given, the bool in
    // each pair is ignored.
    auto shortFeature = [](Flags flags, const char* text = nullptr) {
        // The list of flags is copied into the maker, since it is called after this lambda has
        // returned. The text is kept as a pointer only, which holds because the rows pass
        // literals.
        return [flags, text]() -> std::unique_ptr<ZdiBase> {
            auto f = idFeature(11, {curve(line({{0, 0}}))});
            // The cast gives both branches of the conditional the common base type; pointers to a
            // string attribute and to a bool attribute have no common type of their own.
            for (const auto& [name, value] : flags)
                f->addAttribute(text != nullptr ? static_cast<ZdiAttribute*>(new ZdiStringAttribute(name, nullptr, text))
                                                : flag(name, value));
            return f;
        };
    };
    // In the first row write protection has level 20 and the short line is not reported although
    // geometry checks are on; in the second it has level 1 and both appear. For arcs the limit is
    // twice the radius without its sign: 10.5 is more than 2 × 5 and is reported, 10 with radius
    // -5 is accepted. The coordinate texts use the opposite letters: an extreme first coordinate,
    // x, is reported as Y, and an extreme y as X.
    const std::vector<Case> cases{
        {"write-protected is an error that ends the checks",
         shortFeature({{"SKRIVEBESKYTTET", true}}), WriteProtectedIsError | G, true,
         {{writeProtected, 20, 11}}, false},
        {"write-protected is a warning and the checks go on",
         shortFeature({{"SKRIVEBESKYTTET", true}}), G, true,
         {{writeProtected, 1, 11}, {shortLine, 20, 11}}, false},
        {"outside a sequence there are no update rules",
         shortFeature({{"SKRIVEBESKYTTET", true}}), G | WriteProtectedIsError, false, {{shortLine, 20, 11}}, false},
        {"write-protected and out for update, both warnings",
         shortFeature({{"SKRIVEBESKYTTET", true}, {"UTE-FOR-OPPDATERING", true}}), 0, true,
         {{writeProtected, 1, 11}, {outForUpdate, 1, 11}}, true},
        {"out for update is an error", shortFeature({{"UTE-FOR-OPPDATERING", true}}), OutForUpdateIsError, true,
         {{outForUpdate, 20, 11}}, false},
        {"flags that are false", shortFeature({{"SKRIVEBESKYTTET", false}}), WriteProtectedIsError, true, {}, true},
        {"a text flag counts as absent",
         shortFeature({{"SKRIVEBESKYTTET", true}}, "JA"), WriteProtectedIsError, true, {}, true},
        {"no geometry", [] { return std::unique_ptr<ZdiBase>(idFeature(11, {})); }, G, false,
         {{"Objektet har ingen geografisk referanse.", 1, 11}}, false},
        {"no geometry, no geometry checks", [] { return std::unique_ptr<ZdiBase>(idFeature(11, {})); }, 0, false, {},
         true},
        {"one position without geometry checks", shortFeature({}), 0, false, {}, true},
        {"a chord longer than twice the radius",
         [] { return std::unique_ptr<ZdiBase>(idFeature(11, {curve(lineOf({pos(0, 0), arcPos(10.5, 0, 5)}))})); }, G,
         false, {{"Ulovlig bue, radius er for liten.", 1, 11}}, true},
        {"a chord of twice the radius",
         [] { return std::unique_ptr<ZdiBase>(idFeature(11, {curve(lineOf({pos(0, 0), arcPos(10, 0, -5)}))})); }, G,
         false, {}, true},
        {"an arc on the first position",
         [] { return std::unique_ptr<ZdiBase>(idFeature(11, {curve(lineOf({arcPos(0, 0, 5), pos(1, 0)}))})); }, G,
         false, {{L("Egenskap som angir bue ligger på første punkt."), 1, 11}}, true},
        {"x out of range", [] { return std::unique_ptr<ZdiBase>(idFeature(11, {point(60000000, 0)})); }, G, false,
         {{"Y-koordinat har ekstrem verdi.", 20, 11}}, false},
        {"y out of range", [] { return std::unique_ptr<ZdiBase>(idFeature(11, {point(0, -60000000)})); }, G, false,
         {{"X-koordinat har ekstrem verdi.", 20, 11}}, false},
        {"not a number", [nan] { return std::unique_ptr<ZdiBase>(idFeature(11, {point(nan, 0)})); }, G, false,
         {{"Koordinat er et ikke tall. (NAN)", 20, 11}}, false},
        {"height too low",
         [] {
             // The height -1000001 is rejected while -999999 in the next row is accepted. The
             // finding has level 1, unlike the level 20 of an extreme x or y, but the feature
             // fails all the same.
             return std::unique_ptr<ZdiBase>(
                 idFeature(11, {new ZdiSinglePoint(nullptr, nullptr, pos3(1, 1, -1000001))}));
         },
         G, false, {{"Z-koordinat har ekstrem verdi. ( -1000001.000000 ):", 1, 11}}, false},
        {"lowest height",
         [] {
             return std::unique_ptr<ZdiBase>(idFeature(11, {new ZdiSinglePoint(nullptr, nullptr, pos3(1, 1, -999999))}));
         },
         G, false, {}, true},
        {"a 64-bit feature id is kept whole",
         [] { return std::unique_ptr<ZdiBase>(idFeature(5000000011LL, {point(60000000, 0)})); }, G, false,
         {{"Y-koordinat har ekstrem verdi.", 20, 5000000011LL}}, false},
        {"a kind that is not checked names the spatial",
         [] {
             // The finding names the surface and not feature 11, and it gives the id in a short
             // form: 5300000007 becomes 7. This is not a cut to 32 bits, which would leave
             // 1005032711. Feature ids, in contrast, come out whole, as 5000000011 does in the row
             // above.
             ZdiGeometrySurface* surface = polygonSurface({{0, 0}, {1, 0}, {1, 1}, {0, 0}});
             surface->setPersistentID(5300000007LL);
             return std::unique_ptr<ZdiBase>(idFeature(11, {surface}));
         },
         0, false, {{"Kan ikke sette egenskap, type = GeometrySurface.", 1, 7}}, false},
        {"a complex surface without exterior",
         [] {
             // A surface with a null exterior fails even with no flags set. Its id -3 is reported
             // as 3, so the sign is dropped for spatials.
             auto* surface = new ZdiComplexSurface(nullptr, nullptr, nullptr);
             surface->setPersistentID(-3);
             return std::unique_ptr<ZdiBase>(idFeature(11, {surface}));
         },
         0, false, {{"Flate uten linjereferanser.", 1, 3}}, false},
        {"an open boundary is a warning",
         [] {
             // The curves meet exactly at (10,10), but the last one ends at (0,0.02) while the
             // first starts at (0,0). That gap of 0.02 is reported with level 1, the feature
             // passes, and the id 5000000042 is shortened to 42.
             ZdiBoundary* b = boundary({{curve(line({{0, 0}, {10, 0}, {10, 10}})), false},
                                        {curve(line({{10, 10}, {0, 10}, {0, 0.02}})), false}});
             b->setPersistentID(5000000042LL);
             return std::unique_ptr<ZdiBase>(idFeature(11, {b}));
         },
         G, false, {{"Flate er ikke lukket.", 1, 42}}, true},
        {"an open boundary is an error",
         [] {
             // The same gap of 0.02 as in the row above; only the added flag raises the level from
             // 1 to 20 and makes the feature fail.
             ZdiBoundary* b = boundary({{curve(line({{0, 0}, {10, 0}, {10, 10}})), false},
                                        {curve(line({{10, 10}, {0, 10}, {0, 0.02}})), false}});
             b->setPersistentID(42);
             return std::unique_ptr<ZdiBase>(idFeature(11, {b}));
         },
         G | OpenSurfaceIsError, false, {{"Flate er ikke lukket.", 20, 42}}, false},
        {"a boundary without curves",
         [] {
             // The flag for open surfaces does not touch this case: a boundary with no curves
             // stays at level 1 and passes. The same text for a complex surface without exterior,
             // above, goes with a failure.
             auto* b = new ZdiBoundary();
             b->setPersistentID(9);
             return std::unique_ptr<ZdiBase>(idFeature(11, {b}));
         },
         G | OpenSurfaceIsError, false, {{"Flate uten linjereferanser.", 1, 9}}, true},
        {"a Teig of a surface alone",
         [] {
             // The type Teig asks for a surface and a point together. Having one without the other
             // is a warning that lets the feature pass, in this row and in the next.
             return std::unique_ptr<ZdiBase>(
                 typedFeature(&teig, 11, {new ZdiComplexSurface(nullptr, nullptr, boundary({{curve(square(0, 0, 5)), false}}))}));
         },
         C, false, {{"Feil ved konvertering av egenskapsnavn og verdi :", 1, 11}}, true},
        {"a Teig of a point alone", [] { return std::unique_ptr<ZdiBase>(typedFeature(&teig, 11, {point(1, 2)})); }, C,
         false, {{"Feil ved konvertering av egenskapsnavn og verdi :", 1, 11}}, true},
        {"a Teig of a surface and a point",
         [] {
             // With both kinds present there is no finding, which shows that the two rows above
             // fail on the missing partner and not on the type itself.
             return std::unique_ptr<ZdiBase>(typedFeature(
                 &teig, 11,
                 {new ZdiComplexSurface(nullptr, nullptr, boundary({{curve(square(0, 0, 5)), false}})), point(1, 2)}));
         },
         C, false, {}, true},
        {"a cadastral line with attributes at its ends",
         [] {
             // Attributes are expected at (0,0) and (10,0) and not at the inner position (5,0), so
             // this line has no findings.
             return std::unique_ptr<ZdiBase>(
                 idFeature(11, {curve(lineOf({attributed(0, 0), pos(5, 0), attributed(10, 0)}))}));
         },
         G | C, false, {}, true},
        {"a cadastral line with attributes inside",
         [] {
             // Attributes on the inner position (5,0) are the only change from the row above, and
             // they make the line fail, although the finding has level 1.
             return std::unique_ptr<ZdiBase>(
                 idFeature(11, {curve(lineOf({attributed(0, 0), attributed(5, 0), attributed(10, 0)}))}));
         },
         G | C, false, {{"Objekttypen finnes ikke.", 1, 11}}, false},
        {"a cadastral line with a plain end",
         [] { return std::unique_ptr<ZdiBase>(idFeature(11, {curve(lineOf({attributed(0, 0), pos(10, 0)}))})); },
         G | C, false, {{L("Feil ved validering, ulovlig verdi på"), 1, 11}}, false},
        {"not a feature", [] { return std::unique_ptr<ZdiBase>(curve(line({{0, 0}, {1, 1}}))); }, G, true,
         {{"Feature er NULL.", 20, 0}}, false},
    };
    for (const Case& c : cases) {
        // Owned here for the whole round; in the sequence case the create action is only lent the
        // feature.
        const std::unique_ptr<ZdiBase> object = c.make();
        const Outcome outcome = check(object.get(), c.flags, c.inSequence);
        EXPECT_EQ(outcome.found, c.found) << c.name;
        EXPECT_EQ(outcome.passed, c.passed) << c.name;
    }
}

// Where a finding lies: the first position for the update rules, the midpoint (without
// height) for a short chord, the point of a Teig.
TEST(ValidateFeature, FindingsCarryTheirPlace)
{
    // Reads the place of a finding as pairs of name and value in stored order. If the finding has
    // no record, the loop does not run and the list is empty, so the comparison fails with a
    // readable message and no null pointer is followed.
    auto coordinates = [](const ZdiConflict* c) {
        auto* record = dynamic_cast<ZdiStructAttribute*>(c->getAttribute());
        std::vector<std::pair<std::string, double>> members;
        for (int i = 0; record != nullptr && i < record->numAttributes(); ++i) {
            auto* real = dynamic_cast<ZdiRealAttribute*>(record->getAttribute(static_cast<std::uint32_t>(i)));
            members.emplace_back(real->getName(), real->getValue());
        }
        return members;
    };
    using Members = std::vector<std::pair<std::string, double>>;

    // The two positions have no coordinate in common, so the result tells which one was used. The
    // place has y before x: (3,4,5) becomes NORD 4, ØST 3, HØYDE 5.
    auto locked = idFeature(1, {curve(line3({{3, 4, 5}, {6, 7, 8}}))}, {flag("SKRIVEBESKYTTET", true)});
    ZdiActionSequence sequence;
    auto* create = new ZdiCreate();
    create->addFeature(locked.get());
    sequence.addAction(create);
    ZdiConflictSet conflicts;
    // With flags 0 only the update rules can add something, which leaves the one finding on write
    // protection.
    DRGDM::validate(&sequence, &conflicts, nullptr, nullptr, nullptr, nullptr, 0);
    // An assertion that ends the test, because the next line reads the first finding.
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(coordinates(conflicts.getConflict(0)), (Members{{"NORD", 4}, {L("ØST"), 3}, {L("HØYDE"), 5}}));

    // The chord from (0,0) to (10.5,1) is about 10.55 long, more than twice the radius 5. Its
    // midpoint is (5.25,0.5), so NORD is 0.5 and ØST 5.25; the height 7 of the first position does
    // not appear.
    auto arc = idFeature(2, {curve(lineOf({pos3(0, 0, 7), arcPos(10.5, 1, 5)}))});
    ZdiConflictSet chord;
    DRGDM::validate(arc.get(), &chord, nullptr, nullptr, nullptr, nullptr, G);
    ASSERT_EQ(chord.numConflicts(), 1);
    EXPECT_EQ(coordinates(chord.getConflict(0)), (Members{{"NORD", 0.5}, {L("ØST"), 5.25}}));

    // A point without a surface triggers the Teig rule, and that point (1,2) is then the place:
    // NORD 2, ØST 1.
    auto lone = typedFeature(&teig, 3, {point(1, 2)});
    ZdiConflictSet teigs;
    DRGDM::validate(lone.get(), &teigs, nullptr, nullptr, nullptr, nullptr, C);
    ASSERT_EQ(teigs.numConflicts(), 1);
    EXPECT_EQ(coordinates(teigs.getConflict(0)), (Members{{"NORD", 2}, {L("ØST"), 1}}));
}

// In a sequence whose registry knows the boundary point type, the ends of a cadastral
// line must carry its mandatory attributes; a missing one is a warning.
TEST(ValidateFeature, BoundaryPointsCarryTheirMandatoryAttributes)
{
    // The attribute types, the registry and the set are declared in the order in which they refer
    // to each other, so they are destroyed in reverse and nothing is left pointing at a registry
    // that has gone.
    ZdiAttributeTypeRegistry attributes("ATR", 1, 0);
    auto* number = new ZdiIntegerAttributeType();
    number->setName("Punktnummer");
    // This second name is the one that counts in the check: the positions have an attribute
    // PUNKTNR, not Punktnummer, and the finding below says MÅLEMETODE, not Metode.
    number->setZOZOName("PUNKTNR");
    number->setMandatory(true);
    attributes.addAttributeType(number);
    auto* method = new ZdiStringAttributeType();
    method->setName("Metode");
    method->setZOZOName(L("MÅLEMETODE"));
    method->setMandatory(true);
    attributes.addAttributeType(method);
    ZdiFeatureTypeRegistry registry("FTR", 1, 0, nullptr);
    // The line itself has no type. The check finds the requirements for its ends through this
    // entry in the registry, by the type's name, and both attribute types on it are mandatory.
    auto* pointType = new ZdiFeatureType("TEIGGRENSEPUNKT", "", false, 0);
    pointType->addAttributeType(number);
    pointType->addAttributeType(method);
    registry.addFeatureType(pointType);
    ZdiGeodataSet set(&registry, nullptr);

    // Both ends have PUNKTNR and lack MÅLEMETODE, which makes two findings. The inner position
    // (5,0) has no attributes at all and adds none.
    auto line = idFeature(4, {curve(lineOf({attributed(0, 0), pos(5, 0), attributed(10, 0)}))});
    // The sequence is given the set because that is its way to the registry; the sequences in the
    // table have none, and their cadastral lines are not in a sequence at all.
    ZdiActionSequence sequence(&set);
    auto* create = new ZdiCreate();
    create->addFeature(line.get());
    sequence.addAction(create);
    ZdiConflictSet conflicts;
    // The answer is 0 although two findings were added: warnings of this kind do not stop the
    // sequence.
    EXPECT_EQ(DRGDM::validate(&sequence, &conflicts, nullptr, nullptr, nullptr, nullptr, G | C), 0);
    const std::string missing = L("Punkt mangler MÅLEMETODE som er en obligatorisk egenskap.");
    // One finding for each end, both with id 0 and not the line's id 4.
    EXPECT_EQ(rows(conflicts), (std::vector<Row>{{missing, 1, 0}, {missing, 1, 0}}));
}

// Under the cadastral rules, the positions where the curves of a boundary meet must carry
// the same attributes.
TEST(ValidateFeature, CadastralBoundaryJunctionsCompareAttributes)
{
    // Like attributed, but with a value to choose, so that two curves can disagree about the
    // position they share.
    auto marked = [](double x, double y, int value) {
        auto* p = new ZdiPosition2DWAttributes(x, y, nullptr);
        p->addAttribute(new ZdiIntegerAttribute("PUNKTNR", nullptr, value));
        return p;
    };
    // The first curve ends at (10,10) with the value 2 and the second starts there with the given
    // value. At the other junction, (0,0), both curves have 1, so only (10,10) can give a finding.
    auto make = [&marked](int value) {
        return idFeature(1, {boundary({{curve(lineOf({marked(0, 0, 1), pos(10, 0), marked(10, 10, 2)})), false},
                                       {curve(lineOf({marked(10, 10, value), pos(0, 10), marked(0, 0, 1)})), false}})});
    };
    // The value 2 matches and 3 does not. The last row repeats the mismatch without the cadastral
    // flag and expects silence, so the rule belongs to that flag alone.
    for (const auto& [value, flags, findings] :
         std::vector<std::tuple<int, int, bool>>{{2, C, false}, {3, C, true}, {3, 0, false}}) {
        auto feature = make(value);
        ZdiConflictSet conflicts;
        DRGDM::validate(feature.get(), &conflicts, nullptr, nullptr, nullptr, nullptr, flags);
        EXPECT_EQ(conflicts.numConflicts() > 0, findings) << value << " " << flags;
    }
}
