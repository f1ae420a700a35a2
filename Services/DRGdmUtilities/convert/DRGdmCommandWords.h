#pragma once
// How the check commands read their parameter text: commas and tabs count as blanks,
// and the text falls into words at white space. Private to the command classes.
#include <string>
#include <string_view>
#include <vector>

namespace drgdm {

// The text with every comma and tab turned into a blank.
std::string blanked(std::string text);
// The non-empty words of the text, split at white space after blanked().
std::vector<std::string> commandWords(std::string_view text);
// The leading number of the text after blanked() (0 when it has none).
double leadingNumber(std::string_view text);

} // namespace drgdm
