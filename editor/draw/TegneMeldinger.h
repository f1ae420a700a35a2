#pragma once
// The numbered messages of the draw rules, put into the editor's message
// table on first use, and the one routine through which they are shown.
#include <cstdint>
#include <string_view>

// Message numbers of the draw-rule reader and its helpers.
enum : int32_t {
    TM_UKJENT_LINJE = 12,
    TM_REGEL_UDEFINERT = 74,
    TM_BDS_FEIL = 75,
    TM_FONT_MANGLER = 76,
    TM_FONT_NUMMER = 77,
    TM_IKKE_AKTIVISERT = 78,
    TM_BMP_FEIL = 79,
    TM_BMP_NUMMER = 80,
    TM_ULOVLIG_CMYK = 81,
    TM_RASTER_FEIL = 82,
    TM_FOR_MANGE_MASKER = 83,
    TM_FOR_MANGE_MASKEUTVALG = 84,
    TM_MASKE_UTVALG = 95,
    TM_FSTRENG_KLAMMER = 97,
    TM_STANDARD_FEIL = 112,
    TM_STANDARD_FEIL_LOGG = 113,
};

void TR_RegistrerMeldinger();
// Shows the message of the editor's own module with the caller tag.
void TR_Melding(int32_t nr, std::u16string_view etikett, std::u16string_view tekst);
