#pragma once
// What the check commands share: how they read their parameter text (commas and tabs
// count as blanks, and the text falls into words at white space), and which features
// are single lines. Private to the command classes.
#include <string>
#include <string_view>
#include <vector>

class ZdiConflictSet;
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

// The words of the text as a stream reads them: split at blanks, tabs and line breaks
// only.
std::vector<std::string> streamWords(std::string_view text);
// The number at the start of the text as a stream reads it in the "C" locale; -1 when
// there is none.
double streamNumber(std::string_view text);
// The "Missing parameter: " report (level 21) of a command whose number is missing.
void reportMissingParameter(ZdiConflictSet* conflicts, const std::string& text);
// The "Feil ved lesing av : " report (level 21) of a file that cannot be read.
void reportUnreadableFile(ZdiConflictSet* conflicts, const std::string& path);

// The polyline of a feature whose one spatial is a curve segment with a polyline, else
// null.
ZdiPolyline* singlePolyline(ZdiFeature* feature);

} // namespace drgdm
