// What a user sees of the drawing in the program itself, offscreen and
// driven by macros: the last picture stretched into the new window at once
// after a zoom, and a raster image drawn in theme colours as its own rule
// draws it. With KOVLA_SKJERMBILDER naming a folder the pictures are saved
// there for a look.
#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

#include <gdal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "AppVerktoy.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "GruppeFilter.h"
#include "Innstillinger.h"
#include "KartTegning.h"
#include "CMainFrame.h"
#include "CTirbo.h"
#include "Kommandoregister.h"
#include "KovlaArbeidsliste.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "Pekeverktoy.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "Utf.h"
#include "VinduTestHjelp.h"
#include "cAktGruppe.h"
#include "cOppsett.h"
#include "cTegneflate.h"
#include "CZozoObjDef.h"
#include "dlgFeilRapport.h"
#include "dlgFilOppsett.h"
#include "Arbeidsliste.h"
#include "RapportFil.h"
#include "dlgVisOppsett.h"

namespace fs = std::filesystem;

namespace {

void lagre(const QImage& bilde, const char* navn)
{
    if (const char* mappe = std::getenv("KOVLA_SKJERMBILDER")) {
        fs::create_directories(mappe);
        bilde.save(QString::fromStdString((fs::path(mappe) / navn).string()));
    }
}

// Plays the macro's commands and waits until it and its jobs have ended.
bool spillMakro(const fs::path& mappe, const std::string& kommandoer)
{
    return SpillMakro(mappe / "tegning.MKO", kommandoer);
}

// The share of 4 x 4 blocks whose mean colours differ by more than a little
// in some channel: two smooth scalings of one picture agree, a picture and
// its stretched copy do not (pictures of different sizes differ everywhere).
double ulikAndel(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    constexpr int kBlokk = 4;
    int64_t ulike = 0, alle = 0;
    for (int r0 = 0; r0 + kBlokk <= x.height(); r0 += kBlokk)
        for (int c0 = 0; c0 + kBlokk <= x.width(); c0 += kBlokk) {
            int sum[2][3] = {};
            for (int r = r0; r < r0 + kBlokk; ++r)
                for (int c = c0; c < c0 + kBlokk; ++c)
                    for (int i = 0; i < 2; ++i) {
                        const QRgb p = (i == 0 ? x : y).pixel(c, r);
                        sum[i][0] += qRed(p), sum[i][1] += qGreen(p), sum[i][2] += qBlue(p);
                    }
            bool ulik = false;
            for (int k = 0; k < 3; ++k)
                ulik = ulik || std::abs(sum[0][k] - sum[1][k]) > 24 * kBlokk * kBlokk;
            ulike += ulik;
            ++alle;
        }
    return alle == 0 ? 1.0 : static_cast<double>(ulike) / static_cast<double>(alle);
}

// The preview expected after a zoom, made here: the window's background,
// the data's area on paper, and the picture shown before (of the window
// with the corners gammel) stretched into that window's place in the new
// view.
QImage forhandsfasit(CKovlaApp& app, const QImage& foer, const std::array<double, 8>& gammel, const cVisning& ny)
{
    const uint32_t bakgrunn = app.Dokument()->LagAdmin().Skjermflate()->HentBakgrunnsfarge();
    double omr[4] = {};
    app.Dokument()->HentOmraade(omr[0], omr[1], omr[2], omr[3]);
    QImage fasit(foer.size(), QImage::Format_RGB32);
    fasit.fill(QColor(bakgrunn & 0xFF, (bakgrunn >> 8) & 0xFF, (bakgrunn >> 16) & 0xFF));
    QPainter p(&fasit);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ny.TerrengTilPiksel(omr[0], omr[1], x0, y0);
    ny.TerrengTilPiksel(omr[2], omr[3], x1, y1);
    p.fillRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized(), Qt::white);
    ny.TerrengTilPiksel(gammel[0], gammel[1], x0, y0);
    ny.TerrengTilPiksel(gammel[4], gammel[5], x1, y1);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized(), foer);
    p.end();
    return fasit;
}

class TegningBrukerveg : public testing::Test {
protected:
    void TearDown() override
    {
        SettKartTegneKrok({});
        AvsluttProgram(app);
        for (const Boks& b : bokser.Bokser())
            ADD_FAILURE() << "box: " << plat::toUtf8(b.tekst);
    }
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

// After "Tegn/Pluss" and "Tegn/Minus" (the "+" and "-" keys) and a
// rectangle dragged with "Tegn/Zoom" the window shows, before the layers
// draw anew, its last picture stretched from the old window into the new:
// the background first, the data's area on paper, then the old picture in
// the old window's place. The picture expected is made here from the one
// shown before.
TEST_F(TegningBrukerveg, ZoomViserForrigeBildeStrukketFoerNyTegning)
{
    const fs::path mappe = NyMappe("forhandsvisning");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    CKovlaView& view = *app->View();
    for (const char* kommando : {"Tegn/Pluss", "Tegn/Minus", "Tegn/Zoom"}) {
        SCOPED_TRACE(kommando);
        const QImage foer = view.HentBilde();
        const std::array<double, 8> gammel = view.Hjorner();
        // The window as the zoom's drawing begins, before the layers draw.
        std::mutex laas;
        QImage forhand;
        std::atomic<int> kall{0};
        SettKartTegneKrok([&](cKartTegneJobb&) {
            if (kall++ == 0) {
                std::lock_guard l(laas);
                forhand = view.HentBilde();
            }
            return false;
        });
        // The zoom commands are the user's own (no macro runs them): sent as
        // the menu or the key sends them; the zoom tool gets a rectangle
        // dragged over the middle of the map.
        const uint32_t id = FinnKommandoId(HentKommandoregister(), plat::fromUtf8(kommando));
        ASSERT_NE(id, 0u);
        plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, id, 0);
        if (std::string_view(kommando) == "Tegn/Zoom") {
            ASSERT_TRUE(SpinnTil([] { return ViVerktoy().Aktuelt() == 1; }));
            const QPointF fra(view.width() * 0.3, view.height() * 0.3), til(view.width() * 0.6, view.height() * 0.55);
            const auto mus = [&](QEvent::Type type, QPointF pos, Qt::MouseButtons knapper) {
                QMouseEvent e(type, pos, view.mapToGlobal(pos), Qt::LeftButton, knapper, Qt::NoModifier);
                QApplication::sendEvent(&view, &e);
            };
            mus(QEvent::MouseButtonPress, fra, Qt::LeftButton);
            mus(QEvent::MouseMove, (fra + til) / 2, Qt::LeftButton);
            mus(QEvent::MouseMove, til, Qt::LeftButton);
            mus(QEvent::MouseButtonRelease, til, Qt::NoButton);
        }
        ASSERT_TRUE(SpinnTil([&] { return kall.load() > 0 && LJ_Ledig(); }));
        Spinn();
        SettKartTegneKrok({});
        ASSERT_GE(kall.load(), 1);
        const cVisning ny = view.HentVisning();
        ASSERT_NE(ny.HentMaalestokkfaktor(), 0.0);

        const QImage fasit = forhandsfasit(*app, foer, gammel, ny);
        std::lock_guard l(laas);
        lagre(foer, (std::string(kommando).substr(5) + "-foer.png").c_str());
        lagre(forhand, (std::string(kommando).substr(5) + "-forhandsvisning.png").c_str());
        lagre(fasit, (std::string(kommando).substr(5) + "-fasit.png").c_str());
        EXPECT_GT(ulikAndel(forhand, foer), 0.05) << "the window was not stretched";
        EXPECT_LT(ulikAndel(forhand, fasit), 0.02);
        // The drawing that follows is the new window's own.
        EXPECT_GT(ulikAndel(view.HentBilde(), foer), 0.05);
    }
}

// Two zooms before the first one's drawing has begun (the worker busy with
// another job): the preview stretches the picture the window shows, that of
// the window before both zooms, into the window after them.
TEST_F(TegningBrukerveg, ToZoomFoerTegningenStrekkerBildetVinduetViser)
{
    const fs::path mappe = NyMappe("tozoom");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    CKovlaView& view = *app->View();
    const QImage foer = view.HentBilde();
    const std::array<double, 8> gammel = view.Hjorner();
    std::mutex laas;
    std::condition_variable vekk;
    bool slipp = false, opptatt = false;
    StartLangJobb(u"Opptatt", LJ_VANLIG, kIngenVindu, [&] {
        std::unique_lock l(laas);
        opptatt = true;
        vekk.notify_all();
        vekk.wait(l, [&] { return slipp; });
    }, 0);
    {
        std::unique_lock l(laas);
        ASSERT_TRUE(vekk.wait_for(l, std::chrono::seconds(60), [&] { return opptatt; }));
    }
    QImage forhand;
    std::atomic<int> kall{0};
    SettKartTegneKrok([&](cKartTegneJobb&) {
        if (kall++ == 0)
            forhand = view.HentBilde();
        return false;
    });
    const uint32_t pluss = FinnKommandoId(HentKommandoregister(), u"Tegn/Pluss");
    plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, pluss, 0);
    plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, pluss, 0);
    {
        std::lock_guard l(laas);
        slipp = true;
    }
    vekk.notify_all();
    ASSERT_TRUE(SpinnTil([&] { return kall.load() > 0 && LJ_Ledig(); }));
    SettKartTegneKrok({});
    const QImage fasit = forhandsfasit(*app, foer, gammel, view.HentVisning());
    lagre(forhand, "tozoom-forhandsvisning.png");
    lagre(fasit, "tozoom-fasit.png");
    EXPECT_GT(ulikAndel(forhand, foer), 0.05) << "the window was not stretched";
    EXPECT_LT(ulikAndel(forhand, fasit), 0.02);
}

// Holds the thread that calls Hold until the test lets it go; a hold that
// is never let go ends by itself after a minute and says so.
class LaasHolder {
public:
    void Hold()
    {
        std::unique_lock l(laas_);
        holder_ = true;
        vekk_.notify_all();
        if (!vekk_.wait_for(l, std::chrono::seconds(60), [&] { return slipp_; }))
            utlopt_ = true;
        holder_ = false;
    }
    bool Holder() const
    {
        std::lock_guard l(laas_);
        return holder_;
    }
    void Slipp()
    {
        std::lock_guard l(laas_);
        slipp_ = true;
        vekk_.notify_all();
    }
    bool Utlopt() const
    {
        std::lock_guard l(laas_);
        return utlopt_;
    }

private:
    mutable std::mutex laas_;
    std::condition_variable vekk_;
    bool holder_ = false, slipp_ = false, utlopt_ = false;
};

// The enabled state of every command of the main window but those that
// follow the job itself (Avbryt and the pointer).
std::map<uint32_t, bool> kommandotilstander(CMainFrame& ramme)
{
    std::map<uint32_t, bool> t;
    for (const auto& [id, post] : HentKommandoregister())
        if (id != kKommandoAvbryt && id != kKommandoPek)
            if (const QAction* a = ramme.Handling(id))
                t[id] = a->isEnabled();
    return t;
}

// While a drawing or another job holds the document's base lock, the UI
// thread goes on: its timers fire, the main window's own update and every
// menu as it opens read the commands' states, the current group's read-out
// is made, "Vis/Oppsett", "Hjelp/OmKovla", "Kontroll/GMLDokument" and
// "Fil/Oppsett" open (the last left with OK and another object-definition
// file: the program names the new file at once, and its settings and the new
// definitions reach the bases once the job is done), and "Hjelp/OmBasen"
// returns at once (its numbers come once the job is done). What the menus
// show then is what they show once the job has ended. The work-list window
// opens with its lines and goes to a line's group, which is current once the
// job is done. The job is held until the UI thread is done (no timing): a UI
// call that waited for the lock would hold the test until the hold gives up,
// and fail it.
TEST_F(TegningBrukerveg, GrensesnittetVenterIkkePaaBaselaasen)
{
    const fs::path mappe = NyMappe("baselaas");
    const GavloInnstillinger gavlo(mappe);
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    CMainFrame& ramme = *app->Hovedvindu();
    CKovlaDoc& doc = *app->Dokument();
    const uint32_t nytt = FinnKommandoId(HentKommandoregister(), u"Tegn/Nytt");
    ASSERT_NE(nytt, 0u);
    // The commands that open a dialog, and whether it shows while the job
    // holds the bases (or once the job is done).
    const std::pair<const char16_t*, bool> dialoger[] = {
        {u"Vis/Oppsett", true},          {u"Hjelp/OmKovla", true}, {u"Kontroll/GMLDokument", true},
        {u"Fil/Oppsett", true},          {u"Hjelp/OmBasen", false}};
    const uint32_t arbeidsliste = FinnKommandoId(HentKommandoregister(), u"Vis/Arbeidsliste");
    ASSERT_NE(arbeidsliste, 0u);
    // A work list beside the data file naming its first two groups.
    const std::u16string datafil = doc.Filer().at(0).navn;
    int32_t snr[2] = {};
    {
        auto laas = doc.LaasBaser();
        CTirbo& fg = doc.Forgrunn();
        LC_FILADM* fil = fg.LC_FinnAapenFil(datafil);
        ASSERT_NE(fil, nullptr);
        for (int32_t i = 0; i < 2; ++i) {
            const LC_BGR b{fil, i + 1};
            ASSERT_GE(fg.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
            snr[i] = fg.LC_GetSn();
        }
    }
    SkrivFil(UT_TilPath(RapportFilnavn(datafil, ArbeidslisteEndelse(kArbeidslisteUtvalg))),
             "\"Oslo.sos\"(" + std::to_string(snr[0]) + ") : en\r\n\"Oslo.sos\"(" + std::to_string(snr[1]) +
                 ") : to\r\n");
    struct Tilfelle {
        const char* navn;
        std::function<void(LaasHolder&)> start;
    };
    const Tilfelle tilfeller[] = {
        {"a drawing",
         [&](LaasHolder& h) {
             SettKartTegneKrok([&h, forste = std::make_shared<std::atomic<bool>>(true)](cKartTegneJobb&) {
                 if (forste->exchange(false))
                     h.Hold();
                 return false;
             });
             plat::qt::sendMessage(ramme.Handle(), plat::qt::msg::Command, nytt, 0);
         }},
        {"a job",
         [&](LaasHolder& h) {
             StartLangJobb(u"Holder basene", LJ_VANLIG, kIngenVindu, [&doc, &h] {
                 auto laas = doc.LaasBaser();
                 h.Hold();
             }, 0);
         }},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        // Fil/Oppsett's OK switches to a definition file of the case's own,
        // whose rule tells the cases apart.
        const std::string nr = std::to_string(&t - tilfeller + 1);
        const fs::path objdef = mappe / ("regler" + nr + ".def");
        SkrivFil(objdef, ".FORMATERING\r\n..TILFELLE %." + nr + "f\r\n");
        // The first line's group current: going to the second changes no
        // command's state.
        {
            auto laas = doc.LaasBaser();
            CTirbo& fg = doc.Forgrunn();
            const LC_BGR b{fg.LC_FinnAapenFil(datafil), 1};
            ASSERT_TRUE(AktGruppe().SettGruppe(&fg, &b, 1));
        }
        // The bases' "..IDENT" switch against the setting, for Fil/Oppsett's
        // OK to set again.
        const bool ident = HentOppsett()->LagIdent != 0;
        {
            auto laas = doc.LaasBaser();
            doc.Forgrunn().LC_SetNyIdentitet(!ident);
        }
        ramme.OppdaterKommandotilstander();
        LaasHolder h;
        t.start(h);
        ASSERT_TRUE(SpinnTil([&] { return h.Holder(); }));

        // A timer of the UI thread fires, and the main window's own update
        // runs: it shows Avbryt for the job.
        bool fyrt = false;
        QTimer::singleShot(0, [&] { fyrt = true; });
        EXPECT_TRUE(SpinnTil([&] { return fyrt; }));
        QAction* avbryt = ramme.Handling(kKommandoAvbryt);
        ASSERT_NE(avbryt, nullptr);
        avbryt->setEnabled(false);
        EXPECT_TRUE(SpinnTil([&] { return avbryt->isEnabled(); }));
        // Every menu as it opens.
        for (QAction* a : ramme.menuBar()->actions())
            if (QMenu* m = a->menu()) {
                m->popup(QPoint(0, 0));
                Spinn(2);
                m->hide();
            }
        ramme.OppdaterKommandotilstander();
        const std::map<uint32_t, bool> under = kommandotilstander(ramme);
        // The current group's read-out.
        AktGruppe().Oppdater();
        AktGruppe().VisInfo(false);
        // The dialogs (each left with Avbryt).
        std::vector<std::pair<std::u16string, bool>> vist;
        QTimer svar;
        QObject::connect(&svar, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d->isVisible()) {
                vist.emplace_back(d->windowTitle().toStdU16String(), h.Holder());
                if (auto* oppsett = dynamic_cast<dlgFilOppsett*>(d))
                    oppsett->Objdef()->setText(QString::fromStdString(objdef.string()));
                if (QPushButton* ok = d->windowTitle() == QStringLiteral("Filoppsett") ? FinnKnapp(*d, "&OK") : nullptr)
                    ok->click();
                if (d->isVisible())
                    d->reject();
            }
        });
        svar.start(10);
        for (const auto& [navn, underJobben] : dialoger) {
            const uint32_t id = FinnKommandoId(HentKommandoregister(), navn);
            ASSERT_NE(id, 0u);
            const size_t for_ = vist.size();
            plat::qt::sendMessage(ramme.Handle(), plat::qt::msg::Command, id, 0);
            EXPECT_TRUE(h.Holder()) << plat::toUtf8(navn) << " waited for the job";
            if (underJobben) {
                ASSERT_EQ(vist.size(), for_ + 1) << plat::toUtf8(navn);
                EXPECT_TRUE(vist.back().second) << plat::toUtf8(navn);
            }
        }

        // The work-list window fills its list, and goes to the second
        // line's group.
        plat::qt::sendMessage(ramme.Handle(), plat::qt::msg::Command, arbeidsliste, 0);
        dlgFeilRapport* liste = HentArbeidslisteVindu();
        ASSERT_NE(liste, nullptr);
        EXPECT_EQ(liste->AntallLinjer(), 2);
        liste->GaaTilLinje(1);
        EXPECT_EQ(liste->Statuslinje(), "Feil 2 av totalt 2 på datasettet");
        EXPECT_EQ(app->ObjdefSti(), UT_FraPath(objdef));
        EXPECT_TRUE(h.Holder());
        h.Slipp();
        ASSERT_TRUE(SpinnTil([&] { return LJ_Ledig() && vist.size() == std::size(dialoger); }));
        LukkArbeidslisteVindu();
        {
            auto laas = doc.LaasBaser();
            EXPECT_EQ(doc.Forgrunn().LC_GetNyIdentitet(), ident);
            // The bases read their attributes with the new definitions, and
            // a base made now gets them too.
            const CZozoObjDef* def = doc.Forgrunn().LC_GetObjDef();
            ASSERT_NE(def, nullptr);
            std::u16string format;
            EXPECT_TRUE(def->FinnFormatering(u"TILFELLE", format));
            EXPECT_EQ(format, plat::fromUtf8("%." + nr + "f"));
            EXPECT_EQ(doc.Bakgrunn().LC_GetObjDef(), def);
            EXPECT_EQ(LagNyBase()->LC_GetObjDef(), def);
            CTirbo* base = nullptr;
            LC_BGR g;
            ASSERT_TRUE(AktGruppe().Hent(&base, &g));
            ASSERT_EQ(base, &doc.Forgrunn());
            ASSERT_GE(base->LC_RxGr(&g, LC_LES_RB, nullptr, nullptr, nullptr), 0);
            EXPECT_EQ(base->LC_GetSn(), snr[1]);
        }
        svar.stop();
        SettKartTegneKrok({});
        EXPECT_FALSE(h.Utlopt()) << "the UI thread waited for the base lock";
        ramme.OppdaterKommandotilstander();
        const std::map<uint32_t, bool> etter = kommandotilstander(ramme);
        const uint32_t forrigeVindu = FinnKommandoId(HentKommandoregister(), u"Tegn/Forrige");
        // The zoom to the work list's group leaves a window to go back to.
        for (const auto& [id, paa] : under) {
            if (id == forrigeVindu)
                continue;
            EXPECT_EQ(paa, etter.at(id)) << id;
        }
        EXPECT_EQ(doc.AntallFiler(), 1);
    }
}

// A job that changes the current group's bits while it holds the bases: the
// menus' "is the current group active" answer keeps what it read before the
// job (the UI thread does not read the base then), and follows the change
// once the job has ended.
TEST_F(TegningBrukerveg, AktivGruppeLesesIkkeMensJobbenHolderBasene)
{
    const fs::path mappe = NyMappe("aktivgruppe");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    CMainFrame& ramme = *app->Hovedvindu();
    CKovlaDoc& doc = *app->Dokument();
    CTirbo& fg = doc.Forgrunn();
    LC_BGR bgr;
    {
        auto laas = doc.LaasBaser();
        fg.LC_InitNextBgr(&bgr);
        bool funnet = false;
        while (!funnet && fg.LC_NextBgr(&bgr, false))
            funnet = bgr.lNr > 0 && GruppeErMed(&fg, &bgr);
        ASSERT_TRUE(funnet);
        ASSERT_TRUE(AktGruppe().SettGruppe(&fg, &bgr, 1));
    }
    // A command of the main window that needs an active current group.
    uint32_t aktiv = 0;
    for (const auto& [id, post] : HentKommandoregister())
        if ((post.krav & KK_AKTIV) && !(post.krav & KK_IKKE_SLETTA) && ramme.Handling(id) &&
            KommandoTilgjengelig(id, false, false) == KT_OK)
            aktiv = id;
    ASSERT_NE(aktiv, 0u);
    ramme.OppdaterKommandotilstander();
    QAction* handling = ramme.Handling(aktiv);
    ASSERT_TRUE(handling->isEnabled());

    LaasHolder h;
    StartLangJobb(u"Endrer gruppen", LJ_VANLIG, kIngenVindu, [&] {
        auto laas = doc.LaasBaser();
        fg.LC_ClrBt(&bgr, 2); // no longer drawn
        h.Hold();
    }, 0);
    ASSERT_TRUE(SpinnTil([&] { return h.Holder(); }));
    // The main window's own update and an update asked for here.
    handling->setEnabled(false);
    EXPECT_TRUE(SpinnTil([&] { return handling->isEnabled() || !h.Holder(); }));
    ramme.OppdaterKommandotilstander();
    EXPECT_TRUE(handling->isEnabled()) << "the UI thread read the base the job holds";
    EXPECT_TRUE(h.Holder());
    h.Slipp();
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    EXPECT_FALSE(h.Utlopt());
    ramme.OppdaterKommandotilstander();
    EXPECT_FALSE(handling->isEnabled());
    {
        auto laas = doc.LaasBaser();
        fg.LC_SetBt(&bgr, 2);
    }
    ramme.OppdaterKommandotilstander();
    EXPECT_TRUE(handling->isEnabled());
}

// "Sletta Gavlo-gruppe er synlig" in "Vis/Oppsett" turned on and off again:
// the foreground base takes the mode, and the menus show it (the check of
// "Fil/Gavlo/SlettaSynlig" and the commands refused while deleted groups
// show).
TEST_F(TegningBrukerveg, GavloModusFraVisOppsettNaarMenyene)
{
    const fs::path mappe = NyMappe("gavlomodus");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    CMainFrame& ramme = *app->Hovedvindu();
    CKovlaDoc& doc = *app->Dokument();
    const uint32_t oppsett = FinnKommandoId(HentKommandoregister(), u"Vis/Oppsett");
    QAction* gavlo = ramme.Handling(33525);
    ASSERT_NE(gavlo, nullptr);
    // A command refused while deleted groups show, and available now.
    uint32_t ikkeSletta = 0;
    for (const auto& [id, post] : HentKommandoregister())
        if ((post.krav & KK_IKKE_SLETTA) && ramme.Handling(id) && KommandoTilgjengelig(id, false, false) == KT_OK)
            ikkeSletta = id;
    ASSERT_NE(ikkeSletta, 0u);
    for (const bool paa : {true, false}) {
        SCOPED_TRACE(paa ? "on" : "off");
        ASSERT_TRUE(KjorKommandoMedDialog<dlgVisOppsett>(*app, oppsett, [paa](dlgVisOppsett& d) {
            d.Gavlo()->setChecked(paa);
            d.accept();
        }));
        {
            auto laas = doc.LaasBaser();
            EXPECT_EQ(doc.Forgrunn().LC_GetGavloModus(), paa ? 1 : 0);
        }
        EXPECT_EQ(doc.ForgrunnGavloModus(), paa ? 1 : 0);
        ramme.OppdaterKommandotilstander();
        EXPECT_EQ(gavlo->isChecked(), paa);
        EXPECT_EQ(ramme.Handling(ikkeSletta)->isEnabled(), !paa) << ikkeSletta;
    }
}

// "Sletta Gavlo-gruppe er synlig" turned on by "Vis/Oppsett" in a macro
// while the worker is busy: the mode waits to be set there, and the macro's
// next line waits for it, so that a command refused while deleted groups
// show is refused.
TEST_F(TegningBrukerveg, GavloModusFraVisOppsettIMakroFoerNesteLinje)
{
    const fs::path mappe = NyMappe("gavlomakro");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    uint32_t ikkeSletta = 0;
    for (const auto& [id, post] : HentKommandoregister())
        if ((post.krav & KK_IKKE_SLETTA) && (post.krav & KK_MAKRO) && KanBrukesIMakro(id) && post.skip == 0 &&
            KommandoTilgjengelig(id, false, false) == KT_OK)
            ikkeSletta = id;
    ASSERT_NE(ikkeSletta, 0u);
    std::vector<std::u16string> bokser;
    const plat::NotifyHook forrige = plat::setNotifyHook([&](const plat::NotifyRequest& r) {
        if (r.kind != plat::NotifyKind::Debug)
            bokser.emplace_back(r.text);
        return plat::NotifyAnswer::Ok;
    });
    struct Tilbake {
        plat::NotifyHook h;
        ~Tilbake() { plat::setNotifyHook(h); }
    } tilbake{forrige};

    LaasHolder h;
    StartLangJobb(u"Holder arbeideren", LJ_VANLIG, kIngenVindu, [&h] { h.Hold(); }, 0);
    ASSERT_TRUE(SpinnTil([&] { return h.Holder(); }));
    const fs::path fil = mappe / "gavlo.MKO";
    SkrivFil(fil, "KovlaVersjon >= L1.00\r\nUTFØR\r\n.Vis/Oppsett\r\n..SlettaGavlogruppeSynlig 1\r\n." +
                      plat::toUtf8(HentKommandonavnForId(HentKommandoregister(), ikkeSletta)) + "\r\n");
    ASSERT_TRUE(OpenMakro({UT_FraPath(fil)}, HentHovedvinduHandle()));
    // The worker is let go when the macro has come to its next line, or
    // after a while, when it waits as it should.
    const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (HentMakroKommandoId() != ikkeSletta && std::chrono::steady_clock::now() < frist)
        Spinn(1);
    h.Slipp();
    ASSERT_TRUE(SpinnTil([] { return !MakroKjorer() && LJ_Ledig(); }));
    EXPECT_FALSE(h.Utlopt());
    EXPECT_EQ(app->Dokument()->ForgrunnGavloModus(), 1);
    ASSERT_FALSE(bokser.empty());
    EXPECT_NE(bokser.back().find(u"kan ikke utføres nå"), std::u16string::npos) << plat::toUtf8(bokser.back());
    ASSERT_TRUE(spillMakro(mappe, ".Vis/Oppsett\r\n..SlettaGavlogruppeSynlig 0\r\n"));
    EXPECT_EQ(app->Dokument()->ForgrunnGavloModus(), 0);
}

// Another object-definition file named by "Fil/Oppsett" in a macro while a
// job holds the bases: the UI thread does not wait for them and the program
// names the new file at once, but the macro's next line waits until the
// bases have the new definitions, and its drawing reads with them.
TEST_F(TegningBrukerveg, ObjektdefinisjonerFraFiloppsettIMakroFoerNesteLinje)
{
    const fs::path mappe = NyMappe("objdefmakro");
    const GavloInnstillinger gavlo(mappe);
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    CKovlaDoc& doc = *app->Dokument();
    const fs::path objdef = mappe / "Ny.def";
    SkrivFil(objdef, ".FORMATERING\r\n..HØYDE %.2f\r\n");
    const uint32_t nytt = FinnKommandoId(HentKommandoregister(), u"Tegn/Nytt");
    ASSERT_NE(nytt, 0u);
    // The definitions that the drawings of the macro's last line read with.
    std::mutex laas;
    std::vector<const CZozoObjDef*> tegnetMed;
    SettKartTegneKrok([&](cKartTegneJobb&) {
        if (HentMakroKommandoId() == nytt) {
            std::lock_guard l(laas);
            tegnetMed.push_back(doc.Forgrunn().LC_GetObjDef());
        }
        return false;
    });

    LaasHolder h;
    StartLangJobb(u"Holder basene", LJ_VANLIG, kIngenVindu, [&doc, &h] {
        auto l = doc.LaasBaser();
        h.Hold();
    }, 0);
    ASSERT_TRUE(SpinnTil([&] { return h.Holder(); }));
    const fs::path fil = mappe / "objdef.MKO";
    SkrivFil(fil, "KovlaVersjon >= L1.00\r\nUTFØR\r\n.Fil/Oppsett\r\n..GAVLO-objdef " + objdef.string() +
                      "\r\n.Tegn/Nytt\r\n");
    ASSERT_TRUE(OpenMakro({UT_FraPath(fil)}, HentHovedvinduHandle()));
    EXPECT_TRUE(SpinnTil([&] { return app->ObjdefSti() == UT_FraPath(objdef); }));
    EXPECT_TRUE(h.Holder()) << "Fil/Oppsett waited for the job";
    // The job is let go when the macro has come to its next line, or after
    // a while, when it waits as it should.
    const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (HentMakroKommandoId() != nytt && std::chrono::steady_clock::now() < frist)
        Spinn(1);
    EXPECT_NE(HentMakroKommandoId(), nytt) << "the macro went on before the bases had the definitions";
    h.Slipp();
    ASSERT_TRUE(SpinnTil([] { return !MakroKjorer() && LJ_Ledig(); }));
    SettKartTegneKrok({});
    EXPECT_FALSE(h.Utlopt()) << "the UI thread waited for the base lock";
    const CZozoObjDef* def = nullptr;
    {
        auto l = doc.LaasBaser();
        def = doc.Forgrunn().LC_GetObjDef();
    }
    ASSERT_NE(def, nullptr);
    std::u16string format;
    EXPECT_TRUE(def->FinnFormatering(u"HØYDE", format));
    EXPECT_EQ(format, u"%.2f");
    std::lock_guard l(laas);
    ASSERT_FALSE(tegnetMed.empty());
    for (const CZozoObjDef* d : tegnetMed)
        EXPECT_EQ(d, def);
}

// A 40 x 20 GeoTIFF, its west half red and its east half blue.
void lagBilde(const fs::path& fil)
{
    GDALAllRegister();
    GDALDriverH drv = GDALGetDriverByName("GTiff");
    ASSERT_NE(drv, nullptr);
    GDALDatasetH ds = GDALCreate(drv, fil.string().c_str(), 40, 20, 3, GDT_Byte, nullptr);
    ASSERT_NE(ds, nullptr);
    std::vector<uint8_t> rad(40);
    for (int b = 1; b <= 3; ++b) {
        GDALRasterBandH band = GDALGetRasterBand(ds, b);
        GDALSetRasterColorInterpretation(band, b == 1 ? GCI_RedBand : b == 2 ? GCI_GreenBand : GCI_BlueBand);
        for (int c = 0; c < 40; ++c)
            rad[static_cast<size_t>(c)] = b == 1 ? (c < 20 ? 255 : 0) : b == 3 ? (c < 20 ? 0 : 255) : 0;
        for (int r = 0; r < 20; ++r)
            ASSERT_EQ(GDALRasterIO(band, GF_Write, 0, r, 40, 1, rad.data(), 40, 1, GDT_Byte, 0, 0), CE_None);
    }
    GDALClose(ds);
}

// A raster reference drawn without draw rules and without one colour (theme
// colours) shows its image as the raster rule of a command file draws it.
TEST_F(TegningBrukerveg, RasterITemafargerSomEtterRegelen)
{
    const fs::path mappe = NyMappe("rastertema");
    lagBilde(mappe / "bilde.tif");
    const fs::path sos = mappe / "raster.sos";
    SkrivFil(sos, ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                  "...ENHET 1\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 1000 1000\r\n"
                  ".RASTER 1:\r\n..OBJTYPE Bilde\r\n..BILDE\r\n...BILDE-FIL \"bilde.tif\"\r\n"
                  "..NØ\r\n300 100\r\n700 900\r\n.SLUTT\r\n");
    const fs::path kom = mappe / "raster.kom";
    SkrivFil(kom, ".GRUPPE-UTVALG Bilde\r\n..VELG ..OBJTYPE = Bilde\r\n..BRUK-REGEL Bilde\r\n"
                  ".DEF-TEGNEREGEL Bilde\r\n..TEGN-RASTER\r\n");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(sos)}, 1));
    CKovlaView& view = *app->View();
    const std::string oppsett = ".Lag/OppsettDatalag\r\n";

    ASSERT_TRUE(spillMakro(mappe, oppsett + "..UtenKom_v1 1\r\n..BrukFastFargeUtenKom_v1 0\r\n"));
    const QImage tema = view.HentBilde();
    ASSERT_TRUE(spillMakro(mappe, oppsett + "..KommandoFil \"" + kom.string() + "\"\r\n..MedKom_v1 1\r\n"));
    const QImage regel = view.HentBilde();
    lagre(tema, "raster-temafarger.png");
    lagre(regel, "raster-regel.png");

    const int rodt = TellFarge(regel, qRgb(255, 0, 0)), blaatt = TellFarge(regel, qRgb(0, 0, 255));
    EXPECT_GT(rodt, 1000);
    EXPECT_GT(blaatt, 1000);
    EXPECT_NEAR(TellFarge(tema, qRgb(255, 0, 0)), rodt, rodt / 100);
    EXPECT_NEAR(TellFarge(tema, qRgb(0, 0, 255)), blaatt, blaatt / 100);
    EXPECT_LT(ulikAndel(tema, regel), 0.002);
}

// Each drawing set-up dialog opens from its menu command with its own
// caption over the sample map drawn by the sample's rules, and closes again
// with "Avbryt" (its picture saved for a look). Without a grid layer the
// grid set-up makes a new one.
TEST_F(TegningBrukerveg, TegnedialogeneAapnesFraMenyen)
{
    const fs::path mappe = NyMappe("tegnedialoger");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    const fs::path kom = fs::path(KOVLA_EKSEMPEL) / "Eksempel.kom";
    ASSERT_TRUE(spillMakro(mappe, ".Lag/OppsettDatalag\r\n..KommandoFil \"" + kom.string() + "\"\r\n..MedKom_v1 1\r\n"));
    struct Tilfelle {
        uint32_t id;
        const char* tittel;
        const char* fil;
    };
    const Tilfelle tabell[] = {
        {32828, "Tegneoppsett for datalag", "lag-oppsett-datalag.png"},
        {33546, "Nytt rutenett", "lag-nytt-rutenett.png"},
        {33434, "LAS-oppsett", "tegn-las-oppsett.png"},
        {32835, "Tegneoppsett", "tegn-rotasjonoppsett.png"},
        {33283, "Rasteroppsett", "tegn-rasteroppsett.png"},
        {33083, "Palett-redigering", "tegn-palett.png"},
        {32837, "Redigere kommandofil", "tegn-kommandofileditor.png"},
        {32838, "Lag, sjikt og utvalg", "tegn-sjikt.png"},
        {32846, "Tegner angitte kartblad", "tegn-kartid.png"},
        {32848, "Tegn med ny målestokk", "tegn-maalestokk.png"},
        {32850, "Tast inn område for zooming", "tegn-tast.png"},
        {32847, "Tegn området fra hode - velg en fil", "tegn-hode.png"},
        {32784, "Skriv ut", "fil-skriv.png"},
    };
    for (const Tilfelle& t : tabell) {
        SCOPED_TRACE(t.tittel);
        QString tittel;
        ASSERT_TRUE(KjorKommandoMedDialog(*app, t.id, [&](QWidget& d) {
            tittel = d.windowTitle();
            if (QPushButton* base = FinnKnapp(d, QStringLiteral("Base")); base && t.id == 32784) {
                base->click();
                Spinn(5);
            }
            Spinn(2);
            lagre(d.grab().toImage(), t.fil);
            if (auto* dlg = qobject_cast<QDialog*>(&d))
                dlg->reject();
        }));
        EXPECT_EQ(tittel.toStdString(), t.tittel);
    }
}

} // namespace
