/*
 * Paints the scale bar, north arrow and extract frame straight onto an already composed map
 * picture, through a temporary drawing surface that maps the view's terrain corners to its pixels.
 */
#include "Kartoverlegg.h"

#include <QtGui/QImage>

#include <cmath>

#include "Surface.h"
#include "TegneJobb.h"
#include "Utskriftspynt.h"
#include "VisVariabler.h"
#include "cTegneflate.h"

void TegnKartoverlegg(const cLagOverlegg& o)
{
    if (!o.bilde || o.bilde->isNull() || o.visningstype != LV_KARTVINDU)
        return;
    const cVisningVariabler vis = VisningVariabler().Hent();
    if (vis.MstkLinjal == 0 && vis.Nordpil == 0 && !o.uttrekksramme)
        return;
    const auto& k = o.hjorner;
    const double bredde = std::hypot(k[2] - k[0], k[3] - k[1]);
    // Written as a negation so that NaN corners stop here as well as a zero width.
    if (!(bredde > 0))
        return;
    QImage& bilde = *o.bilde;
    plat::qt::Surface dc(bilde);
    cTegneflate flate;
    flate.Opprett(&dc, plat::qt::Rect{0, 0, bilde.width(), bilde.height()}, kFlateGittOpplosning,
                  TR_SKJERM_OPPLOSNING, nullptr);
    // Terrain units per pixel times the screen resolution: 1000 units across 500 pixels gives 2 *
    // TR_SKJERM_OPPLOSNING.
    const double mstk = bredde / bilde.width() * TR_SKJERM_OPPLOSNING;
    flate.SettTransformasjon(k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], mstk, 0, 0);
    cTillegg t;
    t.maalestokk = vis.MstkLinjal != 0;
    t.nordpil = vis.Nordpil != 0;
    t.hjorner = k;
    t.uttrekksramme = o.uttrekksramme;
    TegnTillegg(flate, t);
}

void InstallerKartoverlegg()
{
    SettLagOverleggTegner(&TegnKartoverlegg);
}
