#include "CTreeListCtrl.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <cstdlib>
#include <filesystem>

#include "QtTestMiljo.h"

using kovla::ui::TlInsert;
using kovla::ui::TlItem;
namespace tl = kovla::ui::tl;

namespace {

KOVLA_QT_TESTMILJO;

TlItem leggTil(CTreeListCtrl& t, const std::u16string& a, const std::u16string& b, intptr_t forelder = tl::Root)
{
    TlInsert ins;
    ins.parent = forelder;
    ins.text = a;
    const TlItem i = t.InsertItem(ins);
    t.SetItemText(i, 1, b);
    return i;
}

// An attribute list like the group-information pane's.
struct GinfoListe {
    CTreeListCtrl t{nullptr, tl::HasButtons | tl::HasLines | tl::LinesAtRoot | tl::FullRowSelect,
                    tl::ExAlternateRows | tl::ExCellSelect};
    TlItem geometri = 0;
    TlItem ytre = 0;
    GinfoListe()
    {
        t.resize(320, 200);
        t.InsertColumn(0, u"Egenskap", 0, -1);
        t.InsertColumn(1, u"Verdi", 0, -1);
        t.show();
        leggTil(t, u"..OBJTYPE", u"ÅpentOmråde");
        leggTil(t, u"..KOMMUNENUMMER", u"0301");
        leggTil(t, u"..NAVN", u"Et svært langt navn som ikke får plass i kolonnen sin i det hele tatt");
        geometri = leggTil(t, u"GEOMETRI", u"");
        ytre = leggTil(t, u"Ytre", u"12 13 -14", static_cast<intptr_t>(geometri));
        leggTil(t, u"Indre", u"20", static_cast<intptr_t>(geometri));
        t.SetItemTextColor(ytre, 1, 0xFF0000u); // blue
        t.Data().expand(geometri, tl::Expand);
        t.Oppdater();
    }
};

void klikk(QWidget* w, QPoint pos)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(TreeListView, AutomaticColumnsShareTheWidth)
{
    GinfoListe g;
    const int w = g.t.viewport()->width();
    EXPECT_EQ(g.t.Data().column(0)->width + g.t.Data().column(1)->width, w);
    EXPECT_LE(std::abs(g.t.Data().column(0)->width - g.t.Data().column(1)->width), 1);
}

TEST(TreeListView, ButtonClickCollapsesAndRowClickSelects)
{
    GinfoListe g;
    ASSERT_EQ(g.t.Data().visibleRows().size(), 6u);
    const int h = g.t.RadHoyde();
    // GEOMETRI is the fourth row; its button sits in the first indent.
    klikk(g.t.viewport(), QPoint(7, 3 * h + h / 2));
    EXPECT_EQ(g.t.Data().visibleRows().size(), 4u);
    klikk(g.t.viewport(), QPoint(100, h + h / 2));
    EXPECT_EQ(g.t.Data().caret(), g.t.Data().visibleRows()[1]);
    EXPECT_TRUE(g.t.Data().state(g.t.Data().caret()) & tl::Selected);
}

TEST(TreeListView, AlternateRowsAndColouredCellAreDrawn)
{
    GinfoListe g;
    const QImage bilde = g.t.viewport()->grab().toImage();
    const int h = g.t.RadHoyde();
    const int x = g.t.viewport()->width() - 4;
    EXPECT_NE(bilde.pixelColor(x, h / 2), bilde.pixelColor(x, h + h / 2)); // rows 0 and 1 differ
    EXPECT_EQ(bilde.pixelColor(x, h / 2), bilde.pixelColor(x, 2 * h + h / 2));
    // The REF numbers of "Ytre" are drawn in blue somewhere in their cell.
    bool blaa = false;
    const int y0 = 4 * h;
    for (int y = y0; y < y0 + h && !blaa; ++y)
        for (int xx = g.t.Data().column(0)->width; xx < g.t.viewport()->width() && !blaa; ++xx) {
            const QColor c = bilde.pixelColor(xx, y);
            blaa = c.blue() > 150 && c.red() < 100 && c.green() < 100;
        }
    EXPECT_TRUE(blaa);
    if (const char* mappe = std::getenv("ZS_SHOTS"); mappe && std::filesystem::is_directory(mappe))
        g.t.grab().save(QString::fromUtf8(mappe) + "/h37-treelist.png");
}

TEST(TreeListView, ArrowsMoveAndOpenAndAWheelNotchScrollsTwoRows)
{
    GinfoListe g;
    auto tast = [&](int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(&g.t, &e);
    };
    tast(Qt::Key_Down);
    EXPECT_EQ(g.t.Data().caret(), g.t.Data().visibleRows()[0]);
    for (int i = 0; i < 3; ++i)
        tast(Qt::Key_Down);
    EXPECT_EQ(g.t.Data().caret(), g.geometri);
    tast(Qt::Key_Left); // the first column: closes
    EXPECT_EQ(g.t.Data().visibleRows().size(), 4u);
    tast(Qt::Key_Right); // cell selection: to the next column
    EXPECT_EQ(g.t.Data().caretColumn(), 1);
    EXPECT_EQ(g.t.Data().visibleRows().size(), 4u);
    tast(Qt::Key_Right); // the last column: opens
    EXPECT_EQ(g.t.Data().visibleRows().size(), 6u);
    tast(Qt::Key_Down);
    EXPECT_EQ(g.t.Data().caretColumn(), 1) << "the caret keeps its column";
    tast(Qt::Key_Left);
    tast(Qt::Key_Left); // a leaf in the first column: to its parent
    EXPECT_EQ(g.t.Data().caret(), g.geometri);

    g.t.resize(320, 80);
    for (int i = 0; i < 20; ++i)
        leggTil(g.t, u"rad", u"");
    ASSERT_GT(g.t.verticalScrollBar()->maximum(), 10);
    QWheelEvent hjul(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(g.t.viewport(), &hjul);
    EXPECT_EQ(g.t.verticalScrollBar()->value(), 2);
    QWheelEvent ctrl(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(g.t.viewport(), &ctrl);
    EXPECT_EQ(g.t.verticalScrollBar()->value(), 0);
}
