#pragma once
// Selection work lists: the selection written as a ".kvu" list beside each
// data file, and the groups named in work lists of any kind taken back into
// the selection.
#include <cstdint>
#include <string_view>
#include <vector>

#include "Arbeidsliste.h"

class CTirbo;
struct UtvalgValg;

inline constexpr std::u16string_view kUtvalgArbeidslisteEndelse = u".kvu";

// One line per selected group, in base order, into the list of its data
// file; with nullstill the lists are emptied first, else lines are appended.
// Returns the number of lines written (-1 when aborted).
int32_t LagArbeidsliste(CTirbo& base, bool nullstill);
// The line of a group as the list holds it (without the line end).
std::u16string ArbeidslisteLinjeFor(std::u16string_view datafil, int32_t snr, const char16_t* objtype);

// The entries into bit 1 (with the referenced and neighbour groups the
// set-up asks for), each group once; entries of files that are not open and
// numbers not found are passed over. With nullstill the selection is emptied
// first. Returns the number of groups added.
int32_t ArbeidslisteTilUtvalg(CTirbo& base, const std::vector<ArbeidslisteElement>& liste, bool nullstill,
                              const UtvalgValg& valg);
// The job after the dialog: the lists of the kind read for the foreground
// base, the selection filled, the filter on, the map redrawn when asked.
void UtvalgFraArbeidsliste(std::u16string_view endelse, bool nullstill, bool tegnNytt);
