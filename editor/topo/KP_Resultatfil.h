#pragma once
// The result files of the checks ("KpBuetangent_Res.sos", "KpX-Res.sos"):
// one point group per finding, written as a ZOZO file in the coordinate
// system and unit of a data file, at an absolute path.
#include <string>
#include <string_view>
#include <vector>

#include "KPX_HovedRute.h"

class CTirbo;
struct LC_FILADM;

// The result file's path: the name in the folder of the data file.
std::u16string KP_ResultatfilSti(CTirbo& base, LC_FILADM* fil, std::u16string_view navn);
// Writes the points (replacing the file); false, with the reason in *feil,
// when the file is open in the base or cannot be written.
bool KP_SkrivResultatfil(CTirbo& base, LC_FILADM* fil, std::u16string_view sti,
                         const std::vector<KPX_RESULTATPUNKT>& punkter, std::u16string* feil);
