#include "cLaanSkjermDC.h"

#include <mutex>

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
    if (!motor || !skjermmotor || motor == skjermmotor)
        return;
    // Under the window engine's lock, so that the window cannot replace its
    // device (a resize) between the look and the count of the lending.
    std::lock_guard lock(skjermmotor->Laas());
    if (!flate->HentDc())
        return;
    if (motor->LaanDc(flate->HentDc(), skjermmotor->Laas())) {
        motor_ = motor;
        flate_ = flate;
        flate->MerkUtlaan(1);
    }
}

cLaanSkjermDC::~cLaanSkjermDC()
{
    if (!motor_)
        return;
    motor_->GiTilbakeDc();
    flate_->MerkUtlaan(-1);
}
