/*
 * Passes a coordinate pair on to an installed function pointer. Installing, asking and calling
 * take the same recursive lock, so another thread cannot swap the pointer during a call.
 */
#include "CTirboTransformasjon.h"

CTirboTransformasjon::~CTirboTransformasjon() = default;

CZozoTransHolder::~CZozoTransHolder() = default;

void CZozoTransHolder::SettZozoTrans(ZozoTransFunk funk)
{
    std::lock_guard lock(laas_);
    zozoTrans_ = funk;
}

bool CZozoTransHolder::HarZozoTrans()
{
    std::lock_guard lock(laas_);
    return zozoTrans_ != nullptr;
}

void CZozoTransHolder::TransZozo2D(int16_t fraKoordsys, double nord, double ost,
                                   int16_t* tilKoordsys, double* utNord, double* utOst,
                                   int16_t* feil)
{
    std::lock_guard lock(laas_);
    if (!zozoTrans_ || !tilKoordsys || !utNord || !utOst || !feil)
        return;
    // The entry wants a height, so zero goes in and the result is dropped.
    double hoyde = 0.0;
    zozoTrans_(&fraKoordsys, &nord, &ost, &hoyde, tilKoordsys, utNord, utOst, &hoyde, feil);
}
