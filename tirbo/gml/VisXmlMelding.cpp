#include "VisXmlMelding.h"

#include <string>

#include "CTirboTjenester.h"

void VisXmlMelding(int32_t nivaa, int64_t linje, int64_t kolonne, std::u16string_view tekst,
                   std::u16string_view prefiks, std::u16string_view publicId)
{
    int32_t nr = MELD_XML_ANNET;
    if (nivaa == 1)
        nr = MELD_XML_ADVARSEL;
    else if (nivaa == 2)
        nr = MELD_XML_FEIL;
    else if (nivaa >= 5)
        nr = MELD_XML_FATAL;

    std::u16string detalj(tekst);
    if (!publicId.empty()) {
        detalj += u"\nPublicID: ";
        detalj += publicId;
    }
    if (linje != 0 && kolonne != 0) {
        std::string tall = "\nLinje " + std::to_string(linje) + ", kolonne " + std::to_string(kolonne);
        detalj.append(tall.begin(), tall.end());
    }
    if (nivaa == 5)
        detalj += u"\nInnlesing av fil avbrytes";

    std::u16string forste;
    if (!prefiks.empty()) {
        forste = prefiks;
        forste += u": ";
    } else {
        detalj.insert(0, u"\n");
    }
    HL_VisMelding(nr, forste, detalj);
}
