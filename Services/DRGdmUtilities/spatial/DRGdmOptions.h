#pragma once
// DRGdmOptions: the option record behind the options texts of the geodata operations
// ("Tolerance=0.01,SurfaceOnly=0,..."). Keys are compared without regard to case;
// unknown keys are ignored; a yes value starts with one of "YyJj1TtSs".
#include <cstdint>
#include <string>
#include <string_view>

class DRGdmOptions {
public:
    DRGdmOptions();
    virtual ~DRGdmOptions();

    // Reads items separated by commas, each a key, an equals sign and a value.
    void parse(std::string_view text);

    std::int64_t persistentId = 0;
    double tolerance = 0.004;
    // "MaxGap" sets both.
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
};
