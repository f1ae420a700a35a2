/*
 * Turns a check command's parameter text into words and numbers, puts two kinds of failure into
 * the conflict set, and picks out the polyline of a single-line feature. The command readers first
 * send the text through blanked(), so commas and tabs separate values; the stream readers leave
 * commas in place. Numbers that cannot be used come back as a fallback or as -1 instead of raising
 * an error.
 */
#include "DRGdmCheckSupport.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"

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

double leadingNumber(std::string_view text, double least, double fallback)
{
    // With least 1 and fallback 5, the text "0.5" gives 5 and "2" gives 2; a number equal to least
    // is kept.
    const double number = DRGdmText::leadingDouble(blanked(std::string(text)));
    return number < least ? fallback : number;
}

std::vector<std::string> streamWords(std::string_view text)
{
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

double streamNumber(std::string_view text)
{
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double number = 0.0;
    // Infinity or an overflowing number counts as unreadable. A text that holds -1 cannot be told
    // from a failure.
    if (!(in >> number) || !std::isfinite(number))
        return -1.0;
    return number;
}

void reportMissingParameter(ZdiConflictSet* conflicts, const std::string& text)
{
    addPlainConflict(conflicts, "Missing parameter: " + text, 21);
}

void reportUnreadableFile(ZdiConflictSet* conflicts, const std::string& path)
{
    addPlainConflict(conflicts, "Feil ved lesing av : " + path, 21);
}

ZdiPolyline* singlePolyline(ZdiFeature* feature)
{
    if (feature == nullptr || feature->numSpatials() != 1)
        return nullptr;
    auto* segment = as<ZdiCurveSegment>(feature->getSpatial(0));
    return segment != nullptr ? as<ZdiPolyline>(segment->getShape()) : nullptr;
}

} // namespace drgdm
