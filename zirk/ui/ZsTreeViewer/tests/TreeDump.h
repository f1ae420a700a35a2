#pragma once
// The items of a tree as lines, two blanks of indent a level, for comparing
// whole trees in tests.
#include <QtWidgets/QTreeWidget>

#include <string>
#include <vector>

namespace ztvtest {

inline void dumpItem(const QTreeWidgetItem* item, int depth, std::vector<std::string>& out)
{
    out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + item->text(0).toStdString());
    for (int i = 0; i < item->childCount(); ++i)
        dumpItem(item->child(i), depth + 1, out);
}

inline std::vector<std::string> dump(const QTreeWidget& tree)
{
    std::vector<std::string> out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        dumpItem(tree.topLevelItem(i), 0, out);
    return out;
}

using Lines = std::vector<std::string>;

} // namespace ztvtest
