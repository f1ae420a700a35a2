#pragma once
// Region shapes of the extract's area limit: a circle or square around a
// point, the surfaces of a file with given values, their convex hull or
// enclosing rectangle, and the extents the rest of the editor asks for.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class cRegion;
class cRingRegion;

// Replaces the region's geometry by one ring around the point: a circle of
// 37 points (0 to 360 degrees in steps of 10, first and last due north) or
// the axis-parallel square of side 2 x radius. The coordinate system is not
// used (the region keeps its own).
void LagPunktbuffer(cRegion& region, bool kvadrat, double nord, double ost, int koordsys, int radius);
// The surfaces of the file (looked up without regard to letter case) whose
// attribute has one of the values, buffered by the distance (0 merges
// overlapping polygons), in the given system.
// False, with an empty region, when a value could not be read.
bool LesPolygonerFraFil(std::u16string_view fil, std::u16string_view attributt, const std::vector<std::u16string>& verdier,
                        double buffer, cRegion& region, int koordsys);
// The region becomes the convex hull of its geometry (one polygon).
void GjorKonveks(cRegion& region);
// The region becomes the rectangle of its envelope (one polygon).
void GjorRektangel(cRegion& region);
// The map window's box (joined with its rotated corners when the view is
// turned); false without a map window.
bool HentKartvinduOmraade(double& minOst, double& minNord, double& maksOst, double& maksNord);
// The rings of an application region (each with three points or more) as
// the polygons of a new region in the given system.
std::unique_ptr<cRegion> RegionFraRinger(const cRingRegion& ringer, int16_t koordsys);
// The open extract's area: the task area cut by the extract's cut-out, or
// the one of them that has polygons; nullptr for neither.
std::unique_ptr<cRegion> HentUttrekksomraade();
// Whether a finding at the point counts: always without a region, else when
// the point meets the region's polygons (their edges included).
bool PunktIKontrollRegion(const cRegion* region, double ost, double nord);
// The box of the extract folder's ZOZO files (not DBAUT.SOS) as a closed
// five-point ring; false when no file counted.
bool FilenesOmraade(std::u16string_view uttrekksmappe, double ost[5], double nord[5]);
