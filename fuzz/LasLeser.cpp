// The LAS reader, LAS and LAZ: the input is the file. What opens is read to
// its end in blocks, as the file base reads it, and again from a point in the
// middle. A failure must come with a message, and a reading that ends without
// a fault must have delivered every point the header counts.
#include <cstdlib>
#include <vector>

#include "CLasLeser.h"
#include "FuzzHjelp.h"
#include "UT_Sti.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto fil = fuzz::mappe() / "sky.laz";
    fuzz::skriv(fil, data, size);
    CLasLeser las;
    if (!las.Aapne(UT_FraPath(fil))) {
        if (las.Feilmelding().empty())
            std::abort();
        return 0;
    }
    std::vector<LasPunkt> blokk(8192);
    uint64_t antall = 0;
    while (size_t n = las.LesPunkter(blokk))
        antall += n;
    if (las.Feil() == LasFeil::Ingen ? antall != las.Hode().antallPunkter : las.Feilmelding().empty())
        std::abort();
    if (las.GaaTilPunkt(las.Hode().antallPunkter / 2))
        while (las.LesPunkter(blokk) > 0) {
        }
    return 0;
}
