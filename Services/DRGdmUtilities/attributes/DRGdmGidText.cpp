/*
 * Gathers cadastral numbers into a tree and writes them as a compact text. Numbers come either
 * from fixed-width strings or from attribute records; both ways build a list from the top level
 * down, trim it and hand it to insertNumbers. formatGIDText then walks the tree through
 * writeLevels and tidies the result. Reading only adds to the tree, whereas the municipality is a
 * single value that a later read overwrites. For that reason updateGIDText fills a new tree for
 * each feature before it rewrites the feature's text attributes.
 */
#include "DRGdmGidText.h"

#include <locale>
#include <sstream>
#include <vector>

#include "DRGdmAttribute.h"
#include "DRGdmModel.h"
#include "DRGdmType.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"

using drgdm::as;
using drgdm::is;

namespace {

// A fixed set of characters, so the result does not change with the locale as that of std::isspace
// can.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// One "%Nd" of a fixed-width scan: white space skipped, then at most width characters
// of an optional sign and digits. False, with the value untouched, when none is read.
bool scanField(const std::string& text, std::size_t& at, std::size_t width, int& value)
{
    while (at < text.size() && isSpace(text[at]))
        ++at;
    std::size_t i = at;
    // The limit is counted from the first character after the white space, so blanks do not use up
    // the width, but a sign does.
    const std::size_t limit = at + width;
    bool negative = false;
    if (i < text.size() && i < limit && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long number = 0;
    std::size_t digits = 0;
    for (; i < text.size() && i < limit && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
        number = number * 10 + (text[i] - '0');
    if (digits == 0)
        return false;
    value = static_cast<int>(negative ? -number : number);
    at = i;
    return true;
}

// Reads a leading number and ignores what follows it: "12a" gives 12, and a text that does not
// start with a number gives 0.
int atoiOf(const std::string& text)
{
    std::size_t at = 0;
    int value = 0;
    return scanField(text, at, 10, value) ? value : 0;
}

// Numbers after the first that are 0 or less at the end of a list mean "none".
void trim(std::list<int>& numbers)
{
    // The first number stays even when it is 0 or less, so the list never becomes empty here. {12,
    // 3, 0, 0} becomes {12, 3}, while {12, 0, 5} keeps its 0 because a later level is set.
    while (numbers.size() > 1 && numbers.back() <= 0)
        numbers.pop_back();
}

// Joins consecutive keys into runs, relying on the ascending order of the map: keys 3, 5, 6 and 7
// give "3,5-7". Only the keys of this level are written, not what lies below them.
void writeRanges(std::ostream& out, const std::map<int, DRGdmGidText>& children)
{
    bool firstRun = true;
    for (auto it = children.begin(); it != children.end();) {
        const int first = it->first;
        int last = first;
        auto next = std::next(it);
        while (next != children.end() && next->first == last + 1) {
            last = next->first;
            ++next;
        }
        if (!firstRun)
            out << ',';
        firstRun = false;
        out << first;
        if (last != first)
            out << '-' << last;
        it = next;
    }
}

} // namespace

DRGdmGidText::DRGdmGidText() = default;

DRGdmGidText::~DRGdmGidText() = default;

// Walks down one level per number, creating the nodes that are missing. Lists with the same
// leading numbers share those nodes, and a repeated list adds nothing. The caller's list is used
// up and is empty afterwards.
void DRGdmGidText::insertNumbers(std::list<int>& numbers)
{
    DRGdmGidText* node = this;
    while (!numbers.empty()) {
        const int key = numbers.front();
        numbers.pop_front();
        if (!node->children)
            node->children = std::make_unique<std::map<int, DRGdmGidText>>();
        node = &(*node->children)[key];
    }
}

// With format type 1 and extra 0, "0301000120003" is read as 301, 12, 3, 0 and 0. The list {12, 3,
// 0, 0} is trimmed to {12, 3}, and formatGIDText writes "0301-12/3 ".
void DRGdmGidText::getGIDText(int formatType, const std::string& ids, long extra)
{
    // The values read stay for the next identifier when one of them cannot be read.
    int values[5] = {-1, -1, -1, -1, -1};
    const std::size_t widths[5] = {4, 5, 4, 4, 3};
    std::size_t from = 0;
    while (from <= ids.size()) {
        std::size_t comma = ids.find(',', from);
        if (comma == std::string::npos)
            comma = ids.size();
        std::string item = ids.substr(from, comma - from);
        from = comma + 1;
        if (item.empty())
            continue;
        // 20 is the sum of the five widths. Shorter identifiers are filled with zeros, so their
        // absent fields read as 0, and longer ones are cut.
        item.resize(20, '0');
        std::size_t at = 0;
        for (int k = 0; k < 5; ++k) {
            if (!scanField(item, at, widths[k], values[k]))
                break;
        }
        municipality = values[0];
        std::list<int> numbers = {values[1], values[2], values[3], static_cast<int>(extra)};
        if (formatType >= 10)
            numbers.push_back(values[4]);
        trim(numbers);
        insertNumbers(numbers);
    }
}

// Searches lists and records recursively until it meets a record named MATRIKKELNUMMER or GID,
// whose members become one path in the tree. Other kinds of attribute are passed over.
void DRGdmGidText::addNumbersOfAttribute(int formatType, ZdiAttribute* attribute,
                                         ZdiConflictSet* conflicts)
{
    if (attribute == nullptr)
        return;
    if (auto* list = as<ZdiListAttribute>(attribute)) {
        for (int i = 0; i < list->numAttributes(); ++i)
            addNumbersOfAttribute(formatType, list->getAttribute(static_cast<std::uint32_t>(i)), conflicts);
        return;
    }
    auto* record = as<ZdiStructAttribute>(attribute);
    if (record == nullptr)
        return;
    DRGdmAttribute access;
    const std::string name = access.getZOZOName(record);
    if (name != "MATRIKKELNUMMER" && name != "GID") {
        for (int i = 0; i < record->numAttributes(); ++i)
            addNumbersOfAttribute(formatType, record->getAttribute(static_cast<std::uint32_t>(i)), conflicts);
        return;
    }
    // -1 marks a number the record does not hold. At the end of the list trim drops it; between
    // set numbers it stays and keeps the later ones on their level.
    int gnr = -1;
    int bnr = -1;
    int fnr = -1;
    int snr = -1;
    for (int i = 0; i < record->numAttributes(); ++i) {
        ZdiAttribute* member = record->getAttribute(static_cast<std::uint32_t>(i));
        const std::string memberName = access.getZOZOName(member);
        int value = 0;
        // Numbers may be stored as integers or as text. A code list is accepted for the
        // municipality only, and members of other kinds are skipped before their names are
        // compared.
        if (auto* number = as<ZdiIntegerAttribute>(member))
            value = number->getValue();
        else if (auto* text = as<ZdiStringAttribute>(member))
            value = atoiOf(text->getValue());
        else if (auto* code = as<ZdiCodeListAttribute>(member); code != nullptr && memberName == "MATRIKKELKOMMUNE")
            value = atoiOf(code->getValue());
        else
            continue;
        if (memberName == "MATRIKKELKOMMUNE")
            municipality = value;
        else if (memberName == "GNR")
            gnr = value;
        else if (memberName == "BNR")
            bnr = value;
        else if (memberName == "FNR")
            fnr = value;
        else if (memberName == "SNR")
            snr = value;
    }
    std::list<int> numbers = {gnr, bnr, fnr, snr};
    trim(numbers);
    insertNumbers(numbers);
}

// Looks only at the object's own attributes for the two names and leaves deeper searching to
// addNumbersOfAttribute. The tree is not emptied first, so numbers already in it appear in the
// text too.
void DRGdmGidText::getGIDTextOfFeature(int formatType, ZdiGeoObject* object, std::string& out,
                                       ZdiConflictSet* conflicts)
{
    const drgdm::Holder holder = drgdm::Holder::ofGeoObject(object);
    DRGdmAttribute access;
    for (int i = 0; i < holder.size(); ++i) {
        ZdiAttribute* attribute = holder.get(i);
        const std::string name = access.getZOZOName(attribute);
        if (name == "GID" || name == "MATRIKKELENHET")
            addNumbersOfAttribute(formatType, attribute, conflicts);
    }
    formatGIDText(formatType, out);
}

// The root writes each top number with its branch and a closing space. Below it, a level with one
// number is written and followed further down, while a level with several is written as ranges and
// ends the branch. The paths 12/3, 12/5 and 12/6 give "12/3,5-6 ".
void DRGdmGidText::writeLevels(std::ostream& out, int depth)
{
    if (depth == 0) {
        if (!children)
            return;
        for (auto& [key, child] : *children) {
            if (key >= 0)
                out << key;
            child.writeLevels(out, 1);
            out << ' ';
        }
        return;
    }
    if (!children || children->empty())
        return;
    out << (depth == 4 ? '-' : '/');
    if (children->size() == 1) {
        auto& [key, child] = *children->begin();
        if (key > 0)
            out << key;
        else
            out << '*';
        child.writeLevels(out, depth + 1);
        return;
    }
    writeRanges(out, *children);
}

void DRGdmGidText::formatGIDText(int formatType, std::string& out)
{
    std::ostringstream text;
    // The classic locale keeps digit grouping out of the numbers; a global locale with grouping
    // could turn 1234 into "1,234".
    text.imbue(std::locale::classic());
    if (municipality > 0 && (formatType == 1 || formatType == 11)) {
        // Leading zeros lost when the number was read are put back: 301 becomes "0301".
        std::string digits = std::to_string(municipality);
        if (digits.size() < 4)
            digits.insert(0, 4 - digits.size(), '0');
        text << digits << '-';
    }
    writeLevels(text, 0);
    out = text.str();
    // "/*" pairs directly in front of a "-" carry nothing.
    for (std::size_t at = out.find("/*-"); at != std::string::npos; at = out.find("/*-"))
        out.erase(at, 2);
    // These whole texts count as no identifier. The empty result makes updateGIDText remove the
    // text attributes instead of filling them.
    if (out == "/0 " || out == "0 ")
        out.clear();
    if (out == "/1 ")
        out.clear();
    if (out == "0/1 ")
        out.clear();
}

// Descends through geodata sets to their features and ignores other objects. The numbers and
// municipality of this object itself are neither used nor changed.
void DRGdmGidText::updateGIDText(int formatType, ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return;
    if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i)
            updateGIDText(formatType, set->getComposite(static_cast<std::uint32_t>(i)), conflicts);
        return;
    }
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr)
        return;
    // Each feature gets the text of its own numbers.
    DRGdmGidText tree;
    std::string text;
    tree.getGIDTextOfFeature(formatType, feature, text, conflicts);

    DRGdmAttribute access;
    for (int i = 0; i < feature->numAttributes();) {
        ZdiAttribute* attribute = feature->getAttribute(static_cast<std::uint32_t>(i));
        const std::string name = access.getZOZOName(attribute);
        if (name != "STRENG" && name != "TEKST" && name != "EDIT") {
            ++i;
            continue;
        }
        // The index stays where it is after a removal, since the next attribute has moved into
        // that place.
        if (text.empty()) {
            feature->removeAttribute(static_cast<std::uint32_t>(i));
            continue;
        }
        // Cut from the back down to one entry, so that old entries do not remain when the new text
        // has fewer words.
        if (auto* list = as<ZdiListAttribute>(attribute)) {
            while (list->numAttributes() > 1)
                list->removeAttribute(static_cast<std::uint32_t>(list->numAttributes() - 1));
        }
        ++i;
    }
    if (text.empty())
        return;

    ZdiFeatureType* type = drgdm::featureTypeOf(feature);
    ZdiAttributeType* stringType = DRGdmType().findAttributeType(type, "STRENG", nullptr);
    // Decides between one entry per word and one entry for the whole text. Splitting needs a
    // STRENG type that is a list or is not known, and a text that does not begin with "M".
    const bool split = (type == nullptr || stringType == nullptr || is<ZdiListAttributeType>(stringType)) &&
                       text[0] != 'M';
    ZdiPosition2D start;
    ZdiPosition2D end;
    bool shifted = false;
    std::string current;
    // The placement is read before any text is written, and the same start, end and shift are then
    // passed on with every new entry.
    access.getText(feature, current, &start, &end, shifted, 0);
    // Without geometry there is no placement to keep.
    ZdiPosition* startAt = feature->numSpatials() > 0 ? &start : nullptr;
    ZdiPosition* endAt = feature->numSpatials() > 0 ? &end : nullptr;
    if (!split) {
        access.setText(feature, text, startAt, endAt, shifted, 0);
        return;
    }
    // n numbers the words from 0 as text entries: "12/3 14/1 " gives "12/3" as entry 0 and "14/1"
    // as entry 1.
    int n = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isSpace(text[at]))
            ++at;
        std::size_t stop = at;
        while (stop < text.size() && !isSpace(text[stop]))
            ++stop;
        if (stop == at)
            break;
        const std::string word = text.substr(at, stop - at);
        at = stop;
        access.setText(feature, word, startAt, endAt, shifted, n++);
    }
}
