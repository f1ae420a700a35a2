/*
 * Looks up the name-service client's settings in the registry at each call and keeps nothing
 * between calls. Each lookup starts from the product key: the time limit is searched for below its
 * Client subkey, first for the user and then for the machine, and the machine name at the key
 * itself, for the machine only. A value that is missing, cannot be read or makes no sense never
 * reaches the caller as an error; the next place or a default takes over. linkSettings() puts the
 * limit into a copy of the process-wide link defaults.
 */
#include "NameServiceSettings.h"

#include <charconv>
#include <climits>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "CClientCom.h"
#include "RegStore.h"
#include "ZqRegQuery.h"
#include "ZqStringConvert.h"

namespace zsns {

namespace {

using plat::RegRoot;
using plat::RegType;
using plat::RegValue;

// A text read from the registry holds at most this many bytes (a buffer of
// 1024 with its terminating zero).
constexpr std::size_t kMaxTextBytes = 1023;

std::string productKey()
{
    std::string key;
    ZqRegQuery().GetMolvinRegPath(key);
    return key;
}

std::optional<RegValue> readValue(RegRoot root, const std::string& key, const char* name)
{
    try {
        return plat::RegStore::instance().getValue(root, convert_string(key), convert_string(std::string(name)));
    } catch (const std::exception&) {
        // A registry that cannot be read counts as a missing value, so a caller needs to handle
        // one case only.
        return std::nullopt;
    }
}

std::optional<int32_t> milliseconds(const RegValue& value)
{
    int64_t number = 0;
    switch (value.type()) {
    case RegType::Dword:
        number = std::get<uint32_t>(value.data);
        break;
    case RegType::Qword: {
        const uint64_t q = std::get<uint64_t>(value.data);
        // Checked before the cast: 2^64-1 would turn into -1 and then into 0, which means no
        // limit.
        if (q > static_cast<uint64_t>(INT32_MAX))
            return std::nullopt;
        number = static_cast<int64_t>(q);
        break;
    }
    default: {
        std::string text = ZqRegQuery::ValueText(value);
        const auto first = text.find_first_not_of(" \t");
        const auto last = text.find_last_not_of(" \t");
        if (first == std::string::npos)
            return std::nullopt;
        const char* begin = text.data() + first;
        const char* end = text.data() + last + 1;
        const auto [stop, ec] = std::from_chars(begin, end, number);
        // The whole trimmed text must be a number: " 200 " gives 200, "200ms" is refused.
        if (ec != std::errc() || stop != end)
            return std::nullopt;
    }
    }
    if (number > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(number < 0 ? 0 : number);
}

}  // namespace

int32_t requestTimeoutMs()
{
    const std::string key = productKey() + "\\Client";
    for (RegRoot root : {RegRoot::CurrentUser, RegRoot::LocalMachine}) {
        if (const auto value = readValue(root, key, "NAMESERVICE_TIMEOUT_MS")) {
            // A user value that is no number does not end the search; the machine's value is tried
            // next.
            if (const auto ms = milliseconds(*value))
                return *ms;
        }
    }
    return kDefaultRequestTimeoutMs;
}

CClientComSettings linkSettings()
{
    CClientComSettings settings = CClientCom::DefaultSettings();
    settings.ioTimeoutMs = requestTimeoutMs();
    return settings;
}

std::string machineName()
{
    const auto value = readValue(RegRoot::LocalMachine, productKey(), "Machinename");
    if (!value)
        return {};
    std::string text = ZqRegQuery::ValueText(*value);
    if (text.size() > kMaxTextBytes)
        text.resize(kMaxTextBytes);
    return text;
}

}  // namespace zsns
