#include "KartRegelTegning.h"

#include <cstdlib>

#include "cDatalag.h"
#include "Utf.h"

std::u16string KommandofilFraMiljo()
{
    const char* sti = std::getenv("KOVLA_TEGNEREGLER");
    return sti ? plat::fromUtf8(sti) : std::u16string();
}

void InstallerRegelTegning(std::u16string kommandofil)
{
    SettStandardKommandofil(std::move(kommandofil));
}
