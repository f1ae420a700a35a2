/*
 * Paints a range of groups into the foreground layer's picture, in white to erase them or in their
 * own colours to restore them; without a foreground layer both calls do nothing.
 */
#include "RedigerKart.h"

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "cTegneregler.h"

namespace {

LagPeker rkFramgrunn()
{
    CLagAdmin* admin = HentLagAdmin();
    return admin ? admin->Framgrunn() : nullptr;
}

} // namespace

void Vi_SlettGruppeFraKart(int32_t forste, int32_t siste)
{
    const LagPeker fg = rkFramgrunn();
    if (!fg)
        return;
    int16_t antGi = 0;
    int32_t ant = 0;
    uint16_t info = 0;
    // A surface gets an extra white pass before the full one.
    if (fg->Base().LC_GetGrPara(&antGi, &ant, &info) == L_FLATE)
        fg->TegnGruppeIBildet(TR_TEGN_FLATER, TR_HVIT, forste, siste);
    fg->TegnGruppeIBildet(TR_TEGN_ALT, TR_HVIT, forste, siste);
}

void Vi_TegnGruppePaaKart(int32_t forste, int32_t siste)
{
    if (const LagPeker fg = rkFramgrunn())
        fg->TegnGruppeIBildet(TR_TEGN_ALT, TR_EGEN_FARGE, forste, siste);
}
