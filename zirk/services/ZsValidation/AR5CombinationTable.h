#pragma once
// The allowed combinations of the land-resource attributes ARTYPE, ARTRESLAG, ARSKOGBON
// and ARGRUNNF of "ArealressursFlate", in the combination-file layout: feature types,
// attribute names, then one allowed combination per line (code fields, description,
// group and class).
#include <string>

const std::string& AR5CombinationTable();
