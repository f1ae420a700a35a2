#pragma once
// The legend as a small ZOZO file: which legend groups and elements of a
// command file are shown, and the file that places a heading, a text and
// samples drawn by the rules for each of them, in columns, under the title
// "TEGNFORKLARING". The file is written through a file base of the caller's
// (the legend window keeps its own, never the layer's).
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "cTegneregler.h"

class CTirbo;

// The window's copy of the legend settings.
struct cTegnforklaringsvalg {
    int32_t Modus = 0; // 0 the active data, 1 the whole command file
    int32_t RefMaalestokk = 1000;
    double StorrFaktor = 1.0;
    int32_t Elementer = 100;
    int32_t TilDatafil = 0;
    std::u16string Datafil;
    // Explanation text length, cell height, cell width, line spacing, column
    // spacing, margins top, right, bottom, left (the command file's layout
    // block replaces all but the cell size).
    std::array<double, 9> Oppsett{120.0, 15.0, 40.0, 17.5, 180.0, 5.0, 5.0, 5.0, 5.0};
};

// The legend of a rules object with the shown flags (elements: lFlagg).
struct cTegnforklaringsinnhold {
    std::vector<Tegnforklaringsgruppe> Grupper;
    std::vector<bool> GruppeVist;
};
cTegnforklaringsinnhold HentTegnforklaring(const cTegneregler& regler);

// Sets the shown flags: with heleFilen every group and element; else an
// element when one of its rules is among the names (in any case, as the
// rule table takes them), and a group when one of its elements is.
void MerkTegnforklaringselementer(cTegnforklaringsinnhold& innhold, bool heleFilen,
                                  const std::set<std::u16string>& regelnavn);

// Writes the legend file at the path through the base (HO_New, then opened
// in the base and closed again). False when it cannot be made or opened.
// The title's text height is added to the top margin of valg.
bool SkrivTegnforklaringsfil(CTirbo& base, const cTegneregler& regler, const cTegnforklaringsinnhold& innhold,
                             cTegnforklaringsvalg& valg, const std::u16string& sti);

// The legend of a command file as a legend file at the path: every group
// and element of the file's legend definition, laid out by its layout block.
// False when the command file cannot be read, defines no legend, or the file
// cannot be written. oppsett, when given, gets the nine layout values the
// file was laid out by.
bool LagTegnforklaringsfil(const std::u16string& kommandofil, const std::u16string& sti,
                           std::array<double, 9>* oppsett = nullptr);
