#pragma once
// The quality-control dialog's texts without a window: the caller's file
// list, the names shown for its paths, the folders handed to the library,
// the product groups of a definition folder and the version line.
#include <string>
#include <string_view>
#include <vector>

// The caller's list: every path followed by a line feed; what follows the
// last line feed is not taken, empty lines are dropped, and the paths are
// sorted in Norwegian order without regard to case.
std::vector<std::u16string> PruvikLesFilliste(std::u16string_view tekst);

// The path as the library takes it: every file mark "_(F)" and "_(B)" removed.
std::u16string PruvikUtenMerker(std::u16string_view sti);

// The name shown for a path: the part after its last '/' (or '\'), every
// ".sos" removed without regard to case, the mark kept.
std::u16string PruvikVisningsnavn(std::u16string_view sti);

// The statistics code folder of a DEF folder: cut after its first "/def"
// (found without regard to case, the case kept); without one the folder itself.
std::u16string PruvikStatistikkKatalog(std::u16string_view defKatalog);

// One product group: the name of its ".ini" file without extension, and the
// folder it lies in.
struct PruvikProduktgruppe {
    std::u16string navn;
    std::u16string katalog;
};
// The sub-folders of the DEF folder by name, and in each the "*.ini" files
// (extension matched without regard to case) by name.
std::vector<PruvikProduktgruppe> PruvikFinnProduktgrupper(std::u16string_view defKatalog);

// "Versjon " and the library's version text cut before its first "Dato",
// blanks trimmed at both ends.
std::u16string PruvikVersjonstekst(std::u16string_view ver);

// The local time as "HH:MM:SS " (the prefix of status and stage lines).
std::u16string PruvikKlokkeslett();

// Whether a text begins with another, without regard to case (the lists'
// prefix searches).
bool PruvikBegynnerMed(std::u16string_view tekst, std::u16string_view start);

// The longest path and product name the library takes (it refuses longer).
inline constexpr size_t kPruvikMaksSti = 259;
