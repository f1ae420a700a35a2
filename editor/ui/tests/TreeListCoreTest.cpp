/*
 * Builds small trees in TreeListCore and reads back item numbers, order, texts, selection and
 * column widths, all without a window. Items are referred to by number, and 0 stands for no item
 * or a refused call. Notices reach the handler set with setNotifyHandler, which can also supply
 * texts or refuse a change through its return value. Each test makes its own core, so no state
 * passes from one to the next.
 */
#include "TreeListCore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kovla::ui;

namespace {

// Both parent and after take either a tl code or an item number, which is why they are signed. The
// defaults append at the root. The result is 0 when the insertion is refused.
TlItem add(TreeListCore& t, const std::u16string& text, intptr_t parent = tl::Root, intptr_t after = tl::Last,
           int64_t lParam = 0) {
    TlInsert ins;
    ins.parent = parent;
    ins.after = after;
    ins.text = text;
    ins.lParam = lParam;
    return t.insertItem(ins);
}

// Starts at the first child and follows Next until it returns 0. Reading an item that has no text
// of its own asks the notify handler, so calling this can produce notices.
std::vector<std::u16string> childTexts(TreeListCore& t, intptr_t parent) {
    std::vector<std::u16string> out;
    for (TlItem c = t.nextItem(parent, tl::Child); c; c = t.nextItem(c, tl::Next)) out.push_back(*t.text(c, 0));
    return out;
}

} // namespace

TEST(TreeListCore, TableGrowsFrom64To160AndNumbersWalkOnBeforeReuse) {
    TreeListCore t;
    EXPECT_EQ(t.capacity(), 0u);
    for (int i = 1; i <= 64; ++i) add(t, u"x");
    EXPECT_EQ(t.capacity(), 64u);
    // The table starts empty, holds 64 after the first growth, and grows to 160 only when the 65th
    // item needs room.
    add(t, u"65");
    EXPECT_EQ(t.capacity(), 160u);

    TreeListCore u;
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(add(u, u"i"), static_cast<TlItem>(i));
    ASSERT_TRUE(u.deleteItem(3));
    // The freed number 3 is not handed out again at once; numbering goes on at 11. Ten items less
    // one plus one gives a count of 10.
    EXPECT_EQ(add(u, u"new"), 11u);
    EXPECT_EQ(u.count(), 10u);
}

// The order builds up as b d, a b d, a b c d, a b c d e, a a2 b c d e, and finally z goes in at
// position 1, after a.
TEST(TreeListCore, InsertPositions) {
    TreeListCore t;
    const TlItem b = add(t, u"b");
    const TlItem d = add(t, u"d");
    add(t, u"a", tl::Root, tl::First);
    add(t, u"c", static_cast<intptr_t>(b), tl::After);
    add(t, u"e", tl::Root, static_cast<intptr_t>(d)); // after a sibling number
    add(t, u"a2", static_cast<intptr_t>(b), tl::Before);
    add(t, u"z", tl::Root, tl::ChildIndexBase + 1); // child position 1
    EXPECT_EQ(childTexts(t, tl::Root), (std::vector<std::u16string>{u"a", u"z", u"a2", u"b", u"c", u"d", u"e"}));
}

// Comparison is on folded text. By raw code units Ø (0xD8) would come before æ (0xE6), but in
// lower case ø (0xF8) comes after it. "ALFA" equals "Alfa" once folded and lands in front of it,
// as the first child.
TEST(TreeListCore, SortedInsertIgnoresCaseAndGoesBeforeEqual) {
    TreeListCore t;
    const TlItem p = add(t, u"parent");
    for (const char16_t* s : {u"delta", u"Alfa", u"charlie", u"Øst", u"bravo", u"ærlig"}) add(t, s, p, tl::Sort);
    const TlItem eq = add(t, u"ALFA", p, tl::Sort);
    EXPECT_EQ(childTexts(t, p),
              (std::vector<std::u16string>{u"ALFA", u"Alfa", u"bravo", u"charlie", u"delta", u"ærlig", u"Øst"}));
    EXPECT_EQ(t.nextItem(p, tl::Child), eq);
    EXPECT_EQ(t.level(eq), 1);
}

TEST(TreeListCore, DeletingSelectedItemReportsSelectionBeforeDeletionChildrenFirst) {
    TreeListCore t;
    const TlItem p = add(t, u"p", tl::Root, tl::Last, 100);
    const TlItem c1 = add(t, u"c1", p, tl::Last, 101);
    const TlItem c2 = add(t, u"c2", p, tl::Last, 102);
    ASSERT_TRUE(t.selectItem(p));
    std::vector<std::pair<int, TlItem>> seen;
    // The handler logs notices in the order they come. Children go last to first, and the loss of
    // the selection is told before the deletion of the selected item itself.
    t.setNotifyHandler([&](TlNotify& nm) {
        seen.emplace_back(nm.code, nm.oldItem);
        // The parent may call back while notified: the lock is not held.
        EXPECT_GE(t.count(), 1u);
        return intptr_t{0};
    });
    ASSERT_TRUE(t.deleteItem(p));
    const std::vector<std::pair<int, TlItem>> want{
        {tl::DeleteItem, c2}, {tl::DeleteItem, c1}, {tl::SelChanged, p}, {tl::DeleteItem, p}};
    EXPECT_EQ(seen, want);
    // Nothing may still point at the deleted item: selection, caret and root chain are all reset.
    EXPECT_EQ(t.count(), 0u);
    EXPECT_EQ(t.selectedCount(), 0u);
    EXPECT_EQ(t.caret(), 0u);
    EXPECT_EQ(t.nextItem(tl::Root, tl::NextRoot), 0u);
}

// A negative width is a weight. Alone, -1 takes all 400 pixels; together with -3 it gets one part
// in four, so 100 and 300, and with 500 pixels 125 and 375.
TEST(TreeListCore, WeightedColumnsShareWidth) {
    TreeListCore t;
    t.setClientWidth(400);
    EXPECT_EQ(t.insertColumn(0, u"Egenskap", 0, -1), 0);
    EXPECT_EQ(t.column(0)->width, 400);
    EXPECT_EQ(t.insertColumn(1, u"Verdi", 0, -3), 1);
    EXPECT_EQ(t.column(0)->width, 100);
    EXPECT_EQ(t.column(1)->width, 300);
    t.setClientWidth(500);
    EXPECT_EQ(t.column(0)->width, 125);
    EXPECT_EQ(t.column(1)->width, 375);
    // Odd amounts still add up exactly, whatever the split.
    for (int w : {501, 503, 510, 377, 420}) {
        t.setClientWidth(w);
        EXPECT_EQ(t.column(0)->width + t.column(1)->width, w) << w;
    }
    // A fixed column stays as it is.
    EXPECT_EQ(t.insertColumn(2, u"fast", 0, 50), 2);
    t.setClientWidth(520);
    EXPECT_EQ(t.column(2)->width, 50);
}

TEST(TreeListCore, ThirtyThirdColumnIsRefusedAndCellsMoveWithColumns) {
    TreeListCore t;
    for (int i = 0; i < tl::MaxColumns; ++i) EXPECT_EQ(t.insertColumn(i, u"k", 0, 20), i);
    // With 32 columns in place, 0 to 31, an insertion at 32 is refused with -1.
    EXPECT_EQ(t.insertColumn(32, u"k", 0, 20), -1);
    // Deletes from the highest index down, so the indices still to be deleted do not shift.
    // Columns 0 and 1 remain.
    for (int i = tl::MaxColumns - 1; i >= 2; --i) ASSERT_TRUE(t.deleteColumn(i));
    const TlItem a = add(t, u"item");
    ASSERT_TRUE(t.setText(a, 1, u"cell"));
    // A column that does not exist is reported, not created: writing gives false and reading an
    // empty optional.
    EXPECT_FALSE(t.setText(a, 2, u"beyond"));
    EXPECT_FALSE(t.text(a, 5).has_value());
    // Deleting column 0 takes the text "item" with it and moves "cell" from column 1 to 0. The
    // column then added at 1 starts blank and does not bring back an old cell.
    ASSERT_TRUE(t.deleteColumn(0));
    EXPECT_EQ(*t.text(a, 0), u"cell");
    ASSERT_TRUE(t.insertColumn(1, u"ny", 0, 20) == 1);
    EXPECT_EQ(*t.text(a, 1), u"");
    EXPECT_EQ(*t.text(a, 0), u"cell");
}

TEST(TreeListCore, LongTextsAreKeptWhole) {
    TreeListCore t;
    t.insertColumn(0, u"a", 0, 20);
    t.insertColumn(1, u"b", 0, 20);
    // 70000 is more than a 16-bit length can hold, and the 300 characters used for the choice
    // below are more than an 8-bit one can.
    const std::u16string lang(70000, u'x');
    const TlItem i = add(t, lang);
    t.setText(i, 1, lang + u"y");
    EXPECT_EQ(t.text(i, 0)->size(), 70000u);
    EXPECT_EQ(t.text(i, 1)->size(), 70001u);
    std::vector<std::u16string> choices{std::u16string(300, u'c'), u"kort"};
    ASSERT_TRUE(t.setColumnChoices(1, choices, 2));
    choices.clear(); // the control keeps its own copy
    EXPECT_EQ(t.column(1)->choices.at(0).size(), 300u);
}

TEST(TreeListCore, FindFlags) {
    TreeListCore t;
    t.insertColumn(0, u"a", 0, 20);
    t.insertColumn(1, u"b", 0, 20);
    const TlItem r = add(t, u"rot");
    // The tree is rot with the children Kommune and GEOMETRI, and Ytre under GEOMETRI. Nothing is
    // expanded, which the visible-only case depends on.
    const TlItem k = add(t, u"Kommune", r, tl::Last, 7);
    const TlItem g = add(t, u"GEOMETRI", r, tl::Last, 8);
    const TlItem y = add(t, u"Ytre", g, tl::Last, 9);
    t.setText(y, 1, u"12");
    t.setState(k, tl::Bold, tl::Bold);

    struct Case {
        const char* what;
        TlFind f;
        TlItem want;
    };
    // A search covers the start item and the siblings after it; FindFromChild begins at the first
    // child instead, and FindFromNext leaves out the start. FindSubtree goes down as well. Ytre
    // lies two levels below rot, so a limit of 1 shuts it out.
    const Case cases[] = {
        {"exact text among siblings", {k, 0, u"GEOMETRI", 0, 0, 0, tl::FindText}, g},
        {"exact text differs in case", {k, 0, u"geometri", 0, 0, 0, tl::FindText}, 0},
        {"case-insensitive", {k, 0, u"geometri", 0, 0, 0, tl::FindText | tl::FindNoCase}, g},
        {"from first child", {r, 0, u"Kommune", 0, 0, 0, tl::FindText | tl::FindFromChild}, k},
        {"from next sibling skips start", {k, 0, u"Kommune", 0, 0, 0, tl::FindText | tl::FindFromNext}, 0},
        {"lParam", {k, 0, u"", 8, 0, 0, tl::FindParam}, g},
        {"state under mask", {k, 0, u"", 0, tl::Bold, tl::Bold, tl::FindState}, k},
        {"cell text in subtree", {r, 1, u"12", 0, 0, 0, tl::FindText | tl::FindSubtree}, y},
        {"cell text without subtree", {r, 1, u"12", 0, 0, 0, tl::FindText}, 0},
        {"subtree within level 1", {r, 1, u"12", 0, 0, 0, tl::FindText | tl::FindSubtree, 1}, 0},
        {"visible only, collapsed", {r, 1, u"12", 0, 0, 0, tl::FindText | tl::FindSubtree | tl::FindVisibleOnly}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(t.find(c.f), c.want) << c.what;
}

TEST(TreeListCore, SortWithCallbackTextsAndRefusalDuringSort) {
    TreeListCore t;
    const TlItem p = add(t, u"p");
    std::vector<TlItem> kids;
    const std::vector<std::u16string> names{u"delta", u"Alfa", u"charlie", u"bravo"};
    for (size_t i = 0; i < names.size(); ++i) {
        // No text is set, so the core must ask for it. The lParam holds the index into names and
        // lets the handler find the answer.
        TlInsert ins;
        ins.parent = p;
        ins.lParam = static_cast<int64_t>(i);
        kids.push_back(t.insertItem(ins)); // text from the parent
    }
    int asked = 0;
    bool refused = true;
    bool inSort = true;
    t.setNotifyHandler([&](TlNotify& nm) {
        if (nm.code == tl::GetDispInfo) {
            ++asked;
            nm.text = names.at(static_cast<size_t>(nm.lParam));
            // A parent that changes the tree while it is being sorted is refused.
            if (inSort)
                refused = refused && !t.deleteItem(kids[0]) && add(t, u"ny", p) == 0 && !t.moveItem(kids[1], p, 2);
        }
        return intptr_t{0};
    });
    ASSERT_TRUE(t.sortChildren(p, false));
    inSort = false;
    EXPECT_TRUE(refused);
    // Four items, four questions: each text is fetched once and not anew for each comparison. The
    // count must be read before childTexts, which asks for the texts again.
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(childTexts(t, p), (std::vector<std::u16string>{u"Alfa", u"bravo", u"charlie", u"delta"}));
    // The parent and its four children; the insertions tried during the sort left nothing behind.
    EXPECT_EQ(t.count(), 5u);

    // Sorting by the caller's comparison, descending lParam.
    t.setNotifyHandler([&](TlNotify& nm) {
        if (nm.code == tl::GetDispInfo) nm.text = names.at(static_cast<size_t>(nm.lParam));
        return intptr_t{0};
    });
    // The comparison gets both items and then their lParams. Returning -1 for the larger one puts
    // it first, so the order is 3, 2, 1, 0, that is bravo, charlie, Alfa, delta.
    ASSERT_TRUE(t.sortChildren(p, false, [](TlItem, TlItem, int64_t a, int64_t b) { return a > b ? -1 : a < b; }));
    EXPECT_EQ(childTexts(t, p), (std::vector<std::u16string>{u"bravo", u"charlie", u"Alfa", u"delta"}));
    // Changes are allowed again afterwards.
    EXPECT_TRUE(t.deleteItem(kids[0]));
}

TEST(TreeListCore, NavigationAndVisibleRows) {
    TreeListCore t;
    const TlItem a = add(t, u"a");
    const TlItem a1 = add(t, u"a1", a);
    const TlItem a2 = add(t, u"a2", a);
    const TlItem b = add(t, u"b");
    // Children of a collapsed item are not rows, so only the two roots count until a is expanded.
    EXPECT_EQ(t.visibleRows(), (std::vector<TlItem>{a, b}));
    std::vector<int> expandingSeen;
    t.setNotifyHandler([&](TlNotify& nm) {
        expandingSeen.push_back(nm.code);
        return intptr_t{0};
    });
    ASSERT_TRUE(t.expand(a, tl::Toggle));
    EXPECT_EQ(expandingSeen, (std::vector<int>{tl::ItemExpanding, tl::ItemExpanded}));
    EXPECT_EQ(t.visibleRows(), (std::vector<TlItem>{a, a1, a2, b}));
    EXPECT_EQ(t.nextItem(a1, tl::NextVisible), a2);
    EXPECT_EQ(t.nextItem(b, tl::PreviousVisible), a2);
    EXPECT_EQ(t.nextItem(tl::Root, tl::LastChild), b);
    // The number added to ChildNumber counts from 0: plus 1 is the second child, and plus 2 is
    // past the end and gives 0.
    EXPECT_EQ(t.nextItem(a, tl::ChildNumber + 1), a2);
    EXPECT_EQ(t.nextItem(a, tl::ChildNumber + 2), 0u);
    EXPECT_EQ(t.nextItem(a1, tl::SiblingSteps + 1), a2);
    // From the last child the walk climbs and goes on to the parent's next sibling.
    EXPECT_EQ(t.nextItem(a2, tl::NextPreOrder), b);
    EXPECT_EQ(t.nextItem(a2, tl::Parent), a);
    // A refusing parent keeps the item collapsed.
    t.setNotifyHandler([](TlNotify& nm) { return intptr_t{nm.code == tl::ItemExpanding ? 1 : 0}; });
    // A nonzero answer to ItemExpanding stops a collapse as well as an expansion. Here a stays
    // open and all four rows remain.
    EXPECT_FALSE(t.expand(a, tl::Collapse));
    EXPECT_EQ(t.visibleRows().size(), 4u);
}

TEST(TreeListCore, MoveItemKeepsLevelsAndRefusesOwnSubtree) {
    TreeListCore t;
    const TlItem a = add(t, u"a");
    const TlItem a1 = add(t, u"a1", a);
    const TlItem a11 = add(t, u"a11", a1);
    const TlItem b = add(t, u"b");
    // Placing a under its own grandchild would cut the branch loose from the root as a ring, so
    // the move is refused before anything changes.
    EXPECT_FALSE(t.moveItem(a, a11, 3));
    ASSERT_TRUE(t.moveItem(a1, b, 3)); // last child of b
    EXPECT_EQ(t.level(a1), 1);
    // The whole branch is renumbered, not just the moved item: a11 follows at level 2 here, and at
    // level 1 once a1 becomes a root.
    EXPECT_EQ(t.level(a11), 2);
    EXPECT_EQ(t.nextItem(a, tl::Child), 0u);
    ASSERT_TRUE(t.moveItem(a1, a, 0)); // before a, among the roots
    EXPECT_EQ(t.level(a1), 0);
    EXPECT_EQ(t.level(a11), 1);
    EXPECT_EQ(childTexts(t, tl::Root), (std::vector<std::u16string>{u"a1", u"a", u"b"}));
}

TEST(TreeListCore, CheckBoxesAndSingleCheck) {
    TreeListCore t;
    t.setStyle(tl::CheckBoxes);
    // The first argument is a mask of the bits to change and the second their new values; a mask
    // of 0 takes the second as the full style.
    t.setExtendedStyle(0, tl::ExSingleCheck);
    const TlItem a = add(t, u"a");
    const TlItem b = add(t, u"b");
    // The check state is kept as a state image number in the upper bits: 0x1000 is image 1,
    // unchecked, and 0x2000 is image 2, checked.
    EXPECT_EQ(t.state(a) & tl::StateImageMask, 0x1000u);
    t.setState(a, 0x2000, tl::StateImageMask);
    t.setState(b, 0x2000, tl::StateImageMask);
    // Checking b has unchecked a, since single check allows one at a time.
    EXPECT_EQ(t.state(a) & tl::StateImageMask, 0x1000u);
    EXPECT_EQ(t.state(b) & tl::StateImageMask, 0x2000u);
}

TEST(TreeListCore, UserDataSizeOnlyWhileEmpty) {
    TreeListCore t;
    EXPECT_EQ(t.setUserDataSize(-1), -1);
    EXPECT_EQ(t.setUserDataSize(0x1000001), -1);
    EXPECT_EQ(t.setUserDataSize(2048), 2048);
    const TlItem a = add(t, u"a");
    EXPECT_EQ(t.userData(a)->size(), 2048u);
    // With an item in the tree the size is locked. The call returns the size in force, 2048, and
    // not -1, so a caller must compare the result with what it asked for.
    EXPECT_EQ(t.setUserDataSize(16), 2048);
}

TEST(TreeListCore, SelectedCellCountsOnlyUnderCellSelection) {
    TreeListCore t;
    t.setClientWidth(300);
    for (int k = 0; k < 3; ++k) t.insertColumn(k, u"k", 0, -1);
    const TlItem a = add(t, u"a");
    std::vector<TlNotify> seen;
    t.setNotifyHandler([&](TlNotify& nm) {
        seen.push_back(nm);
        return intptr_t{0};
    });
    EXPECT_TRUE(t.selectItem(a, 2));
    EXPECT_EQ(t.caretColumn(), 0) << "without cell selection the column is ignored";
    t.setExtendedStyle(tl::ExCellSelect, tl::ExCellSelect);
    // The item is already selected, but under cell selection another column counts as a change and
    // sends SelChanged with the new column.
    EXPECT_TRUE(t.selectItem(a, 2));
    EXPECT_EQ(t.caretColumn(), 2);
    EXPECT_EQ(seen.back().code, tl::SelChanged);
    EXPECT_EQ(seen.back().column, 2);
    // With this code nextItem returns a column number and not an item number.
    EXPECT_EQ(t.nextItem(tl::Root, tl::CaretColumn), 2u);
    // The valid columns are 0 to 2. The refusal leaves the caret where it was.
    EXPECT_FALSE(t.selectItem(a, 3)) << "beyond the last column";
    EXPECT_EQ(t.caretColumn(), 2);
    // Leaving cell selection puts the caret back in column 0.
    t.setExtendedStyle(tl::ExCellSelect, 0);
    EXPECT_EQ(t.caretColumn(), 0);
}

TEST(TreeListCore, FocusCell) {
    struct Case {
        const char* name;
        uint32_t exStyle;
        intptr_t item; // -2: the second item
        int column;
        int result;
        TlItem focusItem; // expected: 0 none, 1 first item, 2 second
        int focusColumn;
        TlItem caret;
        bool secondSelected;
    };
    const uint32_t multi = tl::ExMultiSelect | tl::ExCellSelect;
    // An item of -1 keeps the focus item and a column of -1 keeps the column. Item 0 removes the
    // set focus cell, after which the focus is read from the caret, so a is still expected there.
    // Column 5 does not exist among the three, and that call changes nothing.
    const Case cases[] = {
        // Single selection: the cell is selected.
        {"single selects", tl::ExCellSelect, -2, 1, 1, 2, 1, 2, true},
        {"single keeps column", tl::ExCellSelect, -2, -1, 1, 2, 0, 2, true},
        {"column ignored without cell select", 0, -2, 2, 1, 2, 0, 2, true},
        {"invalid item", tl::ExCellSelect, 999, 0, 0, 1, 0, 1, false},
        {"bad column", tl::ExCellSelect, -2, 5, 0, 1, 0, 1, false},
        {"item 0 removes", multi, 0, 0, 1, 1, 0, 1, false},
        // Multi-selection: only the focus moves; a selected item takes the caret.
        {"multi, unselected", multi, -2, 2, 1, 2, 2, 1, false},
        {"multi, -1 keeps item", multi, -1, 1, 1, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        TreeListCore t;
        t.setClientWidth(300);
        for (int k = 0; k < 3; ++k) t.insertColumn(k, u"k", 0, -1);
        t.setExtendedStyle(0, c.exStyle);
        const TlItem a = add(t, u"a");
        const TlItem b = add(t, u"b");
        // Gives every case the same start: a selected, with focus and caret on it in column 0.
        ASSERT_TRUE(t.selectItem(a));
        // The table cannot know the number b will get, so -2 is replaced here; other values go
        // through as they are.
        const intptr_t item = c.item == -2 ? static_cast<intptr_t>(b) : c.item;
        EXPECT_EQ(t.setFocusCell(item, c.column), c.result) << c.name;
        const TlItem want = c.focusItem == 2 ? b : c.focusItem == 1 ? a : 0;
        EXPECT_EQ(t.focusItem(), want) << c.name;
        EXPECT_EQ(t.nextItem(tl::Root, tl::FocusItem), want) << c.name;
        EXPECT_EQ(t.focusColumn(), c.focusColumn) << c.name;
        EXPECT_EQ(t.caret(), c.caret == 2 ? b : a) << c.name;
        EXPECT_EQ((t.state(b) & tl::Selected) != 0, c.secondSelected) << c.name;
    }
}

TEST(TreeListCore, FocusCellOnASelectedItemTakesTheCaretAndDeletingForgetsIt) {
    TreeListCore t;
    t.setClientWidth(300);
    for (int k = 0; k < 2; ++k) t.insertColumn(k, u"k", 0, -1);
    t.setExtendedStyle(0, tl::ExMultiSelect | tl::ExCellSelect);
    const TlItem a = add(t, u"a");
    const TlItem b = add(t, u"b");
    ASSERT_TRUE(t.selectRange(a, b, false));
    // Both items stay selected while the caret is put on a, so the later move to b is a real
    // change.
    ASSERT_TRUE(t.setCaret(a));
    int notes = 0;
    // Set after the preparations, so only notices from the focus moves are counted.
    t.setNotifyHandler([&](TlNotify&) -> intptr_t {
        ++notes;
        return 0;
    });
    EXPECT_EQ(t.setFocusCell(b, 1), 1);
    EXPECT_EQ(notes, 0) << "the caret moves without notices";
    EXPECT_EQ(t.caret(), b);
    EXPECT_EQ(t.caretColumn(), 1);
    EXPECT_EQ(t.selectedCount(), 2u) << "the selection stays";
    EXPECT_EQ(t.setFocusCell(b, 1), 1) << "the same cell again";
    // Item b has both focus cell and caret. Item a is still there and selected, but it does not
    // inherit either.
    ASSERT_TRUE(t.deleteItem(b));
    EXPECT_EQ(t.focusItem(), 0u) << "neither a focus cell nor a caret is left";
    EXPECT_EQ(t.focusColumn(), 0);
}
