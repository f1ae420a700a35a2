/*
 * Builds group texts, wraps them in a file head and end, writes the file and opens it through the
 * test's base, so node-point tests run on real files. A separate reset puts the process-wide
 * node-point state back between tests.
 */
#include "GP_TestHjelp.h"

#include <fstream>

#include "GP_Knutepunkt.h"
#include "TopoTestHjelp.h"
#include "UT_Sti.h"

namespace gptest {

std::string gruppe(const char* type, int snr, const std::vector<Pkt>& pkt, const std::string& ekstra)
{
    std::string s = std::string(".") + type + " " + std::to_string(snr) + ":\r\n..OBJTYPE Veg\r\n" + ekstra;
    // North is written before east, the reverse of the field order in Pkt.
    for (const auto& p : pkt)
        s += "..NØH\r\n" + std::to_string(p.nord) + " " + std::to_string(p.ost) + " " + p.hoyde +
             (p.hale.empty() ? "" : " " + p.hale) + "\r\n";
    // Drops the last line break, since AapneGammel adds one after each group.
    s.resize(s.size() - 2);
    return s;
}

LC_FILADM* AapneGammel(topotest::TestBase& b, const std::string& navn, const std::vector<std::string>& grupper)
{
    std::string s = "\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n..ZOZO-VERSJON 3.4\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n"
                    "...ORIGO-NØ 0 0\r\n...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ -1000 -1000\r\n"
                    "...MAX-NØ 100000 100000\r\n";
    for (const auto& l : grupper)
        s += l + "\r\n";
    s += ".SLUTT\r\n";
    {
        // The inner scope closes the stream, so the text is flushed before LC_OpenSos reads it.
        std::ofstream f(b.Sti(navn), std::ios::binary | std::ios::trunc);
        f << s;
    }
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    if (!b.t.LC_OpenSos(UT_FraPath(b.Sti(navn)), LC_IDX_BYGG, 0, &f, &status))
        return nullptr;
    return f;
}

void Nullstill()
{
    GP_Oppsett() = GP_OPPSETT{};
    GP_Miljo() = GP_MILJO{};
    GP_TomStruktur();
    GP_NullstillPinfo();
}

} // namespace gptest
