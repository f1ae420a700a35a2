/*
 * Holds pages in a stacked widget beside an empty page that stands for "none shown". LeggTilSide
 * makes a record and asks LagSide for its widget, VisSide swaps the visible page and reports both
 * changes through SideEndret, and FjernSide takes a page down and deletes widget and record. The
 * records in sider_ are owned here, and callers hold plain pointers to them.
 */
#include "TStackedDialog.h"

#include <QtWidgets/QLayout>
#include <QtWidgets/QStackedWidget>

TStackedPage::TStackedPage(QWidget* forelder) : cKovlaDialog(forelder, Side{}) {}

TStackedDialog::TStackedDialog(QWidget* forelder) : cKovlaDialog(forelder)
{
    stabel_ = new QStackedWidget(this);
    // No page shown: an empty one.
    tom_ = new QWidget(stabel_);
    stabel_->addWidget(tom_);
}

TStackedDialog::~TStackedDialog()
{
    // Done while the stack and the records still exist, since the pages get their closing calls on
    // the way out.
    fjernAlle();
}

void TStackedDialog::SettPlassholder(QWidget* plassholder)
{
    if (!plassholder || !plassholder->parentWidget())
        return;
    QLayout* lay = plassholder->parentWidget()->layout();
    // The layout hands back the placeholder's item; it is ours to delete.
    if (QLayoutItem* gammel = lay ? lay->replaceWidget(plassholder, stabel_) : nullptr) {
        delete gammel;
        plassholder->hide();
    } else {
        stabel_->setGeometry(plassholder->geometry());
    }
}

SideInfo* TStackedDialog::LeggTilSide(int32_t sideId, int32_t verdi, void* data, void* data2)
{
    auto info = std::make_unique<SideInfo>();
    info->SideId = sideId;
    info->Eier = this;
    info->Verdi = verdi;
    info->Data = data;
    info->Data2 = data2;
    info->Side = LagSide(sideId);
    if (info->Side) {
        // A child at the placeholder, not a window of its own.
        info->Side->setParent(stabel_, Qt::Widget);
        stabel_->addWidget(info->Side);
        info->Side->setEnabled(true);
        info->Side->Opprettet();
        info->Opprettet = 1;
    }
    // The record lives on the heap, so the returned pointer stays valid when the list grows, until
    // FjernSide. It is kept even if LagSide gave no widget.
    sider_.push_back(std::move(info));
    return sider_.back().get();
}

void TStackedDialog::FjernSide(SideInfo* side)
{
    if (!side)
        return;
    if (side->Opprettet && side->Side) {
        side->Opprettet = 0;
        side->Side->Deaktiveres();
        side->Side->Fjernes();
        // Without this the stack would itself pick another page to show when the current one is
        // removed.
        if (stabel_->currentWidget() == side->Side)
            stabel_->setCurrentWidget(tom_);
        stabel_->removeWidget(side->Side);
        // removeWidget only takes the page out of the stack and does not delete it.
        delete side->Side;
        side->Side = nullptr;
    }
    std::erase_if(sider_, [side](const auto& s) { return s.get() == side; });
}

SideInfo* TStackedDialog::FinnSide(int32_t sideId) const
{
    for (const auto& s : sider_)
        if (s->SideId == sideId)
            return s.get();
    return nullptr;
}

SideInfo* TStackedDialog::VisSide(int32_t sideId, bool medData)
{
    SideInfo* ny = nullptr;
    SideInfo* vist = nullptr;
    // One pass finds the first record with the id and the first one shown; later duplicates of an
    // id are not reached.
    for (const auto& s : sider_) {
        if (!ny && s->SideId == sideId)
            ny = s.get();
        if (!vist && s->Vist)
            vist = s.get();
    }
    // The old page is left even when the new id is unknown or has no widget, which ends on the
    // empty page. Asking for the page already shown deactivates and activates it again.
    if (vist) {
        if (vist->Side)
            vist->Side->Deaktiveres();
        stabel_->setCurrentWidget(tom_);
        vist->Vist = 0;
        SideEndret(vist->SideId, false, vist);
    }
    if (ny && ny->Side) {
        stabel_->setCurrentWidget(ny->Side);
        ny->Side->update();
        ny->Side->Aktiveres();
        ny->Vist = 1;
        // The page is active and marked as shown before it receives data; without data the notice
        // carries null instead of the record.
        if (medData) {
            SideEndret(sideId, true, ny);
            ny->Side->MottaData(*ny);
        } else {
            SideEndret(sideId, true, nullptr);
        }
    }
    return ny;
}

void TStackedDialog::fjernAlle()
{
    // FjernSide erases the record it is given, so the front is a new one each round and the loop
    // ends.
    while (!sider_.empty())
        FjernSide(sider_.front().get());
}
