#pragma once
// The one routine through which XML problems become numbered messages.
#include <cstdint>
#include <string_view>

// Level 1 warning (1168), 2 error (1166), 0, 3 and 4 (1174), 5 and above
// fatal (1167). An empty prefix or public id counts as none.
void VisXmlMelding(int32_t nivaa, int64_t linje, int64_t kolonne, std::u16string_view tekst,
                   std::u16string_view prefiks = {}, std::u16string_view publicId = {});

// Message numbers of the XML side.
enum : int32_t {
    MELD_XML_FEIL = 1166,
    MELD_XML_FATAL = 1167,
    MELD_XML_ADVARSEL = 1168,
    MELD_XML_ANTALL_FEIL = 1173,
    MELD_XML_ANNET = 1174,
    MELD_XML_INGEN_FEIL = 1175,
};
