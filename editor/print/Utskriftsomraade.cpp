// The drag-a-print-area pointer tool: the zoom tool's rubber band, and at
// the button's release the rectangle becomes the print area.
#include <cmath>

#include "HL_Melding.h"
#include "Pekeverktoy.h"
#include "Utskrift.h"
#include "VinduVerktoy.h"

// Passes everything but the button's release on to the zoom tool's handler. The release ends the
// drag, sets the area and returns 1; a slot without ViToHjorner data gives 0.
int RED_PekWinLJ(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y)
{
    auto* d = dynamic_cast<ViToHjorner*>(slot->data.get());
    if (!d)
        return 0;
    if (melding != VI_VENSTRE_OPP)
        return Vi_ZoomVinduMus(vindu, melding, slot, x, y);
    if (slot->strikkTegnet)
        Vi_TegnVindusramme(vindu, slot);
    Vi_FrigiMarkor();
    slot->fanget = 0;
    ViZoomResultat r;
    bool ok = false;
    if (Vi_VerktoyRektangel(*d, r)) {
        const std::array<double, 8> k = {r.x[0], r.y[0], r.x[1], r.y[1], r.x[2], r.y[2], r.x[3], r.y[3]};
        // Two adjoining sides, from corner 0 to 1 and from corner 0 to 3. A rectangle 50 long and
        // 0 high gives 50 and 0, so ok stays false and the earlier area is kept.
        const double topp = std::hypot(k[2] - k[0], k[3] - k[1]);
        const double venstre = std::hypot(k[6] - k[0], k[7] - k[1]);
        if (topp > 1e-6 && venstre > 1e-6) {
            SettUtskriftsomraade(k, k, 2);
            UtskriftVariabler().Endre([](cUtskriftVariabler& u) { u.VisPrintVindu = 1; });
            ok = true;
        }
    }
    d->antall = 0;
    if (ok) {
        if (const auto& f = UtskriftEtterOmraade())
            f();
    } else {
        HL_ModulMelding(u"TBDIG", 13, u"(RED_PekWinLJ)", u"");
    }
    Vi_NullstillPekeverktoy();
    return 1;
}
