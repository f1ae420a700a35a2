// The command language: lines to commands, selection of a group and the run.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "DRGdmConvert.h"
#include "DRGdmCheckCommands.h"
#include "DRGdmConvertCommands.h"
#include "TestModel.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiSelectionSet.h"

namespace {

struct Model {
    Model()
    {
        for (int i = 1; i <= 3; ++i) {
            auto f = t::feature({t::str("NAVN", "n" + std::to_string(i))});
            f->setPersistentID(i);
            set.addComposite(f.release());
        }
    }
    ZdiGeodataSet set;
};

// A short description of a parsed command: its class, parameter text and settings.
std::string describe(const DRGdmConvert& command)
{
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
    else if (auto* c = dynamic_cast<const DRGdmConvertPending*>(&command))
        kind = c->keyword();
    else if (auto* c = dynamic_cast<const DRGdmValidateCommonBoundary*>(&command))
        kind = std::string("Boundary") + (c->geodataSet != nullptr ? "+set" : "");
    else if (auto* c = dynamic_cast<const DRGdmValidateIntersections*>(&command))
        kind = std::string("Intersections") + (c->geodataSet != nullptr ? "+set" : "") + ":" +
               (c->innerBoundaries ? "I" : "") + (c->lines ? "K" : "") + (c->surfaces ? "F" : "") +
               (c->overlapsOnly ? "O" : "") + (c->reportLoops ? "L" : "") + (c->useArcs ? "B" : "");
    else if (dynamic_cast<const DRGdmValidateInteriors*>(&command))
        kind = "Holes";
    else if (auto* c = dynamic_cast<const DRGdmSetDirectionPointDistance*>(&command))
        kind = "Direction" + std::to_string(c->distance);
    else if (auto* c = dynamic_cast<const DRGdmFindOverlappingVectors*>(&command))
        kind = "Overlaps" + std::to_string(c->tolerance);
    else if (dynamic_cast<const DRGdmValidateSpatialType*>(&command))
        kind = "SpatialType";
    else if (dynamic_cast<const DRGdmValidatePositionAttributes*>(&command))
        kind = "PositionAttributes";
    return kind + "[" + command.parameterText() + "]";
}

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
        DRGdmConvert::Lines lines;
        std::vector<std::string> commands;
    };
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
        {{"SLETT A", "SJEKK-OBJEKT-UTENFOR-PLANGRENSE", "more"}, {"Delete[ A more]"}},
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
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& line : c.lines)
            joined += line + " | ";
        EXPECT_EQ(parse(c.lines, &m.set), c.commands) << joined;
    }
}

TEST(CommandParser, EveryAdvertisedKeywordIsParsed)
{
    Model m;
    const auto keywords = DRGdmConvert::getValidMIOCommands();
    ASSERT_EQ(keywords.size(), 46u);
    EXPECT_EQ(keywords.front(), "SLETT");
    EXPECT_EQ(keywords.back(), "SJEKK-PUNKTEGENSKAPER");
    for (const auto& keyword : keywords) {
        DRGdmConvert group(&m.set, nullptr, {keyword + " x", "continued"});
        const bool none = keyword == "SJEKK-OBJEKT-UTENFOR-PLANGRENSE";
        EXPECT_EQ(group.commands().empty(), none) << keyword;
    }
}

TEST(CommandParser, SelectionOfAGroup)
{
    Model m;
    {
        DRGdmConvert group(&m.set, nullptr, {"SLETT A", "OBJEKT-TIL-PUNKTEGENSKAP x"});
        ASSERT_EQ(group.features()->numFeatures(), 3);
        EXPECT_EQ(group.commands()[0]->features()->numFeatures(), 3);
        EXPECT_EQ(group.commands()[0]->features()->getFeature(2), m.set.getComposite(2));
        EXPECT_EQ(group.commands()[1]->features()->numFeatures(), 0);
    }
    {
        ZdiQuery query;
        query.addExtent(static_cast<std::uint32_t>(-9010));
        query.setWhere(new ZdiQueryPersistentID(5));
        DRGdmConvert group(&m.set, &query, {"SLETT A"});
        EXPECT_EQ(group.features()->numFeatures(), 3);
    }
    {
        ZdiQuery query;
        query.setWhere(new ZdiQueryPersistentID(0));
        DRGdmConvert group(&m.set, &query, {"SLETT NAVN"});
        ASSERT_EQ(group.features()->numFeatures(), 1);
        EXPECT_EQ(group.features()->getFeature(0), &m.set);
        ZdiConflictSet conflicts;
        group.convert(&conflicts);
        EXPECT_TRUE(group.getChangedIds().empty());
    }
}

TEST(CommandParser, WhereSelection)
{
    Model m;
    ZdiQuery query;
    query.setWhere(new ZdiQueryPersistentID(2));
    DRGdmConvert::Pairs pairs{{&query, {"SLETT NAVN"}}};
    ZdiConflictSet conflicts;
    EXPECT_EQ(drgdm::runConversion(&m.set, pairs, &conflicts), (std::set<std::int64_t>{2}));
    EXPECT_EQ(m.set.getComposite(0)->numAttributes(), 1);
    EXPECT_EQ(m.set.getComposite(1)->numAttributes(), 0);
}

TEST(CommandRun, GroupsRunInOrderAndIdsAreMerged)
{
    Model m;
    DRGdmConvert::Pairs pairs{{nullptr, {"LEGG-TIL A 1", "BYTT-NAVN A B"}}, {nullptr, {"SLETT B"}}, {nullptr, {}}};
    ZdiConflictSet conflicts;
    const auto ids = drgdm::runConversion(&m.set, pairs, &conflicts);
    EXPECT_EQ(ids, (std::set<std::int64_t>{1, 2, 3}));
    for (auto* composite : m.set.composites())
        EXPECT_EQ(composite->numAttributes(), 1); // NAVN only: A became B, B was deleted
    EXPECT_EQ(t::texts(conflicts), (std::vector<std::string>{"Antall egenskaper lagt til/endret: 3",
                                                             "Antall egenskaper med nytt navn: 3",
                                                             "Antall egenskaper slettet: 3"}));
}

TEST(CommandRun, NullSetAndPendingCommands)
{
    ZdiConflictSet conflicts;
    EXPECT_TRUE(drgdm::runConversion(nullptr, {{nullptr, {"SLETT A"}}}, &conflicts).empty());
    EXPECT_EQ(conflicts.numConflicts(), 0);

    Model m;
    drgdm::runConversion(&m.set, {{nullptr, {"SJEKK-BUER", "VALIDER"}}}, &conflicts);
    ASSERT_EQ(conflicts.numConflicts(), 2);
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 21);
    EXPECT_NE(conflicts.getConflict(0)->getDescription().find("SJEKK-BUER"), std::string::npos);
    EXPECT_TRUE(conflicts.hasSeriousConflicts());
}
