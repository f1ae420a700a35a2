#include "TegnGruppePaaSkjerm.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <mutex>

#include "CLagAdmin.h"
#include "GH_Tegner.h"
#include "Surface.h"
#include "cLaanSkjermDC.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

namespace {

// The picture over the whole window, under the window engine's lock.
void skjermViserBilde(cTegneflate& flate, const QImage& bilde)
{
    plat::qt::Surface* dc = flate.HentDc();
    GH_Tegner* motor = flate.HentTegner();
    if (!dc || !motor || bilde.isNull())
        return;
    std::lock_guard laas(motor->Laas());
    QPainter& p = dc->painter();
    p.save();
    p.resetTransform();
    p.setClipping(false);
    p.setOpacity(1.0);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPointF(0, 0), bilde);
    p.restore();
}

// The layers composed into a picture the size of the window.
QImage skjermSattSammen(CLagAdmin& admin, cTegneflate& flate)
{
    plat::qt::Surface* dc = flate.HentDc();
    const QPaintDevice* enhet = dc ? dc->painter().device() : nullptr;
    if (!enhet)
        return {};
    // The window's picture measures its size in device pixels already.
    QImage bilde(enhet->width(), enhet->height(), QImage::Format_ARGB32_Premultiplied);
    if (bilde.isNull())
        return {};
    bilde.setDevicePixelRatio(enhet->devicePixelRatio());
    admin.OppdaterSkjerm(bilde);
    return bilde;
}

} // namespace

bool TegnGruppePaaSkjerm(cTegneregler& regler, int16_t hva, uint32_t farge, int32_t forste, int32_t siste,
                         int16_t oppdater)
{
    CLagAdmin* admin = HentLagAdmin();
    cTegneflate* skjerm = admin ? admin->Skjermflate() : nullptr;
    if (!skjerm)
        return false;
    if (oppdater == TR_SKJERM_SETT_SAMMEN)
        skjermViserBilde(*skjerm, skjermSattSammen(*admin, *skjerm));
    else if (oppdater == TR_SKJERM_SIST_SATT_SAMMEN)
        skjermViserBilde(*skjerm, admin->Skjermkopi());
    // A rules object made with the window's own engine draws there as it is.
    if (regler.Motor() && regler.Motor() == skjerm->HentTegner()) {
        regler.TegnGruppe(hva, farge, forste, siste);
        return true;
    }
    const cLaanSkjermDC laan(&regler);
    if (!laan.Laant())
        return false;
    regler.TegnGruppe(hva, farge, forste, siste);
    return true;
}
