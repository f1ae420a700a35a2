#pragma once
// The outer ring of a region's first polygon as (east, north) points.
#include <utility>
#include <vector>

#include "cRegion.h"

inline std::vector<std::pair<double, double>> GavloTestRing(const cRegion& region)
{
    std::vector<double> ost, nord;
    region.HentPunkter(ost, nord);
    std::vector<std::pair<double, double>> ut;
    for (size_t i = 0; i < ost.size(); ++i)
        ut.emplace_back(ost[i], nord[i]);
    return ut;
}
