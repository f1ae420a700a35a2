#include "ZozoPunktSkriver.h"

#include "CTirbo.h"
#include "UT_Fil.h"
#include "UT_Sti.h"

namespace {

// Runs a step of the writing; a fault closes the file before it goes on.
template <class F> void steg(ZozoPunktSkriver& s, F&& f)
{
    try {
        f();
    } catch (...) {
        s.Lukk();
        throw;
    }
}

} // namespace

ZozoPunktSkriver::ZozoPunktSkriver(CTirbo& tirbo) : t_(tirbo) {}

ZozoPunktSkriver::~ZozoPunktSkriver() { Lukk(); }

bool ZozoPunktSkriver::Ny(const std::filesystem::path& sti, int16_t koordsys, double enhet, double minA, double minN,
                          double maxA, double maxN)
{
    Lukk();
    const std::u16string navn = UT_FraPath(sti);
    if (!t_.HO_New(navn, koordsys, 0.0, 0.0, enhet, enhet, enhet, minA, minN, maxA, maxN))
        return false;
    {
        LC_Strom s(UT_OpenFile(navn.c_str(), nullptr, 0, 1, nullptr));
        if (!s || !t_.ho_FinnHode(s.get(), &hodePos_))
            return false;
    }
    fil_ = t_.LC_NyFilAdm(t_.LC_GetBase());
    fil_->Navn = navn;
    fil_->sAccess = 2;
    fil_->sTegnsett = TS_UTF8;
    t_.LN_InitNavn(&fil_->Navnetabell);
    t_.LI_InitIdx(fil_);
    snr_ = 0;
    // The data stream stays open from group to group.
    holdAapen_ = t_.LC_GetHoldFilAapen();
    t_.LC_SetHoldFilAapen(1);
    steg(*this, [&] {
        t_.LI_AppGrt(fil_, 0)->n64SosPos = hodePos_;
        fil_->lAntGr = 1;
        t_.LC_SettBufferGruppe(fil_, 0);
        int64_t neste = 0;
        // The head into the buffer; its units and origin into the file record.
        t_.LB_RGru(fil_, hodePos_, &neste);
        fil_->n64AktPos = static_cast<uint64_t>(neste);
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

void ZozoPunktSkriver::SkrivHode()
{
    steg(*this, [&] {
        // Head, room for it to grow, .SLUTT: the file as it starts.
        int64_t grense = -1;
        t_.LB_WGru(3, 1, 0, fil_, hodePos_, &grense);
        t_.LC_TomBuffer();
    });
}

void ZozoPunktSkriver::SkrivPunktGruppe(std::u16string_view gruppenavn, std::span<const std::u16string> ginfo,
                                        double ost, double nord)
{
    steg(*this, [&] {
        const int32_t nr = fil_->lAntGr;
        LC_GRTAB_LINJE* g = t_.LI_AppGrt(fil_, nr);
        g->n64SosPos = static_cast<int64_t>(fil_->n64AktPos);
        ++fil_->lAntGr;
        t_.LC_SettBufferGruppe(fil_, nr);
        t_.LC_PutGi(t_.LC_AppGiL(), gruppenavn);
        t_.LC_PutSn(++snr_);
        fil_->lMaxSnr = snr_;
        for (const std::u16string& l : ginfo)
            t_.LC_PutGi(t_.LC_AppGiL(), l);
        g->lAntPkt = 1;
        t_.Ost()[0] = ost;
        t_.Nord()[0] = nord;
        t_.Punkt()[0] = LC_PUNKT{};
        int64_t grense = -1;
        t_.LB_WGru(3, 1, 1, fil_, g->n64SosPos, &grense);
        t_.LC_TomBuffer();
    });
}

void ZozoPunktSkriver::Lukk()
{
    if (!fil_)
        return;
    t_.LC_TomBuffer();
    t_.LC_SetHoldFilAapen(holdAapen_);
    t_.LC_LukkDatastrom();
    t_.LC_FrigiFilAdm(fil_);
    fil_ = nullptr;
}
