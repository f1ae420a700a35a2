// The tree list's TVM_ and TLM_ messages and its deferred queue.
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>

#include <algorithm>

#include "CTreeListCtrl.h"
#include "TreeListMeldinger.h"

using kovla::ui::TlItem;
namespace tl = kovla::ui::tl;
namespace tlm = kovla::ui::tlm;
namespace pq = plat::qt;

namespace {

// TLM_SETITEMTEXTCOLOR and TLM_SETITEMBKCOLOR: wParam item | column << 24
// (255: every column), lParam the colour or -1 to remove it; the previous
// colour (of column 0 for 255), -1 for none.
intptr_t tlSettFarge(kovla::ui::TreeListCore& d, bool bak, uintptr_t w, intptr_t l)
{
    // The item sits in the low 24 bits of w and the column in the next 8: 0x02000005 means item 5,
    // column 2, while 0xFF000005 colours item 5 in every column and reads the previous colour from
    // column 0.
    const TlItem i = static_cast<TlItem>(w & 0xFFFFFF);
    const int kol = static_cast<int>((w >> 24) & 0xFF);
    const int lesKol = kol == 255 ? 0 : kol;
    // Read before the write below, since the answer is the colour that was there before.
    const auto gammel = bak ? d.backColor(i, lesKol) : d.textColor(i, lesKol);
    const auto ny = l == -1 ? std::nullopt : std::optional<uint32_t>(static_cast<uint32_t>(l));
    if (bak)
        d.setBackColor(i, kol, ny);
    else
        d.setTextColor(i, kol, ny);
    return gammel ? static_cast<intptr_t>(*gammel) : -1;
}

} // namespace

// Appends a job under the lock and posts RunQueue only if none is pending, so three jobs queued in
// a row cost one message. The message brings the work to KjorKo, which runs the jobs in the order
// they were added.
void CTreeListCtrl::leggIKo(std::function<void()> jobb)
{
    bool post = false;
    {
        std::lock_guard l(koLaas_);
        ko_.push_back(std::move(jobb));
        // koPostet_ stays true from the first job until KjorKo finds the queue empty. It must
        // change under the same lock as ko_, or a job could be left in the queue with no message
        // on its way.
        post = !koPostet_;
        koPostet_ = true;
    }
    // Posted after the lock is released, so the message code never runs while koLaas_ is held.
    if (post)
        pq::postMessage(handle_, tlm::RunQueue, 0, 0);
}

// Takes one job at a time until none is left, then repaints once for the whole batch. RunQueue
// ends up here, and a direct call does the same work; a RunQueue that arrives later finds the
// queue empty and does nothing.
bool CTreeListCtrl::KjorKo()
{
    bool noe = false;
    // Records added while it runs are run in the same pass.
    for (;;) {
        std::function<void()> jobb;
        {
            std::lock_guard l(koLaas_);
            if (ko_.empty()) {
                // Cleared in the same locked section that saw the empty queue: a job added just
                // after this finds the flag false and posts its own message.
                koPostet_ = false;
                break;
            }
            jobb = std::move(ko_.front());
            ko_.pop_front();
        }
        // Called without the lock. A job may itself queue more work through leggIKo, which would
        // deadlock on the non-recursive mutex if it were still held here.
        jobb();
        noe = true;
    }
    if (noe)
        Oppdater();
    return noe;
}

void CTreeListCtrl::SettTilstandKo(TlItem item, uint32_t tilstand, uint32_t maske)
{
    // Selection and expanding are window work; the rest of the bits at once.
    constexpr uint32_t kVindu = tl::Selected | tl::Expanded | 0x80;
    // Bits outside kVindu are written here, on the caller's thread, before anything is queued.
    if (const uint32_t na = maske & ~kVindu)
        kjerne_->setState(item, tilstand, na);
    // When the mask holds none of the kVindu bits, an empty job is queued instead. It changes
    // nothing, but makes KjorKo count some work and so repaint for the bits set above.
    if (maske & kVindu)
        leggIKo([this, item, tilstand, maske] {
            // Selecting goes through selectItem, while deselecting only clears the bit. Selection
            // is handled before expanding, so a mask with both bits and a state of tl::Expanded
            // first deselects the item and then expands it.
            if (maske & tl::Selected) {
                if (tilstand & tl::Selected)
                    kjerne_->selectItem(item);
                else
                    kjerne_->setState(item, 0, tl::Selected);
            }
            if (maske & tl::Expanded)
                kjerne_->expand(item, (tilstand & tl::Expanded) ? tl::Expand : tl::Collapse);
        });
    else
        leggIKo([] {});
}

void CTreeListCtrl::ExpandKo(TlItem item, uint32_t kode)
{
    // Item and code are captured by value, and the item is looked up only when the job runs. An
    // expand queued before a delete of the same item is therefore carried out first.
    leggIKo([this, item, kode] { kjerne_->expand(item, kode); });
}

void CTreeListCtrl::SlettKo(TlItem item)
{
    leggIKo([this, item] { kjerne_->deleteItem(item); });
}

// A new display order of the columns: every column once, column 0 first;
// from the header itself when asked with the marker.
int CTreeListCtrl::SettKolonnerekkefolge(uintptr_t antall, const int* rekkefolge)
{
    const int n = kjerne_->columnCount();
    std::vector<int> ny;
    // With the marker and a null pointer the header's present order is taken. It passes the same
    // checks as a caller's array, and the loop at the end then finds nothing to move.
    if (antall == tlm::ColumnOrderFromHeader && !rekkefolge) {
        for (int v = 0; v < n; ++v)
            ny.push_back(hode_->logicalIndex(v));
    } else {
        // The count must match the number of columns exactly; a partial order is refused rather
        // than completed.
        if (!rekkefolge || static_cast<int>(antall) != n || n == 0)
            return 0;
        ny.assign(rekkefolge, rekkefolge + n);
    }
    if (ny.empty() || ny[0] != 0)
        return 0;
    // With n entries, each in range and none repeated, ny is a full permutation. The moves below
    // rely on that. For three columns, 0,2,2 fails on the second 2.
    std::vector<bool> sett(static_cast<size_t>(n), false);
    for (int k : ny) {
        if (k < 0 || k >= n || sett[static_cast<size_t>(k)])
            return 0;
        sett[static_cast<size_t>(k)] = true;
    }
    // Works from left to right, so positions before v are final and a move only shifts the
    // sections after them. From 0,1,2 to 0,2,1: at v = 1 column 2 moves from position 2 to 1,
    // which pushes column 1 to position 2, and v = 2 needs no move.
    for (int v = 0; v < n; ++v)
        if (hode_->visualIndex(ny[static_cast<size_t>(v)]) != v)
            hode_->moveSection(hode_->visualIndex(ny[static_cast<size_t>(v)]), v);
    viewport()->update();
    return 1;
}

// Turns each message into calls on the core or the control and returns that message's own answer,
// 0 for an unknown one. Records and strings in l are the caller's and must live through the call.
// Changes made directly in the core do not show by themselves, so the branches that make them
// finish with Oppdater or a viewport update.
intptr_t CTreeListCtrl::melding(uint32_t m, uintptr_t w, intptr_t l)
{
    auto& d = *kjerne_;
    const auto item = [](intptr_t v) { return static_cast<TlItem>(v); };
    switch (m) {
    case tlm::InsertItem: {
        const auto* ins = reinterpret_cast<const kovla::ui::TlInsert*>(l);
        return ins ? static_cast<intptr_t>(InsertItem(*ins)) : 0;
    }
    case tlm::DeleteItem: {
        // The quiet forms only queue the deletion. The 1 returned means it was accepted, not that
        // the item is gone.
        if (w == tlm::DeleteQuiet || w == tlm::DeleteChildrenQuiet) {
            leggIKo([this, w, l] {
                // The first child is asked for again after each deletion, because a deleted item
                // can no longer lead to its next sibling.
                if (w == tlm::DeleteChildrenQuiet)
                    while (TlItem b = kjerne_->nextItem(l, tl::Child))
                        kjerne_->deleteItem(b);
                else
                    kjerne_->deleteItem(l);
            });
            return 1;
        }
        bool ok = true;
        // deleteItem stands first in the && so that it is called even when ok is already false;
        // the other way round, one failure would stop the calls.
        if (w == tlm::DeleteChildren)
            while (TlItem b = d.nextItem(l, tl::Child))
                ok = d.deleteItem(b) && ok;
        else
            ok = d.deleteItem(l);
        Oppdater();
        return ok;
    }
    case tlm::Expand:
        // Only the low four bits are the expand code; the deferred flag is stripped before the
        // code reaches the core. As with the quiet deletes, 1 means queued.
        if (w & tlm::ExpandDeferred) {
            ExpandKo(item(l), static_cast<uint32_t>(w & 0xF));
            return 1;
        }
        {
            const bool ok = d.expand(l, static_cast<uint32_t>(w & 0xF));
            Oppdater();
            return ok;
        }
    case tlm::GetItemRect: {
        auto* r = reinterpret_cast<tlm::TlRektMelding*>(l);
        if (!r)
            return 0;
        // A low byte of 0xFF asks for the whole row, which ItemRect knows as column -1.
        const QRect q = ItemRect(r->item, (w & 0xFF) == 0xFF ? -1 : static_cast<int>(w & 0xFF));
        if (q.isEmpty())
            return 0;
        r->left = q.left();
        r->top = q.top();
        // QRect's right() and bottom() are the last pixel inside, while the record holds the edge
        // just past it: left 10 and width 50 give right() 59 and r->right 60.
        r->right = q.right() + 1;
        r->bottom = q.bottom() + 1;
        return 1;
    }
    case tlm::GetCount: return static_cast<intptr_t>(d.count());
    // A zero l stands for the root, so a caller can start a walk without having an item.
    case tlm::GetNextItem: return d.nextItem(l ? l : tl::Root, static_cast<uint32_t>(w));
    case tlm::SelectItem:
        if (w == tl::DropHilite)
            return SetHotItem(item(l), 0);
        if (w == 9) {
            const bool ok = d.selectItem(item(l));
            Oppdater();
            return ok;
        }
        // Code 5 scrolls to the item by using its index among the visible rows as the scroll
        // value. An item without a visible row gives 0. The scroll bar holds the value to its
        // range, so an item near the end may stop below the top.
        if (w == 5) {
            const auto rader = d.visibleRows();
            const auto p = std::find(rader.begin(), rader.end(), item(l));
            if (p == rader.end())
                return 0;
            verticalScrollBar()->setValue(static_cast<int>(p - rader.begin()));
            viewport()->update();
            return 1;
        }
        return 0;
    case tlm::GetEditControl: return editor_ ? 1 : 0;
    case tlm::GetVisibleCount: return fulleRader();
    case tlm::HitTest: {
        auto* h = reinterpret_cast<tlm::TlTreffMelding*>(l);
        if (!h)
            return 0;
        // x and y are read from the record; item, column and flags are written back into it.
        h->item = HitTest(QPoint(h->x, h->y), &h->column, &h->flags);
        return h->item;
    }
    case tlm::SortChildren: {
        const bool ok = d.sortChildren(l, w != 0);
        Oppdater();
        return ok;
    }
    case tlm::EnsureVisible: return EnsureVisible(item(l));
    case tlm::EndEditLabelNow: EndEditLabelNow(w != 0); return 0;
    case tlm::SetInsertMark: {
        // The old mark goes first in either case. With an item the answer is the new mark; without
        // one it tells whether there was a mark to remove.
        const bool hadde = d.removeInsertMark();
        const TlItem ny =
            l ? d.setInsertMark(item(l), w != 0, static_cast<uint32_t>(GetColor(kFargeInnsettingsmerke))) : 0;
        Oppdater();
        return l ? ny : (hadde ? 1 : 0);
    }
    case tlm::SetItemHeight: {
        const int gammel = radHoyde_;
        // -1 returns to the automatic height; other values are fixed and held to 1..256. Without
        // ExEditArrows the low bit is dropped before the clamp, so 21 becomes 20, and 1 becomes 0
        // and is then raised to 1.
        fastHoyde_ = static_cast<intptr_t>(w) != -1;
        if (!fastHoyde_)
            beregnRadHoyde();
        else
            // An odd height only where the arrows may leave an edit.
            SettRadHoyde(std::clamp((d.extendedStyle() & tl::ExEditArrows) ? static_cast<int>(w)
                                                                             : static_cast<int>(w) & ~1,
                                    1, 256));
        return gammel;
    }
    case tlm::GetItemHeight: return radHoyde_;
    case tlm::GetItemState: return d.state(static_cast<TlItem>(w));
    case tlm::SetExtendedStyle:
        d.setExtendedStyle(static_cast<uint32_t>(w), static_cast<uint32_t>(l));
        stilEndret();
        // The answer is the style after the change, not the previous one.
        return d.extendedStyle();
    case tlm::GetExtendedStyle: return d.extendedStyle();
    case tlm::GetItem: {
        auto* r = reinterpret_cast<tlm::TlItemMelding*>(l);
        // A level below 0 is how the core reports an item that does not exist.
        if (!r || d.level(r->item) < 0)
            return 0;
        const int kol = (r->mask & tlm::MaskColumn) ? r->column : 0;
        // Only the text waits for its mask bit; state, lParam and both images are filled in on
        // every successful call. The lParam and the selected image belong to the item, whatever
        // column is asked for.
        if (r->mask & tlm::MaskText)
            r->text = d.text(r->item, kol).value_or(std::u16string());
        r->state = kol ? d.cellState(r->item, kol) : d.state(r->item);
        r->lParam = d.lParam(r->item).value_or(0);
        r->image = d.image(r->item, kol);
        r->selectedImage = d.selectedImage(r->item);
        return 1;
    }
    case tlm::SetItem: {
        const auto* r = reinterpret_cast<const tlm::TlItemMelding*>(l);
        if (!r || d.level(r->item) < 0)
            return 0;
        const int kol = (r->mask & tlm::MaskColumn) ? r->column : 0;
        if (r->mask & tlm::MaskText)
            d.setText(r->item, kol, r->text);
        if (r->mask & tlm::MaskImage)
            d.setImage(r->item, kol, r->image);
        // The selected image exists once per item, so it is taken only with column 0 and ignored
        // for the others.
        if ((r->mask & tlm::MaskSelectedImage) && kol == 0)
            d.setSelectedImage(r->item, r->selectedImage);
        if (r->mask & tlm::MaskParam)
            d.setLParam(r->item, r->lParam);
        if (r->mask & tlm::MaskState) {
            // The queued form works on the item's state even when a column is given. Text, images
            // and lParam above have already changed at once; SettTilstandKo always queues a job,
            // and that job brings the repaint skipped below.
            if (r->mask & tlm::MaskQueued)
                SettTilstandKo(r->item, r->state, r->stateMask);
            else if (kol)
                d.setCellState(r->item, kol, r->state, r->stateMask);
            else
                d.setState(r->item, r->state, r->stateMask);
        }
        if (!(r->mask & tlm::MaskQueued))
            Oppdater();
        return 1;
    }
    case tlm::GetISearchString:
        if (auto* t = reinterpret_cast<std::u16string*>(l))
            *t = sok_;
        // The length is returned even when l is null, so a caller can ask for it alone.
        return static_cast<intptr_t>(sok_.size());
    case tlm::EditLabel: {
        // Bits 29 and 30 carry the editor kind and the low byte the column: 0x20000002 opens a
        // drop-down combo box on column 2. Kind 3 falls back to the plain edit field.
        const int kind = static_cast<int>((w >> 29) & 3);
        return EditLabel(item(l), static_cast<int>(w & 0xFF), kind == 1 || kind == 2 ? kind : 0) ? 1 : 0;
    }
    case tlm::RunQueue: KjorKo(); return 0;
    case tlm::SetFocusItem: {
        const int r = d.setFocusCell(l, static_cast<int>(static_cast<intptr_t>(w)));
        Oppdater();
        return r;
    }
    case tlm::SetColumnOrder: return SettKolonnerekkefolge(w, reinterpret_cast<const int*>(l));
    case tlm::GetColumnOrder: {
        auto* ut = reinterpret_cast<int*>(l);
        const int n = d.columnCount();
        // w is the room in the caller's array, counted in columns. A larger array is accepted, and
        // the entries past n are left untouched.
        if (!ut || static_cast<int>(w) < n || n == 0)
            return 0;
        for (int v = 0; v < n; ++v)
            ut[v] = hode_->logicalIndex(v);
        return 1;
    }
    // Rounded up, so a partly shown last row counts: a height of 100 with rows of 18 gives 6.
    // radHoyde_ is the divisor and must stay above 0, which the clamp in SetItemHeight ensures for
    // fixed heights.
    case tlm::GetPageRows: return (viewport()->height() + radHoyde_ - 1) / radHoyde_;
    case tlm::GetColumnCount: return d.columnCount();
    case tlm::SetColumnEdit: {
        // Type is in bits 8-10 and column in bits 11-16, so 0xA00 means column 1 with type 2.
        // Types 6 and 7 are refused on column 0.
        const int kol = static_cast<int>((w >> 11) & 0x3F);
        const int type = static_cast<int>((w >> 8) & 7);
        if (kol >= d.columnCount() || (kol == 0 && (type == 6 || type == 7)))
            return 0;
        // The values are copied whole; the caller's list need not outlive the call.
        const auto* verdier = reinterpret_cast<const std::vector<std::u16string>*>(l);
        return d.setColumnChoices(kol, type && verdier ? *verdier : std::vector<std::u16string>{}, type);
    }
    case tlm::SortChildrenEx: {
        const auto* r = reinterpret_cast<const tlm::TlSorterMelding*>(l);
        if (!r || !r->compare)
            return 0;
        const uintptr_t meg = static_cast<uintptr_t>(handle_);
        // The lambda holds a pointer to the caller's record, not a copy, so the record must stay
        // alive while the core compares. The function gets this control's handle along with the
        // items and their values.
        const bool ok = d.sortChildren(r->parent, w != 0,
                                       [r, meg](TlItem a, TlItem b, int64_t la, int64_t lb) {
                                           return r->compare(meg, a, b, la, lb, r->lParamSort);
                                       });
        Oppdater();
        return ok;
    }
    case tlm::GetItemData: {
        auto* data = d.userData(item(l));
        // The result points at the container object itself, not at its first byte. An item with no
        // data or an empty container gives 0.
        return data && !data->empty() ? reinterpret_cast<intptr_t>(data) : 0;
    }
    case tlm::GetItemDataSize: return static_cast<intptr_t>(d.userDataSize());
    case tlm::SetItemDataSize: return d.setUserDataSize(l);
    case tlm::SetHotItem: return SetHotItem(item(l), static_cast<int>(w));
    case tlm::SelectCell: {
        const bool ok = d.selectItem(item(l), static_cast<int>(w));
        Oppdater();
        return ok;
    }
    case tlm::SetAutoScroll:
        SettAutoRulling(static_cast<int>(l));
        return AutoRullingGaar();
    // The pixmap is dropped here; the caller only learns whether an image could be made.
    case tlm::CreateDragImage: return CreateDragImage(item(l), static_cast<int>(w)).isNull() ? 0 : 1;
    case tlm::MoveBefore:
    case tlm::MoveAfter:
    case tlm::MoveFirstChild:
    case tlm::MoveLastChild: {
        // The place is the message's distance from MoveBefore, which itself gives 0. The four
        // message numbers must therefore stay in the order moveItem expects. l is the item to
        // move, w the one it is placed by.
        const bool ok = d.moveItem(item(l), static_cast<TlItem>(w), static_cast<int>(m - tlm::MoveBefore));
        Oppdater();
        return ok;
    }
    case tlm::GetRowCount: return static_cast<intptr_t>(d.visibleRows().size());
    case tlm::GetRowItem: {
        const auto rader = d.visibleRows();
        return l >= 0 && static_cast<size_t>(l) < rader.size() ? rader[static_cast<size_t>(l)] : 0;
    }
    case tlm::GetItemRow: {
        const auto rader = d.visibleRows();
        const auto p = std::find(rader.begin(), rader.end(), item(l));
        // -1 rather than 0 for an item without a row, because 0 is the first row.
        return p == rader.end() ? -1 : static_cast<intptr_t>(p - rader.begin());
    }
    case tlm::GetItemTextColor: {
        // Here w is the item and l the column, unlike the setting messages, which pack both into
        // w.
        const auto f = d.textColor(static_cast<TlItem>(w), static_cast<int>(l));
        return f ? static_cast<intptr_t>(*f) : -1;
    }
    case tlm::SetItemTextColor:
    case tlm::SetItemBkColor: {
        const intptr_t gammel = tlSettFarge(d, m == tlm::SetItemBkColor, w, l);
        viewport()->update();
        return gammel;
    }
    case tlm::SetDropMark: return SettSlippmerke(l, static_cast<int>(w));
    case tlm::Setting:
        return Innstilling(static_cast<int>(w & 0xFFFF), (w & tlm::SettingWrite) != 0, l);
    case tlm::SelectSubtree: {
        const int r = d.selectSubtree(l, (w & 1) != 0, (w & 2) != 0);
        Oppdater();
        return r;
    }
    case tlm::SetColumnValueImage: return d.setColumnValueImage(static_cast<int>(w), static_cast<int>(l));
    case tlm::GetItemBkColor: {
        const auto f = d.backColor(static_cast<TlItem>(w), static_cast<int>(l));
        return f ? static_cast<intptr_t>(*f) : -1;
    }
    case tlm::GetColumnWidth: {
        const int kol = static_cast<int>(w);
        if (d.columnCount() == 0)
            return 0;
        // For a column that does not exist the caller's l comes back as the fallback width; a list
        // without columns gives 0.
        return kol >= 0 && kol < d.columnCount() ? hode_->sectionSize(kol) : l;
    }
    case tlm::SetColumnWidth: {
        // Sent through SettKolonne as a record with only the width named, so core and header are
        // updated in one place.
        tlm::TlKolonneMelding k;
        k.mask = tlm::ColWidth;
        k.cx = static_cast<int>(l);
        return l < 0 ? 0 : SettKolonne(static_cast<int>(w), k);
    }
    case tlm::GetColumn: {
        auto* k = reinterpret_cast<tlm::TlKolonneMelding*>(l);
        const auto kol = d.column(static_cast<int>(w));
        if (!k || !kol)
            return 0;
        // The core and the message number alignments 1 and 2 the opposite way round: core 2 is
        // reported as 1 and core 1 as 2. SettKolonne makes the reverse swap, and the two must stay
        // in step.
        if (k->mask & tlm::ColFmt)
            k->fmt = (kol->align == 2 ? 1 : kol->align == 1 ? 2 : 0) | (kol->fixedWidth ? 0x20000000 : 0);
        if (k->mask & tlm::ColWidth)
            k->cx = hode_->sectionSize(static_cast<int>(w));
        if (k->mask & tlm::ColText)
            k->text = kol->heading;
        if (k->mask & tlm::ColMinWidth)
            k->order = kol->minWidth;
        // Weight shares cx with the width and is written last, so it wins when the mask asks for
        // both.
        if (k->mask & tlm::ColWeight)
            k->cx = kol->weight;
        return 1;
    }
    case tlm::SetColumn: {
        const auto* k = reinterpret_cast<const tlm::TlKolonneMelding*>(l);
        return k ? SettKolonne(static_cast<int>(w), *k) : 0;
    }
    case tlm::InsertColumn: {
        const auto* k = reinterpret_cast<const tlm::TlKolonneMelding*>(l);
        if (!k)
            return -1;
        // A fixed width, or an automatic column of the weight (1 without either).
        const int bredde = (k->mask & tlm::ColWidth)    ? std::max(0, k->cx)
                           : (k->mask & tlm::ColWeight) ? -std::clamp(k->cx, 1, 255)
                                                        : -1;
        const int n = InsertColumn(static_cast<int>(w), (k->mask & tlm::ColText) ? k->text : std::u16string(),
                                   (k->mask & tlm::ColFmt) ? (k->fmt & 3) : 0, bredde,
                                   (k->mask & tlm::ColMinWidth) ? std::abs(k->order) : 0x8000);
        // InsertColumn has no parameter for the lock, so a locked column is created first and then
        // given the whole record again at the index it got.
        if (n >= 0 && (k->mask & tlm::ColLock) && (k->fmt & 0x20000000))
            SettKolonne(n, *k);
        return n;
    }
    case tlm::DeleteColumn: {
        const bool ok = d.deleteColumn(static_cast<int>(w));
        if (ok)
            synkHode();
        Oppdater();
        return ok;
    }
    case tlm::GetIndent: return innrykk_;
    case tlm::SetIndent: return SetIndent(static_cast<int>(w));
    case tlm::GetImageList: return reinterpret_cast<intptr_t>(GetImageList(static_cast<int>(w)));
    case tlm::SetImageList: {
        const int indeks = static_cast<int>(w);
        // 1 asks for the control's own check boxes.
        if (l == 1)
            return reinterpret_cast<intptr_t>(SettInnebygdeSjekkbokser(indeks));
        return reinterpret_cast<intptr_t>(SetImageList(indeks, reinterpret_cast<TlBildeliste*>(l)));
    }
    case tlm::SortChildrenCB: {
        const auto* r = reinterpret_cast<const tlm::TlSortCb*>(l);
        if (!r || !r->compare)
            return 0;
        const bool ok = d.sortChildren(r->parent, w != 0, [r](TlItem, TlItem, int64_t la, int64_t lb) {
            return r->compare(la, lb, r->lParamSort);
        });
        Oppdater();
        return ok;
    }
    case tlm::SetTooltips:
    case tlm::GetTooltips: return 0;
    case tlm::SetBkColor: return SetColor(static_cast<int>(w), l);
    case tlm::GetBkColor: return GetColor(static_cast<int>(w));
    // The single-colour messages use the same slots as SetBkColor, so SetBkColor with slot 4 and
    // SetTextColor change the same colour.
    case tlm::SetTextColor: return SetColor(kFargeTekst, l);
    case tlm::GetTextColor: return GetColor(kFargeTekst);
    case tlm::SetLineColor: return SetColor(kFargeLinjer, l);
    case tlm::GetLineColor: return GetColor(kFargeLinjer);
    case tlm::SetInsertMarkColor: return SetColor(kFargeInnsettingsmerke, l);
    case tlm::GetInsertMarkColor: return GetColor(kFargeInnsettingsmerke);
    case tlm::SetItemEx: {
        const auto* r = reinterpret_cast<const tlm::TlItemMelding*>(l);
        return r ? settItemEx(*r) : -1;
    }
    case tlm::GetItemVisibility: return synlighet(item(l), static_cast<int>(w));
    case tlm::FindItem: {
        auto* f = reinterpret_cast<kovla::ui::TlFind*>(l);
        if (!f)
            return 0;
        // Searches with a copy, so that the start item from w replaces the record's without
        // changing the caller's record.
        kovla::ui::TlFind sok = *f;
        sok.start = item(static_cast<intptr_t>(w));
        return d.find(sok);
    }
    case tlm::GetHeader: return static_cast<intptr_t>(hodeHandle_);
    default: return 0;
    }
}

// TLM_SETITEMEX: the change of the record on the item and the relatives its
// mask names; each item's own state is the ground of the state it gets.
intptr_t CTreeListCtrl::settItemEx(const tlm::TlItemMelding& r)
{
    auto& d = *kjerne_;
    const bool rot = r.item == static_cast<TlItem>(tl::Root);
    if (!rot && d.level(r.item) < 0)
        return -1;
    // All targets are collected before the first change, so the changes cannot disturb the walk
    // that finds them.
    std::vector<TlItem> maal;
    if (rot) {
        // The root is no item of its own; only its descendants can be changed, and without that
        // flag nothing is done. That gives 0, while a missing item gives -1.
        if (!(r.mask & tlm::ExDescendants))
            return 0;
        for (TlItem i = d.nextItem(tl::Root, tl::NextRoot); i; i = d.nextItem(i, tl::NextPreOrder))
            maal.push_back(i);
    } else {
        if (r.mask & tlm::ExSelf)
            maal.push_back(r.item);
        if (r.mask & tlm::ExParents)
            for (TlItem f = d.nextItem(r.item, tl::Parent); f; f = d.nextItem(f, tl::Parent))
                maal.push_back(f);
        if (r.mask & tlm::ExSiblings) {
            for (TlItem s = d.nextItem(r.item, tl::Previous); s; s = d.nextItem(s, tl::Previous))
                maal.push_back(s);
            for (TlItem s = d.nextItem(r.item, tl::Next); s; s = d.nextItem(s, tl::Next))
                maal.push_back(s);
        }
        if (r.mask & tlm::ExDescendants) {
            // The subtree below the item, in pre-order.
            const int niva = d.level(r.item);
            // Pre-order visits the whole subtree before anything else, so the first item at the
            // same level or higher ends it. From an item on level 1, levels 2, 3, 2 are taken and
            // the next 1 stops the walk.
            for (TlItem i = d.nextItem(r.item, tl::NextPreOrder); i && d.level(i) > niva;
                 i = d.nextItem(i, tl::NextPreOrder))
                maal.push_back(i);
        }
    }
    tlm::TlItemMelding en = r;
    // The relative and half-state flags are used up here; SetItem gets only the plain mask bits.
    en.mask &= ~(tlm::ExSelf | tlm::ExParents | tlm::ExSiblings | tlm::ExDescendants | tlm::ExStateFromLow |
                 tlm::ExStateFromHigh);
    intptr_t antall = 0;
    for (TlItem i : maal) {
        en.item = i;
        // The state is worked out anew for each target because it depends on the target's own
        // bits. ExStateFromLow wins when both flags are set.
        if ((r.mask & tlm::MaskState) && (r.mask & (tlm::ExStateFromLow | tlm::ExStateFromHigh))) {
            const uint32_t egen = d.state(i);
            if (r.mask & tlm::ExStateFromLow) {
                // The upper half takes the item's own lower bits.
                en.stateMask = r.stateMask;
                // Example: with mask 0x20002 and state 0x2, an item whose own bit 0x2 is clear
                // gets state 0x2. Its old lower bit is stored as a cleared 0x20000 while the new
                // lower bit is set.
                en.state = (r.state & ~(r.stateMask & 0xFFFF0000u)) | ((egen << 16) & r.stateMask & 0xFFFF0000u);
            } else {
                // The lower half takes the item's own upper bits.
                en.stateMask = r.stateMask | (r.stateMask >> 16);
                // The way back: with mask 0x20000 and state 0, an item whose own state is 0x20000
                // gets mask 0x20002 and state 0x2. The saved bit returns to the lower half and the
                // upper one is cleared.
                en.state = (r.state & ~((r.stateMask >> 16) & 0xFFFF)) | ((egen >> 16) & (r.stateMask >> 16) & 0xFFFF);
            }
        }
        // Handled before the call returns, so the local record can be reused for the next target;
        // a queued state change captures its values by copy.
        melding(tlm::SetItem, 0, reinterpret_cast<intptr_t>(&en));
        ++antall;
    }
    return antall;
}

// TLM_GETITEMVISIBILITY: 255 no item, 0 no row, 1 scrolled away, 2 in the
// last, partly shown row, 3 the row in view and the column partly, 4 all of
// it in view.
int CTreeListCtrl::synlighet(TlItem item, int kolonne) const
{
    auto& d = *kjerne_;
    if (d.level(item) < 0)
        return 255;
    const auto rader = d.visibleRows();
    const auto it = std::find(rader.begin(), rader.end(), item);
    // The item exists but has no place among the visible rows.
    if (it == rader.end())
        return 0;
    const int r = static_cast<int>(it - rader.begin());
    const int linje = linjeForRad(r);
    // Out of view in three ways: no line at all, a scrolling row whose line falls within the
    // frozen ones, or a line that starts at or below the bottom edge.
    if (linje < 0 || (r >= FrosneRader() && linje < FrosneRader()) || linje * radHoyde_ >= viewport()->height())
        return 1;
    if ((linje + 1) * radHoyde_ > viewport()->height())
        return 2;
    // Without a valid column only the row counts, and it is fully in view here.
    if (kolonne < 0 || kolonne >= d.columnCount())
        return 4;
    const int x0 = hode_->sectionViewportPosition(kolonne);
    const int x1 = x0 + hode_->sectionSize(kolonne);
    // x1 is the edge just past the column, so x1 <= 0 means wholly off to the left. A column
    // scrolled out sideways gives 1, just like a row scrolled away.
    if (x1 <= 0 || x0 >= viewport()->width())
        return 1;
    return x0 >= 0 && x1 <= viewport()->width() ? 4 : 3;
}

// TLM_SETCOLUMN: the parts the mask names; the header follows.
int CTreeListCtrl::SettKolonne(int kolonne, const kovla::ui::tlm::TlKolonneMelding& k)
{
    auto& d = *kjerne_;
    const auto gammel = d.column(kolonne);
    if (!gammel)
        return 0;
    // Starts from the column as it is, changes only the fields the mask names, and collects in hva
    // which of them the core is to take over.
    kovla::ui::TlColumn ny = *gammel;
    uint32_t hva = 0;
    if (k.mask & tlm::ColFmt) {
        ny.align = (k.fmt & 3) == 1 ? 2 : (k.fmt & 3) == 2 ? 1 : 0;
        hva |= tl::ColAlign;
    }
    if (k.mask & tlm::ColText) {
        ny.heading = k.text;
        hva |= tl::ColHeading;
    }
    if (k.mask & tlm::ColMinWidth) {
        // The minimum width travels in the record's order field, as it does in GetColumn.
        ny.minWidth = std::max(0, k.order);
        hva |= tl::ColMinWidth;
    }
    // Width and weight both arrive in cx, so only one can apply; the width goes first.
    if (k.mask & tlm::ColWidth) {
        // The marker keeps the width: the locked one, else the shown one.
        ny.width = k.cx == tlm::KeepWidth ? (gammel->fixedWidth ? gammel->fixedWidth : hode_->sectionSize(kolonne))
                                          : std::max(0, k.cx);
        hva |= tl::ColWidth;
    } else if (k.mask & tlm::ColWeight) {
        ny.weight = k.cx;
        hva |= tl::ColWeight;
    }
    if (k.mask & tlm::ColLock) {
        ny.fixedWidth = (k.fmt & 0x20000000) ? 1 : 0;
        hva |= tl::ColLock;
    }
    // A refused change returns before the header is touched. The header is synced only after the
    // core has taken the new values.
    if (!d.setColumn(kolonne, ny, hva))
        return 0;
    synkHode();
    Oppdater();
    return 1;
}
