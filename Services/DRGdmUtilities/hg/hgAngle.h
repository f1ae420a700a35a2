#pragma once
// Angle helpers. They do not test for the undefined value: callers do.
#include "hgBase.h"

// a brought into [0, 2*pi).
HG_EXPORT double hgNormalizeAngle(double a);
// a brought into (-pi, pi].
HG_EXPORT double hgNormalizeAngleSigned(double a);
// Direction of (dx, dy) from the +x axis, counter-clockwise, in [0, 2*pi).
HG_EXPORT double hgAngle(double dx, double dy);
// Direction from (x1, y1) to (x2, y2), in [0, 2*pi).
HG_EXPORT double hgDirection(double x1, double y1, double x2, double y2);
