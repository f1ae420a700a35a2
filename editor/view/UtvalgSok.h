#pragma once
// Searches by where groups are stored and by what they say: the groups of
// chosen files, a serial-number range of one file, a list of local
// identifiers, surfaces by their own and their boundary's properties, groups
// by the information of their points, and a selection text run against the
// base (the named-selection and property dialogs). Each ends with the
// selection's common ending.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LC_Typer.h"

void UtvalgFil(const std::vector<LC_FILADM*>& filer);
// No file: no search, the count only.
void UtvalgSerienummer(LC_FILADM* fil, int32_t minSnr, int32_t maxSnr);

struct UtvalgLokalIdPost {
    std::u16string lokalId;
    bool nullstill = true;
    bool tegnNytt = true;
    bool zoom = true;
};
// The identifiers, one a line, trimmed; empty lines and lines beginning
// with "!" dropped.
std::vector<std::u16string> UtvalgLokalIdLinjer(std::u16string_view tekst);
// The hits.
int32_t UtvalgLokalId(const UtvalgLokalIdPost& p);

// Rule 0 no boundary group picked, 1 at least one, 2 all.
void UtvalgKombinert(std::u16string_view flate, std::u16string_view omkrets, int16_t regel);

// A point-information selection text; false when a line was refused.
bool UtvalgEgenskapPinfo(std::u16string_view tekst);

// How a selection text was run.
enum class UtvalgKjoring { Kjort, Avvist, Tom, Avbrutt };
// The text's lines (at most maksLengde characters each; the others are
// tried after a refused one) into a group block; with lines and none
// refused the search runs: the selection reset first when asked (only once
// the marking is whole), the hits combined by the mode, the filter on.
// tegnNytt redraws the map. The first selected group and the count follow
// unless a line was refused.
UtvalgKjoring UtvalgKjorTekst(std::u16string_view tekst, size_t maksLengde, std::u16string_view etikett,
                              bool nullstill, bool tegnNytt);
