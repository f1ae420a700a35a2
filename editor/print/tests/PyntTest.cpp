// The scale bar's length and label, the north arrow in a rotated view, the
// print area shown twice on the map, and the print decorations.
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <cmath>
#include <string>
#include <vector>

#include "GH_Tegner.h"
#include "ImageBuffer.h"
#include "Surface.h"
#include "Utskriftspynt.h"
#include "cTegneflate.h"

namespace {

struct Flate {
    // A picture of w x h pixels at 3780 pixels per metre (1 mm = 3.78 px).
    Flate(int w, int h) : bilde(w, h, QImage::Format_ARGB32_Premultiplied)
    {
        bilde.fill(Qt::white);
        dc = std::make_unique<plat::qt::Surface>(bilde);
        flate.Opprett(dc.get(), plat::qt::Rect{0, 0, w, h}, kFlateKartvindu, 3780, nullptr);
    }
    QImage bilde;
    std::unique_ptr<plat::qt::Surface> dc;
    cTegneflate flate;
};

int morke(const QImage& b)
{
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (qGray(b.pixel(x, y)) < 128)
                ++n;
    return n;
}

} // namespace

TEST(Maalestokk, LengdeOgTekstEtterTabell)
{
    struct Tilfelle {
        double M;
        int64_t lengde;
        std::u16string tekst;
    };
    const Tilfelle tabell[] = {
        {50, 1, u"1 meter"},          {75, 2, u"2 meter"},          {475, 10, u"10 meter"},
        {12000, 200, u"200 meter"},   {30000, 600, u"600 meter"},   {49975, 1000, u"1000 meter"},
        {1000000, 20000, u"20 km"},   {10000000, 200000, u"20 mil"},
    };
    for (const auto& t : tabell) {
        const cMaalestokkLinjal l = MaalestokkLengde(t.M);
        EXPECT_EQ(l.lengde, t.lengde) << t.M;
        EXPECT_EQ(l.tekst, t.tekst) << t.M;
    }
}

TEST(Maalestokk, IngenLinjalVed1Til50)
{
    Flate f(400, 300);
    // 400 px = 105.8 mm; 1:50 gives 5.29 m across.
    const double b = 400 / 3780.0 * 50, h = 300 / 3780.0 * 50;
    f.flate.SettTransformasjon(0, h, b, h, b, 0, 0, 0, 50, 0, 0);
    std::array<double, 8> k = {0, h, b, h, b, 0, 0, 0};
    TegnMaalestokk(f.flate, k, true, 0, kPyntHeltrukket, 0.25, 0, 3.0);
    EXPECT_EQ(morke(f.bilde), 0);
    // At 1:1000 a bar of 20 m = 20 mm (about 76 px) is drawn.
    const double b2 = 400 / 3780.0 * 1000, h2 = 300 / 3780.0 * 1000;
    f.flate.SettTransformasjon(0, h2, b2, h2, b2, 0, 0, 0, 1000, 0, 0);
    k = {0, h2, b2, h2, b2, 0, 0, 0};
    TegnMaalestokk(f.flate, k, true, 0, kPyntHeltrukket, 0.25, 0, 3.0);
    // The bar's longest dark run on one row.
    int lengst = 0;
    for (int y = 0; y < f.bilde.height(); ++y) {
        int lop = 0;
        for (int x = 0; x < f.bilde.width(); ++x) {
            lop = qGray(f.bilde.pixel(x, y)) < 128 ? lop + 1 : 0;
            lengst = std::max(lengst, lop);
        }
    }
    EXPECT_NEAR(lengst, 20 * 3.78, 3);
}

TEST(Nordpil, SkaftetFolgerNordOgsaaIDreidVisning)
{
    Flate f(400, 400);
    const double s = 400 / 3780.0 * 1000; // 1:1000
    // A view turned 30 degrees: its upper edge runs 30 degrees north of east.
    const double v = 30 * M_PI / 180, c = std::cos(v), si = std::sin(v);
    const auto p = [&](double x, double y) { return std::pair{1000 + x * c - y * si, 2000 + x * si + y * c}; };
    const auto [a0, n0] = p(0, s);
    const auto [a1, n1] = p(s, s);
    const auto [a2, n2] = p(s, 0);
    const auto [a3, n3] = p(0, 0);
    f.flate.SettTransformasjon(a0, n0, a1, n1, a2, n2, a3, n3, 1000, 0, 0);
    const std::array<double, 8> k = {a0, n0, a1, n1, a2, n2, a3, n3};
    TegnNordpil(f.flate, k, true, 0, kPyntHeltrukket, 0.7, 0, 5.0);
    ASSERT_GT(morke(f.bilde), 0);
    // The shaft: the tip T and the point 1000/70 m south of it are both
    // drawn; on screen that line is turned by the view.
    double ta = a1, tn = n1;
    const auto flytt = [](double& a, double& n, double gon, double l) {
        a += l * std::sin(gon * M_PI / 200), n += l * std::cos(gon * M_PI / 200);
    };
    const double d = std::atan2(a1 - a2, n1 - n2) * 200 / M_PI;
    flytt(ta, tn, d - 200, 1000 / 55.0);
    flytt(ta, tn, d - 100, 1000 / 55.0);
    int mid = 0;
    for (double t = 0.2; t <= 0.8; t += 0.1) {
        int32_t px = 0, py = 0;
        f.flate.TerrengTilPiksel(ta, tn - t * 1000 / 70, &px, &py);
        bool funnet = false;
        for (int dy = -1; dy <= 1 && !funnet; ++dy)
            for (int dx = -1; dx <= 1 && !funnet; ++dx)
                funnet = qGray(f.bilde.pixel(px + dx, py + dy)) < 200;
        mid += funnet;
    }
    EXPECT_GE(mid, 6) << "the shaft runs along grid north";
}

// On paper the scale bar and the north arrow keep inside the map's window:
// a window of 30 x 25 mm holds both, made smaller, every dark pixel inside
// it (at full size, as the screen draws them, the arrow runs out of it);
// one of 10 x 10 mm holds neither, and both are told as without room.
TEST(Tillegg, PaaPapiretInnenforVinduet)
{
    struct Tilfelle {
        const char* navn;
        double bredde, hoyde; // mm at 1:1000
        bool iVinduet;
        bool utenfor;         // dark pixels outside the window
        std::vector<std::u16string> utelatt;
    };
    const Tilfelle tilfeller[] = {
        {"30 x 25 mm", 30, 25, true, false, {}},
        {"30 x 25 mm som skjermen", 30, 25, false, true, {}},
        {"10 x 10 mm", 10, 10, true, false,
         {u"Målestokklinjal: får ikke plass i kartet.", u"Nordpil: får ikke plass i kartet."}},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        Flate f(600, 600);
        const double s = 600 / 3780.0 * 1000; // 1:1000
        f.flate.SettTransformasjon(0, s, s, s, s, 0, 0, 0, 1000, 0, 0);
        cTillegg tillegg;
        tillegg.maalestokk = tillegg.nordpil = true;
        tillegg.iVinduet = t.iVinduet;
        const double a0 = 40, n0 = 40, a1 = a0 + t.bredde, n1 = n0 + t.hoyde;
        tillegg.hjorner = {a0, n1, a1, n1, a1, n0, a0, n0};
        std::vector<std::u16string> utelatt;
        TegnTillegg(f.flate, tillegg, [&](std::u16string_view del, std::u16string_view grunn, bool delvis) {
            EXPECT_FALSE(delvis);
            utelatt.push_back(std::u16string(del) + u": " + std::u16string(grunn));
        });
        EXPECT_EQ(utelatt, t.utelatt);
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        f.flate.TerrengTilPiksel(a0, n1, &x0, &y0);
        f.flate.TerrengTilPiksel(a1, n0, &x1, &y1);
        // Fitted inside: the arrow in the window's upper half, the bar in
        // its lower quarter.
        int oppe = 0, nede = 0, ute = 0;
        for (int y = 0; y < f.bilde.height(); ++y)
            for (int x = 0; x < f.bilde.width(); ++x)
                if (qGray(f.bilde.pixel(x, y)) < 128) {
                    const bool inne = x >= x0 - 1 && x <= x1 + 1 && y >= y0 - 1 && y <= y1 + 1;
                    ute += !inne;
                    oppe += inne && y < (y0 + y1) / 2;
                    nede += inne && y > y1 - (y1 - y0) / 4;
                }
        EXPECT_EQ(ute > 0, t.utenfor) << ute;
        if (t.iVinduet) {
            EXPECT_EQ(oppe > 0, t.utelatt.empty()) << oppe;
            EXPECT_EQ(nede > 0, t.utelatt.empty()) << nede;
        }
    }
}

TEST(Utskriftsomraade, ToGangerGirVinduetTilbake)
{
    Flate f(200, 200);
    f.flate.SettTransformasjon(0, 200, 200, 200, 200, 0, 0, 0, 0, 0, 0);
    // Something drawn under the frame's line.
    for (int x = 0; x < 200; ++x)
        for (int y = 40; y < 60; ++y)
            f.bilde.setPixel(x, y, qRgb(10, 120, 200));
    const QImage foer = f.bilde.copy();
    const std::array<double, 8> r = {20, 180, 180, 180, 180, 20, 20, 20};
    VisUtskriftsomraade(f.flate, r, true);
    EXPECT_NE(f.bilde, foer);
    VisUtskriftsomraade(f.flate, r, true);
    EXPECT_EQ(f.bilde, foer);
    VisUtskriftsomraade(f.flate, r, false);
    EXPECT_EQ(f.bilde, foer);
}

TEST(Utskriftsramme, AltAvTegnerIngenting)
{
    Flate f(200, 200);
    f.flate.SettTransformasjon(0, 200, 200, 200, 200, 0, 0, 0, 0, 0, 0);
    cUtskriftspynt p;
    p.maalestokk = f.flate.HentMaalestokkfaktor();
    p.rammehjorner = p.vindu = {20, 180, 180, 180, 180, 20, 20, 20};
    TegnUtskriftsramme(f.flate, p);
    EXPECT_EQ(morke(f.bilde), 0);
    p.ramme = true;
    TegnUtskriftsramme(f.flate, p);
    EXPECT_GT(morke(f.bilde), 4 * 150);
}

#include "Kartoverlegg.h"
#include "VisVariabler.h"

// The map window's overlays follow the view settings: nothing when both are
// off or when the picture is not the map window, a bar and an arrow when on.
TEST(Kartoverlegg, FolgerVisningsinnstillingene)
{
    const cVisningVariabler for_ = VisningVariabler().Hent();
    auto tegn = [](int32_t linjal, int32_t pil, int32_t visningstype) {
        VisningVariabler().Endre([&](cVisningVariabler& v) {
            v.MstkLinjal = linjal;
            v.Nordpil = pil;
        });
        QImage bilde(400, 300, QImage::Format_ARGB32_Premultiplied);
        bilde.fill(Qt::white);
        cLagOverlegg o;
        o.bilde = &bilde;
        // 400 m by 300 m, upper left first as the layers give them.
        o.hjorner = {1000, 2300, 1400, 2300, 1400, 2000, 1000, 2000};
        o.visningstype = visningstype;
        TegnKartoverlegg(o);
        return morke(bilde);
    };
    EXPECT_EQ(tegn(0, 0, LV_KARTVINDU), 0);
    EXPECT_EQ(tegn(1, 1, LV_PLOTT), 0);
    const int linjal = tegn(1, 0, LV_KARTVINDU);
    const int pil = tegn(0, 1, LV_KARTVINDU);
    EXPECT_GT(linjal, 0);
    EXPECT_GT(pil, 0);
    EXPECT_GT(tegn(1, 1, LV_KARTVINDU), std::max(linjal, pil));
    VisningVariabler().Sett(for_);
}

// An open extract in change mode 1 gets a light red frame along the map
// window's edges; the middle of the map is left alone, and a plot view gets
// no frame.
TEST(Kartoverlegg, UttrekksrammeLangsVinduetsKanter)
{
    const cVisningVariabler for_ = VisningVariabler().Hent();
    VisningVariabler().Endre([](cVisningVariabler& v) {
        v.MstkLinjal = 0;
        v.Nordpil = 0;
    });
    auto tegn = [](bool ramme, int32_t visningstype) {
        QImage bilde(400, 300, QImage::Format_ARGB32_Premultiplied);
        bilde.fill(Qt::white);
        cLagOverlegg o;
        o.bilde = &bilde;
        o.hjorner = {1000, 2300, 1400, 2300, 1400, 2000, 1000, 2000};
        o.visningstype = visningstype;
        o.uttrekksramme = ramme;
        TegnKartoverlegg(o);
        return bilde;
    };
    const QImage med = tegn(true, LV_KARTVINDU);
    for (QPoint p : {QPoint(1, 150), QPoint(398, 150), QPoint(200, 1), QPoint(200, 298)})
        EXPECT_EQ(med.pixelColor(p).rgb() & 0xFFFFFF, 0xFE8080u) << p.x() << "," << p.y();
    EXPECT_EQ(med.pixelColor(200, 150).rgb() & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(med.pixelColor(20, 150).rgb() & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(tegn(false, LV_KARTVINDU).pixelColor(1, 150).rgb() & 0xFFFFFF, 0xFFFFFFu);
    const QImage plott = tegn(true, LV_PLOTT);
    EXPECT_EQ(plott.pixelColor(1, 150).rgb() & 0xFFFFFF, 0xFFFFFFu);
    VisningVariabler().Sett(for_);
}
