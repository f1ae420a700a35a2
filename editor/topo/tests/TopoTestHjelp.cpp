/*
 * Gives each test a temporary folder and an open base, writes small ZOZO files there and reads
 * results back. The constructor must make the folder before Aapne or Sti is used, and the
 * destructor removes it with its contents.
 */
#include "TopoTestHjelp.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "UT_Sti.h"

namespace topotest {

TestBase::TestBase()
{
    // mkdtemp replaces the six X characters in place, so the string must be writable and is read
    // again afterwards.
    std::string mal = (std::filesystem::temp_directory_path() / "topotestXXXXXX").string();
    if (!mkdtemp(mal.data()))
        throw std::runtime_error("mkdtemp");
    m_katalog = mal;
    t.LC_OpenBase();
}

TestBase::~TestBase()
{
    // The error code form is used so a failed removal does not throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_katalog, ec);
}

LC_FILADM* TestBase::Aapne(const std::string& navn, const std::vector<std::string>& grupper, const char* enhet)
{
    std::string s = "\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n";
    s += std::string("...ENHET ") + enhet + "\r\n";
    s += "..OMRÅDE\r\n...MIN-NØ -1000 -1000\r\n...MAX-NØ 100000 100000\r\n";
    for (const auto& l : grupper)
        s += l + "\r\n";
    s += ".SLUTT\r\n";
    {
        // The inner block closes the stream, so all text is on disk before LC_OpenSos reads it.
        std::ofstream f(Sti(navn), std::ios::binary | std::ios::trunc);
        f << s;
    }
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    if (!t.LC_OpenSos(UT_FraPath(Sti(navn)), LC_IDX_BYGG, 0, &f, &status))
        return nullptr;
    return f;
}

std::vector<LC_BGR> TestBase::Grupper()
{
    std::vector<LC_BGR> v;
    LC_BGR b;
    t.LC_InitNextBgr(&b);
    while (t.LC_NextBgr(&b, false))
        if (b.lNr != 0)  // the head
            v.push_back(b);
    return v;
}

std::string LesFil(const std::filesystem::path& p)
{
    // A file that cannot be opened gives an empty string.
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

} // namespace topotest
