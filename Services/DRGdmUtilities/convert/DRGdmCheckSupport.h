#pragma once
// What the check commands share: how they read their parameter text (commas and tabs
// count as blanks, and the text falls into words at white space), and which features
// are single lines. Private to the command classes.
#include <string>
#include <string_view>
#include <vector>

class ZdiFeature;
class ZdiPolyline;

namespace drgdm {

// The text with every comma and tab turned into a blank.
std::string blanked(std::string text);
// The non-empty words of the text, split at white space after blanked().
std::vector<std::string> commandWords(std::string_view text);
// The leading number of the text after blanked(); the fallback when it is below least
// (a text without a number gives 0).
double leadingNumber(std::string_view text, double least, double fallback);

// The polyline of a feature whose one spatial is a curve segment with a polyline, else
// null.
ZdiPolyline* singlePolyline(ZdiFeature* feature);

} // namespace drgdm
