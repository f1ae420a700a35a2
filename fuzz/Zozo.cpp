// ZOZO files: the input opened in a base (head, groups, indexes built), every
// group read, the file closed with its indexes kept and opened again from
// them. Every step must consume input or stop; the index files stay small.
#include "FuzzHjelp.h"
#include "FuzzTirbo.h"
#include "UT_Sti.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::tom(fuzz::mappe());
    const auto sti = fuzz::mappe() / "data.sos";
    fuzz::skriv(sti, data, size);
    fuzz::Stille stille;
    CTirbo t;
    t.LC_SetMsgHandler(&stille);
    for (const int16_t modus : {LC_IDX_BYGG, LC_IDX_GJENBRUK}) {
        LC_FILADM* fil = nullptr;
        int16_t status = 0;
        if (!t.LC_OpenSos(UT_FraPath(sti), modus, 0, &fil, &status) || fil == nullptr)
            break;
        fuzz::lesAlle(t, fil);
        t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
    }
    t.LC_SetMsgHandler(nullptr);
    return 0;
}
