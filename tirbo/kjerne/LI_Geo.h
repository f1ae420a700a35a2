#pragma once
// Walking the geographical index of a data file.
#include <cstdint>
#include <vector>

#include "LC_Typer.h"

// Appends the numbers of the groups whose rectangles meet the rectangle (min
// east, min north, max east, max north), in the order of the tree.
void LI_FinnGeo(LC_FILADM* pFil, const double* omr, std::vector<int32_t>& treff);
// Puts the waiting rectangles of the data file into its tree.
void LI_ByggGeo(LC_FILADM* pFil);
// Notes a rectangle to go into the tree later, after those noted before.
void LI_VentGeo(LC_FILADM* pFil, int32_t lNr, const double* omr);
