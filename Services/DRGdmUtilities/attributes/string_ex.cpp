#include "string_ex.h"

namespace {

constexpr const char* leftSet = " \t";
// The zero byte is part of the set: a std::string built from a fixed buffer may keep it.
const std::string rightSet(" \t\n\r\0", 5);

} // namespace

string_ex::~string_ex() = default;

std::string& string_ex::trimLeft()
{
    const auto first = find_first_not_of(leftSet);
    if (first == npos)
        clear();
    else
        erase(0, first);
    return *this;
}

std::string& string_ex::trimRight()
{
    const auto last = find_last_not_of(rightSet);
    if (last == npos)
        clear();
    else
        erase(last + 1);
    return *this;
}

std::string& string_ex::trim()
{
    trimLeft();
    return trimRight();
}

std::string& string_ex::unquote()
{
    trim();
    if (empty())
        return *this;
    const char quote = front();
    if ((quote != '"' && quote != '\'') || back() != quote)
        return *this;
    erase(size() - 1);
    if (!empty())
        erase(0, 1);
    for (size_type i = 1; i < size(); ++i) {
        if ((*this)[i] == quote && (*this)[i - 1] == quote)
            erase(i, 1);
    }
    return *this;
}
