/*
 * Formats texts in the suite's 8-bit set and converts each to UTF-16 as its tree item is made.
 */
#include "TreeText.h"

#include <QtWidgets/QTreeWidget>

#include <cstdarg>

#include "Number.h"
#include "ZqStringConvert.h"

namespace ztv {

std::string format(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    std::string text = plat::vformat(pattern, args);
    va_end(args);
    return text;
}

QTreeWidgetItem* addItem(QTreeWidget& tree, QTreeWidgetItem* parent, const std::string& text)
{
    const std::u16string wide = convert_string(text);
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    // QString copies the characters, so wide may go out of scope; the explicit length needs no
    // terminator.
    item->setText(0, QString(reinterpret_cast<const QChar*>(wide.data()), static_cast<qsizetype>(wide.size())));
    return item;
}

} // namespace ztv
