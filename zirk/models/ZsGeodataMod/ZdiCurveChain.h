#pragma once
// Inside the library: what paths and boundaries share about chains of curve directions.
// Not exported.
#include <vector>

#include "ZdiCurve.h"

// The start or end point of a direction's curve; a point without position for a missing
// direction or curve.
ZdiSinglePoint zdiStartPointOf(const ZdiCurveDirection* direction);
ZdiSinglePoint zdiEndPointOf(const ZdiCurveDirection* direction);
// Both points have positions and they are equal by class, x and y.
bool zdiSamePosition(const ZdiSinglePoint& a, const ZdiSinglePoint& b);
// Each direction's curve ends where the next one's starts (fewer than two: true).
bool zdiCurvesConnected(const std::vector<ZdiCurveDirection*>& curves);
// insertCurve of paths and boundaries.
void zdiInsertCurve(ZsList<ZdiCurveDirection, ZsOwned>& curves, int index,
                    ZdiCurveDirection* curve);
