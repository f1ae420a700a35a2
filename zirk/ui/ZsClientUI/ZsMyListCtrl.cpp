/*
 * Builds the server-list command menu, cuts it down to what flags and mode allow, and runs it on a
 * right-button press. A press first settles the selection, then filters a fresh menu, and passes
 * the chosen number to onMenuCommand, which carries the command out.
 */
#include "ZsMyListCtrl.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QMenu>

#include <algorithm>

#include "ZsUiText.h"

namespace zsui {

// The command number doubles as the number of its text, so the loop needs Import to Reset to stay
// consecutive and the language file to use the same numbers.
std::unique_ptr<QMenu> makeServerListMenu(QWidget* parent)
{
    auto menu = std::make_unique<QMenu>(parent);
    menu->setObjectName(QStringLiteral("108"));
    for (int id = cmd::Import; id <= cmd::Reset; ++id) {
        QAction* action = menu->addAction(qText(static_cast<unsigned>(id)));
        action->setData(id);
        action->setObjectName(QString::number(id));
    }
    return menu;
}

ZsMyListCtrl::ZsMyListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
}

ZsMyListCtrl::~ZsMyListCtrl() = default;

void ZsMyListCtrl::filterMenu(QMenu& menu) const
{
    // actions() returns a list of its own, so taking actions out of the menu does not upset the
    // loop.
    for (QAction* action : menu.actions()) {
        bool ok = false;
        const int id = action->data().toInt(&ok);
        if (!ok || id < cmd::Import || id > cmd::Reset)
            continue;
        // Bit 0 stands for Import and bit 5 for Reset: Remove gives 40004 - 40001 = 3, so flag 8
        // keeps it. Mode 1 drops Reset whatever its bit says.
        const int bit = 1 << (id - cmd::Import);
        const bool keep = (menuFlags_ & bit) != 0 && (id != cmd::Reset || mode_ != 1);
        if (!keep) {
            menu.removeAction(action);
            delete action;
        }
    }
}

std::vector<int> ZsMyListCtrl::selectedRows() const
{
    std::vector<int> rows;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected())
            rows.push_back(i);
    return rows;
}

void ZsMyListCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    // The right button does not reach the base class, so the selection is set here, before the
    // menu looks at it.
    const QPoint point = event->position().toPoint();
    if (QTreeWidgetItem* hit = itemAt(point)) {
        clearSelection();
        hit->setSelected(true);
        setCurrentItem(hit, 0, QItemSelectionModel::Select);
    } else {
        // Below the last row: every row, as the list's hit test gives no row.
        selectAll();
    }
    std::unique_ptr<QMenu> menu = makeServerListMenu(this);
    filterMenu(*menu);
    // Only an empty list can still have no selection here.
    if (selectedRows().empty())
        for (QAction* action : menu->actions())
            if (action->data().toInt() == cmd::Remove)
                action->setEnabled(false);
    QAction* chosen = menu->exec(viewport()->mapToGlobal(point));
    if (chosen != nullptr && onMenuCommand)
        onMenuCommand(chosen->data().toInt());
    event->accept();
}

} // namespace zsui
