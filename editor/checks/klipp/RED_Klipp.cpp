#include "RED_Klipp.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "CTirbo.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

std::u16string RED_UtfallTekst(RED_KLIPP_UTFALL utfall)
{
    switch (utfall) {
    case RED_KLIPP_UTFALL::Ferdig: return u"Klipping ferdig.";
    case RED_KLIPP_UTFALL::Avbrutt: return u"Klipping avbrutt!";
    case RED_KLIPP_UTFALL::UtfilIkkeLaget: return u"Klipping avbrutt! Utfila ble ikke laget.";
    case RED_KLIPP_UTFALL::UgyldigPolygon: return u"Klipping avbrutt! Ugyldig polygon.";
    case RED_KLIPP_UTFALL::KlippIkkeBygd: return u"Klipping avbrutt! Bare hodet er skrevet til utfila.";
    }
    return {};
}

bool RED_LagNyUtfil(CTirbo& base, LC_FILADM* kilde, std::u16string_view utfil)
{
    if (!kilde || utfil.empty()) {
        HL_ModulMelding(u"TBRED", 13, u"RED_LagNyUtfil", utfil);
        return false;
    }
    const LC_BGR hode{kilde, 0};
    int16_t antGi = 0;
    if (base.LC_RxGr(&hode, LC_LES_RB, &antGi, nullptr, nullptr) < 0) {
        HL_ModulMelding(u"TBRED", 13, u"RED_LagNyUtfil", utfil);
        return false;
    }
    std::u16string tekst = u"\uFEFF";
    for (int16_t l = 1; l <= antGi; ++l) {
        const std::u16string linje = base.LC_GetGi(l);
        if (linje.starts_with(u"..GAVLO-LAG "))
            continue;
        tekst += linje.starts_with(u"..TEGNSETT ") ? u"..TEGNSETT UTF-8" : linje;
        tekst += u"\r\n";
    }
    for (int i = 0; i < 4; ++i)
        tekst += u"!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\r\n";
    tekst += u".SLUTT\r\n";
    std::string utf8;
    UT_UnicodeTilUtf8(tekst, utf8);
    const std::filesystem::path sti = UT_TilPath(utfil);
    std::error_code ec;
    std::filesystem::remove(sti, ec);
    std::ofstream f(sti, std::ios::binary | std::ios::trunc);
    f << utf8;
    f.close();
    if (!f) {
        HL_ModulMelding(u"TBRED", 13, u"RED_LagNyUtfil", utfil);
        return false;
    }
    HL_StatusFeil(u"Valgt utfil:   " + std::u16string(utfil), false);
    return true;
}

RED_KLIPP_UTFALL RED_KlippPolygon(CTirbo& base, LC_FILADM* uttrekk, std::u16string_view utfil, const double* x,
                                  const double* y, int32_t antall)
{
    RED_KLIPP_UTFALL utfall = RED_KLIPP_UTFALL::KlippIkkeBygd;
    if (!x || !y || antall < 3)
        utfall = RED_KLIPP_UTFALL::UgyldigPolygon;
    else if (!RED_LagNyUtfil(base, uttrekk, utfil))
        utfall = RED_KLIPP_UTFALL::UtfilIkkeLaget;
    HL_StatusFeil(RED_UtfallTekst(utfall), false);
    return utfall;
}
