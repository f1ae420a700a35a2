// ZOZO files: the input opened in a base (head, groups, indexes built), every
// group read, the file closed with its indexes kept and opened again from
// them. Every step must consume input or stop; the index files stay small.
#include "FuzzHjelp.h"
#include "FuzzTirbo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::tom(fuzz::mappe());
    const auto sti = fuzz::mappe() / "data.sos";
    fuzz::skriv(sti, data, size);
    fuzz::lesToGanger(sti, [](CTirbo& t, std::u16string_view navn, int16_t modus, LC_FILADM** f, int16_t* status) {
        return t.LC_OpenSos(navn, modus, 0, f, status);
    });
    return 0;
}
