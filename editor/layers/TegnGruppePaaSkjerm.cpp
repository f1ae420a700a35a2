#include "TegnGruppePaaSkjerm.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <mutex>

#include "CLagAdmin.h"
#include "GH_Tegner.h"
#include "SkjermTegning.h"
#include "Surface.h"
#include "cTegneflate.h"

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

} // namespace

bool TegnGruppePaaSkjerm(cTegneregler& regler, int16_t hva, uint32_t farge, int32_t forste, int32_t siste,
                         int16_t oppdater)
{
    CLagAdmin* admin = HentLagAdmin();
    cTegneflate* skjerm = admin ? admin->Skjermflate() : nullptr;
    if (!skjerm)
        return false;
    if (oppdater == TR_SKJERM_SETT_SAMMEN) {
        // As the window composes itself, overlays and all.
        admin->SettSammenSkjerm();
    } else if (oppdater == TR_SKJERM_SIST_SATT_SAMMEN) {
        // The kept picture is the layers' alone (it moves with a pan).
        QImage kopi = admin->Skjermkopi();
        if (!kopi.isNull())
            admin->TegnOverlegg(kopi);
        skjermViserBilde(*skjerm, kopi);
    }
    // As TegnGruppe draws it, the selection filter too.
    cSkjermTegning tegning(regler, false);
    if (!tegning.Klar())
        return false;
    tegning.TegnGruppe(hva, farge, forste, siste);
    return true;
}
