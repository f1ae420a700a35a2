#pragma once
// How the pairs of pieces are found when chains are intersected with each
// other or with themselves: a sweep over the pieces' boxes, or the plain loop
// over all pairs that the tests hold the sweep against. Both give the same
// records in the same order. Internal to the geometry library.
#include "hgRelPoint3D.h"

#include <vector>

class hgPolyarc2D;
class hgPolyline2D;

enum class hgPairSearch { Sweep, AllPairs };

// The self-intersection records of a chain, ascending along it.
std::vector<hgRelPoint3D> hgSelfIntersectionsOf(const hgPolyline2D& chain, hgPairSearch how);
std::vector<hgRelPoint3D> hgSelfIntersectionsOf(const hgPolyarc2D& chain, hgPairSearch how);
// The distinct meeting points of two polylines, ascending along a.
std::vector<hgRelPoint3D> hgIntersectionsOf(const hgPolyline2D& a, const hgPolyline2D& b, hgPairSearch how);

// A total order of records that sorts them ascending along figure 1 and
// puts records with the same six values next to each other.
bool hgRecordBefore(const hgRelPoint3D& a, const hgRelPoint3D& b);
