// The command language: lines to commands, selection of a group and the run.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "DRGdmConvert.h"
#include "DRGdmCheckCommands.h"
#include "DRGdmConvertCommands.h"
#include "Number.h"
#include "TestModel.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiSelectionSet.h"

namespace {

// Three features with ids 1 to 3, each holding one NAVN attribute (n1 to n3). The ids are one
// higher than the indexes in the set, and the three features are what the /3 in the expected
// descriptions counts.
struct Model {
    Model()
    {
        for (int i = 1; i <= 3; ++i) {
            auto f = t::feature({t::str("NAVN", "n" + std::to_string(i))});
            f->setPersistentID(i);
            // release() gives up the unique_ptr's hold, so from here the set has the feature.
            set.addComposite(f.release());
        }
    }
    ZdiGeodataSet set;
};

// A short description of a parsed command: its class, parameter text and settings.
std::string describe(const DRGdmConvert& command)
{
    // The first cast that matches decides the name, and a class without a branch leaves kind empty
    // for the fallback below. Settings are part of the name so that a wrongly read option fails
    // the comparison, not only a wrong class.
    std::string kind;
    if (auto* c = dynamic_cast<const DRGdmConvertDelete*>(&command))
        kind = c->positionAttributes ? "DeletePos" : "Delete";
    else if (auto* c = dynamic_cast<const DRGdmConvertAdd*>(&command))
        kind = c->onlyMissing ? "AddMissing" : "Add";
    else if (auto* c = dynamic_cast<const DRGdmConvertRename*>(&command))
        kind = std::string(c->positionAttributes ? "RenamePos" : "Rename") + (c->removeSource ? "" : "Copy");
    else if (dynamic_cast<const DRGdmChangeCode*>(&command))
        kind = "Code";
    else if (auto* c = dynamic_cast<const DRGdmValidateCommand*>(&command))
        kind = "Check" + std::to_string(c->mask);
    else if (auto* c = dynamic_cast<const DRGdmConvert2to1*>(&command))
        kind = std::string("TwoToOne") + (c->positionAttributes ? "Pos" : "");
    else if (auto* c = dynamic_cast<const DRGdmValidatePlan*>(&command))
        kind = "Plan:" + c->mode + (c->geodataSet != nullptr ? "+set" : "");
    else if (auto* c = dynamic_cast<const DRGdmValidateCommonBoundary*>(&command))
        kind = std::string("Boundary") + (c->geodataSet != nullptr ? "+set" : "");
    else if (auto* c = dynamic_cast<const DRGdmValidateIntersections*>(&command))
        kind = std::string("Intersections") + (c->geodataSet != nullptr ? "+set" : "") + ":" +
               (c->innerBoundaries ? "I" : "") + (c->lines ? "K" : "") + (c->surfaces ? "F" : "") +
               (c->overlapsOnly ? "O" : "") + (c->reportLoops ? "L" : "") + (c->useArcs ? "B" : "");
    else if (dynamic_cast<const DRGdmValidateInteriors*>(&command))
        kind = "Holes";
    else if (auto* c = dynamic_cast<const DRGdmSetDirectionPointDistance*>(&command))
        kind = "Direction" + plat::formatFixed(c->distance, 6);
    else if (auto* c = dynamic_cast<const DRGdmFindOverlappingVectors*>(&command))
        kind = "Overlaps" + plat::formatFixed(c->tolerance, 6);
    else if (dynamic_cast<const DRGdmValidateSpatialType*>(&command))
        kind = "SpatialType";
    else if (dynamic_cast<const DRGdmValidatePositionAttributes*>(&command))
        kind = "PositionAttributes";
    if (kind.empty()) {
        // The class name, with what the run gives it.
        kind = typeid(command).name();
        // This relies on the name form of GCC and Clang, where a global class is written as its
        // length and then its name: 15DRGdmSplitValue becomes DRGdmSplitValue here and SplitValue
        // after the next line. Another compiler's form, or a class moved into a namespace, would
        // break the expected texts.
        kind.erase(0, kind.find_first_not_of("0123456789"));
        kind.erase(0, 5); // "DRGdm"
        // No number at all means that the command has no selection object; /0 means that it has
        // one and it is empty.
        if (command.features() != nullptr)
            kind += "/" + std::to_string(command.features()->numFeatures());
    }
    // The parameter text stands in brackets so that leading and trailing blanks show in a failure.
    return kind + "[" + command.parameterText() + "]";
}

// Builds a group without a query, which selects every feature of the set, and describes its
// commands in order. Only strings leave the function, since the commands belong to the group and
// go with it.
std::vector<std::string> parse(const DRGdmConvert::Lines& lines, ZdiGeodataSet* set)
{
    DRGdmConvert group(set, nullptr, lines);
    std::vector<std::string> out;
    for (const auto& command : group.commands())
        out.push_back(describe(*command));
    return out;
}

} // namespace

TEST(CommandParser, LinesToCommands)
{
    Model m;
    struct Case {
        // A line that starts with a known keyword, in upper case and after optional blanks, opens
        // a command. Another line is joined to an earlier command's text with one blank. Lines
        // that are empty or have ! as their very first character are dropped, but " !note" starts
        // with a blank and is therefore joined. Lines before the first command are dropped too.
        DRGdmConvert::Lines lines;
        // The text in brackets is what follows the keyword, with its separator kept, and it ends
        // at a line break inside the line: "SLETT A\nB" gives " A".
        std::vector<std::string> commands;
    };
    // Mask checks of one group are gathered in the first such command: 65568 is 65536 for
    // SJEKK-DATO plus 32 for SJEKK-OBLIGATORISKE-EGENSKAPER, and VALIDER gives -1, all bits set.
    // Options and numbers come from the keyword line alone, so FLATE on a following line joins the
    // text but leaves KF. A distance of 0.05 or x gives 20, and an overlap tolerance of 0 gives
    // 0.01.
    const Case cases[] = {
        {{"SLETT NAVN"}, {"Delete[ NAVN]"}},
        {{"  STRYK\tA B  "}, {"Delete[\tA B  ]"}},
        {{"PUNKTEGENSKAP-SLETT *"}, {"DeletePos[ *]"}},
        {{"PUNKTEGENSKAP-STRYK KP"}, {"DeletePos[ KP]"}},
        {{"LEGG-TIL A 1", "LEGG-TIL-MANGLENDE B"}, {"Add[ A 1]", "AddMissing[ B]"}},
        {{"BYTT-NAVN A B", "KOPIER-EGENSKAP A B", "PUNKTEGENSKAP-BYTT-NAVN A B"},
         {"Rename[ A B]", "RenameCopy[ A B]", "RenamePos[ A B]"}},
        {{"BYTT-KODE A 1 2"}, {"Code[ A 1 2]"}},
        {{"SLETT"}, {"Delete[]"}},
        {{"SLETT A\nB"}, {"Delete[ A]"}},
        // Continuations, comments and what is no keyword.
        {{"slett A"}, {}},
        {{"SLETT A", "slett B"}, {"Delete[ A slett B]"}},
        {{"SLETT A", "!comment", "", " !note"}, {"Delete[ A  !note]"}},
        {{"x", "SLETT A", "  B C"}, {"Delete[ A   B C]"}},
        // Check bits share one command.
        {{"SJEKK-DATO p1", "SJEKK-OBLIGATORISKE-EGENSKAPER p2"}, {"Check65568[ p1]"}},
        {{"VALIDER", "SJEKK-DATO"}, {"Check-1[]"}},
        {{"SJEKK-GEOMETRITYPE x"}, {"Check512[ x]", "SpatialType[]"}},
        {{"SJEKK-DATO", "SLETT A", "SJEKK-GEOMETRITYPE x"},
         {"Check66048[]", "Delete[ A]", "SpatialType[]"}},
        {{"SLETT A", "SJEKK-OBJEKT-UTENFOR-PLANGRENSE", "more"}, {"Delete[ A more]", "CheckNotMade/0[]"}},
        {{"SJEKK-DOBLE-VEKTORER PUNKT"}, {"Intersections+set:KO[KURVE KUN-OVERLAPPENDE-VEKTORER]"}},
        {{"SJEKK-PUNKTEGENSKAPER A B", "C,D"}, {"PositionAttributes[ C,D]"}},
        {{"SJEKK-HULL 10", "TILLAT"}, {"Holes[ 10 TILLAT]"}},
        // The geometry checks and their options.
        {{"SJEKK-PLANGRENSER Plan,Grense\tVeg"}, {"Boundary+set[ Plan,Grense\tVeg]"}},
        {{"SJEKK-EGENKRYSNING"}, {"Intersections+set:KF[]"}},
        {{"SJEKK-EGENKRYSNING FLATE RAPPORTER-L\xD8KKE"}, {"Intersections+set:FL[ FLATE RAPPORTER-L\xD8KKE]"}},
        {{"SJEKK-EGENKRYSNING kurver,bruk-bue indre-avgrensing"},
         {"Intersections+set:IKB[ kurver,bruk-bue indre-avgrensing]"}},
        // A word holding both KURVE and FLATE sets the first that the list names.
        {{"SJEKK-EGENKRYSNING KURVEFLATE rapporter-l\xF8kke"}, {"Intersections+set:KL[ KURVEFLATE rapporter-l\xF8kke]"}},
        {{"SJEKK-EGENKRYSNING", "FLATE"}, {"Intersections+set:KF[ FLATE]"}},
        {{"FLYTT-RETNINGSPUNKT 5", "7"}, {"Direction5.000000[ 5 7]"}},
        {{"FLYTT-RETNINGSPUNKT 0.05"}, {"Direction20.000000[ 0.05]"}},
        {{"FLYTT-RETNINGSPUNKT x"}, {"Direction20.000000[ x]"}},
        {{"SJEKK-OVERLAPPENDE-VEKTORER 0.0001"}, {"Overlaps0.000100[ 0.0001]"}},
        {{"SJEKK-OVERLAPPENDE-VEKTORER\t,2.5"}, {"Overlaps2.500000[\t,2.5]"}},
        {{"SJEKK-OVERLAPPENDE-VEKTORER 0"}, {"Overlaps0.010000[ 0]"}},
        // Each further keyword makes its own class, with the selection or none.
        {{"PUNKTEGENSKAP-PTEMA A B T"}, {"TwoToOnePos[ A B T]"}},
        {{"PUNKTEGENSKAP-TIL-OBJEKT A"}, {"PositionAttributeToFeature/3[ A]"}},
        {{"OBJEKT-TIL-PUNKTEGENSKAP Kum"}, {"SinglePointToPosition/0[ Kum]"}},
        {{"KONVERTER-PUNKTEGENSKAP-TIL-PUNKT Kum NR"}, {"PositionToSinglePoint/0[ Kum NR]"}},
        {{"BYTT-KODE-AREALPLAN KOMM 1 2"}, {"ChangeCodeAreaPlan/3[ KOMM 1 2]"}},
        {{"BYTT-NAVN-KODE A B * *"}, {"ChangeNameCode/3[ A B * *]"}},
        {{"SET-OBJTYPE Veg", "NY-OBJTYPE Bygg"}, {"SetFeatureType/3[ Veg]", "SetFeatureType/3[ Bygg]"}},
        {{"BYTT-OBJTYPE Veg"}, {"ChangeFeatureType/3[ Veg]"}},
        {{"BYTT-GEOMETRITYPE KURVE LINJE"}, {"ChangeGeometryType/3[ KURVE LINJE]"}},
        {{"FASTMERKEREGISTER-TIL-ZOZO 22"}, {"FMRegToZozo/3[ 22]"}},
        {{"SPLITT-EGENSKAP A B C"}, {"SplitValue/3[ A B C]"}},
        {{"SJEKK-AR5-EGENSKAPER f"}, {"ValidateAttributeCombinations/3[ f]"}},
        {{"SJEKK-PLAN-EGENSKAPER f"}, {"ValidateAttributeCombinationsNew/3[ f]"}},
        {{"SJEKK-NASJONALAREALPLANID", "SJEKK-VERTNIV x"},
         {"Plan:SJEKK-NASJONALAREALPLANID+set[]", "Plan:SJEKK-VERTNIV+set[ x]"}},
        {{"SJEKK-DOBBELTPUNKT 0.1"}, {"ValidateEqualPositions/3[ 0.1]"}},
        {{"SIL-PUNKTER 1", "2"}, {"SimlifyPositions/3[ 1 2]"}},
        {{"MAKS-ANTALL-PUNKTER 100"}, {"MaxPositions/3[ 100]"}},
        {{"SJEKK-GAP-I-FLATER 0.01"}, {"ValidateGap/3[ 0.01]"}},
        {{"SJEKK-BUER 0.05"}, {"ValidateArc/3[ 0.05]"}},
        {{"ENDRE-BUE BUE-TIL-KURVE 1"}, {"ConvertArc/3[ BUE-TIL-KURVE 1]"}},
        {{"SJEKK-2D-TYPER none.txt"}, {"Validate2DTypes/3[ none.txt]"}},
        {{"SJEKK-OBJEKT-UTENFOR-PLANGRENSE"}, {"CheckNotMade/0[]"}},
    };
    for (const auto& c : cases) {
        // Joined only to name the failing case in the message.
        std::string joined;
        for (const auto& line : c.lines)
            joined += line + " | ";
        EXPECT_EQ(parse(c.lines, &m.set), c.commands) << joined;
    }
}

// Pins the advertised list, its order included, and then shows that the parser knows each entry.
// Accepted spellings such as STRYK, VALIDER and SET-OBJTYPE are left out of the list, so a new
// keyword has to be added here only if it is advertised.
TEST(CommandParser, EveryAdvertisedKeywordIsParsed)
{
    Model m;
    const auto keywords = DRGdmConvert::getValidMIOCommands();
    const std::vector<std::string> advertised = {
        "SLETT", "PUNKTEGENSKAP-SLETT", "LEGG-TIL", "LEGG-TIL-MANGLENDE", "BYTT-NAVN", "KOPIER-EGENSKAP",
        "PUNKTEGENSKAP-BYTT-NAVN", "PUNKTEGENSKAP-PTEMA", "PUNKTEGENSKAP-TIL-OBJEKT", "OBJEKT-TIL-PUNKTEGENSKAP",
        "KONVERTER-PUNKTEGENSKAP-TIL-PUNKT", "SIL-PUNKTER", "MAKS-ANTALL-PUNKTER", "BYTT-KODE", "BYTT-KODE-AREALPLAN",
        "BYTT-NAVN-KODE", "NY-OBJTYPE", "BYTT-OBJTYPE", "BYTT-GEOMETRITYPE", "FASTMERKEREGISTER-TIL-ZOZO",
        "SJEKK-LOVLIGE-EGENSKAPSVERDIER", "SJEKK-OBLIGATORISKE-EGENSKAPER", "SJEKK-ANTALL_GJENTATTE-EGENSKAPER",
        "SJEKK-UKJENTE-EGENSKAPER", "SJEKK-AR5-EGENSKAPER", "SJEKK-PLAN-EGENSKAPER", "SJEKK-PLANGRENSER",
        "SJEKK-NASJONALAREALPLANID", "SJEKK-OBJEKT-UTENFOR-PLANGRENSE", "SJEKK-VERTNIV", "SJEKK-DOBBELTPUNKT",
        "SJEKK-GAP-I-FLATER", "SJEKK-BUER", "ENDRE-BUE", "SJEKK-GEOMETRITYPE", "SJEKK-LOVLIGE-KODEVERDIER",
        "SJEKK-2D-TYPER", "SJEKK-EGENKRYSNING", "SJEKK-DOBLE-VEKTORER", "SJEKK-SENTRALPUNKT",
        "SJEKK-FLATER-UTEN-AREAL", "SJEKK-HULL", "SJEKK-DATO", "FLYTT-RETNINGSPUNKT", "SJEKK-OVERLAPPENDE-VEKTORER",
        "SJEKK-PUNKTEGENSKAPER"};
    // Stops here if an entry of the expected list is lost or added by mistake, before the two
    // lists are compared.
    ASSERT_EQ(advertised.size(), 46u);
    EXPECT_EQ(keywords, advertised);
    for (const auto& keyword : keywords) {
        // The second line is no keyword, so it must not add a command and change the count below.
        DRGdmConvert group(&m.set, nullptr, {keyword + " x", "continued"});
        // SJEKK-GEOMETRITYPE is the exception with two commands: it sets bit 512 in the shared
        // check command and also makes a spatial type command.
        ASSERT_EQ(group.commands().size(), keyword == "SJEKK-GEOMETRITYPE" ? 2u : 1u) << keyword;
        EXPECT_EQ(group.commands().front()->keyword(), keyword);
    }
}

// Covers what a group selects without a query, with an extent, and when the where clause matches
// the set itself.
TEST(CommandParser, SelectionOfAGroup)
{
    Model m;
    {
        DRGdmConvert group(&m.set, nullptr, {"SLETT A", "OBJEKT-TIL-PUNKTEGENSKAP x"});
        ASSERT_EQ(group.features()->numFeatures(), 3);
        EXPECT_EQ(group.commands()[0]->features()->numFeatures(), 3);
        // The same pointer, not an equal feature: commands work directly on the set's composites,
        // so their changes show in the set without being copied back.
        EXPECT_EQ(group.commands()[0]->features()->getFeature(2), m.set.getComposite(2));
        // This command gets an empty selection although the group has three features.
        EXPECT_EQ(group.commands()[1]->features()->numFeatures(), 0);
    }
    {
        ZdiQuery query;
        // With this extent the where clause below does not narrow the selection: no feature has id
        // 5, and still all three are selected.
        query.addExtent(static_cast<std::uint32_t>(-9010));
        query.setWhere(new ZdiQueryPersistentID(5));
        DRGdmConvert group(&m.set, &query, {"SLETT A"});
        EXPECT_EQ(group.features()->numFeatures(), 3);
    }
    {
        ZdiQuery query;
        // Id 0 matches the set object and none of its features, which start at 1. The selection
        // then holds one entry, the set itself.
        query.setWhere(new ZdiQueryPersistentID(0));
        DRGdmConvert group(&m.set, &query, {"SLETT NAVN"});
        ASSERT_EQ(group.features()->numFeatures(), 1);
        EXPECT_EQ(group.features()->getFeature(0), &m.set);
        ZdiConflictSet conflicts;
        group.convert(&conflicts);
        // The set itself is the only thing selected and has no NAVN to delete, so no id is
        // recorded, and the features inside it are not reached through it.
        EXPECT_TRUE(group.getChangedIds().empty());
    }
}

TEST(CommandParser, WhereSelection)
{
    Model m;
    ZdiQuery query;
    query.setWhere(new ZdiQueryPersistentID(2));
    // The pair holds the address of the query, so the query must live until the run is over.
    DRGdmConvert::Pairs pairs{{&query, {"SLETT NAVN"}}};
    ZdiConflictSet conflicts;
    EXPECT_EQ(drgdm::runConversion(&m.set, pairs, &conflicts), (std::set<std::int64_t>{2}));
    // Index 0 is id 1, which the query left out, so its NAVN is still there; index 1 is id 2,
    // which lost its only attribute.
    EXPECT_EQ(m.set.getComposite(0)->numAttributes(), 1);
    EXPECT_EQ(m.set.getComposite(1)->numAttributes(), 0);
}

TEST(CommandRun, GroupsRunInOrderAndIdsAreMerged)
{
    Model m;
    // Order matters here. SLETT B finds something only if the first group has already made A and
    // renamed it to B; run the other way, B would remain and the last count would not be 3. The
    // group without lines adds neither ids nor messages.
    DRGdmConvert::Pairs pairs{{nullptr, {"LEGG-TIL A 1", "BYTT-NAVN A B"}}, {nullptr, {"SLETT B"}}, {nullptr, {}}};
    ZdiConflictSet conflicts;
    const auto ids = drgdm::runConversion(&m.set, pairs, &conflicts);
    // Three commands touch each feature, yet each id is there once, since the result is a set.
    EXPECT_EQ(ids, (std::set<std::int64_t>{1, 2, 3}));
    for (auto* composite : m.set.composites())
        EXPECT_EQ(composite->numAttributes(), 1); // NAVN only: A became B, B was deleted
    EXPECT_EQ(t::texts(conflicts), (std::vector<std::string>{"Antall egenskaper lagt til/endret: 3",
                                                             "Antall egenskaper med nytt navn: 3",
                                                             "Antall egenskaper slettet: 3"}));
}

TEST(CommandRun, NullSetAndCheckNotMade)
{
    ZdiConflictSet conflicts;
    // Without a set there is nothing to run on: the result is empty and no conflict is added. The
    // count of 1 further down depends on that, because the same conflict set is used again.
    EXPECT_TRUE(drgdm::runConversion(nullptr, {{nullptr, {"SLETT A"}}}, &conflicts).empty());
    EXPECT_EQ(conflicts.numConflicts(), 0);

    // The check that is accepted but not made says so, and never reads as passed.
    Model m;
    // The extra line must not turn into a second command or a second report.
    drgdm::runConversion(&m.set, {{nullptr, {"SJEKK-OBJEKT-UTENFOR-PLANGRENSE", "more"}}}, &conflicts);
    ASSERT_EQ(conflicts.numConflicts(), 1);
    // The report's level is checked as well as its text, since level 20 is what a command that
    // throws gets.
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 21);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(),
              "Kontrollen SJEKK-OBJEKT-UTENFOR-PLANGRENSE er ikke utf\xF8rt.");
}

namespace {

// A command that changes its features and then fails.
class ParserFailingCommand : public DRGdmConvert {
public:
    // Sets the protected fields that a parsed command would get from its line. The run builds its
    // failure message from them, which gives "FEIL x".
    explicit ParserFailingCommand(ZdiFeatureSet* features) : DRGdmConvert(features) { keyword_ = "FEIL"; text_ = " x"; }
    void convert(ZdiConflictSet*) override
    {
        // Recorded before the throw, so the run has to collect ids from a command that did not
        // finish. No feature has id 7, so it can only come from here.
        recordChanged(7);
        throw std::runtime_error("brutt");
    }
};

// A run whose commands are put in by hand, since no command line leads to the failing one. The
// base gets an empty list of pairs and adds none of its own, which leaves exactly these three in
// this order.
class ParserRunWithFailure : public DRGdmConvert {
public:
    ParserRunWithFailure(ZdiGeodataSet* set) : DRGdmConvert(set, DRGdmConvert::Pairs{})
    {
        commands_.push_back(std::make_unique<DRGdmConvert>(set, nullptr, DRGdmConvert::Lines{"LEGG-TIL A 1"}));
        // A null selection will do, because this convert() does not look at its features.
        commands_.push_back(std::make_unique<ParserFailingCommand>(nullptr));
        // Its effect would be visible: had it run, NAVN would be gone and the attribute count in
        // the test would be 1.
        commands_.push_back(std::make_unique<DRGdmConvert>(set, nullptr, DRGdmConvert::Lines{"SLETT NAVN"}));
    }
};

} // namespace

TEST(CommandRun, AThrowingCommandEndsTheRunWithItsIds)
{
    Model m;
    ParserRunWithFailure run(&m.set);
    ZdiConflictSet conflicts;
    // The exception ends inside convert() and comes out as a conflict, so a caller needs no try
    // block but has to look at the conflict set.
    EXPECT_NO_THROW(run.convert(&conflicts));
    // The group before it ran, the failing command's own id stays, the group after it
    // did not run.
    EXPECT_EQ(run.getChangedIds(), (std::set<std::int64_t>{1, 2, 3, 7}));
    // NAVN and the added A. The failure does not undo the work of the group before it.
    EXPECT_EQ(m.set.getComposite(0)->numAttributes(), 2);
    // The first is the count message from LEGG-TIL, the second the failure.
    ASSERT_EQ(conflicts.numConflicts(), 2);
    EXPECT_EQ(conflicts.getConflict(1)->getLevel(), 20);
    EXPECT_EQ(conflicts.getConflict(1)->getDescription(), "Kommandoen ble avbrutt av en feil: FEIL x (brutt)");
}
