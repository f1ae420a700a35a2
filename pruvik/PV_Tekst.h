#pragma once
// Text helpers shared by the readers of list files and definition files,
// and the writers of lines that come once per finding.
#include <charconv>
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

// A whole number as "%ld" writes it, or "%6ld" with bredde 6: made by hand
// where there is a line for every group or finding.
inline void leggTilTall(std::u16string& ut, long tall, size_t bredde = 0) {
    char siffer[24];
    char* slutt = std::to_chars(siffer, siffer + sizeof siffer, tall).ptr;
    const auto n = static_cast<size_t>(slutt - siffer);
    if (n < bredde)
        ut.append(bredde - n, u' ');
    ut.append(siffer + 0, slutt);
}

// A text as "%-10.10s" writes it with bredde 10: cut and padded to it.
inline void leggTilFelt(std::u16string& ut, std::u16string_view tekst, size_t bredde) {
    tekst = tekst.substr(0, bredde);
    ut += tekst;
    ut.append(bredde - tekst.size(), u' ');
}

} // namespace pruvik
