#include "RedigerKart.h"

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "cLaanSkjermDC.h"
#include "cTegneregler.h"

namespace {

std::shared_ptr<cTegneregler> rkRegler()
{
    CLagAdmin* admin = HentLagAdmin();
    LagPeker fg = admin ? admin->Framgrunn() : nullptr;
    return fg ? fg->Regler() : nullptr;
}

} // namespace

void Vi_SlettGruppeFraKart(int32_t forste, int32_t siste)
{
    std::shared_ptr<cTegneregler> r = rkRegler();
    if (!r)
        return;
    cLaanSkjermDC laan(r.get());
    if (!laan.Laant())
        return;
    CLagAdmin* admin = HentLagAdmin();
    int16_t antGi = 0;
    int32_t ant = 0;
    uint16_t info = 0;
    const int16_t navn = admin->Framgrunn()->Base().LC_GetGrPara(&antGi, &ant, &info);
    if (navn == L_FLATE)
        r->TegnGruppe(3, TR_HVIT, forste, siste);
    r->TegnGruppe(5, TR_HVIT, forste, siste);
}

void Vi_TegnGruppePaaKart(int32_t forste, int32_t siste)
{
    std::shared_ptr<cTegneregler> r = rkRegler();
    if (!r)
        return;
    cLaanSkjermDC laan(r.get());
    if (laan.Laant())
        r->TegnGruppe(5, TR_EGEN_FARGE, forste, siste);
}
