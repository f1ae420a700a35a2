#pragma once
// ZsGeodataTransformationVisitor: transforms spatial property objects position by
// position through a loader of the national transformation library (zsGAVLOTrans).
// The transform_ operations walk an object down to its positions; the exit hooks of the
// four position classes do the same for a walk with the generic visiting. Problems are
// conflicts in the visitor's own set, handed over by getConflicts.
#include <memory>
#include <set>
#include <string>

#include "ZdvGeodataGenericVisitor.h"
#include "ZsGeodataTransformationBase.h"

class ZdiConflictSet;
class zsGAVLOTrans;

class ZsGeodataTransformationVisitor : public ZdvGeodataGenericVisitor,
                                       public ZsGeodataTransformationBase {
public:
    ZsGeodataTransformationVisitor();
    ~ZsGeodataTransformationVisitor() override;
    ZsGeodataTransformationVisitor(const ZsGeodataTransformationVisitor&) = delete;
    ZsGeodataTransformationVisitor& operator=(const ZsGeodataTransformationVisitor&) = delete;

    void setToSystem(int system) { toSystem = system; }
    void setFromSystem(int system) { fromSystem = system; }
    void setDLLName(const std::string& name) { dllName = name; }
    // A separator is appended to a folder that does not end with one.
    void setDLLPath(const std::string& path);
    void setFunctionName(const std::string& name) { functionName = name; }
    void setPointFile(const std::string& file) { pointFile = file; }
    void setHRefFile(const std::string& file) { hrefFile = file; }
    void setTransformZValue(bool value) { transformZ = value; }

    // Hands the settings to the loader and checks that the transformation is defined.
    bool init();

    void transform_Spatial(ZdiSpatialPropertyObject* object);
    void transform_ComplexSurface(ZdiComplexSurface* surface);
    void transform_GeometrySurface(ZdiGeometrySurface* surface);
    void transform_SimpleSurface(ZdiSimpleSurface* surface);
    void transform_Boundary(ZdiBoundary* boundary);
    void transform_SinglePoint(ZdiSinglePoint* point);
    void transform_Path(ZdiPath* path);
    void transform_CurveSegment(ZdiCurveSegment* curve);
    void transform_Polyline(ZdiPolyline* polyline);
    // checkVisited: a shape handled before is not handled again.
    void transform_Shape(ZdiShape* shape, bool checkVisited);
    void transform_Position(ZdiPosition* position);

    void action_ZdiPosition3DWAttributes_exit(ZdiPosition3DWAttributes* position) override;
    void action_ZdiPosition2DWAttributes_exit(ZdiPosition2DWAttributes* position) override;
    void action_ZdiPosition3D_exit(ZdiPosition3D* position) override;
    void action_ZdiPosition2D_exit(ZdiPosition2D* position) override;

    // The conflicts so far (null when there were none); the caller owns them.
    ZdiConflictSet* getConflicts();
    // The library's version and full path and the common-point file's date.
    bool getVersionInfo(double* version, std::string* libraryText, std::string* pointFileVersion);

    static std::string errorText(int status);

private:
    void addConflict(const std::string& text, int level, int code);
    // The shared work of the position exit hooks.
    void positionHook(ZdiPosition* position, bool is3D, const char* hook, int firstNumber);

    std::set<const ZdiPosition*> visitedPositions;
    std::set<const ZdiShape*> visitedShapes;
    int toSystem = -1;
    int fromSystem = -1;
    std::string functionName;
    std::string dllName;
    std::string dllPath;
    std::string pointFile;
    std::string hrefFile;
    bool transformZ = true;
    bool ready = false;
    std::unique_ptr<zsGAVLOTrans> transformer;
    std::unique_ptr<ZdiConflictSet> conflicts;
};

// Numbers in conflict texts: as a stream writes a double by default.
std::string formatDefault(double value);
