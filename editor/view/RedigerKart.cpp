#include "RedigerKart.h"

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "TegnGruppePaaSkjerm.h"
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
    int16_t antGi = 0;
    int32_t ant = 0;
    uint16_t info = 0;
    const int16_t navn = HentLagAdmin()->Framgrunn()->Base().LC_GetGrPara(&antGi, &ant, &info);
    if (navn == L_FLATE)
        TegnGruppePaaSkjerm(*r, 3, TR_HVIT, forste, siste, TR_SKJERM_SOM_DEN_ER);
    TegnGruppePaaSkjerm(*r, 5, TR_HVIT, forste, siste, TR_SKJERM_SOM_DEN_ER);
}

void Vi_TegnGruppePaaKart(int32_t forste, int32_t siste)
{
    if (std::shared_ptr<cTegneregler> r = rkRegler())
        TegnGruppePaaSkjerm(*r, 5, TR_EGEN_FARGE, forste, siste, TR_SKJERM_SOM_DEN_ER);
}
