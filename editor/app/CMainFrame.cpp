#include "CMainFrame.h"
#include "KovlaArbeidsliste.h"

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>

#include <gdal.h>
#include <cpl_conv.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "KovlaKontrollKommandoer.h"
#include "AppVerktoy.h"
#include "CKovlaDoc.h"
#include "CKovlaToolBar.h"
#include "CRasterFormat.h"
#include "Dunsel.h"
#include "Hjelpekoordinater.h"
#include "DynLib.h"
#include "Folders.h"
#include "Innstillinger.h"
#include "KovlaFont.h"
#include "Notify.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"
#include "cOppsett.h"
#include "CKovlaFrame.h"
#include "CKovlaView.h"
#include "HL_Logg.h"
#include "HL_Status.h"
#include "CLagAdmin.h"
#include "Hoydevisning.h"
#include "cDatalag.h"
#include "CKovlaApp.h"
#include "KovlaKommandoer.h"
#include "KovlaListeKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaMenytekster.h"
#include "KovlaNyttUttrekk.h"
#include "KovlaOppstart.h"
#include "KovlaVerktoylinje.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "Pekeverktoy.h"
#include "MakroTilstand.h"
#include "UT_Sti.h"
#include "Utf.h"
#include "WebJobber.h"
#include "WebVenter.h"
#include "WebLag.h"
#include "Ubetjent.h"
#include "Versjon.h"
#include "cTransDll.h"
#include "UiThread.h"

namespace pq = plat::qt;

namespace {

constexpr uint32_t kUtvalgUnion = 12171;
constexpr uint32_t kUtvalgSnitt = 33513;

// The web layers: the user's image-service list brought up to date, the
// waiting for a service in a dialog, the map
// window their dialogs ask for, and the screen's dpi for the tile choice.
void startWebLag()
{
    OppdaterBrukersTjenesteliste();
    // A dialog that asks a service waits with the window alive.
    InstallerWebVenter();
    SettKartvinduKilde([]() -> std::optional<cWebKartvindu> {
        CKovlaView* v = KovlaApp().View();
        if (!v)
            return std::nullopt;
        // The view the layers are drawn for: its corners in the order the
        // requests take them, its size in the drawing's pixels.
        const cVisning vis = v->HentVisning();
        cWebKartvindu k;
        k.hjorner = v->Hjorner();
        k.bredde = vis.Bredde();
        k.hoyde = vis.Hoyde();
        return k;
    });
    if (const QScreen* s = QGuiApplication::primaryScreen())
        cWebLag::SettSkjermDpi(s->logicalDotsPerInchX());
    SettTileMatrixDpiKilde([] {
        const QScreen* s = QGuiApplication::primaryScreen();
        return s ? static_cast<int>(s->logicalDotsPerInchX()) : 96;
    });
}

} // namespace

namespace {

constexpr uint32_t WM_USER = kmsg::WM_USER;

QString q(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// The menus in the order of the menu bar, with their letters.
struct Toppmeny {
    const char16_t* navn;
    const char* tekst;
};
constexpr Toppmeny kToppmenyer[] = {
    {u"Fil", "&Fil"},         {u"Lag", "&Lag"},         {u"Vis", "&Vis"},     {u"Tegn", "&Tegn"},
    {u"Utvalg", "&Utvalg"},   {u"Red", "R&ed"},         {u"MRed", "&MRed"},   {u"KP", "KP"},
    {u"Flate", "Flate"},      {u"Kontroll", "&Kontroll"}, {u"List", "Li&st"}, {u"Gavlo", "Gavlo"},
    {u"Hjelp", "&Hjelp"},
};

// Keyboard shortcuts of the commands that have one.
QKeySequence snarvei(uint32_t id)
{
    switch (id) {
    case 32773: return QKeySequence::Open;
    case 32792: return QKeySequence(Qt::CTRL | Qt::Key_Q);
    case 32842: return QKeySequence(Qt::Key_F5);
    case 32853: return QKeySequence(Qt::Key_Plus);
    case 32854: return QKeySequence(Qt::Key_Minus);
    case 32841: return QKeySequence(Qt::ALT | Qt::Key_Left);
    case 33573: return QKeySequence(Qt::ALT | Qt::Key_Right);
    case 32839: return QKeySequence(Qt::Key_Home);
    default: return {};
    }
}

// A file name of the RVTRANS folder as the settings give it: a bare name,
// never a way into another folder.
bool erBartNavn(std::u16string_view navn)
{
    return !navn.empty() && navn.find_first_of(u"/\\") == std::u16string_view::npos &&
           navn.find(u"..") == std::u16string_view::npos && navn.find(u'\0') == std::u16string_view::npos;
}

// The library's name without a ".DLL" the settings may carry.
std::u16string utenDll(std::u16string navn)
{
    if (navn.size() > 4 && UT_SammenlignI(std::u16string_view(navn).substr(navn.size() - 4), u".dll") == 0)
        navn.resize(navn.size() - 4);
    return navn;
}

// One folder level made when missing; other failures pass silently.
void lagKatalog(std::u16string katalog)
{
    while (katalog.size() > 1 && (katalog.back() == u'/' || katalog.back() == u'\\'))
        katalog.pop_back();
    if (katalog.empty())
        return;
    std::error_code ec;
    const std::filesystem::path p = UT_TilPath(katalog);
    if (!std::filesystem::exists(p, ec) && !ec)
        std::filesystem::create_directory(p, ec);
}

std::u16string medSkille(std::u16string s)
{
    if (s.empty() || s.back() != u'/')
        s += u'/';
    return s;
}

QColor systemFarge(const QPalette& pal, uint32_t farge)
{
    if (farge & HL_FARGE_SYSTEM)
        return (farge & 0xFF) == 8 ? pal.color(QPalette::WindowText) : pal.color(QPalette::Button);
    return QColor(farge & 0xFF, (farge >> 8) & 0xFF, (farge >> 16) & 0xFF);
}

} // namespace

CMainFrame::CMainFrame(CKovlaDoc& doc) : doc_(doc), trans_(std::make_unique<cTransDll>())
{
    setWindowTitle(QStringLiteral("ZOZO-Skimra"));
    id_ = pq::registerWindow(this, [this](uint32_t m, uintptr_t w, intptr_t l) { return melding(m, w, l); });
    SettHovedvinduHandle(static_cast<VinduId>(id_));

    mdi_ = new QMdiArea(this);
    mdi_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdi_);
    barn_ = new CKovlaFrame(mdi_);
    view_ = new CKovlaView(doc_, barn_);
    barn_->setWidget(view_);
    barn_->setWindowTitle(QStringLiteral("Kart"));
    mdi_->addSubWindow(barn_);

    lagMenyer();
    lagVerktoylinje();
    lagStatuslinje();
    lagBrukerverktoylinje();
    lagPaneler();
    lagPanelKommandoer();

    // The states of menu items and buttons follow the program, as an idle
    // update would.
    oppdatering_ = new QTimer(this);
    QObject::connect(oppdatering_, &QTimer::timeout, this, [this] { OppdaterKommandotilstander(); });
    oppdatering_->start(300);
    SettNormalPlassering(std::nullopt, false);
}

void CMainFrame::SettNormalPlassering(const std::optional<QRect>& lagret, bool minimert)
{
    const QScreen* s = lagret ? QGuiApplication::screenAt(lagret->center()) : nullptr;
    if (!s)
        s = screen();
    if (!s) {
        resize(1100, 750);
        return;
    }
    // In the screen's own units, so that a display scale factor is allowed
    // for; a window manager may still maximise it.
    const QRect omr = s->availableGeometry();
    if (lagret)
        if (const auto r = TilpassArbeidsflate(*lagret, omr)) {
            setGeometry(*r);
            return;
        }
    if (minimert) {
        setGeometry(omr.left() + omr.width() / 20, omr.top() + omr.height() / 20, omr.width() * 9 / 10,
                    omr.height() * 9 / 10);
        return;
    }
    resize(std::min(1280, omr.width() * 9 / 10), std::min(860, omr.height() * 9 / 10));
    move(omr.center() - QPoint(width() / 2, height() / 2));
}

void CMainFrame::HoldPaaSkjermen()
{
    const QScreen* s = screen();
    if (!s || isMaximized() || isMinimized() || isFullScreen())
        return;
    // A frame not wholly inside the work area of its screen moves to its top
    // left corner and is cut to its size.
    const QRect omr = s->availableGeometry();
    const QRect ramme = frameGeometry();
    if (omr.contains(ramme))
        return;
    const QSize kant = ramme.size() - size();
    move(omr.topLeft());
    resize(std::min(width(), omr.width() - kant.width()), std::min(height(), omr.height() - kant.height()));
}

CMainFrame::~CMainFrame()
{
    HL_SettStatuslinjeKlar(false);
    if (HentHovedvinduHandle() == static_cast<VinduId>(id_))
        SettHovedvinduHandle(kIngenVindu);
    SettKartbladKilde({});
    if (trans_)
        trans_->Frigi();
    pq::unregisterWindow(id_);
}

void CMainFrame::setVisible(bool synlig)
{
    if (synlig && holdSkjult_)
        return;
    QMainWindow::setVisible(synlig);
}

void CMainFrame::TillatVisning()
{
    holdSkjult_ = false;
}

void CMainFrame::lagMenyer()
{
    std::map<std::u16string, QMenu*> menyer;
    for (const auto& t : kToppmenyer)
        menyer[t.navn] = menuBar()->addMenu(QString::fromUtf8(t.tekst));
    std::map<std::u16string, QMenu*> undermenyer;
    for (const KommandoDefinisjon& k : KommandoTabell()) {
        const std::u16string navn = k.navn;
        const size_t skille = navn.find(u'/');
        if (skille == std::u16string::npos)
            continue;
        const auto topp = menyer.find(navn.substr(0, skille));
        if (topp == menyer.end())
            continue;
        QMenu* meny = topp->second;
        std::u16string rest = navn.substr(skille + 1);
        std::u16string sti = navn.substr(0, skille);
        for (size_t s = rest.find(u'/'); s != std::u16string::npos; s = rest.find(u'/')) {
            sti += u'/' + rest.substr(0, s);
            QMenu*& under = undermenyer[sti];
            if (!under)
                under = meny->addMenu(q(Undermenytekst(rest.substr(0, s))));
            meny = under;
            rest = rest.substr(s + 1);
        }
        if (handlinger_.count(k.id))
            continue;
        QAction* a = meny->addAction(q(Menytekst(k.id, rest)));
        a->setData(static_cast<uint>(k.id));
        a->setShortcut(snarvei(k.id));
        if (!a->shortcut().isEmpty())
            snarveier_[k.id] = a->shortcut();
        const uint32_t id = k.id;
        QObject::connect(a, &QAction::triggered, this, [id] { KjorKommando(id); });
        handlinger_[k.id] = a;
    }
    // Menu commands without a registry entry, from the menu tables: in
    // their menu, or in a submenu of it.
    struct Uregistrert {
        const char16_t* meny;
        const char* undermeny;
        uint32_t id;
        const char* tekst;
    };
    static constexpr Uregistrert kUregistrerte[] = {
        {u"Fil", "Forr&ige", 32778, "&Base"},
        {u"Fil", "Forr&ige", 32779, "&Innstillinger"},
        {u"Fil", "Forr&ige", 32780, "Base &og innstillinger"},
        {u"Fil", "&Backup", 33461, "&Ta backup..."},
        {u"Fil", "&Backup", 33462, "&Hent backup..."},
        {u"Fil", nullptr, 32785, "Skriv &raster..."},
        {u"Tegn", nullptr, 32852, "Pol&ygon..."},
        {u"Tegn", nullptr, 32837, "&Kommandofileditor..."},
        {u"Tegn", nullptr, 33083, "Palett..."},
        {u"Vis", nullptr, 33202, "&3D"},
    };
    std::map<std::string, QMenu*> uregUnder;
    for (const Uregistrert& u : kUregistrerte) {
        QMenu* meny = menyer[u.meny];
        if (u.undermeny) {
            QMenu*& under = uregUnder[u.undermeny];
            if (!under) {
                under = meny->addMenu(QString::fromUtf8(u.undermeny));
                under->installEventFilter(this);
            }
            meny = under;
        }
        QAction* a = meny->addAction(QString::fromUtf8(u.tekst));
        a->setData(u.id);
        const uint32_t kommando = u.id;
        QObject::connect(a, &QAction::triggered, this, [kommando] { KjorKommando(kommando); });
        handlinger_[u.id] = a;
    }
    OrdneListemeny(menyer[u"List"], handlinger_);
    LeggTilKartkontrollMeny(menyer[u"Kontroll"]);
    for (auto& [_, m] : menyer)
        QObject::connect(m, &QMenu::aboutToShow, this, [this] { OppdaterKommandotilstander(); });
    for (auto* liste : {&menyer, &undermenyer})
        for (auto& [_, m] : *liste)
            m->installEventFilter(this);
}

bool CMainFrame::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::ToolTip && qobject_cast<QMenu*>(o))
        return VisMenytips(qobject_cast<QMenu*>(o), e);
    if (e->type() == QEvent::MouseMove) {
        // A menu shows no status tip for a greyed item: its reason, here.
        if (auto* m = qobject_cast<QMenu*>(o)) {
            const QAction* a = m->actionAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            if (a && !a->isEnabled() && !a->statusTip().isEmpty())
                statusBar()->showMessage(a->statusTip());
            else if (!a || a->statusTip().isEmpty())
                statusBar()->clearMessage();
        }
    }
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
        if (auto* m = qobject_cast<QMenu*>(o)) {
            QAction* a = m->activeAction();
            const int64_t id = a && a->data().isValid() ? static_cast<int64_t>(a->data().toUInt()) : -1;
            VisKommandoHjelp(id, a ? a->text().toStdU16String() : std::u16string());
            return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

void CMainFrame::lagVerktoylinje()
{
    // The editor's own bar: its tips come from the command's text.
    standard_ = new CKovlaToolBar(QStringLiteral("Standard"), this);
    addToolBar(standard_);
    const auto knapp = [this](uint32_t id, QStyle::StandardPixmap ikon, const QString& tekst) {
        QAction* a = nullptr;
        const auto it = handlinger_.find(id);
        if (it != handlinger_.end()) {
            a = it->second;
        } else {
            a = new QAction(tekst, this);
            a->setData(static_cast<uint>(id));
            QObject::connect(a, &QAction::triggered, this, [id] { KjorKommando(id); });
            handlinger_[id] = a;
        }
        a->setIcon(style()->standardIcon(ikon));
        RegistrerKommandobilde(id, a->icon());
        a->setToolTip(tekst);
        standard_->addAction(a);
    };
    knapp(32773, QStyle::SP_DialogOpenButton, QStringLiteral("Åpne datafiler"));
    knapp(32782, QStyle::SP_DialogCloseButton, QStringLiteral("Utelat filer"));
    standard_->addSeparator();
    knapp(32842, QStyle::SP_BrowserReload, QStringLiteral("Tegn nytt"));
    knapp(32839, QStyle::SP_DesktopIcon, QStringLiteral("Tegn hele basen"));
    knapp(32853, QStyle::SP_ArrowUp, QStringLiteral("Zoom inn"));
    knapp(32854, QStyle::SP_ArrowDown, QStringLiteral("Zoom ut"));
    knapp(32841, QStyle::SP_ArrowBack, QStringLiteral("Forrige vindu"));
    knapp(33573, QStyle::SP_ArrowForward, QStringLiteral("Neste vindu"));
    standard_->addSeparator();
    for (size_t i = 0; i < utvalgsknapper_.size(); ++i) {
        const uint32_t id = i == 0 ? kUtvalgUnion : kUtvalgSnitt;
        QAction* a = new QAction(i == 0 ? QStringLiteral("Utvalg") : QStringLiteral("Snitt"), this);
        a->setData(static_cast<uint>(id));
        a->setCheckable(true);
        a->setToolTip(i == 0 ? QStringLiteral("Utvalg (union)") : QStringLiteral("Utvalg (snitt)"));
        QObject::connect(a, &QAction::triggered, this, [id] { KjorKommando(id); });
        standard_->addAction(a);
        utvalgsknapper_[i] = a;
    }
    standard_->addSeparator();
    knapp(kKommandoAvbryt, QStyle::SP_BrowserStop, QStringLiteral("Avbryt"));
    knapp(kKommandoPek, QStyle::SP_ArrowRight, QStringLiteral("Pek"));
    handlinger_[kKommandoPek]->setCheckable(true);
    // F1 over a toolbar button (or in an open menu): its command's help.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    QObject::connect(f1, &QShortcut::activated, this, [] {
        if (!VisHjelpForF1())
            HL_StatusNormal(u"Kan ikke vise hjelp for vindu!");
    });
}

void CMainFrame::lagStatuslinje()
{
    for (size_t i = 0; i < felt_.size(); ++i) {
        felt_[i] = new QLabel(this);
        felt_[i]->setAutoFillBackground(true);
        felt_[i]->setFrameShape(QFrame::Panel);
        felt_[i]->setFrameShadow(QFrame::Sunken);
    }
    fremdrift_ = new QProgressBar(this);
    fremdrift_->setRange(0, 100);
    fremdrift_->setTextVisible(false);
    fremdrift_->hide();
    statusBar()->addWidget(felt_[0]);
    statusBar()->addWidget(felt_[1]);
    statusBar()->addWidget(fremdrift_);
    statusBar()->addWidget(felt_[2], 1);
    statusBar()->addWidget(felt_[3]);
    statusBar()->addWidget(felt_[4]);
}

std::array<int32_t, 5> CMainFrame::SettStatuslinjeBredder()
{
    const int32_t w = std::max(1, static_cast<int32_t>(statusBar()->fontMetrics().averageCharWidth()));
    const auto b = BeregnStatusbredder(w, statusBar()->width() + 1);
    for (size_t i = 0; i < felt_.size(); ++i)
        if (i != 2)
            felt_[i]->setFixedWidth(b[i]);
    felt_[2]->setMinimumWidth(b[2]);
    fremdrift_->setFixedWidth(b[1]);
    return b;
}

bool CMainFrame::Initier()
{
    static cOppsett standard(nullptr);
    cOppsett& oppsett = HentOppsett() ? *HentOppsett() : standard;
    const std::filesystem::path program = UT_TilPath(oppsett.KatalogProgram);
    std::error_code ec;

    // GDAL and PROJ: the program's own data folders when it has them, else
    // the installed ones.
    if (std::filesystem::is_directory(program / "GDAL" / "data", ec))
        CPLSetConfigOption("GDAL_DATA", (program / "GDAL" / "data").string().c_str());
    CPLSetConfigOption("GDAL_ALLOW_LARGE_LIBJPEG_MEM_ALLOC", "YES");
    if (const std::filesystem::path proj = program / "proj7" / "share"; std::filesystem::is_directory(proj, ec)) {
        const std::string sti = proj.string();
        const char* stier[] = {sti.c_str(), nullptr};
        OSRSetPROJSearchPaths(stier);
    }
    GDALAllRegister();
    // The raster writers of every driver that writes rasters; what they
    // answer is not needed for the start.
    RegisterRasterFormats(u"GDAL");

    lagKataloger(oppsett);
    // Shipped files, restored only when missing.
    const auto& blokk = oppsett.Oppstartskataloger;
    KopierFilHvisMangler(blokk[0] + u"Oversikt/Oversikt.sos_original", HentTempKatalog() + u"Oversikt.sos");
    KopierFilHvisMangler(UT_FraPath(program / "GML" / "SkjemaCache.gml_original"), blokk[9] + u"SkjemaCache.gml");
    startWebLag();

    // The log, in the log folder of the settings.
    if (UT_CreateDirStreng(oppsett.KatalogLog) != 0)
        return false;
    std::u16string logg;
    if (!HL_HentLoggfilnavn(logg, oppsett.KatalogLog, false))
        return false;
    if (!HL_Init(static_cast<VinduId>(id_), logg, u"a", u"ZOZO-Skimra", HentVersjonstekst()))
        return false;

    // The transformation library from the program's RVTRANS folder, whenever
    // it is there, and the map-sheet library bound to it. Without them the
    // start goes on: only the steps that need them fail.
    OppdaterTransformasjon();

    // The status bar in 9 points of the desktop's dialog font.
    HL_SettStatuslinjeKlar(true);
    const int dpi = statusBar()->logicalDpiY();
    cLogFont statusfont;
    statusfont.hoyde = -(dpi * 9 / 72);
    statusfont.vekt = 400;
    statusfont.kvalitet = 2;
    statusfont.skrift = u"MS Shell Dlg";
    statusBar()->setFont(LogFontTilQFont(statusfont, dpi));
    SettStatuslinjeBredder();
    for (int16_t i = 0; i < HL_ANTALL_FELT; ++i)
        felt_[static_cast<size_t>(i)]->clear();
    initiert_ = true;
    return true;
}

void CMainFrame::lagKataloger(cOppsett& oppsett)
{
    auto& b = oppsett.Oppstartskataloger;
    const std::u16string p = oppsett.KatalogProgram;
    b[0] = p + u"/KartTjenester/";
    b[1] = p + u"/KartTjenester/Polygonfiler/";
    b[2] = p + u"/KartTjenester/Param/";
    lagKatalog(b[2]);
    std::u16string u;
    HL_HentBrukerKatalog(u);
    u = medSkille(u);
    b[3] = u + u"KartTjenester/";
    b[4] = u + u"KartTjenester/Polygonfiler/";
    b[5] = u + u"KartTjenester/Temp/";
    b[6] = u + u"KartTjenester/Param/";
    b[8] = u;
    b[9] = u + u"Skjema/";
    b[10] = u + u"Kodelister/";
    // The user's polygon folder is not made here.
    for (size_t i : {8, 9, 10, 3, 5, 6, 7})
        lagKatalog(b[i]);
    oppsett.AktiverKataloger();
}

bool CMainFrame::OppdaterTransformasjon()
{
    const cOppsett* o = HentOppsett();
    const std::u16string navn = o ? o->RvtrfDllFilnavn : u"RVT2LAN1_64";
    const std::u16string fellespunkt = o ? o->RvtrfFellespktFilnavn : u"lan1_fellesp.bin";
    if (!erBartNavn(navn) || !erBartNavn(fellespunkt)) {
        const std::u16string tekst =
            UT_Fmt(u"Transformasjonsbiblioteket \"%s\" med fellespunktfila \"%s\" kan ikke brukes: innstillingene må "
                   u"gi navnet på en fil i katalogen RVTRANS, uten katalog.",
                   navn, fellespunkt);
        HL_SkrivLoggLinje(tekst);
        plat::notify({plat::NotifyKind::Warning, u"KOVLA - advarsel", tekst, plat::NotifyButtons::Ok,
                      plat::NotifyAnswer::Ok});
        return false;
    }
    const std::u16string bibliotek = utenDll(navn);
    const std::filesystem::path rvtrans = UT_TilPath(HentProgramkatalog()) / "RVTRANS";
    if (plat::DynLib::find(rvtrans, UT_TilUtf8(bibliotek)).empty()) {
        HL_SkrivLoggLinje(u"Transformasjonsbiblioteket " + bibliotek + u" er ikke installert (" + UT_FraPath(rvtrans) +
                          u"): ingen koordinattransformasjon.");
        return false;
    }
    auto ny = std::make_unique<cTransDll>();
    bool ok = false;
    {
        // Boxes of the load are shown once the lock is gone.
        plat::NotifyDeferral utsatt;
        // The library is one per process: nothing calls into it while the
        // new holder initialises it.
        std::lock_guard lock(trans_->Laas());
        ok = ny->LastFra(UT_TilPath(HentProgramkatalog()), navn, cTransDll::kDatafil, fellespunkt);
        if (ok)
            trans_->Bytt(*ny);
    }
    if (!ok) {
        HL_SkrivLoggLinje(u"Transformasjonsbiblioteket " + bibliotek +
                          u" kunne ikke tas i bruk; det som var i bruk, brukes videre.");
        return false;
    }
    ny.reset(); // the library used before
    lastKartblad(bibliotek);
    return true;
}

void CMainFrame::lastKartblad(const std::u16string& bibliotek)
{
    const std::filesystem::path program = UT_TilPath(HentProgramkatalog());
    if (!kartblad_) {
        const std::filesystem::path sti = plat::DynLib::find(program, dunsel::kNavn);
        std::string feil = "finnes ikke";
        if (!sti.empty())
            kartblad_ = plat::DynLib::open(sti, &feil);
        if (!kartblad_) {
            HL_SkrivLoggLinje(UT_Fmt(u"Kartbladbiblioteket i %s kan ikke lastes: %s", UT_FraPath(program), feil));
            return;
        }
    }
    SettKartbladKilde({kartblad_->function<dunsel::GetCorners*>("TRC_GetCorners"), trans_.get(),
                       kartblad_->function<dunsel::GetMap*>("TRC_GetMap"),
                       kartblad_->function<dunsel::GetMapFeil*>("TRC_GetMap_Feil")});
    auto* last = kartblad_->function<dunsel::LastAltBib*>("TRC_LastAltBib");
    auto* feiltekst = kartblad_->function<dunsel::GetMapFeil*>("TRC_GetMap_Feil");
    if (!last || !feiltekst) {
        HL_SkrivLoggLinje(u"Kartbladbiblioteket mangler inngangene for transformasjonsbiblioteket.");
        return;
    }
    // The same library by its absolute path.
    const std::string sti = (program / "RVTRANS" / UT_TilPath(bibliotek + u".DLL")).string();
    int16_t status = 0;
    if (last(sti.c_str(), &status))
        return;
    char tekst[257] = {};
    feiltekst(status, tekst, static_cast<int16_t>(sizeof tekst));
    plat::notify({plat::NotifyKind::Warning, u"KOVLA",
                  UT_Fmt(u"Feil nr.%s ved initiering av hjørnekoordinatberegningen!", UT_TegnsettTilWString(tekst)),
                  plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
}

bool CMainFrame::FullforRammen()
{
    OppdaterVerktoylinje();
    OppdaterKommandotilstander();
    return true;
}

QString CMainFrame::Menybokstaver()
{
    const CMainFrame* f = KovlaApp().Hovedvindu();
    return f && !f->gavloModus_ ? QStringLiteral("FLIVTUESNKH") : QString();
}

QAction* CMainFrame::Utvalgsknapp(uint32_t id) const
{
    return id == kUtvalgUnion ? utvalgsknapper_[0] : id == kUtvalgSnitt ? utvalgsknapper_[1] : nullptr;
}

void CMainFrame::OppdaterVerktoylinje()
{
    const cOppsett* o = HentOppsett();
    const bool snitt = o && o->UtvalgKombinasjon == 1;
    const bool paa = o && o->UtvalgFilterPaa == 1;
    for (QAction* a : utvalgsknapper_) {
        if (!a)
            continue;
        const bool vist = (a == utvalgsknapper_[1]) == snitt;
        a->setVisible(vist && !gavloModus_);
        a->setChecked(vist && paa);
    }
}

QAction* CMainFrame::Handling(uint32_t id) const
{
    const auto it = handlinger_.find(id);
    return it == handlinger_.end() ? nullptr : it->second;
}

QString CMainFrame::Statustekst(int felt) const
{
    return felt >= 0 && felt < 5 ? felt_[static_cast<size_t>(felt)]->text() : QString();
}

void CMainFrame::VisStandardverktoylinje(bool vis)
{
    standard_->setVisible(vis);
}

bool CMainFrame::StandardverktoylinjeVises() const
{
    return standard_->isVisible();
}

int CMainFrame::Fremdrift() const
{
    return fremdrift_->value();
}

std::optional<bool> CMainFrame::kommandomerke(uint32_t id) const
{
    switch (id) {
    case 32831: return HoydeVisning().Modus() == ViHoydemodus::Profil;
    case 32832: return HoydeVisning().Modus() == ViHoydemodus::Snitt;
    case 33175: return HoydeVisning().Modus() == ViHoydemodus::Side;
    case 33202: return HoydeVisning().TreD();
    case 33381: return MakroInnspillingPaa();
    case 33525: return doc_.ForgrunnGavloModus() == 1;
    case kUtvalgUnion:
    case kUtvalgSnitt: {
        const cOppsett* o = HentOppsett();
        return o && o->UtvalgFilterPaa != 0;
    }
    case 32983:
    case 32984:
    case 32985: {
        // The list settings' attribute choice: all, all but chosen, chosen.
        const cOppsett* o = HentOppsett();
        return o && o->ListFunksjon == (id == 32983 ? 1 : id == 32984 ? 3 : 2);
    }
    // Checked while the work-list window exists.
    case 33179: return HentArbeidslisteVindu() != nullptr;
    case 12479: {
        // Drawing with the foreground layer's command file, when it has one.
        const LagPeker lag = doc_.LagAdmin().Framgrunn();
        if (!lag || lag->Komfil().empty())
            return false;
        cLagTegneoppsett aktive, passive;
        lag->HentTegneoppsett(aktive, passive);
        return aktive.MedKom;
    }
    default: return std::nullopt;
    }
}

void CMainFrame::OppdaterKommandotilstander()
{
    const bool jobb = LJ_JobbKjorer();
    // Qt takes a button's tip away when the pointer leaves it, and only
    // while the button still has one: a tip that changes while the pointer
    // rests there (a macro ends) would stay, the read-out panes hidden.
    const QString vist = statusBar()->currentMessage();
    bool foreldet = false;
    for (auto& [id, a] : handlinger_) {
        if (id == kKommandoAvbryt) {
            a->setEnabled(jobb);
            continue;
        }
        if (id == kKommandoPek) {
            // Checked while the standard pointer tool is the active one.
            a->setEnabled(!jobb);
            a->setChecked(ViVerktoy().Aktuelt() == 0);
            continue;
        }
        if (!menyerPaa_) {
            if (standard_->actions().contains(a))
                a->setEnabled(false);
            continue;
        }
        // The previous base and settings are there while no macro runs.
        const bool forrige = id >= 32778 && id <= 32780;
        const int32_t tilstand = KommandoTilgjengelig(id, false, false);
        bool ok = tilstand == KT_OK || (forrige && !MakroKjorer());
        if (ok && view_ && id == 32841)
            ok = view_->Historikk().HarForrige();
        if (ok && view_ && id == 33573)
            ok = view_->Historikk().HarNeste();
        a->setEnabled(ok);
        if (ok)
            if (const std::optional<bool> merke = kommandomerke(id)) {
                a->setCheckable(true);
                a->setChecked(*merke);
            }
        // A greyed command tells why in the status bar.
        const QString grunn = ok || tilstand == KT_OK ? QString() : q(KommandoGrunn(id, tilstand));
        foreldet = foreldet || (!vist.isEmpty() && a->statusTip() == vist && grunn != vist);
        a->setStatusTip(grunn);
    }
    if (foreldet)
        statusBar()->clearMessage();
    for (QAction* a : utvalgsknapper_)
        if (const QAction* m = a ? Handling(a->data().toUInt()) : nullptr)
            a->setEnabled(m->isEnabled());
    oppdaterPanelMerker();
}

void CMainFrame::visStatusfelt(int16_t felt)
{
    if (felt < 0 || felt >= HL_ANTALL_FELT)
        return;
    const HL_STATUSFELT post = HL_HentStatusfelt(felt);
    QLabel* l = felt_[static_cast<size_t>(felt)];
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, systemFarge(palette(), post.tekstfarge));
    pal.setColor(QPalette::Window, systemFarge(palette(), post.bakgrunn));
    l->setPalette(pal);
    l->setText(q(post.tekst));
    // A text longer than its pane is cut there; the whole of it on hover.
    l->setToolTip(post.tekst.empty() ? QString() : q(post.tekst));
    l->repaint();
}

intptr_t CMainFrame::melding(uint32_t m, uintptr_t w, intptr_t l)
{
    bool tatt = false;
    const intptr_t svar = panelMelding(m, w, l, tatt);
    if (tatt)
        return svar;
    switch (m) {
    case pq::msg::Command:
        KjorKommando(pq::lowWord(w));
        return 0;
    case WM_USER + 7:
        SettAkseleratorer(false);
        return 0;
    case WM_USER + 8:
        SettAkseleratorer(true);
        return 0;
    case WM_USER + 11:
        endeligLukking();
        return 0;
    case WM_USER + 12:
        StartAvslutning(false);
        return 0;
    case WM_USER + 13:
        if (!isMinimized())
            updateGeometry();
        return 0;
    case WM_USER + 20:
        VisStandardverktoylinje(w != 0);
        return 0;
    case WM_USER + 43:
        FullforRammen();
        PlasserBrukerverktoylinje();
        return 1;
    case kmsg::KnappUtseende:
        if (QAction* a = Handling(static_cast<uint32_t>(w))) {
            a->setCheckable(true);
            a->setChecked(l == 1);
        }
        if (QAction* a = Utvalgsknapp(static_cast<uint32_t>(w)))
            a->setChecked(l == 1 && a->isVisible());
        return 1;
    case kmsg::KnappTilstand:
        if (QAction* a = Handling(static_cast<uint32_t>(w)))
            a->setEnabled(l == 1);
        return 1;
    case WM_USER + 46:
        if (QAction* a = Handling(static_cast<uint32_t>(w)))
            a->setVisible(l != 1);
        return 1;
    case WM_USER + 48:
        menyerPaa_ = w == 1;
        for (QAction* a : menuBar()->actions())
            a->setEnabled(menyerPaa_);
        OppdaterKommandotilstander();
        return 1;
    case WM_USER + 62:
        SettAkseleratorer(w == 1);
        return 0;
    case kmsg::SettMeldingstekst:
        if (w == kmsg::StatusFelt) {
            visStatusfelt(static_cast<int16_t>(l));
        } else if (w == kmsg::FremdriftOmraade) {
            fremdriftVises_ = l != -1;
            if (fremdriftVises_) {
                fremdrift_->setRange(0, static_cast<int>(l));
                fremdrift_->show();
            } else {
                fremdrift_->hide();
            }
        } else if (w == kmsg::FremdriftPosisjon) {
            const intptr_t v = std::min<intptr_t>(l, 100);
            if (!fremdriftVises_) {
                if (v <= 0)
                    return 0;
                fremdrift_->setRange(0, 100);
                fremdrift_->show();
                fremdriftVises_ = true;
            }
            fremdrift_->setValue(static_cast<int>(v));
        }
        return 0;
    case pq::msg::App + 806:
        if (l) {
            double a0, n0, a1, n1;
            *reinterpret_cast<int16_t*>(l) = doc_.HentOmraade(a0, n0, a1, n1) ? 1 : 0;
        }
        return 0;
    case pq::msg::App + 808:
        if (l)
            *reinterpret_cast<std::u16string*>(l) = HentVersjonstekst();
        return 0;
    default:
        return 0;
    }
}

void CMainFrame::StartAvslutning(bool bekreft)
{
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
    if (!LJ_KanStarteJobb(u"Avslutt Kovla", 1))
        return;
    // Whether to ask is decided here, while the command runs: a macro without
    // its dialogs never asks, even when it has ended by the time the job runs.
    const bool spor = bekreft && !(MakroKjorer() && !MakroMedDialoger());
    // Nor can a box be answered later in an exit asked where nobody answers
    // (the macro has ended by then).
    const bool ubetjent = IngenKanSvare();
    // The macro waits for the exit job, so no later line runs meanwhile.
    MakroJobbFlagg();
    const VinduId hoved = static_cast<VinduId>(id_);
    LJ_LeggIKo(std::make_unique<LJ_DATA_F>(
        u"Avslutt Kovla", LJ_AVSLUTT, kIngenVindu,
        [spor, ubetjent, hoved] {
            if (!KovlaApp().BekreftAvslutning(spor))
                return;
            if (ubetjent)
                SettIngenSvarer(true);
            GavloAvbrytVedAvslutning();
            // No macro command may run once the frame closes: a running macro
            // is told to stop at its next step, then let go and waited for.
            SettMakroStopp(true);
            SignalerMakro();
            while (MakroKjorer())
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
            HentKovlaUi().PostMelding(hoved, WM_USER + 11, 0, 0);
        },
        1));
}

void CMainFrame::AvsluttUtenBruker()
{
    // The session ends: nobody answers a box any more.
    SettIngenSvarer(true);
    if (!utenBruker_) {
        HL_SkrivLoggLinje(u"Programmet avsluttes uten spørsmål (økten avsluttes)");
        utenBruker_ = new QTimer(this);
        QObject::connect(utenBruker_, &QTimer::timeout, this, [] { pq::cancelOpenDialogs(); });
        utenBruker_->start(100);
    } else if (lukker_) {
        return;
    }
    SettMakroStopp(true);
    SignalerMakro();
    AvbrytLangJobb(LJ_AVBRYT_ALLE, true);
    pq::cancelOpenDialogs();
    StartAvslutning(false);
}

void CMainFrame::endeligLukking()
{
    if (lukker_)
        return;
    lukker_ = true;
    oppdatering_->stop();
    // The worker finishes before the windows it draws into go; what it still
    // asks of the UI thread is answered with Cancel.
    pq::beginShutdown();
    // A job waiting on a pointer tool is let go first.
    Vi_SlettPekeverktoy();
    AvsluttLangJobb();
    // A recording still on is written.
    if (MakroInnspillingPaa())
        if (const KommandoFunk f = FinnKommandoFunksjon(HentKommandoregister(), 33381))
            UtforKommando(f);
    HL_SettStatuslinjeKlar(false);
    if (initiert_) {
        trans_->Frigi();
        FreeRasterFormats();
    }
    // The panes' layout, unless the start was minimised.
    HuskPanelLayout();
    // Kept at exit: the normal rectangle and whether it was maximised.
    if (isVisible() && normalGeometry().isValid())
        sluttPlassering_ = cVindusplassering{normalGeometry(), isMaximized()};
    barn_->TillatLukking();
    close();
}

void CMainFrame::closeEvent(QCloseEvent* e)
{
    if (lukker_) {
        QMainWindow::closeEvent(e);
        return;
    }
    e->ignore();
    StartAvslutning(true);
}

void CMainFrame::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    if (initiert_)
        SettStatuslinjeBredder();
    if (isVisible())
        HoldPaaSkjermen();
    PlasserBrukerverktoylinje();
}

void CMainFrame::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    HoldPaaSkjermen();
    barn_->showMaximized();
    PlasserBrukerverktoylinje();
}
