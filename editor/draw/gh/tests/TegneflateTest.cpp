// The view transformation between terrain and pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <thread>

#include "GhTestHjelp.h"

using ghtest::kOpplosning;
using plat::qt::Rect;

namespace {

// A surface over a picture of its own. The order of the members matters: dc is built on bilde, and
// flate is handed a pointer to dc. Members are destroyed in reverse, so flate goes first.
struct Flate {
    plat::qt::ImageBuffer bilde;
    plat::qt::Surface dc;
    cTegneflate flate;
    Flate(int w, int h, uint16_t kind = kFlateGittOpplosning) : bilde(w, h), dc(bilde) {
        flate.Opprett(&dc, Rect{0, 0, w, h}, kind, kOpplosning, nullptr);
    }
};

// Corners in the order SettTransformasjon takes them: upper-left, upper-right, lower-right,
// lower-left, as seen on the screen and not by compass.
struct Hjorner {
    double x[4], y[4];
};

struct Rad {
    const char* navn;
    Hjorner vindu; // upper-left, upper-right, lower-right, lower-left
    double scale;
    double x, y;   // terrain
    int px, py;    // expected pixel
};

} // namespace

// Scale, y-flip and a quarter turn, with points checked both ways.
TEST(Tegneflate, TerrengOgPikselBeggeVeier) {
    const Hjorner nord{{1000, 1200, 1200, 1000}, {2100, 2100, 2000, 2000}};
    const Hjorner dreid{{0, 0, 100, 100}, {0, 200, 200, 0}}; // top edge runs north
    // At 1:3780 one terrain unit is one pixel. At 1:7560 the point 100 east and 40 south of the
    // corner lands on (50, 20); at 1:1890 it takes 25 and 10 to get there. In the quarter turn,
    // north gives the column and east the row, so (10, 50) becomes (50, 10).
    const Rad rader[] = {
        {"1:3780 origin", nord, 3780, 1000, 2100, 0, 0},
        {"1:3780 inside", nord, 3780, 1050, 2080, 50, 20},
        {"1:3780 lower right", nord, 3780, 1200, 2000, 200, 100},
        {"1:7560 half size", nord, 7560, 1100, 2060, 50, 20},
        {"1:1890 double", nord, 1890, 1025, 2090, 50, 20},
        {"quarter turn origin", dreid, 3780, 0, 0, 0, 0},
        {"quarter turn north is right", dreid, 3780, 0, 50, 50, 0},
        {"quarter turn east is down", dreid, 3780, 10, 50, 50, 10},
    };
    for (const Rad& r : rader) {
        SCOPED_TRACE(r.navn);
        Flate f(200, 100);
        // Justification 7 pins the upper-left corner, so the origin stays at pixel (0, 0) even
        // when the scale makes the picture smaller or larger than the window.
        f.flate.SettTransformasjon(r.vindu.x[0], r.vindu.y[0], r.vindu.x[1], r.vindu.y[1], r.vindu.x[2], r.vindu.y[2],
                                   r.vindu.x[3], r.vindu.y[3], r.scale, 7, 0);
        int32_t px = 0, py = 0;
        f.flate.TerrengTilPiksel(r.x, r.y, &px, &py);
        EXPECT_EQ(px, r.px);
        EXPECT_EQ(py, r.py);
        double x = 0, y = 0;
        // The points are chosen to fall on whole pixels. The way back can then be held to 1e-9,
        // with no rounding to allow for.
        f.flate.PikselTilTerreng(r.px, r.py, &x, &y);
        EXPECT_NEAR(x, r.x, 1e-9);
        EXPECT_NEAR(y, r.y, 1e-9);
        EXPECT_NEAR(f.flate.HentMaalestokkfaktor(), r.scale, 1e-9);
    }
}

TEST(Tegneflate, RotasjonsflaggOgAvslaattRotasjon) {
    Flate f(200, 100);
    f.flate.SettTransformasjon(1000, 2100, 1200, 2100, 1200, 2000, 1000, 2000, 3780, 7, 0);
    // Neither flag can be 9, so a value that was not written shows up.
    int16_t rot = 9, bruk = 9;
    f.flate.HentRotasjonsflagg(&rot, &bruk);
    EXPECT_EQ(rot, 0);
    EXPECT_EQ(bruk, 0);

    f.flate.SettTransformasjon(0, 0, 0, 200, 100, 200, 100, 0, 3780, 7, 0);
    f.flate.HentRotasjonsflagg(&rot, &bruk);
    EXPECT_EQ(rot, 1);
    EXPECT_EQ(bruk, 1);
    // The stored angle and the one HentRotasjon returns have opposite signs. Code that reads the
    // field directly must allow for that.
    EXPECT_NEAR(f.flate.HentVisning()->rotasjon, -std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(f.flate.HentRotasjon(), std::numbers::pi / 2, 1e-12);
    // Rotation off: the unrotated formulas (east right, north up).
    f.flate.SlaaAvRotasjon();
    int32_t px = 0, py = 0;
    // Unrotated, (10, -20) is 10 right of and 20 below the corner (0, 0). With the rotation on,
    // the same point would land on (-20, 10).
    f.flate.TerrengTilPiksel(10, -20, &px, &py);
    EXPECT_EQ(px, 10);
    EXPECT_EQ(py, 20);
    f.flate.SlaaPaaRotasjon();
    f.flate.TerrengTilPiksel(10, 50, &px, &py);
    EXPECT_EQ(px, 50);
    EXPECT_EQ(py, 10);
    // The same for one call by the argument; the surface keeps its rotation
    // for every other caller.
    f.flate.TerrengTilPiksel(10, -20, &px, &py, false);
    EXPECT_EQ(px, 10);
    EXPECT_EQ(py, 20);
    f.flate.HentRotasjonsflagg(&rot, &bruk);
    EXPECT_EQ(bruk, 1);
    f.flate.TerrengTilPiksel(10, 50, &px, &py);
    EXPECT_EQ(px, 50);
}

TEST(Tegneflate, OpprettTilpasserRektangeletMedEnPikselsKant) {
    const int W = 100, H = 50;
    Flate f(W, H);
    // One pixel is spared on each side, and the tighter direction decides: 100/98 is 1.020 and
    // 50/48 is 1.042, so the height sets the scale.
    EXPECT_NEAR(f.flate.HentMaalestokkfaktor(),
                std::max(W * kOpplosning / (W - 2), H * kOpplosning / (H - 2)), 1e-6);
    double x[4], y[4];
    f.flate.HentVindu(&x[0], &y[0], &x[1], &y[1], &x[2], &y[2], &x[3], &y[3]);
    int32_t px[4], py[4];
    for (int i = 0; i < 4; ++i)
        f.flate.TerrengTilPiksel(x[i], y[i], &px[i], &py[i]);
    // Fill: the stored window is always the whole pixel window.
    EXPECT_EQ(px[1] - px[0], W);
    EXPECT_EQ(py[3] - py[0], H);
    int16_t rot = 9, bruk = 9;
    f.flate.HentRotasjonsflagg(&rot, &bruk);
    EXPECT_EQ(rot + bruk, 0);
}

// A window read back and set again ten times: by its filling scale it stays
// as it was, turned or not; fitted (scale 0) it grows by the two pixels
// spared each time.
TEST(Tegneflate, VinduSattIgjenMedFyllendeSkalaBlirSomDetVar) {
    const Hjorner nord{{1000, 1200, 1200, 1000}, {2100, 2100, 2000, 2000}};
    const Hjorner dreid{{0, 0, 100, 100}, {0, 200, 200, 0}};
    for (const Hjorner* start : {&nord, &dreid}) {
        SCOPED_TRACE(start == &nord ? "upright" : "turned");
        for (const bool fyllende : {true, false}) {
            Flate f(900, 600);
            // Justification 5 keeps the picture centred, so repeated setting should not push the
            // window sideways.
            f.flate.SettTransformasjon(start->x[0], start->y[0], start->x[1], start->y[1], start->x[2], start->y[2],
                                       start->x[3], start->y[3], 5000, 5, 1);
            const double skala = f.flate.HentMaalestokkfaktor();
            double h0[8];
            f.flate.HentVindu(&h0[0], &h0[1], &h0[2], &h0[3], &h0[4], &h0[5], &h0[6], &h0[7]);
            double h[8];
            std::copy(std::begin(h0), std::end(h0), h);
            for (int gang = 0; gang < 10; ++gang) {
                // Takes the upper-left, upper-right and lower-left corners. The two edges from the
                // upper-left corner give width and height whether the window is turned or not, so
                // the lower-right corner is left out.
                const double s = fyllende ? f.flate.SkalaSomFyller(h[0], h[1], h[2], h[3], h[6], h[7]) : 0;
                f.flate.SettTransformasjon(h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], s, 5, 1);
                f.flate.HentVindu(&h[0], &h[1], &h[2], &h[3], &h[4], &h[5], &h[6], &h[7]);
            }
            if (fyllende) {
                EXPECT_NEAR(f.flate.HentMaalestokkfaktor() / skala, 1.0, 1e-9);
                for (int i = 0; i < 8; ++i)
                    EXPECT_NEAR(h[i], h0[i], 1e-6) << i;
            } else {
                // A third of a percent a time, by the height of 600 pixels.
                EXPECT_GT(f.flate.HentMaalestokkfaktor() / skala, 1.03);
            }
        }
    }
}

TEST(Tegneflate, Justering) {
    // A picture 100 px wide (1:3780, 100 terrain units) in a window of 200.
    struct Tilfelle {
        uint16_t justering;
        int venstre; // pixel of terrain x 0
    } tilfeller[] = {{7, 0}, {8, 50}, {9, 100}, {3, 100}, {1, 0}};
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.justering);
        Flate f(200, 100);
        f.flate.SettTransformasjon(0, 100, 100, 100, 100, 0, 0, 0, 3780, t.justering, 0);
        int32_t px = 0, py = 0;
        f.flate.TerrengTilPiksel(0, 100, &px, &py);
        EXPECT_EQ(px, t.venstre);
        EXPECT_EQ(py, 0);
        double x[4], y[4];
        f.flate.HentVindu(&x[0], &y[0], &x[1], &y[1], &x[2], &y[2], &x[3], &y[3]);
        if (t.justering == 7) {
            // The window stays as wide as the picture.
            EXPECT_DOUBLE_EQ(x[0], 0);
            EXPECT_DOUBLE_EQ(x[1], 100);
        }
    }
}

TEST(Tegneflate, OverflytOgBokser) {
    Flate f(200, 100);
    f.flate.SettTransformasjon(1000, 2100, 1200, 2100, 1200, 2000, 1000, 2000, 3780, 7, 0);
    int32_t px = 7, py = 7;
    // The column would be near 1e12, far past the int32 limit of 2147483647. The checked call
    // returns false and leaves px at 7, while the plain one throws.
    EXPECT_FALSE(f.flate.TerrengTilPikselSjekket(1e12, 0, &px, &py));
    EXPECT_EQ(px, 7);
    EXPECT_THROW(f.flate.TerrengTilPiksel(1e12, 0, &px, &py), std::overflow_error);
    float fx = 0, fy = 0;
    // The float variant keeps the fraction: 1050.25 - 1000 is 50.25.
    EXPECT_TRUE(f.flate.TerrengTilPikselFlyt(1050.25, 2080, &fx, &fy));
    EXPECT_FLOAT_EQ(fx, 50.25f);

    Rect r;
    int32_t w = -1, h = -1;
    const double xs[] = {1050}, ys[] = {2080};
    // The last two inputs are the number of points and whether to use the rotation. A single point
    // is a valid box of size 0.
    f.flate.TerrengBoksTilPiksel(&r, xs, ys, 1, 1, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    const double xs2[] = {1010, 1060, 1030}, ys2[] = {2010, 2090, 2050};
    // x 1010 to 1060 gives columns 10 to 60, and y 2010 to 2090 gives rows 90 down to 10. The
    // third point lies inside and must not matter. Width and height come out positive although top
    // is larger than bottom.
    f.flate.TerrengBoksTilPiksel(&r, xs2, ys2, 3, 1, &w, &h);
    EXPECT_EQ(r, (Rect{10, 90, 60, 10})); // top is the larger pixel value
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 80);
}

TEST(Tegneflate, ForrigeVinduOgStorrelse) {
    {
        // On this kind of surface nothing is remembered: the flags stay 0 and the previous corners
        // stay zero.
        Flate f(50, 40, kFlateUtenD2d);
        f.flate.HuskForrigeVindu(1, 1);
        char a = 9, b = 9;
        f.flate.HentGjenbruksflagg(&a, &b);
        EXPECT_EQ(a, 0);
        EXPECT_EQ(b, 0);
        EXPECT_EQ(f.flate.HentVisning()->forrigeHjorner[2], 0);
    }
    {
        Flate f(50, 40);
        f.flate.HuskForrigeVindu(1, 0);
        char a = 9, b = 9;
        f.flate.HentGjenbruksflagg(&a, &b);
        EXPECT_EQ(a, 1);
        EXPECT_EQ(b, 0);
        // Corners are stored as x, y pairs, so index 2 is the x of the upper-right corner.
        EXPECT_EQ(f.flate.HentVisning()->forrigeHjorner[2], f.flate.HentVisning()->hjorner[2]);
        // A second zoom before the preview took the flags keeps the first
        // previous window; once taken, the next zoom saves the window anew.
        const double forste = f.flate.HentVisning()->hjorner[2];
        // Points into the surface's live state, so the later checks see each change without
        // fetching it again.
        const auto* v = f.flate.HentVisning();
        f.flate.SettTransformasjon(v->hjorner[0] + 5, v->hjorner[1], v->hjorner[2] + 5, v->hjorner[3],
                                   v->hjorner[4] + 5, v->hjorner[5], v->hjorner[6] + 5, v->hjorner[7], 0, 5, 1);
        // Without a real move, the next check could not tell a kept window from one saved anew.
        ASSERT_NE(v->hjorner[2], forste);
        f.flate.HuskForrigeVindu(1, 0);
        EXPECT_EQ(v->forrigeHjorner[2], forste);
        // Clearing both flags is what releases the saved window, and the same call stores the
        // present one. Reading them with HentGjenbruksflagg does not: it was called before the
        // move, and the old window was still kept.
        f.flate.HuskForrigeVindu(0, 0);
        EXPECT_EQ(v->forrigeHjorner[2], v->hjorner[2]);
        f.flate.HentGjenbruksflagg(&a, &b);
        EXPECT_EQ(a, 0);
    }
    {
        // A picture of no size is taken as one pixel at (0, 0).
        plat::qt::ImageBuffer tom(0, 0);
        plat::qt::Surface dc(tom);
        cTegneflate flate;
        flate.Opprett(&dc, Rect{0, 0, 10, 10}, kFlateGittOpplosning, kOpplosning, nullptr);
        // The size comes from the picture and not from the 10 by 10 rectangle given to Opprett.
        flate.OppdaterStorrelse();
        const auto* v = flate.HentVisning();
        EXPECT_EQ(v->pikselVindu[0], 0);
        EXPECT_EQ(v->pikselVindu[1], 0);
        EXPECT_EQ(v->pikselVindu[2], 1);
        EXPECT_EQ(v->pikselVindu[3], 1);
    }
}

TEST(Tegneflate, OpplosningFraEnhetOgDpi) {
    plat::qt::ImageBuffer b(20, 20);
    b.setDotsPerMeter(5906, 5906); // 150 dpi
    plat::qt::Surface dc(b);
    cTegneflate flate;
    // A resolution of 0 means it must be found elsewhere. Without device data it is the picture's
    // own: 150 / 0.0254 is 5905.5 dots per metre, rounded to 5906.
    flate.Opprett(&dc, Rect{0, 0, 20, 20}, kFlateKartvindu, 0, nullptr);
    EXPECT_DOUBLE_EQ(flate.HentVisning()->opplosningX, 5906);
    plat::qt::DeviceCaps caps;
    caps.width = 2000;
    caps.widthMm = 500;
    caps.height = 1000;
    caps.heightMm = 250;
    // Device data takes precedence over the picture: 2000 pixels on 500 mm is 4000 per metre, and
    // so is 1000 on 250 mm.
    flate.Opprett(&dc, Rect{0, 0, 20, 20}, kFlateKartvindu, 0, &caps);
    EXPECT_DOUBLE_EQ(flate.HentVisning()->opplosningX, 4000);
    EXPECT_DOUBLE_EQ(flate.HentVisning()->opplosningY, 4000);

    // Sizes are relative to 96 dpi: 16 * 144 / 96 = 24. A dpi of 0 leaves the size as it is.
    EXPECT_EQ(SkalerForDpi(144, 16), 24);
    EXPECT_EQ(SkalerForDpi(96, 3), 3);
    EXPECT_EQ(SkalerForDpi(0, 5), 5);
}

TEST(Tegneflate, RoterPunktOmOrigo) {
    Flate f(200, 100);
    f.flate.SettTransformasjon(0, 0, 0, 200, 100, 200, 100, 0, 3780, 7, 0);
    double rx = 0, ry = 0;
    // The point is turned by the stored angle, not by the one HentRotasjon returns; the opposite
    // sign would give (0, 10).
    f.flate.RoterPunkt(10, 0, &rx, &ry);
    // Stored rotation -pi/2 about the origin (0, 0).
    EXPECT_NEAR(rx, 0, 1e-9);
    EXPECT_NEAR(ry, -10, 1e-9);
}

// A box converted without the rotation leaves the surface rotated for a
// thread that converts at the same time.
TEST(Tegneflate, BoksUtenRotasjonRorIkkeAndreTraader) {
    Flate f(200, 100);
    f.flate.SettTransformasjon(0, 0, 0, 200, 100, 200, 100, 0, 3780, 7, 0);
    std::atomic<bool> ferdig{false};
    // The reader counts its misses here, and the main thread checks the sum once after the join.
    std::atomic<int> feil{0};
    std::thread leser([&] {
        while (!ferdig.load()) {
            int32_t px = 0, py = 0;
            f.flate.TerrengTilPiksel(10, 50, &px, &py);
            // With the rotation off, even for a moment, (10, 50) would give (10, -50). One such
            // reading shows that the box conversion touched the shared state.
            if (px != 50 || py != 10)
                ++feil;
        }
    });
    const double xs[2] = {10, 30}, ys[2] = {-20, -10};
    // Many rounds, to give the two threads time to overlap. The box itself is the same in each
    // round, so it is checked once.
    for (int i = 0; i < 20000; ++i) {
        Rect r{};
        int32_t w = 0, h = 0;
        f.flate.TerrengBoksTilPiksel(&r, xs, ys, 2, 0, &w, &h);
        float rf[4] = {};
        f.flate.TerrengBoksTilPikselFlyt(rf, xs, ys, 2, 0);
        if (i == 0) {
            EXPECT_EQ(r.left, 10);
            EXPECT_EQ(r.top, 20);
            EXPECT_FLOAT_EQ(rf[0], 10.0f);
            // The float box has the smaller row in slot 1, 10 from y -10, whereas top in the
            // integer Rect is the larger one, 20 from y -20.
            EXPECT_FLOAT_EQ(rf[1], 10.0f);
        }
    }
    ferdig = true;
    // The lambda holds references to f and the counters, so the thread must end before they go out
    // of scope and before the count is final.
    leser.join();
    EXPECT_EQ(feil.load(), 0);
}
