#pragma once
// The options record of the utilities library: tolerances, switches and names that
// callers pass as one text of comma-separated "key=value" items. The classes that take
// such options derive from it.
#include <cstdint>
#include <string>

class DRGdmOptions {
public:
    DRGdmOptions();
    DRGdmOptions(const DRGdmOptions& other);
    DRGdmOptions& operator=(const DRGdmOptions& other);
    virtual ~DRGdmOptions();

    // Sets the fields the text names; the others keep their values. Null or empty text
    // changes nothing; malformed items and unknown keys are skipped.
    void parse(const char* text);

    // Removes trailing blanks, zero bytes, carriage returns, line feeds and tabs, then
    // leading blanks.
    static void trim(std::string& text);

    std::int64_t PersistentID = 0;
    double Tolerance = 0.004;
    double SearchGap = 0.004;
    double MaxGap = 0.01;
    bool SharedCurves = true;
    bool DeleteObjectCode = false;
    bool KeepSurfacesWithError = false;
    bool SurfaceOnly = true;
    bool PreservePersistentID = false;
    bool IgnoreInfo = false;
    bool ClipInside = false;
    bool ClipKeepExistingBoundary = true;
    std::string SurfaceFeatureName;
    std::string BoundaryFeatureName;
    std::string ClipSpecial;
};
