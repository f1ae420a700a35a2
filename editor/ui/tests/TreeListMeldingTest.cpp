// The tree list driven by its handle: TVM_ and TLM_ messages, the queued
// forms run by TLM_RUNQUEUE, and a second thread that sends and queues while
// the UI thread paints.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "CTreeListCtrl.h"
#include "TreeListMeldinger.h"
#include "TreeListTestHjelp.h"

using kovla::ui::TlInsert;
using kovla::ui::TlItem;
namespace tl = kovla::ui::tl;
namespace tlm = kovla::ui::tlm;
namespace pq = plat::qt;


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

namespace {

struct MeldingListe {
    explicit MeldingListe(uint32_t ut = 0, int hoyde = 200)
        : t(nullptr, tl::HasButtons | tl::LinesAtRoot, ut)
    {
        t.resize(300, hoyde);
        t.InsertColumn(0, u"Navn", 0, -1);
        t.InsertColumn(1, u"Verdi", 0, -1);
        t.show();
        h = t.Handle();
    }
    QImage bilde() { return t.viewport()->grab().toImage(); }
    CTreeListCtrl t;
    pq::WindowId h;
};

using Prosedyre = intptr_t (*)(pq::WindowId, uint32_t, uintptr_t, intptr_t);

} // namespace

TEST(TreeListMelding, SettingsAreReadAndStoredWithTheirPreviousValue)
{
    MeldingListe l(tl::ExMultiSelect);
    const pq::WindowId h = l.h;
    const TlItem a = meldingRad(h, u"a");
    const TlItem b = meldingRad(h, u"b");
    const auto skriv = [&](uintptr_t i, intptr_t v) { return send(h, tlm::Setting, i | tlm::SettingWrite, v); };
    EXPECT_EQ(send(h, tlm::Setting, 1), 1) << "the expanded-image offset starts at 1";
    EXPECT_EQ(skriv(4, 2), 0);
    EXPECT_EQ(send(h, tlm::Setting, 4), 2);
    EXPECT_EQ(skriv(4, 2), 2) << "the same value again changes nothing";
    EXPECT_EQ(skriv(5, 7), 0);
    EXPECT_EQ(send(h, tlm::Setting, 5), 1) << "a boolean";
    EXPECT_EQ(skriv(2, tl::Bold), 0);
    EXPECT_EQ(skriv(3, 0x14), 0);
    EXPECT_EQ(skriv(7, 3), 0);
    // The number of selected items, read only.
    l.t.Data().setState(a, tl::Selected, tl::Selected);
    l.t.Data().setState(b, tl::Selected, tl::Selected);
    EXPECT_EQ(send(h, tlm::Setting, 6), 2);
    EXPECT_EQ(skriv(6, 9), 2);
    EXPECT_EQ(send(h, tlm::Setting, 6), 2);
    // The cell-drawing callback and its value, each giving the previous.
    std::function<void()> tegn = [] {};
    EXPECT_EQ(skriv(8, reinterpret_cast<intptr_t>(&tegn)), 0);
    EXPECT_EQ(send(h, tlm::Setting, 8), 1);
    EXPECT_EQ(skriv(8, 0), 1);
    EXPECT_EQ(skriv(9, 42), 0);
    EXPECT_EQ(skriv(9, 43), 42);
    EXPECT_EQ(l.t.Data().customDrawValue(), 43);
    // The minimum row height raises the automatic height.
    EXPECT_EQ(skriv(10, 31), 0);
    EXPECT_EQ(send(h, tlm::GetItemHeight), 31);
    EXPECT_EQ(skriv(10, 0), 31);
    EXPECT_LT(send(h, tlm::GetItemHeight), 31);
    // The window procedure answers for any handle.
    const auto proc = reinterpret_cast<Prosedyre>(send(h, tlm::Setting, 11));
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(proc(h, tlm::GetCount, 0, 0), 2);
    EXPECT_EQ(send(h, tlm::Setting, 12), 0);
    EXPECT_EQ(skriv(0, 5), 0);
}

TEST(TreeListMelding, FrozenRowsStayAtTheTopWhileTheRestScrolls)
{
    MeldingListe l(0, 200);
    const pq::WindowId h = l.h;
    std::vector<TlItem> rader;
    for (int i = 0; i < 40; ++i)
        rader.push_back(meldingRad(h, u"rad " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26))));
    send(h, tlm::Setting, tlm::SettingWrite | 4, 2);
    const int radH = static_cast<int>(send(h, tlm::GetItemHeight));
    const auto paaLinje = [&](int linje) {
        tlm::TlTreffMelding t;
        t.x = 60;
        t.y = linje * radH + radH / 2;
        return static_cast<TlItem>(send(h, tlm::HitTest, 0, reinterpret_cast<intptr_t>(&t)));
    };
    EXPECT_EQ(send(h, tlm::EnsureVisible, 0, rader[30]), 1);
    EXPECT_EQ(paaLinje(0), rader[0]);
    EXPECT_EQ(paaLinje(1), rader[1]);
    const int forste = l.t.ForsteRad();
    EXPECT_GT(forste, 0);
    EXPECT_EQ(paaLinje(2), rader[static_cast<size_t>(2 + forste)]);
    tlm::TlRektMelding r;
    r.item = rader[1];
    ASSERT_EQ(send(h, tlm::GetItemRect, 0, reinterpret_cast<intptr_t>(&r)), 1);
    EXPECT_EQ(r.top, radH);
    // A row scrolled under the frozen ones has no place; making it
    // visible scrolls back until it lies just below them.
    r.item = rader[3];
    EXPECT_EQ(send(h, tlm::GetItemRect, 0, reinterpret_cast<intptr_t>(&r)), 0);
    send(h, tlm::EnsureVisible, 0, rader[3]);
    EXPECT_EQ(paaLinje(2), rader[3]);
    EXPECT_EQ(paaLinje(0), rader[0]);
    // The caret going up from the first scrolled row scrolls back too.
    send(h, tlm::EnsureVisible, 0, rader[30]);
    send(h, tlm::SelectItem, 9, rader[static_cast<size_t>(2 + l.t.ForsteRad())]);
    l.t.setFocus();
    QKeyEvent opp(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    const int foer = l.t.ForsteRad();
    QCoreApplication::sendEvent(&l.t, &opp);
    EXPECT_EQ(l.t.ForsteRad(), foer - 1);
    EXPECT_EQ(paaLinje(2), l.t.GetSelectedItem());
}

TEST(TreeListMelding, DropMarkAndCellBackgroundsArePainted)
{
    MeldingListe l;
    const pq::WindowId h = l.h;
    const TlItem a = meldingRad(h, u"a");
    const TlItem b = meldingRad(h, u"b");
    QCoreApplication::processEvents();
    const QImage foer = l.bilde();
    tlm::TlRektMelding r;
    r.item = b;
    ASSERT_EQ(send(h, tlm::GetItemRect, 0, reinterpret_cast<intptr_t>(&r)), 1);
    // The marker inverts a 4-pixel band at the top of b's row.
    EXPECT_EQ(send(h, tlm::SetDropMark, 4, b), b);
    const QImage med = l.bilde();
    const auto ulike = [&foer](const QImage& b, int y) {
        int n = 0;
        for (int x = 0; x < b.width(); ++x)
            n += b.pixel(x, y) != foer.pixel(x, y);
        return n;
    };
    EXPECT_GT(ulike(med, r.top + 1), med.width() / 4);
    EXPECT_EQ(med.pixel(5, r.top + 6), foer.pixel(5, r.top + 6)) << "below the band nothing changes";
    // After the last row; a handle that is no item leaves the marker.
    EXPECT_EQ(send(h, tlm::SetDropMark, 0, tl::Last), tl::Last);
    EXPECT_EQ(send(h, tlm::SetDropMark, 0, 9999), tl::Last);
    const QImage sist = l.bilde();
    EXPECT_GT(ulike(sist, r.bottom + 1), sist.width() / 4);
    EXPECT_EQ(ulike(sist, r.top + 1), 0);
    EXPECT_EQ(send(h, tlm::SetDropMark, 0, 0), 0);
    // A cell's own background: the previous colour comes back.
    EXPECT_EQ(send(h, tlm::SetItemBkColor, a | (1u << 24), 0x0000FF), -1);
    EXPECT_EQ(send(h, tlm::GetItemBkColor, a, 1), 0x0000FF);
    EXPECT_EQ(send(h, tlm::GetItemBkColor, a, 0), -1);
    tlm::TlRektMelding c;
    c.item = a;
    ASSERT_EQ(send(h, tlm::GetItemRect, 1, reinterpret_cast<intptr_t>(&c)), 1);
    const QImage farget = l.bilde();
    EXPECT_EQ(QColor(farget.pixel(c.right - 3, c.top + 2)), QColor(255, 0, 0));
    EXPECT_EQ(send(h, tlm::SetItemBkColor, a | (255u << 24), -1), -1) << "column 0 had none";
    EXPECT_EQ(send(h, tlm::GetItemBkColor, a, 1), -1) << "255 clears every column";
}

TEST(TreeListMelding, ColumnsAreInsertedChangedAndDeletedByMessage)
{
    MeldingListe l;
    const pq::WindowId h = l.h;
    const TlItem a = meldingRad(h, u"a");
    l.t.Data().setText(a, 1, u"en");
    tlm::TlKolonneMelding ny;
    ny.mask = tlm::ColText | tlm::ColWidth | tlm::ColFmt;
    ny.text = u"Tredje";
    ny.cx = 70;
    ny.fmt = 1; // right
    EXPECT_EQ(send(h, tlm::InsertColumn, 2, reinterpret_cast<intptr_t>(&ny)), 2);
    EXPECT_EQ(send(h, tlm::GetColumnCount), 3);
    EXPECT_EQ(send(h, tlm::GetColumnWidth, 2), 70);
    EXPECT_EQ(send(h, tlm::GetColumnWidth, 7, 55), 55) << "a missing column gives the caller's width";
    EXPECT_EQ(send(h, tlm::SetColumnWidth, 2, 120), 1);
    EXPECT_EQ(send(h, tlm::GetColumnWidth, 2), 120);
    EXPECT_EQ(send(h, tlm::SetColumnWidth, 2, -1), 0);
    EXPECT_EQ(send(h, tlm::SetColumnWidth, 7, 10), 0);
    tlm::TlKolonneMelding les;
    les.mask = tlm::ColText | tlm::ColFmt | tlm::ColWidth;
    ASSERT_EQ(send(h, tlm::GetColumn, 2, reinterpret_cast<intptr_t>(&les)), 1);
    EXPECT_EQ(les.text, u"Tredje");
    EXPECT_EQ(les.fmt & 3, 1);
    EXPECT_EQ(les.cx, 120);
    // The marker keeps the width; the heading and alignment change.
    tlm::TlKolonneMelding endre;
    endre.mask = tlm::ColText | tlm::ColFmt | tlm::ColWidth;
    endre.text = u"Siste";
    endre.fmt = 2;
    endre.cx = tlm::KeepWidth;
    EXPECT_EQ(send(h, tlm::SetColumn, 2, reinterpret_cast<intptr_t>(&endre)), 1);
    ASSERT_EQ(send(h, tlm::GetColumn, 2, reinterpret_cast<intptr_t>(&les)), 1);
    EXPECT_EQ(les.text, u"Siste");
    EXPECT_EQ(les.fmt & 3, 2);
    EXPECT_EQ(les.cx, 120);
    EXPECT_EQ(send(h, tlm::SetColumn, 9, reinterpret_cast<intptr_t>(&endre)), 0);
    // A locked width.
    tlm::TlKolonneMelding laas;
    laas.mask = tlm::ColLock;
    laas.fmt = 0x20000000;
    EXPECT_EQ(send(h, tlm::SetColumn, 2, reinterpret_cast<intptr_t>(&laas)), 1);
    EXPECT_EQ(l.t.Data().column(2)->fixedWidth, 120);
    // Deleting column 1 moves column 2's cells and heading down.
    l.t.Data().setText(a, 2, u"to");
    EXPECT_EQ(send(h, tlm::DeleteColumn, 1), 1);
    EXPECT_EQ(send(h, tlm::GetColumnCount), 2);
    EXPECT_EQ(l.t.Data().text(a, 1).value_or(u""), u"to");
    ASSERT_EQ(send(h, tlm::GetColumn, 1, reinterpret_cast<intptr_t>(&les)), 1);
    EXPECT_EQ(les.text, u"Siste");
    EXPECT_EQ(send(h, tlm::DeleteColumn, 5), 0);
    // An automatic column of weight 3 shares the free width.
    tlm::TlKolonneMelding auto3;
    auto3.mask = tlm::ColWeight | tlm::ColText;
    auto3.cx = 3;
    EXPECT_EQ(send(h, tlm::InsertColumn, 9, reinterpret_cast<intptr_t>(&auto3)), 2);
    EXPECT_EQ(l.t.Data().column(2)->weight, 3);
    for (int i = 3; i < 32; ++i)
        ASSERT_GE(send(h, tlm::InsertColumn, static_cast<uintptr_t>(i), reinterpret_cast<intptr_t>(&ny)), 0);
    EXPECT_EQ(send(h, tlm::InsertColumn, 40, reinterpret_cast<intptr_t>(&ny)), -1) << "the 33rd";
}

TEST(TreeListMelding, ValueImagesOnlyForEditableColumns)
{
    MeldingListe l;
    const pq::WindowId h = l.h;
    EXPECT_EQ(send(h, tlm::SetColumnValueImage, 1, 5), 0);
    const std::vector<std::u16string> valg{u"ja", u"nei"};
    ASSERT_EQ(send(h, tlm::SetColumnEdit, tlm::ColumnEditPack(1, 4), reinterpret_cast<intptr_t>(&valg)), 1);
    EXPECT_EQ(send(h, tlm::SetColumnValueImage, 1, 5), 1);
    EXPECT_EQ(l.t.Data().column(1)->valueImageBase, 5);
    EXPECT_EQ(send(h, tlm::SetColumnValueImage, 4, 5), 0);
}

TEST(TreeListMelding, SelectSubtreeSelectsAndDeselectsButLeavesTheCaret)
{
    const auto tre = [](MeldingListe& l, std::vector<TlItem>& v) {
        v.push_back(meldingRad(l.h, u"a"));
        v.push_back(meldingRad(l.h, u"a1", v[0]));
        v.push_back(meldingRad(l.h, u"a2", v[0]));
        v.push_back(meldingRad(l.h, u"a21", v[2]));
        v.push_back(meldingRad(l.h, u"b"));
        v.push_back(meldingRad(l.h, u"b1", v[4]));
    };
    {
        MeldingListe l;
        std::vector<TlItem> v;
        tre(l, v);
        EXPECT_EQ(send(l.h, tlm::SelectSubtree, 1, v[0]), 0) << "single selection";
    }
    MeldingListe l(tl::ExMultiSelect);
    std::vector<TlItem> v;
    tre(l, v);
    const auto valgte = [&] {
        std::vector<TlItem> s;
        for (TlItem i : v)
            if (l.t.Data().state(i) & tl::Selected)
                s.push_back(i);
        return s;
    };
    EXPECT_EQ(send(l.h, tlm::SelectItem, 9, v[5]), 1); // the caret on b1
    // a2 and its siblings after it (none) with descendants.
    EXPECT_EQ(send(l.h, tlm::SelectSubtree, 1, v[2]), 1);
    EXPECT_EQ(valgte(), (std::vector<TlItem>{v[2], v[3], v[5]}));
    // From the roots without descendants: a and b.
    EXPECT_EQ(send(l.h, tlm::SelectSubtree, 0, tl::Root), 1);
    EXPECT_EQ(valgte(), (std::vector<TlItem>{v[0], v[2], v[3], v[4], v[5]}));
    EXPECT_EQ(send(l.h, tlm::Setting, 6), 5);
    // Deselecting everything leaves the caret's item selected.
    EXPECT_EQ(send(l.h, tlm::SelectSubtree, 3, tl::Root), 1);
    EXPECT_EQ(valgte(), (std::vector<TlItem>{v[5]}));
    EXPECT_EQ(send(l.h, tlm::Setting, 6), 1);
    EXPECT_EQ(send(l.h, tlm::SelectSubtree, 1, 9999), 0);
}

// Under single expand a selection opens the new branch and closes the old
// one up to the ancestor both share; the parent is told first and may keep
// either side as it is.
TEST(TreeListMelding, SingleExpandClosesTheOldBranchAndOpensTheNew)
{
    CTreeListCtrl t(nullptr, tl::HasButtons | tl::LinesAtRoot | tl::SingleExpand);
    t.resize(300, 300);
    t.InsertColumn(0, u"Navn", 0, -1);
    t.show();
    const pq::WindowId h = t.Handle();
    const TlItem a = meldingRad(h, u"a");
    const TlItem a1 = meldingRad(h, u"a1", a);
    const TlItem a1x = meldingRad(h, u"a1x", a1);
    const TlItem b = meldingRad(h, u"b");
    const TlItem b1 = meldingRad(h, u"b1", b);
    meldingRad(h, u"b1x", b1);
    std::vector<std::pair<TlItem, TlItem>> varsler;
    intptr_t svar = 0;
    t.Data().setNotifyHandler([&](kovla::ui::TlNotify& nm) -> intptr_t {
        if (nm.code != tl::SingleExpandNotify)
            return 0;
        varsler.emplace_back(nm.oldItem, nm.item);
        return svar;
    });
    const auto aapen = [&](TlItem i) { return (send(h, tlm::GetItemState, i) & tl::Expanded) != 0; };
    ASSERT_EQ(send(h, tlm::SelectItem, 9, a1), 1);
    EXPECT_TRUE(aapen(a1)) << "the new item opens";
    EXPECT_TRUE(aapen(a)) << "and its closed parent";
    ASSERT_EQ(send(h, tlm::SelectItem, 9, a1x), 1);
    EXPECT_TRUE(aapen(a1)) << "the shared ancestor stays open";
    ASSERT_EQ(send(h, tlm::SelectItem, 9, b1), 1);
    EXPECT_FALSE(aapen(a1));
    EXPECT_FALSE(aapen(a));
    EXPECT_TRUE(aapen(b));
    EXPECT_TRUE(aapen(b1));
    ASSERT_EQ(varsler.size(), 3u);
    EXPECT_EQ(varsler[2], std::make_pair(a1x, b1));
    // The parent keeps the old branch open and the new one closed.
    svar = tl::SkipOld | tl::SkipNew;
    ASSERT_EQ(send(h, tlm::SelectItem, 9, a), 1);
    EXPECT_TRUE(aapen(b1));
    EXPECT_FALSE(aapen(a));
    t.Data().setNotifyHandler({});
}

// The insert mark is a row of its own before or after the item, counted
// while it is there; a new mark takes the old one's place.
TEST(TreeListMelding, InsertMarkIsATemporaryRowAndDropHiliteTheHotMark)
{
    CTreeListCtrl t(nullptr, tl::HasButtons | tl::LinesAtRoot);
    t.resize(300, 200);
    t.InsertColumn(0, u"Navn", 0, -1);
    t.InsertColumn(1, u"Verdi", 0, -1);
    t.show();
    const pq::WindowId h = t.Handle();
    const TlItem a = meldingRad(h, u"a");
    const TlItem b = meldingRad(h, u"b");
    EXPECT_EQ(send(h, tlm::SetInsertMark, 0, 0), 0) << "no mark to take away";
    const auto foran = static_cast<TlItem>(send(h, tlm::SetInsertMark, 1, b));
    ASSERT_NE(foran, 0u);
    EXPECT_EQ(send(h, tlm::GetCount), 3);
    EXPECT_EQ(send(h, tlm::GetNextItem, tl::Next, a), foran);
    EXPECT_EQ(send(h, tlm::GetNextItem, tl::Next, foran), b);
    EXPECT_EQ(send(h, tlm::GetItemBkColor, foran, 1), send(h, tlm::GetInsertMarkColor));
    const auto etter = static_cast<TlItem>(send(h, tlm::SetInsertMark, 0, a));
    ASSERT_NE(etter, 0u);
    EXPECT_EQ(send(h, tlm::GetCount), 3) << "the first mark went";
    EXPECT_EQ(send(h, tlm::GetNextItem, tl::Next, a), etter);
    EXPECT_EQ(send(h, tlm::GetNextItem, tl::Next, etter), b);
    EXPECT_EQ(send(h, tlm::SetInsertMark, 0, 0), 1);
    EXPECT_EQ(send(h, tlm::GetCount), 2);
    // Deleted by the parent, the mark is forgotten.
    const auto igjen = static_cast<TlItem>(send(h, tlm::SetInsertMark, 0, b));
    ASSERT_EQ(send(h, tlm::DeleteItem, 0, igjen), 1);
    EXPECT_EQ(send(h, tlm::SetInsertMark, 0, 0), 0);
    EXPECT_EQ(send(h, tlm::GetCount), 2);

    EXPECT_EQ(send(h, tlm::SelectItem, tl::DropHilite, b), 1);
    EXPECT_EQ(t.HotItem(), b);
    EXPECT_EQ(send(h, tlm::SelectItem, tl::DropHilite, 0), 1);
    EXPECT_EQ(t.HotItem(), 0u);
}

// A fixed row height loses an odd pixel unless the arrows may leave edits.
TEST(TreeListMelding, OddRowHeightOnlyWithEditArrows)
{
    CTreeListCtrl t(nullptr, tl::HasButtons);
    t.InsertColumn(0, u"Navn", 0, -1);
    const pq::WindowId h = t.Handle();
    send(h, tlm::SetItemHeight, 17);
    EXPECT_EQ(send(h, tlm::GetItemHeight), 16);
    send(h, tlm::SetExtendedStyle, tl::ExEditArrows, tl::ExEditArrows);
    send(h, tlm::SetItemHeight, 17);
    EXPECT_EQ(send(h, tlm::GetItemHeight), 17);
}
