/*
 * Consumes a string from the front: words, fields, quoted tokens and leading dots are removed from
 * the object itself, so repeated calls walk through a line. The cutting methods first drop blanks
 * on the left and give an empty result for an empty string; if the separator is missing, they hand
 * over everything that is left.
 */
#include "string_ex.h"

#include <cstring>

namespace {

// The piece before position k (npos: the whole string); the string keeps what follows
// the `skip` characters at k. The piece is returned trimmed.
std::string cutAt(string_ex& s, std::string::size_type k, std::string::size_type skip)
{
    string_ex piece;
    if (k == std::string::npos) {
        piece = static_cast<const std::string&>(s);
        s.clear();
    } else {
        piece = s.substr(0, k);
        s.erase(0, k + skip);
    }
    piece.trim();
    return std::move(static_cast<std::string&>(piece));
}

} // namespace

std::string string_ex::nextWord()
{
    trimLeft();
    if (empty())
        return {};
    return cutAt(*this, find_first_of(" \t,;"), 1);
}

std::string string_ex::nextField(const char* separator)
{
    trimLeft();
    if (empty())
        return {};
    const std::size_t length = separator != nullptr ? std::strlen(separator) : 0;
    if (length == 0)
        return cutAt(*this, npos, 0);
    return cutAt(*this, find(separator, 0, length), length);
}

// Outside quotes this is nextField. Inside them a doubled quote stands for one: 'it''s';x gives
// it's, and ;x stays in the string. Without a closing quote the rest is the token.
std::string string_ex::nextToken(std::string separator)
{
    trimLeft();
    if (empty())
        return {};
    const char q = front();
    if (q != '\'' && q != '"')
        return nextField(separator.c_str());
    std::string token;
    for (;;) {
        erase(0, 1);
        const size_type close = find(q);
        if (close == npos) {
            token += *this;
            clear();
            break;
        }
        token.append(*this, 0, close);
        erase(0, close + 1);
        if (empty() || front() != q)
            break;
        token += q;
    }
    return token;
}

string_ex& string_ex::removeLeadingDots()
{
    const size_type first = find_first_not_of('.');
    if (first == npos)
        clear();
    else
        erase(0, first);
    return *this;
}

// Unlike nextField, this keeps blanks at the end of the piece: "a ;b" gives "a " and leaves "b".
std::string string_ex::cutBefore(std::string separator)
{
    trimLeft();
    if (empty())
        return {};
    const size_type k = separator.empty() ? npos : find(separator);
    std::string piece;
    if (k == npos) {
        piece = *this;
        clear();
    } else {
        piece = substr(0, k);
        erase(0, k + separator.size());
    }
    return piece;
}
