/*
 * Holds the model of a tree list: items and their links, cells of further columns, selection,
 * caret, check marks, rows on show and column widths. Items live in a table indexed by their
 * number, and 0 stands for none. Public calls take one mutex that is not recursive, so code that
 * holds it must use the helpers that expect it held. The lock is let go while the parent's handler
 * or compare function runs, so item pointers must be fetched again afterwards. A change to links
 * or expansion must be followed by a rebuild of the row list.
 */
#include "TreeListCore.h"

#include <algorithm>
#include <utility>
#include <cassert>
#include <cstdio>

namespace kovla::ui {

namespace {

// Folds one UTF-16 unit by adding 32, as A (65) to a (97) and Ø (0xD8) to ø (0xF8). Anything past
// Latin-1 comes back unchanged, so letters there still differ by case.
char16_t treeListFold(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    // Latin-1 capitals (not the multiplication sign), so Æ Ø Å sort with æ ø å.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    return c;
}

// Compares unit by unit after folding, and a text that is the start of the other comes first: "Ab"
// against "abc" gives -1, "AB" against "ab" gives 0. The order is that of the code units, not of a
// language: å (0xE5) comes before æ (0xE6).
int treeListCompareNoCase(const std::u16string& a, const std::u16string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = treeListFold(a[i]), y = treeListFold(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

constexpr size_t treeListFirstCapacity = 64;

} // namespace

// One column's content in one item. The cell of column 0 is part of the item; the others may be
// absent, which reads as empty text, no image and no colours.
struct TreeListCore::Cell {
    std::u16string text; // full length is kept
    // Set when the text is not stored but asked from the parent by GetDispInfo each time it is
    // needed.
    bool callback = false;
    uint32_t state = 0;
    int image = tl::NoImage;
    std::optional<uint32_t> textColour;
    std::optional<uint32_t> backColour;
};

// A node of the tree. Links are item numbers, not pointers, and 0 ends a chain. Siblings are
// linked both ways, and the parent holds both ends of the chain; for the top level firstRoot_ and
// lastRoot_ do. The level is 0 for a root and one more than the parent's below it.
struct TreeListCore::Item {
    int64_t lParam = 0;
    Cell main; // the first column
    int selectedImage = tl::NoImage;
    int level = 0;
    TlItem firstChild = 0, lastChild = 0, prev = 0, next = 0, parent = 0;
    bool hasButton = false;
    size_t row = 0; // row + 1 in the visible-row list, 0 = not in it
    std::vector<std::unique_ptr<Cell>> cells; // columns 1..n-1, made on first use
    std::vector<unsigned char> user;
};

struct TreeListCore::Col {
    TlColumn c;
};

TreeListCore::TreeListCore() = default;
TreeListCore::~TreeListCore() = default;

void TreeListCore::setNotifyHandler(TlNotifyHandler handler) {
    std::lock_guard lk(lock_);
    handler_ = std::move(handler);
}

intptr_t TreeListCore::sendNotify(TlNotify& nm) {
    std::unique_lock lk(lock_);
    return notify(nm, lk);
}

void TreeListCore::setStyle(uint32_t style) {
    std::lock_guard lk(lock_);
    style_ = style;
}

uint32_t TreeListCore::style() const {
    std::lock_guard lk(lock_);
    return style_;
}

uint32_t TreeListCore::setExtendedStyle(uint32_t mask, uint32_t bits) {
    std::lock_guard lk(lock_);
    const uint32_t old = exStyle_;
    // A mask of 0 means that the whole value is replaced; otherwise only bits in the mask change.
    // With old bits 0x5, mask 0x4 and bits 0 the result is 0x1.
    if (mask == 0) mask = 0xFFFFFFFFu;
    exStyle_ = (exStyle_ & ~mask) | (bits & mask);
    // Leaving cell selection puts the caret and the focus back in column 0.
    if ((old & tl::ExCellSelect) && !(exStyle_ & tl::ExCellSelect)) caretColumn_ = focusColumn_ = 0;
    if ((old ^ exStyle_) & tl::ExHideFlagged) rebuildRows();
    return old;
}

uint32_t TreeListCore::extendedStyle() const {
    std::lock_guard lk(lock_);
    return exStyle_;
}

// Turns a number into its item, or null for 0, for a number past the table and for a freed slot.
// Callers use it to see whether an item still lives after the lock has been away. The caller holds
// the lock.
TreeListCore::Item* TreeListCore::get(TlItem n) const {
    if (n == 0 || n >= items_.size()) return nullptr;
    return items_[n].get();
}

// The parent is called without the lock. Finding the lock not held means the
// pairing is broken somewhere; that is a programming fault, not a user's.
intptr_t TreeListCore::notify(TlNotify& nm, std::unique_lock<std::mutex>& lk) {
    if (!lk.owns_lock()) {
        std::fprintf(stderr, "TreeList: lock not held before notification %d\n", nm.code);
        assert(!"tree-list lock pairing broken");
        return 0;
    }
    // The handler is copied while the lock is held, so a handler that installs another one does
    // not destroy the one that is running.
    TlNotifyHandler h = handler_;
    if (!h) return 0;
    lk.unlock();
    // The handler may call back into the tree here and may write its answer into nm. After this
    // line an Item pointer taken earlier may be dangling.
    const intptr_t r = h(nm);
    lk.lock();
    return r;
}

// Capacities run 0, 64, 160, 304: from 64 comes 64 + 32 + 64 = 160. Only the table of pointers
// moves; the items stay where they are in memory.
bool TreeListCore::grow() {
    // Grows by half the capacity plus 64; index 0 stays unused.
    const size_t cap = items_.empty() ? 0 : items_.size() - 1;
    const size_t newCap = cap + cap / 2 + treeListFirstCapacity;
    items_.resize(newCap + 1);
    return true;
}

size_t TreeListCore::capacity() const {
    std::lock_guard lk(lock_);
    return items_.empty() ? 0 : items_.size() - 1;
}

size_t TreeListCore::count() const {
    std::lock_guard lk(lock_);
    return count_;
}

// Gives the first free number after the one given last, wrapping from the capacity back to 1, so
// an item added and deleted again does not normally pass its number to the next one. With capacity
// 64 and last number 64 the search starts at 1. The table must have been grown once before, since
// the capacity is read as size minus one; 0 means that no slot is free.
TlItem TreeListCore::newNumber() {
    const size_t cap = items_.size() - 1;
    TlItem n = lastGiven_;
    for (size_t i = 0; i < cap; ++i) {
        n = n >= cap ? 1 : n + 1;
        if (!items_[n]) return lastGiven_ = n;
    }
    return 0;
}

TlItem TreeListCore::firstChildOf(TlItem parent) const {
    if (parent == 0) return firstRoot_;
    const Item* p = get(parent);
    return p ? p->firstChild : 0;
}

TlItem TreeListCore::insertItem(const TlInsert& ins) {
    std::unique_lock lk(lock_);
    // A handler or compare function reached during a sort must not change the tree, so inserting
    // is refused while sorting_ is set.
    if (sorting_) return 0;
    TlItem parent = 0;
    intptr_t after = ins.after;
    if (after == tl::After || after == tl::Before) {
        // The item given as parent is the sibling to go beside.
        const Item* s = get(static_cast<TlItem>(ins.parent));
        if (!s) return 0;
        parent = s->parent;
    } else if (ins.parent != tl::Root && ins.parent != 0) {
        if (!get(static_cast<TlItem>(ins.parent))) return 0;
        parent = static_cast<TlItem>(ins.parent);
    }
    // The table has one slot more than its capacity, so it is full when count_ + 1 reaches its
    // size: with 65 slots that is at 64 items.
    if (count_ + 1 >= items_.size() && !grow()) return 0;
    const TlItem n = newNumber();
    if (n == 0) return 0;
    auto it = std::make_unique<Item>();
    it->lParam = ins.lParam;
    // A missing text, unlike an empty one, makes a callback cell whose text the parent supplies.
    if (ins.text) it->main.text = *ins.text;
    else it->main.callback = true;
    it->main.image = ins.image;
    it->selectedImage = ins.selectedImage;
    it->hasButton = ins.children == 1;
    uint32_t mask = ins.stateMask;
    // Selection, cut and expansion are taken only when asked for explicitly.
    it->main.state = ins.state & mask;
    // The unchecked box is given only when the caller passed no state mask; an explicit mask is
    // taken as it stands, even when it yields 0.
    if (mask == 0 && (style_ & tl::CheckBoxes) && !(exStyle_ & tl::ExToggleStateImages))
        it->main.state = 0x1000; // state image 1, unchecked
    it->user.assign(static_cast<size_t>(userDataSize_), 0);
    if (it->main.state & tl::Selected) ++selected_;
    // The item enters the table before it is linked, because a sorted insert asks for its text
    // through its number.
    items_[n] = std::move(it);
    ++count_;
    if (ins.after == tl::Before)
        link(n, parent, tl::Last, ins, lk, static_cast<TlItem>(ins.parent));
    else
        link(n, parent, ins.after == tl::After ? ins.parent : after, ins, lk);
    // The button is stored apart from the links, as a caller may ask for one on an item without
    // children, so gaining a child has to set it here.
    if (parent) get(parent)->hasButton = true;
    rebuildRows();
    return n;
}

// Links n under parent: before the sibling beforeItem when given, else at
// the special position or after the sibling numbered after.
void TreeListCore::link(TlItem n, TlItem parent, intptr_t after, const TlInsert& ins, std::unique_lock<std::mutex>& lk,
                        TlItem beforeItem) {
    Item* it = get(n);
    Item* p = get(parent);
    it->parent = parent;
    it->level = p ? p->level + 1 : 0;
    // References into the parent, or to the root fields, so that assigning them below updates the
    // right end of the chain. They hold while the lock is released in a sort, since sorting_ keeps
    // the parent from being deleted.
    TlItem& first = p ? p->firstChild : firstRoot_;
    TlItem& last = p ? p->lastChild : lastRoot_;
    TlItem before = 0; // sibling to go before; 0 = at the end
    if (beforeItem) {
        before = beforeItem;
    } else if (after == tl::First) {
        before = first;
    } else if (after == tl::Sort || after == tl::SortCallback) {
        // A binary search among the siblings, which must already be in this order. Inserting d
        // among a, c, e compares with c, then with e, and ends before e. On a tie the search goes
        // left, so the new item lands before its equals.
        std::vector<TlItem> sibs;
        for (TlItem s = first; s; s = get(s)->next)
            if (s != n) sibs.push_back(s);
        // Comparisons may call the parent; it may not change the tree meanwhile.
        sorting_ = true;
        const std::u16string mine = after == tl::Sort ? textLocked(n, 0, lk) : std::u16string();
        size_t lo = 0, hi = sibs.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            int c = 0;
            if (after == tl::Sort) {
                c = treeListCompareNoCase(mine, textLocked(sibs[mid], 0, lk));
            } else if (ins.compare) {
                const int64_t other = get(sibs[mid]) ? get(sibs[mid])->lParam : 0;
                lk.unlock();
                c = ins.compare(sibs[mid], n, other, ins.lParam);
                lk.lock();
                // The function got the sibling first and the new item second, so the sign is
                // turned to mean new against sibling, as in the text branch. Without a function c
                // stays 0 and the item goes first.
                c = -c;
            }
            if (c <= 0) hi = mid;
            else lo = mid + 1;
        }
        sorting_ = false;
        before = lo < sibs.size() ? sibs[lo] : 0;
    } else if (after >= tl::ChildIndexBase && after < -0x100000) {
        // The index counts from 0, so 0 puts the item before the first child; an index past the
        // last child leaves before at 0 and the item goes to the end.
        size_t idx = static_cast<size_t>(after - tl::ChildIndexBase) & 0xFFFFF;
        before = first;
        while (before && idx--) before = get(before)->next;
    } else if (after > 0) {
        // A sibling that is gone or sits under another parent puts the item at the end, so two
        // chains are never mixed.
        const Item* s = get(static_cast<TlItem>(after));
        before = s && s->parent == parent ? s->next : 0;
    }
    if (before) {
        Item* b = get(before);
        it->next = before;
        it->prev = b->prev;
        if (b->prev) get(b->prev)->next = n;
        else first = n;
        b->prev = n;
    } else {
        it->prev = last;
        it->next = 0;
        if (last) get(last)->next = n;
        else first = n;
        last = n;
    }
}

// Takes the item out of its sibling chain with its subtree still hanging on it. The slot, the
// count, the levels and the row list are left to the caller, which either frees the item or links
// it again.
void TreeListCore::unlink(TlItem n) {
    Item* it = get(n);
    Item* p = get(it->parent);
    TlItem& first = p ? p->firstChild : firstRoot_;
    TlItem& last = p ? p->lastChild : lastRoot_;
    if (it->prev) get(it->prev)->next = it->next;
    else first = it->next;
    if (it->next) get(it->next)->prev = it->prev;
    else last = it->prev;
    if (p && !p->firstChild) p->hasButton = false;
    it->prev = it->next = it->parent = 0;
}

// Gives a cell's text with the lock held on entry and on return, but released in between when the
// parent has to supply it. The answer is not stored, so each read asks again. A further column
// without a cell gives an empty text without asking. A callback can sit in a further column too,
// since a column inserted at the front pushes the old first cell there.
std::u16string TreeListCore::textLocked(TlItem n, int column, std::unique_lock<std::mutex>& lk) {
    Item* it = get(n);
    if (!it) return {};
    const Cell* c = &it->main;
    if (column > 0) {
        if (static_cast<size_t>(column) >= it->cells.size() + 1 || !it->cells[column - 1]) return {};
        c = it->cells[column - 1].get();
    }
    if (!c->callback) return c->text;
    TlNotify nm;
    nm.code = tl::GetDispInfo;
    nm.item = n;
    nm.column = column;
    nm.state = it->main.state;
    nm.lParam = it->lParam;
    notify(nm, lk);
    return nm.text;
}

// Deletes the item with its subtree from the leaves up, reporting each item while it is still
// linked and readable. A handler may itself delete items, so the last child is read afresh on each
// round.
void TreeListCore::deleteOne(TlItem n, std::unique_lock<std::mutex>& lk) {
    // Children first, last child first.
    for (;;) {
        Item* it = get(n);
        if (!it || !it->lastChild) break;
        deleteOne(it->lastChild, lk);
    }
    // A selected item is first reported as deselected; the parent may call
    // in meanwhile, so the item is looked up again after each report.
    auto melde = [&](int code) {
        Item* i = get(n);
        if (!i) return false;
        TlNotify nm;
        nm.code = code;
        nm.oldItem = n;
        nm.oldLParam = i->lParam;
        notify(nm, lk);
        return get(n) != nullptr;
    };
    if (get(n) && (get(n)->main.state & tl::Selected) && !melde(tl::SelChanged)) return;
    if (!melde(tl::DeleteItem)) return;
    Item* it = get(n);
    // The selection bit is tested here, after the reports, since a handler may have changed it and
    // selected_ must match the bits.
    if (it->main.state & tl::Selected) --selected_;
    unlink(n);
    // These fields must not keep the number, for a later item can be given the same one.
    if (caret_ == n) caret_ = caretColumn_ = 0;
    if (focusItem_ == n) focusItem_ = focusColumn_ = 0;
    if (lastChecked_ == n) lastChecked_ = 0;
    if (insertMark_ == n) insertMark_ = 0;
    items_[n].reset();
    --count_;
}

bool TreeListCore::deleteItem(intptr_t item) {
    std::unique_lock lk(lock_);
    if (sorting_) return false;
    // For Root, firstRoot_ is read anew each round, since a handler may delete or add roots. The
    // rows are rebuilt once, after the last item.
    if (item == tl::Root) {
        while (firstRoot_) deleteOne(firstRoot_, lk);
    } else {
        if (!get(static_cast<TlItem>(item))) return false;
        deleteOne(static_cast<TlItem>(item), lk);
    }
    rebuildRows();
    return true;
}

// The item's own cell for column 0; another column's cell, made on first
// use with the item's bold and focus bits.
TreeListCore::Cell& TreeListCore::cellOf(Item& it, int column) {
    if (column <= 0) return it.main;
    // The subtraction needs at least one column, which callers ensure by admitting a column above
    // 0 only when it is less than the column count. The list can be shorter than that, as columns
    // may have been added since.
    if (it.cells.size() < columns_.size() - 1) it.cells.resize(columns_.size() - 1);
    auto& cell = it.cells[static_cast<size_t>(column) - 1];
    if (!cell) {
        cell = std::make_unique<Cell>();
        cell->state = it.main.state & 0x11;
    }
    return *cell;
}

// Column 0 can be written even when no column exists, as its cell is in the item. Storing a text
// ends the callback, so the parent is no longer asked for this cell.
bool TreeListCore::setText(TlItem item, int column, const std::u16string& text) {
    std::lock_guard lk(lock_);
    Item* it = get(item);
    if (!it || column < 0 || (column > 0 && column >= static_cast<int>(columns_.size()))) return false;
    Cell* c = &cellOf(*it, column);
    c->text = text;
    c->callback = false;
    return true;
}

// No value means no such item or column; a cell without content gives an empty text. The lock is a
// unique_lock because a callback text has to release it.
std::optional<std::u16string> TreeListCore::text(TlItem item, int column) {
    std::unique_lock lk(lock_);
    if (!get(item) || column < 0 || (column > 0 && column >= static_cast<int>(columns_.size()))) return std::nullopt;
    return textLocked(item, column, lk);
}

std::optional<int64_t> TreeListCore::lParam(TlItem item) const {
    std::lock_guard lk(lock_);
    const Item* it = get(item);
    if (!it) return std::nullopt;
    return it->lParam;
}

uint32_t TreeListCore::state(TlItem item) const {
    std::lock_guard lk(lock_);
    const Item* it = get(item);
    return it ? it->main.state : 0;
}

// Changes only the bits in mask and keeps selected_, the single check and the row list in step. It
// sends no notification and does not deselect other items.
bool TreeListCore::setState(TlItem item, uint32_t state, uint32_t mask) {
    std::lock_guard lk(lock_);
    Item* it = get(item);
    if (!it) return false;
    const uint32_t old = it->main.state;
    it->main.state = (old & ~mask) | (state & mask);
    if ((old ^ it->main.state) & tl::Selected) {
        if (it->main.state & tl::Selected) ++selected_;
        else --selected_;
    }
    // Single check: checking one item unchecks the one checked before.
    const uint32_t checkedImage = (exStyle_ & tl::ExToggleStateImages) ? 0x1000 : 0x2000;
    if ((mask & tl::StateImageMask) && (it->main.state & tl::StateImageMask) == checkedImage &&
        (exStyle_ & tl::ExSingleCheck)) {
        if (lastChecked_ && lastChecked_ != item) {
            if (Item* o = get(lastChecked_))
                o->main.state = (o->main.state & ~tl::StateImageMask) | (checkedImage - 0x1000);
        }
        lastChecked_ = item;
    }
    // Rows depend on the expansion bit, and on the hidden bit only under ExHideFlagged. A rebuild
    // goes through the whole table, so it is spared for other bits.
    if (((old ^ it->main.state) & tl::Expanded) ||
        (((old ^ it->main.state) & tl::Hidden) && (exStyle_ & tl::ExHideFlagged)))
        rebuildRows();
    return true;
}

bool TreeListCore::setLParam(TlItem item, int64_t value) {
    std::lock_guard lk(lock_);
    Item* it = get(item);
    if (!it) return false;
    it->lParam = value;
    return true;
}

int TreeListCore::image(TlItem item, int column) const {
    std::lock_guard lk(lock_);
    const Item* it = get(item);
    if (!it) return tl::NoImage;
    if (column == 0) return it->main.image;
    // For a negative column this wraps to a huge value, but column > 0 is tested before c is used.
    const size_t c = static_cast<size_t>(column) - 1;
    return column > 0 && c < it->cells.size() && it->cells[c] ? it->cells[c]->image : tl::NoImage;
}

int TreeListCore::selectedImage(TlItem item) const {
    std::lock_guard lk(lock_);
    const Item* it = get(item);
    return it ? it->selectedImage : tl::NoImage;
}

bool TreeListCore::setImage(TlItem item, int column, int image) {
    std::lock_guard lk(lock_);
    Item* it = get(item);
    // Column 0 is accepted even when there are no columns, hence the lower bound of 1.
    if (!it || column < 0 || column >= std::max<int>(1, static_cast<int>(columns_.size()))) return false;
    cellOf(*it, column).image = image;
    return true;
}

bool TreeListCore::setSelectedImage(TlItem item, int image) {
    std::lock_guard lk(lock_);
    Item* it = get(item);
    if (!it) return false;
    it->selectedImage = image;
    return true;
}

bool TreeListCore::hasCell(TlItem item, int column) const {
    std::lock_guard lk(lock_);
    const Item* it = get(item);
    if (!it || column < 0) return false;
    const size_t c = static_cast<size_t>(column);
    return column == 0 || (c - 1 < it->cells.size() && it->cells[c - 1]);
}

uint32_t TreeListCore::cellState(TlItem item, int column) const {
    std::lock_guard lk(lock_);
    const Item* it = get(item);
    if (!it) return 0;
    if (column == 0) return it->main.state;
    const size_t c = static_cast<size_t>(column) - 1;
    const uint32_t eigen = column > 0 && c < it->cells.size() && it->cells[c] ? it->cells[c]->state : 0;
    // Selection and expanding belong to the item, every other bit to the cell.
    return (it->main.state & 0xE2) | (eigen & ~0xE2u);
}

// Column 0 goes to setState before the lock is taken, since that takes it itself. For other
// columns the bits that belong to the item are cut from the mask, so selecting a single cell this
// way changes nothing.
bool TreeListCore::setCellState(TlItem item, int column, uint32_t state, uint32_t mask) {
    if (column == 0) return setState(item, state, mask);
    std::lock_guard lk(lock_);
    Item* it = get(item);
    if (!it || column < 0 || column >= static_cast<int>(columns_.size())) return false;
    Cell& cell = cellOf(*it, column);
    mask &= ~0xE2u;
    cell.state = (cell.state & ~mask) | (state & mask);
    return true;
}

int TreeListCore::level(TlItem item) const {
    std::lock_guard lk(lock_);
    const Item* it = get(item);
    return it ? it->level : -1;
}

// A cell's own text or background colour; column 255 for every column.
bool TreeListCore::setCellColour(TlItem item, int column, std::optional<uint32_t> colour, bool back) {
    std::lock_guard lk(lock_);
    Item* it = get(item);
    if (!it) return false;
    const int ncol = std::max<int>(1, static_cast<int>(columns_.size()));
    if (column != 255 && (column < 0 || column >= ncol)) return false;
    // With 255 this makes a cell in each column that lacks one. An empty colour takes the cell's
    // own colour away.
    for (int c = 0; c < ncol; ++c) {
        if (column != 255 && c != column) continue;
        Cell& cell = cellOf(*it, c);
        (back ? cell.backColour : cell.textColour) = colour;
    }
    return true;
}

// An empty answer covers a missing item, a missing cell and a cell without a colour of its own
// alike. Reading makes no cell.
std::optional<uint32_t> TreeListCore::cellColour(TlItem item, int column, bool back) const {
    std::lock_guard lk(lock_);
    const Item* it = get(item);
    if (!it) return std::nullopt;
    const Cell* cell = nullptr;
    if (column == 0) cell = &it->main;
    else if (column > 0 && static_cast<size_t>(column) <= it->cells.size()) cell = it->cells[column - 1].get();
    if (!cell) return std::nullopt;
    return back ? cell->backColour : cell->textColour;
}

bool TreeListCore::setTextColor(TlItem item, int column, std::optional<uint32_t> colour) {
    return setCellColour(item, column, colour, false);
}

std::optional<uint32_t> TreeListCore::textColor(TlItem item, int column) const {
    return cellColour(item, column, false);
}

bool TreeListCore::setBackColor(TlItem item, int column, std::optional<uint32_t> colour) {
    return setCellColour(item, column, colour, true);
}

std::optional<uint32_t> TreeListCore::backColor(TlItem item, int column) const {
    return cellColour(item, column, true);
}

// The size can change only while the tree is empty, since each item's buffer is made at insertion.
// The answer is the size in force: with items present, asking for 32 where 16 is set gives 16. A
// size outside 0 to 0x1000000 gives -1.
int TreeListCore::setUserDataSize(int64_t bytes) {
    std::lock_guard lk(lock_);
    if (bytes < 0 || bytes > 0x1000000) return -1;
    if (count_ == 0) userDataSize_ = bytes;
    return static_cast<int>(userDataSize_);
}

int64_t TreeListCore::userDataSize() const {
    std::lock_guard lk(lock_);
    return userDataSize_;
}

// Hands out the item's own buffer, not a copy, and the lock is released on return. The pointer
// ends with the item.
std::vector<unsigned char>* TreeListCore::userData(TlItem item) {
    std::lock_guard lk(lock_);
    Item* it = get(item);
    return it ? &it->user : nullptr;
}

// Next item in tree order, on show or not: the first child, else the next sibling, else that of
// the nearest ancestor that has one. The climb ends at stop, so a walk below stop stays in its
// subtree; with 0 it runs to the end of the tree.
TlItem TreeListCore::preorderNext(TlItem n, TlItem stop) const {
    const Item* it = get(n);
    if (!it) return 0;
    if (it->firstChild) return it->firstChild;
    while (n && n != stop) {
        it = get(n);
        if (it->next) return it->next;
        n = it->parent;
    }
    return 0;
}

// Root or 0 stands for the level above the top items, which has children but neither siblings nor
// a parent. The answer is 0 when there is nothing in the wanted direction.
TlItem TreeListCore::nextItem(intptr_t item, uint32_t code) const {
    std::lock_guard lk(lock_);
    const bool root = item == tl::Root || item == 0;
    const TlItem n = root ? 0 : static_cast<TlItem>(item);
    const Item* it = get(n);
    if (!root && !it) return 0;
    // The top byte names the kind of step and the low 24 bits how many. ChildNumber with 2 gives
    // the third child, SiblingSteps with 2 goes two siblings on, and running past the end gives 0.
    if ((code & 0xFF000000u) == tl::ChildNumber || (code & 0xFF000000u) == tl::SiblingSteps) {
        uint32_t steps = code & 0xFFFFFF;
        TlItem s = (code & 0xFF000000u) == tl::ChildNumber ? firstChildOf(n) : n;
        while (s && steps--) s = get(s)->next;
        return s;
    }
    switch (code) {
    case tl::NextRoot: return firstRoot_;
    case tl::Next: return it ? it->next : 0;
    case tl::Previous: return it ? it->prev : 0;
    case tl::Parent: return it ? it->parent : 0;
    case tl::Child: return firstChildOf(n);
    case tl::LastChild: return root ? lastRoot_ : it->lastChild;
    case tl::FirstVisible: return rows_.empty() ? 0 : rows_.front();
    case tl::LastVisible: return rows_.empty() ? 0 : rows_.back();
    // row counts from 1, so rows_[row] is the row after and rows_[row - 2] the one before. For row
    // 2 of 4 these are indexes 2 and 0, the third and the first row. An item with row 0 has no
    // neighbours here.
    case tl::NextVisible: return it && it->row && it->row < rows_.size() ? rows_[it->row] : 0;
    case tl::PreviousVisible: return it && it->row > 1 ? rows_[it->row - 2] : 0;
    case tl::Caret: return caret_;
    case tl::CaretColumn: return static_cast<TlItem>(caretColumn_);
    case tl::FocusItem: return focusItem_ ? focusItem_ : caret_;
    case tl::FocusColumn: return static_cast<TlItem>(focusItem_ ? focusColumn_ : caretColumn_);
    case tl::NextPreOrder: return root ? firstRoot_ : preorderNext(n, 0);
    case tl::NextSelected: {
        // When the one selected item is also the caret, the walk through the tree can be spared.
        if (root && selected_ == 1 && caret_ && (get(caret_)->main.state & tl::Selected)) return caret_;
        for (TlItem s = root ? firstRoot_ : preorderNext(n, 0); s; s = preorderNext(s, 0))
            if (get(s)->main.state & tl::Selected) return s;
        return 0;
    }
    default: return 0;
    }
}

// Tests the start and then what follows it: its later siblings, and with FindSubtree also what
// lies below them, in tree order. Tests not asked for count as passed, so without flags the first
// item looked at is the answer. The text comes last because reading it may call the parent.
TlItem TreeListCore::find(const TlFind& f) {
    std::unique_lock lk(lock_);
    TlItem s = f.start;
    if (f.flags & tl::FindFromChild) s = firstChildOf(s);
    else if (s == 0) s = firstRoot_;
    else if (f.flags & tl::FindFromNext) s = get(s) ? get(s)->next : 0;
    if (s && !get(s)) return 0;
    const int baseLevel = s ? get(s)->level : 0;
    while (s) {
        const Item* it = get(s);
        if (!it) return 0;
        bool ok = true;
        if (f.flags & tl::FindParam) ok = ok && it->lParam == f.lParam;
        if (f.flags & tl::FindState) ok = ok && (it->main.state & f.stateMask) == (f.state & f.stateMask);
        if (ok && (f.flags & tl::FindText)) {
            const std::u16string t = textLocked(s, f.column, lk);
            ok = (f.flags & tl::FindNoCase) ? treeListCompareNoCase(t, f.text) == 0 : t == f.text;
        }
        if (ok) return s;
        // Fetched again, since a handler may have deleted the item while it was asked for the
        // text.
        it = get(s);
        if (!it) return 0;
        if (f.flags & tl::FindSubtree) {
            // maxLevel counts from the start's level: with 1 the children are tested but not their
            // children. FindVisibleOnly enters only open items that have a row.
            const bool descend = it->firstChild && it->level - baseLevel < f.maxLevel &&
                                 (!(f.flags & tl::FindVisibleOnly) || ((it->main.state & tl::Expanded) && it->row));
            if (descend) {
                s = it->firstChild;
                continue;
            }
            // Up until a following sibling, not above the start's level.
            TlItem u = s;
            s = 0;
            while (u) {
                const Item* ui = get(u);
                if (ui->next) {
                    s = ui->next;
                    break;
                }
                if (ui->level <= baseLevel) break;
                u = ui->parent;
            }
        } else {
            s = it->next;
        }
    }
    return 0;
}

// Writes rows_ and each item's row anew from the links and the state bits. The last sibling is
// pushed first, so the first one comes off the stack first. With A open over a1 and a2, followed
// by a closed B, the rows are A, a1, a2, B and B has row 4. It calls no handler, so the lock stays
// held throughout.
void TreeListCore::rebuildRows() {
    rows_.clear();
    for (auto& it : items_)
        if (it) it->row = 0;
    // Walk expanded paths only.
    std::vector<TlItem> stack;
    for (TlItem r = lastRoot_; r; r = get(r)->prev) stack.push_back(r);
    // Under ExHideFlagged an item with the hidden bit has no row, nor has
    // anything below it.
    const bool skjul = exStyle_ & tl::ExHideFlagged;
    while (!stack.empty()) {
        const TlItem n = stack.back();
        stack.pop_back();
        Item* it = get(n);
        if (skjul && (it->main.state & tl::Hidden))
            continue;
        rows_.push_back(n);
        it->row = rows_.size();
        if (it->main.state & tl::Expanded)
            for (TlItem c = it->lastChild; c; c = get(c)->prev) stack.push_back(c);
    }
}

std::vector<TlItem> TreeListCore::visibleRows() const {
    std::lock_guard lk(lock_);
    return rows_;
}

// Sends ItemExpanding, which a non-zero answer vetoes, changes the bit and then sends
// ItemExpanded. An item already in the wanted state succeeds without either. A code that is
// neither Expand nor Collapse toggles. The item need not have children yet, so a handler can add
// them during the first notification.
bool TreeListCore::expand(intptr_t item, uint32_t code) {
    std::unique_lock lk(lock_);
    const TlItem n = static_cast<TlItem>(item);
    Item* it = get(n);
    if (!it) return false;
    const bool isOpen = it->main.state & tl::Expanded;
    const bool open = code == tl::Expand ? true : code == tl::Collapse ? false : !isOpen;
    if (open == isOpen) return true;
    TlNotify nm;
    nm.code = tl::ItemExpanding;
    nm.item = n;
    nm.action = open ? tl::Expand : tl::Collapse;
    nm.lParam = it->lParam;
    if (notify(nm, lk) != 0) return false;
    it = get(n);
    if (!it) return false;
    it->main.state = open ? (it->main.state | tl::Expanded) : (it->main.state & ~tl::Expanded);
    rebuildRows();
    nm.code = tl::ItemExpanded;
    notify(nm, lk);
    return true;
}

// The depth is stored in each item, so moving one means renumbering its whole subtree.
void TreeListCore::setLevels(TlItem n, int level) {
    Item* it = get(n);
    it->level = level;
    for (TlItem c = it->firstChild; c; c = get(c)->next) setLevels(c, level + 1);
}

// Moves an item with its subtree; its number and cells stay and nobody is notified. where 0 is
// before target, 1 after it, 2 its first child and any other value its last child.
bool TreeListCore::moveItem(TlItem item, TlItem target, int where) {
    std::unique_lock lk(lock_);
    if (sorting_ || !get(item) || !get(target) || item == target) return false;
    // Not into its own subtree.
    for (TlItem a = target; a; a = get(a)->parent)
        if (a == item) return false;
    // The checks have to come before this step: linking an item below itself would make a ring cut
    // off from the roots.
    unlink(item);
    TlInsert none;
    const Item* t = get(target);
    switch (where) {
    case 0: link(item, t->parent, tl::Last, none, lk, target); break; // before
    case 1: link(item, t->parent, target, none, lk); break;                        // after
    case 2: link(item, target, tl::First, none, lk); break;
    default: link(item, target, tl::Last, none, lk); break;
    }
    if (Item* p = get(get(item)->parent)) p->hasButton = true;
    // link sets only the level of the item itself, so its descendants are brought in line here.
    setLevels(item, get(item)->parent ? get(get(item)->parent)->level + 1 : 0);
    rebuildRows();
    return true;
}

// Moves the caret alone: unlike in selectItem, the selection bits stay and no notification goes
// out.
bool TreeListCore::setCaret(TlItem item) {
    std::lock_guard lk(lock_);
    if (item && !get(item)) return false;
    caret_ = item;
    return true;
}

// Works on the row list, so both ends must be on show; they may come in either order. Without add
// the old selection is cleared over the whole table, inside closed branches too. b becomes the
// caret.
bool TreeListCore::selectRange(TlItem a, TlItem b, bool add) {
    std::unique_lock lk(lock_);
    const auto pa = std::find(rows_.begin(), rows_.end(), a);
    const auto pb = std::find(rows_.begin(), rows_.end(), b);
    if (pa == rows_.end() || pb == rows_.end()) return false;
    const auto lo = std::min(pa, pb), hi = std::max(pa, pb);
    if (!add)
        for (auto& it : items_)
            if (it) it->main.state &= ~tl::Selected;
    for (auto r = lo; r <= hi; ++r)
        if (Item* it = get(*r)) it->main.state |= tl::Selected;
    // Counted afresh, since with add the range may cover items that were selected before.
    selected_ = 0;
    for (auto& it : items_)
        if (it && (it->main.state & tl::Selected)) ++selected_;
    caret_ = b;
    TlNotify nm;
    nm.code = tl::SelChanged;
    nm.item = b;
    notify(nm, lk);
    return true;
}

std::vector<TlItem> TreeListCore::selectedItems() const {
    std::lock_guard lk(lock_);
    std::vector<TlItem> v;
    // In tree order: the visible rows first, then any hidden selected item.
    for (TlItem r : rows_)
        if (Item* it = get(r); it && (it->main.state & tl::Selected)) v.push_back(r);
    // Selected items in closed branches have no row. They follow in order of number, and the
    // search in v keeps those already listed from coming twice.
    for (size_t n = 1; n < items_.size(); ++n)
        if (items_[n] && (items_[n]->main.state & tl::Selected) &&
            std::find(v.begin(), v.end(), static_cast<TlItem>(n)) == v.end())
            v.push_back(static_cast<TlItem>(n));
    return v;
}

// Selects (or deselects) the item, its following siblings and, with
// descendants, everything under them; the caret item is left as it is.
int TreeListCore::selectSubtree(intptr_t item, bool descendants, bool deselect) {
    std::lock_guard lk(lock_);
    if (!(exStyle_ & tl::ExMultiSelect)) return 0;
    TlItem start = item == tl::Root ? firstRoot_ : static_cast<TlItem>(item);
    if (item != tl::Root && !get(start)) return 0;
    const uint32_t want = deselect ? 0 : tl::Selected;
    // Flips the bit only where it differs from the wanted one, so selected_ moves by one for each
    // real change.
    const auto visit = [&](TlItem n) {
        Item* it = get(n);
        if (n == caret_ || (it->main.state & tl::Selected) == want) return;
        it->main.state ^= tl::Selected;
        if (want) ++selected_;
        else --selected_;
    };
    for (TlItem s = start; s; s = get(s)->next) {
        visit(s);
        if (!descendants) continue;
        // With s as the stop the walk keeps to this sibling's subtree; the outer loop goes on to
        // the next sibling.
        for (TlItem d = firstChildOf(s); d; d = preorderNext(d, s)) visit(d);
    }
    return 1;
}

bool TreeListCore::setColumnValueImage(int column, int base) {
    std::lock_guard lk(lock_);
    if (column < 0 || column >= static_cast<int>(columns_.size()) || columns_[column].c.editMode == 0) return false;
    columns_[column].c.valueImageBase = base;
    return true;
}

// Copies only the fields named in what. When both a weight and a width are named, the weight wins
// and the width is ignored.
bool TreeListCore::setColumn(int column, const TlColumn& values, uint32_t what) {
    std::lock_guard lk(lock_);
    if (column < 0 || column >= static_cast<int>(columns_.size())) return false;
    TlColumn& c = columns_[column].c;
    if (what & tl::ColAlign) c.align = values.align;
    if (what & tl::ColHeading) c.heading = values.heading;
    if (what & tl::ColMinWidth) c.minWidth = values.minWidth;
    if (what & tl::ColWeight) {
        c.weight = std::clamp(values.weight, 1, 255);
    } else if (what & tl::ColWidth) {
        // A fixed width leaves the automatic columns; the free width goes to them.
        const int old = c.width;
        const bool wasAuto = c.weight != 0 && !c.fixedWidth;
        // The weight goes first, so that the sum below leaves this column out and the distribution
        // passes it by. A column that was not automatic and shrinks from 120 to 100 gives 20 to
        // the automatic ones.
        c.weight = 0;
        c.width = std::max(values.width, c.minWidth);
        if (!wasAuto && old != c.width) {
            int total = 0;
            for (const Col& k : columns_)
                if (k.c.weight && !k.c.fixedWidth) total += k.c.width;
            distributeWidth(old - c.width, total, total + old - c.width);
        }
    }
    // Locks at the present width, not at the value passed in; a column of width 0 locks at 100.
    if (what & tl::ColLock) c.fixedWidth = values.fixedWidth ? (c.width ? c.width : 100) : 0;
    return true;
}

// In the toggle style each odd state image counts as checked; otherwise only image 2 does.
bool TreeListCore::isChecked(TlItem item) const {
    std::lock_guard lk(lock_);
    Item* it = get(item);
    if (!it) return false;
    const uint32_t img = (it->main.state & tl::StateImageMask) >> 12;
    return (exStyle_ & tl::ExToggleStateImages) ? (img & 1) != 0 : img == 2;
}

bool TreeListCore::toggleCheck(TlItem item) {
    std::unique_lock lk(lock_);
    Item* it = get(item);
    if (!it) return false;
    const uint32_t img = (it->main.state & tl::StateImageMask) >> 12;
    uint32_t neu;
    if (exStyle_ & tl::ExToggleStateImages) {
        // Flips the lowest bit only, so images work in pairs: 0 and 1, 2 and 3.
        neu = img ^ 1;
    } else {
        if ((exStyle_ & tl::ExSingleCheck) && img == 2) return true; // the checked one stays
        // Image 1 goes to 2 and image 2 to 1; an item without a state image gets the unchecked one
        // first.
        neu = (img == 2 || img == 0) ? 1 : 2;
    }
    const bool checking = (exStyle_ & tl::ExToggleStateImages) ? (neu & 1) : neu == 2;
    if (checking && (exStyle_ & tl::ExSingleCheck) && lastChecked_ && lastChecked_ != item)
        if (Item* o = get(lastChecked_)) {
            const uint32_t oimg = (o->main.state & tl::StateImageMask) >> 12;
            // The item that loses its mark keeps its image pair in the toggle style, where 3
            // becomes 2. In the plain style it gets image 1.
            const uint32_t off = (exStyle_ & tl::ExToggleStateImages) ? (oimg & ~1u) : 1u;
            o->main.state = (o->main.state & ~tl::StateImageMask) | (off << 12);
        }
    it->main.state = (it->main.state & ~tl::StateImageMask) | (neu << 12);
    lastChecked_ = item;
    TlNotify nm;
    nm.code = tl::CheckChanged;
    nm.item = item;
    nm.state = it->main.state;
    nm.lParam = it->lParam;
    notify(nm, lk);
    return true;
}

// Asks by SelChanging, where a non-zero answer stops the change, then makes the item the whole
// selection and the caret, and reports SelChanged. Item 0 clears the selection. The lock is free
// during the reports, so the item is looked up again after the first.
bool TreeListCore::selectItem(TlItem item, int column) {
    std::unique_lock lk(lock_);
    if (item && !get(item)) return false;
    if (column < 0 || (column && column >= static_cast<int>(columns_.size()))) return false;
    if (!(exStyle_ & tl::ExCellSelect) || !item) column = 0;
    const TlItem old = caret_;
    TlNotify nm;
    nm.code = tl::SelChanging;
    nm.item = item;
    nm.oldItem = old;
    nm.column = column;
    if (notify(nm, lk) != 0) return false;
    if (item && !get(item)) return false; // deleted by the parent meanwhile
    for (auto& it : items_)
        if (it) it->main.state &= ~tl::Selected;
    selected_ = 0;
    caret_ = 0;
    caretColumn_ = 0;
    if (Item* it = get(item)) {
        it->main.state |= tl::Selected;
        selected_ = 1;
        caret_ = item;
        caretColumn_ = column;
    }
    nm.code = tl::SelChanged;
    notify(nm, lk);
    if (style_ & tl::SingleExpand) {
        TlNotify se;
        se.code = tl::SingleExpandNotify;
        se.item = item;
        se.oldItem = old;
        const intptr_t answer = notify(se, lk);
        // singleExpand goes through calls that take the lock themselves, so holding it here would
        // deadlock.
        lk.unlock();
        singleExpand(old, item, answer);
    }
    return true;
}

// From the old and the new selection up to the ancestor they share, the
// deeper side first: the old side's open items are closed, the new side's
// closed items with children opened, the new item included.
void TreeListCore::singleExpand(TlItem old, TlItem item, intptr_t answer) {
    const auto open = [this](TlItem n) {
        std::lock_guard lk(lock_);
        const Item* it = get(n);
        return it && (it->main.state & tl::Expanded);
    };
    const auto hasChildren = [this](TlItem n) {
        std::lock_guard lk(lock_);
        const Item* it = get(n);
        return it && (it->firstChild || it->hasButton);
    };
    TlItem a = old, b = item;
    // Example: old x is at level 2 under P under R, and new y at level 1 under R. First x and P
    // are closed, then y is opened, and both sides meet at R, which is left alone.
    while ((a || b) && a != b) {
        const int la = a ? level(a) : -1, lb = b ? level(b) : -1;
        if (a && (la < 0 || la >= lb)) {
            if (!(answer & tl::SkipOld) && open(a)) expand(a, tl::Collapse);
            // A level of -1 means that a handler has deleted the item, so this side ends here.
            a = la < 0 ? 0 : nextItem(a, tl::Parent);
        } else {
            if (!(answer & tl::SkipNew) && !open(b) && hasChildren(b)) expand(b, tl::Expand);
            b = lb < 0 ? 0 : nextItem(b, tl::Parent);
        }
    }
}

// The mark is a real item: it is counted, and it comes and goes by the ordinary insert and delete.
// The old mark is removed first, so there is one at most; naming the old mark itself as at
// therefore gives 0.
TlItem TreeListCore::setInsertMark(TlItem at, bool before, uint32_t colour) {
    removeInsertMark();
    TlInsert ins;
    ins.parent = at;
    ins.after = before ? tl::Before : tl::After;
    // An empty text rather than a missing one, so the parent is not asked for the mark's text.
    ins.text = std::u16string();
    const TlItem n = insertItem(ins);
    if (!n) return 0;
    setBackColor(n, 255, colour);
    std::lock_guard lk(lock_);
    insertMark_ = n;
    return n;
}

// The number is read in a block of its own, because deleteItem takes the lock again. Deleting the
// item also resets insertMark_.
bool TreeListCore::removeInsertMark() {
    TlItem n = 0;
    {
        std::lock_guard lk(lock_);
        n = insertMark_;
    }
    return n && deleteItem(n);
}

TlItem TreeListCore::insertMark() const {
    std::lock_guard lk(lock_);
    return insertMark_;
}

int TreeListCore::caretColumn() const {
    std::lock_guard lk(lock_);
    return caretColumn_;
}

// -1 keeps the present item or column, and the caret stands in when no focus cell is set. Item 0
// drops the separate focus, so the caret serves again. Without ExCellSelect the column is forced
// to 0.
int TreeListCore::setFocusCell(intptr_t item, int column) {
    std::unique_lock lk(lock_);
    const TlItem n = item == -1 ? (focusItem_ ? focusItem_ : caret_) : static_cast<TlItem>(item);
    if (column == -1) column = focusItem_ ? focusColumn_ : caretColumn_;
    if (!(exStyle_ & tl::ExCellSelect)) column = 0;
    if (n == 0) {
        focusItem_ = focusColumn_ = 0;
        return 1;
    }
    if (!get(n) || column < 0 || (column && column >= static_cast<int>(columns_.size()))) return 0;
    if (n == focusItem_ && column == focusColumn_) return 1;
    // With single selection the focus goes where the selection goes, so selectItem does the work,
    // and it needs the lock free.
    if (!(exStyle_ & tl::ExMultiSelect)) {
        lk.unlock();
        selectItem(n, column);
        return 1;
    }
    focusItem_ = n;
    focusColumn_ = column;
    // The caret follows the focus only onto a selected item.
    if (get(n)->main.state & tl::Selected) {
        caret_ = n;
        caretColumn_ = column;
    }
    return 1;
}

TlItem TreeListCore::focusItem() const {
    std::lock_guard lk(lock_);
    return focusItem_ ? focusItem_ : caret_;
}

int TreeListCore::focusColumn() const {
    std::lock_guard lk(lock_);
    return focusItem_ ? focusColumn_ : caretColumn_;
}

size_t TreeListCore::selectedCount() const {
    std::lock_guard lk(lock_);
    return selected_;
}

TlItem TreeListCore::caret() const {
    std::lock_guard lk(lock_);
    return caret_;
}

// Sorts the children of one item, or the roots for Root; an empty compare means by text without
// regard to case. Relinking leaves the row list in the old order, so it is rebuilt once at the
// end.
bool TreeListCore::sortChildren(intptr_t parent, bool recurse, TlCompare compare) {
    std::unique_lock lk(lock_);
    if (sorting_) return false;
    const TlItem p = parent == tl::Root ? 0 : static_cast<TlItem>(parent);
    if (p && !get(p)) return false;
    const bool ok = sortOne(p, recurse, compare, lk);
    rebuildRows();
    return ok;
}

bool TreeListCore::sortOne(TlItem parent, bool recurse, const TlCompare& compare, std::unique_lock<std::mutex>& lk) {
    std::vector<TlItem> kids;
    for (TlItem c = firstChildOf(parent); c; c = get(c)->next) kids.push_back(c);
    if (kids.empty()) return true;
    // Lower levels are sorted before this one. A lone child has nothing to be sorted against, so
    // the sort goes on below it even without recurse.
    if (recurse || kids.size() == 1)
        for (TlItem c : kids)
            if (get(c) && get(c)->firstChild) sortOne(c, recurse, compare, lk);
    if (kids.size() < 2) return true;
    // Sort a snapshot of texts and values; the comparisons run without the
    // lock, and the parent may not insert, delete or move meanwhile.
    struct Key {
        TlItem n;
        std::u16string text;
        int64_t lParam;
    };
    std::vector<Key> keys;
    keys.reserve(kids.size());
    sorting_ = true;
    // Texts are fetched once here, so the parent is asked for a callback text once per item and
    // not in each comparison. A compare function gets numbers and values instead, so no text is
    // read for it.
    for (TlItem c : kids) keys.push_back({c, compare ? std::u16string() : textLocked(c, 0, lk), get(c) ? get(c)->lParam : 0});
    lk.unlock();
    // A stable sort, so children with equal keys keep their present order.
    std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        return compare ? compare(a.n, b.n, a.lParam, b.lParam) < 0 : treeListCompareNoCase(a.text, b.text) < 0;
    });
    lk.lock();
    sorting_ = false;
    // Relink the children still present under this parent, in sorted order.
    std::vector<TlItem> order;
    for (const Key& k : keys) {
        const Item* it = get(k.n);
        if (it && it->parent == parent) order.push_back(k.n);
    }
    // The chain is emptied first and then built by appending, so it ends in the order of the list.
    for (TlItem c : order) unlink(c);
    for (TlItem c : order) {
        TlInsert none;
        link(c, parent, tl::Last, none, lk);
    }
    return true;
}

// Answers with the position used, after clamping it to the columns present, or -1 when the limit
// is reached. A negative width asks for an automatic column with that weight, at most 255: -2
// gives weight 2.
int TreeListCore::insertColumn(int position, const std::u16string& heading, int align, int width, int minWidth) {
    std::unique_lock lk(lock_);
    if (columns_.size() >= tl::MaxColumns) return -1;
    position = std::clamp(position, 0, static_cast<int>(columns_.size()));
    Col col;
    col.c.heading = heading;
    col.c.align = align;
    col.c.minWidth = minWidth == 0x8000 ? 0 : minWidth;
    int autoTotal = 0, weights = 0;
    for (const Col& c : columns_)
        if (c.c.weight && !c.c.fixedWidth) {
            autoTotal += c.c.width;
            weights += c.c.weight;
        }
    if (width < 0) {
        col.c.weight = std::min(255, -width);
        if (weights > 0) {
            // Takes weight / (weight + others) of the automatic columns' width from them.
            const int share = autoTotal * col.c.weight / (col.c.weight + weights);
            col.c.width = share;
            distributeWidth(-share, autoTotal, autoTotal - share);
        } else {
            int used = 0;
            for (const Col& c : columns_) used += c.c.width;
            // The first automatic column takes what the others leave of the client width, though
            // not less than its minimum: 500 with 320 used gives 180.
            col.c.width = std::max(col.c.minWidth, clientWidth_ - used);
        }
    } else {
        col.c.width = width;
    }
    columns_.insert(columns_.begin() + position, std::move(col));
    // Cells move with their columns; column 0 lives in the item.
    for (auto& it : items_) {
        if (!it) continue;
        // The new column is already in columns_, so a size above 1 means that there was a first
        // column before. For the very first column nothing moves, and what the items hold in their
        // own cell becomes its content.
        if (position == 0 && columns_.size() > 1) {
            // The old first column becomes a cell.
            auto cell = std::make_unique<Cell>(it->main);
            it->cells.insert(it->cells.begin(), std::move(cell));
            it->main.text.clear();
            it->main.callback = false;
        } else if (position > 0 && static_cast<size_t>(position - 1) <= it->cells.size()) {
            // A null entry keeps later cells under their own columns. A list that ends before this
            // place has nothing to shift.
            it->cells.insert(it->cells.begin() + (position - 1), nullptr);
        }
    }
    if (exStyle_ & tl::ExColumnNotify) {
        TlNotify nm;
        nm.code = tl::ColumnChanged;
        nm.column = position;
        nm.width = columns_[position].c.width;
        notify(nm, lk);
    }
    return position;
}

bool TreeListCore::deleteColumn(int column) {
    std::lock_guard lk(lock_);
    if (column < 0 || column >= static_cast<int>(columns_.size())) return false;
    // Read before the erase, since the automatic columns that remain share this width afterwards.
    const int freed = columns_[column].c.width;
    columns_.erase(columns_.begin() + column);
    for (auto& it : items_) {
        if (!it) continue;
        if (column == 0) {
            if (!it->cells.empty()) {
                it->main = it->cells.front() ? *it->cells.front() : Cell{};
                it->cells.erase(it->cells.begin());
            } else {
                it->main.text.clear();
            }
        } else if (static_cast<size_t>(column - 1) < it->cells.size()) {
            it->cells.erase(it->cells.begin() + (column - 1));
        }
    }
    int total = 0;
    for (const Col& c : columns_)
        if (c.c.weight && !c.c.fixedWidth) total += c.c.width;
    distributeWidth(freed, total, total + freed);
    return true;
}

int TreeListCore::columnCount() const {
    std::lock_guard lk(lock_);
    return static_cast<int>(columns_.size());
}

std::optional<TlColumn> TreeListCore::column(int column) const {
    std::lock_guard lk(lock_);
    if (column < 0 || column >= static_cast<int>(columns_.size())) return std::nullopt;
    return columns_[column].c;
}

bool TreeListCore::setColumnChoices(int column, std::vector<std::u16string> choices, int editMode) {
    std::lock_guard lk(lock_);
    if (column < 0 || column >= static_cast<int>(columns_.size())) return false;
    columns_[column].c.choices = std::move(choices); // our own copy, whole entries
    columns_[column].c.editMode = editMode;
    return true;
}

// Shares delta among the automatic columns by weight; the remainder wanders
// with the width so that it does not always land in one column.
void TreeListCore::distributeWidth(int delta, int oldWidth, int newWidth) {
    std::vector<Col*> autos;
    int total = 0;
    for (Col& c : columns_)
        if (c.c.weight && !c.c.fixedWidth) {
            autos.push_back(&c);
            total += c.c.weight;
        }
    if (autos.empty() || delta == 0) return;
    if (autos.size() == 1) {
        autos[0]->c.width += delta;
        return;
    }
    // Example: 10 over weights 1 and 2 gives per 3 and rest 1. At width 110 the key is 110 % 3 =
    // 2, so the second column starts and gets 6, and the first gets the other 4. At width 111 the
    // key is 0, the first starts, and they get 3 and 7.
    const int per = delta / total;
    int rest = delta - per * total; // same sign as delta
    const int key = std::max(oldWidth, newWidth) % total;
    size_t start = 0;
    for (int run = 0; start < autos.size(); ++start) {
        run += autos[start]->c.weight;
        if (run > key) break;
    }
    if (start >= autos.size()) start = 0;
    int carry = 0, given = 0;
    for (size_t k = 0; k < autos.size(); ++k) {
        Col* c = autos[(start + k) % autos.size()];
        int change = per * c->c.weight;
        if (k + 1 == autos.size()) {
            // The last column takes what is left, so the changes add up to delta exactly.
            change = delta - given;
        } else {
            // carry collects fractions of a pixel in units of 1 / total and pays out whole ones.
            // Its sign follows delta, so shrinking works the same way.
            carry += rest * c->c.weight;
            change += carry / total;
            carry %= total;
        }
        c->c.width += change;
        given += change;
    }
}

// Only the difference is shared out, so columns that are not automatic keep their width.
void TreeListCore::setClientWidth(int width) {
    std::lock_guard lk(lock_);
    const int old = clientWidth_;
    clientWidth_ = width;
    if (old != width) distributeWidth(width - old, old, width);
}

int TreeListCore::clientWidth() const {
    std::lock_guard lk(lock_);
    return clientWidth_;
}

// Answers whether a callback was set before; an empty function removes it.
bool TreeListCore::setCustomDrawCallback(std::function<void()> callback) {
    std::lock_guard lk(lock_);
    const bool had = static_cast<bool>(customDraw_);
    customDraw_ = std::move(callback);
    return had;
}

int64_t TreeListCore::setCustomDrawValue(int64_t value) {
    std::lock_guard lk(lock_);
    return std::exchange(customDrawValue_, value);
}

// Sets both under one lock, so the callback and its value change together.
void TreeListCore::setCustomDraw(std::function<void()> callback, int64_t value) {
    std::lock_guard lk(lock_);
    customDraw_ = std::move(callback);
    customDrawValue_ = value;
}

int64_t TreeListCore::customDrawValue() const {
    std::lock_guard lk(lock_);
    return customDrawValue_;
}

} // namespace kovla::ui
