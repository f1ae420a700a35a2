#pragma once
// The catalogue's built-in table (EpsgTabell.cpp).
#include <cstddef>

inline constexpr size_t EPSG_TABELL_RADER = 120;
extern const char16_t* const EPSG_TABELL[EPSG_TABELL_RADER];
