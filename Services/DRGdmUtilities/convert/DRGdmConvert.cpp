#include "DRGdmConvert.h"

#include <cctype>
#include <string_view>

#include "DRGdmCheckCommands.h"
#include "DRGdmConvertCommands.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmQuery.h"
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
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// What the parser does for one keyword.
enum class Make {
    Delete, DeletePosition, Add, AddMissing, Rename, Copy, RenamePosition, ChangeCode,
    CheckBit, CheckAll, CheckGeometryType, Nothing, Pending,
    CommonBoundary, Intersections, DoubleVectors, Interiors, DirectionPoint, OverlappingVectors,
    PositionAttributes,
};

// Pending commands: which run data they keep.
enum Keep : unsigned { None = 0, Set = 1, Registry = 2, NoSelection = 4 };

struct Keyword {
    std::string_view word;
    Make make;
    std::int32_t bit = 0;
    unsigned keep = None;
};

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
    {"PUNKTEGENSKAP-PTEMA", Make::Pending},
    {"PUNKTEGENSKAP-TIL-OBJEKT", Make::Pending},
    {"OBJEKT-TIL-PUNKTEGENSKAP", Make::Pending, 0, Set | NoSelection},
    {"KONVERTER-PUNKTEGENSKAP-TIL-PUNKT", Make::Pending, 0, Set | NoSelection},
    {"BYTT-KODE", Make::ChangeCode},
    {"BYTT-KODE-AREALPLAN", Make::Pending, 0, Set},
    {"BYTT-NAVN-KODE", Make::Pending},
    {"SET-OBJTYPE", Make::Pending, 0, Registry},
    {"NY-OBJTYPE", Make::Pending, 0, Registry},
    {"BYTT-OBJTYPE", Make::Pending, 0, Registry},
    {"BYTT-GEOMETRITYPE", Make::Pending},
    {"FASTMERKEREGISTER-TIL-ZOZO", Make::Pending},
    {"SPLITT-EGENSKAP", Make::Pending},
    {"SJEKK-LOVLIGE-EGENSKAPSVERDIER", Make::CheckBit, 0x80},
    {"SJEKK-OBLIGATORISKE-EGENSKAPER", Make::CheckBit, 0x20},
    {"SJEKK-ANTALL_GJENTATTE-EGENSKAPER", Make::CheckBit, 0x100},
    {"SJEKK-UKJENTE-EGENSKAPER", Make::CheckBit, 0x40},
    {"SJEKK-AR5-EGENSKAPER", Make::Pending, 0, Set},
    {"SJEKK-PLAN-EGENSKAPER", Make::Pending, 0, Set},
    {"SJEKK-PLANGRENSER", Make::CommonBoundary},
    {"SJEKK-NASJONALAREALPLANID", Make::Pending, 0, Set},
    {"SJEKK-VERTNIV", Make::Pending, 0, Set},
    {"SJEKK-OBJEKT-UTENFOR-PLANGRENSE", Make::Nothing},
    {"SJEKK-LOVLIGE-KODEVERDIER", Make::CheckBit, 0x2000},
    {"SJEKK-GEOMETRITYPE", Make::CheckGeometryType, 0x200},
    {"SJEKK-SENTRALPUNKT", Make::CheckBit, 0x8000},
    {"SJEKK-FLATER-UTEN-AREAL", Make::CheckBit, 0x20000},
    {"SJEKK-DATO", Make::CheckBit, 0x10000},
    {"VALIDER", Make::CheckAll, -1},
    {"SJEKK-DOBBELTPUNKT", Make::Pending, 0, Set},
    {"SJEKK-EGENKRYSNING", Make::Intersections},
    {"SJEKK-DOBLE-VEKTORER", Make::DoubleVectors},
    {"SJEKK-HULL", Make::Interiors},
    {"SIL-PUNKTER", Make::Pending, 0, Set},
    {"MAKS-ANTALL-PUNKTER", Make::Pending, 0, Set},
    {"SJEKK-GAP-I-FLATER", Make::Pending, 0, Set},
    {"SJEKK-BUER", Make::Pending, 0, Set},
    {"ENDRE-BUE", Make::Pending, 0, Set},
    {"SJEKK-2D-TYPER", Make::Pending, 0, Set},
    {"FLYTT-RETNINGSPUNKT", Make::DirectionPoint},
    {"SJEKK-OVERLAPPENDE-VEKTORER", Make::OverlappingVectors},
    {"SJEKK-PUNKTEGENSKAPER", Make::PositionAttributes},
};

const Keyword* findKeyword(std::string_view word)
{
    for (const auto& keyword : keywords)
        if (keyword.word == word)
            return &keyword;
    return nullptr;
}

} // namespace

DRGdmConvert::DRGdmConvert(ZdiFeatureSet* features) : features_(std::make_unique<ZdiFeatureSet>())
{
    if (features != nullptr)
        for (auto* feature : features->features())
            features_->addFeature(feature);
}

DRGdmConvert::DRGdmConvert(ZdiGeodataSet* set, const Pairs& pairs)
{
    if (set == nullptr)
        return;
    for (const auto& [query, lines] : pairs)
        commands_.push_back(std::make_unique<DRGdmConvert>(set, query, lines));
}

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
    const bool whole = query == nullptr || (query->numExtents() > 0 && query->getExtent(0) == wholeSetExtent);
    if (!whole) {
        if (auto* id = dynamic_cast<ZdiQueryPersistentID*>(query->getWhere()); id != nullptr && id->getValue() == 0) {
            features_->addFeature(set);
            return;
        }
    }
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

void DRGdmConvert::parseCommands(ZdiGeodataSet* set, const Lines& lines)
{
    ZdiFeatureSet* selection = features_.get();
    ZdiFeatureSet none;
    for (const auto& line : lines) {
        std::size_t start = 0;
        while (start < line.size() && space(line[start]))
            ++start;
        std::size_t end = start;
        while (end < line.size() && !space(line[end]))
            ++end;
        const std::string_view word(line.data() + start, end - start);
        const Keyword* keyword = findKeyword(word);
        if (keyword == nullptr) {
            continueLine(line);
            continue;
        }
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
            DRGdmValidateCommand* check = findValidateCommand();
            if (check == nullptr) {
                auto made = std::make_unique<DRGdmValidateCommand>(rest, selection, set);
                check = made.get();
                commands_.push_back(std::move(made));
            }
            check->mask |= keyword->bit;
            if (keyword->make == Make::CheckGeometryType)
                commands_.push_back(std::make_unique<DRGdmValidateSpatialType>(selection));
            break;
        }
        case Make::Nothing:
            break;
        case Make::CommonBoundary:
            commands_.push_back(std::make_unique<DRGdmValidateCommonBoundary>(rest, selection, set));
            break;
        case Make::Intersections:
            commands_.push_back(std::make_unique<DRGdmValidateIntersections>(rest, selection, set));
            break;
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
        case Make::Pending: {
            auto command = std::make_unique<DRGdmConvertPending>(
                std::string(word), std::move(rest), (keyword->keep & NoSelection) != 0 ? &none : selection);
            if ((keyword->keep & Set) != 0)
                command->geodataSet = set;
            if ((keyword->keep & Registry) != 0 && set != nullptr)
                command->typeRegistry = set->getTypeRegistry();
            commands_.push_back(std::move(command));
            break;
        }
        }
    }
}

void DRGdmConvert::continueLine(const std::string& line)
{
    if (commands_.empty() || line.empty() || line.front() == '!')
        return;
    commands_.back()->text_ += ' ';
    commands_.back()->text_ += line;
}

DRGdmValidateCommand* DRGdmConvert::findValidateCommand()
{
    for (auto& command : commands_)
        if (auto* check = dynamic_cast<DRGdmValidateCommand*>(command.get()))
            return check;
    return nullptr;
}

void DRGdmConvert::convert(ZdiConflictSet* conflicts)
{
    for (auto& command : commands_) {
        command->convert(conflicts);
        changedIds_.insert(command->changedIds_.begin(), command->changedIds_.end());
    }
}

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

void DRGdmValidateCommand::convert(ZdiConflictSet* conflicts)
{
    // The attribute checks run through the validation library, which is not linked yet.
    if (conflicts != nullptr)
        conflicts->addConflict(new ZdiConflict(
            "Kontrollene (SJEKK-/VALIDER) er ikke tilgjengelige i denne versjonen og er ikke kj\xF8rt.", 21, 0));
}

DRGdmConvertPending::DRGdmConvertPending(std::string keyword, std::string text, ZdiFeatureSet* features)
    : DRGdmConvert(features), keyword_(std::move(keyword))
{
    text_ = std::move(text);
}

DRGdmConvertPending::~DRGdmConvertPending() = default;

void DRGdmConvertPending::convert(ZdiConflictSet* conflicts)
{
    if (conflicts != nullptr)
        conflicts->addConflict(new ZdiConflict(
            "Kommandoen " + keyword_ + " er ikke tilgjengelig i denne versjonen og er ikke kj\xF8rt.", 21, 0));
}

namespace drgdm {

std::set<std::int64_t> runConversion(ZdiGeodataSet* set, const DRGdmConvert::Pairs& pairs,
                                     ZdiConflictSet* conflicts)
{
    if (set == nullptr)
        return {};
    DRGdmConvert run(set, pairs);
    run.convert(conflicts);
    return run.getChangedIds();
}

} // namespace drgdm
