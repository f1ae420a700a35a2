#pragma once
// The index's record of the files it was made from (Akt.Idx in the index
// folder, a line a file: "ZOZO" or "GML", size, modification time in
// nanoseconds, device, inode, status change time in nanoseconds): the
// administration record keeps the time in whole seconds, so a change within
// the second would pass it, and a copy over the file that keeps its time
// passes every field but the last. An index is current only while the files
// are still what this says (UT_UendretFil), and an index without it, or
// with a record of fewer fields (an older one), is built anew.
#include <string>
#include <string_view>

#include "UT_Fil.h"

struct LI_AKTUELL {
    UT_FILSTAT zozo;  // the ZOZO file (a GML document's work file)
    UT_FILSTAT gml;   // a GML document itself; unknown for a ZOZO file
};

// One file's line of the record ("NAVN size time device inode", the line's
// end with it), and the line read back: false when it is not one of navn.
std::string LI_TilstandLinje(const char* navn, const UT_FILSTAT& s);
bool LI_LesTilstandLinje(std::string_view linje, const char* navn, UT_FILSTAT* s);

// The record of the index folder (ending in '/', whose last egne folders are
// the file base's: no link is followed in their place, nor at the file's
// name); false when there is none that can be read.
bool LI_LesAktuell(const std::u16string& katalog, LI_AKTUELL* akt, int egne = 1);
// Written beside and renamed into place; false when it could not be.
bool LI_SkrivAktuell(const std::u16string& katalog, const LI_AKTUELL& akt, int egne = 1);
// Removed: the index is then not current for any file.
void LI_FjernAktuell(const std::u16string& katalog, int egne = 1);
