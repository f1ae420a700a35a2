/*
 * Reads replacement pairs from a command's text and looks up the pair for one attribute value.
 * readCodeTable() builds the table, and findCodePair() then tries a comparison suited to the
 * attribute's kind before it turns to the "*" pair. The iterator handed back points into the
 * table, so the table must outlive it, and it may be used after Found alone.
 */
#include "DRGdmCodeTable.h"

#include <cmath>
#include <cstdint>

#include "DRGdmAttribute.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "ZdiPrimitiveAttribute.h"
#include "string_ex.h"

namespace drgdm {

CodeTable readCodeTable(const std::string& text, std::string& name)
{
    string_ex rest(text);
    name = rest.nextToken(" ");
    CodeTable table;
    // "KODE 1 10 1 20 2" gives the name KODE and the pairs 1 to 10 and 2 to an empty text; the
    // second pair for 1 is ignored.
    while (!rest.trimLeft().empty()) {
        std::string old = rest.nextToken(" ");
        std::string replacement = rest.nextToken(" ");
        if (!old.empty())
            table.emplace(std::move(old), std::move(replacement)); // the first pair counts
    }
    return table;
}

namespace {

CodeMatch codeTableExact(const CodeTable& table, ZdiAttribute* attribute, const std::string& text,
                         CodeTable::const_iterator& found)
{
    if (is<ZdiDateAttribute>(attribute) || is<ZdiDateTimeAttribute>(attribute)) {
        const std::int64_t value = DRGdmAttribute::parseDateTime(text);
        for (auto pair = table.begin(); pair != table.end(); ++pair)
            if (DRGdmAttribute::parseDateTime(pair->first) == value) {
                found = pair;
                return CodeMatch::Found;
            }
        return CodeMatch::None;
    }
    if (auto* real = as<ZdiRealAttribute>(attribute)) {
        for (auto pair = table.begin(); pair != table.end(); ++pair) {
            bool number = false;
            const double old = DRGdmText::leadingDouble(pair->first, &number);
            // Keys come in the map's text order, so a match met before a key that is no number
            // still counts.
            if (!number || !std::isfinite(old))
                return CodeMatch::StopFeature;
            if (std::fabs(old - real->getValue()) < 0.000001) {
                found = pair;
                return CodeMatch::Found;
            }
        }
        return CodeMatch::None;
    }
    found = table.find(text);
    return found != table.end() ? CodeMatch::Found : CodeMatch::None;
}

} // namespace

CodeMatch findCodePair(const CodeTable& table, ZdiAttribute* attribute, const std::string& name,
                       const std::string& text, std::int64_t featureId, ZdiConflictSet* conflicts,
                       CodeTable::const_iterator& found)
{
    const CodeMatch match = codeTableExact(table, attribute, text, found);
    // StopFeature leaves here too, so the "*" pair is not tried after it.
    if (match != CodeMatch::None)
        return match;
    found = table.find("*");
    if (found != table.end())
        return CodeMatch::Found;
    if (table.size() >= 2)
        addPlainConflict(conflicts, formatMessage(130) + name + " " + text, 0, 0, featureId);
    return CodeMatch::None;
}

} // namespace drgdm
