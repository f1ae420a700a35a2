#pragma once
// DRGdmOptions: the option record behind the options texts of the geodata operations
// ("Tolerance=0.01,SurfaceOnly=0,..."). Keys are compared without regard to case and
// trimmed; values are taken as written (a yes value starts with one of "YyJj1TtSs", so
// " J" is no). Unknown keys and malformed items are ignored; the last item of a key wins.
#include <cstdint>
#include <string>
#include <string_view>

class DRGdmOptions {
public:
    DRGdmOptions();
    DRGdmOptions(const DRGdmOptions&) = default;
    DRGdmOptions& operator=(const DRGdmOptions&) = default;
    virtual ~DRGdmOptions();

    // Reads items separated by commas, each a key, an equals sign and a value. Fields
    // not named keep their values. A null text changes nothing.
    void parse(std::string_view text);
    void parse(const char* text);

    // Removes trailing blanks, NUL characters, carriage returns, line feeds and tabs,
    // then leading blanks (blanks only).
    static void trim(std::string& text);

    // Calls take(key, value) for each item of a text of comma-separated items "key=value",
    // both as written; an item without '=', or with '=' as its last character, is skipped.
    template <class Take>
    static void forEachItem(std::string_view text, Take take)
    {
        while (!text.empty()) {
            const std::size_t comma = text.find(',');
            const std::string_view item = text.substr(0, comma);
            text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
            const std::size_t equals = item.find('=');
            if (equals != std::string_view::npos && equals + 1 < item.size())
                take(item.substr(0, equals), item.substr(equals + 1));
        }
    }

    std::int64_t persistentId = 0;
    double tolerance = 0.004;
    // "MaxGap" sets both: the search margin of clipping (maxGap) and the largest gap at
    // which a path or boundary still counts as closed (maxGap2).
    double maxGap = 0.004;
    double maxGap2 = 0.01;
    bool sharedCurves = true;
    bool deleteObjectCode = false;
    bool keepSurfacesWithError = false;
    std::int32_t surfaceOnly = 1;
    bool preservePersistentID = false;
    bool ignoreInfo = false;
    bool clipInside = false;
    bool clipKeepExistingBoundary = true;
    std::string surfaceFeatureName;
    std::string boundaryFeatureName;
    std::string clipSpecial;

private:
    // One item of parse: the field the key names (without regard to case), if any.
    void set(const std::string& key, std::string_view value);
};
