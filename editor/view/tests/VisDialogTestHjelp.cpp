// What the shared test helpers of the drawing tests give the other
// targets, for the targets that run with a QApplication of their own.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../../kjerne/tests/EgenTestMappe.h"
#include "Utf.h"

namespace fs = std::filesystem;

const fs::path& TestMappe()
{
    return EgenTestMappe("kovla-visdialog-");
}

fs::path SkrivFil(const std::string& navn, const std::string& innhold)
{
    const fs::path sti = TestMappe() / navn;
    fs::create_directories(sti.parent_path());
    std::ofstream(sti, std::ios::binary) << innhold;
    return sti;
}

std::u16string U16(const fs::path& p)
{
    return plat::fromUtf8(p.string());
}

