#pragma once
// Small helpers shared by the platform tests.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Folders.h"

namespace zs_test {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A private folder removed at the end of the test.
struct TempDir {
    fs::path path = plat::makeTempFolder("zsplat-");
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path operator/(const std::string& name) const { return path / name; }
};

inline std::string helper() { return ZS_HELPER; }

} // namespace zs_test
