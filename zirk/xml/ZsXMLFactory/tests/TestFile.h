/*
 * Creates numbered input files and reads files back byte for byte, in binary mode so that line
 * ends reach the tests unchanged. The folder is made on the first call that needs it and shared by
 * later ones.
 */
#pragma once
// A file of its own for each test, in a private folder removed at the end of the program.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

inline std::filesystem::path testFolder()
{
    static const std::filesystem::path dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/zsxfXXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        // mkdtemp replaces the X's in place, so it needs a writable buffer ending in a zero.
        buffer.push_back('\0');
        return std::filesystem::path(mkdtemp(buffer.data()) != nullptr ? buffer.data() : "/tmp");
    }();
    // Initialised after dir and therefore destroyed before it, so dir can still be used in the
    // destructor.
    static const struct Cleanup {
        ~Cleanup()
        {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } cleanup;
    return dir;
}

inline std::string testFile(const std::string& text, const std::string& name = "t.xml")
{
    static int counter = 0;
    const std::string file = (testFolder() / (std::to_string(++counter) + name)).string();
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

inline std::string fileText(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
