// LAS point clouds: the input opened in a base as a LAS file, every group
// (point block) read, closed and opened again from its indexes.
#include "FuzzHjelp.h"
#include "FuzzTirbo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::tom(fuzz::mappe());
    const auto sti = fuzz::mappe() / "data.las";
    fuzz::skriv(sti, data, size);
    fuzz::lesToGanger(sti, [](CTirbo& t, std::u16string_view navn, int16_t modus, LC_FILADM** f, int16_t* status) {
        return t.LC_OpenLas(navn, modus, 0, f, status, 0);
    });
    return 0;
}
