#pragma once
// Wide texts of the program as Qt texts (both UTF-16).
#include <QtCore/QString>

#include <string_view>

inline QString TilQString(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}
