/*
 * Chooses between a box and the log for each failure message, by asking the given record whether
 * this is the first one for the host.
 */
#include "Tjenermelding.h"

#include "HL_Melding.h"
#include "WebParametre.h"
#include "cDatalag.h"

void TjenerMelding(cTjenerfeil* tjenerfeil, std::u16string_view adresse, int32_t nr, std::u16string_view etikett,
                   std::u16string_view tekst)
{
    const std::u16string vert = WebVert(adresse);
    if (!tjenerfeil || tjenerfeil->Forste(vert.empty() ? adresse : std::u16string_view(vert)))
        HL_Melding(nr, etikett, tekst);
    else
        HL_LoggMelding(nr, etikett, tekst);
}

WebMeldingsfunk TjenerMeldingsfunk(std::shared_ptr<cTjenerfeil> tjenerfeil, std::u16string_view adresse,
                                   std::function<bool()> kanMelde)
{
    // The returned function may outlive the caller's text, so it holds its own copy of the address
    // and a share in the record.
    return [tjenerfeil = std::move(tjenerfeil), adresse = std::u16string(adresse),
            kanMelde = std::move(kanMelde)](int32_t nr, std::u16string_view etikett, std::u16string_view tekst) {
        if (kanMelde())
            TjenerMelding(tjenerfeil.get(), adresse, nr, etikett, tekst);
    };
}
