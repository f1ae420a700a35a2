#pragma once
// The tree list's window messages: the tree-view numbers (TVM_) and the
// control's own (TLM_), answered by CTreeListCtrl through its handle in the
// plat::qt window table, so that code holding only the handle (and other
// threads, whose sends run on the control's thread) can drive it. Records
// passed by pointer in lParam are the caller's and must live until the send
// returns.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TreeListCore.h"

namespace kovla::ui::tlm {

inline constexpr uint32_t DeleteItem = 0x1101;   // lParam item or tl::Root; wParam 0x89/0x8A quiet (queued)
inline constexpr uint32_t Expand = 0x1102;       // wParam code (| ExpandDeferred), lParam item
inline constexpr uint32_t GetItemRect = 0x1104;  // wParam column (0xFF: row), lParam TlRektMelding*
inline constexpr uint32_t GetCount = 0x1105;
inline constexpr uint32_t GetNextItem = 0x110A;  // wParam code, lParam item
inline constexpr uint32_t SelectItem = 0x110B;   // wParam 5 first visible, 8 hot mark, 9 caret; lParam item
inline constexpr uint32_t GetEditControl = 0x110F;
inline constexpr uint32_t GetVisibleCount = 0x1110;
inline constexpr uint32_t HitTest = 0x1111;      // lParam TlTreffMelding*
inline constexpr uint32_t SortChildren = 0x1113; // wParam recurse, lParam parent
inline constexpr uint32_t EnsureVisible = 0x1114;
inline constexpr uint32_t EndEditLabelNow = 0x1116;
inline constexpr uint32_t SetInsertMark = 0x111A; // lParam item, 0 removes; wParam nonzero: the mark row before it, else after
inline constexpr uint32_t SetItemHeight = 0x111B;
inline constexpr uint32_t GetItemHeight = 0x111C;
inline constexpr uint32_t GetItemState = 0x1127; // wParam item
inline constexpr uint32_t SetExtendedStyle = 0x112C;
inline constexpr uint32_t GetExtendedStyle = 0x112D;
inline constexpr uint32_t InsertItem = 0x1132;   // lParam TlInsert*
inline constexpr uint32_t GetItem = 0x113E;      // lParam TlItemMelding*
inline constexpr uint32_t SetItem = 0x113F;      // lParam TlItemMelding*
inline constexpr uint32_t GetISearchString = 0x1140; // lParam std::u16string* or 0; the length
inline constexpr uint32_t EditLabel = 0x1141;    // wParam column | kind << 29, lParam item
inline constexpr uint32_t CreateDragImage = 0x1112; // lParam item, wParam column; 1 when made
inline constexpr uint32_t SetAutoScroll = 0x1154; // lParam interval in ms, 0 stops
inline constexpr uint32_t RunQueue = 0x1155;
inline constexpr uint32_t SetColumnOrder = 0x115C; // wParam count (or ColumnOrderFromHeader), lParam const int*
inline constexpr uint32_t GetColumnOrder = 0x115D; // wParam count, lParam int*
inline constexpr uint32_t GetPageRows = 0x1164;
inline constexpr uint32_t SetColumnEdit = 0x1166;  // wParam packed (ColumnEditPack), lParam const std::vector<std::u16string>*
inline constexpr uint32_t SortChildrenEx = 0x1168; // wParam recurse, lParam TlSorterMelding*
inline constexpr uint32_t GetItemData = 0x1169;    // lParam item: std::vector<unsigned char>* or 0
inline constexpr uint32_t GetItemDataSize = 0x116A;
inline constexpr uint32_t SetItemDataSize = 0x116B; // lParam bytes; the size in force, -1 for a bad size
inline constexpr uint32_t GetColumnCount = 0x117E;
inline constexpr uint32_t SetDropMark = 0x1156;     // wParam height (0: the row height), lParam item, tl::Last or 0
inline constexpr uint32_t Setting = 0x1160;         // wParam index | SettingWrite, lParam value; the previous value
inline constexpr uint32_t SelectSubtree = 0x1161;   // wParam bit 0 descendants, bit 1 deselect; lParam item or tl::Root
inline constexpr uint32_t SetColumnValueImage = 0x1165; // wParam column, lParam image of the first value
inline constexpr uint32_t GetColumnWidth = 0x116C;  // wParam column, lParam width given for a missing column
inline constexpr uint32_t SetColumnWidth = 0x116D;  // wParam column, lParam width (0 or more)
inline constexpr uint32_t GetColumn = 0x116E;       // wParam column, lParam TlKolonneMelding*
inline constexpr uint32_t SetColumn = 0x1170;       // wParam column, lParam const TlKolonneMelding*
inline constexpr uint32_t GetItemBkColor = 0x1177;  // wParam item, lParam column
inline constexpr uint32_t SetItemBkColor = 0x1178;  // wParam item | column << 24, lParam colour or -1
inline constexpr uint32_t InsertColumn = 0x117B;    // wParam position, lParam const TlKolonneMelding*
inline constexpr uint32_t DeleteColumn = 0x117D;    // wParam column
inline constexpr uintptr_t SettingWrite = 0x80000000u;
inline constexpr uintptr_t ColumnOrderFromHeader = 0x88776655;
inline constexpr uint32_t SetFocusItem = 0x115E; // wParam column, lParam item (-1 keeps the current, 0 removes)
inline constexpr uint32_t SetHotItem = 0x1179;   // wParam column, lParam item (0 removes)
inline constexpr uint32_t SelectCell = 0x117A;   // wParam column (under cell selection), lParam item
inline constexpr uint32_t MoveBefore = 0x1158, MoveAfter = 0x1159, MoveFirstChild = 0x115A,
                          MoveLastChild = 0x115B; // wParam target, lParam item
inline constexpr uint32_t GetItemRow = 0x1172, GetRowCount = 0x1173, GetRowItem = 0x1174;
inline constexpr uint32_t GetItemTextColor = 0x1175; // wParam item, lParam column
inline constexpr uint32_t SetItemTextColor = 0x1176; // wParam item | column << 24, lParam colour or -1
inline constexpr uint32_t GetIndent = 0x1106;
inline constexpr uint32_t SetIndent = 0x1107;       // wParam indent (5..64); the previous
inline constexpr uint32_t GetImageList = 0x1108;    // wParam list (0, 2, 3, 4, 5); TlBildeliste*
inline constexpr uint32_t SetImageList = 0x1109;    // wParam list, lParam TlBildeliste* (1: own check boxes for 2, 3)
inline constexpr uint32_t SortChildrenCB = 0x1115;  // wParam recurse, lParam TlSortCb*
inline constexpr uint32_t SetTooltips = 0x1118;     // the control keeps its own tooltip: 0
inline constexpr uint32_t GetTooltips = 0x1119;
inline constexpr uint32_t SetBkColor = 0x111D;      // wParam colour slot 0..17, lParam colour or -1; the previous
inline constexpr uint32_t SetTextColor = 0x111E;    // slot 4
inline constexpr uint32_t GetBkColor = 0x111F;      // wParam slot
inline constexpr uint32_t GetTextColor = 0x1120;
inline constexpr uint32_t SetInsertMarkColor = 0x1125; // slot 10
inline constexpr uint32_t GetInsertMarkColor = 0x1126;
inline constexpr uint32_t SetLineColor = 0x1128;    // slot 5
inline constexpr uint32_t GetLineColor = 0x1129;
inline constexpr uint32_t SetItemEx = 0x1157;       // lParam TlItemMelding* with the relatives in its mask
inline constexpr uint32_t GetItemVisibility = 0x115F; // wParam column (>= count: the row), lParam item
inline constexpr uint32_t FindItem = 0x1162;        // wParam start item, lParam TlFind*
inline constexpr uint32_t GetHeader = 0x117F;       // the header's window handle

// Item-record mask bits.
inline constexpr uint32_t MaskText = 0x1, MaskImage = 0x2, MaskState = 0x8, MaskParam = 0x4, MaskSelectedImage = 0x20,
                          MaskColumn = 0x8000;
// TLM_SETITEMEX: the relatives of the item that the change reaches (the
// item itself, its ancestors, all its siblings, every descendant;
// tl::Root with descendants: the whole tree), and the copying of state
// bits between the upper and the lower half of the state.
inline constexpr uint32_t ExSelf = 0x200000, ExParents = 0x400000, ExSiblings = 0x100000,
                          ExDescendants = 0x2000000, ExStateFromLow = 0x80000, ExStateFromHigh = 0x40000;
// The queued form: the window work of the change runs on the control's
// thread when TLM_RUNQUEUE comes (selection and expanding with it).
inline constexpr uint32_t MaskQueued = 0x10000;
inline constexpr uint32_t ExpandDeferred = 0x80000000u;
inline constexpr uintptr_t DeleteQuiet = 0x89, DeleteChildrenQuiet = 0x8A, DeleteChildren = 0x88;

struct TlItemMelding {
    uint32_t mask = 0;
    TlItem item = 0;
    uint32_t state = 0;
    uint32_t stateMask = 0;
    std::u16string text;
    int64_t lParam = 0;
    int column = 0;
    int image = tl::NoImage;
    int selectedImage = tl::NoImage;
};

// TVM_SORTCHILDRENCB: the caller's comparison of two items' lParams with
// its own value; negative puts the first before.
struct TlSortCb {
    intptr_t parent = 0;
    std::function<int(int64_t, int64_t, int64_t)> compare;
    int64_t lParamSort = 0;
};

// The packed description of TLM_SETCOLUMNEDIT: flags (bits 0-7), edit type
// (8-10), column (11-16), separator (17-24), value count (25-31).
constexpr uintptr_t ColumnEditPack(int column, int type, int flags = 0)
{
    return static_cast<uintptr_t>((flags & 0xFF) | ((type & 7) << 8) | ((column & 0x3F) << 11));
}

// The six-argument sort: (control, item 1, item 2, lParam 1, lParam 2,
// lParamSort); negative puts item 1 first.
struct TlSorterMelding {
    intptr_t parent = 0;
    std::function<int(uintptr_t, TlItem, TlItem, int64_t, int64_t, int64_t)> compare;
    int64_t lParamSort = 0;
};

// A column as TLM_INSERTCOLUMN, TLM_GETCOLUMN and TLM_SETCOLUMN carry it:
// mask ColFmt the alignment (fmt & 3: 1 right, 2 centre, else left),
// ColWidth a fixed width cx (KeepWidth keeps the width), ColText the
// heading, ColWeight with ColWidth absent an automatic column of weight cx,
// ColMinWidth the minimum width in order, ColLock with fmt bit 29 the
// width locked.
struct TlKolonneMelding {
    uint32_t mask = 0;
    int fmt = 0;
    int cx = 0;
    std::u16string text;
    int image = -1;
    int order = 0;
};
inline constexpr uint32_t ColFmt = 0x1, ColWidth = 0x2, ColText = 0x4, ColWeight = 0x8, ColMinWidth = 0x20,
                          ColLock = 0x20000000;
inline constexpr int KeepWidth = 0x44332211;

struct TlTreffMelding {
    int x = 0, y = 0;
    uint32_t flags = 0;
    int column = -1;
    TlItem item = 0;
};

struct TlRektMelding {
    TlItem item = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
};

} // namespace kovla::ui::tlm
