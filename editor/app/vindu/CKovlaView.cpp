/*
 * Keeps the transformation between terrain and window, and the last finished picture, under the
 * mutex laas_. A change of the transformation starts a drawing job; tegnJobb works on a copy,
 * draws into a picture of its own and hands it to settBilde, which drops it if the transformation
 * has changed meanwhile. Painting just copies the stored picture, so the window's thread does not
 * wait for a drawing made by the worker. Klargjor must run before TegnNytt and KoTegning queue
 * anything.
 */
#include "CKovlaView.h"

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <atomic>
#include <cmath>

#include "CKovlaDoc.h"
#include "CLagAdmin.h"
#include "CTirbo.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "KartTegning.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "UiThread.h"
#include "Versjon.h"

namespace pq = plat::qt;

namespace {
// The wheel position in window units. It belongs to the process and not to one view, since
// HentHjulPosisjon is static; wheelEvent writes it before it starts the zoom command.
std::atomic<double> g_hjulX{0.0};
std::atomic<double> g_hjulY{0.0};
constexpr uint32_t kMarkor = kmsg::WM_USER + 10;
constexpr uintptr_t kVentemarkor = 32514;
} // namespace

CKovlaView::CKovlaView(CKovlaDoc& doc, QWidget* forelder) : QWidget(forelder), doc_(doc)
{
    // With this attribute Qt does not clear the background first, so paintEvent has to cover the
    // whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Move events now come without a pressed button too, which is why mouseMoveEvent first tests
    // drag_.
    setMouseTracking(true);
    setMinimumSize(50, 50);
    // The handler captures this; the destructor must therefore unregister the id before the view
    // is gone.
    id_ = pq::registerWindow(this, [this](uint32_t m, uintptr_t w, intptr_t l) { return melding(m, w, l); });
}

CKovlaView::~CKovlaView()
{
    // The shared handle is cleared just when it is still this view's, so a handle another view has
    // set since is left alone.
    if (HentKartvinduHandle() == static_cast<VinduId>(id_))
        SettKartvinduHandle(kIngenVindu);
    historikk_.Nullstill();
    pq::unregisterWindow(id_);
}

bool CKovlaView::Klargjor()
{
    setAcceptDrops(true);
    // Opens the gate for queued drawings. Until then a resize records the size but TegnNytt
    // returns at once.
    klar_ = true;
    SettKartvinduHandle(static_cast<VinduId>(id_));
    return true;
}

intptr_t CKovlaView::melding(uint32_t m, uintptr_t w, intptr_t)
{
    if (m == kmsg::KommandoStartet) {
        kommandoStartet_ = true;
        return 0;
    }
    if (m == kMarkor) {
        if (w != 0) {
            // Set for the cross cursor as well as the wait cursor, so that a later message with w
            // equal to 0 takes away just a cursor that was set here.
            harVenteMarkor_ = true;
            setCursor(w == kVentemarkor ? Qt::WaitCursor : Qt::CrossCursor);
        } else if (harVenteMarkor_) {
            harVenteMarkor_ = false;
            unsetCursor();
        }
        return 0;
    }
    if (m == pq::msg::Command) {
        KjorKommando(static_cast<uint32_t>(pq::lowWord(w)));
        return 0;
    }
    // The job-finished message tells the pointer tools; none is built in.
    return 0;
}

std::array<double, 8> CKovlaView::VinduHjorner() const
{
    // Upper left, upper right, lower right, lower left.
    const auto h = HentVisning().HentVindu();
    // HentVindu starts at the upper left corner, this array at the lower left. So the last corner,
    // h[3], comes first and the others move one place back.
    return {h[3].x, h[3].y, h[0].x, h[0].y, h[1].x, h[1].y, h[2].x, h[2].y};
}

// The copy lets callers calculate without holding laas_. Reading, changing and setting are
// separate steps, not one locked operation.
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
        // The window's own size wins over the size in v, which may have been copied before a
        // resize. With 800 x 600 here and 640 x 480 in v, the result stays 800 x 600.
        const int32_t b = visning_.Bredde(), h = visning_.Hoyde();
        visning_ = v;
        visning_.SettStorrelse(b, h);
    }
    // The lock must be released by now: HuskVindu and the drawing take laas_ again through
    // HentVisning, and std::mutex cannot be locked twice by one thread.
    if (husk)
        HuskVindu();
    if (iJobb)
        TegnIJobb();
    else
        TegnNytt();
}

void CKovlaView::Zoom(double faktor, double px, double py)
{
    cVisning v = HentVisning();
    v.Zoom(faktor, px, py);
    SettVisning(v, true);
}

void CKovlaView::ZoomSentrum(double faktor)
{
    // The fixed point is the middle of the window: 400, 300 for a window of 800 x 600.
    const cVisning v = HentVisning();
    Zoom(faktor, v.Bredde() / 2.0, v.Hoyde() / 2.0);
}

void CKovlaView::ZoomTilAlleData(bool iJobb)
{
    zoomTilAlleData(iJobb, true);
}

// The refit after a resize passes husk as false, so a mere change of the window's size does not
// fill the history. Without a data extent nothing changes.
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
    cVisning v = HentVisning();
    v.ZoomTil(a0, n0, a1, n1);
    // The last argument marks the view as showing all data. Changes through SettVisning, and
    // dragging, clear the mark again.
    settVisning(v, husk, iJobb, true);
}

void CKovlaView::Panorer(double dx, double dy)
{
    cVisning v = HentVisning();
    v.Panorer(dx, dy);
    SettVisning(v, true);
}

bool CKovlaView::ForrigeVindu()
{
    const auto post = historikk_.Forrige();
    if (!post)
        return false;
    cVisning v = HentVisning();
    v.SettSentrum(post->ost, post->nord);
    // Scale factor to metres per pixel, at 96 pixels to an inch of 0.0254 m: factor 10000 gives
    // 10000 * 0.0254 / 96, about 2.65 m.
    v.SettMeterPerPiksel(post->faktor * 0.0254 / 96.0);
    // Not remembered: stepping through the history must not itself write a new entry into it.
    SettVisning(v, false);
    return true;
}

// The same as ForrigeVindu in the other direction, with the same conversion of the scale factor.
bool CKovlaView::NesteVindu()
{
    const auto post = historikk_.Neste();
    if (!post)
        return false;
    cVisning v = HentVisning();
    v.SettSentrum(post->ost, post->nord);
    v.SettMeterPerPiksel(post->faktor * 0.0254 / 96.0);
    SettVisning(v, false);
    return true;
}

void CKovlaView::HuskVindu()
{
    const cVisning v = HentVisning();
    const auto h = v.HentVindu();
    cVinduPost post;
    // The centre is the mean of the four corners, which also holds for a turned window. East
    // values 0, 0, 100 and 100 give 0 + 0 + 25 + 25 = 50. The sums need a post that starts at
    // zero.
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
    // Aborting comes before starting; the other way round the abort could hit the drawing just
    // queued.
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
    StartLangJobb(u"Tegning", LJ_TEGNING, static_cast<VinduId>(id_), [this] { tegnJobb(); }, MakroJobbFlagg());
}

void CKovlaView::KoTegning()
{
    if (klar_)
        StartLangJobb(u"Tegning", LJ_TEGNING, static_cast<VinduId>(id_), [this] { tegnJobb(); }, 0);
}

void CKovlaView::TegnIJobb()
{
    tegnJobb();
}

void CKovlaView::tegnJobb()
{
    const cVisning v = HentVisning();
    // Drawn at the screen's pixel density, shown at the window's size.
    const double dpr = pikselforhold_.load();
    // A window of 800 x 600 at ratio 1.5 gets a picture of 1200 x 900. With the ratio set on the
    // picture, painters still work in 800 x 600 units.
    QImage bilde(static_cast<int>(std::lround(v.Bredde() * dpr)), static_cast<int>(std::lround(v.Hoyde() * dpr)),
                 QImage::Format_RGB32);
    bilde.setDevicePixelRatio(dpr);
    bilde.fill(Qt::white);
    double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
    bool kart = false;
    if (!doc_.HentOmraade(a0, n0, a1, n1)) {
        // Nothing to draw: the start picture.
        TegnStartbilde(bilde, u"ZOZO-Skimra", HentVersjonstekst());
    } else {
        HL_StatusNormal(u"Tegner...");
        tegnBaser(bilde, v, [] { return LJ_AktivJobbAvbrutt(); });
        // Leaves before the status is cleared, so the hook's text about an aborted drawing stays,
        // and before settBilde, so the old picture stays too.
        if (LJ_AktivJobbAvbrutt())
            return;
        HL_StatusNormal(u"");
        kart = true;
    }
    if (LJ_AktivJobbAvbrutt())
        return;
    settBilde(std::move(bilde), v, kart);
}

void CKovlaView::tegnBaser(QImage& bilde, const cVisning& v, std::function<bool()> avbrutt) const
{
    // Held until the drawing is done, since the job below points straight at the document's bases.
    auto lock = doc_.LaasBaser();
    cKartTegneJobb jobb;
    jobb.bilde = &bilde;
    jobb.visning = &v;
    jobb.forgrunn = &doc_.Forgrunn();
    jobb.bakgrunn = &doc_.Bakgrunn();
    jobb.avbrutt = avbrutt;
    // The hook has first say. When it returns true the picture counts as finished and the layers
    // are not drawn over it.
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
    // May be an empty function, as TegnBilde passes one; whoever calls it must test it first.
    o.avbrutt = avbrutt;
    if (!lag.TegnAlleLag(o))
        return;
    lag.OppdaterSkjerm(bilde, avbrutt);
}

void CKovlaView::settBilde(QImage bilde, const cVisning& v, bool kart)
{
    {
        std::lock_guard lock(laas_);
        if (!(v == visning_))
            return; // the window has changed since; a newer drawing comes
        bilde_ = bilde;
    }
    // Outside the lock, so that writing the file does not hold up painting. The start picture is
    // not saved.
    if (kart)
        LagreKartbilde(bilde);
    // This may run on the worker, while update belongs to the window's thread. The QPointer turns
    // null if the view is destroyed before the posted call runs.
    QPointer<CKovlaView> meg(this);
    pq::postToUiThread([meg] {
        if (meg)
            meg->update();
    });
}

QImage CKovlaView::TegnBilde(int32_t bredde, int32_t hoyde) const
{
    cVisning v = HentVisning();
    // Changes the local copy alone; the view's own transformation and picture stay as they are.
    v.SettStorrelse(bredde, hoyde);
    QImage bilde(v.Bredde(), v.Hoyde(), QImage::Format_RGB32);
    bilde.fill(Qt::white);
    tegnBaser(bilde, v, {});
    return bilde;
}

QImage CKovlaView::HentBilde() const
{
    std::lock_guard lock(laas_);
    return bilde_;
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
    std::lock_guard lock(laas_);
    // White shows wherever the stored picture does not reach, for example after the window has
    // grown and before the new drawing is ready.
    p.fillRect(rect(), Qt::white);
    if (!bilde_.isNull())
        p.drawImage(QPoint(0, 0), bilde_);
}

void CKovlaView::resizeEvent(QResizeEvent*)
{
    pikselforhold_.store(devicePixelRatioF());
    bool zoom = false, ny = false;
    {
        std::lock_guard lock(laas_);
        visning_.SettStorrelse(width(), height());
        // Once true it stays true. A resize while the widget is hidden does not count, and so
        // showEvent goes through the same steps again.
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
    // Only the sign is used, so each event gives one zoom step however large delta is. A purely
    // sideways turn gives 0 and is ignored.
    const int delta = e->angleDelta().y();
    if (delta == 0)
        return;
    g_hjulX = e->position().x();
    g_hjulY = e->position().y();
    UtforKommando(delta > 0 ? &HjulZoomInn : &HjulZoomUt);
}

void CKovlaView::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        AvbrytLangJobb(LJ_AVBRYT_AKTIV, true);
        break;
    case Qt::Key_F11:
        GjentaSisteKommando();
        break;
    case Qt::Key_Left:
        // Arrow keys move by a quarter of the window: 200 pixels for a width of 800.
        Panorer(width() / 4.0, 0);
        break;
    case Qt::Key_Right:
        Panorer(-width() / 4.0, 0);
        break;
    case Qt::Key_Up:
        Panorer(0, height() / 4.0);
        break;
    case Qt::Key_Down:
        Panorer(0, -height() / 4.0);
        break;
    default:
        QWidget::keyPressEvent(e);
    }
}

void CKovlaView::mousePressEvent(QMouseEvent* e)
{
    if (MakroKjorer()) {
        HentKovlaUi().Pip(PipType::Advarsel);
        return;
    }
    // With no pointer tool in use, dragging moves the map.
    if (e->button() == Qt::LeftButton || e->button() == Qt::MiddleButton)
        drag_ = e->position().toPoint();
}

void CKovlaView::mouseMoveEvent(QMouseEvent* e)
{
    if (!drag_)
        return;
    const QPoint d = e->position().toPoint() - *drag_;
    {
        // Shows the picture moved at once; the drawing follows on release.
        std::lock_guard lock(laas_);
        // From here on a drawing still running for the old position no longer matches visning_,
        // and settBilde discards it.
        visning_.Panorer(d.x(), d.y());
        visAlleData_ = false;
    }
    drag_ = e->position().toPoint();
    std::lock_guard lock(laas_);
    if (!bilde_.isNull()) {
        QImage flyttet(bilde_.size(), QImage::Format_RGB32);
        flyttet.setDevicePixelRatio(bilde_.devicePixelRatio());
        flyttet.fill(Qt::white);
        QPainter p(&flyttet);
        p.drawImage(d, bilde_);
        // The painter must let go of the picture before it is moved into bilde_.
        p.end();
        bilde_ = std::move(flyttet);
    }
    update();
}

void CKovlaView::mouseReleaseEvent(QMouseEvent*)
{
    if (!drag_)
        return;
    drag_.reset();
    // One history entry and one drawing for the whole drag, not one for each move.
    HuskVindu();
    TegnNytt();
}

void CKovlaView::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu meny(this);
    const auto legg = [&](const QString& tekst, uint32_t id) {
        QAction* a = meny.addAction(tekst);
        a->setEnabled(KommandoTilgjengelig(id, false, false) == KT_OK);
        // The id is captured by value because the action fires after legg has returned.
        QObject::connect(a, &QAction::triggered, this, [id] { KjorKommando(id); });
    };
    legg(QStringLiteral("Åpne..."), 32773);
    legg(QStringLiteral("Utelat..."), 32782);
    meny.addSeparator();
    legg(QStringLiteral("Avslutt ZOZO-Skimra..."), 32792);
    meny.exec(e->globalPos());
}

void CKovlaView::dragEnterEvent(QDragEnterEvent* e)
{
    // Without accepting here, Qt would not deliver the drop.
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
    // The file must be set before the command runs, since the command gets no file name as an
    // argument.
    SettSlippFil(urls.front().toLocalFile().toStdU16String());
    KjorKommando(32774);
}
