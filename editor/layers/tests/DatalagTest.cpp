// The layers drawing into their pictures and the composing: opacity and
// order, the grid (lines, crosses, the 200-line limit, offsets), the
// selection passes of the foreground layer, the command file read again when
// it changes, point clouds by their scale band and the outlines of point-cloud
// files and raster references over the groups, the work folder, and a layer
// deleted or changed while it draws.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>

#include "AppVerktoy.h"
#include "CLagAdmin.h"
#include "CTirbo.h"
#include "CZozoObjDef.h"
#include "LC_Typer.h"
#include "LC_Utvalg.h"
#include "LagRammeoppsett.h"
#include "PunktskyFarger.h"
#include "TegneTestBilde.h"
#include "TegneTestHjelp.h"
#include "TegnGruppePaaSkjerm.h"
#include "GH_Tegner.h"
#include "Surface.h"
#include "UT_Sti.h"
#include "cDeltTegning.h"
#include "cLaanSkjermDC.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

namespace fs = std::filesystem;

namespace {

std::string no(double ost, double nord)
{
    return std::to_string(static_cast<long>(nord * 100)) + " " + std::to_string(static_cast<long>(ost * 100)) + "\n";
}

std::string hode()
{
    return ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n...ENHET 0.01\n"
           "..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 200 200\n";
}

// A file of lines (east1, north1) - (east2, north2), numbered from 1.
fs::path linjefil(const std::string& navn, const std::vector<std::array<double, 4>>& linjer)
{
    std::string s = hode();
    int nr = 1;
    for (const auto& l : linjer)
        s += ".KURVE " + std::to_string(nr++) + ":\n..OBJTYPE Veg\n..NØ\n" + no(l[0], l[1]) + no(l[2], l[3]);
    return SkrivFil(navn, s + ".SLUTT\n");
}

void aapne(cDatalag& lag, const fs::path& sos)
{
    int16_t status = 0;
    LC_FILADM* fil = nullptr;
    ASSERT_TRUE(lag.Base().LC_OpenSos(U16(sos), LC_IDX_BYGG, 0, &fil, &status));
}

// Terrain 0-200 m on 200 x 200 pixels (north up).
cLagTegneoppdrag oppdrag(double storrelse = 200, int piksler = 200)
{
    cLagTegneoppdrag o;
    o.hjorner = {0, storrelse, storrelse, storrelse, storrelse, 0, 0, 0};
    o.bredde = o.hoyde = piksler;
    return o;
}

// Without the command file, in one fixed colour (COLORREF) and 1 mm wide.
void fastFarge(cDatalag& lag, uint32_t farge)
{
    cLagTegneoppsett a, p;
    lag.HentTegneoppsett(a, p);
    a.MedKom = false;
    a.BrukFastFargeUtenKom = true;
    a.FastFargeUtenKom = farge;
    a.StrekBredde = 1.0;
    lag.SettTegneoppsettAktive(a);
}

QRgb rgb(const QImage& b, int x, int y)
{
    return b.pixel(x, y) & 0xFFFFFF;
}

int alfa(const QImage& b, int x, int y)
{
    return qAlpha(b.pixel(x, y));
}

// Something drawn within one pixel of (x, y).
bool tegnetVed(const QImage& b, int x, int y)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (x + dx >= 0 && y + dy >= 0 && x + dx < b.width() && y + dy < b.height() && alfa(b, x + dx, y + dy) > 0)
                return true;
    return false;
}

QImage hvitt()
{
    QImage v(200, 200, QImage::Format_RGB32);
    v.fill(Qt::black);
    return v;
}

TEST(Datalag, SammensetningEtterRekkefolgeOgSynlighet)
{
    CLagAdmin a;
    const LagPeker topp = a.NyttLag(LT_DATA, u"Topp");
    const LagPeker bunn = a.NyttLag(LT_DATA, u"Bunn");
    aapne(*topp, linjefil("sam/topp.sos", {{{20, 100, 180, 100}}}));
    aapne(*bunn, linjefil("sam/bunn.sos", {{{100, 20, 100, 180}}}));
    fastFarge(*topp, 0x0000FF); // red
    fastFarge(*bunn, 0xFF0000); // blue
    bunn->SettSynlighet(128);
    ASSERT_TRUE(a.TegnAlleLag(oppdrag()));
    QImage v = hvitt();
    a.OppdaterSkjerm(v);
    v.save(QString::fromStdString((TestMappe() / "sammensatt.png").string()));
    EXPECT_EQ(rgb(v, 50, 100), 0xFF0000u) << "the top layer at full opacity";
    EXPECT_EQ(rgb(v, 100, 100), 0xFF0000u) << "the first layer lies on top";
    const QRgb halv = v.pixel(100, 50);
    EXPECT_NEAR(qBlue(halv), 255, 2);
    EXPECT_NEAR(qRed(halv), 127, 3) << "blue at 128 over white";
    EXPECT_EQ(rgb(v, 30, 30), 0xFFFFFFu);

    // A grid on top of both.
    const LagPeker g = a.NyttLag(LT_RUTENETT, u"Nytt rutenett");
    cRutenettDef r;
    r.AvstandOst = r.AvstandNord = r.LengdeOst = r.LengdeNord = 50;
    r.Farge = 0x00FF00;
    r.StrekBredde = 0.5;
    g->SettRutenett(r);
    ASSERT_TRUE(a.TegnAlleLag(oppdrag()));
    a.OppdaterSkjerm(v);
    EXPECT_EQ(rgb(v, 50, 100), 0x00FF00u) << "the grid over the top layer";
    EXPECT_EQ(rgb(v, 30, 30), 0xFFFFFFu);
}

// A new web layer lies above the web layers already there and under the
// data, so that a WFS layer added over an opaque WMTS is seen.
TEST(Datalag, NyttWeblagOverDeAndreWeblagene)
{
    CLagAdmin a;
    a.LagStandardlag();
    a.NyttLag(LT_WMTS, u"Flyfoto");
    a.NyttLag(LT_DATA, u"Data");
    a.NyttLag(LT_WFS, u"Veger");
    a.NyttLag(LT_WMS, u"Kart");
    a.NyttLag(LT_RUTENETT, u"Rutenett");
    std::vector<std::u16string> navn;
    for (const LagPeker& l : a.AlleLag())
        navn.push_back(l->Navn());
    const std::vector<std::u16string> ventet = {u"Rutenett", u"Datalag-1", u"Datalag-2", u"Kart", u"Veger",
                                                u"Flyfoto", u"Data"};
    EXPECT_EQ(navn, ventet);
}

TEST(Datalag, UtenDatafilBareBakgrunn)
{
    CLagAdmin a;
    a.LagStandardlag();
    a.NyttLag(LT_RUTENETT, u"Nytt rutenett");
    a.SettBakgrunnsfarge(0x102030);
    ASSERT_TRUE(a.TegnAlleLag(oppdrag()));
    QImage v = hvitt();
    a.OppdaterSkjerm(v);
    for (int x : {0, 50, 100, 199})
        EXPECT_EQ(rgb(v, x, x), 0x302010u);
}

TEST(Datalag, Rutenett)
{
    struct Tilfelle {
        const char* hva;
        double omraade;     // terrain edge (m) on 200 pixels
        double avstandOst, avstandNord, lengdeOst, lengdeNord, offsetOst;
        std::vector<std::pair<int, int>> tegnet, tomt;
    };
    const Tilfelle tilfeller[] = {
        {"linjer", 200, 50, 50, 50, 50, 0, {{50, 10}, {10, 50}, {150, 173}}, {{25, 25}, {75, 130}}},
        {"kryss", 200, 50, 50, 10, 10, 0, {{50, 50}, {46, 50}, {50, 54}}, {{50, 70}, {70, 50}}},
        {"200 linjer tegnes ikke", 200, 1, 1, 1, 1, 0, {}, {{50, 50}, {100, 100}}},
        {"199 linjer tegnes", 200, 1.01, 200, 1.01, 200, 0, {{101, 30}}, {}},
        {"800 m østlig forskyvning", 4000, 1600, 1200, 1600, 1200, 800, {{40, 10}, {120, 10}}, {{80, 10}, {0, 70}}},
        {"avstand 0", 200, 0, 50, 0, 50, 0, {}, {{0, 50}, {100, 150}}},
    };
    for (const auto& t : tilfeller) {
        cDatalag g(LT_RUTENETT, u"R");
        cRutenettDef r;
        r.AvstandOst = t.avstandOst, r.AvstandNord = t.avstandNord;
        r.LengdeOst = t.lengdeOst, r.LengdeNord = t.lengdeNord;
        r.OffsetOst = t.offsetOst;
        r.StrekBredde = 0.3;
        g.SettRutenett(r);
        ASSERT_TRUE(g.Tegn(oppdrag(t.omraade))) << t.hva;
        const QImage b = g.Bilde();
        b.save(QString::fromStdString((TestMappe() / (std::string("rutenett-") + t.hva + ".png")).string()));
        for (auto [x, y] : t.tegnet)
            EXPECT_TRUE(tegnetVed(b, x, y)) << t.hva << " at " << x << "," << y;
        for (auto [x, y] : t.tomt)
            EXPECT_FALSE(tegnetVed(b, x, y)) << t.hva << " at " << x << "," << y;
    }
}

TEST(Datalag, RutenettAvSlaattTegnerIkke)
{
    cDatalag g(LT_RUTENETT, u"R");
    cLagTegneoppsett a, p;
    g.HentTegneoppsett(a, p);
    a.TegnData = false;
    g.SettTegneoppsettAktive(a);
    EXPECT_FALSE(g.SkalTegnes());
}

// The foreground layer with a selection in force: the inactive set-up off
// shows only the selected group; on, the others in its own colour.
TEST(Datalag, UtvalgAktiveOgPassive)
{
    CLagAdmin adm;
    adm.LagStandardlag();
    cDatalag& f = *adm.Framgrunn();
    aapne(f, linjefil("utvalg/data.sos", {{{20, 140, 180, 140}}, {{20, 60, 180, 60}}}));
    // Group 2 (north 60, pixel row 140) is selected.
    LC_BGR bgr;
    f.Base().LC_InitNextBgr(&bgr);
    int nr = 0;
    while (f.Base().LC_NextBgr(&bgr, false)) {
        if (f.Base().LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) == L_HODE)
            continue;
        if (++nr == 2)
            f.Base().LC_SetBt(&bgr, 1);
    }
    cLagTegneoppsett a, p;
    f.HentTegneoppsett(a, p);
    a.StrekBredde = p.StrekBredde = 1.0;
    a.FastFargeUtenKom = 0x0000FF;
    p.FastFargeUtenKom = 0x00FF00;
    p.TegnData = false;
    f.SettTegneoppsettAktive(a);
    f.SettTegneoppsettPassive(p);

    struct Tilfelle {
        bool utvalg;
        bool passiv;
        QRgb rad60, rad140; // colour of row 60 (group 1) and 140 (group 2), 0 for nothing
    } tilfeller[] = {
        {false, false, 0x0000FF, 0x0000FF}, // no selection: every group by the active set-up
        {true, false, 0, 0x0000FF},         // only the selected group
        {true, true, 0x00FF00, 0x0000FF},   // the others by the inactive set-up
    };
    for (const auto& t : tilfeller) {
        p.TegnData = t.passiv;
        f.SettTegneoppsettPassive(p);
        cLagTegneoppdrag o = oppdrag();
        o.utvalgAktivt = t.utvalg;
        ASSERT_TRUE(f.Tegn(o));
        const QImage b = f.Bilde();
        const auto farge = [&](int y) -> QRgb {
            return alfa(b, 100, y) == 0 ? 0u : (qRgb(qRed(b.pixel(100, y)), qGreen(b.pixel(100, y)), qBlue(b.pixel(100, y))) & 0xFFFFFF);
        };
        // COLORREF 0x0000FF is red, 0x00FF00 green.
        const auto qt = [](QRgb c) -> QRgb { return c == 0 ? 0u : qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF) & 0xFFFFFF; };
        EXPECT_EQ(farge(60), qt(t.rad60)) << t.utvalg << t.passiv;
        EXPECT_EQ(farge(140), qt(t.rad140)) << t.utvalg << t.passiv;
    }
}

const char* kRegler = ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Veg\n"
                      ".DEF-TEGNEREGEL Veg\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n...STREK-BREDDE 1\n";

// Opaque pixels of the colour (RGB) in the layer's picture; with "annen",
// of any other colour than the two given.
int antallFarget(const QImage& b, QRgb farge, bool annen = false, QRgb farge2 = 0)
{
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            if (alfa(b, x, y) != 255)
                continue;
            const QRgb c = rgb(b, x, y);
            n += annen ? c != farge && c != farge2 : c == farge;
        }
    return n;
}

// The colour within one pixel of (x, y).
bool fargeVed(const QImage& b, int x, int y, QRgb farge)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (alfa(b, x + dx, y + dy) == 255 && rgb(b, x + dx, y + dy) == farge)
                return true;
    return false;
}

TEST(Datalag, PunktskyEtterMaalestokksbaandOgRammerOverGruppene)
{
    // Terrain 0-100 m on 100 pixels: scale 1:3780, the second band.
    const cLagTegneoppdrag o = oppdrag(100, 100);
    const PunktskyTegning forrigeSky = HentPunktskyTegning();
    const cLagRammeoppsett forrigeRammer = HentLagRammeoppsett();
    cDatalag l(LT_DATA, u"Sky");
    int16_t status = 0;
    LC_FILADM* fil = nullptr;
    ASSERT_EQ(l.Base().LC_OpenLas(U16(LagGitterLas(0, 0, "lagsky.las")), LC_IDX_BYGG, 0, &fil, &status, 0), 1);
    LC_FILADM* rfil = nullptr;
    ASSERT_TRUE(l.Base().LC_OpenSos(U16(SkrivFil("rammer/raster.sos", hode() + ".RASTER 1:\n..OBJTYPE Bilde\n..NØ\n" +
                                                                        no(20, 20) + no(80, 80) + ".SLUTT\n")),
                                    LC_IDX_BYGG, 0, &rfil, &status));
    fastFarge(l, 0x00FF00);

    struct Tilfelle {
        const char* hva;
        bool bandet;     // the point-cloud set-up draws the band of the scale
        bool rammer;     // the outlines are switched on
        bool punkter;    // points expected
    };
    for (const Tilfelle t : {Tilfelle{"all", true, true, true}, Tilfelle{"band off", false, true, false},
                             Tilfelle{"no outlines", true, false, true}}) {
        PunktskyTegning p;
        p.baand[1].tegn = t.bandet;
        SettPunktskyTegning(p);
        cLagRammeoppsett r;
        r.punktsky.ramme = r.raster.ramme = t.rammer;
        r.punktsky.fyll = r.raster.fyll = r.punktsky.etikett = r.raster.etikett = false;
        r.punktsky.rammeFarge = 0x0000FF; // red
        r.raster.rammeFarge = 0xFF0000;   // blue
        SettLagRammeoppsett(r);
        ASSERT_TRUE(l.Tegn(o)) << t.hva;
        const QImage b = l.Bilde();
        EXPECT_EQ(antallFarget(b, 0xFF0000, true, 0x0000FF) > 0, t.punkter) << t.hva;
        EXPECT_EQ(antallFarget(b, 0xFF0000) > 0, t.rammer) << t.hva << ": the point-cloud file's outline";
        EXPECT_EQ(antallFarget(b, 0x0000FF) > 0, t.rammer) << t.hva << ": the raster reference's outline";
        if (t.rammer) {
            // The raster outline is the rectangle of its two points, over
            // the groups.
            EXPECT_TRUE(fargeVed(b, 50, 80, 0x0000FF)) << t.hva;
            EXPECT_TRUE(fargeVed(b, 20, 50, 0x0000FF)) << t.hva;
        }
    }
    SettPunktskyTegning(forrigeSky);
    SettLagRammeoppsett(forrigeRammer);
}

TEST(Datalag, ArbeidsmappeFriOgInnenforTempmappen)
{
    const fs::path temp = UT_TilPath(HentTempKatalog());
    const std::string stamme = "lagmappe" + std::to_string(getpid());
    const std::u16string s16 = U16(stamme);
    std::ofstream(temp / (stamme + "-2")) << "a file takes the name";
    cDatalag l(LT_WMS, u"Web");
    EXPECT_TRUE(l.Arbeidsmappe().empty());
    struct Tilfelle {
        std::u16string navn;
        std::string forventet; // in the temporary folder
    };
    for (const Tilfelle& t : {Tilfelle{s16, stamme}, Tilfelle{s16, stamme + "-1"}, Tilfelle{s16, stamme + "-3"},
                              Tilfelle{u"../" + s16, ".._" + stamme}, Tilfelle{s16 + u"/..", stamme + "_.."}}) {
        l.LagArbeidsmappe(t.navn);
        EXPECT_EQ(l.Arbeidsmappe(), U16(temp / t.forventet / "")) << t.forventet;
        EXPECT_TRUE(fs::is_directory(temp / t.forventet)) << t.forventet;
    }
    for (const fs::path& p : {temp / stamme, temp / (stamme + "-1"), temp / (stamme + "-2"), temp / (stamme + "-3"),
                              temp / (".._" + stamme), temp / (stamme + "_..")})
        fs::remove(p);
}

void skrivOgFlyttTid(const fs::path& sti, const std::string& innhold, int sekunder)
{
    std::ofstream(sti, std::ios::binary | std::ios::trunc) << innhold;
    fs::last_write_time(sti, fs::file_time_type::clock::now() + std::chrono::seconds(sekunder));
}

TEST(Datalag, KommandofilLesesNaarDenEndres)
{
    BoksOpptak bokser;
    cDatalag l(LT_DATA, u"L");
    const fs::path kom = SkrivFil("komfil/regler.kom", kRegler);
    ASSERT_TRUE(l.ByttKommandofil(U16(kom)));
    EXPECT_EQ(l.AntallLesinger(), 1);
    const auto foer = l.Regler();
    ASSERT_NE(foer->HentUtvalgBlokk(), nullptr);

    // Unchanged: not read.
    EXPECT_TRUE(l.SjekkKomfilEndret());
    EXPECT_TRUE(l.SjekkKomfilEndret());
    EXPECT_EQ(l.AntallLesinger(), 1);
    // Touched: read once.
    skrivOgFlyttTid(kom, kRegler, 5);
    EXPECT_TRUE(l.SjekkKomfilEndret());
    EXPECT_TRUE(l.SjekkKomfilEndret());
    EXPECT_EQ(l.AntallLesinger(), 2);
    const auto etter = l.Regler();
    EXPECT_NE(etter, foer);
    // Deleted: the old rules stay.
    fs::remove(kom);
    EXPECT_TRUE(l.SjekkKomfilEndret());
    EXPECT_EQ(l.AntallLesinger(), 2);
    EXPECT_EQ(l.Regler(), etter);
    EXPECT_NE(l.Regler()->HentUtvalgBlokk(), nullptr);

    // A faulty file: one set of messages for each change, not one a drawing.
    const std::string feil = ".GRUPPE-UTVALG A\n..VELG ..OBJTYPE = Bygning\n..BRUK-REGEL Udefinert\n";
    skrivOgFlyttTid(kom, feil, 10);
    const size_t start = bokser.bokser.size();
    EXPECT_FALSE(l.SjekkKomfilEndret());
    const size_t enGang = bokser.bokser.size() - start;
    EXPECT_GE(enGang, 1u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(l.SjekkKomfilEndret());
    EXPECT_EQ(bokser.bokser.size() - start, enGang);
    EXPECT_EQ(l.Komfil(), U16(kom));
    skrivOgFlyttTid(kom, feil + "!\n", 15);
    EXPECT_FALSE(l.SjekkKomfilEndret());
    EXPECT_EQ(bokser.bokser.size() - start, 2 * enGang);

    // An empty path drops the rules and the with-command-file choice.
    EXPECT_TRUE(l.ByttKommandofil(u""));
    EXPECT_TRUE(l.Komfil().empty());
    cLagTegneoppsett a, p;
    l.HentTegneoppsett(a, p);
    EXPECT_FALSE(a.MedKom);
    EXPECT_TRUE(l.ByttKommandofil(u"")) << "nothing to drop";
}

TEST(Datalag, TegnerEtterKommandofil)
{
    cDatalag l(LT_DATA, u"L");
    aapne(l, linjefil("medkom/data.sos", {{{20, 100, 180, 100}}}));
    ASSERT_TRUE(l.ByttKommandofil(U16(SkrivFil("medkom/regler.kom", kRegler))));
    cLagTegneoppsett a, p;
    l.HentTegneoppsett(a, p);
    a.MedKom = true;
    l.SettTegneoppsettAktive(a);
    ASSERT_TRUE(l.Tegn(oppdrag()));
    EXPECT_EQ(l.Bilde().pixel(100, 100), qRgb(255, 0, 0));
}

// A big base that takes its time to draw.
fs::path storBase(int antall)
{
    std::string s = hode();
    for (int i = 1; i <= antall; ++i) {
        const double n = 1 + (i % 197);
        s += ".KURVE " + std::to_string(i) + ":\n..OBJTYPE Veg\n..NØ\n";
        for (int k = 0; k < 20; ++k)
            s += no(1 + k * 9.5, n + (k % 2));
    }
    return SkrivFil("stor/data.sos", s + ".SLUTT\n");
}

// Starts a drawing on a thread and returns once it has begun.
struct Tegning {
    explicit Tegning(LagPeker l) : lag(std::move(l))
    {
        cLagTegneoppdrag o = oppdrag();
        o.avbrutt = [this] {
            startet = true;
            return false;
        };
        traad = std::thread([this, o] { ferdig = lag->Tegn(o) ? 1 : 0; });
        while (!startet)
            std::this_thread::yield();
    }
    ~Tegning()
    {
        if (traad.joinable())
            traad.join();
    }
    LagPeker lag;
    std::atomic<bool> startet{false};
    std::atomic<int> ferdig{-1};
    std::thread traad;
};

TEST(Datalag, SlettesMensDetTegner)
{
    const fs::path sos = storBase(8000);
    CLagAdmin a;
    a.LagStandardlag();
    LagPeker l = a.NyttLag(LT_DATA, u"Stor");
    aapne(*l, sos);
    const cDatalag* peker = l.get();
    Tegning t(std::move(l));
    EXPECT_TRUE(a.SlettLag(peker));
    t.traad.join();
    EXPECT_EQ(t.ferdig.load(), 0) << "the drawing was stopped";
    EXPECT_EQ(a.AntallLag(), 2u);
    EXPECT_EQ(t.lag->Navn(), u"Stor");
}

TEST(Datalag, OppsettLagresMensDetTegner)
{
    const fs::path sos = storBase(8000);
    auto l = std::make_shared<cDatalag>(LT_DATA, u"Stor");
    aapne(*l, sos);
    Tegning t(l);
    cLagTegneoppsett a, p;
    l->HentTegneoppsett(a, p);
    a.FastFargeUtenKom = 0x123456;
    l->SettTegneoppsettAktive(a);
    l->SettRefMaalestokk(1000);
    EXPECT_TRUE(l->ByttKommandofil(U16(SkrivFil("stor/regler.kom", kRegler))));
    t.traad.join();
    EXPECT_EQ(t.ferdig.load(), 0);
    cLagTegneoppsett a2, p2;
    l->HentTegneoppsett(a2, p2);
    EXPECT_EQ(a2.FastFargeUtenKom, 0x123456u);
    EXPECT_EQ(l->RefMaalestokk(), 1000);
}

} // namespace

namespace {

// Terrain east e0 ... e0 + 150, north 0 ... 200 on 150 x 200 pixels.
cLagTegneoppdrag smaltOppdrag(double e0)
{
    cLagTegneoppdrag o;
    o.hjorner = {e0, 200, e0 + 150, 200, e0 + 150, 0, e0, 0};
    o.bredde = 150;
    o.hoyde = 200;
    return o;
}

} // namespace

TEST(Datalag, PanTegnerBareDeAvdekkedeStripene)
{
    CLagAdmin a;
    const LagPeker l = a.NyttLag(LT_DATA, u"L");
    aapne(*l, linjefil("pan/linjer.sos", {{{100, 20, 100, 180}}, {{170, 20, 170, 180}}}));
    fastFarge(*l, 0x0000FF);
    ASSERT_TRUE(a.TegnAlleLag(smaltOppdrag(0)));
    ASSERT_TRUE(tegnetVed(l->Bilde(), 100, 100));
    ASSERT_FALSE(tegnetVed(l->Bilde(), 140, 100));

    // The window moves 30 m east: the picture 30 pixels left, the strip at
    // the right edge drawn anew.
    cLagTegneoppdrag pan = smaltOppdrag(30);
    pan.deler.push_back({120, 0, 30, 200, 150, 0, 180, 200});
    a.ForskyvLagBilder(-30, 0);
    ASSERT_TRUE(a.TegnAlleLag(pan));
    const QImage delvis = l->Bilde().convertToFormat(QImage::Format_ARGB32);
    ASSERT_TRUE(a.TegnAlleLag(smaltOppdrag(30)));
    const QImage helt = l->Bilde().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(delvis.size(), helt.size());
    EXPECT_TRUE(tegnetVed(helt, 70, 100));
    EXPECT_TRUE(tegnetVed(helt, 140, 100));
    EXPECT_EQ(delvis, helt) << "the moved picture and its strip are the window drawn whole";

    // Only the strip is drawn: what lies outside it stays as it was.
    l->NullstillBilde();
    ASSERT_TRUE(a.TegnAlleLag(pan));
    EXPECT_TRUE(tegnetVed(l->Bilde(), 140, 100));
    EXPECT_FALSE(tegnetVed(l->Bilde(), 70, 100));

    // A picture of another size: the whole window.
    l->TilpassBilde(100, 100, 1.0);
    ASSERT_TRUE(a.TegnAlleLag(pan));
    EXPECT_TRUE(tegnetVed(l->Bilde(), 70, 100));
}

TEST(Datalag, TilpassLagBilderBeholderInnholdet)
{
    CLagAdmin a;
    const LagPeker l = a.NyttLag(LT_DATA, u"L");
    aapne(*l, linjefil("tilpass/linje.sos", {{{100, 20, 100, 180}}}));
    fastFarge(*l, 0x0000FF);
    ASSERT_TRUE(a.TegnAlleLag(smaltOppdrag(0)));
    a.TilpassLagBilder(200, 250, 1.0);
    const QImage b = l->Bilde();
    EXPECT_EQ(b.size(), QSize(200, 250));
    EXPECT_TRUE(tegnetVed(b, 100, 100));
    EXPECT_EQ(alfa(b, 175, 100), 0);
    EXPECT_EQ(alfa(b, 100, 230), 0);
    a.ForskyvLagBilder(10, -20);
    EXPECT_TRUE(tegnetVed(l->Bilde(), 110, 80));
    EXPECT_FALSE(tegnetVed(l->Bilde(), 100, 100));
}

TEST(Datalag, ForhandsvisningStrekkerLagbildeneEtterZoom)
{
    // The window surface shows terrain 0-200 m on 200 x 200 pixels; a zoom
    // in about the centre to 50-150 m. Each layer's picture follows the
    // window's stretch (a line at east 100 and one at 120 come to 100 and
    // 140), and the flags are taken: the next drawing stretches nothing.
    CLagAdmin a;
    const LagPeker l = a.NyttLag(LT_DATA, u"L");
    aapne(*l, linjefil("strekk/linjer.sos", {{{100, 20, 100, 180}}, {{120, 20, 120, 180}}}));
    fastFarge(*l, 0x0000FF);
    ASSERT_TRUE(a.TegnAlleLag(oppdrag()));
    ASSERT_TRUE(tegnetVed(l->Bilde(), 120, 100));
    QImage vindu(200, 200, QImage::Format_ARGB32_Premultiplied);
    vindu.fill(Qt::white);
    auto dc = std::make_unique<plat::qt::Surface>(vindu);
    cTegneflate flate;
    flate.Opprett(dc.get(), plat::qt::Rect{0, 0, 200, 200}, kFlateGittOpplosning, 3780.0, nullptr);
    flate.SettTransformasjon(0, 200, 200, 200, 200, 0, 0, 0, 3780.0, 5, 1);
    a.SettSkjermflate(&flate);
    EXPECT_FALSE(a.StrekkLagBilder()) << "no zoom told it to";
    flate.HuskForrigeVindu(1, 0);
    flate.SettTransformasjon(50, 150, 150, 150, 150, 50, 50, 50, 3780.0 / 2, 5, 1);
    EXPECT_TRUE(a.StrekkLagBilder());
    const QImage b = l->Bilde();
    EXPECT_EQ(b.size(), QSize(200, 200));
    EXPECT_TRUE(tegnetVed(b, 100, 100));
    EXPECT_TRUE(tegnetVed(b, 140, 100));
    EXPECT_FALSE(tegnetVed(b, 120, 100));
    char gjenbruk = 1, behold = 1;
    flate.HentGjenbruksflagg(&gjenbruk, &behold);
    EXPECT_EQ(gjenbruk, 0);
    EXPECT_EQ(behold, 0);
    EXPECT_FALSE(a.StrekkLagBilder());
    EXPECT_TRUE(tegnetVed(l->Bilde(), 140, 100)) << "stretched once";
    a.SettSkjermflate(nullptr);
}

TEST(Datalag, Markering)
{
    CLagAdmin a;
    const std::array<double, 8> vindu{0, 100, 100, 100, 100, 0, 0, 0};
    const auto tilPiksel = [](double ost, double nord) { return QPointF(ost, 100 - nord); };
    const auto tegn = [&] {
        QImage v(101, 101, QImage::Format_RGB32);
        v.fill(Qt::white);
        QPainter p(&v);
        a.TegnMarkering(p, vindu, tilPiksel, 1.0);
        return v;
    };
    EXPECT_EQ(rgb(tegn(), 50, 50), 0xFFFFFFu) << "no marker set";
    a.SettMarkering(10, 10);
    a.SettMarkering(50, 50);
    QImage v = tegn();
    EXPECT_EQ(rgb(v, 50, 50), 0xFF0000u);
    EXPECT_EQ(rgb(v, 10, 90), 0xFFFFFFu) << "only the new marker";
    // 2s - 1 = 7 pixels a side with its black edge.
    EXPECT_EQ(rgb(v, 47, 50), 0x000000u);
    EXPECT_EQ(rgb(v, 53, 50), 0x000000u);
    EXPECT_EQ(rgb(v, 46, 50), 0xFFFFFFu);
    EXPECT_EQ(rgb(v, 54, 50), 0xFFFFFFu);

    a.SettMarkering(100, 0);
    EXPECT_EQ(rgb(tegn(), 98, 98), 0xFF0000u) << "on the edge: drawn";
    a.SettMarkering(100.01, 50);
    EXPECT_EQ(rgb(tegn(), 98, 50), 0xFFFFFFu) << "just outside: not drawn";
    a.SettMarkering(50, 50);
    a.FjernMarkering();
    EXPECT_EQ(rgb(tegn(), 50, 50), 0xFFFFFFu);
}

TEST(Datalag, FramOgBakgrunnOgDigitaliseringsfil)
{
    CLagAdmin a;
    a.LagStandardlag();
    const LagPeker f = a.Framgrunn(), b = a.Bakgrunn();
    const LagPeker d = a.NyttLag(LT_DATA, u"D");
    const LagPeker g = a.NyttLag(LT_RUTENETT, u"G");
    aapne(*b, linjefil("digfil/b.sos", {{{100, 20, 100, 180}}}));
    const std::vector<LC_FILADM*> bFiler = DatalagFiler(b->Base());
    ASSERT_EQ(bFiler.size(), 1U);

    EXPECT_FALSE(a.SettFramgrunn(g.get()));
    EXPECT_FALSE(a.SettBakgrunn(g.get()));
    EXPECT_FALSE(a.SettFramgrunn(f.get())) << "already the foreground";
    EXPECT_FALSE(a.SettBakgrunn(b.get())) << "already the background";
    const LagPeker wms = a.NyttLag(LT_WMS, u"W");
    EXPECT_FALSE(a.SettFramgrunn(wms.get()));

    // The background becomes the foreground: the two swap their kinds, and
    // its one file receives new groups.
    ASSERT_TRUE(a.SettFramgrunn(b.get()));
    EXPECT_EQ(b->Type(), LT_FRAMGRUNN);
    EXPECT_EQ(f->Type(), LT_BAKGRUNN);
    EXPECT_EQ(a.Framgrunn(), b);
    EXPECT_EQ(a.Bakgrunn(), f);
    EXPECT_EQ(a.DigitaliseringsFil(), bFiler.front());

    // The foreground becomes the background: D (kind 3) ... first the other
    // data layer to the background, then the foreground swapped away.
    ASSERT_TRUE(a.SettBakgrunn(d.get()));
    EXPECT_EQ(d->Type(), LT_BAKGRUNN);
    EXPECT_EQ(f->Type(), LT_DATA);
    EXPECT_EQ(a.Framgrunn(), b);
    EXPECT_EQ(a.DigitaliseringsFil(), bFiler.front()) << "the foreground did not change";
    ASSERT_TRUE(a.SettBakgrunn(b.get()));
    EXPECT_EQ(b->Type(), LT_BAKGRUNN);
    EXPECT_EQ(d->Type(), LT_FRAMGRUNN);
    EXPECT_EQ(a.Framgrunn(), d);
    EXPECT_EQ(a.DigitaliseringsFil(), nullptr) << "the new foreground has no file";

    // A file that is closed is no longer the digitising file.
    ASSERT_TRUE(a.SettFramgrunn(b.get()));
    ASSERT_NE(a.DigitaliseringsFil(), nullptr);
    b->StengAlleFiler(LC_IDX_SLETT, 1);
    EXPECT_EQ(a.DigitaliseringsFil(), nullptr);
}

TEST(Datalag, IdxKatalogNektesAvBaseMedAapneFiler)
{
    CLagAdmin a;
    const LagPeker med = a.NyttLag(LT_DATA, u"Med");
    const LagPeker uten = a.NyttLag(LT_DATA, u"Uten");
    aapne(*med, linjefil("idx/med.sos", {{{100, 20, 100, 180}}}));
    const std::u16string foer = med->Base().LC_GetIdxPath();
    const fs::path katalog = TestMappe() / "idxkat";
    EXPECT_FALSE(a.SettIdxKatalog(U16(katalog)));
    EXPECT_EQ(med->Base().LC_GetIdxPath(), foer);
    EXPECT_EQ(uten->Base().LC_GetIdxPath(), U16(katalog) + u"/");
    EXPECT_TRUE(fs::is_directory(katalog));
    med->StengAlleFiler(LC_IDX_SLETT, 1);
    EXPECT_TRUE(a.SettIdxKatalog(U16(katalog)));
}

namespace {

// A drawing surface over a picture: terrain 0-100 m on 100 x 100 pixels.
struct Bildeflate {
    explicit Bildeflate(QColor farge) : bilde(100, 100, QImage::Format_ARGB32_Premultiplied)
    {
        bilde.fill(farge);
        dc = std::make_unique<plat::qt::Surface>(bilde);
        flate.Opprett(dc.get(), plat::qt::Rect{0, 0, 100, 100}, kFlateGittOpplosning, 3780.0, nullptr);
        flate.SettTransformasjon(0, 100, 100, 100, 100, 0, 0, 0, 3780.0, 0, 0);
    }
    QImage bilde;
    std::unique_ptr<plat::qt::Surface> dc;
    cTegneflate flate;
};

} // namespace

TEST(Datalag, LaanSkjermDCTegnerIVindueUnderDetsLaas)
{
    Bildeflate skjerm(Qt::white);
    Bildeflate eget(Qt::transparent);
    cTegneregler regler(nullptr, nullptr, &eget.flate, eget.flate.HentTegner());
    GH_Tegner& motor = *regler.Motor();
    GH_Tegner& skjermmotor = *skjerm.flate.HentTegner();
    {
        cLaanSkjermDC ingen(&regler);
        EXPECT_FALSE(ingen.Laant()) << "no layer administration";
    }
    CLagAdmin admin;
    SettLagAdmin(&admin);
    {
        cLaanSkjermDC ingen(&regler);
        EXPECT_FALSE(ingen.Laant()) << "no window surface";
        cLaanSkjermDC utenRegler(nullptr);
        EXPECT_FALSE(utenRegler.Laant());
    }
    admin.SettSkjermflate(&skjerm.flate);
    {
        cLaanSkjermDC laan(&regler);
        ASSERT_TRUE(laan.Laant());
        cLaanSkjermDC igjen(&regler);
        EXPECT_FALSE(igjen.Laant()) << "one lending at a time";
        EXPECT_EQ(&motor.Laas(), &skjermmotor.Laas());
        motor.GH_FyllRektangel(20, 20, 80, 80, 0x0000FF, 1);
        // Serialised with the window's engine: while the borrower draws,
        // the window's lock is taken.
        std::lock_guard tegner(motor.Laas());
        bool ledig = true;
        std::thread([&] {
            ledig = skjermmotor.Laas().try_lock();
            if (ledig)
                skjermmotor.Laas().unlock();
        }).join();
        EXPECT_FALSE(ledig);
    }
    EXPECT_NE(&motor.Laas(), &skjermmotor.Laas()) << "its own lock again";
    EXPECT_EQ(rgb(skjerm.bilde, 50, 50), 0xFF0000u) << "drawn into the window";
    EXPECT_EQ(alfa(eget.bilde, 50, 50), 0) << "not into the engine's own picture";
    motor.GH_FyllRektangel(20, 20, 80, 80, 0x00FF00, 1);
    EXPECT_EQ(rgb(skjerm.bilde, 50, 50), 0xFF0000u) << "the window is no longer drawn on";
    SettLagAdmin(nullptr);
    regler.Frigi();
}

TEST(Datalag, SammensetningMensLageneTegner)
{
    // Three layers of many lines draw on their threads while another thread
    // composes the window over and over, as the view's timer does.
    CLagAdmin a;
    for (int n = 0; n < 3; ++n) {
        std::vector<std::array<double, 4>> linjer;
        for (int i = 0; i < 1500; ++i)
            linjer.push_back({double(i % 200), double((i * 7 + n) % 200), double((i * 13) % 200), double(i % 190)});
        const LagPeker l = a.NyttLag(LT_DATA, u"L");
        aapne(*l, linjefil("samtidig/l" + std::to_string(n) + ".sos", linjer));
        fastFarge(*l, 0x0000FF);
    }
    std::atomic<bool> ferdig{false};
    std::atomic<int> sammensatt{0};
    std::thread tidtaker([&] {
        QImage v = hvitt();
        while (!ferdig.load()) {
            a.OppdaterSkjerm(v);
            ++sammensatt;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    for (int runde = 0; runde < 3; ++runde)
        EXPECT_TRUE(a.TegnAlleLag(oppdrag()));
    ferdig = true;
    tidtaker.join();
    EXPECT_GT(sammensatt.load(), 0);
    QImage v = hvitt();
    a.OppdaterSkjerm(v);
    int tegnet = 0;
    for (int y = 0; y < v.height(); ++y)
        for (int x = 0; x < v.width(); ++x)
            tegnet += rgb(v, x, y) != 0xFFFFFFu;
    EXPECT_GT(tegnet, 1000);
}

namespace {

// A name on the upper of two red roads (north 100 and 30); the roads' rule
// names the mask of the names. Masks work in a drawing by priorities: the
// name first, then the roads.
fs::path maskeData(const std::string& navn)
{
    return SkrivFil(navn, hode() + ".TEKST 1:\n..OBJTYPE Navn\n..STRENG \"HHHH\"\n..NØ\n" + no(60, 92) +
                              ".KURVE 2:\n..OBJTYPE Veg\n..NØ\n" + no(10, 100) + no(190, 100) +
                              ".KURVE 3:\n..OBJTYPE Veg\n..NØ\n" + no(10, 30) + no(190, 30) + ".SLUTT\n");
}

std::string maskeRegler(const std::string& foran, const std::string& tekstTillegg)
{
    return foran +
           ".DEF-MASKE Tekster\n..BRUK-UTVALG Navn\n"
           ".GRUPPE-UTVALG Navn\n..VELG ..OBJTYPE = Navn\n..PRIORITET 1\n..BRUK-REGEL Navn\n"
           ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..PRIORITET 2\n..BRUK-REGEL Veg\n"
           ".DEF-TEGNEREGEL Navn\n..TEGN-TEKST\n...TEKST ..STRENG\n...DIMENSJON 6\n" +
           tekstTillegg +
           ".DEF-TEGNEREGEL Veg\n..BRUK-MASKE Tekster\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n"
           "...STREK-BREDDE 1\n";
}

// Opaque red pixels of the row at that north, east 12 to 188.
int rodeIRaden(const QImage& b, int nord)
{
    int n = 0;
    for (int x = 12; x <= 188; ++x)
        n += alfa(b, x, 200 - nord) == 255 && rgb(b, x, 200 - nord) == 0xFF0000u;
    return n;
}

// Opaque dark pixels (the text) in the picture.
int morke(const QImage& b)
{
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const QRgb c = b.pixel(x, y);
            n += qAlpha(c) == 255 && qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100;
        }
    return n;
}

} // namespace

TEST(Datalag, MaskerteTeksterBryterLinjeneOverSeg)
{
    // The layer draws by priority: the name, then the roads whose rule names
    // the mask. With masks on, the upper road breaks under the name (its box,
    // or only its letters) and the name shows; with masks off the road runs
    // over it. The road that touches no name is whole either way, and a
    // second drawing gives the same picture (the mask pass ends each time).
    const int hel = 188 - 12 + 1;
    struct Tilfelle {
        const char* hva;
        std::string foran, tekst;
        bool brytes;
    };
    const Tilfelle tilfeller[] = {
        {"box", "", "...MASKE-TYPE 2\n", true},
        {"letters", "", "", true},
        {"masks off", ".MASKE-UTELAT 1\n", "...MASKE-TYPE 2\n", false},
    };
    int nr = 0;
    for (const Tilfelle& t : tilfeller) {
        const std::string mappe = "maske" + std::to_string(nr++);
        cDatalag l(LT_DATA, u"L");
        aapne(l, maskeData(mappe + "/data.sos"));
        ASSERT_TRUE(l.ByttKommandofil(U16(SkrivFil(mappe + "/regler.kom", maskeRegler(t.foran, t.tekst)))))
            << t.hva;
        cLagTegneoppsett a, p;
        l.HentTegneoppsett(a, p);
        a.MedKom = true;
        l.SettTegneoppsettAktive(a);
        QImage forrige;
        for (int gang = 0; gang < 2; ++gang) {
            ASSERT_TRUE(l.Tegn(oppdrag())) << t.hva;
            const QImage b = l.Bilde();
            EXPECT_EQ(rodeIRaden(b, 30), hel) << t.hva;
            const int oppe = rodeIRaden(b, 100);
            if (t.brytes) {
                EXPECT_LT(oppe, hel - 8) << t.hva;
                EXPECT_GT(oppe, hel / 2) << t.hva << ": broken only under the name";
                EXPECT_GT(morke(b), 20) << t.hva;
            } else {
                EXPECT_EQ(oppe, hel) << t.hva;
            }
            if (gang == 1) {
                EXPECT_EQ(b, forrige) << t.hva;
            }
            forrige = b;
        }
    }
}

TEST(Datalag, GruppePaaSkjermen)
{
    // A group drawn straight into the window through the window's engine:
    // over the window as it is, over the layers composed anew as the window
    // composes itself, or over the last composed picture copied back; the
    // overlays (scale bar, north arrow) on both of the latter.
    Bildeflate skjerm(Qt::white);
    Bildeflate eget(Qt::transparent);
    GH_Tegner& skjermmotor = *skjerm.flate.HentTegner();
    CLagAdmin admin;
    const LagPeker lag = admin.NyttLag(LT_DATA, u"L");
    aapne(*lag, linjefil("paaskjerm/data.sos", {{{10, 20, 90, 20}}, {{10, 50, 90, 50}}}));
    fastFarge(*lag, 0x00FF00);
    ASSERT_TRUE(lag->Tegn(oppdrag(100, 100)));
    cTegneregler regler(&lag->Base(), nullptr, &eget.flate, eget.flate.HentTegner());
    GH_Tegner& motor = *regler.Motor();
    const std::vector<LC_FILADM*> filer = DatalagFiler(lag->Base());
    ASSERT_EQ(filer.size(), 1u);
    LC_BGR bgr{filer[0], 2};
    ASSERT_GE(lag->Base().LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr), 0);

    EXPECT_FALSE(TegnGruppePaaSkjerm(regler, TR_TEGN_ALT, 0x0000FF, 1, INT32_MAX, TR_SKJERM_SOM_DEN_ER))
        << "no layer administration";
    SettLagAdmin(&admin);
    EXPECT_FALSE(TegnGruppePaaSkjerm(regler, TR_TEGN_ALT, 0x0000FF, 1, INT32_MAX, TR_SKJERM_SOM_DEN_ER))
        << "no window surface";
    admin.SettSkjermflate(&skjerm.flate);
    // The window composes itself as the map view does: the layers and the
    // overlays into a picture, the picture into the window.
    admin.SettSkjermSammensetting([&] {
        QImage b(skjerm.bilde.size(), QImage::Format_ARGB32_Premultiplied);
        admin.OppdaterSkjerm(b, {}, 1);
        std::lock_guard l(skjermmotor.Laas());
        QPainter& p = skjerm.dc->painter();
        p.save();
        p.resetTransform();
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), b);
        p.restore();
    });
    // A mark in the lower left corner stands for the scale bar.
    SettLagOverleggTegner([](const cLagOverlegg& o) {
        QPainter p(o.bilde);
        p.fillRect(0, 90, 10, 10, QColor(255, 0, 255));
    });

    struct Tilfelle {
        int16_t oppdater;
        bool blaattBlir; // the blue painted over the window before the call stays
        bool lagVises;   // the layer's other line shows
        bool pynt;       // and the overlays
    };
    for (const Tilfelle t : {Tilfelle{TR_SKJERM_SOM_DEN_ER, true, false, false},
                             Tilfelle{TR_SKJERM_SETT_SAMMEN, false, true, true},
                             Tilfelle{TR_SKJERM_SIST_SATT_SAMMEN, false, true, true}}) {
        skjermmotor.GH_FyllRektangel(0, 0, 100, 100, 0xFF0000, 1);
        ASSERT_TRUE(TegnGruppePaaSkjerm(regler, TR_TEGN_ALT, 0x0000FF, 1, INT32_MAX, t.oppdater)) << t.oppdater;
        EXPECT_TRUE(fargeVed(skjerm.bilde, 50, 50, 0xFF0000)) << t.oppdater << ": the group in red";
        EXPECT_EQ(rgb(skjerm.bilde, 5, 5) == 0x0000FFu, t.blaattBlir) << t.oppdater;
        EXPECT_EQ(fargeVed(skjerm.bilde, 50, 80, 0x00FF00), t.lagVises) << t.oppdater;
        EXPECT_EQ(rgb(skjerm.bilde, 4, 95) == 0xFF00FFu, t.pynt) << t.oppdater;
        EXPECT_EQ(alfa(eget.bilde, 50, 50), 0) << "not into the engine's own picture";
        EXPECT_EQ(regler.Motor(), &motor) << "its own engine again";
        EXPECT_NE(&motor.Laas(), &skjermmotor.Laas()) << "its own lock again";
    }
    SettLagOverleggTegner({});
    admin.SettSkjermSammensetting({});
    SettLagAdmin(nullptr);
    regler.Frigi();
}

TEST(Datalag, GruppeIBildetEtterTegningen)
{
    // A group drawn into the layer's picture of the last drawing lands where
    // that drawing drew it, in the colour asked for; the layer's other line
    // stays. A picture moved, stretched or resized since takes nothing.
    CLagAdmin admin;
    const LagPeker lag = admin.NyttLag(LT_DATA, u"L");
    aapne(*lag, linjefil("ibildet/data.sos", {{{10, 20, 90, 20}}, {{10, 50, 90, 50}}}));
    fastFarge(*lag, 0x00FF00);
    const std::vector<LC_FILADM*> filer = DatalagFiler(lag->Base());
    ASSERT_EQ(filer.size(), 1u);
    LC_BGR bgr{filer[0], 2};
    ASSERT_GE(lag->Base().LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr), 0);
    EXPECT_FALSE(lag->TegnGruppeIBildet(TR_TEGN_ALT, 0x0000FF, 1, INT32_MAX)) << "no picture yet";

    struct Tilfelle {
        const char* hva;
        std::function<void()> etter; // after the drawing, before the group
        bool tegnes;
    };
    const Tilfelle tilfeller[] = {
        {"as drawn", [] {}, true},
        {"emptied", [&] { lag->NullstillBilde(); }, true},
        {"moved", [&] { lag->ForskyvBilde(5, 0); }, false},
        {"stretched", [&] { lag->StrekkBilde(QRectF(0, 0, 50, 50)); }, false},
        {"resized", [&] { lag->TilpassBilde(120, 100, 1.0); }, false},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.hva);
        ASSERT_TRUE(lag->Tegn(oppdrag(100, 100)));
        ASSERT_GE(lag->Base().LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        t.etter();
        const QImage for_ = lag->Bilde();
        EXPECT_EQ(lag->TegnGruppeIBildet(TR_TEGN_ALT, 0x0000FF, 1, INT32_MAX), t.tegnes);
        const QImage b = lag->Bilde();
        if (!t.tegnes) {
            EXPECT_EQ(b, for_) << "untouched";
            continue;
        }
        EXPECT_TRUE(fargeVed(b, 50, 50, 0xFF0000)) << "the group in red";
        EXPECT_EQ(fargeVed(b, 50, 80, 0x00FF00), for_.pixel(50, 80) != 0) << "the other line as it was";
    }
    // The web and grid layers keep their pictures to themselves.
    const LagPeker rutenett = admin.NyttLag(LT_RUTENETT, u"R");
    EXPECT_FALSE(rutenett->TegnGruppeIBildet(TR_TEGN_ALT, 0x0000FF, 1, INT32_MAX));
}

namespace {

// The groups and selections of the priority tests: texts "HH0" to "HH9",
// curves of four points (a third with the height 5) over 5 to 195 m, and
// selections of names (priority 4), roads (2), height 5 (3), streams (1) and
// houses (0).
std::string tekstgruppe(int nr, double ost, double nord)
{
    return ".TEKST " + std::to_string(nr) + ":\n..OBJTYPE Navn\n..STRENG \"HH" + std::to_string(nr % 10) +
           "\"\n..NØ\n" + no(ost, nord);
}

std::string tilfeldigKurve(std::mt19937& tilf, std::uniform_real_distribution<double>& pos, int nr,
                           const std::string& type)
{
    std::string s = ".KURVE " + std::to_string(nr) + ":\n..OBJTYPE " + type + "\n" +
                    (tilf() % 3 == 0 ? "..HØYDE 5\n" : "") + "..NØ\n";
    for (int k = 0; k < 4; ++k) {
        const double e = pos(tilf);
        s += no(e, pos(tilf));
    }
    return s;
}

// A whole file of 300 random curves, roads and brooks by turns, drawn by
// the seed given.
std::string vegerOgBekker(unsigned frø)
{
    std::mt19937 tilf(frø);
    std::uniform_real_distribution<double> pos(5, 195);
    std::string s = hode();
    for (int i = 1; i <= 300; ++i)
        s += tilfeldigKurve(tilf, pos, i, i % 2 ? "Veg" : "Bekk");
    return s + ".SLUTT\n";
}

// The data file opened in the layer with the command file, both set-ups
// drawing by it or not.
void aapneMedRegler(cDatalag& l, const fs::path& data, const fs::path& kom, bool medKom)
{
    aapne(l, data);
    EXPECT_TRUE(l.ByttKommandofil(U16(kom)));
    cLagTegneoppsett a, p;
    l.HentTegneoppsett(a, p);
    a.MedKom = p.MedKom = medKom;
    l.SettTegneoppsettAktive(a);
    l.SettTegneoppsettPassive(p);
}

constexpr const char* kPrioritetsutvalg =
    ".GRUPPE-UTVALG Navn\n..VELG ..OBJTYPE = Navn\n..PRIORITET 4\n..BRUK-REGEL Navn\n"
    ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..PRIORITET 2\n..BRUK-REGEL Veg\n"
    ".GRUPPE-UTVALG Hoyde\n..VELG ..HØYDE = 5\n..PRIORITET 3\n..BRUK-REGEL Hoyde\n"
    ".GRUPPE-UTVALG Bekk\n..VELG ..OBJTYPE = Bekk\n..PRIORITET 1\n..BRUK-REGEL Bekk\n"
    ".GRUPPE-UTVALG Hus\n..VELG ..OBJTYPE = Hus\n..PRIORITET 0\n..BRUK-REGEL Hus\n";

} // namespace

// Drawing by priority gathers the groups of the window once and draws each
// priority's groups in their order: the same picture, pixel for pixel, as a
// run over the base a priority with the priorities worked out as the groups
// come. Random overlapping lines, texts and areas of four kinds under
// selections with priorities (some groups have two), a mask over one kind,
// the whole window, a pan's strips and a selection in force. A zoomed-in
// window gathers its groups through the geographical index: the same picture
// as by a run over the base, by priority and without the rules.
TEST(Datalag, PrioriteterSammeBildeSomEnRundePerPrioritet)
{
    std::mt19937 tilf(3);
    std::uniform_real_distribution<double> pos(5, 195);
    std::string s = hode();
    const char* typer[] = {"Veg", "Bekk", "Navn", "Hus"};
    for (int i = 1; i <= 400; ++i) {
        const std::string type = typer[tilf() % 4];
        if (type == "Navn") {
            const double e = pos(tilf);
            s += tekstgruppe(i, e, pos(tilf));
        } else {
            s += tilfeldigKurve(tilf, pos, i, type);
        }
    }
    const fs::path data = SkrivFil("prioritet/data.sos", s + ".SLUTT\n");
    const std::string regler =
        ".DEF-MASKE Tekster\n..BRUK-UTVALG Navn\n" + std::string(kPrioritetsutvalg) +
        ".DEF-TEGNEREGEL Navn\n..TEGN-TEKST\n...TEKST ..STRENG\n...DIMENSJON 5\n"
        ".DEF-TEGNEREGEL Veg\n..BRUK-MASKE Tekster\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n...STREK-BREDDE 1.2\n"
        ".DEF-TEGNEREGEL Hoyde\n..TEGN-STREK\n...FARGE-RGB 0 160 0\n...STREK-BREDDE 0.6\n"
        ".DEF-TEGNEREGEL Bekk\n..TEGN-STREK\n...FARGE-RGB 0 0 255\n...STREK-BREDDE 0.9\n"
        ".DEF-TEGNEREGEL Hus\n..TEGN-STREK\n...FARGE-RGB 120 60 0\n...STREK-BREDDE 2\n";
    const fs::path kom = SkrivFil("prioritet/regler.kom", regler);
    // How the groups are found: a run over the base a priority, gathered by
    // one run, or gathered through the geographical index where it serves.
    enum class Vei { PerPrioritet, Skann, Indeks };
    auto tegn = [&](Vei vei, const cLagTegneoppdrag& o, bool utvalg, bool medKom) {
        cDatalag::SettTegningPerPrioritet(vei == Vei::PerPrioritet);
        cDatalag::SettVinduSkannes(vei != Vei::Indeks);
        cDatalag l(LT_FRAMGRUNN, u"P");
        aapneMedRegler(l, data, kom, medKom);
        if (utvalg) {
            LC_FILADM* fil = nullptr;
            l.Base().LC_InitNextFil(&fil);
            EXPECT_TRUE(l.Base().LC_NextFil(&fil, false));
            for (int32_t nr = 1; nr < 400; nr += 3) {
                const LC_BGR b{fil, nr};
                l.Base().LC_SetBt(&b, 1);
            }
        }
        EXPECT_TRUE(l.Tegn(o));
        // Pan: the strip of the left fifth drawn onto the picture just made.
        const double* k = o.hjorner.data();
        cLagTegneoppdrag panorert = o;
        panorert.deler = {cLagDelomraade{0, 0, 40, 200, k[0], k[5], k[0] + (k[2] - k[0]) / 5, k[1]}};
        EXPECT_TRUE(l.Tegn(panorert));
        cDatalag::SettTegningPerPrioritet(false);
        cDatalag::SettVinduSkannes(false);
        return l.Bilde();
    };
    // The whole window, and one of 40 by 40 m (under a tenth of the area,
    // which the index serves).
    cLagTegneoppdrag lite = oppdrag();
    lite.hjorner = {80, 120, 120, 120, 120, 80, 80, 80};
    for (const cLagTegneoppdrag& vindu : {oppdrag(), lite}) {
        for (const bool utvalg : {false, true}) {
            cLagTegneoppdrag o = vindu;
            o.utvalgAktivt = utvalg;
            const std::string hva = std::string(utvalg ? "with a selection" : "without a selection") +
                                    (vindu.hjorner[0] > 0 ? ", zoomed in" : "");
            const QImage vente = tegn(Vei::PerPrioritet, o, utvalg, true);
            const QImage bilde = tegn(Vei::Skann, o, utvalg, true);
            EXPECT_EQ(bilde, vente) << hva;
            EXPECT_EQ(tegn(Vei::Indeks, o, utvalg, true), vente) << hva << ", through the index";
            EXPECT_GT(rodeIRaden(bilde, 100) + morke(bilde), 0);
            // Without the rules: areas, then lines and texts.
            const QImage enkel = tegn(Vei::Skann, o, utvalg, false);
            EXPECT_EQ(tegn(Vei::Indeks, o, utvalg, false), enkel) << hva << ", simply, through the index";
            EXPECT_GT(rodeIRaden(enkel, 100) + morke(enkel), 0) << hva;
        }
    }
}

// A drawing split over threads (each share of the groups on a thread of its
// own with a reader of the base and a copy of the rules, the pictures laid
// over one another in order, the end of the last share taken over by the
// layer's thread when it is done first) gives the picture of one thread,
// pixel for pixel, and marks the same groups drawn: random overlapping lines (some of
// two priorities), points, texts and areas over the window, by priority, by
// the simple order (areas first), without the rules, zoomed in through the
// index, a pan's strip and a selection in force. Rules with a mask are drawn
// by one thread.
TEST(Datalag, DeltTegningSammeBildeSomEnTraad)
{
    struct Tilbake {
        ~Tilbake()
        {
            cDeltTegning::Sett(0, 4096);
            cDeltTegning::SettEgenAndel(1.0);
            cDeltTegning::SettVentPaaOvertak(false);
        }
    } tilbake;
    // Every split drawing takes over the end of the last share, however
    // fast its thread would have drawn it.
    cDeltTegning::SettVentPaaOvertak(true);
    std::mt19937 tilf(11);
    std::uniform_real_distribution<double> pos(5, 195);
    std::string s = hode();
    const char* typer[] = {"Veg", "Bekk", "Navn", "Hus", "Pkt"};
    for (int i = 1; i <= 600; i += 2) {
        const std::string type = typer[tilf() % 5];
        const double e = pos(tilf), n = pos(tilf);
        const std::string nr = std::to_string(i);
        if (type == "Navn") {
            s += tekstgruppe(i, e, n);
        } else if (type == "Pkt") {
            s += ".PUNKT " + nr + ":\n..OBJTYPE Pkt\n..NØ\n" + no(e, n);
        } else if (type == "Hus") {
            // A square boundary and the area within it.
            s += ".KURVE " + nr + ":\n..OBJTYPE Husgrense\n..NØ\n" + no(e - 4, n - 4) + no(e + 4, n - 4) +
                 no(e + 4, n + 4) + no(e - 4, n + 4) + no(e - 4, n - 4);
            s += ".FLATE " + std::to_string(i + 1) + ":\n..OBJTYPE Hus\n..REF :" + nr + "\n..NØ\n" + no(e, n);
        } else {
            s += tilfeldigKurve(tilf, pos, i, type);
        }
    }
    const fs::path data = SkrivFil("delt/data.sos", s + ".SLUTT\n");
    const std::string utvalg =
        std::string(kPrioritetsutvalg) +
        ".GRUPPE-UTVALG Husgrense\n..VELG ..OBJTYPE = Husgrense\n..PRIORITET 1\n..BRUK-REGEL Hoyde\n"
        ".GRUPPE-UTVALG Pkt\n..VELG ..OBJTYPE = Pkt\n..PRIORITET 4\n..BRUK-REGEL Pkt\n";
    const std::string tegneregler =
        ".DEF-TEGNEREGEL Navn\n..TEGN-TEKST\n...TEKST ..STRENG\n...DIMENSJON 5\n"
        ".DEF-TEGNEREGEL Veg\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n...STREK-BREDDE 1.2\n"
        ".DEF-TEGNEREGEL Hoyde\n..TEGN-STREK\n...FARGE-RGB 0 160 0\n...STREK-BREDDE 0.6\n"
        ".DEF-TEGNEREGEL Bekk\n..TEGN-STREK\n...FARGE-RGB 0 0 255\n...STREK-BREDDE 0.9\n...STREK-TYPE BDL 2 1\n"
        ".DEF-TEGNEREGEL Hus\n..TEGN-FLATE\n...FARGE-RGB 120 60 0\n"
        ".DEF-TEGNEREGEL Pkt\n..TEGN-PUNKT\n...FARGE-RGB 0 160 160\n...SYMBOL SH 1\n...DIMENSJON 4 4\n";
    const fs::path kom = SkrivFil("delt/regler.kom", utvalg + tegneregler);
    // The same without priorities: areas first, then the rest.
    std::string utenPrioritet;
    for (size_t a = 0, b = 0; (b = utvalg.find('\n', a)) != std::string::npos; a = b + 1)
        if (utvalg.compare(a, 12, "..PRIORITET ") != 0)
            utenPrioritet += utvalg.substr(a, b - a + 1);
    const fs::path enkelKom = SkrivFil("delt/enkel.kom", utenPrioritet + tegneregler);
    // Lines and areas only: every share lies over whole.
    std::string linjeUtvalg = utvalg;
    for (const std::string navn : {"Navn", "Pkt"}) {
        const size_t a = linjeUtvalg.find(".GRUPPE-UTVALG " + navn + "\n");
        linjeUtvalg.erase(a, linjeUtvalg.find(".GRUPPE-UTVALG", a + 1) - a);
    }
    const fs::path linjeKom = SkrivFil("delt/linjer.kom", linjeUtvalg + tegneregler);
    std::string maskeregler = tegneregler;
    maskeregler.insert(maskeregler.find("..TEGN-STREK", maskeregler.find("Veg")), "..BRUK-MASKE Tekster\n");
    const fs::path maskeKom =
        SkrivFil("delt/maske.kom", ".DEF-MASKE Tekster\n..BRUK-UTVALG Navn\n" + utvalg + maskeregler);

    struct Bilde {
        QImage bilde;
        std::vector<int32_t> tegnet; // the groups with bit 2
    };
    const auto tegn = [&](int32_t traader, const fs::path& regler, const cLagTegneoppdrag& o, bool medKom) {
        cDeltTegning::Sett(traader, 1);
        Bilde b;
        cDatalag l(LT_FRAMGRUNN, u"D");
        aapneMedRegler(l, data, regler, medKom);
        const std::vector<LC_FILADM*> filer = DatalagFiler(l.Base());
        if (o.utvalgAktivt)
            for (int32_t nr = 1; nr < filer.at(0)->lAntGr; nr += 5) {
                const LC_BGR g{filer.at(0), nr};
                l.Base().LC_SetBt(&g, 1);
            }
        EXPECT_TRUE(l.Tegn(o));
        if (!o.deler.empty()) {
            cLagTegneoppdrag hel = o;
            hel.deler.clear();
            EXPECT_TRUE(l.Tegn(hel));
            EXPECT_TRUE(l.Tegn(o));
        }
        b.bilde = l.Bilde();
        for (int32_t nr = 1; nr < filer.at(0)->lAntGr; ++nr) {
            const LC_BGR g{filer[0], nr};
            if (l.Base().LC_GetBt(&g, 2))
                b.tegnet.push_back(nr);
        }
        return b;
    };
    cLagTegneoppdrag zoomet = oppdrag();
    zoomet.hjorner = {60, 140, 140, 140, 140, 60, 60, 60};
    cLagTegneoppdrag pan = oppdrag();
    pan.deler = {cLagDelomraade{0, 0, 40, 200, 0, 0, 40, 200}};
    cLagTegneoppdrag utvalgt = oppdrag();
    utvalgt.utvalgAktivt = true;
    struct Tilfelle {
        const char* hva;
        fs::path regler;
        cLagTegneoppdrag o;
        bool medKom;
        bool delt;     // drawn by more than one thread
        bool heleDeler; // no share finished on the layer's thread
    };
    const Tilfelle tilfeller[] = {
        {"by priority", kom, oppdrag(), true, true, false},
        {"lines and areas only", linjeKom, oppdrag(), true, true, true},
        {"simply", enkelKom, oppdrag(), true, true, false},
        {"without the rules", kom, oppdrag(), false, true, false},
        {"zoomed in", kom, zoomet, true, true, false},
        {"a pan's strip", kom, pan, true, true, false},
        {"a selection in force", kom, utvalgt, true, true, false},
        {"with a mask", maskeKom, oppdrag(), true, false, true},
    };
    const size_t overtatt = cDeltTegning::AntallOvertatt();
    for (const Tilfelle& t : tilfeller) {
        size_t foer = cDeltTegning::AntallOvertatt();
        const Bilde en = tegn(1, t.regler, t.o, t.medKom);
        EXPECT_EQ(cDeltTegning::AntallOvertatt(), foer) << t.hva << " on one thread";
        const size_t lagtOver = cDeltTegning::AntallLagtOver(), igjen = cDeltTegning::AntallTegnetIgjen();
        const Bilde tre = tegn(3, t.regler, t.o, t.medKom);
        EXPECT_EQ(cDeltTegning::AntallLagtOver() - lagtOver > 0, t.delt) << t.hva;
        EXPECT_EQ(cDeltTegning::AntallOvertatt() > foer, t.delt) << t.hva << " taken over";
        if (t.heleDeler) {
            EXPECT_EQ(cDeltTegning::AntallTegnetIgjen(), igjen) << t.hva;
        }
        int tegnetePiksler = 0;
        for (int y = 0; y < en.bilde.height(); ++y)
            for (int x = 0; x < en.bilde.width(); ++x)
                tegnetePiksler += alfa(en.bilde, x, y) == 255;
        EXPECT_GT(tegnetePiksler, 2000) << t.hva;
        EXPECT_EQ(tre.bilde, en.bilde) << t.hva;
        EXPECT_EQ(tre.tegnet, en.tegnet) << t.hva;
        EXPECT_FALSE(en.tegnet.empty()) << t.hva;
        // The layer's thread's share at its least and its most.
        for (const double andel : {0.5, 1.5}) {
            cDeltTegning::SettEgenAndel(andel);
            foer = cDeltTegning::AntallOvertatt();
            const Bilde to = tegn(2, t.regler, t.o, t.medKom);
            EXPECT_EQ(cDeltTegning::AntallOvertatt() > foer, t.delt) << t.hva << " share " << andel << " taken over";
            EXPECT_EQ(to.bilde, en.bilde) << t.hva << " share " << andel;
            EXPECT_EQ(to.tegnet, en.tegnet) << t.hva << " share " << andel;
        }
    }
    EXPECT_GT(cDeltTegning::AntallOvertatt(), overtatt);
    // Stopped anywhere, the layer's thread in its own share or past it, the
    // drawing ends though the last share's thread waits on it.
    cDeltTegning::Sett(3, 1);
    const auto stoppetEtter = [&](size_t kall) {
        cDatalag l(LT_FRAMGRUNN, u"S");
        aapneMedRegler(l, data, kom, true);
        std::atomic<size_t> spurt{0};
        cLagTegneoppdrag o = oppdrag();
        o.avbrutt = [&] { return ++spurt > kall; };
        const bool ferdig = l.Tegn(o);
        return std::pair{ferdig, spurt.load()};
    };
    const size_t alle = stoppetEtter(SIZE_MAX).second;
    for (size_t kall = 0; kall < alle; kall += std::max<size_t>(alle / 40, 1)) {
        const auto [ferdig, spurt] = stoppetEtter(kall);
        // Asked no more than that when the drawing was quick.
        EXPECT_EQ(ferdig, spurt <= kall) << "stopped after " << kall << " of " << alle;
    }
}

// A redraw draws the plain lines whose selections the drawing before
// noted from their coordinates alone, and those within one pixel from their
// rectangle alone: the picture of every group read and tested again, pixel
// for pixel, on one thread and three, whole and zoomed out till most lines
// fall in a pixel. A group whose GINFO was written since, and a command
// file changed since, are tested again.
TEST(Datalag, KjenteGrupperSammeBildeSomLest)
{
    struct Tilbake {
        ~Tilbake()
        {
            cDeltTegning::Sett(0, 4096);
            cTegneregler::SettKjenteGrupper(true);
        }
    } tilbake;
    std::mt19937 tilf(17);
    std::uniform_real_distribution<double> pos(5, 195);
    std::string s = hode();
    const char* typer[] = {"Veg", "Bekk", "Navn", "Hus", "Liten"};
    for (int i = 1; i <= 800; i += 2) {
        const std::string type = typer[tilf() % 5];
        const double e = pos(tilf), n = pos(tilf);
        if (type == "Navn") {
            s += tekstgruppe(i, e, n);
        } else if (type == "Hus") {
            s += ".KURVE " + std::to_string(i) + ":\n..OBJTYPE Husgrense\n..NØ\n" + no(e - 4, n - 4) +
                 no(e + 4, n - 4) + no(e + 4, n + 4) + no(e - 4, n + 4) + no(e - 4, n - 4);
            s += ".FLATE " + std::to_string(i + 1) + ":\n..OBJTYPE Hus\n..REF :" + std::to_string(i) + "\n..NØ\n" +
                 no(e, n);
        } else if (type == "Liten") {
            // A road of a few hundredths: one pixel even zoomed in.
            s += ".KURVE " + std::to_string(i) + ":\n..OBJTYPE Veg\n..NØ\n" + no(e, n) + no(e + 0.01, n + 0.02) +
                 no(e + 0.03, n);
        } else {
            s += tilfeldigKurve(tilf, pos, i, type);
        }
    }
    const fs::path data = SkrivFil("kjente/data.sos", s + ".SLUTT\n");
    const std::string tegneregler =
        ".DEF-TEGNEREGEL Navn\n..TEGN-TEKST\n...TEKST ..STRENG\n...DIMENSJON 5\n"
        ".DEF-TEGNEREGEL Veg\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n...STREK-BREDDE 0.1\n"
        ".DEF-TEGNEREGEL Hoyde\n..TEGN-STREK\n...FARGE-RGB 0 160 0\n...STREK-BREDDE 0.6\n"
        ".DEF-TEGNEREGEL Bekk\n..TEGN-STREK\n...FARGE-RGB 0 0 255\n...STREK-BREDDE 0.9\n...STREK-TYPE BDL 2 1\n"
        ".DEF-TEGNEREGEL Hus\n..TEGN-FLATE\n...FARGE-RGB 120 60 0\n";
    const fs::path kom = SkrivFil("kjente/regler.kom",
                                  std::string(kPrioritetsutvalg) +
                                      ".GRUPPE-UTVALG Husgrense\n..VELG ..OBJTYPE = Husgrense\n..PRIORITET 1\n"
                                      "..BRUK-REGEL Hoyde\n" +
                                      tegneregler);
    // Roads drawn as brooks, and no heights.
    const fs::path annenKom =
        SkrivFil("kjente/annen.kom", ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Bekk\n"
                                     ".GRUPPE-UTVALG Bekk\n..VELG ..OBJTYPE = Bekk\n..BRUK-REGEL Veg\n" +
                                         tegneregler);
    cLagTegneoppdrag ut = oppdrag();
    ut.hjorner = {-2000, 2200, 2200, 2200, 2200, -2000, -2000, -2000};
    cLagTegneoppdrag zoomet = oppdrag();
    zoomet.hjorner = {60, 140, 140, 140, 140, 60, 60, 60};
    const auto vegTilBekk = [](CTirbo& t) {
        const LC_FILADM* fil = DatalagFiler(t).at(0);
        for (int32_t nr = 1; nr < fil->lAntGr; ++nr) {
            const LC_BGR g{const_cast<LC_FILADM*>(fil), nr};
            int16_t antGi = 0;
            int32_t antPkt = 0;
            uint16_t info = 0;
            // A long one (the small ones show no change).
            if (t.LC_RxGr(&g, LC_LES_RB, &antGi, &antPkt, &info) != L_KURVE || antPkt != 4)
                continue;
            for (int16_t l = 1; l <= antGi; ++l)
                if (t.LC_GetGi(l) == u"..OBJTYPE Veg") {
                    t.LC_PutGi(l, u"..OBJTYPE Bekk");
                    EXPECT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
                    return nr;
                }
        }
        ADD_FAILURE() << "no road";
        return 0;
    };
    for (const int32_t traader : {1, 3})
        for (const cLagTegneoppdrag& o : {oppdrag(), zoomet, ut}) {
            const std::string hva = std::to_string(traader) + " threads, corner " + std::to_string(o.hjorner[0]);
            cDeltTegning::Sett(traader, 1);
            cDatalag l(LT_FRAMGRUNN, u"K");
            aapneMedRegler(l, data, kom, true);
            const auto tegn = [&](bool kjente) {
                cTegneregler::SettKjenteGrupper(kjente);
                EXPECT_TRUE(l.Tegn(o)) << hva;
                return l.Bilde();
            };
            const QImage lest = tegn(false);
            EXPECT_EQ(tegn(true), lest) << hva;
            const size_t foer = cTegneregler::AntallKjenteTegnet();
            EXPECT_EQ(tegn(true), lest) << hva;
            EXPECT_GT(cTegneregler::AntallKjenteTegnet() - foer, 100u) << hva;
            // Edited, and the command file changed.
            vegTilBekk(l.Base());
            const QImage endret = tegn(true);
            EXPECT_EQ(endret, tegn(false)) << hva << ", edited";
            // (The road edited lies somewhere in the whole window.)
            const bool hele = o.hjorner[0] == 0;
            if (hele) {
                EXPECT_NE(endret, lest) << hva << ", edited";
            }
            EXPECT_EQ(tegn(true), endret) << hva << ", edited";
            EXPECT_TRUE(l.ByttKommandofil(U16(annenKom)));
            tegn(true);
            const QImage annen = tegn(true);
            EXPECT_EQ(annen, tegn(false)) << hva << ", another command file";
            EXPECT_NE(annen, endret) << hva << ", another command file";
            // Without priorities to work out again the edit is seen by
            // the file's records alone.
            tegn(true);
            vegTilBekk(l.Base());
            const QImage igjen = tegn(true);
            EXPECT_EQ(igjen, tegn(false)) << hva << ", edited again";
            if (hele) {
                EXPECT_NE(igjen, annen) << hva << ", edited again";
            }
        }
}

// A group selection switched off (Tegn > Sjikt...) draws nothing at the next
// drawing, whether its groups are read and tested or known from the drawing
// before, and the selection of what nothing picked ("IV") does not take its
// groups either; switched on again it draws as before.
TEST(Datalag, GruppeutvalgSlaattAvTegnerIkke)
{
    struct Tilbake {
        ~Tilbake() { cTegneregler::SettKjenteGrupper(true); }
    } tilbake;
    const fs::path data = SkrivFil("utvalgav/data.sos", vegerOgBekker(29));
    const fs::path kom = SkrivFil(
        "utvalgav/regler.kom",
        ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Veg\n"
        ".GRUPPE-UTVALG Bekk\n..VELG ..OBJTYPE = Bekk\n..BRUK-REGEL Bekk\n"
        ".GRUPPE-UTVALG Resten\n..VELG ..OBJTYPE IV\n..BRUK-REGEL Resten\n"
        ".DEF-TEGNEREGEL Veg\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n...STREK-BREDDE 0.5\n"
        ".DEF-TEGNEREGEL Bekk\n..TEGN-STREK\n...FARGE-RGB 0 0 255\n...STREK-BREDDE 0.5\n"
        ".DEF-TEGNEREGEL Resten\n..TEGN-STREK\n...FARGE-RGB 0 160 0\n...STREK-BREDDE 0.5\n");
    cDatalag l(LT_FRAMGRUNN, u"U");
    aapneMedRegler(l, data, kom, true);
    LC_UTVALG_BLOKK* blokk = l.Regler()->HentUtvalgBlokk();
    ASSERT_NE(blokk, nullptr);
    ASSERT_EQ(blokk->Gruppe.Utvalg.size(), 3u);
    LC_UTVALG& veg = *blokk->Gruppe.Utvalg[0];
    const auto tell = [](const QImage& b, QRgb farge) {
        int n = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                n += rgb(b, x, y) == farge;
        return n;
    };
    const cLagTegneoppdrag o = oppdrag();
    for (const bool kjente : {false, true}) {
        SCOPED_TRACE(kjente ? "known groups" : "read and tested");
        cTegneregler::SettKjenteGrupper(kjente);
        veg.ucPaa = 1;
        ASSERT_TRUE(l.Tegn(o));
        ASSERT_TRUE(l.Tegn(o));
        const int rod = tell(l.Bilde(), 0xFF0000), blaa = tell(l.Bilde(), 0x0000FF);
        ASSERT_GT(rod, 500);
        ASSERT_GT(blaa, 500);
        EXPECT_EQ(tell(l.Bilde(), 0x00A000), 0);
        veg.ucPaa = 0;
        ASSERT_TRUE(l.Tegn(o));
        EXPECT_EQ(tell(l.Bilde(), 0xFF0000), 0) << "the roads are not drawn";
        EXPECT_EQ(tell(l.Bilde(), 0x00A000), 0) << "not by the rest either";
        EXPECT_GT(tell(l.Bilde(), 0x0000FF), blaa) << "the brooks are, where roads lay over them too";
        veg.ucPaa = 1;
        ASSERT_TRUE(l.Tegn(o));
        EXPECT_EQ(tell(l.Bilde(), 0xFF0000), rod);
        EXPECT_EQ(tell(l.Bilde(), 0x0000FF), blaa);
    }
}

// Selections may ask about the object definitions: when the base is given
// others (or none), what a drawing learnt of its files' groups is not used
// by the next, which tests every group anew and notes them again.
TEST(Datalag, KjenteGrupperGlemtMedNyeObjektdefinisjoner)
{
    struct Tilbake {
        ~Tilbake() { cDeltTegning::Sett(0, 4096); }
    } tilbake;
    const fs::path data = SkrivFil("objdef/data.sos", vegerOgBekker(3));
    const fs::path kom = SkrivFil("objdef/regler.kom",
                                  ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Veg\n"
                                  ".GRUPPE-UTVALG Bekk\n..VELG ..OBJTYPE = Bekk\n..BRUK-REGEL Bekk\n"
                                  ".DEF-TEGNEREGEL Veg\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n"
                                  ".DEF-TEGNEREGEL Bekk\n..TEGN-STREK\n...FARGE-RGB 0 0 255\n");
    CZozoObjDef en, to;
    for (const int32_t traader : {1, 3}) {
        cDeltTegning::Sett(traader, 1);
        cDatalag l(LT_FRAMGRUNN, u"O");
        aapneMedRegler(l, data, kom, true);
        const auto kjente = [&] {
            const size_t foer = cTegneregler::AntallKjenteTegnet();
            EXPECT_TRUE(l.Tegn(oppdrag()));
            return cTegneregler::AntallKjenteTegnet() - foer;
        };
        kjente();
        EXPECT_GT(kjente(), 250u) << traader;
        for (CZozoObjDef* def : {&en, &to, static_cast<CZozoObjDef*>(nullptr)}) {
            l.Base().LC_SetObjDef(def);
            EXPECT_EQ(kjente(), 0u) << traader;
            EXPECT_GT(kjente(), 250u) << traader;
        }
    }
}

// A drawing thread that outlives the process's static objects (as one of a
// global pool joined at the end does): let go and joined only by the last
// finaliser, after every static object of every library is destroyed.
namespace {
std::thread* g_senTraad = nullptr; // left for the finaliser
std::atomic<bool> g_senSlipp{false};
size_t g_senSum = 0;

__attribute__((destructor)) void sluttSenTraad()
{
    if (!g_senTraad)
        return;
    g_senSlipp = true;
    g_senSlipp.notify_all();
    g_senTraad->join();
    // Its count handed in, the sum as it was.
    _exit(cTegneregler::AntallKjenteTegnet() == g_senSum ? 0 : 3);
}
} // namespace

// A thread that drew known groups and ends after the process's static
// objects are gone hands in its count safely, and the count stays right.
TEST(Datalag, KjenteGrupperTeltAvTraadSomEnderSist)
{
    // A fresh process: a forked one lacks the threads of Qt's pool that
    // the application's end waits for.
    const std::string stil = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path data = SkrivFil("sen/data.sos", vegerOgBekker(5));
    const fs::path kom = SkrivFil("sen/regler.kom",
                                  ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Veg\n"
                                  ".DEF-TEGNEREGEL Veg\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n");
    EXPECT_EXIT(
        {
            std::atomic<size_t> talt{0};
            std::atomic<bool> tegnet{false};
            g_senTraad = new std::thread([&] {
                {
                    cDatalag l(LT_FRAMGRUNN, u"S");
                    aapneMedRegler(l, data, kom, true);
                    l.Tegn(oppdrag());
                    const size_t foer = cTegneregler::AntallKjenteTegnet();
                    l.Tegn(oppdrag());
                    talt = cTegneregler::AntallKjenteTegnet() - foer;
                }
                tegnet = true;
                tegnet.notify_all();
                g_senSlipp.wait(false);
            });
            tegnet.wait(false);
            if (talt < 100)
                _exit(2);
            g_senSum = cTegneregler::AntallKjenteTegnet();
            AvsluttTestQt();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, stil);
}

// The drawing's shortcuts for many short lines (points repeating the one
// before left out of a thin line, lines of one pixel not drawn, short
// lines of a shape drawn before set by its pixels) give the
// picture of every line drawn whole, pixel for pixel: curves of ten points
// stepping under a pixel, a few pixels and far, very short ones, closed
// ones and ones crossing the window's edge, under thin, dashed and wide
// rules by priority, without the rules, whole and zoomed in.
TEST(Datalag, KorteLinjerSammeBildeSomHele)
{
    struct Tilbake {
        ~Tilbake()
        {
            plat::qt::Surface::setMergeRepeatedPoints(true);
            plat::qt::Surface::setKnownShapes(true);
        }
    } tilbake;
    std::mt19937 tilf(5);
    std::string s = hode();
    const char* typer[] = {"Tynn", "Stiplet", "Bred", "Prikket", "Grense"};
    for (int i = 1; i <= 3000; ++i) {
        s += ".KURVE " + std::to_string(i) + ":\n..OBJTYPE " + typer[tilf() % 5] + "\n..NØ\n";
        // Steps of a fifth of a pixel, two pixels and twenty; some start
        // at the edge and walk over it.
        const double steg[] = {0.2, 2.0, 20.0};
        const double d = steg[tilf() % 3];
        const bool kant = tilf() % 4 == 0;
        double e = kant ? (tilf() % 2 ? 0.5 : 199.5) : 5 + tilf() % 190;
        double n = kant ? 5 + tilf() % 190 : 5 + tilf() % 190;
        const double e0 = e, n0 = n;
        const int punkter = tilf() % 5 == 0 ? 2 : 10;
        for (int k = 0; k < punkter; ++k) {
            s += no(e, n);
            // Now and then standing still.
            const double dk = tilf() % 3 == 0 ? 0.0 : d;
            e += (static_cast<double>(tilf() % 2001) / 1000.0 - 1.0) * dk;
            n += (static_cast<double>(tilf() % 2001) / 1000.0 - 1.0) * dk;
        }
        if (tilf() % 6 == 0)
            s += no(e0, n0);
    }
    const fs::path data = SkrivFil("korte/data.sos", s + ".SLUTT\n");
    std::string regler;
    const char* strek[] = {"...STREK-BREDDE 0.1\n", "...STREK-BREDDE 0.15\n...STREK-TYPE BDL 2 1\n",
                           "...STREK-BREDDE 1.2\n", "...STREK-BREDDE 0.2\n...STREK-TYPE BDL 1.5 0.5 0.2 0.5\n",
                           "...STREK-BREDDE 0.1\n"};
    for (int t = 0; t < 5; ++t) {
        const std::string navn = typer[t];
        regler += ".GRUPPE-UTVALG " + navn + "\n..VELG ..OBJTYPE = " + navn + "\n..PRIORITET " +
                  std::to_string(t % 3) + "\n..BRUK-REGEL " + navn + "\n";
    }
    for (int t = 0; t < 5; ++t)
        regler += ".DEF-TEGNEREGEL " + std::string(typer[t]) + "\n..TEGN-STREK\n...FARGE-RGB " +
                  std::to_string(40 * t) + " " + std::to_string(200 - 30 * t) + " 90\n" + strek[t];
    const fs::path kom = SkrivFil("korte/regler.kom", regler);
    cLagTegneoppdrag zoomet = oppdrag();
    zoomet.hjorner = {70, 130, 130, 130, 130, 70, 70, 70};
    const auto tegn = [&](bool kortveier, const cLagTegneoppdrag& o, bool medKom) {
        plat::qt::Surface::setMergeRepeatedPoints(kortveier);
        plat::qt::Surface::setKnownShapes(kortveier);
        cDatalag l(LT_DATA, u"K");
        aapneMedRegler(l, data, kom, medKom);
        EXPECT_TRUE(l.Tegn(o));
        return l.Bilde();
    };
    for (const bool medKom : {true, false})
        for (const cLagTegneoppdrag& o : {oppdrag(), zoomet}) {
            const std::string hva = std::string(medKom ? "by the rules" : "without the rules") +
                                    (o.hjorner[0] > 0 ? ", zoomed in" : "");
            const QImage hele = tegn(false, o, medKom);
            int tegnet = 0;
            for (int y = 0; y < hele.height(); ++y)
                for (int x = 0; x < hele.width(); ++x)
                    tegnet += alfa(hele, x, y) > 0;
            EXPECT_GT(tegnet, 3000) << hva;
            EXPECT_EQ(tegn(true, o, medKom), hele) << hva;
        }
}
