/*
 * Replaces commas and tabs with blanks before it reads words or a number, so "a,,b c" gives the
 * three words a, b and c. Word splitting uses the classic locale whatever the global one is.
 */
#include "DRGdmCommandWords.h"

#include <algorithm>
#include <locale>
#include <sstream>

#include "DRGdmText.h"

namespace drgdm {

std::string blanked(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == ',' || c == '\t'; }, ' ');
    return text;
}

std::vector<std::string> commandWords(std::string_view text)
{
    std::istringstream in(blanked(std::string(text)));
    in.imbue(std::locale::classic());
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

double leadingNumber(std::string_view text)
{
    return DRGdmText::leadingDouble(blanked(std::string(text)));
}

} // namespace drgdm
