#include "KontrollMeldinger.h"

#include <mutex>

#include "HL_Melding.h"

void KontrollMeldinger()
{
    static constexpr HL_Tekst tekster[] = {
        // A comparison refused after its OK: a box that waits to be read, not
        // a notice that is gone before it is seen.
        {3503, u"3,Det trenges minst en fil i framgrunn."},
        {3504, u"3,Det trenges minst en fil i bakgrunn."},
        {3506, u"2,For mange Ginfo-linjer valgt. Max: "},
        {941, u"2,Funksjonen krever at det finnes filer i bakgrunnen, avbryter!"},
    };
    static std::once_flag gjort;
    std::call_once(gjort, [] { HL_LeggTilTekster(tekster); });
}
