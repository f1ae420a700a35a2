#pragma once
// Helpers of the node-point tests: line groups written point by point, and
// the process-wide node-point state reset between tests.
#include <string>
#include <vector>

#include "TopoTestHjelp.h"

namespace gptest {

// One point in file units (unit 0.01): east, north, height text and the
// point's tail (PINFO, KP).
struct Pkt {
    long ost, nord;
    std::string hoyde;
    std::string hale;
};

// A group of the kind ("LINJE", "BUE" ...) with ..OBJTYPE Veg and one ..NØH
// per point; extra GINFO lines go after the OBJTYPE.
std::string gruppe(const char* type, int snr, const std::vector<Pkt>& pkt, const std::string& ekstra = "");
inline std::string linje(int snr, const std::vector<Pkt>& pkt) { return gruppe("LINJE", snr, pkt); }

// Opens the groups in a file whose head names ZOZO version 3.4 (the point
// info of node points is merged only for such files).
LC_FILADM* AapneGammel(topotest::TestBase& b, const std::string& navn, const std::vector<std::string>& grupper);

// The node-point settings, structure, attribute table and bases back to
// their start.
void Nullstill();

} // namespace gptest
