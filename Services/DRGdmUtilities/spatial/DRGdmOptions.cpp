#include "DRGdmOptions.h"

#include <charconv>
#include <string>

#include "DRGdmText.h"

namespace {

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

bool yes(std::string_view value)
{
    return !value.empty() && std::string_view("YyJj1TtSs").find(value.front()) != std::string_view::npos;
}

// A leading decimal number as strtod reads it ("C" locale); 0 when there is none.
double number(std::string_view value)
{
    if (!value.empty() && value.front() == '+')
        value.remove_prefix(1);
    double d = 0.0;
    const auto result = std::from_chars(value.data(), value.data() + value.size(), d);
    return result.ec == std::errc() ? d : 0.0;
}

} // namespace

DRGdmOptions::DRGdmOptions() = default;

DRGdmOptions::~DRGdmOptions() = default;

void DRGdmOptions::parse(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = trim(item.substr(0, equals));
        const std::string_view value = trim(item.substr(equals + 1));
        auto is = [key](const char* name) { return DRGdmText::equalNoCaseAscii(key, name); };
        if (is("PersistentID"))
            persistentId = DRGdmText::leadingInt64(value);
        else if (is("Tolerance"))
            tolerance = number(value);
        else if (is("MaxGap"))
            maxGap = maxGap2 = number(value);
        else if (is("SharedCurves"))
            sharedCurves = yes(value);
        else if (is("DeleteObjectCode"))
            deleteObjectCode = yes(value);
        else if (is("KeepSurfacesWithError"))
            keepSurfacesWithError = yes(value);
        else if (is("SurfaceOnly"))
            surfaceOnly = DRGdmText::leadingInt(value);
        else if (is("PreservePersistentID"))
            preservePersistentID = yes(value);
        else if (is("IgnoreInfo"))
            ignoreInfo = yes(value);
        else if (is("ClipInside"))
            clipInside = yes(value);
        else if (is("ClipKeepExistingBoundary"))
            clipKeepExistingBoundary = yes(value);
        else if (is("SurfaceFeatureName"))
            surfaceFeatureName = std::string(value);
        else if (is("BoundaryFeatureName"))
            boundaryFeatureName = std::string(value);
        else if (is("KLIPP-SPESIAL"))
            clipSpecial = std::string(value);
    }
}
