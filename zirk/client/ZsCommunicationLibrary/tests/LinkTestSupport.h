#pragma once
// Small helpers shared by the link's tests.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "CClientCom.h"
#include "TestPeer.h"

namespace linktest {

inline const std::string kIdentity = "abc";

inline std::vector<std::string> lines(std::initializer_list<std::string> l)
{
    return std::vector<std::string>(l);
}

// Expected texts that end in "..." match as a prefix.
inline bool textMatches(const std::string& expected, const std::string& actual)
{
    const std::string dots = "...";
    if (expected.size() >= dots.size() && expected.compare(expected.size() - 3, 3, dots) == 0)
        return actual.rfind(expected.substr(0, expected.size() - 3), 0) == 0;
    return expected == actual;
}

inline bool linesMatch(const std::vector<std::string>& expected, const std::vector<std::string>& actual)
{
    if (expected.size() != actual.size())
        return false;
    for (size_t i = 0; i < expected.size(); ++i)
        if (!textMatches(expected[i], actual[i]))
            return false;
    return true;
}

inline std::string joined(const std::vector<std::string>& v)
{
    std::ostringstream out;
    for (const auto& s : v)
        out << "  [" << s << "]\n";
    return out.str();
}

// A private folder for one test's files, removed afterwards.
class TempDir {
public:
    TempDir()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "zscomm-XXXXXX").string();
        path_ = ::mkdtemp(templ.data()) ? templ : std::string();
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace linktest
