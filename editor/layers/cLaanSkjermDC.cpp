#include "cLaanSkjermDC.h"

#include "CLagAdmin.h"
#include "GH_Tegner.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

cLaanSkjermDC::cLaanSkjermDC(cTegneregler* regler)
{
    GH_Tegner* motor = regler ? regler->Motor() : nullptr;
    CLagAdmin* admin = HentLagAdmin();
    cTegneflate* flate = admin ? admin->Skjermflate() : nullptr;
    GH_Tegner* skjermmotor = flate ? flate->HentTegner() : nullptr;
    if (!motor || !skjermmotor || motor == skjermmotor || !flate->HentDc())
        return;
    if (motor->LaanDc(flate->HentDc(), skjermmotor->Laas()))
        motor_ = motor;
}

cLaanSkjermDC::~cLaanSkjermDC()
{
    if (motor_)
        motor_->GiTilbakeDc();
}
