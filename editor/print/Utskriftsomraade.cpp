// The drag-a-print-area pointer tool.
#include <algorithm>
#include <cmath>

#include "HL_Melding.h"
#include "Pekeverktoy.h"
#include "Utskrift.h"
#include "VinduVerktoy.h"

int RED_PekWinLJ(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y)
{
    auto* d = dynamic_cast<ViToHjorner*>(slot->data.get());
    if (!d)
        return 0;
    if (slot->strikkTegnet)
        Vi_TegnVindusramme(vindu, slot);
    cVerktoyVert* v = ViVerktoy().Vert();
    switch (melding) {
    case VI_VENSTRE_NED:
        d->antall = 0;
        Vi_LeggTilHjorne(vindu, slot, x, y);
        Vi_KlippMarkor(vindu);
        if (v)
            v->AktiverVindu(vindu);
        slot->fanget = 1;
        Vi_LeggTilHjorne(vindu, slot, x, y);
        Vi_TegnVindusramme(vindu, slot);
        return 1;
    case VI_MUS_FLYTT:
        if (d->antall < 2)
            return 0;
        d->x[1] = x;
        d->y[1] = y;
        Vi_TegnVindusramme(vindu, slot);
        return 1;
    case VI_VENSTRE_OPP: {
        Vi_FrigiMarkor();
        slot->fanget = 0;
        bool ok = false;
        if (d->antall >= 2 && v) {
            double px[2] = {}, py[2] = {};
            bool piksler = true;
            for (int i = 0; i < 2; ++i)
                piksler = piksler && v->TerrengTilPiksel(d->x[i], d->y[i], px[i], py[i]);
            if (piksler) {
                const double x0 = std::min(px[0], px[1]), x1 = std::max(px[0], px[1]);
                const double y0 = std::min(py[0], py[1]), y1 = std::max(py[0], py[1]);
                std::array<double, 8> k{};
                v->PikselTilTerreng(x0, y0, k[0], k[1]);
                v->PikselTilTerreng(x1, y0, k[2], k[3]);
                v->PikselTilTerreng(x1, y1, k[4], k[5]);
                v->PikselTilTerreng(x0, y1, k[6], k[7]);
                const double topp = std::hypot(k[2] - k[0], k[3] - k[1]);
                const double venstre = std::hypot(k[6] - k[0], k[7] - k[1]);
                if (topp > 1e-6 && venstre > 1e-6) {
                    SettUtskriftsomraade(k, k, 2);
                    UtskriftVariabler().Endre([](cUtskriftVariabler& u) { u.VisPrintVindu = 1; });
                    ok = true;
                }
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
    default: return 0;
    }
}
