#pragma once
// The definition files of one file's run: which files the product's list
// names, opened for the run and listed in the report.
#include <string>

#include "PV_TekstStrom.h"
#include <vector>

namespace pruvik {

struct Definisjonsfiler {
    std::vector<std::u16string> syntaks, koder, objekter, utvalg;
    // The files of the first three kinds, open as text for the indexes.
    std::vector<Strom> syntaksStrom, kodeStrom, objektStrom;
};
Definisjonsfiler& definisjonsfiler();

// Reads the definition list file of the chosen product and lists the files
// in the report; 0, or -1 when a file cannot be opened.
int16_t lesDefinisjonsfiler(bool syntaks, bool koder, bool objekter);
// Forgets the files of the run.
void lukkDefinisjonsfiler();

} // namespace pruvik
