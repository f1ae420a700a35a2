// The tree list driven by its handle: TVM_ and TLM_ messages, the queued
// forms run by TLM_RUNQUEUE, and a second thread that sends and queues while
// the UI thread paints.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <atomic>
#include <thread>

#include "CTreeListCtrl.h"
#include "TreeListMeldinger.h"

using kovla::ui::TlInsert;
using kovla::ui::TlItem;
namespace tl = kovla::ui::tl;
namespace tlm = kovla::ui::tlm;
namespace pq = plat::qt;

namespace {

TlItem meldingRad(pq::WindowId h, const std::u16string& tekst, intptr_t forelder = tl::Root)
{
    TlInsert ins;
    ins.parent = forelder;
    ins.text = tekst;
    return static_cast<TlItem>(pq::sendMessage(h, tlm::InsertItem, 0, reinterpret_cast<intptr_t>(&ins)).value_or(0));
}

intptr_t send(pq::WindowId h, uint32_t m, uintptr_t w = 0, intptr_t l = 0)
{
    return pq::sendMessage(h, m, w, l).value_or(-99);
}

} // namespace

TEST(TreeListMelding, TheHandleAnswersTreeViewAndOwnMessages)
{
    CTreeListCtrl t(nullptr, tl::HasButtons | tl::LinesAtRoot | tl::EditLabels);
    t.resize(300, 200);
    t.InsertColumn(0, u"Navn", 0, -1);
    t.InsertColumn(1, u"Verdi", 0, -1);
    t.show();
    const pq::WindowId h = t.Handle();
    ASSERT_TRUE(pq::isWindow(h));
    const TlItem a = meldingRad(h, u"a");
    const TlItem b = meldingRad(h, u"b");
    const TlItem b1 = meldingRad(h, u"b1", b);
    EXPECT_EQ(send(h, tlm::GetCount), 3);
    EXPECT_EQ(send(h, tlm::GetNextItem, tl::Child, b), b1);
    EXPECT_EQ(send(h, tlm::GetRowCount), 2) << "b is closed";
    EXPECT_EQ(send(h, tlm::Expand, tl::Expand, b), 1);
    EXPECT_EQ(send(h, tlm::GetRowCount), 3);
    EXPECT_EQ(send(h, tlm::GetItemRow, 0, b1), 2);
    EXPECT_EQ(send(h, tlm::GetRowItem, 0, 1), b);
    // Cell text and state through the item record.
    tlm::TlItemMelding r;
    r.mask = tlm::MaskText | tlm::MaskColumn;
    r.item = a;
    r.column = 1;
    r.text = u"verdi";
    EXPECT_EQ(send(h, tlm::SetItem, 0, reinterpret_cast<intptr_t>(&r)), 1);
    tlm::TlItemMelding g;
    g.mask = tlm::MaskText | tlm::MaskColumn;
    g.item = a;
    g.column = 1;
    EXPECT_EQ(send(h, tlm::GetItem, 0, reinterpret_cast<intptr_t>(&g)), 1);
    EXPECT_EQ(g.text, u"verdi");
    EXPECT_EQ(send(h, tlm::SelectItem, 9, b1), 1);
    EXPECT_TRUE(send(h, tlm::GetItemState, b1) & tl::Selected);
    // Hit test and rectangle agree.
    tlm::TlRektMelding rekt;
    rekt.item = b;
    ASSERT_EQ(send(h, tlm::GetItemRect, 0, reinterpret_cast<intptr_t>(&rekt)), 1);
    tlm::TlTreffMelding treff;
    treff.x = rekt.left + 40;
    treff.y = (rekt.top + rekt.bottom) / 2;
    EXPECT_EQ(send(h, tlm::HitTest, 0, reinterpret_cast<intptr_t>(&treff)), b);
    EXPECT_EQ(treff.column, 0);
    // Colours: the previous one comes back, -1 when none.
    EXPECT_EQ(send(h, tlm::SetItemTextColor, a | (1u << 24), 0xFF0000), -1);
    EXPECT_EQ(send(h, tlm::GetItemTextColor, a, 1), 0xFF0000);
    EXPECT_EQ(send(h, tlm::SetItemTextColor, a | (1u << 24), -1), 0xFF0000);
    // Moving and the editor.
    EXPECT_EQ(send(h, tlm::MoveBefore, a, b), 1);
    EXPECT_EQ(send(h, tlm::GetRowItem, 0, 0), b);
    EXPECT_EQ(send(h, tlm::EditLabel, 0, a), 1);
    EXPECT_EQ(send(h, tlm::GetEditControl), 1);
    send(h, tlm::EndEditLabelNow, 1);
    EXPECT_EQ(send(h, tlm::GetEditControl), 0);
    EXPECT_EQ(send(h, tlm::CreateDragImage, 0, a), 1);
    EXPECT_EQ(send(h, tlm::SetAutoScroll, 0, 5), 1);
    EXPECT_EQ(send(h, tlm::SetAutoScroll, 0, 0), 0);
    EXPECT_EQ(send(h, tlm::DeleteItem, tlm::DeleteChildren, b), 1);
    EXPECT_EQ(send(h, tlm::GetCount), 2);
    EXPECT_EQ(send(h, tlm::DeleteItem, 0, tl::Root), 1);
    EXPECT_EQ(send(h, tlm::GetCount), 0);
}

TEST(TreeListMelding, QueuedStateChangesTakeEffectWhenTheQueueRuns)
{
    CTreeListCtrl t(nullptr, tl::HasButtons | tl::LinesAtRoot);
    t.resize(300, 200);
    t.show();
    const pq::WindowId h = t.Handle();
    const TlItem a = meldingRad(h, u"a");
    const TlItem b = meldingRad(h, u"b");
    meldingRad(h, u"b1", b);
    tlm::TlItemMelding r;
    r.mask = tlm::MaskState | tlm::MaskQueued;
    r.item = a;
    r.state = tl::Selected | tl::Bold;
    r.stateMask = tl::Selected | tl::Bold;
    send(h, tlm::SetItem, 0, reinterpret_cast<intptr_t>(&r));
    // The plain bit at once, the selection later.
    EXPECT_TRUE(t.Data().state(a) & tl::Bold);
    EXPECT_FALSE(t.Data().state(a) & tl::Selected);
    send(h, tlm::Expand, tl::Expand | tlm::ExpandDeferred, b);
    EXPECT_EQ(t.Data().visibleRows().size(), 2u);
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.Data().state(a) & tl::Selected);
    EXPECT_EQ(t.Data().caret(), a);
    EXPECT_EQ(t.Data().visibleRows().size(), 3u);
    EXPECT_FALSE(t.KjorKo()) << "one post ran the whole queue";
    // A quiet delete runs there too.
    send(h, tlm::DeleteItem, tlm::DeleteQuiet, b);
    EXPECT_EQ(t.Data().count(), 3u);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.Data().count(), 1u);
}

TEST(TreeListMelding, ASecondThreadSendsAndQueuesWhileTheUiThreadPaints)
{
    CTreeListCtrl t(nullptr, tl::HasButtons | tl::HasLines | tl::LinesAtRoot, tl::ExAlternateRows);
    t.resize(300, 300);
    t.InsertColumn(0, u"Navn", 0, -1);
    t.InsertColumn(1, u"Verdi", 0, -1);
    t.show();
    const pq::WindowId h = t.Handle();
    std::atomic<bool> ferdig{false};
    std::atomic<int> lagt{0};
    std::thread annen([&] {
        for (int i = 0; i < 200; ++i) {
            const TlItem f = meldingRad(h, u"forelder " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
            const TlItem b = meldingRad(h, u"barn", f);
            lagt += 2;
            // The queued forms straight from this thread.
            t.SettTilstandKo(b, tl::Selected, tl::Selected);
            t.ExpandKo(f, tl::Toggle);
            if (i % 3 == 0) {
                t.SlettKo(f);
                lagt -= 2;
            }
            send(h, tlm::GetCount);
        }
        ferdig = true;
    });
    int malt = 0;
    while (!ferdig) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const QImage bilde = t.viewport()->grab().toImage();
        malt += bilde.isNull() ? 0 : 1;
    }
    annen.join();
    QCoreApplication::processEvents();
    t.KjorKo();
    EXPECT_GT(malt, 0);
    EXPECT_EQ(static_cast<int>(t.Data().count()), lagt.load());
    EXPECT_EQ(t.Data().selectedCount(), 1u) << "the selections ran one by one on the UI thread";
}

TEST(TreeListMelding, FocusItemAndSelectCellThroughTheHandle)
{
    CTreeListCtrl t(nullptr, tl::HasButtons | tl::LinesAtRoot, tl::ExCellSelect | tl::ExMultiSelect);
    t.resize(300, 200);
    t.InsertColumn(0, u"Navn", 0, -1);
    t.InsertColumn(1, u"Verdi", 0, -1);
    const pq::WindowId h = t.Handle();
    const TlItem a = meldingRad(h, u"a");
    const TlItem b = meldingRad(h, u"b");
    EXPECT_EQ(send(h, tlm::SelectCell, 1, a), 1);
    EXPECT_EQ(send(h, tlm::GetNextItem, tl::CaretColumn), 1);
    EXPECT_EQ(send(h, tlm::GetNextItem, tl::FocusItem), a) << "no focus cell: the caret's";
    EXPECT_EQ(send(h, tlm::SetFocusItem, 0, b), 1);
    EXPECT_EQ(send(h, tlm::GetNextItem, tl::FocusItem), b);
    EXPECT_EQ(send(h, tlm::GetNextItem, tl::FocusColumn), 0);
    EXPECT_EQ(send(h, tlm::GetNextItem, tl::Caret), a) << "b is not selected";
    EXPECT_EQ(send(h, tlm::SetFocusItem, static_cast<uintptr_t>(-1), -1), 1) << "both kept";
    EXPECT_EQ(send(h, tlm::SetFocusItem, 1, b), 1);
    EXPECT_EQ(send(h, tlm::GetNextItem, tl::FocusColumn), 1);
    EXPECT_EQ(send(h, tlm::SetFocusItem, 0, 999), 0);
    EXPECT_EQ(send(h, tlm::SetFocusItem, 0, 0), 1);
    EXPECT_EQ(send(h, tlm::GetNextItem, tl::FocusItem), a);
    EXPECT_EQ(send(h, tlm::SelectCell, 2, a), 0) << "no third column";
}

TEST(TreeListMelding, ColumnOrderColumnEditSortExAndItemData)
{
    CTreeListCtrl t(nullptr, tl::HasButtons | tl::LinesAtRoot | tl::EditLabels);
    t.resize(300, 200);
    for (int k = 0; k < 3; ++k)
        t.InsertColumn(k, u"k", 0, -1);
    const pq::WindowId h = t.Handle();
    EXPECT_EQ(send(h, tlm::GetColumnCount), 3);
    // Column order: column 0 first, every column once.
    struct Orden {
        std::vector<int> order;
        intptr_t result;
    };
    for (const Orden& o : {Orden{{0, 2, 1}, 1}, Orden{{1, 0, 2}, 0}, Orden{{0, 1, 1}, 0}, Orden{{0, 1}, 0},
                           Orden{{0, 3, 1}, 0}}) {
        EXPECT_EQ(send(h, tlm::SetColumnOrder, o.order.size(), reinterpret_cast<intptr_t>(o.order.data())),
                  o.result);
    }
    int ut[3] = {};
    EXPECT_EQ(send(h, tlm::GetColumnOrder, 3, reinterpret_cast<intptr_t>(ut)), 1);
    EXPECT_EQ(std::vector<int>(ut, ut + 3), (std::vector<int>{0, 2, 1})) << "the refused orders changed nothing";
    EXPECT_EQ(send(h, tlm::SetColumnOrder, tlm::ColumnOrderFromHeader, 0), 1);
    EXPECT_EQ(send(h, tlm::GetColumnOrder, 2, reinterpret_cast<intptr_t>(ut)), 0) << "too small an array";

    // Column edit: the values are the control's own copies.
    {
        std::vector<std::u16string> verdier{u"ja", std::u16string(400, u'n')};
        EXPECT_EQ(send(h, tlm::SetColumnEdit, tlm::ColumnEditPack(1, 2), reinterpret_cast<intptr_t>(&verdier)), 1);
    }
    ASSERT_TRUE(t.Data().column(1));
    EXPECT_EQ(t.Data().column(1)->choices.size(), 2u);
    EXPECT_EQ(t.Data().column(1)->choices[1].size(), 400u);
    EXPECT_EQ(t.Data().column(1)->editMode, 2);
    EXPECT_EQ(send(h, tlm::SetColumnEdit, tlm::ColumnEditPack(0, 6), 0), 0) << "no check-box type on column 0";
    EXPECT_EQ(send(h, tlm::SetColumnEdit, tlm::ColumnEditPack(3, 1), 0), 0) << "no fourth column";
    EXPECT_EQ(send(h, tlm::SetColumnEdit, tlm::ColumnEditPack(1, 0), 0), 1);
    EXPECT_TRUE(t.Data().column(1)->choices.empty());

    // Item data: sized while empty only.
    EXPECT_EQ(send(h, tlm::SetItemDataSize, 0, 8), 8);
    EXPECT_EQ(send(h, tlm::GetItemDataSize), 8);
    TlInsert ins;
    ins.text = u"c";
    ins.lParam = 3;
    const TlItem c = static_cast<TlItem>(send(h, tlm::InsertItem, 0, reinterpret_cast<intptr_t>(&ins)));
    ins.text = u"a";
    ins.lParam = 1;
    const TlItem a = static_cast<TlItem>(send(h, tlm::InsertItem, 0, reinterpret_cast<intptr_t>(&ins)));
    EXPECT_EQ(send(h, tlm::SetItemDataSize, 0, 16), 8) << "not once items exist";
    auto* data = reinterpret_cast<std::vector<unsigned char>*>(send(h, tlm::GetItemData, 0, a));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->size(), 8u);
    EXPECT_EQ(send(h, tlm::GetItemData, 0, 999), 0);

    // The six-argument sort gets the control, both items, both lParams and lParamSort.
    tlm::TlSorterMelding sorter;
    sorter.parent = tl::Root;
    sorter.lParamSort = 77;
    int kall = 0;
    sorter.compare = [&](uintptr_t kontroll, TlItem, TlItem, int64_t la, int64_t lb, int64_t ls) {
        ++kall;
        EXPECT_EQ(kontroll, static_cast<uintptr_t>(h));
        EXPECT_EQ(ls, 77);
        return la < lb ? -1 : la > lb ? 1 : 0;
    };
    EXPECT_EQ(send(h, tlm::SortChildrenEx, 0, reinterpret_cast<intptr_t>(&sorter)), 1);
    EXPECT_GT(kall, 0);
    EXPECT_EQ(send(h, tlm::GetNextItem, tl::NextRoot, 0), a);
    EXPECT_EQ(send(h, tlm::GetNextItem, tl::Next, a), c);
    EXPECT_EQ(send(h, tlm::SortChildrenEx, 0, 0), 0);
}
