#pragma once
// A palette file as the palette dialog edits it: named colours in RGB or
// CMYK, one per line, among lines that are no colour (kept as they are).
// Each colour is tied to its own line, so that two colours of one name are
// changed or deleted each on its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum : int16_t { PF_LEST = 0, PF_ENDRET = 1, PF_NY = 2, PF_SLETTET = 3 };

struct PalettFarge {
    std::u16string Navn;
    bool Cmyk = false; // the model it is written in
    int16_t C = 0, M = 0, Y = 0, K = 100;
    int16_t R = 0, G = 0, B = 0;
    int16_t Tilstand = PF_LEST;
    size_t Linje = static_cast<size_t>(-1); // its line in the file; none for new colours

    uint32_t Farge() const;
    // Sets one figure (0-2 R, G, B; 3-6 C, M, Y, K) as the dialog's fields
    // do: R, G or B gives the CMYK figures anew; C, M or Y is held at 100
    // minus K, and K at 100 minus the largest of them; the RGB figures then
    // follow. Values are held in their range.
    void SettFigur(int hvilken, int verdi);
    // All figures from a colour (0x00BBGGRR).
    void SettFarge(uint32_t farge);
};

class cPalettfil {
public:
    // Reads the file: false (and an empty palette) when it cannot be read.
    bool Les(std::u16string_view sti, std::u16string* feil = nullptr);
    // Writes every line that is no changed or deleted colour as it was,
    // changed colours in their model, new ones at the end; UTF-8 with a
    // byte-order mark and CR LF, replacing the file whole. The palette is
    // then as read from the new file.
    bool Lagre(std::u16string_view sti, std::u16string* feil = nullptr);

    // The colour of a line, or false when the line is no colour line.
    static bool TolkLinje(std::u16string_view linje, PalettFarge& farge);
    static std::u16string Fargelinje(const PalettFarge& farge);
    // A name that reads back as one word: not empty, no blank, comma,
    // semicolon or quote.
    static bool GyldigNavn(std::u16string_view navn);

    // The first colour of the name that is not deleted (case ignored);
    // -1 when none.
    int Finn(std::u16string_view navn) const;
    // A new colour (state new) at the end; its index.
    size_t LeggTil(const PalettFarge& farge);
    void Slett(size_t nr);
    // Marks the colour changed (a read colour becomes PF_ENDRET).
    void Endre(size_t nr);

    std::vector<PalettFarge> Farger;
    std::vector<std::u16string> Linjer;
    bool Endret = false;
};
