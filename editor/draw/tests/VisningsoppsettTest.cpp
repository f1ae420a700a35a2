// The view settings handed to the drawing in one call and copied into a
// layer's rules.
#include <gtest/gtest.h>

#include "TR_Visningsoppsett.h"

namespace {

// Puts the settings of the process back after a test.
struct VisningsoppsettTilbake {
    TR_Visningsoppsett forrige = TR_HentVisningsoppsett();
    ~VisningsoppsettTilbake() { TR_SettVisningsoppsett(forrige); }
};

TEST(Visningsoppsett, SettesSamletOgKopieresTilLaget)
{
    VisningsoppsettTilbake tilbake;
    TR_Visningsoppsett o;
    o.RasterTransparens = 0x2000000;
    o.RasterResampling = 2;
    o.SkraverMedKartet = true;
    o.RoterSymbolUtenRetning = true;
    o.Raster.Mstkt = 12345;
    o.Raster.BildeLiten = true;
    o.Punktsky.fargemodus = 3;
    o.Punktsky.klasseMaske = 0x4;
    TR_SettVisningsoppsett(o);
    EXPECT_EQ(R_HentRasteroppsett().Mstkt, 12345);
    EXPECT_TRUE(R_HentRasteroppsett().BildeLiten);
    EXPECT_EQ(HentPunktskyTegning().fargemodus, 3);
    EXPECT_EQ(HentPunktskyTegning().klasseMaske, 0x4);

    cTegneregler regler(nullptr, nullptr, nullptr, nullptr);
    TR_SettLagvisning(regler, 6, 0x2FFFFFF);
    EXPECT_EQ(regler.Lagtype, 6);
    EXPECT_EQ(regler.RutenettTransparens, 0x2FFFFFFu);
    EXPECT_EQ(regler.RasterTransparens, 0x2000000u);
    EXPECT_EQ(regler.RasterResampling, 2);
    EXPECT_TRUE(regler.SkraverMedKartet);
    EXPECT_FALSE(regler.RoterTekstUtenRetning);
    EXPECT_TRUE(regler.RoterSymbolUtenRetning);
    // The layer's copy of its rules keeps them.
    EXPECT_TRUE(regler.LagTegnekopi(nullptr)->RoterSymbolUtenRetning);
}

TEST(Visningsoppsett, RammeoppsettAleneRorIkkeResten)
{
    VisningsoppsettTilbake tilbake;
    TR_Visningsoppsett o;
    o.RasterTransparens = 0x2FFFFFF;
    o.Raster.Mstkt = 777;
    TR_SettVisningsoppsett(o);
    // A raster set-up set on its own afterwards is kept too.
    R_Rasteroppsett r;
    r.Mstkt = 888;
    R_SettRasteroppsett(r);
    TR_Rammeoppsett p, ra;
    p.mstkA = 100;
    p.mstkB = 200;
    ra.fyll = true;
    ra.fyllFarge = 0x123456;
    TR_SettRammeoppsett(p, ra, u"..NAVN");
    const TR_Visningsoppsett h = TR_HentVisningsoppsett();
    EXPECT_EQ(h.PunktskyRammer.mstkA, 100);
    EXPECT_EQ(h.PunktskyRammer.mstkB, 200);
    EXPECT_TRUE(h.RasterRammer.fyll);
    EXPECT_EQ(h.RasterRammer.fyllFarge, 0x123456u);
    EXPECT_EQ(h.RasterEtikett, u"..NAVN");
    EXPECT_EQ(h.RasterTransparens, 0x2FFFFFFu);
    EXPECT_EQ(h.Raster.Mstkt, 888);
}

} // namespace
