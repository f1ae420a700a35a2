#include "CKovlaView.h"

#include "CDlgGAVLO.h"
#include "KovlaNyttUttrekk.h"

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <atomic>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "CKovlaDoc.h"
#include "CMainFrame.h"
#include "CLagAdmin.h"
#include "CTirbo.h"
#include "GH_Tegner.h"
#include "StartBilde.h"
#include "Surface.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "KartTegning.h"
#include "Kartoverlegg.h"
#include "KovlaAktGruppe.h"
#include "Kontrollmerker.h"
#include "GruppeFilter.h"
#include "KovlaUtvalgKommandoer.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "Pekeverktoy.h"
#include "UiThread.h"
#include "Versjon.h"
#include "VinduVerktoy.h"
#include "cLaanSkjermDC.h"
#include "Datafilaapning.h"
#include "Uttrekksomriss.h"
#include "Avdekket.h"
#include "ZoomPanorer.h"
#include "cAktGruppe.h"
#include "Hoydevisning.h"
#include "Mottakere.h"
#include "VisVariabler.h"

namespace pq = plat::qt;

namespace {
std::atomic<double> g_hjulX{0.0};
std::atomic<double> g_hjulY{0.0};
constexpr uint32_t kMarkor = kmsg::WM_USER + 10;
// Metres per pixel of scale 1 on a 96 dpi screen, and its pixels per metre.
constexpr double kViewMppPerSkala = 0.0254 / 96.0;
constexpr double kViewOpplosning = 96.0 / 0.0254;

Qt::CursorShape viewMarkorform(int32_t markor)
{
    switch (markor) {
    case 0: return Qt::BlankCursor;
    case 12144: return Qt::ArrowCursor;
    case 12126: return Qt::OpenHandCursor;
    case 12130: return Qt::PointingHandCursor;
    case kVentemarkor: return Qt::WaitCursor;
    default: return Qt::CrossCursor; // the zoom, measuring and area tools
    }
}

// Keys whose release never reports a command that did not start: mouse
// buttons, shift keys, Escape, the blank, the page, arrow and editing keys,
// the function keys and the locks.
bool viewTastOppIgnoreres(int32_t vk)
{
    return vk == 1 || vk == 2 || vk == 4 || vk == 8 || vk == 9 || vk == 12 || vk == 13 || (vk >= 16 && vk <= 20) ||
           vk == 27 || (vk >= 32 && vk <= 41) || (vk >= 43 && vk <= 47) || (vk >= 112 && vk <= 135) || vk == 144 ||
           vk == 145;
}

// The virtual-key code of a Qt key (letters and digits as themselves).
int32_t viewVirtuellTast(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    default: return 0;
    }
}

uint32_t viewTaster(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? VI_TAST_SHIFT : 0U) | (m & Qt::ControlModifier ? VI_TAST_CTRL : 0U);
}
} // namespace

// What the pointer tools ask of the map view. Called on the UI thread, but
// for the cursor, which a job's switch of tools also sets.
class CKovlaView::Vert final : public cVerktoyVert {
public:
    explicit Vert(CKovlaView& v) : v_(v) {}
    void KlippMarkor(VinduId) override { v_.grabMouse(); }
    void FrigiMarkor() override
    {
        if (QWidget::mouseGrabber() == &v_)
            v_.releaseMouse();
    }
    void VisMarkor(int32_t markor) override
    {
        QPointer<CKovlaView> meg(&v_);
        pq::postToUiThread([meg, markor] {
            if (meg)
                meg->setCursor(viewMarkorform(markor));
        });
    }
    void Pip(int32_t, int32_t) override { HentKovlaUi().Pip(PipType::Advarsel); }
    void AktiverVindu(VinduId) override
    {
        v_.activateWindow();
        v_.setFocus();
    }
    bool HentOmraade(double& a0, double& n0, double& a1, double& n1) override
    {
        return v_.doc_.HentOmraade(a0, n0, a1, n1);
    }
    bool TerrengTilPiksel(double x, double y, double& px, double& py) override
    {
        v_.HentVisning().TerrengTilPiksel(x, y, px, py);
        return std::isfinite(px) && std::isfinite(py);
    }
    void PikselTilTerreng(double px, double py, double& x, double& y) override
    {
        v_.HentVisning().PikselTilTerreng(px, py, x, y);
    }
    void TegnInvertert(VinduId, const double* x, const double* y, int32_t n) override
    {
        QPolygonF p;
        const cVisning vis = v_.HentVisning();
        for (int32_t i = 0; i < n; ++i) {
            double px = 0, py = 0;
            vis.TerrengTilPiksel(x[i], y[i], px, py);
            p.append(QPointF(std::round(px), std::round(py)));
        }
        {
            std::lock_guard lock(v_.laas_);
            auto& s = v_.strikk_;
            const auto it = std::find(s.begin(), s.end(), p);
            if (it != s.end())
                s.erase(it);
            else
                s.push_back(p);
        }
        v_.update();
    }
    bool JobbAvbrutt() override { return LJ_AktivJobbAvbrutt(); }
    bool AvbrytTegning() override { return AvbrytLangJobb(LJ_AVBRYT_TEGNING, false); }
    void LagSkjermkopi() override
    {
        std::lock_guard lock(v_.laas_);
        std::lock_guard motor(v_.flateLaas());
        v_.skjermkopi_ = v_.bilde_->image().copy();
    }
    void SlettSkjermkopi() override
    {
        std::lock_guard lock(v_.laas_);
        v_.skjermkopi_ = QImage();
    }
    void ForhandsvisPanorering(double dx, double dy) override
    {
        // The layers' last picture moved, the data extent it uncovers
        // hatched; without data the window's snapshot moved.
        const QImage flyttet = v_.doc_.LagAdmin().Panoreringsbilde(dx, dy);
        {
            std::lock_guard lock(v_.laas_);
            if (!flyttet.isNull())
                v_.skjermkopi_ = flyttet;
            v_.forskyvning_ = flyttet.isNull() ? QPointF(dx, dy) : QPointF(0, 0);
        }
        v_.update();
    }
    void KjorPaaUi(std::function<void()> f) override { pq::postToUiThread(std::move(f)); }
    void KoPlasser(const ViPekedata& d) override
    {
        // The job takes its own copy: the tool may be left before it runs.
        CKovlaView* view = &v_;
        StartLangJobb(u"Plasser", LJ_TEGNING, static_cast<VinduId>(v_.id_), [view, d] { view->Plasser(d); }, 0);
    }

private:
    CKovlaView& v_;
};

CKovlaView::CKovlaView(CKovlaDoc& doc, QWidget* forelder) : QWidget(forelder), doc_(doc)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(50, 50);
    id_ = pq::registerWindow(this, [this](uint32_t m, uintptr_t w, intptr_t l) { return melding(m, w, l); });
    vert_ = std::make_unique<Vert>(*this);
    lagBilde(width(), height(), 1.0);
    komponerTimer_.setInterval(500);
    QObject::connect(&komponerTimer_, &QTimer::timeout, this, [this] {
        if (storrelseVenter_ && lagBilde(width(), height(), devicePixelRatioF())) {
            storrelseVenter_ = false;
            egenTegning_ = true;
            TegnNytt();
            egenTegning_ = false;
        }
        komponer();
    });
    komponerTimer_.start();
}

CKovlaView::~CKovlaView()
{
    if (doc_.LagAdmin().Skjermflate() == &flate_) {
        doc_.LagAdmin().SettSkjermflate(nullptr);
        doc_.LagAdmin().SettSkjermSammensetting({});
        SettSkjermVarsel({});
    }
    if (HentKartvinduHandle() == static_cast<VinduId>(id_))
        SettKartvinduHandle(kIngenVindu);
    if (ViVerktoy().Vert() == vert_.get())
        ViVerktoy().SettVert(nullptr, kIngenVindu);
    InstallerAktGruppeVert(nullptr);
    historikk_.Nullstill();
    pq::unregisterWindow(id_);
}

bool CKovlaView::Klargjor()
{
    setAcceptDrops(true);
    klar_ = true;
    SettKartvinduHandle(static_cast<VinduId>(id_));
    ViVerktoy().SettVert(vert_.get(), static_cast<VinduId>(id_));
    // Engines that draw straight into the window borrow this surface.
    doc_.LagAdmin().SettSkjermflate(&flate_);
    // Whoever wants the window composed anew gets it as the window does it.
    doc_.LagAdmin().SettSkjermSammensetting([this] { SettSammenPaaNytt(); });
    // What they draw there shows at once, not at the next composing.
    SettSkjermVarsel([meg = QPointer<CKovlaView>(this)] {
        pq::postToUiThread([meg] {
            if (meg)
                meg->update();
        });
    });
    // Scale bar and north arrow over the map, as the view settings ask, and
    // the extract's area while the extract mode is on.
    SettLagOverleggTegner([](const cLagOverlegg& o) {
        // The pane's area while it is open, else the open extract's regions.
        if (UttrekksmodusPaa())
            TegnKartoverlegg(o, [](cTegneflate& flate) { TegnGavloAvgrensning(flate); });
        else if (VisUttrekksomriss() && (!HentUttrekksregion().ErTom() || !HentOppgaveregion().ErTom()))
            TegnKartoverlegg(o, [](cTegneflate& flate) {
                if (GH_Tegner* m = flate.HentTegner())
                    TegnUttrekksomriss(*m);
            });
        else
            TegnKartoverlegg(o);
    });
    // The current group draws and pans through this window.
    InstallerAktGruppeVert(this);
    // The selection's pointer tool and its redraw.
    InstallerUtvalg();
    return true;
}

std::recursive_mutex& CKovlaView::flateLaas() const
{
    return flate_.HentTegner()->Laas();
}

bool CKovlaView::lagBilde(int32_t bredde, int32_t hoyde, double pikselforhold)
{
    bredde = std::max(bredde, 1);
    hoyde = std::max(hoyde, 1);
    auto bilde = std::make_unique<plat::qt::ImageBuffer>(static_cast<int32_t>(std::lround(bredde * pikselforhold)),
                                                         static_cast<int32_t>(std::lround(hoyde * pikselforhold)));
    bilde->image().setDevicePixelRatio(pikselforhold);
    bilde->image().fill(Qt::white);
    const plat::qt::Rect r{0, 0, bredde, hoyde};
    std::lock_guard lock(laas_);
    if (!flate_.HentTegner()) {
        dc_ = std::make_unique<plat::qt::Surface>(*bilde);
        bilde_ = std::move(bilde);
        flate_.Opprett(dc_.get(), r, kFlateGittOpplosning, kViewOpplosning, nullptr);
        return true;
    }
    std::lock_guard motor(flateLaas());
    if (flate_.ErUtlaant())
        return false;
    {
        // The old content stays at the upper left until the new drawing.
        QPainter p(&bilde->image());
        p.drawImage(QPoint(0, 0), bilde_->image());
    }
    auto dc = std::make_unique<plat::qt::Surface>(*bilde);
    if (!flate_.ByttDc(dc.get(), r))
        return false;
    dc_ = std::move(dc);
    bilde_ = std::move(bilde);
    // The new device keeps the surface's old corners; a size change that
    // waited for a lending to end must still take the view's window.
    synkFlate();
    return true;
}

void CKovlaView::tegnInnIVindu(const QImage& bilde, QPoint til)
{
    std::lock_guard motor(flateLaas());
    QPainter& p = dc_->painter();
    p.save();
    p.resetTransform();
    p.setClipping(false);
    p.setOpacity(1.0);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (til != QPoint())
        p.fillRect(QRectF(QPointF(0, 0), bilde_->image().deviceIndependentSize()), Qt::white);
    p.drawImage(til, bilde);
    p.restore();
}

void CKovlaView::synkFlate()
{
    std::lock_guard motor(flateLaas());
    const auto h = visning_.HentVindu();
    flate_.SettTransformasjon(h[0].x, h[0].y, h[1].x, h[1].y, h[2].x, h[2].y, h[3].x, h[3].y,
                              visning_.HentMaalestokkfaktor(), 5, 1);
}

cVisning CKovlaView::paaFlate(const std::function<void(cTegneflate&)>& f)
{
    std::lock_guard lock(laas_);
    std::lock_guard motor(flateLaas());
    synkFlate();
    f(flate_);
    double c[8];
    flate_.HentVindu(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
    cVisning v = visning_;
    v.SettSentrum((c[0] + c[2] + c[4] + c[6]) / 4.0, (c[1] + c[3] + c[5] + c[7]) / 4.0);
    v.SettMeterPerPiksel(flate_.HentMaalestokkfaktor() * kViewMppPerSkala);
    v.SettRotasjon(flate_.HentRotasjon());
    // The surface follows the view's window again when the window is set.
    synkFlate();
    return v;
}

intptr_t CKovlaView::melding(uint32_t m, uintptr_t w, intptr_t)
{
    if (m == kmsg::KommandoStartet) {
        kommandoStartet_ = true;
        return 0;
    }
    if (m == kMarkor) {
        ViVerktoy().SettMidlertidigMarkor(static_cast<int32_t>(w));
        return 0;
    }
    if (m == kmsg::JobbFerdig) {
        ViVerktoy().Mus(VI_JOBB_FERDIG, 0, 0, 0);
        return 0;
    }
    if (m == pq::msg::Command) {
        KjorKommando(static_cast<uint32_t>(pq::lowWord(w)));
        return 0;
    }
    return 0;
}

std::array<double, 8> CKovlaView::VinduHjorner() const
{
    // Lower left, upper left, upper right, lower right (the settings' order).
    const auto h = HentVisning().HentVindu();
    return {h[3].x, h[3].y, h[0].x, h[0].y, h[1].x, h[1].y, h[2].x, h[2].y};
}

cVisning CKovlaView::HentVisning() const
{
    std::lock_guard lock(laas_);
    return visning_;
}

void CKovlaView::SettVisning(const cVisning& v, bool husk, bool iJobb)
{
    settVisning(v, husk, iJobb, false);
}

void CKovlaView::settVisning(const cVisning& v, bool husk, bool iJobb, bool alleData)
{
    {
        std::lock_guard lock(laas_);
        visAlleData_ = alleData;
        const int32_t b = visning_.Bredde(), h = visning_.Hoyde();
        visning_ = v;
        visning_.SettStorrelse(b, h);
        synkFlate();
    }
    if (husk)
        HuskVindu();
    if (iJobb)
        TegnIJobb();
    else
        TegnNytt();
}

void CKovlaView::Zoom(double faktor, double px, double py)
{
    // The wheel's zoom about the pixel's terrain point.
    const cVisning v = HentVisning();
    double ost = 0, nord = 0;
    v.PikselTilTerreng(px, py, ost, nord);
    const double skala = v.HentMaalestokkfaktor() / faktor;
    SettVisning(paaFlate([&](cTegneflate& f) { ViHjulZoom(f, skala, ost, nord, true); }), true);
}

void CKovlaView::ZoomSentrum(double faktor)
{
    const cVisning v = HentVisning();
    Zoom(faktor, v.Bredde() / 2.0, v.Hoyde() / 2.0);
}

bool CKovlaView::geografisk() const
{
    // The working system: geographic coordinates keep their scale at a
    // zoom limit.
    return doc_.Koordsys() == 84;
}

double CKovlaView::Maalestokk() const
{
    return HentVisning().HentMaalestokkfaktor();
}

void CKovlaView::ZoomInnUt(bool inn)
{
    const bool geo = geografisk();
    SettVisning(paaFlate([inn, geo](cTegneflate& f) { ViZoomFaktor(f, inn, geo); }), true);
}

void CKovlaView::HjulZoom(bool inn, double px, double py, bool vedPeker)
{
    const cVisning v = HentVisning();
    const double s = v.HentMaalestokkfaktor();
    const bool geo = geografisk();
    const double ny = inn ? ViBegrensSkala(s, 1.5, geo) : ViHjulUtSkala(s, geo);
    double ost = 0, nord = 0;
    v.PikselTilTerreng(px, py, ost, nord);
    SettVisning(paaFlate([&](cTegneflate& f) { ViHjulZoom(f, ny, ost, nord, vedPeker); }), true);
}

void CKovlaView::ZoomTilRektangel(const ViZoomResultat& r)
{
    // A click: the scale divided by the drawing set-up's click-zoom factor
    // about the point. The last picture previews the new window.
    const double faktor = std::max(1, VisningVariabler().Hent().KlikkzoomFaktor);
    settVisning(paaFlate([&r, faktor](cTegneflate& f) {
                    f.HuskForrigeVindu(1, 0);
                    ViZoomTilVindu(f, r.x, r.y, faktor);
                }),
                true, true, false);
}

void CKovlaView::Plasser(const ViPekedata& d)
{
    // The move in whole pixels, so that the moved pictures and the strips
    // drawn beside them meet exactly (also in a turned window).
    const cVisning gammel = HentVisning();
    double px0 = 0, py0 = 0, px1 = 0, py1 = 0;
    gammel.TerrengTilPiksel(d.x[0], d.y[0], px0, py0);
    gammel.TerrengTilPiksel(d.x[1], d.y[1], px1, py1);
    const int32_t dx = static_cast<int32_t>(std::lround(px1 - px0));
    const int32_t dy = static_cast<int32_t>(std::lround(py1 - py0));
    cVisning v = gammel;
    v.Panorer(dx, dy);
    bool delvis = false;
    {
        std::lock_guard lock(laas_);
        delvis = lagBilderFor_ && *lagBilderFor_ == gammel && visning_ == gammel;
        visAlleData_ = false;
        visning_ = v;
        visning_.SettStorrelse(gammel.Bredde(), gammel.Hoyde());
        synkFlate();
    }
    HuskVindu();
    if (delvis && ViPanStriper(gammel.Bredde(), gammel.Hoyde(), dx, dy))
        tegnJobb(QPoint(dx, dy));
    else
        TegnIJobb();
}

std::array<double, 8> CKovlaView::Hjorner() const
{
    const auto h = HentVisning().HentVindu();
    return {h[0].x, h[0].y, h[1].x, h[1].y, h[2].x, h[2].y, h[3].x, h[3].y};
}

void CKovlaView::SettHjorner(const std::array<double, 8>& h, double skala)
{
    settVisning(paaFlate([&h, skala](cTegneflate& f) { ViSettHjorner(f, h, skala); }), true, true, false);
}

void CKovlaView::SettLagretVindu(const std::array<double, 8>& h)
{
    settVisning(paaFlate([&h](cTegneflate& f) { ViSettLagretVindu(f, h); }), true, true, false);
}

double CKovlaView::Rotasjon() const
{
    return HentVisning().Rotasjon();
}

bool CKovlaView::RotasjonPaa()
{
    return Rotasjonsvalg().Hent().Roter != 0;
}

void CKovlaView::TegnSentrum(double nord, double ost, double skala, bool husk)
{
    std::optional<ViHjorner> h;
    const bool roter = RotasjonPaa();
    const cVisning v = paaFlate([&](cTegneflate& f) {
        double vis = 0.0;
        h = ViSentrumVindu(f, nord, ost, skala, roter, &vis);
        if (h)
            ViSettSentrert(f, *h, vis, ost, nord);
    });
    if (!h) {
        HL_ModulMelding(u"KOVLA", 13, u"(TegnSentrum)", u"");
        return;
    }
    settVisning(v, husk, true, false);
}

void CKovlaView::SettMaalestokk(double skala)
{
    settVisning(paaFlate([skala](cTegneflate& f) { ViSettMaalestokk(f, skala); }), true, true, false);
}

void CKovlaView::visMaalestokk()
{
    const QString tittel = QString::fromStdU16String(ViMaalestokkTekst(Maalestokk()));
    QPointer<CKovlaView> meg(this);
    pq::postToUiThread([meg, tittel] {
        if (meg && meg->parentWidget())
            meg->parentWidget()->setWindowTitle(tittel);
    });
}

void CKovlaView::ZoomTilAlleData(bool iJobb)
{
    zoomTilAlleData(iJobb, true);
}

void CKovlaView::zoomTilAlleData(bool iJobb, bool husk)
{
    double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
    if (!doc_.HentOmraade(a0, n0, a1, n1))
        return;
    {
        // Before the window has its size (the command line's files may come
        // in before the frame is shown) the zoom waits for it: made now, it
        // would fit the data into the small default window.
        std::lock_guard lock(laas_);
        if (!harStorrelse_) {
            zoomVenter_ = true;
            return;
        }
    }
    // Turned only while the rotation set-up is on.
    cVisning v = HentVisning();
    if (!RotasjonPaa())
        v.SettRotasjon(0.0);
    v.ZoomTil(a0, n0, a1, n1);
    settVisning(v, husk, iJobb, true);
}

void CKovlaView::PanorerRetning(int32_t tast)
{
    SettVisning(paaFlate([tast](cTegneflate& f) { ViPanorerRetning(f, tast); }), true);
}

bool CKovlaView::ForrigeVindu(bool iJobb)
{
    const auto post = historikk_.Forrige();
    if (!post)
        return false;
    cVisning v = HentVisning();
    v.SettSentrum(post->ost, post->nord);
    v.SettMeterPerPiksel(post->faktor * 0.0254 / 96.0);
    SettVisning(v, false, iJobb);
    return true;
}

bool CKovlaView::NesteVindu(bool iJobb)
{
    const auto post = historikk_.Neste();
    if (!post)
        return false;
    cVisning v = HentVisning();
    v.SettSentrum(post->ost, post->nord);
    v.SettMeterPerPiksel(post->faktor * 0.0254 / 96.0);
    SettVisning(v, false, iJobb);
    return true;
}

void CKovlaView::HuskVindu()
{
    const cVisning v = HentVisning();
    const auto h = v.HentVindu();
    cVinduPost post;
    for (const auto& p : h) {
        post.ost += p.x / 4.0;
        post.nord += p.y / 4.0;
    }
    post.faktor = v.HentMaalestokkfaktor();
    historikk_.Husk(post);
}

void CKovlaView::TegnNytt()
{
    // A new drawing replaces the ones that run or wait.
    if (!klar_)
        return;
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
    StartLangJobb(u"Tegning", LJ_TEGNING, static_cast<VinduId>(id_), [this] { tegnJobb(); },
                  egenTegning_ ? 0 : MakroJobbFlagg());
}

void CKovlaView::TegnEttLag(std::u16string visningsnavn)
{
    if (!klar_)
        return;
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
    StartLangJobb(u"Tegn ett enkelt lag", LJ_TEGNING, static_cast<VinduId>(id_),
                  [this, navn = std::move(visningsnavn)] { tegnLag(navn); }, MakroJobbFlagg());
}

void CKovlaView::tegnLag(const std::u16string& visningsnavn)
{
    CLagAdmin& admin = doc_.LagAdmin();
    const LagPeker lag = admin.FinnLagMedVisningsnavn(visningsnavn);
    if (!lag)
        return;
    struct Eneste {
        CLagAdmin& a;
        ~Eneste() { a.SettEnesteLag(nullptr); }
    } eneste{admin};
    admin.SettEnesteLag(lag.get());
    tegnJobb();
}

void CKovlaView::KoTegning()
{
    if (klar_)
        StartLangJobb(u"Tegning", LJ_TEGNING, static_cast<VinduId>(id_), [this] { tegnJobb(); }, 0);
}

void CKovlaView::GlemStartbilde()
{
    if (startbilde_.exchange(false))
        KoTegning();
}

void CKovlaView::TegnIJobb()
{
    tegnJobb();
}

void CKovlaView::tegnJobb(std::optional<QPoint> pan)
{
    const cVisning v = HentVisning();
    double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
    if (doc_.HentOmraade(a0, n0, a1, n1))
        startbilde_.store(false);
    else if (startbilde_.load()) {
        // Nothing drawn yet: the start picture, by the window's own engine
        // (its bitmap loaded first: a failure's box waits for the user).
        const QImage bitmap = LastStartbilde();
        {
            std::lock_guard lock(laas_);
            if (!(v == visning_))
                return;
            std::lock_guard motor(flateLaas());
            StartBilde(&flate_, u"ZOZO-Skimra", HentVersjonstekst(), bitmap);
            synkFlate();
            bildeVisning_ = v;
            forskyvning_.reset();
        }
        QPointer<CKovlaView> meg(this);
        pq::postToUiThread([meg] {
            if (meg)
                meg->update();
        });
        return;
    }
    // Drawn at the screen's pixel density, shown at the window's size.
    const double dpr = pikselforhold_.load();
    QImage bilde(static_cast<int>(std::lround(v.Bredde() * dpr)), static_cast<int>(std::lround(v.Hoyde() * dpr)),
                 QImage::Format_RGB32);
    bilde.setDevicePixelRatio(dpr);
    bilde.fill(Qt::white);
    // After a zoom the last picture, stretched, shows until the new one
    // comes.
    if (!pan && doc_.LagAdmin().StrekkLagBilder()) {
        QPointer<CKovlaView> meg(this);
        pq::postToUiThread([meg] {
            if (meg)
                meg->update();
        });
    }
    HL_StatusNormal(u"Tegner...");
    tegnBaser(bilde, v, [] { return LJ_AktivJobbAvbrutt(); }, pan);
    if (LJ_AktivJobbAvbrutt())
        return;
    HL_StatusNormal(u"");
    settBilde(std::move(bilde), v, true);
    // The current group read again here and its read-out posted: the UI
    // thread may be waiting for this job (the exit).
    {
        cPostTilUi post;
        AktGruppe().Oppdater();
        AktGruppe().VisInfo(false);
        OppdaterUthevingEtterTegning();
    }
    // An open side view follows the window.
    ViHoydevinduEtterTegning();
}

void CKovlaView::tegnBaser(QImage& bilde, const cVisning& v, std::function<bool()> avbrutt,
                           std::optional<QPoint> pan) const
{
    auto lock = doc_.LaasBaser();
    cKartTegneJobb jobb;
    jobb.bilde = &bilde;
    jobb.visning = &v;
    jobb.forgrunn = &doc_.Forgrunn();
    jobb.bakgrunn = &doc_.Bakgrunn();
    jobb.avbrutt = avbrutt;
    if (TegnKartMedKrok(jobb))
        return;
    // The layers one after the other, bottom first, each into its own
    // picture; then composed into the window's.
    CLagAdmin& lag = doc_.LagAdmin();
    cLagTegneoppdrag o;
    const auto h = v.HentVindu();
    o.hjorner = {h[0].x, h[0].y, h[1].x, h[1].y, h[2].x, h[2].y, h[3].x, h[3].y};
    o.bredde = v.Bredde();
    o.hoyde = v.Hoyde();
    o.pikselforhold = bilde.devicePixelRatio();
    o.avbrutt = avbrutt;
    // The foreground draws the groups outside the selection with its
    // inactive set-up while the filter is on.
    o.utvalgAktivt = UtvalgAktivt() != 0;
    bool varHele = false;
    {
        std::lock_guard lock(laas_);
        varHele = lagBilderFor_ && *lagBilderFor_ == v;
        lagBilderFor_.reset();
    }
    if (pan) {
        // The pictures follow the window; the strips they leave are drawn.
        const auto striper = ViPanStriper(v.Bredde(), v.Hoyde(), pan->x(), pan->y());
        if (striper) {
            lag.ForskyvLagBilder(pan->x(), pan->y());
            for (const ViPikselStripe& st : *striper) {
                cLagDelomraade d{st.x, st.y, st.bredde, st.hoyde};
                // The box around the strip's four corners: a turned window's
                // strip lies askew in the terrain.
                d.minA = d.minN = std::numeric_limits<double>::max();
                d.maxA = d.maxN = std::numeric_limits<double>::lowest();
                for (const auto& [px, py] : {std::pair{st.x, st.y}, {st.x + st.bredde, st.y},
                                            {st.x + st.bredde, st.y + st.hoyde}, {st.x, st.y + st.hoyde}}) {
                    double a = 0, n = 0;
                    v.PikselTilTerreng(px, py, a, n);
                    d.minA = std::min(d.minA, a), d.maxA = std::max(d.maxA, a);
                    d.minN = std::min(d.minN, n), d.maxN = std::max(d.maxN, n);
                }
                o.deler.push_back(d);
            }
        }
    }
    // While the layers draw, the view's timer composes what they have
    // handed over so far.
    lagTegner_.store(true);
    const bool ok = lag.TegnAlleLag(o);
    lagTegner_.store(false);
    if (!ok)
        return;
    // One layer drawn alone leaves the others' pictures as they were.
    if (!lag.HarEnesteLag() || varHele) {
        std::lock_guard lock(laas_);
        lagBilderFor_ = v;
    }
    lag.OppdaterSkjerm(bilde, avbrutt, 1);
}

void CKovlaView::komponer()
{
    if (lagTegner_.load())
        settSammen(0);
}

void CKovlaView::SettSammenPaaNytt()
{
    if (!klar_ || startbilde_.load() || lagTegner_.load())
        return;
    {
        std::lock_guard lock(laas_);
        if (!lagBilderFor_ || !(*lagBilderFor_ == visning_) || forskyvning_)
            return;
    }
    settSammen(1);
}

void CKovlaView::settSammen(int32_t modus)
{
    const cVisning v = HentVisning();
    const double dpr = pikselforhold_.load();
    QImage bilde(static_cast<int>(std::lround(v.Bredde() * dpr)), static_cast<int>(std::lround(v.Hoyde() * dpr)),
                 QImage::Format_RGB32);
    bilde.setDevicePixelRatio(dpr);
    bilde.fill(Qt::white);
    // Each layer's last picture, under the administration's lock for the
    // hand-over only: never a wait for a drawing.
    doc_.LagAdmin().OppdaterSkjerm(bilde, {}, modus);
    {
        std::lock_guard lock(laas_);
        if (!(v == visning_) || forskyvning_)
            return;
        tegnInnIVindu(bilde);
        bildeVisning_ = v;
    }
    if (pq::isUiThread()) {
        update();
        return;
    }
    // Composed for a job: shown when the window next paints.
    pq::postToUiThread([meg = QPointer<CKovlaView>(this)] {
        if (meg)
            meg->update();
    });
}

void CKovlaView::settBilde(QImage bilde, const cVisning& v, bool kart)
{
    {
        std::lock_guard lock(laas_);
        if (!(v == visning_))
            return; // the window has changed since; a newer drawing comes
        tegnInnIVindu(bilde);
        bildeVisning_ = v;
        forskyvning_.reset();
    }
    if (kart) {
        LagreKartbilde(bilde);
        visMaalestokk();
    }
    QPointer<CKovlaView> meg(this);
    pq::postToUiThread([meg] {
        if (meg)
            meg->update();
    });
}

QImage CKovlaView::TegnBilde(int32_t bredde, int32_t hoyde) const
{
    cVisning v = HentVisning();
    v.SettStorrelse(bredde, hoyde);
    QImage bilde(v.Bredde(), v.Hoyde(), QImage::Format_RGB32);
    bilde.fill(Qt::white);
    tegnBaser(bilde, v, {});
    return bilde;
}

QImage CKovlaView::HentBilde() const
{
    std::lock_guard lock(laas_);
    std::lock_guard motor(flateLaas());
    return bilde_->image().copy();
}

void CKovlaView::OppdaterEtterStorrelse()
{
    TegnNytt();
}

void CKovlaView::HentHjulPosisjon(double& x, double& y)
{
    x = g_hjulX.load();
    y = g_hjulY.load();
}

void CKovlaView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    bool flyttes = false;
    {
        std::lock_guard lock(laas_);
        p.fillRect(rect(), Qt::white);
        flyttes = forskyvning_ && !skjermkopi_.isNull();
        if (flyttes) {
            p.drawImage(*forskyvning_, skjermkopi_);
        } else {
            std::lock_guard motor(flateLaas());
            p.drawImage(QPoint(0, 0), bilde_->image());
        }
    }
    if (!flyttes) {
        // The highlight of the current group, the marker and the marks over
        // the map, where the picture shows their terrain: the marker over a
        // filled surface, the squares at the group's points over the marker
        // (the current point's magenta over the red); the layers' lock is
        // never taken under the view's.
        cVisning v;
        {
            std::lock_guard lock(laas_);
            v = bildeVisning_;
        }
        const auto h = v.HentVindu();
        const std::array<double, 8> hjorner{h[0].x, h[0].y, h[1].x, h[1].y, h[2].x, h[2].y, h[3].x, h[3].y};
        const auto tilPiksel = [&v](double ost, double nord) {
            double x = 0, y = 0;
            v.TerrengTilPiksel(ost, nord, x, y);
            return QPointF(x, y);
        };
        TegnAktGruppeUtheving(p, tilPiksel);
        doc_.LagAdmin().TegnMarkering(p, hjorner, tilPiksel, logicalDpiX() / 96.0);
        TegnAktGruppePunkter(p, tilPiksel, logicalDpiX() / 96.0);
        // The marks of the last check run.
        KM_Tegn(p, tilPiksel, logicalDpiX() / 25.4);
    }
    std::lock_guard lock(laas_);
    if (!strikk_.empty()) {
        // Inverting, aliased, one pixel: a band drawn twice is gone.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        QPen penn(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        p.setPen(penn);
        p.setBrush(Qt::NoBrush);
        for (const QPolygonF& band : strikk_)
            p.drawPolyline(band);
    }
}

bool CKovlaView::tilVerktoy(uint32_t melding, QPointF pos, Qt::KeyboardModifiers mod)
{
    double x = 0, y = 0;
    HentVisning().PikselTilTerreng(pos.x(), pos.y(), x, y);
    return ViVerktoy().Mus(melding, x, y, viewTaster(mod));
}

std::unique_ptr<QMenu> CKovlaView::Verktoymeny(QPointF pos)
{
    const auto punkter = ViVerktoymeny(ViVerktoy().Aktuelt());
    if (punkter.empty())
        return nullptr;
    {
        // The position its commands work at ("Kopier koordinat").
        double x = 0, y = 0;
        HentVisning().PikselTilTerreng(pos.x(), pos.y(), x, y);
        std::lock_guard lock(laas_);
        menypunkt_ = cPunkt{x, y};
    }
    auto meny = std::make_unique<QMenu>(this);
    for (const ViMenypunkt& m : punkter) {
        QAction* a = meny->addAction(QString::fromStdU16String(m.tekst));
        const uint32_t id = m.id;
        a->setData(static_cast<uint>(id));
        a->setEnabled(id != 0 && (id == 12421 || id == 12428 || KommandoTilgjengelig(id, false, false) == KT_OK));
        QObject::connect(a, &QAction::triggered, this, [id] { KjorKommando(id); });
    }
    return meny;
}

std::optional<cPunkt> CKovlaView::Menypunkt() const
{
    std::lock_guard lock(laas_);
    return menypunkt_;
}

void CKovlaView::visVerktoymeny(QPoint global)
{
    if (const std::unique_ptr<QMenu> meny = Verktoymeny(mapFromGlobal(QPointF(global))))
        meny->exec(global);
}

void CKovlaView::resizeEvent(QResizeEvent*)
{
    // The size may come while a macro's command shows its dialog: the
    // drawing it brings does not let the macro go on.
    const bool var = std::exchange(egenTegning_, true);
    struct Tilbake {
        bool& flagg;
        bool var;
        ~Tilbake() { flagg = var; }
    } tilbake{egenTegning_, var};
    pikselforhold_.store(devicePixelRatioF());
    // While an engine borrows the window's device the picture stays; the
    // timer tries again.
    storrelseVenter_ = !lagBilde(width(), height(), devicePixelRatioF());
    // The old content stays at the upper left until the new drawing comes;
    // never while a layer draws into its picture.
    if (!lagTegner_.load())
        doc_.LagAdmin().TilpassLagBilder(width(), height(), devicePixelRatioF());
    bool zoom = false, ny = false;
    {
        std::lock_guard lock(laas_);
        visning_.SettStorrelse(width(), height());
        synkFlate();
        harStorrelse_ = harStorrelse_ || (isVisible() && width() > 1 && height() > 1);
        // Until the user moves the map, a view of all data stays one as the
        // window takes its size.
        zoom = harStorrelse_ && (zoomVenter_ || visAlleData_);
        ny = zoomVenter_;
        zoomVenter_ = false;
    }
    if (zoom)
        zoomTilAlleData(false, ny);
    else
        OppdaterEtterStorrelse();
}

void CKovlaView::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    resizeEvent(nullptr);
}

void CKovlaView::wheelEvent(QWheelEvent* e)
{
    if (MakroKjorer()) {
        HentKovlaUi().Pip(PipType::Advarsel);
        return;
    }
    const int delta = e->angleDelta().y();
    if (delta == 0)
        return;
    g_hjulX = e->position().x();
    g_hjulY = e->position().y();
    tilVerktoy(VI_MUS_FLYTT, e->position(), e->modifiers());
    UtforKommando(delta > 0 ? &HjulZoomInn : &HjulZoomUt);
}

void CKovlaView::keyPressEvent(QKeyEvent* e)
{
    if (e->modifiers() & Qt::AltModifier) {
        // A menu key: whether its command starts decides the key-up.
        kommandoStartet_ = false;
        QWidget::keyPressEvent(e);
        return;
    }
    sisteTast_ = viewVirtuellTast(e->key());
    switch (e->key()) {
    case Qt::Key_Escape:
        if (!AvbrytLangJobb(LJ_AVBRYT_AKTIV, true)) {
            HL_StatusKortSlett();
            Vi_NullstillPekeverktoy();
            // What the tool drew into the window goes with it.
            SettSammenPaaNytt();
        }
        break;
    case Qt::Key_F11:
        GjentaSisteKommando();
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Delete:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
        // A nudge of the pointer: the tool sees a mouse move where the
        // pointer is and reads the keys itself.
        const QPointF pos = mapFromGlobal(QCursor::pos());
        tilVerktoy(VI_MUS_FLYTT, pos, e->modifiers());
        break;
    }
    default:
        if (const QString t = e->text(); t.size() == 1 && t[0].isPrint() && !t[0].isSpace()) {
            // A menu's letter typed in the map opens that menu.
            const QChar c = t[0].toUpper();
            if (c.isLetter() && CMainFrame::Menybokstaver().contains(c)) {
                sisteTast_ = -1;
                if (const VinduId hoved = HentHovedvinduHandle(); hoved != kIngenVindu)
                    pq::sendMessage(static_cast<pq::WindowId>(hoved), kmsg::WM_USER + 42, c.unicode(), e->count());
                return;
            }
            HentKovlaUi().Pip(PipType::Advarsel);
        }
        QWidget::keyPressEvent(e);
    }
}

void CKovlaView::keyReleaseEvent(QKeyEvent* e)
{
    const int32_t vk = viewVirtuellTast(e->key());
    if (vk != 0 && !e->isAutoRepeat()) {
        // A menu key whose command did not start.
        if (!viewTastOppIgnoreres(vk) && vk != sisteTast_ && !kommandoStartet_)
            HL_ModulMelding(u"KOVLA", 22, u"(KOM_MenyKommand)", u"");
        sisteTast_ = -1;
    }
    QWidget::keyReleaseEvent(e);
}

void CKovlaView::mousePressEvent(QMouseEvent* e)
{
    if (MakroKjorer()) {
        if (e->button() != Qt::RightButton)
            HentKovlaUi().Pip(PipType::Advarsel);
        return;
    }
    uint32_t melding = 0;
    if (e->button() == Qt::LeftButton)
        melding = VI_VENSTRE_NED;
    else if (e->button() == Qt::MiddleButton)
        melding = VI_MIDTRE_NED;
    else if (e->button() == Qt::RightButton)
        melding = VI_HOYRE_NED;
    if (melding == 0)
        return;
    if (tilVerktoy(melding, e->position(), e->modifiers()) && melding == VI_HOYRE_NED) {
        visVerktoymeny(e->globalPosition().toPoint());
        return;
    }
}

void CKovlaView::mouseMoveEvent(QMouseEvent* e)
{
    if (MakroKjorer())
        return;
    tilVerktoy(VI_MUS_FLYTT, e->position(), e->modifiers());
    if (!drag_)
        return;
    const QPoint d = e->position().toPoint() - *drag_;
    {
        // Shows the picture moved at once; the drawing follows on release.
        std::lock_guard lock(laas_);
        visning_.Panorer(d.x(), d.y());
        bildeVisning_.Panorer(d.x(), d.y());
        synkFlate();
        visAlleData_ = false;
    }
    drag_ = e->position().toPoint();
    {
        std::lock_guard lock(laas_);
        std::lock_guard motor(flateLaas());
        tegnInnIVindu(bilde_->image().copy(), d);
    }
    update();
}

void CKovlaView::mouseReleaseEvent(QMouseEvent* e)
{
    if (MakroKjorer())
        return;
    if (e->button() == Qt::LeftButton)
        tilVerktoy(VI_VENSTRE_OPP, e->position(), e->modifiers());
    else if (e->button() == Qt::MiddleButton)
        tilVerktoy(VI_MIDTRE_OPP, e->position(), e->modifiers());
    if (!drag_)
        return;
    drag_.reset();
    HuskVindu();
    TegnNytt();
}

void CKovlaView::contextMenuEvent(QContextMenuEvent* e)
{
    // A right click went to the tool on its press; the menu key asks here.
    if (e->reason() != QContextMenuEvent::Mouse)
        visVerktoymeny(e->globalPos());
}

void CKovlaView::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void CKovlaView::dropEvent(QDropEvent* e)
{
    // Only the first file; it goes the normal way of Fil/Datafil.
    const auto urls = e->mimeData()->urls();
    e->acceptProposedAction();
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return;
    SettSlippFil(urls.front().toLocalFile().toStdU16String());
    KjorKommando(32774);
}
