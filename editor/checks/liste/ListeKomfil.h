#pragma once
// "Kommandofil...": a starting draw-rule command file from the data in view.
// Every distinct GINFO line becomes one draw rule (its own colour and line,
// symbol, pattern or text) and one group selection that picks the groups
// carrying it. The lines are listed with the pens and strokes they get; the
// file is written when the list is closed with OK, into a temporary file
// that replaces the old one only when it is complete.
#include <string>

#include "ListeJobber.h"
#include "ListeTabell.h"

inline constexpr int kListeKomfil = 6;

struct KomfilListe {
    cListeTabell tabell;  // line 0 the heading, then one line per distinct GINFO line
    std::vector<std::u16string> ginfo;  // the GINFO line of each line from 1
    bool avbrutt = false;
};

// The walk and the pens and strokes; the list text in VisTekst(6).
KomfilListe ListKommandofilLinjer(const ListeMiljo& m);
// The pen and stroke of list line i (from 1).
void KomfilPennStrek(size_t i, int* penn, int* strek);
// Writes the command file; false (message 220) when it cannot.
bool SkrivKommandofil(const KomfilListe& liste, const std::u16string& sti, const ListeMiljo& m);
