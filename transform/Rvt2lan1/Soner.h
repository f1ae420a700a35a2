#pragma once
// Small answers around the transformations: the UTM zone and NGO1948 axis of
// a longitude, the 1:50 000 map sheet of a position, an angle in degrees,
// minutes and seconds, and meridian convergence and scale error.
#include <cstdint>

namespace rvt {

// Zone 0 asks for the zone of the longitude (radians), a negative zone for
// its neighbour nearer the longitude; a positive zone stays.
void FinnSone(double lon, int32_t& sone);
// The same for NGO1948 axes, the longitude counted from the Oslo meridian.
void FinnAkse(double lonOslo, int32_t& akse);

// Sheet (100 x column + row) and quarter (1 NE, 2 SE, 3 SW, 4 NW) of the
// series 1:50 000. Status 0; 1 on a sheet border; 2 the quarter is kept on
// another sheet; -1 no sheet (outside the series, or a quarter that does not
// exist: sheet and quarter are written all the same; south of 57.5 degrees
// or north of the last row: nothing written).
void M711(double lat, double lon, int16_t& blad, int16_t& kvartal, int16_t& status);

// Arc-seconds to whole degrees, whole minutes and seconds.
void grmise(double sekunder, int16_t& grader, int16_t& minutter, double& sek);

// Meridian convergence (radians) and scale error (parts per million) of
// projection kind 1 NGO1948 (axis 1 to 8), 2 ED50 UTM, 3 EUREF89 UTM, 4
// EUREF89 NTM (zone). False for a kind or axis without a table entry.
bool merskl(int16_t kind, double lat, double lon, int16_t sone, double& konvergens, double& skalafeil);

} // namespace rvt
