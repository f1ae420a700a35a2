/*
 * Parses conversion command lines into command objects and runs them in order. runConversion
 * builds a run with one group per query; a group first selects its features and then parses its
 * lines, since commands are handed that selection when they are made. All groups are built before
 * the first command runs, so a later group's query sees the data as it was before the run. convert
 * goes from run to group to command through the same virtual call, gathers changed identifiers
 * upwards, and uses stopped_ to carry a failure from a command out to the whole run.
 */
#include "DRGdmConvert.h"

#include <cctype>
#include <exception>
#include <string_view>

#include "DRGdmCheckCommands.h"
#include "DRGdmConvertCommands.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmQuery.h"
#include "DRGdmValidate.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPredicate.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiSelectionSet.h"

using drgdm::is;

namespace {

// The extent code that selects the whole set.
constexpr std::uint32_t wholeSetExtent = static_cast<std::uint32_t>(-9010);

bool space(char c)
{
    // isspace is undefined for negative values other than EOF, and a plain char may be negative
    // for bytes such as the Latin-1 F8, hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// What the parser does for one keyword.
enum class Make {
    Delete, DeletePosition, Add, AddMissing, Rename, Copy, RenamePosition, ChangeCode,
    CheckBit, CheckAll, CheckGeometryType, NotMade,
    CommonBoundary, Intersections, DoubleVectors, Interiors, DirectionPoint, OverlappingVectors,
    PositionAttributes, TwoToOne, PositionToFeatureAttribute, SinglePointToPosition,
    PositionToSinglePoint, ChangeCodeAreaPlan, ChangeNameCode, SetFeatureType, ChangeFeatureType,
    ChangeGeometryType, FMRegToZozo, SplitValue, AttributeCombinations, AttributeCombinationsNew,
    Plan, EqualPositions, SimplifyPositions, MaxPositions, Gap, Arc, ConvertArc, TwoDTypes,
};

struct Keyword {
    std::string_view word;
    Make make;
    // Bits for the group's shared check command, ORed into its mask; 0 for keywords that do not
    // feed it, and -1, all bits, for VALIDER.
    std::int32_t bit = 0;
};

// Words match whole and case-sensitively, so the order of entries does not matter, even where one
// word begins another, as LEGG-TIL does LEGG-TIL-MANGLENDE. Words with the same effect share a
// Make value. A new keyword also belongs in getValidMIOCommands if it is to be advertised.
constexpr Keyword keywords[] = {
    {"STRYK", Make::Delete},
    {"SLETT", Make::Delete},
    {"PUNKTEGENSKAP-STRYK", Make::DeletePosition},
    {"PUNKTEGENSKAP-SLETT", Make::DeletePosition},
    {"LEGG-TIL", Make::Add},
    {"LEGG-TIL-MANGLENDE", Make::AddMissing},
    {"BYTT-NAVN", Make::Rename},
    {"KOPIER-EGENSKAP", Make::Copy},
    {"PUNKTEGENSKAP-BYTT-NAVN", Make::RenamePosition},
    {"PUNKTEGENSKAP-PTEMA", Make::TwoToOne},
    {"PUNKTEGENSKAP-TIL-OBJEKT", Make::PositionToFeatureAttribute},
    {"OBJEKT-TIL-PUNKTEGENSKAP", Make::SinglePointToPosition},
    {"KONVERTER-PUNKTEGENSKAP-TIL-PUNKT", Make::PositionToSinglePoint},
    {"BYTT-KODE", Make::ChangeCode},
    {"BYTT-KODE-AREALPLAN", Make::ChangeCodeAreaPlan},
    {"BYTT-NAVN-KODE", Make::ChangeNameCode},
    {"SET-OBJTYPE", Make::SetFeatureType},
    {"NY-OBJTYPE", Make::SetFeatureType},
    {"BYTT-OBJTYPE", Make::ChangeFeatureType},
    {"BYTT-GEOMETRITYPE", Make::ChangeGeometryType},
    {"FASTMERKEREGISTER-TIL-ZOZO", Make::FMRegToZozo},
    {"SPLITT-EGENSKAP", Make::SplitValue},
    {"SJEKK-LOVLIGE-EGENSKAPSVERDIER", Make::CheckBit, 0x80},
    {"SJEKK-OBLIGATORISKE-EGENSKAPER", Make::CheckBit, 0x20},
    {"SJEKK-ANTALL_GJENTATTE-EGENSKAPER", Make::CheckBit, 0x100},
    {"SJEKK-UKJENTE-EGENSKAPER", Make::CheckBit, 0x40},
    {"SJEKK-AR5-EGENSKAPER", Make::AttributeCombinations},
    {"SJEKK-PLAN-EGENSKAPER", Make::AttributeCombinationsNew},
    {"SJEKK-PLANGRENSER", Make::CommonBoundary},
    {"SJEKK-NASJONALAREALPLANID", Make::Plan},
    {"SJEKK-VERTNIV", Make::Plan},
    {"SJEKK-OBJEKT-UTENFOR-PLANGRENSE", Make::NotMade},
    {"SJEKK-LOVLIGE-KODEVERDIER", Make::CheckBit, 0x2000},
    {"SJEKK-GEOMETRITYPE", Make::CheckGeometryType, 0x200},
    {"SJEKK-SENTRALPUNKT", Make::CheckBit, 0x8000},
    {"SJEKK-FLATER-UTEN-AREAL", Make::CheckBit, 0x20000},
    {"SJEKK-DATO", Make::CheckBit, 0x10000},
    {"VALIDER", Make::CheckAll, -1},
    {"SJEKK-DOBBELTPUNKT", Make::EqualPositions},
    {"SJEKK-EGENKRYSNING", Make::Intersections},
    {"SJEKK-DOBLE-VEKTORER", Make::DoubleVectors},
    {"SJEKK-HULL", Make::Interiors},
    {"SIL-PUNKTER", Make::SimplifyPositions},
    {"MAKS-ANTALL-PUNKTER", Make::MaxPositions},
    {"SJEKK-GAP-I-FLATER", Make::Gap},
    {"SJEKK-BUER", Make::Arc},
    {"ENDRE-BUE", Make::ConvertArc},
    {"SJEKK-2D-TYPER", Make::TwoDTypes},
    {"FLYTT-RETNINGSPUNKT", Make::DirectionPoint},
    {"SJEKK-OVERLAPPENDE-VEKTORER", Make::OverlappingVectors},
    {"SJEKK-PUNKTEGENSKAPER", Make::PositionAttributes},
};

// Null for an unknown word and for the empty word of a blank line, which parseCommands then treats
// as a continuation. The pointer refers to the static table and stays valid.
const Keyword* findKeyword(std::string_view word)
{
    for (const auto& keyword : keywords)
        if (keyword.word == word)
            return &keyword;
    return nullptr;
}

} // namespace

// The list is the command's own but its entries are the same feature objects, so a change made
// through one command is seen by the next. A null argument leaves an empty list, not a null
// pointer.
DRGdmConvert::DRGdmConvert(ZdiFeatureSet* features) : features_(std::make_unique<ZdiFeatureSet>())
{
    if (features != nullptr)
        for (auto* feature : features->features())
            features_->addFeature(feature);
}

// A run holds only groups, so its features_ stays null. With a null set it has no groups either,
// and convert does nothing.
DRGdmConvert::DRGdmConvert(ZdiGeodataSet* set, const Pairs& pairs)
{
    if (set == nullptr)
        return;
    for (const auto& [query, lines] : pairs)
        commands_.push_back(std::make_unique<DRGdmConvert>(set, query, lines));
}

// The order matters: parseCommands hands features_ to the commands, whose base class copies it as
// they are made. With a null set features_ stays null, and the commands get empty selections.
DRGdmConvert::DRGdmConvert(ZdiGeodataSet* set, ZdiQuery* query, const Lines& lines)
{
    select(set, query);
    parseCommands(set, lines);
}

DRGdmConvert::~DRGdmConvert() = default;

void DRGdmConvert::select(ZdiGeodataSet* set, ZdiQuery* query)
{
    if (set == nullptr)
        return;
    features_ = std::make_unique<ZdiFeatureSet>();
    // Just the first extent is looked at. When it holds the whole-set code, the where predicate is
    // ignored as well, as the test further down shows.
    const bool whole = query == nullptr || (query->numExtents() > 0 && query->getExtent(0) == wholeSetExtent);
    if (!whole) {
        // A persistent identifier of 0 stands for the geodata set itself, which becomes the sole
        // entry of the selection; commands must expect that entry too, as DRGdmConvertAdd does.
        if (auto* id = dynamic_cast<ZdiQueryPersistentID*>(query->getWhere()); id != nullptr && id->getValue() == 0) {
            features_->addFeature(set);
            return;
        }
    }
    // whole is tested first because it covers the null query, on which getWhere must not be
    // called.
    if (whole || query->getWhere() == nullptr) {
        for (auto* composite : set->composites())
            if (is<ZdiFeature>(composite))
                features_->addFeature(static_cast<ZdiFeature*>(composite));
        return;
    }
    // What the predicate evaluation reports is not the run's business.
    DRGdmQuery evaluation;
    ZdiConflictSet scratch;
    for (auto* composite : set->composites())
        if (is<ZdiFeature>(composite) && evaluation.checkWhere(query->getWhere(), composite, &scratch))
            features_->addFeature(static_cast<ZdiFeature*>(composite));
}

// Each line is a keyword with its parameters, or a continuation of an earlier command. Commands
// keep the order of their lines, except that the attribute checks of a group are gathered in one
// command at the place of the first.
void DRGdmConvert::parseCommands(ZdiGeodataSet* set, const Lines& lines)
{
    ZdiFeatureSet* selection = features_.get();
    ZdiTypeRegistry* registry = set != nullptr ? set->getTypeRegistry() : nullptr;
    for (const auto& line : lines) {
        std::size_t start = 0;
        while (start < line.size() && space(line[start]))
            ++start;
        std::size_t end = start;
        while (end < line.size() && !space(line[end]))
            ++end;
        const std::string_view word(line.data() + start, end - start);
        const Keyword* keyword = findKeyword(word);
        // Parameters may run over several lines this way: after "LEGG-TIL NAVN Nordre" the line
        // "gate" makes the text " NAVN Nordre gate". A line that opens with a keyword starts a new
        // command instead.
        if (keyword == nullptr) {
            continueLine(line);
            continue;
        }
        // The parameters run from the end of the keyword to the first line break in the element,
        // and what follows the break is dropped. The blank after the keyword stays: "SLETT X"
        // gives " X".
        const auto newline = line.find('\n', end);
        std::string rest = line.substr(end, newline == std::string::npos ? std::string::npos : newline - end);

        switch (keyword->make) {
        case Make::Delete:
        case Make::DeletePosition: {
            auto command = std::make_unique<DRGdmConvertDelete>(rest, selection);
            command->positionAttributes = keyword->make == Make::DeletePosition;
            commands_.push_back(std::move(command));
            break;
        }
        case Make::Add:
        case Make::AddMissing: {
            auto command = std::make_unique<DRGdmConvertAdd>(rest, selection);
            command->onlyMissing = keyword->make == Make::AddMissing;
            commands_.push_back(std::move(command));
            break;
        }
        case Make::Rename:
        case Make::Copy:
        case Make::RenamePosition: {
            auto command = std::make_unique<DRGdmConvertRename>(rest, selection);
            command->positionAttributes = keyword->make == Make::RenamePosition;
            command->removeSource = keyword->make != Make::Copy;
            commands_.push_back(std::move(command));
            break;
        }
        case Make::ChangeCode:
            commands_.push_back(std::make_unique<DRGdmChangeCode>(rest, selection));
            break;
        case Make::CheckBit:
        case Make::CheckAll:
        case Make::CheckGeometryType: {
            // A group has one such command, so the checks run together where the first of them
            // stood: SJEKK-DATO, SLETT X and SJEKK-UKJENTE-EGENSKAPER give mask 0x10040, run
            // before the deletion. The parameters of later check lines are not kept.
            DRGdmValidateCommand* check = findValidateCommand();
            if (check == nullptr) {
                auto made = std::make_unique<DRGdmValidateCommand>(rest, selection, set);
                // Set here because the step after the switch names only the last command, which
                // for SJEKK-GEOMETRITYPE is the one added below.
                made->keyword_ = std::string(word);
                check = made.get();
                commands_.push_back(std::move(made));
            }
            check->mask |= keyword->bit;
            if (keyword->make == Make::CheckGeometryType)
                commands_.push_back(std::make_unique<DRGdmValidateSpatialType>(selection));
            break;
        }
        case Make::NotMade:
            commands_.push_back(std::make_unique<DRGdmCheckNotMade>(std::string(word)));
            break;
        case Make::CommonBoundary:
            commands_.push_back(std::make_unique<DRGdmValidateCommonBoundary>(rest, selection, set));
            break;
        case Make::Intersections:
            commands_.push_back(std::make_unique<DRGdmValidateIntersections>(rest, selection, set));
            break;
        // The same class as for SJEKK-EGENKRYSNING, with fixed parameters; what the line itself
        // says after the keyword is not passed on.
        case Make::DoubleVectors:
            commands_.push_back(
                std::make_unique<DRGdmValidateIntersections>("KURVE KUN-OVERLAPPENDE-VEKTORER", selection, set));
            break;
        case Make::Interiors:
            commands_.push_back(std::make_unique<DRGdmValidateInteriors>(rest, selection));
            break;
        case Make::DirectionPoint:
            commands_.push_back(std::make_unique<DRGdmSetDirectionPointDistance>(rest, selection));
            break;
        case Make::OverlappingVectors:
            commands_.push_back(std::make_unique<DRGdmFindOverlappingVectors>(rest, selection));
            break;
        case Make::PositionAttributes:
            commands_.push_back(std::make_unique<DRGdmValidatePositionAttributes>(selection));
            break;
        case Make::TwoToOne: {
            auto command = std::make_unique<DRGdmConvert2to1>(rest, selection);
            command->positionAttributes = true;
            commands_.push_back(std::move(command));
            break;
        }
        case Make::PositionToFeatureAttribute:
            commands_.push_back(std::make_unique<DRGdmPositionAttributeToFeature>(rest, selection));
            break;
        // This command and the next get the geodata set and not the selection, so the group's
        // query does not narrow them.
        case Make::SinglePointToPosition:
            commands_.push_back(std::make_unique<DRGdmSinglePointToPosition>(rest, set));
            break;
        case Make::PositionToSinglePoint:
            commands_.push_back(std::make_unique<DRGdmPositionToSinglePoint>(rest, set));
            break;
        case Make::ChangeCodeAreaPlan:
            commands_.push_back(std::make_unique<DRGdmChangeCodeAreaPlan>(rest, selection, set));
            break;
        case Make::ChangeNameCode:
            commands_.push_back(std::make_unique<DRGdmChangeNameCode>(rest, selection));
            break;
        case Make::SetFeatureType:
            commands_.push_back(std::make_unique<DRGdmSetFeatureType>(rest, selection, registry));
            break;
        case Make::ChangeFeatureType:
            commands_.push_back(std::make_unique<DRGdmChangeFeatureType>(rest, selection, registry));
            break;
        case Make::ChangeGeometryType:
            commands_.push_back(std::make_unique<DRGdmChangeGeometryType>(rest, selection));
            break;
        case Make::FMRegToZozo:
            commands_.push_back(std::make_unique<DRGdmFMRegToZozo>(rest, selection));
            break;
        case Make::SplitValue:
            commands_.push_back(std::make_unique<DRGdmSplitValue>(rest, selection));
            break;
        case Make::AttributeCombinations:
            commands_.push_back(std::make_unique<DRGdmValidateAttributeCombinations>(rest, selection, set));
            break;
        case Make::AttributeCombinationsNew:
            commands_.push_back(std::make_unique<DRGdmValidateAttributeCombinationsNew>(rest, selection, set));
            break;
        // Two keywords share this class, so it is given the word to tell them apart.
        case Make::Plan:
            commands_.push_back(std::make_unique<DRGdmValidatePlan>(std::string(word), rest, selection, set));
            break;
        case Make::EqualPositions:
            commands_.push_back(std::make_unique<DRGdmValidateEqualPositions>(rest, selection, set));
            break;
        case Make::SimplifyPositions:
            commands_.push_back(std::make_unique<DRGdmSimlifyPositions>(rest, selection, set));
            break;
        case Make::MaxPositions:
            commands_.push_back(std::make_unique<DRGdmMaxPositions>(rest, selection, set));
            break;
        case Make::Gap:
            commands_.push_back(std::make_unique<DRGdmValidateGap>(rest, selection, set));
            break;
        case Make::Arc:
            commands_.push_back(std::make_unique<DRGdmValidateArc>(rest, selection, set));
            break;
        case Make::ConvertArc:
            commands_.push_back(std::make_unique<DRGdmConvertArc>(rest, selection, set));
            break;
        case Make::TwoDTypes:
            commands_.push_back(std::make_unique<DRGdmValidate2DTypes>(rest, selection, set));
            break;
        }
        // The line that made or fed the last command, for reports about it; the shared
        // check command keeps the keyword of the line that made it.
        if (!commands_.empty() && commands_.back()->keyword_.empty())
            commands_.back()->keyword_ = std::string(word);
    }
}

// Adds a line without a keyword to the nearest earlier command that takes one, with a blank
// between so that words do not run together. Before the first command there is nothing to add to,
// and the line is dropped.
void DRGdmConvert::continueLine(const std::string& line)
{
    if (line.empty() || line.front() == '!')
        return;
    // A keyword that makes no check of its own takes no continuation: it goes to the
    // command before it.
    for (auto command = commands_.rbegin(); command != commands_.rend(); ++command) {
        if (dynamic_cast<DRGdmCheckNotMade*>(command->get()) != nullptr)
            continue;
        (*command)->text_ += ' ';
        (*command)->text_ += line;
        return;
    }
}

// Looks in this group only, so each group has a check command and a mask of its own.
DRGdmValidateCommand* DRGdmConvert::findValidateCommand()
{
    for (auto& command : commands_)
        if (auto* check = dynamic_cast<DRGdmValidateCommand*>(command.get()))
            return check;
    return nullptr;
}

// Serves both the run and its groups; the commands override it. A group catches what a command
// throws and returns normally, so the run learns of the failure from the group's stopped_ and not
// from an exception.
void DRGdmConvert::convert(ZdiConflictSet* conflicts)
{
    for (auto& command : commands_) {
        try {
            command->convert(conflicts);
        } catch (const std::exception& error) {
            report(*command, error.what(), conflicts);
        } catch (...) {
            // Something other than a std::exception carries no text, and the empty string leaves
            // out the parenthesis in the message.
            report(*command, "", conflicts);
        }
        // What the command recorded before it stopped was changed all the same.
        changedIds_.insert(command->changedIds_.begin(), command->changedIds_.end());
        // Set by report, or by the nested convert of a group. Either way the remaining commands
        // and groups are not run.
        if (command->stopped_) {
            stopped_ = true;
            return;
        }
    }
}

void DRGdmConvert::report(DRGdmConvert& command, const char* what, ZdiConflictSet* conflicts)
{
    command.stopped_ = true;
    // A group or run reported it already, where the command itself threw.
    if (command.keyword_.empty() && !command.commands_.empty())
        return;
    // text_ begins with the blank that followed the keyword, so the two join as written: "SLETT"
    // and " X" give "SLETT X".
    std::string text = "Kommandoen ble avbrutt av en feil: " + command.keyword_ + command.text_;
    if (what != nullptr && *what != '\0')
        text += std::string(" (") + what + ")";
    drgdm::addPlainConflict(conflicts, std::move(text), 20);
}

// Kept apart from the keyword table: the parser also takes words that are not listed, such as
// STRYK and VALIDER, and SJEKK-OBJEKT-UTENFOR-PLANGRENSE is listed though it yields just the
// notice that it was not run.
std::vector<std::string> DRGdmConvert::getValidMIOCommands()
{
    return {"SLETT", "PUNKTEGENSKAP-SLETT", "LEGG-TIL", "LEGG-TIL-MANGLENDE", "BYTT-NAVN",
            "KOPIER-EGENSKAP", "PUNKTEGENSKAP-BYTT-NAVN", "PUNKTEGENSKAP-PTEMA",
            "PUNKTEGENSKAP-TIL-OBJEKT", "OBJEKT-TIL-PUNKTEGENSKAP",
            "KONVERTER-PUNKTEGENSKAP-TIL-PUNKT", "SIL-PUNKTER", "MAKS-ANTALL-PUNKTER", "BYTT-KODE",
            "BYTT-KODE-AREALPLAN", "BYTT-NAVN-KODE", "NY-OBJTYPE", "BYTT-OBJTYPE",
            "BYTT-GEOMETRITYPE", "FASTMERKEREGISTER-TIL-ZOZO", "SJEKK-LOVLIGE-EGENSKAPSVERDIER",
            "SJEKK-OBLIGATORISKE-EGENSKAPER", "SJEKK-ANTALL_GJENTATTE-EGENSKAPER",
            "SJEKK-UKJENTE-EGENSKAPER", "SJEKK-AR5-EGENSKAPER", "SJEKK-PLAN-EGENSKAPER",
            "SJEKK-PLANGRENSER", "SJEKK-NASJONALAREALPLANID", "SJEKK-OBJEKT-UTENFOR-PLANGRENSE",
            "SJEKK-VERTNIV", "SJEKK-DOBBELTPUNKT", "SJEKK-GAP-I-FLATER", "SJEKK-BUER", "ENDRE-BUE",
            "SJEKK-GEOMETRITYPE", "SJEKK-LOVLIGE-KODEVERDIER", "SJEKK-2D-TYPER",
            "SJEKK-EGENKRYSNING", "SJEKK-DOBLE-VEKTORER", "SJEKK-SENTRALPUNKT",
            "SJEKK-FLATER-UTEN-AREAL", "SJEKK-HULL", "SJEKK-DATO", "FLYTT-RETNINGSPUNKT",
            "SJEKK-OVERLAPPENDE-VEKTORER", "SJEKK-PUNKTEGENSKAPER"};
}

DRGdmValidateCommand::DRGdmValidateCommand(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set)
    : DRGdmConvert(features), geodataSet(set)
{
    text_ = std::move(text);
}

DRGdmValidateCommand::~DRGdmValidateCommand() = default;

// Runs the gathered checks in one pass over geodataSet. features_ is not used, so the group's
// query does not limit them, and no identifiers are recorded as changed.
void DRGdmValidateCommand::convert(ZdiConflictSet* conflicts)
{
    // No bits means every check. The parser's check keywords each bring a bit, so this is for a
    // command made without them.
    if (mask == 0)
        mask = -1;
    DRGdmValidate runner(conflicts);
    // SJEKK-OBLIGATORISKE-EGENSKAPER and SJEKK-DATO together give 0x20 | 0x10000 = 0x10020; -1
    // becomes 0xFFFFFFFF.
    runner.validationFlags = static_cast<std::uint32_t>(mask);
    ZdiSelectionSet none;
    runner.runGeodataValidation(geodataSet, &none);
}

DRGdmCheckNotMade::DRGdmCheckNotMade(std::string keyword) : DRGdmConvert(nullptr)
{
    keyword_ = std::move(keyword);
}

DRGdmCheckNotMade::~DRGdmCheckNotMade() = default;

void DRGdmCheckNotMade::convert(ZdiConflictSet* conflicts)
{
    // F8 is ø in Latin-1. The escape ends there because r is not a hexadecimal digit; a letter
    // from a to f would be read as part of it.
    drgdm::addPlainConflict(conflicts, "Kontrollen " + keyword_ + " er ikke utf\xF8rt.", 21);
}

namespace drgdm {

std::set<std::int64_t> runConversion(ZdiGeodataSet* set, const DRGdmConvert::Pairs& pairs,
                                     ZdiConflictSet* conflicts)
{
    if (set == nullptr)
        return {};
    DRGdmConvert run(set, pairs);
    run.convert(conflicts);
    // A copy, so the identifiers outlive the run, which is destroyed on return. After a stopped
    // run they are those recorded up to then.
    return run.getChangedIds();
}

} // namespace drgdm
