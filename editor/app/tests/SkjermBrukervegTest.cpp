// What the map shows after the user's steps, walked in the program itself on
// Qt's offscreen platform and driven by its menus and macros: the highlight
// marks the current group after a file is opened (Ctrl+O, Fil > Datafil, a
// file list) and after browsing; a group selection switched off in
// Tegn > Sjikt... is not drawn until it is switched on again; "Bruk" of the
// data-layer set-up draws at once; a file brought back from backup keeps its
// groups in the selection; a window saved and set again (by name, by the
// previous base, by a project) comes back at its scale; the current group's
// GINFO edited shows in the map at once, with the scale bar and north arrow
// kept, and a group drawn onto the window composed anew keeps them too.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "CTirbo.h"
#include "HL_Logg.h"
#include "Innstillinger.h"
#include "KartRegelTegning.h"
#include "KovlaArbeidsliste.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaTestHjelp.h"
#include "Kommandoregister.h"
#include "LagredeVinduer.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "Pekeverktoy.h"
#include "RegStore.h"
#include "TegnGruppePaaSkjerm.h"
#include "TegneJobb.h"
#include "UT_Sti.h"
#include "Utf.h"
#include "Utvalg.h"
#include "GruppeFilter.h"
#include "VinduTestHjelp.h"
#include "cAktGruppe.h"
#include "cBackup.h"
#include "cOppsett.h"
#include "cTegneregler.h"
#include "dlgFilBackup.h"
#include "dlgFilBackupHent.h"
#include "dlgFilProsjektfilOpne.h"
#include "dlgLagOppsDatalag.h"
#include "dlgRedGinfo.h"
#include "dlgTegnUtvalg.h"

namespace fs = std::filesystem;
namespace pq = plat::qt;

namespace {

constexpr QRgb kMagenta = qRgb(255, 0, 255);
constexpr QRgb kSkog = qRgb(214, 232, 196);
constexpr QRgb kGraa = qRgb(192, 192, 192);

class SkjermBrukerveg : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("skjerm-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        plat::RegStore::instance().deleteKey(plat::RegRoot::CurrentUser, u"Software\\Jorvang");
    }
    void TearDown() override
    {
        Backup_StoppTimer();
        AvsluttProgram(app);
        SettUtvalgAktivt(0);
        InstallerRegelTegning({});
    }

    bool makro(const std::string& kommandoer)
    {
        return SpillMakro(mappe / "skjerm.MKO", kommandoer) && SpinnTil([] { return LJ_Ledig(); });
    }
    bool kommando(std::u16string_view navn)
    {
        KjorKommando(FinnKommandoId(HentKommandoregister(), navn));
        const bool ledig = SpinnTil([] { return LJ_Ledig(); });
        Spinn();
        return ledig;
    }
    CKovlaView& view() { return *app->View(); }
    // The window pixel of a terrain point (east, north).
    QPoint piksel(double a, double n)
    {
        double x = 0, y = 0;
        view().HentVisning().TerrengTilPiksel(a, n, x, y);
        return QPoint(int(std::lround(x)), int(std::lround(y)));
    }
    // The pixels of the magenta's hue (the letters' edges are blended with
    // the white map) away from the mark at a text's point (east, north; its
    // 5 x 5 square and the marker over it): near the point, where the
    // text's letters are, and further off.
    struct Magenta {
        int naer = 0, fjern = 0;
    };
    Magenta magentaRundt(double a, double n)
    {
        view().repaint();
        const QImage b = view().grab().toImage();
        double px = 0, py = 0;
        view().HentVisning().TerrengTilPiksel(a, n, px, py);
        Magenta t;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                const QRgb p = b.pixel(x, y);
                const bool magenta = qRed(p) > 150 && qBlue(p) > 150 && std::abs(qRed(p) - qBlue(p)) < 40 &&
                                     qGreen(p) < qRed(p) - 60;
                const double dx = std::abs(x - px), dy = std::abs(y - py);
                if (!magenta || (dx <= 6 && dy <= 6))
                    continue;
                ++(dx < 120 && dy < 30 ? t.naer : t.fjern);
            }
        return t;
    }
    void skjermbilde(const std::string& navn, QWidget* vindu = nullptr)
    {
        lagreBilde((vindu ? vindu : app->Hovedvindu())->grab().toImage(), navn);
    }
    // Red > GINFO... on the current group, its ..OBJTYPE changed.
    void endreObjtype(std::u16string_view fra, std::u16string_view til)
    {
        ASSERT_TRUE(KjorKommandoMedDialog<dlgRedGinfo>(*app, 32813, [&](dlgRedGinfo& d) {
            std::u16string ginfo = d.Tekst();
            const std::u16string gammel = u"..OBJTYPE " + std::u16string(fra);
            const size_t p = ginfo.find(gammel);
            ASSERT_NE(p, std::u16string::npos) << plat::toUtf8(ginfo);
            ginfo.replace(p, gammel.size(), u"..OBJTYPE " + std::u16string(til));
            d.SettTekst(ginfo);
            d.accept();
        }));
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        Spinn();
    }
    // The map window's own picture, without the highlight over it.
    void kartbilde(const std::string& navn) { lagreBilde(view().HentBilde(), navn); }
    void lagreBilde(const QImage& bilde, const std::string& navn)
    {
        bilde.save(QString::fromStdString((mappe / navn).string()));
        if (const char* ut = std::getenv("KOVLA_SKJERMBILDER"))
            bilde.save(QString::fromUtf8(ut) + QLatin1Char('/') + QString::fromStdString(navn));
    }
    // A ZOZO file of the groups (metres, centimetre units, the area
    // (0, 0)-(1000, 1000)).
    fs::path zozo(const std::string& navn, const std::string& grupper)
    {
        const fs::path fil = fs::absolute(mappe / navn);
        SkrivFil(fil, ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                      "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 1000 1000\r\n" +
                          grupper + ".SLUTT\r\n");
        return fil;
    }
    fs::path mappe;
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

// The magenta of the highlight on the map: the pixels inside the current
// group's box (a few pixels to spare) and those outside it.
struct Utheving {
    int inne = 0, ute = 0;
};

Utheving uthevingPaaKartet(CKovlaApp& app)
{
    CKovlaView& v = *app.View();
    v.repaint();
    const QImage bilde = v.grab().toImage();
    const cAktGruppeTilstand a = AktGruppe().Tilstand();
    double a1 = 0, n1 = 0, a2 = 0, n2 = 0;
    bool boks = false;
    if (a.gyldig && a.base) {
        auto laas = app.Dokument()->LaasBaser();
        boks = a.base->LC_GetGrWin(&a.bgr, &a1, &n1, &a2, &n2);
    }
    double x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    if (boks) {
        v.HentVisning().TerrengTilPiksel(a1, n2, x0, y0);
        v.HentVisning().TerrengTilPiksel(a2, n1, x1, y1);
        x0 -= 6, y0 -= 6, x1 += 6, y1 += 6;
    }
    Utheving u;
    for (int y = 0; y < bilde.height(); ++y)
        for (int x = 0; x < bilde.width(); ++x)
            if ((bilde.pixel(x, y) & 0xFFFFFF) == (kMagenta & 0xFFFFFF))
                ++(x >= x0 && x <= x1 && y >= y0 && y <= y1 ? u.inne : u.ute);
    return u;
}

// The current group's serial number and its file's name.
std::pair<int32_t, std::string> aktuell(CKovlaApp& app)
{
    const cAktGruppeTilstand a = AktGruppe().Tilstand();
    if (!a.gyldig || !a.base)
        return {0, ""};
    auto laas = app.Dokument()->LaasBaser();
    LC_GR_PARA p;
    a.base->LC_RxGrRec(&a.bgr, LC_LES_RB, &p);
    return {a.base->LC_GetSn(), UT_TilPath(a.base->LC_GetFiNa(a.bgr.pFil)).filename().string()};
}

} // namespace

// The magenta highlight marks the current group and no other, whichever way
// it became current: a group shown, then the last group of a file opened by
// Ctrl+O, the same after F5 and Home, the previous and the next group, the
// last group of a file opened by Fil > Datafil and by a file list.
TEST_F(SkjermBrukerveg, UthevingenMerkerDenAktuelleGruppen)
{
    const fs::path a = zozo("a.sos", ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n10000 10000\r\n10000 30000\r\n");
    const fs::path b = zozo("b.sos", ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n50000 60000\r\n50000 90000\r\n"
                                     ".KURVE 2:\r\n..OBJTYPE Veg\r\n..NØ\r\n90000 60000\r\n90000 90000\r\n");
    const fs::path c = zozo("c.sos", ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n30000 40000\r\n30000 60000\r\n");
    const fs::path d = zozo("d.sos", ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n70000 10000\r\n70000 30000\r\n");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(a)}, 1));
    ASSERT_TRUE(kommando(u"Tegn/Base"));
    ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(a), 1, u"Flytt til gruppe"));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    ASSERT_TRUE(kommando(u"Tegn/Base"));

    struct Steg {
        const char* hva;
        std::function<void()> gjor;
        int32_t snr;
        const char* fil;
    };
    const Steg steg[] = {
        {"a group shown", [] {}, 1, "a.sos"},
        {"Ctrl+O",
         [&] {
             ASSERT_TRUE(AapneMedFildialog(*app, mappe, "b.sos"));
             ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 2 && LJ_Ledig(); }));
             Spinn();
         },
         2, "b.sos"},
        {"F5", [&] { ASSERT_TRUE(kommando(u"Tegn/Nytt")); }, 2, "b.sos"},
        {"Home", [&] { ASSERT_TRUE(kommando(u"Tegn/Base")); }, 2, "b.sos"},
        {"previous group",
         [&] {
             ASSERT_TRUE(kommando(u"Vis/ForrigeGr"));
             ASSERT_TRUE(kommando(u"Tegn/Base"));
         },
         1, "b.sos"},
        {"next group",
         [&] {
             ASSERT_TRUE(kommando(u"Vis/NesteGr"));
             ASSERT_TRUE(kommando(u"Tegn/Base"));
         },
         2, "b.sos"},
        {"Fil > Datafil", [&] { ASSERT_TRUE(makro(".Fil/Datafil\r\n..Datafil \"" + c.string() + "\"\r\n")); }, 1,
         "c.sos"},
        {"a file list",
         [&] {
             SkrivFil(mappe / "liste.par", "\"" + d.string() + "\" \"F\"\r\n");
             ASSERT_TRUE(makro(".Fil/Filliste/Åpne\r\n..FilListe " + (mappe / "liste.par").string() +
                               "\r\n..Steng 0\r\n..Bakgrunn 0\r\n..NyIndeks 0\r\n"));
         },
         1, "d.sos"},
    };
    for (const Steg& s : steg) {
        SCOPED_TRACE(s.hva);
        s.gjor();
        if (HasFatalFailure())
            return;
        EXPECT_EQ(aktuell(*app), std::make_pair(s.snr, std::string(s.fil)));
        const Utheving u = uthevingPaaKartet(*app);
        EXPECT_GT(u.inne, 10) << "the current group is highlighted";
        EXPECT_EQ(u.ute, 0) << "and nothing else";
    }
    skjermbilde("utheving-filliste.png");
}

// The first file opened into an empty program: its current group is
// highlighted in the window the opening zooms to.
TEST_F(SkjermBrukerveg, UthevingEtterForsteFil)
{
    zozo("a.sos", ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n10000 10000\r\n10000 30000\r\n"
                  ".KURVE 2:\r\n..OBJTYPE Veg\r\n..NØ\r\n50000 60000\r\n50000 90000\r\n");
    ASSERT_TRUE(StartProgram(app, {}, 0));
    ASSERT_TRUE(AapneMedFildialog(*app, mappe, "a.sos"));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 1 && LJ_Ledig(); }));
    Spinn();
    EXPECT_EQ(aktuell(*app), std::make_pair(2, std::string("a.sos")));
    const Utheving u = uthevingPaaKartet(*app);
    EXPECT_GT(u.inne, 10) << "the current group is highlighted";
    EXPECT_EQ(u.ute, 0) << "and nothing else";
    skjermbilde("utheving-forste-fil.png");
}

// The current point's magenta square lies over the red marker of the
// point, not under it, for each point of a line stepped to: at the point
// the window's pixels are magenta, the marker's red shows nowhere in its
// square, and away from the highlight (the highlight taken off) the
// marker is there, red.
TEST_F(SkjermBrukerveg, AktueltPunktsMagentaOverDenRodeMarkoren)
{
    const fs::path fil = zozo("punkter.sos", ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n20000 20000\r\n"
                                             "50000 50000\r\n80000 30000\r\n");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(fil)}, 1));
    ASSERT_TRUE(kommando(u"Tegn/Base"));
    ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(fil), 1, u"Flytt til gruppe"));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    const std::pair<double, double> punkter[] = {{200, 200}, {500, 500}, {300, 800}}; // east, north
    const auto rodt = [](const QImage& b, QPoint p) {
        int n = 0;
        for (int y = p.y() - 3; y <= p.y() + 3; ++y)
            for (int x = p.x() - 3; x <= p.x() + 3; ++x)
                n += (b.pixel(x, y) & 0xFFFFFF) == (qRgb(255, 0, 0) & 0xFFFFFF);
        return n;
    };
    for (int nr = 1; nr <= 3; ++nr) {
        SCOPED_TRACE(nr);
        if (nr > 1) {
            ASSERT_TRUE(kommando(u"Vis/Neste"));
        }
        ASSERT_EQ(AktGruppe().Tilstand().pnr, nr);
        const auto [a, n] = punkter[nr - 1];
        double ma = 0, mn = 0;
        ASSERT_TRUE(app->Dokument()->LagAdmin().HentMarkering(ma, mn));
        EXPECT_NEAR(ma, a, 0.01);
        EXPECT_NEAR(mn, n, 0.01);
        const QPoint p = piksel(a, n);
        view().repaint();
        const QImage b = view().grab().toImage();
        EXPECT_EQ(b.pixel(p) & 0xFFFFFF, kMagenta & 0xFFFFFF);
        EXPECT_EQ(rodt(b, p), 0) << "the red marker over the current point's magenta";
        lagreBilde(b.copy(QRect(p - QPoint(12, 12), QSize(25, 25))).scaled(100, 100),
                   "punkt-" + std::to_string(nr) + ".png");
    }
    // The highlight taken off: the marker alone, red.
    AktGruppe().FjernUtheving();
    Spinn();
    view().repaint();
    const QPoint p = piksel(300, 800);
    EXPECT_GT(rodt(view().grab().toImage(), p), 10) << "the marker without the highlight";
}

// A current text group is highlighted as its draw rules draw it, its
// letters in magenta, not only by a mark at its point; so after F5 and
// after a zoom (drawn anew for the window), and the highlight marks it
// alone.
TEST_F(SkjermBrukerveg, AktuellTekstUthevesIMagenta)
{
    InstallerRegelTegning(UT_FraPath(KopierEksempel(mappe, "Eksempel.kom")));
    const fs::path fil = zozo("tekst.sos", ".KURVE 1:\r\n..OBJTYPE Bekk\r\n..NØ\r\n10000 10000\r\n90000 90000\r\n"
                                           ".TEKST 2:\r\n..OBJTYPE Stedsnavn\r\n..STRENG \"Kråkeslottet\"\r\n"
                                           "..NØ\r\n70000 30000\r\n");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(fil)}, 1));
    ASSERT_TRUE(kommando(u"Tegn/Base"));
    ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(fil), 2, u"Flytt til gruppe"));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    for (const char16_t* steg : {u"", u"Tegn/Nytt", u"Tegn/Pluss"}) {
        SCOPED_TRACE(plat::toUtf8(steg));
        const double mstk = view().Maalestokk();
        if (*steg) {
            ASSERT_TRUE(kommando(steg));
        }
        if (std::u16string_view(steg) == u"Tegn/Pluss") {
            EXPECT_LT(view().Maalestokk(), mstk * 0.9) << "another window";
        }
        const Magenta t = magentaRundt(300, 700);
        EXPECT_GT(t.naer, 40) << "the text's letters in magenta";
        EXPECT_EQ(t.fjern, 0) << "and nothing else";
    }
    skjermbilde("utheving-tekst.png");
}

// A text made current while its layer has no draw rules yet, as a project's
// start and Fil > Forrige > Base og innstillinger open the files before
// they give the layers their command files: once the layer has its rules
// the text is highlighted by them, in magenta, and so after F5; it once
// kept only its point's mark until another group was made current.
TEST_F(SkjermBrukerveg, AktuellTekstUthevesNaarRegleneKommerEtter)
{
    const fs::path kom = KopierEksempel(mappe, "Eksempel.kom");
    const fs::path fil = zozo("tekst.sos", ".KURVE 1:\r\n..OBJTYPE Bekk\r\n..NØ\r\n10000 10000\r\n90000 90000\r\n"
                                           ".TEKST 2:\r\n..OBJTYPE Stedsnavn\r\n..STRENG \"Kråkeslottet\"\r\n"
                                           "..NØ\r\n70000 30000\r\n");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(fil)}, 1));
    ASSERT_TRUE(kommando(u"Tegn/Base"));
    ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(fil), 2, u"Flytt til gruppe"));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    EXPECT_LT(magentaRundt(300, 700).naer, 10) << "no rules draw the letters yet";
    ASSERT_TRUE(makro(".Lag/OppsettDatalag\r\n..Datalag \"Datalag-1 (Framgrunn)\"\r\n..KommandoFil " + kom.string() +
                      "\r\n..MedKom_v1 1\r\n"));
    for (const char16_t* steg : {u"", u"Tegn/Nytt"}) {
        SCOPED_TRACE(plat::toUtf8(steg));
        if (*steg) {
            ASSERT_TRUE(kommando(steg));
        }
        const Magenta t = magentaRundt(300, 700);
        EXPECT_GT(t.naer, 40) << "the text's letters in magenta";
        EXPECT_EQ(t.fjern, 0) << "and nothing else";
    }
    skjermbilde("utheving-tekst-regler-etter.png");
}

// A current line or point is highlighted as its draw rules draw it, in
// magenta: the highlight covers the pixels the rule draws on the map (a line
// 2 mm wide at its width, a dashed line with its dashes, a point as its 4 mm
// symbol), not the same thin line or small square whatever the rules; so
// after F5 and after a zoom. A point whose symbol is no larger than the
// current point's red marker (2 mm, as the sample's huts) shows its symbol
// in magenta over the marker, every pixel of it, and no square over it: the
// marker's red shows inside the magenta symbol.
TEST_F(SkjermBrukerveg, AktuellLinjeOgPunktUthevesEtterTegnereglene)
{
    const fs::path kom = mappe / "utheving.kom";
    SkrivFil(kom, ".ENHET 1\r\n"
                  ".GRUPPE-UTVALG Brei\r\n..VELG ..OBJTYPE = Brei\r\n..BRUK-REGEL Brei\r\n"
                  ".GRUPPE-UTVALG Stiplet\r\n..VELG ..OBJTYPE = Stiplet\r\n..BRUK-REGEL Stiplet\r\n"
                  ".GRUPPE-UTVALG Hytte\r\n..VELG ..OBJTYPE = Hytte\r\n..BRUK-REGEL Hytte\r\n"
                  ".DEF-TEGNEREGEL Brei\r\n..TEGN-STREK\r\n...FARGE-RGB 80 80 80\r\n...STREK-BREDDE 2\r\n"
                  ".DEF-TEGNEREGEL Stiplet\r\n..TEGN-STREK\r\n...FARGE-RGB 80 80 80\r\n...STREK-BREDDE 1\r\n"
                  "...STREK-TYPE BDL 4 2\r\n"
                  ".GRUPPE-UTVALG Liten\r\n..VELG ..OBJTYPE = Liten\r\n..BRUK-REGEL Liten\r\n"
                  ".DEF-TEGNEREGEL Hytte\r\n..TEGN-PUNKT\r\n...FARGE-RGB 80 80 80\r\n...SYMBOL SH 6\r\n"
                  "...DIMENSJON 4 4\r\n"
                  ".DEF-TEGNEREGEL Liten\r\n..TEGN-PUNKT\r\n...FARGE-RGB 80 80 80\r\n...SYMBOL SH 6\r\n"
                  "...DIMENSJON 2 2\r\n");
    InstallerRegelTegning(UT_FraPath(kom));
    // Two lines across the area (north 700 and 400), a point (east 500,
    // north 150).
    const fs::path fil = zozo("regler.sos", ".KURVE 1:\r\n..OBJTYPE Brei\r\n..NØ\r\n70000 10000\r\n70000 90000\r\n"
                                            ".KURVE 2:\r\n..OBJTYPE Stiplet\r\n..NØ\r\n40000 10000\r\n"
                                            "40000 90000\r\n"
                                            ".PUNKT 3:\r\n..OBJTYPE Hytte\r\n..NØ\r\n15000 50000\r\n"
                                            ".PUNKT 4:\r\n..OBJTYPE Liten\r\n..NØ\r\n15000 80000\r\n");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(fil)}, 1));
    const auto erMagenta = [](QRgb p) { return qRed(p) > 200 && qBlue(p) > 200 && qGreen(p) < 100; };
    const auto erRegel = [](QRgb p) { return qGreen(p) < 160; };
    // The rule's own pixels on the map (its picture without the highlight)
    // and the highlight's, in the rectangle; the marks at the points (the
    // small squares and the current point's marker) left out.
    struct Telling {
        int regel = 0, magenta = 0, begge = 0;
        QRect regelBoks, magentaBoks;
        int streker = 0; // runs of magenta along the middle row
    };
    const auto tell = [&](const QRect& r, const std::vector<QPoint>& merker) {
        view().repaint();
        const QImage kart = view().HentBilde(), b = view().grab().toImage();
        Telling t;
        for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), b.height() - 1); ++y)
            for (int x = std::max(r.left(), 0); x <= std::min(r.right(), b.width() - 1); ++x) {
                if (std::any_of(merker.begin(), merker.end(), [&](const QPoint& m) {
                        return std::abs(x - m.x()) <= 5 && std::abs(y - m.y()) <= 5;
                    }))
                    continue;
                const bool regel = erRegel(kart.pixel(x, y)), magenta = erMagenta(b.pixel(x, y));
                t.regel += regel;
                t.magenta += magenta;
                t.begge += regel && magenta;
                if (regel)
                    t.regelBoks |= QRect(x, y, 1, 1);
                if (magenta)
                    t.magentaBoks |= QRect(x, y, 1, 1);
                if (y == r.center().y() && magenta && (x == std::max(r.left(), 0) || !erMagenta(b.pixel(x - 1, y))))
                    ++t.streker;
            }
        return t;
    };
    const auto somRegelen = [](const Telling& t) {
        EXPECT_GT(t.regel, 0);
        EXPECT_GT(t.begge, t.regel * 0.85) << t.begge << " of " << t.regel << " the rule draws";
        EXPECT_GT(t.begge, t.magenta * 0.85) << t.begge << " of " << t.magenta << " magenta";
    };
    // Pixels per millimetre on the screen, as the map is drawn.
    const double mm = TR_SKJERM_OPPLOSNING / 1000.0;
    for (const char16_t* steg : {u"Tegn/Base", u"Tegn/Nytt", u"Tegn/Pluss"}) {
        SCOPED_TRACE(plat::toUtf8(steg));
        ASSERT_TRUE(kommando(u"Tegn/Base"));
        if (std::u16string_view(steg) != u"Tegn/Base") {
            ASSERT_TRUE(kommando(steg));
        }
        // The wide line, away from its ends: a band 2 mm across.
        ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(fil), 1, u"Flytt til gruppe"));
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        const QPoint b1 = piksel(300, 700), b2 = piksel(700, 700);
        const Telling brei = tell(QRect(b1 - QPoint(0, 20), b2 + QPoint(0, 20)), {});
        somRegelen(brei);
        EXPECT_NEAR(brei.magentaBoks.height(), 2 * mm, 1.5) << "the rule's 2 mm";
        EXPECT_EQ(brei.streker, 1);
        skjermbilde("utheving-brei.png", &view());

        // The dashed line: its dashes, not one magenta line.
        ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(fil), 2, u"Flytt til gruppe"));
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        const QPoint s1 = piksel(300, 400), s2 = piksel(700, 400);
        const Telling stiplet = tell(QRect(s1 - QPoint(0, 10), s2 + QPoint(0, 10)), {});
        somRegelen(stiplet);
        EXPECT_GE(stiplet.streker, static_cast<int>((s2.x() - s1.x()) / (6 * mm)) - 2) << "a dash each 6 mm";
        skjermbilde("utheving-stiplet.png", &view());

        // The point: its symbol, wider than the square at it.
        ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(fil), 3, u"Flytt til gruppe"));
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        const QPoint pt = piksel(500, 150);
        const QRect rundt(pt - QPoint(20, 20), pt + QPoint(20, 20));
        const Telling punkt = tell(rundt, {pt});
        EXPECT_GT(punkt.magenta, 0) << "the symbol beyond the square";
        EXPECT_EQ(punkt.magentaBoks, punkt.regelBoks);
        EXPECT_NEAR(punkt.magentaBoks.width(), 4 * mm, 2.5) << "the symbol's 4 mm";
        skjermbilde("utheving-punkt.png", &view());

        // The small symbol, the marker and the point's mark left in.
        ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(fil), 4, u"Flytt til gruppe"));
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        const QPoint lp = piksel(800, 150);
        const Telling liten = tell(QRect(lp - QPoint(12, 12), lp + QPoint(12, 12)), {});
        EXPECT_GT(liten.regel, 10);
        EXPECT_EQ(liten.begge, liten.regel) << "every pixel of the symbol in magenta";
        EXPECT_EQ(liten.magenta, liten.begge) << "nothing else in magenta";
        {
            const QImage b = view().grab().toImage();
            int rodt = 0;
            for (int y = lp.y() - 3; y <= lp.y() + 3; ++y)
                for (int x = lp.x() - 3; x <= lp.x() + 3; ++x)
                    rodt += (b.pixel(x, y) & 0xFFFFFF) == (qRgb(255, 0, 0) & 0xFFFFFF);
            EXPECT_GT(rodt, 5) << "the current point's marker under the symbol";
            lagreBilde(b.copy(QRect(lp - QPoint(12, 12), QSize(25, 25))).scaled(250, 250), "utheving-liten-punkt.png");
        }
    }
}

// Tegn > Sjikt...: "Skog" and "Vannflater" switched off there are not drawn
// at the next drawing, the other selections are; switched on again, they
// are back.
TEST_F(SkjermBrukerveg, GruppeutvalgSlaasAvOgPaaISjiktdialogen)
{
    InstallerRegelTegning(UT_FraPath(KopierEksempel(mappe, "Eksempel.kom")));
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    struct Telling {
        int skog, sjo, bygning;
    };
    const auto telling = [&] {
        const QImage b = view().HentBilde();
        return Telling{TellFarge(b, kSkog), TellFarge(b, kSjo), TellFarge(b, kBygning)};
    };
    const Telling for_ = telling();
    ASSERT_GT(for_.skog, 1000);
    ASSERT_GT(for_.sjo, 1000);
    ASSERT_GT(for_.bygning, 100);
    const auto sett = [&](bool paa) {
        ASSERT_TRUE(KjorKommandoMedDialog<dlgTegnUtvalg>(*app, 32838, [&](dlgTegnUtvalg& dlg) {
            auto* tre = dlg.findChild<QTreeWidget*>();
            ASSERT_NE(tre, nullptr);
            for (const QString navn : {QStringLiteral("Skog"), QStringLiteral("Vannflater")}) {
                const auto poster = tre->findItems(navn, Qt::MatchExactly | Qt::MatchRecursive);
                ASSERT_EQ(poster.size(), 1) << navn.toStdString();
                EXPECT_EQ(poster.front()->checkState(0), paa ? Qt::Unchecked : Qt::Checked) << navn.toStdString();
                poster.front()->setCheckState(0, paa ? Qt::Checked : Qt::Unchecked);
            }
            skjermbilde(paa ? "sjikt-dialog-paa.png" : "sjikt-dialog-av.png", &dlg);
            FinnKnapp(dlg, QStringLiteral("Ferdig"))->click();
        }));
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        Spinn();
    };
    sett(false);
    const Telling av = telling();
    skjermbilde("sjikt-av.png");
    EXPECT_LT(av.skog, for_.skog / 50) << "the forest is not drawn";
    // The sea's colour is the map frame's too.
    EXPECT_LT(av.sjo, for_.sjo / 10) << "nor the water";
    EXPECT_GT(av.bygning, for_.bygning * 9 / 10) << "the buildings are";
    sett(true);
    const Telling paa = telling();
    skjermbilde("sjikt-paa.png");
    EXPECT_GT(paa.skog, for_.skog * 9 / 10) << "the forest is back";
    EXPECT_GT(paa.sjo, for_.sjo * 9 / 10) << "and the water";
    EXPECT_GT(paa.bygning, for_.bygning * 9 / 10);
}

// Utvalg > Aktuell gruppe inn / ut: the current group taken into the
// selection is drawn over the map in the selection's colours, a surface
// filled in RGB 255 128 255 and a road's lines in RGB 255 0 128; let go of
// the selection, the surface is filled in the grey 214 214 214 (the road's
// lines are grey 192 192 192, the colour the map then gives it too). The
// counts are in the status bar. Pointed into and out of the selection with
// Utvalg > Velg, the forest is drawn so too.
TEST_F(SkjermBrukerveg, AktuellGruppeInnOgUtAvUtvalgetTegnesIFargene)
{
    InstallerRegelTegning(UT_FraPath(KopierEksempel(mappe, "Eksempel.kom")));
    // A forest of 200 x 200 m (east 200-400, north 400-600) with its
    // boundary, and a European road running north at east 700.
    const fs::path fil = zozo("utvalg.sos", ".KURVE 1:\r\n..OBJTYPE Arealbrukgrense\r\n..NØ\r\n40000 20000\r\n"
                                            "60000 20000\r\n60000 40000\r\n40000 40000\r\n40000 20000\r\n"
                                            ".FLATE 2:\r\n..OBJTYPE Skog\r\n..REF :1\r\n..NØ\r\n50000 30000\r\n"
                                            ".KURVE 3:\r\n..OBJTYPE Veglenke\r\n..VEGKATEGORI E\r\n..NØ\r\n"
                                            "10000 70000\r\n90000 70000\r\n");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(fil)}, 1));
    ASSERT_TRUE(kommando(u"Tegn/Base"));
    // The share of the pixels in the colour: inside the forest (a few pixels
    // in from its edges), or along the road's middle.
    const auto andel = [&](bool flate, QRgb farge) {
        view().repaint();
        const QImage b = view().grab().toImage();
        int treff = 0, alle = 0;
        if (flate) {
            const QPoint p0 = piksel(200, 600), p1 = piksel(400, 400);
            for (int y = p0.y() + 4; y < p1.y() - 4; ++y)
                for (int x = p0.x() + 4; x < p1.x() - 4; ++x, ++alle)
                    treff += (b.pixel(x, y) & 0xFFFFFF) == (farge & 0xFFFFFF);
        } else {
            const QPoint p0 = piksel(700, 800), p1 = piksel(700, 200);
            for (int y = p0.y(); y < p1.y(); ++y, ++alle)
                treff += (b.pixel(p0.x(), y) & 0xFFFFFF) == (farge & 0xFFFFFF);
        }
        return alle > 0 ? double(treff) / alle : 0.0;
    };
    struct Tilfelle {
        int32_t snr;
        bool flate;
        const char* kommando;
        QRgb farge;
        const char* status;
    };
    const Tilfelle tilfeller[] = {
        {2, true, "Utvalg/Aktuell/Inn", qRgb(255, 128, 255), "1 gruppe(r) er lagt til utvalget. 1 av 3 grupper er i utvalget."},
        {2, true, "Utvalg/Aktuell/Ut", qRgb(214, 214, 214), "1 gruppe(r) er fjernet fra utvalget. 0 av 3 grupper er i utvalget."},
        {3, false, "Utvalg/Aktuell/Inn", qRgb(255, 0, 128), "1 gruppe(r) er lagt til utvalget. 1 av 3 grupper er i utvalget."},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(std::string(t.kommando) + " " + std::to_string(t.snr));
        ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(fil), t.snr, u"Flytt til gruppe"));
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        ASSERT_TRUE(kommando(u"Tegn/Base"));
        EXPECT_LT(andel(t.flate, t.farge), 0.05) << "not in the colour before";
        ASSERT_TRUE(kommando(plat::fromUtf8(t.kommando)));
        EXPECT_GT(andel(t.flate, t.farge), 0.9) << "in the colour after";
        EXPECT_EQ(app->Hovedvindu()->Statustekst(2).toStdString(), t.status);
        skjermbilde(std::string(t.flate ? "utvalg-flate-" : "utvalg-vei-") + (t.kommando + 15) + ".png");
    }
    // The next drawing shows the selection as the map draws it.
    ASSERT_TRUE(kommando(u"Tegn/Nytt"));
    EXPECT_LT(andel(false, qRgb(255, 0, 128)), 0.05);

    // Utvalg > Velg: a click in the forest takes it in, with Ctrl lets it
    // go; drawn so as well.
    ASSERT_TRUE(kommando(u"Utvalg/Velg"));
    ASSERT_TRUE(SpinnTil([] { return ViVerktoy().Aktuelt() == 8; }));
    for (const bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl ? "Ctrl+click" : "click");
        const QPointF p = piksel(300, 500);
        const Qt::KeyboardModifiers taster = ctrl ? Qt::ControlModifier : Qt::NoModifier;
        QMouseEvent ned(QEvent::MouseButtonPress, p, view().mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, taster);
        QMouseEvent opp(QEvent::MouseButtonRelease, p, view().mapToGlobal(p), Qt::LeftButton, Qt::NoButton, taster);
        QApplication::sendEvent(&view(), &ned);
        QApplication::sendEvent(&view(), &opp);
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        Spinn();
        EXPECT_GT(andel(true, ctrl ? qRgb(214, 214, 214) : qRgb(255, 128, 255)), 0.9);
        skjermbilde(ctrl ? "utvalg-pek-ut.png" : "utvalg-pek-inn.png");
    }
}

// Lag > Oppsett datalag...: "Bruk" draws the map with what it stored while
// the dialog stays open: the foreground's data off is gone from the map, on
// again it is back.
TEST_F(SkjermBrukerveg, BrukTegnerKartetMensDialogenStaar)
{
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    const int linjer = TellFarge(view().HentBilde(), kLinje);
    ASSERT_GT(linjer, 1000);
    int av = -1, paa = -1;
    ASSERT_TRUE(KjorKommandoMedDialog<dlgLagOppsDatalag>(*app, 32828, [&](dlgLagOppsDatalag& dlg) {
        auto* tegn = qobject_cast<QCheckBox*>(dlg.item(14146));
        QPushButton* bruk = FinnKnapp(dlg, QStringLiteral("Bruk"));
        ASSERT_NE(tegn, nullptr);
        ASSERT_NE(bruk, nullptr);
        ASSERT_TRUE(tegn->isChecked());
        tegn->setChecked(false);
        bruk->click();
        av = TellFarge(view().HentBilde(), kLinje);
        skjermbilde("bruk-dialog.png", &dlg);
        skjermbilde("bruk-av.png");
        tegn->setChecked(true);
        bruk->click();
        paa = TellFarge(view().HentBilde(), kLinje);
        EXPECT_TRUE(dlg.isVisible()) << "the dialog stays open";
        FinnKnapp(dlg, QStringLiteral("Avbryt"))->click();
    }));
    EXPECT_LT(av, linjer / 50) << "drawn without the data before the dialog closed";
    EXPECT_GT(paa, linjer * 9 / 10) << "and with it again";
}

// With the selection filter on (the buildings selected, "Tegn på nytt"),
// Fil > Backup > Hent backup brings the file back with its buildings still
// selected: drawn in their colour, also after F5, the rest in grey.
TEST_F(SkjermBrukerveg, HentetBackupBeholderUtvalget)
{
    InstallerRegelTegning(UT_FraPath(KopierEksempel(mappe, "Eksempel.kom")));
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    ASSERT_TRUE(KjorKommandoMedDialog<dlgFilBackup>(*app, 33461, [](dlgFilBackup& d) {
        FinnKnapp(d, QStringLiteral("Start"))->click();
    }));
    ASSERT_TRUE(VelgEgenskap(*app, u"VELG ..OBJTYPE = Bygning"));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    Spinn(40);
    ASSERT_NE(UtvalgAktivt(), 0);
    const auto telling = [&] {
        const QImage b = view().HentBilde();
        return std::make_pair(TellFarge(b, kBygning), TellFarge(b, kGraa));
    };
    const auto [bygning, graa] = telling();
    ASSERT_GT(bygning, 100);
    ASSERT_GT(graa, 1000);

    ASSERT_TRUE(KjorKommandoMedDialog<dlgFilBackupHent>(*app, 33462, [](dlgFilBackupHent& d) {
        ASSERT_EQ(d.Liste()->rowCount(), 1);
        d.Liste()->selectAll();
        FinnKnapp(d, QStringLiteral("OK"))->click();
    }));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 1 && LJ_Ledig(); }));
    Spinn(40);
    EXPECT_NE(UtvalgAktivt(), 0);
    for (const char* etter : {"the restore", "F5"}) {
        SCOPED_TRACE(etter);
        const auto [b, g] = telling();
        EXPECT_GT(b, bygning * 9 / 10) << "the buildings keep their colour";
        EXPECT_GT(g, graa * 9 / 10);
        skjermbilde(std::string("backup-") + (etter[0] == 'F' ? "f5" : "hentet") + ".png");
        ASSERT_TRUE(kommando(u"Tegn/Nytt"));
    }
}

// A window saved and set again ten times, each way the user keeps one: by
// name (Tegn > Lagre vindu, Tegn > Tegn vindu), by the previous base (the
// exit, Fil > Forrige base) and by a project (Fil > Prosjekt): the scale and
// the corners stay as they were.
TEST_F(SkjermBrukerveg, LagretVinduKommerTilbakeSomDetVar)
{
    // The saved windows are the process's: this case's go with it.
    struct Tom {
        Tom() { tom(); }
        ~Tom() { tom(); }
        static void tom()
        {
            cVindusliste& liste = Vi_Vindusliste();
            for (const std::u16string& linje : liste.Hent())
                if (const auto v = cVindusliste::Tolk(linje))
                    liste.Slett(v->navn);
        }
    } tom;
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(oslo)}, 1));
    ASSERT_TRUE(kommando(u"Tegn/Pluss"));
    const double skala = view().Maalestokk();
    const std::array<double, 8> hjorner = view().Hjorner();
    ASSERT_GT(skala, 100);
    const auto sammeVindu = [&](int runde) {
        // A project keeps the window to the centimetre.
        EXPECT_NEAR(view().Maalestokk() / skala, 1.0, 1e-5) << "round " << runde << ": 1:" << view().Maalestokk();
        const std::array<double, 8> h = view().Hjorner();
        for (size_t i = 0; i < h.size(); ++i)
            EXPECT_NEAR(h[i], hjorner[i], 0.05) << "round " << runde << ", value " << i;
    };

    {
        SCOPED_TRACE("by name");
        for (int runde = 1; runde <= 10; ++runde) {
            const std::string navn = "Vindu" + std::to_string(runde);
            ASSERT_TRUE(makro(".Tegn/LagreVindu\r\n..Navn " + navn + "\r\n"));
            ASSERT_TRUE(kommando(u"Tegn/Base"));
            ASSERT_TRUE(makro(".Tegn/TegnVindu\r\n..Vindusliste " + navn + "\r\n"));
            sammeVindu(runde);
        }
    }
    {
        SCOPED_TRACE("previous base");
        for (int runde = 1; runde <= 10; ++runde) {
            AvsluttSomBruker(app);
            ASSERT_TRUE(StartProgram(app, {}, 0));
            KjorKommando(32778);
            ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 1; })) << bokser.Liste();
            ASSERT_TRUE(SpinnTil([] { return !MakroKjorer() && LJ_Ledig(); }));
            VentPaaMakro(false);
            Spinn();
            sammeVindu(runde);
        }
    }
    {
        SCOPED_TRACE("project");
        const fs::path pro = mappe / "prosjekt.pro";
        // The project runs as a macro: its end is in the log.
        const auto prosjekt = [&](std::u16string_view navn, bool kjores) {
            const auto kjort = [&] {
                const std::string logg = LesFil(UT_TilPath(HL_HentAapenLogg()));
                size_t n = 0;
                for (size_t p = 0; (p = logg.find("Avsluttet makro: \"" + pro.string(), p)) != std::string::npos; ++p)
                    ++n;
                return n;
            };
            const size_t for_ = kjort();
            HentOppsett()->Prosjektfil = UT_FraPath(pro);
            return KjorKommandoMedDialog<dlgFilProsjektfilOpne>(*app, FinnKommandoId(HentKommandoregister(), navn),
                                                                 [](dlgFilProsjektfilOpne& d) { d.accept(); }) &&
                   SpinnTil([&] { return (!kjores || kjort() > for_) && !MakroKjorer() && LJ_Ledig(); });
        };
        for (int runde = 1; runde <= 10; ++runde) {
            fs::remove(pro);
            ASSERT_TRUE(prosjekt(u"Fil/Prosjekt/Lagre", false));
            ASSERT_TRUE(fs::exists(pro));
            ASSERT_TRUE(kommando(u"Tegn/Base"));
            ASSERT_TRUE(prosjekt(u"Fil/Prosjekt/Åpne", true)) << bokser.Liste();
            VentPaaMakro(false);
            Spinn();
            ASSERT_EQ(app->Dokument()->AntallFiler(), 1);
            sammeVindu(runde);
        }
    }
    skjermbilde("vindu-tilbake.png");
}

namespace {

constexpr QRgb kEuropavegRod = qRgb(230, 80, 60);
constexpr QRgb kEuropavegKant = qRgb(80, 80, 80);
constexpr QRgb kBekk = qRgb(40, 110, 190);

// Close to the colour (a line's edges are blended with the white map).
bool naerFarge(QRgb p, QRgb farge)
{
    return std::abs(qRed(p) - qRed(farge)) < 40 && std::abs(qGreen(p) - qGreen(farge)) < 40 &&
           std::abs(qBlue(p) - qBlue(farge)) < 40;
}

} // namespace

// Red > GINFO... on the current group, a European road turned into a
// stream: the map shows the stream's thin blue line where the road's wide
// red and grey were, at once, without F5; the road's colours are gone from
// beside it too. The scale bar and north arrow stay on the map. So it stays
// after Escape composes the window again and after a pan that draws only
// the strip it uncovers; F5 draws it so as well.
TEST_F(SkjermBrukerveg, GinfoEndringVisesPaaKartetStraks)
{
    InstallerRegelTegning(UT_FraPath(KopierEksempel(mappe, "Eksempel.kom")));
    const fs::path fil = zozo("ginfo.sos", ".KURVE 1:\r\n..OBJTYPE Veglenke\r\n..VEGKATEGORI E\r\n..NØ\r\n"
                                           "10000 50000\r\n90000 50000\r\n"
                                           ".KURVE 2:\r\n..OBJTYPE Bekk\r\n..NØ\r\n10000 20000\r\n90000 20000\r\n");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(fil)}, 1));
    ASSERT_TRUE(makro(".Tegn/Rotasjonoppsett\r\n..MstokkLinjal 1\r\n..Nordpil 1\r\n"));
    ASSERT_TRUE(kommando(u"Tegn/Base"));
    ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(fil), 1, u"Flytt til gruppe"));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    Spinn();
    // Along the road's middle, north 300-700 (inside the window after the
    // pan too), and two pixels beside it: the shares of the pixels near
    // the colour.
    struct Langs {
        double midt, ved;
    };
    const auto langs = [&](QRgb farge) {
        const QImage b = view().HentBilde();
        const QPoint p0 = piksel(500, 700), p1 = piksel(500, 300);
        int midt = 0, ved = 0, alle = 0;
        for (int y = p0.y(); y <= p1.y(); ++y, ++alle) {
            midt += naerFarge(b.pixel(p0.x(), y), farge);
            ved += naerFarge(b.pixel(p0.x() - 2, y), farge) + naerFarge(b.pixel(p0.x() + 2, y), farge);
        }
        return alle > 0 ? Langs{double(midt) / alle, double(ved) / (2 * alle)} : Langs{0, 0};
    };
    kartbilde("ginfo-for.png");
    // The scale bar and north arrow are the map's only black.
    const int pynt = TellFarge(view().HentBilde(), kLinje);
    ASSERT_GT(pynt, 50) << "the scale bar and north arrow are on";
    ASSERT_GT(langs(kEuropavegRod).midt, 0.9);
    ASSERT_GT(langs(kEuropavegKant).ved + langs(kEuropavegRod).ved, 0.9);
    ASSERT_LT(langs(kBekk).midt, 0.05);
    ASSERT_NO_FATAL_FAILURE(endreObjtype(u"Veglenke", u"Bekk"));
    // The window; the map under the current group's magenta follows.
    skjermbilde("ginfo-endret.png");
    struct Steg {
        const char* hva;
        const char* bilde;
        std::function<void()> gjor;
    };
    const Steg steg[] = {
        {"the edit", "ginfo-endret-kart.png", [] {}},
        {"Escape", "ginfo-escape.png",
         [&] {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&view(), &esc);
             Spinn();
         }},
        {"a pan", "ginfo-panorert.png",
         [&] {
             // Dragged 200 pixels to the left with the pan tool: the road's
             // pixels are those of the moved picture.
             KjorKommando(FinnKommandoId(HentKommandoregister(), u"Tegn/Panorer"));
             ASSERT_TRUE(SpinnTil([] { return ViVerktoy().Aktuelt() == 2; }));
             const QPointF fra = piksel(500, 500), til = fra - QPointF(200, 0);
             for (const auto& [type, p, knapper] :
                  {std::tuple{QEvent::MouseButtonPress, fra, Qt::MouseButtons(Qt::LeftButton)},
                   std::tuple{QEvent::MouseMove, (fra + til) / 2, Qt::MouseButtons(Qt::LeftButton)},
                   std::tuple{QEvent::MouseMove, til, Qt::MouseButtons(Qt::LeftButton)},
                   std::tuple{QEvent::MouseButtonRelease, til, Qt::MouseButtons(Qt::NoButton)}}) {
                 QMouseEvent e(type, p, view().mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                               knapper, Qt::NoModifier);
                 QApplication::sendEvent(&view(), &e);
             }
             ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
             Spinn();
             ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
             KjorKommando(FinnKommandoId(HentKommandoregister(), u"Vis/StdVkt"));
             EXPECT_NEAR(piksel(500, 500).x(), til.x(), 2) << "the map moved";
         }},
        {"F5", "ginfo-etter-f5.png", [&] { ASSERT_TRUE(kommando(u"Tegn/Nytt")); }},
    };
    for (const Steg& s : steg) {
        SCOPED_TRACE(s.hva);
        s.gjor();
        if (HasFatalFailure())
            return;
        const Langs bekk = langs(kBekk), rod = langs(kEuropavegRod), kant = langs(kEuropavegKant);
        EXPECT_GT(bekk.midt, 0.9) << "the stream's blue";
        EXPECT_LT(rod.midt + rod.ved, 0.02) << "no road's red left";
        EXPECT_LT(kant.ved, 0.02) << "nor its grey edge";
        EXPECT_NEAR(TellFarge(view().HentBilde(), kLinje), pynt, pynt / 10) << "the scale bar and north arrow";
        kartbilde(s.bilde);
    }
}

// Red > GINFO... on a forest turned into a bog, which the rules do not
// fill: the forest's fill is gone from the map at once, the ground white,
// and so after F5.
TEST_F(SkjermBrukerveg, GinfoEndringAvFlateVisesStraks)
{
    InstallerRegelTegning(UT_FraPath(KopierEksempel(mappe, "Eksempel.kom")));
    // 200 x 200 m: east 200-400, north 400-600.
    const fs::path fil = zozo("flate.sos", ".KURVE 1:\r\n..OBJTYPE Arealbrukgrense\r\n..NØ\r\n40000 20000\r\n"
                                           "60000 20000\r\n60000 40000\r\n40000 40000\r\n40000 20000\r\n"
                                           ".FLATE 2:\r\n..OBJTYPE Skog\r\n..REF :1\r\n..NØ\r\n50000 30000\r\n");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(fil)}, 1));
    ASSERT_TRUE(kommando(u"Tegn/Base"));
    ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(fil), 2, u"Flytt til gruppe"));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    Spinn();
    // The share of the pixels in the colour inside the forest, a few pixels
    // in from its edges.
    const auto andel = [&](QRgb farge) {
        const QImage b = view().HentBilde();
        const QPoint p0 = piksel(200, 600), p1 = piksel(400, 400);
        int treff = 0, alle = 0;
        for (int y = p0.y() + 4; y < p1.y() - 4; ++y)
            for (int x = p0.x() + 4; x < p1.x() - 4; ++x, ++alle)
                treff += (b.pixel(x, y) & 0xFFFFFF) == (farge & 0xFFFFFF);
        return alle > 0 ? double(treff) / alle : 0.0;
    };
    ASSERT_GT(andel(kSkog), 0.9);
    kartbilde("ginfo-flate-for.png");
    ASSERT_NO_FATAL_FAILURE(endreObjtype(u"Skog", u"Myr"));
    for (const char* etter : {"the edit", "F5"}) {
        SCOPED_TRACE(etter);
        EXPECT_LT(andel(kSkog), 0.02) << "the forest's fill is gone";
        EXPECT_GT(andel(qRgb(255, 255, 255)), 0.98) << "white ground";
        kartbilde(etter[0] == 'F' ? "ginfo-flate-f5.png" : "ginfo-flate.png");
        ASSERT_TRUE(kommando(u"Tegn/Nytt"));
    }
}

// A group drawn straight onto the map window over the window composed
// anew (the way a search shows the group it found) keeps the scale bar and
// north arrow the window's own composing draws.
TEST_F(SkjermBrukerveg, GruppePaaSkjermenOverNySammensettingBeholderPynten)
{
    InstallerRegelTegning(UT_FraPath(KopierEksempel(mappe, "Eksempel.kom")));
    const fs::path fil = zozo("pynt.sos", ".KURVE 1:\r\n..OBJTYPE Bekk\r\n..NØ\r\n10000 50000\r\n90000 50000\r\n");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(fil)}, 1));
    ASSERT_TRUE(makro(".Tegn/Rotasjonoppsett\r\n..MstokkLinjal 1\r\n..Nordpil 1\r\n"));
    ASSERT_TRUE(kommando(u"Tegn/Base"));
    ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(fil), 1, u"Flytt til gruppe"));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    Spinn();
    const int pynt = TellFarge(view().HentBilde(), kLinje);
    ASSERT_GT(pynt, 50) << "the scale bar and north arrow are on";
    const int rod = TellFarge(view().HentBilde(), qRgb(255, 0, 0));
    bool tegnet = false;
    {
        auto laas = app->Dokument()->LaasBaser();
        const LagPeker fg = app->Dokument()->LagAdmin().Framgrunn();
        ASSERT_NE(fg, nullptr);
        const std::vector<LC_FILADM*> filer = DatalagFiler(fg->Base());
        ASSERT_EQ(filer.size(), 1u);
        LC_BGR bgr{filer[0], 0};
        ASSERT_EQ(fg->Base().LC_FiSn(filer[0], 1, &bgr), 1);
        ASSERT_GE(fg->Base().LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        tegnet = TegnGruppePaaSkjerm(*fg->Regler(), TR_TEGN_ALT, 0x0000FF, 1, INT32_MAX, TR_SKJERM_SETT_SAMMEN);
    }
    ASSERT_TRUE(tegnet);
    Spinn();
    const QImage b = view().HentBilde();
    EXPECT_GT(TellFarge(b, qRgb(255, 0, 0)), rod + 50) << "the group in red over the map";
    EXPECT_NEAR(TellFarge(b, kLinje), pynt, pynt / 10) << "the scale bar and north arrow";
    skjermbilde("gruppe-paa-skjermen.png");
}
