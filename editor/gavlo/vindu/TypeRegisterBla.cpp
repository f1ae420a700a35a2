/*
 * Shows object catalogues as a tree in a modal dialog. The two functions at the end are the way
 * in: one reads an extract folder's catalogues and reports failure, the other builds the nodes and
 * runs the dialog. The constructor copies the nodes into tree items, lays the window out in
 * font-based units and records the margins that resizeEvent later keeps.
 */
#include "TypeRegisterBla.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QIcon>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include "GavloIkon.h"
#include "Notify.h"
#include "UiThread.h"

namespace {

QString katalogQ(const std::u16string& t)
{
    return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

// Adds the node and then its children, recursively. A null forelder puts the item at the top level
// of tre; below that tre is just passed on.
void katalogLeggTil(QTreeWidgetItem* forelder, QTreeWidget* tre, const KatalogNode& n)
{
    auto* it = forelder ? new QTreeWidgetItem(forelder) : new QTreeWidgetItem(tre);
    it->setText(0, katalogQ(n.tekst));
    it->setIcon(0, KatalogIkon(n.bilde));
    if (n.tips)
        it->setToolTip(0, katalogQ(*n.tips));
    for (const KatalogNode& b : n.barn)
        katalogLeggTil(it, tre, b);
}

} // namespace

QIcon KatalogIkon(int bilde)
{
    // Colour and mark of each picture.
    struct Bilde {
        QColor farge;
        const char* merke;
    };
    static const Bilde bilder[8] = {
        {QColor(0, 90, 200), "A"},  {QColor(230, 190, 40), "G"}, {QColor(0, 150, 70), "O"},
        {QColor(120, 120, 220), "e"}, {QColor(200, 200, 200), "k"}, {QColor(200, 60, 60), "g"},
        {QColor(160, 90, 200), "s"}, {QColor(60, 170, 200), "l"},
    };
    // A number outside 0 to 7 takes the first picture instead of reading past the table.
    const Bilde& b = bilder[bilde >= 0 && bilde < 8 ? bilde : 0];
    return GavloMerkeIkon(GavloIkonForm::Brikke, b.farge, b.merke);
}

TypeRegisterBla::TypeRegisterBla(const std::vector<KatalogNode>& tre, QWidget* eier) : plat::qt::Dialog(eier)
{
    setWindowTitle(QStringLiteral("Objektkatalog"));
    const QFontMetrics fm(font());
    // Dialog units: a quarter of the average character width and an eighth of the font height.
    // With an average width of 8 pixels ex is 2, and 338 units become 676 pixels.
    const double ex = fm.averageCharWidth() / 4.0, ey = fm.height() / 8.0;
    auto px = [](double enheter, double skala) { return static_cast<int>(enheter * skala + 0.5); };
    resize(px(338, ex), px(349, ey));
    m_tre = new QTreeWidget(this);
    m_tre->setHeaderHidden(true);
    m_tre->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tre->setDragEnabled(false);
    m_tre->setGeometry(px(7, ex), px(7, ey), px(324, ex), px(315, ey));
    setItemId(m_tre, IDC_TRE);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_ok->setGeometry(px(7, ex), px(328, ey), px(50, ex), px(14, ey));
    bindCommand(m_ok, plat::qt::dialog::Ok);
    m_skriv = new QPushButton(QStringLiteral("Skriv til fil..."), this);
    m_skriv->setGeometry(px(64, ex), px(328, ey), px(60, ex), px(14, ey));
    setItemId(m_skriv, IDC_SKRIV);
    m_skriv->setEnabled(false);
    for (const KatalogNode& n : tre)
        katalogLeggTil(nullptr, m_tre, n);
    // Single expand: the chosen item opens, the one chosen before closes
    // unless it holds the new one.
    connect(m_tre, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem* ny, QTreeWidgetItem* forrige) {
        // Walks up from the new item's parent. If the previous item is found there it stays open,
        // since closing it would hide the new choice; moving to a sibling closes the previous one.
        bool forfar = false;
        for (QTreeWidgetItem* p = ny ? ny->parent() : nullptr; p && !forfar; p = p->parent())
            forfar = p == forrige;
        if (forrige && !forfar)
            forrige->setExpanded(false);
        if (ny)
            ny->setExpanded(true);
    });
    // Measured once the tree has its place. QRect's right() and bottom() are the last pixel
    // inside, so these margins are one larger than the gap, which the + 1 in resizeEvent evens
    // out.
    m_hoyreMarg = width() - m_tre->geometry().right();
    m_bunnMarg = height() - m_tre->geometry().bottom();
}

void TypeRegisterBla::resizeEvent(QResizeEvent* e)
{
    plat::qt::Dialog::resizeEvent(e);
    // The margins are 0 until the constructor has measured them; a resize before that must not
    // move anything.
    if (!m_tre || m_hoyreMarg == 0)
        return;
    const QRect t = m_tre->geometry();
    // With left 14, width 648 and a window of 676, the margin is 15. At window width 700 the tree
    // becomes 700 - 15 - 14 + 1 = 672, so it grows by the same 24. It never goes below one pixel.
    m_tre->setGeometry(t.left(), t.top(), std::max(1, width() - m_hoyreMarg - t.left() + 1),
                       std::max(1, height() - m_bunnMarg - t.top() + 1));
    // Both buttons in the strip under the tree.
    for (QPushButton* k : {m_ok, m_skriv})
        k->move(k->x(), height() - (m_bunnMarg + k->height()) / 2);
}

void VisObjektkatalog(QWidget* eier, const std::vector<KatalogOppforing>& liste)
{
    const std::vector<KatalogNode> tre = ByggObjektkatalog(liste);
    TypeRegisterBla d(tre, eier);
    plat::qt::execDialog(d);
}

void VisObjektkatalogForUttrekk(QWidget* eier, const std::filesystem::path& mappe)
{
    const auto liste = ObjektkatalogForUttrekk(mappe);
    // Only a missing result is an error; an empty list goes on to the dialog.
    if (!liste) {
        plat::notify({plat::NotifyKind::Error, u"Vis objektkatalog", u"Kan ikke vise Objektkatalogen for dette uttrekket!",
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return;
    }
    VisObjektkatalog(eier, *liste);
}
