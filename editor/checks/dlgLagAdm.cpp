/*
 * Lets the user reorder the layers of a layer manager in a tree and hands the new order over on
 * OK. rekkefolge_ holds the working order: each move reads it back from the tree, changes it and
 * fills the tree anew. Drags and the two buttons all end in Flytt. The manager is given the order
 * in KjorLagAdministrasjon, after the dialog has ended.
 */
#include "dlgLagAdm.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "CLagAdmin.h"
#include "CLagListeViewTree.h"
#include "KovlaUi.h"
#include "MakroTilstand.h"
#include "UiThread.h"

namespace {
constexpr int kLaTre = 14258, kLaOpp = 14259, kLaNed = 14260;
}

dlgLagAdm::dlgLagAdm(CLagAdmin& admin, QWidget* forelder) : cKovlaDialog(forelder), admin_(admin)
{
    setWindowTitle(QStringLiteral("Administrasjon av datalag"));
    tre_ = new CLagListeViewTree(this);
    tre_->SettModus(2);
    tre_->SettLagAdmin(&admin);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    auto* opp = new QPushButton(QStringLiteral("Opp"), this);
    auto* ned = new QPushButton(QStringLiteral("Ned"), this);
    ok->setDefault(true);
    setItemId(tre_, kLaTre);
    bindCommand(ok, plat::qt::dialog::Ok);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    bindCommand(opp, kLaOpp);
    bindCommand(ned, kLaNed);
    auto* knapper = new QVBoxLayout;
    for (QPushButton* k : {ok, avbryt, opp, ned})
        knapper->addWidget(k);
    knapper->addStretch();
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(tre_, 1);
    lay->addLayout(knapper);
    resize(460, 360);
    // The dragged layer lands before the target: with A, B, C, dropping A on C gives B, A, C. Both
    // items are turned into layer pointers before Flytt runs, since its refill deletes the items.
    tre_->VedSlipp = [this](QTreeWidgetItem* dratt, QTreeWidgetItem* maal) {
        const cDatalag* p = CLagListeViewTree::LagFor(dratt);
        Flytt(p, CLagListeViewTree::LagFor(maal));
    };
}

void dlgLagAdm::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    rekkefolge_.clear();
    // In a macro the list starts empty: its lines add the layers they name,
    // in their order.
    if (!MakroKjorer())
        for (const LagPeker& l : admin_.AlleLag())
            rekkefolge_.push_back(l.get());
    fyll();
    LeggTilDialogKontroll(kLaTre, u"Lagliste");
    SpillAvKontroller();
}

void dlgLagAdm::byggRekkefolge()
{
    // Follows the top-level items as they stand now; items without a layer are left out.
    rekkefolge_.clear();
    for (int i = 0; i < tre_->topLevelItemCount(); ++i)
        if (const cDatalag* l = CLagListeViewTree::LagFor(tre_->topLevelItem(i)))
            rekkefolge_.push_back(l);
}

void dlgLagAdm::fyll()
{
    tre_->clearSelection();
    // Painting is held back so that the tree is not redrawn for each layer added.
    tre_->setUpdatesEnabled(false);
    tre_->clear();
    for (const cDatalag* l : rekkefolge_)
        tre_->LeggTilLag(const_cast<cDatalag*>(l));
    tre_->setUpdatesEnabled(true);
    tre_->update();
}

void dlgLagAdm::velg(const cDatalag* p)
{
    for (int i = 0; i < tre_->topLevelItemCount(); ++i) {
        if (CLagListeViewTree::LagFor(tre_->topLevelItem(i)) == p) {
            tre_->setCurrentItem(tre_->topLevelItem(i));
            break;
        }
    }
    tre_->setFocus();
}

void dlgLagAdm::Flytt(const cDatalag* p, const cDatalag* q)
{
    byggRekkefolge();
    auto it = std::find(rekkefolge_.begin(), rekkefolge_.end(), p);
    if (it != rekkefolge_.end() && p != q) {
        // p goes out before q is looked up, because erase would invalidate an iterator to q found
        // earlier. A q that is null or not in the list gives end(), so p is put last.
        rekkefolge_.erase(it);
        auto maal = q ? std::find(rekkefolge_.begin(), rekkefolge_.end(), q) : rekkefolge_.end();
        rekkefolge_.insert(maal, p);
    }
    fyll();
    velg(p);
}

void dlgLagAdm::Opp()
{
    QTreeWidgetItem* valgt = tre_->currentItem();
    const cDatalag* p = CLagListeViewTree::LagFor(valgt);
    if (!p)
        return;
    const int i = tre_->indexOfTopLevelItem(valgt);
    if (i > 0)
        if (const cDatalag* q = CLagListeViewTree::LagFor(tre_->topLevelItem(i - 1)))
            Flytt(p, q);
    // A move has deleted the item in valgt, so only the layer pointer can be used from here on.
    velg(p);
}

void dlgLagAdm::Ned()
{
    QTreeWidgetItem* valgt = tre_->currentItem();
    const cDatalag* p = CLagListeViewTree::LagFor(valgt);
    if (!p)
        return;
    const int i = tre_->indexOfTopLevelItem(valgt);
    // Moving down is done by putting the next layer before this one: with A, B and A chosen, B
    // goes before A.
    if (i >= 0 && i + 1 < tre_->topLevelItemCount())
        if (const cDatalag* q = CLagListeViewTree::LagFor(tre_->topLevelItem(i + 1)))
            Flytt(q, p);
    // Flytt chose the neighbour it moved, so the choice is set back to p.
    velg(p);
}

void dlgLagAdm::onCommand(int id, int varsel)
{
    if (id == kLaOpp)
        Opp();
    else if (id == kLaNed)
        Ned();
    else
        cKovlaDialog::onCommand(id, varsel);
}

void dlgLagAdm::onOk()
{
    byggRekkefolge();
    cKovlaDialog::onOk();
}

int KjorLagAdministrasjon(CLagAdmin& admin, QWidget* forelder, const std::function<int(cKovlaDialog&)>& kjor)
{
    std::vector<const cDatalag*> rekkefolge;
    const int svar = plat::qt::runModal([&] {
        dlgLagAdm d(admin, forelder);
        const int r = kjor(d);
        // Copied while the dialog still lives, as Rekkefolge() returns a reference into it.
        rekkefolge = d.Rekkefolge();
        return r;
    });
    if (svar == plat::qt::dialog::Ok) {
        admin.OrdneLag(rekkefolge);
        HentKovlaUi().PostMelding(HentHovedvinduHandle(), kmsg::WM_USER + 52, 0, 0);
    }
    return svar;
}
