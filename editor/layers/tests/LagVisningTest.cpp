// The layer administration's views: the plot views (plot area, white paper,
// the status while plotting), the pan preview with the uncovered data
// hatched, the overlays' call after composing, and the view settings handed
// to the drawing and to each layer's rules.
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <array>
#include <algorithm>
#include <future>
#include <thread>
#include <string>
#include <vector>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "LagRammeoppsett.h"
#include "LangJobb.h"
#include "PunktskyFarger.h"
#include "TR_Visningsoppsett.h"
#include "TegneTestHjelp.h"
#include "cTegneregler.h"

namespace fs = std::filesystem;

namespace {

std::string visNo(double ost, double nord)
{
    return std::to_string(static_cast<long>(nord * 100)) + " " + std::to_string(static_cast<long>(ost * 100)) + "\n";
}

// A file of lines (east1, north1, east2, north2) over the extent 0-200 m.
fs::path visLinjer(const std::string& navn, const std::vector<std::array<double, 4>>& linjer)
{
    std::string s = ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n...ENHET 0.01\n"
                    "..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 200 200\n";
    int nr = 1;
    for (const auto& l : linjer)
        s += ".KURVE " + std::to_string(nr++) + ":\n..OBJTYPE Veg\n..NØ\n" + visNo(l[0], l[1]) + visNo(l[2], l[3]);
    return SkrivFil(navn, s + ".SLUTT\n");
}

// A layer with the lines, drawn in red 1 mm wide without the command file.
LagPeker visLag(CLagAdmin& a, int32_t type, const std::string& fil, const std::vector<std::array<double, 4>>& linjer)
{
    LagPeker l = type == LT_FRAMGRUNN ? a.Framgrunn() : type == LT_BAKGRUNN ? a.Bakgrunn() : a.NyttLag(type, u"L");
    int16_t status = 0;
    LC_FILADM* f = nullptr;
    EXPECT_TRUE(l->Base().LC_OpenSos(U16(visLinjer(fil, linjer)), LC_IDX_BYGG, 0, &f, &status));
    cLagTegneoppsett o, p;
    l->HentTegneoppsett(o, p);
    o.MedKom = false;
    o.BrukFastFargeUtenKom = true;
    o.FastFargeUtenKom = 0x0000FF;
    o.StrekBredde = 1.0;
    l->SettTegneoppsettAktive(o);
    return l;
}

// Terrain (x0, y0)-(x0 + side, y0 + side) on 200 x 200 pixels, north up.
cLagTegneoppdrag visOppdrag(double x0 = 0, double y0 = 0, double side = 200)
{
    cLagTegneoppdrag o;
    o.hjorner = {x0, y0 + side, x0 + side, y0 + side, x0 + side, y0, x0, y0};
    o.bredde = o.hoyde = 200;
    return o;
}

QImage visVindu()
{
    QImage v(200, 200, QImage::Format_RGB32);
    v.fill(Qt::black);
    return v;
}

QRgb visRgb(const QImage& b, int x, int y)
{
    return b.pixel(x, y) & 0xFFFFFF;
}

int visAntall(const QImage& b, QRect r, QRgb farge)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += visRgb(b, x, y) == farge;
    return n;
}

constexpr QRgb kRod = 0xFF0000;
constexpr QRgb kBakgrunn = 0x302010; // 0x102030 as a COLORREF
constexpr QRgb kSkravur = 0xA0A060;  // 0x60A0A0 as a COLORREF

TEST(LagVisning, PlottevisningerTegnerPlotteomraadetHeltPaaHvittPapir)
{
    CLagAdmin a;
    visLag(a, LT_DATA, "plott/linje.sos", {{{150, 20, 150, 180}}});
    a.SettBakgrunnsfarge(0x102030);
    struct Tilfelle {
        const char* hva;
        int32_t visningstype;
        bool plotteomraade;
        int linjeX;  // where the line at east 150 lies
        QRgb papir;
    };
    // The map window last: its strip is drawn into a picture of its size.
    for (const Tilfelle t : {Tilfelle{"print", LV_PLOTT, true, 50, 0xFFFFFF},
                             Tilfelle{"print without a plot area", LV_PLOTT, false, 150, 0xFFFFFF},
                             Tilfelle{"picture in memory", LV_MINNE, true, 50, kBakgrunn},
                             Tilfelle{"map window", LV_KARTVINDU, true, 150, kBakgrunn}}) {
        cLagTegneoppdrag o = visOppdrag();
        o.visningstype = t.visningstype;
        if (t.plotteomraade)
            o.plotteomraade = std::array<double, 8>{100, 200, 300, 200, 300, 0, 100, 0};
        // A strip only: the plot views draw the whole picture all the same.
        o.deler.push_back({0, 0, 10, 200, 0, 0, 10, 200});
        for (LagPeker l : a.AlleLag())
            l->NullstillBilde();
        ASSERT_TRUE(a.TegnAlleLag(o)) << t.hva;
        QImage v = visVindu();
        a.OppdaterSkjerm(v);
        if (t.visningstype == LV_KARTVINDU) {
            EXPECT_EQ(visRgb(v, 150, 100), kBakgrunn) << t.hva << ": only the strip was drawn";
        } else {
            EXPECT_EQ(visRgb(v, t.linjeX, 100), kRod) << t.hva;
            EXPECT_NE(visRgb(v, 200 - t.linjeX, 100), kRod) << t.hva;
        }
        EXPECT_EQ(visRgb(v, 120, 30), t.papir) << t.hva;
    }
}

TEST(LagVisning, StatusUnderPlotting)
{
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inn(opptak);
    CLagAdmin a;
    a.LagStandardlag();
    visLag(a, LT_FRAMGRUNN, "plott/fram.sos", {{{10, 10, 190, 190}}});
    visLag(a, LT_BAKGRUNN, "plott/bak.sos", {{{10, 190, 190, 10}}});
    InitLangJobb(0, 0, nullptr, nullptr);
    const auto iJobb = [&](int32_t type) {
        std::promise<void> ferdig;
        StartLangJobb(u"Plotting", type, kIngenVindu, [&] {
            a.TegnAlleLag(visOppdrag());
            ferdig.set_value();
        }, 0);
        ferdig.get_future().wait();
        // The worker has let go of the job when the next one may start.
        while (LJ_JobbKjorer())
            std::this_thread::yield();
    };
    const auto har = [&](std::u16string_view linje) {
        const auto s = opptak.Status();
        return std::find(s.begin(), s.end(), linje) != s.end();
    };
    a.TegnAlleLag(visOppdrag());
    iJobb(LJ_TEGNING);
    EXPECT_FALSE(har(u"info Framgrunn, linjer og punkt")) << "only while plotting";
    iJobb(LJ_PLOTT);
    AvsluttLangJobb();
    EXPECT_TRUE(har(u"info Framgrunn, linjer og punkt"));
    EXPECT_TRUE(har(u"info Bakgrunn, linjer og punkt"));
}

TEST(LagVisning, PanoreringSkraverDetAvdekkedeDataomraadet)
{
    CLagAdmin a;
    EXPECT_TRUE(a.Panoreringsbilde(10, 10).isNull()) << "no data";
    visLag(a, LT_DATA, "pan/linjer.sos", {{{0, 50, 200, 50}}, {{50, 0, 50, 200}}});
    a.SettBakgrunnsfarge(0x102030);
    // The window shows 0-100 m of the data's 0-200 m, at 0.5 m a pixel.
    ASSERT_TRUE(a.TegnAlleLag(visOppdrag(0, 0, 100)));
    QImage foer = visVindu();
    a.OppdaterSkjerm(foer);
    EXPECT_TRUE(a.Panoreringsbilde(10, 10).isNull() == false);

    struct Tilfelle {
        const char* hva;
        int dx, dy;
        QRect skravert, bakgrunn; // in the uncovered strips
    };
    // Right and down: the data lies to the north and east, so only the top
    // strip shows data (hatched); the left strip lies west of the data.
    // Left and up: the right strip shows data, the bottom strip none.
    for (const Tilfelle t : {Tilfelle{"right and down", 50, 30, QRect(60, 0, 130, 25), QRect(0, 40, 45, 150)},
                             Tilfelle{"left and up", -50, -30, QRect(155, 0, 45, 160), QRect(0, 175, 140, 25)}}) {
        const QImage b = a.Panoreringsbilde(t.dx, t.dy);
        ASSERT_FALSE(b.isNull()) << t.hva;
        b.save(QString::fromStdString((TestMappe() / (std::string("pan-") + t.hva + ".png")).string()));
        EXPECT_GT(visAntall(b, t.skravert, kSkravur), t.skravert.width() * t.skravert.height() / 20) << t.hva;
        EXPECT_EQ(visAntall(b, t.bakgrunn, kBakgrunn), t.bakgrunn.width() * t.bakgrunn.height()) << t.hva;
        // The kept picture itself, moved.
        for (auto [x, y] : {std::pair{100, 100}, std::pair{100, 50}, std::pair{70, 120}})
            EXPECT_EQ(visRgb(b, x + t.dx, y + t.dy), visRgb(foer, x, y)) << t.hva << " at " << x << "," << y;
    }
    // The shift is back to zero: the layers compose as before.
    QImage etter = visVindu();
    a.OppdaterSkjerm(etter);
    EXPECT_EQ(etter, foer);
}

TEST(LagVisning, OverleggEtterSammensetningIModus1)
{
    CLagAdmin a;
    std::vector<cLagOverlegg> kall;
    SettLagOverleggTegner([&](const cLagOverlegg& o) {
        kall.push_back(o);
        o.bilde->setPixel(5, 5, qRgb(0, 255, 0));
    });
    QImage v = visVindu();
    a.OppdaterSkjerm(v, {}, 1);
    EXPECT_TRUE(kall.empty()) << "no data: the background only";
    visLag(a, LT_DATA, "overlegg/linje.sos", {{{150, 20, 150, 180}}});
    const cLagTegneoppdrag o = visOppdrag(0, 0, 200);
    ASSERT_TRUE(a.TegnAlleLag(o));
    a.OppdaterSkjerm(v);
    EXPECT_TRUE(kall.empty()) << "modus 0";
    a.OppdaterSkjerm(v, [] { return true; }, 1);
    EXPECT_TRUE(kall.empty()) << "aborted";
    a.Panoreringsbilde(20, 0);
    EXPECT_TRUE(kall.empty()) << "while the picture is moved";
    a.OppdaterSkjerm(v, {}, 1);
    ASSERT_EQ(kall.size(), 1u);
    EXPECT_EQ(kall[0].hjorner, o.hjorner);
    EXPECT_EQ(kall[0].visningstype, LV_KARTVINDU);
    EXPECT_EQ(visRgb(v, 5, 5), 0x00FF00u) << "drawn over the composed picture";
    SettLagOverleggTegner({});
    a.OppdaterSkjerm(v, {}, 1);
    EXPECT_EQ(kall.size(), 1u) << "none: no overlays";
}

// The extract frame is asked only while an extract is open and the
// foreground base is in change mode 1.
TEST(LagVisning, UttrekksrammeNarUttrekkErAapentIModus1)
{
    CLagAdmin a;
    std::vector<bool> ramme;
    SettLagOverleggTegner([&](const cLagOverlegg& o) { ramme.push_back(o.uttrekksramme); });
    a.LagStandardlag();
    LagPeker fram = visLag(a, LT_FRAMGRUNN, "overlegg/uttrekk.sos", {{{10, 10, 190, 190}}});
    ASSERT_TRUE(a.TegnAlleLag(visOppdrag()));
    QImage v = visVindu();
    struct Tilfelle {
        bool uttrekk;
        int16_t modus;
        bool forventet;
    };
    for (const Tilfelle t : {Tilfelle{false, 1, false}, Tilfelle{true, 0, false}, Tilfelle{true, 1, true},
                             Tilfelle{true, 2, false}}) {
        a.SettGavloUttrekk(t.uttrekk);
        fram->Base().LC_SetGavloModus(t.modus);
        ramme.clear();
        a.OppdaterSkjerm(v, {}, 1);
        ASSERT_EQ(ramme.size(), 1u);
        EXPECT_EQ(ramme[0], t.forventet) << t.uttrekk << " " << t.modus;
    }
    fram->Base().LC_SetGavloModus(0);
    SettLagOverleggTegner({});
}

TEST(LagVisning, VisningsoppsettTilTegningenOgLagenesRegler)
{
    const TR_Visningsoppsett forrige = TR_HentVisningsoppsett();
    const cLagRammeoppsett forrigeRammer = HentLagRammeoppsett();
    CLagAdmin a;
    const LagPeker data = visLag(a, LT_DATA, "oppsett/linje.sos", {{{150, 20, 150, 180}}});
    const LagPeker wmts = a.NyttLag(LT_WMTS, u"Flyfoto");
    TR_Visningsoppsett kilde;
    kilde.RasterTransparens = 0x2000000;
    kilde.RasterResampling = 2;
    kilde.Punktsky.grense = {11, 22, 33};
    kilde.PunktskyRammer.mstkA = 4444;
    kilde.RasterEtikett = u"..BILDE";
    int hentet = 0;
    a.SettVisningsoppsettKilde([&] {
        ++hentet;
        return kilde;
    });
    ASSERT_TRUE(a.TegnAlleLag(visOppdrag()));
    EXPECT_EQ(hentet, 1) << "once before the drawing";
    EXPECT_EQ(HentPunktskyTegning().grense[1], 22);
    EXPECT_EQ(HentLagRammeoppsett().punktsky.mstkA, 4444);
    EXPECT_EQ(HentLagRammeoppsett().rasterAttributt, u"..BILDE");
    const auto d = data->Regler();
    EXPECT_EQ(d->Lagtype, LT_DATA);
    EXPECT_EQ(d->RasterTransparens, 0x2000000u);
    EXPECT_EQ(d->RasterResampling, 2);
    EXPECT_EQ(wmts->Regler()->Lagtype, LT_WMTS);
    // A change handed over at once, and new rules of the layer take it and
    // the layer's kind and leave-out colour.
    kilde.RasterTransparens = 0x2FFFFFF;
    data->SettBildeTransparens(0x2000000);
    a.OppdaterVisningsoppsett();
    EXPECT_EQ(hentet, 2);
    EXPECT_EQ(TR_HentVisningsoppsett().RasterTransparens, 0x2FFFFFFu);
    {
        BoksOpptak bokser;
        data->ByttKommandofil(U16(SkrivFil("oppsett/en.kom", ".GRUPPE-UTVALG A\n..VELG ..OBJTYPE = Veg\n")));
    }
    EXPECT_NE(data->Regler(), d);
    EXPECT_EQ(data->Regler()->Lagtype, LT_DATA);
    EXPECT_EQ(data->Regler()->RasterTransparens, 0x2FFFFFFu);
    EXPECT_EQ(data->Regler()->RutenettTransparens, 0x2000000u);
    EXPECT_TRUE(data->ByttKommandofil(u""));
    EXPECT_EQ(data->Regler()->Lagtype, LT_DATA);
    TR_SettVisningsoppsett(forrige);
    SettLagRammeoppsett(forrigeRammer);
}

} // namespace
