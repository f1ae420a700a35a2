#pragma once
// Walking the geographical index of a data file.
#include <cstdint>
#include <vector>

#include "LC_Typer.h"

// Appends the numbers of the groups whose rectangles meet the rectangle (min
// east, min north, max east, max north), in the order of the tree.
void LI_FinnGeo(const LC_FILADM* pFil, const double* omr, std::vector<int32_t>& treff);
