/*
 * Lends the map window's surface and engine to a set of draw rules: the constructor saves the
 * rules' own and connects the window's, and the destructor connects the saved ones again. A
 * non-null motor_ means the swap was made; otherwise drawing and restoring do nothing.
 */
#include "SkjermTegning.h"

#include <cstdint>
#include <mutex>

#include "CLagAdmin.h"
#include "GH_Tegner.h"
#include "Surface.h"
#include "cLaanSkjermDC.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

cSkjermTegning::cSkjermTegning(cTegneregler& regler, bool utenUtvalgsfilter) : regler_(regler)
{
    CLagAdmin* admin = HentLagAdmin();
    cTegneflate* skjerm = admin ? admin->Skjermflate() : nullptr;
    GH_Tegner* motor = skjerm ? skjerm->HentTegner() : nullptr;
    if (!motor)
        return;
    // Must be read before KobleTil replaces them.
    egenFlate_ = regler.Flate();
    egenMotor_ = regler.Motor();
    egetFilter_ = regler.Utvalgsfilter;
    regler.KobleTil(skjerm, motor);
    if (utenUtvalgsfilter)
        regler.Utvalgsfilter = false;
    motor_ = motor;
}

cSkjermTegning::~cSkjermTegning()
{
    if (!motor_)
        return;
    regler_.Utvalgsfilter = egetFilter_;
    regler_.KobleTil(egenFlate_, egenMotor_);
}

void cSkjermTegning::TegnGruppe(int16_t hva, uint32_t farge, int32_t forste, int32_t siste)
{
    if (!motor_)
        return;
    {
        std::lock_guard lock(motor_->Laas());
        motor_->GH_SettRop2(static_cast<int16_t>(plat::qt::Rop2::CopyPen));
        regler_.TegnGruppe(hva, farge, forste, siste);
    }
    // Outside the engine's lock, so a repaint needing it is not held up here.
    SkjermTegnet();
}
