#include "LI_Kataloger.h"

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
        Laget& l = laget();
        std::lock_guard lock(l.laas);
        l.kataloger.push_back(UT_FraPath(p.lexically_normal()));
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
