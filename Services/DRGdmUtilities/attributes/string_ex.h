#pragma once
// string_ex: the utilities library's string class. The text is the standard string
// itself; the operations trim, unquote and cut words, fields and tokens off the front,
// so that a line is taken apart by calling them again and again. Trimming and unquoting
// are in string_ex.cpp, the cutting that the text readers use in
// typereg/string_exCutting.cpp.
#include <string>

class string_ex : public std::string {
public:
    string_ex();
    // A copy of the zero-terminated text; null gives the empty string.
    string_ex(const char* text);
    string_ex(const std::string& text);
    virtual ~string_ex();

    string_ex(const string_ex&) = default;
    string_ex& operator=(const string_ex&) = default;
    string_ex& operator=(const std::string& text);

    // Removes leading blanks and tabs.
    std::string& trimLeft();
    // Removes trailing blanks, tabs, line feeds, carriage returns and zero bytes.
    std::string& trimRight();
    std::string& trim();
    // trim, then one pair of enclosing quotes (" or ') goes and doubled inner quotes of
    // that kind become single.
    std::string& unquote();

    // The next word: ends at a blank, tab, comma or semicolon, which is consumed.
    std::string nextWord();
    // The text before the next occurrence of the separator, which is consumed; the whole
    // rest when there is none. An empty separator takes the whole rest.
    std::string nextField(const char* separator);
    // A text in apostrophes or double quotes (a doubled quote stands for one), or else
    // nextField with the separator. A quoted token is not trimmed, and what follows
    // its closing quote stays in the string.
    std::string nextToken(std::string separator);
    // Removes the full stops at the front.
    string_ex& removeLeadingDots();
    // trimLeft, then the text before the first separator; the separator is consumed.
    // The whole rest when there is none. The piece is not trimmed.
    std::string cutBefore(std::string separator);
};
