#pragma once
// A capabilities document rewritten as other servers write it: every element
// without a prefix put under one (bound on the root to the namespace the
// default one had), and other prefixes renamed, so that a reader is tested
// on the namespaces rather than on the prefixes of one server.
#include <cctype>
#include <string>
#include <utility>
#include <vector>

inline std::string WebTestAllePrefikset(const std::string& dok, const std::string& prefiks, const std::string& navnerom,
                                        const std::vector<std::pair<std::string, std::string>>& omdop = {})
{
    std::string ut;
    bool rot = true;
    for (size_t i = 0; i < dok.size(); ++i) {
        ut += dok[i];
        if (dok[i] != '<')
            continue;
        size_t a = i + 1;
        if (a < dok.size() && dok[a] == '/')
            ut += dok[a++];
        size_t b = a;
        while (b < dok.size() && (std::isalnum(static_cast<unsigned char>(dok[b])) || dok[b] == ':' || dok[b] == '_'))
            ++b;
        std::string navn = dok.substr(a, b - a);
        if (navn.empty() || !std::isalpha(static_cast<unsigned char>(navn[0])))
            continue;
        if (navn.find(':') == std::string::npos)
            navn = prefiks + ":" + navn;
        ut += navn;
        if (rot && dok[a - 1] != '/') {
            ut += " xmlns:" + prefiks + "=\"" + navnerom + "\"";
            rot = false;
        }
        i = b - 1;
    }
    for (const auto& [fra, til] : omdop)
        for (const std::string foran : {"<", "</", " ", "xmlns:"}) {
            const std::string f = foran + fra + (foran == "xmlns:" ? "=" : ":");
            const std::string t = foran + til + (foran == "xmlns:" ? "=" : ":");
            for (size_t p = ut.find(f); p != std::string::npos; p = ut.find(f, p + t.size()))
                ut.replace(p, f.size(), t);
        }
    return ut;
}
