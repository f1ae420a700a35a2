#include "KartRegelTegning.h"

#include <cstdlib>
#include <filesystem>

#include "Folders.h"
#include "cDatalag.h"
#include "Utf.h"

std::u16string KommandofilFraMiljo()
{
    if (const char* sti = std::getenv("KOVLA_TEGNEREGLER"))
        return plat::fromUtf8(sti);
    // The installed program folder holds the sample's draw rules: a first
    // picture is a map.
    std::error_code ec;
    const std::filesystem::path installert = plat::programFolder() / kInstallerteTegneregler;
    return std::filesystem::is_regular_file(installert, ec) ? installert.u16string() : std::u16string();
}

void InstallerRegelTegning(std::u16string kommandofil)
{
    SettStandardKommandofil(std::move(kommandofil));
}
