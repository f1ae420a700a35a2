// The validation runner through its entries: the validation library's run and the
// cleaning of its findings, the report and its answers, action sequences, keeping
// features by validity and the rewriting of cadastral arcs.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "DRGdmValidate.h"
#include "DRGdmValidateExports.h"
#include "ValidateModel.h"
#include "ZdiActionSequence.h"
#include "ZdiAttributeType.h"
#include "ZdiFeatureAction.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"
#include "ZdiTypeRegistry.h"
#include "ZsGeodataValidation.h"

using namespace validatetest;

namespace {

// A registry with one feature type "Bygning" that must have BYGGNR.
class Catalogue {
public:
    // The name matters to the runner, which leaves data of a registry called "Molvin" alone; the
    // default keeps clear of that. The two registries are created by their member initialisers, so
    // they exist before this body fills them.
    explicit Catalogue(const std::string& name = "Katalog")
    {
        number = new ZdiIntegerAttributeType();
        number->setName("BYGGNR");
        number->setZOZOName("BYGGNR");
        number->setMandatory(true);
        number->setPersistentID(31);
        attributes->addAttributeType(number);
        building = new ZdiFeatureType("Bygning", "", false, 0);
        building->setPersistentID(21);
        // The same object is entered in the attribute registry and on the feature type. A feature
        // of this type without BYGGNR is then one that lacks a mandatory attribute.
        building->addAttributeType(number);
        features->addFeatureType(building);
        registry.setFeatureTypeRegistry(features);
        registry.setAttributeTypeRegistry(attributes);
        // Left empty: the tests put no requirements on the geometry through the catalogue.
        registry.setSpatialPropertyTypeRegistry(new ZdiSpatialPropertyTypeRegistry("SPTR", 1, 0));
        registry.setName(name);
    }

    ZdiComposedTypeRegistry registry;
    // Plain pointers, kept after they have been handed to the composed registry so that tests can
    // still reach the feature type and the attribute type through the members below.
    ZdiFeatureTypeRegistry* features = new ZdiFeatureTypeRegistry("FTR", 1, 0, nullptr);
    ZdiAttributeTypeRegistry* attributes = new ZdiAttributeTypeRegistry("ATR", 1, 0);
    ZdiIntegerAttributeType* number = nullptr;
    ZdiFeatureType* building = nullptr;
};

// Returns a released pointer, meant to be handed straight to a geodata set. The point gives the
// feature a geometry, and without attributes it lacks the mandatory BYGGNR.
ZdiFeature* building(Catalogue& catalogue, std::int64_t id, std::initializer_list<ZdiAttribute*> attributes = {})
{
    return typedFeature(catalogue.building, id, {point(10, 10)}, attributes).release();
}

// Collects into a set, so several findings on one feature count once and their order does not
// matter. The search from position 0 backwards can match only at the start of the text, so a
// prefix found further in does not count.
std::set<std::int64_t> idsOf(const ZdiConflictSet& conflicts, const std::string& prefix)
{
    std::set<std::int64_t> ids;
    for (const Row& row : rows(conflicts))
        if (std::get<0>(row).rfind(prefix, 0) == 0)
            ids.insert(std::get<2>(row));
    return ids;
}

// The mapped files of this process whose names hold the text.
int mappedCopies(const std::string& name)
{
    // Linux lists one line per mapping here, and a shared library usually has several. Collecting
    // the paths in a set reduces them to one entry per file, so the result exceeds 1 only if the
    // library was loaded from different paths.
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> files;
    std::string line;
    while (std::getline(maps, line)) {
        // Lines without a slash are mappings without a file and are skipped. The path starts at
        // the first slash, and the name is looked for only from there on.
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.find(name, slash) != std::string::npos)
            files.insert(line.substr(slash));
    }
    return static_cast<int>(files.size());
}

// Asks the dynamic linker which shared object holds the address. An address it does not know gives
// an empty text, so the caller's search fails as an ordinary expectation.
std::string objectFile(const void* address)
{
    Dl_info info{};
    return dladdr(address, &info) != 0 && info.dli_fname != nullptr ? info.dli_fname : "";
}

} // namespace

// ---------------------------------------------------------------------------------------
// The validation library's run

TEST(ValidateRunner, EndToEndThroughTheValidationLibraryWithOneCopyOfEachLibrary)
{
    Catalogue catalogue;
    ZdiGeodataSet set(&catalogue.registry, nullptr);
    // Feature 1 meets the catalogue fully, so its id must not appear in any of the sets below.
    set.addComposite(building(catalogue, 1, {new ZdiIntegerAttribute("BYGGNR", catalogue.number, 7)}));
    set.addComposite(building(catalogue, 2, {new ZdiStringAttribute("TEKST", nullptr, "a"),
                                             new ZdiStringAttribute("FOO", nullptr, "b")}));
    ZdiConflictSet conflicts;
    const int flags = LibraryMandatoryAttributes | LibraryUnknownAttributes;
    const int result = DRGDM::validate(&set, &conflicts, nullptr, nullptr, nullptr, nullptr, flags);
    // The return value is the number of findings left in the set.
    EXPECT_EQ(result, conflicts.numConflicts());
    // Feature 2 lacks BYGGNR and has FOO; its TEXT attribute is one every group may carry.
    EXPECT_EQ(idsOf(conflicts, "Error 467:"), (std::set<std::int64_t>{2}));
    EXPECT_EQ(idsOf(conflicts, "Error 468: Egenskap FOO"), (std::set<std::int64_t>{2}));
    EXPECT_TRUE(idsOf(conflicts, "Error 468: Egenskap TEKST").empty());

    // One copy of each library: the utilities' entries and the validation library's class
    // live in their own shared objects, each mapped once.
    EXPECT_NE(objectFile(reinterpret_cast<const void*>(
                             static_cast<int (*)(ZdiGeoObject*, ZdiConflictSet*, const char*, const char*, const char*,
                                                 const char*, int)>(&DRGDM::validate)))
                  .find("libDRGdmUtilities.so"),
              std::string::npos);
    // RTLD_NOLOAD returns a handle only if the library is already in the process, so this shows
    // that the validation above loaded it; an ordinary dlopen would load it here and prove
    // nothing. The call adds a reference, which the dlclose below gives back without unloading the
    // library.
    void* library = dlopen("libZsValidation.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    dlclose(library);
    EXPECT_EQ(mappedCopies("libDRGdmUtilities.so"), 1);
    EXPECT_EQ(mappedCopies("libZsValidation.so"), 1);
}

TEST(ValidateRunner, UnknownAttributesThatEveryGroupCarriesAreDropped)
{
    // Four of the six are to go: those with error 468 for TEKST, KARTTEMA, OBJTYPE and LAG. The
    // one on FOO stays because of its attribute, and the one on TEKST with error 467 stays because
    // of its number. The text for LAG lacks the word "Egenskap" and is still recognised.
    const std::vector<std::string> prefilled{
        "Error 468: Egenskap TEKST er ukjent (UNKNOWN).",   "Error 468: Egenskap FOO er ukjent (UNKNOWN).",
        "Error 467: Objekt mangler egenskap TEKST ",        "Error 468: Egenskap KARTTEMA er ukjent (UNKNOWN).",
        "Error 468: Egenskap OBJTYPE er ukjent (UNKNOWN).", "Error 468:  LAG ",
    };
    // The geodata set has no features, so whatever is left afterwards comes from the texts put in
    // before the call. Each run starts with a new set and new findings.
    auto run = [&prefilled](ZdiTypeRegistry* registry, int flags) {
        ZdiGeodataSet set(registry, nullptr);
        ZdiConflictSet conflicts;
        for (const std::string& text : prefilled)
            conflicts.addConflict(new ZdiConflict(text, 2, 0, 1, nullptr));
        const int result = DRGDM::validate(&set, &conflicts, nullptr, nullptr, nullptr, nullptr, flags);
        std::vector<std::string> left;
        for (const Row& row : rows(conflicts))
            left.push_back(std::get<0>(row));
        return std::make_pair(result, left);
    };
    Catalogue katalog;
    // Flags 0: the library is not called, the set is still cleaned, and it passes.
    const auto cleaned = run(&katalog.registry, 0);
    // The return value is 6, the number before the cleaning, although two findings remain.
    EXPECT_EQ(cleaned.first, 6);
    EXPECT_EQ(cleaned.second,
              (std::vector<std::string>{"Error 468: Egenskap FOO er ukjent (UNKNOWN).",
                                        "Error 467: Objekt mangler egenskap TEKST "}));
    // Data of the registry "Molvin" is not validated, whatever the flags.
    Catalogue molvin("Molvin");
    // The value -1 has every flag bit set. All six findings are still there, so for this registry
    // even the cleaning is left out.
    EXPECT_EQ(run(&molvin.registry, -1).second, prefilled);
    Catalogue lower("molvin");
    // The comparison of the name respects case: "molvin" is treated like any other registry, and
    // cleaning takes the six findings down to two.
    EXPECT_EQ(run(&lower.registry, 0).second.size(), 2u);
    // No registry: nothing is validated.
    EXPECT_EQ(run(nullptr, -1).second, prefilled);
}

TEST(ValidateRunner, NullArguments)
{
    // One conflict set serves all the calls, so the last expectation shows that none of the
    // refused ones left a finding behind.
    ZdiConflictSet conflicts;
    auto f = idFeature(1, {point(0, 0)});
    // The cast picks the overload, since a bare nullptr would fit both the one for objects and the
    // one for action sequences.
    EXPECT_EQ(DRGDM::validate(static_cast<ZdiGeoObject*>(nullptr), &conflicts, "x", nullptr, nullptr, nullptr, -1), -1);
    EXPECT_EQ(DRGDM::validate(f.get(), nullptr, "x", nullptr, nullptr, nullptr, -1), -1);
    std::unique_ptr<ZdiSinglePoint> p(point(0, 0));
    // A point alone is accepted by the parameter's type but refused at run time, with the same -1
    // as a null argument.
    EXPECT_EQ(DRGDM::validate(p.get(), &conflicts, "x", nullptr, nullptr, nullptr, -1), -1);
    EXPECT_EQ(DRGDM::validate(static_cast<ZdiActionSequence*>(nullptr), &conflicts, "x", nullptr, nullptr, nullptr, -1),
              -1);
    ZdiActionSequence sequence;
    EXPECT_EQ(DRGDM::validate(&sequence, nullptr, "x", nullptr, nullptr, nullptr, -1), -1);
    // The entry with an options text follows the same rule: a missing feature or a missing
    // conflict set gives -1.
    EXPECT_EQ(DRGDM::validate("", nullptr, 0, &conflicts), -1);
    EXPECT_EQ(DRGDM::validate("", f.get(), 0, nullptr), -1);
    EXPECT_EQ(conflicts.numConflicts(), 0);
}

// ---------------------------------------------------------------------------------------
// The report

TEST(ValidateRunner, ReportAnswers)
{
    using Answer = std::optional<plat::NotifyAnswer>;
    const Answer yes = plat::NotifyAnswer::Yes;
    const Answer no = plat::NotifyAnswer::No;
    const Answer ok = plat::NotifyAnswer::Ok;
    // Left empty to mean that no answer is given, so the default button of the box decides.
    const Answer byDefault;
    auto warned = [] { return idFeature(5, {}); };                      // 29, level 1
    auto failed = [] { return idFeature(6, {point(60000000, 0)}); }; // 27, level 20
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ZdiFeature>()> make;
        Answer answer;
        int expected;
        plat::NotifyButtons buttons;
    };
    // A feature with only warnings leads to a question: Yes turns the result into 0, No keeps the
    // count, and the default button acts as No. An error offers OK alone, so its count of 1 cannot
    // be answered away.
    const std::vector<Case> cases{
        {"a warning answered Yes", warned, yes, 0, plat::NotifyButtons::YesNo},
        {"a warning answered No", warned, no, 1, plat::NotifyButtons::YesNo},
        {"a warning left to the default button", warned, byDefault, 1, plat::NotifyButtons::YesNo},
        {"an error answered OK keeps its count", failed, ok, 1, plat::NotifyButtons::Ok},
        {"an error left to the default button", failed, byDefault, 1, plat::NotifyButtons::Ok},
    };
    for (const Case& c : cases) {
        // Has to exist before the call, since it supplies the answer and records the boxes shown.
        // A new one in each round keeps the count of boxes to one row.
        Boxes boxes(c.answer);
        auto feature = c.make();
        ZdiConflictSet conflicts;
        EXPECT_EQ(DRGDM::validate(feature.get(), &conflicts, "Kontroll", "Hode", "Send?", "Rett feilene.", GeometryChecks), c.expected)
            << c.name;
        // Ends the test on a mismatch, because the lines below read the first box.
        ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
        EXPECT_EQ(boxes.shown[0].buttons, c.buttons) << c.name;
        EXPECT_EQ(boxes.shown[0].title, "Kontroll");
    }
    // A feature that passes shows nothing; neither does a report without a caption.
    Boxes none;
    auto good = idFeature(7, {point(1, 1)});
    ZdiConflictSet conflicts;
    EXPECT_EQ(DRGDM::validate(good.get(), &conflicts, "Kontroll", nullptr, nullptr, nullptr, GeometryChecks), 0);
    auto bad = warned();
    // The feature has a warning that would normally lead to a question. Without a caption the
    // count of 1 comes back directly and no box is recorded.
    EXPECT_EQ(DRGDM::validate(bad.get(), &conflicts, nullptr, nullptr, nullptr, nullptr, GeometryChecks), 1);
    EXPECT_TRUE(none.shown.empty());
}

TEST(ValidateRunner, ActionSequenceReport)
{
    // Breaks two rules at once: write protection, a warning here, and an extreme coordinate, an
    // error. The flag does not end the checks, so the count is 2.
    auto locked = idFeature(3, {point(60000000, 0)}, {flag("SKRIVEBESKYTTET", true)});
    ZdiActionSequence sequence;
    auto* create = new ZdiCreate();
    create->addFeature(locked.get());
    sequence.addAction(create);
    // Yes gives 0 for a sequence even though an error is among the findings; OK and No both leave
    // the count at 2.
    for (const auto& [answer, expected] : std::vector<std::pair<plat::NotifyAnswer, int>>{
             {plat::NotifyAnswer::Ok, 2}, {plat::NotifyAnswer::Yes, 0}, {plat::NotifyAnswer::No, 2}}) {
        Boxes boxes(answer);
        ZdiConflictSet conflicts;
        // Put in beforehand with level 0. The expected 2 shows that it is not part of the count.
        conflicts.addConflict(new ZdiConflict("Info", 0));
        EXPECT_EQ(DRGDM::validate(&sequence, &conflicts, "Oppdatering", nullptr, nullptr, nullptr, GeometryChecks), expected);
        EXPECT_EQ(boxes.shown.size(), 1u);
    }
}

TEST(ValidateRunner, ReportOfManyShowsTheFirstTwenty)
{
    // Makes 25 findings, of which the one at the given index has level 20 and the others level 1.
    // The first begins with "Error 466: ", which the box leaves out, so it reads just "m0"; the
    // others have the word further in and are shown unchanged. The second has a place, which is
    // printed after its text with NORD first, and its height -90000 is not shown.
    auto report = [](int errorAt) {
        Boxes boxes;
        ZdiConflictSet conflicts;
        for (int i = 0; i < 25; ++i)
            conflicts.addConflict(new ZdiConflict(i == 0 ? "Error 466: m0" : "An Error " + std::to_string(i) + ": m",
                                                  i == errorAt ? 20 : 1, 0, 0,
                                                  i == 1 ? DRGDM::getCoordinateAttribute(1, 2, -90000) : nullptr));
        // This feature passes, so it adds nothing and the result of 25 is made up of the findings
        // put in.
        auto good = idFeature(7, {point(1, 1)});
        const int result = DRGDM::validate(good.get(), &conflicts, "K", "Hode", "Send?", "Feil!", GeometryChecks);
        EXPECT_EQ(result, 25);
        // Returns a copy, since the recorder ends with this lambda. If no box was shown, at()
        // throws and does not read past the end.
        return boxes.shown.at(0);
    };
    // The box shows its text as Unicode.
    std::string lines = "\n * m0\n * An Error 1: m ( NORD = 2.000 ØST = 1.000 )";
    // Together with the two lines above this makes the 20 shown, with indexes 0 to 19; those from
    // 20 to 24 only count in the total.
    for (int i = 2; i < 20; ++i)
        lines += "\n * An Error " + std::to_string(i) + ": m";
    const auto question = report(22);  // the error is among the last five only
    EXPECT_EQ(question.kind, plat::NotifyKind::Warning);
    EXPECT_EQ(question.buttons, plat::NotifyButtons::YesNo);
    EXPECT_EQ(question.defaultAnswer, plat::NotifyAnswer::No);
    EXPECT_EQ(question.text, "Hode\n\nViser 20 av 25 meldinger.\n" + lines + "Send?");
    // Index 19 is the last one shown, and an error there turns the box into an error with OK as
    // its only button. Index 22 above is outside the shown part and leaves it a question. So the
    // kind of box follows the findings listed in it, and the closing text changes with it from
    // "Send?" to "Feil!".
    const auto error = report(19);
    EXPECT_EQ(error.kind, plat::NotifyKind::Error);
    EXPECT_EQ(error.buttons, plat::NotifyButtons::Ok);
    EXPECT_EQ(error.text, "Hode\n\nViser 20 av 25 meldinger.\n" + lines + "Feil!");
}

// ---------------------------------------------------------------------------------------
// Action sequences

TEST(ValidateRunner, ActionSequenceExcludesTheFirstEraseFromTheLibraryOnly)
{
    Catalogue catalogue;
    ZdiGeodataSet set(&catalogue.registry, nullptr);
    // None of the three features has BYGGNR, so each would be reported by the library. The two
    // that are erased are also write-protected, which the update rules report on their own.
    ZdiFeature* erasedFirst = building(catalogue, 1, {flag("SKRIVEBESKYTTET", true)});
    ZdiFeature* erasedSecond = building(catalogue, 2, {flag("SKRIVEBESKYTTET", true)});
    ZdiFeature* created = building(catalogue, 3);
    // The set is what the library validates, so the erased features must be in it as well;
    // otherwise their absence from the findings would show nothing.
    for (ZdiFeature* f : {erasedFirst, erasedSecond, created})
        set.addComposite(f);
    ZdiActionSequence sequence(&set);
    auto erase = [](ZdiFeature* feature) {
        auto* features = new ZdiFeatureSet();
        features->addFeature(feature);
        return new ZdiErase(false, nullptr, features);
    };
    // The order matters: only the feature of the first erase is kept from the library. Swapping
    // these two lines would swap ids 1 and 2 in the first expectation below.
    sequence.addAction(erase(erasedFirst));
    sequence.addAction(erase(erasedSecond));
    auto* create = new ZdiCreate();
    create->addFeature(created);
    sequence.addAction(create);
    ZdiConflictSet conflicts;
    EXPECT_GT(DRGDM::validate(&sequence, &conflicts, nullptr, nullptr, nullptr, nullptr, LibraryMandatoryAttributes), 0);
    // Feature 1 is missing here because the library was not given it, while 2, erased later, and
    // 3, created, are reported.
    EXPECT_EQ(idsOf(conflicts, "Error 467:"), (std::set<std::int64_t>{2, 3}));
    // The update rules still see both erased features, including the one the library did not get.
    // Feature 3 is not write-protected.
    EXPECT_EQ(idsOf(conflicts, "Objektet er skrivebeskyttet."), (std::set<std::int64_t>{1, 2}));
}

TEST(ValidateRunner, OptionsTextGivesTheLargestGap)
{
    // The boundary ends at (0,0.02) and starts at (0,0), so its gap is 0.02. An option lets it
    // pass when the largest gap allowed exceeds that.
    auto open = [] {
        ZdiBoundary* b = boundary({{curve(line({{0, 0}, {10, 0}, {10, 10}})), false},
                                   {curve(line({{10, 10}, {0, 10}, {0, 0.02}})), false}});
        return idFeature(1, {b});
    };
    // The key is matched without regard to case, and other keys before it are skipped:
    // "Tolerance=1,MAXGAP=0.021" accepts the gap. A space before the key makes the option
    // ineffective, so " MaxGap=0.03" still gives a finding. A negative value, an empty text and a
    // null pointer also leave the gap of 0.02 reported.
    for (const auto& [options, expected] : std::vector<std::pair<const char*, int>>{
             {"", 1}, {"maxgap=0.03", 0}, {"MaxGap= 0.03,MaxGap=0.01", 1}, {" MaxGap=0.03", 1},
             {"Tolerance=1,MAXGAP=0.021", 0}, {"MaxGap=-1", 1}, {nullptr, 1}}) {
        auto feature = open();
        ZdiConflictSet conflicts;
        EXPECT_EQ(DRGDM::validate(options, feature.get(), GeometryChecks, &conflicts), expected) << (options ? options : "null");
    }
}

// ---------------------------------------------------------------------------------------
// Keeping features by validity

TEST(ValidateRunner, ValidateSurfacesKeepsValidFeaturesAlways)
{
    // Feature 1 is closed, feature 2 has a gap of 0.5 between (0,0.5) and (0,0), and feature 3 has
    // no surface at all. Only the second should fail, so 1 and 3 show that the others are kept and
    // their order preserved.
    auto make = [](ZdiGeodataSet& set) {
        set.addComposite(idFeature(1, {boundary({{curve(square(0, 0, 10)), false}})}).release());
        set.addComposite(idFeature(2, {boundary({{curve(line({{0, 0}, {10, 0}, {10, 10}, {0, 0.5}})), false}})})
                             .release());  // open: fails under the surface checks
        set.addComposite(idFeature(3, {point(1, 1)}).release());
    };
    auto ids = [](const ZdiGeodataSet& set) {
        std::vector<std::int64_t> out;
        for (int i = 0; i < set.numComposites(); ++i)
            out.push_back(set.getComposite(static_cast<std::uint32_t>(i))->getPersistentID());
        return out;
    };
    // The two lists are the ids expected after the call, in the order of the set.
    struct Case {
        const char* options;
        bool withTarget;
        std::vector<std::int64_t> source;
        std::vector<std::int64_t> target;
    };
    // Without a target the source itself is thinned out; with one the source stays complete and
    // the features kept go to the target. The option keeps the failing feature too, in either
    // arrangement.
    for (const Case& c : std::vector<Case>{{"", false, {1, 3}, {}},
                                           {"KeepSurfacesWithError=J", false, {1, 2, 3}, {}},
                                           {"", true, {1, 2, 3}, {1, 3}},
                                           {"KeepSurfacesWithError=J", true, {1, 2, 3}, {1, 2, 3}}}) {
        ZdiGeodataSet source;
        make(source);
        ZdiGeodataSet target;
        ZdiConflictSet conflicts;
        // True means that the run was carried out, not that every feature passed: feature 2 fails
        // in all four cases.
        EXPECT_TRUE(DRGDM::validateSurfaces(c.options, &source, c.withTarget ? &target : nullptr, &conflicts));
        EXPECT_EQ(ids(source), c.source) << c.options << c.withTarget;
        EXPECT_EQ(target.numComposites(), static_cast<int>(c.target.size())) << c.options << c.withTarget;
        // The finding on feature 2 is recorded even when the option keeps the feature.
        EXPECT_EQ(conflicts.numConflicts(), 1);
    }
    // Every feature failing and no target: the source is emptied.
    ZdiGeodataSet failing;
    // Feature 4 has no geometry and feature 5 an extreme coordinate, so the failures here are not
    // limited to surfaces. Null options and a null conflict set are both accepted by this call.
    failing.addComposite(idFeature(4, {}).release());
    failing.addComposite(idFeature(5, {point(0, 60000000)}).release());
    EXPECT_TRUE(DRGDM::validateSurfaces(nullptr, &failing, nullptr, nullptr));
    EXPECT_EQ(failing.numComposites(), 0);
    // A missing source is the case that gives false.
    EXPECT_FALSE(DRGDM::validateSurfaces("", nullptr, &failing, nullptr));
}

// ---------------------------------------------------------------------------------------
// Cadastral arcs

TEST(ValidateRunner, ReplacedArcsBecomeEraseAndCreate)
{
    // The ids 40 for the feature and 41 for its curve differ, so the checks below can follow each
    // of them. The replace action also gets a feature without arcs, to show that only the one with
    // an arc is moved.
    ZdiGeodataSet set;
    ZdiFeature* arc = idFeature(40, {curve(lineOf({pos(0, 0), arcPos(10, 0, 6)}), 41)}).release();
    ZdiFeature* plain = idFeature(50, {curve(line({{0, 0}, {5, 5}}), 51)}).release();
    set.addComposite(arc);
    set.addComposite(plain);
    ZdiActionSequence sequence(&set);
    auto* replace = new ZdiReplace();
    replace->addFeature(arc);
    replace->addFeature(plain);
    sequence.addAction(replace);
    // Ends the test if the rewriting is refused, since everything below reads its result.
    ASSERT_TRUE(DRGDM::matrikkelMoveArcsToEraseCreate(&sequence, nullptr));

    // The replace stays first, now with the plain feature alone, followed by the create and then
    // the erase. The dynamic casts below also confirm that order.
    ASSERT_EQ(sequence.numActions(), 3);
    EXPECT_EQ(replace->numFeatures(), 1);
    EXPECT_EQ(replace->getFeature(0), plain);
    auto* create = dynamic_cast<ZdiCreate*>(sequence.getAction(1));
    ASSERT_NE(create, nullptr);
    ASSERT_EQ(create->numFeatures(), 1);
    // The original object moves to the create action. It and its curve get negated ids, 40 to -40
    // and 41 to -41, which frees the old id for the erase.
    EXPECT_EQ(create->getFeature(0), arc);
    EXPECT_EQ(arc->getPersistentID(), -40);
    EXPECT_EQ(arc->getSpatial(0)->getPersistentID(), -41);
    auto* erase = dynamic_cast<ZdiErase*>(sequence.getAction(2));
    ASSERT_NE(erase, nullptr);
    auto* erased = dynamic_cast<ZdiFeatureSet*>(erase->getSelectionSet());
    ASSERT_NE(erased, nullptr);
    ASSERT_EQ(erased->numFeatures(), 1);
    // The erase holds a new feature with the old id 40, not the original object, which by now is
    // the one to be created.
    EXPECT_EQ(erased->getFeature(0)->getPersistentID(), 40);
    ASSERT_EQ(set.numComposites(), 3);
    // The new feature is also added to the geodata set, as its third member, and has no spatials:
    // for the erase its id is enough.
    EXPECT_EQ(set.getComposite(2), erased->getFeature(0));
    EXPECT_EQ(dynamic_cast<ZdiFeature*>(set.getComposite(2))->numSpatials(), 0);

    // A replace left empty goes.
    ZdiActionSequence only(&set);
    // Two replace actions, one without arcs and one with nothing but an arc feature. The second
    // becomes empty and is removed while a create and an erase are added, so the count goes from 2
    // to 3 and the first action keeps its place.
    auto* lone = new ZdiReplace();
    lone->addFeature(plain);
    ZdiFeature* second = idFeature(60, {curve(lineOf({pos(0, 0), arcPos(10, 0, 6)}))}).release();
    set.addComposite(second);
    auto* arcs = new ZdiReplace();
    arcs->addFeature(second);
    only.addAction(lone);
    only.addAction(arcs);
    ASSERT_TRUE(DRGDM::matrikkelMoveArcsToEraseCreate(&only, nullptr));
    EXPECT_EQ(only.numActions(), 3);
    EXPECT_EQ(only.getAction(0), lone);
}

TEST(ValidateRunner, ArcsAreNotMovedWithoutASetOrAFeatureSetErase)
{
    // The features stay in the unique_ptr of this test and are not put in any set, so each is
    // freed here.
    auto arcFeature = [] { return idFeature(40, {curve(lineOf({pos(0, 0), arcPos(10, 0, 6)}))}); };
    EXPECT_FALSE(DRGDM::matrikkelMoveArcsToEraseCreate(nullptr, nullptr));

    auto lonely = arcFeature();
    // Without a geodata set there is nowhere to add the feature for the erase. The call answers
    // false and leaves the sequence and its replace action as they were.
    ZdiActionSequence withoutSet;
    auto* replace = new ZdiReplace();
    replace->addFeature(lonely.get());
    withoutSet.addAction(replace);
    EXPECT_FALSE(DRGDM::matrikkelMoveArcsToEraseCreate(&withoutSet, nullptr));
    EXPECT_EQ(withoutSet.numActions(), 1);
    EXPECT_EQ(replace->numFeatures(), 1);

    ZdiGeodataSet set;
    auto queried = arcFeature();
    ZdiActionSequence byQuery(&set);
    // The erase already in the sequence selects by query and not by a set of features, and that
    // makes the rewriting refuse.
    byQuery.addAction(new ZdiErase(false, nullptr, new ZdiQuerySet()));
    auto* second = new ZdiReplace();
    second->addFeature(queried.get());
    byQuery.addAction(second);
    EXPECT_FALSE(DRGDM::matrikkelMoveArcsToEraseCreate(&byQuery, nullptr));
    // The refusal comes before anything is changed: the actions, the replace, the geodata set and
    // the id 40 are all as before. A caller that gets false still has its original sequence.
    EXPECT_EQ(byQuery.numActions(), 2);
    EXPECT_EQ(second->numFeatures(), 1);
    EXPECT_EQ(set.numComposites(), 0);
    EXPECT_EQ(queried->getPersistentID(), 40);

    // Without arcs nothing is asked of the sequence.
    auto straight = idFeature(1, {curve(line({{0, 0}, {1, 1}}))});
    // This sequence has no geodata set either, like the first one refused above, yet the answer is
    // true, because the set is needed only when there is an arc to move.
    ZdiActionSequence plain;
    auto* third = new ZdiReplace();
    third->addFeature(straight.get());
    plain.addAction(third);
    EXPECT_TRUE(DRGDM::matrikkelMoveArcsToEraseCreate(&plain, nullptr));
    EXPECT_EQ(plain.numActions(), 1);
}
