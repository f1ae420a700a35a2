#include "ZsResourceLibrary.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "ZsClientState.h"
#include "ZsClientUI.h"

namespace fs = std::filesystem;

namespace {

thread_local const ZsStringTable* currentTexts = nullptr;

constexpr const char* fileHeader = "ZsClientRC 1";

bool equalsNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The file at path, or the one in its folder whose name differs only in case.
fs::path findFile(const fs::path& path)
{
    std::error_code error;
    if (fs::is_regular_file(path, error))
        return path;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string name = path.filename().string();
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (equalsNoCase(it->path().filename().string(), name) && it->is_regular_file(error))
            return it->path();
    return {};
}

} // namespace

std::unique_ptr<ZsStringTable> ZsStringTable::read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    auto table = std::make_unique<ZsStringTable>();
    bool headerSeen = false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (!headerSeen) {
            if (line != fileHeader)
                return nullptr;
            headerSeen = true;
            continue;
        }
        const size_t equals = line.find('=');
        unsigned id = 0;
        if (equals == std::string::npos)
            continue;
        const auto [end, ec] = std::from_chars(line.data(), line.data() + equals, id);
        if (ec != std::errc() || end != line.data() + equals)
            continue;
        table->texts_[id] = unescape(line.substr(equals + 1));
    }
    return headerSeen ? std::move(table) : nullptr;
}

const std::string* ZsStringTable::find(unsigned id) const
{
    const auto it = texts_.find(id);
    return it == texts_.end() ? nullptr : &it->second;
}

ZsResourceLibrary::ZsResourceLibrary()
{
    if (!loadLanguage(applicationName(), "eng"))
        status_ = -1;
}

ZsResourceLibrary::~ZsResourceLibrary()
{
    unload();
    loadedPath_.clear();
    failedPaths_.clear();
}

const char* ZsResourceLibrary::applicationName()
{
    return "ZsClientUI";
}

std::string ZsResourceLibrary::libraryName(const std::string& base, const std::string& language)
{
    if (language.empty())
        return {};
    for (size_t i = base.size(); i-- > 0;) {
        const char c = base[i];
        if (c == '/' || c == ':' || c == '\\')
            break;
        if (c == '.') {
            std::string stem = base.substr(0, i);
            if (!stem.empty() && stem.back() == '_')
                stem.pop_back();
            return stem + "_" + language + base.substr(i);
        }
    }
    std::string name = base;
    if (name.empty() || name.back() != '_')
        name += '_';
    return name + language + ".res";
}

bool ZsResourceLibrary::loadLanguage(std::string base, const std::string& language)
{
    if (base.empty())
        base = applicationName();
    unload();
    if (loadLibrary(libraryName(base, language)))
        return true;
    if (!equalsNoCase(language, "eng"))
        return loadLanguage(base, "eng");
    return false;
}

bool ZsResourceLibrary::loadLibrary(const std::string& path)
{
    unload();
    fs::path full = path;
    // Windows paths in settings use backslashes.
    std::string slashed = path;
    for (char& c : slashed)
        if (c == '\\')
            c = '/';
    full = slashed;
    if (!path.empty() && full.is_relative())
        full = fs::path(ZsGetResourceFolder()) / full;
    const fs::path found = path.empty() ? fs::path() : findFile(full.lexically_normal());
    std::unique_ptr<ZsStringTable> table = found.empty() ? nullptr : ZsStringTable::read(found.string());
    if (!table) {
        failedPaths_.push_back(path.empty() ? path : full.lexically_normal().string());
        status_ = -2;
        return false;
    }
    failedPaths_.clear();
    library_ = std::move(table);
    saved_ = currentTexts;
    currentTexts = library_.get();
    loadedPath_ = found.string();
    status_ = 0;
    return true;
}

void ZsResourceLibrary::unload()
{
    if (library_) {
        currentTexts = saved_;
        library_.reset();
    }
    saved_ = nullptr;
    status_ = -1;
}

const ZsStringTable* zsCurrentTexts()
{
    return currentTexts;
}

std::string zsText(unsigned id)
{
    if (currentTexts == nullptr)
        return {};
    const std::string* text = currentTexts->find(id);
    return text != nullptr ? *text : std::string();
}
