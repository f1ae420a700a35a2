/*
 * Trims and unquotes a string in place. The operations return the string itself as std::string, so
 * calls can be chained, and unquote trims first because its quotes must be the very first and last
 * characters.
 */
#include "string_ex.h"

string_ex::string_ex() = default;

string_ex::string_ex(const char* text) : std::string(text != nullptr ? text : "") {}

string_ex::string_ex(const std::string& text) : std::string(text) {}

string_ex::~string_ex() = default;

string_ex& string_ex::operator=(const std::string& text)
{
    std::string::operator=(text);
    return *this;
}

std::string& string_ex::trimLeft()
{
    const size_type first = find_first_not_of(" \t");
    if (first == npos)
        clear();
    else
        erase(0, first);
    return *this;
}

std::string& string_ex::trimRight()
{
    // The set holds a zero byte, so its size is passed along; read as a C string it would end
    // there.
    static const char rightSet[] = {' ', '\t', '\n', '\r', '\0'};
    const size_type last = find_last_not_of(rightSet, npos, sizeof rightSet);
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
    const char q = front();
    if ((q != '"' && q != '\'') || back() != q)
        return *this;
    pop_back();
    // A lone quote is both front and back, so the text is already empty here.
    if (!empty())
        erase(0, 1);
    for (size_type i = 1; i < size(); ++i) {
        if ((*this)[i] == q && (*this)[i - 1] == q)
            erase(i, 1);
    }
    return *this;
}
