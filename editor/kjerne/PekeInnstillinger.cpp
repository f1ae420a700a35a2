/*
 * Holds the one shared settings object, made on the first call.
 */
#include "PekeInnstillinger.h"

cDelt<cPekeInnstillinger>& PekeInnstillinger()
{
    static cDelt<cPekeInnstillinger> v;
    return v;
}
