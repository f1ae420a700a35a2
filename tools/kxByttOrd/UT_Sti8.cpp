/*
 * Turns a path from the command line into an absolute one in a fixed order: the first name in
 * parentheses is replaced, backslashes become slashes, and only then is the path joined to the
 * current folder, so a variable's value may itself hold backslashes or be relative.
 */
#include "UT_Sti8.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char* miljoVerdi(const std::string& navn)
{
    if (const char* verdi = std::getenv(navn.c_str()))
        return verdi;
    // Variable names were not case-sensitive where the tool comes from.
    std::string store = navn;
    std::transform(store.begin(), store.end(), store.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return std::getenv(store.c_str());
}

} // namespace

std::string UT_UtvidSti(std::string_view sti)
{
    std::string s(sti);
    const auto venstre = s.find('(');
    if (venstre != std::string::npos) {
        const auto hoyre = s.find(')', venstre + 1);
        if (hoyre != std::string::npos) {
            // A name that isn't set leaves the text as it stands, parentheses included.
            if (const char* verdi = miljoVerdi(s.substr(venstre + 1, hoyre - venstre - 1))) {
                std::string v = verdi;
                while (!v.empty() && (v.back() == ' ' || v.back() == '\t'))
                    v.pop_back();
                s = s.substr(0, venstre) + v + s.substr(hoyre + 1);
            }
        }
    }
    std::replace(s.begin(), s.end(), '\\', '/');
    // An empty path stays empty; joined to the current folder it would name that folder.
    if (s.empty())
        return s;

    fs::path p(s);
    if (p.is_relative()) {
        std::error_code ec;
        const fs::path her = fs::current_path(ec);
        if (ec)
            return s;
        p = her / p;
    }
    std::string ut = p.lexically_normal().string();
    if (s.back() == '/' && (ut.empty() || ut.back() != '/'))
        ut += '/';
    return ut;
}
