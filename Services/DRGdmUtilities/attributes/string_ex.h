#pragma once
// string_ex: a standard string with the trimming and unquoting that the text readers of
// the library share. It adds no data; every operation changes the string in place.
#include <string>

class string_ex : public std::string {
public:
    string_ex() = default;
    string_ex(const std::string& text) : std::string(text) {}
    string_ex(const char* text) : std::string(text != nullptr ? text : "") {}
    virtual ~string_ex();

    // Removes leading blanks and tabs.
    std::string& trimLeft();
    // Removes trailing blanks, tabs, line feeds, carriage returns and zero bytes.
    std::string& trimRight();
    std::string& trim();
    // Trims, then removes one pair of enclosing quotes (double or single, the same at
    // both ends) and turns each doubled quote of that kind inside into one.
    std::string& unquote();
};
