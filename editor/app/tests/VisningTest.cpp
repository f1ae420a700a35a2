// The map view's transformation, its window history, the start arguments
// and the status bar's layout: rules without windows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <utility>

#include "DynLib.h"
#include "GM_Geometri.h"
#include "ImageBuffer.h"
#include "Surface.h"
#include "cTegneflate.h"
#include "KovlaBibliotek.h"
#include "KovlaKontroller.h"
#include "KovlaMenytekster.h"
#include "KovlaOppstart.h"
#include "Utf.h"
#include "cVindushistorikk.h"
#include "cVisning.h"

namespace {

// The values go in through the public setters, so a width, centre or scale that cVisning refuses
// or limits is treated here as anywhere else. UgyldigeVerdierHoldesUte depends on that when it
// asks for a height of -5. The rotation is left at its default, which the upright tests count on
// to have north up.
cVisning visning(int b, int h, double ost, double nord, double mpp)
{
    cVisning v;
    v.SettStorrelse(b, h);
    v.SettSentrum(ost, nord);
    v.SettMeterPerPiksel(mpp);
    return v;
}

TEST(Visning, TerrengOgPiksler)
{
    struct Tilfelle {
        double ost, nord, x, y;
    };
    // 200 x 100 pixels round (1000, 2000), 0.5 m a pixel: the window spans
    // east 950-1050 and north 1975-2025.
    const cVisning v = visning(200, 100, 1000, 2000, 0.5);
    // Pixel y grows downwards while north grows upwards: (1010, 2010) is 10 m east and north of
    // the centre, 20 pixels at 0.5 m, giving x = 100 + 20 and y = 50 - 20. The last row lies
    // outside the window, where the conversion must carry on and not stop at the edge.
    const Tilfelle tabell[] = {
        {1000, 2000, 100, 50}, {950, 2025, 0, 0},   {1050, 2025, 200, 0},
        {1050, 1975, 200, 100}, {950, 1975, 0, 100}, {1010, 2010, 120, 30},
        {900, 2100, -100, -150},
    };
    for (const auto& t : tabell) {
        double x = 0, y = 0, a = 0, n = 0;
        v.TerrengTilPiksel(t.ost, t.nord, x, y);
        EXPECT_DOUBLE_EQ(x, t.x) << t.ost << " " << t.nord;
        EXPECT_DOUBLE_EQ(y, t.y) << t.ost << " " << t.nord;
        v.PikselTilTerreng(t.x, t.y, a, n);
        EXPECT_DOUBLE_EQ(a, t.ost);
        EXPECT_DOUBLE_EQ(n, t.nord);
    }
    // The corners come as upper left, upper right, lower right, lower left. TurnetSomTegneflaten
    // hands them to SettTransformasjon in this order, so a changed order would turn or mirror the
    // drawing.
    const auto h = v.HentVindu();
    EXPECT_EQ(h[0], cPunkt(950, 2025));
    EXPECT_EQ(h[1], cPunkt(1050, 2025));
    EXPECT_EQ(h[2], cPunkt(1050, 1975));
    EXPECT_EQ(h[3], cPunkt(950, 1975));
    // 0.5 m a pixel at 96 dpi: a pixel is 0.2646 mm of screen.
    EXPECT_NEAR(v.HentMaalestokkfaktor(), 0.5 / (0.0254 / 96), 1e-9);
}

TEST(Visning, ZoomHolderPunktetUnderPekeren)
{
    struct Tilfelle {
        double faktor, px, py, mpp;
    };
    // The factor divides the metres per pixel: 0.5 / 2 = 0.25 and 0.5 / 0.5 = 1.0, so a factor
    // above 1 zooms in. The fixed points are the centre, a corner and two places off the centre,
    // as a zoom that forgot to move the centre would still pass at (100, 50).
    const Tilfelle tabell[] = {{2, 100, 50, 0.25}, {2, 0, 0, 0.25}, {0.5, 37, 81, 1.0}, {4, 199, 1, 0.125}};
    for (const auto& t : tabell) {
        cVisning v = visning(200, 100, 1000, 2000, 0.5);
        double a0 = 0, n0 = 0;
        // Read before the zoom, since Zoom changes both the scale and the centre that this
        // conversion uses.
        v.PikselTilTerreng(t.px, t.py, a0, n0);
        v.Zoom(t.faktor, t.px, t.py);
        EXPECT_DOUBLE_EQ(v.MeterPerPiksel(), t.mpp);
        double x = 0, y = 0;
        v.TerrengTilPiksel(a0, n0, x, y);
        EXPECT_NEAR(x, t.px, 1e-9);
        EXPECT_NEAR(y, t.py, 1e-9);
    }
}

TEST(Visning, ZoomTilOgPanorer)
{
    cVisning v = visning(200, 100, 0, 0, 1);
    // A wide rectangle fills the width; the height follows the width's scale.
    v.ZoomTil(0, 0, 1000, 100, 0.0);
    // The width needs 1000 / 200 = 5 m a pixel and the height only 100 / 100 = 1; the larger one
    // holds the whole rectangle.
    EXPECT_DOUBLE_EQ(v.MeterPerPiksel(), 5.0);
    EXPECT_DOUBLE_EQ(v.SentrumOst(), 500);
    EXPECT_DOUBLE_EQ(v.SentrumNord(), 50);
    // A margin of 5 % a side.
    v.ZoomTil(0, 0, 100, 1000, 0.05);
    // Now the height decides: 5 % off each side leaves 90 of the 100 pixels for 1000 m, about 11.1
    // m a pixel, while the width needs only 100 / 180.
    EXPECT_NEAR(v.MeterPerPiksel(), 1000 / 90.0, 1e-12);
    // An empty or inverted rectangle changes nothing but the centre / nothing.
    const cVisning for_ = v;
    v.ZoomTil(10, 10, 5, 5);
    EXPECT_EQ(v, for_);
    // A single point has no extent to take a scale from, so the centre moves there and the scale
    // stays. The inverted rectangle above is refused whole.
    v.ZoomTil(7, 8, 7, 8);
    EXPECT_DOUBLE_EQ(v.MeterPerPiksel(), for_.MeterPerPiksel());
    EXPECT_DOUBLE_EQ(v.SentrumOst(), 7);

    // Moving the picture right by 10 pixels shows what lay to the west.
    cVisning p = visning(200, 100, 1000, 2000, 0.5);
    // The centre moves against the picture: 10 pixels right is 5 m west, 1000 - 5 = 995. Pixel y
    // points down, so -20 moves the picture up and shows what lay to the south, 2000 - 10 = 1990.
    p.Panorer(10, -20);
    EXPECT_DOUBLE_EQ(p.SentrumOst(), 995);
    EXPECT_DOUBLE_EQ(p.SentrumNord(), 1990);
}

// A turned view converts both ways as the drawing surface set to its
// corners does, at every angle: what the pointer tools read out is where
// the drawing put it.
TEST(Visning, TurnetSomTegneflaten)
{
    // A full turn is 400 gon, so gon / 200 * pi gives radians. The list mixes whole quarter turns
    // with askew angles and one just short of a full turn.
    for (const double gon : {0.0, 50.0, 100.0, 137.0, 250.0, 399.0}) {
        cVisning v = visning(200, 100, 1000, 2000, 0.5);
        v.SettRotasjon(gon / 200.0 * std::numbers::pi);
        plat::qt::ImageBuffer bilde(200, 100);
        plat::qt::Surface dc(bilde);
        cTegneflate f;
        // The resolution is in pixels per metre: 96 / 0.0254 is the same 96 dpi that
        // HentMaalestokkfaktor reckons with. If the two differed, the scale factor passed on below
        // would not fit the surface.
        f.Opprett(&dc, plat::qt::Rect{0, 0, 200, 100}, kFlateGittOpplosning, 96.0 / 0.0254, nullptr);
        const auto h = v.HentVindu();
        f.SettTransformasjon(h[0].x, h[0].y, h[1].x, h[1].y, h[2].x, h[2].y, h[3].x, h[3].y,
                             v.HentMaalestokkfaktor(), 5, 1);
        // Both angles are normalised first, as the same direction may be given with a whole turn
        // between the two values, such as 399 and -1 gon.
        EXPECT_NEAR(GM_NormaliserVinkel(f.HentRotasjon()), GM_NormaliserVinkel(v.Rotasjon()), 1e-9) << gon;
        // The points are whole numbers because the surface takes integer pixels; a fraction would
        // be cut off by the casts below and the two results would differ. (-40, 300) lies outside
        // the window.
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {200.0, 0.0}, {37.0, 81.0}, {100.0, 50.0}, {-40.0, 300.0}}) {
            double a = 0, n = 0, fa = 0, fn = 0;
            v.PikselTilTerreng(x, y, a, n);
            f.PikselTilTerreng(static_cast<int32_t>(x), static_cast<int32_t>(y), &fa, &fn);
            EXPECT_NEAR(a, fa, 1e-6) << gon << " " << x << "," << y;
            EXPECT_NEAR(n, fn, 1e-6) << gon << " " << x << "," << y;
            int32_t px = 0, py = 0;
            ASSERT_TRUE(f.TerrengTilPikselSjekket(a, n, &px, &py));
            double tx = 0, ty = 0;
            v.TerrengTilPiksel(a, n, tx, ty);
            EXPECT_NEAR(tx, x, 1e-6);
            EXPECT_NEAR(ty, y, 1e-6);
            // The terrain point was worked out from a whole pixel, so the surface must give that
            // very pixel back in spite of the rounding in the doubles on the way.
            EXPECT_EQ(px, static_cast<int32_t>(x));
            EXPECT_EQ(py, static_cast<int32_t>(y));
        }
    }
}

// A turned view keeps its rotation through a zoom to an extent, holds the
// extent whole, and pans and zooms along its own axes.
TEST(Visning, TurnetZoomOgPanorering)
{
    cVisning v = visning(200, 100, 0, 0, 1);
    const double r = 50.0 / 200.0 * std::numbers::pi;
    v.SettRotasjon(r);
    v.ZoomTil(0, 0, 1000, 100, 0.0);
    EXPECT_DOUBLE_EQ(v.Rotasjon(), r);
    EXPECT_NEAR(v.SentrumOst(), 500, 1e-9);
    EXPECT_NEAR(v.SentrumNord(), 50, 1e-9);
    // At 50 gon (45 degrees) the 1000 x 100 m extent spans (1000 + 100) * 0.7071, about 778 m,
    // along both axes of the view. With 100 pixels of height that takes at least 7.78 m a pixel,
    // against 5 when upright. The corners may fall exactly on the window's edge, hence the small
    // slack in the limits.
    for (const auto& [a, n] : {std::pair{0.0, 0.0}, {1000.0, 0.0}, {1000.0, 100.0}, {0.0, 100.0}}) {
        double x = 0, y = 0;
        v.TerrengTilPiksel(a, n, x, y);
        EXPECT_GE(x, -1e-6) << a << "," << n;
        EXPECT_LE(x, 200 + 1e-6) << a << "," << n;
        EXPECT_GE(y, -1e-6) << a << "," << n;
        EXPECT_LE(y, 100 + 1e-6) << a << "," << n;
    }
    // The picture moved right by 10 pixels: the terrain that was 10 pixels
    // left of the centre is now under it.
    double a0 = 0, n0 = 0;
    v.PikselTilTerreng(90, 50, a0, n0);
    v.Panorer(10, 0);
    EXPECT_NEAR(v.SentrumOst(), a0, 1e-9);
    EXPECT_NEAR(v.SentrumNord(), n0, 1e-9);
    // The zoom about a pixel keeps its terrain point.
    double a1 = 0, n1 = 0;
    v.PikselTilTerreng(30, 70, a1, n1);
    v.Zoom(2, 30, 70);
    double x = 0, y = 0;
    v.TerrengTilPiksel(a1, n1, x, y);
    EXPECT_NEAR(x, 30, 1e-9);
    EXPECT_NEAR(y, 70, 1e-9);
}

TEST(Visning, UgyldigeVerdierHoldesUte)
{
    // Sizes below 1 are raised to 1, so that there is always a window to divide by.
    cVisning v = visning(0, -5, 1, 2, 3);
    EXPECT_EQ(v.Bredde(), 1);
    EXPECT_EQ(v.Hoyde(), 1);
    v.SettMeterPerPiksel(0);
    v.SettMeterPerPiksel(-1);
    // NaN is false in every ordered comparison, so a check for "zero or less" alone would let it
    // in.
    v.SettMeterPerPiksel(NAN);
    v.Zoom(0, 0, 0);
    v.SettSentrum(INFINITY, 0);
    EXPECT_DOUBLE_EQ(v.MeterPerPiksel(), 3);
    EXPECT_DOUBLE_EQ(v.SentrumOst(), 1);
    // A finite scale that is too large is limited to 1e9, unlike the values above, which are
    // refused and leave 3 in place.
    v.SettMeterPerPiksel(1e300);
    EXPECT_DOUBLE_EQ(v.MeterPerPiksel(), 1e9);
}

// All the fields get the same number, so one number identifies an entry, whether it is compared
// whole or read back through its ost.
cVinduPost post(double n)
{
    return {n, n, n};
}

TEST(Vindushistorikk, TomOgEnden)
{
    cVindushistorikk h;
    EXPECT_FALSE(h.Forrige());
    EXPECT_FALSE(h.Neste());
    // The first window is the current one, not one to go back to, so a single entry gives neither
    // a previous nor a next.
    h.Husk(post(1));
    EXPECT_FALSE(h.Forrige());
    EXPECT_FALSE(h.Neste());
    h.Husk(post(2));
    EXPECT_FALSE(h.Neste());
    EXPECT_EQ(h.Forrige(), post(1));
    EXPECT_FALSE(h.Forrige()); // at the oldest; the position stays
    EXPECT_EQ(h.Neste(), post(2));
    EXPECT_FALSE(h.Neste());
}

TEST(Vindushistorikk, NyPostEtterTilbakeFjernerDeNyere)
{
    cVindushistorikk h;
    for (int i = 1; i <= 4; ++i)
        h.Husk(post(i));
    EXPECT_EQ(h.Forrige(), post(3));
    EXPECT_EQ(h.Forrige(), post(2));
    // The position is at 2 of 1, 2, 3, 4. A new entry cuts off 3 and 4 and goes in after 2,
    // leaving 1, 2, 9.
    h.Husk(post(9));
    EXPECT_FALSE(h.Neste());
    EXPECT_EQ(h.Antall(), 3u);
    EXPECT_EQ(h.Forrige(), post(2));
    EXPECT_EQ(h.Forrige(), post(1));
}

TEST(Vindushistorikk, HoldesInnenforGrensen)
{
    cVindushistorikk h;
    for (int i = 0; i < 300; ++i)
        h.Husk(post(i));
    // The limit counts the steps back; the current window comes in addition, hence the + 1.
    EXPECT_LE(h.Antall(), cVindushistorikk::kMaks + 1);
    h.Nullstill();
    EXPECT_EQ(h.Antall(), 0u);
    EXPECT_FALSE(h.HarForrige());
}

TEST(Vindushistorikk, FullHistorikkGirFraSegDenEldste)
{
    cVindushistorikk h;
    for (int i = 0; i <= 101; ++i) // 102 windows
        h.Husk(post(i));
    EXPECT_EQ(h.Antall(), cVindushistorikk::kMaks + 1);
    // The newest stays; stepping back reaches 1, not 0.
    int eldste = 101;
    // Forrige moves the position and gives an empty result at the oldest entry, which ends the
    // loop. It does not return the current entry, so eldste has to start at the newest.
    while (const auto p = h.Forrige())
        eldste = static_cast<int>(p->ost);
    EXPECT_EQ(eldste, 1);
    while (h.Neste()) {
    }
    EXPECT_FALSE(h.HarNeste());
}

TEST(Startargumenter, BrytereOgFiler)
{
    struct Tilfelle {
        std::vector<std::u16string> arg;
        int32_t vis;
        bool utenRegister;
        std::u16string filer;
    };
    // The rows fix these rules: switches ignore case and may follow a file name, the last of /W
    // and /M wins, an unknown switch is taken as a file, and an empty argument is dropped. Each
    // file is quoted in the joined text, so that names with blanks can be split again.
    const Tilfelle tabell[] = {
        {{}, VIS_MAKSIMERT, false, u""},
        {{u"/W", u"/M"}, VIS_MINIMERT, false, u""},
        {{u"/M", u"/W"}, VIS_NORMAL, false, u""},
        {{u"/n"}, VIS_MAKSIMERT, true, u""},
        {{u"/N", u"a.sos", u"b c.sos"}, VIS_MAKSIMERT, true, u"\"a.sos\" \"b c.sos\""},
        {{u"x.sos", u"/w"}, VIS_NORMAL, false, u"\"x.sos\""},
        {{u"/X"}, VIS_MAKSIMERT, false, u"\"/X\""},
        {{u"/m", u"/tmp/a.sos", u""}, VIS_MINIMERT, false, u"\"/tmp/a.sos\""},
    };
    for (const auto& t : tabell) {
        const cStartValg v = TolkStartargumenter(t.arg);
        // No row asks for a maximised window by a switch, which is why the next check can take
        // VIS_MAKSIMERT to mean that none was given. A row that did so would need a column of its
        // own.
        EXPECT_EQ(v.visModus, t.vis);
        // Without a show switch the window opens as it was left.
        EXPECT_EQ(v.visModusValgt, t.vis != VIS_MAKSIMERT);
        EXPECT_EQ(v.utenRegister, t.utenRegister);
        EXPECT_EQ(v.filer, t.filer);
    }
}

TEST(Startargumenter, DelKommandolinje)
{
    using V = std::vector<std::u16string>;
    EXPECT_EQ(DelKommandolinje(u"\"a.sos\" \"b c.sos\""), (V{u"a.sos", u"b c.sos"}));
    EXPECT_EQ(DelKommandolinje(u"  a.sos   b.sos "), (V{u"a.sos", u"b.sos"}));
    EXPECT_EQ(DelKommandolinje(u""), V{});
    // A quote that is not closed runs to the end of the line; in the next case an empty pair of
    // quotes yields no file.
    EXPECT_EQ(DelKommandolinje(u"\"uten slutt"), V{u"uten slutt"});
    EXPECT_EQ(DelKommandolinje(u"\"\" x"), V{u"x"});
}

TEST(Statuslinje, Bredder)
{
    struct Tilfelle {
        int32_t w, bredde;
        std::array<int32_t, 5> ventet;
    };
    // Beyond 103w, the first field gets 9 parts in 39 of the excess: for w = 10 and 1420 that is
    // 90 + 390 * 9 / 39 = 180. The last row does this in whole numbers: 280 * 63 / 273 is cut to
    // 64, so the field is 127.
    const Tilfelle tabell[] = {
        // Narrower than 103 characters: 9w and at least 30w.
        {10, 500, {90, 400, 300, 350, 140}},
        // 142 characters: 39 beyond 103 shared 9 to 30.
        {10, 1420, {180, 400, 350, 350, 140}},
        {7, 1001, {63 + ((1001 - 721) * 63) / 273, 280, 0, 245, 98}},
    };
    for (const auto& t : tabell) {
        auto v = t.ventet;
        // A zero in the table means that the third field takes what the others leave, but at least
        // 30w. In the last row that is 1001 - 280 - 127 - 98 - 245 = 251, above the minimum of
        // 210, and the five then add up to 1001.
        if (v[2] == 0)
            v[2] = std::max(t.bredde - 40 * t.w - v[0] - 14 * t.w - 35 * t.w, 30 * t.w);
        EXPECT_EQ(BeregnStatusbredder(t.w, t.bredde), v) << t.bredde;
    }
}

TEST(Desimalfelt, Regler)
{
    // Comma and point are both read as the decimal sign, and the point is written. Missing
    // decimals are filled with zeros.
    EXPECT_EQ(DesimalFormater(u"12,5", 2), u"12.50");
    // Half is not rounded up here: 12.5 without decimals becomes 12, not 13.
    EXPECT_EQ(DesimalFormater(u"12.5", 0), u"12");
    EXPECT_EQ(DesimalFormater(u"", 3), u"");
    // Text that is no number stays as typed (the dialog refuses it), never 0.
    EXPECT_EQ(DesimalFormater(u"abc", 1), u"abc");
    EXPECT_EQ(DesimalFormater(u"12,5 m", 1), u"12,5 m");
    EXPECT_EQ(DesimalFormater(u"-3.14159", 10), u"-3.1415900000");
    // The number of decimals is held to 10, however many are asked for.
    EXPECT_EQ(DesimalFormater(u"1", 99), u"1.0000000000");

    // The second argument picks which value counts as empty. The comparison is on the number, not
    // the text, so -99999 and -99999,0 are equal while -99999.5 is an ordinary value.
    EXPECT_TRUE(DesimalErTomVerdi(u"-99999", 1));
    EXPECT_TRUE(DesimalErTomVerdi(u"-99999,0", 1));
    EXPECT_FALSE(DesimalErTomVerdi(u"-99999.5", 1));
    EXPECT_TRUE(DesimalErTomVerdi(u"-9999999999.999", 2));
    EXPECT_TRUE(DesimalErTomVerdi(u"0", 3));
    EXPECT_FALSE(DesimalErTomVerdi(u"0", 4));
    EXPECT_EQ(DesimalTomTekst(1), u"-99999.0");
    EXPECT_EQ(DesimalTomTekst(2), u"-9999999999.999");
    EXPECT_EQ(DesimalTomTekst(4), u"0.0");
    EXPECT_EQ(DesimalTomTekst(7), u"");
}

} // namespace

// Menu captions from the registry's path parts.
TEST(Menytekster, OrdFraStiledd)
{
    // A capital after a small letter starts a new word and is made small, unless it begins a run
    // of capitals, which stays as it is: "DEFFiler" is not split. Digits are parted from letters
    // on both sides, and Å and Ø count as capitals like the others.
    const std::pair<const char16_t*, const char16_t*> tilfeller[] = {
        {u"ÅpneDatafiler", u"Åpne datafiler"},
        {u"SpillInnMakro", u"Spill inn makro"},
        {u"EndringDEFFiler", u"Endring DEFFiler"},
        {u"LASoppsett", u"LASoppsett"},
        {u"Brukerknapp1", u"Brukerknapp 1"},
        {u"1Feil", u"1 feil"},
        {u"HøydeSnitt", u"Høyde snitt"},
        {u"LOKALID", u"LOKALID"},
        {u"Ut", u"Ut"},
        {u"", u""},
    };
    for (const auto& [inn, ut] : tilfeller)
        EXPECT_EQ(DelIOrd(inn), std::u16string(ut));
    // The table's caption wins; another id falls back on the words.
    EXPECT_EQ(Menytekst(32773, u"ÅpneDatafiler"), u"Åpne datafiler...");
    EXPECT_EQ(Menytekst(1, u"NyttDatalag"), u"Nytt datalag");
}

namespace {

TEST(Startargumenter, KommandolinjensValg)
{
    using V = std::vector<std::u16string>;
    struct Tilfelle {
        V filer;
        Kommandolinjevalg valg;
    };
    // What counts is the extension, in any case: all .mko or .pro gives Makroer, none gives
    // Datafiler, and a mixture is Ugyldig. Only a single name without an extension is read as a
    // folder.
    const std::vector<Tilfelle> tabell = {
        {{}, Kommandolinjevalg::Ingen},
        {{u"a.sos"}, Kommandolinjevalg::Datafiler},
        {{u"a.SOS", u"b.gml", u"c.json"}, Kommandolinjevalg::Datafiler},
        {{u"/data/kart"}, Kommandolinjevalg::Arbeidskatalog},
        {{u"jobb.mko"}, Kommandolinjevalg::Makroer},
        {{u"jobb.MKO", u"prosjekt.pro"}, Kommandolinjevalg::Makroer},
        {{u"jobb.mko", u"a.sos"}, Kommandolinjevalg::Ugyldig},
        {{u"a.sos", u"prosjekt.Pro"}, Kommandolinjevalg::Ugyldig},
        // Two names without extension are no folder either.
        {{u"kart", u"mer"}, Kommandolinjevalg::Datafiler},
    };
    for (const auto& t : tabell)
        EXPECT_EQ(TolkKommandolinje(t.filer), t.valg) << t.filer.size();
}

TEST(Startargumenter, BlandetKommandolinjeSierHvaSomErHva)
{
    const struct {
        std::vector<std::u16string> filer;
        std::u16string makroer, andre;
    } tabell[] = {
        {{u"jobb.mko", u"kart.sos"}, u"\"jobb.mko\"", u"\"kart.sos\""},
        {{u"a.sos", u"/p/prosjekt.PRO", u"b.par", u"c.MKO"}, u"\"/p/prosjekt.PRO\", \"c.MKO\"",
         u"\"a.sos\", \"b.par\""},
    };
    for (const auto& t : tabell) {
        const std::u16string tekst = BlandetKommandolinjeTekst(t.filer);
        // rfind with position 0 can match only at the start, so this checks that the text begins
        // with the sentence, and leaves what follows to the next check.
        EXPECT_EQ(tekst.rfind(u"Makro- og prosjektfiler kan ikke blandes med andre filer på kommandolinjen. Ingenting "
                              u"er utført.",
                              0),
                  0u)
            << plat::toUtf8(tekst);
        // Each group keeps the order of the command line and its names as typed, path and case
        // included. The closing newline makes sure that no further name follows the last one.
        EXPECT_NE(tekst.find(u"\nMakro- og prosjektfiler: " + t.makroer + u"\nAndre: " + t.andre + u"\n"),
                  std::u16string::npos)
            << plat::toUtf8(tekst);
    }
}

TEST(Startargumenter, ArgumenteneHoldesSomDeKom)
{
    // Blanks, commas and semicolons inside one argument stay in it.
    const cStartValg v = TolkStartargumenter({u"/W", u"mine makroer/a, b;c.mko", u"d e.MKO"});
    EXPECT_EQ(v.filListe, (std::vector<std::u16string>{u"mine makroer/a, b;c.mko", u"d e.MKO"}));
    EXPECT_EQ(v.filer, u"\"mine makroer/a, b;c.mko\" \"d e.MKO\"");
    // The kind is judged from filListe, not from the joined filer. Split at blanks or commas, the
    // first name would give pieces without an extension, and the answer would no longer be
    // Makroer.
    EXPECT_EQ(TolkKommandolinje(v.filListe), Kommandolinjevalg::Makroer);
}

// The folder of the running test program, whatever the working directory is. It relies on Linux's
// /proc, and read_symlink throws if the link cannot be read.
std::filesystem::path vtProgramkatalog()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

TEST(Bibliotekversjoner, KartbladPruvikOgMolvin)
{
    const auto dunsel = plat::DynLib::open(plat::DynLib::find(vtProgramkatalog(), "Dunsel_Release"));
    // An ASSERT, as the next check is about a loaded library; a null pointer gives no version
    // line, which is tested on its own afterwards.
    ASSERT_NE(dunsel, nullptr);
    EXPECT_EQ(KartbladVersjonslinje(dunsel.get()), u"Hjørnekoordinat-beregning versjon 2.1");
    EXPECT_EQ(KartbladVersjonslinje(nullptr), std::nullopt);

    EXPECT_EQ(PruvikVersjonslinje(vtProgramkatalog()), u"ZOZO-Pruvik versjon 4.6C");
    EXPECT_EQ(PruvikVersjonslinje(vtProgramkatalog() / "finnes-ikke"), std::nullopt);
    // Only the first word of the text is the version; the date and the trailing blank are left out
    // of the line.
    EXPECT_EQ(PruvikLinje(u"4.6C   Dato: 2022-02-14 "), u"ZOZO-Pruvik versjon 4.6C");
    EXPECT_EQ(PruvikLinje(u"5.0"), u"ZOZO-Pruvik versjon 5.0");
    EXPECT_EQ(PruvikLinje(nullptr), std::nullopt);

    // The whole text is compared, build number included, so this line has to follow when the
    // library is replaced by another build.
    EXPECT_EQ(MolvinVersjonslinje(), u"Molvin Map Server v. 12.1.3 (Build 169358) med klient-API v. 1");
}

} // namespace
