// The tree list's input: Ctrl+PgDn, incremental search (kept per control),
// in-place editing with Return and Escape, drawn check boxes with single
// check, multi-selection with Ctrl and Shift, and a drag that moves an item.
#include "CTreeListCtrl.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>

#include <thread>

using kovla::ui::TlInsert;
using kovla::ui::TlItem;
using kovla::ui::TlNotify;
namespace tl = kovla::ui::tl;

namespace {

// Each test builds one of these: a shown control with two columns, and a handler that records
// notifications and gives back canned answers. The handler holds this, so a Liste must stay where
// it was built and must not be copied or moved. It is installed last, so inserting the columns and
// showing the control leave no entries in varsler.
struct Liste {
    explicit Liste(uint32_t stil = tl::HasButtons | tl::LinesAtRoot, uint32_t ut = 0, int hoyde = 200)
        : t(nullptr, stil, ut)
    {
        t.resize(300, hoyde);
        t.InsertColumn(0, u"Navn", 0, -1);
        t.InsertColumn(1, u"Verdi", 0, -1);
        t.show();
        t.Data().setNotifyHandler([this](TlNotify& nm) {
            // The copy is taken before the control sees the answer, so it holds what the parent
            // was offered, not what came of it.
            varsler.push_back(nm);
            // Without an entry in svar the answer is 0. The count test keeps operator[] from
            // adding an entry for each code that comes by.
            return svar.count(nm.code) ? svar[nm.code] : 0;
        });
    }
    // Adds a row with text in column 0 only; the other cells stay empty until a test fills them.
    // Several tests rely on rows standing in the order they were added.
    TlItem rad(const std::u16string& tekst, intptr_t forelder = tl::Root)
    {
        TlInsert ins;
        ins.parent = forelder;
        ins.text = tekst;
        return t.InsertItem(ins);
    }
    // Sends the press straight to the control, whether it has the focus or not, and returns when
    // it has been handled. No release follows.
    void tast(int k, Qt::KeyboardModifiers mod = Qt::NoModifier, const QString& tekst = {})
    {
        QKeyEvent e(QEvent::KeyPress, k, mod, tekst);
        QApplication::sendEvent(&t, &e);
    }
    // The key code is 0, so the search has only the event's text to go by.
    void skriv(char c) { tast(0, Qt::NoModifier, QString(QChar(c))); }
    // Positions are in the viewport's coordinates, the same as ItemRect gives, and the event goes
    // to the viewport, not to the control around it.
    void mus(QEvent::Type type, QPoint p, Qt::KeyboardModifiers mod = Qt::NoModifier,
             Qt::MouseButton knapp = Qt::LeftButton)
    {
        // Qt reports the buttons still held after the event, so a release has none. A move with
        // the default button therefore counts as a drag with the left button down.
        const Qt::MouseButtons knapper = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(knapp);
        QMouseEvent e(type, QPointF(p), t.viewport()->mapToGlobal(QPointF(p)), knapp, knapper, mod);
        QApplication::sendEvent(t.viewport(), &e);
    }
    QPoint midt(TlItem i, int kol = 0) { return t.ItemRect(i, kol).center(); }
    // A move with no button held is plain hovering; with the default button of mus it would look
    // like a drag.
    void flytt(QPoint p) { mus(QEvent::MouseMove, p, Qt::NoModifier, Qt::NoButton); }
    int antall(int kode) const
    {
        int n = 0;
        for (const TlNotify& v : varsler)
            n += v.code == kode;
        return n;
    }
    // Searches from the back for the newest notification with this code, null when there is none.
    // The pointer goes into varsler and is dead once another notification is recorded, so read it
    // before the next event.
    const TlNotify* siste(int kode) const
    {
        for (auto it = varsler.rbegin(); it != varsler.rend(); ++it)
            if (it->code == kode)
                return &*it;
        return nullptr;
    }

    CTreeListCtrl t;
    std::vector<TlNotify> varsler;
    // Answers by notification code. An entry stays in force for later notifications of that code
    // until it is changed or erased.
    std::map<int, intptr_t> svar;
};

} // namespace

TEST(TreeListInput, CtrlPageDownScrollsByTheFullRowsAndKeepsTheCaret)
{
    // A height of 120 is far too little for 40 rows, so there is something to scroll.
    Liste l(tl::HasButtons, 0, 120);
    for (int i = 0; i < 40; ++i)
        l.rad(u"rad " + QString::number(i).toStdU16String());
    l.tast(Qt::Key_Down);
    const TlItem caret = l.t.Data().caret();
    // Whole division counts only rows that fit completely: a viewport of 100 pixels with rows of
    // 18 gives 5, and the 10 pixels left over are not a row.
    const int side = l.t.viewport()->height() / l.t.RadHoyde();
    // With a single full row, "full rows less one" would be no move at all and the checks below
    // would prove nothing.
    ASSERT_GT(side, 1);
    l.tast(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(l.t.ForsteRad(), side);
    EXPECT_EQ(l.t.Data().caret(), caret);
    l.tast(Qt::Key_PageDown, Qt::ControlModifier);
    // Exactly twice the page, which also needs the 40 rows to reach far enough that the scroll
    // range does not cut the second step short.
    EXPECT_EQ(l.t.ForsteRad(), 2 * side);
    l.tast(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(l.t.ForsteRad(), 0);
    // Without Ctrl PgDn moves the caret by the full rows less one.
    l.tast(Qt::Key_PageDown);
    // The caret starts on row 0, so with 5 full rows it lands on index 4, the last row fully in
    // view.
    EXPECT_EQ(l.t.Data().caret(), l.t.Data().visibleRows()[static_cast<size_t>(side - 1)]);
    l.tast(Qt::Key_End);
    EXPECT_EQ(l.t.Data().caret(), l.t.Data().visibleRows().back());
    EXPECT_GT(l.t.ForsteRad(), 0) << "the caret is scrolled into view";
}

TEST(TreeListInput, TypingSearchesRowsAndEachControlKeepsItsOwnSearch)
{
    Liste l;
    const TlItem alfa = l.rad(u"alfa");
    const TlItem abc = l.rad(u"ABC");
    const TlItem ab2 = l.rad(u"abba");
    l.tast(Qt::Key_Home);
    ASSERT_EQ(l.t.Data().caret(), alfa);
    // The caret is on "alfa", which also begins with a. A first letter searches from the row after
    // the caret, so "ABC" is found instead.
    l.skriv('a');
    EXPECT_EQ(l.t.Data().caret(), abc) << "the search starts after the caret";
    // A further letter lengthens the search text and tries the caret's own row first. "ABC" still
    // matches "ab", so the caret stays; starting after it would jump to "abba".
    l.skriv('b');
    EXPECT_EQ(l.t.Data().caret(), abc) << "\"ab\" in any case, from the caret row";
    // The search text is kept in capitals, whatever case was typed.
    EXPECT_EQ(l.t.Soketekst(), u"AB");
    // The same single letter again moves on to the next row beginning with it.
    Liste m;
    m.rad(u"bok");
    const TlItem b2 = m.rad(u"Bil");
    m.rad(u"hus");
    m.tast(Qt::Key_Home);
    m.skriv('b');
    EXPECT_EQ(m.t.Data().caret(), b2);
    // The repeated b does not make the search "BB", which no row matches. It looks for b again
    // after "Bil", passes "hus" and wraps round to "bok" in row 0.
    m.skriv('b');
    EXPECT_EQ(m.t.Data().caret(), m.t.Data().visibleRows()[0]);
    EXPECT_EQ(l.t.Soketekst(), u"AB") << "the other control's search is its own";
    // Latin-1 letters fold too.
    Liste o;
    o.rad(u"alfa");
    const TlItem oyer = o.rad(u"Øyer");
    // Built by hand because skriv takes a single char, and this letter needs more than one byte in
    // UTF-8.
    QKeyEvent oe(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ø"));
    QApplication::sendEvent(&o.t, &oe);
    EXPECT_EQ(o.t.Data().caret(), oyer);
    // After a pause of more than a second a new search begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    l.tast(Qt::Key_Home);
    // This must be a new search: "AB" from before with "abb" added would match no row. From "alfa"
    // the a goes to "ABC", and ab stays there.
    l.skriv('a');
    l.skriv('b');
    // "ABC" no longer matches "abb", so the search leaves the caret's row and finds "abba".
    l.skriv('b');
    EXPECT_EQ(l.t.Data().caret(), ab2);
    // Just over the limit of one second. Were the old text still alive, the next a would make
    // "ABBA" and the caret would stay on "abba"; a new search for "A" wraps round to "alfa"
    // instead.
    std::this_thread::sleep_for(std::chrono::milliseconds(1050));
    l.skriv('a');
    EXPECT_EQ(l.t.Soketekst(), u"A");
    EXPECT_EQ(l.t.Data().caret(), l.t.Data().visibleRows()[0]);
    // A parent that answers the key itself keeps the character from the search.
    l.svar[tl::KeyDown] = 1;
    l.skriv('o');
    EXPECT_EQ(l.t.Soketekst(), u"A");
}

TEST(TreeListInput, ReturnAcceptsAndEscapeCancelsAnEdit)
{
    Liste l(tl::HasButtons | tl::EditLabels);
    // No choices and edit mode 1 make column 0 a plain text field. Return on a row, at the end of
    // the test, needs this mode.
    l.t.Data().setColumnChoices(0, {}, 1);
    const TlItem a = l.rad(u"gammel");
    const TlItem tom = l.rad(u"");
    EXPECT_EQ(Liste().t.EditLabel(1, 0), nullptr) << "no editing without the style";
    // The cast gives null when the editor is of another kind, so the check below covers both that
    // an editor opened and that it is a line edit.
    auto* e = qobject_cast<QLineEdit*>(l.t.EditLabel(a, 0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(l.siste(tl::BeginLabelEdit)->text, u"gammel");
    e->setText(QStringLiteral("ny"));
    // In Qt setText does not emit textEdited; only typing does. The signal is sent by hand so that
    // the edit counts as changed by the user.
    Q_EMIT e->textEdited(QStringLiteral("ny"));
    QKeyEvent retur(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(e, &retur);
    // The editor is gone after Return, so e must not be used again until EditLabel has given a new
    // one.
    EXPECT_EQ(l.t.Editor(), nullptr);
    EXPECT_EQ(l.t.Data().text(a, 0), u"ny");
    ASSERT_NE(l.siste(tl::EndLabelEdit), nullptr);
    // Compared as a whole, so that no other flag, such as the one for cancelling, may be set.
    EXPECT_EQ(l.siste(tl::EndLabelEdit)->action, tl::EditReturn | tl::EditChanged);
    // Escape: nothing stored, the parent is told with the cancel flag.
    e = qobject_cast<QLineEdit*>(l.t.EditLabel(a, 0));
    ASSERT_NE(e, nullptr);
    e->setText(QStringLiteral("borte"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(e, &esc);
    EXPECT_EQ(l.t.Data().text(a, 0), u"ny");
    // Only the cancel bit is tested here; other bits may be set beside it.
    EXPECT_TRUE(l.siste(tl::EndLabelEdit)->action & tl::EditCancelled);
    EXPECT_TRUE(l.siste(tl::EndLabelEdit)->text.empty());
    // A parent that rejects the text keeps the old one; one that refuses the start gets no editor.
    l.svar[tl::EndLabelEdit] = 1;
    e = qobject_cast<QLineEdit*>(l.t.EditLabel(a, 0));
    e->setText(QStringLiteral("avvist"));
    // The argument says whether to cancel: false tries to store the text. The result is true
    // although the parent rejects it, so true does not mean that the text was stored.
    EXPECT_TRUE(l.t.EndEditLabelNow(false));
    EXPECT_EQ(l.t.Data().text(a, 0), u"ny");
    // For BeginLabelEdit a nonzero answer refuses the edit before an editor is made.
    l.svar[tl::BeginLabelEdit] = 1;
    EXPECT_EQ(l.t.EditLabel(a, 0), nullptr);
    // Without this the two answers would stay in force, and the edits below would be refused.
    l.svar.clear();
    // An empty cell gets an edit field 48 pixels wide at least, a combo box 60.
    QWidget* w = l.t.EditLabel(tom, 1);
    ASSERT_NE(w, nullptr);
    EXPECT_GE(w->width(), 48);
    l.t.EndEditLabelNow(true);
    // With choices given, the same column now gets a combo box in place of the edit field.
    l.t.Data().setColumnChoices(1, {u"ja", u"nei"}, 1);
    auto* c = qobject_cast<QComboBox*>(l.t.EditLabel(tom, 1, 2));
    ASSERT_NE(c, nullptr);
    EXPECT_GE(c->width(), 60);
    EXPECT_EQ(c->count(), 2);
    // The index picks from the choices given above: 0 is "ja", 1 is "nei". Ending the edit stores
    // the text of the chosen entry.
    c->setCurrentIndex(1);
    l.t.EndEditLabelNow(false);
    EXPECT_EQ(l.t.Data().text(tom, 1), u"nei");
    // Return on a row of an editable column opens the editor.
    l.t.Data().selectItem(a);
    l.tast(Qt::Key_Return);
    EXPECT_EQ(l.antall(tl::Return), 1);
    EXPECT_NE(l.t.Editor(), nullptr);
    // Cancelled so that the control is not destroyed with an editor still open.
    l.t.EndEditLabelNow(true);
}

TEST(TreeListInput, CheckBoxesAreDrawnAndSingleCheckUnchecksTheOther)
{
    Liste l(tl::CheckBoxes | tl::LinesAtRoot, tl::ExSingleCheck);
    const TlItem a = l.rad(u"en");
    const TlItem b = l.rad(u"to");
    // A point 28 pixels in from the left edge of the cell, at half the row's height. It is tied to
    // how the control lays out a row, and the hit test below confirms it before any click depends
    // on it.
    const auto boks = [&](TlItem i) {
        const QRect r = l.t.ItemRect(i, 0);
        return QPoint(r.left() + 19 + 2 + 7, r.center().y());
    };
    uint32_t flagg = 0;
    EXPECT_EQ(l.t.HitTest(boks(a), nullptr, &flagg), a);
    EXPECT_EQ(flagg, CTreeListCtrl::kPaSjekk);
    // The picture has to be taken before the first click, as it is what the drawn check mark is
    // compared with.
    const QImage for_ = l.t.viewport()->grab().toImage();
    l.mus(QEvent::MouseButtonPress, boks(a));
    l.mus(QEvent::MouseButtonRelease, boks(a));
    EXPECT_TRUE(l.t.Data().isChecked(a));
    EXPECT_EQ(l.siste(tl::CheckChanged)->item, a);
    EXPECT_NE(l.t.viewport()->grab().toImage(), for_) << "the check mark is drawn";
    // No release follows: the box already changes on the press.
    l.mus(QEvent::MouseButtonPress, boks(b));
    EXPECT_TRUE(l.t.Data().isChecked(b));
    EXPECT_FALSE(l.t.Data().isChecked(a));
    // A click on the checked item changes nothing; Space checks the caret's.
    l.mus(QEvent::MouseButtonPress, boks(b));
    EXPECT_TRUE(l.t.Data().isChecked(b));
    // Space acts on the caret's item, so the caret is moved to the unchecked one first.
    l.t.Data().selectItem(a);
    l.tast(Qt::Key_Space);
    EXPECT_TRUE(l.t.Data().isChecked(a));
    EXPECT_FALSE(l.t.Data().isChecked(b));
}

TEST(TreeListInput, CtrlAndShiftClicksSelectSeveral)
{
    Liste l(tl::LinesAtRoot, tl::ExMultiSelect);
    std::vector<TlItem> r;
    for (const char16_t* t : {u"a", u"b", u"c", u"d", u"e"})
        r.push_back(l.rad(t));
    // The plain click also sets the anchor from which the Shift click below selects.
    l.mus(QEvent::MouseButtonPress, l.midt(r[1]));
    l.mus(QEvent::MouseButtonRelease, l.midt(r[1]));
    l.mus(QEvent::MouseButtonPress, l.midt(r[3]), Qt::ShiftModifier);
    // The whole vector is compared, so the items must also come in the order of the rows.
    EXPECT_EQ(l.t.Data().selectedItems(), (std::vector<TlItem>{r[1], r[2], r[3]}));
    // Ctrl toggles one item: r[2] leaves the selection, yet the caret goes to it. Caret and
    // selection are separate things here, and the caret's item need not be selected.
    l.mus(QEvent::MouseButtonPress, l.midt(r[2]), Qt::ControlModifier);
    EXPECT_EQ(l.t.Data().selectedItems(), (std::vector<TlItem>{r[1], r[3]}));
    EXPECT_EQ(l.t.Data().caret(), r[2]) << "the focus item";
    // A plain click on a selected item keeps the selection until the release.
    l.mus(QEvent::MouseButtonPress, l.midt(r[3]));
    EXPECT_EQ(l.t.Data().selectedCount(), 2u);
    // The release, with no drag in between, reduces the selection to the clicked item.
    l.mus(QEvent::MouseButtonRelease, l.midt(r[3]));
    EXPECT_EQ(l.t.Data().selectedItems(), (std::vector<TlItem>{r[3]}));
    // Shift+Down extends from the anchor.
    l.tast(Qt::Key_Down, Qt::ShiftModifier);
    // The anchor followed the plain click to r[3]. From the old anchor r[1] the range would have
    // been r[1] to r[4].
    EXPECT_EQ(l.t.Data().selectedItems(), (std::vector<TlItem>{r[3], r[4]}));
}

TEST(TreeListInput, ADragMovesTheItemBeforeTheRowOrOntoIt)
{
    Liste l(tl::HasButtons | tl::LinesAtRoot);
    const TlItem a = l.rad(u"a");
    const TlItem b = l.rad(u"b");
    const TlItem c = l.rad(u"c");
    const TlItem d = l.rad(u"d");
    const int h = l.t.RadHoyde();
    // Drag "d" to the upper half of "b": it goes before "b".
    l.mus(QEvent::MouseButtonPress, l.midt(d));
    // A move of 5 pixels with the button down is enough to start the drag, though it is still
    // close to where the press was.
    l.mus(QEvent::MouseMove, l.midt(d) + QPoint(0, -5));
    EXPECT_EQ(l.antall(tl::BeginDrag), 1);
    EXPECT_TRUE(l.t.AutoRullingGaar()) << "the edges scroll while dragging";
    EXPECT_FALSE(l.t.CreateDragImage(d).isNull());
    // With rows 20 high this is 5 - 10 + 1 = -4, four pixels above the top of "b"; the release
    // below comes one pixel under that edge. Both lie by the gap between "a" and "b", which is
    // where "d" goes.
    l.mus(QEvent::MouseMove, l.t.ItemRect(b).topLeft() + QPoint(20, h / 4) - QPoint(0, h / 2) + QPoint(0, 1));
    l.mus(QEvent::MouseButtonRelease, l.t.ItemRect(b).topLeft() + QPoint(20, 1));
    EXPECT_EQ(l.t.Data().visibleRows(), (std::vector<TlItem>{a, d, b, c}));
    // The release must also stop the automatic scrolling.
    EXPECT_FALSE(l.t.AutoRullingGaar());
    ASSERT_NE(l.siste(tl::Dropped), nullptr);
    EXPECT_EQ(l.siste(tl::Dropped)->item, d);
    EXPECT_EQ(l.siste(tl::Dropped)->width, 1);
    // With Ctrl onto "a": "c" becomes its child and "a" opens.
    l.mus(QEvent::MouseButtonPress, l.midt(c));
    // Ctrl turns the drop from between rows to onto the row under the mouse.
    l.mus(QEvent::MouseMove, l.midt(a), Qt::ControlModifier);
    l.mus(QEvent::MouseButtonRelease, l.midt(a), Qt::ControlModifier);
    EXPECT_EQ(l.t.Data().nextItem(c, tl::Parent), a);
    EXPECT_TRUE(l.t.Data().state(a) & tl::Expanded);
    // Onto its own child is no target: nothing moves.
    const size_t slipp = static_cast<size_t>(l.antall(tl::Dropped));
    l.mus(QEvent::MouseButtonPress, l.midt(a));
    // "c" can be pointed at because the drop before opened "a". Putting "a" under "c" would make
    // the two each other's ancestor.
    l.mus(QEvent::MouseMove, l.midt(c), Qt::ControlModifier);
    l.mus(QEvent::MouseButtonRelease, l.midt(c), Qt::ControlModifier);
    EXPECT_EQ(static_cast<size_t>(l.antall(tl::Dropped)), slipp);
    EXPECT_EQ(l.t.Data().nextItem(c, tl::Parent), a);
}

TEST(TreeListInput, CellSelectionMovesTheCaretBetweenColumns)
{
    Liste l(tl::HasButtons | tl::LinesAtRoot, tl::ExCellSelect);
    l.t.InsertColumn(2, u"Merknad", 0, -1);
    const TlItem a = l.rad(u"a");
    const TlItem b = l.rad(u"b");
    // The child gives "b" a closed branch to open later; until then only two rows are visible.
    l.rad(u"b1", b);
    l.tast(Qt::Key_Down);
    ASSERT_EQ(l.t.Data().caret(), a);
    // Under cell selection Right moves along the columns before it does anything to the branch.
    l.tast(Qt::Key_Right);
    EXPECT_EQ(l.t.Data().caretColumn(), 1);
    ASSERT_NE(l.siste(tl::SelChanged), nullptr);
    EXPECT_EQ(l.siste(tl::SelChanged)->column, 1);
    l.tast(Qt::Key_Right);
    l.tast(Qt::Key_Right); // the last column, a leaf: stays
    EXPECT_EQ(l.t.Data().caretColumn(), 2);
    EXPECT_EQ(l.t.Data().caret(), a);
    l.tast(Qt::Key_Down);
    EXPECT_EQ(l.t.Data().caret(), b);
    EXPECT_EQ(l.t.Data().caretColumn(), 2) << "the column stays";
    // Three rows are now visible: "a", "b" and "b1".
    l.tast(Qt::Key_Right); // the last column of a closed branch: opens it
    EXPECT_EQ(l.t.Data().visibleRows().size(), 3u);
    // Left goes back one column and leaves the branch open.
    l.tast(Qt::Key_Left);
    EXPECT_EQ(l.t.Data().caretColumn(), 1);
    // A click selects the cell under it.
    l.mus(QEvent::MouseButtonPress, l.midt(a, 2));
    l.mus(QEvent::MouseButtonRelease, l.midt(a, 2));
    EXPECT_EQ(l.t.Data().caret(), a);
    EXPECT_EQ(l.t.Data().caretColumn(), 2);
    // Only the caret's cell is marked: in the highlight while the control
    // has the focus (as after the user's click in its window), quieter
    // without it.
    QApplication::setActiveWindow(&l.t);
    l.t.setFocus();
    // Qt gives the focus only within the active window. Without it the first colour check below
    // would fail for a reason that has nothing to do with the drawing.
    ASSERT_TRUE(l.t.hasFocus());
    QImage bilde(l.t.viewport()->size(), QImage::Format_ARGB32);
    l.t.viewport()->render(&bilde);
    const QColor merke = l.t.palette().color(QPalette::Highlight);
    // Row "a" has text in column 0 only, so a point in columns 1 or 2 shows the background and not
    // part of a letter.
    EXPECT_EQ(bilde.pixelColor(l.t.ItemRect(a, 2).center() + QPoint(20, 0)), merke);
    EXPECT_NE(bilde.pixelColor(l.t.ItemRect(a, 1).center() + QPoint(20, 0)), merke);
    l.t.clearFocus();
    l.t.viewport()->render(&bilde);
    // Without the focus the caret's cell takes the palette's button colour, and again the cell
    // beside it must not.
    const QColor stille = l.t.palette().color(QPalette::Button);
    EXPECT_EQ(bilde.pixelColor(l.t.ItemRect(a, 2).center() + QPoint(20, 0)), stille);
    EXPECT_NE(bilde.pixelColor(l.t.ItemRect(a, 1).center() + QPoint(20, 0)), stille);
}

TEST(TreeListInput, CtrlClickMovesTheFocusCellInMultiSelection)
{
    Liste l(tl::LinesAtRoot, tl::ExMultiSelect | tl::ExCellSelect);
    std::vector<TlItem> r;
    for (const char16_t* t : {u"a", u"b", u"c"})
        r.push_back(l.rad(t));
    l.mus(QEvent::MouseButtonPress, l.midt(r[0]));
    l.mus(QEvent::MouseButtonRelease, l.midt(r[0]));
    // Ctrl adds r[2] to the selection and moves both the focus cell and the anchor there.
    l.mus(QEvent::MouseButtonPress, l.midt(r[2], 1), Qt::ControlModifier);
    EXPECT_EQ(l.t.Data().focusItem(), r[2]);
    EXPECT_EQ(l.t.Data().focusColumn(), 1);
    EXPECT_EQ(l.t.Data().selectedItems(), (std::vector<TlItem>{r[0], r[2]}));
    // Shift+Up extends from the anchor and the focus follows the caret.
    l.tast(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(l.t.Data().focusItem(), r[1]);
    // The range runs from the anchor r[2] to r[1], and r[0] drops out. From the first click's
    // anchor it would have been r[0] and r[1].
    EXPECT_EQ(l.t.Data().selectedItems(), (std::vector<TlItem>{r[1], r[2]}));
}

TEST(TreeListInput, ArrowKeysAtTheEndsOfTheTextLeaveTheEditor)
{
    Liste l(tl::HasButtons | tl::EditLabels, tl::ExCellSelect | tl::ExEditArrows);
    l.t.Data().setColumnChoices(0, {}, 1);
    l.t.Data().setColumnChoices(1, {}, 1);
    const TlItem a = l.rad(u"abc");
    const TlItem b = l.rad(u"def");
    l.t.SetItemText(a, 1, u"x");
    // An editor must be open when this is called. A key that leaves the editor reaches the control
    // as a posted event, so the queue is emptied here; otherwise the caret would not have moved
    // when the checks run.
    const auto tastIEditor = [&](int k, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, mod);
        QApplication::sendEvent(l.t.Editor(), &e);
        QCoreApplication::sendPostedEvents(&l.t, QEvent::KeyPress);
    };
    auto* e = qobject_cast<QLineEdit*>(l.t.EditLabel(a, 0));
    ASSERT_NE(e, nullptr);
    e->setText(QStringLiteral("abcd"));
    // Position 2 of "abcd" has text on both sides, so Right belongs to the editor.
    e->setCursorPosition(2);
    tastIEditor(Qt::Key_Right); // inside the text: stays
    ASSERT_EQ(l.t.Editor(), e);
    // Position 4 is the end of the text: from here a plain Right leaves, while Shift+Right stays
    // with the editor.
    e->setCursorPosition(4);
    tastIEditor(Qt::Key_Right, Qt::ShiftModifier); // Shift keeps the editor
    ASSERT_EQ(l.t.Editor(), e);
    tastIEditor(Qt::Key_Right);
    EXPECT_EQ(l.t.Editor(), nullptr);
    EXPECT_EQ(l.t.Data().text(a, 0), u"abcd") << "the edit is accepted";
    EXPECT_EQ(l.t.Data().caret(), a);
    EXPECT_EQ(l.t.Data().caretColumn(), 1) << "the caret moved to the next cell";
    // Left at position 0 with nothing selected, Down in an edit field.
    e = qobject_cast<QLineEdit*>(l.t.EditLabel(a, 1));
    ASSERT_NE(e, nullptr);
    // Setting the position also clears a selection, and Left leaves the editor only when nothing
    // is selected.
    e->setCursorPosition(0);
    tastIEditor(Qt::Key_Left);
    EXPECT_EQ(l.t.Data().caretColumn(), 0);
    ASSERT_NE(l.t.EditLabel(a, 0), nullptr);
    // An edit field has a single line, so Down leaves it wherever the cursor stands, and the caret
    // goes to the same column of the next row.
    tastIEditor(Qt::Key_Down);
    EXPECT_EQ(l.t.Editor(), nullptr);
    EXPECT_EQ(l.t.Data().caret(), b);
    // Without the style the keys stay in the editor.
    l.t.SetExtendedStyle(tl::ExCellSelect);
    ASSERT_NE(l.t.EditLabel(b, 0), nullptr);
    tastIEditor(Qt::Key_Down);
    EXPECT_NE(l.t.Editor(), nullptr);
    l.t.EndEditLabelNow(true);
}

TEST(TreeListInput, AClickOnTheCaretCellStartsEditing)
{
    Liste l(tl::HasButtons | tl::EditLabels, tl::ExCellSelect | tl::ExEditOnClick);
    // Only column 1 gets an edit mode. Column 0 has none, which the last two clicks depend on.
    l.t.Data().setColumnChoices(1, {}, 1);
    const TlItem a = l.rad(u"a");
    const TlItem b = l.rad(u"b");
    // A full click, press and release on the same spot, so that no drag begins.
    const auto klikk = [&](TlItem i, int kol, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        l.mus(QEvent::MouseButtonPress, l.midt(i, kol), mod);
        l.mus(QEvent::MouseButtonRelease, l.midt(i, kol), mod);
    };
    klikk(a, 1);
    EXPECT_EQ(l.t.Editor(), nullptr) << "the first click selects";
    klikk(a, 1, Qt::ControlModifier);
    EXPECT_EQ(l.t.Editor(), nullptr) << "not with Ctrl";
    // The caret has been on this cell since the first click, so a plain click now opens the
    // editor.
    klikk(a, 1);
    ASSERT_NE(l.t.Editor(), nullptr);
    EXPECT_EQ(l.siste(tl::BeginLabelEdit)->column, 1);
    const size_t n = l.varsler.size();
    l.t.EndEditLabelNow(true);
    klikk(b, 1);
    // The row already has the caret, but in column 1. This click only moves it to column 0, and
    // the next one meets the caret's own cell.
    klikk(b, 0);
    EXPECT_EQ(l.t.Editor(), nullptr) << "another cell of the caret's row, no edit mode";
    klikk(b, 0);
    EXPECT_EQ(l.t.Editor(), nullptr) << "column 0 has no edit mode";
    EXPECT_GT(l.varsler.size(), n);
}

TEST(TreeListInput, CellTooltipsFollowTheMouseAndADelayedOneWaitsForItsTicks)
{
    Liste l(tl::HasButtons | tl::LinesAtRoot, tl::ExTooltipNotify);
    const TlItem a = l.rad(u"kort");
    const TlItem b = l.rad(u"b");
    l.t.SetItemText(a, 1, u"en tekst som er altfor lang til å få plass i kolonnen sin");
    // The parent answers 0: the full text of a cell that does not fit.
    l.flytt(l.midt(a, 0));
    EXPECT_TRUE(l.t.TipsTekst().isEmpty()) << "a text that fits";
    // The parent is asked about the cell even when its text fits and no tooltip comes of it.
    EXPECT_EQ(l.siste(tl::CellTooltip)->column, 0);
    l.flytt(l.midt(a, 1));
    EXPECT_EQ(l.t.TipsTekst(), QStringLiteral("en tekst som er altfor lang til å få plass i kolonnen sin"));
    // The parent's own text after 1200 ms: three ticks of 500 ms.
    l.t.Data().setNotifyHandler([&](TlNotify& nm) -> intptr_t {
        if (nm.code != tl::CellTooltip)
            return 0;
        nm.text = u"fra forelderen";
        // Added to the flags already there; lParam then carries the delay in milliseconds.
        nm.action |= tl::TooltipDelayed;
        nm.lParam = 1200;
        return 1;
    });
    l.flytt(l.midt(b, 0));
    EXPECT_TRUE(l.t.TipsTekst().isEmpty());
    // 1200 / 500 is 2.4, rounded up to 3: the text may come late but not early.
    EXPECT_EQ(l.t.TipsNedtelling(), 3);
    // The ticks are called directly instead of waited for. Two of them make 1000 ms, short of
    // 1200, so nothing shows yet; the third makes 1500.
    l.t.TipsTikk();
    l.t.TipsTikk();
    EXPECT_TRUE(l.t.TipsTekst().isEmpty());
    l.t.TipsTikk();
    EXPECT_EQ(l.t.TipsTekst(), QStringLiteral("fra forelderen"));
    l.t.TipsTikk(); // the same cell keeps it
    EXPECT_EQ(l.t.TipsTekst(), QStringLiteral("fra forelderen"));
    // Leaving the control hides it.
    QEvent ut(QEvent::Leave);
    QApplication::sendEvent(l.t.viewport(), &ut);
    EXPECT_TRUE(l.t.TipsTekst().isEmpty());
    EXPECT_EQ(l.t.TipsNedtelling(), 0);
}

TEST(TreeListInput, TheHotMarkFollowsTheMouseUnderTrackSelect)
{
    Liste l(tl::LinesAtRoot | tl::TrackSelect, tl::ExCellSelect);
    const TlItem a = l.rad(u"a");
    const TlItem b = l.rad(u"b");
    // The straight stems of H give pixels in the full text colour, where smoothed edges would be
    // blends that match nothing.
    l.t.SetItemText(b, 1, u"HHHH");
    l.flytt(l.midt(b, 1));
    EXPECT_EQ(l.t.HotItem(), b);
    EXPECT_EQ(l.t.HotKolonne(), 1);
    // Drawn in the link colour.
    QImage bilde(l.t.viewport()->size(), QImage::Format_ARGB32);
    l.t.viewport()->render(&bilde);
    const QColor lenke = l.t.palette().color(QPalette::Link);
    // True when a pixel inside the rectangle has exactly the link colour. It reads bilde, which
    // must have been rendered first.
    const auto harLenkefarge = [&](const QRect& r) {
        for (int x = r.left(); x < r.right(); ++x)
            for (int y = r.top(); y < r.bottom(); ++y)
                if (bilde.pixelColor(x, y) == lenke)
                    return true;
        return false;
    };
    EXPECT_TRUE(harLenkefarge(l.t.ItemRect(b, 1)));
    // Column 0 of the same row has text too, so a mark on the whole row would show up here.
    EXPECT_FALSE(harLenkefarge(l.t.ItemRect(b, 0))) << "only the hot cell";
    l.flytt(QPoint(5, l.t.viewport()->height() - 2)); // below the rows
    EXPECT_EQ(l.t.HotItem(), 0u);
    // Columns count from 0, so 5 is the sixth. The call answers 0 when it refuses and 1 when it
    // has set the mark.
    EXPECT_EQ(l.t.SetHotItem(a, 5), 0) << "no sixth column";
    EXPECT_EQ(l.t.SetHotItem(a, 1), 1);
    EXPECT_EQ(l.t.HotItem(), a);
    // Item 0 is no item: this takes the mark away and still counts as done.
    EXPECT_EQ(l.t.SetHotItem(0, 0), 1);
    EXPECT_EQ(l.t.HotItem(), 0u);
}

namespace {

// A click at a chosen time in milliseconds, released 20 ms later. The time between two clicks
// comes from these stamps alone, so the tests need not wait.
void trykkVed(Liste& l, QPoint p, quint64 tid)
{
    QMouseEvent ned(QEvent::MouseButtonPress, QPointF(p), l.t.viewport()->mapToGlobal(QPointF(p)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    // An event built by hand has the timestamp 0 unless it is set, and then any two presses would
    // seem to come at once.
    ned.setTimestamp(tid);
    QApplication::sendEvent(l.t.viewport(), &ned);
    QMouseEvent opp(QEvent::MouseButtonRelease, QPointF(p), l.t.viewport()->mapToGlobal(QPointF(p)), Qt::LeftButton,
                    Qt::NoButton, Qt::NoModifier);
    opp.setTimestamp(tid + 20);
    QApplication::sendEvent(l.t.viewport(), &opp);
}

} // namespace

TEST(TreeListInput, InfoTipShowsTheItemTextAndDisablingHidesTheTooltip)
{
    Liste l(tl::HasButtons | tl::LinesAtRoot | tl::InfoTip);
    const TlItem a = l.rad(u"kort");
    l.t.Data().setText(a, 1, u"v");
    // The mouse is over column 1, whose text is "v", but the info tip shows the text of column 0.
    l.flytt(l.midt(a, 1));
    EXPECT_EQ(l.t.TipsTekst(), QStringLiteral("kort")) << "the item's text, also over another cell and where it fits";
    l.t.setEnabled(false);
    EXPECT_TRUE(l.t.TipsTekst().isEmpty());
    // Qt does not pass mouse events on to the handlers of a disabled widget, so the move brings
    // nothing up.
    l.flytt(l.midt(a));
    EXPECT_TRUE(l.t.TipsTekst().isEmpty()) << "none while disabled";
    l.t.setEnabled(true);
    // Enabling does not bring the tooltip back by itself; it takes a new move of the mouse.
    l.flytt(l.midt(a));
    EXPECT_EQ(l.t.TipsTekst(), QStringLiteral("kort"));
    // Without the style a text that fits gets none.
    Liste u;
    const TlItem b = u.rad(u"kort");
    u.flytt(u.midt(b));
    EXPECT_TRUE(u.t.TipsTekst().isEmpty());
}

TEST(TreeListInput, ASecondPressWithin700MsWhileATooltipShowsIsADoubleClick)
{
    Liste l(tl::HasButtons | tl::LinesAtRoot | tl::InfoTip);
    const TlItem a = l.rad(u"a");
    l.rad(u"a1", a);
    const QPoint p = l.midt(a);
    // The tooltip has to be showing before the presses, as the longer double click applies only
    // then.
    l.flytt(p);
    ASSERT_FALSE(l.t.TipsTekst().isEmpty());
    trykkVed(l, p, 10000);
    // 600 ms and 3 pixels from the first press. Events sent straight to a widget are not turned
    // into double clicks by Qt, so the notification comes from the control's own reckoning.
    trykkVed(l, p + QPoint(3, 0), 10600);
    EXPECT_EQ(l.antall(tl::DblClk), 1);
    EXPECT_TRUE(l.t.Data().state(a) & tl::Expanded) << "the double click opened the row";
    // 800 ms apart, 7 pixels apart, or without a tooltip: two clicks.
    trykkVed(l, p, 20000);
    trykkVed(l, p, 20800);
    trykkVed(l, p, 30000);
    // Only 300 ms apart, so the distance decides: 4 across and 3 down make 7 when the two are
    // added, though the straight line is 5.
    trykkVed(l, p + QPoint(4, 3), 30300);
    // Disabling hides the tooltip, and with no mouse move afterwards it stays away.
    l.t.setEnabled(false);
    l.t.setEnabled(true);
    ASSERT_TRUE(l.t.TipsTekst().isEmpty());
    trykkVed(l, p, 40000);
    // 100 ms apart on the same spot, which would be a double click if a tooltip were showing.
    trykkVed(l, p, 40100);
    EXPECT_EQ(l.antall(tl::DblClk), 1);
}

TEST(TreeListInput, DragRulesLimitWhatMovesAndWhere)
{
    Liste l(tl::HasButtons | tl::LinesAtRoot, 0, 300);
    const TlItem a = l.rad(u"a");
    const TlItem a1 = l.rad(u"a1", a);
    const TlItem a2 = l.rad(u"a2", a);
    const TlItem b = l.rad(u"b");
    const TlItem b1 = l.rad(u"b1", b);
    const TlItem c = l.rad(u"c");
    l.t.Data().expand(a, tl::Expand);
    l.t.Data().expand(b, tl::Expand);
    // The branches were opened in the data directly, so the control is brought up to date before
    // rows are located by their rectangles.
    l.t.Oppdater();
    // Setting a value replaces the one before, so the drag rules below apply one at a time and do
    // not add up.
    const auto regel = [&](intptr_t i, intptr_t v) { l.t.Innstilling(static_cast<int>(i), true, v); };
    // Dragged between rows (onto with Ctrl) from one item to another.
    const auto dra = [&](TlItem fra, TlItem til, bool ctrl) {
        const int h = l.t.RadHoyde();
        const QPoint maal = ctrl ? l.midt(til) : l.t.ItemRect(til).topLeft() + QPoint(20, 1 - h / 2 + h / 4);
        const Qt::KeyboardModifiers mod = ctrl ? Qt::ControlModifier : Qt::NoModifier;
        l.mus(QEvent::MouseButtonPress, l.midt(fra));
        l.mus(QEvent::MouseMove, l.midt(fra) + QPoint(0, 5));
        l.mus(QEvent::MouseMove, maal, mod);
        l.mus(QEvent::MouseButtonRelease, maal, mod);
    };
    const auto forelder = [&](TlItem i) { return l.t.Data().nextItem(i, tl::Parent); };
    // Setting 2: a state bit that forbids dragging.
    regel(CTreeListCtrl::kDragSperrebiter, tl::Bold);
    l.t.Data().setState(c, tl::Bold, tl::Bold);
    dra(c, a1, false);
    EXPECT_EQ(l.antall(tl::BeginDrag), 0);
    // A parent of 0 means that the item is at the top level.
    EXPECT_EQ(forelder(c), 0u);
    regel(CTreeListCtrl::kDragSperrebiter, 0);
    // Only top items.
    regel(CTreeListCtrl::kDragRegler, CTreeListCtrl::kDragBareRot);
    dra(a2, c, false);
    EXPECT_EQ(l.antall(tl::BeginDrag), 0);
    // Under its own parent only: before a1 it goes, before b1 not.
    regel(CTreeListCtrl::kDragRegler, CTreeListCtrl::kDragSammeForelder);
    // The drag may begin, but the place before "b1" has another parent, so the drop is refused and
    // "a2" stays where it was.
    dra(a2, b1, false);
    EXPECT_EQ(forelder(a2), a);
    dra(a2, a1, false);
    // "a2" is now the first child of "a", before "a1". The frozen rows at the end depend on this
    // order.
    EXPECT_EQ(l.t.Data().nextItem(a, tl::Child), a2);
    // Between rows only: Ctrl onto c still puts b1 before c.
    regel(CTreeListCtrl::kDragRegler, CTreeListCtrl::kDragMellom);
    dra(b1, c, true);
    EXPECT_EQ(forelder(b1), 0u);
    EXPECT_EQ(l.t.Data().nextItem(c, tl::Previous), b1);
    // Onto items without children only.
    regel(CTreeListCtrl::kDragRegler, CTreeListCtrl::kDragPaaBladnoder);
    // "a" has children and is refused. "c" has none yet, so the same drag onto it works, and "c"
    // is then a branch itself.
    dra(b1, a, true);
    EXPECT_EQ(forelder(b1), 0u);
    dra(b1, c, true);
    EXPECT_EQ(forelder(b1), c);
    // The item keeps its level: a1 may go before b, not before b1.
    regel(CTreeListCtrl::kDragRegler, CTreeListCtrl::kDragSammeNiva);
    dra(c, a1, false);
    EXPECT_EQ(forelder(c), 0u);
    // Nothing from or into the frozen rows.
    regel(CTreeListCtrl::kDragRegler, CTreeListCtrl::kDragIkkeFrosne);
    regel(CTreeListCtrl::kFrosneRader, 2);
    // Earlier drags did begin, so the count is compared with where it stood, not with 0.
    const int start = l.antall(tl::BeginDrag);
    dra(a, c, false);
    EXPECT_EQ(l.antall(tl::BeginDrag), start);
    // Rows 0 and 1 are frozen, here "a" and its first child. The item is read from the rows
    // because its place is what must not change.
    const TlItem andre = l.t.Data().visibleRows()[1];
    dra(c, andre, false);
    EXPECT_EQ(l.t.Data().visibleRows()[1], andre) << "no drop into a frozen row";
}

TEST(TreeListInput, TheWheelOverAnOpenComboListMovesItOneEntry)
{
    Liste l(tl::HasButtons | tl::LinesAtRoot | tl::EditLabels);
    const TlItem a = l.rad(u"a");
    std::vector<std::u16string> valg;
    // Forty entries are more than the open list shows at once, so its scroll bar has somewhere to
    // go. The letters start over after Z, so texts repeat.
    for (int i = 0; i < 40; ++i)
        valg.push_back(u"verdi " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
    l.t.Data().setColumnChoices(1, valg, 2);
    auto* c = qobject_cast<QComboBox*>(l.t.EditLabel(a, 1, 1));
    ASSERT_NE(c, nullptr);
    c->showPopup();
    // Lets the popup be shown and laid out before its scroll bar is used.
    QApplication::processEvents();
    QScrollBar* sb = c->view()->verticalScrollBar();
    // An open list may have scrolled to its current entry; the count below has to start at the
    // top.
    sb->setValue(0);
    const QPointF p(10, 10);
    // -120 is one notch of an ordinary wheel, towards the user. Qt by itself would move the list
    // by the number of lines set for the wheel, which is usually more than one.
    QWheelEvent ned(p, c->view()->viewport()->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(c->view()->viewport(), &ned);
    EXPECT_EQ(sb->value(), 1);
    QWheelEvent opp(p, c->view()->viewport()->mapToGlobal(p), QPoint(), QPoint(0, 240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(c->view()->viewport(), &opp);
    // The upward turn ends at the first entry, where the scroll bar stops.
    EXPECT_EQ(sb->value(), 0);
    c->hidePopup();
    l.t.EndEditLabelNow(true);
}

namespace {

// A mouse event on the header's viewport at the middle of the section shown
// at that place.
void hodeMus(QHeaderView* h, QEvent::Type type, int visuell, Qt::MouseButton knapp = Qt::LeftButton)
{
    // The header's position and size functions take the logical index, so the place on screen is
    // translated first.
    const int logisk = h->logicalIndex(visuell);
    // The middle of the section keeps clear of the edges, where a press would take hold of the
    // border for resizing.
    const QPointF p(h->sectionViewportPosition(logisk) + h->sectionSize(logisk) / 2.0, h->height() / 2.0);
    const Qt::MouseButtons knapper = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(knapp);
    QMouseEvent e(type, p, h->viewport()->mapToGlobal(p), knapp, knapper, Qt::NoModifier);
    QApplication::sendEvent(h->viewport(), &e);
}

} // namespace

// Columns moved in the header: never column 0, and no other before it; a
// right click on a header item tells the parent.
TEST(TreeListInput, HeaderDragKeepsColumnZeroFirstAndRightClickIsTold)
{
    Liste l(tl::HasButtons | tl::LinesAtRoot, tl::ExColumnDrag);
    l.t.InsertColumn(2, u"Mer", 0, 60);
    QHeaderView* h = l.t.findChild<QHeaderView*>();
    ASSERT_NE(h, nullptr);
    // The logical columns in the order they are shown, left to right.
    const auto orden = [&] {
        std::vector<int> o;
        for (int v = 0; v < h->count(); ++v)
            o.push_back(h->logicalIndex(v));
        return o;
    };
    // A drag of the header ends in a section move (by the user or code).
    const auto flytt = [&](int logisk, int til) { h->moveSection(h->visualIndex(logisk), til); };
    // Qt carries out the move at once, so the order checked next shows that the control has put
    // column 0 back.
    flytt(0, 2);
    EXPECT_EQ(orden(), (std::vector<int>{0, 1, 2}));
    flytt(2, 0);
    EXPECT_EQ(orden(), (std::vector<int>{0, 1, 2}));
    flytt(2, 1);
    EXPECT_EQ(orden(), (std::vector<int>{0, 2, 1})) << "the others move";

    l.varsler.clear();
    // After the last move, place 1 holds logical column 2.
    hodeMus(h, QEvent::MouseButtonPress, 1, Qt::RightButton);
    hodeMus(h, QEvent::MouseButtonRelease, 1, Qt::RightButton);
    EXPECT_EQ(l.antall(tl::HeaderRClick), 1);
}

// The drag image: the item's text and icon in its font on the key colour,
// at most 240 x 32 pixels; a missing cell shows "????" four rows wide.
TEST(TreeListInput, DragImageOnTheKeyColourAtMost240By32)
{
    Liste l;
    const TlItem kort = l.rad(u"a");
    // 200 wide letters are sure to need more than 240 pixels, so the width limit is what sets the
    // size.
    const TlItem lang = l.rad(std::u16string(200, u'W'));
    l.t.Data().setText(kort, 1, u"celle");
    const QPixmap a = l.t.CreateDragImage(kort, 0);
    ASSERT_FALSE(a.isNull());
    // The image is only as wide as the text needs; 240 is a limit, not a fixed size.
    EXPECT_LT(a.width(), 100);
    EXPECT_LE(a.height(), 32);
    const QPixmap b = l.t.CreateDragImage(lang, 0);
    EXPECT_EQ(b.width(), 240);
    EXPECT_LE(b.height(), 32);
    // The key colour is the mask: transparent where nothing is drawn.
    const QImage bilde = b.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(bilde.pixel(bilde.width() - 1, 0)), 0);
    // Counts the fully opaque pixels, to show that the mask has left the text itself standing.
    int tegnet = 0;
    for (int y = 0; y < bilde.height(); ++y)
        for (int x = 0; x < bilde.width(); ++x)
            tegnet += qAlpha(bilde.pixel(x, y)) == 255;
    EXPECT_GT(tegnet, 50);
    EXPECT_EQ(l.t.DragTekst(kort, 1), u"celle");
    // Only "kort" was given a text in column 1, so the other row has no cell there.
    EXPECT_EQ(l.t.DragTekst(lang, 1), u"????");
    // With rows 18 high this is 4 * 18 + 4 = 76 pixels; the limit of 240 takes over only for rows
    // higher than 59.
    EXPECT_EQ(l.t.CreateDragImage(lang, 1).width(), std::min(240, 4 * l.t.RadHoyde() + 4));
    // An item that does not exist gives a null pixmap, not the question marks.
    EXPECT_TRUE(l.t.CreateDragImage(TlItem{9999}, 0).isNull());
}
