#pragma once
// "List/Veglengder": the road network in view summed up: line groups and
// metres by road category, street code, object type and medium, quality,
// municipality, capture date, road link and parcel, and the point groups
// with the corresponding road properties.
#include <cstdint>

#include "ListeJobber.h"

inline constexpr int kListeVegFlate = 11;
inline constexpr int kListeVegSkraa = 12;

// kind 11: plane lengths, 12: slope lengths.
ListeUtfall ListVeglengder(const ListeMiljo& m, int kind);
