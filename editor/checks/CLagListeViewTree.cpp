#include "CLagListeViewTree.h"

#include <QtGui/QDropEvent>

#include "DialogMakro.h"
#include "cDatalag.h"

namespace {
constexpr int kLtLagRolle = Qt::UserRole + 1;
}

CLagListeViewTree::CLagListeViewTree(QWidget* forelder) : QTreeWidget(forelder)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    // Its macro lines: one per entry, the entry's text and whether chosen.
    SettTreRolle(this, true);
}

void CLagListeViewTree::SettModus(int modus)
{
    modus_ = modus;
}

QTreeWidgetItem* CLagListeViewTree::LeggTilLag(cDatalag* lag)
{
    auto* p = new QTreeWidgetItem(this);
    p->setText(0, QString::fromStdU16String(lag ? lag->Navn() : std::u16string()));
    p->setData(0, kLtLagRolle, QVariant::fromValue(static_cast<void*>(lag)));
    // Entries are dragged, never dropped into: the list stays flat.
    p->setFlags((p->flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled & ~Qt::ItemIsUserCheckable);
    return p;
}

cDatalag* CLagListeViewTree::LagFor(const QTreeWidgetItem* post)
{
    return post ? static_cast<cDatalag*>(post->data(0, kLtLagRolle).value<void*>()) : nullptr;
}

void CLagListeViewTree::dropEvent(QDropEvent* e)
{
    // The tree's own move is not used: the owner reorders and refills.
    e->setDropAction(Qt::IgnoreAction);
    e->accept();
    QTreeWidgetItem* dratt = currentItem();
    QTreeWidgetItem* maal = itemAt(e->position().toPoint());
    if (!dratt || maal == dratt)
        return;
    if (VedSlipp)
        VedSlipp(dratt, maal);
}
