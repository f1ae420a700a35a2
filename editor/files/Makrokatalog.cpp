#include "Makrokatalog.h"

#include <algorithm>

#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace fs = std::filesystem;

bool ErMakrofil(const fs::path& p)
{
    return UT_SammenlignI(UT_FraPath(p.extension()), u".mko") == 0;
}

bool LesMakrokatalog(const fs::path& katalog, std::vector<fs::path>& kataloger, std::vector<fs::path>& filer)
{
    std::error_code ec;
    fs::directory_iterator it(katalog, ec);
    if (ec)
        return false;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        if (it->is_symlink(ec))
            continue;
        if (it->is_directory(ec))
            kataloger.push_back(it->path());
        else if (ErMakrofil(it->path()) && it->is_regular_file(ec))
            filer.push_back(it->path());
    }
    std::sort(kataloger.begin(), kataloger.end());
    std::sort(filer.begin(), filer.end());
    return true;
}
