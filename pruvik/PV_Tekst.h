#pragma once
// Text helpers shared by the readers of list files and definition files.
#include <string>
#include <string_view>

namespace pruvik {

// A line of a definition list file or a run's list file: text from an
// unquoted "!" dropped, tabs made blanks, the line end removed; never cut.
std::u16string definisjonsLinje(std::u16string linje);

// The ZOZO version of the head read last as a number, 0 when none.
double zozoVersjonsTall();

// Full name of the definition list file of the chosen product; with
// medVersjon a name without extension gets one made from the ZOZO version
// (4.5 gives ".45", 0 counts as 4.5).
std::u16string defListeFil(bool medVersjon, double versjon);

// A product name or version from a host or a head may become part of a file
// name: no "/" or "\", no control character, not starting with "..".
bool qc_trygtProduktnavn(std::u16string_view navn);

// The product reader back to its load state.
void nullstillProdukt();

} // namespace pruvik
