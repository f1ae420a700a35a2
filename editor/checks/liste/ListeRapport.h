#pragma once
// "Rapport...": report lines for the active groups in view, with columns a
// definition file (.DEF) chooses: GINFO values, computed values, file and
// group names, point coordinates and node numbers; to a CSV file or to the
// list window. A value that holds the column separator or a quote is
// quoted as CSV does, so the columns stay in place.
#include <cstdint>
#include <string>
#include <vector>

#include "ListeMiljo.h"

class CTirbo;

struct RapportKolonne {
    std::u16string navn;
    int32_t bredde = 8;
    int16_t desimaler = -1;
    std::u16string tekst;       // the caption
    std::u16string flagg;       // "K": the value repeats on every line of a group
    int16_t mellomrom = 1;      // characters between this column and the previous
    std::u16string skille = u";";
    int16_t nesteLinje = 1;     // where the next value is sought; 0 none left
};

struct RapportListe {
    std::vector<RapportKolonne> kolonner;
};

struct RapportDefinisjon {
    std::u16string velgNavn;
    std::u16string velgVerdi;
    std::vector<RapportListe> lister;
    int32_t hodeIntervall = 9999999;
    char16_t skille = u';';  // 0: a fixed-width heading
    int32_t linjeteller = 0;
};

// Reads the definition file; an empty name or a file that cannot be opened
// gives message 253 and the default four columns.
void RapportLesDef(const std::u16string& sti, RapportDefinisjon& d, const ListeMiljo& m);
// The line of the buffer group from the list; state 2 on a group's first
// line, 1 on further lines; afterwards 1 when another line is needed, 0
// when this was the last, -1 when the group gives no line.
std::u16string RapportLagLinje(CTirbo& b, RapportListe& liste, int* tilstand);
// The heading and its underline.
std::u16string RapportLagHode(const RapportDefinisjon& d, const RapportListe& liste, std::u16string* understrek);
// A line as the list window shows it: 100 characters or more cut to 95 and
// ">max".
std::u16string RapportVinduslinje(const std::u16string& linje);

struct RapportUtfall {
    int64_t behandlet = 0;
    bool avbrutt = false;
    bool aapnet = true;
    bool skrivefeil = false;  // a write or the close failed: the file was not made
};
// The job: the settings' definition and result files.
RapportUtfall ListRapport(const ListeMiljo& m, const std::u16string& defFil, const std::u16string& resFil);
