// The display-settings object's start values and the static set-up.
#include <gtest/gtest.h>

#include <set>

#include "KovlaStatisk.h"
#include "VisVariabler.h"
#include "Window.h"
#include "cVis.h"

namespace {

// Whatever was handed in before, the start values come back: a print draws
// the map frame in black with 0.18 mm lines and the title, but no second
// frame, no frame coordinates and no legend.
TEST(cVisTest, StartverdierForUtskriftOgVisning)
{
    UtskriftVariabler().Endre([](cUtskriftVariabler& u) {
        u.Ramme = false;
        u.Tegnforklaring = 1;
        u.TfMstk = 500;
    });
    VisningVariabler().Endre([](cVisningVariabler& v) { v.Gruppefelt = u"AREAL"; });
    cVis vis;
    EXPECT_FALSE(vis.StandardSatt());
    SetDisplayDefaults(vis);
    EXPECT_TRUE(vis.StandardSatt());

    const cUtskriftVariabler u = UtskriftVariabler().Hent();
    EXPECT_TRUE(u.Ramme);
    EXPECT_EQ(u.RammeFarge, 0u);
    EXPECT_DOUBLE_EQ(u.RammeBredde, 0.18);
    EXPECT_TRUE(u.Tittel);
    EXPECT_TRUE(u.Titteltekst.empty());
    EXPECT_DOUBLE_EQ(u.TittelHoyde, 8.0);
    EXPECT_FALSE(u.Innpass);
    EXPECT_FALSE(u.HjKoord);
    // The legend: off, and no scale to draw it at.
    EXPECT_EQ(u.Tegnforklaring, 0);
    EXPECT_DOUBLE_EQ(u.TfMstk, 0.0);
    EXPECT_EQ(u.TfBakgrunnFarge, 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(u.ForskyvN, 35.0);
    EXPECT_DOUBLE_EQ(u.JustAust, 100.0);

    const cVisningVariabler v = VisningVariabler().Hent();
    EXPECT_EQ(v.KlikkzoomFaktor, 4);
    EXPECT_EQ(v.Gruppefelt, u"*");
    EXPECT_EQ(v.GruppefeltMedNavn, 1);
    EXPECT_EQ(v.Visningsverdi[1], 0x10000);
    EXPECT_EQ(v.Flaggpar, 0x10001);
    EXPECT_DOUBLE_EQ(v.Skalafaktor, 1.3);
    EXPECT_EQ(v.TrcMstk, 50);
    EXPECT_EQ(v.TrcSerie, 3);
    const cUthevingVariabler h = UthevingVariabler().Hent();
    EXPECT_EQ(h.BlinktidMs, 500);
    EXPECT_EQ(h.Blinking, 1);
}

// The control's messages get numbers of their own, the same ones however
// often or wherever a name is registered.
TEST(StatiskOppsettTest, MeldingeneRegistreresEnGang)
{
    KovlaStatiskOppsett();
    const cNemMeldinger forste = NemMeldinger();
    std::set<uint32_t> nummer;
    for (const cNemNavn& n : kNemNavn) {
        EXPECT_GE(forste.*n.felt, plat::qt::msg::FirstRegistered) << n.navn;
        nummer.insert(forste.*n.felt);
    }
    EXPECT_EQ(nummer.size(), kNemNavn.size());
    KovlaStatiskOppsett();
    EXPECT_EQ(NemMeldinger().Endret, forste.Endret);
    EXPECT_EQ(plat::qt::registerMessage("NEN_CHANGED-{CD9B6FDC-F420-4956-91B0-AB882EC15A89}"), forste.Endret);
    EXPECT_EQ(plat::qt::registerMessage("nen_changed-{cd9b6fdc-f420-4956-91b0-ab882ec15a89}"), forste.Endret);
    EXPECT_EQ(kTjenestekatalogKolonner.front(), u"Uuid");
    EXPECT_EQ(kTjenestekatalogKolonner.back(), u"IsOpenData");
}

} // namespace
