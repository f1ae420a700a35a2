#include "GP_TestHjelp.h"

#include "GP_Knutepunkt.h"

namespace gptest {

std::string gruppe(const char* type, int snr, const std::vector<Pkt>& pkt, const std::string& ekstra)
{
    std::string s = std::string(".") + type + " " + std::to_string(snr) + ":\r\n..OBJTYPE Veg\r\n" + ekstra;
    for (const auto& p : pkt)
        s += "..NØH\r\n" + std::to_string(p.nord) + " " + std::to_string(p.ost) + " " + p.hoyde +
             (p.hale.empty() ? "" : " " + p.hale) + "\r\n";
    s.resize(s.size() - 2);
    return s;
}

void Nullstill()
{
    GP_Oppsett() = GP_OPPSETT{};
    GP_Miljo() = GP_MILJO{};
    GP_TomStruktur();
    GP_NullstillPinfo();
}

} // namespace gptest
