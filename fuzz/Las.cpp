// LAS point clouds: the input opened in a base as a LAS file, every group
// (point block) read, closed and opened again from its indexes.
#include "FuzzHjelp.h"
#include "FuzzTirbo.h"
#include "UT_Sti.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::tom(fuzz::mappe());
    const auto sti = fuzz::mappe() / "data.las";
    fuzz::skriv(sti, data, size);
    fuzz::Stille stille;
    CTirbo t;
    t.LC_SetMsgHandler(&stille);
    for (const int16_t modus : {LC_IDX_BYGG, LC_IDX_GJENBRUK}) {
        LC_FILADM* fil = nullptr;
        int16_t status = 0;
        if (!t.LC_OpenLas(UT_FraPath(sti), modus, 0, &fil, &status, 0) || fil == nullptr)
            break;
        fuzz::lesAlle(t, fil);
        t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
    }
    t.LC_SetMsgHandler(nullptr);
    return 0;
}
