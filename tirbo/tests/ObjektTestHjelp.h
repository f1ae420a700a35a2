#pragma once
// A base over one ZOZO file written by the test, and the text of its groups.
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "TirboTestHjelp.h"

namespace tirbotest {

class ObjektBase {
public:
    ObjektBase();
    ~ObjektBase();
    // Writes the file and opens it into the base.
    LC_FILADM* aapne(const std::vector<std::string>& grupper, const char* enhet = "0.01",
                     const std::vector<std::string>& hodeEkstra = {});
    // Reads group nr into the buffer and returns its name number.
    int16_t les(int32_t nr);
    // The GINFO lines of the buffer group.
    std::vector<std::u16string> ginfo();
    // The GINFO lines, points, heights and point information of group nr.
    std::vector<std::u16string> gruppe(int32_t nr);

    TempKatalog tmp;
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    CTirbo t;
    LC_FILADM* f = nullptr;
};

} // namespace tirbotest
