#include "Mottakere.h"

// Made on first use and never destroyed: threads may read them while the
// process ends.
#define MOTTAK(type, navn)                                                                                            \
    cDelt<type>& navn()                                                                                               \
    {                                                                                                                 \
        static auto* v = new cDelt<type>();                                                                           \
        return *v;                                                                                                    \
    }

MOTTAK(cPekevalg, Pekevalg)
MOTTAK(cUtvalgsvalg, Utvalgsvalg)
MOTTAK(cSammenligningsvalg, Sammenligningsvalg)
MOTTAK(cVinduvalg, Vinduvalg)
MOTTAK(cRedigeringOppsett, Redigeringsvalg)
MOTTAK(cKryssingOppsett, Kryssingsvalg)
MOTTAK(cKonsistensOppsett, Konsistensvalg)
MOTTAK(cSmaapolygonOppsett, Smaapolygonvalg)
MOTTAK(cBuetangentOppsett, Buetangentvalg)
MOTTAK(cFlateOppsett, Flatevalg)
MOTTAK(cFeilvisningOppsett, Feilvisningsvalg)
MOTTAK(cTverrprofilOppsett, Tverrprofilvalg)
MOTTAK(cRasterUtskriftOppsett, RasterUtskriftvalg)
MOTTAK(cRasterOppsett, Rastervalg)
MOTTAK(cLasOppsett, Lasvalg)
MOTTAK(cRotasjonOppsett, Rotasjonsvalg)
