#pragma once
// Named selections from the definition files ("*.def") of the selection
// folder: one table for the program, name to selection text, rebuilt when
// the set of files or their times change. The table is built and read on
// the long-job worker (one job at a time); a mutex guards it all the same.
//
// Keys are the names as written, one rule for every selection. A name met
// twice is kept twice: the entry found moves to "name__(FILE)" of its own
// file and the new one is stored under "name__(FILE)" of its file; an entry
// is never overwritten (a key taken already gets a running number).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The folder (absolute); by default the program folder's "Utvalg".
void UtvSettKatalog(std::u16string katalog);
std::u16string UtvKatalog();

void UtvSikreTabell();
bool UtvTabellForeldet();
void UtvGenObjtypeTbl();
void UtvFrigiTabell();
// Every non-empty key, in the table's order (sorted).
std::vector<std::u16string> UtvNavneliste();
// The same joined by line feeds.
std::u16string UtvAlleNavn();
// The text of a name: "Fil:  NAME.Def", 30 hyphens, ".DEF-UTVALG name",
// then the lines. Unknown names give an empty text and message 114.
std::u16string HentGruppeUtvalg(std::u16string_view navn);
std::u16string HentGruppeUtvalgStille(std::u16string_view navn);
std::u16string LfTilCrLf(std::u16string_view tekst);

// The query text the named-selection dialog makes of its edit's lines:
// the three heading lines skipped, each later line trimmed and its first
// character removed. With eleven lines or more a line ".ELLER ..." that
// stands alone (the next line does not begin with "..") is left out when
// its last word is longer than one character and not among the object
// types.
std::u16string UtvDefinertSporring(const std::vector<std::u16string>& linjer,
                                   const std::vector<std::u16string>& objekttyper);
