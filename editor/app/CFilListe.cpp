/*
 * Shows the layers with their files and drawing groups in a tree, and turns checks, drags, slider
 * moves and menu choices into changes of the layers. A command is tested against a snapshot of the
 * selection, then runs as a layer job or is passed to a callback. A job finds its layer again by
 * id, changes it under the layer lock and sends a message that refills the tree on the UI thread.
 * Two flags, fyller_ and slidderFraValg_, mark changes the code itself makes to the tree and
 * slider, so they are not taken for the user's.
 */
#include "CFilListe.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidgetItemIterator>
#include <QtCore/QSet>
#include <QtWidgets/QVBoxLayout>

#include <filesystem>
#include <mutex>
#include <optional>

#include "AppVerktoy.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaEditSlider.h"
#include "CLagAdmin.h"
#include "CTirbo.h"
#include "LangJobb.h"
#include "KovlaUi.h"
#include "LagTreTegnegrupper.h"
#include "MakroTilstand.h"
#include "UT_Sti.h"
#include "Utvalg.h"
#include "cDatalag.h"
#include "CKovlaToolBar.h"

namespace pq = plat::qt;

namespace {

// Beside the layer tree's own item data.
constexpr int kFlRolleFarge = Qt::UserRole + 30;

constexpr uint32_t kFlFyll = pq::msg::User + 67;
// Asks for the selection: w and l point to strings owned by the sender, for the layer and the
// file.
constexpr uint32_t kFlRapport = pq::msg::User + 81;

QString flQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

int flType(const QTreeWidgetItem* i)
{
    return CLagListeViewTree::TypeFor(i);
}

std::u16string flLagId(const QTreeWidgetItem* i)
{
    return CLagListeViewTree::LagIdFor(i);
}

std::u16string flSti(const QTreeWidgetItem* i)
{
    return CLagListeViewTree::HentFullNavn(i);
}

// One function shared by every pane of this class. While it is empty, admin() uses the document's
// layers.
std::function<CLagAdmin*()>& flLagkilde()
{
    static std::function<CLagAdmin*()> f;
    return f;
}

// Shared in the same way; while it is empty, jobs go through StartLangJobb.
std::function<void(std::u16string_view, std::function<void()>)>& flJobbkjorer()
{
    static std::function<void(std::u16string_view, std::function<void()>)> f;
    return f;
}

// The colour of a layer's bar (none for layers drawn without a set-up).
QColor flFarge(cDatalag& lag)
{
    // The layer type decides where the colour is found. An invalid colour means no bar.
    const int32_t t = lag.Type();
    uint32_t c = 0;
    if (t == LT_RUTENETT) {
        const auto r = lag.HentRutenett();
        if (!r)
            return {};
        c = r->Farge;
    } else if ((t >= 1 && t <= 4) || t == 7 || t == 9) {
        cLagTegneoppsett a, p;
        lag.HentTegneoppsett(a, p);
        // The active set-up decides; the passive one is fetched only because both come in one
        // call.
        c = a.MedKom ? a.FastFargeMedKom : a.FastFargeUtenKom;
    } else {
        return {};
    }
    // Red is in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

// The buttons, the context menu and Kommando all ask here, so what is enabled and what is carried
// out follow the same rule. While a job or macro runs nothing is available.
bool FilListeTilgjengelig(uint32_t id, const FilListeValg& v)
{
    if (v.opptatt)
        return false;
    switch (id) {
    case 33488: return v.fil && v.lagType == LT_FRAMGRUNN;
    case 33538: return v.lag && !v.forste;
    case 33539: return v.lag && !v.siste;
    case 33584: return v.lag && (v.lagType == LT_BAKGRUNN || v.lagType == LT_DATA);
    case 33585: return v.lag && (v.lagType == LT_FRAMGRUNN || v.lagType == LT_DATA);
    case 60110: return v.lag;
    // Other commands are let through; Kommando has its own conditions for them and ignores an
    // unknown id.
    default: return true;
    }
}

cFilListeTre::cFilListeTre(QWidget* forelder) : CLagListeViewTree(forelder)
{
    SettOverlay(true);
    SettAlleLag(true);
    SettKommandofil(true);
    SettMerkDigFil(true);
    SettModus(0);
    setIndentation(22);
    QPalette p = palette();
    p.setColor(QPalette::Highlight, QColor(51, 153, 255));
    p.setColor(QPalette::HighlightedText, QColor(254, 254, 254));
    setPalette(p);
}

// An invalid colour is not stored, and drawRow then paints no bar.
void cFilListeTre::SettFarge(QTreeWidgetItem* lagPost, const QColor& farge)
{
    if (lagPost && farge.isValid())
        lagPost->setData(0, kFlRolleFarge, farge);
}

void cFilListeTre::drawRow(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const
{
    // The row is painted first so that its background does not cover the bar.
    QTreeWidget::drawRow(p, o, i);
    const QVariant farge = i.data(kFlRolleFarge);
    if (!i.parent().isValid() && farge.isValid()) {
        // In the layer's colour, between the expand mark and the box.
        const QRect r = visualRect(i);
        // With the item's rectangle at left 40, top 100 and height 20, the bar starts at 34, 102
        // and is 5 wide and 16 high.
        p->fillRect(QRect(r.left() - 6, r.top() + 2, 5, r.height() - 4), farge.value<QColor>());
    }
}

CFilListe::CFilListe(QWidget* forelder) : CKovlaDockablePane(forelder)
{
    setWindowTitle(QStringLiteral("Datakilder"));
    setObjectName(QStringLiteral("Datakilder"));
    SettFokusTilHovedvindu(true);
    auto* innhold = new QWidget(this);
    auto* l = new QVBoxLayout(innhold);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    bar_ = new CKovlaToolBar(QString(), innhold);
    bar_->setIconSize(QSize(16, 16));
    QAction* opp = bar_->addAction(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("Flytt opp"), this,
                                   [this] { Kommando(33538); });
    opp->setData(33538u);
    QAction* ned = bar_->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Flytt ned"), this,
                                   [this] { Kommando(33539); });
    ned->setData(33539u);
    slidder_ = new CKovlaEditSlider(bar_, NES_POPUPBUTTON | NES_LIVEUPDATE);
    slidder_->SetRange(0, 100);
    slidder_->SetPos(100);
    slidder_->setToolTip(QStringLiteral("Synlighet for lag"));
    slidder_->setFixedWidth(60);
    slidder_->setEnabled(false);
    // Set after the starting position, so that SetPos(100) above does not reach SlidderEndret.
    slidder_->VedEndring = [this](int p) { SlidderEndret(p); };
    bar_->addWidget(slidder_);
    tre_ = new cFilListeTre(innhold);
    l->addWidget(bar_);
    l->addWidget(tre_, 1);
    setWidget(innhold);
    LeggTilFontvindu(tre_);

    QObject::connect(tre_, &QTreeWidget::currentItemChanged, this, [this] { valgEndret(); });
    // The signal also comes when the code itself sets a check mark; fyller_ keeps those changes
    // from being written back to the layers.
    QObject::connect(tre_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* i, int) {
        if (!fyller_)
            avkrysset(i);
    });
    QObject::connect(tre_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) {
        // Drawing groups and objects have no file.
        if (i && i->parent() && !LJ_JobbKjorer() && !MakroKjorer() && VisFilInfo &&
            !flSti(i).empty())
            VisFilInfo(flSti(i));
    });
    tre_->VedSlipp = [this](QTreeWidgetItem* dratt, QTreeWidgetItem* maal) {
        // No drag while a job runs or a macro plays.
        if (LJ_JobbKjorer() || MakroKjorer())
            return;
        const std::u16string d = flLagId(dratt);
        if (maal) {
            // Copied to a local because FlyttLag takes a pointer; null means there is no target,
            // which is not the same as an empty id.
            const std::u16string m = flLagId(maal);
            FlyttLag(d, &m);
        } else {
            FlyttLag(d, nullptr);
        }
    };
    // The buttons follow the selection.
    QObject::connect(tre_, &QTreeWidget::currentItemChanged, this, [this, opp, ned] {
        // Connected to the same signal as valgEndret but later, so Qt calls it after that one.
        const FilListeValg v = Valg();
        opp->setEnabled(FilListeTilgjengelig(33538, v));
        ned->setEnabled(FilListeTilgjengelig(33539, v));
    });
    // No selection signal has come yet, so the buttons must be turned off by hand.
    opp->setEnabled(false);
    ned->setEnabled(false);
}

// Replaces the source for all panes of the class; an empty function brings back the document's
// layers.
void CFilListe::SettLagkilde(std::function<CLagAdmin*()> f)
{
    flLagkilde() = std::move(f);
}

void CFilListe::SettJobbkjorer(std::function<void(std::u16string_view, std::function<void()>)> f)
{
    flJobbkjorer() = std::move(f);
}

// Can give null when no document is open, so callers must test the result.
CLagAdmin* CFilListe::admin() const
{
    if (flLagkilde())
        return flLagkilde()();
    CKovlaDoc* d = KovlaApp().Dokument();
    return d ? &d->LagAdmin() : nullptr;
}

// Climbs from a file, group or object to its layer and looks that up by id. Null without an
// administration, an item or a matching layer. The bare pointer does not keep the layer alive.
cDatalag* CFilListe::lagFor(const QTreeWidgetItem* i) const
{
    CLagAdmin* a = admin();
    while (i && i->parent())
        i = i->parent();
    if (!a || !i)
        return nullptr;
    return a->FinnLagMedNavn(flLagId(i)).get();
}

QTreeWidgetItem* CFilListe::lagItem(QTreeWidgetItem* i) const
{
    while (i && i->parent())
        i = i->parent();
    return i;
}

void CFilListe::Fyll()
{
    if (CLagAdmin* a = admin())
        FyllFra(*a);
}

void CFilListe::FyllFra(CLagAdmin& a)
{
    // Held through the whole refill, as building items and setting check marks sends itemChanged.
    fyller_ = true;
    // Items opened below the layers stay open across the refill (the
    // layers themselves by the tree's expanded states).
    const auto nokkel = [](const QTreeWidgetItem* i) {
        QString k;
        // The key joins text and layer id for each level up to the layer, so items with the same
        // name under different parents are told apart.
        for (; i; i = i->parent())
            k += i->text(0) + QLatin1Char('\n') + flQ(flLagId(i)) + QLatin1Char('\n');
        return k;
    };
    QSet<QString> apne;
    // Gathered before FyllLagTre, while the tree still holds the items from the last fill.
    for (QTreeWidgetItemIterator it(tre_); *it; ++it)
        if ((*it)->parent() && (*it)->isExpanded())
            apne.insert(nokkel(*it));
    {
        // Held only while the layers are read for items and colours, not while the tree is
        // expanded and selected below.
        std::lock_guard laas(a.Laas());
        tre_->FyllLagTre(a, nullptr, nullptr);
        for (int i = 0; i < tre_->topLevelItemCount(); ++i)
            if (const LagPeker lag = a.FinnLagMedNavn(flLagId(tre_->topLevelItem(i))))
                tre_->SettFarge(tre_->topLevelItem(i), flFarge(*lag));
    }
    for (QTreeWidgetItemIterator it(tre_); *it; ++it)
        if ((*it)->parent() && apne.contains(nokkel(*it)))
            (*it)->setExpanded(true);
    fyller_ = false;
    // The first fill starts on the foreground layer.
    if (!forsteFylt_) {
        // Done once, so later refills keep the user's selection instead of going back to the
        // foreground.
        forsteFylt_ = true;
        std::lock_guard laas(a.Laas());
        if (const LagPeker f = a.Framgrunn())
            valgtLag_ = f->Id();
    }
    // The items may be new after a refill, so the selection is restored by id.
    VelgLag(valgtLag_);
}

// Selects the layer with the id. An empty or unknown id clears the selection and leaves the slider
// at 0 and disabled.
void CFilListe::VelgLag(std::u16string_view id)
{
    for (int i = 0; i < tre_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* li = tre_->topLevelItem(i);
        if (!id.empty() && flLagId(li) == id) {
            tre_->setCurrentItem(li);
            return;
        }
    }
    // Nothing to select: no slider.
    tre_->setCurrentItem(nullptr);
    // The slider is set here as well, because Qt sends no signal when there was no current item
    // before either.
    slidderFraValg_ = true;
    slidder_->SetPos(0);
    slidderFraValg_ = false;
    slidder_->setEnabled(false);
}

// Remembers the selected layer in valgtLag_ and shows its visibility. When the selection is lost,
// as when the tree is emptied for a refill, valgtLag_ is left alone so that FyllFra can select the
// layer again.
void CFilListe::valgEndret()
{
    QTreeWidgetItem* i = tre_->currentItem();
    cDatalag* lag = lagFor(i);
    if (i && !i->parent()) {
        valgtLag_ = flLagId(i);
    } else if (i) {
        // An item below a layer is selected, so no layer is remembered and the next refill selects
        // nothing.
        valgtLag_.clear();
    }
    // Showing a layer's value is no change of it (the percentage rounds).
    slidderFraValg_ = true;
    slidder_->SetPos(lag ? SynlighetTilProsent(lag->Synlighet()) : 0);
    slidderFraValg_ = false;
    slidder_->setEnabled(lag && i && !i->parent());
}

// Takes a snapshot of the selection for FilListeTilgjengelig. lag and fil exclude each other, and
// fil is set for any item below a layer, drawing groups included. lagType is then the type of the
// layer above.
FilListeValg CFilListe::Valg() const
{
    FilListeValg v;
    v.opptatt = LJ_JobbKjorer() || MakroKjorer();
    QTreeWidgetItem* i = tre_->currentItem();
    if (!i)
        return v;
    v.lag = !i->parent();
    v.fil = i->parent() != nullptr;
    if (cDatalag* l = lagFor(i))
        v.lagType = l->Type();
    QTreeWidgetItem* li = lagItem(i);
    const int n = tre_->indexOfTopLevelItem(li);
    // A lone layer is both first and last (n is 0 and the count 1), so it can be moved neither up
    // nor down.
    v.forste = n == 0;
    v.siste = n == tre_->topLevelItemCount() - 1;
    return v;
}

// The file path is empty when a layer is selected; both parts are empty when nothing is selected
// or the pane is hidden.
std::pair<std::u16string, std::u16string> CFilListe::HentValg() const
{
    QTreeWidgetItem* i = tre_->currentItem();
    if (!i || !ErSynlig())
        return {};
    std::u16string lag;
    if (cDatalag* l = lagFor(i))
        lag = l->Id();
    return {lag, i->parent() ? flSti(i) : std::u16string()};
}

void CFilListe::SlidderEndret(int prosent)
{
    QTreeWidgetItem* i = tre_->currentItem();
    // The layer is looked up only for a change the user made on a selected layer; moves made by
    // valgEndret and VelgLag stop here.
    cDatalag* lag = i && !i->parent() && !slidderFraValg_ ? lagFor(i) : nullptr;
    if (!lag)
        return;
    lag->SettSynlighet(ProsentTilSynlighet(prosent));
    if (TegnPaaNytt)
        TegnPaaNytt();
}

// Carries a changed check mark to the layer. Layers and command files change both drawing set-ups,
// so active and passive stay alike; groups and objects go through SettAktiv.
void CFilListe::avkrysset(QTreeWidgetItem* i)
{
    cDatalag* lag = lagFor(i);
    if (!lag)
        return;
    const bool paa = i->checkState(0) == Qt::Checked;
    cLagTegneoppsett akt, pas;
    lag->HentTegneoppsett(akt, pas);
    if (!i->parent()) {
        akt.TegnData = paa;
        pas.TegnData = paa;
    } else if (flType(i) == kFilListeKomfil) {
        // Only the layer's own command file can be switched; a check on another one changes
        // nothing.
        if (flSti(i) != lag->Komfil())
            return;
        akt.MedKom = paa;
        pas.MedKom = paa;
    } else if (const int t = flType(i); t == kLagTreTegnegruppe || t == kLagTreTegneobjekt) {
        AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
        if (!CLagListeViewTree::SettAktiv(i, *lag, paa))
            return;
        // A group's objects show the group's state.
        if (t == kLagTreTegnegruppe) {
            // Without the flag, each child's new check mark would come back here as a change of
            // its own.
            fyller_ = true;
            for (int j = 0; j < i->childCount(); ++j)
                i->child(j)->setCheckState(0, paa ? Qt::Checked : Qt::Unchecked);
            fyller_ = false;
        }
        if (TegnPaaNytt)
            TegnPaaNytt();
        return;
    } else {
        return;
    }
    // The running drawing is told to stop before the set-ups it draws from are replaced.
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
    lag->SettTegneoppsettAktive(akt);
    lag->SettTegneoppsettPassive(pas);
    if (TegnPaaNytt)
        TegnPaaNytt();
}

void CFilListe::lagJobb(std::u16string_view navn, std::function<void(CLagAdmin&, cDatalag*)> kropp,
                        std::function<void()> foerst)
{
    // Runs kropp as a job on the layer remembered in valgtLag_, then refills the tree and redraws.
    // foerst, if given, runs before the layer lock is taken.
    CLagAdmin* a = admin();
    if (!a)
        return;
    // Copied now, because the selection may change before the job runs.
    const std::u16string lagId = valgtLag_;
    const pq::WindowId meg = Handle();
    auto jobb = [a, lagId, meg, kropp = std::move(kropp), foerst = std::move(foerst), this] {
        // What must run before the layers are held (it reaches the base).
        if (foerst)
            foerst();
        {
            // The lock has its own block and is released before the message is sent: Fyll takes
            // the same lock on the UI thread, and the two could otherwise wait for each other.
            std::lock_guard laas(a->Laas());
            // Looked up again in the job, since the layer may be gone by now; kropp must therefore
            // accept null.
            const LagPeker lag = a->FinnLagMedNavn(lagId);
            kropp(*a, lag.get());
        }
        // The tree is filled on the UI thread once the layers are let go.
        pq::sendMessage(meg, kFlFyll, 0, 0);
        if (TegnPaaNytt)
            TegnPaaNytt();
    };
    // A runner that has been set takes over entirely: drawing is not stopped here and
    // LJ_KanStarteJobb is not asked.
    if (flJobbkjorer()) {
        flJobbkjorer()(navn, std::move(jobb));
        return;
    }
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
    // If no job can start, the command is dropped and the layers stay as they are.
    if (LJ_KanStarteJobb(navn, 0))
        StartLangJobb(navn, LJ_VANLIG, kIngenVindu, std::move(jobb), 0);
}

// Moves the dragged layer to the target's place through TaUtLag, or passes null there when no
// target is given.
void CFilListe::FlyttLag(const std::u16string& dratt, const std::u16string* maal)
{
    // The target is copied because the caller's string may be gone when the job runs.
    const std::optional<std::u16string> m = maal ? std::optional(*maal) : std::nullopt;
    // Makes the dragged layer the one lagJobb works on and the one selected after the refill.
    valgtLag_ = dratt;
    lagJobb(u"FlyttLagDatakilder", [m](CLagAdmin& a, cDatalag* lag) {
        if (!lag)
            return;
        const LagPeker foran = m ? a.FinnLagMedNavn(*m) : nullptr;
        a.TaUtLag(lag, foran.get());
    });
}

void CFilListe::Kommando(uint32_t id)
{
    const FilListeValg v = Valg();
    // Tested again although menu and buttons were enabled by the same rule: a job may have started
    // or the selection changed since then.
    if (!FilListeTilgjengelig(id, v))
        return;
    QTreeWidgetItem* i = tre_->currentItem();
    const std::u16string sti = i && i->parent() ? flSti(i) : std::u16string();
    switch (id) {
    case 33538:
        lagJobb(u"LagFlyttOpp", [](CLagAdmin& a, cDatalag* l) { if (l) a.FlyttOpp(l); });
        break;
    case 33539:
        lagJobb(u"LagFlyttNed", [](CLagAdmin& a, cDatalag* l) { if (l) a.FlyttNed(l); });
        break;
    case 33584:
        // The selection filter belongs to the old foreground's groups.
        lagJobb(u"LagSettFramgrunn", [](CLagAdmin& a, cDatalag* l) { if (l) a.SettFramgrunn(l); },
                [] { SlaAvUtvalgFilter(); });
        break;
    case 33585:
        lagJobb(u"LagSettBakgrunn", [](CLagAdmin& a, cDatalag* l) { if (l) a.SettBakgrunn(l); });
        break;
    case 33488: {
        const std::u16string s = sti;
        // The file is found by its path and the layer argument is unused, since selecting a file
        // has cleared valgtLag_.
        lagJobb(u"VelgUtfil", [s](CLagAdmin& a, cDatalag*) {
            LC_FILADM* f = nullptr;
            if (!s.empty() && a.FinnFil(s, &f) && f)
                a.SettDigitaliseringsFil(f);
        });
        break;
    }
    case 33490:
        if (!sti.empty() && ZoomTilFil)
            ZoomTilFil(sti);
        break;
    case 33491:
    case 33556:
        // Only a file item names what to exclude.
        if (i && i->parent() && Utelat)
            if (cDatalag* l = lagFor(i))
                Utelat(l->Navn(), sti);
        break;
    case 33551:
        // An empty path tells the callback that the whole layer is meant, not one file.
        if (i && !i->parent() && Utelat)
            if (cDatalag* l = lagFor(i))
                Utelat(l->Navn(), {});
        break;
    case 33493:
        if (!sti.empty() && VisFilInfo)
            VisFilInfo(sti);
        break;
    case 33547:
        // Web map layers have no drawing set-up of this kind.
        if (!Hovedkommando)
            break;
        // A grid has its own set-up command; the other drawn types share one.
        if (v.lagType == LT_RUTENETT)
            Hovedkommando(33546);
        else if ((v.lagType >= 1 && v.lagType <= 4) || v.lagType == 7 || v.lagType == 9)
            Hovedkommando(32828);
        break;
    case 33492:
        // The layer module's move-file command ("Endre lag").
        AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
        if (Hovedkommando)
            Hovedkommando(32783);
        break;
    case 33558:
        // The main frame's command-file editor.
        if (Hovedkommando)
            Hovedkommando(32837);
        break;
    case 33552:
        // Web layers only: the drawing set-up is the other layers' properties.
        if (WebEgenskaper && (v.lagType == LT_WMS || v.lagType == LT_WMTS || v.lagType == LT_WFS))
            if (cDatalag* l = lagFor(i))
                WebEgenskaper(l->Id());
        break;
    default:
        break;
    }
}

void CFilListe::contextMenuEvent(QContextMenuEvent* e)
{
    // itemAt wants viewport coordinates, while the event gives the position on the screen.
    const QPoint p = tre_->viewport()->mapFromGlobal(e->globalPos());
    QTreeWidgetItem* i = tre_->itemAt(p);
    if (!i) {
        tre_->setFocus();
        return;
    }
    // Must come before Valg, as both the snapshot and the command chosen later read the current
    // item.
    tre_->setCurrentItem(i);
    const FilListeValg v = Valg();
    QMenu m(this);
    // The id is captured by value because it is the helper's own parameter, gone when the entry is
    // chosen.
    const auto punkt = [&](uint32_t id, const char* tekst) {
        QAction* a = m.addAction(QString::fromUtf8(tekst), this, [this, id] { Kommando(id); });
        a->setEnabled(FilListeTilgjengelig(id, v));
    };
    if (i->parent()) {
        const std::u16string sti = flSti(i);
        // Drawing groups and objects have no path, and get no menu.
        if (sti.empty())
            return;
        // Tested before the layer type, so a command file gets this menu whatever layer it is in.
        if (ErKomFil(sti)) {
            punkt(33556, "&Utelat");
            m.addSeparator();
            punkt(33558, "&Kommandofileditor");
        } else if (v.lagType >= 1 && v.lagType <= 3) {
            punkt(33488, "&Angi som utfil");
            punkt(33490, "&Zoom til");
            punkt(33491, "&Utelat");
            punkt(33492, "&Flytt til lag");
            m.addSeparator();
            punkt(33493, "&Egenskaper");
        } else {
            return;
        }
    } else {
        punkt(33538, "Flytt &opp");
        punkt(33539, "Flytt &ned");
        m.addSeparator();
        punkt(33551, "&Utelat");
        const int t = v.lagType;
        if (t == 5 || t == 6) {
            m.addSeparator();
            punkt(33552, "&Egenskaper");
        } else if (t == 10) {
            m.addSeparator();
            punkt(33547, "&Oppsett");
        } else {
            m.addSeparator();
            punkt(33584, "Sett &Framgrunn");
            punkt(33585, "Sett &Bakgrunn");
            m.addSeparator();
            punkt(33547, "&Tegneoppsett");
            if (t == 7 || t == 9) {
                m.addSeparator();
                punkt(33552, "&Egenskaper");
            }
        }
    }
    // Waits until the menu is closed; focus then goes back to the tree.
    m.exec(e->globalPos());
    tre_->setFocus();
}

intptr_t CFilListe::PanelMelding(uint32_t m, uintptr_t w, intptr_t l)
{
    if (m == kFlFyll) {
        Fyll();
    } else if (m == pq::msg::User + 52) {
        // A message with a w that Rutenettmelding does not know counts as a plain request to
        // refill.
        if (!Rutenettmelding(w, l))
            Fyll();
    } else if (m == kFlRapport) {
        auto* lag = reinterpret_cast<std::u16string*>(w);
        auto* fil = reinterpret_cast<std::u16string*>(l);
        const auto [ln, fs] = HentValg();
        // Either pointer may be null when the sender wants only one of the two.
        if (lag)
            *lag = ln;
        if (fil)
            *fil = fs;
    }
    return 0;
}

namespace {
// The grid layer a message names, only while the administration still
// holds it (the message may arrive after the layer is gone).
LagPeker flRutenettlag(CLagAdmin& a, intptr_t l)
{
    // The number from the message is only compared with the addresses of layers still held and
    // never followed, so a late message for a removed layer finds nothing.
    std::lock_guard laas(a.Laas());
    for (const LagPeker& lag : a.AlleLag())
        if (reinterpret_cast<intptr_t>(lag.get()) == l && lag->Type() == LT_RUTENETT)
            return lag;
    return {};
}
} // namespace

// Handles the grid messages 1099 to 1101. True means the message was recognised, even if its layer
// is gone, and keeps PanelMelding from refilling the tree.
bool CFilListe::Rutenettmelding(uintptr_t w, intptr_t l)
{
    if (w < 1099 || w > 1101)
        return false;
    CLagAdmin* a = admin();
    if (!a)
        return true;
    // Handled before the lookup because this message needs no layer.
    if (w == 1101) {
        SjekkForgrunnKomfil();
        return true;
    }
    const LagPeker lag = flRutenettlag(*a, l);
    if (!lag)
        return true;
    if (w == 1099) {
        // The tree and the map are brought up to date on the UI thread.
        const pq::WindowId meg = Handle();
        // The job changes nothing itself; it sends 1100 back to this pane, which then refills,
        // redraws and selects the layer. Only the number is carried, and the layer is looked up
        // again when 1100 arrives.
        auto jobb = [meg, l] { pq::sendMessage(meg, pq::msg::User + 52, 1100, l); };
        if (flJobbkjorer())
            flJobbkjorer()(u"OppfriskRutenett", std::move(jobb));
        else if (LJ_KanStarteJobb(u"OppfriskRutenett", 0))
            StartLangJobb(u"OppfriskRutenett", LJ_VISNING, kIngenVindu, std::move(jobb), 0);
        return true;
    }
    Fyll();
    if (TegnPaaNytt)
        TegnPaaNytt();
    // Comes after Fyll, so that a newly added layer has an item to select.
    VelgLag(lag->Id());
    return true;
}

void CFilListe::SjekkForgrunnKomfil()
{
    CLagAdmin* a = admin();
    if (!a)
        return;
    std::lock_guard laas(a->Laas());
    const LagPeker f = a->Framgrunn();
    if (!f)
        return;
    // The earlier value is put back instead of false, so a call made during a fill does not end
    // its protection too soon.
    const bool var = fyller_;
    fyller_ = true;
    tre_->SjekkForgrunnKomfil(*f);
    fyller_ = var;
}

// Refills whenever the pane is shown while a map view exists; a hidden pane is left alone.
void CFilListe::PanelVist()
{
    if (ErSynlig() && KartvisningFinnes())
        Fyll();
}
