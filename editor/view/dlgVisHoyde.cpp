/*
 * Shows heights in one modeless window: a profile, a section, or the data set seen from the side.
 * The mode lives in the shared HoydeVisning() object. The commands at the end leave the mode in
 * force, set the new one and open the window or pick a pointing tool; OnInitDialog then reads the
 * mode. Jobs publish their results to that same object, whose callback queues Oppdater in the
 * dialog, and the drawing surface repaints from what is stored there. Because the dialog takes its
 * mode only once, the mode has to be set before the window opens.
 */
#include "dlgVisHoyde.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "GruppeFilter.h"
#include "Hoydevisning.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "Notify.h"
#include "Strikk.h"
#include "UT_Format.h"
#include "UiThread.h"
#include "VisJobb.h"
#include "cTegneflate.h"

namespace pq = plat::qt;

namespace {

constexpr int kHoydeLagre = 13112;
constexpr int kHoydeVri = 13113;

QPointer<dlgVisHoyde> hoydeVindu;
QPointer<QWidget> hoydeForelder;

QString hoydeTall(double v)
{
    return QString::fromStdU16String(UT_Fmt(u"%.1f ", v));
}

// The view's window as min east, min north, max east, max north.
bool hoydeKartvindu(std::array<double, 4>& v)
{
    // The window may be rotated, so its four corners are reduced to the upright box around them:
    // corners (5,0), (10,5), (5,10), (0,5) give 0, 0, 10, 10. A box without width or height
    // returns false, as does a missing view.
    cTegneflate* f = ViStrikkFlate();
    if (!f)
        return false;
    double x[4] = {}, y[4] = {};
    f->HentVindu(&x[0], &y[0], &x[1], &y[1], &x[2], &y[2], &x[3], &y[3]);
    v = {*std::min_element(x, x + 4), *std::min_element(y, y + 4), *std::max_element(x, x + 4),
         *std::max_element(y, y + 4)};
    return v[2] > v[0] && v[3] > v[1];
}

} // namespace

// Draws what HoydeVisning() holds at the moment and starts no job itself. The dialog is its parent
// as well as d_, so the reference stays valid as long as the surface lives.
class cHoydeFlate : public QWidget {
public:
    cHoydeFlate(dlgVisHoyde& d, QWidget* forelder) : QWidget(forelder), d_(d)
    {
        setMinimumSize(200, 80);
        // Qt no longer clears the background before a paint, so each path through paintEvent has
        // to cover the whole surface.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const double b = width(), h = height();
        if (d_.Visning() == 2) {
            // The picture is stretched to the present size, so after a resize the old one fills
            // the surface until a new one is published. Without a picture only the grid is shown.
            if (const auto bilde = HoydeVisning().Sidebilde())
                p.drawImage(QRectF(0, 0, b, h), *bilde);
            else
                ViTegnRutenett(p, b, h);
            return;
        }
        ViTegnRutenett(p, b, h);
        if (const auto profil = HoydeVisning().Profil(); profil && !profil->punkter.empty())
            ViTegnProfil(p, b, h, *profil, ViBeregnGraf(*profil));
    }

private:
    dlgVisHoyde& d_;
};

dlgVisHoyde::dlgVisHoyde(QWidget* forelder) : cKovlaDialog(forelder)
{
    setWindowTitle(QStringLiteral("1"));
    setModal(false);
    auto* lay = new QVBoxLayout(this);
    auto* topprad = new QHBoxLayout();
    topp_ = new QLineEdit(this);
    topprad->addWidget(topp_);
    topprad->addStretch();
    lay->addLayout(topprad);
    flate_ = new cHoydeFlate(*this, this);
    lay->addWidget(flate_, 1);
    auto* bunnrad = new QHBoxLayout();
    bunn_ = new QLineEdit(this);
    bunnrad->addWidget(bunn_);
    bunnrad->addStretch();
    lagre_ = new QPushButton(QStringLiteral("Lagre til fil"), this);
    lagre_->setEnabled(false);
    vriAkse_ = new QPushButton(QStringLiteral("Vri akse"), this);
    bunnrad->addWidget(lagre_);
    bunnrad->addWidget(vriAkse_);
    lengdetekst_ = new QLabel(QStringLiteral("Horisontal lengde:"), this);
    bunnrad->addWidget(lengdetekst_);
    lengde_ = new QLineEdit(this);
    bunnrad->addWidget(lengde_);
    lay->addLayout(bunnrad);
    for (QLineEdit* e : {topp_, bunn_, lengde_}) {
        e->setReadOnly(true);
        e->setFixedWidth(90);
    }
    bindCommand(lagre_, kHoydeLagre);
    bindCommand(vriAkse_, kHoydeVri);
    resize(880, 320);
    // Each resize restarts this timer, so dragging the window edge gives one new drawing 300 ms
    // after the last size change instead of one per step.
    storrelse_.setSingleShot(true);
    storrelse_.setInterval(300);
    QObject::connect(&storrelse_, &QTimer::timeout, this, [this] {
        if (visning_ == 2)
            StartSidevisning();
    });
}

dlgVisHoyde::~dlgVisHoyde()
{
    HoydeVisning().SettOppdatering({});
}

QWidget* dlgVisHoyde::Flate() const
{
    return flate_;
}

// Translates the mode into visning_: 0 section, 1 profile, 2 side view. The side view begins with
// axis 1 (east) and is the only one that starts its own drawing job here.
void dlgVisHoyde::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    Registrer(topp_, 11066, u"HoydeTopp");
    Registrer(bunn_, 11067, u"HoydeBunn");
    Registrer(lengde_, 11121, u"HoydeLengde");
    switch (HoydeVisning().Modus()) {
    case ViHoydemodus::Profil: visning_ = 1; break;
    case ViHoydemodus::Side:
        visning_ = 2;
        HoydeVisning().SettAkse(1);
        break;
    case ViHoydemodus::Snitt: visning_ = 0; break;
    default: break;
    }
    setWindowTitle(visning_ == 0 ? QStringLiteral("Høyde - snitt") : QStringLiteral("Høyde - profil"));
    lagre_->setVisible(visning_ != 1);
    vriAkse_->setVisible(visning_ == 2);
    QPointer<dlgVisHoyde> meg(this);
    // The call is queued, so Oppdater runs in the dialog's own thread after the caller has
    // returned. meg is tested once more there, as the dialog may have gone in between.
    HoydeVisning().SettOppdatering([meg] {
        QMetaObject::invokeMethod(
            meg.data(),
            [meg] {
                if (meg)
                    meg->Oppdater();
            },
            Qt::QueuedConnection);
    });
    Oppdater();
    if (visning_ == 2)
        StartSidevisning();
    SpillAvKontroller();
}

// Refreshes texts and surface from the stored results. When these have no heights the three fields
// keep their former texts, while the surface is still repainted.
void dlgVisHoyde::Oppdater()
{
    if (visning_ == 2) {
        const ViSideomraade o = HoydeVisning().Sideomraade();
        const bool oest = HoydeVisning().Akse() == 1;
        setWindowTitle(oest ? QStringLiteral("Datasettet, vridd til høyde- og øst-akse")
                            : QStringLiteral("Datasettet, vridd til høyde- og nord-akse"));
        lengdetekst_->setText(oest ? QStringLiteral("Øst lengde:") : QStringLiteral("Nord lengde:"));
        if (o.harHoyder) {
            topp_->setText(hoydeTall(o.maxH));
            bunn_->setText(hoydeTall(o.minH));
            lengde_->setText(hoydeTall(oest ? o.maxA - o.minA : o.maxN - o.minN));
        }
    } else if (const auto profil = HoydeVisning().Profil()) {
        const ViProfilGraf g = ViBeregnGraf(*profil);
        if (g.harHoyder) {
            topp_->setText(hoydeTall(g.topp));
            bunn_->setText(hoydeTall(g.bunn));
            lengde_->setText(hoydeTall(g.hoyre - g.venstre));
        }
    }
    flate_->update();
}

// Only a changed window starts a new side view. StartSidevisning stores the window before queuing
// the job, so several map drawings of the same window do not queue it again. The false keeps the
// message about missing heights away while the user moves the map.
void dlgVisHoyde::EtterKarttegning()
{
    std::array<double, 4> vindu{};
    if (visning_ == 2 && hoydeKartvindu(vindu) && vindu != sidevindu_)
        StartSidevisning(false);
}

void dlgVisHoyde::StartSidevisning(bool meld)
{
    std::array<double, 4> vindu{};
    if (!hoydeKartvindu(vindu))
        return;
    sidevindu_ = vindu;
    // The picture is made in device pixels: a surface of 400 x 200 at ratio 1.5 gives 600 x 300.
    // The lower limit of 1 keeps the QImage from being null when the surface has no size.
    const qreal dpr = flate_->devicePixelRatioF();
    const QSize storrelse(std::max(1, static_cast<int>(flate_->width() * dpr)),
                          std::max(1, static_cast<int>(flate_->height() * dpr)));
    const int akse = HoydeVisning().Akse();
    // The job takes copies of all it needs and does not capture the dialog, so it can outlive the
    // window.
    ViKoJobb(u"Tegn", [vindu, storrelse, dpr, akse, meld] {
        cHoydevisning& v = HoydeVisning();
        const uint64_t jobb = v.NyJobb();
        // Two things end the job: its own number being stopped in HoydeVisning(), or the running
        // long job being cancelled.
        const auto stopp = [&v, jobb] { return v.ErStoppet(jobb) || LJ_AktivJobbAvbrutt(); };
        const ViSideomraade o = ViBeregnSideomraade(vindu, stopp);
        if (stopp())
            return;
        if (!o.harHoyder) {
            // Publishing null replaces an earlier picture, so that paintEvent falls back to the
            // grid.
            v.PubliserBilde(jobb, nullptr, o);
            if (!meld)
                return;
            // With the filter on, only the selection counts: say so.
            std::u16string tekst = u"Høyder mangler";
            if (UtvalgAktivt() != 0)
                tekst += u"\n\nUtvalgsfilteret er på: bare gruppene i utvalget er med, og ingen av dem i "
                         u"kartvinduet har høyder.";
            plat::notify({plat::NotifyKind::Info, u"Kovla melding", tekst, plat::NotifyButtons::Ok,
                          plat::NotifyAnswer::Ok});
            return;
        }
        QImage bilde(storrelse, QImage::Format_ARGB32_Premultiplied);
        bilde.setDevicePixelRatio(dpr);
        // Each picture handed over is a deep copy, since bilde can be drawn on further while the
        // surface shows the published one.
        ViTegnSidevisning(bilde, akse, o, vindu, stopp,
                          [&](const QImage& b) { v.PubliserBilde(jobb, std::make_shared<const QImage>(b.copy()), o); });
    });
}

void dlgVisHoyde::closeEvent(QCloseEvent* e)
{
    // The running job is asked to stop; whatever it still hands over is
    // dropped.
    HoydeVisning().Stopp();
    e->accept();
    // Queued so that the mode is ended and the window taken down after this event handler has
    // returned.
    QMetaObject::invokeMethod(
        this, [] { AvsluttHoydeVisning(); }, Qt::QueuedConnection);
}

void dlgVisHoyde::resizeEvent(QResizeEvent* e)
{
    cKovlaDialog::resizeEvent(e);
    if (visning_ == 2)
        storrelse_.start();
}

void dlgVisHoyde::onCommand(int id, int varsel)
{
    if (id == kHoydeVri) {
        // The axis switches between 1 (east) and 2 (north). Oppdater changes the title and length
        // at once from the extents already stored; the picture follows when the new job publishes
        // it.
        HoydeVisning().SettAkse(HoydeVisning().Akse() == 1 ? 2 : 1);
        Oppdater();
        StartSidevisning();
        return;
    }
    if (id == kHoydeLagre)
        return; // nothing to save yet: the button stays disabled
    cKovlaDialog::onCommand(id, varsel);
}

// ---- the window and the modes

void ViSettHoydevinduForelder(QWidget* forelder)
{
    hoydeForelder = forelder;
}

QWidget* ViHoydevindu()
{
    return hoydeVindu.data();
}

void ViHoydevinduEtterTegning()
{
    QPointer<dlgVisHoyde> d = hoydeVindu;
    // The pointer is tested when the posted call runs, because the window can be closed before
    // then.
    pq::postToUiThread([d] {
        if (d)
            d->EtterKarttegning();
    });
}

void ViAapneHoydevindu()
{
    if (hoydeVindu)
        return;
    auto* d = new dlgVisHoyde(hoydeForelder.data());
    // The window appears without taking the keyboard focus from the one the user works in.
    d->setAttribute(Qt::WA_ShowWithoutActivating);
    hoydeVindu = d;
    d->show();
}

void ViLukkHoydevindu()
{
    HoydeVisning().SettOppdatering({});
    if (dlgVisHoyde* d = hoydeVindu.data()) {
        // Cleared at once although the deletion is deferred, so that ViAapneHoydevindu can create
        // a new window straight afterwards.
        hoydeVindu = nullptr;
        d->hide();
        d->deleteLater();
    }
}

namespace {

// The main frame shows or hides the 3D pane (WM_USER+79 with its id).
void hoydeVis3D(bool paa)
{
    HoydeVisning().SettTreD(paa);
    const VinduId hoved = HentHovedvinduHandle();
    if (hoved != kIngenVindu)
        HentKovlaUi().SendMelding(hoved, kmsg::WM_USER + 79, 60508, paa ? 1 : 0, 0);
}

// The window goes first, then the job is stopped and the results emptied, so no open window is
// left showing a mode that has ended.
void hoydeAvslutt()
{
    ViLukkHoydevindu();
    HoydeVisning().Stopp();
    HoydeVisning().Tom();
    HoydeVisning().SettModus(ViHoydemodus::Ingen);
}

} // namespace

void AvsluttHoydeProfil()
{
    hoydeAvslutt();
}

// Leaves the pointing tool as it is; both callers here reset it themselves afterwards.
void AvsluttHoydeSnitt()
{
    hoydeAvslutt();
}

void AvsluttHoydeVisning()
{
    switch (HoydeVisning().Modus()) {
    case ViHoydemodus::Profil: AvsluttHoydeProfil(); break;
    case ViHoydemodus::Snitt:
        AvsluttHoydeSnitt();
        Vi_NullstillPekeverktoy();
        break;
    case ViHoydemodus::Side: hoydeAvslutt(); break;
    // With no mode in force the 3D pane is what remains to switch off. Ending one of the three
    // modes leaves that pane as it was.
    default:
        ViLukkHoydevindu();
        if (HoydeVisning().TreD())
            hoydeVis3D(false);
        break;
    }
}

// Works as a toggle: a second call in the same mode only ends it.
void ViKommandoHoydeProfil()
{
    if (HoydeVisning().Modus() == ViHoydemodus::Profil) {
        AvsluttHoydeProfil();
        return;
    }
    AvsluttHoydeVisning();
    HoydeVisning().SettModus(ViHoydemodus::Profil);
    ViAapneHoydevindu();
    ViKoJobb(u"Høydeprofil", [] { ViGruppeprofilJobb(); });
}

void ViKommandoHoydeSnitt()
{
    if (HoydeVisning().Modus() == ViHoydemodus::Snitt) {
        AvsluttHoydeSnitt();
        Vi_NullstillPekeverktoy();
        return;
    }
    AvsluttHoydeVisning();
    HoydeVisning().SettModus(ViHoydemodus::Snitt);
    // No window is opened here, unlike in the other two modes; the section begins with a pointing
    // tool.
    Vi_VelgPekeverktoy(25);
}

void ViKommandoHoydeSide()
{
    if (HoydeVisning().Modus() == ViHoydemodus::Side) {
        hoydeAvslutt();
        return;
    }
    AvsluttHoydeVisning();
    HoydeVisning().SettModus(ViHoydemodus::Side);
    HoydeVisning().SettAkse(1);
    // No job is queued here, since OnInitDialog starts the side view itself.
    ViAapneHoydevindu();
}

void ViKommando3D()
{
    hoydeVis3D(!HoydeVisning().TreD());
}
