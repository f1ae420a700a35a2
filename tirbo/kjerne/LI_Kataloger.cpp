#include "LI_Kataloger.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "UT_Sti.h"

namespace {

struct Laget {
    std::mutex laas;
    std::vector<std::u16string> kataloger;
};

Laget& laget()
{
    static Laget l;
    return l;
}

} // namespace

int LI_LagKatalogHusk(const std::u16string& katalog)
{
    std::error_code ec;
    const std::filesystem::path p = UT_TilPath(katalog);
    const bool fantes = std::filesystem::exists(p, ec);
    const int r = UT_CreateDirStreng(katalog);
    if (!fantes && r == 0 && std::filesystem::is_directory(p, ec)) {
        // A folder deleted with its index and made again is noted once: a
        // program that opens and closes files for days keeps a short list.
        std::u16string navn = UT_FraPath(p.lexically_normal());
        Laget& l = laget();
        std::lock_guard lock(l.laas);
        if (std::find(l.kataloger.begin(), l.kataloger.end(), navn) == l.kataloger.end())
            l.kataloger.push_back(std::move(navn));
    }
    return r;
}

std::vector<std::u16string> LI_LagedeKataloger()
{
    Laget& l = laget();
    std::lock_guard lock(l.laas);
    return l.kataloger;
}

void LI_SlettLagedeKataloger()
{
    std::vector<std::u16string> kataloger;
    {
        Laget& l = laget();
        std::lock_guard lock(l.laas);
        kataloger.swap(l.kataloger);
    }
    // The innermost first: a GML document's index folder lies inside its
    // work folder.
    for (auto k = kataloger.rbegin(); k != kataloger.rend(); ++k) {
        std::error_code ec;
        std::filesystem::remove_all(UT_TilPath(*k), ec);
    }
}
