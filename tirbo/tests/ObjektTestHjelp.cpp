/*
 * Writes a ZOZO file in the test's temporary folder, opens it in the base and turns its groups
 * into text that can be compared. aapne() must come first, since it sets the f that the reads use.
 * les() fills the buffer in t, ginfo() takes whatever group lies there, and gruppe() does both and
 * adds the points, so it replaces the group a test had in the buffer.
 */
#include "ObjektTestHjelp.h"

#include <stdexcept>

#include "UT_Format.h"

namespace tirbotest {

ObjektBase::ObjektBase() = default;

ObjektBase::~ObjektBase()
{
    // f is still null when aapne() was never called, and there is nothing to close.
    if (f)
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
}

LC_FILADM* ObjektBase::aapne(const std::vector<std::string>& grupper, const char* enhet,
                             const std::vector<std::string>& hodeEkstra)
{
    const auto fil = tmp / "Data.sos";
    skrivFil(fil, zozo(grupper, enhet, hodeEkstra));
    int16_t status = 0;
    if (!t.LC_OpenSos(u16(fil), LC_IDX_BYGG, 0, &f, &status))
        throw std::runtime_error("open");
    return f;
}

int16_t ObjektBase::les(int32_t nr)
{
    const LC_BGR bgr{f, nr};
    return t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
}

std::vector<std::u16string> ObjektBase::ginfo()
{
    std::vector<std::u16string> v;
    for (int16_t l = 1; l <= t.LC_AntGi(); ++l)
        v.push_back(t.LC_GetGi(l));
    return v;
}

std::vector<std::u16string> ObjektBase::gruppe(int32_t nr)
{
    les(nr);
    std::vector<std::u16string> v = ginfo();
    for (int32_t p = 1; p <= t.LC_AntPkt(); ++p) {
        double a = 0, n = 0;
        t.LC_GetTK(p, &a, &n);
        v.push_back(UT_Fmt(u"%.3f %.3f %.3f %hd %s", n, a, t.LC_GetTH(p), t.LC_GetKp(p), t.LC_GetPi(p)));
    }
    return v;
}

} // namespace tirbotest
