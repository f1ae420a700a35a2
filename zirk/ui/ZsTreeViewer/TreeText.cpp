#include "TreeText.h"

#include <QtWidgets/QTreeWidget>

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <vector>

#include "ZqStringConvert.h"

namespace ztv {

namespace {

// The "C" locale for this thread while a text is composed.
class CLocale {
public:
    CLocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        previous_ = uselocale(c);
    }
    ~CLocale() { uselocale(previous_); }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    locale_t previous_;
};

} // namespace

std::string format(const char* pattern, ...)
{
    CLocale c;
    va_list args;
    va_start(args, pattern);
    va_list again;
    va_copy(again, args);
    char small[256];
    const int needed = std::vsnprintf(small, sizeof small, pattern, args);
    va_end(args);
    std::string text;
    if (needed < 0) {
        va_end(again);
        return text;
    }
    if (static_cast<size_t>(needed) < sizeof small) {
        text.assign(small, static_cast<size_t>(needed));
    } else {
        std::vector<char> big(static_cast<size_t>(needed) + 1);
        std::vsnprintf(big.data(), big.size(), pattern, again);
        text.assign(big.data(), static_cast<size_t>(needed));
    }
    va_end(again);
    return text;
}

QTreeWidgetItem* addItem(QTreeWidget& tree, QTreeWidgetItem* parent, const std::string& text)
{
    const std::u16string wide = convert_string(text);
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    item->setText(0, QString(reinterpret_cast<const QChar*>(wide.data()), static_cast<qsizetype>(wide.size())));
    return item;
}

} // namespace ztv
