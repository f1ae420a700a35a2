#include "TypeCodeMapper.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ProtobufZirkException.h"

namespace {

struct WireEntry {
    int code;
    std::string_view name;
    std::int64_t classCode;
};

constexpr WireEntry wireTable[] = {
#define ZIRK_WIRE_ROW(code, name, classCode) {code, #name, classCode},
    ZIRK_WIRE_TYPE_CODES(ZIRK_WIRE_ROW)
#undef ZIRK_WIRE_ROW
};

constexpr int maxWireCode = 166;

// Index by wire code: the entry's position in wireTable, -1 for codes without a name.
constexpr std::array<int, maxWireCode + 1> byWireCode = [] {
    std::array<int, maxWireCode + 1> index{};
    index.fill(-1);
    for (int i = 0; i < static_cast<int>(std::size(wireTable)); ++i)
        index[wireTable[i].code] = i;
    return index;
}();

struct ClassEntry {
    std::int64_t classCode;
    int code;
};

constexpr std::size_t numClasses = [] {
    std::size_t n = 0;
    for (const WireEntry& e : wireTable)
        n += e.classCode != 0 ? 1 : 0;
    return n;
}();

// The classes sorted by class code, for a binary search.
constexpr std::array<ClassEntry, numClasses> byClassCode = [] {
    std::array<ClassEntry, numClasses> sorted{};
    std::size_t n = 0;
    for (const WireEntry& e : wireTable) {
        if (e.classCode != 0)
            sorted[n++] = {e.classCode, e.code};
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const ClassEntry& a, const ClassEntry& b) { return a.classCode < b.classCode; });
    return sorted;
}();

static_assert(numClasses == 151, "the table pairs 151 classes with wire codes");

const WireEntry* findWire(int code)
{
    if (code < 0 || code > maxWireCode || byWireCode[code] < 0)
        return nullptr;
    return &wireTable[byWireCode[code]];
}

} // namespace

DataBase_TypeCode ConvertTypeCode(std::int64_t classCode)
{
    auto it = std::lower_bound(
        byClassCode.begin(), byClassCode.end(), classCode,
        [](const ClassEntry& e, std::int64_t code) { return e.classCode < code; });
    if (it == byClassCode.end() || it->classCode != classCode)
        ZIRK_RAISE("Fant ikke TypeCode_t: " + std::to_string(classCode));
    return static_cast<DataBase_TypeCode>(it->code);
}

std::int64_t ConvertTypeCode(DataBase_TypeCode typeCode)
{
    const WireEntry* entry = findWire(typeCode);
    return entry != nullptr ? entry->classCode : 0;
}

std::string ConvertTypeCodeToString(DataBase_TypeCode typeCode)
{
    const WireEntry* entry = findWire(typeCode);
    if (entry == nullptr)
        ZIRK_RAISE("Fant ikke db_TypeCode: " + std::to_string(static_cast<int>(typeCode)));
    return std::string(entry->name);
}

std::string ConvertTypeCodeToString(std::int64_t classCode)
{
    return ConvertTypeCodeToString(ConvertTypeCode(classCode));
}
