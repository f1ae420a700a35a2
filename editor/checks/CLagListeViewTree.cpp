/*
 * Fills a tree widget with map layers and lets its owner read back what the user selected, checked
 * or dragged. A fill walks the administration's layers and makes one top-level item for each
 * listed layer, with command file, drawing groups and data files below it outside mode 2. What an
 * item stands for is kept in its data roles, which the static lookups read, so callers need no
 * side tables. The mode and the option flags are read while items are made, so set them before
 * filling. Every full fill deletes the old items, and item pointers held from before it must not
 * be used.
 */
#include "CLagListeViewTree.h"

#include <QtGui/QDropEvent>
#include <QtWidgets/QStyle>

#include <filesystem>

#include "AppVerktoy.h"
#include "CLagAdmin.h"
#include "CTirbo.h"
#include "DialogMakro.h"
#include "LagTreTegnegrupper.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "cDatalag.h"

namespace {
// The roles are data on column 0 of an item. The type role is also handed to the drawing-group
// code, whose own roles start at UserRole + 20, so new roles here must stay below that.
constexpr int kLtLagRolle = Qt::UserRole + 1;
constexpr int kLtTypeRolle = Qt::UserRole + 2;
constexpr int kLtFullRolle = Qt::UserRole + 3;
constexpr int kLtOverlayRolle = Qt::UserRole + 4;
constexpr int kLtIdRolle = Qt::UserRole + 5;
// A layer with this many files or more starts collapsed in the pane.
constexpr int kLtMaksEkspandert = 10;

QString ltQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

std::u16string ltKortNavn(std::u16string_view full)
{
    // stem() drops the folder and only the last extension: "kart/vei.v2.sos" becomes "vei.v2".
    return UT_FraPath(UT_TilPath(std::u16string(full)).stem());
}

} // namespace

CLagListeViewTree::CLagListeViewTree(QWidget* forelder) : CViewTree(forelder)
{
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    SettModus(1);
    // In the pane a layer opened or closed by the user stays so across
    // refills (by the layer's unique name); the fill's own opening does not
    // count.
    const auto husk = [this](QTreeWidgetItem* p, bool apen) {
        // Only top-level items are remembered, so opening a command file's item to see its groups
        // leaves no trace. Entries without an id are skipped, or they would all share the empty
        // key.
        if (modus_ == 0 && !fyller_ && p && !p->parent())
            if (const std::u16string id = LagIdFor(p); !id.empty())
                SettEkspandert(id, apen);
    };
    QObject::connect(this, &QTreeWidget::itemExpanded, this, [husk](QTreeWidgetItem* p) { husk(p, true); });
    QObject::connect(this, &QTreeWidget::itemCollapsed, this, [husk](QTreeWidgetItem* p) { husk(p, false); });
}

void CLagListeViewTree::SettModus(int modus)
{
    modus_ = modus;
    // Layers are reordered by dragging in the pane and the administration;
    // choosing files does not move them.
    const bool dra = modus != 1;
    setDragEnabled(dra);
    setAcceptDrops(dra);
    setDropIndicatorShown(dra);
    setDragDropMode(dra ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    setRootIsDecorated(modus != 2);
}

QTreeWidgetItem* CLagListeViewTree::LeggTilLag(cDatalag* lag)
{
    // Passing the tree as parent appends the item and gives the tree ownership. No id role is set
    // here, so LagIdFor gives an empty string for these entries, unlike the ones LagTilListe
    // builds outside mode 2.
    auto* p = new QTreeWidgetItem(this);
    p->setText(0, ltQ(lag ? lag->Navn() : std::u16string()));
    p->setData(0, kLtLagRolle, QVariant::fromValue(static_cast<void*>(lag)));
    p->setData(0, kLtTypeRolle, -1);
    if (lag)
        MerkLag(p, lag->Navn(), lag->HentVisningsnavn());
    // Entries are dragged, never dropped into: the list stays flat.
    p->setFlags((p->flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled & ~Qt::ItemIsUserCheckable);
    return p;
}

cDatalag* CLagListeViewTree::LagFor(const QTreeWidgetItem* post)
{
    // The item holds a bare pointer and does not keep the layer alive. An owner that releases
    // layers between fills must go by LagIdFor instead.
    return post ? static_cast<cDatalag*>(post->data(0, kLtLagRolle).value<void*>()) : nullptr;
}

std::u16string CLagListeViewTree::LagIdFor(const QTreeWidgetItem* post)
{
    return post ? post->data(0, kLtIdRolle).toString().toStdU16String() : std::u16string();
}

int CLagListeViewTree::TypeFor(const QTreeWidgetItem* post)
{
    const QVariant v = post ? post->data(0, kLtTypeRolle) : QVariant();
    // A missing role must become -1 explicitly: toInt() on an invalid variant gives 0, which is
    // kDatafil.
    return v.isValid() ? v.toInt() : -1;
}

std::u16string CLagListeViewTree::HentFullNavn(const QTreeWidgetItem* post)
{
    return post ? post->data(0, kLtFullRolle).toString().toStdU16String() : std::u16string();
}

int CLagListeViewTree::OverlayFor(const QTreeWidgetItem* post)
{
    return post ? post->data(0, kLtOverlayRolle).toInt() : 0;
}

void CLagListeViewTree::SettSjekk(QTreeWidgetItem* post, bool sjekket)
{
    if (modus_ == 2)
        return;
    CViewTree::SettSjekk(post, sjekket);
}

QTreeWidgetItem* CLagListeViewTree::settInnElement(QTreeWidgetItem* forelder, const std::u16string& kort,
                                                   const std::u16string& full, int type, bool forst)
{
    // Made without a parent and attached at the end, so that the caller can choose first or last
    // place. From then on the parent item owns it.
    auto* p = new QTreeWidgetItem;
    p->setText(0, ltQ(kort));
    p->setData(0, kLtTypeRolle, type);
    p->setData(0, kLtFullRolle, ltQ(full));
    p->setIcon(0, style()->standardIcon(type == kKommandofil ? QStyle::SP_FileDialogDetailedView : QStyle::SP_FileIcon));
    // The tip of a file of a data layer is its full name.
    const cDatalag* lag = LagFor(forelder);
    const int32_t lagType = lag ? lag->Type() : 0;
    p->setToolTip(0, ltQ(lagType >= LT_FRAMGRUNN && lagType <= LT_GAVLO_OMRAADE ? full : kort));
    p->setFlags(p->flags() & ~Qt::ItemIsDragEnabled & ~Qt::ItemIsDropEnabled);
    if (forst)
        forelder->insertChild(0, p);
    else
        forelder->addChild(p);
    return p;
}

void CLagListeViewTree::FyllLagTre(CLagAdmin& admin, const cDatalag* valgt, const std::u16string* filnavn)
{
    admin_ = &admin;
    setUpdatesEnabled(false);
    clearSelection();
    clear();
    // clear() has just deleted the item this pointed to. LagTilListe sets it again if something in
    // the chosen layer is to be shown.
    vist_ = nullptr;
    setUpdatesEnabled(true);
    // setExpanded during the fill emits the same signals as a click by the user. Without this flag
    // the default opening would be stored as the user's choice.
    fyller_ = true;
    for (const LagPeker& l : admin.AlleLag())
        LagTilListe(admin, l.get(), l.get() == valgt, filnavn);
    fyller_ = false;
    // States of layers that are gone are forgotten.
    for (auto it = ekspandert_.begin(); it != ekspandert_.end();)
        it = admin.FinnLagMedNavn(it->first) ? std::next(it) : ekspandert_.erase(it);
    if (vist_)
        scrollToItem(vist_, QAbstractItemView::PositionAtTop);
}

QTreeWidgetItem* CLagListeViewTree::LagTilListe(CLagAdmin& admin, cDatalag* lag, bool valgt,
                                                const std::u16string* filnavn)
{
    if (!lag)
        return nullptr;
    const int32_t type = lag->Type();
    const bool harFilerType = (type >= LT_FRAMGRUNN && type <= LT_GAVLO_OMRAADE) || type == LT_RUTENETT;
    // Layers of the file-holding types are left out when empty, but only if alleLag_ is off. Other
    // types are listed whatever their file count, so callers must be ready for null only in these
    // cases.
    if (harFilerType && !alleLag_ && lag->AntallFiler() <= 0)
        return nullptr;
    if (modus_ == 2)
        return LeggTilLag(lag);

    auto* lp = new QTreeWidgetItem(this);
    lp->setText(0, ltQ(lag->HentVisningsnavn()));
    lp->setData(0, kLtLagRolle, QVariant::fromValue(static_cast<void*>(lag)));
    lp->setData(0, kLtTypeRolle, -1);
    lp->setData(0, kLtIdRolle, ltQ(lag->Id()));
    MerkLag(lp, lag->Navn(), lag->HentVisningsnavn());
    lp->setToolTip(0, lp->text(0));
    lp->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    lp->setFlags((lp->flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
    const int16_t antall = lag->AntallFiler();
    if (modus_ == 0) {
        // The default is set first, and HentEkspandert overwrites it only when a state is
        // remembered. With nothing remembered, 9 files start open and 10 start closed.
        bool eks = antall < kLtMaksEkspandert;
        HentEkspandert(lag->Id(), eks);
        lp->setExpanded(eks);
        SettSjekk(lp, lag->SkalTegnes());
    } else {
        SettSjekk(lp, false);
        // A chosen layer without a file name means the whole layer: its own item is checked and
        // becomes the one scrolled to. With a file name the layer item stays unchecked and the
        // matching child takes that place.
        if (valgt && !filnavn) {
            SettSjekk(lp, true);
            vist_ = lp;
        }
    }

    if (kommandofil_ && !lag->Komfil().empty()) {
        QTreeWidgetItem* kp = settInnElement(lp, ltKortNavn(lag->Komfil()), lag->Komfil(), kKommandofil, modus_ == 1);
        cLagTegneoppsett aktive, passive;
        lag->HentTegneoppsett(aktive, passive);
        // In mode 0 the check mirrors the layer's active drawing setup; otherwise it starts clear
        // and is set below only for the chosen layer.
        SettSjekk(kp, modus_ == 0 ? aktive.MedKom : false);
        if (valgt && !filnavn)
            SettSjekk(kp, true);
        if (valgt && filnavn && ErKomFil(*filnavn)) {
            SettSjekk(kp, true);
            if (modus_ == 1) {
                lp->setExpanded(true);
                vist_ = kp;
            }
        }
        // The pane shows the command file's drawing groups under it.
        if (modus_ == 0)
            LeggTilTegnegrupper(kp, *lag, kLtTypeRolle);
    }

    if (type >= LT_FRAMGRUNN && type <= LT_DATA) {
        const LC_FILADM* dig = admin.DigitaliseringsFil();
        for (LC_FILADM* f : DatalagFiler(lag->Base())) {
            QTreeWidgetItem* fp = settInnElement(lp, ltKortNavn(f->Navn), f->Navn, kDatafil, false);
            SettSjekk(fp, false);
            if (modus_ == 1 && valgt) {
                // Without a file name all the layer's files are checked. Otherwise the name may be
                // the full path or the short name, so "vei" matches both "a/vei.sos" and
                // "b/vei.sos": both are checked, and the last one becomes the item scrolled to.
                if (!filnavn) {
                    SettSjekk(fp, true);
                } else if (UT_SammenlignI(f->Navn, *filnavn) == 0 || UT_SammenlignI(ltKortNavn(f->Navn), *filnavn) == 0) {
                    SettSjekk(fp, true);
                    lp->setExpanded(true);
                    vist_ = fp;
                }
            }
            if (merkDigFil_ && f == dig) {
                QFont font = fp->font(0);
                font.setBold(true);
                fp->setFont(0, font);
            }
        }
    }

    if (overlay_ && type != LT_RUTENETT) {
        const bool tom = !lag->SkalTegnes();
        // Works as two bits, 1 for nothing to draw and 2 for marked. A marked layer that is not
        // drawn gets 1 + 2 = 3.
        const int ov = tom ? (lag->Merket() ? 3 : 1) : (lag->Merket() ? 2 : 0);
        lp->setData(0, kLtOverlayRolle, ov);
        if (tom)
            lp->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
    }
    if (modus_ == 1 && valgt && vist_)
        lp->setExpanded(true);
    return lp;
}

bool CLagListeViewTree::LagMedNavnTilListe(CLagAdmin& admin, std::u16string_view navn)
{
    // By the name, else by the name as the items show it (" (Framgrunn)" or
    // " (Bakgrunn)" too).
    LagPeker lag = admin.FinnLagMedVisningsnavn(navn);
    for (const LagPeker& l : admin.AlleLag())
        if (!lag && l->HentVisningsnavn() == navn)
            lag = l;
    if (!lag)
        return false;
    // The item is appended even if the layer is already in the tree. The result tells that the
    // layer was found, whatever LagTilListe makes of it.
    LagTilListe(admin, lag.get(), false, nullptr);
    return true;
}

bool CLagListeViewTree::LeggTilLagMedNavn(std::u16string_view navn)
{
    return admin_ && LagMedNavnTilListe(*admin_, navn);
}

cDatalag* CLagListeViewTree::HentValgtLag() const
{
    const QTreeWidgetItem* p = currentItem();
    // The current item can be unselected, for example after clearSelection, so both are required.
    return p && !p->parent() && p->isSelected() ? LagFor(p) : nullptr;
}

std::u16string CLagListeViewTree::HentValgtFil(cDatalag** lag) const
{
    const QTreeWidgetItem* p = currentItem();
    // Cleared before any early return, so the caller never reads an old layer.
    if (lag)
        *lag = nullptr;
    if (!p || !p->isSelected())
        return {};
    if (!p->parent()) {
        if (lag)
            *lag = LagFor(p);
        return {};
    }
    // A drawing object sits three levels below its layer (layer, command file, group, object), so
    // one step up is not enough. Groups and objects carry no full name: for them the result is the
    // layer with an empty string.
    const QTreeWidgetItem* top = p;
    while (top->parent())
        top = top->parent();
    if (lag)
        *lag = LagFor(top);
    return HentFullNavn(p);
}

QTreeWidgetItem* CLagListeViewTree::FinnLag(const cDatalag* lag, int* posisjon) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (LagFor(topLevelItem(i)) == lag) {
            if (posisjon)
                *posisjon = i;
            return topLevelItem(i);
        }
    if (posisjon)
        *posisjon = -1;
    return nullptr;
}

void CLagListeViewTree::SettSjekkForBarn(QTreeWidgetItem* post, bool sjekket)
{
    if (!post)
        return;
    for (int i = 0; i < post->childCount(); ++i)
        SettSjekk(post->child(i), sjekket);
}

bool CLagListeViewTree::SettAktiv(const QTreeWidgetItem* post, cDatalag& lag, bool aktiv)
{
    return SettTegnegruppeAktiv(post, lag, kLtTypeRolle, aktiv);
}

std::vector<std::u16string> CLagListeViewTree::SjekkedeFiler(const QTreeWidgetItem* lagPost) const
{
    std::vector<std::u16string> ut;
    if (!lagPost)
        return ut;
    for (int i = 0; i < lagPost->childCount(); ++i) {
        const QTreeWidgetItem* b = lagPost->child(i);
        // The kind test keeps the command file out, which is a checkable sibling of the data
        // files.
        if (TypeFor(b) == kDatafil && b->checkState(0) == Qt::Checked)
            ut.push_back(HentFullNavn(b));
    }
    return ut;
}

void CLagListeViewTree::SjekkForgrunnKomfil(const cDatalag& forgrunn)
{
    if (modus_ != 0)
        return;
    // Looked up, not kept: the item must still be that layer's.
    QTreeWidgetItem* lp = FinnLag(&forgrunn, nullptr);
    for (int i = 0; lp && i < lp->childCount(); ++i)
        if (TypeFor(lp->child(i)) == kKommandofil) {
            cLagTegneoppsett aktive, passive;
            forgrunn.HentTegneoppsett(aktive, passive);
            SettSjekk(lp->child(i), aktive.MedKom);
        }
}

bool CLagListeViewTree::HentEkspandert(const std::u16string& navn, bool& ekspandert) const
{
    const auto it = ekspandert_.find(navn);
    if (it == ekspandert_.end())
        return false;
    // The output is written only on a hit, and LagTilListe relies on this to keep its default.
    ekspandert = it->second;
    return true;
}

void CLagListeViewTree::SettEkspandert(const std::u16string& navn, bool ekspandert)
{
    ekspandert_[navn] = ekspandert;
}

void CLagListeViewTree::dropEvent(QDropEvent* e)
{
    // The tree's own move is not used: the owner reorders and refills.
    e->setDropAction(Qt::IgnoreAction);
    e->accept();
    QTreeWidgetItem* dratt = currentItem();
    // A drop on a file or group counts as a drop on its layer. Null means the empty area, so the
    // last layer dropped there still reaches the callback.
    QTreeWidgetItem* maal = itemAt(e->position().toPoint());
    while (maal && maal->parent())
        maal = maal->parent();
    // Onto itself or onto the layer right below it: it would go where it is.
    if (!dratt || dratt->parent() || maal == dratt ||
        (maal && indexOfTopLevelItem(maal) == indexOfTopLevelItem(dratt) + 1))
        return;
    // Dragging row 2 onto row 3 has already returned; row 2 onto row 1 gets here. The call comes
    // last because an owner that refills deletes both items.
    if (VedSlipp)
        VedSlipp(dratt, maal);
}
