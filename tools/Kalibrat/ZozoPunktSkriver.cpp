#include "ZozoPunktSkriver.h"

#include "CTirbo.h"
#include "UT_Sti.h"

namespace {

// Runs a step of the writing; a fault closes the file before it goes on. A
// refusal of the base has been reported through its message hook.
template <class F> void steg(ZozoPunktSkriver& s, F&& f)
{
    try {
        f();
    } catch (...) {
        s.Forkast();
        throw;
    }
}

} // namespace

ZozoPunktSkriver::ZozoPunktSkriver(CTirbo& tirbo) : t_(tirbo) {}

ZozoPunktSkriver::~ZozoPunktSkriver() { Forkast(); }

bool ZozoPunktSkriver::Ny(const std::filesystem::path& sti, int16_t koordsys, double enhet, double minA, double minN,
                          double maxA, double maxN)
{
    Lukk();
    const std::u16string navn = UT_FraPath(sti);
    if (!t_.HO_New(navn, koordsys, 0.0, 0.0, enhet, enhet, enhet, minA, minN, maxA, maxN))
        return false;
    int16_t status = 0;
    LC_FILADM* fil = nullptr;
    if (!t_.LC_OpenSos(navn, LC_IDX_BYGG, 0, &fil, &status) || !fil)
        return false;
    fil_ = fil;
    steg(*this, [&] {
        // The head into the buffer.
        LC_BGR hode{fil_, 0};
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        t_.LC_RxGr(&hode, LC_LES_ZOZO, &antGi, &antPkt, &info);
    });
    return true;
}

void ZozoPunktSkriver::LeggTilHodelinje(std::u16string_view linje)
{
    steg(*this, [&] { t_.LC_PutGi(t_.LC_AppGiL(), linje); });
}

void ZozoPunktSkriver::SettOmraade(double minA, double minN, double maxA, double maxN)
{
    steg(*this, [&] { t_.LC_PutOmr(minA, minN, maxA, maxN); });
}

void ZozoPunktSkriver::SettTomtOmraade()
{
    SettOmraade(0.0, 0.0, 0.0, 0.0);
    steg(*this, [&] {
        t_.LC_PutGP(u"...MIN-NØ", u" 0  0", nullptr);
        t_.LC_PutGP(u"...MAX-NØ", u" 0  0", nullptr);
    });
}

void ZozoPunktSkriver::SkrivHode()
{
    steg(*this, [&] {
        if (!t_.LC_WxGr(LC_SKRIV_NAA))
            throw CTirboFilFeil(0, "LC_WxGr");
    });
}

void ZozoPunktSkriver::SkrivPunktGruppe(std::u16string_view gruppenavn, std::span<const std::u16string> ginfo,
                                        double ost, double nord)
{
    steg(*this, [&] {
        LC_BGR bgr{};
        int32_t snr = 0;
        if (t_.LC_NyGr(fil_, gruppenavn, &bgr, &snr) < 0)
            throw CTirboFilFeil(0, "LC_NyGr");
        for (const std::u16string& l : ginfo)
            t_.LC_PutGi(t_.LC_AppGiL(), l);
        const int32_t pnr = t_.LC_AppKoL(1);
        t_.LC_PutTK(pnr, ost, nord);
        if (!t_.LC_WxGr(LC_SKRIV_VENT))
            throw CTirboFilFeil(0, "LC_WxGr");
    });
}

void ZozoPunktSkriver::Lukk()
{
    if (!fil_)
        return;
    // What waits is written first, so that a failure is seen here; closing
    // only reports it.
    t_.LC_SkrivEndrede();
    LC_FILADM* fil = fil_;
    fil_ = nullptr;
    // The index is of no use once the file is complete.
    t_.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
}

void ZozoPunktSkriver::Forkast() noexcept
{
    if (!fil_)
        return;
    LC_FILADM* fil = fil_;
    fil_ = nullptr;
    try {
        // Nothing more is written: the file is given up.
        t_.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
    } catch (...) {
        // The base has reported why.
    }
}
