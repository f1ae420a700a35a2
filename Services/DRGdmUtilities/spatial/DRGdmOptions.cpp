/*
 * Turns an options text into the fields of one record: parse cuts it into items with forEachItem,
 * trims the key and passes it to set, where a chain of comparisons picks the field. Nothing is
 * reset first, so several texts can be laid over one record in turn.
 */
#include "DRGdmOptions.h"

#include <string>

#include "DRGdmText.h"

namespace {

bool yes(std::string_view value)
{
    return !value.empty() && std::string_view("YyJj1TtSs").find(value.front()) != std::string_view::npos;
}

} // namespace

DRGdmOptions::DRGdmOptions() = default;

DRGdmOptions::~DRGdmOptions() = default;

// Blanks are the only characters removed in front, so a leading tab stays: "\t a \r\n" becomes "\t
// a".
void DRGdmOptions::trim(std::string& text)
{
    std::size_t end = text.size();
    while (end > 0) {
        const char c = text[end - 1];
        if (c != ' ' && c != '\0' && c != '\r' && c != '\n' && c != '\t')
            break;
        --end;
    }
    text.erase(end);
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    text.erase(0, start);
}

void DRGdmOptions::parse(const char* text)
{
    // A string_view must not be built from a null pointer, hence the test before the conversion.
    if (text != nullptr)
        parse(std::string_view(text));
}

void DRGdmOptions::parse(std::string_view text)
{
    forEachItem(text, [this](std::string_view written, std::string_view value) {
        std::string key(written);
        // Allows blanks around the key, as in "SharedCurves =J, MaxGap=0.01", where the keys
        // arrive as "SharedCurves " and " MaxGap".
        trim(key);
        if (!key.empty())
            set(key, value);
    });
}

void DRGdmOptions::set(const std::string& key, std::string_view value)
{
    // The value stays as written: numbers skip their own leading white space, a yes value
    // must start with its letter.
    auto is = [&key](const char* name) { return DRGdmText::equalNoCaseAscii(key, name); };
    // Names are compared whole, so the order of the tests does not matter. SurfaceOnly is a
    // number, not a yes value: 5 is stored as 1, and 0 as 0.
    if (is("Tolerance"))
        tolerance = DRGdmText::leadingDouble(value);
    else if (is("SharedCurves"))
        sharedCurves = yes(value);
    else if (is("SurfaceFeatureName"))
        surfaceFeatureName = std::string(value);
    else if (is("BoundaryFeatureName"))
        boundaryFeatureName = std::string(value);
    else if (is("MaxGap"))
        maxGap = maxGap2 = DRGdmText::leadingDouble(value);
    else if (is("DeleteObjectCode"))
        deleteObjectCode = yes(value);
    else if (is("KeepSurfacesWithError"))
        keepSurfacesWithError = yes(value);
    else if (is("PreservePersistentID"))
        preservePersistentID = yes(value);
    else if (is("SurfaceOnly"))
        surfaceOnly = DRGdmText::leadingInt(value) != 0 ? 1 : 0;
    else if (is("PersistentID"))
        persistentId = DRGdmText::leadingInt64(value);
    else if (is("IgnoreInfo"))
        ignoreInfo = yes(value);
    else if (is("ClipInside"))
        clipInside = yes(value);
    else if (is("ClipKeepExistingBoundary"))
        clipKeepExistingBoundary = yes(value);
    else if (is("KLIPP-SPESIAL"))
        clipSpecial = std::string(value);
}
