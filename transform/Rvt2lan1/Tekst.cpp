/*
 * Moves texts between fixed-width fields and strings, and finds the file a stored name stands for.
 * The look-up strips the padding, tries the name as written, and only then compares it with the
 * folder's entries.
 */
#include "Tekst.h"

#include <algorithm>
#include <system_error>

namespace rvt {

std::string tekstArgument(const char* text, int16_t length)
{
    if (text == nullptr || length < 1)
        return {};
    // The length alone decides, so padding and zero characters inside it are kept.
    return std::string(text, static_cast<std::size_t>(length));
}

void skrivBlankfylt(char* out, std::size_t width, std::string_view value)
{
    const std::size_t n = std::min(width, value.size());
    std::copy_n(value.data(), n, out);
    std::fill(out + n, out + width, ' ');
}

std::string_view utenHaleblanke(std::string_view value)
{
    std::size_t end = value.size();
    while (end > 0 && (value[end - 1] == ' ' || value[end - 1] == '\0'))
        --end;
    return value.substr(0, end);
}

namespace {

bool likUtenStorBokstav(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds A to Z only; other letters must match byte for byte.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

std::filesystem::path finnDatafil(std::string_view name)
{
    namespace fs = std::filesystem;
    const std::string_view trimmed = utenHaleblanke(name);
    if (trimmed.empty() || trimmed.find('\0') != std::string_view::npos)
        return {};
    fs::path path{std::string(trimmed)};
    std::error_code ec;
    if (fs::exists(path, ec) || !path.has_filename())
        return path;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string wanted = path.filename().string();
    // A folder that cannot be read ends the loop at once, and the name goes back as given. With
    // several matches the first in directory order wins, and that order is unspecified.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (likUtenStorBokstav(candidate, wanted))
            return path.has_parent_path() ? folder / candidate : fs::path(candidate);
    }
    return path;
}

} // namespace rvt
