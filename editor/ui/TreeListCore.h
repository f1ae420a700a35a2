#pragma once
// The tree list's data, without any window: the item table with its numbers
// and links, the visible-row list, cells per column, weighted columns,
// selection, sorting and finding. The view draws from it and forwards the
// user's input to it; the pane and the dialogs call it through the view.
//
// Every operation takes the control's lock. Notifications to the parent are
// sent with the lock released, so the parent may call the control again from
// its handler; while a sort compares (lock released too) inserting, deleting
// and moving items is refused.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kovla::ui {

using TlItem = uint32_t; // item number, 0 = none

namespace tl {
// Special handles, as the tree-view interface numbers them.
inline constexpr intptr_t Root = -0x10000;
inline constexpr intptr_t First = -0xFFFF;
inline constexpr intptr_t Last = -0xFFFE;
inline constexpr intptr_t Sort = -0xFFFD;
inline constexpr intptr_t SortCallback = -0xFFF9; // binary search with the caller's comparison
inline constexpr intptr_t After = -0xFFFB;        // after the item given as parent
inline constexpr intptr_t Before = -0xFFFA;       // before the item given as parent
inline constexpr intptr_t ChildIndexBase = -0x200000; // ... -0x100000: child position in the low 20 bits

// Item state bits.
inline constexpr uint32_t Selected = 0x2;
inline constexpr uint32_t Cut = 0x4;
inline constexpr uint32_t DropHilited = 0x8;
inline constexpr uint32_t Bold = 0x10;
inline constexpr uint32_t Expanded = 0x20;
inline constexpr uint32_t Hidden = 0x4000; // no row under ExHideFlagged
inline constexpr uint32_t StateImageMask = 0xF000;

// Style bits.
inline constexpr uint32_t HasButtons = 0x1;
inline constexpr uint32_t HasLines = 0x2;
inline constexpr uint32_t LinesAtRoot = 0x4;
inline constexpr uint32_t EditLabels = 0x8;
inline constexpr uint32_t NoTooltips = 0x80;
inline constexpr uint32_t InfoTip = 0x800; // tooltips show the item's text
inline constexpr uint32_t CheckBoxes = 0x100;
inline constexpr uint32_t TrackSelect = 0x200; // the hot mark follows the mouse
// Selecting an item expands it and collapses the branch selected before,
// up to the ancestor both share.
inline constexpr uint32_t SingleExpand = 0x400;
inline constexpr uint32_t FullRowSelect = 0x1000;
inline constexpr uint32_t NonEvenHeight = 0x4000; // an odd automatic row height is raised by one

// Extended-style bits used by the data side.
inline constexpr uint32_t ExMultiSelect = 0x2;
inline constexpr uint32_t ExColumnNotify = 0x800;
inline constexpr uint32_t ExNoIncrementalSearch = 0x00400000;
inline constexpr uint32_t ExSingleCheck = 0x2000;
inline constexpr uint32_t ExToggleStateImages = 0x8000;
inline constexpr uint32_t ExGrid = 0x10000;
inline constexpr uint32_t ExAlternateRows = 0x20000;
inline constexpr uint32_t ExCellSelect = 0x40000;
inline constexpr uint32_t ExHideFlagged = 0x200;
inline constexpr uint32_t ExNoHScroll = 0x20;
inline constexpr uint32_t ExVScrollAlways = 0x400;
inline constexpr uint32_t ExColumnDrag = 0x1000;
inline constexpr uint32_t ExFullRowMark = 0x80000;
inline constexpr uint32_t ExExpandedImage = 0x200000;
inline constexpr uint32_t ExFixedColumns = 0x800000;
inline constexpr uint32_t ExNoHeader = 0x1000000;
inline constexpr uint32_t ExGrayDisabled = 0x2000000;
inline constexpr uint32_t ExPaintFlag = 0x4000000;
inline constexpr uint32_t ExKeepTotalWidth = 0x8000000;
inline constexpr uint32_t ExCtrlHomeEnd = 0x10000000;
inline constexpr uint32_t ExSharedImageLists = 0x20000000;
inline constexpr uint32_t ExNoClickCaret = 0x80000000u;

// Notification codes to the parent.
inline constexpr int SelChanging = -450;
inline constexpr int SelChanged = -451;
inline constexpr int GetDispInfo = -452;
inline constexpr int ItemExpanding = -454;
inline constexpr int ItemExpanded = -455;
inline constexpr int DeleteItem = -458;
// Before a selection under SingleExpand expands and collapses: item the new,
// oldItem the old selection. The answer's bit SkipOld keeps the old branch
// open, bit SkipNew the new one closed.
inline constexpr int SingleExpandNotify = -415;
inline constexpr intptr_t SkipOld = 0x1, SkipNew = 0x2;
inline constexpr int ColumnChanged = -438;
inline constexpr int Click = -2;
inline constexpr int DblClk = -3;
inline constexpr int RClick = -5;
inline constexpr int CellTooltip = -432;
inline constexpr int Return = -4;
inline constexpr int RDblClk = -6;
inline constexpr int KeyDown = -412;
inline constexpr int CheckChanged = -433;
inline constexpr int LButtonUp = -436;
inline constexpr int RButtonUp = -437;
inline constexpr int Dropped = -439;
// A right click on a header item: the same number as a drop, told apart by
// naming no item.
inline constexpr int HeaderRClick = -439;
inline constexpr int BeginDrag = -456;
inline constexpr int BeginLabelEdit = -459;
inline constexpr int EndLabelEdit = -460;
// Flags of an ended edit (TlNotify::action).
inline constexpr uint32_t EditChanged = 0x20000000, EditReturn = 0x10000000, EditCancelled = 0x1; // before a cell's tooltip shows (extended style ExTooltipNotify)

// The parent is asked about cell tooltips.
inline constexpr uint32_t ExTooltipNotify = 0x100000;
// Arrow keys at the ends of an edit field end the edit and move the caret.
inline constexpr uint32_t ExEditArrows = 0x4000;
// A cell-tooltip answer with this action bit and a positive lParam shows
// the tooltip only after lParam milliseconds.
inline constexpr uint32_t TooltipDelayed = 0x40000000;
// A click on the caret's cell starts editing it.
inline constexpr uint32_t ExEditOnClick = 0x40000000;

// Navigation codes.
inline constexpr uint32_t NextRoot = 0, Next = 1, Previous = 2, Parent = 3, Child = 4, FirstVisible = 5,
                          NextVisible = 6, PreviousVisible = 7, DropHilite = 8, Caret = 9, LastVisible = 10,
                          NextSelected = 11, CaretColumn = 13, FocusItem = 15, FocusColumn = 16,
                          LastChild = 18, NextPreOrder = 19;
inline constexpr uint32_t ChildNumber = 0x6A000000;   // + n
inline constexpr uint32_t SiblingSteps = 0x6B000000;  // + n

// Expand codes.
inline constexpr uint32_t Collapse = 1, Expand = 2, Toggle = 3;

// Find flags.
inline constexpr uint32_t FindText = 0x1, FindParam = 0x4, FindState = 0x8;
inline constexpr uint32_t FindFromChild = 0x02000000, FindFromNext = 0x04000000, FindNoCase = 0x08000000,
                          FindSubtree = 0x10000000, FindVisibleOnly = 0x01000000;

inline constexpr int MaxColumns = 32;
// What TreeListCore::setColumn changes.
inline constexpr uint32_t ColAlign = 0x1, ColWidth = 0x2, ColHeading = 0x4, ColWeight = 0x8, ColMinWidth = 0x20,
                          ColLock = 0x20000000;
inline constexpr int NoImage = -2;
} // namespace tl

// What the parent gets with a notification; for GetDispInfo it fills text.
struct TlNotify {
    int code = 0;
    TlItem item = 0;
    TlItem oldItem = 0;
    int column = 0;
    uint32_t state = 0;
    int64_t lParam = 0;
    int64_t oldLParam = 0;
    uint32_t action = 0;
    int width = 0;
    std::u16string text;
    // GetDispInfo for an image (action 0x2, or 0x20 for the selected one):
    // the parent's answer.
    int image = tl::NoImage;
};
// Answer of the parent (non-zero refuses where the code allows it).
using TlNotifyHandler = std::function<intptr_t(TlNotify&)>;
// Comparison of the caller's sort (lParam 1, lParam 2): negative puts the first before.
using TlCompare = std::function<int(TlItem, TlItem, int64_t, int64_t)>;

struct TlFind {
    TlItem start = 0; // 0 = the roots
    int column = 0;
    std::u16string text;
    int64_t lParam = 0;
    uint32_t state = 0;
    uint32_t stateMask = 0;
    uint32_t flags = 0;
    int maxLevel = 255;
};

struct TlColumn {
    std::u16string heading;
    int width = 0;
    int minWidth = 16;
    int fixedWidth = 0;
    int weight = 0; // 0 = fixed width
    int align = 0;  // 0 left, 1 centre, 2 right
    int editMode = 0;
    bool marked = false;
    int valueImageBase = -1; // image of the first value, -1: the values have none
    std::vector<std::u16string> choices; // combo entries, copied, any length
};

struct TlInsert {
    intptr_t parent = tl::Root;
    intptr_t after = tl::Last;
    std::optional<std::u16string> text; // empty optional: text from the parent
    int64_t lParam = 0;
    uint32_t state = 0;
    uint32_t stateMask = 0;
    int image = tl::NoImage;
    int selectedImage = tl::NoImage;
    int children = 0; // -1: ask the parent
    TlCompare compare; // for tl::SortCallback
};

class TreeListCore {
public:
    TreeListCore();
    ~TreeListCore();
    TreeListCore(const TreeListCore&) = delete;
    TreeListCore& operator=(const TreeListCore&) = delete;

    void setNotifyHandler(TlNotifyHandler handler);
    // Sends a notification of the window (clicks, tooltips) with the lock
    // released; 0 without a handler.
    intptr_t sendNotify(TlNotify& nm);
    void setStyle(uint32_t style);
    uint32_t style() const;
    // mask 0 sets all bits; returns the previous bits.
    uint32_t setExtendedStyle(uint32_t mask, uint32_t bits);
    uint32_t extendedStyle() const;

    // Items.
    TlItem insertItem(const TlInsert& ins);
    bool deleteItem(intptr_t item);
    size_t count() const;
    size_t capacity() const; // highest usable number of the item table
    bool setText(TlItem item, int column, const std::u16string& text);
    // The text as the view shows it (callback texts asked from the parent).
    std::optional<std::u16string> text(TlItem item, int column);
    std::optional<int64_t> lParam(TlItem item) const;
    bool setLParam(TlItem item, int64_t value);
    uint32_t state(TlItem item) const;
    bool setState(TlItem item, uint32_t state, uint32_t mask);
    // A cell's state: the item's selection and expanding bits with the
    // cell's own other bits (column 0: the item's state). Setting changes
    // only the cell's own bits; the cell is made when missing.
    uint32_t cellState(TlItem item, int column) const;
    // The item has the cell (column 0: the item is there).
    bool hasCell(TlItem item, int column) const;
    bool setCellState(TlItem item, int column, uint32_t state, uint32_t mask);
    // Image numbers (tl::NoImage none, -1 asked from the parent): the item's
    // or a cell's image, and the item's image while selected.
    int image(TlItem item, int column) const;
    int selectedImage(TlItem item) const;
    bool setImage(TlItem item, int column, int image);
    bool setSelectedImage(TlItem item, int image);
    int level(TlItem item) const;
    bool setTextColor(TlItem item, int column, std::optional<uint32_t> colour);
    std::optional<uint32_t> textColor(TlItem item, int column) const;
    bool setBackColor(TlItem item, int column, std::optional<uint32_t> colour);
    std::optional<uint32_t> backColor(TlItem item, int column) const;
    // Caller's extra bytes per item; only while the control is empty. -1 for a bad size.
    int setUserDataSize(int64_t bytes);
    std::vector<unsigned char>* userData(TlItem item);
    int64_t userDataSize() const;

    TlItem nextItem(intptr_t item, uint32_t code) const;
    TlItem find(const TlFind& f);
    bool expand(intptr_t item, uint32_t code);
    // Moves item before/after target, or as its first/last child (where 0..3).
    bool moveItem(TlItem item, TlItem target, int where);
    // Single selection, caret moves along; the column counts only under
    // ExCellSelect (a column beyond the last other than 0 is refused).
    bool selectItem(TlItem item, int column = 0);
    int caretColumn() const;
    // The focused cell (TLM_SETFOCUSITEM): -1 keeps the current item or
    // column (the caret's when there is no focused cell), item 0 removes it.
    // Single selection selects the cell; multi-selection moves the focus
    // mark, and a selected item also takes the caret. 1 done, 0 invalid.
    int setFocusCell(intptr_t item, int column);
    // The focused cell, or the caret's when there is none.
    TlItem focusItem() const;
    int focusColumn() const;
    // Multi-selection: the caret alone, the selection left as it is.
    bool setCaret(TlItem item);
    // The visible rows from a to b selected (either order); the others
    // deselected unless add.
    bool selectRange(TlItem a, TlItem b, bool add);
    std::vector<TlItem> selectedItems() const;
    // Multi-selection only: the item (tl::Root: the first root), its
    // following siblings and with descendants all under them selected, or
    // deselected; the caret item is not touched. 1 done, 0 refused.
    int selectSubtree(intptr_t item, bool descendants, bool deselect);
    // A check box clicked (or Space): image 1 (or 3) becomes 2, 2 (or 0)
    // becomes 1, or the low bit flips with ExToggleStateImages; with single
    // check the item checked before is unchecked and a click on the checked
    // item changes nothing. The parent gets CheckChanged.
    bool toggleCheck(TlItem item);
    bool isChecked(TlItem item) const;
    size_t selectedCount() const;
    TlItem caret() const;

    // The insert mark (TVM_SETINSERTMARK): a row without text or images put
    // under the item's parent, before or after the item, with a cell in
    // every column in the mark's colour; it counts as an item while it is
    // there. A mark in place goes first. 0 when the item is not there.
    TlItem setInsertMark(TlItem at, bool before, uint32_t colour);
    // True when there was a mark to take away.
    bool removeInsertMark();
    TlItem insertMark() const;

    // Sorting: by text, or by the caller's comparison.
    bool sortChildren(intptr_t parent, bool recurse, TlCompare compare = {});

    // Visible rows, expanded paths only, in display order.
    std::vector<TlItem> visibleRows() const;

    // Columns.
    int insertColumn(int position, const std::u16string& heading, int align, int width, int minWidth = 16);
    bool deleteColumn(int column);
    int columnCount() const;
    std::optional<TlColumn> column(int column) const;
    bool setColumnChoices(int column, std::vector<std::u16string> choices, int editMode);
    // The image of the column's first value; only for an editable column.
    bool setColumnValueImage(int column, int base);
    // Changes what `what` (tl::Col...) names from values: alignment,
    // heading, minimum width, a fixed width or an automatic weight, the
    // width lock (fixedWidth non-zero locks).
    bool setColumn(int column, const TlColumn& values, uint32_t what);
    void setClientWidth(int width);
    int clientWidth() const;

    // Custom drawing (callback and value), kept under the lock.
    void setCustomDraw(std::function<void()> callback, int64_t value);
    // Each alone: whether a callback was set before; the previous value.
    bool setCustomDrawCallback(std::function<void()> callback);
    int64_t setCustomDrawValue(int64_t value);
    int64_t customDrawValue() const;

private:
    struct Cell;
    struct Item;
    struct Col;
    class Guard;

    Item* get(TlItem n) const;
    Cell& cellOf(Item& it, int column);
    TlItem newNumber();
    bool grow();
    void link(TlItem n, TlItem parent, intptr_t after, const TlInsert& ins, std::unique_lock<std::mutex>& lk,
              TlItem beforeItem = 0);
    void unlink(TlItem n);
    void deleteOne(TlItem n, std::unique_lock<std::mutex>& lk);
    void rebuildRows();
    void singleExpand(TlItem old, TlItem item, intptr_t answer);
    void setLevels(TlItem n, int level);
    std::u16string textLocked(TlItem n, int column, std::unique_lock<std::mutex>& lk);
    bool setCellColour(TlItem item, int column, std::optional<uint32_t> colour, bool back);
    std::optional<uint32_t> cellColour(TlItem item, int column, bool back) const;
    intptr_t notify(TlNotify& nm, std::unique_lock<std::mutex>& lk);
    void distributeWidth(int delta, int oldWidth, int newWidth);
    bool sortOne(TlItem parent, bool recurse, const TlCompare& compare, std::unique_lock<std::mutex>& lk);
    TlItem firstChildOf(TlItem parent) const;
    TlItem preorderNext(TlItem n, TlItem stop) const;

    mutable std::mutex lock_;
    TlNotifyHandler handler_;
    std::vector<std::unique_ptr<Item>> items_; // index = item number
    size_t count_ = 0;
    TlItem lastGiven_ = 0;
    TlItem firstRoot_ = 0, lastRoot_ = 0;
    std::vector<TlItem> rows_;
    std::vector<Col> columns_;
    int clientWidth_ = 0;
    uint32_t style_ = 0, exStyle_ = 0;
    TlItem caret_ = 0;
    int caretColumn_ = 0;
    TlItem focusItem_ = 0;
    int focusColumn_ = 0;
    size_t selected_ = 0;
    TlItem lastChecked_ = 0;
    TlItem insertMark_ = 0;
    int64_t userDataSize_ = 0;
    bool sorting_ = false;
    std::function<void()> customDraw_;
    int64_t customDrawValue_ = 0;
};

} // namespace kovla::ui
