#pragma once
// "List/XYZ": the points of the active groups in view to a text file, one
// point a line (east, north and the height when there is one), a "#" line
// between point sequences; surfaces ring by ring from the groups that bound
// them, the shared corner between two boundary groups written once.
#include <cstdint>
#include <string>

#include "ListeMiljo.h"

struct XyzUtfall {
    int64_t skrevet = 0;
    int64_t medHoyde = 0;
    int64_t utenHoyde = 0;
    bool avbrutt = false;
    bool aapnet = false;  // the file could be opened
    bool skrivefeil = false;  // a write or the close failed: the file was not made
};

// Writes the file (relative names against the work folder, ".xyz" added
// when there is no extension) and shows the end text.
XyzUtfall ListXyz(const ListeMiljo& m, const std::u16string& sti);
