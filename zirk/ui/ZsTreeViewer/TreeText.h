#pragma once
// Composing item texts and adding them to the tree. Texts are composed in the
// suite's 8-bit character set (model names and values are kept in it) and
// turned into the tree's UTF-16 only when the item is made.
#include <cstdarg>
#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace ztv {

// printf-style, composed in the "C" locale whatever the process's locale is
// (Qt sets it from the environment), and without a length limit.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// A text-only item appended as the last child of parent (null: the tree's
// top level). Returns the new item.
QTreeWidgetItem* addItem(QTreeWidget& tree, QTreeWidgetItem* parent, const std::string& text);

inline const char* yesNo(bool value) { return value ? "Yes" : "No"; }
inline const char* trueFalse(bool value) { return value ? "true" : "false"; }

} // namespace ztv
