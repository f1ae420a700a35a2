#include "TirboTestHjelp.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "UT_Fil.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace fs = std::filesystem;

namespace tirbotest {

TempKatalog::TempKatalog()
{
    std::string mal = (fs::temp_directory_path() / "tirbotestXXXXXX").string();
    if (!mkdtemp(mal.data()))
        throw std::runtime_error("mkdtemp");
    sti_ = fs::canonical(mal);
}

TempKatalog::~TempKatalog()
{
    std::error_code ec;
    fs::remove_all(sti_, ec);
}

std::string lesFil(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void skrivFil(const fs::path& p, std::string_view innhold)
{
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(innhold.data(), static_cast<std::streamsize>(innhold.size()));
}

std::u16string u16(const fs::path& p)
{
    return UT_FraPath(p);
}

LC_FILADM* inkluder(CTirbo& t, const fs::path& fil)
{
    LC_FILADM* f = t.LC_NyFilAdm(t.LC_GetBase());
    f->Navn = u16(fil);
    UT_KopierTekst(f->szVersjon, t.LC_GetVersjon(), 50);
    UT_KopierTekst(f->szIdxVersjon, t.LC_GetIdxVersjon(), 7);
    f->sAccess = 2;
    t.LN_InitNavn(&f->Navnetabell);

    int64_t hode = 0;
    {
        LC_Strom s(UT_OpenFile(f->Navn.c_str(), nullptr, 0, 1, nullptr));
        if (!s)
            throw std::runtime_error("cannot open " + fil.string());
        int16_t kode = 1;
        t.HO_GetTegnsett(s.get(), &kode);
        f->sTegnsett = kode;
        if (!t.ho_FinnHode(s.get(), &hode))
            throw std::runtime_error("no head in " + fil.string());
    }
    if (!t.LI_OpenInit(f))
        throw std::runtime_error("no index for " + fil.string());

    int64_t pos = hode;
    for (;;) {
        const int32_t nr = f->lAntGr;
        LC_GRTAB_LINJE* g = t.LI_AppGrt(f, nr);
        g->n64SosPos = pos;
        t.LC_SettBufferGruppe(f, nr);
        int64_t neste = 0;
        if (t.LB_RGru(f, pos, &neste) == 1) {
            f->n64AktPos = static_cast<uint64_t>(neste);
            break;
        }
        ++f->lAntGr;
        g = t.LI_GetGrt(f, nr);
        g->lForrigeRbGr = nr - 1;
        g->lNesteRbGr = -1;
        if (nr > 0)
            t.LI_GetGrt(f, nr - 1)->lNesteRbGr = nr;
        f->ulSisteRbGr = static_cast<uint32_t>(nr);
        g->n64RbPos = static_cast<int64_t>(f->n64NesteLedigRbPos);
        t.LI_WriteRb(f, f->n64NesteLedigRbPos, t.Gi(), g->ulAntTegnGi, t.Ost(), t.Nord(), t.Punkt(), g->lAntPkt,
                     t.Pi(), g->lAntTegnPi);
        f->n64NesteLedigRbPos += CTirbo::LI_RbStorrelse(g->ulAntTegnGi, g->lAntPkt, g->lAntTegnPi);
        t.LI_PutBt(f, nr, 0);
        const int32_t snr = t.LC_GetSn();
        if (snr > 0)
            t.LI_PutSnr(f, snr, nr);
        t.LI_OppdaterGeo();
        pos = neste;
    }
    t.LC_TomBuffer();
    return f;
}

void les(CTirbo& t, LC_FILADM* f, int32_t nr)
{
    if (t.LC_RxGrRb(LC_BGR{f, nr}) < 0)
        throw std::runtime_error("no group " + std::to_string(nr));
}

} // namespace tirbotest
