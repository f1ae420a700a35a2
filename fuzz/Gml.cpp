// GML documents: the input opened in a base through the GML driver (schemas
// not fetched: nothing leaves the machine), every group read.
#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "FuzzHjelp.h"
#include "FuzzTirbo.h"
#include "UT_Sti.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::tom(fuzz::mappe());
    const auto sti = fuzz::mappe() / "data.gml";
    fuzz::skriv(sti, data, size);
    fuzz::Okt okt;
    GmlValg valg = HentGmlValgTabell();
    valg.DoSchema = false;
    CTbSkjemaHandler skjema(&okt.t);
    CTbGmlFil driver(&skjema, &valg);
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
    if (okt.t.LC_OpenGml(&driver, UT_FraPath(sti), LC_IDX_BYGG, 0, &fil, &status) && fil != nullptr) {
        fuzz::lesAlle(okt.t, fil);
        okt.t.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
    }
    // Whatever the open left in the base goes while its driver lives.
    okt.lukk();
    return 0;
}
