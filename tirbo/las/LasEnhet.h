#pragma once
// The unit in which the file base stores a point cloud's coordinates.

// The unit for a LAS scale: `enhet` (the unit of the cloud's system) when the
// scale is not finer, else the scale itself when the head can carry it as
// written (a unit is written with as many decimals as its magnitude asks),
// else the largest power of ten of which the scale is a whole number, so
// that no point moves. A scale that is no such multiple gives the power of
// ten just below it. A scale that is not a positive number gives `enhet`.
double LasEnhet(double skala, double enhet);
