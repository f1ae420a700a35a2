#include "RunTool.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Folders.h"
#include "Process.h"

namespace zstest {

std::optional<std::string> runTool(const std::vector<std::string>& argv)
{
    const std::filesystem::path folder = plat::makeTempFolder("zscommon-tool-");
    plat::SpawnOptions options;
    options.searchPath = true;
    options.stdoutFile = folder / "out";
    std::optional<std::string> result;
    if (auto child = plat::Process::spawn(argv, options)) {
        if (child->wait() == 0) {
            std::ifstream in(options.stdoutFile, std::ios::binary);
            result = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return result;
}

std::string toHex(const std::string& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

} // namespace zstest
