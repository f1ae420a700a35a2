// The main frame's dockable panes, the user tool bar and the messages and
// commands that reach them.
#include "CMainFrame.h"

#include <QtCore/QPointer>

#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>

#include <algorithm>

#include "CDlgGAVLO.h"
#include "CDockWndGAVLO.h"
#include "CFilInfoWnd.h"
#include "CGinfoWnd.h"
#include "CFilListe.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaToolBar.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CTirbo.h"
#include "AppVerktoy.h"
#include "UiThread.h"
#include "cVisning.h"
#include "COutputWnd.h"
#include "HL_Logg.h"
#include "Innstillinger.h"
#include "KovlaFont.h"
#include "KovlaGinfo.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaNyttUttrekk.h"
#include "Pekeverktoy.h"
#include "KovlaUi.h"
#include "KovlaWebKommandoer.h"
#include "KovlaVerktoylinje.h"
#include "Kommandoregister.h"
#include "LangJobb.h"
#include "UT_Sti.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "cRegister.h"
#include "dlgFilSteng.h"

namespace pq = plat::qt;

namespace {

// Base of the frame's own messages. The numbers added to it here must agree with the cases in
// panelMelding, and +10 is the one a pane itself answers in HentPanelTilstander.
constexpr uint32_t kPnUser = kmsg::WM_USER;
// Where the layout and the panes' start-up values are kept.
constexpr char16_t kPnProfil[] = u"\\Vindu\\";
constexpr char16_t kPnLayoutNokkel[] = u"\\Vindu\\Paneler";
// Given to both saveState and restoreState. Raising it makes restoreState refuse layouts saved
// under the old number, and StartPaneler then falls back to the panes' start-up values.
constexpr int kPnLayoutVersjon = 1;

// A small numbered icon for the user buttons.
QIcon pnTallikon(int n, const QColor& farge)
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter m(&p);
    m.setRenderHint(QPainter::Antialiasing);
    m.setBrush(farge);
    m.setPen(QPen(farge.darker(150), 2));
    // The 2 pixel pen straddles the edge, so the box from 3 to 29 paints from 2 to 30 and stays
    // inside the 32 pixel picture.
    m.drawRoundedRect(QRectF(3, 3, 26, 26), 6, 6);
    QFont f = m.font();
    f.setBold(true);
    f.setPixelSize(18);
    m.setFont(f);
    m.setPen(Qt::white);
    m.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString::number(n));
    return QIcon(p);
}

// The creation records of the four panes of the list.
PanelOpprettData pnRecord(int32_t id, int32_t tittel, int b, int h, int32_t modus, uint32_t stil)
{
    return {id, tittel, QRect(0, 0, b, h), modus, stil, 0x20, 15};
}

} // namespace

// Makes the four panes, docks them hidden and connects their callbacks. Nothing shows until
// StartPaneler has run, and most other pane methods walk paneler_, which is filled here.
void CMainFrame::lagPaneler()
{
    CKovlaDockablePane::SettHovedvindu(view_);
    // Answers true from StartPaneler until the frame begins to close. It is asked anew at each
    // call, so it follows view_ and the two flags as they change.
    CKovlaDockablePane::SettKartvisningFinnes([this] { return view_ && panelerStartet_ && !lukker_; });
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);
    // Both bottom corners go to the side areas, so side panes run the full height and the bottom
    // pane lies between them.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);

    // The group-information pane; also the tab target the data sources attach to.
    auto* ginfo = new CGinfoWnd(this);
    ginfo_ = ginfo;
    SettGinfovindu(ginfo);
    filliste_ = new CFilListe(this);
    output_ = new COutputWnd(this);
    filinfo_ = new CFilInfoWnd(this);
    // The records must be set before the loop below, which reads them back to choose side and
    // tabbing. dokkPaaStandardplass reads them again later, so they also define where a pane
    // returns to. The first number is the id that Panel() searches for.
    ginfo_->SettOpprettData(pnRecord(60501, 60102, 250, 400, 1, 0x46001440));
    filliste_->SettOpprettData(pnRecord(60503, 60104, 250, 400, 2, 0x46001440));
    output_->SettOpprettData(pnRecord(60500, 60101, 600, 200, 1, 0x46008240));
    filinfo_->SettOpprettData(pnRecord(60506, 60105, 250, 400, 1, 0x46004140));
    // ginfo_ must stay first: paneler_.front() is the pane that others are tabbed with, both here
    // and in dokkPaaStandardplass.
    paneler_ = {ginfo_, filliste_, output_, filinfo_};
    for (CKovlaDockablePane* p : paneler_) {
        PanelOpprettData d;
        p->HentOpprettData(d);
        p->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                       QDockWidget::DockWidgetFloatable);
        p->setAllowedAreas(Qt::AllDockWidgetAreas);
        // The bottom flag is tested before the right one, and a style with neither gives the left
        // side. dokkPaaStandardplass makes the same choice, so the two must be changed together.
        const Qt::DockWidgetArea side = (d.vindusstil & kStilBunn)    ? Qt::BottomDockWidgetArea
                                        : (d.vindusstil & kStilHoyre) ? Qt::RightDockWidgetArea
                                                                      : Qt::LeftDockWidgetArea;
        // Mode 2, used by filliste_, puts the pane in a tab with the first one. That pane is
        // already docked because the loop takes it first.
        if (d.dokkModus == 2) {
            addDockWidget(side, p);
            tabifyDockWidget(paneler_.front(), p);
        } else {
            addDockWidget(side, p);
        }
        p->hide();
    }
    resizeDocks({ginfo_, filinfo_}, {250, 250}, Qt::Horizontal);
    resizeDocks({output_}, {200}, Qt::Vertical);

    // What the panes do with the rest of the program.
    output_->Liste()->Loggfil = [] { return HL_HentAapenLogg(); };
    // The four bounds are written straight into the caller's struct, and the result tells whether
    // the document had an area to give.
    output_->Liste()->Omraade = [this](LoggOmraade& o) {
        return doc_.HentOmraade(o.minA, o.minN, o.maxA, o.maxN);
    };
    output_->Liste()->Sentrer = [this](double ost, double nord) {
        if (!view_)
            return;
        // Drawing under way is for the old view, so it is told to stop before the view is moved.
        AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
        cVisning v = view_->HentVisning();
        v.SettSentrum(ost, nord);
        if (const cOppsett* o = HentOppsett(); o && o->ZoomMstk > 0) {
            // At the zoom scale of the settings.
            const double dpi = view_->logicalDpiX();
            // A pixel is 0.0254 / dpi metres on the screen, and the scale multiplies that. At
            // 1:5000 and 96 dpi: 5000 * 0.0254 / 96 = 1.32 metres per pixel. A ZoomMstk of 0
            // leaves the present scale alone.
            v.SettMeterPerPiksel(o->ZoomMstk * 0.0254 / dpi);
        }
        view_->SettVisning(v, true);
    };
    output_->Liste()->VisHeleLogg = [] { KjorKommando(33366); };
    // The message carries a bare pointer to the text. It must be sent, not posted, since the
    // string need not outlive this call; panelMelding makes its own copy while handling it.
    filliste_->VisFilInfo = [this](const std::u16string& sti) {
        pq::sendMessage(id_, kPnUser + 53, 0, reinterpret_cast<intptr_t>(sti.c_str()));
    };
    filliste_->Utelat = [this](const std::u16string& lagnavn, const std::u16string& sti) {
        // The close-files dialog on that layer with the file checked, in a
        // file job so that it waits for what runs.
        AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
        if (!LJ_KanStarteJobb(u"Utelat", 0))
            return;
        // The names are captured by value because the job may run after this callback has returned
        // and its reference arguments are gone.
        StartLangJobb(u"Utelat", LJ_FIL, HentKartvinduHandle(), [this, lagnavn, sti] {
            CLagAdmin& admin = doc_.LagAdmin();
            LagPeker lag;
            {
                // The lock covers the search alone. Its block ends before the dialog opens, so the
                // layer list is not held locked while the user thinks.
                std::lock_guard laas(admin.Laas());
                // The loop runs on after a match, so with two layers of the same name the last one
                // is taken.
                for (const LagPeker& l : admin.AlleLag())
                    if (l->Navn() == lagnavn)
                        lag = l;
            }
            if (!lag)
                return;
            bool endret = false;
            // endret is captured by reference and read just below, so this relies on runModal not
            // returning before the dialog is done.
            pq::runModal([&] {
                dlgFilSteng d(admin, lag, sti, this);
                const int svar = pq::execDialog(d);
                endret = svar == pq::dialog::Ok && d.Endret();
                return svar;
            });
            // A redraw needs both OK and a real change. It is done within this job instead of
            // starting a new one.
            if (endret && view_)
                view_->TegnIJobb();
            // Sent on its way whether or not anything changed; the +52 case refills the file list
            // and checks the file information if those panes are visible. Posting lets the job end
            // without waiting for that.
            pq::postMessage(id_, kPnUser + 52, 0, 0);
        }, 0);
    };
    filliste_->ZoomTilFil = [this](const std::u16string& sti) {
        // The file's area is read where the base lock may be waited for.
        AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
        if (!LJ_KanStarteJobb(u"ZoomTilFil", 0))
            return;
        StartLangJobb(u"ZoomTilFil", LJ_TEGNING, HentKartvinduHandle(), [this, sti] {
            double minA = 0, minN = 0, maxA = 0, maxN = 0;
            {
                // Held for the lookup and the reading of the area, as f and base belong to the
                // document's bases. The block ends before the call to the UI thread, which could
                // otherwise wait for a lock that this job holds while the job waits for it.
                auto laas = doc_.LaasBaser();
                LC_FILADM* f = nullptr;
                CTirbo* base = doc_.LagAdmin().FinnFil(sti, &f);
                if (!base || !f)
                    return;
                base->LC_GetFiOmr(f, &minA, &minN, &maxA, &maxN);
            }
            // The corners are captured by reference, so the call must have run before this job's
            // locals go away. TegnPaaNytt below posts instead, and therefore captures its pointer
            // by value.
            pq::runOnUiThread([&] {
                // Tested on the UI thread, as the view may have gone while the area was being
                // read.
                if (!view_)
                    return;
                cVisning v = view_->HentVisning();
                v.ZoomTil(minA, minN, maxA, maxN);
                view_->SettVisning(v, true);
            });
        }, 0);
    };
    filliste_->Hovedkommando = [](uint32_t id) { KjorKommando(id); };
    filliste_->WebEgenskaper = [](const std::u16string& id) {
        // A WFS layer has its own dialog; the image layers share one.
        if (!KjorWfsEgenskaperKommando(id))
            KjorWebEgenskaperKommando(id);
    };
    filliste_->TegnPaaNytt = [this] {
        // The frame may be gone (the program ended) before the call runs.
        pq::postToUiThread([meg = QPointer<CMainFrame>(this)] {
            if (meg && meg->view_)
                meg->view_->KoTegning();
        });
    };
}

// Builds the user bar in its floating holder, adds the macro buttons to the Standard bar and sets
// the sources of button texts and icons. standard_ is used without a test, so that bar must exist
// first, and so must the actions Handling() is to find.
void CMainFrame::lagBrukerverktoylinje()
{
    // The user tool bar at the top right: the access-service user.
    brukerbar_ = new CKovlaToolBarBruker(QStringLiteral("Bruker"), this);
    brukerbar_->setIconSize(QSize(16, 16));
    brukerbar_->setMovable(false);
    QAction* a = brukerbar_->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon),
                                       QStringLiteral("Bruker-administrasjon"));
    a->setData(33553u);
    // The button's text becomes the user's name; its tip stays.
    a->setToolTip(a->text());
    auto* meny = new QMenu(brukerbar_);
    QAction* pasko = meny->addAction(QStringLiteral("&Sett PASKO bruker..."));
    pasko->setData(33555u);
    QObject::connect(pasko, &QAction::triggered, this, [] { KjorKommando(33555); });
    brukerMenyknapp_ = ErstattMedMenyknapp(brukerbar_, 33553, meny, u"", true,
                                           style()->standardIcon(QStyle::SP_DirHomeIcon), true,
                                           [meny](QWidget* f) { return new CKovlaMenuButton(33553, meny, f); });
    // Over the right end of the bar line (PlasserBrukerverktoylinje).
    // (In a holder of its own: the main window lays out the bars it owns.)
    brukerHolder_ = new QWidget(this);
    auto* hl = new QHBoxLayout(brukerHolder_);
    hl->setContentsMargins(0, 0, 0, 0);
    brukerbar_->setParent(brukerHolder_);
    hl->addWidget(brukerbar_);
    brukerHolder_->show();

    // The five user macro buttons on the Standard bar, with their tips from
    // the settings.
    standard_->addSeparator();
    static const QColor farger[] = {QColor(46, 125, 50), QColor(21, 101, 192), QColor(173, 20, 87),
                                    QColor(230, 81, 0), QColor(94, 53, 177)};
    // Ids run from 33606 to 33610; k = 2 gives id 33608, the figure 3 and the third colour. An id
    // without an action is skipped, and the later buttons keep their own figures and colours.
    for (uint32_t k = 0; k < 5; ++k) {
        const uint32_t id = 33606 + k;
        QAction* b = Handling(id);
        if (!b)
            continue;
        b->setIcon(pnTallikon(static_cast<int>(k) + 1, farger[k]));
        standard_->addAction(b);
    }
    // Takes a button number from 0 to 4 and returns its text and the macro's description. Another
    // number, or settings not yet there, gives two empty strings.
    CKovlaToolBar::SettBrukerknappKilde([](int knapp) -> std::pair<std::u16string, std::u16string> {
        const cOppsett* o = HentOppsett();
        if (!o || knapp < 0 || knapp >= 5)
            return {};
        // A macro file that cannot be read adds nothing to the button's text.
        std::u16string info;
        const std::u16string& makro = o->MakroKnapp[static_cast<size_t>(knapp)];
        if (!makro.empty() && !HentMakroInfo(ErstattKatalogMakro(makro), info))
            info.clear();
        return {o->Knapp[static_cast<size_t>(knapp)], info};
    });
    // The function holds this, so it must not be called after the frame is gone. An unknown id
    // gives an empty icon.
    CKovlaToolBar::SettBildekilde([this](uint32_t id) {
        QAction* h = Handling(id);
        return h ? h->icon() : QIcon();
    });
}

// Each pair is a command id and the pane it stands for; the data sources use 60503 for both. A
// missing action or pane is passed over, so this can be called before everything is made.
void CMainFrame::oppdaterPanelMerker()
{
    // Check marks: the group-information and data-source panes.
    for (const auto& [id, panel] : {std::pair<uint32_t, int32_t>{12206, 60501}, {60503, 60503}})
        if (QAction* a = Handling(id))
            if (CKovlaDockablePane* p = Panel(panel)) {
                a->setCheckable(true);
                a->setChecked(p->ErSynlig());
            }
}

void CMainFrame::lagPanelKommandoer()
{
    // "Vis/Vinduer": the panes on and off.
    QMenu* vis = nullptr;
    // The menu is found by its exact text, ampersand included. If that text is changed, the loop
    // finds nothing and the submenu is left out without a message.
    for (QAction* a : menuBar()->actions())
        if (a->menu() && a->text() == QStringLiteral("&Vis"))
            vis = a->menu();
    if (!vis)
        return;
    QMenu* vinduer = vis->addMenu(QStringLiteral("Vinduer"));
    for (CKovlaDockablePane* p : paneler_) {
        QAction* a = vinduer->addAction(p->windowTitle());
        a->setCheckable(true);
        const int32_t id = p->HentPanelId();
        a->setData(static_cast<uint>(id));
        // The pane's id is captured, not the pane, and VekslePanel looks it up at each click.
        QObject::connect(a, &QAction::triggered, this, [this, id] { VekslePanel(id); });
        // Panes are also shown and hidden by other routes, such as their own close button, so the
        // marks are read afresh each time the submenu opens. With the action as context object the
        // connection ends when the action is deleted.
        QObject::connect(vinduer, &QMenu::aboutToShow, a, [a, p] { a->setChecked(p->ErSynlig()); });
    }
}

// The holder lies outside the main window's layout and its place is worked out from width(). It
// must therefore be placed again when the frame's width, the menu bar or the Standard bar changes.
void CMainFrame::PlasserBrukerverktoylinje()
{
    if (!brukerHolder_)
        return;
    const QSize s = brukerHolder_->sizeHint();
    // bottom() is the last row inside the rectangle, hence the + 1: a menu bar 22 pixels high at
    // the top has bottom 21, and the holder starts at 22.
    const int y = menuBar()->isVisible() ? menuBar()->geometry().bottom() + 1 : 0;
    const int h = standard_ && standard_->isVisible() ? std::max(s.height(), standard_->height()) : s.height();
    brukerHolder_->setGeometry(width() - s.width(), y, s.width(), h);
    // It overlaps the area of the bars and must lie in front of them to be seen and clicked.
    brukerHolder_->raise();
}

// Returns null for an id without a pane, which VisPanel accepts.
CKovlaDockablePane* CMainFrame::Panel(int32_t panelId) const
{
    for (CKovlaDockablePane* p : paneler_)
        if (p->HentPanelId() == panelId)
            return p;
    return nullptr;
}

// The common way to show or hide a pane, so that the pane also gets its PanelVist or PanelSkjult
// call. Code that calls hide() directly, as StartPaneler does, skips that notice.
void CMainFrame::VisPanel(CKovlaDockablePane* p, bool vis)
{
    if (!p)
        return;
    p->ShowPane(vis);
    // Must come after ShowPane, because SjekkPanelPlassering leaves an invisible pane alone. It
    // may dock the pane anew, and PanelVist is called once that is settled.
    if (vis)
        SjekkPanelPlassering(p);
    if (vis)
        p->PanelVist();
    else
        p->PanelSkjult();
}

void CMainFrame::VekslePanel(int32_t panelId)
{
    if (panelId == 60507)
        return;
    if (CKovlaDockablePane* p = Panel(panelId))
        VisPanel(p, !p->ErSynlig());
}

// Decides each pane's visibility. The remembered value counts if the pane's HentVisOppstartHusk is
// set and forste is false; otherwise the fixed start-up value does. With husk 1, remembered 0 and
// start-up 1, the pane is hidden for forste false and shown for forste true. Minimised, all are
// hidden.
void CMainFrame::OppdaterPanelSynlighet(bool forste, bool minimert)
{
    for (CKovlaDockablePane* p : paneler_) {
        // A minimised frame hides its panes, which is not the user's choice. The mark makes
        // HuskPanelLayout skip saving, and it is cleared by the next call that is not minimised.
        p->SettIkkeLagre(minimert ? 1 : 0);
        bool vis = false;
        if (!minimert) {
            if (p->HentVisOppstartHusk() != 0 && !forste)
                vis = p->HentLagretSynlighet() != 0;
            else
                vis = p->HentVisOppstart() != 0;
        }
        p->SettOppstartUtfort();
        VisPanel(p, vis);
    }
    SettPanelFont();
}

// Restores the saved layout, takes the remembered visibility from it and then shows the panes that
// should show. The panes must have been made by lagPaneler, since restoreState places only docks
// that already exist. A null reg gives the start-up values.
void CMainFrame::StartPaneler(cRegister* reg, bool minimert)
{
    panelerStartet_ = true;
    // Until the user has chosen, no pane shows at start.
    for (CKovlaDockablePane* p : paneler_)
        p->SettLagretSynlighet(p->HentVisOppstart());
    bool lest = false;
    if (reg) {
        std::vector<uint8_t> data;
        // The size is asked for first so that the buffer fits. Zero or a negative answer means no
        // saved layout, and lest stays false.
        const int n = reg->HentVerdiStorrelse(cRegister::Rot::CurrentUser, kPnLayoutNokkel, u"Oppsett");
        if (n > 0) {
            data.resize(static_cast<size_t>(n));
            if (reg->LesData(cRegister::Rot::CurrentUser, kPnLayoutNokkel, u"Oppsett", data.data(), data.size())) {
                lest = restoreState(QByteArray(reinterpret_cast<const char*>(data.data()),
                                               static_cast<qsizetype>(data.size())),
                                    kPnLayoutVersjon);
            }
        }
        // isHidden() tells the pane's own state even while the frame is not yet shown; isVisible()
        // would then be false for all of them.
        for (CKovlaDockablePane* p : paneler_) {
            // What the saved layout restored is the remembered visibility.
            p->SettLagretSynlighet(lest ? (p->isHidden() ? 0 : 1) : p->HentVisOppstart());
            p->LesTilstand(*reg, kPnProfil);
        }
    }
    // restoreState may have shown panes. They are hidden again so that OppdaterPanelSynlighet
    // decides from one starting point and sends each its notice.
    for (CKovlaDockablePane* p : paneler_)
        p->hide();
    OppdaterPanelSynlighet(false, minimert);
}

// Takes the layout into sluttLayout_ for LagrePaneler to write later, so it must run while the
// panes still stand as the user left them.
void CMainFrame::HuskPanelLayout()
{
    // The first pane can answer for all, since OppdaterPanelSynlighet sets the same mark on each.
    if (!paneler_.empty() && panelerStartet_ && !paneler_.front()->IkkeLagre())
        sluttLayout_ = saveState(kPnLayoutVersjon);
}

void CMainFrame::LagrePaneler(cRegisterBatch& b) const
{
    // Nothing from a minimised start: the layout of the run before stays.
    if (sluttLayout_.isEmpty())
        return;
    // Key and value name must match those StartPaneler reads.
    b.Sett(kPnLayoutNokkel, u"Oppsett",
           plat::RegValue::binary(std::vector<uint8_t>(sluttLayout_.begin(), sluttLayout_.end())));
    for (CKovlaDockablePane* p : paneler_)
        p->LagreTilstand(b, kPnProfil);
}

// Docks a pane at the side its creation record gives. For a tabbed pane the first pane must
// already be docked, so callers that move several go in the order of paneler_.
void CMainFrame::dokkPaaStandardplass(CKovlaDockablePane* p)
{
    PanelOpprettData d;
    p->HentOpprettData(d);
    p->setFloating(false);
    const Qt::DockWidgetArea side = (d.vindusstil & kStilBunn)    ? Qt::BottomDockWidgetArea
                                    : (d.vindusstil & kStilHoyre) ? Qt::RightDockWidgetArea
                                                                  : Qt::LeftDockWidgetArea;
    addDockWidget(side, p);
    p->setFloating(false);
    // The first pane is the tab target and cannot be tabbed with itself.
    if (d.dokkModus == 2 && p != paneler_.front())
        tabifyDockWidget(paneler_.front(), p);
}

// Brings back a pane that lies outside all screens, for instance after a monitor was unplugged.
// True means it was moved; a pane that is null, not in paneler_ or not visible gives false.
bool CMainFrame::SjekkPanelPlassering(CKovlaDockablePane* p)
{
    if (!p || std::find(paneler_.begin(), paneler_.end(), p) == paneler_.end() || !p->isVisible())
        return false;
    // Both cases give global coordinates. A floating pane is measured with its frame, so a title
    // bar that can still be reached counts.
    const QRect r = p->isFloating() ? p->frameGeometry() : QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    // Any overlap with one screen is enough. With a single 1920 pixel wide screen, a pane from x =
    // 2000 to 2250 overlaps nothing and is docked again.
    for (QScreen* s : QGuiApplication::screens())
        if (s->availableGeometry().intersects(r))
            return false;
    p->hide();
    removeDockWidget(p);
    dokkPaaStandardplass(p);
    // removeDockWidget also hides the pane, so it must be shown again.
    p->show();
    return true;
}

// Puts all panes back at their standard places and keeps which ones were showing. The visibility
// is stored before hide(), which would otherwise erase it.
void CMainFrame::GjenopprettPaneler()
{
    for (CKovlaDockablePane* p : paneler_) {
        p->SettLagretSynlighet(p->ErSynlig() ? 1 : 0);
        p->hide();
        removeDockWidget(p);
    }
    // A loop of its own, so that every pane is out of the layout before the first is docked, and
    // ginfo_ is in place before filliste_ is tabbed with it.
    for (CKovlaDockablePane* p : paneler_)
        dokkPaaStandardplass(p);
    for (CKovlaDockablePane* p : paneler_)
        VisPanel(p, p->HentLagretSynlighet() != 0);
    SettPanelFont();
    KjorKommando(32842);
}

int CMainFrame::HentPanelTilstander(PanelStatus* poster, int antall)
{
    const int n = static_cast<int>(paneler_.size());
    if (poster)
        for (int i = 0; i < n; ++i)
            pq::sendMessage(paneler_[static_cast<size_t>(i)]->Handle(), kPnUser + 10,
                            reinterpret_cast<uintptr_t>(&poster[i]), 0);
    // With four panes, antall 0 gives 4, 2 gives 2 and 9 gives 4. A null poster skips the filling
    // and gives just the count.
    return antall != 0 && antall < n ? antall : n;
}

// snarveier_ keeps the key sequences while the actions have none, which is how they can be put
// back.
void CMainFrame::SettAkseleratorer(bool paa)
{
    akseleratorer_ = paa;
    for (const auto& [id, tast] : snarveier_)
        if (QAction* a = Handling(id))
            a->setShortcut(paa ? tast : QKeySequence());
}

void CMainFrame::SettPanelFont()
{
    const cParamDoc* d = HentParamDoc();
    if (!d)
        return;
    for (CKovlaDockablePane* p : paneler_)
        p->SettFont(d->Font);
}

// A macro file goes before a command. Without one, the button's text is looked up as a command
// name, and a text that gives id 0 does nothing.
void CMainFrame::KjorBrukerknapp(int knapp)
{
    const cOppsett* o = HentOppsett();
    if (!o || knapp < 0 || knapp >= 5)
        return;
    const size_t k = static_cast<size_t>(knapp);
    if (!o->MakroKnapp[k].empty()) {
        StartMakrofil(ErstattKatalogMakro(o->MakroKnapp[k]), static_cast<VinduId>(id_));
        return;
    }
    if (const uint32_t id = FinnKommandoId(HentKommandoregister(), o->Knapp[k]))
        pq::sendMessage(id_, pq::msg::Command, id, 1);
}

void CMainFrame::SettGavloModus(bool paa)
{
    // A second call with the same value must stop here: switching on twice would store the already
    // hidden panes as the remembered state, and none would return.
    if (paa == gavloModus_)
        return;
    gavloModus_ = paa;
    // Its buttons and panes make way for the central database's extract
    // pane (made with that module); the shortcuts are off meanwhile.
    static constexpr uint32_t skjult[] = {12206, 60503, 33179, 12171, 33513, 32777, 32784, 32786, 33095, 32826,
                                          32825, 33096, 32795, 32797, 32799, 32801, 32800, 32930, 32947, 10294,
                                          33022, 12207, 12208, 12463, 12464, 12465, 33629, 33626, 33611, 33612};
    // An action that is not on the Standard bar is left as it is.
    for (uint32_t id : skjult)
        if (QAction* a = Handling(id); a && standard_->actions().contains(a))
            a->setVisible(!paa);
    OppdaterVerktoylinje();
    if (paa) {
        for (CKovlaDockablePane* p : paneler_) {
            // Stored before VisPanel hides the pane; leaving the mode reads it back.
            p->SettLagretSynlighet(p->ErSynlig() ? 1 : 0);
            if (p != ginfo_)
                VisPanel(p, false);
        }
        // ginfo_ was left showing by the loop, so its state can still be read here. It is kept in
        // a member of its own and put back from that.
        ginfoVarSynlig_ = ginfo_->ErSynlig();
        VisPanel(ginfo_, false);
        SettAkseleratorer(false);
        visUttrekkPanel(true);
    } else {
        // The extract pane leaves the left area before the ordinary panes return.
        visUttrekkPanel(false);
        for (CKovlaDockablePane* p : paneler_)
            if (p != ginfo_)
                VisPanel(p, p->HentLagretSynlighet() != 0);
        VisPanel(ginfo_, ginfoVarSynlig_);
        SettAkseleratorer(true);
    }
}

void CMainFrame::visUttrekkPanel(bool paa)
{
    SettUttrekksmodusPaa(paa);
    if (paa) {
        // Made once, at the first extract, and kept for the frame's life.
        if (!uttrekk_)
            uttrekk_ = new CDockWndGAVLO(LagGavloPanelVert(), this);
        // Needed at each entry, not just the first, because leaving the mode takes the pane out of
        // the layout.
        addDockWidget(Qt::LeftDockWidgetArea, uttrekk_);
        uttrekk_->show();
        FyllUttrekkPanel(*uttrekk_->Dialog());
        // The map beside the pane shows the extract's work, not the start.
        if (view_)
            view_->GlemStartbilde();
        return;
    }
    if (uttrekk_) {
        uttrekk_->hide();
        removeDockWidget(uttrekk_);
    }
    // No extract pointer tool outlives the mode.
    Vi_SettStandardverktoy(0);
    Vi_NullstillPekeverktoy();
}

// Handles the frame's pane messages and commands. tatt comes back true when the message was dealt
// with and the return value is the answer; false means the caller must carry on with it.
intptr_t CMainFrame::panelMelding(uint32_t m, uintptr_t w, intptr_t l, bool& tatt)
{
    tatt = true;
    if (m == pq::msg::Command) {
        const uint32_t id = pq::lowWord(w);
        // An id in the range without a pane changes nothing, but still counts as handled.
        if (id >= 60500 && id <= 60508) {
            VekslePanel(static_cast<int32_t>(id));
            return 0;
        }
        // 12463 to 12465 are buttons 0 to 2, so 12464 runs button 1.
        if (id >= 12463 && id <= 12465) {
            KjorBrukerknapp(static_cast<int>(id - 12463));
            return 0;
        }
        if (id == 10300 || id == 10301) {
            if (CKovlaDockablePane* p = Panel(60501))
                VisPanel(p, id == 10300);
            return 0;
        }
        tatt = false;
        return 0;
    }
    switch (m) {
    case kPnUser + 5:
        SettGavloModus(true);
        return 0;
    case kPnUser + 6:
        SettGavloModus(false);
        return 0;
    case kPnUser + 42:
        // A menu letter typed in the map opens its menu.
        for (QAction* a : menuBar()->actions()) {
            // Compares the typed character in w with the letter after the ampersand, whatever the
            // case: both v and V open "&Vis". An ampersand at the end of the text has no letter
            // and is passed over.
            const QString t = a->text();
            const qsizetype amp = t.indexOf(QLatin1Char('&'));
            if (amp >= 0 && amp + 1 < t.size() && t[amp + 1].toUpper() == QChar(static_cast<char16_t>(w)).toUpper()) {
                menuBar()->setActiveAction(a);
                return 1;
            }
        }
        return 1;
    case kPnUser + 37:
        // Large icons on or off.
        standard_->setIconSize(w ? QSize(32, 32) : QSize(16, 16));
        return 0;
    case kPnUser + 38:
        return 0;
    case kPnUser + 50:
        SettPanelFont();
        return 0;
    case kPnUser + 52:
        if (lukker_)
            return 1;
        // The list's grid gets the message first. If it takes it, the refilling below is skipped.
        if (filliste_->Rutenettmelding(w, l))
            return 0;
        if (filliste_->ErSynlig())
            filliste_->Fyll();
        if (filinfo_->ErSynlig())
            filinfo_->SjekkFilInfo();
        return 1;
    case kPnUser + 53:
        // l points to zero-terminated text owned by the sender, so it is copied before the call
        // returns.
        if (l)
            filinfo_->VisFilInfo(std::u16string(reinterpret_cast<const char16_t*>(l)));
        return 0;
    case kPnUser + 55:
        GjenopprettPaneler();
        return 0;
    case kPnUser + 63:
        if (output_->ErSynlig())
            output_->OppdaterLogg();
        return 0;
    case kPnUser + 78:
        // w says whether this is the first display; the minimised state is read at this moment and
        // not taken from the message.
        OppdaterPanelSynlighet(w != 0, isMinimized());
        return 0;
    case kPnUser + 79:
        for (CKovlaDockablePane* p : paneler_)
            if (p->HentPanelId() == static_cast<int32_t>(w))
                VisPanel(p, l != 0);
        return 0;
    default:
        tatt = false;
        return 0;
    }
}
