// The view settings' raster and point-cloud records as the drawing takes
// them: the four point-cloud bands on the outlines' three ranges, the raster
// outline ranges, leave-out colours and the hand-over to the layers.
#include <gtest/gtest.h>

#include <cmath>

#include "CLagAdmin.h"
#include "LagRammeoppsett.h"
#include "Mottakere.h"
#include "PunktskyFarger.h"
#include "RasterReferanse.h"
#include "Tegnevisning.h"
#include "TR_Visningsoppsett.h"

namespace {

// Whether the outline set-up shows at the scale (the outline drawing's test).
bool viserRamme(const TR_Rammeoppsett& o, double mstk)
{
    // The scale is rounded to a whole number before it meets the limits, and a limit belongs to
    // the range below it. With mstkA 200, 199.6 becomes 200 and is still in the lowest range,
    // while 200.6 becomes 201 and falls in the middle one.
    const double S = std::floor(mstk + 0.5);
    return (S > o.mstkB && o.visOver) || (S > o.mstkA && S <= o.mstkB && o.visMellom) || (S <= o.mstkA && o.visOpptil);
}

TEST(Tegnevisning, FirePunktskybaandPaaTreRammeomraader)
{
    // Three limits cut the scales into four bands, and the scales below lie on and on both sides
    // of each limit, so a band taken with < instead of <= shows up.
    cLasOppsett las;
    las.MstkDetaljStor = 200, las.MstkStorMiddels = 600, las.MstkMiddelsLiten = 3000;
    const double maalestokker[] = {1, 199.6, 200, 200.6, 450, 600, 601, 2999, 3000, 3001, 1e7};
    for (int moenster = 0; moenster < 16; ++moenster) {
        // Bit i of the pattern is band i's switch, so 0 to 15 covers each on/off combination;
        // 0b0101 turns on bands 0 and 2.
        for (size_t i = 0; i < 4; ++i)
            las.Info[i] = (moenster >> i) & 1;
        const TR_Visningsoppsett o = LagTegnevisning(cRasterOppsett{}, las, cRotasjonOppsett{});
        // Three ranges can hold two changes between neighbouring bands. Only these two patterns
        // change at all three limits, so only they lose detail: with 0b0101 the outline also shows
        // at 1:450, in band 1, although that band is off.
        const bool vekslende = moenster == 0b0101 || moenster == 0b1010;
        for (double m : maalestokker) {
            const int32_t b = PunktskyBaand(o.Punktsky, m);
            bool ventet = las.Info[static_cast<size_t>(b)] != 0;
            // Alternating switches: the two middle bands share a range, shown
            // when either asks.
            if (vekslende && (b == 1 || b == 2))
                ventet = las.Info[1] || las.Info[2];
            // The band lookup and the outline ranges must round alike. With only band 0 on, 200.6
            // hides the outline, so the lookup may not answer band 0 there.
            EXPECT_EQ(viserRamme(o.PunktskyRammer, m), ventet) << "pattern " << moenster << " at 1:" << m;
        }
    }
}

TEST(Tegnevisning, PunktskyOgRasterFelter)
{
    cLasOppsett las;
    // Neighbouring bands get different values, so a record copied from the wrong band fails below.
    las.TegnLas = {1, 0, 1, 0};
    las.Symbol = {3, 2, 1, 0};
    las.Punktvalg = 0x4;
    las.Fargevalg = 3;
    las.MaksIntensitet = 4000;
    las.TegnSkravur = 0, las.TegnOmriss = 1, las.FargeOmriss = 0x123456, las.OmrissLinjetype = 2;
    las.TegnFilnavn = 1, las.FilnavnHoyde = 2.5;
    cRasterOppsett r;
    r.Mstkt = 7000, r.BildeStor = 1, r.BildeLiten = 0, r.InfoStor = 1, r.InfoLiten = 0;
    r.Omriss = 1, r.OmrissFarge = 0xABCDEF, r.Egenskap = 1, r.EgenskapZozoNavn = u"..FILNAVN";
    cRotasjonOppsett rot;
    rot.FlateMonster = 1;
    rot.SymbolUtenRetning = 1;
    const TR_Visningsoppsett o = LagTegnevisning(r, las, rot);
    EXPECT_TRUE(o.Punktsky.baand[0].tegn);
    EXPECT_FALSE(o.Punktsky.baand[1].tegn);
    EXPECT_EQ(o.Punktsky.baand[0].symbol, 3);
    EXPECT_EQ(o.Punktsky.baand[2].symbol, 1);
    EXPECT_EQ(o.Punktsky.klasseMaske, 0x4);
    EXPECT_EQ(o.Punktsky.fargemodus, 3);
    EXPECT_EQ(o.Punktsky.maksIntensitet, 4000);
    EXPECT_FALSE(o.PunktskyRammer.fyll);
    EXPECT_TRUE(o.PunktskyRammer.ramme);
    EXPECT_EQ(o.PunktskyRammer.rammeFarge, 0x123456u);
    EXPECT_EQ(o.PunktskyRammer.pennStil, 2);
    EXPECT_TRUE(o.PunktskyRammer.etikett);
    EXPECT_DOUBLE_EQ(o.PunktskyRammer.etikettHoyde, 2.5);
    EXPECT_EQ(o.Raster.Mstkt, 7000);
    EXPECT_TRUE(o.Raster.BildeStor);
    EXPECT_FALSE(o.Raster.BildeLiten);
    EXPECT_TRUE(o.SkraverMedKartet);
    // The turn of texts and symbols without a direction, each its own.
    EXPECT_FALSE(o.RoterTekstUtenRetning);
    EXPECT_TRUE(o.RoterSymbolUtenRetning);
    // The two switches trade values, so a mapping that crosses text and symbol, or ties both to
    // one field, fails in one of the two rounds.
    rot.TxtUtenRetning = 1;
    rot.SymbolUtenRetning = 0;
    EXPECT_TRUE(LagTegnevisning(r, las, rot).RoterTekstUtenRetning);
    EXPECT_FALSE(LagTegnevisning(r, las, rot).RoterSymbolUtenRetning);
    // Raster outlines at large scale (up to the limit) only.
    EXPECT_TRUE(viserRamme(o.RasterRammer, 7000));
    EXPECT_FALSE(viserRamme(o.RasterRammer, 7001));
    EXPECT_EQ(o.RasterRammer.rammeFarge, 0xABCDEFu);
    EXPECT_EQ(o.RasterEtikett, u"..FILNAVN");
    // Egenskap is still on here; an empty name alone brings in the default label.
    r.EgenskapZozoNavn.clear();
    EXPECT_EQ(LagTegnevisning(r, las, rot).RasterEtikett, u"...BILDE-FIL");

    struct Tilfelle {
        int32_t transparent, interpolering;
        uint32_t ventetFarge;
        int32_t ventetResampling;
    };
    // The last row is outside the known choices: transparency 7 gives 0 like choice 0, while
    // interpolation 9 ends at 2 like the highest choice.
    for (const Tilfelle t : {Tilfelle{0, 0, 0u, 0}, Tilfelle{1, 1, 0x2FFFFFFu, 1}, Tilfelle{2, 2, 0x2000000u, 2},
                             Tilfelle{7, 9, 0u, 2}}) {
        r.TransparentFarge = t.transparent, r.Interpolering = t.interpolering;
        const TR_Visningsoppsett v = LagTegnevisning(r, las, rot);
        EXPECT_EQ(v.RasterTransparens, t.ventetFarge) << t.transparent;
        EXPECT_EQ(v.RasterResampling, t.ventetResampling) << t.interpolering;
    }
}

TEST(Tegnevisning, OverlevertTilTegningenFoerHverTegning)
{
    // The settings are shared by the whole process, so they are saved here and put back at the
    // end. The checks in between are EXPECT, which carry on after a failure; a failing ASSERT
    // would return before the restore and leak these values into later tests.
    const TR_Visningsoppsett forrige = TR_HentVisningsoppsett();
    const cLasOppsett forrigeLas = Lasvalg().Hent();
    const cLagRammeoppsett forrigeRammer = HentLagRammeoppsett();
    CLagAdmin admin;
    KobleTegnevisning(admin);
    cLasOppsett las;
    las.TegnLas = {0, 1, 0, 1};
    las.MstkDetaljStor = 111;
    Lasvalg().Sett(las);
    // Handed over when asked (the settings' hand-over asks), and before a
    // drawing.
    admin.OppdaterVisningsoppsett();
    EXPECT_FALSE(HentPunktskyTegning().baand[0].tegn);
    EXPECT_EQ(HentPunktskyTegning().grense[0], 111);
    // No update is asked for after this change, so 222 can reach the point-cloud drawing only if
    // TegnAlleLag fetches the settings itself; otherwise the limit would still be 111.
    las.MstkDetaljStor = 222;
    Lasvalg().Sett(las);
    cLagTegneoppdrag o;
    o.hjorner = {0, 100, 100, 100, 100, 0, 0, 0};
    o.bredde = o.hoyde = 100;
    admin.TegnAlleLag(o);
    EXPECT_EQ(HentPunktskyTegning().grense[0], 222);
    EXPECT_EQ(TR_HentVisningsoppsett().PunktskyRammer.mstkA, 600) << "bands 0 and 1 differ, 1 and 2 too";
    Lasvalg().Sett(forrigeLas);
    TR_SettVisningsoppsett(forrige);
    SettLagRammeoppsett(forrigeRammer);
}

} // namespace
