#include "ZqServerType.h"

#include <array>
#include <string_view>

namespace {

// Texts indexed by id; index 0 (no type) is empty and never matches.
constexpr std::array<std::string_view, 6> serverTexts{
    "", "NAME_SERVER", "PORTAL", "ARCHIVE", "CATALOG", "SERVICE"};
constexpr std::array<std::string_view, 6> managerTexts{
    "", "NAMEMANAGER", "PORTALMANAGER", "ARCHIVEMANAGER", "TYPECATALOGMANAGER", "SERVICEMANAGER"};
constexpr std::array<std::string_view, 3> accessTexts{"", "Read", "Write"};

template <typename Id, std::size_t N>
bool lookUpId(const std::array<std::string_view, N>& texts, const std::string& text, Id& id)
{
    for (std::size_t i = 1; i < N; ++i) {
        if (texts[i] == text) {
            id = static_cast<Id>(i);
            return true;
        }
    }
    id = static_cast<Id>(0);
    return false;
}

template <typename Id, std::size_t N>
bool lookUpText(const std::array<std::string_view, N>& texts, Id id, std::string& text)
{
    const auto i = static_cast<long long>(id);
    if (i <= 0 || i >= static_cast<long long>(N)) {
        text.clear();
        return false;
    }
    text.assign(texts[static_cast<std::size_t>(i)]);
    return true;
}

} // namespace

ZqServerType::~ZqServerType() = default;
ZqManagerType::~ZqManagerType() = default;
ZqAccessType::~ZqAccessType() = default;

bool ZqServerType::TypeId(const std::string& text, ZqServerTypeId& id)
{
    return lookUpId(serverTexts, text, id);
}

bool ZqServerType::TypeStr(ZqServerTypeId id, std::string& text)
{
    return lookUpText(serverTexts, id, text);
}

bool ZqManagerType::TypeId(const std::string& text, ZqManagerTypeId& id)
{
    return lookUpId(managerTexts, text, id);
}

bool ZqManagerType::TypeStr(ZqManagerTypeId id, std::string& text)
{
    return lookUpText(managerTexts, id, text);
}

bool ZqAccessType::TypeId(const std::string& text, ZqAccessTypeId& id)
{
    return lookUpId(accessTexts, text, id);
}

bool ZqAccessType::TypeStr(ZqAccessTypeId id, std::string& text)
{
    return lookUpText(accessTexts, id, text);
}
