#pragma once
// The index folders this process made: each open that creates a data file's
// index folder (or a GML document's work folder) notes it, so that an exit
// that deletes index files can take away every one of them, also those of
// files that failed to open or were closed earlier in the run.
#include <string>
#include <string_view>
#include <vector>

// Makes the folder (and its parents); when it did not exist before it is
// noted as made by this process. Its last egne folders are the file base's:
// a link in the place of one is removed, never followed (UT_LagSidekatalog).
// As UT_CreateDirStreng: 0 on success.
int LI_LagKatalogHusk(const std::u16string& katalog, int egne = 1);
// Takes from the folder (not a link at its name) the rights of group and
// others to read the file does not give them: an index or work folder holds
// what the file holds. Never widens them.
void LI_StengKatalogEtterFil(const std::u16string& katalog, const std::u16string& fil);
// The folders noted so far, in the order they were made.
std::vector<std::u16string> LI_LagedeKataloger();
// Deletes every noted folder that still exists, with what it holds, and
// forgets them. Only when no base has a file open in them any longer (at
// the end of the program).
void LI_SlettLagedeKataloger();

// Deletes an index folder whose ring buffer is large on a thread of its own:
// the folder leaves its name at once (renamed beside it) and gives back its
// pages meanwhile, which takes long for a large file. False when it is small
// or cannot be renamed: the caller deletes it itself.
bool LI_SlettKatalogSenere(const std::u16string& katalog);
// Waits until every folder given to LI_SlettKatalogSenere is gone.
void LI_VentPaaSletting();
