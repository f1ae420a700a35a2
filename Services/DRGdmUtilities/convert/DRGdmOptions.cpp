/*
 * Fills the options record from a text such as "Tolerance=0.01,SharedCurves=N". parse cuts the
 * text at commas and each item at its first equals sign, then sets the field whose key matches in
 * any letter case. Items are applied in order, so a repeated key ends with its last value.
 */
#include "DRGdmOptions.h"

#include <string_view>

#include "DRGdmText.h"

namespace {

// Only the first character decides: "Yes", "true" and "1" are on, while "no", "0" and a value that
// starts with a blank are off.
bool yes(std::string_view value)
{
    if (value.empty())
        return false;
    const char c = value.front();
    return std::string_view("YyJj1TtSs").find(c) != std::string_view::npos;
}

} // namespace

DRGdmOptions::DRGdmOptions() = default;
DRGdmOptions::DRGdmOptions(const DRGdmOptions& other) = default;
DRGdmOptions& DRGdmOptions::operator=(const DRGdmOptions& other) = default;
DRGdmOptions::~DRGdmOptions() = default;

void DRGdmOptions::trim(std::string& text)
{
    // The length 5 is given because the set holds a zero byte, at which a plain literal would end.
    // A text of only such characters finds no last position and is erased whole.
    const auto last = text.find_last_not_of(std::string_view(" \0\r\n\t", 5));
    text.erase(last == std::string::npos ? 0 : last + 1);
    const auto first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
}

void DRGdmOptions::parse(const char* text)
{
    if (text == nullptr || *text == '\0')
        return;
    const std::string_view all(text);
    std::size_t start = 0;
    // After the last item start is set to size + 1, which ends the loop; start == size still runs
    // once, for the empty item after a final comma.
    while (start <= all.size()) {
        const auto comma = all.find(',', start);
        const auto item = all.substr(start, comma == std::string_view::npos ? all.size() - start
                                                                             : comma - start);
        start = comma == std::string_view::npos ? all.size() + 1 : comma + 1;

        const auto equals = item.find('=');
        // An item with nothing after the equals sign is skipped, so "SurfaceFeatureName=" keeps
        // the old name and does not clear it.
        if (item.empty() || equals == std::string_view::npos || equals + 1 == item.size())
            continue;
        std::string key(item.substr(0, equals));
        trim(key);
        // Only the key is trimmed; the value keeps its blanks and any further equals signs.
        const auto value = item.substr(equals + 1);
        if (key.empty())
            continue;

        using DRGdmText::equalNoCaseAscii;
        // MaxGap sets SearchGap as well, which has no key of its own. SurfaceOnly is read as a
        // number, on when not 0, unlike the other switches, which go through yes.
        if (equalNoCaseAscii(key, "Tolerance"))
            Tolerance = DRGdmText::leadingDouble(value);
        else if (equalNoCaseAscii(key, "SharedCurves"))
            SharedCurves = yes(value);
        else if (equalNoCaseAscii(key, "SurfaceFeatureName"))
            SurfaceFeatureName = std::string(value);
        else if (equalNoCaseAscii(key, "BoundaryFeatureName"))
            BoundaryFeatureName = std::string(value);
        else if (equalNoCaseAscii(key, "MaxGap"))
            SearchGap = MaxGap = DRGdmText::leadingDouble(value);
        else if (equalNoCaseAscii(key, "DeleteObjectCode"))
            DeleteObjectCode = yes(value);
        else if (equalNoCaseAscii(key, "KeepSurfacesWithError"))
            KeepSurfacesWithError = yes(value);
        else if (equalNoCaseAscii(key, "PreservePersistentID"))
            PreservePersistentID = yes(value);
        else if (equalNoCaseAscii(key, "SurfaceOnly"))
            SurfaceOnly = DRGdmText::leadingInt(value) != 0;
        else if (equalNoCaseAscii(key, "PersistentID"))
            PersistentID = DRGdmText::leadingInt64(value);
        else if (equalNoCaseAscii(key, "IgnoreInfo"))
            IgnoreInfo = yes(value);
        else if (equalNoCaseAscii(key, "ClipInside"))
            ClipInside = yes(value);
        else if (equalNoCaseAscii(key, "ClipKeepExistingBoundary"))
            ClipKeepExistingBoundary = yes(value);
        else if (equalNoCaseAscii(key, "KLIPP-SPESIAL"))
            ClipSpecial = std::string(value);
    }
}
