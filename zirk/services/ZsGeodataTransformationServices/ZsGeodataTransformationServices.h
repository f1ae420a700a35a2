#pragma once
// ZsGeodataTransformationServices: moves geodata between national coordinate systems
// (ZOZO coordinate-system codes; geographic positions in radians) through the national
// transformation library. Every position is changed in place.
//
// The settings name the library and its data files: the folder (setDLLPath), the
// library's name in it (setDLLName, "RVT2LAN1_64" for the national library: it is
// found as libRVT2LAN1_64.so or RVT2LAN1_64.so), the routine ("RVTRANS"), the
// common-point file and the height-reference file; both files are looked for in the
// folder. Each Transform loads the library and releases it before it returns.
//
// Problems are conflicts added to the caller's set (which may be null). Transform is
// true when, afterwards, that set holds no conflict of level 1 or more.
#include <string>

#include "ZsGeodataTransformationBase.h"

class ZdiConflictSet;
class ZdiGeodataSet;
class ZdiSpatialPropertyObject;

class ZSGEODATATRANSFORMATIONSERVICES_EXPORT ZsGeodataTransformationServices
    : public ZsGeodataTransformationBase {
public:
    ZsGeodataTransformationServices();
    ZsGeodataTransformationServices(const ZsGeodataTransformationServices& other);
    ZsGeodataTransformationServices& operator=(const ZsGeodataTransformationServices& other);
    ~ZsGeodataTransformationServices();

    void setDLLName(const std::string& name);
    void setDLLPath(const std::string& path);
    void setFunctionName(const std::string& name);
    void setPointFile(const std::string& file);
    void setHRefFile(const std::string& file);
    // False: heights of 3D positions are neither handed to nor taken from the library.
    void setTransformZValue(bool transformZ);

    // The composites that are features and the meta objects (a geometry object marked
    // with a text attribute "OracleArea" excepted); after it an information conflict
    // names the library and its versions.
    bool Transform(int fromSystem, int toSystem, ZdiGeodataSet* set, ZdiConflictSet* conflicts);
    bool Transform(int fromSystem, int toSystem, ZdiSpatialPropertyObject* object,
                   ZdiConflictSet* conflicts);

    // Texts for users, lines joined by line feeds, in the suite's 8-bit character set.
    void GetAvailableCoordinateSystems(std::string* text) const;
    void GetAvailableVerticalDatums(std::string* text) const;
    // The library's version and the common-point file's date as the last geodata-set
    // transformation found them (0 and empty before); the library text is always empty.
    void GetVersionInfo(double* version, std::string* libraryText, std::string* pointFileVersion) const;

private:
    bool IsTransformationOK(const ZdiConflictSet* conflicts) const;

    std::string functionName_;
    std::string dllPath_;
    std::string dllName_;
    std::string pointFile_;
    std::string hrefFile_;
    double libraryVersion_ = 0.0;
    std::string pointFileVersion_;
    bool transformZ_ = true;
};
